// A statement judged against the schema: prepared on a session of a database built from
// erpdb/schema (nothing runs), its outcome told apart by kind, so that a statement the database
// refuses for another reason is neither counted good nor taken for a missing name.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "erpdb/engine/Engine.h"

namespace vs::checks {

enum class Outcome {
    Good,     // prepared: every table, column, sequence and routine it names exists
    Missing,  // names something the schema lacks (ORA-00942, ORA-00904, ORA-02289, PLS-00201)
    Refused,  // refused for another reason (unsupported construct, a bind's type ...)
    Piece,    // not a whole statement (it does not parse): part of one built at run time
};
const char* OutcomeName(Outcome o);

struct Verdict {
    Outcome outcome = Outcome::Good;
    std::string error;  // the database's message when not Good
};

// Prepares `sql` on `session` ("CALL name": describes the stored procedure). A text that does not parse counts as a
// Piece when `mayBePiece`, else as Refused.
Verdict Judge(vs::erpdb::Session& session, const std::string& sql, bool mayBePiece);

// One statement with every place it was found.
struct Found {
    std::string text;
    std::vector<std::string> places;
};

// What one run of the check found, by outcome; Good ones are only counted.
struct Report {
    std::map<Outcome, int> counts;
    std::vector<std::pair<Found, Verdict>> faults;  // Missing and Refused
};

// Judges each distinct text once.
Report JudgeAll(vs::erpdb::Session& session, const std::vector<Found>& statements, bool mayBePiece);

// A known finding kept open on purpose, and why. `key` is one or more pieces split by '|' (a file
// name, a name the error gives): it matches a fault when each piece is found in the fault's places,
// its text or its error.
struct KnownFinding {
    std::string key;
    std::string reason;
};

bool Matches(const std::string& key, const std::string& seen);

// The faults no exception covers, and the exceptions that cover nothing (stale: the fault was
// mended, so the exception must go), as lines for a test's failure message.
std::vector<std::string> Unexcused(const Report& report, const std::vector<KnownFinding>& exceptions,
                                   std::vector<std::string>& stale);

}  // namespace vs::checks
