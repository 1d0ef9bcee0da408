// The tax-group readers through the older layouts' bindings (NF-e 3.10 and 2.00, CT-e 1.04):
// the groups whose amounts are easy to misread give what was charged, nothing else.

#include <gtest/gtest.h>

#include <map>

#include "platform/xml/XMLIntf.h"
#include "src/xml_import/LeitoresImpostos.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V2_Novo.h"

namespace {

using namespace vs::xml_import;

// Wraps one ICMS group in a whole processed invoice with a single item. The version goes into both
// nfeProc and infNFe, while the test itself calls the binding of the same version. IPI 53, PIS 01
// with 1.65 and COFINS 06 are fixed, which is why the expected NF-e rows below end in those
// values.
std::string NFe(const std::string& versao, const std::string& icms) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" + versao +
           "\"><NFe><infNFe Id=\"NFe35240307361529000180550010000482131309172646\" versao=\"" + versao +
           "\"><det nItem=\"1\"><prod><cProd>A1</cProd></prod><imposto><ICMS>" + icms +
           "</ICMS><IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI><PIS><PISAliq><CST>01</CST><vBC>100.00</vBC>"
           "<pPIS>1.65</pPIS><vPIS>1.65</vPIS></PISAliq></PIS><COFINS><COFINSNT><CST>06</CST></COFINSNT></COFINS>"
           "</imposto></det></infNFe></NFe></nfeProc>";
}

// In a CT-e the ICMS group hangs on the document's own imp element, not on an item, so there is no
// item index and no IPI, PIS or COFINS to go with it.
std::string CTe(const std::string& versao, const std::string& icms) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"" + versao +
           "\"><CTe><infCte Id=\"CTe35240312345678000195570010000001231000001230\" versao=\"" + versao + "\"><imp><ICMS>" + icms +
           "</ICMS></imp></infCte></CTe></cteProc>";
}

// The values are kept as the texts that were read, so 12.00 and 12 would count as different. A
// braced list may stop early: members left out are empty strings and are compared as such.
struct Lido {
    std::string cst, aliq, base, valor, baseST, valorST, baseRet, valorRet, ipi, pis, cofins;
    bool operator==(const Lido&) const = default;
};
// Lets a failed comparison show its values. The bars keep empty fields in their places: the ICMS20
// row prints as 120|12.00|90.00|10.80|||||53|01/1.65|06.
std::ostream& operator<<(std::ostream& o, const Lido& l) {
    return o << l.cst << "|" << l.aliq << "|" << l.base << "|" << l.valor << "|" << l.baseST << "|" << l.valorST << "|"
             << l.baseRet << "|" << l.valorRet << "|" << l.ipi << "|" << l.pis << "|" << l.cofins;
}

// A template because each layout's binding has its own type for the item's taxes; it needs just
// the four getters used here. The four readers fill one record in turn, so a reader that wrote
// outside its own tax would show up in another column.
template <class Imposto>
Lido Le(const std::shared_ptr<Imposto>& i) {
    TTextosImpostoItem t;
    LeICMSNFe(i->Get_ICMS(), t);
    LeIPINFe(i->Get_IPI(), t);
    LePISNFe(i->Get_PIS(), t);
    LeCOFINSNFe(i->Get_COFINS(), t);
    // The order must follow Lido's declaration: the braces match by position and every member is a
    // string, so a swap would still compile.
    return {t.CstICMS, t.AliquotaICMS, t.BaseICMS,  t.ValorICMS, t.BaseICMSST, t.ValorICMSST,
            t.BaseICMSSTRet, t.ValorICMSSTRet, t.CstIPI, t.CstPIS + "/" + t.ValorPIS, t.CstCOFINS};
}

