// The NF-e 4.00 table against the layout: every interface, its count of own operations, slot order
// and operation names.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "src/xml_bindings/procNFe_v400/procNFe_v400.h"
#include "tests/support/XmlFixture.h"

namespace {

// Expected size of each interface's own operation list, compared with OpCount below. Reads, writes
// and list methods each count one: IXMLDet has five Get and two Set operations, so 7;
// IXMLTransformsType has Get_Item, Add and Insert, so 3; IXMLICMS90 has 21 fields both read and
// written, so 42. A child group that is only read adds one, not two. The map keeps one entry per
// name, so a name typed twice here raises no error.
const std::map<std::string, int> kOwnOperations = {
    {"IXMLTNfeProc", 4}, {"IXMLTNFe", 3}, {"IXMLInfNFe", 20},
    // identification
    {"IXMLIde", 45}, {"IXMLNFrefList", 3}, {"IXMLNFref", 7}, {"IXMLRefNF", 12}, {"IXMLRefNFP", 16},
    {"IXMLRefECF", 6},
    // parties
    {"IXMLEmit", 19}, {"IXMLTEnderEmi", 22}, {"IXMLAvulsa", 22}, {"IXMLDest", 19},
    {"IXMLTEndereco", 22}, {"IXMLTLocal", 18}, {"IXMLAutXML", 4},
    // item and product
    {"IXMLDetList", 3}, {"IXMLDet", 7}, {"IXMLProd", 62}, {"IXMLNVEList", 3}, {"IXMLDI", 23},
    {"IXMLAdi", 10}, {"IXMLDetExportList", 3}, {"IXMLDetExport", 3}, {"IXMLExportInd", 6},
    {"IXMLRastroList", 3}, {"IXMLRastro", 10},
    // specific products
    {"IXMLVeicProd", 48}, {"IXMLMed", 4}, {"IXMLArmaList", 3}, {"IXMLArma", 8}, {"IXMLComb", 20},
    {"IXMLCIDE", 6}, {"IXMLEncerrante", 10},
    // item taxes and regular ICMS
    {"IXMLImposto", 11}, {"IXMLICMS", 17}, {"IXMLICMS00", 16}, {"IXMLICMS10", 36}, {"IXMLICMS20", 24},
    {"IXMLICMS30", 26}, {"IXMLICMS40", 8}, {"IXMLICMS51", 26}, {"IXMLICMS60", 16}, {"IXMLICMS70", 42},
    {"IXMLICMS90", 42},
    // ICMS sharing, ST repass and Simples Nacional
    {"IXMLICMSPart", 30}, {"IXMLICMSST", 12}, {"IXMLICMSSN101", 8}, {"IXMLICMSSN102", 4},
    {"IXMLICMSSN201", 26}, {"IXMLICMSSN202", 22}, {"IXMLICMSSN500", 16}, {"IXMLICMSSN900", 36},
    // IPI and import tax
    {"IXMLTIpi", 10}, {"IXMLIPITrib", 12}, {"IXMLIPINT", 2}, {"IXMLII", 8},
    // PIS and COFINS
    {"IXMLPIS", 4}, {"IXMLPISAliq", 8}, {"IXMLPISQtde", 8}, {"IXMLPISNT", 2}, {"IXMLPISOutr", 12},
    {"IXMLPISST", 10}, {"IXMLCOFINS", 4}, {"IXMLCOFINSAliq", 8}, {"IXMLCOFINSQtde", 8},
    {"IXMLCOFINSNT", 2}, {"IXMLCOFINSOutr", 12}, {"IXMLCOFINSST", 10},
    // ISSQN, destination-state ICMS and returned IPI
    {"IXMLISSQN", 32}, {"IXMLICMSUFDest", 18}, {"IXMLImpostoDevol", 3}, {"IXMLIPI", 2},
    // totals
    {"IXMLTotal", 3}, {"IXMLICMSTot", 46}, {"IXMLISSQNtot", 24}, {"IXMLRetTrib", 14},
    // transport
    {"IXMLTransp", 11}, {"IXMLTransporta", 14}, {"IXMLRetTransp", 12}, {"IXMLTVeiculo", 6},
    {"IXMLTVeiculoList", 3}, {"IXMLVol", 13}, {"IXMLVolList", 3}, {"IXMLLacres", 2},
    {"IXMLLacresList", 3},
    // billing and payment
    {"IXMLCobr", 2}, {"IXMLFat", 8}, {"IXMLDup", 6}, {"IXMLPag", 3}, {"IXMLDetPag", 7}, {"IXMLCard", 8},
    // additional information and other groups
    {"IXMLInfAdic", 7}, {"IXMLObsCont", 4}, {"IXMLObsFisco", 4}, {"IXMLProcRef", 4},
    {"IXMLExporta", 6}, {"IXMLCompra", 6}, {"IXMLCana", 18}, {"IXMLForDia", 4},
    {"IXMLForDiaList", 3}, {"IXMLDeduc", 4}, {"IXMLInfNFeSupl", 4},
    // signature
    {"IXMLSignatureType", 5}, {"IXMLSignedInfoType", 5}, {"IXMLCanonicalizationMethod", 2},
    {"IXMLSignatureMethod", 2}, {"IXMLReferenceType", 10}, {"IXMLTransformsType", 3},
    {"IXMLTransformType", 5}, {"IXMLDigestMethod", 2}, {"IXMLSignatureValueType", 2},
    {"IXMLKeyInfoType", 3}, {"IXMLX509DataType", 2},
    // authorization protocol
    {"IXMLTProtNFe", 4}, {"IXMLInfProt", 18},
};

using xml_fixture::Ops;

// Compares the two sets of names in both directions: the first loop catches interfaces that are
// repeated, unexpected or of the wrong size, the second those in the map that the table lacks.
TEST(ProcNFe400Table, EveryInterfaceHasTheOperationsOfTheLayout) {
    const auto& layout = procNFe_v400::LayoutInfo();
    std::set<std::string> seen;
    for (int k = 0; k < layout.Count; ++k) {
        const auto& i = layout.Interfaces[k];
        // insert() returns false in second when the name is already there. The same set then tells
        // the last loop which names the table declared.
        EXPECT_TRUE(seen.insert(i.Name).second) << "declared twice: " << i.Name;
        auto want = kOwnOperations.find(i.Name);
        if (want == kOwnOperations.end()) {
            // Records the failure and goes on, so one run reports all differences; the continue
            // keeps want, which is end() here, from being dereferenced.
            ADD_FAILURE() << "not in the layout: " << i.Name;
            continue;
        }
        // The operation names go into the failure message, because two differing counts alone do
        // not tell which operation is extra or absent.
        EXPECT_EQ(i.OpCount, want->second) << i.Name << ": " << Ops(i);
    }
    for (const auto& [name, count] : kOwnOperations)
        EXPECT_TRUE(seen.count(name)) << "missing: " << name;
}

// The rules are checked by the shared fixture; GetItem tells it how this table names the read of a
// list item, as in the Get_Item of IXMLTransformsType.
TEST(ProcNFe400Table, ReadsComeFirstAndNamesFollowTheXmlNames) {
    xml_fixture::ExpectFrameOrderAndNames(procNFe_v400::LayoutInfo(), xml_fixture::TItemReads::GetItem);
}

// Counts cannot reveal two operations that changed places, so a few interfaces are compared name
// by name, in order.
TEST(ProcNFe400Table, SlotOrderOfTellingInterfaces) {
    const auto& layout = procNFe_v400::LayoutInfo();
    // The cases cover read-only children beside a writable attribute, a plain list, a list that
    // also has an attribute, a simple pair and a long tax group. Names are separated by one space,
    // so each piece of a split literal must end with a space before the next one is joined to it.
    const std::pair<const char*, const char*> cases[] = {
        {"IXMLTNfeProc", "Get_Versao Get_NFe Get_ProtNFe Set_Versao"},
        {"IXMLDet", "Get_NItem Get_Prod Get_Imposto Get_ImpostoDevol Get_InfAdProd Set_NItem Set_InfAdProd"},
        {"IXMLTransformsType", "Get_Item Add Insert"},
        {"IXMLTransformType", "Get_Algorithm Get_Item Set_Algorithm Add Insert"},
        {"IXMLObsCont", "Get_XCampo Get_XTexto Set_XCampo Set_XTexto"},
        {"IXMLICMS90", "Get_Orig Get_CST Get_ModBC Get_VBC Get_PRedBC Get_PICMS Get_VICMS Get_VBCFCP "
                       "Get_PFCP Get_VFCP Get_ModBCST Get_PMVAST Get_PRedBCST Get_VBCST Get_PICMSST "
                       "Get_VICMSST Get_VBCFCPST Get_PFCPST Get_VFCPST Get_VICMSDeson Get_MotDesICMS "
                       "Set_Orig Set_CST Set_ModBC Set_VBC Set_PRedBC Set_PICMS Set_VICMS Set_VBCFCP "
                       "Set_PFCP Set_VFCP Set_ModBCST Set_PMVAST Set_PRedBCST Set_VBCST Set_PICMSST "
                       "Set_VICMSST Set_VBCFCPST Set_PFCPST Set_VFCPST Set_VICMSDeson Set_MotDesICMS"},
    };
    for (const auto& [name, ops] : cases) {
        const auto* i = layout.Find(name);
        // Stops the test on an unknown name, since the pointer is dereferenced on the next line.
        ASSERT_TRUE(i) << name;
        EXPECT_EQ(Ops(*i), ops);
    }
}

}  // namespace
