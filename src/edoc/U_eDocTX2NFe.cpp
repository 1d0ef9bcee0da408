/*
 * Turns one stored NF-e into TX2 text: the statement builders name their columns after the tags,
 * and shared writers append the rows as lines to nota.NFe. gerarTX2NFe drives the run in text
 * order: header, references, invoice and installments, export data, observation and XML
 * authorisations, then items, payment, e-mail lines, the closing SALVAR and the storing. It sets
 * v3_ from the company's layout version before building any tag statement, and the reference, item
 * and payment steps read it later, so they depend on that order. The payment step also reads the
 * header's indIntermed_B25c line back and may remove it. A failed validation throws, while a
 * refused payment code ends the run with false and nothing stored.
 */
#include "src/edoc/U_eDocTX2NFe.h"

#include <memory>
#include <set>

#include "platform/data/DBTables.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

// Amounts as the views write them: a decimal point and fixed decimals.
std::string F2(const std::string& e) { return "TO_CHAR(" + e + ", 'FM999999999990.00')"; }
// The format rounds to four decimals and keeps a zero before the point: 12.34567 gives 12.3457 and
// .5 gives 0.5000. NULL stays NULL. There is room for twelve integer digits; a larger number comes
// out of Oracle as # signs.
std::string F4(const std::string& e) { return "TO_CHAR(" + e + ", 'FM999999999990.0000')"; }

// The header, layout 4.00 or (v3) 3.10. The last column is the key and writes no line.
std::string Q_TagsNFe(bool v3) {
    // Layout 3.10 keeps the column but selects NULL, so both layouts return the same aliases in
    // the same order. The bind variables inside a dropped expression go with it: :hashCSRT and
    // :NT_CSRT do not exist in the 3.10 statement, which is why the caller binds through Param.
    auto so4 = [&](const std::string& e) { return v3 ? std::string("NULL") : e; };
    // True when the plain ICMS base must go out as '0': no base stored, a company of regime 1
    // without a 900 item, or single-phase items in the note. Regime 1 with a base of 1000 and no
    // 900 item writes '0'; one 900 item turns that into '1000.00'. With single-phase items the
    // base moves to qBCMono_W06b1.
    const std::string semIcms = "(n.base_calculo_icms IS NULL OR (e.regime_tributario = 1 AND :existeCST900 = 0) OR :existeCSTMonofasica = 1)";
    // The same test for the ICMS value. When the value does go out, layout 4.00 takes the FCP off
    // first: 180 with an FCP of 20 gives vICMS_W04 160.00 and vFCP_W04h 20.00, while 3.10 writes
    // 180.00 and has no separate FCP total.
    const std::string semValorIcms = "(n.valor_icms IS NULL OR (e.regime_tributario = 1 AND :existeCST900 = 0) OR :existeCSTMonofasica = 1)";
    // Opens the totals owed to the destination state. Layout 3.10 looks at the stored value alone;
    // 4.00 also asks for a final consumer, state registration indicator 9 and another Brazilian
    // state (iddest 2). Where it holds, vFCP_W04h goes out as '0', because the poverty fund amount
    // is carried by vFCPUFDest_W04c.
    const std::string difal = v3 ? "NVL(n.valor_icms_inter_uf_destino, 0) > 0"
                                 : "(n.consumidor_final = 1 AND n.identificacao_ie_destinatario = 9 AND n.iddest = 2 AND NVL(n.valor_icms_inter_uf_destino, 0) > 0)";
    // Decides whether plate, RNTC and trailer are written. With the flag at 0, layout 3.10 sends
    // them for any destination and 4.00 just for a foreign one or the issuer's own state: from SP
    // to MG, 3.10 has the plate and 4.00 does not. With the flag on, both layouts send them when
    // issuer and recipient share state and municipality.
    const std::string veiculo =
        std::string(v3 ? "((:NAO_ENVIA_TRANSP = 0) OR " : "((:NAO_ENVIA_TRANSP = 0 AND (n.uf_dest = 'EX' OR n.uf_dest = n.uf_emit)) OR ") +
        "(:NAO_ENVIA_TRANSP <> 0 AND n.uf_dest = n.uf_emit AND n.codigo_municipio_dest = n.codigo_municipio_emit))";
    // The inner view sets indpres to 0 for finalities 2 and 3 and to 9 otherwise, so in practice
    // the indicator appears for the 9s once the technical note is in force. Outgoing notes take
    // the stored flag, incoming ones 0. Layout 3.10 has a second branch for the earlier version
    // 1.00 of the note. gerarPagamentoTX2 later reads this line back from the text, so its alias
    // must stay as it is.
    const std::string intermed =
        v3 ? "CASE WHEN :NT_INTERMED = 1 AND n.indpres IN (1, 2, 3, 4, 9) THEN "
             "  CASE WHEN n.tipo_documento = 1 THEN NVL(n.utiliza_intermediador, 0) ELSE 0 END "
             "     WHEN :NT_INTERMED = 0 AND :NT_INTERMED100 = 1 AND n.indpres IN (2, 3, 4, 9) THEN "
             "  CASE WHEN n.tipo_documento = 1 THEN NVL(n.utiliza_intermediador, 0) ELSE 0 END END indIntermed_b25c, "
           : "CASE WHEN :NT_INTERMED = 1 AND n.indpres IN (1, 2, 3, 4, 9) THEN "
             "  CASE WHEN n.tipo_documento = 1 THEN NVL(n.utiliza_intermediador, 0) ELSE 0 END END indIntermed_b25c, ";
    // Set by the item look-up for codes 002, 015 and 053. It moves base and value to the
    // single-phase totals, and it also forces the retention totals out: without such items they
    // appear when above zero, with them they appear even as 0.00.
    const std::string mono = ":existeCSTMonofasica = 1";
    // A foreign carrier has no CPF or CNPJ to show, so a missing document alone does not suppress
    // the name and address. They are left out when the document is missing and the state is not
    // 'EX'.
    const std::string semTransp = "(n.cpf_cnpj_trans IS NULL AND NVL(n.uf_trans, ' ') <> 'EX')";
    // Reads the other way round from its name: it is true when nothing was withheld. The six
    // transport retention fields hang on it, so they appear or vanish together.
    const std::string retencao = "NVL(n.transp_valor_icms_retencao, 0) = 0";
    // The last condition keeps a row only when the company's layout version agrees with v3:
    // versions starting with 3 for the 3.10 text, the rest, or none, for 4.00. A note with
    // visualizar other than 1, or a company without a parameter row, also gives no row, and
    // gerarTX2NFe then stops on the missing access key. The customer is outer joined because it
    // supplies nothing but the e-mail.
    return
        "SELECT p.versao_xml versao_A02, 'NFe' || n.chave_acesso ID_A03, n.uf cUF_B02, n.natureza_operacao natOp_B04, "
        "n.serie serie_B07, n.numero_documento nNF_B08, n.data_emissaoh dhEmi_B09, n.data_saida_entradah dhSaiEnt_B10, "
        "n.tipo_documento tpNF_B11, n.codigo_municipio_emit cMunFG_B12, n.forma_emissao tpEmis_B22, "
        "n.dv_chave_acesso cDV_B23, n.identificacao_ambiente_nfe tpAmb_B24, n.finalidade_emissao finNFe_B25, "
        "n.versao_procedimento verProc_B27, n.data_contingencia dhCont_B28, n.justificativa_contingencia xJust_B29, "
        "n.iddest idDest_B11a, LPAD(NVL(n.senha_chave_acesso, TO_CHAR(n.id_nota_fiscal)), 8, '0') cNF_B03, "
        "NVL(n.modelo_documento, '55') mod_B06, " + std::string(v3 ? "n.forma_pagamento" : "NULL") + " indPag_B05, "
        "NULL dEmi_B09, NULL dSaiEnt_B10, NULL hSaiEnt_B10a, "
        "1 tpImp_B21, 0 procEmi_B26, n.consumidor_final indFinal_B25a, n.indpres indPres_B25b, " + intermed +
        // issuer
        "CASE WHEN e.tipo_pessoa = 'F' THEN NULL ELSE n.cnpj_emit END CNPJ_C02, "
        "CASE WHEN e.tipo_pessoa = 'F' THEN n.cnpj_emit END CPF_C02a, "
        "n.nome_emit xNome_C03, n.fantasia_emit xFant_C04, n.logradouro_emit xLgr_C06, n.numero_emit nro_C07, "
        "n.complemento_emit xCpl_C08, n.bairro_emit xBairro_C09, n.codigo_municipio_emit cMun_C10, "
        "n.municipio_emit xMun_C11, n.uf_emit UF_C12, n.cep_emit CEP_C13, n.codigo_pais_emit cPais_C14, "
        "n.pais_emit xPais_C15, n.fone_emit fone_C16, n.ie_emit IE_C17, n.iest IEST_C18, e.regime_tributario CRT_C21, "
        // recipient
        "CASE WHEN n.cnpj_cpf_dest IS NULL OR n.uf_dest = 'EX' THEN ' ' "
        "     WHEN LENGTH(n.cnpj_cpf_dest) = 14 AND n.identificacao_ambiente_nfe IN (1, 2) THEN n.cnpj_cpf_dest END CNPJ_E02, "
        "CASE WHEN LENGTH(n.cnpj_cpf_dest) < 14 AND NVL(n.uf_dest, ' ') <> 'EX' THEN n.cnpj_cpf_dest END CPF_E03, "
        "CASE WHEN n.uf_dest = 'EX' THEN n.cnpj_cpf_dest END idEstrangeiro_E03a, "
        "CASE WHEN n.identificacao_ambiente_nfe = 2 THEN 'NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL' "
        "     ELSE n.nome_dest END xNome_E04, "
        "n.identificacao_ie_destinatario indIEDest_E16a, n.logradouro_dest xLgr_E06, n.numero_dest nro_E07, "
        "NULL xCpl_E08, n.bairro_dest xBairro_E09, n.codigo_municipio_dest cMun_E10, n.municipio_dest xMun_E11, "
        "n.uf_dest UF_E12, n.cep_dest CEP_E13, n.codigo_pais_dest cPais_E14, n.pais_dest xPais_E15, n.fone_dest fone_E16, "
        "CASE WHEN n.inscricao_estadual_dest IS NULL OR n.identificacao_ie_destinatario IN (9, 2) THEN NULL "
        "     ELSE n.inscricao_estadual_dest END IE_E17, "
        "CASE WHEN TRIM(n.suframa_dest) IS NOT NULL THEN n.suframa_dest END ISUF_E18, "
        "SUBSTR(TRIM(n.e_mail), 1, 60) email_E19, "
        // totals
        "CASE WHEN " + semIcms + " THEN '0' ELSE " + F2("n.base_calculo_icms") + " END vBC_W03, "
        "CASE WHEN " + semValorIcms + " THEN '0' ELSE " + F2(v3 ? "n.valor_icms" : "n.valor_icms - NVL(n.valor_fcp, 0)") + " END vICMS_W04, " +
        F2("n.valor_desoneracao_icms") + " vICMSDeson_W04a, "
        "CASE WHEN " + difal + " THEN " + F2("n.valor_combate_pobreza") + " END vFCPUFDest_W04c, "
        "CASE WHEN " + difal + " THEN " + F2("n.valor_icms_inter_uf_destino") + " END vICMSUFDest_W04e, "
        "CASE WHEN " + difal + " THEN " + F2("n.valor_icms_inter_uf_rem") + " END vICMSUFRemet_W04g, "
        + so4("CASE WHEN " + difal + " THEN '0' ELSE " + F2("NVL(n.valor_fcp, 0)") + " END") + " vFCP_W04h, "
        "NVL(" + F2("n.base_calculo_st") + ", '0') vBCST_W05, "
        "CASE WHEN n.valor_icms_st IS NULL THEN '0' ELSE " +
        F2(v3 ? "n.valor_icms_st" : "n.valor_icms_st - NVL(n.valor_fcpst, 0) - NVL(n.valor_fcpstret, 0)") + " END vST_W06, " +
        so4(F2("NVL(n.valor_fcpst, 0)")) + " vFCPST_W06a, " + so4(F2("NVL(n.valor_fcpstret, 0)")) + " vFCPSTRet_W06b, "
        // single-phase fuel totals
        "CASE WHEN " + mono + " THEN " + F2("n.base_calculo_icms") + " END qBCMono_W06b1, "
        "CASE WHEN " + mono + " THEN " + F2("n.valor_icms") + " END vICMSMono_W06c, "
        "CASE WHEN NVL(n.qbcmonoreten, 0) > 0 OR " + mono + " THEN " + F2("NVL(n.qbcmonoreten, 0)") + " END qBCMonoReten_W06c1, "
        "CASE WHEN NVL(n.vicmsmonoreten, 0) > 0 OR " + mono + " THEN " + F2("NVL(n.vicmsmonoreten, 0)") + " END vICMSMonoReten_W06d, "
        "CASE WHEN NVL(n.qbcmonoret, 0) > 0 OR " + mono + " THEN " + F2("NVL(n.qbcmonoret, 0)") + " END qBCMonoRet_W06d1, "
        "CASE WHEN NVL(n.vicmsmonoret, 0) > 0 OR " + mono + " THEN " + F2("NVL(n.vicmsmonoret, 0)") + " END vICMSMonoRet_W06e, "
        "NVL(" + F2("n.valor_produtos") + ", '0') vProd_W07, NVL(" + F2("n.valor_frete") + ", '0') vFrete_W08, "
        "NVL(" + F2("n.valor_seguro") + ", '0') vSeg_W09, NVL(" + F2("n.valor_desconto") + ", '0') vDesc_W10, "
        "NVL(" + F2("n.valor_ii") + ", '0') vII_W11, NVL(" + F2("n.valor_ipi") + ", '0') vIPI_W12, "
        "NVL(" + F2("n.valor_ipi_devolvido") + ", '0') vIPIDevol_W12a, NVL(" + F2("n.valor_pis") + ", '0') vPIS_W13, "
        "NVL(" + F2("n.valor_cofins") + ", '0') vCOFINS_W14, NVL(" + F2("n.valor_outras") + ", '0') vOutro_W15, "
        "NVL(" + F2("n.valor_total_nota") + ", '0') vNF_W16, NVL(" + F2("n.valor_total_tributos") + ", '0') vTotTrib_W16a, "
        // transport
        "n.modalidade_frete modFrete_X02, "
        "CASE WHEN n.cpf_cnpj_trans IS NULL OR n.uf_trans = 'EX' THEN NULL "
        "     WHEN LENGTH(n.cpf_cnpj_trans) = 14 THEN n.cpf_cnpj_trans END CNPJ_X04, "
        "CASE WHEN n.cpf_cnpj_trans IS NULL OR n.uf_trans = 'EX' THEN NULL "
        "     WHEN LENGTH(n.cpf_cnpj_trans) < 14 THEN n.cpf_cnpj_trans END CPF_X05, "
        "CASE WHEN " + semTransp + " THEN NULL ELSE n.nome_trans END xNome_X06, "
        "CASE WHEN " + semTransp + " THEN NULL ELSE n.ie_trans END IE_X07, "
        "CASE WHEN " + semTransp + " THEN NULL ELSE n.endereco_trans END xEnder_X08, "
        "CASE WHEN " + semTransp + " THEN NULL ELSE n.municipio_trans END xMun_X09, "
        "CASE WHEN " + semTransp + " THEN NULL ELSE n.uf_trans END UF_X10, "
        "CASE WHEN " + retencao + " THEN NULL ELSE " + F2("n.transp_valor_servico") + " END vServ_X12, "
        "CASE WHEN " + retencao + " THEN NULL ELSE " + F2("n.transp_base_retencao") + " END vBCRet_X13, "
        "CASE WHEN " + retencao + " THEN NULL ELSE " + F4("n.transp_aliquota_retencao") + " END pICMSRet_X14, "
        "CASE WHEN " + retencao + " THEN NULL ELSE " + F2("n.transp_valor_icms_retencao") + " END vICMSRet_X15, "
        "CASE WHEN " + retencao + " THEN NULL ELSE n.transp_cfop END CFOP_X16, "
        "CASE WHEN " + retencao + " THEN NULL ELSE n.codigo_municipio_emit END cMunFG_X17, "
        "CASE WHEN " + veiculo + " THEN n.placa END placa_X19, "
        "CASE WHEN " + veiculo + " AND n.placa IS NOT NULL THEN n.uf_placa END UF_X20, "
        "CASE WHEN " + veiculo + " THEN n.rntc END RNTC_X21, "
        "CASE WHEN " + veiculo + " THEN REPLACE(REPLACE(REPLACE(UPPER(n.placa_reboque), '-', ''), ' ', ''), '.', '') END placa_X23, "
        "CASE WHEN " + veiculo + " AND n.placa_reboque IS NOT NULL THEN n.uf_reboque END UF_X24, "
        "n.quantidade_volumes qVol_X27, n.especie_volumes esp_X28, n.marca marca_X29, n.peso_liquido pesoL_X31, "
        "n.peso_bruto pesoB_X32, n.numero_lacre nLacre_X34, "
        // additional information, printer, technician
        "n.informacoes_adicionais_fisco infAdFisco_Z02, n.informacoes_complementares infCpl_Z03, "
        ":impressora_edoc impressora, "
        + so4("n.reponsavel_tecnico_cnpj") + " CNPJ_ZD02, " + so4("n.reponsavel_tecnico_contato") + " XCONTATO_ZD04, " +
        so4("n.reponsavel_tecnico_email") + " EMAIL_ZD05, " + so4("n.reponsavel_tecnico_fone") + " FONE_ZD06, " +
        so4("CASE WHEN p.envia_hash_resp_tecnico = 1 AND :NT_CSRT = 1 THEN p.id_csrt_resp_tecnico END") + " idCSRT_ZD08, " +
        so4("CASE WHEN p.envia_hash_resp_tecnico = 1 AND :NT_CSRT = 1 AND p.id_csrt_resp_tecnico IS NOT NULL THEN :hashCSRT END") +
        " hashCSRT_ZD09, "
        // must stay the last column
        "n.id_nota_fiscal id_nota "
        "FROM (SELECT v.*, c.e_mail, "
        "        CASE WHEN v.consumidor_final_dest = 1 OR NVL(v.valor_icms_inter_uf_destino, 0) > 0 "
        "               OR v.inscricao_estadual_dest IS NULL OR v.identificacao_ie_destinatario IN (9, 2) THEN 1 ELSE 0 END consumidor_final, "
        "        CASE WHEN v.uf_dest = 'EX' THEN 3 WHEN v.uf_dest = v.uf_emit THEN 1 ELSE 2 END iddest, "
        "        CASE WHEN v.finalidade_emissao IN (2, 3) THEN 0 ELSE 9 END indpres "
        "      FROM kodru_nfe.vw_nfe2 v, kodru_fin.cliente c "
        "     WHERE v.id_nota_fiscal = :id_nota AND v.visualizar = 1 AND c.id_entidade(+) = v.id_entidade_dest) n, "
        "     kodru_nfe.parametros p, kodru_fis.empresa e "
        "WHERE p.codigo_empresa = n.codigo_empresa AND e.codigo_empresa = n.codigo_empresa "
        "  AND SUBSTR(NVL(p.versao_xml, '4.00'), 1, 1) " + (v3 ? "= '3'" : "<> '3'");
}

