#include "src/banking/BoletoBancoComum.h"

#include "platform/rtl/SysUtils.h"
#include "src/banking/BoletoCnab.h"
#include "src/banking/BoletoTexto.h"

namespace vs::banking {

std::string NB(std::string_view s, int w, const char* campo) { return CampoNumerico(s, w, campo, "do boleto", "as "); }

std::string NN(const TBoletoTitulo& t, int w) {
  if (Trim(t.NossoNumero).empty()) throw Exception("Nosso número do boleto não informado");
  return NB(t.NossoNumero, w, "Nosso número");
}

namespace {
int Dig(char c) {
  if (c < '0' || c > '9') throw EConvertError("'" + std::string(1, c) + "' is not a valid integer value");
  return c - '0';
}
}  // namespace

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

std::string Copia(std::string_view s, int de, int n) {
  if (de < 1) de = 1;
  if (n <= 0) return std::string();
  if (IsAscii(s)) {
    if (std::size_t(de) > s.size()) return std::string();
    return std::string(s.substr(std::size_t(de - 1), std::size_t(n)));
  }
  std::u32string u = DecodeUtf8(s);
  if (std::size_t(de) > u.size()) return std::string();
  return EncodeUtf8(std::u32string_view(u).substr(std::size_t(de - 1), std::size_t(n)));
}

std::string AnoCorrente2() {
  unsigned short y, m, d;
  DecodeDate(Date(), y, m, d);
  std::string s = std::to_string(y % 100);
  return s.size() < 2 ? "0" + s : s;
}

int M11R(std::string_view s, int base) { return std::stoi(Modulo11Boleto(s, base, true)); }

std::string M11S(std::string_view s) {
  int r = M11R(s, 9);
  return std::to_string(r == 0 ? 1 : r == 1 ? 0 : 11 - r);
}

std::string RegraP(std::string_view s) {
  int r = M11R(s, 7);
  return r == 0 ? "0" : r == 1 ? "P" : std::to_string(11 - r);
}

std::string W19731(std::string_view s) {
  static constexpr std::string_view kPesos = "019731973197319731973";
  int soma = 0;
  for (std::size_t i = 0; i < s.size(); ++i) soma += Dig(s[i]) * (kPesos[i % kPesos.size()] - '0');
  int r = soma % 10;
  return std::to_string(r == 0 ? 0 : 10 - r);
}

std::string W3197(std::string_view s) {
  static constexpr int kPesos[4] = {3, 1, 9, 7};
  int soma = 0;
  for (std::size_t i = 0; i < s.size(); ++i) soma += Dig(s[i]) * kPesos[i % 4];
  int r = soma % 11;
  return std::to_string(r > 1 ? 11 - r : 0);
}

std::string DuploDigitoAsbace(std::string_view chave) {
  int soma = 0, peso = 2;
  for (auto i = chave.size(); i-- > 0;) {
    int p = Dig(chave[i]) * peso;
    soma += p > 9 ? p - 9 : p;
    peso = peso == 2 ? 1 : 2;
  }
  int d1 = (10 - soma % 10) % 10;
  int r = M11R(std::string(chave) + char('0' + d1), 7);
  while (r == 1) {
    d1 = (d1 + 1) % 10;
    r = M11R(std::string(chave) + char('0' + d1), 7);
  }
  int d2 = r == 0 ? 0 : 11 - r;
  return std::to_string(d1) + std::to_string(d2);
}

int W7(const TBoletoTitulo& t) {
  int n = int(Utf8Length(t.Cedente.CodigoCedente));
  return n > 7 ? n : 7;
}

std::string UsoT(const TBoletoTitulo& t) { return Trim(t.Cedente.ContaBancaria.UsoBanco); }

std::string Uso7(const TBoletoTitulo& t, const std::string& atual) {
  return UsoT(t).empty() ? atual : N(t.Cedente.ContaBancaria.UsoBanco, 7);
}

std::string Digito212(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  return Modulo10Boleto(NB(c.CodigoAgencia, 4, "Agência") + N(t.Carteira, 3) + NN(t, 10));
}

std::string CampoLivre212(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  return NB(c.CodigoAgencia, 4, "Agência") + N(t.Carteira, 3) + N(t.Cedente.CodigoConvenio, 7) + NN(t, 10) +
         Digito212(t);
}

std::string Digito133(const TBoletoTitulo& t) { return RegraP(N(t.Carteira, 2) + NN(t, 11)); }

std::string CampoLivre133(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  return NB(c.CodigoAgencia, 4, "Agência") + N(t.Carteira, 2) + NN(t, 11) + NB(c.NumeroConta, 7, "Conta") + "0";
}

void Formatar133(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 4, "Agência") + "-" + c.DigitoAgencia + "/" + N(t.Cedente.CodigoCedente, W7(t)) + "-" + t.Cedente.DigitoCodigoCedente;
  nn = N(t.Carteira, 2) + "/" + NN(t, 11) + "-" + Digito133(t);
  cart = N(t.Carteira, 2);
  esp = "DM";
  uso = c.UsoBanco;
}

