#include "tests/src/checks/SqlLiterals.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vs::checks {

namespace {

bool StartsStatement(const std::string& text) {
    std::size_t i = 0;
    for (;;) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (text.compare(i, 2, "/*") == 0) {
            std::size_t end = text.find("*/", i + 2);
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
    auto flush = [&](char) {
        if (inRun && StartsStatement(run))
            out.push_back({file + ":" + std::to_string(runLine), run, before == '+' || following() == '+'});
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
            if (!inRun) {
                inRun = true;
                runLine = line;
                before = last;
            }
            if (raw) {
                std::size_t open = src.find('(', i + 2);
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
            last = '"';
            continue;
        }
        if (c == '\'') {  // a character literal
            flush(c);
            ++i;
            while (i < n && src[i] != '\'') i += src[i] == '\\' ? 2 : 1;
            ++i;
            last = '\'';
            continue;
        }
        flush(c);
        last = c;
        ++i;
    }
    flush(0);
    return out;
}

std::vector<SqlLiteral> ScanSourceTree(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(root) / "src")) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    std::vector<SqlLiteral> all;
    for (const std::string& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        auto found = ScanSqlLiterals(ss.str(), fs::relative(f, root).string());
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

}  // namespace vs::checks
