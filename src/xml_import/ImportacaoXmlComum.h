#pragma once
// What the XML import's modules share: the fixed statements of the generation-3 form, the
// reading of a document's decimal texts, the access-key check, dates of the layouts.
// Included by the import's own translation units only.

#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/Variant.h"
#include "src/core/Rotinas.h"

namespace vs::xml_import {

// ---------------------------------------------------------------- document texts

// A number held by a variant or an editor's value: a number as it is, a text read with thousands
// points dropped; anything else 0.
double NumeroDe(const Variant& Valor);

// A decimal text of a document ("1500.5", "12,30"): point or comma as the decimal mark, no
// thousands marks. EConvertError naming the text when it is not a number.
double ValorXML(std::string_view Texto);
// The same; an empty text gives 0.
double ValorXMLOuZero(std::string_view Texto);
// "yyyy-mm-dd..." -> "dd/mm/yyyy"; "//" when the text is too short (as the layouts' readers do).
std::string DataXMLParaTexto(std::string_view Texto);
// Every occurrence of "-1" removed (situation codes of some issuers' documents).
std::string SemMenosUm(std::string Texto);
// A tax situation code (IPI or ICMS) as the situation tables key it: without dots, left-filled
// with "0" to three characters ("53" -> "053", "" -> "000").
std::string CodigoSituacao(std::string_view Texto);
// The text cut to the width of a string column.
std::string Corta(std::string_view Texto, std::size_t Largura);

// ---------------------------------------------------------------- imports under way

// An invoice saved by an import less than this long ago and not yet through its close and the
// recipient's confirmation is taken as another user's import still running (the close and the
// confirmation take seconds; an import older than this stopped half-way).
inline constexpr int kMinutosImportacaoEmAndamento = 15;
// The keys whose import this process saved: its own import that stopped is never another user's.
void RegistraImportacaoDestaSessao(const std::string& Chave);
bool ImportadaNestaSessao(const std::string& Chave);

// ---------------------------------------------------------------- access keys

// The access key's check (one routine for the whole plug-in, in Rotinas).
using ::ChaveAcessoValida;

// ---------------------------------------------------------------- statements of the form

inline constexpr const char* SQL_CategoriaEntrada =
    "SELECT SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, NVL(RELACIONAR_DOCUMENTOS, 0) RELACIONAR_DOCUMENTOS, "
    "NVL(DEVOLUCAO, 0) DEVOLUCAO, NVL(REALIZAR_APONTAMENTO_RET_REM, 0) REALIZAR_APONTAMENTO_RET_REM, "
    "NVL(UTILIZA_QUANTIDADE_CAIXA, 0) UTILIZA_QUANTIDADE_CAIXA, NVL(NOTA_COMPLEMENTO, 0) NOTA_COMPLEMENTO, "
    "NVL(SERVICOS, 0) SERVICOS, NVL(ID_MODALIDADE_TRANSPORTE, 0) ID_MODALIDADE_TRANSPORTE, "
    "NVL(SOLICITAR_BOLETIM_OCORRENCIA, 0) SOLICITAR_BOLETIM_OCORRENCIA, NVL(CONTRATO_DESPESA, 0) CONTRATO_DESPESA, "
    "NVL(EXIGE_ORDEM_COMPRA_ANIMAIS, 0) EXIGE_ORDEM_COMPRA_ANIMAIS, "
    "NVL(IMPRIME_NOTA_DEVOLUCAO, 0) IMPRIME_NOTA_DEVOLUCAO, NVL(FRETE, 0) FRETE, "
    "NVL(EMPENHO_FRETE, 0) EMPENHO_FRETE, NVL(OBJETO_CUSTO_FRETE, 0) OBJETO_CUSTO_FRETE, "
    "NVL(PERMITIR_TRANSP_INTERESTADUAL, 0) PERMITIR_TRANSP_INTERESTADUAL, "
    "NVL(OBTER_CONTA_DOC_REFERENCIADO, 0) OBTER_CONTA_DOC_REFERENCIADO, "
    "NVL(UTILIZA_DESPESA_VIAGEM, 0) UTILIZA_DESPESA_VIAGEM, NVL(CREDITA_ICMS, 0) CREDITA_ICMS, "
    "NVL(CREDITA_IPI, 0) CREDITA_IPI "
    "FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA";

inline constexpr const char* SQL_Almoxarifado =
    "SELECT CODIGO_ALMOXARIFADO, NOME FROM KODRU_MAT.ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO";

inline constexpr const char* SQL_ParametrosMateriais =
    "SELECT CODIGO_TIPO_LIGACAO, CODIGO_GRUPO_TENSAO FROM KODRU_MAT.PARAMETRO_MATERIAIS "
    "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA";

inline constexpr const char* SQL_FormatoST =
    "SELECT NULL CODIGO, NULL DESCRICAO FROM DUAL UNION ALL "
    "SELECT 1 CODIGO, 'ICMS Retido por ST' DESCRICAO FROM DUAL UNION ALL "
    "SELECT 2 CODIGO, 'ICMS/ST Apurado no Momento da Entrada no Estabelecimento' DESCRICAO FROM DUAL";

// Open advances of the issuer, its head office and its branches, not yet taken (key list 1): the
// title amount less what invoices took of it, what compensated it and what refunded it.
inline constexpr const char* SQL_TituloAdiantamento =
    "SELECT * FROM (SELECT T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_EMPRESA, T.DATA_EMISSAO, T.NUMERO_TITULO, T.ORIGEM, "
    "DECODE(T.ORIGEM, 'M', 'Materiais', 'T', 'Contratos', 'A', 'Adiantamento', 'D', 'Diversos', 'P', 'Previsões', '') "
    "DESCRICAO_ORIGEM, "
    "CASE WHEN NVL(A.ANO_ORDEM_COMPRA, 0) <> 0 AND NVL(A.NUMERO_ORDEM_COMPRA, 0) <> 0 "
    "THEN A.ANO_ORDEM_COMPRA || '/' || A.NUMERO_ORDEM_COMPRA END OC, "
    "T.DATA_VENCIMENTO, T.DATA_BAIXA, T.VALOR, T.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, "
    "CASE WHEN T.SITUACAO_APROVACAO = 'A' THEN 1 ELSE 0 END SITUACAO_APROVACAO, "
    "NVL(T.VALOR, 0) - NVL((SELECT SUM(V.VALOR_PAGO) FROM KODRU_MAT.VENCIMENTOS_NOTA V "
    "WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0) "
    "- NVL(KODRU_FIN.PKG_TITULO_PAGAR.ValorCompensacaoAdiantamento(T.SEQUENCIAL_TITULO_PAGAR), 0) "
    "- NVL(KODRU_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(A.ID_ADIANTAMENTO_FORNECEDOR), 0) VALOR_ABERTO, "
    "NVL((SELECT SUM(KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(AR.SEQUENCIAL_TITULO_RECEBER)) "
    "FROM KODRU_FIN.ADIANTAMENTO_RESARCIMENTO AR WHERE AR.ID_ADIANTAMENTO_FORNECEDOR = A.ID_ADIANTAMENTO_FORNECEDOR), 0) "
    "RESSARCIMENTO_ABERTO "
    "FROM KODRU_FIN.TITULO_PAGAR T "
    "JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR "
    "LEFT JOIN KODRU_FIN.ADIANTAMENTO_FORNECEDOR A ON A.ID_ADIANTAMENTO_FORNECEDOR = T.ID_ADIANTAMENTO_FORNECEDOR "
    "WHERE T.ORIGEM IN ('A', 'T') "
    "AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA "
    "AND (F.CGC = :CNPJ OR F.CGC_MATRIZ = :CNPJ "
    "OR F.CGC IN (SELECT F2.CGC_MATRIZ FROM KODRU_MAT.FORNECEDOR F2 WHERE F2.CGC = :CNPJ)) "
    "AND T.SEQUENCIAL_TITULO_PAGAR NOT IN (SELECT C.NUMERO FROM KODRU.CLAUSULA_IN C "
    "WHERE C.CHAVE = 1 AND C.NUMERO IS NOT NULL)) "
    "WHERE VALOR_ABERTO > 0 ORDER BY DATA_VENCIMENTO, SEQUENCIAL_TITULO_PAGAR";

// Whether the carrier's freight titles are generated automatically, with its installment plan
// (one row without plan for a supplier that is no carrier).
inline constexpr const char* SQL_VerificaTransportadora =
    "SELECT CASE WHEN NVL(C.FRETE, 0) = 1 AND NVL(T.ID_TRANSP_PARAMETROS_REGRAS, 0) > 0 "
    "AND NVL(CS.UTILIZA_FECHAMENTO_FIN_FRETE, 0) = 1 THEN 1 ELSE 0 END GERA_TITULO_FRETE_AUTO, "
    "P.NUMERO, P.PERCENTUAL, P.DIAS_VENCIMENTO, T.RAZAO_SOCIAL, "
    "NVL(T.CRITERIO_APROVACAO_PARCELAS, 'T') CRITERIO_APROVACAO_PARCELAS, "
    "(SELECT MAX(P2.NUMERO) FROM KODRU_VEN.TRANSP_PARAMETROS_PARCELAS P2 "
    "WHERE P2.ID_TRANSP_PARAMETROS_REGRAS = T.ID_TRANSP_PARAMETROS_REGRAS) ULTIMA_PARCELA "
    "FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA C, KODRU_MAT.FORNECEDOR F, KODRU_VEN.TRANSPORTADORA T, "
    "KODRU_VEN.TRANSP_PARAMETROS_PARCELAS P, KODRU.CONFIG_KODRU CS "
    "WHERE T.ID_TRANSP_PARAMETROS_REGRAS = P.ID_TRANSP_PARAMETROS_REGRAS(+) AND F.ID_ENTIDADE = T.ID_ENTIDADE(+) "
    "AND F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR AND C.SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA "
    "ORDER BY P.NUMERO";

// Inbound invoices and authorised outbound invoices of the company by access key (the model is
// the key's own, positions 21-22), and the producer invoice of a cattle purchase whose freight
// the company pays ("C") while no invoice refers to it yet.
inline constexpr const char* SQL_BuscaNotaEntradaSaida =
    "SELECT * FROM ("
    "SELECT TO_CHAR(N.DATA_EMISSAO, 'DD/MM/RRRR') DATA_EMISSAO, N.SERIE, N.NOTA_ENTRADA DOCUMENTO, "
    "SUBSTR(N.CHAVE_ACESSO_NFE, 21, 2) CODIGO_MODELO_DOCUMENTO, N.VALOR_TOTAL, N.ESPECIE, "
    "N.SEQUENCIAL_NOTA_ENTRADA SEQUENCIAL_NOTA, 'Entrada' TIPO_DOC, N.SITUACAO "
    "FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.CHAVE_ACESSO_NFE = :CHAVE AND N.CODIGO_EMPRESA = :CODIGO_EMPRESA "
    "UNION ALL "
    "SELECT TO_CHAR(S.DATA_SAIDA, 'DD/MM/RRRR') DATA_EMISSAO, S.SERIE, S.NOTA_SAIDA DOCUMENTO, "
    "SUBSTR(S.CHAVE_ACESSO_NFE, 21, 2) CODIGO_MODELO_DOCUMENTO, S.VALOR_TOTAL, S.ESPECIE, "
    "S.SEQUENCIAL_NOTA_SAIDA SEQUENCIAL_NOTA, 'Saida' TIPO_DOC, S.SITUACAO "
    "FROM KODRU_MAT.NOTA_SAIDA S WHERE S.CHAVE_ACESSO_NFE = :CHAVE AND S.CODIGO_EMPRESA = :CODIGO_EMPRESA "
    "AND S.SITUACAO = 'I' "
    "UNION ALL "
    "SELECT TO_CHAR(P.DATA_EMISSAO, 'DD/MM/RRRR') DATA_EMISSAO, P.SERIE, P.NUMERO_NOTA_FISCAL DOCUMENTO, "
    "SUBSTR(P.CHAVE_ACESSO, 21, 2) CODIGO_MODELO_DOCUMENTO, P.VALOR_TOTAL, P.ESPECIE, "
    "P.ID_NOTA_FISCAL_PRODUTOR SEQUENCIAL_NOTA, 'Produtor' TIPO_DOC, NULL SITUACAO "
    "FROM KODRU_PEC.NOTA_FISCAL_PRODUTOR P, KODRU_PEC.ORDEM_COMPRA_GADO O "
    "WHERE P.CHAVE_ACESSO = :CHAVE AND O.ID_ORDEM_COMPRA_GADO = P.ID_ORDEM_COMPRA_GADO AND O.TIPO_FRETE = 'C' "
    "AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS D "
    "WHERE D.ID_NOTA_FISCAL_PRODUTOR = P.ID_NOTA_FISCAL_PRODUTOR OR D.CHAVE_ACESSO = P.CHAVE_ACESSO))";

// The learned supplier-product mapping by the supplier's code and the issuer's CNPJ.
inline constexpr const char* SQL_MaterialFornecedor =
    "SELECT MF.CODIGO_MATERIAL, M.DESCRICAO, MF.CODIGO_FORNECEDOR, M.ID_CLASSIFICACAO_FISCAL "
    "FROM KODRU_MAT.MATERIAL_FORNECEDOR MF, KODRU_MAT.MATERIAL M "
    "WHERE M.CODIGO_MATERIAL = MF.CODIGO_MATERIAL AND MF.CODIGO_MATERIAL_FORNECEDOR = :CODIGO_MATERIAL_FORNECEDOR "
    "AND MF.CODIGO_FORNECEDOR IN (SELECT F.CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR F WHERE F.CGC = :CNPJ)";

// ":P1, :P2, .. :Pn" for prefix P: the markers of a list of values bound one by one.
inline std::string Marcadores(const std::string& Prefixo, int N) {
    std::string lista;
    for (int i = 1; i <= N; ++i) lista += (i > 1 ? ", :" : ":") + Prefixo + std::to_string(i);
    return lista;
}

// The same for a list of codes (:C1 .. :Cn), each row with its code, in the supplier index's
// order: a code's first row is the one the statement above gives. Each row also brings what the
// item's product reads of its material, and the material's own warehouse when it is one of
// company :E.
inline std::string SQL_MateriaisFornecedor(int Codigos) {
    const std::string lista = Marcadores("C", Codigos);
    return "SELECT MF.CODIGO_MATERIAL_FORNECEDOR, MF.CODIGO_MATERIAL, M.DESCRICAO, MF.CODIGO_FORNECEDOR, "
           "M.ID_CLASSIFICACAO_FISCAL, M.APLICACAO_DIRETA, NVL(M.NOME, M.DESCRICAO) NOME_MATERIAL, M.CODIGO_UNIDADE_MEDIDA, "
           "NVL(M.SITUACAO, 'D') SITUACAO, NVL(M.APLICACAO_DIRETA, 0) DIRETA, NVL(M.CODIGO_ALMOXARIFADO, -1) ALMOXARIFADO, "
           "A.CODIGO_EMPRESA, A.CODIGO_ALMOXARIFADO PROPRIO "
           "FROM KODRU_MAT.MATERIAL_FORNECEDOR MF JOIN KODRU_MAT.MATERIAL M ON M.CODIGO_MATERIAL = MF.CODIGO_MATERIAL "
           "LEFT JOIN KODRU_MAT.V_ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = NVL(M.CODIGO_ALMOXARIFADO, -1) AND A.CODIGO_EMPRESA = :E "
           "WHERE MF.CODIGO_MATERIAL_FORNECEDOR IN (" + lista + ") "
           "AND MF.CODIGO_FORNECEDOR IN (SELECT F.CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR F WHERE F.CGC = :CNPJ) "
           "ORDER BY MF.CODIGO_FORNECEDOR, MF.CODIGO_MATERIAL";
}

// The conversions of a list of materials (:M1 .. :Mn), a material and unit's first row first.
inline std::string SQL_ConversoesMateriais(int Materiais) {
    const std::string lista = Marcadores("M", Materiais);
    return "SELECT CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO FROM KODRU_MAT.V_CONVERSAO_UNIDADE "
           "WHERE CODIGO_MATERIAL IN (" + lista + ") ORDER BY CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO";
}

// The catalogue units each of a list of materials (:M1 .. :Mn) converts to.
inline std::string SQL_UnidadesConversaoMateriais(int Materiais) {
    const std::string lista = Marcadores("M", Materiais);
    return "SELECT C.CODIGO_MATERIAL, C.UNIDADE_MEDIDA_CONVERSAO FROM KODRU_MAT.CONVERSAO_UNIDADE C, KODRU_MAT.UNIDADE_MEDIDA U "
           "WHERE U.CODIGO_UNIDADE_MEDIDA = C.UNIDADE_MEDIDA_CONVERSAO AND C.CODIGO_MATERIAL IN (" + lista + ")";
}

inline constexpr const char* SQL_NatOperacao =
    "SELECT CODIGO_NATUREZA_OPERACAO_PARA FROM KODRU_MAT.DEPARA_NATUREZA_OPERACAO "
    "WHERE CODIGO_NATUREZA_OPERACAO_DE = :CODIGO_DE AND SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA";

inline constexpr const char* SQL_STIcmsPara =
    "SELECT CODIGO_ST_PARA FROM KODRU_MAT.DEPARA_SITUACAO_TRIBUTARIA "
    "WHERE CODIGO_ST_DE = :CODIGO_DE AND SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA";

inline constexpr const char* SQL_IPIPara =
    "SELECT CODIGO_SITUACAO_IPI_PARA FROM KODRU_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI "
    "WHERE CODIGO_SITUACAO_IPI_DE = :CODIGO_DE AND SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA";

inline constexpr const char* SQL_PISCofinsPara =
    "SELECT D.CODIGO_ST_PIS_COFINS_PARA, "
    "CASE WHEN NVL(E.INCIDENCIA_TRIB_PIS_COFINS, 1) = 1 THEN S.ALIQ_PIS_NAO_CUMULATIVO ELSE S.ALIQ_PIS_CUMULATIVO END "
    "ALIQ_PIS_DEFAULT, "
    "CASE WHEN NVL(E.INCIDENCIA_TRIB_PIS_COFINS, 1) = 1 THEN S.ALIQ_COFINS_NAO_CUMULATIVO "
    "ELSE S.ALIQ_COFINS_CUMULATIVO END ALIQ_COFINS_DEFAULT "
    "FROM KODRU_MAT.DEPARA_ST_PIS_COFINS D, KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS S, KODRU_FIS.EMPRESA E "
    "WHERE S.CODIGO_SITUACAO_PIS_COFINS(+) = D.CODIGO_ST_PIS_COFINS_PARA AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA "
    "AND D.CODIGO_ST_PIS_COFINS_DE = :CODIGO_DE AND D.SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA";

// The supplier's latest earlier entry of a material under an operation nature (newest first).
inline constexpr const char* SQL_UltimoLancamento =
    "SELECT I.SITUACAO_TRIBUTARIA_IPI, I.SITUACAO_TRIBUTARIA_ICMS, I.SITUACAO_TRIBUTARIA_PIS "
    "FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.ITEM_ENTRADA I "
    "WHERE I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND I.CODIGO_MATERIAL = :CODIGO_MATERIAL "
    "AND I.CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO AND N.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR "
    "ORDER BY N.DATA_ENTRADA DESC, N.SEQUENCIAL_NOTA_ENTRADA DESC, I.SEQUENCIAL_ITEM_ENTRADA DESC";

// The category's CT-e import parameter for an item description (both sides in capitals).
inline constexpr const char* SQL_BuscaParametroImport =
    "SELECT P.ID_PARAMETRO_IMPORT_XML_CTE, P.SEQUENCIAL_CATEGORIA_ENTRADA, P.MATERIAL_DESCRICAO_DE, P.CODIGO_MATERIAL, "
    "P.UNIDADE_MEDIDA, P.CST_ICMS, P.ALIQUOTA_ICMS, P.CST_IPI, P.ALIQUOTA_IPI, P.CST_PIS_COFINS, P.ALIQUOTA_PIS, "
    "P.ALIQUOTA_COFINS, M.ID_CLASSIFICACAO_FISCAL "
    "FROM KODRU_MAT.PARAMETRO_IMPORT_XML_CTE P, KODRU_MAT.MATERIAL M "
    "WHERE M.CODIGO_MATERIAL(+) = P.CODIGO_MATERIAL AND P.SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA "
    "AND UPPER(P.MATERIAL_DESCRICAO_DE) = UPPER(:DESCRICAO)";

}  // namespace vs::xml_import
