/*
 * Builds the printed boleto as a tree of report components on one A4 page: bands hold labels,
 * images, rules and memos, all owned by the layout. The fixed boxes come from a table that is
 * stamped onto a band with a name suffix and a vertical offset, so several copies of the slip can
 * share one layout. Code that fills the slip reaches the boxes later by name, which makes those
 * names a contract. A band has to exist before anything is placed on it, and memo text reaches its
 * labels only when a band is about to print.
 */
#include "src/banking/BoletoLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/print/PageImage.h"

namespace {

// Short names keep the table rows below readable: E aligns left, C centres and D aligns right.
const TAlignment E = taLeftJustify, C = taCenter, D = taRightJustify;

// The ficha de compensação of the general layout: every box as the bank's part carries it.
struct CampoBase {
    const char* nome;  // without the band's suffix
    // Position and size in report units, measured from the band's corner; Caixas adds its offset
    // to top only.
    int left, top, width, height;
    // Sample caption, or the final wording for the fixed lbl boxes; it stays until another caption
    // is set.
    const char* texto;
    // Font height in pixels, turned into points by Pt when the label is made.
    int px;
    bool negrito;
    TAlignment a;
};
// Each row becomes one label named nome plus the suffix. With suffix "2" and an offset of 300,
// txtAceite becomes txtAceite2 with its top at 396. Changing a name here breaks every lookup and
// every Omitir list that uses it.
const CampoBase kFicha[] = {
    {"txtNomeBanco", -1, 6, 136, 31, "txtNomeBanco", 13, true, C},
    {"txtCodigoBanco", 136, 6, 84, 30, "000-0", 24, true, C},
    {"txtLinhaDigitavel", 225, 16, 481, 19, "00000.0000 00000.000000 00000.000000 0 00000000000000", 16, false, C},
    {"lblLocalPagamento", 2, 37, 510, 11, "Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)", 8, false, E},
    {"lblDataVencimento", 516, 37, 190, 11, "Vencimento", 8, false, E},
    {"txtDataVencimento", 510, 46, 179, 16, "Data Vencimento", 12, true, D},
    {"txtLocalPagamento", 8, 47, 502, 15, "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO", 11, false, E},
    {"lblAgenciaCodigoCedente", 516, 61, 190, 11, "Agência/Código Beneficiário", 8, false, E},
    {"txtNomeCedente", 48, 63, 457, 15, "NOME DO BENEFICIÁRIO", 11, false, E},
    {"lblNomeCedente", 2, 65, 43, 11, "Beneficiário", 8, false, E},
    {"txtAgenciaCodigoCedente", 510, 72, 179, 15, "Agência / Código Beneficiário", 11, false, D},
    {"txtEnderecoCedente", 2, 76, 503, 8, "ENDERECO DO BENEFICIÁRIO", 7, false, E},
    {"lblDataDocumento", 2, 85, 129, 11, "Data do Documento", 8, false, E},
    {"lblNumeroDocumento", 132, 85, 95, 11, "Número do Documento", 8, false, E},
    {"lblEspecieDocumento", 234, 85, 69, 11, "Espécie Doc.", 8, false, E},
    {"lblAceite", 314, 85, 61, 11, "Aceite", 8, false, E},
    {"lblDataProcessamento", 386, 85, 117, 11, "Data do Processamento", 8, false, E},
    {"lblNossoNumero", 516, 85, 190, 11, "Nosso Número", 8, false, E},
    {"txtDataDocumento", 8, 96, 117, 15, "Data documento", 11, false, C},
    {"txtNumeroDocumento", 128, 96, 103, 15, "Nr. documento", 11, false, C},
    {"txtEspecieDocumento", 230, 96, 79, 15, "RE", 11, false, C},
    {"txtAceite", 310, 96, 71, 15, "N", 11, false, C},
    {"txtDataProcessamento", 381, 96, 128, 15, "Data processamento", 11, false, C},
    {"txtNossoNumero", 510, 96, 179, 15, "Nosso Número", 11, false, D},
    {"lblUsoBanco", 2, 109, 91, 11, "Uso do Banco", 8, false, E},
    {"lblCIP", 99, 109, 22, 11, "CIP", 8, false, E},
    {"lblCarteira", 132, 109, 45, 11, "Carteira", 8, false, E},
    {"lblEspecieMoeda", 184, 109, 47, 11, "Espécie", 8, false, E},
    {"lblQuantidadeMoeda", 234, 109, 143, 11, "Quantidade", 8, false, E},
    {"lblValorMoeda", 386, 109, 117, 11, "Valor", 8, false, E},
    {"lblValorDocumento", 516, 109, 190, 11, "(=) Valor do Documento", 8, false, E},
    {"txtValorDocumento", 510, 119, 179, 16, "Valor Documento", 12, true, D},
    {"txtUsoBanco", 2, 120, 91, 15, "Uso do Banco", 11, false, C},
    {"txtCIP", 99, 120, 25, 15, "CIP", 11, false, C},
    {"txtCarteira", 128, 120, 53, 15, "Carteira", 11, false, C},
    {"txtEspecieMoeda", 179, 120, 52, 15, "R$", 11, false, C},
    {"txtQuantidadeMoeda", 230, 120, 153, 15, "Quantidade Moeda", 11, false, C},
    {"txtValorMoeda", 381, 120, 128, 15, "Valor Moeda", 11, false, C},
    {"lblValorDescontoAbatimento", 516, 133, 190, 11, "(-) Desconto/Abatimento", 8, false, E},
    {"lblInstrucoes", 2, 134, 510, 11,
     "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)", 8, false, E},
    {"txtValorDescontoAbatimento", 510, 144, 179, 15, "Valor Desconto / Abatimento", 11, false, D},
    {"lblOutrasDeducoes", 516, 159, 190, 11, "(-) Outras Deduções", 8, false, E},
    {"txtValorDescontoAbatimentoB", 510, 168, 179, 15, "Valor Desconto / Abatimento B", 11, false, D},
    {"lblMoraMulta", 516, 181, 190, 11, "(+) Mora/Multa", 8, false, E},
    {"txtValorMoraMulta", 510, 191, 179, 15, "Valor Mora / Multa", 11, false, D},
    {"lblOutrosAcrescimos", 516, 206, 190, 11, "(+) Outros Acréscimos", 8, false, E},
    {"txtValorMoraMultaB", 510, 216, 179, 15, "Valor Mora / Multa B", 11, false, D},
    {"lblValorCobrado", 516, 229, 190, 11, "(=) Valor Cobrado", 8, false, E},
    {"txtValorCobrado", 510, 240, 179, 15, "Valor Cobrado", 11, false, D},
    {"lblSacadoCPFCGC", 516, 253, 190, 11, "CPF/CNPJ do Pagador", 8, false, E},
    {"txtSacadoNome", 32, 256, 475, 15, "NOME DO PAGADOR", 11, false, E},
    {"lblSacado", 1, 258, 510, 11, "Pagador", 8, false, E},
    {"txtSacadoCPFCGC", 528, 264, 181, 25, "CPF/CGC DO PAGADOR", 11, false, E},
    {"txtSacadoRuaNumeroComplemento", 32, 270, 475, 15, "RUA / NÚMERO / COMPLEMENTO", 11, false, E},
    {"lblCodigoBaixa", 516, 282, 190, 11, "Código de Baixa", 8, false, E},
    {"txtSacadoCEPBairroCidadeEstado", 32, 284, 475, 16, "CEP    BAIRRO    CIDADE    ESTADO", 11, false, E},
    {"txtCodigoBaixa", 528, 294, 181, 16, "CÓDIGO DE BAIXA", 11, false, E},
    {"lblSacadoAvalista", 2, 298, 510, 11, "Sacador / Avalista ", 8, false, E},
    {"txtSacadoAvalistaNome", 70, 298, 306, 11, "NOME DO PAGADOR AVALISTA", 8, true, E},
    {"txtSacadoAvalistaCPFCGC", 381, 298, 121, 11, "NOME DO SACADOR AVALISTA", 8, true, E},
    {"lblAutenticacaoMecanica", 516, 311, 190, 11, "Autenticação mecânica - Ficha de Compensação", 8, false, E},
};

// Converts pixels to points at 96 per inch, where one pixel is 0.75 point, and rounds to the
// nearest whole size: 8 gives 6, 11 gives 8 (from 8.25) and 13 gives 10 (from 9.75). The floor of
// 1 keeps a tiny value from becoming size zero.
int Pt(int px) { return std::max(1, static_cast<int>(std::lround(px * 0.75))); }

}  // namespace

