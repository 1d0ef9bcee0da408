/*
 * Builds the form that edits one field definition of a bar-code type, and installs the defaults
 * and post check on the caller's dataset. The column name is tested twice by NomeCampoValido: on
 * leaving the edit, where a bad name only brings a message, and before posting, where it blocks
 * the row. SB_CampoClick lets the user pick from the same set of columns. New rows belong to the
 * current type of F_TipoCodBar, which must be alive whenever a row is inserted.
 */
#include "src/banking/U_Config_Boleto.h"

#include "src/banking/BancoTelas.h"
#include "src/banking/U_TipoCodBar.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/U_KODRU.h"

TF_Config_Boleto* F_Config_Boleto = nullptr;

using namespace vs::banking;

TF_Config_Boleto::TF_Config_Boleto(TComponent* AOwner, TDataSource* ds) : TF_DetailGrid2(AOwner), DS_Config_Boleto(ds) {
    SetName("F_Config_Boleto");
    SetCaption("Detalhes Pagamento Eletrônico");
    auto edit = [&](const char* nome, const char* campo) {
        auto* e = NovoComponente<TDBEdit>(this, this, nome);
        e->SetTabStop(true);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        return e;
    };
    DBEdit_Ordem = edit("DBEdit_Ordem", "ORDEM");
    DBEdit_Campo = edit("DBEdit_Campo", "NOME_CAMPO");
    DBEdit_Campo->SetCharCase(ecUpperCase);
    DBEdit_Campo->OnExit = [this](TObject* s) { DBEdit_CampoExit(s); };
    SB_Campo = NovoComponente<TSpeedButton>(this, this, "SB_Campo");
    SB_Campo->SetHint("Pesquisa Proprietário");
    SB_Campo->OnClick = [this](TObject* s) { SB_CampoClick(s); };
    // F3 does the same as the search button; the key is zeroed so that it is not processed again.
    DBEdit_Campo->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == VK_F3) {
            Key = 0;
            SB_Campo->Click();
        }
    };
    DBEdit_Descricao = edit("DBEdit_Descricao", "DESCRICAO");
    DBEdit_Posicao = edit("DBEdit_Posicao", "POSICAO");
    DBEdit_Tamanho = edit("DBEdit_Tamanho", "TAMANHO");
    Rotula(this, this, {{"Label_Ordem", "Ordem", DBEdit_Ordem},
                        {"Label_Campo", "Campo", DBEdit_Campo},
                        {"Label_Descricao", "Descrição", DBEdit_Descricao},
                        {"Label_Posicao", "Posição", DBEdit_Posicao},
                        {"Label_Tamanho", "Tamanho", DBEdit_Tamanho}});
    DBRadioGroup_Tipo = NovoComponente<TDBRadioGroup>(this, this, "DBRadioGroup_Tipo");
    DBRadioGroup_Tipo->SetCaption(" Tipo ");
    DBRadioGroup_Tipo->Items()->Add("Código Barra");
    DBRadioGroup_Tipo->Items()->Add("Linha Digitável");
    // Values pair with Items by position: 0 is "Código Barra" and 1 is "Linha Digitável".
    DBRadioGroup_Tipo->Values()->Add("0");
    DBRadioGroup_Tipo->Values()->Add("1");
    DBRadioGroup_Tipo->SetDataSource(ds);
    DBRadioGroup_Tipo->SetDataField("TIPO");

    TDataSet* c = ds->DataSet();
    c->OnNewRecord = [](TDataSet* d) {
        // The type is read once and used both as the parent id and to number the row, so the two
        // cannot disagree.
        Variant tipo = F_TipoCodBar->DS_TipoCodBar->DataSet()->FieldByName("ID_TIPO_CODBAR")->Value();
        d->FieldByName("SEQUENCIAL_CONFIG_BOLETO")->SetAsFloat(ProximaSequencia("KODRU_FIN.SQ_CONFIG_BOLETO"));
        d->FieldByName("ID_TIPO_CODBAR")->SetValue(tipo);
        // Kind 0 matches the filter in ProximaOrdem, so the proposed order fits the default kind.
        // Switching the row to kind 1 afterwards does not renumber it.
        d->FieldByName("TIPO")->SetAsInteger(0);
        d->FieldByName("ORDEM")->SetAsInteger(ProximaOrdem(tipo));
    };
    c->BeforePost = [](TDataSet* d) {
        // This also covers names that never passed through the edit's exit event, and it rejects a
        // blank name, which DBEdit_CampoExit lets through.
        if (!NomeCampoValido(d->FieldByName("NOME_CAMPO")->AsString())) {
            Erro("Nome de Campo Inválido!");
            Abort();
        }
    };
    F_Config_Boleto = this;
}

