/*
 * Runs the payables title screen: it searches titles under switchable criteria, colours them in a
 * grid, and checks each record before it is posted or deleted. A search stores its filters as
 * query parameters and opens Q_TituloPagar; the BeforeOpen handler turns those parameters and the
 * search controls into SQL fragments. Adding, changing and deleting are handed to the detail form,
 * which works on the same dataset, so the dataset events here apply to its edits too. The detail
 * and payment date forms are created in FormCreate and must exist before the toolbar handlers run.
 * The company filter, the search field list and the criteria share positions, so their orders must
 * stay in step.
 */
#include "src/payables/TituloPagarSql.h"
#include "src/payables/U_Titulo_Pagar.h"

#include <cmath>
#include <tuple>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/payables/TituloPagarRegras.h"
#include "src/payables/U_Titulo_Pagar_DataPagamento.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"

// Points to the first instance created: FormCreate fills it when it is null, and the destructor
// clears it when that same instance goes away.
TF_Titulo_Pagar* F_Titulo_Pagar = nullptr;

namespace vs::payables {
// Optional callback that supplies the entry note a new title is born from. When it is set and
// returns a note, the AfterInsert handler copies the note over the usual defaults; left empty, or
// returning nothing, it gives an ordinary standalone title.
TProvedorNotaEntrada NotaEntradaAtual;
}

using namespace vs::payables;

