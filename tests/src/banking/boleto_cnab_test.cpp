// Remittance files against golden files written from the banks' layouts, return files read
// field by field, round trips, and the refusal of malformed returns.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "src/banking/BoletoTexto.h"
#include "tests/src/banking/BankingFixtures.h"

using namespace banking_test;

namespace {

// Gives a title its beneficiary and bank account. Bank 104 gets a zero-padded twelve-digit
// account, an agency digit and a CodigoCedente; the other banks get a four-digit agency and a
// five-digit account. The five digits matter: for bank 341 an account such as "123456" is refused
// in RemittanceRefusals for exceeding five positions.
void Cedente(TBoletoTitulo& t, const std::string& banco) {
  auto& ced = t.Cedente;
  ced.TipoInscricao = tiPessoaJuridica;
  ced.NumeroCPFCGC = "12345678000195";
  ced.Nome = "Velmorra Suprimentos Ltda";
  auto& c = ced.ContaBancaria;
  c.Banco.SetCodigo(banco);
  if (banco == "104") {
    c.CodigoAgencia = "0123";
    c.DigitoAgencia = "4";
    c.NumeroConta = "000000012345";
    c.DigitoConta = "7";
    ced.CodigoCedente = "654321";
  } else {
    c.CodigoAgencia = "1234";
    c.NumeroConta = "12345";
    c.DigitoConta = "6";
  }
}

// Fills a registration title with interest, discount and protest dates. The golden remittances,
// the round trips and several message checks depend on these exact values, so changing one here
// changes expectations in many tests. The accented payer name and address also put characters
// outside ASCII through the writer.
void TituloA(TBoletoTitulo& t, const std::string& banco) {
  Cedente(t, banco);
  t.SeuNumero = "NF-000123/1";
  t.NossoNumero = "12345678";
  t.Carteira = banco == "104" ? "09" : "109";  // Caixa's wallet code has two positions
  t.NumeroDocumento = "000123";
  t.DataVencimento = EncodeDate(2025, 3, 10);
  t.ValorDocumento = 1234.56;
  t.EspecieDocumento = edDuplicataMercantil;
  t.AceiteDocumento = adNao;
  t.DataDocumento = EncodeDate(2025, 2, 10);
  // Interest runs from the day after the due date, and DataProtesto below falls five days after
  // it, which is the same as the {5, 30} row of the protest test.
  t.ValorMoraJuros = 0.41;
  t.DataMoraJuros = EncodeDate(2025, 3, 11);
  t.DataDesconto = EncodeDate(2025, 3, 5);
  t.ValorDesconto = 10;
  t.DataProtesto = EncodeDate(2025, 3, 15);
  t.EmissaoBoleto = ebClienteEmite;
  t.Instrucoes = {"Nao receber apos 30 dias", "Juros de 1% ao mes"};
  FillSacado(t, {.tipo = tiPessoaFisica, .documento = "12345678909", .nome = "João da Silva Cavalcânti Açougue e Frigorífico",
                 .rua = "Rua das Acácias", .numero = "100", .complemento = "Sala 2", .bairro = "Jardim São Paulo",
                 .cep = "01310100", .cidade = "São Paulo", .estado = "SP"});
}

// The contrasting second title: a write-off for a company, with IOF and a rebate but no interest,
// discount or protest date set here, and a postal code of five digits instead of eight. Written
// next to TituloA, it shows in the golden files how absent values and other codes come out.
void TituloB(TBoletoTitulo& t, const std::string& banco) {
  Cedente(t, banco);
  t.TipoOcorrencia = toRemessaBaixar;
  t.SeuNumero = "B";
  t.NossoNumero = "87654321";
  t.Carteira = banco == "104" ? "09" : "109";
  t.NumeroDocumento = "000124";
  t.DataVencimento = EncodeDate(2025, 4, 10);
  // The nearest double to 1.005 lies slightly below it, and multiplied by 100 it gives about
  // 100.49999999999999. Plain rounding of that product would give 100 cents, so this amount tells
  // decimal-aware rounding from the naive kind; the round trips expect 1.01 back.
  t.ValorDocumento = 1.005;  // rounds to 101 cents
  t.EspecieDocumento = edNotaPromissoria;
  t.AceiteDocumento = adSim;
  t.DataDocumento = EncodeDate(2025, 2, 10);
  t.ValorIOF = 0.5;
  t.ValorAbatimento = 2.25;
  t.DataBaixa = EncodeDate(2025, 5, 10);
  t.EmissaoBoleto = ebBancoEmite;
  t.Instrucoes = {"Nao receber apos 30 dias", "Juros de 1% ao mes"};
  FillSacado(t, {.tipo = tiPessoaJuridica, .documento = "11222333000181", .nome = "Frigorífico Boi Gordo",
                 .rua = "Av. Brasil", .numero = "5000", .bairro = "Centro", .cep = "20040", .cidade = "Rio de Janeiro",
                 .estado = "RJ"});
}

// Zeros the charge amounts of a CNAB 400 detail, which a remittance carries and a return reads back.
void ZeroCharges400(std::string& d) {
  // The list holds positions counted from 1, as bank layouts count them, hence p - 1 for the
  // string offset. Position 176 covers offsets 175 to 187. The replacement has the length it
  // replaces, so the record keeps its size, and offsets 152 to 164, where the return carries the
  // title's amount, are not touched.
  for (int p : {176, 215, 228, 241, 267, 280}) d.replace(std::size_t(p - 1), 13, std::string(13, '0'));
}

// Shared ground for the tests: one collection and one temporary file per test. env is declared
// first, so it is built before cob and destroyed after it. Where a test makes further collections,
// it points them at the same path if they need a file, which lets a check that the path does not
// exist cover several refusals in a row.
class BoletoCnab : public ::testing::Test {
 protected:
  BankingEnv env;
  TBoletoCobranca cob;
  std::string arquivo = TempFile("cnab.txt");

  void SetUp() override { cob.NomeArquivo = arquivo; }
  // Runs after failed assertions too, so a file left by one test cannot make the "no file written"
  // checks of the next one fail. When no file was written, the result of remove is simply ignored.
  void TearDown() override { std::remove(arquivo.c_str()); }

