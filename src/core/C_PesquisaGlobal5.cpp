#include "src/core/C_PesquisaGlobal5.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_PesquisaGlobal5");
    SetCaption("Pesquisa ");
    SetPosition(poScreenCenter);
}
