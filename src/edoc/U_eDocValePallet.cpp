/*
 * Lays out and previews a one-band pallet voucher fed by a single query, in which each row is one
 * copy and prints the detail band once. The constructor creates the query, the report and its
 * controls in code and binds them together. Abrir then sets the note and opens the query, and
 * Visualizar previews the result, so Abrir has to come first; VisualizarSeHouver runs the two in
 * that order. The logo is loaded only when the report is about to print.
 */
#include "src/edoc/U_eDocValePallet.h"

#include "src/core/U_Consulta.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_eDocLogotipo.h"
#include "src/edoc/U_eDocMontaRelatorio.h"

namespace {

// One row per copy. The client's text names the company by its first word (the whole name
// when it has no blank).
const char* kSqlValePallet =
    "SELECT v.via, KODRU.FORMATA_CNPJ(e.cpf_cnpj) cnpj_cliente, e.nome nome_cliente, e.cidade cidade_cliente, "
    "e.fone fone_cliente, ns.sequencial_romaneio, ns.nota_saida, "
    "emp.codigo_empresa || ' - ' || emp.razao_social empresa, emp.cidade cidade_empresa, t.razao_social transportadora, "
    "TO_CHAR(ns.data_saida, 'DD/MM/YYYY') data_embarque, nf.numero_documento, "
    "NVL((SELECT SUM(cp.quantidade) FROM kodru_ven.controle_pallet cp WHERE cp.sequencial_pedido = ns.sequencial_pedido), 0) "
    "quantidade_pallet, USER usuario, "
    "'Declaro que recebi do fornecedor ' || CASE WHEN INSTR(emp.razao_social, ' ') > 0 "
    "THEN SUBSTR(emp.razao_social, 1, INSTR(emp.razao_social, ' ')) ELSE emp.razao_social END || "
    "' a quantidade de paletes aqui informada e que me comprometo a devolvê-los mediante a apresentação deste Vale "
    "Pelete assinado e carimbado por nós.** E que somente assinarei este documento no caso de receber e ficar em posse "
    "dos paletes aqui descarregados na data da descarga. Caso tenhamos Vale Palete próprio, este não perde a validade "
    "desde que assinado e carimbado por nós.' texto_cliente, "
    "'É dever do transportador entregar este VALE PELETE devidamente assinado e carimbado pelo responsável do "
    "Recebimento do Cliente ficando este ciente que, caso os mesmo não devolva, devolva faltando assinatura, carimbo do "
    "cliente ou o vale próprio do cliente anexado a este, que a quantidade de paletes descritas aqui será cobrada a "
    "indenização no valor de Paletes Novos. O prazo máximo para Devolução do VALE PALETE é de 35 dias após o "
    "embarque.' texto_fornecedor "
    "FROM kodru_nfe.nota_fiscal nf JOIN kodru_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal "
    "JOIN kodru_fis.empresa emp ON emp.codigo_empresa = ns.codigo_empresa "
    "LEFT JOIN kodru_ven.entidade e ON e.codigo_entidade = ns.codigo_cliente "
    "LEFT JOIN kodru_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio "
    "LEFT JOIN kodru_ven.transportadora t ON t.sequencial_transportadora = r.sequencial_transportadora "
    "CROSS JOIN (SELECT 1 ordem, '1º Via: Cliente' via FROM dual UNION ALL SELECT 2, '2º Via: Cliente' FROM dual "
    "UNION ALL SELECT 3, '1º Via: Transportadora' FROM dual UNION ALL SELECT 4, '2º Via: Transportadora' FROM dual) v "
    "WHERE nf.id_nota_fiscal = :P_ID_NOTA_FISCAL AND NVL(ns.situacao, 'G') <> 'C' "
    "AND ns.codigo_empresa IN (SELECT codigo_empresa FROM kodru.empresas_permitidas) "
    "ORDER BY nf.numero_documento, v.ordem";

}  // namespace

