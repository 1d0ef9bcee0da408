// A built form looked at as a person would meet it: buttons and menu items that do nothing, lists
// that show raw field names, controls naming fields their dataset lacks, queries run without a
// statement, inputs without a label; and every SQL text its components hold.
#pragma once

#include <string>
#include <vector>

#include "platform/data/StatementWatch.h"
#include "tests/src/checks/StatementCheck.h"

class TComponent;

namespace vs::checks {

struct FormFinding {
    std::string kind;  // "no effect", "no columns", "no such field", "no statement"
    std::string what;  // the component's name path under the form, and what it names
};

// The components owned by `form` (and by what it owns), looked at now; the fields of a dataset
// the form has not opened are told by preparing its statement on `session`.
std::vector<FormFinding> InspectForm(TComponent& form, vs::erpdb::Session& session);

// The visible input controls of `form` that no label names: no label has it as FocusControl,
// it is not the first input placed after a label (of no FocusControl) on the same parent, nor the
// one input of a group box with a caption.
std::vector<std::string> UnlabelledInputs(TComponent& form);

// The SQL texts the components of `form` hold (queries, update objects, stored procedures as
// "CALL name"), added to `out` with `place` and the component's name.
void CollectStatements(TComponent& form, const std::string& place, std::vector<Found>& out);

// The classes of `form` and of the forms it owns (dialogs and tabs it builds beside it).
std::vector<std::string> FormClassesIn(TComponent& form);

// The name path of a component under its form: "TF_X.Q_Lista".
std::string PathOf(const TComponent& c);

// Listens to every query run while installed: its statements and the queries run blank.
class StatementRecorder final : public vs::data::IStatementWatch {
public:
    StatementRecorder();
    ~StatementRecorder() override;
    void Runs(const TComponent& by, const std::string& sql) override;
    void Calls(const TComponent& by, const std::string& procedure) override;
    void Blank(const TComponent& by) override;
    std::vector<Found> statements;
    std::vector<std::string> blank;  // paths of the queries opened or run without a statement
};

}  // namespace vs::checks
