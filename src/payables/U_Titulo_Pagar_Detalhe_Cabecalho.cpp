// The searches of the editor's code fields (F3 clicks the button beside the field while it is
// enabled), the bank and currency exits with the quotation of the day, and the exchange-closing
// panel that only a title in a foreign currency shows.
#include "src/payables/U_Titulo_Pagar_Detalhe.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/payables/TituloPagarSql.h"
#include "src/payables/U_Titulo_Pagar.h"

using namespace vs::payables;

namespace {

// Resultado is the position, counted from 1, of the column whose value comes back: the company
// searches list the code first and pass 1, the supplier search lists it second and passes 2.
// Reordering a SELECT means changing these numbers too. Without the search form the answer is
// Null, which EscolheCodigo takes as no choice.
Variant Pesquisa5(const std::string& Sql, int Resultado, int Campo) {
    if (!F_PesquisaGlobal5) return Variant::Null();
    return F_PesquisaGlobal5->Open(Sql, Resultado, Campo, 1, pgWordSearch, "");
}

// Compares the codes as numbers. With national currency 1, index 1 gives false and index 3 gives
// true. A title without a currency, or a configuration without MOEDA_NACIONAL, also gives false,
// so the foreign-currency controls stay hidden.
bool MoedaEstrangeira(const Variant& Indice) {
    Variant mn = ValorConfiguracao("MOEDA_NACIONAL");
    return !Indice.IsNullOrEmpty() && !mn.IsNullOrEmpty() && Indice.AsFloat() != mn.AsFloat();
}

}  // namespace

