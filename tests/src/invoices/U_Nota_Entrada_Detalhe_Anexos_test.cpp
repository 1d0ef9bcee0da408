// The invoice editor's attachments: the list joins the invoice's own files with those of its
// payable titles; a file picked in the dialog is stored as a BLOB with the row and comes back
// byte for byte as a private copy handed to the shell's "open"; too big a file, a missing file
// or description, and stored programs are refused.

#include "src/invoices/U_Nota_Entrada_Detalhe_Anexos.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/os/Files.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "tests/platform/os/TempFolder.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"

using namespace vs::ui;

namespace vs::test {
namespace {

// These tests follow an attachment from a file on disk through the dialog and the tab into the
// database, and from there to the shell. Arquivo makes the files to pick and Titulo makes payable
// titles that carry a file of their own. In the tests that use dialogs, ExpectModal only registers
// what to do in a window; the lambdas run later, inside f->AlteraRegistro, which opens the editor.
// The other tests work on Q_NotaEntradaAnexos directly, without showing the editor.
class AnexosNotaEntrada : public NotaEntradaEditorTest {
protected:
    TAnexosNotaEntrada* Tab() { return f->Abas->Anexos; }
    std::string Arquivo(const std::string& nome, std::size_t tamanho) {
        TBytes b(tamanho);
        // The bytes run 3, 10, 17 and so on, wrapping at 256 (i = 37 gives 262, stored as 6). As 7
        // is odd, all 256 values occur before the pattern repeats, zero and line-break bytes among
        // them, so a text conversion or a cut at a zero would show in the comparison.
        for (std::size_t i = 0; i < tamanho; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
        vs::os::WriteAllBytes(pasta / nome, b);
        return pasta / nome;
    }
    void Titulo(double id, const std::string& numero, const Variant& nota) {
        erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", id}, {"NUMERO_TITULO", numero}, {"SEQUENCIAL_NOTA_ENTRADA", nota}});
        // The attachment id is ten times the title's: titles 1 to 4 get 10 to 40, clear of the ids
        // 1, 2 and 5 that the tests give to the invoices' own files.
        erp.Insert("KODRU_FIN.TITULO_PAGAR_ANEXOS", {{"ID_TITULO_PAGAR_ANEXOS", id * 10}, {"SEQUENCIAL_TITULO_PAGAR", id},
                                                     {"DESCRICAO", "Boleto " + numero}, {"NOME_ARQUIVO", "boleto" + numero + ".pdf"},
                                                     {"ARQUIVO", Variant(TBytes{'%', 'P', 'D', 'F'})}});
    }
    TempFolder pasta;
};

TEST_F(AnexosNotaEntrada, TheListJoinsTheInvoiceFilesWithThoseOfItsTitlesInstallmentsAndCattleSettlements) {
    double a = NotaGravada();
    double b = NotaGravada({{"NOTA_ENTRADA", 4321}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_ANEXOS", {{"ID_NOTA_ENTRADA_ANEXOS", 1}, {"SEQUENCIAL_NOTA_ENTRADA", a},
                                                 {"DESCRICAO", "Pedido"}, {"NOME_ARQUIVO", "pedido.pdf"}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_ANEXOS", {{"ID_NOTA_ENTRADA_ANEXOS", 2}, {"SEQUENCIAL_NOTA_ENTRADA", b},
                                                 {"DESCRICAO", "Outra"}, {"NOME_ARQUIVO", "outra.pdf"}});
    Titulo(1, "T-1", a);  // direct, invoice a has no installments
    Titulo(2, "T-2", a);  // direct but pays a cattle settlement of invoice a: listed once, by the settlement
    erp.Insert("KODRU_PEC.ACERTO", {{"ID_ACERTO", 9}});
    erp.Insert("KODRU_PEC.ACERTO_NOTA_FISCAL", {{"ID_ACERTO", 9}, {"SEQUENCIAL_NOTA_ENTRADA", a}});
    erp.Insert("KODRU_PEC.ACERTO_FORMA_PAGAMENTO", {{"ID_ACERTO", 9}, {"SEQUENCIAL_TITULO_PAGAR", 2}});
    Titulo(3, "T-3", Variant::Null());  // through invoice b's installments
    Titulo(4, "T-4", b);                // direct, but b has installments: not listed
    // The database makes installment rows for titles inserted with an invoice; these cases are
    // about titles linked directly, so only the one installment below stays.
    erp.Exec("DELETE FROM KODRU_MAT.VENCIMENTOS_NOTA");
    // Has to come after the delete, which would take it away too. This single row ties title 3 to
    // invoice b, and by giving b an installment it also keeps title 4 out of the list.
    erp.Insert("KODRU_MAT.VENCIMENTOS_NOTA", {{"SEQUENCIAL_NOTA_ENTRADA", b}, {"SEQUENCIAL_TITULO_PAGAR", 3}});

    // Flattens each row to TIPO|ORIGEM|NOME_ARQUIVO|ID_ANEXO|ID_NOTA_ENTRADA_ANEXOS. The multiset
    // makes the order irrelevant but still counts a title listed twice, which matters for title 2,
    // tied to invoice a in two ways. Title rows end in a bare "|" because they have no
    // ID_NOTA_ENTRADA_ANEXOS.
    auto lista = [&](double nota) {
        TQuery* q = f->Q_NotaEntradaAnexos;
        // Closed first so that the query runs again with the new invoice key.
        q->Close();
        q->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetValue(Variant(nota));
        q->Open();
        std::multiset<std::string> r;
        for (q->First(); !q->Eof(); q->Next())
            r.insert(q->FieldByName("TIPO")->AsString() + "|" + q->FieldByName("ORIGEM")->AsString() + "|" +
                     q->FieldByName("NOME_ARQUIVO")->AsString() + "|" + q->FieldByName("ID_ANEXO")->AsString() + "|" +
                     q->FieldByName("ID_NOTA_ENTRADA_ANEXOS")->AsString());
        q->Close();
        return r;
    };
    EXPECT_EQ(lista(a), (std::multiset<std::string>{"N|Nota Entrada|pedido.pdf|1|1", "T|Título - T-1|boletoT-1.pdf|10|",
                                                      "T|Título - T-2|boletoT-2.pdf|20|"}));
    EXPECT_EQ(lista(b), (std::multiset<std::string>{"N|Nota Entrada|outra.pdf|2|2", "T|Título - T-3|boletoT-3.pdf|30|"}));
}

TEST_F(AnexosNotaEntrada, AFilePickedIsStoredWithTheRowAndOpensAsAPrivateCopyThroughTheShell) {
    double k = NotaGravada();
    // 70000 bytes is more than 65536, so contents cut at 64 KB would fail the comparison below.
    std::string origem = Arquivo("nota fiscal.pdf", 70000);
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // Registered before the click on B_AdicionaAnexos, because that click doesn't return until
        // the attachment dialog has closed.
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Anexos_Novo>([&](TF_Nota_Entrada_Detalhe_Anexos_Novo& x) {
            // The answer must be waiting before the click, which opens the file dialog.
            ui.ExpectOpenDialog().Answer(origem);
            user::Click(x.B_Anexo);
            // Only the file name is kept in the row, without the folder it was picked from.
            EXPECT_EQ(x.MainTable->FieldByName("NOME_ARQUIVO")->AsString(), "nota fiscal.pdf");
            user::Fill(x.edtDescricao, "DANFE digitalizado");
            user::Click(x.B_Grava);
        });
        user::SelectPage(d.PageControl1, d.tabAnexos);
        user::Click(Tab()->B_AdicionaAnexos);
        // A failed ASSERT leaves only this lambda, not the whole test.
        ASSERT_EQ(d.Q_NotaEntradaAnexos->RecordCount(), 1);
        EXPECT_TRUE(Tab()->B_ModificaAnexos->Enabled());
        // The save above was the attachment dialog's; this one is the editor's. The table is read
        // only once both windows have closed.
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    auto r = erp.Rows("SELECT SEQUENCIAL_NOTA_ENTRADA, DESCRICAO, NOME_ARQUIVO, ARQUIVO FROM KODRU_MAT.NOTA_ENTRADA_ANEXOS");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].AsFloat(), k);
    EXPECT_EQ(r[0][1].AsString(), "DANFE digitalizado");
    EXPECT_EQ(r[0][3].AsBytes(), vs::os::ReadAllBytes(origem));

