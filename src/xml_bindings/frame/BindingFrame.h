#pragma once
// The frame every XML binding layout is expanded into: one table per layout, no hand-written
// classes.
//
// HOW TO DECLARE A LAYOUT (see src/xml_bindings/procNFe_v400 for a complete one)
//
// 1. The table, <unit>_table.h: one member macro per complex type and one list of all types.
//    Member macros take a callback M and list the members in schema order, attributes first
//    (continue every line but the last with a backslash):
//
//      #define NFE400_InfNFe(M)
//        M(ATTR,     Versao, "versao")
//        M(ATTR,     Id,     "Id")
//        M(GROUP,    Ide,    "ide",     Ide)
//        M(LIST,     Det,    "det",     DetList, Det)
//        M(GROUP_NS, Signature, "Signature", SignatureType, ::xml_binding::kXMLDSigNamespace)
//
//    Member kinds (Stem is the XML name with its first letter in upper case; it names the
//    operations Get_<Stem> and Set_<Stem>; type names are given without TXML/IXML):
//      ATTR(Stem, "name")                    attribute: Get_ and Set_, text
//      LEAF(Stem, "name")                    child element holding a text: Get_ and Set_
//      GROUP(Stem, "name", Type)             child element of its own type: Get_ -> IXML<Type>
//      GROUP_NS(Stem, "name", Type, NsExpr)  the same, registered and looked up in namespace
//                                            NsExpr (a const char*) instead of the parent's
//      LIST(Stem, "name", ListType, Type)    repeated child: Get_ -> IXML<ListType>, held in
//                                            field F<Stem>; ListType is declared by LIST below
//      TEXTLIST(Stem, "name", ListType)      repeated text child: Get_ -> IXML<ListType>
//      ITEMS(Stem, "name", Type)             only in a COLLECTION type: its own element holds
//                                            the items; Get_<Stem>(i) -> IXML<Type>, Add, Insert
//      TEXTITEMS(Stem, "name")               the same with text items: Get_<Stem>(i) -> text,
//                                            Add(text), Insert(i, text) -> IXMLNode
//
//    The list of types takes four callbacks and names every type once:
//
//      #define NFE400_CLASSES(NODE, COLLECTION, LIST, TEXTLIST)
//        NODE(TNfeProc, NFE400_TNfeProc)
//        NODE(InfNFe, NFE400_InfNFe)
//        LIST(DetList, Det)
//        TEXTLIST(NVEList)
//        COLLECTION(TransformsType, NFE400_TransformsType)
//
//    NODE(Type, Members): class TXML<Type> : TXMLNode, interface IXML<Type> : IXMLNode.
//    COLLECTION(Type, Members): a type whose element is itself a collection (TXMLNodeCollection).
//    LIST(ListType, ItemType): a list hosted on its owner's element (Add, Insert, Get_Item).
//    TEXTLIST(ListType): a list of text items (Add(text), Insert(i, text), Get_Item(i) -> text;
//    an empty item fails Get_Item with the platform's Null-to-string conversion error).
//
// 2. The header, <unit>.h: include the table and this file, then inside the unit's namespace
//        VS_BINDING_DECLARE_LAYOUT(NFE400_CLASSES)
//        std::shared_ptr<IXMLTNfeProc> GetnfeProc400(const IXMLDocumentPtr& Doc);
//
// 3. The source, <unit>.cpp: include the header and BindingFrameImpl.h, then in the namespace
//        constexpr ::xml_binding::TLayoutTraits kLayout{"procNFe_v400", kNFeNamespace,
//                                                       TXMLNamespaceRule::AnyWhenEmpty};
//        VS_BINDING_DEFINE_LAYOUT(NFE400_CLASSES)
//        VS_BINDING_DEFINE_ROOT(GetnfeProc400, "nfeProc", TNfeProc)
//    kLayout.Rule says how a parent without namespace compares its children's namespaces.
//
// What the expansion gives, for every type: the interface with the reads of all members in
// member order, then the writes of attributes and leaves in member order (then Add and Insert for
// a COLLECTION); the class, whose construction registers every GROUP, GROUP_NS, LIST and ITEMS
// name with its class in member order (the list objects, one per LIST or TEXTLIST member, are
// made on the member's first read and kept in the field); and the layout's metadata,
// LayoutInfo(), listing every interface with its operations in that order, for tests.
// Every read looks its member up afresh in the DOM (platform/xml/XMLIntf.h has the rules):
// absent members are created under doNodeAutoCreate, values are the document's text unchanged.

