/*
 * Implements the title model: copying, field limits, the 44-digit bar code and its image. What
 * differs by bank sits in a registry of TBoletoBancoClasse entries, keyed by "TBoletoBanco" plus
 * the three-digit code; title methods look up their entry there and call its function pointers.
 * CodigoBarra checks due date, value and field widths before asking the bank for its 25-digit free
 * field, then adds the check digit. Imagem draws the resulting digits. The registry is shared by
 * the whole process and a mutex guards its lookups and changes.
 */
#include "src/banking/BoletoCobranca.h"

#include <cmath>
#include <map>
#include <mutex>

#include "platform/rtl/SysUtils.h"
#include "src/banking/BoletoBancos.h"
#include "src/banking/BoletoTexto.h"

using vs::banking::Fmt;

namespace {

// A local static is built on first use, so a bank can register during static initialisation
// whatever the order of the source files. std::less<> lets find take a string_view without
// building a string. Callers hold RegistroMutex while they touch the map.
std::map<std::string, TBoletoBancoClasse, std::less<>>& Registro() {
  static std::map<std::string, TBoletoBancoClasse, std::less<>> r;
  return r;
}
std::mutex& RegistroMutex() {
  static std::mutex m;
  return m;
}

// The bank's three-digit number. Leading zeros may go, other digits never: "12341" is not 341.
std::string Codigo3(std::string_view c) {
  std::string t(c);
  while (!t.empty() && (t.front() == ' ' || t.front() == '0')) t.erase(0, 1);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  // Only outer blanks and leading zeros are gone by now, so "237-2" fails on its hyphen. The size
  // test also keeps 3 - t.size() below from wrapping around. An empty or all-zero code passes and
  // comes out as "000".
  if (t.size() > 3 || t.find_first_not_of("0123456789") != std::string::npos)
    throw Exception("Código de banco inválido: \"" + std::string(c) + "\"");
  return std::string(3 - t.size(), '0') + t;
}

// The rule of the title's bank, and the code the bar code and the messages use ("237" for 229).
struct RegraTitulo {
  // Null when no class is registered for the bank; callers test it before use.
  const TBoletoBancoClasse* classe;
  std::string codigo;
};
// The class is looked up by the title's own code and only the reported code is swapped: a 229
// title runs the rule of TBoletoBanco229, yet its bar code starts with 237.
RegraTitulo RegraDoTitulo(const TBoletoTitulo& t) {
  std::string b = Codigo3(t.Cedente.ContaBancaria.Banco.Codigo());
  return {ProcurarClasseBanco("TBoletoBanco" + b), b == "229" ? std::string("237") : b};
}

// The widths the bank's free field gives the our-number, agency, account and wallet (0: the
// bank's code does not carry the field). A longer number would lose its first digits in the
// bar code, so the title is refused with the field's name. Leading zeros and blanks do not count.
struct Larguras {
  std::size_t nosso, agencia, conta, carteira;
};
// The order in each row is our-number, agency, account, wallet. Some rows depend on more than the
// bank: 001 on a seven-character agreement code, 237 and 399 on the correspondent bank, 399 also
// on whether the collection is registered.
Larguras LargurasDoBanco(const TBoletoTitulo& t, const std::string& b) {
  const auto& c = t.Cedente.ContaBancaria;
  if (b == "001")
    return t.Cedente.CodigoConvenio.size() == 7 ? Larguras{17, 0, 0, 2} : Larguras{11, 4, 0, 2};
  if (b == "004") return {7, 4, 7, 2};
  if (b == "021") return {8, 0, 0, 0};
  if (b == "033") return {12, 0, 0, 3};
  if (b == "094") return {10, 0, 0, 2};
  if (b == "104") return {17, 0, 0, 0};
  if (b == "133" || b == "274" || b == "329" || b == "457") return {11, 4, 7, 2};
  if (b == "212" || b == "224" || b == "246" || b == "594" || b == "604" || b == "643" || b == "707")
    return {10, 4, 0, 3};
  if (b == "237") {
    const bool conta = c.BancoCorrespondente != "229" && c.BancoCorrespondente != "707";
    return {c.BancoCorrespondente == "422" ? 8u : 11u, 4, conta ? 7u : 0u, 2};
  }
  if (b == "275" || b == "356") return {13, 4, 7, 0};
  if (b == "336") return {10, 0, 0, 2};
  if (b == "341") return {8, 4, 5, 3};
  if (b == "347") return {13, 4, 0, 2};
  if (b == "399") {
    if (t.CobrancaRegistrada == 0) return {16, 0, 0, 0};
    return {10, 4, c.BancoCorrespondente == "637" && c.DigitoConta.size() == 1 ? 6u : 5u, 0};
  }
  if (b == "409") return {10, 4, 0, 0};
  if (b == "422") return {8, 5, 8, 0};
  if (b == "453") return {7, 4, 0, 0};  // the digit reads four agency digits
  if (b == "479") return {14, 0, 0, 0};
  if (b == "653") return {8, 0, 0, 0};
  if (b == "745") return {11, 0, 0, 3};
  if (b == "748") return {8, 4, 5, 1};
  if (b == "756") return {7, 4, 0, 1};
  // Reached by codes not listed above and by the empty code that CodigoBarra passes.
  return {17, 5, 12, 3};  // the widest any bank gives
}

void ConfereTamanhos(const TBoletoTitulo& t, const std::string& banco) {
  const auto& c = t.Cedente.ContaBancaria;
  const Larguras l = LargurasDoBanco(t, banco);
  const std::pair<const char*, const std::string*> campos[] = {
      {"Nosso número", &t.NossoNumero}, {"Agência", &c.CodigoAgencia}, {"Conta", &c.NumeroConta}, {"Carteira", &t.Carteira}};
  // Must keep the order of campos, as the loop pairs the two by index.
  const std::size_t maximo[] = {l.nosso, l.agencia, l.conta, l.carteira};
  for (std::size_t i = 0; i < 4; ++i) {
    if (maximo[i] == 0) continue;
    // A copy is stripped so that the message can quote the field as typed. For bank 341, account
    // "0012345" strips to five characters and passes, while "123456" is refused. Any hyphen or dot
    // inside counts towards the length.
    std::string v = *campos[i].second;
    while (!v.empty() && (v.front() == '0' || v.front() == ' ')) v.erase(0, 1);
    while (!v.empty() && v.back() == ' ') v.pop_back();
    if (v.size() > maximo[i])
      throw Exception(std::string(campos[i].first) + " \"" + *campos[i].second + "\" maior que o campo do boleto" +
                      (banco.empty() ? std::string() : " do banco " + banco) + " (" + std::to_string(maximo[i]) + " dígitos)");
  }
}

// 5x7 glyphs for the word shown on an image of an invalid code.
struct Glifo {
  char c;
  const char* linhas[7];
};
// Imagem leaves a letter without an entry here blank, so another word would need its glyphs added.
constexpr Glifo kGlifos[] = {
    {'E', {"11111", "10000", "10000", "11110", "10000", "10000", "11111"}},
    {'r', {"00000", "00000", "10110", "11001", "10000", "10000", "10000"}},
    {'o', {"00000", "00000", "01110", "10001", "10001", "10001", "01110"}},
};

}  // namespace

