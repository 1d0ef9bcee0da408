#pragma once
// Data-bound controls made as NovoComponente makes a control: named, owned and placed.

#include <string>

class TComponent;
class TDataSource;
class TDBEdit;
class TDBText;
class TWinControl;

// A data edit of Field in Source (a tab stop).
TDBEdit* NovoEditDados(TComponent* Owner, TWinControl* Parent, const std::string& Name, TDataSource* Source,
                       const std::string& Field);
// A data text of Field in Source.
TDBText* NovoTextoDados(TComponent* Owner, TWinControl* Parent, const std::string& Name, TDataSource* Source,
                        const std::string& Field);
