// The screens in a browser, timed: `velmorra-host serve` on a fresh data folder driven over its
// HTTP requests as the browser sends them (the main road up to the invoice editor), then
//   - the first drawing of the invoice list (the browser's first request),
//   - from an event to its changes on the invoice editor (its page tabs clicked in turn): the
//     median and the largest reply,
// and, in this process, a 50-row window of a 100,000-row grid drawn again after a scroll, and
// long texts typed into fields. `bench_web typing` runs only the typing.
// A whole-program run, not a Google Benchmark.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/data/MemTable.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/User.h"
#include "platform/ui/web/WebRender.h"

using nlohmann::json;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

// Times text fills and a large grid through a renderer in this process, then drives a separate
// host process over HTTP. Start forks the host and takes its address and token from its output;
// Browser trades the token for a session cookie and keeps the drawn nodes, so that Road can find
// controls by name. Road's steps must keep their order, since they act on controls and dialogs
// that earlier replies delivered. Failures travel as exceptions to main, which prints them and
// returns 1.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Sorts its own copy, so the caller's samples keep their order. An even count takes the upper of
// the two middle values: 50 samples give the 26th smallest. An empty list gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// What main and Browser need of the running host: the pid to signal and reap, base as address:port
// without the scheme, the session token, and the data folder that main deletes at the end.
struct Host {
    pid_t pid = 0;
    std::string base, token, home;
};

Host Start() {
    Host h;
    // The process id in the name keeps concurrent runs apart; a folder left under the same name is
    // removed, so the host starts on empty data.
    h.home = (fs::temp_directory_path() / ("bench-web-" + std::to_string(::getpid()))).string();
    fs::remove_all(h.home);
    fs::create_directories(h.home);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    h.pid = fork();
    if (h.pid == 0) {
        // The child's standard output becomes the pipe, which is how the parent learns the address
        // and token.
        dup2(out[1], 1);
        close(out[0]);
        setenv("VELMORRA_HOME", h.home.c_str(), 1);
        setenv("VS_WEB_PORT", "0", 1);
        execl(VS_HOST_EXE, VS_HOST_EXE, "serve", "--token", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the exit handlers or flushing
        // the stdio buffers that fork copied from the parent.
        _exit(127);
    }
    // The parent must drop its write end: while it stays open, read would never report end of file
    // if the child died, and the loop below would wait for ever.
    close(out[1]);
    std::string text;
    char buf[4096];
    std::smatch m;
    static const std::regex re(R"(served at http://([0-9.]+:[0-9]+)/\?token=([a-z0-9]+))");
    // The line may arrive split over several reads, so the whole text gathered so far is searched
    // each time. The match points into that text, which is why nothing may be appended between the
    // successful search and the copies into base and token.
    while (!std::regex_search(text, m, re)) {
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) throw std::runtime_error("the host did not start:\n" + text);
        text.append(buf, static_cast<size_t>(n));
    }
    h.base = m[1];
    h.token = m[2];
    return h;
}

