// The title list and the collection batch's report.
#include <gtest/gtest.h>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "tests/src/banking/BankingFixtures.h"

using namespace banking_test;

namespace {
// Adds no members; it exists so an element's run-time class can differ from TBoletoTitulo, which
// is what separates an exact class match from a derived one in FindInstanceOf.
class TTituloEspecial : public TBoletoTitulo {};
}  // namespace

// The two objects made with new are never deleted here: Insert and SetItem hand them to the list,
// while Add leaves the caller's title alone and stores a copy.
TEST(BoletoTituloList, AddCopiesInsertAndSetItemTakeTheObject) {
  TBoletoTituloList l;
  TBoletoTitulo t;
  t.NossoNumero = "1";
  EXPECT_EQ(l.Add(t), 0);
  // Changing t after Add must not reach the list. IndexOf goes by address, not content, so t
  // itself is not found even though its copy sits at 0.
  t.NossoNumero = "mudou";
  EXPECT_EQ(l[0].NossoNumero, "1");
  EXPECT_EQ(l.IndexOf(&t), -1);

  auto* proprio = new TTituloEspecial;
  // Inserting at 0 pushes the earlier copy to index 1, the slot that SetItem replaces below, so
  // the count stays at 2.
  l.Insert(0, proprio);
  EXPECT_EQ(&l[0], proprio);
  EXPECT_EQ(l.IndexOf(proprio), 0);
  auto* outro = new TBoletoTitulo;
  l.SetItem(1, outro);
  EXPECT_EQ(&l[1], outro);
  EXPECT_EQ(l.Count(), 2);

  // True asks for the exact class and the second argument is the index to start from. With the
  // special title at 0 and a plain one at 1, an exact search for TBoletoTitulo passes over 0 and
  // gives 1, while false accepts the derived object at 0.
  EXPECT_EQ(l.FindInstanceOf<TTituloEspecial>(true), 0);
  EXPECT_EQ(l.FindInstanceOf<TTituloEspecial>(true, 1), -1);
  EXPECT_EQ(l.FindInstanceOf<TBoletoTitulo>(true), 1);
  EXPECT_EQ(l.FindInstanceOf<TBoletoTitulo>(false), 0);
  // A start equal to Count() is allowed and finds nothing; it does not throw as GetItem does.
  EXPECT_EQ(l.FindInstanceOf<TBoletoTitulo>(false, l.Count()), -1);

  // Valid indexes run from 0 to Count() - 1, so with two titles 2 is the first one refused.
  EXPECT_THROW(l.GetItem(2), EListError);
  EXPECT_THROW(l.GetItem(-1), EListError);
  // Remove returns the position the object held, or -1 for an address the list does not hold, such
  // as that of t, which was only copied.
  EXPECT_EQ(l.Remove(proprio), 0);
  EXPECT_EQ(l.Count(), 1);
  EXPECT_EQ(l.Remove(&t), -1);
}

TEST(BoletoCobranca, ReportOfAnEmptyBatchIsTheHeaderOnly) {
  // Layout and movement are left unset, so the CNAB400 and Retorno lines below also pin the
  // defaults of a new batch.
  TBoletoCobranca c;
  c.NomeArquivo = "/tmp/retorno.ret";
  c.NumeroArquivo = 7;
  c.DataArquivo = EncodeDateTime(2025, 3, 11, 14, 30, 0, 0);
  std::vector<std::string> r = c.Relatorio();
  // These nine lines are the fixed header; the ordering test at the end skips exactly this many to
  // reach its title.
  std::vector<std::string> esperado = {std::string(80, '='),
                                       "",
                                       "Nome do arquivo  : /tmp/retorno.ret",
                                       "Número do arquivo: 7",
                                       "Data do arquivo  : 11/03/2025 14:30:00",
                                       "Layout do arquivo: CNAB400",
                                       "Tipo de movimento: Retorno",
                                       "",
                                       std::string(80, '=')};
  EXPECT_EQ(r, esperado);
}