// Stricter than the check inside CodigoBarra, which passes no bank and so applies only the widest
// limits.
void ConfereCamposBanco(const TBoletoTitulo& ATitulo) {
  ConfereTamanhos(ATitulo, Codigo3(ATitulo.Cedente.ContaBancaria.Banco.Codigo()));
}

// N counts characters, not bytes. Non-ASCII text is decoded before the cut, so no UTF-8 sequence
// is split: with N = 2, "São" is kept as "Sã", three bytes long.
template <std::size_t N>
void TShortString<N>::Set(std::string_view s) {
  if (vs::banking::IsAscii(s)) {
    s_ = std::string(s.substr(0, std::min(N, s.size())));
    return;
  }
  std::u32string u = vs::banking::DecodeUtf8(s);
  if (u.size() > N) u.resize(N);
  s_ = vs::banking::EncodeUtf8(u);
}
// Set is defined in this source file, so each N in use needs its instantiation here or the program
// will not link.
template class TShortString<2>;
template class TShortString<8>;

// Has to run before the cut to eight: "87501-010" gives "87501010", whereas cutting first would
// leave "87501-01". Other characters are kept.
std::string TCEP::SemPontuacao(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c != '-' && c != '.' && c != ' ') r += c;
  return r;
}

// ---- registry ----

