/*
 * Builds the TX2 text of one MDF-e from its database rows and stores it in the manifest's own row.
 * gerarTX2MDFe drives the run: it writes the main record, then appends one record per row for each
 * group to the same list in TMDFe, and saves the text last. The SQL constants choose the column
 * aliases that escreverCamposTX2 turns into lines, so an alias is part of the output and not just
 * a label. Most groups pass through Grupo; cities, insurances and instalments have their own row
 * code because they nest records or add a counter. Fields tied to a technical note are switched by
 * 1/0 parameters, worked out from the note's effective date.
 */
#include "src/edoc/U_eDocTX2MDFe.h"

#include <memory>
#include <regex>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/edoc/U_eDocTX2NFe.h"
#include "platform/rtl/DateTime.h"

// An amount as the layout writes it: a point before two decimals, whatever the session's locale.
#define VALOR(coluna) "TRIM(REPLACE(TO_CHAR(" coluna ", 'FM99999999990.00'), ',', '.'))"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// Returns the query still closed, with the given parameters bound. Callers rely on that: they bind
// further parameters such as FUSO, hashCSRT or the NT_ switches afterwards and only then open it.
// The query has no owner component, so the returned pointer is what frees it.
QueryPtr Consulta(const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    for (const auto& [n, v] : params) q->ParamByName(n)->SetValue(v);
    return q;
}

// Shortcut for statements keyed by :ID_MDFE. A statement with another key name, such as
// :ID_MDFE_SEGURO, needs the general form above.
QueryPtr Consulta(const std::string& sql, int id_mdfe) { return Consulta(sql, {{"ID_MDFE", Variant(id_mdfe)}}); }

// Runs linha for each row of q; the query is closed again also after an error.
template <class F>
void ParaCadaLinha(TQuery& q, F linha) {
    // The guard is built before Open, so the query is closed whether opening fails, linha raises
    // or the rows run out.
    struct Fecha {
        TQuery& q;
        ~Fecha() { q.Close(); }
    } fecha{q};
    q.Open();
    // linha gets no argument: it reads the current row from q itself, and must neither move nor
    // close q, since this loop does the stepping.
    for (q.First(); !q.Eof(); q.Next()) linha();
}

// One group per row between its command lines.
void Grupo(TStringList& l, TQuery& q, const std::string& abre, const std::string& fecha) {
    // A query without rows writes nothing at all, not even an empty pair of command lines, so an
    // optional group disappears by its SELECT returning no row.
    ParaCadaLinha(q, [&] {
        l.Add(abre);
        escreverCamposTX2(l, q);
        l.Add(fecha);
    });
}

// The owner of vehicle n, when it is not the issuer: CPF or CNPJ by the owner's type, RNTRC,
// name, state registration, UF and owner type "2"; the field numbers are the layout's.
std::string PROPRIETARIO_N(const std::string& n, const std::string& cpf, const std::string& cnpj, const std::string& rntrc,
                           const std::string& nome, const std::string& ie, const std::string& uf, const std::string& tp) {
    // Every column is a CASE without ELSE, so it is NULL when the vehicle has no other owner; a
    // type other than F or J gives neither CPF nor CNPJ. For n = "2" and cnpj = "38" the columns
    // read v.veiculo2_... and the CNPJ goes out as CNPJ_rodo_38. An RNTRC of 12345 becomes
    // 00012345. The text ends in a comma, so the caller must put another column after it. It adds
    // exactly seven columns, on which the ORDER BY position of the trailer query depends.
    const std::string v = "v.veiculo" + n + "_", outro = "NVL(" + v + "outro_proprietario, 0) <> 0";
    return "CASE WHEN " + outro + " AND " + v + "proprietario_tipo = 'F' THEN " + v + "proprietario_cpf_cnpj END CPF_rodo_" +
           cpf + ", CASE WHEN " + outro + " AND " + v + "proprietario_tipo = 'J' THEN " + v +
           "proprietario_cpf_cnpj END CNPJ_rodo_" + cnpj + ", CASE WHEN " + outro + " THEN LPAD(" + v +
           "proprietario_rntc, 8, '0') END RNTRC_rodo_" + rntrc + ", CASE WHEN " + outro + " THEN " + v +
           "proprietario_nome END xNome_rodo_" + nome + ", CASE WHEN " + outro + " THEN " + v + "proprietario_ie END IE_rodo_" +
           ie + ", CASE WHEN " + outro + " THEN " + v + "proprietario_uf END UF_rodo_" + uf + ", CASE WHEN " + outro +
           " THEN '2' END tpProp_" + tp + ", ";
}

