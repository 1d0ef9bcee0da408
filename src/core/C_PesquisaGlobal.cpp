#include "src/core/C_PesquisaGlobal.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_PesquisaGlobal");
    SetCaption("Pesquisa ");
    SetPosition(poScreenCenter);
}
