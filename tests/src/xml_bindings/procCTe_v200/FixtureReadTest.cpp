// Reading a real-shaped processed CT-e 2.00 the way the imports do: their document options,
// whitespace kept, every value compared with the text of the file.
#include <gtest/gtest.h>

#include "platform/xml/XMLDoc.h"
#include "src/xml_bindings/procCTe_v200/procCTe_v200.h"
#include "tests/support/XmlFixture.h"

using namespace procCTe_v200;

namespace {

using R = std::shared_ptr<IXMLCteProc>;
using Row = xml_fixture::TRow<R>;
// These macros are plain text and need a variable r where they are expanded. The test body has
// none: they are used only inside ROW, which supplies it. A row therefore walks down from the root
// again and keeps no interface from the row before.
#define INF r->Get_CTe()->Get_InfCte()
#define IDE INF->Get_Ide()
#define REM INF->Get_Rem()
#define NORM INF->Get_InfCTeNorm()
// Expands through NORM and INF, so a change to either of those also moves the rows that use this
// one.
#define DOC NORM->Get_InfDoc()
// Stops at the group that holds the tax situations; the row itself picks the situation, such as
// Get_ICMS20.
#define ICMS INF->Get_Imp()->Get_ICMS()
// The signature over the CT-e, found below CTe. Its reference URI carries the access key, while
// that of PSIG carries the protocol's Id.
#define SIG r->Get_CTe()->Get_Signature()
#define PSIG r->Get_ProtCTe()->Get_Signature()
#define PROT r->Get_ProtCTe()->Get_InfProt()
// Rows compare text, so counts are turned into strings: a list of two items is expected as "2".
// Being a macro with a parameter, it is replaced only where a parenthesis follows the N.
#define N(x) std::to_string(x)

// The test has two halves. First the rows read values from all over the document and compare them
// as text. Then the node counts and the full XML show that this reading changed nothing, although
// several rows ask for members the document does not have.
TEST(ProcCTe200Fixture, PackagingSupplyTransportReadsAsStored) {
    // The getter GetcteProc200 is handed over as the way to obtain the root. The result keeps the
    // root, the document and the text of the file together, and the last check needs the latter
    // two.
    const auto l = xml_fixture::LoadLikeTheImport("cte", "cteProc_v200_embalagens.xml", GetcteProc200);
    const R root = l.root;
    // The access key appears in three places: alone in the protocol, after "CTe" in the Id of
    // infCte, and after "#CTe" in the signature's reference. Its digits repeat values checked in
    // other rows: 41, then 1403 for March 2014, the issuer's CNPJ 12958437000111, model 57, series
    // 001, number 000018734, emission type 1, code 60357129 and check digit 0. Changing one of
    // these in the fixture means changing the key and its copies.
    const char* key = "41140312958437000111570010000187341603571290";

    // Values are compared as stored, so "20.00" and "6240.0000" keep their zeros. An expected
    // empty string stands for a member that is absent, as with Get_Toma4 or Get_ICMS00. Lists are
    // read with Items(n), whereas docAnt is itself the collection and uses Get_Item(n), both from
    // zero. A list counts only the children of its own parent: the second invoice has 0
    // infUnidCarga directly below it, yet its infUnidTransp holds one, PLT-0048.
    const std::vector<Row> rows = {
        ROW(r->Get_Versao(), "2.00"),
        ROW(INF->Get_Versao(), "2.00"),
        ROW(INF->Get_Id(), "CTe41140312958437000111570010000187341603571290"),
        // ide
        ROW(IDE->Get_CUF(), "41"),
        ROW(IDE->Get_CCT(), "60357129"),
        ROW(IDE->Get_CFOP(), "6352"),
        ROW(IDE->Get_Mod(), "57"),
        ROW(IDE->Get_Serie(), "1"),
        ROW(IDE->Get_NCT(), "18734"),
        ROW(IDE->Get_DhEmi(), "2014-03-11T16:42:07"),
        ROW(IDE->Get_TpEmis(), "1"),
        ROW(IDE->Get_CDV(), "0"),
        ROW(IDE->Get_VerProc(), "TMS 3.8.2"),
        ROW(IDE->Get_XMunEnv(), "CURITIBA"),
        ROW(IDE->Get_TpServ(), "0"),
        ROW(IDE->Get_CMunIni(), "4101804"),
        ROW(IDE->Get_UFIni(), "PR"),
        ROW(IDE->Get_CMunFim(), "5002704"),
        ROW(IDE->Get_XMunFim(), "CAMPO GRANDE"),
        ROW(IDE->Get_UFFim(), "MS"),
        ROW(IDE->Get_Retira(), "1"),
        ROW(IDE->Get_XDetRetira(), ""),
        ROW(IDE->Get_Toma03()->Get_Toma(), "3"),
        ROW(IDE->Get_Toma4()->Get_CNPJ(), ""),  // the other alternative: absent
        // compl
        ROW(INF->Get_Compl()->Get_Fluxo()->Get_XOrig(), "CWB"),
        ROW(N(INF->Get_Compl()->Get_Fluxo()->Get_Pass()->Count()), "2"),
        ROW(INF->Get_Compl()->Get_Fluxo()->Get_Pass()->Items(1)->Get_XPass(), "DOU"),
        ROW(INF->Get_Compl()->Get_Fluxo()->Get_XRota(), "SUL-CO 04"),
        ROW(INF->Get_Compl()->Get_Entrega()->Get_NoPeriodo()->Get_DFim(), "2014-03-15"),
        ROW(INF->Get_Compl()->Get_Entrega()->Get_NoInter()->Get_HIni(), "07:00:00"),
        ROW(INF->Get_Compl()->Get_DestCalc(), "CAMPO GRANDE"),
        ROW(INF->Get_Compl()->Get_ObsCont()->Get_XCampo(), "PEDIDO"),
        ROW(INF->Get_Compl()->Get_ObsCont()->Get_XTexto(), "PC 2014/00871"),
        ROW(INF->Get_Compl()->Get_ObsFisco()->Get_XTexto(), "Base reduzida conforme item 1-A do Anexo II"),
        // parties
        ROW(INF->Get_Emit()->Get_CNPJ(), "12958437000111"),
        ROW(INF->Get_Emit()->Get_XNome(), "Expresso Araucaria Transportes Ltda"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_CEP(), "81720000"),
        ROW(REM->Get_CNPJ(), "61720458000100"),
        ROW(REM->Get_EnderReme()->Get_Nro(), "BR-476 Km 18"),
        ROW(REM->Get_Email(), "expedicao@plastipack.example"),
        ROW(REM->Get_LocColeta()->Get_CNPJ(), "61720458000452"),
        ROW(REM->Get_LocColeta()->Get_XMun(), "SAO JOSE DOS PINHAIS"),
        ROW(INF->Get_Exped()->Get_CNPJ(), "61720458000452"),
        ROW(INF->Get_Exped()->Get_EnderExped()->Get_CEP(), "83045350"),
        ROW(INF->Get_Receb()->Get_CNPJ(), "24735196000120"),
        ROW(INF->Get_Receb()->Get_EnderReceb()->Get_XLgr(), "Avenida Gury Marques"),
        ROW(INF->Get_Dest()->Get_CNPJ(), "45978123000300"),
        ROW(INF->Get_Dest()->Get_CPF(), ""),
        ROW(INF->Get_Dest()->Get_ISUF(), ""),
        ROW(INF->Get_Dest()->Get_EnderDest()->Get_CPais(), "1058"),
        // vPrest
        ROW(INF->Get_VPrest()->Get_VTPrest(), "2856.40"),
        ROW(N(INF->Get_VPrest()->Get_Comp()->Count()), "3"),
        ROW(INF->Get_VPrest()->Get_Comp()->Items(1)->Get_XNome(), "GRIS"),
        ROW(INF->Get_VPrest()->Get_Comp()->Items(1)->Get_VComp(), "96.40"),
        ROW(INF->Get_VPrest()->Get_Comp()->Items(2)->Get_VComp(), "450.00"),
        // imp: the import reads one member of each situation and takes the first not empty
        ROW(ICMS->Get_ICMS00()->Get_CST(), ""),
        ROW(ICMS->Get_ICMS20()->Get_CST(), "20"),
        ROW(ICMS->Get_ICMS20()->Get_PRedBC(), "20.00"),
        ROW(ICMS->Get_ICMS20()->Get_VBC(), "2285.12"),
        ROW(ICMS->Get_ICMS20()->Get_PICMS(), "12.00"),
        ROW(ICMS->Get_ICMS20()->Get_VICMS(), "274.21"),
        ROW(ICMS->Get_ICMS90()->Get_VCred(), ""),
        ROW(INF->Get_Imp()->Get_VTotTrib(), "402.18"),
        // infCTeNorm
        ROW(NORM->Get_InfCarga()->Get_VCarga(), "38417.95"),
        ROW(NORM->Get_InfCarga()->Get_XOutCat(), "BOBINAS E SACOS A VACUO"),
        ROW(NORM->Get_InfCarga()->Get_InfQ()->Items(0)->Get_QCarga(), "6240.0000"),
        ROW(NORM->Get_InfCarga()->Get_InfQ()->Items(1)->Get_TpMed(), "VOLUMES"),
        ROW(N(DOC->Get_InfNF()->Count()), "0"),
        ROW(N(DOC->Get_InfNFe()->Count()), "2"),
        ROW(N(DOC->Get_InfOutros()->Count()), "0"),
        ROW(DOC->Get_InfNFe()->Items(0)->Get_Chave(), "41140361720458000100550010002115491938274607"),
        ROW(DOC->Get_InfNFe()->Items(1)->Get_Chave(), "41140361720458000100550010002115501048573628"),
        ROW(DOC->Get_InfNFe()->Items(1)->Get_PIN(), "418273"),
        ROW(DOC->Get_InfNFe()->Items(1)->Get_DPrev(), "2014-03-14"),
        ROW(N(DOC->Get_InfNFe()->Items(1)->Get_InfUnidCarga()->Count()), "0"),
        ROW(DOC->Get_InfNFe()->Items(1)->Get_InfUnidTransp()->Items(0)->Get_IdUnidTransp(), "AXY4F21"),
        ROW(DOC->Get_InfNFe()->Items(1)->Get_InfUnidTransp()->Items(0)->Get_LacUnidTransp()->Items(0)->Get_NLacre(),
            "0045812"),
        ROW(DOC->Get_InfNFe()->Items(1)->Get_InfUnidTransp()->Items(0)->Get_InfUnidCarga()->Items(0)->Get_IdUnidCarga(),
            "PLT-0048"),
        ROW(DOC->Get_InfNFe()->Items(1)->Get_InfUnidTransp()->Items(0)->Get_QtdRat(), "1.00"),
        ROW(N(NORM->Get_DocAnt()->Count()), "1"),
        ROW(NORM->Get_DocAnt()->Get_Item(0)->Get_XNome(), "Transcampo Logistica Ltda"),
        ROW(NORM->Get_DocAnt()->Get_Item(0)->Get_IdDocAnt()->Items(0)->Get_IdDocAntEle()->Items(0)->Get_Chave(),
            "50140220481576000125570010000012341082736451"),
        ROW(NORM->Get_Seg()->Items(0)->Get_XSeg(), "Sul Brasil Seguros S.A."),
        ROW(NORM->Get_InfModal()->Get_VersaoModal(), "2.00"),
        ROW(N(NORM->Get_Peri()->Count()), "0"),
        ROW(NORM->Get_Cobr()->ChildNodes().FindNode("fat")->ChildValue("vOrig"), "2856.40"),  // as the import
        ROW(NORM->Get_Cobr()->Get_Fat()->Get_NFat(), "18734"),
        ROW(NORM->Get_Cobr()->Get_Fat()->Get_VDesc(), "0.00"),
        ROW(N(NORM->Get_Cobr()->Get_Dup()->Count()), "2"),
        ROW(NORM->Get_Cobr()->Get_Dup()->Items(0)->Get_NDup(), "18734-1"),
        ROW(NORM->Get_Cobr()->Get_Dup()->Items(1)->Get_DVenc(), "2014-04-25"),
        ROW(NORM->Get_Cobr()->Get_Dup()->Items(1)->Get_VDup(), "1428.20"),
        ROW(INF->Get_AutXML()->Get_CNPJ(), "18442039000124"),
        // signatures and protocol
        ROW(SIG->Get_SignedInfo()->Get_Reference()->Get_URI(), "#CTe41140312958437000111570010000187341603571290"),
        ROW(SIG->Get_SignedInfo()->Get_Reference()->Get_DigestValue(), "3kQw9Zr1Lx8Pv2Ty6Hn0Ua4Jc5E="),
        ROW(SIG->Get_SignedInfo()->Get_Reference()->Get_Transforms()->Get_Item(0)->Get_Algorithm(),
            "http://www.w3.org/2000/09/xmldsig#enveloped-signature"),
        ROW(SIG->Get_KeyInfo()->Get_X509Data()->Get_X509Certificate().substr(0, 16), "MIIHQzCCBSugAwIB"),
        ROW(r->Get_ProtCTe()->Get_Versao(), "2.00"),
        ROW(PROT->Get_Id(), "CTe141140000532187"),
        ROW(PROT->Get_VerAplic(), "PR-v2_0_12"),
        ROW(PROT->Get_ChCTe(), key),
        ROW(PROT->Get_DhRecbto(), "2014-03-11T16:42:39"),
        ROW(PROT->Get_NProt(), "141140000532187"),
        ROW(PROT->Get_CStat(), "100"),
        ROW(PROT->Get_XMotivo(), "Autorizado o uso do CT-e"),
        ROW(PSIG->Get_SignedInfo()->Get_Reference()->Get_URI(), "#CTe141140000532187"),
        ROW(PSIG->Get_SignedInfo()->Get_Reference()->Get_DigestValue(), "Yb6Cd8Ef0Gh2Ij4Kl6Mn8Op0Qr2="),
        ROW(PSIG->Get_SignatureValue()->Text(), "Ab1Cd3Ef5Gh7Ij9Kl1Mn3Op5Qr7St9Uv1Wx3Yz5Ab7Cd9Ef1Gh3Ij5Kl7Mn9Op1Q="),
        ROW(PSIG->Get_KeyInfo()->Get_X509Data()->Get_X509Certificate().substr(0, 16), "MIIH+TCCBeGgAwIB"),
    };
    // The rows have to run before the checks below. Those look for nodes that reading might have
    // added, and would prove nothing on a document not yet read.
    xml_fixture::CheckRows(root, rows);
    // Both signatures read were the document's own: nothing was added beside them.
    EXPECT_EQ(root->Get_CTe()->ChildNodes().Count(), 5);
    // Whitespace is kept, so the five children are infProt, Signature and the three whitespace
    // texts before, between and after them. The 5 for CTe is made up the same way from infCte and
    // its Signature. A signature created by a read would raise the number.
    EXPECT_EQ(root->Get_ProtCTe()->ChildNodes().Count(), 5);
    // The strictest of the closing checks: the document written out must equal the loaded text
    // character for character, so an added empty element or attribute anywhere, or lost
    // whitespace, fails here.
    EXPECT_EQ(l.doc->XML(), l.text);
}

}  // namespace
