#include "src/edoc/U_eDocComprovanteEntrega.h"

#include <cmath>
#include <set>
#include <tuple>

#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "src/core/U_Consulta.h"
#include "src/edoc/U_eDocLogotipo.h"
#include "src/edoc/U_eDocMontaRelatorio.h"

namespace {

// The item rows of a note with the volumes and weight of its delivery: by the outbound products
// of an automatically invoiced note, by the service lines of a manual one (a weight-sold item
// weighs its quantity and counts the line's volumes; any other counts its quantity and weighs
// the line's weight).
// The lines of the composed products shipped for an order, per item product: (a) the boxes of a
// component of a kit that is itself part of the item's product count as that kit, each box its
// share of the kit's components; (b) for a product shipped by its composition, every other
// product boxed that is not such a component shows as it was boxed.
const char* kSqlComposicao =
    "SELECT m.sequencial_pedido, TO_CHAR(pp.codigo_produto) codigo_item, TO_CHAR(pm.codigo_produto) codigo_produto, "
    "pm.descricao, pm.unidade_medida unidade, SUM(m.peso) peso, SUM(m.quantidade) quantidade FROM ("
    "SELECT ip.sequencial_pedido, ip.sequencial_produto produto_item, c1.sequencial_produto produto_linha, l.peso, "
    "l.quantidade / (SELECT COUNT(*) FROM kodru_ven.composicao k WHERE k.sequencial_produto = c1.sequencial_produto) quantidade "
    "FROM kodru_ven.item_pedido ip JOIN kodru_ven.item_pedido_lote l ON l.sequencial_item_pedido = ip.sequencial_item_pedido "
    "JOIN kodru_ven.composicao c2 ON c2.sequencial_produto = ip.sequencial_produto "
    "JOIN kodru_ven.composicao c1 ON c1.sequencial_produto = c2.sequencial_produto_filho "
    "AND c1.sequencial_produto_filho = l.sequencial_produto "
    "UNION ALL "
    "SELECT ip.sequencial_pedido, ip.sequencial_produto, l.sequencial_produto, l.peso, l.quantidade "
    "FROM kodru_ven.item_pedido ip JOIN kodru_ven.produto pi ON pi.sequencial_produto = ip.sequencial_produto "
    "JOIN kodru_ven.item_pedido_lote l ON l.sequencial_item_pedido = ip.sequencial_item_pedido "
    "WHERE pi.romaneio_composicao = 1 AND l.sequencial_produto <> ip.sequencial_produto AND NOT EXISTS (SELECT 1 "
    "FROM kodru_ven.composicao c2 JOIN kodru_ven.composicao c1 ON c1.sequencial_produto = c2.sequencial_produto_filho "
    "WHERE c2.sequencial_produto = ip.sequencial_produto AND c1.sequencial_produto_filho = l.sequencial_produto)) m "
    "JOIN kodru_ven.produto pp ON pp.sequencial_produto = m.produto_item "
    "JOIN kodru_ven.produto pm ON pm.sequencial_produto = m.produto_linha "
    "GROUP BY m.sequencial_pedido, TO_CHAR(pp.codigo_produto), TO_CHAR(pm.codigo_produto), pm.descricao, pm.unidade_medida";

// The item rows of a note; with `composicao`, an item whose order shipped composed products is
// replaced by their lines (the item's unit value and ICMS-ST kept).
std::string SqlItens(bool composicao) {
    auto troca = [composicao](const std::string& novo, const std::string& antigo) {
        return composicao ? "CASE WHEN c.codigo_produto IS NULL THEN " + antigo + " ELSE " + novo + " END" : antigo;
    };
    const std::string peso = "CASE WHEN i.unidade_medida = 'KG' THEN i.quantidade WHEN nf.origem = 'A' THEN sp.peso ELSE ms.peso END";
    const std::string volumes = "CASE WHEN i.unidade_medida <> 'KG' THEN i.quantidade WHEN nf.origem = 'A' THEN NVL(sp.volumes, 1) "
                                "ELSE NVL(ms.quantidade, 1) END";
    return std::string("SELECT x.*, ROUND(CASE WHEN x.unidade = 'KG' THEN x.peso ELSE x.volumes END * x.valor_unitario + x.icms_st, 2) total, "
    "1 itens FROM (SELECT i.numero_item, ") + (composicao ? "c.codigo_produto" : "NULL") + " ordem_linha, " +
    troca("c.codigo_produto", "i.codigo_produto") + " codigo_produto, " + troca("c.descricao", "i.descricao") + " descricao, " +
    troca("c.unidade", "i.unidade_medida") + " unidade, " + troca("c.peso", peso) + " peso, " +
    troca("c.quantidade", volumes) + " volumes, i.valor_unitario, NVL(i.valor_icms_st, 0) icms_st, "
    "emp.razao_social empresa, nf.especie || ' ' || nf.numero_documento documento, "
    "e.codigo_entidade || ' - ' || e.nome cliente, e.nome nome_cliente, e.fantasia, KODRU.FORMATA_CNPJ(e.cpf_cnpj) cnpj, "
    "e.endereco || ', ' || e.numero endereco, 'CEP ' || e.cep || ' - ' || e.bairro || ' - ' || e.cidade || ' - ' || e.uf "
    "cidade, 'Fone:' || e.fone fone, nf.data_emissao, p.numero_pedido pedido, p.sequencial_pedido, cp.descricao categoria, "
    "rp.codigo_representante || ' - ' || rp.razao_social agente, ec.descricao especie_cobranca, "
    "cd.descricao condicao_pagamento, p.ordem_carregamento, mo.codigo_funcionario || ' - ' || mo.nome motorista, "
    "rv.nome regiao, r.placa_veiculo placa, ns.sequencial_romaneio carga "
    "FROM kodru_nfe.item_nota i JOIN kodru_nfe.nota_fiscal nf ON nf.id_nota_fiscal = i.id_nota_fiscal "
    "JOIN kodru_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal "
    "LEFT JOIN (SELECT isp.sequencial_nota_saida, TO_CHAR(pr.codigo_produto) codigo_produto, SUM(isp.quantidade) volumes, SUM(isp.peso) peso "
    "FROM kodru_ven.item_saida_produto isp JOIN kodru_ven.produto pr ON pr.sequencial_produto = isp.sequencial_produto "
    "GROUP BY isp.sequencial_nota_saida, TO_CHAR(pr.codigo_produto)) sp ON nf.origem = 'A' AND "
    "sp.sequencial_nota_saida = ns.sequencial_nota_saida AND sp.codigo_produto = i.codigo_produto "
    "LEFT JOIN kodru_mat.item_nota_servico ms ON nf.origem <> 'A' AND ms.id_item_nota = i.id_item_nota "
    "LEFT JOIN kodru_fis.empresa emp ON emp.codigo_empresa = ns.codigo_empresa "
    "LEFT JOIN kodru_ven.entidade e ON e.codigo_entidade = ns.codigo_cliente "
    "LEFT JOIN kodru_ven.pedido p ON p.sequencial_pedido = ns.sequencial_pedido "
    "LEFT JOIN kodru_ven.categoria_pedido cp ON cp.sequencial_categoria_pedido = p.sequencial_categoria_pedido "
    "LEFT JOIN kodru_fin.representante rp ON rp.codigo_representante = p.codigo_representante "
    "LEFT JOIN kodru_fin.especie_cobranca ec ON ec.id_especie_cobranca = p.id_especie_cobranca "
    "LEFT JOIN kodru_ven.condicao_pagamento cd ON cd.codigo_condicao_pagamento = p.codigo_condicao_pagamento "
    "LEFT JOIN kodru_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio "
    "LEFT JOIN kodru_rh.funcionario mo ON mo.codigo_funcionario = r.codigo_motorista "
    "LEFT JOIN kodru_fin.regiao_venda rv ON rv.sequencial_regiao_venda = r.sequencial_regiao_venda " +
    (composicao ? std::string("LEFT JOIN kodru_ven.parametros pv ON pv.codigo_empresa = ns.codigo_empresa "
                              "LEFT JOIN (") + kSqlComposicao + ") c ON pv.exibe_prod_pai_composicao = 1 "
                              "AND c.sequencial_pedido = ns.sequencial_pedido AND c.codigo_item = i.codigo_produto "
                : std::string()) +
    "WHERE i.id_nota_fiscal = :id_nota_fiscal) x";
}

// One row per note of list 1 (with an outbound note) and page of `linhas` items.
const char* kSqlQuebra =
    "SELECT q.id_nota_fiscal, q.quebra, MAX(q.quebra_final) quebra_final, q.quebra * :linhas - (:linhas - 1) "
    "inicio_selecao, q.quebra * :linhas fim_selecao FROM (SELECT i.id_nota_fiscal, "
    "TRUNC((ROW_NUMBER() OVER (PARTITION BY i.id_nota_fiscal ORDER BY i.numero_item) - 1) / :linhas) + 1 quebra, "
    "TRUNC((COUNT(*) OVER (PARTITION BY i.id_nota_fiscal) - 1) / :linhas) + 1 quebra_final "
    "FROM kodru_nfe.item_nota i WHERE i.id_nota_fiscal IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) "
    "AND EXISTS (SELECT 1 FROM kodru_mat.nota_saida s WHERE s.id_nota_fiscal = i.id_nota_fiscal)) q "
    "GROUP BY q.id_nota_fiscal, q.quebra ORDER BY q.id_nota_fiscal, q.quebra";

const char* kSqlTitulos =
    "SELECT t.numero_titulo, t.data_vencimento, t.valor FROM kodru_mat.nota_saida ns, "
    "kodru_fin.relacionamento_titulo_receber rt, kodru_fin.titulo_receber t WHERE ns.id_nota_fiscal = :ID_NOTA_FISCAL "
    "AND rt.sequencial_nota_saida = ns.sequencial_nota_saida AND t.sequencial_titulo_receber = rt.sequencial_titulo_receber "
    "ORDER BY t.data_vencimento, t.numero_titulo";

// The slaughter of every box shipped for the orders of list 13, of companies that print it.
const char* kSqlRastreabilidade =
    "SELECT ra.especie, ra.sequencia_abate, ra.data_abate, ip.quantidade, pr.descricao, ip.valor_unitario, l.peso, "
    "ROUND(l.peso * ip.valor_unitario, 2) valor, KODRU.FORMATA_CNPJ(e.cpf_cnpj) cnpj, "
    "e.codigo_entidade || ' - ' || e.nome cliente, e.endereco || ', ' || e.numero endereco, "
    "e.cidade || ' - ' || e.uf || ' - ' || 'CEP: ' || e.cep cidade, e.bairro, cd.descricao condicao_pagamento, "
    "p.numero_pedido pedido, ns.nota_saida, nf.data_emissao, emp.razao_social empresa, ns.codigo_cliente "
    "FROM kodru_ven.item_pedido_lote l JOIN kodru_ven.item_pedido ip ON ip.sequencial_item_pedido = l.sequencial_item_pedido "
    "JOIN kodru_ven.pedido p ON p.sequencial_pedido = ip.sequencial_pedido "
    "JOIN kodru_mat.nota_saida ns ON ns.sequencial_pedido = p.sequencial_pedido "
    "JOIN kodru_ven.parametros pv ON pv.codigo_empresa = ns.codigo_empresa "
    "JOIN kodru_pcp.lote_entrada le ON le.id_lote_entrada = l.id_lote "
    "JOIN kodru_pcp.quarteio q ON q.id_quarteio = le.id_quarteio "
    "JOIN kodru_pec.registro_abate ra ON ra.id_registro_abate = q.id_registro_abate "
    "LEFT JOIN kodru_ven.produto pr ON pr.sequencial_produto = ip.sequencial_produto "
    "LEFT JOIN kodru_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal "
    "LEFT JOIN kodru_ven.entidade e ON e.codigo_entidade = ns.codigo_cliente "
    "LEFT JOIN kodru_ven.condicao_pagamento cd ON cd.codigo_condicao_pagamento = p.codigo_condicao_pagamento "
    "LEFT JOIN kodru_fis.empresa emp ON emp.codigo_empresa = ns.codigo_empresa "
    "WHERE pv.imp_rastreab_comprov_entrega = 1 "
    "AND p.sequencial_pedido IN (SELECT numero FROM kodru.clausula_in WHERE chave = 13) "
    "ORDER BY ns.codigo_cliente, ra.sequencia_abate, l.id_item_pedido_lote";

const char* kSqlParametros =
    "SELECT NVL(p.imprime_recibo_pgto_entrega, 0) imprime_recibo_pgto_entrega FROM kodru_mat.nota_saida ns, "
    "kodru_ven.parametros p WHERE ns.id_nota_fiscal = :id_nota_fiscal AND p.codigo_empresa = ns.codigo_empresa";

// The NF-e of list 13: those of an order (of the companies the user may see), and the manual ones
// without an order.
const char* kSqlCanhotos =
    "SELECT ns.sequencial_romaneio, KODRU.FORMATA_CNPJ(e.cpf_cnpj) cnpj, e.nome, ns.nota_saida, nf.serie, "
    "'SÉRIE : ' || nf.serie serie_texto, 'No. ' || nf.numero_documento numero_texto, nf.numero_documento, "
    "nf.data_emissao, nf.valor_total, r.placa_veiculo placa, nf.situacao, nf.chave_acesso, emp.razao_social empresa, "
    "rp.razao_social agente, p.numero_pedido pedido, ec.descricao especie_cobranca, USER usuario "
    "FROM kodru_nfe.nota_fiscal nf JOIN kodru_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal "
    "JOIN kodru_ven.pedido p ON p.sequencial_pedido = ns.sequencial_pedido "
    "LEFT JOIN kodru_ven.entidade e ON e.codigo_entidade = ns.codigo_cliente "
    "LEFT JOIN kodru_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio "
    "LEFT JOIN kodru_fis.empresa emp ON emp.codigo_empresa = ns.codigo_empresa "
    "LEFT JOIN kodru_fin.representante rp ON rp.codigo_representante = p.codigo_representante "
    "LEFT JOIN kodru_fin.especie_cobranca ec ON ec.id_especie_cobranca = p.id_especie_cobranca "
    "WHERE nf.especie = 'NFe' AND nf.id_nota_fiscal IN (SELECT numero FROM kodru.clausula_in WHERE chave = 13) "
    "AND ns.codigo_empresa IN (SELECT codigo_empresa FROM kodru.empresas_permitidas) "
    "UNION "
    "SELECT ns.sequencial_romaneio, KODRU.FORMATA_CNPJ(e.cpf_cnpj) cnpj, e.nome, ns.nota_saida, nf.serie, "
    "'SÉRIE : ' || nf.serie serie_texto, 'No. ' || nf.numero_documento numero_texto, nf.numero_documento, "
    "nf.data_emissao, nf.valor_total, r.placa_veiculo placa, nf.situacao, nf.chave_acesso, emp.razao_social empresa, "
    "NULL agente, NULL pedido, NULL especie_cobranca, USER usuario "
    "FROM kodru_nfe.nota_fiscal nf JOIN kodru_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal "
    "LEFT JOIN kodru_ven.entidade e ON e.codigo_entidade = ns.codigo_cliente "
    "LEFT JOIN kodru_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio "
    "LEFT JOIN kodru_fis.empresa emp ON emp.codigo_empresa = ns.codigo_empresa "
    "WHERE nf.especie = 'NFe' AND nf.id_nota_fiscal IN (SELECT numero FROM kodru.clausula_in WHERE chave = 13) "
    "AND nf.origem <> 'A' AND NOT EXISTS (SELECT 1 FROM kodru_ven.pedido p WHERE p.sequencial_pedido = ns.sequencial_pedido) "
    "ORDER BY 1, 9, 8";

using vs::dados::Consulta;

std::string Texto(TField* f, const char* formato = nullptr) {
    if (f->IsNull()) return {};
    if (formato) return FormatFloat(formato, f->AsFloat());
    if (f->DataType() == ftDate || f->DataType() == ftDateTime) return FormatDateTime("dd/mm/yyyy", f->AsDateTime());
    return f->AsString();
}

void Reabre(TQuery* q, const char* parametro, const Variant& valor) {
    q->Close();
    q->ParamByName(parametro)->SetValue(valor);
    q->Open();
}

constexpr int kAlturaLinha = 16;

}  // namespace

