// The NF-e 3.10 table against the layout: every interface with its count of own operations, the
// totals of each group of types, slot order of the telling interfaces and operation names.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "src/xml_bindings/procNFe_v310/procNFe_v310.h"
#include "tests/support/XmlFixture.h"

namespace {

// Own operations per interface, grouped as the layout's groups of types.
const std::vector<std::pair<const char*, std::map<std::string, int>>> kGroups = {
    {"root", {{"IXMLTNfeProc", 4}, {"IXMLTNFe", 2}, {"IXMLInfNFe", 20}}},
    {"identification and parties",
     {{"IXMLIde", 47}, {"IXMLNFref", 7}, {"IXMLNFrefList", 3}, {"IXMLRefNF", 12}, {"IXMLRefNFP", 16},
      {"IXMLRefECF", 6}, {"IXMLEmit", 19}, {"IXMLTEnderEmi", 22}, {"IXMLAvulsa", 22}, {"IXMLDest", 19},
      {"IXMLTEndereco", 22}, {"IXMLTLocal", 18}, {"IXMLAutXML", 4}}},
    {"items and products",
     {{"IXMLDet", 7}, {"IXMLDetList", 3}, {"IXMLProd", 53}, {"IXMLDI", 23}, {"IXMLAdi", 10},
      {"IXMLDetExport", 3}, {"IXMLDetExportList", 3}, {"IXMLExportInd", 6}, {"IXMLVeicProd", 48},
      {"IXMLMed", 10}, {"IXMLMedList", 3}, {"IXMLArma", 8}, {"IXMLArmaList", 3}, {"IXMLComb", 11},
      {"IXMLCIDE", 6}, {"IXMLNVEList", 3}}},
    {"ICMS",
     {{"IXMLImposto", 10}, {"IXMLICMS", 17}, {"IXMLICMS00", 12}, {"IXMLICMS10", 24}, {"IXMLICMS20", 18},
      {"IXMLICMS30", 20}, {"IXMLICMS40", 8}, {"IXMLICMS51", 20}, {"IXMLICMS60", 8}, {"IXMLICMS70", 30},
      {"IXMLICMS90", 30}, {"IXMLICMSPart", 30}, {"IXMLICMSST", 12}}},
    {"Simples Nacional, IPI, II, ISSQN",
     {{"IXMLICMSSN101", 8}, {"IXMLICMSSN102", 4}, {"IXMLICMSSN201", 20}, {"IXMLICMSSN202", 16},
      {"IXMLICMSSN500", 8}, {"IXMLICMSSN900", 30}, {"IXMLTIpi", 12}, {"IXMLIPITrib", 12}, {"IXMLIPINT", 2},
      {"IXMLII", 8}, {"IXMLISSQN", 32}}},
    {"PIS, COFINS, returned IPI, totals",
     {{"IXMLPIS", 4}, {"IXMLPISAliq", 8}, {"IXMLPISQtde", 8}, {"IXMLPISNT", 2}, {"IXMLPISOutr", 12},
      {"IXMLPISST", 10}, {"IXMLCOFINS", 4}, {"IXMLCOFINSAliq", 8}, {"IXMLCOFINSQtde", 8}, {"IXMLCOFINSNT", 2},
      {"IXMLCOFINSOutr", 12}, {"IXMLCOFINSST", 10}, {"IXMLImpostoDevol", 3}, {"IXMLIPI", 2}, {"IXMLTotal", 3},
      {"IXMLICMSTot", 32}, {"IXMLISSQNtot", 24}, {"IXMLRetTrib", 14}}},
    {"transport, billing, payment, others",
     {{"IXMLTransp", 11}, {"IXMLTransporta", 14}, {"IXMLRetTransp", 12}, {"IXMLTVeiculo", 6},
      {"IXMLTVeiculoList", 3}, {"IXMLVol", 13}, {"IXMLVolList", 3}, {"IXMLLacres", 2}, {"IXMLLacresList", 3},
      {"IXMLCobr", 2}, {"IXMLFat", 8}, {"IXMLDup", 6}, {"IXMLPag", 5}, {"IXMLCard", 6}, {"IXMLInfAdic", 7},
      {"IXMLObsCont", 4}, {"IXMLObsFisco", 4}, {"IXMLProcRef", 4}, {"IXMLExporta", 6}, {"IXMLCompra", 6}}},
    {"cane, signature, protocol",
     {{"IXMLCana", 18}, {"IXMLForDia", 4}, {"IXMLForDiaList", 3}, {"IXMLDeduc", 4}, {"IXMLSignatureType", 5},
      {"IXMLSignedInfoType", 5}, {"IXMLCanonicalizationMethod", 2}, {"IXMLSignatureMethod", 2},
      {"IXMLReferenceType", 10}, {"IXMLTransformsType", 3}, {"IXMLTransformType", 5}, {"IXMLDigestMethod", 2},
      {"IXMLSignatureValueType", 2}, {"IXMLKeyInfoType", 3}, {"IXMLX509DataType", 2}, {"IXMLTProtNFe", 4},
      {"IXMLInfProt", 18}}},
};

// What the layout's groups add up to: types, and operations where the layout states them.
const std::map<std::string, std::pair<int, int>> kGroupTotals = {
    {"root", {3, 26}},
    {"identification and parties", {13, 217}},
    {"items and products", {16, 200}},
    {"ICMS", {13, 239}},
    {"Simples Nacional, IPI, II, ISSQN", {11, 152}},
    {"PIS, COFINS, returned IPI, totals", {18, 166}},
    {"transport, billing, payment, others", {20, 125}},
    {"cane, signature, protocol", {17, 92}},
};

using xml_fixture::Ops;

// Matches kGroups against LayoutInfo() in both directions. Each name in kGroups must be found with
// its count of operations, and because those 111 distinct names are as many as layout.Count, no
// interface can be left over that kGroups does not name. A new interface therefore needs a row in
// kGroups, new numbers in kGroupTotals and a new Count below.
TEST(ProcNFe310Table, EveryInterfaceHasTheOperationsOfTheLayout) {
    const auto& layout = procNFe_v310::LayoutInfo();
    EXPECT_STREQ(layout.Unit, "procNFe_v310");
    EXPECT_STREQ(layout.NamespaceURI, "http://www.portalfiscal.inf.br/nfe");
    EXPECT_EQ(layout.Count, 111);
    std::set<std::string> seen;
    // insert().second is false for a name already in the set, so a repeated interface is reported
    // here directly. The set holds std::string because a set of const char* would compare
    // addresses, not text.
    for (int k = 0; k < layout.Count; ++k) EXPECT_TRUE(seen.insert(layout.Interfaces[k].Name).second);

    int types = 0;
    for (const auto& [group, counts] : kGroups) {
        // Puts the group's name into the failure messages of this iteration; the totals at its end
        // print only numbers and could not be placed otherwise.
        SCOPED_TRACE(group);
        int ops = 0;
        for (const auto& [name, count] : counts) {
            const auto* i = layout.Find(name);
            // Counted before the lookup result is tested, so types ends as the number of rows in
            // kGroups, whatever the layout lacks.
            ++types;
            // An ASSERT would leave the test at the first missing name; recording the failure and
            // going on still checks the rest. The missing interface adds nothing to ops, so the
            // group's operation total falls short too.
            if (!i) {
                ADD_FAILURE() << "missing: " << name;
                continue;
            }
            EXPECT_EQ(i->OpCount, count) << name << ": " << Ops(*i);
            ops += i->OpCount;
        }
        // The size comes from kGroups itself, so this guards the test's own rows: a key written
        // twice in a map initializer is dropped silently and shows here as a size too small. The
        // next line adds up the counts found in the layout, for root 4 + 2 + 20 = 26. at() throws
        // for an unknown group, so the group names must be spelled alike in both tables.
        EXPECT_EQ(int(counts.size()), kGroupTotals.at(group).first);
        EXPECT_EQ(ops, kGroupTotals.at(group).second);
    }
    EXPECT_EQ(types, layout.Count);  // nothing declared beyond the layout
}

TEST(ProcNFe310Table, ReadsComeFirstNamesFollowTheXmlNamesTargetsExist) {
    xml_fixture::ExpectFrameOrderAndNames(procNFe_v310::LayoutInfo(), xml_fixture::TItemReads::GetItem);
}

// Compares complete operation lists in slot order. The rows share one shape: reads, then writes,
// then Add and Insert where the type is a list. Members that are objects or lists have a read and
// no write, so IXMLIde has 24 reads but 23 writes, 47 in all, as Get_NFref has no partner.
// IXMLICMS20 reads PRedBC before VBC and IXMLICMS90 the other way round, so one row cannot be
// copied from the other.
TEST(ProcNFe310Table, SlotOrderOfTellingInterfaces) {
    const auto& layout = procNFe_v310::LayoutInfo();
    // The expected text is compared whole. The compiler joins adjacent literals, so each break
    // needs its trailing space; without it two names would run together and the row would fail.
    const std::pair<const char*, const char*> cases[] = {
        // NFref is read after xJust, not at its place in the layout
        {"IXMLIde", "Get_CUF Get_CNF Get_NatOp Get_IndPag Get_Mod Get_Serie Get_NNF Get_DhEmi Get_DhSaiEnt "
                    "Get_TpNF Get_IdDest Get_CMunFG Get_TpImp Get_TpEmis Get_CDV Get_TpAmb Get_FinNFe "
                    "Get_IndFinal Get_IndPres Get_ProcEmi Get_VerProc Get_DhCont Get_XJust Get_NFref "
                    "Set_CUF Set_CNF Set_NatOp Set_IndPag Set_Mod Set_Serie Set_NNF Set_DhEmi Set_DhSaiEnt "
                    "Set_TpNF Set_IdDest Set_CMunFG Set_TpImp Set_TpEmis Set_CDV Set_TpAmb Set_FinNFe "
                    "Set_IndFinal Set_IndPres Set_ProcEmi Set_VerProc Set_DhCont Set_XJust"},
        {"IXMLTNFe", "Get_InfNFe Get_Signature"},
        {"IXMLInfNFe", "Get_Versao Get_Id Get_Ide Get_Emit Get_Avulsa Get_Dest Get_Retirada Get_Entrega "
                       "Get_AutXML Get_Det Get_Total Get_Transp Get_Cobr Get_Pag Get_InfAdic Get_Exporta "
                       "Get_Compra Get_Cana Set_Versao Set_Id"},
        {"IXMLDet", "Get_NItem Get_Prod Get_Imposto Get_ImpostoDevol Get_InfAdProd Set_NItem Set_InfAdProd"},
        {"IXMLImposto", "Get_VTotTrib Get_ICMS Get_IPI Get_II Get_ISSQN Get_PIS Get_PISST Get_COFINS "
                        "Get_COFINSST Set_VTotTrib"},
        {"IXMLICMS20", "Get_Orig Get_CST Get_ModBC Get_PRedBC Get_VBC Get_PICMS Get_VICMS Get_VICMSDeson "
                       "Get_MotDesICMS Set_Orig Set_CST Set_ModBC Set_PRedBC Set_VBC Set_PICMS Set_VICMS "
                       "Set_VICMSDeson Set_MotDesICMS"},
        {"IXMLICMS40", "Get_Orig Get_CST Get_VICMSDeson Get_MotDesICMS Set_Orig Set_CST Set_VICMSDeson "
                       "Set_MotDesICMS"},
        {"IXMLICMS51", "Get_Orig Get_CST Get_ModBC Get_PRedBC Get_VBC Get_PICMS Get_VICMSOp Get_PDif "
                       "Get_VICMSDif Get_VICMS Set_Orig Set_CST Set_ModBC Set_PRedBC Set_VBC Set_PICMS "
                       "Set_VICMSOp Set_PDif Set_VICMSDif Set_VICMS"},
        {"IXMLICMS90", "Get_Orig Get_CST Get_ModBC Get_VBC Get_PRedBC Get_PICMS Get_VICMS Get_ModBCST "
                       "Get_PMVAST Get_PRedBCST Get_VBCST Get_PICMSST Get_VICMSST Get_VICMSDeson Get_MotDesICMS "
                       "Set_Orig Set_CST Set_ModBC Set_VBC Set_PRedBC Set_PICMS Set_VICMS Set_ModBCST "
                       "Set_PMVAST Set_PRedBCST Set_VBCST Set_PICMSST Set_VICMSST Set_VICMSDeson Set_MotDesICMS"},
        {"IXMLTIpi", "Get_ClEnq Get_CNPJProd Get_CSelo Get_QSelo Get_CEnq Get_IPITrib Get_IPINT Set_ClEnq "
                     "Set_CNPJProd Set_CSelo Set_QSelo Set_CEnq"},
        {"IXMLICMSTot", "Get_VBC Get_VICMS Get_VICMSDeson Get_VBCST Get_VST Get_VProd Get_VFrete Get_VSeg "
                        "Get_VDesc Get_VII Get_VIPI Get_VPIS Get_VCOFINS Get_VOutro Get_VNF Get_VTotTrib "
                        "Set_VBC Set_VICMS Set_VICMSDeson Set_VBCST Set_VST Set_VProd Set_VFrete Set_VSeg "
                        "Set_VDesc Set_VII Set_VIPI Set_VPIS Set_VCOFINS Set_VOutro Set_VNF Set_VTotTrib"},
        {"IXMLCobr", "Get_Fat Get_Dup"},
        {"IXMLInfAdic", "Get_InfAdFisco Get_InfCpl Get_ObsCont Get_ObsFisco Get_ProcRef Set_InfAdFisco Set_InfCpl"},
        {"IXMLCana", "Get_Safra Get_Ref Get_ForDia Get_QTotMes Get_QTotAnt Get_QTotGer Get_Deduc Get_VFor "
                     "Get_VTotDed Get_VLiqFor Set_Safra Set_Ref Set_QTotMes Set_QTotAnt Set_QTotGer Set_VFor "
                     "Set_VTotDed Set_VLiqFor"},
        {"IXMLTransformsType", "Get_Item Add Insert"},
        {"IXMLTransformType", "Get_Algorithm Get_Item Set_Algorithm Add Insert"},
        {"IXMLTProtNFe", "Get_Versao Get_InfProt Get_Signature Set_Versao"},
    };
    for (const auto& [name, ops] : cases) {
        const auto* i = layout.Find(name);
        // ASSERT because i is dereferenced on the next line; a missing interface ends the test
        // here and the later rows are not run.
        ASSERT_TRUE(i) << name;
        EXPECT_EQ(Ops(*i), ops) << name;
    }
    // Types that share a class: the element names differ, the interface is one.
    const auto* inf = layout.Find("IXMLInfNFe");
    ASSERT_TRUE(inf);
    // Slots count from 0 in the order listed for IXMLInfNFe above: Versao 0, Id 1, Ide 2, Emit 3,
    // Avulsa 4, Dest 5, so 6 is Get_Retirada and 7 is Get_Entrega. A member inserted before them
    // shifts both indexes.
    EXPECT_STREQ(inf->Ops[6].Target, "IXMLTLocal");
    EXPECT_STREQ(inf->Ops[7].Target, "IXMLTLocal");
    const auto* transp = layout.Find("IXMLTransp");
    ASSERT_TRUE(transp);
    // IXMLTransp has no row in cases, so this test pins its order through two slots: a single
    // vehicle in slot 3 and a list of the same type in slot 4.
    EXPECT_STREQ(transp->Ops[3].Target, "IXMLTVeiculo");
    EXPECT_STREQ(transp->Ops[4].Target, "IXMLTVeiculoList");
    // The item's IPI and the returned IPI are different types.
    EXPECT_STREQ(layout.Find("IXMLImposto")->Ops[2].Target, "IXMLTIpi");
    // IXMLIPI is the small type with 2 operations, IXMLTIpi the one with 12. The names are easy to
    // swap, and a swapped target would give the caller an interface with other members.
    EXPECT_STREQ(layout.Find("IXMLImpostoDevol")->Ops[1].Target, "IXMLIPI");
}

}  // namespace
