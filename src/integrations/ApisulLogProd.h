// Client side of the Apisul SMP risk-management service: the contract (port type ISMP, its
// data contracts and arrays, declared by ApisulLogProd.contract.inc) and the factory of its
// proxy. The trip-monitoring form is the proxy's caller.
#pragma once

#include <memory>
#include <string>

#include "platform/net/SoapClient.h"
#include "src/soap_contracts/ContractTable.h"

namespace vs::integrations {

// The contract, parsed from its table on first use.
vs::soap::TContract& ApisulLogProd();
// The port type ISMP.
const vs::soap::TInterfaceDecl& ISMPProd();

// Module initialization and finalization (see TContract::Initialize).
void ApisulLogProd_Initialize();
void ApisulLogProd_Finalize();

// Names of the service's description, kept for callers that show them.
extern const char* const kISMPService;      // "SMP"
extern const char* const kISMPPort;         // "BasicHttpBinding_ISMP"
extern const char* const kISMPServicePath;  // "/ApisulLog.Integracao.SMP.svc"

// The ISMP proxy: one synchronous SOAP call per operation, the token first. Each answers the
// reply record (nullptr when the service answers nil). Faults, HTTP errors and time-outs are
// raised by the run time (platform/net/SoapClient.h).
class ISMP {
 public:
  using TRecord = std::unique_ptr<vs::soap::TRemotable>;
  explicit ISMP(std::unique_ptr<vs::soap::THTTPRIO> rio);

  TRecord InsereSMP(int token, TRecord smp);
  TRecord BuscaSMP(int token, TRecord buscaSMPModeloIntegracao);
  TRecord BuscaListaSMP(int token);
  TRecord CancelaSMP(int token, TRecord cancelaSMPModeloIntegracao);
  TRecord InserePontoSMP(int token, std::vector<vs::soap::TSoapValue> listPontoSMP, int64_t idSMP);
  TRecord FinalizaSMP(int token, TRecord finalizaSMPModeloIntegracao);
  TRecord BuscaTiposCarga(int token, TRecord buscaTiposCargaModeloIntegracao);
  TRecord BuscaTipoCarga(int token, TRecord buscaTipoCargaModeloIntegracao);
  TRecord BuscaSMPPlanoViagem(int token, TRecord buscaSMPPlanoViagem);
  TRecord AtualizaPreSMPCarregamento(int token, TRecord preSMPModeloIntegracao);
  TRecord ReprogramaSMP(int token, TRecord reprogramacaoModeloIntegracao);
  TRecord InserePreSMP(int token, TRecord preSMP);

  vs::soap::THTTPRIO& RIO() { return *rio_; }

 private:
  TRecord Call(const char* op, int token, std::vector<vs::soap::TSoapValue> more);
  std::unique_ptr<vs::soap::THTTPRIO> rio_;
};

// The proxy at `address`, the service endpoint (a setting of the integration tables; there is
// no built-in address, so an empty one is refused with ESOAPError). With useWSDL the address
// may be the description's location (ending in "?singleWsdl"): the calls go to the endpoint in
// front of it, since the wire form comes from the registered tables, not from a download.
// `rio` is the caller's remote-interface object; a new one is made when none is given.
std::unique_ptr<ISMP> GetISMP(bool useWSDL, const std::string& address,
                              std::unique_ptr<vs::soap::THTTPRIO> rio = nullptr);

}  // namespace vs::integrations
