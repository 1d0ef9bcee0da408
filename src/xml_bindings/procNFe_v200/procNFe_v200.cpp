#include "src/xml_bindings/procNFe_v200/procNFe_v200.h"

#include "src/xml_bindings/frame/BindingFrameImpl.h"

namespace procNFe_v200 {

// A parent without namespace accepts children of any namespace, as in every other layout: the
// documents of all layouts are read by one rule.
constexpr ::xml_binding::TLayoutTraits kLayout{"procNFe_v200", kNFeNamespace,
                                               TXMLNamespaceRule::AnyWhenEmpty};

VS_BINDING_DEFINE_LAYOUT(NFE200_CLASSES)
VS_BINDING_DEFINE_ROOT(GetnfeProc200, "nfeProc", TNfeProc)

}  // namespace procNFe_v200
