// The CT-e papers: which papers the selected CT-e have, contracts and declarations filled per
// CT-e (the XML of each produced file checked), the manager's own papers, and the refusals.

#include "src/edoc/U_eDocImpressaoDocumentos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/os/Office.h"
#include "platform/os/Zip.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "tests/src/edoc/AmbienteOffice.h"
#include "tests/support/ErpDb.h"

namespace {

namespace fs = std::filesystem;
using Dialogo = std::unique_ptr<TF_eDocImpressaoDocumentos, TComponentFree>;

// A reference to the environment's own list, so clearing it in a test empties what the environment
// recorded. One entry per launch of the office program, itself a list of arguments, read as
// g_chamadas[call][argument].
std::vector<std::vector<std::string>>& g_chamadas = edoc_test::AmbienteOffice::Chamadas();

// Builds a minimal OpenDocument text and returns its bytes, ready for the MODELO column. The text
// goes into the XML as it stands, so a caller has to escape it: a field mark is written
// &lt;&lt;NUMERO_DOCUMENTO&gt;&gt;. The same m.odt is overwritten on each call, which is harmless
// because the bytes are read back before returning.
TBytes Odt(const fs::path& dir, const std::string& texto) {
    std::string f = (dir / "m.odt").string();
    vs::os::ZipWriter w(f);
    // The OpenDocument packaging rules want the mimetype entry first in the archive and
    // uncompressed, so it goes in ahead of content.xml.
    w.Add("mimetype", "application/vnd.oasis.opendocument.text", false);
    w.Add("content.xml", "<office:text><text:p>" + texto + "</text:p></office:text>");
    // The archive has to be closed before it is read back, since a zip's directory is written at
    // its end.
    w.Close();
    std::ifstream in(f, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return TBytes(s.begin(), s.end());
}

class ImpressaoDocumentos : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    edoc_test::AmbienteOffice office{"vs_papeis_cte"};
    // Refers to a member of office, so it must stay declared after it: members are initialised in
    // declaration order.
    const fs::path& dir = office.dir;
    std::vector<std::string> proprios;  // the manager's own papers, as asked

    void SetUp() override {
        UiTest::SetUp();

        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"CGC", "11.111.111/0001-11"}});
        // Points company 1 at model 5 as its contract. Models 6 and 7 become declarations through
        // DOCUMENTOS_TRANSPORTADORA further down.
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"ID_MODELO_DOCUMENTO_CONTRATO", 5}});
        // The models sit in folder 1, the folder belongs to group 3, and the next row gives the
        // connected user that group.
        erp.Insert("KODRU.GRUPO_DOCUMENTO_PASTA", {{"ID_GRUPO_DOCUMENTO_PASTA", 1}, {"ID_GRUPO_DOCUMENTO", 3}});
        erp.Insert("KODRU.GRUPO_DOCUMENTO_USUARIO", {{"ID_GRUPO_DOCUMENTO", 3}, {"USUARIO", erp.User()}});
        const std::tuple<int, const char*, const char*> modelos[] = {
            {5, "contrato.odt", "Contrato do CT-e &lt;&lt;NUMERO_DOCUMENTO&gt;&gt;"},
            {6, "declaracao.odt", "Declaração A &lt;&lt;NUMERO_DOCUMENTO&gt;&gt;"},
            {7, "outra.odt", "Declaração B &lt;&lt;NUMERO_DOCUMENTO&gt;&gt;"}};
        for (auto& [id, arquivo, texto] : modelos) {
            erp.Insert("KODRU.MODELO_DOCUMENTO", {{"ID_MODELO_DOCUMENTO", id}, {"DESCRICAO", arquivo}, {"TIPO", "D"},
                                                  {"NOME_ARQUIVO", arquivo}, {"MODELO", Variant(Odt(dir, texto))},
                                                  {"ID_GRUPO_DOCUMENTO_PASTA", 1}});
            // The model's query reads key 17, while Aberto stores the selection under key 16. That
            // is what lets a document show one CT-e: with 101 and 102 selected, the contract of
            // 101 says 1 and that of 102 says 2.
            erp.Insert("KODRU.MODELO_DOCUMENTO_QUERY",
                       {{"ID_MODELO_DOCUMENTO_QUERY", id}, {"ID_MODELO_DOCUMENTO", id}, {"NOME", "CTE"},
                        {"COMANDO_SQL", "SELECT C.NUMERO_DOCUMENTO FROM KODRU_FIS.CTE C "
                                        "WHERE C.ID_CTE IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 17)"}});
        }
        // 50 a third-party carrier, 51 a carrier that is one of the companies, 60 the payer.
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 50}, {"CPF_CNPJ", "22.222.222/0001-22"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 51}, {"CPF_CNPJ", "11.111.111/0001-11"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 60}, {"CPF_CNPJ", "33.333.333/0001-33"}});
        erp.Insert("KODRU_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", 1}, {"ID_ENTIDADE", 50}});
        erp.Insert("KODRU_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", 2}, {"ID_ENTIDADE", 51}});
        // Two rows for the same payer, 60, with models 6 and 7: a CT-e paid by 60 gets two
        // declarations, not one.
        erp.Insert("KODRU_VEN.DOCUMENTOS_TRANSPORTADORA", {{"ID_DOCUMENTOS_TRANSPORTADORA", 1}, {"CODIGO_EMPRESA", 1},
                                                           {"ID_ENTIDADE", 60}, {"ID_MODELO_DOCUMENTO", 6}});
        erp.Insert("KODRU_VEN.DOCUMENTOS_TRANSPORTADORA", {{"ID_DOCUMENTOS_TRANSPORTADORA", 2}, {"CODIGO_EMPRESA", 1},
                                                           {"ID_ENTIDADE", 60}, {"ID_MODELO_DOCUMENTO", 7}});
        erp.Insert("KODRU_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", 1}, {"SUBCONTRATACAO", 1}});
        erp.Insert("KODRU_FIS.CTE_VIAGEM_ABASTECIMENTO", {{"ID_CTE_VIAGEM_ABASTECIMENTO", 1}, {"ID_CTE_VIAGEM", 1}});
        // 101 and 102 subcontracted to a third party on trip 1; 103 carried by a company of the
        // group and paid by the sender (no declaration of its own); 104 has no papers at all.
        const std::tuple<int, int, int, int> ctes[] = {{101, 1, 50, 3}, {102, 2, 50, 3}, {103, 3, 51, 0}, {104, 4, 50, 0}};
        for (auto& [id, numero, sub, papel] : ctes) {
            erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", id}, {"NUMERO_DOCUMENTO", numero}, {"SITUACAO", "A"},
                                         {"FORMA_EMISSAO", 1}, {"TIPO_CTE", id == 104 ? 1 : 0}, {"CODIGO_EMPRESA", 1},
                                         {"SUBCONTRATADO_ID_ENTIDADE", sub}, {"TOMADOR_PAPEL", papel},
                                         {"ID_ENTIDADE_DESTINATARIO", 60}, {"ID_ENTIDADE_REMETENTE", 61}});
            // Without this link 104 does not reach trip 1, and so neither its subcontracting nor
            // its refuelling.
            if (id != 104)
                erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO",
                           {{"ID_CTE_VIAGEM_PEDIDO", id}, {"ID_CTE", id}, {"ID_CTE_VIAGEM", 1}});
        }
        // 101 and 103 have a freight letter, 102 and 104 none. The two letters still lead to a
        // single call of imprimeCartaFrete per run.
        erp.Insert("KODRU_FIS.CTE_CARTA_FRETE", {{"SEQUENCIAL_CARTA_FRETE", 1}, {"ID_CTE", 101}});
        erp.Insert("KODRU_FIS.CTE_CARTA_FRETE", {{"SEQUENCIAL_CARTA_FRETE", 2}, {"ID_CTE", 103}});
        // The session is declared before db, so db is destroyed first and never holds the handle
        // of a session already gone.
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("DATA_BASE");
        db.SetHandle(session.get());
    }
    // Not part of SetUp, because a test that leaves it out runs as on a machine without the office
    // program.
    void ComOffice() { office.ComOffice(); }
    // Stands in for the manager's own papers by logging the calls: true is logged as a print,
    // false as a preview. The callbacks capture the fixture, so a dialog built with them must not
    // outlive the test.
    TImpressaoDocumentosCTe Gerenciador() {
        TImpressaoDocumentosCTe g;
        g.imprimeCartaFrete = [this](bool i) { proprios.push_back(i ? "CA imprime" : "CA visualiza"); };
        g.previewAbastecimentoViagem = [this](bool i) { proprios.push_back(i ? "AB imprime" : "AB visualiza"); };
        return g;
    }
    // Opens the dialog on a selection without showing it. Key 16 is emptied first, so a second
    // call in the same test replaces the earlier selection instead of adding to it.
    Dialogo Aberto(std::initializer_list<int> ids) {
        LimpaClausulaIn(16);
        for (int id : ids) InsereClausulaIn(16, Variant(id));
        Dialogo d(new TF_eDocImpressaoDocumentos(nullptr, Gerenciador()));
        // Nothing shows the form here, so its show handler, which sets the boxes from the
        // selection, is called by hand.
        d->FormShow(d.get());
        return d;
    }
    std::string Conteudo(const std::string& arquivo) { return vs::os::ZipReader(arquivo).Read("content.xml"); }
};

