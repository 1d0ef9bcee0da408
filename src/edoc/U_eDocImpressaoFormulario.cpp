/*
 * Prints the selected invoices one after another on a pre-printed form and marks them as printed.
 * imprimirNotasFormulario drives the run: it checks the selection, has a number confirmed, then
 * for one invoice at a time builds a new report, loads the invoice and its items, looks up the
 * layout, places the bands, prints and updates the database. The queries and the current report
 * are members reused from one invoice to the next. The status check reads key list 1 while the
 * loop walks the passed dataset, so both must hold the same invoices before the call.
 */
#include "src/edoc/U_eDocImpressaoFormulario.h"

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocValidaNumeroNota.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

// The VAT of the invoice's items at a rate.
std::string Iva(const char* aliquota) {
    // The subquery refers to the alias n, so it works only inside a query that names the invoice
    // table n. NVL gives 0 for an invoice with no item at that rate; without it, the sum of the
    // two rates would be null whenever one of them is absent. The rate is pasted into the SQL text
    // as it comes; the callers here pass the literals 5 and 10.
    return std::string("NVL((SELECT SUM(i.valor_icms) FROM kodru_nfe.vw_item_nfe2 i WHERE i.id_nota_fiscal = n.id_nota_fiscal "
                       "AND i.aliquota_icms_v310 = ") + aliquota + "), 0)";
}

// What a layout prints of the invoice, given the branch's category, order, payment condition
// code, currency index and load.
std::string ColunasNota(const std::string& categoria, const std::string& pedido, const std::string& condicao,
                        const std::string& indice, const std::string& romaneio) {
    // v is outer-joined, so an invoice without a row in the view totals 0 instead of null, both in
    // the figure and in the amounts in words.
    const std::string total = "NVL(v.valor_total_nota, 0)";
    // Both halves of the UNION ALL take their columns from this list, which keeps number, order
    // and names equal. The arguments are SQL expressions, not values, and may be the word NULL:
    // the payment condition subqueries then match no row and give null, and the footer shows
    // blanks, since Oracle joins null as empty text. The recipient's document is split before its
    // last character: 800123457 becomes 80012345-7.
    return "SELECT n.id_nota_fiscal, n.numero_documento, n.serie, TO_CHAR(n.data_emissao, 'DD/MM/YYYY') data_emissao, "
           "v.nome_dest, SUBSTR(v.cnpj_cpf_dest, 1, LENGTH(v.cnpj_cpf_dest) - 1) || '-' || "
           "SUBSTR(v.cnpj_cpf_dest, LENGTH(v.cnpj_cpf_dest), 1) cnpj_dest, v.logradouro_dest || ', ' || v.numero_dest "
           "endereco_dest, v.municipio_dest, " + categoria + ".id_layout_nota_fiscal, " + categoria +
           ".descricao desc_categoria, TO_CHAR(" + total + ", 'FM999999990D00') valor_total, "
           "TO_CHAR(" + Iva("5") + ", 'FM999999990D00') valor_iva_5, TO_CHAR(" + Iva("10") + ", 'FM999999990D00') valor_iva_10, "
           "TO_CHAR(" + Iva("5") + " + " + Iva("10") + ", 'FM999999990D00') valor_iva, "
           "TO_CHAR(5, 'FM990D00') taxa_iva_5, TO_CHAR(10, 'FM990D00') taxa_iva_10, "
           "(SELECT CASE WHEN c.tipo = 0 THEN 'CONTADO' ELSE 'CREDITO' END FROM kodru_ven.condicao_pagamento c "
           "WHERE c.codigo_condicao_pagamento = " + condicao + ") condicao_venda, "
           "(SELECT MAX(pc.quantidade_dias) FROM kodru_ven.parcela_condicao pc "
           "WHERE pc.codigo_condicao_pagamento = " + condicao + ") prazo, "
           "KODRU.EXTENSO_ESPANHOL(" + total + ", " + indice + ") extenso, "
           "KODRU.EXTENSO_INGLES(" + total + ", " + indice + ") extenso_ingles, "
           "TO_CHAR(NVL(TO_NUMBER(v.peso_bruto, '999999999990D9999999999', 'NLS_NUMERIC_CHARACTERS=''.,'''), 0), 'FM999990D00') peso_bruto, TO_CHAR(NVL(TO_NUMBER(v.peso_liquido, '999999999990D9999999999', 'NLS_NUMERIC_CHARACTERS=''.,'''), 0), 'FM999990D00') "
           "peso_liquido, 'EMBARQUE No.: ' || " + romaneio + " || ' Pedido: ' || " + pedido +
           " || ' NF: ' || n.numero_documento rodape, v.municipio_emit || ' - ' || v.uf_emit ponto_partida, "
           "v.municipio_dest || ' - ' || v.uf_dest ponto_chegada, "
           "CASE WHEN n.tipo_documento = '1' THEN 'X' END saida, CASE WHEN n.tipo_documento = '1' THEN NULL ELSE 'X' END entrada, "
           "TO_CHAR(SYSDATE, 'HH24:MI:SS') hora_impressao ";
}

