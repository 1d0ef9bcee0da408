/*
 * Shows the inbound invoice list with its tabs for XML import and Multi-CTe, turns the filter bar
 * into SQL conditions and hands the chosen invoice to a separately built editor. The constructor
 * builds datasets before controls; FormCreate then keeps the statements' design texts, and a
 * search starts from such a text, puts its condition in place of the FILTRO marker, sets the
 * parameters and opens. Opening the invoice list runs Q_Nota_EntradaBeforeOpen, which switches the
 * SQL sections and derives the lighter count, sort and key statements from the final text. The
 * chosen company is the current row of Q_Empresa, not the combo's value, so code that moves one
 * must move the other. The editor, the XML data and the inbox come from factory hooks that may be
 * empty and are tested before use.
 */
#include "src/invoices/U_Nota_Entrada_Novo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal5Report.h"
#include "src/core/U_Biblioteca.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Sefaz.h"
#include "src/invoices/WS_MDE.h"

// Set by FormCreate; cleared by the destructor when it still points to that form, and by
// FabricaNotaEntrada.Esquece.
TF_Nota_Entrada_Novo* F_Nota_Entrada_Novo = nullptr;
// Left empty, this hook makes EditorNotas return null, and the new, change and delete buttons then
// do nothing.
std::function<INotaEntradaEditor*(TF_Nota_Entrada_Novo* Owner)> CriaEditorNotaEntrada;
// Called from FormCreate at most once per form, and not at all on a screen refused by the
// configuration.
std::function<TComponent*(TF_Nota_Entrada_Novo* Owner)> CriaDadosXML;
std::function<void(TF_Nota_Entrada_Novo*, double, const std::string&, const std::string&, const std::string&)>
    ImportaDocumentoXML;
// Called at the end of the constructor, when the datasets and controls it may build on exist.
std::function<TComponent*(TF_Nota_Entrada_Novo* Owner)> CriaCaixaEntradaXML;

namespace {

// The rows of the invoice list read at once: a screen's worth and more.
constexpr int JanelaNotasEntrada = 100;

// Hourglass while the block runs; the cursor comes back also on failure.
struct Ampulheta {
    // A member initialiser runs before the constructor's body, so this holds the cursor from
    // before the hourglass. Nested uses therefore unwind in order, the inner one giving back an
    // hourglass.
    TCursor antes = Screen->Cursor();
    Ampulheta() { Screen->SetCursor(crHourGlass); }
    ~Ampulheta() { Screen->SetCursor(antes); }
};

}  // namespace

// Builds a CASE expression over the alias given in Nota, without a trailing dot. It yields NULL
// for an invoice that was not imported, "Salva e não fechada" for an imported one still in status
// A or without status, and "Fechada sem a confirmação" for a closed NFE whose key has no '1' or
// 'CO' event. An imported invoice in another status, such as 'D', matches no branch and also gives
// NULL.
std::string SituacaoImportacaoSql(const std::string& Nota) {
    const std::string n = Nota + ".";
    return "CASE WHEN NVL(" + n + "IMPORTADA, 0) <> 1 THEN NULL WHEN NVL(" + n +
           "SITUACAO, 'A') = 'A' THEN 'Salva e não fechada' WHEN " + n + "SITUACAO = 'F' AND NVL(UPPER(" + n +
           "ESPECIE), 'X') = 'NFE' AND NOT EXISTS (SELECT 1 FROM KODRU_NFE.HISTORICO_MANIFESTO HC WHERE HC.CHAVE_ACESSO = " +
           n + "CHAVE_ACESSO_NFE AND HC.EVENTO IN ('1', 'CO')) THEN 'Fechada sem a confirmação' END";
}

namespace {

// The sources that decide which invoices the list holds: the invoice and the joins that must find
// a row,
const std::string SQLOrigensObrigatoriasNotaEntrada = R"sql(  FROM KODRU_MAT.NOTA_ENTRADA N
  JOIN KODRU_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA
  JOIN KODRU_FIS.PAIS P ON P.ID_PAIS = E.ID_PAIS
  JOIN KODRU_MAT.CATEGORIA_NOTA_ENTRADA T ON T.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA
  JOIN KODRU_FIN.INDICE I ON I.CODIGO_INDICE = N.CODIGO_INDICE
)sql";
// and the supplier and customer that the search's conditions name. Each joins on its table's
// primary key: an invoice finds at most one row of each, so which invoices there are, and how many,
// does not depend on them unless a condition reads their columns.
const std::string SQLFornecedorClienteNotaEntrada = R"sql(  LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR
  LEFT JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
)sql";
// Joins two constants defined above in the same source; namespace-scope strings are initialised in
// order of definition, so this one must stay below them, and SQLNotaEntrada below this one.
const std::string SQLOrigensNotaEntrada = SQLOrigensObrigatoriasNotaEntrada + SQLFornecedorClienteNotaEntrada;

// Whether `condicoes` read a column of the supplier (F) or the customer (C): an alias standing
// alone before its dot, in any case (a text that merely looks so keeps the joins, which is safe).
bool LeFornecedorCliente(const std::string& condicoes) {
    // The bound i + 1 < size keeps the look at the following character inside the text, and an
    // empty or one-character text ends at once with false.
    for (std::size_t i = 0; i + 1 < condicoes.size(); ++i) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(condicoes[i])));
        if ((c != 'F' && c != 'C') || condicoes[i + 1] != '.') continue;
        // The character before decides whether the letter is a whole alias. In "DECODE(F.CGC" the
        // F follows a bracket and counts; in "DC.SEQUENCIAL_NOTA_ENTRADA" the C follows a D and
        // does not. A letter at the very start is treated as if a space stood before it.
        const unsigned char antes = i == 0 ? ' ' : static_cast<unsigned char>(condicoes[i - 1]);
        if (!std::isalnum(antes) && antes != '_' && antes != '$' && antes != '#' && antes != '"') return true;
    }
    // Reached, for example, by a search on the document number, whose condition reads
    // N.NOTA_ENTRADA alone; the count then goes without the two outer joins.
    return false;
}

// How the list's own statement begins.
const char* const CabecaNotaEntrada = "SELECT /*PRG# 1753*/ N.*";

// Where the list's conditions begin: the list's keys take them as they stand at each open.
const char* const InicioCondicoesNotaEntrada = "\n WHERE N.SEQUENCIAL_NOTA_ENTRADA > 0";
// An invoice a customer's return entered is not the list's (one line: the count looks for it).
const std::string CondicaoDevolucaoNotaEntrada =
    "   AND NOT EXISTS (SELECT 1 FROM KODRU_VEN.DEVOLUCAO_CLIENTE DC WHERE DC.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)";
// The one invoice another screen asks for; every invoice while the parameter is empty.
const std::string CondicaoUmaNotaEntrada =
    "   AND N.SEQUENCIAL_NOTA_ENTRADA = NVL(:SEQUENCIAL_NOTA_ENTRADA, N.SEQUENCIAL_NOTA_ENTRADA)";

// The count of the list's invoices under `condicoes` (empty: none of its own) as the server
// counts them at the least cost. Without the supplier and customer where no condition reads them
// (see their joins): the server, though it drops them from its plan, then reads the invoices from
// the list's index alone instead of each invoice's row. And as the invoices of the conditions less
// those of them a customer's return entered: the conditions hold or not for each row alone, so
// the one count is the other's difference, and the second, led by the returns, reads few rows,
// where the server would otherwise look for a return of each invoice.
std::string ContagemNotaEntrada(const std::string& condicoes) {
    // An empty result tells the caller that there is no special count, as happens for a statement
    // that merely wraps the list.
    if (condicoes.empty()) return std::string();
    // Both halves of the difference start from the same key statement, so they count over
    // identical sources.
    const std::string chaves = "SELECT /*PRG# 1753*/ N.SEQUENCIAL_NOTA_ENTRADA\n" +
                               (LeFornecedorCliente(condicoes) ? SQLOrigensNotaEntrada : SQLOrigensObrigatoriasNotaEntrada);
    // Found by its exact text: a change to the spacing of CondicaoDevolucaoNotaEntrada stays
    // harmless since the list is built from the same constant, but a copy typed by hand into the
    // list would be missed here.
    const std::size_t devolucao = condicoes.find(CondicaoDevolucaoNotaEntrada);
    if (devolucao == std::string::npos) return "SELECT COUNT(*) FROM (\n" + chaves + condicoes + "\n)";
    // The first copy loses the return condition altogether, the second has it reversed. With 120
    // invoices meeting the other conditions and 5 of them entered by customer returns, the result
    // is 120 - 5 = 115.
    std::string todas = condicoes, devolvidas = condicoes;
    todas.erase(devolucao, CondicaoDevolucaoNotaEntrada.size());
    // Cuts the four characters "NOT " at their place inside the condition, turning "AND NOT
    // EXISTS" into "AND EXISTS". The offset is added to where the condition starts, so an earlier
    // NOT in the text is left alone.
    devolvidas.replace(devolucao + CondicaoDevolucaoNotaEntrada.find("NOT "), 4, "");
    // The conditions stand twice in this statement, so a named parameter in them also occurs twice
    // and must take the same value in both places.
    return "SELECT (SELECT COUNT(*) FROM (\n" + chaves + todas + "\n)) - (SELECT COUNT(*) FROM (\n" + chaves + devolvidas +
           "\n)) FROM DUAL";
}

