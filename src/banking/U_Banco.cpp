/*
 * Lists the banks in a read-only grid and hands new, change and delete to an editor form that
 * shares the same data source. One column list feeds the select, the insert and the update, so the
 * statements stay in step. Posting and deleting pass through Q_Banco's events, which check the row
 * and call Abort to stop a refused operation. This form and its editor are published through
 * global pointers, set in the constructor and cleared in the destructor.
 */
#include "src/banking/U_Banco.h"

#include "src/banking/BancoTelas.h"
#include "src/banking/U_Banco_Detalhe.h"
#include "src/core/U_KODRU.h"

TF_Banco* F_Banco = nullptr;

using namespace vs::banking;

namespace vs::banking {

// Each name serves as both column and parameter, so a name added here must be a column of
// KODRU_FIN.BANCO; it then appears in the select, the insert and the update at once.
// Q_BancoAfterInsert also walks the list to choose which fields start at zero.
const std::vector<std::string>& ColunasGravadasBanco() {
    static const std::vector<std::string> c = {
        "CODIGO_BANCO", "NOME", "HOME_PAGE", "BANCO_CORRESPONDENTE", "CODIGO_ISPB",
        "REMESSA_PAGAMENTO_ELETRONICO", "RETORNO_PAGAMENTO_ELETRONICO", "LEIAUTE_PAGFOR",
        "VERSAO_LEIAUTE_ARQUIVO_PAGFOR", "VERSAO_LEIAUTE_LOTE_PAGFOR", "DENSIDADE_GRAVACAO_PAGFOR",
        "NUMERO_INICIAL_REMESSA_PAGFOR", "TIPO_NUMERACAO_BOLETO", "NUMERO_DOCUMENTO_BOLETO", "TAXA", "ENDERECO",
        "CIDADE", "CEP", "SEQUENCIAL_CONTA_GARANTIDA", "INCIDE_FLUXO", "SEQUENCIAL_CONTA_COBRANCA",
        "QUANTIDADE_CHEQUES", "QUANTIDADE_LINHAS", "LARGURA", "DIGITO_IMPRESSORA_CHEQUE", "IMPRESSAO_OITAVOS",
        "DESCRICAO_VENCIMENTO", "ANO_QUANTIDADE_CASAS", "LINHA_VALOR", "COLUNA_VALOR", "LINHA_EXTENSO1",
        "COLUNA_EXTENSO1", "LINHA_EXTENSO2", "COLUNA_EXTENSO2", "LINHA_NOMINAL", "COLUNA_NOMINAL", "LINHA_DATA",
        "COLUNA_DATA", "LINHA_ANO", "COLUNA_ANO", "LINHA_VENCIMENTO", "COLUNA_VENCIMENTO", "COLUNA_VALOR_CHEQUE2",
        "COLUNA_EXTENSO1_CHEQUE2", "COLUNA_EXTENSO2_CHEQUE2", "COLUNA_NOMINAL_CHEQUE2", "COLUNA_DATA_CHEQUE2",
        "COLUNA_ANO_CHEQUE2", "COLUNA_VALOR_CHEQUE3", "COLUNA_EXTENSO1_CHEQUE3", "COLUNA_EXTENSO2_CHEQUE3",
        "COLUNA_NOMINAL_CHEQUE3", "COLUNA_DATA_CHEQUE3", "COLUNA_ANO_CHEQUE3"};
    return c;
}

// Adds five counts taken over separate tables, so zero means that none of them holds the code. Two
// agencies and one bar-code type give 3.
int ReferenciasBanco(const Variant& CodigoBanco) {
    TQuery q(nullptr);
    q.DatabaseName = "Data_Base";
    q.SQL.SetText(
        "SELECT (SELECT COUNT(*) FROM KODRU_FIN.AGENCIA WHERE CODIGO_BANCO = :B) + "
        "(SELECT COUNT(*) FROM KODRU_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = :B) + "
        "(SELECT COUNT(*) FROM KODRU_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = :B) + "
        "(SELECT COUNT(*) FROM KODRU_FIN.HISTORICO_CONCILIACAO_EXTRATO WHERE CODIGO_BANCO = :B) + "
        "(SELECT COUNT(*) FROM KODRU_FIN.BANCO_PRODUTO_FINANCEIRO WHERE CODIGO_BANCO = :B) QTD FROM DUAL");
    q.ParamByName("B")->SetValue(CodigoBanco);
    q.Open();
    return q.Fields[0]->AsInteger();
}

}  // namespace vs::banking

