// The boleto service: the text helpers, the JSON mapping as golden bodies, the inclusion and
// consultation runs against the fake service with their history and stored PDFs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/data/DBTables.h"
#include "src/banking/FMXUtils.h"
#include "src/banking/U_PlugBoleto.h"
#include "src/banking/UDeDadosParaJSON.h"
#include "tests/src/banking/BankingFixtures.h"
#include "tests/src/banking/RegistroFixture.h"
#include "tests/support/fakes/PlugBoletoFake.h"

using ::testing::HasSubstr;

namespace {

TEST(BoletoTextos, EscapesAccentsAndHex) {
    EXPECT_EQ(TFMXUtils::ReplaceHexToString("sem escape"), "sem escape");
    EXPECT_EQ(TFMXUtils::ReplaceHexToString("Jo\\u00e3o \\u00e7\\u00e7"), "João çç");
    EXPECT_EQ(TFMXUtils::ReplaceHexToString("\\u20AC"), "€");  // the whole code point, not its low byte
    EXPECT_EQ(TFMXUtils::ReplaceHexToString("C:\\\\users"), "C:\\\\users");
    EXPECT_EQ(TFMXUtils::HexToString("4142"), "B");
    EXPECT_EQ(TFMXUtils::HexToString(""), "");
    EXPECT_EQ(TFMXUtils::HexToString(std::string(204, '4')).size(), 100u);
    EXPECT_EQ(TFMXUtils::StringToHex("AB"), "4142");
    EXPECT_EQ(TFMXUtils::RemoveAcento("Atenção à Dívida"), "Atencao a Divida");
    EXPECT_EQ(TFMXUtils::ReplaceCommaText("\"a\",\"b\""), "a,b");
    // A line ends at a full stop and keeps at most 70 characters. The rest of the long sentence is
    // not carried over to the next line, and text after the last full stop gives no line at all.
    auto l = LinhasMensagem("Primeira frase. " + std::string(100, 'x') + ". Sem ponto no fim");
    EXPECT_EQ(l[0], "Primeira frase.");
    EXPECT_EQ(l[1], std::string(70, 'x'));
    EXPECT_EQ(l[2], "");
}

// Gives each test a running fake service, two unregistered titles on account 5 and the two queries
// the boleto functions read. Titles 1 and 2 are registered in that order, so the fake's
// identifiers can be foretold: pb1, pb2, then pb3 for the next registration.
class PlugBoletoTeste : public banking_test::RegistroTest {
protected:
    void SetUp() override {
        RegistroTest::SetUp();
        // The fake has to be running before its address is copied into the settings.
        fake.Start();
        auto& c = ConfiguracaoPlugBoleto();
        c.BaseProducao = c.BaseSandbox = c.Base2Producao = c.Base2Sandbox = fake.BaseUrl();
        c.CnpjSH = fake.CnpjSH;
        c.TokenSH = fake.TokenSH;
        // Differs from the CNPJ the titles query returns, so the cnpj-cedente check can tell which
        // of the two was sent.
        c.CnpjCedentePadrao = "00000000000000";
        // The titles are inserted without a TIPO_REMESSA; the "PG" the tests later read from them
        // is the one of this account.
        erp.Insert("KODRU_FIN.CONTA_CORRENTE", {{"SEQUENCIAL_CONTA_CORRENTE", 5}, {"TIPO_REMESSA", "PG"}});
        Titulo(1, "101", "Ágata Ávila");
        Titulo(2, "102", "Érico Ãngelo");
        titulos = Create<TQuery>(nullptr);
        titulos->DatabaseName = "Data_Base";
        // Constants and aliases supply the columns the mapping wants. DATA_EMISSAO doubles as the
        // certificate's expiry date, which lets a test expire the certificate by updating the
        // titles. ORDER BY 1 fixes the order on which the identifiers and boletos[0] depend.
        titulos->SQL.SetText(
            "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.ID_INTEGRACAO_PLUGBOLETO, T.NUMERO_TITULO_BANCO, T.NUMERO_TITULO, "
            "T.SEQ_CONTA_CORRENTE_DEFAULT, T.VALOR, T.DATA_VENCIMENTO, T.NUMERO_TITULO NOME_CLIENTE_X, C.NOME NOME_CLIENTE, "
            "0 DESCONTO_ABATIMENTO, 12.5 VALOR_MULTA, 0 DIAS_PROTESTO, 10 certificado_boleto_dias_aviso, "
            "T.DATA_EMISSAO certificado_boleto_vencimento, '12345678000195' CNPJ, '0' conta_homologada, "
            "1 TIPO_IMPRESSAO_PLUGBOLETO "
            "FROM KODRU_FIN.TITULO_RECEBER T, KODRU_FIN.CONTA_CORRENTE C WHERE C.SEQUENCIAL_CONTA_CORRENTE = T.CODIGO_CLIENTE "
            "ORDER BY 1");
        obs = Create<TQuery>(nullptr);
        obs->DatabaseName = "Data_Base";
        // The placeholder is filled from VALOR_MULTA, 12.5 becoming "12,50", and the three
        // sentences become three message fields.
        obs->SQL.SetText("SELECT 'Pagável em qualquer banco. Multa de R$ <valor_multa>. Após o vencimento cobrar juros.' "
                         "OBSERVACAO_BOLETO FROM DUAL");
    }
    void TearDown() override {
        titulos->Free();
        obs->Free();
        fake.Stop();
        // The settings are shared by the whole process, so they go back to their defaults or the
        // next test would inherit the fake's address.
        ConfiguracaoPlugBoleto() = TConfiguracaoPlugBoleto();
        RegistroTest::TearDown();
    }
    // Titles carry the payer's name through an account row (the test's stand-in for the customer).
    void Titulo(int seq, const std::string& nn, const std::string& cliente) {
        // The account number 100 + seq is also the title's CODIGO_CLIENTE, through which the
        // titles query finds the name; title 2 is paid by account 102.
        erp.Insert("KODRU_FIN.CONTA_CORRENTE", {{"SEQUENCIAL_CONTA_CORRENTE", 100 + seq}, {"NOME", cliente}});
        erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", seq}, {"NUMERO_TITULO_BANCO", nn},
                                                {"NUMERO_TITULO", "NF" + nn}, {"SEQ_CONTA_CORRENTE_DEFAULT", 5},
                                                {"VALOR", 1234.5}, {"CODIGO_CLIENTE", 100 + seq}});
    }
    int64_t Conta(const std::string& sql) { return Valor(sql).AsInteger(); }
    vs::fakes::PlugBoletoFake fake;
    // Both queries are created without an owner, so TearDown has to free them.
    TQuery* titulos = nullptr;
    TQuery* obs = nullptr;
};

