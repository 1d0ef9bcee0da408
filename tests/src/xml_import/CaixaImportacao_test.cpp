// Documents into the inbox and out of it: the recipient of a document's text, the manual load
// that stores only signed documents whose key is their own, and the forced download by key
// with the distribution's summary refusal.
#include <gmock/gmock.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <thread>

#include "platform/edoc_vendor/XmlSec.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/AceiteDocumento.h"
#include "tests/src/xml_import/CaixaEntradaFixture.h"
#include "tests/support/fakes/DocumentoAssinado.h"
#include "tests/support/fakes/SefazFake.h"

namespace vs::test {
namespace {

namespace user = vs::ui::user;
namespace fs = std::filesystem;

const std::string& Pasta() {
    static const std::string p = [] {
        std::string d = fs::temp_directory_path().string() + "/vs_caixa_imp_" + std::to_string(::getpid());
        fs::remove_all(d);  // a pid given out again must not find an earlier run's files
        fs::create_directories(d);
        return d;
    }();
    return p;
}
const vs::fakes::SefazCertificados& Certificados() {
    static auto c = vs::fakes::SefazCertificados::Gera(Pasta() + "/cert", "11222333000181", "senha-A1");
    return c;
}

int Digito(const std::string& k) {
    int soma = 0, peso = 2;
    for (size_t i = k.size(); i-- > 0;) soma += (k[i] - '0') * peso, peso = peso == 9 ? 2 : peso + 1;
    int dv = 11 - soma % 11;
    return dv >= 10 ? 0 : dv;
}

// A processed NF-e 4.00 addressed to company 1, signed with the test certificate.
struct NFe {
    std::string chave, xml;
};
NFe NovaNFe(int numero, const std::string& total = "150.25", const std::string& destinatario = "11222333000181") {
    char n9[16], c8[16];
    std::snprintf(n9, sizeof n9, "%09d", numero);
    std::snprintf(c8, sizeof c8, "%08d", numero + 7);
    std::string k43 = std::string("35") + "2403" + "12345678000190" + "55" + "001" + n9 + "1" + c8;
    std::string dv = std::to_string(Digito(k43));
    NFe r{k43 + dv, ""};
    std::string nfe = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" + r.chave +
                      "\"><ide><cUF>35</cUF><cNF>" + c8 + "</cNF><mod>55</mod><serie>1</serie><nNF>" +
                      std::to_string(numero) + "</nNF><dhEmi>2024-03-14T10:00:00-03:00</dhEmi><tpEmis>1</tpEmis><cDV>" + dv +
                      "</cDV></ide><emit><CNPJ>12345678000190</CNPJ><xNome>EMBALAGENS PAULISTA</xNome></emit><dest><CNPJ>" +
                      destinatario + "</CNPJ></dest><total><ICMSTot><vNF>" + total + "</vNF></ICMSTot></total></infNFe></NFe>";
    r.xml = vs::fakes::AssinaDocumento(
        "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + nfe + "<protNFe versao=\"4.00\"><infProt><chNFe>" +
            r.chave + "</chNFe><nProt>135240000000001</nProt><digVal>-</digVal></infProt></protNFe></nfeProc>",
        "NFe" + r.chave);
    return r;
}

TEST(CaixaDocumentos, RecipientOfADocument) {
    auto cte = [](const std::string& ide) {
        return "<cteProc><CTe><infCte><ide>" + ide + "</ide><rem><CNPJ>1</CNPJ></rem><exped><CNPJ>2</CNPJ></exped><receb><CNPJ>3"
               "</CNPJ></receb><dest><CNPJ>4</CNPJ></dest></infCte></CTe></cteProc>";
    };
    EXPECT_EQ(CNPJDestinatarioXml("<nfeProc><NFe><infNFe><dest><CNPJ>99</CNPJ></dest></infNFe></NFe></nfeProc>", "NFe"), "99");
    EXPECT_EQ(CNPJDestinatarioXml(cte("<toma3><toma>0</toma></toma3>"), "CTe"), "1");
    EXPECT_EQ(CNPJDestinatarioXml(cte("<toma3><toma>2</toma></toma3>"), "CTe"), "3");
    EXPECT_EQ(CNPJDestinatarioXml(cte("<toma3><toma>3</toma></toma3>"), "CTe"), "4");
    EXPECT_EQ(CNPJDestinatarioXml(cte(""), "CTe"), "1");
    EXPECT_EQ(CNPJDestinatarioXml(cte("<toma3><toma>7</toma></toma3>"), "CTe"), "");
    EXPECT_EQ(CNPJDestinatarioXml(cte("<toma4><toma>4</toma><CNPJ>55</CNPJ></toma4>"), "CTe"), "55");
    EXPECT_EQ(VersaoXmlNFe("<nfeProc versao=\"4.00\"><NFe><infNFe versao=\"4.00\"/></NFe></nfeProc>"), "4.00");
    EXPECT_EQ(VersaoXmlNFe("<nfeProc versao=\"3.10\"/>"), "3.10");
    EXPECT_EQ(VersaoXmlNFe("<nfeProc/>"), "");
}

// The NF-e's layout is told by any versao attribute of its text: a 2.00 one anywhere, else a 4.00
// one, else a 3.10 one; the value quoted whole.
TEST(CaixaDocumentos, TheLayoutIsTheVersionOfAnyVersaoAttribute) {
    const std::pair<const char*, const char*> casos[] = {
        {"<nfeProc versao=\"4.00\"><NFe><infNFe versao=\"2.00\"/></NFe></nfeProc>", "2.00"},
        {"<nfeProc versao=\"2.00\"><NFe><infNFe versao=\"4.00\"/></NFe></nfeProc>", "2.00"},
        {"<nfeProc versao=\"4.00\"><protNFe versao=\"3.10\"/></nfeProc>", "4.00"},
        {"<nfeProc versao=\"3.10\"><protNFe versao=\"4.00\"/></nfeProc>", "4.00"},
        {"<nfeProc versao=\"1.00\"><x versao=\"3.10\"/></nfeProc>", "3.10"},
        {"<nfeProc versao=\"4.000\"/>", ""},
        {"<nfeProc versao='4.00'/>", ""},
        {"<nfeProc xversao=\"4.00\"/>", "4.00"},
        {"<nfeProc versao=\"versao=\"4.00\"/>", "4.00"},
        {"<nfeProc versao=\"4.00", ""},
        {"", ""},
    };
    for (const auto& [xml, versao] : casos) EXPECT_EQ(VersaoXmlNFe(xml), versao) << xml;
}

TEST(CaixaDocumentos, ManualDocumentMustBeTheSignedDocumentOfItsKey) {
    NFe boa = NovaNFe(1234);
    EXPECT_EQ(VerificaDocumentoManual(boa.xml, boa.chave), "");
    std::string adulterada = boa.xml;
    adulterada.replace(adulterada.find("150.25"), 6, "950.25");
    EXPECT_THAT(VerificaDocumentoManual(adulterada, boa.chave), ::testing::StartsWith("assinatura inválida"));
    std::string digito = boa.chave;
    digito[43] = digito[43] == '9' ? '0' : digito[43] + 1;
    EXPECT_EQ(VerificaDocumentoManual(boa.xml, digito), "dígito verificador da chave inválido");
    NFe outra = NovaNFe(1235);
    EXPECT_EQ(VerificaDocumentoManual(boa.xml, outra.chave), "a chave não é a do documento");
    std::string semAssinatura = boa.xml;
    size_t a = semAssinatura.find("<Signature"), b = semAssinatura.find("</Signature>");
    semAssinatura.erase(a, b + 12 - a);
    EXPECT_EQ(VerificaDocumentoManual(semAssinatura, boa.chave), "assinatura inválida (documento sem assinatura)");
}

class Importacao : public CaixaEntradaTest {
protected:
    void SetUp() override {
        CaixaEntradaTest::SetUp();
        sefaz.Start();
        fs::create_directories(Pasta() + "/home");
        setenv("VELMORRA_HOME", (Pasta() + "/home").c_str(), 1);
        sefaz.EscreveConfiguracao(Pasta() + "/home/nfeConfig.ini", Certificados());
        sefaz.EscreveConfiguracao(Pasta() + "/home/cteConfig.ini", Certificados());
        ParametrosEDoc();
        erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET MENSAGEIRO = 'N', CAMINHO_CERTIFICADO = :C, SENHA_CERTIFICADO = 'senha-A1'",
                 {{"C", Variant(Certificados().clientePfx)}});
    }
    void TearDown() override {
        CaixaEntradaTest::TearDown();
        sefaz.Stop();
        unsetenv("VELMORRA_HOME");
    }
    std::string Arquivo(const std::string& nome, const std::string& texto) {
        std::string f = Pasta() + "/" + nome;
        std::ofstream(f, std::ios::binary) << texto;
        return f;
    }
    vs::fakes::SefazFake sefaz{Certificados(), VS_XSD_DIR};
};

TEST_F(Importacao, ManualLoadStoresOnlyTrustedFiles) {
    NFe boa = NovaNFe(1234), outra = NovaNFe(1240), deOutraEmpresa = NovaNFe(1250, "150.25", "99888777000166");
    std::string adulterada = outra.xml;
    adulterada.replace(adulterada.find("150.25"), 6, "950.25");
    Documento(9, outra.chave);  // already in the inbox without its XML
    AbreCaixa();
    // Each file is judged by its own text, whatever the file before it was.
    ui.ExpectOpenDialog().Answer(std::vector<std::string>{Arquivo("boa.xml", boa.xml), Arquivo("outra-empresa.xml", deOutraEmpresa.xml),
                                                          Arquivo("adulterada.xml", adulterada)});
    user::Click(caixa->btnImportarManual);
    auto log = LogLinhas();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "Importada a chave " + boa.chave + "com sucesso");
    EXPECT_EQ(CorLog(0), clGreen);
    // An NF-e names a recipient (destinatário), not a taker.
    EXPECT_EQ(log[1], "Não é permitido importar a chave " + deOutraEmpresa.chave + " Destinatário diferente da empresa selecionada");
    EXPECT_THAT(log[2], ::testing::StartsWith("Não é permitido importar a chave " + outra.chave + ": assinatura inválida"));
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.MDE_XMLNFE").AsInteger(), 1);
    EXPECT_EQ(erp.Value("SELECT ORIGEM_XML || SITUACAO_NFE || XML_DOWNLOAD FROM KODRU_FIS.MDE_CONSULTARETORNO WHERE CHAVE = :K",
                        {{"K", Variant(boa.chave)}})
                  .AsString(),
              "MAUTORIZADAS");
    EXPECT_EQ(erp.Value("SELECT ARQUIVO_XML FROM KODRU_FIS.MDE_XMLNFE").AsString(), boa.xml);
    EXPECT_EQ(Valor(boa.chave, "ORIGEM_XML"), "M");

