/*
 * Builds the form that edits one row of the statement history dataset, and installs that dataset's
 * new-record defaults and post check. Credit and debit codes share one path: leaving either edit
 * runs ValidaHistorico, while its button or F3 runs PesquisaHistorico, which stores the chosen
 * code and then triggers the same exit check. The dataset belongs to the caller and arrives
 * through the data source, which must already have a dataset when the form is built. New rows take
 * their bank from the current row of F_Banco, so that form must be alive whenever a row is
 * inserted.
 */
#include "src/banking/U_Banco_Detalhe_Extrato_Bancario.h"

#include "src/banking/BancoTelas.h"
#include "src/banking/U_Banco.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/U_KODRU.h"

TF_Banco_Detalhe_Extrato_Bancario* F_Banco_Detalhe_Extrato_Bancario = nullptr;

using namespace vs::banking;

TF_Banco_Detalhe_Extrato_Bancario::TF_Banco_Detalhe_Extrato_Bancario(TComponent* AOwner, TDataSource* ds)
    : TF_DetailGrid2(AOwner), DS_HistConcBanco(ds) {
    SetName("F_Banco_Detalhe_Extrato_Bancario");
    SetCaption("Banco Extrato Bancário");
    DBRadioGroup_FormaBusca = NovoComponente<TDBRadioGroup>(this, this, "DBRadioGroup_FormaBusca");
    DBRadioGroup_FormaBusca->SetCaption("Forma Busca");
    DBRadioGroup_FormaBusca->Items()->Add("Texto Exato");
    DBRadioGroup_FormaBusca->Items()->Add("Texto Iniciado Por");
    // Values pair with Items by position, so "Texto Exato" stores 0 and "Texto Iniciado Por"
    // stores 1. Adding or reordering one list requires the same change in the other.
    DBRadioGroup_FormaBusca->Values()->Add("0");
    DBRadioGroup_FormaBusca->Values()->Add("1");
    DBRadioGroup_FormaBusca->SetDataSource(ds);
    DBRadioGroup_FormaBusca->SetDataField("FORMA_BUSCA_HIST_BANCARIO");
    auto edit = [&](const char* nome, const char* campo) {
        auto* e = NovoComponente<TDBEdit>(this, this, nome);
        e->SetTabStop(true);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        return e;
    };
    auto texto = [&](const char* nome, const char* campo) {
        auto* t = NovoComponente<TDBText>(this, this, nome);
        t->SetDataSource(ds);
        t->SetDataField(campo);
        return t;
    };
    DBEdit_Descricao = edit("DBEdit_Descricao", "HISTORICO_CORRESPONDENTE");
    DBEdit_Descricao->SetCharCase(ecUpperCase);
    DBEdit_HistCredito = edit("DBEdit_HistCredito", "CODIGO_HISTORICO_BANCARIO");
    DBEdit_HistCredito->OnExit = [this](TObject* s) { DBEdit_HistCreditoExit(s); };
    SB_HistCredito = NovoComponente<TSpeedButton>(this, this, "SB_HistCredito");
    SB_HistCredito->OnClick = [this](TObject* s) { SB_HistCreditoClick(s); };
    DBText_DescCredito = texto("DBText_DescCredito", "DESC_HIST_CRE");
    DBEdit_HistDebito = edit("DBEdit_HistDebito", "CODIGO_HISTORICO_BANCARIO_DEB");
    DBEdit_HistDebito->OnExit = [this](TObject* s) { DBEdit_HistDebitoExit(s); };
    SB_HistDebito = NovoComponente<TSpeedButton>(this, this, "SB_HistDebito");
    SB_HistDebito->OnClick = [this](TObject* s) { SB_HistDebitoClick(s); };
    DBText_DescDebito = texto("DBText_DescDebito", "DESC_HIST_DEB");
    // F3 in a code edit acts as a click on the button beside it. Both buttons must exist before
    // this loop, because each handler keeps its own copy of the pointer.
    for (TDBEdit* e : {DBEdit_HistCredito, DBEdit_HistDebito}) {
        TSpeedButton* b = e == DBEdit_HistCredito ? SB_HistCredito : SB_HistDebito;
        e->OnKeyDown = [b](TObject*, Word& Key, TShiftState) {
            if (Key == VK_F3) {
                // Zeroing the key marks it as handled, so F3 gets no further processing after the
                // search.
                Key = 0;
                b->Click();
            }
        };
    }
    DBCheckBox_AtualizaExtrato = NovoComponente<TDBCheckBox>(this, this, "DBCheckBox_AtualizaExtrato");
    DBCheckBox_AtualizaExtrato->SetCaption("Atualiza Extrato");
    vs::banking::Rotula(this, this, {{"Label_Descricao", "Descrição", DBEdit_Descricao},
                                     {"Label_HistCredito", "Histórico Bancário Crédito", DBEdit_HistCredito},
                                     {"Label_HistDebito", "Histórico Bancário Débito", DBEdit_HistDebito}});
    DBCheckBox_AtualizaExtrato->SetDataSource(ds);
    DBCheckBox_AtualizaExtrato->SetDataField("ATUALIZA_EXTRATO");
    DBCheckBox_AtualizaExtrato->SetValueChecked("1");
    DBCheckBox_AtualizaExtrato->SetValueUnchecked("0");

    TDataSet* h = ds->DataSet();
    // These handlers sit on the caller's dataset and capture nothing from the form, so they hold
    // no pointer to it that could dangle once it is destroyed.
    h->OnNewRecord = [](TDataSet* d) {
        // The id is drawn when the insert starts, not when the row is posted. The two defaults
        // below select exact text search and the checked state of the check box.
        d->FieldByName("ID_HISTOR_CONCILIACAO_EXTRATO")->SetAsFloat(ProximaSequencia("KODRU_FIN.SQ_HISTOR_CONCILIACAO_EXTRATO"));
        d->FieldByName("CODIGO_BANCO")->SetValue(F_Banco->Q_Banco->FieldByName("CODIGO_BANCO")->Value());
        d->FieldByName("FORMA_BUSCA_HIST_BANCARIO")->SetAsInteger(0);
        d->FieldByName("ATUALIZA_EXTRATO")->SetAsInteger(1);
    };
    h->BeforePost = [](TDataSet* d) {
        // A description made only of spaces counts as empty. Abort stops the post and leaves the
        // row in edit, so the user can complete it.
        if (Trim(d->FieldByName("HISTORICO_CORRESPONDENTE")->AsString()).empty()) {
            Informacao("Campo descrição precisa ser preenchido.");
            Abort();
        }
    };
    F_Banco_Detalhe_Extrato_Bancario = this;
}

