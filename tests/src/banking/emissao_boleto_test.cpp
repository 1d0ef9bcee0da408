// The boleto issuing form: runs over the titles of invoices or titles, stored boletos reused,
// instruction texts, title filling, e-mail notices, direct print and the COM component stand-in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/Files.h"
#include "platform/os/PdfMerge.h"
#include "src/banking/CobreBemX.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/banking/U_MensagemNossoNumero.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "tests/src/banking/BankingFixtures.h"
#include "tests/src/banking/RegistroFixture.h"

using namespace vs::ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Fixture for the whole form: one company, one customer, bank 341 with account 10, and three
// titles spread over two invoices. A test adjusts these rows with SQL, creates the form, then
// either starts a full run through Titulos or GerarBoleto, or opens a single row with Linha and
// calls the inner methods directly.
class EmissaoTeste : public banking_test::RegistroTest {
protected:
    void SetUp() override {
        // The base set-up comes before any insert, and TearDown mirrors it by calling the base
        // last.
        RegistroTest::SetUp();
        RegisterBoletoBanks();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORIFICO VELMORRA LTDA"},
                                         {"CGC", "12345678000199"}, {"ENDERECO", "AV DAS INDUSTRIAS 100"},
                                         {"CIDADE", "CUIABA"}, {"UF", "MT"}, {"CEP", "78000000"},
                                         {"EMAIL_FINANCEIRO", "financeiro@velmorra.com.br"}});
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 10}, {"RAZAO_SOCIAL", "MERCADO BOM PRECO"},
                                         {"CGC", "11.222.333/0001-81"}, {"TIPO_PESSOA", "J"}, {"ENDERECO", "RUA A"},
                                         {"NUMERO", "10"}, {"BAIRRO", "CENTRO"}, {"CIDADE", "CUIABA"}, {"UF", "MT"},
                                         {"CEP", "78000100"}, {"ID_ENTIDADE", 500}});
        // This is an update, so the row of bank 341 must already exist here. Type 'C' takes
        // our-numbers from the account's NUMERO_BOLETO; the COM document test switches to 'B',
        // where the bank's own NUMERO_BOLETO counts instead.
        erp.Exec("UPDATE KODRU_FIN.BANCO SET SEQUENCIAL_CONTA_CORRENTE = 10, TIPO_NUMERACAO_BOLETO = 'C' WHERE CODIGO_BANCO = 341");
        erp.Insert("KODRU_FIN.AGENCIA", {{"SEQUENCIAL_AGENCIA", 1}, {"CODIGO_BANCO", 341}, {"CODIGO_AGENCIA", "1234"},
                                         {"DIGITO_AGENCIA", "5"}});
        // NUMERO_BOLETO holds the last number used, not the next one: starting at 100, the first
        // title filled gets 101 and the second 102. Many expectations below depend on this start
        // value.
        erp.Insert("KODRU_FIN.CONTA_CORRENTE", {{"SEQUENCIAL_CONTA_CORRENTE", 10}, {"SEQUENCIAL_AGENCIA", 1},
                                                {"NUMERO_CONTA", "12345"}, {"DIGITO_CONTA", "6"}, {"NOME", "COBRANCA"},
                                                {"CODIGO_CEDENTE", "7654321"}, {"DIGITO_CEDENTE", "0"},
                                                {"CODIGO_EMPRESA", 1}, {"NUMERO_BOLETO", 100}, {"ESPECIE_BOLETO", "DM"}});
        erp.Insert("KODRU_FIN.CARTEIRA", {{"ID_CARTEIRA", 1}, {"CARTEIRA", "109"}});
        erp.Insert("KODRU_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", 1}, {"DESCRICAO", "BOLETO"}, {"TIPO", "CO"},
                                                  {"ID_CARTEIRA", 1}});
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 7001}, {"NOTA_SAIDA", 555}, {"SITUACAO", "I"}});
        // The invoice with the higher sequence has the lower number (7002 is 554, 7001 is 555), so
        // ordering by sequence and ordering by number give different results.
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 7002}, {"NOTA_SAIDA", 554}, {"SITUACAO", "I"}});
        Titulo(1001, 7001, "555/1");
        Titulo(1002, 7001, "555/2");
        Titulo(1003, 7002, "554/1");
    }
    void TearDown() override {
        // Files go before the base tear-down. Only paths that a test has pushed into arquivos are
        // removed here.
        for (const auto& f : arquivos) std::filesystem::remove(f);
        RegistroTest::TearDown();
    }
    // Writes the title and the row tying it to its invoice. The amounts feed later expectations: a
    // 2% fine on 150,00 is 3,00, the daily interest is 1,50, and the due date is 15/04/2024.
    void Titulo(int seq, int nota, const char* numero) {
        erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", seq}, {"CODIGO_EMPRESA", 1},
                                                {"CODIGO_CLIENTE", 10}, {"CODIGO_BANCO", 341}, {"ID_ESPECIE_COBRANCA", 1},
                                                {"VALOR", 150.0}, {"NUMERO_TITULO", numero},
                                                {"DATA_EMISSAO", EncodeDate(2024, 3, 15)},
                                                {"DATA_VENCIMENTO", EncodeDate(2024, 4, 15)}, {"MULTA", 2.0},
                                                {"MORA_DIARIA", 1.5}});
        erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", seq}, {"SEQUENCIAL_NOTA_SAIDA", nota}});
    }
    // The UI teardown frees it with every other form.
    TF_eDocImpressaoBoleto* Form() {
        // Sets the global form pointer along with the fixture's own. A second call in the same
        // test makes both point to the new form, so pointers taken from the earlier one must be
        // fetched again.
        form = F_eDocImpressaoBoleto = Create<TF_eDocImpressaoBoleto>(nullptr);
        return form;
    }
    // Runs over titles (list 10).
    bool Titulos(std::vector<int> seqs, const std::string& operacao = "I", bool enviar = false) {
        // The list is emptied first, so a run covers just the titles passed and none left over
        // from an earlier call. The sequences go in as doubles.
        LimpaClausulaIn(10);
        for (int s : seqs) InsereClausulaIn(10, Variant(double(s)));
        // 'M' marks a run over titles, and enviar is the seventh argument. The ninth, false here,
        // is the one that restricts a run to boletos already stored.
        return form->GerarBoleto("M", operacao, 0, EncodeDate(2024, 3, 15), "", false, enviar, false, false);
    }
    // Returns a row count rather than a yes or no, so a boleto stored twice by a repeated run
    // would show up as 2.
    int Armazenados(int seq) {
        return Valor("SELECT COUNT(*) FROM KODRU_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = " +
                     std::to_string(seq))
            .AsInteger();
    }
    // The open query's current row moved to the title.
    void Linha(int seq) {
        // Prepares what PreencheTitulo and MontaInstrucoes read when a test calls them without
        // GerarBoleto: the title query on one row, plus the company, financial and payee queries.
        LimpaClausulaIn(10);
        InsereClausulaIn(10, Variant(double(seq)));
        TQuery* q = form->Q_Impressao_Boleto_Laser;
        // The query is closed before its text changes, and the parameters are set only once the
        // text is complete, because they are found by name in that SQL. Rows changed by a test
        // after this point need another call if the query is to see them.
        q->Close();
        q->SQL.SetText(form->SqlBoletoLaser());
        AlternaTrechoSQL(*q, {"CRITERIO-00"}, true);
        q->ParamByName("OPCAO_VALOR")->SetAsInteger(0);
        q->ParamByName("DATA_BASE")->SetAsDateTime(EncodeDate(2024, 3, 15));
        q->Open();
        form->Q_Parametros->ParamByName("CODIGO_EMPRESA")->SetAsInteger(1);
        form->Q_Parametros->Open();
        form->Q_ParametrosFinanceiro->ParamByName("CODIGO_EMPRESA")->SetAsInteger(1);
        form->Q_ParametrosFinanceiro->Open();
        form->Q_DadosCedente->ParamByName("EMPRESA")->SetAsInteger(1);
        form->Q_DadosCedente->Open();
    }
    TF_eDocImpressaoBoleto* form = nullptr;
    // Paths of files written to disk during a test. Add a path as soon as it is known, so that it
    // is removed even when a later assertion fails.
    std::vector<std::string> arquivos;
};

