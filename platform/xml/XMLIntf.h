#pragma once
// XML DOM with data binding: the interfaces the system's code and the XML bindings use.
//
// A document (IXMLDocument) holds a DOM; every DOM node the code reaches is wrapped by a node
// object (IXMLNode, class TXMLNode or a binding class derived from it). Node objects are owned by
// their document and live until it dies; every pointer handed out (IXMLNodePtr and the binding
// interfaces) shares ownership of the document, so a held node keeps its document alive.
//
// Semantics the bindings rely on:
// - A node's child list and attribute list (TXMLNodeList) are built on first use; each entry
//   gets a node object whose class comes from the node's registrations (RegisterChildNode), else
//   the plain TXMLNode.
// - Lookup of a name N in a child list: the first node, in document order, whose qualified or
//   local name is N (case counts) and whose namespace is the list's (compared without regard to
//   case). A list whose owner has no namespace accepts any namespace under
//   TXMLNamespaceRule::AnyWhenEmpty and only the empty one under ::Exact. Attributes are found by
//   name alone.
// - An absent name under doNodeAutoCreate is created: an element carrying the owner's prefix, in
//   the owner's namespace, appended after the owner's last child (with indentation text beside it
//   under doNodeAutoIndent), or an attribute with an empty value. Without the option the lookup
//   fails with "Node "N" not found".
// - Text of an element: none -> an empty text node is appended and the text is ""; text and CDATA
//   children, with comments and processing instructions among them -> the text and CDATA joined,
//   as canonical XML (and so a signature) reads the value; a child element -> "Element "N" does
//   not contain a single text node". Setting the text takes at most one text or CDATA child, and
//   fails with that message otherwise. IsTextElement: no child element and a text or CDATA child.
// - White space beside a comment, a processing instruction or a CDATA section inside an element
//   of text is part of its value; between the elements of an element that holds elements it is
//   the layout, and kept only under poPreserveWhiteSpace.
// - The namespace of an element lives in the tree as declarations: an element created in a
//   namespace that is not in scope gets the declaring attribute, so the DOM always resolves it.
//
// Parsing refuses document type declarations and entity references other than the five
// predefined ones and character references, never reads anything but the given text, and refuses
// a text larger than MaxDocumentSize. It reads the text in the encoding its byte order mark or
// declaration names (UTF-8, UTF-16, UTF-32, ISO-8859-1, windows-1252, US-ASCII; UTF-8 when none
// is named) and refuses other encodings, bytes that are not in the encoding, characters and
// character references XML does not allow, an empty text or file, content outside the root
// element, and elements nested deeper than MaxDepth (which also bounds elements created later).
// The received text is kept byte for byte (IXMLDocument::XML); SaveToXML serialises the current
// DOM, which auto-creation may have changed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/SysUtils.h"

VS_RTL_EXCEPTION(EXMLDocError, Exception);
VS_RTL_EXCEPTION(EIntfCastError, Exception);

enum TNodeType {
    ntReserved,
    ntElement,
    ntAttribute,
    ntText,
    ntCData,
    ntEntityRef,
    ntEntity,
    ntProcessingInstr,
    ntComment,
    ntDocument,
    ntDocType,
    ntDocFragment,
    ntNotation
};

// Document options (a set, as Delphi's TXMLDocOptions).
enum TXMLDocOption : unsigned {
    doNodeAutoCreate = 1u << 0,
    doNodeAutoIndent = 1u << 1,
    doAutoPrefix = 1u << 2,
    doNamespaceDecl = 1u << 3,
};
using TXMLDocOptions = unsigned;

enum TParseOption : unsigned {
    poPreserveWhiteSpace = 1u << 0,
};
using TParseOptions = unsigned;

// How a child list whose owner has no namespace compares namespaces.
enum class TXMLNamespaceRule : std::uint8_t {
    AnyWhenEmpty,  // an owner without namespace accepts children of any namespace
    Exact,         // an empty namespace equals only an empty one
};

class IXMLNode;
class IXMLNodeCollection;
class IXMLDocument;
class TXMLNode;
class TXMLNodeList;
class TXMLDocument;

using IXMLNodePtr = std::shared_ptr<IXMLNode>;
using IXMLDocumentPtr = std::shared_ptr<IXMLDocument>;

// A node class: what RegisterChildNode and GetDocBinding are given (see kNodeClass in XMLDoc.h).
struct TXMLNodeClassInfo {
    const char* Name;
    std::size_t Size;
    std::size_t Align;
    TXMLNode* (*Create)(void* memory);
    // The class adds no member that needs destroying: its objects are not destroyed one by one
    // when the document goes (unless the platform gave one something to free).
    bool TrivialMembers = false;
};
using TXMLNodeClass = const TXMLNodeClassInfo*;

