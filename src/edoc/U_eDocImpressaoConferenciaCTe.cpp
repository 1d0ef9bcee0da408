/*
 * Prints CT-e data through two band reports, the conference copy and the manual document, which
 * share one layout, one set of queries and one walk. For each CT-e, carregarLinhas flattens
 * components, documents, vehicles and drivers into linhas_; proximo then steps pos_ through that
 * list, and of the five detail bands the one matching the line's kind prints it. The rest of the
 * CT-e goes in a tall group header read straight from the main query. Because cteAtual_, linhas_,
 * pos_ and inicio_ serve both reports, one must finish preparing before the other starts. Abrir
 * comes before Imprimir and decides which list of CT-e is read.
 */
#include "src/edoc/U_eDocImpressaoConferenciaCTe.h"

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "src/core/U_Consulta.h"
#include "src/edoc/U_eDocLogotipo.h"
#include "src/edoc/U_eDocMontaRelatorio.h"

namespace {

// A CT-e row per driver (a CT-e without a driver row is left out). Each CT-e shows its own first
// insurance and, for a normal or substitute CT-e, its own first cargo row. The taker follows the
// CT-e roles as the CT-e builder numbers them (0 sender, 1 shipper, 2 receiver, 3 recipient,
// otherwise the CT-e's own taker columns).
#define PARTE(papel, prefixo, logradouro, ie)                                                                          \
    "v." prefixo "_razao_social " papel "_nome, v." ie " " papel "_ie, "                                                 \
    "v." prefixo "_" logradouro " || ', ' || v." prefixo "_numero " papel "_endereco, v." prefixo "_bairro " papel      \
    "_bairro, v." prefixo "_cidade || ' - ' || v." prefixo "_uf " papel "_cidade, v." prefixo "_cep " papel "_cep, "

// Expands to one column of the main SELECT and ends in a comma, so another column has to follow
// it. Its four uses test the same tomador_papel, which keeps name, document, address and city on
// the same party; a null role falls to ELSE, the taker's own columns.
#define TOMADOR(coluna, rem, exp, rec, dest, tom)                                                                       \
    "CASE v.tomador_papel WHEN 0 THEN " rem " WHEN 1 THEN " exp " WHEN 2 THEN " rec " WHEN 3 THEN " dest " ELSE " tom   \
    " END tomador_" coluna ", "

// Drivers are the one table joined without (+), and they alone multiply the rows. The MIN
// subqueries hold toll voucher, insurance and cargo to one row each: with two insurances joined
// freely, a CT-e of three drivers would give six rows and list every driver twice. The final order
// keeps the rows of a CT-e together, which carregarLinhas relies on. The parameter manual picks
// the list: 1 reads key 25, any other value key 5.
const char* kSqlDacteConferencia =
    "SELECT c.id_cte, c.numero_documento, c.serie, c.situacao, c.forma_emissao, c.chave_acesso, "
    "SUBSTR(kodru_nfe.descricao_situacao(c.situacao), 1, 100) situacao_cte, "
    "SUBSTR(kodru_nfe.descricao_forma_emissao(c.forma_emissao), 1, 100) forma_emissao_cte, "
    "TO_CHAR(c.data_emissao, 'DD/MM/YYYY HH24:MI:SS') data_emissao, NVL(v.modelo_documento_fiscal, '57') modelo, "
    "v.emitente_razao_social emitente_nome, v.emitente_cnpj, v.emitente_inscricao_estadual emitente_ie, "
    "v.emitente_logradouro || ', ' || v.emitente_numero || ' - ' || v.emitente_bairro emitente_endereco, "
    "v.emitente_cidade || ' - ' || v.emitente_uf emitente_cidade, v.emitente_fone, "
    "v.cfop || ' - ' || NVL(n.nome, v.cfop_descricao) natureza_operacao, "
    "v.cidade_ini_xmun || ' - ' || v.cidade_ini_uf inicio_prestacao, v.cidade_fim_xmun || ' - ' || v.cidade_fim_uf fim_prestacao, "
    "DECODE(c.tipo_cte, 0, 'CT-e Normal', 1, 'Complemento de Valores', 2, 'Anulação de Valores', 3, 'Substitutivo') tipo_cte_texto, "
    "DECODE(v.tipo_servico, 0, 'Normal', 1, 'Subcontratação', 2, 'Redespacho', 3, 'Redespacho Intermediário', "
    "  4, 'Vinculado ao Multimodal') tipo_servico_texto, "
    "DECODE(v.forma_pagamento, 0, 'PAGO', 1, 'A PAGAR', 'OUTROS') forma_pagamento, "
    "CASE WHEN NVL(v.mrodo_lotacao, 0) = 0 THEN 'NÃO' ELSE 'SIM' END lotacao, "
    PARTE("remetente", "remetente", "logradouro", "remetente_inscricao_estadual")
    "CASE WHEN er.tipo_entidade = 'J' THEN v.remetente_cnpj ELSE v.remetente_cpf END remetente_documento, "
    PARTE("destinatario", "destinatario", "logradouro", "destinatario_inscri_estadual")
    "CASE WHEN ed.tipo_entidade = 'J' THEN v.destinatario_cnpj ELSE v.destinatario_cpf END destinatario_documento, "
    PARTE("expedidor", "expedidor", "endereco", "expedidor_inscricao_estadual")
    "NVL(v.expedidor_cnpj, v.expedidor_cpf) expedidor_documento, "
    PARTE("recebedor", "recebedor", "endereco", "recebedor_inscricao_estadual")
    "NVL(v.recebedor_cnpj, v.recebedor_cpf) recebedor_documento, "
    "DECODE(v.tomador_papel, 0, 'Remetente', 1, 'Expedidor', 2, 'Recebedor', 3, 'Destinatário', 'Outros') tomador_papel, "
    TOMADOR("nome", "v.remetente_razao_social", "v.expedidor_razao_social", "v.recebedor_razao_social",
            "v.destinatario_razao_social", "v.tomador_razao_social")
    TOMADOR("documento", "NVL(v.remetente_cnpj, v.remetente_cpf)", "NVL(v.expedidor_cnpj, v.expedidor_cpf)",
            "NVL(v.recebedor_cnpj, v.recebedor_cpf)", "NVL(v.destinatario_cnpj, v.destinatario_cpf)",
            "NVL(v.tomador_cnpj, v.tomador_cpf)")
    TOMADOR("endereco", "v.remetente_logradouro || ', ' || v.remetente_numero",
            "v.expedidor_endereco || ', ' || v.expedidor_numero", "v.recebedor_endereco || ', ' || v.recebedor_numero",
            "v.destinatario_logradouro || ', ' || v.destinatario_numero", "v.tomador_logradouro || ', ' || v.tomador_numero")
    TOMADOR("cidade", "v.remetente_cidade || ' - ' || v.remetente_uf", "v.expedidor_cidade || ' - ' || v.expedidor_uf",
            "v.recebedor_cidade || ' - ' || v.recebedor_uf", "v.destinatario_cidade || ' - ' || v.destinatario_uf",
            "v.tomador_cidade || ' - ' || v.tomador_uf")
    "'(' || st.codigo_situacao_tributaria || ') ' || st.descricao situacao_tributaria, "
    "v.icms_base_calculo, v.icms_aliquota, v.icms_aliquota_reducao, v.icms_valor, v.valor_total_carga, "
    "v.ctesub_valor_documento, v.valor_prestacao_serv_receber, v.valor_prestacao_servico_total, v.produto_predominante, "
    "v.observacoes_gerais, vp.cnpj_fornecedor pedagio_cnpj, vp.numero_comprovante pedagio_comprovante, "
    "m.nome motorista_nome, m.cpf motorista_cpf, "
    "s.nome_seguradora, s.numero_apolice, s.numero_averbacao, "
    "DECODE(s.responsavel_seguro, 0, 'Remetente', 1, 'Expedidor', 2, 'Recebedor', 3, 'Destinatário', 4, 'Emitente do CT-e', "
    "  5, 'Tomador de Serviço') responsavel_seguro, "
    "REPLACE(TO_CHAR(cg.quantidade, 'FM999999999990.0000'), '.', ',') quantidade_carga, cg.tipo_medida, "
    "CASE WHEN c.numero_protocolo IS NOT NULL THEN c.numero_protocolo || ' - ' || "
    "  TO_CHAR(c.data_autorizacao, 'dd/mm/yyyy HH24:MI:SS') END protocolo, "
    "CASE WHEN c.numero_protocolo_cancelamento IS NOT NULL THEN c.numero_protocolo_cancelamento || ' - ' || "
    "  TO_CHAR(c.data_cancelamento, 'dd/mm/yyyy HH24:MI:SS') END protocolo_cancelamento "
    "FROM kodru_fis.cte c, kodru_fis.v_cte v, kodru_mat.natureza_operacao n, kodru_ven.entidade er, kodru_ven.entidade ed, "
    "kodru_fis.situacao_tributaria st, kodru_fis.cte_vale_pedagio vp, kodru_fis.cte_motorista m, kodru_fis.cte_seguro s, "
    "kodru_fis.cte_carga cg "
    "WHERE c.id_cte IN (SELECT numero FROM kodru.clausula_in WHERE chave = CASE WHEN :manual = 1 THEN 25 ELSE 5 END) "
    "AND v.id_cte(+) = c.id_cte AND n.codigo_natureza_operacao(+) = v.cfop "
    "AND er.id_entidade(+) = c.id_entidade_remetente AND ed.id_entidade(+) = c.id_entidade_destinatario "
    "AND st.codigo_situacao_tributaria(+) = v.icms_cst AND m.id_cte = c.id_cte "
    "AND vp.id_cte_vale_pedagio(+) = (SELECT MIN(x.id_cte_vale_pedagio) FROM kodru_fis.cte_vale_pedagio x WHERE x.id_cte = c.id_cte) "
    "AND s.id_cte_seguro(+) = (SELECT MIN(x.id_cte_seguro) FROM kodru_fis.cte_seguro x WHERE x.id_cte = c.id_cte) "
    "AND cg.id_cte_carga(+) = (SELECT MIN(x.id_cte_carga) FROM kodru_fis.cte_carga x WHERE x.id_cte = c.id_cte "
    "  AND c.tipo_cte IN (0, 3)) "
    "ORDER BY c.id_cte, m.id_cte_motorista";

#undef PARTE
#undef TOMADOR

// A document with an access key is an NF-e, and its number is cut from the key itself: positions
// 26 to 34 hold it in the NF-e key layout. Without a key, descricao_chave is null and the line is
// built from retirada_cnpj and serie_numero instead.
const char* kSqlDocDacte =
    "SELECT CASE WHEN d.nfe_chave_acesso IS NOT NULL THEN 'CHAVE: ' || d.nfe_chave_acesso || ' NF ' || "
    "SUBSTR(d.nfe_chave_acesso, 26, 9) END descricao_chave, "
    "CASE WHEN d.nfe_chave_acesso IS NOT NULL THEN 'NFe' ELSE 'NF' END tipo, d.retirada_cnpj, "
    "d.serie || '/' || d.numero_documento serie_numero, d.nfe_chave_acesso chave "
    "FROM kodru_fis.cte_documento d WHERE d.id_cte = :ID_CTE ORDER BY d.id_cte_documento";

// The components and, last, the tariff: all components over the cargo of unit 01 (in tonnes)
// and of unit 02, a unit without quantity counting nothing.
const char* kSqlServicoDacte =
    "SELECT NVL(mt.nome, mt.descricao) componente, sc.valor, sc.id_cte_servico_componente ordem "
    "FROM kodru_fis.cte_servico_componente sc, kodru_fis.cte_componente_transporte ct, kodru_mat.material mt "
    "WHERE sc.id_cte = :ID_CTE AND ct.id_cte_componente_transporte(+) = sc.id_cte_componente_transporte "
    "AND mt.codigo_material(+) = ct.codigo_material "
    "UNION ALL "
    "SELECT 'TARIFA' componente, NVL(SUM(CASE WHEN NVL(g.qtd, 0) = 0 THEN 0 ELSE "
    "  (SELECT NVL(SUM(x.valor), 0) FROM kodru_fis.cte_servico_componente x WHERE x.id_cte = :ID_CTE) / "
    "  CASE WHEN g.un = '01' THEN g.qtd / 1000 ELSE g.qtd END END), 0) valor, 999999999999 ordem "
    "FROM (SELECT cg.codigo_unidade_medida un, SUM(cg.quantidade) qtd FROM kodru_fis.cte_carga cg "
    "  WHERE cg.id_cte = :ID_CTE AND cg.codigo_unidade_medida IN ('01', '02') GROUP BY cg.codigo_unidade_medida) g "
    "ORDER BY 3";

// Grouping by every column shown drops repeated rows, so a vehicle recorded twice with the same
// data prints once. The descending order on tipo_rodado puts '00', the trailers, after the other
// numbered types.
const char* kSqlDacteTransportador =
    "SELECT CASE WHEN v.tipo_rodado = '00' THEN 'Reboque' ELSE 'Tração' END tipo, "
    "DECODE(v.tipo_rodado, '00', 'Não Aplicável', '01', 'Truck', '02', 'Toco', '03', 'Cavalo Mecânico', '04', 'VAN', "
    "'05', 'Utilitário', '06', 'Outros') carroceria, v.placa_veiculo placa, v.uf, v.rntrc_proprietario rntrc "
    "FROM kodru_fis.cte_veiculo v WHERE v.id_cte = :ID_CTE "
    "GROUP BY v.tipo_rodado, v.placa_veiculo, v.uf, v.rntrc_proprietario "
    "ORDER BY v.tipo_rodado DESC, v.placa_veiculo, v.uf, v.rntrc_proprietario";

using vs::dados::Consulta;

using vs::dados::Txt;

// Points one of the three detail queries at a CT-e. It closes first so that Open runs with the new
// id instead of leaving the rows of the previous CT-e in place.
void Reabre(TQuery* q, const Variant& id) {
    q->Close();
    q->ParamByName("ID_CTE")->SetValue(id);
    q->Open();
}

// Used both for the label widths in montar and for filling the lines in carregarLinhas, which must
// agree. Five pairs of 90 and 56 make 5 x 146 = 730, the width of a title line.
constexpr int kComponentesPorLinha = 5;
// Two documents of 30, 280 and 55 units make 2 x 365 = 730, the same full width.
constexpr int kDocumentosPorLinha = 2;

}  // namespace