    // Opening writes the stored bytes to a new folder of the user's own and asks the shell to open.
    TQuery* q = f->Q_NotaEntradaAnexos;
    q->Close();
    q->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetValue(Variant(k));
    q->Open();
    // The handler is called directly and acts on the query's current row, the only one here. It
    // runs twice to show that each opening gets a folder of its own: the file name stays the same
    // while the paths differ.
    Tab()->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr);
    Tab()->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr);
    ASSERT_EQ(ui.ShellRequests().size(), 2u);
    std::string p1 = ui.ShellRequests()[0].File, p2 = ui.ShellRequests()[1].File;
    EXPECT_EQ(ui.ShellRequests()[0].Operation, "open");
    EXPECT_EQ(ExtractFileName(p1), "nota fiscal.pdf");
    EXPECT_NE(ExtractFilePath(p1), ExtractFilePath(p2));
    EXPECT_EQ(vs::os::ReadAllBytes(p1), vs::os::ReadAllBytes(origem));
    struct stat st {};
    ASSERT_EQ(::stat(p1.c_str(), &st), 0);
    // The mask drops the file-type bits of st_mode. Octal 0600 leaves reading and writing to the
    // owner and nothing to group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The folders were made by the openings and not by Arquivo, so the test removes them itself.
    for (const std::string& p : {p1, p2}) std::filesystem::remove_all(ExtractFileDir(p));
    q->Close();
}