void RegistrarClasseBanco(const TBoletoBancoClasse& AClasse) {
  std::lock_guard<std::mutex> g(RegistroMutex());
  // Registering a name again replaces its entry.
  Registro()[AClasse.NomeClasse] = AClasse;
}

// The pointer stays valid after the lock is released, because std::map does not move its nodes and
// nothing erases one. A new registration under the same name changes the object it points to.
const TBoletoBancoClasse* ProcurarClasseBanco(std::string_view ANomeClasse) {
  std::lock_guard<std::mutex> g(RegistroMutex());
  auto it = Registro().find(ANomeClasse);
  return it == Registro().end() ? nullptr : &it->second;
}

std::string NomeClasseBanco(std::string_view ACodigoBanco) { return "TBoletoBanco" + Codigo3(ACodigoBanco); }

void FormatarBoletoBanco(const TBoletoTitulo& ATitulo, std::string& AAgenciaCodigoCedente,
                         std::string& ANossoNumero, std::string& ACarteira,
                         std::string& AEspecieDocumento, std::string& AUsoBanco) {
  // Without a class or formatter the output strings keep what the caller put in them; no exception
  // is raised, unlike in CodigoBarra. An invalid bank code still throws.
  const TBoletoBancoClasse* c = ProcurarClasseBanco(NomeClasseBanco(ATitulo.Cedente.ContaBancaria.Banco.Codigo()));
  if (c && c->FormatarBoleto)
    c->FormatarBoleto(ATitulo, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento, AUsoBanco);
}

// ---- parties ----

void TBoletoEndereco::Assign(const TBoletoEndereco& Source) { *this = Source; }

void TBoletoBanco::SetCodigo(std::string_view Valor) {
  // Runs before codigo_ is touched, so a refused code leaves the old one in place.
  std::string c = Codigo3(Valor);
  codigo_ = c == "000" ? std::string() : c;
}

std::string TBoletoBanco::Digito() const {
  return codigo_.empty() ? std::string() : Modulo11Boleto(codigo_, 9, false);
}

std::string TBoletoBanco::Nome() const {
  std::string b = Codigo3(codigo_);
  const TBoletoBancoClasse* c = ProcurarClasseBanco("TBoletoBanco" + b);
  if (!c) throw Exception(Fmt("O banco %s não está disponível", b));
  if (!c->GetNomeBanco) throw Exception(Fmt("O nome do banco %s não está disponível", b));
  return c->GetNomeBanco();
}

// Fields are listed by hand, so a new one is not copied until it is added here. As
// BancoCorrespondente stays the target's own, a copied 237 or 399 title can get other widths from
// LargurasDoBanco than its source.
void TBoletoContaBancaria::Assign(const TBoletoContaBancaria& Source) {
  Banco.Assign(Source.Banco);
  CodigoAgencia = Source.CodigoAgencia;
  DigitoAgencia = Source.DigitoAgencia;
  PostoAgencia = Source.PostoAgencia;
  NumeroConta = Source.NumeroConta;
  DigitoConta = Source.DigitoConta;
  NomeCliente = Source.NomeCliente;
  TipoConta = Source.TipoConta;
  UsoBanco = Source.UsoBanco;
  TipoContrato = Source.TipoContrato;
  NumeroContrato = Source.NumeroContrato;
  DigitoContrato = Source.DigitoContrato;
}

