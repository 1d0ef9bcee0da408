#include "src/payables/U_Titulo_Pagar_Detalhe_Custo.h"

#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"

TF_Titulo_Pagar_Detalhe_Custo* F_Titulo_Pagar_Detalhe_Custo = nullptr;

TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    SetName("F_Titulo_Pagar_Detalhe_Custo");
    SetCaption("Distribuição Financeira");
    auto* editor = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(AOwner);
    TDataSource* ds = editor ? editor->DS_Custo_Titulo_Pagar : nullptr;
    auto edit = [&](const char* nome, const char* campo) {
        auto* e = NovoComponente<TDBEdit>(this, this, nome);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        e->SetTabStop(true);
        return e;
    };
    DBEdit_Empenho = edit("DBEdit_Empenho", "CODIGO_EMPENHO");
    DBEdit_ObjetoCusto = edit("DBEdit_ObjetoCusto", "CODIGO_OBJETO_CUSTO");
    DBEdit_Valor = edit("DBEdit_Valor", "VALOR");
    DBEdit_Historico = edit("DBEdit_Historico", "CODIGO_HISTORICO");
    DBMemo_Observacao = NovoComponente<TDBMemo>(this, this, "DBMemo_Observacao");
    DBMemo_Observacao->SetDataSource(ds);
    DBMemo_Observacao->SetDataField("OBSERVACAO");
    DBText12 = NovoComponente<TLabel>(this, this, "DBText12");
    Q_ContaContabil = NovoComponente<TQuery>(this, nullptr, "Q_ContaContabil");
    Q_ContaContabil->DatabaseName = "Data_Base";
    Q_ContaContabil->SQL.SetText(
        "SELECT 1 POSSUI_CENTRO_CUSTO, (SELECT COUNT(*) FROM KODRU_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO"
        " AND EC.CODIGO_EMPRESA = :CODIGO_EMPRESA) POSSUI_OBJETO_CUSTO, (SELECT MIN(EC.CODIGO_OBJETO_CUSTO) FROM"
        " KODRU_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO AND EC.CODIGO_EMPRESA = :CODIGO_EMPRESA)"
        " CODIGO_OBJETO_CUSTO, E.CODIGO_EMPENHO CODIGO_CONTA_CONTABIL, E.CODIGO_EMPENHO CONTA FROM KODRU_GER.EMPENHO E"
        " WHERE E.CODIGO_EMPENHO = :CODIGO_EMPENHO");
    DBEdit_Empenho->OnExit = [this](TObject*) {
        if (!DBEdit_Empenho->Text().empty()) verifica_conta_contabil(StrToFloatDef(DBEdit_Empenho->Text(), 0));
    };
    if (!F_Titulo_Pagar_Detalhe_Custo) F_Titulo_Pagar_Detalhe_Custo = this;
}

TF_Titulo_Pagar_Detalhe_Custo::~TF_Titulo_Pagar_Detalhe_Custo() {
    if (F_Titulo_Pagar_Detalhe_Custo == this) F_Titulo_Pagar_Detalhe_Custo = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Custo::FormShow(TObject* Sender) {
    plano_contas_unificado = static_cast<int>(StrToIntDef(VarToStr(ValorConfiguracao("plano_contas_unificado")), 0));
    FirstTabField = DBEdit_Empenho;
    TF_DetailGrid2::FormShow(Sender);
}

void TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(double codigo_empenho) {
    if (!MainTable || !F_Titulo_Pagar) return;
    Q_ContaContabil->Close();
    Q_ContaContabil->ParamByName("CODIGO_EMPENHO")->SetValue(Variant(codigo_empenho));
    Q_ContaContabil->ParamByName("CODIGO_EMPRESA")->SetValue(F_Titulo_Pagar->Q_TituloPagar->FieldByName("CODIGO_EMPRESA")->Value());
    Q_ContaContabil->Open();
    if (MainTable->State() == dsBrowse) MainTable->Edit();
    if (Q_ContaContabil->IsEmpty()) return;
    int centro = static_cast<int>(Q_ContaContabil->FieldByName("POSSUI_CENTRO_CUSTO")->AsInteger());
    int objetos = static_cast<int>(Q_ContaContabil->FieldByName("POSSUI_OBJETO_CUSTO")->AsInteger());
    if (centro == 1 && objetos == 1) {
        MainTable->FieldByName("CODIGO_OBJETO_CUSTO")->SetValue(Q_ContaContabil->FieldByName("CODIGO_OBJETO_CUSTO")->Value());
        DBEdit_ObjetoCusto->SetEnabled(false);
    } else if (centro != 0) {
        DBEdit_ObjetoCusto->SetEnabled(MainTable->FieldByName("ORIGEM")->AsString() != "A");
    } else {
        MainTable->FieldByName("CODIGO_OBJETO_CUSTO")->Clear();
        DBEdit_ObjetoCusto->SetEnabled(false);
    }
}
