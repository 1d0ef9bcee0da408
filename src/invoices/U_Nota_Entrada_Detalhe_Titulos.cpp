// The payable titles of an inbound invoice (see the header).

#include "src/invoices/U_Nota_Entrada_Detalhe_Titulos.h"

#include <cmath>
#include <exception>
#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Titulos_Dialogos.h"
#include "src/invoices/U_Nota_Entrada_Fechamento.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"

using namespace nota_entrada_detalhe;

namespace {

// Both halves carry the view's columns: the invoice's own titles by their value, the titles
// made elsewhere (advances, contracts) by the part that covers this invoice.
const char* const kTitulosDaNota =
    "SELECT * FROM (SELECT T.*, (SELECT I.CIFRA FROM KODRU_FIN.INDICE I WHERE I.CODIGO_INDICE = T.CODIGO_INDICE) CIFRA, "
    "T.VALOR VALOR_TITULO, SUM(T.VALOR) OVER() VALOR_TOTAL FROM KODRU_FIN.V_TITULO_PAGAR T "
    "WHERE T.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.VENCIMENTOS_NOTA VN "
    "WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) "
    "UNION ALL SELECT T.*, (SELECT I.CIFRA FROM KODRU_FIN.INDICE I WHERE I.CODIGO_INDICE = T.CODIGO_INDICE) CIFRA, "
    "VN.VALOR_PAGO VALOR_TITULO, SUM(VN.VALOR_PAGO) OVER() VALOR_TOTAL FROM KODRU_FIN.V_TITULO_PAGAR T, KODRU_MAT.VENCIMENTOS_NOTA VN "
    "WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND VN.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada) "
    "ORDER BY DATA_VENCIMENTO";

// The constructor builds the INSERT column list, the VALUES list and the UPDATE's SET list from
// this one array, so a column added here enters all three in matching order. A name must also
// exist as a field of the titles query, because the update object binds each parameter by field
// name.
const char* const kColunasUpd[] = {"CODIGO_EMPENHO", "CODIGO_FORNECEDOR", "DATA_EMISSAO", "DATA_VENCIMENTO_ORIGINAL",
                                   "DATA_VENCIMENTO", "VALOR", "NUMERO_TITULO", "MULTA", "MORA_DIARIA", "DESCONTO",
                                   "DATA_DESCONTO", "SEQUENCIAL_ESPECIE_TITULO", "ORIGEM", "ABATIMENTO", "DESPESAS",
                                   "CODIGO_EMPRESA", "CODIGO_INDICE", "NUMERO_TITULO_BANCO", "CODIGO_OBJETO_CUSTO"};

// These amount columns are written as 0 when the field is null, so sums and differences over them
// in SQL don't turn null. Valor applies the rule.
bool ZeroSeNulo(const std::string& c) {
    return c == "MULTA" || c == "MORA_DIARIA" || c == "DESCONTO" || c == "ABATIMENTO" || c == "DESPESAS";
}

// Gives the SQL expression that stores one column. MULTA becomes DECODE(:MULTA,NULL,0,:MULTA),
// VALOR becomes :VALOR, and ORIGEM becomes the literal 'M' whatever the field holds. The UPDATE
// uses the same expressions, so a row written through this update object ends with ORIGEM 'M',
// which the removal code treats differently from 'A' and 'T'.
std::string Valor(const std::string& c) {
    if (c == "ORIGEM") return "'M'";
    if (ZeroSeNulo(c)) return "DECODE(:" + c + ",NULL,0,:" + c + ")";
    return ":" + c;
}

// The carrier's installment rule of the invoice's supplier, one row per installment.
const char* const kVerificaTransportadora =
    "SELECT CASE WHEN NVL(CN.FRETE,0) = 1 AND NVL(TR.ID_TRANSP_PARAMETROS_REGRAS,0) > 0 "
    "AND NVL((SELECT MAX(C.UTILIZA_FECHAMENTO_FIN_FRETE) FROM KODRU.CONFIG_KODRU C),0) = 1 THEN 1 ELSE 0 END GERA_TITULO_FRETE_AUTO, "
    "NVL(TR.CRITERIO_APROVACAO_PARCELAS,'T') CRITERIO_APROVACAO_PARCELAS, P.NUMERO, P.PERCENTUAL, P.DIAS_VENCIMENTO, "
    "(SELECT MAX(P2.NUMERO) FROM KODRU_VEN.TRANSP_PARAMETROS_PARCELAS P2 WHERE P2.ID_TRANSP_PARAMETROS_REGRAS = "
    "TR.ID_TRANSP_PARAMETROS_REGRAS) ULTIMA_PARCELA "
    "FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.CATEGORIA_NOTA_ENTRADA CN, KODRU_MAT.FORNECEDOR F, KODRU_VEN.TRANSPORTADORA TR, "
    "KODRU_VEN.TRANSP_PARAMETROS_PARCELAS P "
    "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada AND CN.SEQUENCIAL_CATEGORIA_ENTRADA(+) = N.SEQUENCIAL_CATEGORIA_ENTRADA "
    "AND F.CODIGO_FORNECEDOR(+) = N.CODIGO_FORNECEDOR AND TR.ID_ENTIDADE(+) = F.ID_ENTIDADE "
    "AND P.ID_TRANSP_PARAMETROS_REGRAS(+) = TR.ID_TRANSP_PARAMETROS_REGRAS ORDER BY P.NUMERO";

// Amounts pass through here before they are compared or subtracted, so a binary remainder can't
// decide a check: 0.1 + 0.2 and 0.3 differ as doubles but are both 0.30 after rounding.
double Cents(double v) { return ArredondaCasas(v, 2); }

// Looked up by name at each use; the name must stay the one that the constructor's queries and
// stored procedure carry, since transactions are opened on this object.
TDatabase* Base() { return TDatabase::FindDatabase("Data_Base"); }

// Works through the global form pointer, so a TFormTitulo must be alive when it is called. Chave
// is the key of the title to open; afterwards the form's Q_TituloPagar may be empty, and the
// callers test for that.
void AbreTituloForm(double Chave) {
    F_Titulo_Pagar->Q_Empresa->Close();
    F_Titulo_Pagar->Q_Empresa->Open();
    F_Titulo_Pagar->AbreTitulos(0, Chave, true, true, true, 0);
}

// The title form of one run, freed with its detail form when the run leaves it.
struct TFormTitulo {
    // The global is set as well as the member because AbreTituloForm reaches the form through it.
    // It is null while the form is being created. Keep one instance at a time: the destructor
    // clears the global, so an inner instance would leave an outer one without it.
    TFormTitulo() {
        F_Titulo_Pagar = nullptr;
        form = Create<TF_Titulo_Pagar>(Application);
        F_Titulo_Pagar = form;
    }
    // Destructors are noexcept by default, so an exception from Free that escaped here would end
    // the program, also while another error is already unwinding. It is swallowed, and the global
    // is cleared in either case so that no later call follows a dangling pointer.
    ~TFormTitulo() {
        try {
            form->Free();
        } catch (...) {
        }
        F_Titulo_Pagar = nullptr;
    }
    TF_Titulo_Pagar* form;
};

// Limits the detail form to the title it was opened for. Starting another record is closed off at
// the button, the menu item and its shortcut, and the origin can't be changed. It needs the global
// detail form to exist, so call it while a TFormTitulo is alive and before the form is shown.
void PreparaDetalhe() {
    TF_Titulo_Pagar_Detalhe* d = F_Titulo_Pagar_Detalhe;
    d->B_Novo->SetVisible(false);
    d->Novo1->SetVisible(false);
    d->Novo1->SetEnabled(false);
    d->Novo1->SetShortCut(scNone);
    d->RG_Origem->SetReadOnly(true);
    d->RG_Origem->SetEnabled(false);
}

}  // namespace

// ---------------------------------------------------------------- installments

std::vector<double> ValoresParcelasFrete(double Saldo, double Retido, const std::vector<TParcelaFrete>& Regra) {
    // Splits the net amount, balance less withheld tax, by the percentages of the rule. The result
    // has one value per installment in the order of Regra, and an empty rule gives an empty
    // vector. Values may come out zero or negative; GeraParcelasFrete refuses those before it
    // writes.
    std::vector<double> v;
    const double liquido = Cents(Cents(Saldo) - Cents(Retido));
    double acumulado = 0;
    for (size_t i = 0; i < Regra.size(); ++i) {
        // The last installment ignores its own percentage and takes what is left, so the parts add
        // up to the net amount to the cent. With 100.00 and three times 33.33 % the parts are
        // 33.33, 33.33 and 33.34. With 200.00 and a rule of 50 % and 30 % they are 100.00 and
        // 100.00.
        double parte = i + 1 == Regra.size() ? Cents(liquido - acumulado) : Cents(Regra[i].Percentual * liquido / 100.0);
        acumulado += parte;
        v.push_back(parte);
    }
    return v;
}

// ---------------------------------------------------------------- construction

