#include "src/xml_bindings/frame/BindingFrame.h"

namespace xml_binding {

const TIntfInfo* TLayoutInfo::Find(std::string_view interfaceName) const {
    for (int i = 0; i < Count; ++i)
        if (interfaceName == Interfaces[i].Name) return &Interfaces[i];
    return nullptr;
}

std::string OperationStem(std::string_view xmlName) {
    std::string s(xmlName);
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
    return s;
}

}  // namespace xml_binding
