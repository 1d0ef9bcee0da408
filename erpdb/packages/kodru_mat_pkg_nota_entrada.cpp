// KODRU_MAT.PKG_NOTA_ENTRADA, as far as the inbound-invoice screens call it.
// SET_NOTA_SUPRIMENTO(p): marks the session as running the supplies invoice screen (1) or clears
// the mark (0); the mark is session state, read back with GET_NOTA_SUPRIMENTO (0 until set).
// VALIDAR_NOTA(SEQUENCIAL_NOTA): records the invoice's divergences in
// KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA (TIPO 'O' obligatory, 'A' warning), each with its check in
// TIPO_DIVERGENCIA:
//   'O' 'NN' the items' total (VALOR_TOTAL less the IPI it carries) differs from the invoice's
//            TOTAL_PRODUTOS plus VALOR_SERVICO less DESCONTOS by more than a cent;
//   'O' 'NI' an item without material, without quantity (QUANTIDADE_UND, else QUANTIDADE, not
//            above 0) or without value (VALOR_TOTAL not above 0);
//   'O' 'NO' a material of a linked purchase order (KODRU_MAT.ORDEM_COMPRA_ENTREGUE) invoiced at a
//            unit price above the order's by more than half a cent, or in a greater quantity than
//            ordered;
//   'A' 'NO' an ordered material invoiced in a smaller quantity than ordered (partial delivery);
//   'A' 'RC' in a category whose items need their cost distribution
//            (OBJETO_CUSTO_ITEM_NOTA_ENTRADA = 1), an item whose distributed value
//            (KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA) differs from its value by a cent or more.
//   A check found again keeps its row (a pending one gets the new values); a pending row of these
//   checks that no longer applies is marked resolved ('R'). Rows are never deleted, and rows of
//   other checks (physical reception 'RF', the console's) are left alone. Unknown key:
//   "ORA-20001: Nota de entrada ... não encontrada".
// PPL_DIVERGENCIA_NOTA(P_SEQUENCIAL_NOTA_ENTRADA): rows, one per material of the invoice: the
//   invoice's pieces and kilograms (kilograms only for the unit "KG") against the physical
//   receptions of the same company, number, series and supplier's entity
//   (KODRU_VEN.RECEPCAO_PRODUTO with KODRU_VEN.ITEM_RECEPCAO_MATERIAL), the closed complement
//   invoices of the invoice (same company, NOTA_COMPLEMENTO/SERIE_COMPLEMENTO pointing to it,
//   same supplier or, for a return category, same customer) in *_NF_COMPLEMENTO, and the
//   invoice's stock adjustments (KODRU_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE, OPERACAO 'E' into
//   AJUSTE_ENTRADA*, 'S' into AJUSTE_SAIDA*); re-invoicing, return lots, outbound and return
//   notes read 0. DIFERENCA_* = reception less entry adjustments plus exit adjustments, minus
//   the invoice and its complements; TOLERANCIA is the material's reception tolerance
//   in percent; DIFERENCA_AJUSTE_MANUAL is 1 when the weight (or, without weight, the pieces)
//   differs beyond it, else 0; COMO_RESOLVER says what to do then. DESCONSIDERAR is 0.
// VINCULAR_OCORRENCIA(p_sequencial_nota_complemento, p_sequencial_nota_vinculada): the console
//   occurrences of the complemented invoice that are not resolved take the complement's key.
// DESVINCULAR_OCORRENCIA(p_sequencial_nota_entrada): releases the occurrences that name the
//   invoice as their complement; any key, known or not, is accepted ("ORA-20001: ..." for a key
//   that is not a number).
// AtualizaOrdemCompra(p_sequencial_nota_entrada): every purchase order the invoice delivers
//   (KODRU_MAT.ORDEM_COMPRA_ENTREGUE) receives on its items of the invoice's materials the
//   invoice's quantity of each material (KODRU_MAT.ITEM_ENTRADA.QUANTIDADE_UND, else
//   QUANTIDADE) in ITEM_COMPRA.QUANTIDADE_RECEBIDA; an order item of another material is left
//   alone.
// VERIFICANOTAREFERENCIADA(p_sequencial_nota_entrada): how the invoice's cost accounts are
//   narrowed, read from its entry category's OBTER_CONTA_DOC_REFERENCIADO: 1 (accounts of the
//   cost lines of the related inbound invoices) only while the invoice relates at least one
//   inbound invoice, 2 (the stock expense account of the items' material groups) as set, else 0.
//   An unknown invoice gives 0.
// KODRU_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_NOTA_FRETE(p_sequencial_nota_entrada): the
//   invoice's "A" cost lines become its items' cost-object lines summed by cost object,
//   commitment and account (sums of zero dropped); typed lines ("M" or none) stay. Commits
//   nothing: the editor calls it in its own committing block.
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"
#include "platform/rtl/SysUtils.h"

