// The title list and the collection batch: remittance and return files through the rule of the
// bank, and the batch's plain-text report.
#include <filesystem>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "src/banking/BoletoBancos.h"
#include "src/banking/BoletoCobranca.h"
#include "src/banking/BoletoTexto.h"

using vs::banking::Fmt;

// ---- title list ----

void TBoletoTituloList::CheckIndex(int Index, bool forInsert) const {
  // An insert may also point one past the end, which appends, so its limit is Count() where a
  // lookup stops at Count() - 1. With three titles, inserting accepts 0 to 3 and reading accepts 0
  // to 2. On an empty list the lookup limit is -1, so every read throws.
  int limite = forInsert ? Count() : Count() - 1;
  if (Index < 0 || Index > limite) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

// The list stores a new object filled through Assign; the caller's title never enters the list and
// stays the caller's. The result is the position of the new entry, 0 for the first one.
int TBoletoTituloList::Add(const TBoletoTitulo& ATitulo) {
  auto t = std::make_unique<TBoletoTitulo>();
  t->Assign(ATitulo);
  items_.push_back(std::move(t));
  return Count() - 1;
}

// Takes over the pointer, unlike Add. The unique_ptr is built before the index check, so a bad
// index throws and also destroys the title: the caller must not delete or use ATitulo after a
// failed call.
void TBoletoTituloList::Insert(int Index, TBoletoTitulo* ATitulo) {
  std::unique_ptr<TBoletoTitulo> dono(ATitulo);
  CheckIndex(Index, true);
  items_.insert(items_.begin() + Index, std::move(dono));
}

// Replaces the entry and destroys the title that was there, so pointers to the old one dangle.
// Ownership passes at the call, before the index is checked, as in Insert.
void TBoletoTituloList::SetItem(int Index, TBoletoTitulo* ATitulo) {
  std::unique_ptr<TBoletoTitulo> dono(ATitulo);
  CheckIndex(Index);
  // Putting a title back into its own slot would leave two owners for one object. Releasing the
  // temporary owner keeps the slot's ownership as it was and avoids a double delete.
  if (items_[std::size_t(Index)].get() == ATitulo) {
    dono.release();
    return;
  }
  items_[std::size_t(Index)] = std::move(dono);
}

// The reference points at the title the list owns; it lives until that entry is replaced, removed
// or cleared. The list being const does not make the title const.
TBoletoTitulo& TBoletoTituloList::GetItem(int Index) const {
  CheckIndex(Index);
  return *items_[std::size_t(Index)];
}

// Compares addresses, not contents: a title that was copied in through Add is not found by the
// address of the original.
int TBoletoTituloList::IndexOf(const TBoletoTitulo* ATitulo) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[std::size_t(i)].get() == ATitulo) return i;
  return -1;
}

// Erasing the entry destroys the title, so ATitulo is dangling after a successful call. The result
// is the position it had, and later titles move down by one; -1 means it was not in the list and
// nothing changed.
int TBoletoTituloList::Remove(TBoletoTitulo* ATitulo) {
  int i = IndexOf(ATitulo);
  if (i >= 0) items_.erase(items_.begin() + i);
  return i;
}

// ---- batch ----

