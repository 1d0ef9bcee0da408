#pragma once
// What the XML binding tests share: fixture files loaded as the imports load them, tables of
// values read from a bound document, small documents run case by case, and the operations of a
// layout's interfaces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/xml/XMLDoc.h"
#include "src/xml_bindings/frame/BindingFrame.h"

namespace xml_fixture {

// The text of <data>/<folder>/<name>; VS_TEST_DATA names the data folder when the test runs
// outside CTest.
inline std::string ReadFixture(const std::string& folder, const std::string& name) {
    const char* dir = std::getenv("VS_TEST_DATA");
    std::string path = std::string(dir ? dir : "tests/support/data") + "/" + folder + "/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

template <class Root>
struct TLoaded {
    std::shared_ptr<TXMLDocument> doc;
    std::shared_ptr<Root> root;
    std::string text;  // the file as received
};

// A fixture with the imports' document options and whitespace kept, bound by `bind`.
template <class Root>
TLoaded<Root> LoadLikeTheImport(const std::string& folder, const std::string& name,
                                std::shared_ptr<Root> (*bind)(const IXMLDocumentPtr&)) {
    TLoaded<Root> l;
    l.text = ReadFixture(folder, name);
    l.doc = std::make_shared<TXMLDocument>();
    l.doc->SetOptions(doNodeAutoCreate | doNodeAutoIndent | doAutoPrefix | doNamespaceDecl);
    l.doc->SetParseOptions(poPreserveWhiteSpace);
    l.doc->LoadFromXML(l.text);
    l.root = bind(l.doc);
    return l;
}

// One value read from the bound root R, with the expression that reads it.
template <class R>
struct TRow {
    const char* path;
    std::function<std::string(const R&)> read;
    const char* expected;
};

// ROW(expression of r, expected): for a test that names its root type R and its row type Row.
#define ROW(expr, expected) Row{#expr, [](const R& r) { return std::string(expr); }, expected}

// Every row read from `root`; a read that throws gives "error: <what>".
template <class R>
void CheckRows(const R& root, const std::vector<TRow<R>>& rows) {
    for (const TRow<R>& row : rows) {
        std::string got;
        try {
            got = row.read(root);
        } catch (const std::exception& e) {
            got = std::string("error: ") + e.what();
        }
        EXPECT_EQ(got, row.expected) << row.path;
    }
}

// The rows, then the received text: reads create absent members in the DOM, never in the text.
template <class Root>
void Check(const TLoaded<Root>& l, const std::vector<TRow<std::shared_ptr<Root>>>& rows) {
    CheckRows(l.root, rows);
    EXPECT_EQ(l.doc->XML(), l.text);
}

// "no error", or the error `f` raises as "<Class>: <message>".
template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message;
    }
    return "no error";
}

// A small document, what is done on its bound root R, and what comes of it.
template <class R>
struct TCase {
    const char* name;
    std::string xml;
    TXMLDocOptions options;
    std::function<std::string(const R&)> act;
    std::string result;  // the value read, or "<Class>: <message>"
    std::string after;   // a text the document holds afterwards ("" = not checked)
};

// Loads the case's document with its options, binds it and acts on it; the received text never
// changes.
template <class R>
void RunCase(const TCase<R>& c, R (*bind)(const IXMLDocumentPtr&), TParseOptions parse = 0) {
    SCOPED_TRACE(c.name);
    auto doc = std::make_shared<TXMLDocument>();
    doc->SetOptions(c.options);
    doc->SetParseOptions(parse);
    doc->LoadFromXML(c.xml);
    R root = bind(doc);  // a case acts on a bound root: a binding that fails fails the test
    std::string got;
    std::string err = ErrorOf([&] { got = c.act(root); });
    EXPECT_EQ(err == "no error" ? got : err, c.result);
    if (!c.after.empty()) {
        EXPECT_NE(doc->SaveToXML().find(c.after), std::string::npos) << doc->SaveToXML();
    }
    EXPECT_EQ(doc->XML(), c.xml);
}

// An interface's own operation names in slot order, separated by blanks.
inline std::string Ops(const xml_binding::TIntfInfo& i) {
    std::string s;
    for (int k = 0; k < i.OpCount; ++k) {
        if (k) s += ' ';
        s += i.Ops[k].Name;
    }
    return s;
}

// How a layout names the item reads of its collection types.
enum class TItemReads { GetItem, NamedAfterTheItem };

// The frame's rules on every interface of a layout: reads, then writes, then Add and Insert;
// Get_/Set_ and the stem of the XML name; item reads as the layout names them; every interface an
// operation gives declared by the layout; lists with Add, Insert and Get_Item alone.
inline void ExpectFrameOrderAndNames(const xml_binding::TLayoutInfo& layout, TItemReads items) {
    using xml_binding::TIntfKind;
    using xml_binding::TOpKind;
    for (int k = 0; k < layout.Count; ++k) {
        const auto& i = layout.Interfaces[k];
        if (i.Kind == TIntfKind::List || i.Kind == TIntfKind::TextList) {
            EXPECT_EQ(Ops(i), "Add Insert Get_Item") << i.Name;
            continue;
        }
        int phase = 0;  // reads, writes, Add/Insert
        for (int o = 0; o < i.OpCount; ++o) {
            const auto& op = i.Ops[o];
            bool write = op.Kind == TOpKind::WriteAttr || op.Kind == TOpKind::WriteLeaf;
            bool tail = op.Kind == TOpKind::Add || op.Kind == TOpKind::Insert;
            int p = tail ? 2 : write ? 1 : 0;
            EXPECT_GE(p, phase) << i.Name << ": " << Ops(i);
            phase = p;
            if (op.Kind == TOpKind::ReadItem && items == TItemReads::GetItem) {
                EXPECT_STREQ(op.Name, "Get_Item") << i.Name;  // the collection's Items, as the lists'
            } else if (!tail) {
                std::string name = write ? "Set_" : "Get_";
                name += xml_binding::OperationStem(op.XmlName);
                EXPECT_EQ(op.Name, name) << i.Name;
            }
            if (op.Target) {
                EXPECT_TRUE(layout.Find(op.Target)) << i.Name << "." << op.Name << " -> " << op.Target;
            }
        }
    }
}

}  // namespace xml_fixture
