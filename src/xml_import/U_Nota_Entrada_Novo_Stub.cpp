/*
 * Gives seven members of TCaixaEntradaXML empty bodies, so calling one of them, click handlers
 * included, returns at once and changes nothing.
 */
#include "src/xml_import/U_Nota_Entrada_Novo_Caixa.h"
void TCaixaEntradaXML::MontaMultiCTe() {}
void TCaixaEntradaXML::btnForcarDownloadXMLClick(const std::string&, const std::string&, double, const std::string&) {}
void TCaixaEntradaXML::btnExportarXMLClick(TObject*) {}
void TCaixaEntradaXML::btnArquivoRTMClick(TObject*) {}
void TCaixaEntradaXML::ExportaDanfeDacte() {}
void TCaixaEntradaXML::b_importa_notaClick(TObject*) {}
void TCaixaEntradaXML::btnImportarManualClick(TObject*) {}
