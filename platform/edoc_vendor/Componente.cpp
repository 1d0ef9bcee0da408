// What the four components share: the configuration file, the SOAP 1.2 transport with the
// company's certificate, the docZip decoding and the signing of events.

#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/XmlSec.h"
#include "platform/net/Http.h"
#include "platform/os/Folders.h"
#include "platform/os/IniFiles.h"

namespace {

constexpr size_t kMaxDocumento = 64u << 20;  // a distributed document is far smaller

const char* const kSecaoAmbiente[2] = {"Producao", "Homologacao"};

int IndiceAmbiente(TspdAmbiente a) { return a == akProducao ? 0 : 1; }

// Each Base64 character's value, or what it is outside the alphabet: white space is skipped, '='
// ends the data, anything else refuses the text.
constexpr signed char kFora = -1, kEspaco = -2, kFim = -3;

std::string DecodificaBase64(const std::string& texto) {
    // Looked up instead of searched for.
    static const std::array<signed char, 256> valores = [] {
        std::array<signed char, 256> v{};
        v.fill(kFora);
        const std::string alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (size_t i = 0; i < alfabeto.size(); ++i) v[static_cast<unsigned char>(alfabeto[i])] = static_cast<signed char>(i);
        for (char c : {' ', '\r', '\n', '\t'}) v[static_cast<unsigned char>(c)] = kEspaco;
        v['='] = kFim;
        return v;
    }();
    // Never more than three bytes for four characters.
    std::string out(texto.size() / 4 * 3 + 3, '\0');
    char* o = out.data();
    unsigned acumulado = 0;
    int bits = 0;
    bool fim = false;
    const auto* t = reinterpret_cast<const unsigned char*>(texto.data());
    const size_t n = texto.size();
    for (size_t i = 0; i < n;) {
        // Four characters of the alphabet from a byte's start are three bytes at once (a docZip
        // of many items is hundreds of kilobytes); anything else goes a character at a time.
        if (bits == 0 && !fim && i + 4 <= n) {
            const int a = valores[t[i]], b = valores[t[i + 1]], c = valores[t[i + 2]], d = valores[t[i + 3]];
            if ((a | b | c | d) >= 0) {
                const unsigned g = (unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c) << 6) | unsigned(d);
                *o++ = static_cast<char>(g >> 16);
                *o++ = static_cast<char>((g >> 8) & 0xFF);
                *o++ = static_cast<char>(g & 0xFF);
                i += 4;
                continue;
            }
        }
        const int v = valores[t[i++]];
        if (v >= 0 && !fim) {
            acumulado = (acumulado << 6) | static_cast<unsigned>(v);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                *o++ = static_cast<char>((acumulado >> bits) & 0xFF);
            }
        } else if (v == kFim) {
            fim = true;
        } else if (v != kEspaco) {
            throw EspdError("docZip inválido: o texto não está em Base64.");
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

// The reply element as a document of its own, keeping the namespaces declared above it: they are
// declared on the element itself while it is written (rather than on a copy of it, the reply's
// megabytes for a large document) and taken off again.
std::string ElementoComoTexto(pugi::xml_node el) {
    std::vector<pugi::xml_attribute> postos;
    for (pugi::xml_node a = el.parent(); a && a.type() == pugi::node_element; a = a.parent())
        for (pugi::xml_attribute at : a.attributes()) {
            const std::string_view nome = at.name();
            if ((nome == "xmlns" || nome.rfind("xmlns:", 0) == 0) && !el.attribute(at.name())) {
                postos.push_back(el.append_attribute(at.name()));
                postos.back() = at.value();
            }
        }
    // Written straight into the text, without a stream's buffer and copy.
    struct TEscrita : pugi::xml_writer {
        std::string texto;
        void write(const void* dados, size_t tamanho) override { texto.append(static_cast<const char*>(dados), tamanho); }
    } escrita;
    el.print(escrita, "", pugi::format_raw | pugi::format_no_declaration);
    for (pugi::xml_attribute at : postos) el.remove_attribute(at);
    return std::move(escrita.texto);
}

// A view into the name: the reply's whole tree is walked for a fault, and a name made per element
// cost more than the walk.
std::string_view LocalName(const char* nome) {
    const std::string_view n = nome;
    const size_t p = n.find(':');
    return p == std::string_view::npos ? n : n.substr(p + 1);
}

pugi::xml_node Procura(pugi::xml_node n, std::string_view nome) {
    for (pugi::xml_node c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        if (LocalName(c.name()) == nome) return c;
        if (pugi::xml_node r = Procura(c, nome)) return r;
    }
    return {};
}

// The first element named `nome` at or inside `resultado` (the service's result), as a document of
// its own.
std::string ElementoDe(pugi::xml_node resultado, std::string_view nome, std::string_view servico) {
    pugi::xml_node el = LocalName(resultado.name()) == nome ? resultado : Procura(resultado, nome);
    if (!el) throw EspdError("Resposta da Sefaz sem " + std::string(nome) + " (" + std::string(servico) + ").");
    return ElementoComoTexto(el);
}

}  // namespace

std::string CodigoUFIBGE(const std::string& uf) {
    static const std::pair<const char*, const char*> tabela[] = {
        {"RO", "11"}, {"AC", "12"}, {"AM", "13"}, {"RR", "14"}, {"PA", "15"}, {"AP", "16"}, {"TO", "17"},
        {"MA", "21"}, {"PI", "22"}, {"CE", "23"}, {"RN", "24"}, {"PB", "25"}, {"PE", "26"}, {"AL", "27"},
        {"SE", "28"}, {"BA", "29"}, {"MG", "31"}, {"ES", "32"}, {"RJ", "33"}, {"SP", "35"}, {"PR", "41"},
        {"SC", "42"}, {"RS", "43"}, {"MS", "50"}, {"MT", "51"}, {"GO", "52"}, {"DF", "53"}};
    for (const auto& [sigla, codigo] : tabela)
        if (UpperCase(Trim(uf)) == sigla) return codigo;
    return "";
}

std::string ArquivoConfiguracaoLeitura(const std::string& Nome) {
    const std::string usuario = vs::os::UserConfigFolder() + Nome;
    if (std::filesystem::exists(usuario)) return usuario;
    return vs::os::ExecutableFolder() + Nome;
}

std::string ArquivoConfiguracaoGravacao(const std::string& Nome) {
    const std::string usuario = vs::os::UserConfigFolder() + Nome;
    if (!std::filesystem::exists(usuario)) {
        const std::string programa = vs::os::ExecutableFolder() + Nome;
        std::error_code ec;
        if (std::filesystem::exists(programa, ec)) std::filesystem::copy_file(programa, usuario, ec);
    }
    return usuario;
}

namespace {

std::string ComBarra(std::string d) {
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d.empty() ? d : d + "/";
}

std::string PastaPadrao(const std::string& secao) {
    std::string base = vs::os::SpecialFolder(CSIDL_LOCAL_APPDATA);
    if (base.empty()) base = vs::os::TempFolder();
    return ComBarra(base) + "velmorra/edoc/" + LowerCase(secao) + "/";
}

}  // namespace

TspdComponente::TspdComponente(TComponent* AOwner, std::string secaoImpressao)
    : TComponent(AOwner), secaoImpressao_(std::move(secaoImpressao)) {
    // Callers join the folder and a file name directly: it always ends with its separator.
    DiretorioXmlDestinatario = PastaPadrao(secaoImpressao_);
}

void TspdComponente::LoadConfig(const std::string& Pedido) {
    // A program may keep its own copy of the kind's settings for its run (VS_CONFIG_COMPONENTES,
    // a folder): two programs on one data folder then each talk to the services they were given.
    std::string Arquivo = Pedido;
    if (const char* pasta = std::getenv("VS_CONFIG_COMPONENTES"); pasta && *pasta) {
        const std::filesystem::path proprio = std::filesystem::path(pasta) / std::filesystem::path(Pedido).filename();
        std::error_code ec;
        if (std::filesystem::is_regular_file(proprio, ec)) Arquivo = proprio.string();
    }
    if (!std::filesystem::exists(Arquivo))
        throw EspdError("Arquivo de configuração não encontrado: " + Arquivo);
    TMemIniFile ini(Arquivo);
    const std::string g = "Geral";
    std::string amb = Trim(ini.ReadString(g, "Ambiente", ""));
    if (amb == "1" || SameText(amb, "Producao") || SameText(amb, "Produção")) Ambiente = akProducao;
    else if (amb == "2" || SameText(amb, "Homologacao") || SameText(amb, "Homologação")) Ambiente = akHomologacao;
    else if (!amb.empty()) throw EspdError("Ambiente inválido no arquivo de configuração " + Arquivo + ": " + amb);
    CNPJ = ini.ReadString(g, "CNPJ", CNPJ);
    UF = ini.ReadString(g, "UF", UF);
    CaminhoCertificado = ini.ReadString(g, "CaminhoCertificado", CaminhoCertificado);
    SenhaCertificado = ini.ReadString(g, "SenhaCertificado", SenhaCertificado);
    DiretorioTemplates = ini.ReadString(g, "DiretorioTemplates", DiretorioTemplates);
    DiretorioEsquemas = ini.ReadString(g, "DiretorioEsquemas", DiretorioEsquemas);
    DiretorioLog = ini.ReadString(g, "DiretorioLog", DiretorioLog);
    if (std::string d = Trim(ini.ReadString(g, "DiretorioXmlDestinatario", "")); !d.empty())
        DiretorioXmlDestinatario = ComBarra(d);
    ArquivoCA = ini.ReadString(g, "ArquivoCA", ArquivoCA);
    TimeoutMs = ini.ReadInteger(g, "TimeoutMs", TimeoutMs);
    ConnectTimeoutMs = ini.ReadInteger(g, "ConnectTimeoutMs", ConnectTimeoutMs);
    if (ini.ValueExists(secaoImpressao_, "LogotipoEmitente"))
        LeImpressao(ini.ReadString(secaoImpressao_, "LogotipoEmitente", ""));
    for (int i = 0; i < 2; ++i)
        ini.ForEachValue(kSecaoAmbiente[i], [&](const std::string& chave, const std::string& valor) {
            servicos_[i][chave] = Trim(valor);
        });
    LeConfiguracao([&ini](const std::string& secao, const std::string& chave) { return Trim(ini.ReadString(secao, chave, "")); });
}

std::string TspdComponente::ValorAmbiente(TspdAmbiente ambiente, const std::string& chave) const {
    const auto& m = servicos_[IndiceAmbiente(ambiente)];
    auto it = m.find(chave);
    return it == m.end() ? std::string() : it->second;
}

std::string TspdComponente::GetDiretorioXmlDestinatario() const {
    if (!Trim(DiretorioXmlDestinatario).empty()) return ComBarra(Trim(DiretorioXmlDestinatario));
    return PastaPadrao(secaoImpressao_);
}

void TspdComponente::SetModoOperacao(TspdModoOperacao Modo) {
    static const char* const nomes[] = {"Normal", "SVC-AN", "SVC-RS", "SVC-SP", "EPEC", "FS-DA", "NFF", "Contingência"};
    if (!ModoPermitido(Modo))
        throw EspdError(std::string("Modo de operação ") + nomes[Modo] + " não disponível para este documento.");
    modo_ = Modo;
}

TDateTime TspdComponente::ValidadeCertificado() const {
    return vs::edoc_vendor::AbreCertificadoA1(CaminhoCertificado, SenhaCertificado, true).validoAte;
}

std::string TspdComponente::ServicoDoModo(const std::string& Servico) const {
    const char* prefixo = modo_ == moSVCAN ? "SVCAN_" : modo_ == moSVCRS ? "SVCRS_" : modo_ == moSVCSP ? "SVCSP_" : nullptr;
    if (prefixo) {
        const auto& m = servicos_[IndiceAmbiente(Ambiente)];
        auto it = m.find(prefixo + Servico);
        if (it != m.end() && !it->second.empty()) return prefixo + Servico;
    }
    return Servico;
}

void TspdComponente::GravaProcessado(const std::string& nomeArquivo, const std::string& xml) const {
    const std::string pasta = GetDiretorioXmlDestinatario();
    std::error_code ec;
    std::filesystem::create_directories(pasta, ec);
    std::ofstream out(pasta + nomeArquivo, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << xml;
    if (!out) throw EspdError("Não foi possível gravar " + pasta + nomeArquivo + ".");
}

void TspdComponente::DefineEnderecoServico(TspdAmbiente ambiente, const std::string& Servico, const std::string& Url) {
    servicos_[IndiceAmbiente(ambiente)][Servico] = Url;
}

std::string TspdComponente::EnderecoServico(const std::string& Servico) const {
    const auto& m = servicos_[IndiceAmbiente(Ambiente)];
    auto it = m.find(Servico);
    if (it == m.end() || it->second.empty())
        throw EspdError("Endereço do serviço " + Servico + " não configurado para o ambiente de " +
                        (Ambiente == akProducao ? "produção" : "homologação") + ".");
    return it->second;
}

std::string TspdComponente::DescompactarXMLZip(const std::string& DocZip) const {
    const std::string dados = DecodificaBase64(DocZip);
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK) throw EspdError("docZip inválido: falha ao descompactar.");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    z.avail_in = static_cast<uInt>(dados.size());
    // Inflated straight into the text, first of the size the gzip trailer states (deflate makes at
    // most about a thousand bytes of one), grown only where that was less.
    size_t tamanho = 16384;
    if (dados.size() >= 18 && static_cast<unsigned char>(dados[0]) == 0x1F && static_cast<unsigned char>(dados[1]) == 0x8B) {
        const auto* t = reinterpret_cast<const unsigned char*>(dados.data() + dados.size() - 4);
        const size_t declarado = t[0] | (size_t(t[1]) << 8) | (size_t(t[2]) << 16) | (size_t(t[3]) << 24);
        tamanho = std::max<size_t>(std::min(declarado, dados.size() * 1032), 1) + 1;
    }
    std::string out(std::min(tamanho, kMaxDocumento + 1), '\0');
    size_t feito = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (feito == out.size()) {
            // Past the limit: a text beyond it is refused, never inflated further.
            if (out.size() > kMaxDocumento) {
                rc = Z_MEM_ERROR;
                break;
            }
            out.resize(std::min(out.size() * 2, kMaxDocumento + 1));
        }
        z.next_out = reinterpret_cast<Bytef*>(out.data() + feito);
        z.avail_out = static_cast<uInt>(out.size() - feito);
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        feito = out.size() - z.avail_out;
        if (feito > kMaxDocumento) {
            rc = Z_MEM_ERROR;
            break;
        }
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            rc = Z_DATA_ERROR;  // the stream ended early
            break;
        }
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) throw EspdError("docZip inválido: falha ao descompactar.");
    out.resize(feito);
    return out;
}

