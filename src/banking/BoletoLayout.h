// The four printed boleto layouts: report forms of four bands (comprovante de entrega, recibo
// do pagador, ficha de registro, ficha de compensação) whose fields are found by name, as the
// layout fillers address them. Positions are the report's units (screen pixels of an A4 page of
// 794 x 1123), font heights in pixels.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/print/Report.h"

// A memo of the layout: its lines print one under the other in its box.
class TBoletoMemo : public TComponent {
public:
    TBoletoMemo(TComponent* AOwner, TReportBand* Band, const std::string& Name, int Left, int Top, int Width,
                int Height, int FontPx);
    std::vector<std::string> Lines;
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }
    int FontPx() const { return fontPx_; }
    void SetFontPx(int v) { fontPx_ = v; }
    // Writes the lines into the band's line labels (run before the band prints).
    void Sync();

private:
    std::vector<TReportLabel*> linhas_;
    int left_, top_, width_, height_, fontPx_;
};

class TBoletoLayout : public TComponent {
public:
    explicit TBoletoLayout(TComponent* AOwner);

    TBandReport* QuickRep1;
    TReportBand* QRBandComprovanteEntrega;
    TReportBand* QRSubDetail1;
    TReportBand* QRFichaRegistro;
    TReportBand* bandDetalhe;

    // The layout's fields by name; EReportError when the layout has none of that name.
    TReportLabel* L(const std::string& Name) const;
    TReportImage* I(const std::string& Name) const;
    TBoletoMemo* M(const std::string& Name) const;
    bool Tem(const std::string& Name) const { return FindComponent(Name) != nullptr; }
    // Font height in pixels of a label.
    static void FontePx(TReportLabel* L, int Px);
    // The logo images of a band (their pictures are set aside and given back by the fillers).
    std::vector<TReportImage*> Logos(TReportBand* Band) const;
    // The logo of a bank ("Itau", "HSBC" ...) on a band, or null.
    TReportImage* Logo(TReportBand* Band, const std::string& Chave) const;
    // The design picture of a logo image.
    static TBytes PictureLogo(const std::string& Texto);

    // Repaints the bar code before the ficha de compensação prints.
    void bandDetalheBeforePrint(TReportBand* Sender, bool& PrintBand);

protected:
    struct Campo {
        const char* nome;
        int left, top, width, height;
        const char* texto;
        int px;
        bool negrito;
        TAlignment alinhamento;
    };
    TReportLabel* Rotulo(TReportBand* Band, const std::string& Name, int Left, int Top, int Width, int Height,
                         const std::string& Texto, int Px, bool Negrito = false, TAlignment A = taLeftJustify);
    TReportImage* Imagem(TReportBand* Band, const std::string& Name, int Left, int Top, int Width, int Height,
                         bool Stretch = true);
    void Linha(TReportBand* Band, int Left, int Top, int Width, bool Horizontal);
    TReportBand* Banda(const std::string& Name, TReportBandType Tipo, int Altura);
    // The boxes of the ficha de compensação (or of its copies on the other bands) with the field
    // names taking Sufixo, moved by Dy; names in Omitir are left out.
    void Caixas(TReportBand* Band, const std::string& Sufixo, int Dy, const std::vector<std::string>& Omitir);
    void Comprovante(TReportBand* Band);
    // The logo images Nomes on the band, placed over its bank-name label.
    void Logos(TReportBand* Band, const std::vector<std::pair<std::string, std::string>>& NomesETextos);
    void BarrasEQr(bool ComQr);

private:
    std::map<std::pair<TReportBand*, std::string>, TReportImage*> logos_;
};

// The general layout.
class TBoleto : public TBoletoLayout {
public:
    explicit TBoleto(TComponent* AOwner);
};
// Banestes (021), with the ASBACE key.
class TBoleto021 : public TBoletoLayout {
public:
    explicit TBoleto021(TComponent* AOwner);
};
// Caixa (104), with the SAC lines.
class TBoleto104 : public TBoletoLayout {
public:
    explicit TBoleto104(TComponent* AOwner);
};
// Unregistered titles of HSBC (399).
class TBoletoSemRegistro : public TBoletoLayout {
public:
    explicit TBoletoSemRegistro(TComponent* AOwner);
};
