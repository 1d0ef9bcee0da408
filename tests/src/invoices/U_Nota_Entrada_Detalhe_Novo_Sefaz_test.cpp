// The access key's status with the tax authority as the invoice editor shows it: the look-up
// among the documents addressed to the company, the manager service's synchronisation and its
// replies, the cookie with the company's credentials, and what a failure leaves behind.

#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"

#include "platform/ui/User.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Sefaz.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"
#include "tests/support/fakes/ManagerApiFake.h"

using namespace vs::ui;

namespace {

// The fake look-up has to return this same text for the editor to count the document as found;
// DigitaChave types it by default.
const char* const kChave = "35240312345678000190550010000012341000012345";

// The XML-store service as the tests script it.
struct ServicoXml {
    // The script and the record of calls are static because Consulta is a static function with no
    // object to hold them. They outlive a test, so SetUp empties them.
    static inline std::vector<TNotaDestinada> documentos;
    static inline std::string falha;
    struct Chamada {
        std::string grupo, cnpj, inicio, fim, filtro;
        int limite;
    };
    static inline std::vector<Chamada> chamadas;
    // Stands in for the look-up behind ConsultaNotasDestinadas. It records the call before it may
    // throw, so a failed look-up is counted too, and returns every scripted document without
    // applying the filter.
    static std::vector<TNotaDestinada> Consulta(const std::string& g, const std::string& c, const std::string& i, const std::string& f,
                                                int l, const std::string& w) {
        // The filter goes before the limit because limite is the last member of Chamada, although
        // it comes before the filter in the parameter list.
        chamadas.push_back({g, c, i, f, w, l});
        if (!falha.empty()) throw Exception(falha);
        return documentos;
    }
};

// Puts two fakes under the editor: the manager service over HTTP and the XML-store look-up through
// its function pointer. The settings rows written in SetUp are what lead the editor to both.
class ChaveSefaz : public vs::test::NotaEntradaEditorTest {
protected:
    void SetUp() override {
        NotaEntradaEditorTest::SetUp();
        // The service starts before the settings row is written, because that row carries its
        // port.
        manager.Start();
        // The password holds characters that separate cookies and pairs, plus a space and a
        // non-ASCII letter, so a value sent without encoding would come apart. The delimiter is
        // what splits replies such as "137|...".
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"XML_HOST", "127.0.0.1"}, {"XML_PORTA", std::to_string(manager.Port())},
                                            {"XML_GRUPO", "GRUPO1"}, {"XML_USUARIO", "fiscal"}, {"XML_SENHA", "p&ss;w=rd ç"},
                                            {"EDOC_DELIMITADOR", "|"}});
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"CONSULTA_CHAVE_ACESSO_SEFAZ", 1}});
        ServicoXml::documentos.clear();
        ServicoXml::falha.clear();
        ServicoXml::chamadas.clear();
        // The real look-up is kept here and put back by TearDown; otherwise later tests in the
        // same process would call the static fake.
        anterior = ConsultaNotasDestinadas;
        ConsultaNotasDestinadas = &ServicoXml::Consulta;
    }
    void TearDown() override {
        ConsultaNotasDestinadas = anterior;
        manager.Stop();
        NotaEntradaEditorTest::TearDown();
    }
    // A new NF-e of the purchase category with the key typed and left.
    void DigitaChave(TF_Nota_Entrada_Detalhe_Novo& d, const std::string& chave = kChave) {
        // Category 1 comes first because leaving its field is what brings up the consult panel
        // that holds the key field.
        user::Fill(d.DBEdit28, "1");
        user::Focus(d.DBEdit4);
        // A failed ASSERT returns from this helper alone; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(d.PnConsultaChaveAcesso->Visible());
        user::Fill(d.DBEdit_ChaveAcessoNFe, chave);
        // Leaving the key field starts the look-up, so its result can be checked as soon as this
        // call returns.
        user::Focus(d.DBEdit4);
    }
    vs::fakes::ManagerApiFake manager;
    TConsultaNotasDestinadas anterior = nullptr;
};

