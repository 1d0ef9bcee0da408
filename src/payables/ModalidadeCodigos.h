#pragma once
// The codes a payment modality carries, decoded and checked apart from the screen: boleto bar
// codes and typed lines, collection (arrecadação) bar codes and their four blocks, Pix keys,
// and the short code lists the bank rules compare against. Every check answers with the
// screen's own message (empty when the text passes); a character that is not a digit is a
// refusal like any other, never a conversion error.
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/SysUtils.h"

namespace vs::payables {

// "01, 03, 05" holds "03"; an empty code is in no list and "1" is not "01".
bool CodigoNaLista(std::string_view Codigo, std::string_view Lista);

bool SoDigitos(std::string_view Texto);

// ---- boleto (bank payment document): 44-digit bar code, 47-digit typed line
// Leaving a bar-code edit: the length and check-digit refusals of the layout kind.
std::string VerificaCodigoBoleto(std::string_view Texto, bool LinhaDigitavel);
// The bar code a valid 47-digit typed line stands for.
std::string LinhaDigitavelParaCodigoBarra(std::string_view Linha);

// ---- collection bar code: 44 digits starting with 8, typed as four blocks of 11 + check digit
struct TCodBarFEBRABAN {
    std::string codigoBarra;
    std::string linhaDigitavelBloco1, linhaDigitavelBloco2, linhaDigitavelBloco3, linhaDigitavelBloco4;
    TDateTime DataVencimento = 0;
    double Valor = 0;
    // Value identifiers 6 and 8 carry an amount in centavos; 7 and 9 a reference quantity
    // (index units), which is never money.
    bool ValorEmReais = false;
};
// Fills R; answers the refusal message, or "" when the code is complete and right.
std::string DecodificaCodBarFEBRABAN(std::string_view Codigo, TDateTime Emissao, TCodBarFEBRABAN& R);
// True when a 44-character code carries a valid due date not before the emission.
bool VencimentoNoCodigoBarra(std::string_view Codigo, TDateTime Emissao);
// The modulus that the value identifier (third digit) chooses: 10 for 6 and 7, else 11.
int ModuloArrecadacao(std::string_view Codigo);

enum class TFalhaBloco { Nenhuma, Tamanho, Bloco1, Digito };
// One typed block left by the user, judged with block 1 (which chooses the modulus).
TFalhaBloco VerificaBlocoLinhaDigitavel(std::string_view Bloco, std::string_view Bloco1);
std::string MensagemFalhaBloco(TFalhaBloco Falha);

// ---- Pix keys; the kinds as TIPO_CHAVE stores them ("01" ... "05")
enum class TTipoChavePix { Nenhum = -1, Telefone = 0, Email = 1, CpfCnpj = 2, Aleatoria = 3, DadosBancarios = 4 };
TTipoChavePix TipoChavePix(std::string_view TipoChave);
std::string CodigoTipoChave(TTipoChavePix Tipo);
// Longest key the memo takes for the kind.
int TamanhoMaximoChave(TTipoChavePix Tipo);
// Leaving a key memo: the format refusal, or "".
std::string VerificaChavePix(TTipoChavePix Tipo, std::string_view Chave);
// The key as it is stored: trimmed; e-mail and random keys keep their case, which the
// directory tells apart.
std::string NormalizaChavePix(TTipoChavePix Tipo, std::string_view Chave);
// A key typed into the memo: false drops it. Phone keys start "+55": the first digit typed
// into an empty memo comes back in Texto with the prefix.
bool TeclaChavePix(TTipoChavePix Tipo, std::string& Texto, char32_t Tecla);

// ---- the boleto field layout of a bar-code type
struct TCampoLeiaute {
    std::string NomeCampo;
    std::string Descricao;
    int Posicao = 0;  // from 1
    int Tamanho = 0;
};
// The piece of each field, in the given order; empty when the text does not reach the last
// position (PosicaoMaxima then tells how far it must go).
struct TPecaCampo {
    std::string NomeCampo;
    std::string Texto;
};
std::vector<TPecaCampo> PecasDoLeiaute(std::string_view Texto, const std::vector<TCampoLeiaute>& Campos, int& PosicaoMaxima);

}  // namespace vs::payables