TComprovanteEntrega::TComprovanteEntrega(TComponent* AOwner) : TComponent(AOwner) {
    SetName("ComprovanteEntrega");
    Q_ComprovanteQuebra = Consulta(this, "Q_ComprovanteQuebra", kSqlQuebra);
    Q_Comprovante = Consulta(this, "Q_Comprovante",
                             "SELECT * FROM (SELECT ROW_NUMBER() OVER (ORDER BY y.numero_item, y.ordem_linha) linha, y.* FROM (" + SqlItens(true) +
                                 ") y) WHERE linha BETWEEN :inicio AND :fim ORDER BY linha");
    Q_ComprovanteTotal = Consulta(this, "Q_ComprovanteTotal",
                                  "SELECT COUNT(*) itens, SUM(volumes) volumes, SUM(peso) peso, SUM(total) total, "
                                  "MAX(nome_cliente) nome_cliente, MAX(cnpj) cnpj, MAX(documento) documento, "
                                  "MAX(data_emissao) data_emissao, MAX(pedido) pedido FROM (" + SqlItens(false) + ") z");
    Q_ComprovanteTitulos = Consulta(this, "Q_ComprovanteTitulos", kSqlTitulos);
    Q_ParametrosVendas = Consulta(this, "Q_ParametrosVendas", kSqlParametros);
    Q_ComprovanteRastreabilidade = Consulta(this, "Q_ComprovanteRastreabilidade", kSqlRastreabilidade);
    Q_Canhotos = Consulta(this, "Q_Canhotos", kSqlCanhotos);
    montarComprovante();
    montarCanhotos();
}

