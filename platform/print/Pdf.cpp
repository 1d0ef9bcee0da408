// Prepared pages to PDF (libharu). Texts use the standard Type 1 fonts in the WinAnsi
// encoding, which holds every letter of Portuguese and Spanish; a character outside it prints
// as '?'. Report units (1/96 inch) become points (1/72 inch).

#include <hpdf.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <map>

#include "platform/print/Report.h"
#include "platform/rtl/Encoding.h"

namespace {

// Points per report unit: a page 794 units wide becomes 595.5 points.
constexpr double kPt = 72.0 / 96.0;

// Filled by OnHaruError through the pointer given to HPDF_New, so it must live as long as the
// document.
struct HaruError {
    HPDF_STATUS error = 0;
    HPDF_STATUS detail = 0;
};

// Only records and returns, so no exception passes through the C library; the callers look at the
// record afterwards. The first error is kept, because later ones may merely follow from it.
void OnHaruError(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
    auto* e = static_cast<HaruError*>(data);
    if (e->error == 0) {
        e->error = error;
        e->detail = detail;
    }
}

// The standard font for a font name and style.
std::string BaseFont(const std::string& name, TFontStyles style) {
    std::string n = LowerCase(name);
    bool bold = style.Contains(fsBold), italic = style.Contains(fsItalic);
    if (n.find("courier") != std::string::npos || n.find("mono") != std::string::npos ||
        n.find("consol") != std::string::npos || n.find("fixed") != std::string::npos) {
        if (bold && italic) return "Courier-BoldOblique";
        if (bold) return "Courier-Bold";
        if (italic) return "Courier-Oblique";
        return "Courier";
    }
    // A name with both "serif" and "sans", such as "MS Sans Serif", falls through to Helvetica.
    if ((n.find("times") != std::string::npos || n.find("serif") != std::string::npos ||
         n.find("roman") != std::string::npos) &&
        n.find("sans") == std::string::npos) {
        // The names must match the standard PDF fonts exactly: Times has Italic where Courier and
        // Helvetica have Oblique.
        if (bold && italic) return "Times-BoldItalic";
        if (bold) return "Times-Bold";
        if (italic) return "Times-Italic";
        return "Times-Roman";
    }
    if (bold && italic) return "Helvetica-BoldOblique";
    if (bold) return "Helvetica-Bold";
    if (italic) return "Helvetica-Oblique";
    return "Helvetica";
}

// A document kept for measuring texts: the same fonts as the output, nothing ever saved.
class Measurer {
public:
    Measurer() : doc_(HPDF_New(OnHaruError, &error_)) {}
    ~Measurer() {
        if (doc_) HPDF_Free(doc_);
    }
    // The fonts belong to doc_ and are valid only while it lives. A failed lookup is kept as null
    // too, and WidthOf then measures 0.
    HPDF_Font Font(const std::string& base) {
        auto it = fonts_.find(base);
        if (it != fonts_.end()) return it->second;
        HPDF_Font f = doc_ ? HPDF_GetFont(doc_, base.c_str(), "WinAnsiEncoding") : nullptr;
        fonts_[base] = f;
        return f;
    }

private:
    // Must stay declared before doc_: members are initialised in this order, and HPDF_New receives
    // the address of error_ and may already report through it.
    HaruError error_;
    HPDF_Doc doc_;
    std::map<std::string, HPDF_Font> fonts_;
};

// Font widths are in thousandths of the size: a text of 5000 at 10 points is 50 points wide. The
// text must already be in the single-byte encoding of the font.
double WidthOf(HPDF_Font font, const std::string& ansi, double sizePt) {
    if (!font || ansi.empty()) return 0;
    HPDF_TextWidth w = HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(ansi.data()),
                                           static_cast<HPDF_UINT>(ansi.size()));
    return w.width * sizePt / 1000.0;
}

