// A boleto title's Pix settings (filled by the issuing screen) and its Pix result.
#pragma once

#include <string>

#include "platform/rtl/DateTime.h"

class TEmissaoQrCode {
 public:
  int Gerar = 0;  // 1: the title carries a Pix QR code
  std::string ChavePIX;
  std::string RecebedorNome, RecebedorCEP, RecebedorCidade, RecebedorUF;
  int Ambiente = 0;  // 0 test, 1 production, 2 pre-production
  int TimeOut = 0;   // milliseconds
  double CodigoBanco = 0;
  std::string ClientID, ClientSecret;  // credentials: never shown or logged
  std::string ArqChavePrivada, ArqCertificado;
  std::string CompradorDocumento, CompradorNome;
  TDateTime Vencimento = 0;
  int DiasPagarAposVenc = 0;
  double ValorOriginal = 0;
  double ValorAbatimento = 0;
  int MultaModaliade = 0;
  double MultaValorPerc = 0;
  int JurosModaliade = 0;
  double JurosValorPerc = 0;
  int DescontoModaliade = 0;
  double DescontoValorPerc = 0;
  int TempoExpiracao = 0;
  bool AlterarValor = false;
  std::string idLocation, Location;
  std::string TXID;

  void Assign(const TEmissaoQrCode& Source) {
    std::string qr = qrCode_;
    *this = Source;
    qrCode_ = qr;
  }

 private:
  std::string qrCode_;  // held, never read by the Pix operations
};

class TQrCodePIX {
 public:
  std::string idLocation, Location, QrCode, IdTX;
};
