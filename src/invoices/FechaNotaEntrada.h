#pragma once
// The closing of an inbound invoice, one routine for every road that closes one: the invoice
// editor's "&Fechar Nota" (and its save), the XML import's unattended close of the invoice it has
// just written, and the Multi-CTe batch (through that import). It is called with the invoice's
// key and answers with the outcome; its checks, the average cost, the tax lines, the totals and
// the status work on the invoice's rows. A screen adds only what is its own (its record as typed
// and its save, the tax tab, the divergence dialog) through TTelaFechamento, and shows the result.

#include <functional>
#include <string>

#include "platform/data/DBTables.h"

// What a close ended with.
struct TResultadoFechamento {
    // The status the invoice has now: the evaluation's D, V or F once the close ran to its save,
    // else the one it had.
    std::string Situacao;
    // A refusal stopped it (its message has been shown).
    bool Recusado = false;
    // What the import reports as "Importado com inconsistências!": divergences (D or V), a
    // refusal, a reception difference, an average cost that could not be updated.
    bool Inconsistente = false;
};

// The evaluation of the close (the editor's Verifica_Divergencia): nothing saved.
struct TAvaliacaoNota {
    std::string Situacao, Descricao;  // "D" DIVERGÊNCIAS, "V" ADVERTÊNCIAS or "F" FECHADA
    bool Obrigatorias = false, Advertencias = false;
    bool CustoFalhou = false;  // the average-cost update of an imported invoice raised
    double Ressarcimento = 0;  // the header's VALOR_RESSARCIMENTO after the automatic reimbursement
    bool Ressarciu = false;    // the reimbursement step ran (its setting is not "N")
    bool EnviaWebHooks = false;
};

// A screen's own part in a close; an empty member is not run.
struct TTelaFechamento {
    // The screen's record of the invoice, read where the close reads the invoice before it saves
    // what was typed (its values as they stand on the screen); the stored row otherwise.
    TDataSet* Registro = nullptr;
    // Saves what was typed and puts the record back in edit (before the tax generation, and
    // before the evaluation).
    std::function<void()> GravaEdicao;
    // The tax generation of an imported invoice with its tab refreshed; without it the lines are
    // made again from the stored items.
    std::function<void(double Nota)> GeraTributacao;
    // Whether the screen's report of a return lacks its financial rule (the choice on the screen);
    // without it the stored row's rule is read.
    std::function<bool()> FaltaRegraFinanceira;
    // Whether the screen shows the incident-report group (the reception difference is checked
    // only then); without it the invoice's category decides.
    std::function<bool()> BoletimVisivel;
    // Shows the divergences the evaluation left (the user's close, the company without the
    // purchasing console).
    std::function<void(double Nota)> MostraDivergencias;
    // Runs inside the save's transaction after the status is written (the editor's commit hook);
    // without it the reclassification webhook is posted when the evaluation asks for it.
    std::function<void(const std::string& TipoOperacao, bool EnviaWebHooks)> AoGravar;
    // The screen saves the status through its record (which holds what the user sees), given
    // the evaluation and IMPORTADA as it is to be saved; a failure leaves the stored status as it
    // was and raises. Without it the status is written on the row.
    std::function<void(const TAvaliacaoNota& Avaliacao, double Importada)> GravaSituacao;
};

struct TPedidoFechamento {
    double Nota = 0;
    // The unattended close of an invoice an import has just written: the tax authority is not
    // asked, the emission date not checked, divergences are reported instead of shown and a
    // reception difference does not stop it.
    bool Importacao = false;
    TTelaFechamento Tela;
};

// Closes the invoice. A refusal shows its message and answers Recusado; a failed save leaves the
// stored status as it was and raises its error, as does any other error.
TResultadoFechamento FechaNotaEntrada(const TPedidoFechamento& Pedido);

// The evaluation alone: validates the invoice in the database, counts its open divergences,
// updates the average cost of an imported invoice and takes the automatic reimbursement.
TAvaliacaoNota AvaliaNotaEntrada(const TPedidoFechamento& Pedido);

// The average unit cost of every item of invoice Nota costed again, each item checked as its post
// checks it, when any item's tax situations call for it: only the columns that change are written,
// and the header's totals and (unless TributacaoFeita: the close has just made them from the
// items as stored, and no item changes what they are made of) the automatic tax lines are made
// again once. A check's refusal shows its message and raises.
struct TCustoMedioNota {
    bool percorreu = false;  // an item asked for it and every item was costed again
    bool tributacao = false;  // the tax lines were made again
};
TCustoMedioNota AtualizaCustoMedioNota(double Nota, bool TributacaoFeita, bool Importacao = false);

// The header's columns the close writes on the row (its totals, status, reimbursement and
// IMPORTADA), put into a screen's record of the invoice as they are stored.
void CopiaColunasFechamento(double Nota, TDataSet* Registro);

// The header's totals taken from the invoice's items (ICMS ST, freight, import tax, monophasic
// ICMS and FCP; the discount while the items carry their own), and its total; written only when
// they differ from the stored ones.
void AtualizaTotaisNota(double Nota);

// The reclassification webhook of a closed ("I") or reopened ("D") invoice with composite items
// (when the webhook source's resource is enabled); a refusal raises.
void EnviaReclassificacaoNota(double Nota, const std::string& TipoOperacao);

// The advance and contract titles of the invoice's supplier group with what is left of them to
// compensate (bound: SEQUENCIAL_NOTA_ENTRADA, CGC_FORNECEDOR, CODIGO_EMPRESA).
std::string SQLRessarcimentoNota();
// The company's RESSARCIMENTO_AUTOMATICO ("N" when not set).
std::string RessarcimentoAutomaticoEmpresa(double Empresa);
// The automatic reimbursement of an invoice (calculaRessarcimentoAutomatico): what is left to
// compensate, asked first under the setting "P" while the invoice has none.
double RessarcimentoAutomaticoNota(const std::string& Ajuste, double Nota, const std::string& CgcFornecedor, double Empresa,
                                   double ValorAtual, double ValorTotal);

// The invoice's physical reception differs beyond its manual adjustment in a weight-break return.
bool DiferencaRecepcaoNota(double Nota, double Empresa);

// The steps the close and the reopen share, from the accounting API's refusal to the return
// batches (Fechando: their process is ended, else opened again). A refusal shows its message and
// aborts.
struct TPassosComuns {
    double importada = 0;          // IMPORTADA as it is to be saved (0 once a return note was cancelled)
    bool tributacaoFeita = false;  // the tax lines of an imported invoice were made
    // The unattended close makes an imported invoice's tax lines once, with its evaluation's
    // costing of the items, instead of here and again there.
    bool tributacaoPendente = false;
    bool inconsistente = false;    // the import's close met a missing financial rule
};
void PassosComunsFechamento(const TPedidoFechamento& Pedido, bool Fechando, TPassosComuns& Saida);
// The return batches of the invoice's reports: their process ended (Fim) or opened again.
void MarcaLotesDevolucao(double Nota, bool Fim);
// VerificaInventarioFinalizado of invoice Nota: true (the refusal shown) when a finished stock
// inventory of one of its products lies after its entry date, for Operacao "Fechar" or "Reabrir".
bool VerificaInventarioFinalizadoNota(double Nota, const std::string& Operacao);
