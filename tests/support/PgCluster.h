// Test fixture: a private PostgreSQL cluster for one test program.
//
//   auto& pg = vs::test::PgCluster::Instance();        // started at first use
//   std::string db = pg.CreateDatabase();              // a fresh database, from template1
//   pg.Exec(db, "CREATE TABLE t (x int)");
//
// initdb in a new folder under /tmp, the server listening on a Unix socket in that folder only
// (no TCP port), stopped and removed when the program ends. The superuser logs in without a
// password; other users need theirs. Run as root, the server runs as
// the unprivileged user `./run deps` creates (velmorra-pg), as PostgreSQL refuses root.
#pragma once

#include <string>
#include <vector>

namespace vs::test {

class PgCluster {
public:
    static PgCluster& Instance();
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    const std::string& Folder() const { return folder_; }  // also the socket's folder
    // The superuser's libpq connection string for `database`.
    std::string ConnInfo(const std::string& database) const;
    // The same as a libpq connection URI ("postgresql://…"), as the host and other programs take it.
    std::string Uri(const std::string& database) const;
    // A new database copied from `templateName`; its name.
    std::string CreateDatabase(const std::string& templateName = "template1");
    // Runs statements as the superuser; raises std::runtime_error with the server's message.
    void Exec(const std::string& database, const std::string& sql);
    // The first column of each row of a query, as text ("" for NULL).
    std::vector<std::string> Column(const std::string& database, const std::string& sql);
    // A file the server may read (a module to load): the file itself, or a copy in the
    // cluster's folder when the server runs as another user.
    std::string ServerReadable(const std::string& path);
    // The server stopped and started again on the same data: `immediate` as a crash stops it
    // (every session killed, recovery at the start), else as an administrator's fast shutdown
    // (sessions told and ended, a clean stop). Returns once it accepts logins again.
    void Restart(bool immediate);

private:
    PgCluster();
    void RunAsServer(const std::vector<std::string>& argv, bool wait);
    void StartServer();
    std::string folder_;
    int serverPid_ = -1;
    int nextDatabase_ = 0;
    unsigned uid_ = 0, gid_ = 0;  // the server's, when started by root
    bool asOther_ = false;
};

}  // namespace vs::test