// Creates the search buttons and the fields that go with them and wires their events. It needs the
// header edits, the buttons of the first block, the origin group and the tabs to exist already,
// since it uses them without a test.
void TF_Titulo_Pagar_Detalhe::MontaPesquisas() {
    auto f3 = [this](TWinControl* e, TSpeedButton* b) {
        // The button pointer is copied into the handler when f3 is called, so a button must be
        // created before its f3 line; that is why the ones made below are wired after their
        // creation.
        e->OnKeyDown = [b](TObject*, Word& k, TShiftState) {
            if (k == 114 && b->Enabled()) b->Click();
        };
    };
    f3(DBEdit20, b_Empresa);
    f3(DBEdit13, B_Local);
    f3(DBEdit15, B_Especie);
    f3(DBEdit2, b_Fornecedor);
    f3(DBEdit4, b_indice);
    f3(DBEdit10, b_Banco);
    b_Empresa->OnClick = [this](TObject* s) { b_EmpresaClick(s); };
    B_Local->OnClick = [this](TObject* s) { B_LocalClick(s); };
    B_Especie->OnClick = [this](TObject* s) { B_EspecieClick(s); };
    b_Fornecedor->OnClick = [this](TObject* s) { b_FornecedorClick(s); };
    b_indice->OnClick = [this](TObject* s) { b_indiceClick(s); };
    b_Banco->OnClick = [this](TObject* s) { b_BancoClick(s); };
    DBEdit4->OnExit = [this](TObject* s) { DBEdit4Exit(s); };
    DBEdit10->OnExit = [this](TObject* s) { DBEdit10Exit(s); };

    b_Favorecido = NovoComponente<TSpeedButton>(this, TabFavorecido, "b_Favorecido");
    b_Contrato = NovoComponente<TSpeedButton>(this, Panel_Cabecalho, "b_Contrato");
    f3(DBEdit_Favorecido, b_Favorecido);
    // The contract's F3 works whatever its button's state.
    DBEdit_Contrato->OnKeyDown = [this](TObject*, Word& k, TShiftState) {
        if (k == 114) b_Contrato->Click();
    };
    L_Contrato = NovoComponente<TLabel>(this, Panel_Cabecalho, "L_Contrato");
    L_Contrato->SetCaption("Contrato");
    L_Documento = NovoComponente<TLabel>(this, Panel_Cabecalho, "L_Documento");
    L_Documento->SetCaption("Documento");
    b_Matricula = NovoComponente<TSpeedButton>(this, Panel_Cabecalho, "b_Matricula");
    f3(DBEdit_Documento, b_Matricula);
    b_Matricula->OnClick = [this](TObject* s) { b_MatriculaClick(s); };
    // An empty origin hides both the contract and the enrolment controls until an origin is known.
    // It must come after the six controls are created, because the call sets the visibility of
    // each.
    RG_OrigemChange("");
    b_Favorecido->OnClick = [this](TObject* s) { b_FavorecidoClick(s); };
    b_Contrato->OnClick = [this](TObject* s) { b_ContratoClick(s); };
    DBEdit_Contrato->OnExit = [this](TObject* s) { DBEdit_ContratoExit(s); };
    RG_Origem->OnExit = [this](TObject* s) { RG_OrigemExit(s); };
    PanelOrdemVenda = NovoComponente<TPanel>(this, Panel_Cabecalho, "PanelOrdemVenda");
    PanelOrdemVenda->SetCaption("Ordem de Venda");
    PanelOrdemVenda->SetVisible(false);
    DBEdit_OrdemVenda = NovoComponente<TDBEdit>(this, PanelOrdemVenda, "DBEdit_OrdemVenda");
    // Shares the data source of the supplier's edit, so the sales order is written to the same
    // row.
    DBEdit_OrdemVenda->SetDataSource(DBEdit2->DataSource());
    DBEdit_OrdemVenda->SetDataField("ID_ORDEM_VENDA");
    auto rotulo = [this](TWinControl* pai, const char* nome, const char* texto, TWinControl* campo) {
        auto* l = NovoComponente<TLabel>(this, pai, nome);
        l->SetCaption(texto);
        l->SetFocusControl(campo);
    };
    rotulo(PanelOrdemVenda, "L_TituloOrdemVenda", "Ordem de Venda", DBEdit_OrdemVenda);
    b_OrdemVenda = NovoComponente<TSpeedButton>(this, PanelOrdemVenda, "b_OrdemVenda");
    L_OrdemVenda = NovoComponente<TLabel>(this, PanelOrdemVenda, "L_OrdemVenda");
    f3(DBEdit_OrdemVenda, b_OrdemVenda);
    b_OrdemVenda->OnClick = [this](TObject* s) { b_OrdemVendaClick(s); };
    DBEdit_OrdemVenda->OnExit = [this](TObject* s) { DBEdit_OrdemVendaExit(s); };

    // Without the list form the data source is null, and the quotation and exchange-closing fields
    // are created unbound.
    TDataSource* ds = F_Titulo_Pagar ? F_Titulo_Pagar->DS_TituloPagar : nullptr;
    L_CotacaoDia = NovoComponente<TLabel>(this, TabDocumento, "L_CotacaoDia");
    L_CotacaoDia->SetCaption("Cotação Dia");
    DBEdit_CotacaoDia = NovoComponente<TDBEdit>(this, TabDocumento, "DBEdit_CotacaoDia");
    DBEdit_CotacaoDia->SetDataSource(ds);
    DBEdit_CotacaoDia->SetDataField("COTACAO_DIA");
    DBEdit_CotacaoDia->SetReadOnly(true);
    PanelFechamentoCambio = NovoComponente<TPanel>(this, TabDocumento, "PanelFechamentoCambio");
    PanelFechamentoCambio->SetCaption("Fechamento Câmbio");
    DBDateEdit_FechamentoCambio = NovoComponente<TDBDateEdit>(this, PanelFechamentoCambio, "DBDateEdit_FechamentoCambio");
    DBDateEdit_FechamentoCambio->SetDataSource(ds);
    DBDateEdit_FechamentoCambio->SetDataField("DATA_FECHAMENTO_CAMBIO");
    DBEdit_FechamentoCambio = NovoComponente<TDBEdit>(this, PanelFechamentoCambio, "DBEdit_FechamentoCambio");
    DBEdit_FechamentoCambio->SetDataSource(ds);
    DBEdit_FechamentoCambio->SetDataField("VALOR_FECHAMENTO_CAMBIO");
    // the value rules run on leaving either value
    DBEdit_FechamentoCambio->OnExit = [this](TObject* s) { DBEdit7Exit(s); };
    rotulo(PanelFechamentoCambio, "L_DataFechamentoCambio", "Data Fechamento", DBDateEdit_FechamentoCambio);
    rotulo(PanelFechamentoCambio, "L_ValorFechamentoCambio", "Valor Fechamento", DBEdit_FechamentoCambio);
}