// Needs :FUSO and :hashCSRT bound besides the key. The emission time is joined from parts:
// 2024-05-10 08:30:00 with offset -03:00 gives 2024-05-10T08:30:00-03:00. Document counts of zero
// become NULL rather than 0. The fiscal classification is outer-joined and may be absent, but the
// company's parametros row must exist: without it the query returns no row and gerarTX2MDFe stops
// with its access key error.
const char* const Q_TagsMDFe =
    "SELECT '3.00' versao_2, 'MDFe' || v.chave_acesso id_3, LPAD(v.emitente_uf_codigo_ibge, 2, '0') cUF_5, "
    "v.tipo_ambiente tpAmb_6, v.tipo_emitente tpEmit_7, "
    "DECODE(v.tipo_transportador, 'ETC', 1, 'TAC', 2, 'CTC', 3, NULL) tpTransp_20, "
    "LPAD(v.modelo_codigo_documento, 2, '0') mod_8, v.serie serie_9, v.numero_mdfe nMDF_10, "
    "LPAD(v.id_mdfe, 8, '0') cMDF_11, v.chave_acesso_digito cDV_12, v.modalidade_transporte modal_13, "
    "REPLACE(TO_CHAR(v.data_emissao, 'YYYY-MM-DD HH24:MI:SS'), ' ', 'T') || :FUSO dhEmi_14, "
    "v.forma_emissao tpEmis_15, v.processo_emissao procEmi_16, v.processo_emissao_versao verProc_17, "
    "v.uf_carregamento_inicial UFIni_18, v.uf_descarregamento_final UFFim_19, "
    "v.emitente_cnpj CNPJ_26, v.emitente_inscricao_estadual IE_27, v.emitente_razao_social xNome_28, "
    "v.emitente_nome_fantasia xFant_29, v.emitente_endereco xLgr_31, v.emitente_endereco_numero nro_32, "
    "v.emitente_complemento xCpl_33, v.emitente_bairro xBairro_34, LPAD(v.emitente_municipio_codigo, 7, '0') cMun_35, "
    "v.emitente_municipio_nome xMun_36, kodru.so_numero(v.emitente_cep) CEP_37, v.emitente_uf UF_38, "
    "v.emitente_fone fone_39, v.emitente_email email_40, "
    // the road modal's layout version, not the issuing program's (the authority refuses any other)
    "'3.00' versaoModal_42, "
    "CASE WHEN NVL(v.total_quantidade_cte, 0) <> 0 THEN REPLACE(TO_CHAR(v.total_quantidade_cte), ',', '.') END qCTe_69, "
    "CASE WHEN NVL(v.total_quantidade_ct, 0) <> 0 THEN REPLACE(TO_CHAR(v.total_quantidade_ct), ',', '.') END qCT_70, "
    "CASE WHEN NVL(v.total_quantidade_nfe, 0) <> 0 THEN REPLACE(TO_CHAR(v.total_quantidade_nfe), ',', '.') END qNFe_71, "
    "CASE WHEN NVL(v.total_quantidade_nf, 0) <> 0 THEN REPLACE(TO_CHAR(v.total_quantidade_nf), ',', '.') END qNF_72, "
    "TRIM(REPLACE(TO_CHAR(v.total_valor_mercadoria_transp, 'fm999999990.00'), ',', '.')) vCarga_73, "
    "v.total_unidade_medida_carga cUnid_74, "
    // the declared weight as stored, nothing added
    "TRIM(REPLACE(TO_CHAR(v.total_peso_bruto_carga + 0.0001, '999999990.0000'), ',', '.')) qCarga_75, "
    "v.informacao_fisco infAdFisco_79, v.informacao_complementar infCpl_80, LPAD(v.tipo_carga, 2, '0') tpCarga_200, "
    "v.produto_predominante xProd_201, v.cean cEAN_202, kodru.so_numero(c.codigo_ncm) NCM_203, "
    "kodru.so_numero(v.cep_inicial) CEP_204, kodru.so_numero(v.cep_final) CEP_207, "
    "p.cnpj_resp_tecnico CNPJ_179, p.nome_resp_tecnico XCONTATO_180, p.email_resp_tecnico EMAIL_181, "
    "p.fone_resp_tecnico FONE_182, "
    "CASE WHEN NVL(p.envia_hash_resp_tecnico, 0) = 1 THEN p.id_csrt_resp_tecnico END idCSRT_183, "
    "CASE WHEN NVL(p.envia_hash_resp_tecnico, 0) = 1 THEN :hashCSRT END hashCSRT_184, "
    "v.id_mdfe "
    "FROM kodru_fis.v_mdfe v, kodru_fis.classificacao_fiscal c, kodru_nfe.parametros p "
    "WHERE v.id_mdfe = :ID_MDFE AND c.id_classificacao_fiscal(+) = v.id_classificacao_fiscal "
    "AND p.codigo_empresa = v.codigo_empresa";

// Several loading places in one city collapse into one record, as DISTINCT compares the padded
// code together with the name cut to 60 characters.
const char* const Q_TagsMDFeMunicipioCarregamento =
    "SELECT DISTINCT LPAD(municipio_codigo, 7, '0') cMunCarrega_21, SUBSTR(municipio_nome, 1, 60) xMunCarrega_22, 0 chave "
    "FROM kodru_fis.mdfe_local_carregamento WHERE id_mdfe = :ID_MDFE";

// Sorting by the row's key gives the states the same sequence each time the text is built.
const char* const Q_TagsMDFePercurso =
    "SELECT uf UFPer_24, 0 chave FROM kodru_fis.mdfe_uf_percurso WHERE id_mdfe = :ID_MDFE ORDER BY id_mdfe_uf_percurso";

