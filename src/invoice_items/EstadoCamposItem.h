#pragma once
// The item editor's field rules as plain functions: the locks of the opening by the invoice's
// status, the monophasic field states, what leaving a value field resets and recomputes, the
// close sequence, and the order of the checks before an item row is posted. The editor applies
// them to its controls; the tables of cases test them without a screen.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/invoice_items/ImpostosItem.h"
#include "src/invoice_items/SituacaoTributaria.h"

// ---------------------------------------------------------------- opening locks

// The status letters that close an invoice for the item editor.
bool SituacaoFechada(char Situacao);

// Unset: the step leaves the control as it was. true: unlocked / enabled.
struct TEstadoAbertura {
    std::optional<bool> Panel1, PageControl1, pnlCodigo, pnlValores;
    std::optional<bool> excecoesEditaveis;  // purchase unit, boxes quantity and IPI value inside the locked panels
    std::optional<bool> menuLocalizacao, formatoST, fcpST;
    bool novoGrava = true;
    bool linksRetencao = true;
};
// Steps 3 to 5, 35 and 36 of the opening. A cancelled or denied invoice ("C", "R") is as
// read-only as a closed one ("F", "O"): nothing of it may be saved.
TEstadoAbertura EstadoAbertura(int Importada, char Situacao, bool AplicacaoDireta);

// ---------------------------------------------------------------- monophasic field states

struct TCampoMono {
    std::optional<bool> habilitado;  // unset: kept
    std::optional<int> cor;          // unset: colour untouched
    std::optional<int> fonte;        // unset: font colour untouched
};
// HabilitaCamposMonofasico: Final is 2, 15, 53 or 61 for a monophasic CST, 0 for ordinary ICMS.
// DBEdit16Habilitado is the reduction edit's state (the ordinary relief box follows it).
std::map<std::string, TCampoMono> EstadoCamposMonofasico(int Final, bool Automatico, bool SolicitaBoletim,
                                                         const TLiberacoesMonofasico& Caixas, bool DBEdit16Habilitado);

// ---------------------------------------------------------------- value fields

// The liberation boxes, ticked or not.
struct TCaixasLiberacao {
    bool baseIcms = false, icms = false, ipi = false, pis = false, cofins = false, iss = false, desoneracao = false;
};
struct TReacaoCampo {
    std::vector<std::string> totais;  // routines run before the boxes, in order
    std::vector<std::string> caixas;  // boxes reset, in order
    std::optional<TFlagsSituacao> motor;  // the engine's flags, read after the resets; unset: no run
    std::vector<std::string> depois;  // routines run after the engine
};
// What leaving the edit does. Estoque is the invoice editor's stock flag (DBEdit14),
// Editando the row's edit or insert state (DBEdit43). Caixas are the boxes on leaving.
TReacaoCampo ReacaoCampoValor(const std::string& Edit, bool Mudou, const TCaixasLiberacao& Caixas, bool Estoque = false,
                              bool Editando = true, bool Monofasico = false);
// The field a tax tab gives the focus to when it becomes active (PageControl4Change); empty for
// the tabs that move no focus.
std::string PrimeiroCampoAbaImposto(const std::string& Aba);

// ---------------------------------------------------------------- close sequence

enum class TResposta { Sim, Nao, Cancela };
struct TFechamento {
    std::function<bool()> validaCiap;                  // validaSomaParcelaCIAPBem
    bool abaLocalizacaoVisivel = false;
    std::optional<double> quantidadeConversao;         // QUANTIDADE_CONVERSAO (unset: Null)
    double qtdeObjeto = 0;
    std::function<TResposta(const std::string&)> pergunta;  // Yes/No or Yes/No/Cancel question
    std::function<void()> entregaBens;                 // the asset hand-out
    bool conferirLotes = false;                        // UTILIZA_LOTE_VALIDADE "S", no transfer, not C or R
    std::function<double()> totalLotes;                // Q_TotalLote
    double quantidadeUnd = 0;
    std::function<void(const std::string&)> erro;      // an error box
    std::function<void()> colocaEmEdicao;
    std::function<void()> finalizaLotes;               // post the batch row, delete the zero batches
    bool pendente = false;                             // cached updates or the row in edit or insert
    bool emInsercao = false, comCache = false;
    std::function<void()> grava;                       // the save transaction
    bool exigeRateio = false;                          // category or direct application
    std::function<bool()> verificaRateio;              // Verifica_RateioItem
    std::function<void()> limpaMaterial;
    std::function<void()> cancela;
};
// FormClose: true when the editor may close.
bool SequenciaFechamento(const TFechamento& F);

// ---------------------------------------------------------------- checks before an item is posted

// The steps of the item row's check before post, in their fixed order; a step that returns
// false cancels the post (after its own message), one that throws aborts it. Empty steps are
// skipped.
struct TVerificacaoItem {
    bool brasil = true;          // the company is of country 55
    bool multiCte = false;       // during a Multi CT-e import
    std::function<bool()> cfop, baseCredito, tipoCredito, icms, ipi, pisCofins, pessoaFisica;
    std::function<bool()> ciap;
    std::function<void()> bens;
    std::function<void()> ufDesembaraco;
    std::function<void()> valorUnitario, situacao;
    bool exigeRateio = false;
    std::function<bool()> rateio;
    std::function<void()> agregado, importacao, beforePostItem, ciapOriginal;
    std::function<bool()> almoxarifado;
};
// Runs them; false when one cancelled the post.
bool VerificaItemAntesGravar(const TVerificacaoItem& V);

// ---------------------------------------------------------------- opening: quantities, material and focus

enum class TFocoItem { Material, Almoxarifado, Quantidade, Caixas, Unidade, Lote };
struct TDadosAberturaLinha {
    bool novo = true;                      // the item dataset not in edit
    int compraGrade = 0;                   // setting compra_grade
    bool comRateio = false;                // the line has cost-distribution rows
    bool materialSomenteLeitura = false;   // CODIGO_MATERIAL read-only
    int estoque = 1;                       // the invoice editor's Estoque
    bool ordemEntregue = false;            // purchase orders delivered into the invoice
    bool boletim = false;                  // customer-return reports of the invoice
    int utilizaQuantidadeCaixa = 0;        // the category's (0 without its row)
    std::string origem;                    // the header's ORIGEM
    int informarQtdeAux = 0;               // vInformarQtdeAuxMovEstoque
    bool itensPedidoBO = false;            // Q_ItemPedidoBO returned rows
    bool descontoCabecalhoHabilitado = false;
    double descontoCabecalho = 0;
};
struct TEstadoAberturaLinha {
    bool somenteValor = false;             // quantities and prices locked and zeroed
    bool materialHabilitado = true, materialBranco = true, fornecedorHabilitado = true;
    std::vector<TFocoItem> foco;           // the first that can take the focus gets it
    bool caixasVisiveis = false;
    bool qtdeEstoqueDigitada = false;      // the stock quantity typed, not computed
    bool descontoHabilitado = true;
};
// What the opening decides for the line's quantity, price, material and discount fields, in
// the order the steps apply (a later one overrides an earlier one).
TEstadoAberturaLinha EstadoAberturaLinha(const TDadosAberturaLinha& D);
