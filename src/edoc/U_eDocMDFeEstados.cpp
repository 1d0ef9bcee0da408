/*
 * Writes a manifest's state and emission form, each change as one anonymous PL/SQL block that
 * commits itself. The setters supply only an UPDATE, its bound values and the text to lead an
 * error with; ExecutaBlocoMDFe wraps, binds, runs and translates failures. Because the block
 * contains COMMIT, calling a setter also commits whatever else is pending in the same database
 * session.
 */
#include "src/edoc/U_eDocMDFeEstados.h"

#include <utility>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "src/core/U_Consulta.h"
#include "src/core/U_KODRU.h"

namespace edoc_mdfe {

using vs::dados::Consulta;

// The statement passed in must end with its own semicolon, since COMMIT is appended straight after
// it. If it fails, the block stops before COMMIT.
void ExecutaBlocoMDFe(const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params,
                      const std::string& lead, bool replicacao) {
    try {
        auto q = Consulta(replicacao ? "BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; " + sql +
                                           " COMMIT; KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; END;"
                                     : "BEGIN " + sql + " COMMIT; END;");
        for (const auto& [n, v] : params) q->ParamByName(n)->SetValue(v);
        q->ExecSQL();
    } catch (const EAbort&) {
        // Rethrown unchanged so a silent abort stays silent instead of becoming an error with the
        // lead text.
        throw;
    } catch (const std::exception& e) {
        if (replicacao) {
            try {
                // A failing statement skips the DISABLE at the end of the block, so it is run here
                // on its own. An error from this call is swallowed, so the first failure is the
                // one reported.
                Consulta("BEGIN KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; END;")->ExecSQL();
            } catch (const std::exception&) {
            }
        }
        throw Exception(lead + e.what());
    }
}

void GravarFormaEmissaoMDFe(int id, int forma, const std::string& motivo) {
    // Every form except 1 counts as contingency: 2 stores the server's date and the reason, 1
    // binds null to both columns.
    const bool contingencia = forma != 1;
    ExecutaBlocoMDFe("UPDATE kodru_fis.mdfe SET forma_emissao = :forma, contingencia_data = :data, "
                     "contingencia_justificativa = :justificativa WHERE id_mdfe = :id_mdfe;",
                     {{"forma", Variant(forma)},
                      {"data", contingencia ? Variant(DataHoraServidor()) : Variant()},
                      {"justificativa", contingencia ? Variant(motivo) : Variant()},
                      {"id_mdfe", Variant(id)}},
                     "Problemas ao setar a forma de Emissão do MDFe! ");
}

void SetarMDFeProcessamento(int id) {
    ExecutaBlocoMDFe("UPDATE kodru_fis.mdfe SET situacao_mdfe = 'P', usuario_transmissao = TRIM(USER) "
                     "WHERE id_mdfe = :id_mdfe;",
                     {{"id_mdfe", Variant(id)}}, "Problemas ao setar a MDFe em processamento\r");
}

void SetarMDFeAutorizado(const TRetornoManager& r) {
    // A reply in another state returns quietly, with no write and no error, so callers may pass
    // any reply.
    if (r.situacao != "A") return;
    // The date travels as text and must fit the mask, day first with a 24-hour clock; otherwise
    // TO_DATE fails and the state stays as it was.
    ExecutaBlocoMDFe("UPDATE kodru_fis.mdfe SET situacao_mdfe = 'A', "
                     "data_autorizacao = TO_DATE(:data, 'dd/MM/YYYY HH24:MI:ss'), numero_protocolo = :protocolo "
                     "WHERE id_mdfe = :id_mdfe;",
                     {{"data", Variant(r.dataAutorizacao)},
                      {"protocolo", Variant(r.protocolo)},
                      {"id_mdfe", Variant(r.id_documento)}},
                     "Problemas ao setar a MDFe para Autorizada\r");
}

// The one setter here that asks for the replication bracket.
void SetarMDFeDenegado(int id) {
    ExecutaBlocoMDFe("UPDATE kodru_fis.mdfe SET situacao_mdfe = 'G' WHERE id_mdfe = :id_mdfe;",
                     {{"id_mdfe", Variant(id)}}, "", true);
}

// State and form change in the same UPDATE, so neither is stored without the other.
void SetarMDFeDigitacao(int id) {
    ExecutaBlocoMDFe("UPDATE kodru_fis.mdfe SET situacao_mdfe = 'D', forma_emissao = 1 WHERE id_mdfe = :id_mdfe;",
                     {{"id_mdfe", Variant(id)}}, "Problemas ao setar a MDFe em digitação\r");
}

}  // namespace edoc_mdfe
