// NF-e component: national distribution of received documents and the recipient's
// manifestation events.

#include <chrono>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/Interno.h"

using namespace vs::edoc_vendor;

namespace {

const std::string kNsNFe = "http://www.portalfiscal.inf.br/nfe";
const std::string kWsdlDistribuicao = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe";
const std::string kWsdlEvento = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4";

// One row ties the number the caller passes to the event code and to the text sent as descEvento.
struct TipoManifestacao {
    int tipo;
    const char* tpEvento;
    const char* descricao;
};
// EnviarManifestacaoDestinatario also tests the numbers 3 and 4 directly for the justification, so
// renumbering a row means changing those tests too.
const TipoManifestacao kManifestacoes[] = {
    {1, "210200", "Confirmacao da Operacao"},
    {2, "210210", "Ciencia da Operacao"},
    {3, "210220", "Desconhecimento da Operacao"},
    {4, "210240", "Operacao nao Realizada"},
};

// Stricter than a plain digit count: the digits must equal the trimmed input. A CNPJ typed with
// dots and a slash still yields 14 digits but differs from the input, so it is refused; spaces
// around it are tolerated.
std::string Interessado(const std::string& documento) {
    std::string d = ApenasDigitos(documento);
    if (d.size() == 14 && d == Trim(documento)) return "<CNPJ>" + d + "</CNPJ>";
    if (d.size() == 11 && d == Trim(documento)) return "<CPF>" + d + "</CPF>";
    throw EspdError("CNPJ ou CPF do interessado inválido: \"" + documento + "\".");
}

void ValidaChave(const std::string& chave) {
    if (!SoDigitos(chave, 44, 44)) throw EspdError("Chave de acesso inválida: \"" + chave + "\".");
}

// Uses the clock in milliseconds as the batch number. The modulo keeps it within 15 digits, and
// two calls in the same millisecond get the same number.
std::string NumeroLote() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    return std::to_string(ms.count() % 1000000000000000LL);
}

}  // namespace

// "55" becomes the model of the base class, which InutilizarNF falls back on when the caller gives
// none.
TspdNFe::TspdNFe(TComponent* AOwner) : TspdCustomNFe(AOwner, "Danfe", "55") {}

std::string TspdNFe::ConsultarDistribuicaoDFeChave(const std::string& cUFAutor, const std::string& CNPJInteressado,
                                                   const std::string& ChaveAcesso) {
    if (!SoDigitos(cUFAutor, 2, 2)) throw EspdError("Código da UF do autor inválido: \"" + cUFAutor + "\".");
    ValidaChave(ChaveAcesso);
    // Interessado can throw while this text is being put together, which is still before the
    // request goes out.
    std::string xml = "<distDFeInt xmlns=\"" + kNsNFe + "\" versao=\"1.01\"><tpAmb>" + std::to_string(Ambiente) +
                      "</tpAmb><cUFAutor>" + cUFAutor + "</cUFAutor>" + Interessado(CNPJInteressado) +
                      "<consChNFe><chNFe>" + ChaveAcesso + "</chNFe></consChNFe></distDFeInt>";
    return Requisita("NFeDistribuicaoDFe", kWsdlDistribuicao, "nfeDistDFeInteresse",
                     "<nfeDistDFeInteresse xmlns=\"" + kWsdlDistribuicao + "\"><nfeDadosMsg>" + xml +
                         "</nfeDadosMsg></nfeDistDFeInteresse>",
                     "retDistDFeInt", "NFeDistribuicaoDFe");
}

std::string TspdNFe::ConsultarDistribuicaoDFe(const std::string& cUFAutor, const std::string& CNPJInteressado,
                                              TspdTipoNSU Tipo, const std::string& NSU) {
    // The fragment returned takes the place that consChNFe has in the query by key. The rest of
    // the envelope is the same in both methods, so a change of version or layout has to be made
    // twice.
    std::string consulta = ConsultaPorNSU(cUFAutor, Tipo, NSU);
    std::string xml = "<distDFeInt xmlns=\"" + kNsNFe + "\" versao=\"1.01\"><tpAmb>" + std::to_string(Ambiente) +
                      "</tpAmb><cUFAutor>" + cUFAutor + "</cUFAutor>" + Interessado(CNPJInteressado) + consulta +
                      "</distDFeInt>";
    return Requisita("NFeDistribuicaoDFe", kWsdlDistribuicao, "nfeDistDFeInteresse",
                     "<nfeDistDFeInteresse xmlns=\"" + kWsdlDistribuicao + "\"><nfeDadosMsg>" + xml +
                         "</nfeDadosMsg></nfeDistDFeInteresse>",
                     "retDistDFeInt", "NFeDistribuicaoDFe");
}

