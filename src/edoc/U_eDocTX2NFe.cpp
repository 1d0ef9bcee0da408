#include "src/edoc/U_eDocTX2NFe.h"

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_eDocTX2.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

QueryPtr Consulta(const std::string& sql) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

// Amounts as the views write them: a decimal point and fixed decimals.
std::string F2(const std::string& e) { return "TO_CHAR(" + e + ", 'FM999999999990.00')"; }
std::string F4(const std::string& e) { return "TO_CHAR(" + e + ", 'FM999999999990.0000')"; }

// Layout 4.00 header. The last column is the key and writes no line.
std::string SqlTagsNFe() {
    const std::string semIcms = "(n.base_calculo_icms IS NULL OR (e.regime_tributario = 1 AND :existeCST900 = 0) OR :existeCSTMonofasica = 1)";
    const std::string semValorIcms = "(n.valor_icms IS NULL OR (e.regime_tributario = 1 AND :existeCST900 = 0) OR :existeCSTMonofasica = 1)";
    const std::string difal = "(n.consumidor_final = 1 AND n.identificacao_ie_destinatario = 9 AND n.iddest = 2 AND NVL(n.valor_icms_inter_uf_destino, 0) > 0)";
    const std::string veiculo =
        "((:NAO_ENVIA_TRANSP = 0 AND (n.uf_dest = 'EX' OR n.uf_dest = n.uf_emit)) OR "
        "(:NAO_ENVIA_TRANSP <> 0 AND n.uf_dest = n.uf_emit AND n.codigo_municipio_dest = n.codigo_municipio_emit))";
    const std::string semTransp = "(n.cpf_cnpj_trans IS NULL AND NVL(n.uf_trans, ' ') <> 'EX')";
    const std::string retencao = "NVL(n.transp_valor_icms_retencao, 0) = 0";
    return
        "SELECT p.versao_xml versao_A02, 'NFe' || n.chave_acesso ID_A03, n.uf cUF_B02, n.natureza_operacao natOp_B04, "
        "n.serie serie_B07, n.numero_documento nNF_B08, n.data_emissaoh dhEmi_B09, n.data_saida_entradah dhSaiEnt_B10, "
        "n.tipo_documento tpNF_B11, n.codigo_municipio_emit cMunFG_B12, n.forma_emissao tpEmis_B22, "
        "n.dv_chave_acesso cDV_B23, n.identificacao_ambiente_nfe tpAmb_B24, n.finalidade_emissao finNFe_B25, "
        "n.versao_procedimento verProc_B27, n.data_contingencia dhCont_B28, n.justificativa_contingencia xJust_B29, "
        "n.iddest idDest_B11a, NVL(n.senha_chave_acesso, TO_CHAR(n.id_nota_fiscal)) cNF_B03, "
        "NVL(n.modelo_documento, '55') mod_B06, NULL indPag_B05, NULL dEmi_B09, NULL dSaiEnt_B10, NULL hSaiEnt_B10a, "
        "1 tpImp_B21, 0 procEmi_B26, n.consumidor_final indFinal_B25a, n.indpres indPres_B25b, "
        "CASE WHEN :NT_INTERMED = 1 AND n.indpres IN (1, 2, 3, 4, 9) THEN "
        "  CASE WHEN n.tipo_documento = 1 THEN NVL(n.utiliza_intermediador, 0) ELSE 0 END END indIntermed_b25c, "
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
        "CASE WHEN " + semValorIcms + " THEN '0' ELSE " + F2("n.valor_icms - NVL(n.valor_fcp, 0)") + " END vICMS_W04, " +
        F2("n.valor_desoneracao_icms") + " vICMSDeson_W04a, "
        "CASE WHEN " + difal + " THEN " + F2("n.valor_combate_pobreza") + " END vFCPUFDest_W04c, "
        "CASE WHEN " + difal + " THEN " + F2("n.valor_icms_inter_uf_destino") + " END vICMSUFDest_W04e, "
        "CASE WHEN " + difal + " THEN " + F2("n.valor_icms_inter_uf_rem") + " END vICMSUFRemet_W04g, "
        "CASE WHEN " + difal + " THEN '0' ELSE " + F2("NVL(n.valor_fcp, 0)") + " END vFCP_W04h, "
        "NVL(" + F2("n.base_calculo_st") + ", '0') vBCST_W05, "
        "CASE WHEN n.valor_icms_st IS NULL THEN '0' ELSE " +
        F2("n.valor_icms_st - NVL(n.valor_fcpst, 0) - NVL(n.valor_fcpstret, 0)") + " END vST_W06, " +
        F2("NVL(n.valor_fcpst, 0)") + " vFCPST_W06a, " + F2("NVL(n.valor_fcpstret, 0)") + " vFCPSTRet_W06b, "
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
        "n.reponsavel_tecnico_cnpj CNPJ_ZD02, n.reponsavel_tecnico_contato XCONTATO_ZD04, "
        "n.reponsavel_tecnico_email EMAIL_ZD05, n.reponsavel_tecnico_fone FONE_ZD06, "
        "CASE WHEN p.envia_hash_resp_tecnico = 1 AND :NT_CSRT = 1 THEN p.id_csrt_resp_tecnico END idCSRT_ZD08, "
        "CASE WHEN p.envia_hash_resp_tecnico = 1 AND :NT_CSRT = 1 AND p.id_csrt_resp_tecnico IS NOT NULL THEN :hashCSRT END hashCSRT_ZD09, "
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
        "  AND SUBSTR(NVL(p.versao_xml, '4.00'), 1, 1) <> '3'";
}

