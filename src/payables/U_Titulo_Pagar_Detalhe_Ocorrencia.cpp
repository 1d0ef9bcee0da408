/*
 * Edits one occurrence of a payable title, with the occurrence's own setup deciding what
 * complement the user may enter. A code typed in DBEdit1 or picked in the search ends in
 * DBEdit1Exit, which reads the occurrence, checks the user's permission, prepares the complement
 * edit and fills in the description. The complement edit is not bound to the data source: its
 * OnChange handler copies the text to COMPLEMENTO while MainTable is being edited or inserted. The
 * date is set from the server each time the form is shown on such a record.
 */
#include "src/payables/TituloPagarSql.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"

using namespace vs::payables;


// Holds the first instance created while it was null; further instances leave it alone, and the
// destructor resets it only if it points to the form being destroyed.
TF_Titulo_Pagar_Detalhe_Ocorrencia* F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;

TF_Titulo_Pagar_Detalhe_Ocorrencia::TF_Titulo_Pagar_Detalhe_Ocorrencia(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    SetName("F_Titulo_Pagar_Detalhe_Ocorrencia");
    SetCaption("Detalhes Ocorrências");
    // The owner should be the title editor, whose data source feeds the bound controls. With
    // another owner ds stays null and they are left without data.
    auto* editor = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(AOwner);
    TDataSource* ds = editor ? editor->DS_HistoricoOcorrencia : nullptr;
    DBDateEdit1 = NovoComponente<TDBDateEdit>(this, this, "DBDateEdit1");
    DBDateEdit1->SetDataSource(ds);
    DBDateEdit1->SetDataField("DATA");
    DBEdit1 = NovoComponente<TDBEdit>(this, this, "DBEdit1");
    DBEdit1->SetDataSource(ds);
    DBEdit1->SetDataField("ID_OCORRENCIA_PAGAR");
    DBEdit1->SetTabStop(true);
    DBEdit1->OnExit = [this](TObject* s) { DBEdit1Exit(s); };
    DBText3 = NovoComponente<TLabel>(this, this, "DBText3");
    AdrockMaskEdit1 = NovoComponente<TMaskEdit>(this, this, "AdrockMaskEdit1");
    AdrockMaskEdit1->SetTabStop(true);
    // The state test keeps text set while the record is merely being browsed from being written to
    // the field.
    AdrockMaskEdit1->OnChange = [this](TObject*) {
        if (MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert))
            MainTable->FieldByName("COMPLEMENTO")->SetValue(Variant(AdrockMaskEdit1->Text()));
    };
    DBMemo1 = NovoComponente<TDBMemo>(this, this, "DBMemo1");
    DBMemo1->SetDataSource(ds);
    DBMemo1->SetDataField("OBSERVACAO");
    DBMemo1->SetMaxLength(1024);
    b_ocorrencia = NovoComponente<TSpeedButton>(this, this, "b_ocorrencia");
    b_ocorrencia->SetHint("Pesquisa ocorrência (F3)");
    b_ocorrencia->OnClick = [this](TObject* s) { b_ocorrenciaClick(s); };
    // Key code 114 is F3; it does the same as the button and is ignored while the button is
    // disabled.
    DBEdit1->OnKeyDown = [this](TObject*, Word& k, TShiftState) {
        if (k == 114 && b_ocorrencia->Enabled()) b_ocorrencia->Click();
    };
    auto rotulo = [this](const char* nome, const char* titulo, TWinControl* controle) {
        auto* l = NovoComponente<TLabel>(this, this, nome);
        l->SetCaption(titulo);
        l->SetFocusControl(controle);
        return l;
    };
    Label1 = rotulo("Label1", "Data", DBDateEdit1);
    Label2 = rotulo("Label2", "Ocorrência", DBEdit1);
    Label3 = rotulo("Label3", "Complemento", AdrockMaskEdit1);
    Label4 = rotulo("Label4", "Observação", DBMemo1);
    if (!F_Titulo_Pagar_Detalhe_Ocorrencia) F_Titulo_Pagar_Detalhe_Ocorrencia = this;
}