  // Adds the registration first and the write-off second. Tests address them by that order: index
  // 0 is 1234.56 and index 1 is 1.01 once written.
  void DoisTitulos(const std::string& banco) {
    TBoletoTitulo a, b;
    TituloA(a, banco);
    TituloB(b, banco);
    cob.Titulos().Add(a);
    cob.Titulos().Add(b);
  }
  // Reads a return file made of these lines (CR LF after each).
  bool LerLinhas(const std::vector<std::string>& linhas) {
    // Replaces whatever the file held before, so one test can call this repeatedly with different
    // lines. A refusal leaves as an exception, which callers catch through Mensagem; false means
    // the read ended without a result.
    WriteLines(arquivo, linhas);
    return cob.LerRetorno();
  }
  // A CNAB 400 return answering the remittance just written: header retitled, trailer kept, each
  // detail with its amount where the return carries it, the charges zeroed, then reworked by ajuste.
  std::vector<std::string> RetornoDaRemessa(const std::function<void(std::string&)>& ajuste) {
    std::vector<std::string> rem = vs::banking::SplitTextLines(ReadBytes(arquivo));
    // The new prefix is 19 characters long, just what substr(19) drops, so the rest of the header,
    // bank code at offset 76 included, stays in its columns. A prefix of another length would
    // shift those fields.
    std::vector<std::string> ret{"02RETORNO01COBRANCA" + rem[0].substr(19)};
    // The bounds leave out the first and last lines, the header and trailer, which are handled
    // outside the loop.
    for (std::size_t i = 1; i + 1 < rem.size(); ++i) {
      std::string d = rem[i];
      // A remittance has the title's amount at positions 127 to 139, a return at 153 to 165. The
      // source is rem[i], the untouched line, and the width of 13 is the same on both sides.
      d.replace(152, 13, rem[i].substr(126, 13));
      ZeroCharges400(d);
      // Runs after the common changes, so a test's own edits have the last word. The callback must
      // replace characters without changing the length, since the reader refuses a detail of the
      // wrong size.
      ajuste(d);
      ret.push_back(d);
    }
    ret.push_back(rem.back());
    return ret;
  }
  // Reads these return lines into a collection of its own.
  bool LerEm(TBoletoCobranca& leitura, const std::vector<std::string>& linhas) {
    // Reading into a second collection leaves the remitted titles in cob intact, so both sides can
    // be compared afterwards. It overwrites the file that cob has just written, so the remittance
    // must have been split into lines by then.
    leitura.NomeArquivo = arquivo;
    WriteLines(arquivo, linhas);
    return leitura.LerRetorno();
  }
  std::vector<std::string> Linhas(const std::string& golden) {
    return vs::banking::SplitTextLines(ReadBytes(DataFile(golden)));
  }
};

}  // namespace

// Compares whole files byte by byte, so padding, line ends, encoding and sequence numbers count as
// well as the fields. DataArquivo is fixed because a date taken from the clock would differ from
// the golden file.
TEST_F(BoletoCnab, ItauRemittanceMatchesGolden) {
  DoisTitulos("341");
  cob.DataArquivo = EncodeDate(2025, 3, 11);
  // Set to the wrong direction on purpose: generating must turn it into tmRemessa, as checked
  // after the call.
  cob.TipoMovimento = tmRetorno;
  ASSERT_TRUE(cob.GerarRemessa());
  EXPECT_EQ(cob.TipoMovimento, tmRemessa);
  EXPECT_EQ(ReadBytes(arquivo), ReadBytes(DataFile("itau_remessa.rem")));
}

// Bank 653 has no golden file here; the test looks at the places where its output must differ from
// bank 341. Four lines are expected: header, two details and trailer. The header carries code and
// padded name in 18 characters from position 77, and a detail repeats the code at position 140.
TEST_F(BoletoCnab, IndusvalWritesTheSameLayoutUnderItsCode) {
  DoisTitulos("653");
  cob.DataArquivo = EncodeDate(2025, 3, 11);
  ASSERT_TRUE(cob.GerarRemessa());
  std::vector<std::string> l = vs::banking::SplitTextLines(ReadBytes(arquivo));
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0].substr(76, 18), "653BANCO INDUSVAL ");
  EXPECT_EQ(l[1].substr(139, 3), "653");
}

// Unlike tmRetorno in the bank 341 test, tmRemessaTeste must survive the call, because a test
// remittance is already a remittance. The time of day is fixed along with the date so that the
// comparison does not depend on the clock.
TEST_F(BoletoCnab, CaixaCnab240RemittanceMatchesGolden) {
  DoisTitulos("104");
  cob.LayoutArquivo = laCNAB240;
  cob.TipoMovimento = tmRemessaTeste;
  cob.NumeroArquivo = 17;
  cob.DataArquivo = EncodeDateTime(2025, 3, 11, 14, 30, 5, 0);
  ASSERT_TRUE(cob.GerarRemessa());
  EXPECT_EQ(cob.TipoMovimento, tmRemessaTeste);
  EXPECT_EQ(ReadBytes(arquivo), ReadBytes(DataFile("caixa240_remessa.rem")));
}

TEST_F(BoletoCnab, CaixaCnab400RemittanceMatchesGolden) {
  DoisTitulos("104");  // the second title asks for a write-off: CNAB 400 still writes 01
  cob.LayoutArquivo = laCNAB400;
  cob.NumeroArquivo = 17;
  cob.DataArquivo = EncodeDate(2025, 3, 11);
  ASSERT_TRUE(cob.GerarRemessa());
  EXPECT_EQ(ReadBytes(arquivo), ReadBytes(DataFile("caixa400_remessa.rem")));
}

// Reads seven characters of segment P: a protest code with two digits of days, then a write-off
// code with three. With 5 and 30 days they are 1, 05, 1, 030, giving "1051030"; with neither date
// they are 3, 00, 2, 000. The rows at 99 and 999 are the largest that fit, and 100 and 1000 must
// be refused, not cut.
TEST_F(BoletoCnab, CaixaCnab240ProtestAndWriteOffTerms) {
  struct Caso {
    int protesto, baixa;  // days after the due date; 0 = no date
    const char* campos;   // positions 221-227, or the start of the refusal
  } casos[] = {
      {0, 0, "3002000"},    {-3, 0, "3002000"}, {5, 30, "1051030"}, {99, 999, "1991999"},
      {100, 0, "O prazo de protesto de 100 dias do título (Nosso Número: 12345678) não cabe nas 2 posições"},
      {0, 1000, "O prazo de baixa de 1000 dias do título (Nosso Número: 12345678) não cabe nas 3 posições"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campos);
    TBoletoCobranca caixa;
    caixa.NomeArquivo = arquivo;
    caixa.LayoutArquivo = laCNAB240;
    TBoletoTitulo t;
    TituloA(t, "104");
    // Dates count in days, so adding the term moves the due date: 10 March plus 5 is 15 March. The
    // -3 row gives a protest date before the due date, which is written just like no protest at
    // all.
    t.DataProtesto = c.protesto ? t.DataVencimento + c.protesto : 0;
    t.DataBaixa = c.baixa ? t.DataVencimento + c.baixa : 0;
    caixa.Titulos().Add(t);
    std::string msg = Mensagem([&] { caixa.GerarRemessa(); });
    // This text is what Mensagem yields when nothing was thrown. A file then exists and index 2 is
    // segment P of the first title, after the file and batch headers. In the other branch, rfind
    // from position 0 returns 0 just when the message begins with the expected text.
    if (msg == "(nenhuma exceção)")
      EXPECT_EQ(vs::banking::SplitTextLines(ReadBytes(arquivo))[2].substr(220, 7), c.campos);
    else
      EXPECT_EQ(msg.rfind(c.campos, 0), 0u) << msg;
  }
}

