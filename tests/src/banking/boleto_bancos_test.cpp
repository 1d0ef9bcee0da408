// Per-bank rules: one vector table (our-number digit, free field, typed line) computed from the
// published rules, the bar-code assembly, the dispatch by bank code and the layout texts.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/SysUtils.h"
#include "tests/src/banking/BankingFixtures.h"

using namespace banking_test;

namespace {

// One row of the table. The expected values are literal text, not computed here, so an error in
// the library cannot hide in both sides of a comparison.
struct Vetor {
  const char* banco;
  const char* caso;
  // Applied after FillBase, so a row states only how it departs from the common title. Banks 004,
  // 453 and 756 place the our number in seven digits, which is why even their base rows replace it
  // with 2345678.
  std::function<void(TBoletoTitulo&)> ajuste;
  // Text and not a number, because the result may have two characters (90 for bank 021) or be the
  // letter P. The 237 row with correspondent 320 differs from the base row in this value alone: 3
  // instead of 8, with the same free field and typed line.
  const char* digito;
  // The 25 digits that end the bar code, laid out differently by each bank. In the 001 base row
  // 0001234567812340765432109 is the our number in 11 digits (00012345678), agency 1234, account
  // 07654321 and wallet 09.
  const char* campoLivre;
  // The free field is split 5, 10 and 10 over the first three blocks, each closed by its own check
  // digit. For 001 base, 00012 follows bank and currency in 00190.00124, where the last 4 is the
  // check digit; then come 3456781234 with 1 and 0765432109 with 5. The lone 6 is the general
  // digit, followed by due factor 1016 and the value in cents, 0000012345.
  const char* linha;
};

// Base rows cover the plain case of each bank and the later rows cover branches. With a
// seven-digit agreement, 001 expects six zeros, the our number in 17 digits and wallet 09. With
// correspondent 422, bank 237 expects our number 25123456789, that is 25, 12345678 and 9, the
// digit bank 422 gives that number. With 229 the account digits 0012345 give way to 7654321.
// Unregistered 399 ends in 0695 and 2: March 10 is day 69, and 5 is the last digit of 2025.
const Vetor kVetores[] = {
    {"001", "base", [](TBoletoTitulo&) {},
     "9", "0001234567812340765432109", "00190.00124 34567.812341 07654.321095 6 10160000012345"},
    {"004", "base", [](TBoletoTitulo& t) { t.NossoNumero = "2345678"; },
     "7", "1234001234562345678709000", "00491.23409 01234.562344 56787.090002 9 10160000012345"},
    {"021", "base", [](TBoletoTitulo&) {},
     "90", "1234567800000123456402158", "02191.23452 67800.000126 34564.021581 5 10160000012345"},
    {"033", "base", [](TBoletoTitulo&) {},
     "9", "9765432100001234567890109", "03399.76540 32100.001232 45678.901096 4 10160000012345"},
    {"094", "base", [](TBoletoTitulo&) {},
     "6", "0000076543210012345678093", "09490.00004 76543.210017 23456.780933 1 10160000012345"},
    {"104", "base", [](TBoletoTitulo&) {},
     "9", "6543210000000000123456789", "10496.54328 10000.000009 01234.567897 8 10160000012345"},
    {"133", "base", [](TBoletoTitulo&) {},
     "8", "1234090001234567800123450", "13391.23406 90001.234567 78001.234505 3 10160000012345"},
    {"212", "base", [](TBoletoTitulo&) {},
     "7", "1234109012345600123456787", "21291.23416 09012.345600 01234.567871 1 10160000012345"},
    {"224", "base", [](TBoletoTitulo&) {},
     "7", "1234109012345600123456787", "22491.23411 09012.345600 01234.567871 4 10160000012345"},
    {"237", "base", [](TBoletoTitulo&) {},
     "8", "1234090001234567800123450", "23791.23405 90001.234567 78001.234505 2 10160000012345"},
    {"246", "base", [](TBoletoTitulo&) {},
     "7", "1234109012345600123456787", "24691.23414 09012.345600 01234.567871 5 10160000012345"},
    {"274", "base", [](TBoletoTitulo&) {},
     "8", "1234090001234567800123450", "27491.23408 90001.234567 78001.234505 7 10160000012345"},
    {"275", "base", [](TBoletoTitulo&) {},
     "7", "1234001234560000012345678", "27591.23405 01234.560009 00123.456782 3 10160000012345"},
    {"329", "base", [](TBoletoTitulo&) {},
     "8", "1234090001234567800123450", "32991.23400 90001.234567 78001.234505 8 10160000012345"},
    {"336", "base", [](TBoletoTitulo&) {},
     "4", "0000076543210012345678093", "33690.00009 76543.210017 23456.780933 1 10160000012345"},
    {"341", "base", [](TBoletoTitulo&) {},
     "4", "1091234567841234123451000", "34191.09123 34567.841233 41234.510000 2 10160000012345"},
    {"347", "base", [](TBoletoTitulo&) {},
     "6", "1234765432160000012345678", "34791.23477 65432.160003 00123.456782 4 10160000012345"},
    {"356", "base", [](TBoletoTitulo&) {},
     "7", "1234001234570000012345678", "35691.23403 01234.570008 00123.456782 7 10160000012345"},
    {"399", "base", [](TBoletoTitulo&) {},
     "5", "0012345678512341234506001", "39990.01237 45678.512349 12345.060011 6 10160000012345"},
    {"409", "base", [](TBoletoTitulo&) {},
     "9", "0425031012345001234567892", "40990.42501 31012.345000 12345.678929 4 10160000012345"},
    {"422", "base", [](TBoletoTitulo&) {},
     "9", "7012340001234501234567892", "42297.01232 40001.234505 12345.678929 7 10160000012345"},
    {"453", "base", [](TBoletoTitulo& t) { t.NossoNumero = "2345678"; },
     "8", "0234017654321323456788000", "45390.23400 17654.321326 34567.880009 7 10160000012345"},
    {"457", "base", [](TBoletoTitulo&) {},
     "8", "1234090001234567800123450", "45791.23409 90001.234567 78001.234505 1 10160000012345"},
    {"479", "base", [](TBoletoTitulo&) {},
     "9", "0076543210000001234567898", "47990.07655 43210.000006 12345.678986 1 10160000012345"},
    {"594", "base", [](TBoletoTitulo&) {},
     "7", "1234109012345600123456787", "59491.23417 09012.345600 01234.567871 4 10160000012345"},
    {"604", "base", [](TBoletoTitulo&) {},
     "7", "1234109012345600123456787", "60491.23414 09012.345600 01234.567871 5 10160000012345"},
    {"643", "base", [](TBoletoTitulo&) {},
     "7", "1234109012345600123456787", "64391.23412 09012.345600 01234.567871 6 10160000012345"},
    {"653", "base", [](TBoletoTitulo&) {},
     "2", "3000012345678000000550000", "65393.00001 12345.678002 00005.500004 2 10160000012345"},
    {"707", "base", [](TBoletoTitulo&) {},
     "7", "1234109012345600123456787", "70791.23415 09012.345600 01234.567871 6 10160000012345"},
    {"745", "base", [](TBoletoTitulo&) {},
     "9", "3109000123456000123456789", "74593.10905 00123.456006 01234.567897 3 10160000012345"},
    {"748", "base", [](TBoletoTitulo&) {},
     "3", "1912345678312340754321105", "74891.91234 45678.312344 07543.211051 7 10160000012345"},
    {"756", "base", [](TBoletoTitulo& t) { t.NossoNumero = "2345678"; },
     "7", "9123409654321023456787001", "75699.12343 09654.321026 34567.870018 8 10160000012345"},
    {"001", "convenio de 7 posicoes", [](TBoletoTitulo& t) { t.Cedente.CodigoConvenio = "1234567"; },
     "9", "0000000000000001234567809", "00190.00009 00000.000000 12345.678093 4 10160000012345"},
    {"033", "nosso numero longo", [](TBoletoTitulo& t) { t.NossoNumero = "123456789012"; },
     "3", "9765432112345678901230109", "03399.76540 32112.345676 89012.301092 1 10160000012345"},
    {"104", "cedente de 7 posicoes", [](TBoletoTitulo& t) { t.Cedente.Cedente7posicoes = true; },
     "9", "7654321000000000123456780", "10497.65439 21000.000006 01234.567806 7 10160000012345"},
    {"237", "correspondente 320", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "320"; t.Cedente.ContaBancaria.CodigoAgenciaCorrespondente = "45"; },
     "3", "1234090001234567800123450", "23791.23405 90001.234567 78001.234505 2 10160000012345"},
    {"237", "correspondente 422", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "422"; },
     "1", "1234092512345678900123450", "23791.23405 92512.345676 89001.234502 1 10160000012345"},
    {"237", "correspondente 229", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "229"; },
     "8", "1234090001234567876543210", "23791.23405 90001.234567 78765.432105 3 10160000012345"},
    {"336", "impressao 1", [](TBoletoTitulo& t) { t.TipoImpressaoBoleto = 1; },
     "4", "0000076543210012345678094", "33690.00009 76543.210017 23456.780941 1 10160000012345"},
    {"399", "correspondente 637", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "637"; },
     "5", "0012345678512340123456001", "39990.01237 45678.512349 01234.560017 5 10160000012345"},
    {"399", "nao registrada", [](TBoletoTitulo& t) { t.CobrancaRegistrada = 0; },
     "9", "7654321000000001234506952", "39997.65435 21000.000006 12345.069525 4 10160000012345"},
    {"748", "nao registrada sem cedente", [](TBoletoTitulo& t) { t.CobrancaRegistrada = 0; t.Cedente.CodigoCedente = ""; },
     "1", "3912345678112340712345100", "74893.91230 45678.112348 07123.451002 5 10160000012345"},
    {"756", "cedente com zeros", [](TBoletoTitulo& t) { t.Cedente.CodigoCedente = "0007654321"; t.NossoNumero = "2345678"; },
     "7", "9123409654321023456787001", "75699.12343 09654.321026 34567.870018 8 10160000012345"},
};

