// The XML DOM over pugixml. pugixml keeps no namespaces, so they are resolved from the
// declarations in scope; elements created in a namespace get the declaration they need.
//
// Node objects live in an arena of their document and go with it (those whose class adds nothing
// to destroy, the bindings' node classes, without a destructor call each). DOM nodes are never
// freed while the document lives (removed nodes move under a hidden element, replaced trees are
// retired), so a DOM pointer identifies one node for the document's whole life. Child and
// attribute lists are caches of the DOM: every structural change stamps its parent, and a list
// whose parent was stamped after it was built is rebuilt (keeping its node objects) on next use.
//
// The bindings mostly read members by name, once each, so a child list is built only when it is
// used as a list (count, index, insertion, removal, a collection's items): until then a look-up
// by name walks the DOM, finding (or, under auto-creation, appending) what the list would, and
// the list only keeps the node objects made meanwhile (taken over when it is built).
// Reads of the DOM take pugixml's records directly where the layout was checked (see dom::).

#include "platform/xml/XMLDoc.h"
#include "platform/xml/ReceivedXml.h"

#include <pugixml.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <deque>
#include <fstream>
#include <list>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"

namespace {

using pugi::xml_attribute;
using pugi::xml_node;

constexpr const char* kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr const char* kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// pugixml's handles are one pointer each: converting them needs no call into the library.
static_assert(sizeof(xml_node) == sizeof(void*) && std::is_trivially_copyable_v<xml_node>);
static_assert(sizeof(xml_attribute) == sizeof(void*) && std::is_trivially_copyable_v<xml_attribute>);
inline xml_node El(void* p) { return std::bit_cast<xml_node>(p); }
inline xml_attribute At(void* p) { return std::bit_cast<xml_attribute>(p); }
inline void* Ptr(xml_node n) { return std::bit_cast<void*>(n); }
inline void* Ptr(xml_attribute a) { return std::bit_cast<void*>(a); }

// Reads of the DOM without a call into pugixml, which is built as a shared library whose every
// accessor is an out-of-line call: walking children and comparing names is most of what the
// bindings do. pugixml lays its node and attribute records out as below (a header word whose low
// four bits are the node type, then plain pointers). The layout is checked against the library's
// own accessors once, before the first document is made; should a pugixml build ever differ, the
// accessors serve. Every change of the DOM goes through the library.
namespace dom {

struct AttrRec {
    std::uintptr_t header;
    const char* name;
    const char* value;
    AttrRec* prevCyclic;
    AttrRec* next;
};

struct NodeRec {
    std::uintptr_t header;
    const char* name;
    const char* value;
    NodeRec* parent;
    NodeRec* firstChild;
    NodeRec* prevCyclic;
    NodeRec* next;
    AttrRec* firstAttribute;
};

constexpr std::uintptr_t kTypeMask = 15;

bool direct = false;  // the records may be read directly

inline NodeRec* N(void* p) { return static_cast<NodeRec*>(p); }
inline AttrRec* A(void* p) { return static_cast<AttrRec*>(p); }

// The two ways of reading, for loops that choose once (all take a node or attribute that is not
// null).
struct Records {
    static void* FirstChild(void* n) { return N(n)->firstChild; }
    static void* NextSibling(void* n) { return N(n)->next; }
    static void* Parent(void* n) { return N(n)->parent; }
    static int Type(void* n) { return int(N(n)->header & kTypeMask); }
    static const char* Name(void* n) { return N(n)->name ? N(n)->name : ""; }
    static const char* Value(void* n) { return N(n)->value ? N(n)->value : ""; }
    static void* FirstAttribute(void* n) { return N(n)->firstAttribute; }
    static void* NextAttribute(void* a) { return A(a)->next; }
    static const char* AttrName(void* a) { return A(a)->name ? A(a)->name : ""; }
    static const char* AttrValue(void* a) { return A(a)->value ? A(a)->value : ""; }
};

struct Library {
    static void* FirstChild(void* n) { return Ptr(El(n).first_child()); }
    static void* NextSibling(void* n) { return Ptr(El(n).next_sibling()); }
    static void* Parent(void* n) { return Ptr(El(n).parent()); }
    static int Type(void* n) { return int(El(n).type()); }
    static const char* Name(void* n) { return El(n).name(); }
    static const char* Value(void* n) { return El(n).value(); }
    static void* FirstAttribute(void* n) { return Ptr(El(n).first_attribute()); }
    static void* NextAttribute(void* a) { return Ptr(At(a).next_attribute()); }
    static const char* AttrName(void* a) { return At(a).name(); }
    static const char* AttrValue(void* a) { return At(a).value(); }
};

inline void* FirstChild(void* n) { return direct ? Records::FirstChild(n) : Library::FirstChild(n); }
inline void* NextSibling(void* n) { return direct ? Records::NextSibling(n) : Library::NextSibling(n); }
inline void* Parent(void* n) { return direct ? Records::Parent(n) : Library::Parent(n); }
inline int Type(void* n) { return direct ? Records::Type(n) : Library::Type(n); }
inline const char* Name(void* n) { return direct ? Records::Name(n) : Library::Name(n); }
inline const char* Value(void* n) { return direct ? Records::Value(n) : Library::Value(n); }
inline void* FirstAttribute(void* n) { return direct ? Records::FirstAttribute(n) : Library::FirstAttribute(n); }
inline void* NextAttribute(void* a) { return direct ? Records::NextAttribute(a) : Library::NextAttribute(a); }
inline const char* AttrName(void* a) { return direct ? Records::AttrName(a) : Library::AttrName(a); }
inline const char* AttrValue(void* a) { return direct ? Records::AttrValue(a) : Library::AttrValue(a); }
inline bool IsElement(void* n) { return Type(n) == pugi::node_element; }

bool SameText(const char* record, const char* api) { return record ? record == api : *api == '\0'; }

// Does every record of d's tree read as the library says?
bool RecordsMatch(xml_node n) {
    const NodeRec* r = N(Ptr(n));
    if (r->firstChild != Ptr(n.first_child()) || r->next != Ptr(n.next_sibling()) ||
        r->parent != Ptr(n.parent()) || r->firstAttribute != Ptr(n.first_attribute()) ||
        int(r->header & kTypeMask) != int(n.type()) || !SameText(r->name, n.name()) ||
        !SameText(r->value, n.value()))
        return false;
    for (xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        const AttrRec* ar = A(Ptr(a));
        if (ar->next != Ptr(a.next_attribute()) || !SameText(ar->name, a.name()) ||
            !SameText(ar->value, a.value()))
            return false;
    }
    for (xml_node c = n.first_child(); c; c = c.next_sibling())
        if (!RecordsMatch(c)) return false;
    return true;
}

bool CheckRecords() {
    pugi::xml_document d;
    const char* text =
        "<?xml version=\"1.0\"?><!DOCTYPE r><!--c--><r a=\"1\" p:b=\"2\"><p:e xmlns:p=\"urn:p\">t</p:e>"
        "<![CDATA[d]]><?pi q?><f/>\n</r>";
    unsigned opts = pugi::parse_full | pugi::parse_ws_pcdata;
    if (!d.load_string(text, opts)) return false;
    xml_node r = d.child("r");
    xml_node g = r.append_child("g");
    g.append_attribute("h").set_value("i");
    g.append_child(pugi::node_pcdata).set_value("j");
    r.insert_child_before(pugi::node_comment, g).set_value("k");
    r.prepend_child("first");
    r.remove_attribute("a");
    return RecordsMatch(d);
}

}  // namespace dom

// The value of the sibling nodes from n on as canonical XML has it, appended to out: text and
// CDATA sections joined, comments (which the canonical form without comments drops) and
// processing instructions (no text) passed over; false at anything else, an element.
bool AppendText(void* n, std::string& out) {
    for (; n; n = dom::NextSibling(n)) {
        switch (dom::Type(n)) {
        case pugi::node_pcdata:
        case pugi::node_cdata:
            out += dom::Value(n);
            break;
        case pugi::node_comment:
        case pugi::node_pi:
            break;
        default:
            return false;
        }
    }
    return true;
}

// Names are a few characters long: a loop costs less than a call into the C library.
inline bool HasColon(std::string_view name) {
    for (char c : name)
        if (c == ':') return true;
    return false;
}

// The first 8 bytes of a name, zero padded (little-endian order, whatever the machine's).
inline std::uint64_t NameKey(const char* p, std::size_t n) {
    auto byte = [p](std::size_t i) { return std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i); };
    if (n >= 8) {
        std::uint64_t k = 0;
        for (std::size_t i = 0; i < 8; ++i) k |= byte(i);
        return k;
    }
    if (n >= 4) {  // two loads of four that overlap in the middle
        std::uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        if constexpr (std::endian::native == std::endian::big) {
            lo = __builtin_bswap32(lo);
            hi = __builtin_bswap32(hi);
        }
        return std::uint64_t(lo) | (std::uint64_t(hi) << (8 * (n - 4)));
    }
    if (n == 0) return 0;
    return byte(0) | byte(n / 2) | byte(n - 1);
}

std::string_view PrefixOf(const char* qname) {
    const char* c = std::strchr(qname, ':');
    return c ? std::string_view(qname, static_cast<std::size_t>(c - qname)) : std::string_view();
}

const char* LocalOf(const char* qname) {
    const char* c = std::strchr(qname, ':');
    return c ? c + 1 : qname;
}

// Qualified name or local name equals name exactly.
bool NameMatches(const char* qname, std::string_view name) {
    std::size_t n = name.size();
    if (std::strncmp(qname, name.data(), n) == 0 && qname[n] == '\0') return true;
    const char* c = std::strchr(qname, ':');
    return c && std::strncmp(c + 1, name.data(), n) == 0 && c[1 + n] == '\0';
}

bool SameNamespace(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.data() == b.data()) return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

bool NamespaceAccepts(std::string_view listNs, std::string_view nodeNs, TXMLNamespaceRule rule) {
    if (listNs.empty()) return rule == TXMLNamespaceRule::AnyWhenEmpty || nodeNs.empty();
    return SameNamespace(listNs, nodeNs);
}

// The namespace a declaration on el itself binds prefix to; nullptr when el declares none.
const char* OwnDeclaration(xml_node el, std::string_view prefix) {
    for (void* a = dom::FirstAttribute(Ptr(el)); a; a = dom::NextAttribute(a)) {
        const char* n = dom::AttrName(a);
        if (n[0] != 'x' || std::strncmp(n, "xmlns", 5) != 0) continue;
        if (prefix.empty()) {
            if (n[5] == '\0') return dom::AttrValue(a);
        } else if (n[5] == ':' && prefix == std::string_view(n + 6)) {
            return dom::AttrValue(a);
        }
    }
    return nullptr;
}

// The namespace prefix is bound to in scope at node ("" when unbound).
const char* ResolvePrefix(xml_node node, std::string_view prefix) {
    for (void* n = Ptr(node); n && dom::IsElement(n); n = dom::Parent(n))
        if (const char* v = OwnDeclaration(El(n), prefix)) return v;
    if (prefix == "xml") return kXmlNamespace;
    if (prefix == "xmlns") return kXmlnsNamespace;
    return "";
}

