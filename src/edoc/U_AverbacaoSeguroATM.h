// The insurer's endorsement service: port type ATMWebSvrPortType (rpc, ISO-8859-1) and the
// factory of a port. Registered at load.
#pragma once

#include <memory>
#include <string>

#include "platform/net/SoapClient.h"
#include "src/soap_contracts/ContractTable.h"

namespace vs::soap {
TContract& U_AverbacaoSeguroATM();
const TInterfaceDecl& ATMWebSvrPortTypeDecl();
void U_AverbacaoSeguroATM_Initialize();
void U_AverbacaoSeguroATM_Finalize();
}  // namespace vs::soap

class ATMWebSvrPortType {
public:
    explicit ATMWebSvrPortType(std::unique_ptr<vs::soap::THTTPRIO> rio) : rio_(std::move(rio)) {}

    std::string averbaCTe(const std::string& usuario, const std::string& senha, const std::string& codatm,
                          const std::string& xmlCTe);
    std::string averbaCTe20(const std::string& usuario, const std::string& senha, const std::string& codatm,
                            const std::string& xmlCTe);
    std::string averbaNFe(const std::string& usuario, const std::string& senha, const std::string& codatm,
                          const std::string& xmlNFe);
    std::string averbaNFe20(const std::string& usuario, const std::string& senha, const std::string& codatm,
                            const std::string& xmlNFe);
    // The 47 texts of the operation, in its parameter order.
    std::string averbaATM(const std::vector<std::string>& argumentos);
    std::string listaErros(const std::string& usuario, const std::string& senha, const std::string& codatm);
    std::string AddBackMail(const std::string& usuario, const std::string& senha, const std::string& codatm,
                            const std::string& aplicacao, const std::string& assunto, const std::string& remetentes,
                            const std::string& destinatarios, const std::string& corpo, const std::string& chave,
                            const std::string& chaveresp);

    vs::soap::THTTPRIO& RIO() { return *rio_; }

private:
    std::unique_ptr<vs::soap::THTTPRIO> rio_;
    std::string Texto(const char* operacao, const std::vector<std::string>& argumentos);
};

// The server of the insurer's service: setting "servidor" of section [averbacao] of the
// library's configuration. Empty when not set.
std::string ServidorAverbacao();

// A port. With the service description the address is its location (default path
// "index.soap?wsdl/averbaCTeRequest") and the port's endpoint that location without its query;
// without it the address is the service's URL (default path "index.soap"). An empty address
// takes the default path on the configured server; no server configured raises.
std::unique_ptr<ATMWebSvrPortType> CriaPortaAverbacao(bool useWSDL, const std::string& addr = {},
                                                      std::unique_ptr<vs::soap::THTTPRIO> rio = nullptr);
