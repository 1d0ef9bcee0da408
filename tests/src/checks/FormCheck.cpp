/*
 * Walks the components a form owns and reports what a person would find dead, empty or unnamed in
 * it. InspectForm judges buttons, menus, grids and data-bound controls, and UnlabelledInputs looks
 * for inputs no label names. SQL is gathered in two ways: CollectStatements reads it from the
 * components, while a StatementRecorder notes what is run for as long as it lives. Field names are
 * checked on closed queries by preparing their SQL on the given session, not by opening them.
 * Findings are located by PathOf, the chain of owners' names.
 */
#include "tests/src/checks/FormCheck.h"

#include <map>
#include <set>

#include "erpdb/engine/Prepare.h"
#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/cxGrid.h"
#include "platform/ui/cxGridEditors.h"

namespace vs::checks {

namespace {

// Calls f for a component before going down to what it owns. The walk follows ownership, not
// parents, and leaves out the root: callers that want the form itself examined must pass it
// separately.
template <class F>
void ForEachOwned(TComponent& c, const F& f) {
    for (int i = 0; i < c.ComponentCount(); ++i) {
        TComponent* child = c.Components(i);
        f(*child);
        ForEachOwned(*child, f);
    }
}

// A component without a name is shown by its class in brackets, as "(TButton)".
std::string NameOf(const TComponent& c) { return c.Name().empty() ? "(" + c.ClassName() + ")" : c.Name(); }

// Whether pressing it does something of its own.
bool HasEffect(const TControl& c) {
    if (c.OnClick || c.Action()) return true;
    // A modal result other than mrNone closes a modal form without a handler.
    if (auto* b = dynamic_cast<const TButton*>(&c)) return b->ModalResult() != mrNone;
    if (auto* b = dynamic_cast<const TcxButton*>(&c)) return b->ModalResult() != mrNone;
    if (auto* s = dynamic_cast<const TSpeedButton*>(&c)) return s->GroupIndex() != 0;  // a toggle read by code
    // A tool button may open a menu or, with the check style, hold a state.
    if (auto* t = dynamic_cast<const TToolButton*>(&c)) return t->MenuItem() != nullptr || t->Style() == tbsCheck;
    return false;
}

bool IsPressable(const TComponent& c) {
    return dynamic_cast<const TButton*>(&c) || dynamic_cast<const TSpeedButton*>(&c) ||
           dynamic_cast<const TcxButton*>(&c) ||
           (dynamic_cast<const TToolButton*>(&c) && static_cast<const TToolButton&>(c).Style() != tbsSeparator &&
            static_cast<const TToolButton&>(c).Style() != tbsDivider);
}

// Whether the dataset of `source` has the field, as far as can be told without running anything
// the form did not run: an open dataset by its fields, a closed query by its own fields and the
// columns its statement would give (prepared on `session`); 1 has it, 0 lacks it, -1 unknown.
int HasField(TDataSource* source, const std::string& field, vs::erpdb::Session& session) {
    TDataSet* ds = source ? source->DataSet() : nullptr;
    // Without a dataset nothing can be said, and unknown is never reported as missing.
    if (!ds) return -1;
    // Asked before Active(), because a closed dataset can already have fields of its own.
    if (ds->FindField(field)) return 1;
    // An open dataset has its full list of fields, so a miss is final.
    if (ds->Active()) return 0;
    auto* q = dynamic_cast<TQuery*>(ds);
    if (!q || vs::data::IsEmptyStatement(q->SQL.Text())) return -1;
    try {
        for (const std::string& c : vs::erpdb::PrepareStatement(session, q->SQL.Text()))
            if (SameText(c, field)) return 1;
        return 0;
    } catch (const std::exception&) {
        return -1;  // the statement check judges its SQL
    }
}

void CheckField(std::vector<FormFinding>& out, const TComponent& c, TDataSource* source, const std::string& field,
                vs::erpdb::Session& session) {
    // Only a definite 0 is reported; 1 and -1 both pass. A 0 also guarantees that source and its
    // dataset exist, on which the next line relies.
    if (field.empty() || HasField(source, field, session) != 0) return;
    out.push_back({"no such field", PathOf(c) + " names " + field + " of " + PathOf(*source->DataSet())});
}

bool IsInput(const TComponent& c) {
    // Must come first: a cx check box is a TcxCustomEdit too and would otherwise count below,
    // though it carries its own caption.
    if (dynamic_cast<const TcxCustomCheckBox*>(&c)) return false;
    return dynamic_cast<const TCustomEdit*>(&c) || dynamic_cast<const TCustomComboBox*>(&c) ||
           dynamic_cast<const TDBLookupComboBox*>(&c) || dynamic_cast<const TDateTimePicker*>(&c) ||
           dynamic_cast<const TcxCustomEdit*>(&c);
}

}  // namespace

std::string PathOf(const TComponent& c) {
    std::string path = NameOf(c);
    // Stops short of Application, so the path begins at the outermost form: a button Ok on a frame
    // Fr of form F gives "F.Fr.Ok".
    for (const TComponent* o = c.Owner(); o && o != Application; o = o->Owner()) path = NameOf(*o) + "." + path;
    return path;
}

std::vector<FormFinding> InspectForm(TComponent& form, vs::erpdb::Session& session) {
    std::vector<FormFinding> out;
    // the menus a person can open: a main menu, or a pop-up menu some control offers
    std::set<const TMenu*> reachable;
    auto offered = [&](TComponent& c) {
        if (auto* k = dynamic_cast<TControl*>(&c); k && k->PopupMenu()) reachable.insert(k->PopupMenu());
        if (auto* m = dynamic_cast<TMainMenu*>(&c)) reachable.insert(m);
    };
    // The menus are gathered in a pass of their own, as a menu item may be visited before the
    // control that offers its menu. The form is passed by hand because it can have a pop-up menu
    // as well.
    offered(form);
    ForEachOwned(form, offered);
    ForEachOwned(form, [&](TComponent& c) {
        if (auto* ctl = dynamic_cast<TControl*>(&c); ctl && IsPressable(c)) {
            // Hidden and disabled controls are passed over; a person cannot press them as they
            // stand.
            if (ctl->Visible() && ctl->Enabled() && !HasEffect(*ctl)) out.push_back({"no effect", PathOf(c)});
        } else if (auto* m = dynamic_cast<TMenuItem*>(&c)) {
            // Only an item at the end of a branch must do something. One with sub-items opens
            // them, and "-" is a separator line.
            if (reachable.count(m->GetParentMenu()) && m->Visible() && m->Enabled() && m->Count() == 0 &&
                m->Caption() != "-" && !m->Caption().empty() && !m->OnClick && !m->Action())
                out.push_back({"no effect", PathOf(c) + " \"" + m->Caption() + "\""});
        } else if (auto* g = dynamic_cast<TDBGrid*>(&c)) {
            // In the default state a grid makes its own column for each field of the dataset, so
            // there are no chosen names to check. A grid without a source falls to the loop, where
            // CheckField finds nothing to report.
            if (g->DataSource() && g->Columns()->State() == csDefault)
                out.push_back(
                    {"no columns", PathOf(c) + " shows every field of " +
                                       (g->DataSource()->DataSet() ? PathOf(*g->DataSource()->DataSet()) : "?")});
            else
                for (int i = 0; i < g->Columns()->Count(); ++i)
                    CheckField(out, c, g->DataSource(), g->Columns()->Items(i)->FieldName(), session);
        } else if (auto* v = dynamic_cast<TcxGridTableView*>(&c)) {
            TDataSource* src = v->DataController()->DataSource();
            if (src && v->ColumnCount() == 0)
                out.push_back({"no columns", PathOf(c) + " shows every field of " +
                                                 (src->DataSet() ? PathOf(*src->DataSet()) : "?")});
            for (int i = 0; i < v->ColumnCount(); ++i)
                CheckField(out, *v->Columns(i), src, v->Columns(i)->DataBinding()->FieldName(), session);
        } else if (auto* e = dynamic_cast<TcxCustomEdit*>(&c); e && e->DataBinding()) {
            CheckField(out, c, e->DataBinding()->DataSource(), e->DataBinding()->DataField(), session);
        }
// Expands to separate ifs after the chain above, not to further branches of it. It uses c, out and
// session of the lambda, hence the #undef right behind the list.
#define VS_CHECK_DB_CONTROL(T) \
    if (auto* d = dynamic_cast<T*>(&c)) CheckField(out, c, d->DataSource(), d->DataField(), session);
        VS_CHECK_DB_CONTROL(TCustomDBEdit)
        VS_CHECK_DB_CONTROL(TDBMemo)
        VS_CHECK_DB_CONTROL(TDBText)
        VS_CHECK_DB_CONTROL(TDBCheckBox)
        VS_CHECK_DB_CONTROL(TDBComboBox)
        VS_CHECK_DB_CONTROL(TDBRadioGroup)
        VS_CHECK_DB_CONTROL(TDBLookupComboBox)
#undef VS_CHECK_DB_CONTROL
    });
    // a list or control showing a query that has no statement shows nothing, whatever opens it
    std::set<const TDataSet*> blankShown;
    auto shows = [&](const TComponent& c, TDataSource* src) {
        auto* q = src ? dynamic_cast<TQuery*>(src->DataSet()) : nullptr;
        // insert().second is true the first time only, so a query shown by several grids is
        // reported once, with the first grid met.
        if (q && vs::data::IsEmptyStatement(q->SQL.Text()) && blankShown.insert(q).second)
            out.push_back({"no statement", PathOf(*q) + " is shown by " + PathOf(c) + " but has no SQL"});
    };
    ForEachOwned(form, [&](TComponent& c) {
        if (auto* g = dynamic_cast<TDBGrid*>(&c))
            shows(c, g->DataSource());
        else if (auto* v = dynamic_cast<TcxGridTableView*>(&c))
            shows(c, v->DataController()->DataSource());
    });
    return out;
}

std::vector<std::string> UnlabelledInputs(TComponent& form) {
    // Only the presence of a key counts: a component in the map has been named in one of the ways
    // below.
    std::map<const TComponent*, bool> named;
    auto look = [&](TComponent& c) {
        if (auto* l = dynamic_cast<TCustomLabel*>(&c); l && l->FocusControl()) named[l->FocusControl()] = true;
        // the label placed for an input: the first input after it on its parent
        auto* parent = dynamic_cast<TWinControl*>(&c);
        if (!parent) return;
        // a group box with a caption names the one input it holds
        if (auto* g = dynamic_cast<TCustomGroupBox*>(parent); g && !g->Caption().empty()) {
            TControl* only = nullptr;
            int inputs = 0;
            for (int i = 0; i < parent->ControlCount(); ++i)
                if (IsInput(*parent->Controls(i)) && parent->Controls(i)->Visible())
                    ++inputs, only = parent->Controls(i);
            // With two or more inputs the caption cannot tell them apart, so it names none.
            if (inputs == 1) named[only] = true;
        }
        // True while a label still waits for its input. For label, edit, edit on one parent the
        // first edit is named and the second is not. Controls that are neither labels nor inputs
        // leave it unchanged, and so do hidden inputs.
        bool waiting = false;
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* k = parent->Controls(i);
            auto* l = dynamic_cast<TCustomLabel*>(k);
            // A TDBText is a label by class but shows data, so it does not name what follows.
            if (l && !dynamic_cast<TDBText*>(k)) {
                // A label tied to a control by FocusControl is already used up, and one without a
                // caption says nothing; either also cancels an earlier label still waiting.
                waiting = !l->FocusControl() && !l->Caption().empty();
            } else if (IsInput(*k) && k->Visible()) {
                if (waiting) named[k] = true;
                waiting = false;
            }
        }
    };
    // The form is a parent too, and ForEachOwned would skip it.
    look(form);
    ForEachOwned(form, look);
    std::vector<std::string> out;
    ForEachOwned(form, [&](TComponent& c) {
        auto* k = dynamic_cast<TControl*>(&c);
        // (an input on no parent is drawn nowhere)
        if (k && k->Parent() && IsInput(c) && k->Visible() && !named.count(&c)) out.push_back(PathOf(c));
    });
    return out;
}

