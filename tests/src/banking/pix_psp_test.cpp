// The Pix PSP client against a fake of the Itaú Pix API: token, payload locations, charges
// (cob, cobv) and their payment, redirects, compressed answers, problem records, token renewal,
// masked logs, TLS client certificates in production only, and the PKCS#10 request.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/os/Folders.h"
#include "platform/os/Zip.h"
#include "src/banking/BoletoPix.h"
#include "tests/src/banking/BankingFixtures.h"
#include "tests/support/fakes/FakeServer.h"
#include "tests/support/fakes/PixItauFake.h"
#include "tests/support/fakes/SefazFake.h"

using namespace banking_test;
using namespace vs::banking;
using ::testing::HasSubstr;

namespace {

// Runs a fake provider and points the shared settings at it. Calls such as GerarLocationPix take
// their hosts from those settings, while the lower-level cases build a Psp with hosts of its own.
class PixPspTeste : public ::testing::Test {
protected:
    void SetUp() override {
        fake.Start();
        // All three hosts are the same server, so the tests tell the environments apart by the
        // request path.
        ConfiguracaoPSPItau().Hosts = {fake.BaseUrl(), fake.BaseUrl(), fake.BaseUrl()};
        ConfiguracaoPSPItau().ArquivoCA.clear();
    }
    void TearDown() override {
        fake.Stop();
        // The settings are shared by the whole process. Assigning a fresh object drops the hosts,
        // and also a proxy set by a test, before the next one starts.
        ConfiguracaoPSPItau() = TConfiguracaoPSPItau();
    }
    // Gives a title ready for a Pix code but without a stored location, txid or payer. The tests
    // add those to choose the path they want to exercise.
    void Emissao(TBoletoTitulo& t) {
        FillBase(t, "341");
        auto& e = t.EmissaoQrCode;
        e.Gerar = 1;
        e.ChavePIX = "12345678000195";
        e.RecebedorNome = "VELMORRA SUPRIMENTOS";
        e.RecebedorCidade = "SAO PAULO";
        e.RecebedorCEP = "01310100";
        e.RecebedorUF = "SP";
        e.Ambiente = ambTeste;
        e.TimeOut = 5000;
        e.CodigoBanco = 341;
        // Taken from the fake itself, since it answers other credentials with a 401.
        e.ClientID = fake.ClientId;
        e.ClientSecret = fake.ClientSecret;
        e.ValorOriginal = 123.45;
        e.Vencimento = EncodeDate(2025, 3, 10);
    }
    // A PSP linked to a component, for the lower-level cases.
    struct Psp {
        // Declared before psp and therefore destroyed after it. That is why the destructor has to
        // unlink the two.
        TPixCDLoc pix;
        TPixCDPSPItau psp;
        std::vector<std::string> log;
        explicit Psp(const std::string& url) {
            psp.Hosts = {url, url, url};
            pix.SetPSP(&psp);
            pix.NivelLog = 4;
            pix.Recebedor().SetNome("VELMORRA SUPRIMENTOS");
            pix.Recebedor().SetCidade("SAO PAULO");
            // The handler captures this, so a Psp must stay where it was built: a copy or a moved
            // object would still log into the first one.
            pix.QuandoGravarLog = [this](const std::string& l, bool& t) {
                log.push_back(l);
                t = true;
            };
            psp.SetClientID("cliente-itau");
            psp.SetClientSecret("segredo-itau");
        }
        // The members are destroyed in reverse order, psp before pix. Unlinking first keeps pix
        // from holding a pointer to a component that no longer exists.
        ~Psp() { pix.SetPSP(nullptr); }
    };
    BankingEnv env;
    vs::fakes::PixItauFake fake;
};

// Follows a location through creation, offline rebuilding and consultation. The request counts
// show which of these steps talk to the provider.
TEST_F(PixPspTeste, ALocationIsCreatedWithATokenAndItsBrCodeRebuiltOffline) {
    TBoletoTitulo t;
    Emissao(t);
    TQrCodePIX& q = GerarLocationPix(t);
    EXPECT_EQ(q.idLocation, "7001");
    EXPECT_EQ(q.Location, "pix.itau.com.br/qr/v2/7001-9d36b84f");
    // The BR Code is a chain of fields, each with a two-digit id, a two-digit length and a value.
    // Here it is field 25 with length 35: 15 characters of host, 7 for "/qr/v2/" and 13 for the
    // location's name.
    EXPECT_THAT(q.QrCode, HasSubstr("2535pix.itau.com.br/qr/v2/7001-9d36b84f"));
    // Field 00, length 02, value 01: the format indicator that opens the code.
    EXPECT_EQ(q.QrCode.substr(0, 6), "000201");
    auto req = fake.Servidor().Requests();
    // Two requests for one location: the token first, then the call that uses it.
    ASSERT_EQ(req.size(), 2u);
    EXPECT_EQ(req[0].path, "/api/jwt");
    EXPECT_EQ(req[0].body, "grant_type=client_credentials&client_id=cliente-itau&client_secret=segredo-itau");
    EXPECT_EQ(req[1].method, "POST");
    EXPECT_EQ(req[1].path, "/sandboxapi/pix_recebimentos_ext_v2/v2/loc");
    EXPECT_EQ(req[1].body, "{\"tipoCob\" : \"cob\"}");
    EXPECT_EQ(req[1].Header("Authorization"), "Bearer tk-1");
    // In the test environment the token travels in two headers. The production case further down
    // expects this one to be empty.
    EXPECT_EQ(req[1].Header("x-sandbox-token"), "tk-1");
    // A GUID in braces with upper-case digits: 32 hexadecimal digits and four hyphens make the 36
    // characters.
    EXPECT_THAT(req[1].Header("x-correlationID"), ::testing::MatchesRegex("\\{[0-9A-F-]{36}\\}"));
    EXPECT_EQ(req[1].clientCertSubject, "");

    // A stored location gives the same code without the PSP, whatever the bank.
    TBoletoTitulo outro;
    Emissao(outro);
    // This bank cannot create a location, as the steps below show, so a code obtained here must
    // come from the stored id and URL.
    outro.EmissaoQrCode.CodigoBanco = 999;
    outro.EmissaoQrCode.idLocation = q.idLocation;
    outro.EmissaoQrCode.Location = q.Location;
    // Forget the two requests above, so that the counts below cover only what follows.
    fake.Servidor().ClearRequests();
    EXPECT_EQ(GerarLocationPix(outro).QrCode, q.QrCode);
    EXPECT_EQ(fake.Servidor().RequestCount(), 0u);
    // A stored id without its URL gives nothing; another bank creates nothing.
    outro.EmissaoQrCode.Location.clear();
    EXPECT_EQ(GerarLocationPix(outro).QrCode, "");
    outro.EmissaoQrCode.idLocation.clear();
    EXPECT_EQ(GerarLocationPix(outro).QrCode, "");
    // Covers both empty answers above: neither the id without its URL nor the other bank caused a
    // request.
    EXPECT_EQ(fake.Servidor().RequestCount(), 0u);
    outro.EmissaoQrCode.Gerar = 0;
    EXPECT_EQ(GerarLocationPix(outro).idLocation, "");

    // Consulting it reads it back.
    TBoletoTitulo c;
    Emissao(c);
    // Only the id is stored. The txid in the answer must therefore come from the provider; the
    // fake derives it from the number 7001.
    c.EmissaoQrCode.idLocation = "7001";
    EXPECT_EQ(ConsultarLocationTitulo(c).IdTX, vs::fakes::PixItauFake::TxIdDaLocation(7001));
}

// The bank's hosts are settings: velmorra.ini's [pix] takes the place of the published ones.
TEST_F(PixPspTeste, TheBanksHostsComeFromTheSettings) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path home = fs::temp_directory_path() / ("vs-pix-" + std::to_string(::getpid()));
    fs::create_directories(home);
    const char* antes = std::getenv("VELMORRA_HOME");
    // Copied at once, because the pointer from getenv may become invalid when setenv changes the
    // variable. A missing variable becomes an empty text.
    const std::string anterior = antes ? antes : "";
    ::setenv("VELMORRA_HOME", home.c_str(), 1);
    // Deliberately not the fake's address: the requests below can arrive only if the values from
    // the file replace these.
    ConfiguracaoPSPItau().Hosts = {"http://127.0.0.1:9", "http://127.0.0.1:9", "http://127.0.0.1:9"};
    // The stream is a temporary, destroyed at the end of this statement. The file is thus flushed
    // and closed before GerarLocationPix reads the settings.
    std::ofstream(home / "velmorra.ini") << "[pix]\ntoken=" << fake.BaseUrl() << "\nsandbox=" << fake.BaseUrl()
                                         << "\nproducao=" << fake.BaseUrl() << "\n";
    TBoletoTitulo t;
    Emissao(t);
    TQrCodePIX& q = GerarLocationPix(t);
    EXPECT_EQ(q.idLocation, "7001");
    auto req = fake.Servidor().Requests();
    ASSERT_EQ(req.size(), 2u);
    EXPECT_EQ(req[1].path, "/sandboxapi/pix_recebimentos_ext_v2/v2/loc");
    // The environment belongs to the whole process, so the earlier value has to be put back for
    // the tests that follow.
    if (anterior.empty())
        ::unsetenv("VELMORRA_HOME");
    else
        ::setenv("VELMORRA_HOME", anterior.c_str(), 1);
    fs::remove_all(home);
}

