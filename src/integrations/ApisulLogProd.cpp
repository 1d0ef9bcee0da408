/*
 * Parses the SMP contract once from a table text compiled into the program and sends its
 * operations through one shared call path. A caller gets a proxy from GetISMP, which settles the
 * endpoint and, when it has to make the remote-interface object, ties it to the port type of
 * ISMPProd. Each operation packs its record or values and passes them to Call, which puts the
 * token in front and makes the single Invoke. ApisulLogTable hands the same text to the second
 * contract.
 */
#include "src/integrations/ApisulLogProd.h"

#include "platform/net/SoapTypes.h"

namespace vs::integrations {

using vs::soap::TSoapValue;

namespace {
const char* const kTable =
#include "src/integrations/ApisulLogProd.contract.inc"
    ;
}  // namespace

const char* const kISMPService = "SMP";
const char* const kISMPPort = "BasicHttpBinding_ISMP";
const char* const kISMPServicePath = "/ApisulLog.Integracao.SMP.svc";

const char* ApisulLogTable() { return kTable; }

vs::soap::TContract& ApisulLogProd() {
  static const std::unique_ptr<vs::soap::TContract> contract = vs::soap::TContract::Parse(kTable);
  return *contract;
}

const vs::soap::TInterfaceDecl& ISMPProd() { return *ApisulLogProd().PortType(); }

void ApisulLogProd_Initialize() { ApisulLogProd().Initialize(); }
void ApisulLogProd_Finalize() { ApisulLogProd().Finalize(); }

ISMP::ISMP(std::unique_ptr<vs::soap::THTTPRIO> rio) : rio_(std::move(rio)) {}

// Arguments go by position, so the order in which an operation fills `more` is the order Invoke
// receives. Records are moved through and belong to the request afterwards. A reply of another
// kind than Record gives nullptr.
ISMP::TRecord ISMP::Call(const char* op, int token, std::vector<TSoapValue> more) {
  std::vector<TSoapValue> args;
  args.reserve(more.size() + 1);
  args.push_back(TSoapValue::Int32(token));
  for (auto& v : more) args.push_back(std::move(v));
  auto reply = rio_->Invoke(op, args);
  return reply.Result.Kind() == vs::soap::TSoapKind::Record ? reply.Result.ReleaseRecord() : nullptr;
}

namespace {
std::vector<TSoapValue> One(ISMP::TRecord r) {
  // push_back moves the value in, where an initializer list would copy it.
  std::vector<TSoapValue> v;
  v.push_back(TSoapValue::Record(std::move(r)));
  return v;
}
}  // namespace

ISMP::TRecord ISMP::InsereSMP(int token, TRecord smp) { return Call("InsereSMP", token, One(std::move(smp))); }
ISMP::TRecord ISMP::BuscaSMP(int token, TRecord r) { return Call("BuscaSMP", token, One(std::move(r))); }
ISMP::TRecord ISMP::BuscaListaSMP(int token) { return Call("BuscaListaSMP", token, {}); }
ISMP::TRecord ISMP::CancelaSMP(int token, TRecord r) { return Call("CancelaSMP", token, One(std::move(r))); }
ISMP::TRecord ISMP::InserePontoSMP(int token, std::vector<TSoapValue> listPontoSMP, int64_t idSMP) {
  std::vector<TSoapValue> v;
  v.push_back(TSoapValue::Array(std::move(listPontoSMP)));
  v.push_back(TSoapValue::Int64(idSMP));
  return Call("InserePontoSMP", token, std::move(v));
}
ISMP::TRecord ISMP::FinalizaSMP(int token, TRecord r) { return Call("FinalizaSMP", token, One(std::move(r))); }
ISMP::TRecord ISMP::BuscaTiposCarga(int token, TRecord r) { return Call("BuscaTiposCarga", token, One(std::move(r))); }
ISMP::TRecord ISMP::BuscaTipoCarga(int token, TRecord r) { return Call("BuscaTipoCarga", token, One(std::move(r))); }
ISMP::TRecord ISMP::BuscaSMPPlanoViagem(int token, TRecord r) {
  return Call("BuscaSMPPlanoViagem", token, One(std::move(r)));
}
ISMP::TRecord ISMP::AtualizaPreSMPCarregamento(int token, TRecord r) {
  return Call("AtualizaPreSMPCarregamento", token, One(std::move(r)));
}
ISMP::TRecord ISMP::ReprogramaSMP(int token, TRecord r) { return Call("ReprogramaSMP", token, One(std::move(r))); }
ISMP::TRecord ISMP::InserePreSMP(int token, TRecord r) { return Call("InserePreSMP", token, One(std::move(r))); }

std::unique_ptr<ISMP> GetISMP(bool useWSDL, const std::string& address,
                              std::unique_ptr<vs::soap::THTTPRIO> rio) {
  std::string url = address;
  // Without useWSDL a query part stays in the address.
  if (useWSDL) {
    if (auto q = url.find('?'); q != std::string::npos) url.erase(q);
  }
  // Tested after the cut, so an address made only of a query part is refused too.
  if (url.empty())
    throw vs::soap::ESOAPError("Endereço do serviço SMP não configurado na integração.");
  // A caller's own object is taken over, and its URL is overwritten below.
  if (!rio) rio = std::make_unique<vs::soap::THTTPRIO>(ISMPProd());
  rio->URL = url;
  return std::make_unique<ISMP>(std::move(rio));
}

}  // namespace vs::integrations
