// Endorsement of CT-e at the insurer: which CT-e are endorsed, what goes to the service (rpc in
// ISO-8859-1), and how its answers read.

#include "src/edoc/U_AverbacaoSeguro.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/data/DBTables.h"
#include "src/edoc/U_AverbacaoSeguroATM.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/AverbacaoAtmFake.h"

namespace fs = std::filesystem;

namespace {

// Checks the endorsement code in two ways: the reading of an answer's text on its own, and the
// whole trip from a stored CT-e through a fake insurer service and back. The fixture seeds the
// rows, starts the fake with the answer below and points the configuration folder at a private
// directory. That directory begins without a server address, so a test calls Servidor before it
// expects an endorsement to go out. The fake records the calls it receives, which lets the tests
// compare raw bytes as well as decoded arguments.
const char* const kAverbado =
    "<Response><AVERBADO><NUMDOC>1234</NUMDOC><SERIEDOC>1</SERIEDOC><FILIALDOC>01</FILIALDOC>"
    "<CNPJEMISSOR>12345678000190</CNPJEMISSOR><PROTOCOLO><DATA>2026-12-17</DATA><HORA>10:11:12</HORA>"
    "<PROTOCOLONUMERO>06513102100200300400</PROTOCOLONUMERO></PROTOCOLO></AVERBADO></Response>";

TEST(RetornoAverbacao, ReadsEachKindOfAnswer) {
    TXMLAverbacao a = LeRetornoAverbacao(kAverbado);
    EXPECT_EQ(a.tipoRetorno, trAverbado);
    EXPECT_EQ(a.XML, kAverbado);
    EXPECT_EQ(a.NumDoc, "1234");
    EXPECT_EQ(a.SerieDoc, "1");
    EXPECT_EQ(a.FilialDoc, "01");
    EXPECT_EQ(a.CNPJEmissor, "12345678000190");
    EXPECT_EQ(a.DataAverbacao, "2026-12-17");
    EXPECT_EQ(a.HoraAverbacao, "10:11:12");
    EXPECT_EQ(a.ProtocoloAverbacao, "06513102100200300400");

    TXMLAverbacao t = LeRetornoAverbacao(
        "<Response><TESTE><NUMDOC>7</NUMDOC><PROTOCOLO><PROTOCOLONUMERO>T1</PROTOCOLONUMERO></PROTOCOLO></TESTE></Response>");
    EXPECT_EQ(t.tipoRetorno, trTeste);
    EXPECT_EQ(t.NumDoc, "7");
    EXPECT_EQ(t.ProtocoloAverbacao, "T1");
    EXPECT_EQ(t.DataAverbacao, "");  // missing elements read empty

    // Both marks: endorsed wins.
    EXPECT_EQ(LeRetornoAverbacao("<R><TESTE/><AVERBADO><NUMDOC>9</NUMDOC></AVERBADO></R>").tipoRetorno, trAverbado);

    // This refusal carries no protocol, so the caller gets the code, the values and the text, with
    // an empty protocol. The next answer is an ERRO too, but reads as endorsed.
    TXMLAverbacao e = LeRetornoAverbacao(
        "<Response><ERRO><NUMDOC>5</NUMDOC><ERRODETALHE><CODIGO>920</CODIGO><VALORENVIADO>10</VALORENVIADO>"
        "<VALORESPERADO>20</VALORESPERADO><LIMITE>30</LIMITE><DESCCOMPLETA>Valor acima do limite</DESCCOMPLETA>"
        "</ERRODETALHE></ERRO></Response>");
    EXPECT_EQ(e.tipoRetorno, trErroAverbacao);
    EXPECT_EQ(e.CodigoErro, "920");
    EXPECT_EQ(e.ValorEnviado, "10");
    EXPECT_EQ(e.ValorEsperado, "20");
    EXPECT_EQ(e.Limite, "30");
    EXPECT_EQ(e.DescCompletaErro, "Valor acima do limite");
    EXPECT_EQ(e.ProtocoloAverbacao, "");

    // Already endorsed: the protocol inside the error detail stands.
    TXMLAverbacao j = LeRetornoAverbacao(
        "<Response><ERRO><ERRODETALHE><CODIGO>001</CODIGO><DESCCOMPLETA>Documento já averbado</DESCCOMPLETA>"
        "<PROTOCOLO><DATA>2026-12-16</DATA><HORA>09:00:00</HORA><PROTOCOLONUMERO>P-001</PROTOCOLONUMERO></PROTOCOLO>"
        "</ERRODETALHE></ERRO></Response>");
    EXPECT_EQ(j.tipoRetorno, trAverbado);
    EXPECT_EQ(j.ProtocoloAverbacao, "P-001");
    EXPECT_EQ(j.DataAverbacao, "2026-12-16");
    EXPECT_EQ(j.HoraAverbacao, "09:00:00");

    // An answer cut off after its AVERBADO mark must raise. Read leniently, it would look like an
    // endorsement without a protocol.
    EXPECT_THROW(LeRetornoAverbacao("<Response><AVERBADO>"), Exception);
}

class Averbacao : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    // Declared after erp and before db, so destruction runs db, session, erp: the handle db
    // received in SetUp outlives db, and the database outlives its session.
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    vs::fakes::AverbacaoAtmFake atm;
    fs::path home;
    // VELMORRA_HOME as it was before the test. Empty stands for "not set", and TearDown then
    // removes the variable instead of setting it to an empty text.
    std::string antes;

    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        home = fs::temp_directory_path() / ("vs_averbacao_" + std::to_string(::getpid()));
        fs::create_directories(home);
        antes = std::getenv("VELMORRA_HOME") ? std::getenv("VELMORRA_HOME") : "";
        ::setenv("VELMORRA_HOME", home.c_str(), 1);
        atm.Start();
        atm.Responde(kAverbado);
        // The password holds &, < and > on purpose: it comes back whole from the fake only if the
        // request escapes them.
        erp.Insert("KODRU_FIS.SEGURADORA", {{"ID_SEGURADORA", 1}, {"NOME", "Seguradora Ágil"}, {"UTILIZA_WEB_SERVICE", 1},
                                            {"CODIGO_ATM", "ATM77"}, {"USUARIO_WEB_SERVICE", "transp"},
                                            {"SENHA_WEB_SERVICE", "s3nh@&<x>"}});
        erp.Insert("KODRU_FIS.SEGURADORA", {{"ID_SEGURADORA", 2}, {"NOME", "Sem serviço"}, {"UTILIZA_WEB_SERVICE", 0}});
        // 10: endorsable; 11: insurer without the service; 12: insurance by the shipper only;
        // 13: endorsement already cancelled; 14: a complement CT-e.
        Cte(10, 1, 4, Variant::Null());
        // "P" still counts as open: LeDadosAverbacao finds CT-e 11 with it. CT-e 12 and 14 are
        // therefore turned down for the responsible party and the type, not for their state.
        Cte(11, 2, 4, "P");
        Cte(12, 1, 0, "P");
        Cte(13, 1, 4, "C");
        Cte(14, 1, 4, "P", 1);
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }
    void TearDown() override {
        atm.Stop();
        if (antes.empty())
            ::unsetenv("VELMORRA_HOME");
        else
            ::setenv("VELMORRA_HOME", antes.c_str(), 1);
        fs::remove_all(home);
    }
    // Adds a CT-e and its one insurance row, keyed id * 10 (CT-e 10 gets insurance 100). The
    // authorised and the cancellation XML differ in text, so a test can tell which of them was
    // sent.
    void Cte(int id, int seguradora, int responsavel, Variant situacao, int tipo = 0) {
        erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", id}, {"TIPO_CTE", tipo}, {"ARQUIVO_CTE", "<CTe><xNome>Açougue São João</xNome></CTe>"},
                                     {"XML_CANCELAMENTO", "<procEventoCTe>cancelado</procEventoCTe>"}});
        erp.Insert("KODRU_FIS.CTE_SEGURO", {{"ID_CTE_SEGURO", id * 10}, {"ID_CTE", id}, {"ID_SEGURADORA", seguradora},
                                            {"RESPONSAVEL_SEGURO", responsavel}, {"SITUACAO_AVERBACAO", situacao}});
    }
    // Replaces the whole ini file. The temporary stream closes at the end of the statement, so the
    // address is on disk before the next call reads it.
    void Servidor(const std::string& url) { std::ofstream(home / "velmorra.ini") << "[averbacao]\nservidor=" << url << "\n"; }
};