TF_Banco_Detalhe_Extrato_Bancario::~TF_Banco_Detalhe_Extrato_Bancario() {
    // The global is cleared only if it still points here, so destroying an older instance does not
    // unregister a newer one.
    if (F_Banco_Detalhe_Extrato_Bancario == this) F_Banco_Detalhe_Extrato_Bancario = nullptr;
}

void TF_Banco_Detalhe_Extrato_Bancario::FormShow(TObject* Sender) {
    // Set before the inherited handler runs, so the first field is already known to it.
    FirstTabField = DBEdit_Descricao;
    TF_DetailGrid2::FormShow(Sender);
}

void TF_Banco_Detalhe_Extrato_Bancario::B_NovoClick(TObject* Sender) {
    TF_DetailGrid2::B_NovoClick(Sender);
    // Focus moves after the inherited handler has started the new record; the CanFocus test avoids
    // focusing a control that is hidden or disabled.
    if (DBEdit_Descricao->CanFocus()) DBEdit_Descricao->SetFocus();
}

// Looks the typed code up and compares its movement type with Tipo. A match copies the description
// into Desc; a mismatch, an unknown code or a failed query shows a message, returns focus to the
// edit and aborts, which also stops the caller.
void TF_Banco_Detalhe_Extrato_Bancario::ValidaHistorico(TDBEdit* Edit, const std::string& Tipo, const std::string& Desc) {
    TDataSet* h = Hist();
    // Outside insert or edit the field cannot be written, so merely tabbing through a row being
    // browsed checks nothing.
    if (!EmEdicao(h)) return;
    std::string codigo = Trim(Edit->Text());
    if (codigo.empty()) {
        // An empty code is accepted, and the old description is cleared so that it does not
        // outlive its code.
        h->FieldByName(Desc)->Clear();
        return;
    }
    TQuery q(nullptr);
    q.DatabaseName = "Data_Base";
    // The outer join keeps a code that has no movement type. Its TIPO is null, so it is reported
    // as the wrong type rather than as nonexistent.
    q.SQL.SetText(
        "SELECT HB.DESCRICAO, EM.TIPO FROM KODRU_FIN.HISTORICO_BANCARIO HB, KODRU_FIN.ESPECIE_MOVIMENTO EM "
        "WHERE EM.CODIGO_ESPECIE_MOVIMENTO(+) = HB.CODIGO_ESPECIE_MOVIMENTO AND HB.CODIGO_HISTORICO_BANCARIO = :CODIGO");
    q.ParamByName("CODIGO")->SetValue(Variant(codigo));
    std::string erro;
    try {
        q.Open();
    } catch (const Exception&) {
        erro = "Histórico Bancário Inexistente.";
    }
    // A failed Open has already filled erro, so both tests are skipped and the closed query is not
    // read.
    if (erro.empty() && q.IsEmpty()) erro = "Histórico Bancário Inexistente.";
    else if (erro.empty() && q.FieldByName("TIPO")->AsString() != Tipo)
        erro = Tipo == "C" ? "Histórico Bancário não é do tipo 'Crédito'." : "Histórico Bancário não é do tipo 'Débito'.";
    if (!erro.empty()) {
        Informacao(erro);
        if (Edit->CanFocus()) Edit->SetFocus();
        Abort();
    }
    h->FieldByName(Desc)->SetValue(q.FieldByName("DESCRICAO")->Value());
}

