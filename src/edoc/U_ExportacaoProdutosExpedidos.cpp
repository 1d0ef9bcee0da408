/*
 * Moves shipped boxes, rows of ITEM_PEDIDO_LOTE, between the items of two orders, each in this
 * database or behind the MASTER link. Leaving an order edit runs ValidaPedido, which notes that
 * side's database; leaving an item edit runs CarregaItem, which fills its grid; TransferirCaixas
 * then writes the moves and reloads both grids. The two sides share these methods and keep their
 * state in form members, so orders must be validated before boxes are moved. A cancellation enters
 * through SetarPedidoOrigemDestino, with work done on show and on close; the undo moves boxes back
 * without showing the form.
 */
#include "src/edoc/U_ExportacaoProdutosExpedidos.h"

#include <memory>
#include <set>
#include <tuple>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Consulta.h"

TF_ExportacaoProdutosExpedidos* F_ExportacaoProdutosExpedidos = nullptr;

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

void Erro(const std::string& texto) { MessageDlg(texto, mtError, {mbOK}); }

// Texts of the screen are written once for both databases: "{L}" after a table of the order's
// side is nothing for an order of this database and the link to the master for a remote one.
std::string Lado(std::string sql, bool remoto, const std::string& marca = "{L}") {
    const std::string link = remoto ? "@MASTER" : "";
    // The search goes on behind the inserted link, so replaced text is not scanned again. With
    // remoto set, "PEDIDO{L} P" becomes "PEDIDO@MASTER P"; without it the marker just disappears
    // and the text reads "PEDIDO P".
    for (size_t at = sql.find(marca); at != std::string::npos; at = sql.find(marca, at + link.size()))
        sql.replace(at, marca.size(), link);
    return sql;
}

// A look-up in the master database; false (nothing found) when this database has no link to it.
bool AbreRemoto(TQuery* q) {
    try {
        q->Open();
    } catch (const vs::data::EOraError& e) {
        // ORA-02019 is Oracle's answer for a database link that does not exist. Other errors go on
        // to the caller, so a broken master connection is not taken for an order that was not
        // found.
        if (e.Code() != 2019) throw;
        return false;
    }
    // True says only that the query ran. It may still have no rows, so callers test IsEmpty as
    // well.
    return true;
}

// PR is the product in the box and P the product of the order item; the product filter works on P,
// so a box shipped with another product still shows under the ordered code. CODIGO_PRODUTO = 0
// switches the filter off. The two KODRU_PCP tables carry no {L} and are read from this database
// for remote orders too. {TIPO} has to be replaced before the text is run, which CarregaItem does.
const char* kSqlCaixas =
    "SELECT /*PRG #6174*/ {TIPO} TIPO, L.ID_ITEM_PEDIDO_LOTE, L.SEQUENCIAL_ITEM_PEDIDO, L.NUMERO_CAIXA, "
    "L.SEQUENCIAL_PRODUTO, SUBSTR(LPAD(PR.CODIGO_PRODUTO, 8, '0') || ' - ' || PR.DESCRICAO, 1, 250) PRODUTO, "
    "L.PESO, L.DATA_PRODUCAO, L.QUANTIDADE, I.SEQUENCIAL_PRODUTO PRODUTO_PEDIDO, L.SEQUENCIAL_PRODUTO PRODUTO_EXPEDIDO, "
    "(SELECT MAX(NVL(T.SIF, LE.CODIGO_SIF)) FROM KODRU_PCP.LOTE_ENTRADA LE, KODRU_PCP.ITEM_TABELA_PCP T "
    "WHERE LE.NUMERO_CAIXA = L.NUMERO_CAIXA AND T.ID_ITEM_TABELA_PCP(+) = LE.ID_ITEM_TABELA_PCP) CODIGO_SIF "
    "FROM KODRU_VEN.ITEM_PEDIDO_LOTE{L} L, KODRU_VEN.ITEM_PEDIDO{L} I, KODRU_VEN.PRODUTO{L} PR, KODRU_VEN.PRODUTO{L} P "
    "WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO "
    "AND PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO AND P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
    "AND (:CODIGO_PRODUTO = 0 OR P.CODIGO_PRODUTO = :CODIGO_PRODUTO) ORDER BY L.NUMERO_CAIXA, L.ID_ITEM_PEDIDO_LOTE";

// The items of the target order that take the shipped product: directly, or through one or two
// levels of composition.
const char* kSqlItemDestino =
    "SELECT /*PRG #6174*/ I.SEQUENCIAL_ITEM_PEDIDO FROM KODRU_VEN.ITEM_PEDIDO{L} I "
    "WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND I.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO_EXPEDIDO "
    "AND (:SEQUENCIAL_ITEM_PEDIDO = 0 OR I.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO) "
    "UNION SELECT I.SEQUENCIAL_ITEM_PEDIDO FROM KODRU_VEN.ITEM_PEDIDO{L} I, KODRU_VEN.COMPOSICAO{L} C "
    "WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND C.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
    "AND C.SEQUENCIAL_PRODUTO_FILHO = :SEQUENCIAL_PRODUTO_EXPEDIDO "
    "AND (:SEQUENCIAL_ITEM_PEDIDO = 0 OR I.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO) "
    "UNION SELECT I.SEQUENCIAL_ITEM_PEDIDO FROM KODRU_VEN.ITEM_PEDIDO{L} I, KODRU_VEN.COMPOSICAO{L} C, KODRU_VEN.COMPOSICAO{L} C2 "
    "WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND C.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
    "AND C2.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO AND C2.SEQUENCIAL_PRODUTO_FILHO = :SEQUENCIAL_PRODUTO_EXPEDIDO "
    "AND (:SEQUENCIAL_ITEM_PEDIDO = 0 OR I.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO) "
    "ORDER BY 1";

// The move of one box by (source, target) database. Within one database the box keeps its key
// and changes item; between the two it is copied under the target's key and deleted at the
// source. Writes to the master run in replication mode, switched off again also on failure.
const char* kSqlMoveLocal =
    "BEGIN /*PRG #6174*/ UPDATE KODRU_VEN.ITEM_PEDIDO_LOTE SET SEQUENCIAL_ITEM_PEDIDO = :SEQ_ITEM_PEDIDO_DESTINO "
    "WHERE ID_ITEM_PEDIDO_LOTE = :ID_ITEM_PEDIDO_LOTE; "
    "KODRU_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_CONSIST_ITEM_RECEPCAO(:ID_ITEM_PEDIDO_LOTE); END;";