namespace {

// The stored columns the editor works with.
const char* const kColunas =
    "T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL, T.CODIGO_FORNECEDOR, T.CODIGO_CLIENTE, "
    "T.CODIGO_FAVORECIDO, T.SEQUENCIAL_ESPECIE_TITULO, T.CODIGO_INDICE, T.SEQUENCIAL_NOTA_ENTRADA, "
    "T.SEQUENCIAL_TRIBUTACAO_ENTRADA, T.SEQUENCIAL_ROMANEIO, T.ID_CONTRATO, T.ID_CONTRATO_CAMBIO, T.ID_ORDEM_VENDA, "
    "T.ID_CONTA_CORRENTE_ENTIDADE, T.ID_ADIANTAMENTO_FORNECEDOR, T.NUMERO_TITULO, T.NUMERO_TITULO_BANCO, T.DOCUMENTO, "
    "T.DATA_EMISSAO, T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO, T.DATA_DESCONTO, T.DATA_BAIXA, T.DATA_CRIACAO, "
    "T.DATA_FECHAMENTO_CAMBIO, T.VALOR, T.VALOR_PAGO, T.VALOR_DOCUMENTO, T.VALOR_CARTEIRA, T.VALOR_FECHAMENTO_CAMBIO, "
    "T.VALOR_JUROS, T.MULTA, T.MORA_DIARIA, T.JUROS_MULTA, T.JUROS_MORA, T.DESCONTO, T.TIPO_DESCONTO, "
    "T.DESCONTO_DIARIO, T.ABATIMENTO, T.DESPESAS, T.TAXA_BOLETO, T.ORIGEM, T.SITUACAO_APROVACAO, "
    "T.MODALIDADE_PAGAMENTO, T.CODIGO_USUARIO, T.USUARIO_CRIACAO, T.USUARIO_REDIRECIONAMENTO, "
    "T.DATA_HORA_REDIRECIONAMENTO, T.CODIGO_BANCO, T.OBSERVACAO, T.OBSERVACAO_PAGFOR, T.PEDIDO_CHEQUE, "
    "T.CODIGO_BANCO_FORNECEDOR, T.CODIGO_AGENCIA_FORNECEDOR, T.DIGITO_AGENCIA_FORNECEDOR, "
    "T.CONTA_CORRENTE_FORNECEDOR, T.DIGITO_CONTA_FORNECEDOR, T.NUMERO_RECNO_DATAFLEX, T.FINALIDADE_DOC, ";

// The statement as one entry per line. The two bare words COLUNAS and PAGAMENTOS are replaced in
// TextoSql, and the (I) and (F) marks bound fragments that BeforeOpen switches by name, so neither
// may be reworded alone. VALOR_TITULO keeps VALOR in the national currency and multiplies it by a
// rate otherwise: 100.00 at 5.20 shows 520.00, and a missing rate counts as 1. CONFIG_KODRU is
// joined with no real condition, so a second row there would double the titles listed.
const char* const kSql[] = {
    "SELECT /*PRG #4043*/ ",
    "  COLUNAS",
    "  DECODE(T.CODIGO_INDICE, NVL(CFG.MOEDA_NACIONAL,1), T.VALOR, T.VALOR * NVL(DECODE(T.ORIGEM,'T',"
    "(SELECT MAX(CC.VALOR_CAMBIO) FROM KODRU_FIN.CONTRATO_CAMBIO CC WHERE CC.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)),"
    " NVL(KODRU_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE),1))) VALOR_TITULO,",
    "  KODRU_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) VALOR_LIQUIDO,",
    "  KODRU_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) VALOR_ATUALIZADO,",
    "  KODRU_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) VALOR_ABERTO,",
    "  KODRU_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) / "
    "NVL(KODRU_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE),1) VALOR_ATUALIZADO_DOLAR,",
    "  KODRU_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE, T.CODIGO_INDICE) VALOR_LIQUIDO_DOLAR,",
    "  TO_CHAR(:HOJE,'DD/MM/YYYY') || ' - ' || TO_CHAR(NVL(KODRU_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE),1),'FM9990D000') COTACAO_DIA,",
    "  NVL(KODRU_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE),1) COTACAO_HOJE,",
    "  NVL(KODRU_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE),1) VALOR_CAMBIO,",
    "  T.VALOR VALOR_TOTAL,",
    "  NVL(CL.CGC, F.CGC) CGC_FORNECEDOR, NVL(CL.RAZAO_SOCIAL, F.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR,",
    "  NVL(CL.TIPO_PESSOA, F.TIPO_PESSOA) TIPO_PESSOA_FORNECEDOR, NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) CODIGO_CLIENTE_FORNECEDOR,",
    "  F.RAZAO_SOCIAL FAVORECIDO, F.NOME_FANTASIA NOME_FANTASIA_FORNECEDOR, FAV.RAZAO_SOCIAL RAZAO_FAVORECIDO,",
    "  E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, EL.RAZAO_SOCIAL RAZAO_SOCIAL_LOCAL,",
    "  ES.CODIGO_ESPECIE, ES.DESCRICAO DESCRICAO_ESPECIE_TITULO, I.DESCRICAO DESCRICAO_INDICE, I.CIFRA, I.MASCARA,",
    "  B.NOME NOME_BANCO,",
    "  (SELECT MAX(A.USUARIO) FROM KODRU_FIN.TITULO_PAGAR_APROVACAO A WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'V'"
    "    AND A.DATA = (SELECT MAX(A2.DATA) FROM KODRU_FIN.TITULO_PAGAR_APROVACAO A2 WHERE A2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A2.TIPO = 'V')) USUARIO_VISTO,",
    "  (SELECT TO_CHAR(MAX(A.DATA),'DD/MM/YYYY HH24:MI:SS') FROM KODRU_FIN.TITULO_PAGAR_APROVACAO A WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'V') DATA_VISTO,",
    "  (SELECT MAX(A.USUARIO) FROM KODRU_FIN.TITULO_PAGAR_APROVACAO A WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'A'"
    "    AND A.DATA = (SELECT MAX(A2.DATA) FROM KODRU_FIN.TITULO_PAGAR_APROVACAO A2 WHERE A2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A2.TIPO = 'A')) USUARIO_APROVACAO,",
    "  (SELECT TO_CHAR(MAX(A.DATA),'DD/MM/YYYY HH24:MI:SS') FROM KODRU_FIN.TITULO_PAGAR_APROVACAO A WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'A') DATA_APROVACAO,",
    "  (SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR_APROVACAO A WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'A') EXISTE_APROVACAO,",
    "  (SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR_APROVACAO A WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'V') EXISTE_VISTO,",
    "  DECODE(T.SITUACAO_APROVACAO,'N','Pendente','V','Vistado','A','Aprovado','R','Não Aprovado') SITUACAO,",
    "  CASE WHEN T.DATA_BAIXA IS NULL AND EXISTS (SELECT 1 FROM KODRU_FIN.ITEM_PAGAMENTO_ELETRONICO IP"
    " WHERE IP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND IP.RETORNO IS NULL) THEN 1 ELSE 0 END RETORNO,",
    "  DECODE(T.TIPO_DESCONTO,'P','%','V','$','%') DESC_TIPO_DESCONTO,",
    "  CASE WHEN (SELECT COUNT(DISTINCT M.DESCRICAO_MODALIDADE) FROM KODRU_FIN.TITULO_PAGAR_MODALIDADE M"
    " WHERE M.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) > 1 THEN 'DIVERSAS' ELSE (SELECT MAX(M.DESCRICAO_MODALIDADE)"
    " FROM KODRU_FIN.TITULO_PAGAR_MODALIDADE M WHERE M.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) END DESCRICAO_MODALIDADE_PAGAMENTO,",
    "  (SELECT COUNT(*) FROM KODRU_FIN.CONTRATO_CAMBIO CC WHERE CC.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) CONTRATO_CAMBIO,",
    "  PAGAMENTOS",
    "  OV.DESCRICAO NUMERO_ORDEM_VENDA, OV.NUMERO_REFERENCIA_FRIGORIFICO, OV.NUMERO_REFERENCIA_CLIENTE,",
    "  FAV.CGC CGC_FAVORECIDO, CCE.CODIGO_BANCO || '-' || BF.NOME BANCO_FAV,",
    "  CCE.AGENCIA || '-' || CCE.DIGITO_AGENCIA CODIGO_AGENCIA_FAV, CCE.CONTA || '-' || CCE.DIGITO_CONTA CONTA_CORRENTE_FAV,",
    "  CCE.TIPO_PESSOA_FAVORECIDO TIPO_PESSOA_FAVORECIDO_CCE, CCE.CODIGO_BANCO CODIGO_BANCO_FAVORECIDO_CCE,",
    "  CCE.CONTA CONTA_FAVORECIDO_CCE, CCE.DIGITO_CONTA DIGITO_CONTA_FAVORECIDO_CCE,",
    "  CCE.AGENCIA AGENCIA_FAVORECIDO_CCE, CCE.DIGITO_AGENCIA DIGITO_AGENCIA_CCE",
    "FROM KODRU_FIN.TITULO_PAGAR T",
    "  JOIN KODRU_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE",
    "  JOIN KODRU_FIN.ESPECIE_TITULO ES ON ES.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
    "  JOIN KODRU_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA",
    "  JOIN KODRU_FIS.EMPRESA EL ON EL.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL",
    "  LEFT JOIN KODRU_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO",
    "  LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR",
    "  LEFT JOIN KODRU_MAT.FORNECEDOR FAV ON FAV.CODIGO_FORNECEDOR = T.CODIGO_FAVORECIDO",
    "  LEFT JOIN KODRU_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = T.CODIGO_CLIENTE",
    "  LEFT JOIN KODRU_FIN.CONTA_CORRENTE_ENTIDADE CCE ON CCE.ID_CONTA_CORRENTE_ENTIDADE = T.ID_CONTA_CORRENTE_ENTIDADE",
    "  LEFT JOIN KODRU_FIN.BANCO BF ON BF.CODIGO_BANCO = CCE.CODIGO_BANCO",
    "  LEFT JOIN KODRU_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = T.ID_ORDEM_VENDA",
    "  LEFT JOIN KODRU.CONFIG_KODRU CFG ON 1 = 1",
    "WHERE T.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM KODRU.EMPRESAS_PERMITIDAS P)",
    "  AND T.CODIGO_EMPRESA_LOCAL IN (SELECT P.CODIGO_EMPRESA FROM KODRU.EMPRESAS_PERMITIDAS P)",
    // The criteria's own parameters, always present so a caller can set them before opening.
    "  AND NVL(:ABERTO,'S') || NVL(:LIQUIDADO,'S') || NVL(:VENCIDO,'S') || NVL(TO_CHAR(:RETORNO_PAGFOR),'0') ||"
    " NVL(TO_CHAR(:EMPRESA),'0') || NVL(TO_CHAR(:CHAVE),'0') || NVL(:USUARIO,'.') IS NOT NULL",
    "  /*CRITERIO-A(I)*/ AND T.DATA_BAIXA IS NULL /*CRITERIO-A(F)*/",
    "  /*CRITERIO-B(I)*/ AND TRUNC(T.DATA_VENCIMENTO) >= :HOJE /*CRITERIO-B(F)*/",
    "  /*CRITERIO-C(I)*/ AND TRUNC(T.DATA_VENCIMENTO) < :HOJE /*CRITERIO-C(F)*/",
    "  /*CRITERIO-D(I)*/ AND T.DATA_BAIXA > TO_DATE('01/01/1500','DD/MM/YYYY') /*CRITERIO-D(F)*/",
    "  /*CRITERIO-F(I)*/ AND (TRUNC(T.DATA_VENCIMENTO) >= :HOJE OR T.DATA_BAIXA IS NOT NULL) /*CRITERIO-F(F)*/",
    "  /*CRITERIO-U(I)*/ AND T.USUARIO_CRIACAO = :USUARIO /*CRITERIO-U(F)*/",
    "  /*CRITERIO-U2(I)*/ AND EXISTS (SELECT 1 FROM KODRU_FIN.ESPECIE_TITULO_USUARIO EU WHERE EU.ID_ESPECIE_TITULO ="
    " T.SEQUENCIAL_ESPECIE_TITULO AND UPPER(EU.USUARIO) = UPPER(:USUARIO)) /*CRITERIO-U2(F)*/",
    "  /*CRITERIO-E(I)*/ AND T.CODIGO_EMPRESA = :EMPRESA /*CRITERIO-E(F)*/",
    "  /*CRITERIO-R(I)*/ AND T.DATA_BAIXA IS NULL AND EXISTS (SELECT 1 FROM KODRU_FIN.ITEM_PAGAMENTO_ELETRONICO IP"
    " WHERE IP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND IP.RETORNO IS NULL) /*CRITERIO-R(F)*/",
    "  /*CRITERIO-00(I)*/ AND T.NUMERO_TITULO = :NUMERO_TITULO /*CRITERIO-00(F)*/",
    "  /*CRITERIO-01(I)*/ AND T.SEQUENCIAL_TITULO_PAGAR = :CHAVE /*CRITERIO-01(F)*/",
    "  /*CRITERIO-02(I)*/ AND ES.CODIGO_ESPECIE = :CODIGO_ESPECIE /*CRITERIO-02(F)*/",
    "  /*CRITERIO-03(I)*/ AND T.NUMERO_TITULO_BANCO = :NUMERO_TITULO_BANCO /*CRITERIO-03(F)*/",
    "  /*CRITERIO-04(I)*/ AND F.RAZAO_SOCIAL = :FAVORECIDO /*CRITERIO-04(F)*/",
    "  /*CRITERIO-05(I)*/ AND F.NOME_FANTASIA = :NOME_FANTASIA /*CRITERIO-05(F)*/",
    "  /*CRITERIO-06(I)*/ AND TRUNC(T.DATA_EMISSAO) = :DATA_EMISSAO /*CRITERIO-06(F)*/",
    "  /*CRITERIO-07(I)*/ AND TRUNC(T.DATA_VENCIMENTO) = :DATA_VENCIMENTO /*CRITERIO-07(F)*/",
    "  /*CRITERIO-08(I)*/ AND TRUNC(T.DATA_BAIXA) = :DATA_BAIXA /*CRITERIO-08(F)*/",
    "  /*CRITERIO-09(I)*/ AND T.VALOR = :VALOR /*CRITERIO-09(F)*/",
    "  /*CRITERIO-10(I)*/ AND T.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR /*CRITERIO-10(F)*/",
    "  /*CRITERIO-11(I)*/ AND OV.DESCRICAO = :NUMERO_ORDEM_VENDA /*CRITERIO-11(F)*/",
    "  /*CRITERIO-12(I)*/ AND OV.NUMERO_REFERENCIA_FRIGORIFICO = :NUMERO_REFERENCIA_FRIGORIFICO /*CRITERIO-12(F)*/",
    "  /*CRITERIO-13(I)*/ AND OV.NUMERO_REFERENCIA_CLIENTE = :NUMERO_REFERENCIA_CLIENTE /*CRITERIO-13(F)*/",
    "ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_PAGAR",
};

// The names of the switchable fragments in kSql. BeforeOpen turns this whole list off before
// turning on what the search needs, so a new fragment must be added here too or it would stay as
// the previous search left it.
const std::vector<std::string> kFragmentos = {
    "CRITERIO-00", "CRITERIO-01", "CRITERIO-02", "CRITERIO-03", "CRITERIO-04", "CRITERIO-05", "CRITERIO-06",
    "CRITERIO-07", "CRITERIO-08", "CRITERIO-09", "CRITERIO-10", "CRITERIO-11", "CRITERIO-12", "CRITERIO-13",
    "CRITERIO-A",  "CRITERIO-B",  "CRITERIO-C",  "CRITERIO-D",  "CRITERIO-E",  "CRITERIO-U", "CRITERIO-U2",
    "CRITERIO-R",  "CRITERIO-F"};

// Position is meaning in this list: it is the ComboBox1 index, the number in CRITERIO-nn, the
// index into kParametros, and what the type tests in ComboBox1Change and BeforeOpen rely on.
// Inserting an entry in the middle shifts them all.
const char* const kCampos[] = {"Numero_Titulo", "Sequencial_Titulo_Pagar", "Codigo_Especie", "Numero_Titulo_Banco",
                               "Favorecido", "Nome_Fantasia_Fornecedor", "Data_Emissao", "Data_Vencimento",
                               "Data_Baixa", "Valor", "Código Fornecedor", "No. Ordem Venda",
                               "No. Referência Frigorifico", "No. Referência Cliente"};
// Parallel to kCampos. Choosing "Data_Vencimento", index 7, switches on CRITERIO-07 and fills the
// parameter DATA_VENCIMENTO.
const char* const kParametros[] = {"NUMERO_TITULO", "CHAVE", "CODIGO_ESPECIE", "NUMERO_TITULO_BANCO", "FAVORECIDO",
                                   "NOME_FANTASIA", "DATA_EMISSAO", "DATA_VENCIMENTO", "DATA_BAIXA", "VALOR",
                                   "CODIGO_FORNECEDOR", "NUMERO_ORDEM_VENDA", "NUMERO_REFERENCIA_FRIGORIFICO",
                                   "NUMERO_REFERENCIA_CLIENTE"};

// Over the title's payments with their bank movement: the one value, or "DIVERSOS"/"DIVERSAS"
// when they differ (a missing value counts as 0).
std::string ColunasPagamento() {
    // The common FROM and WHERE of the payment columns, tied to the outer title through T. The
    // bank movement's data is preferred and the payment's own is the fallback, hence the left
    // join.
    const std::string de = " FROM KODRU_FIN.PAGAMENTO_TITULO P LEFT JOIN KODRU_FIN.MOVIMENTO_BANCARIO MB ON MB.ID_MOVIMENTO_BANCARIO ="
                           " P.ID_MOVIMENTO_BANCARIO LEFT JOIN KODRU_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA"
                           " WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR";
    // Builds one column out of two subqueries. Two payments with documents 10 and 20 give a
    // distinct count of 2 and so the fixed word; two with 10 give a count of 1 and MAX returns
    // that 10. With no payments the count is 0 and MAX over no rows is null, so the cell is blank.
    auto coluna = [&](const std::string& valor, const char* diversos, const char* nome) {
        return "CASE WHEN (SELECT COUNT(DISTINCT NVL(TO_CHAR(" + valor + "),'0'))" + de + ") > 1 THEN '" + diversos +
               "' ELSE (SELECT MAX(NVL(TO_CHAR(" + valor + "),'0'))" + de + ") END " + nome;
    };
    // The text must end with a comma, because it is dropped in the middle of the select list,
    // right before the sales order columns.
    return coluna("TB.DESCRICAO", "DIVERSOS", "TIPO_BAIXA") + ", " +
           coluna("NVL(MB.CODIGO_BANCO,P.CODIGO_BANCO)", "DIVERSOS", "CODIGO_BANCO_PAGAMENTO") + ", " +
           coluna("NVL(MB.CODIGO_AGENCIA,P.CODIGO_AGENCIA)", "DIVERSAS", "CODIGO_AGENCIA_PAGAMENTO") + ", " +
           coluna("NVL(MB.NUMERO_CONTA,P.NUMERO_CONTA)", "DIVERSAS", "NUMERO_CONTA_PAGAMENTO") + ", " +
           coluna("'(' || NVL(MB.ESPECIE_MOVIMENTO,P.ESPECIE_MOVIMENTO) || ') ' || NVL(MB.DOCUMENTO,P.DOCUMENTO)", "DIVERSOS",
                  "DOCUMENTO_PAGAMENTO") + ",";
}

// Joins the lines of kSql and expands the two placeholders. The match is on the whole line with
// its two leading spaces, so changing the indentation of a placeholder would send the bare word to
// the database.
std::string TextoSql() {
    std::string s;
    for (const char* l : kSql) {
        std::string linha = l;
        if (linha == "  COLUNAS") linha = std::string("  ") + kColunas;
        if (linha == "  PAGAMENTOS") linha = "  " + ColunasPagamento();
        s += linha + "\n";
    }
    return s;
}

// Shows the message and then aborts by a silent exception, so control does not come back to the
// caller. The dataset handlers depend on that: a statement after Erro, Aviso or Informa is reached
// only when the check passed, and the pending post or delete is cancelled.
void Erro(const std::string& m) {
    MessageDlg(m, mtError, {mbOK});
    Abort();
}
void Aviso(const std::string& m) {
    MessageDlg(m, mtWarning, {mbOK});
    Abort();
}
void Informa(const std::string& m) {
    MessageDlg(m, mtInformation, {mbOK});
    Abort();
}


// Treats a setting as on only when its text is exactly "1"; a missing, empty or different value
// counts as off.
bool Configuracao1(const std::string& coluna) {
    Variant v = ValorConfiguracao(coluna);
    return !v.IsNullOrEmpty() && VarToStr(v) == "1";
}

// The user name trimmed and in capitals, ready to be compared with an UPPER(USUARIO) column.
std::string UsuarioChave() { return AnsiUpperCase(Trim(UsuarioAtual())); }

}  // namespace