#include <memory>
#include <string>
#include <string_view>

#include "platform/xml/XMLIntf.h"

namespace xml_binding {

inline constexpr const char* kXMLDSigNamespace = "http://www.w3.org/2000/09/xmldsig#";

enum class TOpKind : std::uint8_t {
    ReadAttr,
    ReadLeaf,
    ReadGroup,
    ReadList,
    ReadItem,
    WriteAttr,
    WriteLeaf,
    Add,
    Insert
};

struct TOpInfo {
    const char* Name = nullptr;     // "Get_CUF"
    TOpKind Kind = TOpKind::ReadLeaf;
    const char* XmlName = nullptr;  // "cUF"; for list operations the item name
    const char* Target = nullptr;   // interface given by a group, list or item operation
    const char* NamespaceURI = nullptr;  // a GROUP_NS member's; nullptr: the layout's
};

enum class TIntfKind : std::uint8_t { Node, Collection, List, TextList };

struct TIntfInfo {
    const char* Name;  // "IXMLInfNFe"
    TIntfKind Kind;
    const TOpInfo* Ops;  // own operations, in slot order
    int OpCount;
};

struct TLayoutInfo {
    const char* Unit;
    const char* NamespaceURI;
    const TIntfInfo* Interfaces;
    int Count;
    const TIntfInfo* Find(std::string_view interfaceName) const;
};

struct TLayoutTraits {
    const char* Unit;
    const char* NamespaceURI;
    TXMLNamespaceRule Rule;
};

// "cUF" -> "CUF": the stem the operation names are built from.
std::string OperationStem(std::string_view xmlName);

// The document element tag bound to cls (interface rootIntf of the layout). A child of the root
// named as one of the root's groups or lists but in a namespace other than the member's is
// refused ("XML document refused: ..."): read through the layout it would be absent and every
// value empty. A root in another namespace is not bound to cls, so the cast refuses it.
IXMLNodePtr BindRoot(const IXMLDocumentPtr& doc, std::string_view tag, TXMLNodeClass cls,
                     const TLayoutInfo& layout, std::string_view rootIntf);

}  // namespace xml_binding

// ------------------------------------------------------------------ interface expansion

#define VSB_IREAD(kind, ...) VSB_IREAD_##kind(__VA_ARGS__)
#define VSB_IREAD_ATTR(S, N) virtual std::string Get_##S() = 0;
#define VSB_IREAD_LEAF(S, N) virtual std::string Get_##S() = 0;
#define VSB_IREAD_GROUP(S, N, C) virtual std::shared_ptr<IXML##C> Get_##S() = 0;
#define VSB_IREAD_GROUP_NS(S, N, C, NS) virtual std::shared_ptr<IXML##C> Get_##S() = 0;
#define VSB_IREAD_LIST(S, N, L, C) virtual std::shared_ptr<IXML##L> Get_##S() = 0;
#define VSB_IREAD_TEXTLIST(S, N, L) virtual std::shared_ptr<IXML##L> Get_##S() = 0;
#define VSB_IREAD_ITEMS(S, N, C) virtual std::shared_ptr<IXML##C> Get_##S(int Index) = 0;
#define VSB_IREAD_TEXTITEMS(S, N) virtual std::string Get_##S(int Index) = 0;

