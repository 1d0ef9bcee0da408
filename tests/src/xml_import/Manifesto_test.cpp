// The manifestation dialog's event types, the history of a key with its event texts and its
// "&Sincronizar", and the export of stored XML into the company's folder tree.

#include <gtest/gtest.h>

#include "platform/data/DBTables.h"
#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/xml_import/U_HistoricoManifesto.h"
#include "src/xml_import/U_Nota_Entrada_ExportarXml.h"
#include "src/xml_import/U_Notas_Destinadas_Mde.h"
#include "tests/support/ErpDb.h"

using namespace vs::ui;

namespace {

// The position in the list is not the event type: position 0 gives 2, 1 gives 1, 2 gives 3 and 3
// gives 4. The loop runs on to 4 and 5 to pin that these positions past the mapped ones give 0.
TEST(Manifesto, EventPositionsAndTheirTypes) {
    const int esperado[] = {2, 1, 3, 4, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(TF_Notas_Destinadas_Mde::TipoEvento(i), esperado[i]) << i;
}

// Database fixture. db borrows the raw session pointer, so it has to go first; TearDown resets it
// before the base class cleans up, and the declaration order would give the same sequence, since
// members are destroyed in reverse.
class Banco : public UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<TDatabase, TComponentFree> db;
    void SetUp() override {
        UiTest::SetUp();
        session = erp.ConnectPrepared(1);
        db.reset(new TDatabase(nullptr));
        db->SetDatabaseName("Data_Base");
        db->SetHandle(session.get());
    }
    void TearDown() override {
        db.reset();
        UiTest::TearDown();
    }
    // The XML export for January 2024, on company 1.
    std::unique_ptr<TF_Nota_Entrada_ExportarXml, TComponentFree> ExportacaoDeJaneiro() {
        std::unique_ptr<TF_Nota_Entrada_ExportarXml, TComponentFree> f(Create<TF_Nota_Entrada_ExportarXml>(Application));
        f->DataInicialEd->SetDate(EncodeDate(2024, 1, 1));
        f->DataFinalEd->SetDate(EncodeDate(2024, 1, 31));
        // Has to come before the walk below, which reads Q_Empresa without opening it.
        f->AtualizaDados();
        // The loop ends on company 1 and has no other stop, so a test must insert both the company
        // and the user's link to it before calling this helper. AbreNotas then runs with that
        // company as the current row.
        for (f->Q_Empresa->First(); f->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsInteger() != 1;) f->Q_Empresa->Next();
        f->AbreNotas();
        return f;
    }
};

TEST_F(Banco, TheHistoryOfAKeyNewestFirstWithItsEventTexts) {
    const std::string chave = "35240307361529000180550010000482131309172646";
    // Z has no text of its own and shows as empty. The rows go in with rising dates, 10 to 13
    // March, so the expected list is their exact reverse.
    const char* eventos[] = {"2", "CO", "X", "Z"};
    for (int i = 0; i < 4; ++i)
        erp.Insert("KODRU_NFE.HISTORICO_MANIFESTO", {{"ID_HISTORICO_MANIFESTO", i + 1}, {"CHAVE_ACESSO", chave},
                                                     {"EVENTO", eventos[i]}, {"DATA_EVENTO", EncodeDate(2024, 3, 10 + i)}});
    std::unique_ptr<TF_HistoricoManifesto, TComponentFree> f(Create<TF_HistoricoManifesto>(Application));
    EXPECT_EQ(f->B_Grava->Caption(), "&Sincronizar");
    f->Q_Historico->ParamByName("chave")->SetAsString(chave);
    f->Q_Historico->Open();
    std::vector<std::string> textos;
    for (f->Q_Historico->First(); !f->Q_Historico->Eof(); f->Q_Historico->Next())
        textos.push_back(f->Q_Historico->FieldByName("DESCR_EVENTO")->AsString());
    EXPECT_EQ(textos, (std::vector<std::string>{"", "Desacordo", "Confirmação da Operação", "Ciência da Operação"}));
    erp.Insert("KODRU_NFE.HISTORICO_MANIFESTO", {{"ID_HISTORICO_MANIFESTO", 9}, {"CHAVE_ACESSO", chave}, {"EVENTO", "1"},
                                                 {"DATA_EVENTO", EncodeDate(2024, 4, 1)}});
    // The row added after Open becomes visible through this click: the count goes from 4 to 5. The
    // test did not set the form's own chave; after the click it holds the key that was bound to
    // the query.
    f->B_GravaClick(f->B_Grava);
    EXPECT_EQ(f->chave, chave);
    EXPECT_EQ(f->Q_Historico->RecordCount(), 5);
}

TEST_F(Banco, ExportWritesTheStoredBytesOnceIntoTheCompanysTree) {
    // The process id in the folder name keeps runs that overlap on one machine from sharing files.
    const std::string base = vs::os::TempFolder() + "/exporta_xml_" + std::to_string(::getpid());
    erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Sul"}, {"CGC", "12.345.678/0001-99"}});
    erp.Insert("KODRU_FIS.PARAMETRO_LIVROS", {{"CODIGO_EMPRESA", 1}, {"CAMINHO_BASE", base}});
    erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", 1}});
    const std::string chave = "35240107361529000180550010000482131309172646";
    // The entry date is the last day of the period asked for, so the note also proves that the end
    // date is included.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 1}, {"CODIGO_EMPRESA", 1}, {"ORIGEM", "M"},
                                          {"CHAVE_ACESSO_NFE", chave}, {"DATA_ENTRADA", EncodeDate(2024, 1, 31)}});
    const std::string xml = "<nfeProc versao=\"4.00\">Carne | dianteiro</nfeProc>";
    erp.Insert("KODRU_FIS.MDE_XMLNFE", {{"ID_XMLNFE", 1}, {"CHAVE", chave}, {"ARQUIVO_XML", xml}});
    // The folder is the base, the CNPJ reduced to its digits, then year and month:
    // 12.345.678/0001-99 and 31 January 2024 give 12345678000199/2024-01.
    EXPECT_EQ(TF_Nota_Entrada_ExportarXml::PastaExportacao(base, "12.345.678/0001-99", EncodeDate(2024, 1, 31)),
              base + "/12345678000199/2024-01");
    auto f = ExportacaoDeJaneiro();
    ASSERT_EQ(f->Q_Nota_Entrada->RecordCount(), 1);
    ui.ExpectMessage("Não há notas fiscais selecionadas.");
    // Nothing is marked yet, so the click stops at the notice before asking for confirmation.
    f->B_GravaClick(nullptr);
    f->Marca(1);
    ui.ExpectMessage("Deseja exportar o arquivo XML das Notas selecionadas?").Answer(mrYes);
    ui.ExpectMessage("Arquivos exportados com sucesso no caminho \"" + base + "\"!");
    f->B_GravaClick(nullptr);
    const std::string arquivo = base + "/12345678000199/2024-01/NF" + chave + ".xml";
    EXPECT_EQ(vs::os::ReadAllText(arquivo), xml);
    // A finished export unmarks the note, which is why it has to be marked again for the second
    // run.
    EXPECT_EQ(f->Q_Nota_Entrada->FieldByName("Check")->AsInteger(), 0);
    // A second export leaves the first file as it was.
    vs::os::WriteAllText(arquivo, "editado pelo contador");
    f->Marca(1);
    ui.ExpectMessage("Deseja exportar o arquivo XML das Notas selecionadas?").Answer(mrYes);
    ui.ExpectMessage("Arquivos exportados com sucesso").Containing();
    f->B_GravaClick(nullptr);
    // The success message came even though the file was skipped; its edited text shows that
    // nothing was written over it.
    EXPECT_EQ(vs::os::ReadAllText(arquivo), "editado pelo contador");
    DeleteFile(arquivo);
}