TEST_F(ImpressaoDocumentos, EachCTeFillsItsOwnContractAndEveryDeclarationOfItsPayer) {
    ComOffice();
    Dialogo d = Aberto({101, 102, 103});
    for (TCheckBox* c : {d->chkContrato, d->chkDeclaracao, d->chkCartaFrete, d->chkAbastecimento}) {
        EXPECT_TRUE(c->Enabled()) << c->Name();
        EXPECT_TRUE(c->Checked()) << c->Name();
    }
    // The answer is queued before the click because the message appears while the click is still
    // running.
    ui.ExpectMessage("Processo Concluído!").Caption(".:: Aviso ::.");
    d->B_VisualizaClick(d->B_Visualiza);
    // 101 and 102: a contract and two declarations each; 103 none (its carrier is a company
    // of the group, its payer has no declaration).
    ASSERT_EQ(d->DocOpenOffice.size(), 6u);
    EXPECT_EQ(d->cont, 6);
    EXPECT_TRUE(fs::exists(dir / "contrato-101.odt"));
    EXPECT_TRUE(fs::exists(dir / "contrato-102.odt"));
    EXPECT_EQ(d->DocOpenOffice[0], (dir / "contrato-101_0.odt").string());
    // The whole XML is compared, which also proves that the escaped brackets around the field name
    // went away with it.
    EXPECT_EQ(Conteudo(d->DocOpenOffice[0]), "<office:text><text:p>Contrato do CT-e 1</text:p></office:text>");
    EXPECT_NE(Conteudo(d->DocOpenOffice[1]).find("Declaração A 1"), std::string::npos);
    EXPECT_NE(Conteudo(d->DocOpenOffice[2]).find("Declaração B 1"), std::string::npos);
    EXPECT_EQ(Conteudo(d->DocOpenOffice[3]), "<office:text><text:p>Contrato do CT-e 2</text:p></office:text>");
    EXPECT_EQ(ui.ShellRequests().size(), 6u);  // each document shown as it is made
    EXPECT_EQ(g_chamadas.size(), 6u);
    // The manager's papers are asked for once per run, not once per CT-e: 101 and 103 both have a
    // freight letter, yet one call is logged.
    EXPECT_EQ((std::vector<std::string>{"CA visualiza", "AB visualiza"}), proprios);
    EXPECT_EQ(d->FindComponent("RBspd_CTE"), nullptr);  // the data sources live for one CT-e

    // Printing: only the declarations, on the current printer, once each.
    g_chamadas.clear();
    proprios.clear();
    // With the contract off, two declarations for 101 and two for 102 give the four launches
    // below. The freight letter box stays checked, so its callback runs too, now with true.
    d->chkContrato->SetChecked(false);
    d->chkAbastecimento->SetChecked(false);
    ui.ExpectMessage("Processo Concluído!");
    d->B_VisualizaClick(d->B_Imprime);
    ASSERT_EQ(g_chamadas.size(), 4u);
    EXPECT_EQ(g_chamadas[0][3], "-p");
    EXPECT_EQ((std::vector<std::string>{"CA imprime"}), proprios);
}

