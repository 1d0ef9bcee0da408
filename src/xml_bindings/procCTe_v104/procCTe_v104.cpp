/*
 * Defines the classes listed in CTE104_CLASSES and the GetcteProc104 entry point, with kLayout
 * holding the layout's name and namespace.
 */
#include "src/xml_bindings/procCTe_v104/procCTe_v104.h"

#include "src/xml_bindings/frame/BindingFrameImpl.h"

namespace procCTe_v104 {

constexpr ::xml_binding::TLayoutTraits kLayout{"procCTe_v104", kCTeNamespace,
                                               TXMLNamespaceRule::AnyWhenEmpty};

VS_BINDING_DEFINE_LAYOUT(CTE104_CLASSES)
VS_BINDING_DEFINE_ROOT(GetcteProc104, "cteProc", CteProc)

}  // namespace procCTe_v104
