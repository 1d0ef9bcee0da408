/*
 * Answers with the list given to SetPrinters or, when there is none, asks CUPS anew on each call;
 * a given empty list means no printers.
 */
#include "platform/ui/Printers.h"

#include <cstdio>
#include <mutex>
#include <sys/wait.h>

namespace vs::ui {

namespace {
std::mutex mutex_;
std::optional<std::vector<std::string>> given_;

std::vector<std::string> CupsDestinations() {
    std::vector<std::string> out;
    // A fixed command line: nothing from outside reaches the shell.
    FILE* p = popen("lpstat -e 2>/dev/null", "r");
    if (!p) return out;
    std::string line;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) {
        // A line longer than the buffer arrives in pieces, joined here until its newline comes.
        line += buf;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            if (!line.empty()) out.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) out.push_back(line);
    pclose(p);
    return out;
}
}  // namespace

std::vector<std::string> Printers() {
    {
        // The lock ends with this block, so it is not held while lpstat runs.
        std::lock_guard lock(mutex_);
        if (given_) return *given_;
    }
    return CupsDestinations();
}

void SetPrinters(std::optional<std::vector<std::string>> List) {
    std::lock_guard lock(mutex_);
    given_ = std::move(List);
}

}  // namespace vs::ui