void Formatar212(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 5, "Agência") + "/" + N(t.Cedente.CodigoCedente, 8) + t.Cedente.DigitoCodigoCedente;
  nn = NB(c.CodigoAgencia, 4, "Agência") + N(c.DigitoAgencia, 1) + "/" + N(t.Carteira, 3) + "/" + NN(t, 10) + "-" + Digito212(t);
  cart = N(t.Carteira, 3);
  esp = "DM";
  uso = UsoT(t);
}

namespace {
void FormatarQi(const TBoletoTitulo& t, const std::string& digito, std::string& ag, std::string& nn, std::string& cart,
                std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 4, "Agência") + "/" + N(t.Cedente.CodigoCedente, W7(t)) + "-" + t.Cedente.DigitoCodigoCedente;
  nn = N(Copia(t.NossoNumero, 1, 11), 11) + "-" + digito;
  cart = N(t.Carteira, 3);
  esp = "DM";
  uso = Uso7(t, uso);
}
}  // namespace

void Formatar329(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  FormatarQi(t, Digito133(t), ag, nn, cart, esp, uso);
}

void Formatar594(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  FormatarQi(t, Digito212(t), ag, nn, cart, esp, uso);
}

bool SemRemessa(TBoletoCobranca&, std::vector<std::string>&) { return false; }
bool SemRetorno(TBoletoCobranca&, const std::vector<std::string>&) { return false; }

void RegistrarBanco(const std::string& codigo, decltype(TBoletoBancoClasse::GetNomeBanco) nome,
                    decltype(TBoletoBancoClasse::GetCampoLivreCodigoBarra) campoLivre,
                    decltype(TBoletoBancoClasse::CalcularDigitoNossoNumero) digito,
                    decltype(TBoletoBancoClasse::FormatarBoleto) formatar,
                    decltype(TBoletoBancoClasse::LerRetorno) retorno,
                    decltype(TBoletoBancoClasse::GerarRemessa) remessa) {
  TBoletoBancoClasse c;
  c.NomeClasse = "TBoletoBanco" + codigo;
  c.GetNomeBanco = nome;
  c.GetCampoLivreCodigoBarra = campoLivre;
  c.CalcularDigitoNossoNumero = digito;
  c.FormatarBoleto = formatar;
  c.LerRetorno = retorno;
  c.GerarRemessa = remessa;
  RegistrarClasseBanco(c);
}

void RecusaRemessa(const std::string& codigo, const std::string& nome) {
  throw Exception("Geração de arquivo remessa não está disponível para o banco " + codigo + " - " + nome);
}

void RecusaRetorno(const std::string& codigo, const std::string& nome) {
  throw Exception("Processamento de arquivo retorno não está disponível para o banco " + codigo + " - " + nome);
}

}  // namespace vs::banking

void RegisterBoletoBanks() {
  using namespace vs::banking;
  RegistrarBoletoBanco001(); RegistrarBoletoBanco004(); RegistrarBoletoBanco021();
  RegistrarBoletoBanco033(); RegistrarBoletoBanco094(); RegistrarBoletoBanco104();
  RegistrarBoletoBanco133(); RegistrarBoletoBanco212(); RegistrarBoletoBanco224();
  RegistrarBoletoBanco237(); RegistrarBoletoBanco246(); RegistrarBoletoBanco274();
  RegistrarBoletoBanco275(); RegistrarBoletoBanco329(); RegistrarBoletoBanco336();
  RegistrarBoletoBanco341(); RegistrarBoletoBanco347(); RegistrarBoletoBanco356();
  RegistrarBoletoBanco399(); RegistrarBoletoBanco409(); RegistrarBoletoBanco422();
  RegistrarBoletoBanco453(); RegistrarBoletoBanco457(); RegistrarBoletoBanco479();
  RegistrarBoletoBanco594(); RegistrarBoletoBanco604(); RegistrarBoletoBanco643();
  RegistrarBoletoBanco653(); RegistrarBoletoBanco707(); RegistrarBoletoBanco745();
  RegistrarBoletoBanco748(); RegistrarBoletoBanco756();
}
