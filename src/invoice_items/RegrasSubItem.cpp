/*
 * Works out how an item's value spreads over its cost lines and assets, and words the checks that
 * fail, from the arguments alone and with no state kept between calls. TotaisCusto gives the
 * amount still to distribute, while SaldoLinha and CalculaTotais work against the sum of lines the
 * caller has already added up. For a CIAP credit, ConfereParcelasCiap picks the failure and
 * MensagemCiap turns it into text. RegraContaReferenciada runs nothing: it returns SQL for the
 * caller to append and bind.
 */
#include "src/invoice_items/RegrasSubItem.h"

#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "src/invoice_items/ImpostosItem.h"

namespace vs::itens {

// With products of 900, services of 100, a header discount of 50 and merchandise of 200, the rate
// is 5 and the share 10. A total of 200, expenses of 5 and freight of 10 then give 205, and 150
// already distributed leave 55.
TResultadoTotais TotaisCusto(const TTotaisCusto& T) {
    TResultadoTotais r;
    const double p = T.totalProdutos + T.valorServico;
    // Item discounts, on this item or the others, switch the header's share off, so the rate stays
    // 0 and nothing is deducted below.
    const bool descontoItens = T.descontoOutrosItens + T.descontoItem > 0;
    if (!descontoItens && p != 0) {
        r.percDesconto = T.descontosNota == 0 ? 0 : T.descontosNota * 100 / p;
        r.descontoNota = ArredondaBanco(T.descontosNota * T.valorMercadoria / p, 2);
    }
    r.valorTotal = T.valorTotal + T.despesasAcessorias;
    const double bruto = r.percDesconto == 0 ? r.valorTotal + T.valorFrete : r.valorTotal + T.valorFrete - r.descontoNota;
    r.distribuido = T.distribuido;
    r.aDistribuir = ArredondaBanco(bruto, 2) - T.distribuido;
    return r;
}

double SaldoLinha(const TSaldoLinha& S) {
    return Arredonda2Par(S.valorMercadoria + S.despesasAcessorias + S.valorIpi + S.valorFrete - S.outrasLinhas +
                         S.valorIcmsSt);
}

bool ValorCabeNoSaldo(double Valor, const TSaldoLinha& S) {
    // In whole cents: two doubles rounded to the cent can still differ in their last bits.
    return std::llround(Arredonda2Par(Valor) * 100) <= std::llround(SaldoLinha(S) * 100);
}

// A discount of 50 on products of 1000 is 5%, so a total of 210 with merchandise of 200 becomes
// 200; stored lines of 120 plus a Valor of 30 return 150 and leave 50 in Distribuido, which goes
// negative when the lines exceed the item.
double CalculaTotais(double Valor, double& Distribuido, const TTotaisLinha& T) {
    const double r =
        T.descontosNota > 0 && T.totalProdutosNota != 0 ? T.descontosNota * 100 / T.totalProdutosNota : 0;
    const double v = r <= 0 ? T.valorTotal : T.valorTotal - T.valorMercadoria * r / 100;
    const double total = T.linhas + Valor;
    Distribuido = Arredonda2Par(v - total);
    return Arredonda2Par(total);
}

// The text opens with AND, so it must follow an existing condition. ColunaConta is pasted in as
// written and has to be a column name.
std::string RegraContaReferenciada(double Referenciada, const std::string& ColunaConta, bool ComMaterial, bool Matriz) {
    // This form has :SEQUENCIAL_NOTA_ENTRADA as its one parameter; ComMaterial and Matriz do not
    // affect it.
    if (Referenciada == 1)
        return " AND " + ColunaConta +
               " IN (SELECT NC.CODIGO_CONTA_CONTABIL FROM KODRU_MAT.NOTA_ENTRADA_CUSTO NC, KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS ND"
               " WHERE ND.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NC.SEQUENCIAL_NOTA_ENTRADA = ND.NOTA_ENTRADA_RELACIONADA)";
    if (Referenciada == 2)
        return " AND " + ColunaConta +
               " IN (SELECT GC.CONTA_DESPESA_ESTOQUE FROM KODRU_MAT.GRUPO_CONTA_CONTABIL GC, KODRU_MAT.MATERIAL MR,"
               " KODRU_MAT.ITEM_ENTRADA IR WHERE IR.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA" +
               std::string(ComMaterial ? " AND IR.CODIGO_MATERIAL = :CODIGO_MATERIAL" : "") +
               " AND MR.CODIGO_MATERIAL = IR.CODIGO_MATERIAL AND GC.CODIGO_GRUPO = MR.CODIGO_GRUPO"
               " AND GC.CODIGO_FAMILIA = MR.CODIGO_FAMILIA AND (GC.CODIGO_EMPRESA = :CODIGO_EMPRESA" +
               std::string(Matriz ? " OR GC.CODIGO_EMPRESA IN (SELECT FR.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL FR"
                                    " WHERE FR.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)"
                                  : "") +
               "))";
    return "";
}

// Each side is rounded before comparing, so 10.001 equals 10.004, but 10.004 and 10.006 differ.
bool MesmaQuantidadeCentavos(double A, double B) { return std::llround(A * 100) == std::llround(B * 100); }

double ProximoCodigoBem(std::optional<double> MaiorCodigo) { return MaiorCodigo ? *MaiorCodigo + 1 : 1; }

// With five assets and rows of quantity 2 and 1, the first two assets take the first row's cost
// object, the third takes the second's, and the last two stay nullopt.
std::vector<std::optional<double>> DistribuiBens(const std::vector<TLocalizacao>& Linhas, size_t Bens) {
    std::vector<std::optional<double>> r(Bens);
    size_t i = 0;
    for (const TLocalizacao& l : Linhas) {
        // The loop below writes before it tests, so a row reached with no asset left must stop
        // here.
        if (i >= Bens) break;
        const long long quantos = static_cast<long long>(std::trunc(l.quantidade));
        long long dados = 0;
        // The count is compared after each asset: 0 or less never reaches it.
        do {
            r[i++] = l.codigoObjetoCusto;
            ++dados;
        } while (i < Bens && dados != quantos);
    }
    return r;
}

double VidaUtil(double TaxaAnual) { return TaxaAnual == 0 ? 0 : 100 / TaxaAnual; }

// Missing parcels are tested first, so a count of 0 is reported as missing even when the item also
// says 0.
TFalhaCiap ConfereParcelasCiap(int Parcelas, double NumeroParcelas, double TotalParcelas, double ValorCredito) {
    if (Parcelas == 0) return TFalhaCiap::SemParcelas;
    if (Parcelas != NumeroParcelas) return TFalhaCiap::QuantidadeDifere;
    if (ArredondaBanco(TotalParcelas, 4) != ArredondaBanco(ValorCredito, 4)) return TFalhaCiap::SomaDifere;
    return TFalhaCiap::Nenhuma;
}

std::string MensagemCiap(TFalhaCiap Falha, double TotalParcelas, double ValorCredito) {
    switch (Falha) {
        case TFalhaCiap::SemParcelas:
            return "As parcelas do CIAP não foram geradas. \rPor favor, verifique na aba CIAP dentro da aba Patrimônio!";
        case TFalhaCiap::QuantidadeDifere:
            return "A quantidade de parcelas do CIAP não confere com o número de parcelas informado. \rPor favor, verifique "
                   "na aba CIAP dentro da aba Patrimônio!";
        case TFalhaCiap::SomaDifere:
            return "A Soma das parcelas do CIAP (R$ " + FormatFloat("#,##0.00", TotalParcelas) +
                   ") não confere com o valor do Crédito (R$ " + FormatFloat("#,##0.00", ValorCredito) +
                   "). \rPor favor, verifique os valores na aba CIAP dentro da aba Patrimônio!";
        case TFalhaCiap::Nenhuma:
            break;
    }
    return {};
}

std::string ValidaAdicao(const TAdicao& A) {
    if (Trim(A.numeroAdicao).empty()) return "O campo número adição deve ser informado!";
    if (Trim(A.codigoFabricante).empty()) return "Código do Fabricante inválido ou não informado!";
    return {};
}

}  // namespace vs::itens