// Covers the ways a remittance can fail: an exception with a message, or a plain false. After the
// refusals that have a target path, the file must still be missing, which shows that titles are
// checked before anything is put on disk. A half-written remittance could otherwise be sent to the
// bank.
TEST_F(BoletoCnab, RemittanceRefusals) {
  TBoletoTitulo a, outro;
  TituloA(a, "341");
  TituloA(outro, "237");
  cob.Titulos().Add(a);
  cob.Titulos().Add(outro);
  // The first title settles which bank the file is for, 341, and the second, of bank 237, is the
  // one refused.
  EXPECT_EQ(Mensagem([&] { cob.GerarRemessa(); }), "Titulo não pertence ao banco 341 - Banco Itaú S.A.");
  cob.Titulos()[1].Cedente.ContaBancaria.Banco.SetCodigo("341");
  // With the bank corrected, the next check comes into play. A discount instruction has no code
  // for bank 341, although bank 104 writes it as "07", so which occurrences are valid depends on
  // the bank.
  cob.Titulos()[1].TipoOcorrencia = toRemessaConcederDesconto;
  cob.Titulos()[1].SeuNumero = "S1";
  EXPECT_EQ(Mensagem([&] { cob.GerarRemessa(); }),
            "Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: S1");
  EXPECT_FALSE(std::ifstream(arquivo).good());

  TBoletoCobranca caixa;
  caixa.NomeArquivo = arquivo;
  caixa.LayoutArquivo = laCNAB240;
  TBoletoTitulo c1, c2;
  TituloA(c1, "104");
  TituloA(c2, "341");
  caixa.Titulos().Add(c1);
  caixa.Titulos().Add(c2);
  EXPECT_EQ(Mensagem([&] { caixa.GerarRemessa(); }),
            "O título (Nosso Número: 12345678) não pertence ao banco 104 (Caixa Econ. Federal)");
  // With an unknown layout the answer is false instead of an exception, even though c2 still
  // belongs to another bank. The layout is therefore settled before the titles are compared with
  // the bank.
  caixa.LayoutArquivo = laOutro;
  EXPECT_FALSE(caixa.GerarRemessa());
  EXPECT_FALSE(std::ifstream(arquivo).good());

  TBoletoCobranca bb;
  bb.NomeArquivo = arquivo;
  TBoletoTitulo t;
  FillBase(t, "001");
  bb.Titulos().Add(t);
  EXPECT_EQ(Mensagem([&] { bb.GerarRemessa(); }),
            "Geração de arquivo remessa não está disponível para o banco 001 - Banco do Brasil SA");
  // The same collection is turned over to another bank to show the two ways of declining: bank 001
  // throws, bank 237 returns false. Callers have to handle both.
  bb.Titulos()[0].Cedente.ContaBancaria.Banco.SetCodigo("237");  // a bank that declines in silence
  EXPECT_FALSE(bb.GerarRemessa());
  EXPECT_FALSE(std::ifstream(arquivo).good());
  TBoletoCobranca vazio;
  // An empty collection is refused before the movement type is touched, so tmRetorno stays. On a
  // successful run the same value would have become tmRemessa.
  vazio.TipoMovimento = tmRetorno;
  EXPECT_EQ(Mensagem([&] { vazio.GerarRemessa(); }),
            "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
  EXPECT_EQ(vazio.TipoMovimento, tmRetorno);

  // Numbers longer than their positions are refused with the field's name, no file written.
  struct Caso {
    const char* banco;
    TLayoutArquivo layout;
    std::function<void(TBoletoTitulo&)> ajuste;
    const char* mensagem;
  } casos[] = {
      {"341", laCNAB400, [](TBoletoTitulo& t) { t.NossoNumero = "123456789"; },
       "Campo \"Nosso número\" da remessa com \"123456789\" excede suas 8 posições"},
      {"341", laCNAB400, [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.NumeroConta = "123456"; },
       "Campo \"Conta\" da remessa com \"123456\" excede suas 5 posições"},
      {"104", laCNAB400, [](TBoletoTitulo& t) { t.Carteira = "109"; },
       "Campo \"Carteira\" da remessa com \"109\" excede suas 2 posições"},
      {"104", laCNAB240, [](TBoletoTitulo& t) { t.Sacado.NumeroCPFCGC = "1234567890123456"; },
       "Campo \"CPF/CNPJ do sacado\" da remessa com \"1234567890123456\" excede suas 15 posições"},
      // letters in a number field would reach the bank as another number
      {"341", laCNAB400, [](TBoletoTitulo& t) { t.NossoNumero = "12AB5678"; },
       "Campo \"Nosso número\" da remessa com \"12AB5678\" não é numérico"},
      {"104", laCNAB400, [](TBoletoTitulo& t) { t.Cedente.ContaBancaria.CodigoAgencia = "12-4"; },
       "Campo \"Agência\" da remessa com \"12-4\" não é numérico"},
      {"104", laCNAB240, [](TBoletoTitulo& t) { t.Sacado.NumeroCPFCGC = "123.456.789-09"; },
       "Campo \"CPF/CNPJ do sacado\" da remessa com \"123.456.789-09\" não é numérico"},
  };
  for (const Caso& c : casos) {
    // A fresh collection per row keeps one row's bad title out of the next, where it would be
    // refused first and hide the message under test.
    TBoletoCobranca r;
    r.NomeArquivo = arquivo;
    r.LayoutArquivo = c.layout;
    TBoletoTitulo t;
    TituloA(t, c.banco);
    c.ajuste(t);
    r.Titulos().Add(t);
    EXPECT_EQ(Mensagem([&] { r.GerarRemessa(); }), c.mensagem);
    EXPECT_FALSE(std::ifstream(arquivo).good());
  }
}

// Reads a golden return and checks it field by field for both titles. The collection starts with
// just its file name, so layout, movement type, file number and date must all come from the file.
TEST_F(BoletoCnab, ItauReturnIsReadFieldByField) {
  WriteBytes(arquivo, ReadBytes(DataFile("itau_retorno.ret")));
  ASSERT_TRUE(cob.LerRetorno());
  EXPECT_EQ(cob.LayoutArquivo, laCNAB400);
  EXPECT_EQ(cob.TipoMovimento, tmRetorno);
  EXPECT_EQ(cob.NumeroArquivo, 42);
  // Dates are compared through their double value, which makes the comparison exact; elsewhere in
  // these tests 0 stands for no date.
  EXPECT_EQ(double(cob.DataArquivo), double(EncodeDate(2025, 3, 11)));
  ASSERT_EQ(cob.Titulos().Count(), 2);  // the record of type 4 is not a title
  const TBoletoTitulo& a = cob.Titulos()[0];
  EXPECT_EQ(a.Cedente.Nome, "VELMORRA SUPRIMENTOS LTDA");
  EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaJuridica);
  EXPECT_EQ(a.Cedente.ContaBancaria.Banco.Codigo(), "341");
  EXPECT_EQ(a.Cedente.CodigoCedente, "12345");
  EXPECT_EQ(a.Cedente.DigitoCodigoCedente, "6");
  // The field keeps the blanks that pad it in the file. Code that matches it with the number sent
  // must trim first, as the round trip does.
  EXPECT_EQ(a.SeuNumero, "NF-000123/1              ");
  EXPECT_EQ(a.NossoNumero, "12345678");
  EXPECT_EQ(a.Carteira, "109");
  EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
  EXPECT_EQ(a.EspecieDocumento, edDuplicataMercantil);
  EXPECT_DOUBLE_EQ(a.ValorDocumento, 1234.56);
  EXPECT_DOUBLE_EQ(a.ValorDespesaCobranca, 2.5);
  EXPECT_DOUBLE_EQ(a.ValorDesconto, 10);
  EXPECT_DOUBLE_EQ(a.ValorMoraJuros, 0.41);
  EXPECT_EQ(double(a.DataCredito), double(EncodeDate(2025, 3, 12)));
  EXPECT_EQ(a.Sacado.TipoInscricao, tiOutro);
  // The second title takes the other branches: a beneficiary who is a natural person, a species
  // that maps to edOutros, and a credit date that ends up as 0.
  const TBoletoTitulo& b = cob.Titulos()[1];
  EXPECT_EQ(b.Cedente.TipoInscricao, tiPessoaFisica);
  EXPECT_EQ(b.TipoOcorrencia, toRetornoRegistroConfirmado);
  EXPECT_EQ(b.EspecieDocumento, edOutros);
  EXPECT_DOUBLE_EQ(b.ValorDocumento, 1.01);
  EXPECT_DOUBLE_EQ(b.ValorIOF, 0.5);
  EXPECT_DOUBLE_EQ(b.ValorAbatimento, 2.25);
  EXPECT_DOUBLE_EQ(b.ValorOutrosCreditos, 0.01);
  EXPECT_EQ(double(b.DataCredito), 0.0);
}