// The number of tokens issued is the thread through this test: 1 after the first call, 2 after the
// 401, 4 once tokens expire at once. Each count builds on the steps before it.
TEST_F(PixPspTeste, ErrorsBecomeProblemsAndTokensAreRenewed) {
    Psp p(fake.BaseUrl());
    // An empty id is refused locally, before even a token is requested.
    EXPECT_FALSE(p.psp.epLoc().ConsultarLocation(""));
    EXPECT_EQ(fake.Servidor().RequestCount(), 0u);
    EXPECT_FALSE(p.psp.epLoc().ConsultarLocation("999"));
    // A provider's refusal does not throw here: the call returns false and the details are left in
    // Problema().
    EXPECT_EQ(p.psp.epLoc().Problema().status, 404);
    EXPECT_EQ(p.psp.epLoc().Problema().title, "PayloadLocationNaoEncontrado");
    EXPECT_EQ(fake.TokensEmitidos(), 1);
    // A 401 clears the token: the next call authenticates again.
    fake.Servidor().On("GET", ".*/loc/5", [](const vs::fakes::Request&) {
        vs::fakes::Reply r;
        r.status = 401;
        r.body = "";
        return r;
    });
    EXPECT_FALSE(p.psp.epLoc().ConsultarLocation("5"));
    EXPECT_FALSE(p.psp.Autenticado());
    // The reply had an empty body and so no problem record to read.
    EXPECT_EQ(p.psp.epLoc().Problema().status, 401);  // completed from the HTTP status
    EXPECT_TRUE(p.psp.epLoc().CriarLocation("X"));
    EXPECT_EQ(fake.TokensEmitidos(), 2);
    // A token without "expires_in" expires at once.
    fake.ExpiresIn = 0;
    // Changing the secret drops the token held, even though the right secret is put back. The next
    // call takes token 3, and since that one has already expired, the call after it takes token 4.
    p.psp.SetClientSecret("outro");
    p.psp.SetClientSecret(fake.ClientSecret);
    EXPECT_TRUE(p.psp.epLoc().CriarLocation("X"));
    EXPECT_TRUE(p.psp.epLoc().CriarLocation("X"));
    EXPECT_EQ(fake.TokensEmitidos(), 4);
    // Wrong credentials.
    p.psp.SetClientSecret("errado");
    // A refused token request throws, unlike a refused endpoint call, which returns false.
    // Mensagem gives the text of the exception.
    EXPECT_THAT(Mensagem([&] { p.psp.epLoc().CriarLocation("X"); }), HasSubstr("Erro HTTP: 401, Metodo: POST, URL: "));
    // No log line carries a secret or a token.
    ASSERT_FALSE(p.log.empty());
    // The log covers the whole test, including the refused login. It was checked to be non-empty
    // first, since otherwise this loop would pass without looking at anything. The fake's tokens
    // begin with "tk-".
    for (const auto& l : p.log) {
        EXPECT_THAT(l, ::testing::Not(HasSubstr("segredo-itau"))) << l;
        EXPECT_THAT(l, ::testing::Not(HasSubstr("tk-"))) << l;
    }
    // Proves that the token request was really logged, with its secret masked, and not just left
    // out of the log.
    EXPECT_THAT(p.log, ::testing::Contains(HasSubstr("client_secret=***")));
}