TEST_F(PlugBoletoTeste, TheMappingGivesTheGoldenBodies) {
    titulos->Open();
    // ordered_json keeps the keys as they stand in the text; the plain json type would sort them
    // and the order checks below would mean nothing.
    auto boletos = nlohmann::ordered_json::parse(MontaJsonBoletos(titulos, MapeamentoBoletos(), obs));
    ASSERT_EQ(boletos.size(), 2u);
    const auto& b = boletos[0];
    // Insertion order as the mapping lists it, message lines after the mapped fields.
    std::vector<std::string> nomes;
    for (auto it = b.begin(); it != b.end(); ++it) nomes.push_back(it.key());
    // 59 mapped fields, at positions 0 to 58, and one field for each of the three sentences of the
    // observation.
    ASSERT_EQ(nomes.size(), 59u + 3u);
    EXPECT_EQ(nomes.front(), "TituloLocalPagamento");
    EXPECT_EQ(nomes[58], "hibrido");
    EXPECT_EQ(nomes[59], "TituloMensagem01");
    // The two names pin down the treatment of capitals: Á becomes A, while É and Ã reach the body
    // as they are.
    EXPECT_EQ(b["SacadoNome"], "Agata Avila");
    EXPECT_EQ(boletos[1]["SacadoNome"], "Érico Ãngelo");
    EXPECT_EQ(b["TituloValor"], "1.234,50");
    EXPECT_EQ(b["TituloNossoNumero"], "101");
    EXPECT_EQ(b["TituloCodigoJuros"], "");
    // A JSON boolean, not the text "false".
    EXPECT_EQ(b["hibrido"], false);
    EXPECT_EQ(b["TituloMensagem01"], "Pagavel em qualquer banco.");
    EXPECT_EQ(b["TituloMensagem02"], "Multa de R$ 12,50.");
    EXPECT_EQ(b["TituloMensagem03"], "Apos o vencimento cobrar juros.");
    EXPECT_FALSE(b.contains("TituloMensagem04"));
    // Building the bodies walks the dataset to its end, so it must be rewound before the print
    // request can read TIPO_IMPRESSAO_PLUGBOLETO from a row.
    EXPECT_TRUE(titulos->Eof());
    titulos->First();
    EXPECT_EQ(MontaJsonImpressao(titulos, MapeamentoImpressao(), {"1abc"}), R"({"TipoImpressao":1,"Boletos":["1abc"]})");
}

