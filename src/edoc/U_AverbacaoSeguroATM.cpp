/*
 * Sends CT-e, NF-e and mail requests to the insurer's SOAP service and returns its answers as
 * plain text. The operations hand their arguments to one shared helper, which wraps them as SOAP
 * strings and invokes the port's transport. The factory settles the endpoint, has the contract
 * initialized once and gives the port ownership of the transport. A transport made here takes its
 * interface from the contract, which is parsed from an embedded table on first use.
 */
#include "src/edoc/U_AverbacaoSeguroATM.h"

#include "platform/os/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_DataModule_Library.h"

namespace vs::soap {

namespace {
const char* const kTable =
#include "src/edoc/U_AverbacaoSeguroATM.contract.inc"
    ;
}  // namespace

TContract& U_AverbacaoSeguroATM() {
    static const std::unique_ptr<TContract> contract = TContract::Parse(kTable);
    return *contract;
}

const TInterfaceDecl& ATMWebSvrPortTypeDecl() { return *U_AverbacaoSeguroATM().PortType(); }

void U_AverbacaoSeguroATM_Initialize() { U_AverbacaoSeguroATM().Initialize(); }
void U_AverbacaoSeguroATM_Finalize() { U_AverbacaoSeguroATM().Finalize(); }

}  // namespace vs::soap

using vs::soap::TSoapValue;

// Arguments carry no names, only positions, so each caller must list them in the operation's
// parameter order.
std::string ATMWebSvrPortType::Texto(const char* operacao, const std::vector<std::string>& argumentos) {
    std::vector<TSoapValue> args;
    args.reserve(argumentos.size());
    for (const std::string& a : argumentos) args.push_back(TSoapValue::String(a));
    vs::soap::TSoapReply r = rio_->Invoke(operacao, args);
    // A null result comes back as "", so callers cannot tell it from an empty answer.
    return r.Result.IsNull() ? std::string() : r.Result.AsString();
}

std::string ATMWebSvrPortType::averbaCTe(const std::string& usuario, const std::string& senha,
                                         const std::string& codatm, const std::string& xmlCTe) {
    return Texto("averbaCTe", {usuario, senha, codatm, xmlCTe});
}

std::string ATMWebSvrPortType::averbaCTe20(const std::string& usuario, const std::string& senha,
                                           const std::string& codatm, const std::string& xmlCTe) {
    return Texto("averbaCTe20", {usuario, senha, codatm, xmlCTe});
}

std::string ATMWebSvrPortType::averbaNFe(const std::string& usuario, const std::string& senha,
                                         const std::string& codatm, const std::string& xmlNFe) {
    return Texto("averbaNFe", {usuario, senha, codatm, xmlNFe});
}

std::string ATMWebSvrPortType::averbaNFe20(const std::string& usuario, const std::string& senha,
                                           const std::string& codatm, const std::string& xmlNFe) {
    return Texto("averbaNFe20", {usuario, senha, codatm, xmlNFe});
}

std::string ATMWebSvrPortType::averbaATM(const std::vector<std::string>& argumentos) {
    return Texto("averbaATM", argumentos);
}

std::string ATMWebSvrPortType::listaErros(const std::string& usuario, const std::string& senha,
                                          const std::string& codatm) {
    return Texto("listaErros", {usuario, senha, codatm});
}

std::string ATMWebSvrPortType::AddBackMail(const std::string& usuario, const std::string& senha,
                                           const std::string& codatm, const std::string& aplicacao,
                                           const std::string& assunto, const std::string& remetentes,
                                           const std::string& destinatarios, const std::string& corpo,
                                           const std::string& chave, const std::string& chaveresp) {
    return Texto("AddBackMail",
                 {usuario, senha, codatm, aplicacao, assunto, remetentes, destinatarios, corpo, chave, chaveresp});
}

// Reads the file on every call, so a changed setting counts for the next port made. A value of
// blanks alone is trimmed to "" and counts as not set.
std::string ServidorAverbacao() {
    TIniFile ini(ArquivoConfiguracaoBiblioteca());
    return Trim(ini.ReadString("averbacao", "servidor", ""));
}

std::unique_ptr<ATMWebSvrPortType> CriaPortaAverbacao(bool useWSDL, const std::string& addr,
                                                      std::unique_ptr<vs::soap::THTTPRIO> rio) {
    std::string url = addr;
    // The setting is read only when no address is given. A server "srv" becomes "srv/", then
    // "srv/index.soap" or, with the description, "srv/index.soap?wsdl/averbaCTeRequest", whose
    // query is cut below, so both modes reach the same endpoint.
    if (url.empty()) {
        std::string servidor = ServidorAverbacao();
        if (servidor.empty())
            throw vs::soap::ESOAPError("Servidor do serviço de averbação não configurado (averbacao/servidor).");
        if (servidor.back() != '/') servidor += '/';
        url = servidor + (useWSDL ? "index.soap?wsdl/averbaCTeRequest" : "index.soap");
    }
    // The description is not fetched at run time: the port's wire form is the registered
    // table, and its endpoint the description's location without the query.
    if (useWSDL) {
        if (auto q = url.find('?'); q != std::string::npos) url.erase(q);
    }
    // The static's initializer runs the registration once, on the first port made. If it throws,
    // the static stays unset and the next call tries again.
    static const bool registrado = (vs::soap::U_AverbacaoSeguroATM_Initialize(), true);
    (void)registrado;
    if (!rio) rio = std::make_unique<vs::soap::THTTPRIO>(vs::soap::ATMWebSvrPortTypeDecl());
    // A transport passed in gets this URL too, replacing the one it had.
    rio->URL = url;
    return std::make_unique<ATMWebSvrPortType>(std::move(rio));
}
