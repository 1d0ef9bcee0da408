/*
 * Expands the layout table into the binding's definitions and defines the root function that ties
 * "nfeProc" to TNfeProc.
 */
#include "src/xml_bindings/procNFe_v400/procNFe_v400.h"

#include "src/xml_bindings/frame/BindingFrameImpl.h"

namespace procNFe_v400 {

constexpr ::xml_binding::TLayoutTraits kLayout{"procNFe_v400", kNFeNamespace,
                                               TXMLNamespaceRule::AnyWhenEmpty};

VS_BINDING_DEFINE_LAYOUT(NFE400_CLASSES)
VS_BINDING_DEFINE_ROOT(GetnfeProc400, "nfeProc", TNfeProc)

}  // namespace procNFe_v400
