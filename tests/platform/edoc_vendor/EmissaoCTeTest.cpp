// Issuing CT-e through the component against the fake authority: the XML built from TX2, the
// synchronous send, the EPEC emission code, cancellation, voiding and status by mode.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <sstream>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/Verificacao.h"
#include "tests/platform/edoc_vendor/Apoio.h"

using namespace vs::edoc_teste;

namespace {

// The key cte.tx2 must produce: model 57, series 1, number 456. File names and the signature's
// reference are built from it.
const std::string kChave = "41241212345678000199570010000004561000004560";

class EmissaoCTe : public ComponenteTeste {
protected:
    TspdCTe cte;
    // The base is set up first. The folder is assigned after Configura, so this value stands
    // whatever Configura put there.
    void SetUp() override {
        ComponenteTeste::SetUp();
        Configura(cte);
        cte.DiretorioXmlTomadorServico = pastaXml;
    }
    // Converts, signs and sends cte.tx2. The returned node is a handle into d, so the caller owns
    // the document and must keep it alive while reading the reply.
    pugi::xml_node Envia(pugi::xml_document& d) {
        pugi::xml_node r = Raiz(d, cte.EnviarCTSincrono(cte.AssinarCT(cte.GerarXMLporTX2(Le(Dados("cte.tx2"))))));
        EXPECT_STREQ(r.name(), "retCTe");
        return r;
    }
};

}  // namespace

TEST_F(EmissaoCTe, TX2BecomesTheGoldenXmlThatValidatesOnceSigned) {
    const std::string xml = cte.GerarXMLporTX2(Le(Dados("cte.tx2")));
    // The golden file is compared with the unsigned XML, while the schema check waits for the
    // signature. In both validations an empty string means success.
    ComparaComOuro(xml, "cte.xml");
    const std::string assinado = cte.AssinarCT(xml);
    EXPECT_EQ(ValidaEsquema(assinado, "cte-v4_0/cte_v4.00.xsd"), "");
    EXPECT_EQ(vs::edoc_vendor::VerificaAssinaturaXml(assinado, "CTe" + kChave), "");
    pugi::xml_document d;
    pugi::xml_node inf = Raiz(d, xml).child("infCte");
    // the two observation groups of the 4.00 layout, and no driver of the older ones
    EXPECT_EQ(inf.child("compl").select_nodes("ObsCont").size(), 2u);
    EXPECT_STREQ(inf.child("compl").child("ObsCont").attribute("xCampo").value(), "PLACA");
    EXPECT_STREQ(inf.child("infCTeNorm").child("infModal").child("rodo").child_value("RNTRC"), "12345678");
}

TEST_F(EmissaoCTe, SynchronousSendLeavesTheAuthorisedCTeAndItCanBeCancelled) {
    pugi::xml_document d;
    pugi::xml_node r = Envia(d);
    ASSERT_STREQ(r.child_value("cStat"), "100") << sefaz.UltimaRecusa();
    // The cancellation must quote this protocol number, so the send has to be authorised first.
    const std::string nProt = r.child("protCTe").child("infProt").child_value("nProt");
    const std::string proc = Le(pastaXml + "/" + kChave + "-cte.xml");
    EXPECT_EQ(ValidaEsquema(proc, "cte-v4_0/procCTe_v4.00.xsd"), "");

    pugi::xml_document c;
    pugi::xml_node ev = Raiz(c, cte.CancelarCTEvento(kChave, nProt, "1", "2024-12-17T10:00:00-03:00",
                                                     "Frete lançado em duplicidade pelo faturamento"));
    EXPECT_STREQ(ev.name(), "retEventoCTe");
    EXPECT_STREQ(ev.child("infEvento").child_value("cStat"), "135") << sefaz.UltimaRecusa();
    EXPECT_EQ(ValidaEsquema(Le(cte.GetDiretorioXmlDestinatario() + kChave + "-caneve.xml"),
                            "cte-v4_0/procEventoCTe_v4.00.xsd"),
              "");
    pugi::xml_document s;
    // The fake now answers 101, cancelled, for the same key, which shows that the event changed
    // the document's state there.
    EXPECT_STREQ(Raiz(s, cte.ConsultarCT(kChave)).child_value("cStat"), "101");
    // Voiding a number range must throw here instead of returning a reply.
    EXPECT_THROW(cte.InutilizarCT("24", kCnpj, "Numeração pulada por falha", "10", "12", "1", "57"), EspdError);
}

