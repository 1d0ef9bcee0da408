// Client side of the Ravex trip-monitoring service: the contract (the SOAP port type
// SiviraFullWebServiceSoap with its types, and the two plain-web ports that nothing calls) and
// the factory of the SOAP port's proxy. The trip send and cancel are its callers.
#pragma once

#include <memory>
#include <string>

#include "platform/net/SoapClient.h"
#include "src/soap_contracts/ContractTable.h"

namespace vs::integrations {

vs::soap::TContract& WSIntegracaoRavex();
const vs::soap::TInterfaceDecl& SiviraFullWebServiceSoapDecl();
const vs::soap::TInterfaceDecl& SiviraFullWebServiceHttpGet();
const vs::soap::TInterfaceDecl& SiviraFullWebServiceHttpPost();

// Module initialization: the three ports in the order SOAP, GET, POST, then the types.
void WSIntegracaoRavex_Initialize();
void WSIntegracaoRavex_Finalize();

// The target namespace (the endpoint's URI as the service publishes it) and the path of the
// service on its host.
extern const char* const kRavexNamespace;
extern const char* const kRavexServicePath;  // "/sivirafull/Service.asmx"

// The SOAP port's proxy. The two operations on the trip's road are typed; every other
// operation goes through Invoke with its arguments in parameter order. Replies are records of
// the contract (nullptr when the service answers nil); faults, HTTP errors and time-outs are
// raised by the run time (platform/net/SoapClient.h).
class SiviraFullWebServiceSoap {
 public:
  using TRecord = std::unique_ptr<vs::soap::TRemotable>;
  explicit SiviraFullWebServiceSoap(std::unique_ptr<vs::soap::THTTPRIO> rio);

  // Viagem is a "Viagem" record; the reply a "Retorno2".
  TRecord ImportarViagem(const std::string& Login, const std::string& Senha, TRecord Viagem);
  TRecord CancelarViagem(const std::string& Login, const std::string& Senha, int IdViagem,
                         const std::string& Identificador, const std::string& Cnpj,
                         const std::string& Anomalia);
  vs::soap::TSoapReply Invoke(const std::string& op, const std::vector<vs::soap::TSoapValue>& args);

  vs::soap::THTTPRIO& RIO() { return *rio_; }

 private:
  std::unique_ptr<vs::soap::THTTPRIO> rio_;
};

// The proxy at `address` (the configured service URL; there is no built-in address, an empty
// one is refused with ESOAPError). With useWSDL the address may name the description
// ("...?WSDL"): calls go to the endpoint in front of it, the wire form being the registered
// one. `rio` is the caller's remote-interface object; a new one is made when none is given.
std::unique_ptr<SiviraFullWebServiceSoap> GetSiviraFullWebServiceSoap(
    bool useWSDL, const std::string& address, std::unique_ptr<vs::soap::THTTPRIO> rio = nullptr);

}  // namespace vs::integrations