// The common end of the code searches. The column is written before the exit runs because the exit
// works from the field: DBEdit10Exit, for instance, reads CODIGO_BANCO to find the bank's name.
// The search is an argument, so it has already been shown when the edit state is tested; outside
// edit or insert the choice is dropped and the exit does not run.
void TF_Titulo_Pagar_Detalhe::EscolheCodigo(TWinControl* Campo, const char* Coluna, const Variant& Valor,
                                            void (TF_Titulo_Pagar_Detalhe::*Saida)(TObject*)) {
    if (Valor.IsNull() || !EmEdicao()) return;
    Principal()->FieldByName(Coluna)->SetValue(Valor);
    (this->*Saida)(Campo);
}

void TF_Titulo_Pagar_Detalhe::b_EmpresaClick(TObject*) {
    Foca(DBEdit20);
    // The list is limited to the companies in EMPRESAS_PERMITIDAS. The local company's search
    // below uses the same limit, so a change to one normally belongs in both.
    EscolheCodigo(DBEdit20, "CODIGO_EMPRESA",
                  Pesquisa5("SELECT /*PRG #4044*/ CODIGO_EMPRESA \"Código Empresa\", RAZAO_SOCIAL \"Razão Social\" FROM"
                            " KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KODRU.EMPRESAS_PERMITIDAS)",
                            1, 2),
                  &TF_Titulo_Pagar_Detalhe::DBEdit20Exit);
}

void TF_Titulo_Pagar_Detalhe::B_LocalClick(TObject*) {
    Foca(DBEdit13);
    EscolheCodigo(DBEdit13, "CODIGO_EMPRESA_LOCAL",
                  Pesquisa5("SELECT /*PRG #4044*/ CODIGO_EMPRESA \"Código Empresa\", RAZAO_SOCIAL \"Razão Social\" FROM"
                            " KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KODRU.EMPRESAS_PERMITIDAS)",
                            1, 2),
                  &TF_Titulo_Pagar_Detalhe::DBEdit13Exit);
}

void TF_Titulo_Pagar_Detalhe::B_EspecieClick(TObject*) {
    Foca(DBEdit15);
    // Offers the kinds of title granted to the current user. The grant's user name is upper-cased
    // in the SQL, so the parameter is trimmed and upper-cased to match it.
    EscolheCodigo(DBEdit15, "CODIGO_ESPECIE",
                  Pesquisa("SELECT E.DESCRICAO \"Descrição\", E.CODIGO_ESPECIE \"Código\" FROM KODRU_FIN.ESPECIE_TITULO E"
                           " WHERE EXISTS (SELECT 1 FROM KODRU_FIN.ESPECIE_TITULO_USUARIO U WHERE U.ID_ESPECIE_TITULO ="
                           " E.SEQUENCIAL_ESPECIE_TITULO AND UPPER(U.USUARIO) = :USUARIO) ORDER BY E.DESCRICAO",
                           2, false, {{"USUARIO", Variant(AnsiUpperCase(TiraEspacos(UsuarioAtual())))}}),
                  &TF_Titulo_Pagar_Detalhe::DBEdit15Exit);
}

void TF_Titulo_Pagar_Detalhe::b_FornecedorClick(TObject*) {
    Foca(DBEdit2);
    // Suppliers are offered when their SITUACAO is 'A' and their entity appears in V_ENTIDADE. The
    // code is the second column, hence the result position 2.
    EscolheCodigo(DBEdit2, "CODIGO_FORNECEDOR",
                  Pesquisa5("SELECT /*PRG #4044*/ F.RAZAO_SOCIAL \"Nome\", F.CODIGO_FORNECEDOR \"Código\", F.CGC \"CNPJ\","
                            " F.NOME_FANTASIA \"Nome Fantasia\" FROM KODRU_MAT.FORNECEDOR F WHERE F.SITUACAO = 'A' AND EXISTS"
                            " (SELECT 1 FROM KODRU_VEN.V_ENTIDADE E WHERE E.ID_ENTIDADE = F.ID_ENTIDADE)",
                            2, 1),
                  &TF_Titulo_Pagar_Detalhe::DBEdit2Exit);
}

