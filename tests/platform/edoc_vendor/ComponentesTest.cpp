// The e-document components against the fake tax authority over HTTPS with the company's A1
// certificate: distribution, manifestation, CT-e consultation and disagreement, the signature
// the authority checks, and the failures a caller must see as failures.

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/Processado.h"
#include "platform/edoc_vendor/XmlSec.h"
#include "platform/net/Http.h"
#include "platform/os/Zip.h"
#include "tests/support/fakes/SefazFake.h"

using vs::fakes::SefazCertificados;
using vs::fakes::SefazFake;

namespace {

// The authorisation protocol in the layout's order (tpAmb, verAplic, the key, dhRecbto, nProt,
// digVal, cStat, xMotivo), its optional parts left out when not given, its texts escaped.
TEST(ProtocoloAutorizacao, WritesTheLayoutsOrderWithItsOptionalPartsAndEscapedTexts) {
    using namespace vs::edoc_vendor;
    // The environment, the verAplic and the cStat of 100 are not set here, yet the expected text
    // carries them: they come from the structure's defaults. The version is not set either; 4.00
    // here and 3.00 for the MDF-e come from the document type passed to EscreveProtocolo.
    TProtocoloAutorizacao nfe;
    nfe.comNamespace = true;
    nfe.id = "NFe141260000412018";
    nfe.chave = "41261241552780000160550010000012011730182647";
    nfe.dhRecbto = "2026-12-26T09:36:00-03:00";
    nfe.nProt = "141260000412018";
    nfe.digVal = "q1w2e3r4t5y6u7i8o9p0a1s2d3f=";
    nfe.xMotivo = kAutorizadoNFe.autorizado;
    // Leaving nProt and digVal unset drops their elements from the text altogether, and an unset
    // id drops the Id attribute.
    TProtocoloAutorizacao mdfe;  // refused: no number, no digest
    mdfe.chave = "41261241552780000160580010000000881000000014";
    mdfe.dhRecbto = "2026-12-24T06:28:48-03:00";
    mdfe.cStat = 611;
    mdfe.xMotivo = "Rejeição: <infMunCarrega> & <infPercurso> fora de ordem";
    TProtocoloAutorizacao cte;  // a document of another version of its layout
    cte.versao = "3.00";
    cte.chave = "41261241552780000160570010000005121305182740";
    cte.dhRecbto = "2026-12-24T06:14:24-03:00";
    // Present but empty is not the same as absent: this gives an empty nProt element, where the
    // MDF-e above has none.
    cte.nProt = "";
    cte.xMotivo = kAutorizadoCTe.autorizado;
    // The rows hold references to the type and the protocol, so the protocols above must stay
    // alive for the whole loop.
    const struct {
        const TTipoAutorizado& tipo;
        const TProtocoloAutorizacao& p;
        const char* esperado;
    } casos[] = {
        {kAutorizadoNFe, nfe,
         "<protNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infProt Id=\"NFe141260000412018\"><tpAmb>2</tpAmb>"
         "<verAplic>SVRS202401</verAplic><chNFe>41261241552780000160550010000012011730182647</chNFe><dhRecbto>"
         "2026-12-26T09:36:00-03:00</dhRecbto><nProt>141260000412018</nProt><digVal>q1w2e3r4t5y6u7i8o9p0a1s2d3f=</digVal>"
         "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>"},
        {kAutorizadoMDFe, mdfe,
         "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic><chMDFe>"
         "41261241552780000160580010000000881000000014</chMDFe><dhRecbto>2026-12-24T06:28:48-03:00</dhRecbto><cStat>611"
         "</cStat><xMotivo>Rejeição: &lt;infMunCarrega&gt; &amp; &lt;infPercurso&gt; fora de ordem</xMotivo></infProt></protMDFe>"},
        {kAutorizadoCTe, cte,
         "<protCTe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic><chCTe>"
         "41261241552780000160570010000005121305182740</chCTe><dhRecbto>2026-12-24T06:14:24-03:00</dhRecbto><nProt></nProt>"
         "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>"},
    };
    for (const auto& c : casos) {
        const std::string texto = EscreveProtocolo(c.tipo, c.p);
        EXPECT_EQ(texto, c.esperado);
        pugi::xml_document d;
        ASSERT_TRUE(d.load_string(texto.c_str())) << texto;
        // Parsing the text back undoes the escapes, so the MDF-e reason with its angle brackets
        // and ampersand must equal the string it was given.
        EXPECT_EQ(std::string(d.document_element().child("infProt").child_value("xMotivo")), c.p.xMotivo);
        // the text goes out as it was read (an empty element aside, which pugixml closes at once)
        if (!c.p.nProt || !c.p.nProt->empty()) {
            // Of the three rows the CT-e one skips this, its nProt being present and empty; the
            // MDF-e has no nProt at all and is compared.
            EXPECT_EQ(TextoXml(d.document_element()), texto);
        }
    }
}

const std::string kCnpj = "12345678000199";
const std::string kSenha = "s3nh@-do-A1";
// Digits 7 to 20 of an access key are the issuer's CNPJ, here 98765432000155 and not kCnpj: the
// company configured in these tests is not the one that issued the document. Digits 26 to 34 hold
// the number, 000001234, which matches the nNF in kNFe.
const std::string kChave = "41240398765432000155550010000012341000012345";
// The same issuer as in kChave, with model 57 (CT-e) in digits 21 and 22 where kChave has 55
// (NF-e).
const std::string kChaveCTe = "43240398765432000155570010000004561000004567";
// Strings at namespace scope are initialised in the order they are written, so this one has to
// stay below kChave, which it joins into its text.
const std::string kNFe =
    "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe Id=\"NFe" + kChave +
    "\" versao=\"4.00\"><ide><cUF>41</cUF><nNF>1234</nNF></ide></infNFe></NFe><protNFe versao=\"4.00\"><infProt>"
    "<tpAmb>2</tpAmb><verAplic>PR</verAplic><chNFe>" + kChave + "</chNFe><dhRecbto>2024-03-01T10:00:00-03:00</dhRecbto>"
    "<nProt>141240000000001</nProt><digVal>x</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
    "</infProt></protNFe></nfeProc>";

// The run's certificates and files, removed when the tests end.
struct PastaTeste {
    // The process id keeps parallel runs apart, and the prefix differs from the one in Apoio.cpp,
    // so neither folder's removal can take the other's files.
    std::string caminho =
        std::filesystem::temp_directory_path().string() + "/vs_edoc_vendor_" + std::to_string(getpid());
    PastaTeste() { std::filesystem::create_directories(caminho); }
    ~PastaTeste() { std::filesystem::remove_all(caminho); }
};

std::string Pasta() {
    // Created by the first call and removed when the process ends, so files written by one test
    // are still there for the next; tests that need a file of their own give it its own name.
    static PastaTeste p;
    return p.caminho;
}

const SefazCertificados& Certificados() {
    // Generated once for the whole run. Pasta() is called inside the initialiser, so the folder
    // exists before the certificates are written and is removed after this object is destroyed.
    static SefazCertificados c = SefazCertificados::Gera(Pasta() + "/cert", kCnpj, kSenha);
    return c;
}

// The node returned points into d, so d must outlive it and any text read from it. Text that does
// not parse is recorded as a failure, but the function goes on and returns an empty node.
pugi::xml_node Raiz(pugi::xml_document& d, const std::string& xml) {
    EXPECT_TRUE(d.load_string(xml.c_str())) << xml;
    return d.document_element();
}

// GoogleTest builds a new object for each test, so each one has its own fake authority: events
// registered, statuses forced and handlers replaced in one test do not reach the next. SetUp
// leaves kNFe published, and tests that talk to the authority call Configura on their component
// before the first request.
class Componentes : public ::testing::Test {
protected:
    SefazFake sefaz{Certificados(), VS_XSD_DIR};
    // The same path serves all the tests in turn; SetUp writes the file again for the authority
    // just started.
    std::string ini = Pasta() + "/nfeConfig.ini";

