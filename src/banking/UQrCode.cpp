/*
 * Encodes a text with libqrencode into a matrix of dark and light modules, then paints that matrix
 * as a black-on-white image with a quiet zone around it.
 */
#include "src/banking/UQrCode.h"

#include <qrencode.h>

#include <memory>

#include "platform/rtl/SysUtils.h"

TQrCodeMatriz GerarQrCodeMatriz(const std::string& ATexto) {
  std::unique_ptr<QRcode, void (*)(QRcode*)> qr(
      QRcode_encodeData(int(ATexto.size()), reinterpret_cast<const unsigned char*>(ATexto.data()), 0, QR_ECLEVEL_M),
      QRcode_free);
  if (!qr) throw Exception("Não foi possível gerar o QR Code");
  TQrCodeMatriz m;
  m.Tamanho = qr->width;
  m.Modulos.resize(std::size_t(qr->width) * qr->width);
  // Each byte of libqrencode's data is a set of flags, and the lowest bit alone tells a dark
  // module.
  for (std::size_t i = 0; i < m.Modulos.size(); ++i) m.Modulos[i] = (qr->data[i] & 1) != 0;
  return m;
}

TBoletoImagem GerarQrCodeImagem(const std::string& ATexto, int Escala, int Margem) {
  TQrCodeMatriz m = GerarQrCodeMatriz(ATexto);
  if (Escala < 1) Escala = 1;
  if (Margem < 0) Margem = 0;
  TBoletoImagem img;
  // With 21 modules, Margem 4 and Escala 4 the side is (21 + 8) * 4 = 116 pixels.
  img.Width = img.Height = (m.Tamanho + 2 * Margem) * Escala;
  img.Pixels.assign(std::size_t(img.Width) * img.Height, 255);
  for (int y = 0; y < m.Tamanho; ++y)
    for (int x = 0; x < m.Tamanho; ++x)
      if (m.Escuro(x, y))
        for (int dy = 0; dy < Escala; ++dy)
          for (int dx = 0; dx < Escala; ++dx)
            img.Pixels[std::size_t((Margem + y) * Escala + dy) * img.Width + (Margem + x) * Escala + dx] = 0;
  return img;
}
