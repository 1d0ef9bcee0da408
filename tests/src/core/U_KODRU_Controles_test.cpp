// Control-state helpers: the two panel switches and the one-editor switch, the record-change
// check, tool-bar order, bringing a control into view, and the grid's spreadsheet export.

#include "src/core/U_KODRU_Controles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/data/MemTable.h"
#include "platform/os/Zip.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/cxGridEditors.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/C_Global_Form.h"

using namespace vs::ui;

namespace {

// Adds nothing to TEdit but a class of its own, which is enough to show that LiberaEdicaoControle
// looks for the exact class and passes over descendants.
class TEditNumero : public TEdit {
public:
    using TEdit::TEdit;
};

class Controles : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        f = Create<TForm>(Application);
    }
    template <class T>
    T* Novo(TWinControl* pai, const std::string& nome) {
        // The form owns the component, and pai is its visual parent.
        T* c = NovoComponente<T>(f, pai, nome);
        // Tab stops start switched on, so that a helper turning one off can be noticed. The cast
        // through TControl lets the same template serve controls that aren't windows, such as
        // TSpeedButton, which are skipped.
        if (auto* w = dynamic_cast<TWinControl*>(static_cast<TControl*>(c))) w->SetTabStop(true);
        return c;
    }
    TForm* f = nullptr;
};

TEST_F(Controles, LiberaEdicaoControleFollowsTheExactClass) {
    auto* edt = Novo<TEdit>(f, "edt");
    auto* memo = Novo<TMemo>(f, "memo");
    auto* derivado = Novo<TEditNumero>(f, "derivado");
    auto* data = Novo<TcxDBDateEdit>(f, "data");
    auto* obs = Novo<TcxDBMemo>(f, "obs");
    auto* desligado = Novo<TEdit>(f, "desligado");
    // Starts disabled to show the difference between the directions: making a control read-only
    // leaves Enabled alone, while releasing it below enables it.
    desligado->SetEnabled(false);

    for (TControl* c : std::initializer_list<TControl*>{edt, memo, derivado, data, obs, desligado})
        LiberaEdicaoControle(c, 0);
    EXPECT_TRUE(edt->ReadOnly());
    EXPECT_FALSE(edt->TabStop());
    EXPECT_EQ(edt->Color(), clMenu);
    EXPECT_TRUE(memo->ReadOnly());
    EXPECT_TRUE(memo->TabStop());  // still reachable with Tab
    EXPECT_EQ(memo->Color(), clMenu);
    // Read-only state, tab stop and colour are all as they were, since the class isn't exactly
    // TEdit.
    EXPECT_FALSE(derivado->ReadOnly());
    EXPECT_TRUE(derivado->TabStop());
    EXPECT_EQ(derivado->Color(), clWindow);
    // The cx editors hold these settings in their Properties and Style objects, so the helper has
    // to reach a different place than for TEdit and TMemo.
    EXPECT_TRUE(data->Properties()->ReadOnly);
    EXPECT_FALSE(data->TabStop());
    EXPECT_EQ(data->Style()->Color, clMenu);
    EXPECT_TRUE(obs->Properties()->ReadOnly);
    EXPECT_TRUE(obs->TabStop());
    EXPECT_FALSE(desligado->Enabled());  // read-only never enables

    for (TControl* c : std::initializer_list<TControl*>{edt, memo, data, obs, desligado}) LiberaEdicaoCampo(c, true);
    EXPECT_FALSE(edt->ReadOnly());
    EXPECT_TRUE(edt->TabStop());
    EXPECT_EQ(edt->Color(), clWindow);
    EXPECT_FALSE(data->Properties()->ReadOnly);
    EXPECT_EQ(obs->Style()->Color, clWindow);
    EXPECT_TRUE(desligado->Enabled());
}