TEST_F(PixPspTeste, RedirectsAndCompressedAnswers) {
    Psp p(fake.BaseUrl());
    std::string base = "/sandboxapi/pix_recebimentos_ext_v2/v2";
    // Builds a handler that answers with the given status and Location. The inner lambda keeps
    // copies, because it is called long after this function has returned.
    auto redireciona = [](int status, const std::string& para) {
        return [status, para](const vs::fakes::Request&) {
            vs::fakes::Reply r;
            r.status = status;
            r.headers = {{"Location", para}};
            return r;
        };
    };
    // A relative target replaces the last part of the path: "next" seen from /loc/a/b gives
    // /loc/a/next.
    fake.Servidor().On("GET", base + "/loc/a/b", redireciona(302, "next"));
    fake.Servidor().On("GET", base + "/loc/a/next", [](const vs::fakes::Request&) {
        std::string json = R"({"id":7,"location":"pix.exemplo/qr/7","tipoCob":"cob"})";
        vs::fakes::Reply r;
        r.body = vs::os::Gzip(json, 9);
        r.contentType = "application/json";
        r.headers = {{"Content-Encoding", "gzip"}};
        return r;
    });
    p.psp.PrepararHTTP();
    // Set after PrepararHTTP and appended to the endpoint in order, so "/loc" with "a" and "b" is
    // requested as /loc/a/b.
    p.psp.ParametrosCaminho = {"a", "b"};
    std::string resp;
    int code = 0;
    ASSERT_TRUE(p.psp.AcessarEndPoint("GET", "/loc", resp, code));
    EXPECT_EQ(code, 200);
    // The caller gets plain JSON, although the body was sent compressed.
    EXPECT_EQ(resp, R"({"id":7,"location":"pix.exemplo/qr/7","tipoCob":"cob"})");

    // 303 turns a PUT into a GET; 307 keeps a POST with its body.
    fake.Servidor().On("PUT", "/r303", redireciona(303, fake.BaseUrl() + "/alvo"));
    fake.Servidor().On("POST", "/r307", redireciona(307, fake.BaseUrl() + "/alvo"));
    // The target echoes the method and body it received, so the response text shows what the
    // redirect did to the request.
    for (const char* m : {"GET", "POST"})
        fake.Servidor().On(m, "/alvo", [](const vs::fakes::Request& r) {
            vs::fakes::Reply rep;
            rep.body = r.method + ":" + r.body;
            return rep;
        });
    // Each direct transmission starts from a cleared request, and the body is set after that.
    // TransmitirHttp takes the full URL, where AcessarEndPoint builds it from the endpoint and
    // path parts.
    p.psp.LimparHTTP();
    p.psp.Requisicao.Body = "corpo";
    p.psp.TransmitirHttp("PUT", fake.BaseUrl() + "/r303", resp, code);
    // Nothing after the colon: with the change to GET the body was dropped as well.
    EXPECT_EQ(resp, "GET:");
    p.psp.LimparHTTP();
    p.psp.Requisicao.Body = "corpo";
    p.psp.TransmitirHttp("POST", fake.BaseUrl() + "/r307", resp, code);
    EXPECT_EQ(resp, "POST:corpo");
    // Eleven redirects are followed, the twelfth comes back as the result.
    for (int i = 0; i < 12; ++i)
        fake.Servidor().On("GET", "/c" + std::to_string(i), redireciona(302, "c" + std::to_string(i + 1)));
    fake.Servidor().ClearRequests();
    p.psp.LimparHTTP();
    p.psp.TransmitirHttp("GET", fake.BaseUrl() + "/c0", resp, code);
    // The first request goes to c0 and eleven redirects lead on to c11. Its answer, which points
    // to c12, is returned with its 302 and not followed, which makes 12 requests in all.
    EXPECT_EQ(code, 302);
    EXPECT_EQ(fake.Servidor().RequestCount(), 12u);
}

