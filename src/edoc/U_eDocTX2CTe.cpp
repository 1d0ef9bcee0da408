/*
 * Turns one CT-e into its TX2 text, from SQL whose column aliases are the field names to be
 * written. The first half builds the queries; the generator methods run them in a fixed order and
 * append their groups to the list held in the CT-e record, which is finally stored in the
 * database. Layout versions, document types and tax groups are chosen inside the SQL: a column
 * whose condition fails is Null, and the shared field writer skips it. Each query therefore keeps
 * a key or sort column last, which that writer drops.
 */
#include "src/edoc/U_eDocTX2CTe.h"

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/edoc/U_eDocTX2NFe.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

// Binds only the id and does not open the query, so the caller can still set other parameters. SQL
// passed here must contain :id_cte.
QueryPtr ConsultaCTe(const std::string& sql, int id_cte) {
    QueryPtr q = Consulta(sql);
    q->ParamByName("id_cte")->SetAsInteger(id_cte);
    return q;
}

// SQL text for an amount with two decimals and a point: 1234.5 gives 1234.50 and 0.5 gives 0.50,
// since the format forces a digit before the point. A Null amount stays Null, so its field is left
// out.
std::string F2(const std::string& e) { return "REPLACE(TO_CHAR(" + e + ", 'FM9999999999990.00'), ',', '.')"; }
std::string Data(const std::string& e) { return "TO_CHAR(" + e + ", 'YYYY-MM-DD')"; }

// A field present only under a condition; absent (Null) otherwise.
std::string Se(const std::string& cond, const std::string& valor, const std::string& alias) {
    // The fragment ends in a comma, so another column must follow it in the select list; the
    // queries built with it close with their id column. A condition that evaluates to unknown, for
    // instance through a Null, also leaves the field out.
    return "CASE WHEN " + cond + " THEN " + valor + " END " + alias + ", ";
}

// These conditions are pasted into SQL and expect kodru_fis.v_cte under the alias v.
const std::string V4 = "v.versao_modal = '4.00'";
const std::string V3 = "v.versao_modal = '3.00'";
const std::string V34 = "v.versao_modal IN ('3.00', '4.00')";
// The complement of V34. The NVL matters: NULL NOT IN (...) is unknown, so without it a CT-e with
// no version would match neither condition instead of counting as an older layout.
const std::string VA = "NVL(v.versao_modal, ' ') NOT IN ('3.00', '4.00')";
// A Null type counts as 0.
const std::string NORMAL = "NVL(v.tipo_cte, 0) IN (0, 3)";
// The constant carries its own SQL quotes, so it is pasted in as a literal without adding any.
const std::string HOMOLOGACAO = "'CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL'";

// A party's name in homologation: the fixed text in 3.00 and older, the sender's name in 4.00.
std::string NomeParte(const std::string& nome) {
    // The first matching WHEN wins, so environment 1 keeps the real name in every version. In any
    // other environment, Null included, version 4.00 puts the sender's name in place of this
    // party's own and older ones the fixed text.
    return "CASE WHEN v.tipo_ambiente = 1 THEN " + nome + " WHEN " + V4 + " THEN v.remetente_razao_social ELSE " +
           HOMOLOGACAO + " END";
}

// The paying party's state-registration indicator from its non-contributor flag and registration.
std::string IndicadorIE(const std::string& flag, const std::string& ie) {
    // Flag 1 gives 9 whatever the registration says. Flag 0 gives 2 when the registration reads
    // ISENTO and 1 otherwise, also for a Null registration, since the comparison is then unknown
    // and the next WHEN applies. A Null flag matches nothing, so no indicator is written.
    return "CASE WHEN v." + flag + " = 1 THEN 9 WHEN v." + flag + " = 0 AND TRIM(v." + ie + ") = 'ISENTO' THEN 2 WHEN v." +
           flag + " = 0 THEN 1 END";
}

