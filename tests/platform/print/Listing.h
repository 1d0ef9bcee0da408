/*
 * Builds an in-memory supplier table and a complete band report over it, ready for a test to
 * prepare, export or alter. The constructor does all the work: it fills the table first, then
 * creates the report and its bands, with the bound texts reading from that table. The public
 * pointers let a test change a band or add items to it before the report is prepared. They are
 * views only, since the owner component holds all the objects and they live as long as the
 * Listing.
 */
#pragma once
// A small supplier listing for the report tests: page header with a right-aligned title,
// column header, one detail per supplier, summary and a page footer with the page number.
// The detail is 100 units high, so nine fit on an A4 portrait page.

#include <memory>
#include <string>

#include "platform/data/MemTable.h"
#include "platform/print/Report.h"

namespace vs::test {

struct Listing {
    std::unique_ptr<TComponent, TComponentFree> owner{new TComponent(nullptr)};
    TRxMemoryData* data = nullptr;
    TBandReport* report = nullptr;
    TReportBand* pageHeader = nullptr;
    TReportBand* columnHeader = nullptr;
    TReportBand* detail = nullptr;
    TReportBand* summary = nullptr;
    TReportBand* pageFooter = nullptr;
    TReportLabel* title = nullptr;
    TReportSysData* page = nullptr;

    // The owner decides the lifetime and the parent decides where the item sits, so callers never
    // free the result. Tests also use this to put extra items on a band.
    template <class T>
    T* Add(TWinControl* parent, const std::string& name) {
        T* c = Create<T>(owner.get());
        c->SetName(name);
        c->SetParent(parent);
        return c;
    }

    // Bands hang from the report, so it must exist before the first call.
    TReportBand* Band(const std::string& name, TReportBandType type, int height) {
        auto* b = Add<TReportBand>(report, name);
        b->SetBandType(type);
        b->SetHeight(height);
        return b;
    }

    explicit Listing(int suppliers) {
        data = Create<TRxMemoryData>(owner.get());
        data->SetName("Q_Fornecedor");
        // The fields are defined before Open, and records are appended only once the table is
        // open.
        data->FieldDefs.Add("CODIGO", ftInteger);
        data->FieldDefs.Add("RAZAO_SOCIAL", ftString, 60);
        data->FieldDefs.Add("CNPJ", ftString, 14);
        data->FieldDefs.Add("UF", ftString, 2);
        data->Open();
        // With 5 suppliers, 5 / 2 = 2, so the first two are in MT and the other three in SP; a
        // single supplier is in SP. Adding 1000 keeps the CNPJ at its 14 characters: supplier 2
        // gets 01234567001002. With 0 the table stays open and empty.
        for (int i = 1; i <= suppliers; ++i)
            data->AppendRecord({i, "Fornecedor " + IntToStr(i), "0123456700" + IntToStr(1000 + i), i <= suppliers / 2 ? "MT" : "SP"});

        report = Create<TBandReport>(owner.get());
        report->SetName("Relatorio");
        report->SetDataSet(data);
        report->SetReportTitle("Fornecedores");

        pageHeader = Band("Cabecalho", rbPageHeader, 56);
        title = Add<TReportLabel>(pageHeader, "Titulo");
        title->SetCaption("Relação de Fornecedores");
        title->SetAlignToBand(true);
        title->SetAlignment(taRightJustify);
        title->Font()->SetSize(14);

        columnHeader = Band("Colunas", rbColumnHeader, 18);
        auto* c1 = Add<TReportLabel>(columnHeader, "L_Codigo");
        c1->SetCaption("Código");
        auto* c2 = Add<TReportLabel>(columnHeader, "L_Razao");
        c2->SetCaption("Razão Social");
        // The same left position as the bound name in the detail band, so the heading stands over
        // its column.
        c2->SetLeft(60);

        detail = Band("Detalhe", rbDetail, 100);
        auto* d1 = Add<TReportDBText>(detail, "D_Codigo");
        d1->SetDataSet(data);
        d1->SetDataField("CODIGO");
        auto* d2 = Add<TReportDBText>(detail, "D_Razao");
        d2->SetDataSet(data);
        d2->SetDataField("RAZAO_SOCIAL");
        d2->SetLeft(60);

        summary = Band("Resumo", rbSummary, 20);
        auto* total = Add<TReportSysData>(summary, "Total");
        total->SetData(sdDetailCount);
        total->SetText("Fornecedores: ");

        pageFooter = Band("Rodape", rbPageFooter, 34);
        auto* line = Add<TReportShape>(pageFooter, "Linha");
        line->SetShape(rsHorLine);
        line->SetWidth(718);
        page = Add<TReportSysData>(pageFooter, "Pagina");
        page->SetData(sdPageNumber);
        page->SetText("Página: ");
        page->SetAlignToBand(true);
        page->SetAlignment(taRightJustify);
    }
};

}  // namespace vs::test
