/*
 * Splits a text into pages of lines and places the lines on a fixed grid for WriteMonospacedPdf.
 */
#include "platform/ui/web/TextPdf.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/Encoding.h"
#include "platform/ui/TextPdf.h"

namespace vs::ui::web {

bool WriteTextPdf(const std::string& Text, const std::string& Title, const std::string& File) {
    constexpr int kLines = 66;
    // A page of 80 columns is 2 * 28 + 80 * 5.4 = 488 wide and 2 * 28 + 66 * 11 = 782 high.
    constexpr double kSize = 9, kStep = 11, kMargin = 28, kWidth = 0.6 * kSize;
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    auto end = [&] {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A full page is followed by a new one only when another line comes, so exactly 66 lines
        // stay on one page.
        if (static_cast<int>(pages.back().size()) == kLines) pages.emplace_back();
        // Windows-1252 has one byte per character, so size() counts columns below.
        pages.back().push_back(Utf8ToWin1252(line));
        line.clear();
    };
    for (char c : Text) {
        if (c == '\n') {
            end();
        } else if (c == '\f') {
            // After a line break nothing is pending, and the form feed adds no empty line.
            if (!line.empty()) end();
            pages.emplace_back();
        } else {
            line += c;
        }
    }
    if (!line.empty()) end();
    while (pages.size() > 1 && pages.back().empty()) pages.pop_back();
    std::vector<MonospacedPage> out;
    out.reserve(pages.size());
    for (const auto& p : pages) {
        size_t columns = 80;
        for (const auto& l : p) columns = std::max(columns, l.size());
        MonospacedPage& page = out.emplace_back();
        page.width = 2 * kMargin + static_cast<double>(columns) * kWidth;
        page.height = 2 * kMargin + kLines * kStep;
        for (size_t i = 0; i < p.size(); ++i)
            if (!p[i].empty())
                page.runs.push_back({kMargin, page.height - kMargin - static_cast<double>(i + 1) * kStep, false, p[i]});
    }
    return WriteMonospacedPdf(out, kSize, Utf8ToWin1252(Title), File);
}

}  // namespace vs::ui::web
