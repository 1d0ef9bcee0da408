// The pipe-layout NF-e text's queries by kind of note: the first pass, the header,
// the items and the referenced notes of "F" (sale of a load), "A" (stand-alone outgoing note),
// "DE" (return to a supplier), "DS" (a customer's return), "FE" (cattle purchase), "ES"
// (incoming supplies) and "EC" (supplies of a cooperative's member), and the complement, title
// and producer-note queries of the text.

#include "src/edoc/U_NFe_Consultas.h"

#include <map>
#include <string>

#include "platform/rtl/SysUtils.h"

namespace {

// ---------------------------------------------------------------- incoming supplies (ES, EC)

// Incoming note for supplies: the company issues it, the supplier (or the customer's entity)
// receives it.
const TConsultasNFe kEntradaSuprimento{
    "SELECT TO_CHAR(NE.NOTA_ENTRADA, 'FM000000000') NOTA, LPAD(NE.SERIE, 3, '0') SERIE, "
    "SUBSTR(NVL(TO_CHAR(F.CODIGO_FORNECEDOR), TO_CHAR(EN.ID_ENTIDADE)) || ' - ' || NVL(F.RAZAO_SOCIAL, EN.NOME), 1, 40) "
    "DESTINATARIO "
    "FROM KODRU_MAT.NOTA_ENTRADA NE "
    "LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR "
    "LEFT JOIN KODRU_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE "
    "WHERE NE.SEQUENCIAL_NOTA_ENTRADA = :CHAVE ORDER BY NE.SERIE, NE.NOTA_ENTRADA",

    "SELECT NE.SEQUENCIAL_NOTA_ENTRADA SEQUENCIAL_NOTA, NE.CODIGO_EMPRESA, NE.ID_NOTA_FISCAL, "
    "'2.00' versao, 'NFe' || NE.CHAVE_ACESSO_NFE id, NVL(SUBSTR(NE.CHAVE_ACESSO_NFE, 1, 2), ' ') cUF, "
    "LPAD(NE.SEQUENCIAL_NOTA_ENTRADA, 9, '0') cNF, NVL(CAT.DESCRICAO, ' ') natOp, "
    "NVL(TO_CHAR(NE.FORMA_PAGAMENTO), '0') indPag, '55' mod, NVL(TO_CHAR(NE.SERIE), ' ') serie, "
    "TO_CHAR(NE.NOTA_ENTRADA) nNF, NVL(TO_CHAR(NE.DATA_EMISSAO, 'YYYY-MM-DD'), ' ') dEmi, "
    "NVL(TO_CHAR(NE.DATA_ENTRADA, 'YYYY-MM-DD'), ' ') dSaiEnt, '0' tpNF, NVL(TO_CHAR(EMP.CODIGO_CIDADE), ' ') cMunFG, "
    "'1' tpImp, '1' tpEmis, NVL(SUBSTR(NE.CHAVE_ACESSO_NFE, 44, 1), ' ') cDV, "
    "NVL(TO_CHAR(P.IDENTIFICACAO_AMBIENTE_NFE), '2') tpAmb, '1' finNFe, '3' procEmi, '1.0' verProc, "
    "NVL(EMP.RAZAO_SOCIAL, ' ') xNome, NVL(EMP.NOME_FANTASIA, ' ') xFant, NVL(EMP.INSCRICAO_ESTADUAL, ' ') IE, "
    "' ' IEST, ' ' IM, ' ' CNAE, LPAD(NVL(KODRU.SO_NUMERO(EMP.CGC), '0'), 14, '0') CNPJ, "
    "NVL(EMP.ENDERECO, ' ') xLgr, NVL(TO_CHAR(EMP.NUMERO), 'SN') nro, ' ' xCpl, NVL(EMP.BAIRRO, ' ') xBairro, "
    "NVL(TO_CHAR(EMP.CODIGO_CIDADE), ' ') cMun, NVL(EMP.CIDADE, ' ') xMun, NVL(EMP.UF, ' ') UF, "
    "NVL(REPLACE(EMP.CEP, '-', ''), ' ') CEP, '1058' cPais, 'BRASIL' xPais, "
    "NVL(REPLACE(SUBSTR(LPAD(KODRU.SO_NUMERO(EMP.FONE), 11, ' '), 2), ' ', ''), ' ') fone, "
    "NVL(NVL(F.RAZAO_SOCIAL, EN.NOME), ' ') xNomedest, ' ' IEdest, ' ' ISUF, "
    "CASE WHEN F.TIPO_PESSOA = 'J' THEN '02' ELSE '03' END TAG_E02_03, "
    "CASE WHEN F.TIPO_PESSOA = 'J' THEN LPAD(NVL(KODRU.SO_NUMERO(F.CGC), '0'), 14, '0') "
    "ELSE LPAD(NVL(KODRU.SO_NUMERO(F.CGC), '0'), 11, '0') END CNPJdest, "
    "NVL(F.ENDERECO, ' ') xLgrdest, NVL(TO_CHAR(F.NUMERO), 'SN') nrodest, ' ' xCpldest, NVL(F.BAIRRO, ' ') xBairrodest, "
    "NVL(TO_CHAR(F.CODIGO_CIDADE), ' ') cMundest, NVL(F.CIDADE, ' ') xMundest, NVL(F.UF, ' ') UFdest, "
    "NVL(REPLACE(F.CEP, '-', ''), ' ') CEPdest, '1058' cPaisdest, 'BRASIL' xPaisdest, "
    "NVL(REPLACE(SUBSTR(LPAD(KODRU.SO_NUMERO(F.FONE), 11, ' '), 2), ' ', ''), ' ') fonedest, "
    "TO_CHAR(NVL(NE.BASE_ICMS, 0), 'FM999999999999990.00') vBC_ICMS, "
    "TO_CHAR(NVL(NE.VALOR_ICMS, 0), 'FM999999999999990.00') vICMS, '0.00' vBCST_ICMS, "
    "TO_CHAR(NVL(NE.SUBSTITUICAO_ICMS, 0), 'FM999999999999990.00') vST, "
    "TO_CHAR(NVL(NE.TOTAL_PRODUTOS, 0), 'FM999999999999990.00') vProd, "
    "TO_CHAR(NVL(NE.FRETE, 0), 'FM999999999999990.00') vFrete, '0.00' vSeg, "
    "TO_CHAR(NVL(NE.DESCONTOS, 0), 'FM999999999999990.00') vDesc, "
    "TO_CHAR(NVL(NE.VALOR_IMPOSTO_IMPORTACAO, 0), 'FM999999999999990.00') vII, "
    "TO_CHAR(NVL(NE.VALOR_IPI, 0), 'FM999999999999990.00') vIPI, '0.00' vPIS, '0.00' vCOFINS, "
    "TO_CHAR(NVL(NE.DESPESAS_ACESSORIAS, 0), 'FM999999999999990.00') vOutro, "
    "TO_CHAR(NVL(NE.VALOR_TOTAL, 0), 'FM999999999999990.00') vNF, NVL(TO_CHAR(NE.TIPO_FRETE), '9') modFrete, "
    "' ' xNome_TRANS, ' ' IE_TRANS, ' ' xEnder_TRANS, ' ' UF_TRANS, ' ' xMun_TRANS, 'X04|' CPF_CNPJ_TRANS, "
    "NVL(NE.PLACA_VEICULO, ' ') placa, NVL(NE.UF_PLACA, ' ') UF_placa, ' ' RNTC, "
    "NVL(TO_CHAR(NE.QUANTIDADE_VOLUMES), ' ') qVol, NVL(NE.ESPECIE_VOLUMES, ' ') esp, ' ' marca, ' ' nVol, "
    "TO_CHAR(NVL(NE.PESO_LIQUIDO, 0), 'FM99999999990.000') pesoL, "
    "TO_CHAR(NVL(NE.PESO_BRUTO, 0), 'FM99999999990.000') pesoB, "
    "NVL(REPLACE(REPLACE(NE.INFORMACOES_ADICIONAIS_FISCO, CHR(13), ''), CHR(10), ''), ' ') infAdFisco, "
    "NVL(REPLACE(REPLACE(NE.OBSERVACOES, CHR(13), ''), CHR(10), ''), ' ') infCpl "
    "FROM KODRU_MAT.NOTA_ENTRADA NE "
    "JOIN KODRU_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = NE.CODIGO_EMPRESA "
    "JOIN KODRU_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = NE.CODIGO_EMPRESA "
    "LEFT JOIN KODRU_MAT.CATEGORIA_NOTA_ENTRADA CAT ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA "
    "LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR "
    "LEFT JOIN KODRU_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE "
    "WHERE NE.SEQUENCIAL_NOTA_ENTRADA IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 1) "
    "ORDER BY NE.NOTA_ENTRADA",

    "SELECT NVL(TO_CHAR(IE.CODIGO_MATERIAL), ' ') cProd, ' ' cEAN, "
    "SUBSTR(NVL(IE.DETALHES, M.DESCRICAO), 1, 120) xProd, NVL(IE.NCM, ' ') NCM, ' ' EX_TIPI, ' ' genero, "
    "NVL(TO_CHAR(IE.CODIGO_NATUREZA_OPERACAO), ' ') CFOP, NVL(IE.UNIDADE_ENTRADA, 'UN') uCom, "
    "TO_CHAR(NVL(IE.QUANTIDADE, 0), 'FM99999999990.0000') qCom, "
    "TO_CHAR(NVL(IE.VALOR_UNITARIO, 0), 'FM99999999990.0000') vUnCom, "
    "TO_CHAR(NVL(IE.VALOR_TOTAL, 0), 'FM999999999999990.00') vProd, ' ' cEANtrib, "
    "NVL(IE.UNIDADE_ENTRADA, 'UN') uTrib, TO_CHAR(NVL(IE.QUANTIDADE, 0), 'FM99999999990.0000') qTrib, "
    "TO_CHAR(NVL(IE.VALOR_UNITARIO, 0), 'FM99999999990.0000') vUnTrib, "
    "TO_CHAR(NVL(IE.VALOR_FRETE, 0), 'FM999999999999990.00') vFrete, '0.00' vSeg, "
    "TO_CHAR(NVL(IE.VALOR_DESCONTO_ITEM, 0), 'FM999999999999990.00') vDesc, ' ' infAdProd, "
    "DECODE(NVL(IE.SITUACAO_TRIBUTARIA_ICMS, '40'), '00', '02', '10', '03', '20', '04', '30', '05', '40', '06', "
    "'51', '07', '60', '08', '70', '09', '90', '10', '06') TAG_N, "
    "'0' orig, NVL(IE.SITUACAO_TRIBUTARIA_ICMS, '40') CST, NVL(TO_CHAR(IE.MODALIDADE_ICMS), '3') modBC, "
    "TO_CHAR(NVL(IE.BASE_CALCULO_ICMS, 0), 'FM999999999999990.00') vBC, "
    "TO_CHAR(NVL(IE.REDUCAO_ICMS, 0), 'FM99990.00') pRedBC, TO_CHAR(NVL(IE.ICMS, 0), 'FM99990.00') pICMS, "
    "TO_CHAR(NVL(IE.VALOR_ICMS_NFE, 0), 'FM999999999999990.00') vICMS, "
    "NVL(TO_CHAR(IE.MODALIDADE_ICMS_ST), '4') modBCST, ' ' pMVast, "
    "TO_CHAR(NVL(IE.ALIQUOTA_REDUCAO_ICMS_ST, 0), 'FM99990.00') pRedBCST, "
    "TO_CHAR(NVL(IE.BASE_CALCULO_ICMS_ST, 0), 'FM999999999999990.00') vBCST, "
    "TO_CHAR(NVL(IE.ALIQUOTA_ICMS_ST, 0), 'FM99990.00') pICMSST, "
    "TO_CHAR(NVL(IE.VALOR_ICMS_ST, 0), 'FM999999999999990.00') vICMSST, "
    "CASE WHEN NVL(C.RECUPERA_IPI, 0) = 1 THEN 'SIM' ELSE 'NAO' END CRIA_TAG_O, "
    "' ' clEnq, ' ' CNPJProd, ' ' cSelo, ' ' qSelo, '999' cEnq, "
    "CASE WHEN NVL(IE.SITUACAO_TRIBUTARIA_IPI, '52') IN ('00', '49', '50', '99') THEN '07' ELSE '08' END TAG_O07_O08, "
    "NVL(IE.SITUACAO_TRIBUTARIA_IPI, '52') CST_IPI, "
    "TO_CHAR(NVL(IE.VALOR_IPI_NFE, 0), 'FM999999999999990.00') vIPI, "
    "TO_CHAR(NVL(IE.BASE_CALCULO_IPI, 0), 'FM999999999999990.00') vBCIPI, TO_CHAR(NVL(IE.IPI, 0), 'FM99990.00') pIPI, "
    "DECODE(NVL(IE.SITUACAO_TRIBUTARIA_PIS, '07'), '01', '02', '02', '02', '03', '03', '99', '05', '04') TAG_Q, "
    "NVL(IE.SITUACAO_TRIBUTARIA_PIS, '07') CST_PIS, "
    "TO_CHAR(NVL(IE.BASE_CALCULO_PIS, 0), 'FM999999999999990.00') vBC_PIS, "
    "TO_CHAR(NVL(IE.ALIQUOTA_PERCENTUAL_PIS, 0), 'FM99990.00') pPIS, "
    "TO_CHAR(NVL(IE.VALOR_PIS_NFE, 0), 'FM999999999999990.00') vPIS, ' ' qBCProd, ' ' vAliqProd, "
    "DECODE(NVL(IE.SITUACAO_TRIBUTARIA_COFINS, '07'), '01', '02', '02', '02', '03', '03', '99', '05', '04') TAG_S, "
    "NVL(IE.SITUACAO_TRIBUTARIA_COFINS, '07') CST_CONFINS, "
    "TO_CHAR(NVL(IE.BASE_CALCULO_COFINS, 0), 'FM999999999999990.00') vBC_COFINS, "
    "TO_CHAR(NVL(IE.ALIQUOTA_PERCENTUAL_COFINS, 0), 'FM99990.00') pCOFINS, "
    "TO_CHAR(NVL(IE.VALOR_COFINS_NFE, 0), 'FM999999999999990.00') vCOFINS, ' ' qBCProd_COFINS, ' ' vAliqProd_COFINS "
    "FROM KODRU_MAT.ITEM_ENTRADA IE "
    "LEFT JOIN KODRU_MAT.MATERIAL M ON M.CODIGO_MATERIAL = IE.CODIGO_MATERIAL "
    "LEFT JOIN KODRU.CONFIG_KODRU C ON 1 = 1 "
    "WHERE IE.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA ORDER BY IE.SEQUENCIAL_ITEM_ENTRADA",

    "", "KODRU_MAT.ARQUIVO_TEXTO_NFE_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA"};

// Incoming note for a cooperative's member: the supplies note, received at the member's rural
// property of the cooperative (its registration and address, the supplier's where it has none).
std::string CabecalhoCooperados() {
    // Works on a copy, so the text that kind "ES" uses stays as it is. Columns with no pair below
    // are shared by both kinds: name, document, street number, city code and phone still come from
    // the supplier.
    std::string c = kEntradaSuprimento.cabecalho;
    // Each pair holds a piece of the supplies header and what takes its place. The left side must
    // match that header character for character, blanks and aliases included, so a change to one
    // of those columns there has to be repeated here. The last pair puts the join of PR in front
    // of WHERE; the other replacements read PR and would not parse without it.
    const std::pair<const char*, const char*> trocas[] = {
        {"' ' IEdest", "NVL(PR.INSCRICAO_ESTADUAL, ' ') IEdest"},
        {"NVL(F.ENDERECO, ' ') xLgrdest", "NVL(NVL(PR.ENDERECO, F.ENDERECO), ' ') xLgrdest"},
        {"NVL(F.BAIRRO, ' ') xBairrodest", "NVL(NVL(PR.BAIRRO, F.BAIRRO), ' ') xBairrodest"},
        {"NVL(F.CIDADE, ' ') xMundest", "NVL(NVL(PR.CIDADE, F.CIDADE), ' ') xMundest"},
        {"NVL(F.UF, ' ') UFdest", "NVL(NVL(PR.UF, F.UF), ' ') UFdest"},
        {"NVL(REPLACE(F.CEP, '-', ''), ' ') CEPdest", "NVL(REPLACE(NVL(PR.CEP, F.CEP), '-', ''), ' ') CEPdest"},
        {"WHERE NE.SEQUENCIAL_NOTA_ENTRADA IN",
         "LEFT JOIN KODRU_COOP.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = NE.ID_PROPRIEDADE_RURAL "
         "WHERE NE.SEQUENCIAL_NOTA_ENTRADA IN"}};
    // The pairs are independent of each other: no replacement contains the left side of a later
    // pair, so their order does not matter.
    for (const auto& [de, para] : trocas) {
        // The search restarts at the beginning of the text and stops at the first match, so a left
        // side has to be long enough to be unique. That is why the pairs carry the column alias,
        // such as xLgrdest, and not just the expression.
        auto p = c.find(de);
        // A piece that is not found stops the work here, because skipping it would leave a valid
        // query that silently gives the supplier's data in place of the property's. The exception
        // leaves through the building of the map in Tipo, so it reaches the caller whichever kind
        // was asked for, and the next call tries to build the map again.
        if (p == std::string::npos) throw Exception(std::string("Consulta das notas de cooperados sem ") + de);
        // The length replaced is that of the searched piece, not of the new one, which is usually
        // longer.
        c.replace(p, std::string(de).size(), para);
    }
    return c;
}
// ---------------------------------------------------------------- pieces of the other kinds

std::string Din(const std::string& e) { return "TO_CHAR(NVL(" + e + ", 0), 'FM999999999999990.00')"; }
// Four decimals, for quantities and unit prices: 12.5 gives "12.5000" and null gives "0.0000". FM
// drops the leading padding. The mask has room for eleven integer digits; Oracle writes a larger
// number as a row of # signs.
std::string Qtd(const std::string& e) { return "TO_CHAR(NVL(" + e + ", 0), 'FM99999999990.0000')"; }
// Two decimals and at most five integer digits, for percentages: 17.5 gives "17.50", null gives
// "0.00".
std::string Tx(const std::string& e) { return "TO_CHAR(NVL(" + e + ", 0), 'FM99990.00')"; }
// Three decimals, for weights: 1234.5 gives "1234.500", null gives "0.000".
std::string Peso(const std::string& e) { return "TO_CHAR(NVL(" + e + ", 0), 'FM99999999990.000')"; }
// Null becomes one blank, the mark of a missing value throughout these queries; Oracle treats an
// empty string as null, so '' could not serve. The expression must be text: with a number, NVL
// would try to turn the blank into a number and fail, which is why Num exists.
std::string Txt(const std::string& e) { return "NVL(" + e + ", ' ')"; }
// Converts before the NVL so that both arguments are text. The number is written without a mask,
// so it gets no padding and no fixed decimals.
std::string Num(const std::string& e) { return "NVL(TO_CHAR(" + e + "), ' ')"; }
// The time of day is dropped, and a null date gives a blank.
std::string Data(const std::string& e) { return "NVL(TO_CHAR(" + e + ", 'YYYY-MM-DD'), ' ')"; }
// Takes the hyphen out, so 12345-678 gives 12345678. Other characters stay as they are.
std::string Cep(const std::string& e) { return "NVL(REPLACE(" + e + ", '-', ''), ' ')"; }
// Leaves at most ten characters of the number. The digits are padded on the left with blanks to
// eleven, the first position is dropped and the blanks are removed.
std::string Fone(const std::string& e) {
    // Traced: 01234567890 fills the eleven positions and loses its first digit, giving 1234567890.
    // The ten digits 1234567890 get one blank in front, lose that blank and come out whole. Null
    // stays null through the inner functions and ends as one blank.
    return "NVL(REPLACE(SUBSTR(LPAD(KODRU.SO_NUMERO(" + e + "), 11, ' '), 2), ' ', ''), ' ')";
}
// Removes carriage returns and line feeds from free text. A record of the note's text ends with a
// carriage return, so one left inside an observation would cut the record in two. The breaks are
// removed and not replaced by a blank, so "A", a break and "B" come out as "AB".
std::string SemQuebra(const std::string& e) { return "NVL(REPLACE(REPLACE(" + e + ", CHR(13), ''), CHR(10), ''), ' ')"; }
// Left-pads the document to a fixed width: 14 for a company, 11 for a person. This restores
// leading zeros lost in a numeric column.
std::string Doc(const std::string& e, int digitos) {
    // Null becomes '0' before the padding, so a missing document comes out as a full row of zeros
    // and not as a blank. LPAD also cuts: a value longer than the width keeps its leftmost digits.
    return "LPAD(NVL(KODRU.SO_NUMERO(" + e + "), '0'), " + std::to_string(digitos) + ", '0')";
}
// The note (alias N) and the access key of its kind ("S" outgoing, "E" incoming, "EG" cattle).
struct TIdentificacao {
    // The values are filled by position, so the order here is part of the contract with the
    // callers. tipoChave and tpNF are bare values that Identificacao puts in quotes; the rest are
    // SQL expressions, which is why finNFe is passed as "'1'" with its own quotes.
    std::string chave, tipoChave, natOp, indPag, numero, serie, emissao, saida, tpNF, finNFe;
};

// Builds the columns that open a header row. The FROM clause of the caller must supply N, EMP, P
// and NP, the last three of which come with kEmpresaNota. The text ends with a comma and a blank,
// so another group of columns has to follow it.
std::string Identificacao(const TIdentificacao& i) {
    // The access key is asked of a database function by note key and kind of note. The expression
    // is used three times below: whole after 'NFe', its first two characters as cUF, and its 44th
    // character, the last of an NF-e key, as the check digit cDV.
    const std::string acesso = "KODRU_MAT.CHAVE_ACESSO_NFE(" + i.chave + ", '" + i.tipoChave + "')";
    // SEQUENCIAL_NOTA carries the note's key out of the header row under one name for outgoing and
    // incoming notes, and the item and reference queries bind a parameter of that same name. NP is
    // left-joined, so a company without that row still gets version 2.00. An empty environment
    // parameter counts as '2', the test environment, so a missing setting does not produce a real
    // note.
    return i.chave + " SEQUENCIAL_NOTA, N.CODIGO_EMPRESA, N.ID_NOTA_FISCAL, NVL(NP.VERSAO_XML, '2.00') versao, 'NFe' || " +
           acesso + " id, " + Txt("SUBSTR(" + acesso + ", 1, 2)") + " cUF, LPAD(" + i.chave + ", 9, '0') cNF, " +
           Txt(i.natOp) + " natOp, " + i.indPag + " indPag, '55' mod, " + Num(i.serie) + " serie, TO_CHAR(" + i.numero +
           ") nNF, " + Data(i.emissao) + " dEmi, " + Data(i.saida) + " dSaiEnt, '" + i.tpNF + "' tpNF, " +
           Num("EMP.CODIGO_CIDADE") + " cMunFG, NVL(TO_CHAR(P.FORMATO_IMPRESSAO_DANFE), '1') tpImp, '1' tpEmis, " +
           Txt("SUBSTR(" + acesso + ", 44, 1)") + " cDV, NVL(TO_CHAR(P.IDENTIFICACAO_AMBIENTE_NFE), '2') tpAmb, " +
           i.finNFe + " finNFe, '3' procEmi, '1.0' verProc, ";
}

// The issuer is the company in each of the kinds, incoming notes included, so this text is shared
// by the composed headers. It needs EMP in the FROM clause. The recipient's columns repeat these
// names with "dest" at the end, and a row holds both, so the names must stay distinct. A missing
// street number becomes 'SN' and not a blank.
const std::string kEmitente =
    "NVL(EMP.RAZAO_SOCIAL, ' ') xNome, NVL(EMP.NOME_FANTASIA, ' ') xFant, NVL(EMP.INSCRICAO_ESTADUAL, ' ') IE, "
    "' ' IEST, NVL(EMP.INSCRICAO_MUNICIPAL, ' ') IM, ' ' CNAE, " +
    Doc("EMP.CGC", 14) + " CNPJ, NVL(EMP.ENDERECO, ' ') xLgr, NVL(TO_CHAR(EMP.NUMERO), 'SN') nro, ' ' xCpl, " +
    Txt("EMP.BAIRRO") + " xBairro, " + Num("EMP.CODIGO_CIDADE") + " cMun, " + Txt("EMP.CIDADE") + " xMun, " +
    Txt("EMP.UF") + " UF, " + Cep("EMP.CEP") + " CEP, '1058' cPais, 'BRASIL' xPais, " + Fone("EMP.FONE") + " fone, ";

// The company, its sales and NF-e parameters, for a note N of the company.
const std::string kEmpresaNota =
    "JOIN KODRU_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
    "JOIN KODRU_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
    "LEFT JOIN KODRU_NFE.PARAMETROS NP ON NP.CODIGO_EMPRESA = N.CODIGO_EMPRESA ";

// SQL expressions for the recipient, filled by position. juridica is a condition, not a value:
// true for a company. A kind that lacks a column passes the word NULL, which Destinatario turns
// into a blank, so the column is still present in the row.
struct TDestinatario {
    std::string nome, ie, isuf, juridica, doc, lgr, nro, bairro, cMun, mun, uf, cep, fone;
};

// Turns one set of expressions into the recipient's columns. The caller's FROM clause must hold
// the aliases used in the set, and the text ends with a comma for the next group.
std::string Destinatario(const TDestinatario& d) {
    // The record tag and the document width are chosen by the same condition, so they agree: a
    // company gets 02 with 14 digits, anyone else 03 with 11. A condition that is null, such as an
    // empty TIPO_PESSOA, is not true in SQL and takes the second branch.
    return Txt(d.nome) + " xNomedest, " + Txt(d.ie) + " IEdest, " + Txt(d.isuf) + " ISUF, CASE WHEN " + d.juridica +
           " THEN '02' ELSE '03' END TAG_E02_03, CASE WHEN " + d.juridica + " THEN " + Doc(d.doc, 14) + " ELSE " +
           Doc(d.doc, 11) + " END CNPJdest, " + Txt(d.lgr) + " xLgrdest, NVL(TO_CHAR(" + d.nro + "), 'SN') nrodest, " +
           "' ' xCpldest, " + Txt(d.bairro) + " xBairrodest, " + Num(d.cMun) + " cMundest, " + Txt(d.mun) +
           " xMundest, " + Txt(d.uf) + " UFdest, " + Cep(d.cep) + " CEPdest, '1058' cPaisdest, 'BRASIL' xPaisdest, " +
           Fone(d.fone) + " fonedest, ";
}

// The plain customer, used for a customer's return. Outgoing notes to customers use the set below,
// which looks at the rural property first.
const TDestinatario kCliente{"C.RAZAO_SOCIAL", "C.INSCRICAO_ESTADUAL", "C.SUFRAMA",  "C.TIPO_PESSOA = 'J'",
                             "C.CGC",          "C.ENDERECO",           "C.NUMERO",   "C.BAIRRO",
                             "C.CODIGO_CIDADE", "C.CIDADE",            "C.UF",       "C.CEP",
                             "C.FONE"};
// The customer received at the note's rural property (PRR): its registration, document and
// address first, the customer's where the property has none.
const TDestinatario kClienteNaPropriedade{"C.RAZAO_SOCIAL",
                                          "NVL(PRR.INSCRICAO_ESTADUAL, C.INSCRICAO_ESTADUAL)",
                                          "C.SUFRAMA",
                                          "(PRR.CNPJ IS NOT NULL OR C.TIPO_PESSOA = 'J')",
                                          "NVL(PRR.CNPJ, C.CGC)",
                                          "NVL(PRR.ENDERECO, C.ENDERECO)",
                                          "NVL(PRR.NUMERO, C.NUMERO)",
                                          "NVL(PRR.BAIRRO, C.BAIRRO)",
                                          "NVL(PRR.CODIGO_CIDADE, C.CODIGO_CIDADE)",
                                          "NVL(PRR.CIDADE, C.CIDADE)",
                                          "NVL(PRR.UF, C.UF)",
                                          "NVL(PRR.CEP, C.CEP)",
                                          "C.FONE"};
// Has to be joined wherever kClienteNaPropriedade is used. It is a left join, so a note without a
// property keeps its row with PRR null, and the NVLs of that set then fall back to the customer.
const std::string kPropriedadeDaNota =
    "LEFT JOIN KODRU_VEN.PROPRIEDADE_RURAL PRR ON PRR.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL ";

// The supplier as recipient of a return. The two NULLs are the state registration and the SUFRAMA
// number, which come out blank for this kind.
const TDestinatario kFornecedor{"F.RAZAO_SOCIAL", "NULL",   "NULL",     "F.TIPO_PESSOA = 'J'", "F.CGC",
                                "F.ENDERECO",     "F.NUMERO", "F.BAIRRO", "F.CODIGO_CIDADE",     "F.CIDADE",
                                "F.UF",           "F.CEP",    "F.FONE"};

// One tax of an outbound note from its tax rows: 1 ICMS, 2 IPI, 3 PIS, 4 COFINS.
std::string ImpostoSaida(int tipo, const char* coluna) {
    // A subquery in parentheses, tied to the note through alias N, so it works only in a query
    // that has the outgoing note under that name. Rows without a TIPO_TRIBUTACAO count as type 1.
    // With no matching row SUM gives null, not zero; callers wrap it in Din or NVL for that
    // reason.
    return "(SELECT SUM(TS." + std::string(coluna) +
           ") FROM KODRU_FIS.TRIBUTACAO_SAIDA TS WHERE TS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA "
           "AND TS.CODIGO_TIPO_IMPOSTO = " +
           std::to_string(tipo) + " AND NVL(TS.TIPO_TRIBUTACAO, 1) = 1)";
}

// The totals of an outgoing note come from two places: ICMS, IPI, PIS and COFINS are summed from
// the tax rows, while products, freight, discount, ICMS substitution and the note total are
// columns of the note itself. A note without tax rows therefore shows "0.00" for the first group,
// whatever its total is. Import tax is fixed at zero.
const std::string kTotaisSaida =
    Din(ImpostoSaida(1, "BASE_CALCULO")) + " vBC_ICMS, " + Din(ImpostoSaida(1, "VALOR")) + " vICMS, " +
    Din("N.BASE_ICMS_ST") + " vBCST_ICMS, " + Din("N.VALOR_ICMS_ST") + " vST, " + Din("N.TOTAL_PRODUTOS") + " vProd, " +
    Din("N.VALOR_FRETE") + " vFrete, " + Din("N.VALOR_SEGURO") + " vSeg, " + Din("N.VALOR_DESCONTO") + " vDesc, " +
    "'0.00' vII, " + Din(ImpostoSaida(2, "VALOR")) + " vIPI, " + Din(ImpostoSaida(3, "VALOR")) + " vPIS, " +
    Din(ImpostoSaida(4, "VALOR")) + " vCOFINS, " + Din("N.OUTRAS_DESPESAS") + " vOutro, " + Din("N.VALOR_TOTAL") +
    " vNF, ";

// Same columns as kTotaisSaida, but here the taxes are read from the note's own columns. PIS,
// COFINS, insurance and the substitution base are fixed at "0.00". Both texts must give the same
// column names, because the header rows of either direction describe the same record layout.
const std::string kTotaisEntrada =
    Din("N.BASE_ICMS") + " vBC_ICMS, " + Din("N.VALOR_ICMS") + " vICMS, '0.00' vBCST_ICMS, " +
    Din("N.SUBSTITUICAO_ICMS") + " vST, " + Din("N.TOTAL_PRODUTOS") + " vProd, " + Din("N.FRETE") +
    " vFrete, '0.00' vSeg, " + Din("N.DESCONTOS") + " vDesc, " + Din("N.VALOR_IMPOSTO_IMPORTACAO") + " vII, " +
    Din("N.VALOR_IPI") + " vIPI, '0.00' vPIS, '0.00' vCOFINS, " + Din("N.DESPESAS_ACESSORIAS") + " vOutro, " +
    Din("N.VALOR_TOTAL") + " vNF, ";

// The carrier T; a note without one names who carries it (semTransportadora, or nobody).
struct TTransporte {
    // SQL expressions, filled by position. modFrete goes into the query with no NVL around it, so
    // it must supply its own default; the sets in use end in '9'. semTransportadora is an
    // expression for a document number, or NULL when nobody stands in for the carrier.
    std::string modFrete, semTransportadora, placa, ufPlaca, qVol, esp, marca, pesoL, pesoB;
};

// Needs the carrier left-joined under alias T, so that a note without one is kept.
std::string Transporte(const TTransporte& t) {
    // The carrier's document, or that of whoever carries the goods when there is no carrier. The
    // fallback reaches only this document: name, registration and address are read from T alone
    // and are blank in that case.
    const std::string doc = "KODRU.SO_NUMERO(NVL(T.CGC, " + t.semTransportadora + "))";
    // CPF_CNPJ_TRANS holds the record tag, the separator and the value in one column, because the
    // tag depends on the length. More than 11 digits gives 'X04|' and 14 digits, so a 13-digit
    // number gets its leading zero back; 1 to 11 digits gives 'X05|' and 11 digits. A null
    // document fails both tests, since comparing null is not true, and leaves an empty 'X04|'.
    return t.modFrete + " modFrete, " + Txt("T.RAZAO_SOCIAL") + " xNome_TRANS, " + Txt("T.INSCRICAO_ESTADUAL") +
           " IE_TRANS, " + Txt("T.ENDERECO") + " xEnder_TRANS, " + Txt("T.UF") + " UF_TRANS, " + Txt("T.CIDADE") +
           " xMun_TRANS, CASE WHEN LENGTH(" + doc + ") > 11 THEN 'X04|' || LPAD(" + doc + ", 14, '0') WHEN " + doc +
           " IS NOT NULL THEN 'X05|' || LPAD(" + doc + ", 11, '0') ELSE 'X04|' END CPF_CNPJ_TRANS, " + Txt(t.placa) +
           " placa, " + Txt(t.ufPlaca) + " UF_placa, ' ' RNTC, " + Num(t.qVol) + " qVol, " + Txt(t.esp) + " esp, " +
           Txt(t.marca) + " marca, ' ' nVol, " + Peso(t.pesoL) + " pesoL, " + Peso(t.pesoB) + " pesoB, ";
}

// Used by the stand-alone note and by the return to a supplier, whose transport data sit in the
// note itself. The sale of a load writes its own set, because there the freight and the plate come
// from the load.
const TTransporte kTransporteSaida{"NVL(N.TIPO_FRETE, '9')", "NULL",          "N.PLACA_VEICULO", "N.UF_PLACA",
                                   "N.QUANTIDADE_VOLUMES",   "N.ESPECIE_VOLUMES", "N.MARCA",     "N.PESO_LIQUIDO",
                                   "N.PESO_BRUTO"};
// The incoming counterpart. It passes NULL for the brand of the volumes, so that column comes out
// blank.
const TTransporte kTransporteEntrada{"NVL(N.TIPO_FRETE, '9')", "NULL",           "N.PLACA_VEICULO", "N.UF_PLACA",
                                     "N.QUANTIDADE_VOLUMES",   "N.ESPECIE_VOLUMES", "NULL",        "N.PESO_LIQUIDO",
                                     "N.PESO_BRUTO"};

// The header queries take their notes from a list table and not from parameters, so the rows with
// CHAVE = 1 must be in place before a header query runs. With an empty list the query gives no
// notes and no error. The supplies header writes the same condition out in full.
const std::string kNotasDaLista = "IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 1)";

// The tax groups of an item I (alias; empty for a line without taxes of its own).
std::string TributosItem(const std::string& i, const std::string& vBC = {}, const std::string& pRedBC = {}) {
    // With an empty alias each column becomes the word NULL, so the same text also serves a line
    // that has no tax columns. The defaults then decide: ICMS 40 in group 06, IPI 52 in group 08,
    // PIS and COFINS 07 in group 04, and amounts of "0.00".
    auto c = [&](const char* coluna) { return i.empty() ? std::string("NULL") : i + "." + coluna; };
    // The default is applied once, here, and the result is used both for the group tag and for the
    // CST column. Were they defaulted apart, a row could name one group and carry the situation of
    // another.
    const std::string cst = "NVL(" + c("SITUACAO_TRIBUTARIA_ICMS") + ", '40')";
    // A missing situation becomes 52, which falls in group 08 below, the one for situations other
    // than 00, 49, 50 and 99.
    const std::string ipi = "NVL(" + c("SITUACAO_TRIBUTARIA_IPI") + ", '52')";
    // A missing situation becomes 07, which grupoPisCofins places in group 04.
    const std::string pis = "NVL(" + c("SITUACAO_TRIBUTARIA_PIS") + ", '07')";
    // Same default as for PIS, but read from its own column, so the two taxes of an item may fall
    // in different groups.
    const std::string cofins = "NVL(" + c("SITUACAO_TRIBUTARIA_COFINS") + ", '07')";
    // PIS and COFINS share this choice of group. The text s is an SQL expression, not a value, so
    // the choice is made by the database for each row.
    auto grupoPisCofins = [](const std::string& s) {
        // DECODE reads pairs and then a default: 01 and 02 give group 02, 03 gives 03, 99 gives
        // 05, and the rest, such as 07, give 04.
        return "DECODE(" + s + ", '01', '02', '02', '02', '03', '03', '99', '05', '04')";
    };
    // The column names and their spelling, CST_CONFINS included, must match those of the supplies
    // items, as item rows of all kinds describe the same layout. vBC and pRedBC replace the usual
    // expressions when they are not empty; they are put in as they stand and must already give
    // formatted text. The query needs CFG, from kConfig. Unlike the other groups, this text ends
    // without a comma, so the caller goes on with " FROM" or with a comma of its own.
    return "DECODE(" + cst +
           ", '00', '02', '10', '03', '20', '04', '30', '05', '40', '06', '51', '07', '60', '08', '70', '09', '90', "
           "'10', '06') TAG_N, '0' orig, " +
           cst + " CST, NVL(TO_CHAR(" + c("MODALIDADE_ICMS") + "), '3') modBC, " +
           (vBC.empty() ? Din(c("BASE_CALCULO_ICMS")) : vBC) + " vBC, " +
           (pRedBC.empty() ? Tx(c("REDUCAO_ICMS")) : pRedBC) + " pRedBC, " + Tx(c("ALIQUOTA_ICMS")) + " pICMS, " +
           Din(c("VALOR_ICMS")) +
           " vICMS, '4' modBCST, ' ' pMVast, '0.00' pRedBCST, '0.00' vBCST, '0.00' pICMSST, '0.00' vICMSST, "
           "CASE WHEN NVL(CFG.RECUPERA_IPI, 0) = 1 THEN 'SIM' ELSE 'NAO' END CRIA_TAG_O, ' ' clEnq, ' ' CNPJProd, "
           "' ' cSelo, ' ' qSelo, '999' cEnq, CASE WHEN " +
           ipi + " IN ('00', '49', '50', '99') THEN '07' ELSE '08' END TAG_O07_O08, " + ipi + " CST_IPI, " +
           Din(c("VALOR_IPI")) + " vIPI, " + Din(c("BASE_CALCULO_IPI")) + " vBCIPI, " + Tx(c("ALIQUOTA_IPI")) +
           " pIPI, " + grupoPisCofins(pis) + " TAG_Q, " + pis + " CST_PIS, " + Din(c("BASE_CALCULO_PIS")) +
           " vBC_PIS, " + Tx(c("ALIQUOTA_PIS")) + " pPIS, " + Din(c("VALOR_PIS")) +
           " vPIS, ' ' qBCProd, ' ' vAliqProd, " + grupoPisCofins(cofins) + " TAG_S, " + cofins + " CST_CONFINS, " +
           Din(c("BASE_CALCULO_COFINS")) + " vBC_COFINS, " + Tx(c("ALIQUOTA_COFINS")) + " pCOFINS, " +
           Din(c("VALOR_COFINS")) + " vCOFINS, ' ' qBCProd_COFINS, ' ' vAliqProd_COFINS";
}

// The product fields of an item line, all but the taxes.
struct TProduto {
    // SQL expressions, filled by position. infAdProd is last so that callers can leave it out: it
    // is then an empty string and the column becomes a blank. When given, it is used without an
    // NVL, so it has to yield its own blank.
    std::string cProd, xProd, ncm, cfop, unidade, quantidade, valorUnitario, valorTotal, infAdProd;
};

// Gives the same quantity, unit and price twice, as the commercial and as the taxable measure,
// because these kinds make no difference between them.
std::string Produto(const TProduto& p) {
    // The description is cut to 120 characters in SQL, after whatever the caller added to it.
    // Freight, insurance and discount are fixed at "0.00" on the item, so a discount has to be
    // inside valorTotal already, as the sale of a load does. The text ends with a comma and must
    // be followed by TributosItem.
    return Txt(p.cProd) + " cProd, ' ' cEAN, " + Txt("SUBSTR(" + p.xProd + ", 1, 120)") + " xProd, " + Txt(p.ncm) +
           " NCM, ' ' EX_TIPI, ' ' genero, " + Num(p.cfop) + " CFOP, " + Txt(p.unidade) + " uCom, " + Qtd(p.quantidade) +
           " qCom, " + Qtd(p.valorUnitario) + " vUnCom, " + Din(p.valorTotal) + " vProd, ' ' cEANtrib, " +
           Txt(p.unidade) + " uTrib, " + Qtd(p.quantidade) + " qTrib, " + Qtd(p.valorUnitario) +
           " vUnTrib, '0.00' vFrete, '0.00' vSeg, '0.00' vDesc, " + (p.infAdProd.empty() ? "' '" : p.infAdProd) +
           " infAdProd, ";
}

// "(" and the quantity and ")" after a description, without line breaks.
std::string ComQuantidade(const std::string& descricao, const std::string& quantidade) {
    // A description "PICANHA" with quantity 12 gives "PICANHA (12)". In Oracle a null joins as
    // empty text, so a null quantity gives "PICANHA ()". The quantity counts toward the 120
    // characters that Produto keeps.
    return "REPLACE(REPLACE(" + descricao + " || ' (' || TO_CHAR(" + quantidade + ") || ')', CHR(13), ''), CHR(10), '')";
}

// Brings the general settings, which have no key in common with the items, to each item row. The
// left join keeps the items when the table is empty, and IPI recovery then counts as off. The
// table is expected to hold one row: a second one would double the items.
const std::string kConfig = "LEFT JOIN KODRU.CONFIG_KODRU CFG ON 1 = 1 ";

// The first pass of the outgoing and incoming kinds: number, series and recipient of :CHAVE.
std::string Encontrada(bool saida, const std::string& destinatario, const std::string& de) {
    // The bare column serves the formatted number in the select list and the sort, so notes are
    // ordered as numbers.
    const std::string n = saida ? "N.NOTA_SAIDA" : "N.NOTA_ENTRADA";
    // Note 123 of series 1 comes out as '000000123' and '001', and the recipient is cut to 40
    // characters. The piece de is placed right before WHERE, so it must end with a blank and must
    // define the alias that destinatario uses. :CHAVE is a single note key, while the header query
    // takes its notes from the list.
    return "SELECT TO_CHAR(" + n + ", 'FM000000000') NOTA, LPAD(N.SERIE, 3, '0') SERIE, SUBSTR(" + destinatario +
           ", 1, 40) DESTINATARIO FROM " + (saida ? "KODRU_MAT.NOTA_SAIDA N " : "KODRU_MAT.NOTA_ENTRADA N ") + de +
           "WHERE " + (saida ? "N.SEQUENCIAL_NOTA_SAIDA" : "N.SEQUENCIAL_NOTA_ENTRADA") + " = :CHAVE ORDER BY N.SERIE, " +
           n;
}

// A function despite the k in its name; Tipo keeps one result for each direction. The customer is
// left-joined, so a note without a customer is still found and shows ' - ' as its recipient.
std::string kEncontradaCliente(bool saida) {
    return Encontrada(saida, "C.CODIGO_CLIENTE || ' - ' || C.RAZAO_SOCIAL",
                      "LEFT JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE ");
}

// A referenced note: its access key, or what identifies a note without one.
std::string Referenciada(const std::string& chave, const std::string& cidadeEmitente, const std::string& emissao,
                         const std::string& cnpj, const std::string& serie, const std::string& numero,
                         const std::string& tipo, const std::string& observacao) {
    // When the note has an access key, refNFe carries it; otherwise refNFe is blank and the
    // columns after it identify the note. The state is the first two digits of the issuer's city
    // code, so 3550308 gives 35. ORDEM_REF repeats the number unconverted, because as text '10'
    // would sort before '9'. tipo is a bare value quoted here, observacao an SQL expression. The
    // caller adds the FROM clause.
    return "SELECT " + Txt(chave) + " refNFe, " + Txt("SUBSTR(TO_CHAR(" + cidadeEmitente + "), 1, 2)") + " cUF, " +
           Txt("TO_CHAR(" + emissao + ", 'YYMM')") + " AAMM, " + Doc(cnpj, 14) + " CNPJ, '01' mod, " + Num(serie) +
           " serie, " + Num(numero) + " nNF, '" + tipo + "' TIPO, " + observacao + " observacao, " + numero +
           " ORDEM_REF ";
}

// ---------------------------------------------------------------- outgoing sale of a load (F)

// An amount as the complement writes it: "," for decimals, "." for thousands.
std::string Valor(const std::string& e) {
    // Traced: 1234567.5 is written as 1,234,567.50 and then becomes 1.234.567,50. TRANSLATE
    // exchanges both signs in one pass; two REPLACE calls in a row would turn the first result
    // back and lose the difference between them.
    return "TRANSLATE(TO_CHAR(NVL(" + e + ", 0), 'FM999,999,999,990.00'), ',.', '.,')";
}

// The sale's own complement: the producing establishment, the destination country of a foreign
// customer, the load and order, what the parameters ask for, the seal, SUFRAMA, the body notes
// and the fiscal stamp.
std::string ComplementoFaturamento() {
    // The parts are joined with ||, and a CASE without ELSE gives null, which Oracle joins as
    // empty text, so a part that does not apply disappears together with its label and full stop.
    // A parameter flag that is null counts as 0 and leaves its part out. The SUFRAMA date is
    // compared with the start of today, so a registration that ends today still appears. Load and
    // order numbers have no condition. The query must supply the aliases SIF, EMP, C, PA, N, PE,
    // P, MO, R and CP.
    return "CASE WHEN SIF.NUMERO_SIF IS NOT NULL THEN 'MERCADORIA PRODUZIDA POR ' || "
           "NVL(SIF.NOME_PRODUTOR, EMP.RAZAO_SOCIAL) || ' SIF ' || SIF.NUMERO_SIF || '. ' END || "
           "CASE WHEN C.UF = 'EX' AND PA.NOME IS NOT NULL THEN 'País de destino: ' || PA.NOME || '. ' END || "
           "'Romaneio: ' || N.SEQUENCIAL_ROMANEIO || ' Pedido: ' || PE.NUMERO_PEDIDO || '. ' || "
           "CASE WHEN NVL(P.INFORMA_SEQ_CARREGAMENTO_NFE, 0) = 1 AND PE.ORDEM_CARREGAMENTO IS NOT NULL "
           "THEN 'Seq. Carregamento: ' || PE.ORDEM_CARREGAMENTO || '. ' END || "
           "CASE WHEN NVL(P.INFORMA_MOTORISTA_NFE, 0) = 1 AND MO.NOME IS NOT NULL THEN 'Motorista: ' || MO.NOME || '. ' "
           "END || "
           "CASE WHEN NVL(P.INFORMA_FRETE_NFE, 0) = 1 THEN 'Frete: R$ ' || " + Valor("R.VALOR_FRETE") + " || '. ' END || "
           "CASE WHEN NVL(P.INFORMA_ICMS_FRETE_NFE, 0) = 1 THEN 'ICMS Frete: R$ ' || " + Valor("R.VALOR_ICMS_FRETE") +
           " || '. ' END || "
           "CASE WHEN R.NUMERO_LACRE IS NOT NULL THEN 'Lacre: ' || R.NUMERO_LACRE || '. ' END || "
           "CASE WHEN NVL(CP.VALIDA_SUFRAMA, 0) = 1 AND C.SUFRAMA IS NOT NULL "
           "AND C.DATA_VALIDADE_SUFRAMA >= TRUNC(SYSDATE) THEN 'SUFRAMA: ' || C.SUFRAMA || '. ' END || "
           "N.OBSERVACOES_CORPO || "
           "CASE WHEN N.SELO_FISCAL IS NOT NULL THEN ' Selo Fiscal: ' || N.SELO_FISCAL || '. ' END";
}

// The load and the customer are inner joins, so a note without either does not come out as this
// kind; the rest are left joins that merely leave blanks. One SIF row per company is expected,
// since a second would repeat the note. Notes of an order category without fiscal validity pass
// only while the environment is 2; a null flag counts as 0 and a null environment as 2.
std::string CabecalhoFaturamento() {
    // The freight mode is the load's own code or, without one, its letter: C gives 0, F gives 1
    // and anything else 9. When there is no carrier, letter F names the customer as the one who
    // carries and any other value the company. Besides the common groups the row has the delivery
    // address, from the order's delivery place, and the seal number.
    return "SELECT " +
           Identificacao({"N.SEQUENCIAL_NOTA_SAIDA", "S", "NAT.NOME", "NVL(TO_CHAR(N.FORMA_PAGAMENTO), '0')",
                          "N.NOTA_SAIDA", "N.SERIE", "NVL(N.DATA_EMISSAO, N.DATA_SAIDA)", "N.DATA_SAIDA", "1", "'1'"}) +
           kEmitente + Destinatario(kClienteNaPropriedade) + kTotaisSaida +
           Transporte({"NVL(R.CODIGO_MODALIDADE_FRETE, DECODE(R.FRETE, 'C', '0', 'F', '1', '9'))",
                       "CASE WHEN R.FRETE = 'F' THEN C.CGC ELSE EMP.CGC END", "NVL(R.PLACA, R.PLACA_VEICULO)",
                       "R.UF_PLACA", "N.QUANTIDADE_VOLUMES", "N.ESPECIE_VOLUMES", "N.MARCA", "N.PESO_LIQUIDO",
                       "N.PESO_BRUTO"}) +
           "N.SEQUENCIAL_ROMANEIO, PE.SEQUENCIAL_LOCAL_ENTREGA, " + Doc("NVL(LE.CGC, C.CGC)", 14) + " CNPJentr, " +
           Txt("LE.ENDERECO") + " xLgrentr, NVL(TO_CHAR(LE.NUMERO), 'SN') nroentr, ' ' xCplentr, " +
           Txt("LE.BAIRRO") + " xBairroentr, " + Num("LE.CODIGO_CIDADE") + " cMunentr, " + Txt("LE.CIDADE") +
           " xMunentr, " + Txt("LE.UF") + " UFentr, " + Txt("R.NUMERO_LACRE") + " nLacre, " +
           SemQuebra("N.OBSERVACOES_ADICIONAIS") + " infAdFisco, " +
           SemQuebra(ComplementoFaturamento()) +
           " infCpl "
           "FROM KODRU_MAT.NOTA_SAIDA N " +
           kEmpresaNota +
           "JOIN KODRU_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = N.SEQUENCIAL_ROMANEIO "
           "JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE " +
           kPropriedadeDaNota +
           "LEFT JOIN KODRU_VEN.ESTABELECIMENTO_SIF SIF ON SIF.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
           "LEFT JOIN KODRU_FIS.PAIS PA ON PA.ID_PAIS = C.ID_PAIS "
           "LEFT JOIN KODRU_VEN.MOTORISTA MO ON MO.CODIGO_MOTORISTA = R.CODIGO_MOTORISTA "
           "LEFT JOIN KODRU_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO "
           "LEFT JOIN KODRU_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = PE.SEQUENCIAL_LOCAL_ENTREGA "
           "LEFT JOIN KODRU_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO "
           "LEFT JOIN KODRU_MAT.NATUREZA_OPERACAO NAT ON NAT.CODIGO_NATUREZA_OPERACAO = N.CODIGO_NATUREZA_OPERACAO "
           "LEFT JOIN KODRU_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA "
           "WHERE N.SEQUENCIAL_NOTA_SAIDA " +
           kNotasDaLista +
           " AND (NVL(CP.GERA_DOC_SEM_VALIDADE_FISCAL, 0) = 0 OR NVL(P.IDENTIFICACAO_AMBIENTE_NFE, 2) = 2) "
           "ORDER BY N.NOTA_SAIDA";
}

// Unlike the other kinds, the line total is worked out here from quantity, price and discount, not
// read from the item.
std::string ItensFaturamento() {
    // by unit: the quantity; else the weight of the item's boxes when it has any; else by its own unit
    const std::string pesoLote =
        "(SELECT SUM(L.PESO) FROM KODRU_VEN.ITEM_PEDIDO_LOTE L WHERE L.ID_ITEM_SAIDA_PRODUTO = I.ID_ITEM_SAIDA_PRODUTO)";
    // This expression is reused in the description, in the quantity columns and in the total, so
    // the three cannot disagree. Example: 10 pieces in a unit not of type U, whose boxes weigh
    // 152.3, give 152.3; at a price of 20 with 5 percent discount the total is 152.3 * 20 * 0.95 =
    // 2893.70. Without boxes the sum is null and the item's own unit decides.
    const std::string quantidade = "CASE WHEN UM.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE WHEN " + pesoLote +
                                   " IS NOT NULL THEN " + pesoLote +
                                   " WHEN I.CODIGO_UNIDADE_MEDIDA = 'KG' THEN NVL(I.PESO, I.QUANTIDADE) "
                                   "ELSE I.QUANTIDADE END";
    // The minimum price of the product in the customer's price table. MAX makes sure that one
    // value comes back even if the product appears twice, and gives null when the customer has no
    // table or the product no positive price.
    const std::string pauta =
        "(SELECT MAX(TP.PRECO) FROM KODRU_VEN.ITEM_TABELA_PAUTA TP WHERE TP.ID_TABELA_PAUTA = C.ID_TABELA_PAUTA "
        "AND TP.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO AND TP.PRECO > 0)";
    // The remark appears when the unit price is below the table price: 8.00 against 10.50 gives a
    // text ending in "Valor Pauta: 10.50.", while an equal price gives a blank. With no table
    // price the comparison with null is not true, so the ELSE supplies the blank that Produto
    // needs.
    const std::string infAdProd = "CASE WHEN NVL(I.VALOR_UNITARIO, 0) < " + pauta +
                                  " THEN 'Pauta Fiscal: Prod.: ' || PR.CODIGO_PRODUTO || ' Valor Pauta: ' || TO_CHAR(" +
                                  pauta + ", 'FM999999999990.00') || '.' ELSE ' ' END";
    // vBC is 0 on a note without ICMS; a reduction of 0 is left blank (in production only for 90)
    const std::string vBC = "CASE WHEN NVL(" + ImpostoSaida(1, "VALOR") + ", 0) = 0 THEN '0.00' ELSE " +
                            Din("I.BASE_CALCULO_ICMS") + " END";
    // Worked cases for a reduction of 0: environment 2 gives a blank for any situation;
    // environment 1 gives a blank for situation 90 and "0.00" for situation 20. A reduction of
    // 33.33 gives "33.33" in either environment. Both branches are text, as CASE requires one
    // type.
    const std::string pRedBC =
        "CASE WHEN NVL(I.REDUCAO_ICMS, 0) = 0 AND (NVL(P.IDENTIFICACAO_AMBIENTE_NFE, 2) = 2 OR "
        "NVL(I.SITUACAO_TRIBUTARIA_ICMS, '40') = '90') THEN ' ' ELSE " +
        Tx("I.REDUCAO_ICMS") + " END";
    // N is joined although the items are found by their own note key, because the ICMS test inside
    // vBC refers to N, and the customer and parameters are reached through it. Product,
    // classification and unit are left joins, so an item stays on the note even when its product
    // data are incomplete. The unit is looked up by the item's code, or by the product's when the
    // item has none, and its type steers the quantity.
    return "SELECT " +
           Produto({"TO_CHAR(PR.CODIGO_PRODUTO)",
                    ComQuantidade("NVL(CASE WHEN C.UF = 'EX' THEN PR.DESCRICAO_EXPORTACAO END, "
                                  "NVL(PR.DESCRICAO_FATURAMENTO, PR.DESCRICAO))",
                                  quantidade),
                    "CF.CODIGO_NCM", "I.CODIGO_NATUREZA_OPERACAO", "NVL(I.CODIGO_UNIDADE_MEDIDA, 'UN')", quantidade,
                    "I.VALOR_UNITARIO",
                    "ROUND(" + quantidade + " * NVL(I.VALOR_UNITARIO, 0) * (1 - NVL(I.PERCENTUAL_DESCONTO, 0) / 100), 2)",
                    infAdProd}) +
           TributosItem("I", vBC, pRedBC) +
           " FROM KODRU_VEN.ITEM_SAIDA_PRODUTO I "
           "JOIN KODRU_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA "
           "LEFT JOIN KODRU_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
           "LEFT JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
           "LEFT JOIN KODRU_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
           "LEFT JOIN KODRU_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = PR.ID_CLASSIFICACAO_FISCAL "
           "LEFT JOIN KODRU_MAT.UNIDADE_MEDIDA UM ON UM.CODIGO_UNIDADE_MEDIDA = "
           "NVL(I.CODIGO_UNIDADE_MEDIDA, PR.CODIGO_UNIDADE_MEDIDA) " +
           kConfig + "WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA ORDER BY I.ID_ITEM_SAIDA_PRODUTO";
}

// ---------------------------------------------------------------- stand-alone outgoing note (A)

std::string CabecalhoAvulsa() {
    // Differs from the sale of a load in that transport and complement come from the note itself
    // and no load is needed. finNFe becomes 2, a complementary note, when the order category says
    // so; a note without a category counts as 1. The customer is an inner join, so a note without
    // one is left out.
    return "SELECT " +
           Identificacao({"N.SEQUENCIAL_NOTA_SAIDA", "S", "NAT.NOME", "NVL(TO_CHAR(N.FORMA_PAGAMENTO), '0')",
                          "N.NOTA_SAIDA", "N.SERIE", "NVL(N.DATA_EMISSAO, N.DATA_SAIDA)", "N.DATA_SAIDA", "1",
                          "CASE WHEN NVL(CP.COMPLEMENTO, 0) = 1 THEN '2' ELSE '1' END"}) +
           kEmitente + Destinatario(kClienteNaPropriedade) + kTotaisSaida + Transporte(kTransporteSaida) +
           SemQuebra("N.OBSERVACOES_ADICIONAIS") + " infAdFisco, " + SemQuebra("N.OBSERVACOES_CORPO") +
           " infCpl "
           "FROM KODRU_MAT.NOTA_SAIDA N " +
           kEmpresaNota +
           "JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE " +
           kPropriedadeDaNota +
           "LEFT JOIN KODRU_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO "
           "LEFT JOIN KODRU_MAT.NATUREZA_OPERACAO NAT ON NAT.CODIGO_NATUREZA_OPERACAO = N.CODIGO_NATUREZA_OPERACAO "
           "LEFT JOIN KODRU_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA "
           "WHERE N.SEQUENCIAL_NOTA_SAIDA " +
           kNotasDaLista;
}

// The lines of an outgoing note typed by hand (alias S, of the note N): product code or "CFOP"
// and the note's nature; the product's weight unit or the line's; the weight for "KG".
std::string LinhaServico(const std::string& ordem) {
    // The unit is needed twice, for its own column and for the test that picks weight or quantity,
    // so both use this one expression.
    const std::string unidade = "NVL(PR.CODIGO_UNIDADE_PESO, NVL(S.UNIDADE, 'UN'))";
    // Returns a query left open after its WHERE: the caller adds an ORDER BY or closes it inside a
    // union. ordem is the constant that ranks these lines among the other parts of a union. The
    // product is matched by comparing its code as text, because a typed code may hold letters and
    // a comparison as numbers would fail on it. A line without a code on a note of nature 5102
    // gets 'CFOP5102'. No infAdProd is passed, so it is blank.
    return "SELECT " +
           Produto({"NVL(S.CODIGO_PRODUTO, 'CFOP' || N.CODIGO_NATUREZA_OPERACAO)",
                    ComQuantidade("S.DESCRICAO", "S.QUANTIDADE"), "CF.CODIGO_NCM",
                    "NVL(TO_CHAR(S.CODIGO_NATUREZA_OPERACAO), N.CODIGO_NATUREZA_OPERACAO)", unidade,
                    "CASE WHEN " + unidade + " = 'KG' THEN NVL(S.PESO, S.QUANTIDADE) ELSE S.QUANTIDADE END",
                    "S.VALOR_UNITARIO", "S.VALOR_TOTAL"}) +
           TributosItem("S") + ", " + ordem +
           " ORDEM_ITEM, S.SEQUENCIAL_ITEM_NOTA_SERVICO SEQ_ITEM "
           "FROM KODRU_MAT.ITEM_NOTA_SERVICO S "
           "JOIN KODRU_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA "
           "LEFT JOIN KODRU_VEN.PRODUTO PR ON TO_CHAR(PR.CODIGO_PRODUTO) = S.CODIGO_PRODUTO "
           "LEFT JOIN KODRU_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = PR.ID_CLASSIFICACAO_FISCAL " +
           kConfig + "WHERE S.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA ";
}

// Here the lines stand alone, so the rank given as "1" has no effect and the line's own key sets
// the order.
std::string ItensAvulsa() { return LinhaServico("1") + "ORDER BY S.SEQUENCIAL_ITEM_NOTA_SERVICO"; }

// The note it complements ("C"), or the entry notes of the cattle purchases it returns ("D").
std::string ReferenciadasAvulsa() {
    // Two sources in one result, sorted so that the complemented note (C) comes before the
    // purchase notes (D), each group by number. In both the issuer is the company, whose city and
    // CGC identify a note without a key. The observation ends with a blank because the
    // observations of several rows are joined one after another. A note that has neither relation
    // gives no rows.
    return "SELECT * FROM (" +
           Referenciada("R.CHAVE_ACESSO_NFE", "EMP.CODIGO_CIDADE", "NVL(R.DATA_EMISSAO, R.DATA_SAIDA)", "EMP.CGC",
                        "R.SERIE", "R.NOTA_SAIDA", "C", "'NF ' || R.NOTA_SAIDA || ' '") +
           "FROM KODRU_MAT.NOTA_SAIDA N "
           "JOIN KODRU_MAT.NOTA_SAIDA R ON R.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA_COMPLEMENTO "
           "LEFT JOIN KODRU_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
           "WHERE N.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA "
           "UNION ALL " +
           Referenciada("E.CHAVE_ACESSO_NFE", "EMP.CODIGO_CIDADE", "E.DATA_EMISSAO", "EMP.CGC", "E.SERIE",
                        "E.NOTA_ENTRADA", "D", "'NF ' || E.NOTA_ENTRADA || ' '") +
           "FROM KODRU_PEC.ACERTO A "
           "JOIN KODRU_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = A.ID_ACERTO "
           "JOIN KODRU_MAT.NOTA_ENTRADA E ON E.SEQUENCIAL_NOTA_ENTRADA = AN.SEQUENCIAL_NOTA_ENTRADA "
           "LEFT JOIN KODRU_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = E.CODIGO_EMPRESA "
           "WHERE A.SEQ_NOTA_SAIDA_DEVOLUCAO = :SEQUENCIAL_NOTA"
           ") X ORDER BY TIPO, ORDEM_REF";
}

// ---------------------------------------------------------------- return of goods to a supplier (DE)

std::string CabecalhoDevolucaoEntrada() {
    // The return is tested with EXISTS and not joined, so a note with several return records still
    // gives one header. The supplier is an inner join: a note without one does not come out as
    // this kind. The goods leave the company, so tpNF is 1 and the access key is asked for with
    // "S".
    return "SELECT " +
           Identificacao({"N.SEQUENCIAL_NOTA_SAIDA", "S", "NAT.NOME", "NVL(TO_CHAR(N.FORMA_PAGAMENTO), '0')",
                          "N.NOTA_SAIDA", "N.SERIE", "NVL(N.DATA_EMISSAO, N.DATA_SAIDA)", "N.DATA_SAIDA", "1", "'1'"}) +
           kEmitente + Destinatario(kFornecedor) + kTotaisSaida + Transporte(kTransporteSaida) +
           SemQuebra("N.OBSERVACOES_ADICIONAIS") + " infAdFisco, " + SemQuebra("N.OBSERVACOES_CORPO") +
           " infCpl "
           "FROM KODRU_MAT.NOTA_SAIDA N " +
           kEmpresaNota +
           "JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "
           "LEFT JOIN KODRU_MAT.NATUREZA_OPERACAO NAT ON NAT.CODIGO_NATUREZA_OPERACAO = N.CODIGO_NATUREZA_OPERACAO "
           "LEFT JOIN KODRU_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA "
           "WHERE N.SEQUENCIAL_NOTA_SAIDA " +
           kNotasDaLista +
           " AND EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_DEVOLUCAO ND "
           "WHERE ND.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA)";
}

// The cattle returned, by species, then the materials' lines of the note.
std::string ItensDevolucaoEntrada() {
    // ORDEM_ITEM is 0 for cattle and 1 for the typed lines. It must sort before SEQ_ITEM, because
    // the two parts take their keys from different tables and those keys cannot be compared. Both
    // parts are built from Produto, TributosItem and the same two sort columns, which keeps the
    // column count and order equal, as UNION ALL requires. Cattle go out in unit 'CB' with a blank
    // NCM.
    return "SELECT * FROM (SELECT " +
           Produto({"TO_CHAR(D.ID_ESPECIE_GADO)", "EG.DESCRICAO", "NULL", "D.CODIGO_NATUREZA_OPERACAO", "'CB'",
                    "D.QUANTIDADE", "D.VALOR_UNITARIO", "D.VALOR_TOTAL"}) +
           TributosItem("D") +
           ", 0 ORDEM_ITEM, D.ID_ITEM_NOTA_DEVOLUCAO SEQ_ITEM "
           "FROM KODRU_PEC.ITEM_NOTA_DEVOLUCAO D "
           "JOIN KODRU_MAT.NOTA_DEVOLUCAO ND ON ND.ID_NOTA_DEVOLUCAO = D.ID_NOTA_DEVOLUCAO "
           "LEFT JOIN KODRU_PEC.ESPECIE_GADO EG ON EG.ID_ESPECIE_GADO = D.ID_ESPECIE_GADO " +
           kConfig + "WHERE ND.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA UNION ALL " + LinhaServico("1") +
           ") X ORDER BY ORDEM_ITEM, SEQ_ITEM";
}

// The notes returned are entry notes whose issuer is taken to be the supplier, so city and CGC
// come from F, while the other reference queries use the company.
std::string ReferenciadasDevolucaoEntrada() {
    // The observation is a blank, since the complement takes the rows' observations only for kinds
    // DS and A.
    return Referenciada("E.CHAVE_ACESSO_NFE", "F.CODIGO_CIDADE", "E.DATA_EMISSAO", "F.CGC", "E.SERIE", "E.NOTA_ENTRADA",
                        "D", "' '") +
           "FROM KODRU_MAT.NOTA_DEVOLUCAO ND "
           "JOIN KODRU_MAT.ENTRADA_NOTA_DEVOLUCAO EN ON EN.ID_NOTA_DEVOLUCAO = ND.ID_NOTA_DEVOLUCAO "
           "JOIN KODRU_MAT.NOTA_ENTRADA E ON E.SEQUENCIAL_NOTA_ENTRADA = EN.SEQUENCIAL_NOTA_ENTRADA "
           "LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = E.CODIGO_FORNECEDOR "
           "WHERE ND.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA ORDER BY E.NOTA_ENTRADA";
}

// ---------------------------------------------------------------- a customer's return (DS)

const std::string kClienteDevolucao =
    "(SELECT MAX(DC.CODIGO_CLIENTE) FROM KODRU_VEN.DEVOLUCAO_CLIENTE DC "
    "WHERE DC.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)";

// An entry note issued by the company: the key is asked for with "E" and tpNF is 0. The note must
// have a customer return, tested with EXISTS so that several return records do not repeat the
// header.
std::string CabecalhoDevolucaoSaida() {
    // The customer is the note's own or, when that is empty, the one of its return records, where
    // MAX picks a single customer. If both are empty the inner join drops the note.
    return "SELECT " +
           Identificacao({"N.SEQUENCIAL_NOTA_ENTRADA", "E", "NAT.NOME", "NVL(TO_CHAR(N.FORMA_PAGAMENTO), '0')",
                          "N.NOTA_ENTRADA", "N.SERIE", "N.DATA_EMISSAO", "N.DATA_ENTRADA", "0", "'1'"}) +
           kEmitente + Destinatario(kCliente) + kTotaisEntrada + Transporte(kTransporteEntrada) +
           SemQuebra("N.INFORMACOES_ADICIONAIS_FISCO") + " infAdFisco, " + SemQuebra("N.OBSERVACOES") +
           " infCpl "
           "FROM KODRU_MAT.NOTA_ENTRADA N " +
           kEmpresaNota + "JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NVL(N.CODIGO_CLIENTE, " + kClienteDevolucao +
           ") "
           "LEFT JOIN KODRU_MAT.NATUREZA_OPERACAO NAT ON NAT.CODIGO_NATUREZA_OPERACAO = N.CODIGO_NATUREZA_OPERACAO "
           "LEFT JOIN KODRU_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA "
           "WHERE N.SEQUENCIAL_NOTA_ENTRADA " +
           kNotasDaLista +
           " AND EXISTS (SELECT 1 FROM KODRU_VEN.DEVOLUCAO_CLIENTE DC "
           "WHERE DC.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) "
           "ORDER BY N.NOTA_ENTRADA";
}

// Items are reached through the return records of the entry note, so a note that covers several
// returns lists the items of them all.
std::string ItensDevolucaoSaida() {
    // By weight when the unit is KG, and by quantity when such an item has no weight. The unit
    // tested is the item's, or the product's when the item has none, the same order of choice as
    // in the unit column below.
    const std::string quantidade =
        "CASE WHEN NVL(I.CODIGO_UNIDADE_MEDIDA, PR.CODIGO_UNIDADE_MEDIDA) = 'KG' THEN NVL(I.PESO, I.QUANTIDADE) "
        "ELSE I.QUANTIDADE END";
    // The description goes out without the quantity in parentheses that the outgoing kinds add,
    // and the total is the one stored with the item. The last fallback for the unit is 'UN'.
    return "SELECT " +
           Produto({"TO_CHAR(PR.CODIGO_PRODUTO)", "NVL(PR.DESCRICAO_FATURAMENTO, PR.DESCRICAO)", "CF.CODIGO_NCM",
                    "I.CODIGO_NATUREZA_OPERACAO", "NVL(I.CODIGO_UNIDADE_MEDIDA, NVL(PR.CODIGO_UNIDADE_MEDIDA, 'UN'))",
                    quantidade, "I.VALOR_UNITARIO", "I.VALOR_TOTAL"}) +
           TributosItem("I") +
           " FROM KODRU_VEN.DEVOLUCAO_CLIENTE_ITEM I "
           "JOIN KODRU_VEN.DEVOLUCAO_CLIENTE DC ON DC.ID_DEVOLUCAO_CLIENTE = I.ID_DEVOLUCAO_CLIENTE "
           "LEFT JOIN KODRU_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
           "LEFT JOIN KODRU_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = PR.ID_CLASSIFICACAO_FISCAL " +
           kConfig + "WHERE DC.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA ORDER BY I.ID_DEVOLUCAO_CLIENTE_ITEM";
}

// The notes returned are the company's own sales, so the issuer's data come from EMP through the
// sale and not from the entry note.
std::string ReferenciadasDevolucaoSaida() {
    // The emission date falls back to the date the goods left, as in the headers of outgoing
    // notes. The observation, such as 'NF 123 ', is joined into the complement for this kind and
    // needs its closing blank to stay apart from the next one.
    return Referenciada("S.CHAVE_ACESSO_NFE", "EMP.CODIGO_CIDADE", "NVL(S.DATA_EMISSAO, S.DATA_SAIDA)", "EMP.CGC",
                        "S.SERIE", "S.NOTA_SAIDA", "D", "'NF ' || S.NOTA_SAIDA || ' '") +
           "FROM KODRU_VEN.DEVOLUCAO_CLIENTE DC "
           "JOIN KODRU_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = DC.SEQUENCIAL_NOTA_SAIDA "
           "LEFT JOIN KODRU_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = S.CODIGO_EMPRESA "
           "WHERE DC.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA ORDER BY S.NOTA_SAIDA";
}

// ---------------------------------------------------------------- cattle purchase (FE)

// The producer: the supplier at the note's rural property (its registration and address first).
const TDestinatario kProdutor{"F.RAZAO_SOCIAL",
                              "PR.INSCRICAO_PRODUTOR",
                              "NULL",
                              "F.TIPO_PESSOA = 'J'",
                              "F.CGC",
                              "NVL(PR.ENDERECO, F.ENDERECO)",
                              "NVL(PR.NUMERO, F.NUMERO)",
                              "NVL(PR.BAIRRO, F.BAIRRO)",
                              "F.CODIGO_CIDADE",
                              "F.CIDADE",
                              "NVL(PR.UF, F.UF)",
                              "NVL(PR.CEP, F.CEP)",
                              "NVL(PR.TELEFONE, F.FONE)"};

// The settlement is left-joined, so a purchase not yet settled still gives a header, with
// ID_ACERTO null. At most one settlement per note is expected, because a second would repeat the
// row. The access key is asked for with "EG", the cattle kind, although the note lies in the same
// table as other entries.
std::string CabecalhoFaturamentoEntrada() {
    // ID_PROPRIEDADE_RURAL, ID_ORDEM_COMPRA_GADO and ID_ACERTO belong to no record group; they
    // carry the names of the parameters in kSqlTotalNFP and kSqlNPR, so keep the names equal. The
    // purchase order is the settlement's, or the note's own when there is no settlement.
    return "SELECT " +
           Identificacao({"N.SEQUENCIAL_NOTA_ENTRADA", "EG", "NAT.NOME", "NVL(TO_CHAR(N.FORMA_PAGAMENTO), '0')",
                          "N.NOTA_ENTRADA", "N.SERIE", "N.DATA_EMISSAO", "N.DATA_ENTRADA", "0", "'1'"}) +
           kEmitente + Destinatario(kProdutor) + kTotaisEntrada + Transporte(kTransporteEntrada) +
           "N.ID_PROPRIEDADE_RURAL, NVL(A.ID_ORDEM_COMPRA_GADO, N.ID_ORDEM_COMPRA_ANIMAL) ID_ORDEM_COMPRA_GADO, "
           "A.ID_ACERTO, " +
           SemQuebra("N.INFORMACOES_ADICIONAIS_FISCO") + " infAdFisco, " + SemQuebra("N.OBSERVACOES") +
           " infCpl "
           "FROM KODRU_MAT.NOTA_ENTRADA N " +
           kEmpresaNota +
           "JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "
           "LEFT JOIN KODRU_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL "
           "LEFT JOIN KODRU_PEC.ACERTO_NOTA_FISCAL AN ON AN.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA "
           "LEFT JOIN KODRU_PEC.ACERTO A ON A.ID_ACERTO = AN.ID_ACERTO "
           "LEFT JOIN KODRU_MAT.NATUREZA_OPERACAO NAT ON NAT.CODIGO_NATUREZA_OPERACAO = N.CODIGO_NATUREZA_OPERACAO "
           "LEFT JOIN KODRU_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA "
           "WHERE N.SEQUENCIAL_NOTA_ENTRADA " +
           kNotasDaLista + " ORDER BY N.NOTA_ENTRADA";
}

// The cattle by species, the described lines and, when the settlement carries ICMS of origin,
// one last line of accessory expenses.
std::string ItensFaturamentoEntrada() {
    // Three parts ranked 0, 1 and 2 by ORDEM_ITEM, so the expenses line stays last whatever the
    // keys are. With an ICMS of origin of 350 that line has quantity 1.0000, price 350.0000 and
    // total 350.00; zero or null gives no line. It has no tax columns of its own, hence
    // TributosItem with an empty alias. :SEQUENCIAL_NOTA stands in each part and must be bound by
    // name, or once for each place.
    return "SELECT * FROM (SELECT " +
           Produto({"TO_CHAR(I.ID_ESPECIE_GADO)", "EG.DESCRICAO", "NULL", "I.CODIGO_NATUREZA_OPERACAO",
                    "NVL(I.UNIDADE, 'CB')", "I.QUANTIDADE", "I.VALOR_UNITARIO", "I.VALOR_TOTAL"}) +
           TributosItem("I") +
           ", 0 ORDEM_ITEM, I.ID_ITEM_ESPECIE_NOTA SEQ_ITEM "
           "FROM KODRU_PEC.ITEM_ESPECIE_NOTA I "
           "LEFT JOIN KODRU_PEC.ESPECIE_GADO EG ON EG.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO " +
           kConfig +
           "WHERE I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA "
           "UNION ALL SELECT " +
           Produto({"'CFOP' || NVL(I.CODIGO_NATUREZA_OPERACAO, N.CODIGO_NATUREZA_OPERACAO)", "I.DESCRICAO", "NULL",
                    "NVL(I.CODIGO_NATUREZA_OPERACAO, N.CODIGO_NATUREZA_OPERACAO)", "NVL(I.UNIDADE, 'UN')",
                    "I.QUANTIDADE", "I.VALOR_UNITARIO", "I.VALOR_TOTAL"}) +
           TributosItem("I") +
           ", 1 ORDEM_ITEM, I.ID_ITEM_DESCRICAO_NOTA SEQ_ITEM "
           "FROM KODRU_PEC.ITEM_DESCRICAO_NOTA I "
           "JOIN KODRU_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA " +
           kConfig +
           "WHERE I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA "
           "UNION ALL SELECT " +
           Produto({"'CFOP' || N.CODIGO_NATUREZA_OPERACAO", "'DESPESAS ACESSORIAS-ADICIONAL DE CUSTO'", "NULL",
                    "N.CODIGO_NATUREZA_OPERACAO", "'UN'", "1", "A.ICMS_ORIGEM", "A.ICMS_ORIGEM"}) +
           TributosItem("") +
           ", 2 ORDEM_ITEM, 0 SEQ_ITEM "
           "FROM KODRU_MAT.NOTA_ENTRADA N "
           "JOIN KODRU_PEC.ACERTO_NOTA_FISCAL AN ON AN.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA "
           "JOIN KODRU_PEC.ACERTO A ON A.ID_ACERTO = AN.ID_ACERTO " +
           kConfig +
           "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA AND NVL(A.ICMS_ORIGEM, 0) > 0"
           ") X ORDER BY ORDEM_ITEM, SEQ_ITEM";
}

// Gives the set of queries for a kind. The texts are composed at the first call and then kept, so
// the reference returned stays valid until the program ends.
const TConsultasNFe& Tipo(const std::string& tpnf) {
    // Local statics are built in order at the first call, so these two must stand before the map
    // that copies them. Building happens at the first call and not at program start, because the
    // texts use the constants of this file; a call from another file's static initializer could
    // come before those constants are ready.
    static const std::string saidaCliente = kEncontradaCliente(true), entradaCliente = kEncontradaCliente(false);
    // The values go by position: first pass, header, items, referenced notes, the table of the
    // note's text and that table's key column. An empty fourth text means the kind has no
    // referenced notes. The last two must agree in direction with the queries: the outgoing table
    // with SEQUENCIAL_NOTA_SAIDA, the one ending in ENTRADA with SEQUENCIAL_NOTA_ENTRADA.
    static const std::map<std::string, TConsultasNFe> tipos = {
        {"F",
         {saidaCliente, CabecalhoFaturamento(), ItensFaturamento(), "", "KODRU_MAT.ARQUIVO_TEXTO_NFE",
          "SEQUENCIAL_NOTA_SAIDA"}},
        {"A",
         {saidaCliente, CabecalhoAvulsa(), ItensAvulsa(), ReferenciadasAvulsa(), "KODRU_MAT.ARQUIVO_TEXTO_NFE",
          "SEQUENCIAL_NOTA_SAIDA"}},
        {"DE",
         {Encontrada(true, "F.CODIGO_FORNECEDOR || ' - ' || F.RAZAO_SOCIAL",
                     "LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "),
          CabecalhoDevolucaoEntrada(), ItensDevolucaoEntrada(), ReferenciadasDevolucaoEntrada(),
          "KODRU_MAT.ARQUIVO_TEXTO_NFE", "SEQUENCIAL_NOTA_SAIDA"}},
        {"DS",
         {entradaCliente, CabecalhoDevolucaoSaida(), ItensDevolucaoSaida(), ReferenciadasDevolucaoSaida(),
          "KODRU_MAT.ARQUIVO_TEXTO_NFE_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA"}},
        {"FE",
         {kEntradaSuprimento.encontradas, CabecalhoFaturamentoEntrada(), ItensFaturamentoEntrada(), "",
          "KODRU_MAT.ARQUIVO_TEXTO_NFE_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA"}},
        {"ES", kEntradaSuprimento},
        {"EC",
         {kEntradaSuprimento.encontradas, CabecalhoCooperados(), kEntradaSuprimento.itens, "",
          kEntradaSuprimento.tabelaTexto, kEntradaSuprimento.chaveTexto}},
    };
    // The match is exact and in capitals: "F" is found, "f" is not.
    auto it = tipos.find(tpnf);
    // An unknown or empty kind is refused here with its name in the message, so callers need not
    // test the result.
    if (it == tipos.end()) throw Exception("Tipo de nota '" + tpnf + "' sem layout de arquivo NF-e.");
    // Refers to the entry inside the static map; nothing is copied.
    return it->second;
}

}  // namespace