TEST_F(ImpressaoDocumentos, RefusalsBeforeAnythingIsPrinted) {
    // Nothing to print: every box stays disabled and the buttons refuse.
    Dialogo vazio = Aberto({104});
    for (TCheckBox* c : {vazio->chkContrato, vazio->chkDeclaracao, vazio->chkCartaFrete, vazio->chkAbastecimento})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    ui.ExpectMessage("É Necessário Informar um Tipo de Documento!").Type(mtWarning);
    // EAbort is the VCL's silent exception: the handler ends there and the user sees just the
    // warning already shown.
    EXPECT_THROW(vazio->B_VisualizaClick(vazio->B_Imprime), EAbort);

    // A CT-e in normal emission that is not authorised stops the run; a contingency one does not.
    ComOffice();
    // 102 is made the unauthorised one because 101 comes before it: a check made CT-e by CT-e
    // while printing would already have produced the papers of 101.
    erp.Exec("UPDATE KODRU_FIS.CTE SET SITUACAO = 'P' WHERE ID_CTE = 102");
    Dialogo d = Aberto({101, 102});
    ui.ExpectMessage("O CT-e 2 Não esta com situação Autorizada! Por favor Verifique.").Type(mtWarning);
    EXPECT_THROW(d->B_VisualizaClick(d->B_Visualiza), EAbort);
    // Neither the office program nor the manager's callbacks ran, so the whole selection is
    // checked before the first paper.
    EXPECT_TRUE(g_chamadas.empty());
    EXPECT_TRUE(proprios.empty());
    // The status stays 'P'; the form of emission alone lets 102 through, and the run yields its
    // full 2 x 3 documents.
    erp.Exec("UPDATE KODRU_FIS.CTE SET FORMA_EMISSAO = 5 WHERE ID_CTE = 102");
    Dialogo contingencia = Aberto({101, 102});
    ui.ExpectMessage("Processo Concluído!");
    contingencia->B_VisualizaClick(contingencia->B_Visualiza);
    EXPECT_EQ(contingencia->DocOpenOffice.size(), 6u);
}

