/*
 * Sorts SQL texts by what the database answers when they are prepared, then sets the failures
 * against a table of known findings. Each text ends as a verdict drawn from the error caught, and
 * the verdicts gather in a report. The report is then split into failures still open and
 * exceptions that matched nothing.
 */
#include "tests/src/checks/StatementCheck.h"

#include <unordered_map>

#include "erpdb/engine/Prepare.h"

namespace vs::checks {

const char* OutcomeName(Outcome o) {
    switch (o) {
        case Outcome::Good:
            return "good";
        case Outcome::Missing:
            return "names what the schema lacks";
        case Outcome::Refused:
            return "refused";
        case Outcome::Piece:
            return "piece";
    }
    return "?";
}

namespace {
// Errors of a text that is no statement as written: Oracle's parse errors and the front end's.
bool IsParseError(const vs::data::EOraError& e) {
    const std::string& m = e.Message;
    // ORA-00900 also reports a construct the engine does not support; that text is whole, so it
    // must stay Refused even where pieces are allowed.
    if (e.Code() == 900) return m.find("unsupported SQL construct") == std::string::npos;
    // ORA-06550 wraps any PL/SQL compile error; only PLS-00103 inside it is a syntax error.
    if (e.Code() == 6550) return m.find("PLS-00103") != std::string::npos;
    // ORA-00904 without a name (an identifier expected), 00905 missing keyword, 00906/00907
    // parenthesis, 00911 invalid character, 00917 comma, 00921 end of input, 00923 FROM keyword,
    // 00926 VALUES keyword, 00933 not properly ended, 00936 missing expression, 01756 open quote
    static const int kParse[] = {904, 905, 906, 907, 911, 917, 921, 923, 926, 928, 933, 936, 971, 1756};
    for (int c : kParse)
        if (e.Code() == c) return true;
    return false;
}
}  // namespace

Verdict Judge(vs::erpdb::Session& session, const std::string& sql, bool mayBePiece) {
    try {
        // a stored procedure called by name: described as TStoredProc prepares it
        if (sql.rfind("CALL ", 0) == 0)
            session.DescribeProcedure(sql.substr(5));
        else
            vs::erpdb::PrepareStatement(session, sql);
        return {};
    } catch (const vs::data::EOraError& e) {
        // Must come before the parse test: ORA-00904 is in that list too, so a missing column
        // would otherwise pass as a Piece.
        if (vs::erpdb::NamesMissingObject(e)) return {Outcome::Missing, e.Message};
        if (IsParseError(e)) return {mayBePiece ? Outcome::Piece : Outcome::Refused, e.Message};
        return {Outcome::Refused, e.Message};
    }
}

Report JudgeAll(vs::erpdb::Session& session, const std::vector<Found>& statements, bool mayBePiece) {
    Report r;
    for (const Found& f : statements) {
        Verdict v = Judge(session, f.text, mayBePiece);
        ++r.counts[v.outcome];
        // A Piece is counted but never becomes a fault, so it needs no exception.
        if (v.outcome == Outcome::Missing || v.outcome == Outcome::Refused) r.faults.emplace_back(f, v);
    }
    return r;
}

// Every piece must occur, in any order: "a.cpp|X" looks for "a.cpp" from 0, then for "X" from 6.
// An empty piece is found in any text, so an empty key matches every fault.
bool Matches(const std::string& key, const std::string& seen) {
    for (std::size_t from = 0;;) {
        std::size_t bar = key.find('|', from);
        if (seen.find(key.substr(from, bar == std::string::npos ? std::string::npos : bar - from)) == std::string::npos)
            return false;
        if (bar == std::string::npos) return true;
        from = bar + 1;
    }
}

std::vector<std::string> Unexcused(const Report& report, const std::vector<KnownFinding>& exceptions,
                                   std::vector<std::string>& stale) {
    std::vector<bool> used(exceptions.size(), false);
    std::vector<std::string> lines;
    for (const auto& [found, verdict] : report.faults) {
        bool excused = false;
        // The newlines keep a piece from matching across the end of one part and the start of the
        // next.
        std::string seen = found.text + "\n" + verdict.error;
        for (const std::string& p : found.places) seen += "\n" + p;
        // No break at the first match: each exception that covers the fault is marked used, else
        // overlapping ones would be reported stale.
        for (std::size_t i = 0; i < exceptions.size(); ++i)
            if (Matches(exceptions[i].key, seen)) excused = used[i] = true;
        if (excused) continue;
        std::string where;
        for (const std::string& p : found.places) where += (where.empty() ? "" : ", ") + p;
        lines.push_back(where + ": " + OutcomeName(verdict.outcome) + ": " + verdict.error + "\n    " + found.text);
    }
    // Runs after all faults, since one exception may cover several; lines are added to whatever
    // `stale` already holds.
    for (std::size_t i = 0; i < exceptions.size(); ++i)
        if (!used[i]) stale.push_back(exceptions[i].key + " (" + exceptions[i].reason + ")");
    return lines;
}

}  // namespace vs::checks