// The queries are created before the two calls of montar, because the layout binds its fields to
// Q_DacteConferencia.
TConferenciaCTe::TConferenciaCTe(TComponent* AOwner) : TComponent(AOwner) {
    SetName("ConferenciaCTe");
    Q_DacteConferencia = Consulta(this, "Q_DacteConferencia", kSqlDacteConferencia);
    Q_DocDacte = Consulta(this, "Q_DocDacte", kSqlDocDacte);
    Q_ServicoDacte = Consulta(this, "Q_ServicoDacte", kSqlServicoDacte);
    Q_DacteTransportador = Consulta(this, "Q_DacteTransportador", kSqlDacteTransportador);
    // The display format is set after every opening, when the fields are there to be found.
    // FindField returns null for a name that the result does not have, and such a name is passed
    // over.
    Q_DacteConferencia->AfterOpen = [](TDataSet* d) {
        for (const char* c : {"ICMS_BASE_CALCULO", "ICMS_ALIQUOTA", "ICMS_ALIQUOTA_REDUCAO", "ICMS_VALOR", "VALOR_TOTAL_CARGA",
                              "CTESUB_VALOR_DOCUMENTO", "VALOR_PRESTACAO_SERV_RECEBER", "VALOR_PREST_SERVICO_TOTAL",
                              "VALOR_PRESTACAO_SERVICO_TOTAL"})
            if (TField* f = d->FindField(c)) f->DisplayFormat = "#,0.00";
    };
    DacteConferencia = new TBandReport(this);
    DacteConferencia->SetName("DacteConferencia");
    montar(DacteConferencia, "", "DACTE", "Documento para Conferência");
    // The second report reads the same queries as the first. Its suffix tells its components
    // apart, since montar gives both reports the same base names.
    ppRCT = new TBandReport(this);
    ppRCT->SetName("ppRCT");
    montar(ppRCT, "RCT", "CONHECIMENTO DE TRANSPORTE", "Documento Manual");
}

