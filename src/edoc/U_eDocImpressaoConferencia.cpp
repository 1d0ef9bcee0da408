/*
 * Builds the conference copy of the notes listed under key 5 and sends it to the preview or the
 * printer. The constructor lays out a group header per note and a detail band per item, and the
 * report then pulls its data one step at a time: OnNeedData calls proximo, which moves the note
 * and item cursors, and the bands read the rows those cursors stand on. inicio_ and itemPendente_
 * carry the walk from step to step and are reset before each preparation. Abrir has to run before
 * Imprimir, because a closed note query ends the walk at its first step.
 */
#include "src/edoc/U_eDocImpressaoConferencia.h"

#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "src/core/U_Consulta.h"
#include "src/edoc/U_eDocMontaRelatorio.h"

namespace {

// The header of each note of list 5. Exit and issue dates are rebuilt from the view's text
// (yyyy-mm-dd...); ICMS and ICMS-ST are shown without their poverty-fund parts.
const char* kSqlConferencia =
    "SELECT n.id_nota_fiscal, n.fantasia_emit, n.logradouro_emit || ', ' || n.numero_emit || ' - ' || n.bairro_emit "
    "endereco_emit, n.municipio_emit || ' - ' || n.cep_emit municipio_emit, 'FONE: ' || n.fone_emit fone_emit, "
    "n.numero_documento, n.serie, CASE WHEN n.tipo_documento = 0 THEN 2 ELSE 1 END tipo_nota, n.nome_dest, "
    "n.inscricao_estadual_dest, n.iest, n.cnpj_cpf_dest, n.logradouro_dest || ',' || n.numero_dest endereco_dest, "
    "n.bairro_dest, n.cep_dest, n.municipio_dest, n.fone_dest, n.uf_dest, "
    "SUBSTR(n.data_emissaoh, 9, 2) || '/' || SUBSTR(n.data_emissaoh, 6, 2) || '/' || SUBSTR(n.data_emissaoh, 1, 4) "
    "data_emissao, "
    "SUBSTR(n.data_saida_entradah, 9, 2) || '/' || SUBSTR(n.data_saida_entradah, 6, 2) || '/' || "
    "SUBSTR(n.data_saida_entradah, 1, 4) data_saida, TO_CHAR(SYSDATE, 'HH24:MI:SS') hora_saida, "
    "DECODE(n.forma_pagamento, 0, 'PAGAMENTO A VISTA', 1, 'PAGAMENTO A PRAZO', 2, 'OUTROS') forma_pagamento, "
    "NVL(n.base_calculo_icms, 0) base_calculo_icms, NVL(n.valor_icms, 0) - NVL(n.valor_fcp, 0) valor_icms, "
    "NVL(n.base_calculo_st, 0) base_calculo_st, NVL(n.valor_icms_st, 0) - NVL(n.valor_fcpst, 0) valor_icms_st, "
    "NVL(n.valor_produtos, 0) valor_produtos, NVL(n.valor_frete, 0) valor_frete, NVL(n.valor_seguro, 0) valor_seguro, "
    "NVL(n.valor_desconto, 0) valor_desconto, NVL(n.valor_outras, 0) valor_outras, NVL(n.valor_ipi, 0) valor_ipi, "
    "NVL(n.valor_total_nota, 0) valor_total_nota, n.nome_trans, "
    "DECODE(n.modalidade_frete, 0, '0-Emitente', 1, '1-Dest/Rem', 2, '2-Terceiros', 9, '9-Sem Frete') modalidade_frete, "
    "n.placa, n.uf_placa, n.cpf_cnpj_trans, n.endereco_trans, n.municipio_trans, n.uf_trans, n.ie_trans, "
    "n.quantidade_volumes, n.especie_volumes, n.marca, n.peso_liquido, n.peso_bruto, "
    "n.informacoes_complementares, n.informacoes_adicionais_fisco "
    "FROM kodru_nfe.vw_nfe2 n WHERE n.id_nota_fiscal IN (SELECT numero FROM kodru.clausula_in WHERE chave = 5) "
    "ORDER BY n.id_nota_fiscal";

// The items of one note, reopened with a new id for each note. Text amounts get their dot turned
// into a comma before TO_NUMBER ("12.5" becomes "12,5"), so the session's decimal separator must
// be the comma. Commercial unit, quantity and price win over the plain ones when filled, and ICMS
// value and rate are shown less their FCP parts, as in the header.
const char* kSqlItem =
    "SELECT i.codigo_produto, TRIM(i.descricao || ' ' || i.informacoes_adicionais) descricao, i.ncm, i.tag_icms cst, "
    "i.cfop, NVL(i.unidade_comercial, i.unidade_medida) unidade, "
    "CASE WHEN i.tipo_devolucao = 'V' THEN 0 ELSE TO_NUMBER(REPLACE(NVL(i.quantidade_comercial, i.quantidade), '.', ',')) END quantidade, "
    "TO_NUMBER(REPLACE(NVL(i.valor_unitario_comercial, i.valor_unitario), '.', ',')) valor_unitario, TO_NUMBER(REPLACE(i.total_item, '.', ',')) total_item, "
    "NVL(TO_NUMBER(REPLACE(i.base_calculo_icms, '.', ',')), 0) base_calculo_icms, NVL(i.valor_icms, 0) - NVL(i.valor_fcp, 0) valor_icms, "
    "NVL(TO_NUMBER(REPLACE(i.valor_ipi, '.', ',')), 0) valor_ipi, NVL(i.aliquota_icms_v310, 0) - NVL(i.perc_fcp, 0) aliquota_icms, "
    "NVL(TO_NUMBER(REPLACE(i.aliquota_ipi_v310, '.', ',')), 0) aliquota_ipi, i.origem "
    "FROM kodru_nfe.vw_item_nfe2 i WHERE i.id_nota_fiscal = :id_nota_fiscal ORDER BY i.numero_item";

// The condition on valor_parcela drops zero and null installments, so a note can come back with no
// rows at all; its installment line is then blank.
const char* kSqlFatura =
    "SELECT f.numero_parcela ndup, f.valor_parcela vdup, f.data_vencimento dvenc FROM kodru_nfe.vw_fatura2 f "
    "WHERE f.id_nota_fiscal = :id_nota_fiscal AND f.valor_parcela > 0 ORDER BY f.numero_parcela";

using vs::dados::Consulta;

// Masks a CNPJ or CPF by the count of its digits, whatever punctuation it came with. Fourteen
// digits such as 11222333000144 give 11.222.333/0001-44, and eleven such as 11122233344 give
// 111.222.333-44.
std::string Documento(const std::string& texto) {
    std::string d;
    for (char c : texto)
        if (c >= '0' && c <= '9') d += c;
    if (d.size() == 14)
        return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12);
    if (d.size() == 11) return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9);
    // Any other length, empty included, goes back exactly as received, with its own punctuation
    // and not the digits collected in d.
    return texto;
}

