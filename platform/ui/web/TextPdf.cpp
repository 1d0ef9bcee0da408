#include "platform/ui/web/TextPdf.h"

#include <hpdf.h>

#include <algorithm>
#include <vector>

#include "platform/rtl/Encoding.h"

namespace vs::ui::web {

bool WriteTextPdf(const std::string& Text, const std::string& Title, const std::string& File) {
    constexpr int kLines = 66;
    constexpr double kSize = 9, kStep = 11, kMargin = 28, kWidth = 0.6 * kSize;
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    auto end = [&] {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (static_cast<int>(pages.back().size()) == kLines) pages.emplace_back();
        pages.back().push_back(Utf8ToWin1252(line));
        line.clear();
    };
    for (char c : Text) {
        if (c == '\n') {
            end();
        } else if (c == '\f') {
            if (!line.empty()) end();
            pages.emplace_back();
        } else {
            line += c;
        }
    }
    if (!line.empty()) end();
    while (pages.size() > 1 && pages.back().empty()) pages.pop_back();
    HPDF_STATUS failed = 0;
    HPDF_Doc doc = HPDF_New([](HPDF_STATUS e, HPDF_STATUS, void* d) { *static_cast<HPDF_STATUS*>(d) = e; }, &failed);
    if (!doc) return false;
    HPDF_SetInfoAttr(doc, HPDF_INFO_TITLE, Utf8ToWin1252(Title).c_str());
    HPDF_Font font = HPDF_GetFont(doc, "Courier", "WinAnsiEncoding");
    for (const auto& p : pages) {
        size_t columns = 80;
        for (const auto& l : p) columns = std::max(columns, l.size());
        HPDF_Page page = HPDF_AddPage(doc);
        double height = 2 * kMargin + kLines * kStep;
        HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(2 * kMargin + columns * kWidth));
        HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(height));
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(kSize));
        for (size_t i = 0; i < p.size(); ++i)
            if (!p[i].empty())
                HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(kMargin),
                                  static_cast<HPDF_REAL>(height - kMargin - (i + 1) * kStep), p[i].c_str());
        HPDF_Page_EndText(page);
    }
    HPDF_STATUS st = HPDF_SaveToFile(doc, File.c_str());
    HPDF_Free(doc);
    return st == HPDF_OK && !failed;
}

}  // namespace vs::ui::web