TEST_F(PixPspTeste, ARedirectToAnotherOriginNeverCarriesTheToken) {
    Psp p(fake.BaseUrl());
    vs::fakes::FakeServer outro;
    // A default reply is enough, since only the headers that arrive at this server are examined.
    outro.On("GET", "/fora", [](const vs::fakes::Request&) { return vs::fakes::Reply{}; });
    outro.Start();
    const std::string base = "/sandboxapi/pix_recebimentos_ext_v2/v2";
    // Registers two routes: "ir-fora" leads to the other server by an absolute URL, "ir" to
    // "mesmo" on the same server by a relative one. The handler copies para because the loop
    // variable is gone when it runs.
    for (const std::string& para : {outro.BaseUrl() + "/fora", std::string("mesmo")})
        fake.Servidor().On("GET", base + "/loc/" + (para == "mesmo" ? "ir" : "ir-fora"), [para](const vs::fakes::Request&) {
            vs::fakes::Reply r;
            r.status = 302;
            r.headers = {{"Location", para}};
            return r;
        });
    // Reports in its body whether the token arrived: "com" if it did, "sem" if not.
    fake.Servidor().On("GET", base + "/loc/mesmo", [](const vs::fakes::Request& r) {
        vs::fakes::Reply rep;
        rep.body = r.Header("Authorization").empty() ? "sem" : "com";
        return rep;
    });
    std::string resp;
    int code = 0;
    p.psp.PrepararHTTP();  // takes a token
    p.psp.ParametrosCaminho = {"ir-fora"};
    ASSERT_TRUE(p.psp.AcessarEndPoint("GET", "/loc", resp, code));
    // The redirect itself is followed. Only the headers that carry the token are left out, which
    // the next two checks confirm.
    ASSERT_EQ(outro.RequestCount(), 1u);
    EXPECT_EQ(outro.Requests()[0].Header("Authorization"), "");
    EXPECT_EQ(outro.Requests()[0].Header("x-sandbox-token"), "");
    // on its own host the token follows the redirect
    p.psp.PrepararHTTP();
    p.psp.ParametrosCaminho = {"ir"};
    ASSERT_TRUE(p.psp.AcessarEndPoint("GET", "/loc", resp, code));
    EXPECT_EQ(resp, "com");
    outro.Stop();
}