TEST_F(PlugBoletoTeste, InclusionRegistersEachTitleAndKeepsItsHistory) {
    titulos->Open();
    IncluiBoletosPlugBoleto(titulos, obs, nullptr);
    EXPECT_EQ(fake.Registrados(), (std::set<std::string>{"pb1", "pb2"}));
    EXPECT_EQ(Valor("SELECT ID_INTEGRACAO_PLUGBOLETO || '/' || TIPO_REMESSA FROM KODRU_FIN.TITULO_RECEBER "
                    "WHERE SEQUENCIAL_TITULO_RECEBER = 1").AsString(),
              "pb1/PG");
    auto req = fake.Servidor().Requests();
    // One request for each title: a title without an identifier is registered straight away, with
    // no state query before it.
    ASSERT_EQ(req.size(), 2u);
    EXPECT_EQ(req[0].Header("cnpj-cedente"), "12345678000195");
    EXPECT_EQ(req[0].Header("token-sh"), fake.TokenSH);
    EXPECT_THAT(req[0].body, HasSubstr("\"SacadoNome\":\"Agata Avila\""));  // ANSI on the wire: no escapes
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_FIN.HISTORICO_PLUGBOLETO WHERE RESULTADO = 'Sucesso'"), 2);
    EXPECT_EQ(Valor("SELECT MENSAGEM FROM KODRU_FIN.HISTORICO_PLUGBOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 1").AsString(),
              "Boleto com título nosso número 101 foi incluído.");

    // A second run asks the service and registers nothing known; a forgotten one again.
    fake.Esquece("pb2");
    // Forgets the two requests of the first run, so that the count below is that of the second run
    // alone.
    fake.Servidor().ClearRequests();
    // The identifiers were written to the table after these rows were fetched; reopening lets the
    // second run see them.
    titulos->Close();
    titulos->Open();
    IncluiBoletosPlugBoleto(titulos, obs, nullptr);
    EXPECT_EQ(fake.Servidor().RequestCount(), 3u);  // two state queries and one inclusion
    // A title registered again takes the new identifier in place of the old one.
    EXPECT_EQ(Valor("SELECT ID_INTEGRACAO_PLUGBOLETO FROM KODRU_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 2").AsString(),
              "pb3");
    // Two inclusions from the first run and one from the second; the title the service still knew
    // adds no row.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_FIN.HISTORICO_PLUGBOLETO"), 3);
}

