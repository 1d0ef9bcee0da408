/*
 * Builds the TX2 text of one point-of-sale coupon as a list of lines, sent either as a consumer
 * coupon or as a full invoice. SQL does most of the work: helpers assemble long statements whose
 * column aliases are the TX2 field names, and each row is handed to escreverCamposTX2 to become
 * lines. gerarTX2NFCe drives the run: header, totals, items, payments, e-mail, then the closing
 * command. The shared state is the line list itself, and the order matters, because the payment
 * step reads back, and may remove, the intermediary line that the header step wrote. Small lookups
 * supply the company, model, category and environment that select the technical notes in force.
 */
#include "src/edoc/U_eDocTX2NFCe.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/edoc/U_eDocTX2NFe.h"

// Default connection of the query helpers below. Consulta also compares against this name to
// decide whether the connection must be checked first.
const char* const ConexaoPDV = "DBXConnection";

// Looks the connection up on each call and raises a readable message when it is not registered, so
// callers get a valid reference or an exception, not a null. Some callers ignore the result and
// use it purely as a presence check.
TDatabase& BancoPDV() {
    TDatabase* db = TDatabase::FindDatabase(ConexaoPDV);
    if (!db) throw Exception("A conexão do ponto de venda não está disponível.");
    return *db;
}

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;
using Params = std::vector<std::pair<std::string, Variant>>;

// Returns a query that is prepared but not open: the caller binds the parameters and opens it. The
// presence check runs for the point-of-sale connection alone; another name, such as "Data_Base",
// goes straight to the query.
QueryPtr Consulta(const std::string& sql, const char* banco = ConexaoPDV) {
    if (std::string(banco) == ConexaoPDV) BancoPDV();
    // Created with no owner component, so the smart pointer is the sole owner and releases the
    // query on every exit, including an exception from Open.
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = banco;
    q->SQL.SetText(sql);
    return q;
}

// Gives the first column of the first row, or an empty Variant when there is no row. A null column
// and a missing row therefore look alike to callers that test IsNullOrEmpty or convert with
// VarToStr.
Variant Valor(const std::string& sql, const Params& params, const char* banco = ConexaoPDV) {
    QueryPtr q = Consulta(sql, banco);
    for (const auto& [n, v] : params) q->ParamByName(n)->SetValue(v);
    q->Open();
    return q->IsEmpty() ? Variant() : q->Fields.Fields(0)->Value();
}

// F2 and F4 return SQL text, not a number: they wrap an expression in the database's formatting
// function with 2 or 4 as its second argument. The argument is pasted in as it is, so it must be a
// complete SQL expression.
std::string F2(const std::string& e) { return "KODRU_PDV.FORMAT_VALOR_NFCE(" + e + ", 2)"; }
std::string F4(const std::string& e) { return "KODRU_PDV.FORMAT_VALOR_NFCE(" + e + ", 4)"; }

// ICMS situations (origin digit and CST) of the rules.
const char* const kCstOrigem =
    "'000', '010', '020', '030', '040', '041', '050', '051', '060', '070', '090', '100', '101', '102', '110', '120', "
    "'130', '140', '141', '150', '151', '160', '170', '190', '200', '201', '202', '210', '220', '230', '240', '241', "
    "'250', '251', '260', '270', '290', '500', '900'";
// This is the origin list without '101', '102', '201', '202', '500' and '900'. Those six are
// exactly the codes that fill CSOSN_N12A, so one item gets CST_N12 or CSOSN_N12A, not both. Keep
// the two sets disjoint when adding a code.
const char* const kCstNormal =
    "'000', '010', '020', '030', '040', '041', '050', '051', '060', '070', '090', '100', '110', '120', '130', '140', "
    "'141', '150', '151', '160', '170', '190', '200', '210', '220', '230', '240', '241', '250', '251', '260', '270', "
    "'290'";
// Used by the item fields for base, rate and value and by the totals VBC_W03 and VICMS_W04.
// Changing it alters both sides together, which keeps the totals in step with the items printed.
const char* const kCstBase =
    "'000', '010', '020', '051', '070', '090', '100', '110', '120', '151', '170', '190', '200', '210', '220', '251', "
    "'270', '290', '900'";
const char* const kCstST =
    "'010', '030', '070', '110', '130', '170', '190', '201', '202', '210', '230', '270', '290', '900'";
const char* const kCstSTTotal =
    "'010', '030', '070', '090', '110', '130', '170', '190', '201', '202', '210', '230', '270', '290', '900'";
// Being listed here is not enough for PREDBC_N14: the item query also requires a reduction
// different from zero.
const char* const kCstReducao =
    "'020', '051', '070', '090', '120', '151', '170', '190', '220', '251', '270', '290', '900'";
const char* const kCstDesoneracao =
    "'020', '030', '040', '041', '050', '070', '090', '120', '130', '140', '141', '150', '170', '190', '220', '230', "
    "'240', '241', '250', '270', '290'";

// City of a postal code, by column.
std::string Cidade(const std::string& cep, const std::string& coluna) {
    // Builds a scalar subquery to embed in a larger SELECT. The first argument is an SQL
    // expression visible in the enclosing query, the second a column name, so both must come from
    // code, not from data. An unknown postal code gives null rather than dropping the outer row;
    // two matching rows would make the database raise an error.
    return "(SELECT ci." + coluna + " FROM kodru_pdv.cep ce, kodru_pdv.cidade ci WHERE ce.cep = " + cep +
           " AND ci.codigo_cidade = ce.codigo_cidade)";
}

std::string Fone(const std::string& col) {
    // Normalises to eleven characters by padding to twelve with zeros and taking eleven from the
    // second. If SO_NUMERO yields 1133334444, the padded text is 001133334444 and the result
    // 01133334444. Eleven digits come back unchanged. A blank phone stays null instead of turning
    // into a run of zeros.
    return "CASE WHEN TRIM(" + col + ") IS NULL THEN NULL ELSE SUBSTR(LPAD(KODRU_PDV.SO_NUMERO(" + col +
           "), 12, '0'), 2, 11) END";
}