namespace {

// The columns after the shared list are read but not written by the insert or update. The (+)
// outer join keeps a bank that has no current account, with NUMERO_CONTA and NOME_CONTA_CORRENTE
// null.
std::string SqlBanco() {
    std::string cols;
    for (const auto& c : ColunasGravadasBanco()) cols += (cols.empty() ? "B." : ", B.") + c;
    return "SELECT * FROM (/*PRG# 3466*/ SELECT " + cols +
           ", B.SEQUENCIAL_CONTA_CORRENTE, B.PROCEDURE_IMPRIME_BOLETO, B.CODIGO_EMPRESA_BANCO, "
           "B.DIGITO_EMPRESA_BANCO, B.POS_ID_TITULO_CODIGO_BARRA, B.TAM_ID_TITULO_CODIGO_BARRA, "
           "B.OBSERVACAO_BOLETO, B.NUMERO_BOLETO, B.REMESSA_COBRANCA_ELETRONICA, B.RETORNO_COBRANCA_ELETRONICA, "
           "B.PREFIXO_REMESSA, B.EXTENSAO_REMESSA, B.PREFIXO_RETORNO, B.EXTENSAO_RETORNO, B.LOCAL_PAGAMENTO, "
           "B.PREFIXO_BOLETO, B.VERSAO_LEIAUTE_ARQUIVO, B.VERSAO_LEIAUTE_LOTE, B.DENSIDADE_GRAVACAO, "
           "C.NUMERO_CONTA, C.NOME NOME_CONTA_CORRENTE "
           "FROM KODRU_FIN.BANCO B, KODRU_FIN.CONTA_CORRENTE C "
           "WHERE C.SEQUENCIAL_CONTA_CORRENTE(+) = B.SEQUENCIAL_CONTA_CORRENTE ORDER BY B.CODIGO_BANCO)";
}

// A null first remittance number is stored as 1 through NVL; the other columns pass their
// parameter as it is, as in ":NOME".
std::string Valor(const std::string& c) {
    return c == "NUMERO_INICIAL_REMESSA_PAGFOR" ? "NVL(:" + c + ", 1)" : ":" + c;
}

std::string InsertBanco() {
    std::string cols, vals;
    for (const auto& c : ColunasGravadasBanco()) {
        cols += (cols.empty() ? "" : ", ") + c;
        vals += (vals.empty() ? "" : ", ") + Valor(c);
    }
    return "INSERT INTO KODRU_FIN.BANCO (" + cols + ") VALUES (" + vals + ")";
}

// The row is found by the old code, because CODIGO_BANCO is itself among the columns being set and
// may have changed.
std::string UpdateBanco() {
    std::string sets;
    for (const auto& c : ColunasGravadasBanco()) sets += (sets.empty() ? "" : ", ") + c + " = " + Valor(c);
    return "UPDATE KODRU_FIN.BANCO SET " + sets + " WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO";
}

}  // namespace

