// Traceability export: the order documents built from the load list's boxes, stored, sent
// through the provider's library, and the outcome or the failure notification recorded.

#include "src/integrations/U_IntegracaoSafeTraceExporta.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <regex>

#include <pugixml.hpp>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_Consulta.h"
#include "src/core/U_KODRU.h"
#include "src/integrations/ConexaoIntegracao.h"
#include "src/integrations/U_IntegracaoMonitoramento.h"
#include "src/integrations/U_IntegracaoSafeTrace.h"

namespace vs::integrations::safetrace {

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

std::string Texto(TQuery& q, const char* campo) { return q.FieldByName(campo)->AsString(); }

// A text that must be a whole number (digits only); the error names the text.
int64_t Inteiro64(const std::string& texto) {
    // The check has to come before stoll, which would accept leading spaces or a sign and would
    // stop at the first other character, reading "12A" as 12. An empty text is refused too, so a
    // CNPJ or product code without digits ends the build of the whole load list with an error.
    if (texto.empty() || texto.find_first_not_of("0123456789") != std::string::npos)
        throw EConvertError("'" + texto + "' is not a valid integer value");
    // A number beyond the 64-bit range raises std::out_of_range; a 13-digit bar code and a
    // 14-digit CNPJ are well inside it.
    return std::stoll(texto);
}

// Drops everything but the digits, so "12.345.678/0001-90" becomes "12345678000190". A text
// without digits gives an empty result, which Inteiro64 then refuses.
std::string Digitos(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

// Orders of the load list whose client's group (head-office CNPJ, else its own) has an active
// client, at companies with the export on.
const char* const kGrupoAtivo =
    "   AND EXISTS (SELECT 1 FROM KODRU_FIN.CLIENTE C2 WHERE NVL(C2.ATIVO_SAFE_TRACE, 0) = 1\r\n"
    "                  AND NVL(C2.CGC_MATRIZ, C2.CGC) = NVL(C.CGC_MATRIZ, C.CGC))\r\n";

// The order's boxes: one row per box and invoice, of an order whose client's group has an
// active client.
std::string CaixasDoPedido() {
    // A fragment that starts right after FROM and ends inside the WHERE clause, so a caller may
    // append only further AND conditions or an ORDER BY. Callers use its aliases (P, C, PR, IPL,
    // L, NS) in their column lists, so renaming one breaks them. The inner join to the invoices
    // multiplies the rows: 3 boxes and 2 invoices give 6 rows, and an order with no invoice gives
    // none.
    return std::string(
               "KODRU_VEN.PEDIDO P\r\n"
               "  JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE\r\n"
               "  JOIN KODRU_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\r\n"
               "  JOIN KODRU_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO\r\n"
               "  JOIN KODRU_VEN.ITEM_PEDIDO_LOTE IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO\r\n"
               "  JOIN KODRU_PCP.LOTE_ENTRADA L ON L.ID_LOTE_ENTRADA = IPL.ID_LOTE\r\n"
               "  JOIN KODRU_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\r\n"
               " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\r\n") +
           kGrupoAtivo;
}

// The production tables of the order's boxes, as a sub-query: no list of keys is spliced into
// the text, so a large order meets no limit of an IN list.
std::string TabelasDoPedido() { return "SELECT L.ID_TABELA_PCP FROM " + CaixasDoPedido(); }

// The columns of a slaughter batch row; `r` is "" or "@link" for the tables read through a
// database link.
std::string ColunasEntrada(const std::string& r) {
    // The aliases used here come from kDesossaDaTabela and DoAbate, so the three pieces must
    // change together. The branches of the UNION need the same columns in the same order, and the
    // final ORDER BY names columns by position. NUMERO_PEDIDO carries the key of the production
    // table, not that of the sales order. BANDA 1 takes PESO1 and any other value PESO2. A
    // property without a CNPJ takes the name and the document number of its entity. The
    // sub-queries use MAX so that several receipts still yield one value.
    return "SELECT 1 CODIGO_ARQUIVO, TO_CHAR(T.ID_TABELA_PCP) NUMERO_PEDIDO,\r\n"
           "       TO_CHAR(LA.DATA, 'YYYY-MM-DD HH24:MI:SS') || ' UTC' DATA_ABATE, TO_CHAR(LA.SEQUENCIA) LOTE_ABATE,\r\n"
           "       TO_CHAR(RA.SEQUENCIA_ABATE) SEQUENCIAL_ABATE_LOTE, RA.SEXO, TO_CHAR(Q.BANDA) BANDA,\r\n"
           "       RA.NUMERO_DENTES QTDE_DENTES, QC.DESCRICAO ACABAMENTO,\r\n"
           "       DECODE(Q.BANDA, 1, CP.PESO1, CP.PESO2) PESO_CARCACA_QUENTE,\r\n"
           "       TO_CHAR(PD.DATA_MOVIMENTO, 'YYYY-MM-DD HH24:MI:SS') || ' UTC' DATA_DESOSSA,\r\n"
           "       TO_CHAR(PD.ID_PESAGEM_DESOSSA) LOTE_DESOSSA, F.DESCRICAO NOME_QUARTO, EA.SIF SIF_FRIGORIFICO,\r\n"
           "       EA.RAZAO_SOCIAL RAZAO_SOCIAL_FRIGORIFICO, EA.CGC CNPJ_FRIGORIFICO, EA.UF UF_FRIGORIFICO,\r\n"
           "       EA.CIDADE MUNICIPIO_FRIGORIFICO, PRR.DESCRICAO NOME_PROPRIEDADE,\r\n"
           "       CASE WHEN PRR.CNPJ_PROPRIEDADE IS NULL THEN EN.NOME ELSE PRR.DESCRICAO END RAZAO_SOCIAL_PROPRIEDADE,\r\n"
           "       NVL(PRR.CNPJ_PROPRIEDADE, EN.CPF_CNPJ) CNPJ_PROPRIEDADE, CI.UF UF_PROPRIEDADE, PRR.NIRF NIRF_PROPRIEDADE,\r\n"
           "       CI.DESCRICAO MUNICIPIO_PROPRIEDADE, CI.LATITUDE LATITUDE_PROPRIEDADE, CI.LONGITUDE LONGITUDE_PROPRIEDADE,\r\n"
           "       PRR.NUMERO_CAR CAR, TO_CHAR(PRR.ID_PROPRIEDADE_RURAL) CODIGO_PROPRIEDADE,\r\n"
           "       (SELECT MAX(NFP.NUMERO_NOTA_FISCAL_PRODUTOR) FROM KODRU_PEC.RECEBIMENTO_GADO" + r + " RG\r\n"
           "          JOIN KODRU_PEC.NOTA_FISCAL_PRODUTOR" + r + " NFP ON NFP.ID_ORDEM_COMPRA_GADO = RG.ID_ORDEM_COMPRA_GADO\r\n"
           "         WHERE RG.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) NF_PROPRIEDADE,\r\n"
           "       (SELECT MAX(G.NUMERO_GTA) FROM KODRU_PEC.RECEBIMENTO_GADO" + r + " RG\r\n"
           "          JOIN KODRU_PEC.GTA" + r + " G ON G.ID_RECEBIMENTO_GADO = RG.ID_RECEBIMENTO_GADO\r\n"
           "         WHERE RG.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) GTA,\r\n"
           "       LP.CODIGO_SIF SIF_DESOSSA,\r\n"
           "       (SELECT MAX(GE.DESCRICAO) FROM KODRU_PEC.RECEBIMENTO_GADO" + r + " RG\r\n"
           "          JOIN KODRU_PEC.ITEM_RECEBIMENTO_GADO" + r + " IRG ON IRG.ID_RECEBIMENTO_GADO = RG.ID_RECEBIMENTO_GADO\r\n"
           "          JOIN KODRU_PEC.ESPECIE_GADO" + r + " EG ON EG.ID_ESPECIE_GADO = IRG.ID_ESPECIE_GADO\r\n"
           "          JOIN KODRU_PEC.GRUPO_ESPECIE" + r + " GE ON GE.ID_GRUPO_ESPECIE = EG.ID_GRUPO_ESPECIE\r\n"
           "         WHERE RG.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) TIPO_PROTEINA\r\n";
}

// From the quarter's slaughter record on: carcass, quality, slaughter batch, purchase order,
// property with its entity and city, and the slaughtering company.
std::string DoAbate(const std::string& r, const char* entidade, bool cidadeOpcional) {
    // With cidadeOpcional a property whose postal code finds no match keeps its row with empty
    // city columns; without it the inner joins drop that row. The same word goes before both
    // joins, since the city is reached through the postal code.
    const std::string cidade = cidadeOpcional ? "  LEFT JOIN" : "  JOIN";
    // These joins start from Q.ID_REGISTRO_ABATE, so the text must follow kDesossaDaTabela, which
    // brings in Q. The link suffix goes on every table here, while entidade is a column expression
    // that decides whose name and document stand for the property: that of its own entity or that
    // of the owner on the purchase order.
    return "  JOIN KODRU_PEC.REGISTRO_ABATE" + r + " RA ON RA.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE\r\n"
           "  JOIN KODRU_PEC.CARCACA_PESAGEM" + r + " CP ON CP.ID_REGISTRO_ABATE = RA.ID_REGISTRO_ABATE\r\n"
           "  JOIN KODRU_PEC.QUALIDADE_CARCACA" + r + " QC ON QC.ID_QUALIDADE_CARCACA = RA.ID_QUALIDADE_CARCACA\r\n"
           "  JOIN KODRU_PEC.LOTE_ABATE" + r + " LA ON LA.ID_LOTE_ABATE = RA.ID_LOTE_ABATE\r\n"
           "  JOIN KODRU_PEC.ORDEM_COMPRA_GADO" + r + " OC ON OC.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO\r\n"
           "  JOIN KODRU_PEC.PROPRIEDADE_RURAL" + r + " PRR ON PRR.ID_PROPRIEDADE_RURAL = OC.ID_PROPRIEDADE_RURAL\r\n"
           "  JOIN KODRU_VEN.ENTIDADE" + r + " EN ON EN.ID_ENTIDADE = " + entidade + "\r\n" +
           cidade + " KODRU_FIN.CEP" + r + " CE ON CE.CEP = PRR.CEP\r\n" +
           cidade + " KODRU_FIN.CIDADE" + r + " CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE\r\n"
           "  JOIN KODRU_FIS.EMPRESA" + r + " EA ON EA.CODIGO_EMPRESA = RA.CODIGO_EMPRESA\r\n";
}

// The weighed quarters of the production table T: its production orders' deboning weighings.
const char* const kDesossaDaTabela =
    "  JOIN KODRU_PCP.FAMILIA F ON F.ID_FAMILIA = T.ID_FAMILIA\r\n"
    "  JOIN KODRU_PCP.ORDEM_PRODUCAO OP ON OP.ID_TABELA_PCP = T.ID_TABELA_PCP\r\n"
    "  JOIN KODRU_PEC.PESAGEM_DESOSSA PD ON PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO\r\n"
    "  JOIN KODRU_PCP.LOTE_ENTRADA LP ON LP.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA\r\n"
    "  JOIN KODRU_PCP.QUARTEIO Q ON Q.ID_QUARTEIO = LP.ID_QUARTEIO\r\n";

// Slaughter batches of the order's boxes: direct deboning (local, and through the order's
// database link when it has one) and re-deboned batches, whose weighed batch was itself made
// by another production table.
std::string EntradasDoPedido(const std::string& link) {
    // The sub-query brings the parameter :SEQUENCIAL_PEDIDO with it, so each branch of the
    // statement refers to the order under the same name.
    const std::string tabelas = " WHERE T.ID_TABELA_PCP IN (" + TabelasDoPedido() + ")\r\n";
    // First branch: weighed batches that have a quarter of their own, with the slaughter records
    // in this database.
    std::string sql = ColunasEntrada("") + "  FROM KODRU_PCP.TABELA_PCP T\r\n" + kDesossaDaTabela +
                      DoAbate("", "PRR.ID_ENTIDADE", true) + tabelas;
    // Second branch, added only when there is a link. The production tables, weighings and
    // quarters are still read here; only the tables from the slaughter record onwards are read at
    // the other end, matched by the quarter's ID_REGISTRO_ABATE.
    if (!link.empty())
        sql += "UNION\r\n" + ColunasEntrada("@" + link) + "  FROM KODRU_PCP.TABELA_PCP T\r\n" + kDesossaDaTabela +
               DoAbate("@" + link, "PRR.ID_ENTIDADE", true) + tabelas;
    // Third branch: T0 is the order's production table and LP0 a batch weighed in it that has no
    // quarter. LP0.ID_TABELA_PCP leads to T, the table that made that batch, and the usual joins
    // go on from there. If table 20 used a batch made by table 10, the rows therefore carry 10 as
    // their number. Just one such step back is followed.
    sql += "UNION\r\n" + ColunasEntrada("") +
           "  FROM KODRU_PCP.TABELA_PCP T0\r\n"
           "  JOIN KODRU_PCP.ORDEM_PRODUCAO OP0 ON OP0.ID_TABELA_PCP = T0.ID_TABELA_PCP\r\n"
           "  JOIN KODRU_PEC.PESAGEM_DESOSSA PD0 ON PD0.ID_ORDEM_PRODUCAO = OP0.ID_ORDEM_PRODUCAO\r\n"
           "  JOIN KODRU_PCP.LOTE_ENTRADA LP0 ON LP0.ID_LOTE_ENTRADA = PD0.ID_LOTE_ENTRADA AND LP0.ID_QUARTEIO IS NULL\r\n"
           "  JOIN KODRU_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = LP0.ID_TABELA_PCP\r\n" +
           kDesossaDaTabela + DoAbate("", "OC.ID_ENTIDADE_PROPRIETARIO", false) +
           " WHERE T0.ID_TABELA_PCP IN (" + TabelasDoPedido() + ")\r\n"
           " ORDER BY 2, 4, 5, 7";
    // UNION drops equal rows, both between the branches and within one of them, so an animal side
    // reached by two paths appears once. The sort columns 2, 4, 5 and 7 are production table,
    // slaughter batch, sequence and side, all made by TO_CHAR, so they sort as text and "10" comes
    // before "2". The sort also settles which row is the last, and LeEntradas depends on that.
    return sql;
}

// The database link of the plants whose received batches were deboned into the order's
// production tables ("" when none).
std::string LinkDoPedido(double SequencialPedido) {
    // Starts from the batches that were weighed into the order's production tables and came from a
    // product receipt, matches them by box number to the receipt check, and takes the unit of the
    // company each box came from.
    QueryPtr q = Consulta(
        "SELECT U.DBLINK FROM KODRU.UNIDADE U\r\n"
        " WHERE U.DBLINK IS NOT NULL\r\n"
        "   AND U.CODIGO_EMPRESA IN (SELECT CIR.CODIGO_EMPRESA_ORIGEM FROM KODRU_VEN.CONSISTENCIA_ITEM_RECEPCAO CIR\r\n"
        "          JOIN KODRU_PCP.LOTE_ENTRADA LR ON LR.NUMERO_CAIXA = CIR.NUMERO_CAIXA\r\n"
        "          JOIN KODRU_PEC.PESAGEM_DESOSSA PDR ON PDR.ID_LOTE_ENTRADA = LR.ID_LOTE_ENTRADA\r\n"
        "          JOIN KODRU_PCP.ORDEM_PRODUCAO OPR ON OPR.ID_ORDEM_PRODUCAO = PDR.ID_ORDEM_PRODUCAO\r\n"
        "         WHERE LR.ID_ITEM_RECEPCAO_PRODUTO IS NOT NULL\r\n"
        "           AND OPR.ID_TABELA_PCP IN (" + TabelasDoPedido() + "))\r\n"
        " ORDER BY U.ID_UNIDADE",
        {{"SEQUENCIAL_PEDIDO", SequencialPedido}});
    q->Open();
    // Only the first row counts, so when several units have a link the one with the lowest
    // ID_UNIDADE is used.
    const std::string link = q->IsEmpty() ? std::string() : Trim(Texto(*q, "DBLINK"));
    // The name goes into the statement's text: only a plain (dotted) identifier is taken.
    static const std::regex nome(R"([A-Za-z][A-Za-z0-9_$#]*(\.[A-Za-z][A-Za-z0-9_$#]*)*)");
    // An empty link passes and means that there is no remote branch. "PLANTA2.WORLD" matches the
    // pattern; a name with a space, a quote or a leading digit does not and raises the error. The
    // match covers the whole text, so a valid beginning is not enough.
    if (!link.empty() && (link.size() > 128 || !std::regex_match(link, nome)))
        throw Exception("Database link inválido em KODRU.UNIDADE: \"" + link + "\"");
    return link;
}

}  // namespace

// Formats a weight with three decimals, a point as decimal mark and a comma for thousands:
// 1234.5678 becomes "1,234.568" and -2.5 becomes "-2.500".
std::string PesoSafeTrace(double v) {
    // Rounds the absolute value first, so that the range check and the sign below work on the
    // number that is printed. Halves go away from zero.
    const double arredondado = std::round(std::fabs(v) * 1000) / 1000;
    // Four integer digits are the most the format holds; a larger weight becomes ten hash signs
    // instead of a cut number. As the test uses the rounded value, 9999.9996 is already 10000 here
    // and gives the hash signs too.
    if (arredondado >= 10000) return std::string(10, '#');
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", arredondado);
    std::string s = buf;  // dddd.ddd
    const size_t ponto = s.find('.');
    std::string inteiro = s.substr(0, ponto);
    // One comma is enough, since the integer part has at most four digits at this point: "1234"
    // becomes "1,234" and "999" stays as it is.
    if (inteiro.size() > 3) inteiro.insert(inteiro.size() - 3, ",");
    // The sign is written only if something is left after rounding, so -0.0004 gives "0.000" and
    // not "-0.000".
    return (v < 0 && arredondado > 0 ? "-" : "") + inteiro + s.substr(ponto);
}

// Lists the load list's orders that take part in the export, in ascending order of their key. A
// SequencialPedido of 0 means all orders of the load list; another value narrows the list to that
// order. The companies' parameter row must have the export on, and the client's group must pass
// kGrupoAtivo. MontaRomaneioSafeTrace and EnviaRomaneioSafeTrace both select through this query,
// so they agree on which orders qualify.
QueryPtr PedidosSafeTrace(double SequencialPedido, double SequencialRomaneio) {
    return Consulta(std::string(
        "SELECT P.SEQUENCIAL_PEDIDO, P.CODIGO_EMPRESA, E.SIF, PA.DESTINATARIO_SAFE_TRACE\r\n"
        "  FROM KODRU_VEN.PEDIDO P\r\n"
        "  JOIN KODRU_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND NVL(PA.INTEGRA_SAFE_TRACE, 0) = 1\r\n"
        "  JOIN KODRU_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA\r\n"
        "  JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE\r\n"
        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n"
        "   AND (:SEQUENCIAL_PEDIDO = 0 OR P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)\r\n") + kGrupoAtivo +
        " ORDER BY P.SEQUENCIAL_PEDIDO",
        {{"SEQUENCIAL_ROMANEIO", SequencialRomaneio}, {"SEQUENCIAL_PEDIDO", SequencialPedido}});
}

namespace {

// Appends one entrada per slaughter row of the order to p.entradas and sets p.tipoProteina on the
// way. The link is looked up first because it decides whether the statement has two branches or
// three. Without rows both members stay as they were.
void LeEntradas(pedido& p, double SequencialPedido) {
    QueryPtr q = Consulta(EntradasDoPedido(LinkDoPedido(SequencialPedido)), {{"SEQUENCIAL_PEDIDO", SequencialPedido}});
    q->Open();
    for (; !q->Eof(); q->Next()) {
        // A new object for each row, so a field that a row does not fill keeps its initial value
        // instead of the previous row's.
        entrada e;
        e.numeroPedido = Texto(*q, "NUMERO_PEDIDO");
        e.dataAbate = Texto(*q, "DATA_ABATE");
        e.loteAbate = Texto(*q, "LOTE_ABATE");
        e.sequencialAbateLote = Texto(*q, "SEQUENCIAL_ABATE_LOTE");
        e.sexo = Texto(*q, "SEXO");
        e.idBanda = Texto(*q, "BANDA");
        e.qtdeDentes = q->FieldByName("QTDE_DENTES")->AsInteger();
        e.acabamento = Texto(*q, "ACABAMENTO");
        // A missing weight is left unset, so that it cannot be taken for a measured weight of
        // "0.000".
        if (!q->FieldByName("PESO_CARCACA_QUENTE")->IsNull())
            e.pesoCarcacaQuente = PesoSafeTrace(q->FieldByName("PESO_CARCACA_QUENTE")->AsFloat());
        e.dataDesossa = Texto(*q, "DATA_DESOSSA");
        e.loteDesossa = Texto(*q, "LOTE_DESOSSA");
        e.nomeQuarto = Texto(*q, "NOME_QUARTO");
        e.sifFrigorifico = Texto(*q, "SIF_FRIGORIFICO");
        e.razaosocialFrigorifico = Texto(*q, "RAZAO_SOCIAL_FRIGORIFICO");
        // The slaughtering company's number must contain digits; a blank one raises EConvertError,
        // which ends the reading of the order.
        e.cnpjFrigorifico = Inteiro64(Digitos(Texto(*q, "CNPJ_FRIGORIFICO")));
        e.ufFrigorifico = Texto(*q, "UF_FRIGORIFICO");
        e.municipioFrigorifico = Texto(*q, "MUNICIPIO_FRIGORIFICO");
        e.nomePropriedade = Texto(*q, "NOME_PROPRIEDADE");
        e.razaoSocialPropriedade = Texto(*q, "RAZAO_SOCIAL_PROPRIEDADE");
        // The column may hold the entity's CPF or CNPJ when the property has no CNPJ, so either
        // length is possible here, and a blank value raises an error as well.
        e.cnpjPropriedade = Inteiro64(Digitos(Texto(*q, "CNPJ_PROPRIEDADE")));
        e.ufPropriedade = Texto(*q, "UF_PROPRIEDADE");
        e.nirfPropriedade = Texto(*q, "NIRF_PROPRIEDADE");
        e.municipioPropriedade = Texto(*q, "MUNICIPIO_PROPRIEDADE");
        e.latitudePropriedade = Texto(*q, "LATITUDE_PROPRIEDADE");
        e.longitudePropriedade = Texto(*q, "LONGITUDE_PROPRIEDADE");
        e.CAR = Texto(*q, "CAR");
        e.codPropriedade = Texto(*q, "CODIGO_PROPRIEDADE");
        e.nfPropriedade = Texto(*q, "NF_PROPRIEDADE");
        e.GTA = Texto(*q, "GTA");
        e.sifDesossa = Texto(*q, "SIF_DESOSSA");
        // The last row's species group is the order's protein kind.
        p.tipoProteina = Texto(*q, "TIPO_PROTEINA");
        p.entradas.push_back(std::move(e));
    }
}

}  // namespace

// Appends to r one pedido for each order that PedidosSafeTrace returns, complete with its boxes
// and, where there is a production table, its slaughter batches. Nothing is written to the
// database. An order joins r only once it is complete; an error on the way leaves the function and
// the orders after it are not read.
void MontaRomaneioSafeTrace(romaneio& r, double SequencialPedido, double SequencialRomaneio) {
    // A plant that slaughters keeps its slaughter records; the others take a box's slaughter
    // data from its production order or its product receipt.
    QueryPtr abate = Consulta(
        "SELECT CASE WHEN EXISTS (SELECT 1 FROM KODRU_PEC.REGISTRO_ABATE) THEN 'S' ELSE 'N' END ABATE FROM DUAL", {});
    abate->Open();
    // The question is asked once, of the whole database, and the answer holds for every box of
    // every order below.
    const bool abatedouro = Texto(*abate, "ABATE") == "S";
    // Prepared once with an empty key and reopened for each box at plants without slaughter
    // records. A received box takes date and SIF from its receipt item; for one produced here the
    // date is the batch's own, or the production order's if the batch has none, and the SIF is the
    // production order's.
    QueryPtr origem = Consulta(
        "SELECT CASE WHEN L.ID_ITEM_RECEPCAO_PRODUTO IS NULL THEN NVL(L.DATA_ABATE, OP.DATA_ABATE) ELSE IRP.DATA_ABATE END DATA_ABATE,\r\n"
        "       CASE WHEN L.ID_ITEM_RECEPCAO_PRODUTO IS NULL THEN OP.SIF ELSE IRP.SIF END SIF\r\n"
        "  FROM KODRU_PCP.LOTE_ENTRADA L\r\n"
        "  LEFT JOIN KODRU_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = L.ID_ORDEM_PRODUCAO\r\n"
        "  LEFT JOIN KODRU_VEN.ITEM_RECEPCAO_PRODUTO IRP ON IRP.ID_ITEM_RECEPCAO_PRODUTO = L.ID_ITEM_RECEPCAO_PRODUTO\r\n"
        " WHERE L.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA",
        {{"ID_LOTE_ENTRADA", Variant()}});
    QueryPtr ped = PedidosSafeTrace(SequencialPedido, SequencialRomaneio);
    ped->Open();
    for (; !ped->Eof(); ped->Next()) {
        pedido p;
        p.numeroPedido = Texto(*ped, "SEQUENCIAL_PEDIDO");
        p.sifFrigorifico = Texto(*ped, "SIF");
        p.emailRetorno = Texto(*ped, "DESTINATARIO_SAFE_TRACE");
        // One row per box and invoice of the order.
        QueryPtr cx = Consulta(std::string(
            "SELECT SUBSTR(TO_CHAR(P.SEQUENCIAL_PEDIDO), 1, 10) NUMERO_PEDIDO,\r\n"
            "       SUBSTR(NVL((SELECT MAX(PE.EAN) FROM KODRU_VEN.PRODUTO_EAN PE WHERE PE.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO\r\n"
            "                     AND PE.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND PE.PADRAO = '13'), PR.CODIGO_BARRA), 1, 13) CODIGO_PRODUTO,\r\n"
            "       SUBSTR(PR.DESCRICAO, 1, 25) NOME_PRODUTO, IPL.PESO, SUBSTR(L.NUMERO_CAIXA, 1, 15) ID_CAIXA,\r\n"
            "       TO_CHAR(L.DATA_PRODUCAO, 'YYYY-MM-DD HH24:MI:SS') || ' UTC' DATA_DESOSSA,\r\n"
            "       CASE WHEN L.DATA_ABATE IS NULL THEN NULL ELSE TO_CHAR(L.DATA_ABATE, 'YYYY-MM-DD') || ' UTC' END INTER,\r\n"
            "       L.CODIGO_SIF, NS.NOTA_SAIDA, L.ID_PALLET_EXPEDICAO, C.CGC, L.ID_LOTE_ENTRADA, L.ID_TABELA_PCP,\r\n"
            "       COUNT(*) OVER () QTDE_REG\r\n"
            "  FROM ") + CaixasDoPedido() +
            " ORDER BY IPL.ID_ITEM_PEDIDO_LOTE, NS.SEQUENCIAL_NOTA_SAIDA",
            {{"SEQUENCIAL_PEDIDO", ped->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat()}});
        cx->Open();
        // COUNT(*) OVER () repeats the total number of rows on each row, so the first row already
        // tells how much room the vector needs. An empty result has no row to read it from, which
        // is why IsEmpty is asked first.
        if (!cx->IsEmpty()) p.caixas.reserve(static_cast<size_t>(cx->FieldByName("QTDE_REG")->AsFloat()));
        // Becomes true as soon as one box has a production table; the costly slaughter query is
        // then run once for the order, after its boxes.
        bool comTabela = false;
        for (; !cx->Eof(); cx->Next()) {
            caixa c;
            c.numeroPedido = Texto(*cx, "NUMERO_PEDIDO");
            // The product's standard bar code, or the one on its own record if there is none. It
            // has to consist of digits alone; letters, spaces or an empty code raise an error, as
            // nothing is stripped here.
            c.codigoProduto = Inteiro64(Texto(*cx, "CODIGO_PRODUTO"));
            c.nomeProduto = Texto(*cx, "NOME_PRODUTO");
            c.pesoLiquidoProduto = PesoSafeTrace(cx->FieldByName("PESO")->AsFloat());
            c.idCaixa = Texto(*cx, "ID_CAIXA");
            c.dataDesossa = Texto(*cx, "DATA_DESOSSA");
            // Created for each box before the branches below, because both of them may write the
            // slaughter date into it.
            c.lote = std::make_unique<loteDesossa>();
            if (abatedouro) {
                // The query already gives the date as text with " UTC" behind it. Its CASE keeps a
                // missing date empty, since in Oracle joining NULL with ' UTC' would give " UTC"
                // alone.
                c.lote->inter = Texto(*cx, "INTER");
                c.sifFrigorifico = Texto(*cx, "CODIGO_SIF");
            } else {
                // The query must be closed before its parameter changes and opened again
                // afterwards; otherwise it would still show the previous box.
                origem->Close();
                origem->ParamByName("ID_LOTE_ENTRADA")->SetValue(cx->FieldByName("ID_LOTE_ENTRADA")->Value());
                origem->Open();
                // If the batch is not found, the slaughter date and SIF of the box keep their
                // initial values.
                if (!origem->IsEmpty()) {
                    // Formatted only when there is a date, in the same form that the other branch
                    // receives from SQL, such as "2024-03-05 UTC".
                    if (!origem->FieldByName("DATA_ABATE")->IsNull())
                        c.lote->inter = FormatDateTime("yyyy-mm-dd", origem->FieldByName("DATA_ABATE")->AsDateTime()) + " UTC";
                    c.sifFrigorifico = Texto(*origem, "SIF");
                }
            }
            if (!cx->FieldByName("ID_TABELA_PCP")->IsNull()) comTabela = true;
            c.numeroNota = Texto(*cx, "NOTA_SAIDA");
            c.palete = Texto(*cx, "ID_PALLET_EXPEDICAO");
            // The client's number is repeated on each box. Punctuation is removed first, and a
            // client without digits in this field stops the build.
            c.cnpjDestino = Inteiro64(Digitos(Texto(*cx, "CGC")));
            // The box has to be moved, because it owns its loteDesossa through a unique_ptr and
            // cannot be copied.
            p.caixas.push_back(std::move(c));
        }
        // Orders whose boxes all lack a production table get no slaughter batches and skip the
        // link lookup as well.
        if (comTabela) LeEntradas(p, ped->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
        r.pedidos.push_back(std::move(p));
    }
}

namespace {

// Appends the element even when the value is empty, so that the reader finds the same elements in
// each record. pugixml escapes the reserved characters of the value on saving.
void Campo(pugi::xml_node n, const char* nome, const std::string& v) { n.append_child(nome).text().set(v.c_str()); }
void Campo(pugi::xml_node n, const char* nome, int64_t v) { n.append_child(nome).text().set(std::to_string(v).c_str()); }

// Writes one order below pai, for both the load list's document and the single order's, so a
// change here alters both. The element names and their sequence are the format the receiver reads:
// keep the spelling, including the mixed capitals of razaosocialFrigorifico and
// razaoSocialPropriedade.
void Escreve(pugi::xml_node pai, const pedido& p) {
    pugi::xml_node n = pai.append_child("pedido");
    Campo(n, "tipoProteina", p.tipoProteina);
    Campo(n, "numeroPedido", p.numeroPedido);
    Campo(n, "emailRetorno", p.emailRetorno);
    Campo(n, "sifFrigorifico", p.sifFrigorifico);
    Campo(n, "siglaWebService", p.siglaWebService);
    // The list element is written even when the order has no slaughter batches, and then stays
    // empty.
    pugi::xml_node es = n.append_child("entradas");
    for (const entrada& e : p.entradas) {
        pugi::xml_node x = es.append_child("entrada");
        Campo(x, "codigoArquivo", int64_t{e.codigoArquivo});
        Campo(x, "numeroPedido", e.numeroPedido);
        Campo(x, "dataAbate", e.dataAbate);
        Campo(x, "loteAbate", e.loteAbate);
        Campo(x, "sequencialAbateLote", e.sequencialAbateLote);
        Campo(x, "sexo", e.sexo);
        Campo(x, "idBanda", e.idBanda);
        Campo(x, "qtdeDentes", int64_t{e.qtdeDentes});
        Campo(x, "acabamento", e.acabamento);
        Campo(x, "pesoCarcacaQuente", e.pesoCarcacaQuente);
        Campo(x, "dataDesossa", e.dataDesossa);
        Campo(x, "loteDesossa", e.loteDesossa);
        Campo(x, "nomeQuarto", e.nomeQuarto);
        Campo(x, "sifFrigorifico", e.sifFrigorifico);
        Campo(x, "razaosocialFrigorifico", e.razaosocialFrigorifico);
        Campo(x, "cnpjFrigorifico", e.cnpjFrigorifico);
        Campo(x, "ufFrigorifico", e.ufFrigorifico);
        Campo(x, "municipioFrigorifico", e.municipioFrigorifico);
        Campo(x, "nomePropriedade", e.nomePropriedade);
        Campo(x, "razaoSocialPropriedade", e.razaoSocialPropriedade);
        Campo(x, "cnpjPropriedade", e.cnpjPropriedade);
        Campo(x, "ufPropriedade", e.ufPropriedade);
        Campo(x, "nirfPropriedade", e.nirfPropriedade);
        Campo(x, "municipioPropriedade", e.municipioPropriedade);
        Campo(x, "latitudePropriedade", e.latitudePropriedade);
        Campo(x, "longitudePropriedade", e.longitudePropriedade);
        Campo(x, "CAR", e.CAR);
        Campo(x, "codPropriedade", e.codPropriedade);
        Campo(x, "nfPropriedade", e.nfPropriedade);
        Campo(x, "GTA", e.GTA);
        Campo(x, "sifDesossa", e.sifDesossa);
    }
    pugi::xml_node cs = n.append_child("caixas");
    for (const caixa& c : p.caixas) {
        pugi::xml_node x = cs.append_child("caixa");
        Campo(x, "codigoArquivo", int64_t{c.codigoArquivo});
        Campo(x, "numeroPedido", c.numeroPedido);
        Campo(x, "codigoProduto", c.codigoProduto);
        Campo(x, "nomeProduto", c.nomeProduto);
        Campo(x, "pesoLiquidoProduto", c.pesoLiquidoProduto);
        Campo(x, "idCaixa", c.idCaixa);
        Campo(x, "dataDesossa", c.dataDesossa);
        // The element is added before the pointer is tested, so a box without a batch object still
        // has an empty loteDesossa.
        pugi::xml_node l = x.append_child("loteDesossa");
        if (c.lote) Campo(l, "inter", c.lote->inter);
        Campo(x, "sifFrigorifico", c.sifFrigorifico);
        Campo(x, "numeroNota", c.numeroNota);
        Campo(x, "palete", c.palete);
        Campo(x, "cnpjDestino", c.cnpjDestino);
    }
}

// Receives the saved document in memory. pugixml may deliver it in several pieces, so write must
// append and not replace.
struct TTexto : pugi::xml_writer {
    std::string s;
    void write(const void* data, size_t size) override { s.append(static_cast<const char*>(data), size); }
};

// Turns the document into the text that is stored and sent. Raw format leaves out indentation and
// line breaks, and the second flag writes an empty element as an opening and a closing tag instead
// of the short form. The wrapper that Corpo built is cut out at the end.
std::string Texto(pugi::xml_document& d) {
    TTexto t;
    d.save(t, "", pugi::format_raw | pugi::format_no_empty_element_tags, pugi::encoding_utf8);
    std::string s = t.s;
    // The declaration on its own line, then the element with no whitespace between tags.
    if (auto i = s.find("?>"); i != std::string::npos) s.insert(i + 2, "\r\n");
    // The longer wrappers must be tried first. For a load list they remove Envelope, Body and
    // romaneio together, leaving pedidos as the root; with the short ones first, the romaneio tags
    // would remain. For a single order the long ones are not found and the short ones leave pedido
    // as the root. Field values cannot match by chance, because their angle brackets are escaped.
    for (const char* tira : {"<Envelope><Body><romaneio>", "</romaneio></Body></Envelope>", "<Envelope><Body>",
                             "</Body></Envelope>"})
        if (auto i = s.find(tira); i != std::string::npos) s.erase(i, std::strlen(tira));
    return s;
}

// Starts a document with its XML declaration and the two wrapper elements, and returns the inner
// one for the caller to fill. Texto removes the wrapper by its exact text, so neither element may
// get another name or an attribute without a change there.
pugi::xml_node Corpo(pugi::xml_document& d) {
    pugi::xml_node decl = d.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    return d.append_child("Envelope").append_child("Body");
}

}  // namespace

// Document of a whole load list: after the wrapper is removed, the root is pedidos with one pedido
// for each order. A load list without orders gives an empty pedidos element.
std::string GeraXMLSafeTrace(const romaneio& r) {
    pugi::xml_document d;
    pugi::xml_node n = Corpo(d).append_child("romaneio").append_child("pedidos");
    for (const pedido& p : r.pedidos) Escreve(n, p);
    return Texto(d);
}

// Document of one order, with pedido itself as the root. This is the form that is stored per order
// and later handed to the library.
std::string GeraXMLSafeTrace(const pedido& p) {
    pugi::xml_document d;
    Escreve(Corpo(d), p);
    return Texto(d);
}

}  // namespace vs::integrations::safetrace

namespace {

using vs::dados::Consulta;
using vs::dados::QueryPtr;
using namespace vs::integrations::safetrace;

// Stores a document under its key, replacing the one already there. Table, column and sequence
// names are joined into the statement and must be constants from the code, as they are in both
// callers; the key and the document travel as parameters.
void Grava(const char* tabela, const char* id, const char* sequencia, const char* chave, const Variant& valor,
           const std::string& xml) {
    const std::string t = tabela;
    QueryPtr existe = Consulta("SELECT COUNT(*) QTDE FROM " + t + " WHERE " + chave + " = :CHAVE", {{"CHAVE", valor}});
    existe->Open();
    // An existing row gets the new document, date and user and keeps its other columns. Only the
    // chosen branch is evaluated, so a sequence number is drawn for a new row alone.
    QueryPtr q = existe->FieldByName("QTDE")->AsFloat() > 0
                     ? Consulta("UPDATE " + t + " SET XML_REMESSA = :XML, DATA_GERACAO = SYSDATE, USUARIO_GERACAO = USER WHERE " +
                                    chave + " = :CHAVE",
                                {{"CHAVE", valor}})
                     : Consulta("INSERT INTO " + t + " (" + id + ", " + chave +
                                    ", XML_REMESSA, DATA_GERACAO, USUARIO_GERACAO, SITUACAO, ENVIADO_MANUAL)\r\n"
                                    "VALUES (:ID, :CHAVE, :XML, SYSDATE, USER, 'E', 0)",
                                {{"CHAVE", valor}, {"ID", ProximaSequencia(sequencia)}});
    // Bound separately as a memo, because the document can be far longer than an ordinary text
    // parameter.
    q->ParamByName("XML")->SetAsMemo(xml);
    q->ExecSQL();
}

// Stores one row for the load list and one for each of its orders. The orders' rows matter for
// sending, as EnviaXMLPedidoSafeTrace reads its documents from there and not from r.
void GravaXMLSafeTrace(const romaneio& r, double SequencialRomaneio) {
    std::string texto;
    try {
        // Has a try block of its own, so that the message distinguishes a failure to build the
        // load list's document from a failure to store it. Nothing has been written when this one
        // fails.
        texto = GeraXMLSafeTrace(r);
    } catch (const std::exception& e) {
        throw Exception(std::string("Erro na gravação do XML de Integração Safe Trace - Serialização dos dados - ") + e.what());
    }
    try {
        // The load list is stored under its numeric key, the orders under the text in
        // numeroPedido; the query that reads them back compares with TO_CHAR for that reason.
        Grava("KODRU_VEN.SAFETRACE", "ID_SAFETRACE", "KODRU_VEN.SQ_SAFETRACE", "SEQUENCIAL_ROMANEIO", SequencialRomaneio, texto);
        for (const pedido& p : r.pedidos)
            Grava("KODRU_VEN.SAFETRACE_PEDIDO", "ID_SAFETRACE_PEDIDO", "KODRU_VEN.SQ_SAFETRACE_PEDIDO", "SEQUENCIAL_PEDIDO",
                  p.numeroPedido, GeraXMLSafeTrace(p));
    } catch (const std::exception& e) {
        throw Exception(std::string("Erro na gravação do XML de Integração Safe Trace ") + e.what());
    }
}

// Sends the order's stored document and returns the reply, which the caller must still test for a
// refusal. As a separate connection does the reading, it sees only rows that are committed by
// then. The result is empty when no stored document matches.
std::string EnviaXMLPedidoSafeTrace(const std::string& url, const std::string& login, const std::string& senha,
                                    double SequencialRomaneio, double SequencialPedido) {
    // The stored documents are read back on a connection of their own, which lives for this
    // order's send only.
    TDatabase conexao;
    vs::integrations::PreparaConexaoIntegracao(conexao, "SafeTrace", vs::integrations::TOrigemLogin::Database1);
    conexao.Params.SetValues("BLOB SIZE", "32768");
    conexao.Params.SetValues("BLOBS TO CACHE", "32768");
    // Closes the connection on every way out. The destructor swallows errors because an exception
    // leaving it would end the program. It stands before the query, so by reverse order of
    // destruction the query goes first, then the connection is closed, and the TDatabase itself
    // goes last.
    struct TFecha {
        TDatabase& db;
        ~TFecha() {
            try {
                db.Close();
            } catch (...) {
            }
        }
    } fecha{conexao};
    conexao.Open();
    // Besides the order's key, the client's own ATIVO_SAFE_TRACE must be 1 and the document must
    // not be null; otherwise the loop below has no row and the library is not called.
    QueryPtr q = Consulta(
        "SELECT SP.SEQUENCIAL_PEDIDO, SP.XML_REMESSA FROM KODRU_VEN.SAFETRACE_PEDIDO SP\r\n"
        "  JOIN KODRU_VEN.PEDIDO P ON TO_CHAR(P.SEQUENCIAL_PEDIDO) = SP.SEQUENCIAL_PEDIDO\r\n"
        "  JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE AND C.ATIVO_SAFE_TRACE = 1\r\n"
        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\r\n"
        "   AND SP.XML_REMESSA IS NOT NULL",
        {{"SEQUENCIAL_ROMANEIO", SequencialRomaneio}, {"SEQUENCIAL_PEDIDO", SequencialPedido}});
    // Directs the query to the connection opened above. It must be set before Open.
    q->DatabaseName = "SafeTrace";
    q->Open();
    std::string respostas;
    for (; !q->Eof(); q->Next()) {
        // The document's lines joined with CR LF.
        TStringList linhas;
        linhas.SetText(q->FieldByName("XML_REMESSA")->AsString());
        std::string xml;
        // The break goes in front of each line but the first, so "a" and "b" become "a", CR LF,
        // "b", with no break at the end, whichever line ends the database returned.
        for (int i = 0; i < linhas.Count(); ++i) xml += (i ? "\r\n" : "") + linhas.Strings(i);
        const std::string r = ChamaEnvioXMLSafeTrace(url, xml, login, senha);
        // Several replies are joined with a comma, so a refusal in any one of them is still found
        // by a search in the result.
        respostas += (respostas.empty() ? "" : ", ") + r;
    }
    return respostas;
}

// Sets the state of the load list's row. Only "E" also records the time and the user of the
// sending; another state leaves those two columns alone, so a later failure does not erase when
// the last sending took place. A load list without a row is left without one.
void AtualizaSituacaoSafeTrace(const std::string& situacao, double SequencialRomaneio) {
    Consulta(situacao == "E" ? "UPDATE KODRU_VEN.SAFETRACE SET SITUACAO = :S, DATA_ENVIO = SYSDATE, USUARIO_ENVIO = USER\r\n"
                               " WHERE SEQUENCIAL_ROMANEIO = :R"
                             : "UPDATE KODRU_VEN.SAFETRACE SET SITUACAO = :S WHERE SEQUENCIAL_ROMANEIO = :R",
        {{"S", situacao}, {"R", SequencialRomaneio}})
        ->ExecSQL();
}

}  // namespace

// Records a message for the recipient about a failed sending, built from the configured text and
// the service's reply. An error in the insert is shown on screen and not passed on, so the caller
// can go on to report the original failure.
void NotificaFalhaSafeTrace(const std::string& destinatario, const std::string& resposta, double CodigoEmpresa,
                            double idAutoTexto, double SequencialRomaneio) {
    QueryPtr t = Consulta(
        "SELECT PN.REMETENTE_DEFAULT, AT.ID_PROCESSO_NOTIFICACAO, AT.ASSUNTO, AT.MENSAGEM FROM KODRU.AUTO_TEXTO AT\r\n"
        "  JOIN KODRU.PROCESSO_NOTIFICACAO PN ON PN.ID_PROCESSO_NOTIFICACAO = AT.ID_PROCESSO_NOTIFICACAO\r\n"
        " WHERE AT.ID_AUTO_TEXTO = :ID",
        {{"ID", idAutoTexto}});
    t->Open();
    // Gives an empty text for every column when the configured text does not exist, which leads to
    // the default subject and message below.
    const auto campo = [&](const char* c) { return t->IsEmpty() ? std::string() : t->FieldByName(c)->AsString(); };
    QueryPtr k = Consulta("SELECT ID_SAFETRACE FROM KODRU_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = :R", {{"R", SequencialRomaneio}});
    k->Open();
    // The notification points to the load list's stored row; "0" stands in when the failure came
    // before anything was stored.
    const std::string chave = k->IsEmpty() ? "0" : k->FieldByName("ID_SAFETRACE")->AsString();
    std::string mensagem = campo("MENSAGEM");
    if (mensagem.empty()) mensagem = "Falha ao enviar o XML de Integração Safe Trace para o romanenio <SEQUENCIAL_ROMANEIO>.";
    // The reply is appended before the replacement, so a mark inside the reply is replaced as
    // well. The letter case of the mark does not matter, and every occurrence is replaced: for
    // load list 1234 the default message ends in "1234." followed by the reply.
    mensagem = StringReplace(mensagem + resposta, "<SEQUENCIAL_ROMANEIO>", FloatToStr(SequencialRomaneio),
                             rfReplaceAll | rfIgnoreCase);
    std::string assunto = campo("ASSUNTO");
    if (assunto.empty()) assunto = "Falha envio/estrutura Integração Safe Trace";
    try {
        const double id = ProximaSequencia("KODRU.SQ_NOTIFICACAO");
        // Insert and COMMIT run in one block, so the notification remains although the caller
        // raises an exception right afterwards. The COMMIT also makes permanent whatever else is
        // pending in the same session.
        QueryPtr b = Consulta(
            "BEGIN\r\n"
            "  INSERT INTO KODRU.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO, TIPO,\r\n"
            "         REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA)\r\n"
            "  VALUES (:ID, :PROCESSO, TRUNC(SYSDATE), TRIM(USER), 'E', :REMETENTE, :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0,\r\n"
            "          'KODRU_VEN.SAFETRACE', :CHAVE, :EMPRESA);\r\n"
            "  COMMIT;\r\n"
            "END;",
            {{"ID", id}, {"PROCESSO", StrToFloatDef(campo("ID_PROCESSO_NOTIFICACAO"), 0)}, {"REMETENTE", campo("REMETENTE_DEFAULT")},
             {"DESTINATARIO", destinatario}, {"ASSUNTO", assunto}, {"CHAVE", chave}, {"EMPRESA", CodigoEmpresa}});
        // The list above has no value for :MENSAGEM; it is bound here as a memo, because the reply
        // can make it long.
        b->ParamByName("MENSAGEM")->SetAsMemo(mensagem);
        b->ExecSQL();
    } catch (const std::exception& e) {
        MessageDlg(std::string("Erro ao gerar Notificação. Erro: ") + e.what(), mtError, TMsgDlgButtons{mbOK});
    }
}

// Exports a load list order by order: build the data, store the documents if Grava is set, send,
// test the reply, record the state. It ends at the first failure, which is recorded, notified and
// raised again. With Grava false nothing new is stored, and the documents from an earlier run are
// sent.
void EnviaRomaneioSafeTrace(std::string& XMLPedido, bool Grava, double CodigoEmpresa, double SequencialRomaneio) {
    QueryPtr p = Consulta(
        "SELECT INTEGRA_SAFE_TRACE, URL_SAFE_TRACE, USUARIO_SAFE_TRACE, SENHA_SAFE_TRACE, DESTINATARIO_SAFE_TRACE,\r\n"
        "       ID_AUTO_TEXTO_SAFE_TRACE FROM KODRU_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
        {{"E", CodigoEmpresa}});
    p->Open();
    // A company without parameters or with the export turned off is no error: the call ends
    // without a message and without touching any state.
    if (p->IsEmpty() || StrToFloatDef(p->FieldByName("INTEGRA_SAFE_TRACE")->AsString(), 0) != 1) return;
    const std::string url = p->FieldByName("URL_SAFE_TRACE")->AsString();
    const std::string destinatario = p->FieldByName("DESTINATARIO_SAFE_TRACE")->AsString();
    // The settings are checked before the try block, so a missing one raises its own message
    // without changing the load list's state or creating a notification. The recipient is required
    // from the start because the failure path depends on it.
    if (url.empty()) throw Exception("URL do webservice não está parametrizado!");
    if (p->FieldByName("USUARIO_SAFE_TRACE")->AsString().empty()) throw Exception("O Usuário do webservice não está parametrizado!");
    if (p->FieldByName("SENHA_SAFE_TRACE")->AsString().empty()) throw Exception("A Senha do webservice não está parametrizado!");
    if (destinatario.empty())
        throw Exception("O email do destinatário de Notificação em caso de falha de envio/estrutura não está parametrizado!");
    const std::string login = Trim(p->FieldByName("USUARIO_SAFE_TRACE")->AsString());
    const std::string senha = Trim(p->FieldByName("SENHA_SAFE_TRACE")->AsString());
    // A missing id becomes 0; if no configured text has that id, NotificaFalhaSafeTrace uses its
    // default wording.
    const double autoTexto = StrToFloatDef(p->FieldByName("ID_AUTO_TEXTO_SAFE_TRACE")->AsString(), 0);
    // Declared outside the try block so that the handler can put the service's reply into the
    // notification. It is empty if the failure came before the first reply.
    std::string resposta;
    try {
        // The 0 asks for all orders of the load list that take part in the export; when there are
        // none, the loop does nothing and the state stays unchanged.
        QueryPtr pedidos = PedidosSafeTrace(0, SequencialRomaneio);
        pedidos->Open();
        for (; !pedidos->Eof(); pedidos->Next()) {
            const double numero = pedidos->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
            romaneio um;
            if (XMLPedido.empty()) {
                try {
                    // Called with this order's own number, so um holds this order alone and an
                    // error in its data surfaces only when its turn comes.
                    MontaRomaneioSafeTrace(um, numero, SequencialRomaneio);
                } catch (const std::exception& e) {
                    throw Exception(std::string("Erro na geração dos dados de Integração Safe Trace: ") + e.what());
                }
            }
            // Must come before the sending, which takes the document from the table.
            if (Grava) GravaXMLSafeTrace(um, SequencialRomaneio);
            resposta = EnviaXMLPedidoSafeTrace(url, login, senha, SequencialRomaneio, numero);
            // A refusal arrives as ordinary text and is turned into an exception here, so that it
            // takes the same path as a technical failure. The order's number is added to tell
            // which one was refused.
            if (RespostaSafeTraceRecusada(resposta)) throw Exception(resposta + " Pedido: " + FloatToStr(numero));
            AtualizaSituacaoSafeTrace("E", SequencialRomaneio);
        }
    } catch (const std::exception& e) {
        // The state covers the whole load list. If the second of three orders is refused, the
        // first has already been sent and had set "E", the third is not tried, and the load list
        // ends with "P".
        AtualizaSituacaoSafeTrace("P", SequencialRomaneio);
        NotificaFalhaSafeTrace(destinatario, resposta, CodigoEmpresa, autoTexto, SequencialRomaneio);
        // Raised last, after the state and the notification are recorded, so the caller learns of
        // the failure only once both steps are done.
        throw Exception(std::string("Falha no envio do XML. Erro: ") + e.what());
    }
}

// Hands the text and colour to the monitoring integration's log routine, so both logs are written
// the same way.
void ExibeLogSafeTrace(TCustomRichEdit* Log, const std::string& Texto, TColor Cor) { ExibeLogMonitoramento(Log, Texto, Cor); }