// The select for the main group of the CT-e, one row per document. It is assembled from text
// because the same conditions guard many columns. The text always contains both :id_cte and
// :hashCSRT, and both have to be set before opening.
std::string Q_TagsCTe() {
    const std::string T4 = "v.tomador_papel = 4";
    // A Null flag is read as 1 here and so closes all the CST groups below, while indSN_635
    // further down needs a stored 1.
    const std::string icms = "NVL(v.icms_simples_nacional, 1) <> 1";
    const std::string c00 = icms + " AND v.icms_cst = '00'";
    const std::string c20 = icms + " AND v.icms_cst = '20'";
    const std::string c40 = icms + " AND v.icms_cst IN ('40', '41', '51')";
    const std::string c45 = icms + " AND v.icms_cst IN ('40', '41', '45', '51')";
    const std::string c60 = icms + " AND v.icms_cst = '60'";
    // CST 90 has two groups, split by whether the trip starts in the issuer's state. Start SP with
    // issuer SP fills cst_624 and its companions; start MG with issuer SP fills cst_630 and the
    // OutraUF fields. The NVLs in the second condition let a single missing state count as
    // different, whereas two missing states match neither.
    const std::string c90i = icms + " AND v.icms_cst = '90' AND v.cidade_ini_uf = v.emitente_uf";
    const std::string c90o = icms + " AND v.icms_cst = '90' AND NVL(v.cidade_ini_uf, ' ') <> NVL(v.emitente_uf, ' ')";
    const std::string sub = "v.tipo_cte = 3";
    const std::string subIcms = sub + " AND v.ctesub_tomador_icms = 1";
    // A destination rate of 0 or Null keeps out all the columns that the difa loop near the end
    // adds.
    const std::string difa = "TO_NUMBER(v.difa_aliquota_uf_destino) > 0";
    const std::string hash = "NVL(p.envia_hash_resp_tecnico, 0) = 1";
    // Tells whether the party exists at all: it is taken as absent when it has neither CNPJ nor
    // CPF.
    const std::string semDocExp = "(v.expedidor_cnpj IS NULL AND v.expedidor_cpf IS NULL)";
    const std::string semDocRec = "(v.recebedor_cnpj IS NULL AND v.recebedor_cpf IS NULL)";
    // Versions other than 3.00 and 4.00, as well as a Null one, are reported as 2.00. The id
    // column is the text CTe followed by the access key; gerarTX2CTe later cuts the key back out
    // of it, so the prefix must remain three characters long.
    std::string s = "SELECT CASE WHEN " + V34 + " THEN v.versao_modal ELSE '2.00' END versao_2, "
        "'CTe' || v.chave_acesso id_3, v.emitente_uf_codigo_ibge cUF_5, v.cct cCT_6, v.cfop CFOP_7, v.cfop_descricao natOp_8, ";
    s += Se(VA, "v.forma_pagamento", "forpag_9");
    // For 3.00 and 4.00 the time zone is appended to the formatted issue date; older layouts get
    // the date alone.
    s += "v.modelo_documento_fiscal mod_10, v.serie serie_11, v.numero_documento nCT_12, "
         "CASE WHEN " + V34 + " THEN v.data_emissao_formatada || v.fuso_horario ELSE v.data_emissao_formatada END dhEmi_13, "
         "v.tipo_impressao tpImp_14, v.forma_emissao tpEmis_15, v.chave_acesso_dv cDV_16, v.tipo_ambiente tpAmb_17, "
         "v.tipo_cte tpCTE_18, ";
    // Version 3.00 writes the complemented key in the main group. For 4.00 the same field comes
    // from Q_TagsCTeComplemento in a group of its own, so the condition must stay limited to 3.00
    // or the field would appear in both places.
    s += Se(V3 + " AND v.tipo_cte = 1", "v.chave_acesso_complemento", "chCTE_1414");
    s += "v.processo_emissao_cte procEmi_19, v.processo_emissao_cte_versao verProc_20, ";
    s += Se(VA, "v.chave_acesso_referenciado", "RefCTE_21");
    s += "v.emitente_cidade_codigo_ibge cMunEnv_672, v.emitente_cidade xMunEnv_673, v.emitente_uf UFEnv_674, "
         "v.modal modal_25, v.tipo_servico tpServ_26, v.cidade_ini_cmun cMunIni_27, v.cidade_ini_xmun xMunIni_28, "
         "v.cidade_ini_uf UFini_29, v.cidade_fim_cmun cMunFim_30, v.cidade_fim_xmun xMunFim_31, v.cidade_fim_uf UFFim_32, "
         "v.retira retira_33, ";
    // The paying party is one of five roles, and the role decides whose flag and registration are
    // read. With role 3, for example, a recipient whose flag is 0 and whose registration is a
    // number gives 1. Older layouts and a Null role write no indicator.
    s += "CASE WHEN " + V34 + " THEN CASE v.tomador_papel"
         " WHEN 0 THEN " + IndicadorIE("rem_naocontribuinte_icms", "remetente_inscricao_estadual") +
         " WHEN 1 THEN " + IndicadorIE("exp_naocontribuinte_icms", "expedidor_inscricao_estadual") +
         " WHEN 2 THEN " + IndicadorIE("rec_naocontribuinte_icms", "recebedor_inscricao_estadual") +
         " WHEN 3 THEN " + IndicadorIE("dest_naocontribuinte_icms", "destinatario_inscri_estadual") +
         " WHEN 4 THEN " + IndicadorIE("tom_naocontribuinte_icms", "tomador_inscricao_estadual") + " END END indIEToma_1406, ";
    // Roles 0 to 3 point at a party whose data the document carries in its own block, so only the
    // role number is written. Role 4 is a separate payer: it uses the other field, toma_38, and
    // the loop below adds that payer's own data. The two fields can never both be present.
    s += Se("v.tomador_papel IN (0, 1, 2, 3)", "v.tomador_papel", "toma_36");
    s += Se(T4, "v.tomador_papel", "toma_38");
    for (const auto& [col, alias] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cnpj", "cnpj_39"}, {"cpf", "cpf_40"}, {"inscricao_estadual", "IE_41"}, {"razao_social", "xNome_42"},
             {"nome_fantasia", "xFant_43"}, {"telefone", "fone_44"}, {"logradouro", "xlgr_46"}, {"numero", "nro_47"},
             {"complemento", "xcpl_48"}, {"bairro", "xBairro_49"}, {"cidade_codigo_ibge", "cMun_50"}, {"cidade", "xMun_51"},
             {"cep", "cep_52"}, {"uf", "uf_53"}, {"pais_codigo_ibge", "cPais_54"}, {"pais", "xPais_55"}, {"email", "Email_601"}})
        s += Se(T4, std::string("v.tomador_") + col, alias);
    // These columns need no condition, because the field writer drops any that are Null, such as
    // the contingency date of a normal emission.
    s += "v.contingencia_data dhCont_602, v.contingencia_justificativa xJust_603, v.observacoes_gerais xObs_87, "
         "v.emitente_cnpj cnpj_95, v.emitente_inscricao_estadual ie_96, " + NomeParte("v.emitente_razao_social") + " xNome_97, "
         "v.emitente_nome_fantasia xFant_98, v.emitente_logradouro xLgr_100, v.emitente_numero nro_101, "
         "v.emitente_complemento xCpl_102, v.emitente_bairro xBairro_103, v.emitente_cidade_codigo_ibge cMun_104, "
         "v.emitente_cidade xMun_105, v.emitente_cep cep_106, v.emitente_uf uf_107, v.emitente_fone fone_110, ";
    s += Se(V4, "v.regime_tributario", "CRT_1573");
    // In 4.00 the sender keeps its real name in homologation too, the same name NomeParte gives to
    // the other parties there.
    s += "v.remetente_cnpj cnpj_112, v.remetente_cpf cpf_113, v.remetente_inscricao_estadual ie_114, "
         "CASE WHEN v.tipo_ambiente = 1 OR " + V4 + " THEN v.remetente_razao_social ELSE " + HOMOLOGACAO + " END xNome_115, "
         "v.remetente_nome_fantasia xFant_116, v.remetente_fone fone_117, v.remetente_logradouro xLgr_119, "
         "v.remetente_numero nro_120, v.remetente_complemento xCpl_121, v.remetente_bairro xBairro_122, "
         "v.remetente_cidade_codigo_ibge cMun_123, v.remetente_cidade xMun_124, v.remetente_cep cep_125, v.remetente_uf uf_126, "
         "v.remetente_pais_codigo_ibge cPais_127, v.remetente_pais xPais_128, v.remetente_email email_604, ";
    // The entries are matched by position with the columns in the loop below, which reads n[0] to
    // n[14]. Both arrays must therefore keep 15 entries in the same order: index 3 is the name,
    // giving xNome_168 for the dispatcher and xNome_185 for the receiver.
    const char* const sufixosExp[] = {"165", "166", "167", "168", "169", "171", "172", "173", "174", "175", "176", "177", "178", "179", "180"};
    const char* const sufixosRec[] = {"182", "183", "184", "185", "186", "188", "189", "190", "191", "192", "193", "194", "195", "196", "197"};
    for (int parte = 0; parte < 2; ++parte) {
        const std::string p = parte == 0 ? "v.expedidor_" : "v.recebedor_";
        const char* const* n = parte == 0 ? sufixosExp : sufixosRec;
        // Without this test NomeParte would supply a homologation name for a party that does not
        // exist, and the text would hold a name with no document.
        const std::string semDoc = parte == 0 ? semDocExp : semDocRec;
        s += p + "cnpj cnpj_" + n[0] + ", " + p + "cpf cpf_" + n[1] + ", " + p + "inscricao_estadual ie_" + n[2] + ", " +
             "CASE WHEN " + semDoc + " THEN NULL ELSE " + NomeParte(p + "razao_social") + " END xNome_" + n[3] + ", " +
             p + "fone fone_" + n[4] + ", " + p + "endereco xLgr_" + n[5] + ", " + p + "numero nro_" + n[6] + ", " +
             p + "complemento xCpl_" + n[7] + ", " + p + "bairro xBairro_" + n[8] + ", " + p + "cidade_codigo_ibge cMun_" +
             n[9] + ", " + p + "cidade xMun_" + n[10] + ", " + p + "cep CEP_" + n[11] + ", " + p + "uf UF_" + n[12] + ", " +
             p + "pais_codigo_ibge cpais_" + n[13] + ", " + p + "pais xPais_" + n[14] + ", ";
    }
    // The recipient's columns are abbreviated differently from the other parties'
    // (inscri_estadual, cidade_cod_ibge), which is why they are written out here and not produced
    // by the loop.
    s += "v.destinatario_cnpj cnpj_199, v.destinatario_cpf cpf_200, v.destinatario_inscri_estadual ie_201, " +
         NomeParte("v.destinatario_razao_social") + " xNome_202, v.destinatario_fone fone_203, v.destinatario_isuf isuf_204, "
         "v.destinatario_logradouro xLgr_206, v.destinatario_numero nro_207, v.destinatario_complemento xCpl_208, "
         "v.destinatario_bairro xBairro_209, v.destinatario_cidade_cod_ibge cMun_210, v.destinatario_cidade xMun_211, "
         "v.destinatario_cep cep_212, v.destinatario_uf uf_213, v.destinatario_pais_codigo_ibge cPais_214, "
         "v.destinatario_pais xPais_215, v.destinatario_email email_608, ";
    // The separate pickup address is written for the older layouts only.
    const std::string ret = VA + " AND v.retirada_diferente = 1";
    for (const auto& [col, alias] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cnpj", "cnpj_217"}, {"razao_social", "xNome_219"}, {"endereco", "xLgr_220"}, {"numero", "nro_221"},
             {"bairro", "xBairro_223"}, {"cidade_cod_ibge", "cMun_224"}, {"cidade", "xMun_225"}, {"uf", "uf_226"}})
        s += Se(ret, std::string("v.retirada_") + col, alias);
    s += F2("v.valor_prestacao_servico_total") + " vTPrest_228, " + F2("v.valor_prestacao_serv_receber") + " vRec_229, ";
    // These are SQL expressions, not values. The same few columns feed every tax group below, and
    // the group's condition decides under which alias they appear.
    const std::string base = F2("v.icms_base_calculo"), aliq = F2("v.icms_aliquota"), valor = F2("v.icms_valor"),
                      reducao = F2("v.icms_aliquota_reducao"), deson = F2("v.valor_desoneracao_icms"),
                      benef = "v.codigo_beneficio_icms";
    // Narrows a group's condition to 3.00 and 4.00, for the exemption value and the benefit code
    // that older layouts do not receive.
    auto novo = [&](const std::string& c) { return c + " AND " + V34; };
    // At most one CST group comes out filled. With CST 20 and a base of 1000, cst_613 holds 20 and
    // vBC_615 holds 1000.00, while vBC_610, vBC_626 and the other bases are Null and leave no
    // line.
    s += Se(c00, "v.icms_cst", "cst_609") + Se(c00, base, "vBC_610") + Se(c00, aliq, "pICMS_611") + Se(c00, valor, "vICMS_612");
    s += Se(c20, "v.icms_cst", "cst_613") + Se(c20, reducao, "pRedBC_614") + Se(c20, base, "vBC_615") +
         Se(c20, aliq, "pICMS_616") + Se(c20, valor, "vICMS_617") + Se(novo(c20), deson, "vICMSDeson_522") +
         Se(novo(c20), benef, "cBenef_523");
    s += Se(c40, "v.icms_cst", "cst_618") + Se(novo(c45), deson, "vICMSDeson_524") + Se(novo(c45), benef, "cBenef_525");
    // For CST 60 the ordinary base, value and rate columns are written under the STRet names.
    s += Se(c60, "v.icms_cst", "cst_619") + Se(c60, base, "vBCSTRet_620") + Se(c60, valor, "vICMSSTRet_621") +
         Se(c60, aliq, "pICMSSTRet_622") + Se(novo(c60), deson, "vICMSDeson_526") + Se(novo(c60), benef, "cBenef_527");
    s += Se(c90i, "v.icms_cst", "cst_624") + Se(c90i, reducao, "pRedBC_625") + Se(c90i, base, "vBC_626") +
         Se(c90i, aliq, "pICMS_627") + Se(c90i, valor, "vICMS_628") + Se(novo(c90i), deson, "vICMSDeson_528") +
         Se(novo(c90i), benef, "cBenef_529");
    s += Se(c90o, "v.icms_cst", "cst_630") + Se(c90o, reducao, "pRedBCOutraUF_631") + Se(c90o, base, "vBCOutraUF_632") +
         Se(c90o, aliq, "pICMSOutraUF_633") + Se(c90o, valor, "vICMSOutraUF_634") + Se(novo(c90o), deson, "vICMSDeson_530") +
         Se(novo(c90o), benef, "cBenef_531");
    s += Se("v.icms_simples_nacional = 1", "1", "indSN_635");
    s += "v.observacoes_fisco infAdFisco_267, ";
    // Original and net value are both the total of the service, so they are always equal.
    s += Se(NORMAL, F2("v.valor_total_carga"), "vCarga_671") + Se(NORMAL, "v.produto_predominante", "proPred_271") +
         Se(NORMAL, "v.versao_modal", "versaoModal_636") + Se(NORMAL, "v.numero_documento", "nfat_637") +
         Se(NORMAL, F2("v.valor_prestacao_servico_total"), "vOrig_638") +
         Se(NORMAL, F2("v.valor_prestacao_servico_total"), "vLiq_640");
    s += Se(sub, "v.ctesub_ch_acesso_cte_original", "chcte_452");
    // Compares this CT-e's payer with the payer of the one it replaces, taken from the
    // outer-joined s. Either difference is enough: role 0 becoming 3 with the same entity writes
    // 1. When nothing changed the field is left out; a 0 is never written. NVL lets a missing
    // value be compared as 0.
    s += Se(V4 + " AND " + sub + " AND (NVL(s.tomador_papel, 0) <> NVL(v.tomador_papel, 0) OR "
                                 "NVL(s.tomador_id_entidade, 0) <> NVL(v.tomador_id_entidade, 0))",
            "1", "indAlteraToma_1412");
    s += Se(subIcms + " AND v.ctesub_chv_nfe_emitido_tomador = 1", "v.ctesub_ch_acesso_nfe", "refNFe_454");
    // The reference to a CT-e issued by the payer is dropped in 4.00, while the NF-e reference
    // above is written in every version.
    s += Se("NVL(v.versao_modal, ' ') <> '4.00' AND " + subIcms + " AND v.ctesub_chv_cte_emitido_tomador = 1",
            "v.ctesub_ch_acesso_cte", "refCTe_463");
    // The payer's document is described field by field when the flag says that its data, and not
    // an access key, was given.
    const std::string infTom = subIcms + " AND v.ctesub_inf_nfe_cte_tomador = 1";
    s += Se(infTom, "v.ctesub_cnpj", "cnpj_456") + Se(infTom, "v.ctesub_modelo_documento", "mod_457") +
         Se(infTom, "v.ctesub_serie", "serie_458") + Se(infTom, "v.ctesub_numero_documento", "nro_460") +
         Se(infTom, F2("v.ctesub_valor_documento"), "valor_461") + Se(infTom, Data("v.ctesub_data_emissao"), "dEmi_462");
    // Here the payer must be marked 0 for ICMS, the opposite of subIcms, so the annulment key
    // never appears together with the payer's references above. A Null mark satisfies neither.
    s += Se(VA + " AND " + sub + " AND v.ctesub_tomador_icms = 0", "v.ctesub_ch_acesso_anulacao", "refCTeAnu_465");
    // Annulment documents, type 2, have their fields written only below version 4.00; a Null
    // version counts as below.
    const std::string anu = "NVL(v.versao_modal, ' ') <> '4.00' AND v.tipo_cte = 2";
    s += Se(anu, "v.cteanu_ch_acesso_anulada", "chCTe_509") + Se(anu, Data("v.cteanu_data_declara_nao_icms"), "dEmi_510");
    s += Se(NORMAL, "v.mrodo_rntrc", "rntrc_305");
    s += Se(VA + " AND " + NORMAL, Data("v.mrodo_data_previsao_entrega"), "dPrev_306") +
         Se(VA + " AND " + NORMAL, "v.mrodo_lotacao", "lota_307");
    s += Se(VA, "v.registro_ciot", "CIOT_1001");
    s += "v.mrodo_motorista_nome xNome_354, v.mrodo_cpf cpf_355, ";
    s += Se(VA, "v.chave_acesso_complemento", "chave_467");
    for (const auto& [col, alias] : std::initializer_list<std::pair<const char*, const char*>>{
             {"difa_base_calc_uf_destino", "vBCUFFim_676"}, {"difa_aliquota_uf_destino", "pICMSUFFim_677"},
             {"difa_aliquota_interestadual", "pICMSInter_678"}, {"difa_percentual_partilha", "pICMSInterPart_679"},
             {"difa_valor_icms_uf_destino", "vICMSUFFim_680"}, {"difa_valor_icms_uf_inicio", "vICMSUFIni_681"},
             {"difa_percentual_combate_pobre", "pFCPUFFim_682"}, {"difa_valor_combate_pobreza", "vFCPUFFim_683"}})
        s += Se(difa, std::string("v.") + col, alias);
    s += "p.cnpj_resp_tecnico CNPJ_471, p.nome_resp_tecnico xContato_472, p.email_resp_tecnico email_473, "
         "p.fone_resp_tecnico fone_474, ";
    // The condition hides both columns when the company does not send the hash, but :hashCSRT
    // remains in the statement and still has to be bound.
    s += Se(hash, "p.id_csrt_resp_tecnico", "idCSRT_475") + Se(hash, ":hashCSRT", "hashCSRT_476");
    // id_cte stays last because the field writer drops the last column. The outer joins keep the
    // row when the company has no parameters or no CT-e is being replaced; the columns from p and
    // s are then Null.
    s += "v.id_cte "
         "FROM kodru_fis.v_cte v, kodru_nfe.parametros p, kodru_fis.cte s "
         "WHERE v.id_cte = :id_cte AND p.codigo_empresa(+) = v.codigo_empresa AND s.id_cte(+) = v.id_cte_substituido";
    return s;
}