void TF_Banco_Detalhe_Extrato_Bancario::DBEdit_HistCreditoExit(TObject*) {
    ValidaHistorico(DBEdit_HistCredito, "C", "DESC_HIST_CRE");
}

void TF_Banco_Detalhe_Extrato_Bancario::DBEdit_HistDebitoExit(TObject*) {
    ValidaHistorico(DBEdit_HistDebito, "D", "DESC_HIST_DEB");
}

// The search form is shared, so its SQL and options are set again on each call. Tipo becomes part
// of the SQL text; both callers pass a literal, "C" or "D".
void TF_Banco_Detalhe_Extrato_Bancario::PesquisaHistorico(TDBEdit* Edit, const std::string& Tipo) {
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL.Clear();
    F_PesquisaGlobal->Query->SQL.Add(
        "SELECT HB.DESCRICAO \"Descrição\", HB.CODIGO_HISTORICO_BANCARIO \"Código\" FROM KODRU_FIN.HISTORICO_BANCARIO HB, "
        "KODRU_FIN.ESPECIE_MOVIMENTO EM WHERE EM.CODIGO_ESPECIE_MOVIMENTO = HB.CODIGO_ESPECIE_MOVIMENTO AND EM.TIPO = '" +
        Tipo + "'");
    F_PesquisaGlobal->Query->SQL.Add("AND HB.DESCRICAO LIKE :WordSearch");
    // Selects the second column, the code, as the result; it must follow any change in the column
    // order of the SELECT.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    Variant codigo = F_PesquisaGlobal->Open();
    // A null result leaves before Edit is called, so the row is not put in edit for nothing.
    if (codigo.IsNull()) return;
    if (!EmEdicao(Hist())) Hist()->Edit();
    Edit->Field()->SetValue(codigo);
    // Assigning the field does not fire the exit event, so it is called by hand to fill the
    // description. ValidaHistorico needs the edit state set above.
    if (Edit->OnExit) Edit->OnExit(Edit);
}

void TF_Banco_Detalhe_Extrato_Bancario::SB_HistCreditoClick(TObject*) { PesquisaHistorico(DBEdit_HistCredito, "C"); }
void TF_Banco_Detalhe_Extrato_Bancario::SB_HistDebitoClick(TObject*) { PesquisaHistorico(DBEdit_HistDebito, "D"); }
