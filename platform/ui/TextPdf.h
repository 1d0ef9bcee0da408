#pragma once
// Pages of monospaced text as a PDF in the standard Courier fonts (WinAnsi encoding), written
// directly: the dot-matrix printer's PDF and the browser's printed jobs. The file holds nothing
// of when or after what it was written, so the same pages give the same bytes.

#include <string>
#include <vector>

namespace vs::ui {

struct MonospacedRun {
    double x = 0, y = 0;  // where the run's baseline starts, in points from the page's bottom left
    bool bold = false;
    std::string text;     // Windows-1252
};

struct MonospacedPage {
    double width = 0, height = 0;  // points
    std::vector<MonospacedRun> runs;
};

// False when the file could not be written.
bool WriteMonospacedPdf(const std::vector<MonospacedPage>& pages, double fontSize, const std::string& title,
                        const std::string& file);

}  // namespace vs::ui
