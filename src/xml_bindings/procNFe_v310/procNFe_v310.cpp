#include "src/xml_bindings/procNFe_v310/procNFe_v310.h"

#include "src/xml_bindings/frame/BindingFrameImpl.h"

namespace procNFe_v310 {

// A parent without namespace accepts children of any namespace, as in every other layout.
constexpr ::xml_binding::TLayoutTraits kLayout{"procNFe_v310", kNFeNamespace,
                                               TXMLNamespaceRule::AnyWhenEmpty};

VS_BINDING_DEFINE_LAYOUT(NFE310_CLASSES)
VS_BINDING_DEFINE_ROOT(GetnfeProc310, "nfeProc", TNfeProc)

}  // namespace procNFe_v310
