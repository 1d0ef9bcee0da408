// The codes of a payment modality: boleto bar codes and typed lines, collection bar codes and
// their blocks (check digit 0 included), Pix keys, code lists and the boleto field layout.
#include "src/payables/ModalidadeCodigos.h"

#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"

using namespace vs::payables;

namespace {

// Boleto of bank 341, due factor 9870, R$ 123.45; its typed line has a field digit 0.
const char* kBoleto = "34191987000000123450000000000001234567890123";
// Built from kBoleto in pieces: 3419 00000 with digit 9, 0000000123 with digit 0, 4567890123 with
// digit 7, then the general digit 1 and 98700000012345. The middle digit works out as 3x2 + 2x1 +
// 1x2 = 10, a multiple of ten, hence 0.
const char* kLinha = "34190000090000000123045678901237198700000012345";

TEST(CodigoBoleto, BarCodesAndTypedLines) {
    struct Caso {
        std::string texto;
        bool linha;
        std::string mensagem;
    };
    const std::string qtdCB = "Atenção! Quantidade de dígitos do Código de Barra Incorreta!";
    const std::string dvCB = "Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!";
    const std::string qtdLD = "Atenção! Quantidade de dígitos da Linha Digitável Incorreta!";
    const std::string dvLD = "Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!";
    std::string dvErrado = kBoleto;
    // Index 4 is the general check digit, 1 in the valid code; all other digits stay right, so
    // only that comparison can fail.
    dvErrado[4] = '2';
    std::string letra = kBoleto;
    letra[10] = 'A';
    std::string linhaErrada = kLinha;
    // Index 20 is the check digit of the second field, after 10 characters of field one and 10
    // digits of field two. It goes from 0 to 1.
    linhaErrada[20] = '1';
    std::string linhaLetra = kLinha;
    // A letter within the first field of a line of the right length must end in the check-digit
    // message, just as a letter in a bar code does.
    linhaLetra[3] = 'x';
    const Caso casos[] = {
        {kBoleto, false, ""},
        {dvErrado, false, dvCB},
        {letra, false, dvCB},  // the form's message, not a conversion error
        {std::string(kBoleto) + "1", false, qtdCB},
        {kLinha, true, ""},
        {linhaErrada, true, dvLD},
        {linhaLetra, true, dvLD},
        {std::string(kLinha) + "0", true, qtdLD},
        {"!", false, dvCB},
    };
    // An empty message means the code is accepted. Note the lone "!": it gets the check-digit
    // message, while the valid code with one digit too many gets the quantity message.
    for (const auto& c : casos) EXPECT_EQ(VerificaCodigoBoleto(c.texto, c.linha), c.mensagem) << c.texto;
}

TEST(CodigoBoleto, TypedLineGivesTheBarCode) {
    // The conversion drops the three field digits and reorders the rest: 3419, then 1, then
    // 98700000012345, then the free field 00000 0000000123 4567890123. That gives the 44
    // characters of kBoleto.
    std::string cb = LinhaDigitavelParaCodigoBarra(kLinha);
    EXPECT_EQ(cb, kBoleto);
    EXPECT_EQ(cb[4], kLinha[32]);  // the general digit is the line's 33rd character
    // A line that cannot be converted gives an empty string, so callers have to test for empty
    // before they use the result.
    EXPECT_EQ(LinhaDigitavelParaCodigoBarra("123"), "");
}

// One collection code of 44 digits and what it must decode to. Each block is 11 digits of the code
// plus its own check digit, so the four blocks hold 48 characters.
struct CasoArrecadacao {
    const char* codigo;
    const char* blocos[4];
    double valor;
    bool reais;
};

TEST(CodigoArrecadacao, RealCodesWithTheirBlocks) {
    // Segment 2 (sanitation), due 2024-04-20 in the free field, R$ 123.45 where it is money.
    const CasoArrecadacao casos[] = {
        // identifier 6, modulo 10, general digit 0
        {"82600000001234501232024042000000000000628374", {"826000000016", "234501232024", "404200000002", "000006283741"}, 123.45, true},
        // identifier 6, a block whose digit is 0
        {"82690000001234501232024042000000000000000000", {"826900000017", "234501232024", "404200000002", "000000000000"}, 123.45, true},
        // identifier 8, modulo 11, general digit 0 (remainder 0 or 1)
        {"82800000001234501232024042000000000000000000", {"828000000010", "234501232025", "404200000002", "000000000000"}, 123.45, true},
        {"82860000001234501232024042000000000000942561", {"828600000010", "234501232025", "404200000002", "000009425616"}, 123.45, true},
        // identifiers 7 and 9: a reference quantity, not an amount
        {"82700000001234501232024042000000000000418916", {"827000000014", "234501232024", "404200000002", "000004189163"}, 0, false},
        {"82900000001234501232024042000000000000523645", {"829000000018", "234501232025", "404200000002", "000005236452"}, 0, false},
    };
    for (const auto& c : casos) {
        // A fresh result for each case, so no field can pass on a value left by the case before.
        TCodBarFEBRABAN r;
        // An empty return means success. The emission date of 15 March lies before the due date of
        // 20 April, so the due date is kept. In 8260 00000012345 0123 20240420 the eleven digits
        // after the first four are the amount in cents, 123.45.
        ASSERT_EQ(DecodificaCodBarFEBRABAN(c.codigo, EncodeDate(2024, 3, 15), r), "") << c.codigo;
        EXPECT_EQ(r.linhaDigitavelBloco1, c.blocos[0]) << c.codigo;
        EXPECT_EQ(r.linhaDigitavelBloco2, c.blocos[1]) << c.codigo;
        EXPECT_EQ(r.linhaDigitavelBloco3, c.blocos[2]) << c.codigo;
        EXPECT_EQ(r.linhaDigitavelBloco4, c.blocos[3]) << c.codigo;
        EXPECT_DOUBLE_EQ(r.Valor, c.valor) << c.codigo;
        // The third digit decides: 6 and 8 carry money, 7 and 9 a quantity, for which Valor must
        // stay 0 although the same digits stand in the code.
        EXPECT_EQ(r.ValorEmReais, c.reais) << c.codigo;
        EXPECT_DOUBLE_EQ(r.DataVencimento, EncodeDate(2024, 4, 20)) << c.codigo;
        // every block passes the block check, with the modulus of block 1
        for (const char* b : c.blocos) EXPECT_EQ(VerificaBlocoLinhaDigitavel(b, c.blocos[0]), TFalhaBloco::Nenhuma) << b;
    }
}

TEST(CodigoArrecadacao, RefusalsAndDueDates) {
    TCodBarFEBRABAN r;
    const std::string dv = "Atenção! Dígito Verificador não confere!";
    std::string errado = "82600000001234501232024042000000000000628374";
    // Index 3 is the general check digit of a collection code, unlike index 4 in a boleto.
    errado[3] = '1';
    EXPECT_EQ(DecodificaCodBarFEBRABAN(errado, 0, r), dv);
    // After a refusal the result must not carry the rejected code.
    EXPECT_EQ(r.codigoBarra, "");
    std::string letra = "82600000001234501232024042000000000000628374";
    letra[20] = 'Z';
    EXPECT_EQ(DecodificaCodBarFEBRABAN(letra, 0, r), dv);
    // Fifteen digits get the check-digit message, whereas the 45 digits on the next line get the
    // quantity message.
    EXPECT_EQ(DecodificaCodBarFEBRABAN("826000000012345", 0, r), dv);
    EXPECT_EQ(DecodificaCodBarFEBRABAN(std::string(45, '8'), 0, r), "Atenção! Quantidade de dígitos do Código de Barra Incorreta!");
    // segment 6 reads its date after the 8-digit CNPJ root
    ASSERT_EQ(DecodificaCodBarFEBRABAN("86830000005000012345678202405100000000000000", 0, r), "");
    // The code reads 8683 00000050000 12345678 20240510: the date starts at character 24 here, but
    // at character 20 in the segment 2 codes, where only four digits stand before it.
    EXPECT_DOUBLE_EQ(r.DataVencimento, EncodeDate(2024, 5, 10));
    EXPECT_DOUBLE_EQ(r.Valor, 500.00);
    // a due date before the emission is none
    ASSERT_EQ(DecodificaCodBarFEBRABAN("82800000001234501232024042000000000000000000", EncodeDate(2024, 5, 1), r), "");
    // The code itself is still accepted, as the empty message shows; only the date is dropped and
    // left at 0.
    EXPECT_DOUBLE_EQ(r.DataVencimento, 0);
    EXPECT_FALSE(VencimentoNoCodigoBarra("82800000001234501232024042000000000000000000", EncodeDate(2024, 5, 1)));
    // A due date equal to the emission date counts as valid; only an earlier one is dropped.
    EXPECT_TRUE(VencimentoNoCodigoBarra("82800000001234501232024042000000000000000000", EncodeDate(2024, 4, 20)));
    EXPECT_FALSE(VencimentoNoCodigoBarra("8280000000123450123202404200000000000000000", 0));
}

TEST(CodigoArrecadacao, BlockChecks) {
    EXPECT_EQ(VerificaBlocoLinhaDigitavel("82600000001", "826000000016"), TFalhaBloco::Tamanho);
    // Without block 1 the modulus is unknown, because it comes from the third digit of that block,
    // so the check reports Bloco1 before it can judge the digit.
    EXPECT_EQ(VerificaBlocoLinhaDigitavel("234501232024", ""), TFalhaBloco::Bloco1);
    // For 23450123202, modulo 10 sums to 36 and gives digit 4. Modulo 11 sums to 116, remainder 6,
    // and gives 5. The same block ending in 5 therefore fails beside 826... and passes beside
    // 828...
    EXPECT_EQ(VerificaBlocoLinhaDigitavel("234501232025", "826000000016"), TFalhaBloco::Digito);  // modulo 10 block
    EXPECT_EQ(VerificaBlocoLinhaDigitavel("234501232025", "828000000010"), TFalhaBloco::Nenhuma);  // same block, modulo 11
    EXPECT_EQ(VerificaBlocoLinhaDigitavel("2345012320A4", "826000000016"), TFalhaBloco::Digito);
    EXPECT_EQ(MensagemFalhaBloco(TFalhaBloco::Digito), "Atenção! Dígito Verificardo não confere!");
}

TEST(ListaDeCodigos, ExactElements) {
    struct Caso {
        const char* codigo;
        const char* lista;
        bool dentro;
    };
    const Caso casos[] = {
        {"03", "01, 03, 05", true}, {"05", "01, 03, 05", true}, {"1", "01, 03, 05", false}, {"0", "01, 03, 05", false},
        {"", "01, 03, 05", false},  {" ", "01, 03, 05", false}, {"30", "20, 30, 31", true}, {"3", "20, 30, 31", false},
        {"CAB", "CAB, COB", true},  {"CA", "CAB, COB", false},  {"01", "", false},
    };
    // Elements are compared whole, with the space after the comma ignored: "1" is not "01", and
    // "3" is not found within "30". An empty or blank code is in no list.
    for (const auto& c : casos) EXPECT_EQ(CodigoNaLista(c.codigo, c.lista), c.dentro) << c.codigo << " in " << c.lista;
}

TEST(ChavePix, KindsAcceptedAndRefused) {
    struct Caso {
        TTipoChavePix tipo;
        const char* chave;
        bool aceita;
        const char* guardada;
    };
    const Caso casos[] = {
        {TTipoChavePix::CpfCnpj, "12345678909", true, "12345678909"},
        {TTipoChavePix::CpfCnpj, "11222333000181", true, "11222333000181"},
        {TTipoChavePix::CpfCnpj, "123456789012", false, ""},
        {TTipoChavePix::CpfCnpj, "", true, ""},
        {TTipoChavePix::Email, "Compras.Velmorra@Exemplo.com.br", true, "Compras.Velmorra@Exemplo.com.br"},
        {TTipoChavePix::Email, "compras.exemplo.com", false, ""},
        {TTipoChavePix::Telefone, "+5567999887766", true, "+5567999887766"},
        {TTipoChavePix::Aleatoria, "3f2a9B1c-0d4e-4f5a-8b6c-7d8e9f0a1b2c", true, "3f2a9B1c-0d4e-4f5a-8b6c-7d8e9f0a1b2c"},
    };
    for (const auto& c : casos) {
        // An empty message means the key is accepted. An empty CPF/CNPJ key passes too, so this
        // check alone does not make the key mandatory.
        EXPECT_EQ(VerificaChavePix(c.tipo, c.chave).empty(), c.aceita) << c.chave;
        // Only accepted keys have a stored form to compare; the expected text of a refused row is
        // a filler. Letters keep their case in both the e-mail and the random key.
        if (c.aceita) {
            EXPECT_EQ(NormalizaChavePix(c.tipo, c.chave), c.guardada) << c.chave;
        }
    }
    EXPECT_EQ(VerificaChavePix(TTipoChavePix::Email, "x"), "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.");
    EXPECT_EQ(VerificaChavePix(TTipoChavePix::CpfCnpj, "1"), "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.");
    // Fourteen is the length of a full phone key such as +5567999887766: the plus sign, 55 and
    // eleven digits.
    EXPECT_EQ(TamanhoMaximoChave(TTipoChavePix::Telefone), 14);
    EXPECT_EQ(TamanhoMaximoChave(TTipoChavePix::Email), 77);
    EXPECT_EQ(TamanhoMaximoChave(TTipoChavePix::Nenhum), 40);
    EXPECT_EQ(TipoChavePix("03"), TTipoChavePix::CpfCnpj);
    EXPECT_EQ(CodigoTipoChave(TTipoChavePix::Aleatoria), "04");
}

// The call answers whether a key press is allowed and may rewrite the text typed so far, but it
// does not add the key itself: after '7' the text is "+556", not "+5567".
TEST(ChavePix, TypingAPhoneKey) {
    std::string t;
    EXPECT_FALSE(TeclaChavePix(TTipoChavePix::Telefone, t, U'a'));
    EXPECT_TRUE(TeclaChavePix(TTipoChavePix::Telefone, t, U'6'));
    t = "6";
    EXPECT_TRUE(TeclaChavePix(TTipoChavePix::Telefone, t, U'7'));
    EXPECT_EQ(t, "+556");  // the prefix goes in front of the first digit
    // Character 8 is backspace, which must pass even in a field that takes digits only.
    EXPECT_TRUE(TeclaChavePix(TTipoChavePix::CpfCnpj, t, 8));
    EXPECT_FALSE(TeclaChavePix(TTipoChavePix::CpfCnpj, t, U'-'));
    EXPECT_TRUE(TeclaChavePix(TTipoChavePix::Email, t, U'@'));
}

TEST(LeiauteBoleto, PiecesAndReach) {
    // Start positions count from 1 and lengths follow, so {10, 10} covers characters 10 to 19.
    // Characters 5 to 9 belong to no field here, and the name CAMPO_LIVRE occurs twice, so pieces
    // are told apart by order, not by name.
    std::vector<TCampoLeiaute> campos = {{"CODIGO_BANCO", "Banco", 1, 3},     {"MOEDA", "Moeda", 4, 1},
                                         {"VALOR_DOCUMENTO", "Valor", 10, 10}, {"CAMPO_LIVRE", "Livre 1", 20, 10},
                                         {"CAMPO_LIVRE", "Livre 2", 30, 15}};
    int maxima = 0;
    auto p = PecasDoLeiaute(kBoleto, campos, maxima);
    // The reach is the last character that a field needs: 30 + 15 - 1 = 44.
    EXPECT_EQ(maxima, 44);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].Texto, "341");
    EXPECT_EQ(p[2].Texto, "0000012345");
    EXPECT_EQ(p[3].Texto + p[4].Texto, "0000000000001234567890123");
    // A code shorter than the reach gives no pieces at all rather than cut ones, and the reach is
    // still reported, so a caller can say how long the code should be.
    EXPECT_TRUE(PecasDoLeiaute(std::string(kBoleto).substr(0, 40), campos, maxima).empty());
    EXPECT_EQ(maxima, 44);
}

}  // namespace
