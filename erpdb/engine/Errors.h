// The database's errors, as Oracle words them.
#pragma once

#include <new>
#include <stdexcept>
#include <string>

#include "erpdb/engine/Sqlite.h"
#include "platform/data/Driver.h"

namespace vs::erpdb {

using vs::data::EOraError;

[[noreturn]] void Raise(int code, const std::string& text);

// Oracle's texts for the errors the engine raises itself.
namespace ora {
[[noreturn]] void InvalidLogon();                              // ORA-01017
[[noreturn]] void AccountLocked();                             // ORA-28000
[[noreturn]] void UnknownServer(const std::string& name);      // ORA-12154
[[noreturn]] void TableMissing();                              // ORA-00942
[[noreturn]] void NoDataFound();                               // ORA-01403
[[noreturn]] void TooManyRows();                               // ORA-01422
[[noreturn]] void SequenceMissing(const std::string& name);    // ORA-02289
[[noreturn]] void IdentifierMissing(const std::string& name);  // ORA-06550 / PLS-00201
[[noreturn]] void RoleNotGranted(const std::string& role);     // ORA-01924
[[noreturn]] void RolePassword(const std::string& role);       // ORA-01979
}  // namespace ora

// Turns a SQLite failure into the Oracle error a caller of the same statement would have seen.
[[noreturn]] void RaiseFromSqlite(const sqlite::Failure& f);

// Whatever fails inside the engine reaches the caller as the database's own error: a SQLite
// failure as its Oracle error, an exhausted memory as ORA-04030, anything else as ORA-00600.
template <class F>
auto Guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const EOraError&) {
        throw;
    } catch (const EAbort&) {
        throw;
    } catch (const sqlite::Failure& fail) {
        RaiseFromSqlite(fail);
    } catch (const std::bad_alloc&) {
        Raise(4030, "out of process memory");
    } catch (const std::exception& e) {
        Raise(600, std::string("internal error code, arguments: [") + e.what() + "]");
    } catch (...) {
        Raise(600, "internal error code, arguments: [unknown]");
    }
}

}  // namespace vs::erpdb