TEST_F(EmissaoTeste, GeneratesStoresAndPrintsThenReusesTheStoredBoletos) {
    Form();
    // 1002 is passed first on purpose for the check below: the numbering follows the query's order
    // and not the order of the list.
    ASSERT_TRUE(Titulos({1002, 1001}));
    // Each title has its own our-number from its account's counter, in title order.
    EXPECT_EQ(Valor("SELECT NUMERO_TITULO_BANCO FROM KODRU_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1001").AsString(), "101");
    EXPECT_EQ(Valor("SELECT NUMERO_TITULO_BANCO FROM KODRU_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1002").AsString(), "102");
    EXPECT_EQ(Armazenados(1001), 1);
    EXPECT_EQ(Armazenados(1002), 1);
    // The stored row carries the PDF, its name, origin, value and the typed line the title keeps.
    const std::string ld = Valor("SELECT LINHA_DIGITAVEL_BOLETO FROM KODRU_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1001").AsString();
    // The typed line has 47 digits; its usual layout adds three dots and four spaces, which makes
    // 54 characters.
    EXPECT_EQ(ld.size(), 54u);
    EXPECT_EQ(Valor("SELECT LINHA_DIGITAVEL FROM KODRU_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 1001").AsString(), ld);
    // The file name is built from "Tit", our-number 101 and title number 555/1 with the slash
    // turned into a dash, since a slash would split the path. Those parts are exactly the 11
    // characters compared; what follows them is left out.
    EXPECT_EQ(Valor("SELECT ORIGEM || '|' || VALOR_BOLETO || '|' || SUBSTR(NOME_ARQUIVO, 1, 11) FROM KODRU_FIN.TITULO_RECEBER_BOLETO "
                    "WHERE SEQUENCIAL_TITULO_RECEBER = 1001").AsString(),
              "M|150|Tit101555-1");
    // The merged file of both boletos goes to the printer.
    ASSERT_EQ(ui.ShellRequests().size(), 1u);
    EXPECT_EQ(ui.ShellRequests()[0].Operation, "print");
    EXPECT_EQ(vs::os::PdfPageCount(ui.ShellRequests()[0].File), 2);

    // A second run finds both stored: nothing new is generated or stored, the stored files merge.
    ASSERT_TRUE(Titulos({1001, 1002}));
    EXPECT_EQ(Armazenados(1001), 1);
    // The counter still stands at 102, so reusing a stored boleto consumes no number.
    EXPECT_EQ(Valor("SELECT NUMERO_BOLETO FROM KODRU_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = 10").AsInteger(), 102);
    // Shell requests accumulate over the whole test, which puts the second run's file at index 1.
    ASSERT_EQ(ui.ShellRequests().size(), 2u);
    EXPECT_EQ(vs::os::PdfPageCount(ui.ShellRequests()[1].File), 2);
}