// The item interface of a collection: does a node object offer it?
using TXMLIntfTest = bool (*)(const TXMLNode* node);

// A node's child node list or attribute list. Owned by its node; valid while the node is held.
class TXMLNodeList {
public:
    int Count();
    IXMLNodePtr Nodes(int index);               // "List index out of bounds (%d)"
    IXMLNodePtr Nodes(std::string_view name);   // lookup with auto-creation, else "Node "%s" not found"
    IXMLNodePtr FindNode(std::string_view name);  // in the list's namespace; nullptr when absent
    IXMLNodePtr FindNode(std::string_view name, std::string_view namespaceURI);
    int IndexOf(std::string_view name);           // -1 when absent
    int IndexOf(const IXMLNodePtr& node);
    IXMLNodePtr First();  // nullptr when empty
    IXMLNodePtr Last();
    void Delete(int index);
    int Remove(const IXMLNodePtr& node);  // the index it had, -1 when not in the list
    void Clear();

    TXMLNodeList(const TXMLNodeList&) = delete;
    TXMLNodeList& operator=(const TXMLNodeList&) = delete;
    ~TXMLNodeList() = default;

private:
    friend class TXMLNode;
    friend class TXMLNodeCollection;
    friend class TXMLDocument;
    friend struct XmlImpl;
    struct Slot {
        void* dom;
        TXMLNode* obj;
        const char* name;   // qualified name ("" for text and the like)
        const char* local;  // within name, after the prefix
        std::uint64_t key;  // the first 8 bytes of local, zero padded: most names compare whole
        std::uint32_t localLen;  // kNoName for text and the like, which match no name
        int type;  // the DOM node's type; -1 for an attribute
    };
    static constexpr std::uint32_t kNoName = 0xFFFFFFFFu;
    // The slots, in memory of the document that is never given back before the document goes:
    // growing leaves the old array behind, and the list has nothing to free.
    class SlotArray {
    public:
        explicit SlotArray(std::pmr::memory_resource* memory) : memory_(memory) {}
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        std::size_t capacity() const { return capacity_; }
        Slot* data() { return data_; }
        Slot& operator[](std::size_t i) { return data_[i]; }
        const Slot& operator[](std::size_t i) const { return data_[i]; }
        Slot* begin() { return data_; }
        Slot* end() { return data_ + size_; }
        const Slot* begin() const { return data_; }
        const Slot* end() const { return data_ + size_; }
        void clear() { size_ = 0; }
        void reserve(std::size_t n) {
            if (n > capacity_) Reallocate(n);
        }
        void push_back(const Slot& s) {
            if (size_ == capacity_) Reallocate(capacity_ ? std::size_t(capacity_) * 2 : 4);
            data_[size_++] = s;
        }
        void insert(std::size_t at, const Slot& s);
        void erase(std::size_t at);
        std::pmr::memory_resource* memory() const { return memory_; }

    private:
        void Reallocate(std::size_t n);
        std::pmr::memory_resource* memory_;
        Slot* data_ = nullptr;
        std::uint32_t size_ = 0;
        std::uint32_t capacity_ = 0;
    };
    TXMLNodeList(TXMLNode* owner, bool attributes, std::pmr::memory_resource* memory);
    void Ensure();
    void Rebuild();
    const void* Key() const;
    TXMLNode* Materialize(std::size_t index);
    int FindIndex(std::string_view name, std::string_view ns);
    int LookupOrCreate(std::string_view name, std::string_view ns);
    int InsertElement(int index, std::string_view name, std::string_view ns, bool ownerPrefix);
    void RemoveAt(std::size_t index);

    TXMLNode* owner_;
    bool attributes_;
    bool built_ = false;
    std::uint64_t stamp_ = 0;
    std::uint32_t version_ = 0;
    std::uint64_t* changed_ = nullptr;  // last change of the node, shared by all its lists
    std::uint64_t ownStamp_ = 0;        // changed_ while no other list can share the node
    bool dropped_ = false;              // its node let go of it
    std::uint32_t lastFound_ = 0;       // IndexOf's last answer, where a sibling walk looks first
    SlotArray slots_;
};

using IXMLNodeList = TXMLNodeList;

// The platform node interface.
class IXMLNode {
public:
    virtual ~IXMLNode() = default;

    virtual std::string NodeName() = 0;      // qualified name ("#text", "#comment" ... for others)
    virtual std::string LocalName() = 0;
    virtual std::string Prefix() = 0;
    virtual std::string NamespaceURI() = 0;
    virtual TNodeType NodeType() = 0;

    virtual std::string Text() = 0;  // the single-text rule (see the top of this file)
    virtual void SetText(std::string_view value) = 0;
    virtual bool IsTextElement() = 0;  // an element of text: no child element, a text or CDATA child
    virtual bool HasChildNodes() = 0;

