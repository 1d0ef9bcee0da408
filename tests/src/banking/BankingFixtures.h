// Titles and helpers shared by the boleto kit's tests.
#pragma once

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "src/banking/BoletoBancos.h"
#include "src/banking/BoletoCobranca.h"

namespace banking_test {

inline std::string DataFile(const std::string& name) { return std::string(BANKING_TEST_DATA) + "/" + name; }

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Writes the lines with CR LF after each, as the banks' files come.
inline void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  WriteBytes(path, bytes);
}

// The message of the E that f raises.
template <class E>
std::string MensagemDe(const std::function<void()>& f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message;
  }
  return "(nenhuma exceção)";
}
inline std::string Mensagem(const std::function<void()>& f) { return MensagemDe<Exception>(f); }

inline std::string TempFile(const std::string& name) {
  return "/tmp/vs_banking_" + std::to_string(::getpid()) + "_" + name;
}

// The account, payee and title that the bank vectors start from.
inline void FillBase(TBoletoTitulo& t, const std::string& banco) {
  auto& c = t.Cedente.ContaBancaria;
  c.Banco.SetCodigo(banco);
  c.CodigoAgencia = "1234";
  c.DigitoAgencia = "5";
  c.PostoAgencia = "07";
  c.NumeroConta = "12345";
  c.DigitoConta = "6";
  c.TipoContrato = "01";
  c.NumeroContrato = "7654321";
  c.DigitoContrato = "3";
  t.Cedente.CodigoCedente = "7654321";
  t.Cedente.DigitoCodigoCedente = "0";
  t.Cedente.CodigoConvenio = "123456";
  t.Cedente.CodigoEmpresaBanco = "55";
  t.Carteira = "109";
  t.NossoNumero = "12345678";
  t.DataVencimento = EncodeDate(2025, 3, 10);
  t.ValorDocumento = 123.45;
  t.DataJuliana = "0695";
  t.Parcela = "001";
}

// A payer, its name and address, as the tests set it on a title.
struct Pagador {
  TTipoInscricao tipo = tiOutro;
  std::string documento, nome, rua, numero, complemento, bairro, cep, cidade, estado;
};

inline void FillSacado(TBoletoTitulo& t, const Pagador& p) {
  auto& s = t.Sacado;
  s.TipoInscricao = p.tipo;
  s.NumeroCPFCGC = p.documento;
  s.Nome = p.nome;
  s.Endereco.Rua = p.rua;
  s.Endereco.Numero = p.numero;
  s.Endereco.Complemento = p.complemento;
  s.Endereco.Bairro = p.bairro;
  s.Endereco.CEP = p.cep;
  s.Endereco.Cidade = p.cidade;
  s.Endereco.Estado = p.estado;
}

// Registers the banks once and freezes the clock in 2025 (bank 237 reads the year).
class BankingEnv {
 public:
  BankingEnv() {
    RegisterBoletoBanks();
    vs::clock::Set(EncodeDateTime(2025, 3, 11, 14, 30, 5, 0));
  }
  ~BankingEnv() { vs::clock::Reset(); }
};

}  // namespace banking_test
