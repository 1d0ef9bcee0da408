// Reading real-shaped processed NF-e documents the way the XML import does: its document options,
// whitespace kept, every value compared with the text of the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/xml/XMLDoc.h"
#include "src/xml_bindings/procNFe_v400/procNFe_v400.h"

using namespace procNFe_v400;

namespace {

// Returns the whole fixture as raw bytes. A file that cannot be opened records a failure but does
// not stop the test: the ASSERT macros need a function returning void, and this one returns the
// text. The result is then an empty string, which the caller goes on to load, so read the path in
// the first failure message before the failures that follow it.
std::string ReadFixture(const std::string& name) {
    const char* dir = std::getenv("VS_TEST_DATA");
    // The fallback is relative, so without VS_TEST_DATA the tests must run from the directory that
    // holds tests/. With VS_TEST_DATA=/data the first fixture is looked up as
    // /data/nfe/nfeProc_v400_normal.xml. getenv returns null for an unset variable, and a
    // std::string must not be built from null, hence the test on dir.
    std::string path = std::string(dir ? dir : "tests/support/data") + "/nfe/" + name;
    // Binary mode keeps the line ends as they are in the file. Text mode on Windows would turn CR
    // LF into LF, and the comparison in Check would no longer be with the stored text.
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps together what a check needs: the document, the typed root bound to it and the text it was
// loaded from. Holding doc here keeps the document alive while the rows read through root, without
// relying on what root itself holds.
struct Loaded {
    std::shared_ptr<TXMLDocument> doc;
    std::shared_ptr<IXMLTNfeProc> root;
    std::string text;
};

// The order matters: both kinds of options are set before LoadFromXML, because parsing has to take
// place under them, and the typed root is bound last, because it needs a loaded document. An
// exception thrown here lies outside the try in Check, so it ends the test and not just one row.
Loaded LoadLikeTheImport(const std::string& name) {
    Loaded l;
    l.text = ReadFixture(name);
    l.doc = std::make_shared<TXMLDocument>();
    // The rows lean on doNodeAutoCreate: a chain such as INF->Get_Retirada()->Get_CNPJ() runs
    // through a member with no value in the file and still finds a node to ask, which reads as an
    // empty string. Dropping the option would take away the node behind such a step.
    l.doc->SetOptions(doNodeAutoCreate | doNodeAutoIndent | doAutoPrefix | doNamespaceDecl);
    // Whitespace between elements stays in the tree wherever the file has it. The counts and
    // positions in the rows, such as 2 entries in Get_Reboque() or Get_Item(1), thus also show
    // that it is not taken for an item.
    l.doc->SetParseOptions(poPreserveWhiteSpace);
    l.doc->LoadFromXML(l.text);
    l.root = GetnfeProc400(l.doc);
    return l;
}

using R = std::shared_ptr<IXMLTNfeProc>;
// One check as data: the text to print, the read to run and the value to expect. Values are
// compared as text, so their form counts: "000123" keeps its zeros, "12.0000" its four decimals,
// and "0.00" is a stored value while "" means there was nothing to read.
struct Row {
    const char* path;
    // The getters run when Check calls this, inside its try, and not while the list of rows is
    // being built.
    std::function<std::string(const R&)> read;
    const char* expected;
};
// Uses expr twice. #expr takes the argument as written, before the short macros are expanded, so a
// failure prints ICMS(0)->Get_ICMS00()->Get_CST() and not the full chain. The second use is
// expanded into a lambda without captures: it can refer to r, the parameter name INF relies on,
// but not to a test's local variables. expected stays outside the lambda, which is why key can be
// passed there. A comma in expr must stand inside parentheses, as in substr(0, 16), or it would
// start the next macro argument.
#define ROW(expr, expected) Row{#expr, [](const R& r) { return std::string(expr); }, expected}
#define INF r->Get_NFe()->Get_InfNFe()
// i is a position counted from 0, while NItem starts at 1: DET(0) is the item with NItem "1", and
// with a count of 11 the last one is DET(10).
#define DET(i) INF->Get_Det()->Get_Item(i)
#define IMP(i) DET(i)->Get_Imposto()
// ICMS(0) unfolds to
// r->Get_NFe()->Get_InfNFe()->Get_Det()->Get_Item(0)->Get_Imposto()->Get_ICMS(). The result holds
// all ICMS groups, so the row still has to name the group that the item uses.
#define ICMS(i) IMP(i)->Get_ICMS()
// Row compares text, so a count goes through to_string and 2 is expected as "2". The definition
// stands below the includes, so this one-letter macro cannot replace anything in a header.
#define N(x) std::to_string(x)

// Runs the rows in order against one shared document. They are not isolated: a read may create
// absent members in the DOM, and the rows after it see that state, so a row must hold whatever was
// read before it.
void Check(const Loaded& l, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        std::string got;
        // A getter that throws gives a readable value instead of ending the test: the text starts
        // with "error: ", which no row expects, so the comparison below fails and shows the
        // message beside the row's path. An exception not derived from std::exception passes
        // through and ends the test.
        try {
            got = row.read(l.root);
        } catch (const std::exception& e) {
            got = std::string("error: ") + e.what();
        }
        // got is a std::string, so this compares contents and not addresses. EXPECT lets the loop
        // go on, and one run lists all the rows that differ.
        EXPECT_EQ(got, row.expected) << row.path;
    }
    // Reads created absent members in the DOM, never in the received text.
    EXPECT_EQ(l.doc->XML(), l.text);
}

// Each of the 11 items uses a different ICMS group: positions 0 to 8 go through ICMS00, 10, 20,
// 30, 40, 51, 60, 70 and 90, position 9 through ICMSPart and position 10 through ICMSST. CST alone
// does not tell the group: position 4 has CST 41 inside ICMS40, and position 10 has CST 60 inside
// ICMSST, not ICMS60.
TEST(ProcNFe400Fixture, RegularRegimeInvoiceReadsAsStored) {
    Loaded l = LoadLikeTheImport("nfeProc_v400_normal.xml");
    // The 44 digits can be put together from the rows below, so editing one of those values in the
    // fixture touches the key too: CUF 35, year and month 2403 from DhEmi, the CNPJ
    // 07361529000180, Mod 55, Serie as 001, NNF as 000048213, TpEmis 1, CNF 30917264 and CDV 6. Id
    // holds the key after "NFe", the signature's URI after "#NFe", and ChNFe holds it bare.
    const char* key = "35240307361529000180550010000482131309172646";
    // The test computes nothing, but the stored amounts fit together and should stay so when the
    // fixture is edited. First item: 12.0000 x 385.50 = 4626.00; plus freight 120.00 less discount
    // 26.00 gives VBC 4720.00, and 12% of that is VICMS 566.40. Totals: VProd 58169.00 - VDesc
    // 26.00 + VST 795.40 + VFrete 120.00 + VIPI 300.69 = VNF 59359.09, which VLiq and VPag repeat.
    Check(l, {
        ROW(r->Get_Versao(), "4.00"),
        ROW(INF->Get_Id(), "NFe35240307361529000180550010000482131309172646"),
        ROW(INF->Get_Versao(), "4.00"),
        // ide
        ROW(INF->Get_Ide()->Get_CUF(), "35"),
        ROW(INF->Get_Ide()->Get_CNF(), "30917264"),
        ROW(INF->Get_Ide()->Get_NatOp(), "VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS"),
        ROW(INF->Get_Ide()->Get_Mod(), "55"),
        ROW(INF->Get_Ide()->Get_Serie(), "1"),
        ROW(INF->Get_Ide()->Get_NNF(), "48213"),
        ROW(INF->Get_Ide()->Get_DhEmi(), "2024-03-14T09:41:22-03:00"),
        ROW(INF->Get_Ide()->Get_DhSaiEnt(), "2024-03-14T10:05:00-03:00"),
        ROW(INF->Get_Ide()->Get_TpNF(), "1"),
        ROW(INF->Get_Ide()->Get_IdDest(), "2"),
        ROW(INF->Get_Ide()->Get_CMunFG(), "3550308"),
        ROW(INF->Get_Ide()->Get_TpEmis(), "1"),
        ROW(INF->Get_Ide()->Get_CDV(), "6"),
        ROW(INF->Get_Ide()->Get_TpAmb(), "1"),
        ROW(INF->Get_Ide()->Get_FinNFe(), "1"),
        ROW(INF->Get_Ide()->Get_IndFinal(), "0"),
        ROW(INF->Get_Ide()->Get_IndPres(), "9"),
        ROW(INF->Get_Ide()->Get_VerProc(), "ERP 5.2.14"),
        ROW(INF->Get_Ide()->Get_DhCont(), ""),
        ROW(N(INF->Get_Ide()->Get_NFref()->Count()), "2"),
        ROW(INF->Get_Ide()->Get_NFref()->Get_Item(0)->Get_RefNFe(), "35240207361529000180550010000479981481726350"),
        ROW(INF->Get_Ide()->Get_NFref()->Get_Item(1)->Get_RefNFP()->Get_CPF(), "01234567890"),
        ROW(INF->Get_Ide()->Get_NFref()->Get_Item(1)->Get_RefNFP()->Get_CNPJ(), ""),
        ROW(INF->Get_Ide()->Get_NFref()->Get_Item(1)->Get_RefNFP()->Get_IE(), "ISENTO"),
        ROW(INF->Get_Ide()->Get_NFref()->Get_Item(1)->Get_RefNFP()->Get_Mod(), "04"),
        // emit, dest and places
        ROW(INF->Get_Emit()->Get_CNPJ(), "07361529000180"),
        ROW(INF->Get_Emit()->Get_CPF(), ""),
        ROW(INF->Get_Emit()->Get_XNome(), "Frigorífico São Jorge Comércio de Carnes Ltda"),
        ROW(INF->Get_Emit()->Get_XFant(), "Frigo São Jorge"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_XLgr(), "Avenida das Nações Unidas"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_Nro(), "12901"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_XCpl(), "Bloco B"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_CMun(), "3550308"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_XMun(), "São Paulo"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_UF(), "SP"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_CEP(), "04578000"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_CPais(), "1058"),
        ROW(INF->Get_Emit()->Get_EnderEmit()->Get_Fone(), "1130457788"),
        ROW(INF->Get_Emit()->Get_IE(), "110042490114"),
        ROW(INF->Get_Emit()->Get_IEST(), "0912345678"),
        ROW(INF->Get_Emit()->Get_CRT(), "3"),
        ROW(INF->Get_Dest()->Get_CNPJ(), "45978123000300"),
        ROW(INF->Get_Dest()->Get_XNome(), "Velmorra Alimentos S.A."),
        ROW(INF->Get_Dest()->Get_EnderDest()->Get_XCpl(), "Km 12,5"),
        ROW(INF->Get_Dest()->Get_EnderDest()->Get_XMun(), "Campo Grande"),
        ROW(INF->Get_Dest()->Get_EnderDest()->Get_UF(), "MS"),
        ROW(INF->Get_Dest()->Get_IndIEDest(), "1"),
        ROW(INF->Get_Dest()->Get_IE(), "283401561"),
        ROW(INF->Get_Dest()->Get_Email(), "nfe@velmorra.example"),
        ROW(INF->Get_Entrega()->Get_CNPJ(), "45978123000300"),
        ROW(INF->Get_Retirada()->Get_CNPJ(), ""),
        ROW(INF->Get_AutXML()->Get_CNPJ(), "21436758000147"),
        // items
        ROW(N(INF->Get_Det()->Count()), "11"),
        ROW(DET(0)->Get_NItem(), "1"),
        ROW(DET(0)->Get_Prod()->Get_CProd(), "000123"),
        ROW(DET(0)->Get_Prod()->Get_CEAN(), "7891234567895"),
        ROW(DET(0)->Get_Prod()->Get_XProd(), "EMBALAGEM A VACUO 25X35 CM"),
        ROW(DET(0)->Get_Prod()->Get_NCM(), "39232190"),
        ROW(N(DET(0)->Get_Prod()->Get_NVE()->Count()), "2"),
        ROW(DET(0)->Get_Prod()->Get_NVE()->Get_Item(1), "AB0002"),
        ROW(DET(0)->Get_Prod()->Get_CEST(), "1000100"),
        ROW(DET(0)->Get_Prod()->Get_CFOP(), "6102"),
        ROW(DET(0)->Get_Prod()->Get_UCom(), "MIL"),
        ROW(DET(0)->Get_Prod()->Get_QCom(), "12.0000"),
        ROW(DET(0)->Get_Prod()->Get_VUnCom(), "385.5000000000"),
        ROW(DET(0)->Get_Prod()->Get_VProd(), "4626.00"),
        ROW(DET(0)->Get_Prod()->Get_CEANTrib(), "7891234567895"),
        ROW(DET(0)->Get_Prod()->Get_UTrib(), "MIL"),
        ROW(DET(0)->Get_Prod()->Get_QTrib(), "12.0000"),
        ROW(DET(0)->Get_Prod()->Get_VUnTrib(), "385.5000000000"),
        ROW(DET(0)->Get_Prod()->Get_VFrete(), "120.00"),
        ROW(DET(0)->Get_Prod()->Get_VSeg(), ""),
        ROW(DET(0)->Get_Prod()->Get_VDesc(), "26.00"),
        ROW(DET(0)->Get_Prod()->Get_VOutro(), ""),
        ROW(DET(0)->Get_Prod()->Get_IndTot(), "1"),
        ROW(DET(0)->Get_Prod()->Get_XPed(), "PC-2024-0311"),
        ROW(DET(0)->Get_Prod()->Get_NItemPed(), "1"),
        ROW(N(DET(0)->Get_Prod()->Get_Rastro()->Count()), "1"),
        ROW(DET(0)->Get_Prod()->Get_Rastro()->Get_Item(0)->Get_NLote(), "L240301"),
        ROW(DET(0)->Get_Prod()->Get_Rastro()->Get_Item(0)->Get_DVal(), "2026-03-01"),
        ROW(DET(0)->Get_InfAdProd(), "Lote L240301 - validade 24 meses"),
        ROW(DET(10)->Get_Prod()->Get_XProd(), "DETERGENTE ALCALINO CLORADO 50L"),
        // taxes, one item per ICMS situation
        ROW(IMP(0)->Get_VTotTrib(), "1411.02"),
        ROW(ICMS(0)->Get_ICMS00()->Get_Orig(), "0"),
        ROW(ICMS(0)->Get_ICMS00()->Get_CST(), "00"),
        ROW(ICMS(0)->Get_ICMS00()->Get_ModBC(), "3"),
        ROW(ICMS(0)->Get_ICMS00()->Get_VBC(), "4720.00"),
        ROW(ICMS(0)->Get_ICMS00()->Get_PICMS(), "12.0000"),
        ROW(ICMS(0)->Get_ICMS00()->Get_VICMS(), "566.40"),
        ROW(ICMS(0)->Get_ICMS00()->Get_PFCP(), ""),
        ROW(ICMS(1)->Get_ICMS10()->Get_CST(), "10"),
        ROW(ICMS(1)->Get_ICMS10()->Get_VICMS(), "249.60"),
        ROW(ICMS(1)->Get_ICMS10()->Get_ModBCST(), "4"),
        ROW(ICMS(1)->Get_ICMS10()->Get_PMVAST(), "41.8700"),
        ROW(ICMS(1)->Get_ICMS10()->Get_VBCST(), "2950.90"),
        ROW(ICMS(1)->Get_ICMS10()->Get_PICMSST(), "17.0000"),
        ROW(ICMS(1)->Get_ICMS10()->Get_VICMSST(), "252.05"),
        ROW(ICMS(2)->Get_ICMS20()->Get_CST(), "20"),
        ROW(ICMS(2)->Get_ICMS20()->Get_PRedBC(), "33.3300"),
        ROW(ICMS(2)->Get_ICMS20()->Get_VBC(), "1666.75"),
        ROW(ICMS(2)->Get_ICMS20()->Get_VICMS(), "200.01"),
        ROW(ICMS(3)->Get_ICMS30()->Get_CST(), "30"),
        ROW(ICMS(3)->Get_ICMS30()->Get_VBCST(), "980.00"),
        ROW(ICMS(3)->Get_ICMS30()->Get_VICMSST(), "166.60"),
        ROW(ICMS(4)->Get_ICMS40()->Get_CST(), "41"),
        ROW(ICMS(4)->Get_ICMS40()->Get_VICMSDeson(), ""),
        ROW(ICMS(5)->Get_ICMS51()->Get_CST(), "51"),
        ROW(ICMS(5)->Get_ICMS51()->Get_VICMSOp(), "226.80"),
        ROW(ICMS(5)->Get_ICMS51()->Get_PDif(), "100.0000"),
        ROW(ICMS(5)->Get_ICMS51()->Get_VICMSDif(), "226.80"),
        ROW(ICMS(5)->Get_ICMS51()->Get_VICMS(), "0.00"),
        ROW(ICMS(6)->Get_ICMS60()->Get_CST(), "60"),
        ROW(ICMS(6)->Get_ICMS60()->Get_VBCSTRet(), "2304.00"),
        ROW(ICMS(6)->Get_ICMS60()->Get_PST(), "18.0000"),
        ROW(ICMS(6)->Get_ICMS60()->Get_VICMSSTRet(), "414.72"),
        ROW(ICMS(7)->Get_ICMS70()->Get_Orig(), "1"),
        ROW(ICMS(7)->Get_ICMS70()->Get_PRedBC(), "10.0000"),
        ROW(ICMS(7)->Get_ICMS70()->Get_VBC(), "1752.30"),
        ROW(ICMS(7)->Get_ICMS70()->Get_PRedBCST(), "10.0000"),
        ROW(ICMS(7)->Get_ICMS70()->Get_VICMSST(), "376.75"),
        ROW(ICMS(8)->Get_ICMS90()->Get_VBC(), "1100.00"),
        ROW(ICMS(8)->Get_ICMS90()->Get_PRedBC(), "0.0000"),
        ROW(ICMS(8)->Get_ICMS90()->Get_VICMS(), "132.00"),
        ROW(ICMS(8)->Get_ICMS90()->Get_MotDesICMS(), "9"),
        ROW(ICMS(9)->Get_ICMSPart()->Get_CST(), "90"),
        ROW(ICMS(9)->Get_ICMSPart()->Get_VICMS(), "4776.00"),
        ROW(ICMS(9)->Get_ICMSPart()->Get_PBCOp(), "100.0000"),
        ROW(ICMS(9)->Get_ICMSPart()->Get_UFST(), "MS"),
        ROW(ICMS(10)->Get_ICMSST()->Get_CST(), "60"),
        ROW(ICMS(10)->Get_ICMSST()->Get_VBCSTRet(), "1502.80"),
        ROW(ICMS(10)->Get_ICMSST()->Get_VICMSSTRet(), "270.50"),
        ROW(ICMS(10)->Get_ICMSST()->Get_VBCSTDest(), "1502.80"),
        ROW(ICMS(10)->Get_ICMSST()->Get_VICMSSTDest(), "255.48"),
        // IPI, PIS, COFINS and the other item taxes
        ROW(IMP(0)->Get_IPI()->Get_CEnq(), "999"),
        ROW(IMP(0)->Get_IPI()->Get_IPITrib()->Get_CST(), "50"),
        ROW(IMP(0)->Get_IPI()->Get_IPITrib()->Get_VBC(), "4626.00"),
        ROW(IMP(0)->Get_IPI()->Get_IPITrib()->Get_PIPI(), "6.5000"),
        ROW(IMP(0)->Get_IPI()->Get_IPITrib()->Get_VIPI(), "300.69"),
        ROW(IMP(1)->Get_IPI()->Get_CEnq(), "301"),
        ROW(IMP(1)->Get_IPI()->Get_IPINT()->Get_CST(), "53"),
        ROW(IMP(0)->Get_PIS()->Get_PISAliq()->Get_CST(), "01"),
        ROW(IMP(0)->Get_PIS()->Get_PISAliq()->Get_VBC(), "4626.00"),
        ROW(IMP(0)->Get_PIS()->Get_PISAliq()->Get_PPIS(), "1.6500"),
        ROW(IMP(0)->Get_PIS()->Get_PISAliq()->Get_VPIS(), "76.33"),
        ROW(IMP(0)->Get_COFINS()->Get_COFINSAliq()->Get_CST(), "01"),
        ROW(IMP(0)->Get_COFINS()->Get_COFINSAliq()->Get_PCOFINS(), "7.6000"),
        ROW(IMP(0)->Get_COFINS()->Get_COFINSAliq()->Get_VCOFINS(), "351.58"),
        ROW(IMP(1)->Get_PIS()->Get_PISNT()->Get_CST(), "06"),
        ROW(IMP(1)->Get_COFINS()->Get_COFINSNT()->Get_CST(), "06"),
        ROW(IMP(2)->Get_PIS()->Get_PISOutr()->Get_CST(), "49"),
        ROW(IMP(2)->Get_PIS()->Get_PISOutr()->Get_VBC(), "0.00"),
        ROW(IMP(2)->Get_COFINS()->Get_COFINSOutr()->Get_PCOFINS(), "0.0000"),
        ROW(IMP(3)->Get_PIS()->Get_PISQtde()->Get_QBCProd(), "25.0000"),
        ROW(IMP(3)->Get_PIS()->Get_PISQtde()->Get_VAliqProd(), "0.1200"),
        ROW(IMP(3)->Get_COFINS()->Get_COFINSQtde()->Get_VCOFINS(), "13.75"),
        ROW(IMP(8)->Get_PIS()->Get_PISOutr()->Get_QBCProd(), "20.0000"),
        ROW(IMP(8)->Get_PIS()->Get_PISOutr()->Get_VBC(), ""),
        ROW(IMP(9)->Get_PISST()->Get_VPIS(), "258.70"),
        ROW(IMP(9)->Get_COFINSST()->Get_VCOFINS(), "1194.00"),
        ROW(IMP(7)->Get_ICMSUFDest()->Get_VBCUFDest(), "1947.00"),
        ROW(IMP(7)->Get_ICMSUFDest()->Get_PICMSInterPart(), "100.0000"),
        ROW(IMP(7)->Get_ICMSUFDest()->Get_VICMSUFDest(), "253.11"),
        ROW(DET(8)->Get_ImpostoDevol()->Get_PDevol(), "100.00"),
        ROW(DET(8)->Get_ImpostoDevol()->Get_IPI()->Get_VIPIDevol(), "0.00"),
        // totals
        ROW(INF->Get_Total()->Get_ICMSTot()->Get_VBC(), "53009.05"),
        ROW(INF->Get_Total()->Get_ICMSTot()->Get_VICMS(), "6194.10"),
        ROW(INF->Get_Total()->Get_ICMSTot()->Get_VFCPUFDest(), "38.94"),
        ROW(INF->Get_Total()->Get_ICMSTot()->Get_VBCST(), "6559.35"),
        ROW(INF->Get_Total()->Get_ICMSTot()->Get_VST(), "795.40"),
        ROW(INF->Get_Total()->Get_ICMSTot()->Get_VProd(), "58169.00"),
        ROW(INF->Get_Total()->Get_ICMSTot()->Get_VFrete(), "120.00"),
        ROW(INF->Get_Total()->Get_ICMSTot()->Get_VDesc(), "26.00"),
        ROW(INF->Get_Total()->Get_ICMSTot()->Get_VIPI(), "300.69"),
        ROW(INF->Get_Total()->Get_ICMSTot()->Get_VPIS(), "408.16"),
        ROW(INF->Get_Total()->Get_ICMSTot()->Get_VCOFINS(), "1889.88"),
        ROW(INF->Get_Total()->Get_ICMSTot()->Get_VNF(), "59359.09"),
        ROW(INF->Get_Total()->Get_ICMSTot()->Get_VTotTrib(), "1411.02"),
        ROW(INF->Get_Total()->Get_RetTrib()->Get_VRetPIS(), "0.00"),
        ROW(INF->Get_Total()->Get_ISSQNtot()->Get_VServ(), ""),
        // transport
        ROW(INF->Get_Transp()->Get_ModFrete(), "0"),
        ROW(INF->Get_Transp()->Get_Transporta()->Get_CNPJ(), "21436758000147"),
        ROW(INF->Get_Transp()->Get_Transporta()->Get_XNome(), "Transportes Rota do Pantanal Ltda"),
        ROW(INF->Get_Transp()->Get_Transporta()->Get_UF(), "MS"),
        ROW(INF->Get_Transp()->Get_VeicTransp()->Get_Placa(), "QAB1C23"),
        ROW(INF->Get_Transp()->Get_VeicTransp()->Get_RNTC(), "012345678"),
        ROW(N(INF->Get_Transp()->Get_Reboque()->Count()), "2"),
        ROW(INF->Get_Transp()->Get_Reboque()->Get_Item(1)->Get_Placa(), "QAB7E89"),
        ROW(N(INF->Get_Transp()->Get_Vol()->Count()), "2"),
        ROW(INF->Get_Transp()->Get_Vol()->Get_Item(0)->Get_QVol(), "52"),
        ROW(INF->Get_Transp()->Get_Vol()->Get_Item(0)->Get_Esp(), "CAIXA"),
        ROW(INF->Get_Transp()->Get_Vol()->Get_Item(0)->Get_PesoL(), "3120.500"),
        ROW(INF->Get_Transp()->Get_Vol()->Get_Item(0)->Get_PesoB(), "3288.000"),
        ROW(N(INF->Get_Transp()->Get_Vol()->Get_Item(0)->Get_Lacres()->Count()), "2"),
        ROW(INF->Get_Transp()->Get_Vol()->Get_Item(0)->Get_Lacres()->Get_Item(1)->Get_NLacre(), "0098232"),
        ROW(N(INF->Get_Transp()->Get_Vol()->Get_Item(1)->Get_Lacres()->Count()), "0"),
        // billing, payment, additional information
        ROW(INF->Get_Cobr()->Get_Fat()->Get_NFat(), "48213"),
        ROW(INF->Get_Cobr()->Get_Fat()->Get_VOrig(), "59385.09"),
        ROW(INF->Get_Cobr()->Get_Fat()->Get_VLiq(), "59359.09"),
        ROW(INF->Get_Cobr()->Get_Dup()->Get_NDup(), "001"),
        ROW(INF->Get_Cobr()->Get_Dup()->Get_DVenc(), "2024-04-13"),
        ROW(INF->Get_Cobr()->Get_Dup()->Get_VDup(), "19786.37"),
        ROW(INF->Get_Pag()->Get_DetPag()->Get_IndPag(), "1"),
        ROW(INF->Get_Pag()->Get_DetPag()->Get_TPag(), "15"),
        ROW(INF->Get_Pag()->Get_DetPag()->Get_VPag(), "59359.09"),
        ROW(INF->Get_InfAdic()->Get_InfAdFisco(), "ICMS ST recolhido conforme Protocolo ICMS 41/08"),
        ROW(INF->Get_InfAdic()->Get_InfCpl(), "Pedido PC-2024-0311. Entrega agendada: 15/03/2024 & conferência na doca 4."),
        ROW(INF->Get_InfAdic()->Get_ObsCont()->Get_XCampo(), "Pedido"),
        ROW(INF->Get_InfAdic()->Get_ObsCont()->Get_XTexto(), "PC-2024-0311"),
        ROW(INF->Get_Compra()->Get_XPed(), "PC-2024-0311"),
        ROW(r->Get_NFe()->Get_InfNFeSupl()->Get_QrCode(),
            "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=35240307361529000180550010000482131309172646|2|1|1|A1B2C3"),
        // signature and protocol
        ROW(r->Get_NFe()->Get_Signature()->Get_SignedInfo()->Get_CanonicalizationMethod()->Get_Algorithm(),
            "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"),
        ROW(r->Get_NFe()->Get_Signature()->Get_SignedInfo()->Get_Reference()->Get_URI(),
            "#NFe35240307361529000180550010000482131309172646"),
        ROW(N(r->Get_NFe()->Get_Signature()->Get_SignedInfo()->Get_Reference()->Get_Transforms()->Count()), "2"),
        ROW(r->Get_NFe()->Get_Signature()->Get_SignedInfo()->Get_Reference()->Get_Transforms()->Get_Item(0)->Get_Algorithm(),
            "http://www.w3.org/2000/09/xmldsig#enveloped-signature"),
        ROW(r->Get_NFe()->Get_Signature()->Get_SignedInfo()->Get_Reference()->Get_DigestValue(),
            "q1DbGmPSGqjQJMBiTgXOb2rL9Dw="),
        ROW(r->Get_NFe()->Get_Signature()->Get_SignatureValue()->Text(),
            "Wz3Q9sX2lJb8cT0pRkMvE1yNfA7uHdG4oLiK5eS6xZrBq0wYtU3jVnC9mPaD2hFg\n"
            "Lk8RsTe1WqXyZ0vBnM4cJdH7uIoP3aSfG6kLmN9bQrEtY2wUxV5zA1sD8fGhJkL="),
        ROW(r->Get_NFe()->Get_Signature()->Get_KeyInfo()->Get_X509Data()->Get_X509Certificate().substr(0, 16),
            "MIIIBzCCBe+gAwIB"),
        ROW(r->Get_ProtNFe()->Get_Versao(), "4.00"),
        ROW(r->Get_ProtNFe()->Get_InfProt()->Get_Id(), "ID135240012345678"),
        ROW(r->Get_ProtNFe()->Get_InfProt()->Get_TpAmb(), "1"),
        ROW(r->Get_ProtNFe()->Get_InfProt()->Get_VerAplic(), "SP_NFE_PL009_V4"),
        ROW(r->Get_ProtNFe()->Get_InfProt()->Get_ChNFe(), key),
        ROW(r->Get_ProtNFe()->Get_InfProt()->Get_DhRecbto(), "2024-03-14T09:41:51-03:00"),
        ROW(r->Get_ProtNFe()->Get_InfProt()->Get_NProt(), "135240012345678"),
        ROW(r->Get_ProtNFe()->Get_InfProt()->Get_DigVal(), "q1DbGmPSGqjQJMBiTgXOb2rL9Dw="),
        ROW(r->Get_ProtNFe()->Get_InfProt()->Get_CStat(), "100"),
        ROW(r->Get_ProtNFe()->Get_InfProt()->Get_XMotivo(), "Autorizado o uso da NF-e"),
        ROW(r->Get_ProtNFe()->Get_Signature()->NamespaceURI(), "http://www.w3.org/2000/09/xmldsig#"),
    });
}

// Covers the groups chosen by CSOSN: positions 0 to 5 are read through the interfaces numbered
// 101, 102, 201, 202, 500 and 900, with CRT 1 where the invoice above has 3. Several rows expect
// gaps: no DhSaiEnt, no NFat although VDup is filled, and an empty protocol Id beside a filled
// NProt. Get_NFref() must count 0 rather than fail when there are no references.
TEST(ProcNFe400Fixture, SimplesNacionalInvoiceReadsAsStored) {
    Loaded l = LoadLikeTheImport("nfeProc_v400_simples.xml");
    // Digits 7 to 20 of the key in Id are the issuer's CNPJ, 58273419000105, as in the key above.
    // VDup equals VNF here, 4984.49, whereas in the other invoice the one Dup that Get_Cobr()
    // gives, number 001, holds 19786.37 of 59359.09.
    Check(l, {
        ROW(INF->Get_Id(), "NFe41240258273419000105550020000010771640183522"),
        ROW(INF->Get_Emit()->Get_CNPJ(), "58273419000105"),
        ROW(INF->Get_Emit()->Get_XNome(), "Cutelaria Araucária ME"),
        ROW(INF->Get_Emit()->Get_CRT(), "1"),
        ROW(INF->Get_Ide()->Get_DhSaiEnt(), ""),
        ROW(N(INF->Get_Ide()->Get_NFref()->Count()), "0"),
        ROW(N(INF->Get_Det()->Count()), "6"),
        ROW(ICMS(0)->Get_ICMSSN101()->Get_CSOSN(), "101"),
        ROW(ICMS(0)->Get_ICMSSN101()->Get_PCredSN(), "2.5600"),
        ROW(ICMS(0)->Get_ICMSSN101()->Get_VCredICMSSN(), "35.64"),
        ROW(ICMS(1)->Get_ICMSSN102()->Get_Orig(), "0"),
        ROW(ICMS(1)->Get_ICMSSN102()->Get_CSOSN(), "102"),
        ROW(ICMS(2)->Get_ICMSSN201()->Get_CSOSN(), "201"),
        ROW(ICMS(2)->Get_ICMSSN201()->Get_PMVAST(), "35.0000"),
        ROW(ICMS(2)->Get_ICMSSN201()->Get_VICMSST(), "120.45"),
        ROW(ICMS(2)->Get_ICMSSN201()->Get_VCredICMSSN(), "28.16"),
        ROW(ICMS(3)->Get_ICMSSN202()->Get_CSOSN(), "202"),
        ROW(ICMS(3)->Get_ICMSSN202()->Get_VBCST(), "1347.30"),
        ROW(ICMS(3)->Get_ICMSSN202()->Get_VFCPST(), ""),
        ROW(ICMS(4)->Get_ICMSSN500()->Get_CSOSN(), "500"),
        ROW(ICMS(4)->Get_ICMSSN500()->Get_PST(), "19.0000"),
        ROW(ICMS(4)->Get_ICMSSN500()->Get_VICMSSTRet(), "71.14"),
        ROW(ICMS(5)->Get_ICMSSN900()->Get_CSOSN(), "900"),
        ROW(ICMS(5)->Get_ICMSSN900()->Get_VBC(), "410.00"),
        ROW(ICMS(5)->Get_ICMSSN900()->Get_PRedBC(), "0.0000"),
        ROW(ICMS(5)->Get_ICMSSN900()->Get_VICMS(), "49.20"),
        ROW(ICMS(5)->Get_ICMSSN900()->Get_PCredSN(), "2.5600"),
        ROW(IMP(0)->Get_PIS()->Get_PISOutr()->Get_CST(), "99"),
        ROW(IMP(5)->Get_COFINS()->Get_COFINSNT()->Get_CST(), "08"),
        ROW(INF->Get_Total()->Get_ICMSTot()->Get_VNF(), "4984.49"),
        ROW(INF->Get_Transp()->Get_ModFrete(), "1"),
        ROW(INF->Get_Transp()->Get_Vol()->Get_Item(0)->Get_Esp(), "VOLUMES"),
        ROW(INF->Get_Cobr()->Get_Dup()->Get_VDup(), "4984.49"),
        ROW(INF->Get_Cobr()->Get_Fat()->Get_NFat(), ""),
        ROW(INF->Get_Pag()->Get_DetPag()->Get_TPag(), "03"),
        ROW(INF->Get_Pag()->Get_DetPag()->Get_Card()->Get_CNPJ(), "01027058000191"),
        ROW(INF->Get_Pag()->Get_DetPag()->Get_Card()->Get_TBand(), "02"),
        ROW(INF->Get_Pag()->Get_DetPag()->Get_Card()->Get_CAut(), "A7X92K"),
        ROW(INF->Get_Pag()->Get_VTroco(), "0.00"),
        ROW(r->Get_ProtNFe()->Get_InfProt()->Get_Id(), ""),
        ROW(r->Get_ProtNFe()->Get_InfProt()->Get_NProt(), "141240000987654"),
    });
}

}  // namespace