// The token request's form carries the client's secret: a 307 to another origin is not
// followed with it, one within the origin is.
TEST_F(PixPspTeste, TheTokenRequestIsNeverPostedToAnotherOrigin) {
    Psp p(fake.BaseUrl());
    vs::fakes::FakeServer outro;
    // This server would accept the form, so if the client sent it here the count checked below
    // would show it.
    outro.On("POST", "/api/jwt", [](const vs::fakes::Request&) { return vs::fakes::Reply{}; });
    outro.Start();
    auto redireciona = [](const std::string& para) {
        return [para](const vs::fakes::Request&) {
            vs::fakes::Reply r;
            r.status = 307;
            r.headers = {{"Location", para}};
            return r;
        };
    };
    fake.Servidor().On("POST", "/api/jwt", redireciona(outro.BaseUrl() + "/api/jwt"));
    // The 307 is not followed but treated as the final answer. Since it brings no token, it
    // becomes an exception that names the original URL, not the target.
    EXPECT_EQ(MensagemDe<EPixHttpException>([&] { p.psp.PrepararHTTP(); }),
              "Erro HTTP: 307, Metodo: POST, URL: " + fake.BaseUrl() + "/api/jwt");
    EXPECT_EQ(outro.RequestCount(), 0u);
    // Within its own origin the form follows the redirect and the token is taken.
    fake.Servidor().On("POST", "/api/jwt", redireciona(fake.BaseUrl() + "/as/token.oauth2"));
    // The second handler for the same path has taken the place of the first. The target is the
    // fake's other token address, the one used in production.
    p.psp.PrepararHTTP();
    EXPECT_TRUE(p.psp.Autenticado());
    outro.Stop();
}

// A compressed reply is inflated up to the reply limit only.
TEST_F(PixPspTeste, AnInflatedReplyStopsAtTheLimit) {
    Psp p(fake.BaseUrl());
    auto gzip = [](const std::string& texto) { return vs::os::Gzip(texto, 9); };
    const std::string base = "/sandboxapi/pix_recebimentos_ext_v2/v2";
    // Compressed twice: the transport takes one layer off, the PSP's reading the other.
    const std::string bomba = gzip(gzip(std::string(3u << 20, ' ')));
    // The handler refers to the local text without copying it, so the text has to live as long as
    // the server may still be asked for it in this test.
    fake.Servidor().On("GET", base + "/loc/bomba", [&](const vs::fakes::Request&) {
        vs::fakes::Reply r;
        r.body = bomba;
        r.contentType = "application/octet-stream";
        r.headers = {{"Content-Encoding", "gzip"}};
        return r;
    });
    p.psp.PrepararHTTP();
    p.psp.ParametrosCaminho = {"bomba"};
    // 1 << 20 is 1048576, the number in the message below. The innermost text has 3 << 20 =
    // 3145728 spaces, so it passes the limit, while its compressed forms are only a few kilobytes
    // and stay far below it.
    p.psp.Requisicao.MaxResponseBytes = 1u << 20;
    std::string resp;
    int code = 0;
    EXPECT_EQ(MensagemDe<EPixHttpException>([&] { p.psp.AcessarEndPoint("GET", "/loc", resp, code); }),
              "Resposta descompactada maior que o limite de 1048576 bytes");
}

