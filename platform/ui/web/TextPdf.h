#pragma once
// A print job's text as the PDF the browser shows: one monospaced page per form feed, long pages
// broken at 66 lines. False when the file could not be written.

#include <string>

namespace vs::ui::web {

bool WriteTextPdf(const std::string& Text, const std::string& Title, const std::string& File);

}  // namespace vs::ui::web