    // The same file again: it already has its XML. The untampered other one joins its inbox row.
    ui.ExpectOpenDialog().Answer(std::vector<std::string>{Arquivo("boa.xml", boa.xml), Arquivo("outra.xml", outra.xml)});
    user::Click(caixa->btnImportarManual);
    log = LogLinhas();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[3], "Não é permitido importar a chave " + boa.chave + " já possui download");
    EXPECT_EQ(log[4], "Importada a chave " + outra.chave + " com retorno DFe com sucesso");
    EXPECT_EQ(erp.Value("SELECT ID_MDECONSULTARETORNO FROM KODRU_FIS.MDE_XMLNFE WHERE CHAVE = :K", {{"K", Variant(outra.chave)}})
                  .AsInteger(),
              9);
    // Each inbox row, made by the load or found by it, marked as a document stored by hand: its
    // XML downloaded and exported, the operation known, valid, to be imported.
    for (const NFe* n : {&boa, &outra}) {
        EXPECT_EQ(erp.Value("SELECT CIENCIAOPERACAO_CONFIRMADA || XML_DOWNLOAD || XML_EXPORTADO || ARQUIVO_XML_INVALIDO || "
                            "ORIGEM_XML || IGNORAR_IMPORTACAO FROM KODRU_FIS.MDE_CONSULTARETORNO WHERE CHAVE = :K",
                            {{"K", Variant(n->chave)}})
                      .AsString(),
                  "SSSNM0")
            << n->chave;
    }
}

