#pragma once
// The customer print layouts of inbound invoices: each prints the invoice SequencialNotaEntrada
// on its customer's pre-printed form through the host's dot-matrix printer; Owner owns the
// queries it creates (the host passes its inbound-invoice list form).

class TComponent;
class TRDprint;

void ImprimeNotaEntradaQuenvar(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaQuenvarUstrev(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaQuenvarOlmery(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaQuenvarContinuo(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaQuenvarCordavin(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaQuenvarWastoren(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaTormeliza(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaTormelizaNovo(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaSotenmirave(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaDrumostal(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaFenturinaOstravilenca(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaQuivelastro(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaZorbelinda(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaNimbe(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaEmpresa3(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaMelvanKT(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaParnotek(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaTolbrisk(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
void ImprimeNotaEntradaWensil(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);

// Quenvar's plant dispatch, shared by its general and continuous forms: companies 4 and 5 are
// printed on their plants' one-page forms and the run then ends with the silent abort.
void DespachaPlantaQuenvar(TComponent* Owner, TRDprint* RDprint, double Chave, double Empresa);
