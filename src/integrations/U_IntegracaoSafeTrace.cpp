/*
 * Finds the outside library's file, checks it, loads it, hands four converted texts to its export
 * and returns the converted reply. The name is looked up anew on each call and the handle is
 * closed before the call returns, so no state passes from one call to the next. Every failure
 * leaves as an Exception; a refusal by the service does not, so the caller passes the returned
 * text to RespostaSafeTraceRecusada.
 */
#include "src/integrations/U_IntegracaoSafeTrace.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/os/Folders.h"
#include "platform/os/IniFiles.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_DataModule_Library.h"

namespace {

using TEnvioXML = const char* (*)(const char*, const char*, const char*, const char*);

// Deleter for the dlopen handle, so that the library is closed on a normal return and on a throw
// alike.
struct TFechaBiblioteca {
    void operator()(void* h) const {
        if (h) dlclose(h);
    }
};

}  // namespace

std::string NomeBibliotecaSafeTrace() {
    // A variable that is set but empty counts as not set, and the settings file is asked next.
    if (const char* v = std::getenv("VS_SAFETRACE_BIBLIOTECA"); v && *v) return v;
    std::string nome = TMemIniFile(ArquivoConfiguracaoBiblioteca()).ReadString("safetrace", "biblioteca", "");
    return nome.empty() ? "libDLLSafeTrace.so" : nome;
}

bool RespostaSafeTraceRecusada(const std::string& resposta) {
    std::string r = resposta;
    // Raises ASCII letters only, so "Falha" becomes "FALHA", while the bytes of accented UTF-8
    // letters stay as they are.
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r.find("FALHA") != std::string::npos;
}

std::string ChamaEnvioXMLSafeTrace(const std::string& url, const std::string& xml, const std::string& login,
                                   const std::string& senha) {
    const std::string nome = NomeBibliotecaSafeTrace();
    const std::string caminho = vs::os::ExecutableFolder() + nome;
    struct stat st {};
    // A name with a folder in it would look outside the program's folder.
    if (nome.find('/') != std::string::npos || stat(caminho.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw Exception("DLLSafeTrace não localizada na raiz da aplicação! Por favor verifique.");
    // Code that anyone else may replace is not run.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (st.st_uid != 0 && st.st_uid != geteuid()))
        throw Exception("A biblioteca " + caminho + " pode ser alterada por outros usuários e não será carregada.");
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of the call;
    // RTLD_LOCAL keeps the library's symbols from resolving those of libraries loaded later.
    std::unique_ptr<void, TFechaBiblioteca> h(dlopen(caminho.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!h) {
        const char* e = dlerror();
        throw Exception(e ? e : "dlopen");
    }
    try {
        // Clears an older error, so that the text read after a failed dlsym belongs to that
        // lookup.
        dlerror();
        auto envio = reinterpret_cast<TEnvioXML>(dlsym(h.get(), "envioXML"));
        if (!envio) {
            const char* e = dlerror();
            throw Exception(e ? e : "envioXML");
        }
        // The converted texts need names of their own: the library receives pointers into them,
        // which must stay valid until envio returns.
        const std::string a = Utf8ToAnsi(url), b = Utf8ToAnsi(xml), c = Utf8ToAnsi(login), d = Utf8ToAnsi(senha);
        const char* r = envio(a.c_str(), b.c_str(), c.c_str(), d.c_str());
        // The reply is copied while h still holds the library open, because the pointer may lead
        // into the library's own memory. A null reply becomes an empty text.
        return r ? AnsiToUtf8(r) : std::string();
    } catch (const std::exception& e) {
        throw Exception(std::string("Falha na comunicação com o WebService Safe Trace ") + e.what());
    }
}
