#include <gtest/gtest.h>

#include "platform/data/MemTable.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/platform/ui/TestForms.h"

using namespace vs::ui;

namespace {

// An invoice-like row with its editors, and a supplier list for the look-up.
class TF_Registro : public TF_Janela {
public:
    explicit TF_Registro(TComponent* AOwner) : TF_Janela(AOwner) {
        SetName("F_Registro");
        Q_Nota = Make<TRxMemoryData>(this, nullptr, "Q_Nota");
        Q_Nota->FieldDefs.Add("NUMERO", ftString, 9);
        Q_Nota->FieldDefs.Add("VALOR", ftFloat);
        Q_Nota->FieldDefs.Add("FRETE_CONTA", ftString, 1);
        Q_Nota->FieldDefs.Add("SITUACAO", ftString, 1);
        Q_Nota->FieldDefs.Add("CODIGO_FORNECEDOR", ftInteger);
        Q_Nota->Open();
        Q_Nota->FieldByName("VALOR")->DisplayFormat = "###,##0.00";
        Q_Nota->FieldByName("VALOR")->EditFormat = "0.00";
        Q_Nota->AppendRecord({"000123", 1234.5, "S", "A", 1});
        Q_Nota->AppendRecord({"000124", 10.0, Variant::Null(), "F", 2});
        Q_Nota->First();
        DS_Nota = Make<TDataSource>(this, nullptr, "DS_Nota");
        DS_Nota->SetDataSet(Q_Nota);

        Q_Fornecedor = Make<TRxMemoryData>(this, nullptr, "Q_Fornecedor");
        Q_Fornecedor->FieldDefs.Add("CODIGO", ftInteger);
        Q_Fornecedor->FieldDefs.Add("NOME", ftString, 40);
        Q_Fornecedor->Open();
        Q_Fornecedor->AppendRecord({1, "Alfa Carnes"});
        Q_Fornecedor->AppendRecord({2, "Beta Frigorífico"});
        DS_Fornecedor = Make<TDataSource>(this, nullptr, "DS_Fornecedor");
        DS_Fornecedor->SetDataSet(Q_Fornecedor);

        edtNumero = Bind(Make<TDBEdit>(this, this, "edtNumero"), "NUMERO");
        edtValor = Bind(Make<TDBEdit>(this, this, "edtValor"), "VALOR");
        chkFrete = Bind(Make<TDBCheckBox>(this, this, "chkFrete"), "FRETE_CONTA");
        chkFrete->SetValueChecked("S;Sim");
        chkFrete->SetValueUnchecked("N");
        rgSituacao = Make<TDBRadioGroup>(this, this, "rgSituacao");
        rgSituacao->Items()->SetText("Aberta\r\nFechada");
        rgSituacao->Values()->SetText("A\r\nF");
        Bind(rgSituacao, "SITUACAO");
        cbFornecedor = Make<TDBLookupComboBox>(this, this, "cbFornecedor");
        cbFornecedor->SetListSource(DS_Fornecedor);
        cbFornecedor->SetKeyField("CODIGO");
        cbFornecedor->SetListField("NOME");
        Bind(cbFornecedor, "CODIGO_FORNECEDOR");
        lblNumero = Bind(Make<TDBText>(this, this, "lblNumero"), "NUMERO");
        B_Grava = Make<TSpeedButton>(this, this, "B_Grava");
        B_Grava->OnClick = [this](TObject*) { Q_Nota->Post(); };
    }
    template <class C>
    C* Bind(C* c, const std::string& field) {
        c->SetDataSource(DS_Nota);
        c->SetDataField(field);
        return c;
    }
    TRxMemoryData *Q_Nota, *Q_Fornecedor;
    TDataSource *DS_Nota, *DS_Fornecedor;
    TDBEdit *edtNumero, *edtValor;
    TDBCheckBox* chkFrete;
    TDBRadioGroup* rgSituacao;
    TDBLookupComboBox* cbFornecedor;
    TDBText* lblNumero;
    TSpeedButton* B_Grava;
};

class UiDb : public UiTest {};

}  // namespace

TEST_F(UiDb, EditsShowTheFieldTypePutTheRowInEditAndWriteWhenLeftOrPosted) {
    auto* f = Create<TF_Registro>(Application);
    f->Show();
    EXPECT_EQ(f->edtValor->Text(), "1.234,50");  // display format while not focused
    EXPECT_EQ(f->lblNumero->Caption(), "000123");
    EXPECT_EQ(f->edtNumero->MaxLength(), 9);

    user::Focus(f->edtValor);
    EXPECT_EQ(f->edtValor->Text(), "1234,50");  // edit format while focused
    EXPECT_EQ(f->Q_Nota->State(), dsBrowse);
    user::Fill(f->edtValor, "7x8,5");  // the letter is refused by a number field
    EXPECT_EQ(f->Q_Nota->State(), dsEdit);
    EXPECT_EQ(f->Q_Nota->FieldByName("VALOR")->AsFloat(), 1234.5);  // not written yet
    user::Key(VK_TAB);
    EXPECT_EQ(f->Q_Nota->FieldByName("VALOR")->AsFloat(), 78.5);
    EXPECT_EQ(f->edtValor->Text(), "78,50");

    // Typed and saved with a button that takes no focus: the post collects the text.
    user::Fill(f->edtNumero, "999");
    user::Click(f->B_Grava);
    EXPECT_EQ(f->Q_Nota->State(), dsBrowse);
    EXPECT_EQ(f->Q_Nota->FieldByName("NUMERO")->AsString(), "999");
    EXPECT_EQ(f->lblNumero->Caption(), "999");

    // A value the field refuses keeps the focus in the edit and shows the error.
    f->Q_Nota->FieldByName("NUMERO")->OnValidate = [](TField* fld) {
        if (fld->Value().AsString() == "0") throw EDatabaseError("Número inválido");
    };
    ui.ExpectMessage("Número inválido.").Type(mtError);
    user::Fill(f->edtNumero, "0");
    user::Key(VK_TAB);
    EXPECT_TRUE(f->edtNumero->Focused());

    // Without AutoEdit the keys do nothing while the row is not in edit.
    f->Q_Nota->Cancel();
    f->DS_Nota->AutoEdit = false;
    user::Fill(f->edtNumero, "55");
    EXPECT_EQ(f->Q_Nota->State(), dsBrowse);
    EXPECT_EQ(f->edtNumero->Text(), "999");
}

