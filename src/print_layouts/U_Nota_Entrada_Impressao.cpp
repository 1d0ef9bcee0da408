// The inbound-invoice print dialog.

#include "src/print_layouts/U_Nota_Entrada_Impressao.h"

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/U_KODRU.h"

namespace {

// The property confirmed in the dialog, with 0 for none. It lives outside the form because the
// print layouts read it after the dialog has done its work.
double gPropriedade = 0;
// Set by the dialog only under METODO_A; the other methods leave the earlier value in place.
std::string gTipoContraparte;

// Turns a null or empty value into 0, which the callers treat as no code.
double Numero(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }

// The form is both owner and parent: as owner it frees the control, as parent it shows it.
TLabel* Rotulo(TForm* F, const std::string& Nome, const std::string& Texto) {
    auto* l = Create<TLabel>(F);
    l->SetName(Nome);
    l->SetParent(F);
    l->SetCaption(Texto);
    return l;
}

TSpeedButton* Botao(TForm* F, const std::string& Nome) {
    auto* b = Create<TSpeedButton>(F);
    b->SetName(Nome);
    b->SetParent(F);
    return b;
}

}  // namespace

double PropriedadeSelecionadaNotaEntrada() { return gPropriedade; }
void DefinePropriedadeSelecionadaNotaEntrada(double Propriedade) { gPropriedade = Propriedade; }
std::string TipoContraparteNotaEntrada() { return gTipoContraparte; }
void DefineTipoContraparteNotaEntrada(const std::string& Tipo) { gTipoContraparte = Tipo; }

// The dataset belongs to the caller and is only referenced. The bound edits write straight into
// the invoice's record, so undoing the dialog means cancelling that record's edit.
TF_Nota_Entrada_Impressao::TF_Nota_Entrada_Impressao(TComponent* AOwner, TDataSet* Nota)
    : TFilter(AOwner), nota_(Nota) {
    SetName("F_Nota_Entrada_Impressao");
    SetCaption("Impressão");
    DS_Nota_Entrada = Create<TDataSource>(this);
    DS_Nota_Entrada->SetName("DS_Nota_Entrada");
    DS_Nota_Entrada->SetDataSet(Nota);

    Label2 = Rotulo(this, "Label2", "Cliente");
    DBEdit1 = Create<TDBEdit>(this);
    DBEdit1->SetName("DBEdit1");
    DBEdit1->SetParent(this);
    DBEdit1->SetDataSource(DS_Nota_Entrada);
    DBEdit1->SetDataField("CODIGO_CLIENTE");
    DBEdit1->SetTabOrder(0);
    b_Cliente = Botao(this, "b_Cliente");
    DBText1 = Create<TDBText>(this);
    DBText1->SetName("DBText1");
    DBText1->SetParent(this);
    DBText1->SetDataSource(DS_Nota_Entrada);
    DBText1->SetDataField("RAZAO_SOCIAL_CLIENTE");

    Label3 = Rotulo(this, "Label3", "Transportadora");
    DBEdit2 = Create<TDBEdit>(this);
    DBEdit2->SetName("DBEdit2");
    DBEdit2->SetParent(this);
    DBEdit2->SetDataSource(DS_Nota_Entrada);
    DBEdit2->SetDataField("SEQUENCIAL_TRANSPORTADORA");
    DBEdit2->SetTabOrder(1);
    b_transportadora = Botao(this, "b_transportadora");
    Lb_Transportadora = Rotulo(this, "Lb_Transportadora", "-");

    Label1 = Rotulo(this, "Label1", "Propriedade");
    // Unlike the two code fields this edit is not bound to the dataset; its text is copied to and
    // from the record by FormShow, the exit handler and the OK handler.
    Edit_Propriedade = Create<TEdit>(this);
    Edit_Propriedade->SetName("Edit_Propriedade");
    Edit_Propriedade->SetParent(this);
    Edit_Propriedade->SetTabOrder(2);
    b_propriedade = Botao(this, "b_propriedade");
    Lb_Propriedade = Rotulo(this, "Lb_Propriedade", "-");

    b_Cliente->OnClick = [this](TObject* s) { b_ClienteClick(s); };
    b_transportadora->OnClick = [this](TObject* s) { b_transportadoraClick(s); };
    b_propriedade->OnClick = [this](TObject* s) { b_propriedadeClick(s); };
    DBEdit1->OnExit = [this](TObject* s) { DBEdit1Exit(s); };
    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    Edit_Propriedade->OnExit = [this](TObject* s) { Edit_PropriedadeExit(s); };
    Label2->SetFocusControl(DBEdit1);
    Label3->SetFocusControl(DBEdit2);
    Label1->SetFocusControl(Edit_Propriedade);
    DBEdit1->OnKeyDown = [this](TObject* s, Word& k, TShiftState t) { DBEdit1KeyDown(s, k, t); };
    DBEdit2->OnKeyDown = [this](TObject* s, Word& k, TShiftState t) { DBEdit2KeyDown(s, k, t); };
    Edit_Propriedade->OnKeyDown = [this](TObject* s, Word& k, TShiftState t) { Edit_PropriedadeKeyDown(s, k, t); };
    OnShow = [this](TObject* s) { FormShow(s); };
    // Read once for the life of the form. It decides which fields are shown, where properties are
    // looked up and whether a client is required.
    CalculoFaturamento = VarToStr(ValorConfiguracao("calculo_faturamento"));
}

