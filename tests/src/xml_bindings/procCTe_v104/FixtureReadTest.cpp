// Reading a real-shaped processed CT-e 1.04 the way the first-generation import does: its
// document options, whitespace kept, every value compared with the text of the file.
#include <gtest/gtest.h>

#include "platform/xml/XMLDoc.h"
#include "src/xml_bindings/procCTe_v104/procCTe_v104.h"
#include "tests/support/XmlFixture.h"

using namespace procCTe_v104;

namespace {

using R = std::shared_ptr<IXMLCteProc>;
using Row = xml_fixture::TRow<R>;
// The test declares no variable called r, so this macro and the ones built on it work only inside
// ROW, which has to supply that name. They expand to a full walk from the root, so a row does not
// depend on a pointer kept from an earlier row.
#define INF r->Get_CTe()->Get_InfCte()
#define IDE INF->Get_Ide()
#define REM INF->Get_Rem()
// Cargo, insurance, modal and billing rows start here. Get_InfModal and Get_Cobr also offer plain
// node access, and the rows for rodo and fat use it with literal, case-sensitive tag names.
#define NORM INF->Get_InfCTeNorm()
// Signature is a sibling of infCte under CTe, so this path starts from r again and cannot be built
// on INF.
#define SIG r->Get_CTe()->Get_Signature()
// This stops at infProt, one level below protCTe. The versao attribute belongs to protCTe itself,
// which is why its row goes through r->Get_ProtCTe() instead of this macro.
#define PROT r->Get_ProtCTe()->Get_InfProt()
// Expected values in the table are text, so a Count() must become a string before it can stand in
// a row.
#define N(x) std::to_string(x)

// Values are compared as stored text, not as numbers or dates: 000312 must keep its zeros, and the
// same weight is 24300.000 in infNF but 24300.0000 in infQ. A getter that parsed and reformatted
// its value would fail here. An absent member is expected to read as an empty string and an absent
// list to count 0.
TEST(ProcCTe104Fixture, CattleTransportReadsAsStored) {
    // The binding function is passed in, so the result carries a typed root along with the
    // document and the text it was loaded from. The last check needs both of those, so keep the
    // whole result and not just the root.
    const auto l = xml_fixture::LoadLikeTheImport("cte", "cteProc_v104_gado.xml", GetcteProc104);
    const R root = l.root;
    // The infCte Id and the signature's Reference URI spell the same digits out again, after CTe
    // and #CTe. The key also contains the issuer's CNPJ 08374621000147, the model 57 and the
    // number 4821, and it ends in the cDV digit 2, so a change to one of those in the fixture has
    // to be carried through to the key and to these rows.
    const char* key = "50111008374621000147570010000048211029384752";

    // Indexes start at 0, so Get_Item(2) is the last of the three Comp entries and Get_Item(1) the
    // last of the two Dup entries. The amounts agree with one another: 4380.00 at 12.00 percent
    // gives the vICMS of 525.60, and the second Dup, 2190.00, is half of the billed 4380.00. The
    // SignatureValue row expects the line break inside the base64 text, because whitespace is kept
    // on loading. For the certificate, just the first 16 characters are compared.
    const std::vector<Row> rows = {
        ROW(r->Get_Versao(), "1.04"),
        ROW(INF->Get_Versao(), "1.04"),
        ROW(INF->Get_Id(), "CTe50111008374621000147570010000048211029384752"),
        // ide
        ROW(IDE->Get_CUF(), "50"),
        ROW(IDE->Get_CCT(), "102938475"),
        ROW(IDE->Get_CFOP(), "5352"),
        ROW(IDE->Get_NatOp(), "PRESTACAO DE SERVICO DE TRANSPORTE A ESTABELECIMENTO INDUSTRIAL"),
        ROW(IDE->Get_ForPag(), "1"),
        ROW(IDE->Get_Mod(), "57"),
        ROW(IDE->Get_Serie(), "1"),
        ROW(IDE->Get_NCT(), "4821"),
        ROW(IDE->Get_DhEmi(), "2011-10-05T14:20:00"),
        ROW(IDE->Get_CDV(), "2"),
        ROW(IDE->Get_TpCTe(), "0"),
        ROW(IDE->Get_VerProc(), "RPCTe 1.04.7"),
        ROW(IDE->Get_UFEnv(), "MS"),
        ROW(IDE->Get_Modal(), "01"),
        ROW(IDE->Get_CMunIni(), "5007208"),
        ROW(IDE->Get_XMunIni(), "RIBAS DO RIO PARDO"),
        ROW(IDE->Get_UFIni(), "MS"),
        ROW(IDE->Get_CMunFim(), "5002704"),
        ROW(IDE->Get_UFFim(), "MS"),
        ROW(IDE->Get_XDetRetira(), "EMBARQUE NO CURRAL DA FAZENDA"),
        ROW(IDE->Get_Toma4()->Get_Toma(), "4"),
        ROW(IDE->Get_Toma4()->Get_CNPJ(), "45978123000130"),
        ROW(IDE->Get_Toma4()->Get_XNome(), "Velmorra Alimentos S.A."),
        ROW(IDE->Get_Toma4()->Get_EnderToma()->Get_XBairro(), "Santa Fé"),
        ROW(IDE->Get_Toma4()->Get_EnderToma()->Get_CEP(), "79031010"),
        ROW(IDE->Get_Toma4()->Get_EnderToma()->Get_XPais(), "BRASIL"),
        ROW(IDE->Get_Toma4()->Get_Email(), "fretes@velmorra.example"),
        ROW(IDE->Get_Toma03()->Get_Toma(), ""),  // the other alternative: absent
        ROW(IDE->Get_DhCont(), ""),
        // compl
        ROW(INF->Get_Compl()->Get_XCaracSer(), "TRANSPORTE DE ANIMAIS VIVOS"),
        ROW(INF->Get_Compl()->Get_Entrega()->Get_ComData()->Get_DProg(), "2011-10-06"),
        ROW(INF->Get_Compl()->Get_Entrega()->Get_SemHora()->Get_TpHor(), "0"),
        ROW(INF->Get_Compl()->Get_XObs(), "Carga com 54 cabecas. Descanso obrigatorio a cada 12 horas."),
        ROW(INF->Get_Compl()->Get_ObsCont()->Get_XCampo(), "GTA"),
        ROW(INF->Get_Compl()->Get_ObsCont()->Get_XTexto(), "GTA 0458712 SERIE D"),
        // emit
        ROW(INF->Get_Emit()->Get_CNPJ(), "08374621000147"),
        ROW(INF->Get_Emit()->Get_IE(), "283219876"),
        ROW(INF->Get_Emit()->Get_XFant(), "Rio Pardo Cargas"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_XLgr(), "Avenida Duque de Caxias"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_XCpl(), ""),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_Fone(), "6733870011"),
        // rem, its documents and pick-up place
        ROW(REM->Get_CNPJ(), ""),
        ROW(REM->Get_CPF(), "43187620507"),
        ROW(REM->Get_XNome(), "Ademir Sartori Nogueira"),
        ROW(REM->Get_EnderReme()->Get_XCpl(), "Km 45, Fazenda Santa Luzia"),
        ROW(N(REM->Get_InfNF()->Count()), "1"),
        ROW(REM->Get_InfNF()->Get_Item(0)->Get_Mod(), "04"),
        ROW(REM->Get_InfNF()->Get_Item(0)->Get_NDoc(), "000312"),
        ROW(REM->Get_InfNF()->Get_Item(0)->Get_VNF(), "187650.00"),
        ROW(REM->Get_InfNF()->Get_Item(0)->Get_NPeso(), "24300.000"),
        ROW(REM->Get_InfNF()->Get_Item(0)->Get_LocRet()->Get_XNome(), "Fazenda Santa Luzia"),
        ROW(N(REM->Get_InfNFe()->Count()), "1"),
        ROW(REM->Get_InfNFe()->Get_Item(0)->Get_Chave(), "50111045978123000300550010000733111004827367"),
        ROW(N(REM->Get_InfOutros()->Count()), "0"),
        // exped, receb, dest
        ROW(INF->Get_Exped()->Get_CNPJ(), "51209384000198"),
        ROW(INF->Get_Exped()->Get_EnderExped()->Get_Nro(), "Km 318"),
        ROW(INF->Get_Receb()->Get_CNPJ(), "33067125000198"),
        ROW(INF->Get_Receb()->Get_XNome(), "Curral de Apoio Tres Barras Ltda"),
        ROW(INF->Get_Dest()->Get_CNPJ(), "45978123000300"),
        ROW(INF->Get_Dest()->Get_CPF(), ""),
        ROW(INF->Get_Dest()->Get_IE(), "283401561"),
        ROW(INF->Get_Dest()->Get_EnderDest()->Get_XCpl(), "Km 12,5"),
        ROW(INF->Get_Dest()->Get_Email(), "recebimento@velmorra.example"),
        // vPrest and its components
        ROW(INF->Get_VPrest()->Get_VTPrest(), "4380.00"),
        ROW(INF->Get_VPrest()->Get_VRec(), "4380.00"),
        ROW(N(INF->Get_VPrest()->Get_Comp()->Count()), "3"),
        ROW(INF->Get_VPrest()->Get_Comp()->Get_Item(0)->Get_XNome(), "FRETE PESO"),
        ROW(INF->Get_VPrest()->Get_Comp()->Get_Item(0)->Get_VComp(), "3950.00"),
        ROW(INF->Get_VPrest()->Get_Comp()->Get_Item(2)->Get_XNome(), "CARGA E DESCARGA"),
        ROW(INF->Get_VPrest()->Get_Comp()->Get_Item(2)->Get_VComp(), "250.00"),
        // imp
        ROW(INF->Get_Imp()->Get_ICMS()->Get_ICMS00()->Get_CST(), "00"),
        ROW(INF->Get_Imp()->Get_ICMS()->Get_ICMS00()->Get_VBC(), "4380.00"),
        ROW(INF->Get_Imp()->Get_ICMS()->Get_ICMS00()->Get_PICMS(), "12.00"),
        ROW(INF->Get_Imp()->Get_ICMS()->Get_ICMS00()->Get_VICMS(), "525.60"),
        ROW(INF->Get_Imp()->Get_ICMS()->Get_ICMS20()->Get_CST(), ""),  // not the document's situation
        ROW(INF->Get_Imp()->Get_VTotTrib(), ""),
        ROW(INF->Get_Imp()->Get_InfAdFisco(), "ICMS DEVIDO CONFORME RICMS/MS"),
        // infCTeNorm: cargo, insurance, modal, billing
        ROW(NORM->Get_InfCarga()->Get_VCarga(), "187650.00"),
        ROW(NORM->Get_InfCarga()->Get_ProPred(), "BOVINOS VIVOS PARA ABATE"),
        ROW(N(NORM->Get_InfCarga()->Get_InfQ()->Count()), "2"),
        ROW(NORM->Get_InfCarga()->Get_InfQ()->Get_Item(0)->Get_TpMed(), "CABECAS"),
        ROW(NORM->Get_InfCarga()->Get_InfQ()->Get_Item(1)->Get_CUnid(), "01"),
        ROW(NORM->Get_InfCarga()->Get_InfQ()->Get_Item(1)->Get_QCarga(), "24300.0000"),
        ROW(N(NORM->Get_ContQt()->Count()), "0"),
        ROW(N(NORM->Get_Seg()->Count()), "1"),
        ROW(NORM->Get_Seg()->Get_Item(0)->Get_NApol(), "0113.2011.004512"),
        ROW(NORM->Get_Seg()->Get_Item(0)->Get_VCarga(), "187650.00"),
        ROW(NORM->Get_InfModal()->Get_VersaoModal(), "1.04"),
        ROW(NORM->Get_InfModal()->ChildNodes().FindNode("rodo")->ChildValue("RNTRC"), "00345612"),
        ROW(NORM->Get_Cobr()->ChildNodes().FindNode("fat")->ChildValue("vOrig"), "4380.00"),  // as the import
        ROW(NORM->Get_Cobr()->Get_Fat()->Get_NFat(), "4821"),
        ROW(NORM->Get_Cobr()->Get_Fat()->Get_VLiq(), "4380.00"),
        ROW(N(NORM->Get_Cobr()->Get_Dup()->Count()), "2"),
        ROW(NORM->Get_Cobr()->Get_Dup()->Get_Item(1)->Get_NDup(), "4821/2"),
        ROW(NORM->Get_Cobr()->Get_Dup()->Get_Item(1)->Get_DVenc(), "2011-11-19"),
        ROW(NORM->Get_Cobr()->Get_Dup()->Get_Item(1)->Get_VDup(), "2190.00"),
        // signature and protocol
        ROW(SIG->Get_SignedInfo()->Get_SignatureMethod()->Get_Algorithm(),
            "http://www.w3.org/2000/09/xmldsig#rsa-sha1"),
        ROW(SIG->Get_SignedInfo()->Get_Reference()->Get_URI(), "#CTe50111008374621000147570010000048211029384752"),
        ROW(N(SIG->Get_SignedInfo()->Get_Reference()->Get_Transforms()->Count()), "2"),
        ROW(SIG->Get_SignedInfo()->Get_Reference()->Get_Transforms()->Get_Transform(1)->Get_Algorithm(),
            "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"),
        ROW(SIG->Get_SignedInfo()->Get_Reference()->Get_DigestValue(), "n8GZ0c4LrVq0yT2Hk5Xo1bAeWmE="),
        ROW(SIG->Get_SignatureValue()->Text(),
            "Pq2Lm8Xv0sR4tY7uZ1wA3cE5gI9kM2oQ6sU8wY0aC4eG6iK8mO1qS3uW5yA7cE9g\n"
            "Hj2Lk4Nm6Pq8Rs0Tu2Vw4Xy6Za8Bc0De2Fg4Hi6Jk8Lm0No2Pq4Rs6Tu8Vw0Xy2Z="),
        ROW(SIG->Get_KeyInfo()->Get_X509Data()->Get_X509Certificate().substr(0, 16), "MIIGsDCCBZigAwIB"),
        ROW(r->Get_ProtCTe()->Get_Versao(), "1.04"),
        ROW(PROT->Get_Id(), "CTe150110000874512"),
        ROW(PROT->Get_TpAmb(), "1"),
        ROW(PROT->Get_VerAplic(), "MS-CTe-1.04-20110801"),
        ROW(PROT->Get_ChCTe(), key),
        ROW(PROT->Get_DhRecbto(), "2011-10-05T14:20:41"),
        ROW(PROT->Get_NProt(), "150110000874512"),
        ROW(PROT->Get_DigVal(), "n8GZ0c4LrVq0yT2Hk5Xo1bAeWmE="),
        ROW(PROT->Get_CStat(), "100"),
        ROW(PROT->Get_XMotivo(), "Autorizado o uso do CT-e"),
    };
    // The reads happen here, once root is handed over as r, and they all work on one document. The
    // checks below look at what these reads left behind, so they must stay after this call.
    xml_fixture::CheckRows(root, rows);
    // The signature read is the document's own, in the XML-DSig namespace; nothing was added for it.
    EXPECT_EQ(root->Get_CTe()->ChildNodes().Count(), 5);  // infCte, Signature and the blanks
    // Reads created absent members in the DOM, never in the received text.
    EXPECT_EQ(l.doc->XML(), l.text);
}

}  // namespace