std::string SqlTagsNFeItem() {
    // C: the two-digit situation of a code of any origin, "SN" for a simple-regime code in the
    // simple regime; X: the code as it is.
    const std::string cst = "x.c";
    auto em = [&](const std::string& lista) { return cst + " IN (" + lista + ")"; };
    const std::string monoDif = "x.tag_icms IN ('002', '015', '053', '061')";
    const std::string st = "(" + em("'10', '30', '70', '90'") + " OR x.tag_icms IN ('203', '900'))";
    const std::string pisOutros = "NOT IN ('01', '02', '03', '04', '06', '07', '08', '09')";
    const std::string cfnc = "(x.consumidor_final = 1 AND x.identificacao_ie_destinatario = 9 AND x.iddest = 2)";
    auto pis = [&](const char* cstCol, const char* base, const char* aliq, const char* valor, const char* s1,
                   const char* s2, const char* s3, const char* s4, const char* s5, const char* s6) {
        std::string c = std::string("x.") + cstCol;
        return c + " " + s1 + ", "
               "CASE WHEN " + c + " IN ('01', '02') OR " + c + " " + pisOutros + " THEN x." + base + " END " + s2 + ", "
               "CASE WHEN " + c + " IN ('01', '02') OR " + c + " " + pisOutros + " THEN x." + aliq + " END " + s3 + ", "
               "CASE WHEN " + c + " IN ('01', '02', '03') OR " + c + " " + pisOutros + " THEN " + F2(std::string("x.") + valor) + " END " + s4 + ", "
               "CASE WHEN " + c + " = '03' THEN x.quantidade END " + s5 + ", "
               "CASE WHEN " + c + " = '03' THEN " + F4(std::string("x.") + valor) + " END " + s6 + ", ";
    };
    return
        "SELECT (SELECT COUNT(*) FROM kodru_nfe.vw_item_nfe2 j WHERE j.id_nota_fiscal = x.id_nota_fiscal "
        "          AND j.numero_item <= x.numero_item) nItem_H02, "
        "x.codigo_produto cProd_I02, "
        "NVL(TRIM(x.dun14_comercial), NVL(TRIM(x.ean), 'SEM GTIN')) cEAN_I03, "
        "CASE WHEN :NT_GTIN = 1 THEN x.codigo_barras END cBarra_I03a, "
        "CASE WHEN x.pedido_cliente_item_produto IS NOT NULL THEN x.pedido_cliente_item_produto || ' - ' || x.descricao "
        "     ELSE x.descricao END xProd_I04, "
        "x.ncm NCM_I05, x.codigo_cest CEST_I05c, x.codigo_beneficio_icms cBenef_I05f, x.cfop CFOP_I08, "
        "CASE WHEN x.codigo_cest IS NOT NULL THEN 'S' END indEscala_I05d, NULL CNPJFab_I05e, NULL EXTIPI_I06, "
        "NVL(x.unidade_comercial, x.unidade_medida) uCom_I09, "
        "CASE WHEN x.tipo_devolucao = 'V' THEN '0' ELSE NVL(x.quantidade_comercial, x.quantidade) END qCom_I10, "
        "NVL(x.valor_unitario_comercial, x.valor_unitario) vUnCom_I10a, "
        // a stand-alone note with a discount recomputes the product value (the discount read as a number)
        "CASE WHEN x.origem_nota = 'A' AND TO_NUMBER(NVL(x.valor_desconto, '0'), '999999999990.9999') > 0 "
        "     THEN " + F2("ROUND(x.qtd_semformatar * x.valor_unitsemformatar, 2)") + " ELSE x.total_item END vProd_I11, "
        "NVL(TRIM(x.ean), 'SEM GTIN') cEANTrib_I12, "
        "CASE WHEN :NT_GTIN = 1 THEN TRIM(x.codigo_barras) END cBarraTrib_I71, "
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
        F4("x.aliquota_icms_v310 - NVL(x.perc_fcp, 0)") + " END pICMS_N16, "
        "CASE WHEN (x.c = '51' OR " + monoDif + ") AND x.base_calculo_icms = '0.00' THEN NULL "
        "     WHEN " + em("'00', '10', '20', '51', '70', '90'") + " OR x.tag_icms = '900' THEN " +
        F2("x.valor_icms - NVL(x.valor_fcp, 0)") + " END vICMS_N17, "
        "CASE WHEN " + cfnc + " THEN NULL WHEN " + em("'10', '20', '51', '70', '90'") + " AND NVL(x.perc_fcp, 0) <> 0 THEN " +
        F2("x.base_fcp") + " END vBCFCP_N17a, "
        "CASE WHEN " + cfnc + " THEN NULL WHEN " + em("'00', '10', '20', '51', '70', '90'") + " AND NVL(x.perc_fcp, 0) <> 0 THEN " +
        F4("x.perc_fcp") + " END pFCP_N17b, "
        "CASE WHEN " + cfnc + " THEN NULL WHEN " + em("'00', '10', '20', '51', '70', '90'") + " AND NVL(x.perc_fcp, 0) <> 0 THEN " +
        F2("x.valor_fcp") + " END vFCP_N17c, "
        "CASE WHEN " + em("'10', '30', '70', '90'") + " THEN x.base_fcpst END vBCFCPST_N23a, "
        "CASE WHEN " + em("'10', '30', '70', '90'") + " THEN " + F4("x.perc_fcpst") + " END pFCPST_N23b, "
        "CASE WHEN " + em("'10', '30', '70', '90'") + " THEN " + F2("x.valor_fcpst") + " END vFCPST_N23d, "
        "CASE WHEN x.c = '60' THEN x.aliquota_icms_st_cf END pST_N26a, "
        "CASE WHEN x.c = '60' THEN x.valor_icms_substituto END vICMSSubstituto_N26b, "
        "CASE WHEN x.c = '60' THEN x.base_fcpstret END vBCFCPSTRet_N27a, "
        "CASE WHEN x.c = '60' THEN x.perc_fcpstret END pFCPSTRet_N27b, "
        "CASE WHEN x.c = '60' THEN x.valor_fcpstret END vFCPSTRet_N27d, "
        "CASE WHEN " + em("'20', '30', '40', '41', '50', '70', '90'") + " THEN x.valor_desoneracao_icms END vICMSDeson_N28a, "
        "CASE WHEN " + st + " THEN x.modalidade_icms_st END modBCST_N18, "
        "CASE WHEN " + st + " AND x.modalidade_icms_st = 4 THEN x.margem_lucro END pMVAST_N19, "
        "CASE WHEN " + st + " AND x.valor_icms_st IS NOT NULL THEN x.base_calculo_st END vBCST_N21, "
        "CASE WHEN " + st + " AND x.valor_icms_st IS NOT NULL THEN " + F4("x.aliquota_icms_st_v310 - NVL(x.perc_fcpst, 0)") + " END pICMSST_N22, "
        "CASE WHEN " + st + " THEN " + F2("x.valor_icms_st - NVL(x.valor_fcpst, 0)") + " END vICMSST_N23, "
        "CASE WHEN (" + em("'20', '51', '70', '90'") + " OR x.tag_icms = '900') AND x.aliquota_reducao <> '0.00' THEN x.aliquota_reducao END pRedBC_N14, "
        "CASE WHEN (" + em("'30', '70', '90'") + " OR x.tag_icms = '900') AND x.aliquota_reducao_st <> '0.00' THEN x.aliquota_reducao_st END pRedBCST_N20, "
        "CASE WHEN ((" + em("'30', '40', '41', '51'") + " OR x.tag_icms = '090') AND x.valor_desoneracao_icms IS NOT NULL) "
        "       OR (x.codigo_beneficio_icms IS NOT NULL AND x.valor_desoneracao_icms IS NOT NULL AND x.motivo_desoneracao_icms IS NOT NULL) "
        "     THEN x.motivo_desoneracao_icms END motDesICMS_N28, "
        "CASE WHEN :NT_DESON = 1 AND " + em("'20', '30', '40', '41', '50', '51', '70', '90'") + " AND x.valor_desoneracao_icms IS NOT NULL "
        "     THEN CASE WHEN x.motivo_desoneracao_icms = 7 THEN 1 ELSE 0 END END indDeduzDeson_N28b, "
        "CASE WHEN x.c = '60' THEN NVL(x.base_calculo_icms_st_retido, '0.00') END vBCSTRet_N26, "
        "CASE WHEN x.c = '60' THEN NVL(x.valor_icms_st_retido, '0.00') END vICMSSTRet_N27, "
        "CASE WHEN x.c = '60' THEN NVL(x.base_calculo_st, '0.00') END vBCSTDest_N31, "
        "CASE WHEN x.c = '60' THEN NVL(" + F2("x.valor_icms_st") + ", '0.00') END vICMSSTDest_N32, "
        "NULL vICMSDeson_N27a, "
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
        "x.numero_recopi nRECOPI_LB01, NULL xPED_I30, NULL nItemPed_I31, "
        "SUBSTR(TRIM(x.pedido_cliente), 1, 15) xPED_I60, "
        "CASE WHEN x.pedido_cliente IS NOT NULL THEN LPAD(NVL(TO_CHAR(x.pedido_cliente_item), "
        "  TO_CHAR((SELECT COUNT(*) FROM kodru_nfe.vw_item_nfe2 j WHERE j.id_nota_fiscal = x.id_nota_fiscal "
        "          AND j.numero_item <= x.numero_item))), 6, '0') END nItemPed_I61, "
        // must stay the last column
        "x.id_item_nota "
        "FROM (SELECT i.*, n.origem origem_nota, n.uf_dest, n.identificacao_ie_destinatario, "
        "        CASE WHEN n.uf_dest = 'EX' THEN 3 WHEN n.uf_dest = n.uf_emit THEN 1 ELSE 2 END iddest, "
        "        CASE WHEN n.consumidor_final_dest = 1 OR NVL(n.valor_icms_inter_uf_destino, 0) > 0 "
        "               OR n.inscricao_estadual_dest IS NULL OR n.identificacao_ie_destinatario IN (9, 2) THEN 1 ELSE 0 END consumidor_final, "
        "        CASE WHEN e.regime_tributario = 1 AND i.tag_icms IN ('101', '102', '103', '201', '202', '203', '300', '400', '500', '900') "
        "             THEN 'SN' WHEN SUBSTR(i.tag_icms, 1, 1) BETWEEN '0' AND '8' THEN SUBSTR(i.tag_icms, 2, 2) ELSE 'XX' END c "
        "      FROM kodru_nfe.vw_item_nfe2 i, kodru_nfe.vw_nfe2 n, kodru_fis.empresa e "
        "     WHERE i.id_nota_fiscal = :id_nota_fiscal AND n.id_nota_fiscal = i.id_nota_fiscal "
        "       AND e.codigo_empresa = n.codigo_empresa) x "
        "ORDER BY x.numero_item";
}

