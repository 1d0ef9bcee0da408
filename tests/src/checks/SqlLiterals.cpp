/*
 * Finds SQL statements in C++ source text by reading characters, without parsing the language.
 * ScanSourceTree feeds the files under src to ScanSqlLiterals, which first gathers neighbouring
 * string literals into runs, noting their offsets and the characters around them, and then judges
 * the runs in a second pass. StartsStatement does the judging, by the first word and the blank
 * after it. The second pass goes back to the source through the stored offsets, so the text must
 * stay unchanged between the two.
 */
#include "tests/src/checks/SqlLiterals.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rtl/SysUtils.h"

namespace vs::checks {

namespace {

bool StartsStatement(const std::string& text) {
    std::size_t i = 0;
    for (;;) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (text.compare(i, 2, "/*") == 0) {
            std::size_t end = text.find("*/", i + 2);
            // A comment that does not close within the text leaves nothing to judge.
            if (end == std::string::npos) return false;
            i = end + 2;
            continue;
        }
        break;
    }
    std::string word;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
    // the word alone ("Select", a caption) is no statement: something must follow it
    if (i >= text.size() || !std::isspace(static_cast<unsigned char>(text[i]))) return false;
    static const char* const kFirst[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "BEGIN", "DECLARE", "WITH", "MERGE"};
    return std::any_of(std::begin(kFirst), std::end(kFirst), [&](const char* k) { return word == k; });
}

}  // namespace

