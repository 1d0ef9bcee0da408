#pragma once
// The node, collection and document classes of the XML DOM (interfaces and rules: XMLIntf.h).
// Binding classes derive from TXMLNode or TXMLNodeCollection; the protected services below are
// what they are built from.

#include <memory>
#include <memory_resource>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/xml/XMLIntf.h"

namespace pugi {
class xml_document;
}  // namespace pugi

// A registration of a child element name with a node class, as made by a node's construction.
// NamespaceURI nullptr: the namespace of the element the registering object wraps.
struct TXMLChildReg {
    std::string_view Tag;
    const char* NamespaceURI = nullptr;
    TXMLNodeClass Class = nullptr;
};

// A class that declares `static constexpr bool kTrivialMembers = true;` adds no member that needs
// destroying (see TXMLNodeClassInfo::TrivialMembers).
template <class T>
concept XMLNodeWithTrivialMembers = requires { requires T::kTrivialMembers; };

// The node class of T, for RegisterChildNode and GetDocBinding.
template <class T>
inline constexpr TXMLNodeClassInfo kNodeClass{
    "", sizeof(T), alignof(T), [](void* memory) -> TXMLNode* { return new (memory) T(); },
    XMLNodeWithTrivialMembers<T>};

template <class I>
bool OffersIntf(const TXMLNode* node);

class TXMLNode : public virtual IXMLNode {
public:
    TXMLNode();
    TXMLNode(const TXMLNode&) = delete;
    TXMLNode& operator=(const TXMLNode&) = delete;
    ~TXMLNode() override;

    std::string NodeName() override;
    std::string LocalName() override;
    std::string Prefix() override;
    std::string NamespaceURI() override;
    TNodeType NodeType() override;
    std::string Text() override;
    void SetText(std::string_view value) override;
    bool IsTextElement() override;
    bool HasChildNodes() override;
    TXMLNodeList& ChildNodes() override;
    TXMLNodeList& AttributeNodes() override;
    bool HasAttribute(std::string_view name) override;
    std::string GetAttribute(std::string_view name) override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    std::string ChildValue(std::string_view name) override;
    void SetChildValue(std::string_view name, std::string_view value) override;
    IXMLNodePtr AddChild(std::string_view tagName, int index = -1) override;
    IXMLNodePtr AddChildNS(std::string_view tagName, std::string_view namespaceURI,
                           int index = -1) override;
    IXMLNodePtr ParentNode() override;
    IXMLNodePtr NextSibling() override;
    IXMLNodePtr PreviousSibling() override;
    IXMLDocumentPtr OwnerDocument() override;
    void RegisterChildNode(std::string_view tagName, TXMLNodeClass cls,
                           std::string_view namespaceURI = {}) override;
    std::string XML() override;

    // Runs once, right after the platform creates the object for a DOM node.
    virtual void AfterConstruction() {}

    // This object as a shared pointer to interface I (sharing the document); I must be offered.
    template <class I>
    std::shared_ptr<I> As() {
        if (I* p = dynamic_cast<I*>(this)) return std::shared_ptr<I>(SharedDocument(), p);
        throw EIntfCastError("Interface not supported");
    }
    // As As<I>, for an object that is normally of class T (the class registered for it): when it
    // is, the cast needs no run-time type walk.
    template <class I, class T>
    std::shared_ptr<I> AsRegistered() {
        if (cls_ == &kNodeClass<T>)
            return std::shared_ptr<I>(SharedDocument(), static_cast<I*>(static_cast<T*>(this)));
        return As<I>();
    }
    // The class the platform created this object with.
    TXMLNodeClass NodeClass() const { return cls_; }

protected:
    // --- services for binding classes -------------------------------------------------------
    // Leaf: text of the child element `name` in this node's namespace (lookup with
    // auto-creation, the single-text rule).
    std::string LeafText(std::string_view name);
    void SetLeafText(std::string_view name, std::string_view value);
    // Attribute: value of the attribute `name` (lookup by name with auto-creation).
    std::string AttrText(std::string_view name);
    void SetAttrText(std::string_view name, std::string_view value);  // added or replaced
    // Group: the node object of the child element `name` (namespace nullptr: this node's).
    TXMLNode* ChildElement(std::string_view name, const char* namespaceURI = nullptr);
    // Makes regs (static storage) this node's registrations, in order.
    void UseChildRegistrations(const TXMLChildReg* regs, std::size_t count);
    void SetNamespaceRule(TXMLNamespaceRule rule) { nsRule_ = rule; }
    // A list object hosted on this node (sharing its element and child list).
    TXMLNode* CreateCollection(TXMLNodeClass cls, TXMLIntfTest itemIntf, std::string_view itemTag,
                               const char* itemNamespaceURI = nullptr);
    // CreateCollection of a list class L, given as its interface I.
    template <class I, class L>
    I* HostedList(TXMLIntfTest itemIntf, std::string_view itemTag) {
        return static_cast<L*>(CreateCollection(&kNodeClass<L>, itemIntf, itemTag));
    }

