// velmorra-host serve: the plug-in's screens in the person's web browser.
//
// The front (an HTTP server on loopback) serves the browser side and hands each request of a
// session to that session's worker: the plug-in's own web worker (platform/ui/web), which runs
// the screens on the thread that opened them. On start it prints the address with a one-time
// token; the browser that opens it trades the token for the session cookie (HttpOnly,
// SameSite=Strict), and only that browser acts on the screens from then on.
//
// Settings (section [web] of the settings file, the environment overriding): endereco
// (VS_WEB_ADDRESS, 127.0.0.1), porta (VS_WEB_PORT, 8079; 0 picks a free one), limite_upload
// (VS_WEB_UPLOAD_LIMIT, bytes of one upload, 20 MiB), impressoras (VS_WEB_PRINTERS, names
// separated by commas), pastas (VS_WEB_FOLDERS, the folders a folder dialog offers, separated
// by ';'; unset, the host offers its home's own), arquivos (VS_WEB_STATIC, the browser side's folder, web/ beside the executable).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/web/WebWorker.h"

namespace vs::ui {
class IAutomacao;
}

namespace vs::host {

struct WebSettings {
    std::string address = "127.0.0.1";
    int port = 8079;
    std::int64_t uploadLimit = 20 << 20;
    std::vector<std::string> printers;
    std::vector<std::string> folders;
    std::string staticFolder;
};

// The [web] section of `file` with the environment's overrides.
WebSettings LoadWebSettings(const std::string& file);

struct ServeRun {
    vs::ui::IAutomacao* hands = nullptr;  // the plug-in's automation, whose worker serves the screens
    // Or the worker of screens built in this process.
    std::function<vs::ui::web::IWebWorker*(const vs::ui::web::TWebOptions&)> makeWorker;
    std::function<void()> openList;       // Ex_F_Nota_Entrada_Novo, modal
    int language = 1;
    std::string sessionFolder;            // private to this session (made here)
    WebSettings web;
    // Set: a worker of the department's server (host/front): requests come from the front with
    // this secret in X-VS-Worker, on loopback; `listening` is told the port.
    std::string workerSecret;
    std::function<void(int)> listening;
    // The nanoseconds the plug-in's outside calls took so far (the worker's report of its waits).
    std::function<std::int64_t()> outsideCallNs;
};

// Serves until SIGINT or SIGTERM; returns the exit code.
int Serve(const ServeRun& Run);

// The access key of a supplier's NF-e or CT-e text (its infNFe or infCte Id without the prefix);
// "" when it has none.
std::string DocumentKey(const std::string& xml);

// The suppliers' demo documents written into `folder` for the person to upload; each is handed
// to `publish` with its access key first. Returns their paths.
std::vector<std::string> WriteDemoDocuments(const std::string& folder,
                                            const std::function<void(const std::string&, const std::string&)>& publish);

}  // namespace vs::host
