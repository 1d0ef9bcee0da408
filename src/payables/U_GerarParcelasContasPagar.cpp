/*
 * Turns the title open in F_Titulo_Pagar into a series of new titles. B_OKClick drives it: it has
 * the editor save and check the cost distribution, works out due dates and numbers through the
 * rules in TituloPagarRegras, refuses the series if a number is taken, then inserts title by
 * title, with CopiaRateioParcela adding the cost lines of each. The source title is read from the
 * database for every copy, so it has to be stored before the inserts start. The outcome is left in
 * v_new_sequencial: the key of the last title made, or 0 after a refused or failed series.
 */
#include "src/payables/TituloPagarSql.h"
#include "src/payables/U_GerarParcelasContasPagar.h"

#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/U_KODRU.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"

TF_GerarParcelasContasPagar* F_GerarParcelasContasPagar = nullptr;

using namespace vs::payables;

namespace {

// Columns taken over unchanged from the source title. The list is used twice in one statement, as
// the insert's columns and as the select's, so both sides always match in order. A column that
// B_OKClick sets itself, such as VALOR or ORIGEM, must not be added here, or the insert would name
// it twice.
const char* const kCopiados =
    "CODIGO_EMPENHO, CODIGO_FORNECEDOR, MULTA, MORA_DIARIA, DESCONTO, TIPO_DESCONTO, DATA_DESCONTO, SEQUENCIAL_ESPECIE_TITULO,"
    " ABATIMENTO, DESPESAS, CODIGO_EMPRESA, CODIGO_INDICE, NUMERO_TITULO_BANCO, CODIGO_OBJETO_CUSTO, CODIGO_BANCO,"
    " DESCONTO_DIARIO, SEQUENCIAL_NOTA_ENTRADA, JUROS_MULTA, JUROS_MORA, ID_CONTRATO, VALOR_JUROS, OBSERVACAO,"
    " MODALIDADE_PAGAMENTO, CAMPO_LIVRE, CODIGO_AGENCIA_FORNECEDOR, DIGITO_AGENCIA_FORNECEDOR, CODIGO_BANCO_FORNECEDOR,"
    " CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR, TIPO_DOCUMENTO, FINALIDADE_DOC, TIPO_CONTA, INSTRUCAO, CARTEIRA,"
    " FATOR_VENCIMENTO, DIGITO_CODIGO_BARRA, NOSSO_NUMERO";

}  // namespace

