// The CT-e 2.00 table against the layout: the 97 view types in the module's order, each with its
// count of own operations, slot order and operation names.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "src/xml_bindings/procCTe_v200/procCTe_v200.h"
#include "tests/support/XmlFixture.h"

using xml_binding::TIntfKind;

namespace {

// Own operations: a read per member, then a write per attribute and text member (lists: Add,
// Insert, Get_Item; collections: reads with the item read, writes, then Add and Insert).
const std::vector<std::pair<std::string, int>> kViews = {
    // document header
    {"IXMLCteProc", 4}, {"IXMLTCTe", 2}, {"IXMLInfCte", 17}, {"IXMLIde", 66}, {"IXMLToma03", 2},
    {"IXMLToma4", 17}, {"IXMLTEndereco", 20}, {"IXMLCompl", 16}, {"IXMLFluxo", 7}, {"IXMLPass", 2},
    {"IXMLPassList", 3}, {"IXMLEntrega", 6}, {"IXMLSemData", 2}, {"IXMLComData", 4}, {"IXMLNoPeriodo", 6},
    {"IXMLSemHora", 2}, {"IXMLComHora", 4}, {"IXMLNoInter", 6}, {"IXMLObsCont", 4}, {"IXMLObsFisco", 4},
    {"IXMLEmit", 9}, {"IXMLTEndeEmi", 18}, {"IXMLRem", 16}, {"IXMLTEndReEnt", 20}, {"IXMLExped", 13},
    {"IXMLReceb", 13}, {"IXMLDest", 16}, {"IXMLVPrest", 5}, {"IXMLComp", 4}, {"IXMLCompList", 3},
    {"IXMLImp", 5}, {"IXMLTImp", 7}, {"IXMLICMS00", 8}, {"IXMLICMS20", 10}, {"IXMLICMS45", 2},
    {"IXMLICMS60", 10}, {"IXMLICMS90", 12}, {"IXMLICMSOutraUF", 10}, {"IXMLICMSSN", 2},
    // normal-document contents
    {"IXMLInfCTeNorm", 9}, {"IXMLInfCarga", 7}, {"IXMLInfQ", 6}, {"IXMLInfQList", 3}, {"IXMLInfDoc", 3},
    {"IXMLInfNF", 34}, {"IXMLInfNFList", 3}, {"IXMLTUnidadeTransp", 8}, {"IXMLTUnidadeTranspList", 3},
    {"IXMLLacUnidTransp", 2}, {"IXMLLacUnidTranspList", 3}, {"IXMLTUnidCarga", 7}, {"IXMLTUnidCargaList", 3},
    {"IXMLLacUnidCarga", 2}, {"IXMLLacUnidCargaList", 3}, {"IXMLInfNFe", 8}, {"IXMLInfNFeList", 3},
    {"IXMLInfOutros", 14}, {"IXMLInfOutrosList", 3}, {"IXMLDocAnt", 3}, {"IXMLEmiDocAnt", 11},
    {"IXMLIdDocAnt", 2}, {"IXMLIdDocAntList", 3}, {"IXMLIdDocAntPap", 10}, {"IXMLIdDocAntPapList", 3},
    {"IXMLIdDocAntEle", 2}, {"IXMLIdDocAntEleList", 3}, {"IXMLSeg", 10}, {"IXMLSegList", 3},
    {"IXMLInfModal", 2}, {"IXMLPeri", 14}, {"IXMLPeriList", 3}, {"IXMLVeicNovos", 12},
    {"IXMLVeicNovosList", 3}, {"IXMLCobr", 2}, {"IXMLFat", 8}, {"IXMLDup", 6}, {"IXMLDupList", 3},
    {"IXMLInfCteSub", 4}, {"IXMLTomaICMS", 5}, {"IXMLRefNF", 16}, {"IXMLTomaNaoICMS", 2},
    // complement, annulment, downloaders, signature and protocol
    {"IXMLInfCteComp", 2}, {"IXMLInfCteAnu", 4}, {"IXMLAutXML", 4}, {"IXMLSignatureType", 5},
    {"IXMLSignedInfoType", 5}, {"IXMLCanonicalizationMethod", 2}, {"IXMLSignatureMethod", 2},
    {"IXMLReferenceType", 10}, {"IXMLTransformsType", 3}, {"IXMLTransformType", 5}, {"IXMLDigestMethod", 2},
    {"IXMLSignatureValueType", 2}, {"IXMLKeyInfoType", 3}, {"IXMLX509DataType", 2}, {"IXMLTProtCTe", 4},
    {"IXMLInfProt", 18},
};

// These names lack the List ending, so the table test checks their kind against this set instead
// of by name. IXMLTransformType also carries an attribute, which makes its count 5 (Get_Algorithm,
// Get_Item, Set_Algorithm, Add, Insert) against 3 for the other two.
const std::set<std::string> kCollections = {"IXMLDocAnt", "IXMLTransformsType", "IXMLTransformType"};

using xml_fixture::Ops;

// Walks the module's table and kViews in step, so a view's index is part of what is tested: one
// view added in the middle shifts those after it and reports name mismatches from there on.
TEST(ProcCTe200Table, TheViewTypesInTheModulesOrder) {
    const auto& layout = procCTe_v200::LayoutInfo();
    EXPECT_STREQ(layout.NamespaceURI, "http://www.portalfiscal.inf.br/cte");
    // Both sizes are asserted, not just expected, because the loop below runs to layout.Count and
    // indexes kViews with the same k; a longer module table would read past the end of the vector.
    ASSERT_EQ(kViews.size(), 97u);
    ASSERT_EQ(layout.Count, 97);
    int lists = 0;
    for (int k = 0; k < layout.Count; ++k) {
        const auto& i = layout.Interfaces[k];
        EXPECT_EQ(i.Name, kViews[k].first) << "position " << k;
        // On a mismatch the message lists the operation names, which shows what is extra or
        // missing and not just the number.
        EXPECT_EQ(i.OpCount, kViews[k].second) << i.Name << ": " << Ops(i);
        // Compares two booleans, so it fails both ways: a List kind under another name, and a name
        // ending in List with another kind.
        EXPECT_EQ(i.Kind == TIntfKind::List, std::string(i.Name).ends_with("List")) << i.Name;
        EXPECT_EQ(i.Kind == TIntfKind::Collection, kCollections.count(i.Name) == 1) << i.Name;
        // The comparison adds 0 or 1, which counts the views of List kind for the total checked
        // after the loop.
        lists += i.Kind == TIntfKind::List;
    }
    EXPECT_EQ(lists, 17);
}

TEST(ProcCTe200Table, ReadsComeFirstAndNamesFollowTheXmlNames) {
    // The shared fixture does the checking; GetItem matches this module's name for the item read,
    // spelled Get_Item in the slot strings below for IXMLDocAnt and the transform views.
    xml_fixture::ExpectFrameOrderAndNames(procCTe_v200::LayoutInfo(), xml_fixture::TItemReads::GetItem);
}

// Slot order where the 2.00 layout differs from 1.04 or a member order is easy to get wrong.
TEST(ProcCTe200Table, SlotOrderOfTellingInterfaces) {
    const auto& layout = procCTe_v200::LayoutInfo();
    // Each string is the whole slot order, one space between names, reads before writes. Adjacent
    // literals join without a separator, so a line that continues must end in a space. Members
    // that are views have a read and no write: IXMLInfCte has 15 reads but only Set_Versao and
    // Set_Id, 17 in all, the count kViews gives it.
    const std::pair<const char*, const char*> cases[] = {
        {"IXMLInfCte", "Get_Versao Get_Id Get_Ide Get_Compl Get_Emit Get_Rem Get_Exped Get_Receb Get_Dest "
                       "Get_VPrest Get_Imp Get_InfCTeNorm Get_InfCteComp Get_InfCteAnu Get_AutXML Set_Versao Set_Id"},
        {"IXMLRem", "Get_CNPJ Get_CPF Get_IE Get_XNome Get_XFant Get_Fone Get_EnderReme Get_Email Get_LocColeta "
                    "Set_CNPJ Set_CPF Set_IE Set_XNome Set_XFant Set_Fone Set_Email"},
        {"IXMLInfCTeNorm", "Get_InfCarga Get_InfDoc Get_DocAnt Get_Seg Get_InfModal Get_Peri Get_VeicNovos "
                           "Get_Cobr Get_InfCteSub"},
        {"IXMLInfDoc", "Get_InfNF Get_InfNFe Get_InfOutros"},
        {"IXMLInfNFe", "Get_Chave Get_PIN Get_DPrev Get_InfUnidTransp Get_InfUnidCarga Set_Chave Set_PIN Set_DPrev"},
        {"IXMLTUnidadeTransp", "Get_TpUnidTransp Get_IdUnidTransp Get_LacUnidTransp Get_InfUnidCarga Get_QtdRat "
                               "Set_TpUnidTransp Set_IdUnidTransp Set_QtdRat"},
        {"IXMLTUnidCarga", "Get_TpUnidCarga Get_IdUnidCarga Get_LacUnidCarga Get_QtdRat "
                           "Set_TpUnidCarga Set_IdUnidCarga Set_QtdRat"},
        {"IXMLRefNF", "Get_CNPJ Get_CPF Get_Mod Get_Serie Get_Subserie Get_Nro Get_Valor Get_DEmi "
                      "Set_CNPJ Set_CPF Set_Mod Set_Serie Set_Subserie Set_Nro Set_Valor Set_DEmi"},
        {"IXMLICMS60", "Get_CST Get_VBCSTRet Get_VICMSSTRet Get_PICMSSTRet Get_VCred "
                       "Set_CST Set_VBCSTRet Set_VICMSSTRet Set_PICMSSTRet Set_VCred"},
        {"IXMLInfCteComp", "Get_Chave Set_Chave"},
        {"IXMLAutXML", "Get_CNPJ Get_CPF Set_CNPJ Set_CPF"},
        {"IXMLDocAnt", "Get_Item Add Insert"},
        {"IXMLTransformsType", "Get_Item Add Insert"},
        {"IXMLTransformType", "Get_Algorithm Get_Item Set_Algorithm Add Insert"},
        {"IXMLTProtCTe", "Get_Versao Get_InfProt Get_Signature Set_Versao"},
    };
    for (const auto& [name, ops] : cases) {
        const auto* i = layout.Find(name);
        // Asserted because the comparison that follows dereferences the pointer.
        ASSERT_TRUE(i) << name;
        // Comparing the joined names as one text pins names, order and number of slots together;
        // after a mismatch the remaining cases still run.
        EXPECT_EQ(Ops(*i), ops);
    }
    // One list type for every parent of infUnidCarga.
    for (const char* owner : {"IXMLInfNF", "IXMLTUnidadeTransp", "IXMLInfNFe", "IXMLInfOutros"}) {
        const auto* i = layout.Find(owner);
        bool found = false;
        // Name and target must match on the same operation, so a Get_InfUnidCarga that returns
        // some other list type leaves found false. The position of the slot does not matter here.
        for (int o = 0; o < i->OpCount; ++o)
            found |= std::string(i->Ops[o].Name) == "Get_InfUnidCarga" &&
                     std::string(i->Ops[o].Target) == "IXMLTUnidCargaList";
        EXPECT_TRUE(found) << owner;
    }
}

}  // namespace