// Previous documents with an access key: those of the CT-e's trip order, or the CT-e's own when it
// has no trip order, each with the role of their issuer.
const char* kDocAnterior =
    "(SELECT vp.id_cte, d.chave_acesso chave, vp.emissor_doc_anterior_papel papel, d.id_viagem_pedido_docanterior ordem "
    "   FROM kodru_fis.cte_viagem_pedido vp, kodru_fis.viagem_pedido_docanterior d "
    "  WHERE vp.id_cte = :id_cte AND d.id_cte_viagem_pedido = vp.id_cte_viagem_pedido AND d.chave_acesso IS NOT NULL "
    " UNION ALL "
    " SELECT d.id_cte, d.chave_acesso, v2.emissor_doc_anterior_papel, d.id_cte_docanterior "
    "   FROM kodru_fis.cte_docanterior d, kodru_fis.v_cte v2 "
    "  WHERE d.id_cte = :id_cte AND v2.id_cte = d.id_cte AND d.chave_acesso IS NOT NULL "
    "    AND NOT EXISTS (SELECT 1 FROM kodru_fis.cte_viagem_pedido x WHERE x.id_cte = :id_cte)) a";

// Builds the choice of one attribute of the issuer by its role. The suffixes are separate
// arguments because the view does not name the columns alike for every party. The last two
// arguments cover a document without a role and one whose role is outside 0 to 4. For the CNPJ,
// role 2 reads v.recebedor_cnpj, and no role reads the key itself.
std::string Papel(const std::string& sufixoRem, const std::string& sufixoExp, const std::string& sufixoRec,
                  const std::string& sufixoDest, const std::string& sufixoTom, const std::string& semPapel,
                  const std::string& foraPapel) {
    return "CASE WHEN a.papel IS NULL THEN " + semPapel + " WHEN a.papel = 0 THEN v.remetente_" + sufixoRem +
           " WHEN a.papel = 1 THEN v.expedidor_" + sufixoExp + " WHEN a.papel = 2 THEN v.recebedor_" + sufixoRec +
           " WHEN a.papel = 3 THEN v.destinatario_" + sufixoDest + " WHEN a.papel = 4 THEN v.tomador_" + sufixoTom +
           " ELSE " + foraPapel + " END";
}