void TF_Titulo_Pagar_Detalhe::b_FavorecidoClick(TObject*) {
    TQuery* q = Principal();
    // The search below starts from the supplier's bank accounts, so it has no meaning without a
    // supplier. The test comes before the focus moves and before the code is put into the SQL.
    if (q->FieldByName("CODIGO_FORNECEDOR")->IsNull() || Trim(q->FieldByName("CODIGO_FORNECEDOR")->AsString()).empty()) {
        MessageDlg("Informe o Fornecedor!", mtError, {mbOK});
        return;
    }
    Foca(DBEdit_Favorecido);
    // The supplier's code is a number of the record, never typed text.
    const std::string fornecedor = FloatToStr(q->FieldByName("CODIGO_FORNECEDOR")->AsFloat());
    if (!F_PesquisaGlobal5) return;
    // Goes from the supplier to its entity, to the accounts of that entity, and to the supplier
    // registered for each account's favoured entity. A favoured party with two such accounts shows
    // twice, with different account and branch columns; either row returns the same code.
    EscolheCodigo(DBEdit_Favorecido, "CODIGO_FAVORECIDO",
                  F_PesquisaGlobal5->Open(
                      "SELECT /*PRG #4044*/ FV.CODIGO_FORNECEDOR \"Código\", FV.RAZAO_SOCIAL \"Razão Social\","
                      " C.CONTA || '-' || C.DIGITO_CONTA \"Conta\", C.AGENCIA || '-' || C.DIGITO_AGENCIA \"Agência\","
                      " FV.CGC \"CNPJ\" FROM KODRU_MAT.FORNECEDOR F, KODRU_FIN.CONTA_CORRENTE_ENTIDADE C, KODRU_MAT.FORNECEDOR FV"
                      " WHERE F.CODIGO_FORNECEDOR = " + fornecedor +
                          " AND C.ID_ENTIDADE = F.ID_ENTIDADE AND FV.ID_ENTIDADE = C.ID_ENTIDADE_FAVORECIDO",
                      1, 2, 3, pgWordSearch, ""),
                  &TF_Titulo_Pagar_Detalhe::DBEdit_FavorecidoExit);
}

void TF_Titulo_Pagar_Detalhe::b_ContratoClick(TObject*) {
    TQuery* q = Principal();
    Foca(DBEdit_Contrato);
    const std::string fornecedor = FloatToStr(q->FieldByName("CODIGO_FORNECEDOR")->AsFloat());
    if (!F_PesquisaGlobal5) return;
    // The outer join keeps contracts that have no supplier of their own; they show
    // CODIGO_FORNECEDOR_TIT from the contract type instead of a name. The filter on type and
    // supplier is the same one DBEdit_ContratoExit checks, and the two must stay alike, or a
    // contract offered here would be refused there.
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #4044*/ C.CODIGO_EMPRESA \"Empresa\", C.ID_CONTRATO \"Contrato\","
        " CASE WHEN C.CODIGO_FORNECEDOR IS NULL THEN TC.CODIGO_FORNECEDOR_TIT ELSE F.RAZAO_SOCIAL END \"Fornecedor\","
        " C.DATA \"Emissão\", C.DATA_VENCIMENTO \"Vencimento\", C.VALOR \"Valor\""
        " FROM KODRU_FIN.CONTRATO C, KODRU_FIN.TIPO_CONTRATO TC, KODRU_MAT.FORNECEDOR F"
        " WHERE TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO AND TC.TIPO IN ('FO','DP','CG')"
        " AND F.CODIGO_FORNECEDOR (+) = C.CODIGO_FORNECEDOR"
        " AND (C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = " + fornecedor + ") ORDER BY C.ID_CONTRATO",
        2, 1, 1, pgWordSearch, "");
    // Unlike the searches that go through EscolheCodigo, the exit is not called here; the contract
    // is checked by the edit's own OnExit.
    if (v.IsNull() || !EmEdicao()) return;
    q->FieldByName("ID_CONTRATO")->SetValue(v);
}

// Checks that the contract belongs to the title's supplier, or to no supplier at all. It applies
// to origin "T" alone, and an empty contract passes. The item index is tested first because with
// nothing selected it is -1 and cannot index Values.
void TF_Titulo_Pagar_Detalhe::DBEdit_ContratoExit(TObject*) {
    TQuery* q = Principal();
    if (RG_Origem->ItemIndex() < 0 || RG_Origem->Values()->Strings(RG_Origem->ItemIndex()) != "T") return;
    if (Trim(DBEdit_Contrato->Text()).empty()) return;
    Variant n = ValorSql(
        "SELECT COUNT(*) FROM KODRU_FIN.CONTRATO C, KODRU_FIN.TIPO_CONTRATO TC WHERE C.ID_CONTRATO = :C"
        " AND TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO AND TC.TIPO IN ('FO','DP','CG')"
        " AND (C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = :F)",
        {{"C", q->FieldByName("ID_CONTRATO")->Value()}, {"F", q->FieldByName("CODIGO_FORNECEDOR")->Value()}});
    // COUNT gives 0 both for a contract that does not exist and for one of another supplier or
    // type, so they share one message. Abort raises a silent exception, which stops whatever was
    // to follow the exit.
    if (n.AsInteger() == 0) {
        MessageDlg("Este contrato não pertence a este fornecedor !", mtWarning, {mbOK});
        Foca(DBEdit_Contrato);
        Abort();
    }
}

