#include "src/core/C_PesquisaGlobal.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal2.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

// ---------------------------------------------------------------- title ordering

std::string OrdenaTextoPorTitulo(const std::string& S, const std::string& Campo) {
    std::string s = S;
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0)
        s.resize(s.size() - 2);
    else if (!s.empty() && s.back() == '\n')
        s.pop_back();
    const std::string qf = pesquisa::Campo(Campo);
    // LowerCase changes only a to z, so positions in it are positions in s.
    const std::string minusculo = LowerCase(s);
    const std::size_t w = minusculo.find("where");
    const std::size_t o = minusculo.find("order by");
    const bool temWhere = w != std::string::npos;
    const bool temOrder = o != std::string::npos;

    std::string base = temWhere ? s.substr(0, w) : temOrder ? s.substr(0, o) : s;
    std::string novo = base;
    if (temWhere) {
        std::size_t inicio = std::min(w + 6, s.size());
        std::size_t fim = temOrder && o > w ? o : s.size();
        novo += " where " + Trim(s.substr(inicio, fim > inicio ? fim - inicio : 0));
    }
    const std::string ordem = temOrder ? s.substr(std::min(o + 9, s.size())) : std::string();
    const std::string direcao = s.find(" order by " + qf + " ASC /* ORDER ASC */") != std::string::npos
                                    ? " DESC /* ORDER DESC */"
                                    : " ASC /* ORDER ASC */";
    if (ordem != qf) novo += " order by " + qf + direcao;
    return novo;
}

void OrdenaPesquisaPorTitulo(TDBGrid* Grid, TColumn* Column) {
    auto* query = dynamic_cast<TQuery*>(Grid->DataSet());
    if (!query || !Column) return;
    pesquisa::TCursorEspera espera;
    const std::string anterior = query->SQL.Text();
    const TParams parametros = query->Params;
    try {
        query->SQL.SetText(OrdenaTextoPorTitulo(anterior, Column->FieldName()));
        query->Params.AssignValues(parametros);
        query->Close();
        query->Open();
    } catch (const Exception&) {
        MessageDlg("Erro no filtro!", mtError, TMsgDlgButtons{mbOK});
        query->SQL.SetText(anterior);
        query->Params.AssignValues(parametros);
        query->Close();
        query->Open();
        Abort();
    }
}

// ---------------------------------------------------------------- the dialog

TF_PesquisaGlobal::TF_PesquisaGlobal(TComponent* AOwner) : TFilter(AOwner) {
    SetName("F_PesquisaGlobal");
    SetCaption("Pesquisa ");
    SetPosition(poScreenCenter);
    SetWidth(560);
    SetHeight(400);

    pesquisa::MontaQueryPesquisa(this);

    B_Tabela = pesquisa::NovoBotaoTabela(this, ToolBar1);

    Panel1 = pesquisa::NovoPainelPesquisa(this, this, 60);

    B_Pesquisa = new TSpeedButton(this);
    B_Pesquisa->SetName("B_Pesquisa");
    B_Pesquisa->SetCaption("&Pesquisar");
    B_Pesquisa->SetParent(Panel1);
    Label1 = new TLabel(this);
    Label1->SetName("Label1");
    Label1->SetCaption("Modo de Pesquisa:");
    Label1->SetParent(Panel1);
    Word_Search = new TEdit(this);
    Word_Search->SetName("Word_Search");
    Word_Search->SetParent(Panel1);
    Word_Search->SetText("");

    RadioButton1 = new TRadioButton(this);
    RadioButton1->SetName("RadioButton1");
    RadioButton1->SetCaption("Conteúdo");
    RadioButton1->SetHint("Considera o conteúdo do campo para executar a pesquisa");
    RadioButton1->SetParent(Panel1);
    RadioButton2 = new TRadioButton(this);
    RadioButton2->SetName("RadioButton2");
    RadioButton2->SetCaption("Iniciado por");
    RadioButton2->SetHint("Considera o início do campo para executar a pesquisa");
    RadioButton2->SetParent(Panel1);
    RadioButton3 = new TRadioButton(this);
    RadioButton3->SetName("RadioButton3");
    RadioButton3->SetCaption("Finalizado por");
    RadioButton3->SetHint("Considera o final do campo para executar a pesquisa");
    RadioButton3->SetParent(Panel1);
    RadioButton1->SetChecked(true);

    pesquisa::MontaGradePesquisa(this);

    pesquisa::MontaMenusPesquisa(this, "&Pesquisar", "&Localizar", [this](TObject* s) { B_PesquisaClick(s); });
    DBGrid1->SetPopupMenu(PopupMenu1);
    Panel1->SetPopupMenu(PopupMenu2);

    B_Pesquisa->OnClick = [this](TObject* s) { B_PesquisaClick(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

Variant TF_PesquisaGlobal::Open() {
    pesquisa::TFechaAoSair fecha(*Query);
    if (ShowModal() != mrOk) return Variant::Null();
    Results.clear();
    for (int i = 0; i < Query->FieldCount(); ++i) Results.push_back(Query->Fields[i]->Value());
    return Query->Fields[ResultField - 1]->Value();
}

Variant TF_PesquisaGlobal::GetResults(int Index) const {
    if (Index < 1 || Index > static_cast<int>(Results.size())) throw EListError("List index out of bounds");
    return Results[static_cast<std::size_t>(Index - 1)];
}

void TF_PesquisaGlobal::DefineWordSearch() {
    // The typed text, trimmed and in upper case, as a LIKE pattern by the search mode.
    std::string texto = UpperCase(Trim(Word_Search->Text()));
    std::string padrao = RadioButton2->Checked() ? texto + "%" : RadioButton3->Checked() ? "%" + texto : "%" + texto + "%";
    Query->ParamByName("WordSearch")->SetAsString(padrao);
}

void TF_PesquisaGlobal::B_OKClick(TObject*) { SetModalResult(mrOk); }
void TF_PesquisaGlobal::B_CancelaClick(TObject*) { SetModalResult(mrCancel); }

void TF_PesquisaGlobal::B_PesquisaClick(TObject*) {
    pesquisa::ReabrePreservando(*Query, [this] { DefineWordSearch(); });
}

void TF_PesquisaGlobal::DBGrid1TitleClick(TColumn* Column) { OrdenaPesquisaPorTitulo(DBGrid1, Column); }

void TF_PesquisaGlobal::DBGrid1DblClick(TObject* Sender) { B_OKClick(Sender); }

void TF_PesquisaGlobal::Localizar1Click(TObject* Sender) {
    B_PesquisaClick(Sender);
    if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
}

void TF_PesquisaGlobal::FormShow(TObject*) {
    Pesquisar1->SetEnabled(WordSearch);
    Word_Search->SetText("");
    if (WordSearch) {
        Panel1->SetVisible(true);
        if (Word_Search->CanFocus()) Word_Search->SetFocus();
        DefineWordSearch();
    } else {
        Panel1->SetVisible(false);
    }
    Query->Close();
    Query->Open();
}