TF_GerarParcelasContasPagar::TF_GerarParcelasContasPagar(TComponent* AOwner) : TF_Single_Form(AOwner) {
    SetName("F_GerarParcelasContasPagar");
    SetCaption("Gerar Parcelas Contas Pagar");
    auto rotulo = [this](TWinControl* pai, const char* nome, const char* titulo, TWinControl* controle) {
        auto* l = NovoComponente<TLabel>(this, pai, nome);
        l->SetCaption(titulo);
        if (controle) l->SetFocusControl(controle);
        return l;
    };
    Edit1 = NovoComponente<TEdit>(this, this, "Edit1");
    Edit1->OnExit = [this](TObject* s) { Edit1Exit(s); };
    rotulo(this, "Label1", "Parcelas", Edit1);
    Label6 = rotulo(this, "Label6", "Valor Parcela", nullptr);
    Label6->SetVisible(false);
    Label7 = NovoComponente<TLabel>(this, this, "Label7");
    // Each pass adds two labels, the caption and then the one for its value, so RotulosContrato
    // holds them in pairs. They are created without a name.
    for (const char* r : {"Valor Total Parcela", "Valor Contrato"}) {
        auto* l = NovoComponente<TLabel>(this, this, "");
        l->SetCaption(r);
        RotulosContrato.push_back(l);
        RotulosContrato.push_back(NovoComponente<TLabel>(this, this, ""));
    }
    AdrockRadioGroup1 = NovoComponente<TRadioGroup>(this, this, "AdrockRadioGroup1");
    // The item order has to follow TModoVencimento (0, 1, 2), because B_OKClick casts the item
    // index straight to that type.
    for (const char* m : {"Data Fixa", "Dia Fixo", "Projeção Dias"}) AdrockRadioGroup1->Items()->Add(m);
    cxDateEdit1 = NovoComponente<TEdit>(this, this, "cxDateEdit1");
    Edit2 = NovoComponente<TEdit>(this, this, "Edit2");
    Edit2->SetText("30");
    edtDiaFixo = NovoComponente<TEdit>(this, this, "edtDiaFixo");
    rotulo(this, "Label2", "Vencimento", cxDateEdit1);
    rotulo(this, "Label3", "Prazo", Edit2);
    rotulo(this, "Label4", "Dia Fixo", edtDiaFixo);
    AdrockRadioGroup1->OnClick = [this](TObject*) {
        int m = AdrockRadioGroup1->ItemIndex();
        cxDateEdit1->SetVisible(m == 0);
        Edit2->SetVisible(m == 2);
        edtDiaFixo->SetVisible(m == 1);
        if (m == 0 && PrimeiroVencimento > 0) cxDateEdit1->SetText(FormatDateTime("dd/mm/yyyy", PrimeiroVencimento));
    };
    cxRadioGroup1 = NovoComponente<TRadioGroup>(this, this, "cxRadioGroup1");
    // Item 1 is the forecast choice; both the click handler below and B_OKClick test for that
    // index.
    cxRadioGroup1->Items()->Add("Manter  Origem");
    cxRadioGroup1->Items()->Add("Previsão");
    Panel2 = NovoComponente<TPanel>(this, this, "Panel2");
    EditEmpresaLocal = NovoComponente<TEdit>(this, Panel2, "EditEmpresaLocal");
    Label10 = NovoComponente<TLabel>(this, Panel2, "Label10");
    cxDateEdit2 = NovoComponente<TEdit>(this, Panel2, "cxDateEdit2");
    B_Local = NovoComponente<TSpeedButton>(this, Panel2, "B_Local");
    B_Local->SetHint("Pesquisa empresa local (F3)");
    B_Local->OnClick = [this](TObject* s) { B_LocalClick(s); };
    EditEmpresaLocal->OnKeyDown = [this](TObject*, Word& k, TShiftState) {
        // Key 114 is F3, the shortcut named in the button's hint. It goes through the button's
        // Click, so a disabled button also turns the key off.
        if (k == 114 && B_Local->Enabled()) B_Local->Click();
    };
    EditEmpresaLocal->OnExit = [this](TObject* s) { EditEmpresaLocalExit(s); };
    rotulo(Panel2, "Label8", "Local", EditEmpresaLocal);
    rotulo(Panel2, "Label9", "Emissão", cxDateEdit2);
    cxRadioGroup1->OnClick = [this](TObject*) {
        bool previsao = cxRadioGroup1->ItemIndex() == 1;
        Panel2->SetVisible(previsao);
        // Choosing the forecast refills company, name and emission date from the title each time,
        // replacing whatever was typed there before.
        if (previsao && F_Titulo_Pagar) {
            TQuery* t = F_Titulo_Pagar->Q_TituloPagar;
            EditEmpresaLocal->SetText(t->FieldByName("CODIGO_EMPRESA_LOCAL")->AsString());
            Label10->SetCaption(t->FieldByName("RAZAO_SOCIAL_LOCAL")->AsString());
            cxDateEdit2->SetText(t->FieldByName("DATA_EMISSAO")->IsNull()
                                     ? ""
                                     : FormatDateTime("dd/mm/yyyy", t->FieldByName("DATA_EMISSAO")->AsFloat()));
        }
    };
    B_OK = NovoBotaoBarra(this, ToolBar1, "B_OK", "&OK", "Grava e fecha a tela", 70, 26);
    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    // The first form created becomes the global one; a second instance leaves it alone, and the
    // destructor clears the pointer only when it refers to the form being destroyed.
    if (!F_GerarParcelasContasPagar) F_GerarParcelasContasPagar = this;
}

TF_GerarParcelasContasPagar::~TF_GerarParcelasContasPagar() {
    if (F_GerarParcelasContasPagar == this) F_GerarParcelasContasPagar = nullptr;
}

