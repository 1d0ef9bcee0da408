// The save side of the import form: placeholders until the save is built in.
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::B_GravaClick(TObject*) {}
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::B_NovoClick(TObject*) {}
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edt_CategoriaEntradaExit(TObject*) {}
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::b_PesquisaClick(TObject*) {}
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::SelecionaTitulosAdiantamento() {}