Variant Valor(const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params) {
    QueryPtr q = Consulta(sql);
    for (const auto& [n, v] : params) q->ParamByName(n)->SetValue(v);
    q->Open();
    return q->IsEmpty() ? Variant() : q->Fields.Fields(0)->Value();
}

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string TGeradorTX2NFe::hashCSRT(const std::string& csrt, const std::string& chave) {
    auto d = SHA1Digest(csrt + chave);
    std::string out;
    for (size_t i = 0; i < d.size(); i += 3) {
        unsigned v = d[i] << 16 | (i + 1 < d.size() ? d[i + 1] << 8 : 0) | (i + 2 < d.size() ? d[i + 2] : 0);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < d.size() ? kBase64[(v >> 6) & 63] : '=';
        out += i + 2 < d.size() ? kBase64[v & 63] : '=';
    }
    return out;
}

Variant TGeradorTX2NFe::dataVigenciaNotaTecnica(const std::string& codigo, const std::string& modelo,
                                                const std::string& ambiente, double versao, double empresa) {
    return Valor("SELECT kodru_pdv.datavigencianotatecnica(:CODTECNICO, :EMPRESA, :MODELO_DOCUMENTO, :VERSAO, :AMBIENTE) "
                 "AS DATA_VIGENCIA FROM DUAL",
                 {{"CODTECNICO", Variant(codigo)}, {"EMPRESA", Variant(empresa)}, {"MODELO_DOCUMENTO", Variant(modelo)},
                  {"VERSAO", Variant(versao)}, {"AMBIENTE", Variant(ambiente)}});
}