// Lays out one report; the two calls differ in suffix and titles alone. The event lambdas hold
// this report's own logo and page label, but the lines and cursors they use belong to the
// component and are common to both reports.
void TConferenciaCTe::montar(TBandReport* r, const std::string& sufixo, const std::string& titulo1,
                             const std::string& titulo2) {
    // Without a CT-e in the chosen list no page comes out.
    r->SetPrintIfEmpty(false);
    TMontaRelatorio m{this, r, Q_DacteConferencia, "CTe"};
    m.Altura = 17;
    m.Sufixo = sufixo;
    m.RotulosNaLargura = true;
    m.NomeCampo = TMontaRelatorio::ncNumero;
    // Puts a title at y and its field 16 units below, so a titled row takes about 34 units; the
    // rows that follow are therefore set 36 apart (80, 116, 152, 188, 224).
    auto rotulado = [&](TReportBand* b, const std::string& titulo, const std::string& coluna, int x, int y, int w,
                        TAlignment a = taLeftJustify) {
        m.Rotulo(b, "ppLabel" + coluna, titulo, x, y, w);
        return m.Campo(b, coluna, x, y + 16, w, a);
    };

    // the CT-e's blocks, one page group per CT-e
    TReportBand* cab = m.Banda(rbGroupHeader, "ppHeaderBand1", 700);
    // cteAtual_ changes only in carregarLinhas, so all the lines of a CT-e fall in one group and a
    // new header, on a new page, starts with the first line of the next.
    cab->GroupExpression = [this] { return cteAtual_; };
    cab->SetForceNewPage(true);
    TReportImage* logo = m.Imagem(cab, "ppImageLogo", 0, 0, 90, 60);
    // Autosize lets the title take the length of its text, which differs a lot between the two
    // reports.
    m.Rotulo(cab, "ppLabelTitulo1", titulo1, 560, 0, 170)->SetAutoSize(true);
    m.Rotulo(cab, "ppLabelTitulo2", titulo2, 560, 18, 170)->SetAutoSize(true);
    auto* pagina = m.Rotulo(cab, "ppLabelPagina", "", 680, 36, 50);
    m.Campo(cab, "EMITENTE_NOME", 100, 0, 440);
    m.Campo(cab, "EMITENTE_ENDERECO", 100, 18, 440);
    m.Campo(cab, "EMITENTE_CIDADE", 100, 36, 300);
    auto* cnpj = m.Campo(cab, "EMITENTE_CNPJ", 100, 54, 160);
    cnpj->OnPrint = [](TReportPrintable*, std::string& v) { v = "CNPJ: " + v; };
    auto* ie = m.Campo(cab, "EMITENTE_IE", 270, 54, 160);
    ie->OnPrint = [](TReportPrintable*, std::string& v) { v = "IE: " + v; };
    rotulado(cab, "Modelo", "MODELO", 0, 80, 60);
    rotulado(cab, "Série", "SERIE", 70, 80, 60);
    rotulado(cab, "Número", "NUMERO_DOCUMENTO", 140, 80, 100);
    rotulado(cab, "Emissão", "DATA_EMISSAO", 250, 80, 150);
    rotulado(cab, "Situação", "SITUACAO_CTE", 410, 80, 150);
    rotulado(cab, "Forma de Emissão", "FORMA_EMISSAO_CTE", 570, 80, 160);
    rotulado(cab, "Chave de Acesso", "CHAVE_ACESSO", 0, 116, 380);
    rotulado(cab, "Protocolo de Autorização", "PROTOCOLO", 390, 116, 340);
    rotulado(cab, "Tipo do CT-e", "TIPO_CTE_TEXTO", 0, 152, 180);
    rotulado(cab, "Tipo do Serviço", "TIPO_SERVICO_TEXTO", 190, 152, 180);
    rotulado(cab, "Forma de Pagamento", "FORMA_PAGAMENTO", 380, 152, 120);
    rotulado(cab, "Lotação", "LOTACAO", 510, 152, 60);
    rotulado(cab, "CFOP - Natureza da Prestação", "NATUREZA_OPERACAO", 0, 188, 730);
    rotulado(cab, "Início da Prestação", "INICIO_PRESTACAO", 0, 224, 360);
    rotulado(cab, "Término da Prestação", "FIM_PRESTACAO", 370, 224, 360);
    // the four parties and the taker
    struct Parte {
        const char *titulo, *coluna;
    };
    // The second text is the prefix of the column names: "_NOME", "_ENDERECO", "_DOCUMENTO" and
    // the others are added to it below. They match the aliases that the main query gives each
    // party, so an alias renamed there has to follow here.
    const Parte partes[] = {{"REMETENTE", "REMETENTE"}, {"DESTINATÁRIO", "DESTINATARIO"}, {"EXPEDIDOR", "EXPEDIDOR"},
                            {"RECEBEDOR", "RECEBEDOR"}};
    int y = 260;
    for (int i = 0; i < 4; ++i) {
        // Two parties to a row: i = 0 and 1 go to x 0 and 370 at y 260, i = 2 and 3 to the same x
        // at y 350. Each party uses four lines under its title, the last one at yy + 64, which
        // leaves the lower pair ending above the taker block at 440.
        const int x = (i % 2) * 370, yy = y + (i / 2) * 90;
        const std::string c = partes[i].coluna;
        m.Rotulo(cab, "ppLabelParte" + c, partes[i].titulo, x, yy, 360);
        m.Campo(cab, c + "_NOME", x, yy + 16, 360);
        m.Campo(cab, c + "_ENDERECO", x, yy + 32, 240);
        m.Campo(cab, c + "_BAIRRO", x + 245, yy + 32, 115);
        m.Campo(cab, c + "_CIDADE", x, yy + 48, 240);
        m.Campo(cab, c + "_CEP", x + 245, yy + 48, 115);
        m.Campo(cab, c + "_DOCUMENTO", x, yy + 64, 180);
        m.Campo(cab, c + "_IE", x + 185, yy + 64, 175);
    }
    // From here y is the fixed top of each block and the offsets inside are relative to it, so a
    // taller block means moving all those after it and keeping the last one within the band's 700
    // units.
    y = 440;
    m.Rotulo(cab, "ppLabelTomador", "TOMADOR DO SERVIÇO", 0, y, 200);
    m.Campo(cab, "TOMADOR_PAPEL", 210, y, 150);
    m.Campo(cab, "TOMADOR_NOME", 0, y + 16, 360);
    m.Campo(cab, "TOMADOR_DOCUMENTO", 370, y + 16, 180);
    m.Campo(cab, "TOMADOR_ENDERECO", 0, y + 32, 360);
    m.Campo(cab, "TOMADOR_CIDADE", 370, y + 32, 360);
    y = 496;
    rotulado(cab, "Produto Predominante", "PRODUTO_PREDOMINANTE", 0, y, 300);
    rotulado(cab, "Valor Total da Carga", "VALOR_TOTAL_CARGA", 310, y, 130, taRightJustify);
    rotulado(cab, "Quantidade", "QUANTIDADE_CARGA", 450, y, 120, taRightJustify);
    rotulado(cab, "Medida", "TIPO_MEDIDA", 580, y, 150);
    y = 532;
    rotulado(cab, "Seguradora", "NOME_SEGURADORA", 0, y, 200);
    rotulado(cab, "Responsável", "RESPONSAVEL_SEGURO", 210, y, 140);
    rotulado(cab, "Apólice", "NUMERO_APOLICE", 360, y, 150);
    rotulado(cab, "Averbação", "NUMERO_AVERBACAO", 520, y, 210);
    y = 568;
    rotulado(cab, "Situação Tributária", "SITUACAO_TRIBUTARIA", 0, y, 250);
    rotulado(cab, "Base de Cálculo", "ICMS_BASE_CALCULO", 260, y, 110, taRightJustify);
    rotulado(cab, "Alíq. ICMS", "ICMS_ALIQUOTA", 380, y, 80, taRightJustify);
    rotulado(cab, "Valor ICMS", "ICMS_VALOR", 470, y, 100, taRightJustify);
    rotulado(cab, "% Red. BC", "ICMS_ALIQUOTA_REDUCAO", 580, y, 70, taRightJustify);
    y = 604;
    rotulado(cab, "Valor Total do Serviço", "VALOR_PRESTACAO_SERVICO_TOTAL", 0, y, 170, taRightJustify);
    rotulado(cab, "Valor a Receber", "VALOR_PRESTACAO_SERV_RECEBER", 180, y, 150, taRightJustify);
    rotulado(cab, "Vale-Pedágio", "PEDAGIO_COMPROVANTE", 340, y, 150);
    rotulado(cab, "Fornecedor do Vale", "PEDAGIO_CNPJ", 500, y, 230);
    y = 640;
    rotulado(cab, "Observações", "OBSERVACOES_GERAIS", 0, y, 730);
    rotulado(cab, "Protocolo de Cancelamento", "PROTOCOLO_CANCELAMENTO", 0, y + 36, 730);
    // The page number is known only while printing, so the label is filled as the header comes up.
    // It shows the page on which the CT-e starts.
    cab->BeforePrint = [this, pagina, r](TReportBand*, bool&) { pagina->SetCaption(std::to_string(r->PageNumber())); };

    // the lines after the header, each band printing only its own kind
    // (texts keep their whole width: a document's key runs over its own column's blank)
    auto linhas = [&](TTipoLinha tipo, const std::string& nome, std::vector<int> larguras, int fonte = 8) {
        // Each call adds one detail band with a label per width. The band and its labels are made
        // once here, and BeforePrint refills them for every line.
        TReportBand* b = m.Banda(rbDetail, nome, 18);
        std::vector<TReportLabel*> l;
        int x = 0;
        // The increment adds the width of the label just placed and then moves i on, so widths 90,
        // 56, 90 give left edges 0, 90 and 146. Each label is made 4 units narrower than its
        // column to leave a gap.
        for (size_t i = 0; i < larguras.size(); x += larguras[i++]) {
            TReportLabel* t = m.Rotulo(b, nome + "Texto" + std::to_string(i), "", x, 0, larguras[i] - 4);
            t->SetAutoSize(true);
            t->Font()->SetSize(fonte);
            l.push_back(t);
        }
        // Every step offers the current line to all the detail bands, and a band of another kind
        // suppresses itself here. The list of labels is copied into the lambda because the local
        // one is gone by the time the report runs.
        b->BeforePrint = [this, tipo, l](TReportBand*, bool& imprime) {
            const TLinha* linha = linhaAtual();
            imprime = linha && linha->tipo == tipo;
            if (!imprime) return;
            // Labels beyond the texts of the line are blanked, or they would keep the captions of
            // an earlier line. A components line with two entries has four texts, so the other six
            // of its ten labels are cleared.
            for (size_t i = 0; i < l.size(); ++i) l[i]->SetCaption(i < linha->textos.size() ? linha->textos[i] : "");
        };
    };
    linhas(tlTitulo, "ppDetailTitulo", {730}, 10);
    std::vector<int> componentes, documentos;
    // Name and amount for each component, in the order in which carregarLinhas adds the texts; the
    // documents below follow the same rule with type, description and series with number.
    for (int i = 0; i < kComponentesPorLinha; ++i) componentes.insert(componentes.end(), {90, 56});
    for (int i = 0; i < kDocumentosPorLinha; ++i) documentos.insert(documentos.end(), {30, 280, 55});
    linhas(tlComponentes, "ppDetailBand4", componentes);
    linhas(tlDocumentos, "ppDetailBand6", documentos, 6);
    // Five equal columns of 146 units for type, body, plate, state and RNTRC, the order of the
    // texts in a vehicle line.
    linhas(tlVeiculo, "ppDetailBand5", {146, 146, 146, 146, 146});
    linhas(tlMotorista, "ppDetailMotorista", {365, 365});

    r->OnNeedData = [this](TBandReport*, bool& mais) { mais = proximo(); };
    // Runs at each preparation, so a preview can be printed afterwards and the other report can be
    // used next. The lines left by an earlier run are dropped, and inicio_ makes the next proximo
    // load the first CT-e instead of advancing.
    r->BeforePrint = [this, logo](TBandReport*, bool&) {
        CarregaLogotipo(logo);
        Q_DacteConferencia->First();
        inicio_ = true;
        linhas_.clear();
        pos_ = 0;
    };
}

