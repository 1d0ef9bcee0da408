// The traceability library call: the library named by the setting in the program's folder,
// the four texts in the ANSI code page, its absence and a refused reply.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "platform/os/Folders.h"
#include "platform/rtl/SysUtils.h"
#include "src/integrations/U_IntegracaoSafeTrace.h"

namespace {

struct TBiblioteca {
    explicit TBiblioteca(const char* nome) { setenv("VS_SAFETRACE_BIBLIOTECA", nome, 1); }
    ~TBiblioteca() { unsetenv("VS_SAFETRACE_BIBLIOTECA"); }
};

std::string Mensagem(const std::string& nome) {
    TBiblioteca b(nome.c_str());
    try {
        ChamaEnvioXMLSafeTrace("https://rastreio.example/ws", "<x/>", "velmorra", "segredo");
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(SafeTraceLib, CallsTheLibraryWithAnsiTexts) {
    TBiblioteca b("libSafeTraceFake.so");
    // "ç" and "ã" are one byte each on the library's side: 11 bytes for this 13-byte text.
    const std::string r = ChamaEnvioXMLSafeTrace("https://rastreio.example/ws", "<a>ação</a>", "velmorra", "segredo");
    EXPECT_EQ(r, "Recebido https://rastreio.example/ws 11 bytes: ação");
    EXPECT_FALSE(RespostaSafeTraceRecusada(r));

    const std::string recusa = ChamaEnvioXMLSafeTrace("u", "<a/>", "outro", "segredo");
    EXPECT_EQ(recusa, "Falha de autenticação");
    EXPECT_TRUE(RespostaSafeTraceRecusada(recusa));
}

TEST(SafeTraceLib, RefusalRuleAndMissingOrForeignLibrary) {
    for (const char* r : {"FALHA", "falha no xml", "Erro: FaLhA", "xFALHAx"}) EXPECT_TRUE(RespostaSafeTraceRecusada(r)) << r;
    for (const char* r : {"", "OK", "FALH A", "Sucesso"}) EXPECT_FALSE(RespostaSafeTraceRecusada(r)) << r;

    const std::string ausente = "DLLSafeTrace não localizada na raiz da aplicação! Por favor verifique.";
    EXPECT_EQ(Mensagem("libNaoExiste.so"), ausente);
    EXPECT_EQ(Mensagem("../integrations/libSafeTraceFake.so"), ausente);  // never outside the folder
    // A file that is not a library: the system's message.
    const std::string pasta = vs::os::ExecutableFolder();
    const std::string lixo = pasta + "libLixo.so";
    FILE* f = std::fopen(lixo.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("isto nao e uma biblioteca", f);
    std::fclose(f);
    chmod(lixo.c_str(), 0644);
    const std::string m = Mensagem("libLixo.so");
    EXPECT_NE(m, ausente);
    EXPECT_FALSE(m.empty());
    // Writable by others: not loaded.
    chmod(lixo.c_str(), 0666);
    EXPECT_NE(Mensagem("libLixo.so").find("outros usuários"), std::string::npos);
    std::remove(lixo.c_str());
    // A library without the entry point.
    EXPECT_EQ(Mensagem("libSafeTraceSemEntrada.so").rfind("Falha na comunicação com o WebService Safe Trace ", 0), 0u);
}