TEST_F(EmissaoTeste, InvoicesInNumberOrderAndOnlyNewOnesPrintedWhenAskedSo) {
    Form();
    // List 9 carries invoice sequences for origin 'A', while list 10 carries title sequences for
    // origin 'M'. Filling the wrong list would leave the run without its selection.
    LimpaClausulaIn(9);
    InsereClausulaIn(9, Variant(7001.0));
    InsereClausulaIn(9, Variant(7002.0));
    ASSERT_TRUE(form->GerarBoleto("A", "I", 0, EncodeDate(2024, 3, 15), "", false, false, false, false));
    // Invoice 554 comes first.
    EXPECT_EQ(Valor("SELECT NUMERO_TITULO_BANCO FROM KODRU_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1003").AsString(), "101");
    // Invoice 7001 was put in the list first, yet its title gets 102, after the 101 given to the
    // title of invoice 554.
    EXPECT_EQ(Valor("SELECT NUMERO_TITULO_BANCO FROM KODRU_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1001").AsString(), "102");
    EXPECT_EQ(Valor("SELECT ORIGEM FROM KODRU_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 1003").AsString(), "A");
    // With "only when missing" and every title stored, nothing is printed at the end.
    form->SetEnviaBoletoApenasSeNaoExistir(1);
    ASSERT_TRUE(form->GerarBoleto("A", "I", 0, EncodeDate(2024, 3, 15), "", false, false, false, false));
    // The single request is the one from the first run. The second run still returns true, so an
    // empty print is not reported as a failure.
    EXPECT_EQ(ui.ShellRequests().size(), 1u);
}

TEST_F(EmissaoTeste, OnlyGeneratedLeavesMissingOnesOutAndRefusalsStopTheRun) {
    Form();
    // Nothing stored and only stored ones asked for: nothing to print.
    LimpaClausulaIn(10);
    InsereClausulaIn(10, Variant(1001.0));
    ui.ExpectMessage("Nenhum Boleto a Ser Impresso!");
    // The last argument asks for stored boletos only. Title 1001 has none, so the message appears,
    // the result is still true, and the next check confirms that nothing was generated.
    EXPECT_TRUE(form->GerarBoleto("M", "I", 0, EncodeDate(2024, 3, 15), "", false, false, false, true));
    EXPECT_EQ(Armazenados(1001), 0);

    // No title: an error box, then a silent abort; from the receivable-title screen an exception.
    ui.ExpectMessage("Não há boletos a serem impressos!").Caption(".:: Erro ::.");
    // 9999 matches no title. EAbort carries no text for the user, which is why the box has to be
    // expected beforehand.
    EXPECT_THROW(Titulos({9999}), EAbort);
    // With this flag set the same refusal arrives as an exception with its text, and no message
    // box is expected. The two refusals below rely on the flag staying set.
    form->ImpressaoBoletoPelaTelaTituloReceber = true;
    EXPECT_THAT(banking_test::Mensagem([&] { Titulos({9999}); }), "Não há boletos a serem impressos!");
    // A title without bank, and one of an invoice not approved.
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET CODIGO_BANCO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = 1001");
    EXPECT_EQ(banking_test::Mensagem([&] { Titulos({1001}); }), "O título referente a nota 555 não esta relacionado a nenhum banco!");
    // The bank is put back so that the run gets past the previous check and stops at the approval
    // one.
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET CODIGO_BANCO = 341, SITUACAO_APROVACAO = 'P' WHERE SEQUENCIAL_TITULO_RECEBER = 1001");
    EXPECT_THAT(banking_test::Mensagem([&] { Titulos({1001}); }), HasSubstr("Notas de Saída não autorizada!"));
    EXPECT_EQ(Armazenados(1001), 0);
}

TEST_F(EmissaoTeste, StoredBoletoLoadedIntoTheTemporaryFolder) {
    Form();
    // This row has no NOME_ARQUIVO, so the form has to make up a name when it writes the file.
    erp.Insert("KODRU_FIN.TITULO_RECEBER_BOLETO", {{"ID_TITULO_RECEBER_BOLETO", 1}, {"SEQUENCIAL_TITULO_RECEBER", 1001},
                                                   {"BOLETO_IMPRESSO", Variant(TBytes{'%', 'P', 'D', 'F'})},
                                                   {"DATA_CRIACAO", EncodeDate(2024, 3, 1)}});
    erp.Insert("KODRU_FIN.TITULO_RECEBER_BOLETO", {{"ID_TITULO_RECEBER_BOLETO", 2}, {"SEQUENCIAL_TITULO_RECEBER", 1002},
                                                   {"NOME_ARQUIVO", "../../etc/boleto.pdf"},
                                                   {"BOLETO_IMPRESSO", Variant(TBytes{'x'})},
                                                   {"DATA_CRIACAO", EncodeDate(2024, 3, 1)}});
    std::string a = form->carregarBoleto(Variant(1001.0));
    arquivos.push_back(a);
    // The made-up name joins "Tit", the title sequence 1001, the date 15032024 and the time
    // 100000. That is the test's server clock of 15/03/2024 10:00, not the row's creation date of
    // 1 March.
    EXPECT_EQ(std::filesystem::path(a).filename().string(), "Tit100115032024100000.pdf");
    EXPECT_EQ(vs::os::ReadAllBytes(a), (TBytes{'%', 'P', 'D', 'F'}));
    // A stored name never leads out of the temporary folder.
    std::string b = form->carregarBoleto(Variant(1002.0));
    arquivos.push_back(b);
    // Both files must share one folder: of "../../etc/boleto.pdf" only the last component is kept.
    EXPECT_EQ(std::filesystem::path(b).parent_path(), std::filesystem::path(a).parent_path());
    EXPECT_EQ(std::filesystem::path(b).filename().string(), "boleto.pdf");
    // A title without a stored boleto gives an empty path instead of an exception, and
    // ImprimeBoletoGerado turns the same case into false below.
    EXPECT_EQ(form->carregarBoleto(Variant(1003.0)), "");
    EXPECT_TRUE(form->ImprimeBoletoGerado(Variant(1001.0), true));
    // With true as second argument the file is opened for viewing, where the runs above send
    // theirs with "print".
    EXPECT_EQ(ui.ShellRequests().back().Operation, "open");
    EXPECT_FALSE(form->ImprimeBoletoGerado(Variant(1003.0), true));
}

// ------------------------------------------------------------------ instruction texts