class BoletoBancos : public ::testing::Test {
 protected:
  // A member and not a global, so googletest builds and destroys it again for each TEST_F, around
  // the test body.
  BankingEnv env;
};

// Calls the bank's own free field function directly, without the assembly in CodigoBarra, so a
// mismatch can be pinned on the bank rule. The bank must be registered and have that function set,
// as is the case for the callers here.
std::string CampoLivre(const TBoletoTitulo& t) {
  const TBoletoBancoClasse* c = ProcurarClasseBanco(NomeClasseBanco(t.Cedente.ContaBancaria.Banco.Codigo()));
  return c->GetCampoLivreCodigoBarra(t);
}

}  // namespace

// Checks each row from the inside out: digit, free field alone, free field inside the bar code,
// then the typed line. The first expectation that fails therefore points at the layer that is
// wrong.
TEST_F(BoletoBancos, VectorTablePerBank) {
  for (const Vetor& v : kVetores) {
    // Both texts are needed in the trace, since several rows share a bank code and differ only in
    // the case.
    SCOPED_TRACE(std::string(v.banco) + " " + v.caso);
    TBoletoTitulo t;
    FillBase(t, v.banco);
    v.ajuste(t);
    EXPECT_EQ(t.DigitoNossoNumero(), v.digito);
    EXPECT_EQ(CampoLivre(t), v.campoLivre);
    TBoletoCodBar cb = t.CodigoBarra();
    // ASSERT and not EXPECT, because substr(19) throws on a text shorter than 19 characters. A
    // wrong length ends the whole test, so the rows after it are not run.
    ASSERT_EQ(cb.Codigo.size(), 44u);
    // Bank (3), currency (1), general digit (1), factor (4) and value (10) take the first 19
    // positions, and the remaining 25 are the free field.
    EXPECT_EQ(cb.Codigo.substr(19), v.campoLivre);
    EXPECT_EQ(cb.LinhaDigitavel(), v.linha);
  }
}

