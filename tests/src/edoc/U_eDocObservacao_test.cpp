// The observation editor: one text to every document the manager has selected, in one
// transaction, after a question when there are several.

#include "src/edoc/U_eDocObservacao.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/data/DBTables.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "tests/support/ErpDb.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// A manager whose selection is the notes of the list given.
class GerenciadorSelecao : public IImplementsEdoc {
public:
    // Comma-separated ids, spliced as they stand into both IN lists. The starting "0" keeps the
    // SQL well formed and matches none of the fixture's notes, whose ids are 101 to 103 and 201 to
    // 203.
    std::string chaves = "0";
    QueryPtr q{new TQuery(nullptr)};
    void parametroControleDataFaturamento(int, const std::string&, int) override {}
    void gerenciarRomaneio() override {}
    void gerenciarCTe() override {}
    void gerenciarMDFe() override {}
    void gerenciarViagem() override {}
    void gerenciarNFSe(int) override {}
    void gerenciarOrdemCompra(int) override {}
    TNFe gerenciarNFe(int) override { return {}; }
    void fncSetIdentificador(const std::string&) override {}
    void fncSetEmitenteCTe(double) override {}
    // The query stays owned by q. The caller gets a plain pointer to it, and the next call closes
    // and reopens the same object, so a result lasts only until then.
    TQuery* selecionarNFe() override {
        q->Close();
        q->DatabaseName = "Data_Base";
        // The union over both note tables lets one selection serve the outbound and the inbound
        // tests: "201,203" finds nothing in NOTA_SAIDA and two rows in NOTA_ENTRADA.
        q->SQL.SetText("SELECT ID_NOTA_FISCAL FROM KODRU_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL IN (" + chaves +
                       ") UNION SELECT ID_NOTA_FISCAL FROM KODRU_MAT.NOTA_ENTRADA WHERE ID_NOTA_FISCAL IN (" + chaves +
                       ") ORDER BY 1");
        q->Open();
        return q.get();
    }
    TQuery* selecionarCTe() override { return nullptr; }
};

class Observacao : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    // Declared before db, which is given only the raw handle. Members are destroyed in reverse
    // order, so the session outlives the database that uses it.
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    GerenciadorSelecao gerenciador;
    QueryPtr obs{new TQuery(nullptr)};
    TDataSource ds{nullptr};

    void SetUp() override {
        UiTest::SetUp();
        for (int i = 1; i <= 3; ++i) {
            erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", i}, {"ID_NOTA_FISCAL", 100 + i},
                                                {"OBSERVACOES_CORPO", "antiga"}});
            erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", i}, {"ID_NOTA_FISCAL", 200 + i},
                                                  {"OBSERVACOES_ADICIONAIS", "antiga"}});
        }
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        obs->DatabaseName = "Data_Base";
        // A constant row rather than a stored note, so Grava can tell that the memo shows the data
        // source's text and not the "antiga" held in the tables.
        obs->SQL.SetText("SELECT 'texto atual' OBSERVACOES FROM DUAL");
        obs->Open();
        ds.SetDataSet(obs.get());
    }
    void TearDown() override {
        // Unhooks the query while it and the data source both still exist; the members are
        // destroyed only after TearDown has run.
        ds.SetDataSet(nullptr);
        UiTest::TearDown();
    }
    // Shows the editor for the selection and kind; the handler types and saves.
    void Grava(const std::string& chaves, const std::string& tipo, const std::string& situacao,
               const std::string& texto, bool* somenteLeitura = nullptr, std::function<void()> mensagens = {}) {
        gerenciador.chaves = chaves;
        std::unique_ptr<TF_eDocObservacao, TComponentFree> f(new TF_eDocObservacao(nullptr));
        f->prc_set_database(&db);
        f->prc_set_dsObservacoes(&ds);
        f->prc_set_situacaoDocumento(situacao);
        f->prc_set_telaEdoc(&gerenciador);
        f->prc_set_tipoObservacao(tipo);
        // ShowModal does not return until the form is closed, so this handler, and after it the
        // messages its save brings up, must be registered beforehand.
        ui.ExpectModal<TF_eDocObservacao>([&](TF_eDocObservacao& d) {
            EXPECT_EQ(d.DBMemo1->Text(), "texto atual");
            EXPECT_FALSE(d.B_Novo->Visible());
            if (somenteLeitura) *somenteLeitura = d.DBMemo1->ReadOnly();
            d.DBMemo1->SetText(texto);
            d.B_Grava->Click();
        });
        if (mensagens) mensagens();
        f->ShowModal();
    }
    std::vector<std::string> Textos(const std::string& sql) {
        std::vector<std::string> r;
        for (auto& l : erp.Rows(sql)) r.push_back(VarToStr(l[0]));
        return r;
    }
};

}  // namespace

