// A second user of one database file, in a process of its own, for the tests of several users:
//
//   erpdb_peer FILE hold MS            takes the write lock, says "held", keeps it MS ms, commits
//   erpdb_peer FILE draw SEQ N         N values of SEQ (alone, in committed and in rolled-back
//                                      transactions), one a line
//   erpdb_peer FILE draw-and-die SEQ   one value, said, then the process is killed
//   erpdb_peer FILE write|grant [MS]   an insert, or a grant of KODRU_USER to PEER, with the lock
//                                      wait MS (the database's default when absent): "ok" or the
//                                      database's error
//
// Each waits for a line on its standard input before it starts, so that several start at once.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "erpdb/engine/Engine.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::string file = argv[1], command = argv[2];
    std::string go;
    std::getline(std::cin, go);
    try {
        auto db = vs::erpdb::Engine::Instance().Open("PEER", file);
        if ((command == "write" || command == "grant") && argc > 3) db->SetLockWait(std::stoi(argv[3]));
        auto s = db->OpenSession("KODRU");
        if (command == "hold") {
            s->StartTransaction();
            s->Execute("INSERT INTO KODRU.PEER_LINHA (ID, ORIGEM) VALUES (-" + std::to_string(::getpid()) + ", 'HOLD')");
            std::printf("held\n");
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argv[3])));
            s->Commit();
        } else if (command == "draw") {
            std::string seq = argv[3];
            int n = std::stoi(argv[4]);
            for (int i = 0; i < n; ++i) {
                int64_t v;
                switch (i % 3) {
                    case 0:
                        v = s->QueryValue("SELECT " + seq + ".NEXTVAL FROM DUAL").AsInteger();
                        break;
                    case 1:
                        s->StartTransaction();
                        s->Execute("INSERT INTO KODRU.PEER_LINHA (ID, ORIGEM) VALUES (" + seq + ".NEXTVAL, 'PEER')");
                        v = s->QueryValue("SELECT " + seq + ".CURRVAL FROM DUAL").AsInteger();
                        s->Commit();
                        break;
                    default:
                        s->StartTransaction();
                        v = s->QueryValue("SELECT " + seq + ".NEXTVAL FROM DUAL").AsInteger();
                        s->Rollback();
                }
                std::printf("%lld\n", static_cast<long long>(v));
            }
        } else if (command == "draw-and-die") {
            std::printf("%lld\n", static_cast<long long>(
                                      s->QueryValue(std::string("SELECT ") + argv[3] + ".NEXTVAL FROM DUAL").AsInteger()));
            std::fflush(stdout);
            ::kill(::getpid(), SIGKILL);
        } else if (command == "write") {
            s->Execute("INSERT INTO KODRU.PEER_LINHA (ID, ORIGEM) VALUES (-" + std::to_string(::getpid()) + ", 'WRITE')");
            std::printf("ok\n");
        } else if (command == "grant") {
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