TF_Config_Boleto::~TF_Config_Boleto() {
    // Leaves the global alone if another instance has since taken it.
    if (F_Config_Boleto == this) F_Config_Boleto = nullptr;
}

void TF_Config_Boleto::FormShow(TObject* Sender) {
    FirstTabField = DBEdit_Campo;
    TF_DetailGrid2::FormShow(Sender);
}

// A blank name is refused without a query. ALL_TAB_COLUMNS lists only what the connected user may
// access, so a column the user has no rights to also counts as invalid.
bool TF_Config_Boleto::NomeCampoValido(const std::string& Nome) {
    if (Trim(Nome).empty()) return false;
    try {
        TQuery q(nullptr);
        q.DatabaseName = "Data_Base";
        q.SQL.SetText(
            "SELECT 1 FROM ALL_TAB_COLUMNS WHERE OWNER = 'KODRU_FIN' AND TABLE_NAME = 'TITULO_PAGAR_MODALIDADE' "
            "AND COLUMN_NAME = :NOME");
        // Oracle keeps unquoted names in upper case, so the text is trimmed and raised first: "
        // valor " is looked up as "VALOR".
        q.ParamByName("NOME")->SetValue(Variant(UpperCase(Trim(Nome))));
        q.Open();
        return !q.IsEmpty();
    } catch (const Exception&) {
        return false;
    }
}

int TF_Config_Boleto::ProximaOrdem(const Variant& IdTipoCodBar) {
    TQuery q(nullptr);
    q.DatabaseName = "Data_Base";
    // NVL gives 1 for a type with no rows yet. Gaps are not reused: orders 1, 2 and 5 give 6.
    // Unlike in NomeCampoValido, a query error reaches the caller.
    q.SQL.SetText("SELECT NVL(MAX(ORDEM), 0) + 1 FROM KODRU_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = :ID AND TIPO = 0");
    q.ParamByName("ID")->SetValue(IdTipoCodBar);
    q.Open();
    return static_cast<int>(q.Fields[0]->AsInteger());
}

void TF_Config_Boleto::DBEdit_CampoExit(TObject*) {
    TDataSet* d = DS_Config_Boleto->DataSet();
    std::string nome = Trim(DBEdit_Campo->Text());
    if (nome.empty()) return;
    if (!NomeCampoValido(nome)) {
        Erro("Nome de Campo Inválido!");
        // Returns without Abort, so the user can leave the edit with a bad name; the row is
        // stopped at post.
        return;
    }
    // The name is proposed as the description only on a new row whose description is still empty,
    // so text already typed is kept. Entering "valor" gives "VALOR".
    if (d->State() == dsInsert && d->FieldByName("DESCRICAO")->AsString().empty())
        d->FieldByName("DESCRICAO")->SetAsString(UpperCase(nome));
}

void TF_Config_Boleto::SB_CampoClick(TObject*) {
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL.Clear();
    F_PesquisaGlobal->Query->SQL.Add(
        "/*PRG# 3496*/ SELECT COLUMN_NAME \"Nome do Campo\" FROM ALL_TAB_COLUMNS WHERE OWNER = 'KODRU_FIN' "
        "AND TABLE_NAME = 'TITULO_PAGAR_MODALIDADE' ORDER BY COLUMN_NAME");
    // The query returns a single column, so the result is column 1; it has no search parameter,
    // hence WordSearch is off.
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = false;
    Variant nome = F_PesquisaGlobal->Open();
    if (nome.IsNull()) return;
    TDataSet* d = DS_Config_Boleto->DataSet();
    // The edit state is entered only after a choice was made, and it is required before the field
    // can be assigned.
    if (!EmEdicao(d)) d->Edit();
    d->FieldByName("NOME_CAMPO")->SetValue(nome);
}