TEST(LeitoresLayoutsAntigos, NFeGroupsOfBothOlderLayouts) {
    // One group text serves both layouts. The expected situation joins origin and CST, so orig 1
    // with CST 20 gives 120, whereas a CSOSN stands alone: 500, without the origin 0 before it.
    struct Caso {
        const char* nome;
        std::string grupo;
        Lido esperado;
    } casos[] = {
        {"ICMS20", "<ICMS20><orig>1</orig><CST>20</CST><modBC>3</modBC><pRedBC>10.00</pRedBC><vBC>90.00</vBC><pICMS>12.00</pICMS>"
                   "<vICMS>10.80</vICMS></ICMS20>",
         {"120", "12.00", "90.00", "10.80", "", "", "", "", "53", "01/1.65", "06"}},
        // The relieved ICMS (vICMSDeson in 3.10, vICMS in 2.00) was never charged.
        {"ICMS40", "<ICMS40><orig>0</orig><CST>40</CST><vICMSDeson>18.00</vICMSDeson><vICMS>18.00</vICMS><motDesICMS>9</motDesICMS></ICMS40>",
         {"040", "", "", "", "", "", "", "", "53", "01/1.65", "06"}},
        // ST retained earlier stays retained: neither the base nor the ST base of this document.
        {"ICMSSN500", "<ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>120.00</vBCSTRet><vICMSSTRet>21.60</vICMSSTRet></ICMSSN500>",
         {"500", "", "", "", "", "", "120.00", "21.60", "53", "01/1.65", "06"}},
        {"none", "", {"", "", "", "", "", "", "", "", "53", "01/1.65", "06"}},
    };
    // An item without any ICMS group is a case too: its ICMS columns stay empty while the other
    // three taxes are still read.
    for (const Caso& c : casos) {
        IXMLDocumentPtr d310 = LoadXMLData(NFe("3.10", c.grupo));
        EXPECT_EQ(Le(procNFe_v310::GetnfeProc310(d310)->Get_NFe()->Get_InfNFe()->Get_Det()->Get_Item(0)->Get_Imposto()), c.esperado)
            << "3.10 " << c.nome;
        IXMLDocumentPtr d200 = LoadXMLData(NFe("2.00", c.grupo));
        EXPECT_EQ(Le(procNFe_v200::GetnfeProc200(d200)->Get_NFe()->Get_InfNFe()->Get_Det()->Get_Item(0)->Get_Imposto()), c.esperado)
            << "2.00 " << c.nome;
    }
}

TEST(LeitoresLayoutsAntigos, CTe104Icms) {
    // Reads one group through the 1.04 binding. The base reduction is returned in Lido's seventh
    // place, which the item tests use for the retained ST base, so the lists below have seven
    // values.
    auto le = [](const std::string& grupo) {
        IXMLDocumentPtr d = LoadXMLData(CTe("1.04", grupo));
        TTextosImpostoItem t;
        LeICMSCTe(procCTe_v104::GetcteProc104(d)->Get_CTe()->Get_InfCte()->Get_Imp()->Get_ICMS(), t);
        return Lido{t.CstICMS, t.AliquotaICMS, t.BaseICMS, t.ValorICMS, t.BaseICMSST, t.ValorICMSST, t.AliquotaICMSReducao};
    };
    // The base reduction is no ST rate and the presumed credit no ST value.
    EXPECT_EQ(le("<ICMS90><CST>90</CST><pRedBC>20.00</pRedBC><vBC>1200.00</vBC><pICMS>12.00</pICMS><vICMS>144.00</vICMS>"
                 "<vCred>14.40</vCred></ICMS90>"),
              (Lido{"90", "12.00", "1200.00", "144.00", "", "", "20.00"}));
    // 4380.00 at 12 % is 525.60, and with no pRedBC in the group the seventh value stays empty.
    EXPECT_EQ(le("<ICMS00><CST>00</CST><vBC>4380.00</vBC><pICMS>12.00</pICMS><vICMS>525.60</vICMS></ICMS00>"),
              (Lido{"00", "12.00", "4380.00", "525.60", "", "", ""}));
    // A Simples Nacional carrier's group: situation 90, which it implies, and no ICMS.
    EXPECT_EQ(le("<ICMSSN><indSN>1</indSN></ICMSSN>"), (Lido{"90", "", "", "", "", "", ""}));
}

}  // namespace

