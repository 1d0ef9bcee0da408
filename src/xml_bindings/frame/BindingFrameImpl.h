/*
 * Turns a layout's type and member macros into node classes, child registrations and a metadata
 * table. A type macro hands a callback such as VSB_CREAD to its member macro; the callback pastes
 * the member kind onto its own name, and the macro so named emits the code for that member. At run
 * time AfterConstruction gives a node its registrations, and the generated operations then forward
 * to the TXMLNode or TXMLNodeCollection base and cast the result to an interface. The passes run
 * in a fixed order: forward declarations, class bodies, construction, metadata.
 */
#pragma once
// The class side of the binding frame: include once, in the layout's .cpp (see BindingFrame.h).

#include <iterator>

#include "platform/xml/XMLDoc.h"
#include "src/xml_bindings/frame/BindingFrame.h"

namespace xml_binding {

// Used for text items, which have no generated class and are handed out as plain IXMLNode; nodes
// of a generated type go through CastAs instead.
template <class I>
std::shared_ptr<I> Cast(TXMLNode* node) {
    return node->As<I>();
}

// Cast of a node that the registrations normally give class T: checks the class, not the type.
template <class I, class T>
std::shared_ptr<I> CastAs(TXMLNode* node) {
    return node->AsRegistered<I, T>();
}

// The item test of a list whose items are registered with class T.
template <class I, class T>
bool Offers(const TXMLNode* node) {
    // The address comparison comes first and settles the usual case without a dynamic_cast. It
    // relies on kNodeClass<T> being one object per T. The second test also admits a node of
    // another class that implements I. The node must not be null.
    return node->NodeClass() == &kNodeClass<T> || dynamic_cast<const I*>(node) != nullptr;
}

}  // namespace xml_binding

// ------------------------------------------------------------------ class members

#define VSB_CREAD(kind, ...) VSB_CREAD_##kind(__VA_ARGS__)
// Example of the expansion: M(ATTR, Versao, "versao") becomes VSB_CREAD_ATTR(Versao, "versao"),
// which defines Get_Versao() returning AttrText("versao").
#define VSB_CREAD_ATTR(S, N) \
    std::string Get_##S() override { return AttrText(N); }
#define VSB_CREAD_LEAF(S, N) \
    std::string Get_##S() override { return LeafText(N); }
// The child is looked up by name without a namespace argument, matching the nullptr namespace in
// VSB_REG_GROUP.
#define VSB_CREAD_GROUP(S, N, C) \
    std::shared_ptr<IXML##C> Get_##S() override { return ::xml_binding::CastAs<IXML##C, TXML##C>(ChildElement(N)); }
// NS goes into the lookup here and into the registration in VSB_REG_GROUP_NS. Both must carry the
// same value, or the child would be registered under one namespace and sought under another.
#define VSB_CREAD_GROUP_NS(S, N, C, NS)                                               \
    std::shared_ptr<IXML##C> Get_##S() override {                                     \
        return ::xml_binding::CastAs<IXML##C, TXML##C>(ChildElement(N, NS));          \
    }
// A list object is made on its first read (most are never read) and then kept in its field.
#define VSB_CREAD_LIST(S, N, L, C)                                                                   \
    std::shared_ptr<IXML##L> Get_##S() override {                                                    \
        if (!F##S) F##S = HostedList<IXML##L, TXML##L>(&::xml_binding::Offers<IXML##C, TXML##C>, N); \
        return std::shared_ptr<IXML##L>(SharedDocument(), F##S);                                     \
    }
// The returned pointer uses the aliasing constructor of shared_ptr: it points at the list but
// shares ownership of the document, so a caller holding the list keeps the whole document alive.
// Items are tested for IXMLNode alone, since text items have no class of their own.
#define VSB_CREAD_TEXTLIST(S, N, L)                                                                  \
    std::shared_ptr<IXML##L> Get_##S() override {                                                    \
        if (!F##S) F##S = HostedList<IXML##L, TXML##L>(&OffersIntf<IXMLNode>, N);                    \
        return std::shared_ptr<IXML##L>(SharedDocument(), F##S);                                     \
    }
