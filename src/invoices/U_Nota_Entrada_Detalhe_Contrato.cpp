/*
 * Ties an invoice to what it pays: an instalment of a supplier contract, a closing of purchase
 * commission or freight, or a settlement of sales commission. Each has a search button and an exit
 * handler; the search stores the chosen key in the invoice header and then calls the exit handler
 * directly, so typed and searched values go through the same lookup. The header dataset is the
 * shared state and must be in edit before it is written. The supplier has to be known before a
 * contract, and the contract before its instalment. In contract mode the due-date buttons are
 * restricted as well.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Contrato.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"

using namespace nota_entrada_detalhe;

namespace {

constexpr Word kF3 = 114;

// Titles of a contract still open for this invoice: not written off, held by no other invoice.
const char* const kTituloAberto =
    " T.DATA_BAIXA IS NULL AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_TITULO_PAGAR = "
    "T.SEQUENCIAL_TITULO_PAGAR AND N.SEQUENCIAL_NOTA_ENTRADA <> :sequencial_nota_entrada) ";

// Gives a key as text for the search windows below, whose SQL is joined from strings instead of
// using bound values.
std::string Numero(TDataSet* d, const std::string& campo) { return FloatToStr(Num(d, campo)); }

// Empties the contract data in the header, which must already be in edit state. The link to the
// title goes too only when sequencial is true, as when the user blanks the contract number; the
// refusals for a missing supplier pass false and leave it.
void LimpaContrato(TDataSet* cab, bool sequencial) {
    for (const char* c : {"ID_CONTRATO", "DESCRICAO_CONTRATO", "VALOR_TITULO", "NUMERO_TITULO", "VENCIMENTO_PARCELA"})
        Poe(cab, c, Variant::Null());
    if (sequencial) Poe(cab, "SEQUENCIAL_TITULO_PAGAR", Variant::Null());
}

// Fields can be assigned only in edit or insert state, so this runs before Poe. A header already
// in one of them is left alone, with its pending changes.
void EmEdicao(TDataSet* cab) {
    if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
}

// The closings of purchase commission ("CG") or freight ("FG") that may be paid by an invoice.
std::string FechamentosValidos(bool comissao, bool dataCortada) {
    // The text starts at FROM, so each caller puts its own columns in front and appends further
    // AND conditions after the trailing space. A null GERAR_TITULO counts as 0, and a closing
    // already linked to a title is left out. With dataCortada the start date loses its time: if
    // the start is 10:30, a closing created at 09:00 that day qualifies with true but not with
    // false.
    return std::string(
               " FROM KODRU_VEN.CONTA_CORRENTE_ENTIDADE CC, KODRU_MAT.FORNECEDOR F, KODRU_VEN.ENTIDADE EN, KODRU_FIN.ESPECIE_COMISSAO EC "
               "WHERE F.ID_ENTIDADE = CC.ID_ENTIDADE AND EN.ID_ENTIDADE = CC.ID_ENTIDADE "
               "AND EC.SEQUENCIAL_ESPECIE_COMISSAO = CC.SEQUENCIAL_ESPECIE_COMISSAO AND NVL(EC.GERAR_TITULO,0) = 0 "
               "AND CC.SEQUENCIAL_TITULO_PAGAR IS NULL AND CC.DATA_CRIACAO >= ") +
           (dataCortada ? "TRUNC((SELECT INI_FECHAMENTO_COMISSAO_COMPRA FROM KODRU.CONFIG_KODRU))"
                        : "(SELECT INI_FECHAMENTO_COMISSAO_COMPRA FROM KODRU.CONFIG_KODRU)") +
           " AND CC.TIPO = '" + (comissao ? "CG" : "FG") +
           "' AND (CC.ID_HISTORICO_COMISSAO_ENTIDADE IS NOT NULL OR CC.ORIGEM = 'E') ";
}

// Sales-commission settlements of a representative of the given entity, calculated and used by
// no other invoice.
std::string AcertosValidos(bool dataCortada) {
    // That no other invoice holds the settlement is tested by a NOT EXISTS which each caller
    // appends, not by this text. The callers also rely on the aliases A, R and F. The supplier is
    // joined through the entity, so one settlement can return several rows, one per supplier of
    // that entity.
    return std::string(
               " FROM KODRU_FIN.CONTA_CORRENTE_AGENTE A, KODRU_FIN.REPRESENTANTE R, KODRU_MAT.FORNECEDOR F "
               "WHERE R.CODIGO_REPRESENTANTE = A.CODIGO_REPRESENTANTE AND F.ID_ENTIDADE = R.ID_ENTIDADE "
               "AND A.ID_HISTORICO_CALCULO_COMISSAO IS NOT NULL AND A.DATA_CRIACAO >= ") +
           (dataCortada ? "TRUNC((SELECT INICIO_FECHAMENTO_COMISSAO FROM KODRU.CONFIG_KODRU))"
                        : "(SELECT INICIO_FECHAMENTO_COMISSAO FROM KODRU.CONFIG_KODRU)") + " ";
}

}  // namespace

// Adds controls to the editor's panels and sets events on controls the editor already has. The new
// controls are owned by the editor, as is this object, whose pointer the handlers capture and
// which must therefore exist while those events can fire.
TContratoNotaEntrada::TContratoNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    SetName("ContratoNotaEntrada");
    txtContrato = NovoComponente<TDBText>(&E, E.grbContratoDespesas, "txtContrato");
    txtValor = NovoComponente<TDBText>(&E, E.grbContratoDespesas, "txtValor");
    DBE_ComissaoEntidade = NovoComponente<TDBEdit>(&E, E.Pnl_FechamentoComissaEntidade, "DBE_ComissaoEntidade");
    b_comissaoentidade = NovoComponente<TSpeedButton>(&E, E.Pnl_FechamentoComissaEntidade, "b_comissaoentidade");
    DBContaCorrente = NovoComponente<TDBEdit>(&E, E.PnlContaCorrente, "DBContaCorrente");
    SbtContaCorrente = NovoComponente<TSpeedButton>(&E, E.PnlContaCorrente, "SbtContaCorrente");
    E.edtParcela->SetEnabled(false);
    Rotulos(&E, {{DBE_ComissaoEntidade, "Fechamento Comissão Compra"}, {DBContaCorrente, "Fechamento Comissão Venda"}});
    // The due-date buttons follow the contract rule each time the finance tab is shown.
    auto mudaAba = E.PageControl1->OnChange;
    // Assigning OnChange replaces the former handler, so a copy of it is kept and called first.
    // The button rule runs afterwards and so has the last word on the button states.
    E.PageControl1->OnChange = [this, mudaAba](TObject* s) {
        if (mudaAba) mudaAba(s);
        if (E.PageControl1->ActivePage() == E.TabSheetCusto) controlaBotoesTitulosPagar();
    };
    E.btnContrato->OnClick = [this](TObject* s) { btnContratoClick(s); };
    E.edtContrato->OnExit = [this](TObject* s) { edtContratoExit(s); };
    E.edtContrato->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == kF3 && E.btnContrato->Enabled()) E.btnContrato->Click();
    };
    E.btnParcela->OnClick = [this](TObject* s) { btnParcelaClick(s); };
    E.edtParcela->OnExit = [this](TObject* s) { edtParcelaExit(s); };
    E.edtParcela->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == kF3 && E.btnParcela->Enabled()) E.btnParcela->Click();
    };
    E.edtDataVencimento->OnExit = [this](TObject* s) { edtDataVencimentoExit(s); };
    b_comissaoentidade->OnClick = [this](TObject* s) { b_comissaoentidadeClick(s); };
    DBE_ComissaoEntidade->OnExit = [this](TObject* s) { DBE_ComissaoEntidadeExit(s); };
    DBE_ComissaoEntidade->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == kF3) b_comissaoentidade->Click();
    };
    SbtContaCorrente->OnClick = [this](TObject* s) { SbtContaCorrenteClick(s); };
    DBContaCorrente->OnExit = [this](TObject* s) { DBContaCorrenteExit(s); };
    DBContaCorrente->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == kF3) SbtContaCorrente->Click();
    };
}

void TContratoNotaEntrada::AoMostrar() {
    TDataSource* ds = E.Lista().DS_Nota_Entrada;
    txtContrato->SetDataSource(ds);
    txtContrato->SetDataField("DESCRICAO_CONTRATO");
    txtValor->SetDataSource(ds);
    txtValor->SetDataField("VALOR_TITULO");
    DBE_ComissaoEntidade->SetDataSource(ds);
    DBE_ComissaoEntidade->SetDataField("ID_CONTA_CORRENTE_ENTIDADE");
    DBContaCorrente->SetDataSource(ds);
    DBContaCorrente->SetDataField("ID_CONTA_CORRENTE_AGENTE");
    // The instalment an import chose reaches the new invoice here.
    if (E.contrato_despesa == 1 && E.Lista().v_numero_titulo && !VarToStr(E.Lista().v_numero_titulo()).empty()) {
        // The callback may be unset, hence the test before it is called, and an empty answer
        // leaves the header untouched. The number must be stored before edtParcelaExit runs below,
        // because that lookup starts from it.
        TDataSet* cab = E.Cabecalho();
        EmEdicao(cab);
        Poe(cab, "NUMERO_TITULO", E.Lista().v_numero_titulo());
    }
    if (E.contrato_despesa == 1) edtParcelaExit(E.edtParcela);
}

void TContratoNotaEntrada::btnContratoClick(TObject*) {
    // A speed button takes no focus when clicked, so moving it here makes the previous control
    // exit and hand its pending text to the dataset before the supplier is read.
    if (E.edtContrato->CanFocus()) E.edtContrato->SetFocus();
    TDataSet* cab = E.Cabecalho();
    if (Nulo(cab, "CODIGO_FORNECEDOR")) {
        EmEdicao(cab);
        LimpaContrato(cab, false);
        Recusa("É necessário informar o fornecedor!", mtWarning);
    }
    std::string nota = Numero(cab, "SEQUENCIAL_NOTA_ENTRADA");
    // The search window receives one finished SQL text, so the placeholder is replaced by the
    // number itself; edtContratoExit binds the same condition as a parameter. For invoice 15 the
    // test becomes N.SEQUENCIAL_NOTA_ENTRADA <> 15, so a title held by this very invoice still
    // counts as open.
    std::string aberto = StringReplace(kTituloAberto, ":sequencial_nota_entrada", nota, {rfReplaceAll});
    // Lists the supplier's contracts with something left to pay. Two open titles of 100 and 250
    // give a pending value of 350, while a contract whose titles are all written off or held by
    // other invoices sums to 0 and is dropped.
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #1754*/ C.ID_CONTRATO \"Contrato\", C.DESCRICAO \"Descrição\", C.ID_TIPO_CONTRATO \"Tipo\", TC.DESCRICAO \"Descrição Tipo\", "
        "TO_CHAR((SELECT NVL(SUM(T.VALOR),0) FROM KODRU_FIN.TITULO_PAGAR T WHERE T.ID_CONTRATO = C.ID_CONTRATO AND " + aberto +
            "), 'FM999G999G990D90') \"Valor Pendente\" "
            "FROM KODRU_FIN.CONTRATO C, KODRU_FIN.TIPO_CONTRATO TC WHERE TC.ID_TIPO_CONTRATO(+) = C.ID_TIPO_CONTRATO "
            "AND C.CODIGO_FORNECEDOR = " + Numero(cab, "CODIGO_FORNECEDOR") +
            " AND (SELECT NVL(SUM(T.VALOR),0) FROM KODRU_FIN.TITULO_PAGAR T WHERE T.ID_CONTRATO = C.ID_CONTRATO AND " + aberto +
            ") > 0 ORDER BY C.ID_CONTRATO",
        1, 1, 1, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    EmEdicao(cab);
    Poe(cab, "ID_CONTRATO", v);
    edtContratoExit(E.edtContrato);
}

