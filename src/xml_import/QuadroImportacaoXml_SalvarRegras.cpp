/*
 * Computes the amounts, orders and codes that the import save writes, from the arguments alone and
 * without keeping state between calls. Amount texts become numbers and are compared in cents, an
 * installment plan becomes titles, and grid rows become invoice items. Input order matters in two
 * places: the plan must list its last installment at the end, and the rows of one item must be
 * adjacent.
 */
#include "src/xml_import/QuadroImportacaoXml_SalvarRegras.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "src/xml_import/ImportacaoXmlComum.h"

namespace importacao_xml {

// 0.125 gives 12.5 and so 12, while 0.375 gives 37.5 and so 38.
std::int64_t Centavos(double Valor) { return Round(Valor * 100.0); }

bool MesmosCentavos(double A, double B) { return Centavos(A) == Centavos(B); }

double ValorDocumento(const std::string& Texto, double Padrao) {
    std::string t = Trim(Texto);
    if (t.empty()) return Padrao;
    // "1500.5" becomes "1500,5". A text with a thousands point fails: "1.500,50" turns into
    // "1,500,50" and raises.
    std::replace(t.begin(), t.end(), '.', ',');
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    return StrToFloat(t, fs);
}

std::int64_t InteiroDoTexto(const std::string& Texto) {
    int64_t v = 0;
    return TryStrToInt64(Trim(Texto), v) ? v : 0;
}

std::vector<TTituloPlano> TitulosDoPlano(double Total, const std::vector<TParcelaPlano>& Plano) {
    std::vector<TTituloPlano> r;
    double soma = 0;
    for (const TParcelaPlano& p : Plano) {
        double valor;
        if (p.numero != p.ultima_parcela) {
            valor = SimpleRoundTo(p.percentual * Total / 100.0, -2);
            soma += valor;
        } else {
            // The last share ignores its own percentage: 100 in three parts of 33.33% gives 33.33,
            // 33.33 and 33.34.
            valor = SimpleRoundTo(Total - soma, -2);
        }
        if (valor <= 0) continue;
        r.push_back({valor, p.dias_vencimento, p.numero == 1 && p.ultima_parcela > 1});
    }
    return r;
}

std::vector<int> PosicaoPorVencimento(const std::vector<double>& Vencimentos) {
    std::vector<std::size_t> ordem(Vencimentos.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) {
        return std::floor(Vencimentos[a]) < std::floor(Vencimentos[b]);
    });
    std::vector<int> pos(Vencimentos.size());
    // Inverts the sorted indexes: dates 30, 10, 20 sort as rows 1, 2, 0, giving positions 3, 1, 2.
    for (std::size_t i = 0; i < ordem.size(); ++i) pos[ordem[i]] = static_cast<int>(i) + 1;
    return pos;
}

std::vector<std::vector<std::size_t>> AgrupaItens(const std::vector<TLinhaAgrupamento>& Linhas) {
    std::vector<std::vector<std::size_t>> itens;
    std::size_t i = 0;
    while (i < Linhas.size()) {
        const std::string produto = Linhas[i].produto;
        const double nota = Linhas[i].notaSaida;
        // The run of one product and shipment note.
        std::vector<std::tuple<std::string, std::string, std::string, std::string>> chaves;
        std::size_t primeiro = itens.size();
        std::size_t ultimo = primeiro;
        bool alimentado = false;
        // chaves runs parallel to the items from primeiro on, so both must grow together. Rows
        // with CFOPs A, B, A and then a marked row give items {0, 2, 3} and {1}.
        for (; i < Linhas.size() && Linhas[i].produto == produto && Linhas[i].notaSaida == nota; ++i) {
            const TLinhaAgrupamento& l = Linhas[i];
            if (l.agrupar) {
                if (!alimentado) {
                    itens.push_back({});
                    // A marked row opening a run has no codes to compare, so a blank key holds its
                    // place.
                    chaves.emplace_back();
                    ultimo = itens.size() - 1;
                    alimentado = true;
                }
                itens[ultimo].push_back(i);
                continue;
            }
            auto chave = std::make_tuple(l.cfop, l.icms, l.ipi, l.cofins);
            auto it = std::find(chaves.begin(), chaves.end(), chave);
            if (it == chaves.end()) {
                chaves.push_back(chave);
                itens.push_back({});
                ultimo = itens.size() - 1;
            } else {
                ultimo = primeiro + static_cast<std::size_t>(it - chaves.begin());
            }
            alimentado = true;
            itens[ultimo].push_back(i);
        }
    }
    return itens;
}

std::string CodigoIcmsDe(const std::string& Codigo) { return Codigo.empty() ? "000" : Codigo; }

std::string CodigoIpiDe(const std::string& Codigo) { return Codigo.empty() ? "049" : vs::xml_import::CodigoSituacao(Codigo); }

std::string EspecieNota(const std::string& Especie) {
    if (Especie == "55" || Especie == "NFe") return "NFe";
    if (Especie == "57" || Especie == "CTe") return "CTe";
    return "NF";
}

std::string TipoFrete(bool Cte, const std::string& ModFrete) {
    if (Cte) return "C";
    // An empty freight mode also gives "F".
    return ModFrete != "0" ? "F" : "C";
}

}  // namespace importacao_xml
