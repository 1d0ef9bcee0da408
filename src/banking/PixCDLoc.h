// The system's Pix component: the receiver's data, the Pix log, the link to one PSP client and
// the Pix BR Codes (the copy-and-paste text of a Pix QR code), static for a key and dynamic for
// a payload location.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl/SysUtils.h"

VS_RTL_EXCEPTION(EPixException, Exception);
VS_RTL_EXCEPTION(EPixHttpException, EPixException);
VS_RTL_EXCEPTION(EPSPException, EPixException);

enum TPixCDAmbienteLoc { ambTeste, ambProducao, ambPreProducao };
enum TPixTipoChave { tchNenhuma, tchEmail, tchCPF, tchCNPJ, tchCelular, tchAleatoria };

// The kind of a Pix key after trimming; tchNenhuma when it is not a valid key.
TPixTipoChave DetectarTipoChavePix(std::string_view AChave);
bool ValidarCPF(std::string_view ADocumento);
bool ValidarCNPJ(std::string_view ADocumento);
bool ValidarEmail(std::string_view AEmail);
// Empty when AUF is a Brazilian state abbreviation, else the refusal text.
std::string ValidarUF(std::string_view AUF);

class TPixRecebedor {
 public:
  const std::string& Nome() const { return nome_; }
  const std::string& Cidade() const { return cidade_; }
  const std::string& UF() const { return uf_; }
  const std::string& CEP() const { return cep_; }
  int CodCategoriaComerciante() const { return mcc_; }
  // Trimmed, cut to 25 (name) or 15 (city) characters, accents removed, non-printable
  // characters turned into blanks.
  void SetNome(std::string_view AValor);
  void SetCidade(std::string_view AValor);
  // A non-empty value must be a state abbreviation (EPixException otherwise).
  void SetUF(std::string_view AValor);
  void SetCEP(std::string_view AValor);  // digits only
  void SetCodCategoriaComerciante(int AValor);  // 0, or 100 to 9999
  void Clear();
  void Assign(const TPixRecebedor& Source) { *this = Source; }

 private:
  std::string nome_, cidade_, uf_, cep_;
  int mcc_ = 0;
};

class TPixDadosAutomacao {
 public:
  std::string NomeSoftwareHouse, CNPJSoftwareHouse, NomeAplicacao, VersaoAplicacao;
  void Clear() { *this = TPixDadosAutomacao(); }
  void Assign(const TPixDadosAutomacao& Source) { *this = Source; }
};

class THttpProxy {
 public:
  std::string Host, Port, User, Pass;
  void Clear() { *this = THttpProxy(); }
  void Assign(const THttpProxy& Source) { *this = Source; }
};

class TPixCDLoc;
struct TPixBRCodeDados;

// What the component needs of a PSP client: its key, its name for the log, and the link back.
class TPixCDPSP {
 public:
  virtual ~TPixCDPSP();
  virtual const char* ClassName() const { return "TPixCDPSP"; }
  std::string Name;
  std::string ChavePIX;
  TPixCDLoc* PixCD() const { return pixCD_; }

 private:
  friend class TPixCDLoc;
  TPixCDLoc* pixCD_ = nullptr;
};

class TPixCDLoc {
 public:
  TPixCDLoc() = default;
  ~TPixCDLoc();
  TPixCDLoc(const TPixCDLoc&) = delete;
  TPixCDLoc& operator=(const TPixCDLoc&) = delete;

  TPixCDAmbienteLoc Ambiente = ambTeste;
  std::string ArqLOG;
  uint8_t NivelLog = 1;
  std::function<void(const std::string& ALogLine, bool& Tratado)> QuandoGravarLog;
  int TimeOut = 90000;
  std::string Name;

  TPixRecebedor& Recebedor() { return recebedor_; }
  void SetRecebedor(const TPixRecebedor& AValor) { recebedor_.Assign(AValor); }
  TPixDadosAutomacao& DadosAutomacao() { return dadosAutomacao_; }
  void SetDadosAutomacao(const TPixDadosAutomacao& AValor) { dadosAutomacao_.Assign(AValor); }
  THttpProxy& Proxy() { return proxy_; }
  void SetProxy(const THttpProxy& AValor) { proxy_.Assign(AValor); }

  TPixCDPSP* PSP() const { return psp_; }
  // Links a PSP (or none), unlinking the previous one.
  void SetPSP(TPixCDPSP* AValor);

  void RegistrarLog(const std::string& ALinha, int aNivelLog);

  // Static BR Code for the linked PSP's key, or for the given key.
  std::string GerarQRCodeEstatico(double Valor, const std::string& infoAdicional = "", const std::string& TxId = "");
  std::string GerarQRCodeEstatico(const std::string& ChavePix, double Valor, const std::string& infoAdicional,
                                  const std::string& TxId);
  // Dynamic BR Code pointing at a payload location; txid and amount only when given.
  std::string GerarQRCodeDinamico(const std::string& Location, const std::string& TxID = "", double Valor = 0);

 private:
  friend class TPixCDPSP;
  void PSPDestruido(TPixCDPSP* APSP);
  [[noreturn]] void Erro(const std::string& AMensagem);
  // Missing receiver name and city, one line each.
  std::string ErrosRecebedor() const;
  // Fills in the receiver, builds the BR Code and logs it; a refused payload is this component's error.
  std::string MontarBRCode(TPixBRCodeDados& ADados);

  TPixRecebedor recebedor_;
  TPixDadosAutomacao dadosAutomacao_;
  THttpProxy proxy_;
  TPixCDPSP* psp_ = nullptr;
  // The linked PSP's class name, taken while it is whole: its destructor no longer knows it.
  std::string pspClasse_;
};

// The BR Code of the central bank's Pix rules: EMV merchant-presented payload with the Pix
// merchant-account template and the CRC16 (CCITT, initial FFFF) of the whole text.
struct TPixBRCodeDados {
  std::string NomeRecebedor, CidadeRecebedor, CEPRecebedor;
  std::string Chave;          // static: the Pix key
  std::string InfoAdicional;  // static: shown to the payer
  std::string Location;       // dynamic: the payload-location URL
  std::string TxId;
  double Valor = 0;           // 0: no amount
  int CodCategoriaComerciante = 0;
};
// Refuses a negative, NaN or infinite amount and a txid outside the central bank's rule.
std::string MontarBRCodePix(const TPixBRCodeDados& ADados);
// 1 to 25 of A-Z, a-z, 0-9, or "***".
bool TxIdPixValido(std::string_view ATxId);
// CRC16-CCITT (polynomial 1021, initial FFFF) as four upper-case hexadecimal digits.
std::string CRC16PixHex(std::string_view ATexto);