    void SetUp() override {
        sefaz.Start();
        sefaz.EscreveConfiguracao(ini, Certificados());
        // This is the first document published, which is why the distribution test finds it under
        // NSU 1 and the CT-e test finds its own under NSU 2.
        sefaz.PublicaNFe(kChave, kNFe);
    }

    template <class C>
    void Configura(C& c) {
        // The file can set the CNPJ and the UF as well, so it is loaded before the assignments;
        // the other way round it could overwrite them.
        c.LoadConfig(ini);
        c.CNPJ = kCnpj;
        c.UF = "PR";
        c.SenhaCertificado = kSenha;
    }
    // An event request body sent again as it is, over the client certificate; the cStat of the reply.
    std::string ReenviaEvento(const std::string& body) {
        // Posts straight to the service without going through the component, which would build and
        // sign a new event. The altered body thus reaches the authority with the signature of the
        // original one.
        vs::net::THttpRequest rq;
        rq.Method = "POST";
        rq.Url = sefaz.Url("NFeRecepcaoEvento");
        rq.Body = body;
        rq.SetHeader("Content-Type", "application/soap+xml; charset=utf-8");
        // Both directions of the TLS handshake are covered: the CA file is what the server's
        // certificate is checked against, and the PKCS#12 file with its password is what the
        // client presents.
        rq.CaFile = Certificados().caPem;
        rq.ClientCertFile = Certificados().clientePfx;
        rq.ClientCertType = "P12";
        rq.ClientKeyPassword = kSenha;
        pugi::xml_document d;
        d.load_string(vs::net::THttpClient().Send(rq).Body.c_str());
        // local-name() matches whatever the prefix or namespace. The path goes two levels below
        // retEvento, so it takes the status of the event and not the 128 the batch carries further
        // up. With no such element, pugixml's empty node gives an empty string.
        return std::string(d.select_node("//*[local-name()='retEvento']/*/*[local-name()='cStat']").node().child_value());
    }
};


// A docZip as zlib writes it: gzip (windowBits 31) or the zlib wrapper (15), in Base64.
std::string Compacta(const std::string& texto, int janela) {
    // The bytes come back as zlib made them; callers put them through ParaBase64 themselves. An
    // empty result can only be a failure, since even an empty text compresses to a header and a
    // trailer.
    std::string saida = vs::os::Deflate(texto, Z_BEST_SPEED, janela);
    if (saida.empty()) throw std::runtime_error("deflate");
    return saida;
}

// What a docZip holds comes back whole, however long and whichever wrapper zlib put on it; a cut
// stream, a trailer that does not match, and a text beyond the limit of 64 MiB are refused.
TEST(DocZip, ComesBackWholeOrIsRefused) {
    TspdNFe nfe;
    std::string longo;
    // Builds just over 3 MiB (3145728 bytes), with numbers that change from line to line so that a
    // lost or repeated block would show up in the comparison.
    for (int i = 0; longo.size() < (3u << 20); ++i) longo += "<det nItem=\"" + std::to_string(i) + "\"><prod><cProd>" + std::to_string(i * 7919) + "</cProd></prod></det>\n";
    const std::string gzip = Compacta(longo, 31);
    std::string trailer = gzip;
    // A gzip stream ends in eight bytes, four of CRC-32 and then four of length, lowest byte
    // first. The fourth from the end is thus the low byte of the length, and flipping its last bit
    // makes the stated length wrong by one while the data stay intact.
    trailer[trailer.size() - 4] = static_cast<char>(trailer[trailer.size() - 4] ^ 1);
    struct Caso {
        const char* nome;
        std::string zip, texto;
    } casos[] = {
        {"gzip of a short text", Compacta(kNFe, 31), kNFe},
        {"gzip of megabytes", gzip, longo},
        {"zlib of megabytes", Compacta(longo, 15), longo},
        {"gzip of an empty text", Compacta("", 31), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(nfe.DescompactarXMLZip(vs::edoc_vendor::ParaBase64(c.zip)), c.texto);
    }
    // In order: half the stream, a stream short of its last trailer byte, the altered length, and
    // 67108865 spaces, one more than the limit. The last is a sound stream that compresses very
    // small, so the limit has to be applied to what comes out and not to what goes in.
    for (const std::string& ruim : {gzip.substr(0, gzip.size() / 2), gzip.substr(0, gzip.size() - 1), trailer,
                                    Compacta(std::string((64u << 20) + 1, ' '), 31)})
        EXPECT_THROW(nfe.DescompactarXMLZip(vs::edoc_vendor::ParaBase64(ruim)), EspdError);
}

// White space anywhere in the Base64 text, inside a group of four characters or between them, is
// no part of it; the padding ends it, and a character of the alphabet after the padding or one
// outside it, wherever it falls in a group, refuses the text.
TEST(DocZip, TheBase64TextIsReadWhateverWhereItsWhiteSpaceFalls) {
    TspdNFe nfe;
    const std::string b64 = vs::edoc_vendor::ParaBase64(Compacta(kNFe, 31));
    // The loops below insert as far as position 21 (8 + 13), which must fall well inside the text.
    ASSERT_GT(b64.size(), 40u);
    // Nine positions, 0 to 8, cover each place inside a group of four characters at least twice.
    for (size_t p = 0; p < 9; ++p) {
        SCOPED_TRACE(p);
        for (const char* espaco : {" ", "\r\n", "\t \n"}) {
            std::string texto = b64;
            // The later position goes first, so that both count from the original text. Since 13
            // is three groups and one character, the two breaks fall at different places in their
            // groups: with p = 0 one stands before the first group and the other after the first
            // character of the fourth.
            texto.insert(p + 13, espaco);
            texto.insert(p, espaco);
            EXPECT_EQ(nfe.DescompactarXMLZip(texto), kNFe);
        }
        // The second is a byte above 127, negative where char is signed, which must not go wrong
        // as a table index. The hyphen belongs to the URL variant of Base64 and not to the
        // standard alphabet.
        for (const char* ruim : {"*", "\x80", "-"}) {
            std::string texto = b64;
            texto.insert(p, ruim);
            EXPECT_THROW(nfe.DescompactarXMLZip(texto), EspdError);
        }
    }
    // The gzip's length in Base64 ends in padding; what follows it may be white space only.
    const size_t fimDados = b64.find('=');
    // Padding appears only when the byte count is not a multiple of three, so the checks on what
    // follows it run only if the compressed text happens to have some.
    if (fimDados != std::string::npos) {
        EXPECT_EQ(nfe.DescompactarXMLZip(b64 + " \r\n"), kNFe);
        // The four added characters form a well-formed group by themselves; they are refused for
        // standing after the padding.
        EXPECT_THROW(nfe.DescompactarXMLZip(b64 + "QUJD"), EspdError);
    }
    // Here the padding is in the third place of a group with an alphabet character right behind
    // it, in the middle of the text. Position 8 is a group boundary, so the groups around it
    // remain whole.
    EXPECT_THROW(nfe.DescompactarXMLZip(b64.substr(0, 8) + "QU=J" + b64.substr(8)), EspdError);
}

}  // namespace

TEST_F(Componentes, ConfigurationFileSetsTheComponentAndTheCallerOverridesIt) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before LoadConfig reads it.
    std::ofstream(Pasta() + "/outro.ini") << "[Geral]\nAmbiente=1\nCNPJ=11111111000111\nUF=SP\nCaminhoCertificado=/a1.pfx\n"
                                             "TimeoutMs=1234\n[Danfe]\nLogotipoEmitente=/logo.bmp\n"
                                             "[Producao]\nNFeRecepcaoEvento=https://sefaz.example/evento\n";
    TspdNFe nfe;
    nfe.LoadConfig(Pasta() + "/outro.ini");
    // Ambiente=1 in the file is production; the authority's configuration used by the other tests
    // selects homologation, seen as tpAmb 2 in their requests.
    EXPECT_EQ(nfe.Ambiente, akProducao);
    EXPECT_EQ(nfe.CNPJ, "11111111000111");
    EXPECT_EQ(nfe.UF, "SP");
    EXPECT_EQ(nfe.CaminhoCertificado, "/a1.pfx");
    EXPECT_EQ(nfe.TimeoutMs, 1234);
    EXPECT_EQ(nfe.DanfeSettings.LogotipoEmitente, "/logo.bmp");
    EXPECT_EQ(nfe.EnderecoServico("NFeRecepcaoEvento"), "https://sefaz.example/evento");
    nfe.Ambiente = akHomologacao;
    // The address is looked up for the environment in force at the call. The file gives one for
    // production alone, and homologation must fail rather than fall back to the production
    // address.
    EXPECT_THROW(nfe.EnderecoServico("NFeRecepcaoEvento"), EspdError);
    EXPECT_THROW(nfe.LoadConfig(Pasta() + "/nao-existe.ini"), EspdError);
}