void TComprovanteEntrega::montarComprovante() {
    auto* r = ppComprovante = new TBandReport(this);
    r->SetName("ppComprovante");
    r->SetPrintIfEmpty(false);
    TMontaRelatorio m{this, r, nullptr, ""};
    m.RotulosNaLargura = true;
    // a detail band prints only for its own kind of step
    auto banda = [&](TReportBandType tipo, const std::string& nome, int altura, TTipoPasso passo) {
        TReportBand* b = m.Banda(tipo, nome, altura);
        if (tipo == rbDetail)
            b->BeforePrint = [this, passo](TReportBand*, bool& imprime) {
                imprime = pos_ < passos_.size() && passos_[pos_].tipo == passo;
            };
        return b;
    };
    // a text of the current band's step
    auto campo = [&](TReportBand* b, const std::string& chave, int x, int y, int w, TAlignment a = taLeftJustify) {
        auto* l = m.Rotulo(b, "", x, y, w);
        l->SetName("pp" + chave);
        l->SetAlignment(a);
        l->OnPrint = [this, chave](TReportPrintable*, std::string& v) {
            v.clear();
            if (pos_ >= passos_.size()) return;
            auto it = passos_[pos_].textos.find(chave);
            if (it != passos_[pos_].textos.end()) v = it->second;
        };
        return l;
    };
    auto logo = [&](TReportBand* b, const char* nome) {
        TReportImage* i = m.Imagem(b, nome, 0, 0, 100, 45);
        i->SetStretch(true);
        return i;
    };

    // a new page for each page of each note
    TReportBand* grupo = banda(rbGroupHeader, "ppGroupHeaderBand4", 0, tpCabecalho);
    grupo->GroupExpression = [this] { return pos_ < passos_.size() ? passos_[pos_].grupo : std::string(); };
    grupo->SetForceNewPage(true);

    TReportBand* cab = banda(rbDetail, "ppDetailBand8", 150, tpCabecalho);
    ppImageLogo = logo(cab, "ppImageLogo");
    m.Rotulo(cab, "Comprovante de Entrega", 110, 0);
    campo(cab, "VIA", 620, 0, 110, taRightJustify);
    campo(cab, "EMPRESA", 110, 16, 330);
    campo(cab, "DOCUMENTO", 450, 16, 150);
    campo(cab, "PAGINA", 620, 16, 110, taRightJustify);
    campo(cab, "CLIENTE", 0, 50, 440);
    campo(cab, "FANTASIA", 450, 50, 280);
    campo(cab, "CNPJ", 0, 66, 200);
    campo(cab, "ENDERECO", 210, 66, 320);
    campo(cab, "CIDADE", 0, 82, 530);
    campo(cab, "FONE", 540, 82, 190);
    campo(cab, "DATA_EMISSAO", 540, 66, 190, taRightJustify);
    campo(cab, "PEDIDO", 0, 98, 180);
    campo(cab, "CATEGORIA", 190, 98, 220);
    campo(cab, "AGENTE", 420, 98, 310);
    campo(cab, "REGIAO", 0, 114, 180);
    campo(cab, "CARGA", 190, 114, 120);
    campo(cab, "PLACA", 320, 114, 100);
    campo(cab, "MOTORISTA", 420, 114, 310);
    const std::pair<const char*, int> colunas[] = {{"Produto", 0},  {"Descrição", 60}, {"Qtde", 330},     {"Peso", 390},
                                                   {"Un", 460},     {"Vl. Unit.", 490}, {"ICMS ST", 570}, {"Total", 650}};
    for (const auto& [titulo, x] : colunas) m.Rotulo(cab, titulo, x, 134);

    TReportBand* linha = banda(rbDetail, "ppDetailBand10", kAlturaLinha, tpLinha);
    campo(linha, "CODIGO_PRODUTO", 0, 0, 58);
    campo(linha, "DESCRICAO", 60, 0, 265);
    campo(linha, "VOLUMES", 330, 0, 55, taRightJustify);
    campo(linha, "PESO", 390, 0, 65, taRightJustify);
    campo(linha, "UNIDADE", 460, 0, 28);
    campo(linha, "VALOR_UNITARIO", 490, 0, 75, taRightJustify);
    campo(linha, "ICMS_ST", 570, 0, 75, taRightJustify);
    campo(linha, "TOTAL", 650, 0, 80, taRightJustify);

    // the copy's footer keeps every copy the same height, whatever its number of lines
    TReportBand* rodape = banda(rbDetail, "ppGroupFooterBand4", 120, tpRodape);
    auto* pontos = campo(rodape, "CONTINUA", 330, 2, 400);
    auto* itens = m.Rotulo(rodape, "Itens", 0, 2);
    campo(rodape, "ITENS", 40, 2, 40);
    campo(rodape, "TOTAL_VOLUMES", 330, 2, 55, taRightJustify);
    campo(rodape, "TOTAL_PESO", 390, 2, 65, taRightJustify);
    campo(rodape, "TOTAL_VALOR", 650, 2, 80, taRightJustify);
    m.Rotulo(rodape, "Condições Comerciais", 0, 22);
    campo(rodape, "ESPECIE_COBRANCA", 0, 38, 250);
    campo(rodape, "CONDICAO_PAGAMENTO", 260, 38, 250);
    campo(rodape, "VENCIMENTOS", 0, 54, 730);
    m.Rotulo(rodape, "Data: ____/____/______", 0, 86);
    m.Rotulo(rodape, "Assinatura: ______________________________", 250, 86);
    auto* recibo = m.Rotulo(rodape, "RECIBO", 0, 104);
    campo(rodape, "DADOS_RECIBO", 60, 104, 670);
    rodape->BeforePrint = [this, pontos, itens, recibo](TReportBand* b, bool& imprime) {
        imprime = pos_ < passos_.size() && passos_[pos_].tipo == tpRodape;
        if (!imprime) return;
        const TPasso& p = passos_[pos_];
        pontos->SetVisible(!p.ultima);
        itens->SetVisible(p.ultima);
        recibo->SetVisible(p.ultima && !p.textos.at("DADOS_RECIBO").empty());
        b->SetHeight(120 + (linhas_ - p.linhas) * kAlturaLinha);
    };

    // the slaughter traceability, a page per client
    TReportBand* rcab = banda(rbDetail, "ppGroupHeaderBand7", 120, tpRastreioCabecalho);
    ppImageLogoRastreabilidade = logo(rcab, "ppImageLogoRastreabilidade");
    m.Rotulo(rcab, "Comprovante de entrega de mercadorias", 110, 0);
    campo(rcab, "R_EMPRESA", 110, 16, 400);
    campo(rcab, "R_CLIENTE", 0, 50, 440);
    campo(rcab, "R_CNPJ", 450, 50, 280);
    campo(rcab, "R_ENDERECO", 0, 66, 440);
    campo(rcab, "R_BAIRRO", 450, 66, 280);
    campo(rcab, "R_CIDADE", 0, 82, 440);
    const std::pair<const char*, int> colunasRastreio[] = {
        {"Espécie", 0}, {"Seq.", 80}, {"Abate", 120}, {"Pedido", 190}, {"Nota", 250}, {"Emissão", 310},
        {"Produto", 380}, {"Qtde", 520}, {"Peso", 560}, {"Vl. Unit.", 620}, {"Valor", 680}};
    for (const auto& [titulo, x] : colunasRastreio) m.Rotulo(rcab, titulo, x, 102);
    TReportBand* rlin = banda(rbDetail, "ppDetailBandRastreabilidade", kAlturaLinha, tpRastreioLinha);
    const std::tuple<const char*, int, int, TAlignment> camposRastreio[] = {
        {"ESPECIE", 0, 78, taLeftJustify},          {"SEQUENCIA_ABATE", 80, 38, taRightJustify},
        {"DATA_ABATE", 120, 68, taLeftJustify},     {"PEDIDO", 190, 58, taLeftJustify},
        {"NOTA_SAIDA", 250, 58, taLeftJustify},     {"DATA_EMISSAO", 310, 68, taLeftJustify},
        {"DESCRICAO", 380, 138, taLeftJustify},     {"QUANTIDADE", 520, 38, taRightJustify},
        {"PESO", 560, 58, taRightJustify},          {"VALOR_UNITARIO", 620, 58, taRightJustify},
        {"VALOR", 680, 50, taRightJustify}};
    for (const auto& [c, x, w, a] : camposRastreio) campo(rlin, std::string("R_") + c, x, 0, w, a);

    r->OnNeedData = [this](TBandReport* rel, bool& mais) {
        if (rel->RecordNumber() > 0) ++pos_;
        mais = pos_ < passos_.size();
    };
    r->BeforePrint = [this](TBandReport*, bool&) {
        pos_ = 0;
        CarregaLogotipo(ppImageLogo);
        CarregaLogotipo(ppImageLogoRastreabilidade);
    };
}