// Returns SQL for a single header row. Most parameters occur several times in the text but are
// bound once by name in gerarTX2NFCe, so a new parameter here needs a matching bind there.
std::string Q_TagsNFCe() {
    // True for a coupon whatever its layout, and for an invoice in layout 3.10 or 4.00. The next
    // condition is the invoice half alone, needed where coupon and invoice must differ, as in the
    // recipient's state registration.
    const std::string nv = "(:PTIPO_ENVIO = 'NFCE' OR :PVERSAO_XML_NFE IN ('3.10', '4.00'))";
    const std::string v3 = "(:PTIPO_ENVIO = 'NFE' AND :PVERSAO_XML_NFE IN ('3.10', '4.00'))";
    // Eleven zeros mark an unidentified buyer. A null cpf does not satisfy the comparison, so the
    // CASE falls to its ELSE and the recipient fields are still taken from the customer or the
    // property.
    const std::string anon = "x.cpf = '00000000000'";
    const std::string ie = "KODRU_PDV.SO_NUMERO(NVL(x.inscricao_estadual, x.cli_ie))";
    // The coupon's own registration has priority over the customer's. Both the digits and the raw
    // text are tested, so an entry of 'ISENTO' counts as having no registration. Layouts 3.10 and
    // 4.00 then omit IE_E17 and, for a customer who is a contributor, give INDIEDEST_E16A the
    // value '2'.
    const std::string ieVazia =
        "(" + ie + " IS NULL OR UPPER(TRIM(NVL(x.inscricao_estadual, x.cli_ie))) IN ('ISENTO', 'ISENTA'))";
    // Blanks one recipient field for the unidentified buyer and adds its alias. The text ends in a
    // comma, so a further column must follow each use.
    auto dest = [&](const std::string& e, const std::string& alias) {
        return "CASE WHEN " + anon + " THEN NULL ELSE " + e + " END " + alias + ", ";
    };
    // The inner view x joins the coupon to its company, parameters, customer and property; d
    // resolves the recipient's city, which needs the postal code chosen first. Both are limited to
    // the same coupon, so joining them without a condition still gives one row. A missing
    // customer, property or category leaves nulls, but a missing company or parameters row leaves
    // no header at all. A cpf of 14 characters goes to CNPJ_E02 and a shorter one to CPF_E03.
    // CNF_B03 pads to eight: coupon 1234 without a stored password gives 00001234.
    return
        "SELECT :PTIPO_ENVIO || x.chave_acesso ID_A03, "
        "CASE WHEN :PTIPO_ENVIO = 'NFE' THEN x.versao_xml ELSE x.versao_xml_nfce END VERSAO_A02, "
        "SUBSTR(x.emp_ibge, 1, 2) CUF_B02, LPAD(NVL(x.senha_chave_acesso, TO_CHAR(x.id_cupom)), 8, '0') CNF_B03, "
        ":NATUREZA NATOP_B04, "
        "CASE WHEN (CASE WHEN :PTIPO_ENVIO = 'NFE' THEN x.versao_xml ELSE x.versao_xml_nfce END) = '3.10' "
        "     THEN KODRU_PDV.RETORNA_FORMA_PGTO_NFCE(x.id_cupom) END INDPAG_B05, "
        ":MODELO_DOC MOD_B06, "
        "CASE WHEN :PTIPO_ENVIO = 'NFCE' THEN x.serie ELSE NVL(x.serie_nfe, x.serie_nfe_venda) END SERIE_B07, "
        "CASE WHEN :PTIPO_ENVIO = 'NFCE' THEN x.numero_cupom ELSE x.numero_documento END NNF_B08, "
        "CASE WHEN " + nv + " THEN KODRU_PDV.FORMAT_DATE_NFCE(x.data_emissao) END DHEMI_B09, "
        "CASE WHEN " + nv + " THEN NULL ELSE TO_CHAR(x.data_emissao, 'YYYY-MM-DD') || 'T' || "
        "     TO_CHAR(x.data_emissao, 'HH24:MI:SS') END DEMI_B09, "
        "1 TPNF_B11, CASE WHEN " + nv + " THEN 1 END IDDEST_B11A, x.emp_ibge CMUNFG_B12, "
        "CASE WHEN :PTIPO_ENVIO = 'NFCE' THEN 4 ELSE 1 END TPIMP_B21, x.tipo_emissao_nfce TPEMIS_B22, "
        "SUBSTR(x.chave_acesso, 44, 1) CDV_B23, x.identificacao_ambiente_nfce TPAMB_B24, '1' FINNFE_B25, "
        "CASE WHEN " + nv + " THEN '1' END INDFINAL_B25A, CASE WHEN " + nv + " THEN '1' END INDPRES_B25B, "
        "CASE WHEN " + nv + " AND :NT_INTERMED = 1 THEN NVL(x.utiliza_intermediador, 0) END indIntermed_b25c, "
        "0 PROCEMI_B26, 0 VERPROC_B27, "
        // issuer
        "LPAD(KODRU_PDV.SO_NUMERO(x.emp_cgc), 14, '0') CNPJ_C02, x.emp_razao XNOME_C03, x.emp_fantasia XFANT_C04, "
        "TRIM(x.emp_endereco) XLGR_C06, NVL(TRIM(x.emp_numero), 'SN') NRO_C07, NULL XCPL_C08, "
        "TRIM(x.emp_bairro) XBAIRRO_C09, x.emp_ibge CMUN_C10, TRIM(x.emp_cidade) XMUN_C11, x.emp_uf UF_C12, "
        "REPLACE(x.emp_cep, '-', '') CEP_C13, '1058' CPAIS_C14, 'BRASIL' XPAIS_C15, " + Fone("x.emp_fone") + " FONE_C16, "
        "KODRU_PDV.SO_NUMERO(x.emp_ie) IE_C17, x.regime_tributario CRT_C21, "
        // recipient
        "CASE WHEN x.cnpj_propriedade IS NULL THEN "
        "       CASE WHEN LENGTH(x.cpf) = 14 AND x.cpf <> '00000000000' AND NVL(x.cli_uf, ' ') <> 'EX' THEN x.cpf END "
        "     WHEN x.cpf IS NOT NULL THEN KODRU_PDV.SO_NUMERO(x.cnpj_propriedade) END CNPJ_E02, "
        "CASE WHEN x.cnpj_propriedade IS NULL AND LENGTH(x.cpf) < 14 AND x.cpf <> '00000000000' "
        "      AND NVL(x.cli_uf, ' ') <> 'EX' THEN x.cpf END CPF_E03, "
        "CASE WHEN " + anon + " THEN NULL WHEN x.identificacao_ambiente_nfce = 2 "
        "     THEN 'NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL' ELSE x.cli_razao END XNOME_E04, " +
        dest("TRIM(x.d_endereco)", "XLGR_E06") + dest("NVL(TRIM(x.d_numero), 'S/N')", "NRO_E07") + "NULL XCPL_E08, " +
        dest("TRIM(x.d_bairro)", "XBAIRRO_E09") + dest("d.d_ibge", "CMUN_E10") + dest("INITCAP(d.d_cidade)", "XMUN_E11") +
        dest("d.d_uf", "UF_E12") + dest("REPLACE(x.d_cep, '-', '')", "CEP_E13") + dest("'1058'", "CPAIS_E14") +
        dest("'BRASIL'", "XPAIS_E15") + dest(Fone("x.d_fone"), "FONE_E16") +
        "CASE WHEN :PTIPO_ENVIO = 'NFCE' THEN NULL WHEN " + v3 + " THEN CASE WHEN " + ieVazia + " THEN NULL ELSE " + ie +
        " END ELSE " + ie + " END IE_E17, "
        "CASE WHEN :PTIPO_ENVIO = 'NFCE' THEN CASE WHEN :PVERSAO_XML = '3.00' THEN NULL ELSE '9' END "
        "     WHEN " + v3 + " THEN CASE WHEN x.cli_tipo_pessoa IN ('E', 'F') OR NVL(x.cli_nao_contribuinte, 0) = 1 THEN '9' "
        "                            WHEN " + ieVazia + " THEN '2' ELSE '1' END END INDIEDEST_E16A, " +
        dest("x.cli_suframa", "ISUF_E18") +
        "x.observacoes INFCPL_Z03, "
        "CASE WHEN :PTIPO_ENVIO = 'NFCE' AND NVL(:PVERSAO_XML, ' ') <> '3.10' THEN " +
        F2("(SELECT NVL(SUM(i.valor_desoneracao_beneficio), 0) FROM kodru_pdv.cupom_item i WHERE i.id_cupom = x.id_cupom)") +
        " END VICMSDESON_W04A, "
        "CASE WHEN :PVERSAO_XML = '3.10' THEN NULL ELSE '0.00' END VFCP_W04H, "
        "x.cnpj_resp_tecnico CNPJ_ZD02, x.nome_resp_tecnico XCONTATO_ZD04, x.email_resp_tecnico EMAIL_ZD05, "
        "x.fone_resp_tecnico FONE_ZD06, "
        "x.id_cupom chave "
        "FROM (SELECT c.*, p.versao_xml, p.versao_xml_nfce, p.identificacao_ambiente_nfce, p.cnpj_resp_tecnico, "
        "        p.nome_resp_tecnico, p.email_resp_tecnico, p.fone_resp_tecnico, pv.serie_nfe serie_nfe_venda, "
        "        e.cgc emp_cgc, e.razao_social emp_razao, e.nome_fantasia emp_fantasia, e.endereco emp_endereco, "
        "        e.numero emp_numero, e.bairro emp_bairro, e.cep emp_cep, e.telefone emp_fone, "
        "        e.inscricao_estadual emp_ie, e.regime_tributario, " +
        Cidade("e.cep", "codigo_ibge") + " emp_ibge, " + Cidade("e.cep", "nome") + " emp_cidade, " +
        Cidade("e.cep", "uf") + " emp_uf, "
        "        cat.utiliza_intermediador, pr.cnpj_propriedade, cl.razao_social cli_razao, "
        "        cl.inscricao_estadual cli_ie, cl.tipo_pessoa cli_tipo_pessoa, cl.nao_contribuinte cli_nao_contribuinte, "
        "        cl.suframa cli_suframa, " + Cidade("cl.cep", "uf") + " cli_uf, "
        "        CASE WHEN c.id_propriedade IS NOT NULL THEN pr.endereco ELSE cl.endereco END d_endereco, "
        "        CASE WHEN c.id_propriedade IS NOT NULL THEN pr.numero ELSE cl.numero END d_numero, "
        "        CASE WHEN c.id_propriedade IS NOT NULL THEN pr.bairro ELSE cl.bairro END d_bairro, "
        "        CASE WHEN c.id_propriedade IS NOT NULL THEN pr.cep ELSE cl.cep END d_cep, "
        "        CASE WHEN c.id_propriedade IS NOT NULL THEN pr.telefone ELSE cl.telefone END d_fone "
        "      FROM kodru_pdv.cupom c, kodru_pdv.parametros p, kodru_pdv.empresa e, kodru_pdv.parametros_venda pv, "
        "           kodru_pdv.categoria_pedido cat, kodru_pdv.propriedade_rural pr, kodru_pdv.cliente cl "
        "     WHERE c.id_cupom = :P_ID_CUPOM AND p.codigo_empresa = c.codigo_empresa "
        "       AND e.codigo_empresa = c.codigo_empresa AND pv.codigo_empresa(+) = c.codigo_empresa "
        "       AND cat.sequencial_categoria_pedido(+) = c.sequencial_categoria_pedido "
        "       AND pr.id_propriedade(+) = c.id_propriedade AND cl.codigo_cliente(+) = c.codigo_cliente) x, "
        "     (SELECT " + Cidade("x2.d_cep", "codigo_ibge") + " d_ibge, " + Cidade("x2.d_cep", "nome") + " d_cidade, " +
        Cidade("x2.d_cep", "uf") + " d_uf FROM (SELECT CASE WHEN c.id_propriedade IS NOT NULL THEN pr.cep ELSE cl.cep END d_cep "
        "        FROM kodru_pdv.cupom c, kodru_pdv.propriedade_rural pr, kodru_pdv.cliente cl WHERE c.id_cupom = :P_ID_CUPOM "
        "        AND pr.id_propriedade(+) = c.id_propriedade AND cl.codigo_cliente(+) = c.codigo_cliente) x2) d";
}