// Prepares the fields for the billing method and only then opens the record for editing. The calls
// made before that point must not write to the dataset: the carrier lookup changes only a label,
// and so does the property lookup under METODO_A.
void TF_Nota_Entrada_Impressao::FormShow(TObject*) {
    DBEdit2Exit(this);
    // METODO_A shows client and property, METODO_C only the property, and any other value only the
    // client.
    bool metodoA = CalculoFaturamento == "METODO_A", metodoC = CalculoFaturamento == "METODO_C";
    for (TControl* c : std::initializer_list<TControl*>{Label1, Edit_Propriedade, b_propriedade, Lb_Propriedade})
        c->SetVisible(metodoA || metodoC);
    for (TControl* c : std::initializer_list<TControl*>{Label2, DBEdit1, b_Cliente, DBText1}) c->SetVisible(!metodoC);
    Edit_Propriedade->SetText("");
    if (metodoA) {
        Lb_Propriedade->SetCaption("-");
        Edit_Propriedade->SetText(nota_->FieldByName("ID_PROPRIEDADE_RURAL")->AsString());
        Edit_PropriedadeExit(this);
        // A filled client code gives I; a null, empty or zero one gives G.
        gTipoContraparte = Numero(nota_->FieldByName("CODIGO_CLIENTE")->Value()) != 0 ? "I" : "G";
    } else if (metodoC) {
        Edit_Propriedade->SetText(nota_->FieldByName("ID_PROPRIEDADE_RURAL")->AsString());
    }
    nota_->Edit();
    // Drops the choice made in an earlier print, so that a layout sees a property only after this
    // dialog has been confirmed.
    gPropriedade = 0;
}

namespace {
// F3 clicks the field's search button while it is enabled.
void TeclaPesquisa(Word Key, TSpeedButton* Botao) {
    if (Key == VK_F3 && Botao->Enabled()) Botao->Click();
}
}  // namespace

void TF_Nota_Entrada_Impressao::DBEdit1KeyDown(TObject*, Word& Key, TShiftState) { TeclaPesquisa(Key, b_Cliente); }
void TF_Nota_Entrada_Impressao::DBEdit2KeyDown(TObject*, Word& Key, TShiftState) { TeclaPesquisa(Key, b_transportadora); }
void TF_Nota_Entrada_Impressao::Edit_PropriedadeKeyDown(TObject*, Word& Key, TShiftState) { TeclaPesquisa(Key, b_propriedade); }

void TF_Nota_Entrada_Impressao::b_ClienteClick(TObject*) {
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    // The query lists the name first and the code second, and the value that comes back is stored
    // as the client's code.
    Variant v = F_PesquisaGlobal2->Open(
        "SELECT razao_social \"Razão Social\", codigo_cliente \"Código\", cgc \"CGC\", nome_fantazia \"Fantasia\" "
        "FROM KODRU_FIN.CLIENTE",
        2, 1, 1, pgWordSearch);
    // Null means that nothing was picked, so the invoice keeps its client.
    if (v.IsNull()) return;
    // A field can be written only while the dataset is in edit or insert. Edit is called just when
    // neither holds, and the same guard stands before the other writes.
    if (nota_->State() != dsEdit && nota_->State() != dsInsert) nota_->Edit();
    nota_->FieldByName("CODIGO_CLIENTE")->SetValue(v);
    DBEdit1Exit(this);
}