// ---------------------------------------------------------------- memo

TBoletoMemo::TBoletoMemo(TComponent* AOwner, TReportBand* Band, const std::string& Name, int Left, int Top, int Width,
                         int Height, int FontPx)
    : TComponent(AOwner), left_(Left), top_(Top), width_(Width), height_(Height), fontPx_(FontPx) {
    SetName(Name);
    // Twelve labels are made up front and reused, so text past the twelfth line has no label and
    // does not print. They are created with AOwner as owner, not the memo, which only keeps plain
    // pointers to them.
    for (int i = 0; i < 12; ++i) {
        auto* l = Create<TReportLabel>(AOwner);
        l->SetName(Name + "_L" + std::to_string(i + 1));
        l->SetParent(Band);
        l->SetAutoSize(false);
        linhas_.push_back(l);
    }
    // Nine sample lines fill a new memo; they print unless Lines is replaced.
    for (int i = 1; i <= 9; ++i) Lines.push_back("Linha " + std::to_string(i));
}

// Copies Lines into the labels. Changing Lines shows nothing until this runs, and it can run any
// number of times because it sets every label afresh.
void TBoletoMemo::Sync() {
    int passo = fontPx_ + 2;
    for (size_t i = 0; i < linhas_.size(); ++i) {
        TReportLabel* l = linhas_[i];
        // A line fits if it overruns the box by no more than half a step. The instruction memo, 9
        // pixels in a box 105 high, has a step of 11 and a limit of 105 + 5 = 110, so ten lines
        // fit and the eleventh, which needs 121, is hidden.
        bool cabe = i < Lines.size() && static_cast<int>((i + 1) * passo) <= height_ + passo / 2;
        // An empty line hides its label but keeps its place, since each position comes from the
        // index; blank lines therefore remain as gaps.
        l->SetVisible(cabe && !Lines[i].empty());
        // Clearing the unused labels removes text left over from a longer earlier content.
        l->SetCaption(i < Lines.size() ? Lines[i] : "");
        l->SetBounds(left_, top_ + static_cast<int>(i) * passo, width_, passo);
        l->Font()->SetName("Arial");
        l->Font()->SetSize(Pt(fontPx_));
    }
}