void TBoletoPessoa::Assign(const TBoletoPessoa& Source) {
  TipoInscricao = Source.TipoInscricao;
  NumeroCPFCGC = Source.NumeroCPFCGC;
  Nome = Source.Nome;
  EnderecoCedente = Source.EnderecoCedente;
  RazaoSocial = Source.RazaoSocial;
  Endereco.Assign(Source.Endereco);
  ContaBancaria.Assign(Source.ContaBancaria);
}

void TBoletoCedente::Assign(const TBoletoCedente& Source) {
  // The qualifier is needed: a plain Assign(Source) would call this same method without end.
  TBoletoPessoa::Assign(Source);
  CodigoConvenio = Source.CodigoConvenio;
  CodigoCedente = Source.CodigoCedente;
  DigitoCodigoCedente = Source.DigitoCodigoCedente;
  LinhaDigitavelRecibPagador = Source.LinhaDigitavelRecibPagador;
  Cedente7posicoes = Source.Cedente7posicoes;
}

// ---- title ----

TBoletoTitulo::TBoletoTitulo() = default;

void TBoletoTitulo::Assign(const TBoletoTitulo& S) {
  if (&S == this) return;
  OcorrenciaOriginal = S.OcorrenciaOriginal;
  TipoOcorrencia = S.TipoOcorrencia;
  MotivoRejeicaoComando = S.MotivoRejeicaoComando;
  // The parties go through their own Assign, so the fields those leave out stay the target's here
  // too.
  Cedente.Assign(S.Cedente);
  Sacado.Assign(S.Sacado);
  SacadoAvalista.Assign(S.SacadoAvalista);
  LocalPagamento = S.LocalPagamento;
  SeuNumero = S.SeuNumero;
  NossoNumero = S.NossoNumero;
  NumeroDocumento = S.NumeroDocumento;
  Carteira = S.Carteira;
  AceiteDocumento = S.AceiteDocumento;
  ImprimeComprovanteEntrega = S.ImprimeComprovanteEntrega;
  ImprimeFichaRegistro = S.ImprimeFichaRegistro;
  EspecieDocumento = S.EspecieDocumento;
  DataProcessamento = S.DataProcessamento;
  DataDocumento = S.DataDocumento;
  DataVencimento = S.DataVencimento;
  DataOcorrencia = S.DataOcorrencia;
  DataCredito = S.DataCredito;
  DataAbatimento = S.DataAbatimento;
  DataDesconto = S.DataDesconto;
  DataMoraJuros = S.DataMoraJuros;
  DataProtesto = S.DataProtesto;
  DataBaixa = S.DataBaixa;
  ValorDocumento = S.ValorDocumento;
  ValorDespesaCobranca = S.ValorDespesaCobranca;
  ValorAbatimento = S.ValorAbatimento;
  ValorDesconto = S.ValorDesconto;
  ValorMoraJuros = S.ValorMoraJuros;
  ValorIOF = S.ValorIOF;
  ValorOutrasDespesas = S.ValorOutrasDespesas;
  ValorOutrosCreditos = S.ValorOutrosCreditos;
  Instrucoes = S.Instrucoes;
  EmissaoBoleto = S.EmissaoBoleto;
  DescontoAbatimento = S.DescontoAbatimento;
  ValorCobrado = S.ValorCobrado;
  Parcela = S.Parcela;
  TipoIdentificadorBoleto = S.TipoIdentificadorBoleto;
  CobrancaRegistrada = S.CobrancaRegistrada;
  GeraObsevacaoPadraoVariaveis = S.GeraObsevacaoPadraoVariaveis;
}

std::string TBoletoTitulo::CalcularDigitoNossoNumero() const {
  RegraTitulo r = RegraDoTitulo(*this);
  if (!r.classe) throw Exception(Fmt("Os boletos para o banco %s não estão disponíveis", r.codigo));
  if (!r.classe->CalcularDigitoNossoNumero)
    throw Exception(Fmt("O cálculo do dígito do nosso número para o banco %s não está disponível", r.codigo));
  return r.classe->CalcularDigitoNossoNumero(*this);
}

