#pragma once
// Typed view of a processed NF-e of layout 2.00 (root "nfeProc"): one interface per complex type
// of the layout, declared by the table in procNFe_v200_table.h. Every value is the document's
// text, unchanged; reads of absent members follow the document's options.

#include "src/xml_bindings/frame/BindingFrame.h"
#include "src/xml_bindings/procNFe_v200/procNFe_v200_table.h"

namespace procNFe_v200 {

inline constexpr const char* kNFeNamespace = "http://www.portalfiscal.inf.br/nfe";

VS_BINDING_DECLARE_LAYOUT(NFE200_CLASSES)

// Binds the document element "nfeProc" in the NF-e namespace; the document is activated when it
// is not, and an empty one gets the root element. "Interface not supported" when the root is
// another element or in another namespace. Loading the document is the caller's.
std::shared_ptr<IXMLTNfeProc> GetnfeProc200(const IXMLDocumentPtr& Doc);

}  // namespace procNFe_v200
