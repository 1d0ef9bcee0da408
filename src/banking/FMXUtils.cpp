/*
 * Converts texts to and from hexadecimal forms and strips quotes and accents. The methods keep no
 * state; those that must see whole characters decode the UTF-8 first and work on code points.
 */
#include "src/banking/FMXUtils.h"

#include <cstdio>

#include "platform/rtl/SysUtils.h"
#include "src/banking/BoletoTexto.h"

using namespace vs::banking;

// Two digits is a minimum, not a fixed width: "ç" gives E7, but "€" gives 20AC.
std::string TFMXUtils::StringToHex(const std::string& S) {
    std::string r;
    for (char32_t c : DecodeUtf8(S)) {
        char b[12];
        std::snprintf(b, sizeof b, "%02X", static_cast<unsigned>(c));
        r += b;
    }
    return r;
}

// Reads two digits at a time and ignores an odd last one. "004142" gives the characters 00, 41 and
// 42, and dropping the first leaves "AB".
std::string TFMXUtils::HexToString(const std::string& H) {
    std::u32string r;
    for (size_t i = 0; i + 1 < H.size(); i += 2) {
        std::string par = H.substr(i, 2);
        // Checked beforehand because stoi would accept a sign, a leading blank or a valid first
        // digit alone.
        if (par.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw EConvertError("'" + par + "' is not a valid integer value");
        r.push_back(static_cast<char32_t>(std::stoi(par, nullptr, 16)));
    }
    if (!r.empty()) r.erase(0, 1);
    if (r.size() > 100) r.resize(100);
    return EncodeUtf8(r);
}

std::string TFMXUtils::ReplaceHexToString(const std::string& H) {
    std::string r;
    for (size_t i = 0; i < H.size();) {
        // The length test comes before substr, so an escape cut off at the end is copied as plain
        // text.
        if (H.compare(i, 2, "\\u") == 0 && i + 6 <= H.size() &&
            H.substr(i + 2, 4).find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
            AppendUtf8(r, static_cast<char32_t>(std::stoi(H.substr(i + 2, 4), nullptr, 16)));
            i += 6;
        } else {
            r += H[i++];
        }
    }
    return r;
}

std::string TFMXUtils::ReplaceCommaText(const std::string& ALista) {
    std::string r;
    for (char c : ALista)
        if (c != '"') r += c;
    return r;
}

std::string TFMXUtils::RemoveAcento(const std::string& AInputString) {
    // The two tables run in parallel: the position found in de picks the letter in para, so both
    // must change together.
    static const std::u32string de = U"ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÇçÑñÝýÿ";
    static const std::string para = "AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnYyy";
    std::string r;
    for (char32_t c : DecodeUtf8(AInputString)) {
        if (c < 0x80) r += static_cast<char>(c);
        else {
            size_t p = de.find(c);
            r += p == std::u32string::npos ? '?' : para[p];
        }
    }
    return r;
}