// The same return is offered as UTF-8, UTF-16 little endian and UTF-16 big endian, each announced
// by its mark, and must give the same titles as the Windows-1252 original. If the mark were left
// in the text, it would shift the header's fixed columns.
TEST_F(BoletoCnab, ReturnFilesWithAByteOrderMarkAreDecodedByIt) {
  const std::string golden = ReadBytes(DataFile("itau_retorno.ret"));
  // Goes through UTF-8 because the golden file is in Windows-1252. Working on UTF-16 units lets
  // the loop below write the two byte orders by hand: for 'A', 0x0041, le receives 41 00 and be
  // receives 00 41.
  std::u16string u = Utf8ToUtf16(Win1252ToUtf8(golden));
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (char16_t c : u) {
    le += char(c & 0xFF), le += char(c >> 8);
    be += char(c >> 8), be += char(c & 0xFF);
  }
  for (const std::string& bytes : {"\xEF\xBB\xBF" + Win1252ToUtf8(golden), le, be}) {
    WriteBytes(arquivo, bytes);
    ASSERT_TRUE(cob.LerRetorno());
    // The same collection reads three files in turn and still has two titles each time, so a read
    // replaces the earlier titles and does not add to them.
    ASSERT_EQ(cob.Titulos().Count(), 2);
    EXPECT_EQ(cob.Titulos()[0].NossoNumero, "12345678");
    EXPECT_DOUBLE_EQ(cob.Titulos()[0].ValorDocumento, 1234.56);
  }
}

// In this layout a title is spread over segment T, with its identification, and segment U, with
// its amounts. The reader has to join the two without carrying values over to the next title. The
// three titles cover a complete pair, a T alone, and a pair with a foreign segment nearby.
TEST_F(BoletoCnab, CaixaCnab240ReturnKeepsEachTitlesOwnSegmentU) {
  WriteBytes(arquivo, ReadBytes(DataFile("caixa240_retorno.ret")));
  ASSERT_TRUE(cob.LerRetorno());
  EXPECT_EQ(cob.LayoutArquivo, laCNAB240);
  EXPECT_EQ(cob.NumeroArquivo, 17);
  EXPECT_EQ(double(cob.DataArquivo), double(EncodeDate(2025, 3, 11)));
  ASSERT_EQ(cob.Titulos().Count(), 3);
  const TBoletoTitulo& a = cob.Titulos()[0];
  EXPECT_EQ(a.Cedente.Nome, "VELMORRA SUPRIMENTOS LTDA");
  // Codes come back as text with their leading zeros, so they have the width of the file's field,
  // not the length of the "654321" that Cedente assigns.
  EXPECT_EQ(a.Cedente.CodigoCedente, "0000000000654321");
  EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, "000000012345");
  EXPECT_EQ(a.Cedente.ContaBancaria.Banco.Codigo(), "104");
  EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
  EXPECT_EQ(a.NossoNumero, "0000012345");
  EXPECT_EQ(a.SeuNumero, "00012345678");
  EXPECT_EQ(double(a.DataVencimento), double(EncodeDate(2025, 3, 10)));
  EXPECT_DOUBLE_EQ(a.ValorDocumento, 1234.56);
  EXPECT_EQ(a.Sacado.TipoInscricao, tiPessoaFisica);
  EXPECT_EQ(a.Sacado.Nome, "JOAO DA SILVA");
  EXPECT_DOUBLE_EQ(a.ValorDespesaCobranca, 2.5);
  EXPECT_DOUBLE_EQ(a.ValorMoraJuros, 0.41);
  EXPECT_DOUBLE_EQ(a.ValorDesconto, 10);
  EXPECT_EQ(double(a.DataCredito), double(EncodeDate(2025, 3, 12)));

  const TBoletoTitulo& b = cob.Titulos()[1];  // a T without its U: none of the previous title's amounts
  EXPECT_EQ(b.TipoOcorrencia, toRetornoRegistroRecusado);
  // The rejection reasons are kept as one string of ten characters, not split up or translated.
  EXPECT_EQ(b.MotivoRejeicaoComando, "A1B2C3D4E5");
  EXPECT_EQ(b.Sacado.TipoInscricao, tiPessoaJuridica);
  EXPECT_DOUBLE_EQ(b.ValorMoraJuros, 0);
  EXPECT_DOUBLE_EQ(b.ValorDesconto, 0);
  EXPECT_EQ(double(b.DataCredito), 0.0);

  const TBoletoTitulo& c = cob.Titulos()[2];  // after a segment this reader does not use
  EXPECT_EQ(c.TipoOcorrencia, toRetornoRegistroConfirmado);
  EXPECT_DOUBLE_EQ(c.ValorDocumento, 500);
  EXPECT_DOUBLE_EQ(c.ValorAbatimento, 5);
  EXPECT_DOUBLE_EQ(c.ValorOutrasDespesas, 0.12);
  EXPECT_DOUBLE_EQ(c.ValorOutrosCreditos, 0.33);
}

// The 400-position return of the same bank. NossoNumero has ten digits here, so a number sent as
// "12345678" comes back as "0012345678", and the account has eleven digits where the 240 layout
// gave twelve.
TEST_F(BoletoCnab, CaixaCnab400Return) {
  WriteBytes(arquivo, ReadBytes(DataFile("caixa400_retorno.ret")));
  ASSERT_TRUE(cob.LerRetorno());
  EXPECT_EQ(cob.NumeroArquivo, 17);
  ASSERT_EQ(cob.Titulos().Count(), 1);
  const TBoletoTitulo& a = cob.Titulos()[0];
  EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
  EXPECT_EQ(a.MotivoRejeicaoComando, "021");
  EXPECT_EQ(a.NossoNumero, "0012345678");
  EXPECT_EQ(a.Carteira, "09");
  EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, "00000012345");
  EXPECT_EQ(a.Cedente.ContaBancaria.Banco.Codigo(), "104");
  EXPECT_EQ(a.Cedente.Nome, "VELMORRA SUPRIMENTOS LTDA");
  EXPECT_DOUBLE_EQ(a.ValorDocumento, 1234.56);
  EXPECT_EQ(double(a.DataCredito), double(EncodeDate(2025, 3, 12)));
}

