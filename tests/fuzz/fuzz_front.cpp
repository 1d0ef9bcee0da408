// libFuzzer on the department server's request handling: each input is what one connection
// brings (one request or several), read as the connection layer reads a request's head and
// handed to the front's admission, routes, login and sessions. A session is open with the
// cookie and token of front.dict, its worker a stand-in on loopback; the database has no user,
// so no login starts a worker process.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

#include "erpdb/engine/Engine.h"
#include "host/front/Front.h"

namespace {

const char* const kCookie = "0123456789abcdef0123456789abcdef";
const char* const kToken = "fedcba9876543210fedcba9876543210";
const char* const kSecret = "segredo-do-trabalhador";

vs::host::FrontProbe* gProbe = nullptr;
int gWorkerPort = 0;

// The run ends without tearing down what the stand-in worker's thread still uses.
void EndAtOnce() {
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static std::shared_ptr<vs::erpdb::Database> db = vs::erpdb::Engine::Instance().Open("FUZZ");
    // The session's worker: answers what a worker answers, to the front only.
    static httplib::Server worker;
    worker.Get(".*", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<!doctype html><html><head></head><body></body></html>", "text/html; charset=utf-8");
    });
    worker.Post(".*", [](const httplib::Request& req, httplib::Response& res) {
        if (req.get_header_value("X-VS-Worker") != kSecret) res.status = 403;
        else res.set_content(R"({"forms":[],"nodes":[],"results":[{"ok":1}]})", "application/json");
    });
    gWorkerPort = worker.bind_to_any_port("127.0.0.1");
    std::thread([] { worker.listen_after_bind(); }).detach();

    static vs::host::FrontRun run;
    run.db = db.get();
    run.staticFolder = VS_FRONT_STATIC;
    run.dataFolder = (std::filesystem::temp_directory_path() / ("fuzz-front-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(run.dataFolder + "/sessoes");
    run.settings.failDelaySeconds = 1;
    run.settings.requestLimit = 64 << 10;
    run.settings.uploadLimit = 128 << 10;
    gProbe = new vs::host::FrontProbe(run);
    std::atexit(EndAtOnce);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // the session as it was, whatever the input before did to it (a logout ends it)
    gProbe->OpenSession("FUZZ", kCookie, kToken, gWorkerPort, kSecret);
    gProbe->Feed(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
