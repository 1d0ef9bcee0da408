// The walks of a bound document the import reads an item's values with: the children of an
// element taken at once answer every name as the walk of the element's children does.

#include "src/xml_import/NosXML.h"

#include <gtest/gtest.h>

#include "platform/xml/XMLIntf.h"

namespace {

using namespace vs::xml_import;

// An indented product element as suppliers send it: text between the elements, a comment, a
// name given twice, an element with elements of its own, an empty one and one left out.
const char* const kProduto =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<det nItem=\"1\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">\n"
    "  <prod>\n"
    "    <cProd>TV-4105</cProd>\n"
    "    <!-- the supplier's own note -->\n"
    "    <xProd>Caixa de papelão 40x30</xProd>\n"
    "    <uCom>CX</uCom>\n"
    "    <uCom>UN</uCom>\n"
    "    <vFrete></vFrete>\n"
    "    <rastro><nLote>L1</nLote></rastro>\n"
    "    <vProd>150.00</vProd>\n"
    "  </prod>\n"
    "</det>\n";

TEST(FilhosXML, EveryNameReadsWhatTheWalkOfTheChildrenReads) {
    IXMLDocumentPtr doc = LoadXMLData(kProduto);
    const IXMLNodePtr prod = PrimeiroFilho(doc->DocumentElement(), "prod");
    ASSERT_TRUE(prod);
    const TFilhosXML filhos(prod);
    struct Caso {
        const char* nome;
        const char* texto;
    };
    // The first of a repeated name; an element of elements and an absent one read as no text.
    const Caso casos[] = {{"cProd", "TV-4105"}, {"xProd", "Caixa de papelão 40x30"}, {"uCom", "CX"}, {"vFrete", ""},
                          {"rastro", ""},       {"vProd", "150.00"},                 {"vDesc", ""},  {"nLote", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(filhos.TextoEm(c.nome), c.texto);
        EXPECT_EQ(filhos.TextoEm(c.nome), TextoEm(prod, c.nome));
        EXPECT_EQ(filhos.Primeiro(c.nome), PrimeiroFilho(prod, c.nome));
    }
    EXPECT_EQ(TextoEm(filhos.Primeiro("rastro"), "nLote"), "L1");
}

TEST(FilhosXML, AnAbsentElementHasNoChildren) {
    const TFilhosXML filhos(nullptr);
    EXPECT_EQ(filhos.TextoEm("cProd"), "");
    EXPECT_FALSE(filhos.Primeiro("cProd"));
}

}  // namespace