// Grouped by IBGE code and not by id_cidade: if two cidade rows share a code, they form one
// unloading record, with MAX picking one of their names. DocumentosDaCidade matches on the same
// code, so the documents of both rows land in that record; the two statements have to keep the
// same key.
const char* const Q_TagsMunicipioDescarga =
    "SELECT c.codigo_municipio_ibge cMunDescarga_46, MAX(c.descricao) xMunDescarga_47, 0 chave "
    "FROM kodru_fis.mdfe_documento d, kodru_fin.cidade c WHERE d.id_mdfe = :ID_MDFE "
    "AND c.id_cidade = d.municipio_descarregamento_id GROUP BY c.codigo_municipio_ibge ORDER BY 1";

// The documents of one kind unloading in one city, with the linked CT-e or note.
std::string DocumentosDaCidade(const std::string& campos, int modelo) {
    // campos may use the aliases d (the manifest's document), c (the unloading city), t (the
    // linked CT-e) and n (the linked note). t and n are outer-joined, so a document typed in
    // without a link still yields its row, with NULL in their columns.
    return "SELECT " + campos + ", 0 chave FROM kodru_fis.mdfe_documento d, kodru_fin.cidade c, "
           "kodru_fis.cte t, kodru_nfe.nota_fiscal n WHERE d.id_mdfe = :ID_MDFE "
           "AND d.modelo_tipo = " + std::to_string(modelo) + " AND c.id_cidade = d.municipio_descarregamento_id "
           "AND c.codigo_municipio_ibge = :CODIGO_MUNICIPIO_IBGE AND t.id_cte(+) = d.id_cte "
           "AND n.id_nota_fiscal(+) = d.id_nota_fiscal ORDER BY d.id_mdfe_documento";
}

// The linked CT-e's key wins; the key typed on the manifest's document is used only when there is
// no link or the linked one has no key. The note query below follows the same rule.
const std::string Q_TagsMDFeCTe = DocumentosDaCidade("NVL(t.chave_acesso, d.chave_acesso) chCTe_49", 1);
const std::string Q_TagsMDFeCT = DocumentosDaCidade(
    "d.numero_documento nCT_52, d.serie serie_53, TO_CHAR(d.data_emissao, 'YYYY-MM-DD') dEmi_55, " VALOR("d.valor_total_carga")
    " vCarga_56", 2);
// The FS-DA contingency's second bar code only of a note issued in that form.
const std::string Q_TagsMDFeNFe = DocumentosDaCidade(
    "NVL(n.chave_acesso, d.chave_acesso) chNFe_58, "
    "CASE WHEN n.forma_emissao = 5 THEN kodru_nfe.chave_acesso_contingencia(n.id_nota_fiscal) END SegCodBarra_59", 3);
const std::string Q_TagsMDFeNF = DocumentosDaCidade(
    "d.emitente_cnpj CNPJ_61, c.uf UF_62, d.numero_documento nNF_63, d.serie serie_64, "
    "TO_CHAR(d.data_emissao, 'YYYY-MM-DD') dEmi_65, " VALOR("d.valor_total_carga") " vNF_66, d.emitente_pin_suframa PIN_67", 4);

const char* const Q_TagsMDFeLacre =
    "SELECT lacre nLacre_77, 0 chave FROM kodru_fis.mdfe_lacre WHERE id_mdfe = :ID_MDFE ORDER BY id_mdfe_lacre";

// A std::string and not a plain literal, because PROPRIETARIO_N assembles part of it at start-up.
// The vehicle combination is stored per toll voucher but written once, so the subquery takes the
// highest one: vouchers with 2 and 6 give 06. It is NULL without vouchers or while :NT_2021_001 is
// 0.
const std::string Q_TagsMDFeModalRodoviario =
    "SELECT LPAD(v.rntrc, 8, '0') RNTRC_rodo_2, v.veiculo1_codigo cInt_rodo_5, v.veiculo1_placa placa_rodo_6, "
    "v.veiculo1_tara tara_rodo_7, v.veiculo1_capacidade_kg capKG_rodo_8, v.veiculo1_capacidade_m3 capM3_rodo_9, " +
    PROPRIETARIO_N("1", "28", "29", "11", "30", "31", "32", "33") +
    "v.veiculo1_tipo_rodado tpRod_rodo_34, v.veiculo1_tipo_carroceria tpCar_rodo_35, v.veiculo1_uf UF_rodo_36, "
    "CASE WHEN :NT_2021_001 = 1 THEN (SELECT LPAD(MAX(p.combinacao_veicular), 2, '0') "
    "  FROM kodru_fis.mdfe_vale_pedagio p WHERE p.id_mdfe = v.id_mdfe) END CATEGCOMBVEIC_RODO_213, "
    "0 chave FROM kodru_fis.v_mdfe v WHERE v.id_mdfe = :ID_MDFE";

// A CIOT row counts only with both its registration and its responsible's CNPJ.
#define CIOT_COMPLETO "registro_ciot IS NOT NULL AND cnpj_responsavel_ciot IS NOT NULL"

