#pragma once
// The screens of one person's session in a web browser: the worker draws every shown form from
// the state this UI layer keeps and turns what the person does in the browser into the user
// actions of User.h. It is the UI driver while it runs: message and input boxes, file, folder
// and printer dialogs wait for the browser's answer; shell opening and print jobs offer their
// file to the browser.
//
// The worker runs on the thread of the plug-in's screens; Exchange is called from any other
// thread (the web front's), with one request and returns its reply, both JSON text. The
// request's events run one after the other on the screens' thread at its next wait for a
// person (a modal loop, a dialog, Idle); the reply carries what changed on the screens since
// the last reply. Requests and replies are plain text so that the front may keep each
// session's worker in a process of its own.
//
// Files cross as names inside the session's folder: uploads the front stored in <folder>/uploads,
// documents the worker offers in <folder>/out (the reply names them under "/files/").

#include <string>
#include <vector>

namespace vs::ui::web {

struct TWebOptions {
    std::string Folder;                  // the session's private folder
    std::vector<std::string> Printers;   // offered by the printer dialog; the first is the default
    std::vector<std::string> Folders;    // what the folder dialog may choose among
    int Language = 1;                    // 1 Portuguese, 2 Spanish, 3 English
    int WaitMs = 30000;                  // how long Exchange waits for the screens' thread
};

class IWebWorker {
public:
    virtual ~IWebWorker() = default;
    // One request ({"events":[...]}) in, its reply out.
    virtual std::string Exchange(const std::string& Request) = 0;
    // Serves the person while no screen of the plug-in is running; returns when the person asks
    // for the plug-in's screen again (true) or the worker was stopped (false).
    virtual bool Idle() = 0;
    // Ends the waits for a person (each one answers as a Cancel would) and refuses further
    // requests.
    virtual void Stop() = 0;
    // Installs the worker as the UI driver (and puts the previous one back when it goes).
    virtual void Install() = 0;
};

}  // namespace vs::ui::web