TEST_F(Componentes, DistributionByKeyReturnsTheDocumentAsGzipDocZip) {
    TspdNFe nfe;
    Configura(nfe);
    std::string ret = nfe.ConsultarDistribuicaoDFeChave("41", kCnpj, kChave);
    // The fake keeps the reason of its last refusal; an empty text shows that it took the request,
    // which a status in the reply alone would not tell apart.
    EXPECT_EQ(sefaz.UltimaRecusa(), "");
    pugi::xml_document d;
    pugi::xml_node r = Raiz(d, ret);
    EXPECT_STREQ(r.name(), "retDistDFeInt");
    EXPECT_STREQ(r.attribute("xmlns").value(), "http://www.portalfiscal.inf.br/nfe");
    EXPECT_STREQ(r.child_value("cStat"), "138");
    pugi::xml_node zip = r.child("loteDistDFeInt").child("docZip");
    EXPECT_STREQ(zip.attribute("schema").value(), "procNFe_v4.00.xsd");
    EXPECT_EQ(nfe.DescompactarXMLZip(zip.child_value()), kNFe);
    // Broken into lines, the same text; a character outside Base64, or any after the padding,
    // refuses it.
    std::string linhas = zip.child_value();
    // Starts at 76 and moves on by 78, the 76 characters of a line plus the two just inserted:
    // breaks go in at 76, 154, 232 and so on, always after 76 characters of data.
    for (size_t p = 76; p < linhas.size(); p += 78) linhas.insert(p, "\r\n");
    EXPECT_EQ(nfe.DescompactarXMLZip(" " + linhas + "\t\n"), kNFe);
    const std::string texto = zip.child_value();
    // All four are inserted after two whole groups. The equals sign is refused because data follow
    // it; the NUL is built with a count because a literal would end at it and add nothing; the
    // last is a two-byte UTF-8 letter.
    for (const std::string& ruim : {texto.substr(0, 8) + "*" + texto.substr(8), texto.substr(0, 8) + "=" + texto.substr(8),
                                    texto.substr(0, 8) + std::string(1, '\0') + texto.substr(8),
                                    texto.substr(0, 8) + "\xC3\xA9" + texto.substr(8)})
        EXPECT_THROW(nfe.DescompactarXMLZip(ruim), EspdError);

    // the request as the authority's schema wants it (the fake validated it)
    std::string corpo = sefaz.Servidor().Requests().back().body;
    EXPECT_NE(corpo.find("<consChNFe><chNFe>" + kChave + "</chNFe></consChNFe>"), std::string::npos);
    EXPECT_NE(corpo.find("<tpAmb>2</tpAmb><cUFAutor>41</cUFAutor><CNPJ>" + kCnpj + "</CNPJ>"), std::string::npos);

    // Each reply is parsed into a document with a name of its own, because the text returned by
    // child_value lives inside it and must last until the comparison.
    pugi::xml_document nada;
    EXPECT_STREQ(Raiz(nada, nfe.ConsultarDistribuicaoDFeChave("41", kCnpj, std::string(44, '1'))).child_value("cStat"),
                 "137");
    pugi::xml_document nsu;
    // nkEspecifico asks for the document with exactly this NSU. It is given as 1 and comes back
    // padded to fifteen digits.
    pugi::xml_node pornsu = Raiz(nsu, nfe.ConsultarDistribuicaoDFe("41", kCnpj, nkEspecifico, "1"));
    EXPECT_STREQ(pornsu.child_value("cStat"), "138");
    EXPECT_STREQ(pornsu.child("loteDistDFeInt").child("docZip").attribute("NSU").value(), "000000000000001");
    pugi::xml_document ult;
    // nkUltimo asks for what comes after the NSU given. Nothing was published after 1, so the
    // answer is 137, no document found.
    EXPECT_STREQ(Raiz(ult, nfe.ConsultarDistribuicaoDFe("41", kCnpj, nkUltimo, "1")).child_value("cStat"), "137");
    // A refusal by the authority is still a reply: the component returns it with its cStat, and
    // the caller has to look at the status. Exceptions are for requests that got no usable reply.
    sefaz.StatusDistribuicao(656, "Rejeição: Consumo Indevido");
    pugi::xml_document indevido;
    EXPECT_STREQ(Raiz(indevido, nfe.ConsultarDistribuicaoDFeChave("41", kCnpj, kChave)).child_value("cStat"), "656");
}

