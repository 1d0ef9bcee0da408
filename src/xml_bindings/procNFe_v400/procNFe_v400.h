#pragma once
// Typed view of a processed NF-e of layout 4.00 (root "nfeProc"): one interface per complex
// type of the layout, declared by the table in procNFe_v400_table.h. Every value is the
// document's text, unchanged; reads of absent members follow the document's options.

#include "src/xml_bindings/frame/BindingFrame.h"
#include "src/xml_bindings/procNFe_v400/procNFe_v400_table.h"

namespace procNFe_v400 {

inline constexpr const char* kNFeNamespace = "http://www.portalfiscal.inf.br/nfe";

VS_BINDING_DECLARE_LAYOUT(NFE400_CLASSES)

// Binds the document element "nfeProc" in the NF-e namespace; the document is activated when it
// is not. "Interface not supported" when the root is another element or in another namespace.
std::shared_ptr<IXMLTNfeProc> GetnfeProc400(const IXMLDocumentPtr& Doc);

}  // namespace procNFe_v400
