/*
 * Makes data-bound edits and texts: NovoComponente creates each control for the given owner and
 * parent, then the data source is set before the field name, and no argument is checked here for
 * null or empty.
 */
#include "src/core/U_ControlesDados.h"

#include "platform/ui/DBCtrls.h"
#include "src/core/C_Global_Form.h"

TDBEdit* NovoEditDados(TComponent* Owner, TWinControl* Parent, const std::string& Name, TDataSource* Source,
                       const std::string& Field) {
    auto* e = NovoComponente<TDBEdit>(Owner, Parent, Name);
    e->SetTabStop(true);
    e->SetDataSource(Source);
    e->SetDataField(Field);
    return e;
}

TDBText* NovoTextoDados(TComponent* Owner, TWinControl* Parent, const std::string& Name, TDataSource* Source,
                        const std::string& Field) {
    auto* t = NovoComponente<TDBText>(Owner, Parent, Name);
    t->SetDataSource(Source);
    t->SetDataField(Field);
    return t;
}
