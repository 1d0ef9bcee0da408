/*
 * Builds the text of static and dynamic Pix BR Codes and checks the data that goes into it. The
 * two generating methods log the call, collect the errors of receiver and key, and pass a
 * TPixBRCodeDados to MontarBRCode, which adds the receiver and calls MontarBRCodePix for the
 * layout and checksum. The receiver's name and city must be set first, and the overload without a
 * key also needs a PSP. TPixCDLoc and its PSP point at each other, and each clears the other's
 * pointer when destroyed.
 */
#include <cmath>
#include "src/banking/PixCDLoc.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encoding.h"
#include "src/banking/BoletoRotinas.h"
#include "src/core/Rotinas.h"
#include "src/banking/BoletoTexto.h"

using vs::banking::DecodeUtf8;
using vs::banking::EncodeUtf8;

namespace {

bool SoDigitos(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool Hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Position in kDe picks the letter in kPara, so both must stay the same length. An unlisted
// character comes back unchanged and is left to the caller.
char32_t SemAcento(char32_t c) {
  static constexpr std::u32string_view kDe = U"ÀÁÂÃÄÅàáâãäåÇçÈÉÊËèéêëÌÍÎÏìíîïÑñÒÓÔÕÖØòóôõöøÙÚÛÜùúûüÝýÿ";
  static constexpr std::u32string_view kPara = U"AAAAAAaaaaaaCcEEEEeeeeIIIIiiiiNnOOOOOOooooooUUUUuuuuYyy";
  auto p = kDe.find(c);
  return p == std::u32string_view::npos ? c : kPara[p];
}

// Trim, cut, drop accents, and blank out what is not printable ASCII (BS, LF and CR stay).
std::string NormalizaTexto(std::string_view valor, std::size_t tamanho) {
  std::u32string u = DecodeUtf8(::Trim(valor));
  // Cuts by characters, not bytes; the later replacements are one for one, so the length stays
  // within the limit.
  if (u.size() > tamanho) u.resize(tamanho);
  for (char32_t& c : u) {
    c = SemAcento(c);
    bool ok = (c >= 0x20 && c <= 0x7E) || c == 0x08 || c == 0x0A || c == 0x0D;
    if (!ok) c = U' ';
  }
  return EncodeUtf8(u);
}

// Fixes the decimal point and drops thousand separators whatever the system's settings; used for
// the log lines only.
std::string ValorComPonto(double v) {
  TFormatSettings fs = TFormatSettings::Invariant();
  fs.DecimalSeparator = '.';
  fs.ThousandSeparator = '\0';
  return FloatToStr(v, fs);
}

// One layout field: id, two-digit length, value, so "58" with "BR" gives "5802BR". The length
// counts characters and has only two digits, hence the limit of 99.
std::string Campo(const char* id, const std::string& valor) {
  std::size_t n = vs::banking::Utf8Length(valor);
  if (n > 99) throw EPixException(std::string("Campo ") + id + " do BR Code excede 99 caracteres");
  char tam[3];
  std::snprintf(tam, sizeof tam, "%02zu", n);
  return std::string(id) + tam + valor;
}

}  // namespace

// ---- validators ----

bool ValidarCPF(std::string_view d) {
  if (d.size() != 11 || !SoDigitos(d)) return false;
  // Repeated digits must be refused explicitly, since 11111111111 satisfies both check digits.
  if (d.find_first_not_of(d[0]) == std::string_view::npos) return false;
  // Each pass checks one digit, the second pass including the first check digit in its sum. For
  // 123456789 the first sum is 210, and 2100 % 11 = 10 becomes 0; the second is 255, and 2550 % 11
  // = 9, so 12345678909 is valid.
  for (int k = 9; k <= 10; ++k) {
    int soma = 0;
    for (int i = 0; i < k; ++i) soma += (d[std::size_t(i)] - '0') * (k + 1 - i);
    int dv = (soma * 10) % 11 % 10;
    if (dv != d[std::size_t(k)] - '0') return false;
  }
  return true;
}

bool ValidarCNPJ(std::string_view d) {
  if (d.size() != 14 || !SoDigitos(d)) return false;
  // Fourteen zeros would otherwise pass the arithmetic below.
  if (d.find_first_not_of(d[0]) == std::string_view::npos) return false;
  static constexpr int p1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  static constexpr int p2[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  // Weighted sum modulo 11, where remainders 0 and 1 give digit 0. The second call covers one
  // digit more, the first check digit.
  auto dv = [&](const int* pesos, int n) {
    int soma = 0;
    for (int i = 0; i < n; ++i) soma += (d[std::size_t(i)] - '0') * pesos[i];
    int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
  };
  return dv(p1, 12) == d[12] - '0' && dv(p2, 13) == d[13] - '0';
}

bool ValidarEmail(std::string_view e) {
  auto arroba = e.find('@');
  if (arroba == std::string_view::npos || arroba == 0 || e.find('@', arroba + 1) != std::string_view::npos) return false;
  // A 77-character key just fills field 26 of the BR Code: 18 characters of identifier field, 4 of
  // id and length, and 77 of key make 99.
  if (e.size() > 77) return false;
  std::string_view local = e.substr(0, arroba), dominio = e.substr(arroba + 1);
  static constexpr std::string_view kLocal = "!#$%&'*+/=?^_`{|}~.-";
  for (char c : local)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
          kLocal.find(c) != std::string_view::npos))
      return false;
  if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos) return false;
  if (dominio.empty() || dominio.find('.') == std::string_view::npos) return false;
  std::size_t ini = 0;
  // The bound includes size() so that a domain ending in a dot gets one more round, where the
  // empty label is refused.
  while (ini <= dominio.size()) {
    auto fim = dominio.find('.', ini);
    std::string_view rotulo = dominio.substr(ini, fim == std::string_view::npos ? std::string_view::npos : fim - ini);
    if (rotulo.empty() || rotulo.front() == '-' || rotulo.back() == '-') return false;
    for (char c : rotulo)
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return false;
    if (fim == std::string_view::npos) break;
    ini = fim + 1;
  }
  return true;
}

