#pragma once
// Page images of prepared report pages: a grey bitmap (0 black, 255 white) at one pixel per
// report unit times the scale, with texts in the DejaVu fonts (FreeType; sans, serif or mono by
// the font name, as the PDF picks Helvetica, Times or Courier), lines, frames and PNG pictures;
// and PNG files of such images (grey or one bit per pixel).
//
//     vs::print::TPageImage img = vs::print::RenderPageImage(report->Pages()[0]);
//     TBytes png = vs::print::EncodePng(img, /*Monochrome=*/true);

#include <cstdint>
#include <string>
#include <vector>

#include "platform/print/Report.h"

namespace vs::print {

struct TPageImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;  // row by row
    uint8_t Pixel(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
    uint8_t& Pixel(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
    // A copy of the rectangle [x0, x1) x [y0, y1) scaled to NewWidth x NewHeight (nearest pixel).
    TPageImage Copy(int x0, int y0, int x1, int y1, int NewWidth, int NewHeight) const;
};

// EReportError when no font file is found (VS_FONT_DIR names another folder of DejaVu fonts).
TPageImage RenderPageImage(const TReportPage& Page, double Scale = 1.0);
// Every pixel darker than mid-grey becomes black, the rest white.
void ToMonochrome(TPageImage& Image);
TBytes EncodePng(const TPageImage& Image, bool Monochrome = false);
// A PNG picture as a grey image (colours by luminance, transparency over white); EReportError
// when the bytes are no PNG.
TPageImage DecodePng(const TBytes& Png);

}  // namespace vs::print