// Characters 7 to 20 of an access key are the issuer's CNPJ, which serves both as a fallback and
// to find the entity. DISTINCT folds several documents of one issuer into one row; that works
// because the last column is the constant 0, as the key or the order there would make every
// document a row of its own.
std::string Q_CTeDocAnteeriorEmissor() {
    return "SELECT DISTINCT " +
           Papel("cnpj", "cnpj", "cnpj", "cnpj", "cnpj", "SUBSTR(a.chave, 7, 14)", "SUBSTR(a.chave, 7, 14)") + " CNPJ_284, " +
           Papel("inscricao_estadual", "inscricao_estadual", "inscricao_estadual", "inscri_estadual", "inscricao_estadual",
                 "e.rg_inscricao", "NULL") + " IE_286, " +
           Papel("uf", "uf", "uf", "uf", "uf", "e.uf", "NULL") + " UF_287, " +
           Papel("razao_social", "razao_social", "razao_social", "razao_social", "razao_social", "e.nome", "NULL") +
           " xNome_288, 0 chave "
           "FROM " + kDocAnterior + ", kodru_fis.v_cte v, kodru_ven.entidade e "
           "WHERE v.id_cte = a.id_cte AND NVL(v.tipo_servico, 0) NOT IN (3, 4) AND e.cpf_cnpj(+) = SUBSTR(a.chave, 7, 14)";
}

// The order column does two jobs: it sorts the keys and, being last, is the one the field writer
// leaves out.
std::string SqlChavesAnteriores(const std::string& alias, const std::string& condicao) {
    return "SELECT a.chave " + alias + ", a.ordem FROM " + kDocAnterior + ", kodru_fis.v_cte v "
           "WHERE v.id_cte = a.id_cte AND " + condicao + " ORDER BY a.ordem";
}

// Service type 4 is served by the multimodal list and type 3 by neither, so a CT-e never lists its
// previous keys in both groups. A Null type counts as an ordinary service.
const std::string Q_CteDocAnterior = SqlChavesAnteriores("chCTe_1410", "NVL(v.tipo_servico, 0) NOT IN (3, 4)");
const std::string Q_TagsCTeDocMultimodal = SqlChavesAnteriores("ChCTeMultimodal_1415", "v.tipo_servico = 4");