void TContratoNotaEntrada::edtContratoExit(TObject*) {
    TDataSet* cab = E.Cabecalho();
    std::string s = Txt(cab, "SITUACAO");
    // Only invoices in situation A or D are changed from here; for others, leaving the field has
    // no effect.
    if (s != "A" && s != "D") return;
    if (Nulo(cab, "ID_CONTRATO")) {
        EmEdicao(cab);
        // Blanking the contract also drops the linked title, whose link would otherwise outlive
        // the contract it came from.
        LimpaContrato(cab, true);
        return;
    }
    if (Nulo(cab, "CODIGO_FORNECEDOR")) {
        EmEdicao(cab);
        LimpaContrato(cab, false);
        Recusa("É necessário informar o fornecedor!", mtWarning);
    }
    TConsultaTemp c(std::string("SELECT /*PRG #1754*/ C.DESCRICAO FROM KODRU_FIN.CONTRATO C WHERE C.ID_CONTRATO = :id_contrato "
                                "AND (SELECT NVL(SUM(T.VALOR),0) FROM KODRU_FIN.TITULO_PAGAR T WHERE T.ID_CONTRATO = C.ID_CONTRATO AND ") +
                        kTituloAberto + ") > 0",
                    {{"id_contrato", cab->FieldByName("ID_CONTRATO")->Value()},
                     {"sequencial_nota_entrada", cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}});
    EmEdicao(cab);
    Poe(cab, "DESCRICAO_CONTRATO", c.q->IsEmpty() ? Variant::Null() : c.q->Fields[0]->Value());
    if (E.edtParcela->CanFocus()) E.edtParcela->SetFocus();
}

