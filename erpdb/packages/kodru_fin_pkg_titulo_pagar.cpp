// KODRU_FIN.PKG_TITULO_PAGAR: the amounts of a payable title on a date, and the texts the
// payment receipts print.
//   VALOR_PAGO(key): the sum of its payments (KODRU_FIN.PAGAMENTO_TITULO, reversals subtracted,
//     and the invoice payments of KODRU_FIN.PAGAMENTO_FATURA).
//   VALOR_LIQUIDADO(key, date, index): the same, for payments up to the date.
//   VALOR_ABERTO(key, date): VALOR less ABATIMENTO less what was paid up to the date, never
//     below 0; 0 for a liquidated title.
//   VALOR_ATUALIZADO(key, date): the open value plus, past the original due date, the fine
//     and the daily interest per day late, plus the fixed interest; 0 for a liquidated title.
//   CONCATENA_NUMERO_TITULO, CONCATENA_DATA_EMISSAO, CONCATENA_DATA_VENCIMENTO,
//   CONCATENA_OBS_TITULO_RECIBO(supplier, date): the numbers, emission and due dates
//     ("DD/MM/YYYY") and observations of the titles in key list 0 of KODRU.CLAUSULA_IN of that
//     supplier (or customer), joined by ", " ("; " for observations).
//   CONCATENA_ITENS_OBS_TITULO(sequencial_nota): appends to the observation of every payable
//     title of the invoice (linked through KODRU_MAT.VENCIMENTOS_NOTA, or by its own invoice key
//     when the invoice has no installment rows) the marker " | Itens NF: " and the invoice's
//     materials (code - description, ", "), cut to the column's 1024 characters; an earlier
//     marker is replaced, so closing twice writes the list once.
//   APAGAR_ITENS_OBS_TITULO(sequencial_nota): removes that marker and what follows it.
//   ATUALIZAIMPOSTOTITULODATAPGTO(sequencial_nota, tax line, company): the invoice's tax titles
//     of that company (of that tax line when given) fall due with the earliest non-tax title of
//     the invoice still linked; left as they are when none is left. Commits nothing.
//   VALORCOMPENSACAOADIANTAMENTO(key): what of an advance was compensated outside invoices:
//     the payments of other titles made with it (KODRU_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO).
//   LIBERACAOVENCIMENTOPAGAR(company, supplier, title number, user, due date): 1 when that due
//     date is released for the title below the minimum days, else 0. This database keeps no
//     releases, so the answer is 0 and the minimum stands.
#include <algorithm>
#include <cmath>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