TEST_F(Averbacao, OnlyTheCarriersOwnOpenInsuranceOfANormalCteIsEndorsed) {
    Servidor(atm.Servidor());
    struct Caso {
        int cte;
        TTipoRetorno esperado;
    } casos[] = {{11, trNaoUtilizaWebService}, {12, trNaoPossuiSeguradora}, {13, trNaoPossuiSeguradora},
                 {14, trNaoPossuiSeguradora}, {99, trNaoPossuiSeguradora}};
    // CT-e 11 fails later than the others: its insurance is found, but the insurer has the service
    // switched off. CT-e 99 was never inserted, and an unknown key gives the same result as a row
    // that is filtered out.
    for (const Caso& c : casos) EXPECT_EQ(AverbaCTe(0, c.cte).tipoRetorno, c.esperado) << c.cte;
    EXPECT_TRUE(atm.Chamadas().empty());  // none of them reached the service
    EXPECT_EQ(LeDadosAverbacao(11).retorno, 0);
    EXPECT_EQ(LeDadosAverbacao(12).retorno, -1);
}

TEST_F(Averbacao, SendsTheStoredXmlInLatin1AndReadsTheAnswer) {
    Servidor(atm.Servidor());
    TXMLAverbacao r = AverbaCTe(0, 10);
    EXPECT_EQ(r.tipoRetorno, trAverbado);
    EXPECT_EQ(r.ProtocoloAverbacao, "06513102100200300400");
    EXPECT_EQ(r.XML, kAverbado);

    // With 1 as the first argument the cancellation XML goes out in place of the CT-e. The fake
    // gives the same answer to both calls, so the difference shows in the recorded xmlCTe at the
    // end.
    EXPECT_EQ(AverbaCTe(1, 10).tipoRetorno, trAverbado);
    auto chamadas = atm.Chamadas();
    ASSERT_EQ(chamadas.size(), 2u);
    const auto& c = chamadas[0];
    EXPECT_EQ(c.operacao, "averbaCTe20");
    // The quotation marks are part of the header's value.
    EXPECT_EQ(c.soapAction, "\"urn:ATMWebSvr#averbaCTe20\"");
    EXPECT_NE(c.contentType.find("ISO-8859-1"), std::string::npos);
    EXPECT_TRUE(c.declaraLatin1);
    // "ç" and "ã" travel as one byte each, not as UTF-8 pairs.
    EXPECT_NE(c.bruto.find("A\xE7ougue S\xE3o Jo\xE3o"), std::string::npos);
    // These values are compared after decoding, unescaped and back in this source's encoding,
    // unlike the raw bytes above.
    EXPECT_EQ(c.argumentos.at("usuario"), "transp");
    EXPECT_EQ(c.argumentos.at("senha"), "s3nh@&<x>");
    EXPECT_EQ(c.argumentos.at("codatm"), "ATM77");
    EXPECT_EQ(c.argumentos.at("xmlCTe"), "<CTe><xNome>Açougue São João</xNome></CTe>");
    EXPECT_EQ(chamadas[1].argumentos.at("xmlCTe"), "<procEventoCTe>cancelado</procEventoCTe>");
}

TEST_F(Averbacao, ThePortNeedsAConfiguredServer) {
    try {
        AverbaCTe(0, 10);
        FAIL() << "no server configured";
    } catch (const std::exception& e) {
        // The message names the setting as section/key, the same pair Servidor writes, so a user
        // can find what to fill in.
        EXPECT_NE(std::string(e.what()).find("averbacao/servidor"), std::string::npos);
    }
    // The address written now must take effect although the call above already failed without one,
    // so that failure may not be remembered.
    Servidor(atm.Servidor());
    EXPECT_EQ(CriaPortaAverbacao(false)->RIO().URL, atm.Servidor() + "index.soap");
    // The description's location: its query is not fetched, the endpoint is the location.
    EXPECT_EQ(CriaPortaAverbacao(true)->RIO().URL, atm.Servidor() + "index.soap");
    // An address passed in is used as it stands, ahead of the configured server and without
    // "index.soap" added.
    EXPECT_EQ(CriaPortaAverbacao(false, "http://127.0.0.1:1/x.soap")->RIO().URL, "http://127.0.0.1:1/x.soap");
}

}  // namespace