// Returns an empty text for a valid state and the error message otherwise. The comparison is
// exact, so "sp" is refused.
std::string ValidarUF(std::string_view uf) {
  static constexpr std::string_view kUFs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                              "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                              "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
  for (auto u : kUFs)
    if (u == uf) return std::string();
  return "UF inválida: " + std::string(uf);
}

// Length and form decide the type, and CPF and CNPJ are recognised only as bare digits. Fourteen
// characters can be a CNPJ or "+55" with eleven digits; the plus sign keeps the two apart.
TPixTipoChave DetectarTipoChavePix(std::string_view AChave) {
  std::string c = ::Trim(AChave);
  if (c.size() == 11 && ValidarCPF(c)) return tchCPF;
  if (c.size() == 14 && ValidarCNPJ(c)) return tchCNPJ;
  if (c.size() == 14 && c.compare(0, 3, "+55") == 0 && SoDigitos(std::string_view(c).substr(3))) return tchCelular;
  // An "@" settles the matter: a bad address is refused here and not tried as a random key.
  if (c.find('@') != std::string::npos) return ValidarEmail(c) ? tchEmail : tchNenhuma;
  if (c.size() == 36) {
    for (std::size_t i = 0; i < 36; ++i) {
      // The hyphens of the 8-4-4-4-12 grouping; the other positions must be hexadecimal digits.
      bool hifen = i == 8 || i == 13 || i == 18 || i == 23;
      if (hifen ? c[i] != '-' : !Hex(c[i])) return tchNenhuma;
    }
    return tchAleatoria;
  }
  return tchNenhuma;
}

// ---- receiver ----

void TPixRecebedor::SetNome(std::string_view v) {
  if (v != nome_) nome_ = NormalizaTexto(v, 25);
}
void TPixRecebedor::SetCidade(std::string_view v) {
  if (v != cidade_) cidade_ = NormalizaTexto(v, 15);
}
void TPixRecebedor::SetUF(std::string_view v) {
  if (v == uf_) return;
  std::string uf = ::Trim(v);
  // A blank value clears the state. An unknown one raises before the assignment, so the old state
  // remains.
  if (!uf.empty()) {
    std::string erro = ValidarUF(uf);
    if (!erro.empty()) throw EPixException(erro);
  }
  uf_ = uf;
}
void TPixRecebedor::SetCEP(std::string_view v) { cep_ = SomenteNumeros(v); }
void TPixRecebedor::SetCodCategoriaComerciante(int v) {
  if (v == mcc_) return;
  // 0 is let through as the unset code and appears in the BR Code as 0000.
  if (v != 0 && (v < 100 || v > 9999)) throw EPixException("MCC fora da Faixa, 0100-9999");
  mcc_ = v;
}
void TPixRecebedor::Clear() { *this = TPixRecebedor(); }

// ---- PSP link ----

TPixCDPSP::~TPixCDPSP() {
  if (pixCD_) pixCD_->PSPDestruido(this);
}

TPixCDLoc::~TPixCDLoc() {
  // Without this the PSP's own destructor would later call PSPDestruido on a destroyed object.
  if (psp_) psp_->pixCD_ = nullptr;
}