TEST_F(UiDb, ChoicesFollowTheirFieldsAndWriteTheirValues) {
    auto* f = Create<TF_Registro>(Application);
    f->Show();
    EXPECT_EQ(f->chkFrete->State(), cbChecked);
    EXPECT_EQ(f->rgSituacao->ItemIndex(), 0);
    EXPECT_EQ(f->cbFornecedor->Text(), "Alfa Carnes");

    // Check box and radio group write when they are left (or the row posts); the look-up
    // writes at once and moves its list.
    user::Click(f->chkFrete);
    EXPECT_EQ(f->Q_Nota->State(), dsEdit);
    EXPECT_EQ(f->Q_Nota->FieldByName("FRETE_CONTA")->AsString(), "S");
    user::Select(f->rgSituacao, 1);
    EXPECT_EQ(f->Q_Nota->FieldByName("FRETE_CONTA")->AsString(), "N");
    EXPECT_EQ(f->Q_Nota->FieldByName("SITUACAO")->AsString(), "A");
    user::Select(f->cbFornecedor, "Beta Frigorífico");
    EXPECT_EQ(f->Q_Nota->FieldByName("SITUACAO")->AsString(), "F");
    EXPECT_EQ(f->Q_Nota->FieldByName("CODIGO_FORNECEDOR")->AsInteger(), 2);
    EXPECT_EQ(f->Q_Fornecedor->FieldByName("NOME")->AsString(), "Beta Frigorífico");
    user::Click(f->chkFrete);
    user::Click(f->B_Grava);  // the post collects the check box that still has the focus
    EXPECT_EQ(f->Q_Nota->FieldByName("FRETE_CONTA")->AsString(), "S");

    // Scrolling shows the next row; a Null flag shows grayed.
    f->Q_Nota->Next();
    EXPECT_EQ(f->chkFrete->State(), cbGrayed);
    EXPECT_EQ(f->rgSituacao->ItemIndex(), 1);
    EXPECT_EQ(f->cbFornecedor->Text(), "Beta Frigorífico");

    // Read-only controls refuse the user.
    f->cbFornecedor->SetReadOnly(true);
    f->chkFrete->SetReadOnly(true);
    user::Select(f->cbFornecedor, "Alfa Carnes");
    user::Click(f->chkFrete);
    EXPECT_EQ(f->Q_Nota->State(), dsBrowse);
    EXPECT_EQ(f->Q_Nota->FieldByName("CODIGO_FORNECEDOR")->AsInteger(), 2);
}

TEST_F(UiDb, NavigatorDeletesOnlyAfterTheQuestion) {
    auto* f = Create<TF_Registro>(Application);
    auto* nav = Make<TDBNavigator>(f, f, "DBNavigator1");
    nav->SetDataSource(f->DS_Nota);
    nav->SetVisibleButtons({nbInsert, nbDelete});
    f->Show();
    EXPECT_THROW(user::ClickNavigator(nav, nbNext), ETestFailure);  // hidden button
    ui.ExpectMessage("Excluir registro?").Type(mtConfirmation).Answer(mrCancel);
    user::ClickNavigator(nav, nbDelete);
    EXPECT_EQ(f->Q_Nota->RecordCount(), 2);
    ui.ExpectMessage("Excluir registro?").Answer(mrOk);
    user::ClickNavigator(nav, nbDelete);
    EXPECT_EQ(f->Q_Nota->RecordCount(), 1);
}

TEST_F(UiDb, AnEditHearsAChangeOfItsOwnFieldHoweverItsNameIsSpelledAndOfNoOther) {
    for (const char* nome : {"NUMERO", "numero", "Numero"}) {
        SCOPED_TRACE(nome);
        auto* f = Create<TF_Registro>(Application);
        f->Show();
        auto* e = f->Bind(Make<TDBEdit>(f, f, "edtNumero2"), nome);
        EXPECT_EQ(e->Text(), "000123");
        user::Fill(e, "555");
        // Another field of the row changes: what the user typed stays, not yet written.
        f->Q_Nota->FieldByName("VALOR")->SetAsFloat(1.0);
        EXPECT_EQ(e->Text(), "555");
        EXPECT_EQ(f->Q_Nota->FieldByName("NUMERO")->AsString(), "000123");
        // Its own field changes: the edit shows the new value, which leaving it keeps.
        f->Q_Nota->FieldByName("NUMERO")->SetAsString("777");
        EXPECT_EQ(e->Text(), "777");
        user::Key(VK_TAB);
        EXPECT_EQ(f->Q_Nota->FieldByName("NUMERO")->AsString(), "777");
        f->Q_Nota->Cancel();
        EXPECT_EQ(e->Text(), "000123");
        f->Free();
    }
}