// The invoice list of one company (0: every permitted company). The search puts its condition
// in place of the FILTRO marker; CHAVE (inactive here) and DATA are switched before each open.
const std::string SQLNotaEntrada = std::string(CabecaNotaEntrada) + R"sql(,
       FU.NOME,
       EM.DESCRICAO DESCRICAO_EMPENHO,
       O.DESCRICAO DESCRICAO_OBJETO_CUSTO,
       F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, F.CGC CGC_FORNECEDOR, F.CGC_MATRIZ, F.UF UF_FORNECEDOR,
       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.UF UF_EMPRESA, E.CGC CGC_EMPRESA,
       C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.CGC CGC_CLIENTE, C.ORGAO_PUBLICO, C.SUFRAMA, C.DATA_VALIDADE_SUFRAMA,
       P.CODIGO_PAIS,
       I.DESCRICAO DESCRICAO_INDICE,
       PR.DESC_PROPRIEDADE_RURAL,
       TR.RAZAO_SOCIAL,
       MT.CODIGO_MODALIDADE_TRANSPORTE, MT.DESCRICAO_MODALIDADE_TRANSP, NVL(MT.UTILIZA_PLACA, 1) UTILIZA_PLACA,
       CT.NUMERO_TIMBRADO, CT.DATA_VALIDADE,
       TI.NUMERO_TITULO, TI.VALOR VALOR_TITULO,
       UPPER(TRIM(SUBSTR(RPAD(CTR.DESCRICAO, 250), 1, 250))) DESCRICAO_CONTRATO,
       TL.DESCRICAO DESC_TIPO_LIGACAO, TN.DESCRICAO DESC_GRUPO_TENSAO,
       CID_ORIG_FRETE.DESCRICAO CID_ORIG_DESC, CID_DEST_FRETE.DESCRICAO CID_DEST_DESC,
       NVL(EF.TIPO_ENTIDADE, EC.TIPO_ENTIDADE) TIPO_ENTIDADE,
       C.ID_ENTIDADE,
       NVL(F.FORMA_CALCULO_DIFAL, 'U') FORMA_CALCULO_DIFAL,
       NVL(F.NATUREZA_ESTABELECIMENTO, 0) NATUREZA_ESTABELECIMENTO,
       NVL(F.LIMINAR_EXCLUIR_ICMS_BASE_PIS, 0) LIMINAR_EXCLUIR_ICMS_BASE_PIS,
       NVL(E.DEDUZ_ICMS_PIS, 0) DEDUZ_ICMS_PIS, NVL(E.DEDUZ_ICMS_COFINS, 0) DEDUZ_ICMS_COFINS,
       NVL(E.DEDUZ_FECP_BASE_PIS, 0) DEDUZ_FECP_BASE_PIS, NVL(E.DEDUZ_FECP_BASE_COFINS, 0) DEDUZ_FECP_BASE_COFINS,
       SUBSTR(T.DESCRICAO, 1, 40) NOME_CATEGORIA,
       NVL(T.OBRIGATORIO_TITULO_PAGAR, 0) OBRIGATORIO_TITULO_PAGAR,
       NVL(T.LIVRO_FISCAL, 0) LIVRO_FISCAL,
       NVL(T.CONTABILIZAR, 0) CONTABILIZAR,
       NVL(T.REALIZAR_APONTAMENTO_RET_REM, 0) REALIZAR_APONTAMENTO_RET_REM,
       T.FRETE EH_FRETE, NVL(T.IMPRIME_NOTA_DEVOLUCAO, 0) IMPRIME_NOTA, T.REGISTRO_88_GRF, T.CREDITO_CIAP, T.IMPORTACAO,
       T.EXIGE_ORDEM_COMPRA_ANIMAIS, T.EXIGE_OS_MNT_APLICACAO_DIRETA, T.NOTA_COMPLEMENTO CATEGORIA_NOTA_COMPLEMENTO,
       T.DEVOLUCAO,
       N.SITUACAO SITUACAO_NOTA,
       DECODE(N.DATA_BAIXA_DIVERGENCIA, NULL,
              DECODE(N.SITUACAO, 'A', 'ABERTA', 'C', 'CANCELADA', 'R', 'DENEGADA', 'D', 'DIVERGÊNCIAS',
                     'V', 'ADVERTÊNCIAS', 'O', 'AG. ANÁLISE', 'L', 'ANALISADO', 'FECHADA'),
              'FECHADA') DESCRICAO_SITUACAO,
       CASE WHEN CID_PR.UF IS NOT NULL THEN CID_PR.UF WHEN F.CGC IS NULL THEN C.UF ELSE F.UF END UF_CLIENTE_FORNECEDOR,
       DECODE(F.CGC, NULL, N.CODIGO_CLIENTE, N.CODIGO_FORNECEDOR) CODIGO_CLIENTE_FORNECEDOR,
       DECODE(F.CGC, NULL, C.RAZAO_SOCIAL, F.RAZAO_SOCIAL) NOME_CLIENTE_FORNECEDOR,
       (SELECT COUNT(*) FROM KODRU_MAT.ENTRADA_TRANSFERENCIA ET
         WHERE ET.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) TRANSFERENCIA,
       :CHAVE WP_CHAVE, :DATA_INICIAL WP_DATA_INICIAL, :DATA_FINAL WP_DATA_FINAL,
       :ELIMINAR_FILTRO_DATA WP_ELIMINAR_FILTRO_DATA,
       'Pedido: ' || B.SEQUENCIAL_PEDIDO || ' - ' || DECODE(B.OPERACAO, 'I', 'Integral', 'Parcial') DESC_BOLETIM,
       NVL(MD.CODIGO, MDC.CODIGO) CODIGO_MODELO_DOCUMENTO,
       MD.DESCRICAO DESCRICAO_MODELO_DOCUMENTO,
       SUBSTR(CASE WHEN NFE.ID_NOTA_FISCAL IS NOT NULL AND NFE.EMITENTE = 0
                   THEN KODRU_NFE.DESCRICAO_SITUACAO(NFE.SITUACAO, 'NF')
                   ELSE KODRU_NFE.DESCRICAO_SITUACAO(N.SITUACAO, 'NE') END, 1, 255) DESC_SITUACAO,
       SUBSTR(CASE WHEN NFE.ID_NOTA_FISCAL IS NOT NULL AND NFE.EMITENTE = 0
                   THEN KODRU_NFE.DESCRICAO_FORMA_EMISSAO(NVL(NFE.FORMA_EMISSAO, 1)) END, 1, 255) DESC_FORMA_EMISSAO,
       NFE.USUARIO_CRIACAO || ' ' || TO_CHAR(NFE.DATA_CRIACAO, 'DD/MM/YYYY HH24:MI') CRIACAO,
       DECODE(N.IMPORTADA, 1, 'Sim', 'Não') IMPORTADA_D,
       )sql" + SituacaoImportacaoSql("N") + R"sql( IMPORTACAO_PENDENTE,
       UE.MDE, UE.EVENTO ULTIMO_EVENTO,
       MDE.SITUACAO_NFE SITUACAO_MDE, MDE.TIPO_CONSULTA ESPECIE_MDE, MDE.ARQUIVO_XML_INVALIDO ARQUIVO_XML_INVALIDO_MDE,
       CASE WHEN EXISTS (SELECT 1 FROM KODRU_VEN.ITEM_MULTICTE IM WHERE IM.CTE_CHAVE_ACESSO = N.CHAVE_ACESSO_NFE)
            THEN 'Sim' ELSE 'Não' END MULTICTE,
       CASE WHEN T.DEVOLUCAO = 1
            THEN CASE WHEN EC.SIMPLES_NACIONAL = 1 THEN 2 WHEN C.CONSUMIDOR_FINAL = 1 THEN 1 ELSE 0 END
            ELSE CASE WHEN EF.SIMPLES_NACIONAL = 1 THEN 2 ELSE 0 END END ENQUADRAMENTO
)sql" + SQLOrigensNotaEntrada + R"sql(  LEFT JOIN KODRU_VEN.ENTIDADE EF ON EF.ID_ENTIDADE = F.ID_ENTIDADE
  LEFT JOIN KODRU_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE
  LEFT JOIN KODRU_NFE.NOTA_FISCAL NFE ON NFE.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  LEFT JOIN KODRU_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = N.ID_MODELO_DOCUMENTO_EFD
  LEFT JOIN KODRU_FIS.MODELO_DOCUMENTO_EFD MDC ON MDC.ID_MODELO_DOCUMENTO_EFD = T.ID_MODELO_DOCUMENTO_EFD
  LEFT JOIN KODRU_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = N.CODIGO_EMPENHO
  LEFT JOIN KODRU_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = N.CODIGO_OBJETO_CUSTO
  LEFT JOIN KODRU_VEN.V_PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL
  LEFT JOIN KODRU_FIN.CEP CEP_PR ON CEP_PR.CEP = PR.CEP
  LEFT JOIN KODRU_FIN.CIDADE CID_PR ON CID_PR.ID_CIDADE = CEP_PR.CODIGO_CIDADE
  LEFT JOIN KODRU_RH.FUNCIONARIO FU ON FU.CODIGO_FUNCIONARIO = N.CODIGO_FUNCIONARIO
  LEFT JOIN KODRU_VEN.BOLETIM_OCORRENCIA_DEV B ON B.ID_BOLETIM_OCORRENCIA_DEV = N.ID_BOLETIM_OCORRENCIA_DEV
  LEFT JOIN KODRU_VEN.TRANSPORTADORA TR ON TR.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA
  LEFT JOIN KODRU_MAT.MODALIDADE_TRANSPORTE MT ON MT.ID_MODALIDADE_TRANSPORTE = N.ID_MODALIDADE_TRANSPORTE
  LEFT JOIN KODRU_FIS.CONTROLE_TIMBRADO CT ON CT.ID_CONTROLE_TIMBRADO = N.ID_CONTROLE_TIMBRADO
  LEFT JOIN KODRU_FIN.CONTRATO CTR ON CTR.ID_CONTRATO = N.ID_CONTRATO
  LEFT JOIN KODRU_FIN.TITULO_PAGAR TI ON TI.SEQUENCIAL_TITULO_PAGAR = N.SEQUENCIAL_TITULO_PAGAR
  LEFT JOIN KODRU_FIS.V_TIPO_LIGACAO TL ON TL.CODIGO = N.CODIGO_TIPO_LIGACAO
  LEFT JOIN KODRU_FIS.V_GRUPO_TENSAO TN ON TN.CODIGO = N.CODIGO_GRUPO_TENSAO
  LEFT JOIN KODRU_FIN.CIDADE CID_ORIG_FRETE ON CID_ORIG_FRETE.ID_CIDADE = N.ORIGEM_FRETE
  LEFT JOIN KODRU_FIN.CIDADE CID_DEST_FRETE ON CID_DEST_FRETE.ID_CIDADE = N.DESTINO_FRETE
  LEFT JOIN KODRU_FIS.MDE_CONSULTARETORNO MDE ON MDE.CHAVE = N.CHAVE_ACESSO_NFE
  LEFT JOIN (SELECT H.CHAVE_ACESSO, H.EVENTO CODIGO_EVENTO,
                    DECODE(H.EVENTO, 'CO', 'Sim/Confirmado', '1', 'Sim/Confirmado', NULL) MDE,
                    DECODE(H.EVENTO, '1', 'Confirmação da Operação', 'CO', 'Confirmação da Operação',
                                     '2', 'Ciência da Operação', 'CC', 'Ciência da Operação',
                                     '3', 'Desconhecimento', 'DO', 'Desconhecimento',
                                     '4', 'Operação não Realizada', 'OR', 'Operação não Realizada',
                                     'X', 'Desacordo', NULL) EVENTO
               FROM KODRU_NFE.HISTORICO_MANIFESTO H
              WHERE H.ID_HISTORICO_MANIFESTO = (SELECT MAX(H2.ID_HISTORICO_MANIFESTO)
                                                  FROM KODRU_NFE.HISTORICO_MANIFESTO H2
                                                 WHERE H2.CHAVE_ACESSO = H.CHAVE_ACESSO)) UE
         ON UE.CHAVE_ACESSO = N.CHAVE_ACESSO_NFE
 WHERE N.SEQUENCIAL_NOTA_ENTRADA > 0
   AND (N.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)
   AND N.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM KODRU.EMPRESAS_PERMITIDAS EP)
   AND N.ORIGEM IN ('M', 'D', 'R', 'A')
)sql" + CondicaoDevolucaoNotaEntrada + R"sql(
   AND ((:ABERTA = 'S' AND N.SITUACAO = 'A') OR
        (:DIVERGENTE = 'S' AND N.SITUACAO = 'D') OR
        (:ADVERTENCIA = 'S' AND N.SITUACAO = 'V') OR
        (:CANCELADA = 'S' AND N.SITUACAO = 'C') OR
        (:DENEGADA = 'S' AND N.SITUACAO = 'R') OR
        (:AG_ANALISE = 'S' AND N.SITUACAO = 'O') OR
        (:ANALISADO = 'S' AND N.SITUACAO = 'L') OR
        (:FECHADA = 'S' AND (N.SITUACAO = 'F' OR N.DATA_BAIXA_DIVERGENCIA IS NOT NULL)))
   AND (T.UTILIZA_PERMISSAO_USUARIO = 0 OR
        (T.UTILIZA_PERMISSAO_USUARIO = 1 AND
         EXISTS (SELECT 1 FROM KODRU_MAT.CATEGORIA_ENTRADA_USUARIO CU
                  WHERE CU.SEQUENCIAL_CATEGORIA_ENTRADA = T.SEQUENCIAL_CATEGORIA_ENTRADA
                    AND CU.USUARIO = USER)))
)sql" + CondicaoUmaNotaEntrada + R"sql(
   /*FILTRO*/
   /*CHAVE(R)
   -- Screens that open the list only to show one invoice's details use this parameter.
   AND N.SEQUENCIAL_NOTA_ENTRADA = DECODE(::CHAVE, 0, N.SEQUENCIAL_NOTA_ENTRADA, ::CHAVE)
   CHAVE(R)*/
   /*DATA(I)*/
   AND (N.DATA_ENTRADA BETWEEN :DATA_INICIAL AND :DATA_FINAL OR :ELIMINAR_FILTRO_DATA = 1)
   /*DATA(F)*/)sql";

// The added row with code 0 is the "<Todas>" choice. The list's condition ":CODIGO_EMPRESA = 0"
// accepts it as every permitted company, while RecusaTodas turns it away where one company is
// needed. Its CNPJ is NULL.
const char* const SQLEmpresa =
    "SELECT /*PRG# 1753*/ CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, '09') || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL,\n"
    "       CGC CNPJ\n"
    "  FROM KODRU_FIS.EMPRESA\n"
    " WHERE KODRU.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1\n"
    "UNION ALL\n"
    "SELECT 0, '<Todas>', NULL FROM DUAL\n"
    " ORDER BY 2";

// The status boxes: box, parameter, status letter, letter given to DESCRICAO_SITUACAO_TELAS.
struct CaixaSituacao {
    // A pointer to member lets one constant table serve whichever form instance is at hand:
    // this->*c.caixa reads or fills that form's own box.
    TCheckBox* TF_Nota_Entrada_Novo::*caixa;
    const char* nome;
    // Name of the list parameter that takes 'S' to let the status through and 'N' to leave it out.
    const char* parametro;
    // The value stored in N.SITUACAO; it is also the key under which the row style is kept in
    // estilosSituacao_.
    const char* letra;
    // The package uses letters of its own: open invoices are 'A' in the table but 'D' here, and
    // divergent ones are 'D' in the table but 'I' here. Mixing up the two columns would swap
    // captions and colours.
    const char* letraTela;
    // Whether the box starts checked, and what the list's parameter gets at the show.
    bool marcada;
};
// The order of the rows is the order of the boxes on screen, since MontaTela walks the table from
// left to right. A new status needs its row here, its field in the form and its parameter in
// SQLNotaEntrada.
const CaixaSituacao Caixas[] = {
    {&TF_Nota_Entrada_Novo::CkbAbertas, "CkbAbertas", "ABERTA", "A", "D", true},
    {&TF_Nota_Entrada_Novo::CkbAdvertencia, "CkbAdvertencia", "ADVERTENCIA", "V", "V", true},
    {&TF_Nota_Entrada_Novo::CkbDivergentes, "CkbDivergentes", "DIVERGENTE", "D", "I", true},
    {&TF_Nota_Entrada_Novo::CkbCanceladas, "CkbCanceladas", "CANCELADA", "C", "C", false},
    {&TF_Nota_Entrada_Novo::CkbDenegadas, "CkbDenegadas", "DENEGADA", "R", "R", false},
    {&TF_Nota_Entrada_Novo::CkbFechadas, "CkbFechadas", "FECHADA", "F", "F", false},
    {&TF_Nota_Entrada_Novo::ChkAgAnalise, "ChkAgAnalise", "AG_ANALISE", "O", "O", true},
    {&TF_Nota_Entrada_Novo::ChkAnalisado, "ChkAnalisado", "ANALISADO", "L", "L", true},
};

