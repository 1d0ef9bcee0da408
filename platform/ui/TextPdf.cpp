/*
 * Builds a whole PDF in one memory string and writes it to disk at the end. Each object's byte
 * offset is noted as the object is started, and the cross-reference table that closes the document
 * is made from those offsets, so nothing may be inserted into the string before an object already
 * started. Numbers and text pass through two small helpers that keep them valid PDF syntax.
 */
#include "platform/ui/TextPdf.h"

#include <charconv>
#include <cstdio>
#include <fstream>

namespace vs::ui {

namespace {

// Uses to_chars, which ignores the locale, so the decimal separator is a point whatever the
// program's language. 595.28 comes out of to_chars as "595.280" and is written as "595.28".
void Number(std::string& out, double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    char* end = r.ptr;
    while (end > buf && end[-1] == '0') --end;
    // The zero-trimming loop stops at the point, so 100.000 becomes "100." and then "100", keeping
    // its whole-number zeros.
    if (end > buf && end[-1] == '.') --end;
    // A tiny negative such as -0.0004 rounds to "-0.000" and is trimmed to "-0"; it is written as
    // plain "0".
    if (end == buf + 2 && buf[0] == '-' && buf[1] == '0') end = buf + 1, buf[0] = '0';
    out.append(buf, end);
}

// A literal string: the delimiters and the backslash escaped, bytes outside printable ASCII in
// octal (a bare CR would be read as a line end).
void Literal(std::string& out, const std::string& s) {
    out += '(';
    // Unsigned, so that byte 0xE7 is 231 and prints as \347; a negative value would not fit three
    // octal digits.
    for (unsigned char c : s) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += ')';
}

}  // namespace

bool WriteMonospacedPdf(const std::vector<MonospacedPage>& pages, double fontSize, const std::string& title,
                        const std::string& file) {
    // Objects: 1 catalog, 2 page tree, 3 and 4 the fonts, 5 the document's information, then a
    // page and its contents for each page.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> at;
    auto object = [&](std::size_t n) {
        if (at.size() < n) at.resize(n);
        at[n - 1] = pdf.size();
        pdf += std::to_string(n);
        pdf += " 0 obj\n";
    };
    // Page i is object 6 + 2i and its contents the next one, so the page tree can name pages not
    // yet written: three pages give 6, 8 and 10.
    const std::size_t first = 6;
    object(1);
    pdf += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    object(2);
    pdf += "<< /Type /Pages /Kids [";
    for (std::size_t i = 0; i < pages.size(); ++i) pdf += (i ? " " : "") + std::to_string(first + 2 * i) + " 0 R";
    pdf += "] /Count " + std::to_string(pages.size()) + " >>\nendobj\n";
    object(3);
    pdf += "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>\nendobj\n";
    object(4);
    pdf += "<< /Type /Font /Subtype /Type1 /BaseFont /Courier-Bold /Encoding /WinAnsiEncoding >>\nendobj\n";
    object(5);
    pdf += "<< /Producer (Velmorra Suprimentos)";
    if (!title.empty()) {
        pdf += " /Title ";
        Literal(pdf, title);
    }
    pdf += " >>\nendobj\n";
    std::string content;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const MonospacedPage& p = pages[i];
        const std::size_t n = first + 2 * i;
        object(n);
        pdf += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        Number(pdf, p.width);
        pdf += ' ';
        Number(pdf, p.height);
        pdf += "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> /ProcSet [/PDF /Text] >> /Contents " +
               std::to_string(n + 1) + " 0 R >>\nendobj\n";
        content.clear();
        // A page without runs still gets a contents object, with an empty stream, because its page
        // object refers to it.
        if (!p.runs.empty()) {
            content += "BT\n";
            // Zero matches neither font, so the first run of each page selects one; a font choice
            // does not carry over between pages.
            int font = 0;
            for (const MonospacedRun& r : p.runs) {
                if (font != (r.bold ? 2 : 1)) {
                    font = r.bold ? 2 : 1;
                    content += font == 2 ? "/F2 " : "/F1 ";
                    Number(content, fontSize);
                    content += " Tf\n";
                }
                // Tm sets an absolute position, so runs may come in any order.
                content += "1 0 0 1 ";
                Number(content, r.x);
                content += ' ';
                Number(content, r.y);
                content += " Tm ";
                Literal(content, r.text);
                content += " Tj\n";
            }
            content += "ET\n";
        }
        object(n + 1);
        // The line end before endstream is not part of the length.
        pdf += "<< /Length " + std::to_string(content.size()) + " >>\nstream\n";
        pdf += content;
        pdf += "\nendstream\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // One more than the objects written, for the free entry of object 0.
    pdf += "xref\n0 " + std::to_string(at.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t o : at) {
        char buf[24];
        // Readers seek by entry number, so each entry must be exactly 20 bytes, including the
        // space before the line end.
        std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", o);
        pdf += buf;
    }
    pdf += "trailer\n<< /Size " + std::to_string(at.size() + 1) + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    // Binary mode keeps line ends untranslated; an added CR would shift the recorded offsets.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
    out.close();
    // Checked after close, so a failed open, write or final flush gives false.
    return static_cast<bool>(out);
}

}  // namespace vs::ui