TEST_F(Componentes, SignedManifestationIsAcceptedOnceAndRepeatedAsDuplicate) {
    TspdNFe nfe;
    Configura(nfe);
    // Sends one manifestation and returns the status of the event itself. The batch status is
    // checked on the way and must be 128 (batch processed) even when the event inside is refused,
    // so 128 alone never means success.
    auto evento = [&](int tipo, const std::string& just) {
        std::string ret = nfe.EnviarManifestacaoDestinatario(tipo, kChave, "91", "-03:00", 1, "2024-03-05T14:07:09", just, kCnpj);
        pugi::xml_document d;
        pugi::xml_node r = Raiz(d, ret);
        EXPECT_STREQ(r.name(), "nfeResultMsg");
        EXPECT_STREQ(r.child("retEnvEvento").child_value("cStat"), "128");
        return std::string(r.child("retEnvEvento").child("retEvento").child("infEvento").child_value("cStat"));
    };
    // A confirmation takes no justification. The text given is dropped without an error, and the
    // check below finds no xJust in the body sent.
    EXPECT_EQ(evento(1, "ignorada na confirmação"), "135");
    EXPECT_EQ(sefaz.UltimaRecusa(), "");
    std::string corpo = sefaz.Servidor().Requests().back().body;
    EXPECT_NE(corpo.find("<descEvento>Confirmacao da Operacao</descEvento></detEvento>"), std::string::npos);
    EXPECT_EQ(corpo.find("xJust"), std::string::npos);
    // The date and time and the zone are separate arguments, joined here into the single dhEvento.
    EXPECT_NE(corpo.find("<dhEvento>2024-03-05T14:07:09-03:00</dhEvento>"), std::string::npos);
    // Same key, same type and same sequence number as the first call, hence 573, duplicate.
    // Another type for the same key, as in the next call, is a new event.
    EXPECT_EQ(evento(1, ""), "573");
    EXPECT_EQ(evento(2, ""), "135");
    // The ampersand in the justification checks the escaping: it must travel as an entity and
    // still leave the signature valid.
    EXPECT_EQ(evento(4, "Mercadoria não foi entregue & devolvida"), "135");
    EXPECT_NE(sefaz.Servidor().Requests().back().body.find("<xJust>Mercadoria não foi entregue &amp; devolvida</xJust>"),
              std::string::npos);
    // Four events were sent so far and three accepted; the duplicate is not registered a second
    // time.
    ASSERT_EQ(sefaz.EventosRegistrados().size(), 3u);
    // The entry begins with the event code, and 210200 is the confirmation, which the component is
    // asked for as type 1.
    EXPECT_EQ(sefaz.EventosRegistrados()[0].substr(0, 6), "210200");

    sefaz.StatusEvento(596, "Rejeição: Evento apresentado após o prazo permitido");
    EXPECT_EQ(evento(3, ""), "596");
}