// The invoice as its layout prints it: exits by the order category (with the order's payment
// condition and currency), entries by the entry category; the recipient's document with a dash
// before its check digit; VAT by rate; the total in Spanish and English words.
const std::string& SqlNotaFiscal() {
    // Built on the first call and kept for the rest of the program, so the pointer from c_str()
    // stays valid. The branches exclude each other by tipo_documento ('1' or '0'). The outer joins
    // keep an invoice whose order or category is missing; its layout id is then null, and the
    // print loop refuses it with a message.
    static const std::string sql =
        "/*PRG #9038*/ " +
        ColunasNota("cp", "ns.sequencial_pedido", "p.codigo_condicao_pagamento", "NVL(p.codigo_indice, 1)",
                    "ns.sequencial_romaneio") +
        "FROM kodru_nfe.nota_fiscal n, kodru_nfe.vw_nfe2 v, kodru_mat.nota_saida ns, kodru_ven.categoria_pedido cp, "
        "kodru_ven.pedido p "
        "WHERE n.id_nota_fiscal = :id_nota_fiscal AND n.tipo_documento = '1' AND v.id_nota_fiscal(+) = n.id_nota_fiscal "
        "AND ns.id_nota_fiscal(+) = n.id_nota_fiscal AND cp.sequencial_categoria_pedido(+) = ns.sequencial_categoria_pedido "
        "AND p.sequencial_pedido(+) = ns.sequencial_pedido "
        "UNION ALL " +
        ColunasNota("ce", "NULL", "NULL", "1", "NULL") +
        "FROM kodru_nfe.nota_fiscal n, kodru_nfe.vw_nfe2 v, kodru_mat.nota_entrada ne, kodru_mat.categoria_nota_entrada ce "
        "WHERE n.id_nota_fiscal = :id_nota_fiscal AND n.tipo_documento = '0' AND v.id_nota_fiscal(+) = n.id_nota_fiscal "
        "AND ne.sequencial_nota_entrada(+) = n.sequencial_nota "
        "AND ce.sequencial_categoria_entrada(+) = ne.sequencial_categoria_entrada";
    return sql;
}