bool TComprovanteEntrega::AbrirComprovante(int linhas) {
    linhas_ = linhas;
    passos_.clear();
    pos_ = 0;
    Q_ComprovanteQuebra->Close();
    Q_ComprovanteQuebra->ParamByName("linhas")->SetAsInteger(linhas);
    Q_ComprovanteQuebra->Open();
    std::set<std::string> pedidos;
    for (; !Q_ComprovanteQuebra->Eof(); Q_ComprovanteQuebra->Next()) {
        const Variant nota = Q_ComprovanteQuebra->FieldByName("ID_NOTA_FISCAL")->Value();
        const int quebra = Q_ComprovanteQuebra->FieldByName("QUEBRA")->AsInteger();
        const int final = Q_ComprovanteQuebra->FieldByName("QUEBRA_FINAL")->AsInteger();
        const bool ultima = quebra >= final;
        Q_Comprovante->Close();
        Q_Comprovante->ParamByName("id_nota_fiscal")->SetValue(nota);
        Q_Comprovante->ParamByName("inicio")->SetValue(Q_ComprovanteQuebra->FieldByName("INICIO_SELECAO")->Value());
        Q_Comprovante->ParamByName("fim")->SetValue(Q_ComprovanteQuebra->FieldByName("FIM_SELECAO")->Value());
        Q_Comprovante->Open();
        if (Q_Comprovante->IsEmpty()) continue;
        // the traceability page of the delivery reads the orders of the receipts
        const Variant pedido = Q_Comprovante->FieldByName("SEQUENCIAL_PEDIDO")->Value();
        if (!pedido.IsNullOrEmpty() && pedidos.insert(pedido.AsString()).second) InsereClausulaIn(13, pedido);
        std::map<std::string, std::string> cab;
        for (const char* c : {"EMPRESA", "DOCUMENTO", "CLIENTE", "FANTASIA", "CNPJ", "ENDERECO", "CIDADE", "FONE", "PEDIDO",
                              "CATEGORIA", "AGENTE", "REGIAO", "CARGA", "PLACA", "MOTORISTA", "DATA_EMISSAO"})
            cab[c] = Texto(Q_Comprovante->FieldByName(c));
        cab["PAGINA"] = std::to_string(quebra) + "/" + std::to_string(final);
        std::vector<std::map<std::string, std::string>> itens;
        for (; !Q_Comprovante->Eof(); Q_Comprovante->Next()) {
            std::map<std::string, std::string> l;
            for (const char* c : {"CODIGO_PRODUTO", "DESCRICAO", "UNIDADE"}) l[c] = Texto(Q_Comprovante->FieldByName(c));
            l["VOLUMES"] = Texto(Q_Comprovante->FieldByName("VOLUMES"), "#,0.###");
            l["PESO"] = Texto(Q_Comprovante->FieldByName("PESO"), "#,0.000");
            for (const char* c : {"VALOR_UNITARIO", "ICMS_ST", "TOTAL"}) l[c] = Texto(Q_Comprovante->FieldByName(c), "#,0.00");
            itens.push_back(std::move(l));
        }
        std::map<std::string, std::string> rod;
        rod["ESPECIE_COBRANCA"] = Texto(Q_Comprovante->FieldByName("ESPECIE_COBRANCA"));
        rod["CONDICAO_PAGAMENTO"] = Texto(Q_Comprovante->FieldByName("CONDICAO_PAGAMENTO"));
        Reabre(Q_ComprovanteTitulos, "ID_NOTA_FISCAL", nota);
        std::string vencimentos;
        for (; !Q_ComprovanteTitulos->Eof(); Q_ComprovanteTitulos->Next())
            vencimentos += (vencimentos.empty() ? "" : "   ") + Texto(Q_ComprovanteTitulos->FieldByName("NUMERO_TITULO")) + " " +
                           Texto(Q_ComprovanteTitulos->FieldByName("DATA_VENCIMENTO")) + " " +
                           Texto(Q_ComprovanteTitulos->FieldByName("VALOR"), "#,0.00");
        rod["VENCIMENTOS"] = vencimentos;
        rod["DADOS_RECIBO"] = "";
        if (ultima) {
            Reabre(Q_ComprovanteTotal, "id_nota_fiscal", nota);
            rod["ITENS"] = Texto(Q_ComprovanteTotal->FieldByName("ITENS"));
            rod["TOTAL_VOLUMES"] = Texto(Q_ComprovanteTotal->FieldByName("VOLUMES"), "#,0.###");
            rod["TOTAL_PESO"] = Texto(Q_ComprovanteTotal->FieldByName("PESO"), "#,0.000");
            rod["TOTAL_VALOR"] = Texto(Q_ComprovanteTotal->FieldByName("TOTAL"), "#,0.00");
            Reabre(Q_ParametrosVendas, "id_nota_fiscal", nota);
            // the amount in full, however large (a fixed six-digit mask would print #s)
            if (!Q_ParametrosVendas->IsEmpty() && Q_ParametrosVendas->Fields[0]->AsInteger() == 1)
                rod["DADOS_RECIBO"] = "Recebemos de " + Texto(Q_ComprovanteTotal->FieldByName("NOME_CLIENTE")) + " (" +
                                      Texto(Q_ComprovanteTotal->FieldByName("CNPJ")) + ") a importância de R$ " +
                                      FormatFloat("#,0.00", std::round(Q_ComprovanteTotal->FieldByName("TOTAL")->AsFloat() * 100) / 100);
        } else {
            rod["CONTINUA"] = "...............";
        }
        const std::string grupo = nota.AsString() + "/" + std::to_string(quebra);
        for (const char* via : {"1a. Via", "2a. Via"}) {
            cab["VIA"] = via;
            passos_.push_back({tpCabecalho, grupo, cab});
            for (const auto& l : itens) passos_.push_back({tpLinha, grupo, l});
            passos_.push_back({tpRodape, grupo, rod, static_cast<int>(itens.size()), ultima});
        }
    }
    if (passos_.empty()) return false;
    Q_ComprovanteRastreabilidade->Close();
    Q_ComprovanteRastreabilidade->Open();
    if (Q_ComprovanteRastreabilidade->IsEmpty()) return true;
    // the traceability takes the place of the payment receipt
    for (TPasso& p : passos_)
        if (p.tipo == tpRodape) p.textos["DADOS_RECIBO"].clear();
    std::string cliente = "\x01";
    for (; !Q_ComprovanteRastreabilidade->Eof(); Q_ComprovanteRastreabilidade->Next()) {
        auto* q = Q_ComprovanteRastreabilidade;
        const std::string grupo = "R/" + q->FieldByName("CODIGO_CLIENTE")->AsString();
        if (grupo != cliente) {
            cliente = grupo;
            std::map<std::string, std::string> cab;
            for (const char* c : {"EMPRESA", "CLIENTE", "CNPJ", "ENDERECO", "BAIRRO", "CIDADE"})
                cab[std::string("R_") + c] = Texto(q->FieldByName(c));
            passos_.push_back({tpRastreioCabecalho, grupo, cab});
        }
        std::map<std::string, std::string> l;
        for (const char* c : {"ESPECIE", "SEQUENCIA_ABATE", "DATA_ABATE", "PEDIDO", "NOTA_SAIDA", "DATA_EMISSAO", "DESCRICAO"})
            l[std::string("R_") + c] = Texto(q->FieldByName(c));
        l["R_QUANTIDADE"] = Texto(q->FieldByName("QUANTIDADE"), "#,0.###");
        l["R_PESO"] = Texto(q->FieldByName("PESO"), "#,0.000");
        l["R_VALOR_UNITARIO"] = Texto(q->FieldByName("VALOR_UNITARIO"), "#,0.00");
        l["R_VALOR"] = Texto(q->FieldByName("VALOR"), "#,0.00");
        passos_.push_back({tpRastreioLinha, grupo, l});
    }
    return true;
}