TEST_F(Componentes, JustificationRulesAreCheckedBeforeAnythingIsSent) {
    TspdNFe nfe;
    Configura(nfe);
    // The count is taken once and compared at the end, so a single request from any of the calls
    // in between would show.
    size_t antes = sefaz.Servidor().RequestCount();
    auto envia = [&](int tipo, const std::string& just, const std::string& fuso = "-03:00") {
        return nfe.EnviarManifestacaoDestinatario(tipo, kChave, "91", fuso, 1, "2024-03-05T14:07:09", just, kCnpj);
    };
    // Type 4 requires a justification, so a missing one is refused, and so are the 12 characters
    // of the next call and the 256 after it: length is bounded on both sides.
    EXPECT_THROW(envia(4, ""), EspdError);
    EXPECT_THROW(envia(4, "curta demais"), EspdError);
    EXPECT_THROW(envia(4, std::string(256, 'x')), EspdError);
    // Type 3 goes out with an empty justification in the test before this one, but a text that is
    // given still has to be long enough.
    EXPECT_THROW(envia(3, "curta"), EspdError);
    // The types in use run from 1 to 4, so 5 is refused and not sent under some default.
    EXPECT_THROW(envia(5, ""), EspdError);
    EXPECT_THROW(envia(1, "", ""), EspdError);  // a date-time without its time zone
    EXPECT_THROW(nfe.EnviarManifestacaoDestinatario(1, "123", "91", "-03:00", 1, "2024-03-05T14:07:09", "", kCnpj),
                 EspdError);
    EXPECT_EQ(sefaz.Servidor().RequestCount(), antes);
}

TEST_F(Componentes, TheAuthorityRefusesATamperedEvent) {
    TspdNFe nfe;
    Configura(nfe);
    // A genuine event goes first, so that the body altered below is one the authority has already
    // accepted.
    nfe.EnviarManifestacaoDestinatario(2, kChave, "91", "-03:00", 1, "2024-03-05T14:07:09", "", kCnpj);
    ASSERT_EQ(sefaz.UltimaRecusa(), "");
    std::string corpo = sefaz.Servidor().Requests().back().body;

    auto reenvia = [&](const std::string& body) { return ReenviaEvento(body); };
    std::string trocado = corpo;
    // Moves the event time back by one second. Both texts have 15 characters, so nothing else in
    // the body shifts, yet the digest of the signed part no longer matches.
    trocado.replace(trocado.find("T14:07:09-03:00"), 15, "T14:07:08-03:00");
    // The event is already registered, so 297 and not the duplicate's 573 shows that the signature
    // is checked first.
    EXPECT_EQ(reenvia(trocado), "297");
    EXPECT_EQ(sefaz.UltimaRecusa(), "assinatura difere do calculado");

    std::string semAssinatura = corpo;
    // The search for the closing tag includes its final bracket and so does not stop at
    // SignatureValue. The 12 added below is the length of that tag, which makes the erasure cover
    // the whole element.
    size_t a = semAssinatura.find("<Signature"), b = semAssinatura.find("</Signature>");
    semAssinatura.erase(a, b + 12 - a);
    // Any answer but acceptance will do, including the empty string ReenviaEvento gives when the
    // reply holds no event; the count below confirms that nothing new was registered.
    EXPECT_NE(reenvia(semAssinatura), "135");
    EXPECT_EQ(sefaz.EventosRegistrados().size(), 1u);
}