TEST_F(Controles, PanelSwitchesWalkTheirContainers) {
    auto* painel = Novo<TPanel>(f, "painel");
    auto* edt = Novo<TEdit>(painel, "edt");
    // An unusual colour, so that a switch that touches colours gives itself away.
    edt->SetColor(clYellow);
    auto* memo = Novo<TMemo>(painel, "memo");
    auto* botao = Novo<TSpeedButton>(painel, "botao");
    auto* interno = Novo<TPanel>(painel, "interno");
    auto* check = Novo<TCheckBox>(interno, "check");
    // Holds a single child, like interno above, while painel holds four. The number of children
    // matters to the second switch.
    auto* sozinho = Novo<TPanel>(f, "sozinho");
    auto* edtSozinho = Novo<TEdit>(sozinho, "edtSozinho");
    auto* rg = Novo<TcxDBRadioGroup>(f, "rg");

    // This switch goes into each nested panel. Edits become read-only but stay enabled, so their
    // text can still be selected; the memo, buttons, check box and radio group are disabled.
    LiberaEdicaoControles(f, false);
    EXPECT_TRUE(edt->ReadOnly());
    EXPECT_TRUE(edt->Enabled());
    EXPECT_FALSE(memo->Enabled());
    EXPECT_FALSE(memo->ReadOnly());
    EXPECT_FALSE(botao->Enabled());
    EXPECT_FALSE(check->Enabled());
    EXPECT_TRUE(edtSozinho->ReadOnly());
    EXPECT_FALSE(rg->Enabled());
    EXPECT_EQ(edt->Color(), clYellow);  // the first switch leaves colours alone
    // Releases everything again, so that what is found after the second switch was done by the
    // second switch.
    LiberaEdicaoControles(f, true);

    // Here 0 locks and 1 releases. The memo becomes read-only and isn't disabled, and edits take
    // on the menu colour.
    LiberaEdicaoControlesCx(f, 0);
    EXPECT_TRUE(edt->ReadOnly());
    EXPECT_EQ(edt->Color(), clMenu);
    EXPECT_TRUE(memo->ReadOnly());
    EXPECT_FALSE(botao->Enabled());
    EXPECT_TRUE(check->Enabled());         // a panel with one child is not entered
    // The same rule for sozinho: its only child is never reached and stays editable.
    EXPECT_FALSE(edtSozinho->ReadOnly());
    EXPECT_TRUE(rg->Properties()->ReadOnly);
    EXPECT_TRUE(rg->Enabled());
    LiberaEdicaoControlesCx(f, 1);
    EXPECT_FALSE(edt->ReadOnly());
    EXPECT_TRUE(botao->Enabled());
    EXPECT_FALSE(rg->Properties()->ReadOnly);
}