// Copies the name for the current code into the record, where DBText1 shows it. A null code is
// looked up as 0, and the result replaces the old name whatever it is.
void TF_Nota_Entrada_Impressao::DBEdit1Exit(TObject*) {
    Variant nome = BuscaValor("KODRU_FIN.CLIENTE", "Razao_Social", "CODIGO_CLIENTE", "",
                              Variant(Numero(nota_->FieldByName("CODIGO_CLIENTE")->Value())));
    if (nota_->State() != dsEdit && nota_->State() != dsInsert) nota_->Edit();
    nota_->FieldByName("RAZAO_SOCIAL_CLIENTE")->SetValue(nome);
}

void TF_Nota_Entrada_Impressao::b_transportadoraClick(TObject*) {
    if (DBEdit2->CanFocus()) DBEdit2->SetFocus();
    Variant v = F_PesquisaGlobal2->Open(
        "SELECT razao_social \"Razão Social\", sequencial_transportadora \"Código\" FROM KODRU_VEN.TRANSPORTADORA", 2, 1,
        1, pgWordSearch);
    if (v.IsNull()) return;
    if (nota_->State() != dsEdit && nota_->State() != dsInsert) nota_->Edit();
    nota_->FieldByName("SEQUENCIAL_TRANSPORTADORA")->SetValue(v);
    DBEdit2Exit(this);
}

// Changes only the label, not the record, so it needs no edit state.
void TF_Nota_Entrada_Impressao::DBEdit2Exit(TObject*) {
    Lb_Transportadora->SetCaption(VarToStr(BuscaValor("KODRU_VEN.TRANSPORTADORA", "Razao_Social",
                                                      "sequencial_transportadora", "",
                                                      nota_->FieldByName("SEQUENCIAL_TRANSPORTADORA")->Value())));
}

void TF_Nota_Entrada_Impressao::b_propriedadeClick(TObject*) {
    if (Edit_Propriedade->CanFocus()) Edit_Propriedade->SetFocus();
    std::string sql;
    // METODO_A searches the cooperative's properties by address; the other methods search
    // KODRU_PEC by description. The exit handler makes the same split, so a code is looked up in
    // the table it was picked from.
    if (CalculoFaturamento == "METODO_A") {
        sql = "SELECT p.endereco \"Endereço\", p.id_propriedade_rural \"Código\" FROM kodru_coop.propriedade_rural p";
        double cliente = Numero(nota_->FieldByName("CODIGO_CLIENTE")->Value());
        // The client's code goes in as a number's own digits, never as typed text.
        if (cliente != 0)
            sql += " , kodru_fin.cliente c WHERE c.id_entidade = p.id_entidade AND c.codigo_cliente = " +
                   FloatToStr(cliente);
    } else {
        sql = "SELECT DESCRICAO \"Descrição\", id_propriedade_rural \"Código\" FROM KODRU_PEC.PROPRIEDADE_RURAL";
    }
    Variant v = F_PesquisaGlobal2->Open(sql, 2, 1, 1, pgWordSearch);
    if (v.IsNull()) return;
    Edit_Propriedade->SetText(VarToStr(v));
    Edit_PropriedadeExit(this);
}

// Under METODO_A only the address label is refreshed, and the id reaches the record when the
// dialog is confirmed. Otherwise the id is also written to the record at once.
void TF_Nota_Entrada_Impressao::Edit_PropriedadeExit(TObject*) {
    std::string texto = Edit_Propriedade->Text();
    if (CalculoFaturamento == "METODO_A") {
        Lb_Propriedade->SetCaption(
            VarToStr(BuscaValor("KODRU_COOP.Propriedade_Rural", "endereco", "id_propriedade_rural", "", Variant(texto))));
        return;
    }
    Lb_Propriedade->SetCaption(
        VarToStr(BuscaValor("KODRU_PEC.Propriedade_Rural", "descricao", "id_propriedade_rural", "", Variant(texto))));
    if (nota_->State() != dsEdit && nota_->State() != dsInsert) nota_->Edit();
    // Blank text clears the field and is thereby kept away from StrToFloat.
    if (Trim(texto).empty()) nota_->FieldByName("ID_PROPRIEDADE_RURAL")->Clear();
    else nota_->FieldByName("ID_PROPRIEDADE_RURAL")->SetAsFloat(StrToFloat(texto));
}