// Same change as the local text, but the update and the package call both run in the master. The
// handler ends in RAISE, so the error still reaches the C++ side and its rollback.
const char* kSqlMoveRemotoRemoto =
    "BEGIN /*PRG #6174*/ KODRU.PKG_RPL.ENABLE_REPLICATION_MODE@MASTER; "
    "UPDATE KODRU_VEN.ITEM_PEDIDO_LOTE@MASTER SET SEQUENCIAL_ITEM_PEDIDO = :SEQ_ITEM_PEDIDO_DESTINO "
    "WHERE ID_ITEM_PEDIDO_LOTE = :ID_ITEM_PEDIDO_LOTE; "
    "KODRU_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_CONSIST_ITEM_RECEPCAO@MASTER(:ID_ITEM_PEDIDO_LOTE); "
    "KODRU.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER; "
    "EXCEPTION WHEN OTHERS THEN KODRU.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER; RAISE; END;";
// {A}: the source side's link, {B}: the target's.
const char* kSqlMoveEntreBases =
    "BEGIN /*PRG #6174*/ KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; KODRU.PKG_RPL.ENABLE_REPLICATION_MODE@MASTER; "
    "INSERT INTO KODRU_VEN.ITEM_PEDIDO_LOTE{B} (ID_ITEM_PEDIDO_LOTE, ID_LOTE, PESO, NUMERO_CAIXA, DATA_PRODUCAO, "
    "SEQUENCIAL_PRODUTO, QUANTIDADE, DATA_MOVIMENTACAO, PESO_EMBALAGEM, DISTRIBUIDO, ID_LOTE_VALIDADE, ID_ITEM_PRATELEIRA, "
    "CODIGO_ALMOXARIFADO, SEQUENCIAL_ITEM_PEDIDO, LIBERADO, USUARIO_CRIACAO, SEQUENCIAL_CONTA_CORRENTE, DATA_DEVOLUCAO, "
    "ID_ITEM_RECEPCAO_PRODUTO, ID_ITEM_SAIDA_PRODUTO, CONTA_CORRENTE_CANCELADA) "
    "SELECT KODRU_VEN.SQ_ITEM_PEDIDO_LOTE.NEXTVAL{B}, L.ID_LOTE, L.PESO, L.NUMERO_CAIXA, L.DATA_PRODUCAO, "
    "L.SEQUENCIAL_PRODUTO, L.QUANTIDADE, L.DATA_MOVIMENTACAO, L.PESO_EMBALAGEM, L.DISTRIBUIDO, L.ID_LOTE_VALIDADE, "
    "L.ID_ITEM_PRATELEIRA, L.CODIGO_ALMOXARIFADO, :SEQ_ITEM_PEDIDO_DESTINO, 1, USER, NULL, NULL, NULL, NULL, NULL "
    "FROM KODRU_VEN.ITEM_PEDIDO_LOTE{A} L WHERE L.ID_ITEM_PEDIDO_LOTE = :ID_ITEM_PEDIDO_LOTE; "
    "DELETE FROM KODRU_VEN.ITEM_PEDIDO_LOTE{A} WHERE ID_ITEM_PEDIDO_LOTE = :ID_ITEM_PEDIDO_LOTE; "
    "KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; KODRU.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER; "
    "EXCEPTION WHEN OTHERS THEN KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; KODRU.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER; "
    "RAISE; END;";

// Picks the text by the pair (source, target). Equal sides need no copy; for unequal sides both
// markers are filled separately. From this database to the master, {A} becomes empty and {B}
// becomes "@MASTER": the row is inserted there with a key from the master's sequence and deleted
// here. All three texts use the same two parameter names, so the caller binds them alike.
std::string TextoMove(bool fonteRemota, bool alvoRemoto) {
    if (fonteRemota == alvoRemoto) return fonteRemota ? kSqlMoveRemotoRemoto : kSqlMoveLocal;
    return Lado(Lado(kSqlMoveEntreBases, fonteRemota, "{A}"), alvoRemoto, "{B}");
}

TButton* Botao(TComponent* dono, TWinControl* pai, const char* nome, const char* titulo, const char* dica) {
    TButton* b = NovoComponente<TButton>(dono, pai, nome);
    b->SetCaption(titulo);
    b->SetHint(dica);
    b->SetShowHint(true);
    return b;
}

// The field names must match the column aliases of kSqlCaixas, which fills both grids. Whole rows
// are selected, several at a time, because TransferirCaixas reads the grid's bookmark list to
// learn which boxes to move.
TDBGrid* Grade(TComponent* dono, TWinControl* pai, const char* nome, TDataSource* ds) {
    TDBGrid* g = NovoComponente<TDBGrid>(dono, pai, nome);
    g->SetDataSource(ds);
    g->SetReadOnly(true);
    g->SetOptions(g->Options() + dgMultiSelect + dgRowSelect);
    const std::pair<const char*, const char*> colunas[] = {
        {"NUMERO_CAIXA", "Número Caixa"}, {"PRODUTO", "Produto"}, {"DATA_PRODUCAO", "Data Produção"},
        {"PESO", "Peso"}, {"QUANTIDADE", "Qtde"}, {"CODIGO_SIF", "SIF"}, {"ID_ITEM_PEDIDO_LOTE", "Seq Item Lote"}};
    for (const auto& [campo, titulo] : colunas) {
        TColumn* c = g->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
    return g;
}

// A query not yet opened counts as empty. The Active test has to come first, so that IsEmpty is
// asked only of an open query.
bool Vazia(TQuery* q) { return !q->Active() || q->IsEmpty(); }

}  // namespace