// Leads the user on to the contract after choosing origin "T". The CONTRATO_CAMBIO test matches
// the one in RG_OrigemChange, so focus is not sent to a contract field that method keeps hidden.
void TF_Titulo_Pagar_Detalhe::RG_OrigemExit(TObject*) {
    const int i = RG_Origem->ItemIndex();
    if (i < 0 || RG_Origem->Values()->Strings(i) != "T") return;
    if (Principal()->FieldByName("CONTRATO_CAMBIO")->AsInteger() == 0) Foca(DBEdit_Contrato);
}

// "T" can show the contract controls and "C" shows the enrolment ones, so the two groups are never
// visible together. The origin is compared first: with "" or "C" the title's query is not touched,
// which lets MontaPesquisas call this before there is a row.
void TF_Titulo_Pagar_Detalhe::RG_OrigemChange(const std::string& Origem) {
    const bool contrato = Origem == "T" && Principal() && Principal()->Active() &&
                          Principal()->FieldByName("CONTRATO_CAMBIO")->AsInteger() == 0;
    for (TControl* c : {static_cast<TControl*>(L_Contrato), static_cast<TControl*>(DBEdit_Contrato),
                        static_cast<TControl*>(b_Contrato)})
        c->SetVisible(contrato);
    for (TControl* c : {static_cast<TControl*>(L_Documento), static_cast<TControl*>(DBEdit_Documento),
                        static_cast<TControl*>(b_Matricula)})
        c->SetVisible(Origem == "C");
}

void TF_Titulo_Pagar_Detalhe::b_MatriculaClick(TObject*) {
    TQuery* q = Principal();
    Foca(DBEdit_Documento);
    if (!F_PesquisaGlobal5) return;
    // The company is a number of the record, never typed text.
    const std::string empresa = FloatToStr(q->FieldByName("CODIGO_EMPRESA")->AsFloat());
    // An enrolment has no company here; it is reached through the series and its course. ORDER BY
    // puts a student's enrolments together by year, and position 1 returns ID_MATRICULA.
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #4044*/ M.ID_MATRICULA \"Matricula\", M.ANO \"Ano\", P.ID_PESSOA \"Código\", P.NOME \"Aluno\","
        " M.SITUACAO \"Situação\" FROM KODRU_ACAD.MATRICULA M, KODRU_ACAD.PESSOA P, KODRU_ACAD.SERIE S, KODRU_ACAD.CURSO C"
        " WHERE P.ID_PESSOA = M.ID_PESSOA AND S.ID_SERIE = M.ID_SERIE AND C.ID_CURSO = S.ID_CURSO"
        " AND C.CODIGO_EMPRESA = " + empresa + " ORDER BY P.NOME, M.ANO",
        1, 4, 1, pgWordSearch, "");
    if (v.IsNull() || !EmEdicao()) return;
    // DOCUMENTO receives the enrolment's number as text.
    q->FieldByName("DOCUMENTO")->SetValue(Variant(VarToStr(v)));
}

void TF_Titulo_Pagar_Detalhe::b_OrdemVendaClick(TObject*) {
    Foca(DBEdit_OrdemVenda);
    if (!F_PesquisaGlobal5) return;
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #7801*/ DESCRICAO \"Descrição\", ID_ORDEM_VENDA \"Nº Orden de Venda\","
        " NUMERO_REFERENCIA_FRIGORIFICO \"N° Ref. Frigorífico\", NUMERO_REFERENCIA_CLIENTE \"N° Ref. Cliente\""
        " FROM KODRU_VEN.ORDEM_VENDA",
        2, 1, 1, pgWordSearch, "");
    if (v.IsNull()) return;
    // The text is set apart from the field because DBEdit_OrdemVendaExit reads the edit's text.
    // Outside edit or insert the field is left alone, but the chosen order's description still
    // appears.
    DBEdit_OrdemVenda->SetText(VarToStr(v));
    if (TField* f = DBEdit_OrdemVenda->Field(); f && EmEdicao()) f->SetValue(v);
    DBEdit_OrdemVendaExit(DBEdit_OrdemVenda);
}