std::vector<SqlLiteral> ScanSqlLiterals(const std::string& src, const std::string& file) {
    std::vector<SqlLiteral> out;
    const std::size_t n = src.size();
    std::size_t i = 0;
    int line = 1;
    // The run being gathered, and what came before it.
    bool inRun = false;
    std::string run;
    int runLine = 0;
    // Kept up to date by the main loop and copied into `before` when a run opens, so the '+' in x
    // + "SELECT" is still known when the run is stored.
    char before = 0;  // the last significant character before the run
    char last = 0;    // the last significant character read
    // What follows the run, past blanks, comments and closing parentheses: std::string("...") + x
    // is a piece as much as "..." + x.
    auto following = [&] {
        std::size_t j = i;
        for (;;) {
            while (j < n && (std::isspace(static_cast<unsigned char>(src[j])) || src[j] == ')')) ++j;
            if (src.compare(j, 2, "//") == 0) {
                while (j < n && src[j] != '\n') ++j;
            } else if (src.compare(j, 2, "/*") == 0) {
                std::size_t end = src.find("*/", j + 2);
                j = end == std::string::npos ? n : end + 2;
            } else {
                return j < n ? src[j] : '\0';
            }
        }
    };
    // Every run, kept with where it stands, then judged below.
    struct Run {
        std::string text;
        int line;
        std::size_t begin, end;  // offsets of its first quote and past its last
        char before, after;      // the significant characters around it
    };
    std::vector<Run> runs;
    std::size_t runBegin = 0, runEnd = 0;
    // Closes the open run, if there is one. It must be called while `i` still stands on the
    // character after the run, because following() starts reading there.
    auto flush = [&](char) {
        if (inRun) runs.push_back({run, runLine, runBegin, runEnd, before, following()});
        inRun = false;
        run.clear();
    };
    auto skipBlank = [&] {
        for (;;) {
            if (i < n && std::isspace(static_cast<unsigned char>(src[i]))) {
                if (src[i] == '\n') ++line;
                ++i;
            } else if (src.compare(i, 2, "//") == 0) {
                while (i < n && src[i] != '\n') ++i;
            } else if (src.compare(i, 2, "/*") == 0) {
                std::size_t end = src.find("*/", i + 2);
                if (end == std::string::npos) end = n;
                line += static_cast<int>(std::count(src.begin() + static_cast<long>(i),
                                                    src.begin() + static_cast<long>(std::min(end, n)), '\n'));
                // For an unclosed comment `end` is n, and the min keeps `i` from passing the end
                // of the text.
                i = std::min(end + 2, n);
            } else {
                return;
            }
        }
    };
    while (i < n) {
        skipBlank();
        if (i >= n) break;
        char c = src[i];
        bool raw = c == 'R' && i + 1 < n && src[i + 1] == '"';
        if (c == '"' || raw) {
            // A literal that follows another across blanks or comments joins the open run, as the
            // compiler would join them. Line, start and preceding character stay those of the
            // first.
            if (!inRun) {
                inRun = true;
                runLine = line;
                runBegin = i;
                before = last;
            }
            if (raw) {
                std::size_t open = src.find('(', i + 2);
                // The closing mark is rebuilt from the opening one: for R"sql(SELECT 1)sql" it is
                // )sql" and a bare parenthesis inside the text does not end the literal.
                std::string delim = ")" + src.substr(i + 2, open - i - 2) + "\"";
                std::size_t end = src.find(delim, open);
                std::string body = src.substr(open + 1, end - open - 1);
                line += static_cast<int>(std::count(body.begin(), body.end(), '\n'));
                run += body;
                i = end + delim.size();
            } else {
                ++i;
                while (i < n && src[i] != '"') {
                    if (src[i] == '\\' && i + 1 < n) {
                        char e = src[i + 1];
                        run += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                        i += 2;
                    } else {
                        run += src[i++];
                    }
                }
                ++i;
            }
            runEnd = i;
            last = '"';
            continue;
        }
        // Passed over whole, since a quote mark inside a character literal would otherwise open a
        // string.
        if (c == '\'') {  // a character literal
            flush(c);
            ++i;
            while (i < n && src[i] != '\'') i += src[i] == '\\' ? 2 : 1;
            ++i;
            last = '\'';
            continue;
        }
        // Flushing comes before the step forward; the other way round, the '+' in "SELECT " + x
        // would be missed.
        flush(c);
        last = c;
        ++i;
    }
    flush(0);
    // Only blanks, comments and one `sep` between two offsets.
    auto onlySeparator = [&](std::size_t from, std::size_t to, char sep) {
        bool seen = false;
        for (std::size_t j = from; j < to; ++j) {
            if (std::isspace(static_cast<unsigned char>(src[j]))) continue;
            if (src.compare(j, 2, "//") == 0) {
                while (j < to && src[j] != '\n') ++j;
            } else if (src.compare(j, 2, "/*") == 0) {
                std::size_t e = src.find("*/", j + 2);
                // Stops on the comment's final slash, and the loop's own ++j moves past it.
                j = e == std::string::npos ? to : e + 1;
            } else if (src[j] == sep && !seen) {
                seen = true;
            } else {
                return false;
            }
        }
        return seen;
    };
    for (std::size_t k = 0; k < runs.size(); ++k) {
        // a list of lines, {"SELECT ...", " FROM ...", ...}, made of literals only: one statement
        if (runs[k].before == '{') {
            std::size_t last = k;
            while (last + 1 < runs.size() && onlySeparator(runs[last].end, runs[last + 1].begin, ',')) ++last;
            std::size_t close = runs[last].end;
            while (close < n && (std::isspace(static_cast<unsigned char>(src[close])) || src[close] == ',')) ++close;
            // its first line must open a statement on its own ({"DELETE", "EXCLUSÃO"} is a table of words)
            std::string first = runs[k].text;
            while (!first.empty() && std::isspace(static_cast<unsigned char>(first.back()))) first.pop_back();
            while (!first.empty() && std::isspace(static_cast<unsigned char>(first.front()))) first.erase(0, 1);
            // BEGIN or DECLARE may stand alone as a first line: {"BEGIN", "x;", "END;"} joins to
            // "BEGIN\nx;\nEND;", where the line break supplies the blank that StartsStatement asks
            // for.
            const bool opens = StartsStatement(runs[k].text) || SameText(first, "BEGIN") || SameText(first, "DECLARE");
            if (opens && last > k && close < n && src[close] == '}') {
                std::string joined;
                for (std::size_t j = k; j <= last; ++j) joined += (j > k ? "\n" : "") + runs[j].text;
                if (StartsStatement(joined)) out.push_back({file + ":" + std::to_string(runs[k].line), joined, false});
                // Moves past the joined lines so that they are not judged again one by one.
                k = last;
                continue;
            }
        }
        const Run& r = runs[k];
        if (StartsStatement(r.text))
            out.push_back({file + ":" + std::to_string(r.line), r.text, r.before == '+' || r.after == '+'});
    }
    return out;
}

std::vector<SqlLiteral> ScanSourceTree(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(root) / "src")) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path().string());
    }
    // Directory iteration has no fixed order; sorting makes the results come out the same from run
    // to run.
    std::sort(files.begin(), files.end());
    std::vector<SqlLiteral> all;
    for (const std::string& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // Places are given relative to `root`, in the form src/core/x.cpp:12, so they do not
        // depend on where the tree lies.
        auto found = ScanSqlLiterals(ss.str(), fs::relative(f, root).string());
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

}  // namespace vs::checks
