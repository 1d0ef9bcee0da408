/*
 * Keeps named links on a database and lets a session run work in the linked one. Making a link
 * moves a generation number; a session compares it with its own and, outside a transaction,
 * attaches what is new or changed to its connection. Work over a link then runs with the session's
 * state swapped for one kept under that link's name.
 */
#include "erpdb/engine/Links.h"

#include "erpdb/engine/Errors.h"
#include "erpdb/engine/Internal.h"
#include "erpdb/engine/SessionImpl.h"
#include "platform/sql/Sql.h"

namespace vs::erpdb {

void CreateDatabaseLink(Database& db, const std::string& link, std::shared_ptr<Database> target) {
    std::string name = UpperAscii(link);
    if (name.empty() || !target) Raise(2010, "missing host connect string");
    if (target.get() == &db) Raise(2011, "duplicate database link name");
    std::lock_guard lock(db.impl().mutex);
    db.impl().links[name] = std::move(target);
    ++db.impl().linkGeneration;
}

std::shared_ptr<Database> FindDatabaseLink(Database& db, const std::string& link) {
    std::lock_guard lock(db.impl().mutex);
    auto it = db.impl().links.find(UpperAscii(link));
    return it == db.impl().links.end() ? nullptr : it->second;
}

void Session::Impl::AttachNewLinks() {
    auto& dbi = self.db_->impl();
    // Read before the links are copied: a link made in between leaves the session's number behind,
    // so the next call looks again.
    unsigned gen = dbi.linkGeneration;
    if (gen == linkGeneration || conn.InTransaction()) return;  // SQLite attaches outside transactions only
    std::map<std::string, std::shared_ptr<Database>> links;
    {
        std::lock_guard lock(dbi.mutex);
        links = dbi.links;
    }
    try {
        for (auto& [name, target] : links) {
            auto it = attached.find(name);
            if (it != attached.end() && it->second == target) continue;
            std::string schema = vs::sql::LinkSchema(name);
            if (it != attached.end()) conn.Exec("DETACH DATABASE \"" + schema + "\"");
            sqlite::Stmt at(conn, "ATTACH DATABASE ?1 AS \"" + schema + "\"");
            at.Bind(1, target->impl().uri).Step();
            conn.Exec("PRAGMA \"" + schema + "\".synchronous=" + (target->InMemory() ? "OFF" : "NORMAL"));
            attached[name] = target;
        }
    } catch (const sqlite::Failure& f) {
        Fail(f);
    }
    linkGeneration = gen;
}

Database& Session::Impl::Linked(const std::string& name) {
    AttachLinks();
    auto it = attached.find(name);
    // A link made while a transaction is open cannot be attached until it ends, so its name raises
    // 2019 here although FindDatabaseLink already knows it.
    if (it == attached.end())
        Raise(2019, "connection description for remote database not found (" + name + ")");
    return *it->second;
}

void Session::Impl::OverLink(const std::string& name, const std::function<void()>& work) {
    // While work runs over a link, its linkStates entry holds the caller's state. Swapping again
    // for the same name would bring that state back, so a nested call runs directly.
    if (name == link) {
        work();
        return;
    }
    Linked(name);
    auto st = linkStates.find(name);
    if (st == linkStates.end()) {
        // The other side's session: the same user and settings, a package state of its own.
        SessionState fresh;
        fresh.user = self.state_.user;
        fresh.uid = self.state_.uid;
        fresh.nls = self.state_.nls;
        fresh.enabledRoles = self.state_.enabledRoles;
        st = linkStates.emplace(name, std::move(fresh)).first;
    }
    struct Swap {
        Impl& impl;
        SessionState& other;
        std::string saved;
        Swap(Impl& i, SessionState& o, const std::string& to) : impl(i), other(o), saved(i.link) {
            std::swap(impl.self.state_, other);
            impl.link = to;
        }
        // Runs on an exception too, so failing work still gives the session its own state and link
        // name back.
        ~Swap() {
            std::swap(impl.self.state_, other);
            impl.link = saved;
        }
    } swap(*this, st->second, name);
    work();
}

}  // namespace vs::erpdb