namespace {

// Generation 2's own readers: the groups it never reads give no situation, and it reads no base
// reduction nor the ST retained before.
TEST(LeitoresLayoutsAntigos, TheSecondGenerationsReaders) {
    using TForm2 = TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo;
    // reducao stands apart because Lido has no place for the base reduction. esperado.cst is used
    // twice, for the reader's return value and for the text it leaves in the record.
    struct Caso {
        const char* nome;
        std::string icms, ipi;
        Lido esperado;
        std::string reducao;
    } casos[] = {
        {"ICMS20", "<ICMS20><orig>1</orig><CST>20</CST><modBC>3</modBC><pRedBC>10.00</pRedBC><vBC>90.00</vBC><pICMS>12.00</pICMS>"
                   "<vICMS>10.80</vICMS></ICMS20>",
         "<IPINT><CST>53</CST></IPINT>", {"120", "12.00", "90.00", "10.80", "", "", "", "", "53", "01/1.65", "06"}, ""},
        {"ICMSPart", "<ICMSPart><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>12.00</pICMS><vICMS>12.00</vICMS>"
                     "<modBCST>4</modBCST><vBCST>140.00</vBCST><pICMSST>18.00</pICMSST><vICMSST>13.20</vICMSST><pBCOp>100.00</pBCOp>"
                     "<UFST>PR</UFST></ICMSPart>",
         "<IPINT><CST>53</CST></IPINT>", {"", "", "", "", "", "", "", "", "53", "01/1.65", "06"}, ""},
        {"ICMSST", "<ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>50.00</vBCSTRet><vICMSSTRet>9.00</vICMSSTRet>"
                   "<vBCSTDest>0</vBCSTDest><vICMSSTDest>0</vICMSSTDest></ICMSST>",
         "<IPINT><CST>53</CST></IPINT>", {"", "", "", "", "", "", "", "", "53", "01/1.65", "06"}, ""},
        {"ICMS60", "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>50.00</vBCSTRet><vICMSSTRet>9.00</vICMSSTRet></ICMS60>",
         "<IPINT><CST>53</CST></IPINT>", {"060", "", "", "", "", "", "", "", "53", "01/1.65", "06"}, ""},
        {"ICMSSN102", "<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>", "<IPINT><CST>53</CST></IPINT>",
         {"102", "", "", "", "", "", "", "", "53", "01/1.65", "06"}, ""},
        // IPINT is tried before IPITrib: its situation, and no IPI amounts.
        {"IPINT and IPITrib", "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>12.00</pICMS>"
                              "<vICMS>12.00</vICMS></ICMS00>",
         "<IPINT><CST>53</CST></IPINT><IPITrib><CST>50</CST><vBC>100.00</vBC><pIPI>5.00</pIPI><vIPI>5.00</vIPI></IPITrib>",
         {"000", "12.00", "100.00", "12.00", "", "", "", "", "53", "01/1.65", "06"}, ""},
    };
    for (const Caso& c : casos) {
        std::string texto = NFe("3.10", c.icms);
        // Swaps the fixed IPI group for the case's own; 28 is the length of the text searched for.
        // If NFe wrote that group differently, find would give npos and replace would throw
        // std::out_of_range.
        texto.replace(texto.find("<IPINT><CST>53</CST></IPINT>"), 28, c.ipi);
        IXMLDocumentPtr d = LoadXMLData(texto);
        auto i = procNFe_v310::GetnfeProc310(d)->Get_NFe()->Get_InfNFe()->Get_Det()->Get_Item(0)->Get_Imposto();
        TTextosImpostoItem t;
        // Junk put in beforehand, so that the empty text expected below proves the reader clears
        // the field instead of leaving it alone. In the ICMS20 case the group does carry a pRedBC
        // of 10.00, and the result is still empty.
        t.AliquotaICMSReducao = "lixo";
        EXPECT_EQ(TForm2::retornaICMS(i->Get_ICMS(), t), c.esperado.cst) << c.nome;
        TForm2::retornaIPI(i->Get_IPI(), t);
        TForm2::retornaPIS(i->Get_PIS(), t);
        TForm2::retornaCOFINS(i->Get_COFINS(), t);
        EXPECT_EQ((Lido{t.CstICMS, t.AliquotaICMS, t.BaseICMS, t.ValorICMS, t.BaseICMSST, t.ValorICMSST, t.BaseICMSSTRet,
                        t.ValorICMSSTRet, t.CstIPI, t.CstPIS + "/" + t.ValorPIS, t.CstCOFINS}),
                  c.esperado)
            << c.nome;
        EXPECT_EQ(t.AliquotaICMSReducao, c.reducao) << c.nome;
        // Joining the three texts checks in one line that they are all empty; amounts taken from
        // the IPITrib case would show here as 100.00 or 5.00.
        EXPECT_EQ(t.ValorIPI + t.BaseIPI + t.AliquotaIPI, "") << c.nome;
    }
}

TEST(LeitoresLayoutsAntigos, TheSecondGenerationsCTeIcms) {
    auto le = [](const std::string& grupo) {
        IXMLDocumentPtr d = LoadXMLData(CTe("2.00", grupo));
        TTextosImpostoItem t;
        TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::retornaICMSCTe(procCTe_v200::GetcteProc200(d)->Get_CTe()->Get_InfCte()->Get_Imp()->Get_ICMS(),
                                                                 t);
        return Lido{t.CstICMS, t.AliquotaICMS, t.BaseICMS, t.ValorICMS, t.BaseICMSST, t.ValorICMSST};
    };
    // ICMS45 gives the text 0 for rate, base and value, while the Simples Nacional group at the
    // end leaves the same three empty, so a caller can tell the two apart.
    EXPECT_EQ(le("<ICMS45><CST>40</CST></ICMS45>"), (Lido{"40", "0", "0", "0", "", ""}));
    EXPECT_EQ(le("<ICMS20><CST>20</CST><pRedBC>10.00</pRedBC><vBC>900.00</vBC><pICMS>12.00</pICMS><vICMS>108.00</vICMS></ICMS20>"),
              (Lido{"20", "12.00", "900.00", "108.00", "", ""}));
    EXPECT_EQ(le("<ICMSSN><indSN>1</indSN></ICMSSN>"), (Lido{"90", "", "", "", "", ""}));
}

}  // namespace