// Aggregates the items into one row per coupon. The outer join to the items keeps that row when
// the coupon has none, and the NVL around each sum then turns the totals into zero instead of
// null.
std::string Q_TagsNFCe_Soma_Totais() {
    // Sums a column over the items whose code is in the list. The outer NVL matters when no item
    // qualifies, since the sum of nothing but nulls is null.
    auto soma = [](const std::string& col, const std::string& lista) {
        return "NVL(SUM(CASE WHEN i.icms_cst IN (" + lista + ") THEN i." + col + " END), 0)";
    };
    // Null for layout 3.10 and '0.00' for the others, with a trailing space so that the alias can
    // be appended directly.
    const std::string fcp = "CASE WHEN :PVERSAO_XML_NFE = '3.10' THEN NULL ELSE '0.00' END ";
    // An item carries its own discount and its part of the sale's discount. Each is defaulted to
    // zero before the addition, because one null operand would make that item's whole sum null.
    const std::string desc = "NVL(SUM(NVL(i.valor_desconto, 0) + NVL(i.valor_desconto_venda, 0)), 0)";
    const std::string outro = "NVL(SUM(NVL(i.valor_acrescimo, 0) + NVL(i.valor_acrescimo_venda, 0)), 0)";
    // The document total is products minus discount plus ST, surcharge and IPI: 100.00 - 10.00 +
    // 5.00 + 2.00 + 0.00 gives 97.00. VBC_W03 is forced to '0.00' for a company of regime 1 unless
    // an item has code 900, which is why the caller passes PEXISTECST900. For the approximate
    // taxes each item uses valor_tributos_aproximado when it is above zero and
    // valor_total_tributos otherwise, the same choice as the item field vTotTrib_M02.
    return
        "SELECT CASE WHEN NVL(SUM(i.icms_base_calculo), 0) = 0 OR (e.regime_tributario = 1 AND :PEXISTECST900 = 0) "
        "     THEN '0.00' ELSE " + F2(soma("icms_base_calculo", kCstBase)) + " END VBC_W03, " +
        F2(soma("icms_valor", kCstBase)) + " VICMS_W04, " + F2(soma("icms_st_base_calculo", kCstSTTotal)) + " VBCST_W05, " +
        F2(soma("icms_st_valor", kCstSTTotal)) + " VST_W06, " + fcp + "VFCPST_W06A, " + fcp + "VFCPSTRET_W06B, " + fcp +
        "VFCP_W04H, " + fcp + "VIPIDEVOL_W12A, " + F2("NVL(SUM(i.valor_total), 0)") + " VPROD_W07, "
        // A coupon carries no import tax.
        "'0.00' VII_W11, " + F2("NVL(SUM(i.ipi_valor), 0)") + " VIPI_W12, " + F2("NVL(SUM(i.pis_valor), 0)") + " VPIS_W13, " +
        F2("NVL(SUM(i.cofins_valor), 0)") + " VCOFINS_W14, " + F2(outro) + " VOUTRO_W15, " + F2(desc) + " VDESC_W10, " +
        F2("NVL(SUM(i.valor_total), 0) - " + desc + " + NVL(SUM(i.icms_st_valor), 0) + " + outro +
           " + NVL(SUM(i.ipi_valor), 0)") + " VNF_W16, " +
        F2("NVL(SUM(CASE WHEN i.valor_tributos_aproximado > 0 THEN i.valor_tributos_aproximado "
           "ELSE NVL(i.valor_total_tributos, 0) END), 0)") + " vTotTrib_W16a, " +
        F2("NVL(SUM(i.valor_desoneracao_beneficio), 0)") + " vICMSDeson_W04a, "
        "'0.00' VFRETE_W08, '0.00' VSEG_W09, 9 MODFRETE_X02, c.id_cupom chave "
        "FROM kodru_pdv.cupom c, kodru_pdv.empresa e, kodru_pdv.cupom_item i "
        "WHERE c.id_cupom = :P_ID_CUPOM AND e.codigo_empresa = c.codigo_empresa AND i.id_cupom(+) = c.id_cupom "
        "GROUP BY c.id_cupom, e.regime_tributario";
}

