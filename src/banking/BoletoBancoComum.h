// Pieces shared by the per-bank rules: the fixed-width field forms and the check-digit rules
// that more than one bank uses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/banking/BoletoBancos.h"
#include "src/banking/BoletoCobranca.h"

namespace vs::banking {

// Right-aligned zero-filled, left-aligned blank-filled, right-aligned blank-filled,
// left-aligned zero-filled.
inline std::string N(std::string_view s, int w) { return FormataCampo(s, w, false, '0'); }
// A number field of the bar code and the typed line (agência, conta): held whole by the bank's
// width or refused with its name, as a cut would point the boleto at another account.
std::string NB(std::string_view s, int w, const char* campo);
// The our-number in the bank's width: refused when empty, longer than the width or not digits.
std::string NN(const TBoletoTitulo& t, int w);
inline std::string A(std::string_view s, int w) { return FormataCampo(s, w, true, ' '); }
inline std::string B(std::string_view s, int w) { return FormataCampo(s, w, false, ' '); }
inline std::string Z(std::string_view s, int w) { return FormataCampo(s, w, true, '0'); }

std::string Trim(std::string_view s);
// Characters [de, de + n) counted from 1, as the system's Copy.
std::string Copia(std::string_view s, int de, int n);
// The two last digits of the current year.
std::string AnoCorrente2();

int M11R(std::string_view s, int base);
std::string M11S(std::string_view s);
// r = M11R(7): 0 gives "0", 1 gives "P", else 11 - r.
std::string RegraP(std::string_view s);
std::string W19731(std::string_view s);
std::string W3197(std::string_view s);
std::string DuploDigitoAsbace(std::string_view chave);

// Width of the payee code in the layouts of several banks: 7, or longer when the code is.
int W7(const TBoletoTitulo& t);
std::string UsoT(const TBoletoTitulo& t);
std::string Uso7(const TBoletoTitulo& t, const std::string& atual);

// Rules shared by several banks.
std::string Digito212(const TBoletoTitulo& t);
std::string CampoLivre212(const TBoletoTitulo& t);
std::string Digito133(const TBoletoTitulo& t);
std::string CampoLivre133(const TBoletoTitulo& t);

// Printed layouts shared by several banks.
void Formatar133(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso);
void Formatar212(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso);
// The QI SCD layout with the CRESOL digit (329) or the Banco Original digit (594).
void Formatar329(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso);
void Formatar594(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso);

// Banks that offer no remittance or return files: both operations decline.
bool SemRemessa(TBoletoCobranca&, std::vector<std::string>&);
bool SemRetorno(TBoletoCobranca&, const std::vector<std::string>&);

// Registers the class "TBoletoBanco" + codigo with these operations.
void RegistrarBanco(const std::string& codigo, decltype(TBoletoBancoClasse::GetNomeBanco) nome,
                    decltype(TBoletoBancoClasse::GetCampoLivreCodigoBarra) campoLivre,
                    decltype(TBoletoBancoClasse::CalcularDigitoNossoNumero) digito,
                    decltype(TBoletoBancoClasse::FormatarBoleto) formatar,
                    decltype(TBoletoBancoClasse::LerRetorno) retorno,
                    decltype(TBoletoBancoClasse::GerarRemessa) remessa);

// Remittance and return refusals of the banks that do not offer them.
[[noreturn]] void RecusaRemessa(const std::string& codigo, const std::string& nome);
[[noreturn]] void RecusaRetorno(const std::string& codigo, const std::string& nome);

// Registration of each bank, called by RegisterBoletoBanks.
#define VS_BANCO(c) void RegistrarBoletoBanco##c();
VS_BANCO(001) VS_BANCO(004) VS_BANCO(021) VS_BANCO(033) VS_BANCO(094) VS_BANCO(104) VS_BANCO(133)
VS_BANCO(212) VS_BANCO(224) VS_BANCO(237) VS_BANCO(246) VS_BANCO(274) VS_BANCO(275) VS_BANCO(329)
VS_BANCO(336) VS_BANCO(341) VS_BANCO(347) VS_BANCO(356) VS_BANCO(399) VS_BANCO(409) VS_BANCO(422)
VS_BANCO(453) VS_BANCO(457) VS_BANCO(479) VS_BANCO(594) VS_BANCO(604) VS_BANCO(643) VS_BANCO(653)
VS_BANCO(707) VS_BANCO(745) VS_BANCO(748) VS_BANCO(756)
#undef VS_BANCO

}  // namespace vs::banking