// A blank edit is passed on as Null, which clears the description instead of looking up an empty
// key.
void TF_Titulo_Pagar_Detalhe::DBEdit_OrdemVendaExit(TObject*) {
    const std::string ordem = Trim(DBEdit_OrdemVenda->Text());
    MostraOrdemVenda(ordem.empty() ? Variant::Null() : Variant(ordem));
}

void TF_Titulo_Pagar_Detalhe::MostraOrdemVenda(const Variant& Ordem) {
    L_OrdemVenda->SetCaption(
        Ordem.IsNullOrEmpty() ? "" : VarToStr(BuscaValor("KODRU_VEN.ORDEM_VENDA", "DESCRICAO", "ID_ORDEM_VENDA", "", Ordem)));
}

void TF_Titulo_Pagar_Detalhe::b_BancoClick(TObject*) {
    Foca(DBEdit10);
    // This SELECT has the :wordsearch parameter and passes true as the third argument; the
    // currency search, which has no such parameter, passes false. The two go together.
    EscolheCodigo(DBEdit10, "CODIGO_BANCO",
                  Pesquisa("SELECT NOME \"Banco\", CODIGO_BANCO \"Código\" FROM KODRU_FIN.BANCO WHERE UPPER(NOME) LIKE :wordsearch",
                           2, true),
                  &TF_Titulo_Pagar_Detalhe::DBEdit10Exit);
}

void TF_Titulo_Pagar_Detalhe::b_indiceClick(TObject*) {
    Foca(DBEdit4);
    EscolheCodigo(DBEdit4, "CODIGO_INDICE",
                  Pesquisa("SELECT DESCRICAO \"Descricao\", CODIGO_INDICE \"Código\" FROM KODRU_FIN.INDICE ORDER BY 1", 2, false),
                  &TF_Titulo_Pagar_Detalhe::DBEdit4Exit);
}

// Keeps NOME_BANCO in step with the code. Nothing is written outside edit or insert, so merely
// leaving the field while browsing does not change the title.
void TF_Titulo_Pagar_Detalhe::DBEdit10Exit(TObject*) {
    TQuery* q = Principal();
    if (!EmEdicao() || q->FieldByName("CODIGO_BANCO")->AsString().empty()) return;
    q->FieldByName("NOME_BANCO")->SetValue(Variant(VarToStr(
        ValorSql("SELECT NOME FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = :B", {{"B", q->FieldByName("CODIGO_BANCO")->Value()}}))));
}

std::string TF_Titulo_Pagar_Detalhe::CifraMoeda(const Variant& Indice) {
    return VarToStr(ValorSql("SELECT CIFRA FROM KODRU_FIN.INDICE WHERE CODIGO_INDICE = :I", {{"I", Indice}}));
}

// Shows today's rate for a foreign currency other than MOEDA_ESTRANGEIRA1. With national 1 and
// first foreign 2, a title in 1 or 2 hides the field and one in 3 shows it. If the first foreign
// currency is not configured, any foreign one shows it.
void TF_Titulo_Pagar_Detalhe::MostraCotacaoDia() {
    TQuery* q = Principal();
    const Variant indice = q->FieldByName("CODIGO_INDICE")->Value();
    const Variant e1 = ValorConfiguracao("MOEDA_ESTRANGEIRA1");
    bool mostra = MoedaEstrangeira(indice) && (e1.IsNullOrEmpty() || indice.AsFloat() != e1.AsFloat());
    L_CotacaoDia->SetVisible(mostra);
    DBEdit_CotacaoDia->SetVisible(mostra);
    if (!mostra) return;
    // Builds one text from today's date and the rate. The mask keeps three decimals and at least
    // one digit before them, so 5.25 becomes 5.250 and 0.5 becomes 0.500; the decimal mark and the
    // date's format follow the database session.
    Variant cotacao = ValorSql(
        "SELECT /*PRG #4044*/ trunc(sysdate) || ' - ' || TO_CHAR(kodru_fin.valor_indice(:codigo_indice,TRUNC(SYSDATE)),'FM9990D000')"
        " Cotacao_Dia From dual",
        {{"codigo_indice", indice}});
    // Written only when it says something new, so showing a title never marks it changed.
    TField* f = q->FieldByName("COTACAO_DIA");
    if ((q->State() == dsEdit || q->State() == dsInsert) && VarToStr(cotacao) != f->AsString()) f->SetValue(cotacao);
}

