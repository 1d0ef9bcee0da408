#pragma once
// The library's face toward the host. The host loads the library (its start-up runs the
// registrations and then InicializaBiblioteca), calls DBSync with its open database session,
// then Ex_F_Nota_Entrada_Novo (as often as it wants) or a print entry, and LibExit before
// unloading. The exports have C linkage; DBSync and Ex_F_Nota_Entrada_Novo handle no error of
// their own: a failing query leaves the export by an exception to the host.

#include <string>

#include "platform/data/Driver.h"
#include "platform/ui/Forms.h"

class TRDprint;

extern "C" {
// Adopts the host's session (Handle) for the alias "Data_Base", moves the host's "*BDE*" rows
// of kodru.kodru_session into Database1's parameters and sets the language from "LANGUAGE"
// (1 Portuguese, 2 Spanish, 3 English; 1 when absent or not a whole number). The other two
// arguments are not used.
void DBSync(void* Reservado1, vs::data::ISession* Handle, void* Reservado2);
// Creates the inbound-invoice list form and opens it (AbreNotaEntrada). The first argument is
// not used.
void Ex_F_Nota_Entrada_Novo(void* Reservado, bool Modal);
// Frees the global dialogs and the data module; a second call frees nothing.
void LibExit();
}

// The library's main block: creates the global dialogs and the data module, owned by the
// application, and sets the short date format.
void InicializaBiblioteca();

// Shows the list form. Modeless: shown, and it stays. Modal: shown only when the local clock
// is within three hours (bounds included) of the database's SYSDATE, otherwise a warning;
// the form is freed in both cases.
void AbreNotaEntrada(TCustomForm* Form, bool Modal);

// The inbound-invoice list form belongs to the invoices area, which the core does not
// include: the library's start-up installs its maker here (RegistraNotaEntrada). Cria creates a
// TF_Nota_Entrada_Novo owned by Owner and stores it in F_Nota_Entrada_Novo; Esquece sets
// F_Nota_Entrada_Novo to nothing once a modal list has been freed. Ex_F_Nota_Entrada_Novo
// before the start-up installed them raises "A biblioteca não foi inicializada.".
struct TFabricaNotaEntrada {
    TCustomForm* (*Cria)(TComponent* Owner) = nullptr;
    void (*Esquece)() = nullptr;
};
extern TFabricaNotaEntrada FabricaNotaEntrada;

// A customer print layout: the owner of what it creates, the host's dot-matrix printer and
// the invoice key SEQUENCIAL_NOTA_ENTRADA.
using TRotinaImpressaoNotaEntrada = void (*)(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
// What every print entry does: hands its arguments to its layout routine; a routine this build
// lacks (null) is reported through the error handler.
void ExecutaImpressaoNotaEntrada(const std::string& NomeRotina, TRotinaImpressaoNotaEntrada Rotina, TComponent* Owner,
                                 TRDprint* RDprint, double SequencialNotaEntrada);

// Reports, through the application's error handling, that a screen or routine is not part of
// this build of the library.
void RecursoIndisponivel(const std::string& Recurso);
