#include "src/xml_bindings/procCTe_v200/procCTe_v200.h"

#include "src/xml_bindings/frame/BindingFrameImpl.h"

namespace procCTe_v200 {

constexpr ::xml_binding::TLayoutTraits kLayout{"procCTe_v200", kCTeNamespace,
                                               TXMLNamespaceRule::AnyWhenEmpty};

VS_BINDING_DEFINE_LAYOUT(CTE200_CLASSES)
VS_BINDING_DEFINE_ROOT(GetcteProc200, "cteProc", CteProc)

}  // namespace procCTe_v200