// The one function through which other files reach the queries by kind, as the rest of the
// composition is in the unnamed namespace. It passes on the exception for an unknown kind.
const TConsultasNFe& ConsultasDoTipo(const std::string& tpnf) { return Tipo(tpnf); }

// The parts of the complement, each for its kinds; the rows in the order of the parts.
const char* const kSqlInfCplNFe =
    "SELECT OBSERVACAO FROM ("
    // a sale to a public body: the ICMS it does not pay
    "SELECT 1 PARTE, 'VALOR DO ICMS DESCONTADO R$ ' || TRANSLATE(TO_CHAR(V.ICMS, 'FM999,999,999,990.00'), ',.', '.,') "
    "OBSERVACAO FROM (SELECT SUM(ROUND(ROUND(NVL(I.BASE_CALCULO_ICMS, 0) - NVL(I.BASE_CALCULO_ICMS, 0) * "
    "NVL(I.REDUCAO_ICMS, 0) / 100, 2) * NVL(I.ALIQUOTA_ICMS, 0) / 100, 2)) ICMS "
    "FROM KODRU_VEN.ITEM_SAIDA_PRODUTO I, KODRU_MAT.NOTA_SAIDA N, KODRU_VEN.CATEGORIA_PEDIDO CP "
    "WHERE :TPNF = 'F' AND I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA "
    "AND N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA "
    "AND CP.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO AND NVL(CP.VENDA_ORGAO_PUBLICO, 0) = 1) V "
    "WHERE V.ICMS IS NOT NULL "
    "UNION ALL "
    // the product taxes of the note
    "SELECT 2 PARTE, 'Nat. Op.: ' || T.CODIGO_NATUREZA_OPERACAO || ' Base Calc. Prod.: ' || "
    "TRANSLATE(TO_CHAR(NVL(T.BASE_CALCULO, 0), 'FM999,999,999,990.00'), ',.', '.,') || ' Valor ' || "
    "DECODE(T.CODIGO_TIPO_IMPOSTO, 1, 'ICMS', 3, 'PIS', 'COFINS') || ' Prod.: ' || "
    "TRANSLATE(TO_CHAR(NVL(T.VALOR, 0), 'FM999,999,999,990.00'), ',.', '.,') || ' Aliq.: ' || "
    "TRANSLATE(TO_CHAR(NVL(T.ALIQUOTA, 0), 'FM990.00'), ',.', '.,') || ' ' || SUBSTR(T.OBSERVACOES, 1, 20) || '; ' "
    "OBSERVACAO FROM KODRU_FIS.TRIBUTACAO_SAIDA T "
    "JOIN KODRU_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA "
    "LEFT JOIN KODRU_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO "
    "WHERE :TPNF IN ('F', 'A') AND T.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA AND T.CODIGO_TIPO_IMPOSTO IN (1, 3, 4) "
    "AND NVL(T.TIPO_TRIBUTACAO, 1) = 1 AND NVL(CP.CALCULA_ICMS_SOBRE_FRETE, 0) = 0 "
    "AND NVL(CP.CATEGORIA_SEROSA, 0) = 0 "
    "UNION ALL "
    // the ICMS groups of the note's products for the recipient's state, the order category and the
    // state's region (a group row without category or region holds for all)
    "SELECT DISTINCT 3 PARTE, IG.OBSERVACAO FROM KODRU_MAT.NOTA_SAIDA N, KODRU_VEN.PRODUTO PR, "
    "KODRU_VEN.ITEM_GRUPO_ICMS IG WHERE :TPNF IN ('F', 'A', 'DE') AND N.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA "
    "AND (PR.SEQUENCIAL_PRODUTO IN (SELECT I.SEQUENCIAL_PRODUTO FROM KODRU_VEN.ITEM_SAIDA_PRODUTO I "
    "WHERE I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA) OR TO_CHAR(PR.CODIGO_PRODUTO) IN "
    "(SELECT S.CODIGO_PRODUTO FROM KODRU_MAT.ITEM_NOTA_SERVICO S WHERE S.SEQUENCIAL_NOTA_SAIDA = "
    "N.SEQUENCIAL_NOTA_SAIDA)) AND IG.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS AND IG.DESTINO = N.UF_DEST "
    "AND (IG.SEQUENCIAL_CATEGORIA_PEDIDO IS NULL OR IG.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO) "
    "AND (IG.CODIGO_REGIAO_UF IS NULL OR IG.CODIGO_REGIAO_UF = "
    "(SELECT UFD.CODIGO_REGIAO_UF FROM KODRU_MAT.ESTADO UFD WHERE UFD.UF = N.UF_DEST)) "
    "AND IG.OBSERVACAO IS NOT NULL "
    "UNION ALL "
    // a cattle purchase: the ICMS group of the cattle parameters
    "SELECT DISTINCT 4 PARTE, IG.OBSERVACAO || '; ' FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_PEC.PARAMETROS PP, "
    "KODRU_VEN.ITEM_GRUPO_ICMS IG, KODRU_FIS.EMPRESA EMP WHERE :TPNF = 'FE' "
    "AND N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA AND PP.CODIGO_EMPRESA = :CODIGO_EMPRESA "
    "AND IG.SEQUENCIAL_GRUPO_ICMS = PP.SEQUENCIAL_GRUPO_ICMS AND EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
    "AND IG.DESTINO = EMP.UF AND IG.OBSERVACAO IS NOT NULL "
    "UNION ALL "
    // a customer's return: the ICMS groups of the notes returned
    "SELECT DISTINCT 5 PARTE, IG.OBSERVACAO FROM KODRU_VEN.DEVOLUCAO_CLIENTE DC, KODRU_MAT.NOTA_SAIDA S, "
    "KODRU_VEN.ITEM_SAIDA_PRODUTO I, KODRU_VEN.PRODUTO PR, KODRU_VEN.ITEM_GRUPO_ICMS IG WHERE :TPNF = 'DS' "
    "AND DC.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA AND S.SEQUENCIAL_NOTA_SAIDA = DC.SEQUENCIAL_NOTA_SAIDA "
    "AND I.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
    "AND IG.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS AND IG.DESTINO = S.UF_DEST "
    "AND IG.OBSERVACAO IS NOT NULL"
    ") X ORDER BY PARTE, OBSERVACAO";

