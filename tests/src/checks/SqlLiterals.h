// The SQL texts written as literals in the plug-in's sources: each run of adjacent string
// literals ("SELECT ..." "FROM ...") that starts with a statement's first word, with where it
// stands. A run joined to other text with `+` is a piece of a statement built at run time and
// is marked so: only the form that builds it can tell the whole.
#pragma once

#include <string>
#include <vector>

namespace vs::checks {

struct SqlLiteral {
    std::string place;  // "src/invoices/U_X.cpp:120"
    std::string text;
    bool piece = false;  // joined with `+` to other text
};

// The literals of one C++ source text, `file` naming it in the places.
std::vector<SqlLiteral> ScanSqlLiterals(const std::string& source, const std::string& file);
// Every .cpp and .h under `root`/src, places relative to root.
std::vector<SqlLiteral> ScanSourceTree(const std::string& root);

}  // namespace vs::checks