TEST_F(Controles, DadosAlteradosSeesOnlyRealChanges) {
    auto* q = NovoComponente<TRxMemoryData>(f, nullptr, "Q");
    q->FieldDefs.Add("NOME", ftString, 20);
    q->FieldDefs.Add("VALOR", ftFloat);
    // A null dataset and a closed one both count as unchanged, so callers needn't check first.
    EXPECT_FALSE(DadosAlterados(nullptr));
    EXPECT_FALSE(DadosAlterados(q));
    q->Open();
    EXPECT_FALSE(DadosAlterados(q));
    // Fills in a value as a form would do for a new record, before the user has typed anything.
    q->OnNewRecord = [](TDataSet* d) { d->FieldByName("VALOR")->SetAsFloat(0); };
    q->Insert();
    EXPECT_TRUE(DadosAlterados(q));  // a default value counts in insert
    q->FieldByName("NOME")->SetAsString("Alfa");
    q->Post();
    EXPECT_FALSE(DadosAlterados(q));
    q->Edit();
    EXPECT_FALSE(DadosAlterados(q));
    q->FieldByName("NOME")->SetAsString("Beta");
    EXPECT_TRUE(DadosAlterados(q));
    q->FieldByName("NOME")->SetAsString("Alfa");
    // Typing the old value back makes the record unchanged again: the values are compared, and the
    // mere fact that a field was written doesn't count.
    EXPECT_FALSE(DadosAlterados(q));
    q->Cancel();

    // Each kind of value: what reads as the same text is no change.
    auto* t = NovoComponente<TRxMemoryData>(f, nullptr, "T");
    t->FieldDefs.Add("VALOR", ftFloat);
    t->FieldDefs.Add("QTDE", ftInteger);
    t->FieldDefs.Add("DATA", ftDateTime);
    t->FieldDefs.Add("NOME", ftString, 20);
    t->Open();
    // NOME is left unset here, so writing null to it below is no change.
    t->Insert();
    t->FieldByName("VALOR")->SetAsFloat(2.5);
    t->FieldByName("QTDE")->SetAsInteger(3);
    t->FieldByName("DATA")->SetAsDateTime(TDateTime(45000.5));
    t->Post();
    // Field, new value, and whether that differs from the posted record of 2.5, 3, 45000.5 and an
    // empty NOME. Zero is a real value: going from 2.5 to 0.0 counts as a change.
    const struct {
        const char* campo;
        Variant valor;
        bool alterado;
    } casos[] = {
        {"VALOR", Variant(2.5), false}, {"VALOR", Variant(2.25), true},  {"VALOR", Variant(0.0), true},
        {"QTDE", Variant(3), false},    {"QTDE", Variant(4), true},      {"DATA", Variant(TDateTime(45000.5)), false},
        {"DATA", Variant(TDateTime(45001.5)), true}, {"NOME", Variant::Null(), false}, {"NOME", Variant("Gama"), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        t->Edit();
        t->FieldByName(c.campo)->SetValue(c.valor);
        EXPECT_EQ(DadosAlterados(t), c.alterado);
        // Puts the posted values back, so each case starts from the same record.
        t->Cancel();
    }
}

TEST_F(Controles, BarButtonsStandByTagAndHiddenOnesTakeNoRoom) {
    auto* barra = Novo<TToolBar>(f, "ToolBar1");
    auto botao = [&](const char* nome, int tag, int largura) {
        auto* b = Novo<TSpeedButton>(barra, nome);
        b->SetTag(tag);
        b->SetWidth(largura);
        // Far to the right, so a button that was not placed can be told by its unchanged position.
        b->SetLeft(500);
        return b;
    };
    // Created in the order 2, 0, 1, 9, so the tags and not the order of creation must decide the
    // places.
    auto* b2 = botao("B_Dois", 2, 30);
    auto* b0 = botao("B_Zero", 0, 50);
    auto* b1 = botao("B_Um", 1, 40);
    auto* b9 = botao("B_Fora", 9, 10);
    OrganizaBotoesBarra(barra);
    EXPECT_EQ(b0->Left(), 0);
    // Each button starts where the widths before it end: B_Zero at 0 with width 50, B_Um at 50
    // with width 40, B_Dois at 90. B_Fora with tag 9 is not placed.
    EXPECT_EQ(b1->Left(), 50);
    EXPECT_EQ(b2->Left(), 90);
    EXPECT_EQ(b9->Left(), 500);
    // With B_Um hidden its 40 pixels are not counted, so B_Dois moves from 90 to 50.
    b1->SetVisible(false);
    OrganizaBotoesBarra(barra);
    EXPECT_EQ(b2->Left(), 50);
}

TEST_F(Controles, FocaControleShowsThePageOnTheWay) {
    auto* pc = Novo<TPageControl>(f, "PageControl1");
    auto* p1 = NovoComponente<TTabSheet>(f, nullptr, "TabSheet1");
    p1->SetPageControl(pc);
    auto* p2 = NovoComponente<TTabSheet>(f, nullptr, "TabSheet2");
    p2->SetPageControl(pc);
    auto* painel = Novo<TPanel>(p2, "Panel1");
    auto* edt = Novo<TEdit>(painel, "edtValor");
    // The form has to be visible before a control on it can take the focus; on showing, the first
    // page is the active one.
    f->Show();
    EXPECT_EQ(pc->ActivePage(), p1);
    // The editor sits in a panel on the second page, so the helper has to climb through its
    // parents and turn the page first, as a control on a hidden page can't be focused.
    FocaControle(edt);
    EXPECT_EQ(pc->ActivePage(), p2);
    EXPECT_TRUE(edt->Focused());
}

class ExportaGridTeste : public Controles {
protected:
    void SetUp() override {
        Controles::SetUp();
        dir = std::filesystem::temp_directory_path() / ("vs_exporta_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        q = NovoComponente<TRxMemoryData>(f, nullptr, "Q_Fornecedor");
        q->FieldDefs.Add("CGC", ftString, 14);
        q->FieldDefs.Add("NOME", ftString, 30);
        q->FieldDefs.Add("VALOR", ftFloat);
        q->Open();
        // The first value is all digits with a leading zero, which would be lost if the export
        // wrote it as a number.
        q->AppendRecord({"01234567000189", "Alfa", 10.5});
        auto* ds = NovoComponente<TDataSource>(f, nullptr, "DS_Fornecedor");
        ds->SetDataSet(q);
        grid = NovoComponente<TcxGrid>(f, f, "cxGrid1");
        auto* v = NovoComponente<TcxGridDBTableView>(f, nullptr, "cxGrid1DBTableView1");
        // The export can reach the record only through this chain: grid, level, view, data source,
        // dataset. The last link is the level added below.
        v->DataController()->SetDataSource(ds);
        for (const char* campo : {"CGC", "NOME", "VALOR"}) {
            auto* c = v->CreateColumn();
            c->SetCaption(campo);
            c->DataBinding()->SetFieldName(campo);
        }
        grid->Levels()->Add()->SetGridView(v);
    }
    void TearDown() override {
        // Runs first, so that the components are gone before the directory is removed.
        Controles::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    TRxMemoryData* q = nullptr;
    TcxGrid* grid = nullptr;
};

TEST_F(ExportaGridTeste, WritesTheViewKeepingDigitTextsAsTexts) {
    std::string arquivo = (dir / "fornecedores.xlsx").string();
    // Dialogs are announced in the order in which the export opens them: first the file name, then
    // the closing message.
    ui.ExpectSaveDialog("Exportar dados do grid").Answer(arquivo);
    ui.ExpectMessage("Exportação do grid concluída.").Type(mtInformation);
    ExportaGrid(grid);
    // An .xlsx file is a zip archive that keeps texts in sharedStrings.xml and numbers in the
    // sheet itself. Finding the digits among the texts, zero included, shows that they were stored
    // as text.
    vs::os::ZipReader zip(arquivo);
    std::string textos = zip.Read("xl/sharedStrings.xml");
    EXPECT_NE(textos.find("01234567000189"), std::string::npos);
    EXPECT_NE(textos.find("Alfa"), std::string::npos);
    std::string folha = zip.Read("xl/worksheets/sheet1.xml");
    // The amount is stored as a number with a decimal point, so the spreadsheet can calculate with
    // it.
    EXPECT_NE(folha.find("<v>10.5</v>"), std::string::npos);

    // An existing file is replaced only on Yes.
    auto antes = std::filesystem::last_write_time(arquivo);
    // Same file name again. After the answer No there is no message about a finished export, and
    // the unchanged write time shows that the file was left alone.
    ui.ExpectSaveDialog().Answer(arquivo);
    ui.ExpectMessage("Arquivo já existe. Deseja substituí-lo?").Type(mtConfirmation).Answer(mrNo);
    ExportaGrid(grid);
    EXPECT_EQ(std::filesystem::last_write_time(arquivo), antes);
}

TEST_F(ExportaGridTeste, RefusesOtherExtensionsAndDoesNothingOnCancel) {
    ui.ExpectSaveDialog().Answer((dir / "fornecedores.csv").string());
    // EXPECT_THROW checks the type alone, so the inner catch compares the message and throws on.
    EXPECT_THROW(
        {
            try {
                ExportaGrid(grid);
            } catch (Exception& e) {
                EXPECT_EQ(e.Message, "Extensão de arquivo não suportada!");
                throw;
            }
        },
        Exception);
    EXPECT_FALSE(std::filesystem::exists(dir / "fornecedores.csv"));
    ui.ExpectSaveDialog().Cancel();
    ExportaGrid(grid);
    // An empty directory covers both attempts: neither the refused name nor the cancelled dialog
    // left a file behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
