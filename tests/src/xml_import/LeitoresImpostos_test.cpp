// The tax-group readers against hand-written documents of the public layouts: every ICMS
// choice of an NF-e 4.00 item, IPI, PIS and COFINS, and the CT-e ICMS choices.

#include "src/xml_import/LeitoresImpostos.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/xml/XMLIntf.h"

namespace {

using namespace vs::xml_import;

// Checks the tax readers by feeding them small XML texts and comparing what they write into
// TTextosImpostoItem. Each case's group is wrapped in a fixed document envelope, loaded and walked
// through the typed layout interfaces to the node its reader takes. The ICMS results are then
// flattened into a map of the non-empty fields, so a value landing in the wrong field fails the
// case just as a missing one does. The tests share no state, since each builds its own documents
// and output records. This namespace serves the NF-e envelope, while the CT-e one spells out its
// own.
const std::string kNFe = "http://www.portalfiscal.inf.br/nfe";

// One NF-e 4.00 item whose imposto holds Impostos.
std::shared_ptr<procNFe_v400::IXMLImposto> Item(const std::string& Impostos, IXMLDocumentPtr& doc) {
    // Impostos is pasted in unescaped, so it has to be well-formed XML by itself. Its elements
    // carry no prefix and take the default namespace declared on the root, so the cases need not
    // repeat it.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeProc xmlns=\"" + kNFe +
                      "\" versao=\"4.00\">\n  <NFe>\n    <infNFe Id=\"NFe35240307361529000180550010000482131309172646\" "
                      "versao=\"4.00\">\n      <det nItem=\"1\">\n        <prod><cProd>A1</cProd></prod>\n        <imposto>\n" +
                      Impostos + "\n        </imposto>\n      </det>\n    </infNFe>\n  </NFe>\n</nfeProc>\n";
    // The document goes out through doc, so it stays in the caller's scope while the returned node
    // is being read.
    doc = LoadXMLData(xml);
    // Get_Item counts from zero: index 0 is the det marked nItem="1", the only one in the
    // envelope.
    return procNFe_v400::GetnfeProc400(doc)->Get_NFe()->Get_InfNFe()->Get_Det()->Get_Item(0)->Get_Imposto();
}

using Saida = std::map<std::string, std::string>;

// Turns the ICMS side of the record into a map with short keys, so that one comparison covers all
// eighteen fields and a failure prints both maps. A field read as empty and a field never filled
// look the same here.
Saida Icms(const TTextosImpostoItem& t) {
    Saida s = {{"cst", t.CstICMS},
               {"aliq", t.AliquotaICMS},
               {"base", t.BaseICMS},
               {"valor", t.ValorICMS},
               {"red", t.AliquotaICMSReducao},
               {"bST", t.BaseICMSST},
               {"aST", t.AliquotaICMSST},
               {"vST", t.ValorICMSST},
               {"redST", t.AliquotaICMSReducaoST},
               {"bFCP", t.BaseCalculoFCPST},
               {"aFCP", t.AliquotaCalculoFCPST},
               {"vFCP", t.ValorFCPST},
               {"bFCPRet", t.BaseCalculoFCPSTRet},
               {"aFCPRet", t.AliquotaCalculooFCPSTRet},
               {"vFCPRet", t.ValoroFCPSTRet},
               {"bRet", t.BaseICMSSTRet},
               {"aRet", t.AliquotaICMSSTRet},
               {"vRet", t.ValorICMSSTRet}};
    // The loop header has no increment because the body picks the next position: erase returns the
    // iterator after the removed entry, and std::next steps over a kept one. Only empty texts go;
    // "0.00" stays, which is how the ICMS51 case can demand a value of zero.
    for (auto it = s.begin(); it != s.end();) it = it->second.empty() ? s.erase(it) : std::next(it);
    return s;
}

// With a CST the expected situation is the origin digit followed by the code: orig 1 and CST 10
// give "110", orig 2 and CST 90 give "290". With a CSOSN the origin is left out, so orig 0 and
// CSOSN 101 give "101". The ICMS51 case tells apart two similar tags: vICMSOp is 12.00 and vICMS
// is 0.00 after a full deferral, and the value must be "0.00". ICMSSN101 has no vBC, so its credit
// rate and credit value arrive with no base.
TEST(LeitoresNFe, EveryIcmsChoiceFillsItsOwnOutputs) {
    struct Caso {
        // Printed with a failed expectation, to tell which row of the table broke.
        const char* nome;
        // The content of the ICMS element; the loop adds the enclosing tag.
        std::string grupo;
        // The complete result, not a sample: a key left out states that the field must be empty.
        // The loop looks up "cst" with at, which throws when the key is missing, so every row here
        // needs one.
        Saida esperado;
    } casos[] = {
        {"ICMS00", "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>12.00</pICMS><vICMS>12.00</vICMS></ICMS00>",
         {{"cst", "000"}, {"aliq", "12.00"}, {"base", "100.00"}, {"valor", "12.00"}}},
        {"ICMS10",
         "<ICMS10><orig>1</orig><CST>10</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>12.00</pICMS><vICMS>12.00</vICMS>"
         "<modBCST>4</modBCST><pMVAST>40.00</pMVAST><pRedBCST>10.00</pRedBCST><vBCST>140.00</vBCST><pICMSST>18.00</pICMSST>"
         "<vICMSST>13.20</vICMSST><vBCFCPST>140.00</vBCFCPST><pFCPST>2.00</pFCPST><vFCPST>2.80</vFCPST></ICMS10>",
         {{"cst", "110"}, {"aliq", "12.00"}, {"base", "100.00"}, {"valor", "12.00"}, {"bST", "140.00"}, {"aST", "18.00"},
          {"vST", "13.20"}, {"redST", "10.00"}, {"bFCP", "140.00"}, {"aFCP", "2.00"}, {"vFCP", "2.80"}}},
        {"ICMS20",
         "<ICMS20><orig>0</orig><CST>20</CST><modBC>3</modBC><pRedBC>33.33</pRedBC><vBC>66.67</vBC><pICMS>12.00</pICMS>"
         "<vICMS>8.00</vICMS></ICMS20>",
         {{"cst", "020"}, {"aliq", "12.00"}, {"base", "66.67"}, {"valor", "8.00"}, {"red", "33.33"}}},
        {"ICMS30",
         "<ICMS30><orig>0</orig><CST>30</CST><modBCST>4</modBCST><vBCST>140.00</vBCST><pICMSST>18.00</pICMSST>"
         "<vICMSST>25.20</vICMSST></ICMS30>",
         {{"cst", "030"}, {"bST", "140.00"}, {"aST", "18.00"}, {"vST", "25.20"}}},
        // The relief granted is not ICMS charged.
        {"ICMS40", "<ICMS40><orig>0</orig><CST>40</CST><vICMSDeson>18.00</vICMSDeson><motDesICMS>9</motDesICMS></ICMS40>",
         {{"cst", "040"}}},
        {"ICMS51",
         "<ICMS51><orig>0</orig><CST>51</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>12.00</pICMS><vICMSOp>12.00</vICMSOp>"
         "<pDif>100.0000</pDif><vICMSDif>12.00</vICMSDif><vICMS>0.00</vICMS></ICMS51>",
         {{"cst", "051"}, {"aliq", "12.00"}, {"base", "100.00"}, {"valor", "0.00"}}},
        {"ICMS60",
         "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>150.00</vBCSTRet><pST>18.0000</pST><vICMSSTRet>9.00</vICMSSTRet>"
         "<vBCFCPSTRet>150.00</vBCFCPSTRet><pFCPSTRet>2.0000</pFCPSTRet><vFCPSTRet>3.00</vFCPSTRet></ICMS60>",
         {{"cst", "060"}, {"bRet", "150.00"}, {"aRet", "18.0000"}, {"vRet", "9.00"}, {"bFCPRet", "150.00"},
          {"aFCPRet", "2.0000"}, {"vFCPRet", "3.00"}}},
        {"ICMS70",
         "<ICMS70><orig>0</orig><CST>70</CST><modBC>3</modBC><pRedBC>10.00</pRedBC><vBC>90.00</vBC><pICMS>12.00</pICMS>"
         "<vICMS>10.80</vICMS><modBCST>4</modBCST><pRedBCST>10.00</pRedBCST><vBCST>126.00</vBCST><pICMSST>18.00</pICMSST>"
         "<vICMSST>11.88</vICMSST></ICMS70>",
         {{"cst", "070"}, {"aliq", "12.00"}, {"base", "90.00"}, {"valor", "10.80"}, {"red", "10.00"}, {"bST", "126.00"},
          {"aST", "18.00"}, {"vST", "11.88"}, {"redST", "10.00"}}},
        {"ICMS90",
         "<ICMS90><orig>2</orig><CST>90</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>4.00</pICMS><vICMS>4.00</vICMS></ICMS90>",
         {{"cst", "290"}, {"aliq", "4.00"}, {"base", "100.00"}, {"valor", "4.00"}}},
        // Shared between states and ST repass: read, not left without situation.
        {"ICMSPart",
         "<ICMSPart><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>7.00</pICMS><vICMS>7.00</vICMS>"
         "<modBCST>4</modBCST><vBCST>130.00</vBCST><pICMSST>18.00</pICMSST><vICMSST>16.40</vICMSST><pBCOp>100.00</pBCOp>"
         "<UFST>GO</UFST></ICMSPart>",
         {{"cst", "010"}, {"aliq", "7.00"}, {"base", "100.00"}, {"valor", "7.00"}, {"bST", "130.00"}, {"aST", "18.00"},
          {"vST", "16.40"}}},
        {"ICMSST",
         "<ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>120.00</vBCSTRet><vICMSSTRet>6.00</vICMSSTRet><vBCSTDest>0.00</vBCSTDest>"
         "<vICMSSTDest>0.00</vICMSSTDest></ICMSST>",
         {{"cst", "041"}, {"bRet", "120.00"}, {"vRet", "6.00"}}},
        {"ICMSSN101", "<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.56</pCredSN><vCredICMSSN>2.56</vCredICMSSN></ICMSSN101>",
         {{"cst", "101"}, {"aliq", "2.56"}, {"valor", "2.56"}}},
        {"ICMSSN102", "<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>", {{"cst", "102"}}},
        {"ICMSSN201",
         "<ICMSSN201><orig>0</orig><CSOSN>201</CSOSN><modBCST>4</modBCST><vBCST>140.00</vBCST><pICMSST>18.00</pICMSST>"
         "<vICMSST>13.20</vICMSST><vBCFCPST>140.00</vBCFCPST><pFCPST>2.00</pFCPST><vFCPST>2.80</vFCPST>"
         "<pCredSN>2.56</pCredSN><vCredICMSSN>2.56</vCredICMSSN></ICMSSN201>",
         {{"cst", "201"}, {"aliq", "2.56"}, {"valor", "2.56"}, {"bFCP", "140.00"}, {"aFCP", "2.00"}, {"vFCP", "2.80"}}},
        {"ICMSSN202",
         "<ICMSSN202><orig>0</orig><CSOSN>202</CSOSN><modBCST>4</modBCST><vBCST>140.00</vBCST><pICMSST>18.00</pICMSST>"
         "<vICMSST>13.20</vICMSST><vBCFCPST>140.00</vBCFCPST><pFCPST>2.00</pFCPST><vFCPST>2.80</vFCPST></ICMSSN202>",
         {{"cst", "202"}, {"bFCP", "140.00"}, {"aFCP", "2.00"}, {"vFCP", "2.80"}}},
        // The retained value never becomes a base.
        {"ICMSSN500",
         "<ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>150.00</vBCSTRet><pST>18.0000</pST>"
         "<vICMSSTRet>9.00</vICMSSTRet></ICMSSN500>",
         {{"cst", "500"}, {"bRet", "150.00"}, {"aRet", "18.0000"}, {"vRet", "9.00"}}},
        {"ICMSSN900",
         "<ICMSSN900><orig>0</orig><CSOSN>900</CSOSN><modBC>3</modBC><vBC>100.00</vBC><pICMS>12.00</pICMS><vICMS>12.00</vICMS>"
         "<modBCST>4</modBCST><pRedBCST>5.00</pRedBCST><vBCST>140.00</vBCST><pICMSST>18.00</pICMSST><vICMSST>13.20</vICMSST>"
         "</ICMSSN900>",
         {{"cst", "900"}, {"aliq", "12.00"}, {"base", "100.00"}, {"valor", "12.00"}, {"bST", "140.00"}, {"aST", "18.00"},
          {"vST", "13.20"}, {"redST", "5.00"}}},
    };
    // Document and record are created anew for each row, so no row can pass on values left by the
    // one before.
    for (const Caso& c : casos) {
        IXMLDocumentPtr doc;
        auto imposto = Item("<ICMS>" + c.grupo + "</ICMS>", doc);
        TTextosImpostoItem t;
        // Plants a stale value to prove that the reader clears what it doesn't fill. ICMS30,
        // ICMS40 and ICMS60 are among the rows that expect no "valor", and they would fail if this
        // text survived the call.
        t.ValorICMS = "lixo de um item anterior";
        // The reader both returns the situation and stores it in CstICMS. This line checks the
        // return value and the map comparison below checks the field, so the call has to come
        // first.
        EXPECT_EQ(LeICMSNFe(imposto->Get_ICMS(), t), c.esperado.at("cst")) << c.nome;
        EXPECT_EQ(Icms(t), c.esperado) << c.nome;
    }
}

// A group counts as found by its CST, not by its presence. ICMS00 is there with an origin of 0 but
// an empty CST, so the reader has to move on to ICMS20 and return "020" rather than stop with a
// bare "0".
TEST(LeitoresNFe, AnEmptyCstFallsToTheNextChoiceAndNoChoiceLeavesAllEmpty) {
    IXMLDocumentPtr doc;
    auto imposto = Item("<ICMS><ICMS00><orig>0</orig><CST></CST></ICMS00>"
                        "<ICMS20><orig>0</orig><CST>20</CST><pRedBC>10.00</pRedBC><vBC>90.00</vBC>"
                        "<pICMS>12.00</pICMS><vICMS>10.80</vICMS></ICMS20></ICMS>",
                        doc);
    TTextosImpostoItem t;
    EXPECT_EQ(LeICMSNFe(imposto->Get_ICMS(), t), "020");
    // The reduction is given only in ICMS20, so this confirms that the values too came from the
    // second group.
    EXPECT_EQ(t.AliquotaICMSReducao, "10.00");
    auto vazio = Item("<ICMS></ICMS>", doc);
    // The record is reused on purpose: it still holds "020" and "10.00" from the call above, and
    // an ICMS element without any choice must wipe them all.
    EXPECT_EQ(LeICMSNFe(vazio->Get_ICMS(), t), "");
    EXPECT_TRUE(Icms(t).empty());
}

// The last row has no IPI element at all, yet its reader is still called and must give four empty
// texts. That row's PIS is charged by quantity: 100.0000 units at 0.1000 each make 10.00. Neither
// figure is a monetary base or a percentage, so base and rate stay empty and only the value is
// filled.
TEST(LeitoresNFe, IpiPisAndCofins) {
    struct Caso {
        const char* nome;
        std::string grupos;
        // Each list needs all four places even when nothing is expected, since the loop reads
        // ipi[0] and compares whole vectors; an empty list would be indexed out of range.
        std::vector<std::string> ipi, pis, cofins;  // CST, rate, base, value
    } casos[] = {
        {"tributados",
         "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>1000.00</vBC><pIPI>5.00</pIPI><vIPI>50.00</vIPI></IPITrib></IPI>"
         "<PIS><PISAliq><CST>01</CST><vBC>1000.00</vBC><pPIS>1.65</pPIS><vPIS>16.50</vPIS></PISAliq></PIS>"
         "<COFINS><COFINSAliq><CST>01</CST><vBC>1000.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>76.00</vCOFINS></COFINSAliq></COFINS>",
         {"50", "5.00", "1000.00", "50.00"},
         {"01", "1.65", "1000.00", "16.50"},
         {"01", "7.60", "1000.00", "76.00"}},
        {"não tributados",
         "<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI><PIS><PISNT><CST>06</CST></PISNT></PIS>"
         "<COFINS><COFINSNT><CST>06</CST></COFINSNT></COFINS>",
         {"53", "", "", ""},
         {"06", "", "", ""},
         {"06", "", "", ""}},
        {"outras e por quantidade",
         "<PIS><PISQtde><CST>03</CST><qBCProd>100.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vPIS>10.00</vPIS></PISQtde></PIS>"
         "<COFINS><COFINSOutr><CST>99</CST><vBC>200.00</vBC><pCOFINS>3.00</pCOFINS><vCOFINS>6.00</vCOFINS></COFINSOutr></COFINS>",
         {"", "", "", ""},
         {"03", "", "", "10.00"},
         {"99", "3.00", "200.00", "6.00"}},
    };
    for (const Caso& c : casos) {
        IXMLDocumentPtr doc;
        auto imposto = Item(c.grupos, doc);
        // One record serves all three readers in turn, each filling its own group of fields.
        TTextosImpostoItem t;
        EXPECT_EQ(LeIPINFe(imposto->Get_IPI(), t), c.ipi[0]) << c.nome;
        EXPECT_EQ((std::vector<std::string>{t.CstIPI, t.AliquotaIPI, t.BaseIPI, t.ValorIPI}), c.ipi) << c.nome;
        LePISNFe(imposto->Get_PIS(), t);
        EXPECT_EQ((std::vector<std::string>{t.CstPIS, t.AliquotaPIS, t.BasePIS, t.ValorPIS}), c.pis) << c.nome;
        LeCOFINSNFe(imposto->Get_COFINS(), t);
        EXPECT_EQ((std::vector<std::string>{t.CstCOFINS, t.AliquotaCOFINS, t.BaseCOFINS, t.ValorCOFINS}), c.cofins) << c.nome;
    }
}

// The CT-e counterpart of Item, returning the ICMS node itself instead of its parent. The text
// declares layout 4.00 but is walked through the procCTe_v200 interfaces, so the cases exercise
// that binding on a newer document.
std::shared_ptr<procCTe_v200::IXMLTImp> IcmsCTe(const std::string& grupo, IXMLDocumentPtr& doc) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">\n"
        "  <CTe>\n    <infCte Id=\"CTe35240312345678000195570010000001231000001230\" versao=\"4.00\">\n"
        "      <imp>\n        <ICMS>" +
        grupo + "</ICMS>\n      </imp>\n    </infCte>\n  </CTe>\n</cteProc>\n";
    doc = LoadXMLData(xml);
    return procCTe_v200::GetcteProc200(doc)->Get_CTe()->Get_InfCte()->Get_Imp()->Get_ICMS();
}

