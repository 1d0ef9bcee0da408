// Where the 3.10 binding parts from the published layout, and how it binds its root: each case a
// small document, the value read (or the error) and what the in-memory document holds afterwards.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Classes.h"
#include "platform/xml/XMLDoc.h"
#include "src/xml_bindings/procNFe_v310/procNFe_v310.h"
#include "tests/support/XmlFixture.h"

using namespace procNFe_v310;

namespace {

const std::string kNFe = "http://www.portalfiscal.inf.br/nfe";
const std::string kDSig = "http://www.w3.org/2000/09/xmldsig#";

// Wraps fragments in a complete processed document: inf goes inside infNFe, afterInf between
// infNFe and the end of NFe, where a signature stands, and prot inside protNFe. The default
// namespace of the root applies to fragments that declare none. NFe has infNFe as its first child
// even when inf is empty, and the child counts in the cases depend on that.
std::string Proc(const std::string& inf, const std::string& afterInf = "", const std::string& prot = "") {
    return "<nfeProc xmlns=\"" + kNFe + "\" versao=\"3.10\"><NFe><infNFe versao=\"3.10\" Id=\"NFe1\">" + inf +
           "</infNFe>" + afterInf + "</NFe><protNFe versao=\"3.10\">" + prot + "</protNFe></nfeProc>";
}
// Its own xmlns replaces the inherited default, which puts Signature and SignatureValue in the
// XML-DSig namespace. It must stay below kDSig, since namespace-scope strings of one source file
// are initialized in the order of their definitions.
const std::string kSigned = "<Signature xmlns=\"" + kDSig + "\" Id=\"S1\"><SignatureValue>c2ln</SignatureValue></Signature>";

using xml_fixture::ErrorOf;
using xml_fixture::RunCase;

using Root = std::shared_ptr<IXMLTNfeProc>;
std::shared_ptr<IXMLInfNFe> Inf(const Root& r) { return r->Get_NFe()->Get_InfNFe(); }
// Takes the first det, so the cases that use it supply a det element.
std::shared_ptr<IXMLProd> Prod0(const Root& r) { return Inf(r)->Get_Det()->Get_Item(0)->Get_Prod(); }

using Case = xml_fixture::TCase<Root>;

TEST(ProcNFe310Departures, Table) {
    // With AC a read of a missing member creates the node and gives an empty text; with NONE the
    // same read raises an error.
    const TXMLDocOptions AC = doNodeAutoCreate, NONE = 0;
    // Shared by two cases: two DI, the first with two adi, and a CEST between NCM and CFOP.
    const std::string twoDI =
        "<det nItem=\"1\"><prod><cProd>X</cProd><NCM>84145990</NCM><CEST>2100100</CEST><CFOP>3102</CFOP>"
        "<DI><nDI>16/0001-1</nDI><adi><nAdicao>1</nAdicao></adi><adi><nAdicao>2</nAdicao></adi></DI>"
        "<DI><nDI>16/0002-2</nDI></DI></prod></det>";
    const Case cases[] = {
        {"a signature in the XML-DSig namespace is the member; nothing is appended", Proc("", kSigned), AC,
         [](const Root& r) {
             // The count of 2 is infNFe plus the signature that was already there; a signature
             // created by the read would make it 3.
             auto s = r->Get_NFe()->Get_Signature();
             return s->Get_Id() + "|" + s->NamespaceURI() + "|" + std::to_string(r->Get_NFe()->ChildNodes().Count());
         },
         "S1|" + kDSig + "|2", "<SignatureValue>c2ln</SignatureValue></Signature></NFe>"},
        {"the protocol's signature likewise", Proc("", "", "<infProt/>" + kSigned), AC,
         [](const Root& r) {
             // Node 0 is infProt and node 1 the signature. Supports gives true, printed as 1, and
             // the Id S1 follows, hence 1S1.
             auto p = r->Get_ProtNFe();
             return std::to_string(Supports<IXMLSignatureType>(p->ChildNodes().Nodes(1))) + p->Get_Signature()->Get_Id();
         },
         "1S1", "</Signature></protNFe>"},
        {"a Signature in the NF-e namespace is not taken for it: one is created in XML-DSig",
         Proc("", "<Signature Id=\"S2\"/>"), AC,
         [](const Root& r) {
             // The signature must be read before the children are counted, because the read is
             // what appends the new node. The 3 children are infNFe, the Signature in the NF-e
             // namespace and the created one, whose Id is still empty, so the result starts with
             // the bar.
             auto s = r->Get_NFe()->Get_Signature();
             return s->Get_Id() + "|" + s->NamespaceURI() + "|" + std::to_string(r->Get_NFe()->ChildNodes().Count());
         },
         "|" + kDSig + "|3", ""},
        {"... and without auto-create the read fails", Proc("", "<Signature Id=\"S2\"/>"), NONE,
         [](const Root& r) { return r->Get_NFe()->Get_Signature()->Get_Id(); },
         "EXMLDocError: Node \"Signature\" not found", ""},
        {"only the first autXML and the first pag are reached",
         Proc("<autXML><CNPJ>1</CNPJ></autXML><autXML><CPF>2</CPF></autXML><pag><tPag>01</tPag></pag><pag><tPag>03</tPag><card><tBand>02</tBand></card></pag>"), AC,
         [](const Root& r) {
             // The first autXML has a CNPJ and no CPF, the second the reverse, so a read that
             // reached the second would add a 2 to the result. Likewise the card is created empty
             // inside the first pag, although the second pag has one with tBand 02.
             auto i = Inf(r);
             return i->Get_AutXML()->Get_CNPJ() + i->Get_AutXML()->Get_CPF() + "|" + i->Get_Pag()->Get_TPag() + i->Get_Pag()->Get_Card()->Get_TBand();
         },
         "1|01", "<pag><tPag>01</tPag><card><tBand></tBand></card></pag><pag><tPag>03</tPag>"},
        {"only the first DI and its first adi; the next DI is typed in the child list", Proc(twoDI), AC,
         [](const Root& r) {
             auto p = Prod0(r);
             auto di = p->Get_DI();
             // Gives "16/0001-1 1", the first DI with its first adi; the loop below then adds the
             // number of each DI and the final count of 2.
             std::string s = di->Get_NDI() + " " + di->Get_Adi()->Get_NAdicao();
             int n = 0;
             // Walks all children of prod and picks out the DI nodes by interface. The second DI
             // is typed too, so code that needs every DI can go through the child list, while
             // Get_DI stays on the first.
             for (int k = 0; k < p->ChildNodes().Count(); ++k)
                 if (auto c = p->ChildNodes().Nodes(k); Supports<IXMLDI>(c)) ++n, s += " " + IntfCast<IXMLDI>(c)->Get_NDI();
             return s + " " + std::to_string(n);
         },
         "16/0001-1 1 16/0001-1 16/0002-2 2", ""},
        {"CEST has no member and is left alone; the leaves around it are found", Proc(twoDI), AC,
         [](const Root& r) {
             // An element without a member is still reachable by name as a plain node. The
             // expected text shows NCM, CEST and CFOP side by side, so the two typed reads added
             // nothing between them.
             auto p = Prod0(r);
             return p->Get_NCM() + " " + p->Get_CFOP() + " " + p->ChildNodes().FindNode("CEST")->Text();
         },
         "84145990 3102 2100100", "<NCM>84145990</NCM><CEST>2100100</CEST><CFOP>3102</CFOP>"},
        {"ICMSUFDest has no member: a plain node of imposto",
         Proc("<det nItem=\"1\"><imposto><ICMS/><ICMSUFDest><vICMSUFDest>12.40</vICMSUFDest></ICMSUFDest></imposto></det>"), AC,
         [](const Root& r) {
             // ChildValue reads by element name and needs no typed interface; the 0 is Supports
             // being false.
             auto u = Inf(r)->Get_Det()->Get_Item(0)->Get_Imposto()->ChildNodes().FindNode("ICMSUFDest");
             return u->ChildValue("vICMSUFDest") + " " + std::to_string(Supports<IXMLICMS>(u));
         },
         "12.40 0", ""},
        {"the interstate totals have no member; vBCST after them is found",
         Proc("<total><ICMSTot><vICMSDeson>0.00</vICMSDeson><vFCPUFDest>1.00</vFCPUFDest><vICMSUFDest>2.00</vICMSUFDest>"
              "<vICMSUFRemet>3.00</vICMSUFRemet><vBCST>4.00</vBCST></ICMSTot></total>"), AC,
         [](const Root& r) {
             // Members are located by name and not by position, so the elements without a member
             // that stand before vBCST do not disturb its read.
             auto t = Inf(r)->Get_Total()->Get_ICMSTot();
             return t->Get_VICMSDeson() + " " + t->Get_VBCST() + " " + t->ChildValue("vICMSUFRemet");
         },
         "0.00 4.00 3.00", ""},
        {"only the first dup, obsCont, obsFisco, procRef and deduc",
         Proc("<cobr><dup><nDup>1</nDup></dup><dup><nDup>2</nDup></dup></cobr>"
              "<infAdic><obsCont xCampo=\"a\"><xTexto>A</xTexto></obsCont><obsCont xCampo=\"b\"/><obsFisco xCampo=\"f\"/>"
              "<obsFisco xCampo=\"g\"/><procRef><nProc>P1</nProc></procRef><procRef><nProc>P2</nProc></procRef></infAdic>"
              "<cana><deduc><xDed>FUNRURAL</xDed></deduc><deduc><xDed>FETHAB</xDed></deduc></cana>"), AC,
         [](const Root& r) {
             // The pieces are joined without separators: 1, a, A, f, P1 and FUNRURAL. A value from
             // any second element, such as P2 or FETHAB, would change the text.
             auto i = Inf(r);
             auto a = i->Get_InfAdic();
             return i->Get_Cobr()->Get_Dup()->Get_NDup() + a->Get_ObsCont()->Get_XCampo() + a->Get_ObsCont()->Get_XTexto() +
                    a->Get_ObsFisco()->Get_XCampo() + a->Get_ProcRef()->Get_NProc() + i->Get_Cana()->Get_Deduc()->Get_XDed();
         },
         "1aAfP1FUNRURAL", ""},
        {"NFref is read last but found wherever it stands; Add appends after the last child of ide",
         Proc("<ide><cMunFG>3518800</cMunFG><NFref><refCTe>K1</refCTe></NFref><tpImp>1</tpImp><xJust>J</xJust></ide>"), AC,
         [](const Root& r) {
             auto l = Inf(r)->Get_Ide()->Get_NFref();
             // Recorded before Add, so it holds the old count: 1, then K1, then an empty refNFe.
             // After Add come the count 2 and K2, which together make 1K12K2.
             std::string s = std::to_string(l->Count()) + l->Get_Item(0)->Get_RefCTe() + l->Get_Item(0)->Get_RefNFe();
             l->Add()->Set_RefNFe("K2");
             return s + std::to_string(l->Count()) + l->Get_Item(1)->Get_RefNFe();
         },
         "1K12K2", "<xJust>J</xJust><NFref><refNFe>K2</refNFe></NFref></ide>"},
        {"a recipient with a CPF: the CNPJ reads empty and is appended last",
         Proc("<dest><CPF>38492057114</CPF><xNome>Joao</xNome></dest>"), AC,
         [](const Root& r) { auto d = Inf(r)->Get_Dest(); std::string c = d->Get_CNPJ(); return "[" + c + "]" + d->Get_CPF(); },
         "[]38492057114", "<dest><CPF>38492057114</CPF><xNome>Joao</xNome><CNPJ></CNPJ></dest>"},
        {"an empty NVE fails the item read, the node's text is empty",
         Proc("<det nItem=\"1\"><prod><NVE></NVE></prod></det>"), AC,
         [](const Root& r) {
             // The node's text and the typed item read treat an empty element differently: the
             // first gives an empty text, the second fails converting Null to a string. Callers of
             // Get_Item on this list must expect that error.
             auto nve = Prod0(r)->Get_NVE();
             return "[" + nve->Nodes(0)->Text() + "] " + ErrorOf([&] { nve->Get_Item(0); });
         },
         "[] EVariantTypeCastError: Could not convert variant of type (Null) into type (OleStr)", ""},
        {"the XPath items are texts, an empty one reads empty",
         Proc("", "<Signature xmlns=\"" + kDSig + "\"><SignedInfo><Reference><Transforms><Transform Algorithm=\"a\"><XPath>x1</XPath><XPath/></Transform>"
                  "</Transforms></Reference></SignedInfo></Signature>"), AC,
         [](const Root& r) {
             auto ts = r->Get_NFe()->Get_Signature()->Get_SignedInfo()->Get_Reference()->Get_Transforms();
             auto t = ts->Get_Item(0);
             // The leading 1 counts the Transform elements, while Get_Item on the Transform itself
             // indexes its XPath texts. Indexes 0 and 1 exist, so 2 is the first one out of range.
             return std::to_string(ts->Count()) + t->Get_Algorithm() + t->Get_Item(0) + "[" + t->Get_Item(1) + "]" +
                    ErrorOf([&] { t->Get_Item(2); });
         },
         "1ax1[]EListError: List index out of bounds (2)", ""},
        {"Add on det appends after whatever child of infNFe is last",
         Proc("<ide/><det nItem=\"1\"/><total/><cana><safra>2016</safra></cana>"), AC,
         [](const Root& r) {
             // The result 22 is two digits side by side, the new count and the nItem just set. The
             // new det ends up after cana and not next to the first det, so code that needs layout
             // order cannot rely on Add for it.
             auto l = Inf(r)->Get_Det();
             l->Add()->Set_NItem("2");
             return std::to_string(l->Count()) + l->Get_Item(1)->Get_NItem();
         },
         "22", "<cana><safra>2016</safra></cana><det nItem=\"2\"/></infNFe>"},
        {"the item's IPI wherever it stands; the returned IPI is another type",
         Proc("<det nItem=\"1\"><imposto><ISSQN/><IPI><cEnq>999</cEnq></IPI></imposto>"
              "<impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>7.50</vIPIDevol></IPI></impostoDevol></det>"), AC,
         [](const Root& r) {
             // IPI is found although ISSQN stands before it. Both parents have a Get_IPI, but the
             // one under impostoDevol returns a type with vIPIDevol, so the two results are not
             // interchangeable.
             auto d = Inf(r)->Get_Det()->Get_Item(0);
             return d->Get_Imposto()->Get_IPI()->Get_CEnq() + " " + d->Get_ImpostoDevol()->Get_PDevol() + " " +
                    d->Get_ImpostoDevol()->Get_IPI()->Get_VIPIDevol();
         },
         "999 50.00 7.50", ""},
    };
    for (const Case& c : cases) RunCase(c, GetnfeProc310);
}

TEST(ProcNFe310Departures, RootBinding) {
    // This local type hides the Case alias used by the table above; here a case is just the input
    // and a text to look for.
    struct Case {
        std::string xml;
        std::string result;  // an error, or a text of the document afterwards
    } cases[] = {
        {"<NFe xmlns=\"" + kNFe + "\"><infNFe/></NFe>", "EIntfCastError: Interface not supported"},
        {"<nfeProc versao=\"3.10\"/>", "EIntfCastError: Interface not supported"},
        {"<nfeProc xmlns=\"http://www.portalfiscal.inf.br/cte\"/>", "EIntfCastError: Interface not supported"},
        {"<p:nfeProc xmlns:p=\"" + kNFe + "\" versao=\"3.10\"/>", "<p:nfeProc xmlns:p=\"" + kNFe + "\" versao=\"3.10\"/>"},
        {"<nfeProc xmlns=\"HTTP://WWW.PORTALFISCAL.INF.BR/NFE\" versao=\"3.10\"/>", "versao=\"3.10\""},
        {"", "<nfeProc xmlns=\"" + kNFe + "\" versao=\"\"/>"},
    };
    for (const auto& c : cases) {
        auto doc = std::make_shared<TXMLDocument>();
        doc->SetXML(c.xml);  // inactive: the root function activates it
        // Versao is read inside the lambda so that errors from binding and from reading are both
        // caught. For the empty input the binding creates the root and this read adds the empty
        // versao attribute seen in the expected text.
        std::string err = ErrorOf([&] { GetnfeProc310(doc)->Get_Versao(); });
        std::string got = err == "no error" ? doc->SaveToXML() : err;
        // The result is searched for as a part of the text, so one field serves errors and
        // documents alike. The cases show that the root needs the local name nfeProc and the NF-e
        // namespace: a prefix does not matter and neither does the letter case of the namespace,
        // but a missing or different namespace is refused.
        EXPECT_NE(got.find(c.result), std::string::npos) << c.xml << " -> " << got;
    }
    // The 3.10 view is not the 4.00 one: the same document bound by this layout has its classes.
    auto doc = std::make_shared<TXMLDocument>();
    doc->LoadFromXML(Proc("<ide><nNF>7</nNF></ide>"));
    auto root = GetnfeProc310(doc);
    EXPECT_EQ(Inf(root)->Get_Ide()->Get_NNF(), "7");
    // The plain child lookup returns the same typed node as Get_Ide; IXMLIde here is the one of
    // procNFe_v310, through the using directive above.
    EXPECT_TRUE(Supports<IXMLIde>(Inf(root)->ChildNodes().FindNode("ide")));
}

}  // namespace
