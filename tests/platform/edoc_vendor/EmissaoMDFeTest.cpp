// Issuing MDF-e through the component against the fake authority: the XML built from TX2, the
// synchronous send, consultation, cancellation, closing, driver inclusion and service status.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <sstream>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/Verificacao.h"
#include "tests/platform/edoc_vendor/Apoio.h"

using namespace vs::edoc_teste;

namespace {

// The 44-digit access key that the fixture mdfe.tx2 is expected to produce. The tests use it for
// the signature's Id, the QR address and the file names, so a change of issuer, month, series,
// number or emission form in the fixture needs the new key here, check digit included.
const std::string kChave = "41241212345678000199580010000000771000000779";

class EmissaoMDFe : public ComponenteTeste {
protected:
    TspdMDFe mdfe;
    // gtest builds a new fixture object for each test, so mdfe starts fresh here and a mode set by
    // one test does not reach the next.
    void SetUp() override {
        ComponenteTeste::SetUp();
        Configura(mdfe);
    }
    // Sends the fixture; the authorisation protocol.
    std::string Autoriza() {
        // ASSERT_* cannot stand in a function that returns a value, so a refusal is recorded and
        // the function goes on. pugixml then reads the absent protocol as an empty string, and the
        // caller continues with that.
        pugi::xml_document d;
        pugi::xml_node r = Raiz(d, mdfe.EnviarMDFeSincrono(mdfe.AssinarMDFe(mdfe.ConverterTx2ParaXml(Le(Dados("mdfe.tx2"))))));
        EXPECT_STREQ(r.child_value("cStat"), "100") << sefaz.UltimaRecusa();
        return r.child("protMDFe").child("infProt").child_value("nProt");
    }
    // An absent infEvento or cStat reads as an empty string, which equals none of the expected
    // codes, so an odd reply fails the comparison instead of crashing.
    std::string Evento(const std::string& reply) {
        pugi::xml_document d;
        pugi::xml_node r = Raiz(d, reply);
        EXPECT_STREQ(r.name(), "retEventoMDFe");
        return r.child("infEvento").child_value("cStat");
    }
};

}  // namespace

TEST_F(EmissaoMDFe, TX2BecomesTheGoldenXmlThatValidatesOnceSigned) {
    const std::string xml = mdfe.ConverterTx2ParaXml(Le(Dados("mdfe.tx2")));
    ComparaComOuro(xml, "mdfe.xml");
    const std::string assinado = mdfe.AssinarMDFe(xml);
    EXPECT_EQ(ValidaEsquema(assinado, "mdfe-v3_0/mdfe_v3.00.xsd"), "");
    // The verifier returns the reason of a refusal; an empty string is acceptance. The Id it looks
    // for is the key behind the prefix "MDFe".
    EXPECT_EQ(vs::edoc_vendor::VerificaAssinaturaXml(assinado, "MDFe" + kChave), "");
    pugi::xml_document q;
    EXPECT_EQ(std::string(Raiz(q, assinado).child("infMDFeSupl").child_value("qrCodMDFe")),
              "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" + kChave + "&tpAmb=2");
    // in contingency the address carries the signed key
    std::string tx2 = Le(Dados("mdfe.tx2"));
    // 11 is the length of "TPEMIS_15=1". Were that field gone from the fixture, find would give
    // npos and replace would throw, so the test cannot pass on an unchanged manifest.
    tx2.replace(tx2.find("TPEMIS_15=1"), 11, "TPEMIS_15=2");
    pugi::xml_document c;
    const std::string contingencia = mdfe.AssinarMDFe(mdfe.ConverterTx2ParaXml(tx2));
    EXPECT_NE(std::string(Raiz(c, contingencia).child("infMDFeSupl").child_value("qrCodMDFe")).find("&sign="),
              std::string::npos);
    EXPECT_EQ(ValidaEsquema(contingencia, "mdfe-v3_0/mdfe_v3.00.xsd"), "");
    pugi::xml_document d;
    pugi::xml_node rodo = Raiz(d, xml).child("infMDFe").child("infModal").child("rodo");
    // the driver part goes into the vehicle of the road part, between its own fields
    std::string filhos;
    // The loop puts a space after each name, the last included, hence the space at the end of the
    // expected list.
    for (pugi::xml_node f : rodo.child("veicTracao").children()) filhos += std::string(f.name()) + " ";
    EXPECT_EQ(filhos, "cInt placa tara capKG capM3 condutor tpRod tpCar UF ");
    pugi::xml_document m;
    pugi::xml_node so = m.append_copy(rodo);
    // pugixml treats xmlns as a plain attribute, and here it stands on an ancestor of rodo. The
    // copy loses it, and without it the schema would not recognise the root element.
    so.append_attribute("xmlns") = "http://www.portalfiscal.inf.br/mdfe";
    std::ostringstream out;
    m.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    EXPECT_EQ(ValidaEsquema(out.str(), "mdfe-v3_0/mdfeModalRodoviario_v3.00.xsd"), "");
}