// Checks the client, completes the record, saves it and closes the dialog last. Anything that
// raises on the way leaves the result unset, so the dialog stays open.
void TF_Nota_Entrada_Impressao::B_OKClick(TObject*) {
    // Taking the focus away makes the active field hand over its text and run its exit handler
    // before the values are checked.
    SetActiveControl(nullptr);
    // METODO_C hides the client fields, so no client can be demanded there.
    if (CalculoFaturamento != "METODO_C") {
        std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText("SELECT 1 FROM kodru_fin.cliente  WHERE codigo_cliente = :codigo ");
        q->ParamByName("codigo")->SetAsFloat(Numero(nota_->FieldByName("CODIGO_CLIENTE")->Value()));
        q->Open();
        if (q->Eof()) {
            MessageDlg("Cliente não cadastrado !", mtError, {mbOK});
            // Abort raises without a message of its own, so nothing below runs and the user can
            // correct the code.
            Abort();
        }
    }
    if (nota_->State() != dsEdit && nota_->State() != dsInsert) nota_->Edit();
    // Only a null number is filled in. The supplier's number is kept if some client is registered
    // with it; otherwise an empty text is stored.
    if (nota_->FieldByName("CGC_CLIENTE")->IsNull()) {
        std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(" SELECT CGC FROM KODRU_FIN.cliente WHERE (cgc = :cgc)");
        q->ParamByName("cgc")->SetAsString(nota_->FieldByName("CGC_FORNECEDOR")->AsString());
        q->Open();
        nota_->FieldByName("CGC_CLIENTE")->SetAsString(q->Eof() ? "" : q->FieldByName("CGC")->AsString());
    }
    std::string texto = Trim(Edit_Propriedade->Text());
    if (!texto.empty()) {
        double p = StrToFloat(texto);
        // The chosen id goes two ways: to the shared value that the layouts read and to the
        // invoice's own field.
        gPropriedade = p;
        nota_->FieldByName("ID_PROPRIEDADE_RURAL")->SetAsFloat(p);
    } else {
        nota_->FieldByName("ID_PROPRIEDADE_RURAL")->Clear();
    }
    // Null when the dataset is of another kind; Post is then the whole save.
    auto* cache = dynamic_cast<TDBDataSet*>(nota_);
    if (nota_->State() == dsEdit || nota_->State() == dsInsert) {
        // With cached updates Post only reaches the local cache, and ApplyUpdates below sends the
        // changes to the database.
        nota_->Post();
        if (cache && cache->CachedUpdates) {
            TDatabase* db = cache->Database();
            // A transaction is started only if none is running. Inside someone else's, the commit
            // and the rollback are left to whoever started it.
            bool propria = db && !db->InTransaction();
            // The invoice's changes are committed here, not left to whatever commits next.
            if (propria) db->StartTransaction();
            try {
                cache->ApplyUpdates();
                if (propria) db->Commit();
            } catch (...) {
                if (propria && db->InTransaction()) db->Rollback();
                // The pending changes are dropped as well, so a later ApplyUpdates does not send
                // them, and the error goes on to the caller.
                cache->CancelUpdates();
                throw;
            }
            // Clears the change log, and so comes after the database has accepted the updates;
            // done earlier, a failure would leave nothing to cancel.
            cache->CommitUpdates();
        }
    }
    SetModalResult(mrOk);
}

void TF_Nota_Entrada_Impressao::B_CancelaClick(TObject*) {
    // A cancelled dialog leaves no property behind for the layouts.
    gPropriedade = 0;
    // The dialog's changes go with it: the invoice is not left in edit with them.
    if (nota_->State() == dsEdit || nota_->State() == dsInsert) nota_->Cancel();
    SetModalResult(mrCancel);
}
