/*
 * Gives the component tests one temporary folder and one set of certificates per process, with
 * helpers that read fixtures, validate XML against a schema and compare it with stored texts.
 * Folder and certificates are made on first use and kept in function statics. Each ComponenteTeste
 * starts its own fake authority in SetUp, which also fills in the ini path; Configura loads that
 * file, so it must run after SetUp.
 */
#include "tests/platform/edoc_vendor/Apoio.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vs::edoc_teste {

namespace {

struct PastaTemporaria {
    std::string caminho =
        std::filesystem::temp_directory_path().string() + "/vs_edoc_emissao_" + std::to_string(getpid());
    PastaTemporaria() { std::filesystem::create_directories(caminho); }
    ~PastaTemporaria() { std::filesystem::remove_all(caminho); }
};

}  // namespace

std::string PastaExecucao() {
    static PastaTemporaria p;
    return p.caminho;
}

const vs::fakes::SefazCertificados& CertificadosExecucao() {
    // The initialiser calls PastaExecucao first, so the folder is complete before the certificates
    // and, statics being destroyed in reverse order, is removed after them.
    static vs::fakes::SefazCertificados c = vs::fakes::SefazCertificados::Gera(PastaExecucao() + "/cert", kCnpj, kSenha);
    return c;
}

std::string Le(const std::string& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    EXPECT_TRUE(in) << arquivo;
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
}

std::string Dados(const std::string& nome) { return std::string(VS_EDOC_DADOS) + "/" + nome; }

std::string ValidaEsquema(const std::string& xml, const std::string& esquema) {
    const std::string caminho = std::string(VS_XSD_DIR) + "/" + esquema;
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(caminho.c_str());
    xmlSchemaPtr s = xmlSchemaParse(pc);
    xmlSchemaFreeParserCtxt(pc);
    if (!s) return "esquema ilegível: " + caminho;
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "doc.xml", "UTF-8", XML_PARSE_NONET);
    std::string erro;
    if (!doc) {
        erro = "XML mal formado";
    } else {
        xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(s);
        xmlSchemaSetValidStructuredErrors(vc, [](void* ctx, xmlErrorPtr e) {
            auto* r = static_cast<std::string*>(ctx);
            // The first message is kept; later errors find the text filled and are dropped.
            if (r->empty() && e && e->message) *r = e->message;
        }, &erro);
        // A document refused without any message still yields a text, because an empty result
        // means valid.
        if (xmlSchemaValidateDoc(vc, doc) != 0 && erro.empty()) erro = "inválido";
        xmlSchemaFreeValidCtxt(vc);
        xmlFreeDoc(doc);
    }
    xmlSchemaFree(s);
    return erro;
}

void ComparaComOuro(const std::string& xml, const std::string& nome) {
    const std::string arquivo = Dados("ouro/" + nome);
    if (const char* a = std::getenv("VS_ATUALIZA_OURO"); a && std::string(a) == "1") {
        std::filesystem::create_directories(Dados("ouro"));
        std::ofstream(arquivo, std::ios::binary) << xml << "\n";
        return;
    }
    // Trailing line breaks are cut from the stored text alone, so xml must not end in one itself.
    std::string ouro = Le(arquivo);
    while (!ouro.empty() && (ouro.back() == '\n' || ouro.back() == '\r')) ouro.pop_back();
    EXPECT_EQ(xml, ouro) << "difere de " << arquivo;
}

pugi::xml_node Raiz(pugi::xml_document& d, const std::string& xml) {
    EXPECT_TRUE(d.load_buffer(xml.data(), xml.size())) << xml;
    return d.document_element();
}

void ComponenteTeste::SetUp() {
    static std::atomic<int> n{0};
    // The first test gets t1, the next t2; the xml folder below it is named here but not created.
    const std::string pasta = PastaExecucao() + "/t" + std::to_string(++n);
    std::filesystem::create_directories(pasta);
    ini = pasta + "/config.ini";
    pastaXml = pasta + "/xml";
    sefaz.Start();
    sefaz.EscreveConfiguracao(ini, CertificadosExecucao());
}

void ComponenteTeste::Configura(TspdComponente& c) {
    // Loading comes first: the file can set CNPJ and UF too, and the values assigned below must
    // win.
    c.LoadConfig(ini);
    c.CNPJ = kCnpj;
    c.UF = "PR";
    c.SenhaCertificado = kSenha;
    c.DiretorioXmlDestinatario = pastaXml + "/";
}

}  // namespace vs::edoc_teste