// Returns SQL with one row per item. The item number counts the coupon's items whose sequence is
// not greater than its own, so gaps disappear: sequences 3, 7 and 9 become items 1, 2 and 3. The
// result is ordered by that number.
std::string Q_TagsNFCeItem() {
    auto em = [](const char* lista) { return std::string("x.icms_cst IN (") + lista + ")"; };
    // Matches codes outside the list, such as '49' or '99', which are written with base, rate and
    // value. A null code satisfies neither IN nor NOT IN, so it yields no amounts.
    const std::string pisFora = "NOT IN ('01', '02', '03', '04', '06', '07', '08', '09')";
    // Produces the six columns of PIS or COFINS from the same rules. The ids are positional: code,
    // base, rate, value, quantity and value per unit, so six names must be passed in that order.
    // The text ends in a comma.
    auto pis = [&](const std::string& cst, const std::string& base, const std::string& aliq, const std::string& valor,
                   const std::string& q, const std::string& qFmt, const std::vector<std::string>& ids) {
        // Decides which columns a tax code fills. Code '01' gives base, rate and value; '03' gives
        // no base or rate but does give the value and the quantity columns; '06' gives the code
        // alone, everything else being null.
        const std::string baseAliq = "(" + cst + " IN ('01', '02') OR " + cst + " " + pisFora + ")";
        const std::string comValor = "(" + cst + " IN ('01', '02', '03') OR " + cst + " " + pisFora + ")";
        // The format is compared as text: "2" selects two decimals and anything else four. The
        // calls below ask for four for PIS and two for COFINS.
        const std::string qtd = qFmt == "2" ? F2(q) : F4(q);
        std::string bAliq = "CASE WHEN " + baseAliq + " THEN " + F2(base) + " END " + ids[1] + ", " + "CASE WHEN " +
                            baseAliq + " THEN " + F4(aliq) + " END " + ids[2] + ", ";
        std::string v = "CASE WHEN " + comValor + " THEN " + F2(valor) + " END " + ids[3] + ", ";
        std::string qq = "CASE WHEN " + cst + " = '03' THEN " + qtd + " END " + ids[4] + ", " + "CASE WHEN " + cst +
                         " = '03' THEN " + F4(valor) + " END " + ids[5] + ", ";
        return cst + " " + ids[0] + ", " + bAliq + v + qq;
    };
    // Looks at the type stored on the coupon, not at the send type bound in the header query. The
    // NVL makes a coupon without a type count as not being 'NFCE'; without it the comparison would
    // be null and the IPI fields would vanish.
    const std::string ipi = "NVL(x.tipo_nota, ' ') <> 'NFCE'";
    // A null or zero exemption counts as none. Both the exempted value and its reason depend on
    // this test, so an item without an amount carries neither.
    const std::string desonera = "NVL(x.valor_desoneracao_beneficio, 0) > 0";
    // The flag l3 is 1 when the layout chosen by the coupon's stored type begins with 3; barcode,
    // benefit code and exemption fields then take their older form. In environment 2 the item with
    // the lowest sequence has its description replaced by the test notice, and the rest keep
    // theirs. The fiscal code loses its dots and is padded to eight, so 0101.21.00 becomes
    // 01012100, while '99' is kept as it is. CST_N12 drops the origin digit: '120' gives '20'.
    return
        "SELECT x.n NITEM_H02, CASE WHEN x.l3 = 1 THEN ' ' ELSE x.codigo_barra END CEAN_I03, x.codigo_produto CPROD_I02, "
        "CASE WHEN x.identificacao_ambiente_nfce = 2 AND x.sequencial_ins = x.primeiro "
        "     THEN 'NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL' ELSE x.prod_descricao END XPROD_I04, "
        "CASE WHEN x.ncm = '99' THEN '99' ELSE LPAD(TRIM(REPLACE(x.ncm, '.', '')), 8, '0') END NCM_I05, "
        "LPAD(REPLACE(x.cest, '.', ''), 7, '0') CEST_I05c, NULL indEscala_I05d, NULL CNPJFab_I05e, "
        "CASE WHEN x.l3 = 1 THEN NULL ELSE x.codigo_beneficio_icms END cBenef_I05f, NULL EXTIPI_I06, "
        "x.codigo_natureza_operacao CFOP_I08, x.unidade UCOM_I09, " + F4("x.quantidade") + " QCOM_I10, " +
        F2("x.valor_unitario") + " VUNCOM_I10A, " + F2("x.valor_total") + " VPROD_I11, "
        "CASE WHEN x.l3 = 1 THEN NULL ELSE x.codigo_barra END cEANTrib_I12, x.unidade UTRIB_I13, " +
        F4("x.quantidade") + " QTRIB_I14, " + F2("x.valor_unitario") + " VUNTRIB_I14A, "
        "CASE WHEN " + em(kCstOrigem) + " THEN CASE WHEN x.origem = 9 THEN 0 ELSE x.origem END END ORIG_N11, "
        "CASE WHEN " + em(kCstNormal) + " THEN SUBSTR(x.icms_cst, 2, 2) END CST_N12, "
        "CASE WHEN " + em(kCstBase) + " THEN x.origem END MODBC_N13, "
        "CASE WHEN " + em(kCstBase) + " THEN " + F2("x.icms_base_calculo") + " END VBC_N15, "
        "CASE WHEN " + em(kCstBase) + " THEN " + F2("x.icms_aliquota") + " END PICMS_N16, "
        "CASE WHEN " + em(kCstBase) + " THEN " + F2("x.icms_valor") + " END VICMS_N17, "
        "NULL vBCFCP_N17a, NULL pFCP_N17b, NULL vFCP_N17c, NULL vBCFCPST_N23a, NULL pFCPST_N23b, NULL vFCPST_N23d, "
        "NULL pST_N26a, NULL vICMSSubstituto_N26b, NULL vBCFCPSTRet_N27a, NULL pFCPSTRet_N27b, NULL vFCPSTRet_N27d, "
        "CASE WHEN x.l3 = 0 AND " + desonera + " AND " + em(kCstDesoneracao) + " THEN " +
        F2("x.valor_desoneracao_beneficio") + " END vICMSDeson_N28a, "
        "CASE WHEN x.l3 = 0 AND ((SUBSTR(x.icms_cst, 2, 2) IN ('30', '40', '41', '51') AND "
        "     SUBSTR(x.icms_cst, 1, 1) IN ('0', '1', '2', '3', '4', '5', '6', '7', '8') AND " + desonera + ") "
        "  OR (x.codigo_beneficio_icms IS NOT NULL AND " + desonera + " AND x.icms_modalidade IS NOT NULL)) "
        "     THEN x.icms_modalidade END MOTDESICMS_N28, "
        "CASE WHEN " + em(kCstST) + " THEN x.icms_modalidade END MODBCST_N18, "
        "CASE WHEN x.icms_cst IN ('201', '202') THEN " + F2("x.icms_st_margem") + " END PMVAST_N19, "
        "CASE WHEN " + em(kCstST) + " THEN " + F2("x.icms_st_base_calculo") + " END VBCST_N21, "
        "CASE WHEN " + em(kCstST) + " THEN " + F2("x.icms_aliquota") + " END PICMSST_N22, "
        "CASE WHEN " + em(kCstST) + " THEN " + F2("x.icms_st_valor") + " END VICMSST_N23, "
        "CASE WHEN NVL(x.icms_reducao_base, 0) <> 0 AND " + em(kCstReducao) + " THEN " + F2("x.icms_reducao_base") +
        " END PREDBC_N14, "
        "CASE WHEN x.icms_cst IN ('101', '102', '201', '202', '500', '900') THEN x.icms_cst END CSOSN_N12A, "
        "CASE WHEN x.icms_cst IN ('101', '201', '900') AND NVL(x.icms_aliquota, 0) <> 0 THEN " + F2("x.icms_aliquota") +
        " END PCREDSN_N29, "
        "CASE WHEN x.icms_cst IN ('101', '201', '900') AND NVL(x.icms_valor, 0) <> 0 THEN " + F2("x.icms_valor") +
        " END VCREDICMSSN_N30, "
        "CASE WHEN " + ipi + " THEN '999' END CENQ_O06, "
        "CASE WHEN " + ipi + " AND NVL(x.ipi_valor, 0) > 0 THEN SUBSTR(x.ipi_cst, 2, 2) END CST_O09, "
        "CASE WHEN " + ipi + " THEN " + F2("x.ipi_base_calculo") + " END vBC_O10, "
        "CASE WHEN " + ipi + " THEN " + F2("x.ipi_aliquota") + " END pIPI_O13, "
        "CASE WHEN " + ipi + " THEN " + F2("x.ipi_valor") + " END vIPI_O14, " +
        pis("x.pis_cst", "x.pis_base_calculo", "x.pis_aliquota", "x.pis_valor", "x.quantidade", "4",
            {"CST_Q06", "VBC_Q07", "PPIS_Q08", "VPIS_Q09", "QBCPROD_Q10", "VALIQPROD_Q11"}) +
        pis("x.cofins_cst", "x.cofins_base_calculo", "x.cofins_aliquota", "x.cofins_valor", "x.quantidade", "2",
            {"CST_S06", "VBC_S07", "PCOFINS_S08", "VCOFINS_S11", "QBCPROD_S09", "VALIQPROD_S10"}) +
        "CASE WHEN NVL(x.valor_desconto, 0) + NVL(x.valor_desconto_venda, 0) <> 0 THEN " +
        F2("NVL(x.valor_desconto, 0) + NVL(x.valor_desconto_venda, 0)") + " END VDESC_I17, "
        "CASE WHEN NVL(x.valor_acrescimo, 0) + NVL(x.valor_acrescimo_venda, 0) <> 0 THEN " +
        F2("NVL(x.valor_acrescimo, 0) + NVL(x.valor_acrescimo_venda, 0)") + " END VOUTRO_I17A, "
        "1 INDTOT_I17B, " +
        F2("CASE WHEN x.valor_tributos_aproximado > 0 THEN x.valor_tributos_aproximado ELSE x.valor_total_tributos END") +
        " vTotTrib_M02, x.sequencial_ins chave "
        "FROM (SELECT i.*, pr.descricao prod_descricao, pr.unidade, cf.ncm, cf.cest, c.tipo_nota, "
        "        p.identificacao_ambiente_nfce, "
        "        CASE WHEN SUBSTR(CASE WHEN c.tipo_nota = 'NFE' THEN p.versao_xml ELSE p.versao_xml_nfce END, 1, 1) = '3' "
        "             THEN 1 ELSE 0 END l3, "
        "        (SELECT MIN(j.sequencial_ins) FROM kodru_pdv.cupom_item j WHERE j.id_cupom = i.id_cupom) primeiro, "
        "        (SELECT COUNT(*) FROM kodru_pdv.cupom_item j WHERE j.id_cupom = i.id_cupom "
        "           AND j.sequencial_ins <= i.sequencial_ins) n "
        "      FROM kodru_pdv.cupom_item i, kodru_pdv.cupom c, kodru_pdv.parametros p, kodru_pdv.produto pr, "
        "           kodru_pdv.classificacao_fiscal cf "
        "     WHERE i.id_cupom = :P_ID_CUPOM AND c.id_cupom = i.id_cupom AND p.codigo_empresa = c.codigo_empresa "
        "       AND pr.codigo_produto(+) = i.codigo_produto "
        "       AND cf.sequencial_classificacao(+) = pr.sequencial_classificacao) x "
        "ORDER BY x.n";
}