// ---------------------------------------------------------------- layout

TBoletoLayout::TBoletoLayout(TComponent* AOwner) : TComponent(AOwner) {
    QuickRep1 = Create<TBandReport>(this);
    QuickRep1->SetName("QuickRep1");
    // The paper size is in millimetres, while the margins are worked out in report units and
    // divided down. On a page 794 wide, a left edge of 38 and bands of 718 leave 38 on the right
    // as well.
    QuickRep1->SetPaperSize(210, 297);
    // Bands start 38 from the page's left edge and 19 from its top.
    QuickRep1->SetMargins(38 / kReportUnitsPerMm, 19 / kReportUnitsPerMm, (794 - 38 - 718) / kReportUnitsPerMm,
                          10 / kReportUnitsPerMm);
    // Lets the page print although no records are attached to the report.
    QuickRep1->SetPrintIfEmpty(true);
}

// Creates a band of the report and hooks the memos to its printing. The layout owns the band; the
// report is only its parent.
TReportBand* TBoletoLayout::Banda(const std::string& Name, TReportBandType Tipo, int Altura) {
    auto* b = Create<TReportBand>(this);
    b->SetName(Name);
    b->SetBandType(Tipo);
    b->SetParent(QuickRep1);
    b->SetHeight(Altura);
    // Refreshes every memo of the layout, not just those on this band. Assigning another
    // BeforePrint would drop this step and leave memo labels out of date, so a new handler has to
    // call the old one, as BarrasEQr does.
    b->BeforePrint = [this](TReportBand*, bool&) {
        for (int ci = 0; ci < ComponentCount(); ++ci)
            if (TComponent* c = Components(ci))
            if (auto* m = dynamic_cast<TBoletoMemo*>(c)) m->Sync();
    };
    return b;
}

// Makes a label with a fixed box. Automatic sizing is switched off before the bounds are set, so a
// long caption cannot resize it and the alignment works against the given width.
TReportLabel* TBoletoLayout::Rotulo(TReportBand* Band, const std::string& Name, int Left, int Top, int Width, int Height,
                                    const std::string& Texto, int Px, bool Negrito, TAlignment A) {
    auto* l = Create<TReportLabel>(this);
    // Fixed texts come without a name, since nothing looks them up; they cannot be reached through
    // L.
    if (!Name.empty()) l->SetName(Name);
    l->SetParent(Band);
    l->SetAutoSize(false);
    l->SetBounds(Left, Top, Width, Height);
    l->SetCaption(Texto);
    l->SetAlignment(A);
    l->Font()->SetName("Arial");
    l->Font()->SetSize(Pt(Px));
    if (Negrito) l->Font()->SetStyle(TFontStyles{fsBold});
    return l;
}