// Layout 3.10 (v3) writes the same identifiers in the same order with the differences of its branch.
std::string Q_TagsNFeItem(bool v3) {
    // C: the two-digit situation of a code of any origin, "SN" for a simple-regime code in the
    // simple regime; X: the code as it is.
    const std::string cst = "x.c";
    // x.c is worked out in the inner view: '110' gives '10' and '060' gives '60', while the listed
    // simple-regime codes become 'SN' for a company of regime 1. Outside that regime '900' becomes
    // 'XX', since its first digit is above 8. That is why 900 and similar codes are tested on
    // x.tag_icms beside these lists.
    auto em = [&](const std::string& lista) { return cst + " IN (" + lista + ")"; };
    // Single-phase codes, compared in full because the two-digit form would lose the origin digit.
    // They write no modBC_N13; their quantities, rates and values travel in the separate
    // single-phase columns further down.
    const std::string monoDif = "x.tag_icms IN ('002', '015', '053', '061')";
    // The items that carry the tax-substitution group. The two-digit test covers the normal
    // regime; 203 and 900 need the raw code, because in the simple regime x.c is 'SN' for them.
    const std::string st = "(" + em("'10', '30', '70', '90'") + " OR x.tag_icms IN ('203', '900'))";
    // A fragment to be placed straight after a column name. Codes outside the list, such as '49'
    // or '99', are treated like '01' and '02' and get base, rate and value. A NULL code satisfies
    // neither test, so its fields stay NULL.
    const std::string pisOutros = "NOT IN ('01', '02', '03', '04', '06', '07', '08', '09')";
    // A sale to a final consumer in another state whose registration indicator is 9. In layout
    // 4.00 it switches the item's own FCP fields off and is a condition for the destination-state
    // group.
    const std::string cfnc = "(x.consumidor_final = 1 AND x.identificacao_ie_destinatario = 9 AND x.iddest = 2)";
    // Fields the older layout does not carry.
    auto so4 = [&](const std::string& e) { return v3 ? std::string("NULL") : e; };
    // The packed-box case: the line expressed in boxes.
    const std::string caixa = "(NVL(x.apuracao_quantidade_expedida, 0) > 0 AND NVL(x.quantidade_embalagem, 0) > 1 "
                              "AND x.instalacao = 'XANDORIL')";
    // The single-phase columns ask for this product flag as well as for the tax code, so an item
    // with code 015 but without the flag leaves them NULL.
    const std::string mono = "NVL(x.tributacao_monofasica, 0) = 1";
    // Gate of the whole destination-state group of the item. A destination rate above zero is
    // enough in 3.10; 4.00 also needs the interstate final consumer. The fund base has one more
    // condition, a fund value other than zero.
    const std::string dna = v3 ? "NVL(x.aliq_icms_interna_uf_destino, 0) > 0"
                               : "(" + cfnc + " AND NVL(x.aliq_icms_interna_uf_destino, 0) > 0)";
    // The FCP share is subtracted from the ICMS rate because 4.00 reports it in pFCP_N17b. A
    // stored rate of 20 with an FCP of 2 gives pICMS_N16 18.0000; in 3.10 the literal 0 leaves
    // 20.0000.
    const std::string fcp = v3 ? "0" : "NVL(x.perc_fcp, 0)";
    // The value follows the rate: 200 of ICMS with 20 of FCP goes out as 180.00 in 4.00 and as
    // 200.00 in 3.10. NVL matters, since subtracting a NULL would blank the whole ICMS value.
    const std::string vfcp = v3 ? "0" : "NVL(x.valor_fcp, 0)";
    // The same split for the substitution rate, taken off before pICMSST_N22 and reported apart in
    // pFCPST_N23b by layout 4.00.
    const std::string pfcpst = v3 ? "0" : "NVL(x.perc_fcpst, 0)";
    // Must change together with the rate above, or pICMSST_N22 and vICMSST_N23 would stop
    // describing the same tax: one would hold the FCP and the other not.
    const std::string vfcpst = v3 ? "0" : "NVL(x.valor_fcpst, 0)";
    // PIS and COFINS follow the same rules, so one builder serves both. The first four arguments
    // name columns of x, the other six are the output tags in the order code, base, percentage,
    // value, quantity, value per unit. Both calls must keep that order, since a swapped pair would
    // still be valid SQL.
    auto pis = [&](const char* cstCol, const char* base, const char* aliq, const char* valor, const char* s1,
                   const char* s2, const char* s3, const char* s4, const char* s5, const char* s6) {
        std::string c = std::string("x.") + cstCol;
        // By example: code '01' gives base, percentage and value; '03' gives the value and the
        // quantity fields but no base or percentage; '06' gives the code alone; '49' behaves like
        // '01'. The text ends in a comma, so another column has to follow it.
        return c + " " + s1 + ", "
               "CASE WHEN " + c + " IN ('01', '02') OR " + c + " " + pisOutros + " THEN x." + base + " END " + s2 + ", "
               "CASE WHEN " + c + " IN ('01', '02') OR " + c + " " + pisOutros + " THEN x." + aliq + " END " + s3 + ", "
               "CASE WHEN " + c + " IN ('01', '02', '03') OR " + c + " " + pisOutros + " THEN " + F2(std::string("x.") + valor) + " END " + s4 + ", "
               "CASE WHEN " + c + " = '03' THEN x.quantidade END " + s5 + ", "
               "CASE WHEN " + c + " = '03' THEN " + F4(std::string("x.") + valor) + " END " + s6 + ", ";
    };
    // nItem_H02 is a running count, not the stored number: items numbered 10, 20 and 40 go out as
    // 1, 2 and 3. The ORDER BY on the same column keeps count and text order in step, and the
    // count also fills nItemPed_I61 when the customer gave no item number. In the packed-box case
    // 120 units at 2.50 in boxes of 12 become 10.0000 CX at 30.0000000000; the test for more than
    // one per box also guards the division.
    return
        "SELECT (SELECT COUNT(*) FROM kodru_nfe.vw_item_nfe2 j WHERE j.id_nota_fiscal = x.id_nota_fiscal "
        "          AND j.numero_item <= x.numero_item) nItem_H02, "
        "x.codigo_produto cProd_I02, "
        + (v3 ? std::string("NVL(x.ean, ' ') cEAN_I03, ")
              : "CASE WHEN " + caixa + " THEN NVL((SELECT MAX(pe.ean) FROM kodru_ven.produto_ean pe "
                "  WHERE pe.sequencial_produto = x.sequencial_produto AND pe.codigo_empresa = x.codigo_empresa "
                "    AND pe.padrao = '14' AND kodru.valida_gtin(pe.ean) = 1), NVL(TRIM(x.ean), 'SEM GTIN')) "
                "ELSE NVL(TRIM(x.dun14_comercial), NVL(TRIM(x.ean), 'SEM GTIN')) END cEAN_I03, ") +
        "CASE WHEN :NT_GTIN = 1 THEN x.codigo_barras END cBarra_I03a, "
        "CASE WHEN x.pedido_cliente_item_produto IS NOT NULL THEN x.pedido_cliente_item_produto || ' - ' || x.descricao "
        "     ELSE x.descricao END xProd_I04, "
        "x.ncm NCM_I05, x.codigo_cest CEST_I05c, " + so4("x.codigo_beneficio_icms") + " cBenef_I05f, x.cfop CFOP_I08, " +
        so4("CASE WHEN x.codigo_cest IS NOT NULL THEN 'S' END") + " indEscala_I05d, NULL CNPJFab_I05e, NULL EXTIPI_I06, " +
        (v3 ? std::string("x.unidade_medida uCom_I09, "
                          "CASE WHEN x.tipo_devolucao = 'V' THEN '0' ELSE x.quantidade END qCom_I10, "
                          "x.valor_unitario vUnCom_I10a, ")
            : "CASE WHEN " + caixa + " THEN 'CX' ELSE NVL(x.unidade_comercial, x.unidade_medida) END uCom_I09, "
              "CASE WHEN x.tipo_devolucao = 'V' THEN '0' WHEN " + caixa + " THEN " +
              F4("x.qtd_semformatar / x.quantidade_embalagem") + " ELSE NVL(x.quantidade_comercial, x.quantidade) END qCom_I10, "
              "CASE WHEN " + caixa + " THEN TO_CHAR(x.valor_unitsemformatar * x.quantidade_embalagem, "
              "'FM999999999990.0000000000') ELSE NVL(x.valor_unitario_comercial, x.valor_unitario) END vUnCom_I10a, ") +
        // a stand-alone note with a discount recomputes the product value (the discount read as a number)
        "CASE WHEN x.origem_nota = 'A' AND TO_NUMBER(NVL(x.valor_desconto, '0'), '999999999990.9999') > 0 "
        "     THEN " + F2("ROUND(x.qtd_semformatar * x.valor_unitsemformatar, 2)") + " ELSE x.total_item END vProd_I11, "
        + (v3 ? std::string("NVL(x.ean, ' ') cEANTrib_I12, CASE WHEN :NT_GTIN = 1 THEN x.codigo_barras END cBarraTrib_I71, ")
              : std::string("NVL(TRIM(x.ean), 'SEM GTIN') cEANTrib_I12, "
                            "CASE WHEN :NT_GTIN = 1 THEN TRIM(x.codigo_barras) END cBarraTrib_I71, ")) +
        "x.unidade_tributavel uTrib_I13, x.valor_unitario_tributavel vUnTrib_I14a, "
        "CASE WHEN x.tipo_devolucao = 'V' THEN '0' ELSE x.quantidade_tributavel END qTrib_I14, "
        "CASE WHEN x.valor_frete <> '0.00' THEN x.valor_frete END vFrete_I15, "
        "x.valor_seguro vSeg_I16, x.valor_desconto vDesc_I17, x.despesas_acessorias vOutro_I17a, x.indtot indTot_I17b, "
        "CASE WHEN x.perc_mercadoria_devolvida <> '0.00' THEN x.perc_mercadoria_devolvida END pDevol_UA02, "
        "CASE WHEN x.valor_ipi_devolvido <> '0.00' THEN x.valor_ipi_devolvido END vIPIDevol_UA04, "
        "x.informacoes_adicionais infAdProd_V01, "
        "CASE WHEN x.origem = 9 OR x.c = 'SN' THEN 0 ELSE x.origem END orig_N11, "
        "CASE WHEN x.c = 'SN' THEN NULL ELSE x.cst_icms END CST_N12, "
        "CASE WHEN " + em("'30', '40', '41', '50', '60'") + " OR " + monoDif + " THEN NULL ELSE x.modalidade_icms END modBC_N13, "
        "CASE WHEN (x.c = '51' OR " + monoDif + ") AND x.base_calculo_icms = '0.00' THEN NULL "
        "     WHEN " + em("'00', '10', '20', '51', '70', '90'") + " OR x.tag_icms = '900' THEN x.base_calculo_icms END vBC_N15, "
        "CASE WHEN (x.c = '51' OR " + monoDif + ") AND x.base_calculo_icms = '0.00' THEN NULL "
        "     WHEN " + em("'00', '10', '20', '51', '70', '90'") + " OR x.tag_icms = '900' THEN " +
        F4("x.aliquota_icms_v310 - " + fcp) + " END pICMS_N16, "
        "CASE WHEN (x.c = '51' OR " + monoDif + ") AND x.base_calculo_icms = '0.00' THEN NULL "
        "     WHEN " + em("'00', '10', '20', '51', '70', '90'") + " OR x.tag_icms = '900' THEN " +
        F2("x.valor_icms - " + vfcp) + " END vICMS_N17, " +
        so4("CASE WHEN " + cfnc + " THEN NULL WHEN " + em("'10', '20', '51', '70', '90'") + " AND NVL(x.perc_fcp, 0) <> 0 THEN " +
        F2("x.base_fcp") + " END") + " vBCFCP_N17a, " +
        so4("CASE WHEN " + cfnc + " THEN NULL WHEN " + em("'00', '10', '20', '51', '70', '90'") + " AND NVL(x.perc_fcp, 0) <> 0 THEN " +
        F4("x.perc_fcp") + " END") + " pFCP_N17b, " +
        so4("CASE WHEN " + cfnc + " THEN NULL WHEN " + em("'00', '10', '20', '51', '70', '90'") + " AND NVL(x.perc_fcp, 0) <> 0 THEN " +
        F2("x.valor_fcp") + " END") + " vFCP_N17c, " +
        so4("CASE WHEN " + em("'10', '30', '70', '90'") + " THEN x.base_fcpst END") + " vBCFCPST_N23a, " +
        so4("CASE WHEN " + em("'10', '30', '70', '90'") + " THEN " + F4("x.perc_fcpst") + " END") + " pFCPST_N23b, " +
        so4("CASE WHEN " + em("'10', '30', '70', '90'") + " THEN " + F2("x.valor_fcpst") + " END") + " vFCPST_N23d, " +
        so4("CASE WHEN x.c = '60' THEN x.aliquota_icms_st_cf END") + " pST_N26a, " +
        so4("CASE WHEN x.c = '60' THEN x.valor_icms_substituto END") + " vICMSSubstituto_N26b, " +
        so4("CASE WHEN x.c = '60' THEN x.base_fcpstret END") + " vBCFCPSTRet_N27a, " +
        so4("CASE WHEN x.c = '60' THEN x.perc_fcpstret END") + " pFCPSTRet_N27b, " +
        so4("CASE WHEN x.c = '60' THEN x.valor_fcpstret END") + " vFCPSTRet_N27d, " +
        so4("CASE WHEN " + em("'20', '30', '40', '41', '50', '70', '90'") + " THEN x.valor_desoneracao_icms END") + " vICMSDeson_N28a, "
        // single-phase fuel ICMS
        "CASE WHEN x.tag_icms IN ('002', '015', '053') AND " + mono + " AND x.valor_icms_monofasica IS NOT NULL "
        "     THEN x.base_calculo_icms_monofasica END qBCMono_N37a, "
        "CASE WHEN x.tag_icms IN ('002', '015', '053') AND " + mono + " AND x.valor_icms_monofasica IS NOT NULL "
        "     THEN x.aliquota_icms_monofasica END adRemICMS_N38, "
        "CASE WHEN x.tag_icms IN ('002', '015', '053') AND " + mono + " AND x.valor_icms_monofasica IS NOT NULL "
        "     THEN x.valor_icms_monofasica END vICMSMono_N39, "
        "CASE WHEN " + st + " THEN x.modalidade_icms_st END modBCST_N18, " +
        so4("CASE WHEN " + st + " AND x.modalidade_icms_st = 4 THEN x.margem_lucro END") + " pMVAST_N19, "
        "CASE WHEN " + st + " AND x.valor_icms_st IS NOT NULL THEN x.base_calculo_st END vBCST_N21, "
        "CASE WHEN " + st + " AND x.valor_icms_st IS NOT NULL THEN " + F4("x.aliquota_icms_st_v310 - " + pfcpst) + " END pICMSST_N22, "
        "CASE WHEN " + st + " THEN " + F2("x.valor_icms_st - " + vfcpst) + " END vICMSST_N23, "
        "CASE WHEN x.tag_icms = '015' AND " + mono + " AND x.vicmsmonoreten IS NOT NULL THEN x.qbcmonoreten END qBCMonoReten_N39a, "
        "CASE WHEN x.tag_icms = '015' AND " + mono + " AND x.vicmsmonoreten IS NOT NULL THEN x.adremicmsreten END adRemICMSReten_N40, "
        "CASE WHEN x.tag_icms = '015' AND " + mono + " AND x.vicmsmonoreten IS NOT NULL THEN x.vicmsmonoreten END vICMSMonoReten_N41, "
        "CASE WHEN x.tag_icms = '015' AND " + mono + " AND x.vicmsmonoreten IS NOT NULL THEN x.predadrem END pRedAdRem_N47, "
        "CASE WHEN x.tag_icms = '015' AND " + mono + " AND x.vicmsmonoreten IS NOT NULL THEN x.motredadrem END motRedAdRem_N48, "
        "CASE WHEN (" + em("'20', '51', '70', '90'") + " OR x.tag_icms = '900') AND x.aliquota_reducao <> '0.00' THEN x.aliquota_reducao END pRedBC_N14, "
        "CASE WHEN (" + em("'30', '70', '90'") + " OR x.tag_icms = '900') AND x.aliquota_reducao_st <> '0.00' THEN x.aliquota_reducao_st END pRedBCST_N20, "
        "CASE WHEN ((" + em("'30', '40', '41', '51'") + " OR x.tag_icms = '090') AND x.valor_desoneracao_icms IS NOT NULL) "
        "       OR (x.codigo_beneficio_icms IS NOT NULL AND x.valor_desoneracao_icms IS NOT NULL AND x.motivo_desoneracao_icms IS NOT NULL) "
        "     THEN x.motivo_desoneracao_icms END motDesICMS_N28, "
        + so4("CASE WHEN :NT_DESON = 1 AND " + em("'20', '30', '40', '41', '50', '51', '70', '90'") +
              " AND x.valor_desoneracao_icms IS NOT NULL THEN CASE WHEN x.motivo_desoneracao_icms = 7 THEN 1 ELSE 0 END END") +
        " indDeduzDeson_N28b, "
        // deferred ICMS of code 051
        + so4("CASE WHEN x.tag_icms = '051' AND NVL(x.icms_diferido, 0) > 0 THEN NVL(" + F2("x.valor_icms_operacao") + ", '0') END") +
        " VICMSOP_N16A, " +
        so4("CASE WHEN x.tag_icms = '051' AND NVL(x.icms_diferido, 0) > 0 THEN NVL(" + F4("x.pdif_n16b") + ", '0') END") +
        " PDIF_N16B, " +
        so4("CASE WHEN x.tag_icms = '051' AND NVL(x.icms_diferido, 0) > 0 THEN NVL(" + F2("x.valor_icms_diferido") + ", '0') END") +
        " VICMSDIF_N16C, " +
        so4("CASE WHEN x.tag_icms = '051' AND NVL(x.icms_diferido, 0) > 0 AND NVL(x.aliquota_reducao, 0) > 0 AND :NT_RBC = 1 "
            "THEN NVL(x.codigo_ajuste_apuracao_df, '0') END") + " cBenefRBC_N14a, "
        "CASE WHEN x.tag_icms = '053' AND " + mono + " THEN x.vicmsmonoop END vICMSMonoOP_N41a, "
        "CASE WHEN x.tag_icms = '053' AND " + mono + " THEN x.pdif END pDif_n42, "
        "CASE WHEN x.tag_icms = '053' AND " + mono + " THEN x.vicmsmonodif END vICMSMonoDif_N43, "
        "CASE WHEN x.c = '60' THEN NVL(x.base_calculo_icms_st_retido, '0.00') END vBCSTRet_N26, " +
        (v3 ? std::string("CASE WHEN x.c = '60' THEN NVL(" + F2("x.valor_icms_st") + ", '0.00') END vICMSSTRet_N27, "
                          "CASE WHEN x.c = '60' THEN '0.00' END vBCSTDest_N31, "
                          "CASE WHEN x.c = '60' THEN '0.00' END vICMSSTDest_N32, "
                          "x.valor_desoneracao_icms vICMSDeson_N27a, ")
            : std::string("CASE WHEN x.c = '60' THEN NVL(x.valor_icms_st_retido, '0.00') END vICMSSTRet_N27, "
                          "CASE WHEN x.c = '60' THEN NVL(x.base_calculo_st, '0.00') END vBCSTDest_N31, "
                          "CASE WHEN x.c = '60' THEN NVL(" + F2("x.valor_icms_st") + ", '0.00') END vICMSSTDest_N32, "
                          "NULL vICMSDeson_N27a, ")) +
        "CASE WHEN x.tag_icms = '061' AND " + mono + " THEN x.qbcmonoret END qBCMonoRet_N43a, "
        "CASE WHEN x.tag_icms = '061' AND " + mono + " THEN x.adremicmsret END adRemICMSRet_N44, "
        "CASE WHEN x.tag_icms = '061' AND " + mono + " THEN x.vicmsmonoret END vICMSMonoRet_N45, "
        "CASE WHEN x.tag_icms IN ('101', '102', '201', '202', '900') OR x.c = 'SN' THEN x.tag_icms END CSOSN_N12a, "
        "CASE WHEN x.tag_icms IN ('101', '201', '900') AND " + F4("x.aliquota_icms_v310") + " <> '0.0000' THEN " +
        F4("x.aliquota_icms_v310") + " END pCredSN_N29, "
        "CASE WHEN x.tag_icms IN ('101', '201', '900') AND " + F2("x.valor_icms") + " <> '0.00' THEN " + F2("x.valor_icms") +
        " END vCredICMSSN_N30, "
        "LPAD(x.codigo_enquadramento, 3, '0') cEnq_O06, x.cst_ipi CST_O09, "
        "CASE WHEN x.tag_ipi = '07' THEN x.base_calculo_ipi END vBC_O10, "
        "CASE WHEN x.tag_ipi = '07' THEN x.aliquota_ipi_v310 END pIPI_O13, "
        "CASE WHEN x.tag_ipi = '07' THEN x.valor_ipi END vIPI_O14, "
        "CASE WHEN NVL(x.valor_imposto_importacao, '0') <> '0' THEN x.base_calculo_importacao END vBC_P02, "
        "CASE WHEN NVL(x.valor_imposto_importacao, '0') <> '0' THEN x.despesas_aduaneiras END vDespAdu_P03, "
        "CASE WHEN NVL(x.valor_imposto_importacao, '0') <> '0' THEN x.valor_imposto_importacao END vII_P04, "
        "CASE WHEN NVL(x.valor_imposto_importacao, '0') <> '0' THEN x.iof END vIOF_P05, " +
        pis("cst_pis", "base_calculo_pis", "aliquota_pis_v310", "valor_pis", "CST_Q06", "vBC_Q07", "pPis_Q08", "vPIS_Q09",
            "qBCProd_Q10", "vAliqProd_Q11") +
        pis("cst_cofins", "base_calculo_cofins", "aliquota_cofins_v310", "valor_cofins", "CST_S06", "vBC_S07", "pcofins_S08",
            "vcofins_S11", "qBCProd_S09", "vAliqProd_S10") +
        "NULL cProdANP_L102, NULL UFCons_L120, NVL(x.valor_total_impostos, '0') vTotTrib_M02, "
        "CASE WHEN NVL(x.codigo_produto_anp, 0) <> 0 THEN NVL(x.uf_consumo, x.uf_dest) END UFCons_LA06, "
        "CASE WHEN NVL(x.codigo_produto_anp, 0) <> 0 THEN x.codigo_produto_anp END cProdANP_LA02, "
        "CASE WHEN NVL(x.codigo_produto_anp, 0) <> 0 THEN x.descricao_produto_anp END descANP_LA03, "
        "CASE WHEN NVL(x.codigo_produto_anp, 0) <> 0 THEN " + F4("x.indice_mistura") + " END pBio_LA17, "
        "x.numero_recopi nRECOPI_LB01, "
        // interstate destination of a final consumer
        "CASE WHEN " + dna + " THEN " + F2("x.base_calculo_icms_uf_destino") + " END vBCUFDest_NA03, "
        "CASE WHEN " + dna + " AND NVL(x.valor_combate_pobreza, 0) <> 0 THEN " + F2("x.base_calculo_icms_uf_destino") +
        " END vBCFCPUfDest_NA04, "
        "CASE WHEN " + dna + " THEN " + F4("x.percentual_combate_pobreza") + " END pFCPUFDest_NA05, "
        "CASE WHEN " + dna + " THEN " + F4("x.aliq_icms_interna_uf_destino") + " END pICMSUFDest_NA07, "
        "CASE WHEN " + dna + " THEN " + F2("x.aliquota_icms_inter") + " END pICMSInter_NA09, "
        "CASE WHEN " + dna + " THEN " + F4("x.percentual_icms_inter_part") + " END pICMSInterPart_NA11, "
        "CASE WHEN " + dna + " THEN " + F2("x.valor_combate_pobreza") + " END vFCPUFDest_NA13, "
        "CASE WHEN " + dna + " THEN " + F2("x.valor_icms_inter_uf_destino") + " END vICMSUFDest_NA15, "
        "CASE WHEN " + dna + " THEN " + F2("x.valor_icms_inter_uf_rem") + " END vICMSUFRemet_NA17, "
        "NULL xPED_I30, NULL nItemPed_I31, "
        "SUBSTR(TRIM(x.pedido_cliente), 1, 15) xPED_I60, "
        "CASE WHEN x.pedido_cliente IS NOT NULL THEN LPAD(NVL(TO_CHAR(x.pedido_cliente_item), "
        "  TO_CHAR((SELECT COUNT(*) FROM kodru_nfe.vw_item_nfe2 j WHERE j.id_nota_fiscal = x.id_nota_fiscal "
        "          AND j.numero_item <= x.numero_item))), 6, '0') END nItemPed_I61, "
        // must stay the last column
        "x.id_item_nota "
        "FROM (SELECT i.*, n.origem origem_nota, n.uf_dest, n.identificacao_ie_destinatario, n.codigo_empresa, "
        "        pr.sequencial_produto, pr.apuracao_quantidade_expedida, pr.quantidade_embalagem, "
        "        (SELECT MAX(k.name) FROM kodru.parameters k) instalacao, "
        "        CASE WHEN n.uf_dest = 'EX' THEN 3 WHEN n.uf_dest = n.uf_emit THEN 1 ELSE 2 END iddest, "
        "        CASE WHEN n.consumidor_final_dest = 1 OR NVL(n.valor_icms_inter_uf_destino, 0) > 0 "
        "               OR n.inscricao_estadual_dest IS NULL OR n.identificacao_ie_destinatario IN (9, 2) THEN 1 ELSE 0 END consumidor_final, "
        "        CASE WHEN e.regime_tributario = 1 AND i.tag_icms IN ('101', '102', '103', '201', '202', '203', '300', '400', '500', '900') "
        "             THEN 'SN' WHEN SUBSTR(i.tag_icms, 1, 1) BETWEEN '0' AND '8' THEN SUBSTR(i.tag_icms, 2, 2) ELSE 'XX' END c "
        "      FROM kodru_nfe.vw_item_nfe2 i, kodru_nfe.vw_nfe2 n, kodru_fis.empresa e, kodru_ven.produto pr "
        "     WHERE i.id_nota_fiscal = :id_nota_fiscal AND n.id_nota_fiscal = i.id_nota_fiscal "
        "       AND e.codigo_empresa = n.codigo_empresa AND TO_CHAR(pr.codigo_produto(+)) = i.codigo_produto) x "
        "ORDER BY x.numero_item";
}

