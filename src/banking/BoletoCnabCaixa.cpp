// Caixa's remittance and return files: CNAB 240 (one batch, segments P and Q out, T and U back)
// and CNAB 400.
#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "src/banking/BoletoBancoComum.h"
#include "src/banking/BoletoCnab.h"

namespace vs::banking {

namespace {

// Both constants are std::string, so kCodigo + "0000" joins text; with a char pointer on the left
// that expression would not compile.
const std::string kCodigo = "104";
const std::string kNome = "Caixa Econ. Federal";

std::string Brancos(int n) { return std::string(std::size_t(n), ' '); }
std::string Zeros(int n) { return std::string(std::size_t(n), '0'); }
std::string DDMMAAAA(TDateTime d) { return FormatDateTime("ddmmyyyy", d); }

// Payee and payer need separate functions in the 240 layout: a type that is neither person nor
// company is "3" for the payee here and "9" for the payer in InscricaoSacado240.
std::string Inscricao240(TTipoInscricao t) { return t == tiPessoaFisica ? "1" : t == tiPessoaJuridica ? "2" : "3"; }
std::string InscricaoSacado240(TTipoInscricao t) { return t == tiPessoaFisica ? "1" : t == tiPessoaJuridica ? "2" : "9"; }
std::string Inscricao400(TTipoInscricao t) { return t == tiPessoaFisica ? "01" : t == tiPessoaJuridica ? "02" : "03"; }

// Check digit of agency and account together.
std::string DigitoAgenciaConta(const TBoletoContaBancaria& c) {
  // The digit is computed over 17 positions, the agency in 5 and the account in 12, so both must
  // be padded before they are joined; without the zeros the same digits would stand at other
  // positions.
  return Modulo11Boleto(N(c.CodigoAgencia, 5) + N(c.NumeroConta, 12), 9, false);
}

// Gives the 20 positions shared by the file header, the batch header and segment P: agency 5, its
// digit 1, account 12, its digit 1, and the digit of both together 1. A change of width here moves
// the fields that follow in all three records.
std::string ContaCompleta(const TBoletoContaBancaria& c) {
  return N(c.CodigoAgencia, 5) + N(c.DigitoAgencia, 1) + N(c.NumeroConta, 12) + N(c.DigitoConta, 1) +
         DigitoAgenciaConta(c);
}

// Returns false with codigo untouched when the occurrence has no code. Two occurrences share "31":
// waiving interest and changing the payer's name or address.
bool Movimento240(TTipoOcorrencia o, std::string& codigo) {
  switch (o) {
    case toRemessaRegistrar: codigo = "01"; return true;
    case toRemessaBaixar: codigo = "02"; return true;
    case toRemessaConcederAbatimento: codigo = "04"; return true;
    case toRemessaCancelarAbatimento: codigo = "05"; return true;
    case toRemessaAlterarVencimento: codigo = "06"; return true;
    case toRemessaConcederDesconto: codigo = "07"; return true;
    case toRemessaCancelarDesconto: codigo = "08"; return true;
    case toRemessaProtestar: codigo = "09"; return true;
    case toRemessaCancelarInstrucaoProtesto: codigo = "10"; return true;
    case toRemessaDispensarJuros: codigo = "31"; return true;
    case toRemessaAlterarNomeEnderecoSacado: codigo = "31"; return true;
    default: return false;
  }
}

// These numbers belong to the 240 layout and must not be exchanged with those of the Itaú writer:
// edNotaPromissoria is "12" here and "02" there. An unlisted kind becomes "99".
std::string Especie240(TEspecieDocumento e) {
  switch (e) {
    case edCheque: return "01";
    case edDuplicataMercantil: return "02";
    case edDuplicataMercantialIndicacao: return "03";
    case edDuplicataServico: return "04";
    case edDuplicataServicoIndicacao: return "05";
    case edDuplicataRural: return "06";
    case edLetraCambio: return "07";
    case edNotaCreditoComercial: return "08";
    case edNotaCreditoExportacao: return "09";
    case edNotaCreditoIndustrial: return "10";
    case edNotaCreditoRural: return "11";
    case edNotaPromissoria: return "12";
    case edNotaPromissoriaRural: return "13";
    case edTriplicataMercantil: return "14";
    case edTriplicataServico: return "15";
    case edNotaSeguro: return "16";
    case edRecibo: return "17";
    case edFatura: return "18";
    case edNotaDebito: return "19";
    case edApoliceSeguro: return "20";
    case edMensalidadeEscolar: return "21";
    case edParcelaConsorcio: return "22";
    default: return "99";
  }
}

// Gives two characters in every case; a value not listed is sent as "52".
std::string EmissaoBoleto(TEmissaoBoleto e) {
  switch (e) {
    case ebBancoEmite: return "11";
    case ebClienteEmite: return "22";
    case ebBancoReemite: return "41";
    default: return "52";
  }
}

std::string Endereco(const TBoletoEndereco& e) { return e.Rua + " " + e.Numero + " " + e.Complemento; }

// Whole days from the due date to a protest or write-off date; a term the field cannot hold is
// refused rather than cut to its last digits (a shorter term would reach the bank).
std::string DiasEntre(const TBoletoTitulo& t, TDateTime ate, int largura, const char* prazo) {
  // The difference is cut toward zero, so a time of day does not add a day: due on day 45000 and
  // protested on day 45005.5 gives 5. Callers come here only when the later date is past the due
  // date, so there is no minus sign to take up a position. In a field of 2 positions 99 days fit
  // and 100 are refused.
  auto dias = static_cast<int64_t>(std::trunc(double(ate) - double(t.DataVencimento)));
  std::string s = std::to_string(dias);
  if (s.size() > std::size_t(largura))
    throw Exception(std::string("O prazo de ") + prazo + " de " + s + " dias do título (Nosso Número: " +
                    t.NossoNumero + ") não cabe nas " + std::to_string(largura) + " posições do arquivo remessa");
  return N(s, largura);
}

// Return codes of the 240 layout. The same number can mean something else in Ocorrencia400: 2 is a
// confirmed registration here and a write-off there. Unlisted codes become
// toRetornoOutrasOcorrencias and do not stop the reading.
TTipoOcorrencia Ocorrencia240(int64_t c) {
  switch (c) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: case 30: return toRetornoRegistroRecusado;
    case 6: case 17: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 12: return toRetornoRecebimentoInstrucaoConcederAbatimento;
    case 13: return toRetornoRecebimentoInstrucaoCancelarAbatimento;
    case 14: return toRetornoRecebimentoInstrucaoAlterarVencimento;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 24: return toRetornoRetiradoDeCartorio;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoComandoRecusado;
    case 27: return toRetornoRecebimentoInstrucaoAlterarDados;
    case 28: return toRetornoDebitoTarifas;
    case 36: return toRetornoRecebimentoInstrucaoConcederDesconto;
    case 37: return toRetornoRecebimentoInstrucaoCancelarDesconto;
    case 43: return toRetornoProtestoOuSustacaoEstornado;
    case 44: return toRetornoBaixaOuLiquidacaoEstornada;
    case 45: return toRetornoDadosAlterados;
    default: return toRetornoOutrasOcorrencias;
  }
}

// Return codes of the 400 layout, not to be merged with those of Ocorrencia240. Several numbers
// fall on one occurrence: 21 and 22 are both a payment, and 2, 23 and 24 are all a write-off.
TTipoOcorrencia Ocorrencia400(int64_t c) {
  switch (c) {
    case 1: return toRetornoRegistroConfirmado;
    case 2: case 23: case 24: return toRetornoBaixado;
    case 3: return toRetornoAbatimentoConcedido;
    case 4: return toRetornoAbatimentoCancelado;
    case 5: return toRetornoVencimentoAlterado;
    case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 30: return toRetornoDadosAlterados;
    case 20: return toRetornoTituloEmSer;
    case 21: case 22: return toRetornoLiquidado;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoEncaminhadoACartorio;
    case 27: return toRetornoProtestoSustado;
    case 28: case 29: return toRetornoProtestoOuSustacaoEstornado;
    case 31: case 32: return toRetornoDebitoTarifas;
    case 33: return toRetornoBaixaOuLiquidacaoEstornada;
    case 99: return toRetornoRegistroRecusado;
    default: return toRetornoOutrasOcorrencias;
  }
}

// The flag selects the wording of the message and nothing else; the test is the same for both
// layouts.
void ExigeBanco(const TBoletoTitulo& t, bool cnab240) {
  if (N(t.Cedente.ContaBancaria.Banco.Codigo(), 3) == kCodigo) return;
  if (cnab240)
    throw Exception("O título (Nosso Número: " + t.NossoNumero + ") não pertence ao banco " + kCodigo + " (" + kNome + ")");
  throw Exception("Titulo não pertence ao banco " + kCodigo + " - " + kNome);
}

// ---- CNAB 240 ----

bool Remessa240(TBoletoCobranca& cob, std::vector<std::string>& r) {
  // Takes titulos[0] without a test, so the list must not be empty; GerarRemessaCaixa ensures it
  // before calling.
  const TBoletoTituloList& titulos = cob.Titulos();
  const TBoletoTitulo& primeiro = titulos[0];
  // The first title gives the payee and account of both headers, so its bank is checked before
  // they are built. The loop checks the bank of each title again.
  ExigeBanco(primeiro, true);
  const TBoletoCedente& ced = primeiro.Cedente;
  const TBoletoContaBancaria& conta = ced.ContaBancaria;
  // Two segments for each title plus four fixed records, the file and batch headers and their two
  // trailers: 3 titles make 10 records.
  r.reserve(std::size_t(titulos.Count()) * 2 + 4);

  // The file header sums to 240 with the account block at 53 to 72. Position 143 holds "1" for a
  // remittance, where Retorno240 demands '2', so a remittance given to the reader by mistake is
  // refused.
  r.push_back(RegistroCnab(kCodigo + "0000" + "0" + Brancos(9) + Inscricao240(ced.TipoInscricao) + NC(ced.NumeroCPFCGC, 14, "CPF/CNPJ do cedente") +
                      NC(ced.CodigoCedente, 16, "Código do cedente") + Brancos(4) + ContaCompleta(conta) + A(ced.Nome, 30) +
                      A("CAIXA ECONOMICA FEDERAL", 30) + Brancos(10) + "1" + DDMMAAAA(cob.DataArquivo) +
                      FormatDateTime("hhnnss", cob.DataArquivo) + N(std::to_string(cob.NumeroArquivo), 6) + "030" +
                      Zeros(5) + Brancos(20) +
                      (cob.TipoMovimento == tmRemessaTeste ? A("REMESSA-TESTE", 20) : Brancos(20)) + Brancos(29),
                  240));
  // The batch header repeats the payee, the file number and the date. Here the CPF/CNPJ takes 15
  // positions instead of 14, which moves the account block one position to the right, to 54 to 73.
  r.push_back(RegistroCnab(kCodigo + "0001" + "1" + "R" + "01" + "00" + "020" + " " + Inscricao240(ced.TipoInscricao) +
                      NC(ced.NumeroCPFCGC, 15, "CPF/CNPJ do cedente") + NC(ced.CodigoCedente, 16, "Código do cedente") + Brancos(4) + ContaCompleta(conta) +
                      A(ced.Nome, 30) + Brancos(40) + Brancos(40) + N(std::to_string(cob.NumeroArquivo), 8) +
                      DDMMAAAA(cob.DataArquivo) + Brancos(41),
                  240));

  for (int n = 0; n < titulos.Count(); ++n) {
    const TBoletoTitulo& t = titulos[n];
    ExigeBanco(t, true);
    std::string mov;
    if (!Movimento240(t.TipoOcorrencia, mov))
      throw Exception("Ocorrência inválida em remessa - Nosso número: " + t.NossoNumero +
                      " / Seu número: " + t.SeuNumero);
    const TBoletoContaBancaria& c = t.Cedente.ContaBancaria;

    std::string p;
    p.reserve(240);
    // Segments are numbered through the batch, two for each title: the title at index 0 has P as 1
    // and Q as 2, and the title at index 2 has 5 and 6. Both carry the same movement code.
    p += kCodigo + "0001" + "3" + N(std::to_string(2 * n + 1), 5) + "P" + " " + mov;
    p += ContaCompleta(c);
    p += Brancos(9);
    p += NC(t.NossoNumero, 11, "Nosso número") + "111" + EmissaoBoleto(t.EmissaoBoleto) + N(t.SeuNumero, 11) + Brancos(4);
    p += DDMMAAAA(t.DataVencimento) + CampoValor(t.ValorDocumento, 15) + "00000" + " ";
    p += Especie240(t.EspecieDocumento) + (t.AceiteDocumento == adSim ? "A" : "N") + DDMMAAAA(t.DataDocumento);
    // Both branches must add 24 positions, 1 for the code, 8 for the date and 15 for the amount,
    // or the rest of the segment would shift. Interest without a date sends zeros, since day zero
    // would be written as a date in 1899.
    if (t.ValorMoraJuros > 0)
      p += "1" + (t.DataMoraJuros == 0 ? Zeros(8) : DDMMAAAA(t.DataMoraJuros)) + CampoValor(t.ValorMoraJuros, 15);
    else
      p += "4" + Zeros(8) + Zeros(15);
    // The same 24 positions as for interest, but the absence of a discount is coded "0" and not
    // "4".
    if (t.ValorDesconto > 0)
      p += "1" + (t.DataDesconto == 0 ? Zeros(8) : DDMMAAAA(t.DataDesconto)) + CampoValor(t.ValorDesconto, 15);
    else
      p += "0" + Zeros(8) + Zeros(15);
    p += CampoValor(t.ValorIOF, 15) + CampoValor(t.ValorAbatimento, 15);
    p += A(t.SeuNumero, 25);
    // An unset protest date is zero and so falls before the due date, which gives "300", no
    // protest. Otherwise "1" is followed by two digits of days: due on day 45000 and protest on
    // day 45005 gives "105".
    if (t.DataVencimento >= t.DataProtesto)
      p += "300";
    else
      p += "1" + DiasEntre(t, t.DataProtesto, 2, "protesto");
    // The write-off term has one more digit than the protest term: 30 days after the due date
    // gives "1030", and a date not later than the due date gives "2000".
    if (t.DataVencimento >= t.DataBaixa)
      p += "2000";
    else
      p += "1" + DiasEntre(t, t.DataBaixa, 3, "baixa");
    p += "09" + Brancos(11);
    // The segment is moved out, so p must not be used after this line.
    r.push_back(RegistroCnab(std::move(p), 240));

    const TBoletoPessoa& s = t.Sacado;
    std::string q;
    q.reserve(240);
    // Segment Q carries the payer and must directly follow the P of its title; Retorno240 expects
    // the same closeness of U to T.
    q += kCodigo + "0001" + "3" + N(std::to_string(2 * n + 2), 5) + "Q" + " " + mov;
    q += InscricaoSacado240(s.TipoInscricao) + NC(s.NumeroCPFCGC, 15, "CPF/CNPJ do sacado") + A(s.Nome, 40) + A(Endereco(s.Endereco), 40);
    q += A(s.Endereco.Bairro, 15) + Z(s.Endereco.CEP, 8) + A(s.Endereco.Cidade, 15) + B(s.Endereco.Estado, 2);
    q += "0" + Zeros(15) + Brancos(71);
    r.push_back(RegistroCnab(std::move(q), 240));
  }

  // The batch trailer counts the records of the batch with its own header and trailer: 3 titles
  // give 6 segments + 2 = 8.
  r.push_back(RegistroCnab(kCodigo + "0001" + "5" + Brancos(9) + N(std::to_string(2 * titulos.Count() + 2), 6) + Zeros(6) +
                      Zeros(17) + Brancos(23) + Zeros(6) + Zeros(17) + Brancos(148),
                  240));
  // The file trailer counts all records, so it adds the file header and itself to the batch: 3
  // titles give 6 + 4 = 10. The "000001" before it is the number of batches, fixed because the
  // writer makes one.
  r.push_back(RegistroCnab(kCodigo + "9999" + "9" + Brancos(9) + "000001" + N(std::to_string(2 * titulos.Count() + 4), 6) +
                      Brancos(211),
                  240));
  return true;
}

// The checks go from the header to the batch and then to the end of the file, and all of them pass
// before a title is added. An error inside a detail comes later and leaves the titles already read
// in the list.
bool Retorno240(TBoletoCobranca& cob, const std::vector<LinhaRetorno>& linhas) {
  const LinhaRetorno& h = linhas.front();
  if (h.Tamanho() != 240) {
    cob.LayoutArquivo = laOutro;
    throw Exception("Tamanho de registro diferente de 240 bytes. Tamanho = " + std::to_string(h.Tamanho()) + " bytes");
  }
  // Set before the remaining checks, so a 240 file that is refused further down still leaves its
  // layout in the object.
  cob.LayoutArquivo = laCNAB240;
  if (h.Caractere(143) != '2')
    throw Exception(cob.NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB240");
  if (h.Texto(1, 3) != kCodigo) throw Exception("Este não é um retorno de cobrança do banco " + kCodigo + " - " + kNome);
  if (h.Caractere(8) != '0')
    throw Exception("Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240");
  // Four is the smallest whole file: two headers and two trailers. The check also keeps the
  // accesses to linhas[1] and to the second line from the end within bounds and on different
  // records. A file of exactly four lines is accepted and yields no titles.
  if (linhas.size() < 4)
    throw Exception("O arquivo retorno " + cob.NomeArquivo + " está incompleto: faltam o lote ou os registros trailer");
  const LinhaRetorno& lote = linhas[1];
  lote.ExigeTamanho(240);
  // The remittance writes "R01" at these positions; "T01" marks a batch of returned titles.
  if (lote.Texto(9, 11) != "T01") throw Exception("Este não é um lote de retorno de cobrança");
  // the file must end with the batch trailer and the file trailer: a file cut short is refused
  const LinhaRetorno& fimLote = linhas[linhas.size() - 2];
  const LinhaRetorno& fimArquivo = linhas.back();
  // Width is tested along with type, so a trailer that was itself cut is refused too. The message
  // gives the two line numbers to look at.
  if (fimArquivo.Tamanho() != 240 || fimArquivo.Caractere(8) != '9' || fimLote.Tamanho() != 240 ||
      fimLote.Caractere(8) != '5')
    throw Exception("O arquivo retorno " + cob.NomeArquivo + " está incompleto: as linhas " +
                    std::to_string(fimLote.Numero()) + " e " + std::to_string(fimArquivo.Numero()) +
                    " deveriam ser os registros trailer do lote (tipo 5) e do arquivo (tipo 9)");

  TBoletoTitulo modelo;  // the payee of the header, given to every title
  modelo.Cedente.TipoInscricao = InscricaoLida(h.Texto(18, 18), "1", "2");
  modelo.Cedente.NumeroCPFCGC = h.Texto(19, 32);
  modelo.Cedente.CodigoCedente = h.Texto(33, 48);
  auto& mc = modelo.Cedente.ContaBancaria;
  // The account block is read where Remessa240 writes it in its file header, 53 to 71; the
  // combined digit at 72 is not read.
  mc.CodigoAgencia = h.Texto(53, 57);
  mc.DigitoAgencia = h.Texto(58, 58);
  mc.NumeroConta = h.Texto(59, 70);
  mc.DigitoConta = h.Texto(71, 71);
  mc.Banco.SetCodigo(h.Texto(1, 3));
  modelo.Cedente.Nome = h.Aparado(73, 102);
  // The date and number come from the batch header, at the positions where Remessa240 writes them
  // in its own batch header.
  cob.DataArquivo = lote.DataDDMMAAAA(192, "DataArquivo");
  cob.NumeroArquivo = int(lote.Inteiro(184, 191, "NumeroArquivo", true));

  // One object serves all titles, so whatever a title might lack has to be reset inside the loop.
  TBoletoTitulo t;
  std::size_t i = 2;
  // Starts after the two headers and stops before the two trailers: with 8 lines it walks indexes
  // 2 to 5. The index moves inside the body because a title takes one or two lines.
  while (i + 2 < linhas.size()) {
    const LinhaRetorno& l = linhas[i];
    l.ExigeTamanho(240);
    if (l.Caractere(8) != '3') l.Erro(std::string("tipo de registro '") + l.Caractere(8) + "' no lugar de um detalhe (3)");
    char seg = l.Caractere(14);
    // The branch for T consumes the U that follows it, so a U met here has no T directly before
    // it. It is refused, since its amounts could not be tied to a title.
    if (seg == 'U') l.Erro("segmento U sem o segmento T do seu título");
    if (seg != 'T') {  // segments that this reader does not use
      ++i;
      continue;
    }
    // Restores the payee from the header for each title; the fields after it come from the
    // segment.
    t.Cedente.Assign(modelo.Cedente);
    t.TipoOcorrencia = Ocorrencia240(l.Inteiro(16, 17, "TipoOcorrencia"));
    t.NossoNumero = l.Texto(47, 56);
    t.SeuNumero = l.Texto(59, 69);
    t.DataVencimento = l.DataDDMMAAAA(74, "DataVencimento");
    t.ValorDocumento = l.Valor(82, 96, "ValorDocumento");
    t.Sacado.TipoInscricao = InscricaoLida(l.Texto(133, 133), "1", "2");
    t.Sacado.NumeroCPFCGC = l.Texto(134, 148);
    t.Sacado.Nome = l.Aparado(149, 188);
    t.ValorDespesaCobranca = l.Valor(199, 213, "ValorDespesaCobranca");
    t.MotivoRejeicaoComando = l.Texto(214, 223);
    // what segment U brings belongs to this title only: a T without its U has none of it
    t.ValorMoraJuros = t.ValorDesconto = t.ValorAbatimento = t.ValorIOF = 0;
    t.ValorOutrasDespesas = t.ValorOutrosCreditos = 0;
    t.DataCredito = 0;
    ++i;
    // When T is the last detail, linhas[i] is already the batch trailer, so the type is tested
    // along with the letter. A T followed by anything but U is kept, with the zeros set above.
    if (i < linhas.size() && linhas[i].Caractere(8) == '3' && linhas[i].Caractere(14) == 'U') {
      const LinhaRetorno& u = linhas[i];
      u.ExigeTamanho(240);
      t.ValorMoraJuros = u.Valor(18, 32, "ValorMoraJuros");
      t.ValorDesconto = u.Valor(33, 47, "ValorDesconto");
      t.ValorAbatimento = u.Valor(48, 62, "ValorAbatimento");
      t.ValorIOF = u.Valor(63, 77, "ValorIOF");
      t.ValorOutrasDespesas = u.Valor(108, 122, "ValorOutrasDespesas", true);
      t.ValorOutrosCreditos = u.Valor(123, 137, "ValorOutrosCreditos", true);
      t.DataCredito = u.DataDDMMAAAA(146, "DataCredito");
      ++i;
    }
    // Reached once for each T, after its U was read if there was one, so the title is complete
    // when it is added.
    cob.Titulos().Add(t);
  }
  return true;
}

// ---- CNAB 400 ----

std::string TextoInstrucoes(const std::vector<std::string>& linhas) {
  std::string s;
  // Each instruction ends in two characters that the loop below turns into blanks: "A" and "B"
  // become "A  B  ". An empty list gives an empty text.
  for (const auto& l : linhas) s += l + "\r\n";
  // Works on the joined text, so a line break inside an instruction is replaced as well. One left
  // in place would split the record into two lines in the file.
  for (char& ch : s)
    if (ch == '\r' || ch == '\n') ch = ' ';
  return s;
}

// Like Remessa240, needs a list with at least one title, which GerarRemessaCaixa ensures.
bool Remessa400(TBoletoCobranca& cob, std::vector<std::string>& r) {
  const TBoletoTituloList& titulos = cob.Titulos();
  const TBoletoTitulo& primeiro = titulos[0];
  const TBoletoCedente& ced = primeiro.Cedente;
  const TBoletoContaBancaria& conta = ced.ContaBancaria;
  r.reserve(std::size_t(titulos.Count()) + 2);
  // Agency, account and digit take 27 to 42 here, with 11 positions for the account where Itaú has
  // 5. The file number goes at 390 to 394, just before the record number, and Retorno400 reads it
  // from the same place.
  r.push_back(RegistroCnab("01REMESSA01" + A("COBRANCA", 15) + NC(conta.CodigoAgencia, 4, "Agência") + NC(conta.NumeroConta, 11, "Conta") +
                      A(conta.DigitoConta, 1) + Brancos(4) + A(ced.Nome, 30) + N(conta.Banco.Codigo(), 3) +
                      A("C ECON FEDERAL", 15) + DDMMAA(cob.DataArquivo) + Brancos(289) +
                      N(std::to_string(cob.NumeroArquivo), 5) + "000001",
                  400));
  for (int n = 0; n < titulos.Count(); ++n) {
    const TBoletoTitulo& t = titulos[n];
    // Also covers the first title, whose data is already in the header: a wrong bank there raises
    // before the function returns.
    ExigeBanco(t, false);
    const TBoletoContaBancaria& c = t.Cedente.ContaBancaria;
    const TBoletoPessoa& s = t.Sacado;
    std::string d;
    d.reserve(400);
    d += "1" + Inscricao400(t.Cedente.TipoInscricao) + NC(t.Cedente.NumeroCPFCGC, 14, "CPF/CNPJ do cedente");
    d += NC(c.CodigoAgencia, 4, "Agência") + NC(c.NumeroConta, 11, "Conta") + A(c.DigitoConta, 1) + Brancos(2) + "00";
    // The number of the title takes 63 to 72 and its check digit, computed by the title itself,
    // 73. Retorno400 reads back the ten digits without the check digit.
    d += A(t.SeuNumero, 25) + NC(t.NossoNumero, 10, "Nosso número") + N(t.CalcularDigitoNossoNumero(), 1) + Brancos(3);
    // The instructions share a field of 30 positions, 77 to 106, so a long text does not go out
    // whole.
    d += A(TextoInstrucoes(t.Instrucoes), 30) + NC(t.Carteira, 2, "Carteira") + "01" + A(t.SeuNumero, 10);
    d += DDMMAA(t.DataVencimento) + CampoValor(t.ValorDocumento, 13) + N(c.Banco.Codigo(), 3) + "00000" + "09" + "N";
    d += DDMMAA(t.DataDocumento) + Brancos(4) + Zeros(58);
    d += Inscricao400(s.TipoInscricao) + NC(s.NumeroCPFCGC, 14, "CPF/CNPJ do sacado") + A(s.Nome, 40) + A(Endereco(s.Endereco), 40);
    d += A(s.Endereco.Bairro, 12) + Z(s.Endereco.CEP, 8) + A(s.Endereco.Cidade, 15) + B(s.Endereco.Estado, 2);
    // The last field is the record number: the header is 1, so the title at index n is n + 2.
    d += Zeros(16) + Brancos(22) + "0000" + "1" + N(std::to_string(n + 2), 6);
    r.push_back(RegistroCnab(std::move(d), 400));
  }
  // The trailer follows the last detail: with 3 titles it is record 5.
  r.push_back(RegistroCnab("9" + Brancos(393) + N(std::to_string(titulos.Count() + 2), 6), 400));
  return true;
}

// Sets the layout first and then checks the identification, the bank and the trailer, so a file
// refused by these checks adds no titles.
bool Retorno400(TBoletoCobranca& cob, const std::vector<LinhaRetorno>& linhas) {
  const LinhaRetorno& h = linhas.front();
  if (h.Tamanho() != 400) {
    cob.LayoutArquivo = laOutro;
    throw Exception("Tamanho de registro diferente de 400 bytes. Tamanho = " + std::to_string(h.Tamanho()) + " bytes");
  }
  cob.LayoutArquivo = laCNAB400;
  if (h.Texto(1, 19) != "02RETORNO01COBRANCA")
    throw Exception(cob.NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB400");
  if (h.Texto(77, 79) != kCodigo) throw Exception("Este não é um retorno de cobrança do banco " + kCodigo + " - " + kNome);
  ExigeTrailer400(cob, linhas);
  std::string banco = h.Texto(77, 79);
  std::string nomeCedente = h.Aparado(47, 76);
  cob.DataArquivo = h.DataDDMMAA(95, "DataArquivo");
  // The file number is at 390 to 394 in this bank's header; the Itaú reader takes its own from 109
  // to 113, so the two header readings cannot be shared.
  cob.NumeroArquivo = int(h.Inteiro(390, 394, "NumeroArquivo", true));

  // As in the Itaú reader, one object is filled again for each detail, so each field below must be
  // set without conditions.
  TBoletoTitulo t;
  ParaCadaDetalhe400(linhas, [&](const LinhaRetorno& l) {
    LerCedente400(l, t);
    auto& c = t.Cedente.ContaBancaria;
    c.NumeroConta = l.Texto(22, 32);
    c.DigitoConta = l.Texto(33, 33);
    c.Banco.SetCodigo(banco);
    t.SeuNumero = l.Texto(38, 62);
    t.NossoNumero = l.Texto(63, 72);
    // The occurrence has three digits at 80 to 82, so "021" is read as 21, a payment. The same
    // three characters are then kept as text in MotivoRejeicaoComando.
    t.TipoOcorrencia = Ocorrencia400(l.Inteiro(80, 82, "TipoOcorrencia"));
    t.MotivoRejeicaoComando = l.Texto(80, 82);
    t.Carteira = l.Texto(107, 108);
    t.ValorDocumento = l.Valor(153, 165, "ValorDocumento");
    LerEncargos400(l, t);
    // The credit date starts at 294, two positions before Itaú's, which is why it is read here and
    // not in LerEncargos400.
    t.DataCredito = l.DataDDMMAA(294, "DataCredito");
    t.Sacado.Nome = l.Texto(325, 354);
    t.Cedente.Nome = nomeCedente;
    cob.Titulos().Add(t);
  });
  return true;
}

}  // namespace

// Returns false, without an exception, when the layout is laOutro; Remessa then keeps what it
// held, because the test comes before the clear.
bool GerarRemessaCaixa(TBoletoCobranca& ACobranca, std::vector<std::string>& Remessa) {
  if (ACobranca.LayoutArquivo == laOutro) return false;
  Remessa.clear();
  // Both writers take the first title for their headers without testing for it, so this check has
  // to stay ahead of them.
  if (ACobranca.Titulos().Count() == 0)
    throw Exception("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
  // Any layout other than laCNAB240 that gets this far is written as CNAB 400.
  return ACobranca.LayoutArquivo == laCNAB240 ? Remessa240(ACobranca, Remessa) : Remessa400(ACobranca, Remessa);
}

// The width of the first line chooses the reader, whatever LayoutArquivo held before; the reader
// then stores the layout it found. The titles of an earlier reading are cleared first, so they are
// gone even if the file is refused.
bool LerRetornoCaixa(TBoletoCobranca& ACobranca, const std::vector<std::string>& Retorno) {
  ACobranca.Titulos().Clear();
  std::vector<LinhaRetorno> linhas = LinhasRetorno(Retorno);
  if (linhas.empty()) throw Exception("O retorno está vazio. Não há dados para processar");
  int tamanho = linhas.front().Tamanho();
  if (tamanho == 240) return Retorno240(ACobranca, linhas);
  if (tamanho == 400) return Retorno400(ACobranca, linhas);
  // Marks the layout as unknown before raising, so the object does not keep the one of an earlier
  // file.
  ACobranca.LayoutArquivo = laOutro;
  throw Exception("Tamanho de registro inválido: " + std::to_string(tamanho));
}

}  // namespace vs::banking