TF_Titulo_Pagar_Detalhe_Ocorrencia::~TF_Titulo_Pagar_Detalhe_Ocorrencia() {
    if (F_Titulo_Pagar_Detalhe_Ocorrencia == this) F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::FormShow(TObject* Sender) {
    // Set before the inherited FormShow runs, so the base class already finds the field there.
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
    // DateOf drops the time of day. An existing occurrence opened in edit state gets today's
    // server date as well, not just a new one, and the date edit is then disabled so the user
    // cannot change it.
    if (MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert))
        MainTable->FieldByName("DATA")->SetValue(Variant(DateOf(DataHoraServidor())));
    DBDateEdit1->SetEnabled(false);
    AdrockMaskEdit1->SetEditMask("");
    AdrockMaskEdit1->SetText("");
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::B_NovoClick(TObject* Sender) {
    Foca(DBEdit1);
    TF_DetailGrid2::B_NovoClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::b_ocorrenciaClick(TObject*) {
    if (!MainTable) return;
    Foca(DBEdit1);
    Variant codigo = Pesquisa("SELECT O.DESCRICAO \"Descrição\", O.ID_OCORRENCIA_PAGAR \"Código\" FROM KODRU_FIN.OCORRENCIA_PAGAR O"
                              " WHERE UPPER(O.DESCRICAO) LIKE :wordsearch"
                              " AND KODRU_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(O.ID_OCORRENCIA_PAGAR) = 1",
                              2, true);
    // An empty result means nothing was picked, and the record stays as it was.
    if (codigo.IsNullOrEmpty()) return;
    // The table must be in edit or insert state before the field is assigned.
    if (MainTable->State() != dsInsert && MainTable->State() != dsEdit) MainTable->Edit();
    MainTable->FieldByName("ID_OCORRENCIA_PAGAR")->SetValue(codigo);
    // Assigning the field does not make the user leave DBEdit1, so the exit handler is called
    // directly to apply the same rules as for a typed code.
    DBEdit1Exit(DBEdit1);
}

// Applies the rules of the current occurrence code. Without a code it returns at once and leaves
// the complement and description as they are.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1Exit(TObject*) {
    if (!MainTable || MainTable->FieldByName("ID_OCORRENCIA_PAGAR")->IsNull()) return;
    std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText("SELECT TIPO_COMPLEMENTO, DESCRICAO, CAMPO_MODIFICACAO, COMPLEMENTO,"
                   " KODRU_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(ID_OCORRENCIA_PAGAR) PERMISSAO"
                   " FROM KODRU_FIN.OCORRENCIA_PAGAR WHERE ID_OCORRENCIA_PAGAR = :O");
    q->ParamByName("O")->SetValue(MainTable->FieldByName("ID_OCORRENCIA_PAGAR")->Value());
    q->Open();
    // An unknown code clears the description in the record and on the label, but leaves the
    // complement untouched.
    if (q->IsEmpty()) {
        MainTable->FieldByName("DESCRICAO_OCORRENCIA")->Clear();
        DBText3->SetCaption("");
        return;
    }
    // The field's mask goes; the edit keeps its own until the occurrence's type sets another
    // (a date mask stays for a free type, only a text complement removes it).
    MainTable->FieldByName("COMPLEMENTO")->EditMask.clear();
    std::string descricao = q->FieldByName("DESCRICAO")->AsString();
    // The search lists only permitted occurrences, so this catches codes typed by hand. Abort
    // leaves before the complement edit or the description is changed.
    if (q->FieldByName("PERMISSAO")->AsInteger() == 0) {
        MessageDlg("Operação não permitida! Usuário: \"" + Trim(UsuarioAtual()) + "\", não tem permissão na oocorrencia a pagar: \"" +
                       descricao + "\".  Por favor, verifique!",
                   mtError, {mbOK});
        Foca(DBEdit1);
        Abort();
    }
    if (q->FieldByName("COMPLEMENTO")->AsInteger() == 1) {
        // Enabled and coloured again because an earlier occurrence may have left the same edit
        // disabled and grey.
        AdrockMaskEdit1->SetEnabled(true);
        AdrockMaskEdit1->SetColor(clWindow);
        std::string tipo = q->FieldByName("TIPO_COMPLEMENTO")->AsString();
        // Without the main title form there is no title to copy from, and the U and R cases leave
        // the text unchanged.
        TQuery* t = F_Titulo_Pagar ? F_Titulo_Pagar->Q_TituloPagar : nullptr;
        if (tipo == "D") {
            // The 0 in the mask's second part keeps the slashes out of Text: 25/12/2023 on screen
            // reaches COMPLEMENTO as 25122023.
            AdrockMaskEdit1->SetEditMask("!99/99/0000;0;");
        } else if (tipo == "C") {
            AdrockMaskEdit1->SetEditMask("");
            std::string campo = q->FieldByName("CAMPO_MODIFICACAO")->AsString();
            if (campo == "U" && t) AdrockMaskEdit1->SetText(t->FieldByName("NUMERO_TITULO")->AsString());
            else if (campo == "R" && t) AdrockMaskEdit1->SetText(t->FieldByName("NUMERO_TITULO_BANCO")->AsString());
            else if (campo == "G") {
                // A single dot stands in for the complement, and the edit is locked so the user
                // cannot replace it.
                AdrockMaskEdit1->SetText(".");
                AdrockMaskEdit1->SetEnabled(false);
                AdrockMaskEdit1->SetColor(clBtnFace);
            }
        } else if (tipo == "V") {
            // Here the dot goes straight to the field; the edit is only disabled and keeps the
            // text it shows.
            MainTable->FieldByName("COMPLEMENTO")->SetValue(Variant("."));
            AdrockMaskEdit1->SetEnabled(false);
        }
    } else {
        AdrockMaskEdit1->SetText(".");
        // The field is written directly as well, so it gets the dot even if the edit already held
        // one and no change is signalled.
        MainTable->FieldByName("COMPLEMENTO")->SetValue(Variant("."));
        AdrockMaskEdit1->SetEnabled(false);
        AdrockMaskEdit1->SetColor(clMenu);
    }
    MainTable->FieldByName("DESCRICAO_OCORRENCIA")->SetValue(Variant(descricao));
    DBText3->SetCaption(descricao);
}