// Gives the first column of the first row. No row and a NULL column both come back as a Null
// Variant, so a caller that must tell them apart cannot use this.
Variant Valor(const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params) {
    QueryPtr q = Consulta(sql);
    // Unlike Param, this takes for granted that the statement contains each name in the list; pass
    // just the names the SQL really has.
    for (const auto& [n, v] : params) q->ParamByName(n)->SetValue(v);
    q->Open();
    return q->IsEmpty() ? Variant() : q->Fields.Fields(0)->Value();
}

// Sets a parameter only where the statement has it (the layouts' branches differ).
void Param(TQuery& q, const std::string& nome, const Variant& v) {
    q.ParamCount();
    // A name the statement lacks is passed over without a sign. That lets one list of binds serve
    // both layouts, but a misspelt name also goes unnoticed here and leaves its variable unbound.
    if (TParam* p = q.Params.FindParam(nome)) p->SetValue(v);
}

// Runs one statement bound to the note (or item) and appends one part per row.
void ParteTX2(TStringList& lista, const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params,
              const std::string& grupo) {
    // grupo names the part that wraps each row. A statement without rows appends nothing, so
    // callers need no check of their own before asking for an optional group.
    QueryPtr q = Consulta(sql);
    for (const auto& [n, v] : params) q->ParamByName(n)->SetValue(v);
    q->Open();
    escreverParteTX2(lista, *q, grupo);
}

