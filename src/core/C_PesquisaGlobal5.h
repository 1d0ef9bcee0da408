#pragma once
// The look-up dialog of the fifth generation: statement, fields and ordering as arguments.
// One instance, F_PesquisaGlobal5, is created owned by the application when the library loads.

#include "platform/ui/Forms.h"

class TF_PesquisaGlobal5 : public TForm {
public:
    explicit TF_PesquisaGlobal5(TComponent* AOwner);
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