TEST_F(Componentes, CTeConsultationAndDisagreementWithItsCancellation) {
    TspdCTe cte;
    Configura(cte);
    sefaz.SituacaoCTe(kChaveCTe, 100, "Autorizado o uso do CT-e");
    pugi::xml_document c;
    pugi::xml_node cons = Raiz(c, cte.ConsultarCT(kChaveCTe));
    EXPECT_STREQ(cons.name(), "retConsSitCTe");
    EXPECT_STREQ(cons.child_value("cStat"), "100");
    EXPECT_EQ(sefaz.UltimaRecusa(), "");
    pugi::xml_document n;
    EXPECT_STREQ(Raiz(n, cte.ConsultarCT(std::string(44, '4'))).child_value("cStat"), "217");

    // Copies the status, and on request the protocol number, into strings before the local
    // document they point into is destroyed.
    auto status = [](const std::string& ret, std::string* prot = nullptr) {
        pugi::xml_document d;
        d.load_string(ret.c_str());
        pugi::xml_node inf = d.child("retEventoCTe").child("infEvento");
        if (prot) *prot = inf.child_value("nProt");
        return std::string(inf.child_value("cStat"));
    };
    // A short reason is refused by the component itself; the first disagreement below still gets
    // 135, as nothing was registered for the key.
    EXPECT_THROW(cte.EnviarDesacordo(kChaveCTe, "2024-03-05T14:07:09-03:00", "curta", "01"), EspdError);
    std::string prot;
    // The protocol number is kept because the cancellation has to name the disagreement it undoes.
    EXPECT_EQ(status(cte.EnviarDesacordo(kChaveCTe, "2024-03-05T14:07:09-03:00", "Serviço não contratado pelo tomador", "01"), &prot),
              "135");
    EXPECT_EQ(sefaz.UltimaRecusa(), "");
    // The same disagreement again is a duplicate, reported for CT-e as 631 where the NF-e
    // manifestation gets 573.
    EXPECT_EQ(status(cte.EnviarDesacordo(kChaveCTe, "2024-03-05T14:07:09-03:00", "Serviço não contratado pelo tomador", "01")),
              "631");
    // A protocol number the authority never gave is refused with 222, and the disagreement stays
    // open for the right number in the next call.
    EXPECT_EQ(status(cte.EnviarCancelamentoDesacordo(kChaveCTe, "2024-03-06T09:00:00-03:00", "999999999999999", "01")), "222");
    EXPECT_EQ(status(cte.EnviarCancelamentoDesacordo(kChaveCTe, "2024-03-06T09:00:00-03:00", prot, "01")), "135");
    EXPECT_EQ(sefaz.UltimaRecusa(), "");
    // The disagreement and its cancellation; the duplicate and the refused cancellation leave no
    // entry.
    EXPECT_EQ(sefaz.EventosRegistrados().size(), 2u);

    // distribution of CT-e by NSU, in the CT-e namespace
    const std::string proc = "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTe/></cteProc>";
    sefaz.PublicaCTe(kChaveCTe, proc);
    pugi::xml_document dist;
    // NSU 1 belongs to the NF-e published in SetUp, so the CT-e is number 2.
    pugi::xml_node r = Raiz(dist, cte.ConsultarDistribuicaoDFe("43", kCnpj, nkEspecifico, "2"));
    EXPECT_EQ(sefaz.UltimaRecusa(), "");
    EXPECT_STREQ(r.attribute("xmlns").value(), "http://www.portalfiscal.inf.br/cte");
    EXPECT_STREQ(r.child_value("cStat"), "138");
    EXPECT_EQ(cte.DescompactarXMLZip(r.child("loteDistDFeInt").child_value("docZip")), proc);
    pugi::xml_document vazio;
    EXPECT_STREQ(Raiz(vazio, cte.ConsultarDistribuicaoDFe("43", kCnpj, nkUltimo, "2")).child_value("cStat"), "137");
}

TEST_F(Componentes, FailuresRaiseClearErrorsThatNeverQuoteThePassword) {
    struct Case {
        const char* nome;
        // Runs after Configura, so that the one setting it spoils replaces a working value and the
        // error can come from nothing else.
        std::function<void(TspdNFe&)> prepara;
        const char* trecho;  // part of the message
    };
    // A well-formed authority file that did not issue the server's certificate. The lambda below
    // holds this string by reference, so it has to stay in scope until the loop ends.
    const std::string outraCA = SefazCertificados::GeraCA(Pasta() + "/outra-ac.pem");
    const std::vector<Case> cases = {
        {"wrong password", [](TspdNFe& c) { c.SenhaCertificado = "senha-errada-123"; }, "senha incorreta"},
        {"no certificate", [](TspdNFe& c) { c.CaminhoCertificado = Pasta() + "/nenhum.pfx"; }, "não encontrado"},
        {"server not trusted", [&](TspdNFe& c) { c.ArquivoCA = outraCA; }, "Falha de comunicação com a Sefaz"},
        {"plain http", [&](TspdNFe& c) {
             // The address is set for homologation, the environment the component is working in.
             // Host and port match those of the next case, so the different message shows that the
             // scheme is what gets refused.
             c.DefineEnderecoServico(akHomologacao, "NFeDistribuicaoDFe", "http://127.0.0.1:1/x");
         }, "deve usar https"},
        {"server down", [&](TspdNFe& c) {
             c.DefineEnderecoServico(akHomologacao, "NFeDistribuicaoDFe", "https://127.0.0.1:1/x");
         }, "Falha de comunicação com a Sefaz"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nome);
        TspdNFe nfe;
        Configura(nfe);
        k.prepara(nfe);
        try {
            nfe.ConsultarDistribuicaoDFeChave("41", kCnpj, kChave);
            ADD_FAILURE() << "no error";
        } catch (const EspdError& e) {
            EXPECT_NE(e.Message.find(k.trecho), std::string::npos) << e.Message;
            EXPECT_EQ(e.Message.find(kSenha), std::string::npos) << e.Message;
            // In the first case the password in use is the wrong one, which must not be quoted
            // either. find returns 0 for an empty text, so a case that clears the password would
            // fail on this line.
            EXPECT_EQ(e.Message.find(nfe.SenhaCertificado), std::string::npos) << e.Message;
        }
    }

    // The last argument asks for a certificate already expired; holder and password are the same,
    // so the expiry is the one thing that differs.
    SefazCertificados vencido = SefazCertificados::Gera(Pasta() + "/vencido", kCnpj, kSenha, true);
    TspdNFe v;
    Configura(v);
    v.CaminhoCertificado = vencido.clientePfx;
    try {
        // A manifestation has to be signed, so this call goes through the opening of the
        // certificate.
        v.EnviarManifestacaoDestinatario(1, kChave, "91", "-03:00", 1, "2024-03-05T14:07:09", "", kCnpj);
        ADD_FAILURE() << "expired certificate accepted";
    } catch (const EspdError& e) {
        EXPECT_NE(e.Message.find("vencido"), std::string::npos) << e.Message;
    }
}

