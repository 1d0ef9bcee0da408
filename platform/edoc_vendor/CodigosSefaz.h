#pragma once
// The tax authority's status codes (cStat) as the published manuals of NF-e and CT-e give them,
// in one list for the whole plug-in: what a consultation's answer says of a document.

#include <string>

namespace vs::edoc_vendor {

enum class TSituacaoSefaz {
    Autorizada,    // 100 authorised, 150 authorised late
    Cancelada,     // 101 and 151 cancelled (151 late), 155 cancelled outside the deadline
    Denegada,      // 110, 301, 302, 303 use denied; 205 the key is denied in the database
    NaoEncontrada, // 217 not in the authority's database, 137 nothing found by the distribution
    Outra,         // any other code (rejections, service faults, 656 misuse)
};

inline TSituacaoSefaz SituacaoSefaz(int cStat) {
    switch (cStat) {
        case 100: case 150: return TSituacaoSefaz::Autorizada;
        case 101: case 151: case 155: return TSituacaoSefaz::Cancelada;
        case 110: case 205: case 301: case 302: case 303: return TSituacaoSefaz::Denegada;
        case 137: case 217: return TSituacaoSefaz::NaoEncontrada;
        default: return TSituacaoSefaz::Outra;
    }
}

// Event types that cancel a document: 110111 cancellation, 110112 cancellation by substitution.
inline bool EventoCancelamento(const std::string& tpEvento) { return tpEvento == "110111" || tpEvento == "110112"; }

// A registered event (135 linked to the document, 136 registered without the link, 155
// cancellation registered outside the deadline).
inline bool EventoRegistrado(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

}  // namespace vs::edoc_vendor