TValePalletNFe::TValePalletNFe(TComponent* AOwner) : TComponent(AOwner) {
    SetName("ValePalletNFe");
    Q_ValePallet = vs::dados::Consulta(this, "Q_ValePallet", kSqlValePallet);

    auto* r = ValePallet = new TBandReport(this);
    r->SetName("ValePallet");
    // A note without rows gives no page at all, rather than an empty frame with its fixed texts.
    r->SetPrintIfEmpty(false);
    r->SetDataSet(Q_ValePallet);
    r->BeforePrint = [this](TBandReport* s, bool& p) { ValePalletBeforePrint(s, p); };
    TMontaRelatorio m{this, r, Q_ValePallet, "ValePallet"};
    // half of the printable height: two vouchers a page
    TReportBand* det = m.Banda(rbDetail, "ppDetailBandValePallet", 520);
    // The frame, the copy name and the long texts take their width from the page, while the other
    // positions are fixed. The frame is 500 high in a band of 520, which leaves 20 between two
    // vouchers.
    const int largura = r->PrintableWidth();
    m.Moldura(det, "ppShapeValePallet", 0, 0, largura, 500);
    ppImage9 = new TReportImage(this);
    ppImage9->SetName("ppImage9");
    ppImage9->SetParent(det);
    ppImage9->SetBounds(6, 6, 110, 55);
    ppImage9->SetStretch(true);
    auto* titulo = m.Rotulo(det, "Vale Palete PBR", 0, 12);
    titulo->SetAlignToBand(true);
    titulo->SetAlignment(taCenter);
    titulo->Font()->SetSize(14);
    titulo->Font()->SetStyle({fsBold});
    // Starts at largura - 186 and is 180 wide, so its right edge stays 6 inside the frame, the
    // same margin as on the left.
    auto* via = m.Campo(det, "VIA", largura - 186, 12, 180, taRightJustify);
    via->Font()->SetStyle({fsBold});

    // label, where it goes, the column and its box
    struct Linha {
        const char* rotulo;
        int x, y;
        const char* coluna;
        int xc, w;
        // The default lets a row of the table stop after its sixth value; only a row to be set in
        // bold gives the seventh.
        bool destaque = false;
    };
    // Column names must match the aliases of the SQL, which Oracle returns in upper case. A box
    // has to end before the next label on its line: "Nota:" has its field at 190 with width 90,
    // ending at 280, and "Data Embarque:" starts at 290.
    const Linha linhas[] = {
        {"Carga:", 6, 70, "SEQUENCIAL_ROMANEIO", 50, 90},   {"Nota:", 150, 70, "NOTA_SAIDA", 190, 90},
        {"Data Embarque:", 290, 70, "DATA_EMBARQUE", 390, 90}, {"Nº Documento:", 490, 70, "NUMERO_DOCUMENTO", 590, 120},
        {"Empresa:", 6, 92, "EMPRESA", 90, 400},            {"Cidade:", 500, 92, "CIDADE_EMPRESA", 550, 160},
        {"Cliente:", 6, 114, "NOME_CLIENTE", 90, 400},      {"CNPJ:", 500, 114, "CNPJ_CLIENTE", 550, 160},
        {"Cidade:", 6, 136, "CIDADE_CLIENTE", 90, 400},     {"Fone:", 500, 136, "FONE_CLIENTE", 550, 160},
        {"Transportadora:", 6, 158, "TRANSPORTADORA", 110, 600},
        {"Quantidade de Paletes:", 6, 186, "QUANTIDADE_PALLET", 170, 100, true},
        {"Emitido por:", 6, 476, "USUARIO", 90, 200},
    };
    for (const Linha& l : linhas) {
        TReportPrintable* rotulo = m.Rotulo(det, l.rotulo, l.x, l.y);
        TReportPrintable* campo = m.Campo(det, l.coluna, l.xc, l.y, l.w);
        if (l.destaque)
            for (TReportPrintable* p : {rotulo, campo}) p->Font()->SetStyle({fsBold});
    }

    auto* termo = m.Rotulo(det, "TERMO DE RESPOMSABILIDADE", 0, 216);
    termo->SetAlignToBand(true);
    termo->SetAlignment(taCenter);
    termo->Font()->SetStyle({fsBold});
    // std::pair deduces const char* for both names, so literals of different lengths fit one list.
    // The client's text has 80 of height before the carrier's begins at 318, and that one has 112
    // before the signature line at 430; longer wording in the SQL must still fit.
    for (auto [coluna, y] : {std::pair{"TEXTO_CLIENTE", 238}, std::pair{"TEXTO_FORNECEDOR", 318}}) {
        auto* texto = m.Campo(det, coluna, 6, y, largura - 12);
        texto->SetWordWrap(true);
        texto->Font()->SetSize(8);
    }
    auto* assinatura = new TReportShape(this);
    assinatura->SetName("ppLineValePallet");
    assinatura->SetParent(det);
    assinatura->SetShape(rsHorLine);
    assinatura->SetBounds(6, 430, 360, 2);
    m.Rotulo(det, "Assinatura / Carimbo do Cliente", 6, 436);
    m.Rotulo(det, "Data de Recebimento: ____/____/________", 420, 424);
}

// Leaves the bool untouched, so loading the logo never cancels the print.
void TValePalletNFe::ValePalletBeforePrint(TBandReport*, bool&) { CarregaLogotipo(ppImage9); }

// Closed first so that the query runs again with the new note. No rows come back for a null id,
// for a note whose outbound rows are all cancelled ('C'), or for a company outside the user's
// permitted ones; an outbound row with a null status counts as not cancelled. Database errors go
// on to the caller.
bool TValePalletNFe::Abrir(const Variant& IdNotaFiscal) {
    Q_ValePallet->Close();
    Q_ValePallet->ParamByName("P_ID_NOTA_FISCAL")->SetValue(IdNotaFiscal);
    Q_ValePallet->Open();
    return !Q_ValePallet->IsEmpty();
}

// The preview gets this component's owner, or the component itself when it was created without
// one.
void TValePalletNFe::Visualizar() { ExecutaPreview(Owner() ? Owner() : this, *ValePallet); }

void TValePalletNFe::VisualizarSeHouver(const Variant& IdNotaFiscal) {
    // Covers both the query and the preview. A caller that must know about a failure should call
    // Abrir and Visualizar itself.
    try {
        if (Abrir(IdNotaFiscal)) Visualizar();
    } catch (const std::exception&) {
    }
}
