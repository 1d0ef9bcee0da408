#include "src/edoc/U_eDocTX2MDFe.h"

#include <memory>
#include <regex>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/edoc/U_eDocTX2NFe.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

QueryPtr Consulta(const std::string& sql, int id_mdfe) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    q->ParamByName("ID_MDFE")->SetAsInteger(id_mdfe);
    return q;
}

// One group per row between its command lines.
void Grupo(TStringList& l, TQuery& q, const std::string& abre, const std::string& fecha) {
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        l.Add(abre);
        escreverCamposTX2(l, q);
        l.Add(fecha);
    }
    q.Close();
}

const char* kSqlMain =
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
    "v.emitente_fone fone_39, v.emitente_email email_40, v.processo_emissao_versao versaoModal_42, "
    "CASE WHEN NVL(v.total_quantidade_cte, 0) <> 0 THEN REPLACE(TO_CHAR(v.total_quantidade_cte), ',', '.') END qCTe_69, "
    "CASE WHEN NVL(v.total_quantidade_ct, 0) <> 0 THEN REPLACE(TO_CHAR(v.total_quantidade_ct), ',', '.') END qCT_70, "
    "CASE WHEN NVL(v.total_quantidade_nfe, 0) <> 0 THEN REPLACE(TO_CHAR(v.total_quantidade_nfe), ',', '.') END qNFe_71, "
    "CASE WHEN NVL(v.total_quantidade_nf, 0) <> 0 THEN REPLACE(TO_CHAR(v.total_quantidade_nf), ',', '.') END qNF_72, "
    "TRIM(REPLACE(TO_CHAR(v.total_valor_mercadoria_transp, 'fm999999990.00'), ',', '.')) vCarga_73, "
    "v.total_unidade_medida_carga cUnid_74, "
    // the declared weight as stored, nothing added
    "TRIM(REPLACE(TO_CHAR(v.total_peso_bruto_carga, '999999990.0000'), ',', '.')) qCarga_75, "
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

}  // namespace

double TGeradorTX2MDFe::gerarNumeroLoteMDFe() { return ProximaSequencia("kodru_fis.sq_mdfe_numero_lote"); }