// The codes are the same as those of the base rows in the vector table, but neither list is
// derived from the other, so a new bank has to be entered in both. Names are compared exactly,
// including the leading space of bank 212 and the accent of bank 341.
TEST_F(BoletoBancos, EveryBankIsRegisteredWithItsName) {
  const std::pair<const char*, const char*> nomes[] = {
      {"001", "Banco do Brasil SA"}, {"004", "BANCO DO NORDESTE"}, {"021", "BANESTES"}, {"033", "Santander"},
      {"094", "Banco FINAXIS"}, {"104", "Caixa Econ. Federal"}, {"133", "CRESOL"}, {"212", " Banco Original S/A"},
      {"224", "BANCO FIBRA"}, {"237", "BRADESCO S.A."}, {"246", "ABC do Brasil"}, {"274", "Banco BMP"},
      {"275", "Banco Real S.A."}, {"329", "QI SCD"}, {"336", "C6 BANK"}, {"341", "Banco Itaú S.A."},
      {"347", "SUDAMERIS"}, {"356", "Banco Real ABN AMRO"}, {"399", "HSBC"}, {"409", "UNIBANCO"},
      {"422", "Banco Safra"}, {"453", "BANCO RURAL"}, {"457", "UY3"}, {"479", "Bank Boston"},
      {"594", "ASA SCD."}, {"604", "BANCO INDUSTRIAL DO BRASIL"}, {"643", "Banco Pine S/A"},
      {"653", "Banco Indusval S. A. - Voiter"}, {"707", "DAYCOVAL"}, {"745", "CITIBANK"}, {"748", "SICREDI"},
      {"756", "SICOOB"}};
  for (auto [codigo, nome] : nomes) {
    TBoletoBanco b;
    b.SetCodigo(codigo);
    EXPECT_EQ(b.Nome(), nome) << codigo;
  }
  // A code given without its leading zeros must find the same bank as 001.
  TBoletoBanco um;
  um.SetCodigo("1");
  EXPECT_EQ(um.Nome(), "Banco do Brasil SA");
}