TEST_F(EmissaoTeste, ObservationPlaceholdersAndStoredLines) {
    // The account must be changed before Linha opens the query. DIAS_PROTESTO = 5 supplies both
    // the day count and the protest date in the cases below.
    erp.Exec("UPDATE KODRU_FIN.CONTA_CORRENTE SET UTILIZA_OBSERVACAO_BOLETO = 1, OBSERVACAO_BOLETO = "
             "'Cobrar juros de R$ <valor mora diaria> ao dia. Protestar em <dias protesto> dias.', DIAS_PROTESTO = 5");
    Form();
    Linha(1001);
    struct Caso {
        // The fields stand in the order padrao, opcao, but the call below passes opcao first.
        // Check which is which before adding a case. With padrao 1 the protest days expand to a
        // whole sentence, with 0 to the bare number.
        int padrao, opcao;
        std::string texto, esperado;
    } casos[] = {
        {0, 0, "Cobrar juros de R$ <valor mora diaria> ao dia. Protestar em <dias protesto> dias.",
         "Cobrar juros de R$ 1,50 ao dia. Protestar em 5 dias."},
        {1, 0, "Protestar em <dias protesto> dias.", "Protestar em Sujeito a Protesto após 5 dias do Vencimento dias."},
        {0, 0, "NF <numero nota> cliente <codigo cliente> multa <valor_multa> (<multa>%)", "NF 555 cliente 10 multa 3,00 (2,00%)"},
        {1, 1, "[<valor abatimento>]", "[]"},
        {0, 0, "Protesto em <data protesto>", "Protesto em 20/04/2024"},
    };
    // Worked values: the fine is 2% of 150,00, so 3,00; the protest date is the due date
    // 15/04/2024 plus 5 days, so 20/04/2024. With opcao 1 and no rebate on the title, the rebate
    // placeholder becomes empty text.
    for (const auto& c : casos) EXPECT_EQ(form->SubstituiVariaveisObservacao(c.texto, c.opcao, c.padrao), c.esperado) << c.texto;

    // The text is cut into sentences at the full stop, which stays with its sentence, and the
    // result is filled up to eight entries.
    EXPECT_THAT(LinhasObservacaoBoleto("Cobrar juros de R$ 1,50 ao dia. Protestar em 5 dias."),
                ElementsAre("Cobrar juros de R$ 1,50 ao dia.", "Protestar em 5 dias.", "", "", "", "", "", ""));
    // Text with no full stop produces no sentence at all, so all eight entries stay empty.
    EXPECT_THAT(LinhasObservacaoBoleto("sem ponto final"), ElementsAre("", "", "", "", "", "", "", ""));
    // An 81-character sentence is shortened to 70, the longest line expected here.
    EXPECT_EQ(LinhasObservacaoBoleto(std::string(80, 'x') + ".")[0].size(), 70u);
}

TEST_F(EmissaoTeste, BillingMethodSentencesAndValueOptionTwo) {
    erp.SetConfig({{"CALCULO_FATURAMENTO", "METODO_E"}});
    Form();
    Linha(1001);
    TBoletoTitulo t;
    // Value option 0 gives the sentence with the fine, whose 2% is the title's MULTA.
    form->MontaInstrucoes(t, 0);
    EXPECT_THAT(t.Instrucoes, ElementsAre("Apos o vencimento cobrar 2%", "***Ordem de pagamento nao quita o boleto***",
                                          "Sujeito a protesto apos 03 dias do vencimento"));
    EXPECT_EQ(t.EspecieDocumento, edFatura);
    // The same title object is used again. Exactly four entries are expected, so the list has to
    // be rebuilt on each call and not appended to. Option 2 drops the fine sentence and adds the
    // two about payment by the due date.
    form->MontaInstrucoes(t, 2);
    EXPECT_THAT(t.Instrucoes,
                ElementsAre("***Ordem de pagamento nao quita o boleto***", "Sujeito a protesto apos 03 dias do vencimento",
                            "ESTE BOLETO DESTINA-SE A PAGAMENTO EXCLUSIVO ATÉ A DATA EXPRESSA NO CAMPO VENCIMENTO.",
                            "VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS."));
    // Without observation the stored lines are the list's own.
    EXPECT_EQ(form->LinhasInstrucao(t)[0], "***Ordem de pagamento nao quita o boleto***");
    // Four instructions fill the first entries; the eighth exists and is empty, so the result can
    // be indexed up to 7 even for a short list.
    EXPECT_EQ(form->LinhasInstrucao(t)[7], "");
}

// ------------------------------------------------------------------ title filling

TEST_F(EmissaoTeste, TitleFillingRulesPerBank) {
    Form();
    Linha(1001);
    // A failed fill ends the test here, before the layout is dereferenced.
    ASSERT_TRUE(form->PreencheTitulo(0));
    TBoletoTitulo& t = *form->BoletoLayout;
    EXPECT_EQ(t.NossoNumero, "101");
    // The slash of title number 555/1 becomes a dash, as in the stored file name.
    EXPECT_EQ(t.NumeroDocumento, "555-1");
    EXPECT_EQ(t.Carteira, "109");
    EXPECT_EQ(t.LocalPagamento, "APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ");
    // The payee code 7654321 is padded with zeros to nine digits, and its check digit 0 is not
    // appended.
    EXPECT_EQ(t.Cedente.CodigoCedente, "007654321");
    EXPECT_EQ(t.Cedente.Nome, "FRIGORIFICO VELMORRA LTDA");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "1234");
    // The customer is stored with a punctuated CNPJ; the boleto takes the digits only.
    EXPECT_EQ(t.Sacado.NumeroCPFCGC, "11222333000181");
    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.EspecieDocumento, edDuplicataMercantil);
    EXPECT_EQ(t.ValorMoraJuros, 1.5);
    // No row of PARAMETROS_COBRANCA exists in this test, so no Pix code is asked for.
    EXPECT_EQ(t.EmissaoQrCode.Gerar, 0);
    // Agency code and digit come first; the remaining four parts are empty for this title.
    EXPECT_EQ(form->V_DadosAgenciaBoleto, "1234|5||||");

    // Bank 741 prints as 237 with wallet 19; a title filled after it keeps nothing of it.
    erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 741}, {"NOME", "BRP"}, {"SEQUENCIAL_CONTA_CORRENTE", 10}});
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET CODIGO_BANCO = 741 WHERE SEQUENCIAL_TITULO_RECEBER = 1002");
    // The query has to be opened again, both to move to title 1002 and to pick up its new bank.
    Linha(1002);
    ASSERT_TRUE(form->PreencheTitulo(0));
    EXPECT_EQ(form->BoletoLayout->Cedente.ContaBancaria.Banco.Codigo(), "237");
    EXPECT_EQ(form->BoletoLayout->Carteira, "19");
    // The Itaú sentence of the first title must be gone. CUIABA is the city of both the company
    // and the customer in the fixture, so this value does not show which of the two is used.
    EXPECT_EQ(form->BoletoLayout->LocalPagamento, "CUIABA");
}