TEST_F(ChaveSefaz, AuthorisedKeyShowsTheMarkAndCancelledOneIsReported) {
    ServicoXml::documentos = {{kChave, "AUTORIZADA"}};
    // The lambda is queued here and runs while NovoRegistro has the dialog open, which is why the
    // expectations stand above the call that opens it.
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        Q_Nota_Entrada->FieldByName("DATA_EMISSAO")->SetValue(Variant(EncodeDate(2024, 3, 20)));
        DigitaChave(d);
        EXPECT_EQ(d.ErroChaveAcessoSefaz, "N");
        EXPECT_TRUE(d.SBResultadoSefazOk->Visible());
        EXPECT_FALSE(d.SBResultadoSefazErro->Visible());
        ASSERT_EQ(ServicoXml::chamadas.size(), 1u);
        // The window runs from the emission to the entry date, even backwards.
        EXPECT_EQ(ServicoXml::chamadas[0].inicio, "20/03/2024");
        EXPECT_EQ(ServicoXml::chamadas[0].fim, "15/03/2024");
        EXPECT_EQ(ServicoXml::chamadas[0].grupo, "GRUPO1");
        EXPECT_EQ(ServicoXml::chamadas[0].cnpj, "11222333000181");
        EXPECT_EQ(ServicoXml::chamadas[0].limite, 50);
        EXPECT_EQ(ServicoXml::chamadas[0].filtro, std::string(" chave like '") + kChave + "'");
        // Leaving the same key again asks nothing.
        user::Focus(d.DBEdit_ChaveAcessoNFe);
        // The count stays at 1 because the key has not changed since it was confirmed.
        user::Focus(d.DBEdit4);
        EXPECT_EQ(ServicoXml::chamadas.size(), 1u);
        // The authority now has it cancelled.
        ServicoXml::documentos = {{kChave, "CANCELADA"}};
        // The button asks again even for an unchanged key, which is how a later cancellation comes
        // to light.
        user::Click(d.SBSinconizaSEFAZ);
        EXPECT_EQ(d.ErroChaveAcessoSefaz, "CANCELADA");
        EXPECT_EQ(d.LblResultadoSefaz->Caption(), "Nota Cancelada na SEFAZ!");
        EXPECT_EQ(d.LblResultadoSefaz->Font()->Color(), clRed);
        EXPECT_TRUE(d.SBResultadoSefazErro->Visible());
        // The status label goes 6 s later.
        vs::clock::Advance(6.0 / 86400.0);
        // The fake clock counts in days, so six seconds are 6/86400 of one. Without advancing it
        // the label would still be showing.
        EXPECT_FALSE(d.LblResultadoSefaz->Visible());
        // The record is cancelled before the exit, and no save question is scripted for it.
        Q_Nota_Entrada->Cancel();
        user::Click(d.B_Sair);
    });
    ui.ExpectMessage("Não é permitido gravar essa Nota pois ela se encontra CANCELADA na SEFAZ! Por favor, verifique!").Type(mtError);
    f->NovoRegistro(Q_Nota_Entrada);
}