void TPixCDLoc::SetPSP(TPixCDPSP* AValor) {
  if (AValor == psp_) return;
  if (AValor)
    RegistrarLog(std::string("Atribuindo PSP: ") + AValor->ClassName() + ", Nome: " + AValor->Name, 1);
  else
    RegistrarLog("Atribuindo PSP: Nil", 1);
  // The old PSP is released before psp_ changes; otherwise it would still point here.
  if (psp_) psp_->pixCD_ = nullptr;
  psp_ = AValor;
  // The class name is kept because PSPDestruido runs inside the PSP's destructor and logs this
  // copy instead of asking the object.
  pspClasse_ = psp_ ? psp_->ClassName() : "";
  if (psp_) {
    // A PSP serves one owner at a time, so taking it over detaches it from the previous one.
    if (psp_->pixCD_ && psp_->pixCD_ != this) psp_->pixCD_->psp_ = nullptr;
    psp_->pixCD_ = this;
  }
}

void TPixCDLoc::PSPDestruido(TPixCDPSP* APSP) {
  if (APSP != psp_) return;
  RegistrarLog("Removendo PSP: " + pspClasse_ + ", Nome: " + APSP->Name, 1);
  psp_ = nullptr;
  pspClasse_.clear();
}

// ---- log ----

void TPixCDLoc::RegistrarLog(const std::string& ALinha, int aNivelLog) {
  // The handler receives each line whatever the log level, and setting tratado keeps the line out
  // of the file. It runs outside the try block, so its exceptions reach the caller.
  if (QuandoGravarLog) {
    bool tratado = false;
    QuandoGravarLog(ALinha, tratado);
    if (tratado) return;
  }
  // A line is written only if NivelLog is at least the line's level; at 0, level 1 lines are
  // skipped.
  if (NivelLog < aNivelLog || ArqLOG.empty()) return;
  try {
    std::ofstream f(ArqLOG, std::ios::binary | std::ios::app);
    if (!f) return;
    std::string linha = FormatDateTime("dd/mm/yy hh:nn:ss:zzz", Now()) + " - " + ALinha;
    f << Utf8ToWin1252(linha) << "\r\n";
  } catch (...) {
    // the log never stops the Pix operations
  }
}

// Logs, then always throws, so callers rely on nothing after it being executed.
void TPixCDLoc::Erro(const std::string& AMensagem) {
  EPixException e(AMensagem);
  RegistrarLog(std::string(e.ClassName()) + ": " + AMensagem, 1);
  throw e;
}

// ---- BR Codes ----

std::string TPixCDLoc::ErrosRecebedor() const {
  std::string erros;
  if (recebedor_.Nome().empty()) erros += "Nome do Recebedor não informado" + std::string(sLineBreak);
  if (recebedor_.Cidade().empty()) erros += "Cidade do Recebedor não informada" + std::string(sLineBreak);
  return erros;
}

// Overwrites the receiver fields of d with the current receiver. Layout errors are raised again
// through Erro so that they are logged too.
std::string TPixCDLoc::MontarBRCode(TPixBRCodeDados& d) {
  d.NomeRecebedor = recebedor_.Nome();
  d.CidadeRecebedor = recebedor_.Cidade();
  d.CEPRecebedor = recebedor_.CEP();
  d.CodCategoriaComerciante = recebedor_.CodCategoriaComerciante();
  std::string br;
  try {
    br = MontarBRCodePix(d);
  } catch (const EPixException& e) {
    Erro(e.Message);
  }
  RegistrarLog("   " + br, 1);
  return br;
}

std::string TPixCDLoc::GerarQRCodeEstatico(double Valor, const std::string& infoAdicional, const std::string& TxId) {
  if (!psp_) Erro("Componente PSP não atribuido");
  return GerarQRCodeEstatico(psp_->ChavePIX, Valor, infoAdicional, TxId);
}

std::string TPixCDLoc::GerarQRCodeEstatico(const std::string& ChavePix, double Valor, const std::string& infoAdicional,
                                           const std::string& TxId) {
  RegistrarLog("GerarQRCodeEstatico( " + ValorComPonto(Valor) + ", " + ChavePix + ", " + infoAdicional + ", " + TxId +
                   " )",
               1);
  // Errors are gathered and raised together, so the user sees the receiver's and the key's
  // problems at once.
  std::string erros = ErrosRecebedor();
  std::string chave = ::Trim(ChavePix);
  if (chave.empty())
    erros += "Chave Pix não informada" + std::string(sLineBreak);
  else if (DetectarTipoChavePix(chave) == tchNenhuma)
    erros += "Chave Pix inválida" + std::string(sLineBreak);
  if (!erros.empty()) Erro(erros);

  TPixBRCodeDados d;
  d.Chave = chave;
  d.Valor = Valor;
  d.InfoAdicional = infoAdicional;
  d.TxId = TxId;
  return MontarBRCode(d);
}

