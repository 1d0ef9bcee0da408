#pragma once
// What the customer print layouts share: the header, items and payables queries built in
// code, the position tables (line, column, content, format), the formatting rules, the line
// limit of one-page forms, the carry-over engine of continuous forms, the company read, the
// printer set-up rule and the printed mark.
//
// A position table row is {line, column, content, format}. The content is a column of the
// dataset, or a literal in double quotes. The format is a list separated by ';':
//   "m:MASK"   number mask (FormatFloat, decimal comma)   "rN"  right-aligned in N
//   "cN"       the first N characters                     "doc" the CNPJ/CPF mask
//   "pos"      only when above zero                        "f:X" font marks (N bold, E
//   expanded, C 12 cpi, D 17 cpi, V 20 cpi; "f:NC" bold condensed)   "semacento" accents off

#include <functional>
#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/print/RDprint.h"

namespace impressao {

struct TPosicao {
    int Linha;
    int Coluna;
    const char* Conteudo;
    const char* Formato = "";
};

// Counterpart of the header query: the supplier (KODRU_MAT.FORNECEDOR) or the client.
enum class TContraparte { Fornecedor, Cliente };

struct TOpcoesCabecalho {
    std::string Tag;  // "/*PRG#7783*/", or "" for none
    TContraparte Contraparte = TContraparte::Fornecedor;
    bool HoraEntrada = false;
};

struct TOpcoesItens {
    std::string Tag;
    bool QtdItens = false;                 // QTD_ITENS, the row count on every row
    bool ClassificacaoPeloProduto = false;  // the classification through KODRU_VEN.PRODUTO
    bool CodigoClassificacao = false;       // adds C.CODIGO_CLASSIFICACAO
    bool TipoMaterial = false;              // adds M.TIPO_MATERIAL
    std::string FiltroTipo;                 // e.g. "M.TIPO_MATERIAL IN ('P','M')"
    bool DescricaoDoMaterial = false;       // DESCRICAO from M.NOME only
    bool ValorUnitarioProprio = false;      // the item's VALOR_UNITARIO, not VALOR_UNITARIO_ITEM
};

std::string SqlCabecalho(const TOpcoesCabecalho& Opcoes);
std::string SqlItens(const TOpcoesItens& Opcoes);
// The header of the forms that name the client the print dialog chose (:CODIGO_CLIENTE) and
// its carrier: the invoice's, else :TRANSPORTADORA when CarrierObrigatoria (without either no
// row), else none ("O Mesmo"). With Propriedade the recipient's address, registration and
// CNPJ come from the chosen kodru_coop property (:PROPRIEDADE).
std::string SqlCabecalhoCliente(const std::string& Tag, bool TransportadoraObrigatoria, bool Propriedade);
std::string SqlTitulos(const std::string& Tag);

// A query on "Data_Base" owned by Owner, its SEQUENCIAL_NOTA_ENTRADA set (as a float) and open.
TQuery* AbreConsultaNota(TComponent* Owner, const std::string& SQL, double Chave);

// Formatting rules.
std::string Mascara(const std::string& Mask, double Valor);
std::string Documento(const std::string& Doc);  // 99.999.999/9999-99 or 999.999.999-99
std::string Direita(const std::string& Texto, int N);
std::string Copia(const std::string& Texto, int Inicio, int N);  // 1-based, in characters
std::vector<TFonte> Fontes(const std::string& Marcas);

// One row of a position table from the dataset's current row (Linha, when not 0, replaces the
// row's line: the items' "from n" rows).
void ImprimePosicao(TRDprint& RD, TDataSet* Dados, const TPosicao& P, int Linha = 0);
void ImprimeTabela(TRDprint& RD, TDataSet* Dados, const std::vector<TPosicao>& Tabela, int Linha = 0);
// Literal texts at fixed cells (the asterisk tables).
struct TMarca {
    int Linha;
    int Coluna;
    const char* Texto;
};
void ImprimeMarcas(TRDprint& RD, const std::vector<TMarca>& Marcas);

// The observations joined into one line and cut into at most Maximo slices of Largura
// characters; empty slices are left out.
std::vector<std::string> FatiasObservacao(const std::string& Observacoes, int Largura, int Maximo);
// The amount in words of Valor in capitals without accents, in slices of 80 (at most Maximo).
std::vector<std::string> FatiasExtenso(double Valor, int Maximo);

// The invoice's company (0 when no invoice). With AvisaFalha, a read failure shows "Nota
// Fiscal não encontrada para impressão." and stops with the silent abort, instead of going on
// as company 0; without it, the failure raises.
double EmpresaDaNota(double Chave, const std::string& Tag, bool AvisaFalha);

[[noreturn]] void AbortaSilencioso();
// The line limit of one-page forms: the message and the silent abort, the report abandoned.
void RecusaExcesso(TRDprint& RD);
// Offers the printer set-up once per component (Tag 0 → 1).
void RegraSetup(TRDprint& RD);
// USO_INTERNO = 'I' for the invoice: inside the open transaction when there is one, else
// committed at once.
void MarcaImpressa(double Chave, const std::string& Tag);
// Fechar; true when the report was delivered (not abandoned by a cancelled set-up).
bool FechaEntregue(TRDprint& RD);
// Fechar and then the printed mark of the invoices, which only a delivered report earns.
void FechaEMarca(TRDprint& RD, const std::vector<double>& Chaves, const std::string& Tag);
// Closing of one-page forms: Novapagina, the set-up rule, then FechaEMarca.
void FechaPaginaUnica(TRDprint& RD, double Chave, const std::string& Tag);

// Closing of continuous forms after their last invoice: the set-up rule, then FechaEMarca of
// the invoices laid out.
void FechaContinuo(TRDprint& RD, const std::vector<double>& Impressas, const std::string& Tag);

// The carry-over engine of continuous forms.
struct TFluxoContinuo {
    int L0 = 0;                // first line; the first item prints on L0 + 1
    int M = 0;                 // item lines per page
    int ColunaObservacao = 11;
    int ColunaTransporte = 10;
    std::function<void()> Cabecalho;         // the page header block
    std::function<void()> Asteriscos;        // voids the totals boxes of a page left
    std::function<void(int Linha)> Item;     // one item at a line
};
// Lays out the items and then the observations (slices of 130); returns the last line used.
int ExecutaFluxoContinuo(TRDprint& RD, TQuery& Itens, const std::string& Observacoes, const TFluxoContinuo& F);

// The invoice's client and carrier as the calling screen holds them: the Owner's
// Q_Nota_Entrada when it stands on the invoice, else the invoice's own row.
struct TDadosTela {
    double CodigoCliente = 0;
    double SequencialTransportadora = 0;
    TDataSet* Nota = nullptr;  // the screen's header dataset, when there is one
};
TDadosTela DadosDaTela(TComponent* Owner, double Chave);

// How a layout numbers an invoice at its first print: Proximo draws the next number under its
// lock; Grava writes it (besides the printed mark, which the numbering sets).
struct TPrimeiraImpressao {
    double Chave = 0;
    std::string Tag;
    TDataSet* NotaTela = nullptr;  // the screen's header, which takes the number as well
    std::function<double()> Proximo;
    std::function<void(double Numero)> Grava;
};
// The one first-print numbering: in one transaction of the main connection (started when none
// is open) the number is drawn, the invoice laid out with it (Imprime; false when nothing was
// delivered), written and marked printed, and committed. A refusal or error of the layout, or a
// report not delivered, rolls it all back: no number is taken and the invoice stays unprinted.
// Returns the number.
double NumeraPrimeiraImpressao(const TPrimeiraImpressao& P, const std::function<bool(double Numero)>& Imprime);
// Numbering from the company's outbound sequence (kodru_mat.nota_saida_sequencia) under an
// exclusive lock, with the stored number and the stock ledger. Property: the chosen rural
// property (0 for none).
TPrimeiraImpressao NumeracaoSequenciaSaida(TDataSet* NotaTela, double Chave, double Empresa, const std::string& Tag,
                                           double Propriedade);

// The printed number: the number's digits, at most its last six.
std::string NumeroImpresso(double Numero);

}  // namespace impressao
