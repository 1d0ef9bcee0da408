// EPEC follow-up: which notes are listed and ticked, that only ticked notes reach the manager's
// resolve, the key lists it fills, the rebuild of ticked notes and the copied log.

#include "src/edoc/U_eDocContingenciaEPEC.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/os/Zip.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/support/ErpDb.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// A manager whose resolve records the notes it walks and authorizes them.
class Gerenciador : public IGerenciadorDialogosEdoc {
public:
    // Cursor over the notes of key list 1, lent to the dialog through Q_NFeSelecionada. Nothing
    // here opens it: the dialog has to fill the list and open the query before it calls the
    // resolve.
    QueryPtr sel{new TQuery(nullptr)};
    TRichEdit log{nullptr};
    // Ids found in the data set passed to the resolve, kept apart from selecionadas, the ids found
    // through key list 1. Equal contents show that both routes name the same notes.
    std::vector<std::string> resolvidas;
    std::vector<std::string> selecionadas;
    Gerenciador() {
        sel->DatabaseName = "Data_Base";
        sel->SQL.SetText(
            "SELECT ID_NOTA_FISCAL FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL IN"
            " (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 1) ORDER BY 1");
    }
    TQuery* Q_NFeSelecionada() override { return sel.get(); }
    // Walks both sources and marks the passed notes as authorized. sel is rewound first, while
    // notas is read from wherever its cursor stands and is left at its end, so the caller must
    // hand it over on the first note and reposition it afterwards.
    void resolverNFeFacade(TDataSet* notas) override {
        for (sel->First(); !sel->Eof(); sel->Next()) selecionadas.push_back(sel->FieldByName("ID_NOTA_FISCAL")->AsString());
        log.Clear();
        QueryPtr up(new TQuery(nullptr));
        up->DatabaseName = "Data_Base";
        // Writes the state to the database, so that a later search in the dialog finds the note as
        // authorized.
        up->SQL.SetText("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = :ID");
        for (; !notas->Eof(); notas->Next()) {
            resolvidas.push_back(notas->FieldByName("ID_NOTA_FISCAL")->AsString());
            up->ParamByName("ID")->SetAsFloat(notas->FieldByName("ID_NOTA_FISCAL")->AsFloat());
            up->ExecSQL();
            log.Lines()->Add("NFe Resolvida!!");
        }
        // A colour on the log lets the test check that the dialog copies the formatting along with
        // the text.
        log.SelAttributes()->SetColor(clBlue);
    }
    TRichEdit* RichProgresso() override { return &log; }
};

// Runs the EPEC dialog against five notes and the recording manager. gerenciador is declared last
// and so destroyed first, which releases its query while db and session still exist. The dialog
// tests register a handler with ExpectModal first and then call ShowModal, which runs it.
class ContingenciaEPEC : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    Gerenciador gerenciador;

    void SetUp() override {
        UiTest::SetUp();
        // Notes 1, 2 and 5 are the ones to be listed: emission form 4 and not yet authorized. Note
        // 3 drops out because it is already "A", note 4 because its form is 1. Note 5 has no
        // source document key, which makes its rebuild fail.
        struct N {
            int id, numero;
            const char* situacao;
            int forma;
            Variant seq;
        } notas[] = {{1, 10, "P", 4, 501}, {2, 11, "R", 4, 502}, {3, 12, "A", 4, 503}, {4, 13, "P", 1, 504}, {5, 14, "P", 4, Variant::Null()}};
        for (const N& n : notas)
            erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", n.id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", n.numero},
                                                 {"SITUACAO", n.situacao}, {"FORMA_EMISSAO", n.forma}, {"SERIE", "1"},
                                                 {"ORIGEM", "ES"}, {"SEQUENCIAL_NOTA", n.seq}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }
    void TearDown() override {
        // Closes the cursor while the session it reads from is still connected.
        gerenciador.sel->Close();
        UiTest::TearDown();
    }
    // Gives each row as id:tick:state, so "1:0:A" is note 1, not ticked, authorized. It reads from
    // the current position and then returns to the first row; the next call and the edits made
    // after it depend on that.
    std::vector<std::string> Lista(TF_eDocContingenciaEPEC& d) {
        std::vector<std::string> r;
        for (TDataSet* q = d.Q_Nota; !q->Eof(); q->Next())
            r.push_back(q->FieldByName("ID_NOTA_FISCAL")->AsString() + ":" + q->FieldByName("SEL")->AsString() + ":" +
                        q->FieldByName("SITUACAO")->AsString());
        d.Q_Nota->First();
        return r;
    }
    std::vector<std::string> Chaves(int chave) {
        std::vector<std::string> r;
        for (auto& l : erp.Rows("SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = " + std::to_string(chave) + " ORDER BY 1"))
            r.push_back(VarToStr(l[0]));
        return r;
    }
    // Session rows of the temporary key lists are read on the dialog's session.
    std::vector<std::string> ChavesSessao(int chave) {
        std::vector<std::string> r;
        QueryPtr q(new TQuery(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText("SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = :C ORDER BY 1");
        q->ParamByName("C")->SetAsInteger(chave);
        q->Open();
        for (; !q->Eof(); q->Next()) r.push_back(q->FieldByName("NUMERO")->AsString());
        return r;
    }
};

}  // namespace

