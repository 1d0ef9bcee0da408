// Document-model printing: an office model filled once per row of its master query (the XML of
// each produced file checked), shown and printed through the office program, refused when the
// office program is missing or a query of the model is not one SELECT; the model's parameters.

#include "src/edoc/U_ImprimeDocumento.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/os/Office.h"
#include "platform/os/Zip.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"
#include "tests/src/edoc/AmbienteOffice.h"
#include "tests/support/ErpDb.h"

namespace {

namespace fs = std::filesystem;
using Dialogo = std::unique_ptr<TF_ImprimeDocumento, TComponentFree>;

// Each entry is the argument list of one office call, kept by the test environment rather than
// started for real. The tests rely on two positions: element 3 holds the option (--convert-to or
// -p) and the last element is the document.
std::vector<std::vector<std::string>>& g_chamadas = edoc_test::AmbienteOffice::Chamadas();

// Builds the smallest model the tests need and returns its bytes, so it can go into the MODELO
// column. The file it writes, modelo.odt, is only a by-product: the code under test writes its own
// copy under the name taken from NOME_ARQUIVO.
std::string Odt(const fs::path& dir) {
    std::string f = (dir / "modelo.odt").string();
    vs::os::ZipWriter w(f);
    // An OpenDocument package starts with an uncompressed mimetype entry, so this Add has to stay
    // ahead of content.xml.
    w.Add("mimetype", "application/vnd.oasis.opendocument.text", false);
    // One paragraph carries every marker case: a column named in upper and in lower case, a marker
    // cut in two by a text:span, the same column twice, and a name the query does not return.
    // Markers are XML-escaped, as an office program saves them.
    w.Add("content.xml",
          "<office:text><text:p>Cliente &lt;&lt;RAZAO_SOCIAL&gt;&gt; (&lt;&lt;codigo_cliente&gt;&gt;) de "
          "&lt;&lt;CI<text:span>DADE&gt;&gt;</text:span>, &lt;&lt;RAZAO_SOCIAL&gt;&gt;; &lt;&lt;SEM_COLUNA&gt;&gt;</text:p>"
          "</office:text>");
    // A zip archive gets its directory at the end, so reading the file back before Close would
    // give an incomplete archive.
    w.Close();
    std::ifstream in(f, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Fixture with one usable model, number 5, its query, four parameters of different kinds and three
// clients. The tests change these rows with SQL instead of building other models, so a changed
// value here shifts expected captions, heights and document counts further down.
class ImprimeDocumento : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    edoc_test::AmbienteOffice office{"vs_modelo"};
    // Bound to a member of office, so office has to be declared first: members are initialised in
    // declaration order.
    const fs::path& dir = office.dir;

    void SetUp() override {
        UiTest::SetUp();

        // The user reaches a model through folder and group: folder 1 belongs to group 3, and
        // group 3 lists the user. Model 5 lies in folder 1.
        erp.Insert("KODRU.GRUPO_DOCUMENTO_PASTA", {{"ID_GRUPO_DOCUMENTO_PASTA", 1}, {"ID_GRUPO_DOCUMENTO", 3}});
        erp.Insert("KODRU.GRUPO_DOCUMENTO_USUARIO", {{"ID_GRUPO_DOCUMENTO", 3}, {"USUARIO", erp.User()}});
        std::string odt = Odt(dir);
        // NOME_ARQUIVO mixes both kinds of slash, parent folders and an asterisk on purpose. It
        // must end up as contrato_final.odt directly inside the test folder.
        erp.Insert("KODRU.MODELO_DOCUMENTO", {{"ID_MODELO_DOCUMENTO", 5}, {"DESCRICAO", "CONTRATO"}, {"TIPO", "D"},
                                              {"NOME_ARQUIVO", "..\\..\\etc/contrato*final.odt"},
                                              {"MODELO", Variant(TBytes(odt.begin(), odt.end()))},
                                              {"ID_GRUPO_DOCUMENTO_PASTA", 1}});
        // Folder 99 has no group row, so this model exists but must not be found by the user.
        erp.Insert("KODRU.MODELO_DOCUMENTO", {{"ID_MODELO_DOCUMENTO", 6}, {"DESCRICAO", "OUTRO GRUPO"}, {"TIPO", "D"},
                                              {"ID_GRUPO_DOCUMENTO_PASTA", 99}});
        // A client is chosen by city or by its code being in key list 20. That number is the ORDEM
        // of the list parameter CLIENTES_EXTRA, so the two have to be changed together.
        erp.Insert("KODRU.MODELO_DOCUMENTO_QUERY",
                   {{"ID_MODELO_DOCUMENTO_QUERY", 1}, {"ID_MODELO_DOCUMENTO", 5}, {"NOME", "CLIENTES"},
                    {"COMANDO_SQL", "SELECT CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE FROM KODRU_FIN.CLIENTE "
                                    "WHERE CIDADE = :CIDADE OR TO_CHAR(CODIGO_CLIENTE) IN (SELECT CARACTER FROM "
                                    "KODRU.CLAUSULA_IN WHERE CHAVE = 20) ORDER BY CODIGO_CLIENTE"}});
        // With no value passed, the default Bage selects clients 7 and 8, which is where the two
        // documents of the preview test come from.
        erp.Insert("KODRU.MODELO_DOCUMENTO_PARAMETRO", {{"ID_MODELO_DOCUMENTO", 5}, {"NOME", "CIDADE"}, {"LABEL", "Cidade"},
                                                        {"TIPO", "Caracter"}, {"VALOR_DEFAULT", "Bage"}, {"ORDEM", 1}});
        erp.Insert("KODRU.MODELO_DOCUMENTO_PARAMETRO", {{"ID_MODELO_DOCUMENTO", 5}, {"NOME", "CLIENTES_EXTRA"},
                                                        {"LABEL", "Outros"}, {"TIPO", "Lista de Valores"}, {"ORDEM", 20}});
        // An internal parameter: the dialog must create neither a label nor an input for it.
        erp.Insert("KODRU.MODELO_DOCUMENTO_PARAMETRO", {{"ID_MODELO_DOCUMENTO", 5}, {"NOME", "INTERNO"},
                                                        {"TIPO", "Caracter"}, {"PARAMETRO_INTERNO", 1}, {"ORDEM", 3}});
        // The type Imagem has no input control, so this row yields a label and nothing to type in.
        erp.Insert("KODRU.MODELO_DOCUMENTO_PARAMETRO", {{"ID_MODELO_DOCUMENTO", 5}, {"NOME", "ESTRANHO"},
                                                        {"LABEL", "?"}, {"TIPO", "Imagem"}, {"ORDEM", 4}});
        // The ampersand in the first name checks that values are escaped when they are put into
        // the XML.
        const std::tuple<int, const char*, const char*> clientes[] = {
            {7, "Mercado & Filhos", "Bage"}, {8, "Casa Nova", "Bage"}, {9, "Longe", "Pelotas"}};
        for (auto& [c, nome, cidade] : clientes)
            erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", c}, {"RAZAO_SOCIAL", nome}, {"CIDADE", cidade}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("DATA_BASE");
        // The database object gets a bare pointer while the fixture keeps the ownership. As db is
        // declared after session, it is destroyed first and never outlives the session it points
        // to.
        db.SetHandle(session.get());
    }
    // Tests call this themselves, because the refusal test needs a first run in which no office
    // program is found.
    void ComOffice() { office.ComOffice(); }
    // Created without an owner, so the smart pointer alone releases the dialog.
    Dialogo Novo() { return Dialogo(new TF_ImprimeDocumento(nullptr)); }
    std::string Conteudo(const std::string& arquivo) { return vs::os::ZipReader(arquivo).Read("content.xml"); }
};

TEST_F(ImprimeDocumento, PreviewFillsOneDocumentPerRowAndShowsItsPdf) {
    ComOffice();
    Dialogo d = Novo();
    // The message appears inside the call below, so its answer has to be registered beforehand.
    ui.ExpectMessage("Processo Concluído!").Caption(".:: Aviso ::.");
    d->VisualizaDocumentoSemTela(5, {}, d->B_Visualiza);
    ASSERT_EQ(d->DocOpenOffice.size(), 2u);
    std::string modelo = (dir / "contrato_final.odt").string();
    EXPECT_TRUE(fs::exists(modelo));  // the stored name without its folders and odd characters
    // The row index and extension are appended to the complete model name, which gives
    // contrato_final.odt0.odt for the first row.
    EXPECT_EQ(d->DocOpenOffice[0], modelo + "0.odt");
    // The value of the split marker goes where the marker began, before the span, and the span
    // stays behind empty so the markup remains balanced. The marker without a column is left as it
    // was, still escaped.
    EXPECT_EQ(Conteudo(d->DocOpenOffice[0]),
              "<office:text><text:p>Cliente Mercado &amp; Filhos (7) de Bage<text:span></text:span>, Mercado &amp; "
              "Filhos; &lt;&lt;SEM_COLUNA&gt;&gt;</text:p></office:text>");
    EXPECT_NE(Conteudo(d->DocOpenOffice[1]).find("Casa Nova (8)"), std::string::npos);
    // Both documents are converted by a single office call, with the second file as the last
    // argument. Printing, in contrast, makes one call per document.
    ASSERT_EQ(g_chamadas.size(), 1u);
    EXPECT_EQ(g_chamadas[0][3], "--convert-to");
    EXPECT_EQ(g_chamadas[0].back(), d->DocOpenOffice[1]);
    // Each PDF is opened by its own shell request, hence two requests for one conversion.
    ASSERT_EQ(ui.ShellRequests().size(), 2u);
    EXPECT_EQ(ui.ShellRequests()[0].File, modelo + "0.pdf");
    EXPECT_EQ(d->FindComponent("RBqry_CLIENTES"), nullptr);  // the data sources live for one run
}

TEST_F(ImprimeDocumento, PrintGoesToTheChosenPrinterWithTheCopies) {
    ComOffice();
    Dialogo d = Novo();
    ui.ExpectPrintDialog();
    ui.ExpectMessage("Processo Concluído!");
    // A list parameter reaches the model's SQL as rows of the key list under its order.
    d->ImprimeDocumentoSemTela(5, {{"CIDADE", Variant("Nenhuma")}, {"CLIENTES_EXTRA", Variant("9\r\n8")}}, d->B_Imprime);
    ASSERT_EQ(g_chamadas.size(), 2u);
    EXPECT_EQ(g_chamadas[0][3], "-p");
    EXPECT_EQ(g_chamadas[0].back(), (dir / "contrato_final.odt0.odt").string());
    // After printing the list of produced files is emptied, whereas a preview leaves its two
    // entries in place.
    EXPECT_TRUE(d->DocOpenOffice.empty());
}

TEST_F(ImprimeDocumento, RefusedWithoutTheOfficeProgramOrWithAQueryThatIsNotOneSelect) {
    Dialogo d = Novo();
    // ComOffice has not been called yet, so this run finds no office program.
    ui.ExpectMessage(
          "Não existe nenhum Software necessário para visualizar o documento!\rVerifique a instalação do Microsoft "
          "Office ou OpenOffice")
        .Type(mtError);
    d->VisualizaDocumentoSemTela(5, {}, d->B_Visualiza);
    // The refusal comes before the model is written to disk, so no file is left behind.
    EXPECT_FALSE(fs::exists(dir / "contrato_final.odt"));

    ComOffice();
    // Four ways to miss the rule of one plain SELECT: another command, a SELECT followed by a
    // second command, a PL/SQL block, and a SELECT that locks its rows with FOR UPDATE.
    for (const char* sql : {"DELETE FROM KODRU_FIN.CLIENTE", "SELECT 1 FROM DUAL; DELETE FROM KODRU_FIN.CLIENTE",
                            "BEGIN DELETE FROM KODRU_FIN.CLIENTE; END;",
                            "SELECT * FROM KODRU_FIN.CLIENTE FOR UPDATE"}) {
        erp.Exec("UPDATE KODRU.MODELO_DOCUMENTO_QUERY SET COMANDO_SQL = :S", {{"S", Variant(sql)}});
        ui.ExpectMessage("A consulta CLIENTES do modelo não é um único comando SELECT").Containing().Type(mtError);
        d->VisualizaDocumentoSemTela(5, {}, d->B_Visualiza);
        // All three clients must still be there after each attempt, which proves that the refused
        // text was not run, not even in part.
        EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIN.CLIENTE").AsInteger(), 3) << sql;
    }
    EXPECT_TRUE(g_chamadas.empty());
}

// The managers' commitment term: the company's term model printed with the loads of the
// invoices of key list 1, one per line; without a model the user is told to set one up.
TEST_F(ImprimeDocumento, CommitmentTermPrintsTheCompanysModelWithTheLoadsOfTheSelectedInvoices) {
    ComOffice();
    erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}});
    // Shows whether the selection callback ran. It must stay false while the company has no model,
    // because the check for the model comes before the selection.
    bool preenchida = false;
    auto seleciona = [&] {
        preenchida = true;
        // Key lists are rows in a table, so the old content is cleared first; otherwise invoices
        // from an earlier call would be added to the selection.
        LimpaClausulaIn(1);
        for (int nota : {30, 31, 32}) InsereClausulaIn(1, Variant(nota));
    };
    ui.ExpectMessage("É necessário parametrizar o documento referente ao Termo de Compromisso nos Parâmetros Comerciais "
                     "aba Faturamento. Verifique!")
        .Type(mtWarning);
    // The warning has already told the user what is missing, and EAbort then ends the action
    // without a second message.
    EXPECT_THROW(ImprimeTermoCompromisso(1, seleciona), EAbort);
    EXPECT_FALSE(preenchida);

    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET ID_DOCUMENTO_TERMO_COMPROMISSO = 5");
    // The loads are handed over under the name SEQUENCIAL_ROMANEIO, so the list parameter is
    // renamed to receive them. Its ORDEM stays 20, and so does the key list its values are written
    // to.
    erp.Exec("UPDATE KODRU.MODELO_DOCUMENTO_PARAMETRO SET NOME = 'SEQUENCIAL_ROMANEIO' WHERE NOME = 'CLIENTES_EXTRA'");
    // DISTINCT matters here: invoices 30 and 31 share load 55 and client 7, and without it that
    // client would get two terms.
    erp.Exec("UPDATE KODRU.MODELO_DOCUMENTO_QUERY SET COMANDO_SQL = 'SELECT DISTINCT C.CODIGO_CLIENTE, C.RAZAO_SOCIAL, "
             "C.CIDADE FROM KODRU_FIN.CLIENTE C, KODRU_MAT.NOTA_SAIDA N WHERE N.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND "
             "TO_CHAR(N.SEQUENCIAL_ROMANEIO) IN (SELECT CARACTER FROM KODRU.CLAUSULA_IN WHERE CHAVE = 20) "
             "ORDER BY C.CODIGO_CLIENTE'");
    // two loads: the first with two invoices, the second with one; an invoice not selected
    const std::tuple<int, int, int> notas[] = {{30, 55, 7}, {31, 55, 7}, {32, 56, 9}, {33, 57, 8}};
    // Invoices 30 to 32 lead to loads 55 and 56, and so to clients 7 and 9. Invoice 33 is not
    // selected, so client 8 must not appear.
    for (auto& [nota, carga, cliente] : notas)
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", nota}, {"ID_NOTA_FISCAL", nota},
                                            {"SEQUENCIAL_ROMANEIO", carga}, {"CODIGO_CLIENTE", cliente}});
    ui.ExpectPrintDialog();
    ui.ExpectMessage("Processo Concluído!");
    ImprimeTermoCompromisso(1, seleciona);
    EXPECT_TRUE(preenchida);
    EXPECT_EQ(F_ImprimeDocumento, nullptr);  // released after the run
    ASSERT_EQ(g_chamadas.size(), 2u);  // the two clients of loads 55 and 56
    EXPECT_NE(Conteudo(g_chamadas[0].back()).find("Mercado &amp; Filhos (7)"), std::string::npos);
    EXPECT_NE(Conteudo(g_chamadas[1].back()).find("Longe (9)"), std::string::npos);

    // no load among the selected invoices: nothing at all
    g_chamadas.clear();
    ImprimeTermoCompromisso(1, [] { LimpaClausulaIn(1); });
    EXPECT_TRUE(g_chamadas.empty());
}