// A null amount gives an empty text, while a stored zero still prints with its two decimals.
std::string Valor(TField* f) { return f->IsNull() ? std::string() : FormatFloat("#,0.00", f->AsFloat()); }

}  // namespace

// The queries and the report are owned by this component, and the event lambdas below capture it,
// so they stay valid as long as the report can call them.
TConferenciaNFe::TConferenciaNFe(TComponent* AOwner) : TComponent(AOwner) {
    SetName("ConferenciaNFe");
    Q_DanfeConferencia = Consulta(this, "Q_DanfeConferencia", kSqlConferencia);
    Q_DanfeConferenciaItem = Consulta(this, "Q_DanfeConferenciaItem", kSqlItem);
    Q_DanfeConferenciaFatura = Consulta(this, "Q_DanfeConferenciaFatura", kSqlFatura);

    Relatorio = new TBandReport(this);
    Relatorio->SetName("Relatorio");
    // An empty list 5 gives no page, rather than a header without data.
    Relatorio->SetPrintIfEmpty(false);
    TMontaRelatorio m{this, Relatorio, Q_DanfeConferencia, ""};
    m.Altura = 17;
    m.NomeCampo = TMontaRelatorio::ncNumero;

    // one group per note, each on its own page
    TReportBand* cab = m.Banda(rbGroupHeader, "ppGroupHeaderBand2", 500);
    // Items are walked without moving the note cursor, so the id stays the same over all steps of
    // a note and changes just when the next note begins. The query's order by id keeps each note
    // in one run.
    cab->GroupExpression = [this] { return Q_DanfeConferencia->FieldByName("ID_NOTA_FISCAL")->AsString(); };
    cab->SetForceNewPage(true);
    // The three title labels are kept in members so that Titulos can change them later; the texts
    // given here stand until it does.
    ppLabelTitulo1 = m.Rotulo(cab, "ppLabelTitulo1", "Documento", 560, 0, 80);
    ppLabelTitulo2 = m.Rotulo(cab, "ppLabelTitulo2", "para", 560, 18, 80);
    ppLabelTitulo3 = m.Rotulo(cab, "ppLabelTitulo3", "Conferência", 560, 36, 100);
    m.Campo(cab, "FANTASIA_EMIT", 0, 0, 400);
    m.Campo(cab, "ENDERECO_EMIT", 0, 18, 400);
    m.Campo(cab, "MUNICIPIO_EMIT", 0, 36, 400);
    m.Campo(cab, "FONE_EMIT", 0, 54, 400);
    m.Rotulo(cab, "ppLabelEntradaSaida", "Saída: 1 / Entrada: 2", 420, 0, 130);
    m.Campo(cab, "TIPO_NOTA", 420, 18, 30);
    m.Rotulo(cab, "ppLabelNumero", "Nº", 420, 36, 20);
    m.Campo(cab, "NUMERO_DOCUMENTO", 445, 36, 100);
    m.Rotulo(cab, "ppLabelSerie", "Série", 420, 54, 40);
    m.Campo(cab, "SERIE", 465, 54, 60);
    m.Rotulo(cab, "ppLabelDestinatario", "DESTINATÁRIO / REMETENTE", 0, 80, 300);
    m.Campo(cab, "NOME_DEST", 0, 98, 400);
    auto* cnpj = m.Campo(cab, "CNPJ_CPF_DEST", 420, 98, 160);
    // The mask is applied to the text about to print, so the value in the query stays as the view
    // gives it.
    cnpj->OnPrint = [](TReportPrintable*, std::string& v) { v = Documento(v); };
    m.Campo(cab, "DATA_EMISSAO", 600, 98, 100);
    m.Campo(cab, "ENDERECO_DEST", 0, 116, 300);
    m.Campo(cab, "BAIRRO_DEST", 310, 116, 150);
    m.Campo(cab, "CEP_DEST", 470, 116, 90);
    m.Campo(cab, "DATA_SAIDA", 600, 116, 100);
    m.Campo(cab, "MUNICIPIO_DEST", 0, 134, 250);
    m.Campo(cab, "FONE_DEST", 260, 134, 120);
    m.Campo(cab, "UF_DEST", 390, 134, 30);
    m.Campo(cab, "INSCRICAO_ESTADUAL_DEST", 430, 134, 130);
    m.Campo(cab, "HORA_SAIDA", 600, 134, 100);
    m.Rotulo(cab, "ppLabelFatura", "Fatura / Duplicata", 0, 160, 200);
    m.Campo(cab, "FORMA_PAGAMENTO", 210, 160, 200);
    // Created empty, as the installments are known only when the header of a note prints. Autosize
    // is off so the label keeps its 700 units whatever the caption.
    ppLabelFatura_ = m.Rotulo(cab, "ppLabelParcelas", "", 0, 178, 700);
    ppLabelFatura_->SetAutoSize(false);
    m.Rotulo(cab, "ppLabelImposto", "CÁLCULO DO IMPOSTO", 0, 204, 300);
    const std::pair<const char*, const char*> totais[] = {
        {"Base ICMS", "BASE_CALCULO_ICMS"}, {"Valor ICMS", "VALOR_ICMS"},       {"Base ICMS ST", "BASE_CALCULO_ST"},
        {"Valor ICMS ST", "VALOR_ICMS_ST"}, {"Produtos", "VALOR_PRODUTOS"},     {"Frete", "VALOR_FRETE"},
        {"Seguro", "VALOR_SEGURO"},         {"Desconto", "VALOR_DESCONTO"},     {"Outras", "VALOR_OUTRAS"},
        {"IPI", "VALOR_IPI"},               {"Total da Nota", "VALOR_TOTAL_NOTA"}};
    int x = 0, y = 222;
    for (const auto& [titulo, coluna] : totais) {
        m.Rotulo(cab, std::string("ppLabel") + coluna, titulo, x, y, 110);
        m.Valor(cab, coluna, x, y + 18, 110);
        x += 120;
        // Six cells fit a row, at x = 0, 120 and so on up to 600; the next step gives 720 and
        // wraps. The eleven totals thus take two rows, at y 222 and 262, whose values start at 240
        // and 280, above the carrier block at 310.
        if (x > 600) x = 0, y += 40;
    }
    m.Rotulo(cab, "ppLabelTransportador", "TRANSPORTADOR / VOLUMES TRANSPORTADOS", 0, 310, 400);
    m.Campo(cab, "NOME_TRANS", 0, 328, 250);
    m.Campo(cab, "MODALIDADE_FRETE", 260, 328, 100);
    m.Campo(cab, "PLACA", 370, 328, 80);
    m.Campo(cab, "UF_PLACA", 455, 328, 30);
    auto* cnpjTrans = m.Campo(cab, "CPF_CNPJ_TRANS", 490, 328, 160);
    cnpjTrans->OnPrint = [](TReportPrintable*, std::string& v) { v = Documento(v); };
    m.Campo(cab, "ENDERECO_TRANS", 0, 346, 250);
    m.Campo(cab, "MUNICIPIO_TRANS", 260, 346, 150);
    m.Campo(cab, "UF_TRANS", 420, 346, 30);
    m.Campo(cab, "IE_TRANS", 460, 346, 130);
    m.Campo(cab, "QUANTIDADE_VOLUMES", 0, 364, 80);
    m.Campo(cab, "ESPECIE_VOLUMES", 90, 364, 120);
    m.Campo(cab, "MARCA", 220, 364, 120);
    m.Campo(cab, "PESO_LIQUIDO", 350, 364, 100);
    m.Campo(cab, "PESO_BRUTO", 460, 364, 100);
    m.Rotulo(cab, "ppLabelDadosAdicionais", "DADOS ADICIONAIS", 0, 390, 300);
    m.Campo(cab, "INFORMACOES_COMPLEMENTARES", 0, 408, 700);
    m.Campo(cab, "INFORMACOES_ADICIONAIS_FISCO", 0, 426, 700);
    const std::pair<const char*, int> colunas[] = {{"Código", 0},    {"Descrição", 60}, {"NCM/SH", 250}, {"CST", 310},
                                                   {"CFOP", 345},    {"Un", 385},       {"Qtde", 415},   {"Vl. Unit.", 475},
                                                   {"Vl. Total", 535}, {"BC ICMS", 595}, {"ICMS", 645},   {"IPI", 690}};
    // The x of each title is also the x of its field in the detail band below, so a column has to
    // be moved in both places. The position also makes the label's name, which works because no
    // two columns share one.
    for (const auto& [titulo, pos] : colunas) m.Rotulo(cab, std::string("ppLabelItem") + std::to_string(pos), titulo, pos, 470, 60);
    cab->BeforePrint = [this](TReportBand*, bool&) {
        // the installments of the note
        Q_DanfeConferenciaFatura->Close();
        // The note cursor already stands on the note whose header is printing. The query is closed
        // before its parameter changes so that Open fetches the installments of this note and not
        // those of the one before.
        Q_DanfeConferenciaFatura->ParamByName("id_nota_fiscal")->SetValue(Q_DanfeConferencia->FieldByName("ID_NOTA_FISCAL")->Value());
        Q_DanfeConferenciaFatura->Open();
        std::string parcelas;
        for (Q_DanfeConferenciaFatura->First(); !Q_DanfeConferenciaFatura->Eof(); Q_DanfeConferenciaFatura->Next()) {
            TField* venc = Q_DanfeConferenciaFatura->FieldByName("DVENC");
            // Each installment adds its number, due date and amount, with three spaces between
            // installments, as in "1 dd/mm/yyyy 150,00   2 dd/mm/yyyy 150,00". A null due date
            // just leaves its place empty.
            parcelas += (parcelas.empty() ? "" : "   ") + Q_DanfeConferenciaFatura->FieldByName("NDUP")->AsString() + " " +
                        (venc->IsNull() ? std::string() : FormatDateTime("dd/mm/yyyy", venc->AsDateTime())) + " " +
                        Valor(Q_DanfeConferenciaFatura->FieldByName("VDUP"));
        }
        ppLabelFatura_->SetCaption(parcelas);
    };

    TReportBand* det = m.Banda(rbDetail, "ppDetailBand2", 20);
    // From here on the helper binds new fields to the items. VALOR_ICMS, BASE_CALCULO_ICMS and
    // VALOR_IPI exist in both queries, so a detail field created before this switch would repeat
    // the note's total on every item line.
    TDataSet* i = m.Dados = Q_DanfeConferenciaItem;
    m.Campo(det, "CODIGO_PRODUTO", 0, 0, 58);
    m.Campo(det, "DESCRICAO", 60, 0, 188);
    m.Campo(det, "NCM", 250, 0, 58);
    m.Campo(det, "CST", 310, 0, 33);
    m.Campo(det, "CFOP", 345, 0, 38);
    m.Campo(det, "UNIDADE", 385, 0, 28);
    auto* qtde = m.Campo(det, "QUANTIDADE", 415, 0, 58, taRightJustify);
    // Quantities need four decimals, so the text is formatted again from the field's number and
    // the one passed in is dropped.
    qtde->OnPrint = [i](TReportPrintable*, std::string& v) {
        v = FormatFloat("#,0.0000", i->FieldByName("QUANTIDADE")->AsFloat());
    };
    m.Valor(det, "VALOR_UNITARIO", 475, 0, 58);
    m.Valor(det, "TOTAL_ITEM", 535, 0, 58);
    m.Valor(det, "BASE_CALCULO_ICMS", 595, 0, 48);
    m.Valor(det, "VALOR_ICMS", 645, 0, 43);
    m.Valor(det, "VALOR_IPI", 690, 0, 40);
    // A note without items still takes one step, which is what brings up its header; the flag is
    // false there and keeps an empty item line from printing.
    det->BeforePrint = [this](TReportBand*, bool& imprime) { imprime = itemPendente_; };

    // The report walks the notes and, within each, its items (a note without items still
    // prints its header).
    Relatorio->OnNeedData = [this](TBandReport*, bool& mais) {
        // inicio_ is true for the first step alone, where the note cursor must be used where it
        // stands and not advanced.
        mais = proximo(inicio_);
        inicio_ = false;
    };
}

