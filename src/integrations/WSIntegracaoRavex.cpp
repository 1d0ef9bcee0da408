/*
 * Gives access to the Ravex service through three contracts, one for SOAP and two for plain HTTP
 * GET and POST, each parsed from its table on first use and then kept. Initialize and Finalize run
 * over all three, in opposite orders. Calls go through the SOAP client alone:
 * GetSiviraFullWebServiceSoap settles the address and the THTTPRIO, and the client's methods pack
 * their arguments in order, invoke the operation by name and unpack the record that comes back.
 */
#include "src/integrations/WSIntegracaoRavex.h"

#include "platform/net/SoapTypes.h"

namespace vs::integrations {

using vs::soap::TSoapValue;

namespace {
const char* const kSoapTable =
#include "src/integrations/WSIntegracaoRavex.contract.inc"
    ;
const char* const kGetTable =
#include "src/integrations/WSIntegracaoRavexHttpGet.contract.inc"
    ;
const char* const kPostTable =
#include "src/integrations/WSIntegracaoRavexHttpPost.contract.inc"
    ;

vs::soap::TContract& HttpGetContract() {
  static const std::unique_ptr<vs::soap::TContract> c = vs::soap::TContract::Parse(kGetTable);
  return *c;
}
vs::soap::TContract& HttpPostContract() {
  static const std::unique_ptr<vs::soap::TContract> c = vs::soap::TContract::Parse(kPostTable);
  return *c;
}
}  // namespace

const char* const kRavexNamespace = "http://ws.ravex.com.br/sivirafull/Service.asmx";
const char* const kRavexServicePath = "/sivirafull/Service.asmx";

vs::soap::TContract& WSIntegracaoRavex() {
  static const std::unique_ptr<vs::soap::TContract> contract = vs::soap::TContract::Parse(kSoapTable);
  return *contract;
}

const vs::soap::TInterfaceDecl& SiviraFullWebServiceSoapDecl() { return *WSIntegracaoRavex().PortType(); }
const vs::soap::TInterfaceDecl& SiviraFullWebServiceHttpGet() { return *HttpGetContract().PortType(); }
const vs::soap::TInterfaceDecl& SiviraFullWebServiceHttpPost() { return *HttpPostContract().PortType(); }

void WSIntegracaoRavex_Initialize() {
  // The SOAP port with the module's types, then the two plain-web ports.
  WSIntegracaoRavex().Initialize();
  HttpGetContract().Initialize();
  HttpPostContract().Initialize();
}

// Undoes the set-up in reverse, so the SOAP contract, which was initialized first with the
// module's types, goes last.
void WSIntegracaoRavex_Finalize() {
  HttpPostContract().Finalize();
  HttpGetContract().Finalize();
  WSIntegracaoRavex().Finalize();
}

SiviraFullWebServiceSoap::SiviraFullWebServiceSoap(std::unique_ptr<vs::soap::THTTPRIO> rio)
    : rio_(std::move(rio)) {}

vs::soap::TSoapReply SiviraFullWebServiceSoap::Invoke(const std::string& op, const std::vector<TSoapValue>& args) {
  return rio_->Invoke(op, args);
}

namespace {
// Moves the record out of the reply, which is taken by value for that purpose. A result of any
// other kind gives a null pointer, so callers must test for it.
SiviraFullWebServiceSoap::TRecord RecordOf(vs::soap::TSoapReply reply) {
  return reply.Result.Kind() == vs::soap::TSoapKind::Record ? reply.Result.ReleaseRecord() : nullptr;
}
}  // namespace

SiviraFullWebServiceSoap::TRecord SiviraFullWebServiceSoap::ImportarViagem(const std::string& Login,
                                                                           const std::string& Senha,
                                                                           TRecord Viagem) {
  std::vector<TSoapValue> args;
  args.push_back(TSoapValue::String(Login));
  args.push_back(TSoapValue::String(Senha));
  // Viagem is handed over: the caller's pointer is empty after the call, even if Invoke raises.
  // The values carry no names, only their position in the list.
  args.push_back(TSoapValue::Record(std::move(Viagem)));
  return RecordOf(rio_->Invoke("ImportarViagem", args));
}

SiviraFullWebServiceSoap::TRecord SiviraFullWebServiceSoap::CancelarViagem(
    const std::string& Login, const std::string& Senha, int IdViagem, const std::string& Identificador,
    const std::string& Cnpj, const std::string& Anomalia) {
  std::vector<TSoapValue> args;
  args.push_back(TSoapValue::String(Login));
  args.push_back(TSoapValue::String(Senha));
  args.push_back(TSoapValue::Int32(IdViagem));
  args.push_back(TSoapValue::String(Identificador));
  args.push_back(TSoapValue::String(Cnpj));
  args.push_back(TSoapValue::String(Anomalia));
  return RecordOf(rio_->Invoke("CancelarViagem", args));
}

std::unique_ptr<SiviraFullWebServiceSoap> GetSiviraFullWebServiceSoap(bool useWSDL, const std::string& address,
                                                                      std::unique_ptr<vs::soap::THTTPRIO> rio) {
  std::string url = address;
  if (useWSDL) {
    // Turns the address of the service description into that of the service: "Service.asmx?WSDL"
    // becomes "Service.asmx". Without useWSDL the address is kept whole, query included.
    if (auto q = url.find('?'); q != std::string::npos) url.erase(q);
  }
  // Tested after the cut, so an address made only of a query, such as "?WSDL", is refused as well.
  if (url.empty())
    throw vs::soap::ESOAPError("Endereço do serviço Ravex não configurado.");
  // A THTTPRIO passed in is kept with its settings, but its URL is overwritten below; without one,
  // a new one is made for the SOAP port. Either way the returned client owns it.
  if (!rio) rio = std::make_unique<vs::soap::THTTPRIO>(SiviraFullWebServiceSoapDecl());
  rio->URL = url;
  return std::make_unique<SiviraFullWebServiceSoap>(std::move(rio));
}

}  // namespace vs::integrations
