// QR codes of the boleto's Pix BR Code, drawn from libqrencode's module matrix.
#pragma once

#include <string>
#include <vector>

#include "src/banking/BoletoCobranca.h"

struct TQrCodeMatriz {
  int Tamanho = 0;               // modules per side
  std::vector<bool> Modulos;     // row by row, true = dark
  bool Escuro(int x, int y) const { return Modulos[std::size_t(y) * Tamanho + x]; }
};

// Byte-mode QR code of the text, error correction level M.
TQrCodeMatriz GerarQrCodeMatriz(const std::string& ATexto);
// The matrix as an image: Escala pixels per module and a quiet zone of Margem modules.
TBoletoImagem GerarQrCodeImagem(const std::string& ATexto, int Escala = 4, int Margem = 4);