void TF_GerarParcelasContasPagar::FormShow(TObject* Sender) {
    TF_Single_Form::FormShow(Sender);
    int n = 0;
    if (TryStrToInt(Edit1->Text(), n)) Edit1->SetText(FormatFloat("####", n));
    // Zero stands for "no series made", so the result of an earlier showing does not survive into
    // this one.
    v_new_sequencial = 0;
    cxRadioGroup1->SetItemIndex(0);
    Panel2->SetVisible(false);
    // The date is filled in whatever mode is selected, because B_OKClick reads cxDateEdit1 in all
    // three modes, even while the box is hidden.
    if (PrimeiroVencimento > 0) cxDateEdit1->SetText(FormatDateTime("dd/mm/yyyy", PrimeiroVencimento));
}

void TF_GerarParcelasContasPagar::Edit1Exit(TObject*) {
    if (Trim(Edit1->Text()).empty()) {
        MessageDlg("Digite a quantidade de parcelas !", mtError, {mbOK});
        Foca(Edit1);
        // Abort raises the silent exception, which ends the exit handling here, so Label6 is not
        // shown for an empty count.
        Abort();
    }
    Label6->SetVisible(true);
}

void TF_GerarParcelasContasPagar::B_LocalClick(TObject*) {
    if (!F_PesquisaGlobal2) return;
    Variant codigo = F_PesquisaGlobal2->Open(
        "SELECT /*PRG#6123*/ E.CODIGO_EMPRESA \"Código Empresa\", E.RAZAO_SOCIAL \"Razão Social\" FROM KODRU_FIS.EMPRESA E"
        " WHERE E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM KODRU.EMPRESAS_PERMITIDAS P)",
        1, 2, 1, pgWordSearch);
    if (codigo.IsNullOrEmpty()) return;
    EditEmpresaLocal->SetText(VarToStr(codigo));
    // Setting the text from code is not leaving the field, so the handler is called directly to
    // look up the company's name.
    EditEmpresaLocalExit(EditEmpresaLocal);
}