TEST_F(ImpressaoDocumentos, WithoutTheOfficeProgramOrWithARefusedQueryEachModelIsToldAndTheRunGoesOn) {
    Dialogo d = Aberto({101});
    // Leaves the contract as the one model to fill, so the missing program is reported once and
    // not three times.
    d->chkDeclaracao->SetChecked(false);
    ui.ExpectMessage("Não existe nenhum Software necessário").Containing().Type(mtError);
    ui.ExpectMessage("Processo Concluído!");
    d->B_VisualizaClick(d->B_Visualiza);
    EXPECT_TRUE(d->DocOpenOffice.empty());
    // The run went on after the error: both of the manager's papers were still asked for.
    EXPECT_EQ(proprios.size(), 2u);

    ComOffice();
    // The SQL of a model is data kept in a table, so it is refused unless it is a single SELECT.
    erp.Exec("UPDATE KODRU.MODELO_DOCUMENTO_QUERY SET COMANDO_SQL = 'DELETE FROM KODRU_FIS.CTE' WHERE ID_MODELO_DOCUMENTO = 5");
    Dialogo r = Aberto({101});
    r->chkDeclaracao->SetChecked(false);
    ui.ExpectMessage("A consulta CTE do modelo não é um único comando SELECT").Containing().Type(mtError);
    ui.ExpectMessage("Processo Concluído!");
    r->B_VisualizaClick(r->B_Visualiza);
    // The four CT-e of SetUp are still there, so the DELETE was refused before it reached the
    // database.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.CTE").AsInteger(), 4);
}

TEST_F(ImpressaoDocumentos, TheManagersStepListsTheSelectedCTeAndShowsTheDialog) {
    TQuery sel(nullptr);
    sel.DatabaseName = "DATA_BASE";
    sel.SQL.SetText("SELECT ID_CTE FROM KODRU_FIS.CTE WHERE ID_CTE IN (101, 103) ORDER BY ID_CTE");
    sel.Open();
    // The handler runs while the dialog is modal, the span in which the global pointer refers to
    // it; after the call returns the pointer is null again.
    ui.ExpectModal<TF_eDocImpressaoDocumentos>([&](TF_eDocImpressaoDocumentos& f) {
        EXPECT_EQ(F_eDocImpressaoDocumentos, &f);
        EXPECT_TRUE(f.chkCartaFrete->Enabled());
        EXPECT_TRUE(f.chkContrato->Checked());
        // Closing with mrCancel leaves the manager's step without printing, so no closing message
        // is expected.
        f.SetModalResult(mrCancel);
    });
    ImprimeDocumentosCTe(nullptr, &sel, Gerenciador());
    EXPECT_EQ(F_eDocImpressaoDocumentos, nullptr);
    TQuery lista(nullptr);
    lista.DatabaseName = "DATA_BASE";
    lista.SQL.SetText("SELECT COUNT(*) N FROM KODRU.CLAUSULA_IN WHERE CHAVE = 16");
    lista.Open();
    // The step copied the ids of the query, 101 and 103, to key 16, and they remain there after
    // the dialog closes.
    EXPECT_EQ(lista.FieldByName("N")->AsInteger(), 2);
}

}  // namespace