class Browser {
public:
    // The token is spent on one request, which must answer 303 with a cookie. Only the part before
    // the first semicolon is sent back later: "sid=abc; HttpOnly" is kept as "sid=abc". The
    // 120-second read timeout applies to the requests after this one.
    explicit Browser(const Host& h) : cli_("http://" + h.base) {
        auto r = cli_.Get("/?token=" + h.token);
        if (!r || r->status != 303) throw std::runtime_error("no session cookie");
        std::string c = r->get_header_value("Set-Cookie");
        cookie_ = c.substr(0, c.find(';'));
        cli_.set_read_timeout(120, 0);
    }
    // One request; its reply's nodes kept as the browser keeps them.
    json Send(json events) {
        // The time in last spans the HTTP exchange and leaves out parsing the reply. It is
        // overwritten by the next Send, so callers copy it before sending again.
        auto t0 = Clock::now();
        auto r = cli_.Post("/api/events", {{"Cookie", cookie_}}, json{{"events", events}}.dump(), "application/json");
        last = Ms(Clock::now() - t0);
        if (!r || r->status != 200) throw std::runtime_error("request failed");
        bytes = r->body.size();
        json j = json::parse(r->body);
        // A busy reply is followed by polls until one comes back without the mark. last and bytes
        // then describe that final poll, and its JSON is what the caller receives.
        if (j.contains("busy")) return Send(json::array({{{"t", "poll"}}}));
        // As the browser does: a full drawing starts afresh, and what is gone is forgotten (its
        // id may come back for another control, and a name looked up must be one drawn now).
        if (j.contains("full")) nodes_.clear();
        for (const auto& n : j.value("nodes", json::array())) nodes_[n["id"].get<int>()] = n;
        // Removals come after the new nodes are stored, so an id named in both lists ends up
        // absent.
        for (const auto& id : j.value("gone", json::array())) nodes_.erase(id.get<int>());
        // The list is replaced whole, so Road can take an empty one to mean that no dialog is open
        // after this reply.
        dialogs = j["dialogs"];
        for (const auto& x : j.value("results", json::array()))
            if (x.contains("refused")) std::fprintf(stderr, "bench_web: refused: %s\n", x["refused"].get<std::string>().c_str());
        return j;
    }
    // Scans in id order, so the lowest id wins if a name is drawn twice. The exception for a
    // missing name also serves Road as a test for whether a control has appeared.
    int Id(const std::string& name) const {
        for (const auto& [id, n] : nodes_)
            if (n.value("n", "") == name) return id;
        throw std::runtime_error("not drawn: " + name);
    }
    // The reference points into nodes_. A later Send may overwrite, erase or clear that node, so
    // take what is needed from it before sending again.
    const json& Node(const std::string& name) const { return nodes_.at(Id(name)); }
    // Sends the file's bytes as a multipart form and returns the first entry of the reply's
    // "files", the value Road then gives as the answer to the file dialog. It does not go through
    // Send, so dialogs still holds the dialog waiting for that answer.
    std::string Upload(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        httplib::MultipartFormDataItems items = {{"file", s.str(), fs::path(file).filename().string(), "text/xml"}};
        auto r = cli_.Post("/api/upload", {{"Cookie", cookie_}}, items);
        if (!r || r->status != 200) throw std::runtime_error("upload failed");
        return json::parse(r->body)["files"][0];
    }
    double last = 0;
    size_t bytes = 0;
    json dialogs;

private:
    httplib::Client cli_;
    std::string cookie_;
    std::map<int, json> nodes_;
};

std::string Today() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char b[16];
    std::strftime(b, sizeof b, "%d/%m/%Y", &tm);
    return b;
}

