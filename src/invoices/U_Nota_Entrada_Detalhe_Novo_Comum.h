#pragma once
// What the invoice screens' modules share (included by them only): header field access that
// reads an empty column as 0 or "", short-lived queries with bound values, and the refusal.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/Controls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Types.h"

namespace nota_entrada_detalhe {

using TValores = std::vector<std::pair<std::string, Variant>>;

double Num(TDataSet* d, const std::string& campo);       // Null or absent: 0
std::string Txt(TDataSet* d, const std::string& campo);  // trimmed; Null or absent: ""
bool Nulo(TDataSet* d, const std::string& campo);         // Null, absent or blank
void Poe(TDataSet* d, const std::string& campo, const Variant& valor);
// A footer sum the grid cannot draw: the column over the open dataset's rows, rounded to Casas
// places (the cent unless told), the current row kept; Null while the dataset is closed. Its text
// is ",0.00" ("" for Null).
Variant SomaColuna(TDataSet* d, const std::string& campo, int Casas = 2);
std::string TextoRodape(const Variant& soma);

// A named query of the screen on "Data_Base" with its statement, owned by Dono.
TQuery* NovaConsulta(TComponent* Dono, const std::string& Nome, const std::string& Sql);

// A query on "Data_Base" with the statement and its values bound, opened; freed with the object.
struct TConsultaTemp {
    explicit TConsultaTemp(const std::string& sql, const TValores& valores = {});
    ~TConsultaTemp();
    TConsultaTemp(const TConsultaTemp&) = delete;
    TConsultaTemp& operator=(const TConsultaTemp&) = delete;
    TQuery* q;
};
// Runs a statement or block on "Data_Base" with its values bound.
void Executa(const std::string& sql, const TValores& valores = {});

// The message box (one OK button), the focus back on the field, the silent abort.
[[noreturn]] void Recusa(const std::string& Mensagem, TMsgDlgType Tipo, TWinControl* Foco = nullptr);
// White when editable, the menu colour when locked.
void Cor(TControl* c, bool editavel);

// An input's caption where a person looks for it: a label "lbl" + the input's name on the
// input's parent, at its left edge just above it, naming it; an input at its parent's top edge
// moves down to make room.
TLabel* Rotulo(TComponent* Dono, TWinControl* Campo, const std::string& Legenda);
void Rotulos(TComponent* Dono, std::initializer_list<std::pair<TWinControl*, const char*>> Campos);
// Inputs without places of their own, one under the other from (Esquerda, Topo), each with room
// above it for its caption.
void Empilha(std::initializer_list<TWinControl*> Campos, int Esquerda = 8, int Topo = 20);

}  // namespace nota_entrada_detalhe