// Needs neither database nor form: ConfereCamposBanco looks at the title object alone.
TEST(CamposBanco, NumbersLongerThanTheBanksFieldAreRefused) {
    struct Caso {
        const char* banco;
        // An empty erro means the title is accepted. Leading zeros and blanks do not count towards
        // the length: for bank 341, "00012345678" has eight significant digits and fits, while
        // "123456789" has nine and is refused.
        std::string nosso, agencia, conta, carteira, erro;
    } casos[] = {
        {"341", "12345678", "1234", "12345", "109", ""},
        {"341", "00012345678", " 1234", "012345", "109", ""},
        {"341", "123456789", "1234", "12345", "109", "Nosso número \"123456789\" maior que o campo do boleto do banco 341 (8 dígitos)"},
        {"341", "1", "12345", "12345", "109", "Agência \"12345\" maior que o campo do boleto do banco 341 (4 dígitos)"},
        {"341", "1", "1234", "123456", "109", "Conta \"123456\" maior que o campo do boleto do banco 341 (5 dígitos)"},
        {"001", "1", "1234", "", "109", "Carteira \"109\" maior que o campo do boleto do banco 001 (2 dígitos)"},
        {"422", "1", "12345", "12345678", "", ""},
        {"756", "12345678", "1", "", "1", "Nosso número \"12345678\" maior que o campo do boleto do banco 756 (7 dígitos)"},
        {"104", "12345678901234567", "123456", "123456789012345", "RG", ""},
    };
    for (const auto& c : casos) {
        TBoletoTitulo t;
        t.Cedente.ContaBancaria.Banco.SetCodigo(c.banco);
        t.NossoNumero = c.nosso;
        t.Cedente.ContaBancaria.CodigoAgencia = c.agencia;
        t.Cedente.ContaBancaria.NumeroConta = c.conta;
        t.Carteira = c.carteira;
        std::string erro;
        try {
            ConfereCamposBanco(t);
        } catch (const Exception& e) {
            // The text stays empty when nothing is thrown, so one comparison covers accepted and
            // refused cases alike.
            erro = e.Message;
        }
        EXPECT_EQ(erro, c.erro) << c.banco << " " << c.nosso;
    }
}

TEST_F(EmissaoTeste, PixOfAStoredLocationIsRebuiltAndStoredWithTheBoleto) {
    erp.Insert("KODRU_FIN.PARAMETROS_COBRANCA", {{"ID_PARAMETROS_COBRANCA", 1}, {"CODIGO_EMPRESA", 1},
                                                 {"SEQUENCIAL_CONTA_CORRENTE", 10}, {"ID_ESPECIE_COBRANCA", 1},
                                                 {"QR_CODE_GERAR", 1}, {"QR_CODE_CHAVE_PIX", "12345678000199"},
                                                 {"QR_CODE_CLIENT_ID", "cliente"}, {"QR_CODE_CLIENT_SECRET", "segredo"}});
    // The title already has a location and transaction id, so its Pix code can be built from the
    // stored location.
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET QR_CODE_ID_LOCATION = '7001', QR_CODE_LOCATION = "
             "'pix.itau.com.br/qr/v2/cobv/9d36b84fc70b478fb95c12729b90ca25', QR_CODE_ID_TX = 'TX1' "
             "WHERE SEQUENCIAL_TITULO_RECEBER = 1001");
    Form();
    Linha(1001);
    ASSERT_TRUE(form->PreencheTitulo(0));
    const TEmissaoQrCode& e = form->BoletoLayout->EmissaoQrCode;
    EXPECT_EQ(e.Gerar, 1);
    EXPECT_EQ(e.RecebedorCidade, "CUIABA");  // the company's, the payee address being empty
    EXPECT_EQ(e.Ambiente, 1);
    EXPECT_EQ(e.TimeOut, 90000);
    // Due 15/04/2024, server clock 15/03/2024 10:00: 30 whole days and two more.
    EXPECT_EQ(e.TempoExpiracao, 30 * 86400 + 172800);
    EXPECT_FALSE(form->FalhaPix);
    // The fill above checked the parameters only; the full run is what stores the boleto and its
    // Pix data. Just one title is run, so the stored table is read without a filter.
    ASSERT_TRUE(Titulos({1001}));
    EXPECT_EQ(Valor("SELECT QR_CODE_ID_LOCATION || '|' || QR_CODE_CHAVE_PIX FROM KODRU_FIN.TITULO_RECEBER_BOLETO").AsString(),
              "7001|12345678000199");
    EXPECT_THAT(Valor("SELECT QR_CODE_COPIA_COLA FROM KODRU_FIN.TITULO_RECEBER").AsString(),
                HasSubstr("pix.itau.com.br/qr/v2/cobv/9d36b84fc70b478fb95c12729b90ca25"));
}

// ------------------------------------------------------------------ e-mail notice

