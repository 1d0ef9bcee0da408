// The notes of a pipe-layout NF-e run that gave no text, with the hint on what is usually
// missing.

#include "platform/ui/ExtCtrls.h"
#include "src/edoc/U_NFe.h"

// The form owns each control and frees it; SetParent is what places the control on screen.
TF_NFe_Msg::TF_NFe_Msg(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_NFe_Msg");
    SetCaption("Atenção");
    Label1 = new TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(this);
    Label1->SetCaption("Não foi gerado arquivo NF-e para a(s) nota(s) abaixo:");
    StringGrid1 = new TListBox(this);
    StringGrid1->SetName("StringGrid1");
    StringGrid1->SetParent(this);
    BitBtn_Ok = new TButton(this);
    BitBtn_Ok->SetName("BitBtn_Ok");
    BitBtn_Ok->SetParent(this);
    BitBtn_Ok->SetCaption("OK");
    BitBtn_Ok->OnClick = [this](TObject*) { Close(); };
    BitBtn_Dica = new TButton(this);
    BitBtn_Dica->SetName("BitBtn_Dica");
    BitBtn_Dica->SetParent(this);
    BitBtn_Dica->SetCaption("Dica >>");
    BitBtn_Dica->OnClick = [this](TObject* s) { BitBtn_DicaClick(s); };
    Panel_Dica = new TPanel(this);
    Panel_Dica->SetName("Panel_Dica");
    Panel_Dica->SetParent(this);
    Panel_Dica->SetCaption("Dica");
    Memo_Dica = new TMemo(this);
    Memo_Dica->SetName("Memo_Dica");
    // The memo sits inside the panel, so showing or hiding Panel_Dica takes the hint text with it.
    Memo_Dica->SetParent(Panel_Dica);
    Memo_Dica->SetText(
        "Possivelmente as notas acima não foram geradas por ausência de dados obrigatórios para a Nota Fiscal \n"
        "Eletrônica, por favor, verifique as seguintes situações:\n"
        "\n"
        "- No cadastro de Empresa/Cliente/Fornecedor, verifique se o campo CEP está relacionado a um CEP \n"
        "cadastrado no sistema;\n"
        "\n"
        "- No cadastro de CEP verifique se o campo Cidade está preenchido;");
    OnShow = [this](TObject* s) { FormShow(s); };
}

// Replaces the previous list instead of adding to it. Column 0 of a row is skipped and columns 1
// to 3 go to both the list box and Linhas, so one index means the same note in both.
void TF_NFe_Msg::preencher_grid(const std::vector<std::vector<std::string>>& mtx_nota, int mtx_linha) {
    Linhas.clear();
    StringGrid1->Items()->Clear();
    // The smaller of the two counts wins: mtx_linha 5 with 3 rows gives 3, and a zero or negative
    // count leaves the list empty.
    const int n = std::min<int>(mtx_linha, static_cast<int>(mtx_nota.size()));
    for (int r = 0; r < n; ++r) {
        const auto& m = mtx_nota[r];
        std::vector<std::string> linha;
        // Short rows are padded with empty text, so linha has the three entries indexed below.
        for (size_t c = 1; c < 4; ++c) linha.push_back(c < m.size() ? m[c] : std::string());
        StringGrid1->Items()->Add(linha[0] + "\t" + linha[1] + "\t" + linha[2]);
        Linhas.push_back(std::move(linha));
    }
}

void TF_NFe_Msg::FormShow(TObject*) {
    BitBtn_Dica->SetFocus();
    Panel_Dica->SetVisible(false);
    SetHeight(233);
}

// The panel's visibility is the toggle's state. The collapsed height 233 is also set in FormShow,
// so change both together.
void TF_NFe_Msg::BitBtn_DicaClick(TObject*) {
    const bool mostra = !Panel_Dica->Visible();
    Panel_Dica->SetVisible(mostra);
    SetHeight(mostra ? 370 : 233);
    BitBtn_Dica->SetCaption(mostra ? "Dica <<" : "Dica >>");
}
