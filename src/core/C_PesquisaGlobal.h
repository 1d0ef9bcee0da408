#pragma once
// The look-up dialog whose caller writes the statement, with a :WordSearch parameter, into its query.
// One instance, F_PesquisaGlobal, is created owned by the application when the library loads.

#include "platform/ui/Forms.h"

class TF_PesquisaGlobal : public TForm {
public:
    explicit TF_PesquisaGlobal(TComponent* AOwner);
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