// Tells whether an order falls under the composition rule, by ROMANEIO_COMPOSICAO of the product
// or by COMPOSICAO_VIRTUAL of its material. The order is read in the database given by remoto, so
// the caller has to know where it lives. The IsEmpty test guards the field reads and makes an
// order without items answer false.
bool ExpedicaoPedidoComposto(double pedido, bool remoto) {
    QueryPtr q = Consulta(Lado(
        "SELECT /*PRG #6174*/ PR.SEQUENCIAL_PRODUTO, PR.ROMANEIO_COMPOSICAO, "
        "KODRU_MAT.COMPOSICAO_VIRTUAL{L}(PR.CODIGO_MATERIAL) COMPOSICAO_VIRTUAL FROM KODRU_VEN.PEDIDO{L} P, "
        "KODRU_VEN.ITEM_PEDIDO{L} I, KODRU_VEN.PRODUTO{L} PR WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
        "AND I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        remoto));
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
    q->Open();
    return !q->IsEmpty() &&
           (q->FieldByName("ROMANEIO_COMPOSICAO")->AsInteger() == 1 || q->FieldByName("COMPOSICAO_VIRTUAL")->AsInteger() == 1);
}

// An order counts as similar when one of its products stands in GRUPO_PRODUTO on either side, as
// the product itself or as the PRODUTO_SUBSTITUIDO. One matching row is enough, so only the
// presence of a result is tested.
bool ExpedicaoPedidoSimilar(double pedido, bool remoto) {
    QueryPtr q = Consulta(Lado(
        "SELECT /*PRG #6174*/ I.SEQUENCIAL_ITEM_PEDIDO FROM KODRU_VEN.ITEM_PEDIDO{L} I, KODRU_VEN.GRUPO_PRODUTO{L} G "
        "WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND G.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
        "UNION SELECT I.SEQUENCIAL_ITEM_PEDIDO FROM KODRU_VEN.ITEM_PEDIDO{L} I, KODRU_VEN.GRUPO_PRODUTO{L} G "
        "WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND G.PRODUTO_SUBSTITUIDO = I.SEQUENCIAL_PRODUTO",
        remoto));
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
    q->Open();
    return !q->IsEmpty();
}

TF_ExportacaoProdutosExpedidos::TF_ExportacaoProdutosExpedidos(TComponent* AOwner) : TF_Single_Form(AOwner) {
    SetName("F_ExportacaoProdutosExpedidos");
    SetCaption("Exportação de Produtos Expedidos");
    SetWindowState(wsMaximized);

    Q_Origem = NovoComponente<TQuery>(this, nullptr, "Q_Origem");
    Q_Destino = NovoComponente<TQuery>(this, nullptr, "Q_Destino");
    // Both grid queries use the same database name that TransferirCaixas looks up for its
    // transaction. A change of the name here has to be made there too.
    Q_Origem->DatabaseName = Q_Destino->DatabaseName = "Data_Base";
    DS_Origem = NovoComponente<TDataSource>(this, nullptr, "DS_Origem");
    DS_Destino = NovoComponente<TDataSource>(this, nullptr, "DS_Destino");
    DS_Origem->SetDataSet(Q_Origem);
    DS_Destino->SetDataSet(Q_Destino);

    // Builds one side and stores its group box and panel through the reference parameters. Both
    // sides must be built before the edits, labels and grids below, which take these members as
    // parents.
    auto lado = [this](const char* grupo, const char* titulo, const char* painel, TGroupBox*& g, TPanel*& p) {
        g = NovoComponente<TGroupBox>(this, this, grupo);
        g->SetCaption(titulo);
        p = NovoComponente<TPanel>(this, g, painel);
    };
    lado("grpOrigem", " Origem ", "pnlOrigem", grpOrigem, pnlOrigem);
    lado("grpDestino", " Destino ", "pnlDestino", grpDestino, pnlDestino);

    nedtPedOrigem = NovoComponente<TEdit>(this, pnlOrigem, "nedtPedOrigem");
    btnPsqPedOrigem = NovoComponente<TSpeedButton>(this, pnlOrigem, "btnPsqPedOrigem");
    lblPedidoOrigem = NovoComponente<TLabel>(this, pnlOrigem, "lblPedidoOrigem");
    Edt_ItemOrigem = NovoComponente<TEdit>(this, pnlOrigem, "Edt_ItemOrigem");
    b_item_origem = NovoComponente<TSpeedButton>(this, pnlOrigem, "b_item_origem");
    lb_ItemOrigem = NovoComponente<TLabel>(this, pnlOrigem, "lb_ItemOrigem");
    nedtPedDestino = NovoComponente<TEdit>(this, pnlDestino, "nedtPedDestino");
    btnPsqPedDestino = NovoComponente<TSpeedButton>(this, pnlDestino, "btnPsqPedDestino");
    lblPedidoDestino = NovoComponente<TLabel>(this, pnlDestino, "lblPedidoDestino");
    Edt_ItemDestino = NovoComponente<TEdit>(this, pnlDestino, "Edt_ItemDestino");
    b_item_destino = NovoComponente<TSpeedButton>(this, pnlDestino, "b_item_destino");
    Lb_ItemDestino = NovoComponente<TLabel>(this, pnlDestino, "Lb_ItemDestino");
    lblPedidoOrigem->SetCaption("-");
    lblPedidoDestino->SetCaption("-");
    for (auto [painel, edit, nome] : {std::tuple{pnlOrigem, nedtPedOrigem, "LabelPedOrigem"},
                                      std::tuple{pnlDestino, nedtPedDestino, "LabelPedDestino"}}) {
        auto* l = NovoComponente<TLabel>(this, painel, nome);
        l->SetCaption("Pedido");
        l->SetFocusControl(edit);
    }

    cxGridOrigemDBTableView1 = Grade(this, grpOrigem, "cxGridOrigemDBTableView1", DS_Origem);
    cxGridDestinoDBTableView1 = Grade(this, grpDestino, "cxGridDestinoDBTableView1", DS_Destino);

    pnlBotoes = NovoComponente<TPanel>(this, this, "pnlBotoes");
    btnOrigemDestino = Botao(this, pnlBotoes, "btnOrigemDestino", ">", "Insere o registro selecionado");
    btnOrigemDestinoTodos = Botao(this, pnlBotoes, "btnOrigemDestinoTodos", ">>", "Insere todos registros");
    btnDestinoOrigem = Botao(this, pnlBotoes, "btnDestinoOrigem", "<", "Retorna o registro selecionado");
    btnDestinoOrigemTodos = Botao(this, pnlBotoes, "btnDestinoOrigemTodos", "<<", "Retorna todos registros");
    btnOrigemDestino->OnClick = [this](TObject* s) { btnOrigemDestinoClick(s); };
    btnOrigemDestinoTodos->OnClick = [this](TObject* s) { btnOrigemDestinoTodosClick(s); };
    btnDestinoOrigem->OnClick = [this](TObject* s) { btnDestinoOrigemClick(s); };
    btnDestinoOrigemTodos->OnClick = [this](TObject* s) { btnDestinoOrigemTodosClick(s); };

    // An exit refused keeps the focus in its edit.
    auto saida = [this](TEdit* e, std::function<bool()> passo) {
        e->OnExit = [e, passo](TObject*) {
            if (!passo()) {
                if (e->CanFocus()) e->SetFocus();
                throw EAbort();
            }
        };
    };
    saida(nedtPedOrigem, [this] { return ValidaPedido(true); });
    saida(nedtPedDestino, [this] { return ValidaPedido(false); });
    saida(Edt_ItemOrigem, [this] { return CarregaItem(true); });
    saida(Edt_ItemDestino, [this] { return CarregaItem(false); });

    // Item searches: the products of the side's order items.
    auto pesquisaItem = [this](TSpeedButton* b, TEdit* pedido, TEdit* item) {
        b->OnClick = [this, pedido, item](TObject*) {
            if (Showing() && item->CanFocus()) item->SetFocus();
            const std::string sql =
                "SELECT /*PRG #6174*/ PR.CODIGO_PRODUTO \"Produto\", PR.DESCRICAO \"Descrição\" FROM KODRU_VEN.ITEM_PEDIDO I, "
                "KODRU_VEN.PRODUTO PR WHERE I.SEQUENCIAL_PEDIDO = " +
                FormatFloat("0", numeroEdit(pedido)) + " AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO";
            Variant v = F_PesquisaGlobal2->Open(sql, 1, 1, 4, pgWordSearch);
            if (v.IsNull()) return;
            item->SetText(v.AsString());
            // The exit handler is run by hand so that the chosen product is checked and its boxes
            // are loaded at once, without waiting for the user to leave the edit.
            if (item->OnExit) item->OnExit(item);
        };
    };
    pesquisaItem(b_item_origem, nedtPedOrigem, Edt_ItemOrigem);
    pesquisaItem(b_item_destino, nedtPedDestino, Edt_ItemDestino);

    btnPsqPedOrigem->OnClick = [this](TObject*) { PesquisaPedido(true); };
    btnPsqPedDestino->OnClick = [this](TObject*) { PesquisaPedido(false); };
    // F3 in an edit presses its search button, while that button can be pressed.
    const std::pair<TEdit*, TSpeedButton*> f3[] = {{nedtPedOrigem, btnPsqPedOrigem}, {nedtPedDestino, btnPsqPedDestino},
                                                   {Edt_ItemOrigem, b_item_origem}, {Edt_ItemDestino, b_item_destino}};
    // Each handler keeps its own copy of the button pointer, so the local array may go out of
    // scope after the constructor.
    for (const auto& [e, b] : f3)
        e->OnKeyDown = [b](TObject*, Word& k, TShiftState) {
            if (k == VK_F3 && b->Enabled()) b->Click();
        };

    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

// Offers orders of this database for one side and puts the chosen one into the edit. A cancelled
// search returns null and leaves the edit as it was. A number typed by hand is not limited to this
// list: ValidaPedido also looks in the master.
void TF_ExportacaoProdutosExpedidos::PesquisaPedido(bool origem) {
    TEdit* e = origem ? nedtPedOrigem : nedtPedDestino;
    if (Showing() && e->CanFocus()) e->SetFocus();
    // Billed orders are offered as origin only to the cancellation.
    const bool soNaoFaturados = !origem || !executandoCancelamentoNFe;
    const std::string sql = std::string("SELECT /*PRG #6174*/ P.SEQUENCIAL_PEDIDO \"Pedido\", ") +
                            (origem ? "P.NUMERO_PEDIDO \"Nr. Pedido\", " : "") +
                            "P.DATA_EMISSAO \"Data Emissão\", C.RAZAO_SOCIAL \"Cliente\" FROM KODRU_VEN.PEDIDO P, "
                            "KODRU_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = P.CODIGO_CLIENTE" +
                            (soNaoFaturados ? " AND NVL(P.SITUACAO, ' ') <> 'F'" : "");
    Variant v = F_PesquisaGlobal2->Open(sql, 1, 1, 4, pgWordSearch);
    if (v.IsNull()) return;
    e->SetText(v.AsString());
    if (e->OnExit) e->OnExit(e);
}

// Blank text and text that is not a number both give 0, which this form uses throughout for "no
// order" or "no particular item".
double TF_ExportacaoProdutosExpedidos::numeroEdit(TEdit* e) const {
    return StrToFloatDef(Trim(e->Text()), 0);
}

// Checks the order typed on one side and notes in that side's link member whether it was found
// here ("LOCAL") or in the master ("REMOTO"). TransferirCaixas, pedidoPossuiCaixas and FormClose
// rely on that value. Returns false after showing a message, which makes the exit handler keep the
// focus.
bool TF_ExportacaoProdutosExpedidos::ValidaPedido(bool origem) {
    TEdit* edit = origem ? nedtPedOrigem : nedtPedDestino;
    TLabel* rotulo = origem ? lblPedidoOrigem : lblPedidoDestino;
    // The last accepted number, held by reference so that the assignment at the end updates the
    // member of the right side. It changes only on success, so a number refused once is looked up
    // again on the next exit.
    double& antigo = origem ? pedidoOrigemAntigo : pedidoDestinoAntigo;
    std::string& link = origem ? link_PedidoOrigem : link_PedidoDestino;
    const double pedido = numeroEdit(edit);
    // The look-up runs for a new, non-zero number only. The side's grid is closed first, because
    // its boxes belong to the previous order.
    if (pedido != 0 && pedido != antigo) {
        (origem ? Q_Origem : Q_Destino)->Close();
        link.clear();
        const std::string sql =
            std::string("SELECT /*PRG #6174*/ C.RAZAO_SOCIAL, P.CODIGO_EMPRESA FROM KODRU_VEN.PEDIDO{L} P, "
                        "KODRU_FIN.CLIENTE{L} C WHERE C.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
                        "AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND ") +
            (origem ? "(:CANCELAMENTO = 1 OR NVL(P.SITUACAO, ' ') <> 'F')" : "NVL(P.SITUACAO, ' ') NOT IN ('F', 'C')");
        // this database first, then the master
        for (bool remoto : {false, true}) {
            QueryPtr q = Consulta(Lado(sql, remoto));
            q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
            // The parameter exists only in the origin's text, so it may be bound only for that
            // side. With 1 the billing test is switched off and a billed order is accepted as
            // origin.
            if (origem) q->ParamByName("CANCELAMENTO")->SetAsInteger(executandoCancelamentoNFe ? 1 : 0);
            if (!remoto) q->Open();
            else if (!AbreRemoto(q.get())) break;
            if (q->IsEmpty()) continue;
            rotulo->SetCaption(q->FieldByName("RAZAO_SOCIAL")->AsString());
            link = remoto ? "REMOTO" : "LOCAL";
            break;
        }
        if (link.empty()) {
            rotulo->SetCaption("");
            Erro(origem ? "Pedido Inexistente ou já Faturado!" : "Pedido Inexistente, Cancelado ou já Faturado!");
            return false;
        }
    }
    if (pedido == 0) rotulo->SetCaption("-");
    // Tested on every validation of the destination, even when its number has not changed, since
    // the origin may have been changed in the meantime.
    if (!origem && pedido == numeroEdit(nedtPedOrigem)) {
        Erro("Pedido de Origem e Destino iguais, verifique!");
        return false;
    }
    antigo = pedido;
    return true;
}

// Resolves the item typed on one side and loads that side's boxes into its grid. Blank text does
// nothing and is accepted; "0" loads the boxes of all items; another number, such as "123", loads
// those ordered under product code 123. False means that a message was shown and the grid query
// was not reloaded.
bool TF_ExportacaoProdutosExpedidos::CarregaItem(bool origem) {
    TEdit* item = origem ? Edt_ItemOrigem : Edt_ItemDestino;
    TLabel* rotulo = origem ? lb_ItemOrigem : Lb_ItemDestino;
    TQuery* grade = origem ? Q_Origem : Q_Destino;
    // The item key kept here becomes the target item when boxes are moved to this side. A 0 leaves
    // the choice to kSqlItemDestino, which then looks through all items of the order.
    double& escolhido = origem ? nSeqItemPedidoOrigem : nSeqItemPedidoDestino;
    const double pedido = numeroEdit(origem ? nedtPedOrigem : nedtPedDestino);
    if (pedido == 0 || Trim(item->Text()).empty()) return true;
    const double codigo = numeroEdit(item);
    QueryPtr q = Consulta(
        origem ? "SELECT /*PRG #6174*/ PR.DESCRICAO, I.SEQUENCIAL_ITEM_PEDIDO FROM KODRU_VEN.PRODUTO PR, "
                 "KODRU_VEN.ITEM_PEDIDO I, KODRU_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
                 "AND I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                 "AND (:CODIGO_PRODUTO = 0 OR PR.CODIGO_PRODUTO = :CODIGO_PRODUTO) ORDER BY I.SEQUENCIAL_ITEM_PEDIDO"
               // A destination order is found even without the product or without items.
               : "SELECT /*PRG #6174*/ PR.DESCRICAO, I.SEQUENCIAL_ITEM_PEDIDO FROM KODRU_VEN.PEDIDO P, "
                 "KODRU_VEN.ITEM_PEDIDO I, KODRU_VEN.PRODUTO PR WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
                 "AND I.SEQUENCIAL_PEDIDO(+) = P.SEQUENCIAL_PEDIDO "
                 "AND (I.SEQUENCIAL_PRODUTO IS NULL OR PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO) "
                 "AND (:CODIGO_PRODUTO = 0 OR PR.CODIGO_PRODUTO = :CODIGO_PRODUTO) ORDER BY I.SEQUENCIAL_ITEM_PEDIDO");
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
    q->ParamByName("CODIGO_PRODUTO")->SetAsFloat(codigo);
    q->Open();
    // The side is found anew here from where the item turns up, and is not taken from the link
    // member set by ValidaPedido. It picks both the database the boxes are read from and the TIPO
    // written into each row.
    bool remoto = false;
    if (q->IsEmpty()) {
        // the order's item in the master database
        q = Consulta(
            "SELECT /*PRG #6174*/ PR.DESCRICAO, I.SEQUENCIAL_ITEM_PEDIDO FROM KODRU_VEN.PRODUTO@MASTER PR, "
            "KODRU_VEN.ITEM_PEDIDO@MASTER I, KODRU_VEN.PEDIDO@MASTER P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
            "AND I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
            "AND (:CODIGO_PRODUTO = 0 OR PR.CODIGO_PRODUTO = :CODIGO_PRODUTO) ORDER BY I.SEQUENCIAL_ITEM_PEDIDO");
        q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
        q->ParamByName("CODIGO_PRODUTO")->SetAsFloat(codigo);
        // AbreRemoto must run before IsEmpty is asked. A missing link and an empty result end in
        // the same message.
        remoto = AbreRemoto(q.get()) && !q->IsEmpty();
        if (!remoto) {
            Erro("Item Pedido inexistente!");
            return false;
        }
    }
    if (codigo != 0) {
        rotulo->SetCaption(q->FieldByName("DESCRICAO")->AsString());
        // The item key can be null because the destination query joins the items with an outer
        // join. For a destination order without items and code 123, the product's description is
        // shown and the key becomes 0, so no item is fixed as the target.
        escolhido = q->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->IsNull() ? 0 : q->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->AsFloat();
    } else {
        // Loading all items at once is refused for an origin with composite or similar products;
        // such orders must be worked through one product code at a time. FormClose follows the
        // same rule when it checks what is left. The destination side has no such limit.
        if (origem) {
            const char* recusa = nullptr;
            if (ExpedicaoPedidoComposto(pedido, remoto))
                recusa = "O Pedido Origem possui itens com produto composto! É necessário transferir item a item!";
            else if (ExpedicaoPedidoSimilar(pedido, remoto))
                recusa = "O Pedido Origem possui itens com produto similar! É necessário transferir item a item!";
            if (recusa) {
                rotulo->SetCaption("");
                Erro(recusa);
                return false;
            }
        }
        rotulo->SetCaption("<Todos>");
        escolhido = 0;
    }
    grade->Close();
    std::string caixas = Lado(kSqlCaixas, remoto);
    // The 6 is the length of "{TIPO}". The literal put in its place comes back as a field of each
    // row, and TransferirCaixas compares it with "REMOTO" to choose the SQL of the move, so the
    // two spellings must stay in step.
    caixas.replace(caixas.find("{TIPO}"), 6, remoto ? "'REMOTO'" : "'LOCAL'");
    grade->SQL.SetText(caixas);
    grade->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
    grade->ParamByName("CODIGO_PRODUTO")->SetAsFloat(codigo);
    grade->Open();
    AtualizaBotoes();
    // Takes the user on to the destination once the origin is loaded. While the form is not shown,
    // as in the undo, the focus is left alone.
    if (origem && Showing() && nedtPedDestino->CanFocus()) nedtPedDestino->SetFocus();
    return true;
}

// A direction needs boxes on its source side, but on the target side an open query is enough: a
// destination order that has no boxes yet can still receive some. Run after each load and after
// each transfer.
void TF_ExportacaoProdutosExpedidos::AtualizaBotoes() {
    const bool ida = !Vazia(Q_Origem) && Q_Destino->Active();
    const bool volta = !Vazia(Q_Destino) && Q_Origem->Active();
    btnOrigemDestino->SetEnabled(ida);
    btnOrigemDestinoTodos->SetEnabled(ida);
    btnDestinoOrigem->SetEnabled(volta);
    btnDestinoOrigemTodos->SetEnabled(volta);
}

// Handles the return of a box. If the row found for it links the same two orders, in either
// direction, that row is deleted and true tells the caller to write no new one. Example: moving a
// box from order 10 to 20 leaves the row (10, 20); moving it back asks with (20, 10), which
// matches crosswise, and the row goes. No row, or one for other orders, gives false and changes
// nothing.
bool TF_ExportacaoProdutosExpedidos::RemoveControleEtiqueta(const std::string& numeroCaixa, double pedidoA,
                                                            double pedidoB) {
    QueryPtr q = Consulta(
        "SELECT /*PRG #6174*/ ID_CONTROLE_ETIQUETA, SEQUENCIAL_PEDIDO_ORIGEM, SEQUENCIAL_PEDIDO_DESTINO "
        "FROM KODRU_VEN.CONTROLE_ETIQUETA WHERE NUMERO_CAIXA = :NUMERO_CAIXA ORDER BY ID_CONTROLE_ETIQUETA");
    q->ParamByName("NUMERO_CAIXA")->SetAsString(numeroCaixa);
    q->Open();
    if (q->IsEmpty()) return false;
    const double o = q->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->AsFloat();
    const double d = q->FieldByName("SEQUENCIAL_PEDIDO_DESTINO")->AsFloat();
    if (!((o == pedidoA && d == pedidoB) || (o == pedidoB && d == pedidoA))) return false;
    QueryPtr del = Consulta("DELETE FROM KODRU_VEN.CONTROLE_ETIQUETA WHERE ID_CONTROLE_ETIQUETA = :ID");
    del->ParamByName("ID")->SetValue(q->FieldByName("ID_CONTROLE_ETIQUETA")->Value());
    del->ExecSQL();
    return true;
}

void TF_ExportacaoProdutosExpedidos::TransferirCaixas(bool daOrigem, int todos) {
    nTodos = todos;
    // The question is skipped only when all boxes are moved as part of a cancellation, where the
    // transfer runs without the user starting it. Moving selected boxes asks even then.
    if (todos == 0 || !executandoCancelamentoNFe) {
        const std::string pergunta =
            todos == 0 ? "Deseja transferir as caixas selecionadas e atualizar as quantidades dos itens de pedido origem/destino ?"
                       : "Deseja transferir todas caixas e atualizar as quantidades dos itens de pedido origem/destino ?";
        if (Application->MessageBox(pergunta, ".:: Confirmação ::.", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }
    // List 1 takes the source items and list 2 the target items of this run, filled box by box
    // below. Both are emptied first so that keys of an earlier transfer do not stay in them.
    LimpaClausulaIn(1);
    LimpaClausulaIn(2);
    TQuery* fonte = daOrigem ? Q_Origem : Q_Destino;
    TDBGrid* grade = daOrigem ? cxGridOrigemDBTableView1 : cxGridDestinoDBTableView1;
    const double pedidoFonte = numeroEdit(daOrigem ? nedtPedOrigem : nedtPedDestino);
    const double pedidoAlvo = numeroEdit(daOrigem ? nedtPedDestino : nedtPedOrigem);
    const double itemAlvo = daOrigem ? nSeqItemPedidoDestino : nSeqItemPedidoOrigem;
    const bool alvoRemoto = (daOrigem ? link_PedidoDestino : link_PedidoOrigem) == "REMOTO";
    // where the boxes are is what the grid read them from
    const bool fonteRemota = fonte->Active() && fonte->FindField("TIPO") && !fonte->IsEmpty()
                                 ? fonte->FieldByName("TIPO")->AsString() == "REMOTO"
                                 : (daOrigem ? link_PedidoOrigem : link_PedidoDestino) == "REMOTO";

    if (Vazia(fonte)) {
        // In the undo an empty destination means there is nothing to move back, so it ends without
        // a message.
        if (!vDesfazerTransferenciaPedido) Erro("Nenhum Registro encontrado para transferir !");
        return;
    }
    // A chosen origin item calls for a chosen destination item, whichever way the boxes go. With
    // 55 on the left and 0 on the right the move stops here; with 0 on the left the target item is
    // looked up per box.
    if (numeroEdit(Edt_ItemOrigem) != 0 && numeroEdit(Edt_ItemDestino) == 0) {
        Erro("Selecione o item de destino!");
        return;
    }
    if (todos != 0) grade->SelectedRows()->SelectAll();
    if (grade->SelectedRows()->Count() == 0) {
        Erro("Selecione a(s) etiqueta(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !");
        return;
    }
    if (pedidoFonte == 0) {
        Erro("É necessário selecionar o pedido onde se encontram as etiquetas !");
        return;
    }
    if (pedidoAlvo == 0) {
        Erro("É necessário selecionar o pedido para onde serão movidas as etiquetas !");
        return;
    }
    // This query reads the order in this database, so it is skipped for a remote source. A
    // cancellation skips it as well, since it works with origins that are already billed.
    if (!executandoCancelamentoNFe && !fonteRemota) {
        QueryPtr s = Consulta("SELECT SITUACAO FROM KODRU_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P");
        s->ParamByName("P")->SetAsFloat(pedidoFonte);
        s->Open();
        if (!s->IsEmpty() && s->FieldByName("SITUACAO")->AsString() == "F") {
            Erro("Não é permitido exportar caixas de Pedidos já Faturados!");
            return;
        }
    }

    struct Caixa {
        Variant id;
        std::string numero;
        double itemFonte = 0, itemAlvo = 0;
    };
    std::vector<Caixa> caixas;
    std::string naoMovidos, ultimoProduto;
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    // The loops below move the cursor of the grid's own query. Without this the grid would follow
    // every step.
    fonte->DisableControls();
    // Cleans up on every way out from here: normal end, early return or exception. It is declared
    // outside the try block, so it runs after the commit or rollback, and the reopened grids show
    // the final state. Only queries that were open are opened again.
    struct Libera {
        TF_ExportacaoProdutosExpedidos* f;
        TQuery* fonte;
        ~Libera() {
            fonte->EnableControls();
            for (TQuery* q : {f->Q_Origem, f->Q_Destino}) {
                if (!q->Active()) continue;
                q->Close();
                q->Open();
            }
            f->AtualizaBotoes();
        }
    } libera{this, fonte};
    try {
        // The keys are gathered first, through the bookmarks of the selection. The next loop finds
        // its rows by key and no longer depends on the bookmarks.
        std::vector<Variant> ids;
        TBookmarkList* sel = grade->SelectedRows();
        for (int i = 0; i < sel->Count(); ++i) {
            fonte->GotoBookmark(sel->Items(i));
            ids.push_back(fonte->FieldByName("ID_ITEM_PEDIDO_LOTE")->Value());
        }
        // Every box is placed before anything is written: a move is all or nothing.
        QueryPtr alvo = Consulta(Lado(kSqlItemDestino, alvoRemoto));
        for (const Variant& id : ids) {
            if (!fonte->Locate("ID_ITEM_PEDIDO_LOTE", id)) continue;
            // The query is reused for every box and has to be closed before it takes new parameter
            // values.
            alvo->Close();
            alvo->ParamByName("SEQUENCIAL_PRODUTO_EXPEDIDO")->SetValue(fonte->FieldByName("PRODUTO_EXPEDIDO")->Value());
            alvo->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedidoAlvo);
            alvo->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(itemAlvo);
            alvo->Open();
            if (alvo->IsEmpty()) {
                const std::string produto = fonte->FieldByName("PRODUTO")->AsString();
                if (naoMovidos.empty())
                    naoMovidos = "Os seguintes produtos não estão cadastrados no pedido destino e não puderam ser transferidos.";
                // Consecutive boxes of the same product are listed once: boxes of A, A and B give
                // two lines under the heading.
                if (produto != ultimoProduto) naoMovidos += "\n" + produto;
                ultimoProduto = produto;
                continue;
            }
            // When several items of the target order fit, the first row is taken. The query sorts
            // by key, so that is the item with the lowest SEQUENCIAL_ITEM_PEDIDO.
            caixas.push_back({id, fonte->FieldByName("NUMERO_CAIXA")->AsString(),
                              fonte->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->AsFloat(),
                              alvo->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->AsFloat()});
        }
        // One box without a target item stops the whole transfer. This happens before the
        // transaction starts, so there is nothing to roll back.
        if (!naoMovidos.empty()) {
            MessageDlg(naoMovidos, mtInformation, {mbOK});
            return;
        }
        if (db && !db->InTransaction()) db->StartTransaction();

        // One text serves all boxes, since source and target database are fixed for the run; only
        // the parameters change in the loop.
        QueryPtr move = Consulta(TextoMove(fonteRemota, alvoRemoto));
        QueryPtr categoria = Consulta(
            "SELECT NVL(MAX(C.GERA_CONSISTENCIA_ENTRADA), 0) FROM KODRU_VEN.PEDIDO P, KODRU_VEN.CATEGORIA_PEDIDO C "
            "WHERE P.SEQUENCIAL_PEDIDO = :P AND C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO");
        categoria->ParamByName("P")->SetAsFloat(pedidoFonte);
        categoria->Open();
        // MAX without GROUP BY returns one row even when nothing matches, and NVL turns its null
        // into 0. The field can therefore be read without an IsEmpty test.
        const bool consistencia = categoria->Fields[0]->AsInteger() == 1;
        // Sets, so that each item is recalculated once however many boxes it lost or gained. Five
        // boxes spread over two items lead to two calls, not five.
        std::set<double> itensFonte, itensAlvo;
        for (const Caixa& c : caixas) {
            move->ParamByName("ID_ITEM_PEDIDO_LOTE")->SetValue(c.id);
            move->ParamByName("SEQ_ITEM_PEDIDO_DESTINO")->SetAsFloat(c.itemAlvo);
            move->ExecSQL();
            InsereClausulaIn(1, c.itemFonte);
            InsereClausulaIn(2, c.itemAlvo);
            itensFonte.insert(c.itemFonte);
            itensAlvo.insert(c.itemAlvo);
            // The consistency records were written under the source order, so they are looked up
            // by box number and that order, not by the target.
            if (consistencia) {
                QueryPtr d = Consulta(
                    "DELETE FROM KODRU_VEN.CONSISTENCIA_ITEM_RECEPCAO WHERE NUMERO_CAIXA = :CAIXA AND SEQUENCIAL_PEDIDO = :P");
                d->ParamByName("CAIXA")->SetAsString(c.numero);
                d->ParamByName("P")->SetAsFloat(pedidoFonte);
                d->ExecSQL();
            }
        }
        QueryPtr recalcula = Consulta("BEGIN KODRU_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO(:I); END;");
        // The items are recalculated after all boxes have been moved, so the procedure sees their
        // final contents. Source items are left out in a cancellation, and also when they are in
        // the master, because this text calls the package of this database.
        if (!executandoCancelamentoNFe && !fonteRemota)
            for (double i : itensFonte) {
                recalcula->ParamByName("I")->SetAsFloat(i);
                recalcula->ExecSQL();
            }
        QueryPtr expedido = Consulta(Lado(
            "BEGIN UPDATE KODRU_VEN.ITEM_PEDIDO{L} SET EXPEDIDO = 1 WHERE SEQUENCIAL_ITEM_PEDIDO = :I; "
            "KODRU_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO{L}(:I); END;",
            alvoRemoto));
        // The target items are recalculated in a cancellation too, in the database that holds
        // them, and are marked as shipped first.
        for (double i : itensAlvo) {
            expedido->ParamByName("I")->SetAsFloat(i);
            expedido->ExecSQL();
        }
        // One record per moved box; a box going back between the same two orders loses its row.
        QueryPtr registro = Consulta(
            "INSERT INTO KODRU_VEN.CONTROLE_ETIQUETA (ID_CONTROLE_ETIQUETA, NUMERO_CAIXA, SEQUENCIAL_PEDIDO_ORIGEM, "
            "SEQUENCIAL_PEDIDO_DESTINO, DATA_TRANSFERENCIA, USUARIO_TRANSFERENCIA) VALUES (:ID, :CAIXA, :ORIGEM, :DESTINO, "
            ":DATA, USER)");
        // The box number links the record to the box. The row key would not do, as it changes when
        // a box is copied to the other database.
        for (const Caixa& c : caixas) {
            if (RemoveControleEtiqueta(c.numero, pedidoFonte, pedidoAlvo)) continue;
            registro->ParamByName("ID")->SetAsFloat(ProximaSequencia("KODRU_VEN.SQ_CONTROLE_ETIQUETA"));
            registro->ParamByName("CAIXA")->SetAsString(c.numero);
            registro->ParamByName("ORIGEM")->SetAsFloat(pedidoFonte);
            registro->ParamByName("DESTINO")->SetAsFloat(pedidoAlvo);
            registro->ParamByName("DATA")->SetAsDateTime(Now());
            registro->ExecSQL();
        }
        if (db && db->InTransaction()) db->Commit();
    } catch (const std::exception& e) {
        // The rollback comes first, then the error is thrown on as an Exception with the same
        // text. The grids are reloaded while the stack unwinds, when the rollback is already done.
        if (db && db->InTransaction()) db->Rollback();
        throw Exception(e.what());
    }
}

// The cheaper reading for callers that need no reason: either answer is enough to force the item
// by item way. The similar test runs only when the composite test says no.
bool TF_ExportacaoProdutosExpedidos::composicaoOuSimilar(double pedido) {
    return ExpedicaoPedidoComposto(pedido) || ExpedicaoPedidoSimilar(pedido);
}

// Counts in the database noted in link_PedidoDestino, so it is meant for the destination order and
// needs ValidaPedido to have run for it.
bool TF_ExportacaoProdutosExpedidos::pedidoPossuiCaixas(double pedido) {
    QueryPtr q = Consulta(Lado(
        "SELECT COUNT(*) FROM KODRU_VEN.ITEM_PEDIDO_LOTE{L} L, KODRU_VEN.ITEM_PEDIDO{L} I "
        "WHERE I.SEQUENCIAL_PEDIDO = :P AND L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO",
        link_PedidoDestino == "REMOTO"));
    q->ParamByName("P")->SetAsFloat(pedido);
    q->Open();
    return q->Fields[0]->AsInteger() > 0;
}

// Entry point of the cancellation. The flag is set before the form is shown, because the
// validation on show accepts a billed origin only with it. The item edits get "0" and not blank
// text, since CarregaItem would skip a blank one. ShowModal returns after the form is closed, when
// FormClose has already set vFinalizadaTransferencia. During an undo the form stays hidden and the
// caller goes on by itself. If either order is 0, nothing happens.
void TF_ExportacaoProdutosExpedidos::SetarPedidoOrigemDestino(double AOrigem, double ADestino) {
    if (AOrigem == 0 || ADestino == 0) return;
    executandoCancelamentoNFe = true;
    vSimilarComposicao = false;
    nedtPedOrigem->SetText(FormatFloat("0", AOrigem));
    nedtPedDestino->SetText(FormatFloat("0", ADestino));
    Edt_ItemOrigem->SetText("0");
    Edt_ItemDestino->SetText("0");
    vSimilarComposicao = composicaoOuSimilar(AOrigem);
    if (!vDesfazerTransferenciaPedido) ShowModal();
}

// Brings the form into its starting state. Orders already filled in are validated and their edits
// locked; in normal use that is all. In a cancellation without composite or similar products the
// whole transfer is done here, before the user acts.
void TF_ExportacaoProdutosExpedidos::mostraTela() {
    for (TButton* b : {btnOrigemDestino, btnOrigemDestinoTodos, btnDestinoOrigem, btnDestinoOrigemTodos})
        b->SetEnabled(false);
    for (bool origem : {true, false}) {
        TEdit* e = origem ? nedtPedOrigem : nedtPedDestino;
        if (numeroEdit(e) == 0) continue;
        ValidaPedido(origem);
        e->SetEnabled(false);
    }
    // The undo needs only the validation above, which fills the link members. Going further would
    // move the boxes towards the destination again.
    if (!executandoCancelamentoNFe || vDesfazerTransferenciaPedido) return;
    if (!vSimilarComposicao) {
        Edt_ItemOrigem->SetEnabled(true);
        CarregaItem(true);
        btnOrigemDestinoTodos->SetEnabled(true);
        if (!Vazia(Q_Origem)) TransferirCaixas(true, 1);
        Edt_ItemDestino->SetEnabled(true);
        CarregaItem(false);
    }
    // Products that are composite or similar go item by item, by hand; otherwise all is done.
    for (TControl* c : std::initializer_list<TControl*>{nedtPedOrigem, nedtPedDestino, Edt_ItemOrigem, Edt_ItemDestino,
                                                        b_item_origem, b_item_destino, pnlOrigem, pnlDestino, pnlBotoes,
                                                        btnDestinoOrigemTodos, btnDestinoOrigem, btnOrigemDestinoTodos})
        c->SetEnabled(vSimilarComposicao);
    // The two orders were given by the caller, so they cannot be searched again, even when the
    // rest of the form is open for work by hand.
    btnPsqPedOrigem->SetEnabled(false);
    btnPsqPedDestino->SetEnabled(false);
    if (vSimilarComposicao) {
        // This button is left out of the list above because it depends on the data: it needs boxes
        // in the origin and an open destination query.
        btnOrigemDestino->SetEnabled(!Vazia(Q_Origem) && Q_Destino->Active());
    }
}

void TF_ExportacaoProdutosExpedidos::FormShow(TObject* Sender) {
    TF_Single_Form::FormShow(Sender);
    mostraTela();
}

// Works out whether the cancellation emptied the origin order and leaves the answer in
// vFinalizadaTransferencia. Outside a cancellation, or without an origin order, it stays false.
void TF_ExportacaoProdutosExpedidos::FormClose(TObject*, TCloseAction&) {
    vFinalizadaTransferencia = false;
    const double origem = numeroEdit(nedtPedOrigem);
    if (!executandoCancelamentoNFe || origem == 0) return;
    if (vSimilarComposicao) {
        QueryPtr itens = Consulta(Lado(
            "SELECT PR.CODIGO_PRODUTO, PR.DESCRICAO FROM KODRU_VEN.ITEM_PEDIDO{L} I, KODRU_VEN.PRODUTO{L} PR "
            "WHERE I.SEQUENCIAL_PEDIDO = :P AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
            link_PedidoOrigem == "REMOTO"));
        itens->ParamByName("P")->SetAsFloat(origem);
        itens->Open();
        bool finalizada = !itens->IsEmpty();
        // Loading everything with "0" would be refused for these orders, so each product code is
        // entered in turn and its boxes loaded. The loop ends at the first product with boxes
        // left: for codes 10, 20 and 30 with a box still under 20, code 30 is not loaded and the
        // result is false. An origin without items also gives false.
        for (; finalizada && !itens->Eof(); itens->Next()) {
            Edt_ItemOrigem->SetText(itens->FieldByName("CODIGO_PRODUTO")->AsString());
            CarregaItem(true);
            if (!Vazia(Q_Origem)) finalizada = false;
        }
        vFinalizadaTransferencia = finalizada;
    } else {
        Edt_ItemOrigem->SetText("0");
        CarregaItem(true);
        vFinalizadaTransferencia = Vazia(Q_Origem);
    }
}

// Takes the boxes of the destination order back to the origin when a cancellation is undone,
// without showing the form. A missing order means there is nothing to undo and gives true. False
// comes only from the composite or similar case, where boxes are still in the destination; a
// failed write leaves as an exception.
bool TF_ExportacaoProdutosExpedidos::DesfazerTransferenciaPedidoOrigemDestino(double AOrigem, double ADestino) {
    if (AOrigem == 0 || ADestino == 0) return true;
    vDesfazerTransferenciaPedido = true;
    executandoCancelamentoNFe = true;
    // Resets the undo flag on every way out, also when a transfer throws. If it stayed set, a
    // later cancellation would not show the form.
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{vDesfazerTransferenciaPedido};
    // With the undo flag set this only fills the edits and works out vSimilarComposicao.
    SetarPedidoOrigemDestino(AOrigem, ADestino);
    for (TEdit* e : {nedtPedOrigem, nedtPedDestino, Edt_ItemOrigem, Edt_ItemDestino}) e->SetEnabled(true);
    nedtPedOrigem->SetText(FormatFloat("0", AOrigem));
    nedtPedDestino->SetText(FormatFloat("0", ADestino));
    Edt_ItemOrigem->SetText("0");
    Edt_ItemDestino->SetText("0");
    // Validates both orders and returns early because of the undo flag. The count of boxes and the
    // transfer below need the link members it sets.
    mostraTela();
    // Composite and similar products are not moved back automatically. The undo may go on only if
    // the user has already emptied the destination by hand; otherwise the message says so and the
    // caller gets false.
    if (vSimilarComposicao) {
        if (pedidoPossuiCaixas(ADestino)) {
            Erro("Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra serem transferidos "
                 "para o Pedido de Destino! Por favor, clique novamente em \"Transferência Expedição\" de todos os Pedidos "
                 "de Destino");
            return false;
        }
        return true;
    }
    // Both sides are loaded before the move: the destination supplies the boxes, and the origin's
    // item key is set to 0, so each box finds its own item there.
    CarregaItem(true);
    CarregaItem(false);
    btnDestinoOrigemTodos->SetEnabled(true);
    TransferirCaixas(false, 2);
    return true;
}