TEST_F(ContingenciaEPEC, OnlyTickedNotesAreResentAndSentNotesStayListed) {
    std::unique_ptr<TF_eDocContingenciaEPEC, TComponentFree> f(new TF_eDocContingenciaEPEC(nullptr, &gerenciador));
    ui.ExpectModal<TF_eDocContingenciaEPEC>([&](TF_eDocContingenciaEPEC& d) {
        EXPECT_EQ(Lista(d), (std::vector<std::string>{"1:1:P", "2:1:R", "5:1:P"}));
        // Nothing has been authorized yet, so all three notes count as errors, the rejected one
        // and the two pending ones alike.
        EXPECT_EQ(d.lblEnviados->Caption(), "Documentos Enviados: 0 / 3");
        EXPECT_EQ(d.lblErros->Caption(), "Com Erro: 3");
        d.b_InverterSelecao->Click();
        EXPECT_EQ(Lista(d), (std::vector<std::string>{"1:0:P", "2:0:R", "5:0:P"}));
        // Lista left the cursor on the first row, so this edits note 1. All ticks were just
        // inverted to 0, which makes it the sole ticked note.
        d.Q_Nota->Edit();
        d.Q_Nota->FieldByName("SEL")->SetAsInteger(1);  // tick the first one only
        d.Q_Nota->Post();
        d.B_Grava->Click();
        EXPECT_EQ(gerenciador.resolvidas, (std::vector<std::string>{"1"}));
        EXPECT_EQ(gerenciador.selecionadas, (std::vector<std::string>{"1"}));
        // The dialog fills list 2 as well; list 1 was checked just above through the manager's
        // query.
        EXPECT_EQ(ChavesSessao(2), (std::vector<std::string>{"1"}));
        EXPECT_EQ(d.RichProgresso->Lines()->Strings(0), "NFe Resolvida!!");
        EXPECT_EQ(d.RichProgresso->LineColor(0), clBlue);
        // The dialog adds its closing line after the copied log, so it has to come last.
        EXPECT_EQ(d.RichProgresso->Lines()->Strings(d.RichProgresso->Lines()->Count() - 1), "Processo Concluído");
        EXPECT_TRUE(d.B_Grava->Enabled());
        // A filter left on Q_Nota could hide unticked notes from the grid.
        EXPECT_FALSE(d.Q_Nota->Filtered());
        // Authorized now, still listed while the dialog is open.
        d.b_localiza->Click();
        // Searching again sets the ticks anew: notes 2 and 5 are ticked although they were cleared
        // before, and the authorized note 1 comes back unticked.
        EXPECT_EQ(Lista(d), (std::vector<std::string>{"1:0:A", "2:1:R", "5:1:P"}));
        EXPECT_EQ(d.lblAutorizados->Caption(), "Autorizados: 1");

        // Nothing ticked: the lists are emptied and the manager walks nothing.
        gerenciador.resolvidas.clear();
        d.b_DesmarcarTodos->Click();
        d.B_Grava->Click();
        EXPECT_TRUE(gerenciador.resolvidas.empty());
        // List 1 held note 1 from the first run. Had it not been emptied, the manager's query
        // would still return that note.
        EXPECT_TRUE(ChavesSessao(1).empty());
        EXPECT_EQ(d.RichProgresso->Lines()->Strings(d.RichProgresso->Lines()->Count() - 1), "Processo Concluído");
        // Closes the dialog, which lets ShowModal return.
        d.SpeedButton2->Click();
    });
    f->ShowModal();
}

TEST_F(ContingenciaEPEC, ResolveRebuildsTickedNotesAndAFailedRebuildSendsNothing) {
    std::unique_ptr<TF_eDocContingenciaEPEC, TComponentFree> f(new TF_eDocContingenciaEPEC(nullptr, &gerenciador));
    ui.ExpectModal<TF_eDocContingenciaEPEC>([&](TF_eDocContingenciaEPEC& d) {
        // Note 5 has no source document to rebuild from: the error reaches the application's dialog.
        try {
            // All three notes are ticked at this point. Notes 1 and 2 can be rebuilt, but the
            // error on note 5 has to stop the run before the manager is called for any of them.
            d.b_Resolver->Click();
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message.find("Nota fiscal não encontrada"), std::string::npos) << e.Message;
        }
        EXPECT_TRUE(gerenciador.resolvidas.empty());
        // The failed run must restore the button and the sending flag, or the second attempt below
        // could not start.
        EXPECT_TRUE(d.b_Resolver->Enabled());
        EXPECT_FALSE(d.vEnviandoSefaz);

        // The list is in id order, so the last row is note 5, the one that cannot be rebuilt.
        d.Q_Nota->Last();
        d.Q_Nota->Edit();
        d.Q_Nota->FieldByName("SEL")->SetAsInteger(0);
        d.Q_Nota->Post();
        d.b_Resolver->Click();
        EXPECT_EQ(gerenciador.resolvidas, (std::vector<std::string>{"1", "2"}));
        EXPECT_FALSE(db.InTransaction());
        d.SpeedButton2->Click();
    });
    f->ShowModal();
}

