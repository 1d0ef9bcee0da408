#pragma once
// The rules of payable titles that need no screen or database: the net value of a title, the
// list's criteria fragments and operator, the control states of the editor, installment
// numbers and due dates, the cleaned names of attachment files and title numbers, and the
// distribution check. The forms feed them the record's values and apply the answers.

#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace vs::payables {

// ---------------------------------------------------------------- net value

struct TDadosLiquido {
    bool Liquidado = false;  // DATA_BAIXA set
    double Valor = 0, Abatimento = 0, Multa = 0, MoraDiaria = 0, ValorJuros = 0;
    double Desconto = 0, DescontoDiario = 0, TaxaBoleto = 0;
    std::string TipoDesconto;               // DESC_TIPO_DESCONTO: "%" or "$"
    TDateTime VencimentoOriginal = 0;      // 0 when empty
    TDateTime DataDesconto = 0;            // 0 when empty
};
// What the title costs on the day Hoje (its date part).
double ValorLiquidoTitulo(const TDadosLiquido& t, TDateTime Hoje);

// ---------------------------------------------------------------- list criteria

// The status fragments to switch on for the three boxes ("S"/"N"), none when a key is given.
std::vector<std::string> FragmentosStatus(bool Aberto, bool Liquidado, bool Vencido, bool TemChave);
// The comparison of the named fragment's condition ("CRITERIO-00" ...) becomes the operator
// ("LIKE" for Contendo, Iniciado and Finalizado), wherever the fragment stands in the text;
// nothing else on its lines changes.
std::string AplicaOperadorCriterio(const std::string& Sql, const std::string& Fragmento, const std::string& Operador);
// The typed word as it is bound: case by the radio choice (0 upper, 1 lower, 2 as typed),
// trimmed, and "%" by the operator.
std::string ValorCriterio(const std::string& Texto, int Caixa, const std::string& Operador);

// ---------------------------------------------------------------- control states

enum class TModoTitulo { Insercao, Edicao, Consulta };

struct TEntradaControles {
    TModoTitulo Modo = TModoTitulo::Edicao;
    bool AtivaOuDesativa = true;
    bool NotaEntradaFechada = false;  // v_nota_entrada_fechado
    std::string Origem;               // ORIGEM
    std::string SituacaoAprovacao;    // SITUACAO_APROVACAO
    bool TemTributacaoEntrada = false;
    bool AprovacaoPagamento = false;      // setting APROVACAO_PAGAMENTO = 1
    bool ReplicacaoDados = false;         // setting utiliza_replicacao_dados = 1
    bool AlteraTituloPagar = true;        // ALTERA_TITULO_PAGAR of the company not 0
    int AlterarDistribuicaoUsuario = -1;  // the user's ALTERAR_DISTRIBUICAO; -1 without a row
    bool TemPagamentos = false;           // Q_Baixa has rows
    bool HabilitarDataEmissao = false;    // habilitarDataEmissao of the list
    bool LiquidadoContraRecebiveis = false;  // settled against a customer's receivables
};

struct TEstadoControles {
    bool Empresa = false, EmpresaSomenteLeitura = false, Local = false, Especie = false, Numero = false;
    bool DataEmissao = false, VencimentoOriginal = false, Vencimento = false, Moeda = false, Valor = false;
    bool Fornecedor = false, Desconto = false, TipoDesconto = false, DataDesconto = false;
    bool Juros = false;  // fine, interest and their percentages, daily discount, expenses, bank, bank title number
    bool TaxaBoleto = false, ObservacaoEditavel = false, ObservacaoPagForEditavel = false;
    bool DistribuicaoAdiciona = false, DistribuicaoModifica = false, DistribuicaoExclui = false;
    bool Parcela = false, ModalidadeModifica = false, ModalidadeExclui = false;
    bool OcorrenciaAdiciona = false, OcorrenciaExclui = false, Anexos = false;
    bool Origem = false, NovoTitulo = true;
    bool AbaNotaEntrada = false;
    bool AlteraDistribuicao = false;  // altera_distribuicao after the rules
    bool PainelOrdemVenda = false;    // the sales-order panel is shown
};
// What the editor lets the user touch, the rules applied in the order its show applies them.
TEstadoControles EstadoControles(const TEntradaControles& e);

