#pragma once
// U_ControleTipoDocumento: the one place that decides which e-document manager serves a
// company, sets up the vendor's in-process components for it, and reads the tax authority's
// replies into the shared outcome records.
//
// The company's e-document settings come from KODRU_NFE.PARAMETROS (with the company's CNPJ and
// state); the certificate password is one of them and is handed to the component only, never
// shown or logged. The managers themselves (the manager-service screen TF_eDoc and the
// in-process screen TF_eDoc_Nativo) register their creators here; until one is registered the
// factory refuses with a message naming the missing screen.

#include <functional>
#include <string>

#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "src/core/U_KODRU.h"

namespace pugi {
class xml_node;
}

class TQuery;
class TspdNFe;
class TspdCTe;
class TspdMDFe;
class TspdNFCe;

// The state of one NF-e, as gerenciarNFe returns it.
struct TNFe {
    int id_nota = 0;
    TStringList NFe;  // the document's TX2 lines
    std::string chave_acesso;
    std::string descricaoFormaEmissao;
    std::string situacao;
    std::string descricao_situacao;
};

// What both e-document managers offer their callers, in the contract's slot order.
// Releasing a reference does not free the manager: the form lives in its global instance.
class IImplementsEdoc {
public:
    static constexpr const char* IID = "{1851FACA-EBFC-4AA1-AF01-9E543CEF22BA}";
    virtual ~IImplementsEdoc() = default;

    virtual void parametroControleDataFaturamento(int pParametroDataFaturamento, const std::string& pDataFaturamento,
                                                  int pCodigoEmpresa) = 0;
    virtual void gerenciarRomaneio() = 0;
    virtual void gerenciarCTe() = 0;
    virtual void gerenciarMDFe() = 0;
    virtual void gerenciarViagem() = 0;
    virtual void gerenciarNFSe(int id_nota_fiscal) = 0;
    virtual void gerenciarOrdemCompra(int id_ordem_compra) = 0;
    virtual TNFe gerenciarNFe(int id_nota_fiscal) = 0;
    virtual void fncSetIdentificador(const std::string& pIdentificador) = 0;
    virtual void fncSetEmitenteCTe(double pEmitente) = 0;
    virtual TQuery* selecionarNFe() = 0;
    virtual TQuery* selecionarCTe() = 0;
};

// ---------------------------------------------------------------- managers

// The in-process manager as the factory sees it: its interface and its three components,
// which the factory configures right after creating the form.
struct TGerenciadorEdocNativo {
    IImplementsEdoc* gerenciador = nullptr;
    TspdNFe* spdNFe = nullptr;
    TspdCTe* spdCTe = nullptr;
    TspdMDFe* spdMDFe = nullptr;
};

// Each creator makes its form through the application object into its global instance
// (F_eDoc, F_eDoc_Nativo; the in-process creator clears F_eDoc_Nativo first) and returns it.
using TCriaGerenciadorEdoc = std::function<IImplementsEdoc*()>;
using TCriaGerenciadorEdocNativo = std::function<TGerenciadorEdocNativo()>;
void RegistraGerenciadorEdoc(TCriaGerenciadorEdoc cria);             // TF_eDoc
void RegistraGerenciadorEdocNativo(TCriaGerenciadorEdocNativo cria);  // TF_eDoc_Nativo

// The company's manager: TF_eDoc when its messenger is exactly "M", TF_eDoc_Nativo otherwise.
// Opcao is accepted and not read.
IImplementsEdoc* CriaGerenciadorEdoc(unsigned char Opcao, double codigo_empresa);

// ---------------------------------------------------------------- company settings

// Loads the company's settings into the module values below (every load replaces them; a
// company without parameters yields empty values).
void CarregaConfiguracaoEdoc(double codigo_empresa);
// The company's MENSAGEIRO alone; the module values are left as they are.
std::string MensageiroEmpresa(int codigo_empresa);

// The values of the last load, read by the component set-up.
struct TConfiguracaoEdoc {
    std::string Mensageiro;
    std::string CNPJ;
    std::string UF;
    std::string CaminhoCertificado;
    std::string SenhaCertificado;
    std::string ArquivoLogo;
};
const TConfiguracaoEdoc& ConfiguracaoEdoc();

// ---------------------------------------------------------------- components

