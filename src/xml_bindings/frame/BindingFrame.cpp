/*
 * Looks up layout metadata and binds a document's root element, checking the namespaces of the
 * root's direct children against that metadata.
 */
#include "src/xml_bindings/frame/BindingFrame.h"

#include "platform/rtl/SysUtils.h"

namespace xml_binding {

// Linear, case-sensitive search; an unknown name gives nullptr, which BindRoot takes as nothing to
// check.
const TIntfInfo* TLayoutInfo::Find(std::string_view interfaceName) const {
    for (int i = 0; i < Count; ++i)
        if (interfaceName == Interfaces[i].Name) return &Interfaces[i];
    return nullptr;
}

std::string OperationStem(std::string_view xmlName) {
    std::string s(xmlName);
    // Only ASCII a to z change: in "ide", 'i' is 105 and 105 - 32 = 73 is 'I'. An empty name or
    // another first character stays as it is.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
    return s;
}

namespace {

[[noreturn]] void Misplaced(const IXMLNodePtr& n, std::string_view layoutNs) {
    std::string ns = n->NamespaceURI();
    throw EXMLDocError("XML document refused: element \"" + n->NodeName() + "\" is in " +
                       (ns.empty() ? std::string("no namespace") : "namespace \"" + ns + "\"") +
                       ", not in \"" + std::string(layoutNs) + "\" where its layout puts it");
}

}  // namespace

IXMLNodePtr BindRoot(const IXMLDocumentPtr& doc, std::string_view tag, TXMLNodeClass cls,
                     const TLayoutInfo& layout, std::string_view rootIntf) {
    std::string_view ns = layout.NamespaceURI;
    IXMLNodePtr root = doc->GetDocBinding(tag, cls, ns);
    // Another document, or the root in another namespace: the cast refuses it. A layout without
    // a namespace accepts any.
    if (!root || root->LocalName() != tag || ns.empty() || !SameText(root->NamespaceURI(), ns)) return root;
    const TIntfInfo* intf = layout.Find(rootIntf);
    if (!intf) return root;
    TXMLNodeList& children = root->ChildNodes();
    for (int i = 0, n = children.Count(); i < n; ++i) {
        IXMLNodePtr c = children.Nodes(i);
        if (c->NodeType() != ntElement) continue;
        std::string local = c->LocalName();
        // Leaves and attributes are passed over here. A repeated child is tested at each
        // occurrence, because the outer loop walks the elements, not the members.
        for (int k = 0; k < intf->OpCount; ++k) {
            const TOpInfo& op = intf->Ops[k];
            if ((op.Kind != TOpKind::ReadGroup && op.Kind != TOpKind::ReadList) || !op.XmlName ||
                local != op.XmlName)
                continue;
            // A GROUP_NS member brings its own namespace, so a signature is compared with that one
            // and not with the layout's.
            std::string_view memberNs = op.NamespaceURI ? std::string_view(op.NamespaceURI) : ns;
            if (!SameText(c->NamespaceURI(), memberNs)) Misplaced(c, memberNs);
        }
    }
    return root;
}

}  // namespace xml_binding
