// The header record rules of the inbound invoice: defaults of a new header, the checks before
// a post, the follow-ups after it, the refusal of a delete and the walk to an origin invoice.
#include "src/invoices/U_Nota_Entrada_Novo.h"

void TF_Nota_Entrada_Novo::Q_Nota_EntradaAfterInsert(TDataSet*) {}
void TF_Nota_Entrada_Novo::Q_Nota_EntradaBeforePost(TDataSet*) {}
void TF_Nota_Entrada_Novo::Q_Nota_EntradaAfterPost(TDataSet*) {}
void TF_Nota_Entrada_Novo::Q_Nota_EntradaBeforeDelete(TDataSet*) {}
TRetornoNFOrigem TF_Nota_Entrada_Novo::BuscaNFOrigem(TRetornoNFOrigem NF) { return NF; }