// One row per receivable of the note, with the invoice totals repeated on each. Two receivables of
// 100 and 150 give two rows, both with VOrig and VLiq of 250.00 and with VDup 100.00 and 150.00. A
// note without receivables gives no rows. :NFAT is handed back unchanged as a column, and
// :SEQUENCIAL_NOTA occurs three times, so it has to be bound by name or at each place.
const char* const kSqlTituloNFe =
    "SELECT :NFAT NFAT, TO_CHAR(NVL((SELECT SUM(T2.VALOR) FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R2, "
    "KODRU_FIN.TITULO_RECEBER T2 WHERE R2.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA "
    "AND T2.SEQUENCIAL_TITULO_RECEBER = R2.SEQUENCIAL_TITULO_RECEBER), 0), 'FM999999999999990.00') VOrig, "
    "'0.00' VDesc, TO_CHAR(NVL((SELECT SUM(T2.VALOR) FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R2, "
    "KODRU_FIN.TITULO_RECEBER T2 WHERE R2.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA "
    "AND T2.SEQUENCIAL_TITULO_RECEBER = R2.SEQUENCIAL_TITULO_RECEBER), 0), 'FM999999999999990.00') VLiq, "
    "NVL(T.NUMERO_TITULO, ' ') NDup, NVL(TO_CHAR(T.DATA_VENCIMENTO, 'YYYY-MM-DD'), ' ') DVenc, "
    "TO_CHAR(NVL(T.VALOR, 0), 'FM999999999999990.00') VDup "
    "FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R, KODRU_FIN.TITULO_RECEBER T "
    "WHERE R.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA AND T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER "
    "ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_RECEBER";

