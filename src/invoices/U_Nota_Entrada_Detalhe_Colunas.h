#pragma once
// The columns an invoice-editor grid shows, in order: each a field and its title.

#include <initializer_list>
#include <utility>

#include "platform/ui/DBGrids.h"

namespace nota_entrada_detalhe {

using TColunaGrade = std::pair<const char*, const char*>;  // field, title

inline void Colunas(TDBGrid* g, std::initializer_list<TColunaGrade> colunas) {
    for (const TColunaGrade& c : colunas) {
        TColumn* col = g->Columns()->Add();
        col->SetFieldName(c.first);
        col->Title()->SetCaption(c.second);
    }
}

}  // namespace nota_entrada_detalhe