TEST_F(EmissaoCTe, DeniedCTeIsReportedWithoutAnAuthorisedFile) {
    // The answer is set up for this key before the send, as Envia gets its reply in the same call.
    sefaz.ResultadoDocumento(kChave, 301, "Uso Denegado: Irregularidade fiscal do emitente");
    pugi::xml_document d;
    pugi::xml_node r = Envia(d);
    EXPECT_STREQ(r.child_value("cStat"), "301");
    // A denied document has a protocol number too, so its presence does not prove authorisation;
    // cStat does.
    EXPECT_FALSE(r.child("protCTe").child("infProt").child("nProt").empty());
    EXPECT_FALSE(std::filesystem::exists(pastaXml + "/" + kChave + "-cte.xml"));
}

TEST_F(EmissaoCTe, EpecIsWrittenWithTheLayoutsCodeAndModesPickTheStatusService) {
    std::string tx2 = Le(Dados("cte.tx2"));
    // The 11 characters replaced are exactly tpEmis_15=1. If the text were missing, replace would
    // throw and the test would fail instead of passing unchanged. The 2 written here must come out
    // as 4 in the XML.
    tx2.replace(tx2.find("tpEmis_15=1"), 11, "tpEmis_15=2");
    cte.SetModoOperacao(moEPEC);
    pugi::xml_document d;
    EXPECT_STREQ(Raiz(d, cte.GerarXMLporTX2(tx2)).child("infCte").child("ide").child_value("tpEmis"), "4");

    // a company of the simple regime: the group gets its tax situation 90
    std::string sn = Le(Dados("cte.tx2"));
    // The four tax lines must match cte.tx2 to the byte, line ends included. With cst_609 gone,
    // the CST expected below has to come from the component.
    const std::string icms = "cst_609=00\r\nvBC_610=350.00\r\npICMS_611=12.00\r\nvICMS_612=42.00\r\n";
    sn.replace(sn.find(icms), icms.size(), "indSN_635=1\r\n");
    // The mode stays on the component between calls, so EPEC is undone before the next conversion.
    cte.SetModoOperacao(moNormal);
    pugi::xml_document s;
    pugi::xml_node g = Raiz(s, cte.GerarXMLporTX2(sn)).child("infCte").child("imp").child("ICMS").child("ICMSSN");
    EXPECT_STREQ(g.first_child().name(), "CST");
    EXPECT_STREQ(g.child_value("CST"), "90");
    EXPECT_STREQ(g.child_value("indSN"), "1");

    EXPECT_THROW(cte.SetModoOperacao(moSVCAN), EspdError);
    // Each mode is paired with the path its status request must reach. moNormal and moNFF share
    // the state's own service, and the two contingency modes have prefixed ones.
    const struct {
        TspdModoOperacao modo;
        const char* caminho;
    } casos[] = {{moNormal, "/CTeStatusServico/CTeStatusServico.asmx"},
                 {moSVCSP, "/SVCSP_CTeStatusServico/CTeStatusServico.asmx"},
                 {moSVCRS, "/SVCRS_CTeStatusServico/CTeStatusServico.asmx"},
                 {moNFF, "/CTeStatusServico/CTeStatusServico.asmx"}};
    for (const auto& c : casos) {
        cte.SetModoOperacao(c.modo);
        pugi::xml_document s;
        EXPECT_STREQ(Raiz(s, cte.StatusDoServico()).child_value("cStat"), "107");
        // The fake keeps the requested paths in order, so the last one belongs to the call just
        // made.
        EXPECT_EQ(sefaz.Mensagens().back(), c.caminho);
    }
}