TF_Banco::TF_Banco(TComponent* AOwner) : TF_EntryGrid2(AOwner) {
    SetName("F_Banco");
    SetCaption("Banco");
    Q_Banco = ConsultaComCache(this, "Q_Banco", SqlBanco(), InsertBanco(), UpdateBanco(),
                               "DELETE FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
    Q_Banco->AfterInsert = [this](TDataSet* d) { Q_BancoAfterInsert(d); };
    Q_Banco->BeforePost = [this](TDataSet* d) { Q_BancoBeforePost(d); };
    Q_Banco->BeforeDelete = [this](TDataSet* d) { Q_BancoBeforeDelete(d); };
    DS_Banco = NovoComponente<TDataSource>(this, nullptr, "DS_Banco");
    DS_Banco->SetDataSet(Q_Banco);
    DBGrid1 = NovoComponente<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->SetDataSource(DS_Banco);
    DBGrid1->SetReadOnly(true);
    for (auto [campo, titulo] : {std::pair{"CODIGO_BANCO", "Código"}, {"NOME", "Nome"}, {"HOME_PAGE", "Home Page"}}) {
        TColumn* c = DBGrid1->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
    DBGrid1->OnDblClick = [this](TObject* s) { DBGrid1DblClick(s); };
    DBGrid1->OnTitleClick = [this](TColumn* c) { OnCliqueTitulo(c); };
    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    F_Banco = this;
    // The editor takes DS_Banco as an argument, so the data source must exist before this point.
    F_Banco_Detalhe = Create<TF_Banco_Detalhe>(this, DS_Banco);
    ::F_Banco_Detalhe = F_Banco_Detalhe;
}

// Each global is cleared only if it still points at this form's objects, so a newer instance keeps
// its pointer when an older one is destroyed.
TF_Banco::~TF_Banco() {
    if (::F_Banco_Detalhe == F_Banco_Detalhe) ::F_Banco_Detalhe = nullptr;
    if (F_Banco == this) F_Banco = nullptr;
}

void TF_Banco::FormCreate(TObject* Sender) {
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Banco;
    Grid = DBGrid1;
}

void TF_Banco::B_NovoClick(TObject*) { F_Banco_Detalhe->NovoRegistro(Q_Banco); }
void TF_Banco::B_AlteraClick(TObject*) { F_Banco_Detalhe->AlteraRegistro(Q_Banco); }
void TF_Banco::B_ExcluiClick(TObject*) { F_Banco_Detalhe->ExcluiRegistro(Q_Banco); }
void TF_Banco::DBGrid1DblClick(TObject* Sender) { B_AlteraClick(Sender); }

void TF_Banco::Q_BancoAfterInsert(TDataSet* D) {
    D->FieldByName("BANCO_CORRESPONDENTE")->SetAsInteger(0);
    D->FieldByName("TIPO_NUMERACAO_BOLETO")->SetAsString("B");
    D->FieldByName("NUMERO_DOCUMENTO_BOLETO")->SetAsString("T");
    D->FieldByName("LEIAUTE_PAGFOR")->SetAsString("CNAB 240");
    D->FieldByName("NUMERO_INICIAL_REMESSA_PAGFOR")->SetAsString("1");
    for (const auto& c : ColunasGravadasBanco()) {
        // Cheque positions are recognised by prefix: rfind(x, 0) == 0 holds only at the start of
        // the name, so COLUNA_VALOR_CHEQUE2 gets 0 while ANO_QUANTIDADE_CASAS does not. The two
        // due-date positions are left null rather than zero.
        bool cheque = c.rfind("LINHA_", 0) == 0 || c.rfind("COLUNA_", 0) == 0 || c == "QUANTIDADE_CHEQUES" ||
                      c == "QUANTIDADE_LINHAS" || c == "LARGURA" || c == "IMPRESSAO_OITAVOS";
        if (cheque && c != "LINHA_VENCIMENTO" && c != "COLUNA_VENCIMENTO") D->FieldByName(c)->SetAsInteger(0);
    }
    D->FieldByName("ANO_QUANTIDADE_CASAS")->SetAsInteger(4);
    D->FieldByName("DESCRICAO_VENCIMENTO")->SetAsString("BOM PARA ");
}

// Abort raises a silent exception, so a refused row is not posted and the user sees just the
// message already shown. A code such as 10.5 lies inside the range but is refused, because its
// integer value differs from it.
void TF_Banco::Q_BancoBeforePost(TDataSet* D) {
    TField* codigo = D->FieldByName("CODIGO_BANCO");
    // The code is the bank's three-digit number: anything else would name another bank.
    if (codigo->IsNull() || codigo->AsFloat() < 1 || codigo->AsFloat() > 999 ||
        codigo->AsFloat() != static_cast<double>(codigo->AsInteger())) {
        Aviso("Código do banco inválido! Informe um número de 1 a 999.");
        Abort();
    }
    // A changed code would leave the agencies, types, histories and products of the old one
    // pointing at nothing.
    if (D->State() == dsEdit && !codigo->OldValue().IsNull() && codigo->OldValue().AsInteger() != codigo->AsInteger() &&
        ReferenciasBanco(codigo->OldValue()) > 0) {
        Aviso("O código do banco não pode ser alterado: existem agências, tipos de código de barras, "
              "históricos ou produtos ligados a ele.");
        Abort();
    }
    TField* inicial = D->FieldByName("NUMERO_INICIAL_REMESSA_PAGFOR");
    long n = 0;
    // Empty, non-numeric, out-of-range or non-positive text ends up as "1": stol throws on the
    // second and third, and the catch turns that into 0.
    try {
        n = inicial->AsString().empty() ? 0 : std::stol(inicial->AsString());
    } catch (...) {
        n = 0;
    }
    if (n <= 0) inicial->SetAsString("1");
}

// The lookup uses the stored code, since child rows refer to that one and not to a code typed but
// not yet saved; the current value serves when there is no old one.
void TF_Banco::Q_BancoBeforeDelete(TDataSet* D) {
    Variant codigo = D->FieldByName("CODIGO_BANCO")->OldValue();
    if (codigo.IsNull()) codigo = D->FieldByName("CODIGO_BANCO")->Value();
    if (ReferenciasBanco(codigo) > 0) {
        Aviso("O banco não pode ser excluído: existem agências, tipos de código de barras, "
              "históricos ou produtos ligados a ele.");
        Abort();
    }
}
