// Several users on one database, each in a process of its own (tests/erpdb/erpdb_peer.cpp), on
// the embedded engine's file and on a server database: sequences are the database's, a writer
// waits for another, and the engine's failures stay Oracle errors.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "erpdb/engine/Engine.h"
#include "tests/erpdb/Support.h"
#ifdef VS_PG_MODULE
#include "erpdb/postgres/Functions.h"
#include "erpdb/postgres/ServerSession.h"
#include "tests/support/PgCluster.h"
#endif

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
    // Whether the peer has said something not read yet.
    bool Said() {
        if (!out_) return false;
        pollfd p{::fileno(out_), POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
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

const char* kBusy = "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired";

// One database the peers share: the embedded engine's file, or a server database.
class Peers {
protected:
    void Start(const std::string& engine) {
        const char* statements[] = {
            "CREATE TABLE KODRU.PEER_LINHA (ID NUMBER PRIMARY KEY, ORIGEM VARCHAR2(10))",
            "CREATE SEQUENCE KODRU.SQ_PEER START WITH 1000",
            "INSERT INTO KODRU.PEER_LINHA (ID, ORIGEM) VALUES (0, 'INICIO')",
        };
        if (engine == "server") {
#ifdef VS_PG_MODULE
            auto& pg = vs::test::PgCluster::Instance();
            std::string database = pg.CreateDatabase();
            pg.Exec(database, vs::erpdb::pg::InstallScript(pg.ServerReadable(VS_PG_MODULE), "KODRU"));
            where_ = pg.Uri(database);
            auto owner = Own();
            vs::data::Params none;
            for (const char* sql : statements) owner->Execute(sql, none);
#endif
            return;
        }
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');  // a parameterised case's "/embedded"
        where_ = (fs::temp_directory_path() / ("vs_peers_" + std::to_string(::getpid()) + "_" + name + ".db")).string();
        Remove();
        auto db = vs::erpdb::Engine::Instance().Open("VS_PEERS_SETUP", where_);
        std::string script;
        for (const char* sql : statements) script += std::string(sql) + "\n/\n";
        db->RunScript(script);
        db->CreateRole("KODRU_USER", "");
        db->CreateUser("PEER", "Senha.Do.Peer1", 64);
        file_ = true;
    }
    void Stop() {
        if (file_) Remove();
    }
    void Remove() {
        for (const char* ext : {"", "-wal", "-shm"}) fs::remove(where_ + ext);
    }
    // Where the peers find the database: their first argument.
    const std::string& Where() const { return where_; }
    // A session of this process's own on the database.
    std::unique_ptr<vs::data::ISession> Own() {
#ifdef VS_PG_MODULE
        if (!file_) return vs::erpdb::pg::ServerSession::Login("VS_PEERS", where_, "", "");
#endif
        db_ = vs::erpdb::Engine::Instance().Open("VS_PEERS_" + std::to_string(++opened_), where_);
        return db_->OpenSession("KODRU");
    }
    Variant Value(const std::string& sql) {
        auto s = Own();
        auto c = s->OpenCursor(sql, {});
        std::vector<Variant> row;
        return c->Fetch(row) && !row.empty() ? row[0] : Variant::Null();
    }
    // A second writer's `command` while a peer holds its transaction open: what the second said.
    // `waits`: whether the second must still be waiting a while after it began.
    std::string SecondWriter(const std::string& command, const std::string& waitMs, bool waits) {
        Peer holder({Where(), "hold"});
        holder.Go();
        if (holder.Line() != "held") {
            ADD_FAILURE() << "the holder did not take its lock";
            return "";
        }
        std::vector<std::string> args{Where(), command};
        if (!waitMs.empty()) args.push_back(waitMs);
        Peer second(args);
        second.Go();
        std::string said;
        if (waits) {
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            EXPECT_FALSE(second.Said()) << "the second writer did not wait for the first";
            holder.Go();  // the first commits
            said = second.Line();
        } else {
            said = second.Line();
            holder.Go();
        }
        EXPECT_TRUE(ExitedWell(second.Wait()));
        EXPECT_TRUE(ExitedWell(holder.Wait()));
        return said;
    }

private:
    std::string where_;
    bool file_ = false;
    std::shared_ptr<vs::erpdb::Database> db_;
    int opened_ = 0;
};

class ErpdbProcesses : public ::testing::TestWithParam<const char*>, protected Peers {
protected:
    void SetUp() override { Start(GetParam()); }
    void TearDown() override { Stop(); }
};

#ifdef VS_PG_MODULE
INSTANTIATE_TEST_SUITE_P(Engines, ErpdbProcesses, ::testing::Values("embedded", "server"),
                         [](const auto& info) { return std::string(info.param); });
#else
INSTANTIATE_TEST_SUITE_P(Engines, ErpdbProcesses, ::testing::Values("embedded"),
                         [](const auto& info) { return std::string(info.param); });
#endif

// The embedded engine's file alone.
class ErpdbFileProcesses : public ::testing::Test, protected Peers {
protected:
    void SetUp() override { Start("embedded"); }
    void TearDown() override { Stop(); }
};

TEST_P(ErpdbProcesses, TwoProcessesDrawingOneSequenceNeverGetTheSameValue) {
    Peer a({Where(), "draw", "KODRU.SQ_PEER", "150"}), b({Where(), "draw", "KODRU.SQ_PEER", "150"});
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
    EXPECT_GT(Value("SELECT KODRU.SQ_PEER.NEXTVAL FROM DUAL").AsInteger(), *all.rbegin());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KODRU.PEER_LINHA WHERE ORIGEM = 'PEER'").AsInteger(), 100);
}

TEST_P(ErpdbProcesses, AValueHandedOutIsNeverHandedOutAgainAfterTheProcessDies) {
    // The value is drawn while another user's save is open (on the file it holds the write lock:
    // the draw waits for it), and what it hands out is kept before the process is killed.
    Peer holder({Where(), "hold", "800"});
    holder.Go();
    ASSERT_EQ(holder.Line(), "held");
    Peer dies({Where(), "draw-and-die", "KODRU.SQ_PEER"});
    dies.Go();
    std::string said = dies.Line();
    int st = dies.Wait();
    EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << said;
    ASSERT_EQ(said, "1000");
    EXPECT_TRUE(ExitedWell(holder.Wait()));
    EXPECT_EQ(Value("SELECT KODRU.SQ_PEER.NEXTVAL FROM DUAL").AsInteger(), 1001);
}

TEST_P(ErpdbProcesses, ASecondWriterWaitsForTheFirstUpToTheLockWait) {
    struct Case {
        const char* waitMs;  // "" the database's default
        const char* said;
        const char* row;  // the row both change, afterwards
    } cases[] = {
        // An office's wait outlasts a colleague's save ...
        {"", "ok", "WRITE"},
        // ... a short one ends in the database's busy error, never in the end of the process.
        {"150", kBusy, "HOLD"},
    };
    EXPECT_GE(vs::erpdb::Database::kDefaultLockWaitMs, 10000);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("update ") + c.waitMs);
        EXPECT_EQ(SecondWriter("update", c.waitMs, *c.waitMs == 0), c.said);
        EXPECT_EQ(VarToStr(Value("SELECT ORIGEM FROM KODRU.PEER_LINHA WHERE ID = 0")), c.row);
    }
}

// The file has one write lock: any write, to another row or to the users and roles, waits for it.
TEST_F(ErpdbFileProcesses, AnyWriteWaitsForTheFirstWriterUpToTheLockWait) {
    struct Case {
        const char* command;
        const char* waitMs;  // "" the database's default
        const char* said;
    } cases[] = {
        {"insert", "", "ok"},
        {"grant", "", "ok"},
        {"insert", "150", kBusy},
        {"grant", "150", kBusy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.waitMs);
        EXPECT_EQ(SecondWriter(c.command, c.waitMs, *c.waitMs == 0), c.said);
    }
}

}  // namespace