// The company's PFX held in memory reaches the TLS layer without a file of its own.
TEST_F(PixPspTeste, APfxInMemoryIsNeverWrittenToDisk) {
    namespace fs = std::filesystem;
    // The folder receives the generated certificates and is removed at the end of the test.
    std::string pasta = TempFile("pki-memoria");
    auto cert = vs::fakes::SefazCertificados::Gera(pasta, "12345678000195", "senha123");
    // A second fake, this time speaking TLS with the generated server certificate. The one from
    // SetUp uses plain HTTP and sees no client certificate.
    vs::fakes::PixItauFake seguro(vs::fakes::TlsOptions{cert.servidorCert, cert.servidorChave, cert.caPem});
    seguro.Start();
    Psp p(seguro.BaseUrl());
    // The client certificate is presented in production only, so the default environment would not
    // exercise the PFX.
    p.pix.Ambiente = ambProducao;
    // The server's certificate comes from a generated authority that the system does not know, so
    // the client needs this file to verify it.
    p.psp.ArquivoCA = cert.caPem;
    // Binary mode, because a PFX is not text and its bytes must arrive unchanged.
    std::ifstream in(cert.clientePfx, std::ios::binary);
    p.psp.SetPFX(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    p.psp.SetSenhaPFX("senha123");
    ASSERT_TRUE(p.psp.epLoc().CriarLocation("X"));
    auto req = seguro.Servidor().Requests();
    ASSERT_EQ(req.size(), 2u);
    // A subject seen by the server means that the certificate in memory was really used in the
    // handshake.
    EXPECT_NE(req[1].clientCertSubject, "");
    // rfind with position 0 matches only at the start of the name, so the check looks for files
    // with that prefix. It runs while p still exists: a file removed only when the component is
    // destroyed would still be found.
    for (const auto& e : fs::directory_iterator(vs::os::TempFolder()))
        EXPECT_NE(e.path().filename().string().rfind("vs_psp_", 0), 0u) << e.path();
    seguro.Stop();
    fs::remove_all(pasta);
}

// A derived PSP's endpoint hooks see the URL before the call and the answer after it.
struct PspComGanchos : TPixCDPSPItau {
    PspComGanchos() {
        // The URL comes by reference, so what is appended here is what gets requested.
        QuandoAcessarEndPoint = [](const std::string&, std::string& url, std::string&) { url += "-v2"; };
        // Code and body can be changed too: a 404 is turned into a 200 with an empty JSON object
        // before the caller sees the result.
        QuandoReceberRespostaEndPoint = [](const std::string&, const std::string&, const std::string&, int& code,
                                           std::string& resp) {
            if (code == 404) code = 200, resp = "{}";
        };
    }
};

TEST_F(PixPspTeste, EndpointHooksOfADerivedPspChangeTheCallAndItsAnswer) {
    TPixCDLoc pix;
    PspComGanchos psp;
    psp.Hosts = {fake.BaseUrl(), fake.BaseUrl(), fake.BaseUrl()};
    pix.SetPSP(&psp);
    pix.NivelLog = 4;
    std::vector<std::string> log;
    pix.QuandoGravarLog = [&](const std::string& l, bool& t) {
        log.push_back(l);
        t = true;
    };
    psp.SetClientID(fake.ClientId);
    psp.SetClientSecret(fake.ClientSecret);
    // The token is taken here, ahead of ClearRequests, so that the single request counted below is
    // the endpoint call.
    psp.PrepararHTTP();
    psp.ParametrosCaminho = {"77"};
    fake.Servidor().ClearRequests();
    std::string resp;
    int code = 0;
    // True although the server answered 404: success is judged after the hook has changed the
    // code.
    ASSERT_TRUE(psp.AcessarEndPoint("GET", "/loc", resp, code));
    EXPECT_EQ(code, 200);
    EXPECT_EQ(resp, "{}");
    ASSERT_EQ(fake.Servidor().RequestCount(), 1u);
    // The hook received the URL with the path part already in it, which is why its suffix follows
    // 77.
    EXPECT_EQ(fake.Servidor().Requests()[0].path, "/sandboxapi/pix_recebimentos_ext_v2/v2/loc/77-v2");
    const std::string todo = [&] {
        std::string t;
        for (auto& l : log) t += l + "\n";
        return t;
    }();
    EXPECT_THAT(todo, HasSubstr("ChamarEventoQuandoAcessarEndPoint( /loc"));
    EXPECT_THAT(todo, HasSubstr("ResultCode modificado: 404 -> 200"));
    // psp was declared after pix and is destroyed first, so the link has to be cut before both go
    // out of scope.
    pix.SetPSP(nullptr);
}

// Covers an immediate charge, a repeated one, a paid one, a charge with a due date and a refused
// payer, in that order.
TEST_F(PixPspTeste, ImmediateAndDueDateChargesAndTheirPayment) {
    TBoletoTitulo t;
    Emissao(t);
    t.EmissaoQrCode.TempoExpiracao = 3600;
    t.EmissaoQrCode.CompradorNome = "Açougue Boa Carne";
    // Given with punctuation but sent as digits only. With its 14 digits it goes into the "cnpj"
    // field of the payer.
    t.EmissaoQrCode.CompradorDocumento = "11.222.333/0001-81";
    TQrCodePIX q = GerarCobrancaImediataPix(t);
    // No txid was given, so one of 32 lower-case hexadecimal digits is generated. The fake repeats
    // it in the location.
    ASSERT_THAT(q.IdTX, ::testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(q.Location, "pix.itau.com.br/qr/v2/cob-" + q.IdTX);
    EXPECT_EQ(q.idLocation, "9001");
    auto req = fake.Servidor().Requests();
    // A reference into req, valid only until req is assigned again for the charge with a due date.
    const auto& put = req.back();
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.path, "/sandboxapi/pix_recebimentos_ext_v2/v2/cob/" + q.IdTX);
    auto corpo = nlohmann::json::parse(put.body);
    // The amount is sent as text with two decimals, not as a JSON number.
    EXPECT_EQ(corpo["valor"]["original"], "123.45");
    EXPECT_EQ(corpo["devedor"]["cnpj"], "11222333000181");
    EXPECT_EQ(corpo["calendario"]["expiracao"], 3600);

    // A charge still active is not created again; a concluded one gives its payment.
    t.EmissaoQrCode.TXID = q.IdTX;
    fake.Servidor().ClearRequests();
    TQrCodePIX mesma = GerarCobrancaImediataPix(t);
    EXPECT_NE(mesma.IdTX, q.IdTX);  // the stored txid was taken as read, then emptied: a new charge
    // Declared outside the block on purpose: the result is read after the title u has been
    // destroyed, so it must not depend on it.
    std::unique_ptr<TConsultaImediata> c;
    {
        TBoletoTitulo u;
        Emissao(u);
        u.EmissaoQrCode.idLocation = GerarLocationPix(u).idLocation;  // read back with its txid
        // Marks the charge as paid in the fake, which finds it by the txid derived from the
        // location's number.
        fake.StatusCobranca(vs::fakes::PixItauFake::TxIdDaLocation(std::stoll(u.EmissaoQrCode.idLocation)), "CONCLUIDA");
        c = ConsultarCobrancaImediataTXId(u);
        EXPECT_EQ(c->ConsultaJson, vs::fakes::PixItauFake::TxIdDaLocation(std::stoll(u.EmissaoQrCode.idLocation)));
    }
    EXPECT_EQ(c->DadosPagamento.Status, "CONCLUIDA");
    EXPECT_DOUBLE_EQ(c->DadosPagamento.Valor, 123.45);
    EXPECT_EQ(c->DadosPagamento.endToEndId, "E60701190202503111430ABCDEF12345");
    EXPECT_EQ(c->DadosPagamento.DataHora, EncodeDateTime(2025, 3, 11, 14, 31, 0, 0));

    // Due date, with a fixed-date discount; the previous one is removed first.
    TBoletoTitulo v;
    Emissao(v);
    v.EmissaoQrCode.TXID = "ANTIGA00000000000000000000000001";
    v.EmissaoQrCode.DiasPagarAposVenc = 30;
    // Modality 2 selects the fixed-date discount, and 1.5 must come out as "1.50" in the first
    // entry of its list.
    v.EmissaoQrCode.DescontoModaliade = 2;
    v.EmissaoQrCode.DescontoValorPerc = 1.5;
    fake.Servidor().ClearRequests();
    TQrCodePIX qv = GerarCobrancaPix(v);
    req = fake.Servidor().Requests();
    // Searched by method and not by position, so that a token request or another call in between
    // does not disturb the check.
    auto patch = std::find_if(req.begin(), req.end(), [](const vs::fakes::Request& r) { return r.method == "PATCH"; });
    ASSERT_NE(patch, req.end());
    EXPECT_THAT(patch->path, ::testing::EndsWith("/cobv/ANTIGA00000000000000000000000001"));
    EXPECT_EQ(patch->body, R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})");
    // The new charge is the last request, so the old one was removed before it was created.
    auto cv = nlohmann::json::parse(req.back().body);
    EXPECT_EQ(cv["calendario"]["dataDeVencimento"], "2025-03-10");
    EXPECT_EQ(cv["calendario"]["validadeAposVencimento"], 30);
    EXPECT_EQ(cv["valor"]["desconto"]["descontoDataFixa"][0]["valorPerc"], "1.50");
    EXPECT_THAT(qv.Location, HasSubstr("cobv-"));

    // A payer's name without a document is refused.
    TBoletoTitulo sem;
    Emissao(sem);
    sem.EmissaoQrCode.CompradorNome = "Fulano";
    // Refused with an exception before a charge is sent, since the name alone does not identify a
    // payer.
    EXPECT_EQ(Mensagem([&] { GerarCobrancaImediataPix(sem); }),
              "Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ");
}