void TComprovanteEntrega::montarCanhotos() {
    auto* r = ppCanhotos = new TBandReport(this);
    r->SetName("ppCanhotos");
    r->SetPrintIfEmpty(false);
    r->SetDataSet(Q_Canhotos);
    TMontaRelatorio m{this, r, Q_Canhotos, "Canhoto"};
    TReportBand* cab = m.Banda(rbGroupHeader, "ppGroupHeaderCanhotos", 40);
    cab->SetGroupField("SEQUENCIAL_ROMANEIO");
    cab->SetForceNewPage(true);
    m.Rotulo(cab, "Relação de Canhotos", 0, 0);
    m.Rotulo(cab, "Carga:", 0, 20);
    m.Campo(cab, "SEQUENCIAL_ROMANEIO", 50, 20, 100);
    m.Rotulo(cab, "Placa:", 160, 20);
    m.Campo(cab, "PLACA", 210, 20, 100);
    m.Campo(cab, "EMPRESA", 320, 20, 410);

    TReportBand* det = m.Banda(rbDetail, "ppDetailCanhotos", 150);
    m.Moldura(det, "ppShapeCanhoto", 0, 2, r->PrintableWidth(), 140);
    m.Rotulo(det, "DATA DE RECEBIMENTO", 4, 6);
    m.Rotulo(det, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 160, 6);
    m.Rotulo(det, "NF-e", 600, 6);
    m.Campo(det, "NUMERO_TEXTO", 600, 22, 126);
    m.Campo(det, "SERIE_TEXTO", 600, 38, 126);
    m.CodigoBarras(det, "CHAVE_ACESSO", 4, 44, 590, 40);
    m.Campo(det, "CHAVE_ACESSO", 4, 86, 590, taCenter)->Font()->SetSize(8);
    m.Campo(det, "CNPJ", 4, 102, 150);
    m.Campo(det, "NOME", 160, 102, 430);
    m.Campo(det, "PEDIDO", 4, 120, 100);
    m.Campo(det, "AGENTE", 110, 120, 250);
    m.Campo(det, "ESPECIE_COBRANCA", 370, 120, 200);
    m.Valor(det, "VALOR_TOTAL", 600, 120, 126);
}

