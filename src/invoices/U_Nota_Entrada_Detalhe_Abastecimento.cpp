/*
 * Links cattle purchase orders and trip fuel orders to the invoice open in the editor. The
 * constructor sets up both queries, their grids, buttons and menus, and AoMostrar fills the lists
 * for the current invoice. Adding saves the invoice first, lets the user pick an order in the
 * global search, writes the link and reads the list again. The two links are stored differently: a
 * cattle order gets a row in a link table, written through cached updates, while a fuel order
 * carries the invoice's key in its own row, set and cleared by direct updates.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Abastecimento.h"

#include "src/invoices/U_Nota_Entrada_Detalhe_Colunas.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"

using namespace nota_entrada_detalhe;

TAbastecimentoNotaEntrada::TAbastecimentoNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    SetName("AbastecimentoNotaEntrada");
    TQuery* g = E.qryOrdCompAnimais;
    // The outer joins keep a link listed even when its order, property or rancher is not found;
    // those columns are then null.
    g->SQL.SetText(
        "SELECT /*PRG #1754*/ L.ID_NOTA_ENTRADA_ORD_COMP_GADO, L.SEQUENCIAL_NOTA_ENTRADA, L.ID_ORDEM_COMPRA_GADO, "
        "EN.NOME PECUARISTA, PR.DESCRICAO PROPRIEDADE, O.VALOR_TOTAL "
        "FROM KODRU_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO L, KODRU_PEC.ORDEM_COMPRA_GADO O, KODRU_PEC.PROPRIEDADE_RURAL PR, "
        "KODRU_PEC.PECUARISTA P, KODRU_VEN.ENTIDADE EN "
        "WHERE L.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada AND O.ID_ORDEM_COMPRA_GADO(+) = L.ID_ORDEM_COMPRA_GADO "
        "AND PR.ID_PROPRIEDADE_RURAL(+) = O.ID_PROPRIEDADE_RURAL AND P.ID_ENTIDADE(+) = PR.ID_ENTIDADE "
        "AND EN.ID_ENTIDADE(+) = P.ID_ENTIDADE ORDER BY L.ID_NOTA_ENTRADA_ORD_COMP_GADO");
    // The select joins several tables, so changes are cached and written by the statements of
    // updOrdCompAnimais, which touch the link table alone.
    g->CachedUpdates = true;
    updOrdCompAnimais = NovoComponente<TUpdateSQL>(&E, nullptr, "updOrdCompAnimais");
    updOrdCompAnimais->InsertSQL.SetText(
        "INSERT INTO KODRU_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO (ID_NOTA_ENTRADA_ORD_COMP_GADO, SEQUENCIAL_NOTA_ENTRADA, ID_ORDEM_COMPRA_GADO) "
        "VALUES (:ID_NOTA_ENTRADA_ORD_COMP_GADO, :SEQUENCIAL_NOTA_ENTRADA, :ID_ORDEM_COMPRA_GADO)");
    updOrdCompAnimais->ModifySQL.SetText(
        "UPDATE KODRU_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO SET SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA, "
        "ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO WHERE ID_NOTA_ENTRADA_ORD_COMP_GADO = :OLD_ID_NOTA_ENTRADA_ORD_COMP_GADO");
    updOrdCompAnimais->DeleteSQL.SetText(
        "DELETE FROM KODRU_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO WHERE ID_NOTA_ENTRADA_ORD_COMP_GADO = :OLD_ID_NOTA_ENTRADA_ORD_COMP_GADO");
    g->SetUpdateObject(updOrdCompAnimais);
    // Fills the new link's own key from the sequence and its invoice from the header, so
    // btnAdicionaOcClick has only the order to set. The header must hold its key by then.
    g->AfterInsert = [this](TDataSet* d) {
        Poe(d, "ID_NOTA_ENTRADA_ORD_COMP_GADO", Variant(ProximaSequencia("KODRU_MAT.SQ_NOTA_ENTRADA_ORD_COMP_GADO")));
        Poe(d, "SEQUENCIAL_NOTA_ENTRADA", E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value());
    };
    g->AfterOpen = [](TDataSet* d) {
        if (TField* f = d->FindField("VALOR_TOTAL")) f->DisplayFormat = "###,###,##0.00";
    };
    dsOrdCompAnimais = NovoComponente<TDataSource>(&E, nullptr, "dsOrdCompAnimais");
    dsOrdCompAnimais->SetDataSet(g);
    grd_OrdCompAnimais = NovoComponente<TDBGrid>(&E, E.groupOrdemCompraAnimais, "grd_OrdCompAnimais");
    grd_OrdCompAnimais->SetDataSource(dsOrdCompAnimais);
    grd_OrdCompAnimais->SetReadOnly(true);
    nota_entrada_detalhe::Colunas(grd_OrdCompAnimais, {{"ID_ORDEM_COMPRA_GADO", "Núumero"}, {"PECUARISTA", "Pecuarista"},
                                                       {"PROPRIEDADE", "Propriedade"}, {"VALOR_TOTAL", "Valor Total"}});
    E.btnAdicionaOc->OnClick = [this](TObject* s) { btnAdicionaOcClick(s); };
    E.btnExcluiOc->OnClick = [this](TObject* s) { btnExcluiOcClick(s); };

    TQuery* a = E.Q_OrdemAbastecimento;
    // A.* also brings ID_CTE_VIAGEM_ABASTECIMENTO, which the grid does not show but the removal
    // needs as its key. The trip is outer joined, so an order without one is still listed.
    a->SQL.SetText(
        "SELECT /*PRG #1754*/ A.*, V.DATA_EMISSAO FROM KODRU_FIS.CTE_VIAGEM_ABASTECIMENTO A, KODRU_FIS.CTE_VIAGEM V "
        "WHERE A.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND V.ID_CTE_VIAGEM(+) = A.ID_CTE_VIAGEM "
        "ORDER BY A.CODIGO_ORDEM_ABASTECIMENTO");
    a->AfterOpen = [](TDataSet* d) {
        // Pads the number to at least five digits: order 42 shows as 00042, and 123456 stays
        // whole.
        if (TField* f = d->FindField("CODIGO_ORDEM_ABASTECIMENTO")) f->DisplayFormat = "#00000";
    };
    DS_OrdemAbastecimento = NovoComponente<TDataSource>(&E, nullptr, "DS_OrdemAbastecimento");
    DS_OrdemAbastecimento->SetDataSet(a);
    grd_OrdemAbastecimento = NovoComponente<TDBGrid>(&E, E.gbOrdemAbastecimento, "grd_OrdemAbastecimento");
    grd_OrdemAbastecimento->SetDataSource(DS_OrdemAbastecimento);
    grd_OrdemAbastecimento->SetReadOnly(true);
    nota_entrada_detalhe::Colunas(grd_OrdemAbastecimento, {{"CODIGO_ORDEM_ABASTECIMENTO", "Abastecimento"}, {"ID_CTE_VIAGEM", "Viagem"},
                                                           {"DATA_EMISSAO", "Data Emissão"}});
    btnAdicionaOrdemAbastecimento = NovoComponente<TSpeedButton>(&E, E.gbOrdemAbastecimento, "btnAdicionaOrdemAbastecimento");
    btnAdicionaOrdemAbastecimento->SetHint("Adiciona registro ");
    btnExcluiOrdemAbastecimento = NovoComponente<TSpeedButton>(&E, E.gbOrdemAbastecimento, "btnExcluiOrdemAbastecimento");
    btnExcluiOrdemAbastecimento->SetHint("Exclui registro ");
    btnAdicionaOrdemAbastecimento->OnClick = [this](TObject* s) { btnAdicionaOrdemAbastecimentoClick(s); };
    btnExcluiOrdemAbastecimento->OnClick = [this](TObject* s) { btnExcluiOrdemAbastecimentoClick(s); };

    PopupMenu15 = NovoComponente<TPopupMenu>(&E, nullptr, "PopupMenu15");
    MenuItem21 = NovoItemMenu(&E, PopupMenu15, "MenuItem21", "Adiciona", "Insert");
    MenuItem23 = NovoItemMenu(&E, PopupMenu15, "MenuItem23", "Exclui", "Ctrl+Del");
    // The menu calls the same handler as the button, and that handler tests the button's Enabled
    // itself, so the Insert shortcut cannot add an order while the button is disabled.
    MenuItem21->OnClick = [this](TObject* s) { btnAdicionaOcClick(s); };
    MenuItem23->OnClick = [this](TObject* s) { btnExcluiOcClick(s); };
    grd_OrdCompAnimais->SetPopupMenu(PopupMenu15);
    PopupMenu12 = NovoComponente<TPopupMenu>(&E, nullptr, "PopupMenu12");
    MenuItem13 = NovoItemMenu(&E, PopupMenu12, "MenuItem13", "Adiciona", "Insert");
    MenuItem15 = NovoItemMenu(&E, PopupMenu12, "MenuItem15", "Exclui", "Ctrl+Del");
    MenuItem13->OnClick = [this](TObject* s) { btnAdicionaOrdemAbastecimentoClick(s); };
    MenuItem15->OnClick = [this](TObject*) { btnExcluiOrdemAbastecimento->Click(); };
    grd_OrdemAbastecimento->SetPopupMenu(PopupMenu12);
}

