// Told of each statement a query runs (opened or executed), each stored procedure called and each
// query run without a statement. The suite's whole-plug-in checks listen; nothing else sets it.
#pragma once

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

}  // namespace vs::data