// Two users loading one file at the same moment: the second waits for the first's rows, finds
// them and stores nothing, so the key keeps one inbox row and one stored document.
TEST_F(Importacao, TwoLoadsOfOneFileAtOnceLeaveOneInboxRow) {
    NFe nfe = NovaNFe(1260);
    // This user's session waits for the other's write as an office's does.
    erp.Db().SetLockWait(20000);
    auto propria = erp.ConnectPrepared();
    db->SetHandle(propria.get());
    session = std::move(propria);
    AbreCaixa();
    // The file as the button reads it; no dialog is open while a session writes.
    const auto arquivo = caixa->LeXmlManual(Arquivo("boa.xml", nfe.xml));
    // The other user's load, written and not yet committed when this user's starts.
    auto outro = erp.ConnectPrepared();
    outro->StartTransaction();
    vs::data::Params k{{"K", Variant(nfe.chave)}};
    outro->Execute("INSERT INTO KODRU_FIS.MDE_CONSULTARETORNO (ID_MDECONSULTARETORNO, CODIGO_EMPRESA, CHAVE, TIPO_CONSULTA, "
                   "SITUACAO_NFE, XML_DOWNLOAD, ORIGEM_XML) VALUES (900, 1, :K, 'NFE', 'AUTORIZADA', 'S', 'M')",
                   k);
    outro->Execute("INSERT INTO KODRU_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, ID_MDECONSULTARETORNO, TIPO_CONSULTA) "
                   "VALUES (900, :K, 900, 'NFE')",
                   k);
    std::thread termina([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        outro->Commit();
    });
    caixa->GravaXmlManual(arquivo);
    termina.join();
    EXPECT_EQ(LogLinhas().back(), "Não é permitido importar a chave " + nfe.chave + " já possui download");
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.MDE_CONSULTARETORNO WHERE CHAVE = :K", k).AsInteger(), 1);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.MDE_XMLNFE WHERE CHAVE = :K", k).AsInteger(), 1);
}

// The inbox as a person finds it (today's documents): a file issued the day before, loaded by
// hand, is listed at once, its day taken into the period; a period the person changes lists
// the tab again without "Localiza".
TEST_F(Importacao, ALoadedDocumentIsListedAndAChangedPeriodListsTheTabAgain) {
    NFe nfe = NovaNFe(1260);  // issued on 14/03/2024; today is 15/03/2024
    Abre();
    user::SelectPage(lista->pgPrincipal, lista->tsImportacaoXML);
    caixa = dynamic_cast<TCaixaEntradaXML*>(lista->CaixaEntrada);
    ASSERT_NE(caixa, nullptr);
    EXPECT_EQ(lista->cxDataInicial->Date(), EncodeDate(2024, 3, 15));
    ui.ExpectOpenDialog().Answer(std::vector<std::string>{Arquivo("ontem.xml", nfe.xml)});
    user::Click(caixa->btnImportarManual);
    EXPECT_EQ(LogLinhas(), (std::vector<std::string>{"Importada a chave " + nfe.chave + "com sucesso"}));
    EXPECT_GE(Linha(nfe.chave), 0) << "the document just loaded is listed";
    EXPECT_EQ(lista->cxDataInicial->Date(), EncodeDate(2024, 3, 14));
    EXPECT_EQ(lista->cxDataFinal->Date(), EncodeDate(2024, 3, 15));
    for (auto [inicio, listada] : {std::pair{"15/03/2024", false}, {"01/03/2024", true}}) {
        SCOPED_TRACE(inicio);
        user::Fill(lista->cxDataInicial, inicio);
        user::Key(VK_TAB);
        EXPECT_EQ(Linha(nfe.chave) >= 0, listada);
    }
}

