// KODRU_FIN.PKG_HISTORICO_PLUGBOLETO.INSERIR_LOG(title, json sent, json returned, result,
// message): one row of KODRU_FIN.HISTORICO_PLUGBOLETO with the server time and the session's user.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

// Registers a procedure that passes its five arguments, unchecked, to a single insert; the key
// comes from a sequence, so a repeated call for the same title adds a row instead of updating the
// earlier one.
void Register_KODRU_FIN_PKG_HISTORICO_PLUGBOLETO(PackageRegistry& r) {
    r.Procedure("KODRU_FIN.PKG_HISTORICO_PLUGBOLETO.INSERIR_LOG",
                {In("P_SEQUENCIAL_TITULO_RECEBER", DbType::Float), In("P_JSON", DbType::String),
                 In("P_JSON_RETORNO", DbType::String), In("P_RESULTADO", DbType::String), In("P_MENSAGEM", DbType::String)},
                [](CallContext& c, std::vector<Variant>& a) {
                    // Arguments arrive in the order declared above, and the last four are all
                    // strings, so reordering either list alone would put texts in the wrong
                    // columns without a type mismatch.
                    vs::data::Params p = {{"T", a[0]}, {"E", a[1]}, {"R", a[2]}, {"S", a[3]}, {"M", a[4]}};
                    // No commit is issued here.
                    c.session.Execute(
                        "INSERT INTO KODRU_FIN.HISTORICO_PLUGBOLETO (ID_HISTORICO_PLUGBOLETO, SEQUENCIAL_TITULO_RECEBER, "
                        "JSON_ENVIO, JSON_RETORNO, RESULTADO, MENSAGEM, DATA, USUARIO) VALUES "
                        "(KODRU_FIN.SQ_HISTORICO_PLUGBOLETO.NEXTVAL, :T, :E, :R, :S, :M, SYSDATE, USER)",
                        p);
                    return Variant();
                });
}

}  // namespace vs::erpdb