std::string TPixCDLoc::GerarQRCodeDinamico(const std::string& Location, const std::string& TxID, double Valor) {
  std::string log = "GerarQRCodeDinamico( " + Location;
  if (!TxID.empty()) log += ", " + TxID;
  if (Valor > 0) log += ", " + ValorComPonto(Valor);
  RegistrarLog(log + " )", 1);
  // MontarBRCodePix takes an empty Location to mean a static code, so it must be refused here.
  if (Trim(Location).empty()) Erro("Location não informada: um BR Code dinâmico precisa da URL do payload");
  std::string erros = ErrosRecebedor();
  if (!erros.empty()) Erro(erros);

  TPixBRCodeDados d;
  d.Location = Location;
  d.TxId = TxID;
  d.Valor = Valor;
  return MontarBRCode(d);
}

// CRC-16 with polynomial 0x1021 and initial value 0xFFFF, highest bit first; "123456789" gives
// 29B1. Leading zeros are kept, because the field always has four digits.
std::string CRC16PixHex(std::string_view ATexto) {
  uint16_t crc = 0xFFFF;
  for (unsigned char b : ATexto) {
    crc ^= uint16_t(b) << 8;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
  }
  char s[5];
  std::snprintf(s, sizeof s, "%04X", unsigned(crc));
  return s;
}

bool TxIdPixValido(std::string_view t) {
  // The same marker MontarBRCodePix writes when no id is given.
  if (t == "***") return true;
  if (t.empty() || t.size() > 25) return false;
  for (char c : t)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::string MontarBRCodePix(const TPixBRCodeDados& d) {
  // A negative or unreadable amount is an error, never "the payer chooses" (that is 0 alone).
  if (!std::isfinite(d.Valor) || d.Valor < 0)
    throw EPixException("Valor inválido para o Pix: " + (std::isnan(d.Valor) ? std::string("NaN") : FormatFloat("0.00", d.Valor)));
  if (!d.TxId.empty() && !TxIdPixValido(d.TxId))
    throw EPixException("TxId inválido: \"" + d.TxId + "\" (de 1 a 25 letras e dígitos, ou \"***\")");
  // Location alone decides the kind: when it is filled, Chave and InfoAdicional are ignored.
  bool dinamico = !d.Location.empty();
  std::string conta = Campo("00", "br.gov.bcb.pix");
  if (dinamico) {
    std::string url = d.Location;
    if (url.compare(0, 8, "https://") == 0) url.erase(0, 8);  // the layout carries the URL without its scheme
    conta += Campo("25", url);
  } else {
    conta += Campo("01", d.Chave);
    if (!d.InfoAdicional.empty()) conta += Campo("02", d.InfoAdicional);
  }

  std::string s = Campo("00", "01");
  if (dinamico) s += Campo("01", "12");
  // The whole account block is nested here, so key and additional information share 99 characters.
  // With a 36-character key, 99 - 18 - 40 - 4 leaves 37 for the information.
  s += Campo("26", conta);
  char mcc[5];
  std::snprintf(mcc, sizeof mcc, "%04d", d.CodCategoriaComerciante);
  s += Campo("52", mcc);
  s += Campo("53", "986");
  // An amount of 0 leaves field 54 out altogether.
  if (d.Valor > 0) {
    int64_t c = vs::banking::Centavos(d.Valor);
    char v[32];
    // Working from whole cents keeps two decimals and a point in any locale: 1234.5 becomes 123450
    // and then "1234.50". The widest amount accepted below is 9999999999.99.
    std::snprintf(v, sizeof v, "%lld.%02lld", static_cast<long long>(c / 100), static_cast<long long>(c % 100));
    // the central bank's field 54 holds at most 13 characters
    if (std::strlen(v) > 13) throw EPixException("Valor inválido para o Pix: " + FormatFloat("0.00", d.Valor) + " (mais de 13 caracteres)");
    s += Campo("54", v);
  }
  s += Campo("58", "BR");
  s += Campo("59", d.NomeRecebedor);
  s += Campo("60", d.CidadeRecebedor);
  if (!d.CEPRecebedor.empty()) s += Campo("61", d.CEPRecebedor);
  // Field 05 sits inside field 62; with no id the result is "62070503***".
  s += Campo("62", Campo("05", d.TxId.empty() ? std::string("***") : d.TxId));
  // The checksum also covers its own id and length, so these are appended before it is computed.
  s += "6304";
  return s + CRC16PixHex(s);
}