// The first row's fields, no part lines.
void CamposTX2(TStringList& lista, const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params) {
    // Later rows are ignored, so the statement's ORDER BY decides what is written; Q_ObsCont
    // depends on this to pick one observation out of several candidates.
    QueryPtr q = Consulta(sql);
    for (const auto& [n, v] : params) q->ParamByName(n)->SetValue(v);
    q->Open();
    // No row means no line at all. The fields go straight into whatever block is open at that
    // moment, the header or an item, so the place of the call matters.
    if (!q->IsEmpty()) {
        q->First();
        escreverCamposTX2(lista, *q);
    }
}

// A document referred to by its paper data: state code, year and month, issuer, model, series, number.
std::string RefNF(const std::string& r, const std::string& cond, const std::string& modelo) {
    // The condition is repeated in each column so that the six fields are filled or NULL together.
    // modelo is SQL text: a quoted literal such as '01' or a column name. An issue date in March
    // 2024 gives AAMM '2403'. The fragment ends in a comma and must be followed by another column.
    return "CASE WHEN " + cond + " THEN " + r + ".codigo_uf END cUF_BA04, "
           "CASE WHEN " + cond + " THEN TO_CHAR(" + r + ".data_emissao, 'YYMM') END AAMM_BA05, "
           "CASE WHEN " + cond + " THEN " + r + ".cnpj_cpf END CNPJ_BA06, "
           "CASE WHEN " + cond + " THEN " + modelo + " END mod_BA07, "
           "CASE WHEN " + cond + " THEN NVL(" + r + ".serie, '0') END serie_BA08, "
           "CASE WHEN " + cond + " THEN " + r + ".numero_documento END nNF_BA09, ";
}

// A rural producer's note by its paper data ("ISENTO" without a registration).
std::string RefNFP(const std::string& r, const std::string& cond, const std::string& modelo) {
    // Its aliases BA11 to BA18 differ from those of RefNF, so one SELECT can hold both fragments,
    // each under its own condition. The document's length decides the field: 14 characters fill
    // the CNPJ, fewer the CPF, and a missing document leaves both NULL.
    return "CASE WHEN " + cond + " THEN " + r + ".codigo_uf END cUF_BA11, "
           "CASE WHEN " + cond + " THEN TO_CHAR(" + r + ".data_emissao, 'YYMM') END AAMM_BA12, "
           "CASE WHEN " + cond + " AND LENGTH(" + r + ".cnpj_cpf) = 14 THEN " + r + ".cnpj_cpf END CNPJ_BA13, "
           "CASE WHEN " + cond + " AND LENGTH(" + r + ".cnpj_cpf) < 14 THEN " + r + ".cnpj_cpf END CPF_BA14, "
           "CASE WHEN " + cond + " THEN NVL(" + r + ".inscricao_estadual, 'ISENTO') END IE_BA15, "
           "CASE WHEN " + cond + " THEN " + modelo + " END mod_BA16, "
           "CASE WHEN " + cond + " THEN NVL(" + r + ".serie, '0') END serie_BA17, "
           "CASE WHEN " + cond + " THEN " + r + ".numero_documento END nNF_BA18, ";
}

// The nine reference statements in the order the text takes them.
std::vector<std::string> Q_TagsNFeReferencias(bool v3) {
    // This fragment already contains WHERE, so it has to close the FROM list; the statements put
    // their own table before it and go on with AND. The aliases n, r and d are shared by the
    // conditions below and must not be renamed on one side alone.
    const std::string nota = "kodru_nfe.vw_nfe2 n WHERE n.id_nota_fiscal = :id_nota";
    const std::string ref = "kodru_nfe.vw_nfe_referencia2 r";
    const std::string dev = "kodru_nfe.nota_fiscal_devolucao d";
    // NOT IN on a NULL situation would be unknown and drop the row, so NVL turns it into a blank
    // and the document counts as active.
    const std::string ativo = "NVL(d.situacao, ' ') NOT IN ('C', 'G')";
    // complement of an earlier entry: its supplier key, else its own key when authorised, else its data
    const std::string chaveComp = "NVL(r.chave_fornecedor, CASE WHEN r.situacao = 'A' THEN r.chave_acesso END)";
    // Paper data stand in when no usable key was found. Layout 3.10 accepts them for finalities
    // other than 3, layout 4.00 for finality 2 alone. A finality 1 note without a key therefore
    // fills the BA04 to BA09 fields in 3.10 and leaves them NULL in 4.00.
    const std::string papelComp = "(" + chaveComp + " IS NULL AND n.finalidade_emissao " + (v3 ? "<> 3" : "= 2") + ")";
    // Finality 3 sends the same missing-key case to the rural producer fields. It cannot be true
    // together with the paper condition in either layout, so a row never fills both groups.
    const std::string produtorComp = "(" + chaveComp + " IS NULL AND n.finalidade_emissao = 3)";
    // returned documents
    const std::string chaveDev = "(NVL(d.modelo_documento, ' ') = '55' AND (NVL(d.situacao, ' ') = 'A' OR (NVL(d.origem, ' ') IN ('FE', 'ES') AND NVL(d.eletronica, 1) = 1)))";
    // chaveDev wraps its columns in NVL, so it is true or false and never unknown; NOT would
    // otherwise turn a NULL into a lost document. A producer's note is recognised by its type
    // 'NFP', or by origin 'FE' or 'ES' with the electronic flag at 0.
    const std::string produtorDev = "(NOT " + chaveDev + " AND NVL(d.modelo_documento, ' ') <> '57' AND "
                                    "(NVL(d.tipo_nota, ' ') = 'NFP' OR (NVL(d.origem, ' ') IN ('FE', 'ES') AND NVL(d.eletronica, 1) = 0)))";
    // The remainder. Together with the key, producer and model 57 cases it splits the returned
    // documents so that each one lands in exactly one group. Model '01' with no type, origin or
    // situation ends here and keeps its own model in mod_BA07.
    const std::string papelDev = "(NOT " + chaveDev + " AND NVL(d.modelo_documento, ' ') <> '57' AND NOT " + produtorDev + ")";
    // Limited to incoming notes. The key is chosen in steps: the supplier's, then the earlier
    // entry's own key if its situation is 'A', then none, which leads to the paper or producer
    // fields. gerarReferencias knows this statement by its position 0.
    const std::string Q_TagsNFeRefComplementoEntrada =
        "SELECT " + chaveComp + " refNFe_BA02, " + RefNF("r", papelComp, "'01'") + RefNFP("r", produtorComp, "'04'") +
            "r.id_nota_fiscal chave FROM " + ref + ", " + nota +
            " AND r.id_nota_fiscal = n.id_nota_fiscal AND r.tipo_referencia = 'COMPLEMENTO' AND n.tipo_documento = 0 "
            "ORDER BY r.id_referencia";
    // Grouped by key so that a document linked several times yields one reference, placed where
    // its first link stands. Rows with a situation other than 'F' or 'A' are left out.
    const std::string Q_nfRef_Exportacao_indireta =
        "SELECT r.chave_acesso refNFe_BA02, MIN(r.id_referencia) chave FROM " + ref + ", " + nota +
            " AND r.id_nota_fiscal = n.id_nota_fiscal AND r.tipo_referencia = 'EXPORTACAO_INDIRETA' "
            "AND n.tipo_documento = 1 AND n.finalidade_emissao = 1 AND r.situacao IN ('F', 'A') "
            "GROUP BY r.chave_acesso ORDER BY MIN(r.id_referencia)";
    // For finality 4. Models 2D, 2B, 65 and 59 are excluded here because the ECF and coupon
    // statements below pick them up; letting them in would refer to the same coupon twice. Model
    // 57 puts its key in refCTe_BA19 instead of refNFe_BA02.
    const std::string Q_TagsNFeRefDevolucao =
        "SELECT CASE WHEN " + chaveDev + " THEN d.chave_acesso END refNFe_BA02, " + RefNF("d", papelDev, "d.modelo_documento") +
            RefNFP("d", produtorDev, "'04'") +
            "CASE WHEN d.modelo_documento = '57' THEN d.chave_acesso END refCTe_BA19, d.id_nota_fiscal_devolucao chave FROM " +
            dev + ", " + nota + " AND d.id_nota_fiscal = n.id_nota_fiscal AND n.finalidade_emissao = 4 AND " + ativo +
            " AND NVL(d.modelo_documento, ' ') NOT IN ('2D', '2B', '65', '59') ORDER BY d.id_nota_fiscal_devolucao";
    // The NOT EXISTS skips a key already recorded among the returned documents of this note, which
    // keeps it from being named twice even in the mode that does no filtering in gerarReferencias.
    // A missing model counts as '55'.
    const std::string Q_TagsNFeRefEntradaDocumentos =
        "SELECT r.chave_acesso refNFe_BA02, r.id_referencia chave FROM " + ref + ", " + nota +
            " AND r.id_nota_fiscal = n.id_nota_fiscal AND r.tipo_referencia = 'ENTRADA' AND n.tipo_documento = 0 "
            "AND NVL(r.modelo, '55') = '55' AND NVL(r.situacao, ' ') NOT IN ('C', 'G') "
            "AND NOT EXISTS (SELECT 1 FROM " + dev + " WHERE d.id_nota_fiscal = n.id_nota_fiscal AND d.chave_acesso = r.chave_acesso) "
            "ORDER BY r.id_referencia";
    const std::string Q_TagsNFeRefSaidaDocumentos =
        "SELECT r.chave_acesso refNFe_BA02, r.id_referencia chave FROM " + ref + ", " + nota +
            " AND r.id_nota_fiscal = n.id_nota_fiscal AND r.tipo_referencia = 'SAIDA' AND r.chave_acesso IS NOT NULL "
            "ORDER BY r.id_referencia";
    // Coupons have no access key, so this is the one statement without a refNFe_BA02 column;
    // gerarReferencias copes with that when it looks the field up. The series is padded to three
    // characters, '7' becoming '007'.
    const std::string Q_TagsNFeRefECF =
        "SELECT d.modelo_documento mod_BA21, LPAD(d.serie, 3, '0') nECF_BA22, d.numero_documento nCOO_BA23, "
            "d.id_nota_fiscal_devolucao chave FROM " + dev + ", " + nota +
            " AND d.id_nota_fiscal = n.id_nota_fiscal AND d.modelo_documento IN ('2D', '2B') ORDER BY d.id_nota_fiscal_devolucao";
    // These models do have a key and go out as refNFe_BA02. Unlike the returns above, no finality
    // is asked for, so a coupon linked to a note of another finality is referred to as well.
    const std::string Q_TagsNFeRefCupom =
        "SELECT d.chave_acesso refNFe_BA02, d.id_nota_fiscal_devolucao chave FROM " + dev + ", " + nota +
            " AND d.id_nota_fiscal = n.id_nota_fiscal AND d.modelo_documento IN ('65', '59') AND " + ativo +
            " ORDER BY d.id_nota_fiscal_devolucao";
    // A key, where there is one, replaces the paper fields, since the condition passed to RefNFP
    // is its absence. Model '6' is written as '04'; other models go through unchanged.
    const std::string Q_TagsNFeRefNotasProdutor =
        "SELECT p.chave_acesso refNFe_BA02, " +
            RefNFP("p", "p.chave_acesso IS NULL", "CASE WHEN p.modelo = '6' THEN '04' ELSE p.modelo END") +
            "p.id_nota_fiscal_produtor chave FROM kodru_nfe.vw_nota_fiscal_produtor2 p, " + nota +
            " AND p.id_nota_fiscal = n.id_nota_fiscal ORDER BY p.id_nota_fiscal_produtor";
    const std::string Q_TagsNFeRefDevolucaoExportIndireta =
        "SELECT r.chave_acesso refNFe_BA02, r.id_referencia chave FROM " + ref + ", " + nota +
            " AND r.id_nota_fiscal = n.id_nota_fiscal AND r.tipo_referencia = 'DEVOLUCAO_EXPORTACAO' ORDER BY r.id_referencia";
    // The order is part of the contract: it is the order in the text, it decides which statement
    // writes a repeated key first, and position 0 is exempt from the duplicate check. Inserting a
    // statement at the front would hand that exemption to the wrong one.
    return {Q_TagsNFeRefComplementoEntrada, Q_nfRef_Exportacao_indireta, Q_TagsNFeRefDevolucao,
            Q_TagsNFeRefEntradaDocumentos,  Q_TagsNFeRefSaidaDocumentos, Q_TagsNFeRefECF,
            Q_TagsNFeRefCupom,              Q_TagsNFeRefNotasProdutor,   Q_TagsNFeRefDevolucaoExportIndireta};
}