// The completeness condition is shared with the contracting parties' query, so a row skipped here
// does not hold those parties back either. There the text is preceded by the alias "i.", hence the
// macro must begin with a bare column name. The registration is padded to 12 digits: 4567 becomes
// 000000004567.
const char* const Q_TagsMDFeCiotRodoviario =
    "SELECT LPAD(registro_ciot, 12, '0') CIOT_rodo_3, cnpj_responsavel_ciot CNPJ_rodo_161, 0 chave "
    "FROM kodru_fis.mdfe_ciot WHERE id_mdfe = :ID_MDFE AND " CIOT_COMPLETO " ORDER BY id_mdfe_ciot";

const char* const Q_TagsMDFeCondutor =
    "SELECT nome xNome_rodo_13, cpf CPF_rodo_14, 0 chave FROM kodru_fis.mdfe_motorista WHERE id_mdfe = :ID_MDFE "
    "ORDER BY id_mdfe_motorista";

// Trailers in positions 2 to 4, in that order, each only when the view has its vehicle.
std::string Reboque(const std::string& n) {
    // n serves both as part of the column names and as the literal in posicao, by which the joined
    // trailers are sorted.
    const std::string v = "v.veiculo" + n + "_";
    return "SELECT " + v + "codigo cInt_rodo_16, " + v + "placa placa_rodo_17, " + v + "tara tara_rodo_18, " + v +
           "capacidade_kg capKG_rodo_19, " + v + "capacidade_m3 capM3_rodo_20, " +
           PROPRIETARIO_N(n, "37", "38", "22", "39", "40", "41", "42") + v + "tipo_carroceria tpCar_rodo_43, " + v +
           "uf UF_rodo_44, " + n + " posicao FROM kodru_fis.v_mdfe v WHERE v.id_mdfe = :ID_MDFE AND " + v +
           "codigo IS NOT NULL";
}
// 15 is the place of posicao in the select list: five vehicle columns, seven owner columns, body
// type, UF, then posicao. Adding or removing a column in Reboque or PROPRIETARIO_N means changing
// this number too, or the sort falls on another column or fails.
const std::string Q_TagsMDFeReboque = Reboque("2") + " UNION ALL " + Reboque("3") + " UNION ALL " + Reboque("4") + " ORDER BY 15";

// The voucher type stays NULL until its switch is 1; the other columns do not depend on it.
const char* const Q_TagsMDFeValePedagio =
    "SELECT vale_pedagio_fornecedor_cnpj CNPJForn_rodo_25, vale_pedagio_responsavel_cnpj CNPJPg_rodo_26, "
    "vale_pedagio_num_comprovante nCompra_rodo_27, "
    "TRIM(REPLACE(TO_CHAR(valor, 'fm999999990.00'), ',', '.')) vValePed_rodo_71, "
    "CASE WHEN :NT_2021_001 = 1 THEN tipo END tpValePed_rodo_212, 0 chave "
    "FROM kodru_fis.mdfe_vale_pedagio WHERE id_mdfe = :ID_MDFE ORDER BY id_mdfe_vale_pedagio";

// Contracting parties only of a trip without CIOT and without toll vouchers.
const char* const Q_TagsMDFeContratante =
    "SELECT cpf_contratante CPF_rodo_172, cnpj_contratante CNPJ_rodo_173, nome_contratante xNome_210, "
    "id_estrangeiro idEstrangeiro_211, CASE WHEN :NT_2022_001 = 1 THEN numero_contrato END NroContrato_219, "
    "CASE WHEN :NT_2022_001 = 1 THEN " VALOR("valor_global_contrato") " END vContratoGlobal_220, 0 chave "
    "FROM kodru_fis.mdfe_contratante c WHERE c.id_mdfe = :ID_MDFE "
    "AND NOT EXISTS (SELECT 1 FROM kodru_fis.mdfe_ciot i WHERE i.id_mdfe = c.id_mdfe AND i." CIOT_COMPLETO ") "
    "AND NOT EXISTS (SELECT 1 FROM kodru_fis.mdfe_vale_pedagio p WHERE p.id_mdfe = c.id_mdfe) "
    "ORDER BY c.id_mdfe_contratante";

// Codes 4 and 5 are recoded to 1 and 2, and any other value passes unchanged. id_mdfe_seguro is
// selected because gerarSeguroMDFe reads it to find the endorsements of each insurance.
const char* const Q_TagsMDFeSeguro =
    "SELECT DECODE(responsavel_seguro, 4, 1, 5, 2, responsavel_seguro) respSeg_153, cnpj_responsavel CNPJ_154, "
    "nome_seguradora xSeg_156, cnpj_seguradora CNPJ_157, numero_apolice nApol_158, id_mdfe_seguro "
    "FROM kodru_fis.mdfe_seguro WHERE id_mdfe = :ID_MDFE ORDER BY id_mdfe_seguro";

// Oracle treats an empty string as NULL, so the TRIM test drops endorsement numbers made up only
// of blanks as well as missing ones.
const char* const Q_TagsMDFeAverbacao =
    "SELECT numero_averbacao nAver_159, 0 chave FROM kodru_fis.mdfe_seguro_averbacao "
    "WHERE id_mdfe_seguro = :ID_MDFE_SEGURO AND TRIM(numero_averbacao) IS NOT NULL ORDER BY id_mdfe_seguro_averbacao";

