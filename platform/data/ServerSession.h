// The application-server session a thread runs, as a library hosted inside an application
// server sees it: the session's "database", "username" and "password". A desktop host runs no
// such sessions, so there is none unless a server host opens one around a session's work
// (TServerSessionScope).
#pragma once

#include <string>

namespace vs::data {

struct TServerSession {
    std::string database, username, password;
};

namespace detail {
inline thread_local const TServerSession* g_serverSession = nullptr;
}

// The session the current thread runs, or nullptr.
inline const TServerSession* CurrentServerSession() { return detail::g_serverSession; }

// Makes `session` the current thread's session for the scope's lifetime.
class TServerSessionScope {
public:
    explicit TServerSessionScope(const TServerSession& session) : previous_(detail::g_serverSession) {
        detail::g_serverSession = &session;
    }
    ~TServerSessionScope() { detail::g_serverSession = previous_; }
    TServerSessionScope(const TServerSessionScope&) = delete;
    TServerSessionScope& operator=(const TServerSessionScope&) = delete;

private:
    const TServerSession* previous_;
};

}  // namespace vs::data