// Gives at most the state and place of departure. A row of the foreign trade view wins even when
// its columns are empty; the note's own columns are used just when no such row exists and the
// conditions of propria hold.
std::string Q_TagsNFeExportacao() {
    // The note's own data count for a nature of operation starting with 7 and origin 'A', with
    // finality 2, or with finality 1 when the category is 'EXP' and a place is filled in. Finality
    // 1 without a place leaves both fields NULL.
    const std::string propria =
        "(SUBSTR(n.codigo_natureza_operacao, 1, 1) = '7' AND n.origem = 'A' AND (n.finalidade_emissao = 2 OR "
        "(n.finalidade_emissao = 1 AND c.sub_operacao = 'EXP' AND n.local_embarque IS NOT NULL)))";
    // The outer joins keep the note's row alive when it has no foreign trade data or no category.
    // NVL on the last condition does the same for a note without an order type, which a bare
    // comparison with 'FE' would drop.
    return "SELECT NULL UFEmbarq_ZA02, NULL xLocEmbarq_ZA03, "
           "CASE WHEN ce.id_nota_fiscal IS NOT NULL THEN ce.uf_embarque WHEN " + propria + " THEN n.uf_embarque END UFSaidaPais_ZA02, "
           "CASE WHEN ce.id_nota_fiscal IS NOT NULL THEN ce.local_embarque WHEN " + propria + " THEN n.local_embarque END xLocExporta_ZA03, "
           "n.id_nota_fiscal id_nota FROM kodru_nfe.vw_nfe2 n, kodru_nfe.vw_comercio_exterior2 ce, kodru_nfe.nota_fiscal nf, "
           "kodru_ven.categoria_pedido c WHERE n.id_nota_fiscal = :id_nota AND ce.id_nota_fiscal(+) = n.id_nota_fiscal "
           "AND nf.id_nota_fiscal(+) = n.id_nota_fiscal AND c.sequencial_categoria_pedido(+) = nf.categoria "
           "AND NVL(n.tipo_ordem_venda_container, ' ') <> 'FE'";
}

// The taxpayer's observation: the first of these whose text is not empty.
std::string Q_ObsCont(bool componente) {
    // The candidates are ranked by ordem and CamposTX2 writes the first row alone. A note of
    // origin 'F' with its own observation and a container cover of 500 gets the 'Filial' pair, not
    // 'ValorContainer'. The fourth candidate, 'RCDC', exists for the component mode and answers
    // 'N' as soon as one item's product is classified 'SUB'. Empty texts are filtered inside each
    // branch, so they cannot win the ranking.
    return "SELECT xCampo_Z05, xTexto_Z06, ordem FROM ("
           "SELECT 'Filial' xCampo_Z05, n.obs_cont xTexto_Z06, 1 ordem FROM kodru_nfe.vw_nfe2 n "
           " WHERE n.id_nota_fiscal = :id_nota AND n.origem = 'F' AND TRIM(n.obs_cont) IS NOT NULL "
           "UNION ALL SELECT 'Precoce_MS', kodru_pec.pkg_acerto.numero_mapa_incentivo_precoce(n.sequencial_acerto), 2 "
           " FROM kodru_nfe.vw_nfe2 n WHERE n.id_nota_fiscal = :id_nota AND n.sequencial_acerto IS NOT NULL "
           "   AND TRIM(kodru_pec.pkg_acerto.numero_mapa_incentivo_precoce(n.sequencial_acerto)) IS NOT NULL "
           "UNION ALL SELECT 'ValorContainer', " + F2("n.valor_cobertura_container") + ", 3 FROM kodru_nfe.vw_nfe2 n "
           " WHERE n.id_nota_fiscal = :id_nota AND n.origem = 'F' AND NVL(n.valor_cobertura_container, 0) <> 0" +
           std::string(componente ? " UNION ALL SELECT 'RCDC', CASE WHEN EXISTS (SELECT 1 FROM kodru_nfe.vw_item_nfe2 i, "
                                    "kodru_ven.produto p WHERE i.id_nota_fiscal = n.id_nota_fiscal AND TO_CHAR(p.codigo_produto) = "
                                    "i.codigo_produto AND p.tipo_classificacao = 'SUB') THEN 'N' ELSE 'S' END, 4 "
                                    "FROM kodru_nfe.vw_nfe2 n, kodru_ven.parametros vp WHERE n.id_nota_fiscal = :id_nota "
                                    "AND n.origem = 'F' AND vp.codigo_empresa = n.codigo_empresa AND vp.incluir_rcdc = 1"
                                  : "") +
           ") ORDER BY ordem";
}

// Import data of one item, for incoming notes with a declaration number; otherwise no row.
// vAFRMM_I23b is filled for transport route 1 alone, from customs expenses stored as text, hence
// the TO_NUMBER with a fixed format.
std::string Q_TagsNFeItemDI() {
    // With intermediation type 1 there is no third party to name, so its state and CNPJ are left
    // out. From the 2023 technical note on, the person type also counts: a document of type 'F'
    // moves from cnpj_I23d to CPF_I23d1, and a state of 'EX' is no longer written.
    const std::string ata = "NVL(i.import_tipo_intermediador, 0) = 1";
    return "SELECT i.numero_di nDI_I19, TO_CHAR(i.data_desembaraco, 'YYYY-MM-DD') dDI_I20, "
           "TO_CHAR(i.data_desembaraco, 'YYYY-MM-DD') dDesemb_I23, i.local_desembaraco xLocDesemb_I21, "
           "i.uf_desembaraco UFDesemb_I22, "
           "CASE WHEN " + ata + " OR (:NT_2023 = 1 AND i.uf_intermediador = 'EX') THEN NULL ELSE i.uf_intermediador END ufTerceiro_I23e, "
           "i.tpvia_transporte_intermediario tpViaTransp_I23a, "
           "CASE WHEN i.tpvia_transporte_intermediario = 1 THEN " + F2("TO_NUMBER(i.despesas_aduaneiras, '999999999990.9999')") + " END vAFRMM_I23b, "
           "i.import_tipo_intermediador tpIntermedio_I23c, "
           "CASE WHEN " + ata + " OR (:NT_2023 = 1 AND NVL(i.tipo_pessoa_exportador, ' ') <> 'J') THEN NULL "
           "     ELSE i.cnpj_cpf_exportador END cnpj_I23d, "
           "CASE WHEN :NT_2023 = 1 AND i.tipo_pessoa_exportador = 'F' THEN i.cnpj_cpf_exportador END CPF_I23d1, "
           "i.id_entidade_exportador cExportador_I24, i.id_item_nota "
           "FROM kodru_nfe.vw_item_nfe2 i, kodru_nfe.vw_nfe2 n WHERE i.id_item_nota = :id_item_nota "
           "AND n.id_nota_fiscal = i.id_nota_fiscal AND n.tipo_documento = 0 AND i.numero_di IS NOT NULL";
}

std::string Q_TagsNFeItemDIAdicoes() {
    // nSeqAdic_I27 counts the additions of the entry item up to the current id, so ids 51, 58 and
    // 60 become 1, 2 and 3, in step with the ORDER BY. The drawback number comes from the entry
    // item, outer joined so that a missing one does not lose the addition.
    return "SELECT a.numero_adicao nAdicao_I26, (SELECT COUNT(*) FROM kodru_mat.item_entrada_adicao b "
           "  WHERE b.sequencial_item_entrada = a.sequencial_item_entrada "
           "    AND b.id_item_entrada_adicao <= a.id_item_entrada_adicao) nSeqAdic_I27, "
           "a.codigo_fabricante cFabricante_I28, "
           "CASE WHEN NVL(a.valor_desconto, 0) <> 0 THEN " + F2("a.valor_desconto") + " END vDescDI_I29, "
           "ie.numero_acdraw nDraw_I29a, a.id_item_entrada_adicao "
           "FROM kodru_nfe.vw_item_nfe2 i, kodru_mat.item_entrada_adicao a, kodru_mat.item_entrada ie "
           "WHERE i.id_item_nota = :id_item_nota AND a.sequencial_item_entrada = i.sequencial_item_entrada "
           "AND ie.sequencial_item_entrada(+) = a.sequencial_item_entrada ORDER BY a.id_item_entrada_adicao";
}

std::string Q_TagsNFeItemCredPresumido() {
    // The test on the value makes the group disappear for an item without presumed credit, instead
    // of being sent with zeros. The company's own choice to send the group is checked by the
    // caller, not here.
    return "SELECT i.cod_ajuste_presumido_apuracao cCredPresumido_I05h, " + F4("i.aliquota_credito_presumido") +
           " pCredPresumido_I05i, " + F2("i.valor_credito_presumido") + " vCredPresumido_I05j, i.id_item_nota "
           "FROM kodru_nfe.vw_item_nfe2 i WHERE i.id_item_nota = :id_item_nota AND NVL(i.valor_credito_presumido, 0) > 0";
}

// An item sold from a container of the order.
std::string Q_TagsNFeItemExportacao() {
    // An item not linked to a container product gives no row and so no lines. The container itself
    // is outer joined: the drawback number still goes out when the container row is missing, with
    // nRE_I53 left NULL.
    return "SELECT cp.numero_drawback nDraw_I51, c.numero_re nRE_I53, NULL chNFe_I54, NULL qExport_I55, i.id_item_nota "
           "FROM kodru_nfe.vw_item_nfe2 i, kodru_ven.container_produto cp, kodru_ven.container c "
           "WHERE i.id_item_nota = :id_item_nota AND cp.id_container_produto = i.id_container_produto "
           "AND c.id_container(+) = cp.id_container";
}

// The line's quantity spread over the rows of a group: each row the quantity divided evenly and
// cut at four decimals, the first one taking what the cut left over.
std::string QuantidadeRepartida(const std::string& linhas, const std::string& primeira) {
    // linhas is a subquery counting the rows of the same group as the current row, so it is at
    // least 1 wherever this expression is evaluated and the division cannot hit zero. TRUNC rather
    // than ROUND keeps the parts from adding up to more than the line.
    const std::string parte = "TRUNC(i.qtd_semformatar / " + linhas + ", 4)";
    // For 10 units over three rows the part is 3.3333; the first row takes 10 - 3.3333 * 2 =
    // 3.3334 and the sum is again 10. primeira must be true for exactly one row of the group, or
    // the total drifts.
    return F4("CASE WHEN " + primeira + " THEN i.qtd_semformatar - " + parte + " * (" + linhas + " - 1) ELSE " + parte + " END");
}

// The return (finality 4) of a stand-alone note: the export lines of the item's service line, each
// naming the entry document behind the export.
std::string SqlDetExportDevolucaoAvulsa() {
    // Counts the export lines of the same service line that the outer row x belongs to, which
    // gives the divisor for the quantity of this branch.
    const std::string linhas = "(SELECT COUNT(*) FROM kodru_mat.item_nota_exportacao m "
                               "WHERE m.sequencial_item_nota_servico = x.sequencial_item_nota_servico)";
    // The lowest id marks the row that takes the remainder, a choice that stays the same from one
    // run to the next.
    const std::string primeira = "x.id_item_nota_exportacao = (SELECT MIN(m.id_item_nota_exportacao) FROM "
                                 "kodru_mat.item_nota_exportacao m WHERE m.sequencial_item_nota_servico = x.sequencial_item_nota_servico)";
    // Starts with UNION ALL because it is glued onto the statement of Q_DetExportIndireta, and
    // must keep that statement's four columns in number, type and order. The offset added to the
    // id sorts these rows after those of the other two branches.
    return "UNION ALL SELECT LPAD(x.numero_re, 12, '0'), ne.chave_acesso_nfe, " + QuantidadeRepartida(linhas, primeira) +
           ", 2000000000 + x.id_item_nota_exportacao FROM kodru_nfe.vw_item_nfe2 i, kodru_nfe.vw_nfe2 n, "
           "kodru_mat.item_nota_servico s, kodru_mat.item_nota_exportacao x, kodru_mat.nota_entrada ne "
           "WHERE i.id_item_nota = :id_item_nota AND n.id_nota_fiscal = i.id_nota_fiscal AND n.finalidade_emissao = 4 "
           "AND n.origem = 'A' AND s.id_item_nota = i.id_item_nota "
           "AND x.sequencial_item_nota_servico = s.sequencial_item_nota_servico "
           "AND ne.sequencial_nota_entrada = x.sequencial_nota_entrada";
}

// The export registrations of the line, then, for an indirect export through containers, one row
// per inbound note of the container with the line's quantity spread over them. The in-process
// text also takes the export lines of the service line of a stand-alone note's return, one row
// per entry document they name, with the quantity spread the same way.
std::string Q_DetExportIndireta(bool componente) {
    // Inside this count k is the subquery's own row and hides the outer k; the link to the outer
    // query is c.id_container.
    const std::string linhas = "(SELECT COUNT(*) FROM kodru_ven.container_nota_entrada k WHERE k.id_container = c.id_container)";
    // Here k is the outer row, compared with the lowest id of its container, while the subquery
    // uses m to avoid the clash.
    const std::string primeira = "k.id_container_nota_entrada = (SELECT MIN(m.id_container_nota_entrada) FROM "
                                 "kodru_ven.container_nota_entrada m WHERE m.id_container = c.id_container)";
    // The fourth column is a sort key across the branches: plain ids for the registrations, ids
    // plus 1000000000 for the container notes, plus 2000000000 for the stand-alone returns. Ids 7,
    // 3 and 1 sort as 7, 1000000003 and 2000000001, which keeps the blocks apart as long as the
    // ids stay below the step. Registrations keep their own stored quantity. The container branch
    // needs the indirect-export flag on both the category and the container.
    return "SELECT SUBSTR(e.numero_re, 1, 12) nRE_I53, e.chave_acesso chNFe_I54, " + F4("e.quantidade") + " qExport_I55, "
           "e.id_item_nota_exportacao ordem FROM kodru_nfe.item_nota_exportacao e, kodru_nfe.vw_item_nfe2 i, kodru_nfe.vw_nfe2 n "
           "WHERE e.id_item_nota = :id_item_nota AND i.id_item_nota = e.id_item_nota AND n.id_nota_fiscal = i.id_nota_fiscal "
           "AND n.tipo_documento = 1 "
           "UNION ALL "
           "SELECT LPAD(c.numero_re, 12, '0'), k.chave_acesso_fornecedor, " + QuantidadeRepartida(linhas, primeira) +
           ", 1000000000 + k.id_container_nota_entrada FROM kodru_nfe.vw_item_nfe2 i, kodru_nfe.vw_nfe2 n, kodru_nfe.nota_fiscal nf, "
           "kodru_ven.categoria_pedido g, kodru_ven.container_produto cp, kodru_ven.container c, kodru_ven.container_nota_entrada k "
           "WHERE i.id_item_nota = :id_item_nota AND n.id_nota_fiscal = i.id_nota_fiscal AND nf.id_nota_fiscal = n.id_nota_fiscal "
           "AND g.sequencial_categoria_pedido = nf.categoria AND g.sub_operacao = 'EXP' AND g.venda_exportacao_indireta = 1 "
           "AND (n.tipo_documento = 1 OR n.finalidade_emissao = 4) "
           "AND cp.id_container_produto = i.id_container_produto AND c.id_container = cp.id_container "
           "AND c.exportacao_indireta = 1 AND k.id_container = c.id_container " +
           (componente ? SqlDetExportDevolucaoAvulsa() + " " : std::string()) + "ORDER BY 4";
}

