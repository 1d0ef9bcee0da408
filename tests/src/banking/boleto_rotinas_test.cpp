// The kit's field and check-digit routines, the bank code, the due-date factor, the bar pattern
// and the title model's copying.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "src/banking/BoletoTexto.h"
#include "tests/src/banking/BankingFixtures.h"

using namespace banking_test;

TEST(BoletoRotinas, FormataCampo) {
  struct Caso {
    const char* texto;
    int tamanho;
    bool esquerda;
    char preenche;
    const char* esperado;
  } casos[] = {
      {"São João", 10, true, ' ', "SAO JOAO  "},
      {"42", 5, false, '0', "00042"},
      {"123456", 4, false, '0', "3456"},
      {"123456", 4, true, '0', "1234"},
      {"ab", 4, true, '#', "AB  "},           // a fill that is not a letter or digit is a blank
      {"x", 3, false, 'z', "ZZX"},            // a letter fill is upper-cased
      {"  ação?ß\tÿ  ", 8, true, ' ', "ACAO    "},  // ? and letters without a base letter become blanks
      {"R. Ü-Ñ, 5/6 <ok>", 16, true, ' ', "R. U-N, 5/6 <OK>"},
      {"", 3, false, '0', "000"},
  };
  for (const Caso& c : casos) EXPECT_EQ(FormataCampo(c.texto, c.tamanho, c.esquerda, c.preenche), c.esperado) << c.texto;
}

TEST(BoletoRotinas, CheckDigits) {
  EXPECT_EQ(Modulo10Boleto("01230067896"), "3");
  EXPECT_EQ(Modulo10Boleto("0"), "0");
  EXPECT_EQ(Modulo11Boleto("001", 9, false), "9");
  EXPECT_EQ(Modulo11Boleto("237", 9, false), "2");
  EXPECT_EQ(Modulo11Boleto("341", 9, false), "7");
  EXPECT_EQ(Modulo11Boleto("104", 9, false), "0");  // 11 - 1 = 10 becomes 0
  EXPECT_EQ(Modulo11Boleto("104", 9, true), "1");
  EXPECT_EQ(Modulo11Base9("237"), "2");
  // weights 2..7 restart after 7: 1*2 + 1*3 + ... + 1*7 + 1*2 = 29, r = 7
  EXPECT_EQ(Modulo11Boleto("1111111", 7, true), "7");
  EXPECT_THROW(Modulo10Boleto("12a"), EConvertError);
  EXPECT_THROW(Modulo11Boleto("1 2", 9, false), EConvertError);
}

TEST(BoletoRotinas, BankCodeNormalisationAndDigit) {
  struct Caso {
    const char* entrada;
    const char* codigo;
    const char* digito;
  } casos[] = {{"1", "001", "9"},  {"01", "001", "9"}, {"237", "237", "2"}, {"341", "341", "7"},
               {"104", "104", "0"}, {"00341", "341", "7"}, {"0", "", ""},      {"", "", ""}};
  for (const Caso& c : casos) {
    TBoletoBanco b;
    b.SetCodigo(c.entrada);
    EXPECT_EQ(b.Codigo(), c.codigo) << c.entrada;
    if (*c.digito) {
      EXPECT_EQ(b.Digito(), c.digito) << c.entrada;
    }
  }
  TBoletoBanco b;
  EXPECT_EQ(b.Digito(), "");
}

