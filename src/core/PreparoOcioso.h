// What the library does while its person does nothing (Application's OnIdle, which a screen
// waiting for the person fires): the statements of the supplier's NF-e import (the inbox's load,
// the import form, the save, the closing, the editor shown after it, the recipient's
// confirmation) made ready on the library's connection, one per step, in the order the import
// first runs them. Their translation and the engine's preparation, with the schema they read,
// are what a session's first import would otherwise pay inside its events, the save's under the
// invoices' table lock. Nothing runs: no row is read or written (ISession::Prepare).
#pragma once

#include <cstddef>

class TObject;

// Installed by DBSync for the session it hands over; starts again from the first statement for
// a new session.
void PreparoOcioso(TObject* Sender, bool& Done);
void ReiniciaPreparoOcioso();

// The statements made ready, in their order (for the tests).
std::size_t QuantidadePreparoOcioso();
const char* TextoPreparoOcioso(std::size_t Indice);
