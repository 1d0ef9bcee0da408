// The manager service client against the fake service: configuration refusals, the cookie,
// form and e-mail encodings, HTTPS by address, the time-out and the exception replies.

#include "src/edoc/U_eDocCliente.h"

#include <gtest/gtest.h>

#include "platform/data/MemTable.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/fakes/ManagerServiceFake.h"

namespace {

using vs::fakes::ManagerServiceFake;

// The fake service must start before Configura, because its port is read from the running
// instance. The password holds characters with a meaning in cookies and forms, and the last
// argument is the one-second wait named in the time-out message.
class Cliente : public ::testing::Test {
protected:
    ManagerServiceFake manager;
    TClienteManagerEdoc cliente;
    void SetUp() override {
        manager.Start();
        cliente.Configura("127.0.0.1", std::to_string(manager.Port()), "GRUPO 1", "edoc", "s&nh;a=1%", "|",
                          "12345678000199", 2, 1);
    }
    void TearDown() override { manager.Stop(); }
};

// Returns the text of the exception f raises, or an empty string when it raises none. Comparing
// the result with "" therefore checks that nothing was thrown.
std::string Mensagem(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// Each round fills five of the six settings and leaves one null, so the message has to name
// exactly that one.
TEST(ClienteConfiguracao, EachMissingSettingIsRefusedInOrderAndLeavesTheClientAsItWas) {
    const char* campos[] = {"EDOC_HOST", "EDOC_PORTA", "EDOC_GRUPO", "EDOC_USUARIO", "EDOC_SENHA", "EDOC_DELIMITADOR"};
    const char* mensagens[] = {"Atenção! Host não configurado!",    "Atenção! Porta não configurada!",
                               "Atenção! Grupo não configurado!",   "Atenção! Usuario não configurado!",
                               "Atenção! Senha não configurada!",   "Atenção! Delimitador não configurado!"};
    for (int falta = 0; falta < 6; ++falta) {
        TFDMemTable p(nullptr);
        for (const char* c : campos) p.FieldDefs.Add(c, ftString, 60);
        p.FieldDefs.Add("CNPJ", ftString, 20);
        p.CreateDataSet();
        p.Append();
        for (int i = 0; i < 6; ++i)
            if (i != falta) p.FieldByName(campos[i])->SetAsString(i == 1 ? "8080" : "x");
        p.FieldByName("CNPJ")->SetAsString("111");
        p.Post();
        // A new client per round, so Configurado can only reflect the refusal just made.
        TClienteManagerEdoc c;
        EXPECT_EQ(Mensagem([&] { c.Configura(p, Variant()); }), mensagens[falta]);
        EXPECT_FALSE(c.Configurado());
    }
}

// A host without a scheme gets http. A given scheme is kept in lower case, and a final slash is
// dropped before the port is added.
TEST(ClienteConfiguracao, TheAddressIsHttpsOnlyWhenTheHostSaysSo) {
    TClienteManagerEdoc c;
    c.Configura("manager.local", "8080", "g", "u", "s", "|", "1");
    EXPECT_EQ(c.ServerURL, "http://manager.local:8080");
    c.Configura("https://manager.local/", "8443", "g", "u", "s", "|", "1");
    EXPECT_EQ(c.ServerURL, "https://manager.local:8443");
    c.Configura("HTTP://10.0.0.1", "80", "g", "u", "s", "|", "1");
    EXPECT_EQ(c.ServerURL, "http://10.0.0.1:80");
}

TEST_F(Cliente, TheCookieCarriesEncodedValuesThatTheServiceReadsWhole) {
    cliente.Post("/ManagerAPIWeb/nfe/cancela", {{"ChaveNota", "123"}, {"Justificativa", "erro & acerto = novo"}});
    auto pedidos = manager.Pedidos("/ManagerAPIWeb/nfe/cancela");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].cookie["cnpj"], "12345678000199");
    EXPECT_EQ(pedidos[0].cookie["grupo"], "GRUPO 1");
    EXPECT_EQ(pedidos[0].cookie["senha"], "s&nh;a=1%");
    // Left raw, the & and ; could end the value early. Encoded, they become %26 and %3B, = becomes
    // %3D and % becomes %25.
    EXPECT_EQ(TClienteManagerEdoc::Codifica("s&nh;a=1%"), "s%26nh%3Ba%3D1%25");
    EXPECT_EQ(pedidos[0].Campo("Justificativa"), "erro & acerto = novo");
    // An unencoded & in the justification would split it into a further field, so the count must
    // stay at two.
    EXPECT_EQ(pedidos[0].campos.size(), 2u);
}