namespace vs::erpdb {

using vs::data::DbType;

namespace {
const char* const kMarca = "KODRU_MAT.PKG_NOTA_ENTRADA.NOTA_SUPRIMENTO";

double N(const Variant& v) { return v.IsNullOrEmpty() ? 0.0 : v.AsFloat(); }
std::string Dinheiro(double v) { return FormatFloat("0.00", v); }
std::string Qtde(double v) { return FormatFloat("0.####", v); }

struct Achado {
    std::string tipo, check, descricao, a, b;
    Variant item, material;
};

std::vector<Achado> Verifica(PackageSession& s, const Variant& nota) {
    std::vector<Achado> r;
    auto cab = s.Query(
        "SELECT N.TOTAL_PRODUTOS, N.VALOR_SERVICO, NVL(C.OBJETO_CUSTO_ITEM_NOTA_ENTRADA,0), NVL(N.DESCONTOS,0) FROM KODRU_MAT.NOTA_ENTRADA N, "
        "KODRU_MAT.CATEGORIA_NOTA_ENTRADA C WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA(+) = N.SEQUENCIAL_CATEGORIA_ENTRADA "
        "AND N.SEQUENCIAL_NOTA_ENTRADA = :N",
        {{"N", nota}});
    if (cab.empty()) RaiseApplicationError(20001, "Nota de entrada " + nota.AsString() + " não encontrada.");
    auto itens = s.Query(
        "SELECT SEQUENCIAL_ITEM_ENTRADA, CODIGO_MATERIAL, NVL(QUANTIDADE_UND, QUANTIDADE), VALOR_TOTAL, CODIGO_ALMOXARIFADO, "
        "NVL(VALOR_UNITARIO,0), NVL(DESCONTO_NOTA,0), NVL(VALOR_FRETE,0), NVL(DESPESAS_ACESSORIAS,0), "
        "CASE WHEN NVL(VALOR_IPI,0) > 0 THEN VALOR_IPI ELSE 0 END "
        "FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY SEQUENCIAL_ITEM_ENTRADA",
        {{"N", nota}});
    double soma = 0, total = N(cab[0][0]) + N(cab[0][1]) - N(cab[0][3]);
    std::map<double, std::pair<double, double>> porMaterial;  // material -> quantity, greatest unit price
    for (auto& i : itens) {
        // An item's total carries its IPI; the invoice's products total does not.
        soma += N(i[3]) - N(i[9]);
        std::string falta;
        if (N(i[1]) <= 0) falta = "material";
        else if (N(i[2]) <= 0) falta = "quantidade";
        else if (N(i[3]) <= 0) falta = "valor";
        if (!falta.empty())
            r.push_back({"O", "NI", "Item " + i[0].AsString() + " sem " + falta + ".", "", "", i[0], i[1]});
        if (N(i[1]) > 0) {
            auto& m = porMaterial[N(i[1])];
            m.first += N(i[2]);
            m.second = std::max(m.second, N(i[5]));
        }
    }
    if (std::fabs(std::round((soma - total) * 100.0)) > 1)
        r.push_back({"O", "NN", "Total dos itens difere do total de produtos da nota.", Dinheiro(soma), Dinheiro(total), {}, {}});

    auto ordens = s.Query(
        "SELECT CODIGO_MATERIAL, SUM(NVL(QUANTIDADE,0)), MAX(NVL(VALOR_UNITARIO,0)) FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE "
        "WHERE SEQUENCIAL_NOTA_ENTRADA = :N GROUP BY CODIGO_MATERIAL ORDER BY CODIGO_MATERIAL",
        {{"N", nota}});
    for (auto& o : ordens) {
        double mat = N(o[0]), qtOrdem = N(o[1]), precoOrdem = N(o[2]);
        auto it = porMaterial.find(mat);
        double qt = it == porMaterial.end() ? 0 : it->second.first;
        double preco = it == porMaterial.end() ? 0 : it->second.second;
        std::string m = FormatFloat("0", mat);
        if (preco - precoOrdem > 0.005)
            r.push_back({"O", "NO", "Material " + m + ": valor unitário da nota maior que o da ordem de compra.", Dinheiro(preco),
                         Dinheiro(precoOrdem), {}, o[0]});
        if (qt - qtOrdem > 0.00005)
            r.push_back({"O", "NO", "Material " + m + ": quantidade da nota maior que a da ordem de compra.", Qtde(qt), Qtde(qtOrdem),
                         {}, o[0]});
        else if (qtOrdem - qt > 0.00005)
            r.push_back({"A", "NO", "Material " + m + ": quantidade da nota menor que a da ordem de compra.", Qtde(qt), Qtde(qtOrdem),
                         {}, o[0]});
    }

    if (N(cab[0][2]) == 1 && !itens.empty()) {
        // The invoice's distributed values by material and warehouse, read once for all its items.
        std::map<std::pair<double, double>, double> distribuido;
        for (auto& d : s.Query("SELECT CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, NVL(SUM(VALOR),0) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA "
                               "WHERE SEQUENCIAL_NOTA_ENTRADA = :N GROUP BY CODIGO_MATERIAL, CODIGO_ALMOXARIFADO",
                               {{"N", nota}}))
            if (!d[0].IsNullOrEmpty() && !d[1].IsNullOrEmpty()) distribuido[{N(d[0]), N(d[1])}] = N(d[2]);
        for (auto& i : itens) {
            double valor = N(i[3]) - N(i[6]) + N(i[7]) + N(i[8]);
            double rateio = 0;
            if (!i[1].IsNullOrEmpty() && !i[4].IsNullOrEmpty())
                if (auto it = distribuido.find({N(i[1]), N(i[4])}); it != distribuido.end()) rateio = it->second;
            if (std::fabs(std::round(valor * 100.0) - std::round(rateio * 100.0)) >= 1)
                r.push_back({"A", "RC", "Item " + i[0].AsString() + ": distribuição de custo difere do valor do item.",
                             Dinheiro(valor), Dinheiro(rateio), i[0], i[1]});
        }
    }
    return r;
}

}  // namespace

void Register_KODRU_MAT_PKG_NOTA_ENTRADA(PackageRegistry& r) {
    r.Procedure("KODRU_MAT.PKG_NOTA_ENTRADA.SET_NOTA_SUPRIMENTO", {In("P_VALOR", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    double v = a[0].IsNullOrEmpty() ? 0 : a[0].AsFloat();
                    c.session.State().packageVars[kMarca] = Variant(static_cast<int64_t>(v == 1 ? 1 : 0));
                    return Variant();
                });
    r.Function("KODRU_MAT.PKG_NOTA_ENTRADA.GET_NOTA_SUPRIMENTO", DbType::Float, {},
               [](CallContext& c, std::vector<Variant>&) {
                   auto& vars = c.session.State().packageVars;
                   auto it = vars.find(kMarca);
                   return it == vars.end() ? Variant(static_cast<int64_t>(0)) : it->second;
               });
    r.Function("KODRU_MAT.PKG_NOTA_ENTRADA.VERIFICANOTAREFERENCIADA", DbType::Float,
               {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float)}, [](CallContext& c, std::vector<Variant>& a) {
                   vs::data::Params p{{"N", a[0]}};
                   const double modo = N(c.session.QueryValue(
                       "SELECT NVL(C.OBTER_CONTA_DOC_REFERENCIADO, 0) FROM KODRU_MAT.NOTA_ENTRADA N, "
                       "KODRU_MAT.CATEGORIA_NOTA_ENTRADA C WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA "
                       "AND N.SEQUENCIAL_NOTA_ENTRADA = :N",
                       p));
                   if (modo == 2) return Variant(static_cast<int64_t>(2));
                   if (modo == 1 && N(c.session.QueryValue("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS "
                                                           "WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND NOTA_ENTRADA_RELACIONADA IS NOT NULL",
                                                           p)) > 0)
                       return Variant(static_cast<int64_t>(1));
                   return Variant(static_cast<int64_t>(0));
               });
    r.Procedure("KODRU_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_NOTA_FRETE", {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    vs::data::Params p{{"N", a[0]}};
                    c.session.Execute("DELETE FROM KODRU_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND ORIGEM = 'A'", p);
                    c.session.Execute(
                        "INSERT INTO KODRU_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, "
                        "CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, CODIGO_CONTA_CONTABIL, VALOR, ORIGEM) "
                        "SELECT KODRU_MAT.SQ_NOTA_ENTRADA_CUSTO.NEXTVAL, :N, G.CODIGO_OBJETO_CUSTO, G.CODIGO_EMPENHO, "
                        "G.CODIGO_CONTA_CONTABIL, G.VALOR, 'A' FROM (SELECT CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, "
                        "CODIGO_CONTA_CONTABIL, ROUND(SUM(NVL(VALOR,0)),2) VALOR FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA "
                        "WHERE SEQUENCIAL_NOTA_ENTRADA = :N GROUP BY CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, CODIGO_CONTA_CONTABIL) G "
                        "WHERE G.VALOR <> 0",
                        p);
                    return Variant();
                });
    r.Procedure("KODRU_MAT.PKG_NOTA_ENTRADA.ATUALIZAORDEMCOMPRA", {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    vs::data::Params p{{"N", a[0]}};
                    c.session.Execute(
                        "UPDATE KODRU_MAT.ITEM_COMPRA IC SET QUANTIDADE_RECEBIDA = NVL(QUANTIDADE_RECEBIDA,0) + "
                        "(SELECT NVL(SUM(NVL(I.QUANTIDADE_UND, I.QUANTIDADE)),0) FROM KODRU_MAT.ITEM_ENTRADA I "
                        "WHERE I.SEQUENCIAL_NOTA_ENTRADA = :N AND I.CODIGO_MATERIAL = IC.CODIGO_MATERIAL) "
                        "WHERE EXISTS (SELECT 1 FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE E WHERE E.SEQUENCIAL_NOTA_ENTRADA = :N "
                        "AND E.ANO_ORDEM_COMPRA = IC.ANO_ORDEM_COMPRA AND E.NUMERO_ORDEM_COMPRA = IC.NUMERO_ORDEM_COMPRA) "
                        "AND EXISTS (SELECT 1 FROM KODRU_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = :N "
                        "AND I.CODIGO_MATERIAL = IC.CODIGO_MATERIAL)",
                        p);
                    return Variant();
                });
    r.Procedure("KODRU_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA", {In("SEQUENCIAL_NOTA", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    PackageSession& s = c.session;
                    std::vector<Achado> achados = Verifica(s, a[0]);
                    auto existentes = s.Query(
                        "SELECT ID_NOTA_ENTRADA_DIVERGENCIA, TIPO, TIPO_DIVERGENCIA, DESCRICAO, SITUACAO "
                        "FROM KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE SEQUENCIAL_NOTA_ENTRADA = :N "
                        "AND TIPO_DIVERGENCIA IN ('NN','NI','NO','RC')",
                        {{"N", a[0]}});
                    std::set<size_t> vistos;
                    for (const Achado& d : achados) {
                        bool achou = false;
                        for (size_t k = 0; k < existentes.size(); ++k) {
                            auto& e = existentes[k];
                            if (e[1].AsString() != d.tipo || e[2].AsString() != d.check || e[3].AsString() != d.descricao) continue;
                            achou = true;
                            vistos.insert(k);
                            if (e[4].AsString() != "R") {
                                vs::data::Params p{{"A", Variant(d.a)}, {"B", Variant(d.b)}, {"I", e[0]}};
                                s.Execute("UPDATE KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA SET VALOR_A = :A, VALOR_B = :B "
                                          "WHERE ID_NOTA_ENTRADA_DIVERGENCIA = :I", p);
                            }
                        }
                        if (achou) continue;
                        vs::data::Params p{{"N", a[0]},          {"IT", d.item},     {"M", d.material}, {"D", Variant(d.descricao)},
                                           {"A", Variant(d.a)}, {"B", Variant(d.b)}, {"T", Variant(d.tipo)},
                                           {"K", Variant(d.check)}};
                        s.Execute("INSERT INTO KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA (ID_NOTA_ENTRADA_DIVERGENCIA, SEQUENCIAL_NOTA_ENTRADA, "
                                  "SEQUENCIAL_ITEM_ENTRADA, CODIGO_MATERIAL, DESCRICAO, VALOR_A, VALOR_B, TIPO, SITUACAO, "
                                  "TIPO_DIVERGENCIA, DATA, USUARIO) VALUES (KODRU_MAT.SQ_NOTA_ENTRADA_DIVERGENCIA.NEXTVAL, :N, :IT, "
                                  ":M, :D, :A, :B, :T, 'P', :K, SYSDATE, USER)", p);
                    }
                    for (size_t k = 0; k < existentes.size(); ++k) {
                        if (vistos.count(k) || existentes[k][4].AsString() == "R") continue;
                        vs::data::Params p{{"I", existentes[k][0]}};
                        s.Execute("UPDATE KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA SET SITUACAO = 'R' WHERE ID_NOTA_ENTRADA_DIVERGENCIA = :I", p);
                    }
                    return Variant();
                });
    r.TableFunction(
        "KODRU_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA",
        {{"CODIGO_MATERIAL", DbType::Float},       {"DESCRICAO_MATERIAL", DbType::String}, {"UNIDADE_ENTRADA", DbType::String},
         {"TOLERANCIA", DbType::Float},            {"QTDE_NOTA", DbType::Float},           {"PESO_NOTA", DbType::Float},
         {"QTDE_RECEPCAO", DbType::Float},         {"PESO_RECEPCAO", DbType::Float},       {"QTDE_REFATURAMENTO", DbType::Float},
         {"PESO_REFATURAMENTO", DbType::Float},    {"AJUSTE_ENTRADA_PC", DbType::Float},   {"AJUSTE_ENTRADA", DbType::Float},
         {"AJUSTE_SAIDA_PC", DbType::Float},       {"AJUSTE_SAIDA", DbType::Float},        {"QUANTIDADE_SAIDA", DbType::Float},
         {"PESO_SAIDA", DbType::Float},            {"QTDE_NF_COMPLEMENTO", DbType::Float}, {"PESO_NF_COMPLEMENTO", DbType::Float},
         {"QTDE_NF_DEVOLUCAO", DbType::Float},     {"PESO_NF_DEVOLUCAO", DbType::Float},   {"DIFERENCA_QTDE", DbType::Float},
         {"DIFERENCA_PESO", DbType::Float},        {"DESCONSIDERAR", DbType::Float},       {"DIFERENCA_AJUSTE_MANUAL", DbType::Float},
         {"COMO_RESOLVER", DbType::String}},
        {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float)}, [](CallContext& c, std::vector<Variant>& a) {
            PackageSession& s = c.session;
            Rows out;
            auto itens = s.Query(
                "SELECT I.CODIGO_MATERIAL, MAX(M.DESCRICAO), MAX(M.CODIGO_UNIDADE_MEDIDA), MAX(NVL(M.TOLERANCIA_RECEPCAO,0)), "
                "SUM(NVL(I.QUANTIDADE_UND, I.QUANTIDADE)) FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_MAT.MATERIAL M "
                "WHERE M.CODIGO_MATERIAL(+) = I.CODIGO_MATERIAL AND I.SEQUENCIAL_NOTA_ENTRADA = :N AND I.CODIGO_MATERIAL > 0 "
                "GROUP BY I.CODIGO_MATERIAL ORDER BY I.CODIGO_MATERIAL",
                {{"N", a[0]}});
            if (itens.empty()) return out;
            // The receptions, the closed complements and the stock adjustments of every material of
            // the invoice, each read once for the whole invoice.
            auto porMaterial = [&](const std::string& sql) {
                std::map<double, std::pair<double, double>> m;
                for (auto& r : s.Query(sql, {{"N", a[0]}}))
                    if (!r[0].IsNullOrEmpty()) m[N(r[0])] = {N(r[1]), r.size() > 2 ? N(r[2]) : 0.0};
                return m;
            };
            const auto recepcoes = porMaterial(
                "SELECT IR.CODIGO_MATERIAL, NVL(SUM(IR.QUANTIDADE),0), NVL(SUM(IR.PESO),0) FROM KODRU_VEN.RECEPCAO_PRODUTO R, "
                "KODRU_VEN.ITEM_RECEPCAO_MATERIAL IR, KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F "
                "WHERE IR.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO AND N.SEQUENCIAL_NOTA_ENTRADA = :N "
                "AND F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR AND R.NUMERO_NOTA_ENTRADA = N.NOTA_ENTRADA "
                "AND R.SERIE = N.SERIE AND R.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND R.ID_ENTIDADE = F.ID_ENTIDADE "
                "GROUP BY IR.CODIGO_MATERIAL");
            const auto complementos = porMaterial(
                "SELECT IC.CODIGO_MATERIAL, NVL(SUM(NVL(IC.QUANTIDADE_UND, IC.QUANTIDADE)),0) FROM KODRU_MAT.NOTA_ENTRADA N, "
                "KODRU_MAT.CATEGORIA_NOTA_ENTRADA C, KODRU_MAT.NOTA_ENTRADA NC, KODRU_MAT.ITEM_ENTRADA IC "
                "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :N AND C.SEQUENCIAL_CATEGORIA_ENTRADA(+) = N.SEQUENCIAL_CATEGORIA_ENTRADA "
                "AND NC.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND NC.NOTA_COMPLEMENTO = N.NOTA_ENTRADA "
                "AND NC.SERIE_COMPLEMENTO = N.SERIE AND NC.SITUACAO = 'F' "
                "AND ((NVL(C.DEVOLUCAO,0) = 1 AND NC.CODIGO_CLIENTE = N.CODIGO_CLIENTE) "
                "  OR (NVL(C.DEVOLUCAO,0) <> 1 AND NC.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR)) "
                "AND IC.SEQUENCIAL_NOTA_ENTRADA = NC.SEQUENCIAL_NOTA_ENTRADA GROUP BY IC.CODIGO_MATERIAL");
            const auto ajustes = porMaterial(
                "SELECT CODIGO_MATERIAL, NVL(SUM(CASE WHEN OPERACAO = 'E' THEN QUANTIDADE ELSE 0 END),0), "
                "NVL(SUM(CASE WHEN OPERACAO = 'S' THEN QUANTIDADE ELSE 0 END),0) "
                "FROM KODRU_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE WHERE SEQUENCIAL_NOTA_ENTRADA = :N GROUP BY CODIGO_MATERIAL");
            auto doMaterial = [](const std::map<double, std::pair<double, double>>& m, double material) {
                auto it = m.find(material);
                return it == m.end() ? std::pair<double, double>{0.0, 0.0} : it->second;
            };
            for (auto& i : itens) {
                std::string und = i[2].IsNullOrEmpty() ? "" : UpperCase(i[2].AsString());
                bool kg = und == "KG";
                double qtNota = N(i[4]), pesoNota = kg ? qtNota : 0;
                const auto rec = doMaterial(recepcoes, N(i[0]));
                double qtRec = rec.first, pesoRec = kg ? (rec.second != 0 ? rec.second : qtRec) : 0;
                const auto comp = doMaterial(complementos, N(i[0]));
                const auto aj = doMaterial(ajustes, N(i[0]));
                const double qtComp = comp.first, pesoComp = kg ? qtComp : 0;
                const double ajE = aj.first, ajS = aj.second, pesoAjE = kg ? ajE : 0, pesoAjS = kg ? ajS : 0;
                double difQt = qtRec - ajE + ajS - qtNota - qtComp, difPeso = pesoRec - pesoAjE + pesoAjS - pesoNota - pesoComp;
                double tol = N(i[3]);
                double base = kg ? pesoNota : qtNota, dif = kg ? difPeso : difQt;
                bool fora = std::fabs(dif) > std::fabs(base) * tol / 100.0 + 0.00005;
                out.push_back({i[0], i[1], i[2], Variant(tol), Variant(qtNota), Variant(pesoNota), Variant(qtRec), Variant(pesoRec),
                               Variant(0.0), Variant(0.0), Variant(ajE), Variant(pesoAjE), Variant(ajS), Variant(pesoAjS), Variant(0.0),
                               Variant(0.0), Variant(qtComp), Variant(pesoComp), Variant(0.0), Variant(0.0), Variant(difQt), Variant(difPeso),
                               Variant(0.0), Variant(fora ? 1.0 : 0.0),
                               fora ? Variant("Recepção difere da nota além da tolerância: ajuste o estoque ou solicite nota "
                                              "complementar ou de devolução.")
                                    : Variant::Null()});
            }
            return out;
        });
    r.Procedure("KODRU_MAT.PKG_NOTA_ENTRADA.VINCULAR_OCORRENCIA",
                {In("P_SEQUENCIAL_NOTA_COMPLEMENTO", DbType::Float), In("P_SEQUENCIAL_NOTA_VINCULADA", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    vs::data::Params p{{"C", a[0]}, {"V", a[1]}};
                    c.session.Execute("UPDATE KODRU_MAT.NOTA_ENTRADA_OCORRENCIA SET SEQUENCIAL_NOTA_COMPLEMENTO = :C "
                                      "WHERE SEQUENCIAL_NOTA_ENTRADA = :V AND NVL(SITUACAO,'P') <> 'R'", p);
                    return Variant();
                });
    r.Procedure("KODRU_MAT.PKG_NOTA_ENTRADA.DESVINCULAR_OCORRENCIA", {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    if (!a[0].IsNullOrEmpty() && !a[0].IsNumeric())
                        RaiseApplicationError(20001, "Nota de entrada inválida: " + a[0].AsString());
                    vs::data::Params p{{"C", a[0]}};
                    c.session.Execute("UPDATE KODRU_MAT.NOTA_ENTRADA_OCORRENCIA SET SEQUENCIAL_NOTA_COMPLEMENTO = NULL "
                                      "WHERE SEQUENCIAL_NOTA_COMPLEMENTO = :C", p);
                    return Variant();
                });
    // Cancels an inbound invoice: its status becomes C. Only what the list's cancel action needs.
    r.Procedure("KODRU_MAT.PKG_NOTA_ENTRADA.CANCELA_NOTA_SUPRIMENTOS", {In("SEQUENCIAL_NOTA", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    vs::data::Params p{{"N", a[0]}};
                    auto n = c.session.Query("SELECT SITUACAO FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N", p);
                    if (n.empty()) RaiseApplicationError(20001, "Nota de entrada " + a[0].AsString() + " não encontrada.");
                    if (n[0][0].AsString() == "C") RaiseApplicationError(20002, "A nota de entrada já está cancelada.");
                    c.session.Execute("UPDATE KODRU_MAT.NOTA_ENTRADA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_ENTRADA = :N", p);
                    return Variant();
                });
}

}  // namespace vs::erpdb
