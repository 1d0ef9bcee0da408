/*
 * Draws prepared report pages into 8-bit grey bitmaps and converts such bitmaps to and from PNG.
 * RenderPageImage starts from a white page, walks the items of the bands and hands each one to a
 * painter for text, rectangles or pictures. The painters scale report units to pixels, clip at the
 * page edges and keep the darker of the old and the new pixel, so the order of overlapping items
 * does not change the result. Text takes its faces from one process-wide FreeType cache and holds
 * that cache's lock while it measures and draws.
 */
#include "platform/print/PageImage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/rtl/SysUtils.h"

namespace vs::print {

namespace {

// The family is picked by substrings of the lower-case name, the fixed-width ones first. A name
// with both "serif" and "sans", such as "MS Sans Serif", stays with DejaVuSans.
std::string FontFile(const std::string& name, TFontStyles style) {
    std::string n = LowerCase(name);
    bool bold = style.Contains(fsBold), italic = style.Contains(fsItalic);
    std::string familia = "DejaVuSans", obliquo = "Oblique";
    if (n.find("courier") != std::string::npos || n.find("mono") != std::string::npos ||
        n.find("consol") != std::string::npos || n.find("fixed") != std::string::npos)
        familia = "DejaVuSansMono";
    else if ((n.find("times") != std::string::npos || n.find("serif") != std::string::npos ||
              n.find("roman") != std::string::npos) && n.find("sans") == std::string::npos) {
        familia = "DejaVuSerif";
        // The slanted serif files end in Italic and not Oblique, as in DejaVuSerif-BoldItalic.ttf.
        obliquo = "Italic";
    }
    std::string sufixo = bold && italic ? "-Bold" + obliquo : bold ? "-Bold" : italic ? "-" + obliquo : "";
    const char* dir = std::getenv("VS_FONT_DIR");
    // An empty VS_FONT_DIR counts as unset.
    return std::string(dir && *dir ? dir : "/usr/share/fonts/truetype/dejavu") + "/" + familia + sufixo + ".ttf";
}

// One FreeType library and its faces for the whole process, used under a lock.
struct Fontes {
    // Must be held from the call of Face until the caller is done with the returned face, because
    // pixel size and glyph slot are state inside the shared face.
    std::mutex m;
    FT_Library lib = nullptr;
    std::map<std::string, FT_Face> faces;
    // The faces belong to the library, so they are released before it.
    ~Fontes() {
        for (auto& [k, f] : faces) FT_Done_Face(f);
        if (lib) FT_Done_FreeType(lib);
    }
    // Starts FreeType on first use and opens each requested file once. A failure throws and leaves
    // no entry in the map, so a later call tries again.
    FT_Face Face(const std::string& file) {
        if (!lib && FT_Init_FreeType(&lib)) throw EReportError("Não foi possível iniciar o FreeType");
        auto it = faces.find(file);
        if (it != faces.end()) return it->second;
        FT_Face f = nullptr;
        // The fallback cuts the name at the style's dash: DejaVuSans-Bold.ttf becomes
        // DejaVuSans.ttf. The dash is searched for after the last slash, so one in the folder name
        // does not matter.
        if (FT_New_Face(lib, file.c_str(), 0, &f)) {
            // Without the style's own file the regular face of the family stands in.
            std::string regular = file.substr(0, file.find('-', file.rfind('/'))) + ".ttf";
            if (regular == file || FT_New_Face(lib, regular.c_str(), 0, &f))
                throw EReportError("Fonte não encontrada para a imagem da página: " + file);
        }
        // Stored under the requested name even when the regular face stands in, so the fallback is
        // looked up only once per style.
        return faces[file] = f;
    }
};
Fontes& TodasFontes() {
    static Fontes f;
    return f;
}

// Decodes UTF-8 without rejecting anything: a byte that starts no sequence passes as the code
// point of its own value, and a sequence cut off by the end of the text yields the bits it has. C3
// A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
std::u32string CodePoints(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

// Red sits in the lowest byte of a TColor and bits above the low 24 are ignored. The weights add
// up to 1, so the result fits a byte; pure red gives 76.
uint8_t Cinza(TColor c) {
    auto v = static_cast<uint32_t>(c);
    double r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF;
    return static_cast<uint8_t>(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
}

// Fills [x0, x1) x [y0, y1). After clipping, an empty or reversed range draws nothing, and a light
// colour never erases a darker pixel.
void Retangulo(TPageImage& img, int x0, int y0, int x1, int y1, uint8_t cor) {
    x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(img.Width, x1), y1 = std::min(img.Height, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) img.Pixel(x, y) = std::min(img.Pixel(x, y), cor);
}

void Texto(TPageImage& img, const TReportItem& it, double s) {
    Fontes& f = TodasFontes();
    // Held to the end of the drawing: another thread setting the size or loading a glyph in the
    // same face would spoil both passes below.
    std::lock_guard<std::mutex> lock(f.m);
    FT_Face face = f.Face(FontFile(it.FontName, it.FontStyle));
    // Points to pixels at 96 per inch, times the scale.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1.0, std::round(it.FontSize * 96.0 / 72.0 * s))));
    std::u32string cps = CodePoints(it.Text);
    // The first pass only measures, since right and centred texts need the full width before the
    // first glyph is placed. Advances come in 1/64 pixel. A character that fails to load adds no
    // width here and is skipped in the drawing pass as well.
    double largura = 0;
    for (char32_t c : cps)
        if (!FT_Load_Char(face, c, FT_LOAD_DEFAULT)) largura += face->glyph->advance.x / 64.0;
    double x = it.Left * s, w = it.Width * s;
    if (it.Alignment == taRightJustify) x += w - largura;
    else if (it.Alignment == taCenter) x += (w - largura) / 2.0;
    // The item's Top is the top of the text line, so the baseline lies one ascender below it.
    double base = it.Top * s + face->size->metrics.ascender / 64.0;
    uint8_t tinta = Cinza(it.Color);
    // Text is cut at the left and right edges of its item, rounded outwards so that partly covered
    // pixel columns stay.
    int clipX0 = static_cast<int>(std::floor(it.Left * s)), clipX1 = static_cast<int>(std::ceil((it.Left + it.Width) * s));
    for (char32_t c : cps) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER)) continue;
        FT_GlyphSlot g = face->glyph;
        // bitmap_top counts upwards from the baseline while rows count downwards, hence the
        // subtraction.
        int gx = static_cast<int>(std::lround(x)) + g->bitmap_left, gy = static_cast<int>(std::lround(base)) - g->bitmap_top;
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                int px = gx + static_cast<int>(col), py = gy + static_cast<int>(r);
                if (px < 0 || py < 0 || px >= img.Width || py >= img.Height || px < clipX0 || px >= clipX1) continue;
                unsigned a = g->bitmap.buffer[r * static_cast<unsigned>(g->bitmap.pitch) + col];
                // Blends the ink over white by the glyph's coverage: black ink at coverage 128
                // gives 255 - 128 = 127.
                uint8_t v = static_cast<uint8_t>(255 - (255 - tinta) * a / 255);
                img.Pixel(px, py) = std::min(img.Pixel(px, py), v);
            }
        x += g->advance.x / 64.0;
    }
}