// The CT-e of the current row: its components, documents, vehicles and the drivers of its rows
// (the cursor stays on its last row).
void TConferenciaCTe::carregarLinhas() {
    // pos_ at 0 already points to the first line, so the call that loads a CT-e counts as the step
    // that prints its opening title.
    linhas_.clear();
    pos_ = 0;
    // The id is copied before anything moves, as the driver loop at the end walks the main cursor
    // past this row. Its text form in cteAtual_ serves both as the group value and as the test for
    // rows of the same CT-e.
    const Variant id = Q_DacteConferencia->FieldByName("ID_CTE")->Value();
    cteAtual_ = VarToStr(id);

    // The last row is the tariff, worked out in the SQL. With components adding up to 500 and
    // 10000 of unit 01, it is 500 / (10000 / 1000) = 50; a further 20 of unit 02 adds 500 / 20 =
    // 25, giving 75.
    Reabre(Q_ServicoDacte, id);
    // This title needs no test for rows: the tariff is a sum without grouping, which returns one
    // row even for a CT-e without components or cargo.
    linhas_.push_back({tlTitulo, {"COMPONENTES DO VALOR DA PRESTAÇÃO DO SERVIÇO"}});
    // The outer loop has no step of its own because the inner one advances the query, up to five
    // rows a line. Seven rows, tariff included, give one line of five and one of two, and the
    // inner Eof test ends the short line.
    for (Q_ServicoDacte->First(); !Q_ServicoDacte->Eof();) {
        TLinha l{tlComponentes, {}};
        for (int i = 0; i < kComponentesPorLinha && !Q_ServicoDacte->Eof(); ++i, Q_ServicoDacte->Next()) {
            l.textos.push_back(Txt(Q_ServicoDacte, "COMPONENTE"));
            l.textos.push_back(FormatFloat("#,0.00", Q_ServicoDacte->FieldByName("VALOR")->AsFloat()));
        }
        linhas_.push_back(l);
    }

    Reabre(Q_DocDacte, id);
    // Documents may be absent, and their title is then left out along with the lines.
    if (!Q_DocDacte->IsEmpty()) linhas_.push_back({tlTitulo, {"DOCUMENTOS ORIGINÁRIOS"}});
    // Filled like the components, two documents to a line; an odd count leaves the right half of
    // the last line without texts, and the band blanks it.
    for (Q_DocDacte->First(); !Q_DocDacte->Eof();) {
        TLinha l{tlDocumentos, {}};
        for (int i = 0; i < kDocumentosPorLinha && !Q_DocDacte->Eof(); ++i, Q_DocDacte->Next()) {
            // with a key the key text; without one the emitter's CNPJ and the series and number
            const bool chave = !Txt(Q_DocDacte, "CHAVE").empty();
            l.textos.push_back(Txt(Q_DocDacte, "TIPO"));
            l.textos.push_back(chave ? Txt(Q_DocDacte, "DESCRICAO_CHAVE") : Txt(Q_DocDacte, "RETIRADA_CNPJ"));
            l.textos.push_back(chave ? std::string() : Txt(Q_DocDacte, "SERIE_NUMERO"));
        }
        linhas_.push_back(l);
    }

    Reabre(Q_DacteTransportador, id);
    if (!Q_DacteTransportador->IsEmpty()) linhas_.push_back({tlTitulo, {"VEÍCULOS"}});
    for (Q_DacteTransportador->First(); !Q_DacteTransportador->Eof(); Q_DacteTransportador->Next())
        linhas_.push_back({tlVeiculo,
                           {Txt(Q_DacteTransportador, "TIPO"), Txt(Q_DacteTransportador, "CARROCERIA"),
                            Txt(Q_DacteTransportador, "PLACA"), Txt(Q_DacteTransportador, "UF"),
                            Txt(Q_DacteTransportador, "RNTRC")}});

    // The driver join is not an outer one, so the current row has a driver and at least one line
    // follows this title.
    linhas_.push_back({tlTitulo, {"MOTORISTAS"}});
    // The loop can tell that the CT-e has ended only by stepping onto a row of the next one or
    // past the end, so the last row that still belonged to it is remembered.
    int ultima = Q_DacteConferencia->RecNo();
    for (; !Q_DacteConferencia->Eof() && VarToStr(Q_DacteConferencia->FieldByName("ID_CTE")->Value()) == cteAtual_;
         Q_DacteConferencia->Next()) {
        ultima = Q_DacteConferencia->RecNo();
        linhas_.push_back({tlMotorista, {Txt(Q_DacteConferencia, "MOTORISTA_NOME"), Txt(Q_DacteConferencia, "MOTORISTA_CPF")}});
    }
    // Goes back to that row, for two reasons: the group header reads its fields from this cursor
    // after the lines are loaded, and proximo reaches the next CT-e with a single Next. With rows
    // 1 to 3 for one CT-e and row 4 for another, the loop stops on 4, the cursor returns to 3, and
    // the later Next lands on 4.
    Q_DacteConferencia->SetRecNo(ultima);
}