// The service's address and the software house's credentials are settings: velmorra.ini's
// [boletos], or the run's own service settings (VS_CONFIG_SERVICOS) in its place.
TEST_F(PlugBoletoTeste, TheServiceAndItsCredentialsComeFromTheSettings) {
    namespace fs = std::filesystem;
    // The process number keeps test processes running at the same time out of each other's
    // directory.
    const fs::path home = fs::temp_directory_path() / ("vs-boletos-" + std::to_string(::getpid()));
    fs::create_directories(home);
    const char* antes = std::getenv("VELMORRA_HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    const std::string anterior = antes ? antes : "";
    ::setenv("VELMORRA_HOME", home.c_str(), 1);
    // The settings in memory are made useless on purpose: a registration can then succeed only if
    // the address and the token were read from the file.
    auto& c = ConfiguracaoPlugBoleto();
    c.BaseProducao = c.BaseSandbox = c.Base2Producao = c.Base2Sandbox = "http://127.0.0.1:9";
    c.TokenSH = "nao-e-o-token";
    // Writes a whole [boletos] section and replaces what the file held. The stream is a temporary,
    // so the file is closed and complete when the statement ends.
    auto escreve = [&](const fs::path& arquivo, const std::string& url, const std::string& token) {
        std::ofstream(arquivo) << "[boletos]\nproducao=" << url << "\nsandbox=" << url << "\npdf_producao=" << url
                               << "\npdf_sandbox=" << url << "\ncnpj_sh=" << fake.CnpjSH << "\ntoken_sh=" << token << "\n";
    };
    escreve(home / "velmorra.ini", fake.BaseUrl(), fake.TokenSH);
    titulos->Open();
    IncluiBoletosPlugBoleto(titulos, obs, nullptr);
    EXPECT_EQ(fake.Registrados(), (std::set<std::string>{"pb1", "pb2"}));
    ASSERT_GT(fake.Servidor().RequestCount(), 0u);
    EXPECT_EQ(fake.Servidor().Requests()[0].Header("token-sh"), fake.TokenSH);

    // The run's own file wins over velmorra.ini.
    escreve(home / "velmorra.ini", "http://127.0.0.1:9", "nao-e-o-token");
    escreve(home / "servicos.ini", fake.BaseUrl(), fake.TokenSH);
    ::setenv("VS_CONFIG_SERVICOS", (home / "servicos.ini").c_str(), 1);
    // With pb1 forgotten the second run has something to register, which proves that servicos.ini
    // was used; pb2 stays and the title gets pb3.
    fake.Esquece("pb1");
    titulos->Close();
    titulos->Open();
    IncluiBoletosPlugBoleto(titulos, obs, nullptr);
    EXPECT_EQ(fake.Registrados(), (std::set<std::string>{"pb2", "pb3"}));
    ::unsetenv("VS_CONFIG_SERVICOS");
    // An empty former value is treated like a variable that was not set.
    if (anterior.empty())
        ::unsetenv("VELMORRA_HOME");
    else
        ::setenv("VELMORRA_HOME", anterior.c_str(), 1);
    fs::remove_all(home);
}

TEST_F(PlugBoletoTeste, AForgottenBoletoLosesOnlyItsIdentifier) {
    titulos->Open();
    IncluiBoletosPlugBoleto(titulos, obs, nullptr);
    // The service no longer lists pb2 and refuses to register the title again.
    fake.Esquece("pb2");
    // The fake refuses a title whose bank number is 400, so the new registration must fail.
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '400' WHERE SEQUENCIAL_TITULO_RECEBER = 2");
    titulos->Close();
    titulos->Open();
    // Expectations on messages are set up before the run that shows them.
    ui.ExpectMessage(" Boleto 400 não Gerado, Verifique os campos Cedente Conta Número, Cedente Código Banco e/ou Cedente "
                     "Convenio Número. Campos Obrigatórios.");
    banking_test::Mensagem([&] { IncluiBoletosPlugBoleto(titulos, obs, nullptr); });
    // NVL makes the cleared identifier visible as "-"; TIPO_REMESSA must survive from the first
    // run.
    EXPECT_EQ(Valor("SELECT NVL(ID_INTEGRACAO_PLUGBOLETO, '-') || '/' || TIPO_REMESSA FROM KODRU_FIN.TITULO_RECEBER "
                    "WHERE SEQUENCIAL_TITULO_RECEBER = 2").AsString(),
              "-/PG");
}

TEST_F(PlugBoletoTeste, RefusedInclusionsAreReportedPerTitle) {
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '400' WHERE SEQUENCIAL_TITULO_RECEBER = 1");
    // Empties the payer's name of title 2, so the two titles fail for different reasons: title 1
    // with the message on screen, title 2 with the text checked below.
    erp.Exec("UPDATE KODRU_FIN.CONTA_CORRENTE SET NOME = NULL WHERE SEQUENCIAL_CONTA_CORRENTE = 102");
    titulos->Open();
    ui.ExpectMessage(" Boleto 400 não Gerado, Verifique os campos Cedente Conta Número, Cedente Código Banco e/ou Cedente "
                     "Convenio Número. Campos Obrigatórios.");
    EXPECT_THAT(banking_test::Mensagem([&] { IncluiBoletosPlugBoleto(titulos, obs, nullptr); }),
                HasSubstr("Ocorreu um erro:\"SacadoNome\":\"Campo obrigatório\""));
    // Two error rows show that the refusal of the first title did not keep the second from being
    // tried.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_FIN.HISTORICO_PLUGBOLETO WHERE RESULTADO = 'Erro'"), 2);
    EXPECT_TRUE(Valor("SELECT ID_INTEGRACAO_PLUGBOLETO FROM KODRU_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 2").IsNull());
    // An expired certificate ends the run before any request.
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET DATA_EMISSAO = TRUNC(SYSDATE) - 1");
    fake.Servidor().ClearRequests();
    titulos->Close();
    titulos->Open();
    EXPECT_THAT(banking_test::Mensagem([&] { IncluiBoletosPlugBoleto(titulos, obs, nullptr); }),
                HasSubstr("O Certificado está Vencido desde "));
    // The expiry date is yesterday, and the check must come before the service is contacted at
    // all.
    EXPECT_EQ(fake.Servidor().RequestCount(), 0u);
}

TEST_F(PlugBoletoTeste, ConsultationStoresThePdfByOrigin) {
    titulos->Open();
    IncluiBoletosPlugBoleto(titulos, obs, nullptr);
    titulos->Close();
    titulos->Open();
    // Run twice on purpose: this origin keeps a single PDF for a title, marked "M", however often
    // it is consulted.
    for (int vez = 0; vez < 2; ++vez) ConsultaBoletosPlugBoleto(titulos, "FINANCEIRO", "E-DOC", "reimpressão", nullptr);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 1"), 1);
    EXPECT_EQ(Valor("SELECT ORIGEM || '/' || JUSTIFICATIVA FROM KODRU_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 1")
                  .AsString(),
              "M/reimpressão");
    for (int vez = 0; vez < 2; ++vez) ConsultaBoletosPlugBoleto(titulos, "GESTAO_VENDAS", "TITULOS_RECEBER", "", nullptr);
    // The other origin stores a PDF at each run, so two runs add two rows to the one already
    // there.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 1"), 3);
    std::string pdf;
    // Title 2 also has several PDFs by now; ROWNUM picks one of them, since only the signature at
    // its start is checked.
    TBytes bytes = Valor("SELECT BOLETO_IMPRESSO FROM KODRU_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 2 "
                         "AND ROWNUM = 1").AsBytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "%PDF");

    // A boleto in failure is discarded and its identifier cleared; one still processing stores nothing.
    fake.Falha("pb1");
    fake.Processando("pb2");
    // The table is emptied so that the count of 0 below proves this run stored nothing for either
    // title.
    erp.Exec("DELETE FROM KODRU_FIN.TITULO_RECEBER_BOLETO");
    ui.ExpectMessage("Atenção! Boleto em situação de Falha, por favor, verifique os dados do título.");
    ConsultaBoletosPlugBoleto(titulos, "FINANCEIRO", "E-DOC", "", nullptr);
    EXPECT_TRUE(Valor("SELECT ID_INTEGRACAO_PLUGBOLETO FROM KODRU_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1").IsNull());
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_FIN.TITULO_RECEBER_BOLETO"), 0);
    // The newest row needs the inner query: ROWNUM is given out before ORDER BY takes effect, so
    // both at the same level would pick an arbitrary row and then sort it.
    EXPECT_EQ(Valor("SELECT MENSAGEM FROM (SELECT MENSAGEM FROM KODRU_FIN.HISTORICO_PLUGBOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 2 "
                    "ORDER BY ID_HISTORICO_PLUGBOLETO DESC) WHERE ROWNUM = 1").AsString(),
              "Impressão em processamento");
}

}  // namespace