std::string Q_TagsNFeItemIndicadorOrigemCombustivel() {
    // One row per producing state registered for the product, so a blend from two states gives two
    // LA18 parts and a product without origins none. A state missing from the state table still
    // goes out, without its code.
    return "SELECT NVL(o.indicador_exportacao, 0) indImport_LA19, es.codigo_orgao_sefaz cUFOrig_LA20, " +
           F4("o.percentual_origem_uf") + " pOrig_LA21, o.id_produto_origem_combustivel "
           "FROM kodru_nfe.vw_item_nfe2 i, kodru_ven.produto p, kodru_ven.produto_origem_combustivel o, kodru_mat.estado es "
           "WHERE i.id_item_nota = :id_item_nota AND TO_CHAR(p.codigo_produto) = i.codigo_produto "
           "AND o.sequencial_produto = p.sequencial_produto AND es.uf(+) = o.uf_produtor "
           "ORDER BY o.id_produto_origem_combustivel";
}

const char* const Q_buscaDrawBack = "SELECT numero_drawnback FROM kodru_nfe.vw_item_nfe2 WHERE id_item_nota = :id_item_nota";

// detExport parts of the line; the drawback number goes as stored, neither flattened nor trimmed.
void ExportacaoIndireta(TStringList& lista, const Variant& item, bool componente) {
    // Read apart from the export rows because it belongs to the item: the same number is repeated
    // in each detExport, and it may exist when there are no export rows at all.
    const Variant draw = Valor(Q_buscaDrawBack, {{"id_item_nota", item}});
    QueryPtr q = Consulta(Q_DetExportIndireta(componente));
    Param(*q, "id_item_nota", item);
    q->Open();
    // The nesting is detExport outside and ExportInd inside, with the drawback line between the
    // two openings. Moving that line below INCLUIRPARTE=ExportInd would place it in the inner
    // group.
    for (q->First(); !q->Eof(); q->Next()) {
        lista.Add("INCLUIRPARTE=detExport");
        if (!draw.IsNullOrEmpty()) lista.Add("nDraw_I51=" + draw.AsString());
        lista.Add("INCLUIRPARTE=ExportInd");
        escreverCamposTX2(lista, *q);
        lista.Add("SALVARPARTE=ExportInd");
        lista.Add("SALVARPARTE=detExport");
    }
    // IsEmpty speaks of the result set, not of the cursor, so after a loop over rows it is still
    // false and this block is skipped. It serves the item with a drawback number and no export
    // rows, which still needs one detExport part.
    if (q->IsEmpty() && !draw.IsNullOrEmpty()) {
        lista.Add("INCLUIRPARTE=detExport");
        lista.Add("nDraw_I51=" + draw.AsString());
        lista.Add("SALVARPARTE=detExport");
    }
}

// The card payment of a note whose order is charged by card: the order's last transaction.
std::string Q_TagsNFePagamentoCartao(bool componente) {
    // "AMEREICAN EXPRESS" is how the brand table has always spelt it; both spellings are Amex.
    const char* bandeiras[][2] = {
        {"VISA", "01"}, {"MASTERCARD", "02"}, {"AMERICAN EXPRESS", "03"}, {"AMEREICAN EXPRESS", "03"}, {"SOROCRED", "04"},
        {"DINERS CLUB", "05"}, {"ELO", "06"}, {"HIPERCARD", "07"}, {"AURA", "08"}, {"CABAL", "09"}, {"ALELO", "10"},
        {"BANES CARD", "11"}, {"CALCARD", "12"}, {"CREDZ", "13"}, {"DISCOVER", "14"}, {"GOODCARD", "15"},
        {"GREENCARD", "16"}, {"HIPER", "17"}, {"JCB", "18"}, {"MAIS", "19"}, {"MAXVAN", "20"}, {"POLICARD", "21"},
        {"REDECOMPRAS", "22"}, {"SODEXO", "23"}, {"VALECARD", "24"}, {"VEROCHEQUE", "25"}, {"VR", "26"}, {"TICKET", "27"}};
    // The brand is matched whole after trimming and upper-casing: ' Visa ' gives '01', while a
    // longer name that merely contains VISA falls to '99', as does a missing brand.
    std::string band = "DECODE(UPPER(TRIM(h.bandeira))";
    for (const auto& b : bandeiras) band += std::string(", '") + b[0] + "', '" + b[1] + "'";
    band += ", '99')";
    // A note without a payment code of its own counts as '03' here, since the statement is limited
    // to orders charged by card.
    const std::string forma = "NVL(n.forma_pgto_sefaz, '03')";
    const std::string saida = "n.tipo_documento = 1";
    // The joins run from note to outgoing note to order, and demand a charge type 'CT' and a
    // recorded transaction; if one link is missing there is no row and gerarPagamentoTX2 falls
    // back to the ordinary payment. Once :NT_INTERMED is 1, CNPJ_YA05 holds the intermediary when
    // the header announced one, else the acquirer for outgoing notes. Before that it is the
    // acquirer in all cases. A new attempt on the card replaces the old one because the highest
    // transaction id wins.
    return "SELECT " + forma + " TPAG_YA02, "
           "CASE WHEN " + forma + " = '99' AND :NT_XPAG = 1 THEN n.desc_meio_pagamento_sefaz END xPag_YA02a, " +
           F2("n.valor_total_nota") + " VPAG_YA03, "
           "CASE WHEN :NT_PAG = 1 AND LENGTH(h.cnpj_credenciadora) > 11 THEN LPAD(kodru.so_numero(h.cnpj_credenciadora), 14, '0') "
           "END CNPJPag_YA03c, " +
           std::string(componente ? "CASE WHEN :NT_PAG = 1 AND LENGTH(h.cnpj_credenciadora) > 11 THEN (SELECT en.uf "
                                    "FROM kodru_ven.entidade en WHERE en.id_entidade = (SELECT MIN(e1.id_entidade) "
                                    "FROM kodru_ven.entidade e1 WHERE kodru.so_numero(e1.cpf_cnpj) = "
                                    "kodru.so_numero(h.cnpj_credenciadora))) END"
                                  : "NULL") +
           " UFPag_YA03d, "
           "CASE WHEN " + saida + " THEN '1' END TPINTEGRA_YA04A, "
           "CASE WHEN :NT_INTERMED = 1 THEN CASE WHEN :ENVIOU_B25C = '1' THEN :CNPJ_INTERMED "
           "  WHEN " + saida + " THEN h.cnpj_credenciadora END ELSE h.cnpj_credenciadora END CNPJ_YA05, " +
           band + " TBAND_YA06, h.codigo_autorizacao CAUT_YA07, "
           "CASE WHEN :NT_PAG = 1 THEN CASE WHEN e.tipo_pessoa = 'F' THEN NULL "
           "  WHEN (SELECT MAX(codigo_pais_empresa) FROM kodru.config_kodru) = 5860 THEN kodru.so_numero(e.cgc) "
           "  ELSE LPAD(kodru.so_numero(e.cgc), 14, '0') END END CNPJReceb_YA07a, "
           "'0.00' VTROCO_YA09, h.id_historico_transacao_cartao chave "
           "FROM kodru_nfe.vw_nfe2 n, kodru_nfe.nota_fiscal nf, kodru_mat.nota_saida s, kodru_ven.pedido p, "
           "kodru_fin.especie_cobranca ec, kodru_ven.historico_transacao_cartao h, kodru_fis.empresa e "
           "WHERE n.id_nota_fiscal = :ID_NOTA_FISCAL AND nf.id_nota_fiscal = n.id_nota_fiscal "
           "AND s.sequencial_nota_saida = nf.sequencial_nota_saida AND p.sequencial_pedido = s.sequencial_pedido "
           "AND ec.id_especie_cobranca = p.id_especie_cobranca AND ec.tipo = 'CT' AND e.codigo_empresa(+) = n.codigo_empresa "
           "AND h.id_historico_transacao_cartao = (SELECT MAX(h2.id_historico_transacao_cartao) "
           "  FROM kodru_ven.historico_transacao_cartao h2 WHERE h2.sequencial_pedido = p.sequencial_pedido)";
}

// A column of the bank agency that holds the account of the note's first receivable title (the
// boleto's paying agent).
std::string SqlAgenciaPrimeiroTitulo(const std::string& coluna) {
    // A scalar subquery tied to an outer alias n with id_nota_fiscal, so it works just inside such
    // a query. coluna needs the prefix a. The lowest title id counts as the first title; a note
    // without titles, or a title without a default account, gives NULL rather than losing the
    // payment row.
    return "(SELECT " + coluna + " FROM kodru_fin.titulo_receber t, kodru_fin.conta_corrente cc, kodru_fin.agencia a "
           "WHERE t.sequencial_titulo_receber = (SELECT MIN(r.sequencial_titulo_receber) "
           "  FROM kodru_nfe.nota_fiscal nf, kodru_fin.relacionamento_titulo_receber r "
           "  WHERE nf.id_nota_fiscal = n.id_nota_fiscal AND r.sequencial_nota_saida = nf.sequencial_nota_saida) "
           "AND cc.sequencial_conta_corrente = t.seq_conta_corrente_default AND a.sequencial_agencia = cc.sequencial_agencia)";
}

// The invoice, only when an installment above 0 exists.
const std::string Q_TagsNFeFatura =
    "SELECT numero_fatura nFat_Y03, " + F2("valor_original") + " vOrig_Y04, "
    "CASE WHEN :ambiente = 2 OR SYSDATE >= TO_DATE('03/09/2018', 'DD/MM/YYYY') OR " + F2("NVL(valor_desconto, 0)") +
    " <> '0.00' THEN " + F2("NVL(valor_desconto, 0)") + " END vDesc_Y05, " + F2("valor_liquido") + " vLiq_Y06, "
    "id_nota_fiscal id_nota FROM kodru_nfe.vw_fatura2 WHERE id_nota_fiscal = :id_nota AND valor_parcela > 0 "
    "ORDER BY numero_parcela";

// The installments above 0, numbered from "001" by number, due date and value.
const std::string Q_TagsNFeDuplicatas =
    "SELECT LPAD(TO_CHAR((SELECT COUNT(*) FROM kodru_nfe.vw_fatura2 g WHERE g.id_nota_fiscal = f.id_nota_fiscal "
    "AND g.valor_parcela > 0 AND (g.numero_parcela < f.numero_parcela OR (g.numero_parcela = f.numero_parcela "
    "AND g.data_vencimento <= f.data_vencimento)))), 3, '0') nDup_Y08, "
    "TO_CHAR(f.data_vencimento, 'YYYY-MM-DD') dVenc_Y09, " + F2("f.valor_parcela") + " vDup_Y10, "
    "f.id_nota_fiscal id_nota FROM kodru_nfe.vw_fatura2 f WHERE f.id_nota_fiscal = :id_nota "
    "AND f.valor_parcela > 0 ORDER BY f.numero_parcela, f.data_vencimento, f.valor_parcela";

// One AUTXML part per person allowed to fetch the XML. A document of 14 characters goes to the
// CNPJ field and a shorter one to the CPF field, never to both.
const char* const Q_TagsNFeAutorizaXML =
    "SELECT CASE WHEN LENGTH(cnpj_cpf) = 14 THEN cnpj_cpf END CNPJ_GA02, "
    "CASE WHEN LENGTH(cnpj_cpf) < 14 THEN cnpj_cpf END CPF_GA03, id_entidade chave "
    "FROM kodru_nfe.nota_fiscal_autoriza_xml WHERE id_nota_fiscal = :id_nota ORDER BY id_entidade";


// The ordinary payment of a note without a card payment (layout 4.00).
const std::string Q_ParteNFe =
    "SELECT tpag TPAG_YA02, CASE WHEN :NT_XPAG = 1 THEN desc_meio_pagamento_sefaz END XPAG_YA02A, "
    "CASE WHEN tpag = '90' OR finalidade_emissao <> 1 THEN '0.00' ELSE " + F2("valor_total_nota") + " END VPAG_YA03, "
    "CASE WHEN :NT_PAG = 1 AND tpag = '15' THEN LPAD(kodru.so_numero(cnpj_agencia_pag), 14, '0') END CNPJPag_YA03c, "
    "CASE WHEN :NT_PAG = 1 AND tpag = '15' THEN uf_agencia_pag END UFPag_YA03d, "
    "CASE WHEN tipo_documento = 1 AND (tpag IN ('03', '04') OR :ENVIOU_B25C = '1') THEN '1' END TPINTEGRA_YA04a, "
    "CASE WHEN tipo_documento = 1 AND :ENVIOU_B25C = '1' AND :NT_INTERMED = 1 THEN :CNPJ_INTERMED END CNPJ_YA05, "
    "NULL CNPJReceb_YA07a, id_nota_fiscal chave FROM ("
    "  SELECT n.*, CASE WHEN n.forma_pgto_sefaz IS NOT NULL THEN n.forma_pgto_sefaz "
    "    WHEN n.finalidade_emissao = 1 THEN CASE WHEN n.tipo_documento = 0 THEN '99' "
    "      ELSE DECODE(n.tipo_cobranca, 'AV', '01', 'CH', '02', 'CA', '05', 'CO', '15', '99') END "
    "    ELSE '90' END tpag, " + SqlAgenciaPrimeiroTitulo("a.cnpj") + " cnpj_agencia_pag, " +
    SqlAgenciaPrimeiroTitulo("a.uf") + " uf_agencia_pag FROM kodru_nfe.vw_nfe2 n WHERE n.id_nota_fiscal = :ID_NOTA_FISCAL)";

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

// Returns the Base64 text of the SHA-1 of code and key joined together. A 20-byte digest makes six
// full groups and one of two bytes, so the result has 28 characters and ends in a single '='.
std::string TGeradorTX2NFe::hashCSRT(const std::string& csrt, const std::string& chave) {
    // The code comes first and the access key second, with nothing between them; swapping them
    // gives a different hash.
    auto d = SHA1Digest(csrt + chave);
    std::string out;
    for (size_t i = 0; i < d.size(); i += 3) {
        // Three bytes are packed into 24 bits, with zeros for bytes past the end. The last two
        // bytes 4D 61 (hex) pack to 4D6100, which splits into the sextets 19, 22, 4 and 0.
        unsigned v = d[i] << 16 | (i + 1 < d.size() ? d[i + 1] << 8 : 0) | (i + 2 < d.size() ? d[i + 2] : 0);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        // The positions that stand for missing bytes become '=' instead of the 'A' their zero bits
        // would give: the two bytes above come out as 'TWE='.
        out += i + 1 < d.size() ? kBase64[(v >> 6) & 63] : '=';
        out += i + 2 < d.size() ? kBase64[v & 63] : '=';
    }
    return out;
}