TEST_F(AnexosNotaEntrada, DescriptionOnlyChangesKeepTheStoredBytesAndTitleFilesAreReadOnly) {
    double k = NotaGravada();
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_ANEXOS", {{"ID_NOTA_ENTRADA_ANEXOS", 5}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"DESCRICAO", "Antiga"},
                                                 {"NOME_ARQUIVO", "a.pdf"}, {"ARQUIVO", Variant(TBytes{1, 2, 3})}});
    Titulo(1, "T-1", k);
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        user::SelectPage(d.PageControl1, d.tabAnexos);
        TQuery* q = d.Q_NotaEntradaAnexos;
        // Id 10 is the file of title 1. It belongs to the title and not to the invoice, so the tab
        // must not offer to change or delete it.
        ASSERT_TRUE(q->Locate("ID_ANEXO", Variant(10)));
        EXPECT_FALSE(Tab()->B_ModificaAnexos->Enabled());
        EXPECT_FALSE(Tab()->B_ExcluiAnexos->Enabled());
        user::ClickMenu(Tab()->MenuItem19);  // disabled button: nothing opens
        ASSERT_TRUE(q->Locate("ID_ANEXO", Variant(5)));
        EXPECT_TRUE(Tab()->B_ModificaAnexos->Enabled());
        // Registered only after the menu click above, so it serves the click on B_ModificaAnexos.
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Anexos_Novo>([&](TF_Nota_Entrada_Detalhe_Anexos_Novo& x) {
            // No file is picked this time, so saving must leave ARQUIVO as it was; the bytes 1, 2,
            // 3 are checked at the end.
            user::Fill(x.edtDescricao, "Nova");
            user::Click(x.B_Grava);
        });
        user::Click(Tab()->B_ModificaAnexos);
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    auto r = erp.Rows("SELECT DESCRICAO, ARQUIVO FROM KODRU_MAT.NOTA_ENTRADA_ANEXOS");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].AsString(), "Nova");
    EXPECT_EQ(r[0][1].AsBytes(), (TBytes{1, 2, 3}));
}

TEST_F(AnexosNotaEntrada, MissingFileOrDescriptionAndTooBigAFileAreRefused) {
    NotaGravada();
    erp.SetConfig({{"ANEXO_TAMANHO_MAXIMO_MB", 1}});
    // 1,048,577 bytes is one more than 1 MB. With one decimal that still reads 1,0 MB, which is
    // why the expected message shows the same figure for the size and the limit.
    std::string grande = Arquivo("grande.zip", 1024 * 1024 + 1);
    std::string pequeno = Arquivo("ok.txt", 10);
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Anexos_Novo>([&](TF_Nota_Entrada_Detalhe_Anexos_Novo& x) {
            // File and description are both missing at this point, and only the file is complained
            // about: it is checked first.
            ui.ExpectMessage("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.").Type(mtError);
            user::Click(x.B_Grava);
            ui.ExpectOpenDialog().Answer(grande);
            ui.ExpectMessage("O arquivo grande.zip tem 1,0 MB e excede o tamanho máximo permitido para anexos (1 MB).").Type(mtError);
            user::Click(x.B_Anexo);
            // A refused file leaves nothing behind, neither the path held by the dialog nor the
            // name in the row.
            EXPECT_TRUE(x.arquivoAnexado.empty());
            EXPECT_TRUE(x.MainTable->FieldByName("NOME_ARQUIVO")->IsNull());
            ui.ExpectOpenDialog().Answer(pequeno);
            user::Click(x.B_Anexo);
            // With the small file accepted, the description is the only thing still missing.
            ui.ExpectMessage("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique.").Type(mtError);
            user::Click(x.B_Grava);
            EXPECT_TRUE(x.Visible());
            // The accepted file counts as a change, so leaving asks whether to save. Answering no
            // discards the row, and the count at the end stays 0.
            ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
            user::Click(x.B_Sair);
        });
        user::SelectPage(d.PageControl1, d.tabAnexos);
        user::Click(Tab()->B_AdicionaAnexos);
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_ANEXOS").AsInteger(), 0);
}

TEST_F(AnexosNotaEntrada, AStoredProgramIsNeverHandedToTheShell) {
    double k = NotaGravada();
    // The stored name has a folder part and an upper-case extension. The expected message shows
    // just instala.EXE, so the folders are dropped, and the capitals don't keep the file from
    // being recognised as a program.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_ANEXOS", {{"ID_NOTA_ENTRADA_ANEXOS", 5}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"DESCRICAO", "x"},
                                                 {"NOME_ARQUIVO", "..\\..\\instala.EXE"}, {"ARQUIVO", Variant(TBytes{'M', 'Z'})}});
    TQuery* q = f->Q_NotaEntradaAnexos;
    q->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetValue(Variant(k));
    q->Open();
    ui.ExpectMessage("O arquivo instala.EXE é um programa ou script e não pode ser aberto pelo sistema.").Type(mtWarning);
    Tab()->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr);
    // The refusal comes before a shell request is made, not just along with one.
    EXPECT_TRUE(ui.ShellRequests().empty());
    q->Close();
}

}  // namespace
}  // namespace vs::test