// A sum without GROUP BY gives one row even when nothing matches, so an order without producer
// notes still yields 'Valor Total NFP(s): R$ 0,00'. Producer notes without an entity count for any
// property; the others must belong to the entity of the property given. With a null property the
// subquery gives null and just the notes without an entity are added up.
const char* const kSqlTotalNFP =
    "SELECT 'Valor Total NFP(s): R$ ' || TRANSLATE(TO_CHAR(NVL(SUM(NFP.VALOR_TOTAL), 0), 'FM999,999,999,990.00'), "
    "',.', '.,') NFP_VALOR_TOTAL FROM KODRU_PEC.NOTA_FISCAL_PRODUTOR NFP "
    "WHERE NFP.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND (NFP.ID_ENTIDADE IS NULL OR NFP.ID_ENTIDADE = "
    "(SELECT PR.ID_ENTIDADE FROM KODRU_PEC.PROPRIEDADE_RURAL PR WHERE PR.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL))";

// One row per producer note of the settlement's purchase order, in the order of their keys. The
// number has a blank in front so that rows can be joined directly: 12 and 15 give ' 12 15'. Notes
// without a number are left out, since they would add a lone blank. A null ID_ACERTO matches
// nothing, so an unsettled purchase gives no rows.
const char* const kSqlNPR =
    "SELECT ' ' || NFP.NUMERO_NOTA_FISCAL_PRODUTOR NPR FROM KODRU_PEC.ACERTO A, KODRU_PEC.NOTA_FISCAL_PRODUTOR NFP "
    "WHERE A.ID_ACERTO = :ID_ACERTO AND NFP.ID_ORDEM_COMPRA_GADO = A.ID_ORDEM_COMPRA_GADO "
    "AND NFP.NUMERO_NOTA_FISCAL_PRODUTOR IS NOT NULL ORDER BY NFP.ID_NOTA_FISCAL_PRODUTOR";