bool TGeradorTX2NFe::notaTecnicaAplica(const std::string& codigo, const std::string& modelo, const std::string& ambiente,
                                       double versao, double empresa) {
    Variant d = dataVigenciaNotaTecnica(codigo, modelo, ambiente, versao, empresa);
    return !d.IsNullOrEmpty() && d.AsDateTime() <= DataHoraServidor();
}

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
    if (pessoaFisica && (serie < 920 || serie > 969))
        throw Exception("Atenção! Série " + std::to_string(serie) +
                        " não permitida para emitente Pessoa Física. Para este tipo de emitente utilize série entre 920 e 969");
}

void TGeradorTX2NFe::validarRegraTransportadora(int id_nota) {
    try {
        QueryPtr q = Consulta("BEGIN kodru_nfe.pkg_nota_fiscal.validaregratransportadora(:id_nota); END;");
        q->ParamByName("id_nota")->SetAsInteger(id_nota);
        q->ExecSQL();
    } catch (const std::exception& e) {
        throw Exception("Problemas na Validação\r" + std::string(e.what()));
    }
}

bool TGeradorTX2NFe::gerarTX2NFe(TNFe& nota) {
    nota.NFe.Clear();
    nota.NFe.Add("INCLUIR");
    const Variant id(static_cast<double>(nota.id_nota));
    auto existe = [&](const std::string& lista) {
        return Valor("SELECT MAX(id_nota_fiscal) existe FROM kodru_nfe.vw_item_nfe2 WHERE id_nota_fiscal = :id_nota "
                     "AND cst_icms IN (" + lista + ")",
                     {{"id_nota", id}})
                       .IsNullOrEmpty()
                   ? 0
                   : 1;
    };
    QueryPtr base = Consulta(
        "SELECT n.codigo_empresa, n.chave_acesso, NVL(n.modelo_documento, '55') modelo, n.tipo_documento, "
        "NVL(v.nao_enviar_transp_op_intermun, 0) nao_envia, e.tipo_pessoa, p.envia_hash_resp_tecnico, "
        "p.csrt_resp_tecnico FROM kodru_nfe.vw_nfe2 n, kodru_ven.parametros v, kodru_fis.empresa e, kodru_nfe.parametros p "
        "WHERE n.id_nota_fiscal = :id_nota AND v.codigo_empresa(+) = n.codigo_empresa "
        "AND e.codigo_empresa(+) = n.codigo_empresa AND p.codigo_empresa(+) = n.codigo_empresa");
    base->ParamByName("id_nota")->SetValue(id);
    base->Open();
    const int empresa = base->IsEmpty() ? 0 : base->FieldByName("CODIGO_EMPRESA")->AsInteger();
    const std::string modelo = base->IsEmpty() ? "55" : base->FieldByName("MODELO")->AsString();
    const std::string amb = ctx_.ambiente.empty() ? "P" : AnsiUpperCase(ctx_.ambiente.substr(0, 1));
    std::string hash;
    if (!base->IsEmpty() && base->FieldByName("ENVIA_HASH_RESP_TECNICO")->AsInteger() == 1 &&
        !base->FieldByName("CSRT_RESP_TECNICO")->IsNull())
        hash = hashCSRT(base->FieldByName("CSRT_RESP_TECNICO")->AsString(), base->FieldByName("CHAVE_ACESSO")->AsString());

    QueryPtr q = Consulta(SqlTagsNFe());
    q->ParamByName("id_nota")->SetValue(id);
    q->ParamByName("existeCST900")->SetAsInteger(existe("'900'"));
    q->ParamByName("existeCSTMonofasica")->SetAsInteger(existe("'002', '015', '053'"));
    q->ParamByName("NAO_ENVIA_TRANSP")->SetAsInteger(base->IsEmpty() ? 0 : base->FieldByName("NAO_ENVIA")->AsInteger());
    q->ParamByName("impressora_edoc")->SetAsString(ctx_.impressoraEdoc);
    q->ParamByName("hashCSRT")->SetAsString(hash);
    q->ParamByName("NT_INTERMED")->SetAsInteger(notaTecnicaAplica("2020.006", modelo, amb, 1.10, empresa));
    q->ParamByName("NT_CSRT")->SetAsInteger(notaTecnicaAplica("2020.005", modelo, amb, 1.20, empresa));
    q->Open();
    std::string chave = q->IsEmpty() ? std::string() : Trim(q->FieldByName("ID_A03")->AsString());
    chave = chave.size() > 3 ? chave.substr(3, 44) : std::string();
    if (Trim(chave).empty()) throw Exception("Atenção! A Chave de acesso não foi gerada corretamente!");
    nota.chave_acesso = chave;

    for (q->First(); !q->Eof(); q->Next()) {
        const int tpNF = q->FieldByName("TPNF_B11")->AsInteger();
        validarCategoriaNotaEntrada(tpNF, nota.id_nota, ctx_.log);
        validarSerieEmitentePessoaFisica(q->FieldByName("SERIE_B07")->AsInteger(),
                                         base->FieldByName("TIPO_PESSOA")->AsString() == "F");
        escreverCamposTX2(nota.NFe, *q);

        QueryPtr fatura = Consulta(
            "SELECT numero_fatura nFat_Y03, " + F2("valor_original") + " vOrig_Y04, "
            "CASE WHEN :ambiente = 2 OR SYSDATE >= TO_DATE('03/09/2018', 'DD/MM/YYYY') OR " + F2("NVL(valor_desconto, 0)") +
            " <> '0.00' THEN " + F2("NVL(valor_desconto, 0)") + " END vDesc_Y05, " + F2("valor_liquido") + " vLiq_Y06, "
            "id_nota_fiscal id_nota FROM kodru_nfe.vw_fatura2 WHERE id_nota_fiscal = :id_nota AND valor_parcela > 0 "
            "ORDER BY numero_parcela");
        fatura->ParamByName("id_nota")->SetValue(id);
        QueryPtr amb2 = Consulta("SELECT identificacao_ambiente_nfe FROM kodru_nfe.parametros WHERE codigo_empresa = :e");
        amb2->ParamByName("e")->SetAsInteger(empresa);
        amb2->Open();
        fatura->ParamByName("ambiente")->SetValue(amb2->IsEmpty() ? Variant(2) : amb2->Fields.Fields(0)->Value());
        fatura->Open();
        if (!fatura->IsEmpty()) {
            nota.NFe.Add("INCLUIRCOBRANCA");
            escreverCamposTX2(nota.NFe, *fatura);
            nota.NFe.Add("SALVARCOBRANCA");
            QueryPtr dup = Consulta(
                "SELECT LPAD(TO_CHAR((SELECT COUNT(*) FROM kodru_nfe.vw_fatura2 g WHERE g.id_nota_fiscal = f.id_nota_fiscal "
                "AND g.valor_parcela > 0 AND (g.numero_parcela < f.numero_parcela OR (g.numero_parcela = f.numero_parcela "
                "AND g.data_vencimento <= f.data_vencimento)))), 3, '0') nDup_Y08, "
                "TO_CHAR(f.data_vencimento, 'YYYY-MM-DD') dVenc_Y09, " + F2("f.valor_parcela") + " vDup_Y10, "
                "f.id_nota_fiscal id_nota FROM kodru_nfe.vw_fatura2 f WHERE f.id_nota_fiscal = :id_nota "
                "AND f.valor_parcela > 0 ORDER BY f.numero_parcela, f.data_vencimento, f.valor_parcela");
            dup->ParamByName("id_nota")->SetValue(id);
            dup->Open();
            for (dup->First(); !dup->Eof(); dup->Next()) {
                nota.NFe.Add("INCLUIRCOBRANCA");
                escreverCamposTX2(nota.NFe, *dup);
                nota.NFe.Add("SALVARCOBRANCA");
            }
        }
        QueryPtr aut = Consulta(
            "SELECT CASE WHEN LENGTH(cnpj_cpf) = 14 THEN cnpj_cpf END CNPJ_GA02, "
            "CASE WHEN LENGTH(cnpj_cpf) < 14 THEN cnpj_cpf END CPF_GA03, id_entidade chave "
            "FROM kodru_nfe.nota_fiscal_autoriza_xml WHERE id_nota_fiscal = :id_nota ORDER BY id_entidade");
        aut->ParamByName("id_nota")->SetValue(id);
        aut->Open();
        escreverParteTX2(nota.NFe, *aut, "AUTXML");
    }

    gerarItensTX2NFe(nota, empresa, modelo, amb);
    if (!gerarPagamentoTX2(nota, empresa, modelo, base->IsEmpty() ? 1 : base->FieldByName("TIPO_DOCUMENTO")->AsInteger()))
        return false;
    gerarEmailTX2NFe(nota);
    nota.NFe.Add("SALVAR");
    gravarTX2NFe(nota);
    return true;
}