TTitulosNotaEntrada::TTitulosNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    // The list query belongs to the editor; this object supplies its SQL, update object and
    // events. With cached updates a posted row stays in memory until the updates are applied, and
    // the update object then supplies the statement for each changed row.
    TQuery* q = E.Q_Titulo_Pagar;
    q->SQL.SetText(kTitulosDaNota);
    q->CachedUpdates = true;
    Upd_Titulo_Pagar = NovoComponente<TUpdateSQL>(this, nullptr, "Upd_Titulo_Pagar");
    // The key opens each text so that the loop can put a comma before every further column. In the
    // WHERE clauses below, the OLD_ prefix binds the value the field had before the edit, which
    // finds the stored row even if the key field was changed.
    std::string ins = "INSERT INTO KODRU_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR", vals = ") VALUES (:SEQUENCIAL_TITULO_PAGAR",
                upd = "UPDATE KODRU_FIN.TITULO_PAGAR SET SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR";
    for (const char* c : kColunasUpd) {
        ins += std::string(", ") + c;
        vals += ", " + Valor(c);
        upd += std::string(", ") + c + " = " + Valor(c);
    }
    // These two columns are in the INSERT only: a new title starts with nothing paid and with its
    // invoice, and a later UPDATE leaves the paid amount and the invoice link alone. Their order
    // after the loop's columns must match the order of the two values.
    Upd_Titulo_Pagar->InsertSQL.SetText(ins + ", VALOR_PAGO, SEQUENCIAL_NOTA_ENTRADA" + vals + ", 0, :SEQUENCIAL_NOTA_ENTRADA)");
    Upd_Titulo_Pagar->ModifySQL.SetText(upd + " WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR");
    Upd_Titulo_Pagar->DeleteSQL.SetText("delete from KODRU_FIN.TITULO_PAGAR where SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR");
    q->SetUpdateObject(Upd_Titulo_Pagar);
    q->AfterOpen = [this](TDataSet* d) { Q_Titulo_PagarAfterOpen(d); };
    q->AfterInsert = [this](TDataSet* d) { Q_Titulo_PagarAfterInsert(d); };
    q->BeforePost = [this](TDataSet* d) { Q_Titulo_PagarBeforePost(d); };
    q->AfterScroll = [this](TDataSet* d) { Q_Titulo_PagarAfterScroll(d); };
    // The total is taken again after a post, and the next line gives deletion the same handler, so
    // the footer follows the rows in memory even before they are applied.
    q->AfterPost = [this](TDataSet*) { AtualizaRodape(); };
    q->AfterDelete = q->AfterPost;
    // A closed list has no total, so the footer value goes back to null instead of keeping the
    // last sum. The handler captures this object, which is why the destructor has to detach it.
    q->AfterClose = [this](TDataSet*) { SomaRodape = Variant::Null(); };

    // VALOR_COMPENSADO adds only the receipts that came from a transaction joining this receivable
    // with the payable title of the same link row, and is 0 when there are none. One receivable
    // may be linked to several payable titles of the invoice; DISTINCT folds those links into one
    // row unless their compensated amounts differ.
    E.Q_Titulo_Compensacao->SQL.SetText(
        "SELECT DISTINCT C.SEQUENCIAL_NOTA_ENTRADA, T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.VALOR, T.MORA_DIARIA, "
        "T.MULTA, I.CIFRA, KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO, "
        "NVL((SELECT SUM(R.VALOR_LIQUIDO) FROM KODRU_FIN.RECEBIMENTO_FATURA R WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER "
        "AND R.ID_RECEBIMENTO_FATURA IN (SELECT B.ID_RECEBIMENTO_FATURA FROM KODRU_FIN.TRANSACAO_BAIXAS_EFETUADAS B, "
        "KODRU_FIN.TRANSACAO_TITULO_RECEBER TT, KODRU_FIN.TRANSACAO_RECEBER_PAGAR TP WHERE B.ID_TRANSACAO = TT.ID_TRANSACAO "
        "AND TT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND TP.ID_TRANSACAO = TT.ID_TRANSACAO "
        "AND TP.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR)),0) VALOR_COMPENSADO "
        "FROM KODRU_MAT.NOTA_ENTRADA_COMPENSACAO C, KODRU_FIN.TITULO_RECEBER T, KODRU_FIN.INDICE I "
        "WHERE C.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada AND T.SEQUENCIAL_TITULO_RECEBER = C.SEQUENCIAL_TITULO_RECEBER "
        "AND I.CODIGO_INDICE(+) = T.CODIGO_INDICE ORDER BY T.DATA_VENCIMENTO");
    E.Q_Titulo_Compensacao->CachedUpdates = true;
    Up_Titulo_Compensacao = NovoComponente<TUpdateSQL>(this, nullptr, "Up_Titulo_Compensacao");
    // Removal is the only change this update object can write. It goes by invoice and receivable,
    // not by payable title, so removing one row of the list drops every link of that receivable
    // with the invoice.
    Up_Titulo_Compensacao->DeleteSQL.SetText(
        "DELETE FROM KODRU_MAT.NOTA_ENTRADA_COMPENSACAO WHERE SEQUENCIAL_NOTA_ENTRADA = :OLD_SEQUENCIAL_NOTA_ENTRADA "
        "AND SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER");
    E.Q_Titulo_Compensacao->SetUpdateObject(Up_Titulo_Compensacao);
    E.Q_Titulo_Compensacao->AfterOpen = [this](TDataSet* d) { Q_Titulo_CompensacaoAfterOpen(d); };
    E.Q_Titulo_Compensacao->AfterPost = [this](TDataSet*) { AtualizaRodapeCompensados(); };
    E.Q_Titulo_Compensacao->AfterDelete = E.Q_Titulo_Compensacao->AfterPost;
    E.Q_Titulo_Compensacao->AfterClose = [this](TDataSet*) { RodapeCompensados = TRodapeCompensados{}; };

    // Builds a query owned by this object on the same database name that Base() looks up, so the
    // statements it runs fall under a transaction started there.
    auto consulta = [this](const std::string& nome, const std::string& sql) {
        auto* c = NovoComponente<TQuery>(this, nullptr, nome);
        c->DatabaseName = "Data_Base";
        c->SQL.SetText(sql);
        return c;
    };
    Q_VerificaTransportadora = consulta("Q_VerificaTransportadora", kVerificaTransportadora);
    // Fixed values cover what a freight installment doesn't vary: charges, discounts and the paid
    // amount are 0, ORIGEM is 'M' and the bank number is a dot. DATA_VENCIMENTO is bound once by
    // name and fills both the original and the current due date. GeraParcelasFrete must set every
    // other parameter before each run.
    Q_GeraTituloPagar = consulta(
        "Q_GeraTituloPagar",
        "BEGIN INSERT INTO KODRU_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, DATA_EMISSAO, "
        "DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, NUMERO_TITULO, MULTA, MORA_DIARIA, DESCONTO, VALOR_PAGO, "
        "ABATIMENTO, DESPESAS, DESCONTO_DIARIO, JUROS_MULTA, JUROS_MORA, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, CODIGO_EMPRESA, "
        "CODIGO_INDICE, NUMERO_TITULO_BANCO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA_LOCAL) VALUES (:SEQUENCIAL_TITULO_PAGAR, "
        ":CODIGO_FORNECEDOR, :DATA_EMISSAO, :DATA_VENCIMENTO, :DATA_VENCIMENTO, :VALOR, :NUMERO_TITULO, 0, 0, 0, 0, 0, 0, 0, "
        "0, 0, :SEQUENCIAL_ESPECIE_TITULO, 'M', :CODIGO_EMPRESA, :CODIGO_INDICE, '.', :SEQUENCIAL_NOTA_ENTRADA, "
        ":CODIGO_EMPRESA_LOCAL); END;");
    SP_ComplementoTitulo = NovoComponente<TStoredProc>(this, nullptr, "SP_ComplementoTitulo");
    SP_ComplementoTitulo->DatabaseName = "Data_Base";
    SP_ComplementoTitulo->StoredProcName = "KODRU_FIN.COMPLEMENTO_TITULO";
    // Takes the same two groups of titles as the list, those belonging to the invoice and those
    // linked through VENCIMENTOS_NOTA, but from the base table. ORIGEM is read because the joint
    // removal deletes some titles and only unlinks others.
    Q_ExcluirTitulos = consulta("Q_ExcluirTitulos",
                                "SELECT * FROM (SELECT T.SEQUENCIAL_TITULO_PAGAR, T.ORIGEM, T.CODIGO_FORNECEDOR, T.DATA_VENCIMENTO "
                                "FROM KODRU_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada "
                                "AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.VENCIMENTOS_NOTA VN WHERE VN.SEQUENCIAL_TITULO_PAGAR = "
                                "T.SEQUENCIAL_TITULO_PAGAR) UNION ALL SELECT T.SEQUENCIAL_TITULO_PAGAR, T.ORIGEM, T.CODIGO_FORNECEDOR, "
                                "T.DATA_VENCIMENTO FROM KODRU_FIN.TITULO_PAGAR T, KODRU_MAT.VENCIMENTOS_NOTA VN "
                                "WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND VN.SEQUENCIAL_NOTA_ENTRADA = "
                                ":sequencial_nota_entrada) ORDER BY DATA_VENCIMENTO");
    // Opened by b_add_vencimentoClick for the supplier in the editor. The insert defaults and
    // GeraTituloFormulario then read it, so it has to be open before a title is started.
    Q_Empenho = consulta("Q_Empenho", "SELECT CODIGO_EMPENHO FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR");
    // The database works out the earliest due date as the entry date plus the company's minimum
    // days, with a null counted as 0. An entry on 10 March and 5 days give 15 March.
    Q_ParametrosFinanceiro = consulta(
        "Q_ParametrosFinanceiro",
        "SELECT P.DIAS_MINIMO_VENCIMENTO, :data_entrada + NVL(P.DIAS_MINIMO_VENCIMENTO,0) DATA_VENCIMENTO, "
        "P.APROVA_TITULO_FECHAMENTO_NOTA, P.PERMITE_APROVACAO_CRIADOR FROM KODRU_FIN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // Where the returned items carry different contractual discounts, the highest one applies. As
    // an aggregate without GROUP BY the query returns exactly one row, with a null rate when no
    // return bulletin points to the invoice.
    Q_TaxaDescontoContratual = consulta(
        "Q_TaxaDescontoContratual",
        "SELECT MAX(NVL(IP.DESCONTO_CONTRATUAL, 0)) TAXA FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV B, "
        "KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI, KODRU_VEN.ITEM_PEDIDO IP WHERE B.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada "
        "AND BI.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV AND IP.SEQUENCIAL_ITEM_PEDIDO = BI.SEQUENCIAL_ITEM_PEDIDO");

    TDBGrid* g = E.grd_Titulo_Pagar;
    const std::pair<const char*, const char*> colunas[] = {{"DATA_VENCIMENTO", "Vencimento"}, {"NUMERO_TITULO", "Título"},
                                                           {"CIFRA", "Moeda"},           {"MORA_DIARIA", "Mora Diária"},
                                                           {"MULTA", "Multa"},           {"VALOR_TITULO", "Valor"}};
    for (const auto& [campo, titulo] : colunas) {
        TColumn* c = g->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
    // The double click and the popup items go through the buttons and test that they are enabled,
    // so whatever disables a button also closes its other ways in. A new shortcut should take the
    // same route.
    g->OnDblClick = [this](TObject*) {
        if (E.b_modifica_vencimento->Enabled()) E.b_modifica_vencimento->Click();
    };
    PopupMenu3 = NovoComponente<TPopupMenu>(this, nullptr, "PopupMenu3");
    Adiciona2 = NovoItemMenu(this, PopupMenu3, "Adiciona2", "Adiciona", "Insert");
    Modifica2 = NovoItemMenu(this, PopupMenu3, "Modifica2", "Modifica", "Enter");
    Exclui2 = NovoItemMenu(this, PopupMenu3, "Exclui2", "Exclui", "Ctrl+Delete");
    Adiciona2->OnClick = [this](TObject*) {
        if (E.b_add_vencimento->Enabled()) E.b_add_vencimento->Click();
    };
    Modifica2->OnClick = [this](TObject*) {
        if (E.b_modifica_vencimento->Enabled()) E.b_modifica_vencimento->Click();
    };
    Exclui2->OnClick = [this](TObject*) {
        if (E.b_exclui_vencimento->Enabled()) E.b_exclui_vencimento->Click();
    };
    g->SetPopupMenu(PopupMenu3);
    E.b_add_vencimento->SetHint("Adiciona um novo registro");
    E.b_modifica_vencimento->SetHint("Edita o registro corrente");
    E.b_exclui_vencimento->SetHint("Exclui o registro corrente");
    E.b_add_vencimento->OnClick = [this](TObject*) { b_add_vencimentoClick(); };
    E.b_modifica_vencimento->OnClick = [this](TObject*) { b_modifica_vencimentoClick(); };
    E.b_exclui_vencimento->OnClick = [this](TObject*) { b_exclui_vencimentoClick(); };

    // What the payable-title forms read of the invoice while this editor exists.
    vs::payables::NotaEntradaAtual = [this]() -> std::optional<vs::payables::TNotaEntradaDoTitulo> {
        // The function reads the header when it is called, not when it is installed, so the title
        // forms see the invoice as it stands at that moment. It returns no value while the header
        // is absent, closed or empty. The slot holds a single function, so the instance built last
        // supplies the data.
        TDataSet* c = E.Cabecalho();
        if (!c || !c->Active() || c->IsEmpty()) return std::nullopt;
        vs::payables::TNotaEntradaDoTitulo n;
        n.SequencialNotaEntrada = Num(c, "SEQUENCIAL_NOTA_ENTRADA");
        n.CodigoEmpresa = Num(c, "CODIGO_EMPRESA");
        n.CodigoFornecedor = Num(c, "CODIGO_FORNECEDOR");
        n.CodigoCliente = Num(c, "CODIGO_CLIENTE");
        n.ValorTotal = Num(c, "VALOR_TOTAL");
        n.NotaEntrada = Num(c, "NOTA_ENTRADA");
        n.Especie = Txt(c, "ESPECIE");
        n.SequencialCategoriaEntrada = Num(c, "SEQUENCIAL_CATEGORIA_ENTRADA");
        // These two come from this object and not from the header. The button methods must set
        // them before a title form asks for the invoice, or the form gets the values of the
        // previous run.
        n.Flag = flag;
        n.InsereDataVencimentoTitulo = InsereDataVencimentoTitulo;
        return n;
    };
}

TTitulosNotaEntrada::~TTitulosNotaEntrada() {
    // The installed function captured this object. It must be removed here, or a title form opened
    // later would call into freed memory.
    vs::payables::NotaEntradaAtual = nullptr;
    // The list outlives this object and is closed when the editor goes.
    E.Q_Titulo_Pagar->AfterClose = nullptr;
    E.Q_Titulo_Compensacao->AfterClose = nullptr;
}

TTitulosNotaEntrada* MontaTitulos(TF_Nota_Entrada_Detalhe_Novo& Editor) { return Create<TTitulosNotaEntrada>(Editor); }

// The key is read from the header at each call and not kept. If the header moved to another
// invoice during a generation, the later steps would write to that other invoice.
double TTitulosNotaEntrada::Nota() { return Num(E.Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA"); }

// The parameter is set while the query is closed because a new value takes effect on the next
// open. Queries without this parameter are just read again. The cursor ends on the first row, so a
// caller that needs the current row must read it beforehand.
void TTitulosNotaEntrada::Reabre(TQuery* Q) {
    Q->Close();
    if (TParam* p = Q->Params.FindParam("sequencial_nota_entrada")) p->SetValue(Variant(Nota()));
    Q->Open();
}

// Sums every amount linked to the invoice, tax titles included; the balance in
// b_add_vencimentoClick uses a narrower sum without them. The aggregate with NVL yields one row
// and at least 0, so the first field can be read without a test for an empty result.
double TTitulosNotaEntrada::Pago() {
    TConsultaTemp p("SELECT NVL(SUM(VALOR_PAGO),0) FROM KODRU_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                    {{"N", Variant(Nota())}});
    return p.q->Fields[0]->AsFloat();
}

// Points the editor's main table back at the query behind the invoice list after the title forms
// have run. Nothing changes when the list has no data source or when its dataset isn't a TQuery.
void TTitulosNotaEntrada::RestauraEditor() {
    if (E.Lista().DS_Nota_Entrada)
        if (auto* q = dynamic_cast<TQuery*>(E.Lista().DS_Nota_Entrada->DataSet())) E.MainTable = q;
}

// The database procedure composes the number from the invoice, the company's complement setting
// and the header's complement number, and hands it back in an output parameter. The invoice must
// already be saved, since the procedure receives only its key.
std::string TTitulosNotaEntrada::NumeroTitulo() {
    TDataSet* c = E.Cabecalho();
    Variant complemento =
        BuscaValor("KODRU_MAT.PARAMETRO_MATERIAIS", "COMPLEMENTO_TITULO", "CODIGO_EMPRESA", "", c->FieldByName("CODIGO_EMPRESA")->Value());
    TStoredProc& p = *SP_ComplementoTitulo;
    // Prepared on first use and kept so, since the freight installments call this once per title;
    // only the parameter values change between runs.
    if (!p.Prepared()) p.Prepare();
    p.ParamByName("P_SEQUENCIAL_NOTA_ENTRADA")->SetValue(Variant(Nota()));
    p.ParamByName("P_COMPLEMENTO_TITULO")->SetValue(complemento);
    p.ParamByName("P_NUMERO_COMPLEMENTO")->SetValue(c->FieldByName("NUMERO_COMPLEMENTO")->Value());
    p.ExecProc();
    return VarToStr(p.ParamByName("P_COMPLEMENTO_TITULO_NUMERO")->Value());
}

// ---------------------------------------------------------------- list events

void TTitulosNotaEntrada::Q_Titulo_PagarAfterOpen(TDataSet* d) {
    for (const char* c : {"VALOR", "VALOR_TITULO", "VALOR_PAGO", "VALOR_TOTAL", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA", "MORA_DIARIA"})
        if (TField* f = d->FindField(c)) f->DisplayFormat = ",0.00";
    AtualizaRodape();
}

// Adds VALOR_TITULO, not VALOR, so a title made elsewhere counts with the part that covers this
// invoice: an advance of 1,000.00 with 300.00 linked here adds 300.00.
void TTitulosNotaEntrada::AtualizaRodape() { SomaRodape = SomaColuna(E.Q_Titulo_Pagar, "VALOR_TITULO"); }

// Fills a new row of the list from the header, which must therefore stand on the invoice. The key
// is drawn from the sequence at once, so a cancelled insert leaves a gap in the numbers.
void TTitulosNotaEntrada::Q_Titulo_PagarAfterInsert(TDataSet* d) {
    TDataSet* c = E.Cabecalho();
    Poe(d, "SEQUENCIAL_TITULO_PAGAR", Variant(ProximaSequencia("KODRU_FIN.SQ_TITULO_PAGAR")));
    for (const char* n : {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_EMPRESA", "CODIGO_FORNECEDOR"}) Poe(d, n, c->FieldByName(n)->Value());
    Poe(d, "DATA_EMISSAO", c->FieldByName("DATA_ENTRADA")->Value());
    Poe(d, "CODIGO_INDICE", Variant(1));
    Poe(d, "ORIGEM", Variant("M"));
    Poe(d, "VALOR", c->FieldByName("VALOR_TOTAL")->Value());
    std::string numero = FormatFloat("0", Num(c, "NOTA_ENTRADA"));
    // A header covering a range of invoices shows both ends: invoice 1520 with complement 1525
    // gives "1520 a 1525". The bank number keeps the first number alone, "1520".
    Poe(d, "NUMERO_TITULO", Variant(Nulo(c, "NUMERO_COMPLEMENTO") ? numero : numero + " a " + Txt(c, "NUMERO_COMPLEMENTO")));
    Poe(d, "NUMERO_TITULO_BANCO", Variant(numero));
    if (Q_Empenho->Active() && !Q_Empenho->IsEmpty()) Poe(d, "CODIGO_EMPENHO", Q_Empenho->FieldByName("CODIGO_EMPENHO")->Value());
    // The title's kind is looked for in three steps: the one of the invoice's category, then the
    // company's default, then 1. Each step runs only if the one before gave nothing.
    TConsultaTemp especie("SELECT E.SEQUENCIAL_ESPECIE_TITULO FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA CN, KODRU_FIN.ESPECIE_TITULO E "
                          "WHERE E.SEQUENCIAL_ESPECIE_TITULO = CN.SEQUENCIAL_ESPECIE_TITULO AND CN.SEQUENCIAL_CATEGORIA_ENTRADA = :C",
                          {{"C", c->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value()}});
    Variant e = especie.q->IsEmpty() ? Variant::Null() : especie.q->Fields[0]->Value();
    if (e.IsNullOrEmpty())
        e = BuscaValor("KODRU_MAT.PARAMETRO_MATERIAIS", "SEQUENCIAL_ESPECIE_DEFAULT", "CODIGO_EMPRESA", "", c->FieldByName("CODIGO_EMPRESA")->Value());
    Poe(d, "SEQUENCIAL_ESPECIE_TITULO", e.IsNullOrEmpty() ? Variant(1) : e);
    // With delivered purchase orders, the commitment code of the first order is put over the
    // supplier's code set further up, so the order of the two steps decides which one stays.
    // First() also moves the cursor of the orders query.
    TQuery* o = E.Q_Ordem_Compra_Entregue;
    if (o->Active() && !o->IsEmpty() && o->FindField("NUMERO_ORDEM_COMPRA") && o->FindField("ANO_ORDEM_COMPRA")) {
        o->First();
        TConsultaTemp emp("SELECT KODRU_MAT.F_EMPENHO_SOLICITACAO(:numero_ordem, :ano_ordem) FROM DUAL",
                          {{"numero_ordem", o->FieldByName("NUMERO_ORDEM_COMPRA")->Value()},
                           {"ano_ordem", o->FieldByName("ANO_ORDEM_COMPRA")->Value()}});
        Poe(d, "CODIGO_EMPENHO", emp.q->Fields[0]->Value());
    }
}

// The lookup returns the company's own code only when the row passes the permission function in
// its condition. An empty result therefore covers an unknown or blank company as well as a
// forbidden one, and both end in the same refusal.
void TTitulosNotaEntrada::Q_Titulo_PagarBeforePost(TDataSet* d) {
    // A company the user may not work with is refused, not silently emptied.
    Variant empresa = BuscaValor("KODRU_FIS.EMPRESA", "CODIGO_EMPRESA", "CODIGO_EMPRESA", "kodru.permissao_empresa(codigo_empresa) = 1",
                                 d->FieldByName("CODIGO_EMPRESA")->Value());
    if (empresa.IsNullOrEmpty())
        Recusa("Usuário não possui permissão para a empresa " + Txt(d, "CODIGO_EMPRESA") + " do título !", mtError);
    d->FieldByName("CODIGO_EMPRESA")->SetValue(empresa);
}

// Decides which buttons the current row allows. On an invoice with SITUACAO 'F' it returns at once
// and leaves the buttons as they were set elsewhere, so scrolling through a closed invoice doesn't
// switch them on again.
void TTitulosNotaEntrada::Q_Titulo_PagarAfterScroll(TDataSet* d) {
    if (Txt(E.Cabecalho(), "SITUACAO") == "F") return;
    bool livre = E.v_credito_icms_ativo_permanente == 0;
    if (d->Active() && !d->IsEmpty()) {
        E.b_modifica_vencimento->SetEnabled(livre);
        // A title produced by a tax line can be changed but not removed from the list.
        E.b_exclui_vencimento->SetEnabled(livre && Nulo(d, "SEQUENCIAL_TRIBUTACAO_ENTRADA"));
    } else {
        E.b_modifica_vencimento->SetEnabled(false);
        E.b_exclui_vencimento->SetEnabled(false);
    }
}

void TTitulosNotaEntrada::Q_Titulo_CompensacaoAfterOpen(TDataSet* d) {
    for (const char* c : {"VALOR", "VALOR_ABERTO", "MULTA", "MORA_DIARIA", "VALOR_COMPENSADO"})
        if (TField* f = d->FindField(c)) f->DisplayFormat = ",0.00";
    AtualizaRodapeCompensados();
}

// The values go into the struct by position, open amount first, then face value, then compensated
// amount. This order must follow the declaration of TRodapeCompensados.
void TTitulosNotaEntrada::AtualizaRodapeCompensados() {
    TQuery* q = E.Q_Titulo_Compensacao;
    RodapeCompensados = {SomaColuna(q, "VALOR_ABERTO"), SomaColuna(q, "VALOR"), SomaColuna(q, "VALOR_COMPENSADO")};
}

// ---------------------------------------------------------------- checks

bool TTitulosNotaEntrada::Valida_GeracaoTitPagar_ImpostosRetidos(double SequencialNota) {
    // Lists the withheld tax types of the invoice that must produce a payable title but have no
    // setup for the invoice's company. Types that withhold without producing a title aren't looked
    // at. GROUP BY names a type once even if several lines use it, and an empty result means the
    // generation may go on.
    TConsultaTemp q("SELECT I.CODIGO_TIPO_IMPOSTO, I.DESCRICAO FROM KODRU_MAT.TRIBUTACAO_ENTRADA T, KODRU_FIS.TIPO_IMPOSTO I, "
                    "KODRU_MAT.NOTA_ENTRADA N WHERE T.SEQUENCIAL_NOTA_ENTRADA = :N AND N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA "
                    "AND I.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO AND NVL(I.RETENCAO_FONTE,0) = 1 AND NVL(I.GERA_TITULO_PAGAR,0) = 1 "
                    "AND NOT EXISTS (SELECT 1 FROM KODRU_FIS.TIPO_IMPOSTO_TITULO TT WHERE TT.CODIGO_TIPO_IMPOSTO = I.CODIGO_TIPO_IMPOSTO "
                    "AND TT.CODIGO_EMPRESA = N.CODIGO_EMPRESA) GROUP BY I.CODIGO_TIPO_IMPOSTO, I.DESCRICAO ORDER BY I.CODIGO_TIPO_IMPOSTO",
                    {{"N", Variant(SequencialNota)}});
    if (q.q->IsEmpty()) return true;
    std::string texto = "Configure os parâmetros para Geração do Título a Pagar Em Detalhes do Cadastro Tipo Imposto!\rTipo Imposto: ";
    for (q.q->First(); !q.q->Eof(); q.q->Next())
        texto += "\r" + q.q->Fields[0]->AsString() + "-" + q.q->Fields[1]->AsString();
    Application->MessageBox(texto, "Atenção", MB_OK | MB_ICONWARNING);
    return false;
}

// Stops the invoice when its titles don't add up to its total. Invoices with a total of zero and
// categories that don't require a title pass without a check.
void TTitulosNotaEntrada::Verifica_Vencimento() {
    TDataSet* c = E.Cabecalho();
    if (Num(c, "VALOR_TOTAL") == 0) return;
    if (VarToStr(BuscaValor("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "OBRIGATORIO_TITULO_PAGAR", "SEQUENCIAL_CATEGORIA_ENTRADA", "",
                            c->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value())) != "1")
        return;
    // A linked title counts with the smaller of its linked amount and its own value, the invoice's
    // other titles with their full value. A title of 700.00 and an advance of 1,000.00 linked for
    // 300.00 give 1,000.00.
    TConsultaTemp q("SELECT NVL(SUM(V),0) FROM (SELECT T.VALOR V FROM KODRU_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_NOTA_ENTRADA = :N "
                    "AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.VENCIMENTOS_NOTA VN WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) "
                    "UNION ALL SELECT CASE WHEN NVL(VN.VALOR_PAGO,0) < NVL(T.VALOR,0) THEN VN.VALOR_PAGO ELSE T.VALOR END V "
                    "FROM KODRU_FIN.TITULO_PAGAR T, KODRU_MAT.VENCIMENTOS_NOTA VN WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR "
                    "AND VN.SEQUENCIAL_NOTA_ENTRADA = :N) X",
                    {{"N", Variant(Nota())}});
    // Both sums are compared as formatted text, which makes the check exact to the cent and blind
    // to smaller differences. It also means the message shows exactly the two values that were
    // found unequal.
    std::string total = FormatFloat("##,###,###,##0.00", q.q->Fields[0]->AsFloat());
    std::string nota = FormatFloat("##,###,###,##0.00", Num(c, "VALOR_TOTAL"));
    if (total == nota) return;
    MessageDlg("O total dos vencimentos ( " + total + " ) não confere com o \r\nvalor total da nota ( " + nota + " ) !", mtError,
               TMsgDlgButtons{mbOK});
    // The header is put in edit state before the abort so that the user can go on correcting it.
    // Abort raises the silent exception, which stops the calling operation without a second
    // message.
    if (c->State() != dsEdit && c->State() != dsInsert) c->Edit();
    Abort();
}

// ---------------------------------------------------------------- due-date proposal

void TTitulosNotaEntrada::SugereDataVencimento(bool OrdemCompra, std::string& Data) {
    // The result comes back as text in Data, and an empty text means there is nothing to propose.
    // Both ways count days from the issue date and use only the first row. The order branch sorts
    // by the purchase payment's due date, the sales branch by the number of days.
    Data.clear();
    TDataSet* c = E.Cabecalho();
    Variant emissao = c->FieldByName("DATA_EMISSAO")->Value();
    Variant vencimento;
    if (OrdemCompra) {
        TConsultaTemp q("SELECT :data_vencimento + FP.DIAS DATA_VENCIMENTO FROM KODRU_MAT.PAGAMENTO_COMPRA PC, KODRU_MAT.ORDEM_COMPRA OC, "
                        "KODRU_MAT.ORDEM_COMPRA_ENTREGUE O, KODRU_MAT.FORMA_PAGAMENTO FP "
                        "WHERE FP.CODIGO_FORMA_PAGAMENTO = PC.CODIGO_FORMA_PAGAMENTO AND PC.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR "
                        "AND OC.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA AND OC.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA "
                        "AND PC.ANO_PROCESSO_COMPRA = OC.ANO_PROCESSO_COMPRA AND PC.NUMERO_PROCESSO_COMPRA = OC.NUMERO_PROCESSO_COMPRA "
                        "AND O.SEQUENCIAL_NOTA_ENTRADA = :N AND :data_vencimento + FP.DIAS >= :data_vencimento "
                        "ORDER BY PC.DATA_VENCIMENTO ASC",
                        {{"data_vencimento", emissao}, {"N", Variant(Nota())}});
        if (!q.q->IsEmpty()) {
            vencimento = q.q->Fields[0]->Value();
        } else {
            // Only the purchase-order branch falls back on the company's minimum days. A TDateTime
            // counts whole days, so adding the number moves the date by that many days.
            Variant dias = BuscaValor("KODRU_FIN.PARAMETROS", "DIAS_MINIMO_VENCIMENTO", "CODIGO_EMPRESA", "",
                                      c->FieldByName("CODIGO_EMPRESA")->Value());
            if (!dias.IsNullOrEmpty() && dias.AsFloat() > 0 && !emissao.IsNullOrEmpty())
                vencimento = Variant(TDateTime(emissao.AsFloat() + dias.AsFloat()));
        }
    } else {
        // The caller must first put the sales orders' keys into CLAUSULA_IN under key 70. Of all
        // their payment terms the shortest wins: an issue date of 1 March with terms of 30 and 60
        // days gives 31 March.
        TConsultaTemp q("SELECT :data_emissao + PC.QUANTIDADE_DIAS DATA_VENCIMENTO FROM KODRU_VEN.PEDIDO P, KODRU_VEN.CONDICAO_PAGAMENTO CP, "
                        "KODRU_VEN.PARCELA_CONDICAO PC WHERE CP.CODIGO_CONDICAO_PAGAMENTO = P.CODIGO_CONDICAO_PAGAMENTO "
                        "AND PC.CODIGO_CONDICAO_PAGAMENTO = CP.CODIGO_CONDICAO_PAGAMENTO "
                        "AND P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 70) ORDER BY PC.QUANTIDADE_DIAS",
                        {{"data_emissao", emissao}});
        if (!q.q->IsEmpty()) vencimento = q.q->Fields[0]->Value();
    }
    // Written with DateToStr and read back with StrToDate in GeraTituloFormulario, so both ends
    // must use the same date format.
    if (!vencimento.IsNullOrEmpty()) Data = DateToStr(TDateTime(vencimento.AsFloat()));
}

// ---------------------------------------------------------------- advances of purchase orders

void TTitulosNotaEntrada::IncluiAdiantamentosOrdemCompra(TQuery* Adiantamentos, TQuery* OrdensEntregues, double ValorTotal, double NotaChave) {
    // Links to the invoice the settled advances of the purchase orders it delivers, at most one
    // per order. It does nothing when the orders query is closed, empty or without the order
    // columns.
    if (!OrdensEntregues->Active() || OrdensEntregues->IsEmpty() || !OrdensEntregues->FindField("ANO_ORDEM_COMPRA")) return;
    for (OrdensEntregues->First(); !OrdensEntregues->Eof(); OrdensEntregues->Next()) {
        // The covered amount is read again for each order, because the advance linked for the
        // previous order may already have covered the invoice. From then on the remaining orders
        // are passed over.
        if (Pago() >= ValorTotal) continue;
        std::string ano = FormatFloat("0", Num(OrdensEntregues, "ANO_ORDEM_COMPRA"));
        std::string numero = FormatFloat("0", Num(OrdensEntregues, "NUMERO_ORDEM_COMPRA"));
        Adiantamentos->SetFilter("ano_ordem_compra = " + ano + " and numero_ordem_compra = " + numero);
        Adiantamentos->SetFiltered(true);
        try {
            Adiantamentos->First();
            // Only the first advance of the filtered order is looked at, and only if it has a
            // settlement date. The update sets the invoice key on the title; the amount shown is
            // then read from VENCIMENTOS_NOTA, which this method doesn't write itself.
            if (!Adiantamentos->IsEmpty() && !Nulo(Adiantamentos, "DATA_BAIXA")) {
                Variant titulo = Adiantamentos->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value();
                Executa("UPDATE KODRU_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
                        "WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR",
                        {{"SEQUENCIAL_NOTA_ENTRADA", Variant(NotaChave)}, {"SEQUENCIAL_TITULO_PAGAR", titulo}});
                TConsultaTemp v("SELECT NVL(sum(valor_pago),0) FROM kodru_mat.vencimentos_nota WHERE sequencial_nota_entrada = :N "
                                "AND sequencial_titulo_pagar = :T",
                                {{"N", Variant(NotaChave)}, {"T", titulo}});
                MessageDlg("Atenção! Adiantamento gerado a partir da Ordem de Compra " + ano + "/" + numero + " incluído automaticamente.\r"
                               "Título: " + Txt(Adiantamentos, "NUMERO_TITULO") + " Valor Compensado: " +
                               FormatFloat("0.00", v.q->Fields[0]->AsFloat()),
                           mtInformation, TMsgDlgButtons{mbOK});
            }
        } catch (...) {
            // The query belongs to the advances dialog, and the caller goes on using it. A filter
            // left behind would hide the advances of the other orders.
            Adiantamentos->SetFiltered(false);
            throw;
        }
        Adiantamentos->SetFiltered(false);
        // Read again so that the next order, and the caller's test for remaining advances, work on
        // the rows as they are after the update.
        Adiantamentos->Close();
        Adiantamentos->Open();
    }
}

// ---------------------------------------------------------------- generation

void TTitulosNotaEntrada::b_add_vencimentoClick() {
    // Runs the whole generation in a fixed order: checks, saving, advances, receivables, withheld
    // tax, title, links. Each step reads from the database what the earlier ones wrote. The steps
    // don't share one transaction, so what was linked before a later refusal stays linked.
    if (!E.b_add_vencimento->Enabled()) return;
    TDataSet* c = E.Cabecalho();
    // 1-2: the apportionment check, the withheld taxes' settings, the invoice saved.
    if (E.Fechamento) E.Fechamento->verificaDivergenciaRateioItem();
    if (!Valida_GeracaoTitPagar_ImpostosRetidos(Nota())) return;
    // Set before any title form opens, since the forms receive it through NotaEntradaAtual.
    flag = "Adiciona";
    // Grava is entered with the header in edit or insert state, and the state is tested again
    // after it because saving may have ended the edit. The invoice has to be stored before the
    // steps below, which find its amounts and links in the database by its key.
    if (c->State() != dsEdit && c->State() != dsInsert) c->Edit();
    E.Grava();
    if (c->State() != dsEdit && c->State() != dsInsert) c->Edit();
    Q_Empenho->Close();
    // The supplier is taken from the text of the edit box; text that isn't a number becomes 0.
    Q_Empenho->ParamByName("CODIGO_FORNECEDOR")->SetValue(Variant(StrToFloatDef(E.DBEdit1->Text(), 0)));
    Q_Empenho->Open();

    // 3: totals.
    double pago = Pago();
    double total = Num(c, "VALOR_TOTAL");
    // An ICMS transfer invoice has a zero total in the header, so its amount comes from the
    // editor's own calculation. Without this, the zero-total refusal below could stop it.
    if (total == 0 && E.NFE_transferenciaICMS == 1) total = E.ValorNotaTransferenciaICMS(Nota());

    // 4: advances.
    if (pago < total) {
        auto* a = Create<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento>(Application);
        F_Nota_Entrada_Detalhe_Titulo_Adiantamento = a;
        struct Libera {
            TF_Nota_Entrada_Detalhe_Titulo_Adiantamento* a;
            // Frees the dialog and clears its global on every way out of the block, including a
            // refusal or an abort raised while the advances are linked.
            ~Libera() {
                a->Free();
                F_Nota_Entrada_Detalhe_Titulo_Adiantamento = nullptr;
            }
        } libera{a};
        a->vSequencialNotaEntrada = Nota();
        // Lets the dialog refresh the title list of the editor while it is still open.
        a->AtualizaVencimentos = [this] { Reabre(E.Q_Titulo_Pagar); };
        a->Abre(c->FieldByName("CGC_FORNECEDOR")->Value(), c->FieldByName("CODIGO_EMPRESA")->Value());
        // The advances of the delivered orders are linked first and without a question. The
        // covered amount is then read again, and the dialog appears only if something is still
        // uncovered and advances remain to choose from.
        IncluiAdiantamentosOrdemCompra(a->Q_Titulo_Adiantamento, E.Q_Ordem_Compra_Entregue, total, Nota());
        pago = Pago();
        if (pago < total && !a->Q_Titulo_Adiantamento->IsEmpty()) a->ShowModal();
    }

    // 5: balance.
    TConsultaTemp coberto("SELECT NVL(SUM(VN.VALOR_PAGO),0) FROM KODRU_MAT.VENCIMENTOS_NOTA VN, KODRU_FIN.TITULO_PAGAR T "
                          "WHERE T.SEQUENCIAL_TITULO_PAGAR = VN.SEQUENCIAL_TITULO_PAGAR AND VN.SEQUENCIAL_NOTA_ENTRADA = :N "
                          "AND T.SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL",
                          {{"N", Variant(Nota())}});
    // Amounts linked through tax titles are left out, because the withheld tax is taken off
    // separately further down. Counting them here as well would subtract it twice.
    double cobertos = coberto.q->Fields[0]->AsFloat();
    if (cobertos == 0 && total == 0)
        Recusa("Atenção! Não é possível adicionar título, pois o valor total da nota é igual a zero!", mtWarning);
    // The comparison is made in cents and lets equality through. The balance is then zero, no
    // title is created, and the run still goes on to the compensation links.
    if (Cents(cobertos) > Cents(total))
        Recusa("Atenção! Não é possível adicionar título, pois a somatória dos títulos é superior ao valor total da nota!", mtWarning);
    // With a total of 1,000.00 and 300.00 covered by advances the balance is 700.00.
    double saldo = total - cobertos;

    // 6: receivables to compensate.
    bool compensacao = BuscaValor("KODRU_FIN.PARAMETROS", "UTILIZA_COMPENSACAO_FINANCEIRA", "CODIGO_EMPRESA", "", EmpresaAtual()).AsFloat() == 1;
    // Reset at each run because VinculaCompensacao chooses its branch by it; a true left from an
    // earlier run would make it use the wrong one.
    InseriuCompensacao = false;
    if (Num(c, "DEVOLUCAO") == 0) {
        // Key 3 of CLAUSULA_IN holds the receivables that VinculaCompensacao ties to the new
        // title. It is emptied first so that a selection from an earlier run isn't linked again.
        LimpaClausulaIn(3);
        if (compensacao) {
            TConsultaTemp r("SELECT SUM(R.VALOR_ABERTO) VALOR FROM (SELECT KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) "
                            "VALOR_ABERTO FROM KODRU_FIN.TITULO_RECEBER T WHERE T.CODIGO_CLIENTE = :C AND T.DATA_BAIXA IS NULL) R "
                            "WHERE R.VALOR_ABERTO > 0",
                            {{"C", c->FieldByName("CODIGO_CLIENTE_FORNECEDOR")->Value()}});
            // The question depends on the open amount of the customer over all companies and
            // currencies.
            if (r.q->Fields[0]->AsFloat() > 0 &&
                MessageDlg("Existem Títulos a Receber abertos a compensar. Deseja utiliza-los?", mtConfirmation, mbYesNo) == mrYes) {
                auto* d = Create<TF_Nota_Entrada_Detalhe_Titulos_Compensacao>(Application);
                F_Nota_Entrada_Detalhe_Titulos_Compensacao = d;
                struct Libera {
                    TF_Nota_Entrada_Detalhe_Titulos_Compensacao* d;
                    ~Libera() {
                        d->Free();
                        F_Nota_Entrada_Detalhe_Titulos_Compensacao = nullptr;
                    }
                } libera{d};
                d->SetCaption("Adicionar Títulos a Receber");
                d->vSequencialNotaEntrada = Nota();
                TQuery* q = d->Q_Titulo_Compensacao;
                q->Close();
                q->ParamByName("CODIGO_CLIENTE")->SetValue(c->FieldByName("CODIGO_CLIENTE_FORNECEDOR")->Value());
                q->ParamByName("CODIGO_EMPRESA")->SetValue(c->FieldByName("CODIGO_EMPRESA")->Value());
                q->ParamByName("MOEDA")->SetValue(c->FieldByName("CODIGO_INDICE")->Value());
                q->Open();
                // This query is narrowed to the invoice's company and currency, so it can be empty
                // although the sum above was positive; the dialog then doesn't appear.
                if (!q->IsEmpty()) {
                    d->ShowModal();
                    InseriuCompensacao = d->InseriuCompensacao;
                }
            }
        }
    }

    // 7: withheld taxes.
    TConsultaTemp retidos("SELECT NVL(SUM(T.IMPOSTO_CREDITADO),0) FROM KODRU_MAT.TRIBUTACAO_ENTRADA T, KODRU_FIS.TIPO_IMPOSTO I "
                          "WHERE I.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO AND T.SEQUENCIAL_NOTA_ENTRADA = :N AND I.RETENCAO_FONTE = 1 "
                          "AND ((I.GERA_TITULO_PAGAR = 1 AND I.CONSIDERA_VALOR_FINANCEIRO = 1) OR I.GERA_TITULO_PAGAR = 0)",
                          {{"N", Variant(Nota())}});
    // A withheld tax that produces no title of its own reduces the supplier's title. One that does
    // produce a title reduces it only if its type is marked to count in the financial value.
    double retido = retidos.q->Fields[0]->AsFloat();

    // 8: the title.
    double chave = 0;
    // With a balance of 700.00 and 50.00 withheld the title is for 650.00. When nothing is left to
    // pay the key stays 0, and VinculaCompensacao then falls back on the current title of the
    // list.
    if (Cents(saldo) - Cents(retido) > 0) {
        // The company of the place of payment is looked for in order: the company's parameter, the
        // user's own collection setting, then the current company. The result is never left empty
        // by the lookup itself, since an empty setting also falls through.
        Variant local = BuscaValor("KODRU_FIN.PARAMETROS", "CODIGO_EMPRESA_LOCAL_TIT_PAGAR", "CODIGO_EMPRESA", "", EmpresaAtual());
        if (local.IsNullOrEmpty()) {
            TConsultaTemp l("SELECT CODIGO_EMPRESA_LOCAL FROM KODRU_FIN.PARAMETRO_LOCAL_COBRANCA WHERE USUARIO = TRIM(USER) "
                            "AND CODIGO_EMPRESA = :E",
                            {{"E", c->FieldByName("CODIGO_EMPRESA")->Value()}});
            local = l.q->IsEmpty() ? EmpresaAtual() : l.q->Fields[0]->Value();
            if (local.IsNullOrEmpty()) local = EmpresaAtual();
        }
        double favorecido = Num(c, "CODIGO_FORNECEDOR");
        // A header without a supplier, as in a customer's return, pays the customer. That is
        // allowed only if the customer's entity also has the supplier relationship tested here;
        // otherwise the run is refused before any title is written.
        if (favorecido == 0) {
            TConsultaTemp f("SELECT 1 FROM KODRU_VEN.ENTIDADE E, KODRU_VEN.RELACIONAMENTO_ENTIDADE R, KODRU_VEN.TIPO_ENTIDADE T "
                            "WHERE E.CODIGO_ENTIDADE = :C AND E.ID_ENTIDADE = R.ID_ENTIDADE AND R.ID_TIPO_ENTIDADE = T.ID_TIPO_ENTIDADE "
                            "AND T.CODIGO_TIPO_ENTIDADE = 3",
                            {{"C", c->FieldByName("CODIGO_CLIENTE")->Value()}});
            if (f.q->IsEmpty()) Recusa("Atenção! Este cliente não é um fornecedor!", mtWarning);
            favorecido = Num(c, "CODIGO_CLIENTE");
        }
        // The query stays open on its first row, and GeraParcelasFrete reads the installment rule
        // from it without opening it again.
        Reabre(Q_VerificaTransportadora);
        if (Num(Q_VerificaTransportadora, "GERA_TITULO_FRETE_AUTO") != 0)
            GeraParcelasFrete(saldo, retido, local.AsFloat(), favorecido, chave);
        else
            GeraTituloFormulario(saldo, retido, total, local.AsFloat(), favorecido, chave);
    }

    // 10-11: compensation links, the lists again.
    VinculaCompensacao(compensacao, chave);
    // The links are made before the list is read again because they may depend on the row the
    // cursor stands on, and reopening moves it to the first row.
    RestauraEditor();
    Reabre(E.Q_Titulo_Pagar);
    E.habilitaDesabilitaCampos();
}

void TTitulosNotaEntrada::GeraParcelasFrete(double Saldo, double Retido, double Local, double Favorecido, double& Chave) {
    // Writes one title per installment without showing a form. It expects Q_VerificaTransportadora
    // open on this invoice. All installments are stored or none, and Chave comes back with the key
    // of the last one.
    TDataSet* c = E.Cabecalho();
    TConsultaTemp especie("SELECT 1 FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA CN, KODRU_FIN.ESPECIE_TITULO_USUARIO E "
                          "WHERE CN.SEQUENCIAL_ESPECIE_TITULO = E.ID_ESPECIE_TITULO AND E.USUARIO = :USUARIO "
                          "AND CN.SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA",
                          {{"USUARIO", Variant(AnsiUpperCase(Trim(UsuarioAtual())))},
                           {"CATEGORIA", c->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value()}});
    if (especie.q->IsEmpty()) Recusa("Espécie de Título não permitida para o usuário! Por favor, verifique!", mtWarning);

    TQuery* r = Q_VerificaTransportadora;
    std::vector<TParcelaFrete> regra;
    // The criterion and the highest installment number are repeated on each row of the query, so
    // they are read once here before the loop moves to the end.
    std::string criterio = Txt(r, "CRITERIO_APROVACAO_PARCELAS");
    int ultima = static_cast<int>(Num(r, "ULTIMA_PARCELA"));
    for (r->First(); !r->Eof(); r->Next())
        regra.push_back({static_cast<int>(Num(r, "NUMERO")), Num(r, "PERCENTUAL"), static_cast<int>(Num(r, "DIAS_VENCIMENTO"))});
    // The rule arrives sorted by installment number, so the rounding remainder falls on the
    // highest number.
    std::vector<double> valores = ValoresParcelasFrete(Saldo, Retido, regra);
    // An installment of no value would be a title nobody can pay: refuse before writing.
    for (size_t i = 0; i < valores.size(); ++i)
        if (valores[i] <= 0)
            Recusa("Atenção! Não é possível gerar as parcelas do frete, pois a parcela " + std::to_string(regra[i].Numero) +
                       " ficaria com valor igual ou inferior a zero (" + FormatFloat("0.00", valores[i]) + ")!",
                   mtWarning);

    Variant especieDefault = BuscaValor("KODRU_MAT.PARAMETRO_MATERIAIS", "SEQUENCIAL_ESPECIE_DEFAULT", "CODIGO_EMPRESA", "",
                                        c->FieldByName("CODIGO_EMPRESA")->Value());
    Variant indice = BuscaValor("KODRU_MAT.NOTA_ENTRADA", "CODIGO_INDICE", "SEQUENCIAL_NOTA_ENTRADA", "", Variant(Nota()));
    TDatabase* db = Base();
    // Only the code that started the transaction ends it. Inside a transaction of the caller this
    // method neither commits nor rolls back; the exception goes up and the caller decides.
    bool propria = !db->InTransaction();
    if (propria) db->StartTransaction();
    try {
        for (size_t i = 0; i < regra.size(); ++i) {
            double chave = ProximaSequencia("KODRU_FIN.SQ_TITULO_PAGAR");
            // The days count from the entry date: an entry on 10 March and 30 days give 9 April.
            Variant vencimento(TDateTime(Num(c, "DATA_ENTRADA") + regra[i].DiasVencimento));
            TQuery* t = Q_GeraTituloPagar;
            // Asked anew for each installment, after the earlier ones are in the table and within
            // the same transaction.
            const std::string numero = NumeroTitulo();
            for (const auto& [nome, valor] : std::initializer_list<std::pair<const char*, Variant>>{
                     {"SEQUENCIAL_TITULO_PAGAR", Variant(chave)}, {"CODIGO_FORNECEDOR", Variant(Favorecido)},
                     {"DATA_EMISSAO", c->FieldByName("DATA_ENTRADA")->Value()}, {"DATA_VENCIMENTO", vencimento},
                     {"VALOR", Variant(valores[i])}, {"NUMERO_TITULO", Variant(numero)},
                     {"SEQUENCIAL_ESPECIE_TITULO", especieDefault}, {"CODIGO_EMPRESA", c->FieldByName("CODIGO_EMPRESA")->Value()},
                     {"CODIGO_INDICE", indice}, {"SEQUENCIAL_NOTA_ENTRADA", Variant(Nota())}, {"CODIGO_EMPRESA_LOCAL", Variant(Local)}})
                t->ParamByName(nome)->SetValue(valor);
            t->ExecSQL();
            // Under criterion 'S' the first installment is approved at once, and only if others
            // follow it. With three installments number 1 gets SITUACAO_APROVACAO 'A' and numbers
            // 2 and 3 keep theirs; a single installment isn't approved here.
            bool aprova = criterio == "S" && regra[i].Numero == 1 && ultima > 1;
            // The costs are generated after the insert because the procedure works from the
            // title's key, and in the same transaction, so a failure here also takes back the
            // titles already inserted.
            Executa(std::string("BEGIN KODRU_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:SEQUENCIAL_NOTA_ENTRADA,:SEQUENCIAL_TITULO_PAGAR); ") +
                        (aprova ? "KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; UPDATE KODRU_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = 'A' "
                                  "WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND SITUACAO_APROVACAO <> 'A'; "
                                  "KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; "
                                : "") +
                        "END;",
                    {{"SEQUENCIAL_NOTA_ENTRADA", Variant(Nota())}, {"SEQUENCIAL_TITULO_PAGAR", Variant(chave)}});
            Chave = chave;
        }
        if (propria) db->Commit();
    } catch (...) {
        // The transaction may already have ended when the error arrives, for instance in a failed
        // commit, hence the second test. The error is passed on, so b_add_vencimentoClick doesn't
        // go on to link receivables to titles that were rolled back.
        if (propria && db->InTransaction()) db->Rollback();
        throw;
    }
    Reabre(E.Q_Titulo_Pagar);
    E.Q_Titulo_Pagar->Last();
}

void TTitulosNotaEntrada::GeraTituloFormulario(double Saldo, double Retido, double Total, double Local, double Favorecido, double& Chave) {
    // Prepares a single title in the payable-title form and lets the user finish it there. Chave
    // returns the new title's key, or 0 when the automatic branch cancels the insert.
    TDataSet* c = E.Cabecalho();
    const Variant usuario(AnsiUpperCase(Trim(UsuarioAtual())));
    TConsultaTemp especie("SELECT CN.SEQUENCIAL_ESPECIE_TITULO FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA CN, KODRU_FIN.ESPECIE_TITULO_USUARIO E "
                          "WHERE CN.SEQUENCIAL_ESPECIE_TITULO = E.ID_ESPECIE_TITULO AND E.USUARIO = :USUARIO "
                          "AND CN.SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA",
                          {{"USUARIO", usuario}, {"CATEGORIA", c->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value()}});
    // The user needs the right to the kind of title of the invoice's category or, failing that, to
    // the company's default kind. The check comes before the form is created, so a refusal leaves
    // nothing to undo.
    if (especie.q->IsEmpty()) {
        TConsultaTemp padrao("SELECT 1 FROM KODRU_MAT.PARAMETRO_MATERIAIS T, KODRU_FIN.ESPECIE_TITULO_USUARIO U "
                             "WHERE u.id_especie_titulo = t.sequencial_especie_default AND u.usuario = :usuario AND T.CODIGO_EMPRESA = :E",
                             {{"usuario", usuario}, {"E", c->FieldByName("CODIGO_EMPRESA")->Value()}});
        if (padrao.q->IsEmpty()) Recusa("Espécie de Título não permitida para o usuário! Verifique!", mtError);
    }

    // Due-date proposal from the return bulletins' sales orders or from the purchase orders.
    std::string proposta;
    // Key 70 is the list that SugereDataVencimento reads for sales orders. It must be empty before
    // the bulletins are gone through, or orders of an earlier invoice would influence the date.
    LimpaClausulaIn(70);
    if (E.Q_BO->Active() && !E.Q_BO->IsEmpty()) {
        for (E.Q_BO->First(); !E.Q_BO->Eof(); E.Q_BO->Next())
            // A bulletin without a sales order proposes nothing.
            if (TField* p = E.Q_BO->FindField("SEQUENCIAL_PEDIDO"); p && !p->IsNull()) InsereClausulaIn(70, p->Value());
        // Return bulletins take precedence: if there are any, the purchase orders aren't
        // consulted, even when the bulletins lead to no date.
        SugereDataVencimento(false, proposta);
    } else if (E.Q_Ordem_Compra_Entregue->Active() && !E.Q_Ordem_Compra_Entregue->IsEmpty()) {
        SugereDataVencimento(true, proposta);
    }

    // The form lives until the end of the method. The query used below belongs to it, so nothing
    // may keep that pointer after the return.
    TFormTitulo form;
    TF_Titulo_Pagar* tp = form.form;
    tp->SQL_INICIAL_Filtro = tp->Q_TituloPagar->SQL.Text();
    tp->Q_Empresa->Close();
    tp->Q_Empresa->Open();
    tp->AbreTitulos(0, 1, true, true, true, 0);
    tp->titulo = 1;
    TQuery* q = tp->Q_TituloPagar;
    q->Insert();
    // Nothing here assigns the key: it is read right after Insert, so the form's own insert
    // handling has to have filled it by then. The later posting, reopening and linking all go by
    // this value.
    Chave = Num(q, "SEQUENCIAL_TITULO_PAGAR");
    Poe(q, "SEQUENCIAL_NOTA_ENTRADA", Variant(Nota()));
    Poe(q, "CODIGO_EMPRESA", c->FieldByName("CODIGO_EMPRESA")->Value());
    Poe(q, "CODIGO_EMPRESA_LOCAL", Variant(Local));
    Poe(q, "CODIGO_FORNECEDOR", Variant(Favorecido));
    Poe(q, "DATA_EMISSAO", c->FieldByName("DATA_ENTRADA")->Value());
    Poe(q, "ORIGEM", Variant("M"));
    Poe(q, "VALOR", Variant(Saldo - Retido));
    Poe(q, "NUMERO_TITULO_BANCO", Variant("."));
    if (!Q_Empenho->IsEmpty()) Poe(q, "CODIGO_EMPENHO", Q_Empenho->FieldByName("CODIGO_EMPENHO")->Value());
    Poe(q, "CODIGO_INDICE", c->FieldByName("CODIGO_INDICE")->Value());
    if (c->FindField("DESCRICAO_INDICE")) Poe(q, "DESCRICAO_INDICE", c->FieldByName("DESCRICAO_INDICE")->Value());
    Poe(q, "NUMERO_TITULO", Variant(NumeroTitulo()));
    Poe(q, "RAZAO_SOCIAL_FORNECEDOR", BuscaValor("KODRU_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", "", Variant(Favorecido)));

    // Due date: the company's minimum days, or a later proposal.
    Q_ParametrosFinanceiro->Close();
    Q_ParametrosFinanceiro->ParamByName("CODIGO_EMPRESA")->SetValue(q->FieldByName("CODIGO_EMPRESA")->Value());
    Q_ParametrosFinanceiro->ParamByName("data_entrada")->SetValue(c->FieldByName("DATA_ENTRADA")->Value());
    Q_ParametrosFinanceiro->Open();
    double vencimento = Num(c, "DATA_ENTRADA");
    // Starts from the entry date and moves to the calculated date only if the company has set a
    // minimum above zero.
    if (!Q_ParametrosFinanceiro->IsEmpty() && Num(Q_ParametrosFinanceiro, "DIAS_MINIMO_VENCIMENTO") > 0)
        vencimento = Num(Q_ParametrosFinanceiro, "DATA_VENCIMENTO");
    if (!proposta.empty()) {
        // Tells the title forms, through NotaEntradaAtual, that the due date came from a proposal.
        // It is emptied in the other branch so that the mark of an earlier title doesn't remain.
        InsereDataVencimentoTitulo = "S";
        // Today's date on the server stands in if the proposal can't be read as a date.
        double p = std::floor(DataHoraServidor());
        try {
            p = StrToDate(proposta);
        } catch (Exception&) {
        }
        // The later date wins. With a minimum date of 15 March a proposal of 9 April is taken,
        // while one of 12 March leaves 15 March.
        if (p > vencimento) vencimento = p;
    } else {
        InsereDataVencimentoTitulo.clear();
    }
    Poe(q, "DATA_VENCIMENTO_ORIGINAL", Variant(TDateTime(vencimento)));
    Poe(q, "DATA_VENCIMENTO", Variant(TDateTime(vencimento)));

    // Contractual discount of the returned orders' items.
    {
        Variant gera = BuscaValor("KODRU_VEN.PARAMETROS", "GERA_DESC_TIT_ACORDO_COMERCIAL", "CODIGO_EMPRESA", "",
                                  c->FieldByName("CODIGO_EMPRESA")->Value());
        if (!gera.IsNullOrEmpty() && gera.AsFloat() == 1) {
            Reabre(Q_TaxaDescontoContratual);
            double taxa = Num(Q_TaxaDescontoContratual, "TAXA");
            // The amount only tells whether the discount is worth at least a cent; the title
            // receives the rate, marked as a percentage. A rate of 2 on a total of 1,000.00 gives
            // 20.00, so the field gets 2 with the sign "%".
            double desconto = Cents(taxa * Total / 100.0);
            if (desconto > 0) {
                Poe(q, "DESCONTO", Variant(taxa));
                Poe(q, "DESC_TIPO_DESCONTO", Variant("%"));
                Poe(q, "TIPO_DESCONTO", Variant("P"));
                // The discount holds until the due date, or until today if the due date has
                // already passed.
                Poe(q, "DATA_DESCONTO", Variant(TDateTime(std::max(vencimento, std::floor(DataHoraServidor())))));
            }
        }
    }
    F_Titulo_Pagar_Detalhe->Novo1->SetShortCut(scNone);

    // With this setting the title is stored before the user sees it, and the detail form then
    // edits a saved row. Without it the row is still being inserted when the form opens.
    if (VarToStr(ValorConfiguracao("insere_titulo_automatico_nf")) == "1") {
        // A title without a positive value isn't stored. The key goes back to 0 so that the links
        // aren't made to a title that doesn't exist, and the detail form isn't shown.
        if (Num(q, "VALOR") <= 0) {
            q->Cancel();
            Chave = 0;
            return;
        }
        TDatabase* db = Base();
        bool propria = !db->InTransaction();
        if (propria) db->StartTransaction();
        try {
            // Post only moves the row into the cache; ApplyUpdates sends it to the database.
            q->Post();
            q->ApplyUpdates();
            if (propria) db->Commit();
        } catch (...) {
            if (propria && db->InTransaction()) db->Rollback();
            throw;
        }
        // The cache is cleared only after the database commit. Had it been cleared earlier, a
        // failed commit would have left the row marked as written.
        q->CommitUpdates();
        q->Close();
        // Read back by its key, so the user edits the row as the database stored it.
        tp->AbreTitulos(0, Chave, true, true, true, 0);
        q->Edit();
        Variant inicio = ValorConfiguracao("Data_Sistema_Custo_NE");
        // The cost line is created only for entries from the configured start date on. The test
        // for a positive total also protects the division by it in the query.
        if (!inicio.IsNullOrEmpty() && !Nulo(c, "DATA_ENTRADA") && Num(c, "DATA_ENTRADA") >= inicio.AsFloat() && Total > 0) {
            // Gives the title the order's share of the invoice, converted by the index of the
            // issue date, with a missing or zero index counted as 1. An order of 500.00 in an
            // invoice of 1,000.00 with a title of 900.00 gives 450.00. Only one order with a
            // commitment code is used, and the title must already be written, since its value is
            // read from the table.
            TConsultaTemp linha(
                "SELECT EM.CODIGO_OBJETO_CUSTO, OC.CODIGO_EMPENHO, ROUND(((OC.VALOR_TOTAL * DECODE(NVL(KODRU_FIN.VALOR_INDICE(OC.CODIGO_INDICE, "
                "NF.DATA_EMISSAO),0),0,1,KODRU_FIN.VALOR_INDICE(OC.CODIGO_INDICE, NF.DATA_EMISSAO))) / :valor_total) * TI.VALOR, 2) VALOR "
                "FROM KODRU_FIN.TITULO_PAGAR TI, KODRU_MAT.NOTA_ENTRADA NF, KODRU_FIN.INDICE ID, KODRU_MAT.ORDEM_COMPRA OC, "
                "KODRU_MAT.ORDEM_COMPRA_ENTREGUE OE, KODRU_FIS.EMPRESA EM WHERE OE.SEQUENCIAL_NOTA_ENTRADA = NF.SEQUENCIAL_NOTA_ENTRADA "
                "AND OC.ANO_ORDEM_COMPRA = OE.ANO_ORDEM_COMPRA AND OC.NUMERO_ORDEM_COMPRA = OE.NUMERO_ORDEM_COMPRA "
                "AND ID.CODIGO_INDICE = OC.CODIGO_INDICE AND EM.CODIGO_EMPRESA = TI.CODIGO_EMPRESA "
                "AND NF.SEQUENCIAL_NOTA_ENTRADA = :N AND TI.SEQUENCIAL_TITULO_PAGAR = :T AND EM.CODIGO_OBJETO_CUSTO IS NOT NULL "
                "AND OC.CODIGO_EMPENHO IS NOT NULL AND ROWNUM = 1",
                {{"valor_total", Variant(Total)}, {"N", Variant(Nota())}, {"T", Variant(Chave)}});
            if (!linha.q->IsEmpty())
                Executa("INSERT INTO KODRU_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, sequencial_titulo_pagar, codigo_objeto_custo, "
                        "codigo_empenho, valor) VALUES (:I, :T, :O, :E, :V)",
                        {{"I", Variant(ProximaSequencia("KODRU_FIN.SQ_CUSTO_TITULO_PAGAR"))}, {"T", Variant(Chave)},
                         {"O", linha.q->Fields[0]->Value()}, {"E", linha.q->Fields[1]->Value()}, {"V", linha.q->Fields[2]->Value()}});
        }
    }
    TF_Titulo_Pagar_Detalhe* d = F_Titulo_Pagar_Detalhe;
    d->AtivaOuDesativa = true;
    PreparaDetalhe();
    // The detail form works directly on the query filled above, so the user sees the proposed
    // values.
    d->MainTable = q;
    d->ShowModal();
}

void TTitulosNotaEntrada::VinculaCompensacao(bool UtilizaCompensacao, double Chave) {
    // Ties the invoice's receivables to the payable title. The choice lies between receivables
    // picked in this run and links that the invoice already had.
    if (!UtilizaCompensacao) return;
    // When the run created no title, the title under the list's cursor is used. Chave is a copy,
    // so the caller's value doesn't change.
    if (Chave == 0 && E.Q_Titulo_Pagar->Active() && !E.Q_Titulo_Pagar->IsEmpty()) Chave = Num(E.Q_Titulo_Pagar, "SEQUENCIAL_TITULO_PAGAR");
    if (InseriuCompensacao) {
        // The dialog's links get their payable title here. The EXISTS on key 3 limits the update
        // to the receivables chosen in this run, so links to earlier titles keep theirs.
        Executa("UPDATE kodru_mat.nota_entrada_compensacao C SET sequencial_titulo_pagar = :P WHERE C.SEQUENCIAL_NOTA_ENTRADA = :N "
                "AND EXISTS (SELECT 1 FROM KODRU.CLAUSULA_IN WHERE CHAVE = 3 and NUMERO = C.SEQUENCIAL_TITULO_RECEBER)",
                {{"P", Variant(Chave)}, {"N", Variant(Nota())}});
    } else {
        // Nothing was picked, so the receivables already linked to the invoice are linked to this
        // title too, once. With receivables 10 and 11 linked to an older title, two rows are added
        // for the new one. A title that already has a link is left alone, and an invoice without
        // links adds none.
        TConsultaTemp existe("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_COMPENSACAO WHERE SEQUENCIAL_NOTA_ENTRADA = :N "
                             "AND SEQUENCIAL_TITULO_PAGAR = :P",
                             {{"N", Variant(Nota())}, {"P", Variant(Chave)}});
        if (existe.q->Fields[0]->AsInteger() == 0)
            Executa("INSERT INTO KODRU_MAT.NOTA_ENTRADA_COMPENSACAO (id_nota_entrada_compensacao, sequencial_nota_entrada, "
                    "sequencial_titulo_receber, sequencial_titulo_pagar) SELECT NULL, C.SEQUENCIAL_NOTA_ENTRADA, C.SEQUENCIAL_TITULO_RECEBER, :P "
                    "FROM KODRU_MAT.NOTA_ENTRADA_COMPENSACAO C WHERE C.SEQUENCIAL_NOTA_ENTRADA = :N "
                    "GROUP BY C.SEQUENCIAL_NOTA_ENTRADA, C.SEQUENCIAL_TITULO_RECEBER",
                    {{"P", Variant(Chave)}, {"N", Variant(Nota())}});
    }
    Reabre(E.Q_Titulo_Compensacao);
}

// ---------------------------------------------------------------- change

void TTitulosNotaEntrada::b_modifica_vencimentoClick() {
    // The title is opened again by its key in the title form and isn't edited in the list. The
    // list is read again on every way out after that, since the form writes to the database past
    // the list's cache.
    TQuery* lista = E.Q_Titulo_Pagar;
    if (!E.b_modifica_vencimento->Enabled() || !lista->Active() || lista->IsEmpty()) return;
    flag = "Modifica";
    try {
        TFormTitulo form;
        TF_Titulo_Pagar* tp = form.form;
        tp->SQL_INICIAL_Filtro = tp->Q_TituloPagar->SQL.Text();
        AbreTituloForm(Num(lista, "SEQUENCIAL_TITULO_PAGAR"));
        // The form's query finds no row when the user has no right to the title, although the list
        // shows it.
        if (tp->Q_TituloPagar->IsEmpty()) {
            MessageDlg("Usuário não possui direitos para alterar este vencimento !", mtInformation, TMsgDlgButtons{mbOK});
        } else {
            PreparaDetalhe();
            std::string situacao = Txt(E.Cabecalho(), "SITUACAO");
            // An invoice without a status gets a blank, so the first character is never taken from
            // an empty text.
            char s = situacao.empty() ? ' ' : situacao[0];
            // These statuses open the title as belonging to a closed invoice. In any other status
            // the freight rule can have the same effect, because its installments are calculated
            // together.
            if (s == 'C' || s == 'F' || s == 'R') {
                F_Titulo_Pagar_Detalhe->v_nota_entrada_fechado = true;
            } else {
                Reabre(Q_VerificaTransportadora);
                F_Titulo_Pagar_Detalhe->v_nota_entrada_fechado = Num(Q_VerificaTransportadora, "GERA_TITULO_FRETE_AUTO") == 1;
            }
            tp->B_Altera->Click();
        }
    } catch (...) {
        // By the time this handler runs, the title form has already been destroyed by unwinding,
        // so the editor and the list are restored without it. The error then goes on to the
        // caller.
        RestauraEditor();
        Reabre(lista);
        throw;
    }
    RestauraEditor();
    Reabre(lista);
}

// ---------------------------------------------------------------- removal

void TTitulosNotaEntrada::b_exclui_vencimentoClick() {
    // Removal takes one of three ways: freight installments go as a set, ordinary titles through
    // the title form, and titles of origin 'A' or 'T' are only unlinked from the invoice.
    TQuery* lista = E.Q_Titulo_Pagar;
    if (!E.b_exclui_vencimento->Enabled() || !lista->Active() || lista->IsEmpty()) return;
    // Disabled while the removal runs, so a second click is turned away by the test above. Religa
    // enables it again on every exit, including an answer of No, an abort or an error, if the list
    // still has rows.
    E.b_exclui_vencimento->SetEnabled(false);
    struct Religa {
        TTitulosNotaEntrada* t;
        ~Religa() {
            TQuery* l = t->E.Q_Titulo_Pagar;
            t->E.b_exclui_vencimento->SetEnabled(l->Active() && !l->IsEmpty() && t->E.v_credito_icms_ativo_permanente == 0);
        }
    } religa{this};
    Reabre(Q_VerificaTransportadora);
    if (Num(Q_VerificaTransportadora, "GERA_TITULO_FRETE_AUTO") != 0) {
        // The installments go together: the user confirms the whole set, written in one
        // transaction, or nothing is removed.
        Reabre(Q_ExcluirTitulos);
        // Counted after the query was opened for this invoice, so the number in the question is
        // that of the rows the loop will go through.
        int n = Q_ExcluirTitulos->RecordCount();
        if (MessageDlg("Os títulos desta nota são parcelas de frete e só podem ser excluídos em conjunto.\r"
                       "Deseja excluir as " + std::to_string(n) + " parcelas da Nota (os adiantamentos serão desvinculados)?",
                       mtConfirmation, mbYesNo) != mrYes)
            return;
        TDatabase* db = Base();
        bool propria = !db->InTransaction();
        if (propria) db->StartTransaction();
        try {
            for (Q_ExcluirTitulos->First(); !Q_ExcluirTitulos->Eof(); Q_ExcluirTitulos->Next()) {
                Variant t = Q_ExcluirTitulos->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value();
                std::string origem = Txt(Q_ExcluirTitulos, "ORIGEM");
                // Titles of these two origins exist independently of the invoice. They lose the
                // invoice key and their link row but stay in the table; the other titles of the
                // set are deleted.
                if (origem == "A" || origem == "T") {
                    Executa("UPDATE KODRU_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL WHERE SEQUENCIAL_TITULO_PAGAR = :T", {{"T", t}});
                    Executa("DELETE FROM KODRU_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = :T AND SEQUENCIAL_NOTA_ENTRADA = :N",
                            {{"T", t}, {"N", Variant(Nota())}});
                } else {
                    Executa("DELETE FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T", {{"T", t}});
                }
            }
            if (propria) db->Commit();
        } catch (...) {
            if (propria && db->InTransaction()) db->Rollback();
            throw;
        }
        Reabre(lista);
    } else {
        std::string origem = Txt(lista, "ORIGEM");
        if (origem != "A" && origem != "T") {
            // The company is copied before the removal because the list's cursor may move during
            // it. The tax line stays empty if the title form fails before it can be read.
            Variant tributacao, empresa = lista->FieldByName("CODIGO_EMPRESA")->Value();
            // A removal answered No, or one that failed, still leaves the tax titles' dates
            // recomputed and the list read again; the abort or the error goes on afterwards.
            std::exception_ptr interrompida;
            try {
                TFormTitulo form;
                AbreTituloForm(Num(lista, "SEQUENCIAL_TITULO_PAGAR"));
                // Read before the removal, after which the query no longer stands on this title.
                tributacao = form.form->Q_TituloPagar->FieldByName("SEQUENCIAL_TRIBUTACAO_ENTRADA")->Value();
                if (!form.form->Q_TituloPagar->IsEmpty()) {
                    form.form->v_origem = "O";
                    F_Titulo_Pagar_Detalhe->ExcluiRegistro(lista);
                } else {
                    MessageDlg("Usuário não possui direitos para excluir este vencimento !", mtInformation, TMsgDlgButtons{mbOK});
                }
            } catch (...) {
                // The exception is kept and not passed on at once, so the steps below run in every
                // case. The title form is already freed here, because its scope ended with the try
                // block.
                interrompida = std::current_exception();
            }
            // The tax titles' dates follow the remaining titles; the company is the removed
            // title's, whatever row the list stands on now.
            Executa("BEGIN kodru_fin.pkg_titulo_pagar.atualizaimpostotitulodatapgto(:p_sequencial_nota_entrada,:p_seq_tributacao_entrada,"
                    ":p_codigo_empresa) ; COMMIT; END;",
                    {{"p_sequencial_nota_entrada", Variant(Nota())}, {"p_seq_tributacao_entrada", tributacao},
                     {"p_codigo_empresa", empresa}});
            RestauraEditor();
            Reabre(lista);
            E.habilitaDesabilitaCampos();
            // An abort or error raised during the removal reaches the caller only after the list
            // and the fields are current again. The refresh of the receivables at the end is then
            // skipped.
            if (interrompida) std::rethrow_exception(interrompida);
        } else {
            // Only an advance asks for confirmation; origin 'T' is unlinked without a question.
            // Answering No aborts, and the button is enabled again by Religa.
            if (origem == "A" && MessageDlg("Deseja DESVINCULAR o título de adiantamento da Nota?", mtConfirmation, mbYesNo) != mrYes) Abort();
            Variant t = lista->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value();
            TDatabase* db = Base();
            bool propria = !db->InTransaction();
            if (propria) db->StartTransaction();
            try {
                // Both statements belong to one transaction. If only the first took effect, the
                // title would have lost its invoice while its amount still counted as covering it
                // in Pago.
                Executa("Update Kodru_Fin.Titulo_Pagar set sequencial_nota_entrada = null WHERE SEQUENCIAL_TITULO_PAGAR = :T", {{"T", t}});
                Executa("DELETE FROM kodru_mat.vencimentos_nota WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND CODIGO_FORNECEDOR = :F "
                        "AND SEQUENCIAL_TITULO_PAGAR = :T",
                        {{"N", Variant(Nota())}, {"F", lista->FieldByName("CODIGO_FORNECEDOR")->Value()}, {"T", t}});
                if (propria) db->Commit();
            } catch (...) {
                if (propria && db->InTransaction()) db->Rollback();
                throw;
            }
            Reabre(lista);
        }
    }
    // The compensated receivables are read again only while their tab is visible. A joint removal
    // answered No returns before this point, since nothing has changed.
    if (E.tbsTituloReceber->TabVisible()) Reabre(E.Q_Titulo_Compensacao);
}