// Each text is stored with where it came from: the place, the path and the property, as in "place
// F.Query1.SQL". Blank statements are left out.
void CollectStatements(TComponent& form, const std::string& place, std::vector<Found>& out) {
    auto add = [&](const TComponent& c, const std::string& what, const std::string& sql) {
        if (!vs::data::IsEmptyStatement(sql)) out.push_back({sql, {place + " " + PathOf(c) + what}});
    };
    ForEachOwned(form, [&](TComponent& c) {
        if (auto* q = dynamic_cast<TQuery*>(&c)) {
            // an update object's own queries hold its texts, already taken below
            if (!dynamic_cast<TUpdateSQL*>(c.Owner())) add(c, ".SQL", q->SQL.Text());
        } else if (auto* u = dynamic_cast<TUpdateSQL*>(&c)) {
            add(c, ".InsertSQL", u->InsertSQL.Text());
            add(c, ".ModifySQL", u->ModifySQL.Text());
            add(c, ".DeleteSQL", u->DeleteSQL.Text());
        } else if (auto* p = dynamic_cast<TStoredProc*>(&c); p && !p->StoredProcName.empty()) {
            // A stored procedure has no SQL of its own, so it is written as a CALL, in the same
            // form as StatementRecorder::Calls.
            out.push_back({"CALL " + p->StoredProcName, {place + " " + PathOf(c)}});
        }
    });
}

std::vector<std::string> FormClassesIn(TComponent& form) {
    // The form's own class comes first, followed by the forms and data modules it owns at any
    // depth.
    std::vector<std::string> out{form.ClassName()};
    ForEachOwned(form, [&](TComponent& c) {
        if (dynamic_cast<TCustomForm*>(&c) || dynamic_cast<TDataModule*>(&c)) out.push_back(c.ClassName());
    });
    return out;
}

// There is one watch for the whole process, and the destructor sets it to null instead of
// restoring an earlier one. Keep only one recorder alive at a time: the end of either would stop
// the recording for both.
StatementRecorder::StatementRecorder() { vs::data::SetStatementWatch(this); }
StatementRecorder::~StatementRecorder() { vs::data::SetStatementWatch(nullptr); }
void StatementRecorder::Runs(const TComponent& by, const std::string& sql) {
    statements.push_back({sql, {PathOf(by)}});
}
void StatementRecorder::Calls(const TComponent& by, const std::string& procedure) {
    if (!procedure.empty()) statements.push_back({"CALL " + procedure, {PathOf(by)}});
}
void StatementRecorder::Blank(const TComponent& by) { blank.push_back(PathOf(by)); }

}  // namespace vs::checks
