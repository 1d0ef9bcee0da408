// Remittance writing and return reading of 10,000 titles (Itaú CNAB 400 and Caixa CNAB 240),
// reported as titles per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/rtl/DateTime.h"
#include "src/banking/BoletoBancos.h"
#include "src/banking/BoletoCobranca.h"
#include "src/banking/BoletoTexto.h"

namespace {

// Times two directions separately: writing runs GerarRemessa on titles filled in memory, reading
// runs LerRetorno on a synthetic return file put on disk beforehand. Building the titles or the
// file text stays outside the timed loops. kTitulos sizes the data, is the count a read must reach
// and feeds the titles/s counter, so the three change together.
constexpr int kTitulos = 10000;

// The process id in the name keeps two concurrent runs from overwriting each other's file.
std::string Arquivo(const char* nome) { return "/tmp/bench_cnab_" + std::to_string(::getpid()) + "_" + nome; }

void Preencher(TBoletoCobranca& c, const std::string& banco) {
  RegisterBoletoBanks();
  for (int i = 0; i < kTitulos; ++i) {
    TBoletoTitulo t;
    auto& ced = t.Cedente;
    ced.TipoInscricao = tiPessoaJuridica;
    ced.NumeroCPFCGC = "12345678000195";
    ced.Nome = "Velmorra Suprimentos Ltda";
    ced.CodigoCedente = "654321";
    ced.ContaBancaria.Banco.SetCodigo(banco);
    ced.ContaBancaria.CodigoAgencia = "1234";
    ced.ContaBancaria.NumeroConta = "12345";
    ced.ContaBancaria.DigitoConta = "6";
    t.SeuNumero = "NF-" + std::to_string(100000 + i);
    t.NossoNumero = std::to_string(10000000 + i);
    t.Carteira = "109";
    t.NumeroDocumento = std::to_string(i);
    // Due dates cycle through 90 days, 10 March to 7 June 2025, so title 90 falls due on the same
    // day as title 0.
    t.DataVencimento = EncodeDate(2025, 3, 10) + i % 90;
    t.DataDocumento = EncodeDate(2025, 2, 10);
    t.ValorDocumento = 100 + i * 0.37;
    t.EspecieDocumento = edDuplicataMercantil;
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = "12345678909";
    t.Sacado.Nome = "João da Silva Açougue " + std::to_string(i);
    t.Sacado.Endereco.Rua = "Rua das Acácias";
    t.Sacado.Endereco.Numero = std::to_string(i);
    t.Sacado.Endereco.Bairro = "Centro";
    t.Sacado.Endereco.Cidade = "São Paulo";
    t.Sacado.Endereco.Estado = "SP";
    t.Sacado.Endereco.CEP = "01310100";
    c.Titulos().Add(t);
  }
  c.DataArquivo = EncodeDate(2025, 3, 11);
}

// A return of the bank answering every title: header, details, trailer.
std::string RetornoItau() {
  std::string s;
  // Forces the record to 400 characters, padding with blanks, and adds CRLF: 402 bytes each. The
  // callers' offsets are zero-based, so offset 108 is column 109.
  auto linha = [&](std::string l) {
    l.resize(400, ' ');
    s += l + "\r\n";
  };
  std::string h = "02RETORNO01COBRANCA";
  h.resize(400, ' ');
  h.replace(46, 30, "VELMORRA SUPRIMENTOS LTDA     ");
  h.replace(76, 3, "341");
  h.replace(94, 6, "110325");
  h.replace(108, 5, "00001");
  linha(h);
  for (int i = 0; i < kTitulos; ++i) {
    std::string d(400, '0');
    d[0] = '1';
    d.replace(1, 2, "02");
    d.replace(37, 25, std::string("NF-") + std::to_string(100000 + i) + std::string(13, ' '));
    d.replace(62, 8, std::to_string(10000000 + i));
    d.replace(82, 3, "109");
    d.replace(108, 2, "06");
    d.replace(324, 30, "JOAO DA SILVA                 ");
    linha(d);
  }
  linha("9");
  return s;
}

// Each title takes two records, a T followed by its U, so 10,000 titles give 20,000 details plus
// two headers and two trailers. The pairs are identical to one another, so the count Ler expects
// holds only if the reader keeps equal titles apart.
std::string RetornoCaixa240() {
  std::string s;
  auto linha = [&](std::string l) {
    l.resize(240, ' ');
    s += l + "\r\n";
  };
  std::string h(240, ' ');
  h.replace(0, 8, "10400000");
  h.replace(142, 1, "2");
  linha(h);
  std::string lote(240, ' ');
  lote.replace(0, 11, "10400011T01");
  lote.replace(183, 16, "0000000111032025");
  linha(lote);
  for (int i = 0; i < kTitulos; ++i) {
    std::string t(240, '0');
    t.replace(0, 8, "10400013");
    t[13] = 'T';
    t.replace(15, 2, "06");
    // Blanks 40 columns that the zero fill would otherwise leave as digits.
    t.replace(148, 40, std::string(40, ' '));
    t.replace(73, 8, "10032025");
    linha(t);
    std::string u(240, '0');
    u.replace(0, 8, "10400013");
    u[13] = 'U';
    u.replace(145, 8, "12032025");
    linha(u);
  }
  std::string tl(240, ' ');
  tl.replace(0, 8, "10400015");
  linha(tl);
  std::string ta(240, ' ');
  ta.replace(0, 8, "10499999");
  linha(ta);
  return s;
}

void Escrever(benchmark::State& state, const std::string& banco, TLayoutArquivo layout) {
  TBoletoCobranca c;
  Preencher(c, banco);
  c.LayoutArquivo = layout;
  c.NomeArquivo = Arquivo("remessa");
  // Every iteration writes the same titles to the same path; DoNotOptimize keeps the result from
  // being discarded.
  for (auto _ : state) benchmark::DoNotOptimize(c.GerarRemessa());
  std::remove(c.NomeArquivo.c_str());
  // The rate multiplies the value by the iterations before dividing by time: 50 iterations in one
  // second report 500,000 titles/s.
  state.counters["titles/s"] = benchmark::Counter(double(kTitulos), benchmark::Counter::kIsIterationInvariantRate);
}

void Ler(benchmark::State& state, const std::string& conteudo) {
  TBoletoCobranca c;
  RegisterBoletoBanks();
  c.NomeArquivo = Arquivo("retorno");
  {
    FILE* f = std::fopen(c.NomeArquivo.c_str(), "wb");
    std::fwrite(conteudo.data(), 1, conteudo.size(), f);
    // Closing flushes the buffered bytes, so the first LerRetorno finds the whole file.
    std::fclose(f);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(c.LerRetorno());
    // The same object is read repeatedly, so each read must replace the earlier titles; if they
    // accumulated, the second pass would count 20,000 and fail the run.
    if (c.Titulos().Count() != kTitulos) state.SkipWithError("wrong title count");
  }
  std::remove(c.NomeArquivo.c_str());
  state.counters["titles/s"] = benchmark::Counter(double(kTitulos), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RemessaItau400(benchmark::State& s) { Escrever(s, "341", laCNAB400); }
void BM_RemessaCaixa240(benchmark::State& s) { Escrever(s, "104", laCNAB240); }
// The return text is built as an argument, before Ler starts its timed loop.
void BM_RetornoItau400(benchmark::State& s) { Ler(s, RetornoItau()); }
void BM_RetornoCaixa240(benchmark::State& s) { Ler(s, RetornoCaixa240()); }

}  // namespace

// The unit changes only how times are displayed; titles/s stays per second.
BENCHMARK(BM_RemessaItau400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemessaCaixa240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetornoItau400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetornoCaixa240)->Unit(benchmark::kMillisecond);
