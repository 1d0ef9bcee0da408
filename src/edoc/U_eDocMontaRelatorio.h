#pragma once
// A band report of a manager screen laid out in code: its bands, its labels (numbered after a
// prefix, "ppLabel" + prefix + n, or given their own name) and its field texts and bar codes over
// one data set ("ppDB" + prefix + the column, or numbered), all owned by the report's holder.

#include <string>

#include "platform/print/Report.h"
#include "platform/rtl/SysUtils.h"

struct TMontaRelatorio {
    TComponent* Dono;
    TBandReport* Relatorio;
    TDataSet* Dados;
    std::string Prefixo;
    int Rotulos = 0;
    // The height of labels and field texts.
    int Altura = 15;
    // After every name (a second report of the same holder).
    std::string Sufixo;
    // A label given a width is cut to it; otherwise it follows its text.
    bool RotulosNaLargura = false;
    // Field texts follow their text instead of being cut to their box.
    bool CamposAjustados = false;
    // Field texts named after their column, or numbered on their own or in the labels' count.
    enum { ncColuna, ncNumero, ncNumeroDosRotulos } NomeCampo = ncColuna;
    int Campos = 0;

    TReportBand* Banda(TReportBandType Tipo, const std::string& Nome, int Altura) {
        auto* b = new TReportBand(Dono);
        b->SetName(Nome + Sufixo);
        b->SetBandType(Tipo);
        b->SetParent(Relatorio);
        b->SetHeight(Altura);
        return b;
    }
    TReportLabel* Rotulo(TReportBand* Banda, const std::string& Texto, int X, int Y, int W = 0) {
        return Rotulo(Banda, "ppLabel" + Prefixo + std::to_string(++Rotulos), Texto, X, Y, W);
    }
    TReportLabel* Rotulo(TReportBand* Banda, const std::string& Nome, const std::string& Texto, int X, int Y, int W) {
        auto* l = new TReportLabel(Dono);
        l->SetName(Nome + Sufixo);
        l->SetParent(Banda);
        l->SetCaption(Texto);
        l->SetBounds(X, Y, W, Altura);
        if (RotulosNaLargura && W) l->SetAutoSize(false);
        return l;
    }
    // A text of the column cut to its box.
    TReportDBText* Campo(TReportBand* Banda, const std::string& Coluna, int X, int Y, int W, TAlignment A = taLeftJustify) {
        auto* t = new TReportDBText(Dono);
        t->SetName("ppDB" + Prefixo +
                   (NomeCampo == ncColuna ? Coluna : std::to_string(NomeCampo == ncNumero ? ++Campos : ++Rotulos)) + Sufixo);
        t->SetParent(Banda);
        t->SetDataSet(Dados);
        t->SetDataField(Coluna);
        t->SetAutoSize(CamposAjustados);
        t->SetAlignment(A);
        t->SetBounds(X, Y, W, Altura);
        return t;
    }
    // An amount of the column through the mask, right-aligned; a null prints nothing. The field is
    // read from the text's data set when it prints.
    TReportDBText* Valor(TReportBand* Banda, const std::string& Coluna, int X, int Y, int W, const char* Mascara = "#,0.00") {
        TReportDBText* t = Campo(Banda, Coluna, X, Y, W, taRightJustify);
        t->OnPrint = [t, Mascara](TReportPrintable*, std::string& v) {
            TField* f = t->DataSet() ? t->DataSet()->FindField(t->DataField()) : nullptr;
            v = f && !f->IsNull() ? FormatFloat(Mascara, f->AsFloat()) : std::string();
        };
        return t;
    }
    // The column's bar code (an NF-e key), named "ppDBBarCode" + prefix.
    TReportBarCode* CodigoBarras(TReportBand* Banda, const std::string& Coluna, int X, int Y, int W, int H) {
        auto* c = new TReportBarCode(Dono);
        c->SetName("ppDBBarCode" + Prefixo + Sufixo);
        c->SetParent(Banda);
        c->SetDataSet(Dados);
        c->SetDataField(Coluna);
        c->SetBounds(X, Y, W, H);
        return c;
    }
    TReportShape* Moldura(TReportBand* Banda, const std::string& Nome, int X, int Y, int W, int H) {
        auto* s = new TReportShape(Dono);
        s->SetName(Nome + Sufixo);
        s->SetParent(Banda);
        s->SetShape(rsRectangle);
        s->SetBounds(X, Y, W, H);
        return s;
    }
    // The place of the company logo (see CarregaLogotipo).
    TReportImage* Imagem(TReportBand* Banda, const std::string& Nome, int X, int Y, int W, int H) {
        auto* i = new TReportImage(Dono);
        i->SetName(Nome + Sufixo);
        i->SetParent(Banda);
        i->SetBounds(X, Y, W, H);
        return i;
    }
};
