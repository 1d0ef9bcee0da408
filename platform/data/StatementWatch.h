// Told of each statement a query runs (opened or executed), each stored procedure called and each
// query run without a statement. The suite's whole-plug-in checks listen; nothing else sets it.
#pragma once

#include <cstddef>
#include <string>

class TComponent;

namespace vs::data {

class IStatementWatch {
public:
    virtual ~IStatementWatch() = default;
    virtual void Runs(const TComponent& by, const std::string& sql) = 0;
    virtual void Calls(const TComponent& by, const std::string& procedure) = 0;
    virtual void Blank(const TComponent& by) = 0;
};
void SetStatementWatch(IStatementWatch* watch);  // nullptr: none

// Told, on this thread, of the text of each statement a query executes (opens only read) and its
// hash: what was kept of a table's rows for an action is dropped when the action writes the table.
using ExecHook = void (*)(const std::string& sql, std::size_t hash);
ExecHook SetExecHook(ExecHook hook);  // the one set before; nullptr: none

}  // namespace vs::data