// The opened certificate is kept for the process; it must still answer to its file and password.
TEST(CertificadoA1, KeptOpenButStillRefusesAWrongPasswordAndFollowsTheFile) {
    using vs::edoc_vendor::AbreCertificadoA1;
    const std::string pasta = Pasta() + "/guardado";
    SefazCertificados a = SefazCertificados::Gera(pasta + "/a", "11111111000111", "senha-a");
    SefazCertificados b = SefazCertificados::Gera(pasta + "/b", "22222222000122", "senha-b");
    const std::string arquivo = pasta + "/empresa.pfx";
    // Working on a copy lets the file be replaced and removed below while the path stays the same.
    std::filesystem::copy_file(a.clientePfx, arquivo);

    const auto primeiro = AbreCertificadoA1(arquivo, "senha-a");
    EXPECT_EQ(AbreCertificadoA1(arquivo, "senha-a").chavePem, primeiro.chavePem);
    // The password of the other certificate, none at all, and the right one with a space behind
    // it: the certificate being open already must not let any of them through.
    for (const char* errada : {"senha-b", "", "senha-a "}) {
        SCOPED_TRACE(errada);
        try {
            AbreCertificadoA1(arquivo, errada);
            ADD_FAILURE() << "wrong password accepted";
        } catch (const EspdError& e) {
            EXPECT_NE(e.Message.find("senha incorreta"), std::string::npos) << e.Message;
        }
    }

    // the company's certificate renewed in place: the new one is used, under its own password
    std::filesystem::copy_file(b.clientePfx, arquivo, std::filesystem::copy_options::overwrite_existing);
    // The path was opened with this password before, but the file now holds the other certificate,
    // so what was kept for the path no longer counts.
    EXPECT_THROW(AbreCertificadoA1(arquivo, "senha-a"), EspdError);
    const auto novo = AbreCertificadoA1(arquivo, "senha-b");
    EXPECT_NE(novo.certificadoDer, primeiro.certificadoDer);
    EXPECT_NE(novo.chavePem, primeiro.chavePem);

    // an expired certificate stays refused on every use, not only on the first
    SefazCertificados v = SefazCertificados::Gera(pasta + "/v", "33333333000133", "senha-v", true);
    // With true as third argument an expired certificate is accepted. The calls below leave it out
    // and must still refuse, so the earlier acceptance may not carry over through the copy kept
    // open.
    EXPECT_NO_THROW(AbreCertificadoA1(v.clientePfx, "senha-v", true));
    EXPECT_THROW(AbreCertificadoA1(v.clientePfx, "senha-v"), EspdError);
    EXPECT_THROW(AbreCertificadoA1(v.clientePfx, "senha-v"), EspdError);

    std::filesystem::remove(arquivo);
    // Path and password were accepted a moment ago, but a file that is gone must not be answered
    // from memory.
    EXPECT_THROW(AbreCertificadoA1(arquivo, "senha-b"), EspdError);
}

TEST_F(Componentes, TimeOutsFaultsAndUnreadableRepliesAreErrorsNotReplies) {
    TspdNFe nfe;
    Configura(nfe);
    // The authority answers after 1500 ms, five times what the component will wait, so the timeout
    // is reached with a wide margin.
    nfe.TimeoutMs = 300;
    sefaz.Atraso(1500);
    EXPECT_THROW(nfe.ConsultarDistribuicaoDFeChave("41", kCnpj, kChave), EspdTimeout);
    // Without this the calls below would time out as well and never get as far as reading the
    // replies they are about.
    sefaz.Atraso(0);

    // Takes the place of the fake's own answer for this service. The HTTP status is 200, so the
    // reply can be refused only for what it contains.
    sefaz.Servidor().On("POST", "/NFeDistribuicaoDFe/.*", [](const vs::fakes::Request&) {
        return vs::fakes::Reply{200, "<html><body>Serviço indisponível</body></html>", "text/html"};
    });
    EXPECT_THROW(nfe.ConsultarDistribuicaoDFeChave("41", kCnpj, kChave), EspdError);
    sefaz.Servidor().On("POST", "/NFeDistribuicaoDFe/.*", [](const vs::fakes::Request&) {
        return vs::fakes::Reply{500,
                                "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><soap:Fault>"
                                "<soap:Reason><soap:Text>Server was unable to process request.</soap:Text></soap:Reason>"
                                "</soap:Fault></soap:Body></soap:Envelope>",
                                "application/soap+xml"};
    });
    // A SOAP fault comes with status 500, and its reason must reach the caller in the message
    // instead of being reduced to the HTTP code.
    try {
        nfe.ConsultarDistribuicaoDFeChave("41", kCnpj, kChave);
        ADD_FAILURE() << "fault read as a reply";
    } catch (const EspdError& e) {
        EXPECT_NE(e.Message.find("Server was unable to process request."), std::string::npos) << e.Message;
    }
    EXPECT_THROW(nfe.DescompactarXMLZip("não é base64!"), EspdError);
    // Its twelve characters all belong to the alphabet and form whole groups, so it gets past the
    // Base64 reading and is refused as compressed data, unlike the text above.
    EXPECT_THROW(nfe.DescompactarXMLZip("SDRzSUFBQUFB"), EspdError);
}

