/*
 * Turns document texts into numbers, dates and codes, and remembers the keys this process has
 * registered as imported. Number reading tries a quick in-place pass, then a general one that
 * normalises the text. The public readers differ on failure: NumeroDe gives 0, while ValorXML
 * raises.
 */
#include "src/xml_import/ImportacaoXmlComum.h"

#include <cctype>
#include <charconv>
#include <mutex>
#include <set>

#include "platform/rtl/SysUtils.h"

namespace vs::xml_import {

namespace {

// The common text of a document, digits with a point and perhaps a minus sign before them: read
// in place (the same characters the general reading below would read).
bool DecimalSimples(std::string_view t, double& valor, bool& simples) {
    // The flag simples tells whether this pass could judge the text, the return value whether it
    // is a number. "1500.5" gives true for both, "-" is simple but no number, and "12,30" is left
    // to the general reading.
    bool digitos = false, marca = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') digitos = true;
        else if (c == '.' && !marca) marca = true;
        else if (c != '-' || i != 0) return simples = false;
    }
    simples = true;
    if (!digitos) return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), valor);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool TextoDecimal(std::string_view t, double& valor) {
    bool simples = false;
    if (const bool lido = DecimalSimples(t, valor, simples); simples) return lido;
    std::string s;
    s.reserve(t.size());
    std::size_t i = 0;
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    std::size_t fim = t.size();
    while (fim > i && std::isspace(static_cast<unsigned char>(t[fim - 1]))) --fim;
    if (i < fim && (t[i] == '-' || t[i] == '+')) s += t[i++];
    bool digitos = false, marca = false;
    for (; i < fim; ++i) {
        char c = t[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            s += c;
            digitos = true;
        } else if ((c == '.' || c == ',') && !marca) {
            s += '.';
            marca = true;
        } else {
            return false;
        }
    }
    if (!digitos) return false;
    // from_chars accepts a leading minus but no plus, so a plus is stepped over.
    auto r = std::from_chars(s.data() + (s[0] == '+' ? 1 : 0), s.data() + s.size(), valor);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

double NumeroDe(const Variant& Valor) {
    if (VarIsNullOrEmpty(Valor)) return 0;
    try {
        if (Valor.IsNumeric()) return Valor.AsFloat();
    } catch (const Exception&) {
        return 0;
    }
    // Points go first, so "1.234,56" becomes "1234,56" and reads as 1234.56. A text "1500.5" gives
    // 15005 here, which is why texts with a decimal point belong to ValorXML.
    std::string t;
    for (char c : VarToStr(Valor))
        if (c != '.') t += c;
    double v = 0;
    return TextoDecimal(t, v) ? v : 0;
}

double ValorXML(std::string_view Texto) {
    double v = 0;
    if (!TextoDecimal(Texto, v)) throw EConvertError("'" + std::string(Texto) + "' is not a valid floating point value");
    return v;
}

double ValorXMLOuZero(std::string_view Texto) {
    // Blanks alone count as empty; other text that is no number still raises.
    if (Trim(std::string(Texto)).empty()) return 0;
    return ValorXML(Texto);
}

std::string DataXMLParaTexto(std::string_view t) {
    auto parte = [&](std::size_t pos, std::size_t n) -> std::string {
        // The bounds test keeps substr from throwing on a short text: "2024-03" gives "/03/2024".
        return pos < t.size() ? std::string(t.substr(pos, n)) : std::string();
    };
    return parte(8, 2) + "/" + parte(5, 2) + "/" + parte(0, 4);
}

std::string SemMenosUm(std::string Texto) {
    // Searching again from the start also catches a pair formed by a removal: "--11" becomes "-1",
    // then empty.
    for (std::size_t p; (p = Texto.find("-1")) != std::string::npos;) Texto.erase(p, 2);
    return Texto;
}

std::string CodigoSituacao(std::string_view Texto) {
    std::string s;
    for (char c : Texto)
        if (c != '.') s += c;
    while (s.size() < 3) s.insert(s.begin(), '0');
    return s;
}

std::string Corta(std::string_view Texto, std::size_t Largura) {
    return std::string(Texto.substr(0, std::min(Largura, Texto.size())));
}

namespace {
// Guards the set below: take the lock before calling Importadas. Keys are added and not removed,
// so they last as long as the process.
std::mutex mImportadas;
std::set<std::string>& Importadas() {
    static std::set<std::string> s;
    return s;
}
}  // namespace

void RegistraImportacaoDestaSessao(const std::string& Chave) {
    std::lock_guard<std::mutex> l(mImportadas);
    Importadas().insert(Chave);
}

bool ImportadaNestaSessao(const std::string& Chave) {
    std::lock_guard<std::mutex> l(mImportadas);
    return Importadas().count(Chave) != 0;
}

}  // namespace vs::xml_import