// The 44 digits are bank (3), "9", check digit, due-date factor (4), cents (10) and free field
// (25). The title is not const because ChaveASBACE is rewritten.
TBoletoCodBar TBoletoTitulo::CodigoBarra() {
  RegraTitulo r = RegraDoTitulo(*this);
  if (!r.classe) throw Exception(Fmt("Os boletos para o banco %s não estão disponíveis", r.codigo));
  if (!r.classe->GetCampoLivreCodigoBarra)
    throw Exception(Fmt("A geração de código de barras para títulos do banco %s não está disponível", r.codigo));
  int64_t fator = FatorVencimentoNumero(DataVencimento);
  if (fator < 0 || fator > 9999)
    throw Exception("A data de vencimento " + FormatDateTime("dd/mm/yyyy", DataVencimento) +
                    " não pode ser representada pelo fator de vencimento do código de barras");
  std::string F = FormataCampo(std::to_string(fator), 4, false, '0');
  int64_t cents = vs::banking::Centavos(ValorDocumento);
  if (cents < 0 || cents > 9999999999LL)
    throw Exception("O valor do documento " + FormatFloat("#,##0.00", ValorDocumento) +
                    " não pode ser representado no código de barras (de 0,00 a 99.999.999,99)");
  std::string V = std::to_string(cents);
  // The range check above leaves at most ten digits, so the count cannot wrap: 1234.56 becomes
  // "0000123456".
  V.insert(0, 10 - V.size(), '0');
  // Comes before the free field is built, since numbers that are too long would be cut there
  // unnoticed.
  ConfereTamanhos(*this, "");

  std::string L = r.classe->GetCampoLivreCodigoBarra(*this);
  // Cleared for banks other than 021, so a key from an earlier call does not linger after the bank
  // changes.
  ChaveASBACE = Codigo3(Cedente.ContaBancaria.Banco.Codigo()) == "021" ? L : std::string();
  if (L.size() != 25)
    throw Exception(Fmt("O campo livre do código de barras do banco %s não tem 25 posições: ", r.codigo) + L);

  std::string C = r.codigo + "9" + F + V + L;
  // Computed over the 43 digits without the check digit, which then goes in after the fourth; a
  // result of "0" is replaced by "1".
  std::string D = Modulo11Boleto(C, 9, false);
  if (D == "0") D = "1";
  TBoletoCodBar cb;
  cb.Codigo = C.substr(0, 4) + D + C.substr(4);
  return cb;
}

// ---- bar image ----

TBoletoImagem TBoletoCodBar::Imagem() const {
  std::string p = PadraoBarrasI25(Codigo);
  TBoletoImagem img;
  img.Height = 50;
  if (p == "Erro") {
    const char* texto = "Erro";
    // Each letter takes five columns plus a gap, after a one-column margin: letters start at
    // columns 1, 7, 13 and 19 of 25.
    img.Width = 4 * 6 + 1;
    img.Pixels.assign(std::size_t(img.Width) * img.Height, 255);
    for (int g = 0; g < 4; ++g)
      for (const Glifo& gl : kGlifos)
        if (gl.c == texto[g])
          for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
              if (gl.linhas[y][x] == '1') img.Pixels[std::size_t(y + 1) * img.Width + 1 + g * 6 + x] = 0;
    return img;
  }
  // The width has to be summed first, as the pixel buffer is allocated from it.
  for (char c : p) img.Width += c == '1' ? 3 : 1;
  img.Pixels.assign(std::size_t(img.Width) * img.Height, 255);
  int x = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    int w = p[i] == '1' ? 3 : 1;
    // Elements alternate, starting with a bar. Even ones are painted black; odd ones are spaces,
    // already white, and only move x on. A pattern "010" gives black column 0, white 1 to 3 and
    // black 4.
    if (i % 2 == 0)
      for (int y = 0; y < img.Height; ++y)
        for (int k = 0; k < w; ++k) img.Pixels[std::size_t(y) * img.Width + x + k] = 0;
    x += w;
  }
  return img;
}