// The view's formatted figures are written with a point for the decimals, whatever the session's
// settings.
// The items: for goods sold by the kilo the weight is the item's quantity and the count comes
// from the item line's volumes, otherwise the reverse; VAT bases by rate; the invoice's totals.
const char* kSqlItemNota =
    "SELECT i.codigo_produto, i.descricao, i.unidade_comercial unidade, "
    "CASE WHEN UPPER(i.unidade_comercial) = 'KG' THEN it.quantidade_volumes ELSE i.qtd_semformatar END quantidade, "
    "CASE WHEN UPPER(i.unidade_comercial) = 'KG' THEN i.qtd_semformatar ELSE it.quantidade_volumes END peso, "
    "TO_CHAR(i.valor_unitsemformatar, 'FM999990D00') valor_unitario, "
    "TO_CHAR(TO_NUMBER(i.total_item, '999999999990D9999999999', 'NLS_NUMERIC_CHARACTERS=''.,'''), 'FM999990D00000') total, i.ncm, '000' situacao_tributaria, "
    "CASE WHEN NVL(i.aliquota_icms_v310, 0) = 0 THEN TO_NUMBER(i.total_item, '999999999990D9999999999', 'NLS_NUMERIC_CHARACTERS=''.,''') END base_exenta, "
    "CASE WHEN i.aliquota_icms_v310 = 5 THEN TO_NUMBER(i.total_item, '999999999990D9999999999', 'NLS_NUMERIC_CHARACTERS=''.,''') END base_5, "
    "CASE WHEN i.aliquota_icms_v310 = 10 THEN TO_NUMBER(i.total_item, '999999999990D9999999999', 'NLS_NUMERIC_CHARACTERS=''.,''') END base_10, "
    "(SELECT SUM(TO_NUMBER(x.total_item, '999999999990D9999999999', 'NLS_NUMERIC_CHARACTERS=''.,''')) FROM kodru_nfe.vw_item_nfe2 x WHERE x.id_nota_fiscal = i.id_nota_fiscal "
    "  AND NVL(x.aliquota_icms_v310, 0) = 0) total_base_exenta, "
    "(SELECT SUM(TO_NUMBER(x.total_item, '999999999990D9999999999', 'NLS_NUMERIC_CHARACTERS=''.,''')) FROM kodru_nfe.vw_item_nfe2 x WHERE x.id_nota_fiscal = i.id_nota_fiscal "
    "  AND x.aliquota_icms_v310 = 5) total_base_5, "
    "(SELECT SUM(TO_NUMBER(x.total_item, '999999999990D9999999999', 'NLS_NUMERIC_CHARACTERS=''.,''')) FROM kodru_nfe.vw_item_nfe2 x WHERE x.id_nota_fiscal = i.id_nota_fiscal "
    "  AND x.aliquota_icms_v310 = 10) total_base_10, "
    "(SELECT SUM(CASE WHEN UPPER(x.unidade_comercial) = 'KG' THEN y.quantidade_volumes ELSE x.qtd_semformatar END) "
    "  FROM kodru_nfe.vw_item_nfe2 x, kodru_nfe.item_nota y WHERE x.id_nota_fiscal = i.id_nota_fiscal "
    "  AND y.id_item_nota(+) = x.id_item_nota) total_quantidade, "
    "(SELECT SUM(CASE WHEN UPPER(x.unidade_comercial) = 'KG' THEN x.qtd_semformatar ELSE y.quantidade_volumes END) "
    "  FROM kodru_nfe.vw_item_nfe2 x, kodru_nfe.item_nota y WHERE x.id_nota_fiscal = i.id_nota_fiscal "
    "  AND y.id_item_nota(+) = x.id_item_nota) total_peso "
    "FROM kodru_nfe.vw_item_nfe2 i, kodru_nfe.item_nota it WHERE i.id_nota_fiscal = :id_nota_fiscal "
    "AND it.id_item_nota(+) = i.id_item_nota ORDER BY i.numero_item";

const char* kSqlReports =
    "SELECT l.id_layout_nota_fiscal, l.descricao, l.layout FROM kodru_fis.layout_nota_fiscal l "
    "WHERE l.id_layout_nota_fiscal = :ID_LAYOUT_NOTA_FISCAL";

}  // namespace