// A prefix in scope at node bound to ns (not shadowed); false when there is none.
bool PrefixFor(xml_node node, std::string_view ns, std::string& prefix) {
    for (xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        for (xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const char* name = a.name();
            if (std::strncmp(name, "xmlns:", 6) != 0 || !SameNamespace(a.value(), ns)) continue;
            std::string_view p(name + 6);
            if (SameNamespace(ResolvePrefix(node, p), ns)) {
                prefix = p;
                return true;
            }
        }
    }
    return false;
}

std::string ElementNamespace(xml_node el) { return ResolvePrefix(el, PrefixOf(el.name())); }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

[[noreturn]] void IndexError(int index) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

[[noreturn]] void NotFound(std::string_view name) {
    throw EXMLDocError("Node " + Quoted(name) + " not found");
}

struct StringWriter final : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};

void LineAndColumn(std::string_view text, std::size_t offset, std::size_t& line, std::size_t& col) {
    line = 1;
    col = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
}

std::string Where(std::string_view text, std::size_t offset) {
    std::size_t line, col;
    LineAndColumn(text, offset, line, col);
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// The characters XML allows (the Char production).
constexpr bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

enum class RefKind { Entity, Character, BadCharacter, Other };

// What the '&' at t[amp] starts: a predefined entity, a character reference (of a character XML
// allows or not), or anything else.
RefKind Reference(std::string_view t, std::size_t amp) {
    std::string_view r = t.substr(amp + 1);
    for (std::string_view e : {"amp;", "lt;", "gt;", "quot;", "apos;"})
        if (r.substr(0, e.size()) == e) return RefKind::Entity;
    if (r.empty() || r[0] != '#') return RefKind::Other;
    std::size_t i = 1;
    bool hex = r.size() > 1 && r[1] == 'x';
    if (hex) ++i;
    std::size_t digits = 0;
    std::uint32_t code = 0;
    bool tooBig = false;
    for (; i < r.size() && r[i] != ';'; ++i, ++digits) {
        char c = r[i];
        unsigned v;
        if (c >= '0' && c <= '9')
            v = unsigned(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            v = unsigned(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            v = unsigned(c - 'A' + 10);
        else
            return RefKind::Other;
        code = code * (hex ? 16u : 10u) + v;
        if (code > 0x10FFFF) {  // and no wrapping round to an allowed one
            tooBig = true;
            code = 0x110000;
        }
    }
    if (digits == 0 || i >= r.size()) return RefKind::Other;
    return !tooBig && IsXmlChar(code) ? RefKind::Character : RefKind::BadCharacter;
}

// Is offset inside a comment, a CDATA section or a processing instruction?
bool InsideOpaqueMarkup(std::string_view t, std::size_t offset) {
    std::size_t i = 0;
    while (i < offset) {
        std::size_t j = t.find('<', i);
        if (j == std::string_view::npos || j >= offset) return false;
        std::string_view end;
        std::size_t skip = 0;
        if (t.compare(j, 4, "<!--") == 0) {
            end = "-->";
            skip = 4;
        } else if (t.compare(j, 9, "<![CDATA[") == 0) {
            end = "]]>";
            skip = 9;
        } else if (t.compare(j, 2, "<?") == 0) {
            end = "?>";
            skip = 2;
        } else {
            i = j + 1;
            continue;
        }
        std::size_t e = t.find(end, j + skip);
        if (e == std::string_view::npos || e + end.size() > offset) return true;
        i = e + end.size();
    }
    return false;
}

// Can the text hold an element whose name has a prefix? Such a name is a ':' reached from '<' or
// "</" over name characters; a ':' reached from anything else is in a value, a text or a URI.
// Wrong only the safe way (a ':' in a comment or CDATA section counts too).
bool MayHavePrefixedElements(std::string_view t) {
    std::size_t stop = 0;  // the previous ':': below it, the look back would end as it did there
    for (std::size_t p = t.find(':'); p != std::string_view::npos; stop = p, p = t.find(':', p + 1)) {
        for (std::size_t i = p; i-- > stop;) {
            char c = t[i];
            if (c == '<' || c == '/') return true;
            if (c == '>' || c == '"' || c == '\'' || c == '=' || c == ' ' || c == '\t' || c == '\r' ||
                c == '\n' || c == '&' || c == ';')
                break;
        }
    }
    return false;
}

// Entity references other than the predefined ones would need a DTD: refuse them, and character
// references to characters XML does not allow (pugixml would read "&#0;" as the end of the value).
void CheckReferences(std::string_view t) {
    std::size_t p = 0;
    while ((p = t.find('&', p)) != std::string_view::npos) {
        RefKind k = Reference(t, p);
        if (k != RefKind::Entity && k != RefKind::Character && !InsideOpaqueMarkup(t, p)) {
            std::size_t e = t.find_first_of(";<\"' \t\r\n", p + 1);
            std::string_view ref = t.substr(p, e == std::string_view::npos ? 16 : e - p + 1);
            if (k == RefKind::BadCharacter)
                throw EXMLDocError("XML document refused: character reference " + Quoted(ref) + " at " +
                                   Where(t, p) + " names a character XML does not allow");
            throw EXMLDocError("XML document refused: entity reference " + Quoted(ref) + " at " +
                               Where(t, p) +
                               " (only the predefined entities and character references are "
                               "accepted)");
        }
        ++p;
    }
}

// ---------------------------------------------------------------- encodings

std::string CodePointName(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
    return buf;
}

// Every byte of t is UTF-8 and every character one XML allows; encoding: what the document said
// it was in, for the message.
void CheckCharacters(std::string_view t, std::string_view encoding) {
    const std::size_t size = t.size();
    std::size_t i = 0;
    while (i < size) {
#if defined(__SSE2__)
        // Sixteen bytes at once: printable ASCII, tabs and line breaks need no look.
        if (i + 16 <= size) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + i));
            // As signed bytes, those above 0x7F are below 0x20 too.
            unsigned look = unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20))));
            if (look) {
                __m128i ws = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')),
                                                       _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                                          _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
                look &= ~unsigned(_mm_movemask_epi8(ws));
            }
            if (!look) {
                i += 16;
                continue;
            }
            i += std::size_t(std::countr_zero(look));
        }
#else
        // Eight printable ASCII bytes at once: no byte below 0x20 (the subtraction borrows into
        // the high bit) nor above 0x7F.
        if (i + 8 <= size) {
            std::uint64_t w;
            std::memcpy(&w, t.data() + i, 8);
            if ((((w - 0x2020202020202020ull) | w) & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
#endif
        auto b = static_cast<unsigned char>(t[i]);
        if (b >= 0x20 && b < 0x80) {
            ++i;
            continue;
        }
        char32_t c = b;
        std::size_t n = 1;
        if (b >= 0x80 && (n = Utf8SequenceLength(t, i)) > 1) c = Ord(t.substr(i, n));
        if (b >= 0x80 && n == 1)
            throw EXMLDocError("XML document refused: bytes that are not UTF-8 at " + Where(t, i) +
                               (encoding.empty() ? std::string(" (the document names no encoding, so it is UTF-8)")
                                                 : " (the document says it is " + std::string(encoding) + ")"));
        if (!IsXmlChar(c))
            throw EXMLDocError("XML document refused: character " + CodePointName(c) + " at " + Where(t, i) +
                               " is not allowed in XML");
        i += n;
    }
}

// The encoding named by the XML declaration that starts t ("" when none is named).
std::string DeclaredEncoding(std::string_view t) {
    if (t.substr(0, 5) != "<?xml" || t.size() < 6 || !(t[5] == ' ' || t[5] == '\t' || t[5] == '\r' || t[5] == '\n'))
        return {};
    std::string_view decl = t.substr(0, t.find("?>"));
    std::size_t p = decl.find("encoding");
    if (p == std::string_view::npos) return {};
    p += 8;
    auto skipSpace = [&] {
        while (p < decl.size() && (decl[p] == ' ' || decl[p] == '\t' || decl[p] == '\r' || decl[p] == '\n')) ++p;
    };
    skipSpace();
    if (p >= decl.size() || decl[p] != '=') return {};
    ++p;
    skipSpace();
    if (p >= decl.size() || (decl[p] != '"' && decl[p] != '\'')) return {};
    std::size_t e = decl.find(decl[p], p + 1);
    if (e == std::string_view::npos) return {};
    return std::string(decl.substr(p + 1, e - p - 1));
}

bool NamedAny(std::string_view name, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (SameText(name, n)) return true;
    return false;
}

// UTF-16 or UTF-32 (unit bytes 2 or 4) to UTF-8; a surrogate without its pair, or a value that is
// no character, is refused.
// Starts at t[from] (after a byte order mark).
std::string WideToUtf8(std::string_view t, std::size_t from, std::size_t unit, bool bigEndian, const char* name) {
    if ((t.size() - from) % unit)
        throw EXMLDocError(std::string("XML document refused: its length is not whole ") + name + " units");
    auto at = [&](std::size_t i) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < unit; ++k) {
            auto b = std::uint32_t(static_cast<unsigned char>(t[i + (bigEndian ? k : unit - 1 - k)]));
            v = (v << 8) | b;
        }
        return v;
    };
    std::string out;
    out.reserve(t.size() / unit + t.size() / 8);
    for (std::size_t i = from; i < t.size(); i += unit) {
        std::uint32_t c = at(i);
        if (unit == 2 && c >= 0xD800 && c <= 0xDBFF && i + 2 < t.size()) {
            std::uint32_t lo = at(i + 2);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            }
        }
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            throw EXMLDocError(std::string("XML document refused: ") + name + " unit " +
                               CodePointName(c) + " at byte " + std::to_string(i) + " is not a character");
        out += CodePointToUtf8(c);
    }
    return out;
}

