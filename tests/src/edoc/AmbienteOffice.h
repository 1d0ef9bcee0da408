#pragma once
// The office models' test environment: a folder of its own that is the temporary folder, a
// PATH holding only what the test puts there (ComOffice adds a stand-in "soffice"), and the
// office program's runs recorded instead of made.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/Office.h"

namespace edoc_test {

class AmbienteOffice {
public:
    explicit AmbienteOffice(const std::string& Nome)
        : dir(std::filesystem::temp_directory_path() / (Nome + "_" + std::to_string(::getpid()))), bin(dir / "bin") {
        std::filesystem::create_directories(bin);
        const char* p = std::getenv("PATH");
        pathAntigo_ = p ? p : "";
        const char* t = std::getenv("TMPDIR");
        tmpAntigo_ = t ? t : "";
        ::setenv("TMPDIR", dir.c_str(), 1);
        ::setenv("PATH", bin.c_str(), 1);
        Chamadas().clear();
        vs::os::ExecutaOffice = [](const std::string&, const std::vector<std::string>& args) {
            Chamadas().push_back(args);
            return true;
        };
    }
    ~AmbienteOffice() {
        ::setenv("PATH", pathAntigo_.c_str(), 1);
        if (tmpAntigo_.empty()) ::unsetenv("TMPDIR");
        else ::setenv("TMPDIR", tmpAntigo_.c_str(), 1);
        std::filesystem::remove_all(dir);
    }
    AmbienteOffice(const AmbienteOffice&) = delete;
    AmbienteOffice& operator=(const AmbienteOffice&) = delete;

    // The office program's runs, their arguments.
    static std::vector<std::vector<std::string>>& Chamadas() {
        static std::vector<std::vector<std::string>> c;
        return c;
    }
    void ComOffice() {
        std::ofstream(bin / "soffice") << "#!/bin/sh\n";
        std::filesystem::permissions(bin / "soffice", std::filesystem::perms::owner_all);
    }

    const std::filesystem::path dir, bin;

private:
    std::string pathAntigo_, tmpAntigo_;
};

}  // namespace edoc_test
