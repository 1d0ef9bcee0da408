// The library's start-up when the host loads it: the areas' explicit registrations (the SOAP
// contracts, the boleto kit's banks), then the main block. Linked after everything else, so
// the platform's own start-up (the application object) has run by then. At unload the
// contracts' finalizations run.

#include <cstdio>
#include <exception>

#include "src/Registros.h"
#include "src/core/U_Biblioteca.h"

namespace {

struct Inicializacao {
    Inicializacao() {
        try {
            RegistraAreas();
            InicializaBiblioteca();
        } catch (const std::exception& e) {
            // Nothing can refuse the load from here; DBSync then reports the library unusable.
            std::fprintf(stderr, "libvelmorra_suprimentos: start-up failed: %s\n", e.what());
        }
    }
    ~Inicializacao() { DesregistraAreas(); }
} inicializacao;

}  // namespace
