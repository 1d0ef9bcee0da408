/*
 * Runs the application's screens for a browser. Requests arrive as text through Exchange, wait in
 * a queue, and are run by the thread that is inside Pump, which is entered again for each modal
 * form and each open box. Their events go through Handle to the user:: actions, and the answer is
 * put off until the next wait, so it carries the drawing those events led to, the boxes open by
 * then, the offered files and the results. One mutex guards the queue, the stop flag and each
 * request's abandoned flag; drawing, boxes and results are used by the screens' thread without it.
 */
#include "platform/ui/web/WebScreen.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/ButtonNames.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/User.h"
#include "platform/ui/cxGrid.h"
#include "platform/ui/web/TextPdf.h"
#include "platform/ui/web/WebEvents.h"
#include "platform/ui/web/WebRender.h"
#include "platform/ui/web/WebWords.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace vs::ui::web {

namespace {

// A request that is not done: why, for the log, and what the person reads. A value the
// control could not take was told in a box already; keep says where the browser keeps what was
// typed, for the person to mend it.
struct Refused {
    // Goes to the log and into the result's "refused" field as it stands, while say is turned into
    // a text in the session's language.
    std::string why;
    Refusal say = Refusal::Request;
    // Null when there is nothing to keep. Otherwise an object that must hold an integer "id",
    // which Run takes out before it hands the rest to the renderer.
    json keep = nullptr;
};

// "Texto (*.txt)|*.txt|Todos|*.*" as [{"t":"Texto (*.txt)","p":"*.txt"}, ...].
json Filters(const std::string& filter) {
    json out = json::array();
    std::vector<std::string> parts;
    size_t start = 0;
    // Runs one step past the last character, so the last part is closed too although no '|'
    // follows it.
    for (size_t i = 0; i <= filter.size(); ++i)
        if (i == filter.size() || filter[i] == '|') {
            parts.push_back(filter.substr(start, i - start));
            start = i + 1;
        }
    // Parts count in pairs, and a last one without a partner is dropped: "A|*.a|B" gives one
    // entry. An empty filter has a single empty part and gives an empty list.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) out.push_back({{"t", parts[i]}, {"p", parts[i + 1]}});
    return out;
}

// A file name as the person gave it, without any folder in it; "" when nothing is left.
std::string PlainName(const std::string& name) {
    // Both separators count whatever the platform, since the browser may run on another system:
    // "C:\docs\a.txt" and "docs/a.txt" both give "a.txt".
    std::string s = name.substr(name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1);
    std::string out;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 32 && c != ':' && c != '*' && c != '?' && c != '"' && c != '<' &&
            c != '>' && c != '|')
            out += c;
    // Tested after the characters are taken out, because a name such as ".:." turns into ".." only
    // then.
    if (out == "." || out == "..") return "";
    return out;
}

std::string Lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values, which bytes above 127 are
    // where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TShiftState ShiftOf(const json& ev) {
    TShiftState s;
    auto it = ev.find("shift");
    // A missing shift means no key held, but one of another type is refused. The letters may come
    // in any order: "cs" and "sc" both give Shift with Ctrl.
    if (it != ev.end() && !it->is_string()) throw Refused{"the event's shift is not a text"};
    std::string m = it == ev.end() ? std::string() : it->get<std::string>();
    if (m.find('s') != std::string::npos) s.Include(ssShift);
    if (m.find('c') != std::string::npos) s.Include(ssCtrl);
    if (m.find('a') != std::string::npos) s.Include(ssAlt);
    return s;
}

// Refuses instead of converting: neither "3" nor 3.0 passes as an integer. Throwing Refused here
// gives the event a readable reason in place of a JSON type error.
int IntOf(const json& ev, const char* key) {
    auto it = ev.find(key);
    if (it == ev.end() || !it->is_number_integer()) throw Refused{std::string("the event has no number ") + key};
    return it->get<int>();
}

std::string TextOf(const json& ev, const char* key) {
    auto it = ev.find(key);
    if (it == ev.end() || !it->is_string()) throw Refused{std::string("the event has no text ") + key};
    return it->get<std::string>();
}

// For reasons and the log: "Edit1 (TEdit)", or "a (TEdit)" for a component without a name.
std::string Describe(const TComponent* c) { return (c->Name().empty() ? std::string("a ") : c->Name() + " ") + "(" + c->ClassName() + ")"; }

// Two sides meet here. Exchange and Stop lock for themselves and may be called while another
// thread is inside Idle; the IUIDriver methods that open a box or run a form block their caller in
// Pump until the browser has answered.
class TWebScreen final : public IUIDriver, public IWebWorker {
public:
    // Creates the two folders used from the start and throws if it cannot; the "save" and "print"
    // folders are made when first needed.
    explicit TWebScreen(TWebOptions o) : o_(std::move(o)) {
        fs::create_directories(fs::path(o_.Folder) / "uploads");
        fs::create_directories(fs::path(o_.Folder) / "out");
    }
    ~TWebScreen() override {
        if (installed_) SetDriver(previous_);
    }

    // ---- IWebWorker
    void Install() override {
        // A second call must do nothing: it would store this object as its own predecessor, and
        // the destructor would then put a destroyed driver back.
        if (installed_) return;
        previous_ = SetDriver(this);
        installed_ = true;
    }