std::string TspdComponente::AssinaEvento(const std::string& xml, const std::string& id) const {
    vs::edoc_vendor::TCertificadoA1 a1 = vs::edoc_vendor::AbreCertificadoA1(CaminhoCertificado, SenhaCertificado);
    return vs::edoc_vendor::AssinaXml(xml, id, a1);
}

std::string TspdComponente::Requisita(const std::string& Servico, const std::string& wsdlNs,
                                      const std::string& operacao, const std::string& corpo, std::string_view elemento,
                                      std::string_view servicoElemento) const {
    const std::string url = EnderecoServico(Servico);
    if (!StartsText("https://", url))
        throw EspdError("O endereço do serviço " + Servico + " deve usar https: " + url);
    // Opening the certificate here gives a clear refusal before any connection is made (and
    // before a kept-alive connection opened with another password is used). The TLS client
    // takes the opened key and chain, so a new connection derives no key from the password again.
    const vs::edoc_vendor::TCertificadoA1 a1 = vs::edoc_vendor::AbreCertificadoA1(CaminhoCertificado, SenhaCertificado);
    return Requisita(Servico, url, wsdlNs, operacao, corpo, a1, elemento, servicoElemento);
}

std::string TspdComponente::RequisitaEventoAssinado(const std::string& Servico, const std::string& wsdlNs,
                                                    const std::string& operacao, const std::string& xml,
                                                    const std::string& id, const std::string& antes,
                                                    const std::string& depois, std::string_view elemento,
                                                    std::string_view servicoElemento) const {
    const vs::edoc_vendor::TCertificadoA1 a1 = vs::edoc_vendor::AbreCertificadoA1(CaminhoCertificado, SenhaCertificado);
    const std::string assinado = vs::edoc_vendor::AssinaXml(xml, id, a1);
    const std::string url = EnderecoServico(Servico);
    if (!StartsText("https://", url))
        throw EspdError("O endereço do serviço " + Servico + " deve usar https: " + url);
    return Requisita(Servico, url, wsdlNs, operacao, antes + assinado + depois, a1, elemento, servicoElemento);
}