// A new component for the company (no owner: the caller frees it), configured as below.
TspdNFe* CriaComponenteNFe(int codigo_empresa);
TspdCTe* CriaComponenteCTe(int codigo_empresa);
TspdNFCe* CriaComponenteNFCe(int codigo_empresa);

// Apply the kind's configuration file beside the executable ("nfeConfig.ini", "cteConfig.ini",
// "mdfeConfig.ini", "nfceConfig.ini") and then the loaded company values over it. Without the
// file the component keeps its own defaults.
void ConfiguraComponenteNFe(TspdNFe& spdNFe);
void ConfiguraComponenteCTe(TspdCTe& spdCTe);
void ConfiguraComponenteMDFe(TspdMDFe& spdMDFe);
void ConfiguraComponenteNFCe(TspdNFCe& spdNFCe);

// ---------------------------------------------------------------- small services

// fuso_horario of KODRU_MAT.ESTADO for the state ("-03:00"); "" without a row or value.
std::string FusoHorarioUF(const std::string& UF);
// The temporary folder as the system gives it (with its trailing separator); "" on failure.
std::string PastaTemporaria();

// ---------------------------------------------------------------- tax-authority replies
//
// Each parser walks the root's children by exact name; a later element overwrites an earlier
// one; XML receives the whole reply (one entry per line; the caller frees it). Text that is
// not well-formed XML raises; missing elements leave their fields empty.

TRetornoManager LeRetornoStatusServico(const std::string& XML);
TRetornoManager LeRetornoEnvio(const std::string& XML);
TRetornoManager LeRetornoEventoCTe(const std::string& XML);
// ComLinhas false: XML stays null, for a caller that reads no line of the reply.
TRetornoManager LeRetornoSefaz(const std::string& XML, bool ComLinhas = true);
TRetornoRecibo LeRetornoRecibo(const std::string& XML, int Quantidade);
TRetornoManager LeRetornoEvento(const std::string& XML);
TRetornoManager LeRetornoInutilizacao(const std::string& XML);
TRetornoManager LeRetornoDistribuicaoDFe(const std::string& XML);
// The Base64 text of the first docZip of loteDistDFeInt; "" when there is none.
std::string ExtraiDocZip(const std::string& XML);

// The one-letter document state of a status code.
std::string SituacaoPorCodigoRetorno(int codigo);

// The authority's codes that leave a key cancelled or denied (653, 101, 135, 151, 2, 3): the
// one list of the plug-in.
bool SituacaoCanceladaOuDenegada(const std::string& situacao);
// What a key's consultation says of the document: "CANCELADA" for those codes, "AUTORIZADA"
// only for an authorised document (100, 150, and the summary state 1). Anything else (an
// error, "nothing found", an empty or unreadable reply) raises: it must never read as
// authorised.
std::string SituacaoChaveSefaz(const TRetornoManager& retorno);
// A document of the distribution that is an event of the key (procEventoNFe, resEvento,
// evento) is read by its tpEvento: "CANCELADA" for a cancellation (110111, 110112), else
// "AUTORIZADA" (a registered event's 135 is no cancellation). "" when it is no event.
std::string SituacaoEventoDistribuicao(const std::string& Documento);
// LeRetornoDistribuicaoDFe of a document and, in `Evento`, its SituacaoEventoDistribuicao, the
// document read once (a text that is no reply raises before any situation is read, as there).
TRetornoManager LeRetornoDistribuicaoDFe(const std::string& XML, std::string& Evento);
// The same of a document parsed already as ParseReceivedXml parses it (Raiz its root element):
// the same situation, event and fields as of its text.
TRetornoManager LeRetornoDistribuicaoDFe(const pugi::xml_node& Raiz, std::string& Evento);

// "yyyy-mm-ddThh:nn:ss" followed by Fuso when it is not empty.
std::string FormataDataHoraXML(TDateTime DataHora, const std::string& Fuso);
// The first 19 characters of an XML date-time as "dd/mm/yyyy hh:nn:ss".
std::string FormataDataHoraRetorno(const std::string& valor);
// Text between the first Abertura (skipping its closing ">") and the first Fechamento;
// "" when either is missing or Fechamento comes first.
std::string ExtraiValorTag(const std::string& XML, const std::string& Abertura, const std::string& Fechamento);