TEST(BoletoCobranca, ReportOfATitle) {
  BankingEnv env;
  TBoletoCobranca c;
  c.LayoutArquivo = laCNAB240;
  c.TipoMovimento = tmRemessaTeste;
  TBoletoTitulo t;
  FillBase(t, "341");
  // The registration type picks both the label and the mask: this one gives "Nome / CNPJ" and
  // 12.345.678/0001-95, while a natural person gets "Nome / CPF".
  t.Cedente.TipoInscricao = tiPessoaJuridica;
  t.Cedente.NumeroCPFCGC = "12345678000195";
  t.Cedente.Nome = "Velmorra";
  FillSacado(t, {.tipo = tiPessoaFisica, .documento = "12345678909", .nome = "Fulano", .rua = "Rua A", .numero = "10",
                 .bairro = "Centro", .cep = "74000100", .cidade = "Goiânia", .estado = "GO"});
  t.ValorDocumento = 1234.5;
  t.ValorDesconto = 2;
  t.ValorMoraJuros = 0.5;
  // With a start date the interest takes two lines, the date and the daily amount. The discount
  // above has no date, so it prints as a single "Valor desconto" line.
  t.DataMoraJuros = EncodeDate(2025, 3, 11);
  t.DataCredito = EncodeDate(2025, 3, 12);
  t.ValorDespesaCobranca = 1.5;
  t.Instrucoes = {"Não receber após o vencimento"};
  c.Titulos().Add(t);
  // Must be set on the list's own element after Add. It makes the our-number print with its check
  // digit, 12345678-4; the next test leaves it unset and gets 12345678.
  c.Titulos()[0].Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;  // not carried by the copy
  std::vector<std::string> r = c.GerarRelatorio();
  // Compares whole lines, so a matching prefix is not enough, and says nothing about their order.
  auto tem = [&](const std::string& linha) { return std::find(r.begin(), r.end(), linha) != r.end(); };
  EXPECT_TRUE(tem("Layout do arquivo: CNAB240"));
  EXPECT_TRUE(tem("Tipo de movimento: Remessa - Teste"));
  EXPECT_TRUE(tem("Tipo ocorrência  : Registrar o título no banco"));
  EXPECT_TRUE(tem("Nosso número     : 12345678-4"));
  EXPECT_TRUE(tem("Data vencimento  : 10/03/2025"));
  EXPECT_TRUE(tem("Valor documento  : 1.234,50"));
  EXPECT_TRUE(tem("Valor desconto   : 2,00"));
  EXPECT_TRUE(tem("Juros a partir de: 11/03/2025"));
  EXPECT_TRUE(tem("Valor juros/dia  : 0,50"));
  // 1234.50 - 2.00 discount + 0.50 interest - 1.50 collection expense = 1231.50.
  EXPECT_TRUE(tem("Valor do crédito : 1.231,50"));
  EXPECT_TRUE(tem(" Nome / CNPJ     : Velmorra / 12.345.678/0001-95"));
  EXPECT_TRUE(tem(" Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 1234 / 12345-6"));
  EXPECT_TRUE(tem(" Código cedente  : 7654321-0"));
  // The CPF goes through a fourteen-position mask: its eleven digits are right-aligned, leaving
  // three blanks before the first dot.
  EXPECT_TRUE(tem(" Nome / CPF      : Fulano /    .123.456.789-09"));
  EXPECT_TRUE(tem(" Endereço        : Rua A 10  - Centro - Goiânia - GO - 74000-100"));
  EXPECT_TRUE(tem("<INSTRUÇÕES>     :"));
  // The line break is part of the list element, so the comparison needs it.
  EXPECT_TRUE(tem("Não receber após o vencimento\r\n"));
  // Rules out a label with no value after it; a line that does show a wallet would not match this
  // text.
  EXPECT_FALSE(tem("Carteira         : "));
  EXPECT_EQ(r.back(), std::string(80, '-'));
  // An occurrence without a description of its own falls back to this general text.
  EXPECT_EQ(TipoOcorrenciaToDescricao(toRemessaAlterarNumeroControle), "Outra ocorrência não identificada");
}