// Files the inbox cannot take say what they are, by their name or by the key they carry, before
// any look-up by key; nothing is stored.
TEST_F(Importacao, ManualLoadSaysWhatAFileIsNot) {
    NFe nfe = NovaNFe(1300);
    const std::string cortada = nfe.xml.substr(0, nfe.xml.size() / 2);
    std::string semProtocolo = nfe.xml;
    semProtocolo.erase(semProtocolo.find("<protNFe"), semProtocolo.find("</nfeProc>") - semProtocolo.find("<protNFe"));
    std::string antiga = nfe.xml;
    const std::string v4 = "versao=\"4.00\"", v2 = "versao=\"2.00\"";
    for (size_t p = antiga.find(v4); p != std::string::npos; p = antiga.find(v4, p)) antiga.replace(p, v4.size(), v2);
    AbreCaixa();
    ui.ExpectOpenDialog().Answer(std::vector<std::string>{Arquivo("cortada.xml", cortada), Arquivo("sem-protocolo.xml", semProtocolo),
                                                          Arquivo("antiga.xml", antiga), Arquivo("texto.xml", "<nota/>")});
    ui.ExpectMessage("Erro ao encontrar a estrutura do XML.");
    user::Click(caixa->btnImportarManual);
    auto log = LogLinhas();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "Não é permitido importar o arquivo cortada.xml: o arquivo não é um documento XML completo");
    EXPECT_EQ(log[1], "Não é permitido importar a chave " + nfe.chave +
                          ": o documento não traz o protocolo de autorização (protNFe)");
    EXPECT_EQ(log[2], "Não é permitido importar a chave " + nfe.chave +
                          ": a caixa de entrada importa NF-e 4.00 e CT-e 3.00 e 4.00; a NF-e 2.00 é importada pela tela "
                          "\"Dados XML\", na primeira geração do formulário de importação");
    EXPECT_EQ(log[3], "Não é permitido importar o arquivo texto.xml: o arquivo não é uma NF-e nem um CT-e");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CorLog(i), clRed);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.MDE_XMLNFE").AsInteger(), 0);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.MDE_CONSULTARETORNO").AsInteger(), 0);
}

// A supplier's file is refused for its size before it is read, for its document type before it is
// parsed, and a CT-e OS (model 67) is told as such.
TEST_F(Importacao, ManualLoadRefusesBySizeAndDocumentTypeAndNamesTheCTeOS) {
    NFe nfe = NovaNFe(1310);
    const size_t maximo = nfe.xml.size() + 500;
    setenv("VS_TAMANHO_MAXIMO_XML", std::to_string(maximo).c_str(), 1);
    struct Limite {
        ~Limite() { unsetenv("VS_TAMANHO_MAXIMO_XML"); }
    } limite;
    const std::string grande = nfe.xml + std::string(501, ' ');
    const std::string dtd = "<!DOCTYPE nfeProc [<!ENTITY a \"ha\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>" + NovaNFe(1311).xml;
    const std::string cteOS = "<cteOSProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTeOS versao=\"4.00\">"
                              "<infCte versao=\"4.00\" Id=\"CTe35240312345678000190670010000000011000000010\"/></CTeOS></cteOSProc>";
    AbreCaixa();
    ui.ExpectOpenDialog().Answer(std::vector<std::string>{Arquivo("grande.xml", grande), Arquivo("dtd.xml", dtd),
                                                          Arquivo("cte-os.xml", cteOS), Arquivo("no-limite.xml", nfe.xml)});
    user::Click(caixa->btnImportarManual);
    auto log = LogLinhas();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "Não é permitido importar o arquivo grande.xml: documento de " + std::to_string(grande.size()) +
                          " bytes, acima do limite de " + std::to_string(maximo) + " bytes (tamanho_maximo_xml)");
    EXPECT_EQ(log[1], "Não é permitido importar o arquivo dtd.xml: documento com DTD");
    EXPECT_EQ(log[2], "Não é permitido importar o arquivo cte-os.xml: o arquivo é um CT-e OS (modelo 67), que não é importado "
                      "por esta biblioteca");
    EXPECT_EQ(log[3], "Importada a chave " + nfe.chave + "com sucesso");
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.MDE_XMLNFE").AsInteger(), 1);
}