// An empty currency brings a warning and the focus back, but no Abort, so the lines after the edit
// block still run; they treat it as not foreign. The same lines run outside edit or insert, which
// lets the method also refresh what is shown.
void TF_Titulo_Pagar_Detalhe::DBEdit4Exit(TObject*) {
    TQuery* q = Principal();
    if (EmEdicao()) {
        if (q->FieldByName("CODIGO_INDICE")->AsString().empty()) {
            MessageDlg("Moeda Inválida", mtWarning, {mbOK});
            Foca(DBEdit4);
        } else {
            q->FieldByName("DESCRICAO_INDICE")->SetValue(Variant(VarToStr(ValorSql(
                "SELECT DESCRICAO FROM KODRU_FIN.INDICE WHERE CODIGO_INDICE = :I", {{"I", q->FieldByName("CODIGO_INDICE")->Value()}}))));
        }
        // The amounts beside the title's value take over its display format, so they show the same
        // decimals.
        const std::string formato = q->FieldByName("VALOR")->DisplayFormat;
        for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"}) q->FieldByName(c)->DisplayFormat = formato;
    }
    MostraCotacaoDia();
    AtualizaFechamentoCambio();
    // The foreign caption is set before the summary panel is arranged for two currencies. With one
    // currency it is left as it was, since the panel is told to work with one.
    const bool duas = MoedaEstrangeira(q->FieldByName("CODIGO_INDICE")->Value());
    if (duas) L_MoedaEstrangeira->SetCaption(CifraMoeda(q->FieldByName("CODIGO_INDICE")->Value()));
    AjustaPainelResumo(duas);
}

// Shows the exchange closing for a foreign-currency title and removes its data from any other. A
// title moved from foreign to national with a closing of 1500 ends with no date and a value of 0;
// the next call then finds nothing to clear and returns early.
void TF_Titulo_Pagar_Detalhe::AtualizaFechamentoCambio() {
    TQuery* q = Principal();
    bool visivel = false;
    // If the currency cannot be read or compared, the title counts as not foreign and the panel is
    // hidden.
    try {
        visivel = MoedaEstrangeira(q->FieldByName("CODIGO_INDICE")->Value());
    } catch (Exception&) {
        visivel = false;
    }
    PanelFechamentoCambio->SetVisible(visivel);
    if (visivel) return;
    // Nothing to clear: the title is left as it was, so no change is made behind the user.
    if (q->FieldByName("DATA_FECHAMENTO_CAMBIO")->IsNull() && q->FieldByName("VALOR_FECHAMENTO_CAMBIO")->AsFloat() == 0) return;
    // Fields can be changed in edit or insert alone, so a row being browsed is put in edit first.
    // This is reached only when there is closing data to remove.
    if (q->State() != dsEdit && q->State() != dsInsert) q->Edit();
    q->FieldByName("DATA_FECHAMENTO_CAMBIO")->Clear();
    q->FieldByName("VALOR_FECHAMENTO_CAMBIO")->SetValue(Variant(0));
}

// ---------------------------------------------------------------- apportionment table