// Index goes to ItemAt unchanged; no range check is made at this level.
#define VSB_CREAD_ITEMS(S, N, C) \
    std::shared_ptr<IXML##C> Get_##S(int Index) override { return ::xml_binding::CastAs<IXML##C, TXML##C>(ItemAt(Index)); }
// This read uses ItemText, whereas Get_Item of a TEXTLIST uses ItemValue, the one documented to
// fail on an empty item. Keep the two apart when changing either.
#define VSB_CREAD_TEXTITEMS(S, N) \
    std::string Get_##S(int Index) override { return ItemText(Index); }

// The override keyword ties this family to VSB_IWRITE: a signature changed on one side alone stops
// the layout from compiling.
#define VSB_CWRITE(kind, ...) VSB_CWRITE_##kind(__VA_ARGS__)
#define VSB_CWRITE_ATTR(S, N) \
    void Set_##S(std::string_view Value) override { SetAttrText(N, Value); }
#define VSB_CWRITE_LEAF(S, N) \
    void Set_##S(std::string_view Value) override { SetLeafText(N, Value); }
// Groups, lists and items are changed through the objects their reads return, so they have no
// setter. The empty macros must still exist, because a table using the kind would otherwise leave
// an unexpanded name in the class body. A new member kind therefore needs an entry in each macro
// family, on the interface side as well.
#define VSB_CWRITE_GROUP(S, N, C)
#define VSB_CWRITE_GROUP_NS(S, N, C, NS)
#define VSB_CWRITE_LIST(S, N, L, C)
#define VSB_CWRITE_TEXTLIST(S, N, L)
#define VSB_CWRITE_ITEMS(S, N, C)
#define VSB_CWRITE_TEXTITEMS(S, N)

#define VSB_CTAIL(kind, ...) VSB_CTAIL_##kind(__VA_ARGS__)
#define VSB_CTAIL_ATTR(S, N)
#define VSB_CTAIL_LEAF(S, N)
#define VSB_CTAIL_GROUP(S, N, C)
#define VSB_CTAIL_GROUP_NS(S, N, C, NS)
#define VSB_CTAIL_LIST(S, N, L, C)
#define VSB_CTAIL_TEXTLIST(S, N, L)
// Add passes -1 for the position where Insert passes the caller's index. Neither name contains the
// member's stem, so a second ITEMS member in the same type would declare Add() twice and fail to
// compile.
#define VSB_CTAIL_ITEMS(S, N, C)                                                              \
    std::shared_ptr<IXML##C> Add() override { return ::xml_binding::CastAs<IXML##C, TXML##C>(AddItem(-1)); } \
    std::shared_ptr<IXML##C> Insert(int Index) override {                                     \
        return ::xml_binding::CastAs<IXML##C, TXML##C>(AddItem(Index));                       \
    }
// The new node is returned as IXMLNode, so the caller gets the element itself and not its text.
#define VSB_CTAIL_TEXTITEMS(S, N)                                                             \
    IXMLNodePtr Add(std::string_view Value) override {                                        \
        return ::xml_binding::Cast<IXMLNode>(AddTextItem(-1, Value));                         \
    }                                                                                         \
    IXMLNodePtr Insert(int Index, std::string_view Value) override {                          \
        return ::xml_binding::Cast<IXMLNode>(AddTextItem(Index, Value));                      \
    }

#define VSB_CFIELD(kind, ...) VSB_CFIELD_##kind(__VA_ARGS__)
#define VSB_CFIELD_ATTR(S, N)
#define VSB_CFIELD_LEAF(S, N)
#define VSB_CFIELD_GROUP(S, N, C)
#define VSB_CFIELD_GROUP_NS(S, N, C, NS)
// Null until the first read, then reused by later reads. The pointer is not owning: the generated
// class never deletes the list, and callers receive it through a shared_ptr on the document.
#define VSB_CFIELD_LIST(S, N, L, C) IXML##L* F##S = nullptr;
#define VSB_CFIELD_TEXTLIST(S, N, L) IXML##L* F##S = nullptr;
#define VSB_CFIELD_ITEMS(S, N, C)
#define VSB_CFIELD_TEXTITEMS(S, N)

