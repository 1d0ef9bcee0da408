#pragma once
// The load and purchase-order tabs both e-document managers share (TF_eDoc and
// TF_eDoc_Nativo): the lists' SQL and grids, the selection bar on it, the notes the selection hands to the actions, the undoing
// of the invoicing of the marked notes and the carriers' notice e-mails. Each screen hands in
// its own log, buttons, selection and re-marking; the in-process screen's list carries its extra
// columns and its undo refusal, and its notices carry each note's XML and DANFE.

#include <functional>
#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/cxGrid.h"

// The columns of an own note (n, with the view v outer-joined) shared by the note lists.
#define EDOC_COLUNAS_NOTA                                                                                                \
    "n.id_nota_fiscal, n.codigo_empresa, n.numero_documento, n.serie, n.especie, n.situacao, n.forma_emissao, "          \
    "n.chave_acesso, n.data_emissao, n.data_saida_entrada, n.codigo_modelo_documento modelo, "                          \
    "n.usuario_criacao criacao, n.categoria, n.id_entidade_dest, v.nome_dest, "                                          \
    "NVL(v.valor_total_nota, n.valor_total) valor_total, "                                                               \
    "SUBSTR(kodru_nfe.descricao_situacao(n.situacao), 1, 100) situacao_nota, "                                           \
    "SUBSTR(kodru_nfe.descricao_forma_emissao(n.forma_emissao), 1, 100) modo "

namespace edoc_romaneio {

// The notes of the loads of KODRU.CLAUSULA_IN list 14. `nativo` adds the columns of the
// in-process screen: quantidade_boletos_pendentes (a note not in state C or G: its receivable
// titles of a billing kind of tipo "CO" without a row in kodru_fin.titulo_receber_boleto; 0
// otherwise), the load's data_fechamento_remessa, nota_remessa_referenciada (the load's rows in
// kodru_ven.nota_venda_adquirente) and exigir_chave_adiquirente_roman (the order categories'
// flag summed over the whole list).
std::string SqlLista(bool nativo);
// The loads that carried the exit invoices on an own NF-e (kodru_mat.nota_saida by its
// id_nota_fiscal) put into key list 14, which is cleared first; how many there are. The list's
// "eDoc" opens the load page beside the NF-e page with them.
int CargasDaNota(int id_nota_fiscal);
// Key list 14 is the screen's only while it is open: cleared when this goes out of scope (when
// `limpa`), whatever way the screen ended.
struct TListaCargasDaTela {
    bool limpa = true;
    ~TListaCargasDaTela();
};
// The pending-boleto count column of a note (alias `nota`) whose exit note id is `notaSaida`.
std::string SqlBoletosPendentes(const std::string& nota, const std::string& notaSaida);

struct TColunaGrade {
    std::string campo, titulo;
    bool visivel = true;
    std::string nome;
};
// A grid of the screen's lists on the tab, with the lists' options (multiple selection, no
// group box, no column filters), a SEL check column (named `nomeVisao` + "SEL"), then the given
// columns, each named `nomeVisao` + its field unless it has a name.
TcxGrid* CriaVisao(TComponent* dono, TWinControl* aba, TDataSource* ds, const char* nomeGrade, const char* nomeVisao,
                   const std::vector<TColunaGrade>& colunas, TcxGridDBTableView*& visao);

// The load grid on the tab: a SEL check column, then the notes' columns; the in-process one has
// "Boletos Pendentes" (DBTVRomaneioBoletosPendentes) after "Reentrega".
TcxGrid* CriaGrade(TComponent* dono, TWinControl* aba, TDataSource* ds, bool nativo, TcxGridDBTableView*& visao);

// The notes of the settlements of one cattle purchase order (parameter id_ordem_compra_gado):
// the entry notes, the return exit note and the return entry note of each settlement that is
// closed or whose note is settled at the authority; `nativo` adds the settlements' reversed
// notes (kodru_pec.acerto_notas_estornadas), entry and exit, under the same condition.
std::string SqlOrdemCompra(bool nativo);
// The purchase-order grid: SEL, then the notes' columns; the id column is
// DBTVOrdemCompraIdNotaFiscal.
TcxGrid* CriaGradeOrdemCompra(TComponent* dono, TWinControl* aba, TDataSource* ds, TcxGridDBTableView*& visao);

// Grid helpers: the index of a field's column (-1 when none), a cell's text, and the ids of the
// ticked rows in the order the grid shows them.
int IndiceColuna(TcxGridTableView* v, const std::string& campo);
std::string TextoCelula(TcxCustomGridRecord* r, int coluna);
std::vector<Variant> Marcados(TcxGridTableView* v, const std::string& chave);

// The selection bar on a list: ticks (1) or unticks (0) every row after reopening the list; a
// load list of more than 50 rows asks whether to tick only the first 50. Inverting flips each
// row's tick.
void MarcaTodos(TQuery* lista, TcxGridTableView* grade, const char* chave, bool romaneio, int valor);
void Inverte(TQuery* lista, TcxGridTableView* grade, const char* chave);

// The ticked notes of the load grid into list 1; the number of ticked redelivery rows.
int SelecionaNotas(TcxGridTableView* grade);

// The check of the selection an undo works on: none selected, or one not in typing that is
// neither of an invoiced order, nor a third party's CT-e, nor a redelivery, is refused.
void VerificaSelecaoFaturamento(TQuery* sel, bool mdfe, bool cte);

struct TContextoDesfazerRomaneio {
    std::function<TQuery*()> selecionar;       // the screen's selecionarNFe
    std::function<TQuery*()> listaAtual;       // the list whose marked rows are undone
    TQuery* romaneio = nullptr;                // the load list (redelivery count)
    std::function<int()> reentregasSelecionadas;
    std::function<void(bool, bool)> habilitar;
    std::function<void(TQuery*)> remarcar;
    // inside each row's transaction, before anything of it is changed: raise to refuse the row
    std::function<void(TDataSet* lista)> recusaLinha;
};
// btnDesfazerClick: the selection check, the question, the redelivery question, then per marked
// row one transaction (webhook, KODRU_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO, the retained
// ICMS-ST units and control rows); a failure rolls the row back, enables the buttons, re-marks
// and raises; the rows after it are not processed.
void DesfazerFaturamento(const TContextoDesfazerRomaneio& c);

// The in-process screen's undo refusal: the list's flag count exactly 1, the row's remittance
// on account and order closed and referenced.
void RecusaRemessaContaOrdemFechada(TDataSet* lista);

// The notices to the carriers of the loads of the selection's authorised notes, queued in
// KODRU.NOTIFICACAO, ten notes per notice. `anexos`, when given, receives each notice's id and
// the access keys of its notes.
void EnviarEmailTransportadora(TQuery* sel, const std::function<void(const std::string&, TColor)>& log,
                               const std::function<void(const Variant& id_notificacao,
                                                        const std::vector<std::string>& chaves)>& anexos = nullptr);
// The billing-date control of the send, resolve and cancel actions: with the parameter 1, every
// row of the load list of emission form 1 (ticked or not) is checked against the billing date;
// the first refusal is an error box and aborts.
void ControlaDataFaturamento(TQuery* romaneio, int parametro, const std::string& dataFaturamento, int empresa);
// The billing date must be open (KODRU_FIS.CONTROLE_DATA_FATURAMENTO) and the note's exit date
// the same day.
void ValidaDataFaturamento(const std::string& dataFaturamento, const std::string& dataNota, int empresa);

// An attachment of a queued notice.
void AnexaNotificacao(const Variant& id_notificacao, const std::string& arquivo, const std::string& nome);

}  // namespace edoc_romaneio
