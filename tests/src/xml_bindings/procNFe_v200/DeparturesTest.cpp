// Where the 2.00 binding parts from the published layout, its signature namespace and how it binds
// its root: each case a small document, the value read (or the error) and what the in-memory
// document holds afterwards.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Classes.h"
#include "platform/xml/XMLDoc.h"
#include "src/xml_bindings/procNFe_v200/procNFe_v200.h"
#include "tests/support/XmlFixture.h"

using namespace procNFe_v200;

namespace {

const std::string kNFe = "http://www.portalfiscal.inf.br/nfe";
const std::string kDSig = "http://www.w3.org/2000/09/xmldsig#";

// Builds a complete document around raw markup: inf goes inside infNFe, afterInf follows infNFe
// but stays inside NFe, where the signature belongs, and prot goes inside protNFe. The default
// namespace on the root covers the inserted elements unless they declare their own. No whitespace
// is put between elements, so the expected fragments in the table can span neighbouring tags.
std::string Proc(const std::string& inf, const std::string& afterInf = "", const std::string& prot = "") {
    return "<nfeProc xmlns=\"" + kNFe + "\" versao=\"2.00\"><NFe><infNFe versao=\"2.00\" Id=\"NFe1\">" + inf +
           "</infNFe>" + afterInf + "</NFe><protNFe versao=\"2.00\">" + prot + "</protNFe></nfeProc>";
}
// The xmlns on Signature puts its whole subtree in the XML-DSig namespace. The id tells two
// signatures in one document apart. The first Transform has no XPath and the second has one, which
// gives the cases both an empty and a filled collection; SignatureValue stands ahead of
// SignedInfo, so reading them cannot rely on the usual order.
std::string Signed(const std::string& id) {
    return "<Signature xmlns=\"" + kDSig + "\" Id=\"" + id + "\"><SignatureValue>c2ln</SignatureValue>"
           "<SignedInfo><Reference URI=\"#NFe1\"><Transforms><Transform Algorithm=\"t1\"/>"
           "<Transform Algorithm=\"t2\"><XPath>p1</XPath></Transform></Transforms></Reference></SignedInfo></Signature>";
}

using xml_fixture::ErrorOf;
using xml_fixture::RunCase;

using Root = std::shared_ptr<IXMLTNfeProc>;
std::shared_ptr<IXMLInfNFe> Inf(const Root& r) { return r->Get_NFe()->Get_InfNFe(); }

using Case = xml_fixture::TCase<Root>;

TEST(ProcNFe200Departures, Table) {
    // With AC, reading an absent member appends it and yields an empty text; with NONE the same
    // read throws EXMLDocError. The dhEmi cases run the same kind of document under both.
    const TXMLDocOptions AC = doNodeAutoCreate, NONE = 0;
    const Case cases[] = {
        {"ide: dhEmi is the member, the layout's dEmi is reached only as a node",
         Proc("<ide><nNF>12</nNF><dEmi>2012-08-20</dEmi></ide>"), AC,
         [](const Root& r) {
             // The first read finds no dhEmi and appends an empty one after dEmi, which gives the
             // "[]" in the result. The write then fills that same node, so the expected ending has
             // one dhEmi, with 2012-08-21, and dEmi keeps its date.
             auto i = Inf(r)->Get_Ide();
             std::string s = "[" + i->Get_DhEmi() + "]" + i->ChildNodes().FindNode("dEmi")->Text();
             i->Set_DhEmi("2012-08-21");
             return s + " " + i->Get_DhEmi();
         },
         "[]2012-08-20 2012-08-21", "<dEmi>2012-08-20</dEmi><dhEmi>2012-08-21</dhEmi></ide>"},
        {"... without auto-create the read fails", Proc("<ide><dEmi>2012-08-20</dEmi></ide>"), NONE,
         [](const Root& r) { return Inf(r)->Get_Ide()->Get_DhEmi(); }, "EXMLDocError: Node \"dhEmi\" not found", ""},
        {"avulsa: dhEmi likewise", Proc("<avulsa><xOrgao>SEFAZ</xOrgao><dEmi>2012-01-05</dEmi></avulsa>"), AC,
         [](const Root& r) { auto a = Inf(r)->Get_Avulsa(); return a->Get_XOrgao() + "[" + a->Get_DhEmi() + "]"; },
         "SEFAZ[]", "<dEmi>2012-01-05</dEmi><dhEmi></dhEmi></avulsa>"},
        {"exit date and time are two leaves", Proc("<ide><dSaiEnt>2012-08-20</dSaiEnt><hSaiEnt>14:30:00</hSaiEnt></ide>"), AC,
         [](const Root& r) { auto i = Inf(r)->Get_Ide(); return i->Get_DSaiEnt() + "T" + i->Get_HSaiEnt(); },
         "2012-08-20T14:30:00", ""},
        {"only the first DI and its first adi",
         Proc("<det nItem=\"1\"><prod><DI><nDI>1</nDI><adi><nAdicao>1</nAdicao></adi><adi><nAdicao>2</nAdicao></adi></DI>"
              "<DI><nDI>2</nDI></DI></prod></det>"), AC,
         [](const Root& r) {
             // Get_DI and Get_Adi take no index, unlike Get_Det. The result "11" is nDI 1 followed
             // by nAdicao 1; the second adi and the second DI are not reached.
             auto di = Inf(r)->Get_Det()->Get_Item(0)->Get_Prod()->Get_DI();
             return di->Get_NDI() + di->Get_Adi()->Get_NAdicao();
         },
         "11", ""},
        {"only the first dup, obsCont, obsFisco and deduc; procRef is a list",
         Proc("<cobr><dup><nDup>1</nDup><vDup>10.00</vDup></dup><dup><nDup>2</nDup><vDup>20.00</vDup></dup></cobr>"
              "<infAdic><obsCont xCampo=\"a\"/><obsCont xCampo=\"b\"/><obsFisco xCampo=\"f\"><xTexto>F</xTexto></obsFisco>"
              "<obsFisco xCampo=\"g\"/><procRef><nProc>P1</nProc></procRef><procRef><nProc>P2</nProc></procRef></infAdic>"
              "<cana><deduc><xDed>D1</xDed></deduc><deduc><xDed>D2</xDed></deduc></cana>"), AC,
         [](const Root& r) {
             auto i = Inf(r);
             auto a = i->Get_InfAdic();
             // Written before the reads to show that the write lands in the first dup only: the
             // expected fragment has 11.00 there and still 20.00 in the second.
             i->Get_Cobr()->Get_Dup()->Set_VDup("11.00");
             // Builds "1afFD1 2P2": nDup 1, xCampo a and f, xTexto F, xDed D1, then the procRef
             // count 2 and the nProc of its second item.
             return i->Get_Cobr()->Get_Dup()->Get_NDup() + a->Get_ObsCont()->Get_XCampo() + a->Get_ObsFisco()->Get_XCampo() +
                    a->Get_ObsFisco()->Get_XTexto() + i->Get_Cana()->Get_Deduc()->Get_XDed() + " " +
                    std::to_string(a->Get_ProcRef()->Count()) + a->Get_ProcRef()->Get_Item(1)->Get_NProc();
         },
         "1afFD1 2P2", "<vDup>11.00</vDup></dup><dup><nDup>2</nDup><vDup>20.00</vDup></dup>"},
        {"NFref stands in its place and is found there", Proc("<ide><cMunFG>1</cMunFG><NFref><refNFe>K</refNFe></NFref><tpImp>1</tpImp></ide>"), AC,
         [](const Root& r) {
             auto l = Inf(r)->Get_Ide()->Get_NFref();
             // The last character compares the two list pointers: "=" means a repeated read hands
             // back the same list object instead of building another.
             return std::to_string(l->Count()) + l->Get_Item(0)->Get_RefNFe() + (Inf(r)->Get_Ide()->Get_NFref() == l ? "=" : "!");
         },
         "1K=", ""},
        {"ICMS40 has vICMS; the exemption reason after it", Proc("<det nItem=\"1\"><imposto><ICMS><ICMS40><orig>0</orig><CST>40</CST>"
                                                                 "<vICMS>8.40</vICMS><motDesICMS>7</motDesICMS></ICMS40></ICMS></imposto></det>"), AC,
         [](const Root& r) {
             auto g = Inf(r)->Get_Det()->Get_Item(0)->Get_Imposto()->Get_ICMS()->Get_ICMS40();
             return g->Get_VICMS() + " " + g->Get_MotDesICMS();
         },
         "8.40 7", ""},
        {"the signature in the XML-DSig namespace is the member, under NFe and protNFe",
         Proc("", Signed("S1"), "<infProt/>" + Signed("S2")), AC,
         [](const Root& r) {
             auto a = r->Get_NFe()->Get_Signature();
             auto b = r->Get_ProtNFe()->Get_Signature();
             auto ts = a->Get_SignedInfo()->Get_Reference()->Get_Transforms();
             auto t = ts->Get_Transform(1);
             // Gives "S1S2c2ln 2t2p1 0" and then the error text: both ids, the signature value,
             // two transforms, the algorithm and XPath of the second, and the XPath count of the
             // first. Count on a transform counts its XPath items, so index 0 of the first is
             // already out of bounds, and ErrorOf turns the exception into text.
             return a->Get_Id() + b->Get_Id() + a->Get_SignatureValue()->Text() + " " + std::to_string(ts->Count()) +
                    t->Get_Algorithm() + t->Get_XPath(0) + " " + std::to_string(ts->Get_Transform(0)->Count()) +
                    ErrorOf([&] { ts->Get_Transform(0)->Get_XPath(0); });
         },
         "S1S2c2ln 2t2p1 0EListError: List index out of bounds (0)", ""},
        {"XPath items: Add appends a text item and returns the plain node", Proc("", Signed("S1")), AC,
         [](const Root& r) {
             auto t = r->Get_NFe()->Get_Signature()->Get_SignedInfo()->Get_Reference()->Get_Transforms()->Get_Transform(1);
             // Kept as a statement of its own so that the count and Get_XPath(1) below see the new
             // item. The expected fragment shows p2 after p1 with no xmlns of its own, so the item
             // takes the namespace of its parent.
             auto n = t->Add("p2");
             return std::to_string(t->Count()) + t->Get_XPath(1) + n->NodeName();
         },
         "2p2XPath", "<XPath>p1</XPath><XPath>p2</XPath></Transform>"},
        {"an absent signature is created in the XML-DSig namespace", Proc(""), AC,
         [](const Root& r) { return r->Get_NFe()->Get_Signature()->NamespaceURI(); },
         kDSig, "Id=\"NFe1\"/><Signature xmlns=\"" + kDSig + "\"/></NFe>"},
        {"a signature outside the XML-DSig namespace is not the member",
         Proc("", "<Signature Id=\"plain\"/>"), NONE,
         [](const Root& r) { return r->Get_NFe()->Get_Signature()->Get_Id(); },
         "EXMLDocError: Node \"Signature\" not found", ""},
        {"retirada and entrega: one type, two elements",
         Proc("<retirada><xLgr>A</xLgr></retirada><entrega><xLgr>B</xLgr></entrega>"), AC,
         [](const Root& r) {
             auto i = Inf(r);
             // Only entrega is changed; the A still read from retirada shows that the shared view
             // type stays bound to its own element.
             i->Get_Entrega()->Set_XLgr("C");
             return i->Get_Retirada()->Get_XLgr() + i->Get_Entrega()->Get_XLgr();
         },
         "AC", ""},
    };
    for (const Case& c : cases) RunCase(c, GetnfeProc200);
}

// A root with another local name, with no namespace or with a foreign one is refused with
// EIntfCastError. A prefix is accepted and kept, and so is a URI that differs from kNFe only in
// letter case. Empty text gets a new nfeProc root, while malformed text fails in the parser.
TEST(ProcNFe200Departures, RootBinding) {
    struct Case {
        std::string xml;
        std::string result;  // an error, or a text of the document afterwards
    } cases[] = {
        {"<NFe xmlns=\"" + kNFe + "\"><infNFe versao=\"2.00\"/></NFe>", "EIntfCastError: Interface not supported"},
        {"<nfeProc versao=\"2.00\"><NFe/></nfeProc>", "EIntfCastError: Interface not supported"},
        {"<nfeProc xmlns=\"urn:other\"/>", "EIntfCastError: Interface not supported"},
        {"<n:nfeProc xmlns:n=\"" + kNFe + "\" versao=\"2.00\"/>", "<n:nfeProc xmlns:n=\"" + kNFe + "\" versao=\"2.00\"/>"},
        {"<nfeProc xmlns=\"http://www.portalfiscal.inf.br/NFe\" versao=\"2.00\"/>", "versao=\"2.00\""},
        {"", "<nfeProc xmlns=\"" + kNFe + "\" versao=\"\"/>"},
        {"<nfeProc xmlns=\"" + kNFe + "\"><NFe>", "not well-formed"},
    };
    for (const auto& c : cases) {
        // A new document for each case, so a root bound or created by one cannot reach the next.
        auto doc = std::make_shared<TXMLDocument>();
        doc->SetXML(c.xml);  // inactive: the root function activates it
        // ErrorOf returns "no error" when nothing is thrown. The version is read inside the
        // lambda, so a failure in binding or in reading ends up in err.
        std::string err = ErrorOf([&] { GetnfeProc200(doc)->Get_Versao(); });
        std::string got = err == "no error" ? doc->SaveToXML() : err;
        // A substring search, so a case may give just the telling part of an error or of the saved
        // document.
        EXPECT_NE(got.find(c.result), std::string::npos) << c.xml << " -> " << got;
    }
}

}  // namespace