// Brand patterns in the order they are tried; a second word must follow the first.
struct Bandeira {
    // Must be written in capitals, because the card name is converted to capitals before the
    // search.
    const char* primeira;
    // Null when the first word alone identifies the brand.
    const char* segunda;
    const char* codigo;
};
// The first match wins, and patterns match anywhere in the name, so the order is part of the rule.
// HIPERCARD has to stay before HIPER, or "HIPERCARD" would return "17" instead of "07". A short
// pattern can also match inside a longer word, so check a new entry against the ones above it.
const Bandeira kBandeiras[] = {
    {"VISA", nullptr, "01"},      {"MASTERCARD", nullptr, "02"}, {"AMERICAN", "EXPRESS", "03"},
    {"SOROCRED", nullptr, "04"},  {"DINERS", "CLUB", "05"},      {"ELO", nullptr, "06"},
    {"HIPERCARD", nullptr, "07"}, {"AURA", nullptr, "08"},       {"CABAL", nullptr, "09"},
    {"ALELO", nullptr, "10"},     {"BANES CARD", nullptr, "11"}, {"CALCARD", nullptr, "12"},
    {"CREDZ", nullptr, "13"},     {"DISCOVER", nullptr, "14"},   {"GOODCARD", nullptr, "15"},
    {"GREENCARD", nullptr, "16"}, {"HIPER", nullptr, "17"},      {"JCB", nullptr, "18"},
    {"MAIS", nullptr, "19"},      {"MAXVAN", nullptr, "20"},     {"POLICARD", nullptr, "21"},
    {"REDECOMPRAS", nullptr, "22"}, {"SODEXO", nullptr, "23"},   {"VALECARD", nullptr, "24"},
    {"VEROCHEQUE", nullptr, "25"}, {"VR", nullptr, "26"},        {"TICKET", nullptr, "27"},
};

