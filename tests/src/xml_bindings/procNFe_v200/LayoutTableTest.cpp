// The NF-e 2.00 table against the layout: the 103 interfaces by group of types with their counts
// of own operations, the kinds of class, slot order of the telling interfaces, operation names.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "src/xml_bindings/procNFe_v200/procNFe_v200.h"
#include "tests/support/XmlFixture.h"

using xml_binding::TIntfKind;

namespace {

// Each inner pair is an interface name and the number of operations it declares itself, counting
// reads, writes, Add and Insert. IXMLDet has 6: four reads plus Set_NItem and Set_InfAdProd, as
// Prod and Imposto have no setter. IXMLICMSTot has 28, a read and a write for each of its 14
// values. The group name is also the key into kTypesPerGroup, so both must be renamed together.
const std::vector<std::pair<const char*, std::map<std::string, int>>> kGroups = {
    {"root", {{"IXMLTNfeProc", 4}, {"IXMLTNFe", 2}, {"IXMLInfNFe", 18}}},
    {"identification",
     {{"IXMLIde", 43}, {"IXMLNFrefList", 3}, {"IXMLNFref", 7}, {"IXMLRefNF", 12}, {"IXMLRefNFP", 16},
      {"IXMLRefECF", 6}}},
    {"parties and places",
     {{"IXMLEmit", 19}, {"IXMLTEnderEmi", 22}, {"IXMLAvulsa", 22}, {"IXMLDest", 13}, {"IXMLTEndereco", 22},
      {"IXMLTLocal", 18}}},
    {"items",
     {{"IXMLDetList", 3}, {"IXMLDet", 6}, {"IXMLProd", 47}, {"IXMLDI", 13}, {"IXMLAdi", 8}, {"IXMLVeicProd", 48},
      {"IXMLMedList", 3}, {"IXMLMed", 10}, {"IXMLArmaList", 3}, {"IXMLArma", 8}, {"IXMLComb", 9}, {"IXMLCIDE", 6}}},
    {"tax group and ICMS",
     {{"IXMLImposto", 8}, {"IXMLICMS", 17}, {"IXMLICMS00", 12}, {"IXMLICMS10", 24}, {"IXMLICMS20", 14},
      {"IXMLICMS30", 16}, {"IXMLICMS40", 8}, {"IXMLICMS51", 14}, {"IXMLICMS60", 8}, {"IXMLICMS70", 26},
      {"IXMLICMS90", 26}}},
    {"partition, ST, Simples Nacional",
     {{"IXMLICMSPart", 30}, {"IXMLICMSST", 12}, {"IXMLICMSSN101", 8}, {"IXMLICMSSN102", 4}, {"IXMLICMSSN201", 20},
      {"IXMLICMSSN202", 16}, {"IXMLICMSSN500", 8}, {"IXMLICMSSN900", 30}}},
    {"IPI, II, ISSQN", {{"IXMLIPI", 12}, {"IXMLIPITrib", 12}, {"IXMLIPINT", 2}, {"IXMLII", 8}, {"IXMLISSQN", 12}}},
    {"PIS and COFINS",
     {{"IXMLPIS", 4}, {"IXMLPISAliq", 8}, {"IXMLPISQtde", 8}, {"IXMLPISNT", 2}, {"IXMLPISOutr", 12},
      {"IXMLPISST", 10}, {"IXMLCOFINS", 4}, {"IXMLCOFINSAliq", 8}, {"IXMLCOFINSQtde", 8}, {"IXMLCOFINSNT", 2},
      {"IXMLCOFINSOutr", 12}, {"IXMLCOFINSST", 10}}},
    {"totals", {{"IXMLTotal", 3}, {"IXMLICMSTot", 28}, {"IXMLISSQNtot", 10}, {"IXMLRetTrib", 14}}},
    {"transport and billing",
     {{"IXMLTransp", 11}, {"IXMLTransporta", 14}, {"IXMLRetTransp", 12}, {"IXMLTVeiculo", 6},
      {"IXMLTVeiculoList", 3}, {"IXMLVolList", 3}, {"IXMLVol", 13}, {"IXMLLacresList", 3}, {"IXMLLacres", 2},
      {"IXMLCobr", 2}, {"IXMLFat", 8}, {"IXMLDup", 6}}},
    {"additional information, export, purchase, cane",
     {{"IXMLInfAdic", 7}, {"IXMLObsCont", 4}, {"IXMLObsFisco", 4}, {"IXMLProcRefList", 3}, {"IXMLProcRef", 4},
      {"IXMLExporta", 4}, {"IXMLCompra", 6}, {"IXMLCana", 18}, {"IXMLForDiaList", 3}, {"IXMLForDia", 4},
      {"IXMLDeduc", 4}}},
    {"protocol", {{"IXMLTProtNFe", 4}, {"IXMLInfProt", 18}}},
    {"signature",
     {{"IXMLSignatureType", 5}, {"IXMLSignedInfoType", 5}, {"IXMLCanonicalizationMethod", 2},
      {"IXMLSignatureMethod", 2}, {"IXMLReferenceType", 10}, {"IXMLTransformsType", 3}, {"IXMLTransformType", 5},
      {"IXMLDigestMethod", 2}, {"IXMLSignatureValueType", 2}, {"IXMLKeyInfoType", 3}, {"IXMLX509DataType", 2}}},
};

// Types per group, as the layout counts its classes.
const std::map<std::string, int> kTypesPerGroup = {
    {"root", 3}, {"identification", 6}, {"parties and places", 6}, {"items", 12}, {"tax group and ICMS", 11},
    {"partition, ST, Simples Nacional", 8}, {"IPI, II, ISSQN", 5}, {"PIS and COFINS", 12}, {"totals", 4},
    {"transport and billing", 12}, {"additional information, export, purchase, cane", 11}, {"protocol", 2},
    {"signature", 11},
};

using xml_fixture::Ops;

// Checks the registered interfaces on their own first, for unique names and the split by kind, and
// then looks up each expected name and compares its operation count.
TEST(ProcNFe200Table, EveryInterfaceHasTheOperationsOfTheLayout) {
    const auto& layout = procNFe_v200::LayoutInfo();
    EXPECT_STREQ(layout.Unit, "procNFe_v200");
    EXPECT_STREQ(layout.NamespaceURI, "http://www.portalfiscal.inf.br/nfe");
    EXPECT_EQ(layout.Count, 103);
    std::set<std::string> seen;
    std::map<TIntfKind, int> kinds;
    for (int k = 0; k < layout.Count; ++k) {
        // insert reports false in second when the name is already in the set, so a repeated name
        // fails here. The lookups by name below rely on names being unique.
        EXPECT_TRUE(seen.insert(layout.Interfaces[k].Name).second);
        ++kinds[layout.Interfaces[k].Kind];
    }
    // The four expected numbers add up to 103, the size of the table, so an entry of another kind
    // would leave one of them short. operator[] creates a missing key with 0, which is why the
    // TextList check works although no entry has that kind.
    EXPECT_EQ(kinds[TIntfKind::Node], 92);
    EXPECT_EQ(kinds[TIntfKind::List], 9);
    EXPECT_EQ(kinds[TIntfKind::Collection], 2);
    EXPECT_EQ(kinds[TIntfKind::TextList], 0);

    int types = 0;
    for (const auto& [group, counts] : kGroups) {
        SCOPED_TRACE(group);
        // A std::map silently drops a repeated key, so a name written twice inside one group would
        // shrink counts; the separate figure in kTypesPerGroup catches that. at throws if the
        // group name has no entry there.
        EXPECT_EQ(int(counts.size()), kTypesPerGroup.at(group));
        for (const auto& [name, count] : counts) {
            ++types;
            // Find gives a null pointer for an unknown name. The failure is recorded and the loop
            // goes on, so one run reports each missing interface and the pointer is not
            // dereferenced.
            const auto* i = layout.Find(name);
            if (!i) {
                ADD_FAILURE() << "missing: " << name;
                continue;
            }
            EXPECT_EQ(i->OpCount, count) << name << ": " << Ops(*i);
        }
    }
    // The group sizes 3+6+6+12+11+8+5+12+4+12+11+2+11 make 103. As the names differ between groups
    // and each is looked up above, an equal total means the layout holds no interface that the
    // groups leave out.
    EXPECT_EQ(types, layout.Count);
}

// The shared fixture helper applies the rules to the whole table, and the second argument picks
// the naming rule for item reads. The 3.10 binding reads the items of Transforms through Get_Item
// instead, so this argument depends on the version.
TEST(ProcNFe200Table, ReadsComeFirstNamesFollowTheXmlNamesTargetsExist) {
    // Item reads are named after the item: Get_Transform, Get_XPath.
    xml_fixture::ExpectFrameOrderAndNames(procNFe_v200::LayoutInfo(), xml_fixture::TItemReads::NamedAfterTheItem);
}

TEST(ProcNFe200Table, SlotOrderOfTellingInterfaces) {
    const auto& layout = procNFe_v200::LayoutInfo();
    // Each string is the full operation list in slot order, joined by single spaces, so a moved,
    // missing or added operation fails the comparison. The compiler joins the literal pieces of an
    // entry, hence the space at the end of each continued piece. IXMLIde has 22 reads but 21
    // writes, because the list NFref has no setter; that gives the 43 in kGroups.
    const std::pair<const char*, const char*> cases[] = {
        // dhEmi where the layout has dEmi; the exit date and time as two leaves; NFref in place
        {"IXMLIde", "Get_CUF Get_CNF Get_NatOp Get_IndPag Get_Mod Get_Serie Get_NNF Get_DhEmi Get_DSaiEnt "
                    "Get_HSaiEnt Get_TpNF Get_CMunFG Get_NFref Get_TpImp Get_TpEmis Get_CDV Get_TpAmb "
                    "Get_FinNFe Get_ProcEmi Get_VerProc Get_DhCont Get_XJust "
                    "Set_CUF Set_CNF Set_NatOp Set_IndPag Set_Mod Set_Serie Set_NNF Set_DhEmi Set_DSaiEnt "
                    "Set_HSaiEnt Set_TpNF Set_CMunFG Set_TpImp Set_TpEmis Set_CDV Set_TpAmb Set_FinNFe "
                    "Set_ProcEmi Set_VerProc Set_DhCont Set_XJust"},
        {"IXMLAvulsa", "Get_CNPJ Get_XOrgao Get_Matr Get_XAgente Get_Fone Get_UF Get_NDAR Get_DhEmi Get_VDAR "
                       "Get_RepEmi Get_DPag Set_CNPJ Set_XOrgao Set_Matr Set_XAgente Set_Fone Set_UF Set_NDAR "
                       "Set_DhEmi Set_VDAR Set_RepEmi Set_DPag"},
        {"IXMLInfNFe", "Get_Versao Get_Id Get_Ide Get_Emit Get_Avulsa Get_Dest Get_Retirada Get_Entrega Get_Det "
                       "Get_Total Get_Transp Get_Cobr Get_InfAdic Get_Exporta Get_Compra Get_Cana Set_Versao Set_Id"},
        {"IXMLDet", "Get_NItem Get_Prod Get_Imposto Get_InfAdProd Set_NItem Set_InfAdProd"},
        {"IXMLImposto", "Get_ICMS Get_IPI Get_II Get_ISSQN Get_PIS Get_PISST Get_COFINS Get_COFINSST"},
        {"IXMLICMS40", "Get_Orig Get_CST Get_VICMS Get_MotDesICMS Set_Orig Set_CST Set_VICMS Set_MotDesICMS"},
        {"IXMLICMS51", "Get_Orig Get_CST Get_ModBC Get_PRedBC Get_VBC Get_PICMS Get_VICMS Set_Orig Set_CST "
                       "Set_ModBC Set_PRedBC Set_VBC Set_PICMS Set_VICMS"},
        {"IXMLICMS90", "Get_Orig Get_CST Get_ModBC Get_VBC Get_PRedBC Get_PICMS Get_VICMS Get_ModBCST Get_PMVAST "
                       "Get_PRedBCST Get_VBCST Get_PICMSST Get_VICMSST Set_Orig Set_CST Set_ModBC Set_VBC "
                       "Set_PRedBC Set_PICMS Set_VICMS Set_ModBCST Set_PMVAST Set_PRedBCST Set_VBCST "
                       "Set_PICMSST Set_VICMSST"},
        {"IXMLIPI", "Get_ClEnq Get_CNPJProd Get_CSelo Get_QSelo Get_CEnq Get_IPITrib Get_IPINT Set_ClEnq "
                    "Set_CNPJProd Set_CSelo Set_QSelo Set_CEnq"},
        {"IXMLISSQN", "Get_VBC Get_VAliq Get_VISSQN Get_CMunFG Get_CListServ Get_CSitTrib Set_VBC Set_VAliq "
                      "Set_VISSQN Set_CMunFG Set_CListServ Set_CSitTrib"},
        {"IXMLICMSTot", "Get_VBC Get_VICMS Get_VBCST Get_VST Get_VProd Get_VFrete Get_VSeg Get_VDesc Get_VII "
                        "Get_VIPI Get_VPIS Get_VCOFINS Get_VOutro Get_VNF Set_VBC Set_VICMS Set_VBCST Set_VST "
                        "Set_VProd Set_VFrete Set_VSeg Set_VDesc Set_VII Set_VIPI Set_VPIS Set_VCOFINS "
                        "Set_VOutro Set_VNF"},
        {"IXMLInfAdic", "Get_InfAdFisco Get_InfCpl Get_ObsCont Get_ObsFisco Get_ProcRef Set_InfAdFisco Set_InfCpl"},
        {"IXMLCana", "Get_Safra Get_Ref Get_ForDia Get_QTotMes Get_QTotAnt Get_QTotGer Get_Deduc Get_VFor "
                     "Get_VTotDed Get_VLiqFor Set_Safra Set_Ref Set_QTotMes Set_QTotAnt Set_QTotGer Set_VFor "
                     "Set_VTotDed Set_VLiqFor"},
        {"IXMLTransformsType", "Get_Transform Add Insert"},
        {"IXMLTransformType", "Get_Algorithm Get_XPath Set_Algorithm Add Insert"},
        {"IXMLTProtNFe", "Get_Versao Get_InfProt Get_Signature Set_Versao"},
    };
    for (const auto& [name, ops] : cases) {
        const auto* i = layout.Find(name);
        ASSERT_TRUE(i) << name;
        EXPECT_EQ(Ops(*i), ops) << name;
    }
    // Ops is indexed from zero in slot order: Get_IPI is slot 1 of IXMLImposto and Get_ProcRef
    // slot 4 of IXMLInfAdic, so a read inserted before them shifts these indexes. Target names the
    // interface the read returns, which for the repeated procRef is the list type and not the type
    // of one item.
    EXPECT_STREQ(layout.Find("IXMLEmit")->Ops[4].Target, "IXMLTEnderEmi");
    EXPECT_STREQ(layout.Find("IXMLDest")->Ops[3].Target, "IXMLTEndereco");
    EXPECT_STREQ(layout.Find("IXMLImposto")->Ops[1].Target, "IXMLIPI");
    EXPECT_STREQ(layout.Find("IXMLInfAdic")->Ops[4].Target, "IXMLProcRefList");
}

}  // namespace
