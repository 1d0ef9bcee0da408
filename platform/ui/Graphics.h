#pragma once
// Pictures and bitmaps: nothing is drawn, so a picture only remembers the file it was loaded
// from (glyphs, logos, backgrounds).

#include <string>

#include "platform/ui/Types.h"

class TPicture {
public:
    // Raises EFOpenError when the file does not exist.
    void LoadFromFile(const std::string& FileName);
    void Clear() { fileName_.clear(); }
    bool Empty() const { return fileName_.empty(); }
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
};

using TBitmap = TPicture;

// A rectangle in pixels, as drawing events receive it.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TBrush {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }

private:
    TColor color_ = clWindow;
};

// What a drawing handler paints with. Nothing is painted: the brush and font a handler leaves
// are what the cell is shown with.
class TCanvas {
public:
    TBrush* Brush() { return &brush_; }
    TFont* Font() { return &font_; }

private:
    TBrush brush_;
    TFont font_;
};
