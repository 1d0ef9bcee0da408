// Code 128 for the band reports: the symbols of a text, their modules and where the bars go.

#include <cctype>

#include "platform/print/Report.h"

namespace {

// The eleven modules of each symbol value (0 to 105), most significant bit first; the stop
// has thirteen.
constexpr unsigned kModulos[106] = {
    0x6CC, 0x66C, 0x666, 0x498, 0x48C, 0x44C, 0x4C8, 0x4C4, 0x464, 0x648, 0x644, 0x624, 0x59C, 0x4DC, 0x4CE,
    0x5CC, 0x4EC, 0x4E6, 0x672, 0x65C, 0x64E, 0x6E4, 0x674, 0x76E, 0x74C, 0x72C, 0x726, 0x764, 0x734, 0x732,
    0x6D8, 0x6C6, 0x636, 0x518, 0x458, 0x446, 0x588, 0x468, 0x462, 0x688, 0x628, 0x622, 0x5B8, 0x58E, 0x46E,
    0x5D8, 0x5C6, 0x476, 0x776, 0x68E, 0x62E, 0x6E8, 0x6E2, 0x6EE, 0x758, 0x746, 0x716, 0x768, 0x762, 0x71A,
    0x77A, 0x642, 0x78A, 0x530, 0x50C, 0x4B0, 0x486, 0x42C, 0x426, 0x590, 0x584, 0x4D0, 0x4C2, 0x434, 0x432,
    0x612, 0x650, 0x7BA, 0x614, 0x47A, 0x53C, 0x4BC, 0x49E, 0x5E4, 0x4F4, 0x4F2, 0x7A4, 0x794, 0x792, 0x6DE,
    0x6F6, 0x7B6, 0x578, 0x51E, 0x45E, 0x5E8, 0x5E2, 0x7A8, 0x7A2, 0x5DE, 0x5EE, 0x75E, 0x7AE, 0x684, 0x690,
    0x69C};
constexpr unsigned kParada = 0x18EB;
constexpr int kInicioB = 104, kInicioC = 105;

// Appends the lowest bits of valor as '1' and '0' characters, highest first: 0x6CC in 11 bits
// gives 11011001100.
void Acrescenta(std::string& modulos, unsigned valor, int bits) {
    for (int b = bits - 1; b >= 0; --b) modulos += (valor >> b) & 1u ? '1' : '0';
}

}  // namespace

std::string TReportBarCode::PrintValue(const TBandReport& Report) const {
    return DataSet() ? TReportDBText::PrintValue(Report) : Caption();
}

namespace vs::print {

// Returns either a complete encoding or an untouched TCode128: the empty text and the first
// character outside 32 to 126 leave before any symbol is pushed.
TCode128 EncodeCode128(const std::string& Text) {
    TCode128 r;
    if (Text.empty()) return r;
    // Set C packs two digits into one symbol, so it needs an even count; "123" falls back to set
    // B.
    bool digitos = Text.size() % 2 == 0;
    for (unsigned char c : Text) {
        if (c < 32 || c > 126) return r;
        if (!std::isdigit(c)) digitos = false;
    }
    if (digitos) {
        r.Symbols.push_back(kInicioC);
        // "1234" becomes 105, 12, 34.
        for (std::size_t i = 0; i < Text.size(); i += 2) r.Symbols.push_back((Text[i] - '0') * 10 + (Text[i + 1] - '0'));
    } else {
        r.Symbols.push_back(kInicioB);
        for (unsigned char c : Text) r.Symbols.push_back(c - 32);
    }
    // The start symbol counts once and each later one times its position: "1234" gives 105 + 12*1
    // + 34*2 = 185, and 185 % 103 = 82.
    int soma = r.Symbols[0];
    for (std::size_t i = 1; i < r.Symbols.size(); ++i) soma += r.Symbols[i] * static_cast<int>(i);
    r.Check = soma % 103;
    // The check symbol is drawn like the others, so it must join the list before the modules are
    // built; the stop goes to Modules only.
    r.Symbols.push_back(r.Check);
    for (int s : r.Symbols) Acrescenta(r.Modules, kModulos[s], 11);
    Acrescenta(r.Modules, kParada, 13);
    return r;
}

// Returns (left, width) pairs in the units of the item. The quiet zones on both sides are part of
// Item.Width, so they narrow the modules.
std::vector<std::pair<double, double>> BarRuns(const TReportItem& Item) {
    std::vector<std::pair<double, double>> r;
    if (Item.Bars.empty() || Item.Width <= 0) return r;
    const double modulo = Item.Width / (Item.Bars.size() + 2.0 * TReportItem::kQuietModules);
    const double x0 = Item.Left + TReportItem::kQuietModules * modulo;
    for (std::size_t i = 0; i < Item.Bars.size();) {
        if (Item.Bars[i] != '1') {
            ++i;
            continue;
        }
        // Neighbouring dark modules become one run, which keeps rounding in the renderers from
        // splitting a wide bar.
        std::size_t j = i;
        while (j < Item.Bars.size() && Item.Bars[j] == '1') ++j;
        r.push_back({x0 + static_cast<double>(i) * modulo, static_cast<double>(j - i) * modulo});
        i = j;
    }
    return r;
}

}  // namespace vs::print