// The export as a person works it: the selection buttons tick and untick what the grid shows,
// a click on a row's box marks that row, and the form offers no "Novo" of its own, neither on
// its pop-up menu nor through the item's Insert key.
TEST_F(Banco, ExportSelectionAsTheGridShowsItAndNoNewRecord) {
    erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Sul"}});
    erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", 1}});
    // 43 digits plus the sequence give two keys of the full length of 44 that differ in the last
    // digit.
    for (int seq : {1, 2}) {
        const std::string chave = "3524010736152900018055001000048213130917264" + std::to_string(seq);
        erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", seq}, {"CODIGO_EMPRESA", 1}, {"ORIGEM", "M"},
                                              {"NOTA_ENTRADA", 100 + seq}, {"CHAVE_ACESSO_NFE", chave},
                                              {"DATA_ENTRADA", EncodeDate(2024, 1, 15)}});
        erp.Insert("KODRU_FIS.MDE_XMLNFE", {{"ID_XMLNFE", seq}, {"CHAVE", chave}, {"ARQUIVO_XML", "<nfeProc/>"}});
    }
    auto f = ExportacaoDeJaneiro();
    f->Show();
    TcxGridDBTableView* v = f->view_NotasEntrada;
    // CellText takes the position among the visible columns, so the index is looked up rather than
    // assumed.
    const int marca = v->GetColumnByFieldName("Check")->VisibleIndex();
    ASSERT_EQ(v->RowCount(), 2);
    // Reads the texts off the grid, not the dataset, so the checks cover what the user sees after
    // each button.
    auto marcadas = [&] {
        std::vector<std::string> r;
        for (int i = 0; i < v->RowCount(); ++i) r.push_back(v->CellText(i, marca));
        return r;
    };
    user::Click(f->b_SelecionarTodos);
    EXPECT_EQ(marcadas(), (std::vector<std::string>{"True", "True"}));
    user::Click(f->b_InverterSelecao);
    EXPECT_EQ(marcadas(), (std::vector<std::string>{"False", "False"}));
    // Rows count from 0, so this is the second note. The click also makes it the current record,
    // which the Check value read below relies on.
    user::ClickCell(v, 1, marca);
    EXPECT_EQ(marcadas(), (std::vector<std::string>{"False", "True"}));
    EXPECT_EQ(f->Q_Nota_Entrada->FieldByName("Check")->AsInteger(), 1);
    user::Click(f->b_DesmarcarTodos);
    EXPECT_EQ(marcadas(), (std::vector<std::string>{"False", "False"}));

    EXPECT_FALSE(f->Novo1->Visible());
    EXPECT_TRUE(f->Grava1->Visible());
    const int antes = f->Q_Nota_Entrada->RecordCount();
    // Click runs the item's handler although the item is hidden. An unchanged count and a dataset
    // still in dsBrowse show that no record was begun.
    f->Novo1->Click();  // its shortcut, Insert
    EXPECT_EQ(f->Q_Nota_Entrada->RecordCount(), antes);
    EXPECT_EQ(f->Q_Nota_Entrada->State(), dsBrowse);
    f->Close();
}