TEST_F(BoletoCnab, ItauRoundTripThroughAReturnBuiltFromTheRemittance) {
  // the bank answers each remitted title with its own detail: same our-number and amounts
  DoisTitulos("341");
  cob.DataArquivo = EncodeDate(2025, 3, 11);
  ASSERT_TRUE(cob.GerarRemessa());
  // Turns details into bank answers. Positions 109 and 110 held the remittance's movement, 01 or
  // 02, and must now hold a return code. Species 01 goes to 174, and six zeros at 296 mean that
  // there is no credit date; leftover remittance text there would be read as a date.
  std::vector<std::string> ret = RetornoDaRemessa([](std::string& d) {
    d.replace(108, 2, "02");  // movement: registration confirmed
    d.replace(173, 2, "01");
    d.replace(295, 6, "000000");
  });
  ret[0].replace(108, 5, "00001");
  TBoletoCobranca leitura;
  ASSERT_TRUE(LerEm(leitura, ret));
  ASSERT_EQ(leitura.Titulos().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(leitura.Titulos()[i].NossoNumero, cob.Titulos()[i].NossoNumero);
    // Trim takes off the padding that the reader keeps. The amounts are compared with what was
    // written, so the second is 1.01 and not the 1.005 of the original title.
    EXPECT_EQ(Trim(leitura.Titulos()[i].SeuNumero), cob.Titulos()[i].SeuNumero);
    EXPECT_DOUBLE_EQ(leitura.Titulos()[i].ValorDocumento, i == 0 ? 1234.56 : 1.01);
    EXPECT_EQ(leitura.Titulos()[i].TipoOcorrencia, toRetornoRegistroConfirmado);
  }
}

TEST_F(BoletoCnab, MalformedItauReturnsAreRefusedWithTheLine) {
  const std::vector<std::string> itau = Linhas("itau_retorno.ret");
  struct Caso {
    const char* nome;
    std::function<void(std::vector<std::string>&)> estraga;
    const char* trecho;
    int lidos;  // titles read before the refusal
  } casos[] = {
      {"cut after a detail", [](auto& l) { l.resize(3); },
       "está incompleto: a linha 3 deveria ser o registro trailer", 0},
      {"short detail", [](auto& l) { l[1].resize(399); },
       "Linha 2 do arquivo retorno: o registro tem 399 caracteres, o layout pede 400", 0},
      {"letters in an amount", [](auto& l) { l[2].replace(152, 3, "1A2"); },
       "Linha 3 do arquivo retorno: o campo ValorDocumento (posições 153 a 165) não é numérico: '1A20000000101'", 1},
      {"impossible credit date", [](auto& l) { l[1].replace(295, 6, "310225"); },
       "Linha 2 do arquivo retorno: o campo DataCredito (posições 296 a 301) não é uma data válida: '310225'", 0},
      {"not a collection return", [](auto& l) { l[0].replace(2, 7, "REMESSA"); }, "não é um arquivo de retorno", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A new copy per row, so the damage of one row does not reach the next. Since cob is reused,
    // the count after each refusal also shows that a read begins by dropping the earlier titles:
    // the date row expects 0 right after a row that left 1.
    std::vector<std::string> l = itau;
    c.estraga(l);
    std::string msg = Mensagem([&] { LerLinhas(l); });
    EXPECT_NE(msg.find(c.trecho), std::string::npos) << msg;
    EXPECT_EQ(cob.Titulos().Count(), c.lidos);
  }
  // a trailing blank line is not a record
  std::vector<std::string> comBranco = itau;
  comBranco.push_back("");
  EXPECT_TRUE(LerLinhas(comBranco));
  EXPECT_EQ(cob.Titulos().Count(), 2);

  std::vector<std::string> outro = itau;
  // Calls the class of bank 341 directly. Through the collection, the code 653 in the header would
  // select another bank's class and this check would not be reached.
  outro[0].replace(76, 3, "653");
  EXPECT_EQ(Mensagem([&] { ProcurarClasseBanco("TBoletoBanco341")->LerRetorno(cob, outro); }),
            "Este não é um retorno de cobrança do banco 341 - Banco Itaú S.A.");
}

// The header's three characters at position 77 choose the class that reads the file. The same body
// is sent to a bank that returns false, one that throws its own message, and a code with no class.
// The last part covers refusals that come before any bank is chosen.
TEST_F(BoletoCnab, ReturnDispatchAndTheBanksAnswer) {
  std::vector<std::string> itau = Linhas("itau_retorno.ret");
  std::vector<std::string> l = itau;
  l[0].replace(76, 3, "237");  // a bank that declines: its false is the result
  EXPECT_FALSE(LerLinhas(l));
  EXPECT_EQ(cob.Titulos().Count(), 0);
  l[0].replace(76, 3, "001");
  EXPECT_EQ(Mensagem([&] { LerLinhas(l); }),
            "Processamento de arquivo retorno não está disponível para o banco 001 - Banco do Brasil SA");
  l[0].replace(76, 3, "999");
  EXPECT_EQ(Mensagem([&] { LerLinhas(l); }),
            "Processamento de arquivos remessa / retorno para o banco 999 não está disponível");

  EXPECT_FALSE(LerLinhas({itau[0], itau.back()}));  // two lines or fewer: nothing to read
  cob.LayoutArquivo = laCNAB240;
  // A first line of 300 characters fits neither layout. The laCNAB240 set beforehand must not be
  // trusted: the layout is worked out from the file again, and it ends as laOutro when nothing
  // matches.
  EXPECT_EQ(Mensagem([&] { LerLinhas({std::string(300, '0'), itau[1], itau.back()}); }),
            arquivo + " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400");
  EXPECT_EQ(cob.LayoutArquivo, laOutro);
  // With 240 characters the length does match, so the refusal comes from the header's content and
  // the message names CNAB240 alone.
  std::string h240(240, ' ');
  h240[142] = '1';
  EXPECT_EQ(Mensagem([&] { LerLinhas({h240, h240, h240}); }),
            arquivo + " não é um arquivo de retorno de cobrança com layout CNAB240");
  cob.NomeArquivo = arquivo + ".nao_existe";
  EXPECT_EQ(Mensagem([&] { cob.LerRetorno(); }), "O arquivo " + arquivo + ".nao_existe não foi localizado");
}

TEST_F(BoletoCnab, MalformedCaixa240ReturnsAreRefused) {
  const std::vector<std::string> caixa = Linhas("caixa240_retorno.ret");
  struct Caso {
    const char* nome;
    std::function<void(std::vector<std::string>&)> estraga;
    const char* trecho;
  } casos[] = {
      {"cut before the trailers", [](auto& l) { l.resize(6); }, "deveriam ser os registros trailer"},
      {"segment U without its T", [](auto& l) { l.erase(l.begin() + 2); },
       "Linha 3 do arquivo retorno: segmento U sem o segmento T do seu título"},
      {"batch header of another kind", [](auto& l) { l[1].replace(8, 3, "R01"); }, "Este não é um lote de retorno de cobrança"},
      {"file header of another bank", [](auto& l) { l[0].replace(7, 1, "1"); },
       "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"},
      {"record type inside the batch", [](auto& l) { l[4][7] = '1'; },
       "Linha 5 do arquivo retorno: tipo de registro '1' no lugar de um detalhe (3)"},
      {"letters in a date", [](auto& l) { l[2].replace(73, 2, "AB"); },
       "Linha 3 do arquivo retorno: o campo DataVencimento (posições 74 a 75) não é numérico"},
  };
  // Only the message is checked here, not the number of titles read. The date row expects
  // positions 74 to 75, the day alone, so this reader converts dates piece by piece, whereas the
  // 341 reader reports a bad date as a whole field.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<std::string> l = caixa;
    c.estraga(l);
    std::string msg = Mensagem([&] { LerLinhas(l); });
    EXPECT_NE(msg.find(c.trecho), std::string::npos) << msg;
  }
  std::vector<std::string> l = caixa;
  l[0].resize(239);
  l[0] += "X";
  l[0] = l[0].substr(0, 239);
  // The record length is checked by the bank's class too. Calling it directly is what reaches this
  // message, because the collection first matches the file against the known layouts.
  EXPECT_EQ(Mensagem([&] { ProcurarClasseBanco("TBoletoBanco104")->LerRetorno(cob, l); }),
            "Tamanho de registro inválido: 239");
}

