// CNAB 400 remittance and return of Itaú, also used by Indusval: records of 400 characters,
// a header, one detail per title and a trailer.
#include "platform/rtl/SysUtils.h"
#include "src/banking/BoletoBancoComum.h"
#include "src/banking/BoletoCnab.h"

namespace vs::banking {

namespace {

// A type that is neither a natural nor a legal person goes out as "03", so an unset type does not
// stop the file.
std::string Inscricao(TTipoInscricao t) { return t == tiPessoaFisica ? "01" : t == tiPessoaJuridica ? "02" : "03"; }

// Returns false and leaves codigo untouched for an occurrence that has no code here; the writer
// turns that into an exception that names the title.
bool Movimento(TTipoOcorrencia o, std::string& codigo) {
  switch (o) {
    case toRemessaRegistrar: codigo = "01"; return true;
    case toRemessaBaixar: codigo = "02"; return true;
    case toRemessaConcederAbatimento: codigo = "04"; return true;
    case toRemessaCancelarAbatimento: codigo = "05"; return true;
    case toRemessaAlterarVencimento: codigo = "06"; return true;
    case toRemessaAlterarNumeroControle: codigo = "08"; return true;
    case toRemessaProtestar: codigo = "09"; return true;
    case toRemessaCancelarInstrucaoProtesto: codigo = "18"; return true;
    case toRemessaDispensarJuros: codigo = "47"; return true;
    default: return false;
  }
}

// Several kinds share one code, so the mapping cannot be undone exactly: edNotaPromissoriaRural
// goes out as "02", which EspecieRetorno reads back as edNotaPromissoria. A kind without a code
// becomes "99".
std::string Especie(TEspecieDocumento e) {
  switch (e) {
    case edDuplicataMercantil: case edDuplicataMercantialIndicacao: return "01";
    case edNotaPromissoria: case edNotaPromissoriaRural: return "02";
    case edNotaSeguro: return "03";
    case edMensalidadeEscolar: return "04";
    case edRecibo: return "05";
    case edContrato: return "06";
    case edCosseguros: return "07";
    case edDuplicataServico: case edDuplicataServicoIndicacao: return "08";
    case edLetraCambio: return "09";
    case edNotaDebito: return "13";
    default: return "99";
  }
}

// An unlisted code becomes toRetornoOutrasOcorrencias instead of an error, so a new bank code does
// not stop the reading of the other titles.
TTipoOcorrencia OcorrenciaRetorno(int64_t c) {
  switch (c) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 6: case 8: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: return toRetornoVencimentoAlterado;
    case 16: case 17: return toRetornoComandoRecusado;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 32: return toRetornoProtestado;
    case 34: case 45: return toRetornoDespesasProtesto;
    case 35: case 46: return toRetornoDespesasSustacaoProtesto;
    case 26: case 27: case 28: case 29: case 30: case 33: case 36: case 37: case 38: case 39: case 40:
    case 41: case 42: case 43: case 44: case 48: case 51: case 52: case 53: case 54: case 55: case 56:
      return toRetornoDebitoTarifas;
    default: return toRetornoOutrasOcorrencias;
  }
}

// The inverse of Especie for the codes that file uses; any other number, 99 among them, gives
// edOutros.
TEspecieDocumento EspecieRetorno(int64_t c) {
  switch (c) {
    case 1: return edDuplicataMercantil;
    case 2: return edNotaPromissoria;
    case 3: return edNotaSeguro;
    case 4: return edMensalidadeEscolar;
    case 5: return edRecibo;
    case 6: return edContrato;
    case 7: return edCosseguros;
    case 8: return edDuplicataServico;
    case 9: return edLetraCambio;
    case 13: return edNotaDebito;
    default: return edOutros;
  }
}

std::string Endereco(const TBoletoEndereco& e) { return e.Rua + " " + e.Numero + " " + e.Complemento; }

}  // namespace

