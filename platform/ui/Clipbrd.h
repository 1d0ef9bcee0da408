#pragma once
// The clipboard, kept by the UI driver.

#include <string>

class TClipboard {
public:
    std::string AsText() const;
    void SetAsText(const std::string& Value);
    void Clear() { SetAsText(""); }
};

TClipboard* Clipboard();
