#include "src/banking/U_Detalhe_Banco_Cheque.h"

TF_Detalhe_Banco_Cheque::TF_Detalhe_Banco_Cheque(TComponent* AOwner, TDataSource* ds, const std::string& Name,
                                                 const std::string& Caption, const std::string& CampoLinha,
                                                 const std::string& CampoColuna)
    : TF_Single_Form(AOwner), DS_Banco(ds) {
    SetName(Name);
    SetCaption(Caption);
    auto spin = [&](const char* nome, const std::string& campo, const char* rotulo) {
        auto* l = NovoComponente<TLabel>(this, this, "");
        l->SetCaption(rotulo);
        auto* e = NovoComponente<TDBEdit>(this, this, nome);
        l->SetFocusControl(e);
        e->SetTabStop(true);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        return e;
    };
    SpinEdit_Linha = spin("SpinEdit_Linha", CampoLinha, "Linha");
    SpinEdit_Coluna = spin("SpinEdit_Coluna", CampoColuna, "Coluna");
}

void TF_Detalhe_Banco_Cheque::FormShow(TObject* Sender) {
    TF_Single_Form::FormShow(Sender);
    if (focaLinha_ && SpinEdit_Linha->CanFocus()) SpinEdit_Linha->SetFocus();
}

void TF_Detalhe_Banco_Cheque::B_SairClick(TObject* Sender) {
    SetActiveControl(nullptr);
    TF_Single_Form::B_SairClick(Sender);
}
