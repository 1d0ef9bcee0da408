/*
 * Decodes and checks the codes of a payment modality as pure functions over text, with no state
 * kept between calls. Boleto lines are checked by VerificaCodigoBoleto and rearranged by
 * LinhaDigitavelParaCodigoBarra, which tests length and digits but not check digits. For
 * collection codes ModuloArrecadacao picks the modulus first, and both the whole code and its
 * typed blocks are then checked with it. Pix helpers turn stored kinds into the enum and back, and
 * PecasDoLeiaute cuts a text by a field table.
 */
#include "src/payables/ModalidadeCodigos.h"

#include "platform/rtl/DateTime.h"
#include "src/core/Rotinas.h"

namespace vs::payables {

bool CodigoNaLista(std::string_view Codigo, std::string_view Lista) {
    std::string c = Trim(Codigo);
    if (c.empty()) return false;
    std::size_t i = 0;
    // The bound includes the size so that the piece after a trailing comma is still looked at. For
    // "01,03" the last piece ends at 5, i becomes 6 and the loop stops.
    while (i <= Lista.size()) {
        std::size_t f = Lista.find(',', i);
        if (f == std::string_view::npos) f = Lista.size();
        if (Trim(Lista.substr(i, f - i)) == c) return true;
        i = f + 1;
    }
    return false;
}

// SomenteNumeros drops whatever is not a digit, so an unchanged length proves there was nothing to
// drop. Empty text is refused.
bool SoDigitos(std::string_view Texto) { return !Texto.empty() && SomenteNumeros(Texto).size() == Texto.size(); }

std::string VerificaCodigoBoleto(std::string_view Texto, bool LinhaDigitavel) {
    int n = Length(Texto);
    if (LinhaDigitavel) {
        // Only 48 characters or more get the length message; a shorter line goes on to the digit
        // and check-digit test.
        if (n >= 48) return "Atenção! Quantidade de dígitos da Linha Digitável Incorreta!";
        if (!SoDigitos(Texto) || !ValidaLinhaDigitavel(Texto))
            return "Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!";
        return {};
    }
    if (n > 44) return "Atenção! Quantidade de dígitos do Código de Barra Incorreta!";
    if (!SoDigitos(Texto) || !ValidaDVCodigoBarras(Texto))
        return "Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!";
    return {};
}

std::string LinhaDigitavelParaCodigoBarra(std::string_view L) {
    if (L.size() != 47 || !SoDigitos(L)) return {};
    // bank and currency, general digit, due factor and value, then the free field from the
    // three first fields without their check digits
    std::string r;
    // The pieces add up to 4 + 1 + 14 + 5 + 10 + 10 = 44 digits. The offsets skipped, 9, 20 and
    // 31, hold the check digits of the three fields.
    r += L.substr(0, 4);
    r += L.substr(32, 1);
    r += L.substr(33, 14);
    r += L.substr(4, 5);
    r += L.substr(10, 10);
    r += L.substr(21, 10);
    return r;
}

int ModuloArrecadacao(std::string_view Codigo) {
    // A code too short to have a third digit gets the blank and so modulus 11.
    char id = Codigo.size() >= 3 ? Codigo[2] : ' ';
    return id == '6' || id == '7' ? 10 : 11;
}

namespace {
// Answers 0 for "no due date", which both callers rely on. The free field is ordinary data in many
// codes, so eight digits there count as a date only if they read as year, month and day and are
// not before the emission day.
TDateTime VencimentoArrecadacao(std::string_view Codigo, TDateTime Emissao) {
    if (Codigo.size() < 44) return 0;
    // segment 6 identifies the company by its 8-digit CNPJ root, so its free field starts later
    std::size_t ini = Codigo[1] == '6' ? 23 : 19;
    std::string_view d = Codigo.substr(ini, 8);
    if (!SoDigitos(d)) return 0;
    int ano = std::stoi(std::string(d.substr(0, 4))), mes = std::stoi(std::string(d.substr(4, 2))),
        dia = std::stoi(std::string(d.substr(6, 2)));
    TDateTime v = 0;
    if (!TryEncodeDate(ano, mes, dia, v)) return 0;
    // DateOf drops the time, so a due date on the emission day itself is kept.
    if (v < static_cast<double>(DateOf(Emissao))) return 0;
    return v;
}
}  // namespace

std::string DecodificaCodBarFEBRABAN(std::string_view Codigo, TDateTime Emissao, TCodBarFEBRABAN& R) {
    // Cleared before the first test, so a refusal leaves no data of an earlier code in R.
    R = TCodBarFEBRABAN{};
    if (Length(Codigo) > 44) return "Atenção! Quantidade de dígitos do Código de Barra Incorreta!";
    static const std::string kDigito = "Atenção! Dígito Verificador não confere!";
    if (Codigo.size() != 44 || !SoDigitos(Codigo)) return kDigito;
    int modulo = ModuloArrecadacao(Codigo);
    // The check digit is the fourth one and covers the other 43, so it is cut out before the
    // calculation.
    std::string semDV = std::string(Codigo.substr(0, 3)) + std::string(Codigo.substr(4));
    if (DigitoModulo(semDV, modulo) != Codigo[3] - '0') return kDigito;
    R.codigoBarra = std::string(Codigo);
    std::string* blocos[4] = {&R.linhaDigitavelBloco1, &R.linhaDigitavelBloco2, &R.linhaDigitavelBloco3, &R.linhaDigitavelBloco4};
    for (int i = 0; i < 4; ++i) {
        // Block i starts at digit i * 11 of the whole code, check digit included; the third block
        // takes offsets 22 to 32. Its own check digit uses the same modulus as the code.
        std::string b(Codigo.substr(static_cast<std::size_t>(i) * 11, 11));
        *blocos[i] = b + static_cast<char>('0' + DigitoModulo(b, modulo));
    }
    char id = Codigo[2];
    R.ValorEmReais = id == '6' || id == '8';
    // Eleven digits in centavos: "00000012345" gives 123.45. For other identifiers Valor stays 0.
    if (R.ValorEmReais) R.Valor = std::stod(std::string(Codigo.substr(4, 11))) / 100.0;
    R.DataVencimento = VencimentoArrecadacao(Codigo, Emissao);
    return {};
}

bool VencimentoNoCodigoBarra(std::string_view Codigo, TDateTime Emissao) {
    if (Codigo.size() != 44) return false;
    return VencimentoArrecadacao(Codigo, Emissao) > 0;
}

TFalhaBloco VerificaBlocoLinhaDigitavel(std::string_view Bloco, std::string_view Bloco1) {
    // Length is judged first and block 1 second, because the modulus comes from the third digit of
    // block 1 and the last test means nothing without it.
    if (Length(Bloco) != 12) return TFalhaBloco::Tamanho;
    if (Length(Bloco1) < 12) return TFalhaBloco::Bloco1;
    if (!SoDigitos(Bloco)) return TFalhaBloco::Digito;
    if (DigitoModulo(Bloco.substr(0, 11), ModuloArrecadacao(Bloco1)) != Bloco[11] - '0') return TFalhaBloco::Digito;
    return TFalhaBloco::Nenhuma;
}

std::string MensagemFalhaBloco(TFalhaBloco Falha) {
    switch (Falha) {
        case TFalhaBloco::Tamanho: return "Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique.";
        case TFalhaBloco::Bloco1:
            return "Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor verifique.";
        case TFalhaBloco::Digito: return "Atenção! Dígito Verificardo não confere!";
        default: return {};
    }
}

TTipoChavePix TipoChavePix(std::string_view TipoChave) {
    std::string t = Trim(TipoChave);
    if (t == "01") return TTipoChavePix::Telefone;
    if (t == "02") return TTipoChavePix::Email;
    if (t == "03") return TTipoChavePix::CpfCnpj;
    if (t == "04") return TTipoChavePix::Aleatoria;
    if (t == "05") return TTipoChavePix::DadosBancarios;
    return TTipoChavePix::Nenhum;
}

// The inverse of TipoChavePix: Telefone is 0 and gives "01", while Nenhum is -1 and gives empty
// text.
std::string CodigoTipoChave(TTipoChavePix Tipo) {
    int i = static_cast<int>(Tipo);
    return i < 0 ? std::string() : "0" + std::to_string(i + 1);
}

int TamanhoMaximoChave(TTipoChavePix Tipo) {
    switch (Tipo) {
        case TTipoChavePix::Telefone:
        case TTipoChavePix::CpfCnpj: return 14;
        case TTipoChavePix::Email: return 77;
        default: return 40;
    }
}

std::string VerificaChavePix(TTipoChavePix Tipo, std::string_view Chave) {
    std::string c = Trim(Chave);
    // An empty key passes here; whether a key is required is decided by the modality rules.
    if (c.empty()) return {};
    if (Tipo == TTipoChavePix::Email && c.find('@') == std::string::npos)
        return "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.";
    if (Tipo == TTipoChavePix::CpfCnpj && c.size() != 11 && c.size() != 14)
        return "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.";
    return {};
}

std::string NormalizaChavePix(TTipoChavePix Tipo, std::string_view Chave) {
    std::string c = Trim(Chave);
    // Only keys without letters that matter may be folded; e-mail and random keys are stored
    // as typed.
    if (Tipo == TTipoChavePix::Telefone || Tipo == TTipoChavePix::CpfCnpj) return UpperCase(c);
    return c;
}

bool TeclaChavePix(TTipoChavePix Tipo, std::string& Texto, char32_t Tecla) {
    if (Tipo != TTipoChavePix::Telefone && Tipo != TTipoChavePix::CpfCnpj) return true;
    bool digito = Tecla >= U'0' && Tecla <= U'9';
    if (!digito && Tecla != 8) return false;
    if (Tipo == TTipoChavePix::Telefone && Texto.size() == 1 && Texto[0] >= '0' && Texto[0] <= '9') Texto = "+55" + Texto;
    return true;
}

std::vector<TPecaCampo> PecasDoLeiaute(std::string_view Texto, const std::vector<TCampoLeiaute>& Campos, int& PosicaoMaxima) {
    PosicaoMaxima = 0;
    // Positions count from 1, so a field at 10 with size 5 ends at 14, not 15.
    for (const auto& c : Campos) PosicaoMaxima = std::max(PosicaoMaxima, c.Posicao + c.Tamanho - 1);
    std::vector<TPecaCampo> r;
    if (Campos.empty() || Length(Texto) < PosicaoMaxima) return r;
    for (const auto& c : Campos) {
        // Turns the position into an offset from 0. Without the min, substr would throw for a
        // start beyond the end.
        std::size_t ini = static_cast<std::size_t>(std::max(c.Posicao, 1) - 1);
        r.push_back({c.NomeCampo, std::string(Texto.substr(std::min(ini, Texto.size()), static_cast<std::size_t>(std::max(c.Tamanho, 0))))});
    }
    return r;
}

}  // namespace vs::payables