TEST_F(ChaveSefaz, KeyNotFoundSynchronisesOnceThenIsReportedNotFound) {
    manager.Responde({"137|Nenhum documento localizado"});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // The entry date is 15/03/2024 and no emission date is typed, so the window opens 15 days
        // earlier, on 29/02/2024, 2024 being a leap year.
        DigitaChave(d);
        EXPECT_EQ(manager.Envios().size(), 1u);
        // One look-up finds nothing, the synchronisation is posted, and a second look-up follows
        // it. The empty second answer ends the sequence instead of posting again.
        EXPECT_EQ(ServicoXml::chamadas.size(), 2u);
        // Without an emission date: the 15 days up to the entry.
        EXPECT_EQ(ServicoXml::chamadas[0].inicio, "29/02/2024");
        EXPECT_EQ(d.ErroChaveAcessoSefaz, "NÃO LOCALIZADA");
        // Back to 0 after the automatic synchronisation, whereas a click on SBConsultaSEFAZ leaves
        // it at 1.
        EXPECT_EQ(d.SincronizaGerenciador, 0);
        EXPECT_EQ(d.LblResultadoSefaz->Caption(), "Nota não localizada na SEFAZ! Tente a opção Sincronizar!");
        Q_Nota_Entrada->Cancel();
        user::Click(d.B_Sair);
    });
    ui.ExpectMessage(
          "Nota não localizada na SEFAZ! Pode ser que existam Documentos que não foram sincronizados!\r"
          "Por favor, informe a Data de Entrada e Emissão da nota, verifique clicando no botão\r"
          "\"Sincronizar com SEFAZ\" e repita a operação! ")
        .Type(mtError);
    f->NovoRegistro(Q_Nota_Entrada);
}

TEST_F(ChaveSefaz, FailedLookUpLeavesTheKeyUnverified) {
    ServicoXml::documentos = {{kChave, "AUTORIZADA"}};
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        DigitaChave(d);
        EXPECT_EQ(d.ErroChaveAcessoSefaz, "N");
        // The failure begins after a good look-up, so the test shows that the earlier "N" does not
        // survive it.
        ServicoXml::falha = "Serviço indisponível";
        user::Click(d.SBSinconizaSEFAZ);
        // Not "N": the header's checks refuse to save a key nobody confirmed.
        EXPECT_EQ(d.ErroChaveAcessoSefaz, "NÃO LOCALIZADA");
        EXPECT_TRUE(d.TimerSefaz->Enabled());
        Q_Nota_Entrada->Cancel();
        user::Click(d.B_Sair);
    });
    ui.ExpectMessage("Serviço indisponível").Containing();
    f->NovoRegistro(Q_Nota_Entrada);
}

TEST_F(ChaveSefaz, QuoteInTheKeyStaysInsideTheFilterLiteral) {
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        ServicoXml::documentos = {{"X", "AUTORIZADA"}};  // found something, not this key: nothing known
        DigitaChave(d, "3524' or 1=1 --");
        // A single call and no synchronisation: a non-empty answer without this key does not take
        // the not-found path.
        ASSERT_EQ(ServicoXml::chamadas.size(), 1u);
        // The typed quote is doubled, so 3524' becomes 3524'' and the rest of the text stays
        // within the literal.
        EXPECT_EQ(ServicoXml::chamadas[0].filtro, " chave like '3524'' or 1=1 --'");
        Q_Nota_Entrada->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Nota_Entrada);
}

// The label and colour are compared just for rows with no look-up after the post; in the others
// the look-up follows the reply.
struct CasoSincronismo {
    std::string resposta;
    std::string rotulo;
    TColor cor;
    bool iconeErro;
    size_t consultas;  // key look-ups after the post
};