// The batch has its own =, & and line breaks. Encoding it twice would leave percent sequences in
// the text the service reads, and not encoding it would cut it at the &.
TEST_F(Cliente, TheBatchTextIsOneValueEncodedOnce) {
    const std::string lote = "NumLote=7\r\nFormato=tx2\r\nINCLUIR\r\nxNome_C03=A&B 100%\r\nSALVAR\r\n";
    cliente.Post("/ManagerAPIWeb/nfe/envia", {{"arquivo", lote}});
    auto p = manager.Pedidos("/ManagerAPIWeb/nfe/envia");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Campo("arquivo"), lote);
}

// The fields are joined as name=value lines and the whole block is then encoded, so = turns into
// %3D and each line end into %0D%0A. The empty EmailCCo leaves no line at all, and the º is sent
// as its two UTF-8 bytes, %C2%BA.
TEST_F(Cliente, EmailPostsAreOneEncodedBlockWithoutEmptyFields) {
    cliente.PostEmail("/ManagerAPIWeb/nfe/email", {{"EmailDestinatario", "a@b.com"},
                                                   {"ChaveNota", "35"},
                                                   {"EmailCCo", ""},
                                                   {"Assunto", "Nota fiscal nº 1"}});
    auto p = manager.Pedidos("/ManagerAPIWeb/nfe/email");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].corpo, "EmailDestinatario%3Da@b.com%0D%0AChaveNota%3D35%0D%0AAssunto%3DNota+fiscal+n%C2%BA+1%0D%0A");
}

TEST_F(Cliente, AHungServiceEndsTheWaitWithAClearMessage) {
    // The delay has to stay well above the one-second wait set in the fixture, or the reply would
    // arrive in time.
    manager.Atraso("/ManagerAPIWeb/nfe/status", 2500);
    std::string m = Mensagem([&] { cliente.Get("/ManagerAPIWeb/nfe/status"); });
    EXPECT_NE(m.find("não respondeu dentro do tempo configurado (1 segundos)"), std::string::npos) << m;
}

TEST_F(Cliente, AnHttpErrorStatusIsAnError) {
    manager.Status("/ManagerAPIWeb/nfe/status", 500);
    EXPECT_NE(Mensagem([&] { cliente.Get("/ManagerAPIWeb/nfe/status"); }).find("500"), std::string::npos);
}

// The prefix is recognised in either case and with "br." before it. The reply is cut at the
// configured delimiter into class and message, and a later delimiter stays in the message, as in
// "RPS ja existe|x".
TEST_F(Cliente, ExceptionRepliesRaiseTheClassAndMessage) {
    struct Caso {
        std::string resposta, erro;
        bool excecao;
    } casos[] = {
        {"EXCEPTION|EspdManNFeHandleNotFoundException|Nota nao encontrada", "EspdManNFeHandleNotFoundException Nota nao encontrada", true},
        {"br.exception|EspdManNFSeJaExiste|RPS ja existe|x", "EspdManNFSeJaExiste RPS ja existe|x", true},
        {"100|Autorizado o uso", "", false},
    };
    for (const Caso& c : casos) {
        // The same reply goes through both forms: one reports the exception as a bool, the other
        // raises it. An empty erro means validaException must not throw.
        EXPECT_EQ(cliente.validaExceptionSemRetornarExcecao(c.resposta), c.excecao) << c.resposta;
        EXPECT_EQ(Mensagem([&] { cliente.validaException(c.resposta); }), c.erro);
    }
    // The part before the delimiter is dropped and the spaces around the rest are trimmed.
    EXPECT_EQ(cliente.TextoRetorno("OK| Modo alterado para Normal "), "Modo alterado para Normal");
}

}  // namespace