// The CT-e groups here have no origin element, so the situation is the two-digit CST as written:
// "00", where the NF-e reader gives "000". The readers share the record type, which lets the same
// map helper serve both.
TEST(LeitoresCTe, IcmsChoices) {
    struct Caso {
        const char* nome;
        std::string grupo;
        Saida esperado;
    } casos[] = {
        {"ICMS00", "<ICMS00><CST>00</CST><vBC>1500.00</vBC><pICMS>12.00</pICMS><vICMS>180.00</vICMS></ICMS00>",
         {{"cst", "00"}, {"aliq", "12.00"}, {"base", "1500.00"}, {"valor", "180.00"}}},
        {"ICMS20", "<ICMS20><CST>20</CST><pRedBC>20.00</pRedBC><vBC>1200.00</vBC><pICMS>12.00</pICMS><vICMS>144.00</vICMS></ICMS20>",
         {{"cst", "20"}, {"aliq", "12.00"}, {"base", "1200.00"}, {"valor", "144.00"}}},
        {"ICMS45", "<ICMS45><CST>40</CST></ICMS45>", {{"cst", "40"}}},
        {"ICMS60", "<ICMS60><CST>60</CST><vBCSTRet>1500.00</vBCSTRet><vICMSSTRet>180.00</vICMSSTRet><pICMSSTRet>12.00</pICMSSTRet></ICMS60>",
         {{"cst", "60"}}},
        // The base reduction is not an ST rate, the presumed credit no ST value.
        {"ICMS90",
         "<ICMS90><CST>90</CST><pRedBC>20.00</pRedBC><vBC>1200.00</vBC><pICMS>12.00</pICMS><vICMS>144.00</vICMS>"
         "<vCred>14.40</vCred></ICMS90>",
         {{"cst", "90"}, {"aliq", "12.00"}, {"base", "1200.00"}, {"valor", "144.00"}, {"red", "20.00"}}},
        {"ICMSOutraUF",
         "<ICMSOutraUF><CST>90</CST><vBCOutraUF>100.00</vBCOutraUF><pICMSOutraUF>12.00</pICMSOutraUF>"
         "<vICMSOutraUF>12.00</vICMSOutraUF></ICMSOutraUF>",
         {}},
    };
    for (const Caso& c : casos) {
        IXMLDocumentPtr doc;
        TTextosImpostoItem t;
        // The situation is kept in a variable because the row may expect none, and the check on it
        // comes after the one on the fields.
        std::string cst = LeICMSCTe(IcmsCTe(c.grupo, doc), t);
        EXPECT_EQ(Icms(t), c.esperado) << c.nome;
        // The ICMSOutraUF row expects an empty map, where at would throw std::out_of_range.
        // Counting the key first turns its absence into an expected empty return.
        EXPECT_EQ(cst, c.esperado.count("cst") ? c.esperado.at("cst") : "") << c.nome;
    }
}

}  // namespace