    std::shared_ptr<TXMLDocument> SharedDocument() const;

private:
    friend class TXMLNodeList;
    friend class TXMLNodeCollection;
    friend class TXMLDocument;
    friend struct XmlImpl;
    enum class Kind : std::uint8_t { Element, Attribute, Other, Document };

    TXMLNode* Host() { return host_ ? host_ : this; }
    std::string_view OwnNamespace() {
        TXMLNode* h = Host();
        return h->nsKnown_ ? h->ns_ : h->ResolveNamespace();
    }
    std::string_view ResolveNamespace();
    std::string_view OwnPrefix();
    TXMLNodeClass ClassFor(const void* childSlot);
    bool AutoCreate() const;
    IXMLNodePtr Share(TXMLNode* node);

    TXMLDocument* doc_ = nullptr;
    TXMLNodeClass cls_ = nullptr;
    TXMLNode* parent_ = nullptr;
    TXMLNode* host_ = nullptr;  // list objects: the owner whose element and child list they share
    void* dom_ = nullptr;       // pugixml node or attribute
    Kind kind_ = Kind::Element;
    TXMLNamespaceRule nsRule_ = TXMLNamespaceRule::AnyWhenEmpty;
    bool nsKnown_ = false;
    bool isCollection_ = false;  // a TXMLNodeCollection
    std::uint32_t prefixLen_ = 0;
    const char* qname_ = "";      // the DOM name (never renamed)
    std::uint32_t regCount_ = 0;
    std::uint32_t depth_ = 0;     // element ancestors, the element itself included
    const TXMLChildReg* regs_ = nullptr;
    struct OwnRegs;
    std::unique_ptr<OwnRegs> ownRegs_;
    TXMLNodeList* children_ = nullptr;    // in the document's arena
    // Node objects of children made while the child list was not built (linked through
    // nextKept_); the list takes them over when it is built.
    TXMLNode* kept_ = nullptr;
    TXMLNode* nextKept_ = nullptr;
    TXMLNodeList* attributes_ = nullptr;
    std::string_view ns_;                 // interned by the document
};

template <class I>
bool OffersIntf(const TXMLNode* node) {
    return dynamic_cast<const I*>(node) != nullptr;
}

class TXMLNodeCollection : public TXMLNode, public virtual IXMLNodeCollection {
public:
    TXMLNodeCollection() { isCollection_ = true; }
    int Count() override;
    IXMLNodePtr Nodes(int index) override;
    void Clear() override;
    void Delete(int index) override;
    int Remove(const IXMLNodePtr& node) override;

protected:
    // Item set-up of a collection whose own element holds the items.
    void SetItemTag(std::string_view tag) { itemTag_ = tag; }
    void SetItemInterface(TXMLIntfTest test) { itemIntf_ = test; }
    // A new item element at index among the owner's child nodes (-1: after the last child).
    TXMLNode* AddItem(int index);
    TXMLNode* ItemAt(int index);  // "List index out of bounds (%d)"
    // Text of an item by the single-text rule ("" for an empty item).
    std::string ItemText(int index);
    // Value of an item as a string: an empty item has no value and fails the conversion.
    std::string ItemValue(int index);
    TXMLNode* AddTextItem(int index, std::string_view text);

private:
    friend class TXMLNode;
    friend struct XmlImpl;
    void EnsureItems();

    std::string itemTag_;
    std::string itemNs_;
    bool itemNsSet_ = false;
    TXMLIntfTest itemIntf_ = nullptr;
    std::vector<std::uint32_t> items_;  // positions in the owner's child list
    std::uint32_t itemsVersion_ = 0;
    bool itemsBuilt_ = false;
};

class TXMLDocument final : public IXMLDocument, public std::enable_shared_from_this<TXMLDocument> {
public:
    static constexpr std::size_t kDefaultMaxDocumentSize = 64u * 1024u * 1024u;
    static constexpr std::size_t kDefaultMaxDepth = 1000;

