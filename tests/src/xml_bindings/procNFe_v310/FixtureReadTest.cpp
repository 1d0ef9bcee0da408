// Reading processed NF-e 3.10 documents as the second-generation import does: its document
// options, whitespace kept, every value compared with the text of the file.
#include <gtest/gtest.h>

#include <functional>

#include "platform/xml/XMLDoc.h"
#include "src/xml_bindings/procNFe_v310/procNFe_v310.h"
#include "tests/support/XmlFixture.h"

using namespace procNFe_v310;

namespace {

using Loaded = xml_fixture::TLoaded<IXMLTNfeProc>;
// Fixes the fixture folder and the 3.10 root function for this file, so the tests name just the
// document. The result carries the typed root, the document and the loaded text, and the last test
// compares the latter two.
Loaded LoadLikeTheImport(const std::string& name) {
    return xml_fixture::LoadLikeTheImport("nfe_old", name, GetnfeProc310);
}

using R = std::shared_ptr<IXMLTNfeProc>;
using Row = xml_fixture::TRow<R>;
using xml_fixture::Check;
// These macros expand to expressions on a variable called r, so they work only where an r holding
// the root is in scope, as in Installments and the rows. Each use walks again from the root
// instead of keeping a node.
#define INF r->Get_NFe()->Get_InfNFe()
// The index starts at 0 while nItem in the documents starts at 1: DET(0) reads nItem 1 and DET(8)
// reads nItem 9. PROD, IMP and ICMS inherit this index.
#define DET(i) INF->Get_Det()->Get_Item(i)
#define PROD(i) DET(i)->Get_Prod()
#define IMP(i) DET(i)->Get_Imposto()
// Gives the ICMS element of the item, not the tax group inside it. The row has to name the group
// that the item holds, for instance ICMS(7)->Get_ICMS70().
#define ICMS(i) IMP(i)->Get_ICMS()
#define TOT INF->Get_Total()->Get_ICMSTot()
#define INFPROT r->Get_ProtNFe()->Get_InfProt()
#define N(x) std::to_string(x)

// The installments as the import walks them: the child list of "cobr", every "dup" by name.
std::string Installments(const R& r) {
    std::string s;
    // Starts at the first dup and follows the siblings, because Get_Dup reaches the first
    // installment alone. With no dup the start is null and the result is an empty string.
    for (IXMLNodePtr n = INF->Get_Cobr()->ChildNodes().FindNode("dup"); n; n = n->NextSibling()) {
        // Whitespace is kept on loading, so the text between two dup elements is a sibling node as
        // well and has to be skipped, as does an element of another name.
        if (n->NodeType() != ntElement || n->LocalName() != "dup") continue;
        // Each installment becomes number, due date and value, closed by a semicolon, so one
        // string checks the count, the order and the values together.
        s += n->ChildValue("nDup") + " " + n->ChildValue("dVenc") + " " + n->ChildValue("vDup") + ";";
    }
    return s;
}

// Covers an invoice with nine items, each with a different ICMS group from ICMS00 to ICMS90, so
// every regular group is read from real content at least once.
TEST(ProcNFe310Fixture, RegularRegimeInvoiceReadsAsStored) {
    Loaded l = LoadLikeTheImport("nfeProc_v310_normal.xml");
    // Values are compared as text, so trailing zeros count: 5.0000 is not 5.00. An expected empty
    // text, such as the CPF of the issuer, stands for a value the document does not fill. The
    // figures depend on each other: vST 1364.70 is 863.52 + 275.40 + 225.78, vNF 38346.70 is
    // 35958.00 + 1364.70 + 250.00 + 809.00 + 15.00 - 50.00, and the three installments add up to
    // vNF again. Changing one amount in the fixture therefore means changing several rows.
    Check(l, {
        ROW(r->Get_Versao(), "3.10"),
        ROW(INF->Get_Versao(), "3.10"),
        ROW(INF->Get_Id(), "NFe35160561417824000156550010000315771482139076"),
        // ide
        ROW(INF->Get_Ide()->Get_CUF(), "35"),
        ROW(INF->Get_Ide()->Get_CNF(), "48213907"),
        ROW(INF->Get_Ide()->Get_IndPag(), "1"),
        ROW(INF->Get_Ide()->Get_Mod(), "55"),
        ROW(INF->Get_Ide()->Get_Serie(), "1"),
        ROW(INF->Get_Ide()->Get_NNF(), "31577"),
        ROW(INF->Get_Ide()->Get_DhEmi(), "2016-05-10T08:12:45-03:00"),
        ROW(INF->Get_Ide()->Get_DhSaiEnt(), "2016-05-10T09:30:00-03:00"),
        ROW(INF->Get_Ide()->Get_IdDest(), "2"),
        ROW(INF->Get_Ide()->Get_CDV(), "6"),
        ROW(INF->Get_Ide()->Get_IndFinal(), "0"),
        ROW(INF->Get_Ide()->Get_VerProc(), "NFeEmissor 3.10.47"),
        ROW(N(INF->Get_Ide()->Get_NFref()->Count()), "1"),
        ROW(INF->Get_Ide()->Get_NFref()->Get_Item(0)->Get_RefNFe(), "35160461417824000156550010000311021771204580"),
        // emit and dest
        ROW(INF->Get_Emit()->Get_CNPJ(), "61417824000156"),
        ROW(INF->Get_Emit()->Get_CPF(), ""),
        ROW(INF->Get_Emit()->Get_XNome(), "Condimentos e Embalagens Bandeirante Ltda"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_XCpl(), "Galpão 7"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_XMun(), "Guarulhos"),
        ROW(INF->Get_Emit()->Get_IE(), "336184207115"),
        ROW(INF->Get_Emit()->Get_CRT(), "3"),
        ROW(INF->Get_Dest()->Get_CNPJ(), "45978123000300"),
        ROW(INF->Get_Dest()->Get_XNome(), "Velmorra Alimentos S.A."),
        ROW(INF->Get_Dest()->Get_EnderDest()->Get_CMun(), "5002704"),
        ROW(INF->Get_Dest()->Get_IndIEDest(), "1"),
        ROW(INF->Get_Dest()->Get_Email(), "nfe@velmorra.example"),
        ROW(INF->Get_AutXML()->Get_CNPJ(), "08564217000136"),
        // det/prod, what the import reads of every item
        ROW(N(INF->Get_Det()->Count()), "9"),
        ROW(DET(0)->Get_NItem(), "1"),
        ROW(PROD(0)->Get_CProd(), "CD-2501"),
        ROW(PROD(0)->Get_XProd(), "CONDIMENTO PREPARADO P/ LINGUICA TOSCANA 25KG"),
        ROW(PROD(0)->Get_CFOP(), "6101"),
        ROW(PROD(0)->Get_UCom(), "SC"),
        ROW(PROD(0)->Get_QCom(), "40.0000"),
        ROW(PROD(0)->Get_VUnCom(), "212.5000000000"),
        ROW(PROD(0)->Get_VProd(), "8500.00"),
        ROW(PROD(0)->Get_VFrete(), "180.00"),
        ROW(PROD(0)->Get_VDesc(), ""),
        ROW(PROD(0)->Get_VOutro(), ""),
        ROW(PROD(0)->Get_XPed(), "PC-16-0877"),
        ROW(PROD(0)->Get_NVE()->Get_Item(0), "AA0101"),
        ROW(DET(0)->Get_InfAdProd(), "Lote 160503-A validade 12/2016"),
        ROW(PROD(1)->Get_CFOP(), "6401"),
        ROW(PROD(1)->Get_VFrete(), "70.00"),
        ROW(PROD(5)->Get_UCom(), "TON"),
        ROW(PROD(5)->Get_QCom(), "12.5000"),
        ROW(PROD(7)->Get_VOutro(), "15.00"),
        ROW(PROD(8)->Get_VDesc(), "50.00"),
        ROW(DET(8)->Get_NItem(), "9"),
        ROW(PROD(8)->Get_NItemPed(), "9"),
        // ICMS, one item per tax situation
        ROW(IMP(0)->Get_VTotTrib(), "2146.25"),
        ROW(ICMS(0)->Get_ICMS00()->Get_Orig(), "0"),
        ROW(ICMS(0)->Get_ICMS00()->Get_CST(), "00"),
        ROW(ICMS(0)->Get_ICMS00()->Get_PICMS(), "7.00"),
        ROW(ICMS(0)->Get_ICMS00()->Get_VBC(), "8500.00"),
        ROW(ICMS(0)->Get_ICMS00()->Get_VICMS(), "595.00"),
        ROW(ICMS(1)->Get_ICMS10()->Get_CST(), "10"),
        ROW(ICMS(1)->Get_ICMS10()->Get_VICMS(), "336.00"),
        ROW(ICMS(1)->Get_ICMS10()->Get_PMVAST(), "40.00"),
        ROW(ICMS(1)->Get_ICMS10()->Get_VBCST(), "7056.00"),
        ROW(ICMS(1)->Get_ICMS10()->Get_PICMSST(), "17.00"),
        ROW(ICMS(1)->Get_ICMS10()->Get_VICMSST(), "863.52"),
        ROW(ICMS(2)->Get_ICMS20()->Get_PRedBC(), "41.67"),
        ROW(ICMS(2)->Get_ICMS20()->Get_VBC(), "2204.87"),
        ROW(ICMS(2)->Get_ICMS20()->Get_VICMS(), "154.34"),
        ROW(ICMS(3)->Get_ICMS30()->Get_CST(), "30"),
        ROW(ICMS(3)->Get_ICMS30()->Get_VBCST(), "1620.00"),
        ROW(ICMS(3)->Get_ICMS30()->Get_VICMSST(), "275.40"),
        ROW(ICMS(4)->Get_ICMS40()->Get_CST(), "41"),
        ROW(ICMS(4)->Get_ICMS40()->Get_VICMSDeson(), ""),
        ROW(ICMS(5)->Get_ICMS51()->Get_CST(), "51"),
        ROW(ICMS(5)->Get_ICMS51()->Get_VBC(), "12000.00"),
        ROW(ICMS(5)->Get_ICMS51()->Get_VICMSOp(), "840.00"),
        ROW(ICMS(5)->Get_ICMS51()->Get_PDif(), "100.0000"),
        ROW(ICMS(5)->Get_ICMS51()->Get_VICMS(), "0.00"),
        ROW(ICMS(6)->Get_ICMS60()->Get_VBCSTRet(), "1895.40"),
        ROW(ICMS(6)->Get_ICMS60()->Get_VICMSSTRet(), "322.22"),
        ROW(ICMS(7)->Get_ICMS70()->Get_Orig(), "1"),
        ROW(ICMS(7)->Get_ICMS70()->Get_PRedBC(), "20.00"),
        ROW(ICMS(7)->Get_ICMS70()->Get_VBC(), "1495.20"),
        ROW(ICMS(7)->Get_ICMS70()->Get_VICMSST(), "225.78"),
        ROW(ICMS(8)->Get_ICMS90()->Get_VBC(), "1440.00"),
        ROW(ICMS(8)->Get_ICMS90()->Get_PRedBC(), "0.00"),
        ROW(ICMS(8)->Get_ICMS90()->Get_VICMS(), "100.80"),
        // IPI, PIS, COFINS in each of their forms
        ROW(IMP(0)->Get_IPI()->Get_CEnq(), "999"),
        ROW(IMP(0)->Get_IPI()->Get_IPITrib()->Get_CST(), "50"),
        ROW(IMP(0)->Get_IPI()->Get_IPITrib()->Get_PIPI(), "5.0000"),
        ROW(IMP(0)->Get_IPI()->Get_IPITrib()->Get_VBC(), "8500.00"),
        ROW(IMP(0)->Get_IPI()->Get_IPITrib()->Get_VIPI(), "425.00"),
        ROW(IMP(8)->Get_IPI()->Get_IPITrib()->Get_VIPI(), "144.00"),
        ROW(IMP(2)->Get_IPI()->Get_IPINT()->Get_CST(), "53"),
        ROW(IMP(3)->Get_IPI()->Get_IPINT()->Get_CST(), "52"),
        ROW(IMP(0)->Get_PIS()->Get_PISAliq()->Get_CST(), "01"),
        ROW(IMP(0)->Get_PIS()->Get_PISAliq()->Get_PPIS(), "1.6500"),
        ROW(IMP(0)->Get_PIS()->Get_PISAliq()->Get_VPIS(), "140.25"),
        ROW(IMP(0)->Get_COFINS()->Get_COFINSAliq()->Get_VBC(), "8500.00"),
        ROW(IMP(0)->Get_COFINS()->Get_COFINSAliq()->Get_PCOFINS(), "7.6000"),
        ROW(IMP(0)->Get_COFINS()->Get_COFINSAliq()->Get_VCOFINS(), "646.00"),
        ROW(IMP(1)->Get_PIS()->Get_PISNT()->Get_CST(), "06"),
        ROW(IMP(1)->Get_COFINS()->Get_COFINSNT()->Get_CST(), "06"),
        ROW(IMP(2)->Get_PIS()->Get_PISOutr()->Get_CST(), "49"),
        ROW(IMP(2)->Get_PIS()->Get_PISOutr()->Get_PPIS(), "0.0000"),
        ROW(IMP(2)->Get_COFINS()->Get_COFINSOutr()->Get_VCOFINS(), "0.00"),
        ROW(IMP(3)->Get_PIS()->Get_PISQtde()->Get_CST(), "03"),
        ROW(IMP(3)->Get_PIS()->Get_PISQtde()->Get_VPIS(), "82.00"),
        ROW(IMP(3)->Get_COFINS()->Get_COFINSQtde()->Get_VAliqProd(), "3.7800"),
        ROW(IMP(3)->Get_COFINS()->Get_COFINSQtde()->Get_VCOFINS(), "378.00"),
        // totals
        ROW(TOT->Get_VBC(), "18440.07"),
        ROW(TOT->Get_VICMS(), "1290.80"),
        ROW(TOT->Get_VICMSDeson(), "0.00"),
        ROW(TOT->Get_VBCST(), "10619.76"),
        ROW(TOT->Get_VST(), "1364.70"),
        ROW(TOT->Get_VProd(), "35958.00"),
        ROW(TOT->Get_VFrete(), "250.00"),
        ROW(TOT->Get_VDesc(), "50.00"),
        ROW(TOT->Get_VIPI(), "809.00"),
        ROW(TOT->Get_VPIS(), "315.12"),
        ROW(TOT->Get_VCOFINS(), "1451.72"),
        ROW(TOT->Get_VOutro(), "15.00"),
        ROW(TOT->Get_VNF(), "38346.70"),
        ROW(TOT->Get_VTotTrib(), "6818.20"),
        // transport
        ROW(INF->Get_Transp()->Get_ModFrete(), "0"),
        ROW(INF->Get_Transp()->Get_Transporta()->Get_CNPJ(), "02731946000153"),
        ROW(INF->Get_Transp()->Get_Transporta()->Get_XNome(), "Transportadora Tietê Cargas Ltda"),
        ROW(INF->Get_Transp()->Get_Transporta()->Get_UF(), "SP"),
        ROW(INF->Get_Transp()->Get_VeicTransp()->Get_Placa(), "FHT4821"),
        ROW(N(INF->Get_Transp()->Get_Reboque()->Count()), "1"),
        ROW(INF->Get_Transp()->Get_Reboque()->Get_Item(0)->Get_Placa(), "FKD2290"),
        ROW(N(INF->Get_Transp()->Get_Vol()->Count()), "2"),
        ROW(INF->Get_Transp()->Get_Vol()->Get_Item(0)->Get_Esp(), "SACO"),
        ROW(INF->Get_Transp()->Get_Vol()->Get_Item(0)->Get_PesoL(), "6000.000"),
        ROW(INF->Get_Transp()->Get_Vol()->Get_Item(0)->Get_PesoB(), "6096.500"),
        ROW(INF->Get_Transp()->Get_Vol()->Get_Item(0)->Get_Lacres()->Get_Item(1)->Get_NLacre(), "SP-0045872"),
        ROW(INF->Get_Transp()->Get_Vol()->Get_Item(1)->Get_Esp(), "CAIXA"),
        ROW(INF->Get_Transp()->Get_Vol()->Get_Item(1)->Get_PesoL(), "1842.300"),
        ROW(INF->Get_Transp()->Get_Vol()->Get_Item(1)->Get_PesoB(), "1967.800"),
        // billing and additional information
        ROW(INF->Get_Cobr()->Get_Fat()->Get_VLiq(), "38346.70"),
        ROW(INF->Get_Cobr()->Get_Dup()->Get_NDup(), "031577-1"),
        ROW(Installments(r), "031577-1 2016-06-09 12782.23;031577-2 2016-06-24 12782.23;031577-3 2016-07-09 12782.24;"),
        ROW(INF->Get_InfAdic()->Get_InfCpl(), "Pedido PC-16-0877. Entrega na doca 2 das 07h às 15h & agendamento prévio."),
        ROW(INF->Get_InfAdic()->Get_ObsCont()->Get_XCampo(), "Pedido"),
        ROW(INF->Get_Compra()->Get_XCont(), "CT-2016-014"),
        // protocol
        ROW(r->Get_ProtNFe()->Get_Versao(), "3.10"),
        ROW(INFPROT->Get_Id(), "ID135160458213907"),
        ROW(INFPROT->Get_TpAmb(), "1"),
        ROW(INFPROT->Get_VerAplic(), "SP_NFE_PL_008i2"),
        ROW(INFPROT->Get_ChNFe(), "35160561417824000156550010000315771482139076"),
        ROW(INFPROT->Get_DhRecbto(), "2016-05-10T08:13:21-03:00"),
        ROW(INFPROT->Get_NProt(), "135160458213907"),
        ROW(INFPROT->Get_DigVal(), "k3Yb0QeR8sW1nT5uXz2pL9vC4mA="),
        ROW(INFPROT->Get_CStat(), "100"),
        ROW(INFPROT->Get_XMotivo(), "Autorizado o uso da NF-e"),
    });
}

// The counterpart for an issuer with CRT 1: six items, each with a different Simples Nacional
// group, which carry a CSOSN in place of the CST.
TEST(ProcNFe310Fixture, SimplesNacionalInvoiceReadsAsStored) {
    Loaded l = LoadLikeTheImport("nfeProc_v310_simples.xml");
    // Besides the stored values, these rows pin down how absent parts behave: the volume list has
    // a count of 0, and the state of the carrier, the ST rate of ICMSSN900 and the Id of the
    // protocol read as empty text instead of failing. The single installment equals vNF, 8117.69.
    Check(l, {
        ROW(INF->Get_Id(), "NFe50151113391774000132550020000010771164018356"),
        ROW(INF->Get_Ide()->Get_Serie(), "2"),
        ROW(INF->Get_Ide()->Get_NNF(), "1077"),
        ROW(INF->Get_Ide()->Get_DhEmi(), "2015-11-23T16:02:10-04:00"),
        ROW(INF->Get_Emit()->Get_CNPJ(), "13391774000132"),
        ROW(INF->Get_Emit()->Get_CRT(), "1"),
        ROW(N(INF->Get_Det()->Count()), "6"),
        ROW(PROD(0)->Get_VUnCom(), "118.8000000000"),
        ROW(ICMS(0)->Get_ICMSSN101()->Get_CSOSN(), "101"),
        ROW(ICMS(0)->Get_ICMSSN101()->Get_PCredSN(), "2.5600"),
        ROW(ICMS(0)->Get_ICMSSN101()->Get_VCredICMSSN(), "36.49"),
        ROW(ICMS(1)->Get_ICMSSN102()->Get_CSOSN(), "102"),
        ROW(ICMS(2)->Get_ICMSSN201()->Get_PCredSN(), "2.5600"),
        ROW(ICMS(2)->Get_ICMSSN201()->Get_VICMSST(), "156.34"),
        ROW(ICMS(3)->Get_ICMSSN202()->Get_VBCST(), "1209.60"),
        ROW(ICMS(4)->Get_ICMSSN500()->Get_VBCSTRet(), "1077.30"),
        ROW(ICMS(4)->Get_ICMSSN500()->Get_VICMSSTRet(), "183.14"),
        ROW(ICMS(5)->Get_ICMSSN900()->Get_VBC(), "500.00"),
        ROW(ICMS(5)->Get_ICMSSN900()->Get_PICMS(), "17.00"),
        ROW(ICMS(5)->Get_ICMSSN900()->Get_VICMS(), "85.00"),
        ROW(ICMS(5)->Get_ICMSSN900()->Get_PICMSST(), ""),
        ROW(IMP(5)->Get_PIS()->Get_PISOutr()->Get_CST(), "99"),
        ROW(TOT->Get_VST(), "215.09"),
        ROW(TOT->Get_VNF(), "8117.69"),
        ROW(INF->Get_Transp()->Get_ModFrete(), "9"),
        ROW(N(INF->Get_Transp()->Get_Vol()->Count()), "0"),
        ROW(INF->Get_Transp()->Get_Transporta()->Get_UF(), ""),
        ROW(Installments(r), "1 2015-12-23 8117.69;"),
        ROW(INFPROT->Get_Id(), ""),
        ROW(INFPROT->Get_NProt(), "150150001077402"),
    });
}

// The import's walk over an item's taxes: the first ICMS group with a CST (the regular groups in
// order), else the first Simples Nacional group with a CSOSN, else ICMSSN900; IPINT before
// IPITrib; the PIS and COFINS forms by rate, not taxed, other, quantity.
std::string ImportTaxes(const std::shared_ptr<IXMLImposto>& imp) {
    // All ICMS groups are asked of this one node. Asking for a group the item does not have
    // creates it under auto-create, with an empty CST or CSOSN, and that emptiness is how the walk
    // recognizes a miss.
    auto icms = imp->Get_ICMS();
    std::string s;
    using G = std::function<std::string()>;
    // The order of the entries is the order of probing and decides which group wins. Each reader
    // returns an empty text for a miss; SN900 does not test its CSOSN and returns at least the
    // separating spaces, so it ends the search as the fallback. Being functions, the readers run
    // one by one, and groups after the hit are not touched. Orig and CST are joined without a
    // space: origin 1 with CST 70 gives 170.
    const std::pair<const char*, G> regular[] = {
        {"00", [&] { auto g = icms->Get_ICMS00(); return g->Get_CST().empty() ? "" : g->Get_Orig() + g->Get_CST() + " " + g->Get_PICMS() + " " + g->Get_VBC() + " " + g->Get_VICMS(); }},
        {"10", [&] { auto g = icms->Get_ICMS10(); return g->Get_CST().empty() ? "" : g->Get_Orig() + g->Get_CST() + " " + g->Get_PICMS() + " " + g->Get_PICMSST() + " " + g->Get_VBC() + " " + g->Get_VBCST() + " " + g->Get_VICMS() + " " + g->Get_VICMSST(); }},
        {"20", [&] { auto g = icms->Get_ICMS20(); return g->Get_CST().empty() ? "" : g->Get_Orig() + g->Get_CST() + " " + g->Get_PICMS() + " " + g->Get_VBC() + " " + g->Get_VICMS(); }},
        {"30", [&] { auto g = icms->Get_ICMS30(); return g->Get_CST().empty() ? "" : g->Get_Orig() + g->Get_CST() + " " + g->Get_PICMSST() + " " + g->Get_VBCST() + " " + g->Get_VICMSST(); }},
        {"40", [&] { auto g = icms->Get_ICMS40(); return g->Get_CST().empty() ? "" : g->Get_Orig() + g->Get_CST() + " " + g->Get_VICMSDeson(); }},
        {"51", [&] { auto g = icms->Get_ICMS51(); return g->Get_CST().empty() ? "" : g->Get_Orig() + g->Get_CST() + " " + g->Get_PICMS() + " " + g->Get_VBC() + " " + g->Get_VICMS(); }},
        {"60", [&] { auto g = icms->Get_ICMS60(); return g->Get_CST().empty() ? "" : g->Get_Orig() + g->Get_CST(); }},
        {"70", [&] { auto g = icms->Get_ICMS70(); return g->Get_CST().empty() ? "" : g->Get_Orig() + g->Get_CST() + " " + g->Get_PICMS() + " " + g->Get_PICMSST() + " " + g->Get_VBC() + " " + g->Get_VBCST() + " " + g->Get_VICMS() + " " + g->Get_VICMSST(); }},
        {"90", [&] { auto g = icms->Get_ICMS90(); return g->Get_CST().empty() ? "" : g->Get_Orig() + g->Get_CST() + " " + g->Get_PICMS() + " " + g->Get_PICMSST() + " " + g->Get_VBC() + " " + g->Get_VBCST() + " " + g->Get_VICMS() + " " + g->Get_VICMSST(); }},
        {"SN101", [&] { auto g = icms->Get_ICMSSN101(); return g->Get_CSOSN().empty() ? "" : g->Get_CSOSN() + " " + g->Get_PCredSN() + " " + g->Get_VCredICMSSN(); }},
        {"SN102", [&] { auto g = icms->Get_ICMSSN102(); return g->Get_CSOSN().empty() ? "" : g->Get_CSOSN(); }},
        {"SN201", [&] { auto g = icms->Get_ICMSSN201(); return g->Get_CSOSN().empty() ? "" : g->Get_CSOSN() + " " + g->Get_PCredSN() + " " + g->Get_VCredICMSSN(); }},
        {"SN202", [&] { auto g = icms->Get_ICMSSN202(); return g->Get_CSOSN().empty() ? "" : g->Get_CSOSN(); }},
        {"SN500", [&] { auto g = icms->Get_ICMSSN500(); return g->Get_CSOSN().empty() ? "" : g->Get_CSOSN() + " " + g->Get_VBCSTRet() + " " + g->Get_VICMSSTRet(); }},
        {"SN900", [&] { auto g = icms->Get_ICMSSN900(); return g->Get_CSOSN() + " " + g->Get_PICMS() + " " + g->Get_PICMSST() + " " + g->Get_VBC() + " " + g->Get_VBCST() + " " + g->Get_VICMS() + " " + g->Get_VICMSST(); }},
    };
    // For an ICMS40 item the entries 00, 10, 20 and 30 return empty texts and 40 returns "041 ",
    // so the loop stops there. Its vICMSDeson is empty, which leaves the trailing space and
    // explains the double blank before the next bar in the expected line.
    for (const auto& [name, read] : regular) {
        std::string v = read();
        if (!v.empty()) {
            s = std::string("ICMS") + name + " " + v;
            break;
        }
    }
    auto ipi = imp->Get_IPI();
    // IPINT is asked first, so an item with IPITrib gains an empty IPINT. When neither has a CST
    // nothing is added for IPI, which is why the expected lines of the Simples Nacional document
    // go straight from ICMS to PIS.
    if (!ipi->Get_IPINT()->Get_CST().empty()) {
        s += " | IPINT " + ipi->Get_IPINT()->Get_CST();
    } else if (auto t = ipi->Get_IPITrib(); !t->Get_CST().empty()) {
        s += " | IPITrib " + t->Get_CST() + " " + t->Get_PIPI() + " " + t->Get_VBC() + " " + t->Get_VIPI();
    }
    auto pis = imp->Get_PIS();
    // The first form with a CST wins and the later ones are not read. An item taxed by quantity is
    // found after three misses, so it gains empty PISAliq, PISNT and PISOutr groups. PISQtde
    // reports just CST and value, for example "PISQtde 03 82.00", without a base or rate.
    if (auto g = pis->Get_PISAliq(); !g->Get_CST().empty())
        s += " | PISAliq " + g->Get_CST() + " " + g->Get_VBC() + " " + g->Get_PPIS() + " " + g->Get_VPIS();
    else if (auto g = pis->Get_PISNT(); !g->Get_CST().empty())
        s += " | PISNT " + g->Get_CST();
    else if (auto g = pis->Get_PISOutr(); !g->Get_CST().empty())
        s += " | PISOutr " + g->Get_CST() + " " + g->Get_VBC() + " " + g->Get_PPIS() + " " + g->Get_VPIS();
    else if (auto g = pis->Get_PISQtde(); !g->Get_CST().empty())
        s += " | PISQtde " + g->Get_CST() + " " + g->Get_VPIS();
    auto cof = imp->Get_COFINS();
    // Same order and same rule as for PIS, but decided on its own CST, so the form found for PIS
    // does not influence the one found here.
    if (auto g = cof->Get_COFINSAliq(); !g->Get_CST().empty())
        s += " | COFINSAliq " + g->Get_CST() + " " + g->Get_VBC() + " " + g->Get_PCOFINS() + " " + g->Get_VCOFINS();
    else if (auto g = cof->Get_COFINSNT(); !g->Get_CST().empty())
        s += " | COFINSNT " + g->Get_CST();
    else if (auto g = cof->Get_COFINSOutr(); !g->Get_CST().empty())
        s += " | COFINSOutr " + g->Get_CST() + " " + g->Get_VBC() + " " + g->Get_PCOFINS() + " " + g->Get_VCOFINS();
    else if (auto g = cof->Get_COFINSQtde(); !g->Get_CST().empty())
        s += " | COFINSQtde " + g->Get_CST() + " " + g->Get_VCOFINS();
    return s;
}

// Children of an element, by local name, as the in-memory document holds them after the walk.
std::string Children(const IXMLNodePtr& n) {
    std::string s;
    // Bound by reference, so the list of the node itself is read and not a copy of it.
    TXMLNodeList& l = n->ChildNodes();
    for (int i = 0; i < l.Count(); ++i) {
        auto c = l.Nodes(i);
        // Leaves out the whitespace text nodes that are kept on loading; otherwise their names
        // would end up in the result.
        if (c->NodeType() != ntElement) continue;
        // The blank goes in front of every name but the first, so the result has none at its end
        // and an element without child elements gives an empty string.
        if (!s.empty()) s += ' ';
        s += c->LocalName();
    }
    return s;
}

TEST(ProcNFe310Fixture, TaxGroupsFoundTheWayTheImportProbesThem) {
    // items holds one expected line per det, in document order. Doubled or trailing blanks in
    // these lines are empty values between separators, as in "ICMS90 090 7.00  1440.00  100.80 ",
    // where the three ST values are empty, so they must not be tidied up.
    struct Doc {
        const char* file;
        std::vector<std::string> items;
    } docs[] = {
        {"nfeProc_v310_normal.xml",
         {"ICMS00 000 7.00 8500.00 595.00 | IPITrib 50 5.0000 8500.00 425.00 | PISAliq 01 8500.00 1.6500 140.25 | COFINSAliq 01 8500.00 7.6000 646.00",
          "ICMS10 010 7.00 17.00 4800.00 7056.00 336.00 863.52 | IPITrib 50 5.0000 4800.00 240.00 | PISNT 06 | COFINSNT 06",
          "ICMS20 020 7.00 2204.87 154.34 | IPINT 53 | PISOutr 49 0.00 0.0000 0.00 | COFINSOutr 49 0.00 0.0000 0.00",
          "ICMS30 030 17.00 1620.00 275.40 | IPINT 52 | PISQtde 03 82.00 | COFINSQtde 03 378.00",
          "ICMS40 041  | IPINT 53 | PISAliq 01 930.00 1.6500 15.35 | COFINSAliq 01 930.00 7.6000 70.68",
          "ICMS51 051 7.00 12000.00 0.00 | IPINT 53 | PISNT 06 | COFINSNT 06",
          "ICMS60 060 | IPINT 53 | PISAliq 01 1404.00 1.6500 23.17 | COFINSAliq 01 1404.00 7.6000 106.70",
          "ICMS70 170 7.00 17.00 1495.20 1943.76 104.66 225.78 | IPINT 53 | PISAliq 01 1854.00 1.6500 30.59 | COFINSAliq 01 1854.00 7.6000 140.90",
          "ICMS90 090 7.00  1440.00  100.80  | IPITrib 50 10.0000 1440.00 144.00 | PISAliq 01 1440.00 1.6500 23.76 | COFINSAliq 01 1440.00 7.6000 109.44"}},
        {"nfeProc_v310_simples.xml",
         {"ICMSSN101 101 2.5600 36.49 | PISOutr 99 0.00 0.00 0.00 | COFINSOutr 99 0.00 0.00 0.00",
          "ICMSSN102 102 | PISOutr 99 0.00 0.00 0.00 | COFINSOutr 99 0.00 0.00 0.00",
          "ICMSSN201 201 2.5600 36.48 | PISOutr 99 0.00 0.00 0.00 | COFINSOutr 99 0.00 0.00 0.00",
          "ICMSSN202 202 | PISOutr 99 0.00 0.00 0.00 | COFINSOutr 99 0.00 0.00 0.00",
          "ICMSSN500 500 1077.30 183.14 | PISOutr 99 0.00 0.00 0.00 | COFINSOutr 99 0.00 0.00 0.00",
          "ICMSSN900 900 17.00  500.00  85.00  | PISOutr 99 0.00 0.00 0.00 | COFINSOutr 99 0.00 0.00 0.00"}},
    };
    for (const Doc& d : docs) {
        SCOPED_TRACE(d.file);
        Loaded l = LoadLikeTheImport(d.file);
        auto dets = l.root->Get_NFe()->Get_InfNFe()->Get_Det();
        // Ends the test when the counts differ, because the loop below indexes d.items with the
        // position of the det and would otherwise run past its end.
        ASSERT_EQ(dets->Count(), int(d.items.size()));
        // The walk is run on every item of the same loaded document, so the nodes added for one
        // item are already in the DOM when the next is read; the groups of each item hang below
        // its own imposto and do not mix.
        for (int i = 0; i < dets->Count(); ++i) EXPECT_EQ(ImportTaxes(dets->Get_Item(i)->Get_Imposto()), d.items[i]) << i;
        // The XML text still equals the loaded text after the walk, although the walk has added
        // empty groups to the DOM. Code that wants to see such additions cannot take them from
        // this property; the child lists below do show them.
        EXPECT_EQ(l.doc->XML(), l.text);
    }
    // The probing leaves its traces in the DOM: every group tried is appended, empty, after the
    // group the document holds.
    Loaded l = LoadLikeTheImport("nfeProc_v310_normal.xml");
    // Item 8 holds ICMS90, the last of the regular groups, so the walk tries every other regular
    // group before it. The document is loaded afresh, which keeps the nodes added in the loop
    // above out of the expected lists.
    auto imp = l.root->Get_NFe()->Get_InfNFe()->Get_Det()->Get_Item(8)->Get_Imposto();
    ImportTaxes(imp);
    // ICMS90 comes first because it was in the document; the eight misses follow in probing order.
    // No Simples Nacional group appears, since the search ended at ICMS90.
    EXPECT_EQ(Children(imp->Get_ICMS()), "ICMS90 ICMS00 ICMS10 ICMS20 ICMS30 ICMS40 ICMS51 ICMS60 ICMS70");
    // A miss reads nothing but the CST, so this is the one child created in the added group.
    EXPECT_EQ(Children(imp->Get_ICMS()->Get_ICMS00()), "CST");
    // cEnq and IPITrib come from the document, and IPINT was appended because it is probed first.
    EXPECT_EQ(Children(imp->Get_IPI()), "cEnq IPITrib IPINT");
    // The first form asked for is the one the item has, so no other form was created.
    EXPECT_EQ(Children(imp->Get_PIS()), "PISAliq");
    // Another item of the same document, not walked yet. It is not taxed for PIS, which makes
    // PISAliq a miss before PISNT is found.
    imp = l.root->Get_NFe()->Get_InfNFe()->Get_Det()->Get_Item(1)->Get_Imposto();
    ImportTaxes(imp);
    // The stored PISNT stays in front and the probed PISAliq is appended behind it, so the order
    // of the children tells what was in the document and not what was asked first.
    EXPECT_EQ(Children(imp->Get_PIS()), "PISNT PISAliq");
    EXPECT_EQ(Children(imp->Get_PIS()->Get_PISAliq()), "CST");
}

}  // namespace