TReportImage* TBoletoLayout::Imagem(TReportBand* Band, const std::string& Name, int Left, int Top, int Width, int Height,
                                    bool Stretch) {
    auto* i = Create<TReportImage>(this);
    i->SetName(Name);
    i->SetParent(Band);
    i->SetBounds(Left, Top, Width, Height);
    i->SetStretch(Stretch);
    return i;
}

// Width is the length of the rule in either direction: for a vertical one it becomes the height,
// and the thickness is 1.
void TBoletoLayout::Linha(TReportBand* Band, int Left, int Top, int Width, bool Horizontal) {
    auto* s = Create<TReportShape>(this);
    s->SetParent(Band);
    s->SetShape(Horizontal ? rsHorLine : rsVertLine);
    if (Horizontal) s->SetBounds(Left, Top, Width, 1);
    else s->SetBounds(Left, Top, 1, Width);
}

// Changes a label's size with the same pixel conversion as Rotulo, so values stay comparable with
// the table.
void TBoletoLayout::FontePx(TReportLabel* L, int Px) { L->Font()->SetSize(Pt(Px)); }

// Finds a label by its full name, suffix included. A missing name and a component of another type
// both give null from the cast and throw, so callers can use the result without a test.
TReportLabel* TBoletoLayout::L(const std::string& Name) const {
    auto* l = dynamic_cast<TReportLabel*>(FindComponent(Name));
    if (!l) throw EReportError("O leiaute não tem o campo " + Name);
    return l;
}
TReportImage* TBoletoLayout::I(const std::string& Name) const {
    auto* i = dynamic_cast<TReportImage*>(FindComponent(Name));
    if (!i) throw EReportError("O leiaute não tem a imagem " + Name);
    return i;
}
// Returns the memo itself, whose text is set through Lines. Its rows are separate labels of the
// layout, named with _L1 to _L12.
TBoletoMemo* TBoletoLayout::M(const std::string& Name) const {
    auto* m = dynamic_cast<TBoletoMemo*>(FindComponent(Name));
    if (!m) throw EReportError("O leiaute não tem o memo " + Name);
    return m;
}

// Gathers the bank logos of one band: the parent must match, and rfind with position 0 tests that
// the name starts with imgNome. Images named otherwise, such as ImgQRCode, are passed over, so a
// logo needs that prefix to be listed.
std::vector<TReportImage*> TBoletoLayout::Logos(TReportBand* Band) const {
    std::vector<TReportImage*> r;
    for (int ci = 0; ci < ComponentCount(); ++ci)
            if (TComponent* c = Components(ci))
        if (auto* i = dynamic_cast<TReportImage*>(c))
            if (i->Parent() == Band && i->Name().rfind("imgNome", 0) == 0) r.push_back(i);
    return r;
}

TBytes TBoletoLayout::PictureLogo(const std::string& Texto) {
    // The logos are drawn once per process: the bank's short name, bold, in a frame.
    static std::mutex m;
    static std::map<std::string, TBytes> cache;
    // Held through the drawing too, so two threads asking for the same text cannot render it
    // twice. The price is that other texts wait meanwhile.
    std::lock_guard<std::mutex> lock(m);
    auto it = cache.find(Texto);
    // Returned by value, so no caller holds a reference into the shared map after the lock is
    // gone.
    if (it != cache.end()) return it->second;
    TReportPage p;
    p.Width = 132, p.Height = 30;
    TReportBandPrint b;
    TReportItem t;
    t.Kind = TReportItemKind::Text;
    t.Left = 2, t.Top = 6, t.Width = 128, t.Height = 20;
    t.Text = Texto;
    t.FontName = "Arial";
    t.FontSize = 11;
    t.FontStyle = TFontStyles{fsBold};
    t.Alignment = taCenter;
    b.Items.push_back(t);
    // The frame covers the full 132 by 30 of the image, while the text box is inset by 2 on each
    // side.
    TReportItem f;
    f.Kind = TReportItemKind::Rectangle;
    f.Left = 0, f.Top = 0, f.Width = 132, f.Height = 30;
    b.Items.push_back(f);
    p.Bands.push_back(b);
    // The picture is finished before the map entry is created, so a rendering that throws leaves
    // no empty entry behind and the next call tries again.
    return cache[Texto] = vs::print::EncodePng(vs::print::RenderPageImage(p), true);
}

