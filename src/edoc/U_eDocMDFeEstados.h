#pragma once
// The MDF-e's emission form and issuing states as both e-document screens write them: each one
// PL/SQL block with its own commit, the manifest bound by its key.

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Variant.h"

struct TRetornoManager;

namespace edoc_mdfe {

// "BEGIN " + sql + " COMMIT; END;" (inside the replication bracket when asked, which is closed
// also after a failure); a failure is raised as lead + the database's message.
void ExecutaBlocoMDFe(const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params,
                      const std::string& lead, bool replicacao = false);

// The emission form (1 normal, 2 contingency): a contingency manifest keeps the database's date
// and the reason, a normal one has both cleared.
void GravarFormaEmissaoMDFe(int id_mdfe, int forma, const std::string& motivo);
// "P" and the transmitting database user.
void SetarMDFeProcessamento(int id_mdfe);
// "A" with the reply's authorisation date and protocol; only for a reply in "A".
void SetarMDFeAutorizado(const TRetornoManager& retorno);
// "G" inside the replication bracket; the failure is raised with the database's message.
void SetarMDFeDenegado(int id_mdfe);
// "D" and emission form 1.
void SetarMDFeDigitacao(int id_mdfe);

}  // namespace edoc_mdfe