void Road(const Host& h) {
    Browser b(h);
    b.Send(json::array({{{"t", "hello"}}}));
    // Copied now because the next Send replaces both figures.
    double first = b.last;
    size_t firstBytes = b.bytes;
    std::printf("invoice list, first drawing:      %7.2f ms (%zu bytes)\n", first, firstBytes);

    std::string file = h.home + "/documentos/nfe-torvale-31457.xml";
    std::ifstream in(file);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The searched text, Id="NFe, is 7 characters long, so adding 7 lands on the first digit of
    // the 44-digit access key.
    std::string key = xml.substr(xml.find("Id=\"NFe") + 7, 44);
    const json& pages = b.Node("pgPrincipal");
    int tab = 0;
    for (const auto& t : pages["tabs"])
        if (t["n"] == "tsImportacaoXML") tab = t["id"];
    b.Send(json::array({{{"t", "page"}, {"id", tab}}}));
    b.Send(json::array({{{"t", "select"}, {"id", b.Id("ComboCampo")}, {"index", 1}}}));
    // The text and the Enter key (13) travel in one request, in this order, so the key acts on the
    // field already filled.
    b.Send(json::array({{{"t", "fill"}, {"id", b.Id("Word_Search")}, {"value", key}},
                        {{"t", "key"}, {"id", b.Id("Word_Search")}, {"key", 13}}}));
    b.Send(json::array({{{"t", "click"}, {"id", b.Id("btnImportarManual")}}}));
    std::string stored = b.Upload(file);
    b.Send(json::array({{{"t", "answer"}, {"id", b.dialogs.back()["id"]}, {"files", {stored}}}}));
    b.Send(json::array({{{"t", "cell"}, {"id", b.Id("grdImportaXML")}, {"row", 0}, {"col", 0}}}));
    b.Send(json::array({{{"t", "click"}, {"id", b.Id("b_importa_nota")}}}));
    b.Send(json::array({{{"t", "fill"}, {"id", b.Id("edt_Data")}, {"value", Today()}},
                        {{"t", "fill"}, {"id", b.Id("edt_CategoriaEntrada")}, {"value", "1"}},
                        {{"t", "key"}, {"id", b.Id("edt_CategoriaEntrada")}, {"key", 9}}}));
    const json& g = b.Node("cxGrid1");
    int col = -1, row = -1;
    for (size_t i = 0; i < g["cols"].size(); ++i)
        if (g["cols"][i]["n"] == "cxGrid1DBBandedTableView1ProdutoPara") col = static_cast<int>(i);
    // The node holds only the rows of the drawn window, so top turns a position in it into a row
    // of the grid: with top 20, the fourth drawn row (i = 3) is row 23.
    for (size_t i = 0; i < g["rows"].size(); ++i)
        if (g["rows"][i][0] == "TV-4105") row = g["top"].get<int>() + static_cast<int>(i);
    b.Send(json::array({{{"t", "celltext"}, {"id", b.Id("cxGrid1")}, {"row", row}, {"col", col}, {"value", "1004"}}}));
    b.Send(json::array({{{"t", "click"}, {"id", b.Id("B_Grava")}}}));
    if (b.dialogs.empty()) throw std::runtime_error("the import did not answer");
    b.Send(json::array({{{"t", "answer"}, {"id", b.dialogs.back()["id"]}, {"button", "OK"}}}));
    // Polls up to 20 times for the editor. Id throws until PageControl1 is drawn, and that
    // exception is what triggers the next poll; a dialog appearing also ends the wait. If the
    // editor never came, the Node lookup after the loop throws.
    for (int i = 0; i < 20 && b.dialogs.empty(); ++i) {
        try {
            b.Id("PageControl1");
            break;
        } catch (const std::exception&) {
            b.Send(json::array({{{"t", "poll"}}}));
        }
    }
    // The editor: its tabs clicked in turn.
    const json& pc = b.Node("PageControl1");
    // The ids are copied out before the clicks begin, because their replies may replace the node
    // that pc refers to.
    std::vector<int> tabs;
    // The conference's tab leaves the editor for a window of its own: not a page switch.
    for (const auto& t : pc["tabs"])
        if (t["n"] != "TabSheetConferencia") tabs.push_back(t["id"]);
    std::vector<double> times;
    size_t largest = 0, total = 0;
    for (int i = 0; i < 60; ++i) {
        json j = b.Send(json::array({{{"t", "page"}, {"id", tabs[static_cast<size_t>(i) % tabs.size()]}}}));
        // A refused click changes nothing and would time nothing.
        for (const auto& x : j.value("results", json::array()))
            if (x.contains("refused")) throw std::runtime_error("a page click was refused: " + x["refused"].get<std::string>());
        // The first 10 clicks are a warm-up, which leaves 50 samples for the median and the sizes.
        if (i >= 10) {
            times.push_back(b.last);
            largest = std::max(largest, b.bytes);
            total += b.bytes;
        }
    }
    std::printf("invoice editor, event to update:  %7.2f ms median over %zu page clicks (%zu tabs)\n", Median(times),
                times.size(), tabs.size());
    std::printf("invoice editor, update size:      %7zu bytes largest, %zu bytes on average\n", largest,
                total / std::max<size_t>(1, times.size()));
    // Polls with no event of their own show the fixed cost of a request; the size printed is that
    // of the last reply.
    std::vector<double> polls;
    for (int i = 0; i < 30; ++i) {
        b.Send(json::array({{{"t", "poll"}}}));
        polls.push_back(b.last);
    }
    std::printf("invoice editor, nothing changed:  %7.2f ms median (%zu bytes)\n", Median(polls), b.bytes);
}