// Builds the form in code: the dataset with its update statements and events, the lookup queries,
// the criteria panel, the grid and the buttons. The order matters at the end, where FormCreate
// uses queries and controls that must already exist.
TF_Titulo_Pagar::TF_Titulo_Pagar(TComponent* AOwner) : TF_EntryGrid2(AOwner) {
    SetName("F_Titulo_Pagar");
    SetCaption("Título a Pagar");
    Q_TituloPagar = NovaConsulta(this, "Q_TituloPagar", TextoSql());
    // Posted changes stay in the dataset's cache until they are applied. The select joins many
    // tables and computes columns, so the statements that write to the title table are given by
    // hand in UpdateSQL1.
    Q_TituloPagar->CachedUpdates = true;
    UpdateSQL1 = NovoComponente<TUpdateSQL>(this, nullptr, "UpdateSQL1");
    // A stored column the editor should save needs a place here, in the update below and in
    // kColunas. Payment and approval columns such as VALOR_PAGO, DATA_BAIXA and SITUACAO_APROVACAO
    // are left out, so values given to them in the dataset do not reach the table through this
    // form. DATA_CRIACAO comes from the database clock, and the due and emission dates lose their
    // time of day.
    UpdateSQL1->InsertSQL.SetText(
        "INSERT INTO KODRU_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_USUARIO, SEQUENCIAL_NOTA_ENTRADA,"
        " ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_ROMANEIO, VALOR_DOCUMENTO, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL,"
        " CODIGO_FORNECEDOR, CODIGO_CLIENTE, CODIGO_FAVORECIDO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_INDICE, ID_CONTRATO,"
        " ID_CONTRATO_CAMBIO, ID_ORDEM_VENDA, ID_CONTA_CORRENTE_ENTIDADE, NUMERO_TITULO, NUMERO_TITULO_BANCO, DOCUMENTO,"
        " DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, DATA_DESCONTO, DATA_CRIACAO, DATA_FECHAMENTO_CAMBIO, VALOR,"
        " VALOR_CARTEIRA, VALOR_FECHAMENTO_CAMBIO, VALOR_JUROS, MULTA, MORA_DIARIA, JUROS_MULTA, JUROS_MORA, DESCONTO,"
        " TIPO_DESCONTO, DESCONTO_DIARIO, ABATIMENTO, DESPESAS, TAXA_BOLETO, ORIGEM, MODALIDADE_PAGAMENTO, USUARIO_CRIACAO,"
        " CODIGO_BANCO, OBSERVACAO, OBSERVACAO_PAGFOR, FINALIDADE_DOC)"
        " VALUES (:SEQUENCIAL_TITULO_PAGAR, :CODIGO_USUARIO, :SEQUENCIAL_NOTA_ENTRADA, :ID_ADIANTAMENTO_FORNECEDOR,"
        " :SEQUENCIAL_ROMANEIO, NVL(:VALOR_DOCUMENTO,0), :CODIGO_EMPRESA, :CODIGO_EMPRESA_LOCAL, :CODIGO_FORNECEDOR,"
        " :CODIGO_CLIENTE, :CODIGO_FAVORECIDO, :SEQUENCIAL_ESPECIE_TITULO, :CODIGO_INDICE, :ID_CONTRATO, :ID_CONTRATO_CAMBIO,"
        " :ID_ORDEM_VENDA, :ID_CONTA_CORRENTE_ENTIDADE, :NUMERO_TITULO, NVL(:NUMERO_TITULO_BANCO,'.'), :DOCUMENTO,"
        " TRUNC(:DATA_EMISSAO), TRUNC(:DATA_VENCIMENTO_ORIGINAL), TRUNC(:DATA_VENCIMENTO), TRUNC(:DATA_DESCONTO), SYSDATE,"
        " :DATA_FECHAMENTO_CAMBIO, :VALOR, :VALOR_CARTEIRA, :VALOR_FECHAMENTO_CAMBIO, NVL(:VALOR_JUROS,0), NVL(:MULTA,0),"
        " NVL(:MORA_DIARIA,0), NVL(:JUROS_MULTA,0), NVL(:JUROS_MORA,0), :DESCONTO, :TIPO_DESCONTO, NVL(:DESCONTO_DIARIO,0),"
        " NVL(:ABATIMENTO,0), NVL(:DESPESAS,0), :TAXA_BOLETO, :ORIGEM, :MODALIDADE_PAGAMENTO, :USUARIO_CRIACAO,"
        " :CODIGO_BANCO, :OBSERVACAO, :OBSERVACAO_PAGFOR, :FINALIDADE_DOC)");
    // Leaves out what is fixed at creation: the key, the creating user and date, the entry note,
    // the shipping list, the supplier advance and VALOR_DOCUMENTO. Changing those in an existing
    // record has no effect on the table. The row is found by the key's old value.
    UpdateSQL1->ModifySQL.SetText(
        "UPDATE KODRU_FIN.TITULO_PAGAR SET CODIGO_EMPRESA = :CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA_LOCAL,"
        " CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR, CODIGO_CLIENTE = :CODIGO_CLIENTE, CODIGO_FAVORECIDO = :CODIGO_FAVORECIDO,"
        " SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO, CODIGO_INDICE = :CODIGO_INDICE, ID_CONTRATO = :ID_CONTRATO,"
        " ID_CONTRATO_CAMBIO = :ID_CONTRATO_CAMBIO, ID_ORDEM_VENDA = :ID_ORDEM_VENDA,"
        " ID_CONTA_CORRENTE_ENTIDADE = :ID_CONTA_CORRENTE_ENTIDADE, NUMERO_TITULO = :NUMERO_TITULO,"
        " NUMERO_TITULO_BANCO = NVL(:NUMERO_TITULO_BANCO,'.'), DOCUMENTO = :DOCUMENTO, DATA_EMISSAO = TRUNC(:DATA_EMISSAO),"
        " DATA_VENCIMENTO_ORIGINAL = TRUNC(:DATA_VENCIMENTO_ORIGINAL), DATA_VENCIMENTO = TRUNC(:DATA_VENCIMENTO),"
        " DATA_DESCONTO = TRUNC(:DATA_DESCONTO), DATA_FECHAMENTO_CAMBIO = :DATA_FECHAMENTO_CAMBIO, VALOR = :VALOR,"
        " VALOR_CARTEIRA = :VALOR_CARTEIRA, VALOR_FECHAMENTO_CAMBIO = NVL(:VALOR_FECHAMENTO_CAMBIO,0),"
        " VALOR_JUROS = NVL(:VALOR_JUROS,0), MULTA = NVL(:MULTA,0), MORA_DIARIA = NVL(:MORA_DIARIA,0),"
        " JUROS_MULTA = NVL(:JUROS_MULTA,0), JUROS_MORA = NVL(:JUROS_MORA,0), DESCONTO = :DESCONTO,"
        " TIPO_DESCONTO = :TIPO_DESCONTO, DESCONTO_DIARIO = NVL(:DESCONTO_DIARIO,0), ABATIMENTO = NVL(:ABATIMENTO,0),"
        " DESPESAS = NVL(:DESPESAS,0), TAXA_BOLETO = :TAXA_BOLETO, ORIGEM = :ORIGEM,"
        " MODALIDADE_PAGAMENTO = :MODALIDADE_PAGAMENTO, CODIGO_BANCO = :CODIGO_BANCO, OBSERVACAO = :OBSERVACAO,"
        " OBSERVACAO_PAGFOR = :OBSERVACAO_PAGFOR, FINALIDADE_DOC = :FINALIDADE_DOC WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR");
    UpdateSQL1->DeleteSQL.SetText("DELETE FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR");
    Q_TituloPagar->SetUpdateObject(UpdateSQL1);
    DS_TituloPagar = NovoComponente<TDataSource>(this, nullptr, "DS_TituloPagar");
    DS_TituloPagar->SetDataSet(Q_TituloPagar);
    // These handlers are attached before the first open, so the criteria are already in force for
    // it. They also fire for edits made from the detail form, since it uses this same dataset.
    Q_TituloPagar->BeforeOpen = [this](TDataSet* d) { Q_TituloPagarBeforeOpen(d); };
    Q_TituloPagar->AfterOpen = [this](TDataSet* d) { Q_TituloPagarAfterOpen(d); };
    Q_TituloPagar->AfterInsert = [this](TDataSet* d) { Q_TituloPagarAfterInsert(d); };
    Q_TituloPagar->AfterEdit = [this](TDataSet* d) { Q_TituloPagarAfterEdit(d); };
    Q_TituloPagar->BeforePost = [this](TDataSet* d) { Q_TituloPagarBeforePost(d); };
    Q_TituloPagar->AfterPost = [this](TDataSet* d) { Q_TituloPagarAfterPost(d); };
    Q_TituloPagar->BeforeDelete = [this](TDataSet* d) { Q_TituloPagarBeforeDelete(d); };
    Q_TituloPagar->AfterScroll = [this](TDataSet* d) { Q_TituloPagarAfterScroll(d); };

    // The permitted companies plus a made-up entry with code 0, which stands for no company
    // filter. Company 3 is listed as "(03) " followed by its name.
    Q_Empresa = NovaConsulta(this, "Q_Empresa",
                             "SELECT * FROM (SELECT CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA,'FM09') || ') ' || RAZAO_SOCIAL"
                             " RAZAO_SOCIAL FROM KODRU_FIS.EMPRESA WHERE KODRU.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"
                             " UNION ALL SELECT 0, '<Todas>' FROM DUAL) ORDER BY RAZAO_SOCIAL");
    DSEmpresa = NovoComponente<TDataSource>(this, nullptr, "DSEmpresa");
    DSEmpresa->SetDataSet(Q_Empresa);
    // Tells whether titles may still be changed after being marked or approved. It is reopened for
    // the title's own company in B_AlteraClick.
    Q_BloqueiaAlteracaoTitulo = NovaConsulta(
        this, "Q_BloqueiaAlteracaoTitulo",
        "SELECT ALTERA_TITULO_PAGAR FROM KODRU_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // Adds up the numeric complements of the title's occurrences that raise the allowance.
    // BeforePost takes the total as the ABATIMENTO; NVL makes it 0 when there are none.
    Q_Ocorrencias = NovaConsulta(
        this, "Q_Ocorrencias",
        "SELECT NVL(SUM(TO_NUMBER(H.COMPLEMENTO)),0) TOTAL FROM KODRU_FIN.HISTORICO_OCORRENCIA H, KODRU_FIN.OCORRENCIA_PAGAR O"
        " WHERE O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR AND H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"
        " AND O.TIPO_COMPLEMENTO = 'N' AND O.CAMPO_MODIFICACAO = 'A' AND O.TIPO_MODIFICACAO = 'A' AND O.ATUALIZA_TITULO = 1");
    Q_ValidaEmpresa = NovaConsulta(this, "Q_ValidaEmpresa",
                                   "SELECT COUNT(*) N FROM KODRU.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");

    Panel_Criterio = NovoComponente<TPanel>(this, this, "Panel_Criterio");
    Combo_Empresa = NovoComponente<TComboBox>(this, Panel_Criterio, "Combo_Empresa");
    Combo_Empresa->OnCloseUp = [this](TObject* s) { Combo_EmpresaCloseUp(s); };
    ComboBox1 = NovoComponente<TComboBox>(this, Panel_Criterio, "ComboBox1");
    // Filled in the order of kCampos, and it must not be sorted, since the index selects the
    // criterion.
    for (const char* c : kCampos) ComboBox1->Items()->Add(c);
    ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
    ComboBox2 = NovoComponente<TComboBox>(this, Panel_Criterio, "ComboBox2");
    Word_Search = NovoComponente<TEdit>(this, Panel_Criterio, "Word_Search");
    for (auto [nome, texto, campo] : {std::tuple<const char*, const char*, TWinControl*>{"L_Empresa", "Empresa", Combo_Empresa},
                                      {"L_Campo", "Campo", ComboBox1},
                                      {"L_Operador", "Operador", ComboBox2},
                                      {"L_Valor", "Valor", Word_Search}}) {
        auto* l = NovoComponente<TLabel>(this, Panel_Criterio, nome);
        l->SetCaption(texto);
        l->SetFocusControl(campo);
    }
    RB_Maiusculas = NovoComponente<TRadioButton>(this, Panel_Criterio, "RB_Maiusculas");
    RB_Maiusculas->SetCaption("&Maiúsculas");
    // The letter case of the searched word: capitals by default, small letters, or as typed.
    // BeforeOpen reads the three buttons as 0, 1 and 2.
    RB_Maiusculas->SetChecked(true);
    RB_Minusculas = NovoComponente<TRadioButton>(this, Panel_Criterio, "RB_Minusculas");
    RB_Minusculas->SetCaption("Mi&núsculas");
    RB_Identico = NovoComponente<TRadioButton>(this, Panel_Criterio, "RB_Identico");
    RB_Identico->SetCaption("&Idêntico");
    CB_Abertos = NovoComponente<TCheckBox>(this, Panel_Criterio, "CB_Abertos");
    CB_Abertos->SetCaption("Abertos");
    CB_Abertos->SetChecked(true);
    CB_Liquidados = NovoComponente<TCheckBox>(this, Panel_Criterio, "CB_Liquidados");
    CB_Liquidados->SetCaption("Liquidados");
    // The PagFor criterion asks for titles without a settlement date, so it cannot be combined
    // with settled ones. Each of the two boxes clears the other. The chain ends there, because
    // both handlers do nothing when their own box becomes unchecked.
    CB_Liquidados->OnClick = [this](TObject*) { if (CB_Liquidados->Checked()) CB_PagFor->SetChecked(false); };
    CB_Vencidos = NovoComponente<TCheckBox>(this, Panel_Criterio, "CB_Vencidos");
    CB_Vencidos->SetCaption("Vencidos");
    CB_PagFor = NovoComponente<TCheckBox>(this, Panel_Criterio, "CB_PagFor");
    CB_PagFor->SetCaption("PagFor");
    // Choosing PagFor also ticks open and overdue, so that titles awaiting a bank return are found
    // whatever their due date. Unticking it leaves the other boxes as they are.
    CB_PagFor->OnClick = [this](TObject*) {
        if (!CB_PagFor->Checked()) return;
        CB_Abertos->SetChecked(true);
        CB_Vencidos->SetChecked(true);
        CB_Liquidados->SetChecked(false);
    };
    B_Pesquisa = NovoComponente<TButton>(this, Panel_Criterio, "B_Pesquisa");
    B_Pesquisa->SetCaption("Pesquisa");
    B_Pesquisa->OnClick = [this](TObject* s) { B_PesquisaClick(s); };
    // F9 searches from anywhere on the form.
    OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == 120) B_Pesquisa->Click();
    };

    DBGrid1 = NovoComponente<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->SetDataSource(DS_TituloPagar);
    DBGrid1->SetReadOnly(true);
    // Several rows can be selected, which is what B_ReciboClick reads to print receipts for more
    // than one title.
    DBGrid1->SetOptions(DBGrid1->Options() + dgMultiSelect + dgRowSelect);
    // Grid columns as field name and heading. Each field name must be produced by kSql or by the
    // payment columns built in ColunasPagamento.
    const std::pair<const char*, const char*> colunas[] = {
        {"CODIGO_EMPRESA", "Empresa"}, {"SEQUENCIAL_TITULO_PAGAR", "Chave"}, {"CODIGO_ESPECIE", "Espécie"},
        {"NUMERO_TITULO", "Número"}, {"CODIGO_FORNECEDOR", "Fornecedor"}, {"RAZAO_SOCIAL_FORNECEDOR", "Favorecido"},
        {"DATA_VENCIMENTO", "Vencimento"}, {"CIFRA", "Moeda"}, {"VALOR", "Valor"}, {"SITUACAO", "Situação"},
        {"RETORNO", "PagFor"}, {"VALOR_ATUALIZADO", "Valor Atualizado"}, {"VALOR_PAGO", "Valor Pago"},
        {"NUMERO_TITULO_BANCO", "Nº Título Banco"}, {"DATA_VENCIMENTO_ORIGINAL", "Vencto Original"},
        {"DATA_BAIXA", "Liquidação"}, {"TIPO_BAIXA", "Tipo Baixa"},
        {"DESCRICAO_MODALIDADE_PAGAMENTO", "Modalidade Pagamento"}, {"CODIGO_BANCO_PAGAMENTO", "Banco Pagamento"},
        {"CODIGO_AGENCIA_PAGAMENTO", "Agência Pagamento"}, {"NUMERO_CONTA_PAGAMENTO", "Conta Corrente Pagamento"},
        {"DOCUMENTO_PAGAMENTO", "Documento Pagamento"},
        {"NUMERO_ORDEM_VENDA", "No. Ordem Venda"}, {"NUMERO_REFERENCIA_FRIGORIFICO", "No. Referência Frigorífico"},
        {"NUMERO_REFERENCIA_CLIENTE", "No. Frigorífico Cliente"}};
    for (const auto& [campo, titulo] : colunas) {
        TColumn* c = DBGrid1->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
        if (std::string_view(campo) == "RETORNO") c->SetWidth(40);
    }
    // A double click follows the same rules as the change button, including the view without
    // editing when the title is locked.
    DBGrid1->OnDblClick = [this](TObject* s) { B_AlteraClick(s); };
    Image_PagFor_Pendente = NovoComponente<TImage>(this, this, "Image_PagFor_Pendente");
    Image_PagFor_Nenhum = NovoComponente<TImage>(this, this, "Image_PagFor_Nenhum");
    // The two images are only holders for the pictures painted inside the grid, so they stay
    // hidden.
    for (TImage* i : {Image_PagFor_Pendente, Image_PagFor_Nenhum}) i->SetVisible(false);
    // The order here counts: the font colour must be set before the default drawing uses it, and
    // the picture goes last so that it lies over the number that drawing has written in the cell.
    DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) {
        DBGrid1->Canvas()->Font()->SetColor(CorDoTitulo(State.Contains(gdSelected) && DBGrid1->Focused()));
        DBGrid1->DefaultDrawColumnCell(Rect, DataCol, Column, State);
        if (Column->FieldName() == "RETORNO") {
            TField* retorno = Q_TituloPagar->FieldByName("RETORNO");
            // RETORNO is 1 when the title is unsettled and has an electronic payment item still
            // without an answer, and 0 otherwise.
            TImage* figura = retorno->AsFloat() != 0 ? Image_PagFor_Pendente : Image_PagFor_Nenhum;
            DBGrid1->Canvas()->Draw(Rect.Left + 14, Rect.Top + 2, figura->Picture());
        }
    };
    // A drag may have widened the "PagFor" column; it always goes back to its picture's width.
    DBGrid1->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        for (int i = 0; i < DBGrid1->Columns()->Count(); ++i)
            if (DBGrid1->Columns()->Items(i)->FieldName() == "RETORNO") DBGrid1->Columns()->Items(i)->SetWidth(40);
    };
    Grid = DBGrid1;

    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    // Created hidden; FormShow reveals it when the setting Recibo_Titulo_Pagar is "1".
    B_Recibo = NovoBotaoBarra(this, ToolBar1, "B_Recibo", "&Recibo", "Imprime o recibo de pagamento", 67, 26);
    B_Recibo->SetVisible(false);
    B_Recibo->OnClick = [this](TObject* s) { B_ReciboClick(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    // Called directly at the end of construction, so the detail forms and the saved SQL text are
    // ready even if the form is used without being shown.
    FormCreate(this);
}

// Frees the two helper forms only when this instance owns them, because a newer instance may
// already have replaced the global pointers with its own. The pointers are cleared so that later
// null tests tell the truth.
TF_Titulo_Pagar::~TF_Titulo_Pagar() {
    if (F_Titulo_Pagar_Detalhe && F_Titulo_Pagar_Detalhe->Owner() == this) {
        F_Titulo_Pagar_Detalhe->Free();
        F_Titulo_Pagar_Detalhe = nullptr;
    }
    if (F_Titulo_Pagar_DataPagamento && F_Titulo_Pagar_DataPagamento->Owner() == this) {
        F_Titulo_Pagar_DataPagamento->Free();
        F_Titulo_Pagar_DataPagamento = nullptr;
    }
    if (F_Titulo_Pagar == this) F_Titulo_Pagar = nullptr;
}

// Replaces the helper forms with new ones owned by this form, and records the state a search
// starts from. An earlier instance's helpers are freed first, so the globals refer to the latest
// instance's forms.
void TF_Titulo_Pagar::FormCreate(TObject* Sender) {
    TF_EntryGrid2::FormCreate(Sender);
    if (!F_Titulo_Pagar) F_Titulo_Pagar = this;
    for (TComponent** g : {reinterpret_cast<TComponent**>(&F_Titulo_Pagar_Detalhe),
                           reinterpret_cast<TComponent**>(&F_Titulo_Pagar_DataPagamento)}) {
        if (*g) {
            // The global is cleared before the old form is freed, so code that runs during its
            // destruction and tests the pointer finds null instead of a form being torn down. An
            // exception raised by the old form is dropped, and the new ones are still created.
            TComponent* antigo = *g;
            *g = nullptr;
            try {
                antigo->Free();
            } catch (...) {
            }
        }
    }
    F_Titulo_Pagar_Detalhe = Create<TF_Titulo_Pagar_Detalhe>(this);
    F_Titulo_Pagar_DataPagamento = Create<TF_Titulo_Pagar_DataPagamento>(this);
    MainTable = Q_TituloPagar;
    // The detail form edits the same dataset as the grid, which is why its posts pass through the
    // handlers of this form.
    F_Titulo_Pagar_Detalhe->MainTable = Q_TituloPagar;
    // While this is "O", the BeforeDelete handler lets go titles that came from other screens.
    // FormShow changes it to "T", so the exception holds only until the form is shown.
    v_origem = "O";
    vCapitalGiro = 0;
    // Keeps the statement as built, before any search has switched its fragments. AbreTitulos goes
    // back to this text, so the copy must be taken before the first open.
    sql_titulo_pagar = Q_TituloPagar->SQL.Text();
    Q_BloqueiaAlteracaoTitulo->Close();
    Q_BloqueiaAlteracaoTitulo->ParamByName("CODIGO_EMPRESA")->SetValue(EmpresaAtual());
    Q_BloqueiaAlteracaoTitulo->Open();
}

// Translates the combo position into a company code. With nothing chosen, or a position beyond the
// list, it returns 0, the same code as the entry for all companies.
double TF_Titulo_Pagar::EmpresaEscolhida() const {
    int i = Combo_Empresa->ItemIndex();
    return i >= 0 && i < static_cast<int>(CodigosEmpresa.size()) ? CodigosEmpresa[static_cast<size_t>(i)] : 0;
}

// Selects the entry with this code; when no entry has it, the current choice stays.
void TF_Titulo_Pagar::SelecionaEmpresa(double Codigo) {
    for (size_t i = 0; i < CodigosEmpresa.size(); ++i)
        if (CodigosEmpresa[i] == Codigo) Combo_Empresa->SetItemIndex(static_cast<int>(i));
}

// Prepares the screen and runs the first search. The company list and the operators have to be in
// place before B_PesquisaClick, because the search reads both.
void TF_Titulo_Pagar::FormShow(TObject* Sender) {
    Q_Empresa->Close();
    Q_Empresa->Open();
    Combo_Empresa->Items()->Clear();
    CodigosEmpresa.clear();
    // Names and codes are added in the same pass, so position i in the combo is position i in
    // CodigosEmpresa. Sorting or changing one of them alone would filter by the wrong company.
    for (Q_Empresa->First(); !Q_Empresa->Eof(); Q_Empresa->Next()) {
        Combo_Empresa->Items()->Add(Q_Empresa->FieldByName("RAZAO_SOCIAL")->AsString());
        CodigosEmpresa.push_back(Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat());
    }
    SelecionaEmpresa(0);
    ComboBox1->SetItemIndex(0);
    // Called by hand so that the operators fit the first field without relying on the change event
    // being raised by the assignment above.
    ComboBox1Change(ComboBox1);
    titulo = utiliza_devolucao = v_CadastroContrato = 0;
    // From here on, titles that came from entry notes, contracts, advances or conversion cannot be
    // deleted in this screen.
    v_origem = "T";
    B_Recibo->SetVisible(VarToStr(ValorConfiguracao("Recibo_Titulo_Pagar")) == "1");
    B_PesquisaClick(this);
    SetMaintableFiltro(Q_TituloPagar);
    // Takes the saved text and not the query's current one, which the search above has already
    // rewritten.
    SQL_INICIAL_Filtro = sql_titulo_pagar;
    // Fills the three flags with what the user may not do; the insert and delete buttons follow
    // them.
    LeDireitosTela(NO_Insert, NO_Update, NO_Delete);
    B_Novo->SetEnabled(!NO_Insert);
    B_Exclui->SetEnabled(!NO_Delete);
}

// Offers the operators that suit the chosen field and goes back to the first one. The key (1), the
// dates (6 to 8) and the value (9) get the six comparisons, starting at "=". The others also get
// the three text operators, starting at "Contendo". The supplier code, index 10, counts as text
// here and in BeforeOpen.
void TF_Titulo_Pagar::ComboBox1Change(TObject*) {
    static const char* const ops[] = {"=", "<", "<=", ">", ">=", "<>"};
    int i = ComboBox1->ItemIndex();
    bool numerico = i == 1 || (i >= 6 && i <= 9);
    ComboBox2->Items()->Clear();
    if (!numerico)
        for (const char* o : {"Contendo", "Iniciado", "Finalizado"}) ComboBox2->Items()->Add(o);
    for (const char* o : ops) ComboBox2->Items()->Add(o);
    ComboBox2->SetItemIndex(0);
}

// Starts a search from the saved statement, which discards what the previous search did to the
// SQL. The text is assigned before the parameter, since the parameters belong to the statement. A
// company or key of 0 means no filter on it.
void TF_Titulo_Pagar::AbreTitulos(double Empresa, double Chave, bool Aberto, bool Liquidado, bool Vencido,
                                  int RetornoPagFor) {
    Q_TituloPagar->Close();
    Q_TituloPagar->SQL.SetText(sql_titulo_pagar);
    Q_TituloPagar->ParamByName("RETORNO_PAGFOR")->SetValue(Variant(RetornoPagFor));
    ReabreTitulos(Empresa, Chave, Aberto, Liquidado, Vencido);
}

// Opens again with the statement in place, passing the filters as parameters that BeforeOpen picks
// up when Open fires it. RETORNO_PAGFOR is not a parameter of this method, so it keeps the value
// of the last full search.
void TF_Titulo_Pagar::ReabreTitulos(double Empresa, double Chave, bool Aberto, bool Liquidado, bool Vencido) {
    Q_TituloPagar->Close();
    Q_TituloPagar->ParamByName("EMPRESA")->SetValue(Variant(Empresa));
    Q_TituloPagar->ParamByName("USUARIO")->SetValue(Variant(UsuarioAtual()));
    Q_TituloPagar->ParamByName("CHAVE")->SetValue(Variant(Chave));
    Q_TituloPagar->ParamByName("ABERTO")->SetValue(Variant(Aberto ? "S" : "N"));
    Q_TituloPagar->ParamByName("LIQUIDADO")->SetValue(Variant(Liquidado ? "S" : "N"));
    Q_TituloPagar->ParamByName("VENCIDO")->SetValue(Variant(Vencido ? "S" : "N"));
    Q_TituloPagar->Open();
}

void TF_Titulo_Pagar::Combo_EmpresaCloseUp(TObject*) {
    // Uses the current check boxes, but a change to the PagFor box takes effect only with the
    // search button.
    ReabreTitulos(EmpresaEscolhida(), 0, CB_Abertos->Checked(), CB_Liquidados->Checked(), CB_Vencidos->Checked());
}

void TF_Titulo_Pagar::FormKeyPress(TObject* Sender, char32_t& Key) {
    // Enter walks the grid's columns, from the last back to the first.
    if (Key == 13 && ProximaColunaGrid(ActiveControl())) {
        // Zeroing the key marks it as handled, so the base form does not also act on the Enter.
        Key = 0;
        return;
    }
    TF_EntryGrid2::FormKeyPress(Sender, Key);
}

void TF_Titulo_Pagar::B_PesquisaClick(TObject*) {
    TCursor antes = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    // Puts the cursor back when the method is left, also when the search ends in an exception such
    // as a mistyped date.
    struct Volta {
        TCursor c;
        ~Volta() { Screen->SetCursor(c); }
    } volta{antes};
    AbreTitulos(EmpresaEscolhida(), 0, CB_Abertos->Checked(), CB_Liquidados->Checked(), CB_Vencidos->Checked(),
                CB_PagFor->Checked() ? 1 : 0);
}

// ---------------------------------------------------------------- criteria

void TF_Titulo_Pagar::Q_TituloPagarBeforeOpen(TDataSet*) {
    // Runs before each open and rebuilds the statement in a fixed order: save the filter values,
    // switch the fragments off, choose and switch on the needed ones, restore the values, and last
    // apply the operator and the searched word. Switching fragments rewrites the SQL, which is why
    // the values are read first and set again afterwards.
    TQuery& q = *Q_TituloPagar;
    // The status and key parameters travel outside the statement: keep them across the rewrite.
    auto valor = [&](const char* n) {
        TParam* p = q.Params.FindParam(n);
        return p ? p->Value() : Variant::Null();
    };
    Variant empresa = valor("EMPRESA"), chave = valor("CHAVE"), aberto = valor("ABERTO"),
            liquidado = valor("LIQUIDADO"), vencido = valor("VENCIDO"), retorno = valor("RETORNO_PAGFOR");
    // Clears the fragments of the previous open; without this, filters would pile up when
    // ReabreTitulos keeps the old text.
    AlternaTrechoSQL(q, kFragmentos, false);
    // The server's date without the time, because the criteria compare it with truncated due
    // dates. A title due today therefore is not yet overdue at any hour.
    q.ParamByName("HOJE")->SetValue(Variant(DateOf(DataHoraServidor())));
    std::string usuario = Trim(UsuarioAtual());
    // The employee record says whether the user may see other people's titles. No record, an empty
    // value or 0 adds CRITERIO-U, which limits the list to titles the user created.
    Variant ve = ValorSql("SELECT VISUALIZAR_TITULO_PAGAR FROM KODRU_RH.FUNCIONARIO WHERE UPPER(USERNAME) = :U",
                        {{"U", Variant(AnsiUpperCase(usuario))}});
    // Switched on in every search: a title shows up only if its species was granted to the user,
    // whatever the other filters say.
    std::vector<std::string> ligar = {"CRITERIO-U2"};
    if (ve.IsNullOrEmpty() || ve.AsInteger() == 0) ligar.push_back("CRITERIO-U");
    if (!empresa.IsNullOrEmpty() && empresa.AsFloat() != 0) ligar.push_back("CRITERIO-E");
    if (!retorno.IsNullOrEmpty() && retorno.AsInteger() == 1) ligar.push_back("CRITERIO-R");
    // A key different from 0 asks for one title. The typed word is then ignored, and
    // FragmentosStatus is told about it when it picks the status fragments.
    bool temChave = !chave.IsNullOrEmpty() && chave.AsFloat() != 0;
    if (temChave) ligar.push_back("CRITERIO-01");
    for (const std::string& f :
         FragmentosStatus(VarToStr(aberto) == "S", VarToStr(liquidado) == "S", VarToStr(vencido) == "S", temChave))
        ligar.push_back(f);
    int campo = ComboBox1->ItemIndex();
    std::string palavra = Trim(Word_Search->Text());
    std::string nomeCampo;
    // 14 is the number of entries in kCampos and must grow with it. An empty word means no field
    // criterion.
    if (!palavra.empty() && campo >= 0 && campo < 14 && !temChave) {
        // Two digits, to match the fragment names: index 3 gives "03" and so CRITERIO-03.
        nomeCampo = FormatFloat("00", campo);
        ligar.push_back("CRITERIO-" + nomeCampo);
    }
    AlternaTrechoSQL(q, ligar, true);
    q.ParamByName("USUARIO")->SetValue(Variant(usuario));
    // Sets a parameter only if the statement has it, so a missing one is passed over without an
    // error.
    auto define = [&](const char* n, const Variant& v) {
        if (TParam* p = q.Params.FindParam(n)) p->SetValue(v);
    };
    define("EMPRESA", empresa);
    define("CHAVE", chave);
    define("ABERTO", aberto);
    define("LIQUIDADO", liquidado);
    define("VENCIDO", vencido);
    define("RETORNO_PAGFOR", retorno);
    if (!nomeCampo.empty()) {
        std::string op = ComboBox2->Text();
        // The fragments are written with "="; this puts the chosen operator inside the one for the
        // searched field. It has to come after the fragment was switched on.
        q.SQL.SetText(AplicaOperadorCriterio(q.SQL.Text(), "CRITERIO-" + nomeCampo, op));
        int caixa = RB_Maiusculas->Checked() ? 0 : RB_Minusculas->Checked() ? 1 : 2;
        // The value is adapted to both the letter case and the operator, so it has to be prepared
        // with the same operator text given to AplicaOperadorCriterio.
        std::string v = ValorCriterio(Word_Search->Text(), caixa, op);
        TParam* p = q.ParamByName(kParametros[campo]);
        // Converts by position in kParametros: the key and the value as numbers, 6 to 8 as dates,
        // the rest as text. Text that is no valid number or date raises an exception here, and the
        // query is not opened.
        if (campo == 1 || campo == 9) p->SetValue(Variant(StrToFloat(v)));
        else if (campo >= 6 && campo <= 8) p->SetValue(Variant(StrToDate(v)));
        else p->SetValue(Variant(v));
        // The statement was replaced again when the operator went in, so the user, company, key
        // and day are given their values once more.
        define("USUARIO", Variant(usuario));
        define("EMPRESA", empresa);
        define("CHAVE", chave);
        q.ParamByName("HOJE")->SetValue(Variant(DateOf(DataHoraServidor())));
    }
}

void TF_Titulo_Pagar::Q_TituloPagarAfterOpen(TDataSet*) {
    // Amounts show two decimals and the exchange rates below show four. FindField returns null for
    // an absent column, so a changed select list does not break the open.
    for (const char* c : {"VALOR", "VALOR_TITULO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO",
                          "MULTA", "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS",
                          "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_ATUALIZADO", "VALOR_ATUALIZADO_DOLAR", "VALOR_TOTAL",
                          "VALOR_LIQUIDO_DOLAR"})
        if (TField* f = Q_TituloPagar->FindField(c)) f->DisplayFormat = ",0.00";
    for (const char* c : {"VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"})
        if (TField* f = Q_TituloPagar->FindField(c)) f->DisplayFormat = ",0.0000";
    // "&Imprime" lists the grid's visible columns of what was found.
    B_Print->SetEnabled(!Q_TituloPagar->IsEmpty());
    Imprime1->SetEnabled(B_Print->Enabled());
}

// The current title's colour in the grid: white on the selected row of the focused grid, red
// when open and overdue, blue when open, the grid's own colour once liquidated.
TColor TF_Titulo_Pagar::CorDoTitulo(bool LinhaSelecionada) const {
    if (LinhaSelecionada) return clWhite;
    TQuery* q = Q_TituloPagar;
    // A settled title keeps whatever colour the canvas font already has, so this test must come
    // before the due date is looked at.
    if (!q->FieldByName("DATA_BAIXA")->IsNull()) return DBGrid1->Canvas()->Font()->Color();
    // Uses the day the search ran with, so the colours agree with the overdue filter even if the
    // form stays open past midnight.
    const Variant hoje = q->ParamByName("HOJE")->Value();
    TField* vencimento = q->FieldByName("DATA_VENCIMENTO");
    // Whole days are compared: with the search run on 10/05, a title due 10/05 at 14:00 is blue
    // and one due 09/05 is red. Without a due date it is blue.
    if (!hoje.IsNullOrEmpty() && !vencimento->IsNull() && std::floor(vencimento->AsFloat()) < std::floor(hoje.AsFloat()))
        return clRed;
    return clBlue;
}

// ---------------------------------------------------------------- record rules

void TF_Titulo_Pagar::Q_TituloPagarAfterInsert(TDataSet* d) {
    // Fills a new record in layers: fixed defaults first, then the user's species and the
    // company's currency, and last the entry note, which overrides earlier values. Moving the note
    // block up would let the defaults overwrite it.
    auto F = [d](const char* n) { return d->FieldByName(n); };
    // The key is taken at once and not at saving time, because BeforePost already uses it to look
    // up the description and the occurrences.
    F("SEQUENCIAL_TITULO_PAGAR")->SetValue(Variant(ProximaSequencia("KODRU_FIN.SQ_TITULO_PAGAR")));
    // With the entry for all companies chosen there is no single company to use, so the session's
    // current one is taken.
    double empresa = EmpresaEscolhida() != 0 ? EmpresaEscolhida() : EmpresaAtual().AsFloat();
    F("CODIGO_EMPRESA")->SetValue(Variant(empresa));
    F("RAZAO_SOCIAL_EMPRESA")->SetValue(BuscaValor("KODRU_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Variant(empresa)));
    // The place of collection comes from the parameters of the session's company, not of the
    // company chosen in the combo, and falls back to the session's company itself.
    Variant local = BuscaValor("KODRU_FIN.PARAMETROS", "CODIGO_EMPRESA_LOCAL_TIT_PAGAR", "CODIGO_EMPRESA", "", EmpresaAtual());
    if (local.IsNullOrEmpty()) local = EmpresaAtual();
    F("CODIGO_EMPRESA_LOCAL")->SetValue(local);
    F("RAZAO_SOCIAL_LOCAL")->SetValue(BuscaValor("KODRU_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", local));
    F("CODIGO_USUARIO")->SetValue(Variant(CodigoUsuarioAtual()));
    // An origin beginning with "D" is what makes the emission date subject to the permitted
    // window; see habilitarDataEmissao.
    F("ORIGEM")->SetValue(Variant("D"));
    F("USUARIO_CRIACAO")->SetValue(Variant(UsuarioAtual()));
    F("MODALIDADE_PAGAMENTO")->SetValue(Variant("00"));
    // Zeros instead of nulls. Several of these, such as VALOR, DESCONTO, TAXA_BOLETO and
    // VALOR_CARTEIRA, are inserted without NVL and would otherwise be stored as null.
    for (const char* c : {"VALOR", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA",
                          "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS", "VALOR_CARTEIRA",
                          "TAXA_BOLETO", "VALOR_FECHAMENTO_CAMBIO"})
        F(c)->SetValue(Variant(0.0));
    // The stored letter and the sign on screen go together: P with "%", V with "$".
    // AtualizaTipoDesconto derives the letter from the sign again before posting.
    F("TIPO_DESCONTO")->SetValue(Variant("P"));
    F("DESC_TIPO_DESCONTO")->SetValue(Variant("%"));
    // The first species granted to the user: DUP, then TIT, then any.
    {
        // The query has no owner, so the smart pointer frees it when the block ends, also after an
        // exception.
        std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(
            "SELECT E.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_ESPECIE, E.DESCRICAO FROM KODRU_FIN.ESPECIE_TITULO E,"
            " KODRU_FIN.ESPECIE_TITULO_USUARIO U WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO"
            " AND UPPER(U.USUARIO) = :USUARIO ORDER BY DECODE(E.CODIGO_ESPECIE,'DUP',1,'TIT',2,3), E.SEQUENCIAL_ESPECIE_TITULO");
        q->ParamByName("USUARIO")->SetValue(Variant(UsuarioChave()));
        q->Open();
        // Only the first row is used, and the ORDER BY decides which it is. A user with no species
        // gets an empty one, and step 12 of BeforePost then refuses the record.
        if (!q->IsEmpty()) {
            F("SEQUENCIAL_ESPECIE_TITULO")->SetValue(q->Fields[0]->Value());
            F("CODIGO_ESPECIE")->SetValue(q->Fields[1]->Value());
            F("DESCRICAO_ESPECIE_TITULO")->SetValue(q->Fields[2]->Value());
        }
    }
    Variant indice = BuscaValor("KODRU_FIS.EMPRESA", "CODIGO_INDICE", "CODIGO_EMPRESA", "", Variant(empresa));
    if (!indice.IsNullOrEmpty()) {
        F("CODIGO_INDICE")->SetValue(indice);
        F("DESCRICAO_INDICE")->SetValue(BuscaValor("KODRU_FIN.INDICE", "DESCRICAO", "CODIGO_INDICE", "", indice));
    }
    // Copies the format that AfterOpen gave to VALOR.
    for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"}) F(c)->DisplayFormat = F("VALOR")->DisplayFormat;
    // Two tests, since the callback may be unset, or set but with no note to offer at the moment.
    if (NotaEntradaAtual) {
        if (auto nota = NotaEntradaAtual()) {
            F("SEQUENCIAL_NOTA_ENTRADA")->SetValue(Variant(nota->SequencialNotaEntrada));
            F("CODIGO_EMPRESA")->SetValue(Variant(nota->CodigoEmpresa));
            // A note with supplier code 0 belongs to a customer, as with returned goods, so the
            // customer's code is filled instead.
            if (nota->CodigoFornecedor == 0) F("CODIGO_CLIENTE")->SetValue(Variant(nota->CodigoCliente));
            else F("CODIGO_FORNECEDOR")->SetValue(Variant(nota->CodigoFornecedor));
            // Origin "M" ties the title to its note: the emission window no longer applies, and
            // BeforeDelete refuses to remove it from this screen once the form was shown.
            F("ORIGEM")->SetValue(Variant("M"));
            F("VALOR")->SetValue(Variant(nota->ValorTotal));
            // The note number is written without decimals or separators: 1234 becomes "1234" in
            // both number fields.
            F("NUMERO_TITULO")->SetValue(Variant(FormatFloat("0", nota->NotaEntrada)));
            F("NUMERO_TITULO_BANCO")->SetValue(Variant(FormatFloat("0", nota->NotaEntrada)));
            // The species is looked for in three places: the note's category, then the default in
            // the materials parameters of the note's company, and last the species code carried by
            // the note.
            Variant especie = BuscaValor("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_ESPECIE_TITULO",
                                         "SEQUENCIAL_CATEGORIA_ENTRADA", "", Variant(nota->SequencialCategoriaEntrada));
            if (especie.IsNullOrEmpty())
                especie = BuscaValor("KODRU_MAT.PARAMETRO_MATERIAIS", "SEQUENCIAL_ESPECIE_DEFAULT", "CODIGO_EMPRESA", "",
                                     Variant(nota->CodigoEmpresa));
            if (!especie.IsNullOrEmpty()) {
                F("SEQUENCIAL_ESPECIE_TITULO")->SetValue(especie);
                F("CODIGO_ESPECIE")->SetValue(
                    BuscaValor("KODRU_FIN.ESPECIE_TITULO", "CODIGO_ESPECIE", "SEQUENCIAL_ESPECIE_TITULO", "", especie));
                F("DESCRICAO_ESPECIE_TITULO")->SetValue(
                    BuscaValor("KODRU_FIN.ESPECIE_TITULO", "DESCRICAO", "SEQUENCIAL_ESPECIE_TITULO", "", especie));
            } else {
                F("SEQUENCIAL_ESPECIE_TITULO")->SetValue(
                    BuscaValor("KODRU_FIN.ESPECIE_TITULO", "SEQUENCIAL_ESPECIE_TITULO", "CODIGO_ESPECIE", "",
                               Variant(nota->Especie)));
            }
            F("RAZAO_SOCIAL_FORNECEDOR")->SetValue(
                BuscaValor("KODRU_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", "", Variant(nota->CodigoFornecedor)));
        }
    }
    // The emission date is the server's: the window it is checked against is the server's too.
    F("DATA_EMISSAO")->SetValue(Variant(DateOf(DataHoraServidor())));
}

// The number of days back a standalone title may be dated. A missing parameter gives 0, which
// switches the emission date rule off.
int TF_Titulo_Pagar::DiasEmissaoTituloAvulso() {
    Variant v = BuscaValor("KODRU_FIS.PARAMETRO_CONTABIL", "VALOR_N", "NOME", "", Variant("p$dias_emissao_titulo_avulso"));
    return v.IsNullOrEmpty() ? 0 : static_cast<int>(v.AsInteger());
}

// The emission date is open to checking only in a new record, of an origin beginning with "D",
// with a window above zero days. An edited title is therefore not tested again as time passes.
bool TF_Titulo_Pagar::habilitarDataEmissao(TDataSet* d) {
    return d->State() == dsInsert && StartsStr("D", d->FieldByName("ORIGEM")->AsString()) && DiasEmissaoTituloAvulso() > 0;
}

// Returns true when the rule does not apply or the date is inside the window, both ends included.
// With 5 days and today 20/03, dates from 15/03 to 20/03 pass, while 14/03 and 21/03 do not. It
// only warns and returns false; the abort is left to BeforePost.
bool TF_Titulo_Pagar::ValidaDataEmissao(TDataSet* d) {
    if (!habilitarDataEmissao(d)) return true;
    int n = DiasEmissaoTituloAvulso();
    double hoje = DateOf(DataHoraServidor());
    double emissao = std::floor(d->FieldByName("DATA_EMISSAO")->AsFloat());
    if (emissao >= hoje - n && emissao <= hoje) {
        // Once accepted, the date field is locked and greyed, so it cannot be moved after the
        // check.
        if (F_Titulo_Pagar_Detalhe) {
            F_Titulo_Pagar_Detalhe->DBDateEdit1->SetEnabled(false);
            F_Titulo_Pagar_Detalhe->DBDateEdit1->SetColor(clBtnFace);
        }
        return true;
    }
    Application->MessageBox("Data de Emissão não permitida!\n Informe uma data entre " +
                                FormatDateTime("dd/mm/yyyy", hoje - n) + " e " + FormatDateTime("dd/mm/yyyy", hoje),
                            "Atenção", MB_OK | MB_ICONWARNING);
    return false;
}

void TF_Titulo_Pagar::AtualizaTipoDesconto() {
    TField* f = Q_TituloPagar->FieldByName("TIPO_DESCONTO");
    // Anything other than "%", an empty sign included, is stored as V.
    f->SetValue(Variant(Q_TituloPagar->FieldByName("DESC_TIPO_DESCONTO")->AsString() == "%" ? "P" : "V"));
}

void TF_Titulo_Pagar::Q_TituloPagarBeforePost(TDataSet* d) {
    // Completes and checks the record in numbered steps, and a failed step aborts the post so the
    // record stays in editing. The order carries meaning: step 3 finds the species key that step
    // 12 tests, and values set by earlier steps remain in the record when a later one refuses it.
    auto F = [d](const char* n) { return d->FieldByName(n); };
    auto vazio = [&](const char* n) { return F(n)->IsNull() || F(n)->AsString().empty(); };
    const std::string usuario = UsuarioChave();
    // 1
    if (vazio("MODALIDADE_PAGAMENTO")) F("MODALIDADE_PAGAMENTO")->SetValue(Variant("00"));
    // 2
    if (vazio("RAZAO_SOCIAL_FORNECEDOR")) Erro("Fornecedor inexistente ou inativo!");
    // 3
    F("SEQUENCIAL_ESPECIE_TITULO")->SetValue(
        BuscaValor("KODRU_FIN.ESPECIE_TITULO", "SEQUENCIAL_ESPECIE_TITULO", "CODIGO_ESPECIE", "", F("CODIGO_ESPECIE")->Value()));
    // 4
    Variant desc = ValorSql("SELECT KODRU_FIN.DESCRICAO_TITULO(:K) FROM DUAL", {{"K", F("SEQUENCIAL_TITULO_PAGAR")->Value()}});
    // Cut to 40 characters. FAVORECIDO comes from a join and is in neither the insert nor the
    // update, so this changes only what is shown.
    if (!desc.IsNullOrEmpty()) F("FAVORECIDO")->SetValue(Variant(Copy(desc.AsString(), 1, 40)));
    const std::string origem = F("ORIGEM")->AsString();
    // 5
    if (origem == "C") {
        // For origin "C" the document holds the enrolment number, and its course must belong to
        // the title's company. Text that is not a whole number raises an exception here and stops
        // the post.
        int matricula = StrToInt(F("DOCUMENTO")->AsString());
        Variant n = ValorSql(
            "SELECT COUNT(*) FROM KODRU_ACAD.MATRICULA M, KODRU_ACAD.SERIE S, KODRU_ACAD.CURSO C WHERE M.ID_MATRICULA = :M"
            " AND S.ID_SERIE = M.ID_SERIE AND C.ID_CURSO = S.ID_CURSO AND C.CODIGO_EMPRESA = :E",
            {{"M", Variant(matricula)}, {"E", F("CODIGO_EMPRESA")->Value()}});
        if (n.AsInteger() == 0) Erro("A matrícula informada não pertence a mesma empresa do título!");
    }
    // 6
    if (F_Titulo_Pagar_Detalhe && F_Titulo_Pagar_Detalhe->Q_Custo_Titulo_Pagar->Active() &&
        !F_Titulo_Pagar_Detalhe->Q_Custo_Titulo_Pagar->IsEmpty()) {
        // The limit is that of the collecting company, and it is looked at only when the detail
        // form has cost rows loaded.
        Variant dias = BuscaValor("KODRU_FIN.PARAMETROS", "DIAS_VENCIMENTO_FUTURO_PAGAR", "CODIGO_EMPRESA", "",
                                  F("CODIGO_EMPRESA_LOCAL")->Value());
        // An empty or zero limit means no limit, and missing dates are not judged. With a limit of
        // 30, a title issued 01/03 and due 31/03 is 30 days long and passes; due 01/04 makes 31
        // and is refused.
        if (!dias.IsNullOrEmpty() && dias.AsFloat() > 0 && !F("DATA_VENCIMENTO")->IsNull() && !F("DATA_EMISSAO")->IsNull() &&
            std::floor(F("DATA_VENCIMENTO")->AsFloat()) - std::floor(F("DATA_EMISSAO")->AsFloat()) > dias.AsFloat())
            Informa("Data vencimento maior que " + VarToStr(dias) + " dias!");
    }
    // 7
    if (!F("CODIGO_FORNECEDOR")->IsNull()) {
        // Two separate states are checked: that of the supplier and that of the entity behind it.
        // A title with a customer and no supplier skips this step.
        auto forn = BuscaRegistro("KODRU_MAT.FORNECEDOR", "SITUACAO, ID_ENTIDADE", "CODIGO_FORNECEDOR", "",
                                  F("CODIGO_FORNECEDOR")->Value());
        if (forn) {
            if (forn->ParamByName("SITUACAO")->AsString() == "I") Erro("ATENÇÃO: Este fornecedor está inativo !");
            // An empty entity number skips the second check, and StrToFloat is not given an empty
            // text.
            std::string ent = forn->ParamByName("ID_ENTIDADE")->AsString();
            if (!ent.empty() && EntidadeAtiva(StrToFloat(ent)) == 0)
                Erro("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
        }
    }
    // 8
    if (origem == "T" && F("CONTRATO_CAMBIO")->AsInteger() == 0 &&
        (F("ID_CONTRATO_CAMBIO")->IsNull() || F("ID_CONTRATO_CAMBIO")->AsFloat() == 0)) {
        // A title of contract origin without an exchange contract must name a contract. That
        // contract has to be of type FO, DP or CG, and either have no supplier or have the same
        // one as the title.
        if (F("ID_CONTRATO")->IsNull() || F("ID_CONTRATO")->AsFloat() == 0) Aviso("É necessário informar o contrato !");
        Variant n = ValorSql(
            "SELECT COUNT(*) FROM KODRU_FIN.CONTRATO C, KODRU_FIN.TIPO_CONTRATO TC WHERE C.ID_CONTRATO = :C"
            " AND TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO AND TC.TIPO IN ('FO','DP','CG')"
            " AND (C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = :F)",
            {{"C", F("ID_CONTRATO")->Value()}, {"F", F("CODIGO_FORNECEDOR")->Value()}});
        if (n.AsInteger() == 0) Aviso("Este contrato não pertence a este fornecedor !");
    }
    // 9
    Q_Ocorrencias->Close();
    // The allowance is the sum of the occurrences, and a value typed by hand does not survive the
    // post: occurrences of 10.00 and 5.50 make it 15.50.
    Q_Ocorrencias->ParamByName("SEQUENCIAL_TITULO_PAGAR")->SetValue(F("SEQUENCIAL_TITULO_PAGAR")->Value());
    Q_Ocorrencias->Open();
    double abatimento = Q_Ocorrencias->IsEmpty() ? 0 : Q_Ocorrencias->Fields[0]->AsFloat();
    // The null test is needed because a null reads as 0 and would look equal to a total of 0,
    // leaving the field empty. An equal value is not written again.
    if (F("ABATIMENTO")->AsFloat() != abatimento || F("ABATIMENTO")->IsNull()) F("ABATIMENTO")->SetValue(Variant(abatimento));
    // 10
    auto permitida = [&](const Variant& e) {
        // Counts the company among those the user is permitted. It runs for the title's company
        // and again for the place of collection, reopening the query with the new code.
        Q_ValidaEmpresa->Close();
        Q_ValidaEmpresa->ParamByName("CODIGO_EMPRESA")->SetValue(e);
        Q_ValidaEmpresa->Open();
        return Q_ValidaEmpresa->Fields[0]->AsInteger() > 0;
    };
    if (!permitida(F("CODIGO_EMPRESA")->Value())) Erro("Empresa não permitida para este usuário! ");
    if (!permitida(F("CODIGO_EMPRESA_LOCAL")->Value())) Erro("Local de Cobrança não permitido para este usuário! ");
    // 11
    if (F("DESCONTO")->AsFloat() != 0 && F("DATA_DESCONTO")->IsNull()) {
        MessageDlg("Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. Por favor, verifique!",
                   mtError, {mbOK});
        // The focus must move before the abort, so the message is shown here instead of through
        // Erro, which would not return. Step 12 does the same for the species field.
        if (F_Titulo_Pagar_Detalhe) Foca(F_Titulo_Pagar_Detalhe->DBDateEdit4);
        Abort();
    }
    // 12
    Variant concedida = ValorSql(
        "SELECT COUNT(*) FROM KODRU_FIN.ESPECIE_TITULO_USUARIO WHERE ID_ESPECIE_TITULO = :E AND UPPER(USUARIO) = :U",
        {{"E", F("SEQUENCIAL_ESPECIE_TITULO")->Value()}, {"U", Variant(usuario)}});
    // The search hides species that were not granted, but the editor accepts a typed code, so the
    // grant is tested again against the table.
    if (concedida.AsInteger() == 0) {
        MessageDlg("Espécie de título não permitida para o usuário! Por favor, verifique!", mtError, {mbOK});
        if (F_Titulo_Pagar_Detalhe) Foca(F_Titulo_Pagar_Detalhe->DBEdit15);
        Abort();
    }
    // 13
    AtualizaTipoDesconto();
    // 14
    if (!ValidaDataEmissao(d)) Abort();
    // 15
    if (F("CODIGO_FAVORECIDO")->IsNull() || F("CODIGO_FAVORECIDO")->AsFloat() <= 0) {
        // Without a beneficiary the account is cleared, so the one found for an earlier
        // beneficiary does not stay on the title.
        F("ID_CONTA_CORRENTE_ENTIDADE")->Clear();
    } else {
        // Finds the account that links the supplier's entity to the beneficiary's. Of several, the
        // lowest key is taken; with none, MIN gives null and the field is emptied.
        Variant conta = ValorSql(
            "SELECT MIN(C.ID_CONTA_CORRENTE_ENTIDADE) FROM KODRU_FIN.CONTA_CORRENTE_ENTIDADE C, KODRU_MAT.FORNECEDOR F,"
            " KODRU_MAT.FORNECEDOR FV WHERE F.CODIGO_FORNECEDOR = :F AND FV.CODIGO_FORNECEDOR = :FV"
            " AND C.ID_ENTIDADE = F.ID_ENTIDADE AND C.ID_ENTIDADE_FAVORECIDO = FV.ID_ENTIDADE",
            {{"F", F("CODIGO_FORNECEDOR")->Value()}, {"FV", F("CODIGO_FAVORECIDO")->Value()}});
        F("ID_CONTA_CORRENTE_ENTIDADE")->SetValue(conta);
        // Applies when an existing title goes from its old beneficiary to another one and payment
        // approval is in use. A new title has nothing approved yet.
        if (d->State() == dsEdit && F("CODIGO_FAVORECIDO")->Value() != F("CODIGO_FAVORECIDO")->OldValue() &&
            Configuracao1("APROVACAO_PAGAMENTO")) {
            // Asks the table and not the loaded record, so an approval given by someone else since
            // the search still counts. Species that need no approval are left out.
            Variant aprovado = ValorSql(
                "SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR T, KODRU_FIN.ESPECIE_TITULO E WHERE T.SEQUENCIAL_TITULO_PAGAR = :K"
                " AND E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO AND T.SITUACAO_APROVACAO = 'A'"
                " AND E.NECESSITA_APROVACAO = 1",
                {{"K", F("SEQUENCIAL_TITULO_PAGAR")->Value()}});
            if (aprovado.AsInteger() > 0)
                Erro("Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário desfaça o processo de aprovação!");
        }
    }
}

void TF_Titulo_Pagar::Q_TituloPagarAfterPost(TDataSet*) {
    if (!F_Titulo_Pagar_Detalhe) return;
    // The cost generation runs inside the save, after the title reached the database.
    F_Titulo_Pagar_Detalhe->gerar_custo_pendente = true;
    // With data replication in use, the company cannot be changed once the title was posted, so
    // its field and lookup button are locked.
    if (Configuracao1("utiliza_replicacao_dados") && !Q_TituloPagar->FieldByName("CODIGO_EMPRESA")->IsNull()) {
        F_Titulo_Pagar_Detalhe->DBEdit20->SetReadOnly(true);
        F_Titulo_Pagar_Detalhe->DBEdit20->SetColor(clBtnFace);
        F_Titulo_Pagar_Detalhe->b_Empresa->SetEnabled(false);
    }
    F_Titulo_Pagar_Detalhe->ItensOrigem();
}

void TF_Titulo_Pagar::Q_TituloPagarAfterEdit(TDataSet* d) {
    // When editing starts, refreshes the approval state and the due date from the database, since
    // the row may have been loaded long ago and these can change elsewhere.
    if (TField* f = d->FindField("VALOR_LIQUIDO")) f->DisplayFormat = "##,###,##0.00";
    if (F_Titulo_Pagar_Detalhe) F_Titulo_Pagar_Detalhe->ItensOrigem();
    std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(
        "SELECT SITUACAO_APROVACAO, DECODE(SITUACAO_APROVACAO,'N','Pendente','V','Vistado','A','Aprovado','R','Não Aprovado')"
        " SITUACAO, DATA_VENCIMENTO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :K");
    q->ParamByName("K")->SetValue(d->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
    q->Open();
    // The row may not be in the table, as when it is posted but not yet applied or was removed by
    // others; the loaded values are then kept.
    if (q->IsEmpty()) return;
    d->FieldByName("SITUACAO_APROVACAO")->SetValue(q->Fields[0]->Value());
    d->FieldByName("SITUACAO")->SetValue(q->Fields[1]->Value());
    // Written only when different, so an unchanged due date is not touched.
    if (q->Fields[2]->Value() != d->FieldByName("DATA_VENCIMENTO")->Value())
        d->FieldByName("DATA_VENCIMENTO")->SetValue(q->Fields[2]->Value());
}

void TF_Titulo_Pagar::Q_TituloPagarAfterScroll(TDataSet* d) {
    // Keeps the sales order label of the detail form in step with the current row. The tests allow
    // scrolling to happen while the form or its label does not exist yet, and an empty result
    // passes null.
    if (F_Titulo_Pagar_Detalhe && F_Titulo_Pagar_Detalhe->L_OrdemVenda)
        F_Titulo_Pagar_Detalhe->MostraOrdemVenda(d->IsEmpty() ? Variant::Null() : d->FieldByName("ID_ORDEM_VENDA")->Value());
}

void TF_Titulo_Pagar::Q_TituloPagarBeforeDelete(TDataSet* d) {
    // Two groups of rules, and each refusal aborts the delete. The first protects titles that
    // belong to other screens and is lifted while v_origem is "O"; the second protects titles with
    // an approval history.
    std::string origem = d->FieldByName("ORIGEM")->AsString();
    if (v_origem != "O" && (origem == "M" || origem == "T" || origem == "A" || origem == "O"))
        Informa("Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, Adiantamentos e Conversão por suas respectivas Telas!");
    // Without payment approval in use, the approval history is not looked at and the delete goes
    // on.
    if (!Configuracao1("APROVACAO_PAGAMENTO")) return;
    // Looks in the approval history for a row of the given type, so one entry is enough to block
    // the delete, even if the title's state has changed since. A title both marked and approved
    // gets the message for approved, which is tested first.
    auto existe = [&](const char* tipo) {
        return ValorSql("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR_APROVACAO WHERE SEQUENCIAL_TITULO_PAGAR = :K AND TIPO = :T",
                      {{"K", d->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value()}, {"T", Variant(tipo)}})
                   .AsInteger() > 0;
    };
    if (existe("A")) Informa("Atenção! Não é permitido excluir um título já aprovado!");
    if (existe("V")) Informa("Atenção! Não é permitido excluir um título já vistado!");
    if (existe("R")) Informa("Atenção! Não é permitido excluir um título reprovado!");
}

// ---------------------------------------------------------------- toolbar

void TF_Titulo_Pagar::B_NovoClick(TObject*) {
    // The flags are set before NovoRegistro, which takes over from here. Splitting into
    // instalments is available for a new title and switched off when changing one.
    F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
    F_Titulo_Pagar_Detalhe->b_parcela->SetEnabled(true);
    F_Titulo_Pagar_Detalhe->NovoRegistro(Q_TituloPagar);
}

void TF_Titulo_Pagar::B_AlteraClick(TObject*) {
    if (!Q_TituloPagar->Active() || Q_TituloPagar->IsEmpty()) return;
    // Reads the permission for the company of the selected title, which may differ from the
    // session's company loaded in FormCreate.
    double empresa = Q_TituloPagar->FieldByName("CODIGO_EMPRESA")->AsFloat();
    Q_BloqueiaAlteracaoTitulo->Close();
    Q_BloqueiaAlteracaoTitulo->ParamByName("CODIGO_EMPRESA")->SetValue(Variant(empresa));
    Q_BloqueiaAlteracaoTitulo->Open();
    // No parameter row, or a value of 0, means that marked or approved titles may not be changed.
    bool altera = !Q_BloqueiaAlteracaoTitulo->IsEmpty() && Q_BloqueiaAlteracaoTitulo->Fields[0]->AsInteger() != 0;
    // Both are counts made when the search ran, so a mark given later by another user shows here
    // only after a new search.
    bool semAprovacao = Q_TituloPagar->FieldByName("EXISTE_APROVACAO")->AsInteger() <= 0 &&
                        Q_TituloPagar->FieldByName("EXISTE_VISTO")->AsInteger() <= 0;
    // A title with no marks can be edited whatever the parameter says; one with a mark or an
    // approval needs the parameter to be on.
    if (semAprovacao || altera) {
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
        F_Titulo_Pagar_Detalhe->b_parcela->SetEnabled(false);
        F_Titulo_Pagar_Detalhe->AlteraRegistro(Q_TituloPagar);
    } else {
        // The locked title is still shown, but through ShowModal directly and not through
        // AlteraRegistro, with the flag set to false for the form.
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = false;
        F_Titulo_Pagar_Detalhe->MainTable = Q_TituloPagar;
        F_Titulo_Pagar_Detalhe->ShowModal();
    }
}

void TF_Titulo_Pagar::B_ExcluiClick(TObject*) {
    if (!Q_TituloPagar->Active() || Q_TituloPagar->IsEmpty()) return;
    // The deletion is carried out by the detail form on this dataset, so the rules in BeforeDelete
    // still apply to it.
    F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
    F_Titulo_Pagar_Detalhe->ExcluiRegistro(Q_TituloPagar);
}

void TF_Titulo_Pagar::B_ReciboClick(TObject*) {
    if (!Q_TituloPagar->Active() || Q_TituloPagar->IsEmpty()) return;
    // The current row must be one of the selected rows, because its key, company and number are
    // passed along with the list.
    TBookmarkList* sel = DBGrid1->SelectedRows();
    if (sel->Count() == 0 || !sel->CurrentRowSelected()) {
        MessageDlg("ATENÇÃO: É necessário selecionar o(s) Título(s) !", mtInformation, {mbOK});
        Foca(DBGrid1);
        return;
    }
    std::vector<double> chaves;
    // Reading the keys moves the dataset through the selected rows, so the current position is
    // kept in order to come back to it.
    TBookmark atual = Q_TituloPagar->GetBookmark();
    for (int i = 0; i < sel->Count(); ++i) {
        Q_TituloPagar->GotoBookmark(sel->Items(i));
        chaves.push_back(Q_TituloPagar->FieldByName("SEQUENCIAL_TITULO_PAGAR")->AsFloat());
    }
    // Has to happen before the call below, which reads its last three arguments from the current
    // row; otherwise they would come from the last selected title.
    Q_TituloPagar->GotoBookmark(atual);
    F_Titulo_Pagar_DataPagamento->ImprimeRecibos(chaves, Q_TituloPagar->FieldByName("SEQUENCIAL_TITULO_PAGAR")->AsFloat(),
                                                 Q_TituloPagar->FieldByName("CODIGO_EMPRESA")->AsFloat(),
                                                 Q_TituloPagar->FieldByName("NUMERO_TITULO")->AsString());
}
