/*
 * Builds and previews a report of outgoing notes whose delivery stub has not been registered,
 * grouped by customer, with a stub to sign under each note. The constructor prepares the query and
 * lays out the bands; no data is read until Abrir runs the query and tells whether there are rows.
 * VisualizarSeHouver joins the two steps and shows the preview only when something is pending. The
 * load numbers come from kodru.clausula_in under key 14, so they must be in place before Abrir.
 */
#include "src/edoc/U_eDocCanhotosPendentes.h"

#include "platform/rtl/SysUtils.h"
#include "src/core/U_Consulta.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_eDocLogotipo.h"
#include "src/edoc/U_eDocMontaRelatorio.h"

namespace {

// The notes of an order and the manual ones without an order, as in the stub list.
const char* kSqlRelatorio =
    "SELECT ns.codigo_cliente, e.nome, KODRU.FORMATA_CNPJ(e.cpf_cnpj) cnpj, nf.valor_total, rp.razao_social agente, "
    "nf.data_emissao, nf.numero_documento, nf.serie, ns.sequencial_romaneio, r.placa_veiculo placa, nf.chave_acesso "
    "FROM kodru_mat.nota_saida ns JOIN kodru_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal "
    "JOIN kodru_ven.parametros pv ON pv.codigo_empresa = ns.codigo_empresa "
    "JOIN kodru_ven.pedido p ON p.sequencial_pedido = ns.sequencial_pedido "
    "LEFT JOIN kodru_ven.entidade e ON e.codigo_entidade = ns.codigo_cliente "
    "LEFT JOIN kodru_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio "
    "LEFT JOIN kodru_fin.representante rp ON rp.codigo_representante = p.codigo_representante "
    "WHERE %PENDENTE% "
    "UNION "
    "SELECT ns.codigo_cliente, e.nome, KODRU.FORMATA_CNPJ(e.cpf_cnpj) cnpj, nf.valor_total, NULL agente, "
    "nf.data_emissao, nf.numero_documento, nf.serie, ns.sequencial_romaneio, r.placa_veiculo placa, nf.chave_acesso "
    "FROM kodru_mat.nota_saida ns JOIN kodru_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal "
    "JOIN kodru_ven.parametros pv ON pv.codigo_empresa = ns.codigo_empresa "
    "LEFT JOIN kodru_ven.entidade e ON e.codigo_entidade = ns.codigo_cliente "
    "LEFT JOIN kodru_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio "
    "WHERE %PENDENTE% AND nf.origem <> 'A' "
    "AND NOT EXISTS (SELECT 1 FROM kodru_ven.pedido p WHERE p.sequencial_pedido = ns.sequencial_pedido) "
    "ORDER BY 2, 6, 7";

// Put into both halves of the union, so it may use only aliases both have, such as ns and pv. The
// loads only pick the customers: a customer's pending notes from other loads are listed too. With
// canhoto_pendente_dias = 5, a note that left on the 10th appears from the 15th; null counts as 0
// days. A stub row without a number still leaves the note pending. The NVL on situacao keeps notes
// with a null status, which a plain <> 'C' would drop.
const char* kSqlPendente =
    "ns.codigo_cliente IN (SELECT c.codigo_cliente FROM kodru_mat.nota_saida c "
    "WHERE c.sequencial_romaneio IN (SELECT numero FROM kodru.clausula_in WHERE chave = 14)) "
    "AND ns.codigo_empresa IN (SELECT codigo_empresa FROM kodru.empresas_permitidas) "
    "AND pv.imprime_canhoto_pendente_fat = 1 "
    "AND TRUNC(ns.data_saida) <= TRUNC(SYSDATE) - NVL(pv.canhoto_pendente_dias, 0) "
    "AND NOT EXISTS (SELECT 1 FROM kodru_mat.nota_saida_canhoto k "
    "WHERE k.sequencial_nota_saida = ns.sequencial_nota_saida AND k.numero_canhoto IS NOT NULL) "
    "AND NVL(ns.situacao, 'G') <> 'C'";

}  // namespace