// PDF keeps separate colours for stroking and filling: lines and frames need stroke, glyphs and
// bars need fill.
void SetColor(HPDF_Page page, TColor c, bool stroke) {
    double r = (c & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = ((c >> 16) & 0xFF) / 255.0;
    if (stroke)
        HPDF_Page_SetRGBStroke(page, static_cast<HPDF_REAL>(r), static_cast<HPDF_REAL>(g), static_cast<HPDF_REAL>(b));
    else
        HPDF_Page_SetRGBFill(page, static_cast<HPDF_REAL>(r), static_cast<HPDF_REAL>(g), static_cast<HPDF_REAL>(b));
}

// The size is tested first, so memcmp never reads past a short or empty buffer.
bool StartsWith(const TBytes& b, const char* magic, std::size_t n) {
    return b.size() >= n && std::memcmp(b.data(), magic, n) == 0;
}

// PNG stores its numbers with the highest byte first. The caller must make sure that four bytes
// are there.
std::uint32_t BE32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The PNG reader behind libharu ends the process on a damaged picture, so a picture goes to
// it only when it is whole: every chunk's CRC, a sound header, image data that inflates to
// exactly the rows the header promises, each with a known filter.
bool SoundPng(const TBytes& b) {
    if (!StartsWith(b, "\x89PNG\r\n\x1a\n", 8)) return false;
    std::size_t pos = 8;
    std::uint32_t width = 0, height = 0;
    int depth = 0, color = -1, interlace = 0;
    bool palette = false, end = false;
    std::string idat;
    while (!end) {
        // A chunk is its data plus 12 bytes: length, type and CRC. pos never passes the end of the
        // buffer, so the subtraction cannot wrap.
        if (b.size() - pos < 12) return false;
        std::uint32_t len = BE32(&b[pos]);
        // Compared against what is left, not as pos + len, so a huge length cannot overflow the
        // test.
        if (len > b.size() - pos - 12) return false;
        const std::uint8_t* type = &b[pos + 4];
        const std::uint8_t* data = type + 4;
        // The CRC covers the type and the data but not the length field.
        uLong crc = crc32(0L, type, 4 + len);
        if (crc != BE32(data + len)) return false;
        std::string t(reinterpret_cast<const char*>(type), 4);
        // With the position test below, this makes IHDR the first chunk and the only one of its
        // type, so size, depth and colour type are set before anything uses them.
        if (pos == 8 && t != "IHDR") return false;
        if (t == "IHDR") {
            if (len != 13 || pos != 8) return false;
            width = BE32(data);
            height = BE32(data + 4);
            depth = data[8];
            color = data[9];
            interlace = data[12];
            if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return false;
            if (data[10] != 0 || data[11] != 0 || interlace > 1) return false;
            // The depths PNG allows for each colour type. This also limits color to 0, 2, 3, 4 and
            // 6, which the index into kChannels relies on.
            bool ok = (color == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
                      (color == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
                      ((color == 2 || color == 4 || color == 6) && (depth == 8 || depth == 16));
            if (!ok) return false;
        } else if (t == "PLTE") {
            // Three bytes per entry and at most 256 entries.
            if (len == 0 || len % 3 != 0 || len > 768) return false;
            palette = true;
        } else if (t == "IDAT") {
            // The image data is one zlib stream that may be split at any byte, so the pieces are
            // joined before inflating.
            idat.append(reinterpret_cast<const char*>(data), len);
        } else if (t == "IEND") {
            end = true;
        } else if (t[0] >= 'A' && t[0] <= 'Z') {
            return false;  // a critical chunk the reader does not know
        }
        pos += 12 + len;
    }
    if (color == 3 && !palette) return false;
    // Samples per pixel by colour type; the zeros stand for types already rejected.
    static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    std::uint64_t bits = std::uint64_t(kChannels[color]) * std::uint64_t(depth);
    // Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
    auto rowBytes = [&](std::uint64_t w) { return (w * bits + 7) / 8; };
    // Rows of each pass: (width, height) of the pass.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> passes;
    if (interlace == 0) {
        passes.push_back({width, height});
    } else {
        // Each pass is first column, first row, column step and row step.
        static constexpr int kAdam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& a : kAdam7) {
            // Counts the columns of the pass, rounding up: width 10 with start 4 and step 8 gives
            // (10 - 4 + 7) / 8 = 1. A picture that ends before the start has none, and an empty
            // pass is left out because it has no rows and so no filter bytes.
            std::uint64_t pw = width > std::uint32_t(a[0]) ? (width - a[0] + a[2] - 1) / a[2] : 0;
            std::uint64_t ph = height > std::uint32_t(a[1]) ? (height - a[1] + a[3] - 1) / a[3] : 0;
            if (pw && ph) passes.push_back({pw, ph});
        }
    }
    std::uint64_t expected = 0;
    // Each row is preceded by one filter byte.
    for (auto [pw, ph] : passes) expected += ph * (1 + rowBytes(pw));
    // Tested before the buffer is allocated, since the size comes from the header alone.
    if (expected > (std::uint64_t(1) << 28)) return false;  // far beyond any logo
    // The spare byte exposes a stream that is too long: it yields more than expected or does not
    // reach its end.
    std::string raw(static_cast<std::size_t>(expected) + 1, '\0');
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(idat.data());
    z.avail_in = static_cast<uInt>(idat.size());
    z.next_out = reinterpret_cast<Bytef*>(raw.data());
    z.avail_out = static_cast<uInt>(raw.size());
    // One call is enough, as the whole input and the whole output buffer are at hand; anything but
    // Z_STREAM_END means damaged, short or excess data.
    int r = inflate(&z, Z_FINISH);
    std::uint64_t got = z.total_out;
    inflateEnd(&z);
    if (r != Z_STREAM_END || got != expected) return false;
    std::uint64_t at = 0;
    for (auto [pw, ph] : passes)
        for (std::uint64_t row = 0; row < ph; ++row) {
            // at stands on the filter byte of the row; PNG defines filters 0 to 4.
            if (static_cast<unsigned char>(raw[static_cast<std::size_t>(at)]) > 4) return false;
            at += 1 + rowBytes(pw);
        }
    return true;
}

}  // namespace

namespace vs::print {

// Gives the width in report units: 30 points are 40 units. It uses the same font choice and text
// conversion as RenderPdf, so a layout measured here agrees with the printed text.
double TextWidth(const std::string& Text, const std::string& FontName, double FontSize, TFontStyles Style) {
    static Measurer measurer;
    return WidthOf(measurer.Font(BaseFont(FontName, Style)), Utf8ToWin1252(Text), FontSize) / kPt;
}

void RenderPdf(const std::vector<TReportPage>& Pages, const std::string& FileName, const std::string& Title) {
    HaruError error;
    HPDF_Doc pdf = HPDF_New(OnHaruError, &error);
    if (!pdf) throw EReportError("Não foi possível criar o documento PDF " + FileName);
    // Frees the document on each way out, the throws included. It is declared after error and so
    // destroyed before it, which keeps the callback's pointer valid during HPDF_Free.
    struct Guard {
        HPDF_Doc d;
        ~Guard() { HPDF_Free(d); }
    } guard{pdf};
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    HPDF_SetInfoAttr(pdf, HPDF_INFO_CREATOR, "Velmorra Suprimentos");
    if (!Title.empty()) HPDF_SetInfoAttr(pdf, HPDF_INFO_TITLE, Utf8ToWin1252(Title).c_str());

    std::map<std::string, HPDF_Font> fonts;
    // Looks each font up once per document. The fonts of Measurer cannot be used here because they
    // belong to another document.
    auto font = [&](const std::string& base) {
        auto it = fonts.find(base);
        if (it != fonts.end()) return it->second;
        return fonts[base] = HPDF_GetFont(pdf, base.c_str(), "WinAnsiEncoding");
    };

    for (const TReportPage& p : Pages) {
        HPDF_Page page = HPDF_AddPage(pdf);
        double H = p.Height * kPt;
        HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(p.Width * kPt));
        HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(H));
        for (const TReportBandPrint& b : p.Bands) {
            for (const TReportItem& it : b.Items) {
                // PDF counts y upwards from the bottom of the page, so y is the item's top edge
                // and y - h its bottom: an item at Top 96 on a page 842 points high has y = 842 -
                // 72 = 770.
                double x = it.Left * kPt, y = H - it.Top * kPt, w = it.Width * kPt, h = it.Height * kPt;
                switch (it.Kind) {
                    case TReportItemKind::Text: {
                        if (it.Text.empty()) break;
                        HPDF_Font f = font(BaseFont(it.FontName, it.FontStyle));
                        std::string ansi = Utf8ToWin1252(it.Text);
                        double tw = WidthOf(f, ansi, it.FontSize);
                        double tx = x;
                        if (it.Alignment == taRightJustify) tx = x + w - tw;
                        else if (it.Alignment == taCenter) tx = x + (w - tw) / 2.0;
                        // The item gives the top of the text but TextOut wants the baseline, so
                        // the font's ascent, in thousandths of the size, is taken off.
                        double ascent = HPDF_Font_GetAscent(f) * it.FontSize / 1000.0;
                        double baseline = y - ascent;
                        SetColor(page, it.Color, false);
                        HPDF_Page_BeginText(page);
                        HPDF_Page_SetFontAndSize(page, f, static_cast<HPDF_REAL>(it.FontSize));
                        HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(tx), static_cast<HPDF_REAL>(baseline), ansi.c_str());
                        HPDF_Page_EndText(page);
                        if (it.FontStyle.Contains(fsUnderline) || it.FontStyle.Contains(fsStrikeOut)) {
                            SetColor(page, it.Color, true);
                            // The stroke grows with the font: 9 points give a line of 0.5. With
                            // both styles set, only the underline is drawn.
                            HPDF_Page_SetLineWidth(page, static_cast<HPDF_REAL>(it.FontSize / 18.0));
                            double ly = it.FontStyle.Contains(fsUnderline) ? baseline - it.FontSize / 10.0
                                                                           : baseline + it.FontSize / 3.0;
                            HPDF_Page_MoveTo(page, static_cast<HPDF_REAL>(tx), static_cast<HPDF_REAL>(ly));
                            HPDF_Page_LineTo(page, static_cast<HPDF_REAL>(tx + tw), static_cast<HPDF_REAL>(ly));
                            HPDF_Page_Stroke(page);
                        }
                        break;
                    }
                    case TReportItemKind::Line:
                        SetColor(page, it.Color, true);
                        HPDF_Page_SetLineWidth(page, static_cast<HPDF_REAL>(it.PenWidth * kPt));
                        HPDF_Page_MoveTo(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y));
                        // Runs from the top left to the bottom right corner of the item; zero
                        // height or width makes it horizontal or vertical.
                        HPDF_Page_LineTo(page, static_cast<HPDF_REAL>(x + w), static_cast<HPDF_REAL>(y - h));
                        HPDF_Page_Stroke(page);
                        break;
                    case TReportItemKind::Rectangle:
                        SetColor(page, it.Color, true);
                        HPDF_Page_SetLineWidth(page, static_cast<HPDF_REAL>(it.PenWidth * kPt));
                        // The rectangle is given by its lower left corner, hence y - h.
                        HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y - h),
                                            static_cast<HPDF_REAL>(w), static_cast<HPDF_REAL>(h));
                        HPDF_Page_Stroke(page);
                        break;
                    case TReportItemKind::BarCode:
                        // Each run only adds a rectangle to the current path; the single Fill
                        // after the loop paints them together.
                        SetColor(page, it.Color, false);
                        for (const auto& [left, width] : vs::print::BarRuns(it))
                            HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(left * kPt), static_cast<HPDF_REAL>(y - h),
                                                static_cast<HPDF_REAL>(width * kPt), static_cast<HPDF_REAL>(h));
                        if (!it.Bars.empty()) HPDF_Page_Fill(page);
                        break;
                    case TReportItemKind::Image: {
                        HPDF_Image img = nullptr;
                        auto size = static_cast<HPDF_UINT>(it.Image.size());
                        // A PNG is checked as a whole before the library sees it, a JPEG only by
                        // its first two bytes. Other data leaves img null.
                        if (SoundPng(it.Image))
                            img = HPDF_LoadPngImageFromMem(pdf, it.Image.data(), size);
                        else if (StartsWith(it.Image, "\xFF\xD8", 2))
                            img = HPDF_LoadJpegImageFromMem(pdf, it.Image.data(), size);
                        if (!img) {
                            // A picture the writer cannot read leaves its place empty.
                            HPDF_ResetError(pdf);
                            // The local record must be cleared along with the library's own
                            // status, or the test after the switch would end the whole document
                            // for one bad picture.
                            error = {};
                            break;
                        }
                        // One picture pixel counts as one report unit.
                        double iw = HPDF_Image_GetWidth(img) * kPt, ih = HPDF_Image_GetHeight(img) * kPt;
                        if (it.Stretch || iw <= 0 || ih <= 0) {
                            iw = w;
                            ih = h;
                        } else if (iw > w || ih > h) {
                            // Shrinks by the tighter side and keeps the proportions: 200 x 100 in
                            // a box of 100 x 100 gets s = 0.5 and prints 100 x 50. Smaller
                            // pictures are not enlarged.
                            double s = std::min(w / iw, h / ih);
                            iw *= s;
                            ih *= s;
                        }
                        // The picture is placed by its lower left corner; y - ih lines its top up
                        // with the top of the item.
                        HPDF_Page_DrawImage(page, img, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y - ih),
                                            static_cast<HPDF_REAL>(iw), static_cast<HPDF_REAL>(ih));
                        break;
                    }
                }
                // Tested after each item, so the first recorded failure stops the work before a
                // file is written.
                if (error.error) {
                    throw EReportError("Erro ao montar o PDF " + FileName + " (código " + IntToHex(error.error, 4) + ")");
                }
            }
        }
    }
    if (Pages.empty()) HPDF_AddPage(pdf);  // a PDF file holds at least one page
    // Also looks at error, which catches failures that no item check has seen, such as those on a
    // page without items.
    if (HPDF_SaveToFile(pdf, FileName.c_str()) != HPDF_OK || error.error)
        throw EReportError("Não foi possível gravar o arquivo PDF " + FileName);
}

}  // namespace vs::print