// The queries are created with this component as owner, so they are released with it and must not
// be deleted elsewhere. They only receive their text here; nothing is opened until an invoice is
// printed.
TImpressaoFormularioEdoc::TImpressaoFormularioEdoc(TComponent* AOwner) : TComponent(AOwner) {
    SetName("ImpressaoFormulario");
    auto query = [&](const char* nome, const char* sql) {
        auto* q = new TQuery(this);
        q->SetName(nome);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(sql);
        return q;
    };
    Q_NotaFiscal = query("Q_NotaFiscal", SqlNotaFiscal().c_str());
    Q_ItemNota = query("Q_ItemNota", kSqlItemNota);
    ppQ_Reports = query("ppQ_Reports", kSqlReports);
    // Attached once Q_ItemNota exists, because the handler closes and reopens that query.
    Q_NotaFiscal->AfterScroll = [this](TDataSet*) { Q_NotaFiscalAfterScroll(); };
}

// The item query is closed before its parameter changes, so that Open runs it again for the new
// invoice and does not keep the rows of the previous one.
void TImpressaoFormularioEdoc::Q_NotaFiscalAfterScroll() {
    Q_ItemNota->Close();
    Q_ItemNota->ParamByName("id_nota_fiscal")->SetValue(Q_NotaFiscal->FieldByName("ID_NOTA_FISCAL")->Value());
    Q_ItemNota->Open();
}

// Stops at the first refusal, after its own warning. From 1 to 50 rows pass the count: 50 go on,
// 51 are refused.
bool TImpressaoFormularioEdoc::verificarNotasParaImpressao(TDataSet* sel) {
    const int linhas = sel->RecordCount();
    if (linhas == 0) {
        MessageDlg("Atenção! Selecione uma nota para prosseguir! ", mtWarning, {mbOK});
        return false;
    }
    if (linhas > 50) {
        MessageDlg("Atenção! Envio não permitido, selecione no máximo 50 Notas", mtWarning, {mbOK});
        return false;
    }
    // Looks for a counterexample: one invoice of key list 1 outside situation D refuses the whole
    // selection. A null situation does not satisfy <> 'D' in SQL, so it causes no refusal.
    QueryPtr q = Consulta(" SELECT n.numero_documento FROM kodru_nfe.nota_fiscal n "
                          "WHERE n.id_nota_fiscal IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) "
                          "AND n.situacao <> 'D'");
    q->Open();
    if (!q->IsEmpty()) {
        MessageDlg("Atenção! Somente é permitido imprimir Notas em Digitação!", mtWarning, {mbOK});
        return false;
    }
    return true;
}

// Bands and fields are created with the report as owner, so deleting it releases them too and the
// next invoice starts from a blank form. On the first call the pointer is null and the delete does
// nothing. The old report goes first because the new one takes the same name under the same owner.
void TImpressaoFormularioEdoc::CriaNovoReport() {
    delete CurrentReport;
    CurrentReport = new TBandReport(this);
    CurrentReport->SetName("CurrentReport");
    // the pre-printed form: 18 x 18 cm
    CurrentReport->SetPaperSize(180, 180);
    // A starting value: imprimirNotasFormulario switches it to true before it prints.
    CurrentReport->SetPrintIfEmpty(false);
}

// The caller must check Q_NotaFiscal for emptiness afterwards: an id without an invoice raises
// nothing here.
void TImpressaoFormularioEdoc::criarPipelinesNota(const Variant& id) {
    Q_NotaFiscal->Close();
    Q_NotaFiscal->ParamByName("id_nota_fiscal")->SetValue(id);
    Q_NotaFiscal->Open();
    // The items are loaded by the given id and not through the invoice cursor, so they belong to
    // this invoice whether or not opening Q_NotaFiscal ran its scroll handler.
    Q_ItemNota->Close();
    Q_ItemNota->ParamByName("id_nota_fiscal")->SetValue(id);
    Q_ItemNota->Open();
}

