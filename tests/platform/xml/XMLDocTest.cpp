/*
 * Exercises an XML document class and its node objects end to end: parsing and refusal of
 * malformed input, decoding, depth limits, text reading, name lookup, automatic creation, and node
 * lifetime. Two helpers carry much of it: one sets the options and then loads a text, the other
 * turns a thrown exception into a string, so class and message are compared together. Two views
 * recur throughout: the text as received, which stays unchanged, and the serialised DOM, which
 * shows edits and created nodes. Some tests also parse the same bytes straight into pugixml, to
 * hold both readers to the same values and refusals.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include <pugixml.hpp>

#include "platform/rtl/Classes.h"
#include "platform/xml/ReceivedXml.h"
#include "platform/xml/XMLDoc.h"

namespace {

// Both settings go in before LoadFromXML, since the load is what parses the text. White space is
// kept here, so the tests that compare serialised output see the layout of their input. A caller
// that passes 0 for opts turns automatic creation off, and a missing name then raises an error
// instead of adding a node.
std::shared_ptr<TXMLDocument> Load(const std::string& xml, TXMLDocOptions opts = doNodeAutoCreate) {
    auto d = std::make_shared<TXMLDocument>();
    d->SetOptions(opts);
    d->SetParseOptions(poPreserveWhiteSpace);
    d->LoadFromXML(xml);
    return d;
}

// Gives "ClassName: Message" for an Exception and "no error" otherwise, so one string comparison
// covers the kind of error and its wording. Anything not derived from Exception passes through and
// fails the running test.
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
        // A refusal leaves the lambda as an exception; the document that Load builds is discarded
        // either way, so no case sees state from the one before.
        std::string err = ErrorOf([&] { Load(c.xml); });
        if (c.error)
            EXPECT_NE(err.find(c.error), std::string::npos) << c.xml << " -> " << err;
        else
            EXPECT_EQ(err, "no error") << c.xml;
    }
    // The text is 23 bytes (3 for the start tag, 16 of content, 4 for the end tag) against a limit
    // of 16, so it is refused for size although it is well formed. The document must stay inactive
    // afterwards.
    auto d = std::make_shared<TXMLDocument>();
    d->SetMaxDocumentSize(16);
    EXPECT_NE(ErrorOf([&] { d->LoadFromXML("<a>0123456789abcdef</a>"); }).find("exceed the limit of 16"),
              std::string::npos);
    EXPECT_FALSE(d->Active());
}

// UTF-16 code units of an ASCII/Latin-1 text, little or big endian, optionally after a BOM.
std::string Utf16(std::string_view latin1, bool bigEndian, bool bom) {
    std::string out;
    // Writes one 16-bit unit as two bytes in the chosen order: 'a' (0x61) becomes 61 00 in little
    // endian and 00 61 in big endian.
    auto unit = [&](unsigned u) {
        char hi = char(u >> 8), lo = char(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    // The same unit writer produces the mark, so U+FEFF comes out as FF FE or FE FF and matches
    // the byte order of the text behind it.
    if (bom) unit(0xFEFF);
    // The cast to unsigned char matters where char is signed: 0xE9 would otherwise be
    // sign-extended and its high byte would come out as FF instead of 00.
    for (char c : latin1) unit(static_cast<unsigned char>(c));
    return out;
}

TEST(XMLDoc, BadInputIsRefusedNamingWhatIsWrong) {
    // The declaration is 38 bytes long. With "<a>S" behind it the stray 0xC3 is the 43rd byte,
    // which is the column the first case expects.
    const std::string decl8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    struct Case {
        std::string xml;
        const char* error;
    } cases[] = {
        {decl8 + "<a>S\xC3O</a>", "bytes that are not UTF-8 at line 1, column 43 (the document says it is UTF-8)"},
        {"<a>\xE9</a>", "bytes that are not UTF-8 at line 1, column 4 (the document names no encoding"},
        {"<a>\xC0\xAF</a>", "bytes that are not UTF-8"},         // overlong '/'
        {"<a>\xED\xA0\x80</a>", "bytes that are not UTF-8"},     // a surrogate
        {"<a>\xEF\xBF\xBE</a>", "character U+FFFE at line 1, column 4 is not allowed in XML"},
        {"<a>x\x01y</a>", "character U+0001 at line 1, column 5 is not allowed in XML"},
        {std::string("<a>x\0y</a>", 9), "character U+0000 at line 1, column 5"},
        {"<a>ab&#0;cd</a>", "character reference \"&#0;\" at line 1, column 6 names a character XML does not allow"},
        {"<a b=\"&#x1;\"/>", "character reference \"&#x1;\""},
        {"<a>&#xD800;</a>", "character reference \"&#xD800;\""},
        {"<a>&#xFFFF;</a>", "character reference \"&#xFFFF;\""},
        {"<a>&#1114112;</a>", "character reference \"&#1114112;\""},
        {"<a>&#4294967305;</a>", "character reference \"&#4294967305;\""},  // 2^32 + 9 wraps to a tab
        {"<a/>junk", "content after the root element at line 1, column 5"},
        {"<a/>\n<!--c-->x>", "content after the root element at line 2, column 9"},
        {"<a/><![CDATA[x]]>", "content after the root element"},
        {"<a/>&amp;", "content after the root element"},
        {"junk<a/>", "content before the root element at line 1, column 1"},
        {" \r\n\t", "no root element"},
        {decl8, "no root element"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><a/>", "encoding \"ISO-8859-15\" is not supported"},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", "it says it is \"UTF-16\" but its bytes are not"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", "byte order mark says UTF-8"},
        {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a>\xE9</a>", "a byte that is not US-ASCII at line 1"},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x01</a>", "character U+0001"},
        {Utf16("<a>&nbsp;</a>", false, true), "entity reference \"&nbsp;\" at line 1, column 4"},
        {Utf16("<a>&#0;</a>", true, false), "character reference \"&#0;\""},
        {Utf16("<a/>x", false, false), "content after the root element"},
        {Utf16("<a>", false, true) + std::string("\x00\xD8", 2) + Utf16("</a>", false, false),
         "UTF-16 unit U+D800 at byte 8 is not a character"},
    };
    // Positions in the expected messages count from 1, while the byte offset in the last UTF-16
    // case counts from 0 and includes the mark: 2 bytes of BOM and 6 for "<a>" put the lone
    // surrogate at byte 8. It is refused because the unit after it is '<', not a low surrogate.
    for (const auto& c : cases) {
        auto d = std::make_shared<TXMLDocument>();
        std::string err = ErrorOf([&] { d->LoadFromXML(c.xml); });
        EXPECT_NE(err.find(c.error), std::string::npos) << c.xml << " -> " << err;
        // rfind with position 0 can match only at the start, so this is a prefix test: the
        // exception class must be EXMLDocError whatever the message goes on to say.
        EXPECT_EQ(err.rfind("EXMLDocError: ", 0), 0u) << err;
        // A refused load must not leave a half-read document open.
        EXPECT_FALSE(d->Active());
    }
    // An empty text or file is no document; SetXML("") still starts a new one.
    auto d = std::make_shared<TXMLDocument>();
    EXPECT_EQ(ErrorOf([&] { d->LoadFromXML(""); }), "EXMLDocError: XML document refused: the text is empty");
    std::string path = ::testing::TempDir() + "xmldoc_empty.xml";
    // Opening the stream creates the file and closing it at once leaves it with zero bytes, which
    // is the input this check needs.
    std::ofstream(path, std::ios::binary).close();
    EXPECT_EQ(ErrorOf([&] { d->LoadFromFile(path); }),
              "EXMLDocError: XML document refused: the file \"" + path + "\" is empty");
    std::remove(path.c_str());
    // SetXML only hands over the text; the separate SetActive call opens the document. Here the
    // empty text yields an active document with nothing in it, where LoadFromXML with the same
    // text is refused.
    d->SetXML("");
    d->SetActive(true);
    EXPECT_TRUE(d->IsEmptyDoc());
}

// The expected texts are UTF-8 whatever the input encoding. Byte 0x80 shows why the declared name
// matters: under ISO-8859-1 it is U+0080 (C2 80), under windows-1252 the euro sign U+20AC (E2 82
// AC). In the last case the units D83D DE00 are a surrogate pair: 0x3D shifted left by 10, plus
// 0x200, plus 0x10000 gives U+1F600, or F0 9F 98 80.
TEST(XMLDoc, DeclaredEncodingsAreReadAsTheyAre) {
    struct Case {
        std::string xml;
        const char* text;  // of the root, in UTF-8
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>S\xC3O PAULO \xE9\x80</a>", "S\xC3\x83O PAULO \xC3\xA9\xC2\x80"},
        {"<?xml version='1.0' encoding='latin1'?><a>\xE7</a>", "\xC3\xA7"},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80 \x93x\x94 \xE7</a>",
         "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xC3\xA7"},
        {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a>x</a>", "x"},
        {"\xEF\xBB\xBF<a>\xF0\x9F\x98\x80\x7F&#x10FFFF;&#9;&#xE9;</a>", "\xF0\x9F\x98\x80\x7F\xF4\x8F\xBF\xBF\t\xC3\xA9"},
        {Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\xE7\xE3o</a>", false, true), "\xC3\xA7\xC3\xA3o"},
        {Utf16("<a>&amp;\xE9</a>", true, false), "&\xC3\xA9"},
        {Utf16("<a>", true, true) + std::string("\xD8\x3D\xDE\x00", 4) + Utf16("</a>", true, false),
         "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        auto d = std::make_shared<TXMLDocument>();
        std::string err = ErrorOf([&] { d->LoadFromXML(c.xml); });
        // An assertion that ends the test, because the next line dereferences the root, which a
        // refused text would not have.
        ASSERT_EQ(err, "no error") << c.xml;
        EXPECT_EQ(d->DocumentElement()->Text(), c.text) << c.xml;
        EXPECT_EQ(d->XML(), c.xml);  // the bytes as received
    }
}

// Nested(2) gives "<a><a></a></a>". The innermost element is empty, so the number of levels is
// exactly the depth of the text.
std::string Nested(std::size_t levels, const std::string& name = "a") {
    std::string s;
    for (std::size_t i = 0; i < levels; ++i) s += "<" + name + ">";
    for (std::size_t i = 0; i < levels; ++i) s += "</" + name + ">";
    return s;
}

// The root counts as level 1, so a chain of exactly 1000 elements still fits the default limit.
TEST(XMLDoc, NestingIsBoundedBySettingAndWalkedWithoutRecursion) {
    auto d = std::make_shared<TXMLDocument>();
    EXPECT_EQ(d->MaxDepth(), 1000u);
    EXPECT_EQ(ErrorOf([&] { d->LoadFromXML(Nested(1000)); }), "no error");
    EXPECT_EQ(ErrorOf([&] { d->LoadFromXML("<r>\n" + Nested(1000) + "</r>"); }),
              "EXMLDocError: XML document refused: elements are nested deeper than 1000 levels at line 2, "
              "column 2998");
    d->SetMaxDepth(1001);
    EXPECT_EQ(ErrorOf([&] { d->LoadFromXML("<r>\n" + Nested(1000) + "</r>"); }), "no error");
    // Nor does anything created go deeper.
    IXMLNodePtr n = d->DocumentElement();
    while (n->HasChildNodes()) n = n->ChildNodes().Last();
    EXPECT_EQ(ErrorOf([&] { n->AddChild("x"); }),
              "EXMLDocError: Element \"x\" refused: it would be nested deeper than 1001 levels");
    // Reading an absent child would create it, so the read meets the same limit as the explicit
    // AddChild above.
    EXPECT_EQ(ErrorOf([&] { n->ChildValue("x"); }),
              "EXMLDocError: Element \"x\" refused: it would be nested deeper than 1001 levels");

    // Far deeper when the setting allows it: namespaces resolve, an absent child is indented for
    // its level, the tree prints and goes, all without a call per level.
    const std::size_t levels = 150000;
    auto deep = std::make_shared<TXMLDocument>();
    deep->SetOptions(doNodeAutoCreate | doNodeAutoIndent);
    // One level more than the text itself needs, to leave room for the absent child that is
    // created below the deepest element.
    deep->SetMaxDepth(levels + 1);
    // The outer element is level 1 and Nested adds levels - 1 more, 150000 in all. The prefix is
    // declared only on the outermost one, so resolving it from the bottom means climbing the whole
    // chain.
    deep->LoadFromXML("<p:a xmlns:p=\"urn:p\">" + Nested(levels - 1, "p:a") + "</p:a>");
    n = deep->DocumentElement();
    // Starts at the root and takes levels - 1 steps, which ends on the deepest element.
    for (std::size_t i = 1; i < levels; ++i) n = n->ChildNodes().First();
    EXPECT_EQ(n->NamespaceURI(), "urn:p");
    // This read has a side effect the next checks rely on: it adds an indentation text node and
    // then the empty element "absent".
    EXPECT_EQ(n->ChildValue("absent"), "");
    // Index 0 is the indentation placed before the new element: one line break and two blanks for
    // each of its 150000 ancestors, 300001 characters.
    EXPECT_EQ(n->ChildNodes().Nodes(0)->Text().size(), 1 + 2 * levels);  // "\n" and two blanks a level
    EXPECT_EQ(n->ChildNodes().Nodes("absent")->NamespaceURI(), "urn:p");
    // XML() is still the received text, while SaveToXML prints the tree with the created child and
    // its indentation, so it must be longer.
    EXPECT_GT(deep->SaveToXML().size(), deep->XML().size());

    // A prefix longer than a 16-bit count still names its namespace.
    std::string prefix(70000, 'p');
    // A length of 70000 cut to 16 bits would be 70000 - 65536 = 4464. Both the prefix length and
    // the resolved namespace would then come out wrong.
    auto longName = LoadXMLData("<" + prefix + ":a xmlns:" + prefix + "=\"urn:long\"/>");
    EXPECT_EQ(longName->DocumentElement()->Prefix().size(), prefix.size());
    EXPECT_EQ(longName->DocumentElement()->NamespaceURI(), "urn:long");
}

TEST(XMLDoc, ReceivedTextIsKeptByteForByteWhileTheDomChanges) {
    // The text holds details a serialiser could alter: a byte order mark, CRLF line ends, a
    // doubled blank, single quotes and an escaped ampersand. Equality with XML() later therefore
    // shows that the received bytes were stored, not printed again from the tree.
    const std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<a  x='1'>\r\n <b>t&amp;t</b>\r\n</a>\r\n";
    auto d = Load(text);
    auto root = d->DocumentElement();
    EXPECT_EQ(root->ChildValue("b"), "t&t");
    EXPECT_EQ(root->ChildValue("c"), "");  // auto-created
    EXPECT_EQ(root->GetAttribute("x"), "1");
    EXPECT_EQ(d->XML(), text);
    // The child created by the read of "c" shows up here and not in XML(), which separates the
    // current tree from the received text.
    EXPECT_NE(d->SaveToXML().find("<c"), std::string::npos);
}

// An element's text is what canonical XML makes of it (what a signature covers): its text and
// CDATA sections joined, comments and processing instructions passed over, the white space beside
// them kept, whether the parse keeps white space or not. A write still needs at most one text node.
TEST(XMLDoc, TextIsTheElementsCanonicalText) {
    // textElement: what IsTextElement says before the text is read.
    struct Case {
        const char* xml;
        const char* text;  // nullptr: the single-text error
        // writable is false as soon as a comment, a processing instruction, a second text or CDATA
        // section, or an element is present. So "<a>x<!--c--></a>" can be read as "x" but not
        // written.
        bool textElement, writable;
    } cases[] = {
        {"<a>x</a>", "x", true, true},
        {"<a> x \n</a>", " x \n", true, true},
        {"<a><![CDATA[<b>&amp;]]></a>", "<b>&amp;", true, true},
        {"<a></a>", "", false, true},
        {"<a>2027-01-0<!---->9</a>", "2027-01-09", true, false},
        {"<a>2027-01-0<![CDATA[9]]></a>", "2027-01-09", true, false},
        {"<a>2027-01-0<?velmorra x?>9</a>", "2027-01-09", true, false},
        {"<a>x<!--c--></a>", "x", true, false},
        {"<a><!--c--></a>", "", false, false},
        {"<a>12<!--c--> <!--d-->34</a>", "12 34", true, false},
        {"<a>\n<![CDATA[x]]>\n</a>", "\nx\n", true, false},
        {"<a>&#50;<!--c-->&lt;<![CDATA[&lt;]]></a>", "2<&lt;", true, false},
        {"<a><b/></a>", nullptr, false, false},
        {"<a>x<!--c--><b/></a>", nullptr, false, false},
    };
    // The expectations are the same in both rounds: the parse setting must not change what an
    // element's text is, even where that text is only partly blank, as in "12<!--c--> <!--d-->34".
    for (bool preserve : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.xml) + (preserve ? " (white space kept)" : ""));
            auto d = std::make_shared<TXMLDocument>();
            d->SetOptions(doNodeAutoCreate);
            d->SetParseOptions(preserve ? TParseOptions(poPreserveWhiteSpace) : TParseOptions(0));
            d->LoadFromXML(c.xml);
            auto root = d->DocumentElement();
            const std::string single = "EXMLDocError: Element \"a\" does not contain a single text node";
            // Must be asked before Text() is called, because reading an empty element adds an
            // empty text node and that would change what is being tested.
            EXPECT_EQ(root->IsTextElement(), c.textElement);
            if (c.text)
                EXPECT_EQ(root->Text(), c.text);
            else
                EXPECT_EQ(ErrorOf([&] { root->Text(); }), single);
            // Runs after the read above, so for "<a></a>" the write meets the empty text node that
            // the read added and must replace its value.
            if (c.writable) {
                root->SetText("y");
                EXPECT_EQ(root->Text(), "y");
            } else {
                EXPECT_EQ(ErrorOf([&] { root->SetText("y"); }), single);
            }
        }
    }
    // An empty element gets one empty text node, once.
    auto d = Load("<a><b/></a>");
    auto b = d->DocumentElement()->ChildNodes().Nodes("b");
    EXPECT_EQ(b->Text(), "");
    EXPECT_EQ(b->Text(), "");
    // Two reads, one child: the second read finds the empty node left by the first instead of
    // adding another.
    EXPECT_EQ(b->ChildNodes().Count(), 1);
    b->SetText("v");
    // The written value takes the place of the empty text, so no second text node appears in the
    // output.
    EXPECT_EQ(d->SaveToXML(), "<a><b>v</b></a>");
}

// Beside a comment, a processing instruction or a CDATA section, the layout's white space between
// elements stays out of the child lists, as in a document without them, and a value keeps its
// own. Read straight from pugixml, a received text gives the same values and the same refusals.
TEST(XMLDoc, AReceivedTextReadsAlikeThroughTheDomAndStraightFromPugixml) {
    const std::string comMarcas =
        "<?xml version=\"1.0\"?>\n<!-- enviado -->\n<r>\n  <!-- nota -->\n  <a>1<!--x--> <!--y-->2</a>\n"
        "  <b><![CDATA[3]]> </b>\n  <c>\n  </c>\n  <d>\n    <e>4<?pi?></e>\n  </d>\n</r>\n";
    // The same values as the text before it, without the comments, CDATA section and processing
    // instruction. Both must therefore read alike, apart from the comment that counts as a child
    // of <r>.
    const std::string semMarcas = "<r>\n  <a>1 2</a>\n  <b>3 </b>\n  <c>\n  </c>\n  <d>\n    <e>4</e>\n  </d>\n</r>\n";
    for (bool marcas : {true, false}) {
        const std::string& texto = marcas ? comMarcas : semMarcas;
        SCOPED_TRACE(texto);
        auto d = std::make_shared<TXMLDocument>();
        d->LoadFromXML(texto);
        auto r = d->DocumentElement();
        // White space is not kept under the default parse setting, so the line breaks between the
        // elements add nothing to the count.
        EXPECT_EQ(r->ChildNodes().Count(), marcas ? 5 : 4);  // the comment, a, b, c, d
        EXPECT_EQ(r->ChildValue("a"), "1 2");
        EXPECT_EQ(r->ChildValue("b"), "3 ");
        // White space that is the whole content of an element is its value and stays, unlike the
        // white space around <e> in <d>, which holds an element.
        EXPECT_EQ(r->ChildValue("c"), "\n  ");
        auto dd = r->ChildNodes().FindNode("d");
        EXPECT_EQ(dd->ChildNodes().Count(), 1);
        EXPECT_EQ(dd->ChildValue("e"), "4");

        pugi::xml_document x;
        // Reports failure by return value, not by exception: an empty string means the parse
        // succeeded, anything else is the refusal message.
        ASSERT_EQ(ParseReceivedXml(x, texto), "");
        pugi::xml_node rx = x.document_element();
        EXPECT_EQ(XmlElementText(rx.child("a")), "1 2");
        EXPECT_EQ(XmlElementText(rx.child("b")), "3 ");
        EXPECT_EQ(XmlElementText(rx.child("c")), "\n  ");
        EXPECT_EQ(XmlElementText(rx.child("d").child("e")), "4");
        // Here the two readers differ in form: an element that holds another element gives an
        // empty string, where Text() on a node object raises the single-text error. A null pugixml
        // node, as in the next check, also gives an empty string.
        EXPECT_EQ(XmlElementText(rx.child("d")), "");  // it holds an element
        EXPECT_EQ(XmlElementText(rx.child("z")), "");
    }
    // The encodings and refusals of the DOM.
    pugi::xml_document x;
    // The parsed tree holds UTF-8 although the input was windows-1252: E7 becomes C3 A7 and E3
    // becomes C3 A3.
    ASSERT_EQ(ParseReceivedXml(x, "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><a>A\xE7\xE3o</a></r>"), "");
    EXPECT_EQ(XmlElementText(x.document_element().child("a")), "A\xC3\xA7\xC3\xA3o");
    struct Recusa {
        const char* texto;
        const char* erro;
    } recusas[] = {
        {"", "XML document refused: the text is empty"},
        {"<!DOCTYPE r><r/>", "XML document refused: document type declarations (DTD) are not accepted"},
        {"<r>&e;</r>", "XML document refused: entity reference \"&e;\" at line 1, column 4"},
        {"<r/>x", "XML document is not well-formed: content after the root element at line 1, column 5"},
        {"<r><a></r>", "XML document is not well-formed: "},
    };
    // The same pugixml document serves all the cases and still holds the windows-1252 text when
    // the first one runs, so a refused parse must also clear what was there before.
    for (const Recusa& c : recusas) {
        SCOPED_TRACE(c.texto);
        const std::string erro = ParseReceivedXml(x, c.texto);
        // Compares only the beginning, so a case may leave out the rest of the message. No
        // exception class stands in front, since the message is returned and not thrown.
        EXPECT_EQ(erro.substr(0, std::string(c.erro).size()), c.erro);
        EXPECT_FALSE(x.document_element());
    }
}

// A received text's parse handed to a document reads as the document's own activation would
// have read the same bytes (marks beside the text, prefixed names, a declared encoding); a
// document set to parse otherwise refuses it and stays as it was.
TEST(XMLDoc, AReceivedParseTakenReadsAsTheDocumentsOwnActivation) {
    const std::string textos[] = {
        "<?xml version=\"1.0\"?>\n<!-- enviado -->\n<r>\n  <a>1<!--x--> <!--y-->2</a>\n  <b><![CDATA[3]]> </b>\n</r>\n",
        "<n:r xmlns:n=\"urn:n\"><n:a v=\"1\">x</n:a><n:b/></n:r>",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><a>A\xE7\xE3o</a></r>",
    };
    for (const std::string& texto : textos) {
        SCOPED_TRACE(texto);
        // The reference: this document parses the text itself, with the default settings that the
        // separate parse has to match.
        auto proprio = std::make_shared<TXMLDocument>();
        proprio->LoadFromXML(texto);
        auto dom = std::make_unique<pugi::xml_document>();
        ASSERT_EQ(ParseReceivedXml(*dom, texto), "");
        auto tomado = std::make_shared<TXMLDocument>();
        // Gives the document an earlier text, to show that a successful hand-over replaces it.
        tomado->SetXML("<velho/>");
        ASSERT_TRUE(tomado->AdoptReceivedParse(texto, dom));
        // The pointer is empty after success: the document has taken ownership of the parsed tree.
        // After a refusal, further down, it is still set and the tree remains the caller's.
        EXPECT_FALSE(dom);
        EXPECT_TRUE(tomado->Active());
        EXPECT_EQ(tomado->XML(), texto);
        // Comparing the serialised roots covers the whole tree below them; the checks that follow
        // go through the node objects, so the wrapping of the adopted tree is tested as well.
        EXPECT_EQ(tomado->DocumentElement()->XML(), proprio->DocumentElement()->XML());
        EXPECT_EQ(tomado->DocumentElement()->ChildNodes().Count(), proprio->DocumentElement()->ChildNodes().Count());
        auto a = proprio->DocumentElement()->ChildNodes().First();
        auto b = tomado->DocumentElement()->ChildNodes().First();
        EXPECT_EQ(b->NodeName(), a->NodeName());
        EXPECT_EQ(b->Text(), a->Text());
    }
    const std::string texto = "<r><a>1</a></r>";
    // Three settings that differ from those of the received parse. The difference alone is enough
    // for a refusal: the text is only 2 levels deep, so a depth limit of 3 would have allowed it.
    struct Caso {
        const char* nome;
        std::function<void(TXMLDocument&)> ajusta;
    } casos[] = {
        {"white space kept", [](TXMLDocument& d) { d.SetParseOptions(poPreserveWhiteSpace); }},
        {"another depth", [](TXMLDocument& d) { d.SetMaxDepth(3); }},
        {"another size", [](TXMLDocument& d) { d.SetMaxDocumentSize(8); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto dom = std::make_unique<pugi::xml_document>();
        ASSERT_EQ(ParseReceivedXml(*dom, texto), "");
        auto d = std::make_shared<TXMLDocument>();
        c.ajusta(*d);
        d->SetXML("<velho/>");
        // Refusal is a plain false with no side effects: the caller keeps the tree, the document
        // stays inactive and its earlier text is still in place.
        EXPECT_FALSE(d->AdoptReceivedParse(texto, dom));
        EXPECT_TRUE(dom);
        EXPECT_FALSE(d->Active());
        EXPECT_EQ(d->XML(), "<velho/>");
    }
}

TEST(XMLDoc, LookupComparesNamesExactlyAndNamespacesWithoutCase) {
    const char* xml =
        "<r xmlns=\"urn:A\" xmlns:p=\"urn:a\" xmlns:q=\"urn:other\">"
        "<p:one>1</p:one><q:two>2</q:two><Three>3</Three><two>2b</two></r>";
    // Automatic creation is off, so a failed lookup is visible as an error. The document itself is
    // not stored; the root node keeps it alive.
    auto root = Load(xml, 0)->DocumentElement();
    auto& l = root->ChildNodes();
    EXPECT_EQ(root->NamespaceURI(), "urn:A");
    ASSERT_TRUE(l.FindNode("one"));  // prefixed, namespace differs only in case
    EXPECT_EQ(l.FindNode("one")->NodeName(), "p:one");
    // The qualified name finds the same element as the local name does.
    EXPECT_TRUE(l.FindNode("p:one"));
    // A lookup without a namespace uses the owner's, so the earlier <q:two> is skipped and the
    // fourth child is returned. Naming "urn:other" reaches the skipped one.
    EXPECT_EQ(l.FindNode("two")->Text(), "2b");  // q:two is in another namespace
    EXPECT_EQ(l.FindNode("two", "urn:other")->Text(), "2");
    EXPECT_FALSE(l.FindNode("three"));
    EXPECT_EQ(ErrorOf([&] { l.Nodes("three"); }), "EXMLDocError: Node \"three\" not found");
    EXPECT_EQ(ErrorOf([&] { root->ChildValue("x"); }), "EXMLDocError: Node \"x\" not found");
    EXPECT_EQ(ErrorOf([&] { root->AttributeNodes().Nodes("Id"); }), "EXMLDocError: Node \"Id\" not found");
    // The four children have indexes 0 to 3, so 4 is the first one out of range. A bad index
    // raises EListError, a missing name EXMLDocError.
    EXPECT_EQ(ErrorOf([&] { l.Nodes(4); }), "EListError: List index out of bounds (4)");
}

// A node class whose children follow the exact namespace rule.
struct ExactNode final : TXMLNode {
    // Set in the construction hook, so the rule is in force before the node's children are first
    // looked up.
    void AfterConstruction() override { SetNamespaceRule(TXMLNamespaceRule::Exact); }
};

TEST(XMLDoc, OwnerWithoutNamespaceAcceptsAnyOrOnlyNoneByRule) {
    const char* xml = "<r><c xmlns=\"urn:x\">1</c></r>";
    auto any = Load(xml, 0)->DocumentElement();
    EXPECT_TRUE(any->ChildNodes().FindNode("c"));
    auto d = Load(xml, 0);
    // A fresh document is used so that its root is bound to ExactNode from the start. The root has
    // no namespace, and under the exact rule that matches only children without one, which leaves
    // out <c> in "urn:x".
    auto exact = d->GetDocBinding("r", &kNodeClass<ExactNode>);
    EXPECT_TRUE(Supports<ExactNode>(exact));
    EXPECT_FALSE(exact->ChildNodes().FindNode("c"));
}

TEST(XMLDoc, AutoCreationAppendsWithOwnersPrefixNamespaceAndIndent) {
    auto d = Load("<p:r xmlns:p=\"urn:a\"><p:x>1</p:x>\n</p:r>",
                  doNodeAutoCreate | doNodeAutoIndent);
    auto root = d->DocumentElement();
    // No <y> exists, so the lookup itself creates one, taking the prefix and namespace of the
    // owner.
    auto n = root->ChildNodes().Nodes("y");
    EXPECT_EQ(n->NodeName(), "p:y");
    EXPECT_EQ(n->NamespaceURI(), "urn:a");
    EXPECT_EQ(root->ChildNodes().Last()->NodeName(), "p:y");
    EXPECT_EQ(root->ChildNodes().Nodes("y")->NodeName(), "p:y");  // found again, not added twice
    // Attributes are created by lookup too: the read returns an empty value and leaves Id="" on
    // the root, which the saved text shows.
    EXPECT_EQ(root->AttributeNodes().Nodes("Id")->Text(), "");
    // a child in another namespace is declared on the new element
    auto s = root->ChildNodes().Nodes("y")->AddChildNS("S", "urn:s");
    EXPECT_EQ(s->NamespaceURI(), "urn:s");
    // The two line breaks in a row are the one already in the input, kept as text, and the one
    // that starts the indentation of <p:y>. Indentation is two blanks for each ancestor: 2 for
    // <p:y>, 4 for <S>. Nothing is added before the end tags.
    EXPECT_EQ(d->SaveToXML(),
              "<p:r xmlns:p=\"urn:a\" Id=\"\"><p:x>1</p:x>\n\n  <p:y>\n    <S xmlns=\"urn:s\"/></p:y></p:r>");
}

TEST(XMLDoc, RegistrationChoosesTheClassByNameAndNamespaceAndStaysWithItsNode) {
    auto d = Load("<r xmlns=\"urn:a\"><g/><g xmlns=\"urn:b\"/><h><g/></h></r>", 0);
    auto root = d->DocumentElement();
    // Registered without a namespace, so the root's "urn:a" applies, and only for direct children
    // of this root.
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
        // Remove returns the index the node had, and the node object stays usable through b.
        EXPECT_EQ(root->ChildNodes().Remove(b), 1);
        EXPECT_EQ(d->SaveToXML(), "<r><a>1</a></r>");
    }
    // The local document and root pointers are gone by now, so b alone keeps the DOM alive.
    EXPECT_EQ(b->Text(), "2");  // the removed node still reads its own DOM node
    EXPECT_FALSE(b->OwnerDocument()->IsEmptyDoc());
}

}  // namespace

// Siblings walked either way, from any node, and after the list changed under the walk.
TEST(XMLDoc, SiblingsAreTheNodesBesideEvenAfterTheListChanges) {
    auto d = Load("<r><a/><b/><c/><d/><e/></r>", 0);
    auto root = d->DocumentElement();
    // Collects names from n to the end of the list in the chosen direction. The node is taken by
    // value, so the walk does not move the caller's pointer.
    auto nomes = [&](IXMLNodePtr n, bool adiante) {
        std::string r;
        for (; n; n = adiante ? n->NextSibling() : n->PreviousSibling()) r += n->NodeName();
        return r;
    };
    EXPECT_EQ(nomes(root->ChildNodes().First(), true), "abcde");
    EXPECT_EQ(nomes(root->ChildNodes().Last(), false), "edcba");
    EXPECT_EQ(nomes(root->ChildNodes().Nodes("c"), true), "cde");
    EXPECT_EQ(nomes(root->ChildNodes().Nodes("d"), false), "dcba");
    auto b = root->ChildNodes().Nodes("b");
    EXPECT_EQ(b->NextSibling()->NodeName(), "c");
    // After this b stands at index 0. A position remembered from before would still be 1, and
    // would give "d" as the next sibling and b itself as the previous one.
    root->ChildNodes().Delete(0);  // every node one place back
    EXPECT_EQ(b->NextSibling()->NodeName(), "c");
    EXPECT_EQ(b->PreviousSibling(), nullptr);
    // Appending must show in walks as well: "e", last until now, gains a next sibling, and "f"
    // becomes the end of the list.
    root->AddChild("f");
    EXPECT_EQ(nomes(root->ChildNodes().First(), true), "bcdef");
    EXPECT_EQ(root->ChildNodes().Nodes("e")->NextSibling()->NodeName(), "f");
    EXPECT_EQ(root->ChildNodes().Nodes("f")->NextSibling(), nullptr);
}
