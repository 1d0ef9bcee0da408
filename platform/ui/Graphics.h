#pragma once
// Pictures and bitmaps: nothing is drawn, so a picture only remembers the file it was loaded
// from (glyphs, logos, backgrounds).

#include <string>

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