namespace {

double Pago(PackageSession& s, const Variant& chave, const Variant& data) {
    const std::string ate = data.IsNullOrEmpty() ? "" : " AND TRUNC(DATA_PAGAMENTO) <= TRUNC(:D)";
    std::string sql =
        "SELECT NVL((SELECT SUM(DECODE(NVL(ESTORNO,0),0,1,-1) * VALOR_PAGO) FROM KODRU_FIN.PAGAMENTO_TITULO "
        "WHERE SEQUENCIAL_TITULO_PAGAR = :K" + ate + "),0) + NVL((SELECT SUM(VALOR_PAGO) FROM KODRU_FIN.PAGAMENTO_FATURA "
        "WHERE SEQUENCIAL_TITULO_PAGAR = :K" + ate + "),0) FROM DUAL";
    vs::data::Params p{{"K", chave}};
    if (!data.IsNullOrEmpty()) p.push_back({"D", data});
    return s.QueryValue(sql, p).AsFloat();
}

double Centavos(double v) { return std::round(v * 100.0) / 100.0; }

const char* const kMarcaItens = " | Itens NF: ";

// The observation without the invoice's item list.
std::string SemItens(const std::string& obs) {
    size_t p = obs.find(kMarcaItens);
    return p == std::string::npos ? obs : obs.substr(0, p);
}

std::vector<std::vector<Variant>> TitulosDaNota(PackageSession& s, const Variant& nota) {
    return s.Query(
        "SELECT T.SEQUENCIAL_TITULO_PAGAR, T.OBSERVACAO FROM KODRU_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR IN "
        "(SELECT V.SEQUENCIAL_TITULO_PAGAR FROM KODRU_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = :N) "
        "OR (T.SEQUENCIAL_NOTA_ENTRADA = :N AND NOT EXISTS "
        "(SELECT 1 FROM KODRU_MAT.VENCIMENTOS_NOTA V2 WHERE V2.SEQUENCIAL_NOTA_ENTRADA = :N))",
        {{"N", nota}});
}

void GravaObservacao(PackageSession& s, const Variant& titulo, const std::string& obs) {
    vs::data::Params p{{"O", obs.empty() ? Variant::Null() : Variant(obs)}, {"T", titulo}};
    s.Execute("UPDATE KODRU_FIN.TITULO_PAGAR SET OBSERVACAO = :O WHERE SEQUENCIAL_TITULO_PAGAR = :T", p);
}

// Characters, not bytes: the column holds 1024 characters.
std::string CortaCaracteres(const std::string& t, size_t n) {
    size_t i = 0, c = 0;
    while (i < t.size() && c < n) {
        unsigned char b = static_cast<unsigned char>(t[i]);
        i += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        ++c;
    }
    return t.substr(0, std::min(i, t.size()));
}

struct Titulo {
    bool existe = false, liquidado = false;
    double valor = 0, abatimento = 0, multa = 0, mora = 0, juros = 0, diasAtraso = 0;
};

Titulo Le(PackageSession& s, const Variant& chave, const Variant& data) {
    Titulo t;
    auto rows = s.Query(
        "SELECT NVL(VALOR,0), NVL(ABATIMENTO,0), NVL(MULTA,0), NVL(MORA_DIARIA,0), NVL(VALOR_JUROS,0), "
        "DATA_BAIXA, TRUNC(:D) - TRUNC(NVL(DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO)) "
        "FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :K",
        {{"K", chave}, {"D", data.IsNullOrEmpty() ? Variant(Now()) : data}});
    if (rows.empty()) return t;
    auto& r = rows[0];
    t.existe = true;
    t.valor = r[0].AsFloat();
    t.abatimento = r[1].AsFloat();
    t.multa = r[2].AsFloat();
    t.mora = r[3].AsFloat();
    t.juros = r[4].AsFloat();
    t.liquidado = !r[5].IsNullOrEmpty();
    t.diasAtraso = r[6].IsNullOrEmpty() ? 0 : r[6].AsFloat();
    return t;
}

double Aberto(PackageSession& s, const Variant& chave, const Variant& data, const Titulo& t) {
    if (!t.existe || t.liquidado) return 0;
    double v = t.valor - (t.abatimento > 0 ? t.abatimento : 0) - Pago(s, chave, data);
    return v > 0 ? Centavos(v) : 0;
}

// One text of the receipt titles of a supplier, joined.
Variant Concatena(PackageSession& s, const std::string& coluna, const std::string& separador, const Variant& fornecedor) {
    auto rows = s.Query("SELECT " + coluna +
                            " FROM KODRU_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR IN "
                            "(SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 0) "
                            "AND NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :F ORDER BY T.DATA_VENCIMENTO, "
                            "T.SEQUENCIAL_TITULO_PAGAR",
                        {{"F", fornecedor}});
    std::string out;
    for (auto& r : rows) {
        if (r[0].IsNullOrEmpty()) continue;
        if (!out.empty()) out += separador;
        out += r[0].AsString();
    }
    return out.empty() ? Variant::Null() : Variant(out);
}

}  // namespace