    TXMLDocument();
    ~TXMLDocument() override;
    TXMLDocument(const TXMLDocument&) = delete;
    TXMLDocument& operator=(const TXMLDocument&) = delete;

    TXMLDocOptions Options() override { return options_; }
    void SetOptions(TXMLDocOptions options) override { options_ = options; }
    TParseOptions ParseOptions() override { return parseOptions_; }
    void SetParseOptions(TParseOptions options) override { parseOptions_ = options; }
    std::string NodeIndentStr() override { return indent_; }
    void SetNodeIndentStr(std::string_view indent) override {
        indent_ = indent;
        indentRun_.clear();
    }
    std::size_t MaxDocumentSize() override { return maxSize_; }
    void SetMaxDocumentSize(std::size_t bytes) override { maxSize_ = bytes; }
    std::size_t MaxDepth() override { return maxDepth_; }
    void SetMaxDepth(std::size_t levels) override { maxDepth_ = levels; }

    const std::string& XML() override { return source_; }
    void SetXML(std::string text) override;
    std::string FileName() override { return fileName_; }
    void SetFileName(std::string path) override;
    void LoadFromXML(std::string text) override;
    void LoadFromFile(const std::string& path) override;

    bool Active() override { return active_; }
    void SetActive(bool active) override;
    // SetXML(text) and activation with `dom`, the parse ParseReceivedXml (ReceivedXml.h) made of
    // these very bytes, which activation would make again: true, the parse taken, where this
    // document parses as that does (no white space kept, the default size and depth limits);
    // false, nothing changed, otherwise.
    bool AdoptReceivedParse(const std::string& text, std::unique_ptr<pugi::xml_document>& dom);

    IXMLNodePtr DocumentElement() override;
    IXMLNodePtr Node() override;
    TXMLNodeList& ChildNodes() override;
    bool IsEmptyDoc() override;
    IXMLNodePtr GetDocBinding(std::string_view tag, TXMLNodeClass cls,
                              std::string_view namespaceURI = {}) override;
    std::string SaveToXML() override;

private:
    friend class TXMLNode;
    friend class TXMLNodeList;
    friend class TXMLNodeCollection;
    friend struct XmlImpl;
    struct Impl;

    TXMLNode* DocNode();
    // prefixLen: the length of the prefix of the node's name, when the caller knows it (else -1).
    TXMLNode* NewNodeObject(TXMLNodeClass cls, void* dom, TXMLNode* parent, int kind, TXMLNode* host,
                            std::ptrdiff_t prefixLen = -1);
    TXMLNodeClass RootClassFor(void* dom);
    void Touch(TXMLNode* obj, const void* key);  // obj: the node object of key's node, if any
    void ShareStamps();
    std::uint64_t* ChangeStampFor(const void* key);
    std::string_view Intern(std::string_view ns);
    std::string_view Indentation(std::size_t depth);
    void RequireActive();

    std::unique_ptr<Impl> impl_;
    TXMLDocOptions options_ = doNodeAutoCreate | doNodeAutoIndent | doAutoPrefix | doNamespaceDecl;
    TParseOptions parseOptions_ = 0;
    std::string indent_ = "  ";
    std::size_t maxSize_ = kDefaultMaxDocumentSize;
    std::size_t maxDepth_ = kDefaultMaxDepth;
    std::string source_;
    std::string fileName_;
    bool sourced_ = false;  // loaded from a text or a file, which must not be empty
    bool active_ = false;
    bool prefixedNames_ = false;  // the DOM may hold an element name with a prefix
    std::uint64_t gen_ = 1;
    std::uint32_t versionSeq_ = 0;
    // The change stamp of every DOM node (or attribute set) that has a list, and a bit filter
    // that spares the look-up for the many nodes without one.
    struct StampEntry {
        const void* key;
        std::uint64_t* stamp;
    };
    // Until a DOM node can have two node objects (a list dropped with its objects held, the tree
    // wrapped anew), every list keeps its own stamp and no table is needed.
    bool sharedStamps_ = false;
    std::vector<StampEntry> stamps_;  // open addressing, power-of-two size
    std::size_t stampCount_ = 0;
    std::vector<std::uint64_t> stampFilter_;
    std::string indentRun_;  // a line break and the indentation of the deepest level asked for
};
