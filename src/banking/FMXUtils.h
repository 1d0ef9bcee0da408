// Text helpers around the JSON texts of the boleto service.
#pragma once

#include <string>

class TFMXUtils {
public:
    // Each character code in hexadecimal (two digits at least, upper case), joined.
    static std::string StringToHex(const std::string& S);
    // Pairs of hexadecimal digits as characters, without the first, at most 100.
    static std::string HexToString(const std::string& H);
    // Every "\u" + four hexadecimal digits as the one character it names (UTF-8; the whole code
    // point, not only its low byte). A "\u" not followed by four hexadecimal digits stays as it is.
    static std::string ReplaceHexToString(const std::string& H);
    static std::string ReplaceCommaText(const std::string& ALista);
    // Accented Latin letters as their base letters; other non-ASCII characters as "?".
    static std::string RemoveAcento(const std::string& AInputString);
};