// The PIX key and the bank details exclude each other. With :NT_2021_001 = 1 and a key present,
// PIX_215 is filled and fields 191 to 193 are NULL; with the switch at 0 the key is left out and
// the bank details go out even if a key is stored. Keep the three NOT conditions identical, or a
// payment could carry parts of both. The advance is written only for payment type 1, as 0.00 when
// none is stored. The payer is outer-joined, so a payment without one still gives a record.
const char* const Q_TagsMDFeInfPag =
    "SELECT e.nome xnome_185, CASE WHEN e.tipo_entidade = 'F' THEN e.cpf_cnpj END CPF_186, "
    "CASE WHEN e.tipo_entidade = 'J' THEN e.cpf_cnpj END CNPJ_187, "
    "CASE WHEN e.tipo_entidade = 'E' THEN e.cpf_cnpj END idEstrangeiro_188, "
    VALOR("NVL(f.valor_contrato, 0)") " vContrato_189, "
    "CASE WHEN :NT_2021_001 = 1 AND f.transporte_alto_desempenho = 1 THEN f.transporte_alto_desempenho END "
    "indAltoDesemp_214, f.tipo_pagamento indPag_190, CASE WHEN :NT_2021_001 = 1 THEN f.chave_pix END PIX_215, "
    "CASE WHEN NOT (:NT_2021_001 = 1 AND f.chave_pix IS NOT NULL) THEN LPAD(f.codigo_banco, 3, '0') END codBanco_191, "
    "CASE WHEN NOT (:NT_2021_001 = 1 AND f.chave_pix IS NOT NULL) THEN f.agencia || f.digito_agencia END "
    "codAgencia_192, CASE WHEN NOT (:NT_2021_001 = 1 AND f.chave_pix IS NOT NULL) THEN f.cnpj_epef END CNPJIPEF_193, "
    "CASE WHEN :NT_2021_002 = 1 AND f.tipo_pagamento = 1 THEN " VALOR("NVL(f.valor_adiantamento, 0)") " END "
    "vAdiant_216, CASE WHEN :NT_2022_001 = 1 AND f.permite_antecipar_adiantamento > 0 THEN "
    "f.permite_antecipar_adiantamento END indAntecipaAdiant_217, "
    "CASE WHEN :NT_2022_001 = 1 THEN NVL(f.antecipacao_parcela, 0) END tpAntecip_218, 0 chave "
    "FROM kodru_fis.mdfe_pagamento_frete f, kodru_ven.entidade e WHERE f.id_mdfe = :ID_MDFE "
    "AND e.id_entidade(+) = f.id_responsavel_pagamento ORDER BY f.id_mdfe_pagamento_frete";

// Only component types listed in v_tipo_componente_frete are written; a component of another type
// is left out without a message.
const char* const Q_TagsMDFeComp =
    "SELECT LPAD(c.tipo_componente, 2, '0') tpComp_194, " VALOR("c.valor_componente") " vComp_195, "
    "SUBSTR(c.descricao, 1, 60) xComp_196, 0 chave "
    "FROM kodru_fis.mdfe_componentes_pag_frete c, kodru_fis.mdfe_pagamento_frete f "
    "WHERE f.id_mdfe = :ID_MDFE AND c.id_mdfe_pagamento_frete = f.id_mdfe_pagamento_frete "
    "AND c.tipo_componente IN (SELECT t.codigo FROM kodru_fis.v_tipo_componente_frete t) "
    "ORDER BY f.id_mdfe_pagamento_frete, c.id_mdfe_componentes_pag_frete";

// The instalments of the payments in instalments (type 1), by due date; the number is written
// by the builder, counting the rows from 1.
const char* const Q_TagsMDFeInfPrazo =
    "SELECT TO_CHAR(z.data_vencimento, 'YYYY-MM-DD') dVenc_198, " VALOR("z.valor_contrato") " vParcela_199, 0 chave "
    "FROM kodru_fis.mdfe_pagamento_prazo z, kodru_fis.mdfe_pagamento_frete f "
    "WHERE f.id_mdfe = :ID_MDFE AND f.tipo_pagamento = 1 AND z.id_mdfe_pagamento_frete = f.id_mdfe_pagamento_frete "
    "ORDER BY z.data_vencimento, z.id_mdfe_pagamento_prazo";

}  // namespace

// Each call draws a new number from the sequence. gerarTX2MDFe does not call it: the caller passes
// the number in, so rebuilding a text can reuse the batch number it had.
double TGeradorTX2MDFe::gerarNumeroLoteMDFe() { return ProximaSequencia("kodru_fis.sq_mdfe_numero_lote"); }

void TGeradorTX2MDFe::gravarTX2MDFe(const TMDFe& R) {
    try {
        QueryPtr q(new TQuery(nullptr));
        q->DatabaseName = "Data_Base";
        // The COMMIT is part of the block, so it also commits whatever else is pending in the same
        // database session. Do not call this in the middle of a transaction that may still have to
        // be rolled back.
        q->SQL.SetText("BEGIN UPDATE kodru_fis.mdfe SET arquivo_tx2 = :tx2 WHERE id_mdfe = :id_mdfe; COMMIT; END;");
        q->ParamByName("tx2")->SetAsMemo(textoTX2(R.MDFe));
        q->ParamByName("id_mdfe")->SetAsInteger(R.id_mdfe);
        q->ExecSQL();
    } catch (const std::exception&) {
        // The send goes on with the text in the record.
    }
}

