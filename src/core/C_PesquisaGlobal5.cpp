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

    pesquisa::MontaQueryPesquisa(this);
    Query->AfterOpen = [this](TDataSet* d) { QueryAfterOpen(d); };

    B_Localiza = pesquisa::NovoBotaoLocaliza(this, ToolBar1);
    B_Tabela = pesquisa::NovoBotaoTabela(this, ToolBar1);

    Panel1 = pesquisa::NovoPainelPesquisa(this, this, 60);

    pesquisa::MontaControlesPesquisa5(this);

    pesquisa::MontaGradePesquisa(this);

    pesquisa::MontaMenusPesquisa(this, "&Localizar", "Localizar", [this](TObject* s) { B_LocalizaClick(s); });
    DBGrid1->SetPopupMenu(PopupMenu1);
    SetPopupMenu(PopupMenu1);
    Word_Search->SetPopupMenu(PopupMenu2);

    SetActiveControl(Word_Search);

    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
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

    // Every opening starts clean: the last caller's text is not this one's search.
    Word_Search->SetText("");
    // The default field counts every column, ROWID included.
    pesquisa::MostraPainelPesquisa(this, B_Localiza, Style, DefaultField, DefaultOperator);
    if (Style == pgWordSearch) {
        for (int i = ComboBox1->Items()->Count() - 1; i >= 0; --i)
            if (EhRowId((*ComboBox1->Items())[i])) {
                std::string escolhido = ComboBox1->Text();
                ComboBox1->Items()->Delete(i);
                ComboBox1->SetItemIndex(ComboBox1->Items()->IndexOf(escolhido));
            }
        wordSearch_ = true;
    }
    return pesquisa::EscolheLinha(*this, *Query, ResultField);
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