TEST_F(ImprimeDocumento, ModelChoiceBuildsTheParameterControls) {
    Dialogo d = Novo();
    d->edtDocumento->SetText("6");  // a model outside the user's groups
    ui.ExpectMessage("Atenção! Documento não localizado. Por favor verifique.").Type(mtWarning);
    // The handler is called directly, as the test does not move the focus. An unknown model and
    // one the user may not see get the same warning.
    EXPECT_THROW(d->edtDocumentoExit(d->edtDocumento), EAbort);
    EXPECT_EQ(d->lblDocumento->Caption(), "<Nenhum>");

    d->edtDocumento->SetText("5");
    d->edtDocumentoExit(d->edtDocumento);
    EXPECT_EQ(d->lblDocumento->Caption(), "CONTRATO");
    // Each input control is named after its parameter, which is how it is found here and below.
    // Its label has the same name with lbl in front.
    auto* cidade = dynamic_cast<TEdit*>(d->FindComponent("CIDADE"));
    ASSERT_NE(cidade, nullptr);
    EXPECT_EQ(cidade->Text(), "Bage");
    auto* lista = dynamic_cast<TMemo*>(d->FindComponent("CLIENTES_EXTRA"));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->Hint(), "Pressione Ctrl+ENTER para adicionar itens");
    EXPECT_EQ(d->FindComponent("INTERNO"), nullptr);
    EXPECT_EQ(d->FindComponent("lblINTERNO"), nullptr);
    EXPECT_NE(d->FindComponent("lblESTRANHO"), nullptr);
    EXPECT_EQ(d->FindComponent("ESTRANHO"), nullptr);
    // The bare box is 25 high, as the last check shows. CIDADE, ESTRANHO and CLIENTES_EXTRA add a
    // row of 25 each and 28 more come on top, 128 in total; the internal parameter adds nothing.
    EXPECT_EQ(d->gbParametros->Height(), 25 + 3 * 25 + 28);

    d->edtDocumento->SetText("");
    // Clearing the model number removes the controls built for the previous model, so parameters
    // of two models cannot mix.
    d->edtDocumentoExit(d->edtDocumento);
    EXPECT_EQ(d->FindComponent("CIDADE"), nullptr);
    EXPECT_EQ(d->gbParametros->Height(), 25);
}