void TGeradorTX2NFe::buscarEmailsNFe(int id_nota, std::string& dest, std::string& numero, std::string& transp) {
    QueryPtr q = Consulta(
        "SELECT 'D' tipo, e.email, n.numero_documento FROM kodru_nfe.nota_fiscal n, kodru_ven.entidade_email e "
        "WHERE n.id_nota_fiscal = :id_nota AND e.id_entidade = n.id_entidade_dest AND e.tipo_mail = 'FA' "
        "UNION ALL SELECT 'T' tipo, e.email, n.numero_documento FROM kodru_nfe.nota_fiscal n, kodru_ven.transportadora t, "
        "kodru_ven.entidade_email e WHERE n.id_nota_fiscal = :id_nota AND t.sequencial_transportadora = n.sequencial_transportadora "
        "AND e.id_entidade = t.id_entidade AND e.tipo_mail = 'FA'");
    q->ParamByName("id_nota")->SetAsInteger(id_nota);
    q->Open();
    dest.clear();
    transp.clear();
    numero.clear();
    for (q->First(); !q->Eof(); q->Next()) {
        std::string& lista = q->FieldByName("TIPO")->AsString() == "D" ? dest : transp;
        lista += (lista.empty() ? "" : ",") + q->FieldByName("EMAIL")->AsString();
        numero = q->FieldByName("NUMERO_DOCUMENTO")->AsString();
    }
}