void Figura(TPageImage& img, const TReportItem& it, double s) {
    if (it.Image.empty()) return;
    TPageImage pic;
    try {
        pic = DecodePng(it.Image);
    } catch (const EReportError&) {
        return;  // a picture that is no PNG prints nothing here
    }
    // Without Stretch one picture pixel counts as one report unit, so only the scale changes its
    // size.
    int w = it.Stretch ? static_cast<int>(std::lround(it.Width * s)) : static_cast<int>(std::lround(pic.Width * s));
    int h = it.Stretch ? static_cast<int>(std::lround(it.Height * s)) : static_cast<int>(std::lround(pic.Height * s));
    int x0 = static_cast<int>(std::lround(it.Left * s)), y0 = static_cast<int>(std::lround(it.Top * s));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int px = x0 + x, py = y0 + y;
            if (px < 0 || py < 0 || px >= img.Width || py >= img.Height) continue;
            // Takes the nearest source pixel, rounding down: a picture 100 wide drawn 50 wide
            // reads column 20 for x = 10.
            int sx = std::min(pic.Width - 1, x * pic.Width / std::max(1, w));
            int sy = std::min(pic.Height - 1, y * pic.Height / std::max(1, h));
            img.Pixel(px, py) = std::min(img.Pixel(px, py), pic.Pixel(sx, sy));
        }
}

}  // namespace

TPageImage TPageImage::Copy(int x0, int y0, int x1, int y1, int NewWidth, int NewHeight) const {
    TPageImage r;
    r.Width = std::max(0, NewWidth);
    r.Height = std::max(0, NewHeight);
    // Starts white, so target pixels whose source lies outside this image stay white, as does the
    // whole result for an empty source rectangle.
    r.Pixels.assign(static_cast<size_t>(r.Width) * r.Height, 255);
    int sw = x1 - x0, sh = y1 - y0;
    if (sw <= 0 || sh <= 0) return r;
    for (int y = 0; y < r.Height; ++y)
        for (int x = 0; x < r.Width; ++x) {
            int sx = x0 + x * sw / r.Width, sy = y0 + y * sh / r.Height;
            if (sx >= 0 && sy >= 0 && sx < Width && sy < Height) r.Pixel(x, y) = Pixel(sx, sy);
        }
    return r;
}