// The returned offset is appended directly to the emission time in the main query, so its form is
// checked here first.
std::string TGeradorTX2MDFe::fusoEmitente(const std::string& uf) {
    const std::string f = Trim(FusoHorarioUF(uf));
    static const std::regex offset("[+-][0-9]{2}:[0-9]{2}");
    // regex_match demands that the whole trimmed text fit the pattern: -03:00 passes, while -3:00,
    // -0300 and an empty text raise the error naming the UF.
    if (!std::regex_match(f, offset))
        throw Exception("Atenção! O fuso horário da UF " + uf + " não está cadastrado no formato -03:00!");
    return f;
}

// Starts from an empty list on each call, so the same record can be built again without doubled
// lines. The main record must come out before the groups, and R.id_mdfe must be set beforehand, as
// every query takes its key from it.
void TGeradorTX2MDFe::gerarTX2MDFe(TMDFe& R, double numeroLote) {
    TStringList& l = R.MDFe;
    l.Clear();
    // Read ahead of the main query because the hash and the UTC offset are parameters of that
    // query and have to be known before it opens. The parameters are outer-joined, so the key and
    // UF are found even for a company without them.
    QueryPtr base = Consulta(
        "SELECT v.chave_acesso, v.emitente_uf, NVL(p.envia_hash_resp_tecnico, 0) envia, p.csrt_resp_tecnico "
        "FROM kodru_fis.v_mdfe v, kodru_nfe.parametros p WHERE v.id_mdfe = :ID_MDFE AND p.codigo_empresa(+) = v.codigo_empresa",
        R.id_mdfe);
    base->Open();
    std::string hash;
    // The hash stays empty unless the company has switched it on and has a stored CSRT; it is
    // computed from that value and this document's access key. The empty-result test comes first
    // so that no field is read without a row.
    if (!base->IsEmpty() && base->FieldByName("ENVIA")->AsInteger() == 1 && !base->FieldByName("CSRT_RESP_TECNICO")->IsNull())
        hash = TGeradorTX2NFe::hashCSRT(base->FieldByName("CSRT_RESP_TECNICO")->AsString(),
                                        base->FieldByName("CHAVE_ACESSO")->AsString());
    QueryPtr q = Consulta(Q_TagsMDFe, R.id_mdfe);
    q->ParamByName("hashCSRT")->SetAsString(hash);
    // Without a manifest row fusoEmitente is skipped, so an unknown id ends in the access key
    // error below and not in a complaint about the time zone of a blank UF.
    q->ParamByName("FUSO")->SetAsString(base->IsEmpty() ? std::string() : fusoEmitente(base->FieldByName("EMITENTE_UF")->AsString()));
    q->Open();
    const std::string id = q->IsEmpty() ? std::string() : q->FieldByName("ID_3")->AsString();
    // ID_3 is "MDFe" followed by the key. In Oracle a NULL key joined to it leaves just "MDFe",
    // four characters, which gives an empty key here and raises on the next line. Otherwise the 44
    // characters after the prefix are taken.
    R.chave_acesso = id.size() > 4 ? id.substr(4, 44) : std::string();
    // Checked before the first line is added, so on this error the list is still empty and the
    // stored text is untouched.
    if (Trim(R.chave_acesso).empty()) throw Exception("Atenção! A Chave de acesso não foi gerada corretamente!");
    l.Add("incluirenviMDFe");
    // The "0" mask writes the number without decimals or separators: 1523.0 becomes idLote=1523.
    l.Add("idLote=" + FormatFloat("0", numeroLote));
    l.Add("versao=3.00");
    escreverCamposTX2(l, *q);
    l.Add("salvarenviMDFe");
    q->Close();

    gerarMunicipiosCarregamentoMDFe(R);
    gerarPercursoMDFe(R);
    gerarMunicipiosDescargaMDFe(R);
    gerarLacresMDFe(R);
    gerarRodoviarioMDFe(R);
    gerarCIOTMDFe(R);
    gerarCondutoresMDFe(R);
    gerarReboquesMDFe(R);
    gerarValePedagioMDFe(R);
    gerarContratanteMDFe(R);
    gerarSeguroMDFe(R);
    gerarPagamentoMDFe(R);
    gerarComponentesMDFe(R);
    gerarPrazoMDFe(R);
    // Saved only once all groups are written. If a group raises, R.MDFe keeps the lines added so
    // far but nothing is stored.
    gravarTX2MDFe(R);
}

void TGeradorTX2MDFe::gerarMunicipiosCarregamentoMDFe(TMDFe& R) {
    // The query is a temporary that lives until the end of this whole statement, so the reference
    // handed to Grupo stays valid while the rows are written. The other one-line groups depend on
    // this as well.
    Grupo(R.MDFe, *Consulta(Q_TagsMDFeMunicipioCarregamento, R.id_mdfe), "incluirinfMunCarrega", "salvarinfMunCarrega");
}