// Registrations, in member order.
#define VSB_REG(kind, ...) VSB_REG_##kind(__VA_ARGS__)
#define VSB_REG_ATTR(S, N)
#define VSB_REG_LEAF(S, N)
// Each entry ends with its own comma, so entries can follow one another directly inside the kRegs
// initializer, with the empty entry after them.
#define VSB_REG_GROUP(S, N, C) TXMLChildReg{N, nullptr, &kNodeClass<TXML##C>},
#define VSB_REG_GROUP_NS(S, N, C, NS) TXMLChildReg{N, NS, &kNodeClass<TXML##C>},
// The name is registered with the item class C, not the list class L: the repeated elements are
// the items, while the list has no element of its own and sits on its owner's.
#define VSB_REG_LIST(S, N, L, C) TXMLChildReg{N, nullptr, &kNodeClass<TXML##C>},
// Nothing to register, since text items use no generated class.
#define VSB_REG_TEXTLIST(S, N, L)
#define VSB_REG_ITEMS(S, N, C) TXMLChildReg{N, nullptr, &kNodeClass<TXML##C>},
#define VSB_REG_TEXTITEMS(S, N)

// Item set-up, after the registrations (list members make their list objects on first read).
#define VSB_LINIT(kind, ...) VSB_LINIT_##kind(__VA_ARGS__)
#define VSB_LINIT_ATTR(S, N)
#define VSB_LINIT_LEAF(S, N)
#define VSB_LINIT_GROUP(S, N, C)
#define VSB_LINIT_GROUP_NS(S, N, C, NS)
#define VSB_LINIT_LIST(S, N, L, C)
#define VSB_LINIT_TEXTLIST(S, N, L)
// The tag names the elements of this collection and the test decides which nodes it takes as
// items. A list hosted by a LIST member gets the same two things as arguments of HostedList
// instead.
#define VSB_LINIT_ITEMS(S, N, C) \
    SetItemTag(N);               \
    SetItemInterface(&::xml_binding::Offers<IXML##C, TXML##C>);
// Same set-up as ITEMS, but with the plain IXMLNode test, in line with the missing registration
// for this kind.
#define VSB_LINIT_TEXTITEMS(S, N) \
    SetItemTag(N);                \
    SetItemInterface(&OffersIntf<IXMLNode>);

// Metadata, in slot order.
#define VSB_MREAD(kind, ...) VSB_MREAD_##kind(__VA_ARGS__)
// The values follow the field order of TOpInfo: name, kind, XML name, target. The adjacent
// literals "Get_" and #S join, so stem CUF gives "Get_CUF".
#define VSB_MREAD_ATTR(S, N) {"Get_" #S, ::xml_binding::TOpKind::ReadAttr, N, nullptr},
#define VSB_MREAD_LEAF(S, N) {"Get_" #S, ::xml_binding::TOpKind::ReadLeaf, N, nullptr},
#define VSB_MREAD_GROUP(S, N, C) {"Get_" #S, ::xml_binding::TOpKind::ReadGroup, N, "IXML" #C},
// The one read entry that fills the fifth field. The others leave NamespaceURI at its nullptr
// default, which BindRoot replaces with the layout's namespace.
#define VSB_MREAD_GROUP_NS(S, N, C, NS) {"Get_" #S, ::xml_binding::TOpKind::ReadGroup, N, "IXML" #C, NS},
#define VSB_MREAD_LIST(S, N, L, C) {"Get_" #S, ::xml_binding::TOpKind::ReadList, N, "IXML" #L},
// Recorded as ReadList just like a LIST member, so BindRoot checks the namespace of repeated text
// children of the root too.
#define VSB_MREAD_TEXTLIST(S, N, L) {"Get_" #S, ::xml_binding::TOpKind::ReadList, N, "IXML" #L},
#define VSB_MREAD_ITEMS(S, N, C) {"Get_" #S, ::xml_binding::TOpKind::ReadItem, N, "IXML" #C},
#define VSB_MREAD_TEXTITEMS(S, N) {"Get_" #S, ::xml_binding::TOpKind::ReadItem, N, nullptr},

#define VSB_MWRITE(kind, ...) VSB_MWRITE_##kind(__VA_ARGS__)
#define VSB_MWRITE_ATTR(S, N) {"Set_" #S, ::xml_binding::TOpKind::WriteAttr, N, nullptr},
#define VSB_MWRITE_LEAF(S, N) {"Set_" #S, ::xml_binding::TOpKind::WriteLeaf, N, nullptr},
#define VSB_MWRITE_GROUP(S, N, C)
#define VSB_MWRITE_GROUP_NS(S, N, C, NS)
#define VSB_MWRITE_LIST(S, N, L, C)
#define VSB_MWRITE_TEXTLIST(S, N, L)
#define VSB_MWRITE_ITEMS(S, N, C)
#define VSB_MWRITE_TEXTITEMS(S, N)

#define VSB_MTAIL(kind, ...) VSB_MTAIL_##kind(__VA_ARGS__)
#define VSB_MTAIL_ATTR(S, N)
#define VSB_MTAIL_LEAF(S, N)
#define VSB_MTAIL_GROUP(S, N, C)
#define VSB_MTAIL_GROUP_NS(S, N, C, NS)
#define VSB_MTAIL_LIST(S, N, L, C)
#define VSB_MTAIL_TEXTLIST(S, N, L)
// Two entries, in the order in which VSB_ITAIL_ITEMS declares the operations; the metadata lists
// operations in slot order, so both must be changed together.
#define VSB_MTAIL_ITEMS(S, N, C)                                      \
    {"Add", ::xml_binding::TOpKind::Add, N, "IXML" #C},               \
    {"Insert", ::xml_binding::TOpKind::Insert, N, "IXML" #C},
#define VSB_MTAIL_TEXTITEMS(S, N)                                     \
    {"Add", ::xml_binding::TOpKind::Add, N, nullptr},                 \
    {"Insert", ::xml_binding::TOpKind::Insert, N, nullptr},

// ------------------------------------------------------------------ per-type expansions

#define VSB_CFWD_NODE(C, M) class TXML##C;
// List classes are declared ahead as well, because an owner's reader names TXML##L and the table
// may place the list after its owner.
#define VSB_CFWD_LIST(L, C) class TXML##L;
#define VSB_CFWD_TEXTLIST(L) class TXML##L;

// The member macro M is expanded three times, for reads, writes and fields. Add and Insert are not
// generated here, which is why ITEMS and TEXTITEMS belong in a COLLECTION.
#define VSB_CDEF_NODE(C, M)                                  \
    class TXML##C final : public TXMLNode, public IXML##C {  \
    public:                                                  \
        static constexpr bool kTrivialMembers = true;        \
        M(VSB_CREAD)                                         \
        M(VSB_CWRITE)                                        \
        void AfterConstruction() override;                   \
                                                             \
    private:                                                 \
        M(VSB_CFIELD)                                        \
    };
// No VSB_CFIELD pass here, so a LIST or TEXTLIST member in a COLLECTION would not compile: its
// reader needs the field F##S.
#define VSB_CDEF_COLLECTION(C, M)                                       \
    class TXML##C final : public TXMLNodeCollection, public IXML##C {   \
    public:                                                             \
        M(VSB_CREAD)                                                    \
        M(VSB_CWRITE)                                                   \
        M(VSB_CTAIL)                                                    \
        void AfterConstruction() override;                              \
    };
// Has no AfterConstruction of its own: the owner supplies the item test and the item name when it
// creates the list through HostedList. One list type can thus serve several members with different
// element names.
#define VSB_CDEF_LIST(L, C)                                                                   \
    class TXML##L final : public TXMLNodeCollection, public IXML##L {                         \
    public:                                                                                   \
        std::shared_ptr<IXML##C> Add() override {                                             \
            return ::xml_binding::CastAs<IXML##C, TXML##C>(AddItem(-1));                      \
        }                                                                                     \
        std::shared_ptr<IXML##C> Insert(int Index) override {                                 \
            return ::xml_binding::CastAs<IXML##C, TXML##C>(AddItem(Index));                   \
        }                                                                                     \
        std::shared_ptr<IXML##C> Get_Item(int Index) override {                               \
            return ::xml_binding::CastAs<IXML##C, TXML##C>(ItemAt(Index));                    \
        }                                                                                     \
    };
