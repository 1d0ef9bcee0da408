#include "src/core/C_PesquisaGlobal5Report.h"

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_PesquisaGlobal5Report");
    SetCaption("Pesquisa ");
    SetPosition(poScreenCenter);
}
