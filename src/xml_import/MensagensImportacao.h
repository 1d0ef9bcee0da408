#pragma once
// Refusals of the import forms that name what they refuse, on a detail line under the text the
// user knows.

#include <string>

#include "platform/rtl/SysUtils.h"

// The caption of the import's information boxes.
inline constexpr const char* kTituloInformacao = ".:: Informação ::.";

// "Valor dos Títulos não confere com os itens da nota." and the two amounts compared.
inline std::string MensagemTitulosNaoConferem(double Titulos, double Nota) {
    return "Valor dos Títulos não confere com os itens da nota.\r\nTítulos: " + FormatFloat("#,##0.00", Titulos) +
           " - Nota: " + FormatFloat("#,##0.00", Nota);
}