TEST_F(BoletoBancos, BarCodeAssemblyFollowsTheWorkedExample) {
  // bank 341 with an arbitrary free field: the general digit and the typed line only
  const TBoletoBancoClasse original = *ProcurarClasseBanco("TBoletoBanco341");
  // The changed class is a copy, so the saved one still holds the real free field function when it
  // is registered again below.
  TBoletoBancoClasse fixo = original;
  fixo.GetCampoLivreCodigoBarra = [](const TBoletoTitulo&) { return std::string("1090000000000000000000000"); };
  // Registering under a name already in use replaces the entry; the test depends on this, since t
  // reaches the class only through bank code 341.
  RegistrarClasseBanco(fixo);
  TBoletoTitulo t;
  t.Cedente.ContaBancaria.Banco.SetCodigo("341");
  t.DataVencimento = EncodeDateTime(2025, 3, 10, 17, 45, 0, 0);  // a time of day does not move the factor
  t.ValorDocumento = 123.45;
  TBoletoCodBar cb = t.CodigoBarra();
  // The registry outlives this test and other tests use the real bank 341, so the entry goes back
  // as soon as the bar code is built and before anything is compared.
  RegistrarClasseBanco(original);
  // The fifth character, 7, is the general digit. Over the other 43 digits, with weights 2 to 9
  // repeating from the right, the sum is 290; 290 mod 11 is 4, and 11 - 4 gives 7. The factor is
  // 1016, sixteen days after 2025-02-22, which has factor 1000.
  EXPECT_EQ(cb.Codigo, "34197101600000123451090000000000000000000000");
  // First block: 341910900 with weights 2 and 1 alternating from the right, adding the digits of
  // products above 9, sums to 32, and 8 completes it to 40.
  EXPECT_EQ(cb.LinhaDigitavel(), "34191.09008 00000.000000 00000.000000 7 10160000012345");
  // 47 digits, three dots and four spaces.
  EXPECT_EQ(cb.LinhaDigitavel().size(), 54u);
}

// The small numbers are chosen to hit the remainders where 11 minus the remainder would give 11 or
// 10, which do not fit in one digit. For 237, wallet 09 and the number in 11 digits are weighted 2
// to 7 from the right: the 9 adds 63, so number 2 gives 67 (remainder 1, P) and number 7 gives 77
// (remainder 0).
TEST_F(BoletoBancos, OurNumberDigitEdgeRemainders) {
  struct Caso {
    const char* banco;
    const char* carteira;
    const char* nosso;
    const char* digito;
  } casos[] = {
      {"237", "09", "2", "P"}, {"237", "09", "7", "0"},      // P rule: remainder 1 and 0
      {"336", "109", "14", "P"}, {"336", "109", "5", "0"},
      {"422", "109", "14", "1"}, {"422", "109", "6", "0"},   // remainder 0 gives 1, remainder 1 gives 0
  };
  for (const Caso& c : casos) {
    TBoletoTitulo t;
    FillBase(t, c.banco);
    // Set after FillBase, which fills the title, and needed because the wallet can enter the sum.
    // For 336, wallet 109 adds 54 + 2 = 56; number 14 adds 11 for 67, remainder 1, and number 5
    // adds 10 for 66, remainder 0.
    t.Carteira = c.carteira;
    t.NossoNumero = c.nosso;
    EXPECT_EQ(t.DigitoNossoNumero(), c.digito) << c.banco << " " << c.nosso;
  }
}