void TGeradorTX2MDFe::gravarTX2MDFe(const TMDFe& R) {
    try {
        QueryPtr q(new TQuery(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText("BEGIN UPDATE kodru_fis.mdfe SET arquivo_tx2 = :tx2 WHERE id_mdfe = :id_mdfe; COMMIT; END;");
        q->ParamByName("tx2")->SetAsMemo(textoTX2(R.MDFe));
        q->ParamByName("id_mdfe")->SetAsInteger(R.id_mdfe);
        q->ExecSQL();
    } catch (const std::exception&) {
        // The send goes on with the text in the record.
    }
}

std::string TGeradorTX2MDFe::fusoEmitente(const std::string& uf) {
    const std::string f = Trim(FusoHorarioUF(uf));
    static const std::regex offset("[+-][0-9]{2}:[0-9]{2}");
    if (!std::regex_match(f, offset))
        throw Exception("Atenção! O fuso horário da UF " + uf + " não está cadastrado no formato -03:00!");
    return f;
}

void TGeradorTX2MDFe::gerarTX2MDFe(TMDFe& R, double numeroLote) {
    TStringList& l = R.MDFe;
    l.Clear();
    QueryPtr base = Consulta(
        "SELECT v.chave_acesso, v.emitente_uf, NVL(p.envia_hash_resp_tecnico, 0) envia, p.csrt_resp_tecnico "
        "FROM kodru_fis.v_mdfe v, kodru_nfe.parametros p WHERE v.id_mdfe = :ID_MDFE AND p.codigo_empresa(+) = v.codigo_empresa",
        R.id_mdfe);
    base->Open();
    std::string hash;
    if (!base->IsEmpty() && base->FieldByName("ENVIA")->AsInteger() == 1 && !base->FieldByName("CSRT_RESP_TECNICO")->IsNull())
        hash = TGeradorTX2NFe::hashCSRT(base->FieldByName("CSRT_RESP_TECNICO")->AsString(),
                                        base->FieldByName("CHAVE_ACESSO")->AsString());
    QueryPtr q = Consulta(kSqlMain, R.id_mdfe);
    q->ParamByName("hashCSRT")->SetAsString(hash);
    q->ParamByName("FUSO")->SetAsString(base->IsEmpty() ? std::string() : fusoEmitente(base->FieldByName("EMITENTE_UF")->AsString()));
    q->Open();
    const std::string id = q->IsEmpty() ? std::string() : q->FieldByName("ID_3")->AsString();
    R.chave_acesso = id.size() > 4 ? id.substr(4, 44) : std::string();
    if (Trim(R.chave_acesso).empty()) throw Exception("Atenção! A Chave de acesso não foi gerada corretamente!");
    l.Add("incluirenviMDFe");
    l.Add("idLote=" + FormatFloat("0", numeroLote));
    l.Add("versao=3.00");
    escreverCamposTX2(l, *q);
    l.Add("salvarenviMDFe");
    q->Close();

    const int m = R.id_mdfe;
    Grupo(l, *Consulta("SELECT DISTINCT LPAD(municipio_codigo, 7, '0') cMunCarrega_21, SUBSTR(municipio_nome, 1, 60) "
                       "xMunCarrega_22, 0 chave FROM kodru_fis.mdfe_local_carregamento WHERE id_mdfe = :ID_MDFE",
                       m),
          "incluirinfMunCarrega", "salvarinfMunCarrega");
    Grupo(l, *Consulta("SELECT uf UFPer_24, 0 chave FROM kodru_fis.mdfe_uf_percurso WHERE id_mdfe = :ID_MDFE "
                       "ORDER BY id_mdfe_uf_percurso",
                       m),
          "incluirinfPercurso", "salvarinfPercurso");

    QueryPtr cidades = Consulta(
        "SELECT c.codigo_municipio_ibge cMunDescarga_46, MAX(c.descricao) xMunDescarga_47, 0 chave "
        "FROM kodru_fis.mdfe_documento d, kodru_fin.cidade c WHERE d.id_mdfe = :ID_MDFE "
        "AND c.id_cidade = d.municipio_descarregamento_id GROUP BY c.codigo_municipio_ibge ORDER BY 1",
        m);
    cidades->Open();
    for (cidades->First(); !cidades->Eof(); cidades->Next()) {
        l.Add("incluirinfMunDescarga");
        escreverCamposTX2(l, *cidades);
        const int ibge = cidades->Fields.Fields(0)->AsInteger();
        auto documentos = [&](int modelo, const std::string& campos, const std::string& grupo) {
            QueryPtr d = Consulta("SELECT " + campos + ", 0 chave FROM kodru_fis.mdfe_documento d, kodru_fin.cidade c, "
                                  "kodru_fis.cte t, kodru_nfe.nota_fiscal n WHERE d.id_mdfe = :ID_MDFE "
                                  "AND d.modelo_tipo = :MODELO AND c.id_cidade = d.municipio_descarregamento_id "
                                  "AND c.codigo_municipio_ibge = :CODIGO_MUNICIPIO_IBGE AND t.id_cte(+) = d.id_cte "
                                  "AND n.id_nota_fiscal(+) = d.id_nota_fiscal ORDER BY d.id_mdfe_documento",
                                  m);
            d->ParamByName("MODELO")->SetAsInteger(modelo);
            d->ParamByName("CODIGO_MUNICIPIO_IBGE")->SetAsInteger(ibge);
            Grupo(l, *d, "incluir" + grupo, "salvar" + grupo);
        };
        documentos(1, "NVL(t.chave_acesso, d.chave_acesso) chCTe_49", "infCTe");
        documentos(3, "NVL(n.chave_acesso, d.chave_acesso) chNFe_58, "
                      "CASE WHEN n.forma_emissao = 5 THEN NULL END SegCodBarra_59", "infNFe");
        l.Add("salvarinfMunDescarga");
    }
    cidades->Close();

    Grupo(l, *Consulta("SELECT lacre nLacre_77, 0 chave FROM kodru_fis.mdfe_lacre WHERE id_mdfe = :ID_MDFE "
                       "ORDER BY id_mdfe_lacre", m),
          "incluirlacres", "salvarlacres");
    QueryPtr rodo = Consulta(
        "SELECT LPAD(v.rntrc, 8, '0') RNTRC_rodo_2, v.veiculo1_codigo cInt_rodo_5, v.veiculo1_placa placa_rodo_6, "
        "v.veiculo1_tara tara_rodo_7, v.veiculo1_capacidade_kg capKG_rodo_8, v.veiculo1_capacidade_m3 capM3_rodo_9, "
        "v.veiculo1_tipo_rodado tpRod_rodo_34, v.veiculo1_tipo_carroceria tpCar_rodo_35, v.veiculo1_uf UF_rodo_36, "
        "NULL CATEGCOMBVEIC_RODO_213, 0 chave FROM kodru_fis.v_mdfe v WHERE v.id_mdfe = :ID_MDFE", m);
    Grupo(l, *rodo, "incluirRodo", "salvarRodo");
    Grupo(l, *Consulta("SELECT nome xNome_rodo_13, cpf CPF_rodo_14, 0 chave FROM kodru_fis.mdfe_motorista "
                       "WHERE id_mdfe = :ID_MDFE ORDER BY id_mdfe_motorista", m),
          "incluircondutor", "salvarcondutor");

    QueryPtr seguros = Consulta(
        "SELECT DECODE(responsavel_seguro, 4, 1, 5, 2, responsavel_seguro) respSeg_153, cnpj_responsavel CNPJ_154, "
        "nome_seguradora xSeg_156, cnpj_seguradora CNPJ_157, numero_apolice nApol_158, id_mdfe_seguro "
        "FROM kodru_fis.mdfe_seguro WHERE id_mdfe = :ID_MDFE ORDER BY id_mdfe_seguro", m);
    seguros->Open();
    for (seguros->First(); !seguros->Eof(); seguros->Next()) {
        l.Add("incluirseg");
        escreverCamposTX2(l, *seguros);
        QueryPtr av = Consulta("SELECT numero_averbacao nAver_159, 0 chave FROM kodru_fis.mdfe_seguro_averbacao "
                               "WHERE id_mdfe_seguro = :ID_MDFE_SEGURO AND TRIM(numero_averbacao) IS NOT NULL "
                               "AND :ID_MDFE IS NOT NULL ORDER BY id_mdfe_seguro_averbacao", m);
        av->ParamByName("ID_MDFE_SEGURO")->SetValue(seguros->FieldByName("ID_MDFE_SEGURO")->Value());
        Grupo(l, *av, "INCLUIRNAVER", "SALVARNAVER");
        l.Add("salvarseg");
    }
    seguros->Close();
    gravarTX2MDFe(R);
}
