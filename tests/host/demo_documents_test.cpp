// The demo's own authorised CT-e, manifest and NF-e as the set-up leaves them: the XML the builders
// make of the demo's rows, signed with the company's certificate, valid against the authority's
// schema, with the protocol number and date each row keeps; made once per database. The demo is
// loaded on 2 March 2028: the trip's documents are of 26 February, the returns of 28 and 29
// February and of 1 March, each key of the month of its own issue.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>

#include "erpdb/demo/DemoData.h"
#include "erpdb/engine/Engine.h"
#include "host/client/DemoAutorizados.h"
#include "host/client/Host.h"
#include "platform/net/Http.h"
#include "platform/edoc_vendor/Verificacao.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "tests/platform/edoc_vendor/Apoio.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/SefazFake.h"

namespace {

using vs::edoc_teste::ValidaEsquema;

std::string T(const pugi::xml_node& n, const char* path) { return n.first_element_by_path(path).text().get(); }

// The document alone, as it was signed.
std::string Documento(const pugi::xml_node& n) {
    pugi::xml_document so;
    so.append_copy(n);
    struct W : pugi::xml_writer {
        std::string s;
        void write(const void* p, size_t k) override { s.append(static_cast<const char*>(p), k); }
    } w;
    so.save(w, "", pugi::format_raw | pugi::format_no_declaration);
    return w.s;
}

class DemoDocumentos : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::string pasta = std::filesystem::temp_directory_path() / ("vs-demo-documentos-" + std::to_string(::getpid()));
    vs::fakes::SefazCertificados cert;
    void SetUp() override {
        vs::clock::Set(EncodeDateTime(2028, 3, 2, 10, 0, 0, 0));
        vs::erpdb::demo::Carrega(erp.Db());
        cert = vs::fakes::SefazCertificados::Gera(pasta, "41552780000160", "senha-da-empresa");
    }
    void TearDown() override {
        vs::clock::Reset();
        std::filesystem::remove_all(pasta);
    }
    int Grava() {
        auto dono = erp.Db().OpenSession("KODRU");
        return vs::host::GravaXmlAutorizadosDemo(*dono, cert.clientePfx, cert.senhaPfx);
    }
    std::string Xml() { return erp.Value("SELECT ARQUIVO_MDFE FROM KODRU_FIS.MDFE WHERE NUMERO_MDFE = 88").AsString(); }
};