// Places one image per pair, all in the same box at 3, 6, so logos left visible together print
// over one another.
void TBoletoLayout::Logos(TReportBand* Band, const std::vector<std::pair<std::string, std::string>>& NomesETextos) {
    for (auto& [nome, chave] : NomesETextos) {
        TReportImage* i = Imagem(Band, nome, 3, 6, 132, 30, true);
        i->SetPicture(PictureLogo(chave));
        // The band is part of the key, so the same bank can have a logo on several bands. The map
        // only points at images the layout owns.
        logos_[{Band, chave}] = i;
    }
}

// An unknown band or key gives nullptr instead of an exception, unlike the lookups by name, so the
// caller has to test the result.
TReportImage* TBoletoLayout::Logo(TReportBand* Band, const std::string& Chave) const {
    auto it = logos_.find({Band, Chave});
    return it == logos_.end() ? nullptr : it->second;
}

// Draws one copy of the slip. Sufixo keeps the names of the copies apart and Dy moves the copy
// down the band; two copies in one layout need different suffixes. Omitir skips table boxes only;
// the memo, image and rules are drawn regardless.
void TBoletoLayout::Caixas(TReportBand* Band, const std::string& Sufixo, int Dy, const std::vector<std::string>& Omitir) {
    for (const CampoBase& c : kFicha) {
        std::string base = c.nome;
        // Compared before the suffix is added, so Omitir takes the plain table names.
        if (std::find(Omitir.begin(), Omitir.end(), base) != Omitir.end()) continue;
        std::string nome = base + Sufixo;
        // Two boxes break the naming pattern: the mora label of the copy without suffix and the
        // CIP field of copy "2". Lookups must use these exact names.
        if (Sufixo.empty() && base == "lblMoraMulta") nome = "lblValorMoraMulta";
        if (Sufixo == "2" && base == "txtCIP") nome = "txtCip2";
        Rotulo(Band, nome, c.left, c.top + Dy, c.width, c.height, c.texto, c.px, c.negrito, c.a);
    }
    Create<TBoletoMemo>(this, Band, "txtInstrucoes" + Sufixo, 8, 145 + Dy, 502, 105, 9);
    if (Sufixo != "Entrega") Imagem(Band, "ImgQRCode" + Sufixo, 381, 140 + Dy, 123, 97, true);
    // Rules across the whole slip, each just above a row of captions; the next set covers only the
    // right-hand column of amounts.
    for (int t : {36, 59, 84, 108, 132, 252, 309}) Linha(Band, 0, t + Dy, 716, true);
    for (int t : {156, 180, 204, 228}) Linha(Band, 512, t + Dy, 205, true);
    // The outer verticals run from 37 to 310, just past the last rule at 309. The one at 512 ends
    // at 253, where the rule at 252 closes the amounts column.
    Linha(Band, 0, 37 + Dy, 273, false);
    Linha(Band, 512, 37 + Dy, 216, false);
    Linha(Band, 716, 37 + Dy, 273, false);
    // These three cross both rows of small boxes, from 85 to 133. The one at 309 divides only the
    // upper row, and those at 96 and 180 only the lower one.
    for (int l : {125, 229, 381}) Linha(Band, l, 85 + Dy, 48, false);
    Linha(Band, 309, 85 + Dy, 24, false);
    for (int l : {96, 180}) Linha(Band, l, 109 + Dy, 25, false);
}

