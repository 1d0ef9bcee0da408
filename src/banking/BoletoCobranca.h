// The boleto kit's model: one title with its parties, accounts and banks, its bar code and typed
// line, the title list and the collection batch that writes remittance files and reads return
// files through the rule of the title's bank.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "src/banking/BoletoRotinas.h"
#include "src/banking/PixBoleto.h"

enum TTipoInscricao { tiPessoaFisica, tiPessoaJuridica, tiOutro };
enum TAceiteDocumento { adSim, adNao };
enum TImprimeComprovanteEntrega { aSim, aNao };
enum TImprimeFichaRegistro { tSim, tNao };
enum TEmissaoBoleto { ebBancoEmite, ebClienteEmite, ebBancoReemite, ebBancoNaoReemite };

enum TEspecieDocumento {
  edAluguel, edApoliceSeguro, edCheque, edContrato, edContribuicaoConfederativa, edCosseguros,
  edDividaAtivaEstado, edDividaAtivaMunicipio, edDividaAtivaUniao, edDuplicataMercantil,
  edDuplicataMercantialIndicacao, edDuplicataRural, edDuplicataServico, edDuplicataServicoIndicacao,
  edFatura, edLetraCambio, edMensalidadeEscolar, edNotaCreditoComercial, edNotaCreditoExportacao,
  edNotaCreditoIndustrial, edNotaCreditoRural, edNotaDebito, edNotaPromissoria, edNotaPromissoriaRural,
  edNotaSeguro, edOutros, edParcelaConsorcio, edRecibo, edTriplicataMercantil, edTriplicataServico,
  edWarrant
};

enum TTipoOcorrencia {
  toRemessaRegistrar, toRemessaBaixar, toRemessaDebitarEmConta, toRemessaConcederAbatimento,
  toRemessaCancelarAbatimento, toRemessaConcederDesconto, toRemessaCancelarDesconto,
  toRemessaAlterarVencimento, toRemessaProtestar, toRemessaCancelarInstrucaoProtesto,
  toRemessaDispensarJuros, toRemessaAlterarNomeEnderecoSacado, toRemessaAlterarNumeroControle,
  toRemessaOutrasOcorrencias, toRetornoRegistroConfirmado, toRetornoRegistroRecusado,
  toRetornoComandoRecusado, toRetornoLiquidado, toRetornoLiquidadoEmCartorio,
  toRetornoLiquidadoParcialmente, toRetornoLiquidadoSaldoRestante, toRetornoLiquidadoSemRegistro,
  toRetornoLiquidadoPorConta, toRetornoBaixaSolicitada, toRetornoBaixado, toRetornoBaixadoPorDevolucao,
  toRetornoBaixadoFrancoPagamento, toRetornoBaixaPorProtesto, toRetornoRecebimentoInstrucaoBaixar,
  toRetornoBaixaOuLiquidacaoEstornada, toRetornoTituloEmSer,
  toRetornoRecebimentoInstrucaoConcederAbatimento, toRetornoAbatimentoConcedido,
  toRetornoRecebimentoInstrucaoCancelarAbatimento, toRetornoAbatimentoCancelado,
  toRetornoRecebimentoInstrucaoConcederDesconto, toRetornoDescontoConcedido,
  toRetornoRecebimentoInstrucaoCancelarDesconto, toRetornoDescontoCancelado,
  toRetornoRecebimentoInstrucaoAlterarDados, toRetornoDadosAlterados,
  toRetornoRecebimentoInstrucaoAlterarVencimento, toRetornoVencimentoAlterado,
  toRetornoAlteracaoDadosNovaEntrada, toRetornoAlteracaoDadosBaixa,
  toRetornoRecebimentoInstrucaoProtestar, toRetornoProtestado,
  toRetornoRecebimentoInstrucaoSustarProtesto, toRetornoProtestoSustado,
  toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, toRetornoDebitoEmConta,
  toRetornoRecebimentoInstrucaoAlterarNomeSacado, toRetornoNomeSacadoAlterado,
  toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, toRetornoEnderecoSacadoAlterado,
  toRetornoEncaminhadoACartorio, toRetornoRetiradoDeCartorio,
  toRetornoRecebimentoInstrucaoDispensarJuros, toRetornoJurosDispensados,
  toRetornoManutencaoTituloVencido, toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
  toRetornoTipoCobrancaAlterado, toRetornoDespesasProtesto, toRetornoDespesasSustacaoProtesto,
  toRetornoDebitoCustasAntecipadas, toRetornoCustasCartorioDistribuidor, toRetornoCustasEdital,
  toRetornoProtestoOuSustacaoEstornado, toRetornoDebitoTarifas, toRetornoAcertoDepositaria,
  toRetornoOutrasOcorrencias
};

enum TLayoutArquivo { laCNAB240, laCNAB400, laOutro };
enum TTipoMovimento { tmRemessa, tmRetorno, tmRemessaTeste, tmRetornoTeste, tmOutro };

