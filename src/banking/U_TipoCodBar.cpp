/*
 * Edits one bar-code type through the dataset behind the caller's data source, with a grid of the
 * field rows that belong to it. The constructor hooks that dataset's OnNewRecord and BeforePost,
 * which number new types and keep a single default per bank. AbreCampos ties the grid to the
 * current type, and ChamaCadastroConfigBoleto sends the three buttons to the F_Config_Boleto
 * editor, then reloads the grid after an addition or change. New types take their bank from
 * F_Banco, which must therefore exist by then.
 */
#include "src/banking/U_TipoCodBar.h"

#include "src/banking/BancoTelas.h"
#include "src/banking/U_Banco.h"
#include "src/banking/U_Config_Boleto.h"
#include "src/core/U_KODRU.h"

TF_TipoCodBar* F_TipoCodBar = nullptr;

using namespace vs::banking;

TF_TipoCodBar::TF_TipoCodBar(TComponent* AOwner, TDataSource* ds) : TF_DetailGrid2(AOwner), DS_TipoCodBar(ds) {
    SetName("F_TipoCodBar");
    SetCaption("Tipo de CodBar");
    DBEdit_Codigo = NovoComponente<TDBEdit>(this, this, "DBEdit_Codigo");
    DBEdit_Codigo->SetDataSource(ds);
    DBEdit_Codigo->SetDataField("ID_TIPO_CODBAR");
    DBEdit_Codigo->SetReadOnly(true);
    DBEdit_Codigo->SetTabStop(false);
    DBEdit_Descricao = NovoComponente<TDBEdit>(this, this, "DBEdit_Descricao");
    DBEdit_Descricao->SetTabStop(true);
    DBEdit_Descricao->SetDataSource(ds);
    DBEdit_Descricao->SetDataField("DESCRICAO");
    vs::banking::Rotula(this, this, {{"Label_Codigo", "Código", DBEdit_Codigo}, {"Label_Descricao", "Descrição", DBEdit_Descricao}});
    DBCheckBox_Padrao = NovoComponente<TDBCheckBox>(this, this, "DBCheckBox_Padrao");
    DBCheckBox_Padrao->SetCaption("Padrão");
    DBCheckBox_Padrao->SetDataSource(ds);
    DBCheckBox_Padrao->SetDataField("CODIGO_BARRA_PADRAO");
    // Checked and unchecked must stay "1" and "0": BeforePost compares the field with "1", and the
    // search for another default looks for 1 in the table.
    DBCheckBox_Padrao->SetValueChecked("1");
    DBCheckBox_Padrao->SetValueUnchecked("0");

    // Rows are read from a view but written to the table, so DESCRICAO_TIPO appears in the SELECT
    // and in no write statement. UPDATE and DELETE find the row by its OLD_ key, the value from
    // before the edit.
    Q_Config_Boleto = ConsultaComCache(
        this, "Q_Config_Boleto",
        "/*PRG# 3467*/ SELECT SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, ORDEM, DESCRICAO, NOME_CAMPO, "
        "POSICAO, TAMANHO, TIPO, DESCRICAO_TIPO FROM KODRU_FIN.V_CONFIG_BOLETO WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR "
        "ORDER BY TIPO, ORDEM",
        "INSERT INTO KODRU_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, ORDEM, DESCRICAO, "
        "NOME_CAMPO, POSICAO, TAMANHO, TIPO) VALUES (:SEQUENCIAL_CONFIG_BOLETO, :ID_TIPO_CODBAR, :CODIGO_BANCO, :ORDEM, "
        ":DESCRICAO, :NOME_CAMPO, :POSICAO, :TAMANHO, :TIPO)",
        "UPDATE KODRU_FIN.CONFIG_BOLETO SET SEQUENCIAL_CONFIG_BOLETO = :SEQUENCIAL_CONFIG_BOLETO, "
        "ID_TIPO_CODBAR = :ID_TIPO_CODBAR, CODIGO_BANCO = :CODIGO_BANCO, ORDEM = :ORDEM, DESCRICAO = :DESCRICAO, "
        "NOME_CAMPO = :NOME_CAMPO, POSICAO = :POSICAO, TAMANHO = :TAMANHO, TIPO = :TIPO "
        "WHERE SEQUENCIAL_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO",
        "DELETE FROM KODRU_FIN.CONFIG_BOLETO WHERE SEQUENCIAL_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO");
    DS_Config_Boleto = NovoComponente<TDataSource>(this, nullptr, "DS_Config_Boleto");
    DS_Config_Boleto->SetDataSet(Q_Config_Boleto);
    DBGrid_Campos = NovoComponente<TDBGrid>(this, this, "DBGrid_Campos");
    DBGrid_Campos->SetDataSource(DS_Config_Boleto);
    DBGrid_Campos->SetReadOnly(true);
    for (auto [campo, titulo] : {std::pair{"DESCRICAO_TIPO", "Tipo"}, {"ORDEM", "Ordem"}, {"NOME_CAMPO", "Campo"},
                                 {"DESCRICAO", "Descrição Campo"}, {"POSICAO", "Posição"}, {"TAMANHO", "Tamanho"}}) {
        TColumn* c = DBGrid_Campos->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
    // The buttons share one handler, which tells them apart by comparing Sender with the member
    // pointers.
    auto botao = [&](const char* nome, const char* titulo) {
        auto* b = NovoComponente<TButton>(this, this, nome);
        b->SetCaption(titulo);
        b->OnClick = [this](TObject* s) { ChamaCadastroConfigBoleto(s); };
        return b;
    };
    bt_Adiciona = botao("bt_Adiciona", "Adiciona");
    bt_Modifica = botao("bt_Modifica", "Modifica");
    bt_Exclui = botao("bt_Exclui", "Exclui");

    // The dataset must already be attached to ds here, because the handlers are set on it
    // directly.
    TDataSet* t = ds->DataSet();
    // The key is drawn when the record is started, not when it is posted, so a cancelled record
    // leaves a gap in the numbering.
    t->OnNewRecord = [](TDataSet* d) {
        d->FieldByName("ID_TIPO_CODBAR")->SetAsFloat(ProximaSequencia("KODRU_FIN.SQ_TIPO_CODBAR"));
        d->FieldByName("CODIGO_BANCO")->SetValue(F_Banco->Q_Banco->FieldByName("CODIGO_BANCO")->Value());
        d->FieldByName("CODIGO_BARRA_PADRAO")->SetAsInteger(0);
    };
    // A second default is refused, not swapped: the existing one has to be unmarked first. Abort
    // raises the silent exception, so the post stops with only the message above shown.
    t->BeforePost = [](TDataSet* d) {
        bool padrao = d->FieldByName("CODIGO_BARRA_PADRAO")->AsString() == "1";
        if (padrao && ExisteOutroTipoCodBarPadrao(d->FieldByName("CODIGO_BANCO")->Value(),
                                                  d->FieldByName("ID_TIPO_CODBAR")->Value())) {
            Informacao("Operação não permitida! Já existe um Tipo de Codigo de Barras Padrão para este Banco.");
            Abort();
        }
        if (padrao) d->FieldByName("CODIGO_BARRA_PADRAO")->SetAsInteger(1);
    };
    // The member hides the global of the same name, so the global is reached with the :: prefix.
    // Both point to the same editor.
    F_Config_Boleto = Create<TF_Config_Boleto>(this, DS_Config_Boleto);
    ::F_Config_Boleto = F_Config_Boleto;
    F_TipoCodBar = this;
}

TF_TipoCodBar::~TF_TipoCodBar() {
    // The editor is owned by this form and goes with it, so the global must not outlive it. Each
    // pointer is cleared only if it still refers to this form's object.
    if (::F_Config_Boleto == F_Config_Boleto) ::F_Config_Boleto = nullptr;
    if (F_TipoCodBar == this) F_TipoCodBar = nullptr;
}

// Looks at the stored rows, not at the dataset being edited. The type's own id is left out, so
// saving the current default again passes. A null id or bank matches no row in SQL and gives
// false.
bool TF_TipoCodBar::ExisteOutroTipoCodBarPadrao(const Variant& CodigoBanco, const Variant& IdTipoCodBar) {
    TQuery q(nullptr);
    q.DatabaseName = "Data_Base";
    q.SQL.SetText(
        "SELECT 1 FROM KODRU_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = :CODIGO_BANCO AND ID_TIPO_CODBAR <> :ID_TIPO_CODBAR "
        "AND CODIGO_BARRA_PADRAO = 1");
    q.ParamByName("CODIGO_BANCO")->SetValue(CodigoBanco);
    q.ParamByName("ID_TIPO_CODBAR")->SetValue(IdTipoCodBar);
    q.Open();
    return !q.IsEmpty();
}

// The query is closed first so that it runs again with the new id; the grid's position is lost,
// and callers that care must restore it.
void TF_TipoCodBar::AbreCampos() {
    Q_Config_Boleto->Close();
    Q_Config_Boleto->ParamByName("ID_TIPO_CODBAR")->SetValue(DS_TipoCodBar->DataSet()->FieldByName("ID_TIPO_CODBAR")->Value());
    Q_Config_Boleto->Open();
}

void TF_TipoCodBar::FormShow(TObject* Sender) {
    FirstTabField = DBEdit_Descricao;
    TF_DetailGrid2::FormShow(Sender);
    AbreCampos();
}

void TF_TipoCodBar::ChamaCadastroConfigBoleto(TObject* Sender) {
    TDataSet* tipo = DS_TipoCodBar->DataSet();
    // Deleting does not store the type first. It leaves the type in edit mode, and with an empty
    // grid it does nothing.
    if (Sender == bt_Exclui) {
        if (Q_Config_Boleto->IsEmpty()) return;
        F_Config_Boleto->ExcluiRegistro(Q_Config_Boleto);
        if (!EmEdicao(tipo)) tipo->Edit();
        return;
    }
    // A new type is stored before its first field.
    if (EmEdicao(tipo)) {
        // The cast is unchecked, so the data source has to hold a TQuery. Edit follows Grava so
        // that the user can go on changing the type.
        MainTable = static_cast<TQuery*>(tipo);
        Grava();
        tipo->Edit();
    }
    // The key is remembered because AbreCampos reopens the query. It is taken before the editor
    // runs, so after an addition the cursor returns to the row that was current before, not to the
    // new one. Null means the grid was empty and there is nothing to locate.
    Variant atual = Q_Config_Boleto->IsEmpty() ? Variant::Null()
                                               : Q_Config_Boleto->FieldByName("SEQUENCIAL_CONFIG_BOLETO")->Value();
    if (Sender == bt_Adiciona) F_Config_Boleto->NovoRegistro(Q_Config_Boleto);
    else if (!Q_Config_Boleto->IsEmpty()) F_Config_Boleto->AlteraRegistro(Q_Config_Boleto);
    AbreCampos();
    if (!atual.IsNull()) Q_Config_Boleto->Locate("SEQUENCIAL_CONFIG_BOLETO", atual);
}