void Register_KODRU_FIN_PKG_TITULO_PAGAR(PackageRegistry& r) {
    const std::string p = "KODRU_FIN.PKG_TITULO_PAGAR.";
    r.Function(p + "VALOR_PAGO", DbType::Float, {In("P_CHAVE", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) { return Variant(Pago(c.session, a[0], Variant::Null())); });
    r.Function(p + "VALOR_LIQUIDADO", DbType::Float,
               {In("P_CHAVE", DbType::Float), InDefault("P_DATA", DbType::DateTime, Variant::Null()),
                InDefault("P_INDICE", DbType::Float, Variant::Null())},
               [](CallContext& c, std::vector<Variant>& a) { return Variant(Pago(c.session, a[0], a[1])); });
    r.Function(p + "VALOR_ABERTO", DbType::Float,
               {In("P_CHAVE", DbType::Float), InDefault("P_DATA", DbType::DateTime, Variant::Null())},
               [](CallContext& c, std::vector<Variant>& a) {
                   Titulo t = Le(c.session, a[0], a[1]);
                   return Variant(Aberto(c.session, a[0], a[1], t));
               });
    r.Function(p + "VALOR_ATUALIZADO", DbType::Float,
               {In("P_CHAVE", DbType::Float), InDefault("P_DATA", DbType::DateTime, Variant::Null())},
               [](CallContext& c, std::vector<Variant>& a) {
                   Titulo t = Le(c.session, a[0], a[1]);
                   if (!t.existe || t.liquidado) return Variant(0.0);
                   double v = Aberto(c.session, a[0], a[1], t);
                   if (t.diasAtraso > 0) v += (t.multa > 0 ? t.multa : 0) + t.diasAtraso * (t.mora > 0 ? t.mora : 0);
                   if (t.juros > 0) v += t.juros;
                   return Variant(Centavos(v));
               });
    r.Function(p + "CONCATENA_NUMERO_TITULO", DbType::String,
               {In("P_FORNECEDOR", DbType::Float), InDefault("P_DATA", DbType::DateTime, Variant::Null())},
               [](CallContext& c, std::vector<Variant>& a) { return Concatena(c.session, "T.NUMERO_TITULO", ", ", a[0]); });
    r.Function(p + "CONCATENA_DATA_EMISSAO", DbType::String,
               {In("P_FORNECEDOR", DbType::Float), InDefault("P_DATA", DbType::DateTime, Variant::Null())},
               [](CallContext& c, std::vector<Variant>& a) {
                   return Concatena(c.session, "TO_CHAR(T.DATA_EMISSAO,'DD/MM/YYYY')", ", ", a[0]);
               });
    r.Function(p + "CONCATENA_DATA_VENCIMENTO", DbType::String,
               {In("P_FORNECEDOR", DbType::Float), InDefault("P_DATA", DbType::DateTime, Variant::Null())},
               [](CallContext& c, std::vector<Variant>& a) {
                   return Concatena(c.session, "TO_CHAR(T.DATA_VENCIMENTO,'DD/MM/YYYY')", ", ", a[0]);
               });
    r.Function(p + "CONCATENA_OBS_TITULO_RECIBO", DbType::String,
               {In("P_FORNECEDOR", DbType::Float), InDefault("P_DATA", DbType::DateTime, Variant::Null())},
               [](CallContext& c, std::vector<Variant>& a) { return Concatena(c.session, "T.OBSERVACAO", "; ", a[0]); });
    r.Procedure(p + "CONCATENA_ITENS_OBS_TITULO", {In("SEQUENCIAL_NOTA", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    std::string itens;
                    for (auto& row : c.session.Query(
                             "SELECT DISTINCT I.CODIGO_MATERIAL, M.DESCRICAO FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_MAT.MATERIAL M "
                             "WHERE M.CODIGO_MATERIAL(+) = I.CODIGO_MATERIAL AND I.SEQUENCIAL_NOTA_ENTRADA = :N "
                             "ORDER BY I.CODIGO_MATERIAL",
                             {{"N", a[0]}})) {
                        if (!itens.empty()) itens += ", ";
                        itens += row[0].AsString() + (row[1].IsNullOrEmpty() ? "" : " - " + row[1].AsString());
                    }
                    for (auto& t : TitulosDaNota(c.session, a[0])) {
                        std::string base = SemItens(t[1].IsNullOrEmpty() ? "" : t[1].AsString());
                        GravaObservacao(c.session, t[0], itens.empty() ? base : CortaCaracteres(base + kMarcaItens + itens, 1024));
                    }
                    return Variant();
                });
    r.Procedure(p + "APAGAR_ITENS_OBS_TITULO", {In("SEQUENCIAL_NOTA", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    for (auto& t : TitulosDaNota(c.session, a[0])) {
                        std::string obs = t[1].IsNullOrEmpty() ? "" : t[1].AsString();
                        if (SemItens(obs) != obs) GravaObservacao(c.session, t[0], SemItens(obs));
                    }
                    return Variant();
                });
    r.Procedure(p + "ATUALIZAIMPOSTOTITULODATAPGTO",
                {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float), In("P_SEQ_TRIBUTACAO_ENTRADA", DbType::Float),
                 In("P_CODIGO_EMPRESA", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    Variant data = c.session.QueryValue(
                        "SELECT MIN(T.DATA_VENCIMENTO) FROM KODRU_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_NOTA_ENTRADA = :N "
                        "AND T.SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL",
                        {{"N", a[0]}});
                    if (data.IsNullOrEmpty()) return Variant();
                    vs::data::Params p{{"D", data}, {"N", a[0]}, {"E", a[2]},
                                       {"L", a[1].IsNullOrEmpty() || a[1].AsFloat() == 0 ? Variant::Null() : a[1]}};
                    c.session.Execute(
                        "UPDATE KODRU_FIN.TITULO_PAGAR SET DATA_VENCIMENTO = :D WHERE SEQUENCIAL_NOTA_ENTRADA = :N "
                        "AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NOT NULL AND CODIGO_EMPRESA = :E AND DATA_BAIXA IS NULL "
                        "AND (:L IS NULL OR SEQUENCIAL_TRIBUTACAO_ENTRADA = :L)",
                        p);
                    return Variant();
                });
    r.Function(p + "VALORCOMPENSACAOADIANTAMENTO", DbType::Float, {In("P_CHAVE", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   auto rows = c.session.Query(
                       "SELECT NVL(SUM(VALOR_PAGO),0) FROM KODRU_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO"
                       " WHERE SEQUENCIAL_TITULO_ADIANTAMENTO = :K",
                       {{"K", a[0]}});
                   return Variant(rows.empty() || rows[0][0].IsNullOrEmpty() ? 0.0 : rows[0][0].AsFloat());
               });
    r.Function(p + "LIBERACAOVENCIMENTOPAGAR", DbType::Float,
               {In("P_CODIGO_EMPRESA", DbType::Float), In("P_CODIGO_FORNECEDOR", DbType::Float),
                In("P_NUMERO_TITULO", DbType::String), In("P_USUARIO_LIBERADO", DbType::String),
                In("P_DATA_VENCIMENTO", DbType::DateTime)},
               [](CallContext&, std::vector<Variant>&) { return Variant(0.0); });
}

}  // namespace vs::erpdb