void TGeradorTX2NFe::gerarEmailTX2NFe(TNFe& nota) {
    std::string dest, transp, numero;
    buscarEmailsNFe(nota.id_nota, dest, numero, transp);
    if (Trim(dest).empty() && Trim(transp).empty()) return;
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
    QueryPtr q = Consulta(SqlTagsNFeItem());
    q->ParamByName("id_nota_fiscal")->SetAsInteger(nota.id_nota);
    q->ParamByName("NT_GTIN")->SetAsInteger(notaTecnicaAplica("2020.005", modelo, amb, 1.00, empresa));
    q->ParamByName("NT_DESON")->SetAsInteger(notaTecnicaAplica("2023.004", modelo, amb, 1.11, empresa));
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        nota.NFe.Add("INCLUIRITEM");
        escreverCamposTX2(nota.NFe, *q);
        nota.NFe.Add("SALVARITEM");
    }
}

bool TGeradorTX2NFe::gerarPagamentoTX2(TNFe& nota, int empresa, const std::string& modelo, int tipoDocumento) {
    std::string enviou = "0", v;
    if (valorLinhaTX2(nota.NFe, "indIntermed_B25c", v) && !v.empty()) enviou = Trim(v) == "1" ? "1" : "0";
    std::string amb = ctx_.ambiente;
    if (amb.empty() && ctx_.ambienteManager) amb = ctx_.ambienteManager();
    amb = amb.empty() ? "P" : AnsiUpperCase(amb.substr(0, 1));
    const Variant vig = dataVigenciaNotaTecnica("2020.006", modelo, amb, 1, empresa);
    const TDateTime agora = DataHoraServidor();
    const bool vigente = !vig.IsNullOrEmpty() && agora >= vig.AsDateTime();
    // Without a card payment the intermediary indicator goes only once the technical note is in force.
    if (!(vigente && vig.AsDateTime() > EncodeDate(2021, 1, 1))) {
        removerLinhaTX2(nota.NFe, "indIntermed_B25c");
        enviou = "0";
    }
    QueryPtr inter = Consulta(
        "SELECT c.cnpj_intermediador, c.identificacao_perfil FROM kodru_nfe.nota_fiscal n, kodru_ven.categoria_pedido c "
        "WHERE n.id_nota_fiscal = :id AND c.sequencial_categoria_pedido = n.categoria");
    inter->ParamByName("id")->SetAsInteger(nota.id_nota);
    inter->Open();
    const std::string cnpjInter = inter->IsEmpty() ? "" : inter->Fields.Fields(0)->AsString();
    const std::string perfil = inter->IsEmpty() ? "" : inter->Fields.Fields(1)->AsString();

    QueryPtr ya = Consulta(
        "SELECT tpag TPAG_YA02, CASE WHEN :NT_XPAG = 1 THEN desc_meio_pagamento_sefaz END XPAG_YA02A, "
        "CASE WHEN tpag = '90' OR finalidade_emissao <> 1 THEN '0.00' ELSE " + F2("valor_total_nota") + " END VPAG_YA03, "
        "CASE WHEN tipo_documento = 1 AND (tpag IN ('03', '04') OR :ENVIOU_B25C = '1') THEN '1' END TPINTEGRA_YA04a, "
        "CASE WHEN tipo_documento = 1 AND :ENVIOU_B25C = '1' AND :NT_INTERMED = 1 THEN :CNPJ_INTERMED END CNPJ_YA05, "
        "NULL CNPJReceb_YA07a, id_nota_fiscal chave FROM ("
        "  SELECT n.*, CASE WHEN n.forma_pgto_sefaz IS NOT NULL THEN n.forma_pgto_sefaz "
        "    WHEN n.finalidade_emissao = 1 THEN CASE WHEN n.tipo_documento = 0 THEN '99' "
        "      ELSE DECODE(n.tipo_cobranca, 'AV', '01', 'CH', '02', 'CA', '05', 'CO', '15', '99') END "
        "    ELSE '90' END tpag FROM kodru_nfe.vw_nfe2 n WHERE n.id_nota_fiscal = :ID_NOTA_FISCAL)");
    ya->ParamByName("ID_NOTA_FISCAL")->SetAsInteger(nota.id_nota);
    ya->ParamByName("ENVIOU_B25C")->SetAsString(enviou);
    ya->ParamByName("CNPJ_INTERMED")->SetAsString(cnpjInter);
    ya->ParamByName("NT_XPAG")->SetAsInteger(notaTecnicaAplica("2020.006", modelo, amb, 1.20, empresa));
    ya->ParamByName("NT_INTERMED")->SetAsInteger(notaTecnicaAplica("2020.006", modelo, amb, 1.10, empresa));
    ya->Open();
    for (ya->First(); !ya->Eof(); ya->Next()) {
        const int t = ya->FieldByName("TPAG_YA02")->AsInteger();
        if (t >= 16 && t <= 19 && !vigente) {
            if (ctx_.log)
                ctx_.log("Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir do dia " +
                             (vig.IsNullOrEmpty() ? std::string() : FormatDateTime("dd/mm/yyyy hh:nn:ss", vig.AsDateTime())) +
                             " para o ambiente de " + amb + ".",
                         clRed);
            if (ctx_.voltarDigitacao) ctx_.voltarDigitacao(nota.id_nota);
            return false;
        }
    }
    escreverParteTX2(nota.NFe, *ya, "YA");
    if (enviou == "1" && tipoDocumento == 1) {
        QueryPtr yb = Consulta("SELECT :CNPJ_INTERMED CNPJ_YB02, :ID_PERFIL idCadIntTran_YB03, 1 chave FROM DUAL "
                               "WHERE :ENVIOU_B25C = '1'");
        yb->ParamByName("CNPJ_INTERMED")->SetAsString(cnpjInter);
        yb->ParamByName("ID_PERFIL")->SetAsString(perfil);
        yb->ParamByName("ENVIOU_B25C")->SetAsString(enviou);
        yb->Open();
        if (!yb->IsEmpty()) {
            yb->First();
            nota.NFe.Add("INCLUIRPARTE=YB");
            escreverCamposTX2(nota.NFe, *yb);
            nota.NFe.Add("SALVARPARTE=YB");
        }
    }
    return true;
}
