// The company's certificate the host's fake authority trusts holds on the day the host starts: a
// set that no longer holds, whether the database's settings name it (set up long ago) or the
// build's cache keeps it (its files recent, the clock moved since), is made anew.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "erpdb/demo/DemoData.h"
#include "erpdb/engine/Engine.h"
#include "host/client/Host.h"
#include "platform/edoc_vendor/XmlSec.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/SefazFake.h"

namespace {

namespace fs = std::filesystem;

// A CNPJ of its own, so that the build's cache of the demo company's set is left alone.
const char* const kCnpj = "11222333000181";

struct Caso {
    const char* nome;
    bool nasConfiguracoes;  // the expired set is the one the settings name; else the one the cache keeps
};

TEST(DemoCertificates, AnExpiredSetIsMadeAnewWhereverItIsKept) {
    for (const Caso& c : {Caso{"named by the settings", true}, Caso{"kept in the build's cache", false}}) {
        SCOPED_TRACE(c.nome);
        const fs::path home = fs::temp_directory_path() / ("vs_demo_cert_" + std::to_string(::getpid()));
        const fs::path cache = fs::path(vs::host::HostFolder()) / "certificados-demo" / kCnpj;
        fs::remove_all(home);
        fs::remove_all(cache);
        ::setenv("VELMORRA_HOME", home.c_str(), 1);
        struct Fim {
            fs::path home, cache;
            ~Fim() {
                ::unsetenv("VELMORRA_HOME");
                fs::remove_all(home);
                fs::remove_all(cache);
            }
        } fim{home, cache};

        vs::test::ErpDb erp;
        vs::erpdb::demo::Carrega(erp.Db());
        erp.Exec("UPDATE KODRU_FIS.EMPRESA SET CGC = '" + std::string(kCnpj) + "' WHERE CODIGO_EMPRESA = 1");
        if (c.nasConfiguracoes) {
            const auto velho = vs::fakes::SefazCertificados::Gera((home / "velho").string(), kCnpj, "senha-velha", true);
            erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET CAMINHO_CERTIFICADO = :c, SENHA_CERTIFICADO = :s WHERE CODIGO_EMPRESA = 1",
                     {{"c", Variant(velho.clientePfx)}, {"s", Variant(velho.senhaPfx)}});
            ASSERT_FALSE(velho.ValidosAgora());
        } else {
            // the cache's files written a moment ago: by their age alone the set would do
            const auto velho = vs::fakes::SefazCertificados::Gera(cache.string(), kCnpj, "senha-velha", true);
            std::FILE* f = std::fopen((cache / "senha").c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs("senha-velha", f);
            std::fclose(f);
            ASSERT_FALSE(velho.ValidosAgora());
        }

        vs::host::FakeAuthority autoridade;
        autoridade.Start(erp.Db(), (home / "sefaz").string(), false);
        EXPECT_TRUE(autoridade.certificates.ValidosAgora());
        EXPECT_NO_THROW(vs::edoc_vendor::AbreCertificadoA1(autoridade.certificates.clientePfx, autoridade.certificates.senhaPfx));
        // the settings name the set that holds, which the authority trusts
        const auto cfg = erp.Rows("SELECT CAMINHO_CERTIFICADO, SENHA_CERTIFICADO FROM KODRU_NFE.PARAMETROS WHERE CODIGO_EMPRESA = 1");
        ASSERT_EQ(cfg.size(), 1u);
        EXPECT_EQ(cfg[0][0].AsString(), autoridade.certificates.clientePfx);
        EXPECT_EQ(cfg[0][1].AsString(), autoridade.certificates.senhaPfx);
        EXPECT_NE(cfg[0][1].AsString(), "senha-velha");
    }
}

}  // namespace
