// The item grid of the import form: columns, automatic entry-tax switch, material columns,
// cell look-ups and validations.
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::MontaColunasItens() {}
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::LigaEventosItens() {}
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::HabilitaDesabilitaImpostoEntradaAutomatico() {}
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::HabilitaDesabilitaColunasImpostoAuto() {}
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btn_ExportaExcelNotaEntradaClick(TObject*) {}
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnVisualizaRegrasImpostosClick(TObject*) {}