TEST_F(DemoDocumentos, TheTripsManifestIsTheSignedValidXmlOfItsRowsWithItsProtocol) {
    ASSERT_TRUE(erp.Value("SELECT ARQUIVO_MDFE FROM KODRU_FIS.MDFE WHERE NUMERO_MDFE = 88").IsNullOrEmpty());
    ASSERT_EQ(Grava(), 5);
    const std::string xml = Xml();
    EXPECT_EQ(ValidaEsquema(xml, "mdfe-v3_0/procMDFe_v3.00.xsd"), "");
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(xml.c_str()));
    pugi::xml_node proc = d.document_element();
    pugi::xml_node mdfe = proc.child("MDFe");
    const std::string chave = "41280241552780000160580010000000881000000015";
    EXPECT_EQ(vs::edoc_vendor::VerificaAssinaturaXml(Documento(mdfe), "MDFe" + chave), "");
    // the key's own parts: state 41, CNPJ, model 58, series 1, number 88, its code and digit
    EXPECT_EQ(T(mdfe, "infMDFe/ide/cUF"), "41");
    EXPECT_EQ(T(mdfe, "infMDFe/ide/nMDF"), "88");
    EXPECT_EQ(T(mdfe, "infMDFe/ide/cMDF"), chave.substr(35, 8));
    EXPECT_EQ(T(mdfe, "infMDFe/ide/cDV"), chave.substr(43));
    EXPECT_EQ(T(mdfe, "infMDFe/ide/dhEmi").substr(0, 10), "2028-02-26");
    EXPECT_EQ(T(mdfe, "infMDFe/emit/CNPJ"), "41552780000160");
    EXPECT_EQ(T(mdfe, "infMDFe/infDoc/infMunDescarga/cMunDescarga"), "4128104");
    EXPECT_EQ(T(mdfe, "infMDFe/infDoc/infMunDescarga/infCTe/chCTe"), "41280241552780000160570010000005121305182740");
    EXPECT_EQ(T(mdfe, "infMDFe/infModal/rodo/veicTracao/placa"), "FRV4C21");
    EXPECT_EQ(T(mdfe, "infMDFe/infModal/rodo/veicTracao/prop/CNPJ"), "30917642000110");
    EXPECT_EQ(T(mdfe, "infMDFe/infModal/rodo/veicTracao/condutor/CPF"), "52998224725");
    EXPECT_EQ(T(mdfe, "infMDFe/tot/vCarga"), "18640.00");
    // the authorisation the row keeps: 06:28:48 (0.27 of a day) of its date, Paraná's offset
    pugi::xml_node prot = proc.child("protMDFe").child("infProt");
    EXPECT_EQ(T(prot, "chMDFe"), chave);
    EXPECT_EQ(T(prot, "nProt"), "941280000031207");
    EXPECT_EQ(T(prot, "cStat"), "100");
    const std::string dia = "2028-02-26";
    EXPECT_EQ(T(prot, "dhRecbto"), dia + "T06:28:48-03:00");
    EXPECT_EQ(T(prot, "digVal"), T(mdfe, "Signature/SignedInfo/Reference/DigestValue"));

    // once: a later start finds it there and leaves it as it is
    EXPECT_EQ(Grava(), 0);
    EXPECT_EQ(Xml(), xml);
}

TEST_F(DemoDocumentos, TheTripsCTeIsTheSignedValidXmlOfItsRowsWithItsProtocol) {
    ASSERT_EQ(Grava(), 5);
    const std::string xml = erp.Value("SELECT ARQUIVO_CTE FROM KODRU_FIS.CTE WHERE NUMERO_DOCUMENTO = 512").AsString();
    EXPECT_EQ(ValidaEsquema(xml, "cte-v4_0/procCTe_v4.00.xsd"), "");
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(xml.c_str()));
    pugi::xml_node proc = d.document_element();
    pugi::xml_node cte = proc.child("CTe");
    const std::string chave = "41280241552780000160570010000005121305182740";
    EXPECT_EQ(vs::edoc_vendor::VerificaAssinaturaXml(Documento(cte), "CTe" + chave), "");
    EXPECT_EQ(T(cte, "infCte/ide/nCT"), "512");
    EXPECT_EQ(T(cte, "infCte/ide/cCT"), chave.substr(35, 8));
    EXPECT_EQ(T(cte, "infCte/ide/cDV"), chave.substr(43));
    EXPECT_EQ(T(cte, "infCte/ide/dhEmi").substr(0, 10), "2028-02-26");
    EXPECT_EQ(T(cte, "infCte/emit/CNPJ"), "41552780000160");
    EXPECT_EQ(T(cte, "infCte/dest/CNPJ"), "23456789000195");
    EXPECT_EQ(T(cte, "infCte/vPrest/vTPrest"), "486.20");
    // Paraná's 12 % of R$ 486,20 is R$ 58,34
    EXPECT_EQ(T(cte, "infCte/imp/ICMS/ICMS00/vICMS"), "58.34");
    EXPECT_EQ(T(cte, "infCte/infCTeNorm/infCarga/vCarga"), "18640.00");
    EXPECT_EQ(T(cte, "infCte/infCTeNorm/infDoc/infNFe/chave"),
              erp.Value("SELECT CHAVE_ACESSO_NFE FROM KODRU_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = 10418").AsString());
    pugi::xml_node prot = proc.child("protCTe").child("infProt");
    EXPECT_EQ(T(prot, "chCTe"), chave);
    EXPECT_EQ(T(prot, "nProt"), "141280000409981");
    EXPECT_EQ(T(prot, "cStat"), "100");
    const std::string dia = "2028-02-26";
    // 0.26 of a day: 06:14:24
    EXPECT_EQ(T(prot, "dhRecbto"), dia + "T06:14:24-03:00");
    EXPECT_EQ(T(prot, "digVal"), T(cte, "Signature/SignedInfo/Reference/DigestValue"));
}