TEST_F(ImprimeDocumento, ParameterSearchesAndDescriptions) {
    // PESQUISA marks a query that serves a parameter's search and does not fill the document. Its
    // first column gives the value, its second the description.
    erp.Insert("KODRU.MODELO_DOCUMENTO_QUERY", {{"ID_MODELO_DOCUMENTO_QUERY", 2}, {"ID_MODELO_DOCUMENTO", 5},
                                                {"NOME", "PSQ_CLIENTE"}, {"PESQUISA", 1},
                                                {"COMANDO_SQL", "SELECT CODIGO_CLIENTE, RAZAO_SOCIAL FROM KODRU_FIN.CLIENTE"}});
    // This search depends on another parameter: CIDADE is read from the dialog at the moment the
    // search is opened.
    erp.Insert("KODRU.MODELO_DOCUMENTO_QUERY",
               {{"ID_MODELO_DOCUMENTO_QUERY", 3}, {"ID_MODELO_DOCUMENTO", 5}, {"NOME", "PSQ_LISTA"}, {"PESQUISA", 1},
                {"COMANDO_SQL", "SELECT CODIGO_CLIENTE, RAZAO_SOCIAL FROM KODRU_FIN.CLIENTE WHERE CIDADE = :CIDADE "
                                "ORDER BY CODIGO_CLIENTE"}});
    erp.Insert("KODRU.MODELO_DOCUMENTO_PARAMETRO", {{"ID_MODELO_DOCUMENTO", 5}, {"NOME", "CLIENTE"}, {"LABEL", "Cliente"},
                                                    {"TIPO", "Numérico"}, {"ORDEM", 2}, {"PESQUISA_DESCRICAO", 1},
                                                    {"ID_MODELO_DOCUMENTO_QUERY", 2}});
    erp.Exec("UPDATE KODRU.MODELO_DOCUMENTO_PARAMETRO SET PESQUISA_DESCRICAO = 1, ID_MODELO_DOCUMENTO_QUERY = 3 "
             "WHERE NOME = 'CLIENTES_EXTRA'");
    // The dialog uses this global search form, so it has to exist before a search starts. The test
    // owns it and both frees and resets it at the end.
    F_PesquisaGlobal5 = Create<TF_PesquisaGlobal5>(Application);
    Dialogo d = Novo();
    d->edtDocumento->SetText("5");
    d->edtDocumentoExit(d->edtDocumento);
    auto* cliente = dynamic_cast<TEdit*>(d->FindComponent("CLIENTE"));
    auto* descricao = dynamic_cast<TLabel*>(d->FindComponent("lblPsqCLIENTE"));
    ASSERT_TRUE(cliente && descricao);
    cliente->SetText("8");
    // Setting the text does not look up the description; leaving the field does, so the event is
    // fired by hand.
    cliente->OnExit(cliente);
    EXPECT_EQ(descricao->Caption(), "Casa Nova");

    ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
        p.Query->Last();
        vs::ui::user::Click(p.B_OK);
    });
    // Key handlers take the key by reference, so a variable is needed instead of the constant.
    Word f3 = VK_F3;
    cliente->OnKeyDown(cliente, f3, TShiftState{});
    // Choosing a row fills in the code and refreshes the description without another exit event.
    EXPECT_EQ(cliente->Text(), "9");
    EXPECT_EQ(descricao->Caption(), "Longe");

    // The list's search reads the other parameters' values as bound parameters.
    dynamic_cast<TEdit*>(d->FindComponent("CIDADE"))->SetText("Bage' OR 'x' = 'x");
    ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
        // Compared as one value, the odd text matches no city, so there are no rows. Were it
        // pasted into the SQL, the condition would hold for every client and three rows would
        // appear.
        EXPECT_EQ(p.Query->RecordCount(), 0);
        vs::ui::user::Click(p.B_Cancela);
    });
    static_cast<TSpeedButton*>(d->FindComponent("psqCLIENTES_EXTRA"))->Click();
    dynamic_cast<TEdit*>(d->FindComponent("CIDADE"))->SetText("Bage");
    ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
        // With a plain Bage the same search finds clients 7 and 8. OK is pressed on the first row,
        // so 7 goes into the list.
        EXPECT_EQ(p.Query->RecordCount(), 2);
        vs::ui::user::Click(p.B_OK);
    });
    static_cast<TSpeedButton*>(d->FindComponent("psqCLIENTES_EXTRA"))->Click();
    EXPECT_EQ(dynamic_cast<TMemo*>(d->FindComponent("CLIENTES_EXTRA"))->Text(), "7");
    F_PesquisaGlobal5->Free();
    F_PesquisaGlobal5 = nullptr;
}

// The stored name may carry folders of either slash style. Only the last part is kept, a semicolon
// becomes an underscore, and spaces and hyphens stay. A leading dot is dropped, and when nothing
// usable remains the name is modelo.
TEST(NomeArquivoModelo, KeepsAPlainFileName) {
    struct Caso {
        const char *nome, *esperado;
    } casos[] = {{"contrato.odt", "contrato.odt"}, {"C:\\modelos\\termo final.docx", "termo final.docx"},
                 {"../../x;rm -rf.odt", "x_rm -rf.odt"}, {"..", "modelo"}, {"", "modelo"}, {".bashrc", "bashrc"}};
    for (const Caso& c : casos) EXPECT_EQ(NomeArquivoModelo(c.nome), c.esperado) << c.nome;
}

}  // namespace