// Returns SQL for the payment rows, joining two variants of one SELECT: receipts of origin 'T' and
// receipts of origin 'M' or with none. The origins do not overlap, so UNION ALL cannot return a
// receipt from both halves.
std::string Q_ParteNFCe() {
    const std::string sefaz = "f.codigo_forma_pgto_sefaz";
    auto linhas = [&](bool cartao) {
        // Condition for a payment that is not by card. Terminal receipts use a condition that is
        // never true, so their card columns are always filled in; for the others a null payment
        // type counts as not being a card.
        const std::string naoCartao = cartao ? "1 = 0" : "NVL(f.tipo_pagamento, 0) <> 3";
        // From layout 4 on, cash is reported as handed over: a receipt of 50.00 with 8.00 change
        // gives vPag 58.00 and vTroco 8.00, while layout 3 gives 50.00 and no change. With NT_CNPJ
        // on, CNPJ_YA05 holds the intermediary's number on each row when one was declared,
        // otherwise the card operator's on card rows and null elsewhere. A terminal receipt is
        // listed when it has a 'CRT' operation and no 'CNC' one.
        return "SELECT " + sefaz + " tPag_YA02, "
               "CASE WHEN :NT_XPAG = 1 AND " + sefaz + " = '99' THEN c.desc_meio_pagamento_sefaz ELSE f.descricao END xPag_YA02a, "
               "CASE WHEN SUBSTR(:PVERSAO_XML, 1, 1) = '3' THEN " + F2("r.valor") + " ELSE " +
               F2("r.valor + CASE WHEN " + sefaz + " = '01' THEN NVL(c.valor_troco, 0) ELSE 0 END") + " END vPag_YA03, " +
               (cartao ? std::string("1") : "CASE WHEN " + sefaz + " IN ('03', '04') THEN 2 END") + " tpIntegra_YA04a, "
               "CASE WHEN :NT_CNPJ = 1 AND NOT (" + naoCartao + " AND :ENVIOU_B25C <> '1') THEN "
               "     CASE WHEN :ENVIOU_B25C = '1' THEN :CNPJ_INTERMED ELSE o.cpf_cnpj END END CNPJ_YA05, "
               "CASE WHEN " + naoCartao + " THEN NULL ELSE UPPER(NVL(o.descricao, r.nome_administradora)) END tBand_YA06, "
               "CASE WHEN " + naoCartao + " THEN NULL ELSE r.protocolo_autorizacao END cAut_YA07, "
               "CASE WHEN SUBSTR(:PVERSAO_XML, 1, 1) = '3' THEN NULL WHEN " + sefaz + " = '01' THEN " +
               F2("c.valor_troco") + " END vTroco_YA09, "
               "r.id_cupom_recebimento chave "
               "FROM kodru_pdv.cupom_recebimento r, kodru_pdv.cupom c, kodru_pdv.forma_pagamento f, "
               "     kodru_pdv.cartao_operadora o "
               "WHERE r.id_cupom = :P_ID_CUPOM AND c.id_cupom = r.id_cupom "
               "  AND f.codigo_forma_pagamento = r.codigo_forma_pagamento "
               "  AND o.id_cartao_operadora(+) = r.id_cartao_operadora AND " +
               (cartao ? std::string("r.origem = 'T' AND EXISTS (SELECT 1 FROM kodru_pdv.tef_operacao t WHERE "
                                     "t.id_cupom_recebimento = r.id_cupom_recebimento AND t.tipo = 'CRT') "
                                     "AND NOT EXISTS (SELECT 1 FROM kodru_pdv.tef_operacao t WHERE "
                                     "t.id_cupom_recebimento = r.id_cupom_recebimento AND t.tipo = 'CNC')")
                       : std::string("NVL(r.origem, 'M') = 'M'"));
    };
    // Both variants must keep the same columns in the same order for the union. Sorting by receipt
    // id fixes the order of the payment blocks.
    return "SELECT * FROM (" + linhas(true) + " UNION ALL " + linhas(false) + ") ORDER BY chave";
}

std::string Primeira(const std::string& s) { return s.empty() ? std::string() : AnsiUpperCase(s.substr(0, 1)); }

}  // namespace

// Turns a free-text card name into its brand code, ignoring case. gerarPagamentoTX2NFCe applies it
// to the lines already written, because the query can only supply the name.
std::string TGeradorTX2NFCe::bandeiraCartao(const std::string& nome) {
    const std::string n = AnsiUpperCase(nome);
    for (const Bandeira& b : kBandeiras) {
        size_t p = n.find(b.primeira);
        if (p == std::string::npos) continue;
        // The second word is searched for after the end of the first, so "AMERICAN EXPRESS" gives
        // "03" but "EXPRESS AMERICAN" does not. When it is missing, the search goes on with the
        // next pattern.
        if (!b.segunda || n.find(b.segunda, p + std::string(b.primeira).size()) != std::string::npos) return b.codigo;
    }
    // Reached by an empty name as well as by an unlisted brand.
    return "99";
}

// Empty when the coupon does not exist or has no model linked. gerarTX2NFCe substitutes "65" for
// an empty model in its technical-note test, but still binds the empty text as the document's
// model.
std::string TGeradorTX2NFCe::modeloDocumentoCupom(double id) {
    return VarToStr(Valor("SELECT m.codigo FROM kodru_pdv.cupom c, kodru_pdv.modelo_documento_efd m WHERE c.id_cupom = :id "
                          "AND m.id_modelo_documento_efd = c.id_modelo_documento_efd",
                          {{"id", Variant(id)}}));
}

int TGeradorTX2NFCe::empresaCupom(double id) {
    Variant v = Valor("SELECT codigo_empresa FROM kodru_pdv.cupom WHERE id_cupom = :id", {{"id", Variant(id)}});
    // Zero stands for a missing coupon as well as a coupon without a company.
    return v.IsNullOrEmpty() ? 0 : v.AsInteger();
}

int TGeradorTX2NFCe::categoriaPedidoCupom(double id) {
    // Reads the coupon through "Data_Base" rather than the point-of-sale connection, as do the two
    // category lookups that follow, so the check in BancoPDV does not run for them.
    Variant v = Valor("SELECT sequencial_categoria_pedido FROM kodru_pdv.cupom WHERE id_cupom = :id",
                      {{"id", Variant(id)}}, "Data_Base");
    return v.IsNullOrEmpty() ? 0 : v.AsInteger();
}

std::string TGeradorTX2NFCe::cnpjIntermediadorCategoria(int categoria) {
    return VarToStr(Valor("SELECT cnpj_intermediador FROM kodru_pdv.categoria_pedido WHERE sequencial_categoria_pedido = :c",
                          {{"c", Variant(categoria)}}, "Data_Base"));
}

std::string TGeradorTX2NFCe::perfilIntermediadorCategoria(int categoria) {
    return VarToStr(Valor("SELECT identificacao_perfil FROM kodru_pdv.categoria_pedido WHERE sequencial_categoria_pedido = :c",
                          {{"c", Variant(categoria)}}, "Data_Base"));
}

