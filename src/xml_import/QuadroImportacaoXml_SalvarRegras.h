#pragma once
// The arithmetic and code rules of the import save that need no form: amounts compared in cents,
// the carrier's installment split, the title numbers in due-date order, the grouping of grid
// rows into invoice items and the code forms the learned mappings are written in.

#include <cstdint>
#include <string>
#include <vector>

namespace importacao_xml {

// An amount in cents: value × 100 rounded with halves to the even neighbour.
std::int64_t Centavos(double Valor);
bool MesmosCentavos(double A, double B);

// A document amount text ("1500.5", "", "12,3") read as the import reads it: points become
// decimal commas and the text is read with the decimal comma; empty reads as Padrao. A text that
// is not a number raises the conversion error.
double ValorDocumento(const std::string& Texto, double Padrao = 0);

// A text holding a whole number (a category, a material code), trimmed; 0 when it holds none.
std::int64_t InteiroDoTexto(const std::string& Texto);

// One installment of a carrier's plan, in installment order.
struct TParcelaPlano {
    int numero = 0;
    double percentual = 0;
    int dias_vencimento = 0;
    int ultima_parcela = 0;
};
struct TTituloPlano {
    double valor = 0;
    int dias_vencimento = 0;
    bool aprovado = false;
};
// The rows a plan gives for a total: each share rounded to the cent (halves away from zero), the
// last installment takes the remainder, amounts of 0 or less give no row, the first of several
// installments is approved.
std::vector<TTituloPlano> TitulosDoPlano(double Total, const std::vector<TParcelaPlano>& Plano);

// For each title (by its due date, in grid order) its position in due-date order counted from 1;
// equal dates keep the grid order.
std::vector<int> PosicaoPorVencimento(const std::vector<double>& Vencimentos);

// A grid row as the grouping sees it.
struct TLinhaAgrupamento {
    std::string produto;      // ProdutoPara
    double notaSaida = 0;     // SequencialNotaSaida as a number
    bool agrupar = false;     // AgruparMaterial
    std::string cfop, icms, ipi, cofins;
};
// The items of the invoice: each a list of row indexes, in the order the rows are given (which
// is the index "ProdutoPara; AgruparMaterial"). A run of one product and shipment note is one
// item unless its rows differ in CFOP or tax situations: rows of each distinct combination make
// their own item (first seen first), so no row's codes are lost to another's. A row marked
// AgruparMaterial joins the item of its run that was fed last.
std::vector<std::vector<std::size_t>> AgrupaItens(const std::vector<TLinhaAgrupamento>& Linhas);

// Code forms of the learned mappings.
std::string CodigoIcmsDe(const std::string& Codigo);   // "" -> "000"
std::string CodigoIpiDe(const std::string& Codigo);    // "" -> "049", else padded
// ESPECIE of the header: "NFe" for 55/NFe, "CTe" for 57/CTe, else "NF".
std::string EspecieNota(const std::string& Especie);
// TIPO_FRETE of the header.
std::string TipoFrete(bool Cte, const std::string& ModFrete);

}  // namespace importacao_xml