// The reply's element is the first of its name inside the service's result, given as a document of
// its own with the namespaces declared above it; a result without it is refused naming it.
TEST_F(Componentes, TheRepliesElementKeepsTheNamespacesDeclaredAboveIt) {
    TspdNFe nfe;
    Configura(nfe);
    // The envelope declares two prefixes. Both are in scope for the element inside and must be
    // written on it once it stands alone.
    const std::string env = "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
                            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body>";
    const std::string fim = "</soap:Body></soap:Envelope>";
    const std::string ret = "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><cStat>138</cStat>"
                            "<xMotivo>Documento localizado</xMotivo></retDistDFeInt>";
    // In the expected texts the element's own attributes come first, then the declarations from
    // the nearest ancestor outwards. The nearer one wins: in the last row xsi keeps the urn:outro
    // of the wrapper, not the envelope's value. In the first row the wrapper's default namespace
    // is left out because the element declares its own.
    struct Caso {
        const char* nome;
        std::string corpo, esperado;
    } casos[] = {
        {"inside the result wrapper",
         "<nfeDistDFeInteresseResponse xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe\">"
         "<nfeDistDFeInteresseResult>" + ret + "</nfeDistDFeInteresseResult></nfeDistDFeInteresseResponse>",
         "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\" "
         "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
         "<cStat>138</cStat><xMotivo>Documento localizado</xMotivo></retDistDFeInt>"},
        {"the result itself",
         ret,
         "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\" "
         "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
         "<cStat>138</cStat><xMotivo>Documento localizado</xMotivo></retDistDFeInt>"},
        {"prefixed, its prefix declared on the wrapper",
         "<r xmlns:n=\"http://www.portalfiscal.inf.br/nfe\" xmlns:xsi=\"urn:outro\"><n:retDistDFeInt versao=\"1.01\">"
         "<n:cStat>138</n:cStat></n:retDistDFeInt></r>",
         "<n:retDistDFeInt versao=\"1.01\" xmlns:n=\"http://www.portalfiscal.inf.br/nfe\" xmlns:xsi=\"urn:outro\" "
         "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><n:cStat>138</n:cStat></n:retDistDFeInt>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string resposta = env + c.corpo + fim;
        // The reply is captured by copy, as the handler stays registered after this turn of the
        // loop and its local string have ended.
        sefaz.Servidor().On("POST", "/NFeDistribuicaoDFe/.*", [resposta](const vs::fakes::Request&) {
            return vs::fakes::Reply{200, resposta, "application/soap+xml"};
        });
        EXPECT_EQ(nfe.ConsultarDistribuicaoDFeChave("41", kCnpj, kChave), c.esperado);
    }
    sefaz.Servidor().On("POST", "/NFeDistribuicaoDFe/.*", [env, fim](const vs::fakes::Request&) {
        return vs::fakes::Reply{200, env + "<outro><cStat>1</cStat></outro>" + fim, "application/soap+xml"};
    });
    try {
        nfe.ConsultarDistribuicaoDFeChave("41", kCnpj, kChave);
        ADD_FAILURE() << "a result without the element read as a reply";
    } catch (const EspdError& e) {
        // The message names both the element that was expected and the service that was called,
        // and is compared whole.
        EXPECT_EQ(e.Message, "Resposta da Sefaz sem retDistDFeInt (NFeDistribuicaoDFe).");
    }
}

// The signature goes out on one line; the authority refuses edit characters between tags (588).
TEST_F(Componentes, TheSignatureHasNoLineBreaksAndTheAuthorityRefusesThem) {
    TspdNFe nfe;
    Configura(nfe);
    nfe.EnviarManifestacaoDestinatario(2, kChave, "91", "-03:00", 1, "2024-03-05T14:07:09", "", kCnpj);
    ASSERT_EQ(sefaz.UltimaRecusa(), "");
    const std::string corpo = sefaz.Servidor().Requests().back().body;
    const size_t ini = corpo.find("<Signature"), fim = corpo.find("</Signature>");
    ASSERT_NE(ini, std::string::npos);
    // Runs from the opening tag up to, but not including, the closing one. The local ini is a
    // position in the body and hides the fixture's path of the same name.
    const std::string assinatura = corpo.substr(ini, fim - ini);
    EXPECT_EQ(assinatura.find_first_of("\r\n\t"), std::string::npos) << assinatura;

    auto reenvia = [&](const std::string& body) { return ReenviaEvento(body); };
    // a line break or a tab between two tags of the signature
    for (const auto& [depois, edicao] : {std::pair<std::string, std::string>{"<SignedInfo>", "\n"},
                                         {"</SignatureValue>", "\r\n"},
                                         {"</X509Data>", " \t"}}) {
        std::string alterado = corpo;
        const size_t p = alterado.find(depois);
        ASSERT_NE(p, std::string::npos) << depois;
        // A break inside SignedInfo also spoils the signature value, but the other two fall
        // outside both SignedInfo and the digested event, so the cryptography would still hold.
        // Those are refused by the check on edit characters alone.
        alterado.insert(p + depois.size(), edicao);
        // The answer is 588 for all three, neither 297 nor the duplicate's 573, so this check
        // comes before the signature and the duplicate ones.
        EXPECT_EQ(reenvia(alterado), "588") << depois;
    }
    // The one entry is the event sent by the component at the start; none of the altered copies
    // was registered.
    EXPECT_EQ(sefaz.EventosRegistrados().size(), 1u);
}
