#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Classes.h"
#include "platform/xml/XMLDoc.h"

namespace {

std::shared_ptr<TXMLDocument> Load(const std::string& xml, TXMLDocOptions opts = doNodeAutoCreate) {
    auto d = std::make_shared<TXMLDocument>();
    d->SetOptions(opts);
    d->SetParseOptions(poPreserveWhiteSpace);
    d->LoadFromXML(xml);
    return d;
}

template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message;
    }
    return "no error";
}

TEST(XMLDoc, ParsingRefusesWhatIsNotPlainWellFormedXml) {
    struct Case {
        const char* xml;
        const char* error;  // substring; nullptr = accepted
    } cases[] = {
        {"<!DOCTYPE a [<!ENTITY e \"boom\">]><a>&e;</a>", "entity reference \"&e;\""},
        {"<!DOCTYPE a SYSTEM \"http://127.0.0.1/x.dtd\"><a/>", "document type declarations"},
        {"<a>&nbsp;</a>", "entity reference \"&nbsp;\" at line 1, column 4"},
        {"<a b=\"&x;\"/>", "entity reference"},
        {"<a><b></a>", "not well-formed"},
        {"<a/><b/>", "more than one root element"},
        {"<a>&amp;&lt;&#233;&#xE9;<![CDATA[&raw;]]><!-- &c; --><?pi &p;?></a>", nullptr},
    };
    for (const auto& c : cases) {
        std::string err = ErrorOf([&] { Load(c.xml); });
        if (c.error)
            EXPECT_NE(err.find(c.error), std::string::npos) << c.xml << " -> " << err;
        else
            EXPECT_EQ(err, "no error") << c.xml;
    }
    auto d = std::make_shared<TXMLDocument>();
    d->SetMaxDocumentSize(16);
    EXPECT_NE(ErrorOf([&] { d->LoadFromXML("<a>0123456789abcdef</a>"); }).find("exceed the limit of 16"),
              std::string::npos);
    EXPECT_FALSE(d->Active());
}

TEST(XMLDoc, ReceivedTextIsKeptByteForByteWhileTheDomChanges) {
    const std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<a  x='1'>\r\n <b>t&amp;t</b>\r\n</a>\r\n";
    auto d = Load(text);
    auto root = d->DocumentElement();
    EXPECT_EQ(root->ChildValue("b"), "t&t");
    EXPECT_EQ(root->ChildValue("c"), "");  // auto-created
    EXPECT_EQ(root->GetAttribute("x"), "1");
    EXPECT_EQ(d->XML(), text);
    EXPECT_NE(d->SaveToXML().find("<c"), std::string::npos);
}

TEST(XMLDoc, TextFollowsTheSingleTextRule) {
    struct Case {
        const char* xml;
        const char* text;  // nullptr: the single-text error
    } cases[] = {
        {"<a>x</a>", "x"},
        {"<a> x \n</a>", " x \n"},
        {"<a><![CDATA[<b>&amp;]]></a>", "<b>&amp;"},
        {"<a></a>", ""},
        {"<a><b/></a>", nullptr},
        {"<a>x<!--c--></a>", nullptr},
        {"<a>\n<![CDATA[x]]>\n</a>", nullptr},
    };
    for (const auto& c : cases) {
        auto root = Load(c.xml)->DocumentElement();
        if (c.text) {
            EXPECT_EQ(root->Text(), c.text) << c.xml;
        } else {
            EXPECT_EQ(ErrorOf([&] { root->Text(); }),
                      "EXMLDocError: Element \"a\" does not contain a single text node")
                << c.xml;
            EXPECT_EQ(ErrorOf([&] { root->SetText("y"); }),
                      "EXMLDocError: Element \"a\" does not contain a single text node");
        }
    }
    // An empty element gets one empty text node, once.
    auto d = Load("<a><b/></a>");
    auto b = d->DocumentElement()->ChildNodes().Nodes("b");
    EXPECT_EQ(b->Text(), "");
    EXPECT_EQ(b->Text(), "");
    EXPECT_EQ(b->ChildNodes().Count(), 1);
    b->SetText("v");
    EXPECT_EQ(d->SaveToXML(), "<a><b>v</b></a>");
}

