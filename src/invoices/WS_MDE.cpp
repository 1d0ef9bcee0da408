#include "src/invoices/WS_MDE.h"

#include "platform/os/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_DataModule_Library.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Sefaz.h"

namespace vs::soap {

namespace {
const char* const kTable =
#include "src/invoices/WS_MDE.contract.inc"
    ;
}  // namespace

TContract& WS_MDE() {
    static const std::unique_ptr<TContract> contract = TContract::Parse(kTable);
    return *contract;
}

const TInterfaceDecl& ISDMDecl() { return *WS_MDE().PortType(); }

void WS_MDE_Initialize() { WS_MDE().Initialize(); }
void WS_MDE_Finalize() { WS_MDE().Finalize(); }

}  // namespace vs::soap

using vs::soap::TSoapValue;

NFeStructArray ISDM::ConsultaNotasDestinadas(const std::string& grupo, const std::string& cnpj,
                                             const std::string& datainicial, const std::string& datafinal, int limit,
                                             const std::string& customwhere) {
    std::vector<TSoapValue> args;
    args.push_back(TSoapValue::String(grupo));
    args.push_back(TSoapValue::String(cnpj));
    args.push_back(TSoapValue::String(datainicial));
    args.push_back(TSoapValue::String(datafinal));
    args.push_back(TSoapValue::Int32(limit));
    args.push_back(TSoapValue::String(customwhere));
    vs::soap::TSoapReply r = rio_->Invoke("ConsultaNotasDestinadas", args);
    NFeStructArray lista;
    if (r.Result.IsNull()) return lista;
    for (const TSoapValue& item : r.Result.Items()) {
        const vs::soap::TRemotable* n = item.AsRecord();
        if (!n) continue;
        NFeStruct d;
        d.chave = n->GetString("chave");
        d.situacao = n->GetString("situacao");
        d.serie = n->GetString("serie");
        d.dtautorizacao = n->GetString("dtautorizacao");
        d.dtemissao = n->GetString("dtemissao");
        d.dtcancelamento = n->GetString("dtcancelamento");
        d.docdestinatario = n->GetString("docdestinatario");
        d.nomedestinatario = n->GetString("nomedestinatario");
        d.cnpj = n->GetString("cnpj");
        d.nnf = n->GetInt("nnf");
        d.codnf = n->GetInt("codnf");
        d.xmldestinatario = n->GetString("xmldestinatario");
        d.eventos = n->GetInt("eventos");
        d.email = n->GetString("email");
        lista.push_back(std::move(d));
    }
    return lista;
}

int ISDM::XmlArmazenado(const std::string& grupo, const std::string& chave) {
    std::vector<TSoapValue> args;
    args.push_back(TSoapValue::String(grupo));
    args.push_back(TSoapValue::String(chave));
    return rio_->Invoke("XmlArmazenado", args).Result.AsInt32();
}

std::string ServidorXmlStore() {
    TIniFile ini(ArquivoConfiguracaoBiblioteca());
    std::string s = Trim(ini.ReadString("xmlstore", "servidor", ""));
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

std::unique_ptr<ISDM> GetISDM(bool UseWSDL, std::string Addr, std::shared_ptr<vs::soap::THTTPRIO> Rio) {
    if (Addr.empty()) {
        std::string servidor = ServidorXmlStore();
        if (servidor.empty()) return nullptr;
        Addr = servidor + (UseWSDL ? "/XmlDbWS.dll/wsdl/ISDM" : "/XmlDbWS.dll/soap/ISDM");
    }
    if (!Rio) Rio = std::make_shared<vs::soap::THTTPRIO>(vs::soap::ISDMDecl());
    // The WSDL names the same endpoint under its service and port; the client posts to it.
    if (UseWSDL) {
        const std::string wsdl = "/XmlDbWS.dll/wsdl/ISDM";
        auto p = Addr.find(wsdl);
        Rio->URL = p == std::string::npos ? Addr : Addr.substr(0, p) + "/XmlDbWS.dll/soap/ISDM";
    } else {
        Rio->URL = Addr;
    }
    return std::make_unique<ISDM>(std::move(Rio));
}

std::vector<TNotaDestinada> ConsultaNotasDestinadasXmlStore(const std::string& Grupo, const std::string& CNPJ,
                                                            const std::string& DataInicial, const std::string& DataFinal,
                                                            int Limite, const std::string& CustomWhere) {
    std::unique_ptr<ISDM> isdm = GetISDM();
    if (!isdm) throw Exception("Servidor do serviço de XML não configurado (xmlstore/servidor).");
    std::vector<TNotaDestinada> r;
    for (const NFeStruct& n : isdm->ConsultaNotasDestinadas(Grupo, CNPJ, DataInicial, DataFinal, Limite, CustomWhere))
        r.push_back({n.chave, n.situacao});
    return r;
}
