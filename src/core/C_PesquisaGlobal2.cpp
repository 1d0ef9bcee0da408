#include "src/core/C_PesquisaGlobal2.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_PesquisaGlobal2");
    SetCaption("Pesquisa ");
    SetPosition(poScreenCenter);
}