// ---------------------------------------------------------------- installments

struct TNumeroDividido {
    std::string Prefixo, Sufixo, Parcela;
};
// "123-1/3" gives 123, 3 and 1; "4512" gives "", "" and 4512.
TNumeroDividido DivideNumeroTitulo(const std::string& Numero);
// The first counter (installment + 1, or 1 when it is no integer) and a number built from it.
int ContadorInicialParcela(const TNumeroDividido& n);
std::string NumeroParcela(const TNumeroDividido& n, int Contador);

enum class TModoVencimento { DataFixa = 0, DiaFixo = 1, ProjecaoDias = 2 };
// The due dates of N installments from the first due date.
std::vector<TDateTime> VencimentosParcelas(TModoVencimento Modo, TDateTime Primeira, int N, int Prazo);
// Oracle's ADD_MONTHS: the last day of a month gives the last day of the target month.
TDateTime AdicionaMeses(TDateTime Data, int Meses);

// ---------------------------------------------------------------- files and numbers

// The attachment's name as it is written to disk: the extension's occurrences removed from
// the base, blanks and " % * , . / : < > ? \ | replaced by "_", the extension put back; the
// extension itself keeps only letters and digits, so no name leaves the folder.
std::string LimpaNomeArquivo(const std::string& NomeArquivo);
// The extension of a name, lower case, without the dot ("" when none).
std::string ExtensaoArquivo(const std::string& NomeArquivo);
// The title number as stored: "$@^`~ª´º" become ".", accented vowels lose their accent.
std::string LimpaNumeroTitulo(const std::string& Numero);

// The distribution check: both amounts written "##,###,###,##0.00" must read the same.
bool RateioConfere(double ValorTitulo, double SomaLinhas);

}  // namespace vs::payables

namespace vs::payables {

// ---------------------------------------------------------------- modality post rules

// The row of a payment modality as the post rules read and adjust it.
struct TLinhaModalidade {
    int BancoModalidade = 0;      // CODIGO_BANCO_MODALIDADE; 0 when null
    bool BancoModalidadeNulo = false;
    std::string Modalidade;       // MODALIDADE_PAGAMENTO, two digits
    int BancoFornecedor = 0;      // CODIGO_BANCO_FORNECEDOR
    std::string FinalidadeDoc, TipoChave, ChavePix, TipoConta, PixQrCode;
    std::string RazaoFavorecido, TipoPessoaFavorecido, CnpjCpfFavorecido;
    std::string AgenciaFornecedor, ContaFornecedor, DigitoAgencia, DigitoConta;
    std::string CodigoBarraBoleto;
    TDateTime VencimentoBoleto = 0, PagamentoBoleto = 0;
    double ValorDocumento = 0;
    bool CodigoBancoNulo = false;  // CODIGO_BANCO
    int CodigoBanco = 0;
    bool LimpaTributoInss = false;  // out: clear the tax-reference and INSS fields
};
struct TContextoModalidade {
    bool ValidarCnpjCpf = false;  // setting validar_cnpj_cpf = 1
    std::string LeiautePagFor;    // of the modality form
    double ValorTitulo = 0, ValorAberto = 0, ValorAtualizado = 0;
};
struct TRecusaModalidade {
    bool Recusa = false;
    bool Erro = false;  // error box, else warning
    std::string Mensagem;
};
// The post rules of a modality row in their order, the row adjusted where the rules say:
// RegrasModalidadePorBanco is the first step (favoured party's document, Pix), the editor then
// takes the boleto fields and checks the value cap, RegrasModalidade the steps after it
// (boleto value, account digits, bank required, bank pairs, boleto checks).
TRecusaModalidade RegrasModalidadePorBanco(TLinhaModalidade& l, const TContextoModalidade& c);
TRecusaModalidade RegrasModalidade(TLinhaModalidade& l, const TContextoModalidade& c);
bool CnpjValido(const std::string& Cnpj);
bool CpfValido(const std::string& Cpf);

}  // namespace vs::payables