// Asks the database from when a technical note holds for a company, document model, note version
// and environment. Null means no date is known. Callers that need the date itself, for a message
// or a second comparison, use this; the others go through notaTecnicaAplica.
Variant TGeradorTX2NFe::dataVigenciaNotaTecnica(const std::string& codigo, const std::string& modelo,
                                                const std::string& ambiente, double versao, double empresa,
                                                const char* banco) {
    QueryPtr q = Consulta("SELECT kodru_pdv.datavigencianotatecnica(:CODTECNICO, :EMPRESA, :MODELO_DOCUMENTO, :VERSAO, "
                          ":AMBIENTE) AS DATA_VIGENCIA FROM DUAL",
                          {{"CODTECNICO", Variant(codigo)}, {"EMPRESA", Variant(empresa)},
                           {"MODELO_DOCUMENTO", Variant(modelo)}, {"VERSAO", Variant(versao)}, {"AMBIENTE", Variant(ambiente)}});
    // Has to be set before Open, which is what sends the query to the database named by the
    // caller.
    q->DatabaseName = banco;
    q->Open();
    return q->IsEmpty() ? Variant() : q->Fields.Fields(0)->Value();
}

bool TGeradorTX2NFe::notaTecnicaAplica(const std::string& codigo, const std::string& modelo, const std::string& ambiente,
                                       double versao, double empresa) {
    // A missing date counts as not in force, so an unregistered technical note leaves the older
    // rules running. The comparison is with the server's clock, not the workstation's, and
    // includes the very moment of the date. Each call queries the database again, so loops should
    // keep the answer, as gerarItensTX2NFe does.
    Variant d = dataVigenciaNotaTecnica(codigo, modelo, ambiente, versao, empresa);
    return !d.IsNullOrEmpty() && d.AsDateTime() <= DataHoraServidor();
}

namespace {
// A column of the sales category of the note.
std::string CategoriaNota(int id_nota, const std::string& coluna) {
    // coluna is pasted into the SQL as it comes and cannot be a bind variable, so pass just column
    // names fixed in the code, as the two callers below do. A note without a category gives an
    // empty text.
    return VarToStr(Valor("SELECT c." + coluna + " FROM kodru_nfe.nota_fiscal n, kodru_ven.categoria_pedido c "
                          "WHERE n.id_nota_fiscal = :id AND c.sequencial_categoria_pedido = n.categoria",
                          {{"id", Variant(id_nota)}}));
}
}  // namespace

std::string TGeradorTX2NFe::cnpjIntermediadorNota(int id_nota) { return CategoriaNota(id_nota, "cnpj_intermediador"); }

std::string TGeradorTX2NFe::perfilIntermediadorNota(int id_nota) { return CategoriaNota(id_nota, "identificacao_perfil"); }

// Stops an incoming note whose category neither updates the stock on entry nor names a movement
// type for its reversal. The query looks for the offending case, so a row means refusal and an
// empty result means the note may go on. Outgoing notes return at once, and notes of an origin
// other than 'ES' pass.
void TGeradorTX2NFe::validarCategoriaNotaEntrada(int tpNF, int id_nota, const std::function<void(const std::string&, TColor)>& log) {
    if (tpNF != 0) return;
    if (log) log("Validando Categoria da Nota de Entrada", clBlack);
    QueryPtr q = Consulta(
        "SELECT c.sequencial_categoria_entrada, c.descricao FROM kodru_nfe.nota_fiscal n, kodru_mat.categoria_nota_entrada c "
        "WHERE n.id_nota_fiscal = :id_nota AND n.categoria = c.sequencial_categoria_entrada "
        "AND c.atualiza_estoque_entrada = 'N' AND c.tipo_movimentacao_cancelamento IS NULL AND n.origem = 'ES'");
    q->ParamByName("id_nota")->SetAsInteger(id_nota);
    q->Open();
    if (!q->IsEmpty())
        throw Exception("Atenção! Operação não permitida! É necessário parametrizar o Tipo de Movimentação de "
                        "Estorno(Saída) na Categoria da Nota!\rCategoria de Entrada: " +
                        q->Fields.Fields(0)->AsString() + "-" + q->Fields.Fields(1)->AsString());
    if (log) log("Categoria da Nota de Entrada Validada!!", clBlack);
}

void TGeradorTX2NFe::validarSerieEmitentePessoaFisica(int serie, bool pessoaFisica) {
    // Both limits are allowed: 920 and 969 pass, 919 and 970 throw. A company that is not a
    // natural person may use any series here.
    if (pessoaFisica && (serie < 920 || serie > 969))
        throw Exception("Atenção! Série " + std::to_string(serie) +
                        " não permitida para emitente Pessoa Física. Para este tipo de emitente utilize série entre 920 e 969");
}

void TGeradorTX2NFe::validarRegraTransportadora(int id_nota) {
    // The rule lives in a database procedure, which reports a violation by raising an error. It is
    // rethrown with a heading so that the user sees the database's message; the type of the first
    // exception is lost.
    try {
        QueryPtr q = Consulta("BEGIN kodru_nfe.pkg_nota_fiscal.validaregratransportadora(:id_nota); END;");
        q->ParamByName("id_nota")->SetAsInteger(id_nota);
        // ExecSQL and not Open, because a PL/SQL block returns no rows.
        q->ExecSQL();
    } catch (const std::exception& e) {
        throw Exception("Problemas na Validação\r" + std::string(e.what()));
    }
}

// True means the text is complete and stored. False comes from a refused payment code and leaves
// nota.NFe half built, without SALVAR, so the caller must not send it. A missing access key or a
// failed validation throws instead, again before anything is stored.
bool TGeradorTX2NFe::gerarTX2NFe(TNFe& nota) {
    nota.NFe.Clear();
    nota.NFe.Add("INCLUIR");
    const Variant id(static_cast<double>(nota.id_nota));
    // The item look-ups: the note's key when one of its items has such a code, else Null.
    auto existe = [&](const std::string& sql) { return Valor(sql, {{"id_nota", id}}).IsNullOrEmpty() ? 0 : 1; };
    // MAX without GROUP BY returns one row even when no item matches, so the 0 or 1 of existe
    // comes from a NULL in that row and not from an empty result.
    const std::string itens = "SELECT MAX(id_nota_fiscal) existe FROM kodru_nfe.vw_item_nfe2 WHERE id_nota_fiscal = :id_nota ";
    const std::string Q_existeCST900 = itens + "AND cst_icms = '900'";
    const std::string Q_ExisteCST51 = itens + "AND cst_icms IN ('051', '151', '251')";
    // Code 061 does not set this flag. Its retained amounts still reach the header, because those
    // totals are also written when they are above zero.
    const std::string Q_ExisteCSTMonofasica = itens + "AND cst_icms IN ('002', '015', '053')";
    // The outer joins make sure a note whose company lacks sales or e-document parameters still
    // gives a row, with the gaps read as defaults. With no row at all the code goes on with
    // company 0 and model 55 until the check of the access key stops it.
    QueryPtr base = Consulta(
        "SELECT n.codigo_empresa, n.chave_acesso, NVL(n.modelo_documento, '55') modelo, n.tipo_documento, "
        "NVL(v.nao_enviar_transp_op_intermun, 0) nao_envia, e.tipo_pessoa, p.envia_hash_resp_tecnico, "
        "p.csrt_resp_tecnico, p.versao_xml FROM kodru_nfe.vw_nfe2 n, kodru_ven.parametros v, kodru_fis.empresa e, kodru_nfe.parametros p "
        "WHERE n.id_nota_fiscal = :id_nota AND v.codigo_empresa(+) = n.codigo_empresa "
        "AND e.codigo_empresa(+) = n.codigo_empresa AND p.codigo_empresa(+) = n.codigo_empresa");
    base->ParamByName("id_nota")->SetValue(id);
    base->Open();
    const int empresa = base->IsEmpty() ? 0 : base->FieldByName("CODIGO_EMPRESA")->AsInteger();
    const std::string modelo = base->IsEmpty() ? "55" : base->FieldByName("MODELO")->AsString();
    // One upper-case letter is what the validity look-ups receive: 'homologacao' becomes 'H', and
    // an empty setting counts as 'P'.
    const std::string amb = ctx_.ambiente.empty() ? "P" : AnsiUpperCase(ctx_.ambiente.substr(0, 1));
    std::string hash;
    // The hash is prepared when the company sends it and has a code; otherwise it stays an empty
    // text. The header statement has the last word, because it also asks for the technical note
    // and the id of the code.
    if (!base->IsEmpty() && base->FieldByName("ENVIA_HASH_RESP_TECNICO")->AsInteger() == 1 &&
        !base->FieldByName("CSRT_RESP_TECNICO")->IsNull())
        hash = hashCSRT(base->FieldByName("CSRT_RESP_TECNICO")->AsString(), base->FieldByName("CHAVE_ACESSO")->AsString());

    // Decides the layout for the whole run, so it must be set before the header, reference, item
    // and payment steps. '3.10' gives true; '4.00' or an empty version gives false, the same
    // default as the filter at the end of Q_TagsNFe. If the two disagreed, the header would return
    // no row.
    v3_ = !base->IsEmpty() && base->FieldByName("VERSAO_XML")->AsString().rfind("3", 0) == 0;
    // The binds that follow go through Param because the two layouts do not have the same
    // variables; :NT_INTERMED100, for one, exists just in the 3.10 text.
    QueryPtr q = Consulta(Q_TagsNFe(v3_));
    Param(*q, "id_nota", id);
    Param(*q, "existeCST900", Variant(existe(Q_existeCST900)));
    Param(*q, "existeCST51", Variant(existe(Q_ExisteCST51)));
    Param(*q, "existeCSTMonofasica", Variant(existe(Q_ExisteCSTMonofasica)));
    Param(*q, "NAO_ENVIA_TRANSP", Variant(base->IsEmpty() ? 0 : base->FieldByName("NAO_ENVIA")->AsInteger()));
    Param(*q, "impressora_edoc", Variant(ctx_.impressoraEdoc));
    Param(*q, "hashCSRT", Variant(hash));
    Param(*q, "NT_INTERMED", Variant(notaTecnicaAplica("2020.006", modelo, amb, 1.10, empresa) ? 1 : 0));
    Param(*q, "NT_INTERMED100", Variant(notaTecnicaAplica("2020.006", modelo, amb, 1.00, empresa) ? 1 : 0));
    Param(*q, "NT_CSRT", Variant(notaTecnicaAplica("2020.005", modelo, amb, 1.20, empresa) ? 1 : 0));
    q->Open();
    std::string chave = q->IsEmpty() ? std::string() : Trim(q->FieldByName("ID_A03")->AsString());
    // ID_A03 is 'NFe' followed by the key, so three characters are skipped and up to 44 taken. A
    // note without a key leaves 'NFe' alone, three characters long, which gives an empty text
    // here.
    chave = chave.size() > 3 ? chave.substr(3, 44) : std::string();
    // Covers both a note without a key and a header query without rows. At this point nota.NFe
    // holds nothing but INCLUIR, and the note's stored text has not been touched.
    if (Trim(chave).empty()) throw Exception("Atenção! A Chave de acesso não foi gerada corretamente!");
    nota.chave_acesso = chave;

    for (q->First(); !q->Eof(); q->Next()) {
        const int tpNF = q->FieldByName("TPNF_B11")->AsInteger();
        // Both checks run before the first header line, so a refused note does not leave a partly
        // written header behind.
        validarCategoriaNotaEntrada(tpNF, nota.id_nota, ctx_.log);
        // base can be read without a check here: it selects from the same note view with outer
        // joins, so once the header query has a row, base has one too.
        validarSerieEmitentePessoaFisica(q->FieldByName("SERIE_B07")->AsInteger(),
                                         base->FieldByName("TIPO_PESSOA")->AsString() == "F");
        escreverCamposTX2(nota.NFe, *q);
        // References follow the header lines directly and precede the charges; the order of the
        // calls in this loop is the order of the text.
        gerarReferencias(nota.NFe, id);

        QueryPtr fatura = Consulta(Q_TagsNFeFatura);
        fatura->ParamByName("id_nota")->SetValue(id);
        QueryPtr amb2 = Consulta("SELECT identificacao_ambiente_nfe FROM kodru_nfe.parametros WHERE codigo_empresa = :e");
        amb2->ParamByName("e")->SetAsInteger(empresa);
        amb2->Open();
        // A company without a parameter row is taken as environment 2, the value that makes the
        // invoice statement write vDesc_Y05 whatever the day and the discount.
        fatura->ParamByName("ambiente")->SetValue(amb2->IsEmpty() ? Variant(2) : amb2->Fields.Fields(0)->Value());
        fatura->Open();
        // The statement gives one row per installment above zero, but the invoice fields are the
        // same in each, so one block is written from the first. A note with three installments
        // gets four blocks: the invoice, then 001, 002 and 003. Without installments above zero
        // there is no charge block at all.
        if (!fatura->IsEmpty()) {
            nota.NFe.Add("INCLUIRCOBRANCA");
            escreverCamposTX2(nota.NFe, *fatura);
            nota.NFe.Add("SALVARCOBRANCA");
            // The installments come from their own query, with their own numbering and order. Each
            // needs a separate INCLUIRCOBRANCA and SALVARCOBRANCA pair, or its fields would run
            // into those of the one before.
            QueryPtr dup = Consulta(Q_TagsNFeDuplicatas);
            dup->ParamByName("id_nota")->SetValue(id);
            dup->Open();
            for (dup->First(); !dup->Eof(); dup->Next()) {
                nota.NFe.Add("INCLUIRCOBRANCA");
                escreverCamposTX2(nota.NFe, *dup);
                nota.NFe.Add("SALVARCOBRANCA");
            }
        }
        // Export place and observation are plain header fields with no part around them, so they
        // must be written before the first INCLUIRITEM.
        CamposTX2(nota.NFe, Q_TagsNFeExportacao(), {{"id_nota", id}});
        CamposTX2(nota.NFe, Q_ObsCont(ctx_.componente), {{"id_nota", id}});
        ParteTX2(nota.NFe, Q_TagsNFeAutorizaXML, {{"id_nota", id}}, "AUTXML");
    }

    gerarItensTX2NFe(nota, empresa, modelo, amb);
    // Runs after the header, whose indIntermed_B25c line it needs to find in the text. Its false
    // is passed on at once, before SALVAR and the storing.
    if (!gerarPagamentoTX2(nota, empresa, modelo, base->IsEmpty() ? 1 : base->FieldByName("TIPO_DOCUMENTO")->AsInteger()))
        return false;
    gerarEmailTX2NFe(nota);
    nota.NFe.Add("SALVAR");
    // Storing comes last, so what is saved is a text closed by SALVAR and with its payment
    // accepted.
    gravarTX2NFe(nota);
    return true;
}

