// The KODRU schema scripts (erpdb/schema/*.sql), built into the engine in file-name order.
#pragma once

#include <string>
#include <vector>

namespace vs::erpdb {

struct SchemaFile {
    const char* name;  // "kodru.sql"
    const char* text;  // Oracle DDL
};

const std::vector<SchemaFile>& SchemaFiles();

}  // namespace vs::erpdb