TEST_F(EmissaoMDFe, SynchronousSendLeavesTheAuthorisedManifest) {
    const std::string nProt = Autoriza();
    EXPECT_EQ(nProt.size(), 15u);
    const std::string proc = Le(mdfe.GetDiretorioXmlDestinatario() + kChave + "-mdfe.xml");
    EXPECT_EQ(ValidaEsquema(proc, "mdfe-v3_0/procMDFe_v3.00.xsd"), "");
    pugi::xml_document d;
    EXPECT_STREQ(Raiz(d, mdfe.ConsultarMDFe(kChave)).child_value("cStat"), "100");

    // a rejection leaves no authorised file
    std::filesystem::remove_all(mdfe.GetDiretorioXmlDestinatario());
    sefaz.ResultadoDocumento(kChave, 611, "Rejeição: Existe MDF-e não encerrado para esta placa");
    pugi::xml_document r;
    EXPECT_STREQ(Raiz(r, mdfe.EnviarMDFeSincrono(mdfe.AssinarMDFe(mdfe.ConverterTx2ParaXml(Le(Dados("mdfe.tx2"))))))
                     .child_value("cStat"),
                 "611");
    EXPECT_FALSE(std::filesystem::exists(mdfe.GetDiretorioXmlDestinatario() + kChave + "-mdfe.xml"));
}

TEST_F(EmissaoMDFe, ClosingDriverAndCancellationEvents) {
    const std::string nProt = Autoriza();
    EXPECT_EQ(Evento(mdfe.IncluirCondutorMDFe(kChave, "2024-12-17T09:00:00", "1", "MARIA SOUZA", "987.654.321-00", "-03:00")),
              "135")
        << sefaz.UltimaRecusa();
    EXPECT_EQ(Evento(mdfe.EncerrarMDFe(kChave, nProt, "2024-12-17T18:00:00-03:00", "1", "2024-12-17", "35", "3550308",
                                      "-03:00", "")),
              "135")
        << sefaz.UltimaRecusa();
    pugi::xml_document c;
    pugi::xml_node consulta = Raiz(c, mdfe.ConsultarMDFe(kChave));
    EXPECT_STREQ(consulta.child_value("cStat"), "132");
    // child() takes the first procEventoMDFe of the reply, so this also fixes that the closing
    // comes first there although the driver event was registered before it.
    EXPECT_STREQ(consulta.child("procEventoMDFe").child("retEventoMDFe").child("infEvento").child_value("tpEvento"), "110112");
    // a closed manifest can no longer be cancelled
    EXPECT_EQ(Evento(mdfe.CancelarMDFe(kChave, nProt, "Manifesto emitido com a placa errada", "2024-12-17T19:00:00", "1",
                                      "-03:00")),
              "609");
}

TEST_F(EmissaoMDFe, CancellationWritesItsEventAndStatusAnswers) {
    const std::string nProt = Autoriza();
    // The short justification is refused by an exception, not by a status in a reply, and the
    // manifest stays authorised: the same call with a longer text is accepted next.
    EXPECT_THROW(mdfe.CancelarMDFe(kChave, nProt, "curta", "2024-12-17T19:00:00", "1", "-03:00"), EspdError);
    EXPECT_EQ(Evento(mdfe.CancelarMDFe(kChave, nProt, "Manifesto emitido com a placa errada", "2024-12-17T19:00:00", "1",
                                      "-03:00")),
              "135");
    EXPECT_TRUE(std::filesystem::exists(mdfe.GetDiretorioXmlDestinatario() + kChave + "-caneve.xml"));
    pugi::xml_document c;
    EXPECT_STREQ(Raiz(c, mdfe.ConsultarMDFe(kChave)).child_value("cStat"), "101");

    // A mode the MDF-e does not have is refused when it is set; moContingencia is accepted and the
    // status query still works in it.
    EXPECT_THROW(mdfe.SetModoOperacao(moSVCAN), EspdError);
    mdfe.SetModoOperacao(moContingencia);
    pugi::xml_document s;
    pugi::xml_node st = Raiz(s, mdfe.StatusDoServico());
    EXPECT_STREQ(st.name(), "retConsStatServMDFe");
    EXPECT_STREQ(st.child_value("cStat"), "107");
}