// Whether a received document may become an invoice is the authority's answer to the
// consultation of its key, with the authority's protocol matched against the document's, and
// the signer judged at the authority's receipt.
TEST_F(Importacao, TheAuthoritysAnswerDecidesWhetherADocumentIsAccepted) {
    NFe nfe = NovaNFe(5001);
    const std::string nProt = "135240000000001";
    const size_t d = nfe.xml.find("<DigestValue>") + 13;
    const std::string digest = nfe.xml.substr(d, nfe.xml.find('<', d) - d);
    struct Caso {
        const char* nome;
        std::string nProt, digVal, dhRecbto;
        int cStat;  // 0: the authority was never told of the document
        bool aceito, cancelado;
        std::string motivo;
    } casos[] = {
        {"never authorised", "", "", "", 0, false, false,
         "a Sefaz não encontrou o documento na sua base (217 - Rejeição: NF-e não consta na base de dados da SEFAZ)"},
        {"authorised", nProt, digest, "2024-03-14T10:05:00-03:00", 100, true, false, ""},
        {"authorised late", nProt, digest, "2024-03-20T10:05:00-03:00", 150, true, false, ""},
        {"another protocol", "135240000009999", digest, "", 100, false, false,
         "o protocolo de autorização do documento (" + nProt + ") não é o registrado na Sefaz (135240000009999)"},
        {"another document under the key", nProt, "eA==", "", 100, false, false,
         "o documento não é o que a Sefaz autorizou (o digVal do protocolo registrado difere do resumo da assinatura)"},
        {"cancelled", nProt, digest, "", 101, false, true,
         "a Sefaz informa que o documento foi cancelado (101 - Cancelamento de NF-e homologado)"},
        {"denied", nProt, digest, "", 110, false, true, "a Sefaz informa que o uso do documento foi denegado (110 - Uso Denegado)"},
        {"any other answer", nProt, digest, "", 539, false, false, "a Sefaz não confirmou a autorização (539 - Rejeição)"},
        {"received after the signer's certificate expired", nProt, digest, "2050-01-10T10:00:00-03:00", 100, false, false,
         "assinatura inválida (certificado do assinante fora da validade no recebimento pela Sefaz (2050-01-10T10:00:00-03:00))"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.cStat) sefaz.AutorizaRecebido(nfe.chave, c.nProt, c.digVal, c.dhRecbto, c.cStat);
        const TAceiteDocumento a = AceiteDocumentoRecebido(nfe.xml, 1);
        EXPECT_EQ(a.aceito, c.aceito);
        EXPECT_EQ(a.cancelado, c.cancelado);
        EXPECT_EQ(a.motivo, c.motivo);
    }
    // No answer at all is no authorisation: the consultation's failure is raised.
    sefaz.Stop();
    EXPECT_THROW(AceiteDocumentoRecebido(nfe.xml, 1), Exception);
}

// The inbox generates an invoice only from a document the authority authorised: an unknown one is
// refused with the authority's answer before any import form opens, and a cancelled one marks its
// row; nothing is written to the invoices.
TEST_F(Importacao, TheInboxGeneratesNoInvoiceFromADocumentTheAuthorityDidNotAuthorise) {
    NFe forjada = NovaNFe(6001), cancelada = NovaNFe(6002);
    int id = 0;
    for (const NFe* n : {&forjada, &cancelada}) {
        ++id;
        Documento(id, n->chave, {{"XML_DOWNLOAD", "S"}});
        erp.Insert("KODRU_FIS.MDE_XMLNFE", {{"ID_XMLNFE", id}, {"CHAVE", n->chave}, {"ID_MDECONSULTARETORNO", id},
                                            {"TIPO_CONSULTA", "NFE"}, {"ARQUIVO_XML", n->xml}});
        sefaz.PublicaNFe(n->chave, n->xml);  // in the distribution, with its own protocol
    }
    const size_t d = cancelada.xml.find("<DigestValue>") + 13;
    sefaz.AutorizaRecebido(cancelada.chave, "135240000000001", cancelada.xml.substr(d, cancelada.xml.find('<', d) - d), "", 101);
    AbreCaixa();
    struct Caso {
        const NFe* nfe;
        int id;
        std::string motivo, situacao;
    } casos[] = {
        {&forjada, 1, "a Sefaz não encontrou o documento na sua base (217 - Rejeição: NF-e não consta na base de dados da SEFAZ)",
         "AUTORIZADA"},
        {&cancelada, 2, "a Sefaz informa que o documento foi cancelado (101 - Cancelamento de NF-e homologado)", "CANCELADA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nfe->chave);
        user::Click(lista->btnLocaliza);
        Marca(c.nfe->chave);
        user::Click(caixa->b_importa_nota);
        EXPECT_EQ(LogLinhas().back(), "Erro ao importar XML: " + c.motivo + " - Chave de Acesso: " + c.nfe->chave);
        EXPECT_EQ(CorLog(static_cast<int>(LogLinhas().size()) - 1), clRed);
        EXPECT_EQ(erp.Value("SELECT SITUACAO_NFE FROM KODRU_FIS.MDE_CONSULTARETORNO WHERE ID_MDECONSULTARETORNO = :I",
                            {{"I", c.id}})
                      .AsString(),
                  c.situacao);
    }
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA").AsInteger(), 0);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR").AsInteger(), 0);
}

TEST(CaixaDocumentos, LayoutsTheInboxTakes) {
    EXPECT_EQ(LeiauteForaDaCaixa("NFe", "4.00"), "");
    EXPECT_EQ(LeiauteForaDaCaixa("CTe", "3.00"), "");
    EXPECT_EQ(LeiauteForaDaCaixa("CTe", "4.00"), "");
    const std::string caixa = "a caixa de entrada importa NF-e 4.00 e CT-e 3.00 e 4.00; ";
    EXPECT_EQ(LeiauteForaDaCaixa("NFe", "3.10"),
              caixa + "a NF-e 3.10 é importada pela tela \"Dados XML\", na segunda geração do formulário de importação");
    EXPECT_EQ(LeiauteForaDaCaixa("CTe", "1.04"),
              caixa + "o CT-e 1.04 é importado pela tela \"Dados XML\", na primeira geração do formulário de importação");
    EXPECT_EQ(LeiauteForaDaCaixa("CTe", "2.00"),
              caixa + "o CT-e 2.00 é importado pela tela \"Dados XML\", na segunda geração do formulário de importação");
    EXPECT_EQ(LeiauteForaDaCaixa("NFe", ""), caixa + "a NF-e sem versão não é importada por esta biblioteca");
}