void TF_GerarParcelasContasPagar::EditEmpresaLocalExit(TObject*) {
    std::string codigo = Trim(EditEmpresaLocal->Text());
    if (codigo.empty()) return;
    double c = 0;
    // A typed text that is no company code names no company.
    Label10->SetCaption(TryStrToFloat(codigo, c)
                            ? VarToStr(BuscaValor("KODRU_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Variant(c)))
                            : std::string());
}

// Copies the lines in key order, and the last one absorbs V minus the sum of the source lines.
// With lines of 60 and 40 and V = 120, the copies are 60 and 60. A title without cost lines gets
// none. It runs inside the caller's transaction, so an exception here undoes the installment as
// well.
void TF_GerarParcelasContasPagar::CopiaRateioParcela(const Variant& S, double K, double V) {
    std::unique_ptr<TQuery, TComponentFree> c(Create<TQuery>(nullptr));
    c->DatabaseName = "Data_Base";
    c->SQL.SetText("SELECT CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, ORIGEM, ID_HISTORICO, VALOR FROM KODRU_FIN.CUSTO_TITULO_PAGAR"
                   " WHERE SEQUENCIAL_TITULO_PAGAR = :S ORDER BY ID_CUSTO_TITULO_PAGAR");
    c->ParamByName("S")->SetValue(S);
    c->Open();
    double total = 0;
    int linhas = 0;
    // A first pass for the total and the count: the last line can only be recognised and corrected
    // once both are known.
    for (c->First(); !c->Eof(); c->Next()) {
        total += c->FieldByName("VALOR")->AsFloat();
        ++linhas;
    }
    int linha = 0;
    for (c->First(); !c->Eof(); c->Next()) {
        double lv = c->FieldByName("VALOR")->AsFloat();
        if (++linha == linhas) lv += V - total;
        ExecutaSql("INSERT INTO KODRU_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO,"
                " CODIGO_EMPENHO, ORIGEM, ID_HISTORICO, VALOR) VALUES (KODRU_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :K, :O, :E, :OR,"
                " :H, :V)",
                {{"K", Variant(K)}, {"O", c->FieldByName("CODIGO_OBJETO_CUSTO")->Value()},
                 {"E", c->FieldByName("CODIGO_EMPENHO")->Value()}, {"OR", c->FieldByName("ORIGEM")->Value()},
                 {"H", c->FieldByName("ID_HISTORICO")->Value()}, {"V", Variant(std::round(lv * 100) / 100)}});
    }
}

void TF_GerarParcelasContasPagar::B_OKClick(TObject*) {
    if (Trim(Edit1->Text()).empty()) {
        MessageDlg("Digite a quantidade de parcelas !", mtError, {mbOK});
        Foca(Edit1);
        return;
    }
    int n = StrToInt(Trim(Edit1->Text()));
    if (MessageDlg("Confirma a criação das parcelas?", mtConfirmation, mbYesNo) != mrYes) {
        Foca(Edit1);
        return;
    }
    TF_Titulo_Pagar_Detalhe* editor = F_Titulo_Pagar_Detalhe;
    TQuery* t = F_Titulo_Pagar->Q_TituloPagar;
    // The inserts below copy the stored row, not the dataset, so an open edit or insert is handed
    // to the editor's Grava first. A title with DATA_BAIXA set is left out of this.
    if (editor && editor->AtivaOuDesativa && t->FieldByName("DATA_BAIXA")->IsNull() &&
        (t->State() == dsEdit || t->State() == dsInsert))
        editor->Grava();
    bool previsao = cxRadioGroup1->ItemIndex() == 1;
    if (previsao && Trim(EditEmpresaLocal->Text()).empty()) {
        MessageDlg("É necessário informar a Empresa Local!  ", mtError, {mbOK});
        return;
    }
    if (previsao && Trim(cxDateEdit2->Text()).empty()) {
        MessageDlg("É necessário informar data de Emissão!  ", mtError, {mbOK});
        return;
    }
    // CopiaRateioParcela carries the source distribution over to each copy, so the series stops
    // here when the editor's check does not pass.
    if (editor && !editor->Verifica_Rateio()) {
        v_new_sequencial = 0;
        return;
    }
    TModoVencimento modo = static_cast<TModoVencimento>(AdrockRadioGroup1->ItemIndex());
    // The term is converted only for the day projection; in the other modes the text in Edit2 is
    // ignored and 0 is passed.
    int prazo = modo == TModoVencimento::ProjecaoDias ? StrToInt(Trim(Edit2->Text())) : 0;
    std::vector<TDateTime> datas = VencimentosParcelas(modo, StrToDate(cxDateEdit1->Text()), n, prazo);
    const Variant s = t->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value();
    double v = t->FieldByName("VALOR")->AsFloat();
    std::string origem = previsao ? "P" : t->FieldByName("ORIGEM")->AsString();
    TNumeroDividido numero = DivideNumeroTitulo(t->FieldByName("NUMERO_TITULO")->AsString());
    // Counting goes on after the source's own installment: "123-1/3" has installment 1, so the
    // first new title uses counter 2, the next 3.
    int contador = ContadorInicialParcela(numero);
    // Checked before any key is drawn: a collision anywhere in the series makes nothing.
    std::vector<std::string> numeros;
    for (int i = 0; i < n; ++i) {
        std::string nn = NumeroParcela(numero, contador + i);
        // S is the source title and supplies company, kind and supplier for the comparison, so the
        // same number under another supplier is no collision.
        Variant existe = ValorSql(
            "SELECT /*PRG#6123*/ COUNT(*) FROM KODRU_FIN.TITULO_PAGAR T, KODRU_FIN.TITULO_PAGAR S WHERE S.SEQUENCIAL_TITULO_PAGAR = :S"
            " AND T.NUMERO_TITULO = :N AND T.CODIGO_EMPRESA = S.CODIGO_EMPRESA AND T.SEQUENCIAL_ESPECIE_TITULO ="
            " S.SEQUENCIAL_ESPECIE_TITULO AND T.CODIGO_FORNECEDOR = S.CODIGO_FORNECEDOR",
            {{"S", s}, {"N", Variant(nn)}});
        if (existe.AsInteger() > 0) {
            MessageDlg("Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, espécie e empresa!",
                       mtWarning, {mbOK});
            v_new_sequencial = 0;
            return;
        }
        numeros.push_back(nn);
    }
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    // If a transaction is already open, the series joins it and leaves commit and rollback to
    // whoever started it.
    bool propria = !db->InTransaction();
    if (propria) db->StartTransaction();
    double ultima = 0;
    try {
        for (int i = 1; i <= n; ++i) {
            // The value is not divided: each installment starts with the full value of the source
            // title, which itself stays as it is. A title of 300 with n = 3 gives three more of
            // 300.
            double vi = v;
            // Except for origin "P", the last installment takes what the entry invoice still
            // lacks. The sum already includes the source and the copies inserted so far, since
            // they share its invoice key. With an invoice of 100, a title of 33.33 and n = 2, the
            // sum is 66.66 and the last copy gets 33.34. Without an invoice, or with nothing left
            // over, the normal value stays.
            if (origem != "P" && i == n) {
                Variant resto = ValorSql(
                    "SELECT N.VALOR_TOTAL - (SELECT NVL(SUM(T2.VALOR),0) FROM KODRU_FIN.TITULO_PAGAR T2 WHERE"
                    " T2.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_FIN.TITULO_PAGAR S"
                    " WHERE S.SEQUENCIAL_TITULO_PAGAR = :S AND N.SEQUENCIAL_NOTA_ENTRADA = S.SEQUENCIAL_NOTA_ENTRADA",
                    {{"S", s}});
                if (!resto.IsNullOrEmpty() && resto.AsFloat() > 0) {
                    vi = resto.AsFloat();
                    Label7->SetCaption(FormatFloat("#,##0.00", vi));
                }
            }
            double k = ProximaSequencia("KODRU_FIN.SQ_TITULO_PAGAR");
            // These conversions raise on unreadable text, and being inside the try they roll back
            // the installments already inserted.
            Variant emissao = previsao ? Variant(StrToDate(cxDateEdit2->Text())) : t->FieldByName("DATA_EMISSAO")->Value();
            Variant local = previsao ? Variant(StrToFloat(Trim(EditEmpresaLocal->Text()))) : t->FieldByName("CODIGO_EMPRESA_LOCAL")->Value();
            // Both due dates start from the same :D, and the approval status is set to 'N' instead
            // of being copied from the source.
            ExecutaSql(std::string("INSERT INTO KODRU_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, DATA_VENCIMENTO_ORIGINAL,"
                                " DATA_VENCIMENTO, VALOR, NUMERO_TITULO, ORIGEM, CODIGO_USUARIO, USUARIO_CRIACAO, DATA_EMISSAO,"
                                " CODIGO_EMPRESA_LOCAL, DATA_CRIACAO, SITUACAO_APROVACAO, ") +
                        kCopiados + ") SELECT :K, :D, :D, :V, :N, :O, UID, USER, :EMISSAO, :LOCAL, SYSDATE, 'N', " + kCopiados +
                        " FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S",
                    {{"K", Variant(k)}, {"D", Variant(datas[static_cast<size_t>(i - 1)])}, {"V", Variant(vi)},
                     {"N", Variant(numeros[static_cast<size_t>(i - 1)])}, {"O", Variant(origem)}, {"EMISSAO", emissao},
                     {"LOCAL", local}, {"S", s}});
            CopiaRateioParcela(s, k, vi);
            ultima = k;
            v_numero_titulo = numeros[static_cast<size_t>(i - 1)];
        }
        if (propria) db->Commit();
    } catch (...) {
        if (propria && db->InTransaction()) db->Rollback();
        v_new_sequencial = 0;
        // Passed on after the cleanup, so the caller still learns of the error and the success
        // message is skipped.
        throw;
    }
    // Set only after the commit, so a key found here belongs to a series that went through
    // completely.
    v_new_sequencial = ultima;
    MessageDlg("Parcelas geradas com sucesso !", mtInformation, {mbOK});
    Foca(Edit1);
}
