// The screens in a browser, from the server's side: a person's requests (JSON, from another
// thread) run as user actions on the form while it waits in its modal loop; what they change
// comes back, and only that; what a person could not do is refused and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <functional>
#include <atomic>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/data/MemTable.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ShellAPI.h"
#include "platform/ui/cxGrid.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/web/WebRender.h"
#include "platform/ui/web/WebScreen.h"
#include "tests/platform/ui/TestForms.h"

using nlohmann::json;
using namespace vs::ui;

namespace {

// The screen that the browser tests drive. Each button starts one kind of interaction and leaves
// its outcome in a plain member, which a test compares with what the browser was told. The
// handlers run on the thread that called ShowModal, while the test's requests come from another.
class TF_Pedido : public TF_Janela {
public:
    explicit TF_Pedido(TComponent* AOwner) : TF_Janela(AOwner) {
        SetName("F_Pedido");
        SetCaption("Pedido");
        lbTotal = Make<TLabel>(this, this, "lbTotal");
        lbTotal->SetCaption("Total: 0");
        edtCliente = Make<TEdit>(this, this, "edtCliente");
        edtCodigo = Make<TEdit>(this, this, "edtCodigo");
        // Read-only with a known text: a refused fill must leave 77 in place.
        edtCodigo->SetReadOnly(true);
        edtCodigo->SetText("77");
        B_Soma = Make<TButton>(this, this, "B_Soma");
        B_Soma->SetCaption("&Somar");
        // The increment comes before the text is built, so the first click shows "Total: 1" and
        // leaves soma at 1.
        B_Soma->OnClick = [this](TObject*) { lbTotal->SetCaption("Total: " + std::to_string(++soma)); };
        B_Oculto = Make<TButton>(this, this, "B_Oculto");
        // Counts clicks that should never arrive. The hidden and the disabled button share the
        // counter, so zero clears both of them at once.
        B_Oculto->OnClick = [this](TObject*) { ++proibidos; };
        B_Inativo = Make<TButton>(this, this, "B_Inativo");
        B_Inativo->OnClick = [this](TObject*) { ++proibidos; };
        B_Inativo->SetEnabled(false);
        B_Exclui = Make<TButton>(this, this, "B_Exclui");
        B_Exclui->SetCaption("&Excluir");
        B_Exclui->OnClick = [this](TObject*) {
            // MessageDlg holds this handler until the browser answers, so resposta changes only
            // after the answer has been taken.
            resposta = MessageDlg("Deseja excluir registro?\nA exclusão não se desfaz.", mtConfirmation, mbYesNo);
        };
        B_Exporta = Make<TButton>(this, this, "B_Exporta");
        B_Exporta->OnClick = [this](TObject*) {
            auto* d = Make<TSaveDialog>(this, nullptr, "SaveDialog1");
            d->SetFilter("Planilha (*.csv)|*.csv");
            d->SetFileName("titulos.csv");
            if (d->Execute()) {
                // The name read back after Execute is the path chosen for the session, not the
                // bare name proposed above. Writing to that path is what gives the browser
                // something to download.
                salvo = d->FileName();
                std::ofstream(salvo) << "NUMERO;VALOR\n1;10,00\n";
            }
        };
        B_Abre = Make<TButton>(this, this, "B_Abre");
        B_Abre->OnClick = [this](TObject*) {
            auto* d = Make<TOpenDialog>(this, nullptr, "OpenDialog1");
            d->SetFilter("XML (*.xml)|*.xml");
            if (d->Execute()) aberto = d->FileName();
        };
        lbRelogio = Make<TLabel>(this, this, "lbRelogio");
        Timer1 = Make<TTimer>(this, nullptr, "Timer1");
        // Disabled until a test asks for it; otherwise its change of lbRelogio could turn up in a
        // poll that must come back empty.
        Timer1->SetEnabled(false);
        Timer1->SetInterval(100);
        Timer1->OnTimer = [this](TObject*) {
            // Stops itself at the first tick, so the label changes once.
            Timer1->SetEnabled(false);
            lbRelogio->SetCaption("Atualizado");
        };
        B_Pasta = Make<TButton>(this, this, "B_Pasta");
        B_Pasta->OnClick = [this](TObject*) {
            // The starting folder is not among the configured ones. It reaches pasta only if the
            // dialog returns true and leaves it unchanged.
            std::string dir = "/tmp";
            if (SelectDirectory("Pasta dos XML", "", dir)) pasta = dir;
        };
        B_Danfe = Make<TButton>(this, this, "B_Danfe");
        // danfe is read at the time of the click, so a test can point the button at another file
        // between two clicks. The shell's result code is kept for the check after the form closes.
        B_Danfe->OnClick = [this](TObject*) { abriu = ShellExecute(nullptr, "open", danfe, "", "", SW_SHOWNORMAL); };
        B_Filho = Make<TButton>(this, this, "B_Filho");
        B_Filho->OnClick = [this](TObject*) {
            auto* f = Create<TF_Janela>(this);
            f->SetName("F_Filho");
            // A second modal loop inside the click's handler: the owner's click is not finished
            // until the child closes. Release comes after it, because the child has to outlive its
            // own ShowModal.
            f->ShowModal();
            f->Release();
        };
        Q = Make<TRxMemoryData>(this, nullptr, "Q");
        Q->FieldDefs.Add("NUMERO", ftInteger);
        Q->FieldDefs.Add("NOME", ftString, 40);
        Q->Open();
        // Enough rows that sending them all would show, with markup in the names to prove that
        // texts travel unchanged. Row i holds the number i, so the row at index 9999 is number
        // 10000.
        for (int i = 1; i <= 10000; ++i) Q->AppendRecord({i, "<b>item</b> " + std::to_string(i)});
        // Appending leaves the dataset at its last record; going back to the first puts the grid's
        // opening window at row 0.
        Q->First();
        DS = Make<TDataSource>(this, nullptr, "DS");
        DS->SetDataSet(Q);
        Grade = Make<TDBGrid>(this, this, "Grade");
        Grade->SetDataSource(DS);
        B_Oculto->SetVisible(false);
    }
    TLabel* lbTotal;
    TEdit* edtCliente;
    TEdit* edtCodigo;
    TButton *B_Soma, *B_Oculto, *B_Inativo, *B_Exclui, *B_Exporta, *B_Abre, *B_Filho;
    std::string salvo, aberto, pasta, danfe;
    TButton *B_Pasta, *B_Danfe;
    std::intptr_t abriu = 0;
    TLabel* lbRelogio;
    TTimer* Timer1;
    TRxMemoryData* Q;
    TDataSource* DS;
    TDBGrid* Grade;
    int soma = 0;
    int proibidos = 0;
    // No answer of a Yes/No box is -1, so a handler that never finished cannot pass for one that
    // did.
    int resposta = -1;
};

// The person at the browser: sends requests from a thread of its own while the form waits.
class Browser {
public:
    // Keeps a reference only: the worker has to outlive this object, which Run ensures by joining
    // the thread before returning.
    explicit Browser(web::IWebWorker& w) : w_(w) {}
    // Sends one request and waits for its reply. Nodes in the reply replace the stored ones of the
    // same id as a whole, and the others stay, so the map holds the last known drawing of each
    // control, as a page would. Nodes are not removed when their form closes.
    json Send(const json& events) {
        json r = json::parse(w_.Exchange(json{{"events", events}}.dump()));
        for (const auto& n : r.value("nodes", json::array())) nodes_[n["id"].get<int>()] = n;
        return r;
    }
    // The id of the drawn node of that component name.
    int Id(const std::string& name) const {
        // The map is ordered by id, so of two nodes with the same name the one with the lower id
        // is found. The 0 below stands for a name that was never drawn.
        for (const auto& [id, n] : nodes_)
            if (n.value("n", "") == name) return id;
        return 0;
    }
    // Throws std::out_of_range for a name not drawn, since Id then gives 0. The reference stays
    // valid across later Sends, but its content becomes the newest drawing of that node.
    const json& Node(const std::string& name) const { return nodes_.at(Id(name)); }
    const json& At(int id) const { return nodes_.at(id); }

private:
    web::IWebWorker& w_;
    std::map<int, json> nodes_;
};

class WebScreen : public ::testing::Test {
protected:
    void SetUp() override { Start(1); }
    // Starts a session in the given language. A test may call it again after SetUp: the old worker
    // is dropped first, as both use the same folder, while the form made the first time is kept.
    void Start(int language) {
        worker_.reset();
        // The process id in the name keeps test programs running side by side out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("web-" + std::to_string(::getpid()));
        web::TWebOptions o;
        o.Folder = folder_.string();
        o.Printers = {"EPSON_LX300"};
        o.Folders = {"/srv/xml/entrada", "/srv/xml/saida"};
        o.Language = language;
        worker_ = web::CreateWebWorker(o);
        worker_->Install();
        if (!form_) form_ = Create<TF_Pedido>(Application);
    }
    void TearDown() override {
        // The worker goes before the screens are reset and before its folder is deleted, so
        // nothing is still using either of them.
        worker_.reset();
        ResetState();
        std::filesystem::remove_all(folder_);
    }
    // Shows the form modally while `person` acts in the browser, then closes it from there.
    void Run(const std::function<void(Browser&)>& person) {
        // The person needs a separate thread because ShowModal occupies this one until the form
        // closes. Capturing by reference is sound only because of the join below.
        std::thread t([&] {
            Browser b(*worker_);
            // The hello asks for a full drawing, which fills the browser's nodes; without it no
            // control could be found by name.
            b.Send({{{"t", "hello"}}});
            person(b);
            // This close is what ends ShowModal. A failed ASSERT inside person returns from that
            // function alone, so the close is still sent. A person who opened a box or another
            // form has to finish it first, or this one is out of reach.
            b.Send({{{"t", "close"}, {"id", b.Id("F_Pedido")}}});
        });
        form_->ShowModal();
        t.join();
    }
    std::filesystem::path folder_;
    std::unique_ptr<web::IWebWorker> worker_;
    TF_Pedido* form_ = nullptr;
};

TEST_F(WebScreen, AClickRunsTheButtonAndTheReplyCarriesOnlyWhatChanged) {
    Run([&](Browser& b) {
        const json& total = b.Node("lbTotal");
        EXPECT_EQ(total["t"], "Total: 0");
        EXPECT_EQ(b.Node("F_Pedido")["k"], "form");
        EXPECT_EQ(b.Node("B_Soma")["c"], "TButton");
        EXPECT_FALSE(b.Id("B_Oculto")) << "hidden controls are not drawn";
        json r = b.Send({{{"t", "click"}, {"id", b.Id("B_Soma")}}});
        // One event was sent, so there is one result; a bare ok means it ran.
        EXPECT_EQ(r["results"][0], json({{"ok", 1}}));
        std::set<std::string> changed;
        for (const auto& n : r["nodes"]) changed.insert(n["n"].get<std::string>());
        // The label shows the new total; the button took the focus (the edit it left is as it was).
        EXPECT_EQ(b.Node("lbTotal")["t"], "Total: 1");
        EXPECT_TRUE(changed.count("lbTotal"));
        EXPECT_FALSE(changed.count("edtCliente"));
        EXPECT_FALSE(changed.count("Grade"));
        // An upper bound on the whole reply catches a grid or a form sent again by mistake, even
        // if the names checked above were right.
        EXPECT_LT(r.dump().size(), 2000u);
        // The changes went out with the click's reply, so a poll with nothing new behind it must
        // bring no nodes.
        json idle = b.Send({{{"t", "poll"}}});
        EXPECT_TRUE(idle["nodes"].empty()) << idle.dump();
    });
    EXPECT_EQ(form_->soma, 1);
}

TEST_F(WebScreen, AnEditsHintReachesTheBrowserAndGoesWhenTakenBack) {
    Run([&](Browser& b) {
        // The key is left out when there is no hint, not sent with an empty text; the last check
        // of this test relies on the same rule.
        EXPECT_FALSE(b.Node("edtCliente").contains("ph"));
        form_->edtCliente->SetTextHint("Código");
        // The hint was set from code, not by an event, so it takes another request to fetch the
        // change.
        b.Send({{{"t", "poll"}}});
        EXPECT_EQ(b.Node("edtCliente")["ph"], "Código");
        EXPECT_EQ(b.Node("edtCliente")["t"], "") << "the hint is never the edit's text";
        form_->edtCliente->SetTextHint("");
        b.Send({{{"t", "poll"}}});
        EXPECT_FALSE(b.Node("edtCliente").contains("ph"));
    });
}

TEST_F(WebScreen, WhatAPersonCouldNotDoIsRefusedAndChangesNothing) {
    Run([&](Browser& b) {
        // Id gives 0 here, and 0 is what the second case sends as its id.
        int hidden = b.Id("B_Oculto");  // never drawn: no id reaches it
        struct Case {
            const char* what;
            json event;
            const char* why;
        };
        // The last field is a piece of the reason expected, so each case must fail for its own
        // cause and not for a different one. Grid rows count from 0: with 10000 records the last
        // is 9999, and 10000 is the first one past the end.
        const Case cases[] = {
            {"a control never drawn", {{"t", "click"}, {"id", 987654}}, "not shown"},
            {"a hidden control's old id", {{"t", "click"}, {"id", hidden}}, "not shown"},
            {"a disabled button", {{"t", "click"}, {"id", b.Id("B_Inativo")}}, "disabled"},
            {"typing into a read-only edit", {{"t", "fill"}, {"id", b.Id("edtCodigo")}, {"value", "99"}}, "read-only"},
            {"an event without its id", {{"t", "click"}}, "no number id"},
            {"an unknown kind of event", {{"t", "explode"}, {"id", b.Id("B_Soma")}}, "unknown event"},
            {"a grid row past the last", {{"t", "cell"}, {"id", b.Id("Grade")}, {"row", 10000}, {"col", 0}}, "no such row"},
        };
        for (const Case& c : cases) {
            // json::array makes a list of one event explicitly; plain braces around a single json
            // value may be read as a copy of that value.
            json r = b.Send(json::array({c.event}));
            ASSERT_TRUE(r["results"][0].contains("refused")) << c.what << ": " << r["results"].dump();
            EXPECT_NE(r["results"][0]["refused"].get<std::string>().find(c.why), std::string::npos)
                << c.what << ": " << r["results"][0]["refused"];
        }
        // A refused event stops the ones after it in the same request.
        json r = b.Send({{{"t", "click"}, {"id", b.Id("B_Inativo")}}, {{"t", "click"}, {"id", b.Id("B_Soma")}}});
        // Two events went in and one result comes back: the refusal of the first ended the
        // request, so the click on B_Soma never ran and soma stays 0.
        EXPECT_EQ(r["results"].size(), 1u);
        json bad = json::parse(worker_->Exchange("{\"events\": 3}"));
        EXPECT_EQ(bad["results"][0]["error"], "malformed request");
    });
    EXPECT_EQ(form_->proibidos, 0);
    EXPECT_EQ(form_->soma, 0);
    EXPECT_EQ(form_->edtCodigo->Text(), "77");
}

TEST_F(WebScreen, AModalFormOnTopKeepsTheOwnerOutOfReach) {
    Run([&](Browser& b) {
        // The id is taken while the owner is on top, and used later to try to reach it from behind
        // the child.
        int soma = b.Id("B_Soma");
        json r = b.Send({{{"t", "click"}, {"id", b.Id("B_Filho")}}});
        // The reply comes while the click's handler is still inside the child's ShowModal, so both
        // forms are listed.
        ASSERT_EQ(r["forms"].size(), 2u);
        EXPECT_EQ(b.Node("F_Filho")["modal"], 1);
        r = b.Send({{{"t", "click"}, {"id", soma}}});
        EXPECT_NE(r["results"][0]["refused"].get<std::string>().find("not on top"), std::string::npos);
        // Esc on the child: its pop-up menu's Sair closes it, and the owner is reachable again.
        b.Send({{{"t", "key"}, {"key", VK_ESCAPE}}});
        r = b.Send({{{"t", "click"}, {"id", soma}}});
        EXPECT_EQ(r["results"][0], json({{"ok", 1}}));
    });
    // Two clicks were sent to B_Soma, but the one made behind the child was refused.
    EXPECT_EQ(form_->soma, 1);
}

// What an event on the form on top changes on a form behind it (a caption, a row its grid
// shows) reaches the browser with that event's reply, and nothing else of the form behind.
TEST_F(WebScreen, AChangeToAFormBehindTheActiveOneReachesTheBrowser) {
    // Added before Run, so that the hello draws it and the browser can find its id.
    auto* abre = Make<TButton>(form_, form_, "B_Atras");
    abre->OnClick = [this](TObject*) {
        auto* f = Create<TF_Janela>(form_);
        f->SetName("F_Frente");
        auto* muda = Make<TButton>(f, f, "B_Muda");
        muda->OnClick = [this](TObject*) {
            form_->lbTotal->SetCaption("Total: 99");
            // Going to the first record puts the change in row 0, which the grid's opening window
            // shows. Post ends the edit and stores the new name.
            form_->Q->First();
            form_->Q->Edit();
            form_->Q->FieldByName("NOME")->SetAsString("trocado por trás");
            form_->Q->Post();
        };
        f->ShowModal();
        f->Release();
    };
    Run([&](Browser& b) {
        json r = b.Send({{{"t", "click"}, {"id", b.Id("B_Atras")}}});
        ASSERT_EQ(r["forms"].size(), 2u);
        // The form on top comes last in the list.
        ASSERT_EQ(r["forms"][1], b.Id("F_Frente"));
        r = b.Send({{{"t", "click"}, {"id", b.Id("B_Muda")}}});
        EXPECT_EQ(r["results"][0], json({{"ok", 1}}));
        std::set<std::string> changed;
        for (const auto& n : r["nodes"]) changed.insert(n["n"].get<std::string>());
        EXPECT_TRUE(changed.count("lbTotal")) << r.dump();
        EXPECT_TRUE(changed.count("Grade")) << r.dump();
        EXPECT_FALSE(changed.count("edtCliente"));
        EXPECT_EQ(b.Node("lbTotal")["t"], "Total: 99");
        // Row 0, column 1: the grid has no columns of its own and shows the fields in order,
        // NUMERO and then NOME.
        EXPECT_EQ(b.Node("Grade")["rows"][0][1], "trocado por trás");
        json idle = b.Send({{{"t", "poll"}}});
        EXPECT_TRUE(idle["nodes"].empty()) << idle.dump();
        // Closes the form in front; Run's closing request for F_Pedido would otherwise meet a form
        // that is not on top.
        b.Send({{{"t", "key"}, {"key", VK_ESCAPE}}});
    });
}

TEST_F(WebScreen, AConfirmationWaitsForTheBrowsersAnswer) {
    Run([&](Browser& b) {
        // Two rounds on the same open form show that a box can be raised again after it was
        // answered, and that each button gives its own result.
        for (const char* answer : {"No", "Yes"}) {
            // The reply does not wait for the handler to end: it comes back with the open box
            // while MessageDlg still waits.
            json r = b.Send({{{"t", "click"}, {"id", b.Id("B_Exclui")}}});
            ASSERT_EQ(r["dialogs"].size(), 1u) << r.dump();
            const json& d = r["dialogs"][0];
            EXPECT_EQ(d["kind"], "message");
            EXPECT_EQ(d["type"], "confirmation");
            EXPECT_EQ(d["text"], "Deseja excluir registro?\nA exclusão não se desfaz.");
            EXPECT_EQ(d["buttons"], json::parse(R"([{"b":"Yes","t":"&Sim"},{"b":"No","t":"&Não"}])"));
            // While the box waits, the form behind it takes nothing; a button the box lacks is refused.
            json behind = b.Send({{{"t", "click"}, {"id", b.Id("B_Soma")}}});
            EXPECT_NE(behind["results"][0]["refused"].get<std::string>().find("waits for its answer"), std::string::npos);
            // The box has only Yes and No. A refused answer leaves it open, which is why the same
            // id serves for the next one.
            json wrong = b.Send({{{"t", "answer"}, {"id", d["id"]}, {"button", "Cancel"}}});
            EXPECT_TRUE(wrong["results"][0].contains("refused"));
            json done = b.Send({{{"t", "answer"}, {"id", d["id"]}, {"button", answer}}});
            EXPECT_TRUE(done["dialogs"].empty());
            // Can be read right away: the answer's reply comes once the handler has gone on and
            // stored the result.
            EXPECT_EQ(form_->resposta, std::string(answer) == "No" ? mrNo : mrYes);
        }
    });
    // The clicks tried behind the open box left no trace.
    EXPECT_EQ(form_->soma, 0);
}

TEST_F(WebScreen, AGridSendsOnlyTheRowsInViewAndFollowsTheScroll) {
    Run([&](Browser& b) {
        const json& g = b.Node("Grade");
        EXPECT_EQ(g["count"], 10000);
        // Out of 10000 rows the first drawing carries one window, while count still tells the
        // browser how long the scroll bar must be.
        EXPECT_EQ(g["rows"].size(), static_cast<size_t>(web::TRenderer::kDefaultWindow));
        EXPECT_EQ(g["rows"][0], json({"1", "<b>item</b> 1"})) << "texts go as they are, for the browser to show as text";
        // Asks for rows 9990 to 10014, past the end. The window is moved back to stay full: 10000
        // - 25 = 9975.
        json r = b.Send({{{"t", "scroll"}, {"id", b.Id("Grade")}, {"top", 9990}, {"size", 25}}});
        const json& end = b.Node("Grade");
        EXPECT_EQ(end["top"], 9975) << "the window ends at the last row";
        EXPECT_EQ(end["rows"].size(), 25u);
        // Index 24 in a window that starts at 9975 is row 9999, whose NUMERO is 10000.
        EXPECT_EQ(end["rows"][24][0], "10000");
        // A click on the last row moves the dataset there.
        b.Send({{{"t", "cell"}, {"id", b.Id("Grade")}, {"row", 9999}, {"col", 1}}});
        EXPECT_EQ(b.Node("Grade")["focus"], 9999);
    });
    EXPECT_EQ(form_->Q->FieldByName("NUMERO")->AsInteger(), 10000);
}

TEST_F(WebScreen, TheBoxesSpeakTheSessionsLanguage) {
    struct Case {
        int language;
        const char* yes;
        const char* no;
    };
    for (const Case& c : {Case{1, "&Sim", "&Não"}, Case{2, "&Sí", "&No"}, Case{3, "&Yes", "&No"}}) {
        // Replaces the session made by SetUp with one in this language; the same form is shown
        // again in each round.
        Start(c.language);
        Run([&](Browser& b) {
            json r = b.Send({{{"t", "click"}, {"id", b.Id("B_Exclui")}}});
            ASSERT_EQ(r["dialogs"].size(), 1u);
            EXPECT_EQ(r["dialogs"][0]["buttons"][0]["t"], c.yes) << c.language;
            EXPECT_EQ(r["dialogs"][0]["buttons"][1]["t"], c.no) << c.language;
            // The box has to be answered, or its handler would still be waiting and the form could
            // not be closed.
            b.Send({{{"t", "answer"}, {"id", r["dialogs"][0]["id"]}, {"button", "No"}}});
        });
    }
}

TEST_F(WebScreen, ASaveDialogBecomesADownloadOfWhatTheCodeWrote) {
    Run([&](Browser& b) {
        json r = b.Send({{{"t", "click"}, {"id", b.Id("B_Exporta")}}});
        const json& d = r["dialogs"][0];
        EXPECT_EQ(d["kind"], "save");
        EXPECT_EQ(d["name"], "titulos.csv");
        EXPECT_EQ(d["filters"], json::parse(R"j([{"t":"Planilha (*.csv)","p":"*.csv"}])j"));
        // A name with folders in it keeps only its last part.
        json done = b.Send({{{"t", "answer"}, {"id", d["id"]}, {"name", "../../etc/titulos-dez.csv"}}});
        // The handler goes on from Execute, writes its file and ends before this reply, so the
        // offer arrives with the answer itself.
        ASSERT_EQ(done["offers"].size(), 1u) << done.dump();
        EXPECT_EQ(done["offers"][0]["why"], "save");
        EXPECT_EQ(done["offers"][0]["name"], "titulos-dez.csv");
        std::string url = done["offers"][0]["url"];
        // The last part of the URL is the name under which the file lies in the session's out
        // folder.
        std::ifstream in(folder_ / "out" / url.substr(url.rfind('/') + 1));
        // The extra parentheses round the first iterator are needed: without them this line would
        // declare a function instead of reading the file.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "NUMERO;VALOR\n1;10,00\n");
    });
    EXPECT_EQ(std::filesystem::path(form_->salvo).filename(), "titulos-dez.csv");
    // Going up three times takes off the file name and two directories, and must end at the
    // session's folder: the path typed in the browser had no say in where the file went.
    EXPECT_EQ(std::filesystem::path(form_->salvo).parent_path().parent_path().parent_path(), folder_);
}

TEST_F(WebScreen, AnOpenDialogTakesOnlyFilesUploadedToTheSession) {
    // Stands in for an upload and has to exist before the dialog is answered. The stream creates
    // no directories, so the uploads folder must already be there from the worker's start.
    std::ofstream(folder_ / "uploads" / "1-nfe.xml") << "<nfeProc/>";
    Run([&](Browser& b) {
        json r = b.Send({{{"t", "click"}, {"id", b.Id("B_Abre")}}});
        int id = r["dialogs"][0]["id"];
        EXPECT_EQ(r["dialogs"][0]["kind"], "open");
        // A path that climbs, an absolute path and a plain name never uploaded. Each is refused
        // and the box stays, so the same id is used throughout.
        for (const char* bad : {"../../etc/passwd", "/etc/passwd", "2-nao-enviado.xml"}) {
            json x = b.Send({{{"t", "answer"}, {"id", id}, {"files", {bad}}}});
            EXPECT_TRUE(x["results"][0].contains("refused")) << bad;
            EXPECT_EQ(x["dialogs"].size(), 1u) << "the box still waits";
        }
        // The dialog does not allow multiple selection, and the same file named twice still counts
        // as two.
        json x = b.Send({{{"t", "answer"}, {"id", id}, {"files", {"1-nfe.xml", "1-nfe.xml"}}}});
        EXPECT_NE(x["results"][0].value("refused", "").find("only one file"), std::string::npos);
        b.Send({{{"t", "answer"}, {"id", id}, {"files", {"1-nfe.xml"}}}});
    });
    // The browser gives a bare name; the form receives the full path inside the session's folder.
    EXPECT_EQ(form_->aberto, (folder_ / "uploads" / "1-nfe.xml").string());
}

TEST_F(WebScreen, ATimerFiresWhileThePersonOnlyLooks) {
    // Enabled before the form is shown, so its 100 ms run out while the modal loop is waiting.
    form_->Timer1->SetEnabled(true);
    Run([&](Browser& b) {
        // No event of the person's: the browser only asks what changed, as it does every second.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Real time passes here, so the loop polls until the label changes or five seconds are
        // over. The default "" covers a label drawn without a text.
        while (b.Node("lbRelogio").value("t", "") != "Atualizado" && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            b.Send({{{"t", "poll"}}});
        }
        // Repeated outside the loop so that running out of time is a failure and not a silent end.
        EXPECT_EQ(b.Node("lbRelogio")["t"], "Atualizado");
    });
}

// The application's idle work runs a step at a time on the screens' thread while the person does
// nothing; an event that comes meanwhile is taken before the next step, and once the work says
// it is done no further step runs.
TEST_F(WebScreen, IdleWorkRunsBetweenThePersonsEventsWhichGoFirst) {
    // At 5 ms or more a step, the work lasts at least half a second. That leaves room for a click
    // after the second step to be served long before the last.
    constexpr int kPassos = 100;
    // Atomic because the idle handler writes it on the screens' thread while the browser's thread
    // reads it.
    std::atomic<int> passos{0};
    std::atomic<bool> foraDaTela{false};
    // Taken here because this is the thread that will call ShowModal, where each idle step must
    // run.
    const std::thread::id tela = std::this_thread::get_id();
    Application->OnIdle = [&](TObject*, bool& Done) {
        if (std::this_thread::get_id() != tela) foraDaTela = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Done turns true on step 100, which tells the loop not to call again until something
        // happens.
        Done = ++passos >= kPassos;
    };
    int passosAoClicar = -1;
    Run([&](Browser& b) {
        for (auto ate = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             passos < 2 && std::chrono::steady_clock::now() < ate;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        b.Send({{{"t", "click"}, {"id", b.Id("B_Soma")}}});
        // Read straight after the reply, so it tells how far the work had come when the click was
        // served.
        passosAoClicar = passos;
        for (auto ate = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             passos < kPassos && std::chrono::steady_clock::now() < ate;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // One more round of the loop after the work has ended; a step run in spite of Done would
        // make the count 101 and fail the check below.
        b.Send({{{"t", "poll"}}});
    });
    // The handler refers to locals of this test, so it must be gone before they are.
    Application->OnIdle = nullptr;
    EXPECT_EQ(form_->soma, 1);
    EXPECT_GE(passosAoClicar, 2);
    EXPECT_LT(passosAoClicar, kPassos) << "the click waited for the idle work to end";
    EXPECT_EQ(passos, kPassos);
    EXPECT_FALSE(foraDaTela);
}

// A cxGrid on the form over its rows, with the one column NUMERO.
TcxGridColumn* GradeDeNumeros(TF_Pedido* form, TcxGridDBTableView*& view) {
    // Returns the column and hands the view back through the second parameter, since callers set
    // their handlers on both. It has to be called before Run, so that the first drawing includes
    // the grid.
    auto* grade = Make<TcxGrid>(form, form, "cxGrade");
    view = Make<TcxGridDBTableView>(form, nullptr, "cxGradeView");
    view->DataController()->SetDataSource(form->DS);
    // The level ties the view to the grid; it is what makes the grid show this view's rows.
    grade->Levels()->Add()->SetGridView(view);
    TcxGridColumn* numero = view->CreateColumn();
    numero->SetName("cxGradeViewNUMERO");
    numero->DataBinding()->SetFieldName("NUMERO");
    return numero;
}

TEST_F(WebScreen, AGridRowShowsTheColoursItsViewGivesIt) {
    TcxGridDBTableView* view = nullptr;
    TcxGridColumn* numero = GradeDeNumeros(form_, view);
    auto* vermelho = Make<TcxStyle>(form_, nullptr, "stVermelho");
    vermelho->TextColor = clRed;
    // Even numbers in red, as a status would be.
    view->Styles.OnGetContentStyle = [&](TcxGridTableView*, TcxCustomGridRecord* r, TcxGridColumn*, TcxStyle*& s) {
        // The style is set only for even numbers; for the others s is left alone and the row keeps
        // the view's own look. The check on r guards against a call without a record.
        if (r && r->Values(numero->Index()).AsInteger() % 2 == 0) s = vermelho;
    };
    Run([&](Browser& b) {
        const json& g = b.Node("cxGrade");
        ASSERT_TRUE(g.contains("rs")) << g.dump().substr(0, 400);
        EXPECT_EQ(g["rows"][0][0], "1");
        // Row 0 is number 1, odd, and has an empty list. Row 1 is number 2; the style sets just
        // TextColor, which stands second in the pair, with the first place left empty.
        EXPECT_EQ(g["rs"][0], json::array());
        EXPECT_EQ(g["rs"][1], json({"", "#ff0000"}));
    });
}

// A row's own cell editor and hint reach the browser with the row: the buttons it draws on that
// cell (none on a plain one), their hints and the cell's.
TEST_F(WebScreen, AGridRowShowsItsOwnCellButtonsAndHints) {
    TcxGridDBTableView* view = nullptr;
    TcxGridColumn* numero = GradeDeNumeros(form_, view);
    auto* item = Make<TcxEditRepositoryButtonItem>(form_, nullptr, "cxEditRepository1ButtonItem1");
    // Changes the button that the new item already has, so no button is added; its caption is the
    // "..." seen below.
    item->Properties()->Buttons[0].Hint = "Detalhes";
    // Even numbers have details.
    auto par = [numero](TcxCustomGridRecord* r) { return r->Values(numero->Index()).AsInteger() % 2 == 0; };
    numero->OnGetProperties = [&, par](TcxGridColumn*, TcxCustomGridRecord* r, TcxCustomEditProperties*& p) {
        // Leaving p alone for odd rows keeps the column's own editor, which has no buttons.
        if (par(r)) p = item->Properties();
    };
    numero->OnGetCellHint = [par](TcxGridColumn*, TcxCustomGridRecord* r, std::string& h) {
        if (par(r)) h = "Clique para ver os detalhes";
    };
    Run([&](Browser& b) {
        const json& g = b.Node("cxGrade");
        ASSERT_TRUE(g.contains("rc")) << g.dump().substr(0, 400);
        // The key "0" is the column's index. Number 1 is odd: its lists are there but empty, and
        // there is no "h" because the hint handler set none.
        EXPECT_EQ(g["rc"][0], json::parse(R"({"0":{"b":[],"bt":[]}})"));
        // Number 2 is even, so it gets the button's caption in "b", the button's hint in "bt" and
        // the cell's own hint in "h".
        EXPECT_EQ(g["rc"][1], json::parse(R"({"0":{"b":["..."],"bt":["Detalhes"],"h":"Clique para ver os detalhes"}})"));
        EXPECT_FALSE(g["cols"][0].contains("buttons"));  // the column's own editor has none
    });
}

TEST_F(WebScreen, AFolderDialogOffersOnlyTheFoldersOfTheSettings) {
    Run([&](Browser& b) {
        json r = b.Send({{{"t", "click"}, {"id", b.Id("B_Pasta")}}});
        const json& d = r["dialogs"][0];
        EXPECT_EQ(d["kind"], "folder");
        EXPECT_EQ(d["caption"], "Pasta dos XML");
        // These are the two folders given to the worker in Start, in the same order.
        EXPECT_EQ(d["folders"], json({"/srv/xml/entrada", "/srv/xml/saida"}));
        // A folder outside the list is refused and the box keeps waiting, so the next answer goes
        // to the same id.
        json x = b.Send({{{"t", "answer"}, {"id", d["id"]}, {"value", "/etc"}}});
        EXPECT_TRUE(x["results"][0].contains("refused"));
        b.Send({{{"t", "answer"}, {"id", d["id"]}, {"value", "/srv/xml/saida"}}});
    });
    EXPECT_EQ(form_->pasta, "/srv/xml/saida");
}

TEST_F(WebScreen, AFileTheShellOpensIsOfferedToTheBrowser) {
    // The file has to exist when the shell is asked to open it; the second half of the test points
    // the same button at one that does not.
    form_->danfe = (folder_ / "danfe-31457.pdf").string();
    std::ofstream(form_->danfe) << "%PDF-1.4\n";
    Run([&](Browser& b) {
        json r = b.Send({{{"t", "click"}, {"id", b.Id("B_Danfe")}}});
        ASSERT_EQ(r["offers"].size(), 1u) << r.dump();
        EXPECT_EQ(r["offers"][0]["why"], "open");
        EXPECT_EQ(r["offers"][0]["name"], "danfe-31457.pdf");
        EXPECT_NE(r["offers"][0]["url"].get<std::string>().find(".pdf"), std::string::npos);
        // A file that is not there: the shell reports the failure, nothing is offered.
        form_->danfe = (folder_ / "nao-existe.pdf").string();
        json none = b.Send({{{"t", "click"}, {"id", b.Id("B_Danfe")}}});
        // With nothing to offer the key is missing altogether, rather than holding an empty list.
        EXPECT_FALSE(none.contains("offers"));
    });
    // Holds the result of the second click: the file-not-found code has replaced the success of
    // the first.
    EXPECT_EQ(form_->abriu, SE_ERR_FNF);
}

TEST_F(WebScreen, ARequestTheBrowserSideCouldNotHaveSentIsRefusedWholeAndTheScreensGoOn) {
    Run([&](Browser& b) {
        // Ids are spliced into raw JSON text, so the malformed value beside them is the reason for
        // the refusal and not an unknown control.
        const std::string soma = std::to_string(b.Id("B_Soma"));
        const std::string grade = std::to_string(b.Id("Grade"));
        struct Case {
            const char* what;
            std::string request;
            const char* why;
        };
        // Each request breaks the shape of an event rather than a rule of the screen. The large id
        // is 4294967296, or 2 to the power of 32, one more than 32 bits can hold. Where a good
        // click stands beside a bad event, the click must not run either, unlike a refusal, which
        // lets earlier events stand.
        const Case cases[] = {
            {"a key with its shift as a number", R"({"events":[{"t":"key","key":13,"shift":1}]})", "shift"},
            {"a grid's key with its shift as a list", R"({"events":[{"t":"key","id":)" + grade + R"(,"key":40,"shift":["s"]}]})", "shift"},
            {"a cell button named instead of numbered",
             R"({"events":[{"t":"cellbutton","id":)" + grade + R"(,"row":0,"col":0,"button":"x"}]})", "button"},
            {"a box's answer whose cancel is a text", R"({"events":[{"t":"answer","id":1,"cancel":"sim"}]})", "cancel"},
            {"a print answer with its copies as a text", R"({"events":[{"t":"answer","id":1,"copies":"2"}]})", "copies"},
            {"an open answer whose files are numbers", R"({"events":[{"t":"answer","id":1,"files":[1,2]}]})", "files"},
            {"an id past what a number of the screens holds", R"({"events":[{"t":"click","id":4294967296}]})", "id"},
            {"an id with a fraction", R"({"events":[{"t":"click","id":1.5}]})", "id"},
            {"a check box's value as a text", R"({"events":[{"t":"check","id":1,"value":"true"}]})", "value"},
            // a valid click first: nothing of a refused request runs
            {"a click beside a malformed event", R"({"events":[{"t":"click","id":)" + soma + R"(},{"t":"fill","id":1,"value":5}]})",
             "value"},
            {"lists nested past the events' own shape", R"({"events":[[[[[[1]]]]]]})", "nests deeper"},
            {"more events than one request carries",
             [] {
                 std::string r = R"({"events":[)";
                 // Counts from 0 to 100 inclusive, which makes 101 events, one over the limit; the
                 // comma goes before each one but the first.
                 for (int i = 0; i <= 100; ++i) r += std::string(i ? "," : "") + R"({"t":"poll"})";
                 return r + "]}";
             }(),
             "more than 100"},
        };
        for (const Case& c : cases) {
            json r = json::parse(worker_->Exchange(c.request));
            // One result for the whole request, however many events it held.
            ASSERT_EQ(r["results"].size(), 1u) << c.what << ": " << r.dump();
            EXPECT_EQ(r["results"][0].value("error", ""), "malformed request") << c.what << ": " << r.dump();
            EXPECT_NE(r["results"][0].value("why", "").find(c.why), std::string::npos) << c.what << ": " << r.dump();
        }
        // The screens still answer a person.
        json ok = b.Send({{{"t", "click"}, {"id", b.Id("B_Soma")}}});
        EXPECT_EQ(ok["results"][0], json({{"ok", 1}}));
    });
    // The one click is the last, well-formed one; had the click in the mixed request run, this
    // would be 2.
    EXPECT_EQ(form_->soma, 1);
}

// Every refusal the person can meet reads in the session's language; the log keeps the reason.
TEST_F(WebScreen, ARefusalSaysWhyInTheSessionsLanguage) {
    struct Case {
        int language;
        const char* disabled;
        const char* box;
    };
    const Case cases[] = {
        {1, "Este controle está desabilitado.", "Responda primeiro à mensagem na tela."},
        {2, "Este control está deshabilitado.", "Responda primero al mensaje en pantalla."},
        {3, "This control is disabled.", "Answer the message on the screen first."},
    };
    for (const Case& c : cases) {
        Start(c.language);
        Run([&](Browser& b) {
            json r = b.Send({{{"t", "click"}, {"id", b.Id("B_Inativo")}}});
            // "say" is the sentence for the person, in the session's language; "refused" stays in
            // English whatever the language.
            EXPECT_EQ(r["results"][0]["say"], c.disabled);
            EXPECT_NE(r["results"][0]["refused"].get<std::string>().find("disabled"), std::string::npos);
            r = b.Send({{{"t", "click"}, {"id", b.Id("B_Exclui")}}});
            // Kept in a variable of its own, because r still holds the id of the open box that the
            // answer below needs.
            json behind = b.Send({{{"t", "click"}, {"id", b.Id("B_Soma")}}});
            EXPECT_EQ(behind["results"][0]["say"], c.box);
            // Ends the box, so that the form can close and the next language can start.
            b.Send({{{"t", "answer"}, {"id", r["dialogs"][0]["id"]}, {"button", "No"}}});
        });
    }
}

// A value typed whole in the browser that the field would not take: the person is told in a box,
// the field keeps what it held, and the browser keeps what was typed for the person to mend.
TEST_F(WebScreen, AValueAFieldCannotTakeIsToldAndKeptInTheBrowser) {
    // A one-row dataset apart from the form's own, shared by two edits and a grid, so a value
    // refused in one control can be compared with what the others hold.
    auto* q = Make<TRxMemoryData>(form_, nullptr, "Q_Nota");
    q->FieldDefs.Add("DESPESAS_ACESSORIAS", ftFloat);
    q->FieldDefs.Add("QUANTIDADE", ftInteger);
    q->FieldDefs.Add("MATERIAL", ftString, 20);
    q->Open();
    q->AppendRecord({0.0, 1, "1004"});
    // A code that names no material is dropped by the form's rule as soon as it is written.
    q->FieldByName("MATERIAL")->OnChange = [](TField* f) {
        // Writing the empty text calls this handler again; the test for an empty value is what
        // stops it there.
        if (!f->AsString().empty() && f->AsString() != "1004") f->SetAsString("");
    };
    auto* ds = Make<TDataSource>(form_, nullptr, "DS_Nota");
    ds->SetDataSet(q);
    auto* despesas = Make<TDBEdit>(form_, form_, "dbDespesas");
    despesas->SetDataSource(ds);
    despesas->SetDataField("DESPESAS_ACESSORIAS");
    auto* quantidade = Make<TDBEdit>(form_, form_, "dbQuantidade");
    quantidade->SetDataSource(ds);
    quantidade->SetDataField("QUANTIDADE");
    auto* entrada = Make<TDateTimePicker>(form_, form_, "dtEntrada");
    entrada->SetDate(EncodeDate(2026, 2, 10));
    auto* grade = Make<TcxGrid>(form_, form_, "cxItens");
    auto* view = Make<TcxGridDBTableView>(form_, nullptr, "cxItensView");
    view->DataController()->SetDataSource(ds);
    grade->Levels()->Add()->SetGridView(view);
    // The order fixes the column numbers the events use: 0 is MATERIAL, 1 is QUANTIDADE. The title
    // is the name the message gives the column, as in "não foi aceito em Material".
    for (auto [nome, campo, titulo] : {std::tuple{"cxItensMATERIAL", "MATERIAL", "Material"},
                                       std::tuple{"cxItensQUANTIDADE", "QUANTIDADE", "Qtde"}}) {
        TcxGridColumn* c = view->CreateColumn();
        c->SetName(nome);
        c->SetCaption(titulo);
        c->DataBinding()->SetFieldName(campo);
    }
    Run([&](Browser& b) {
        struct Case {
            const char* what;
            json event;
            const char* told;
            json kept;  // where the browser keeps it, beyond the control and the text
        };
        const Case cases[] = {
            {"letters in a number field", {{"t", "fill"}, {"id", b.Id("dbDespesas")}, {"value", "abc"}},
             "'abc' não é um número válido.", json::object()},
            {"a letter in a whole number", {{"t", "fill"}, {"id", b.Id("dbQuantidade")}, {"value", "12a"}},
             "'12a' não é um número inteiro válido.", json::object()},
            {"a day February has not", {{"t", "fill"}, {"id", b.Id("dtEntrada")}, {"value", "31/02/2026"}},
             "'31/02/2026' não é uma data válida.", json::object()},
            {"a code the form's rule drops", {{"t", "celltext"}, {"id", b.Id("cxItens")}, {"row", 0}, {"col", 0}, {"value", "abc"}},
             "'abc' não foi aceito em Material.", {{"row", 0}, {"col", 0}}},
            {"letters the cell's field refuses", {{"t", "celltext"}, {"id", b.Id("cxItens")}, {"row", 0}, {"col", 1}, {"value", "3a"}},
             "'3a' não é um número inteiro válido.", {{"row", 0}, {"col", 1}}},
        };
        for (const Case& c : cases) {
            json r = b.Send(json::array({c.event}));
            // The value is not refused as an event: it is tried, and the failure comes back as a
            // box to be read and closed.
            ASSERT_EQ(r["dialogs"].size(), 1u) << c.what << ": " << r["results"].dump();
            EXPECT_EQ(r["dialogs"][0]["text"], c.told) << c.what;
            EXPECT_EQ(r["dialogs"][0]["type"], "error") << c.what;
            json done = b.Send({{{"t", "answer"}, {"id", r["dialogs"][0]["id"]}, {"button", "OK"}}});
            json kept = c.kept;
            // What is kept is the control's id, the text as typed and, for a cell, its place: row
            // 0, column 0, value "abc" for the dropped code.
            kept["id"] = c.event["id"];
            kept["value"] = c.event["value"];
            json refused;
            // The text to keep comes in one of the results that follow the closing of the box, so
            // the list is searched for it.
            for (const auto& x : done["results"])
                if (x.contains("keep")) refused = x;
            EXPECT_EQ(refused.value("keep", json()), kept) << c.what << ": " << done["results"].dump();
            // Every drawing of the control carries it, also one made anew (a page loaded again).
            kept.erase("id");
            // The drawing carries the same record under "kv", without the id, which the node
            // already has.
            EXPECT_EQ(b.At(c.event["id"]).value("kv", json()), kept) << c.what;
            b.Send({{{"t", "poll"}}});
            EXPECT_EQ(b.At(c.event["id"]).value("kv", json()), kept) << c.what << ", after a poll";
        }
        // A hello draws everything again, as after a page is reloaded; the typed text must come
        // from the server, not from the browser's memory.
        b.Send({{{"t", "hello"}}});
        EXPECT_EQ(b.Node("dbDespesas").value("kv", json()), json({{"value", "abc"}})) << "drawn anew";
        // Given up (Esc), the control shows its own value again.
        b.Send({{{"t", "drop"}, {"id", b.Id("dtEntrada")}}});
        EXPECT_FALSE(b.Node("dtEntrada").contains("kv"));
        // Mended, the cell takes it; a thousands mark only groups the digits: the number is taken.
        b.Send({{{"t", "celltext"}, {"id", b.Id("cxItens")}, {"row", 0}, {"col", 1}, {"value", "3"}}});
        // Filling sets the edit's text and moving the focus away writes it to the field. The point
        // groups and the comma is the decimal sign, so "1.234,50" becomes 1234.5.
        b.Send({{{"t", "fill"}, {"id", b.Id("dbDespesas")}, {"value", "1.234,50"}}, {{"t", "focus"}, {"id", b.Id("edtCliente")}}});
        EXPECT_FALSE(b.Node("cxItens").contains("kv"));
        EXPECT_FALSE(b.Node("dbDespesas").contains("kv"));
        // The cell and this edit show the same field. The cell's 3 was stored, yet the edit still
        // holds its own refused text, because only what was mended is cleared.
        EXPECT_EQ(b.Node("dbQuantidade").value("kv", json()), json({{"value", "12a"}})) << "what was not mended stays";
    });
    EXPECT_DOUBLE_EQ(q->FieldByName("DESPESAS_ACESSORIAS")->AsFloat(), 1234.5);
    EXPECT_EQ(q->FieldByName("QUANTIDADE")->AsInteger(), 3);
    // The impossible day never reached the picker, which still has the date it was given at the
    // start.
    EXPECT_EQ(entrada->Date(), EncodeDate(2026, 2, 10));
}

// A function key pressed in a cell's editor in the browser reaches the cell's own editor, opened
// with what was typed there: F3 runs the column's look-up as the desktop's editor does, in a view's
// cell and in a DB grid's. A code the look-up writes is the cell's, over what was typed, and the
// editor closes on it; else the editor goes on in the browser with the text typed, unmarked.
TEST_F(WebScreen, AFunctionKeyInACellsEditorReachesTheCellsOwnEditor) {
    // Both grids show this one record, so what the look-up writes through either of them can be
    // read from the same field.
    auto* q = Make<TRxMemoryData>(form_, nullptr, "Q_Titulos");
    q->FieldDefs.Add("FORNECEDOR", ftString, 10);
    q->FieldDefs.Add("RAZAO", ftString, 40);
    q->Open();
    q->AppendRecord({"201", "TORVALE"});
    auto* ds = Make<TDataSource>(form_, nullptr, "DS_Titulos");
    ds->SetDataSet(q);
    auto* grade = Make<TcxGrid>(form_, form_, "cxTitulos");
    auto* view = Make<TcxGridDBTableView>(form_, nullptr, "cxTitulosView");
    view->DataController()->SetDataSource(ds);
    grade->Levels()->Add()->SetGridView(view);
    TcxGridColumn* fornecedor = view->CreateColumn();
    fornecedor->DataBinding()->SetFieldName("FORNECEDOR");
    fornecedor->SetPropertiesClass<TcxButtonEditProperties>();
    TcxGridColumn* razao = view->CreateColumn();
    razao->DataBinding()->SetFieldName("RAZAO");
    // The second column takes no text in either grid; the refusals at the end of the test use it.
    razao->Options.Editing = false;
    auto* dbgrade = Make<TDBGrid>(form_, form_, "dbTitulos");
    dbgrade->SetDataSource(ds);
    dbgrade->Columns()->Add()->SetFieldName("FORNECEDOR");
    dbgrade->Columns()->Add()->SetFieldName("RAZAO");
    dbgrade->Columns()->Items(1)->SetReadOnly(true);
    std::string escolha;  // what the look-up picks ("": given up)
    std::vector<std::string> visto;  // the editor's text as the key found it
    // Stands in for the look-up window: notes the text it was called with, then either writes the
    // choice or, if there is none, leaves the field alone as a search given up would.
    auto pesquisa = [&](const std::string& texto) {
        visto.push_back(texto);
        if (escolha.empty()) return;
        q->Edit();
        q->FieldByName("FORNECEDOR")->SetAsString(escolha);
    };
    view->OnEditKeyDown = [&](TcxGridTableView* v, TcxGridColumn* c, Word& k, TShiftState) {
        // The text comes from the open editor and not from the field, which still has its old
        // value at this moment.
        if (k == VK_F3 && c == fornecedor) pesquisa(v->Controller()->EditingText());
    };
    dbgrade->OnKeyDown = [&](TObject*, Word& k, TShiftState) {
        // A DB grid reports the key for the grid as a whole, so the handler has to ask which field
        // is selected before it looks anything up.
        if (k == VK_F3 && dbgrade->SelectedField() == q->FieldByName("FORNECEDOR"))
            pesquisa(dbgrade->CellText(dbgrade->Row(), dbgrade->SelectedIndex()));
    };
    Run([&](Browser& b) {
        struct Case {
            const char* what;
            json event;
            std::string picks;
            json kept;         // the grid's kv after it (null: none)
            std::string cell;  // the field after it
        };
        // The cases build on one another: the field goes from 201 to 202, stays there through two
        // keys that pick nothing, and returns to 201. Ending where it began lets the second grid
        // run the same table.
        const Case cases[] = {
            {"F3 on the code as it is, a supplier picked", {{"key", VK_F3}}, "202", nullptr, "202"},
            {"F3 on a code typed, the search given up", {{"key", VK_F3}, {"value", "20"}}, "",
             {{"row", 0}, {"col", 0}, {"value", "20"}, {"open", 1}}, "202"},
            {"a key the column does not know, on a code typed", {{"key", VK_F5}, {"value", "9"}}, "",
             {{"row", 0}, {"col", 0}, {"value", "9"}, {"open", 1}}, "202"},
            {"F3 on letters typed, a supplier picked", {{"key", VK_F3}, {"value", "abc"}}, "201", nullptr, "201"},
        };
        for (const char* nome : {"cxTitulos", "dbTitulos"}) {
            const int id = b.Id(nome);
            visto.clear();
            for (const Case& c : cases) {
                // Set before the request is sent, since the handler reads it while the request is
                // being served.
                escolha = c.picks;
                json e = c.event;
                // Adds the grid's id and the place of the cell to the case's own key and typed
                // value; the table therefore serves both grids.
                e.update({{"t", "cellkey"}, {"id", id}, {"row", 0}, {"col", 0}});
                json r = b.Send(json::array({e}));
                EXPECT_EQ(r["results"], json::parse(R"([{"ok":1}])")) << nome << ", " << c.what;
                // A case that expects nothing kept holds null, which equals the default given when
                // the node has no "kv". Otherwise "open" tells the browser that its editor goes on
                // with the typed text.
                EXPECT_EQ(b.At(id).value("kv", json()), c.kept) << nome << ", " << c.what;
                EXPECT_FALSE(b.At(id).contains("editing")) << nome << ", " << c.what << ": the server's editor is closed again";
                EXPECT_EQ(q->FieldByName("FORNECEDOR")->AsString(), c.cell) << nome << ", " << c.what;
                EXPECT_EQ(b.At(id)["rows"][0][0], c.cell) << nome << ", " << c.what << ": the cell shows its field";
            }
            // Four keys but three entries, as F5 does not start the look-up. The first finds the
            // field's own 201 because nothing was typed with it.
            EXPECT_EQ(visto, (std::vector<std::string>{"201", "20", "abc"})) << nome << ": the look-up sees the text typed";
        }
        // Refused, the field untouched: no function key, a column that takes no text, in either grid.
        visto.clear();
        for (auto [what, event, why] : {
                 std::tuple{"Enter", json{{"t", "cellkey"}, {"id", b.Id("cxTitulos")}, {"row", 0}, {"col", 0}, {"key", VK_RETURN}}, "no function key"},
                 std::tuple{"a read-only column", json{{"t", "cellkey"}, {"id", b.Id("cxTitulos")}, {"row", 0}, {"col", 1}, {"key", VK_F3}}, "read-only"},
                 std::tuple{"a DB grid's read-only column", json{{"t", "cellkey"}, {"id", b.Id("dbTitulos")}, {"row", 0}, {"col", 1}, {"key", VK_F3}}, "read-only"},
             }) {
            json r = b.Send(json::array({event}));
            ASSERT_TRUE(r["results"][0].contains("refused")) << what << ": " << r["results"].dump();
            EXPECT_NE(r["results"][0]["refused"].get<std::string>().find(why), std::string::npos) << what << ": " << r["results"];
        }
        // Neither the refused Enter nor F3 on the read-only columns got as far as the look-up.
        EXPECT_TRUE(visto.empty());
        EXPECT_EQ(q->FieldByName("FORNECEDOR")->AsString(), "201");
    });
}

// A cell or a data-aware edit the person emptied in the browser leaves its field empty, for a
// text as for a number, in a view's cell, a DB grid's and a DB edit: nothing is told, and the
// drawing shows the empty field.
TEST_F(WebScreen, AnEmptiedCellOrEditLeavesItsFieldEmpty) {
    auto* q = Make<TRxMemoryData>(form_, nullptr, "Q_Itens");
    q->FieldDefs.Add("MATERIAL", ftString, 20);
    q->FieldDefs.Add("QUANTIDADE", ftFloat);
    q->Open();
    q->AppendRecord({"1004", 3.0});
    auto* ds = Make<TDataSource>(form_, nullptr, "DS_Itens");
    ds->SetDataSet(q);
    auto* grade = Make<TcxGrid>(form_, form_, "cxItens");
    auto* view = Make<TcxGridDBTableView>(form_, nullptr, "cxItensView");
    view->DataController()->SetDataSource(ds);
    grade->Levels()->Add()->SetGridView(view);
    // Fixes the columns as 0 for MATERIAL and 1 for QUANTIDADE; the DB grid below, left without
    // columns, shows the fields in the same order.
    for (const char* campo : {"MATERIAL", "QUANTIDADE"}) view->CreateColumn()->DataBinding()->SetFieldName(campo);
    auto* dbgrade = Make<TDBGrid>(form_, form_, "dbItens");
    dbgrade->SetDataSource(ds);
    auto* quantidade = Make<TDBEdit>(form_, form_, "dbQuantidade");
    quantidade->SetDataSource(ds);
    quantidade->SetDataField("QUANTIDADE");
    auto* material = Make<TDBEdit>(form_, form_, "dbMaterial");
    material->SetDataSource(ds);
    material->SetDataField("MATERIAL");
    Run([&](Browser& b) {
        struct Case {
            const char* what;
            json event;  // (its id: the control's name, until it is sent)
            const char* field;
        };
        const Case cases[] = {
            {"a view's text cell", {{"t", "celltext"}, {"id", "cxItens"}, {"row", 0}, {"col", 0}}, "MATERIAL"},
            {"a view's number cell", {{"t", "celltext"}, {"id", "cxItens"}, {"row", 0}, {"col", 1}}, "QUANTIDADE"},
            {"a DB grid's text cell", {{"t", "celltext"}, {"id", "dbItens"}, {"row", 0}, {"col", 0}}, "MATERIAL"},
            {"a DB grid's number cell", {{"t", "celltext"}, {"id", "dbItens"}, {"row", 0}, {"col", 1}}, "QUANTIDADE"},
            {"a DB edit of a text", {{"t", "fill"}, {"id", "dbMaterial"}}, "MATERIAL"},
            {"a DB edit of a number", {{"t", "fill"}, {"id", "dbQuantidade"}}, "QUANTIDADE"},
        };
        for (const Case& c : cases) {
            // Each case starts from a full record, because the one before it emptied a field; a
            // field still empty would pass without being touched.
            q->Edit();
            q->FieldByName("MATERIAL")->SetAsString("1004");
            q->FieldByName("QUANTIDADE")->SetAsFloat(3);
            q->Post();
            json e = c.event;
            const std::string name = e["id"];
            // The table names the control, which becomes its id here; e is a copy, so the table
            // stays as written.
            e["id"] = b.Id(name);
            e["value"] = "";
            // The focus event makes the person leave the control, which is when an edit writes its
            // text to the field. It runs only if the first event was not refused, hence two
            // results.
            json r = b.Send({e, {{"t", "focus"}, {"id", b.Id("edtCliente")}}});
            EXPECT_EQ(r["results"], json::parse(R"([{"ok":1},{"ok":1}])")) << c.what;
            EXPECT_TRUE(r.value("dialogs", json::array()).empty()) << c.what << ": " << r["dialogs"].dump();
            // Tested for null and not for an empty text or zero: an emptied number must not turn
            // into 0.
            EXPECT_TRUE(q->FieldByName(c.field)->IsNull()) << c.what << ": " << q->FieldByName(c.field)->AsString();
            const json& n = b.Node(name);
            if (e["t"] == "celltext") EXPECT_EQ(n["rows"][0][e["col"].get<int>()], "") << c.what;
            else EXPECT_EQ(n.value("t", ""), "") << c.what;
            EXPECT_FALSE(n.contains("kv")) << c.what;
            // The control may leave the record in edit; posting here ends that with the case it
            // belongs to.
            if (q->State() != dsBrowse) q->Post();
        }
    });
}

// A button drawn without a caption shows the picture of what it does, read from its hint or
// else its name; one that says nothing is a look-up beside its field.
TEST_F(WebScreen, AButtonWithoutCaptionIsDrawnByWhatItDoes) {
    struct Case {
        const char* name;
        const char* hint;
        const char* glyph;
    };
    // The hint is looked at first, so SpeedButton3, whose name says nothing, becomes "first"
    // through "Primeira página". Without a hint the name decides, as in b_add_ordem. btnCredito
    // and b_fornecedor name no action and fall back to "search".
    const Case cases[] = {
        {"SpeedButton3", "Primeira página", "first"},     {"SpeedButton4", "Página anterior", "prior"},
        {"SpeedButton5", "Próxima página", "next"},       {"SpeedButton6", "Última página", "last"},
        {"SpeedButton7", "Cadastrar Bancos", "register"}, {"SpeedButton8", "Pesquisa Banco", "search"},
        {"b_add_ordem", "", "add"},                       {"btnExcluiBO", "", "remove"},
        {"BIncluirDistribuicao", "", "add"},              {"b_modifica_item", "", "edit"},
        {"btnBanrisulCodBarraLimpa", "", "clear"},        {"SpeedButton9", "Localiza um registro", "search"},
        {"btnCredito", "", "search"},                     {"b_fornecedor", "", "search"},
        {"b_SelecionarTodos", "Selecionar Todos", "checkall"}, {"b_DesmarcarTodos", "Desmarcar Todos", "uncheckall"},
        {"b_InverterSelecao", "Inverter Seleção", "invert"},
    };
    for (const Case& c : cases) {
        // Given a name and a hint but no caption, which is the condition for a picture to be
        // drawn.
        auto* b = Make<TSpeedButton>(form_, form_, c.name);
        b->SetHint(c.hint);
    }
    Run([&](Browser& b) {
        for (const Case& c : cases) EXPECT_EQ(b.Node(c.name).value("g", ""), c.glyph) << c.name;
        EXPECT_FALSE(b.Node("B_Soma").contains("g")) << "a button with a caption shows its caption";
    });
}

// A pop-up menu two controls share is drawn once: nothing is sent again while nothing changes.
TEST_F(WebScreen, AMenuTwoControlsShareIsNotSentAgainAtEveryPoll) {
    auto* menu = Make<TPopupMenu>(form_, nullptr, "PopupMenu2");
    auto* item = Make<TMenuItem>(form_, nullptr, "Adiciona1");
    item->SetCaption("&Adiciona");
    item->OnClick = [this](TObject*) { form_->lbTotal->SetCaption("Adicionado"); };
    menu->Items()->Add(item);
    form_->edtCliente->SetPopupMenu(menu);
    form_->Grade->SetPopupMenu(menu);
    Run([&](Browser& b) {
        // Both controls refer to one drawn menu by the same value, not to a copy each.
        EXPECT_EQ(b.Node("edtCliente")["popup"], b.Node("Grade")["popup"]);
        // Repeated polls catch a menu that looks changed each time because two controls take turns
        // in drawing it.
        for (int i = 0; i < 3; ++i) {
            json idle = b.Send({{{"t", "poll"}}});
            EXPECT_TRUE(idle["nodes"].empty()) << idle["nodes"].dump();
        }
        // The item is a drawn node with an id of its own and is clicked through it, without an
        // event to open the menu first.
        b.Send({{{"t", "click"}, {"id", b.Id("Adiciona1")}}});
        EXPECT_EQ(b.Node("lbTotal")["t"], "Adicionado");
    });
}

}  // namespace