std::string TspdNFe::EnviarManifestacaoDestinatario(int Tipo, const std::string& ChaveAcesso, const std::string& Orgao,
                                                    const std::string& Fuso, int Sequencia, const std::string& DataHora,
                                                    const std::string& Justificativa, const std::string& CNPJAutor) {
    // Points into the constant table, so it stays valid for the whole call; still null after the
    // loop means an unknown Tipo.
    const TipoManifestacao* m = nullptr;
    for (const auto& t : kManifestacoes)
        if (t.tipo == Tipo) m = &t;
    if (!m) throw EspdError("Tipo de manifestação do destinatário inválido: " + std::to_string(Tipo) + ".");
    ValidaChave(ChaveAcesso);
    if (!SoDigitos(Orgao, 2, 2)) throw EspdError("Órgão do evento inválido: \"" + Orgao + "\".");
    if (Sequencia < 1 || Sequencia > 20) throw EspdError("Sequência do evento inválida: " + std::to_string(Sequencia) + ".");
    // Fuso is appended whatever the length of DataHora, so just one of the two may carry the
    // offset. The joined text is the one checked.
    const std::string dhEvento = Trim(DataHora) + Trim(Fuso);
    ValidaDataHoraUTC(dhEvento);

    // The justification is required for type 4 and optional for type 3, where a blank one is
    // skipped but a given one must meet the limits. For types 1 and 2 it is ignored. An empty
    // xJust leaves its element out of the event.
    std::string xJust;
    if (Tipo == 4) {
        xJust = TextoLivre(Justificativa, 15, 255, "A justificativa da Operação não Realizada");
    } else if (Tipo == 3 && !Trim(Justificativa).empty()) {
        xJust = TextoLivre(Justificativa, 15, 255, "A justificativa do Desconhecimento da Operação");
    }

    std::string seq = std::to_string(Sequencia);
    // The Id takes the sequence with two digits, nSeqEvento without padding: 3 gives "03" here and
    // "3" there. The Id has 2 + 6 + 44 + 2 = 54 characters.
    std::string id = std::string("ID") + m->tpEvento + ChaveAcesso + (seq.size() < 2 ? "0" + seq : seq);
    std::string xml = "<envEvento xmlns=\"" + kNsNFe + "\" versao=\"1.00\"><idLote>" + NumeroLote() +
                      "</idLote><evento versao=\"1.00\"><infEvento Id=\"" + id + "\"><cOrgao>" + Orgao +
                      "</cOrgao><tpAmb>" + std::to_string(Ambiente) + "</tpAmb>" + Interessado(CNPJAutor) +
                      "<chNFe>" + ChaveAcesso + "</chNFe><dhEvento>" + dhEvento + "</dhEvento><tpEvento>" +
                      m->tpEvento + "</tpEvento><nSeqEvento>" + seq + "</nSeqEvento><verEvento>1.00</verEvento>"
                      "<detEvento versao=\"1.00\"><descEvento>" + m->descricao + "</descEvento>" +
                      (xJust.empty() ? "" : "<xJust>" + EscapaXml(xJust) + "</xJust>") +
                      "</detEvento></infEvento></evento></envEvento>";
    // The event is passed on unsigned, with id naming the element to sign. The result is wrapped
    // in nfeResultMsg, the same shape that EnviaEventoNFe returns for the other events.
    return "<nfeResultMsg xmlns=\"" + kWsdlEvento + "\">" +
           RequisitaEventoAssinado("NFeRecepcaoEvento", kWsdlEvento, "nfeRecepcaoEvento", xml, id,
                                   "<nfeDadosMsg xmlns=\"" + kWsdlEvento + "\">", "</nfeDadosMsg>", "retEnvEvento",
                                   "NFeRecepcaoEvento") +
           "</nfeResultMsg>";
}
