// Second database connections of the integrations, opened beside the main one for a single
// operation and set up as the main connection is (application role, NLS parameters).
#pragma once

#include <string>

class TDatabase;

namespace vs::integrations {

enum class TOrigemLogin {
    // The thread's application-server session when there is one, else Database1's login (the
    // REST connector).
    SessaoServidor,
    // Every parameter of Database1, and the current company set after connecting.
    Database1,
};

// Names `conexao` `alias` and fills its login; after connecting it enables the application
// role and runs the NLS procedure. Raises "Não foi possível conectar ao banco de dados." when
// there is no login to take.
void PreparaConexaoIntegracao(TDatabase& conexao, const std::string& alias, TOrigemLogin origem);

}  // namespace vs::integrations