class EmailTeste : public EmissaoTeste {
protected:
    void SetUp() override {
        EmissaoTeste::SetUp();
        erp.Insert("KODRU.PROCESSO_NOTIFICACAO", {{"ID_PROCESSO_NOTIFICACAO", 1}, {"REMETENTE_DEFAULT", "cobranca@velmorra.com.br"}});
        erp.Insert("KODRU.AUTO_TEXTO", {{"ID_AUTO_TEXTO", 3}, {"ID_PROCESSO_NOTIFICACAO", 1}, {"ASSUNTO", "Boleto <TITULO_NUMERO_NOTA>"},
                                        {"MENSAGEM", "Prezado <CLIENTE_RAZAO_SOCIAL>, segue <LISTA_ANEXO>."}});
        erp.Insert("KODRU_FIN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"ENVIAR_EMAIL_BOLETO", 1}, {"ID_AUTO_TEXTO", 3}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 500}, {"NOME", "MERCADO BOM PRECO"}});
    }
    // Not called by SetUp, so a customer has no address until a test adds one. The test for
    // missing recipients depends on that.
    void Email(int id, const char* tipo, const char* email) {
        erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", id}, {"ID_ENTIDADE", 500}, {"TIPO_MAIL", tipo}, {"EMAIL", email}});
    }
};

TEST_F(EmailTeste, NoticeQueuedForTheFinancialContactsWithTheBoleto) {
    Email(1, "FI", "contas@bompreco.com.br");
    Email(2, "FA", "fiscal@bompreco.com.br");
    Email(3, "FI", "tesouraria@bompreco.com.br");
    Form();
    // Only contacts of type FI are taken; the FA address is left out. Several addresses are joined
    // with a semicolon into one recipient field.
    EXPECT_EQ(form->EmailsFinanceirosEntidade(Variant(500)), "contas@bompreco.com.br;tesouraria@bompreco.com.br");
    ASSERT_TRUE(Titulos({1001}, "I", true));
    // Two recipients still make a single notice.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU.NOTIFICACAO").AsInteger(), 1);
    // TABELA and CHAVE tie the notice to title 1001, and the subject's placeholder has become
    // invoice number 555.
    EXPECT_EQ(Valor("SELECT DESTINATARIO || '|' || ASSUNTO || '|' || TABELA || '|' || CHAVE FROM KODRU.NOTIFICACAO").AsString(),
              "contas@bompreco.com.br;tesouraria@bompreco.com.br|Boleto 555|KODRU_FIN.TITULO_RECEBER|1001");
    // The attachment placeholder is replaced with the boleto's file name, which begins with "Tit"
    // and our-number 101.
    EXPECT_THAT(Valor("SELECT MENSAGEM FROM KODRU.NOTIFICACAO").AsString(), HasSubstr("Prezado MERCADO BOM PRECO, segue Tit101"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU.NOTIFICACAO_ANEXO").AsInteger(), 1);
    // Sending off, or a company that does not e-mail boletos: nothing queued, no failure.
    EXPECT_TRUE(form->GerarNotificacaoEnvioBoleto(Variant(1001.0), false));
    erp.Exec("UPDATE KODRU_FIN.PARAMETROS SET ENVIAR_EMAIL_BOLETO = 0");
    EXPECT_TRUE(form->GerarNotificacaoEnvioBoleto(Variant(1001.0), true));
    // The count is still the one notice of the run, so neither of the two calls above queued
    // another.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU.NOTIFICACAO").AsInteger(), 1);
}

TEST_F(EmailTeste, EveryTitleWithoutRecipientIsToldAndFails) {
    Form();
    // Each title is told, not only the first of the run, and each counts as a failure.
    ui.ExpectMessage("É necessário informar o email do destinatário(Grupo Financeiro dos emails da Entidade) para a NFe  série ")
        .Caption(".:: Advertência ::.");
    EXPECT_FALSE(form->GerarNotificacaoEnvioBoleto(Variant(1001.0), true));
    // Only part of the text is matched from here on, because the full wording was already checked
    // for the first title.
    ui.ExpectMessage("É necessário informar o email do destinatário").Containing();
    EXPECT_FALSE(form->GerarNotificacaoEnvioBoleto(Variant(1002.0), true));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU.NOTIFICACAO").AsInteger(), 0);
    // A failed notice keeps the run from its final print and reports it.
    EXPECT_TRUE(form->GerarNotificacaoEnvioBoleto(Variant(1003.0), false));
    ui.ExpectMessage("É necessário informar o email do destinatário").Containing();
    EXPECT_FALSE(Titulos({1001}, "I", true));
    // The boleto is stored although its notice failed, so storing does not depend on the e-mail.
    EXPECT_EQ(Armazenados(1001), 1);
    EXPECT_TRUE(ui.ShellRequests().empty());
}

// ------------------------------------------------------------------ direct print

TEST_F(EmissaoTeste, DirectPrintKeepsTheRegisteredNumber) {
    // The title has a number but no stored boleto, which is how direct print meets a title
    // registered earlier.
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '77' WHERE SEQUENCIAL_TITULO_RECEBER = 1003");
    Form();
    LimpaClausulaIn(9);
    InsereClausulaIn(9, Variant(7001.0));
    InsereClausulaIn(9, Variant(7002.0));
    std::vector<std::string> numeros;
    // With 0 each boleto opens in a preview; with 1, further down, it goes straight to the
    // printer.
    form->Imprimir = 0;
    // One preview is expected for each of the three titles. The our-number is read while the
    // preview is open, since the form's layout is filled again for the next title.
    for (int i = 0; i < 3; ++i)
        ui.ExpectModal("TF_Preview", [&](TCustomForm& f) {
            numeros.push_back(form->BoletoLayout->NossoNumero);
            f.SetModalResult(mrOk);
        });
    form->B_ImpressaoLaserClick(nullptr);
    // Invoice order; the registered title prints its own number, the others get their first.
    ASSERT_EQ(numeros.size(), 3u);
    EXPECT_EQ(numeros[0], "77");
    // The order of the two titles within invoice 555 is not fixed here, so only the set of numbers
    // is compared.
    EXPECT_THAT(std::vector<std::string>(numeros.begin() + 1, numeros.end()), ::testing::UnorderedElementsAre("101", "102"));
    // Direct print stores no boleto, unlike a run of GerarBoleto.
    EXPECT_EQ(Armazenados(1001), 0);
    // Printed again, every title keeps the number it was given.
    form->Imprimir = 1;
    form->B_ImpressaoLaserClick(nullptr);
    EXPECT_EQ(ui.PrintJobs().size(), 3u);
    // Two numbers were used in total, 101 and 102: the registered title took none and the second
    // printing took none.
    EXPECT_EQ(Valor("SELECT NUMERO_BOLETO FROM KODRU_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = 10").AsInteger(), 102);
}

// ------------------------------------------------------------------ duplicata

TEST_F(EmissaoTeste, DuplicataPerTitleOfTheInvoicesAndOneForTheSalesOrder) {
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET CODIGO_EMPRESA = 1, VALOR_TOTAL = 300");
    // the sales order's titles are related to the order only: one duplicata with the invoice total
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 7003}, {"NOTA_SAIDA", 556}, {"CODIGO_EMPRESA", 1},
                                        {"SEQUENCIAL_PEDIDO", 90}, {"VALOR_TOTAL", 480.0}, {"CODIGO_CLIENTE", 10}});
    // 1005 goes in before 1004, and the numbers are derived from the sequence: 1004 becomes P90/1
    // and 1005 becomes P90/2. The duplicata must then show P90/1 even though its row was inserted
    // last.
    for (int seq : {1005, 1004}) {
        erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", seq}, {"CODIGO_EMPRESA", 1},
                                                {"CODIGO_CLIENTE", 10}, {"VALOR", 240.0},
                                                {"NUMERO_TITULO", "P90/" + std::to_string(seq - 1003)},
                                                {"DATA_VENCIMENTO", EncodeDate(2024, 5, 15)}});
        // The row names the sales order and no invoice, so the titles can be reached only through
        // SEQUENCIAL_PEDIDO 90 of invoice 7003.
        erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", seq}, {"SEQUENCIAL_PEDIDO", 90}});
    }
    // another company's invoice, which the user may not see
    erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "OUTRA"}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 7004}, {"NOTA_SAIDA", 1}, {"CODIGO_EMPRESA", 2}});
    // Title 1003 moves to the other company's invoice. That invoice therefore has something to
    // print, and its absence from the pages shows that the company filter works.
    erp.Exec("UPDATE KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER SET SEQUENCIAL_NOTA_SAIDA = 7004 "
             "WHERE SEQUENCIAL_TITULO_RECEBER = 1003");
    // The user is granted company 1 only, and the name is stored in upper case.
    erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", 1}});
    Form();
    // Duplicatas read their invoices from list 8, neither 9 nor 10. It is emptied first so that
    // the next call really has nothing to print.
    LimpaClausulaIn(8);
    EXPECT_FALSE(form->ImprimeDuplicatas());  // nothing to print: no preview
    // The invoices are added out of order, so the page order checked below has to come from the
    // query.
    for (double n : {7003.0, 7001.0, 7004.0}) InsereClausulaIn(8, Variant(n));
    std::vector<std::string> paginas;
    std::string aceite;
    ui.ExpectModal("TF_Preview", [&](TCustomForm& f) {
        // The pages are copied while the preview is open; afterwards the strings are checked
        // without touching the report again.
        for (const TReportPage& p : form->ppRpDuplicata->Pages()) paginas.push_back(p.Text());
        // the sentence wraps over its lines
        for (const char* n : {"ppLabelAceite1", "ppLabelAceite2", "ppLabelAceite3"})
            if (const TReportItem* i = form->ppRpDuplicata->Pages().at(0).Find(n); i && !i->Text.empty())
                aceite += (aceite.empty() ? "" : " ") + i->Text;
        f.SetModalResult(mrOk);
    });
    EXPECT_TRUE(form->ImprimeDuplicatas());
    EXPECT_FALSE(form->Q_Duplicata->Active());
    // two forms a page: invoice 555's two titles, then the order's one
    ASSERT_EQ(paginas.size(), 2u);
    const std::string todas = paginas[0] + paginas[1];
    EXPECT_THAT(paginas[0], HasSubstr("555/1"));
    EXPECT_THAT(paginas[0], HasSubstr("555/2"));
    EXPECT_LT(paginas[0].find("555/1"), paginas[0].find("555/2"));
    EXPECT_THAT(paginas[1], HasSubstr("P90/1"));
    // The order has two titles but gets one form, which bears the number of the first.
    EXPECT_THAT(todas, ::testing::Not(HasSubstr("P90/2")));
    EXPECT_THAT(todas, ::testing::Not(HasSubstr("OUTRA")));
    // 480,00 is the invoice total, the sum of two titles of 240,00. Invoice 555's forms use each
    // title's own 150,00 instead of the invoice's 300,00, as the amount in words on the first page
    // shows.
    EXPECT_THAT(paginas[1], HasSubstr("480,00"));
    EXPECT_THAT(paginas[1], HasSubstr("**quatrocentos e oitenta reais**"));
    EXPECT_THAT(paginas[0], HasSubstr("**cento e cinquenta reais**"));
    EXPECT_THAT(paginas[0], HasSubstr("F A T U R A"));
    // The company's CNPJ is stored as bare digits and formatted for printing, while the
    // customer's, already punctuated, appears unchanged.
    EXPECT_THAT(paginas[0], HasSubstr("Insc. CNPJ: 12.345.678/0001-99"));
    EXPECT_THAT(paginas[0], HasSubstr("11.222.333/0001-81"));
    EXPECT_EQ(aceite, "Reconheço (cemos) a exatidão desta DUPLICATA DE VENDA MERCANTIL, na importância acima que pagarei "
                      "à FRIGORIFICO VELMORRA LTDA., ou à sua ordem na praça e vencimento acima indicados.");
}

