// The CT-e 1.04 view on small documents: where the signature is looked for, the schema's choices
// and repetitions as the view binds them, collections, the seven ICMS situations, the root.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Classes.h"
#include "platform/xml/XMLDoc.h"
#include "src/xml_bindings/procCTe_v104/procCTe_v104.h"
#include "tests/support/XmlFixture.h"

using namespace procCTe_v104;

namespace {

// The view matches elements by namespace as well as by name, so the small documents must declare
// exactly this one. RootBinding shows a cteProc without it being refused.
const std::string kCTe = "http://www.portalfiscal.inf.br/cte";
// Signature and its descendants live in this second namespace, which differs from that of the CTe
// element around them.
const std::string kDSig = "http://www.w3.org/2000/09/xmldsig#";

// A processed CT-e whose infCte holds `inf`, with a signature after infCte and `prot` in protCTe.
std::string Proc(const std::string& inf, const std::string& prot = "<infProt><cStat>100</cStat></infProt>") {
    // Both arguments are pasted in as raw markup without escaping, so they must be well-formed
    // fragments. No blanks are put between the elements, so child counts in the cases below count
    // elements alone, unlike in an indented file.
    return "<cteProc xmlns=\"" + kCTe + "\" versao=\"1.04\"><CTe><infCte versao=\"1.04\" Id=\"CTe1\">" + inf +
           "</infCte><Signature xmlns=\"" + kDSig +
           "\"><SignedInfo><Reference URI=\"#CTe1\"/></SignedInfo><SignatureValue Id=\"sv\">c2ln</SignatureValue>"
           "</Signature></CTe><protCTe versao=\"1.04\">" + prot + "</protCTe></cteProc>";
}

using xml_fixture::ErrorOf;

using Root = std::shared_ptr<IXMLCteProc>;
std::shared_ptr<IXMLInfCte> Inf(const Root& r) { return r->Get_CTe()->Get_InfCte(); }
// A bool passed here converts to int, so the identity checks below show up as 1 or 0 in the result
// strings.
std::string N(int n) { return std::to_string(n); }

using Case = xml_fixture::TCase<Root>;

void RunCase(const Case& c) { xml_fixture::RunCase(c, GetcteProc104); }

// With AC, reading an absent member creates it; with NONE, the same read raises EXMLDocError.
// Cases that expect new nodes from a read need AC, while NONE proves that a value was really found
// in the input.
const TXMLDocOptions AC = doNodeAutoCreate, NONE = 0;

TEST(ProcCTe104View, SignatureIsTheXmlDSigElement) {
    // A case holds a title, the input, the options, the read, its expected result and, last,
    // markup expected in the document afterwards. In the second case the foreign Signature stays
    // untouched and a new one follows it; its empty Id attribute comes from the Get_Id read
    // itself.
    const Case cases[] = {
        {"the document's signature is found below CTe", Proc(""), NONE,
         [](const Root& r) {
             auto s = r->Get_CTe()->Get_Signature();
             return s->NamespaceURI() + "|" + s->Get_SignedInfo()->Get_Reference()->Get_URI() + "|" +
                    s->Get_SignatureValue()->Get_Id() + "|" + s->Get_SignatureValue()->Text();
         },
         kDSig + "|#CTe1|sv|c2ln", ""},
        {"a Signature in the CT-e namespace is not the member",
         "<cteProc xmlns=\"" + kCTe + "\"><CTe><Signature Id=\"wrong\"/></CTe></cteProc>", AC,
         [](const Root& r) { return r->Get_CTe()->Get_Signature()->Get_Id(); },
         "", "<Signature Id=\"wrong\"/><Signature xmlns=\"" + kDSig + "\" Id=\"\"/>"},
        {"the protocol's signature is its own, created once in XML-DSig", Proc(""), AC,
         [](const Root& r) {
             auto p = r->Get_ProtCTe();
             auto s = p->Get_Signature();
             // The first Get_Signature created the element, so the second call must return the
             // same object and not append another.
             bool same = p->Get_Signature() == s;
             bool other = s != r->Get_CTe()->Get_Signature();
             // The tail 112 reads as same = 1, other = 1 and two children of protCTe: infProt and
             // the one Signature created.
             return s->NamespaceURI() + "|" + N(same) + N(other) + N(p->ChildNodes().Count());
         },
         kDSig + "|112", "</infProt><Signature xmlns=\"" + kDSig + "\"/></protCTe>"},
        {"members below the signature are created in its namespace",
         "<cteProc xmlns=\"" + kCTe + "\"><CTe><Signature xmlns=\"" + kDSig + "\"/></CTe></cteProc>", AC,
         [](const Root& r) {
             // KeyInfo, X509Data and X509Certificate are all absent and get created on the way
             // down. They take the namespace of Signature, so the expected markup shows no further
             // xmlns on them.
             auto k = r->Get_CTe()->Get_Signature()->Get_KeyInfo();
             return k->NamespaceURI() + "|" + k->Get_X509Data()->Get_X509Certificate();
         },
         kDSig + "|", "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo>"},
    };
    for (const Case& c : cases) RunCase(c);
}

TEST(ProcCTe104View, ChoicesRepetitionsAndCollections) {
    // Two cases share this text. The first issuer mixes its entries in the order Pap, Ele, Pap, so
    // the lists must pick items by tag name and not by position among the siblings.
    const std::string docAnt =
        "<infCTeNorm><docAnt>"
        "<emiDocAnt><CNPJ>1</CNPJ><idDocAnt><idDocAntPap><nDoc>10</nDoc></idDocAntPap>"
        "<idDocAntEle><chave>K1</chave></idDocAntEle><idDocAntPap><nDoc>11</nDoc></idDocAntPap></idDocAnt></emiDocAnt>"
        "<emiDocAnt><CPF>2</CPF></emiDocAnt><emiDocAnt><CNPJ>3</CNPJ></emiDocAnt>"
        "</docAnt><infModal versaoModal=\"1.04\"><rodo><RNTRC>77</RNTRC></rodo></infModal></infCTeNorm>";
    // The refCte case depends on NONE: with auto-creation the read would quietly add an empty
    // refCTE and hide the difference in case.
    const Case cases[] = {
        {"the taker's other alternative is appended, both then held",
         Proc("<ide><toma03><toma>0</toma></toma03><xJust>x</xJust></ide>"), AC,
         [](const Root& r) {
             auto ide = Inf(r)->Get_Ide();
             // Reading toma4 creates it at the end of ide, after xJust, and not beside toma03. The
             // view itself does not enforce the schema's choice or order.
             return ide->Get_Toma03()->Get_Toma() + "|" + ide->Get_Toma4()->Get_Toma();
         },
         "0|", "<toma03><toma>0</toma></toma03><xJust>x</xJust><toma4><toma></toma></toma4></ide>"},
        {"tags match with case: refCte is not refCTE", Proc("<ide><refCte>K</refCte></ide>"), NONE,
         [](const Root& r) { return Inf(r)->Get_Ide()->Get_RefCTE(); }, "EXMLDocError: Node \"refCTE\" not found",
         ""},
        {"several ObsCont: the member is the first",
         Proc("<compl><ObsCont xCampo=\"A\"><xTexto>1</xTexto></ObsCont><ObsCont xCampo=\"B\"><xTexto>2</xTexto>"
              "</ObsCont><ObsFisco xCampo=\"F\"><xTexto>3</xTexto></ObsFisco></compl>"),
         NONE,
         [](const Root& r) {
             auto c = Inf(r)->Get_Compl();
             // Gives A, 1 and F. The second ObsCont, B with 2, cannot be reached through this
             // member.
             return c->Get_ObsCont()->Get_XCampo() + c->Get_ObsCont()->Get_XTexto() + c->Get_ObsFisco()->Get_XCampo();
         },
         "A1F", ""},
        {"the sender's three document lists keep apart; Add grows one",
         Proc("<rem><CNPJ>9</CNPJ><infNF><nDoc>1</nDoc></infNF><infNFe><chave>K</chave></infNFe>"
              "<infNF><nDoc>2</nDoc></infNF><email>e</email></rem>"),
         AC,
         [](const Root& r) {
             auto rem = Inf(r)->Get_Rem();
             // Gives 2102: two infNF, one infNFe, no infOutros, then nDoc 2 of the second infNF,
             // which has index 1 although an infNFe stands between the two.
             std::string s = N(rem->Get_InfNF()->Count()) + N(rem->Get_InfNFe()->Count()) +
                             N(rem->Get_InfOutros()->Count()) + rem->Get_InfNF()->Get_Item(1)->Get_NDoc();
             // The counts in s must be taken before this call. The new infNFe goes to the end of
             // rem, after email, and not next to the existing one.
             rem->Get_InfNFe()->Add()->Set_Chave("K2");
             // Gives 22K21: infNF still 2, infNFe now 2, the new key K2, and 1 because repeated
             // reads return the same list object.
             return s + "|" + N(rem->Get_InfNF()->Count()) + N(rem->Get_InfNFe()->Count()) +
                    rem->Get_InfNFe()->Get_Item(1)->Get_Chave() + N(rem->Get_InfNFe() == rem->Get_InfNFe());
         },
         "2102|22K21", "<email>e</email><infNFe><chave>K2</chave></infNFe></rem>"},
        {"docAnt is the collection of its issuers", Proc(docAnt), AC,
         [](const Root& r) {
             auto d = Inf(r)->Get_InfCTeNorm()->Get_DocAnt();
             // Gives 323: three issuers, the CPF 2 of the second and the CNPJ 3 of the third.
             std::string s = N(d->Count()) + d->Get_EmiDocAnt(1)->Get_CPF() + d->Get_EmiDocAnt(2)->Get_CNPJ();
             auto id = d->Get_EmiDocAnt(0)->Get_IdDocAnt()->Get_Item(0);
             // Gives 2111K1: two Pap entries, one Ele entry, nDoc 11 from the second Pap and the
             // key K1.
             s += "|" + N(id->Get_IdDocAntPap()->Count()) + N(id->Get_IdDocAntEle()->Count()) +
                  id->Get_IdDocAntPap()->Get_Item(1)->Get_NDoc() + id->Get_IdDocAntEle()->Get_Item(0)->Get_Chave();
             d->Add()->Set_CNPJ("4");
             // Gives 44: the count has risen to 4, and index 3 holds the issuer just added, with
             // CNPJ 4.
             return s + "|" + N(d->Count()) + d->Get_EmiDocAnt(3)->Get_CNPJ();
         },
         "323|21" "11K1|44", "<emiDocAnt><CNPJ>4</CNPJ></emiDocAnt></docAnt>"},
        {"infModal content has no member, only node operations", Proc(docAnt), NONE,
         [](const Root& r) {
             auto m = Inf(r)->Get_InfCTeNorm()->Get_InfModal();
             return m->Get_VersaoModal() + "|" + m->ChildNodes().Nodes("rodo")->ChildValue("RNTRC");
         },
         "1.04|77", ""},
        {"vCarga of the cargo and of an insurance entry are separate",
         Proc("<infCTeNorm><infCarga><vCarga>1</vCarga></infCarga><seg><vCarga>2</vCarga></seg></infCTeNorm>"), NONE,
         [](const Root& r) {
             auto n = Inf(r)->Get_InfCTeNorm();
             // Writing works under NONE because the element already exists. The result 120 is the
             // cargo's unchanged 1 followed by the new 20; a lookup that confused the two vCarga
             // elements would alter it.
             n->Get_Seg()->Get_Item(0)->Set_VCarga("20");
             return n->Get_InfCarga()->Get_VCarga() + n->Get_Seg()->Get_Item(0)->Get_VCarga();
         },
         "120", "<infCarga><vCarga>1</vCarga></infCarga><seg><vCarga>20</vCarga></seg>"},
        {"the complement: own components list, ICMS through the shared type, key chave",
         Proc("<infCteComp><chave>C1</chave><vPresComp><vTPrest>5</vTPrest><compComp><xNome>A</xNome></compComp>"
              "<compComp><xNome>B</xNome></compComp></vPresComp><impComp><ICMSComp><ICMS45><CST>40</CST></ICMS45>"
              "</ICMSComp></impComp></infCteComp><infCteAnu><chCte>A1</chCte><dEmi>2011-01-02</dEmi></infCteAnu>"),
         NONE,
         [](const Root& r) {
             auto c = Inf(r)->Get_InfCteComp();
             auto l = c->Get_VPresComp()->Get_CompComp();
             // Gives C12B40: the key C1, two compComp entries, the name B of the second, and CST
             // 40 read from ICMSComp.
             return c->Get_Chave() + N(l->Count()) + l->Get_Item(1)->Get_XNome() +
                    c->Get_ImpComp()->Get_ICMSComp()->Get_ICMS45()->Get_CST() + "|" +
                    Inf(r)->Get_InfCteAnu()->Get_ChCte() + Inf(r)->Get_InfCteAnu()->Get_DEmi();
         },
         "C12B40|A12011-01-02", ""},
        {"a Transform is the collection of its XPath texts",
         Proc("", "<Signature xmlns=\"" + kDSig + "\"><SignedInfo><Reference><Transforms><Transform Algorithm=\"a\">"
                  "<XPath>p1</XPath></Transform><Transform Algorithm=\"b\"/></Transforms></Reference></SignedInfo>"
                  "</Signature>"),
         NONE,
         [](const Root& r) {
             auto ts = r->Get_ProtCTe()->Get_Signature()->Get_SignedInfo()->Get_Reference()->Get_Transforms();
             auto t = ts->Get_Transform(0);
             t->Add("p2");
             // The list starts as p1; Add puts p2 at the end and Insert at 0 puts p0 in front,
             // giving p0, p1, p2. Both create their XPath nodes explicitly, so they work with
             // auto-creation off.
             t->Insert(0, "p0");
             return N(ts->Count()) + ts->Get_Transform(1)->Get_Algorithm() + N(ts->Get_Transform(1)->Count()) + "|" +
                    N(t->Count()) + t->Get_XPath(0) + t->Get_XPath(1) + t->Get_XPath(2);
         },
         "2b0|3p0p1p2", "<Transform Algorithm=\"a\"><XPath>p0</XPath><XPath>p1</XPath><XPath>p2</XPath></Transform>"},
        {"the protocol's versao is its own", Proc(""), NONE,
         [](const Root& r) {
             r->Get_ProtCTe()->Set_Versao("9.99");
             // Gives 1.04 followed by 9.99, so the write reached protCTe and left the root's
             // attribute of the same name alone.
             return r->Get_Versao() + r->Get_ProtCTe()->Get_Versao();
         },
         "1.049.99", "<protCTe versao=\"9.99\">"},
        {"infProt Id is the attribute, not a child", Proc("", "<infProt Id=\"P1\"><Id>child</Id></infProt>"), NONE,
         [](const Root& r) { return r->Get_ProtCTe()->Get_InfProt()->Get_Id(); }, "P1", ""},
    };
    for (const Case& c : cases) RunCase(c);
}

// Every ICMS situation read member by member with auto-creation off: a misnamed member fails.
TEST(ProcCTe104View, IcmsSituations) {
    struct Sit {
        const char* xml;
        // Takes the type shared by imp/ICMS and impComp/ICMSComp, so one function can read the
        // situation in both places.
        std::function<std::string(const std::shared_ptr<IXMLTImp>&)> read;
        const char* result;
    };
    // The values after the CST are 1, 2, 3 and so on in document order, so a getter bound to the
    // wrong sibling changes the joined string. ICMS20, for example, must give 20 then 1234;
    // swapping vBC and pICMS would give 201324.
    const Sit sits[] = {
        {"<ICMS00><CST>00</CST><vBC>1</vBC><pICMS>2</pICMS><vICMS>3</vICMS></ICMS00>",
         [](const auto& t) { auto g = t->Get_ICMS00(); return g->Get_CST() + g->Get_VBC() + g->Get_PICMS() + g->Get_VICMS(); },
         "00123"},
        {"<ICMS20><CST>20</CST><pRedBC>1</pRedBC><vBC>2</vBC><pICMS>3</pICMS><vICMS>4</vICMS></ICMS20>",
         [](const auto& t) {
             auto g = t->Get_ICMS20();
             return g->Get_CST() + g->Get_PRedBC() + g->Get_VBC() + g->Get_PICMS() + g->Get_VICMS();
         },
         "201234"},
        {"<ICMS45><CST>51</CST></ICMS45>", [](const auto& t) { return t->Get_ICMS45()->Get_CST(); }, "51"},
        {"<ICMS60><CST>60</CST><vBCSTRet>1</vBCSTRet><vICMSSTRet>2</vICMSSTRet><pICMSSTRet>3</pICMSSTRet>"
         "<vCred>4</vCred></ICMS60>",
         [](const auto& t) {
             auto g = t->Get_ICMS60();
             return g->Get_CST() + g->Get_VBCSTRet() + g->Get_VICMSSTRet() + g->Get_PICMSSTRet() + g->Get_VCred();
         },
         "601234"},
        {"<ICMS90><CST>90</CST><pRedBC>1</pRedBC><vBC>2</vBC><pICMS>3</pICMS><vICMS>4</vICMS><vCred>5</vCred></ICMS90>",
         [](const auto& t) {
             auto g = t->Get_ICMS90();
             return g->Get_CST() + g->Get_PRedBC() + g->Get_VBC() + g->Get_PICMS() + g->Get_VICMS() + g->Get_VCred();
         },
         "9012345"},
        {"<ICMSOutraUF><CST>90</CST><pRedBCOutraUF>1</pRedBCOutraUF><vBCOutraUF>2</vBCOutraUF>"
         "<pICMSOutraUF>3</pICMSOutraUF><vICMSOutraUF>4</vICMSOutraUF></ICMSOutraUF>",
         [](const auto& t) {
             auto g = t->Get_ICMSOutraUF();
             return g->Get_CST() + g->Get_PRedBCOutraUF() + g->Get_VBCOutraUF() + g->Get_PICMSOutraUF() +
                    g->Get_VICMSOutraUF();
         },
         "901234"},
        {"<ICMSSN><indSN>1</indSN></ICMSSN>", [](const auto& t) { return t->Get_ICMSSN()->Get_IndSN(); }, "1"},
    };
    for (const Sit& s : sits) {
        // Puts the fragment into failure messages, since the loop otherwise gives no hint which
        // situation failed.
        SCOPED_TRACE(s.xml);
        auto doc = std::make_shared<TXMLDocument>();
        doc->SetOptions(NONE);
        // The same fragment goes under imp/ICMS and under infCteComp/impComp/ICMSComp, so both
        // paths are tested against identical content.
        doc->LoadFromXML(Proc(std::string("<imp><ICMS>") + s.xml + "</ICMS></imp><infCteComp><impComp><ICMSComp>" +
                              s.xml + "</ICMSComp></impComp></infCteComp>"));
        auto inf = Inf(GetcteProc104(doc));
        // A wrong value is reported by the inner EXPECT_EQ, while a missing member raises and
        // comes back as text other than "no error". The two kinds of failure therefore stay apart.
        std::string got = ErrorOf([&] { EXPECT_EQ(s.read(inf->Get_Imp()->Get_ICMS()), s.result); });
        EXPECT_EQ(got, "no error");
        got = ErrorOf([&] { EXPECT_EQ(s.read(inf->Get_InfCteComp()->Get_ImpComp()->Get_ICMSComp()), s.result); });
        EXPECT_EQ(got, "no error");
    }
}

TEST(ProcCTe104View, RootBinding) {
    // This local Case hides the alias used by the other tests, because these inputs need their own
    // loading steps and not RunCase. The first three inputs show that the root must match in both
    // name and namespace; the prefixed one shows that the prefix itself does not matter.
    struct Case {
        std::string xml;
        std::string result;
    } cases[] = {
        {"<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"/>",
         "EIntfCastError: Interface not supported"},
        {"<cteProc versao=\"1.04\"/>", "EIntfCastError: Interface not supported"},
        {"<CTe xmlns=\"" + kCTe + "\"/>", "EIntfCastError: Interface not supported"},
        {"<c:cteProc xmlns:c=\"" + kCTe + "\" versao=\"1.04\"><c:CTe><c:infCte Id=\"K\"/></c:CTe></c:cteProc>",
         "1.04|K|<c:cteProc xmlns:c=\"" + kCTe +
             "\" versao=\"1.04\"><c:CTe><c:infCte Id=\"K\"><c:ide/></c:infCte></c:CTe></c:cteProc>"},
        {"", "|<cteProc xmlns=\"" + kCTe + "\" versao=\"\"><CTe><infCte><ide/></infCte></CTe></cteProc>"},
    };
    for (const auto& c : cases) {
        auto doc = std::make_shared<TXMLDocument>();
        doc->SetOptions(AC);
        doc->SetXML(c.xml);  // inactive: the root function activates it
        std::string got;
        std::string err = ErrorOf([&] {
            auto r = GetcteProc104(doc);
            got = r->Get_Versao() + "|";
            auto inf = r->Get_CTe()->Get_InfCte();
            // With auto-creation on, reading Id from the empty document would add an Id attribute,
            // and the expected markup has none. The read of versao above does leave versao=""
            // there.
            if (!c.xml.empty()) got += inf->Get_Id() + "|";
            // Called for its effect: it creates ide, and the saved text then shows that the new
            // element takes over the c: prefix where the document uses one.
            inf->Get_Ide();
            got += doc->SaveToXML();
        });
        // An exception may leave got empty or half built, so the error text replaces it before the
        // comparison.
        if (err != "no error") got = err;
        EXPECT_EQ(got, c.result) << c.xml;
        if (err != "no error") {  // the document keeps its element as it was
            auto fresh = std::make_shared<TXMLDocument>();
            fresh->LoadFromXML(c.xml);
            // Both sides go through SaveToXML, so differences between the literal and its
            // serialised form cancel out, and what remains would be a change made by the refused
            // binding.
            EXPECT_EQ(doc->SaveToXML(), fresh->SaveToXML());
        }
    }
}

}  // namespace