// Every origin's item loop runs over its own source tables (a wrong table or column would stop
// the rebuild with the database's error).
TEST_F(ContingenciaEPEC, RebuildWalksTheItemsOfEveryOrigin) {
    // One origin code with the smallest set of source rows its item loop needs: link keys and
    // nothing else. Key 601 ties them to the note's SEQUENCIAL_NOTA. FEA and FEM have no rows, so
    // for them the queries run on empty results.
    struct Caso {
        const char* origem;
        std::vector<std::pair<const char*, vs::test::Row>> linhas;
    } casos[] = {
        {"F", {{"KODRU_VEN.ITEM_SAIDA_PRODUTO", {{"ID_ITEM_SAIDA_PRODUTO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 601}}}}},
        {"A", {{"KODRU_MAT.ITEM_NOTA_SERVICO", {{"SEQUENCIAL_ITEM_NOTA_SERVICO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 601}}}}},
        {"FE",
         {{"KODRU_PEC.ITEM_ESPECIE_NOTA", {{"ID_ITEM_ESPECIE_NOTA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 601}}},
          {"KODRU_PEC.ITEM_DESCRICAO_NOTA", {{"ID_ITEM_DESCRICAO_NOTA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 601}}}}},
        {"FEA", {}},
        {"FEM", {}},
        {"DS",
         {{"KODRU_VEN.DEVOLUCAO_CLIENTE", {{"ID_DEVOLUCAO_CLIENTE", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 601}}},
          {"KODRU_VEN.DEVOLUCAO_CLIENTE_ITEM", {{"ID_DEVOLUCAO_CLIENTE_ITEM", 1}, {"ID_DEVOLUCAO_CLIENTE", 1}}}}},
        {"DE",
         {{"KODRU_MAT.NOTA_DEVOLUCAO", {{"ID_NOTA_DEVOLUCAO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 601}}},
          {"KODRU_MAT.ENTRADA_NOTA_DEVOLUCAO", {{"ID_NOTA_DEVOLUCAO", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 77}}},
          {"KODRU_PEC.ITEM_NOTA_DEVOLUCAO",
           {{"ID_ITEM_NOTA_DEVOLUCAO", 1}, {"ID_NOTA_DEVOLUCAO", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 77}}}}},
    };
    // The dialog is created but not shown; RegeraNFe is called directly.
    std::unique_ptr<TF_eDocContingenciaEPEC, TComponentFree> d(new TF_eDocContingenciaEPEC(nullptr, &gerenciador));
    // The source rows stay in place from one case to the next. That works with the repeated key 1
    // because no two cases insert into the same table.
    for (const Caso& c : casos) {
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 60}, {"SEQUENCIAL_NOTA", 601}, {"ORIGEM", c.origem}});
        for (const auto& [tabela, linha] : c.linhas) erp.Insert(tabela, linha);
        EXPECT_NO_THROW(d->RegeraNFe(60)) << c.origem;
        // The rebuild must have ended its own transaction before the next case begins.
        EXPECT_FALSE(db.InTransaction());
        // Id 60 is used again by the next case, so the note has to go first.
        erp.Exec("DELETE FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 60");
    }
}

TEST_F(ContingenciaEPEC, ExportsTheListedNotes) {
    const std::string arquivo = (std::filesystem::temp_directory_path() / "epec.xlsx").string();
    std::unique_ptr<TF_eDocContingenciaEPEC, TComponentFree> f(new TF_eDocContingenciaEPEC(nullptr, &gerenciador));
    ui.ExpectModal<TF_eDocContingenciaEPEC>([&](TF_eDocContingenciaEPEC& d) {
        EXPECT_FALSE(d.btnExportaRomaneioExcel->Visible());
        // The answers to the file dialog and the message are registered before the click that
        // triggers them.
        ui.ExpectSaveDialog("Exportar dados do grid").Answer(arquivo);
        ui.ExpectMessage("Exportação do grid concluída.").Type(mtInformation);
        d.btnExportaRomaneioExcel->Click();
        d.SpeedButton2->Click();
    });
    f->ShowModal();
    // An xlsx file is a zip archive: header texts are looked up in the shared strings, numbers as
    // values in the sheet itself.
    vs::os::ZipReader zip(arquivo);
    const std::string textos = zip.Read("xl/sharedStrings.xml");
    EXPECT_NE(textos.find("Documento"), std::string::npos);
    EXPECT_NE(textos.find("Razão Social"), std::string::npos);
    EXPECT_NE(zip.Read("xl/worksheets/sheet1.xml").find("<v>14</v>"), std::string::npos);  // note 5's number
    std::filesystem::remove(arquivo);
}
