#pragma once
// The look-up dialog that takes the statement as an argument and searches on any column.
// One instance, F_PesquisaGlobal2, is created owned by the application when the library loads.

#include "platform/ui/Forms.h"

class TF_PesquisaGlobal2 : public TForm {
public:
    explicit TF_PesquisaGlobal2(TComponent* AOwner);
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
