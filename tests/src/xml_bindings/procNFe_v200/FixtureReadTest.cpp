// Reading processed NF-e 2.00 documents as the first-generation import does: its document
// options, whitespace kept, every value compared with the text of the file.
#include <gtest/gtest.h>

#include "platform/xml/XMLDoc.h"
#include "src/xml_bindings/procNFe_v200/procNFe_v200.h"
#include "tests/support/XmlFixture.h"

using namespace procNFe_v200;

namespace {

using Loaded = xml_fixture::TLoaded<IXMLTNfeProc>;
// Fixes the folder and the root function, so the tests pass only a file name. The result keeps the
// document next to the bound root, which lets a test look at the DOM after the reads.
Loaded LoadLikeTheImport(const std::string& name) {
    return xml_fixture::LoadLikeTheImport("nfe_old", name, GetnfeProc200);
}

using R = std::shared_ptr<IXMLTNfeProc>;
using Row = xml_fixture::TRow<R>;
using xml_fixture::Check;
// These macros are plain text substitution and need a variable named r in scope where they expand,
// such as the parameter of Installments. They store nothing: each use walks down from the root
// again, so a row does not depend on a view fetched by an earlier row.
#define INF r->Get_NFe()->Get_InfNFe()
#define IDE INF->Get_Ide()
// The index counts from 0 while nItem in the document counts from 1: DET(0) is the item whose
// nItem reads "1". PROD, IMP and ICMS take the same index.
#define DET(i) INF->Get_Det()->Get_Item(i)
#define PROD(i) DET(i)->Get_Prod()
#define IMP(i) DET(i)->Get_Imposto()
// Stops at the ICMS element; the row itself must name the tax situation group that the item
// carries, for example ICMS(3)->Get_ICMS40(). Asking for a group the item lacks does not read its
// stored values.
#define ICMS(i) IMP(i)->Get_ICMS()
#define TOT INF->Get_Total()->Get_ICMSTot()
#define TRANSP INF->Get_Transp()
#define INFPROT r->Get_ProtNFe()->Get_InfProt()
// Finds the signature under NFe, not the one that protNFe may hold.
#define SIG r->Get_NFe()->Get_Signature()
// Rows compare text, so counts are turned into text first.
#define N(x) std::to_string(x)

// The installments as the import walks them: the node operations of "cobr", every "dup" by name.
std::string Installments(const R& r) {
    std::string s;
    // Goes through nodes because Get_Dup of the binding reaches only the first installment.
    // FindNode starts the walk at the first "dup", past a preceding "fat"; with no "dup" at all it
    // gives null, the loop does not run and the result is empty.
    for (IXMLNodePtr n = INF->Get_Cobr()->ChildNodes().FindNode("dup"); n; n = n->NextSibling()) {
        // The walk visits each later sibling, and since the import keeps whitespace these include
        // the text nodes between elements. Without the type test those would be taken for
        // installments; the name test drops other elements that follow.
        if (n->NodeType() != ntElement || n->LocalName() != "dup") continue;
        // Each installment becomes number, due date and value, closed by a semicolon. The regular
        // invoice gives "8842/1 2012-09-19 18776.46;8842/2 2012-10-19 18776.46;", so a lost,
        // repeated or reordered "dup" changes the text. The two values add up to its vNF,
        // 37552.92.
        s += n->ChildValue("nDup") + " " + n->ChildValue("dVenc") + " " + n->ChildValue("vDup") + ";";
    }
    return s;
}

// The eight items carry the groups ICMS00, 10, 20, 40, 51, 60, 70 and 90 in that order, so the
// index in an ICMS row also selects the group. An item moved in the file would need its rows
// changed with it.
TEST(ProcNFe200Fixture, RegularRegimeInvoiceReadsAsStored) {
    Loaded l = LoadLikeTheImport("nfeProc_v200_normal.xml");
    // Values are compared as stored text, never as numbers, so "320.0000" keeps its zeros and "01"
    // its leading one. Rows that expect an empty text cover members without a value. The figures
    // agree with each other, which helps when a row fails: item 0 has 4560.00 plus freight 160.00,
    // base 4720.00, and 12 percent of it is 566.40. In the totals, 35426.50 + 160.00 - 96.00 +
    // 939.67 + 1122.75 makes the vNF 37552.92.
    Check(l, {
        ROW(r->Get_Versao(), "2.00"),
        ROW(INF->Get_Versao(), "2.00"),
        ROW(INF->Get_Id(), "NFe52120820481556000154550010000088421305177243"),
        // ide: the document carries dEmi, which the binding does not bind
        ROW(IDE->Get_CUF(), "52"),
        ROW(IDE->Get_Mod(), "55"),
        ROW(IDE->Get_Serie(), "1"),
        ROW(IDE->Get_NNF(), "8842"),
        ROW(IDE->Get_DhEmi(), ""),
        ROW(IDE->ChildValue("dEmi"), "2012-08-20"),
        ROW(IDE->Get_DSaiEnt(), "2012-08-20"),
        ROW(IDE->Get_HSaiEnt(), "14:30:00"),
        ROW(IDE->Get_CMunFG(), "5201108"),
        ROW(IDE->Get_CDV(), "3"),
        ROW(N(IDE->Get_NFref()->Count()), "1"),
        ROW(IDE->Get_NFref()->Get_Item(0)->Get_RefNF()->Get_AAMM(), "1207"),
        ROW(IDE->Get_NFref()->Get_Item(0)->Get_RefNF()->Get_Mod(), "01"),
        ROW(IDE->Get_NFref()->Get_Item(0)->Get_RefNF()->Get_NNF(), "7715"),
        ROW(IDE->Get_TpImp(), "1"),
        ROW(IDE->Get_VerProc(), "ERP Cerrado 2.00.12"),
        // emit, dest, places
        ROW(INF->Get_Emit()->Get_CNPJ(), "20481556000154"),
        ROW(INF->Get_Emit()->Get_XNome(), "Sal e Condimentos Cerrado Ltda"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_XMun(), "Anápolis"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_XBairro(), "Distrito Agroindustrial de Anápolis"),
        ROW(INF->Get_Emit()->Get_CRT(), "3"),
        ROW(INF->Get_Dest()->Get_CNPJ(), "45978123000300"),
        ROW(INF->Get_Dest()->Get_CPF(), ""),
        ROW(INF->Get_Dest()->Get_EnderDest()->Get_UF(), "MS"),
        ROW(INF->Get_Dest()->Get_IE(), "283401561"),
        ROW(INF->Get_Entrega()->Get_XCpl(), "Km 12,5 - Portaria 2"),
        ROW(INF->Get_Retirada()->Get_XLgr(), ""),
        // det/prod
        ROW(N(INF->Get_Det()->Count()), "8"),
        ROW(DET(0)->Get_NItem(), "1"),
        ROW(PROD(0)->Get_CProd(), "0101"),
        ROW(PROD(0)->Get_XProd(), "SAL GROSSO P/ CHURRASCO E SALGA SACO 25KG"),
        ROW(PROD(0)->Get_NCM(), "25010019"),
        ROW(PROD(0)->Get_CFOP(), "6101"),
        ROW(PROD(0)->Get_UCom(), "SC"),
        ROW(PROD(0)->Get_QCom(), "320.0000"),
        ROW(PROD(0)->Get_VUnCom(), "14.2500"),
        ROW(PROD(0)->Get_VProd(), "4560.00"),
        ROW(PROD(0)->Get_VFrete(), "160.00"),
        ROW(PROD(0)->Get_XPed(), "PC-12-0419"),
        ROW(PROD(6)->Get_VDesc(), "96.00"),
        ROW(PROD(4)->Get_CEAN(), "SEM GTIN"),
        ROW(PROD(4)->Get_QTrib(), "28.3000"),
        // ICMS by tax situation
        ROW(ICMS(0)->Get_ICMS00()->Get_CST(), "00"),
        ROW(ICMS(0)->Get_ICMS00()->Get_VBC(), "4720.00"),
        ROW(ICMS(0)->Get_ICMS00()->Get_PICMS(), "12.00"),
        ROW(ICMS(0)->Get_ICMS00()->Get_VICMS(), "566.40"),
        ROW(ICMS(1)->Get_ICMS10()->Get_VBC(), "5304.00"),
        ROW(ICMS(1)->Get_ICMS10()->Get_PMVAST(), "42.19"),
        ROW(ICMS(1)->Get_ICMS10()->Get_VBCST(), "7918.85"),
        ROW(ICMS(1)->Get_ICMS10()->Get_VICMSST(), "709.72"),
        ROW(ICMS(2)->Get_ICMS20()->Get_PRedBC(), "29.17"),
        ROW(ICMS(2)->Get_ICMS20()->Get_VBC(), "2355.45"),
        ROW(ICMS(2)->Get_ICMS20()->Get_VICMS(), "282.65"),
        ROW(ICMS(3)->Get_ICMS40()->Get_CST(), "40"),
        ROW(ICMS(3)->Get_ICMS40()->Get_VICMS(), "302.40"),
        ROW(ICMS(3)->Get_ICMS40()->Get_MotDesICMS(), "9"),
        ROW(ICMS(4)->Get_ICMS51()->Get_CST(), "51"),
        ROW(ICMS(4)->Get_ICMS51()->Get_VBC(), "11603.00"),
        ROW(ICMS(4)->Get_ICMS51()->Get_VICMS(), "0.00"),
        ROW(ICMS(5)->Get_ICMS60()->Get_VBCSTRet(), "2049.30"),
        ROW(ICMS(5)->Get_ICMS60()->Get_VICMSSTRet(), "348.38"),
        ROW(ICMS(6)->Get_ICMS70()->Get_Orig(), "2"),
        ROW(ICMS(6)->Get_ICMS70()->Get_VBC(), "2100.00"),
        ROW(ICMS(6)->Get_ICMS70()->Get_PRedBCST(), "30.00"),
        ROW(ICMS(6)->Get_ICMS70()->Get_VBCST(), "2835.00"),
        ROW(ICMS(6)->Get_ICMS70()->Get_VICMSST(), "229.95"),
        ROW(ICMS(7)->Get_ICMS90()->Get_VBC(), "3500.00"),
        ROW(ICMS(7)->Get_ICMS90()->Get_PRedBC(), "0.00"),
        ROW(ICMS(7)->Get_ICMS90()->Get_VICMS(), "420.00"),
        // IPI, PIS, COFINS
        ROW(IMP(0)->Get_IPI()->Get_ClEnq(), "99999"),
        ROW(IMP(0)->Get_IPI()->Get_IPINT()->Get_CST(), "53"),
        ROW(IMP(1)->Get_IPI()->Get_CEnq(), "999"),
        ROW(IMP(1)->Get_IPI()->Get_IPITrib()->Get_CST(), "50"),
        ROW(IMP(1)->Get_IPI()->Get_IPITrib()->Get_VBC(), "5304.00"),
        ROW(IMP(1)->Get_IPI()->Get_IPITrib()->Get_PIPI(), "5.00"),
        ROW(IMP(1)->Get_IPI()->Get_IPITrib()->Get_VIPI(), "265.20"),
        ROW(IMP(7)->Get_IPI()->Get_IPITrib()->Get_VIPI(), "525.00"),
        ROW(IMP(0)->Get_PIS()->Get_PISNT()->Get_CST(), "06"),
        ROW(IMP(0)->Get_COFINS()->Get_COFINSNT()->Get_CST(), "06"),
        ROW(IMP(1)->Get_PIS()->Get_PISAliq()->Get_VBC(), "5304.00"),
        ROW(IMP(1)->Get_PIS()->Get_PISAliq()->Get_PPIS(), "1.65"),
        ROW(IMP(1)->Get_PIS()->Get_PISAliq()->Get_VPIS(), "87.52"),
        ROW(IMP(1)->Get_COFINS()->Get_COFINSAliq()->Get_PCOFINS(), "7.60"),
        ROW(IMP(1)->Get_COFINS()->Get_COFINSAliq()->Get_VCOFINS(), "403.10"),
        ROW(IMP(4)->Get_PIS()->Get_PISOutr()->Get_CST(), "99"),
        ROW(IMP(4)->Get_PIS()->Get_PISOutr()->Get_QBCProd(), "28.3000"),
        ROW(IMP(4)->Get_PIS()->Get_PISOutr()->Get_VPIS(), "65.37"),
        ROW(IMP(4)->Get_PIS()->Get_PISOutr()->Get_VBC(), ""),
        ROW(IMP(4)->Get_COFINS()->Get_COFINSOutr()->Get_VAliqProd(), "10.6400"),
        ROW(IMP(4)->Get_COFINS()->Get_COFINSOutr()->Get_VCOFINS(), "301.11"),
        // totals
        ROW(TOT->Get_VBC(), "17979.45"),
        ROW(TOT->Get_VICMS(), "2157.53"),
        ROW(TOT->Get_VBCST(), "10753.85"),
        ROW(TOT->Get_VST(), "939.67"),
        ROW(TOT->Get_VProd(), "35426.50"),
        ROW(TOT->Get_VFrete(), "160.00"),
        ROW(TOT->Get_VSeg(), "0.00"),
        ROW(TOT->Get_VDesc(), "96.00"),
        ROW(TOT->Get_VIPI(), "1122.75"),
        ROW(TOT->Get_VPIS(), "340.06"),
        ROW(TOT->Get_VCOFINS(), "1566.32"),
        ROW(TOT->Get_VOutro(), "0.00"),
        ROW(TOT->Get_VNF(), "37552.92"),
        ROW(INF->Get_Total()->Get_RetTrib()->Get_VRetCSLL(), "0.00"),
        // transport
        ROW(TRANSP->Get_ModFrete(), "1"),
        ROW(TRANSP->Get_Transporta()->Get_CNPJ(), ""),
        ROW(TRANSP->Get_Transporta()->Get_CPF(), "51284639070"),
        ROW(TRANSP->Get_Transporta()->Get_UF(), "GO"),
        ROW(TRANSP->Get_VeicTransp()->Get_Placa(), "NGK4471"),
        ROW(N(TRANSP->Get_Reboque()->Count()), "0"),
        ROW(N(TRANSP->Get_Vol()->Count()), "2"),
        ROW(TRANSP->Get_Vol()->Get_Item(0)->Get_Esp(), "SACOS"),
        ROW(TRANSP->Get_Vol()->Get_Item(0)->Get_PesoL(), "8000.000"),
        ROW(TRANSP->Get_Vol()->Get_Item(0)->Get_PesoB(), "8064.000"),
        ROW(TRANSP->Get_Vol()->Get_Item(1)->Get_PesoB(), "4690.800"),
        ROW(N(TRANSP->Get_Vol()->Get_Item(1)->Get_Lacres()->Count()), "1"),
        ROW(TRANSP->Get_Vol()->Get_Item(1)->Get_Lacres()->Get_Item(0)->Get_NLacre(), "GO-118734"),
        // billing and additional information
        ROW(INF->Get_Cobr()->Get_Fat()->Get_NFat(), "8842"),
        ROW(INF->Get_Cobr()->Get_Fat()->Get_VDesc(), ""),
        ROW(INF->Get_Cobr()->Get_Dup()->Get_VDup(), "18776.46"),
        ROW(Installments(r), "8842/1 2012-09-19 18776.46;8842/2 2012-10-19 18776.46;"),
        ROW(INF->Get_InfAdic()->Get_ObsCont()->Get_XTexto(), "PC-12-0419"),
        ROW(N(INF->Get_InfAdic()->Get_ProcRef()->Count()), "0"),
        // signature (XML-DSig namespace) and protocol
        ROW(SIG->Get_SignedInfo()->Get_SignatureMethod()->Get_Algorithm(), "http://www.w3.org/2000/09/xmldsig#rsa-sha1"),
        ROW(SIG->Get_SignedInfo()->Get_Reference()->Get_URI(), "#NFe52120820481556000154550010000088421305177243"),
        ROW(N(SIG->Get_SignedInfo()->Get_Reference()->Get_Transforms()->Count()), "2"),
        ROW(SIG->Get_SignedInfo()->Get_Reference()->Get_Transforms()->Get_Transform(1)->Get_Algorithm(),
            "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"),
        ROW(SIG->Get_SignedInfo()->Get_Reference()->Get_DigestValue(), "aW5lZmZhYmxlLW5mZTIwMC1kaWdlc3Q="),
        ROW(SIG->Get_KeyInfo()->Get_X509Data()->Get_X509Certificate().substr(0, 12), "MIIH7TCCBdWg"),
        ROW(r->Get_ProtNFe()->Get_Versao(), "2.00"),
        ROW(INFPROT->Get_Id(), "ID152120034881157"),
        ROW(INFPROT->Get_ChNFe(), "52120820481556000154550010000088421305177243"),
        ROW(INFPROT->Get_DhRecbto(), "2012-08-20T14:11:37"),
        ROW(INFPROT->Get_NProt(), "152120034881157"),
        ROW(INFPROT->Get_DigVal(), "aW5lZmZhYmxlLW5mZTIwMC1kaWdlc3Q="),
        ROW(INFPROT->Get_CStat(), "100"),
        ROW(INFPROT->Get_XMotivo(), "Autorizado o uso da NF-e"),
    });
    // The issue date read appended an empty dhEmi to ide; the document's dEmi is untouched.
    std::string dom = l.doc->SaveToXML();
    // These two checks have to come after the rows, because it is the Get_DhEmi row that changes
    // the document. The stored date must survive that read under its own name and with its own
    // value.
    EXPECT_NE(dom.find("<dEmi>2012-08-20</dEmi>"), std::string::npos);
    // The empty element is expected as a start and end tag pair, not as one self-closed tag, so
    // the search is for exactly that form. On failure the first 1500 characters are printed, which
    // keeps the certificate and the rest of a long document out of the log.
    EXPECT_NE(dom.find("<dhEmi></dhEmi>"), std::string::npos) << dom.substr(0, 1500);
}

// Covers the groups the first invoice does not have: the six items carry ICMSSN101, 102, 201, 202,
// 500 and 900 in that order. It also reads an invoice with less in it: no volumes, a single
// installment, and a protocol without an Id value.
TEST(ProcNFe200Fixture, SimplesNacionalInvoiceReadsAsStored) {
    // Loads a document of its own, so the empty nodes that reads append in the other test cannot
    // show up here.
    Loaded l = LoadLikeTheImport("nfeProc_v200_simples.xml");
    // The Id ties several rows together: after "NFe" and the first six digits, 501209, come the
    // CNPJ 13391774000132, the model 55, the series 002 and the number 000000418, which the rows
    // for CNPJ, serie and nNF read as "13391774000132", "2" and "418". A list without elements
    // still answers Count, with 0, as the vol row shows. The one installment, 8117.69, equals vNF.
    // In ICMSSN900 the vBC is filled while vBCST reads empty, so the two similar names must not be
    // mixed up.
    Check(l, {
        ROW(INF->Get_Id(), "NFe50120913391774000132550020000004181730526187"),
        ROW(IDE->Get_NNF(), "418"),
        ROW(IDE->Get_Serie(), "2"),
        ROW(IDE->Get_DhEmi(), ""),
        ROW(IDE->Get_DSaiEnt(), ""),
        ROW(INF->Get_Emit()->Get_CNPJ(), "13391774000132"),
        ROW(INF->Get_Emit()->Get_CRT(), "1"),
        ROW(INF->Get_Dest()->Get_CNPJ(), "45978123000300"),
        ROW(N(INF->Get_Det()->Count()), "6"),
        ROW(PROD(0)->Get_CEAN(), ""),
        ROW(PROD(0)->Get_VUnCom(), "118.8000"),
        ROW(ICMS(0)->Get_ICMSSN101()->Get_CSOSN(), "101"),
        ROW(ICMS(0)->Get_ICMSSN101()->Get_PCredSN(), "2.5600"),
        ROW(ICMS(0)->Get_ICMSSN101()->Get_VCredICMSSN(), "36.49"),
        ROW(ICMS(1)->Get_ICMSSN102()->Get_Orig(), "0"),
        ROW(ICMS(1)->Get_ICMSSN102()->Get_CSOSN(), "102"),
        ROW(ICMS(2)->Get_ICMSSN201()->Get_VBCST(), "1923.75"),
        ROW(ICMS(2)->Get_ICMSSN201()->Get_VCredICMSSN(), "36.48"),
        ROW(ICMS(3)->Get_ICMSSN202()->Get_PMVAST(), "40.00"),
        ROW(ICMS(3)->Get_ICMSSN202()->Get_VICMSST(), "58.75"),
        ROW(ICMS(4)->Get_ICMSSN500()->Get_VBCSTRet(), "1077.30"),
        ROW(ICMS(4)->Get_ICMSSN500()->Get_VICMSSTRet(), "183.14"),
        ROW(ICMS(5)->Get_ICMSSN900()->Get_VBC(), "500.00"),
        ROW(ICMS(5)->Get_ICMSSN900()->Get_PRedBC(), "0.00"),
        ROW(ICMS(5)->Get_ICMSSN900()->Get_VICMS(), "85.00"),
        ROW(ICMS(5)->Get_ICMSSN900()->Get_PCredSN(), "2.5600"),
        ROW(ICMS(5)->Get_ICMSSN900()->Get_VBCST(), ""),
        ROW(IMP(2)->Get_PIS()->Get_PISOutr()->Get_CST(), "99"),
        ROW(IMP(2)->Get_COFINS()->Get_COFINSOutr()->Get_PCOFINS(), "0.00"),
        ROW(TOT->Get_VBCST(), "3133.35"),
        ROW(TOT->Get_VST(), "215.09"),
        ROW(TOT->Get_VNF(), "8117.69"),
        ROW(TRANSP->Get_ModFrete(), "9"),
        ROW(N(TRANSP->Get_Vol()->Count()), "0"),
        ROW(Installments(r), "1 2012-10-04 8117.69;"),
        ROW(INFPROT->Get_DhRecbto(), "2012-09-04T10:41:07"),
        ROW(INFPROT->Get_NProt(), "150120000418391"),
        ROW(INFPROT->Get_Id(), ""),
    });
}

}  // namespace