// A short text of at most N characters, cut when written (state abbreviations, postal codes).
template <std::size_t N>
class TShortString {
 public:
  TShortString() = default;
  TShortString(std::string_view s) { Set(s); }
  TShortString(const char* s) { Set(s); }
  TShortString& operator=(std::string_view s) { Set(s); return *this; }
  TShortString& operator=(const std::string& s) { Set(s); return *this; }
  TShortString& operator=(const char* s) { Set(s); return *this; }
  operator const std::string&() const { return s_; }
  operator std::string_view() const { return s_; }
  const std::string& str() const { return s_; }
  bool operator==(const TShortString& o) const { return s_ == o.s_; }
  bool operator==(std::string_view o) const { return s_ == o; }

 private:
  void Set(std::string_view s);
  std::string s_;
};
using TEstado = TShortString<2>;
// A postal code: its eight digits whether it is written "87501010" or "87501-010", so that no
// punctuation takes a digit's place in the eight and the printed mask never doubles a hyphen.
class TCEP : public TShortString<8> {
 public:
  TCEP() = default;
  TCEP(std::string_view s) : TShortString<8>(SemPontuacao(s)) {}
  TCEP(const char* s) : TCEP(std::string_view(s)) {}
  TCEP& operator=(std::string_view s) { TShortString<8>::operator=(SemPontuacao(s)); return *this; }
  TCEP& operator=(const std::string& s) { return *this = std::string_view(s); }
  TCEP& operator=(const char* s) { return *this = std::string_view(s); }

 private:
  static std::string SemPontuacao(std::string_view s);
};

// An in-memory grey image: 0 black, 255 white, row by row.
struct TBoletoImagem {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;
  uint8_t Pixel(int x, int y) const { return Pixels[std::size_t(y) * Width + x]; }
};

class TBoletoCodBar {
 public:
  std::string Codigo;  // the 44 digits
  std::string LinhaDigitavel() const { return LinhaDigitavelBoleto(Codigo); }
  // A new image of the bar code at each call: 50 pixels high, 1 pixel per narrow and 3 per wide element.
  TBoletoImagem Imagem() const;
};

class TBoletoEndereco {
 public:
  std::string Rua, Numero, Complemento, Bairro, Cidade;
  TEstado Estado;
  TCEP CEP;
  std::string EMail;
  void Assign(const TBoletoEndereco& Source);
};

class TBoletoBanco {
 public:
  const std::string& Codigo() const { return codigo_; }
  // Zero-filled to three digits; a code of more than three significant digits (or not a number)
  // is refused, so it never names another bank; "000" leaves it empty.
  void SetCodigo(std::string_view Valor);
  std::string Digito() const;
  // The name from the bank's rule.
  std::string Nome() const;
  void Assign(const TBoletoBanco& Source) { SetCodigo(Source.codigo_); }

 private:
  std::string codigo_;
};

class TBoletoContaBancaria {
 public:
  TBoletoBanco Banco;
  std::string CodigoAgencia, DigitoAgencia, PostoAgencia, NumeroConta, DigitoConta;
  std::string BancoCorrespondente, CodigoAgenciaCorrespondente, DigitoAgenciaCorrespondente,
      NumeroContaCorrespondente, DigitoContaCorrespondente;
  std::string CIP, NomeCliente, TipoConta, UsoBanco, TipoContrato, NumeroContrato, DigitoContrato,
      BoletoResponsabilidade;
  int ImprimirDigitoBoleto = 0;
  int NossoNumeroRegraPadrao = 0;
  // The correspondent bank's data, CIP and the printing switches are not copied.
  void Assign(const TBoletoContaBancaria& Source);
};

class TBoletoPessoa {
 public:
  virtual ~TBoletoPessoa() = default;
  TTipoInscricao TipoInscricao = tiPessoaFisica;
  std::string NumeroCPFCGC, Nome, RazaoSocial;
  TBoletoEndereco Endereco;
  TBoletoContaBancaria ContaBancaria;
  std::string EnderecoCedente;
  void Assign(const TBoletoPessoa& Source);
};

class TBoletoCedente : public TBoletoPessoa {
 public:
  std::string CodigoConvenio, IdentificacaoEmpresa, CodigoEmpresaBanco, CodigoCedente,
      DigitoCodigoCedente, LinhaDigitavelRecibPagador;
  bool Cedente7posicoes = false;
  // IdentificacaoEmpresa and CodigoEmpresaBanco are not copied.
  void Assign(const TBoletoCedente& Source);
};

class TBoletoTitulo {
 public:
  TBoletoTitulo();
  virtual ~TBoletoTitulo() = default;
  TBoletoTitulo(const TBoletoTitulo&) = delete;
  TBoletoTitulo& operator=(const TBoletoTitulo&) = delete;

  TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
  std::string OcorrenciaOriginal;
  std::string MotivoRejeicaoComando;
  TBoletoCedente Cedente;
  TBoletoPessoa Sacado;
  std::string LocalPagamento = "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO";
  std::string SeuNumero, NossoNumero, NumeroDocumento, Carteira;
  TAceiteDocumento AceiteDocumento = adNao;
  TImprimeComprovanteEntrega ImprimeComprovanteEntrega = aNao;
  TImprimeFichaRegistro ImprimeFichaRegistro = tNao;
  TEspecieDocumento EspecieDocumento = edRecibo;
  TDateTime DataProcessamento = 0, DataDocumento = 0, DataVencimento = 0, DataOcorrencia = 0,
            DataCredito = 0, DataAbatimento = 0, DataDesconto = 0, DataMoraJuros = 0,
            DataProtesto = 0, DataBaixa = 0;
  double ValorDocumento = 0, DescontoAbatimento = 0, ValorCobrado = 0;
  double ValorDespesaCobranca = 0, ValorAbatimento = 0, ValorDesconto = 0, ValorMoraJuros = 0,
         ValorIOF = 0, ValorOutrasDespesas = 0, ValorOutrosCreditos = 0;
  std::vector<std::string> Instrucoes;
  int TipoIdentificadorBoleto = 4;
  int CobrancaRegistrada = 1;
  std::string Parcela;
  std::string DataJuliana;
  std::string ChaveASBACE;
  TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
  TBoletoPessoa SacadoAvalista;
  int GeraObsevacaoPadraoVariaveis = 0;
  TEmissaoQrCode EmissaoQrCode;
  TQrCodePIX QRCodePix;
  int TipoImpressaoBoleto = 0;

  // Copies another title; the Julian date, the ASBACE key, the Pix settings and result and the
  // print variant stay this title's own.
  void Assign(const TBoletoTitulo& Source);
  // The our-number check digit from the rule of the title's bank.
  std::string CalcularDigitoNossoNumero() const;
  std::string DigitoNossoNumero() const { return CalcularDigitoNossoNumero(); }
  // Builds the bar code from the rule of the title's bank; sets ChaveASBACE. A value or due date
  // that the 44 digits cannot hold is refused.
  TBoletoCodBar CodigoBarra();

  // The printed boleto (layouts and fillers in BoletoPreenchimento): preview and print of the
  // layout chosen for the bank; the PDF file in the temporary folder (its path; Operacao "I"
  // also prints, "V" previews; MensagemInstrucao receives the instruction lines); the page
  // image of the general layout as PNG bytes and its ficha de compensação alone.
  void Visualizar();
  void Imprimir();
  std::string GerarPDF(const std::string& Operacao, const std::string& OrigemGeracao,
                       std::vector<std::string>& MensagemInstrucao);
  std::vector<uint8_t> ImagemBoleto();
  std::vector<uint8_t> ImagemFichaCompensacao();
  // Sum of three amounts in the regional format, in the general format (15 significant digits).
  std::string ModuloHsbc(const std::string& Valor1, const std::string& Valor2, const std::string& Valor3) const;
};

// Owning list of titles: Add stores a copy, Insert and SetItem take the object itself.
class TBoletoTituloList {
 public:
  int Count() const { return int(items_.size()); }
  int Add(const TBoletoTitulo& ATitulo);
  void Insert(int Index, TBoletoTitulo* ATitulo);
  void SetItem(int Index, TBoletoTitulo* ATitulo);
  TBoletoTitulo& GetItem(int Index) const;
  TBoletoTitulo& operator[](int Index) const { return GetItem(Index); }
  int IndexOf(const TBoletoTitulo* ATitulo) const;
  int Remove(TBoletoTitulo* ATitulo);
  void Clear() { items_.clear(); }
  // The first position from AStartAt on whose title is of class T (AExact) or derives from it.
  template <class T>
  int FindInstanceOf(bool AExact, int AStartAt = 0) const {
    if (AStartAt < 0) AStartAt = 0;
    for (int i = AStartAt; i < Count(); ++i) {
      TBoletoTitulo* t = items_[std::size_t(i)].get();
      if (AExact ? typeid(*t) == typeid(T) : dynamic_cast<T*>(t) != nullptr) return i;
    }
    return -1;
  }

 private:
  void CheckIndex(int Index, bool forInsert = false) const;
  std::vector<std::unique_ptr<TBoletoTitulo>> items_;
};

class TBoletoCobranca {
 public:
  std::string NomeArquivo;
  int NumeroArquivo = 0;
  TDateTime DataArquivo = 0;
  TLayoutArquivo LayoutArquivo = laCNAB400;
  TTipoMovimento TipoMovimento = tmRetorno;

  TBoletoTituloList& Titulos() { return titulos_; }
  const TBoletoTituloList& Titulos() const { return titulos_; }

  // Writes NomeArquivo through the first title's bank; false (and no file) when the bank declines.
  bool GerarRemessa();
  // Reads NomeArquivo through the bank named in its header; the result is the bank reader's.
  bool LerRetorno();
  // The plain-text report of the batch, one entry per line.
  std::vector<std::string> GerarRelatorio() const;
  std::vector<std::string> Relatorio() const { return GerarRelatorio(); }

 private:
  TBoletoTituloList titulos_;
};

// Refuses, naming the field, an our-number, agency, account or wallet longer than the title's
// bank carries in its bar code (the kit itself cuts them, as the banks' layouts do).
void ConfereCamposBanco(const TBoletoTitulo& ATitulo);

// The text of an occurrence as the report shows it.
std::string TipoOcorrenciaToDescricao(TTipoOcorrencia ATipo);
