// The window base forms: Enter as Tab and the grid's next column, Esc through Sair1, the OK and
// Cancel of the two dialog generations.

#include <gtest/gtest.h>

#include <functional>

#include "platform/data/MemTable.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/cxGrid.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/C_Filter.h"
#include "src/core/C_Filter5.h"
#include "src/core/C_Form.h"
#include "src/core/C_Form5.h"

using namespace vs::ui;

namespace {

// The controls every case needs, put on any base form.
struct Controles {
    TEdit* edtPrimeiro;
    TMemo* Memo1;
    TDBGrid* DBGrid1;
    TcxGrid* cxGrid1;
    TEdit* edtUltimo;
    TRxMemoryData* Q_Dados;
};

// The order of creation is the tab order the cases rely on: edtPrimeiro, Memo1, DBGrid1, cxGrid1,
// edtUltimo. The form owns what is made here, so freeing it frees the controls and the dataset.
Controles Monta(TForm* f) {
    Controles c{};
    c.Q_Dados = NovoComponente<TRxMemoryData>(f, nullptr, "Q_Dados");
    c.Q_Dados->FieldDefs.Add("A", ftString, 5);
    c.Q_Dados->FieldDefs.Add("B", ftString, 5);
    c.Q_Dados->FieldDefs.Add("C", ftString, 5);
    // The fields are defined before Open because opening builds the record from them; three of
    // them give DBGrid1 the column indexes 0 to 2.
    c.Q_Dados->Open();
    c.Q_Dados->AppendRecord({"a", "b", "c"});
    auto* ds = NovoComponente<TDataSource>(f, nullptr, "DS_Dados");
    ds->SetDataSet(c.Q_Dados);
    c.edtPrimeiro = NovoComponente<TEdit>(f, f, "edtPrimeiro");
    c.edtPrimeiro->SetTabStop(true);
    c.Memo1 = NovoComponente<TMemo>(f, f, "Memo1");
    c.Memo1->SetTabStop(true);
    c.DBGrid1 = NovoComponente<TDBGrid>(f, f, "DBGrid1");
    c.DBGrid1->SetDataSource(ds);
    c.cxGrid1 = NovoComponente<TcxGrid>(f, f, "cxGrid1");
    auto* v = NovoComponente<TcxGridDBTableView>(f, nullptr, "cxGrid1DBTableView1");
    v->DataController()->SetDataSource(ds);
    v->CreateColumn()->DataBinding()->SetFieldName("A");
    c.cxGrid1->Levels()->Add()->SetGridView(v);
    c.edtUltimo = NovoComponente<TEdit>(f, f, "edtUltimo");
    c.edtUltimo->SetTabStop(true);
    return c;
}

// What Enter does: the focus stays, it goes to the next control, or the grid moves to its next
// column and keeps the focus.
enum Onde { Fica, Proximo, Coluna };

struct Caso {
    const char* nome;
    std::function<TForm*()> cria;
    Onde grid, memo, cxgrid, edit;
};

class WindowForms : public UiTest {};

TEST_F(WindowForms, EnterMovesToTheNextControlOrColumnAsEachBaseSays) {
    // The outcomes are in the order grid, memo, cxgrid, edit. The TF_Single_Form5 row thus says
    // that Enter walks DBGrid1's columns, stays in Memo1 and cxGrid1, and leaves an edit.
    const Caso casos[] = {
        {"TF_Single_Form", [] { return Create<TF_Single_Form>(Application); }, Coluna, Proximo, Proximo, Proximo},
        {"TF_Single_Form5", [] { return Create<TF_Single_Form5>(Application); }, Coluna, Fica, Fica, Proximo},
        {"TFilter", [] { return Create<TFilter>(Application); }, Coluna, Fica, Proximo, Proximo},
        {"TFilter5", [] { return Create<TFilter5>(Application); }, Coluna, Proximo, Proximo, Proximo},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TForm* f = caso.cria();
        Controles c = Monta(f);
        f->Show();
        auto enterEm = [&](TWinControl* w) {
            user::Focus(w);
            user::Key(VK_RETURN);
        };
        // Fica and Coluna come to the same here, w keeping the focus; the column itself is checked
        // apart.
        auto esperado = [&](Onde o, TWinControl* w, TWinControl* proximo) {
            TWinControl* onde = o == Proximo ? proximo : w;
            EXPECT_TRUE(onde->Focused()) << w->Name();
        };
        enterEm(c.edtPrimeiro);
        esperado(caso.edit, c.edtPrimeiro, c.Memo1);
        user::Focus(c.Memo1);
        c.Memo1->SetText("linha");
        user::Key(VK_RETURN);
        esperado(caso.memo, c.Memo1, c.DBGrid1);
        // The memo held one line; a second one shows that Enter reached it as a line break and was
        // not swallowed.
        if (caso.memo == Fica) {
            EXPECT_EQ(c.Memo1->Lines()->Count(), 2);
        }
        // In the grid Enter walks the columns and wraps from the last to the first.
        user::ClickCell(c.DBGrid1, 0, 1);
        user::Key(VK_RETURN);
        // From column 1 to 2, then from 2, the last, back to 0.
        EXPECT_EQ(c.DBGrid1->SelectedIndex(), 2);
        user::Key(VK_RETURN);
        EXPECT_EQ(c.DBGrid1->SelectedIndex(), 0);
        EXPECT_TRUE(c.DBGrid1->Focused());
        enterEm(c.cxGrid1);
        esperado(caso.cxgrid, c.cxGrid1, c.edtUltimo);
        f->Free();
    }
}

TEST_F(WindowForms, EscRunsTheDerivedExitHandler) {
    struct TF_Derivada : TF_Single_Form {
        using TF_Single_Form::TF_Single_Form;
        int saidas = 0;
        // Counts the call and passes it on, so the base still does the closing.
        void B_SairClick(TObject* s) override {
            ++saidas;
            TF_Single_Form::B_SairClick(s);
        }
    };
    auto* f = Create<TF_Derivada>(Application);
    ui.ExpectModal<TF_Derivada>([](TF_Derivada&) { user::Key(VK_ESCAPE); });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(f->saidas, 1);
    EXPECT_EQ(f->B_Sair->Hint(), "Cerra la pantalla");
    EXPECT_EQ(f->Sair1->Caption(), "&Salir");
}

TEST_F(WindowForms, FilterOkReturnsCancelWhileFilter5OkReturnsOkAfterTheEditorIsLeft) {
    auto* f = Create<TFilter>(Application);
    ui.ExpectModal<TFilter>([](TFilter& d) { user::Click(d.B_OK); });
    // B_OK ends TFilter with mrCancel, so a caller that waits for mrOk would take it for a
    // refusal.
    EXPECT_EQ(f->ShowModal(), mrCancel);

    auto* f5 = Create<TFilter5>(Application);
    auto* edt = NovoComponente<TEdit>(f5, f5, "edtValor");
    edt->SetTabStop(true);
    bool saiu = false;
    // A speed button takes no focus in the VCL, so a click on it does not by itself make an editor
    // exit. OnExit firing shows that TFilter5's OK leaves the editor first, and what hangs on
    // OnExit has run when ShowModal returns.
    edt->OnExit = [&](TObject*) { saiu = true; };
    ui.ExpectModal<TFilter5>([&](TFilter5& d) {
        user::Type(edt, "10");
        user::Click(d.SpeedButton2);
    });
    EXPECT_EQ(f5->ShowModal(), mrOk);
    EXPECT_TRUE(saiu);
    ui.ExpectModal<TFilter5>([&](TFilter5& d) { user::Click(d.SpeedButton1); });
    EXPECT_EQ(f5->ShowModal(), mrCancel);
}

}  // namespace
