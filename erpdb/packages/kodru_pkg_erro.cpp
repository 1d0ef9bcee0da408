// KODRU.PKG_ERRO: MENSAGEM_PKG(text) and MENSAGEM_ERRO(text) turn a raw error text into what the
// user is shown. An application error ("ORA-20001: Nota já fechada" with any text before it and
// any "ORA-06512: at ..." lines after it) becomes its own text, "Nota já fechada"; any other
// text comes back unchanged; NULL stays NULL.
#include <cctype>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

namespace {

bool IsApplicationCode(const std::string& s, size_t at) {
    // "ORA-2nnnn:" with 20000 <= n <= 20999
    if (s.compare(at, 4, "ORA-") != 0 || at + 10 > s.size()) return false;
    for (size_t i = at + 4; i < at + 9; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return s[at + 4] == '2' && s[at + 5] == '0' && s[at + 9] == ':';
}

Variant Translate(const Variant& raw) {
    if (raw.IsNullOrEmpty()) return Variant::Null();
    std::string s = raw.AsString();
    for (size_t at = s.find("ORA-"); at != std::string::npos; at = s.find("ORA-", at + 4)) {
        if (!IsApplicationCode(s, at)) continue;
        size_t start = at + 10;
        while (start < s.size() && s[start] == ' ') ++start;
        size_t end = s.find("ORA-", start);
        std::string text = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        return text.empty() ? Variant::Null() : Variant(text);
    }
    return Variant(s);
}

}  // namespace

void Register_KODRU_PKG_ERRO(PackageRegistry& r) {
    for (const char* name : {"KODRU.PKG_ERRO.MENSAGEM_PKG", "KODRU.PKG_ERRO.MENSAGEM_ERRO"})
        r.Function(name, DbType::String, {In("P_MENSAGEM", DbType::String)},
                   [](CallContext&, std::vector<Variant>& a) { return Translate(a[0]); });
}

}  // namespace vs::erpdb
