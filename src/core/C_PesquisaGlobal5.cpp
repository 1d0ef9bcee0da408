#include "src/core/C_PesquisaGlobal5.h"

#include "platform/rtl/SysUtils.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

bool EhRowId(const std::string& nome) { return UpperCase(nome) == "ROWID"; }

}  // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(TComponent* AOwner) : TFilter(AOwner) {
    SetName("F_PesquisaGlobal5");
    SetCaption("Pesquisa ");
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    SetWidth(560);
    SetHeight(400);

    Query = new TQuery(this);
    Query->SetName("Query");
    Query->DatabaseName = "Data_Base";
    Query->AfterOpen = [this](TDataSet* d) { QueryAfterOpen(d); };
    DataSource1 = new TDataSource(this);
    DataSource1->SetName("DataSource1");
    DataSource1->SetDataSet(Query);

    B_Localiza = new TSpeedButton(this);
    B_Localiza->SetName("B_Localiza");
    B_Localiza->SetCaption("&Localizar");
    B_Localiza->SetHint("Localiza um registro");
    B_Localiza->SetParent(ToolBar1);
    B_Localiza->SetEnabled(false);
    B_Tabela = new TSpeedButton(this);
    B_Tabela->SetName("B_Tabela");
    B_Tabela->SetCaption("&Tabela");
    B_Tabela->SetParent(ToolBar1);
    B_Tabela->SetVisible(false);

    Panel1 = new TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetAlign(alTop);
    Panel1->SetCaption("");
    Panel1->SetHeight(60);

    Word_Search = new TEdit(this);
    Word_Search->SetName("Word_Search");
    Word_Search->SetParent(Panel1);
    Word_Search->SetText("");
    Word_Search->SetTabOrder(0);
    ComboBox1 = new TComboBox(this);
    ComboBox1->SetName("ComboBox1");
    ComboBox1->SetParent(Panel1);
    ComboBox1->SetStyle(csDropDownList);
    ComboBox1->SetTabOrder(1);
    ComboBox2 = new TComboBox(this);
    ComboBox2->SetName("ComboBox2");
    ComboBox2->SetParent(Panel1);
    ComboBox2->SetStyle(csDropDownList);
    for (const char* op : {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}) ComboBox2->Items()->Add(op);
    ComboBox2->SetTabOrder(2);

    RadioMaiuscula = new TRadioButton(this);
    RadioMaiuscula->SetName("RadioMaiuscula");
    RadioMaiuscula->SetCaption("&Maiúsculas");
    RadioMaiuscula->SetParent(Panel1);
    RadioMinuscula = new TRadioButton(this);
    RadioMinuscula->SetName("RadioMinuscula");
    RadioMinuscula->SetCaption("Mi&núsculas");
    RadioMinuscula->SetParent(Panel1);
    RadioIdentico = new TRadioButton(this);
    RadioIdentico->SetName("RadioIdentico");
    RadioIdentico->SetCaption("&Idêntico");
    RadioIdentico->SetParent(Panel1);
    RadioMaiuscula->SetChecked(true);

    DBGrid1 = new TDBGrid(this);
    DBGrid1->SetName("DBGrid1");
    DBGrid1->SetParent(this);
    DBGrid1->SetAlign(alClient);
    DBGrid1->SetDataSource(DataSource1);
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgTitleClick});

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Pesquisar1 = new TMenuItem(this);
    Pesquisar1->SetName("Pesquisar1");
    Pesquisar1->SetCaption("&Localizar");
    Pesquisar1->SetShortCut(ShortCut(VK_F3, {}));
    OK1 = new TMenuItem(this);
    OK1->SetName("OK1");
    OK1->SetCaption("OK");
    OK1->SetShortCut(ShortCut(VK_RETURN, {}));
    Cancela1 = new TMenuItem(this);
    Cancela1->SetName("Cancela1");
    Cancela1->SetCaption("Cancela");
    Cancela1->SetShortCut(ShortCut(VK_ESCAPE, {}));
    PopupMenu1->Items()->Add(Pesquisar1);
    PopupMenu1->Items()->Add(OK1);
    PopupMenu1->Items()->Add(Cancela1);
    DBGrid1->SetPopupMenu(PopupMenu1);
    SetPopupMenu(PopupMenu1);

    PopupMenu2 = new TPopupMenu(this);
    PopupMenu2->SetName("PopupMenu2");
    Localizar1 = new TMenuItem(this);
    Localizar1->SetName("Localizar1");
    Localizar1->SetCaption("Localizar");
    Localizar1->SetShortCut(ShortCut(VK_RETURN, {}));
    PopupMenu2->Items()->Add(Localizar1);
    Word_Search->SetPopupMenu(PopupMenu2);

    SetActiveControl(Word_Search);

    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    Pesquisar1->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    OK1->OnClick = [this](TObject* s) { B_OKClick(s); };
    Cancela1->OnClick = [this](TObject* s) { B_CancelaClick(s); };
    Localizar1->OnClick = [this](TObject* s) { Localizar1Click(s); };
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
    DBGrid1->OnDblClick = [this](TObject* s) { DBGrid1DblClick(s); };
    Word_Search->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { Word_SearchKeyDown(s, k, sh); };
    Word_Search->OnChange = [this](TObject* s) { Word_SearchChange(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

Variant TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField_, int DefaultField, int DefaultOperator,
                                 pgStyle Style, const std::string& OrderField) {
    ResultField = ResultField_;
    wordSearch_ = false;
    Query->Close();
    pesquisa::Envolve(Query->SQL, "SELECT * FROM (", SQL, ")");
    if (!OrderField.empty()) Query->SQL.Add("ORDER BY " + pesquisa::Campo(Trim(OrderField)));
    pesquisa::TFechaAoSair fecha(*Query);
    Query->Open();

    if (Style == pgWordSearch) {
        B_Localiza->SetVisible(true);
        Panel1->SetVisible(true);
        Pesquisar1->SetEnabled(true);
        ComboBox1->Items()->Clear();
        Query->GetFieldNames(*ComboBox1->Items());
        // The default field counts every column, ROWID included.
        ComboBox1->SetItemIndex(DefaultField - 1);
        ComboBox2->SetItemIndex(DefaultOperator - 1);
        for (int i = ComboBox1->Items()->Count() - 1; i >= 0; --i)
            if (EhRowId((*ComboBox1->Items())[i])) {
                std::string escolhido = ComboBox1->Text();
                ComboBox1->Items()->Delete(i);
                ComboBox1->SetItemIndex(ComboBox1->Items()->IndexOf(escolhido));
            }
        wordSearch_ = true;
    } else {
        B_Localiza->SetVisible(false);
        Panel1->SetVisible(false);
        Pesquisar1->SetEnabled(false);
    }

    if (ShowModal() != mrOk) return Variant::Null();
    return Query->Fields[ResultField - 1]->Value();
}

void TF_PesquisaGlobal5::B_OKClick(TObject*) { SetModalResult(mrOk); }
void TF_PesquisaGlobal5::B_CancelaClick(TObject*) { SetModalResult(mrCancel); }

void TF_PesquisaGlobal5::B_LocalizaClick(TObject*) {
    pesquisa::Localiza(*Query, ComboBox1->Text(), pesquisa::ModoCaixa(*RadioMinuscula, *RadioIdentico), ComboBox2->Text(),
                       Word_Search->Text());
    // A single hit is the answer.
    if (pesquisa::LinhaUnica(*Query)) B_OKClick(this);
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(TColumn* Column) { pesquisa::OrdenaPorTitulo(*Query, Column->FieldName()); }

void TF_PesquisaGlobal5::DBGrid1DblClick(TObject* Sender) { B_OKClick(Sender); }

void TF_PesquisaGlobal5::Word_SearchKeyDown(TObject* Sender, Word& Key, TShiftState) {
    if (Key == VK_RETURN) B_LocalizaClick(Sender);
}

void TF_PesquisaGlobal5::Word_SearchChange(TObject*) { B_Localiza->SetEnabled(!Word_Search->Text().empty()); }

void TF_PesquisaGlobal5::Localizar1Click(TObject* Sender) {
    B_LocalizaClick(Sender);
    if (ModalResult() == mrNone && DBGrid1->CanFocus()) DBGrid1->SetFocus();
}

void TF_PesquisaGlobal5::QueryAfterOpen(TDataSet*) {
    for (int i = 0; i < DBGrid1->Columns()->Count(); ++i) {
        TColumn* c = DBGrid1->Columns()->Items(i);
        if (EhRowId(c->FieldName())) c->SetVisible(false);
    }
}

void TF_PesquisaGlobal5::FormShow(TObject*) {
    if (wordSearch_) {
        if (Word_Search->CanFocus()) {
            Word_Search->SetFocus();
            Word_Search->SelectAll();
        }
    } else if (DBGrid1->CanFocus()) {
        DBGrid1->SetFocus();
    }
}