TEST(BoletoRotinas, InputThatDoesNotFitIsRefusedNotCut) {
  // A five-digit code never becomes another bank; a non-number is no bank either.
  for (const char* codigo : {"12341", "1234", "34A"}) {
    TBoletoBanco b;
    EXPECT_THROW(b.SetCodigo(codigo), Exception) << codigo;
  }
  // The typed line needs the whole bar code.
  EXPECT_EQ(banking_test::Mensagem([] { LinhaDigitavelBoleto("3419101600000123451090123456781234123451"); }),
            "Código de barras inválido: são necessários 44 dígitos (recebido \"3419101600000123451090123456781234123451\")");
  EXPECT_THROW(LinhaDigitavelBoleto(std::string(43, '1') + "X"), Exception);
  EXPECT_THROW(LinhaDigitavelBoleto(std::string(45, '1')), Exception);
  // Amounts the currency cannot hold are refused before any arithmetic.
  for (double v : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e15, -1e300}) EXPECT_THROW(vs::banking::Centavos(v), Exception) << v;
  EXPECT_EQ(vs::banking::Centavos(922337203685.47), 92233720368547);
  RegisterBoletoBanks();
  // An our-number, agency, account or wallet longer than any bank's field.
  std::pair<const char*, std::function<void(TBoletoTitulo&)>> casos[] = {
      {"Nosso número", [](TBoletoTitulo& t) { t.NossoNumero = "123456789012345678"; }},
      {"Agência", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.CodigoAgencia = "123456"; }},
      {"Conta", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.NumeroConta = "1234567890123"; }},
      {"Carteira", [](TBoletoTitulo& t) { t.Carteira = "1090"; }},
  };
  for (auto& [campo, ajuste] : casos) {
    TBoletoTitulo t;
    banking_test::FillBase(t, "341");
    ajuste(t);
    EXPECT_THAT(banking_test::Mensagem([&] { t.CodigoBarra(); }), ::testing::StartsWith(campo));
  }
  TBoletoTitulo t;
  banking_test::FillBase(t, "341");
  t.NossoNumero = "0000000012345678";  // leading zeros are no digits lost
  EXPECT_NO_THROW(t.CodigoBarra());
}

TEST(BoletoRotinas, DueDateFactorRestartsIn2025) {
  EXPECT_EQ(FatorVencimento(EncodeDate(2000, 7, 3)), "1000");
  EXPECT_EQ(FatorVencimento(EncodeDate(2025, 2, 21)), "9999");
  EXPECT_EQ(FatorVencimento(EncodeDate(2025, 2, 22)), "1000");
  EXPECT_EQ(FatorVencimento(EncodeDate(2025, 3, 10)), "1016");
  EXPECT_EQ(FatorVencimento(EncodeDateTime(2025, 3, 10, 23, 59, 59, 0)), "1016");
  EXPECT_EQ(FatorVencimento(EncodeDateTime(2025, 2, 21, 23, 59, 0, 0)), "9999");
  EXPECT_EQ(FatorVencimento(EncodeDate(1997, 10, 7)), "0");
}

TEST(BoletoRotinas, MasksAndLeadingZeros) {
  EXPECT_EQ(AplicaMascara("!##\\.###\\.###\\/####\\-##;0; ", "12345678000195"), "12.345.678/0001-95");
  EXPECT_EQ(AplicaMascara("000\\.000\\.000\\-00;0;_", "12345678909"), "123.456.789-09");
  EXPECT_EQ(AplicaMascara("00000\\-000;0;_", "01310100"), "01310-100");
  EXPECT_EQ(AplicaMascara("00000\\-000;0;_", "0131"), "0131_-___");
  // a CPF in the fourteen-position mask of the report: right-aligned, empty positions blank
  EXPECT_EQ(AplicaMascara("!###\\.###\\.###\\.###\\-##;0; ", "12345678909"), "   .123.456.789-09");
  EXPECT_EQ(RemoveZerosEsquerda("000120"), "120");
  EXPECT_EQ(RemoveZerosEsquerda("000"), "");
  EXPECT_EQ(RemoveZerosEsquerda("00-5"), "-5");
}

TEST(BoletoRotinas, Interleaved2of5PatternAndImage) {
  // 0123 -> pairs (0,1) and (2,3); bars from the first digit, spaces from the second
  EXPECT_EQ(PadraoBarrasI25("0123"), "0000" "0100101001" "0111000010" "100");
  EXPECT_EQ(PadraoBarrasI25("123"), PadraoBarrasI25("0123"));
  EXPECT_EQ(PadraoBarrasI25("12A4"), "Erro");

  TBoletoCodBar cb;
  cb.Codigo = "0123";
  TBoletoImagem img = cb.Imagem();
  std::string p = PadraoBarrasI25("0123");
  int largura = 0;
  for (char c : p) largura += c == '1' ? 3 : 1;
  ASSERT_EQ(img.Width, largura);
  EXPECT_EQ(img.Height, 50);
  // start: narrow bar, narrow space, narrow bar, narrow space; then the first element of 0 (narrow bar)
  EXPECT_EQ(img.Pixel(0, 0), 0);
  EXPECT_EQ(img.Pixel(1, 49), 255);
  EXPECT_EQ(img.Pixel(2, 10), 0);
  EXPECT_EQ(img.Pixel(3, 10), 255);
  // the stop ends wide bar, narrow space, narrow bar
  EXPECT_EQ(img.Pixel(largura - 1, 0), 0);
  EXPECT_EQ(img.Pixel(largura - 2, 0), 255);
  EXPECT_EQ(img.Pixel(largura - 3, 0), 0);

  cb.Codigo = "12A4";
  TBoletoImagem erro = cb.Imagem();
  EXPECT_GT(erro.Width, 0);
  bool temTexto = false;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) temTexto |= erro.Pixel(x, y) == 0;
  EXPECT_TRUE(temTexto);
}