// Works on strings for input and reading, yet Add and Insert return the created node.
#define VSB_CDEF_TEXTLIST(L)                                                                  \
    class TXML##L final : public TXMLNodeCollection, public IXML##L {                         \
    public:                                                                                   \
        IXMLNodePtr Add(std::string_view Value) override {                                    \
            return ::xml_binding::Cast<IXMLNode>(AddTextItem(-1, Value));                     \
        }                                                                                     \
        IXMLNodePtr Insert(int Index, std::string_view Value) override {                      \
            return ::xml_binding::Cast<IXMLNode>(AddTextItem(Index, Value));                  \
        }                                                                                     \
        std::string Get_Item(int Index) override { return ItemValue(Index); }                 \
    };

// The rule, registrations and item set-up are in place before the base AfterConstruction runs, so
// keep that call last. kRegs is static: it is built once per type, shared by all its nodes and
// still valid after this function returns. The empty last entry keeps the array legal for a type
// without child registrations, and the count leaves it out: two attributes, a GROUP, a LIST and a
// GROUP_NS give 4 entries and a count of 3.
#define VSB_CONSTRUCT_NODE(C, M)                                         \
    void TXML##C::AfterConstruction() {                                  \
        static const TXMLChildReg kRegs[] = {M(VSB_REG) TXMLChildReg{}}; \
        SetNamespaceRule(kLayout.Rule);                                  \
        UseChildRegistrations(kRegs, std::size(kRegs) - 1);              \
        M(VSB_LINIT)                                                     \
        TXMLNode::AfterConstruction();                                   \
    }
