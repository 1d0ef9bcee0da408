// Several users on one database file, each in a process of its own (tests/erpdb/erpdb_peer.cpp):
// sequences are the file's, a writer waits for another, and the engine's failures stay Oracle
// errors.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "erpdb/engine/Engine.h"
#include "tests/erpdb/Support.h"

namespace {

namespace fs = std::filesystem;

// A peer process: started at once, waiting for Go() before it begins.
class Peer {
public:
    explicit Peer(std::vector<std::string> args) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            std::vector<char*> argv;
            static std::string exe = VS_ERPDB_PEER;
            argv.push_back(exe.data());
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(exe.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = ::fdopen(out[0], "r");
    }
    ~Peer() {
        if (pid_ > 0 && status_ < 0) Wait();
    }
    void Go() {
        if (in_ >= 0 && ::write(in_, "\n", 1) != 1) ADD_FAILURE() << "the peer is gone";
    }
    // The next line the peer said ("" when it said nothing more).
    std::string Line() {
        char buf[512];
        if (!out_ || !std::fgets(buf, sizeof buf, out_)) return "";
        std::string l = buf;
        if (!l.empty() && l.back() == '\n') l.pop_back();
        return l;
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> all;
        for (std::string l = Line(); !l.empty(); l = Line()) all.push_back(l);
        return all;
    }
    // The exit status as waitpid tells it.
    int Wait() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
        if (out_) std::fclose(out_);
        out_ = nullptr;
        int st = 0;
        ::waitpid(pid_, &st, 0);
        status_ = st;
        return st;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    FILE* out_ = nullptr;
    int status_ = -1;
};

bool ExitedWell(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

class ErpdbProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = (fs::temp_directory_path() / ("vs_peers_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                    .string();
        Remove();
        auto db = vs::erpdb::Engine::Instance().Open("VS_PEERS_SETUP", file_);
        db->RunScript(
            "CREATE TABLE KODRU.PEER_LINHA (ID NUMBER PRIMARY KEY, ORIGEM VARCHAR2(10))\n/\n"
            "CREATE SEQUENCE KODRU.SQ_PEER START WITH 1000\n/\n");
        db->CreateRole("KODRU_USER", "");
        db->CreateUser("PEER", "Senha.Do.Peer1", 64);
    }
    void TearDown() override { Remove(); }
    void Remove() {
        for (const char* ext : {"", "-wal", "-shm"}) fs::remove(file_ + ext);
    }
    // This process's own session on the file.
    std::unique_ptr<vs::erpdb::Session> Own(std::shared_ptr<vs::erpdb::Database>& db) {
        db = vs::erpdb::Engine::Instance().Open("VS_PEERS_" + std::to_string(++opened_), file_);
        return db->OpenSession("KODRU");
    }
    std::string file_;
    int opened_ = 0;
};

TEST_F(ErpdbProcesses, TwoProcessesDrawingOneSequenceNeverGetTheSameValue) {
    Peer a({file_, "draw", "KODRU.SQ_PEER", "150"}), b({file_, "draw", "KODRU.SQ_PEER", "150"});
    a.Go();
    b.Go();
    std::vector<std::string> va = a.Lines(), vb = b.Lines();
    EXPECT_TRUE(ExitedWell(a.Wait()));
    EXPECT_TRUE(ExitedWell(b.Wait()));
    ASSERT_EQ(va.size(), 150u) << (va.empty() ? "" : va.back());
    ASSERT_EQ(vb.size(), 150u) << (vb.empty() ? "" : vb.back());
    std::set<long long> all;
    for (auto* v : {&va, &vb})
        for (auto& s : *v) EXPECT_TRUE(all.insert(std::stoll(s)).second) << "handed out twice: " << s;
    // Values of rolled-back transactions are gone, never given again; the next one is past them all.
    std::shared_ptr<vs::erpdb::Database> db;
    auto s = Own(db);
    EXPECT_GT(s->QueryValue("SELECT KODRU.SQ_PEER.NEXTVAL FROM DUAL").AsInteger(), *all.rbegin());
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KODRU.PEER_LINHA WHERE ORIGEM = 'PEER'").AsInteger(), 100);
}

TEST_F(ErpdbProcesses, AValueHandedOutIsNeverHandedOutAgainAfterTheProcessDies) {
    // The value is drawn while another user's save holds the write lock: it waits for it, and
    // what it hands out is in the file before the process is killed.
    Peer holder({file_, "hold", "800"});
    holder.Go();
    ASSERT_EQ(holder.Line(), "held");
    Peer dies({file_, "draw-and-die", "KODRU.SQ_PEER"});
    dies.Go();
    std::string said = dies.Line();
    int st = dies.Wait();
    EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << said;
    ASSERT_EQ(said, "1000");
    EXPECT_TRUE(ExitedWell(holder.Wait()));
    std::shared_ptr<vs::erpdb::Database> db;
    EXPECT_EQ(Own(db)->QueryValue("SELECT KODRU.SQ_PEER.NEXTVAL FROM DUAL").AsInteger(), 1001);
}

TEST_F(ErpdbProcesses, ASecondWriterWaitsForTheFirstUpToTheLockWait) {
    struct Case {
        const char* command;
        const char* waitMs;  // "" the database's default
        const char* said;
    } cases[] = {
        // An office's wait outlasts a colleague's save ...
        {"write", "", "ok"},
        {"grant", "", "ok"},
        // ... a short one ends in the database's busy error, never in the end of the process.
        {"write", "150", "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"},
        {"grant", "150", "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"},
    };
    EXPECT_GE(vs::erpdb::Database::kDefaultLockWaitMs, 10000);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.waitMs);
        Peer holder({file_, "hold", "1500"});
        holder.Go();
        ASSERT_EQ(holder.Line(), "held");
        std::vector<std::string> args{file_, c.command};
        if (*c.waitMs) args.push_back(c.waitMs);
        Peer second(args);
        auto start = std::chrono::steady_clock::now();
        second.Go();
        std::string said = second.Line();
        int st = second.Wait();
        EXPECT_TRUE(ExitedWell(st)) << "status " << st;
        EXPECT_EQ(said, c.said);
        if (std::string(c.said) == "ok") {
            EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        }
        EXPECT_TRUE(ExitedWell(holder.Wait()));
    }
}

}  // namespace
