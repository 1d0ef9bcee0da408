// The fillers of the four boleto layouts and the layout a title prints on.
#pragma once

#include <memory>

#include "src/banking/BoletoCobranca.h"
#include "src/banking/BoletoLayout.h"

namespace vs::banking {

// The layout for the title's bank (399 unregistered, 104, 021, or the general one), filled.
std::unique_ptr<TBoletoLayout, TComponentFree> LayoutPreenchido(TBoletoTitulo& Titulo);
// The general layout filled whatever the bank (the page images).
std::unique_ptr<TBoletoLayout, TComponentFree> LayoutGeralPreenchido(TBoletoTitulo& Titulo);

void PreencherBoleto(TBoletoTitulo& T, TBoleto& L);
void PreencherBoleto021(TBoletoTitulo& T, TBoleto021& L);
void PreencherBoleto104(TBoletoTitulo& T, TBoleto104& L);
void PreencherBoletoSemRegistro(TBoletoTitulo& T, TBoletoSemRegistro& L);

// The name of a title's PDF: "Tit" + our-number + document number + the digits of the date
// and time + ".pdf"; a name already taken in Pasta gets "-2", "-3" ... before ".pdf".
std::string NomeArquivoPDF(const TBoletoTitulo& T, const std::string& Pasta, TDateTime Momento);

// Points the report at the first installed printer whose name, in upper case, holds "PDF";
// without one the report keeps its printer.
void SelecionaImpressoraPDF(TBandReport& Report);

}  // namespace vs::banking