// The full document the distribution hands over is not stored when it is larger than the import
// takes: the inbox keeps no copy of it.
TEST_F(Importacao, TheDownloadStoresNoDocumentLargerThanTheLimit) {
    NFe nfe = NovaNFe(2010);
    Documento(1, nfe.chave);
    sefaz.PublicaNFe(nfe.chave, nfe.xml);
    const std::string limite = std::to_string(nfe.xml.size() - 1);
    setenv("VS_TAMANHO_MAXIMO_XML", limite.c_str(), 1);
    struct Limite {
        ~Limite() { unsetenv("VS_TAMANHO_MAXIMO_XML"); }
    } guarda;
    AbreCaixa();
    Marca(nfe.chave);
    user::Click(caixa->b_importa_nota);
    auto log = LogLinhas();
    const std::string recusa = "Não é permitido importar a chave " + nfe.chave + ": documento de " + std::to_string(nfe.xml.size()) +
                               " bytes, acima do limite de " + limite + " bytes (tamanho_maximo_xml)";
    EXPECT_NE(std::find(log.begin(), log.end(), recusa), log.end()) << ::testing::PrintToString(log);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.MDE_XMLNFE").AsInteger(), 0);
}

TEST_F(Importacao, ImportRefusalsAndTheSummaryOnlyDownload) {
    NFe nfe = NovaNFe(2000);
    Documento(1, nfe.chave);
    sefaz.PublicaNFe(nfe.chave, "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>" + nfe.chave + "</chNFe></resNFe>",
                     "resNFe_v1.01.xsd");
    AbreCaixa();
    user::Click(caixa->b_importa_nota);
    EXPECT_EQ(LogLinhas().back(), "Nenhuma nota foi selecionada para gerar a entrada!");
    Marca(nfe.chave);
    user::Click(caixa->b_importa_nota);
    // Only the summary exists: the import stops, the row is marked and the log is kept.
    auto log = LogLinhas();
    EXPECT_EQ(log.front(), "Consultando situação da NFe na Sefaz.");
    EXPECT_NE(std::find(log.begin(), log.end(), "Buscando xml pendente de importação."), log.end());
    EXPECT_THAT(log.back(), ::testing::StartsWith("Xml completo ainda não disponível"));
    EXPECT_EQ(erp.Value("SELECT WEBSERVICE_RETORNO FROM KODRU_FIS.MDE_CONSULTARETORNO WHERE ID_MDECONSULTARETORNO = 1")
                  .AsString(),
              "XML Resumo");

    // A disowned document is refused before any import form opens.
    Evento(1, nfe.chave, "3");
    sefaz.PublicaNFe(nfe.chave, nfe.xml);
    user::Click(lista->btnLocaliza);
    Marca(nfe.chave);
    user::Click(caixa->b_importa_nota);
    EXPECT_THAT(LogLinhas().back(), ::testing::HasSubstr("Não é permitido gerar entrada quando o evento do Manifesto"));
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.MDE_XMLNFE").AsInteger(), 1);
}

// Importing again a document whose import stopped half-way says what is left to do; one another
// user's import saved moments ago, and is still closing or confirming, is that user's import under
// way, whatever state it has reached; this user's own import, saved here, stopped.
TEST_F(Importacao, ASecondImportOfAnInterruptedOneSaysWhatIsLeft) {
    const std::string andamento = "Outro usuário está importando este documento neste momento: a nota de entrada ";
    struct Caso {
        const char* situacao;
        const char* criacao;  // DATA_CRIACAO of the invoice, as SQL
        std::string inicio, fim;
        bool nossa = false;  // saved by this process
    } casos[] = {
        {"A", "NULL", "Uma nota de entrada com esta chave de acesso já existe cadastrada",
         "A importação parou com a nota salva e não fechada: feche-a na lista de notas de entrada."},
        {"F", "NULL", "Uma nota de entrada com esta chave de acesso já existe cadastrada",
         "A importação parou com a nota fechada sem a confirmação do destinatário: envie a Confirmação da "
         "Operação pelo botão \"Manifestação\"."},
        {"A", "SYSDATE - 1/24", "Uma nota de entrada com esta chave de acesso já existe cadastrada",
         "A importação parou com a nota salva e não fechada: feche-a na lista de notas de entrada."},
        {"A", "SYSDATE - 1/1440", andamento, ""},
        {"F", "SYSDATE", andamento, ""},
        {"A", "SYSDATE", "Uma nota de entrada com esta chave de acesso já existe cadastrada",
         "A importação parou com a nota salva e não fechada: feche-a na lista de notas de entrada.", true},
    };
    std::vector<NFe> notas;
    const int n = static_cast<int>(std::size(casos));
    for (int id = 1; id <= n; ++id) {
        NFe nfe = NovaNFe(4000 + id);
        Documento(id, nfe.chave, {{"XML_DOWNLOAD", "S"}});
        erp.Insert("KODRU_FIS.MDE_XMLNFE", {{"ID_XMLNFE", id}, {"CHAVE", nfe.chave}, {"ID_MDECONSULTARETORNO", id},
                                            {"TIPO_CONSULTA", "NFE"}, {"ARQUIVO_XML", nfe.xml}});
        sefaz.PublicaNFe(nfe.chave, nfe.xml);
        sefaz.AutorizaDocumento(nfe.xml);
        Nota(10 + id, 4000 + id, {{"CHAVE_ACESSO_NFE", nfe.chave}, {"IMPORTADA", 1}, {"ESPECIE", "NFE"},
                                  {"SITUACAO", casos[id - 1].situacao}});
        erp.Exec(std::string("UPDATE KODRU_MAT.NOTA_ENTRADA SET DATA_CRIACAO = ") + casos[id - 1].criacao +
                     " WHERE SEQUENCIAL_NOTA_ENTRADA = :S",
                 {{"S", Variant(10.0 + id)}});
        if (casos[id - 1].nossa) vs::xml_import::RegistraImportacaoDestaSessao(nfe.chave);
        notas.push_back(nfe);
    }
    AbreCaixa();
    for (int id = 1; id <= n; ++id) {
        const Caso& c = casos[id - 1];
        SCOPED_TRACE(std::string(c.situacao) + " " + c.criacao);
        Marca(notas[id - 1].chave);
        user::Click(caixa->b_importa_nota);
        EXPECT_THAT(LogLinhas().back(), ::testing::StartsWith(c.inicio));
        if (!c.fim.empty())
            EXPECT_THAT(LogLinhas().back(), ::testing::EndsWith("Chave de Acesso: " + notas[id - 1].chave + "\r\n" + c.fim));
        else
            EXPECT_THAT(LogLinhas().back(), ::testing::EndsWith("Chave de Acesso: " + notas[id - 1].chave));
        EXPECT_EQ(CorLog(static_cast<int>(LogLinhas().size()) - 1), clRed);
        user::Click(lista->btnLocaliza);
    }
}