TEST_F(PixPspTeste, ProductionPresentsTheClientCertificateAndTheCsrParsesBack) {
    namespace fs = std::filesystem;
    std::string pasta = TempFile("pki");
    auto cert = vs::fakes::SefazCertificados::Gera(pasta, "12345678000195", "senha123");
    vs::fakes::PixItauFake seguro(vs::fakes::TlsOptions{cert.servidorCert, cert.servidorChave, cert.caPem});
    seguro.Start();
    Psp p(seguro.BaseUrl());
    p.pix.Ambiente = ambProducao;
    p.psp.ArquivoCA = cert.caPem;
    // Here the PFX is named by its path, where the earlier case hands over its bytes.
    p.psp.SetArquivoPFX(cert.clientePfx);
    p.psp.SetSenhaPFX("senha123");
    ASSERT_TRUE(p.psp.epLoc().CriarLocation("X"));
    auto req = seguro.Servidor().Requests();
    ASSERT_EQ(req.size(), 2u);
    // Production uses other paths than the test environment for both the token and the endpoint.
    EXPECT_EQ(req[0].path, "/as/token.oauth2");
    EXPECT_EQ(req[1].path, "/pix_recebimentos/v2/loc");
    EXPECT_NE(req[1].clientCertSubject, "");
    EXPECT_EQ(req[1].Header("x-sandbox-token"), "");
    for (const auto& l : p.log) EXPECT_THAT(l, ::testing::Not(HasSubstr("senha123")));
    seguro.Stop();

    // The signing request: the receiver's data, SHA-512, the key's own signature.
    p.pix.Recebedor().SetUF("SP");
    p.pix.DadosAutomacao().NomeAplicacao = "Velmorra Suprimentos";
    // A new key for each run; the same key later checks the signature of the request.
    EVP_PKEY* k = EVP_RSA_gen(2048);
    BIO* b = BIO_new(BIO_s_mem());
    // Written without a cipher or password, so the PEM text can be handed over directly.
    PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr);
    char* dados = nullptr;
    // dados points into the buffer of the BIO and is not a copy. The string has to be built from
    // it before BIO_free.
    long n = BIO_get_mem_data(b, &dados);
    p.psp.SetChavePrivada(std::string(dados, static_cast<size_t>(n)));
    BIO_free(b);
    std::string csr = p.psp.GerarCertificadoCSR();
    // Reads straight from the memory of csr, so csr must stay unchanged until the BIO has been
    // freed. The parsed request is an object of its own and outlives both.
    BIO* cb = BIO_new_mem_buf(csr.data(), static_cast<int>(csr.size()));
    X509_REQ* r = PEM_read_bio_X509_REQ(cb, nullptr, nullptr, nullptr);
    BIO_free(cb);
    ASSERT_NE(r, nullptr);
    // The result 1 means that the request was signed with the private half of k and has not
    // changed since.
    EXPECT_EQ(X509_REQ_verify(r, k), 1);
    EXPECT_EQ(X509_REQ_get_signature_nid(r), NID_sha512WithRSAEncryption);
    char linha[512];
    X509_NAME_oneline(X509_REQ_get_subject_name(r), linha, sizeof linha);
    // Where each part comes from: CN is the client id, O the receiver's name, OU the application
    // name, L the city and ST the state.
    EXPECT_STREQ(linha, "/CN=cliente-itau/O=VELMORRA SUPRIMENTOS/OU=Velmorra Suprimentos/L=SAO PAULO/ST=SP/C=BR");
    X509_REQ_free(r);
    EVP_PKEY_free(k);
    // Without an application name the request is refused by an exception that names the missing
    // property.
    p.pix.DadosAutomacao().NomeAplicacao.clear();
    EXPECT_EQ(Mensagem([&] { p.psp.GerarCertificadoCSR(); }), "Propriedade PixCD.DadosAutomacao.NomeAplicacao não atribuida");
    fs::remove_all(pasta);
}

}  // namespace

namespace {

TEST_F(PixPspTeste, RequestsGoThroughTheConfiguredProxy) {
    TBoletoTitulo t;
    Emissao(t);
    // A proxy that does not answer: nothing reaches the provider.
    ConfiguracaoPSPItau().Proxy.Host = "127.0.0.1";
    // Nothing is expected to listen on this port, so the connection to the proxy fails at once.
    ConfiguracaoPSPItau().Proxy.Port = "1";
    std::string qr;
    // The failure may come as an exception or as an empty code. Both are accepted, because qr
    // keeps its empty text when the call throws.
    try {
        qr = GerarLocationPix(t).QrCode;
    } catch (const Exception&) {
    }
    EXPECT_EQ(qr, "");
    EXPECT_EQ(fake.Servidor().RequestCount(), 0u);
    // The counter-check: with the proxy gone an equal title gets its code, so it was the proxy
    // that stopped the first one.
    ConfiguracaoPSPItau().Proxy = THttpProxy();
    TBoletoTitulo u;
    Emissao(u);
    EXPECT_FALSE(GerarLocationPix(u).QrCode.empty());
}

}  // namespace
