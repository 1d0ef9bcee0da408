/*
 * Turns values into fixed-width CNAB fields for writing, and cuts return-file lines back into
 * typed values. LinhasRetorno wraps the lines in LinhaRetorno, whose Texto takes 1-based,
 * inclusive columns; Inteiro, Valor and Data build on it. The 400-column helpers at the end fill a
 * title from such a line without checking its length themselves.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "src/banking/BoletoCnab.h"
#include "src/banking/BoletoTexto.h"

namespace vs::banking {

// Pads to Tamanho or wider, so that an over-long value is whole when judged: only zeros may be cut
// from its left. With Tamanho 5, "0012345" has excesso 2 and its first non-zero at index 2, giving
// "12345"; "112345" has excesso 1 and a non-zero at index 0, so it throws.
std::string CampoNumerico(std::string_view Valor, int Tamanho, const char* Campo, const char* Onde,
                          const char* Excede) {
  int largura = std::max<int>(Tamanho, static_cast<int>(Valor.size()));
  std::string f = FormataCampo(Valor, largura, false, '0');
  auto campo = [&] { return std::string("Campo \"") + Campo + "\" " + Onde + " com \"" + std::string(Valor) + "\" "; };
  if (f.find_first_not_of("0123456789") != std::string::npos) throw EConvertError(campo() + "não é numérico");
  std::size_t excesso = f.size() - static_cast<std::size_t>(Tamanho);
  if (f.find_first_not_of('0') < excesso)
    throw Exception(campo() + "excede " + Excede + std::to_string(Tamanho) + " posições" + (Excede[0] == 'a' ? " do banco" : ""));
  return f.substr(excesso);
}

std::string NC(std::string_view Valor, int Tamanho, const char* Campo) {
  return CampoNumerico(Valor, Tamanho, Campo, "da remessa", "suas ");
}

// The length is in bytes: an accent still in UTF-8 would count twice.
std::string RegistroCnab(std::string s, std::size_t tamanho) {
  if (s.size() != tamanho) throw std::logic_error("CNAB record of " + std::to_string(s.size()) + " characters");
  return s;
}

std::string DDMMAA(TDateTime d) { return FormatDateTime("ddmmyy", d); }

// Columns are bytes here. A UTF-8 accent takes two or more and would shift the fields after it, so
// non-ASCII text is held as Windows-1252.
LinhaRetorno::LinhaRetorno(const std::string& texto, int numero)
    : texto_(IsAscii(texto) ? texto : Utf8ToWin1252(texto)), numero_(numero) {}

// Columns past the end are clamped, not refused: on a 20-character line, Texto(18, 21) gives three
// characters and Texto(30, 40) an empty string.
std::string LinhaRetorno::Texto(int de, int ate) const {
  if (de < 1) de = 1;
  if (ate > Tamanho()) ate = Tamanho();
  if (ate < de) return std::string();
  std::string_view s = std::string_view(texto_).substr(std::size_t(de - 1), std::size_t(ate - de + 1));
  return IsAscii(s) ? std::string(s) : Win1252ToUtf8(s);
}

std::string LinhaRetorno::Aparado(int de, int ate) const { return ::Trim(Texto(de, ate)); }

void LinhaRetorno::Erro(const std::string& motivo) const {
  throw Exception("Linha " + std::to_string(numero_) + " do arquivo retorno: " + motivo);
}

void LinhaRetorno::ExigeTamanho(int tamanho) const {
  if (Tamanho() != tamanho)
    Erro("o registro tem " + std::to_string(Tamanho()) + " caracteres, o layout pede " + std::to_string(tamanho));
}

namespace {
std::string Posicoes(int de, int ate) {
  return de == ate ? "posição " + std::to_string(de) : "posições " + std::to_string(de) + " a " + std::to_string(ate);
}
}  // namespace

// Accepts 1 to 18 digits, which int64_t can hold. With aparar, blanks around the digits are
// forgiven, but a wholly blank field trims to empty and still throws.
int64_t LinhaRetorno::Inteiro(int de, int ate, const char* campo, bool aparar) const {
  std::string s = aparar ? Aparado(de, ate) : Texto(de, ate);
  bool ok = !s.empty() && s.size() <= 18;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') {
      ok = false;
      break;
    }
    v = v * 10 + (c - '0');
  }
  if (!ok)
    throw EConvertError("Linha " + std::to_string(numero_) + " do arquivo retorno: o campo " + campo + " (" +
                        Posicoes(de, ate) + ") não é numérico: '" + Texto(de, ate) + "'");
  return v;
}

// The last two digits are cents: "0000000012345" reads as 123.45.
double LinhaRetorno::Valor(int de, int ate, const char* campo, bool aparar) const {
  return double(Inteiro(de, ate, campo, aparar)) / 100.0;
}

TDateTime LinhaRetorno::Data(int de, int largura, const char* campo) const {
  int ate = de + largura - 1;
  std::string s = Texto(de, ate);
  // All zeros, all blanks or a field beyond the line's end give 0, meaning no date; zeros mixed
  // with blanks go on to Inteiro and throw.
  if (s.find_first_not_of('0') == std::string::npos || s.find_first_not_of(' ') == std::string::npos) return 0;
  int dia = int(Inteiro(de, de + 1, campo));
  int mes = int(Inteiro(de + 2, de + 3, campo));
  int ano = int(Inteiro(de + 4, ate, campo));
  // "70" becomes 1970 and "69" becomes 2069.
  if (largura == 6) ano += ano > 69 ? 1900 : 2000;
  TDateTime d;
  if (!TryEncodeDate(ano, mes, dia, d))
    throw EConvertError("Linha " + std::to_string(numero_) + " do arquivo retorno: o campo " + campo + " (" +
                        Posicoes(de, ate) + ") não é uma data válida: '" + s + "'");
  return d;
}

TDateTime LinhaRetorno::DataDDMMAA(int de, const char* campo) const { return Data(de, 6, campo); }
TDateTime LinhaRetorno::DataDDMMAAAA(int de, const char* campo) const { return Data(de, 8, campo); }

std::vector<LinhaRetorno> LinhasRetorno(const std::vector<std::string>& Retorno) {
  std::size_t n = Retorno.size();
  // an editor's or a transfer's trailing blank lines (or end-of-file mark) are not records
  while (n > 0 && (Retorno[n - 1].empty() || Retorno[n - 1] == "\x1A")) --n;
  std::vector<LinhaRetorno> linhas;
  linhas.reserve(n);
  for (std::size_t i = 0; i < n; ++i) linhas.emplace_back(Retorno[i], int(i + 1));
  return linhas;
}

TTipoInscricao InscricaoLida(const std::string& s, const char* pf, const char* pj) {
  return s == pf ? tiPessoaFisica : s == pj ? tiPessoaJuridica : tiOutro;
}

// The list must hold at least one line, since back() is read first. A lone line is refused even if
// it is a trailer.
void ExigeTrailer400(const TBoletoCobranca& ACobranca, const std::vector<LinhaRetorno>& linhas) {
  const LinhaRetorno& u = linhas.back();
  if (linhas.size() < 2 || u.Caractere(1) != '9' || u.Tamanho() != 400)
    throw Exception("O arquivo retorno " + ACobranca.NomeArquivo + " está incompleto: a linha " +
                    std::to_string(u.Numero()) + " deveria ser o registro trailer (tipo 9, 400 caracteres)");
}

void LerCedente400(const LinhaRetorno& l, TBoletoTitulo& t) {
  t.Cedente.TipoInscricao = InscricaoLida(l.Texto(2, 3), "01", "02");
  t.Cedente.NumeroCPFCGC = l.Texto(4, 17);
  t.Cedente.ContaBancaria.CodigoAgencia = l.Texto(18, 21);
}

// Amounts are 13 columns of cents; columns 254 to 266 are not read here. If one throws, those
// before it are already set in t.
void LerEncargos400(const LinhaRetorno& l, TBoletoTitulo& t) {
  t.ValorDespesaCobranca = l.Valor(176, 188, "ValorDespesaCobranca");
  t.ValorIOF = l.Valor(215, 227, "ValorIOF");
  t.ValorAbatimento = l.Valor(228, 240, "ValorAbatimento");
  t.ValorDesconto = l.Valor(241, 253, "ValorDesconto");
  t.ValorMoraJuros = l.Valor(267, 279, "ValorMoraJuros");
  t.ValorOutrosCreditos = l.Valor(280, 292, "ValorOutrosCreditos", true);
}

}  // namespace vs::banking
