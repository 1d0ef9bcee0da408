#pragma once
// The translator's corpus: Oracle statements, their binds and what Oracle answers, in sections
// that each start from a database of their own (CorpusTest.cpp runs them on every engine).
// Rows come back as text: "1|abc|NULL" per row, rows joined by ";"; a write as "rows=N", a block
// as "ok" and then the value of each bind it assigned; a failure as "ERROR ORA-nnnnn: ...".
// Numbers read as Oracle's NUMBER (3, 3.5), dates as "2024-03-15" or "2024-03-15 14:30:05".

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

namespace vs::sql::corpus {

using Binds = std::vector<std::pair<std::string, Variant>>;

struct Case {
    std::string sql;
    Binds binds;
    std::string rows;
};

struct Section {
    const char* name;
    // Oracle DDL and DML, statements ended by ';' lines, run by another session before the cases.
    std::string setup;
    std::vector<Case> cases;
};

const std::vector<Section>& Sections();

// The tables most sections start from (CorpusCases.cpp).
const std::string& BaseTables();

inline TDateTime Day(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0) {
    return TDateTime(EncodeDate(y, m, d).Value + (hh * 3600 + mi * 60 + ss) / 86400.0);
}

// SELECT <expression> FROM <from>, one case each.
inline std::vector<Case> Expressions(std::initializer_list<std::pair<const char*, const char*>> cases,
                                     const Binds& binds = {}, const char* from = "DUAL") {
    std::vector<Case> out;
    for (const auto& [expr, rows] : cases) out.push_back({std::string("SELECT ") + expr + " FROM " + from, binds, rows});
    return out;
}

}  // namespace vs::sql::corpus