TEST_F(Observacao, OneOutboundNoteIsWrittenWithoutAQuestionAndTheMemoFollowsTheState) {
    bool ro = true;
    Grava("102", "ns", "D", "linha 1\r\nlinha 2", &ro);
    EXPECT_FALSE(ro);
    // Sorted by text, "antiga" comes before "linha 1", so the changed note is last whatever its
    // id. The two old values show that only 102 was written, and the line break must come back
    // intact.
    EXPECT_EQ(Textos("SELECT OBSERVACOES_CORPO FROM KODRU_MAT.NOTA_SAIDA ORDER BY 1"),
              (std::vector<std::string>{"antiga", "antiga", "linha 1\r\nlinha 2"}));
    Grava("102", "", "C", "x", &ro);
    EXPECT_TRUE(ro);
}

TEST_F(Observacao, SeveralInboundNotesAfterYesNothingAfterNo) {
    const std::string pergunta =
        "Atenção! Existe mais de uma NFe selecionada. Esta observação será aplicada em todas NFe´s selecionadas.\r"
        "Cofirma a operação?";
    Grava("201,202,203", "ne", "D", "nova", nullptr,
          [&] { ui.ExpectMessage(pergunta).Type(mtWarning).Caption("Atenção").Answer(mrNo); });
    // DISTINCT folds three untouched notes into one row; a single written note would add "nova" as
    // a second one.
    EXPECT_EQ(Textos("SELECT DISTINCT OBSERVACOES_ADICIONAIS FROM KODRU_MAT.NOTA_ENTRADA"),
              (std::vector<std::string>{"antiga"}));

    // 202 is left out, so reading in sequence order must give new, old, new.
    Grava("201,203", "ne", "D", "nova", nullptr, [&] { ui.ExpectMessage(pergunta).Answer(mrYes); });
    EXPECT_EQ(Textos("SELECT OBSERVACOES_ADICIONAIS FROM KODRU_MAT.NOTA_ENTRADA ORDER BY SEQUENCIAL_NOTA_ENTRADA"),
              (std::vector<std::string>{"nova", "antiga", "nova"}));
    EXPECT_FALSE(db.InTransaction());
}

TEST_F(Observacao, AFailureIsShownAndLeavesNoTransactionOpen) {
    // Two notes are selected, so the question has to be answered before the write can fail; the
    // two messages are queued in that order.
    Grava("101,102", "ns", "D", std::string(5000, 'x'), nullptr, [&] {  // longer than the column
        ui.ExpectMessage("Atenção! Existe mais de uma NFe").Containing().Answer(mrYes);
        ui.ExpectMessage("Problemas ao gravar Observações!\r").Containing().Type(mtError);
    });
    // One distinct value means that neither note kept the long text.
    EXPECT_EQ(Textos("SELECT DISTINCT OBSERVACOES_CORPO FROM KODRU_MAT.NOTA_SAIDA"), (std::vector<std::string>{"antiga"}));
    EXPECT_FALSE(db.InTransaction());
}