// A colour by its name ("clRed"); false for a name that is none of the standard colours.
bool CorPeloNome(const std::string& Nome, TColor& Cor) {
    // Built once, at the first call, and then shared by later ones.
    static const std::pair<const char*, TColor> cores[] = {
        {"clBlack", clBlack},   {"clMaroon", clMaroon},         {"clGreen", clGreen},     {"clOlive", clOlive},
        {"clNavy", clNavy},     {"clPurple", clPurple},         {"clTeal", clTeal},       {"clGray", clGray},
        {"clSilver", clSilver}, {"clRed", clRed},               {"clLime", clLime},       {"clYellow", clYellow},
        {"clBlue", clBlue},     {"clFuchsia", clFuchsia},       {"clAqua", clAqua},       {"clWhite", clWhite},
        {"clMoneyGreen", clMoneyGreen}, {"clSkyBlue", clSkyBlue}, {"clCream", clCream},   {"clMedGray", clMedGray},
        {"clWindowText", clWindowText}, {"clWindow", clWindow},   {"clMenu", clMenu},     {"clGrayText", clGrayText},
        {"clHighlight", clHighlight},   {"clBtnText", clBtnText},
    };
    // Names are compared without regard to case, so "CLRED" finds clRed.
    for (const auto& [nome, cor] : cores)
        if (SameText(Nome, nome)) {
            Cor = cor;
            return true;
        }
    // Cor is left as it was, so the caller must give it a value of its own when the answer is
    // false.
    return false;
}

// Each visible column as wide as its longest text (title included), as a best fit does.
// The columns fit what they show first: the rows of the first window (a long list is read a
// window at a time).
void AjustaLarguraColunas(TcxGridTableView* View) {
    View->DataController()->BeginUpdate();
    View->DataController()->EndUpdate();
    // Reading past the first window would make a long list fetch further rows just to measure
    // them. With fewer than 100 rows the list's own count applies, and an empty list leaves the
    // titles alone to set the widths.
    const int linhas = std::min(View->RowCount(), JanelaNotasEntrada);
    // The rows' texts read in one pass (the fields the columns show worked out once, not per cell).
    const std::vector<std::vector<std::string>> textos = View->Rows(0, linhas);
    // Hidden columns are passed over; the index c counts visible columns and is used for the row
    // texts as well, so both must be in the same order.
    const int colunas = View->VisibleColumnCount();
    for (int c = 0; c < colunas; ++c) {
        TcxGridColumn* col = View->VisibleColumns(c);
        // The title is the starting minimum, so a column of empty values still shows its heading.
        std::size_t largura = col->Caption().size();
        for (const auto& linha : textos) largura = std::max(largura, linha[static_cast<std::size_t>(c)].size());
        // Seven pixels a character plus 12 of margin: a longest text of 10 characters gives 10 * 7
        // + 12 = 82. The length is a std::string size, that is, bytes.
        col->SetWidth(static_cast<int>(largura) * 7 + 12);
    }
}

// With an owner the query lives as long as that owner; callers passing null must free it
// themselves, which they do here through a unique_ptr with TComponentFree.
TQuery* NovaQuery(TComponent* Owner, const std::string& Name) {
    auto* q = NovoComponente<TQuery>(Owner, nullptr, Name);
    q->DatabaseName = "Data_Base";
    return q;
}

// Fixes the width at 100 but leaves the date itself to FormShow.
TcxDateEdit* NovaData(TComponent* Owner, TWinControl* Parent, const std::string& Name, int Left) {
    auto* d = NovoComponente<TcxDateEdit>(Owner, Parent, Name);
    d->SetLeft(Left);
    d->SetWidth(100);
    return d;
}

