#pragma once
// The check of the notes selected for cancellation, shared by both e-document managers: only
// authorised notes, at least one, a note sent in SCAN contingency only in the SCAN mode, and
// nothing while the purchase order's slaughter date is closed in the SIGSIF apportionment or its
// inbound notes have ICMS payment guides.

#include "platform/data/DBTables.h"

// Shows the refusal and answers false; `formaEmissaoAtual` is the code of the screen's mode.
bool VerificaSelecaoCancelamentoNFe(TQuery* selecionadas, int formaEmissaoAtual, bool abateFechadoSigSif,
                                    bool guiaRecolhimento);
