/*
 * Runs the areas' registrations in one fixed sequence and, for unloading, undoes only the four
 * contract groups, with the general contracts first in and last out.
 */
#include "src/Registros.h"

#include "src/banking/BoletoBancos.h"
#include "src/banking/U_EdocBoletosServico.h"
#include "src/edoc/U_AverbacaoSeguroATM.h"
#include "src/edoc/U_NFe.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocCancelamento.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "src/integrations/IntegrationContracts.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/invoices/WS_MDE.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "src/soap_contracts/SoapContracts.h"
#include "src/xml_import/ImportacaoXml.h"

// Nothing is caught here: an exception from one call skips the calls after it and goes to the
// caller.
void RegistraAreas() {
    vs::soap::RegisterAllContracts();
    vs::soap::WS_MDE_Initialize();
    vs::soap::U_AverbacaoSeguroATM_Initialize();
    vs::integrations::RegisterIntegrationContracts();
    RegisterBoletoBanks();
    RegistraNotaEntrada();
    InstalaEditorNotaEntrada();
    RegistraImportacaoXML();
    RegistraGeraNFe();
    RegistraEDoc();
    RegistraCancelamentoEdoc();
    RegistraEDocNativo();
    RegistraBoletosServicoEdoc();
    vs::payables::RegistraModalidadeTituloPagar();
}

// This can run after a RegistraAreas that stopped partway, because the start-up object catches its
// std::exception and is still destroyed at unload.
void DesregistraAreas() {
    vs::integrations::UnregisterIntegrationContracts();
    vs::soap::WS_MDE_Finalize();
    vs::soap::U_AverbacaoSeguroATM_Finalize();
    vs::soap::UnregisterAllContracts();
}