// The distribution's last document for the key is an event: a cancellation cancels the inbox
// row, a confirmation leaves it authorised (and the import goes on to its next refusal here).
// The parse of the invoice's own document kept by a manual load moments before is no reading of
// the event's other bytes.
TEST_F(Importacao, AnEventOfTheKeyIsReadByItsType) {
    struct Caso {
        const char* tipo;
        bool cancelada, guardado;
    } casos[] = {{"110111", true, false}, {"210200", false, false}, {"110111", true, true}, {"210200", false, true}};
    const int n = static_cast<int>(std::size(casos));
    std::vector<NFe> notas;
    for (int id = 1; id <= n; ++id) {
        const Caso& c = casos[id - 1];
        NFe nfe = NovaNFe(3000 + id);
        Documento(id, nfe.chave, {{"XML_DOWNLOAD", "S"}});
        erp.Insert("KODRU_FIS.MDE_XMLNFE", {{"ID_XMLNFE", id}, {"CHAVE", nfe.chave}, {"ID_MDECONSULTARETORNO", id},
                                            {"TIPO_CONSULTA", "NFE"}, {"ARQUIVO_XML", nfe.xml}});
        Evento(id, nfe.chave, "3");
        sefaz.PublicaNFe(nfe.chave, nfe.xml);
        sefaz.PublicaNFe(nfe.chave,
                         "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
                         "<infEvento><chNFe>" + nfe.chave + "</chNFe><tpEvento>" + c.tipo + "</tpEvento><nSeqEvento>1</nSeqEvento>"
                         "</infEvento></evento><retEvento versao=\"1.00\"><infEvento><cStat>135</cStat><xMotivo>Evento registrado e "
                         "vinculado a NF-e</xMotivo><tpEvento>" + c.tipo + "</tpEvento></infEvento></retEvento></procEventoNFe>",
                         "procEventoNFe_v1.00.xsd");
        notas.push_back(nfe);
    }
    AbreCaixa();
    for (int id = 1; id <= n; ++id) {
        const Caso& c = casos[id - 1];
        const NFe& nfe = notas[id - 1];
        SCOPED_TRACE(std::string(c.tipo) + (c.guardado ? " kept" : ""));
        if (c.guardado) {
            std::string erro;
            ASSERT_TRUE(DocumentoRecebidoLido(nfe.xml, erro)->document_element());
        }
        Marca(nfe.chave);
        user::Click(caixa->b_importa_nota);
        EXPECT_EQ(erp.Value("SELECT SITUACAO_NFE FROM KODRU_FIS.MDE_CONSULTARETORNO WHERE ID_MDECONSULTARETORNO = :I", {{"I", id}})
                      .AsString(),
                  c.cancelada ? "CANCELADA" : "AUTORIZADA");
        auto log = LogLinhas();
        EXPECT_EQ(std::count(log.begin(), log.end(), "Essa NFe foi cancelada na SEFAZ! Chave de acesso: " + nfe.chave), c.cancelada ? 1 : 0);
        if (!c.cancelada) {
            EXPECT_THAT(log.back(), ::testing::HasSubstr("Não é permitido gerar entrada quando o evento do Manifesto"));
        }
    }
}

TEST_F(Importacao, AnOpenTransactionIsNeitherCommittedNorLost) {
    NFe nfe = NovaNFe(2001);
    Documento(1, nfe.chave);
    AbreCaixa();
    Marca(nfe.chave);
    db->StartTransaction();
    user::Click(caixa->b_importa_nota);
    EXPECT_TRUE(db->InTransaction());
    EXPECT_THAT(LogLinhas().back(), ::testing::StartsWith("Existe uma transação em andamento"));
    db->Rollback();
}