TEST_F(ChaveSefaz, SynchronisationRepliesAndTheCookie) {
    // The text before the delimiter is matched whole: "137" and "138" lead to a look-up, while
    // "138 sem delimitador" is no known code and is shown in full, its delimiter turned into a
    // line break. An EXCEPTION reply is split at commas and its third part shown.
    const CasoSincronismo casos[] = {
        {"138|mais", "Existem mais documentos, por favor repita a operação.", clRed, false, 1},
        {"137|", "Sincronismo OK. Não existem mais documentos para sincronizar.", clBlue, false, 1},
        {"656|", "Consumo indevido, tente mais tarde.", clRed, false, 0},
        {"EXCEPTION,EspdAPIWebAuthenticationException,Usuário não autorizado", "Usuário não autorizado", clRed, true, 0},
        {"138 sem delimitador|x", "138 sem delimitador\rx", clRed, true, 0},
    };
    ServicoXml::documentos = {{kChave, "AUTORIZADA"}};
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        DigitaChave(d);
        for (const CasoSincronismo& c : casos) {
            SCOPED_TRACE(c.resposta);
            manager.Responde({c.resposta});
            // Cleared per row so that the count belongs to this click and not to the typed key or
            // an earlier row.
            ServicoXml::chamadas.clear();
            user::Click(d.SBConsultaSEFAZ);
            if (c.consultas == 0) {
                EXPECT_EQ(d.LblResultadoSefaz->Caption(), c.rotulo);
                EXPECT_EQ(d.LblResultadoSefaz->Font()->Color(), c.cor);
            }
            EXPECT_EQ(d.SBResultadoSefazErro->Visible(), c.iconeErro);
            EXPECT_EQ(ServicoXml::chamadas.size(), c.consultas);
            EXPECT_EQ(d.SincronizaGerenciador, 1);
            EXPECT_TRUE(d.TimerSefaz->Enabled());
        }
        Q_Nota_Entrada->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Nota_Entrada);
    auto envios = manager.Envios();
    // One post for each of the five clicks. Typing the key added none, since it was found at once.
    ASSERT_EQ(envios.size(), 5u);
    EXPECT_EQ(envios[0].arquivo, "Documento=dfe");
    EXPECT_EQ(envios[0].contentType, "application/x-www-form-urlencoded");
    // The password reaches the service whole.
    EXPECT_EQ(envios[0].cookie.size(), 4u) << envios[0].cookieBruto;
    EXPECT_EQ(envios[0].cookie["senha"], "p&ss;w=rd ç");
    EXPECT_EQ(envios[0].cookie["usuario"], "fiscal");
    EXPECT_EQ(envios[0].cookie["cnpj"], "11222333000181");
}

TEST_F(ChaveSefaz, MissingSettingsAreNamedAndNothingIsPosted) {
    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET XML_PORTA = NULL, EDOC_DELIMITADOR = NULL");
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        DigitaChave(d);
        // The label names the delimiter while the message box names the host, although the stored
        // host is filled in and it is the port that is null.
        EXPECT_EQ(d.LblResultadoSefaz->Caption(), "Atenção! Delimitador não configurado!");
        EXPECT_EQ(d.ErroChaveAcessoSefaz, "NÃO LOCALIZADA");
        Q_Nota_Entrada->Cancel();
        user::Click(d.B_Sair);
    });
    ui.ExpectMessage("Atenção! Host não configurado para CNPJ 11222333000181").Containing();
    f->NovoRegistro(Q_Nota_Entrada);
    EXPECT_TRUE(manager.Envios().empty());
    EXPECT_TRUE(ServicoXml::chamadas.empty());
}

TEST_F(ChaveSefaz, StoredOrImportedInvoicesNeverShowTheConsultPanel) {
    // The stored invoice already has a key, so the absent look-up is not due to an empty field.
    vs::test::NotaEntradaEditorTest::NotaGravada({{"CHAVE_ACESSO_NFE", kChave}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        EXPECT_FALSE(d.PnConsultaChaveAcesso->Visible());
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_TRUE(ServicoXml::chamadas.empty());
}

}  // namespace
TEST(CookieManager, ValuesTravelPercentEncoded) {
    // A space becomes %20 and not a plus sign, and the last row holds the marks that stay as they
    // are. The letter ç is two bytes in UTF-8, C3 and A7, and is encoded byte by byte.
    const std::pair<const char*, const char*> casos[] = {
        {"fiscal", "fiscal"}, {"p&s;w=rd", "p%26s%3Bw%3Drd"}, {"a b,c", "a%20b%2Cc"}, {"ç", "%C3%A7"}, {"A-z_0.9~", "A-z_0.9~"}};
    for (const auto& [valor, esperado] : casos) EXPECT_EQ(CodificaValorCookie(valor), esperado) << valor;
}