// Draws the delivery receipt at fixed positions, with no offset. The fillable fields end in
// Entrega, so a second receipt in the same layout would repeat their names.
void TBoletoLayout::Comprovante(TReportBand* b) {
    Rotulo(b, "txtCodigoBancoEntrega", 141, 7, 84, 30, "000-0", 21, true, C);
    Rotulo(b, "txtNomeBancoEntrega", 3, 10, 137, 31, "txtNomeBanco", 13, true, C);
    Rotulo(b, "", 229, 14, 481, 19, "Comprovante de Entrega", 15, false, D);
    Rotulo(b, "", 3, 39, 294, 11, "Beneficiário", 8);
    Rotulo(b, "", 304, 39, 135, 18, "Agência/Código Beneficiário", 8);
    Rotulo(b, "", 443, 39, 270, 11, "Motivos de não entrega(para uso da empresa entregadora)", 8, false, C);
    Rotulo(b, "txtNomeCedenteEntrega", 3, 49, 294, 13, "NOME DO BENEFICIARIO", 9);
    Rotulo(b, "txtAgenciaCodigoCedenteEntrega", 304, 49, 135, 14, "Agência / Código Cedente", 9);
    Rotulo(b, "", 3, 63, 291, 11, "Pagador", 8);
    Rotulo(b, "", 304, 63, 89, 11, "Nosso Número", 8);
    const char* motivos[3][3] = {{"(  ) Mudou-se", "(  ) Recusado", "(  ) Desconhecido"},
                                 {"(  ) Ausente", "(  ) Não Procurado", "(  ) Endereço insuficiente"},
                                 {"(  ) Não existe n. indicado", "(  ) Falecido", "(  ) Outros(anotar no verso)"}};
    // The first index is the column in both tops and motivos: column 0 starts at 445 and lists its
    // three reasons downwards at 63, 78 and 93.
    const int lefts[3] = {445, 521, 616}, widths[3] = {67, 86, 97}, tops[3][3] = {{63, 78, 93}, {64, 79, 93}, {65, 79, 93}};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) Rotulo(b, "", lefts[c], tops[c][r], widths[c], 11, motivos[c][r], 8);
    Rotulo(b, "txtSacadoNomeEntrega", 3, 71, 291, 15, "NOME DO PAGADOR", 9);
    Rotulo(b, "txtNossoNumeroEntrega", 304, 73, 137, 14, "Nosso Número", 9);
    Rotulo(b, "", 3, 87, 80, 11, "Vencimento", 8);
    Rotulo(b, "", 87, 87, 113, 11, "N. do Documento", 8);
    Rotulo(b, "", 206, 87, 90, 11, "Espécie Moeda", 8);
    Rotulo(b, "", 304, 87, 134, 11, "Valor do Documento", 8);
    Rotulo(b, "txtDataVencimentoEntrega", 3, 98, 80, 13, "Data Vencimento", 9);
    Rotulo(b, "txtNumeroDocumentoEntrega", 87, 98, 113, 13, "Nr. documento", 9);
    Rotulo(b, "txtEspecieMoedaEntrega", 206, 98, 63, 14, "R$", 9, false, C);
    Rotulo(b, "txtValorDocumentoEntrega", 304, 98, 134, 14, "Valor Documento", 9);
    const int l2[5] = {3, 145, 234, 442, 532};
    const char* t2[5] = {"Recebi(emos) o bloqueto", "Data", "Assinatura", "Data", "Entregador"};
    for (int i = 0; i < 5; ++i) Rotulo(b, "", l2[i], 112, 85, 11, t2[i], 8);
    Rotulo(b, "", 619, 136, 86, 11, "Data Processamento", 8);
    Rotulo(b, "lblLocalPagamentoEntrega", 3, 137, 613, 11, "Local de Pagamento", 8);
    Rotulo(b, "txtLocalPagamentoEntrega", 3, 148, 613, 13, "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO", 9);
    Rotulo(b, "txtDataProcessamentoEntrega", 619, 148, 90, 15, "Data processamento", 9);
    Linha(b, 0, 173, 721, true);
}

// Adds the barcode image to bandDetalhe, which must already have been created, and extends that
// band's print handler.
void TBoletoLayout::BarrasEQr(bool) {
    Imagem(bandDetalhe, "imgCodigoBarras3", 0, 316, 415, 49, true);
    // The capture copies the current handler before the assignment replaces it; without that copy
    // the memos would no longer be refreshed for this band.
    bandDetalhe->BeforePrint = [this, anterior = bandDetalhe->BeforePrint](TReportBand* b, bool& p) {
        // The earlier handler runs first, and is tested because a band may have none.
        if (anterior) anterior(b, p);
        bandDetalheBeforePrint(b, p);
    };
}

void TBoletoLayout::bandDetalheBeforePrint(TReportBand*, bool&) {
    // The picture the filler assigned is the one that prints: nothing is cached between pages.
    if (auto* i = dynamic_cast<TReportImage*>(FindComponent("imgCodigoBarras3"))) i->SetPicture(i->Picture());
}
