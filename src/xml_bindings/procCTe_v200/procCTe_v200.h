#pragma once
// Typed view of a processed CT-e of layout 2.00 (root "cteProc"): one interface per complex type
// of the layout, declared by the table in procCTe_v200_table.h. Every value is the document's
// text, unchanged; reads of absent members follow the document's options.
//
// The root's "versao" tells the layout of any CT-e (1.04 to 4.00 share root and namespace):
//     GetcteProc200(doc)->Get_Versao()
// and the later layouts read through these views wherever they kept an element's name and parent.

#include "src/xml_bindings/frame/BindingFrame.h"
#include "src/xml_bindings/procCTe_v200/procCTe_v200_table.h"

namespace procCTe_v200 {

inline constexpr const char* kCTeNamespace = "http://www.portalfiscal.inf.br/cte";

VS_BINDING_DECLARE_LAYOUT(CTE200_CLASSES)

// Binds the document element "cteProc" in the CT-e namespace; the document is activated when it
// is not. "Interface not supported" when the root is another element or in another namespace.
std::shared_ptr<IXMLCteProc> GetcteProc200(const IXMLDocumentPtr& Doc);

}  // namespace procCTe_v200