TEST_F(BoletoBancos, BanestesRaisesTheFirstAsbaceDigitOnRemainderOne) {
  TBoletoTitulo t;
  FillBase(t, "021");
  t.Cedente.ContaBancaria.NumeroConta = "12345";
  t.Cedente.ContaBancaria.DigitoConta = "6";
  // The first digit is modulus 10: the key sums to 35, hence 5. The second is modulus 11 with
  // weights 2 to 7 over the key and that 5: 155, remainder 1, which has no usable digit. Raising
  // the first to 6 adds 2 to the sum; 157 leaves 3, and 11 - 3 gives 8, so the key ends in 68.
  t.NossoNumero = "3";
  // key 00000003 00000123456 4 021: D1 starts at 5, r = 1 raises it to 6
  EXPECT_EQ(CampoLivre(t), "0000000300000123456402168");
  // Called for its side effect: building the bar code also stores the key in the title.
  t.CodigoBarra();
  EXPECT_EQ(t.ChaveASBACE, "0000000300000123456402168");
  TBoletoTitulo outro;
  FillBase(outro, "341");
  // Seeded with old text to show that building a bar code for a bank without this key clears the
  // field, so a title moved to another bank does not keep the former key.
  outro.ChaveASBACE = "antigo";
  outro.CodigoBarra();
  EXPECT_EQ(outro.ChaveASBACE, "");
}

// Covers two kinds of failure: no class for the code, and a class that lacks the operation asked
// for. The texts are compared whole, because each must name the operation and the code in three
// digits.
TEST_F(BoletoBancos, DispatchFailuresNameTheThreeDigitCode) {
  TBoletoTitulo t;
  FillBase(t, "229");  // looked up as 229, reported (and coded) as 237
  EXPECT_EQ(Mensagem([&] { t.CodigoBarra(); }), "Os boletos para o banco 237 não estão disponíveis");
  EXPECT_EQ(Mensagem([&] { t.DigitoNossoNumero(); }), "Os boletos para o banco 237 não estão disponíveis");
  FillBase(t, "999");
  EXPECT_EQ(Mensagem([&] { t.CodigoBarra(); }), "Os boletos para o banco 999 não estão disponíveis");
  EXPECT_EQ(Mensagem([&] { t.Cedente.ContaBancaria.Banco.Nome(); }), "O banco 999 não está disponível");
  FillBase(t, "000");  // an empty code names a class that does not exist
  EXPECT_EQ(Mensagem([&] { t.CodigoBarra(); }), "Os boletos para o banco 000 não estão disponíveis");

  // Only the name is set and every operation stays empty. The lookup now succeeds, unlike for 999,
  // so the messages below come from the missing operation and differ for the bar code, the digit
  // and the name.
  TBoletoBancoClasse vazio;
  vazio.NomeClasse = "TBoletoBanco998";
  RegistrarClasseBanco(vazio);
  FillBase(t, "998");
  EXPECT_EQ(Mensagem([&] { t.CodigoBarra(); }),
            "A geração de código de barras para títulos do banco 998 não está disponível");
  EXPECT_EQ(Mensagem([&] { t.DigitoNossoNumero(); }),
            "O cálculo do dígito do nosso número para o banco 998 não está disponível");
  EXPECT_EQ(Mensagem([&] { t.Cedente.ContaBancaria.Banco.Nome(); }), "O nome do banco 998 não está disponível");
  std::string a = "a", b = "b", c = "c", d = "d", e = "e";
  // Unlike the bar code, the digit and the name, layout texts are optional: a missing operation
  // raises no error.
  FormatarBoletoBanco(t, a, b, c, d, e);  // no operation: the caller's defaults stand
  EXPECT_EQ(a + b + c + d + e, "abcde");
}

