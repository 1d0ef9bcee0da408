#pragma once
// What both list-form generations build alike (included by their modules only).

#include <string>

#include "src/core/C_Global_Form.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/core/U_Listagem5.h"

namespace vs::core::lista {

// PopupMenu1 up to Sair1 (Alt+F4); each item clicks its button.
template <class F>
void MontaMenuLista(F* Form) {
    Form->PopupMenu1 = NovoComponente<TPopupMenu>(Form, nullptr, "PopupMenu1");
    auto clica = [](TSpeedButton* b) { return [b](TObject*) { b->Click(); }; };
    Form->Novo1 = NovoItemMenu(Form, Form->PopupMenu1, "Novo1", "&Novo", "Insert");
    Form->Novo1->OnClick = clica(Form->B_Novo);
    Form->Altera1 = NovoItemMenu(Form, Form->PopupMenu1, "Altera1", "&Altera", "Alt+Enter");
    Form->Altera1->OnClick = clica(Form->B_Altera);
    Form->Exclui1 = NovoItemMenu(Form, Form->PopupMenu1, "Exclui1", "&Exclui", "Ctrl+Delete");
    Form->Exclui1->OnClick = clica(Form->B_Exclui);
    Form->N1 = NovoItemMenu(Form, Form->PopupMenu1, "N1", "-", "");
    Form->Filtro1 = NovoItemMenu(Form, Form->PopupMenu1, "Filtro1", "&Filtro", "Ctrl+F");
    Form->Filtro1->OnClick = clica(Form->B_Filtro);
    Form->Imprime1 = NovoItemMenu(Form, Form->PopupMenu1, "Imprime1", "&Imprime", "Ctrl+P");
    Form->Imprime1->OnClick = clica(Form->B_Print);
    Form->N2 = NovoItemMenu(Form, Form->PopupMenu1, "N2", "-", "");
    Form->Sair1 = NovoItemMenu(Form, Form->PopupMenu1, "Sair1", "&Sair", "Alt+F4");
    Form->Sair1->OnClick = clica(Form->B_Sair);
}

// The listing of the form's grid (the data grid, else the table view, else the banded view)
// under Titulo, previewed; nothing without a grid.
template <class F>
void ImprimeListagemLista(F* Form, const std::string& Titulo, bool Listagem5) {
    TListagemGrid l;
    if (Form->Grid)
        l = ListagemDe(Titulo, Form->Grid, Listagem5);
    else if (Form->cxGridTV)
        l = ListagemDe(Titulo, Form->cxGridTV);
    else if (Form->cxGridBandTV)
        l = ListagemDe(Titulo, Form->cxGridBandTV);
    else
        return;
    if (ImprimeListagemGrid)
        ImprimeListagemGrid(l);
    else
        ImprimeListagem(l);
}

}  // namespace vs::core::lista