TEST_F(BoletoCnab, CaixaRoundTripThroughItsOwnRemittanceLayout) {
  // a CNAB 400 remittance read back as if it were the bank's answer keeps our-numbers and amounts
  DoisTitulos("104");
  cob.LayoutArquivo = laCNAB400;
  cob.DataArquivo = EncodeDate(2025, 3, 11);
  ASSERT_TRUE(cob.GerarRemessa());
  // Code 001 is a confirmed registration in this layout, and the six zeros from position 294 mean
  // no credit date. These offsets differ from those of bank 341, which is why RetornoDaRemessa
  // takes them from the test.
  std::vector<std::string> ret = RetornoDaRemessa([](std::string& d) {
    d.replace(79, 3, "001");
    d.replace(293, 6, "000000");
  });
  TBoletoCobranca leitura;
  ASSERT_TRUE(LerEm(leitura, ret));
  ASSERT_EQ(leitura.Titulos().Count(), 2);
  // The numbers sent had eight digits and are padded to ten on writing, so the expected values are
  // not those of cob's titles.
  EXPECT_EQ(leitura.Titulos()[0].NossoNumero, "0012345678");
  EXPECT_EQ(leitura.Titulos()[1].NossoNumero, "0087654321");
  EXPECT_DOUBLE_EQ(leitura.Titulos()[0].ValorDocumento, 1234.56);
  EXPECT_DOUBLE_EQ(leitura.Titulos()[1].ValorDocumento, 1.01);
  EXPECT_EQ(leitura.Titulos()[0].TipoOcorrencia, toRetornoRegistroConfirmado);
}

// The banks' code tables, each code checked in both directions: the codes a remittance writes
// for every movement and species, and what every two- or three-digit return code is read as.
TEST_F(BoletoCnab, ItauCodeTables) {
  const std::pair<TTipoOcorrencia, const char*> movimentos[] = {
      {toRemessaRegistrar, "01"}, {toRemessaBaixar, "02"}, {toRemessaConcederAbatimento, "04"},
      {toRemessaCancelarAbatimento, "05"}, {toRemessaAlterarVencimento, "06"}, {toRemessaAlterarNumeroControle, "08"},
      {toRemessaProtestar, "09"}, {toRemessaCancelarInstrucaoProtesto, "18"}, {toRemessaDispensarJuros, "47"}};
  // Several species share a code: the two forms of trade bill are both "01", and species without a
  // code of their own fall to "99". The way back is therefore not an exact inverse, and the return
  // has a separate table further down.
  const std::pair<TEspecieDocumento, const char*> especies[] = {
      {edDuplicataMercantil, "01"}, {edDuplicataMercantialIndicacao, "01"}, {edNotaPromissoria, "02"},
      {edNotaPromissoriaRural, "02"}, {edNotaSeguro, "03"}, {edMensalidadeEscolar, "04"}, {edRecibo, "05"},
      {edContrato, "06"}, {edCosseguros, "07"}, {edDuplicataServico, "08"}, {edDuplicataServicoIndicacao, "08"},
      {edLetraCambio, "09"}, {edNotaDebito, "13"}, {edCheque, "99"}, {edFatura, "99"}, {edWarrant, "99"}};
  const TBoletoBancoClasse& itau = *ProcurarClasseBanco("TBoletoBanco341");
  TBoletoTitulo t;
  TituloA(t, "341");
  // One title per row, in table order, movements before species. The checks after generation walk
  // the lines in that same order, so the order of the loops must match. Reusing t relies on Add
  // storing a copy.
  for (auto [o, codigo] : movimentos) {
    t.TipoOcorrencia = o;
    cob.Titulos().Add(t);
  }
  // Back to a plain registration, so the species titles do not depend on the last movement of the
  // table.
  t.TipoOcorrencia = toRemessaRegistrar;
  for (auto [e, codigo] : especies) {
    t.EspecieDocumento = e;
    cob.Titulos().Add(t);
  }
  std::vector<std::string> rem;
  ASSERT_TRUE(itau.GerarRemessa(cob, rem));
  std::size_t n = 1;
  for (auto [o, codigo] : movimentos) EXPECT_EQ(rem[n++].substr(108, 2), codigo) << o;
  for (auto [e, codigo] : especies) EXPECT_EQ(rem[n++].substr(147, 2), codigo) << e;
  // Occurrences without a code for this bank, and one that belongs to returns, must be refused
  // rather than written under some default code. Placing each in the first title is enough to stop
  // the whole file.
  for (TTipoOcorrencia o : {toRemessaDebitarEmConta, toRemessaCancelarDesconto, toRemessaAlterarNomeEnderecoSacado,
                            toRemessaOutrasOcorrencias, toRetornoLiquidado}) {
    cob.Titulos()[0].TipoOcorrencia = o;
    EXPECT_NE(Mensagem([&] { itau.GerarRemessa(cob, rem); }).find("Ocorrência inválida em remessa"), std::string::npos)
        << o;
  }

  std::map<int, TTipoOcorrencia> retorno = {
      {2, toRetornoRegistroConfirmado}, {3, toRetornoRegistroRecusado}, {6, toRetornoLiquidado},
      {8, toRetornoLiquidado}, {9, toRetornoBaixado}, {11, toRetornoTituloEmSer}, {12, toRetornoAbatimentoConcedido},
      {13, toRetornoAbatimentoCancelado}, {14, toRetornoVencimentoAlterado}, {16, toRetornoComandoRecusado},
      {17, toRetornoComandoRecusado}, {19, toRetornoRecebimentoInstrucaoProtestar},
      {20, toRetornoRecebimentoInstrucaoSustarProtesto}, {23, toRetornoEncaminhadoACartorio},
      {32, toRetornoProtestado}, {34, toRetornoDespesasProtesto}, {45, toRetornoDespesasProtesto},
      {35, toRetornoDespesasSustacaoProtesto}, {46, toRetornoDespesasSustacaoProtesto}};
  // A long run of codes shares one meaning. Codes in neither list, 00 and 99 among them, are
  // expected to give toRetornoOutrasOcorrencias, so an addition to the reader's table needs an
  // addition here.
  for (int c : {26, 27, 28, 29, 30, 33, 36, 37, 38, 39, 40, 41, 42, 43, 44, 48, 51, 52, 53, 54, 55, 56})
    retorno[c] = toRetornoDebitoTarifas;
  const std::map<int, TEspecieDocumento> especiesRetorno = {
      {1, edDuplicataMercantil}, {2, edNotaPromissoria}, {3, edNotaSeguro}, {4, edMensalidadeEscolar},
      {5, edRecibo}, {6, edContrato}, {7, edCosseguros}, {8, edDuplicataServico}, {9, edLetraCambio},
      {13, edNotaDebito}};
  std::vector<std::string> ret = Linhas("itau_retorno.ret");
  std::vector<std::string> linhas = {ret.front()};
  // Builds a return with one detail for every two-digit code, copied from a good line. The same
  // code goes into the movement and species fields, so title number c checks both tables: code 9
  // gives toRetornoBaixado and edLetraCambio at once.
  for (int c = 0; c < 100; ++c) {
    std::string d = ret[1];
    char cc[12];  // room for any int
    std::snprintf(cc, sizeof cc, "%02d", c);
    d.replace(108, 2, cc);
    d.replace(173, 2, cc);
    linhas.push_back(d);
  }
  linhas.push_back(ret.back());
  ASSERT_TRUE(itau.LerRetorno(cob, linhas));
  // cob still held the 25 remittance titles before this read. A count of exactly 100 shows that
  // they were dropped, and it also keeps the indexing below within range.
  ASSERT_EQ(cob.Titulos().Count(), 100);
  for (int c = 0; c < 100; ++c) {
    auto o = retorno.find(c);
    EXPECT_EQ(cob.Titulos()[c].TipoOcorrencia, o == retorno.end() ? toRetornoOutrasOcorrencias : o->second) << c;
    auto e = especiesRetorno.find(c);
    EXPECT_EQ(cob.Titulos()[c].EspecieDocumento, e == especiesRetorno.end() ? edOutros : e->second) << c;
  }
}