TCanhotosPendentes::TCanhotosPendentes(TComponent* AOwner) : TComponent(AOwner) {
    SetName("CanhotosPendentes");
    // The placeholder occurs twice, hence rfReplaceAll; a marker left in the second half would
    // make the SQL invalid.
    Q_Relatorio = vs::dados::Consulta(this, "Q_Relatorio", StringReplace(kSqlRelatorio, "%PENDENTE%", kSqlPendente, rfReplaceAll));

    auto* r = ppRelatorio = new TBandReport(this);
    r->SetName("ppRelatorio");
    r->SetPrintIfEmpty(false);
    r->SetDataSet(Q_Relatorio);
    r->BeforePrint = [this](TBandReport* s, bool& p) { ppRelatorioBeforePrint(s, p); };
    TMontaRelatorio m{this, r, Q_Relatorio, "Relatorio"};

    TReportBand* cab = m.Banda(rbGroupHeader, "ppGroupHeaderRelatorio", 70);
    // A change of customer code starts a new header, so the query's row order decides how the
    // notes are grouped.
    cab->SetGroupField("CODIGO_CLIENTE");
    // Kept in a field because the picture is loaded only when printing starts.
    ppImage3 = new TReportImage(this);
    ppImage3->SetName("ppImage3");
    ppImage3->SetParent(cab);
    ppImage3->SetBounds(0, 0, 90, 45);
    ppImage3->SetStretch(true);
    auto* titulo = m.Rotulo(cab, "Relação de Canhotos", 0, 4);
    titulo->SetAlignToBand(true);
    titulo->SetAlignment(taCenter);
    titulo->Font()->SetSize(12);
    titulo->Font()->SetStyle({fsBold});
    m.Rotulo(cab, "Cliente:", 100, 30);
    m.Campo(cab, "NOME", 150, 30, 380);
    m.Rotulo(cab, "CNPJ:", 540, 30);
    m.Campo(cab, "CNPJ", 580, 30, 138);
    // Captions share the x of their detail fields, except "Valor": its field spans 598 to 718, so
    // the caption sits near the right end.
    const std::pair<const char*, int> colunas[] = {{"Emissão", 0}, {"NF-e", 80},    {"Carga", 150},
                                                   {"Placa", 230},  {"Agente", 310}, {"Valor", 688}};
    for (auto [texto, x] : colunas) m.Rotulo(cab, texto, x, 52);

    // The heights depend on each other: the frame runs from 22 to 106 within the band's 112, and
    // the bar code ends at 88, just above the key's text at 89.
    TReportBand* det = m.Banda(rbDetail, "ppDetailRelatorio", 112);
    m.Campo(det, "DATA_EMISSAO", 0, 4, 76)->OnPrint = [this](TReportPrintable*, std::string& v) {
        TField* f = Q_Relatorio->FieldByName("DATA_EMISSAO");
        // Drops the time of day and prints a null date as blank.
        v = f->IsNull() ? std::string() : FormatDateTime("dd/mm/yyyy", f->AsDateTime());
    };
    m.Campo(det, "NUMERO_DOCUMENTO", 80, 4, 66);
    m.Campo(det, "SEQUENCIAL_ROMANEIO", 150, 4, 76);
    m.Campo(det, "PLACA", 230, 4, 76);
    m.Campo(det, "AGENTE", 310, 4, 280);
    m.Valor(det, "VALOR_TOTAL", 598, 4, 120);
    // the stub to be signed, with the key's bar code
    m.Moldura(det, "ppShapeRelatorio", 0, 22, r->PrintableWidth(), 84);
    m.Rotulo(det, "DATA DE RECEBIMENTO", 4, 26);
    m.Rotulo(det, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 160, 26);
    m.CodigoBarras(det, "CHAVE_ACESSO", 4, 48, 590, 40);
    m.Campo(det, "CHAVE_ACESSO", 4, 89, 590, taCenter)->Font()->SetSize(8);
}

void TCanhotosPendentes::ppRelatorioBeforePrint(TBandReport*, bool&) { CarregaLogotipo(ppImage3); }

bool TCanhotosPendentes::Abrir() {
    // Closing first makes Open run the query again, picking up the current load selection.
    Q_Relatorio->Close();
    Q_Relatorio->Open();
    return !Q_Relatorio->IsEmpty();
}

// Does not run the query itself; VisualizarSeHouver calls Abrir beforehand.
void TCanhotosPendentes::Visualizar() { ExecutaPreview(Owner() ? Owner() : this, *ppRelatorio); }

void TCanhotosPendentes::VisualizarSeHouver() {
    // An exception from the query or the preview stops here, so the caller continues as if nothing
    // were pending.
    try {
        if (Abrir()) Visualizar();
    } catch (const std::exception&) {
    }
}
