#pragma once
// The company logo in a report image of a manager screen, read once while the screen lives:
// only into a visible image whose Tag is still 0, which then becomes 1; a logo that cannot be
// read is left out and the report prints without it.

#include <exception>

#include "platform/print/Report.h"
#include "src/core/U_KODRU.h"

inline void CarregaLogotipo(TReportImage* imagem) {
    if (!imagem || !imagem->Visible() || imagem->Tag() != 0) return;
    try {
        imagem->SetPicture(LogotipoEmpresa());
    } catch (const std::exception&) {
    }
    imagem->SetTag(1);
}