// itemPendente is read and written, so the caller keeps it between calls, and the first call
// (primeiro) expects notas on its first row. With note A of two items and note B of none, the
// calls give A with item 1, A with item 2, B with itemPendente false, and then false.
bool ProximaNotaComItens(TQuery* notas, TQuery* itens, bool primeiro, bool& itemPendente) {
    if (!notas->Active()) return false;
    if (!primeiro) {
        // The item cursor moves only if the current note had items; a note without them goes
        // straight on to the next note.
        if (itemPendente) {
            itens->Next();
            if (!itens->Eof()) return true;
        }
        notas->Next();
    }
    // Reached past the last note, and also on the first call when the list is empty.
    if (notas->Eof()) return false;
    itens->Close();
    itens->ParamByName("id_nota_fiscal")->SetValue(notas->FieldByName("ID_NOTA_FISCAL")->Value());
    itens->Open();
    // Records whether this note has an item to show, for the detail band now and for the next
    // call's choice between next item and next note.
    itemPendente = !itens->IsEmpty();
    return true;
}

bool TConferenciaNFe::proximo(bool primeiro) {
    return ProximaNotaComItens(Q_DanfeConferencia, Q_DanfeConferenciaItem, primeiro, itemPendente_);
}

// Closing first makes the query run again, so ids put in list 5 since the last opening are seen.
// The list has to be filled before this call.
bool TConferenciaNFe::Abrir() {
    Q_DanfeConferencia->Close();
    Q_DanfeConferencia->Open();
    return !Q_DanfeConferencia->IsEmpty();
}

// The captions stay until the next call, so a caller that switches between kinds of copy has to
// set them before printing.
void TConferenciaNFe::Titulos(const std::string& a, const std::string& b, const std::string& c) {
    ppLabelTitulo1->SetCaption(a);
    ppLabelTitulo2->SetCaption(b);
    ppLabelTitulo3->SetCaption(c);
}

void TConferenciaNFe::Imprimir(bool Visualizar) {
    // Every preparation walks the notes from the first.
    Relatorio->BeforePrint = [this](TBandReport*, bool&) {
        // A preview followed by a print prepares the report more than once. Without these resets
        // the second pass would start with the cursor at the end of the notes and print nothing.
        Q_DanfeConferencia->First();
        inicio_ = true;
        itemPendente_ = false;
    };
    // The preview is given this component's owner, or this component itself when it was created
    // without one.
    if (Visualizar)
        ExecutaPreview(Owner() ? Owner() : this, *Relatorio);
    else
        Relatorio->Print(false);
}