void Window() {
    TForm* f = Create<TForm>(Application);
    f->SetName("F_Grande");
    auto* q = Create<TRxMemoryData>(f);
    q->FieldDefs.Add("NUMERO", ftInteger);
    q->FieldDefs.Add("NOME", ftString, 40);
    q->FieldDefs.Add("VALOR", ftFloat);
    q->Open();
    for (int i = 1; i <= 100000; ++i) q->AppendRecord({i, "FORNECEDOR " + std::to_string(i), i * 1.5});
    q->First();
    auto* ds = Create<TDataSource>(f);
    ds->SetDataSet(q);
    auto* g = Create<TDBGrid>(f);
    g->SetName("Grade");
    g->SetParent(f);
    g->SetDataSource(ds);
    f->Show();
    vs::ui::web::TRenderer r;
    auto t0 = Clock::now();
    r.Full();
    double first = Ms(Clock::now() - t0);
    int id = r.IdOf(g);
    // A fixed seed makes successive runs scroll to the same rows, so their figures can be
    // compared.
    std::mt19937 rng(7);
    std::vector<double> times;
    size_t bytes = 0;
    for (int i = 0; i < 200; ++i) {
        // The start lies between 0 and 99,949, so even the last window, ending at row 99,999, is a
        // full 50 rows.
        r.SetWindow(id, static_cast<int>(rng() % 99950), 50);
        auto t = Clock::now();
        json u = r.Update();
        // The clock is read before dump, so turning the update into text is not part of the time.
        times.push_back(Ms(Clock::now() - t));
        bytes = std::max(bytes, u.dump().size());
    }
    std::printf("100,000-row grid, first drawing:  %7.2f ms (the rows read once)\n", first);
    std::printf("100,000-row grid, 50-row window:  %7.2f ms median over %zu scrolls (%zu bytes)\n", Median(times),
                times.size(), bytes);
}

// What a person types into a field, as the browser hands it over (one fill of the whole text):
// 10,000, 40,000 and 100,000 characters into an edit, a memo and a data-aware edit, and the
// drawing that follows. The time must grow with the text, not with its square.
void Typing() {
    TForm* f = Create<TForm>(Application);
    f->SetName("F_Texto");
    auto* q = Create<TRxMemoryData>(f);
    // The field is wider than the longest text, 100,000 characters, so its size does not cut what
    // is typed.
    q->FieldDefs.Add("OBSERVACAO", ftString, 200000);
    q->Open();
    // The data-aware edit needs a current record to write into.
    q->AppendRecord({""});
    auto* ds = Create<TDataSource>(f);
    ds->SetDataSet(q);
    auto* edit = Create<TEdit>(f);
    edit->SetName("edtTexto");
    edit->SetParent(f);
    auto* memo = Create<TMemo>(f);
    memo->SetName("mmTexto");
    memo->SetParent(f);
    auto* dbedit = Create<TDBEdit>(f);
    dbedit->SetName("dbTexto");
    dbedit->SetParent(f);
    dbedit->SetDataSource(ds);
    dbedit->SetDataField("OBSERVACAO");
    f->Show();
    vs::ui::web::TRenderer r;
    r.Full();
    for (auto [name, control] : {std::pair<const char*, TWinControl*>{"edit", edit}, {"memo", memo}, {"data-aware edit", dbedit}}) {
        for (int n : {10000, 40000, 100000}) {
            std::string text;
            text.reserve(static_cast<size_t>(n));
            // Letters run through the alphabet with a space at each 61st place: i = 60 gives a
            // space and i = 61, whose remainder by 26 is 9, gives 'j'.
            for (int i = 0; i < n; ++i) text += i % 61 == 60 ? ' ' : static_cast<char>('a' + i % 26);
            auto t0 = Clock::now();
            vs::ui::user::Fill(control, text);
            r.Update();
            double ms = Ms(Clock::now() - t0);
            // Checked outside the timed part. The control still holds the previous size's text
            // when the next fill comes, so this also proves that a fill replaces the text rather
            // than adding to it.
            if (control->Text() != text) throw std::runtime_error(std::string("the ") + name + " lost what was typed");
            std::printf("typing into a%s %-16s %7d characters: %9.2f ms\n", name[0] == 'e' ? "n" : "", name, n, ms);
        }
    }
    // main goes on to Window in the same process, so this form is let go first.
    f->Release();
    vs::ui::ProcessReleases();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Typing();
        // Leaves before the grid is built or the host started, so there is nothing to stop or
        // delete.
        if (argc > 1 && std::string(argv[1]) == "typing") return 0;
        Window();
        Host h = Start();
        try {
            Road(h);
        } catch (...) {
            // A failed road must still end the host: it is a separate process and would outlive
            // this one. waitpid reaps it before the exception goes on.
            kill(h.pid, SIGTERM);
            waitpid(h.pid, nullptr, 0);
            throw;
        }
        // The folder is deleted only after waitpid, when the host can no longer be writing into
        // it.
        kill(h.pid, SIGTERM);
        waitpid(h.pid, nullptr, 0);
        fs::remove_all(h.home);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_web: %s\n", e.what());
        return 1;
    }
    return 0;
}