TEST_F(Banco, ExportListsNoCustomerReturnAndShowsTheLastManifestation) {
    erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Sul"}});
    erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", 1}});
    erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 7}, {"RAZAO_SOCIAL", "Couros Leste"}, {"CGC", "11222333000181"}});
    const std::string compra = "35240107361529000180550010000482131309172646";
    const std::string devolucao = "35240107361529000180550010000482141309172640";
    int seq = 0;
    // Note 1 is the purchase and note 2 the one that a customer return points at; apart from key
    // and number they are alike, so that link alone decides which is left out.
    for (const std::string& chave : {compra, devolucao}) {
        ++seq;
        erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", seq}, {"CODIGO_EMPRESA", 1}, {"ORIGEM", "M"},
                                              {"CODIGO_FORNECEDOR", 7}, {"IMPORTADA", 1}, {"CHAVE_ACESSO_NFE", chave},
                                              {"DATA_ENTRADA", EncodeDate(2024, 1, 15)}});
        erp.Insert("KODRU_FIS.MDE_XMLNFE", {{"ID_XMLNFE", seq}, {"CHAVE", chave}, {"ARQUIVO_XML", "<nfeProc/>"}});
    }
    erp.Insert("KODRU_VEN.DEVOLUCAO_CLIENTE", {{"ID_DEVOLUCAO_CLIENTE", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 2}});
    // the newest event is the one shown
    erp.Insert("KODRU_NFE.HISTORICO_MANIFESTO", {{"ID_HISTORICO_MANIFESTO", 1}, {"CHAVE_ACESSO", compra}, {"EVENTO", "1"}});
    // These rows carry no date, so the higher id is what makes event 2 the newest, shown as
    // Ciência da Operação.
    erp.Insert("KODRU_NFE.HISTORICO_MANIFESTO", {{"ID_HISTORICO_MANIFESTO", 2}, {"CHAVE_ACESSO", compra}, {"EVENTO", "2"}});
    auto f = ExportacaoDeJaneiro();
    ASSERT_EQ(f->Q_Nota_Entrada->RecordCount(), 1);
    TDataSet* q = f->Q_Nota_Entrada;
    EXPECT_EQ(q->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsInteger(), 1);
    EXPECT_EQ(q->FieldByName("CODIGO_CLIENTE_FORNECEDOR")->AsInteger(), 7);
    EXPECT_EQ(q->FieldByName("NOME_CLIENTE_FORNECEDOR")->AsString(), "Couros Leste");
    EXPECT_EQ(q->FieldByName("IMPORTADA_D")->AsString(), "Sim");
    EXPECT_EQ(q->FieldByName("MDE")->AsString(), "Sim");
    EXPECT_EQ(q->FieldByName("ULTIMO_EVENTO")->AsString(), "Ciência da Operação");
}

}  // namespace