bool TComprovanteEntrega::AbrirCanhotos() {
    Q_Canhotos->Close();
    Q_Canhotos->Open();
    return !Q_Canhotos->IsEmpty();
}

namespace {

TComprovanteEntrega* Relatorios(TComponent* Dono) {
    // the reports stay with the screen, so the logo is read once
    if (auto* c = dynamic_cast<TComprovanteEntrega*>(Dono->FindComponent("ComprovanteEntrega"))) return c;
    return new TComprovanteEntrega(Dono);
}

void Imprime(TComponent* Dono, TBandReport& r, bool Visualiza) {
    if (Visualiza)
        ExecutaPreview(Dono, r);
    else
        r.Print(false);
}

}  // namespace

TImpressaoComprovantes ComprovantesEntrega(TComponent* Dono, TDataSet* Selecionadas) {
    TImpressaoComprovantes g;
    g.imprimeComprovante = [Dono](int linhas, bool Visualiza) {
        TComprovanteEntrega* c = Relatorios(Dono);
        if (c->AbrirComprovante(linhas)) Imprime(Dono, *c->ppComprovante, Visualiza);
    };
    g.imprimirRelacaoCanhotos = [Dono, Selecionadas](bool Visualiza) {
        LimpaClausulaIn(13);
        if (Selecionadas)
            for (Selecionadas->First(); !Selecionadas->Eof(); Selecionadas->Next())
                InsereClausulaIn(13, Selecionadas->FieldByName("ID_NOTA_FISCAL")->Value());
        TComprovanteEntrega* c = Relatorios(Dono);
        if (c->AbrirCanhotos()) Imprime(Dono, *c->ppCanhotos, Visualiza);
    };
    return g;
}
