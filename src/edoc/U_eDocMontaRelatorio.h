#pragma once
// A band report of a manager screen laid out in code: its bands, its labels (numbered after a
// prefix, "ppLabel" + prefix + n) and its field texts and bar codes over one data set ("ppDB" +
// prefix + the column), all owned by the report's holder.

#include <string>

#include "platform/print/Report.h"

struct TMontaRelatorio {
    TComponent* Dono;
    TBandReport* Relatorio;
    TDataSet* Dados;
    std::string Prefixo;
    int Rotulos = 0;

    TReportBand* Banda(TReportBandType Tipo, const std::string& Nome, int Altura) {
        auto* b = new TReportBand(Dono);
        b->SetName(Nome);
        b->SetBandType(Tipo);
        b->SetParent(Relatorio);
        b->SetHeight(Altura);
        return b;
    }
    TReportLabel* Rotulo(TReportBand* Banda, const std::string& Texto, int X, int Y) {
        auto* l = new TReportLabel(Dono);
        l->SetName("ppLabel" + Prefixo + std::to_string(++Rotulos));
        l->SetParent(Banda);
        l->SetCaption(Texto);
        l->SetBounds(X, Y, 0, 15);
        return l;
    }
    // A text of the column cut to its box.
    TReportDBText* Campo(TReportBand* Banda, const std::string& Coluna, int X, int Y, int W, TAlignment A = taLeftJustify) {
        auto* t = new TReportDBText(Dono);
        t->SetName("ppDB" + Prefixo + Coluna);
        t->SetParent(Banda);
        t->SetDataSet(Dados);
        t->SetDataField(Coluna);
        t->SetAutoSize(false);
        t->SetAlignment(A);
        t->SetBounds(X, Y, W, 15);
        return t;
    }
    // The column's bar code (an NF-e key), named "ppDBBarCode" + prefix.
    TReportBarCode* CodigoBarras(TReportBand* Banda, const std::string& Coluna, int X, int Y, int W, int H) {
        auto* c = new TReportBarCode(Dono);
        c->SetName("ppDBBarCode" + Prefixo);
        c->SetParent(Banda);
        c->SetDataSet(Dados);
        c->SetDataField(Coluna);
        c->SetBounds(X, Y, W, H);
        return c;
    }
    TReportShape* Moldura(TReportBand* Banda, const std::string& Nome, int X, int Y, int W, int H) {
        auto* s = new TReportShape(Dono);
        s->SetName(Nome);
        s->SetParent(Banda);
        s->SetShape(rsRectangle);
        s->SetBounds(X, Y, W, H);
        return s;
    }
};