void TGeradorTX2NFe::gerarReferencias(TStringList& lista, const Variant& id) {
    const std::vector<std::string> consultas = Q_TagsNFeReferencias(v3_);
    // Outside the component mode the nine statements are written as they come, without comparing
    // keys between them; repeated documents are held back just by the conditions in the SQL.
    if (!ctx_.componente) {
        for (const std::string& sql : consultas) ParteTX2(lista, sql, {{"id_nota", id}}, "Nref");
        return;
    }
    // The first statement that refers to a key writes it; the complement and the ECF coupons
    // are always written, documents referred to by their data too.
    std::set<std::string> chaves;
    for (size_t i = 0; i < consultas.size(); ++i) {
        QueryPtr q = Consulta(consultas[i]);
        Param(*q, "id_nota", id);
        q->Open();
        // The ECF statement has no such column, so k is null there and its rows count as having no
        // key. The lookup is done once per statement, after Open.
        TField* k = q->FindField("REFNFE_BA02");
        for (q->First(); !q->Eof(); q->Next()) {
            const std::string chave = k && !k->IsNull() ? Trim(k->AsString()) : std::string();
            // Rows without a key are written regardless, since there is nothing to compare. The
            // complement, index 0, skips the check but still registers its keys below: a key it
            // has written is not repeated by a later statement. A key found in both the third and
            // the fifth statement is written by the third.
            if (!chave.empty() && i != 0 && chaves.count(chave)) continue;
            if (!chave.empty()) chaves.insert(chave);
            lista.Add("INCLUIRPARTE=Nref");
            escreverCamposTX2(lista, *q);
            lista.Add("SALVARPARTE=Nref");
        }
    }
}

// Collects the addresses of type 'FA' of the recipient ('D') and of the carrier ('T') in one
// query. numero comes back with them and stays empty when no address was found, so it cannot serve
// as a general way to read the note's number.
void TGeradorTX2NFe::buscarEmailsNFe(int id_nota, std::string& dest, std::string& numero, std::string& transp) {
    QueryPtr q = Consulta(
        "SELECT 'D' tipo, e.email, n.numero_documento FROM kodru_nfe.nota_fiscal n, kodru_ven.entidade_email e "
        "WHERE n.id_nota_fiscal = :id_nota AND e.id_entidade = n.id_entidade_dest AND e.tipo_mail = 'FA' "
        "UNION ALL SELECT 'T' tipo, e.email, n.numero_documento FROM kodru_nfe.nota_fiscal n, kodru_ven.transportadora t, "
        "kodru_ven.entidade_email e WHERE n.id_nota_fiscal = :id_nota AND t.sequencial_transportadora = n.sequencial_transportadora "
        "AND e.id_entidade = t.id_entidade AND e.tipo_mail = 'FA'");
    q->ParamByName("id_nota")->SetAsInteger(id_nota);
    q->Open();
    // The results are cleared after the query has opened, so a failing query leaves the caller's
    // strings as they were, and a note without addresses gives empty ones.
    dest.clear();
    transp.clear();
    numero.clear();
    for (q->First(); !q->Eof(); q->Next()) {
        std::string& lista = q->FieldByName("TIPO")->AsString() == "D" ? dest : transp;
        // Several addresses are joined by commas without a space. The comma depends on the list
        // being non-empty, so the first address gets none.
        lista += (lista.empty() ? "" : ",") + q->FieldByName("EMAIL")->AsString();
        numero = q->FieldByName("NUMERO_DOCUMENTO")->AsString();
    }
}

void TGeradorTX2NFe::gerarEmailTX2NFe(TNFe& nota) {
    std::string dest, transp, numero;
    buscarEmailsNFe(nota.id_nota, dest, numero, transp);
    // Without an address no e-mail line is written, not even the subject, and the text goes
    // straight on to SALVAR.
    if (Trim(dest).empty() && Trim(transp).empty()) return;
    // The carrier goes as a hidden copy when the recipient has an address too; if just one of them
    // has any, that one becomes EmailDestinatario. At this point the query gave at least one row,
    // so numero is filled for the subject below.
    if (!Trim(dest).empty() && !Trim(transp).empty()) {
        nota.NFe.Add("EmailDestinatario=" + dest);
        nota.NFe.Add("EmailCCo=" + transp);
    } else {
        nota.NFe.Add("EmailDestinatario=" + (Trim(dest).empty() ? transp : dest));
    }
    nota.NFe.Add("Assunto=NOTA FISCAL ELETRÔNICA : " + numero);
    nota.NFe.Add("Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica ");
    nota.NFe.Add("AnexaPDF=1");
}

void TGeradorTX2NFe::gerarItensTX2NFe(TNFe& nota, int empresa, const std::string& modelo, const std::string& amb) {
    // The technical notes are asked once for the whole note, since each question is a query and
    // the answers do not change from item to item.
    const bool nt2023 = notaTecnicaAplica("2023.004", modelo, amb, 1.11, empresa);
    const bool nt2019 = notaTecnicaAplica("2019.001", modelo, amb, 1.62, empresa);
    // the components' text carries the presumed credit only when the company sends it
    const bool credPresumido =
        !ctx_.componente || Valor("SELECT NVL(MAX(NVL(envia_grupo_cred_presumido_xml, 0)), 0) FROM kodru_fis.parametro_livros "
                                  "WHERE codigo_empresa = :e",
                                  {{"e", Variant(empresa)}})
                                    .AsInteger() == 1;
    // Uses the layout chosen by gerarTX2NFe. The binds again go through Param, because :NT_DESON
    // and :NT_RBC are absent from the 3.10 text.
    QueryPtr q = Consulta(Q_TagsNFeItem(v3_));
    Param(*q, "id_nota_fiscal", Variant(nota.id_nota));
    Param(*q, "NT_GTIN", Variant(notaTecnicaAplica("2020.005", modelo, amb, 1.00, empresa) ? 1 : 0));
    Param(*q, "NT_DESON", Variant(nt2023 ? 1 : 0));
    Param(*q, "NT_RBC", Variant(nt2019 ? 1 : 0));
    q->Open();
    // The parts are written between INCLUIRITEM and SALVARITEM because that is how the text ties
    // them to their item. An item without import, export or fuel data adds nothing beyond its own
    // fields.
    for (q->First(); !q->Eof(); q->Next()) {
        nota.NFe.Add("INCLUIRITEM");
        escreverCamposTX2(nota.NFe, *q);
        // The last column of the item statement; it writes no line and serves as the key for the
        // part queries below.
        const Variant item = q->FieldByName("ID_ITEM_NOTA")->Value();
        gerarDeclaracaoImportacao(nota.NFe, item, nt2023);
        // Three conditions meet here: layout 4.00, the 2019 technical note in force and the
        // company's consent. Consent is taken as given outside the component mode, where the
        // parameter is not even queried. The statement itself still drops items without a credit.
        if (!v3_ && nt2019 && credPresumido) gerarParteCreditoPresumido(nota.NFe, item);
        gerarExportacaoItem(nota.NFe, item);
        gerarExportacaoIndireta(nota.NFe, item);
        gerarOrigemCombustivel(nota.NFe, item);
        nota.NFe.Add("SALVARITEM");
    }
}

void TGeradorTX2NFe::gerarDeclaracaoImportacao(TStringList& lista, const Variant& item, bool nt2023) {
    QueryPtr di = Consulta(Q_TagsNFeItemDI());
    Param(*di, "id_item_nota", item);
    Param(*di, "NT_2023", Variant(nt2023 ? 1 : 0));
    di->Open();
    // Returning here also skips the additions, so an ADI part cannot appear outside a DI.
    if (di->IsEmpty()) return;
    di->First();
    lista.Add("INCLUIRPARTE=DI");
    escreverCamposTX2(lista, *di);
    // The additions go inside the open DI part and so must come before its SALVARPARTE.
    gerarAdicoesDI(lista, item);
    lista.Add("SALVARPARTE=DI");
}

void TGeradorTX2NFe::gerarAdicoesDI(TStringList& lista, const Variant& item) {
    // Each addition becomes its own ADI part; a declaration without additions is still written,
    // with its own fields alone.
    ParteTX2(lista, Q_TagsNFeItemDIAdicoes(), {{"id_item_nota", item}}, "ADI");
}

void TGeradorTX2NFe::gerarParteCreditoPresumido(TStringList& lista, const Variant& item) {
    ParteTX2(lista, Q_TagsNFeItemCredPresumido(), {{"id_item_nota", item}}, "I05G");
}

void TGeradorTX2NFe::gerarExportacaoItem(TStringList& lista, const Variant& item) {
    // These are fields of the item itself, not a part: the container's drawback and registration
    // numbers are written straight into the open item, apart from the detExport parts that come
    // next.
    CamposTX2(lista, Q_TagsNFeItemExportacao(), {{"id_item_nota", item}});
}

void TGeradorTX2NFe::gerarExportacaoIndireta(TStringList& lista, const Variant& item) {
    // The component flag adds the branch for the return of a stand-alone note; without it the
    // statement has two branches.
    ExportacaoIndireta(lista, item, ctx_.componente);
}

void TGeradorTX2NFe::gerarOrigemCombustivel(TStringList& lista, const Variant& item) {
    ParteTX2(lista, Q_TagsNFeItemIndicadorOrigemCombustivel(), {{"id_item_nota", item}}, "LA18");
}

// Writes a card payment or, failing that, the ordinary one, followed by the intermediary's part
// where due. False means a payment code that is not valid yet; no payment part has been written
// then. The header must already be in nota.NFe.
bool TGeradorTX2NFe::gerarPagamentoTX2(TNFe& nota, int empresa, const std::string& modelo, int tipoDocumento) {
    std::string enviou = "0", v;
    // The header's decision is read back from the text rather than worked out again, so both parts
    // agree. A missing or empty line counts as '0'.
    if (valorLinhaTX2(nota.NFe, "indIntermed_B25c", v) && !v.empty()) enviou = Trim(v) == "1" ? "1" : "0";
    std::string amb = ctx_.ambiente;
    // When no environment was set, the manager's callback is asked first, and 'P' is assumed if
    // that is absent or answers nothing too.
    if (amb.empty() && ctx_.ambienteManager) amb = ctx_.ambienteManager();
    amb = amb.empty() ? "P" : AnsiUpperCase(amb.substr(0, 1));
    // The date itself is kept because the refusal message shows it and the intermediary rule below
    // compares it with a cut-off. A Null date makes vigente false.
    const Variant vig = dataVigenciaNotaTecnica("2020.006", modelo, amb, 1, empresa);
    const TDateTime agora = DataHoraServidor();
    const bool vigente = !vig.IsNullOrEmpty() && agora >= vig.AsDateTime();
    const std::string cnpjInter = cnpjIntermediadorNota(nota.id_nota);
    const std::string perfil = perfilIntermediadorNota(nota.id_nota);
    const int ntXPag = notaTecnicaAplica("2020.006", modelo, amb, 1.20, empresa) ? 1 : 0;
    const int ntIntermed = notaTecnicaAplica("2020.006", modelo, amb, 1.10, empresa) ? 1 : 0;
    const int ntPag = notaTecnicaAplica("2023.004", modelo, amb, 1.11, empresa) ? 1 : 0;
    // Both payment statements get the same binds. The lambda captures by reference, so a query
    // opened after enviou has been reset below sees the '0'; turning the capture into a copy would
    // send the old value.
    auto abrir = [&](const std::string& sql) {
        QueryPtr q = Consulta(sql);
        Param(*q, "ID_NOTA_FISCAL", Variant(nota.id_nota));
        Param(*q, "ENVIOU_B25C", Variant(enviou));
        Param(*q, "CNPJ_INTERMED", Variant(cnpjInter));
        Param(*q, "NT_XPAG", Variant(ntXPag));
        Param(*q, "NT_INTERMED", Variant(ntIntermed));
        Param(*q, "NT_PAG", Variant(ntPag));
        q->Open();
        return q;
    };
    // Payment codes 16 to 19 only from the technical note's validity date on.
    auto recusa = [&](TQuery& ya) {
        // Goes through the rows before a part is written, so a refusal leaves no half payment in
        // the text. 15 and 20 pass at any time; 16 to 19 pass once vigente is true.
        for (ya.First(); !ya.Eof(); ya.Next()) {
            const int t = ya.FieldByName("TPAG_YA02")->AsInteger();
            if (t >= 16 && t <= 19 && !vigente) {
                if (ctx_.log)
                    ctx_.log("Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir do dia " +
                                 (vig.IsNullOrEmpty() ? std::string() : FormatDateTime("dd/mm/yyyy hh:nn:ss", vig.AsDateTime())) +
                                 " para o ambiente de " + amb + ".",
                             clRed);
                // The two callbacks are optional. Without them the refusal shows just in the false
                // that travels up through gerarTX2NFe.
                if (ctx_.voltarDigitacao) ctx_.voltarDigitacao(nota.id_nota);
                return true;
            }
        }
        return false;
    };
    auto intermediador = [&]() {
        // The category's CNPJ and profile fill the YB part. Whether an intermediary applies is
        // left to the callers of this lambda, which test enviou and the document type first.
        QueryPtr yb = Consulta(Q_Parte_YB);
        yb->ParamByName("CNPJ_INTERMED")->SetAsString(cnpjInter);
        yb->ParamByName("ID_PERFIL")->SetAsString(perfil);
        yb->ParamByName("ENVIOU_B25C")->SetAsString(enviou);
        yb->Open();
        escreverParteTX2(nota.NFe, *yb, "YB");
    };

    QueryPtr cartao = abrir(Q_TagsNFePagamentoCartao(ctx_.componente));
    // A card transaction decides the payment alone, in layout 3.10 as well as 4.00; the ordinary
    // statement is then not opened.
    if (!cartao->IsEmpty()) {
        if (recusa(*cartao)) return false;
        escreverParteTX2(nota.NFe, *cartao, "YA");
        // vigente is tested here because this path returns before the reset of enviou further
        // down, so a '1' from the header may still be standing.
        if (enviou == "1" && tipoDocumento == 1 && vigente) intermediador();
        return true;
    }
    // Without a card payment the intermediary indicator goes only once the technical note is in force.
    if (!(vigente && vig.AsDateTime() > EncodeDate(2021, 1, 1))) {
        // vigente is tested first, so the date is not read from a Null. The header line is already
        // in the text and has to be taken out again; enviou is reset with it, or the payment
        // statement would still fill TPINTEGRA_YA04a on its account.
        removerLinhaTX2(nota.NFe, "indIntermed_B25c");
        enviou = "0";
    }
    // In layout 3.10 a note without a card payment gets no YA part; the payment form goes out in
    // the header's indPag_B05, which is NULL in 4.00.
    if (!v3_) {
        // The code comes from the note or, for finality 1, from its charge type: 'AV' gives '01',
        // 'CO' gives '15', an unknown type or an incoming note '99'. Other finalities without a
        // stored code get '90'. Code 90 or a finality other than 1 writes the value 0.00 instead
        // of the total. The bank agency's CNPJ and state accompany code 15 alone, and that from
        // the 2023 technical note on.
        QueryPtr ya = abrir(Q_ParteNFe);
        if (recusa(*ya)) return false;
        escreverParteTX2(nota.NFe, *ya, "YA");
    }
    // No test of vigente is needed here: enviou can still be '1' just when the block above found
    // the technical note in force. The part is limited to outgoing notes.
    if (enviou == "1" && tipoDocumento == 1) intermediador();
    return true;
}