// Each row fills one of two sets of columns: model 55 the key and PIN, models 1 and 4 the paper
// note's data. Model 1 gives mod_605 as 01, model 55 gives Null, and gerarDocumentosCTe relies on
// that Null to name the group.
std::string Q_TagsCTeInfNFe() {
    const std::string nf = "d.modelo <> 55", ret = "d.modelo <> 55 AND r.antigo = 1 AND d.retirada_diferente = 1",
                      nfe = "d.modelo = 55";
    std::string s = "SELECT " + Se(nf, "LPAD(d.modelo, 2, '0')", "mod_605") + Se(nf, "d.serie", "serie_132") +
                    Se(nf, "d.numero_documento", "nDoc_133") + Se(nf, Data("d.data_emissao"), "dEmi_134") +
                    Se(nf, F2("d.valor_base_icms"), "vBC_135") + Se(nf, F2("d.valor_icms"), "vICMS_136") +
                    Se(nf, F2("d.valor_base_icms_st"), "vBCST_137") + Se(nf, F2("d.valor_icms_st"), "vST_138") +
                    Se(nf, F2("d.valor_produtos"), "vProd_139") + Se(nf, F2("d.valor_total"), "vNF_140") +
                    Se(nf, "d.codigo_natureza_operacao", "nCFOP_141");
    for (const auto& [col, alias] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cnpj", "cnpj_145"}, {"razao_social", "xNome_147"}, {"endereco", "xLgr_148"}, {"numero", "nro_149"},
             {"bairro", "xBairro_151"}, {"cidade_cod_ibge", "cMun_152"}, {"cidade", "xMun_153"}, {"uf", "uf_154"}})
        s += Se(ret, std::string("d.retirada_") + col, alias);
    s += Se(nfe, "d.nfe_chave_acesso", "chave_156") + Se(nfe, "d.nfe_pin", "pin_157");
    // The inner select reduces the CT-e to its types and an `antigo` flag, 1 for layouts other
    // than 3.00 and 4.00, which the pickup columns test through r.
    s += "d.id_cte_documento "
         "FROM kodru_fis.cte_documento d, "
         "     (SELECT v.id_cte, v.tipo_cte, v.tipo_servico, "
         "             CASE WHEN NVL(v.versao_modal, ' ') NOT IN ('3.00', '4.00') THEN 1 ELSE 0 END antigo "
         "        FROM kodru_fis.v_cte v WHERE v.id_cte = :id_cte) r "
         "WHERE d.id_cte = :id_cte AND r.id_cte = d.id_cte AND d.modelo IN (1, 4, 55) "
         "  AND NVL(r.tipo_cte, 0) NOT IN (1, 2) AND NVL(r.tipo_servico, 0) NOT IN (3, 4) "
         "ORDER BY d.id_cte_documento";
    return s;
}

// Takes the models that Q_TagsCTeInfNFe does not, so a document is written by one of the two
// queries at most. The model is padded to two digits, 0 becoming 00, and the free description
// appears only for 99.
const char* Q_TagsCTeInfOutros =
    "SELECT LPAD(d.modelo, 2, '0') tpDoc_159, CASE WHEN d.modelo = 99 THEN 'Outros' END descOutros_160, "
    "d.numero_documento nDoc_161, TO_CHAR(d.data_emissao, 'YYYY-MM-DD') dEmi_162, "
    "REPLACE(TO_CHAR(d.valor_total, 'FM9999999999990.00'), ',', '.') vDocFisc_163, "
    "TO_CHAR(d.data_previsao_entrega, 'YYYY-MM-DD') dPrev_801, d.id_cte_documento "
    "FROM kodru_fis.cte_documento d, kodru_fis.v_cte v "
    "WHERE d.id_cte = :id_cte AND v.id_cte = d.id_cte AND d.modelo IN (0, 10, 99) "
    "  AND NVL(v.tipo_cte, 0) <> 1 AND NVL(v.tipo_servico, 0) NOT IN (3, 4) "
    "ORDER BY d.id_cte_documento";

// The outer joins keep a component whose type or material is missing: its value is still written,
// just without a name. Names are cut to 15 characters.
const char* Q_TagsCTeCompPrest =
    "SELECT SUBSTR(m.nome, 1, 15) xNome_231, REPLACE(TO_CHAR(sc.valor, 'FM9999999999990.00'), ',', '.') vComp_232, "
    "sc.id_cte_servico_componente "
    "FROM kodru_fis.cte_servico_componente sc, kodru_fis.cte_componente_transporte ct, kodru_mat.material m, kodru_fis.v_cte v "
    "WHERE sc.id_cte = :id_cte AND v.id_cte = sc.id_cte AND NVL(v.tipo_cte, 0) <> 1 "
    "  AND ct.id_cte_componente_transporte(+) = sc.id_cte_componente_transporte AND m.codigo_material(+) = ct.codigo_material "
    "ORDER BY sc.id_cte_servico_componente";

// The measure type of the unit, when one is registered, wins over the one stored with the load.
// Quantities carry four decimals: 12.5 is written as 12.5000.
const char* Q_TagsCTeCarga =
    "SELECT c.codigo_unidade_medida cUnid_274, NVL(tm.tipo_medida, c.tipo_medida) tpMed_275, "
    "REPLACE(TO_CHAR(c.quantidade, 'FM999999999990.0000'), ',', '.') qCarga_276, c.id_cte_carga "
    "FROM kodru_fis.cte_carga c, kodru_fis.v_cte_tipo_medida tm, kodru_fis.v_cte v "
    "WHERE c.id_cte = :id_cte AND v.id_cte = c.id_cte AND NVL(v.tipo_cte, 0) IN (0, 3) "
    "  AND tm.codigo_unidade_medida(+) = c.codigo_unidade_medida "
    "ORDER BY c.id_cte_carga";

// Gives no rows for 3.00 and 4.00, so those versions get no insurance group. A load value of zero
// or Null is omitted and not written as 0.00, and the endorsement number is limited to type 0.
const char* Q_TagsCTeSeguro =
    "SELECT s.responsavel_seguro respSeg_299, s.nome_seguradora xSeg_300, s.numero_apolice nApol_301, "
    "CASE WHEN NVL(v.tipo_cte, 0) = 0 THEN s.numero_averbacao END nAver_302, "
    "CASE WHEN NVL(s.valor_carga, 0) <> 0 THEN REPLACE(TO_CHAR(s.valor_carga, 'FM9999999999990.00'), ',', '.') END vCarga_675, "
    "s.id_cte_seguro "
    "FROM kodru_fis.cte_seguro s, kodru_fis.v_cte v "
    "WHERE s.id_cte = :id_cte AND v.id_cte = s.id_cte AND NVL(v.tipo_cte, 0) IN (0, 3) "
    "  AND NVL(v.versao_modal, ' ') NOT IN ('3.00', '4.00') "
    "ORDER BY s.id_cte_seguro";

