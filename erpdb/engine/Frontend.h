// The engine's side of the Oracle-dialect front end: every Oracle text a session runs passes
// through here on its way to SQLite.
#pragma once

#include <string>
#include <utility>

#include "erpdb/engine/SessionImpl.h"

namespace vs::erpdb::frontend {

// "KODRU.PKG_X.P@MASTER" -> {"KODRU.PKG_X.P", "MASTER"}; a name without a link keeps an empty one.
std::pair<std::string, std::string> SplitLink(const std::string& name);

// Registers the Oracle built-ins and the session callbacks on a session's new connection.
void Install(Session& s);

// The rows of a SELECT; with a sink they go there as they are read instead (and the result holds
// none). `ran`, when given, receives a copy of the session's entry of the statement before it ran.
ResultSet Query(Session& s, const std::string& sql, const vs::data::Params& params, vs::data::IRowSink* sink = nullptr,
                Session::Impl::Statement* ran = nullptr);
// Session::OpenInto: a reopen of the caller's kept statement binds its parameters by their known
// places and runs its prepared statement again; anything else runs as Query and keeps what a
// plain query of this session can run again so.
void QueryInto(Session& s, const std::string& sql, const vs::data::Params& params,
               std::unique_ptr<vs::data::IKeptStatement>& kept, vs::data::IRowSink& sink);
int64_t Execute(Session& s, const std::string& sql, vs::data::Params& params);
// Session::Prepare: the session's translation of `sql` and the prepared statements it runs with
// (a block's too), made and kept without running; nothing while a statement runs on the session.
void Prepare(Session& s, const std::string& sql);
// Session::ExecuteKept: an INSERT, UPDATE or DELETE run again from the caller's kept statement
// binds its parameters by their known places and runs its prepared statement again; anything else
// runs as Execute and keeps what such a statement of this session can run again so.
int64_t ExecuteKept(Session& s, const std::string& sql, vs::data::Params& params,
                    std::unique_ptr<vs::data::IKeptStatement>& kept);

// A registered procedure or function called with arguments matched by name or position.
struct Arg {
    std::string name;  // empty: positional
    Variant* value;    // IN value; OUT values written back
    vs::data::DbType type = vs::data::DbType::Unknown;
    bool writable = true;
};
Variant Invoke(Session& s, const ProcDef& def, std::vector<Arg>& args);
// The same call on any session that packages run on (the routine's SQL runs with the caller's
// rights there).
Variant Call(PackageSession& s, const ProcDef& def, std::vector<Arg>& args);
// A row-returning function called with positional or named arguments.
Rows InvokeRows(Session& s, const ProcDef& def, std::vector<Arg>& args);
// The same on any session that packages run on.
Rows CallRows(PackageSession& s, const ProcDef& def, std::vector<Arg>& args);

}  // namespace vs::erpdb::frontend