TEST_F(BoletoBancos, ValuesTheBarCodeCannotHoldAreRefused) {
  TBoletoTitulo t;
  FillBase(t, "341");
  t.ValorDocumento = 99999999.99;
  // The value takes ten digits in cents, from position 9 counted from zero. 99.999.999,99 fills
  // them all, so one more cent would need an eleventh digit.
  EXPECT_EQ(t.CodigoBarra().Codigo.substr(9, 10), "9999999999");
  t.ValorDocumento = 100000000.00;
  EXPECT_EQ(Mensagem([&] { t.CodigoBarra(); }),
            "O valor do documento 100.000.000,00 não pode ser representado no código de barras (de 0,00 a "
            "99.999.999,99)");
  // A minus sign has no place in a digits-only field, so zero is the lower limit.
  t.ValorDocumento = -1;
  EXPECT_NE(Mensagem([&] { t.CodigoBarra(); }).find("não pode ser representado"), std::string::npos);

  // The value returns to the accepted range first, so that the refusals below can only come from
  // the date.
  t.ValorDocumento = 10;
  t.DataVencimento = EncodeDate(2049, 10, 13);  // the last day the restarted factor reaches
  EXPECT_EQ(t.CodigoBarra().Codigo.substr(5, 4), "9999");
  // One day past the limit, where the factor would need five digits; the day before 1997-10-07,
  // the date the factor counts from; and the zero date, which is how an unset TDateTime looks.
  for (TDateTime d : {EncodeDate(2049, 10, 14), EncodeDate(1997, 10, 6), TDateTime(0)}) {
    t.DataVencimento = d;
    // Only part of the message is searched for, so one expectation serves all three dates.
    EXPECT_NE(Mensagem([&] { t.CodigoBarra(); }).find("não pode ser representada pelo fator de vencimento"),
              std::string::npos);
  }
}

TEST_F(BoletoBancos, NonDigitInAFreeFieldIsAConversionError) {
  TBoletoTitulo t;
  FillBase(t, "341");
  // Eight characters long, exactly what bank 341 accepts, so the width check passes and the X
  // itself is what raises the error. The digit calculation must refuse it too, since it can be
  // called without building a bar code.
  t.NossoNumero = "1234X678";
  EXPECT_THROW(t.CodigoBarra(), EConvertError);
  EXPECT_THROW(t.DigitoNossoNumero(), EConvertError);
}

// Widths belong to the bank: the our number may have 8 positions for 341 and 11 for 237, and each
// row goes just one position over. The last two rows show that a blank or empty our number is
// refused as not informed, and not padded into a number of zeros.
TEST_F(BoletoBancos, BankFieldsLongerThanTheBanksWidthAreRefused) {
  // a cut number would make a valid-looking boleto of another title or account
  struct Caso {
    const char* banco;
    std::function<void(TBoletoTitulo&)> ajuste;
    const char* mensagem;
  } casos[] = {
      {"341", [](TBoletoTitulo& t) { t.NossoNumero = "123456789"; },
       "Campo \"Nosso número\" do boleto com \"123456789\" excede as 8 posições do banco"},
      {"341", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.CodigoAgencia = "12345"; },
       "Campo \"Agência\" do boleto com \"12345\" excede as 4 posições do banco"},
      {"341", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.NumeroConta = "123456"; },
       "Campo \"Conta\" do boleto com \"123456\" excede as 5 posições do banco"},
      {"237", [](TBoletoTitulo& t) { t.NossoNumero = "123456789012"; },
       "Campo \"Nosso número\" do boleto com \"123456789012\" excede as 11 posições do banco"},
      {"756", [](TBoletoTitulo& t) { t.NossoNumero = "2345678"; t.Parcela = "1234"; },
       "Campo \"Parcela\" do boleto com \"1234\" excede as 3 posições do banco"},
      {"104", [](TBoletoTitulo& t) { t.NossoNumero = "  "; }, "Nosso número do boleto não informado"},
      {"001", [](TBoletoTitulo& t) { t.NossoNumero = ""; }, "Nosso número do boleto não informado"},
  };
  for (const Caso& c : casos) {
    TBoletoTitulo t;
    FillBase(t, c.banco);
    c.ajuste(t);
    EXPECT_EQ(Mensagem([&] { t.CodigoBarra(); }), c.mensagem) << c.banco;
  }
  // leading zeros are the same number
  TBoletoTitulo t;
  FillBase(t, "341");
  std::string linha = t.CodigoBarra().LinhaDigitavel();
  // The text now has 11 characters against a width of 8, yet is accepted with the same typed line:
  // the width applies after leading zeros are dropped.
  t.NossoNumero = "000" + t.NossoNumero;
  EXPECT_EQ(t.CodigoBarra().LinhaDigitavel(), linha);
}