// The first half returns the stored complements with their id; the second, for versions starting
// with 4 or higher, returns the CT-e's own complemented key with a Null id. The NVL sorts that row
// after the others, and the Null tells gerarComplementoCTe that it has no components to look up.
const char* Q_TagsCTeComplemento =
    "SELECT X.chave_467, X.chCTE_1414, X.id_cte_complemento FROM ("
    " SELECT c.chave_acesso_complemento chave_467, NULL chCTE_1414, c.id_cte_complemento "
    "   FROM kodru_fis.cte_complemento c, kodru_fis.v_cte v "
    "  WHERE c.id_cte = :id_cte AND v.id_cte = c.id_cte AND v.tipo_cte = 1 "
    " UNION "
    " SELECT NULL, v.chave_acesso_complemento, NULL "
    "   FROM kodru_fis.v_cte v "
    "  WHERE v.id_cte = :id_cte AND v.tipo_cte = 1 AND SUBSTR(v.versao_modal, 1, 1) >= '4') X "
    "ORDER BY NVL(X.id_cte_complemento, 999999999999)";

// Keyed by the complement and not by the CT-e, so it has no :id_cte and cannot be prepared through
// ConsultaCTe.
const char* Q_TagsCTeComplementoCompPrest =
    "SELECT m.nome xNome_471, REPLACE(TO_CHAR(cc.valor, 'FM9999999999990.00'), ',', '.') vComp_472, "
    "cc.id_cte_complemento_componente "
    "FROM kodru_fis.cte_complemento_componente cc, kodru_fis.cte_componente_transporte ct, kodru_mat.material m "
    "WHERE cc.id_cte_complemento = :id_cte_complemento "
    "  AND ct.id_cte_componente_transporte(+) = cc.id_cte_componente_transporte AND m.codigo_material(+) = ct.codigo_material "
    "ORDER BY cc.id_cte_complemento_componente";

const char* Q_TagsCTeValePedagio =
    "SELECT kodru.so_numero(p.cnpj_fornecedor) CNPJForn_1002, p.numero_comprovante nCompra_1003, "
    "kodru.so_numero(p.cnpj_pagamento) CNPJPg_1004, p.id_cte_vale_pedagio "
    "FROM kodru_fis.cte_vale_pedagio p, kodru_fis.v_cte v "
    "WHERE p.id_cte = :id_cte AND v.id_cte = p.id_cte AND NVL(v.tipo_cte, 0) IN (0, 3) "
    "  AND NVL(v.versao_modal, ' ') NOT IN ('3.00', '4.00') "
    "ORDER BY p.id_cte_vale_pedagio";

// Serves two layouts with one query. For older ones a row is a full vehicle record, with the
// owner's data added only when the ownership type is T. For 3.00 and 4.00 it is just the label
// PLACA and the plate, as an observation. VeiculoOuMotorista tells the two apart by xCampo_89, so
// that alias has to stay in the list even where it is Null.
std::string Q_TagsCTeVeiculos() {
    const std::string antigo = "X.antigo = 1", terceiro = "X.antigo = 1 AND X.tipo_propriedade_veiculo = 'T'";
    std::string s = "SELECT " + Se(antigo, "X.codigo_equipamento", "cInt_332") +
                    Se(antigo, "LPAD(X.renavam, 9, '0')", "renavam_333") + Se(antigo, "X.placa_veiculo", "placa_334") +
                    Se(antigo, "NVL(X.tara_kg, 0)", "tara_335") + Se(antigo, "NVL(X.capacidade_kg, 0)", "capKG_336") +
                    Se(antigo, "NVL(X.capacidade_m3, 0)", "capM3_337") +
                    Se(antigo, "X.tipo_propriedade_veiculo", "tpProp_338") +
                    Se(antigo, "CASE WHEN NVL(X.tipo_rodado, '00') = '00' THEN 1 ELSE 0 END", "tpVeic_339") +
                    Se(antigo, "NVL(X.tipo_rodado, '00')", "tpRod_340") + Se(antigo, "NVL(X.tipo_carroceria, '00')", "tpCar_341") +
                    Se(antigo, "X.uf", "uf_342") +
                    Se(terceiro + " AND X.tipo_pessoa_proprietario = 'F'", "LPAD(kodru.so_numero(X.cpf_cnpj_proprietario), 11, '0')", "CPF_344") +
                    Se(terceiro + " AND X.tipo_pessoa_proprietario = 'J'", "LPAD(kodru.so_numero(X.cpf_cnpj_proprietario), 14, '0')", "CNPJ_345") +
                    Se(terceiro, "LPAD(X.rntrc_proprietario, 8, '0')", "RNTRC_346") +
                    Se(terceiro, "X.nome_proprietario", "xNome_347") +
                    Se(terceiro, "CASE WHEN UPPER(TRIM(X.ie_proprietario)) = 'ISENTO' THEN 'ISENTO' ELSE kodru.so_numero(X.ie_proprietario) END", "IE_348") +
                    Se(terceiro, "X.uf_proprietario", "UF_349") + Se(terceiro, "2", "tpProp_350") +
                    Se("X.antigo = 0", "'PLACA'", "xCampo_89") + Se("X.antigo = 0", "X.placa_veiculo", "xTexto_90");
    // At most four vehicles are taken. Among those, the ones with wheel type 00 or none come
    // first, and the id settles the rest, so repeated runs over the same rows write them in the
    // same order.
    s += "X.id_cte_veiculo FROM ("
         " SELECT ve.*, CASE WHEN NVL(v.versao_modal, ' ') NOT IN ('3.00', '4.00') THEN 1 ELSE 0 END antigo "
         "   FROM kodru_fis.cte_veiculo ve, kodru_fis.v_cte v "
         "  WHERE ve.id_cte = :id_cte AND v.id_cte = ve.id_cte AND NVL(v.tipo_cte, 0) IN (0, 3) AND ROWNUM <= 4) X "
         "ORDER BY CASE WHEN NVL(X.tipo_rodado, '00') = '00' THEN 1 ELSE 0 END DESC, X.id_cte_veiculo";
    return s;
}

// Has the same two shapes as the vehicle query: name and CPF for older layouts, the label
// MOTORISTA with the name for 3.00 and 4.00. Both must expose xCampo_89, since the shared writer
// reads it by name.
const char* Q_TagsCTeMotoristas =
    "SELECT CASE WHEN NVL(v.versao_modal, ' ') NOT IN ('3.00', '4.00') THEN m.nome END xNome_354, "
    "CASE WHEN NVL(v.versao_modal, ' ') NOT IN ('3.00', '4.00') THEN LPAD(kodru.so_numero(m.cpf), 11, '0') END CPF_355, "
    "CASE WHEN v.versao_modal IN ('3.00', '4.00') THEN 'MOTORISTA' END xCampo_89, "
    "CASE WHEN v.versao_modal IN ('3.00', '4.00') THEN m.nome END xTexto_90, m.id_cte_motorista "
    "FROM kodru_fis.cte_motorista m, kodru_fis.v_cte v "
    "WHERE m.id_cte = :id_cte AND v.id_cte = m.id_cte AND NVL(v.tipo_cte, 0) IN (0, 3) "
    "ORDER BY m.id_cte_motorista";

