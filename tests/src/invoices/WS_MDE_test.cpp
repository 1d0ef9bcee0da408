// The XML-store proxy: its contract registered as the library loads it, the address from the
// settings, and one ConsultaNotasDestinadas exchange with a peer on loopback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/net/SoapRegistry.h"
#include "src/invoices/WS_MDE.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Sefaz.h"
#include "tests/support/fakes/FakeServer.h"
#include "tests/support/fakes/XmlStoreFake.h"

namespace {

namespace fs = std::filesystem;

// One rpc/encoded reply with a single NFeStruct item. It carries all fourteen members that the
// contract test counts, two of them (xmldestinatario and email) as empty elements, so the reader
// also meets empty strings. The numbers checked later come from here: nnf 1001 and eventos 2, both
// typed xsd:int.
const char* const kResposta =
    "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body "
    "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
    "<NS1:ConsultaNotasDestinadasResponse xmlns:NS1=\"urn:U_SDM-ISDM\" xmlns:NS2=\"urn:U_SDM\">"
    "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:NFeStruct[1]\">"
    "<item xsi:type=\"NS2:NFeStruct\">"
    "<chave xsi:type=\"xsd:string\">35240312345678000190550010000010011000010011</chave>"
    "<situacao xsi:type=\"xsd:string\">CANCELADA</situacao><serie xsi:type=\"xsd:string\">1</serie>"
    "<dtautorizacao xsi:type=\"xsd:string\">05/03/2024</dtautorizacao>"
    "<dtemissao xsi:type=\"xsd:string\">05/03/2024</dtemissao>"
    "<dtcancelamento xsi:type=\"xsd:string\">06/03/2024</dtcancelamento>"
    "<docdestinatario xsi:type=\"xsd:string\">11222333000181</docdestinatario>"
    "<nomedestinatario xsi:type=\"xsd:string\">Frigorífico Velmorra</nomedestinatario>"
    "<cnpj xsi:type=\"xsd:string\">12345678000190</cnpj><nnf xsi:type=\"xsd:int\">1001</nnf>"
    "<codnf xsi:type=\"xsd:int\">1001</codnf><xmldestinatario xsi:type=\"xsd:string\"></xmldestinatario>"
    "<eventos xsi:type=\"xsd:int\">2</eventos><email xsi:type=\"xsd:string\"></email></item></return>"
    "</NS1:ConsultaNotasDestinadasResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";

// Gives each test a registered contract, a private settings folder and a loopback peer that
// answers the service path with kResposta. No settings file exists at the start, so a test sees an
// unconfigured server until it calls Servidor.
class XmlStore : public ::testing::Test {
protected:
    void SetUp() override {
        vs::soap::WS_MDE_Initialize();
        // The process id keeps parallel test processes out of each other's folder. Tests within
        // one process reuse the same path, which is why TearDown deletes it: a leftover
        // velmorra.ini would configure a server for the next test.
        home = fs::temp_directory_path() / ("vs_ws_mde_" + std::to_string(::getpid()));
        fs::create_directories(home);
        // The old value is copied into a string before setenv, because the pointer from getenv may
        // not outlive a change to the environment. An empty string stands for "was not set" when
        // TearDown restores it.
        antes = std::getenv("VELMORRA_HOME") ? std::getenv("VELMORRA_HOME") : "";
        ::setenv("VELMORRA_HOME", home.c_str(), 1);
        peer.On("POST", "/XmlDbWS.dll/soap/ISDM", [](const vs::fakes::Request&) {
            vs::fakes::Reply r;
            r.body = kResposta;
            return r;
        });
        peer.Start();
    }
    void TearDown() override {
        // The steps of SetUp are undone with the contract last, so the registration outlives the
        // peer and the settings folder.
        peer.Stop();
        if (antes.empty())
            ::unsetenv("VELMORRA_HOME");
        else
            ::setenv("VELMORRA_HOME", antes.c_str(), 1);
        fs::remove_all(home);
        vs::soap::WS_MDE_Finalize();
    }
    // Writes the settings file anew, replacing an earlier one. The stream is a temporary that
    // closes at the end of the statement, so the text is on disk before the next call reads it.
    void Servidor(const std::string& url) {
        std::ofstream(home / "velmorra.ini") << "[xmlstore]\nservidor=" << url << "\n";
    }
    fs::path home;
    std::string antes;
    vs::fakes::FakeServer peer;
};

TEST_F(XmlStore, TheContractIsRegisteredInItsNamespaces) {
    // The lookup is by interface name. The pointer is asserted before use because a missing
    // registration would otherwise crash the test instead of failing it.
    const auto* e = vs::soap::InvRegistry().FindInterface("ISDM");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Namespace, "urn:U_SDM-ISDM");
    EXPECT_EQ(vs::soap::InvRegistry().GetActionURIOfMethod(vs::soap::ISDMDecl(), "ConsultaNotasDestinadas"),
              "urn:U_SDM-ISDM#ConsultaNotasDestinadas");
    // The size is asserted first because index 8 below is valid only with nine methods;
    // ConsultaNotasDestinadas is the last of them.
    ASSERT_EQ(vs::soap::ISDMDecl().Methods.size(), 9u);
    EXPECT_EQ(vs::soap::ISDMDecl().Methods[8].Name, "ConsultaNotasDestinadas");
    EXPECT_EQ(vs::soap::WS_MDE().Record("NFeStruct").Members().size(), 14u);
}