void TGeradorTX2MDFe::gerarPercursoMDFe(TMDFe& R) {
    Grupo(R.MDFe, *Consulta(Q_TagsMDFePercurso, R.id_mdfe), "incluirinfPercurso", "salvarinfPercurso");
}

void TGeradorTX2MDFe::gerarMunicipiosDescargaMDFe(TMDFe& R) {
    QueryPtr cidades = Consulta(Q_TagsMunicipioDescarga, R.id_mdfe);
    // The city's record stays open while its documents are written, so their records sit between
    // its two command lines. The city query remains on its row meanwhile, which works because each
    // document group opens a query of its own.
    ParaCadaLinha(*cidades, [&] {
        R.MDFe.Add("incluirinfMunDescarga");
        escreverCamposTX2(R.MDFe, *cidades);
        // Read through the alias given in Q_TagsMunicipioDescarga; renaming the alias there breaks
        // this lookup.
        const int ibge = cidades->FieldByName("CMUNDESCARGA_46")->AsInteger();
        gerarCTeMDFe(R, ibge);
        gerarCTMDFe(R, ibge);
        gerarNFeMDFe(R, ibge);
        gerarNFMDFe(R, ibge);
        R.MDFe.Add("salvarinfMunDescarga");
    });
}

namespace {
// grupo supplies both command lines: "infCTe" gives incluirinfCTe and salvarinfCTe. A kind of
// document with no rows in this city adds no lines.
void DocumentosMDFe(TMDFe& R, const std::string& sql, int ibge, const std::string& grupo) {
    Grupo(R.MDFe, *Consulta(sql, {{"ID_MDFE", Variant(R.id_mdfe)}, {"CODIGO_MUNICIPIO_IBGE", Variant(ibge)}}),
          "incluir" + grupo, "salvar" + grupo);
}
}  // namespace

void TGeradorTX2MDFe::gerarCTeMDFe(TMDFe& R, int ibge) { DocumentosMDFe(R, Q_TagsMDFeCTe, ibge, "infCTe"); }
void TGeradorTX2MDFe::gerarCTMDFe(TMDFe& R, int ibge) { DocumentosMDFe(R, Q_TagsMDFeCT, ibge, "infCT"); }
void TGeradorTX2MDFe::gerarNFeMDFe(TMDFe& R, int ibge) { DocumentosMDFe(R, Q_TagsMDFeNFe, ibge, "infNFe"); }
void TGeradorTX2MDFe::gerarNFMDFe(TMDFe& R, int ibge) { DocumentosMDFe(R, Q_TagsMDFeNF, ibge, "infNF"); }

void TGeradorTX2MDFe::gerarLacresMDFe(TMDFe& R) {
    Grupo(R.MDFe, *Consulta(Q_TagsMDFeLacre, R.id_mdfe), "incluirlacres", "salvarlacres");
}

void TGeradorTX2MDFe::gerarRodoviarioMDFe(TMDFe& R) {
    QueryPtr q = Consulta(Q_TagsMDFeModalRodoviario, R.id_mdfe);
    // Consulta binds only the key, so the switch has to be set here, before Grupo opens the query.
    // The SQL compares it with 1, hence the conversion from bool.
    q->ParamByName("NT_2021_001")->SetAsInteger(notaTecnica2021001Vigente(R.id_mdfe) ? 1 : 0);
    Grupo(R.MDFe, *q, "incluirRodo", "salvarRodo");
}

void TGeradorTX2MDFe::gerarCIOTMDFe(TMDFe& R) {
    Grupo(R.MDFe, *Consulta(Q_TagsMDFeCiotRodoviario, R.id_mdfe), "INCLUIRINFCIOT", "SALVARINFCIOT");
}

void TGeradorTX2MDFe::gerarCondutoresMDFe(TMDFe& R) {
    Grupo(R.MDFe, *Consulta(Q_TagsMDFeCondutor, R.id_mdfe), "incluircondutor", "salvarcondutor");
}

void TGeradorTX2MDFe::gerarReboquesMDFe(TMDFe& R) {
    Grupo(R.MDFe, *Consulta(Q_TagsMDFeReboque, R.id_mdfe), "incluirveicReboque", "salvarveicReboque");
}

void TGeradorTX2MDFe::gerarValePedagioMDFe(TMDFe& R) {
    QueryPtr q = Consulta(Q_TagsMDFeValePedagio, R.id_mdfe);
    q->ParamByName("NT_2021_001")->SetAsInteger(notaTecnica2021001Vigente(R.id_mdfe) ? 1 : 0);
    Grupo(R.MDFe, *q, "incluirdisp", "salvardisp");
}

void TGeradorTX2MDFe::gerarContratanteMDFe(TMDFe& R) {
    QueryPtr q = Consulta(Q_TagsMDFeContratante, R.id_mdfe);
    // Governs only the contract number and global value; whether the parties appear at all is
    // decided by the query's own NOT EXISTS tests.
    q->ParamByName("NT_2022_001")->SetAsInteger(notaTecnicaVigente("2022.001", 1, R.id_mdfe) ? 1 : 0);
    Grupo(R.MDFe, *q, "INCLUIRINFCONTRATANTE", "SALVARINFCONTRATANTE");
}