TEST(XMLDoc, LookupComparesNamesExactlyAndNamespacesWithoutCase) {
    const char* xml =
        "<r xmlns=\"urn:A\" xmlns:p=\"urn:a\" xmlns:q=\"urn:other\">"
        "<p:one>1</p:one><q:two>2</q:two><Three>3</Three><two>2b</two></r>";
    auto root = Load(xml, 0)->DocumentElement();
    auto& l = root->ChildNodes();
    EXPECT_EQ(root->NamespaceURI(), "urn:A");
    ASSERT_TRUE(l.FindNode("one"));  // prefixed, namespace differs only in case
    EXPECT_EQ(l.FindNode("one")->NodeName(), "p:one");
    EXPECT_TRUE(l.FindNode("p:one"));
    EXPECT_EQ(l.FindNode("two")->Text(), "2b");  // q:two is in another namespace
    EXPECT_EQ(l.FindNode("two", "urn:other")->Text(), "2");
    EXPECT_FALSE(l.FindNode("three"));
    EXPECT_EQ(ErrorOf([&] { l.Nodes("three"); }), "EXMLDocError: Node \"three\" not found");
    EXPECT_EQ(ErrorOf([&] { root->ChildValue("x"); }), "EXMLDocError: Node \"x\" not found");
    EXPECT_EQ(ErrorOf([&] { root->AttributeNodes().Nodes("Id"); }), "EXMLDocError: Node \"Id\" not found");
    EXPECT_EQ(ErrorOf([&] { l.Nodes(4); }), "EListError: List index out of bounds (4)");
}

// A node class whose children follow the exact namespace rule.
struct ExactNode final : TXMLNode {
    void AfterConstruction() override { SetNamespaceRule(TXMLNamespaceRule::Exact); }
};

TEST(XMLDoc, OwnerWithoutNamespaceAcceptsAnyOrOnlyNoneByRule) {
    const char* xml = "<r><c xmlns=\"urn:x\">1</c></r>";
    auto any = Load(xml, 0)->DocumentElement();
    EXPECT_TRUE(any->ChildNodes().FindNode("c"));
    auto d = Load(xml, 0);
    auto exact = d->GetDocBinding("r", &kNodeClass<ExactNode>);
    EXPECT_TRUE(Supports<ExactNode>(exact));
    EXPECT_FALSE(exact->ChildNodes().FindNode("c"));
}

TEST(XMLDoc, AutoCreationAppendsWithOwnersPrefixNamespaceAndIndent) {
    auto d = Load("<p:r xmlns:p=\"urn:a\"><p:x>1</p:x>\n</p:r>",
                  doNodeAutoCreate | doNodeAutoIndent);
    auto root = d->DocumentElement();
    auto n = root->ChildNodes().Nodes("y");
    EXPECT_EQ(n->NodeName(), "p:y");
    EXPECT_EQ(n->NamespaceURI(), "urn:a");
    EXPECT_EQ(root->ChildNodes().Last()->NodeName(), "p:y");
    EXPECT_EQ(root->ChildNodes().Nodes("y")->NodeName(), "p:y");  // found again, not added twice
    EXPECT_EQ(root->AttributeNodes().Nodes("Id")->Text(), "");
    // a child in another namespace is declared on the new element
    auto s = root->ChildNodes().Nodes("y")->AddChildNS("S", "urn:s");
    EXPECT_EQ(s->NamespaceURI(), "urn:s");
    EXPECT_EQ(d->SaveToXML(),
              "<p:r xmlns:p=\"urn:a\" Id=\"\"><p:x>1</p:x>\n\n  <p:y>\n    <S xmlns=\"urn:s\"/></p:y></p:r>");
}

TEST(XMLDoc, RegistrationChoosesTheClassByNameAndNamespaceAndStaysWithItsNode) {
    auto d = Load("<r xmlns=\"urn:a\"><g/><g xmlns=\"urn:b\"/><h><g/></h></r>", 0);
    auto root = d->DocumentElement();
    root->RegisterChildNode("g", &kNodeClass<ExactNode>);
    auto& l = root->ChildNodes();
    EXPECT_TRUE(Supports<ExactNode>(l.Nodes(0)));
    EXPECT_FALSE(Supports<ExactNode>(l.Nodes(1)));  // other namespace
    EXPECT_FALSE(Supports<ExactNode>(l.Nodes(2)->ChildNodes().Nodes(0)));  // under another element
    root->RegisterChildNode("g", &kNodeClass<TXMLNode>);  // replaces the first registration
    EXPECT_FALSE(Supports<ExactNode>(root->ChildNodes().Nodes(0)));
}

TEST(XMLDoc, NodeObjectsOutliveRemovalAndKeepTheDocumentAlive) {
    IXMLNodePtr b;
    {
        auto d = Load("<r><a>1</a><b>2</b></r>", 0);
        auto root = d->DocumentElement();
        b = root->ChildNodes().Nodes(1);
        EXPECT_EQ(root->ChildNodes().Remove(b), 1);
        EXPECT_EQ(d->SaveToXML(), "<r><a>1</a></r>");
    }
    EXPECT_EQ(b->Text(), "2");  // the removed node still reads its own DOM node
    EXPECT_FALSE(b->OwnerDocument()->IsEmptyDoc());
}

}  // namespace