TEST_F(XmlStore, AsksTheServerOfTheSettingsAndReadsTheDocuments) {
    // No server configured: no proxy, and nothing leaves the machine.
    EXPECT_EQ(GetISDM(), nullptr);
    // The slash added here must not be doubled when the service path is joined on: the expected
    // URL has exactly one between the base and XmlDbWS.dll.
    Servidor(peer.BaseUrl() + "/");
    auto isdm = GetISDM();
    ASSERT_NE(isdm, nullptr);
    EXPECT_EQ(isdm->Rio().URL, peer.BaseUrl() + "/XmlDbWS.dll/soap/ISDM");
    // With the flag set, the address must come out the same as with the default argument.
    EXPECT_EQ(GetISDM(true)->Rio().URL, peer.BaseUrl() + "/XmlDbWS.dll/soap/ISDM");

    // The filter is a piece of text with quotes in it, passed along with the group, the document
    // number, two day-first dates and a limit.
    NFeStructArray r = isdm->ConsultaNotasDestinadas("GRUPO1", "11222333000181", "01/03/2024", "15/03/2024", 50,
                                                     "chave = '35240312345678000190550010000010011000010011'");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].chave, "35240312345678000190550010000010011000010011");
    EXPECT_EQ(r[0].situacao, "CANCELADA");
    EXPECT_EQ(r[0].nnf, 1001);
    EXPECT_EQ(r[0].eventos, 2);
    EXPECT_EQ(r[0].nomedestinatario, "Frigorífico Velmorra");

    auto pedidos = peer.Requests();
    // Exactly one request proves that neither the refused GetISDM at the top nor the creation of
    // the proxies sent anything; only the query did.
    ASSERT_EQ(pedidos.size(), 1u);
    // The quotation marks belong to the header value itself, as SOAP 1.1 sends the action as a
    // quoted string.
    EXPECT_EQ(pedidos[0].Header("SOAPAction"), "\"urn:U_SDM-ISDM#ConsultaNotasDestinadas\"");
    const std::string& corpo = pedidos[0].body;
    // Fragments are searched instead of the whole envelope, so the check holds the element names,
    // types and values but not the order or the layout of the XML.
    for (const char* parte : {"<grupo xsi:type=\"xsd:string\">GRUPO1</grupo>",
                              "<cnpj xsi:type=\"xsd:string\">11222333000181</cnpj>",
                              "<limit xsi:type=\"xsd:int\">50</limit>", "ConsultaNotasDestinadas", "urn:U_SDM-ISDM"})
        EXPECT_NE(corpo.find(parte), std::string::npos) << parte << "\n" << corpo;

    // A fault of the service reaches the caller.
    peer.On("POST", "/XmlDbWS.dll/soap/ISDM", [](const vs::fakes::Request&) {
        // This handler has to take over from the one set in SetUp for the same method and path. If
        // the first still answered, the call below would read kResposta and not throw.
        vs::fakes::Reply f;
        f.status = 500;
        f.body =
            "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
            "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>grupo desconhecido</faultstring>"
            "</SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
        return f;
    });
    EXPECT_THROW(isdm->ConsultaNotasDestinadas("X", "1", "", "", 50, ""), std::exception);
}

TEST_F(XmlStore, TheEditorsKeyCheckGoesThroughTheProxyToTheService) {
    // A second, stateful fake takes the place of the fixture's peer here; the settings written
    // below point to it, so the peer stays idle.
    vs::fakes::XmlStoreFake servico;
    servico.Documentos({{"35240312345678000190550010000010011000010011", "AUTORIZADA"},
                        {"35240312345678000190550010000010021000010022", "CANCELADA"}});
    servico.Start();
    // Without a server in the settings the check cannot be made: an error, never an answer.
    EXPECT_THROW(ConsultaNotasDestinadasXmlStore("G", "1", "", "", 50, ""), Exception);
    std::string url = servico.Url();
    // The fake gives the full service address, but the setting wants only the part before the
    // path, since the proxy appends /XmlDbWS.dll/soap/ISDM itself.
    Servidor(url.substr(0, url.find("/XmlDbWS.dll")));
    // The filter names the second of the two stored keys, so a reply that ignored it would bring
    // two rows, or the AUTORIZADA one.
    std::vector<TNotaDestinada> r = ConsultaNotasDestinadasXmlStore(
        "GRUPO1", "11222333000181", "01/03/2024", "15/03/2024", 50,
        " chave like '35240312345678000190550010000010021000010022'");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].chave, "35240312345678000190550010000010021000010022");
    EXPECT_EQ(r[0].situacao, "CANCELADA");
    auto consultas = servico.Consultas();
    // The earlier call without a server left no trace in the service: only the configured query
    // was recorded.
    ASSERT_EQ(consultas.size(), 1u);
    EXPECT_EQ(consultas[0].grupo, "GRUPO1");
    EXPECT_EQ(consultas[0].cnpj, "11222333000181");
    EXPECT_EQ(consultas[0].limit, 50);
    // From here the fake answers with a failure. It must surface as an exception, not as an empty
    // list, which a caller would read as "no such document".
    servico.Falha("indisponível");
    EXPECT_THROW(ConsultaNotasDestinadasXmlStore("GRUPO1", "1", "", "", 50, ""), std::exception);
    servico.Stop();
}

}  // namespace