TEST_F(DemoDocumentos, TheReturnsNFeAreTheSignedValidXmlOfTheirRowsWithTheirProtocols) {
    ASSERT_TRUE(erp.Value("SELECT ARQUIVO_NFE FROM KODRU_NFE.NOTA_FISCAL WHERE NUMERO_DOCUMENTO = 1201").IsNullOrEmpty());
    ASSERT_EQ(Grava(), 5);
    struct Caso {
        const char* numero;
        const char* chave;
        const char* emit;
        const char* cfop;
        const char* dest;
        const char* qCom;
        const char* vNF;
        const char* nProt;
        const char* dia;  // of the authorisation
        const char* hora;  // the authorisation's fraction of its day
    };
    const Caso casos[] = {
        // the supermarket's return: 120 kg at R$ 27,00, authorised at 0.4 of its day
        {"1201", "41280241552780000160550010000012011730182648", "41552780000160", "1201", "23456789000195", "120.0000", "3240.00",
         "141280000412018", "2028-02-28", "T09:36:00-03:00"},
        // the butcher's shop's: 20 kg, authorised at 0.42 of its day
        {"1202", "41280241552780000160550010000012021528409170", "41552780000160", "1201", "34567891000184", "20.0000", "540.00",
         "141280000413506", "2028-02-29", "T10:04:48-03:00"},
        // the butcher's shop's to the branch in Maringá, of goods it had bought: 32 kg, at 0.45 of its day
        {"307", "41280341552780000240550010000003071529173482", "41552780000240", "1202", "34567891000184", "32.0000", "864.00",
         "141280000415327", "2028-03-01", "T10:48:00-03:00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        const std::string xml =
            erp.Value("SELECT ARQUIVO_NFE FROM KODRU_NFE.NOTA_FISCAL WHERE CHAVE_ACESSO = '" + std::string(c.chave) + "'")
                .AsString();
        EXPECT_EQ(ValidaEsquema(xml, "nfe-v4_0/procNFe_v4.00.xsd"), "");
        pugi::xml_document d;
        ASSERT_TRUE(d.load_string(xml.c_str()));
        pugi::xml_node proc = d.document_element();
        pugi::xml_node nfe = proc.child("NFe");
        const std::string chave = c.chave;
        EXPECT_EQ(vs::edoc_vendor::VerificaAssinaturaXml(Documento(nfe), "NFe" + chave), "");
        // the key's parts: state 41, the issuer, model 55, series 1, the number, its code and digit
        EXPECT_EQ(T(nfe, "infNFe/ide/cUF"), "41");
        EXPECT_EQ(T(nfe, "infNFe/ide/mod"), "55");
        EXPECT_EQ(T(nfe, "infNFe/ide/nNF"), c.numero);
        EXPECT_EQ(T(nfe, "infNFe/ide/cNF"), chave.substr(35, 8));
        EXPECT_EQ(T(nfe, "infNFe/ide/cDV"), chave.substr(43));
        EXPECT_EQ(T(nfe, "infNFe/ide/dhEmi").substr(0, 10), c.dia);
        EXPECT_EQ(chave.substr(2, 4), std::string(c.dia).substr(2, 2) + std::string(c.dia).substr(5, 2));
        // the plant's own entry of a return of sale
        EXPECT_EQ(T(nfe, "infNFe/ide/tpNF"), "0");
        EXPECT_EQ(T(nfe, "infNFe/ide/finNFe"), "4");
        EXPECT_EQ(T(nfe, "infNFe/emit/CNPJ"), c.emit);
        EXPECT_EQ(chave.substr(6, 14), c.emit);
        EXPECT_EQ(T(nfe, "infNFe/dest/CNPJ"), c.dest);
        EXPECT_EQ(T(nfe, "infNFe/det/prod/CFOP"), c.cfop);
        EXPECT_EQ(T(nfe, "infNFe/det/prod/qCom"), c.qCom);
        EXPECT_EQ(T(nfe, "infNFe/det/prod/vProd"), c.vNF);
        EXPECT_EQ(T(nfe, "infNFe/total/ICMSTot/vNF"), c.vNF);
        // a return is paid by nothing
        EXPECT_EQ(T(nfe, "infNFe/pag/detPag/tPag"), "90");
        pugi::xml_node prot = proc.child("protNFe").child("infProt");
        EXPECT_EQ(T(prot, "chNFe"), chave);
        EXPECT_EQ(T(prot, "nProt"), c.nProt);
        EXPECT_EQ(T(prot, "cStat"), "100");
        EXPECT_EQ(T(prot, "dhRecbto"), c.dia + std::string(c.hora));
        EXPECT_EQ(T(prot, "digVal"), T(nfe, "Signature/SignedInfo/Reference/DigestValue"));
    }
    // the branch's is what its manager service keeps, the plant's are not
    const auto servico = vs::host::XmlAutorizadosGerenciadorDemo(*erp.Db().OpenSession("KODRU"));
    ASSERT_EQ(servico.size(), 1u);
    EXPECT_EQ(servico[0].first, casos[2].chave);
    EXPECT_EQ(servico[0].second,
              erp.Value("SELECT ARQUIVO_NFE FROM KODRU_NFE.NOTA_FISCAL WHERE NUMERO_DOCUMENTO = 307").AsString());
    // once: a later start leaves them as they are
    const std::string antes = erp.Value("SELECT ARQUIVO_NFE FROM KODRU_NFE.NOTA_FISCAL WHERE NUMERO_DOCUMENTO = 1202").AsString();
    EXPECT_EQ(Grava(), 0);
    EXPECT_EQ(erp.Value("SELECT ARQUIVO_NFE FROM KODRU_NFE.NOTA_FISCAL WHERE NUMERO_DOCUMENTO = 1202").AsString(), antes);
}

// The branch issues through the manager service: the service keeps its authorised note and draws
// its DANFE when the manager asks for the PDF, with the field names as the manager writes them.
TEST_F(DemoDocumentos, TheBranchsNFeIsKeptByItsManagerServiceWhichDrawsItsDanfe) {
    ASSERT_EQ(Grava(), 5);
    auto dono = erp.Db().OpenSession("KODRU");
    vs::host::ManagerService servico;
    servico.Start(*dono);
    for (const auto& [chave, xml] : vs::host::XmlAutorizadosGerenciadorDemo(*dono)) servico.Publish(chave, xml);
    const std::string chave = "41280341552780000240550010000003071529173482";
    vs::net::THttpClient http;
    const std::string endereco =
        http.Get(servico.BaseUrl() + "/ManagerAPIWeb/nfe/imprime?ChaveNota=" + chave + "&url=1&ModoImpressao=PDF").Body;
    ASSERT_EQ(endereco, servico.BaseUrl() + "/danfe/" + chave + ".pdf");
    const auto pdf = http.Get(endereco);
    EXPECT_EQ(pdf.StatusCode, 200);
    EXPECT_EQ(pdf.Body.substr(0, 5), "%PDF-");
    // the plant's notes print in-process, not through the service
    EXPECT_NE(http.Get(servico.BaseUrl() + "/ManagerAPIWeb/nfe/imprime?ChaveNota=" +
                       std::string("41280241552780000160550010000012011730182648") + "&url=1")
                  .Body.find("Documento nao encontrado"),
              std::string::npos);
}

}  // namespace
