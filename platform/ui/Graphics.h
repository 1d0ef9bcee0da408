#pragma once
// Pictures and bitmaps: nothing is drawn, so a picture only remembers the file it was loaded
// from (glyphs, logos, backgrounds).

#include <string>
#include <vector>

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

// A picture put on a canvas, where it was put.
struct TCanvasPicture {
    int X = 0, Y = 0;
    const TPicture* Picture = nullptr;
    std::string FileName;  // the picture's file when it was drawn
};

// What a drawing handler paints with. Nothing is painted: the brush and font a handler leaves
// are what the cell is shown with, and the pictures drawn are kept in Drawn().
class TCanvas {
public:
    TBrush* Brush() { return &brush_; }
    TFont* Font() { return &font_; }
    // Draws the picture with its top left corner at X, Y (nothing for nullptr).
    void Draw(int X, int Y, const TPicture* Graphic) {
        if (Graphic) drawn_.push_back({X, Y, Graphic, Graphic->FileName()});
    }
    const std::vector<TCanvasPicture>& Drawn() const { return drawn_; }
    void ClearDrawn() { drawn_.clear(); }

private:
    TBrush brush_;
    TFont font_;
    std::vector<TCanvasPicture> drawn_;
};