// The document's text as the UTF-8 the parser is given: t itself (after a UTF-8 byte order mark)
// when it is UTF-8, else its conversion into converted. Every character is checked.
std::string_view Utf8Text(std::string_view t, std::string& converted) {
    auto starts = [&](std::string_view bytes) { return t.substr(0, bytes.size()) == bytes; };
    using namespace std::string_view_literals;
    std::string_view text;
    if (starts("\xFF\xFE\0\0"sv) || starts("<\0\0\0"sv)) {
        converted = WideToUtf8(t, starts("\xFF\xFE"sv) ? 4 : 0, 4, false, "UTF-32");
    } else if (starts("\0\0\xFE\xFF"sv) || starts("\0\0\0<"sv)) {
        converted = WideToUtf8(t, starts("\0\0\xFE\xFF"sv) ? 4 : 0, 4, true, "UTF-32");
    } else if (starts("\xFF\xFE"sv) || starts("<\0"sv)) {
        converted = WideToUtf8(t, starts("\xFF\xFE"sv) ? 2 : 0, 2, false, "UTF-16");
    } else if (starts("\xFE\xFF"sv) || starts("\0<"sv)) {
        converted = WideToUtf8(t, starts("\xFE\xFF"sv) ? 2 : 0, 2, true, "UTF-16");
    } else {
        // Eight-bit text: the declaration names the encoding.
        bool bom = starts("\xEF\xBB\xBF");
        text = bom ? t.substr(3) : t;
        std::string encoding = DeclaredEncoding(text);
        if (encoding.empty() || NamedAny(encoding, {"UTF-8", "UTF8"})) {
            CheckCharacters(text, encoding);
            return text;
        }
        if (bom)
            throw EXMLDocError("XML document refused: its byte order mark says UTF-8 but it says it is " +
                               Quoted(encoding));
        if (NamedAny(encoding, {"US-ASCII", "ASCII"})) {
            for (std::size_t i = 0; i < text.size(); ++i)
                if (static_cast<unsigned char>(text[i]) >= 0x80)
                    throw EXMLDocError("XML document refused: a byte that is not US-ASCII at " + Where(text, i) +
                                       " (the document says it is " + encoding + ")");
            CheckCharacters(text, encoding);
            return text;
        }
        if (NamedAny(encoding, {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1", "LATIN-1"})) {
            converted.reserve(text.size() + text.size() / 8);
            for (char ch : text) converted += CodePointToUtf8(char32_t(static_cast<unsigned char>(ch)));
        } else if (NamedAny(encoding, {"windows-1252", "CP1252"})) {
            converted = Win1252ToUtf8(text);
        } else if (NamedAny(encoding, {"UTF-16", "UTF-16LE", "UTF-16BE", "UTF-32", "UCS-2", "UCS-4"})) {
            throw EXMLDocError("XML document refused: it says it is " + Quoted(encoding) +
                               " but its bytes are not in that encoding");
        } else {
            throw EXMLDocError("XML document refused: encoding " + Quoted(encoding) +
                               " is not supported (UTF-8, UTF-16, UTF-32, ISO-8859-1, windows-1252 and "
                               "US-ASCII are)");
        }
    }
    CheckCharacters(converted, "");
    return converted;
}

// ---------------------------------------------------------------- structure

// Only markup may stand beside the root element: text there is refused (parsed as a fragment,
// pugixml keeps it so that it can be seen), white space dropped as the parser would.
void CheckTopLevel(pugi::xml_document& d, std::string_view text) {
    int elements = 0;
    for (xml_node c = d.first_child(), next; c; c = next) {
        next = c.next_sibling();
        switch (c.type()) {
        case pugi::node_doctype:
            throw EXMLDocError("XML document refused: document type declarations (DTD) are not accepted");
        case pugi::node_element:
            if (++elements > 1) throw EXMLDocError("XML document is not well-formed: more than one root element");
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata: {
            std::string_view v = c.value();
            if (c.type() == pugi::node_pcdata && v.find_first_not_of(" \t\r\n") == std::string_view::npos) {
                d.remove_child(c);
                break;
            }
            std::ptrdiff_t at = c.offset_debug();
            throw EXMLDocError(std::string("XML document is not well-formed: content ") +
                               (elements ? "after" : "before") + " the root element" +
                               (at >= 0 ? " at " + Where(text, std::size_t(at)) : std::string()));
        }
        default:
            break;
        }
    }
    if (!elements) throw EXMLDocError("XML document is not well-formed: no root element");
}

// No element deeper than maxDepth levels: walked without recursion, as everything of the DOM is.
template <class D>
void CheckDepthIn(void* top, std::size_t maxDepth, std::string_view text) {
    void* n = D::FirstChild(top);
    std::size_t depth = 1;
    while (n) {
        if (depth > maxDepth && D::Type(n) == pugi::node_element) {
            std::ptrdiff_t at = El(n).offset_debug() - 1;  // at its name: the tag starts before
            throw EXMLDocError("XML document refused: elements are nested deeper than " + std::to_string(maxDepth) +
                               " levels" + (at >= 0 ? " at " + Where(text, std::size_t(at)) : std::string()));
        }
        if (void* c = D::FirstChild(n)) {
            n = c;
            ++depth;
            continue;
        }
        while (n != top && !D::NextSibling(n)) {
            n = D::Parent(n);
            --depth;
        }
        n = n == top ? nullptr : D::NextSibling(n);
    }
}

void CheckDepth(xml_node doc, std::size_t maxDepth, std::string_view text) {
    if (dom::direct)
        CheckDepthIn<dom::Records>(Ptr(doc), maxDepth, text);
    else
        CheckDepthIn<dom::Library>(Ptr(doc), maxDepth, text);
}

// Does the text hold a comment, a CDATA section or a processing instruction (past the XML
// declaration)? Beside them, white space may be part of a value.
// Looked for by their second character, which a document seldom holds elsewhere: a search for
// '<' would stop at every tag.
bool HasMarkupBesideText(std::string_view t) {
    for (char second : {'!', '?'})
        for (std::size_t p = t.find(second, 1); p != std::string_view::npos; p = t.find(second, p + 1))
            if (t[p - 1] == '<' && (second == '!' || p > 1)) return true;
    return false;
}

// Removes the white space between the elements of each element at or below top that holds
// elements (the layout's indentation), as parse_ws_pcdata_single would; an element of text keeps
// all of its own. Walked without recursion.
xml_node FirstElement(xml_node n) {
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return n;
}

void DropLayoutWhiteSpace(xml_node top) {
    for (xml_node n = top; n;) {
        xml_node first = FirstElement(n.first_child());
        if (first)
            for (xml_node c = n.first_child(), next; c; c = next) {
                next = c.next_sibling();
                if (c.type() == pugi::node_pcdata &&
                    std::string_view(c.value()).find_first_not_of(" \t\r\n") == std::string_view::npos)
                    n.remove_child(c);
            }
        if (first) {
            n = first;
            continue;
        }
        // The next element in document order within top.
        while (n != top && !FirstElement(n.next_sibling())) n = n.parent();
        n = n == top ? xml_node() : FirstElement(n.next_sibling());
    }
}

// Parses source (in any of the accepted encodings) into dom by the rules of XMLIntf.h; true when
// an element name may have a prefix.
bool ParseText(pugi::xml_document& dom, std::string_view source, bool preserveWhiteSpace, std::size_t maxDepth) {
    std::string converted;
    std::string_view text = Utf8Text(source, converted);
    CheckReferences(text);
    const bool prefixedNames = MayHavePrefixedElements(text);
    // White space between a comment, a PI or a CDATA section and the text beside it is part of
    // the value, as the canonical form keeps it: such a text is parsed keeping all white space,
    // and only the layout's is dropped afterwards. The usual document has none of them.
    const bool markup = !preserveWhiteSpace && HasMarkupBesideText(text);
    unsigned opts = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol |
                    pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration | pugi::parse_doctype |
                    pugi::parse_fragment |
                    ((preserveWhiteSpace || markup) ? pugi::parse_ws_pcdata : pugi::parse_ws_pcdata_single);
    pugi::xml_parse_result r = dom.load_buffer(text.data(), text.size(), opts, pugi::encoding_utf8);
    if (!r)
        throw EXMLDocError(std::string("XML document is not well-formed: ") + r.description() + " at " +
                           Where(text, std::size_t(r.offset)));
    CheckTopLevel(dom, text);
    if (markup)
        for (xml_node c = dom.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) DropLayoutWhiteSpace(c);
    CheckDepth(dom, maxDepth, text);
    return prefixedNames;
}

}  // namespace

// Bump allocation for a document's node objects, lists and slot arrays, inline on the common
// path; nothing is given back before the document goes.
class Arena final : public std::pmr::memory_resource {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() override {
        for (void* b : blocks_) std::free(b);
    }

    void* Allocate(std::size_t bytes, std::size_t align) {
        std::uintptr_t p = (reinterpret_cast<std::uintptr_t>(cur_) + align - 1) & ~std::uintptr_t(align - 1);
        if (p + bytes > reinterpret_cast<std::uintptr_t>(end_)) return Grow(bytes, align);
        cur_ = reinterpret_cast<char*>(p + bytes);
        return reinterpret_cast<void*>(p);
    }

private:
    void* do_allocate(std::size_t bytes, std::size_t align) override { return Allocate(bytes, align); }
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    void* Grow(std::size_t bytes, std::size_t align) {
        std::size_t size = std::max(next_, bytes + align);
        next_ = std::min<std::size_t>(next_ * 2, 1u << 20);
        void* block = std::malloc(size);
        if (!block) throw std::bad_alloc();
        blocks_.push_back(block);
        cur_ = static_cast<char*>(block);
        end_ = cur_ + size;
        return Allocate(bytes, align);
    }

    char* cur_ = nullptr;
    char* end_ = nullptr;
    std::size_t next_ = 64 * 1024;
    std::vector<void*> blocks_;
};

struct TXMLNode::OwnRegs {
    std::vector<TXMLChildReg> regs;
    std::list<std::string> strings;
};

struct TXMLDocument::Impl {
    std::deque<std::string> namespaces;  // interned
    std::unique_ptr<pugi::xml_document> dom;
    std::vector<std::unique_ptr<pugi::xml_document>> retired;
    void* graveyard = nullptr;  // removed nodes are kept under this hidden element
    Arena arena;
    std::vector<TXMLNode*> objects;  // those to destroy with the document
    std::vector<TXMLNodeList*> lists;
    TXMLNode* docNode = nullptr;
    struct Binding {
        std::string tag, ns;
        TXMLNodeClass cls;
    };
    std::vector<Binding> bindings;
};

struct XmlImpl {
    using Kind = TXMLNode::Kind;

    static bool IsElementish(const TXMLNode* n) {
        return n->kind_ == Kind::Element || n->kind_ == Kind::Document;
    }

    // obj: the node object of el, when there is one.
    static std::string ElementText(TXMLDocument* doc, xml_node el, TXMLNode* obj) {
        void* f = dom::FirstChild(Ptr(el));
        if (!f) {
            el.append_child(pugi::node_pcdata);
            doc->Touch(obj, Ptr(el));
            return {};
        }
        if (!dom::NextSibling(f)) {
            int t = dom::Type(f);
            if (t == pugi::node_pcdata || t == pugi::node_cdata) {
                const char* v = dom::Value(f);
                std::size_t n = 0;  // most values are short: no call for their length
                while (n < 16 && v[n]) ++n;
                if (n == 16) n += std::strlen(v + 16);
                return std::string(v, n);
            }
        }
        // A value split by a comment, a processing instruction or a CDATA section is read whole,
        // as its signature covers it.
        std::string text;
        if (!AppendText(f, text))
            throw EXMLDocError("Element " + Quoted(el.name()) + " does not contain a single text node");
        return text;
    }

    static void SetElementText(TXMLDocument* doc, xml_node el, TXMLNode* obj, std::string_view value) {
        xml_node f = el.first_child();
        if (!f) {
            f = el.append_child(pugi::node_pcdata);
            doc->Touch(obj, Ptr(el));
        } else if (f.next_sibling() ||
                   (f.type() != pugi::node_pcdata && f.type() != pugi::node_cdata)) {
            throw EXMLDocError("Element " + Quoted(el.name()) +
                               " does not contain a single text node");
        }
        f.set_value(value.data(), value.size());
    }

    static xml_attribute FindAttribute(xml_node el, std::string_view name) {
        for (void* a = dom::FirstAttribute(Ptr(el)); a; a = dom::NextAttribute(a))
            if (NameMatches(dom::AttrName(a), name)) return At(a);
        return {};
    }

    struct Created {
        xml_node el, indent;
    };

    // Creates element name in ns under host, before `before` (null: after the last child).
    // ownerPrefix: a lookup's creation, which takes the owner's prefix for the owner's namespace;
    // otherwise the prefix follows doAutoPrefix.
    static Created CreateElement(TXMLNode* host, xml_node before, std::string_view name,
                                 std::string_view ns, bool ownerPrefix) {
        if (!IsElementish(host))
            throw EXMLDocError("Node " + Quoted(host->NodeName()) + " cannot hold child elements");
        TXMLDocument* doc = host->doc_;
        xml_node parent = El(host->dom_);
        bool autoPrefix = (doc->options_ & doAutoPrefix) != 0;
        std::string qname, declName, declValue;
        bool declare = false;
        std::string prefix;
        if (name.find(':') != std::string_view::npos) {
            qname = name;
            std::string_view p = name.substr(0, name.find(':'));
            if (!ns.empty() && !SameNamespace(ResolvePrefix(parent, p), ns)) {
                declare = true;
                declName = "xmlns:" + std::string(p);
                declValue = ns;
            }
        } else if (host->kind_ == Kind::Element && SameNamespace(ns, host->OwnNamespace()) &&
                   (ownerPrefix || autoPrefix || host->OwnPrefix().empty())) {
            std::string_view p = host->OwnPrefix();
            if (!p.empty()) qname.assign(p).push_back(':');
            qname.append(name);
        } else if (autoPrefix && !ns.empty() && PrefixFor(parent, ns, prefix)) {
            qname = prefix + ":" + std::string(name);
        } else {
            qname = name;
            if (!SameNamespace(ResolvePrefix(parent, ""), ns)) {
                declare = true;
                declName = "xmlns";
                declValue = ns;
            }
        }
        if (host->depth_ >= doc->maxDepth_)
            throw EXMLDocError("Element " + Quoted(name) + " refused: it would be nested deeper than " +
                               std::to_string(doc->maxDepth_) + " levels");
        bool indent = (doc->options_ & doNodeAutoIndent) && host->kind_ == Kind::Element;
        std::string_view indentText = indent ? doc->Indentation(host->depth_) : std::string_view();
        Created c;
        if (!before) {
            if (indent) {
                c.indent = parent.append_child(pugi::node_pcdata);
                c.indent.set_value(indentText.data(), indentText.size());
            }
            c.el = parent.append_child(qname.c_str());
        } else {
            c.el = parent.insert_child_before(qname.c_str(), before);
            if (indent) {
                c.indent = parent.insert_child_after(pugi::node_pcdata, c.el);
                c.indent.set_value(indentText.data(), indentText.size());
            }
        }
        if (declare) c.el.append_attribute(declName.c_str()).set_value(declValue.c_str());
        if (qname.find(':') != std::string::npos) doc->prefixedNames_ = true;
        return c;
    }

    static TXMLNodeList::Slot ElementSlot(xml_node n, TXMLNode* obj = nullptr) {
        void* d = Ptr(n);
        int type = dom::Type(d);
        if (type != pugi::node_element) return {d, obj, "", "", 0, TXMLNodeList::kNoName, type};
        return MakeSlot(d, obj, dom::Name(d), type);
    }
    static TXMLNodeList::Slot AttributeSlot(xml_attribute a, TXMLNode* obj = nullptr) {
        return MakeSlot(Ptr(a), obj, dom::AttrName(Ptr(a)), -1);
    }
    // The slot of a named node: local name after the first ':', its first 8 bytes as the key.
    static TXMLNodeList::Slot MakeSlot(void* dom, TXMLNode* obj, const char* name, int type) {
        std::uint64_t key = 0;
        std::size_t i = 0;
        for (;; ++i) {
            unsigned char c = static_cast<unsigned char>(name[i]);
            if (c == 0 || c == ':') break;
            if (i < 8) key |= std::uint64_t(c) << (8 * i);
        }
        if (name[i] == 0) return {dom, obj, name, name, key, std::uint32_t(i), type};
        const char* local = name + i + 1;  // after the first ':'; later ones belong to the local name
        std::size_t n = std::strlen(local);
        return {dom, obj, name, local, NameKey(local, n), std::uint32_t(n), type};
    }

    // Local name of a slot equals name (which has no ':').
    static bool SlotLocalIs(const TXMLNodeList::Slot& s, std::string_view name, std::uint64_t key) {
        std::size_t n = name.size();
        return s.key == key && s.localLen == n &&
               (n <= 8 || std::memcmp(s.local + 8, name.data() + 8, n - 8) == 0);
    }

    // Qualified or local name of a slot equals name.
    static bool SlotNamed(const TXMLNodeList::Slot& s, std::string_view name) {
        std::size_t n = name.size();
        if (s.localLen == n && std::memcmp(s.local, name.data(), n) == 0) return true;
        if (s.local == s.name) return false;
        return s.localLen + std::size_t(s.local - s.name) == n && std::memcmp(s.name, name.data(), n) == 0;
    }

    // The namespace of the element in slot s, a child of host.
    static std::string_view SlotNamespace(const TXMLNodeList::Slot& s, TXMLNode* host) {
        std::string_view prefix =
            s.local == s.name ? std::string_view() : std::string_view(s.name, std::size_t(s.local - s.name - 1));
        if (dom::FirstAttribute(s.dom))
            if (const char* d = OwnDeclaration(El(s.dom), prefix)) return d;
        if (host->kind_ == Kind::Element && prefix.size() == host->prefixLen_ &&
            (prefix.empty() || std::memcmp(prefix.data(), host->qname_, prefix.size()) == 0))
            return host->OwnNamespace();  // the prefix the parent uses, so the parent's namespace
        return ResolvePrefix(El(dom::Parent(s.dom)), prefix);
    }

    static void MarkChanged(TXMLNodeList& l) {
        TXMLDocument* d = l.owner_->doc_;
        *l.changed_ = ++d->gen_;
        l.stamp_ = d->gen_;
        l.version_ = ++d->versionSeq_;
    }

    static const TXMLNodeList::Slot& LeafSlot(TXMLNode* host, std::string_view name);
    static void* FindChild(TXMLNode* host, std::string_view name, std::string_view ns);
    static inline char undecided;  // FindChild's answer when the walk cannot answer for the list
    static void* AppendAbsent(TXMLNode* host, std::string_view name, std::string_view ns);
    static TXMLNode* NewElementObject(TXMLNode* host, const TXMLNodeList::Slot& s);
    static TXMLNode* KeptChild(TXMLNode* host, void* dom);
    static TXMLNode* ChildObject(TXMLNode* host, void* dom, std::string_view name);
    template <class D>
    static void* FindChildIn(TXMLNode* host, std::string_view name, std::string_view ns);

    static TXMLNodeList* NewList(TXMLNode* host, bool attributes) {
        auto& arena = host->doc_->impl_->arena;
        void* memory = arena.Allocate(sizeof(TXMLNodeList), alignof(TXMLNodeList));
        auto* list = new (memory) TXMLNodeList(host, attributes, &arena);
        host->doc_->impl_->lists.push_back(list);
        return list;
    }
    // Drops a node's child list to rebuild it under new registrations; the node objects it made
    // stay alive, and the next list makes new ones for the same DOM nodes.
    static void DropChildList(TXMLNode* h) {
        bool objects = h->kept_ != nullptr;
        h->kept_ = nullptr;
        if (h->children_)
            for (const TXMLNodeList::Slot& s : h->children_->slots_) objects = objects || s.obj;
        if (objects) h->doc_->ShareStamps();
        DropList(h->children_);
    }
    static void DropList(TXMLNodeList*& list) {
        if (list) list->dropped_ = true;  // nothing to free: it stays in the arena
        list = nullptr;
    }

    static xml_node Graveyard(TXMLDocument* doc) {
        auto& impl = *doc->impl_;
        if (!impl.graveyard) impl.graveyard = Ptr(impl.dom->append_child("vs-removed-nodes"));
        return El(impl.graveyard);
    }
};

// ===================================================================== TXMLNodeList

TXMLNodeList::TXMLNodeList(TXMLNode* owner, bool attributes, std::pmr::memory_resource* memory)
    : owner_(owner), attributes_(attributes), slots_(memory) {}


void TXMLNodeList::SlotArray::Reallocate(std::size_t n) {
    auto* d = static_cast<Slot*>(memory_->allocate(n * sizeof(Slot), alignof(Slot)));
    if (size_) std::memcpy(static_cast<void*>(d), data_, size_ * sizeof(Slot));
    data_ = d;
    capacity_ = std::uint32_t(n);
}

void TXMLNodeList::SlotArray::insert(std::size_t at, const Slot& s) {
    if (size_ == capacity_) Reallocate(capacity_ ? std::size_t(capacity_) * 2 : 4);
    std::memmove(static_cast<void*>(data_ + at + 1), data_ + at, (size_ - at) * sizeof(Slot));
    data_[at] = s;
    ++size_;
}

void TXMLNodeList::SlotArray::erase(std::size_t at) {
    std::memmove(static_cast<void*>(data_ + at), data_ + at + 1, (size_ - at - 1) * sizeof(Slot));
    --size_;
}

const void* TXMLNodeList::Key() const {
    return attributes_ ? static_cast<const char*>(owner_->dom_) + 1 : owner_->dom_;
}

void TXMLNodeList::Ensure() {
    if (built_ && *changed_ <= stamp_) return;
    TXMLDocument* d = owner_->doc_;
    if (!changed_) changed_ = d->sharedStamps_ ? d->ChangeStampFor(Key()) : &ownStamp_;
    Rebuild();
    built_ = true;
    stamp_ = d->gen_;
    version_ = ++d->versionSeq_;
}

void TXMLNodeList::Rebuild() {
    TXMLNode* kept = attributes_ ? nullptr : owner_->kept_;
    bool anyObject = kept != nullptr;
    for (const Slot& s : slots_)
        if (s.obj) {
            anyObject = true;
            break;
        }
    // Node objects already made keep their DOM nodes; the first build has none to keep.
    SlotArray old(slots_.memory());
    if (anyObject) {
        std::swap(old, slots_);
        slots_.reserve(old.size() + 4);
    } else {
        slots_.clear();
    }
    std::size_t j = 0;
    auto objectOf = [&](void* dom) -> TXMLNode* {
        if (!anyObject) return nullptr;
        if (j < old.size() && old[j].dom == dom) return old[j++].obj;
        for (std::size_t k = 0; k < old.size(); ++k)
            if (old[k].dom == dom) {
                j = k + 1;
                return old[k].obj;
            }
        for (TXMLNode* o = kept; o; o = o->nextKept_)
            if (o->dom_ == dom) return o;
        return nullptr;
    };
    if (!XmlImpl::IsElementish(owner_)) return;
    void* n = owner_->dom_;
    if (attributes_) {
        for (void* a = dom::FirstAttribute(n); a; a = dom::NextAttribute(a))
            slots_.push_back(XmlImpl::MakeSlot(a, objectOf(a), dom::AttrName(a), -1));
    } else {
        void* grave = owner_->kind_ == TXMLNode::Kind::Document ? owner_->doc_->impl_->graveyard : nullptr;
        if (slots_.capacity() < 16) slots_.reserve(16);
        for (void* c = dom::FirstChild(n); c; c = dom::NextSibling(c)) {
            if (c == grave) continue;
            int type = dom::Type(c);
            if (type == pugi::node_element)
                slots_.push_back(XmlImpl::MakeSlot(c, objectOf(c), dom::Name(c), type));
            else
                slots_.push_back({c, objectOf(c), "", "", 0, kNoName, type});
        }
        owner_->kept_ = nullptr;  // the slots hold them now
    }
}

TXMLNode* TXMLNodeList::Materialize(std::size_t index) {
    if (TXMLNode* o = slots_[index].obj) return o;
    TXMLDocument* d = owner_->doc_;
    const Slot& s = slots_[index];
    void* dom = s.dom;
    std::ptrdiff_t prefixLen = s.local == s.name ? 0 : s.local - s.name - 1;
    TXMLNode* obj;
    if (attributes_) {
        obj = d->NewNodeObject(&kNodeClass<TXMLNode>, dom, owner_, int(TXMLNode::Kind::Attribute), nullptr,
                               prefixLen);
    } else if (s.type == pugi::node_element) {
        obj = XmlImpl::NewElementObject(owner_, s);
    } else {
        obj = d->NewNodeObject(&kNodeClass<TXMLNode>, dom, owner_, int(TXMLNode::Kind::Other), nullptr, 0);
    }
    slots_[index].obj = obj;
    return obj;
}

int TXMLNodeList::FindIndex(std::string_view name, std::string_view ns) {
    Ensure();
    if (!HasColon(name)) {
        // The usual case: a plain name can only equal a local name.
        const std::uint64_t key = NameKey(name.data(), name.size());
        const Slot* b = slots_.data();
        const Slot* e = b + slots_.size();
        for (const Slot* s = b; s != e; ++s) {
            if (!XmlImpl::SlotLocalIs(*s, name, key)) continue;
            if (attributes_ || NamespaceAccepts(ns, XmlImpl::SlotNamespace(*s, owner_), owner_->nsRule_))
                return int(s - b);
        }
        return -1;
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (attributes_) {
            if (XmlImpl::SlotNamed(s, name)) return int(i);
            continue;
        }
        if (s.type != pugi::node_element || !XmlImpl::SlotNamed(s, name)) continue;
        if (NamespaceAccepts(ns, XmlImpl::SlotNamespace(s, owner_), owner_->nsRule_)) return int(i);
    }
    return -1;
}

int TXMLNodeList::LookupOrCreate(std::string_view name, std::string_view ns) {
    int i = FindIndex(name, ns);
    if (i >= 0) return i;
    if (!owner_->AutoCreate()) NotFound(name);
    if (attributes_) {
        if (owner_->kind_ != TXMLNode::Kind::Element) NotFound(name);
        xml_attribute a = El(owner_->dom_).append_attribute(std::string(name).c_str());
        slots_.push_back(XmlImpl::AttributeSlot(a));
        XmlImpl::MarkChanged(*this);
        return int(slots_.size()) - 1;
    }
    return InsertElement(-1, name, ns, true);
}

int TXMLNodeList::InsertElement(int index, std::string_view name, std::string_view ns,
                                bool ownerPrefix) {
    if (attributes_) throw EXMLDocError("Elements cannot be added to an attribute list");
    Ensure();
    int count = int(slots_.size());
    if (index < -1 || index > count) IndexError(index);
    if (index == count) index = -1;
    xml_node before = index < 0 ? xml_node() : El(slots_[std::size_t(index)].dom);
    XmlImpl::Created c = XmlImpl::CreateElement(owner_, before, name, ns, ownerPrefix);
    int pos;
    if (index < 0) {
        if (c.indent) slots_.push_back(XmlImpl::ElementSlot(c.indent));
        slots_.push_back(XmlImpl::ElementSlot(c.el));
        pos = int(slots_.size()) - 1;
    } else {
        slots_.insert(std::size_t(index), XmlImpl::ElementSlot(c.el));
        if (c.indent) slots_.insert(std::size_t(index) + 1, XmlImpl::ElementSlot(c.indent));
        pos = index;
    }
    XmlImpl::MarkChanged(*this);
    return pos;
}

void TXMLNodeList::RemoveAt(std::size_t index) {
    TXMLDocument* d = owner_->doc_;
    void* dom = slots_[index].dom;
    xml_node grave = XmlImpl::Graveyard(d);
    if (attributes_) {
        // pugixml frees a removed attribute: keep a copy and point its node objects at it.
        xml_attribute a = At(dom);
        xml_attribute kept = grave.append_copy(a);
        for (TXMLNode* o : d->impl_->objects)
            if (o->dom_ == dom) {
                o->dom_ = Ptr(kept);
                o->qname_ = kept.name();
            }
        El(owner_->dom_).remove_attribute(a);
    } else {
        grave.append_move(El(dom));
    }
    slots_.erase(index);
    XmlImpl::MarkChanged(*this);
}

int TXMLNodeList::Count() {
    Ensure();
    return int(slots_.size());
}

IXMLNodePtr TXMLNodeList::Nodes(int index) {
    Ensure();
    if (index < 0 || index >= int(slots_.size())) IndexError(index);
    return owner_->Share(Materialize(std::size_t(index)));
}

IXMLNodePtr TXMLNodeList::Nodes(std::string_view name) {
    std::string_view ns = attributes_ ? std::string_view() : owner_->OwnNamespace();
    if (!built_ && !attributes_) {
        void* c = XmlImpl::FindChild(owner_, name, ns);
        if (c != &XmlImpl::undecided)
            return owner_->Share(XmlImpl::ChildObject(owner_, c ? c : XmlImpl::AppendAbsent(owner_, name, ns), name));
    }
    return owner_->Share(Materialize(std::size_t(LookupOrCreate(name, ns))));
}

IXMLNodePtr TXMLNodeList::FindNode(std::string_view name) {
    return FindNode(name, attributes_ ? std::string_view() : owner_->OwnNamespace());
}

IXMLNodePtr TXMLNodeList::FindNode(std::string_view name, std::string_view namespaceURI) {
    if (!built_ && !attributes_) {
        void* c = XmlImpl::FindChild(owner_, name, namespaceURI);
        if (c != &XmlImpl::undecided) return c ? owner_->Share(XmlImpl::ChildObject(owner_, c, name)) : nullptr;
    }
    int i = FindIndex(name, namespaceURI);
    return i < 0 ? nullptr : owner_->Share(Materialize(std::size_t(i)));
}

int TXMLNodeList::IndexOf(std::string_view name) {
    return FindIndex(name, attributes_ ? std::string_view() : owner_->OwnNamespace());
}

int TXMLNodeList::IndexOf(const IXMLNodePtr& node) {
    auto* n = dynamic_cast<TXMLNode*>(node.get());
    if (!n) return -1;
    Ensure();
    const std::size_t count = slots_.size();
    // A walk from sibling to sibling asks for the node after the last one found.
    for (std::size_t i : {std::size_t(lastFound_) + 1, std::size_t(lastFound_)})
        if (i < count && slots_[i].dom == n->dom_) {
            lastFound_ = std::uint32_t(i);
            return int(i);
        }
    for (std::size_t i = 0; i < count; ++i)
        if (slots_[i].dom == n->dom_) {
            lastFound_ = std::uint32_t(i);
            return int(i);
        }
    return -1;
}

IXMLNodePtr TXMLNodeList::First() { return Count() ? Nodes(0) : nullptr; }
IXMLNodePtr TXMLNodeList::Last() { return Count() ? Nodes(Count() - 1) : nullptr; }

void TXMLNodeList::Delete(int index) {
    Ensure();
    if (index < 0 || index >= int(slots_.size())) IndexError(index);
    RemoveAt(std::size_t(index));
}

int TXMLNodeList::Remove(const IXMLNodePtr& node) {
    int i = IndexOf(node);
    if (i >= 0) RemoveAt(std::size_t(i));
    return i;
}

void TXMLNodeList::Clear() {
    Ensure();
    while (!slots_.empty()) RemoveAt(slots_.size() - 1);
}

// ===================================================================== TXMLNode

TXMLNode::TXMLNode() = default;
TXMLNode::~TXMLNode() {
    XmlImpl::DropList(children_);
    XmlImpl::DropList(attributes_);
}

std::shared_ptr<TXMLDocument> TXMLNode::SharedDocument() const {
    if (doc_) {
        try {
            return doc_->shared_from_this();  // one reference count step, no weak copy
        } catch (const std::bad_weak_ptr&) {
        }
    }
    throw EXMLDocError("XML document is not held by a shared pointer");
}

IXMLNodePtr TXMLNode::Share(TXMLNode* node) {
    if (!node) return nullptr;
    return IXMLNodePtr(SharedDocument(), static_cast<IXMLNode*>(node));
}

bool TXMLNode::AutoCreate() const { return (doc_->options_ & doNodeAutoCreate) != 0; }

std::string_view TXMLNode::ResolveNamespace() {
    TXMLNode* h = Host();
    if (!h->nsKnown_) {
        switch (h->kind_) {
        case Kind::Element: {
            std::string_view prefix = h->OwnPrefix();
            xml_node el = El(h->dom_);
            if (const char* d = OwnDeclaration(el, prefix))
                h->ns_ = doc_->Intern(d);
            else if (h->parent_ && h->parent_->kind_ == Kind::Element && h->parent_->Host()->nsKnown_ &&
                     h->parent_->OwnPrefix() == prefix)
                h->ns_ = h->parent_->Host()->ns_;  // the namespace in scope, as the parent uses it
            else  // walks the DOM: asking the parent would recurse once per unresolved ancestor
                h->ns_ = doc_->Intern(ResolvePrefix(el.parent(), prefix));
            break;
        }
        case Kind::Attribute: {
            const char* n = At(h->dom_).name();
            std::string_view p = PrefixOf(n);
            if (std::strcmp(n, "xmlns") == 0 || p == "xmlns")
                h->ns_ = kXmlnsNamespace;
            else if (!p.empty() && h->parent_)
                h->ns_ = doc_->Intern(ResolvePrefix(El(h->parent_->dom_), p));
            break;
        }
        default:
            break;
        }
        h->nsKnown_ = true;
    }
    return h->ns_;
}

std::string_view TXMLNode::OwnPrefix() { return std::string_view(qname_, prefixLen_); }

TXMLNodeClass TXMLNode::ClassFor(const void* childSlot) {
    TXMLNode* h = Host();
    const auto& slot = *static_cast<const TXMLNodeList::Slot*>(childSlot);
    std::string_view childNs;
    bool known = false;
    for (std::uint32_t i = 0; i < h->regCount_; ++i) {
        const TXMLChildReg& r = h->regs_[i];
        if (r.Tag.size() == slot.localLen) {
            std::size_t n = r.Tag.size();
            if (NameKey(r.Tag.data(), n) != slot.key ||
                (n > 8 && std::memcmp(r.Tag.data() + 8, slot.local + 8, n - 8) != 0)) {
                if (slot.local == slot.name || !XmlImpl::SlotNamed(slot, r.Tag)) continue;
            }
        } else if (slot.local == slot.name || !XmlImpl::SlotNamed(slot, r.Tag)) {
            continue;
        }
        if (!known) {
            // A plain child without attributes of a plain element: in the element's namespace.
            if (slot.local == slot.name && h->kind_ == Kind::Element && h->prefixLen_ == 0 &&
                !dom::FirstAttribute(slot.dom))
                childNs = h->OwnNamespace();
            else
                childNs = XmlImpl::SlotNamespace(slot, h);
            known = true;
        }
        std::string_view ns = r.NamespaceURI ? std::string_view(r.NamespaceURI) : h->OwnNamespace();
        if (NamespaceAccepts(ns, childNs, h->nsRule_)) return r.Class;
    }
    return &kNodeClass<TXMLNode>;
}

std::string TXMLNode::NodeName() {
    switch (kind_) {
    case Kind::Element:
        return El(dom_).name();
    case Kind::Attribute:
        return At(dom_).name();
    case Kind::Document:
        return "#document";
    case Kind::Other:
        break;
    }
    xml_node n = El(dom_);
    switch (n.type()) {
    case pugi::node_pcdata:
        return "#text";
    case pugi::node_cdata:
        return "#cdata-section";
    case pugi::node_comment:
        return "#comment";
    default:
        return n.name();
    }
}

std::string TXMLNode::LocalName() {
    if (kind_ == Kind::Element) return LocalOf(El(dom_).name());
    if (kind_ == Kind::Attribute) return LocalOf(At(dom_).name());
    return NodeName();
}

std::string TXMLNode::Prefix() { return std::string(OwnPrefix()); }

std::string TXMLNode::NamespaceURI() { return std::string(OwnNamespace()); }

TNodeType TXMLNode::NodeType() {
    switch (kind_) {
    case Kind::Element:
        return ntElement;
    case Kind::Attribute:
        return ntAttribute;
    case Kind::Document:
        return ntDocument;
    case Kind::Other:
        break;
    }
    switch (El(dom_).type()) {
    case pugi::node_pcdata:
        return ntText;
    case pugi::node_cdata:
        return ntCData;
    case pugi::node_comment:
        return ntComment;
    case pugi::node_pi:
    case pugi::node_declaration:
        return ntProcessingInstr;
    case pugi::node_doctype:
        return ntDocType;
    default:
        return ntReserved;
    }
}

std::string TXMLNode::Text() {
    switch (kind_) {
    case Kind::Element:
        return XmlImpl::ElementText(doc_, El(dom_), this);
    case Kind::Attribute:
        return At(dom_).value();
    case Kind::Document:
        return {};
    case Kind::Other:
        break;
    }
    return El(dom_).value();
}

void TXMLNode::SetText(std::string_view value) {
    switch (kind_) {
    case Kind::Element:
        XmlImpl::SetElementText(doc_, El(dom_), this, value);
        return;
    case Kind::Attribute:
        At(dom_).set_value(value.data(), value.size());
        return;
    case Kind::Document:
        throw EXMLDocError("The document node holds no text");
    case Kind::Other:
        El(dom_).set_value(value.data(), value.size());
        return;
    }
}

bool TXMLNode::IsTextElement() {
    if (kind_ != Kind::Element) return false;
    bool text = false;
    for (void* c = dom::FirstChild(dom_); c; c = dom::NextSibling(c)) {
        switch (dom::Type(c)) {
        case pugi::node_pcdata:
        case pugi::node_cdata:
            text = true;
            break;
        case pugi::node_comment:
        case pugi::node_pi:
            break;
        default:
            return false;
        }
    }
    return text;
}

bool TXMLNode::HasChildNodes() {
    return XmlImpl::IsElementish(this) && El(dom_).first_child();
}

TXMLNodeList& TXMLNode::ChildNodes() {
    TXMLNode* h = Host();
    if (!h->children_) h->children_ = XmlImpl::NewList(h, false);
    return *h->children_;
}

TXMLNodeList& TXMLNode::AttributeNodes() {
    TXMLNode* h = Host();
    if (!h->attributes_) h->attributes_ = XmlImpl::NewList(h, true);
    return *h->attributes_;
}

bool TXMLNode::HasAttribute(std::string_view name) {
    return kind_ == Kind::Element && XmlImpl::FindAttribute(El(dom_), name);
}

std::string TXMLNode::GetAttribute(std::string_view name) {
    if (kind_ != Kind::Element) return {};
    xml_attribute a = XmlImpl::FindAttribute(El(dom_), name);
    return a ? a.value() : std::string();
}

void TXMLNode::SetAttribute(std::string_view name, std::string_view value) { SetAttrText(name, value); }

std::string TXMLNode::ChildValue(std::string_view name) { return LeafText(name); }

void TXMLNode::SetChildValue(std::string_view name, std::string_view value) { SetLeafText(name, value); }

// When the local name of the element named q (after its first ':') equals name, a plain name:
// the length of q's prefix (0 for none); otherwise -1.
inline std::ptrdiff_t LocalNameMatch(const char* q, std::string_view name) {
    const char* s = name.data();
    std::size_t n = name.size(), i = 0;
    while (i < n && q[i] == s[i]) ++i;
    if (i == n && q[i] == '\0') return 0;
    // q[0..i) has no ':' (name has none): the rest tells whether q has a prefix.
    const char* p = q + i;
    while (*p != ':')
        if (*p++ == '\0') return -1;
    const char* l = p + 1;
    for (std::size_t k = 0; k < n; ++k)
        if (l[k] != s[k]) return -1;
    return l[n] == '\0' ? p - q : -1;
}

// A look-up on an element whose child list is not built: the first child element that the list
// would find for name in ns, walking the DOM; nullptr when there is none.
template <class D>
void* XmlImpl::FindChildIn(TXMLNode* host, std::string_view name, std::string_view ns) {
    // A child without attributes and without a prefix, under an element without a prefix, is in
    // the element's namespace (asked for only on a match, as the list asks).
    const bool plainHost = host->kind_ == TXMLNode::Kind::Element && host->prefixLen_ == 0;
    if (!host->doc_->prefixedNames_) {
        // No element name has a prefix: the local name is the whole name.
        const char* s = name.data();
        std::size_t n = name.size();
        for (void* c = D::FirstChild(host->dom_); c; c = D::NextSibling(c)) {
            if (D::Type(c) != pugi::node_element) continue;
            const char* q = D::Name(c);
            std::size_t i = 0;
            while (i < n && q[i] == s[i]) ++i;
            if (i != n || q[n] != '\0') continue;
            if (plainHost && !D::FirstAttribute(c)) {
                if (NamespaceAccepts(ns, host->OwnNamespace(), host->nsRule_)) return c;
                continue;
            }
            TXMLNodeList::Slot slot{c, nullptr, q, q, 0, 0, pugi::node_element};
            if (NamespaceAccepts(ns, SlotNamespace(slot, host), host->nsRule_)) return c;
        }
        return nullptr;
    }
    for (void* c = D::FirstChild(host->dom_); c; c = D::NextSibling(c)) {
        if (D::Type(c) != pugi::node_element) continue;
        const char* q = D::Name(c);
        std::ptrdiff_t prefix = LocalNameMatch(q, name);
        if (prefix < 0) continue;
        TXMLNodeList::Slot s{c, nullptr, q, prefix ? q + prefix + 1 : q, 0, 0, pugi::node_element};
        if (NamespaceAccepts(ns, SlotNamespace(s, host), host->nsRule_)) return c;
    }
    return nullptr;
}

// &undecided when the walk cannot answer for the list (a prefixed name; not an element).
void* XmlImpl::FindChild(TXMLNode* host, std::string_view name, std::string_view ns) {
    if (host->kind_ != Kind::Element || HasColon(name)) return &undecided;
    return dom::direct ? FindChildIn<dom::Records>(host, name, ns) : FindChildIn<dom::Library>(host, name, ns);
}

// An absent child element looked up on an element whose child list is not built: created as the
// list would create it, after the last child; the list finds it there once it is built.
void* XmlImpl::AppendAbsent(TXMLNode* host, std::string_view name, std::string_view ns) {
    if (!host->AutoCreate()) NotFound(name);
    Created c = CreateElement(host, xml_node(), name, ns, true);
    host->doc_->Touch(host, host->dom_);
    return Ptr(c.el);
}

// The node object of the element in slot s, a child of host.
TXMLNode* XmlImpl::NewElementObject(TXMLNode* host, const TXMLNodeList::Slot& s) {
    TXMLDocument* d = host->doc_;
    TXMLNodeClass cls = host->kind_ == Kind::Document ? d->RootClassFor(s.dom) : host->ClassFor(&s);
    std::ptrdiff_t prefixLen = s.local == s.name ? 0 : s.local - s.name - 1;
    return d->NewNodeObject(cls, s.dom, host, int(Kind::Element), nullptr, prefixLen);
}

// The node object made for dom, a child element of host, while host's child list is not built;
// nullptr when none was made.
TXMLNode* XmlImpl::KeptChild(TXMLNode* host, void* dom) {
    for (TXMLNode* o = host->kept_; o; o = o->nextKept_)
        if (o->dom_ == dom) return o;
    return nullptr;
}

// The node object of dom, a child element of host found (or made) by the name name, while host's
// child list is not built: made once and kept by host.
TXMLNode* XmlImpl::ChildObject(TXMLNode* host, void* dom, std::string_view name) {
    if (TXMLNode* o = KeptChild(host, dom)) return o;
    TXMLNodeList::Slot s;
    if (!host->doc_->prefixedNames_) {  // the element's name is name itself
        const char* q = dom::Name(dom);
        s = {dom, nullptr, q, q, NameKey(name.data(), name.size()), std::uint32_t(name.size()), pugi::node_element};
    } else {
        s = ElementSlot(El(dom));
    }
    TXMLNode* o = NewElementObject(host, s);
    o->nextKept_ = host->kept_;
    host->kept_ = o;
    return o;
}

// The slot of the leaf element `name` among host's children (found or created).
const TXMLNodeList::Slot& XmlImpl::LeafSlot(TXMLNode* host, std::string_view name) {
    TXMLNodeList& list = host->ChildNodes();
    return list.slots_[std::size_t(list.LookupOrCreate(name, host->OwnNamespace()))];
}

std::string TXMLNode::LeafText(std::string_view name) {
    TXMLNode* h = Host();
    if (h->kind_ != Kind::Element) NotFound(name);
    if (!h->children_ || !h->children_->built_) {
        // No child list yet: walking the DOM is cheaper than building one.
        std::string_view ns = h->OwnNamespace();
        void* el = XmlImpl::FindChild(h, name, ns);
        if (el != &XmlImpl::undecided) {
            if (!el) return XmlImpl::ElementText(doc_, El(XmlImpl::AppendAbsent(h, name, ns)), nullptr);
            // A node object of the leaf can only be one the unbuilt list keeps.
            return XmlImpl::ElementText(doc_, El(el), XmlImpl::KeptChild(h, el));
        }
    }
    const TXMLNodeList::Slot& s = XmlImpl::LeafSlot(h, name);
    return XmlImpl::ElementText(doc_, El(s.dom), s.obj);
}

void TXMLNode::SetLeafText(std::string_view name, std::string_view value) {
    TXMLNode* h = Host();
    if (h->kind_ != Kind::Element) NotFound(name);
    const TXMLNodeList::Slot& s = XmlImpl::LeafSlot(h, name);
    XmlImpl::SetElementText(doc_, El(s.dom), s.obj, value);
}

std::string TXMLNode::AttrText(std::string_view name) {
    TXMLNode* h = Host();
    if (h->kind_ != Kind::Element) NotFound(name);
    xml_node el = El(h->dom_);
    if (xml_attribute a = XmlImpl::FindAttribute(el, name)) return dom::AttrValue(Ptr(a));
    if (!AutoCreate()) NotFound(name);
    el.append_attribute(std::string(name).c_str());
    doc_->Touch(h, static_cast<const char*>(h->dom_) + 1);
    return {};
}

void TXMLNode::SetAttrText(std::string_view name, std::string_view value) {
    TXMLNode* h = Host();
    if (h->kind_ != Kind::Element)
        throw EXMLDocError("Attributes can only be set on elements");
    xml_node el = El(h->dom_);
    std::string n(name);
    xml_attribute a = el.attribute(n.c_str());
    if (!a) {
        a = el.append_attribute(n.c_str());
        doc_->Touch(h, static_cast<const char*>(h->dom_) + 1);
    }
    a.set_value(value.data(), value.size());
}

TXMLNode* TXMLNode::ChildElement(std::string_view name, const char* namespaceURI) {
    TXMLNode* h = Host();
    if (h->kind_ != Kind::Element) NotFound(name);
    std::string_view ns = namespaceURI ? std::string_view(namespaceURI) : h->OwnNamespace();
    if (!h->children_ || !h->children_->built_) {
        void* c = XmlImpl::FindChild(h, name, ns);
        if (c != &XmlImpl::undecided)
            return XmlImpl::ChildObject(h, c ? c : XmlImpl::AppendAbsent(h, name, ns), name);
    }
    TXMLNodeList& l = h->ChildNodes();
    return l.Materialize(std::size_t(l.LookupOrCreate(name, ns)));
}

IXMLNodePtr TXMLNode::AddChild(std::string_view tagName, int index) {
    TXMLNodeList& l = ChildNodes();
    return Share(l.Materialize(std::size_t(l.InsertElement(index, tagName, OwnNamespace(), false))));
}

IXMLNodePtr TXMLNode::AddChildNS(std::string_view tagName, std::string_view namespaceURI, int index) {
    TXMLNodeList& l = ChildNodes();
    return Share(l.Materialize(std::size_t(l.InsertElement(index, tagName, namespaceURI, false))));
}

IXMLNodePtr TXMLNode::ParentNode() {
    TXMLNode* h = Host();
    return h->parent_ ? Share(h->parent_) : nullptr;
}

static IXMLNodePtr Sibling(TXMLNode* self, TXMLNode* parent, bool attribute, int step) {
    if (!parent) return nullptr;
    TXMLNodeList& l = attribute ? parent->AttributeNodes() : parent->ChildNodes();
    int i = l.IndexOf(self->As<IXMLNode>());
    int j = i + step;
    if (i < 0 || j < 0 || j >= l.Count()) return nullptr;
    return l.Nodes(j);
}

IXMLNodePtr TXMLNode::NextSibling() {
    TXMLNode* h = Host();
    return Sibling(h, h->parent_, h->kind_ == Kind::Attribute, 1);
}

IXMLNodePtr TXMLNode::PreviousSibling() {
    TXMLNode* h = Host();
    return Sibling(h, h->parent_, h->kind_ == Kind::Attribute, -1);
}

IXMLDocumentPtr TXMLNode::OwnerDocument() { return SharedDocument(); }

void TXMLNode::RegisterChildNode(std::string_view tagName, TXMLNodeClass cls,
                                 std::string_view namespaceURI) {
    TXMLNode* h = Host();
    if (!h->ownRegs_) {
        h->ownRegs_ = std::make_unique<OwnRegs>();
        if (h->cls_ && h->cls_->TrivialMembers) doc_->impl_->objects.push_back(h);  // now it has
        h->ownRegs_->regs.assign(h->regs_, h->regs_ + h->regCount_);
    }
    OwnRegs& o = *h->ownRegs_;
    std::string ns(namespaceURI.empty() ? h->OwnNamespace() : namespaceURI);
    auto same = [&](const TXMLChildReg& r) {
        std::string_view rns = r.NamespaceURI ? std::string_view(r.NamespaceURI) : h->OwnNamespace();
        return r.Tag == tagName && SameNamespace(rns, ns);
    };
    const std::string& tag = o.strings.emplace_back(tagName);
    const std::string& nss = o.strings.emplace_back(ns);
    bool replaced = false;
    for (TXMLChildReg& r : o.regs)
        if (same(r)) {
            r.Class = cls;
            replaced = true;
            break;
        }
    if (!replaced) o.regs.push_back({tag, nss.c_str(), cls});
    h->regs_ = o.regs.data();
    h->regCount_ = std::uint32_t(o.regs.size());
    XmlImpl::DropChildList(h);
}

void TXMLNode::UseChildRegistrations(const TXMLChildReg* regs, std::size_t count) {
    TXMLNode* h = Host();
    h->ownRegs_.reset();
    h->regs_ = regs;
    h->regCount_ = std::uint32_t(count);
    XmlImpl::DropChildList(h);
}

TXMLNode* TXMLNode::CreateCollection(TXMLNodeClass cls, TXMLIntfTest itemIntf,
                                     std::string_view itemTag, const char* itemNamespaceURI) {
    TXMLNode* h = Host();
    TXMLNode* n = doc_->NewNodeObject(cls, h->dom_, h->parent_, int(h->kind_), h);
    auto* c = n->isCollection_ ? static_cast<TXMLNodeCollection*>(n) : nullptr;
    if (!c) throw EXMLDocError("A list class must derive from TXMLNodeCollection");
    c->itemTag_ = itemTag;
    c->itemIntf_ = itemIntf;
    if (itemNamespaceURI) {
        c->itemNs_ = itemNamespaceURI;
        c->itemNsSet_ = true;
    }
    return n;
}

std::string TXMLNode::XML() {
    if (kind_ == Kind::Attribute) {
        xml_attribute a = At(dom_);
        pugi::xml_document tmp;
        tmp.append_child("a").append_attribute(a.name()).set_value(a.value());
        StringWriter w;
        tmp.first_child().print(w, "", pugi::format_raw);
        std::string s = w.out;  // <a name="value"/>
        return s.substr(3, s.size() - 5);
    }
    StringWriter w;
    if (kind_ == Kind::Document) {
        void* grave = doc_->impl_->graveyard;
        for (xml_node c = El(dom_).first_child(); c; c = c.next_sibling())
            if (Ptr(c) != grave) c.print(w, "", pugi::format_raw, pugi::encoding_utf8);
    } else {
        El(dom_).print(w, "", pugi::format_raw, pugi::encoding_utf8);
    }
    return w.out;
}

// ===================================================================== TXMLNodeCollection

void TXMLNodeCollection::EnsureItems() {
    TXMLNode* h = Host();
    TXMLNodeList& l = h->ChildNodes();
    l.Ensure();
    if (itemsBuilt_ && itemsVersion_ == l.version_) return;
    items_.clear();
    std::string_view ns = itemNsSet_ ? std::string_view(itemNs_) : h->OwnNamespace();
    bool tagPrefixed = itemTag_.find(':') != std::string::npos;
    const char* tagLocal = LocalOf(itemTag_.c_str());
    for (std::size_t i = 0; i < l.slots_.size(); ++i) {
        const TXMLNodeList::Slot& sl = l.slots_[i];
        if (sl.type != pugi::node_element) continue;
        bool match;
        if (!tagPrefixed && sl.local == sl.name)
            match = itemTag_ == sl.name;
        else
            match = std::strcmp(sl.local, tagLocal) == 0 &&
                    SameNamespace(XmlImpl::SlotNamespace(sl, h), ns);
        if (!match) continue;
        TXMLNode* obj = l.Materialize(i);
        if (!itemIntf_ || itemIntf_(obj)) items_.push_back(std::uint32_t(i));
    }
    itemsVersion_ = l.version_;
    itemsBuilt_ = true;
}

int TXMLNodeCollection::Count() {
    EnsureItems();
    return int(items_.size());
}

TXMLNode* TXMLNodeCollection::ItemAt(int index) {
    EnsureItems();
    if (index < 0 || index >= int(items_.size())) IndexError(index);
    return Host()->ChildNodes().slots_[items_[std::size_t(index)]].obj;
}

IXMLNodePtr TXMLNodeCollection::Nodes(int index) { return Share(ItemAt(index)); }

void TXMLNodeCollection::Clear() {
    EnsureItems();
    TXMLNodeList& l = Host()->ChildNodes();
    std::vector<std::uint32_t> items = items_;
    for (auto it = items.rbegin(); it != items.rend(); ++it) l.RemoveAt(*it);
}

void TXMLNodeCollection::Delete(int index) {
    ItemAt(index);
    Host()->ChildNodes().RemoveAt(items_[std::size_t(index)]);
}

int TXMLNodeCollection::Remove(const IXMLNodePtr& node) {
    auto* n = dynamic_cast<TXMLNode*>(node.get());
    if (!n) return -1;
    EnsureItems();
    TXMLNodeList& l = Host()->ChildNodes();
    for (std::size_t k = 0; k < items_.size(); ++k)
        if (l.slots_[items_[k]].dom == n->dom_) {
            l.RemoveAt(items_[k]);
            return int(k);
        }
    return -1;
}

TXMLNode* TXMLNodeCollection::AddItem(int index) {
    TXMLNode* h = Host();
    if (itemTag_.empty()) throw EXMLDocError("The collection has no item tag");
    std::string_view ns = itemNsSet_ ? std::string_view(itemNs_) : h->OwnNamespace();
    TXMLNodeList& l = h->ChildNodes();
    return l.Materialize(std::size_t(l.InsertElement(index, itemTag_, ns, false)));
}

std::string TXMLNodeCollection::ItemText(int index) {
    TXMLNode* item = ItemAt(index);
    return XmlImpl::ElementText(doc_, El(item->dom_), item);
}

std::string TXMLNodeCollection::ItemValue(int index) {
    std::string text = ItemText(index);
    if (text.empty())
        throw EVariantTypeCastError("Could not convert variant of type (Null) into type (OleStr)");
    return text;
}

TXMLNode* TXMLNodeCollection::AddTextItem(int index, std::string_view text) {
    TXMLNode* n = AddItem(index);
    XmlImpl::SetElementText(doc_, El(n->dom_), n, text);
    return n;
}

// ===================================================================== TXMLDocument

TXMLDocument::TXMLDocument() : impl_(std::make_unique<Impl>()) {
    static const bool checked = (dom::direct = dom::CheckRecords(), true);
    (void)checked;
}

TXMLDocument::~TXMLDocument() {
    for (auto it = impl_->objects.rbegin(); it != impl_->objects.rend(); ++it) (*it)->~TXMLNode();
}

TXMLNode* TXMLDocument::NewNodeObject(TXMLNodeClass cls, void* dom, TXMLNode* parent, int kind,
                                      TXMLNode* host, std::ptrdiff_t prefixLen) {
    void* memory = impl_->arena.Allocate(cls->Size, cls->Align);
    TXMLNode* n = cls->Create(memory);
    if (!cls->TrivialMembers) impl_->objects.push_back(n);
    n->doc_ = this;
    n->cls_ = cls;
    n->parent_ = parent;
    n->host_ = host;
    n->dom_ = dom;
    n->kind_ = TXMLNode::Kind(kind);
    if (n->kind_ == TXMLNode::Kind::Element) n->qname_ = dom::Name(dom);
    if (n->kind_ == TXMLNode::Kind::Attribute) n->qname_ = dom::AttrName(dom);
    n->prefixLen_ = std::uint32_t(prefixLen >= 0 ? std::size_t(prefixLen) : PrefixOf(n->qname_).size());
    n->depth_ = host ? host->depth_ : parent ? parent->depth_ + (n->kind_ == TXMLNode::Kind::Element) : 0;
    if (host)
        n->nsRule_ = host->nsRule_;
    else if (parent)
        n->nsRule_ = parent->nsRule_;
    n->AfterConstruction();
    return n;
}

// Only nodes that have a list need their changes stamped: nothing else caches the DOM.
constexpr std::size_t kStampFilterBits = 1u << 16;

static std::size_t FilterBit(const void* key) {
    auto k = reinterpret_cast<std::uintptr_t>(key);
    return ((k >> 3) ^ (k >> 19)) & (kStampFilterBits - 1);
}

static std::size_t StampHash(const void* key) {
    auto k = reinterpret_cast<std::uintptr_t>(key);
    k ^= k >> 17;
    k *= 0x9E3779B97F4A7C15ull;
    return std::size_t(k >> 20);
}

void TXMLDocument::Touch(TXMLNode* obj, const void* key) {
    if (!sharedStamps_) {
        // One node object per DOM node: its own lists are the only ones to stamp.
        if (!obj) return;
        TXMLNode* h = obj->Host();
        TXMLNodeList* l = key == h->dom_ ? h->children_ : h->attributes_;
        if (l && l->changed_) *l->changed_ = ++gen_;
        return;
    }
    std::size_t b = FilterBit(key);
    if (stampFilter_.empty() || !((stampFilter_[b >> 6] >> (b & 63)) & 1u)) return;
    std::size_t mask = stamps_.size() - 1;
    for (std::size_t i = StampHash(key) & mask; stamps_[i].key; i = (i + 1) & mask)
        if (stamps_[i].key == key) {
            *stamps_[i].stamp = ++gen_;
            return;
        }
}

std::uint64_t* TXMLDocument::ChangeStampFor(const void* key) {
    if (stampFilter_.empty()) {
        stampFilter_.assign(kStampFilterBits / 64, 0);
        stamps_.assign(1024, StampEntry{nullptr, nullptr});
    }
    if ((stampCount_ + 1) * 2 > stamps_.size()) {
        std::vector<StampEntry> old(stamps_.size() * 2, StampEntry{nullptr, nullptr});
        old.swap(stamps_);
        std::size_t mask = stamps_.size() - 1;
        for (const StampEntry& e : old) {
            if (!e.key) continue;
            std::size_t i = StampHash(e.key) & mask;
            while (stamps_[i].key) i = (i + 1) & mask;
            stamps_[i] = e;
        }
    }
    std::size_t mask = stamps_.size() - 1;
    std::size_t i = StampHash(key) & mask;
    for (; stamps_[i].key; i = (i + 1) & mask)
        if (stamps_[i].key == key) return stamps_[i].stamp;
    void* memory = impl_->arena.Allocate(sizeof(std::uint64_t), alignof(std::uint64_t));
    stamps_[i] = {key, new (memory) std::uint64_t(0)};
    ++stampCount_;
    std::size_t b = FilterBit(key);
    stampFilter_[b >> 6] |= std::uint64_t(1) << (b & 63);
    return stamps_[i].stamp;
}

void TXMLDocument::ShareStamps() {
    if (sharedStamps_) return;
    sharedStamps_ = true;
    for (TXMLNodeList* l : impl_->lists) {
        if (l->dropped_ || !l->changed_) continue;
        std::uint64_t* s = ChangeStampFor(l->Key());
        if (*s < *l->changed_) *s = *l->changed_;
        l->changed_ = s;
    }
}

std::string_view TXMLDocument::Intern(std::string_view ns) {
    for (const std::string& s : impl_->namespaces)
        if (s == ns) return s;
    return impl_->namespaces.emplace_back(ns);
}

// One run serves every level: the indentation of a level is its beginning.
std::string_view TXMLDocument::Indentation(std::size_t depth) {
    std::size_t size = 1 + depth * indent_.size();
    if (indentRun_.empty()) indentRun_ = "\n";
    while (indentRun_.size() < size) indentRun_ += indent_;
    return std::string_view(indentRun_).substr(0, size);
}

void TXMLDocument::RequireActive() {
    if (!active_) throw EXMLDocError("No active document");
}

void TXMLDocument::SetXML(std::string text) {
    SetActive(false);
    source_ = std::move(text);
    fileName_.clear();
    sourced_ = false;  // an empty text is no document yet: activation starts an empty one
}

void TXMLDocument::SetFileName(std::string path) {
    SetActive(false);
    fileName_ = std::move(path);
    source_.clear();
    sourced_ = !fileName_.empty();
}

void TXMLDocument::LoadFromXML(std::string text) {
    SetXML(std::move(text));
    sourced_ = true;  // received text: an empty one is refused
    SetActive(true);
}

void TXMLDocument::LoadFromFile(const std::string& path) {
    SetFileName(path);
    SetActive(true);
}

static std::string ReadFileBytes(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw EXMLDocError("Cannot open XML file " + Quoted(path));
    std::streamoff size = in.tellg();
    if (size < 0) throw EXMLDocError("Cannot read XML file " + Quoted(path));
    if (std::size_t(size) > limit)
        throw EXMLDocError("XML document refused: " + std::to_string(size) +
                           " bytes exceed the limit of " + std::to_string(limit) + " bytes");
    std::string bytes(std::size_t(size), '\0');
    in.seekg(0);
    if (size > 0 && !in.read(bytes.data(), size))
        throw EXMLDocError("Cannot read XML file " + Quoted(path));
    return bytes;
}

void TXMLDocument::SetActive(bool active) {
    if (active == active_) return;
    if (!active) {
        if (impl_->dom) impl_->retired.push_back(std::move(impl_->dom));
        impl_->docNode = nullptr;
        impl_->graveyard = nullptr;
        active_ = false;
        return;
    }
    if (source_.empty() && !fileName_.empty()) source_ = ReadFileBytes(fileName_, maxSize_);
    auto dom = std::make_unique<pugi::xml_document>();
    bool prefixedNames = false;
    if (sourced_ || !source_.empty()) {
        if (source_.empty())
            throw EXMLDocError(fileName_.empty() ? std::string("XML document refused: the text is empty")
                                                 : "XML document refused: the file " + Quoted(fileName_) + " is empty");
        if (source_.size() > maxSize_)
            throw EXMLDocError("XML document refused: " + std::to_string(source_.size()) +
                               " bytes exceed the limit of " + std::to_string(maxSize_) + " bytes");
        prefixedNames = ParseText(*dom, source_, (parseOptions_ & poPreserveWhiteSpace) != 0, maxDepth_);
    }
    impl_->dom = std::move(dom);
    prefixedNames_ = prefixedNames;
    impl_->docNode = nullptr;
    impl_->graveyard = nullptr;
    active_ = true;
}

bool TXMLDocument::AdoptReceivedParse(const std::string& text, std::unique_ptr<pugi::xml_document>& dom) {
    if (!dom || !dom->first_child() || text.empty() || (parseOptions_ & poPreserveWhiteSpace) != 0 ||
        maxSize_ != kDefaultMaxDocumentSize || maxDepth_ != kDefaultMaxDepth || text.size() > maxSize_)
        return false;
    SetXML(text);
    sourced_ = true;
    std::string converted;
    prefixedNames_ = MayHavePrefixedElements(Utf8Text(source_, converted));
    impl_->dom = std::move(dom);
    impl_->docNode = nullptr;
    impl_->graveyard = nullptr;
    active_ = true;
    return true;
}

TXMLNode* TXMLDocument::DocNode() {
    RequireActive();
    if (!impl_->docNode)
        impl_->docNode = NewNodeObject(&kNodeClass<TXMLNode>, Ptr(*impl_->dom), nullptr,
                                       int(TXMLNode::Kind::Document), nullptr);
    return impl_->docNode;
}

TXMLNodeClass TXMLDocument::RootClassFor(void* dom) {
    xml_node el = El(dom);
    for (const auto& b : impl_->bindings)
        if (NameMatches(el.name(), b.tag) &&
            NamespaceAccepts(b.ns, ElementNamespace(el), TXMLNamespaceRule::AnyWhenEmpty))
            return b.cls;
    return &kNodeClass<TXMLNode>;
}

IXMLNodePtr TXMLDocument::DocumentElement() {
    TXMLNode* d = DocNode();
    TXMLNodeList& l = d->ChildNodes();
    l.Ensure();
    for (std::size_t i = l.slots_.size(); i-- > 0;)
        if (l.slots_[i].type == pugi::node_element) return d->Share(l.Materialize(i));
    return nullptr;
}

IXMLNodePtr TXMLDocument::Node() {
    TXMLNode* d = DocNode();
    return d->Share(d);
}

TXMLNodeList& TXMLDocument::ChildNodes() { return DocNode()->ChildNodes(); }

bool TXMLDocument::IsEmptyDoc() { return !active_ || !DocumentElement(); }

IXMLNodePtr TXMLDocument::GetDocBinding(std::string_view tag, TXMLNodeClass cls,
                                        std::string_view namespaceURI) {
    bool replaced = false;
    for (auto& b : impl_->bindings)
        if (b.tag == tag && SameNamespace(b.ns, namespaceURI)) {
            b.cls = cls;
            replaced = true;
        }
    if (!replaced) impl_->bindings.push_back({std::string(tag), std::string(namespaceURI), cls});
    if (active_) {
        if (impl_->docNode) ShareStamps();
        impl_->docNode = nullptr;  // the whole tree is wrapped anew under the binding
    }
    else
        SetActive(true);
    if (!DocumentElement()) DocNode()->ChildNodes().InsertElement(-1, tag, namespaceURI, false);
    return DocumentElement();
}

std::string TXMLDocument::SaveToXML() { return DocNode()->XML(); }

IXMLDocumentPtr NewXMLDocument() { return std::make_shared<TXMLDocument>(); }

IXMLDocumentPtr LoadXMLData(std::string text) {
    auto d = std::make_shared<TXMLDocument>();
    d->LoadFromXML(std::move(text));
    return d;
}

namespace {
std::string ParseReceived(pugi::xml_document& dom, std::string_view text, bool layout) {
    try {
        if (text.empty()) throw EXMLDocError("XML document refused: the text is empty");
        const std::size_t limit = TXMLDocument::kDefaultMaxDocumentSize;
        if (text.size() > limit)
            throw EXMLDocError("XML document refused: " + std::to_string(text.size()) + " bytes exceed the limit of " +
                               std::to_string(limit) + " bytes");
        ParseText(dom, text, layout, TXMLDocument::kDefaultMaxDepth);
        return {};
    } catch (const EXMLDocError& e) {
        dom.reset();
        return e.Message;
    }
}
}  // namespace

std::string ParseReceivedXml(pugi::xml_document& dom, std::string_view text) { return ParseReceived(dom, text, false); }

std::string ParseReceivedXmlWithLayout(pugi::xml_document& dom, std::string_view text) {
    return ParseReceived(dom, text, true);
}

std::string XmlElementText(const pugi::xml_node& el) {
    std::string text;
    if (el.type() != pugi::node_element || !AppendText(Ptr(el.first_child()), text)) return {};
    return text;
}