// Differs from the NODE form in the base it calls; a collection must go through
// TXMLNodeCollection's step.
#define VSB_CONSTRUCT_COLLECTION(C, M)                                   \
    void TXML##C::AfterConstruction() {                                  \
        static const TXMLChildReg kRegs[] = {M(VSB_REG) TXMLChildReg{}}; \
        SetNamespaceRule(kLayout.Rule);                                  \
        UseChildRegistrations(kRegs, std::size(kRegs) - 1);              \
        M(VSB_LINIT)                                                     \
        TXMLNodeCollection::AfterConstruction();                         \
    }
// Empty on purpose of the type list: VS_BINDING_DEFINE_LAYOUT passes four callbacks, and list
// classes have no construction step to define.
#define VSB_CONSTRUCT_LIST(L, C)
#define VSB_CONSTRUCT_TEXTLIST(L)

// Serves COLLECTION types too, where the tail adds Add and Insert; for the kinds allowed in a NODE
// the tail is empty. The closing empty entry keeps the array legal for a type without members.
#define VSB_META_NODE(C, M) \
    const ::xml_binding::TOpInfo kOps_##C[] = {M(VSB_MREAD) M(VSB_MWRITE) M(VSB_MTAIL) ::xml_binding::TOpInfo{}};
// XmlName stays nullptr because the element name belongs to the member that hosts the list, not to
// the list type.
#define VSB_META_LIST(L, C)                                                  \
    const ::xml_binding::TOpInfo kOps_##L[] = {                              \
        {"Add", ::xml_binding::TOpKind::Add, nullptr, "IXML" #C},            \
        {"Insert", ::xml_binding::TOpKind::Insert, nullptr, "IXML" #C},      \
        {"Get_Item", ::xml_binding::TOpKind::ReadItem, nullptr, "IXML" #C},  \
        ::xml_binding::TOpInfo{}};
#define VSB_META_TEXTLIST(L)                                                 \
    const ::xml_binding::TOpInfo kOps_##L[] = {                              \
        {"Add", ::xml_binding::TOpKind::Add, nullptr, nullptr},              \
        {"Insert", ::xml_binding::TOpKind::Insert, nullptr, nullptr},        \
        {"Get_Item", ::xml_binding::TOpKind::ReadItem, nullptr, nullptr},    \
        ::xml_binding::TOpInfo{}};

// The subtraction drops the closing empty entry: two attributes and three child members give 5
// reads, 2 writes and the empty entry, so 8 - 1 = 7 operations.
#define VSB_INFO_NODE(C, M) {"IXML" #C, ::xml_binding::TIntfKind::Node, kOps_##C, int(std::size(kOps_##C)) - 1},
#define VSB_INFO_COLLECTION(C, M) \
    {"IXML" #C, ::xml_binding::TIntfKind::Collection, kOps_##C, int(std::size(kOps_##C)) - 1},
// The fixed 3 stands for Add, Insert and Get_Item in VSB_META_LIST; change it together with that
// array.
#define VSB_INFO_LIST(L, C) {"IXML" #L, ::xml_binding::TIntfKind::List, kOps_##L, 3},
#define VSB_INFO_TEXTLIST(L) {"IXML" #L, ::xml_binding::TIntfKind::TextList, kOps_##L, 3},

// Defines every class of a layout and its metadata. Needs kLayout (TLayoutTraits) in scope.
#define VS_BINDING_DEFINE_LAYOUT(CLASSES)                                                   \
    CLASSES(VSB_CFWD_NODE, VSB_CFWD_NODE, VSB_CFWD_LIST, VSB_CFWD_TEXTLIST)                  \
    CLASSES(VSB_CDEF_NODE, VSB_CDEF_COLLECTION, VSB_CDEF_LIST, VSB_CDEF_TEXTLIST)            \
    CLASSES(VSB_CONSTRUCT_NODE, VSB_CONSTRUCT_COLLECTION, VSB_CONSTRUCT_LIST,               \
            VSB_CONSTRUCT_TEXTLIST)                                                         \
    namespace {                                                                             \
    CLASSES(VSB_META_NODE, VSB_META_NODE, VSB_META_LIST, VSB_META_TEXTLIST)                  \
    const ::xml_binding::TIntfInfo kInterfaces[] = {                                        \
        CLASSES(VSB_INFO_NODE, VSB_INFO_COLLECTION, VSB_INFO_LIST, VSB_INFO_TEXTLIST)};     \
    }                                                                                       \
    const ::xml_binding::TLayoutInfo& LayoutInfo() {                                        \
        static const ::xml_binding::TLayoutInfo info{kLayout.Unit, kLayout.NamespaceURI,    \
                                                     kInterfaces, int(std::size(kInterfaces))}; \
        return info;                                                                        \
    }

// The root function: binds the document element Tag (in the layout's namespace) to Type, refusing
// a document whose root or whose root's members are in another namespace (see BindRoot).
#define VS_BINDING_DEFINE_ROOT(Func, Tag, C)                                                      \
    std::shared_ptr<IXML##C> Func(const IXMLDocumentPtr& Doc) {                                   \
        return IntfCast<IXML##C>(                                                                 \
            ::xml_binding::BindRoot(Doc, Tag, &kNodeClass<TXML##C>, LayoutInfo(), "IXML" #C));   \
    }