// One call is one printed line. A CT-e with four component rows, no documents, one vehicle and two
// drivers takes seven steps: three titles, one components line, one vehicle and two drivers. A
// closed or empty query ends the report at once.
bool TConferenciaCTe::proximo() {
    if (!Q_DacteConferencia->Active() || Q_DacteConferencia->IsEmpty()) return false;
    if (inicio_) {
        inicio_ = false;
        Q_DacteConferencia->First();
        carregarLinhas();
        return true;
    }
    // Compared as pos_ + 1 and not against size() - 1, which would wrap to a huge unsigned number
    // on an empty list.
    if (pos_ + 1 < linhas_.size()) {
        ++pos_;
        return true;
    }
    // The cursor rests on the last driver row of the finished CT-e, so one Next gives the first
    // row of the following one, whose lines then replace those in linhas_.
    Q_DacteConferencia->Next();
    if (Q_DacteConferencia->Eof()) return false;
    carregarLinhas();
    return true;
}

// The parameter is set between Close and Open so that the query runs with it and reads its list
// again. The choice of list does not choose the report: the caller passes the matching one to
// Imprimir.
bool TConferenciaCTe::Abrir(int manual) {
    Q_DacteConferencia->Close();
    Q_DacteConferencia->ParamByName("manual")->SetAsInteger(manual);
    Q_DacteConferencia->Open();
    return !Q_DacteConferencia->IsEmpty();
}

// Works on whichever of the two reports is passed in and prints the CT-e of the last Abrir. The
// preview gets this component's owner, or the component itself when it has none.
void TConferenciaCTe::Imprimir(TBandReport& Relatorio, bool Visualizar) {
    if (Visualizar)
        ExecutaPreview(Owner() ? Owner() : this, Relatorio);
    else
        Relatorio.Print(false);
}
