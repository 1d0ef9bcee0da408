#pragma once
// Typed view of a processed CT-e of layout 1.04 (root "cteProc"): one interface per complex type
// of the layout, declared by the table in procCTe_v104_table.h. Every value is the document's
// text, unchanged; reads of absent members follow the document's options.

#include "src/xml_bindings/frame/BindingFrame.h"
#include "src/xml_bindings/procCTe_v104/procCTe_v104_table.h"

namespace procCTe_v104 {

inline constexpr const char* kCTeNamespace = "http://www.portalfiscal.inf.br/cte";

VS_BINDING_DECLARE_LAYOUT(CTE104_CLASSES)

// Binds the document element "cteProc" in the CT-e namespace; the document is activated when it
// is not. "Interface not supported" when the root is another element or in another namespace.
std::shared_ptr<IXMLCteProc> GetcteProc104(const IXMLDocumentPtr& Doc);

}  // namespace procCTe_v104