void TAbastecimentoNotaEntrada::AoMostrar() {
    ReabreDaNota(E, E.qryOrdCompAnimais);
    ReabreDaNota(E, E.Q_OrdemAbastecimento);
    // The cattle-order check is in force from each show on; btnAdicionaOcClick suspends it just
    // for its own save.
    E.valida_ordem_compra_animais = true;
}

void TAbastecimentoNotaEntrada::btnAdicionaOcClick(TObject*) {
    if (!E.btnAdicionaOc->Enabled()) return;
    // Saved without the cattle-order check: the first order is linked only after this save.
    E.valida_ordem_compra_animais = false;
    // The check is restored on both ways out. Without the catch, a failed save would leave it off
    // and later saves would pass without it.
    try {
        GravaNotaEmEdicao(E);
    } catch (...) {
        E.valida_ordem_compra_animais = true;
        throw;
    }
    E.valida_ordem_compra_animais = true;
    TQuery* g = E.qryOrdCompAnimais;
    double nota = Num(E.Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA");
    // Offers orders with a total above zero (a null total counts as zero) that are not yet linked
    // to this invoice. The subquery looks at this invoice alone, so an order linked to another one
    // is still offered. The inner joins leave out orders whose property or rancher is not found.
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #1754*/ O.ID_ORDEM_COMPRA_GADO \"Número\", TO_CHAR(O.VALOR_TOTAL, 'FM999G999G999D90') \"Valor\", "
        "P.ID_PECUARISTA \"Código\", EN.NOME \"Pecuarista\", PR.DESCRICAO \"Propriedade\" "
        "FROM KODRU_PEC.ORDEM_COMPRA_GADO O, KODRU_PEC.PROPRIEDADE_RURAL PR, KODRU_PEC.PECUARISTA P, KODRU_VEN.ENTIDADE EN "
        "WHERE PR.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL AND P.ID_ENTIDADE = PR.ID_ENTIDADE AND EN.ID_ENTIDADE = P.ID_ENTIDADE "
        "AND NVL(O.VALOR_TOTAL,0) > 0 AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO L "
        "WHERE L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO AND L.SEQUENCIAL_NOTA_ENTRADA = " + FloatToStr(nota) + ") "
        "ORDER BY O.DATA_EMISSAO DESC",
        1, 4, 1, pgWordSearch, "");
    // An empty answer links nothing, but the invoice saved above stays saved.
    if (!v.IsNullOrEmpty()) {
        if (!g->Active()) ReabreDaNota(E, g);
        g->Insert();
        Poe(g, "ID_ORDEM_COMPRA_GADO", v);
        // Post only puts the row in the cache, ApplyUpdates sends the insert, and CommitUpdates
        // then empties the cache so that the next ApplyUpdates does not send it again.
        g->Post();
        g->ApplyUpdates();
        g->CommitUpdates();
    }
    // The inserted row has just its three stored columns; reading again brings the rancher,
    // property and total from the joins.
    ReabreDaNota(E, g);
}

