/*
 * Builds the fixed-width fields, check digits, masks and bar code texts of a boleto. The functions
 * keep no state and can be called in any order. Bad input is handled differently: the check
 * digits, the digitable line and the amounts throw, PadraoBarrasI25 returns "Erro", and
 * FormataCampo blanks unknown characters and cuts long text. Text is decoded from UTF-8 before its
 * characters are counted, so an accented letter takes one position.
 */
#include "src/banking/BoletoRotinas.h"

#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "src/banking/BoletoTexto.h"

using vs::banking::DecodeUtf8;

namespace {

// Marks kept by FormataCampo besides blank, digits and ASCII letters.
constexpr std::string_view kMarcas = "`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>";

// The upper-case form, for the Latin-1 letters that the folding step knows.
char32_t Maiuscula(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // The division sign sits among the lower-case letters in Latin-1 but has no capital, so it is
  // left out.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  return c;
}

// Gives exactly one ASCII character for each input character, which keeps field widths right.
// Accented capitals lose their accent, and whatever has no entry becomes a blank.
char FoldBase(char32_t c) {
  if (c < 0x80) {
    if (c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return char(c);
    if (kMarcas.find(char(c)) != std::string_view::npos) return char(c);
    return ' ';
  }
  if (c >= 0xC0 && c <= 0xC4) return 'A';
  if (c == 0xC7) return 'C';
  if (c >= 0xC8 && c <= 0xCB) return 'E';
  if (c >= 0xCC && c <= 0xCF) return 'I';
  if (c == 0xD1) return 'N';
  if (c >= 0xD2 && c <= 0xD6) return 'O';
  if (c >= 0xD9 && c <= 0xDC) return 'U';
  return ' ';
}

[[noreturn]] void NaoNumerico(char c) {
  throw EConvertError("'" + std::string(1, c) + "' is not a valid integer value");
}

// Stops the check digit routines at the first character that is not a digit, so a mistyped number
// cannot yield a plausible digit.
int Digito(char c) {
  if (c < '0' || c > '9') NaoNumerico(c);
  return c - '0';
}

}  // namespace

// Returns exactly Tamanho characters, or an empty text when that is not positive. "São" in 5
// positions, left aligned with blanks, gives "SAO  ".
std::string FormataCampo(std::string_view Texto, int Tamanho, bool AlinhaEsquerda, char Preenche) {
  if (!((Preenche >= '0' && Preenche <= '9') || (Preenche >= 'A' && Preenche <= 'Z') ||
        (Preenche >= 'a' && Preenche <= 'z')))
    Preenche = ' ';
  // The fill is raised to a capital like the text itself; a fill that is neither letter nor digit
  // has already become a blank.
  if (Preenche >= 'a' && Preenche <= 'z') Preenche = char(Preenche - 32);
  if (Tamanho <= 0) return std::string();

  std::string s;  // the folded text, ASCII from here on
  bool ascii = vs::banking::IsAscii(Texto);
  if (ascii) {
    s.reserve(Texto.size());
    for (char ch : Texto) s.push_back(FoldBase(Maiuscula(static_cast<unsigned char>(ch))));
    // trimming blanks and controls first would give the same text: controls fold to blanks
    // only after trimming, so trim on the original characters
    std::size_t b = 0, e = Texto.size();
    while (b < e && static_cast<unsigned char>(Texto[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(Texto[e - 1]) <= ' ') --e;
    // Folding kept one character per byte, so positions found in the original text are valid in
    // the folded one.
    s = s.substr(b, e - b);
  } else {
    std::u32string u = DecodeUtf8(Texto);
    std::size_t b = 0, e = u.size();
    while (b < e && u[b] <= ' ') ++b;
    while (e > b && u[e - 1] <= ' ') --e;
    s.reserve(e - b);
    for (std::size_t i = b; i < e; ++i) s.push_back(FoldBase(Maiuscula(u[i])));
  }

  auto n = static_cast<std::size_t>(Tamanho);
  if (AlinhaEsquerda) {
    if (s.size() > n) s.resize(n);
    s.append(n - s.size(), Preenche);
  } else {
    // Right alignment drops the excess from the front: "12345" in 3 positions keeps "345", where
    // left alignment keeps "123".
    if (s.size() > n) s.erase(0, s.size() - n);
    s.insert(0, n - s.size(), Preenche);
  }
  return s;
}

std::string Modulo10Boleto(std::string_view Numero) {
  int soma = 0, peso = 2;
  for (auto i = Numero.size(); i-- > 0;) {
    int p = Digito(Numero[i]) * peso;
    // A two-digit product adds its digits. For "59", 9 x 2 = 18 adds 9 and 5 x 1 adds 5; the sum
    // 14 leaves 4, so the digit is 6.
    soma += p / 10 + p % 10;
    peso = peso == 2 ? 1 : 2;
  }
  int r = soma % 10;
  return std::to_string(r == 0 ? 0 : 10 - r);
}

std::string Modulo11Boleto(std::string_view Numero, int Base, bool Resto) {
  int64_t soma = 0;
  int peso = 2;
  for (auto i = Numero.size(); i-- > 0;) {
    soma += int64_t(Digito(Numero[i])) * peso;
    // Weights run from 2 up to Base, starting at the right, and then begin again at 2.
    peso = peso >= Base ? 2 : peso + 1;
  }
  int r = int(soma % 11);
  // The raw remainder can be 10, so this form may return two characters.
  if (Resto) return std::to_string(r);
  int d = 11 - r;
  // Remainders 0 and 1 would give 11 and 10, and both become 0. For "123" with base 9, 6 + 6 + 4 =
  // 16 leaves 5, so the digit is 6.
  return std::to_string(d > 9 ? 0 : d);
}

std::string Modulo11Base9(std::string_view Numero) { return Modulo11Boleto(Numero, 9, false); }

int64_t FatorVencimentoNumero(double Data) {
  constexpr double kBase1997 = 35710;  // 07/10/1997
  constexpr double kBase2025 = 45710;  // 22/02/2025, where the factor starts again at 1000
  // The day before the restart still counts from 1997 and gives 45709 - 35710 = 9999; the next day
  // gives 1000, so the factor keeps four digits.
  if (Data >= kBase2025) return int64_t(std::floor(Data - kBase2025)) + 1000;
  return int64_t(std::trunc(Data - kBase1997));
}

std::string FatorVencimento(double Data) { return std::to_string(FatorVencimentoNumero(Data)); }

std::string AplicaMascara(std::string_view Mascara, std::string_view Texto) {
  // Edit-mask notation: the part before the first unescaped ';' is the mask; the second part
  // says whether literals belong to the data, the third which character fills an empty position.
  std::u32string m = DecodeUtf8(Mascara);
  std::u32string mask;
  std::u32string partes[3];
  int parte = 0;
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (m[i] == '\\' && parte == 0 && i + 1 < m.size()) {
      // The backslash is kept with its character because the second pass still has to tell a
      // literal from a data position.
      partes[0].push_back(m[i]);
      partes[0].push_back(m[++i]);
      continue;
    }
    if (m[i] == ';' && parte < 2) {
      ++parte;
      continue;
    }
    partes[parte].push_back(m[i]);
  }
  mask = partes[0];
  bool literaisNosDados = !partes[1].empty() && partes[1][0] != '0';
  char32_t vazio = partes[2].empty() ? U'_' : partes[2][0];

  // A leading "!" aligns the data to the right, so empty positions fall at the start.
  bool direita = !mask.empty() && mask[0] == '!';
  if (direita) mask.erase(0, 1);

  struct Pos {
    bool dado;
    char32_t c;
  };
  std::vector<Pos> pos;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    char32_t c = mask[i];
    if (c == '\\' && i + 1 < mask.size()) {
      pos.push_back({false, mask[++i]});
    } else if (c == '<' || c == '>') {
      continue;  // case shifts: the masks of the kit carry digits only
    } else if (c == '0' || c == '9' || c == '#' || c == 'L' || c == 'l' || c == 'A' || c == 'a' ||
               c == 'C' || c == 'c') {
      pos.push_back({true, 0});
    } else {
      pos.push_back({false, c});
    }
  }

  std::u32string dados = DecodeUtf8(Texto);
  if (literaisNosDados) {
    // the text carries the literals too: keep only what falls on data positions
    std::u32string so;
    for (std::size_t i = 0; i < dados.size() && i < pos.size(); ++i)
      if (pos[i].dado) so.push_back(dados[i]);
    dados = so;
  }
  std::size_t n = 0;
  for (auto& p : pos) n += p.dado;
  // Excess text loses its front when right aligned and its end otherwise. "01310100" under
  // 00000-000 fits exactly and gives 01310-100.
  if (dados.size() > n) dados = direita ? dados.substr(dados.size() - n) : dados.substr(0, n);
  std::size_t falta = n - dados.size();

  std::u32string out;
  std::size_t k = 0, d = 0;
  for (auto& p : pos) {
    if (!p.dado) {
      out.push_back(p.c);
      continue;
    }
    bool vazia = direita ? k < falta : d >= dados.size();
    out.push_back(vazia ? vazio : dados[d++]);
    ++k;
  }
  return vs::banking::EncodeUtf8(out);
}

std::string RemoveZerosEsquerda(std::string_view Texto) {
  // Skips everything before the first minus sign or digit from 1 to 9, not zeros alone. "AB012"
  // gives "12", and "000" gives an empty text.
  for (std::size_t i = 0; i < Texto.size(); ++i)
    if (Texto[i] == '-' || (Texto[i] >= '1' && Texto[i] <= '9')) return std::string(Texto.substr(i));
  return std::string();
}

std::string PadraoBarrasI25(std::string_view Codigo) {
  static constexpr const char* kPadrao[10] = {"00110", "10001", "01001", "11000", "00101",
                                              "10100", "01100", "00011", "10010", "01010"};
  for (char c : Codigo)
    if (c < '0' || c > '9') return "Erro";
  std::string digitos(Codigo);
  // Interleaved 2 of 5 encodes digits in pairs, so an odd count gets a zero in front.
  if (digitos.size() % 2) digitos.insert(0, 1, '0');
  std::string out = "0000";
  out.reserve(4 + digitos.size() * 5 + 3);
  for (std::size_t i = 0; i < digitos.size(); i += 2) {
    const char* barras = kPadrao[digitos[i] - '0'];
    const char* espacos = kPadrao[digitos[i + 1] - '0'];
    for (int k = 0; k < 5; ++k) {
      // The first digit of a pair supplies the bars and the second the spaces, with 1 for wide.
      // "12" mixes 10001 and 01001 into 1001000011, between the start 0000 and the stop 100.
      out.push_back(barras[k]);
      out.push_back(espacos[k]);
    }
  }
  out += "100";
  return out;
}

std::string LinhaDigitavelBoleto(std::string_view Codigo) {
  if (Codigo.size() != 44 || Codigo.find_first_not_of("0123456789") != std::string_view::npos)
    throw Exception("Código de barras inválido: são necessários 44 dígitos (recebido \"" + std::string(Codigo) + "\")");
  // Positions are counted from 1 with both ends included, as the bar code standard numbers them.
  auto parte = [&](std::size_t de, std::size_t ate) { return std::string(Codigo.substr(de - 1, ate - de + 1)); };
  auto campo = [](const std::string& digitos) {
    std::string c = digitos + Modulo10Boleto(digitos);
    return c.substr(0, 5) + "." + c.substr(5);
  };
  // The free field, positions 20 to 44, is spread over the first three groups, each closed by its
  // own check digit. The general check digit and the due factor with the amount follow as they
  // stand.
  return campo(parte(1, 4) + parte(20, 24)) + " " + campo(parte(25, 34)) + " " + campo(parte(35, 44)) +
         " " + parte(5, 5) + " " + parte(6, 19);
}

namespace vs::banking {

int64_t Centavos(double Valor) {
  // The system's currency is a signed 64-bit count of ten-thousandths: anything it cannot hold
  // (NaN, infinities, beyond about 9.2e14) is refused before it is scaled.
  if (!std::isfinite(Valor) || std::fabs(Valor) >= 922337203685477.0)
    throw Exception("Valor inválido para a moeda: " + (std::isnan(Valor) ? std::string("NaN") : FormatFloat("0.####", Valor)));
  // the system's currency keeps four decimals: fix the value there first, then round to cents
  auto milesimos = static_cast<int64_t>(std::llround(Valor * 10000.0));
  int64_t sinal = milesimos < 0 ? -1 : 1;
  int64_t a = milesimos * sinal;
  // Half a cent rounds away from zero on both sides: 10.005 becomes 100050 and then 1001 cents,
  // and -10.005 gives -1001.
  return sinal * ((a + 50) / 100);
}

std::string CampoValor(double Valor, int Tamanho) {
  int64_t c = Centavos(Valor);
  std::string s = std::to_string(c < 0 ? -c : c);
  // A negative or too long amount is refused rather than cut, since a shortened field would read
  // as another value. 12.50 in 10 positions gives 0000001250.
  if (c < 0 || s.size() > static_cast<std::size_t>(Tamanho))
    throw Exception("O valor " + FormatFloat("#,##0.00", Valor) + " não cabe em um campo de " +
                    std::to_string(Tamanho) + " posições");
  return std::string(Tamanho - s.size(), '0') + s;
}

}  // namespace vs::banking
