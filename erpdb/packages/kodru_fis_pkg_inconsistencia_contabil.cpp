// KODRU_FIS.PKG_INCONSISTENCIA_CONTABIL: the accounting inconsistencies of a failed operation.
// The session keeps them apart from its transaction, so they outlive the operation's rollback;
// GRAVA_INCONSISTENCIA writes them into the session's KODRU_FIS.INCONSISTENCIA_CONTABILIZACAO
// (a temporary table) and forgets them, ZERA_INCONSISTENCIA forgets them without writing.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::Param;
using vs::data::Params;

void Register_KODRU_FIS_PKG_INCONSISTENCIA_CONTABIL(PackageRegistry& r) {
    r.Procedure("KODRU_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", {},
                [](CallContext& c, std::vector<Variant>&) {
                    auto pending = std::move(c.session.State().pendingInconsistencies);
                    c.session.State().pendingInconsistencies.clear();
                    for (auto& i : pending) {
                        Params p{{"CODIGO_EMPRESA", i.codigoEmpresa}, {"DATA", i.data},     {"CHAVE", i.chave},
                                 {"ESPECIE", i.especie},             {"DOCUMENTO", i.documento},
                                 {"DESCRICAO_ERRO", Variant(i.descricaoErro)}};
                        c.session.Execute(
                            "INSERT INTO KODRU_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE,"
                            " ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (:CODIGO_EMPRESA, :DATA, :CHAVE, :ESPECIE,"
                            " :DOCUMENTO, :DESCRICAO_ERRO)",
                            p);
                    }
                    return Variant();
                });
    r.Procedure("KODRU_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", {},
                [](CallContext& c, std::vector<Variant>&) {
                    c.session.State().pendingInconsistencies.clear();
                    return Variant();
                });
}

}  // namespace vs::erpdb
