// The demo's own authorised CT-e and manifest as the set-up leaves them: the XML the builders make
// of the demo's rows, signed with the company's certificate, valid against the authority's schema,
// with the protocol number and date each row keeps; made once per database.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>

#include "erpdb/demo/DemoData.h"
#include "erpdb/engine/Engine.h"
#include "host/client/DemoAutorizados.h"
#include "platform/edoc_vendor/Verificacao.h"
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
        vs::erpdb::demo::Carrega(erp.Db());
        cert = vs::fakes::SefazCertificados::Gera(pasta, "41552780000160", "senha-da-empresa");
    }
    void TearDown() override { std::filesystem::remove_all(pasta); }
    int Grava() {
        auto dono = erp.Db().OpenSession("KODRU");
        return vs::host::GravaXmlAutorizadosDemo(*dono, cert.clientePfx, cert.senhaPfx);
    }
    std::string Xml() { return erp.Value("SELECT ARQUIVO_MDFE FROM KODRU_FIS.MDFE WHERE NUMERO_MDFE = 88").AsString(); }
};

TEST_F(DemoDocumentos, TheTripsManifestIsTheSignedValidXmlOfItsRowsWithItsProtocol) {
    ASSERT_TRUE(erp.Value("SELECT ARQUIVO_MDFE FROM KODRU_FIS.MDFE WHERE NUMERO_MDFE = 88").IsNullOrEmpty());
    ASSERT_EQ(Grava(), 2);
    const std::string xml = Xml();
    EXPECT_EQ(ValidaEsquema(xml, "mdfe-v3_0/procMDFe_v3.00.xsd"), "");
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(xml.c_str()));
    pugi::xml_node proc = d.document_element();
    pugi::xml_node mdfe = proc.child("MDFe");
    const std::string chave = vs::erpdb::demo::kChaveMDFeViagem;
    EXPECT_EQ(vs::edoc_vendor::VerificaAssinaturaXml(Documento(mdfe), "MDFe" + chave), "");
    // the key's own parts: state 41, CNPJ, model 58, series 1, number 88, its code and digit
    EXPECT_EQ(T(mdfe, "infMDFe/ide/cUF"), "41");
    EXPECT_EQ(T(mdfe, "infMDFe/ide/nMDF"), "88");
    EXPECT_EQ(T(mdfe, "infMDFe/ide/cMDF"), chave.substr(35, 8));
    EXPECT_EQ(T(mdfe, "infMDFe/ide/cDV"), chave.substr(43));
    EXPECT_EQ(T(mdfe, "infMDFe/emit/CNPJ"), "41552780000160");
    EXPECT_EQ(T(mdfe, "infMDFe/infDoc/infMunDescarga/cMunDescarga"), "4128104");
    EXPECT_EQ(T(mdfe, "infMDFe/infDoc/infMunDescarga/infCTe/chCTe"), "41261241552780000160570010000005121305182740");
    EXPECT_EQ(T(mdfe, "infMDFe/infModal/rodo/veicTracao/placa"), "FRV4C21");
    EXPECT_EQ(T(mdfe, "infMDFe/infModal/rodo/veicTracao/prop/CNPJ"), "30917642000110");
    EXPECT_EQ(T(mdfe, "infMDFe/infModal/rodo/veicTracao/condutor/CPF"), "52998224725");
    EXPECT_EQ(T(mdfe, "infMDFe/tot/vCarga"), "18640.00");
    // the authorisation the row keeps: 06:28:48 (0.27 of a day) of its date, Paraná's offset
    pugi::xml_node prot = proc.child("protMDFe").child("infProt");
    EXPECT_EQ(T(prot, "chMDFe"), chave);
    EXPECT_EQ(T(prot, "nProt"), "941260000031207");
    EXPECT_EQ(T(prot, "cStat"), "100");
    const std::string dia = erp.Value("SELECT TO_CHAR(DATA_AUTORIZACAO, 'YYYY-MM-DD') FROM KODRU_FIS.MDFE WHERE NUMERO_MDFE = 88").AsString();
    EXPECT_EQ(T(prot, "dhRecbto"), dia + "T06:28:48-03:00");
    EXPECT_EQ(T(prot, "digVal"), T(mdfe, "Signature/SignedInfo/Reference/DigestValue"));

    // once: a later start finds it there and leaves it as it is
    EXPECT_EQ(Grava(), 0);
    EXPECT_EQ(Xml(), xml);
}

TEST_F(DemoDocumentos, TheTripsCTeIsTheSignedValidXmlOfItsRowsWithItsProtocol) {
    ASSERT_EQ(Grava(), 2);
    const std::string xml = erp.Value("SELECT ARQUIVO_CTE FROM KODRU_FIS.CTE WHERE NUMERO_DOCUMENTO = 512").AsString();
    EXPECT_EQ(ValidaEsquema(xml, "cte-v4_0/procCTe_v4.00.xsd"), "");
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(xml.c_str()));
    pugi::xml_node proc = d.document_element();
    pugi::xml_node cte = proc.child("CTe");
    const std::string chave = vs::erpdb::demo::kChaveCTeViagem;
    EXPECT_EQ(vs::edoc_vendor::VerificaAssinaturaXml(Documento(cte), "CTe" + chave), "");
    EXPECT_EQ(T(cte, "infCte/ide/nCT"), "512");
    EXPECT_EQ(T(cte, "infCte/ide/cCT"), chave.substr(35, 8));
    EXPECT_EQ(T(cte, "infCte/ide/cDV"), chave.substr(43));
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
    EXPECT_EQ(T(prot, "nProt"), "141260000409981");
    EXPECT_EQ(T(prot, "cStat"), "100");
    const std::string dia = erp.Value("SELECT TO_CHAR(DATA_AUTORIZACAO, 'YYYY-MM-DD') FROM KODRU_FIS.CTE WHERE NUMERO_DOCUMENTO = 512").AsString();
    // 0.26 of a day: 06:14:24
    EXPECT_EQ(T(prot, "dhRecbto"), dia + "T06:14:24-03:00");
    EXPECT_EQ(T(prot, "digVal"), T(cte, "Signature/SignedInfo/Reference/DigestValue"));
}

}  // namespace