// The same method for bank 104, whose codes differ between its two layouts. The remittance side is
// checked in CNAB 240, and the return side in both. Boleto emission adds a third table with its
// own two-character field.
TEST_F(BoletoCnab, CaixaCodeTables) {
  // The last two movements share code "31", so the code alone does not tell them apart in the
  // file.
  const std::pair<TTipoOcorrencia, const char*> movimentos[] = {
      {toRemessaRegistrar, "01"}, {toRemessaBaixar, "02"}, {toRemessaConcederAbatimento, "04"},
      {toRemessaCancelarAbatimento, "05"}, {toRemessaAlterarVencimento, "06"}, {toRemessaConcederDesconto, "07"},
      {toRemessaCancelarDesconto, "08"}, {toRemessaProtestar, "09"}, {toRemessaCancelarInstrucaoProtesto, "10"},
      {toRemessaDispensarJuros, "31"}, {toRemessaAlterarNomeEnderecoSacado, "31"}};
  const std::pair<TEspecieDocumento, const char*> especies[] = {
      {edCheque, "01"}, {edDuplicataMercantil, "02"}, {edDuplicataMercantialIndicacao, "03"},
      {edDuplicataServico, "04"}, {edDuplicataServicoIndicacao, "05"}, {edDuplicataRural, "06"},
      {edLetraCambio, "07"}, {edNotaCreditoComercial, "08"}, {edNotaCreditoExportacao, "09"},
      {edNotaCreditoIndustrial, "10"}, {edNotaCreditoRural, "11"}, {edNotaPromissoria, "12"},
      {edNotaPromissoriaRural, "13"}, {edTriplicataMercantil, "14"}, {edTriplicataServico, "15"},
      {edNotaSeguro, "16"}, {edRecibo, "17"}, {edFatura, "18"}, {edNotaDebito, "19"}, {edApoliceSeguro, "20"},
      {edMensalidadeEscolar, "21"}, {edParcelaConsorcio, "22"}, {edAluguel, "99"}, {edContrato, "99"},
      {edOutros, "99"}};
  const std::pair<TEmissaoBoleto, const char*> emissoes[] = {
      {ebBancoEmite, "11"}, {ebClienteEmite, "22"}, {ebBancoReemite, "41"}, {ebBancoNaoReemite, "52"}};
  const TBoletoBancoClasse& caixa = *ProcurarClasseBanco("TBoletoBanco104");
  cob.LayoutArquivo = laCNAB240;
  TBoletoTitulo t;
  TituloA(t, "104");
  for (auto [o, codigo] : movimentos) {
    t.TipoOcorrencia = o;
    cob.Titulos().Add(t);
  }
  t.TipoOcorrencia = toRemessaRegistrar;
  for (auto [e, codigo] : especies) {
    t.EspecieDocumento = e;
    cob.Titulos().Add(t);
  }
  for (auto [e, codigo] : emissoes) {
    t.EmissaoBoleto = e;
    cob.Titulos().Add(t);
  }
  std::vector<std::string> rem;
  ASSERT_TRUE(caixa.GerarRemessa(cob, rem));
  // Title k has its P at 2 + 2k, after the file and batch headers. With 11 movements, the first
  // species title is at line index 24. A change in the number of segments per title would throw
  // off every step of p below.
  std::size_t p = 2;  // segment P of each title, then its Q
  for (auto [o, codigo] : movimentos) {
    EXPECT_EQ(rem[p].substr(15, 2), codigo) << o;
    EXPECT_EQ(rem[p + 1].substr(15, 2), codigo) << o;
    p += 2;
  }
  for (auto [e, codigo] : especies) {
    EXPECT_EQ(rem[p].substr(106, 2), codigo) << e;
    p += 2;
  }
  for (auto [e, codigo] : emissoes) {
    EXPECT_EQ(rem[p].substr(60, 2), codigo) << e;
    p += 2;
  }
  // toRemessaAlterarNumeroControle is refused here although bank 341 writes it as "08"; the
  // accepted set belongs to each bank.
  for (TTipoOcorrencia o : {toRemessaDebitarEmConta, toRemessaAlterarNumeroControle, toRemessaOutrasOcorrencias}) {
    cob.Titulos()[0].TipoOcorrencia = o;
    EXPECT_NE(Mensagem([&] { caixa.GerarRemessa(cob, rem); }).find("Ocorrência inválida em remessa"), std::string::npos)
        << o;
  }

  const std::map<int, TTipoOcorrencia> retorno240 = {
      {2, toRetornoRegistroConfirmado}, {3, toRetornoRegistroRecusado}, {30, toRetornoRegistroRecusado},
      {6, toRetornoLiquidado}, {17, toRetornoLiquidado}, {9, toRetornoBaixado},
      {12, toRetornoRecebimentoInstrucaoConcederAbatimento}, {13, toRetornoRecebimentoInstrucaoCancelarAbatimento},
      {14, toRetornoRecebimentoInstrucaoAlterarVencimento}, {19, toRetornoRecebimentoInstrucaoProtestar},
      {20, toRetornoRecebimentoInstrucaoSustarProtesto}, {23, toRetornoEncaminhadoACartorio},
      {24, toRetornoRetiradoDeCartorio}, {25, toRetornoProtestado}, {26, toRetornoComandoRecusado},
      {27, toRetornoRecebimentoInstrucaoAlterarDados}, {28, toRetornoDebitoTarifas},
      {36, toRetornoRecebimentoInstrucaoConcederDesconto}, {37, toRetornoRecebimentoInstrucaoCancelarDesconto},
      {43, toRetornoProtestoOuSustacaoEstornado}, {44, toRetornoBaixaOuLiquidacaoEstornada},
      {45, toRetornoDadosAlterados}};
  std::vector<std::string> r240 = Linhas("caixa240_retorno.ret");
  std::vector<std::string> linhas = {r240[0], r240[1]};
  for (int c = 0; c < 100; ++c) {
    char cc[12];  // room for any int
    std::snprintf(cc, sizeof cc, "%02d", c);
    // replace edits r240[2] in place and returns it, and push_back stores a copy. The next turn
    // overwrites the same two characters, so no code is left over from the one before.
    linhas.push_back(r240[2].replace(15, 2, cc));
    // Every T is followed by a U, since a U is valid only after its title's T. The U is the same
    // for all titles, as this loop tests the movement code and nothing else.
    linhas.push_back(r240[3]);
  }
  // The last two lines close the batch and then the file. Both are needed, because a return
  // without its trailers is refused.
  linhas.push_back(r240[r240.size() - 2]);
  linhas.push_back(r240.back());
  ASSERT_TRUE(caixa.LerRetorno(cob, linhas));
  ASSERT_EQ(cob.Titulos().Count(), 100);
  for (int c = 0; c < 100; ++c) {
    auto o = retorno240.find(c);
    EXPECT_EQ(cob.Titulos()[c].TipoOcorrencia, o == retorno240.end() ? toRetornoOutrasOcorrencias : o->second) << c;
  }

  // The same number means different things in the two layouts: 2 is a confirmed registration in
  // the 240 return but a write-off here, and 25 and 26 differ less or more. The tables must stay
  // separate.
  std::map<int, TTipoOcorrencia> retorno400 = {
      {1, toRetornoRegistroConfirmado}, {2, toRetornoBaixado}, {23, toRetornoBaixado}, {24, toRetornoBaixado},
      {3, toRetornoAbatimentoConcedido}, {4, toRetornoAbatimentoCancelado}, {5, toRetornoVencimentoAlterado},
      {30, toRetornoDadosAlterados}, {20, toRetornoTituloEmSer}, {21, toRetornoLiquidado}, {22, toRetornoLiquidado},
      {25, toRetornoProtestado}, {26, toRetornoEncaminhadoACartorio}, {27, toRetornoProtestoSustado},
      {28, toRetornoProtestoOuSustacaoEstornado}, {29, toRetornoProtestoOuSustacaoEstornado},
      {31, toRetornoDebitoTarifas}, {32, toRetornoDebitoTarifas}, {33, toRetornoBaixaOuLiquidacaoEstornada},
      {99, toRetornoRegistroRecusado}};
  for (int c = 6; c <= 12; ++c) retorno400[c] = toRetornoDadosAlterados;
  std::vector<std::string> r400 = Linhas("caixa400_retorno.ret");
  linhas = {r400[0]};
  // Goes past 99 because this code has three digits. Codes 100 to 119 must fall to the default,
  // which would fail if the reader dropped the leading digit: 102 would then pass for 2.
  for (int c = 0; c < 120; ++c) {
    char cc[12];  // room for any int
    std::snprintf(cc, sizeof cc, "%03d", c);
    linhas.push_back(r400[1].replace(79, 3, cc));
  }
  linhas.push_back(r400.back());
  // Nothing in this test moves cob off laCNAB240 before these 400-position lines are handed over,
  // so the bank's reader has to go by the lines themselves.
  ASSERT_TRUE(caixa.LerRetorno(cob, linhas));
  ASSERT_EQ(cob.Titulos().Count(), 120);
  for (int c = 0; c < 120; ++c) {
    auto o = retorno400.find(c);
    EXPECT_EQ(cob.Titulos()[c].TipoOcorrencia, o == retorno400.end() ? toRetornoOutrasOcorrencias : o->second) << c;
  }
}

