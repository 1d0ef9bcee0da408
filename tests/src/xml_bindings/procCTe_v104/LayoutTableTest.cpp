// The CT-e 1.04 table against the layout: every interface, its count of own operations, slot order
// and operation names.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "src/xml_bindings/procCTe_v104/procCTe_v104.h"
#include "tests/support/XmlFixture.h"

using xml_binding::TIntfKind;

namespace {

// The number adds up getters, setters and the adding operations. In the slot listings below, a
// member that returns another interface has a getter but no setter, so a total need not be twice
// the number of members: IXMLToma4 has nine reads and eight writes, because Get_EnderToma has no
// Set_EnderToma, which makes 17. The entries ending in List have 3. A key typed twice would
// silently collapse into one entry, so look for the name before adding one.
const std::map<std::string, int> kOwnOperations = {
    // document root
    {"IXMLCteProc", 4}, {"IXMLTCTe", 2}, {"IXMLInfCte", 16},
    // identification and complements
    {"IXMLIde", 66}, {"IXMLToma03", 2}, {"IXMLToma4", 17}, {"IXMLTEndereco", 20}, {"IXMLCompl", 16},
    {"IXMLFluxo", 7}, {"IXMLPass", 2}, {"IXMLPassList", 3}, {"IXMLEntrega", 6}, {"IXMLSemData", 2},
    {"IXMLComData", 4}, {"IXMLNoPeriodo", 6}, {"IXMLSemHora", 2}, {"IXMLComHora", 4},
    {"IXMLNoInter", 6}, {"IXMLObsCont", 4}, {"IXMLObsFisco", 4},
    // parties
    {"IXMLEmit", 9}, {"IXMLTEndeEmi", 18}, {"IXMLRem", 18}, {"IXMLInfNF", 31}, {"IXMLInfNFList", 3},
    {"IXMLTEndReEnt", 20}, {"IXMLInfNFe", 4}, {"IXMLInfNFeList", 3}, {"IXMLInfOutros", 10},
    {"IXMLInfOutrosList", 3}, {"IXMLExped", 13}, {"IXMLReceb", 13}, {"IXMLDest", 16},
    // service values and taxes
    {"IXMLVPrest", 5}, {"IXMLCompList", 3}, {"IXMLComp", 4}, {"IXMLImp", 5}, {"IXMLTImp", 7},
    {"IXMLICMS00", 8}, {"IXMLICMS20", 10}, {"IXMLICMS45", 2}, {"IXMLICMS60", 10}, {"IXMLICMS90", 12},
    {"IXMLICMSOutraUF", 10}, {"IXMLICMSSN", 2},
    // normal CT-e: cargo and documents
    {"IXMLInfCTeNorm", 9}, {"IXMLInfCarga", 7}, {"IXMLInfQ", 6}, {"IXMLInfQList", 3},
    {"IXMLContQt", 5}, {"IXMLContQtList", 3}, {"IXMLLacContQt", 2}, {"IXMLLacContQtList", 3},
    {"IXMLDocAnt", 3}, {"IXMLEmiDocAnt", 11}, {"IXMLIdDocAnt", 2}, {"IXMLIdDocAntList", 3},
    {"IXMLIdDocAntPap", 10}, {"IXMLIdDocAntPapList", 3}, {"IXMLIdDocAntEle", 2},
    {"IXMLIdDocAntEleList", 3}, {"IXMLSeg", 10}, {"IXMLSegList", 3}, {"IXMLInfModal", 2},
    {"IXMLPeri", 14}, {"IXMLPeriList", 3}, {"IXMLVeicNovos", 12}, {"IXMLVeicNovosList", 3},
    // billing and substitution
    {"IXMLCobr", 2}, {"IXMLFat", 8}, {"IXMLDup", 6}, {"IXMLDupList", 3}, {"IXMLInfCteSub", 4},
    {"IXMLTomaICMS", 5}, {"IXMLRefNF", 14}, {"IXMLTomaNaoICMS", 2},
    // complement and annulment
    {"IXMLInfCteComp", 4}, {"IXMLVPresComp", 3}, {"IXMLCompComp", 4}, {"IXMLCompCompList", 3},
    {"IXMLImpComp", 5}, {"IXMLInfCteAnu", 4},
    // XML signature
    {"IXMLSignatureType", 5}, {"IXMLSignedInfoType", 5}, {"IXMLCanonicalizationMethod", 2},
    {"IXMLSignatureMethod", 2}, {"IXMLReferenceType", 10}, {"IXMLTransformsType", 3},
    {"IXMLTransformType", 5}, {"IXMLDigestMethod", 2}, {"IXMLSignatureValueType", 2},
    {"IXMLKeyInfoType", 3}, {"IXMLX509DataType", 2},
    // authorization protocol
    {"IXMLTProtCTe", 4}, {"IXMLInfProt", 18},
};

// Types whose own element is the collection of their items.
const std::set<std::string> kCollections = {"IXMLDocAnt", "IXMLTransformsType", "IXMLTransformType"};

using xml_fixture::Ops;

// The comparison runs both ways. The loop over the table finds interfaces that are unknown,
// repeated or of the wrong size or kind, and the closing loop over the map finds names the table
// lacks. These are expectations, not assertions, so one difference does not hide the next.
TEST(ProcCTe104Table, EveryInterfaceHasTheOperationsOfTheLayout) {
    const auto& layout = procCTe_v104::LayoutInfo();
    // STREQ compares the characters; a plain EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(layout.NamespaceURI, "http://www.portalfiscal.inf.br/cte");
    std::set<std::string> seen;
    for (int k = 0; k < layout.Count; ++k) {
        const auto& i = layout.Interfaces[k];
        // insert gives false in second when the name is already in the set. Names have to be
        // unique because the map here and Find in the last test both look an interface up by name.
        EXPECT_TRUE(seen.insert(i.Name).second) << "declared twice: " << i.Name;
        auto want = kOwnOperations.find(i.Name);
        // end() must not be dereferenced, so an unknown name is recorded as a failure and skipped
        // before its count is read.
        if (want == kOwnOperations.end()) {
            ADD_FAILURE() << "not in the layout: " << i.Name;
            continue;
        }
        // The operations are printed with the failure because a wrong count alone does not tell
        // which one is extra or absent.
        EXPECT_EQ(i.OpCount, want->second) << i.Name << ": " << Ops(i);
        bool listName = std::string(i.Name).ends_with("List");
        // Comparing two booleans checks both directions: a name ending in List must be of kind
        // List, and no other name may be. IXMLCompList has to be a list, while IXMLCompl lacks the
        // suffix and has to be something else.
        EXPECT_EQ(i.Kind == TIntfKind::List, listName) << i.Name;
        // Also a check in both directions. The collections cannot be told by a suffix, so the set
        // names them, and count gives 1 for a member and 0 otherwise.
        EXPECT_EQ(i.Kind == TIntfKind::Collection, kCollections.count(i.Name) == 1) << i.Name;
    }
    for (const auto& [name, count] : kOwnOperations)
        EXPECT_TRUE(seen.count(name)) << "missing: " << name;
}

TEST(ProcCTe104Table, ReadsComeFirstAndNamesFollowTheXmlNames) {
    // Item getters too: Get_EmiDocAnt, Get_Transform, Get_XPath.
    xml_fixture::ExpectFrameOrderAndNames(procCTe_v104::LayoutInfo(), xml_fixture::TItemReads::NamedAfterTheItem);
}

// Slot order where a member order or a shape is easy to get wrong.
TEST(ProcCTe104Table, SlotOrderOfTellingInterfaces) {
    const auto& layout = procCTe_v104::LayoutInfo();
    // The second string is the whole operation list, separated by single spaces. Adjacent literals
    // are joined by the compiler, so a literal that is continued on the next line needs its
    // trailing space.
    const std::pair<const char*, const char*> cases[] = {
        {"IXMLCteProc", "Get_Versao Get_CTe Get_ProtCTe Set_Versao"},
        {"IXMLTCTe", "Get_InfCte Get_Signature"},
        {"IXMLInfCte", "Get_Versao Get_Id Get_Ide Get_Compl Get_Emit Get_Rem Get_Exped Get_Receb Get_Dest "
                       "Get_VPrest Get_Imp Get_InfCTeNorm Get_InfCteComp Get_InfCteAnu Set_Versao Set_Id"},
        {"IXMLToma4", "Get_Toma Get_CNPJ Get_CPF Get_IE Get_XNome Get_XFant Get_Fone Get_EnderToma Get_Email "
                      "Set_Toma Set_CNPJ Set_CPF Set_IE Set_XNome Set_XFant Set_Fone Set_Email"},
        {"IXMLFluxo", "Get_XOrig Get_Pass Get_XDest Get_XRota Set_XOrig Set_XDest Set_XRota"},
        {"IXMLObsCont", "Get_XCampo Get_XTexto Set_XCampo Set_XTexto"},
        {"IXMLRem", "Get_CNPJ Get_CPF Get_IE Get_XNome Get_XFant Get_Fone Get_EnderReme Get_Email Get_InfNF "
                    "Get_InfNFe Get_InfOutros Set_CNPJ Set_CPF Set_IE Set_XNome Set_XFant Set_Fone Set_Email"},
        {"IXMLTEndeEmi", "Get_XLgr Get_Nro Get_XCpl Get_XBairro Get_CMun Get_XMun Get_CEP Get_UF Get_Fone "
                         "Set_XLgr Set_Nro Set_XCpl Set_XBairro Set_CMun Set_XMun Set_CEP Set_UF Set_Fone"},
        {"IXMLTEndReEnt", "Get_CNPJ Get_CPF Get_XNome Get_XLgr Get_Nro Get_XCpl Get_XBairro Get_CMun Get_XMun "
                          "Get_UF Set_CNPJ Set_CPF Set_XNome Set_XLgr Set_Nro Set_XCpl Set_XBairro Set_CMun "
                          "Set_XMun Set_UF"},
        {"IXMLICMS60", "Get_CST Get_VBCSTRet Get_VICMSSTRet Get_PICMSSTRet Get_VCred "
                       "Set_CST Set_VBCSTRet Set_VICMSSTRet Set_PICMSSTRet Set_VCred"},
        {"IXMLTImp", "Get_ICMS00 Get_ICMS20 Get_ICMS45 Get_ICMS60 Get_ICMS90 Get_ICMSOutraUF Get_ICMSSN"},
        {"IXMLInfCTeNorm", "Get_InfCarga Get_ContQt Get_DocAnt Get_Seg Get_InfModal Get_Peri Get_VeicNovos "
                           "Get_Cobr Get_InfCteSub"},
        {"IXMLContQt", "Get_NCont Get_LacContQt Get_DPrev Set_NCont Set_DPrev"},
        {"IXMLDocAnt", "Get_EmiDocAnt Add Insert"},
        {"IXMLIdDocAnt", "Get_IdDocAntPap Get_IdDocAntEle"},
        {"IXMLInfModal", "Get_VersaoModal Set_VersaoModal"},
        {"IXMLTomaICMS", "Get_RefNFe Get_RefNF Get_RefCte Set_RefNFe Set_RefCte"},
        {"IXMLImpComp", "Get_ICMSComp Get_VTotTrib Get_InfAdFisco Set_VTotTrib Set_InfAdFisco"},
        {"IXMLReferenceType", "Get_Id Get_URI Get_Type Get_Transforms Get_DigestMethod Get_DigestValue "
                              "Set_Id Set_URI Set_Type Set_DigestValue"},
        {"IXMLTransformsType", "Get_Transform Add Insert"},
        {"IXMLTransformType", "Get_Algorithm Get_XPath Set_Algorithm Add Insert"},
        {"IXMLInfProt", "Get_Id Get_TpAmb Get_VerAplic Get_ChCTe Get_DhRecbto Get_NProt Get_DigVal Get_CStat "
                        "Get_XMotivo Set_Id Set_TpAmb Set_VerAplic Set_ChCTe Set_DhRecbto Set_NProt "
                        "Set_DigVal Set_CStat Set_XMotivo"},
    };
    for (const auto& [name, ops] : cases) {
        const auto* i = layout.Find(name);
        // An assertion here, because the next line dereferences the pointer. A name that is not
        // found ends the test, and the cases after it are not checked.
        ASSERT_TRUE(i) << name;
        EXPECT_EQ(Ops(*i), ops);
    }
    // Shared types: one interface for several elements.
    EXPECT_STREQ(layout.Find("IXMLImpComp")->Ops[0].Target, "IXMLTImp");
    // Ops is indexed by slot from zero, so this is the sixteenth operation of IXMLInfNF. Inserting
    // an operation ahead of it moves the slot, and the index has to follow.
    EXPECT_STREQ(layout.Find("IXMLInfNF")->Ops[15].Target, "IXMLTEndReEnt");
    // Target names the interface an operation leads to. Slot 5 is the sixth of the thirteen
    // operations of IXMLExped.
    EXPECT_STREQ(layout.Find("IXMLExped")->Ops[5].Target, "IXMLTEndereco");
}

}  // namespace
