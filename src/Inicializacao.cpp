// The library's start-up when the host loads it: the areas' explicit registrations (the SOAP
// contracts, the boleto kit's banks), then the main block. Linked after everything else, so
// the platform's own start-up (the application object) has run by then. At unload the
// contracts' finalizations run.

#include <cstdio>
#include <exception>

#include "src/banking/BoletoBancos.h"
#include "src/banking/U_EdocBoletosServico.h"
#include "src/core/U_Biblioteca.h"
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

namespace {

struct Inicializacao {
    Inicializacao() {
        try {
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
            InicializaBiblioteca();
        } catch (const std::exception& e) {
            // Nothing can refuse the load from here; DBSync then reports the library unusable.
            std::fprintf(stderr, "libvelmorra_suprimentos: start-up failed: %s\n", e.what());
        }
    }
    ~Inicializacao() {
        vs::integrations::UnregisterIntegrationContracts();
        vs::soap::WS_MDE_Finalize();
        vs::soap::U_AverbacaoSeguroATM_Finalize();
        vs::soap::UnregisterAllContracts();
    }
} inicializacao;

}  // namespace