TEST(BoletoRotinas, CentsRoundAtTheCurrencyBoundary) {
  EXPECT_EQ(vs::banking::Centavos(1.005), 101);
  EXPECT_EQ(vs::banking::Centavos(0.285), 29);
  EXPECT_EQ(vs::banking::Centavos(123.45), 12345);
  EXPECT_EQ(vs::banking::Centavos(-2.675), -268);
  EXPECT_EQ(vs::banking::CampoValor(1234.56, 13), "0000000123456");
  EXPECT_THROW(vs::banking::CampoValor(123456.78, 7), Exception);
  EXPECT_THROW(vs::banking::CampoValor(-1, 13), Exception);
}

TEST(BoletoRotinas, TitleDefaultsAndCopying) {
  TBoletoTitulo t;
  EXPECT_EQ(t.LocalPagamento, "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
  EXPECT_EQ(t.TipoOcorrencia, toRemessaRegistrar);
  EXPECT_EQ(t.EspecieDocumento, edRecibo);
  EXPECT_EQ(t.EmissaoBoleto, ebClienteEmite);
  EXPECT_EQ(t.CobrancaRegistrada, 1);
  EXPECT_EQ(t.TipoIdentificadorBoleto, 4);

  TBoletoTitulo a;
  FillBase(a, "104");
  a.Cedente.ContaBancaria.BancoCorrespondente = "237";
  a.Cedente.ContaBancaria.CIP = "130";
  a.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
  a.Cedente.IdentificacaoEmpresa = "X";
  a.Cedente.Cedente7posicoes = true;
  a.Sacado.Endereco.Estado = "São Paulo";  // a state keeps two characters
  a.Sacado.Endereco.CEP = "01310-100X";
  a.Instrucoes = {"linha 1", "linha 2"};
  a.EmissaoQrCode.ChavePIX = "chave";
  a.QRCodePix.QrCode = "000201";
  a.TipoImpressaoBoleto = 1;
  a.DataJuliana = "1234";
  a.ValorMoraJuros = 1.5;
  EXPECT_EQ(a.Sacado.Endereco.Estado.str(), "Sã");
  EXPECT_EQ(a.Sacado.Endereco.CEP.str(), "01310100");  // its eight digits, the hyphen not taking one's place

  TBoletoTitulo b;
  b.Assign(a);
  EXPECT_EQ(b.Cedente.ContaBancaria.Banco.Codigo(), "104");
  EXPECT_EQ(b.NossoNumero, a.NossoNumero);
  EXPECT_EQ(b.Instrucoes, a.Instrucoes);
  EXPECT_EQ(b.ValorMoraJuros, 1.5);
  EXPECT_TRUE(b.Cedente.Cedente7posicoes);
  EXPECT_EQ(b.Sacado.Endereco.CEP.str(), "01310100");
  // not carried: correspondent data, CIP, print switches, company identification, Pix, Julian date
  EXPECT_EQ(b.Cedente.ContaBancaria.BancoCorrespondente, "");
  EXPECT_EQ(b.Cedente.ContaBancaria.CIP, "");
  EXPECT_EQ(b.Cedente.ContaBancaria.ImprimirDigitoBoleto, 0);
  EXPECT_EQ(b.Cedente.IdentificacaoEmpresa, "");
  EXPECT_EQ(b.EmissaoQrCode.ChavePIX, "");
  EXPECT_EQ(b.QRCodePix.QrCode, "");
  EXPECT_EQ(b.TipoImpressaoBoleto, 0);
  EXPECT_EQ(b.DataJuliana, "");
}