bool TGeradorTX2NFCe::existeCST900(double id) {
    const char* const Q_existeCST900_NFCe =
        "SELECT MAX(id_cupom) existe FROM kodru_pdv.cupom_item WHERE id_cupom = :P_ID_CUPOM AND icms_cst = '900'";
    // An aggregate without GROUP BY returns a row even when nothing matches, so the test is on the
    // null value, not on the number of rows.
    return !Valor(Q_existeCST900_NFCe, {{"P_ID_CUPOM", Variant(id)}}).IsNullOrEmpty();
}

Variant TGeradorTX2NFCe::dataVigenciaNotaTecnicaFD(const std::string& codigo, const std::string& modelo,
                                                   const std::string& ambiente, double versao, double empresa) {
    // Called for its exception: a missing point-of-sale connection is reported with the message
    // above before the shared lookup is asked to use it by name.
    BancoPDV();
    return TGeradorTX2NFe::dataVigenciaNotaTecnica(codigo, modelo, ambiente, versao, empresa, ConexaoPDV);
}

// Takes the context's value first and asks the manager's callback when that value is empty, the
// caller allows it and a callback is set. A value made of spaces is not empty at that point, so
// the callback is skipped and the result is "P".
std::string TGeradorTX2NFCe::ambiente(bool perguntaManager) const {
    std::string a = ctx_.ambiente;
    if (a.empty() && perguntaManager && ctx_.ambienteManager) a = ctx_.ambienteManager();
    // Reduces the text to one capital letter, so " homologacao" becomes "H".
    a = Primeira(Trim(a));
    return a.empty() ? "P" : a;
}

// Writes the whole document into cupom.NFCe and sets cupom.chave_acesso when the header query
// returns a row. The lookups come first because their results are parameters of the queries. An
// exception can leave the list partly filled, so the text is usable only after a normal return.
void TGeradorTX2NFCe::gerarTX2NFCe(TNFCe& cupom) {
    const std::string amb = ambiente(true);
    // Discards lines from an earlier run, so calling this again for the same coupon does not
    // append a second document.
    cupom.NFCe.Clear();
    cupom.NFCe.Add("INCLUIR");
    const Variant id(cupom.id_NFCe);
    const int empresa = empresaCupom(cupom.id_NFCe);
    const std::string modelo = modeloDocumentoCupom(cupom.id_NFCe);
    const bool cst900 = existeCST900(cupom.id_NFCe);
    // Also the prefix that the header query puts before the access key, so its length is used
    // further down to cut the key out again.
    const std::string tipo = cupom.TipoEnvio == TeNFE ? "NFE" : "NFCE";
    const TParametrosTX2NFCe& par = ctx_.parametros;

    // The nature of operation of the greatest item total.
    QueryPtr nat = Consulta(
        "SELECT SUBSTR(i.codigo_natureza_operacao || ' ' || MAX(n.descricao), 1, 60) natureza, SUM(i.valor_total) total "
        "FROM kodru_pdv.cupom_item i, kodru_pdv.natureza_operacao n WHERE i.id_cupom = :id "
        "AND n.codigo_natureza_operacao(+) = i.codigo_natureza_operacao "
        "GROUP BY i.codigo_natureza_operacao ORDER BY 2 DESC, 1");
    // The rows are grouped by operation code and sorted by total, largest first, with the text as
    // tie-breaker. Only the first is read: totals of 80.00 and 20.00 for two codes select the
    // first one's text, cut to 60 characters.
    nat->ParamByName("id")->SetValue(id);
    nat->Open();

    QueryPtr q = Consulta(Q_TagsNFCe());
    q->ParamByName("P_ID_CUPOM")->SetValue(id);
    q->ParamByName("PTIPO_ENVIO")->SetAsString(tipo);
    q->ParamByName("PVERSAO_XML")->SetAsString(par.versaoNFCe);
    q->ParamByName("PVERSAO_XML_NFE")->SetAsString(par.versaoNFe);
    q->ParamByName("MODELO_DOC")->SetAsString(modelo);
    // A coupon without items has no operation to name, so null is bound and the field comes back
    // null.
    q->ParamByName("NATUREZA")->SetValue(nat->IsEmpty() ? Variant() : nat->Fields.Fields(0)->Value());
    q->ParamByName("NT_INTERMED")->SetAsInteger(TGeradorTX2NFe::notaTecnicaAplica(
        "2020.006", modelo.empty() ? "65" : modelo, amb, 1.10, empresa));
    q->Open();
    QueryPtr tot = Consulta(Q_TagsNFCe_Soma_Totais());
    tot->ParamByName("P_ID_CUPOM")->SetValue(id);
    tot->ParamByName("PVERSAO_XML_NFE")->SetAsString(par.versaoNFe);
    // Keeps the real tax base of a regime 1 company when some item has code 900; with 0 the totals
    // query reports '0.00' for it.
    tot->ParamByName("PEXISTECST900")->SetAsInteger(cst900 ? 1 : 0);
    tot->Open();
    QueryPtr extra;
    // The change is queried for layout 3.10 alone; in the other cases the pointer stays null,
    // which the last step tests before using it. In layout 4 the change is given in the payment
    // rows instead.
    if (par.versaoNFe == "3.10") {
        const std::string Q_TagsNFCeExtra =
            "SELECT " + F2("NVL(valor_troco, 0)") + " ValorTroco, id_cupom chave FROM kodru_pdv.cupom WHERE id_cupom = :P_ID_CUPOM";
        extra = Consulta(Q_TagsNFCeExtra);
        extra->ParamByName("P_ID_CUPOM")->SetValue(id);
        extra->Open();
    }
    if (!q->IsEmpty()) {
        const std::string idA03 = q->FieldByName("ID_A03")->AsString();
        // ID_A03 is the send type followed by the key, so four characters are dropped for "NFCE"
        // and three for "NFE". With a null key the column holds just the prefix, and the size test
        // turns that into an empty key.
        cupom.chave_acesso = idA03.size() > tipo.size() ? idA03.substr(tipo.size()) : std::string();
        // Has to run before the payment step, which looks for indIntermed_B25c among the lines
        // written here.
        escreverCamposTX2(cupom.NFCe, *q);
    }
    if (!tot->IsEmpty()) escreverCamposTX2(cupom.NFCe, *tot);
    gerarItensTX2NFCe(cupom.NFCe, cupom.id_NFCe);
    // A coupon always gets its payments, whereas an invoice gets them in layout 4.00 only.
    if (cupom.TipoEnvio == teNFCE || par.versaoNFe == "4.00") gerarPagamentoTX2NFCe(cupom.NFCe, cupom.id_NFCe);
    // With this printing form the service prints the first copy itself.
    if (cupom.TipoEnvio == teNFCE && par.formaImpressao == "E" && !par.impressora.empty())
        cupom.NFCe.Add("Impressora=" + par.impressora);
    gerarEmailTX2NFCe(cupom.NFCe, cupom.TipoEnvio, cupom.id_NFCe);
    cupom.NFCe.Add("SALVAR");
    // The ValorTroco line is appended after the SALVAR command, outside the document's main block.
    if (extra && !extra->IsEmpty()) escreverCamposTX2(cupom.NFCe, *extra);
}