// The parse given up by the keeper is that of the very bytes asked, and only while nobody else
// reads it; once given, the same bytes are parsed anew, with their own values.
TEST(CaixaDocumentos, TheKeptParseIsGivenUpOnlyForTheSameBytesAndUnread) {
    const std::string a = "<NFe><infNFe Id=\"NFe1\"><vNF>150.25</vNF></infNFe></NFe>";
    const std::string b = "<NFe><infNFe Id=\"NFe1\"><vNF>950.25</vNF></infNFe></NFe>";
    auto Valor = [](const pugi::xml_document& d) { return std::string(d.child("NFe").child("infNFe").child("vNF").text().get()); };
    std::string erro;
    DocumentoRecebidoLido(a, erro);
    EXPECT_FALSE(TomaDocumentoRecebidoLido(b));  // other bytes of the same size
    {
        auto leitor = DocumentoRecebidoLido(a, erro);
        EXPECT_FALSE(TomaDocumentoRecebidoLido(a));  // a reader holds it
    }
    std::unique_ptr<pugi::xml_document> tomado = TomaDocumentoRecebidoLido(a);
    ASSERT_TRUE(tomado);
    EXPECT_EQ(Valor(*tomado), "150.25");
    EXPECT_FALSE(TomaDocumentoRecebidoLido(a));  // given once
    EXPECT_EQ(Valor(*DocumentoRecebidoLido(a, erro)), "150.25");
    EXPECT_EQ(erro, "");
    EXPECT_EQ(Valor(*tomado), "150.25");
}

}  // namespace
}  // namespace vs::test

#include "erpdb/demo/DemoData.h"
namespace vs::test {
namespace {
TEST(CaixaDocumentos, TheSuppliersSignedDocumentsAreTrusted) {
    namespace demo = vs::erpdb::demo;
    vs::fakes::ACsConfiaveis();
    const std::pair<const char*, const char*> docs[] = {
        {demo::kNFeRegular, "35261218734205000166550010000314571528164932"},
        {demo::kNFeSimples, "41261228390561000163550010000022081704319856"},
        {demo::kCTeFrete, "35261230917642000110570010000882141402751360"}};
    for (const auto& [nome, chave] : docs) EXPECT_EQ(VerificaDocumentoManual(demo::Documento(nome)->texto, chave), "") << nome;
}

// The kept parse is shown only for the very bytes it was made of, and stays kept.
TEST(CaixaDocumentos, TheKeptParseIsShownOnlyForTheSameBytes) {
    const std::string a = "<NFe><infNFe Id=\"NFe1\"><vNF>150.25</vNF></infNFe></NFe>";
    const std::string b = "<NFe><infNFe Id=\"NFe1\"><vNF>950.25</vNF></infNFe></NFe>";
    std::string erro;
    const pugi::xml_document* lido = DocumentoRecebidoLido(a, erro).get();
    EXPECT_FALSE(DocumentoRecebidoGuardado(b));  // other bytes of the same size
    EXPECT_FALSE(DocumentoRecebidoGuardado(a + " "));
    EXPECT_EQ(DocumentoRecebidoGuardado(a).get(), lido);
    EXPECT_EQ(DocumentoRecebidoGuardado(a).get(), lido);
    EXPECT_EQ(DocumentoRecebidoLido(b, erro)->child("NFe").child("infNFe").child("vNF").text().get(), std::string("950.25"));
    EXPECT_FALSE(DocumentoRecebidoGuardado(a));  // another text parsed since
    ASSERT_TRUE(DocumentoRecebidoGuardado(b));
    EXPECT_EQ(DocumentoRecebidoGuardado(b)->child("NFe").child("infNFe").child("vNF").text().get(), std::string("950.25"));
    // Shown, it is still the keeper's to give up.
    EXPECT_TRUE(TomaDocumentoRecebidoLido(b));
    EXPECT_FALSE(DocumentoRecebidoGuardado(b));
}

// The parse shared by the inbox's load and the import's acceptance is the one of these very bytes:
// two texts of one size read in turns each give their own values, and one that does not parse
// says why and displaces nothing.
TEST(CaixaDocumentos, TheSharedParseIsThatOfTheSameBytes) {
    const std::string a = "<NFe><infNFe Id=\"NFe1\"><vNF>150.25</vNF></infNFe></NFe>";
    const std::string b = "<NFe><infNFe Id=\"NFe1\"><vNF>950.25</vNF></infNFe></NFe>";
    auto Valor = [](const std::string& xml) {
        std::string erro;
        auto d = DocumentoRecebidoLido(xml, erro);
        EXPECT_EQ(erro, "") << xml;
        return std::string(d->child("NFe").child("infNFe").child("vNF").text().get());
    };
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(Valor(a), "150.25");
        EXPECT_EQ(Valor(b), "950.25");
    }
    std::string erro;
    EXPECT_EQ(DocumentoRecebidoLido(b, erro).get(), DocumentoRecebidoLido(b, erro).get());
    EXPECT_FALSE(DocumentoRecebidoLido("<NFe><infNFe>", erro)->first_child());
    EXPECT_NE(erro, "");
    EXPECT_EQ(Valor(b), "950.25");
}
}  // namespace
}  // namespace vs::test