    virtual TXMLNodeList& ChildNodes() = 0;
    virtual TXMLNodeList& AttributeNodes() = 0;
    virtual bool HasAttribute(std::string_view name) = 0;
    virtual std::string GetAttribute(std::string_view name) = 0;  // "" when absent; creates nothing
    virtual void SetAttribute(std::string_view name, std::string_view value) = 0;  // added or replaced
    virtual std::string ChildValue(std::string_view name) = 0;  // text of ChildNodes().Nodes(name)
    virtual void SetChildValue(std::string_view name, std::string_view value) = 0;

    // A new element in this node's namespace (AddChildNS: in the given one), appended (-1) or
    // placed before the child node at index.
    virtual IXMLNodePtr AddChild(std::string_view tagName, int index = -1) = 0;
    virtual IXMLNodePtr AddChildNS(std::string_view tagName, std::string_view namespaceURI,
                                   int index = -1) = 0;

    virtual IXMLNodePtr ParentNode() = 0;
    virtual IXMLNodePtr NextSibling() = 0;
    virtual IXMLNodePtr PreviousSibling() = 0;
    virtual IXMLDocumentPtr OwnerDocument() = 0;

    // Child elements named tagName in namespaceURI (empty: this node's) get node objects of cls.
    virtual void RegisterChildNode(std::string_view tagName, TXMLNodeClass cls,
                                   std::string_view namespaceURI = {}) = 0;

    virtual std::string XML() = 0;  // this subtree, serialised from the DOM
};

// A collection: items are children of the owner element with the item tag that offer the item
// interface, in document order.
class IXMLNodeCollection : public virtual IXMLNode {
public:
    virtual int Count() = 0;
    virtual IXMLNodePtr Nodes(int index) = 0;  // "List index out of bounds (%d)"
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual int Remove(const IXMLNodePtr& node) = 0;  // the index it had, -1 when not an item
};

class IXMLDocument {
public:
    virtual ~IXMLDocument() = default;

    virtual TXMLDocOptions Options() = 0;
    virtual void SetOptions(TXMLDocOptions options) = 0;
    virtual TParseOptions ParseOptions() = 0;
    virtual void SetParseOptions(TParseOptions options) = 0;
    virtual std::string NodeIndentStr() = 0;
    virtual void SetNodeIndentStr(std::string_view indent) = 0;
    virtual std::size_t MaxDocumentSize() = 0;
    virtual void SetMaxDocumentSize(std::size_t bytes) = 0;
    virtual std::size_t MaxDepth() = 0;  // element levels, the root being level 1
    virtual void SetMaxDepth(std::size_t levels) = 0;

    // The document's source text, byte for byte as received (never the re-serialised DOM).
    virtual const std::string& XML() = 0;
    virtual void SetXML(std::string text) = 0;  // deactivates; the next activation parses it
    virtual std::string FileName() = 0;
    virtual void SetFileName(std::string path) = 0;
    // SetXML + SetActive(true); an empty text is refused (SetXML("") and activation start an
    // empty document).
    virtual void LoadFromXML(std::string text) = 0;
    virtual void LoadFromFile(const std::string& path) = 0;  // reads the bytes, then as LoadFromXML

    virtual bool Active() = 0;
    virtual void SetActive(bool active) = 0;  // activation parses the source (or a file)

    virtual IXMLNodePtr DocumentElement() = 0;  // the last element among the document's children
    virtual IXMLNodePtr Node() = 0;              // the document node
    virtual TXMLNodeList& ChildNodes() = 0;
    virtual bool IsEmptyDoc() = 0;

    // Binds the document element named tag in namespaceURI to cls (see the top of this file).
    virtual IXMLNodePtr GetDocBinding(std::string_view tag, TXMLNodeClass cls,
                                      std::string_view namespaceURI = {}) = 0;

    // The current DOM as text (UTF-8, without indentation). Not the received text: see XML().
    virtual std::string SaveToXML() = 0;
};

// A new, empty, inactive document with the import's options (auto-create, auto-indent,
// auto-prefix, namespace declarations) and whitespace preservation off.
IXMLDocumentPtr NewXMLDocument();
// A document loaded from text (activated).
IXMLDocumentPtr LoadXMLData(std::string text);

// Casts a node to an interface; "Interface not supported" when the node does not offer it.
template <class I>
std::shared_ptr<I> IntfCast(const IXMLNodePtr& node) {
    if (auto p = std::dynamic_pointer_cast<I>(node)) return p;
    throw EIntfCastError("Interface not supported");
}

template <class I>
bool Supports(const IXMLNodePtr& node) {
    return node && dynamic_cast<I*>(node.get()) != nullptr;
}