bool GerarRemessaCnab400Itau(TBoletoCobranca& ACobranca, std::vector<std::string>& Remessa,
                             const std::string& ACodigo, const std::string& ANome) {
  // Emptied before the first check, so a refused call does not leave the records of an earlier
  // one. An exception inside the loop leaves the header and the details built so far, so the
  // caller may use Remessa after a normal return only.
  Remessa.clear();
  const TBoletoTituloList& titulos = ACobranca.Titulos();
  if (titulos.Count() == 0) throw Exception("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
  // The header speaks for the whole file with the payee and account of the first title, while each
  // detail writes the payee and account of its own title. The empty check above must come before
  // this access.
  const TBoletoTitulo& primeiro = titulos[0];
  const TBoletoCedente& ced = primeiro.Cedente;
  const TBoletoContaBancaria& conta = ced.ContaBancaria;
  Remessa.reserve(std::size_t(titulos.Count()) + 2);
  // The pieces follow the layout's positions: agency at 27 to 30, account at 33 to 37 and its
  // digit at 38, name at 47 to 76, bank at 77 to 79, date at 95 to 100, record number at 395 to
  // 400. A changed width must be made up in a neighbouring filler.
  Remessa.push_back(RegistroCnab("01REMESSA01" + A("COBRANCA", 15) + NC(conta.CodigoAgencia, 4, "Agência") + "00" +
                            NC(conta.NumeroConta, 5, "Conta") + A(conta.DigitoConta, 1) + std::string(8, ' ') +
                            A(ced.Nome, 30) + N(conta.Banco.Codigo(), 3) + A(conta.Banco.Nome(), 15) +
                            DDMMAA(ACobranca.DataArquivo) + std::string(294, ' ') + "000001",
                        400));

  for (int n = 0; n < titulos.Count(); ++n) {
    const TBoletoTitulo& t = titulos[n];
    const TBoletoContaBancaria& c = t.Cedente.ContaBancaria;
    // The first title is checked here too, after the header was built from it, so a wrong bank is
    // still refused. The code is brought to three positions before it is compared.
    if (N(c.Banco.Codigo(), 3) != ACodigo) throw Exception("Titulo não pertence ao banco " + ACodigo + " - " + ANome);
    std::string movimento;
    if (!Movimento(t.TipoOcorrencia, movimento))
      throw Exception("Ocorrência inválida em remessa - Nosso número: " + t.NossoNumero +
                      " / Seu número: " + t.SeuNumero);
    // The record is built strictly from left to right, so each append fixes the position of all
    // that follow it. RegistroCnab checks the total of 400, but two fields that exchange widths
    // would pass it.
    std::string s;
    s.reserve(400);
    s += "1";
    s += Inscricao(t.Cedente.TipoInscricao);
    s += NC(t.Cedente.NumeroCPFCGC, 14, "CPF/CNPJ do cedente");
    s += NC(c.CodigoAgencia, 4, "Agência") + "00" + NC(c.NumeroConta, 5, "Conta") + A(c.DigitoConta, 1);
    s += std::string(8, ' ');
    s += A(t.SeuNumero, 25);
    s += NC(t.NossoNumero, 8, "Nosso número");
    s += std::string(13, '0');
    s += NC(t.Carteira, 3, "Carteira");
    s += std::string(21, ' ');
    s += "I" + movimento;
    s += A(t.NumeroDocumento, 10);
    s += DDMMAA(t.DataVencimento);
    s += CampoValor(t.ValorDocumento, 13);
    s += N(c.Banco.Codigo(), 3) + "00000";
    s += Especie(t.EspecieDocumento);
    s += t.AceiteDocumento == adSim ? "A" : "N";
    s += DDMMAA(t.DataDocumento);
    s += std::string(4, ' ');
    s += CampoValor(t.ValorMoraJuros, 13);
    // A title without a discount date has day zero, which TDateTime counts as 30 December 1899;
    // the six zeros keep that from going out as a real date.
    s += t.DataDesconto == 0 ? std::string("000000") : DDMMAA(t.DataDesconto);
    s += CampoValor(t.ValorDesconto, 13);
    s += CampoValor(t.ValorIOF, 13);
    s += CampoValor(t.ValorAbatimento, 13);
    s += Inscricao(t.Sacado.TipoInscricao);
    s += NC(t.Sacado.NumeroCPFCGC, 14, "CPF/CNPJ do sacado");
    s += A(t.Sacado.Nome, 30);
    s += std::string(10, ' ');
    s += A(Endereco(t.Sacado.Endereco), 40);
    s += A(t.Sacado.Endereco.Bairro, 12);
    s += Z(t.Sacado.Endereco.CEP, 8);
    s += A(t.Sacado.Endereco.Cidade, 15);
    s += B(t.Sacado.Endereco.Estado, 2);
    s += std::string(43, ' ');
    // The header is record 1, so the title at index 0 is record 2 and the one at index 2 is record
    // 4.
    s += N(std::to_string(n + 2), 6);
    Remessa.push_back(RegistroCnab(std::move(s), 400));
  }
  // The trailer takes the next number after the details: with 3 titles they are records 2 to 4 and
  // the trailer is record 5. Its width is 1 + 393 + 6 = 400.
  Remessa.push_back(RegistroCnab("9" + std::string(393, ' ') + N(std::to_string(titulos.Count() + 2), 6), 400));
  return true;
}

bool LerRetornoCnab400Itau(TBoletoCobranca& ACobranca, const std::vector<std::string>& Retorno,
                           const std::string& ACodigo, const std::string& ANome) {
  // Titles of an earlier reading are dropped before the file is checked, so a refused file does
  // not leave them in the list.
  ACobranca.Titulos().Clear();
  std::vector<LinhaRetorno> linhas = LinhasRetorno(Retorno);
  if (linhas.empty()) throw Exception("O retorno está vazio. Não há dados para processar");
  const LinhaRetorno& h = linhas.front();
  // The identification is tested before the width, so some other kind of file is reported as not
  // being a return instead of as a record of the wrong length.
  if (h.Texto(1, 19) != "02RETORNO01COBRANCA")
    throw Exception(ACobranca.NomeArquivo + " não é um arquivo de retorno de cobrança");
  h.ExigeTamanho(400);
  std::string banco = h.Texto(77, 79);
  if (banco != ACodigo) throw Exception("Este não é um retorno de cobrança do banco " + ACodigo + " - " + ANome);
  // Must run before the details are read: a file without its trailer is then refused before a
  // title has been added.
  ExigeTrailer400(ACobranca, linhas);

  std::string nomeCedente = h.Aparado(47, 76);
  ACobranca.DataArquivo = h.DataDDMMAA(95, "DataArquivo");
  ACobranca.NumeroArquivo = int(h.Inteiro(109, 113, "NumeroArquivo", true));

  // One title object is filled again for each detail. A field set on some details and not on
  // others would carry the value of the title before, so assign the fields below without
  // conditions.
  TBoletoTitulo t;
  ParaCadaDetalhe400(linhas, [&](const LinhaRetorno& l) {
    LerCedente400(l, t);
    auto& c = t.Cedente.ContaBancaria;
    // LerCedente400 leaves the account to its caller because the two CNAB 400 readers find it at
    // different positions; 24 to 28 is also where the remittance writes it.
    c.NumeroConta = l.Texto(24, 28);
    t.Cedente.CodigoCedente = c.NumeroConta;
    c.DigitoConta = l.Texto(29, 29);
    t.Cedente.DigitoCodigoCedente = c.DigitoConta;
    t.SeuNumero = l.Texto(38, 62);
    t.NossoNumero = l.Texto(63, 70);
    t.Carteira = l.Texto(83, 85);
    t.TipoOcorrencia = OcorrenciaRetorno(l.Inteiro(109, 110, "TipoOcorrencia"));
    // The file holds cents without a separator: "0000000012345" is read as 123.45.
    t.ValorDocumento = l.Valor(153, 165, "ValorDocumento");
    // The kind may come blank, and Inteiro refuses text that is not a number, so blanks are turned
    // into edOutros before it is called.
    t.EspecieDocumento = l.Aparado(174, 175).empty() ? edOutros : EspecieRetorno(l.Inteiro(174, 175, "EspecieDocumento"));
    LerEncargos400(l, t);
    t.DataCredito = l.DataDDMMAA(296, "DataCredito");
    t.Sacado.Nome = l.Texto(325, 354);
    // The bank and the payee's name come from the header, and both are set again on every detail.
    c.Banco.SetCodigo(banco);
    t.Cedente.Nome = nomeCedente;
    t.Sacado.TipoInscricao = tiOutro;
    ACobranca.Titulos().Add(t);
  });
  return true;
}

}  // namespace vs::banking