// The billing ("FA") addresses of the party that pays the service.
const char* Q_EnvEmail =
    "SELECT DISTINCT X.papel, X.id_entidade, en.nome, TRIM(ee.email) email FROM ("
    " SELECT CASE c.tomador_papel WHEN 4 THEN 'Tomador' WHEN 0 THEN 'Remetente' WHEN 3 THEN 'Destinatario' "
    "        WHEN 2 THEN 'Recebedor' WHEN 1 THEN 'Expedidor' END papel, "
    "        CASE c.tomador_papel WHEN 4 THEN c.tomador_id_entidade WHEN 0 THEN c.remetente_id_entidade "
    "        WHEN 3 THEN c.destinatario_id_entidade WHEN 2 THEN c.recebedor_id_entidade "
    "        WHEN 1 THEN c.expedidor_id_entidade END id_entidade "
    "   FROM kodru_fis.v_cte c WHERE c.id_cte = :ID_CTE) X, kodru_ven.entidade en, kodru_ven.entidade_email ee "
    "WHERE en.id_entidade = X.id_entidade AND ee.id_entidade = X.id_entidade AND ee.tipo_mail = 'FA' "
    "ORDER BY email";

// One group per row between its command lines; the query is closed also after an error.
void Grupos(TStringList& l, TQuery& q, const std::string& abre, const std::string& fecha) {
    struct Fecha {
        TQuery& q;
        ~Fecha() { q.Close(); }
    } fechaConsulta{q};
    // A query without rows adds nothing, not even the command lines, so callers need no test for
    // emptiness.
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        l.Add(abre);
        escreverCamposTX2(l, q);
        l.Add(fecha);
    }
}

}  // namespace
// Returns an open query that the caller owns. Until release() the smart pointer holds it, so it is
// not leaked if setting the parameter or opening raises.
TQuery* TGeradorTX2CTe::abrirTagsCTe(int id_cte, const std::string& hashCSRT) {
    QueryPtr q = ConsultaCTe(Q_TagsCTe(), id_cte);
    q->ParamByName("hashCSRT")->SetAsString(hashCSRT);
    q->Open();
    return q.release();
}

TQuery* TGeradorTX2CTe::abrirVeiculosCTe(int id_cte) {
    QueryPtr q = ConsultaCTe(Q_TagsCTeVeiculos(), id_cte);
    q->Open();
    return q.release();
}

// Rebuilds the whole text of one CT-e in the record. The steps append to one list, so the order of
// the calls is the order of the groups in the text.
void TGeradorTX2CTe::gerarTX2CTe(TCTe& cte) {
    // Starts from an empty list, so generating the same record twice does not double its lines.
    cte.CTe.Clear();
    // This small query runs first because the hash depends on the access key and the company's
    // CSRT, and has to be bound before the main query opens.
    QueryPtr base = ConsultaCTe(
        "SELECT v.chave_acesso, NVL(p.envia_hash_resp_tecnico, 0) envia, p.csrt_resp_tecnico "
        "FROM kodru_fis.v_cte v, kodru_nfe.parametros p WHERE v.id_cte = :id_cte AND p.codigo_empresa(+) = v.codigo_empresa",
        cte.id_cte);
    base->Open();
    std::string hash;
    // Standard Base64 of the SHA-1 digest of the CSRT and the access key, as the NF-e's.
    if (!base->IsEmpty() && base->FieldByName("ENVIA")->AsInteger() == 1 && !base->FieldByName("CSRT_RESP_TECNICO")->IsNull())
        hash = TGeradorTX2NFe::hashCSRT(base->FieldByName("CSRT_RESP_TECNICO")->AsString(),
                                        base->FieldByName("CHAVE_ACESSO")->AsString());
    QueryPtr q(abrirTagsCTe(cte.id_cte, hash));
    const std::string id = q->IsEmpty() ? std::string() : q->FieldByName("ID_3")->AsString();
    // Drops the three-character prefix CTe and keeps up to 44 characters of key. If no key was
    // generated the column holds just the prefix, the size test fails and the key stays empty.
    cte.chave_acesso = id.size() > 3 ? id.substr(3, 44) : std::string();
    // Raised before any line is added, so a CT-e without a key ends with an empty list and its
    // stored text is not overwritten.
    if (Trim(cte.chave_acesso).empty()) throw Exception("Atenção! A Chave de acesso não foi gerada corretamente!");
    TStringList& l = cte.CTe;
    l.Add("incluirCTe");
    escreverCamposTX2(l, *q);
    l.Add("salvarCTe");
    gerarDocumentosCTe(cte);
    gerarComponentesCTe(cte);
    gerarCargaCTe(cte);
    gerarSeguroCTe(cte);
    gerarDocumentoAnteriorCTe(cte);
    gerarMultimodalCTe(cte);
    gerarComplementoCTe(cte);
    gerarValePedagioCTe(cte);
    gerarVeiculosCTe(cte);
    gerarMotoristasCTe(cte);
    if (ctx_.emailDestinatario) gerarEmailDestinatarioCTe(cte);
    q->Close();
    // Comes last so that the stored text includes all the groups and the e-mail line.
    gravarTX2CTe(cte);
}

double TGeradorTX2CTe::gerarLoteEnvioCTe(TStringList& lista, int codigo_empresa) {
    // The number is drawn before the version is known, so every call uses one up, including those
    // for 4.00 that write no batch lines.
    const double lote = ProximaSequencia("kodru_fis.sq_cte_numero_lote");
    QueryPtr q = Consulta("SELECT versao_cte_modal FROM kodru_nfe.parametros WHERE codigo_empresa = :codigo_empresa");
    q->ParamByName("codigo_empresa")->SetAsInteger(codigo_empresa);
    q->Open();
    const std::string versao = q->IsEmpty() ? std::string() : q->FieldByName("VERSAO_CTE_MODAL")->AsString();
    // Version 4.00 gets the number only and the list is left untouched; every other version gets
    // the batch group with number and version.
    if (Trim(versao) == "4.00") return lote;
    lista.Add("incluirenviCTe");
    lista.Add("idLote=" + FormatFloat("0", lote));
    lista.Add("versao=" + versao);
    lista.Add("salvarenviCTe");
    return lote;
}

void TGeradorTX2CTe::gravarTX2CTe(const TCTe& cte) {
    try {
        QueryPtr q = Consulta("UPDATE kodru_fis.cte SET arquivo_tx2 = :tx2 WHERE id_cte = :id_cte");
        q->ParamByName("tx2")->SetAsMemo(textoTX2(cte.CTe));
        q->ParamByName("id_cte")->SetAsInteger(cte.id_cte);
        q->ExecSQL();
    } catch (const std::exception&) {
        // The send goes on with the text in the record.
    }
}

