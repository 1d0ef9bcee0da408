#pragma once
// The arithmetic and checks of the item editor's sub-forms that need no screen: the amount
// still to distribute, the balance a cost line may take, quantities compared in cents, the
// hand-out of an item's assets over its location rows, the checks of an import addition and
// of the CIAP parcels.

#include <optional>
#include <string>
#include <vector>

namespace vs::itens {

// ---------------------------------------------------------------- cost distribution

struct TTotaisCusto {
    double totalProdutos = 0, valorServico = 0, descontosNota = 0;  // header
    double descontoOutrosItens = 0, descontoItem = 0;               // item discounts in use
    double valorMercadoria = 0, valorTotal = 0, despesasAcessorias = 0, valorFrete = 0;  // item
    double distribuido = 0;  // the lines of the material in every warehouse
};
struct TResultadoTotais {
    double percDesconto = 0, descontoNota = 0, valorTotal = 0, aDistribuir = 0, distribuido = 0;
};
// Q_Total_Custo's columns.
TResultadoTotais TotaisCusto(const TTotaisCusto& T);

struct TSaldoLinha {
    double valorMercadoria = 0, despesasAcessorias = 0, valorIpi = 0, valorFrete = 0, valorIcmsSt = 0;
    double outrasLinhas = 0;  // the other lines of the same invoice, material and warehouse
};
// What a line may still take, to the cent (halves to even).
double SaldoLinha(const TSaldoLinha& S);
// The balance rule: the line's value, to the cent, is not above the balance.
bool ValorCabeNoSaldo(double Valor, const TSaldoLinha& S);

struct TTotaisLinha {
    double descontosNota = 0, totalProdutosNota = 0;  // header
    double valorTotal = 0, valorMercadoria = 0;       // item
    double linhas = 0;  // stored lines of the item's invoice, material and warehouse
};
// CalculaTotais of the cost-line editors: the total with Valor added, and in Distribuido what
// of the item's value (less its share of the invoice discount) that total leaves, each to the
// cent (halves to even).
double CalculaTotais(double Valor, double& Distribuido, const TTotaisLinha& T);

// The invoice's reference rule (VERIFICANOTAREFERENCIADA) on an account column: 1 keeps the
// accounts of the cost lines of the related inbound invoices, 2 the stock expense account of
// the material groups of the invoice's items (of :CODIGO_MATERIAL only when ComMaterial), for
// :CODIGO_EMPRESA or, with Matriz, the company it is a branch of; any other value adds nothing.
// The fragment binds :SEQUENCIAL_NOTA_ENTRADA and :CODIGO_EMPRESA.
std::string RegraContaReferenciada(double Referenciada, const std::string& ColunaConta, bool ComMaterial = false,
                                   bool Matriz = true);

// ---------------------------------------------------------------- quantities

// Two quantities equal to the cent (floating sums of batches must not block a close).
bool MesmaQuantidadeCentavos(double A, double B);

// ---------------------------------------------------------------- assets

// The next free asset code after the greatest one in use (1 on an empty register).
double ProximoCodigoBem(std::optional<double> MaiorCodigo);

struct TLocalizacao {
    double codigoObjetoCusto = 0;
    double quantidade = 0;
};
// For each asset of the list, in order, the cost object it receives (nullopt: unchanged). Each
// row takes as many of the next assets as its quantity read as an integer; a row of 0 or less
// takes every asset still left.
std::vector<std::optional<double>> DistribuiBens(const std::vector<TLocalizacao>& Linhas, size_t Bens);

// Useful life in years from the yearly rate (0 for a rate of 0).
double VidaUtil(double TaxaAnual);

// ---------------------------------------------------------------- CIAP

enum class TFalhaCiap { Nenhuma, SemParcelas, QuantidadeDifere, SomaDifere };
// The parcels of a CIAP credit against the item: count and sum (each rounded to 4 places).
TFalhaCiap ConfereParcelasCiap(int Parcelas, double NumeroParcelas, double TotalParcelas, double ValorCredito);
// The message shown for a failure; empty for none.
std::string MensagemCiap(TFalhaCiap Falha, double TotalParcelas, double ValorCredito);

// ---------------------------------------------------------------- import additions

struct TAdicao {
    std::string numeroAdicao;
    std::string codigoFabricante;  // the manufacturer's entity id, empty when none
};
// The warning that refuses an addition's post; empty when it may be stored.
std::string ValidaAdicao(const TAdicao& A);

}  // namespace vs::itens