void TAbastecimentoNotaEntrada::btnExcluiOcClick(TObject*) {
    TQuery* g = E.qryOrdCompAnimais;
    if (!E.btnExcluiOc->Enabled() || !g->Active() || g->IsEmpty()) return;
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo) != mrYes) return;
    // Deletes the link row alone; the purchase order stays and can be offered for this invoice
    // again.
    g->Delete();
    g->ApplyUpdates();
    g->CommitUpdates();
}

void TAbastecimentoNotaEntrada::btnAdicionaOrdemAbastecimentoClick(TObject*) {
    if (!btnAdicionaOrdemAbastecimento->Enabled()) return;
    TDataSet* cab = E.Cabecalho();
    // Without a supplier there is no fuel order to offer.
    if (Nulo(cab, "CODIGO_FORNECEDOR")) Recusa("Informe o Fornecedor!", mtWarning, E.DBEdit1->Enabled() ? E.DBEdit1 : nullptr);
    GravaNotaEmEdicao(E);
    // Read once, after the save, and used in both the search and the update, so the two filter by
    // the same supplier.
    Variant fornecedor = cab->FieldByName("CODIGO_FORNECEDOR")->Value();
    // A fuel order has room for one invoice, so the search leaves out those already holding any
    // invoice, besides cancelled ones. A cattle order, by contrast, is left out only when linked
    // to this invoice.
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #1754*/ A.CODIGO_ORDEM_ABASTECIMENTO \"Abastecimento\", A.ID_CTE_VIAGEM \"Viagem\", V.DATA_EMISSAO \"Data Emissão\" "
        "FROM KODRU_FIS.CTE_VIAGEM_ABASTECIMENTO A, KODRU_FIS.CTE_VIAGEM V WHERE V.ID_CTE_VIAGEM(+) = A.ID_CTE_VIAGEM "
        "AND A.DATA_CANCELAMENTO IS NULL AND A.SEQUENCIAL_NOTA_ENTRADA IS NULL AND A.CODIGO_FORNECEDOR = " + FloatToStr(fornecedor.AsFloat()),
        1, 1, 1, pgWordSearch, "");
    if (!v.IsNullOrEmpty()) {
        try {
            // Only the supplier's order that is still open and valid is taken, whatever other
            // orders share its number.
            Executa("UPDATE /*PRG #1754*/ KODRU_FIS.CTE_VIAGEM_ABASTECIMENTO SET SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
                    "WHERE CODIGO_ORDEM_ABASTECIMENTO = :CODIGO_ORDEM_ABASTECIMENTO AND CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR "
                    "AND SEQUENCIAL_NOTA_ENTRADA IS NULL AND DATA_CANCELAMENTO IS NULL",
                    {{"SEQUENCIAL_NOTA_ENTRADA", cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()},
                     {"CODIGO_ORDEM_ABASTECIMENTO", v},
                     {"CODIGO_FORNECEDOR", fornecedor}});
        } catch (...) {
            // The list is read again before the error goes on, so the grid shows what is stored
            // and not what was attempted.
            ReabreDaNota(E, E.Q_OrdemAbastecimento);
            throw;
        }
    }
    ReabreDaNota(E, E.Q_OrdemAbastecimento);
}

void TAbastecimentoNotaEntrada::btnExcluiOrdemAbastecimentoClick(TObject*) {
    TQuery* a = E.Q_OrdemAbastecimento;
    if (MessageDlg("Deseja remover a Ordem de Abastecimento selecionada?", mtConfirmation, mbYesNo) != mrYes) return;
    if (!a->Active() || a->IsEmpty()) return;
    try {
        // The order's row remains and only its invoice is cleared, so an order that is not
        // cancelled is offered to its supplier's invoices again. The row's own key is used because
        // the order number may be shared by several rows.
        Executa("UPDATE /*PRG #1754*/ KODRU_FIS.CTE_VIAGEM_ABASTECIMENTO SET SEQUENCIAL_NOTA_ENTRADA = NULL "
                "WHERE ID_CTE_VIAGEM_ABASTECIMENTO = :ID_CTE_VIAGEM_ABASTECIMENTO",
                {{"ID_CTE_VIAGEM_ABASTECIMENTO", a->FieldByName("ID_CTE_VIAGEM_ABASTECIMENTO")->Value()}});
    } catch (...) {
        ReabreDaNota(E, a);
        throw;
    }
    ReabreDaNota(E, a);
}