// ------------------------------------------------------------------ COM boleto component

TEST_F(EmissaoTeste, ComComponentAccountsPrintThroughTheStandInAndEndTheRun) {
    erp.Exec("UPDATE KODRU_FIN.CONTA_CORRENTE SET UTILIZA_COBREBEMX = 1");
    Form();
    // Without an images folder the title is refused.
    ui.ExpectMessage("É necessário informar o caminho das imagens nos Parâmetros Financeiro! ").Caption(".:: Erro ::.");
    // The run ends in EAbort both here and after the successful print below, so the exception
    // alone does not tell the two apart. The expected box and the number of print jobs do.
    EXPECT_THROW(Titulos({1001, 1002}), EAbort);
    erp.Insert("KODRU_FIN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"CAMINHO_IMAGENS_COBREBEMX", "C:\\Boletos"}});
    EXPECT_THROW(Titulos({1001, 1002}), EAbort);
    // The first title printed by the component; nothing stored, e-mailed or merged; the run ends.
    EXPECT_EQ(ui.PrintJobs().size(), 1u);
    EXPECT_EQ(Armazenados(1001), 0);
    // NVL turns a missing number into '-', which proves that title 1002 was never reached.
    EXPECT_EQ(Valor("SELECT NVL(NUMERO_TITULO_BANCO, '-') FROM KODRU_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1002").AsString(), "-");
    EXPECT_TRUE(ui.ShellRequests().empty());
}

TEST_F(EmissaoTeste, ComComponentDocument) {
    erp.Exec("UPDATE KODRU_FIN.CONTA_CORRENTE SET UTILIZA_COBREBEMX = 1");
    erp.Insert("KODRU_FIN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"CAMINHO_IMAGENS_COBREBEMX", "C:\\Boletos\\"}});
    // The setting decides which of two fields receives the title's daily interest of 1,5: METODO_C
    // fills the percentage, METODO_A, used further down, the amount. The other field stays 0.
    erp.SetConfig({{"CALCULO_MORA", "METODO_C"}});
    Form();
    Linha(1001);
    // False is the expected result for an account using the component, even though the boleto was
    // printed.
    EXPECT_FALSE(form->PreencheTitulo(0));
    // The run is abandoned by the caller; the stand-in printed one boleto from the account.
    ASSERT_EQ(ui.PrintJobs().size(), 1u);
    EXPECT_THAT(ui.PrintJobs()[0].Content, HasSubstr("MERCADO BOM PRECO"));
    // The bank without a receipt of its own prints the standard layout; the images folder as
    // given, ending in its separator; METODO_C gives the daily percentage only.
    const TCobreBemXContaCorrente* conta = form->ContaCobreBemX();
    ASSERT_NE(conta, nullptr);
    EXPECT_EQ(conta->PadroesBoleto.PadroesBoletoImpresso.LayoutBoleto, "CarnetReciboTopo");
    EXPECT_EQ(conta->PadroesBoleto.PadroesBoletoImpresso.ArquivoLogotipo, "C:\\Boletos\\BannerCBX.gif");
    ASSERT_EQ(conta->DocumentosCobranca.Count(), 1);
    EXPECT_EQ(conta->DocumentosCobranca.Itens[0].PercentualJurosDiaAtraso, 1.5);
    EXPECT_EQ(conta->DocumentosCobranca.Itens[0].ValorJurosDiaAtraso, 0);
    // Our number "0000000" is refused.
    erp.Exec("UPDATE KODRU_FIN.CONTA_CORRENTE SET NUMERO_BOLETO = NULL");
    // With type 'B' the number comes from the bank row: -1 plus one gives 0, the invalid
    // our-number wanted here. The query opened above is not reopened, so the counter is read at
    // the time of filling.
    erp.Exec("UPDATE KODRU_FIN.BANCO SET TIPO_NUMERACAO_BOLETO = 'B', NUMERO_BOLETO = -1 WHERE CODIGO_BANCO = 341");
    // The flag turns the refusal into an exception, whose text can be compared.
    form->ImpressaoBoletoPelaTelaTituloReceber = true;
    EXPECT_EQ(banking_test::Mensagem([&] { form->PreencheTitulo(0); }), "Nosso Número em branco ou Inválido (0)");
    // A folder without its separator gets one; a bank's own receipt is handed to the component.
    erp.Exec("UPDATE KODRU_FIN.PARAMETROS SET CAMINHO_IMAGENS_COBREBEMX = 'D:\\Img'");
    erp.Exec("UPDATE KODRU_FIN.BANCO SET HTML_BOLETO_COBREBEMX = '<html>recibo</html>' WHERE CODIGO_BANCO = 341");
    erp.SetConfig({{"CALCULO_MORA", "METODO_A"}});
    erp.Exec("UPDATE KODRU_FIN.BANCO SET NUMERO_BOLETO = 500 WHERE CODIGO_BANCO = 341");
    // A new form starts without the flag set above, and Linha then loads the changed folder and
    // receipt text. The account pointer is fetched again below because the earlier one came from
    // the previous form.
    Form();
    Linha(1002);
    EXPECT_FALSE(form->PreencheTitulo(0));
    conta = form->ContaCobreBemX();
    ASSERT_NE(conta, nullptr);
    EXPECT_EQ(conta->PadroesBoleto.PadroesBoletoImpresso.LayoutBoleto, "PadraoReciboPersonalizado");
    EXPECT_EQ(conta->PadroesBoleto.PadroesBoletoImpresso.HTMLReciboPersonalizado, "<html>recibo</html>");
    EXPECT_EQ(conta->PadroesBoleto.PadroesBoletoImpresso.CaminhoImagensCodigoBarras, "D:\\Img\\");
    EXPECT_EQ(conta->DocumentosCobranca.Itens[0].ValorJurosDiaAtraso, 1.5);
    EXPECT_EQ(conta->DocumentosCobranca.Itens[0].PercentualJurosDiaAtraso, 0);
}

}  // namespace