// Each expected text is either what the bank writes or the one-letter default passed in. A default
// that survives means the bank left that text alone, while an empty text means it cleared it. The
// unregistered 399 row shows both: a, b, c and e stay and only the document kind is emptied.
TEST_F(BoletoBancos, LayoutTexts) {
  struct Caso {
    const char* banco;
    std::function<void(TBoletoTitulo&)> ajuste;
    // Padding differs by bank: 409 fills a short agency with spaces (two before 12), while 212
    // uses zeros (01234). Bank 604 prints the agency digit joined to the agency, 12345.
    const char* agencia;
    // For 001 and 756 the check digit appears only when ImprimirDigitoBoleto is 1. Bank 356 prints
    // just the last seven digits, so 12345678 becomes 2345678.
    const char* nosso;
    const char* carteira;
    // Mostly an abbreviation, but 347 prints codes: 05 where other banks print DM, 08 for
    // edDuplicataServicoIndicacao and nothing for edCheque. Bank 745 writes it only for
    // edDuplicataMercantialIndicacao and otherwise leaves the default d.
    const char* especie;
    // With UsoBanco filled, a numeric text is padded with zeros, to seven digits for 094, 237, 329
    // and 748 (12 becomes 0000012) and to ten for 453. A text that is not a number keeps its
    // spaces for 133 and 237, while 341 trims it. When it is empty, 094, 329 and 748 keep the
    // default e and 133 prints nothing.
    const char* uso;
  } casos[] = {
      {"001", [](TBoletoTitulo&) {}, "1234-5/07654321-0", "00012345678", "09", "DM", ""},
      {"001", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1; }, "1234-5/07654321-0",
       "00012345678-9", "09", "DM", ""},
      {"237", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "422"; }, "1234-5/7654321-0",
       "09/25123456789-1", "09", "DM", "CIP130"},
      {"399", [](TBoletoTitulo& t) { t.CobrancaRegistrada = 0; }, "a", "b", "c", "", "e"},
      {"409", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.CodigoAgencia = "12"; }, "  12-5/654321-0",
       "1/00123456789/2", "109", "DM", ""},
      {"479", [](TBoletoTitulo&) {}, "1234/7654321", "      12345678-9", "109", "DM", ""},
      {"745", [](TBoletoTitulo& t) { t.EspecieDocumento = edDuplicataMercantialIndicacao; }, "1234/000123456",
       "0012345678-9", "c", "DMI", ""},
      {"745", [](TBoletoTitulo&) {}, "1234/000123456", "0012345678-9", "c", "d", ""},
      {"453", [](TBoletoTitulo& t) { t.NossoNumero = "2345678"; }, "1234 00.0012345-6", "2345678-8", "CV", "DM", "0000000000"},
      {"104", [](TBoletoTitulo& t) { t.EspecieDocumento = edDuplicataServicoIndicacao; }, "1234/654321-0",
       "00000000012345678-9", "10", "DSI", ""},
      {"341", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.UsoBanco = "  CIP  "; }, "1234/54321-0",
       "109/12345678-4", "109", "DM", "CIP"},
      // every other bank, and the branches of the texts (computed by tools/layout.py)
      {"004", [](TBoletoTitulo& t) { t.NossoNumero = "2345678"; }, "1234-5/7654321-0", "2345678-7", "09", "DM", ""},
      {"021", [](TBoletoTitulo&) {}, "1234/00007654321-0", "12345678-90", "09", "DM", ""},
      {"033", [](TBoletoTitulo&) {}, "1234/7654321", "000012345678-9", "109", "DM", ""},
      {"094", [](TBoletoTitulo&) {}, "1234-5/7654321-0", "0012345678-6", "09", "DM", "e"},
      {"133", [](TBoletoTitulo&) {}, "1234-5/7654321-0", "09/00012345678-8", "09", "DM", ""},
      {"212", [](TBoletoTitulo&) {}, "01234/076543210", "12345/109/0012345678-7", "109", "DM", ""},
      {"224", [](TBoletoTitulo&) {}, "1234/0076543210", "1234/109/0012345678-7", "109", "DM", ""},
      {"246", [](TBoletoTitulo&) {}, "01234/076543210", "12345/109/0012345678-7", "109", "DM", ""},
      {"274", [](TBoletoTitulo&) {}, "1234-5/7654321-0", "09/00012345678-8", "09", "DM", ""},
      {"275", [](TBoletoTitulo&) {}, "1234/0012345-6", "000000012345678-7", "9", "", ""},
      {"329", [](TBoletoTitulo&) {}, "1234/7654321-0", "00012345678-8", "109", "DM", "e"},
      {"336", [](TBoletoTitulo&) {}, "1234-5/7654321-0", "10900123456784", "109", "DM", ""},
      {"347", [](TBoletoTitulo&) {}, "1234.7654321.6", "0000012345678", "10", "05", ""},
      {"356", [](TBoletoTitulo&) {}, "1234/0012345-9", "2345678", "09", "DM", ""},
      {"422", [](TBoletoTitulo&) {}, "01234/07654321-0", "12345678-9", "09", "DM", ""},
      {"457", [](TBoletoTitulo&) {}, "1234-5/7654321-0", "09/00012345678-8", "09", "DM", ""},
      {"594", [](TBoletoTitulo&) {}, "1234/7654321-0", "00012345678-7", "109", "DM", "e"},
      {"604", [](TBoletoTitulo&) {}, "12345/076543210", "12345/109/0012345678-7", "109", "DM", ""},
      {"643", [](TBoletoTitulo&) {}, "1234/7654321", "1234/109/00123456787", "109", "DM", ""},
      {"653", [](TBoletoTitulo&) {}, "1234/007654321-0", "12345678", "109", "DM", ""},
      {"707", [](TBoletoTitulo&) {}, "1234-5/7654321-0", "12345/109/0012345678-7", "109", "DM", ""},
      {"748", [](TBoletoTitulo&) {}, "1234.07.54321", "12/345678-3", "109", "DM", "e"},
      {"756", [](TBoletoTitulo& t) { t.NossoNumero = "2345678"; }, "1234/6543210", "2345678", "9", "DM", ""},
      {"033", [](TBoletoTitulo& t) { t.NossoNumero = "123456789012"; t.Cedente.CodigoCedente = "123456789"; }, "1234/123456789", "123456789012-3", "109", "DM", ""},
      {"094", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.UsoBanco = "12"; t.Cedente.CodigoCedente = "123456789"; }, "1234-5/123456789-0", "0012345678-6", "09", "DM", "0000012"},
      {"133", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.UsoBanco = " X "; }, "1234-5/7654321-0", "09/00012345678-8", "09", "DM", " X "},
      {"237", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.NossoNumeroRegraPadrao = 1; t.Cedente.ContaBancaria.UsoBanco = "99"; }, "1234-5/7654321-0", "109/1234/2345678-8", "109", "DM", "0000099"},
      {"237", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.UsoBanco = " X "; }, "1234-5/7654321-0", "09/00012345678-8", "09", "DM", " X "},
      {"329", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.UsoBanco = "77"; }, "1234/7654321-0", "00012345678-8", "109", "DM", "0000077"},
      {"347", [](TBoletoTitulo& t) { t.EspecieDocumento = edDuplicataServicoIndicacao; }, "1234.7654321.6", "0000012345678", "10", "08", ""},
      {"347", [](TBoletoTitulo& t) { t.EspecieDocumento = edCheque; }, "1234.7654321.6", "0000012345678", "10", "", ""},
      {"399", [](TBoletoTitulo&) {}, "1234/12345-06", "0012345678-5", "c", "", ""},
      {"399", [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "637"; }, "1234/012345-6", "0012345678-5", "c", "", ""},
      {"453", [](TBoletoTitulo& t) { t.NossoNumero = "2345678"; t.Cedente.ContaBancaria.TipoConta = "4"; t.Cedente.ContaBancaria.UsoBanco = "55"; }, "1234 04.0012345-6", "2345678-8", "CV", "DM", "0000000055"},
      {"748", [](TBoletoTitulo& t) { t.Cedente.CodigoCedente = ""; t.Cedente.ContaBancaria.UsoBanco = "3"; }, "1234.07.00000", "12/345678-1", "109", "DM", "0000003"},
      {"756", [](TBoletoTitulo& t) { t.NossoNumero = "2345678"; t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1; t.Cedente.CodigoCedente = "0007654321"; }, "1234/6543210", "2345678-7", "9", "DM", ""},
      {"104", [](TBoletoTitulo& t) { t.Cedente.Cedente7posicoes = true; t.EspecieDocumento = edCheque; }, "1234/7654321-0", "00000000012345678-9", "10", "CH", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.banco);
    TBoletoTitulo t;
    FillBase(t, c.banco);
    c.ajuste(t);
    // Created again for each row, since FormatarBoletoBanco changes them in place and a text left
    // by one bank would pass for the default of the next.
    std::string a = "a", b = "b", ca = "c", d = "d", e = "e";
    FormatarBoletoBanco(t, a, b, ca, d, e);
    EXPECT_EQ(a, c.agencia);
    EXPECT_EQ(b, c.nosso);
    EXPECT_EQ(ca, c.carteira);
    EXPECT_EQ(d, c.especie);
    EXPECT_EQ(e, c.uso);
  }
}