void TF_Titulo_Pagar_Detalhe::MontaTabelaRateio() {
    PanelTabelaRateio = NovoComponente<TPanel>(this, TabDistribuicao, "PanelTabelaRateio");
    NovoComponente<TLabel>(this, PanelTabelaRateio, "Label_Tabela_Rateio")->SetCaption("Tabela");
    edt_Tabela_Rateio = NovoComponente<TEdit>(this, PanelTabelaRateio, "edt_Tabela_Rateio");
    b_Tabela_Rateio = NovoComponente<TSpeedButton>(this, PanelTabelaRateio, "b_Tabela_Rateio");
    L_Tabela_Rateio = NovoComponente<TLabel>(this, PanelTabelaRateio, "L_Tabela_Rateio");
    b_Aplica_Tabela_Rateio = NovoComponente<TButton>(this, PanelTabelaRateio, "b_Aplica_Tabela_Rateio");
    b_Aplica_Tabela_Rateio->SetCaption("Aplicar");
    b_Tabela_Rateio->OnClick = [this](TObject* s) { b_Tabela_RateioClick(s); };
    b_Aplica_Tabela_Rateio->OnClick = [this](TObject* s) { b_Aplica_Tabela_RateioClick(s); };
    edt_Tabela_Rateio->OnKeyDown = [this](TObject*, Word& k, TShiftState) {
        if (k == 114 && b_Tabela_Rateio->Enabled()) b_Tabela_Rateio->Click();
    };
    // The order of these columns matters: MostraTabelaRateio changes the title of
    // DESCRICAO_EMPENHO by its position, 2 counting from 0. A column added before it would get
    // that title instead.
    for (const auto& [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"CODIGO_OBJETO_CUSTO", "Objeto Custo"}, {"DESCRICAO_OBJETO_CUSTO", "Descrição"}, {"DESCRICAO_EMPENHO", "Empenho"},
             {"VALOR", "Valor"}, {"OBSERVACAO", "Observação"}}) {
        TColumn* c = DBGridCusto->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
}

// The table belongs to the unified chart of accounts (plano_contas_unificado equal to 1). Both
// titles are set, so calling this again after the flag changes also restores "Empenho".
void TF_Titulo_Pagar_Detalhe::MostraTabelaRateio() {
    const bool unificado = plano_contas_unificado == 1;
    PanelTabelaRateio->SetVisible(unificado);
    DBGridCusto->Columns()->Items(2)->Title()->SetCaption(unificado ? "Conta Contábil" : "Empenho");
}

void TF_Titulo_Pagar_Detalhe::b_Tabela_RateioClick(TObject*) {
    Foca(edt_Tabela_Rateio);
    if (!F_PesquisaGlobal5) return;
    Variant r = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #4044*/ ID_TABELA_RATEIO \"Tabela\", DESCRICAO \"Descrição\" FROM KODRU_GER.TABELA_RATEIO", 1, 2, 1,
        pgWordSearch, "");
    // A cancelled search keeps the table already typed.
    if (!r.IsNull()) edt_Tabela_Rateio->SetText(VarToStr(r));
}

// Fills the title's cost lines from an apportionment table by a database procedure. The procedure
// gets the title's key, not the values on screen, so pending changes are saved first and the lines
// are read again afterwards.
void TF_Titulo_Pagar_Detalhe::b_Aplica_Tabela_RateioClick(TObject*) {
    TQuery* q = Principal();
    const bool novo = q->State() == dsInsert;
    const bool valorMudou = q->FieldByName("VALOR")->Value() != q->FieldByName("VALOR")->OldValue();
    const bool liquidado = !q->FieldByName("DATA_BAIXA")->IsNull();
    // A new title, a changed value or an unpaid title in edit is saved. With VALOR going from 100
    // to 120 even a paid title is saved; a paid one with the same value is not.
    if (novo || valorMudou || (q->State() == dsEdit && !liquidado)) {
        Grava();
        // The save may leave the row browsing; editing resumes so the user can go on.
        if (q->State() != dsEdit && q->State() != dsInsert) q->Edit();
    }
    // The table is tested after the save, so pressing the button without one still saves the
    // title.
    if (Trim(edt_Tabela_Rateio->Text()).empty()) return;
    if (MessageDlg("Deseja incluir a Distribuição Financeira com base na Tabela " + L_Tabela_Rateio->Caption() + "?",
                   mtConfirmation, mbYesNo) != mrYes)
        return;
    // Text that is not a number raises an exception here, before anything is sent to the database.
    const double tabela = StrToFloat(Trim(edt_Tabela_Rateio->Text()));
    // The COMMIT inside the block ends the session's whole transaction, not just the procedure's
    // work. This call must therefore stay outside the transaction in which the title is saved, or
    // that save could no longer be rolled back.
    ExecutaSql("BEGIN kodru_ger.pkg_tabela_rateio_item.incluir_custo_titulo_pagar(:p_id_tabela_rateio, :p_sequencial_titulo_pagar);"
               " COMMIT; END;",
               {{"p_id_tabela_rateio", Variant(tabela)}, {"p_sequencial_titulo_pagar", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value()}});
    // The lines were written by the database, so the open cost query does not have them until it
    // is reopened.
    ReabreCustos();
}
