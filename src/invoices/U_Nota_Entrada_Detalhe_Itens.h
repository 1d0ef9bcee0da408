#pragma once
// The items tab of the inbound-invoice editor: the editor's Q_Item_Entrada on the item record's
// query and update object, the values of a new line, what follows an item post (written at
// once, header totals, the automatic tax lines), add, modify and delete of items, and the item
// editor created with what it reads of the invoice (sub-form slot sfItem).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "src/invoice_items/ItemEntrada.h"
#include "src/invoice_items/LinhaItem.h"

class TF_Nota_Entrada_Detalhe_Novo;
class TF_Nota_Entrada_Detalhe_Item_Novo;
class TTributacaoNotaEntrada;
class TOutrosImpostosNotaEntrada;
class TTotaisNotaEntrada;
class TCustoNotaEntrada;

// Set by the unattended Multi-CTe import: the item checks then raise "Multi CTe importado com
// inconsistências." instead of showing their messages.
extern bool ImportacaoAutomatica;

// The value an item's cost-object lines must add up to: VALOR_TOTAL, less the item's share of
// the invoice discount when the invoice has discounts and a products-plus-services total, plus
// freight and accessory expenses, plus the retained ICMS ST when the item has no ICMS ST. The
// one definition every distribution check uses.
double ValorItemRateio(TDataSet* Item, TDataSet* Cabecalho);

// Q_ItemPedidoBO's statement (bound: NOTA).
std::string SQLItemPedidoBO();

// The Multi-CTe import's log of the list's current row (its inconsistency); and whether the XML
// import's form is on screen.
void LogMultiCTeLinhaAtual(const std::string& Mensagem);
bool ImportacaoXMLNaTela();

// Whether writing the row changes its stored total (Null written as 0), discount or expenses; and
// whether it changes what the invoice's automatic tax lines are made of (any row but a modified
// one with every such column as it was read).
bool MudaRateio(TDataSet* d);
bool MudaTributacao(TDataSet* d);

// The name of warehouse Almoxarifado for Material in Empresa, when the material's stock row there
// is active; else the refusal is shown and the answer is empty. Nota (0: none) lets the stock rows
// read with that invoice's other items answer.
std::string ValidaAlmoxarifadoItem(double Almoxarifado, double Empresa, double Material, double Nota);

// What an item's checks read of its invoice beyond the header and the row: the category's flags as
// the editor keeps them after its category exit, and the weight break the check leaves for the
// post that follows it.
struct TEstadoItens {
    int Estoque = 0, obriga_ordem_compra = 0, contrato_despesa = 0, NFE_transferenciaICMS = 0;
    int solicita_boletim_ocorrencia = 0, utilizaQuantidadeCaixa = 0, vInformarQtdeAuxMovEstoque = 0;
    int vRealizaApontamentoRetornoNotaRemessa = 0;
    bool vSelecao = false;  // a selection tick is being posted: nothing is checked
    int quebraPeso = 0;     // written by the check
};
// The category's flags as the editor's category exit sets them, for an invoice of that category
// on which no editor works (the closing). MetodoM: the company's billing calculation is
// "METODO_M". The invoice's report check is not among them (the closing's walk runs without it).
TEstadoItens EstadoItensCategoria(const Variant& Categoria, bool MetodoM);

// The checks and completions of one item row before it is written, over the row, its header and
// the state above: the editor's items run them on every post (with the item editor where it shows
// the row), the closing on each stored item it costs again (with the walk's own reading of it). A
// refusal shows its message and aborts; the Multi-CTe import's raise instead.
class TRegrasItemEntrada {
public:
    TDataSet* d = nullptr;
    TDataSet* cab = nullptr;
    TEstadoItens* estado = nullptr;
    TF_Nota_Entrada_Detalhe_Item_Novo* it = nullptr;
    const TPostagemLinha* postagem = nullptr;
    std::function<void(const std::string&)> LogMultiCTe;
    // Whether the import's screen shows, its cost mismatches then refusing silently.
    std::function<bool()> ImportacaoNaTela;

    void AntesDeGravar();
    void Completa();  // BeforePostItemEntrada
    void validaDadosImportacao();
    bool Verifica_RateioItem();

private:
    double Nota() const;
};

class TItensNotaEntrada : public TComponent {
public:
    explicit TItensNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);

    TF_Nota_Entrada_Detalhe_Novo& E;
    TUpdateSQL* Upd_Item_Entrada;
    TQuery* Q_ItemPedidoBO;
    TQuery* Q_VerificaLoteValidade;  // the item's validity batches whose labels were printed
    // The items grid's menu: "Adiciona", "Modifica" and "Exclui" press the tab's buttons.
    class TPopupMenu* PopupMenu4;

    // The item editor, created on first use with the invoice's context and kept in its slot.
    TF_Nota_Entrada_Detalhe_Item_Novo* EditorItem();

    // Rebuilds the invoice's automatic tax lines (given the invoice key); the tax-line area
    // installs it, empty does nothing.
    std::function<void(double)> RegeneraTributacao;

    // The Multi-CTe import's log of the current row (GravaLogErroMultiCTE of the list form).
    std::function<void(const std::string&)> LogMultiCTe;
    // Whether the XML-import front end is showing (its cost mismatches then refuse silently).
    std::function<bool()> ImportacaoXMLNaTela;

    // The other areas of the editor's invoice lines, created with the items.
    TTributacaoNotaEntrada* Tributacao = nullptr;
    TOutrosImpostosNotaEntrada* OutrosImpostos = nullptr;
    TTotaisNotaEntrada* Totais = nullptr;
    TCustoNotaEntrada* Custo = nullptr;

    void b_add_itemClick();
    void b_modifica_itemClick();
    void b_exclui_itemClick();

    // The checks and completions of an item before it is posted, in their order; a refusal
    // aborts the post with the row in edit.
    void Q_Item_EntradaBeforePost(TDataSet* DataSet);
    // The declaration fields an import invoice's item must carry.
    void validaDadosImportacao();
    void BeforePostItemEntrada();
    // The item's cost-object lines against its value; true = accepted.
    bool Verifica_RateioItem();

    // The display formats of the item columns.
    static void Q_Item_EntradaAfterOpen(TDataSet* DataSet);
    void Q_Item_EntradaAfterInsert(TDataSet* DataSet);
    void Q_Item_EntradaAfterEdit(TDataSet* DataSet);
    void Q_Item_EntradaAfterScroll(TDataSet* DataSet);
    void Q_Item_EntradaAfterPost(TDataSet* DataSet);
    void Q_Item_EntradaBeforeDelete(TDataSet* DataSet);
    void Q_Item_EntradaAfterDelete(TDataSet* DataSet);

private:
    // The rules over row d of the editor's items, with the editor's state.
    TRegrasItemEntrada Regras(TDataSet* d, TEstadoItens& Estado);
    TEstadoItens EstadoDoEditor() const;
    void MontaGrade();
    void AtualizaContexto();
    void Regenera();
    // What an item's post does to the whole invoice: the header's discount and totals, the
    // automatic tax lines (comValor: the item has material and values).
    void AtualizaNotaAposItem(bool comValor);
    double Nota() const;
    TF_Nota_Entrada_Detalhe_Item_Novo* item_ = nullptr;
};

// The items with the tax lines, other taxes, cost distribution and totals that go with them.
TItensNotaEntrada* MontaItens(TF_Nota_Entrada_Detalhe_Novo& Editor);