// Compares the title's whole block, so a line added, dropped or moved in the report fails here
// even when the presence checks above still pass.
TEST(BoletoCobranca, ReportLinesOfATitleInTheirOrder) {
  BankingEnv env;
  TBoletoCobranca c;
  TBoletoTitulo t;
  FillBase(t, "341");
  t.TipoOcorrencia = toRetornoLiquidado;
  t.MotivoRejeicaoComando = "A1";
  t.SeuNumero = "S1";
  t.NumeroDocumento = "D1";
  t.DataDocumento = EncodeDate(2025, 2, 10);
  t.DataOcorrencia = EncodeDate(2025, 3, 11);
  t.DataCredito = EncodeDate(2025, 3, 12);
  t.ValorDocumento = 100;
  t.ValorDespesaCobranca = 1;
  t.DataAbatimento = EncodeDate(2025, 3, 1);
  t.ValorAbatimento = 2;
  t.DataDesconto = EncodeDate(2025, 3, 5);
  t.ValorDesconto = 3;
  t.ValorMoraJuros = 0.5;  // without a date: one amount line
  t.ValorOutrosCreditos = 4;
  t.ValorIOF = 0.25;
  t.ValorOutrasDespesas = 0.75;
  t.DataProtesto = EncodeDate(2025, 3, 15);
  t.DataBaixa = EncodeDate(2025, 4, 10);
  t.Cedente.TipoInscricao = tiPessoaFisica;
  t.Cedente.NumeroCPFCGC = "12345678909";
  t.Cedente.Nome = "Fulano";
  // With tiOutro the document is printed as given, without a mask, under the label "Inscrição".
  FillSacado(t, {.tipo = tiOutro, .documento = "X-1", .nome = "Beltrano", .rua = "Rua B", .numero = "1", .bairro = "Centro",
                 .cep = "74000100", .cidade = "Goiânia", .estado = "GO"});
  c.Titulos().Add(t);
  std::vector<std::string> r = c.GerarRelatorio();
  // Stops the test before the iterator below could be moved past the end of a shorter report.
  ASSERT_GT(r.size(), 9u);
  std::vector<std::string> titulo(r.begin() + 9, r.end());
  // The credit is 100 + 0.50 + 4 - 1 - 2 - 3 - 0.75 = 97.75; the 0.25 of IOF has its own line but
  // does not enter this sum. Abatement and discount have dates here, so each takes a date line
  // followed by an amount line.
  std::vector<std::string> esperado = {"",
                                       "Tipo ocorrência  : O título foi liquidado",
                                       "Motivo rejeição  : A1",
                                       "Seu número       : S1",
                                       "Nosso número     : 12345678",
                                       "Carteira         : 109",
                                       "Número documento : D1",
                                       "Data documento   : 10/02/2025",
                                       "Data vencimento  : 10/03/2025",
                                       "Data ocorrência  : 11/03/2025",
                                       "Data crédito     : 12/03/2025",
                                       "Valor documento  : 100,00",
                                       "Despesa cobrança : 1,00",
                                       "Abatimento até   : 01/03/2025",
                                       "Valor abatimento : 2,00",
                                       "Desconto até     : 05/03/2025",
                                       "Vr. desconto/dia : 3,00",
                                       "Valor mora/juros : 0,50",
                                       "Outros acréscimos: 4,00",
                                       "Valor IOF        : 0,25",
                                       "Valor do crédito : 97,75",
                                       "Protestar em     : 15/03/2025",
                                       "Baixar em        : 10/04/2025",
                                       "CEDENTE",
                                       " Nome / CPF      : Fulano /    .123.456.789-09",
                                       " Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 1234 / 12345-6",
                                       " Código cedente  : 7654321-0",
                                       "SACADO",
                                       " Nome / Inscrição: Beltrano / X-1",
                                       " Endereço        : Rua B 1  - Centro - Goiânia - GO - 74000-100",
                                       "",
                                       std::string(80, '-')};
  EXPECT_EQ(titulo, esperado);
}
