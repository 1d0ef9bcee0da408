#pragma once
// The SOAP client of the XML-store web service: it keeps the electronic documents addressed to
// the companies and answers, per company group and CNPJ, which documents it holds and in which
// situation. The contract (port type ISDM, records NFeStruct and NFeStructArray) is registered
// when the library loads; GetISDM gives the service's interface at an address.

#include <memory>
#include <string>
#include <vector>

#include "platform/net/SoapClient.h"
#include "src/soap_contracts/ContractTable.h"

namespace vs::soap {

TContract& WS_MDE();
const TInterfaceDecl& ISDMDecl();
void WS_MDE_Initialize();
void WS_MDE_Finalize();

}  // namespace vs::soap

// One document of ConsultaNotasDestinadas.
struct NFeStruct {
    std::string chave, situacao, serie, dtautorizacao, dtemissao, dtcancelamento, docdestinatario,
        nomedestinatario, cnpj;
    int nnf = 0, codnf = 0;
    std::string xmldestinatario;
    int eventos = 0;
    std::string email;
};
using NFeStructArray = std::vector<NFeStruct>;

// The service's interface over the SOAP client. Transport and SOAP faults of an operation reach
// the caller as the SOAP run time's exceptions.
class ISDM {
public:
    explicit ISDM(std::shared_ptr<vs::soap::THTTPRIO> Rio) : rio_(std::move(Rio)) {}
    NFeStructArray ConsultaNotasDestinadas(const std::string& grupo, const std::string& cnpj,
                                           const std::string& datainicial, const std::string& datafinal, int limit,
                                           const std::string& customwhere);
    int XmlArmazenado(const std::string& grupo, const std::string& chave);
    vs::soap::THTTPRIO& Rio() { return *rio_; }

private:
    std::shared_ptr<vs::soap::THTTPRIO> rio_;
};

// The XML-store server (scheme, host and port), from the setting "XmlStore/Servidor" of the
// library's settings; empty when not set.
std::string ServidorXmlStore();

// The interface at Addr; an empty Addr is the server's SOAP endpoint ("/XmlDbWS.dll/soap/ISDM")
// or, with UseWSDL, its WSDL document ("/XmlDbWS.dll/wsdl/ISDM", service "ISDMservice", port
// "ISDMPort"). A given client is used as it is, else a new one is made. Nothing (nullptr) when
// no address is known.
std::unique_ptr<ISDM> GetISDM(bool UseWSDL = false, std::string Addr = {},
                              std::shared_ptr<vs::soap::THTTPRIO> Rio = nullptr);

struct TNotaDestinada;
// The editor's key check over this service at the settings' server (ConsultaNotasDestinadas of
// the editor); raises when no server is configured.
std::vector<TNotaDestinada> ConsultaNotasDestinadasXmlStore(const std::string& Grupo, const std::string& CNPJ,
                                                            const std::string& DataInicial, const std::string& DataFinal,
                                                            int Limite, const std::string& CustomWhere);
