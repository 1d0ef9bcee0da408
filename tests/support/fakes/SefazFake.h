// A fake tax authority on 127.0.0.1 (HTTPS with client certificates): NF-e issuing
// (authorisation with its receipt, consultation, status, voiding, cancellation, EPEC, the SVC
// contingency services), CT-e and MDF-e synchronous issuing and events, the national NF-e
// distribution (NFeDistribuicaoDFe), NF-e event reception (NFeRecepcaoEvento4), CT-e
// consultation (CTeConsultaV4), CT-e event reception (CTeRecepcaoEventoV4) and CT-e
// distribution. It checks each request's SOAP 1.2 layout, validates the message against the
// published schemas when given their folder, verifies the XML-DSig of events (signed element,
// enveloped C14N RSA-SHA1, signer certificate issued by the test CA) and answers with the
// published reply layouts.
//
// Certificates are made at run time by SefazCertificados::Gera (nothing is committed).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/fakes/FakeServer.h"

namespace vs::fakes {

// A test CA, the fake's TLS certificate for 127.0.0.1 and the company's A1 file (PKCS#12).
struct SefazCertificados {
    std::string pasta;
    std::string caPem;
    std::string servidorCert, servidorChave;
    std::string clientePfx, senhaPfx;
    std::string cnpj;
    // Writes the files into `pasta` (created). `vencido` makes the A1 certificate expired.
    static SefazCertificados Gera(const std::string& pasta, const std::string& cnpj, const std::string& senha,
                                  bool vencido = false);
    // Whether each certificate of the set (the CA, the authority's TLS one and the company's A1)
    // holds now by the system clock, which TLS and the signer check them against.
    bool ValidosAgora() const;
    // Only a CA (to make a client trust the wrong authority).
    static std::string GeraCA(const std::string& arquivo);
};

// Where a supplier's signing certificate carries the holder's CNPJ: the CN ("NAME:CNPJ"), the
// subjectAltName otherName 2.16.76.1.3.3 as ICP-Brasil puts it, or nowhere.
enum class OndeCnpj { NomeComum, OutroNome, Nenhum };

// The tests' trusted CA folder, made once per process: the tests' supplier CA and the demo's CA.
// It is the tests' setting VS_AC_CONFIAVEIS, set here.
const std::string& ACsConfiaveis();

// A supplier's A1 signer for `cnpj` (clientePfx, senhaPfx, cnpj filled), valid from 2000 to 2049:
// issued by the tests' supplier CA, or self-signed when `autoassinado`. Made once per set of
// arguments and process.
const SefazCertificados& SignatarioFornecedor(const std::string& cnpj, OndeCnpj onde = OndeCnpj::NomeComum,
                                              bool autoassinado = false);
// The same signer kind whose certificate states its key usage (OpenSSL's words, as
// "keyEncipherment" or "digitalSignature,nonRepudiation").
const SefazCertificados& SignatarioFornecedorComUso(const std::string& cnpj, const std::string& usoChave);
// A CRL of the tests' supplier CA, issued now, that revokes the certificates of these signers;
// written to `arquivo` (PEM).
void GeraCrlFornecedores(const std::string& arquivo, const std::vector<const SefazCertificados*>& revogados);

class SefazFake;

// A supplier's document as the authority authorised it: `xml` (an nfeProc or cteProc) given an
// authorisation protocol when it has none, signed again by its issuer's signer (AssinaDocumento,
// which puts the new digest into the protocol's digVal) and told to `sefaz` as authorised.
std::string DocumentoAutorizado(SefazFake& sefaz, const std::string& xml);

// This test process's in-process NF-e and CT-e components pointed at `sefaz` in the
// homologation environment: their settings written into `pasta` (created), named for this process
// by VS_CONFIG_COMPONENTES and found beside the program (VELMORRA_HOME is set to `pasta`).
// Undone by DesapontaComponentes.
void ApontaComponentes(const SefazFake& sefaz, const SefazCertificados& certificados, const std::string& pasta);
void DesapontaComponentes();

class SefazFake {
public:
    // xsdDir: the folder of the published schema packages ("" skips schema validation).
    SefazFake(const SefazCertificados& certificados, std::string xsdDir);
    ~SefazFake();

    void Start();
    void Stop();
    // Address of a service, to be written into the component's configuration file.
    std::string Url(const std::string& servico) const;  // "NFeDistribuicaoDFe", "NFeRecepcaoEvento", ...
    FakeServer& Servidor() { return server_; }
    // A component configuration file ("nfeConfig.ini" ...) pointing at this fake in the
    // homologation environment, trusting the test CA, with the A1 file but not its password.
    void EscreveConfiguracao(const std::string& arquivo, const SefazCertificados& certificados) const;

    // A document the distribution knows, by key and by NSU (the NSU is given in order).
    void PublicaNFe(const std::string& chave, const std::string& xml, const std::string& schema = "procNFe_v4.00.xsd");
    // The same for the CT-e distribution (by NSU only, as the CT-e service offers).
    void PublicaCTe(const std::string& chave, const std::string& xml, const std::string& schema = "procCTe_v4.00.xsd");
    // Answers every distribution with this status (656 consumo indevido ...); 0 turns it off.
    void StatusDistribuicao(int cStat, const std::string& xMotivo);
    // A supplier's document the authority authorised: the consultation of its key (NF-e and
    // CT-e) answers with this status and protocol; digVal is the digest of the document it
    // authorised (its signature's DigestValue); dhRecbto "" is now. Only what it was told of
    // this way (or authorised itself) is authorised: a document's own protocol counts for nothing.
    void AutorizaRecebido(const std::string& chave, const std::string& nProt, const std::string& digVal,
                          const std::string& dhRecbto = "", int cStat = 100);
    // AutorizaRecebido for a processed document as its issuer had it authorised: its key, the
    // digest of its signature, the nProt and dhRecbto of its protocol. Returns the key.
    std::string AutorizaDocumento(const std::string& xml);
    // State of a CT-e for the consultation (100 authorised, 101 cancelled).
    void SituacaoCTe(const std::string& chave, int cStat, const std::string& xMotivo);
    // Answers every event with this status (596 fora de prazo ...); 0 turns it off.
    void StatusEvento(int cStat, const std::string& xMotivo);
    // Delays every reply (time-out tests).
    void Atraso(int ms);

    // The outcome of a document (by key) when the authority processes it: 100 authorised by
    // default; 110/301/302 denied (recorded with a protocol), anything else a rejection.
    void ResultadoDocumento(const std::string& chave, int cStat, const std::string& xMotivo);
    // The next receipt consultations answer 105 (batch in processing).
    void LotesEmProcessamento(int consultas);
    int ConsultasRecibo() const;
    // Status of every status service (107 in operation by default).
    void StatusServico(int cStat, const std::string& xMotivo);
    // Answers every EPEC event with this status; 0 turns it off (136 registered).
    void StatusEPEC(int cStat, const std::string& xMotivo);
    // Number ranges voided, as "mod serie ini-fim nProt".
    std::vector<std::string> Inutilizacoes() const;
    // Messages received by the issuing and event services, in order (status: the path asked).
    std::vector<std::string> Mensagens() const;

    // Events registered, as "tpEvento chave nSeqEvento nProt".
    std::vector<std::string> EventosRegistrados() const;
    // Why the last request was refused ("" when it was not).
    std::string UltimaRecusa() const;

private:
    void RegistraEmissaoNFe();
    void RegistraEmissaoCTeMDFe();
    struct Impl;
    FakeServer server_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vs::fakes