// Covers 48 characters of segment P: a code, an eight-digit date and fifteen digits of cents, for
// interest and then for discount. The amount decides the code: with zero amounts the codes are 4
// and 0 and the dates are written as zeros even though the title has them. An amount without a
// date keeps code 1 and a zero date.
TEST_F(BoletoCnab, CaixaCnab240InterestAndDiscountWithoutADate) {
  struct Caso {
    double mora;
    bool dataMora;
    double desconto;
    bool dataDesconto;
    const char* campos;  // positions 118-165
  } casos[] = {
      {0, true, 0, true, "4" "00000000" "000000000000000" "0" "00000000" "000000000000000"},
      {0.41, false, 10, false, "1" "00000000" "000000000000041" "1" "00000000" "000000000001000"},
      {0.41, true, 10, true, "1" "11032025" "000000000000041" "1" "05032025" "000000000001000"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campos);
    TBoletoCobranca caixa;
    // No file name is needed, because the bank's class fills a vector of lines and the test never
    // writes to disk.
    caixa.LayoutArquivo = laCNAB240;
    TBoletoTitulo t;
    TituloA(t, "104");
    t.ValorMoraJuros = c.mora;
    if (!c.dataMora) t.DataMoraJuros = 0;
    t.ValorDesconto = c.desconto;
    if (!c.dataDesconto) t.DataDesconto = 0;
    caixa.Titulos().Add(t);
    std::vector<std::string> rem;
    ASSERT_TRUE(ProcurarClasseBanco("TBoletoBanco104")->GerarRemessa(caixa, rem));
    EXPECT_EQ(rem[2].substr(117, 48), c.campos);
  }
}

// Year 69 is read as 2069 and year 70 as 1970. The two files swap the values between header and
// detail, so both the file date and the credit date are tried on each side of the limit, for both
// banks' readers.
TEST_F(BoletoCnab, TwoDigitYearsOfAReturnPivotAt69) {
  std::vector<std::string> l = Linhas("itau_retorno.ret");
  l[0].replace(94, 6, "010170");
  l[1].replace(295, 6, "311269");
  ASSERT_TRUE(LerLinhas(l));
  EXPECT_EQ(double(cob.DataArquivo), double(EncodeDate(1970, 1, 1)));
  EXPECT_EQ(double(cob.Titulos()[0].DataCredito), double(EncodeDate(2069, 12, 31)));
  std::vector<std::string> c = Linhas("caixa400_retorno.ret");
  c[0].replace(94, 6, "311269");
  c[1].replace(293, 6, "010170");
  ASSERT_TRUE(LerLinhas(c));
  EXPECT_EQ(double(cob.DataArquivo), double(EncodeDate(2069, 12, 31)));
  EXPECT_EQ(double(cob.Titulos()[0].DataCredito), double(EncodeDate(1970, 1, 1)));
}

// Registers a class that has a name but neither file operation. That differs from code 999 above,
// which has no class at all: here the lookup succeeds, and the missing operation must be noticed
// and reported with the bank's number instead of being called.
TEST_F(BoletoCnab, ABankWithoutTheFileOperationsIsNamed) {
  TBoletoBancoClasse soNome;
  // The class is found through the bank code at the end of this name, so 997 has to match the code
  // given to the title and the one put into the header below.
  soNome.NomeClasse = "TBoletoBanco997";
  soNome.GetNomeBanco = [] { return std::string("Sem arquivos"); };
  RegistrarClasseBanco(soNome);
  TBoletoTitulo t;
  FillBase(t, "997");
  cob.Titulos().Add(t);
  EXPECT_EQ(Mensagem([&] { cob.GerarRemessa(); }), "A geração de arquivo remessa para o banco 997 não está disponível");
  EXPECT_FALSE(std::ifstream(arquivo).good());
  std::vector<std::string> l = Linhas("itau_retorno.ret");
  l[0].replace(76, 3, "997");
  EXPECT_EQ(Mensagem([&] { LerLinhas(l); }), "O processamento de arquivo retorno do banco 997 não está disponível");
}