// The label takes its place in the parent's coordinates, so Parent decides the tab or bar on which
// it is seen.
TLabel* NovoRotulo(TComponent* Owner, TWinControl* Parent, const std::string& Name, const std::string& Caption) {
    auto* l = NovoComponente<TLabel>(Owner, Parent, Name);
    l->SetCaption(Caption);
    return l;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TF_Nota_Entrada_Novo::TF_Nota_Entrada_Novo(TComponent* AOwner) : TF_EntryGrid2(AOwner) {
    SetName("F_Nota_Entrada_Novo");
    SetCaption("Notas Entrada");
    // Must come before MontaTela, which binds the company combo and the grids to the data sources
    // made here.
    MontaDatasets();
    MontaTela();
    MontaAcoes();
    // Comes last in the constructor and before FormCreate, which copies the text of Q_ImportaXML
    // as the tab's design text: a statement given to that query later would not be the one
    // searches start from.
    if (CriaCaixaEntradaXML) CaixaEntrada = CriaCaixaEntradaXML(this);
}

TF_Nota_Entrada_Novo::~TF_Nota_Entrada_Novo() {
    // The test keeps the pointer when another instance has meanwhile put itself there.
    if (F_Nota_Entrada_Novo == this) F_Nota_Entrada_Novo = nullptr;
}

void TF_Nota_Entrada_Novo::MontaDatasets() {
    // The list's dataset has events and an update object of its own and is therefore built apart.
    MontaDatasetNotaEntrada();

    Q_Empresa = NovaQuery(this, "Q_Empresa");
    Q_Empresa->SQL.SetText(SQLEmpresa);
    DS_Empresa = NovoComponente<TDataSource>(this, nullptr, "DS_Empresa");
    DS_Empresa->SetDataSet(Q_Empresa);

    // One row of settings per company. FormCreate takes the console flag from it for the status
    // boxes, and the list's AfterOpen takes the document number mask.
    Q_NotaEntradaParametro = NovaQuery(this, "Q_NotaEntradaParametro");
    Q_NotaEntradaParametro->SQL.SetText(
        "SELECT /*PRG# 1753*/ MASCARA_NUMERO_DOCUMENTO, PERMITE_VARIAS_ORDENS_COMPRA, UTILIZA_CONSOLE_DIVERGENCIA\n"
        "  FROM KODRU_MAT.NOTA_ENTRADA_PARAMETROS\n"
        " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");

    Q_ConfigKodru = NovaQuery(this, "Q_ConfigKodru");
    Q_ConfigKodru->SQL.SetText("SELECT /*PRG# 1753*/ CODIGO_PAIS_EMPRESA, CALCULO_FATURAMENTO FROM KODRU.CONFIG_KODRU");

    // Opened in FormShow for the company of the list's first row, or for the chosen one when the
    // list is empty or closed.
    qryFluxoEntrada = NovaQuery(this, "qryFluxoEntrada");
    qryFluxoEntrada->SQL.SetText(
        "SELECT /*PRG# 1753*/ FLUXO_ENTRADA FROM KODRU_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :P_CODIGO_EMPRESA");

    // Its SITUACAO parameter works both ways: it takes the letter in and brings the description
    // out, next to COR_LABEL with the colour's name.
    SP_DESCRICAO_SITUACAO_TELAS = NovoComponente<TStoredProc>(this, nullptr, "SP_DESCRICAO_SITUACAO_TELAS");
    SP_DESCRICAO_SITUACAO_TELAS->DatabaseName = "Data_Base";
    SP_DESCRICAO_SITUACAO_TELAS->StoredProcName = "KODRU_NFE.DESCRICAO_SITUACAO_TELAS";

    // Finds an invoice by the number and series another one names as its complement's origin. The
    // DEVOLUCAO parameter decides which code is compared with CLI_FOR: 0 takes the supplier,
    // another value the customer. Several matches come in order of their sequence number.
    Q_BuscaNFOrigem = NovaQuery(this, "Q_BuscaNFOrigem");
    Q_BuscaNFOrigem->SQL.SetText(
        "SELECT /*PRG #1753*/ N.SEQUENCIAL_NOTA_ENTRADA, N.CODIGO_EMPRESA, N.NOTA_ENTRADA, N.SERIE,\n"
        "       N.NOTA_COMPLEMENTO, N.SERIE_COMPLEMENTO,\n"
        "       DECODE(T.DEVOLUCAO, 0, N.CODIGO_FORNECEDOR, N.CODIGO_CLIENTE) COD_CLI_FOR, T.DEVOLUCAO\n"
        "  FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.CATEGORIA_NOTA_ENTRADA T\n"
        " WHERE T.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA\n"
        "   AND N.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "   AND N.NOTA_ENTRADA = :NOTA_COMPLEMENTO\n"
        "   AND N.SERIE = :SERIE_COMPLEMENTO\n"
        "   AND DECODE(:DEVOLUCAO, 0, N.CODIGO_FORNECEDOR, N.CODIGO_CLIENTE) = :CLI_FOR\n"
        " ORDER BY N.SEQUENCIAL_NOTA_ENTRADA");

    // Made without a statement, as is the next one; whoever uses them gives them their text, and
    // FormClose closes both.
    Q_ConsultaNota = NovaQuery(this, "Q_ConsultaNota");
    Q_CNPJDestinatario = NovaQuery(this, "Q_CNPJDestinatario");
    // The inbox and the Multi-CTe batch give these their statements when they are built in.
    Q_ImportaXML = NovaQuery(this, "Q_ImportaXML");
    // The source is tied to the query now, so the grid built in MontaTela can bind before the
    // query has any text.
    DS_ImportaXML = NovoComponente<TDataSource>(this, nullptr, "DS_ImportaXML");
    DS_ImportaXML->SetDataSet(Q_ImportaXML);
    Q_MultiCTE = NovaQuery(this, "Q_MultiCTE");
    DS_MultiCTE = NovoComponente<TDataSource>(this, nullptr, "DS_MultiCTE");
    DS_MultiCTE->SetDataSet(Q_MultiCTE);
}

void TF_Nota_Entrada_Novo::MontaTela() {
    B_Print->SetVisible(false);
    B_Print->SetCaption("&Imprimir");
    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    btnLocaliza = NovoBotaoBarra(this, ToolBar1, "btnLocaliza", "&Localiza", "Localizar os registros de Notas Fiscais",
                                 67, 26);
    btnLocaliza->OnClick = [this](TObject* s) { btnLocalizaClick(s); };
    BtneDoc = NovoBotaoBarra(this, ToolBar1, "BtneDoc", "e&Doc", "Abrir gerenciador eDoc", 67, 26);

    Imprime1->SetVisible(false);
    Permisses1->SetVisible(false);
    ExecutaConsulta1 = NovoItemMenu(this, PopupMenu1, "ExecutaConsulta1", "Executa Consulta", "F9");
    eDoc1 = NovoItemMenu(this, PopupMenu1, "eDoc1", "eDoc", "");
    // Goes through the button's Click instead of a handler of its own, so the menu item does
    // whatever is installed on the button.
    eDoc1->OnClick = [this](TObject*) { BtneDoc->Click(); };
    ImportaXML1 = NovoItemMenu(this, PopupMenu1, "ImportaXML1", "Importa XML", "");
    ImportaXML1->OnClick = [this](TObject* s) { btnLocalizaClick(s); };

    // ---- filter bar
    pnlFiltro = NovoComponente<TPanel>(this, this, "pnlFiltro");
    pnlFiltro->SetAlign(alTop);
    lbEmpresa = NovoRotulo(this, pnlFiltro, "lbEmpresa", "Empresa");
    Combo_Empresa = NovoComponente<TDBLookupComboBox>(this, pnlFiltro, "Combo_Empresa");
    Combo_Empresa->SetListSource(DS_Empresa);
    Combo_Empresa->SetKeyField("CODIGO_EMPRESA");
    Combo_Empresa->SetListField("RAZAO_SOCIAL");
    // The handler, not the combo, moves Q_Empresa to the chosen company.
    Combo_Empresa->OnCloseUp = [this](TObject* s) { Combo_EmpresaCloseUp(s); };
    ComboCampo = NovoComponente<TComboBox>(this, pnlFiltro, "ComboCampo");
    // A drop-down list accepts no typed text, so the item index stays within the items added
    // below, or -1 for none.
    ComboCampo->SetStyle(csDropDownList);
    // The items' positions are the values of the enum Campo and the rows of ColunasPesquisa;
    // moving or inserting one here means doing the same in both.
    for (const char* c : {"Documento", "Chave de Acesso", "Código Emitente", "CPF/CNPJ Emitente", "Nome Emitente"})
        ComboCampo->Items()->Add(c);
    ComboCampo->SetItemIndex(0);
    ComboCampo->OnSelect = [this](TObject* s) { ComboCampoCloseUp(s); };
    ComboOperador = NovoComponente<TComboBox>(this, pnlFiltro, "ComboOperador");
    ComboOperador->SetStyle(csDropDownList);
    // CondicaoPesquisa compares the first three by these exact words and copies the others into
    // the SQL as operators, so an item must be one of the three words or a valid comparison.
    for (const char* c : {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"})
        ComboOperador->Items()->Add(c);
    // Index 3 is "=", the operator ComboCampoCloseUp also goes back to for fields other than the
    // issuer's name.
    ComboOperador->SetItemIndex(3);
    ComboOperador->OnSelect = [this](TObject* s) { ComboOperadorCloseUp(s); };
    Word_Search = NovoComponente<TEdit>(this, pnlFiltro, "Word_Search");
    // What is typed becomes upper case, and CondicaoPesquisa passes it on without changing the
    // case again; the comparison with the column is therefore made with capitals.
    Word_Search->SetCharCase(ecUpperCase);
    Word_Search->SetWidth(280);
    Word_Search->OnChange = [this](TObject* s) { Word_SearchChange(s); };
    Word_Search->OnExit = [this](TObject* s) { Word_SearchExit(s); };
    Word_Search->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { Word_SearchKeyDown(s, k, sh); };
    btnPesquisaEmitente = NovoComponente<TSpeedButton>(this, pnlFiltro, "btnPesquisaEmitente");
    btnPesquisaEmitente->SetHint("Pesquisar Emitente");
    btnPesquisaEmitente->OnClick = [this](TObject* s) { btnPesquisaEmitenteClick(s); };
    // Starts empty; Word_SearchExit writes the supplier's name into it when the search is by
    // issuer code.
    lbEmitente = NovoRotulo(this, pnlFiltro, "lbEmitente", "");
    lbEmitente->Font()->SetColor(clNavy);
    lbEmitente->Font()->SetStyle(TFontStyles{fsBold});

    // ---- tabs
    pgPrincipal = NovoComponente<TPageControl>(this, this, "pgPrincipal");
    pgPrincipal->SetAlign(alClient);
    pgPrincipal->OnChange = [this](TObject* s) { pgPrincipalChange(s); };
    tsNotasEntrada = NovoComponente<TTabSheet>(this, nullptr, "tsNotasEntrada");
    // A tab sheet is attached through its page control rather than a parent, and the order of
    // attachment is the order of the tabs; FormShow relies on index 0 being the invoices.
    tsNotasEntrada->SetPageControl(pgPrincipal);
    tsNotasEntrada->SetCaption("Notas de Entrada");
    tsImportacaoXML = NovoComponente<TTabSheet>(this, nullptr, "tsImportacaoXML");
    tsImportacaoXML->SetPageControl(pgPrincipal);
    tsImportacaoXML->SetCaption("Importação XML");
    tsMultiCTE = NovoComponente<TTabSheet>(this, nullptr, "tsMultiCTE");
    tsMultiCTE->SetPageControl(pgPrincipal);
    tsMultiCTE->SetCaption("Multi CTe");

    lbPeriodoEntrada = NovoRotulo(this, tsNotasEntrada, "lbPeriodoEntrada", "Período Entrada");
    DataInicialEd = NovaData(this, tsNotasEntrada, "DataInicialEd", 10);
    DataFinalEd = NovaData(this, tsNotasEntrada, "DataFinalEd", 120);
    lbSituacao = NovoRotulo(this, tsNotasEntrada, "lbSituacao", "Situação");
    // Starting point of the first status box; the next ones follow at steps of 182 pixels, so the
    // second stands at 442.
    int left = 260;
    for (const CaixaSituacao& c : Caixas) {
        TCheckBox* b = NovoComponente<TCheckBox>(this, tsNotasEntrada, c.nome);
        b->SetChecked(c.marcada);
        b->SetLeft(left);
        left += 182;
        // Stores the new box in the form's own field, which the rest of the code reads by name or
        // through the table. Before this loop those fields must not be used.
        this->*c.caixa = b;
    }
    grdNotasEntrada = NovoComponente<TcxGrid>(this, tsNotasEntrada, "grdNotasEntrada");
    view_NotasEntrada = NovoComponente<TcxGridDBBandedTableView>(this, nullptr, "view_NotasEntrada");
    view_NotasEntrada->DataController()->SetDataSource(DS_Nota_Entrada);
    // The grid shows and does not edit; a double click leads to the editor through B_AlteraClick.
    view_NotasEntrada->OptionsData.Editing = false;
    view_NotasEntrada->OptionsView.GroupByBox = false;
    view_NotasEntrada->OnDblClick = [this](TObject* s) { view_NotasEntradaDblClick(s); };
    lvlNotasEntrada = grdNotasEntrada->Levels()->Add();
    lvlNotasEntrada->SetName("lvlNotasEntrada");
    lvlNotasEntrada->SetGridView(view_NotasEntrada);
    // Local description of a grid column, so the list below can be read as a table.
    struct Coluna {
        const char* nome;
        const char* titulo;
        const char* campo;
        bool visivel;
    };
    // Hidden columns are there to be read, not seen: the row colouring finds the status letter
    // through the SITUACAO column, so removing it would leave the rows in the grid's default
    // style.
    const Coluna colunas[] = {
        {"view_NotasEntradaCODIGO_EMPRESA", "Emp.", "CODIGO_EMPRESA", true},
        {"view_NotasEntradaCODIGO_MODELO_DOCUMENTO", "Mod.", "CODIGO_MODELO_DOCUMENTO", true},
        {"view_NotasEntradaESPECIE", "Esp.", "ESPECIE", true},
        {"view_NotasEntradaSERIE", "Série", "SERIE", true},
        {"view_NotasEntradaNOTA_ENTRADA", "Documento", "NOTA_ENTRADA", true},
        {"view_NotasEntradaDESC_SITUACAO", "Situação", "DESC_SITUACAO", true},
        {"view_NotasEntradaDESC_FORMA_EMISSAO", "Modo", "DESC_FORMA_EMISSAO", true},
        {"view_NotasEntradaSEQUENCIAL_CATEGORIA_ENTRADA", "Categoria", "SEQUENCIAL_CATEGORIA_ENTRADA", true},
        {"view_NotasEntradaCODIGO_CLIENTE_FORNECEDOR", "Remetente", "CODIGO_CLIENTE_FORNECEDOR", true},
        {"view_NotasEntradaNOME_CLIENTE_FORNECEDOR", "Razão Social", "NOME_CLIENTE_FORNECEDOR", true},
        {"view_NotasEntradaDATA_EMISSAO", "Emissão", "DATA_EMISSAO", true},
        {"view_NotasEntradaDATA_ENTRADA", "Entrada", "DATA_ENTRADA", true},
        {"view_NotasEntradaVALOR_TOTAL", "Valor Total", "VALOR_TOTAL", true},
        {"view_NotasEntradaCHAVE_ACESSO_NFE", "Chave de Acesso", "CHAVE_ACESSO_NFE", true},
        {"view_NotasEntradaCRIACAO", "Criação", "CRIACAO", true},
        {"view_NotasEntradaIMPORTADA_D", "Importada", "IMPORTADA_D", true},
        // What an import that stopped half-way left to do.
        {"view_NotasEntradaIMPORTACAO_PENDENTE", "Importação", "IMPORTACAO_PENDENTE", true},
        {"view_NotasEntradaSITUACAO", "SITUACAO", "SITUACAO", false},
        {"view_NotasEntradaSEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", false},
        {"view_NotasEntradaULTIMO_EVENTO", "MDe", "ULTIMO_EVENTO", true},
        {"view_NotasEntradaMDE", "MDE", "MDE", false},
        {"view_NotasEntradaMultiCte", "Multi Cte", "MULTICTE", true},
    };
    for (const Coluna& c : colunas) {
        TcxGridColumn* col = view_NotasEntrada->CreateColumn();
        col->SetName(c.nome);
        col->SetCaption(c.titulo);
        // Binds by field name, so the name must be a column or alias of SQLNotaEntrada; a renamed
        // alias there must be renamed here.
        col->DataBinding()->SetFieldName(c.campo);
        col->SetVisible(c.visivel);
    }
    // Asked by the grid when it draws a cell. It runs after construction too, at a time when
    // FormShow may not yet have made the styles, in which case the lookup ends with estiloPadrao_.
    view_NotasEntrada->Styles.OnGetContentStyle = [this](TcxGridTableView*, TcxCustomGridRecord* r, TcxGridColumn*,
                                                          TcxStyle*& estilo) {
        // Without a record there is no status to read, and the style passed in is left untouched.
        if (!r) return;
        TcxGridColumn* col = view_NotasEntrada->GetColumnByFieldName("SITUACAO");
        if (!col) return;
        // The value is turned into text and looked up as the status letter, so a row takes the
        // colour of its status box. A letter outside the table, or a null, gets the default style.
        auto it = estilosSituacao_.find(VarToStr(r->Values(col->Index())));
        estilo = it != estilosSituacao_.end() ? it->second : estiloPadrao_;
    };
    cxGridBandTV = view_NotasEntrada;
    btn_ExportaExcelNotaEntrada = NovoComponente<TSpeedButton>(this, tsNotasEntrada, "btn_ExportaExcelNotaEntrada");
    btn_ExportaExcelNotaEntrada->SetHint("Exportar para Excel");
    btn_ExportaExcelNotaEntrada->OnClick = [this](TObject* s) { btn_ExportaExcelNotaEntradaClick(s); };

    lbPeriodoEmissaoXML = NovoRotulo(this, tsImportacaoXML, "lbPeriodoEmissaoXML", "Período Emissão");
    cxDataInicial = NovaData(this, tsImportacaoXML, "cxDataInicial", 10);
    cxDataFinal = NovaData(this, tsImportacaoXML, "cxDataFinal", 120);
    grdImportaXML = NovoComponente<TcxGrid>(this, tsImportacaoXML, "grdImportaXML");
    view_ImportaXML = NovoComponente<TcxGridDBBandedTableView>(this, nullptr, "view_ImportaXML");
    view_ImportaXML->DataController()->SetDataSource(DS_ImportaXML);
    auto* lvlXml = grdImportaXML->Levels()->Add();
    lvlXml->SetName("lvlImportaXML");
    lvlXml->SetGridView(view_ImportaXML);
    // Its state decides in FormShow which of the two buttons below is visible.
    cbExibiDocumentosImportacaoXmllgnorada =
        NovoComponente<TCheckBox>(this, tsImportacaoXML, "cbExibiDocumentosImportacaoXmllgnorada");
    btnIgnorarImportacao = NovoComponente<TSpeedButton>(this, tsImportacaoXML, "btnIgnorarImportacao");
    btnDesfazerIgnorarImportacao = NovoComponente<TSpeedButton>(this, tsImportacaoXML, "btnDesfazerIgnorarImportacao");
    redtResultado = NovoComponente<TRichEdit>(this, tsImportacaoXML, "redtResultado");
    // Read-only for the person; the program writes into it through AdicionaLinhaResultado.
    redtResultado->SetReadOnly(true);

    lbPeriodoEmissaoMultiCTE = NovoRotulo(this, tsMultiCTE, "lbPeriodoEmissaoMultiCTE", "Período Emissão");
    cxDataInicialMultiCTE = NovaData(this, tsMultiCTE, "cxDataInicialMultiCTE", 10);
    cxDataFinalMultiCTE = NovaData(this, tsMultiCTE, "cxDataFinalMultiCTE", 120);
    // A period changed by the person lists its tab again.
    for (auto [aba, caixa] : std::initializer_list<std::pair<TTabSheet*, TcxDateEdit*>>{
             {tsNotasEntrada, DataInicialEd}, {tsNotasEntrada, DataFinalEd}, {tsImportacaoXML, cxDataInicial},
             {tsImportacaoXML, cxDataFinal}, {tsMultiCTE, cxDataInicialMultiCTE}, {tsMultiCTE, cxDataFinalMultiCTE}})
        caixa->Properties()->OnEditValueChanged = [this, aba = aba](TObject* Sender) {
            // A date set while another tab is in front starts no search. FormShow depends on this
            // when it puts today's date into the import and Multi-CTe boxes with the first tab
            // active.
            if (pgPrincipal->ActivePage() == aba) btnLocalizaClick(Sender);
        };
    // The filter bar's and the tabs' inputs sit one caption's height below their captions.
    for (TWinControl* c : std::initializer_list<TWinControl*>{ComboCampo, ComboOperador, Word_Search, DataInicialEd, DataFinalEd, cxDataInicial,
                                                              cxDataFinal, cxDataInicialMultiCTE, cxDataFinalMultiCTE, redtResultado})
        c->SetTop(std::max(c->Top(), 20));
    // The captions are made for controls already placed, so this must follow the loop that moves
    // them down to at least 20 pixels.
    nota_entrada_detalhe::Rotulos(this, {{ComboCampo, "Campo"},
                                         {ComboOperador, "Operador"},
                                         {Word_Search, "Conteúdo"},
                                         {DataFinalEd, "Até"},
                                         {cxDataFinal, "Até"},
                                         {cxDataFinalMultiCTE, "Até"},
                                         {redtResultado, "Resultado"}});
    grdMultiCTE = NovoComponente<TcxGrid>(this, tsMultiCTE, "grdMultiCTE");
    view_MultiCTE = NovoComponente<TcxGridDBBandedTableView>(this, nullptr, "view_MultiCTE");
    view_MultiCTE->DataController()->SetDataSource(DS_MultiCTE);
    auto* lvlMulti = grdMultiCTE->Levels()->Add();
    lvlMulti->SetName("lvlMultiCTE");
    lvlMulti->SetGridView(view_MultiCTE);

    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

// Prepares the list's dataset but does not open it; the handlers tied here run from the first
// opening on.
void TF_Nota_Entrada_Novo::MontaDatasetNotaEntrada() {
    Q_Nota_Entrada = NovaQuery(this, "Q_Nota_Entrada");
    Q_Nota_Entrada->SetTag(1753);
    Q_Nota_Entrada->SQL.SetText(SQLNotaEntrada);
    // Changes stay in the dataset until they are applied through Upd_Nota_Entrada, since a
    // statement joining this many tables cannot be written back directly.
    Q_Nota_Entrada->CachedUpdates = true;
    // A list of months of invoices is read as the grid shows it: its keys at the search, the
    // rows a window at a time.
    Q_Nota_Entrada->KeyField = "SEQUENCIAL_NOTA_ENTRADA";
    // The same constant limits the rows AjustaLarguraColunas measures, so fitting the columns
    // needs no second window.
    Q_Nota_Entrada->WindowSize = JanelaNotasEntrada;
    // The opening depends on this handler: it activates the right section of the text and sets the
    // count, sort and key statements that the windowed reading uses.
    Q_Nota_Entrada->BeforeOpen = [this](TDataSet* d) { Q_Nota_EntradaBeforeOpen(d); };
    Q_Nota_Entrada->AfterOpen = [this](TDataSet* d) { Q_Nota_EntradaAfterOpen(d); };
    Q_Nota_Entrada->AfterScroll = [this](TDataSet* d) { Q_Nota_EntradaAfterScroll(d); };
    Q_Nota_Entrada->AfterInsert = [this](TDataSet* d) { Q_Nota_EntradaAfterInsert(d); };
    Q_Nota_Entrada->BeforePost = [this](TDataSet* d) { Q_Nota_EntradaBeforePost(d); };
    Q_Nota_Entrada->AfterPost = [this](TDataSet* d) { Q_Nota_EntradaAfterPost(d); };
    Q_Nota_Entrada->BeforeDelete = [this](TDataSet* d) { Q_Nota_EntradaBeforeDelete(d); };
    Upd_Nota_Entrada = NovoComponente<TUpdateSQL>(this, nullptr, "Upd_Nota_Entrada");
    // The insert, update and delete statements must be in the update object before changes are
    // applied through it.
    MontaAtualizacaoNotaEntrada(*Upd_Nota_Entrada);
    Q_Nota_Entrada->SetUpdateObject(Upd_Nota_Entrada);
    DS_Nota_Entrada = NovoComponente<TDataSource>(this, nullptr, "DS_Nota_Entrada");
    DS_Nota_Entrada->SetDataSet(Q_Nota_Entrada);
}

// ---------------------------------------------------------------------------------------------
// Create, show, close, destroy

void TF_Nota_Entrada_Novo::FormCreate(TObject* Sender) {
    TF_EntryGrid2::FormCreate(Sender);
    // Set ahead of the configuration test, so even a refused screen is found through the pointer
    // until it is destroyed.
    F_Nota_Entrada_Novo = this;
    vAtivaCadNotaEntrada = true;
    // Switching the screen off takes an explicit 0. A setting that is missing, null or empty
    // leaves it active.
    Variant ativa = ValorConfiguracao("ATIVA_NOTA_ENTRADA_UNIFICADA");
    if (!ativa.IsNullOrEmpty() && ativa.AsFloat() == 0) {
        // The form cannot refuse to be created here, so it carries this flag: FormShow closes it,
        // EditorNotas builds no editor and FormDestroy skips its clean-up.
        vAtivaCadNotaEntrada = false;
        MessageDlg("É necessário configurar o sistema para ativar a utilização da tela! Ative o parâmetro \"Ativa "
                   "Nota de Entrada Unificada\" nas Configurações do Sistema!\" ",
                   mtError, TMsgDlgButtons{mbOK});
    } else {
        // Keeps the text with its FILTRO marker intact, because a search replaces the marker in
        // the query; each Pesquisa method starts again from this copy.
        SQLOriginalNotaEntrada = TextoNotaEntrada();
        SQLOriginalImportaXML = Q_ImportaXML->SQL.Text();
        SQLOriginalMultiCTE = Q_MultiCTE->SQL.Text();
        MainTable = Q_Nota_Entrada;
        // The second test keeps a DadosXML already present from being replaced.
        if (CriaDadosXML && !DadosXML) DadosXML = CriaDadosXML(this);
    }
    if (!Q_Empresa->Active()) Q_Empresa->Open();
    // After a fresh opening this is the first row, which may be "<Todas>" with code 0; the current
    // company then stands in, as the parameters belong to a real company.
    double empresa = Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat();
    if (empresa <= 0) empresa = EmpresaAtual().AsFloat();
    Q_NotaEntradaParametro->Close();
    Q_NotaEntradaParametro->ParamByName("CODIGO_EMPRESA")->SetAsFloat(empresa);
    Q_NotaEntradaParametro->Open();
    // A company without a parameter row, or with a null flag, reads as something other than 1 and
    // gets the layout without the console's boxes.
    LayoutCaixasSituacao(Q_NotaEntradaParametro->FieldByName("UTILIZA_CONSOLE_DIVERGENCIA")->AsInteger() == 1);
    // The companies and the company's parameters stay open for the show and the list's first
    // opening, which read them as they are now (the screen's close closes them).
}

void TF_Nota_Entrada_Novo::LayoutCaixasSituacao(bool Console) {
    // Hidden boxes keep their checked state, so their statuses stay in the list.
    CkbFechadas->SetLeft(Console ? 1079 : 897);
    ChkAgAnalise->SetVisible(Console);
    ChkAnalisado->SetVisible(Console);
}

void TF_Nota_Entrada_Novo::FormShow(TObject* Sender) {
    // The next search by the person may clear the import results.
    vLimpaMemo = true;
    // Closing straight from the show event is put off: a modal screen gets a cancel result, which
    // ends its loop, and a plain one is released.
    if (!vAtivaCadNotaEntrada) {
        // The refused screen closes as soon as control is back in the message loop.
        if (Modal())
            SetModalResult(mrCancel);
        else
            Release();
    } else {
        vAtivaModoDesenvolvedor = false;
        OrganizaBotoesBarra(ToolBar1);
        // The tab comes before the dates and the company, as their handlers compare the active
        // page with their own tab.
        pgPrincipal->SetActivePageIndex(0);
        lbEmitente->SetVisible(false);
        btnPesquisaEmitente->SetVisible(false);
        Word_Search->SetWidth(280);
        ComboCampo->SetItemIndex(0);

        // The server's clock, not the workstation's, gives today. The floor drops the fraction
        // that holds the time, so 45000.75 becomes 45000, midnight of that day.
        TDateTime hoje = TDateTime(std::floor(DataHoraServidor().Value));
        // The invoice list starts with the last 60 days; the other two tabs start with today
        // alone.
        DataInicialEd->SetDate(TDateTime(hoje.Value - 60));
        DataFinalEd->SetDate(hoje);
        for (TcxDateEdit* d : {cxDataInicial, cxDataFinal, cxDataInicialMultiCTE, cxDataFinalMultiCTE}) d->SetDate(hoje);

        Q_ConfigKodru->Close();
        Q_ConfigKodru->Open();
        vCalculoFaturamento = Q_ConfigKodru->FieldByName("CALCULO_FATURAMENTO")->AsString();

        // Made before the loop and before the list is shown, so the colouring has a style to fall
        // back on.
        estiloPadrao_ = NovoComponente<TcxStyle>(this, nullptr, "");
        estiloPadrao_->TextColor = clBlack;
        for (const CaixaSituacao& c : Caixas) {
            TCheckBox* b = this->*c.caixa;
            // The package answers each letter from its own code: asked once per session.
            const std::vector<Variant> caixa =
                LinhaDaSessao(std::string("KODRU_NFE.DESCRICAO_SITUACAO_TELAS:") + c.letraTela, [&] {
                    SP_DESCRICAO_SITUACAO_TELAS->ParamByName("SITUACAO")->SetAsString(c.letraTela);
                    SP_DESCRICAO_SITUACAO_TELAS->ExecProc();
                    // Position 0 is the caption and position 1 the colour name, the order in which
                    // they are read below. SITUACAO is read after the call, when it no longer
                    // holds the letter sent.
                    return std::vector<Variant>{Variant(SP_DESCRICAO_SITUACAO_TELAS->ParamByName("SITUACAO")->AsString()),
                                                Variant(SP_DESCRICAO_SITUACAO_TELAS->ParamByName("COR_LABEL")->AsString())};
                });
            b->SetCaption(caixa[0].AsString());
            TColor cor = clBlack;
            // An unknown colour name falls back to black instead of leaving the box uncoloured.
            if (!CorPeloNome(caixa[1].AsString(), cor)) cor = clBlack;
            b->Font()->SetColor(cor);
            // The reference creates an empty entry for a new letter and finds the earlier style at
            // a later show, so a style is made once per letter and then just recoloured. Box and
            // rows share the colour.
            TcxStyle*& estilo = estilosSituacao_[c.letra];
            if (!estilo) estilo = NovoComponente<TcxStyle>(this, nullptr, "");
            estilo->TextColor = cor;
        }

        if (!Q_Empresa->Active()) Q_Empresa->Open();
        const Variant atual = EmpresaAtual();  // the combo and the list both on it
        Combo_Empresa->SetKeyValue(atual);
        // Needed besides the combo's key: EmpresaEscolhida reads the dataset's current row, and
        // the parameter set below comes from it.
        Q_Empresa->Locate("CODIGO_EMPRESA", atual, {});

        // The parameters are set ahead of the inherited show, since the list may be open by the
        // time that returns, as the test on Active further down allows for.
        TParams& p = Q_Nota_Entrada->Params;
        p.ParamByName("CODIGO_EMPRESA")->SetAsFloat(EmpresaEscolhida());
        for (const CaixaSituacao& c : Caixas) p.ParamByName(c.parametro)->SetAsString(c.marcada ? "S" : "N");
        // Zero selects the search by period: BeforeOpen then activates the DATA section and leaves
        // CHAVE inactive.
        p.ParamByName("CHAVE")->SetAsFloat(0);
        p.ParamByName("ELIMINAR_FILTRO_DATA")->SetAsInteger(0);
        p.ParamByName("DATA_INICIAL")->SetAsDate(DataInicialEd->Date());
        p.ParamByName("DATA_FINAL")->SetAsDate(DataFinalEd->Date());

        TF_EntryGrid2::FormShow(Sender);

        // Sets a mark in the database package, which FormDestroy takes back with 0. The two calls
        // belong together; a change to one needs the other.
        ExecutaBloco("Begin \n  Kodru_mat.pkg_nota_entrada.set_nota_suprimento(1);\ncommit;\nEnd;");

        // With "<Todas>" chosen the code would be 0, which has no parameters; the first invoice's
        // company is then a better key. An empty list leaves the chosen company, whatever it is.
        double empresaLinha = Q_Nota_Entrada->Active() && !Q_Nota_Entrada->IsEmpty()
                                  ? Q_Nota_Entrada->FieldByName("CODIGO_EMPRESA")->AsFloat()
                                  : EmpresaEscolhida();
        qryFluxoEntrada->Close();
        qryFluxoEntrada->ParamByName("P_CODIGO_EMPRESA")->SetAsFloat(empresaLinha);
        qryFluxoEntrada->Open();
        vFluxoEntrada = qryFluxoEntrada->FieldByName("FLUXO_ENTRADA")->AsString();

        // A query without owner, freed by the unique_ptr even when opening it raises.
        std::unique_ptr<TQuery, TComponentFree> q(NovaQuery(nullptr, ""));
        q->SQL.SetText("SELECT /*PRG#1753*/ UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE, TIPO_EMISSOR, "
                       "NVL(ATIVAR_INTEGRACAO_MULTI_CTE,0) ATIVAR_INTEGRACAO_MULTI_CTE\n"
                       "  FROM KODRU_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
        q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(atual.AsFloat());  // the company read above
        q->Open();
        utiliza_nfe = static_cast<int>(q->FieldByName("UTILIZA_NFE")->AsInteger());
        tipo_ambiente = static_cast<int>(q->FieldByName("IDENTIFICACAO_AMBIENTE_NFE")->AsInteger());
        tipo_emissor = static_cast<int>(q->FieldByName("TIPO_EMISSOR")->AsInteger());
        // The tab is shown for a company with the integration set to 1; null counts as 0 through
        // the NVL in the statement.
        tsMultiCTE->SetTabVisible(q->FieldByName("ATIVAR_INTEGRACAO_MULTI_CTE")->AsInteger() == 1);
    }
    // The two buttons exclude each other: documents already ignored can be brought back, the
    // others can be ignored.
    bool ignorada = cbExibiDocumentosImportacaoXmllgnorada->Checked();
    btnIgnorarImportacao->SetVisible(!ignorada);
    btnDesfazerIgnorarImportacao->SetVisible(ignorada);
    SP_DESCRICAO_SITUACAO_TELAS->Close();
}

// Closes the data but keeps the form's components. A later read of the company still works,
// because EmpresaEscolhida opens Q_Empresa again when it finds it closed.
void TF_Nota_Entrada_Novo::FormClose(TObject*, TCloseAction&) {
    for (TQuery* q : {Q_BuscaNFOrigem, Q_ConfigKodru, Q_ConsultaNota, Q_CNPJDestinatario, Q_Empresa, qryFluxoEntrada,
                      Q_ImportaXML, Q_MultiCTE, Q_Nota_Entrada, Q_NotaEntradaParametro})
        q->Close();
}

void TF_Nota_Entrada_Novo::FormDestroy(TObject* Sender) {
    // A refused screen got neither the package mark nor an editor, so there is nothing to undo.
    if (!vAtivaCadNotaEntrada) return;
    TF_EntryGrid2::FormDestroy(Sender);
    try {
        ExecutaBloco("Begin \n  Kodru_mat.pkg_nota_entrada.set_nota_suprimento(0);\ncommit;\nEnd;");
    } catch (...) {
        // A connection already gone has no mark left to clear.
    }
    if (Editor) {
        // The form's pointer is fetched first, because it can no longer be asked for once the
        // editor object is deleted.
        TF_DetailGrid2* f = Editor->Form();
        delete Editor;
        // Nulled before the form is freed, so that a scroll of the list in between finds no editor
        // and Q_Nota_EntradaAfterScroll returns at once.
        Editor = nullptr;
        if (f) f->Free();
    }
}

void TF_Nota_Entrada_Novo::ExecutaBloco(const std::string& Texto) {
    // A throwaway query for one PL/SQL block; the text carries its own commit. An error passes to
    // the caller after the query is freed.
    std::unique_ptr<TQuery, TComponentFree> q(NovaQuery(nullptr, ""));
    q->SQL.SetText(Texto);
    q->ExecSQL();
}

double TF_Nota_Entrada_Novo::EmpresaEscolhida() {
    // Opens the companies on demand, which leaves the dataset on its first row and not on the
    // earlier choice. A result of 0 means "<Todas>".
    if (!Q_Empresa->Active()) Q_Empresa->Open();
    double e = Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat();
    return e;
}

// ---------------------------------------------------------------------------------------------
// The header query

void TF_Nota_Entrada_Novo::Q_Nota_EntradaBeforeOpen(TDataSet*) {
    // Switching the sections parses the whole text again and again. What the switch makes of a
    // text depends on that text and the key alone: each list of this run takes it from here, in
    // one rewrite, or in none when it is the same text (the switch gives its own result back
    // unchanged).
    // (by the kind of search: by key or by period)
    thread_local std::map<std::string, std::string, std::less<>> feitasPor[2];
    // A CHAVE other than 0 asks for one invoice by its key and drops the period; 0 means a list by
    // period.
    const bool porChave = Q_Nota_Entrada->ParamByName("CHAVE")->AsFloat() != 0;
    // The bool is the index: 0 for the searches by period, 1 for those by key.
    auto& feitas = feitasPor[porChave];
    TStringList& sql = Q_Nota_Entrada->SQL;
    // Untouched since the last opening switched it for the same kind of search (any change of
    // its lines counts, the switch's own too): nothing to switch, nor a text to build.
    TTrechoFeito& ultimo = trechoFeito_;
    // The text counts as already switched when four things hold: an earlier opening finished, it
    // was for the same kind of search, and neither the lines nor the line break changed since.
    bool pontoFixo = ultimo.feito && ultimo.porChave == porChave && ultimo.mudancas == sql.ChangeCount() &&
                     ultimo.quebra == sql.LineBreak;
    // Taken back before the work and set again at its end, so an exception in the middle leaves no
    // mark claiming that the text is ready.
    ultimo.feito = false;
    if (!pontoFixo) {
        // A copy, not a reference: the switching below changes the list's text, while this one is
        // still needed as the key to remember it by.
        std::string antes = TextoNotaEntrada();
        if (auto feita = feitas.find(antes); feita != feitas.end()) {
            // A text that is its own result is not set again, which spares the query a change and
            // a new reading of its lines.
            if (feita->second != antes) PoeTextoNotaEntrada(feita->second);
            pontoFixo = true;
        } else {
            // First the period is switched off, then the one section wanted is switched on, so
            // DATA and CHAVE do not both restrict the list, whichever state the text came in.
            AlternaTrechoSQL(*Q_Nota_Entrada, {"DATA"}, false);
            // Read again after the rewrite. The result is remembered further down only if the kind
            // of search still is the one the map was chosen by.
            const bool chave = Q_Nota_Entrada->ParamByName("CHAVE")->AsFloat() != 0;
            if (!chave)
                AlternaTrechoSQL(*Q_Nota_Entrada, {"DATA"}, true);
            else
                AlternaTrechoSQL(*Q_Nota_Entrada, {"CHAVE"}, true);
            if (chave == porChave) {
                // Keeps the map from growing with the searches of a long session; after 32 entries
                // it starts afresh and the texts are worked out again when they come back.
                if (feitas.size() >= 32) feitas.clear();  // searches make texts of their own
                std::string depois = TextoNotaEntrada();
                // The result is also stored as its own key, so an opening that finds the text
                // already switched is a hit too. If the text did not change, the second emplace
                // finds the key taken and adds nothing.
                feitas.emplace(depois, depois);
                feitas.emplace(std::move(antes), std::move(depois));
                pontoFixo = true;
            }
        }
    }
    // Recorded with the change count as it is now, after the switch's own changes; an earlier
    // count would make the next opening start over.
    if (pontoFixo) ultimo = TTrechoFeito{true, porChave, sql.ChangeCount(), sql.LineBreak};
    // The list's keys: the same invoices under the same conditions, as the text stands now.
    // Only the list's own statement: one that wraps it (the list's filter dialog reads "SELECT *
    // FROM (the list) X WHERE ...") is read whole, as it stands. What they are depends on the
    // text and on whether one invoice is asked for alone: each list of this run takes them from
    // here once worked out.
    struct TDerivadas {
        std::string contagem, ordem, chaves;
    };
    // (by whether the one invoice is asked for)
    thread_local std::map<std::string, TDerivadas, std::less<>> derivadasPor[2];
    // A null parameter means no single invoice is asked for. The same text gives different keys in
    // the two cases, hence the two maps.
    const bool todas = Q_Nota_Entrada->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->IsNull();
    auto& derivadas = derivadasPor[todas];
    // A reference into the cached text; it stays valid because nothing between here and its last
    // use changes the list's lines.
    const std::string& texto = TextoNotaEntrada();
    auto derivada = derivadas.find(texto);
    if (derivada == derivadas.end()) {
        // A text that does not begin with the list's own heading, or has no conditions at the
        // expected place, gives npos. The conditions stay empty then, and so do the three derived
        // statements.
        const std::size_t condicoes =
            texto.starts_with(CabecaNotaEntrada) ? texto.find(InicioCondicoesNotaEntrada) : std::string::npos;
        // (the invoices' conditions, after the sources)
        std::string onde = condicoes == std::string::npos ? std::string() : texto.substr(condicoes + 1);
        // Without the one invoice asked for, its condition holds for every row and is left out of the
        // keys (its line, whatever the text's line breaks): a server that plans the statement once for any value (PostgreSQL) would otherwise
        // count on a handful of rows and read a year of invoices by nested loops.
        if (todas)
            if (const std::size_t uma = onde.find(CondicaoUmaNotaEntrada); uma != std::string::npos)
                onde.erase(uma, CondicaoUmaNotaEntrada.size());
        // The sources end with a line break and the conditions were cut just after theirs, so the
        // two parts join without a gap or a doubled line.
        const std::string origens = onde.empty() ? std::string() : SQLOrigensNotaEntrada + onde;
        TDerivadas d;
        // Counts under the conditions as already shortened, so the number agrees with the keys
        // made from the same text.
        d.contagem = ContagemNotaEntrada(onde);
        // A sort by a column of the invoice itself orders the same invoices read with their own
        // columns alone, not with every join and figure of the list.
        if (!origens.empty()) {
            d.ordem = "SELECT /*PRG# 1753*/ N.*\n" + origens;
            // The key alone is selected here, whereas the sort statement needs N.* to have the
            // column it sorts by.
            d.chaves = "SELECT /*PRG# 1753*/ N.SEQUENCIAL_NOTA_ENTRADA\n" + origens;
        }
        if (derivadas.size() >= 32) derivadas.clear();  // searches make texts of their own
        // The key is copied from the text before the cached text can change, and the iterator is
        // used for the three settings below.
        derivada = derivadas.emplace(texto, std::move(d)).first;
    }
    // Set again only when it changed: a text set whole is held as it was given (its lines are
    // not joined again to compare), and one left as it was is not read again by the open.
    auto poe = [](TStringList& linhas, const std::string& texto) {
        // A null pointer means the lines were changed one by one and no whole text is kept; the
        // joined lines are compared in that case.
        const std::string* inteiro = linhas.KeptWhole();
        if (inteiro ? *inteiro != texto : linhas.Text() != texto) linhas.SetText(texto);
    };
    poe(Q_Nota_Entrada->CountSQL, derivada->second.contagem);
    poe(Q_Nota_Entrada->OrderSQL, derivada->second.ordem);
    poe(Q_Nota_Entrada->KeySQL, derivada->second.chaves);
    // The value is null in an ordinary search and so tells nothing of its type; it is stated here
    // for the server to receive a typed number.
    TParam* s = Q_Nota_Entrada->ParamByName("SEQUENCIAL_NOTA_ENTRADA");
    s->DataType = ftFloat;
    s->ParamType = ptInput;
}

const std::string& TF_Nota_Entrada_Novo::TextoNotaEntrada() {
    // Joining the lines of so long a statement is worth doing once. The copy holds while the
    // change count and the line break are those it was read with. The reference returned changes
    // its content at the next reread or at PoeTextoNotaEntrada, so a caller that alters the list
    // must take a copy.
    const TStringList& sql = Q_Nota_Entrada->SQL;
    TTextoLido& t = textoLido_;
    if (!t.lido || t.mudancas != sql.ChangeCount() || t.quebra != sql.LineBreak) {
        t.texto = sql.Text();
        t.mudancas = sql.ChangeCount();
        t.quebra = sql.LineBreak;
        t.lido = true;
    }
    return t.texto;
}

// A text read from the list (or made from one) read back as it was set: the lines it is split
// into join again to the same text.
void TF_Nota_Entrada_Novo::PoeTextoNotaEntrada(const std::string& Texto) {
    TStringList& sql = Q_Nota_Entrada->SQL;
    // The text goes in first and the count is taken after it, since setting the text is itself a
    // change; the other order would make the copy look outdated at once.
    sql.SetText(Texto);
    textoLido_ = TTextoLido{true, sql.ChangeCount(), sql.LineBreak, Texto};
}

void TF_Nota_Entrada_Novo::Q_Nota_EntradaAfterOpen(TDataSet*) {
    if (!Q_ConfigKodru->Active()) Q_ConfigKodru->Open();
    double empresa = EmpresaEscolhida();
    // "<Todas>" has code 0 and no parameters of its own, so the current company's are used.
    if (empresa <= 0) empresa = EmpresaAtual().AsFloat();
    // Read again only for another company: every opening of the list asks the same of one.
    TParam* parametroEmpresa = Q_NotaEntradaParametro->ParamByName("CODIGO_EMPRESA");
    // The null test comes before the comparison, because a null read as a number could pass for a
    // company code.
    if (!Q_NotaEntradaParametro->Active() || parametroEmpresa->IsNull() || parametroEmpresa->AsFloat() != empresa) {
        Q_NotaEntradaParametro->Close();
        parametroEmpresa->SetAsFloat(empresa);
        Q_NotaEntradaParametro->Open();
    }
    // The document number gets the company's mask for this one country code; elsewhere the field
    // keeps its own format.
    if (Q_ConfigKodru->FieldByName("CODIGO_PAIS_EMPRESA")->AsInteger() == 5860) {
        std::string mascara = Q_NotaEntradaParametro->FieldByName("MASCARA_NUMERO_DOCUMENTO")->AsString();
        TField* f = Q_Nota_Entrada->FieldByName("NOTA_ENTRADA");
        f->DisplayFormat = mascara;
        f->EditMask = mascara;
    }
    // Uses FindField, which gives null for a name the open dataset lacks, so a statement with
    // fewer columns is formatted as far as it goes.
    auto formata = [this](std::initializer_list<const char*> campos, const char* formato) {
        for (const char* c : campos)
            if (TField* f = Q_Nota_Entrada->FindField(c)) f->DisplayFormat = formato;
    };
    // Amounts get a thousands separator and two decimals, with a zero before the decimals for
    // values below one.
    formata({"TOTAL_PRODUTOS", "DESCONTOS", "FRETE", "DESPESAS_ACESSORIAS", "VALOR_TOTAL", "VALOR_IPI", "VALOR_SERVICO",
             "VALOR_TITULO", "VALOR_FCP_ST"},
            "###,###,##0.00");
    formata({"SUBSTITUICAO_ICMS", "PESO_BRUTO", "PESO_LIQUIDO", "QUANTIDADE_VOLUMES"}, ",0.00");
    // The mask takes the 44 digits of an access key: 2 + 4 + 14 + 2 + 3 + 9 + 9 + 1. The 0 after
    // the first semicolon keeps the separators out of the stored value, so the field holds the
    // bare digits.
    Q_Nota_Entrada->FieldByName("CHAVE_ACESSO_NFE")->EditMask =
        "99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_";
}

void TF_Nota_Entrada_Novo::Q_Nota_EntradaAfterScroll(TDataSet*) {
    // The list scrolls before an editor exists, since that is built at its first use.
    if (!Editor || !Editor->Form()) return;
    // Looked up by name, as the editor is known here just through its interface; a form without
    // such a control is left alone.
    if (auto* img = dynamic_cast<TControl*>(Editor->Form()->FindComponent("imgChaveValidaSefaz")))
        img->SetVisible(Q_Nota_Entrada->FieldByName("IMPORTADA")->AsInteger() == 1);
}

// ---------------------------------------------------------------------------------------------
// Search

namespace {

// The values are at once the item positions of ComboCampo and the row numbers of ColunasPesquisa.
enum Campo { cDocumento, cChave, cCodigoEmitente, cCnpjEmitente, cNomeEmitente };

// The column searched, per field and tab (invoices, XML inbox, Multi-CTe).
const char* const ColunasPesquisa[5][3] = {
    {" AND N.NOTA_ENTRADA ", " AND MDE.NNF ", " AND N.NUMERO_DOCUMENTO "},
    {" AND N.CHAVE_ACESSO_NFE ", " AND MDE.CHAVE ", " AND I.CTE_CHAVE_ACESSO "},
    {" AND DECODE(F.CGC, NULL, N.CODIGO_CLIENTE, N.CODIGO_FORNECEDOR)", " AND NVL(F.CODIGO_FORNECEDOR, C.CODIGO_CLIENTE) ",
     " AND DECODE(F.CGC, NULL, N.CODIGO_CLIENTE, N.CODIGO_FORNECEDOR)"},
    {" AND NVL(F.CGC,C.CGC) ", " AND MDE.CNPJ_EMITENTE ", " AND C.CGC "},
    {" AND DECODE(F.CGC, NULL, C.RAZAO_SOCIAL, F.RAZAO_SOCIAL) ", " AND MDE.NOME_EMITENTE ",
     " AND DECODE(F.CGC, NULL, C.RAZAO_SOCIAL, F.RAZAO_SOCIAL) "},
};

}  // namespace

bool TF_Nota_Entrada_Novo::CondicaoPesquisa(TQuery* Query, int Aba) {
    std::string valor = Trim(Word_Search->Text());
    // With nothing typed the FILTRO marker stays in the text, where it is an SQL comment, and the
    // search goes on without a condition.
    if (valor.empty()) return true;
    int campo = ComboCampo->ItemIndex();
    // No selected item is treated as a search by document number.
    if (campo < 0) campo = cDocumento;
    bool numero = campo == cDocumento || campo == cCodigoEmitente;
    double numeroValor = 0;
    // Checked before the statement is touched. The false result tells the caller not to open, and
    // the query stays closed with its marker in place.
    if (numero && !TryStrToFloat(valor, numeroValor)) {
        Application->MessageBox("Conteúdo digitado é inválido para pesquisar o campo \"" +
                                    ComboCampo->Items()->Strings(campo) + "\".",
                                "Informação", MB_ICONINFORMATION);
        FocaControle(Word_Search);
        return false;
    }
    // Pasted punctuation is dropped: a CNPJ typed as 12.345.678/0001-95 is compared as
    // 12345678000195.
    if (campo == cChave || campo == cCnpjEmitente) valor = SomenteNumeros(valor);
    std::string operador = ComboOperador->Text();
    std::string condicao;
    Variant parametro;
    if (operador == "Contendo" || operador == "Iniciado" || operador == "Finalizado") {
        condicao = " LIKE :PESQUISA_VALOR ";
        // The percent signs follow the operator: for ABC, "Iniciado" gives ABC%, "Finalizado" %ABC
        // and "Contendo" %ABC%.
        std::string antes = operador == "Iniciado" ? "" : "%";
        std::string depois = operador == "Finalizado" ? "" : "%";
        // Built from the typed text for numeric fields as well, since a LIKE pattern such as %123%
        // is no number.
        parametro = Variant(antes + valor + depois);
    } else {
        // The operator is copied from the combo's fixed items, because SQL takes no parameter in
        // its place; the value goes in as a parameter.
        condicao = " " + operador + " :PESQUISA_VALOR ";
        parametro = numero ? Variant(numeroValor) : Variant(valor);
    }
    // Aba picks the column: 0 invoices, 1 XML inbox, 2 Multi-CTe. Document 123 with "=" on the
    // invoices turns the marker into " AND N.NOTA_ENTRADA  = :PESQUISA_VALOR ". The marker is used
    // up by this, so the text must be set afresh for the next search.
    SubstituiTextoSQL(*Query, "/*FILTRO*/", std::string(ColunasPesquisa[campo][Aba]) + condicao);
    // Must follow the replacement: the parameter is part of the condition just put in.
    TParam* p = Query->ParamByName("PESQUISA_VALOR");
    p->ParamType = ptInput;
    if (!parametro.IsNumeric()) {
        p->DataType = ftString;
        p->SetAsString(parametro.AsString());
    } else {
        p->DataType = ftFloat;
        p->SetAsFloat(parametro.AsFloat());
    }
    return true;
}

// One handler serves the button, the Enter key, the dates, the company and the tab change, and the
// active tab decides what is searched. A null Sender marks a call by the program, which leaves the
// import results on screen.
void TF_Nota_Entrada_Novo::btnLocalizaClick(TObject* Sender) {
    TTabSheet* aba = pgPrincipal->ActivePage();
    if (aba == tsImportacaoXML)
        PesquisaImportaXML(Sender != nullptr);
    else if (aba == tsMultiCTE)
        PesquisaMultiCTE();
    else
        PesquisaNotasEntrada();
    // Armed again after the search, so a false set beforehand spares the results for that one
    // search.
    vLimpaMemo = true;
}

namespace {
TDateTime DataOuHoje(TcxDateEdit* Caixa) {
    // An empty box, a value that cannot be read as a date and one not above zero all end in the
    // server's today. The time of day is cut off in each case.
    Variant v = Caixa->EditValue();
    double d = 0;
    if (!v.IsNullOrEmpty()) {
        try {
            d = v.AsDateTime().Value;
        } catch (const Exception&) {
            d = 0;
        }
    }
    if (d <= 0) d = DataHoraServidor().Value;
    return TDateTime(std::floor(d));
}
}  // namespace

void TF_Nota_Entrada_Novo::PesquisaNotasEntrada() {
    // Closed before the text changes; if the typed value is then refused, the list stays closed
    // and empty.
    Q_Nota_Entrada->Close();
    // Starts from the text with its marker, since the last search may have replaced it. The
    // constant serves when FormCreate has kept no copy.
    Q_Nota_Entrada->SQL.SetText(SQLOriginalNotaEntrada.empty() ? SQLNotaEntrada : SQLOriginalNotaEntrada);
    TParam* empresa = Q_Nota_Entrada->ParamByName("CODIGO_EMPRESA");
    empresa->DataType = ftFloat;
    empresa->ParamType = ptInput;
    // Zero lists the invoices of every permitted company, which this tab allows, unlike the other
    // two.
    empresa->SetAsFloat(EmpresaEscolhida());
    if (!CondicaoPesquisa(Q_Nota_Entrada, 0)) return;
    // An access key names one document, so the period and the status boxes are set aside for it;
    // otherwise an old or cancelled invoice would not be found by its own key.
    bool chave = ComboCampo->ItemIndex() == cChave && !Trim(Word_Search->Text()).empty();
    Q_Nota_Entrada->ParamByName("ELIMINAR_FILTRO_DATA")->SetAsInteger(chave ? 1 : 0);
    for (const CaixaSituacao& c : Caixas)
        Q_Nota_Entrada->ParamByName(c.parametro)->SetAsString(chave || (this->*c.caixa)->Checked() ? "S" : "N");
    // The key is searched through the condition in the FILTRO place, not through this parameter,
    // so the text stays the one for a period with the date limit lifted by ELIMINAR_FILTRO_DATA.
    Q_Nota_Entrada->ParamByName("CHAVE")->SetAsFloat(0);
    // A search is the person's: the one invoice another screen opened the list on (an import's)
    // is no longer asked for.
    Q_Nota_Entrada->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetValue(Variant::Null());
    Q_Nota_Entrada->ParamByName("DATA_INICIAL")->SetAsDate(DataOuHoje(DataInicialEd));
    Q_Nota_Entrada->ParamByName("DATA_FINAL")->SetAsDate(DataOuHoje(DataFinalEd));
    // BeforeOpen runs inside this call and must find the parameters already set, as it reads CHAVE
    // and SEQUENCIAL_NOTA_ENTRADA to choose its texts.
    Q_Nota_Entrada->Open();
    AjustaLarguraColunas(view_NotasEntrada);
}

bool TF_Nota_Entrada_Novo::RecusaTodas() {
    // True means refused, and the caller must stop. The person has then been told, and the current
    // company is put into both the dataset and the combo, so the same action tried again goes
    // ahead.
    if (EmpresaEscolhida() != 0) return false;
    Application->MessageBox("Empresa não foi selecionada.", "Informação", MB_ICONINFORMATION);
    Q_Empresa->Locate("CODIGO_EMPRESA", EmpresaAtual(), {});
    Combo_Empresa->SetKeyValue(EmpresaAtual());
    FocaControle(Combo_Empresa);
    return true;
}

namespace {
// Opens an inbox tab's query from its design text with the search's parameters; a tab whose
// statement is not part of this screen has nothing to open.
void PreparaPesquisaAba(TQuery* q, const std::string& Original) {
    // The query is closed before its text is replaced, and the design text brings back a marker
    // used up by an earlier search.
    q->Close();
    q->SQL.SetText(Original);
}

// Whether the query has no text, without joining its lines to see.
bool SemTexto(const TQuery* q) {
    // A text set whole is looked at directly; otherwise the number of lines answers, without
    // joining them.
    const std::string* inteiro = q->SQL.KeptWhole();
    return inteiro ? inteiro->empty() : q->SQL.Count() == 0;
}
}  // namespace

void TF_Nota_Entrada_Novo::PesquisaImportaXML(bool PeloUsuario) {
    if (RecusaTodas()) return;
    // Comes after the refusal, whose message is shown with the normal cursor; on the way out the
    // destructor restores it at whichever return is taken.
    Ampulheta a;
    if (vLimpaMemo && PeloUsuario) redtResultado->Lines()->Clear();
    PreparaPesquisaAba(Q_ImportaXML, SQLOriginalImportaXML);
    // A tab without a statement ends here quietly, before parameters it does not have are asked
    // for.
    if (SemTexto(Q_ImportaXML)) return;
    // Taken from the company row; RecusaTodas above has ruled out "<Todas>", whose CNPJ is NULL.
    Q_ImportaXML->ParamByName("CNPJ")->SetAsString(Q_Empresa->FieldByName("CNPJ")->AsString());
    if (!CondicaoPesquisa(Q_ImportaXML, 1)) return;
    // Same rule as in the invoice list: a typed access key lifts the period.
    bool chave = ComboCampo->ItemIndex() == cChave && !Trim(Word_Search->Text()).empty();
    Q_ImportaXML->ParamByName("DATA_INICIAL")->SetAsDate(DataOuHoje(cxDataInicial));
    Q_ImportaXML->ParamByName("DATA_FINAL")->SetAsDate(DataOuHoje(cxDataFinal));
    Q_ImportaXML->ParamByName("ELIMINAR_FILTRO_DATA")->SetAsInteger(chave ? 1 : 0);
    Q_ImportaXML->Open();
    AjustaLarguraColunas(view_ImportaXML);
    FocaControle(grdImportaXML);
}

// Follows the XML search step by step, with its own column set (Aba 2) and dates, but without
// touching the result box.
void TF_Nota_Entrada_Novo::PesquisaMultiCTE() {
    if (RecusaTodas()) return;
    Ampulheta a;
    PreparaPesquisaAba(Q_MultiCTE, SQLOriginalMultiCTE);
    if (SemTexto(Q_MultiCTE)) return;
    if (!CondicaoPesquisa(Q_MultiCTE, 2)) return;
    bool chave = ComboCampo->ItemIndex() == cChave && !Trim(Word_Search->Text()).empty();
    Q_MultiCTE->ParamByName("ELIMINAR_FILTRO_DATA")->SetAsInteger(chave ? 1 : 0);
    Q_MultiCTE->ParamByName("DATA_INICIAL")->SetAsDate(DataOuHoje(cxDataInicialMultiCTE));
    Q_MultiCTE->ParamByName("DATA_FINAL")->SetAsDate(DataOuHoje(cxDataFinalMultiCTE));
    Q_MultiCTE->Open();
    AjustaLarguraColunas(view_MultiCTE);
    FocaControle(grdMultiCTE);
}

// ---------------------------------------------------------------------------------------------
// Filter bar

void TF_Nota_Entrada_Novo::ComboCampoCloseUp(TObject*) {
    // A value typed for one field makes no sense for another, so the text and the issuer's name go
    // when the field changes.
    Word_Search->SetText("");
    lbEmitente->SetCaption("");
    bool codigo = ComboCampo->ItemIndex() == cCodigoEmitente;
    lbEmitente->SetVisible(codigo);
    btnPesquisaEmitente->SetVisible(codigo);
    // The narrow box leaves room for the search button and the name beside it, which are shown for
    // the issuer code alone.
    Word_Search->SetWidth(codigo ? 50 : 280);
    // Names are searched with "Contendo" (index 0), since a full name is seldom typed exactly; the
    // other fields go back to "=" (index 3).
    ComboOperador->SetItemIndex(ComboCampo->ItemIndex() == cNomeEmitente ? 0 : 3);
    FocaControle(Word_Search);
}

void TF_Nota_Entrada_Novo::ComboOperadorCloseUp(TObject*) { FocaControle(Word_Search); }

void TF_Nota_Entrada_Novo::Combo_EmpresaCloseUp(TObject* Sender) {
    // The dataset must move before the search, because the search reads the company from its
    // current row and not from the combo.
    Q_Empresa->Locate("CODIGO_EMPRESA", Combo_Empresa->KeyValue(), {});
    btnLocalizaClick(Sender);
}

void TF_Nota_Entrada_Novo::Word_SearchChange(TObject*) {
    // The same test the searches use, so the controls are disabled just when their values would be
    // ignored. Clearing the text or leaving the key field turns them on again at the next change.
    bool chave = ComboCampo->ItemIndex() == cChave && !Trim(Word_Search->Text()).empty();
    for (TControl* c : std::initializer_list<TControl*>{
             CkbAbertas, CkbDivergentes, CkbFechadas, CkbAdvertencia, CkbCanceladas, CkbDenegadas, DataInicialEd,
             DataFinalEd, cxDataInicial, cxDataFinal, cxDataInicialMultiCTE, cxDataFinalMultiCTE, lbPeriodoEmissaoXML,
             lbPeriodoEmissaoMultiCTE, lbSituacao, lbPeriodoEntrada})
        c->SetEnabled(!chave);
}

void TF_Nota_Entrada_Novo::Word_SearchExit(TObject*) {
    // Other fields have no name to show, and the lookup is spared.
    if (ComboCampo->ItemIndex() != cCodigoEmitente) return;
    std::string valor = Trim(Word_Search->Text());
    // An empty code clears the name without asking the database.
    lbEmitente->SetCaption(
        valor.empty() ? "" : VarToStr(BuscaValor("KODRU_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", "",
                                                 Variant(valor))));
}

void TF_Nota_Entrada_Novo::Word_SearchKeyDown(TObject* Sender, Word& Key, TShiftState) {
    // The button's state is tested because its handler is called directly, and a disabled button
    // would otherwise not stop the Enter key.
    if (Key == VK_RETURN && btnLocaliza->Enabled()) btnLocalizaClick(Sender);
}

void TF_Nota_Entrada_Novo::btnPesquisaEmitenteClick(TObject*) {
    FocaControle(Word_Search);
    // The code must stay the first column: the result is read by position, and item 0 goes into
    // the search box.
    F_PesquisaGlobal5Report->parametrosPesquisa.Sql =
        "SELECT CODIGO_FORNECEDOR \"Código\", RAZAO_SOCIAL \"Razão Social\", CGC \"CNPJ\" FROM KODRU_MAT.FORNECEDOR";
    std::unique_ptr<TStringList> lista = F_PesquisaGlobal5Report->Open();
    // No list, or an empty one, means nothing was chosen, and the text typed before remains.
    if (lista && lista->Count() > 0) {
        Word_Search->SetText(lista->Strings(0));
        // Called by hand, as text set by the program does not leave the box; this is what shows
        // the supplier's name.
        Word_SearchExit(Word_Search);
    }
}

// ---------------------------------------------------------------------------------------------
// Tabs, grid, export

void TF_Nota_Entrada_Novo::pgPrincipalChange(TObject* Sender) {
    TTabSheet* aba = pgPrincipal->ActivePage();
    // The invoices and the Multi-CTe are searched anew when their tab comes to the front. The XML
    // inbox is searched again just when it is closed or empty, so its rows and the results written
    // below stay in place on a return to it.
    if (aba == tsNotasEntrada || aba == tsMultiCTE ||
        (aba == tsImportacaoXML && (!Q_ImportaXML->Active() || Q_ImportaXML->IsEmpty())))
        btnLocalizaClick(Sender);
    bool notas = aba == tsNotasEntrada;
    // The user's missing rights are combined with the tab, so coming back to the invoices does not
    // enable a button the user may not use.
    B_Novo->SetEnabled(notas && !NO_Insert);
    B_Altera->SetEnabled(notas);
    B_Exclui->SetEnabled(notas && !NO_Delete);
    B_Filtro->SetEnabled(notas);
    BtneDoc->SetEnabled(notas);
    for (TSpeedButton* b : {b_imprime_nota, b_recibo, BtnImprime1, b_cancela_nota}) b->SetEnabled(notas);
}

TColor TF_Nota_Entrada_Novo::CorSituacao(const std::string& Situacao) const {
    // Reads the colour from the box itself, so it is the package's colour once FormShow has run. A
    // letter outside the table gives black, like the row styles.
    for (const CaixaSituacao& c : Caixas)
        if (Situacao == c.letra) return (this->*c.caixa)->Font()->Color();
    return clBlack;
}

bool TF_Nota_Entrada_Novo::MostraBotaoMDe(const std::string& ImportadaD, const std::string& Mde) {
    // The texts are compared exactly as SQLNotaEntrada makes them: 'Sim' from IMPORTADA_D and
    // 'Sim/Confirmado' from the MDE column, given for the events 'CO' and '1'.
    return ImportadaD == "Sim" || Mde == "Sim/Confirmado";
}

void TF_Nota_Entrada_Novo::view_NotasEntradaDblClick(TObject* Sender) {
    // Follows the change button's state, so a double click does nothing where the button is
    // disabled.
    if (B_Altera->Enabled()) B_AlteraClick(Sender);
}

void TF_Nota_Entrada_Novo::btn_ExportaExcelNotaEntradaClick(TObject*) {
    if (Q_Nota_Entrada->Active() && !Q_Nota_Entrada->IsEmpty()) ExportaGrid(grdNotasEntrada);
}

// ---------------------------------------------------------------------------------------------
// Hand-off to the editor

INotaEntradaEditor* TF_Nota_Entrada_Novo::EditorNotas() {
    // Built at first use and kept until FormDestroy. The test on IsDestroying stops a late call
    // from building a new editor for a form on its way out. The result may be null, so callers
    // must test it.
    if (!Editor && vAtivaCadNotaEntrada && CriaEditorNotaEntrada && !IsDestroying()) Editor = CriaEditorNotaEntrada(this);
    return Editor;
}

void TF_Nota_Entrada_Novo::B_NovoClick(TObject*) {
    // A new invoice belongs to one company, so "<Todas>" is refused before an editor is even
    // built.
    if (RecusaTodas()) return;
    // The call to EditorNotas fills Editor, which is why Editor may be used on the right of the
    // same test.
    TF_DetailGrid2* editor = EditorNotas() ? Editor->Form() : nullptr;
    if (!editor) return;
    // The controls are found by name, as this screen does not know the editor's class; one that is
    // absent or of another type is passed over. They are enabled here because B_AlteraClick
    // disables them in the same editor, which is reused.
    if (auto* e = dynamic_cast<TWinControl*>(editor->FindComponent("DBEdit5"))) {
        e->SetEnabled(true);
        e->SetColor(clWindow);
    }
    for (const char* nome : {"b_empresa", "DBDateEdit1", "dbDataEmissao"})
        if (auto* c = dynamic_cast<TControl*>(editor->FindComponent(nome))) c->SetEnabled(true);
    // Comes after the controls are ready, since this call hands over to the editor.
    editor->NovoRegistro(Q_Nota_Entrada);
}

void TF_Nota_Entrada_Novo::B_AlteraClick(TObject*) {
    TF_DetailGrid2* editor = EditorNotas() ? Editor->Form() : nullptr;
    // Needs a current row: a closed or empty list ends here without a message.
    if (!editor || !Q_Nota_Entrada->Active() || Q_Nota_Entrada->IsEmpty()) return;
    // The reverse of B_NovoClick: what identifies the invoice is locked and greyed while an
    // existing one is changed.
    if (auto* e = dynamic_cast<TWinControl*>(editor->FindComponent("DBEdit5"))) {
        e->SetEnabled(false);
        e->SetColor(clMenu);
    }
    for (const char* nome : {"b_empresa", "DBDateEdit1"})
        if (auto* c = dynamic_cast<TControl*>(editor->FindComponent(nome))) c->SetEnabled(false);
    // The reused editor may still stand on the tab of the last visit; it is brought back to the
    // items.
    if (auto* itens = dynamic_cast<TTabSheet*>(editor->FindComponent("TabSheetItens")))
        if (itens->PageControl()) itens->PageControl()->SetActivePage(itens);
    // Chooses between supplier and customer by the category's DEVOLUCAO flag, and does so before
    // the record is opened for change.
    Editor->HabilitaFornecedorOuCliente(static_cast<int>(Q_Nota_Entrada->FieldByName("DEVOLUCAO")->AsInteger()));
    editor->AlteraRegistro(Q_Nota_Entrada);
}

void TF_Nota_Entrada_Novo::B_ExcluiClick(TObject*) {
    TF_DetailGrid2* editor = EditorNotas() ? Editor->Form() : nullptr;
    if (!editor || !Q_Nota_Entrada->Active() || Q_Nota_Entrada->IsEmpty()) return;
    // The deletion is left to the editor's form, which gets the list standing on the row to
    // delete.
    editor->ExcluiRegistro(Q_Nota_Entrada);
}

// ---------------------------------------------------------------------------------------------
// Routines of the inbox and imports

void TF_Nota_Entrada_Novo::AdicionaLinhaResultado(const std::string& Texto, TColor Cor, TFontStyles Estilo) {
    // Colour and style are set ahead of the text, as they apply to what is added next.
    redtResultado->SelAttributes()->SetColor(Cor);
    redtResultado->SelAttributes()->SetStyle(Estilo);
    redtResultado->Lines()->Add(Texto);
    // Lets the line be painted while a long import is still running. Other events can be handled
    // during this call, so the caller must not count on the screen being unchanged after it.
    Application->ProcessMessages();
}

void TF_Nota_Entrada_Novo::ImportaXmlNotaEntrada(double Empresa, const std::string& Xml, const std::string& Especie,
                                                 const std::string& Chave) {
    // Without an installed importer the call returns quietly and writes no result line.
    if (!ImportaDocumentoXML) return;
    try {
        ImportaDocumentoXML(this, Empresa, Xml, Especie, Chave);
    } catch (const EAbort&) {
        // EAbort is itself an Exception, so it has to be caught first; it goes on to the caller
        // and can end a whole batch, whereas another failure becomes a red line and lets the
        // caller carry on with the next document.
        throw;
    } catch (const Exception& e) {
        AdicionaLinhaResultado(e.Message, clRed, {});
    }
}

std::string TF_Nota_Entrada_Novo::MensagemNotaCancelada(const std::string& Situacao) {
    // The case of the status does not matter. An empty text means the operation may go on, so
    // callers test for emptiness.
    return UpperCase(Situacao) == "CANCELADA" ? "Operação não permitida, a Nota está Cancelada." : "";
}

void RegistraNotaEntrada() {
    // Gives the rest of the program a way to create the screen without knowing its class; until
    // this function has run, nothing here is registered.
    FabricaNotaEntrada.Cria = [](TComponent* Owner) -> TCustomForm* { return Create<TF_Nota_Entrada_Novo>(Owner); };
    // Lets the factory's user drop the global pointer without destroying a form.
    FabricaNotaEntrada.Esquece = [] { F_Nota_Entrada_Novo = nullptr; };
    ConsultaNotasDestinadas = ConsultaNotasDestinadasXmlStore;
}