// Appends one block per item, each between its own pair of commands, in item-number order. With no
// items nothing is added.
void TGeradorTX2NFCe::gerarItensTX2NFCe(TStringList& lista, double id_cupom) {
    QueryPtr q = Consulta(Q_TagsNFCeItem());
    q->ParamByName("P_ID_CUPOM")->SetValue(Variant(id_cupom));
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        lista.Add("INCLUIRITEM");
        escreverCamposTX2(lista, *q);
        lista.Add("SALVARITEM");
    }
}

// Appends a YA block for each payment and at most one YB block for the intermediary. It expects
// the header lines to be in the list already: without them no intermediary is recognised. It may
// also delete a header line.
void TGeradorTX2NFCe::gerarPagamentoTX2NFCe(TStringList& lista, double id_cupom) {
    std::string enviou = "0", v;
    // Becomes "1" only for a line whose value is numerically 1; a missing line or text that is not
    // a number counts as "0".
    if (valorLinhaTX2(lista, "indIntermed_B25c", v)) enviou = StrToFloatDef(Trim(v), 0) == 1 ? "1" : "0";
    const int categoria = categoriaPedidoCupom(id_cupom);
    const std::string amb = ambiente(true);
    const int empresa = empresaCupom(id_cupom);
    const std::string modelo = modeloDocumentoCupom(id_cupom);
    const Variant vig = dataVigenciaNotaTecnicaFD("2020.006", modelo, amb, 1, empresa);
    // The note applies when its date is known, strictly later than 01/01/2021 and already reached
    // by the server's clock. A date of exactly 01/01/2021 therefore counts as not in force.
    const bool vigente =
        !vig.IsNullOrEmpty() && vig.AsDateTime() > EncodeDate(2021, 1, 1) && DataHoraServidor() >= vig.AsDateTime();
    // Removes the intermediary line while the note is not in force and resets the flag with it.
    // The flag must change before the binds below, since it also controls the intermediary's
    // number in the YA rows and the YB block.
    if (!vigente && valorLinhaTX2(lista, "indIntermed_B25c", v)) {
        removerLinhaTX2(lista, "indIntermed_B25c");
        enviou = "0";
    }
    const std::string cnpjInter = cnpjIntermediadorCategoria(categoria);
    QueryPtr ya = Consulta(Q_ParteNFCe());
    ya->ParamByName("P_ID_CUPOM")->SetValue(Variant(id_cupom));
    ya->ParamByName("PVERSAO_XML")->SetAsString(ctx_.parametros.versaoNFCe);
    ya->ParamByName("ENVIOU_B25C")->SetAsString(enviou);
    ya->ParamByName("CNPJ_INTERMED")->SetAsString(cnpjInter);
    // Two versions of the same note are tested separately: 1.20 allows the stored description for
    // payment code 99, and 1.10 turns on CNPJ_YA05.
    ya->ParamByName("NT_XPAG")->SetAsInteger(TGeradorTX2NFe::notaTecnicaAplica("2020.006", modelo, amb, 1.20, empresa));
    ya->ParamByName("NT_CNPJ")->SetAsInteger(TGeradorTX2NFe::notaTecnicaAplica("2020.006", modelo, amb, 1.10, empresa));
    ya->Open();
    if (!ya->IsEmpty()) {
        ya->First();
        const int t = ya->FieldByName("TPAG_YA02")->AsInteger();
        // With a code from 16 to 19 in the first row, generation stops if the note has no date or
        // the date is still ahead. Code 17 with a date of tomorrow stops; the same code with
        // yesterday's date goes on. This compares against Now(), not the server's clock used
        // above.
        if (t >= 16 && t <= 19 && (vig.IsNullOrEmpty() || Now() < vig.AsDateTime())) {
            // The message is optional, but the stop is not: without a log callback the run still
            // aborts, just without an explanation.
            if (ctx_.log)
                ctx_.log("Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir do dia " +
                             (vig.IsNullOrEmpty() ? std::string() : FormatDateTime("dd/mm/yyyy hh:nn:ss", vig.AsDateTime())) +
                             " para o ambiente de " + amb + ".",
                         clRed);
            // Raises the silent abort exception, so control leaves gerarTX2NFCe too. No payment
            // line has been added yet, but the header and item lines remain in the list, without
            // the closing SALVAR.
            Abort();
        }
    }
    // Runs on "Data_Base", where the category's intermediary data is also read. It is opened in
    // every case, and its row is used only if the flag is "1".
    QueryPtr yb = Consulta(Q_Parte_YB, "Data_Base");
    yb->ParamByName("CNPJ_INTERMED")->SetAsString(cnpjInter);
    yb->ParamByName("ID_PERFIL")->SetAsString(perfilIntermediadorCategoria(categoria));
    yb->ParamByName("ENVIOU_B25C")->SetAsString(enviou);
    yb->Open();
    for (ya->First(); !ya->Eof(); ya->Next()) {
        lista.Add("INCLUIRPARTE=YA");
        // Remembers where this payment's fields begin, so the brand replacement touches this block
        // alone. The prefix including '=' is 11 characters long: "tBand_YA06=Visa" keeps those 11
        // and becomes "tBand_YA06=01".
        const int n = lista.Count();
        escreverCamposTX2(lista, *ya);
        // The brand column carries the name; the line carries its code.
        for (int i = n; i < lista.Count(); ++i)
            if (AnsiUpperCase(lista[i]).rfind("TBAND_YA06=", 0) == 0)
                lista.SetStrings(i, lista[i].substr(0, 11) + bandeiraCartao(lista[i].substr(11)));
        lista.Add("SALVARPARTE=YA");
    }
    // Needs both a declared intermediary and a row from the query. Just the first row is written,
    // because the intermediary belongs to the whole document and not to a payment.
    if (enviou == "1" && !yb->IsEmpty()) {
        yb->First();
        lista.Add("INCLUIRPARTE=YB");
        escreverCamposTX2(lista, *yb);
        lista.Add("SALVARPARTE=YB");
    }
}

// Adds the delivery instructions for the buyer's copy. These lines depend on the coupon's stored
// e-mail; when it is blank the list is left untouched.
void TGeradorTX2NFCe::gerarEmailTX2NFCe(TStringList& lista, TTipoEnvioNFCe tipo, double id_cupom) {
    // The id is placed in the SQL text instead of being bound. The "0" format writes it as a plain
    // integer, without exponent or separators, so a large id stored as a double remains a valid
    // literal.
    const std::string email =
        VarToStr(Valor("SELECT email FROM kodru_pdv.cupom WHERE id_cupom = " + FormatFloat("0", id_cupom), {}));
    if (Trim(email).empty()) return;
    lista.Add("EmailDestinatario=" + email);
    // Subject and body differ by send type, while the address line before and the PDF option after
    // are common to both.
    if (tipo == TeNFE) {
        lista.Add("Assunto= Você recebeu uma NF-e!");
        lista.Add("Texto=Segue em anexo o XML e o PDF da NF-e");
    } else {
        lista.Add("Assunto= Você recebeu uma NFC-e!");
        lista.Add("Texto=Segue em anexo o XML e o PDF da NFC-e");
    }
    lista.Add("AnexaPDF=1");
}
