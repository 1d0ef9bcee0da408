// A second user of one database, in a process of its own, for the tests of several users. WHERE
// is a database file of the embedded engine, or a server database as a libpq connection URI
// ("postgresql://…"):
//
//   erpdb_peer WHERE hold [MS]          changes the row ID 0 of KODRU.PEER_LINHA in a transaction,
//                                       says "held", keeps it MS ms (until a second line on its
//                                       standard input when MS is absent), commits
//   erpdb_peer WHERE draw SEQ N         N values of SEQ (alone, in committed and in rolled-back
//                                       transactions), one a line
//   erpdb_peer WHERE draw-and-die SEQ   one value, said, then the process is killed
//   erpdb_peer WHERE update|insert|grant [MS]
//                                       the row ID 0 changed, a row of its own inserted, or a grant
//                                       of KODRU_USER to PEER (the file only), with the lock wait
//                                       MS (the database's default when absent): "ok" or the
//                                       database's error
//
// Each waits for a line on its standard input before it starts, so that several start at once.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "erpdb/engine/Engine.h"
#ifdef VS_ERPDB_PEER_SERVER
#include "erpdb/postgres/ServerSession.h"
#endif

namespace {

bool OnServer(const std::string& where) { return where.rfind("postgresql://", 0) == 0; }

int64_t Run(vs::data::ISession& s, const std::string& sql) {
    vs::data::Params none;
    return s.Execute(sql, none);
}

int64_t Value(vs::data::ISession& s, const std::string& sql) {
    auto c = s.OpenCursor(sql, {});
    std::vector<Variant> row;
    if (!c->Fetch(row) || row.empty()) return -1;
    return row[0].AsInteger();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::string where = argv[1], command = argv[2];
    std::string go;
    std::getline(std::cin, go);
    const bool waitGiven = (command == "update" || command == "insert" || command == "grant") && argc > 3;
    try {
        std::shared_ptr<vs::erpdb::Database> db;
        std::unique_ptr<vs::data::ISession> s;
        if (OnServer(where)) {
#ifdef VS_ERPDB_PEER_SERVER
            auto server = vs::erpdb::pg::ServerSession::Login("PEER", where, "", "");
            if (waitGiven) server->SetLockWait(std::stoi(argv[3]));
            s = std::move(server);
#else
            std::printf("this build has no server engine\n");
            return 2;
#endif
        } else {
            db = vs::erpdb::Engine::Instance().Open("PEER", where);
            if (waitGiven) db->SetLockWait(std::stoi(argv[3]));
            s = db->OpenSession("KODRU");
        }
        if (command == "hold") {
            s->StartTransaction();
            Run(*s, "UPDATE KODRU.PEER_LINHA SET ORIGEM = 'HOLD' WHERE ID = 0");
            std::printf("held\n");
            std::fflush(stdout);
            if (argc > 3) std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argv[3])));
            else std::getline(std::cin, go);
            s->Commit();
        } else if (command == "draw") {
            std::string seq = argv[3];
            int n = std::stoi(argv[4]);
            for (int i = 0; i < n; ++i) {
                int64_t v;
                switch (i % 3) {
                    case 0:
                        v = Value(*s, "SELECT " + seq + ".NEXTVAL FROM DUAL");
                        break;
                    case 1:
                        s->StartTransaction();
                        Run(*s, "INSERT INTO KODRU.PEER_LINHA (ID, ORIGEM) VALUES (" + seq + ".NEXTVAL, 'PEER')");
                        v = Value(*s, "SELECT " + seq + ".CURRVAL FROM DUAL");
                        s->Commit();
                        break;
                    default:
                        s->StartTransaction();
                        v = Value(*s, "SELECT " + seq + ".NEXTVAL FROM DUAL");
                        s->Rollback();
                }
                std::printf("%lld\n", static_cast<long long>(v));
            }
        } else if (command == "draw-and-die") {
            std::printf("%lld\n", static_cast<long long>(Value(*s, std::string("SELECT ") + argv[3] + ".NEXTVAL FROM DUAL")));
            std::fflush(stdout);
            ::kill(::getpid(), SIGKILL);
        } else if (command == "update") {
            Run(*s, "UPDATE KODRU.PEER_LINHA SET ORIGEM = 'WRITE' WHERE ID = 0");
            std::printf("ok\n");
        } else if (command == "insert") {
            Run(*s, "INSERT INTO KODRU.PEER_LINHA (ID, ORIGEM) VALUES (-" + std::to_string(::getpid()) + ", 'WRITE')");
            std::printf("ok\n");
        } else if (command == "grant" && db) {
            db->GrantRole("KODRU_USER", "PEER");
            std::printf("ok\n");
        } else {
            return 2;
        }
    } catch (const vs::data::EOraError& e) {
        std::printf("%s\n", e.Message.c_str());
    }
    return 0;
}