TPageImage RenderPageImage(const TReportPage& Page, double s) {
    TPageImage img;
    img.Width = static_cast<int>(std::lround(Page.Width * s));
    img.Height = static_cast<int>(std::lround(Page.Height * s));
    img.Pixels.assign(static_cast<size_t>(img.Width) * img.Height, 255);
    for (const TReportBandPrint& b : Page.Bands)
        for (const TReportItem& it : b.Items) {
            int x0 = static_cast<int>(std::lround(it.Left * s)), y0 = static_cast<int>(std::lround(it.Top * s));
            int x1 = static_cast<int>(std::lround((it.Left + it.Width) * s)), y1 = static_cast<int>(std::lround((it.Top + it.Height) * s));
            // At least one pixel, so thin lines survive a small scale.
            int pen = std::max(1, static_cast<int>(std::lround(it.PenWidth * s)));
            uint8_t cor = Cinza(it.Color);
            switch (it.Kind) {
                case TReportItemKind::Text:
                    if (!it.Text.empty()) Texto(img, it, s);
                    break;
                case TReportItemKind::Line:
                    // A line of zero height or width gets its thickness from the pen, growing down
                    // or to the right, and is at least one pixel long.
                    if (it.Height == 0) Retangulo(img, x0, y0, std::max(x1, x0 + 1), y0 + pen, cor);
                    else if (it.Width == 0) Retangulo(img, x0, y0, x0 + pen, std::max(y1, y0 + 1), cor);
                    else Retangulo(img, x0, y0, x1, y1, cor);
                    break;
                case TReportItemKind::Rectangle:
                    // Four strips inside the box; they may overlap at the corners because painting
                    // the same grey twice changes nothing.
                    Retangulo(img, x0, y0, x1, y0 + pen, cor);
                    Retangulo(img, x0, y1 - pen, x1, y1, cor);
                    Retangulo(img, x0, y0, x0 + pen, y1, cor);
                    Retangulo(img, x1 - pen, y0, x1, y1, cor);
                    break;
                case TReportItemKind::Image:
                    Figura(img, it, s);
                    break;
                case TReportItemKind::BarCode:
                    // Both edges are rounded from their own position, so errors do not add up
                    // along the code: left 10.4 and width 1.2 at scale 1 fill pixels 10 and 11.
                    // The minimum of one pixel keeps narrow bars visible.
                    for (const auto& [left, width] : BarRuns(it))
                        Retangulo(img, static_cast<int>(std::lround(left * s)), y0,
                                  std::max(static_cast<int>(std::lround((left + width) * s)), static_cast<int>(std::lround(left * s)) + 1),
                                  y1, cor);
                    break;
            }
        }
    return img;
}

void ToMonochrome(TPageImage& Image) {
    for (uint8_t& p : Image.Pixels) p = p < 128 ? 0 : 255;
}

TBytes EncodePng(const TPageImage& Image, bool Monochrome) {
    png_image pi;
    std::memset(&pi, 0, sizeof pi);
    pi.version = PNG_IMAGE_VERSION;
    pi.width = static_cast<png_uint_32>(Image.Width);
    pi.height = static_cast<png_uint_32>(Image.Height);
    pi.format = PNG_FORMAT_GRAY;
    // Works on a copy, so the threshold leaves the caller's image as it was.
    std::vector<uint8_t> px = Image.Pixels;
    if (Monochrome)
        for (uint8_t& p : px) p = p < 128 ? 0 : 255;
    // The first call has no buffer and only reports the size needed; the second writes and sets
    // the size really used, to which the result is trimmed.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&pi, nullptr, &size, 0, px.data(), 0, nullptr))
        throw EReportError("Não foi possível gravar a imagem PNG");
    TBytes out(size);
    if (!png_image_write_to_memory(&pi, out.data(), &size, 0, px.data(), 0, nullptr))
        throw EReportError("Não foi possível gravar a imagem PNG");
    out.resize(size);
    return out;
}

TPageImage DecodePng(const TBytes& Png) {
    png_image pi;
    std::memset(&pi, 0, sizeof pi);
    pi.version = PNG_IMAGE_VERSION;
    if (Png.size() < 8 || !png_image_begin_read_from_memory(&pi, Png.data(), Png.size()))
        throw EReportError("Imagem PNG inválida");
    // Set after the header is read and before PNG_IMAGE_SIZE, which computes the buffer from this
    // format: one grey byte per pixel, rows without padding, as Pixel() expects.
    pi.format = PNG_FORMAT_GRAY;
    TPageImage img;
    img.Width = static_cast<int>(pi.width);
    img.Height = static_cast<int>(pi.height);
    img.Pixels.resize(PNG_IMAGE_SIZE(pi));
    // Transparent parts are blended with this white, the colour of an empty page.
    png_color fundo{255, 255, 255};
    if (!png_image_finish_read(&pi, &fundo, img.Pixels.data(), 0, nullptr)) {
        png_image_free(&pi);
        throw EReportError("Imagem PNG inválida");
    }
    return img;
}

}  // namespace vs::print