// The block commits by itself, so the mark stays even if a later invoice fails. That commit also
// ends any other work pending in the same database session. The update filters by id alone, and an
// id without a row changes nothing and raises no error.
void TImpressaoFormularioEdoc::marcarNotaImpressa(const Variant& id) {
    try {
        QueryPtr b = Consulta(" begin\n update kodru_nfe.nota_fiscal \n    set situacao = 'A' \n"
                              "  where id_nota_fiscal = :id_nota; \n commit;\n end;");
        b->ParamByName("id_nota")->SetValue(id);
        b->ExecSQL();
    } catch (const std::exception& e) {
        // Rethrown with a prefix so that the message box of the manager screen tells that marking
        // failed, not printing.
        throw Exception("Problemas ao setar a situação da Nota para Impressa! \r" + std::string(e.what()));
    }
}

void TImpressaoFormularioEdoc::imprimirNotasFormulario(TDataSet* sel) {
    // The user has already seen the reason, so the run ends with a silent abort, which TF_eDoc
    // catches without a second message.
    if (!verificarNotasParaImpressao(sel)) Abort();
    if (AtribuiPropriedadesImpressora) AtribuiPropriedadesImpressora();
    sel->First();
    // The dialog has no owner; the smart pointer releases it on every way out, including an abort
    // in the loop. It receives the number of the first selected row only, hence the First() above.
    std::unique_ptr<TF_eDocValidaNumeroNota, TComponentFree> confirma(new TF_eDocValidaNumeroNota(nullptr));
    confirma->v_numero_nota = sel->FieldByName("NUMERO_DOCUMENTO")->AsFloat();
    // Any answer but OK ends the run quietly, before anything is printed or marked.
    if (confirma->ShowModal() != mrOk) return;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        const Variant id = sel->FieldByName("ID_NOTA_FISCAL")->Value();
        CriaNovoReport();
        criarPipelinesNota(id);
        TField* layout = Q_NotaFiscal->FindField("ID_LAYOUT_NOTA_FISCAL");
        // The order of the tests matters: the field pointer is checked before it is read. Null
        // comes from an invoice without a category or a category without a layout; zero and
        // negative ids count as no layout too.
        if (Q_NotaFiscal->IsEmpty() || !layout || layout->IsNull() || layout->AsFloat() <= 0) {
            MessageDlg("Layout não cadastrado na Categoria " + Q_NotaFiscal->FieldByName("DESC_CATEGORIA")->AsString() +
                           "! Por favor, verifique!",
                       mtError, {mbOK});
            // Ends the whole run, not just this invoice. Those already printed keep their mark,
            // and the later ones stay in typing.
            Abort();
        }
        // Second check: the category may hold a layout id that has no row in the layout table,
        // which gives the same message.
        ppQ_Reports->Close();
        ppQ_Reports->ParamByName("ID_LAYOUT_NOTA_FISCAL")->SetValue(layout->Value());
        ppQ_Reports->Open();
        if (ppQ_Reports->IsEmpty()) {
            MessageDlg("Layout não cadastrado na Categoria " + Q_NotaFiscal->FieldByName("DESC_CATEGORIA")->AsString() +
                           "! Por favor, verifique!",
                       mtError, {mbOK});
            Abort();
        }
        CurrentReport->SetReportTitle(ppQ_Reports->FieldByName("DESCRICAO")->AsString());

        // header, one line per item, totals
        auto banda = [&](TReportBandType tipo, const char* nome, int altura) {
            auto* b = new TReportBand(CurrentReport);
            b->SetName(nome);
            b->SetBandType(tipo);
            b->SetParent(CurrentReport);
            b->SetHeight(altura);
            return b;
        };
        // Numbers the fields RB1, RB2 and so on, so that names stay unique within one report. It
        // restarts for each invoice because the report is new: the header takes RB1 to RB12, the
        // items RB13 to RB20, the totals RB21 to RB26.
        int seq = 0;
        // Fields are 16 high and keep the given width, since automatic sizing would let a long
        // text run into its neighbour. The lowest header row starts at 76 and ends at 92, inside
        // the band's 120; a field moved down must still fit its band.
        auto campo = [&](TReportBand* b, TDataSet* d, const char* coluna, int x, int y, int w) {
            auto* t = new TReportDBText(CurrentReport);
            t->SetName("RB" + std::to_string(++seq));
            t->SetParent(b);
            t->SetDataSet(d);
            t->SetDataField(coluna);
            t->SetBounds(x, y, w, 16);
            t->SetAutoSize(false);
        };
        TReportBand* cab = banda(rbTitle, "RBTitulo", 120);
        campo(cab, Q_NotaFiscal, "NUMERO_DOCUMENTO", 500, 0, 100);
        campo(cab, Q_NotaFiscal, "DATA_EMISSAO", 500, 18, 100);
        // The query puts an X in one of these two columns and null in the other, so one of the two
        // boxes is ticked: type '1' fills SAIDA.
        campo(cab, Q_NotaFiscal, "SAIDA", 420, 0, 20);
        campo(cab, Q_NotaFiscal, "ENTRADA", 450, 0, 20);
        campo(cab, Q_NotaFiscal, "NOME_DEST", 0, 40, 400);
        campo(cab, Q_NotaFiscal, "CNPJ_DEST", 420, 40, 180);
        campo(cab, Q_NotaFiscal, "ENDERECO_DEST", 0, 58, 400);
        campo(cab, Q_NotaFiscal, "MUNICIPIO_DEST", 420, 58, 180);
        campo(cab, Q_NotaFiscal, "CONDICAO_VENDA", 0, 76, 100);
        campo(cab, Q_NotaFiscal, "PRAZO", 110, 76, 40);
        campo(cab, Q_NotaFiscal, "PONTO_PARTIDA", 160, 76, 200);
        campo(cab, Q_NotaFiscal, "PONTO_CHEGADA", 370, 76, 200);
        // The columns are laid out with gaps of 2: the code covers 0 to 60, the quantity starts at
        // 62. PESO is listed third but stands last, at 584. Widening one column means moving those
        // to its right.
        TReportBand* det = banda(rbDetail, "RBItem", 18);
        campo(det, Q_ItemNota, "CODIGO_PRODUTO", 0, 0, 60);
        campo(det, Q_ItemNota, "QUANTIDADE", 62, 0, 60);
        campo(det, Q_ItemNota, "PESO", 584, 0, 60);
        campo(det, Q_ItemNota, "DESCRICAO", 124, 0, 200);
        campo(det, Q_ItemNota, "VALOR_UNITARIO", 326, 0, 70);
        // The query fills a base only for its own rate, so an item at 10 prints its total under
        // BASE_10 and leaves the other two blank.
        campo(det, Q_ItemNota, "BASE_EXENTA", 398, 0, 60);
        campo(det, Q_ItemNota, "BASE_5", 460, 0, 60);
        campo(det, Q_ItemNota, "BASE_10", 522, 0, 60);
        // The totals are read from the single row of Q_NotaFiscal; the report adds nothing up.
        TReportBand* tot = banda(rbSummary, "RBTotais", 56);
        campo(tot, Q_NotaFiscal, "VALOR_IVA_5", 398, 0, 60);
        campo(tot, Q_NotaFiscal, "VALOR_IVA_10", 460, 0, 60);
        campo(tot, Q_NotaFiscal, "VALOR_TOTAL", 522, 0, 60);
        campo(tot, Q_NotaFiscal, "VALOR_IVA", 584, 0, 60);
        campo(tot, Q_NotaFiscal, "EXTENSO", 0, 18, 580);
        campo(tot, Q_NotaFiscal, "RODAPE", 0, 36, 580);
        // The item query drives the report, giving one detail band per item row, while header and
        // totals read the invoice query.
        CurrentReport->SetDataSet(Q_ItemNota);
        // Lets an invoice without item rows still print its header and totals.
        CurrentReport->SetPrintIfEmpty(true);
        CurrentReport->Print(false);
        // Marked only after Print returned: if printing throws, the invoice stays in typing and
        // can be selected again. If the marking itself fails, the paper is already out.
        marcarNotaImpressa(id);
    }
}