    std::string Exchange(const std::string& text) override {
        // Shared because either side may let go first: after a timeout the caller leaves while the
        // screens' thread still works on the request.
        auto r = std::make_shared<Request>();
        r->text = text;
        auto reply = r->reply.get_future();
        {
            // The stop flag is read and the request queued under one lock, so nothing can slip
            // into the queue after Stop has emptied it and wait there for an answer.
            std::lock_guard<std::mutex> l(m_);
            if (stopped_) return Ended();
            queue_.push_back(r);
        }
        cv_.notify_all();
        if (reply.wait_for(std::chrono::milliseconds(o_.WaitMs)) == std::future_status::ready) return reply.get();
        std::lock_guard<std::mutex> l(m_);
        // The answer is given under the lock: one that came meanwhile is this reply, not lost.
        if (reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return reply.get();
        // Still working: the reply, when it comes, goes nowhere; the next one draws everything.
        r->abandoned = true;
        // Only the reply is dropped. The request stays queued or goes on running, and its events
        // still take effect.
        return R"({"busy":1})";
    }

    // Called with m_ held by Exchange and Stop, so it must not lock; it reads nothing but the
    // options.
    std::string Ended() const {
        return json{{"error", "the session has ended"}, {"say", RefusalText(Refusal::Ended, o_.Language)}}.dump();
    }

    bool Idle() override {
        // Cleared before the wait, so an "open" that ended an earlier Idle does not end this one
        // at once.
        reopen_ = false;
        Pump([&] { return reopen_; });
        // False once the session has ended, even if an "open" event came just before.
        return !Stopped();
    }

    void Stop() override {
        {
            std::lock_guard<std::mutex> l(m_);
            stopped_ = true;
            // Answers only requests still queued. The one already taken out is answered by the
            // screens' thread, so no promise is set twice.
            for (auto& r : queue_) r->reply.set_value(Ended());
            queue_.clear();
        }
        cv_.notify_all();
    }

    // ---- IUIDriver
    TModalResult Message(const MessageRequest& q) override {
        json d{{"kind", "message"}, {"type", MsgDlgTypeName(q.Type)}, {"caption", q.Caption}, {"text", q.Text}};
        // A default the box does not show is replaced by one chosen from its own buttons, so "def"
        // names a button the browser can find.
        TMsgDlgBtn def = q.Buttons.Contains(q.DefaultButton) ? q.DefaultButton : DefaultButtonOf(q.Buttons);
        json buttons = json::array();
        // Buttons go out in the order of the enumeration from mbYes to mbClose, whatever order the
        // caller named them in.
        for (int b = mbYes; b <= mbClose; ++b)
            if (q.Buttons.Contains(static_cast<TMsgDlgBtn>(b)))
                buttons.push_back({{"b", ButtonName(static_cast<TMsgDlgBtn>(b))},
                                   {"t", ButtonCaption(static_cast<TMsgDlgBtn>(b), o_.Language)}});
        d["buttons"] = buttons;
        d["def"] = ButtonName(def);
        // Takes only a button this box offers. Throwing here leaves the box open, because Handle
        // marks it answered only after the check returns.
        json a = Ask(d, [&](const json& ans) {
            std::string b = TextOf(ans, "button");
            for (int i = mbYes; i <= mbClose; ++i)
                if (b == ButtonName(static_cast<TMsgDlgBtn>(i)) && q.Buttons.Contains(static_cast<TMsgDlgBtn>(i))) return;
            throw Refused{"the box has no button " + b};
        });
        // Cancel is preferred, then No, then the default: a Yes/No box gives mrNo, a box with OK
        // alone gives the result of OK.
        if (a.is_null())  // the session ended: the box answers as Esc would
            return q.Buttons.Contains(mbCancel) ? mrCancel : q.Buttons.Contains(mbNo) ? mrNo : ModalResultOf(def);
        std::string b = a["button"];
        for (int i = mbYes; i <= mbClose; ++i)
            if (b == ButtonName(static_cast<TMsgDlgBtn>(i))) return ModalResultOf(static_cast<TMsgDlgBtn>(i));
        return mrCancel;
    }

    void RunModal(TCustomForm& form) override {
        Pump([&] { return !form.Visible() || form.ModalResult() != mrNone; });
        // The caller must not get mrNone from a form that was still open when the session ended. A
        // result set before that is left alone.
        if (Stopped() && form.Visible() && form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
    }

    void ModalLeftOpen(TCustomForm& form) override {
        std::clog << "[web] modal form " << form.Name() << " refused to close; closed with Cancel\n";
    }

    bool Input(InputRequest& q) override {
        json a = Ask({{"kind", "input"}, {"caption", q.Caption}, {"prompt", q.Prompt}, {"value", q.Value}},
                     [](const json& ans) {
                         // The text is required only when the person did not cancel, so {"cancel":
                         // true} alone is a complete answer.
                         if (!ans.value("cancel", false)) TextOf(ans, "value");
                     });
        // A cancelled box and an ended session look the same to the caller: false, with q.Value
        // untouched.
        if (a.is_null() || a.value("cancel", false)) return false;
        q.Value = a["value"];
        return true;
    }

    bool FileDialog(FileDialogRequest& q, std::vector<std::string>& files) override {
        json d{{"kind", q.Kind == FileDialogKind::Open ? "open" : "save"},
               {"caption", q.Title},
               {"filters", Filters(q.Filter)},
               {"index", q.FilterIndex}};
        if (q.Kind == FileDialogKind::Open) {
            if (q.MultiSelect) d["multi"] = 1;
            json a = Ask(d, [&](const json& ans) {
                if (ans.value("cancel", false)) return;
                auto it = ans.find("files");
                // At least one file is required, which is what lets files.front() be used below.
                if (it == ans.end() || !it->is_array() || it->empty()) throw Refused{"no file was chosen", Refusal::NoFile};
                if (!q.MultiSelect && it->size() > 1) throw Refused{"only one file may be chosen", Refusal::OneFile};
                for (const auto& f : *it) {
                    // A name holding a folder is refused, not trimmed: "../a.txt" differs from its
                    // plain form "a.txt". An empty name equals its plain form and gets past this,
                    // but then fails as no regular file in the next test.
                    if (!f.is_string() || PlainName(f.get<std::string>()) != f.get<std::string>())
                        throw Refused{"not an uploaded file"};
                    if (!fs::is_regular_file(Uploads() / f.get<std::string>())) throw Refused{"no such uploaded file", Refusal::FileMissing};
                }
            });
            if (a.is_null() || a.value("cancel", false)) return false;
            files.clear();
            for (const auto& f : a["files"]) files.push_back((Uploads() / f.get<std::string>()).string());
            q.FileName = files.front();
            return true;
        }
        std::string proposed = PlainName(q.FileName);
        // Only a proposal without any dot gets the default extension: "lista" with "txt" becomes
        // "lista.txt", while "lista.v2" stays as it is.
        if (!proposed.empty() && !q.DefaultExt.empty() && proposed.find('.') == std::string::npos)
            proposed += "." + q.DefaultExt;
        d["name"] = proposed;
        json a = Ask(d, [](const json& ans) {
            if (!ans.value("cancel", false) && PlainName(TextOf(ans, "name")).empty()) throw Refused{"no file name", Refusal::NoFileName};
        });
        if (a.is_null() || a.value("cancel", false)) return false;
        // The code writes into a folder of its own; the file goes to the browser once written.
        fs::path dir = fs::path(o_.Folder) / "save" / std::to_string(++serial_);
        // A folder numbered for each dialog keeps two saves under the same name apart.
        fs::create_directories(dir);
        std::string path = (dir / PlainName(a["name"])).string();
        files = {path};
        q.FileName = path;
        // Nothing exists at this path yet. Draw looks for it at each drawing and offers the file
        // once the code has written it.
        saves_.push_back(path);
        return true;
    }

    bool SelectFolder(FolderRequest& q) override {
        json folders = json::array();
        for (const auto& f : o_.Folders) folders.push_back(f);
        json a = Ask({{"kind", "folder"}, {"caption", q.Caption}, {"folders", folders}, {"value", q.Directory}},
                     [&](const json& ans) {
                         if (ans.value("cancel", false)) return;
                         std::string f = TextOf(ans, "value");
                         // The answer must equal one of the offered folders exactly, so a folder
                         // below an offered one is refused as well.
                         if (std::find(o_.Folders.begin(), o_.Folders.end(), f) == o_.Folders.end())
                             throw Refused{"that folder is not offered"};
                     });
        if (a.is_null() || a.value("cancel", false)) return false;
        q.Directory = a["value"];
        return true;
    }

    bool PrintDialog(PrintDialogRequest& q) override {
        json printers = json::array();
        for (const auto& p : o_.Printers) printers.push_back(p);
        json d{{"kind", "print"}, {"printers", printers}, {"printer", q.Printer}, {"copies", q.Copies},
               {"from", q.FromPage}, {"to", q.ToPage},  {"min", q.MinPage},      {"max", q.MaxPage}};
        json a = Ask(d, [&](const json& ans) {
            if (ans.value("cancel", false)) return;
            std::string p = ans.value("printer", std::string());
            // An empty or absent printer is allowed and leaves the one the request came with.
            if (!p.empty() && std::find(o_.Printers.begin(), o_.Printers.end(), p) == o_.Printers.end())
                throw Refused{"no such printer", Refusal::NoPrinter};
            int copies = ans.value("copies", 1);
            if (copies < 1 || copies > 999) throw Refused{"copies out of range", Refusal::Copies};
        });
        if (a.is_null() || a.value("cancel", false)) return false;
        std::string p = a.value("printer", std::string());
        if (!p.empty()) q.Printer = p;
        q.Copies = a.value("copies", 1);
        // A MaxPage of 0 means there is no page range to choose, and the pages in the answer are
        // then ignored.
        if (q.MaxPage > 0 && a.contains("from") && a.contains("to")) {
            q.FromPage = std::clamp(a.value("from", q.MinPage), q.MinPage, q.MaxPage);
            // The lower bound is the first page just settled, so the range never runs backwards:
            // pages 1 to 10 with from 7 and to 3 give 7 to 7. clamp itself needs MinPage not above
            // MaxPage.
            q.ToPage = std::clamp(a.value("to", q.MaxPage), q.FromPage, q.MaxPage);
        }
        return true;
    }

    bool Shell(const ShellRequest& q) override {
        std::error_code ec;
        // Passing ec keeps a text that is no usable path from throwing; it counts as not a file.
        // The operation asked for is only logged: every file that exists is opened by the browser.
        if (!fs::is_regular_file(q.File, ec)) {
            std::clog << "[web] shell " << q.Operation << ' ' << q.File << ": not a file the browser can show\n";
            return false;
        }
        Offer(q.File, "open", fs::path(q.File).filename().string());
        return true;
    }

    void Print(const PrintJob& job) override {
        std::error_code ec;
        // Content is either the printed text or the path of a file that holds it. Only a content
        // under 4096 bytes is tried as a path; anything longer is text.
        fs::path f = job.Content.size() < 4096 ? fs::path(job.Content) : fs::path();
        if (!f.empty() && fs::is_regular_file(f, ec)) {
            fs::path pdf = f;
            pdf.replace_extension(".pdf");
            // A PDF of the same name beside the file is preferred: for "lista.prn" with
            // "lista.pdf" next to it, the PDF is sent. Lower keeps a file already named ".PDF" as
            // it is.
            if (Lower(f.extension().string()) != ".pdf" && fs::is_regular_file(pdf, ec)) f = pdf;
            Offer(f.string(), "print", job.Title);
            return;
        }
        // Pages laid out are shown as laid out; pages kept as text as the PDF a printer would
        // have made of them.
        fs::path out = fs::path(o_.Folder) / "print" / ("impressao-" + std::to_string(++serial_) + ".pdf");
        fs::create_directories(out.parent_path(), ec);
        // The first of three ways. WritePdf being unset, returning false, leaving no file or
        // throwing a std::exception all lead on to the PDF made from the text.
        if (job.WritePdf) {
            try {
                if (job.WritePdf(out.string()) && fs::is_regular_file(out, ec)) {
                    Offer(out.string(), "print", job.Title);
                    return;
                }
            } catch (const std::exception& e) {
                std::clog << "[web] the printed pages could not be laid out as a PDF: " << e.what() << '\n';
            }
        }
        if (WriteTextPdf(job.Content, job.Title, out.string())) {
            Offer(out.string(), "print", job.Title);
        } else {
            // Last resort: the content goes out byte for byte as a text file, so the print job
            // still reaches the person.
            out.replace_extension(".txt");
            std::ofstream(out, std::ios::binary) << job.Content;
            Offer(out.string(), "print", job.Title);
        }
    }

    // The clipboard lives in this object, so what the code copies can be pasted within the
    // session; it is not the browser's own.
    std::string ClipboardText() override { return clipboard_; }
    void SetClipboardText(const std::string& t) override { clipboard_ = t; }

    TRenderer& Renderer() { return renderer_; }

private:
    struct Request {
        std::string text;
        // Set once, either by Answer or by Stop while the request is still queued.
        std::promise<std::string> reply;
        // Guarded by m_. Exchange sets it when it gives up, and Answer reads it before it uses the
        // promise.
        bool abandoned = false;
    };
    // Lives on the stack of the Ask that shows it; dialogs_ only points to it. check throws
    // Refused for an answer the box cannot take.
    struct Dialog {
        int id = 0;
        json data;
        std::function<void(const json&)> check;
        json answer;
        bool answered = false;
    };

    fs::path Uploads() const { return fs::path(o_.Folder) / "uploads"; }

    bool Stopped() {
        // m_ is not recursive, so this must not be called by code that already holds it.
        std::lock_guard<std::mutex> l(m_);
        return stopped_;
    }

    // Copies the file into the session's offered files and tells the browser at the next reply.
    void Offer(const std::string& file, const char* why, const std::string& title) {
        // The name the person sees. The file is stored under a number instead, so two files with
        // the same name do not overwrite each other.
        std::string name = PlainName(fs::path(file).filename().string());
        std::string ext = Lower(fs::path(name).extension().string());
        // The extension counts with its dot: ".xlsx" has 5 characters and gives a name like
        // "12.xlsx", while ".backup" has 7 and leaves "12".
        std::string stored = std::to_string(++serial_) + (ext.size() <= 6 ? ext : "");
        std::error_code ec;
        // The browser gets this copy, so the code may change or delete its own file afterwards.
        fs::copy_file(file, fs::path(o_.Folder) / "out" / stored, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::clog << "[web] cannot offer " << file << ": " << ec.message() << '\n';
            return;
        }
        offers_.push_back({{"url", "/files/" + stored}, {"name", name}, {"why", why}, {"title", title}});
    }

    // Shows the box and waits for its answer (null when the session ended).
    json Ask(json data, std::function<void(const json&)> check) {
        Dialog d;
        // Boxes draw their ids from the same counter as files, so no two boxes of a session share
        // an id and a late answer to a closed box cannot match a newer one.
        d.id = ++serial_;
        data["id"] = d.id;
        d.data = std::move(data);
        d.check = std::move(check);
        dialogs_.push_back(&d);
        // Takes the box off even when an exception passes through the wait. A box opened later has
        // already left by then, so the last entry is this one.
        struct Pop {
            std::vector<Dialog*>& v;
            ~Pop() { v.pop_back(); }
        } pop{dialogs_};
        Pump([&] { return d.answered; });
        // An answer that was accepted counts even if the session ended right after it.
        return d.answered ? d.answer : json();
    }

    // Waits for the person until done() holds or the session ends; timers fire meanwhile.
    void Pump(const std::function<bool()>& done) {
        // Counts nested waits. Leaving an inner one answers nothing, because the outer one will do
        // so at its next turn.
        ++depth_;
        struct Leave {
            TWebScreen& s;
            ~Leave() {
                // Out of the last wait: the code goes on with work of its own, the browser hears now.
                if (--s.depth_ == 0 && s.answering_) {
                    // Without this the browser would wait for a reply until the code happens to
                    // wait again. Working is true here, so the reply can tell it to ask again.
                    s.Answer(*s.answering_, true);
                    s.answering_.reset();
                }
            }
        } leave{*this};
        while (!done()) {
            // The timers due fire between the person's events, as the message loop runs them.
            Application->ProcessMessages();
            // Asked again because a timer that just ran may have closed the form or set its
            // result; otherwise the loop would wait for one more request.
            if (done()) break;
            std::shared_ptr<Request> r = Next();
            if (!r) {
                // No request can mean an idle step was run, the short wait ran out, or the session
                // ended. Only the last one ends the loop.
                if (Stopped()) return;
                continue;
            }
            // Answered at the next wait, wherever that is: a modal form or box opened by these
            // events shows in the answer.
            answering_ = r;
            // The local r keeps the request alive: an event may open a box whose own wait answers
            // this request and resets answering_ while Run is still working on it.
            Run(*r);
        }
    }

    // Answers the request whose events ran, then waits a little for the next one; while the
    // application has idle work, one step of it runs instead of the wait (a request that came
    // meanwhile goes first).
    std::shared_ptr<Request> Next() {
        // Comes before the lock, since Answer locks m_ itself.
        if (answering_) {
            Answer(*answering_);
            answering_.reset();
        }
        std::unique_lock<std::mutex> l(m_);
        if (idleWork_ && queue_.empty() && !stopped_) {
            // Idle work is application code of unknown length. Holding the lock meanwhile would
            // block Exchange and Stop.
            l.unlock();
            // DoIdle returns true when no work is left, and the loop then goes over to the timed
            // wait.
            idleWork_ = !Application->DoIdle();
            return nullptr;
        }
        // The limit of 50 ms brings Pump back to ProcessMessages, so a timer that falls due is not
        // held up until the next request.
        cv_.wait_for(l, std::chrono::milliseconds(50), [&] { return stopped_ || !queue_.empty(); });
        if (stopped_ || queue_.empty()) return nullptr;
        auto r = queue_.front();
        queue_.pop_front();
        return r;
    }

    // Working: the code goes on after this answer, so the browser asks again for what comes; else
    // the code waits for the person, whatever the cursor shows.
    void Answer(Request& r, bool working = false) {
        {
            std::lock_guard<std::mutex> l(m_);
            // Looked at first to spare a drawing nobody would receive.
            if (r.abandoned) {
                full_ = true;
                return;
            }
        }
        json out = Draw(working);
        out["results"] = std::move(results_);
        // A moved-from json is null; the list is made anew so that a reply without results still
        // carries an empty array.
        results_ = json::array();
        // With the replace handler a byte that is not valid UTF-8 is sent as the replacement
        // character; by default dump would throw on it.
        std::string text = out.dump(-1, ' ', false, json::error_handler_t::replace);
        std::lock_guard<std::mutex> l(m_);
        // Given up on while it was drawn: what it drew never reaches the browser.
        if (r.abandoned) {
            // The renderer now counts these nodes as sent, so an Update would leave them out
            // although the browser never saw them. Only a full drawing brings both level again.
            full_ = true;
            return;
        }
        // Still under the lock, which makes Exchange's last look decisive: it finds either this
        // reply or a request nobody has answered yet.
        r.reply.set_value(std::move(text));
    }

    // What the browser draws now.
    json Draw(bool working) {
        json out = full_ ? renderer_.Full() : renderer_.Update();
        // The fixed texts go with a full drawing only, since a browser that got one already has
        // them.
        if (full_) out["words"] = Words(o_.Language);
        full_ = false;
        // Every open box is sent, the topmost last, and that last one is the only one whose answer
        // Handle accepts.
        json dialogs = json::array();
        for (Dialog* d : dialogs_) dialogs.push_back(d->data);
        out["dialogs"] = std::move(dialogs);
        // Files the code wrote through a save dialog are handed over once they are there.
        for (auto it = saves_.begin(); it != saves_.end();) {
            std::error_code ec;
            // Erased once offered, so a file is handed over a single time; a path not written yet
            // stays in the list for a later drawing. This loop must come before offers_ is moved
            // out, because Offer adds to it.
            if (fs::is_regular_file(*it, ec)) {
                Offer(*it, "save", fs::path(*it).filename().string());
                it = saves_.erase(it);
            } else {
                ++it;
            }
        }
        if (!offers_.empty()) out["offers"] = std::move(offers_);
        offers_ = json::array();
        // Both are needed: code that goes on by itself and a wait cursor. A wait cursor left on
        // while a form waits for the person does not count as busy.
        if (working && (Screen->Cursor() == crHourGlass || Screen->Cursor() == crSQLWait)) out["busy"] = 1;
        return out;
    }

    void Run(Request& r) {
        results_ = json::array();
        // Decoded whole before any of its events runs.
        EventsCheck check = CheckEvents(r.text);
        // A request that fails the check runs none of its events and gets one error in place of
        // the results.
        if (!check.refusal.empty()) {
            results_.push_back({{"error", "malformed request"}, {"why", check.refusal}});
            std::clog << "[web] malformed request: " << check.refusal << '\n';
            return;
        }
        json req = json::parse(r.text, nullptr, false);
        // Events run in order and the first refusal ends the request, so the result list may be
        // shorter than the event list; those after it were sent as if it had worked.
        for (const json& ev : req["events"]) {
            try {
                if (!ev.is_object() || !ev.contains("t") || !ev["t"].is_string()) throw Refused{"malformed event"};
                Handle(ev);
                // Added when the event is over. If it opened a box, its request was answered
                // during that wait, and this result joins the reply in preparation: a click that
                // opens a box, followed by the answer to it, puts two "ok" in the second reply.
                results_.push_back({{"ok", 1}});
            } catch (const Refused& e) {
                if (!e.keep.is_null()) {
                    // Drawn again with the control until the person mends or gives it up.
                    json typed = e.keep;
                    typed.erase("id");
                    // The renderer keys the kept text by id, so id is taken out of the copy; the
                    // result still sends e.keep with it.
                    renderer_.Keep(e.keep["id"].get<int>(), std::move(typed));
                    results_.push_back({{"refused", e.why}, {"keep", e.keep}});
                } else results_.push_back({{"refused", e.why}, {"say", RefusalText(e.say, o_.Language)}});
                std::clog << "[web] refused: " << e.why << '\n';
                break;
            } catch (const ETestFailure& e) {
                // A user action refused (a control that went away, a choice disabled meanwhile).
                results_.push_back({{"refused", e.what()}, {"say", RefusalText(Refusal::Request, o_.Language)}});
                std::clog << "[web] refused: " << e.what() << '\n';
                break;
            } catch (const json::exception& e) {
                // a field read as another type than it came: the event is refused, the screens go on
                results_.push_back({{"refused", "malformed event"}});
                std::clog << "[web] refused a malformed event: " << e.what() << '\n';
                break;
            }
        }
    }

    // The control of the event, reachable by a person now.
    TComponent* Target(const json& ev) {
        // Ids are those of the last drawing, so an event for something no longer drawn finds
        // nothing and is refused.
        TComponent* c = renderer_.Find(IntOf(ev, "id"));
        if (!c) throw Refused{"the control is not shown", Refusal::Gone};
        TCustomForm* top = Screen->ActiveForm();
        TControl* ctl = dynamic_cast<TControl*>(c);
        // A menu item is no control. It must be visible with all its parents and enabled along the
        // chain; the checks below then apply to the owner of its menu.
        if (auto* item = dynamic_cast<TMenuItem*>(c)) {
            for (TMenuItem* i = item; i; i = i->Parent())
                if (!i->Visible()) throw Refused{Describe(c) + " is not shown", Refusal::Gone};
            if (!item->EnabledChain()) throw Refused{Describe(c) + " is disabled", Refusal::Disabled};
            TMenu* menu = item->GetParentMenu();
            ctl = menu ? dynamic_cast<TControl*>(menu->Owner()) : nullptr;
            if (!ctl) throw Refused{Describe(c) + " is in no menu of a shown form"};
        }
        if (auto* tab = dynamic_cast<TTabSheet*>(c)) {
            // A page is reached by its tab, which shows while the page control does.
            if (!tab->TabVisible() || !tab->PageControl()) throw Refused{Describe(c) + " has no tab shown", Refusal::Gone};
            // The page control stands in for the page, because a page that is not the current one
            // is not showing itself and would be refused below.
            ctl = tab->PageControl();
        }
        if (!ctl) throw Refused{Describe(c) + " is not a control"};
        TCustomForm* form = ctl->IsForm() ? static_cast<TCustomForm*>(ctl) : GetParentForm(ctl);
        // Only the active form takes events, so a click sent before a modal form came up cannot
        // reach the form behind it.
        if (!form || form != top || !Screen->CanReach(form)) throw Refused{"the form of " + Describe(c) + " is not on top", Refusal::Behind};
        // A form passes without the two checks below; they are for the controls on it and for what
        // stands in for a tab.
        if (ctl != form) {
            if (!ctl->Showing()) throw Refused{Describe(ctl) + " is not shown", Refusal::Gone};
            if (!ctl->EnabledChain()) throw Refused{Describe(ctl) + " is disabled", Refusal::Disabled};
        }
        // Gives back the item or page itself, not the control that was checked in its place.
        return c;
    }

    template <class T>
    T* As(TComponent* c, const char* what) {
        T* t = dynamic_cast<T*>(c);
        if (!t) throw Refused{Describe(c) + " is not " + what};
        return t;
    }

    // Kinds not named here count as writable. Grids are among them, so Handle asks the column
    // instead.
    static bool ReadOnly(TComponent* c) {
        if (auto* e = dynamic_cast<TCustomEdit*>(c)) return e->ReadOnly();
        if (auto* l = dynamic_cast<TDBLookupComboBox*>(c)) return l->ReadOnly();
        if (auto* b = dynamic_cast<TDBCheckBox*>(c)) return b->ReadOnly();
        if (auto* b = dynamic_cast<TDBComboBox*>(c)) return b->ReadOnly();
        if (auto* r = dynamic_cast<TCustomRadioGroup*>(c)) return !r->CanModify();
        return false;
    }

    void Writable(TComponent* c) {
        if (ReadOnly(c)) throw Refused{Describe(c) + " is read-only", Refusal::ReadOnly};
    }

    // A grid's view and a row and column of what it shows.
    struct Cell {
        // Exactly one of view and grid is set when CellOf returns, and callers choose their branch
        // by view.
        TcxGridTableView* view = nullptr;
        TDBGrid* grid = nullptr;
        int row = 0, col = 0;
    };
    // Without needCell the row is not read and stays 0, as for a click on a title.
    Cell CellOf(TComponent* c, const json& ev, bool needCell) {
        Cell k;
        int count = 0, cols = 0;
        if (auto* g = dynamic_cast<TcxGrid*>(c)) {
            // The focused view goes first; the active one is used only when it is a table.
            k.view = g->FocusedView();
            if (!k.view) k.view = dynamic_cast<TcxGridTableView*>(g->ActiveView());
            if (!k.view) throw Refused{Describe(c) + " shows no table"};
            count = k.view->RowCount();
            cols = k.view->VisibleColumnCount();
        } else if ((k.grid = dynamic_cast<TDBGrid*>(c))) {
            count = k.grid->RowCount();
            // Visible() adds 0 or 1, so this counts the columns the browser has.
            for (int i = 0; i < k.grid->Columns()->Count(); ++i) cols += k.grid->Columns()->Items(i)->Visible();
        } else {
            throw Refused{Describe(c) + " is not a grid"};
        }
        k.col = IntOf(ev, "col");
        if (k.col < 0 || k.col >= cols) throw Refused{"the grid has no such column"};
        if (needCell) {
            k.row = IntOf(ev, "row");
            if (k.row < 0 || k.row >= count) throw Refused{"the grid has no such row"};
        }
        if (k.grid) {
            // Visible column -> the grid's column.
            int seen = -1;
            // seen grows only on visible columns. With A shown, B hidden and C shown, the
            // browser's column 1 becomes index 2. The loop must stop once col is replaced, as the
            // comparison uses it.
            for (int i = 0; i < k.grid->Columns()->Count(); ++i)
                if (k.grid->Columns()->Items(i)->Visible() && ++seen == k.col) {
                    k.col = i;
                    break;
                }
        }
        return k;
    }

    // A value the control cannot take: the person is told in a box, and the browser keeps what
    // was typed in the control for them to mend; nothing of it reaches the control.
    [[noreturn]] void Keep(TComponent* c, const std::string& value, const std::string& why) {
        // The box waits inside this call and the refusal is thrown after it closes, so the kept
        // text goes out with the reply to the request that closed the box.
        MessageDlg(why + ".", mtError, {mbOK}, 0);
        throw Refused{"refused " + value + ": " + why, Refusal::Request, json{{"id", renderer_.IdOf(c)}, {"value", value}}};
    }
    // col is the column as the browser counts it, visible ones only, which for a TDBGrid is not
    // the index CellOf leaves in Cell.
    json CellKept(TComponent* grid, int row, int col, const std::string& value) {
        return json{{"id", renderer_.IdOf(grid)}, {"row", row}, {"col", col}, {"value", value}};
    }
    [[noreturn]] void KeepCell(TComponent* grid, int row, int col, const std::string& value, const std::string& caption) {
        MessageDlg(NotTakenText(value, caption, o_.Language), mtError, {mbOK}, 0);
        throw Refused{"the cell threw away " + value, Refusal::Request, CellKept(grid, row, col, value)};
    }

    void Handle(const json& ev) {
        const std::string t = ev["t"];
        if (t == "hello") {
            full_ = true;
            return;
        }
        if (t == "poll") return;
        if (t == "answer") {
            if (dialogs_.empty() || IntOf(ev, "id") != dialogs_.back()->id) throw Refused{"that box is not on top", Refusal::BoxOpen};
            Dialog* d = dialogs_.back();
            // Must come before the answer is stored: a refusal thrown here leaves the box waiting
            // and the person can answer again.
            d->check(ev);
            d->answer = ev;
            d->answered = true;
            return;
        }
        // While a box is open only "hello", "poll" and the box's own answer get through; all
        // events below act on forms.
        if (!dialogs_.empty()) throw Refused{"a box waits for its answer", Refusal::BoxOpen};
        if (t == "open") {
            if (!VisibleForms().empty()) throw Refused{"a screen is open"};
            // Ends the wait in Idle, which then returns true. With a form still visible the event
            // is refused.
            reopen_ = true;
            return;
        }
        if (t == "scroll") {
            TComponent* c = Target(ev);
            if (!dynamic_cast<TcxGrid*>(c) && !dynamic_cast<TDBGrid*>(c)) throw Refused{Describe(c) + " is not a grid"};
            renderer_.SetWindow(IntOf(ev, "id"), IntOf(ev, "top"), IntOf(ev, "size"));
            return;
        }
        // A key without an id is sent with no control named, so Target and its checks do not
        // apply.
        if (t == "key" && !ev.contains("id")) {
            user::Key(static_cast<Word>(IntOf(ev, "key")), ShiftOf(ev));
            return;
        }
        TComponent* c = Target(ev);
        if (t == "click") {
            if (auto* item = dynamic_cast<TMenuItem*>(c)) return user::ClickMenu(item);
            if (auto* tab = dynamic_cast<TTabSheet*>(c)) return user::SelectPage(tab->PageControl(), tab);
            return user::Click(As<TControl>(c, "a control"));
        }
        if (t == "dblclick") return user::DblClick(As<TControl>(c, "a control"));
        if (t == "focus") {
            auto* w = As<TWinControl>(c, "a control that takes the focus");
            if (!w->CanFocus()) throw Refused{Describe(c) + " cannot take the focus", Refusal::Disabled};
            // A control that already has the focus is left alone, so focusing it again sets
            // nothing off.
            if (!w->Focused()) user::Focus(w);
            return;
        }
        if (t == "key") {
            auto* w = As<TWinControl>(c, "a control that takes the focus");
            return user::Key(w, static_cast<Word>(IntOf(ev, "key")), ShiftOf(ev));
        }
        if (t == "drop") {
            // What the control refused is given up: it shows its own value again.
            renderer_.Forget(IntOf(ev, "id"));
            return;
        }
        if (t == "fill") {
            Writable(c);
            // Forgotten before the new text is tried: whatever was kept is outdated, and if the
            // new text is refused too, Keep stores that one.
            renderer_.Forget(IntOf(ev, "id"));
            std::string v = TextOf(ev, "value");
            // A look-up and a drop-down list pick an entry by its text instead of being typed
            // into, so they are handled before the general case.
            if (auto* l = dynamic_cast<TDBLookupComboBox*>(c)) return user::Select(l, v);
            if (auto* d = dynamic_cast<TDateTimePicker*>(c)) {
                TDateTime when;
                try {
                    when = StrToDate(v);
                } catch (const EConvertError& e) {
                    // Keep does not return, so when is set by the time PickDate gets it.
                    Keep(c, v, e.Message);
                }
                return user::PickDate(d, when);
            }
            if (auto* cb = dynamic_cast<TCustomComboBox*>(c); cb && cb->Style() == csDropDownList) {
                return user::Select(cb, v);
            }
            // The limit is 1 << 20, that is 1,048,576 bytes.
            if (v.size() > 1 << 20) throw Refused{"the text is too long", Refusal::TooLong};
            // The browser took every key; a field whose keys refuse some says so, and takes none.
            if (auto* e = dynamic_cast<TCustomEdit*>(c))
                if (std::string why = e->RefusalOf(v); !why.empty()) Keep(c, v, why);
            return user::Fill(As<TWinControl>(c, "a control that takes text"), v);
        }
        if (t == "select") {
            Writable(c);
            int i = IntOf(ev, "index");
            if (auto* cb = dynamic_cast<TCustomComboBox*>(c)) return user::Select(cb, i);
            if (auto* l = dynamic_cast<TCustomListBox*>(c)) return user::Select(l, i);
            return user::Select(As<TCustomRadioGroup>(c, "a list"), i);
        }
        if (t == "check") {
            Writable(c);
            auto it = ev.find("value");
            // Only true or false will do; 1 or "true" is refused.
            if (it == ev.end() || !it->is_boolean()) throw Refused{"the event has no value"};
            return user::Check(As<TCustomCheckBox>(c, "a check box"), it->get<bool>());
        }
        if (t == "page") {
            auto* tab = As<TTabSheet>(c, "a page");
            return user::SelectPage(tab->PageControl(), tab);
        }
        if (t == "nav") {
            int b = IntOf(ev, "button");
            if (b < nbFirst || b > nbRefresh) throw Refused{"no such navigator button"};
            return user::ClickNavigator(As<TDBNavigator>(c, "a navigator"), static_cast<TNavigateBtn>(b));
        }
        if (t == "close") {
            auto* f = As<TCustomForm>(c, "a form");
            if (!HasCloseBox(f)) throw Refused{"the form has no close box"};
            return user::CloseForm(f);
        }
        if (t == "title") {
            Cell k = CellOf(c, ev, false);
            if (k.view) return user::ClickHeader(k.view, k.col, ShiftOf(ev));
            return user::ClickTitle(k.grid, k.col);
        }
        if (t == "cellkey") {
            // A key the cell's editor in the browser does not keep (F3 for a look-up) goes to the
            // cell's own editor, opened with what was typed there (the event's value, absent when
            // nothing was). The editor goes on in the browser with a text the cell does not hold.
            Cell k = CellOf(c, ev, true);
            if (k.view ? !k.view->VisibleColumns(k.col)->CanEdit() : !k.grid->ColumnEditable(k.col))
                throw Refused{"the column is read-only", Refusal::ReadOnly};
            int key = IntOf(ev, "key");
            if (key < VK_F1 || key > VK_F12) throw Refused{"the key is no function key"};
            renderer_.Forget(IntOf(ev, "id"));
            const Word pressed = static_cast<Word>(key);
            // Presence decides, not content: an empty value means the person cleared the cell, an
            // absent one that nothing was typed.
            const bool typed = ev.contains("value");
            if (k.view) {
                if (typed) user::KeyInCell(k.view, k.row, k.col, TextOf(ev, "value"), pressed, ShiftOf(ev));
                else user::KeyInCell(k.view, k.row, k.col, pressed, ShiftOf(ev));
                TcxGridTableController* ctl = k.view->Controller();
                // Once the key has ended the editing there is no text to carry on in the browser.
                if (!ctl->IsEditing()) return;
                // Read anew because what the key set off may have moved the focus to another cell
                // than the event's.
                int row = ctl->FocusedRowIndex(), col = ctl->FocusedColumnIndex();
                // Taken before HideEdit closes the editor that holds it.
                std::string text = ctl->EditingText();
                ctl->HideEdit(false);
                // Kept only if it differs from what the cell shows; an unchanged text needs no
                // editor in the browser. A focus of -1 is no cell.
                if (row >= 0 && col >= 0 && text != k.view->CellText(row, col))
                    renderer_.Keep(IntOf(ev, "id"), json{{"row", row}, {"col", col}, {"value", text}, {"open", 1}});
                return;
            }
            if (typed) user::KeyInCell(k.grid, k.row, k.col, TextOf(ev, "value"), pressed, ShiftOf(ev));
            else user::KeyInCell(k.grid, k.row, k.col, pressed, ShiftOf(ev));
            if (!k.grid->EditorActive()) return;
            std::string text = k.grid->EditorText();
            k.grid->CancelEditor();
            int row = k.grid->Row();
            // Also requires the selection to be on the same column still, since "col" is sent back
            // as the event gave it; k.col is already the grid's own index.
            if (row >= 0 && k.grid->SelectedIndex() == k.col && text != k.grid->CellText(row, k.col))
                renderer_.Keep(IntOf(ev, "id"), json{{"row", row}, {"col", ev["col"]}, {"value", text}, {"open", 1}});
            return;
        }
        if (t == "cell" || t == "celldbl" || t == "celltext" || t == "cellbutton") {
            Cell k = CellOf(c, ev, true);
            if (t == "cell") return k.view ? user::ClickCell(k.view, k.row, k.col, ShiftOf(ev))
                                           : user::ClickCell(k.grid, k.row, k.col, ShiftOf(ev));
            if (t == "celldbl") return k.view ? user::DblClickCell(k.view, k.row, k.col)
                                              : user::DblClickCell(k.grid, k.row, k.col);
            // An event that names no button means the first, number 0; a TDBGrid cell takes no
            // button number.
            if (t == "cellbutton")
                return k.view ? user::ClickCellButton(k.view, k.row, k.col, ev.contains("button") ? IntOf(ev, "button") : 0)
                              : user::ClickCellButton(k.grid, k.row, k.col);
            std::string v = TextOf(ev, "value");
            renderer_.Forget(IntOf(ev, "id"));
            if (k.view) {
                TcxGridColumn* col = k.view->VisibleColumns(k.col);
                if (!col->CanEdit()) throw Refused{"the column is read-only", Refusal::ReadOnly};
                user::TypeInCell(k.view, k.row, k.col, v);
                // A refusal shown while the value was taken keeps the cell's editor open: it goes
                // on in the browser, which keeps what was typed, and the cell keeps its value. A
                // value the form's rules threw away (a code that names nothing) is told.
                int row = k.view->Controller()->FocusedRowIndex();
                // An editor still open means the value was not accepted. Its text is read first,
                // then the editor is closed, and the browser goes on with that text.
                if (k.view->Controller()->IsEditing()) {
                    std::string typed = k.view->Controller()->EditingText();
                    k.view->Controller()->HideEdit(false);
                    throw Refused{"the cell did not take " + v, Refusal::Request, CellKept(c, row, k.col, typed)};
                }
                // A text that leaves the cell blank was thrown away: typing "99" where no such
                // code exists is reported, while typing only spaces is a plain clearing.
                if (!Trim(v).empty() && row >= 0 && Trim(k.view->CellText(row, k.col)).empty())
                    KeepCell(c, row, k.col, v, col->Caption());
                return;
            }
            TColumn* col = k.grid->Columns()->Items(k.col);
            if (!k.grid->ColumnEditable(k.col)) throw Refused{"the column is read-only", Refusal::ReadOnly};
            user::TypeInCell(k.grid, k.row, k.col, v);
            // Same test as above, on the row the grid stands on after the typing. The event's own
            // column goes back to the browser, because k.col counts hidden columns as well.
            if (!Trim(v).empty() && Trim(k.grid->CellText(k.grid->Row(), k.col)).empty())
                KeepCell(c, k.grid->Row(), ev["col"].get<int>(), v, col->Title()->Caption());
            return;
        }
        throw Refused{"unknown event " + t};
    }

    TWebOptions o_;
    IUIDriver* previous_ = nullptr;
    bool installed_ = false;
    // Guards queue_, stopped_ and the abandoned flag of each request, and is not held while events
    // run.
    std::mutex m_;
    std::condition_variable cv_;
    bool idleWork_ = true;  // the application's OnIdle has not said it is done (screens' thread)
    std::deque<std::shared_ptr<Request>> queue_;
    bool stopped_ = false;
    // The request whose events have run or are running and whose reply is still owed; empty once
    // Answer has dealt with it.
    std::shared_ptr<Request> answering_;
    json results_ = json::array();
    TRenderer renderer_;
    // Starts true so that the first reply draws everything; set again by "hello" and by a reply
    // that was given up on.
    bool full_ = true;
    bool reopen_ = false;
    std::vector<Dialog*> dialogs_;
    std::vector<std::string> saves_;
    json offers_ = json::array();
    int serial_ = 0;
    int depth_ = 0;
    std::string clipboard_;
};

}  // namespace

// The options are copied into the worker. It does not become the driver until Install is called.
std::unique_ptr<IWebWorker> CreateWebWorker(const TWebOptions& Options) { return std::make_unique<TWebScreen>(Options); }

}  // namespace vs::ui::web
