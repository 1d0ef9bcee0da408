#pragma once
// U_eDocImportado: the inbound invoice that the inbound-invoice module hands to an e-document
// manager (the " DFe " tab): its query, the test that it is an imported document, and the export
// of the XML the distribution stored for it, alike on both manager screens.

#include <functional>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/Types.h"

namespace edoc_importado {

// The identifier the inbound-invoice module gives the manager before gerenciarNFe.
inline const char* const kIdentificadorNotaEntrada = "Ex_F_Nota_Entrada_Novo";

// Q_NotasDestinadas: the inbound invoice of :id_nota_fiscal of a permitted company, with its
// supplier's or customer's name and its state spelled out.
extern const char* const kSqlNotasDestinadas;

// The row is an inbound invoice imported from a supplier's XML, opened by the inbound-invoice module.
bool DocumentoImportado(TQuery* notasDestinadas, const std::string& identificador);

// "Exportar": the XML stored for the document's key, saved under its download name into the
// folder the user picks; without a stored XML the log says the authority has not made it available.
void ExportaDocumentoImportado(TDataSet* nota, const std::function<void(const std::string&, TColor)>& log);

}  // namespace edoc_importado