std::string TspdComponente::Requisita(const std::string& Servico, const std::string& url, const std::string& wsdlNs,
                                      const std::string& operacao, const std::string& corpo,
                                      const vs::edoc_vendor::TCertificadoA1& a1, std::string_view elemento,
                                      std::string_view servicoElemento) const {
    vs::net::THttpRequest rq;
    rq.Method = "POST";
    rq.Url = url;
    rq.Body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
              "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
              "<soap12:Body>" + corpo + "</soap12:Body></soap12:Envelope>";
    rq.SetHeader("Content-Type", "application/soap+xml; charset=utf-8; action=\"" + wsdlNs + "/" + operacao + "\"");
    rq.ConnectTimeoutMs = ConnectTimeoutMs;
    rq.TimeoutMs = TimeoutMs;
    rq.CaFile = ArquivoCA;
    rq.ClientCertBlob = a1.cadeiaPem;
    rq.ClientKeyBlob = a1.chavePem;
    rq.KeepAlive = true;

    vs::net::THttpResponse rs;
    try {
        rs = vs::net::THttpClient().Send(rq);
    } catch (const vs::net::ENetTimeout& e) {
        throw EspdTimeout("Tempo esgotado aguardando a resposta da Sefaz (" + Servico + ", " + url + ").");
    } catch (const vs::net::ENetError& e) {
        throw EspdError("Falha de comunicação com a Sefaz (" + Servico + ", " + url + "): " + e.Message);
    }

    pugi::xml_document d;
    pugi::xml_node corpoResposta;
    if (d.load_buffer(rs.Body.data(), rs.Body.size())) {
        pugi::xml_node env = d.document_element();
        if (LocalName(env.name()) == "Envelope") corpoResposta = Procura(env, "Body");
    }
    if (corpoResposta) {
        if (pugi::xml_node falha = Procura(corpoResposta, "Fault")) {
            std::string motivo = Trim(Procura(falha, "Text").child_value());
            if (motivo.empty()) motivo = Trim(Procura(falha, "faultstring").child_value());
            throw EspdError("A Sefaz recusou a requisição (" + Servico + ", HTTP " + std::to_string(rs.StatusCode) +
                            "): " + motivo);
        }
    }
    if (!rs.IsSuccess())
        throw EspdError("A Sefaz respondeu com erro HTTP " + std::to_string(rs.StatusCode) + " (" + Servico + ").");
    pugi::xml_node resultado;
    if (corpoResposta)
        for (pugi::xml_node c : corpoResposta.children())
            if (c.type() == pugi::node_element) {
                resultado = c;
                break;
            }
    if (!resultado) throw EspdError("Resposta da Sefaz ilegível (" + Servico + "): não é uma mensagem SOAP.");
    // The element asked for found in the reply's own parse: its text is what ElementoDaResposta
    // reads of the result's.
    return elemento.empty() ? ElementoComoTexto(resultado) : ElementoDe(resultado, elemento, servicoElemento);
}

// The reply element of a service result: the first element of that name inside it.
std::string ElementoDaResposta(const std::string& resultado, const std::string& nome, const std::string& servico) {
    pugi::xml_document d;
    if (!d.load_buffer(resultado.data(), resultado.size())) throw EspdError("Resposta da Sefaz ilegível (" + servico + ").");
    return ElementoDe(d.document_element(), nome, servico);
}

TspdNFCe::TspdNFCe(TComponent* AOwner) : TspdCustomNFe(AOwner, "Danfce", "65") {}