bool TBoletoCobranca::GerarRemessa() {
  if (titulos_.Count() == 0)
    throw Exception("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
  // A batch last used for reading still carries a return type. Anything but the two remittance
  // types becomes tmRemessa, and the test type is kept.
  if (TipoMovimento != tmRemessa && TipoMovimento != tmRemessaTeste) TipoMovimento = tmRemessa;
  // The first title alone picks the bank for the whole batch; the banks of the other titles are
  // not compared here. The emptiness check above is what makes index 0 valid.
  std::string codigo = FormataCampo(titulos_[0].Cedente.ContaBancaria.Banco.Codigo(), 3, false, '0');
  const TBoletoBancoClasse* c = ProcurarClasseBanco("TBoletoBanco" + codigo);
  if (!c) throw Exception(Fmt("Processamento de arquivos remessa / retorno para o banco %s não está disponível", codigo));
  // A bank can be registered without this operation. The entry is a pointer that may be null, so
  // it is tested before the call and gets its own message.
  if (!c->GerarRemessa) throw Exception(Fmt("A geração de arquivo remessa para o banco %s não está disponível", codigo));
  std::vector<std::string> linhas;
  bool ok = c->GerarRemessa(*this, linhas);
  // The file is written only after the bank's rule reports success. On false, NomeArquivo is not
  // touched and the lines are dropped.
  if (ok) vs::banking::SaveTextLines(NomeArquivo, linhas);
  return ok;
}

bool TBoletoCobranca::LerRetorno() {
  // The old titles go first, so the list is already empty when any of the later checks throws or
  // returns false.
  titulos_.Clear();
  // With an error_code the check does not throw: a path that cannot be examined gives false and
  // ends in the same "not found" message.
  std::error_code ec;
  if (!std::filesystem::exists(NomeArquivo, ec))
    throw Exception(Fmt("O arquivo %s não foi localizado", NomeArquivo));
  std::vector<std::string> linhas = vs::banking::LoadTextLines(NomeArquivo);
  // Two lines or fewer leave no room for a title between the first and last records. This is
  // reported as false, not as an exception, and layout and movement type keep their earlier
  // values.
  if (linhas.size() <= 2) return false;

  // The record length is counted in characters, because accented letters take two bytes in UTF-8.
  // A 240-column line with three such letters has 243 bytes and would match neither layout if
  // bytes were counted. The columns are cut from the decoded text for the same reason.
  std::size_t tamanho = vs::banking::Utf8Length(linhas[0]);
  std::u32string primeira = vs::banking::DecodeUtf8(linhas[0]);
  std::string codigo;
  if (tamanho == 240) {
    // The layout is set from the length alone, before the header is checked, so it stays changed
    // even if the next test throws.
    LayoutArquivo = laCNAB240;
    // Indexes are zero-based: 142 is column 143 of the header, where CNAB240 marks a return file
    // with 2.
    if (primeira[142] != U'2')
      throw Exception(NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB240");
    codigo = vs::banking::EncodeUtf8(primeira.substr(0, 3));
  } else if (tamanho == 400) {
    LayoutArquivo = laCNAB400;
    if (vs::banking::EncodeUtf8(primeira.substr(0, 19)) != "02RETORNO01COBRANCA")
      throw Exception(NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB400");
    // In the 400-column header the bank code sits in columns 77 to 79, while the 240-column one
    // has it in columns 1 to 3.
    codigo = vs::banking::EncodeUtf8(primeira.substr(76, 3));
  } else {
    LayoutArquivo = laOutro;
    throw Exception(NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400");
  }
  // Set once the header is accepted and before the bank is looked up, so the bank's rule already
  // sees a return batch. It stays set if the lookup fails.
  TipoMovimento = tmRetorno;

  const TBoletoBancoClasse* c = ProcurarClasseBanco("TBoletoBanco" + codigo);
  if (!c) throw Exception(Fmt("Processamento de arquivos remessa / retorno para o banco %s não está disponível", codigo));
  if (!c->LerRetorno) throw Exception(Fmt("O processamento de arquivo retorno do banco %s não está disponível", codigo));
  // The bank's rule receives the whole file, header included, together with the batch, and its
  // result is passed on unchanged.
  return c->LerRetorno(*this, linhas);
}

// Supplies the occurrence text of each title in the report.
std::string TipoOcorrenciaToDescricao(TTipoOcorrencia ATipo) {
  switch (ATipo) {
    case toRemessaRegistrar: return "Registrar o título no banco";
    case toRemessaBaixar: return "Baixar o título no banco";
    case toRemessaDebitarEmConta: return "Debitar em conta";
    case toRemessaConcederAbatimento: return "Conceder abatimento";
    case toRemessaCancelarAbatimento: return "Cancelar abatimento";
    case toRemessaConcederDesconto: return "Conceder desconto";
    case toRemessaCancelarDesconto: return "Cancelar desconto";
    case toRemessaAlterarVencimento: return "Alterar vencimento";
    case toRemessaProtestar: return "Protestar o título";
    case toRemessaCancelarInstrucaoProtesto: return "Cancelar instrução de protesto";
    case toRemessaDispensarJuros: return "Dispensar juros";
    case toRemessaAlterarNomeEnderecoSacado: return "Alterar nome e endereço do sacado";
    case toRemessaOutrasOcorrencias: return "Outras ocorrências de remessa";
    case toRetornoRegistroConfirmado: return "Registro do título foi confirmado";
    case toRetornoRegistroRecusado: return "Registro do título foi recusado";
    case toRetornoComandoRecusado: return "Comando recusado";
    case toRetornoLiquidado: return "O título foi liquidado";
    case toRetornoBaixado: return "O título foi baixado";
    case toRetornoRecebimentoInstrucaoBaixar: return "Recebimento de instrução para baixar título";
    case toRetornoBaixaOuLiquidacaoEstornada: return "Baixa / liquidação estornada";
    case toRetornoTituloEmSer: return "Título em ser";
    case toRetornoRecebimentoInstrucaoConcederAbatimento: return "Recebimento de instrução para conceder abatimento";
    case toRetornoAbatimentoConcedido: return "Abatimento concedido";
    case toRetornoRecebimentoInstrucaoCancelarAbatimento: return "Recebimento de instrução para cancelar abatimento";
    case toRetornoAbatimentoCancelado: return "Abatimento cancelado";
    case toRetornoRecebimentoInstrucaoConcederDesconto: return "Recebimento de instrução para conceder desconto";
    case toRetornoDescontoConcedido: return "Desconto concedido";
    case toRetornoRecebimentoInstrucaoCancelarDesconto: return "Recebimento de instrução para cancelar desconto";
    case toRetornoDescontoCancelado: return "Desconto cancelado";
    case toRetornoRecebimentoInstrucaoAlterarDados: return "Recebimento de instrução para alterar dados";
    case toRetornoDadosAlterados: return "Dados alterados";
    case toRetornoRecebimentoInstrucaoAlterarVencimento: return "Recebimento de instrução para alterar vencimento";
    case toRetornoVencimentoAlterado: return "Vencimento alterado";
    case toRetornoRecebimentoInstrucaoProtestar: return "Recebimento de instrução para protestar título";
    case toRetornoProtestado: return "Título protestado";
    case toRetornoRecebimentoInstrucaoSustarProtesto: return "Recebimento de instrução para sustar protesto";
    case toRetornoProtestoSustado: return "Protesto sustado";
    case toRetornoDebitoEmConta: return "Debitado em conta";
    case toRetornoRecebimentoInstrucaoAlterarNomeSacado: return "Recebimento de instrução para alterar nome do sacado";
    case toRetornoNomeSacadoAlterado: return "Nome do sacado alterado";
    case toRetornoRecebimentoInstrucaoAlterarEnderecoSacado: return "Recebimento instrução para alterar endereço do sacado";
    case toRetornoEnderecoSacadoAlterado: return "Endereço do sacado alterado";
    case toRetornoEncaminhadoACartorio: return "Título encaminhado para cartório";
    case toRetornoRetiradoDeCartorio: return "Título retirado do cartório";
    case toRetornoRecebimentoInstrucaoDispensarJuros: return "Recebimento de instrucão para dispensar juros";
    case toRetornoJurosDispensados: return "Juros dispensados";
    case toRetornoManutencaoTituloVencido: return "Manutenção de título vencido";
    case toRetornoRecebimentoInstrucaoAlterarTipoCobranca: return "Recebimento de instrução para alterar tipo de cobrança";
    case toRetornoTipoCobrancaAlterado: return "Tipo de cobrança alterado";
    case toRetornoDespesasProtesto: return "Despesas com protesto";
    case toRetornoDespesasSustacaoProtesto: return "Despesas com sustação de protesto";
    case toRetornoProtestoOuSustacaoEstornado: return "Protesto ou sustação estornado";
    case toRetornoDebitoTarifas: return "Débito de tarifas";
    case toRetornoOutrasOcorrencias: return "Outra ocorrência de retorno";
    // A value without a case ends up here, so an occurrence type added to the enum needs its own
    // line above to be named in the report.
    default: return "Outra ocorrência não identificada";
  }
}

// ---- report ----

namespace {

// Groups thousands and shows two decimals, with at least one digit before the separator, so half a
// unit prints with a leading zero.
std::string Valor(double v) { return FormatFloat("#,##0.00", v); }

// Used for both the cedente and the sacado. The name line is added in all cases; the address and
// bank lines depend on having content. An inscription of another type is printed raw, as no mask
// fits it.
void Pessoa(std::vector<std::string>& r, const TBoletoPessoa& p) {
  switch (p.TipoInscricao) {
    case tiPessoaFisica:
      r.push_back(" Nome / CPF      : " + p.Nome + " / " + AplicaMascara("!###\\.###\\.###\\.###\\-##;0; ", p.NumeroCPFCGC));
      break;
    case tiPessoaJuridica:
      r.push_back(" Nome / CNPJ     : " + p.Nome + " / " + AplicaMascara("!##\\.###\\.###\\/####\\-##;0; ", p.NumeroCPFCGC));
      break;
    default:
      r.push_back(" Nome / Inscrição: " + p.Nome + " / " + p.NumeroCPFCGC);
  }
  const TBoletoEndereco& e = p.Endereco;
  // eight CEP positions: a seven-position mask would drop the last digit
  if (!Trim(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + e.Estado.str() + e.CEP.str()).empty())
    r.push_back(" Endereço        : " + e.Rua + " " + e.Numero + " " + e.Complemento + " - " + e.Bairro + " - " +
                e.Cidade + " - " + e.Estado.str() + " - " + AplicaMascara("#####\\-###;0; ", e.CEP.str()));
  // The bank code alone decides this line: an agency or account without a bank code is not
  // printed.
  const TBoletoContaBancaria& c = p.ContaBancaria;
  if (!Trim(c.Banco.Codigo()).empty())
    r.push_back(" Banco/Ag./Conta : " + c.Banco.Codigo() + "-" + c.Banco.Digito() + " - " + c.Banco.Nome() + " / " +
                Trim(c.CodigoAgencia) + " / " + Trim(c.NumeroConta) + "-" + Trim(c.DigitoConta));
}

}  // namespace

// Builds the report in memory and changes nothing in the batch. Fixed lines are always pushed,
// while optional ones go through the three helpers below, which drop empty values.
std::vector<std::string> TBoletoCobranca::GerarRelatorio() const {
  std::vector<std::string> r;
  const std::string regua(80, '=');
  r.push_back(regua);
  r.push_back("");
  r.push_back("Nome do arquivo  : " + NomeArquivo);
  r.push_back("Número do arquivo: " + std::to_string(NumeroArquivo));
  r.push_back("Data do arquivo  : " + DateTimeToStr(DataArquivo));
  r.push_back(LayoutArquivo == laCNAB240   ? "Layout do arquivo: CNAB240"
              : LayoutArquivo == laCNAB400 ? "Layout do arquivo: CNAB400"
                                           : "Layout do arquivo: Outro");
  switch (TipoMovimento) {
    case tmRemessa: r.push_back("Tipo de movimento: Remessa"); break;
    case tmRetorno: r.push_back("Tipo de movimento: Retorno"); break;
    case tmRemessaTeste: r.push_back("Tipo de movimento: Remessa - Teste"); break;
    case tmRetornoTeste: r.push_back("Tipo de movimento: Retorno - Teste"); break;
    default: r.push_back("Tipo de movimento: Outro");
  }
  r.push_back("");
  r.push_back(regua);

  // The trimmed text only decides whether the line appears; the value itself is printed with its
  // spaces.
  auto texto = [&](const char* rotulo, const std::string& v) {
    if (!Trim(v).empty()) r.push_back(rotulo + v);
  };
  // A TDateTime of zero stands for "no date".
  auto data = [&](const char* rotulo, TDateTime d) {
    if (d != 0) r.push_back(rotulo + DateToStr(d));
  };
  // Zero and negative amounts are left out.
  auto valor = [&](const char* rotulo, double v) {
    if (v > 0) r.push_back(rotulo + Valor(v));
  };

  for (int i = 0; i < titulos_.Count(); ++i) {
    const TBoletoTitulo& t = titulos_[i];
    r.push_back("");
    r.push_back("Tipo ocorrência  : " + TipoOcorrenciaToDescricao(t.TipoOcorrencia));
    texto("Motivo rejeição  : ", t.MotivoRejeicaoComando);
    texto("Seu número       : ", t.SeuNumero);
    if (!Trim(t.NossoNumero).empty()) {
      std::string nn = t.NossoNumero;
      // The check digit is computed and joined only when the account asks for it with the value 1.
      if (t.Cedente.ContaBancaria.ImprimirDigitoBoleto == 1) nn += "-" + t.DigitoNossoNumero();
      r.push_back("Nosso número     : " + nn);
    }
    texto("Carteira         : ", t.Carteira);
    texto("Número documento : ", t.NumeroDocumento);
    data("Data documento   : ", t.DataDocumento);
    data("Data vencimento  : ", t.DataVencimento);
    data("Data ocorrência  : ", t.DataOcorrencia);
    data("Data crédito     : ", t.DataCredito);
    // Pushed directly and not through the helper, so a title of zero still shows its amount.
    r.push_back("Valor documento  : " + Valor(t.ValorDocumento));
    valor("Despesa cobrança : ", t.ValorDespesaCobranca);
    data("Abatimento até   : ", t.DataAbatimento);
    valor("Valor abatimento : ", t.ValorAbatimento);
    // A date turns the amount into a daily discount with its limit, and the label changes with it.
    // The interest block below follows the same pattern.
    if (t.ValorDesconto > 0) {
      if (t.DataDesconto != 0) {
        r.push_back("Desconto até     : " + DateToStr(t.DataDesconto));
        r.push_back("Vr. desconto/dia : " + Valor(t.ValorDesconto));
      } else {
        r.push_back("Valor desconto   : " + Valor(t.ValorDesconto));
      }
    }
    if (t.ValorMoraJuros > 0) {
      if (t.DataMoraJuros != 0) {
        r.push_back("Juros a partir de: " + DateToStr(t.DataMoraJuros));
        r.push_back("Valor juros/dia  : " + Valor(t.ValorMoraJuros));
      } else {
        r.push_back("Valor mora/juros : " + Valor(t.ValorMoraJuros));
      }
    }
    valor("Outros acréscimos: ", t.ValorOutrosCreditos);
    valor("Valor IOF        : ", t.ValorIOF);
    // The net credit appears only when a credit date exists. A title of 100.00 with 2.50 charged
    // for collection, 5.00 discount, 1.00 interest and nothing else gives 93.50.
    if (t.DataCredito != 0)
      r.push_back("Valor do crédito : " +
                  Valor(t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento - t.ValorDesconto +
                        t.ValorMoraJuros + t.ValorOutrosCreditos - t.ValorOutrasDespesas));
    data("Protestar em     : ", t.DataProtesto);
    data("Baixar em        : ", t.DataBaixa);
    r.push_back("CEDENTE");
    Pessoa(r, t.Cedente);
    if (!Trim(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente).empty())
      r.push_back(" Código cedente  : " + Trim(t.Cedente.CodigoCedente) + "-" + Trim(t.Cedente.DigitoCodigoCedente));
    r.push_back("SACADO");
    Pessoa(r, t.Sacado);
    // All instructions are joined into one string and pushed as one element, so a single entry of
    // the result can hold several printed lines.
    std::string instrucoes;
    for (const auto& l : t.Instrucoes) instrucoes += l + "\r\n";
    if (!Trim(instrucoes).empty()) {
      r.push_back("<INSTRUÇÕES>     :");
      r.push_back(instrucoes);
    }
    r.push_back("");
    r.push_back(std::string(80, '-'));
  }
  return r;
}