void TGeradorTX2CTe::gerarDocumentosCTe(TCTe& cte) {
    QueryPtr q = ConsultaCTe(Q_TagsCTeInfNFe(), cte.id_cte);
    {
        // The inner block ends the guard's life early, closing this query before the one for the
        // other documents opens.
        struct Fecha {
            TQuery& q;
            ~Fecha() { q.Close(); }
        } f{*q};
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            // The Null in mod_605 marks model 55, the electronic note. The same flag picks the
            // opening and closing command, so the pair always matches.
            const bool nfe = q->FieldByName("MOD_605")->IsNull();
            cte.CTe.Add(nfe ? "incluirInfNFe" : "incluirInfNF");
            escreverCamposTX2(cte.CTe, *q);
            cte.CTe.Add(nfe ? "salvarInfNFe" : "salvarInfNF");
        }
    }
    QueryPtr o = ConsultaCTe(Q_TagsCTeInfOutros, cte.id_cte);
    Grupos(cte.CTe, *o, "incluirInfOutros", "salvarInfOutros");
}

void TGeradorTX2CTe::gerarComponentesCTe(TCTe& cte) {
    QueryPtr q = ConsultaCTe(Q_TagsCTeCompPrest, cte.id_cte);
    Grupos(cte.CTe, *q, "incluirComp", "salvarComp");
}

void TGeradorTX2CTe::gerarCargaCTe(TCTe& cte) {
    QueryPtr q = ConsultaCTe(Q_TagsCTeCarga, cte.id_cte);
    Grupos(cte.CTe, *q, "incluirinfQ", "salvarinfQ");
}

void TGeradorTX2CTe::gerarSeguroCTe(TCTe& cte) {
    QueryPtr q = ConsultaCTe(Q_TagsCTeSeguro, cte.id_cte);
    Grupos(cte.CTe, *q, "incluirseg", "salvarseg");
}

void TGeradorTX2CTe::gerarDocumentoAnteriorCTe(TCTe& cte) {
    QueryPtr e = ConsultaCTe(Q_CTeDocAnteeriorEmissor(), cte.id_cte);
    struct Fecha {
        TQuery& q;
        ~Fecha() { q.Close(); }
    } f{*e};
    e->Open();
    // With no previous documents neither the issuer group nor its inner groups are written.
    if (e->IsEmpty()) return;
    e->First();
    cte.CTe.Add("incluiremiDocAnt");
    escreverCamposTX2(cte.CTe, *e);
    QueryPtr d = ConsultaCTe(Q_CteDocAnterior, cte.id_cte);
    // The keys are added before the issuer's closing command, which places their groups inside the
    // issuer's.
    Grupos(cte.CTe, *d, "incluiridDocAntEle", "salvaridDocAntEle");
    cte.CTe.Add("salvaremiDocAnt");
}

void TGeradorTX2CTe::gerarMultimodalCTe(TCTe& cte) {
    QueryPtr q = ConsultaCTe(Q_TagsCTeDocMultimodal, cte.id_cte);
    Grupos(cte.CTe, *q, "incluirinfCTeMultimodal", "salvarinfCTeMultimodal");
}

void TGeradorTX2CTe::gerarComplementoCTe(TCTe& cte) {
    QueryPtr q = ConsultaCTe(Q_TagsCTeComplemento, cte.id_cte);
    struct Fecha {
        TQuery& q;
        ~Fecha() { q.Close(); }
    } f{*q};
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        cte.CTe.Add("incluirinfCTeComp");
        escreverCamposTX2(cte.CTe, *q);
        cte.CTe.Add("salvarinfCTeComp");
        const TField* k = q->FieldByName("ID_CTE_COMPLEMENTO");
        // The Null id of the row built from the CT-e's own key becomes 0, and only a positive id
        // leads to a component lookup.
        const int id = k->IsNull() ? 0 : k->AsInteger();
        // Runs inside the loop so that the components follow directly after the complement they
        // belong to and before the next one.
        if (id > 0) gerarComponentesComplementoCTe(cte, id);
    }
}

void TGeradorTX2CTe::gerarComponentesComplementoCTe(TCTe& cte, int id_cte_complemento) {
    QueryPtr q = Consulta(Q_TagsCTeComplementoCompPrest);
    q->ParamByName("id_cte_complemento")->SetAsInteger(id_cte_complemento);
    Grupos(cte.CTe, *q, "incluircompComp", "salvarcompComp");
}

void TGeradorTX2CTe::gerarValePedagioCTe(TCTe& cte) {
    QueryPtr q = ConsultaCTe(Q_TagsCTeValePedagio, cte.id_cte);
    Grupos(cte.CTe, *q, "incluirvalePed", "salvarvalePed");
}

namespace {
// A row is an observation group exactly when it carries xCampo_89.
void VeiculoOuMotorista(TStringList& l, TQuery& q, const std::string& grupo) {
    struct Fecha {
        TQuery& q;
        ~Fecha() { q.Close(); }
    } f{q};
    // The vehicle query arrives already open from abrirVeiculosCTe while the driver query arrives
    // closed, so it is opened only when needed.
    if (!q.Active()) q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        // With an older layout a vehicle is framed by incluirveic and salvarveic; a 3.00 or 4.00
        // row carries the label and is framed by incluirObsCont and salvarObsCont. The choice is
        // made per row, so the caller need not know the version.
        const std::string g = q.FieldByName("XCAMPO_89")->IsNull() ? grupo : "ObsCont";
        l.Add("incluir" + g);
        escreverCamposTX2(l, q);
        l.Add("salvar" + g);
    }
}
}  // namespace

void TGeradorTX2CTe::gerarVeiculosCTe(TCTe& cte) {
    // Takes over the open query handed out by abrirVeiculosCTe, which is then freed here.
    QueryPtr q(abrirVeiculosCTe(cte.id_cte));
    VeiculoOuMotorista(cte.CTe, *q, "veic");
}

void TGeradorTX2CTe::gerarMotoristasCTe(TCTe& cte) {
    QueryPtr q = ConsultaCTe(Q_TagsCTeMotoristas, cte.id_cte);
    VeiculoOuMotorista(cte.CTe, *q, "moto");
}

// Gathers the payer's billing addresses into one line. A row with a blank address is skipped and,
// if the context has a log, reported there with role, id and name; it does not stop the
// generation.
void TGeradorTX2CTe::gerarEmailDestinatarioCTe(TCTe& cte) {
    QueryPtr q = Consulta(Q_EnvEmail);
    q->ParamByName("ID_CTE")->SetAsInteger(cte.id_cte);
    struct Fecha {
        TQuery& q;
        ~Fecha() { q.Close(); }
    } f{*q};
    q->Open();
    std::string lista;
    for (q->First(); !q->Eof(); q->Next()) {
        const std::string email = Trim(q->FieldByName("EMAIL")->AsString());
        const std::string papel = q->FieldByName("PAPEL")->AsString();
        if (!email.empty()) {
            // The first address stands alone and later ones follow after a comma, so the list has
            // no leading or trailing separator.
            lista = lista.empty() ? email : Trim(lista) + "," + email;
        } else if (ctx_.log) {
            ctx_.log("Email não enviado ao " + papel, clRed);
            ctx_.log("Informe o email do tipo Faturamento no cadastro de Entidade - Aba \"Email\"", clRed);
            ctx_.log(papel + ": " + q->FieldByName("ID_ENTIDADE")->AsString() + " - " + q->FieldByName("NOME")->AsString(), clRed);
        }
    }
    // Added also when no address was found; the line then has nothing after the equals sign.
    cte.CTe.Add("emaildestinatario=" + lista);
}