void TContratoNotaEntrada::btnParcelaClick(TObject*) {
    if (E.edtParcela->CanFocus()) E.edtParcela->SetFocus();
    TDataSet* cab = E.Cabecalho();
    if (Nulo(cab, "ID_CONTRATO")) {
        EmEdicao(cab);
        Poe(cab, "NUMERO_TITULO", Variant::Null());
        Recusa("É necessário informar o contrato antes de pesquisar a parcela!", mtWarning);
    }
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #1754*/ T.SEQUENCIAL_TITULO_PAGAR \"Sequencial\", T.NUMERO_TITULO \"Número Título\", T.DATA_VENCIMENTO \"Data Vencimento\", "
        "TO_CHAR(T.VALOR, 'FM999G999G990D90') \"Valor\" FROM KODRU_FIN.TITULO_PAGAR T WHERE T.ID_CONTRATO = " + Numero(cab, "ID_CONTRATO") +
            " AND " + StringReplace(kTituloAberto, ":sequencial_nota_entrada", Numero(cab, "SEQUENCIAL_NOTA_ENTRADA"), {rfReplaceAll}) +
            " ORDER BY T.DATA_VENCIMENTO DESC",
        1, 2, 1, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    EmEdicao(cab);
    Poe(cab, "SEQUENCIAL_TITULO_PAGAR", v);
    // The window returns just the key, so the number is read back from the table. It has to be
    // filled before the call below, because edtParcelaExit takes an empty number as a removed
    // instalment and would clear the key just stored.
    TConsultaTemp t("SELECT /*PRG #1754*/ NUMERO_TITULO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T", {{"T", v}});
    Poe(cab, "NUMERO_TITULO", t.q->IsEmpty() ? Variant::Null() : t.q->Fields[0]->Value());
    edtParcelaExit(E.edtParcela);
}

