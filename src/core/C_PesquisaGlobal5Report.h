#pragma once
// The multi-select look-up dialog of the report family.
// One instance, F_PesquisaGlobal5Report, is created owned by the application when the library loads.

#include "platform/ui/Forms.h"

class TF_PesquisaGlobal5Report : public TForm {
public:
    explicit TF_PesquisaGlobal5Report(TComponent* AOwner);
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