void TGeradorTX2MDFe::gerarSeguroMDFe(TMDFe& R) {
    QueryPtr seguros = Consulta(Q_TagsMDFeSeguro, R.id_mdfe);
    ParaCadaLinha(*seguros, [&] {
        R.MDFe.Add("incluirseg");
        escreverCamposTX2(R.MDFe, *seguros);
        // Looks up the endorsements of the insurance on the current row and writes them before
        // salvarseg, which keeps them inside their insurance's record.
        Grupo(R.MDFe, *Consulta(Q_TagsMDFeAverbacao, {{"ID_MDFE_SEGURO", seguros->FieldByName("ID_MDFE_SEGURO")->Value()}}),
              "INCLUIRNAVER", "SALVARNAVER");
        R.MDFe.Add("salvarseg");
    });
}

void TGeradorTX2MDFe::gerarPagamentoMDFe(TMDFe& R) {
    // the three switches computed afresh before the query opens
    const int nt2021001 = notaTecnica2021001Vigente(R.id_mdfe) ? 1 : 0;
    // This switch controls the advance alone. It is asked for with version 1.02 of its note, so
    // its date may differ from that of the other two.
    const int nt2021002 = notaTecnicaVigente("2021.002", 1.02, R.id_mdfe) ? 1 : 0;
    const int nt2022001 = notaTecnicaVigente("2022.001", 1, R.id_mdfe) ? 1 : 0;
    QueryPtr q = Consulta(Q_TagsMDFeInfPag, R.id_mdfe);
    q->ParamByName("NT_2021_001")->SetAsInteger(nt2021001);
    q->ParamByName("NT_2021_002")->SetAsInteger(nt2021002);
    q->ParamByName("NT_2022_001")->SetAsInteger(nt2022001);
    Grupo(R.MDFe, *q, "incluirinfPag", "salvarinfPag");
}

void TGeradorTX2MDFe::gerarComponentesMDFe(TMDFe& R) {
    Grupo(R.MDFe, *Consulta(Q_TagsMDFeComp, R.id_mdfe), "incluirComp", "salvarComp");
}

void TGeradorTX2MDFe::gerarPrazoMDFe(TMDFe& R) {
    QueryPtr prazos = Consulta(Q_TagsMDFeInfPrazo, R.id_mdfe);
    // Lives outside the row function and is captured by reference, so the count runs on over all
    // rows. With several payments in instalments there is one numbering by due date, not one per
    // payment.
    int parcela = 0;
    ParaCadaLinha(*prazos, [&] {
        R.MDFe.Add("incluirinfPrazo");
        // The counter is raised before formatting: the first row gives 001, the twelfth 012.
        R.MDFe.Add("NPARCELA_197=" + FormatFloat("000", ++parcela));
        escreverCamposTX2(R.MDFe, *prazos);
        R.MDFe.Add("salvarinfPrazo");
    });
}

// Returns false and leaves both outputs untouched when the manifest does not exist, so they may be
// used only after true. A missing model counts as 58, the MDF-e's model code.
bool TGeradorTX2MDFe::empresaModeloMDFe(int id_mdfe, double& empresa, std::string& modelo) {
    QueryPtr q = Consulta("SELECT codigo_empresa, NVL(modelo_codigo_documento, '58') modelo FROM kodru_fis.mdfe "
                          "WHERE id_mdfe = :p_id_mdfe",
                          {{"p_id_mdfe", Variant(id_mdfe)}});
    q->Open();
    if (q->IsEmpty()) return false;
    empresa = q->FieldByName("CODIGO_EMPRESA")->AsFloat();
    modelo = q->FieldByName("MODELO")->AsString();
    return true;
}

Variant TGeradorTX2MDFe::dataVigenciaNotaTecnicaNota(const std::string& codigo, double versao, int id_mdfe) const {
    double empresa = 0;
    std::string modelo;
    // An unknown manifest gets 1 January 2021 itself, a date notaTecnicaVigente counts as not in
    // force because it asks for a later one.
    if (!empresaModeloMDFe(id_mdfe, empresa, modelo)) return Variant(EncodeDate(2021, 1, 1));
    // Only the first letter of the environment counts, in upper case: " homologacao" becomes H. A
    // blank environment is taken as P.
    const std::string amb = Trim(ambiente).empty() ? std::string("P") : AnsiUpperCase(Trim(ambiente).substr(0, 1));
    return TGeradorTX2NFe::dataVigenciaNotaTecnica(codigo, modelo, amb, versao, empresa);
}

bool TGeradorTX2MDFe::notaTecnicaVigente(const std::string& codigo, double versao, int id_mdfe) const {
    const Variant d = dataVigenciaNotaTecnicaNota(codigo, versao, id_mdfe);
    // The empty test comes first so that no date is read from a null value. In force means later
    // than 1 January 2021 and already reached by the server's clock, not the workstation's: with a
    // date of 25 April 2022 the result is false at 23:59 on the 24th and true from midnight on.
    return !d.IsNullOrEmpty() && d.AsDateTime() > EncodeDate(2021, 1, 1) && d.AsDateTime() <= DataHoraServidor();
}