#define VSB_IWRITE(kind, ...) VSB_IWRITE_##kind(__VA_ARGS__)
#define VSB_IWRITE_ATTR(S, N) virtual void Set_##S(std::string_view Value) = 0;
#define VSB_IWRITE_LEAF(S, N) virtual void Set_##S(std::string_view Value) = 0;
#define VSB_IWRITE_GROUP(S, N, C)
#define VSB_IWRITE_GROUP_NS(S, N, C, NS)
#define VSB_IWRITE_LIST(S, N, L, C)
#define VSB_IWRITE_TEXTLIST(S, N, L)
#define VSB_IWRITE_ITEMS(S, N, C)
#define VSB_IWRITE_TEXTITEMS(S, N)

#define VSB_ITAIL(kind, ...) VSB_ITAIL_##kind(__VA_ARGS__)
#define VSB_ITAIL_ATTR(S, N)
#define VSB_ITAIL_LEAF(S, N)
#define VSB_ITAIL_GROUP(S, N, C)
#define VSB_ITAIL_GROUP_NS(S, N, C, NS)
#define VSB_ITAIL_LIST(S, N, L, C)
#define VSB_ITAIL_TEXTLIST(S, N, L)
#define VSB_ITAIL_ITEMS(S, N, C)                       \
    virtual std::shared_ptr<IXML##C> Add() = 0;        \
    virtual std::shared_ptr<IXML##C> Insert(int Index) = 0;
#define VSB_ITAIL_TEXTITEMS(S, N)                      \
    virtual IXMLNodePtr Add(std::string_view Value) = 0; \
    virtual IXMLNodePtr Insert(int Index, std::string_view Value) = 0;

#define VSB_IFWD_NODE(C, M) struct IXML##C;
#define VSB_IFWD_LIST(L, C) struct IXML##L;
#define VSB_IFWD_TEXTLIST(L) struct IXML##L;

#define VSB_IDEF_NODE(C, M)                                 \
    struct IXML##C : public virtual IXMLNode {              \
        M(VSB_IREAD)                                        \
        M(VSB_IWRITE)                                       \
    };
#define VSB_IDEF_COLLECTION(C, M)                           \
    struct IXML##C : public virtual IXMLNodeCollection {    \
        M(VSB_IREAD)                                        \
        M(VSB_IWRITE)                                       \
        M(VSB_ITAIL)                                        \
    };
#define VSB_IDEF_LIST(L, C)                                                          \
    struct IXML##L : public virtual IXMLNodeCollection {                             \
        virtual std::shared_ptr<IXML##C> Add() = 0;                                  \
        virtual std::shared_ptr<IXML##C> Insert(int Index) = 0;                      \
        virtual std::shared_ptr<IXML##C> Get_Item(int Index) = 0;                    \
        std::shared_ptr<IXML##C> Items(int Index) { return Get_Item(Index); }        \
    };
#define VSB_IDEF_TEXTLIST(L)                                                         \
    struct IXML##L : public virtual IXMLNodeCollection {                             \
        virtual IXMLNodePtr Add(std::string_view Value) = 0;                         \
        virtual IXMLNodePtr Insert(int Index, std::string_view Value) = 0;           \
        virtual std::string Get_Item(int Index) = 0;                                 \
        std::string Items(int Index) { return Get_Item(Index); }                     \
    };

// Declares every interface of a layout, and its metadata LayoutInfo().
#define VS_BINDING_DECLARE_LAYOUT(CLASSES)                                       \
    CLASSES(VSB_IFWD_NODE, VSB_IFWD_NODE, VSB_IFWD_LIST, VSB_IFWD_TEXTLIST)      \
    CLASSES(VSB_IDEF_NODE, VSB_IDEF_COLLECTION, VSB_IDEF_LIST, VSB_IDEF_TEXTLIST) \
    const ::xml_binding::TLayoutInfo& LayoutInfo();
