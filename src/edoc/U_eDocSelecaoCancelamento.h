#pragma once
// The check of the notes selected for cancellation, shared by both e-document managers: only
// authorised notes, at least one, a note sent in SCAN contingency only in the SCAN mode, and
// nothing while the purchase order's slaughter date is closed in the SIGSIF apportionment or its
// inbound notes have ICMS payment guides.

#include "platform/data/DBTables.h"

// Shows the refusal and answers false; `formaEmissaoAtual` is the code of the screen's mode. A
// note whose order has a return occurrence is told and left out (it is not counted).
bool VerificaSelecaoCancelamentoNFe(TQuery* selecionadas, int formaEmissaoAtual, bool abateFechadoSigSif,
                                    bool guiaRecolhimento);

// True when the note's order has items in a return occurrence report: such a note is never
// cancelled.
bool VerificaBO(int id_nota_fiscal);

// The state text of the latest MDF-e listing the note (id_cte 0) or the CT-e (id_nota_fiscal 0)
// when that manifest is neither in typing nor cancelled, "" otherwise: the document cannot be
// cancelled while it travels on it.
std::string documentoEmMDFeAtivo(int id_nota_fiscal, int id_cte);

// The per-note refusals of a cancellation (the state and the MDF-e link), shown as warnings:
// true when the note may be cancelled.
bool NotaCancelavel(TDataSet* nota, int id_nota_fiscal);
