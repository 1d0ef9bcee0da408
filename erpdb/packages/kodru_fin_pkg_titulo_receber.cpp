// KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(key): what is still open of a receivable title:
// VALOR less ABATIMENTO less the net value of its receipts (KODRU_FIN.RECEBIMENTO_FATURA),
// never below 0; 0 for a liquidated title (DATA_BAIXA set) or an unknown key.
// VALOR_RECEBIDO_TODOS(key): the sum of the net values of every receipt of the title (0 for none).
// VALOR_ATUALIZADO(key, date): the open value at that date, with the title's fine (MULTA per
// cent of VALOR) and daily interest (MORA_DIARIA a day) once the date is past the due date.
// GERANOSSONUMERO(key): the title's next our-number: the counter of its bank (numbering kind
// "B", the default) or of its account ("C": the title's own account, else the bank's default
// account) goes up by one and becomes the title's NUMERO_TITULO_BANCO. An unknown title or one
// without bank raises ORA-20001.
#include <algorithm>
#include <cmath>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_FIN_PKG_TITULO_RECEBER(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO", DbType::Float, {In("P_CHAVE", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   auto rows = c.session.Query(
                       "SELECT NVL(T.VALOR,0) - NVL(T.ABATIMENTO,0) - NVL((SELECT SUM(R.VALOR_LIQUIDO) FROM "
                       "KODRU_FIN.RECEBIMENTO_FATURA R WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER),0), "
                       "T.DATA_BAIXA FROM KODRU_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :K",
                       {{"K", a[0]}});
                   if (rows.empty() || !rows[0][1].IsNullOrEmpty()) return Variant(0.0);
                   return Variant(std::max(0.0, std::round(rows[0][0].AsFloat() * 100.0) / 100.0));
               });
    r.Function("KODRU_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO_TODOS", DbType::Float, {In("P_CHAVE", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   auto rows = c.session.Query(
                       "SELECT NVL(SUM(R.VALOR_LIQUIDO), 0) FROM KODRU_FIN.RECEBIMENTO_FATURA R "
                       "WHERE R.SEQUENCIAL_TITULO_RECEBER = :K",
                       {{"K", a[0]}});
                   return Variant(rows.empty() ? 0.0 : rows[0][0].AsFloat());
               });
    r.Function("KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO", DbType::Float,
               {In("P_CHAVE", DbType::Float), In("P_DATA", DbType::DateTime)},
               [](CallContext& c, std::vector<Variant>& a) {
                   auto rows = c.session.Query(
                       "SELECT KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER), "
                       "TRUNC(:D) - TRUNC(T.DATA_VENCIMENTO), NVL(T.VALOR,0) * NVL(T.MULTA,0) / 100, NVL(T.MORA_DIARIA,0) "
                       "FROM KODRU_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :K",
                       {{"K", a[0]}, {"D", a[1]}});
                   if (rows.empty()) return Variant(0.0);
                   double v = rows[0][0].AsFloat();
                   double dias = rows[0][1].IsNullOrEmpty() ? 0 : rows[0][1].AsFloat();
                   if (v > 0 && dias > 0) v += rows[0][2].AsFloat() + dias * rows[0][3].AsFloat();
                   return Variant(std::round(v * 100.0) / 100.0);
               });
    r.Procedure("KODRU_FIN.PKG_TITULO_RECEBER.GERANOSSONUMERO", {In("P_SEQUENCIAL_TITULO_RECEBER", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    auto rows = c.session.Query(
                        "SELECT T.CODIGO_BANCO, NVL(B.TIPO_NUMERACAO_BOLETO, 'B'), "
                        "NVL(T.SEQ_CONTA_CORRENTE_DEFAULT, B.SEQUENCIAL_CONTA_CORRENTE) "
                        "FROM KODRU_FIN.TITULO_RECEBER T LEFT JOIN KODRU_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO "
                        "WHERE T.SEQUENCIAL_TITULO_RECEBER = :K",
                        {{"K", a[0]}});
                    if (rows.empty() || rows[0][0].IsNullOrEmpty())
                        RaiseApplicationError(20001, "Título sem banco para gerar o nosso número.");
                    const bool porConta = rows[0][1].AsString() == "C";
                    vs::data::Params c1 = {{"C", rows[0][2]}}, c2 = {{"C", rows[0][2]}, {"K", a[0]}};
                    vs::data::Params b1 = {{"B", rows[0][0]}}, b2 = {{"B", rows[0][0]}, {"K", a[0]}};
                    if (porConta) {
                        c.session.Execute("UPDATE KODRU_FIN.CONTA_CORRENTE SET NUMERO_BOLETO = NVL(NUMERO_BOLETO, 0) + 1 "
                                          "WHERE SEQUENCIAL_CONTA_CORRENTE = :C", c1);
                        c.session.Execute("UPDATE KODRU_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = (SELECT "
                                          "TO_CHAR(NUMERO_BOLETO) FROM KODRU_FIN.CONTA_CORRENTE WHERE "
                                          "SEQUENCIAL_CONTA_CORRENTE = :C) WHERE SEQUENCIAL_TITULO_RECEBER = :K", c2);
                    } else {
                        c.session.Execute("UPDATE KODRU_FIN.BANCO SET NUMERO_BOLETO = NVL(NUMERO_BOLETO, 0) + 1 "
                                          "WHERE CODIGO_BANCO = :B", b1);
                        c.session.Execute("UPDATE KODRU_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = (SELECT "
                                          "TO_CHAR(NUMERO_BOLETO) FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = :B) "
                                          "WHERE SEQUENCIAL_TITULO_RECEBER = :K", b2);
                    }
                    return Variant();
                });
}

}  // namespace vs::erpdb
