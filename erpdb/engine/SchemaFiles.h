// The KODRU schema scripts (erpdb/schema/<schema>/<NAME>.sql, one table or view each), built
// into the engine in path order; the loader runs views after the tables they read.
#pragma once

#include <string>
#include <vector>

namespace vs::erpdb {

struct SchemaFile {
    const char* name;  // "kodru_mat/NOTA_ENTRADA.sql"
    const char* text;  // Oracle DDL
};

const std::vector<SchemaFile>& SchemaFiles();
// A digest of the scripts and of the code that loads them (a template database's key).
const char* SchemaKey();

// A statement's first words, upper case, comments skipped ("CREATE GLOBAL TEMPORARY TABLE ...").
std::string Head(const std::string& stmt);
// A file that creates a view (its first statement, comments skipped).
bool IsViewFile(const std::string& text);

}  // namespace vs::erpdb