void TContratoNotaEntrada::edtParcelaExit(TObject*) {
    TDataSet* cab = E.Cabecalho();
    std::string s = Txt(cab, "SITUACAO");
    if (s != "A" && s != "D") return;
    bool semNumero = cab->FindField("NUMERO_TITULO") ? Nulo(cab, "NUMERO_TITULO") : Nulo(cab, "SEQUENCIAL_TITULO_PAGAR");
    if (semNumero) {
        // Edit state is entered only if something is left to clear, so passing through an empty
        // field does not open the invoice for change.
        if (!Nulo(cab, "SEQUENCIAL_TITULO_PAGAR") || !Nulo(cab, "VALOR_TITULO")) {
            EmEdicao(cab);
            for (const char* c : {"SEQUENCIAL_TITULO_PAGAR", "NUMERO_TITULO", "VALOR_TITULO"}) Poe(cab, c, Variant::Null());
        }
        return;
    }
    if (Nulo(cab, "ID_CONTRATO")) {
        EmEdicao(cab);
        for (const char* c : {"SEQUENCIAL_TITULO_PAGAR", "NUMERO_TITULO", "VALOR_TITULO"}) Poe(cab, c, Variant::Null());
        Recusa("É necessário informar o contrato!", mtWarning);
    }
    // A stored key takes precedence because it names one title, while a number is searched within
    // its contract. If several open titles share the number, the first by due date is used: of two
    // numbered 5, due on 10 March and 10 April, the March one is taken.
    bool porChave = !Nulo(cab, "SEQUENCIAL_TITULO_PAGAR");
    TConsultaTemp t(std::string("SELECT /*PRG #1754*/ T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, T.VALOR, T.DATA_VENCIMENTO "
                                "FROM KODRU_FIN.TITULO_PAGAR T WHERE ") +
                        (porChave ? "T.SEQUENCIAL_TITULO_PAGAR = :chave AND T.ID_CONTRATO IS NOT NULL"
                                  : "T.ID_CONTRATO = :chave AND T.NUMERO_TITULO = :numero") +
                        " AND " + kTituloAberto + " ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO DESC",
                    porChave ? TValores{{"chave", cab->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value()},
                                        {"sequencial_nota_entrada", cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}}
                             : TValores{{"chave", cab->FieldByName("ID_CONTRATO")->Value()},
                                        {"numero", Variant(Txt(cab, "NUMERO_TITULO"))},
                                        {"sequencial_nota_entrada", cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}});
    // No match, for instance a title since written off, leaves the header as it was.
    if (t.q->IsEmpty()) return;
    EmEdicao(cab);
    Poe(cab, "SEQUENCIAL_TITULO_PAGAR", t.q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
    Poe(cab, "VENCIMENTO_PARCELA", t.q->FieldByName("DATA_VENCIMENTO")->Value());
    Poe(cab, "NUMERO_TITULO", t.q->FieldByName("NUMERO_TITULO")->Value());
    Poe(cab, "VALOR_TITULO", t.q->FieldByName("VALOR")->Value());
    txtValor->SetCaption(FormatFloat("###,###,##0.00", Num(t.q, "VALOR")));
}

void TContratoNotaEntrada::edtDataVencimentoExit(TObject*) {
    if (E.contrato_despesa != 1) return;
    TDataSet* cab = E.Cabecalho();
    // DateOf drops the time, so an entry at 15:00 on the due date itself passes. A missing date
    // counts as -1e9, far before real dates: with no entry date the check passes, with both
    // missing they are equal and pass, and an entry date without a due date is refused.
    double vencimento = Nulo(cab, "VENCIMENTO_PARCELA") ? -1e9 : DateOf(cab->FieldByName("VENCIMENTO_PARCELA")->AsDateTime()).Value;
    double entrada = Nulo(cab, "DATA_ENTRADA") ? -1e9 : DateOf(cab->FieldByName("DATA_ENTRADA")->AsDateTime()).Value;
    if (vencimento < entrada)
        Recusa("Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da parcela do título do contrato!",
               mtError, E.edtDataVencimento);
}

void TContratoNotaEntrada::controlaBotoesTitulosPagar() {
    TSpeedButton* botoes[] = {E.b_add_vencimento, E.b_modifica_vencimento, E.b_exclui_vencimento};
    // Value 2 locks all three buttons whatever the contract mode, so it is tested first.
    if (E.vObrigatorioTituloPagar == 2) {
        for (TSpeedButton* b : botoes) b->SetEnabled(false);
        return;
    }
    if (E.contrato_despesa != 1) return;
    // In contract mode due dates cannot be added or removed, and changing one needs an existing
    // title row and v_credito_icms_ativo_permanente at 0.
    bool titulos = E.Q_Titulo_Pagar->Active() && !E.Q_Titulo_Pagar->IsEmpty();
    E.b_add_vencimento->SetEnabled(false);
    E.b_exclui_vencimento->SetEnabled(false);
    E.b_modifica_vencimento->SetEnabled(titulos && E.v_credito_icms_ativo_permanente == 0);
}

void TContratoNotaEntrada::b_comissaoentidadeClick(TObject*) {
    TDataSet* cab = E.Cabecalho();
    if (Nulo(cab, "CODIGO_FORNECEDOR")) {
        MessageDlg("Informe o Fornecedor!", mtWarning, {mbOK});
        if (E.DBEdit1->Enabled() && E.DBEdit1->CanFocus()) E.DBEdit1->SetFocus();
        return;
    }
    // One of the two flags must be on, as they decide which kind of closing is searched. When both
    // are on, commission wins and the text filters on CG.
    if (!E.valida_comissao_compra && !E.valida_fechamento_frete_compra) return;
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #1754*/ EN.CODIGO_ENTIDADE \"Código Entidade\", EN.NOME \"Nome Fantasia\", CC.VALOR \"Valor\", "
        "CC.ID_CONTA_CORRENTE_ENTIDADE \"Código Fechamento Comissão\"" +
            FechamentosValidos(E.valida_comissao_compra, true) + "AND F.CODIGO_FORNECEDOR = " + Numero(cab, "CODIGO_FORNECEDOR") +
            " AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.ID_CONTA_CORRENTE_ENTIDADE = CC.ID_CONTA_CORRENTE_ENTIDADE "
            "AND N.SEQUENCIAL_NOTA_ENTRADA <> " + Numero(cab, "SEQUENCIAL_NOTA_ENTRADA") + ")",
        4, 1, 1, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    EmEdicao(cab);
    Poe(cab, "ID_CONTA_CORRENTE_ENTIDADE", v);
    DBE_ComissaoEntidadeExit(DBE_ComissaoEntidade);
}

// Checks the code shown in the control and blanks the header field when the closing does not
// qualify or belongs to another supplier. An empty control, or both flags off, ends the check with
// nothing changed.
void TContratoNotaEntrada::DBE_ComissaoEntidadeExit(TObject*) {
    TDataSet* cab = E.Cabecalho();
    if (Trim(DBE_ComissaoEntidade->Text()).empty() || (!E.valida_comissao_compra && !E.valida_fechamento_frete_compra)) return;
    bool comissao = E.valida_comissao_compra;
    TConsultaTemp c("SELECT /*PRG #1754*/ CC.ID_CONTA_CORRENTE_ENTIDADE, EN.CODIGO_ENTIDADE, EN.NOME, F.CODIGO_FORNECEDOR" +
                        FechamentosValidos(comissao, false) + "AND CC.ID_CONTA_CORRENTE_ENTIDADE = :ID "
                        "AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.ID_CONTA_CORRENTE_ENTIDADE = CC.ID_CONTA_CORRENTE_ENTIDADE "
                        "AND N.SEQUENCIAL_NOTA_ENTRADA <> :N)",
                    {{"ID", Variant(Trim(DBE_ComissaoEntidade->Text()))}, {"N", cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}});
    auto limpa = [&] {
        EmEdicao(cab);
        Poe(cab, "ID_CONTA_CORRENTE_ENTIDADE", Variant::Null());
        if (DBE_ComissaoEntidade->CanFocus()) DBE_ComissaoEntidade->SetFocus();
    };
    // The query drops a closing for several different reasons, so the message lists what to check
    // instead of naming one cause.
    if (c.q->IsEmpty()) {
        std::string tipo = comissao ? "Comissão de Compra" : "Frete Compra";
        MessageDlg(std::string("Código de Fechamento não Localizado!\r\nVerifique se ") +
                       (comissao ? "a Comissão Compra foi fechada ou " : "o Frete Compra foi fechado ou ") +
                       "\r\nSe este fechamento já foi relacionado a um outra Nota Entrada ou "
                       "\r\nSe está setado a Data de Início do Processo de Fechamento de " + tipo + " no Config do Sistema ou "
                       "\r\nSe a Espécie de Comissão de Fechamento está configurada para gerar título a pagar!",
                   mtWarning, {mbOK});
        limpa();
        return;
    }
    // An entity can have more than one supplier record, and the join then returns a row for each,
    // so one match is enough. With rows for suppliers 10 and 25 and an invoice of supplier 25, the
    // second row settles it.
    bool doFornecedor = false;
    for (c.q->First(); !c.q->Eof(); c.q->Next())
        if (Num(c.q, "CODIGO_FORNECEDOR") == Num(cab, "CODIGO_FORNECEDOR")) doFornecedor = true;
    if (!doFornecedor) {
        MessageDlg("Fornecedor informado na nota diferente da entidade informada no fechamento da comissão!", mtWarning, {mbOK});
        limpa();
    }
}

// Follows the same steps as b_comissaoentidadeClick, but for sales commission and under
// valida_comissao. A settlement this invoice already holds stays in the list, because the NOT
// EXISTS looks at other invoices only.
void TContratoNotaEntrada::SbtContaCorrenteClick(TObject*) {
    TDataSet* cab = E.Cabecalho();
    if (Nulo(cab, "CODIGO_FORNECEDOR")) {
        MessageDlg("Informe o Fornecedor!", mtWarning, {mbOK});
        if (E.DBEdit1->Enabled() && E.DBEdit1->CanFocus()) E.DBEdit1->SetFocus();
        return;
    }
    if (!E.valida_comissao) return;
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #1754*/ R.CODIGO_REPRESENTANTE \"Código Representante\", R.NOME_FANTASIA \"Nome Fantasia\", A.VALOR \"Valor\", "
        "A.ID_CONTA_CORRENTE_AGENTE \"Código Fechamento Comissão\"" +
            AcertosValidos(true) + "AND F.CODIGO_FORNECEDOR = " + Numero(cab, "CODIGO_FORNECEDOR") +
            " AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.ID_CONTA_CORRENTE_AGENTE = A.ID_CONTA_CORRENTE_AGENTE "
            "AND N.SEQUENCIAL_NOTA_ENTRADA <> " + Numero(cab, "SEQUENCIAL_NOTA_ENTRADA") + ")",
        4, 1, 1, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    EmEdicao(cab);
    Poe(cab, "ID_CONTA_CORRENTE_AGENTE", v);
    DBContaCorrenteExit(DBContaCorrente);
}

void TContratoNotaEntrada::DBContaCorrenteExit(TObject*) {
    TDataSet* cab = E.Cabecalho();
    if (Trim(DBContaCorrente->Text()).empty() || !E.valida_comissao) return;
    TConsultaTemp c("SELECT /*PRG #1754*/ F.CODIGO_FORNECEDOR" + AcertosValidos(false) +
                        "AND A.ID_CONTA_CORRENTE_AGENTE = :ID AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA N "
                        "WHERE N.ID_CONTA_CORRENTE_AGENTE = A.ID_CONTA_CORRENTE_AGENTE AND N.SEQUENCIAL_NOTA_ENTRADA <> :N)",
                    {{"ID", Variant(Trim(DBContaCorrente->Text()))}, {"N", cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}});
    auto limpa = [&](const std::string& m) {
        MessageDlg(m, mtWarning, {mbOK});
        EmEdicao(cab);
        Poe(cab, "ID_CONTA_CORRENTE_AGENTE", Variant::Null());
        if (DBContaCorrente->CanFocus()) DBContaCorrente->SetFocus();
    };
    // Returning here matters: with no rows the supplier test below would fail too and show a
    // second message.
    if (c.q->IsEmpty()) return limpa("Comissão de Fechamento inválida ou não foi fechada a comissão!");
    bool doFornecedor = false;
    // The supplier is compared here and not in the query, so a settlement of another supplier gets
    // its own message instead of passing as not found.
    for (c.q->First(); !c.q->Eof(); c.q->Next())
        if (Num(c.q, "CODIGO_FORNECEDOR") == Num(cab, "CODIGO_FORNECEDOR")) doFornecedor = true;
    if (!doFornecedor) limpa("Fornecedor informado na nota diferente do representante informado no fechamento da comissão!");
}
