// How the binding behaves on the document: lookups, auto-creation, texts, lists, root, namespaces.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Classes.h"
#include "platform/xml/XMLDoc.h"
#include "src/xml_bindings/procNFe_v400/procNFe_v400.h"
#include "tests/support/XmlFixture.h"

using namespace procNFe_v400;

namespace {

const std::string kNFe = "http://www.portalfiscal.inf.br/nfe";
const std::string kDSig = "http://www.w3.org/2000/09/xmldsig#";

// A processed NF-e whose infNFe holds `inf` and whose protNFe holds `prot`.
std::string Proc(const std::string& inf,
                 const std::string& prot = "<infProt Id=\"ID1\"><cStat>100</cStat></infProt>",
                 const std::string& supl = "") {
    // The arguments are pasted in raw, without escaping, so a row can inject comments, CDATA
    // sections or foreign namespaces. Only NFe gets a Signature here; protNFe holds just what prot
    // supplies, which the absent-signature row relies on. The line break inside SignatureValue is
    // deliberate input: a row expects it back unchanged.
    return "<nfeProc xmlns=\"" + kNFe + "\" versao=\"4.00\"><NFe><infNFe versao=\"4.00\" Id=\"NFe1\">" +
           inf + "</infNFe>" + supl + "<Signature xmlns=\"" + kDSig +
           "\"><SignatureValue>c2ln\nbmE=</SignatureValue></Signature></NFe><protNFe versao=\"4.00\">" +
           prot + "</protNFe></nfeProc>";
}

// The nItem values run 2, 1, 3 so that document order differs from numeric order. Index 0 is
// therefore item "2" and index 1 is item "1", the one with two NVE elements, the second of them
// empty. Rows below depend on these positions.
const std::string kDets = "<det nItem=\"2\"><prod><cProd>B</cProd></prod></det>"
                          "<det nItem=\"1\"><prod><cProd>A</cProd><NVE>AA0001</NVE><NVE></NVE></prod></det>"
                          "<det nItem=\"3\"><prod><cProd>C</cProd></prod></det>";

using xml_fixture::ErrorOf;
using xml_fixture::RunCase;

using Root = std::shared_ptr<IXMLTNfeProc>;
// Shortcut for the path most rows start with. The lookups go through the binding, so under
// auto-create they could add a missing NFe or infNFe; Proc always supplies both, which lets the
// rows without auto-create use it too.
std::shared_ptr<IXMLInfNFe> Inf(const Root& r) { return r->Get_NFe()->Get_InfNFe(); }

using Case = xml_fixture::TCase<Root>;

// Each row gives a name, the input XML, the document options, an action on the bound root, the
// text that action should yield and a fragment of the resulting XML. Where the action throws, the
// expected text is the exception's class and message. Side effects such as created elements show
// up only in the fragment, so a row about creation needs both columns.
TEST(ProcNFe400Frame, ConformanceTable) {
    // With AC a lookup that finds nothing adds an empty node and carries on; with NONE the same
    // lookup raises EXMLDocError naming the node.
    const TXMLDocOptions AC = doNodeAutoCreate, NONE = 0;
    const Case cases[] = {
        {"root reaches the invoice", Proc("<ide><cUF>35</cUF></ide>"), AC,
         [](const Root& r) { return r->Get_Versao() + "|" + Inf(r)->Get_Id() + "|" + Inf(r)->Get_Ide()->Get_CUF(); },
         "4.00|NFe1|35", ""},
        {"absent leaf is created empty as the last child", Proc("<ide><cUF>35</cUF></ide>"), AC,
         [](const Root& r) {
             // Reading natOp twice must add one element, not two: the first read creates it after
             // cUF and the second finds it. Both reads give empty text, so the result is just
             // "35".
             auto i = Inf(r)->Get_Ide();
             std::string s = i->Get_NatOp();
             s += i->Get_NatOp();
             return s + i->Get_CUF();
         },
         "35", "<ide><cUF>35</cUF><natOp></natOp></ide>"},
        {"absent leaf without auto-create", Proc("<ide><cUF>35</cUF></ide>"), NONE,
         [](const Root& r) { return Inf(r)->Get_Ide()->Get_NatOp(); },
         "EXMLDocError: Node \"natOp\" not found", ""},
        {"absent leaf write without auto-create", Proc("<ide/>"), NONE,
         [](const Root& r) { Inf(r)->Get_Ide()->Set_CNF("1"); return ""; },
         "EXMLDocError: Node \"cNF\" not found", ""},
        {"absent attribute is created empty", Proc("", "<infProt><cStat>100</cStat></infProt>"), AC,
         [](const Root& r) { return r->Get_ProtNFe()->Get_InfProt()->Get_Id(); },
         "", "<infProt Id=\"\"><cStat>"},
        {"absent attribute without auto-create", Proc("", "<infProt><cStat>100</cStat></infProt>"), NONE,
         [](const Root& r) { return r->Get_ProtNFe()->Get_InfProt()->Get_Id(); },
         "EXMLDocError: Node \"Id\" not found", ""},
        {"attribute write adds or replaces without lookup", Proc(""), NONE,
         [](const Root& r) { auto i = Inf(r); i->Set_Id("NFe2"); r->Get_ProtNFe()->Set_Versao("x"); return i->Get_Id(); },
         "NFe2", "<protNFe versao=\"x\">"},
        {"absent group is an empty element of its class", Proc("<ide/>"), AC,
         [](const Root& r) {
             // Get_Dest adds an empty dest after ide, and the two reads then add their leaves
             // inside it. The leaves appear in the order they are read, so swapping these calls
             // would change the expected fragment.
             auto d = Inf(r)->Get_Dest();
             std::string s = d->Get_CNPJ();
             return s + d->Get_XNome();
         },
         "", "<ide/><dest><CNPJ></CNPJ><xNome></xNome></dest></infNFe>"},
        {"absent group without auto-create", Proc("<ide/>"), NONE,
         [](const Root& r) { return Inf(r)->Get_Dest()->Get_CNPJ(); },
         "EXMLDocError: Node \"dest\" not found", ""},
        {"absent leaf write creates it", Proc("<ide><cUF>35</cUF></ide>"), AC,
         [](const Root& r) { auto i = Inf(r)->Get_Ide(); i->Set_CNF("07"); i->Set_CUF(""); return i->Get_CNF(); },
         "07", "<ide><cUF></cUF><cNF>07</cNF></ide>"},
        {"blanks and leading zeros are kept", Proc("<emit><CNPJ>00123</CNPJ><xNome> A  B </xNome></emit>"), AC,
         [](const Root& r) {
             // The bars mark where each value ends, so a trimmed trailing blank in xNome would
             // show as a mismatch.
             auto e = Inf(r)->Get_Emit();
             std::string s = e->Get_CNPJ() + "|";
             return s + e->Get_XNome() + "|";
         },
         "00123| A  B |", ""},
        {"CDATA section reads as its content",
         Proc("", "", "<infNFeSupl><qrCode><![CDATA[http://x?p=1&q=<2>]]></qrCode></infNFeSupl>"), AC,
         [](const Root& r) { return r->Get_NFe()->Get_InfNFeSupl()->Get_QrCode(); }, "http://x?p=1&q=<2>", ""},
        {"a leaf holding an element fails", Proc("<ide><cUF><x/></cUF></ide>"), AC,
         [](const Root& r) { return Inf(r)->Get_Ide()->Get_CUF(); },
         "EXMLDocError: Element \"cUF\" does not contain a single text node", ""},
        {"a leaf holding text and a comment fails on write", Proc("<ide><cUF>3<!--x-->5</cUF></ide>"), AC,
         [](const Root& r) { Inf(r)->Get_Ide()->Set_CUF("1"); return ""; },
         "EXMLDocError: Element \"cUF\" does not contain a single text node", ""},
        // A value split by a comment, a CDATA section or a processing instruction reads as its
        // signature covers it: a date, an amount, a code, a text, a list's text item.
        {"leaves split by a comment, a CDATA section and a processing instruction read whole",
         Proc("<ide><cUF>3<!--x-->5</cUF><dhEmi>2026-12-1<![CDATA[0]]>T08:00:00-03:00</dhEmi></ide>"
              "<emit><CNPJ>187342050<?velmorra x?>00166</CNPJ><xNome>EMBALAGENS <!-- - -->TORVALE</xNome></emit>"
              "<det nItem=\"1\"><prod><cProd>TV-<![CDATA[1020]]></cProd><NVE>AA<!---->0001</NVE><vProd>5048<?p?>.10</vProd></prod></det>"),
         AC,
         [](const Root& r) {
             // The pieces around each break are joined with nothing between them: "3" and "5" give
             // 35, and "2026-12-1", "0" and "T08:00:00-03:00" give the full date. This holds for
             // reading only; the row above expects a write to such a mixed leaf to fail.
             auto i = Inf(r);
             auto p = i->Get_Det()->Get_Item(0)->Get_Prod();
             return i->Get_Ide()->Get_CUF() + "|" + i->Get_Ide()->Get_DhEmi() + "|" + i->Get_Emit()->Get_CNPJ() + "|" +
                    i->Get_Emit()->Get_XNome() + "|" + p->Get_CProd() + "|" + p->Get_NVE()->Get_Item(0) + "|" +
                    p->Get_VProd();
         },
         "35|2026-12-10T08:00:00-03:00|18734205000166|EMBALAGENS TORVALE|TV-1020|AA0001|5048.10", ""},
        {"a child in another namespace is not found", Proc("<emit><CNPJ xmlns=\"urn:x\">1</CNPJ></emit>"), AC,
         [](const Root& r) { return Inf(r)->Get_Emit()->Get_CNPJ(); },
         "", "<CNPJ xmlns=\"urn:x\">1</CNPJ><CNPJ></CNPJ>"},
        {"prefixed document binds by local name", 
         "<n:nfeProc xmlns:n=\"" + kNFe + "\" versao=\"4.00\"><n:NFe><n:infNFe Id=\"K\"><n:ide><n:cUF>41</n:cUF></n:ide></n:infNFe></n:NFe></n:nfeProc>", AC,
         [](const Root& r) {
             // The created cNF takes its parent's n: prefix although doAutoPrefix is not set.
             // Adding to a list behaves differently, as the prefixed signature row shows.
             auto i = Inf(r)->Get_Ide();
             std::string s = i->Get_CUF();
             return s + i->Get_CNF();
         },
         "41", "<n:cNF></n:cNF>"},
        {"namespace differing only in case binds",
         "<nfeProc xmlns=\"HTTP://www.portalfiscal.inf.br/NFE\" versao=\"4.00\"/>", AC,
         [](const Root& r) { return r->Get_Versao(); }, "4.00", ""},
        {"signature in the XML-DSig namespace is found", Proc(""), AC,
         [](const Root& r) { return r->Get_NFe()->Get_Signature()->Get_SignatureValue()->Text(); },
         "c2ln\nbmE=", ""},
        {"absent signature is created in the XML-DSig namespace, once", Proc(""), AC,
         [](const Root& r) {
             // The pointer comparison checks that the second call returns the same object. The
             // child count of 2, infProt plus the new Signature, checks that it did not add a
             // second element.
             auto p = r->Get_ProtNFe();
             auto s = p->Get_Signature();
             return s->NamespaceURI() + "|" + std::to_string(p->Get_Signature() == s) + "|" +
                    std::to_string(p->ChildNodes().Count());
         },
         kDSig + "|1|2", "</infProt><Signature xmlns=\"" + kDSig + "\"/></protNFe>"},
        {"a signature outside the XML-DSig namespace is not the member",
         "<nfeProc xmlns=\"" + kNFe + "\"><NFe><Signature Id=\"wrong\"/></NFe></nfeProc>", AC,
         [](const Root& r) { return r->Get_NFe()->Get_Signature()->Get_Id(); },
         "", "<Signature Id=\"wrong\"/><Signature xmlns=\"" + kDSig + "\" Id=\"\"/>"},
        {"list items in document order, numbers not compared", Proc(kDets), AC,
         [](const Root& r) {
             // Walks the list by index and records nItem and cProd for each entry. With kDets this
             // gives "3", then " 2B", " 1A" and " 3C", so no sorting by number takes place.
             auto l = Inf(r)->Get_Det();
             std::string s = std::to_string(l->Count());
             for (int i = 0; i < l->Count(); ++i) {
                 s += ' ';
                 s += l->Get_Item(i)->Get_NItem();
                 s += l->Get_Item(i)->Get_Prod()->Get_CProd();
             }
             // The final "1" means that asking the owner for its list again gives the same list
             // object.
             return s + " " + std::to_string(Inf(r)->Get_Det() == l);
         },
         "3 2B 1A 3C 1", ""},
        {"list index out of range", Proc(kDets), AC,
         [](const Root& r) { return Inf(r)->Get_Det()->Get_Item(3)->Get_NItem(); },
         "EListError: List index out of bounds (3)", ""},
        {"empty list creates nothing", Proc("<ide/>"), AC,
         [](const Root& r) {
             // The error is caught inside the action so that the count stays in front of it.
             // Neither counting nor the failed index may create a det, even with auto-create on,
             // and the fragment checks that infNFe still holds only ide.
             auto l = Inf(r)->Get_Det();
             return std::to_string(l->Count()) + ErrorOf([&] { l->Get_Item(0); });
         },
         "0EListError: List index out of bounds (0)", "<infNFe versao=\"4.00\" Id=\"NFe1\"><ide/></infNFe>"},
        {"Add appends after the owner's last child", Proc(kDets + "<ide/>"), AC,
         [](const Root& r) {
             // The input has ide after the three det elements, so the new det lands behind ide and
             // not next to its siblings. It is still the list's fourth entry: count 4 and nItem
             // "9" give "49".
             auto l = Inf(r)->Get_Det();
             auto d = l->Add();
             d->Set_NItem("9");
             return std::to_string(l->Count()) + l->Get_Item(3)->Get_NItem();
         },
         "49", "<ide/><det nItem=\"9\"/></infNFe>"},
        {"Insert 0 places the item first", Proc("<ide/>" + kDets), AC,
         [](const Root& r) {
             // Position 0 means ahead of all the owner's children, so the new det comes before
             // ide, which is not a list item. The former first entry, nItem "2", moves to index 1,
             // giving "02".
             auto l = Inf(r)->Get_Det();
             l->Insert(0)->Set_NItem("0");
             return l->Get_Item(0)->Get_NItem() + l->Get_Item(1)->Get_NItem();
         },
         "02", "Id=\"NFe1\"><det nItem=\"0\"/><ide/>"},
        {"text list: empty item fails the conversion, Add appends", Proc(kDets), AC,
         [](const Root& r) {
             // Takes det index 1, the product with the empty second NVE. Reading that entry
             // throws, but it still counts as an item: after Add the count is 3 and the new text
             // sits at index 2. Catching the error with ErrorOf lets the action go on to Add.
             auto nve = Inf(r)->Get_Det()->Get_Item(1)->Get_Prod()->Get_NVE();
             std::string s = nve->Get_Item(0) + " " + ErrorOf([&] { nve->Get_Item(1); });
             nve->Add("BB0002");
             return s + " " + std::to_string(nve->Count()) + nve->Get_Item(2);
         },
         "AA0001 EVariantTypeCastError: Could not convert variant of type (Null) into type (OleStr) 3BB0002",
         "<NVE>AA0001</NVE><NVE></NVE><NVE>BB0002</NVE></prod>"},
        {"prefixed signature is found; collection items of its own element; no auto-prefix",
         "<nfeProc xmlns=\"" + kNFe + "\"><NFe><ds:Signature xmlns:ds=\"" + kDSig +
             "\"><ds:SignedInfo><ds:Reference URI=\"#K\"><ds:Transforms><ds:Transform Algorithm=\"a\"><ds:XPath/>"
             "</ds:Transform><ds:Transform Algorithm=\"b\"/></ds:Transforms></ds:Reference></ds:SignedInfo>"
             "</ds:Signature></NFe></nfeProc>",
         AC,
         [](const Root& r) {
             // Two list levels are nested here: Transforms holds Transform entries, and each
             // Transform is itself a list of XPath texts. An empty XPath reads as empty text,
             // shown as "[]", whereas an empty NVE raises a conversion error.
             auto ref = r->Get_NFe()->Get_Signature()->Get_SignedInfo()->Get_Reference();
             auto ts = ref->Get_Transforms();
             auto t0 = ts->Get_Item(0);
             std::string s = ref->Get_URI() + " " + std::to_string(ts->Count()) + t0->Get_Algorithm() +
                             ts->Get_Item(1)->Get_Algorithm() + " [" + t0->Get_Item(0) + "] ";
             // Without doAutoPrefix the new element has no ds: prefix and declares the signature
             // namespace itself. It is nevertheless found as item 1 beside ds:XPath, because items
             // match by namespace and local name.
             t0->Add("not(ancestor::x)");
             return s + std::to_string(t0->Count()) + " " + t0->Get_Item(1) + " " +
                    std::to_string(ts->Get_Item(1)->Count()) + ErrorOf([&] { ts->Get_Item(2); });
         },
         "#K 2ab [] 2 not(ancestor::x) 0EListError: List index out of bounds (2)",
         "<ds:XPath></ds:XPath><XPath xmlns=\"" + kDSig + "\">not(ancestor::x)</XPath></ds:Transform>"},
        {"Add under a prefixed owner takes the prefix",
         "<n:nfeProc xmlns:n=\"" + kNFe + "\"><n:NFe><n:infNFe/></n:NFe></n:nfeProc>", AC | doAutoPrefix,
         [](const Root& r) { return Inf(r)->Get_Det()->Add()->NodeName(); }, "n:det", "<n:infNFe><n:det/></n:infNFe>"},
        {"list delete removes the element", Proc(kDets), AC,
         [](const Root& r) {
             // Removing index 0 takes out the det with nItem "2". Two remain and the first is now
             // nItem "1", hence "21".
             auto l = Inf(r)->Get_Det();
             l->Delete(0);
             return std::to_string(l->Count()) + l->Get_Item(0)->Get_NItem();
         },
         "21", "Id=\"NFe1\"><det nItem=\"1\">"},
    };
    // The root function is passed in, so each row's action receives the root that GetnfeProc400
    // returns.
    for (const Case& c : cases) RunCase(c, GetnfeProc400);
}

// Binding needs a root with the right local name and the right namespace; a mismatch in either
// raises EIntfCastError. An empty document instead gets a new nfeProc root, and malformed XML
// reports a parse error.
TEST(ProcNFe400Frame, RootBinding) {
    // The result is searched for as a substring of either the error or the saved document. It must
    // not be empty, since an empty string is found in any text.
    struct Case {
        std::string xml;
        std::string result;
    } cases[] = {
        {"<NFe xmlns=\"" + kNFe + "\"/>", "EIntfCastError: Interface not supported"},
        {"<nfeProc versao=\"4.00\"/>", "EIntfCastError: Interface not supported"},
        {"<nfeProc xmlns=\"urn:other\"/>", "EIntfCastError: Interface not supported"},
        {"", "<nfeProc xmlns=\"" + kNFe + "\" versao=\"\"/>"},
        {"<nfeProc xmlns=\"" + kNFe + "\"><NFe>", "not well-formed"},
    };
    for (const auto& c : cases) {
        auto doc = std::make_shared<TXMLDocument>();
        // Because parsing is put off until the root function runs, the malformed row fails inside
        // ErrorOf, where its message can be captured.
        doc->SetXML(c.xml);  // inactive: the root function activates it
        // Reading versao is part of the check: on the created root it adds the empty attribute
        // that the fourth row expects.
        std::string err = ErrorOf([&] { GetnfeProc400(doc)->Get_Versao(); });
        // ErrorOf returns the literal text "no error" when nothing was thrown, so that text
        // decides whether to compare the document or the message.
        std::string got = err == "no error" ? doc->SaveToXML() : err;
        EXPECT_NE(got.find(c.result), std::string::npos) << c.xml << " -> " << got;
    }
    // A second binding gives a new root over the same DOM; objects from before still work.
    auto doc = std::make_shared<TXMLDocument>();
    doc->LoadFromXML(Proc("<ide><cUF>35</cUF></ide>"));
    auto ide1 = Inf(GetnfeProc400(doc))->Get_Ide();
    auto root2 = GetnfeProc400(doc);
    // The write goes through the second root and is read through the ide object of the first, so a
    // wrapper that cached leaf values would fail here.
    Inf(root2)->Get_Ide()->Set_CUF("41");
    EXPECT_EQ(ide1->Get_CUF(), "41");
    // The reverse direction, with an element that does not exist yet: the write through ide1
    // creates natOp and the second root must find it.
    ide1->Set_NatOp("Venda");
    EXPECT_EQ(Inf(root2)->Get_Ide()->Get_NatOp(), "Venda");
}

// Read through the layout, a member in another namespace would be absent and every value "".
TEST(ProcNFe400Frame, RootMembersOutsideTheLayoutNamespaceAreRefused) {
    // The message quotes the element name as written in the document, prefix included, which is
    // why the prefixed row expects "o:NFe" instead.
    const std::string wrongNFe = "element \"NFe\" is in namespace \"urn:other\", not in \"" + kNFe +
                                 "\" where its layout puts it";
    // The first three rows are refused because NFe or protNFe sits outside the layout's namespace,
    // even though the action never touches NFe. The fourth has a foreign element whose name is not
    // a layout member, so it is accepted and cStat reads "100".
    struct Case {
        std::string xml;
        std::string result;  // an error's substring, or the cStat read
    } cases[] = {
        {"<nfeProc xmlns=\"" + kNFe + "\"><NFe xmlns=\"urn:other\"><infNFe/></NFe>"
         "<protNFe><infProt><cStat>100</cStat></infProt></protNFe></nfeProc>", wrongNFe},
        {"<n:nfeProc xmlns:n=\"" + kNFe + "\" xmlns:o=\"urn:other\"><o:NFe/></n:nfeProc>",
         "element \"o:NFe\" is in namespace \"urn:other\""},
        {"<nfeProc xmlns=\"" + kNFe + "\"><NFe/><protNFe xmlns=\"\"/></nfeProc>",
         "element \"protNFe\" is in no namespace"},
        {"<nfeProc xmlns=\"" + kNFe + "\"><NFe/><protNFe><infProt><cStat>100</cStat></infProt></protNFe>"
         "<other xmlns=\"urn:other\"/></nfeProc>", "100"},
        {"<nfeProc xmlns=\"" + kNFe.substr(0, 11) + "PORTALFISCAL.inf.br/nfe\"><NFe/><protNFe><infProt>"
         "<cStat>100</cStat></infProt></protNFe></nfeProc>", "100"},  // namespaces compare without case
    };
    for (const auto& c : cases) {
        auto doc = std::make_shared<TXMLDocument>();
        doc->LoadFromXML(c.xml);
        std::string got;
        // The value is assigned through the captured reference, because ErrorOf's own return value
        // carries only the error text. If the chain throws, got stays empty and the next line
        // replaces it with the message.
        std::string err = ErrorOf([&] { got = GetnfeProc400(doc)->Get_ProtNFe()->Get_InfProt()->Get_CStat(); });
        if (err != "no error") got = err;
        EXPECT_NE(got.find(c.result), std::string::npos) << c.xml << " -> " << got;
    }
}

TEST(ProcNFe400Frame, BindingKeepsItsDocumentAlive) {
    // Declared outside the inner block so that it is the only handle left afterwards; the document
    // pointer and the temporary root and infNFe pointers are gone by then.
    std::shared_ptr<IXMLIde> ide;
    {
        auto doc = std::make_shared<TXMLDocument>();
        doc->LoadFromXML(Proc("<ide><cUF>35</cUF></ide>"));
        ide = Inf(GetnfeProc400(doc))->Get_Ide();
    }
    // The read still needs the DOM, so a single leaf-level wrapper must be enough to keep the
    // whole document alive.
    EXPECT_EQ(ide->Get_CUF(), "35");
}

}  // namespace
