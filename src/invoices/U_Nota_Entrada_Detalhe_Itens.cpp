/*
 * Runs the item list of an incoming invoice: the cached item query, its banded grid, its buttons
 * and menu, and the item editor they open. The constructor hangs the handlers on the editor's
 * query, so an add or a change ends in the post handler, which writes the line and then refreshes
 * the invoice's total and tax lines. Deletion walks the ticked rows and commits them one at a
 * time. The handlers share E.vSelecao: while it is set, a post counts as a tick of the selection
 * box and a scroll leaves the item editor alone. MontaItens builds the list and attaches the tax,
 * totals and cost parts to it.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/cxGrid.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/ItemEntrada.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Ciap.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Patrimonio.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Rateio.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Retencoes.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Totais.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Tributacao.h"
#include "src/invoices/U_Nota_Entrada_Fechamento.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"

using namespace nota_entrada_detalhe;

namespace {

// The value 1 is what the grid's check box stores for a tick, set as ValueChecked in MontaGrade.
bool Selecionado(TDataSet* d) { return Num(d, "SELECIONADO") == 1; }

}  // namespace

// Compares the old and current values of the row's total, invoice discount and accessory expenses,
// and answers true when one of the three moved. It has to be asked while the dataset still holds
// the old values, that is, before the updates are committed.
bool MudaRateio(TDataSet* d) {
    auto numero = [](const Variant& v) { return v.IsNullOrEmpty() ? 0.0 : v.AsFloat(); };
    auto muda = [&](const char* c, bool nuloVaiZero) {
        TField* f = d->FindField(c);
        // A column the query does not bring counts as unchanged here, the reverse of
        // MudaTributacao.
        if (!f) return false;
        const Variant antes = f->OldValue(), agora = f->Value();
        const bool nuloDepois = agora.IsNullOrEmpty() && !nuloVaiZero;
        // Null and zero both read as 0 through numero, so nullness is compared apart from the
        // amount. A discount going from null to 0 is a change although both amounts are 0.
        return antes.IsNullOrEmpty() != nuloDepois || numero(antes) != numero(agora);
    };
    // For the total a null now is taken as 0: a total going from 0 to null is no change, while one
    // that was null and stays null is reported as a change. The other two columns keep null
    // distinct from 0.
    return muda("VALOR_TOTAL", true) || muda("DESCONTO_NOTA", false) || muda("DESPESAS_ACESSORIAS", false);
}

namespace {

// What the invoice's automatic tax lines are made of in each item: the columns
// KODRU_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM reads of it (beside the tax situations'
// catalogues, which the closing never writes).
const char* const kColunasTributacao[] = {
    "SEQUENCIAL_NOTA_ENTRADA", "CODIGO_NATUREZA_OPERACAO", "VALOR_TOTAL", "CODIGO_SITUACAO_TRIBUTARIA", "ICMS",
    "BASE_CALCULO_ICMS", "VALOR_ICMS_NFE", "CREDITA_ICMS", "SITUACAO_TRIBUTARIA_IPI", "IPI", "BASE_CALCULO_IPI",
    "VALOR_IPI_NFE", "SITUACAO_TRIBUTARIA_PIS", "ALIQUOTA_PERCENTUAL_PIS", "BASE_CALCULO_PIS", "VALOR_PIS_NFE",
    "ALIQUOTA_PERCENTUAL_COFINS", "BASE_CALCULO_COFINS", "VALOR_COFINS_NFE", "VALOR_ISS", "ALIQUOTA_ISS", "BASE_CALCULO_ISS"};

}  // namespace

// Leans towards true: false comes back only for a modified row in which every column of
// kColunasTributacao is present and equal to its old value.
bool MudaTributacao(TDataSet* d) {
    // An inserted row has no stored values to compare with, so it counts as a change without
    // looking at the columns.
    if (d->UpdateStatus() != usModified) return true;
    for (const char* c : kColunasTributacao) {
        TField* f = d->FindField(c);
        // A missing column cannot be shown to be unchanged, so it also answers true.
        if (!f || !(f->OldValue() == f->Value())) return true;
    }
    return false;
}

// The invoice's customer-return report lines whose order items were shipped loose.
std::string SQLItemPedidoBO() {
    // NVL turns a null OPERACAO into 'X' so that those reports are kept; in Oracle a plain
    // comparison of null with 'R' is never true and would drop them.
    return "SELECT /*PRG #1754*/ BI.ID_BOLETIM_OCORRENCIA_DEV_ITEM, BI.SEQUENCIAL_ITEM_PEDIDO"
           " FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV B, KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI, KODRU_VEN.PEDIDO P,"
           " KODRU_VEN.ITEM_PEDIDO IP"
           " WHERE B.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND NVL(B.OPERACAO, 'X') <> 'R'"
           "   AND BI.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV AND P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO"
           "   AND IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND IP.SEQUENCIAL_ITEM_PEDIDO = BI.SEQUENCIAL_ITEM_PEDIDO"
           "   AND IP.MODO_EMBARQUE = 'L'";
}

// The keys of the item query's rows, in its order: the same items its inner joins and its
// condition keep (its outer joins, each by a key, add no row).
const char* const kChavesItemEntrada =
    "SELECT /*PRG #1754*/ I.SEQUENCIAL_ITEM_ENTRADA\n"
    "  FROM KODRU_MAT.ITEM_ENTRADA I\n"
    "  JOIN KODRU_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL\n"
    "  JOIN KODRU_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO\n"
    "  JOIN KODRU_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA\n"
    " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada\n"
    "   AND I.CODIGO_ALMOXARIFADO > 0 AND I.CODIGO_MATERIAL > 0 AND I.SEQUENCIAL_NOTA_ENTRADA > 0\n"
    " ORDER BY I.SEQUENCIAL_ITEM_ENTRADA";

// The query, buttons, grid and data source belong to the editor and must exist before this runs;
// it only configures them and connects them to the handlers below.
TItensNotaEntrada::TItensNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    TQuery* q = E.Q_Item_Entrada;
    q->SQL.SetText(SQLConsultaItemEntrada());
    // With cached updates a post or delete stays in memory until ApplyUpdates. This lets a tick be
    // posted without a write, and lets a deletion be sent inside a transaction and taken back with
    // CancelUpdates.
    q->CachedUpdates = true;
    // An invoice of hundreds of items shows its first rows at once: the rest are read as the grid
    // or a walk reaches them (a search by another column, a filter or a sort reads them all).
    q->KeyField = "SEQUENCIAL_ITEM_ENTRADA";
    // This text and the one from SQLConsultaItemEntrada must stay in step: a changed inner join,
    // condition or order in one needs the same change in the other, or the keys would no longer
    // match the rows shown.
    q->KeySQL.SetText(kChavesItemEntrada);
    // (more than a maximized editor's grid shows)
    q->WindowSize = 50;
    // Brings just the expiry lots whose labels were printed; one row is enough for the delete
    // handler to ask for confirmation.
    Q_VerificaLoteValidade = NovaConsulta(&E, "Q_VerificaLoteValidade", "SELECT /*PRG #1754*/ L.* FROM KODRU_MAT.LOTE_VALIDADE L "
                                        "WHERE L.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA AND L.ETIQUETA_IMPRESSA = 1");
    // Stays closed until the item editor asks through the ItensPedidoBO callback set in
    // EditorItem.
    Q_ItemPedidoBO = new TQuery(this);
    Q_ItemPedidoBO->SetName("Q_ItemPedidoBO");
    Q_ItemPedidoBO->DatabaseName = "Data_Base";
    Q_ItemPedidoBO->SQL.SetText(SQLItemPedidoBO());
    Upd_Item_Entrada = new TUpdateSQL(this);
    Upd_Item_Entrada->SetName("Upd_Item_Entrada");
    ConfiguraUpdItemEntrada(*Upd_Item_Entrada);
    q->SetUpdateObject(Upd_Item_Entrada);
    q->AfterOpen = [](TDataSet* d) { Q_Item_EntradaAfterOpen(d); };
    q->AfterInsert = [this](TDataSet* d) { Q_Item_EntradaAfterInsert(d); };
    q->AfterEdit = [this](TDataSet* d) { Q_Item_EntradaAfterEdit(d); };
    q->AfterScroll = [this](TDataSet* d) { Q_Item_EntradaAfterScroll(d); };
    // An expanded row's purchase-order lines belong to the row being left.
    q->BeforeScroll = [this](TDataSet*) {
        // The handler is installed before MontaGrade creates the view, and scrolls may also arrive
        // while the editor is being destroyed, hence both tests.
        if (!E.IsDestroying() && E.view_ItensEntrada) E.view_ItensEntrada->ViewData()->Collapse(true);
    };
    q->BeforePost = [this](TDataSet* d) { Q_Item_EntradaBeforePost(d); };
    q->AfterPost = [this](TDataSet* d) { Q_Item_EntradaAfterPost(d); };
    q->BeforeDelete = [this](TDataSet* d) { Q_Item_EntradaBeforeDelete(d); };
    q->AfterDelete = [this](TDataSet* d) { Q_Item_EntradaAfterDelete(d); };
    E.b_add_item->SetHint("Adiciona registro ");
    E.b_modifica_item->SetHint("Modifica registro ");
    E.b_exclui_item->SetHint("Exclui registro ");
    E.b_add_item->OnClick = [this](TObject*) { b_add_itemClick(); };
    E.b_modifica_item->OnClick = [this](TObject*) { b_modifica_itemClick(); };
    E.b_exclui_item->OnClick = [this](TObject*) { b_exclui_itemClick(); };
    MontaGrade();
    PopupMenu4 = NovoComponente<TPopupMenu>(&E, nullptr, "PopupMenu4");
    // The menu goes through the buttons rather than straight to the handlers, so both ways run the
    // same Enabled test at the top of each handler.
    NovoItemMenu(&E, PopupMenu4, "Adiciona4", "Adiciona", "Insert")->OnClick = [this](TObject*) { E.b_add_item->Click(); };
    NovoItemMenu(&E, PopupMenu4, "Modifica4", "Modifica", "Enter")->OnClick = [this](TObject*) { E.b_modifica_item->Click(); };
    NovoItemMenu(&E, PopupMenu4, "Exclui4", "Exclui", "Ctrl+Del")->OnClick = [this](TObject*) { E.b_exclui_item->Click(); };
    E.grd_ItensEntrada->SetPopupMenu(PopupMenu4);
    // The Multi-CTe import runs from the list form: its current row takes the inconsistency.
    LogMultiCTe = LogMultiCTeLinhaAtual;
    // The leading :: selects the free function below and not the hook of the same name that is
    // being assigned.
    ImportacaoXMLNaTela = [] { return ::ImportacaoXMLNaTela(); };
}

// Stores the message on every record that has the integration protocol of the list form's current
// row. With no list form, or with its query closed or empty, the message is dropped without an
// error.
void LogMultiCTeLinhaAtual(const std::string& Mensagem) {
    TQuery* m = F_Nota_Entrada_Novo ? F_Nota_Entrada_Novo->Q_MultiCTE : nullptr;
    if (!m || !m->Active() || m->IsEmpty()) return;
    // The type is compared in upper case, so "MultiCTe Complementar" goes to
    // MULTICTE_COMPLEMENTAR; any other type goes to ITEM_MULTICTE.
    const bool complementar = UpperCase(Txt(m, "TIPO")) == "MULTICTE COMPLEMENTAR";
    Executa(std::string(complementar ? "UPDATE KODRU_VEN.MULTICTE_COMPLEMENTAR" : "UPDATE KODRU_VEN.ITEM_MULTICTE") +
                " SET CTE_LOG_ERROS = :CTE_LOG_ERROS WHERE PROTOCOLO_INTEGRACAO = :PROTOCOLO_INTEGRACAO",
            {{"CTE_LOG_ERROS", Variant(Mensagem)}, {"PROTOCOLO_INTEGRACAO", Variant(Txt(m, "PROTOCOLO_INTEGRACAO"))}});
}

// The XML-import front end shows while its form is on screen.
bool ImportacaoXMLNaTela() {
    // The form is recognised by its component name, so renaming it would make this answer false. A
    // form that exists but is hidden does not count.
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (TCustomForm* f = Screen->Forms(i); f->Name() == "F_Nota_Entrada_DE_PARA_Produtos_V3_Novo" && f->Showing()) return true;
    return false;
}

// The items' banded grid: the product band fixed at the left, then the ICMS, ST, IPI, DIFAL,
// PIS/PASEP and COFINS bands. Only the selection box can be typed in.
void TItensNotaEntrada::MontaGrade() {
    auto* v = NovoComponente<TcxGridDBBandedTableView>(&E, nullptr, "view_ItensEntrada");
    E.view_ItensEntrada = v;
    v->DataController()->SetDataSource(E.DS_Item_Entrada);
    // The key lets the grid identify a record by its item number rather than by its position.
    v->DataController()->KeyFieldNames = "SEQUENCIAL_ITEM_ENTRADA";
    v->OptionsSelection.MultiSelect = true;
    v->OptionsData.Inserting = false;
    v->OptionsData.Deleting = false;
    v->OptionsView.GroupByBox = false;
    E.lvl_ItensEntrada = E.grd_ItensEntrada->Levels()->Add();
    E.lvl_ItensEntrada->SetName("lvl_ItensEntrada");
    E.lvl_ItensEntrada->SetGridView(v);
    for (const char* banda : {"Produto", "ICMS", "ST", "IPI", "DIFAL", "PIS/PASEP", "COFINS"}) v->Bands()->Add()->Caption = banda;
    v->Bands()->Items(0)->FixedKind = fkLeft;
    enum TFormato { fTexto, fValor, fAliquota };
    struct Coluna {
        int banda;
        const char* campo;
        const char* titulo;
        TFormato formato;
        bool visivel;
    };
    // Row order matters: within a band the columns appear in the order listed here. The first
    // number is the index of the band in the caption list above, so a band inserted there shifts
    // these numbers.
    static const Coluna colunas[] = {
        {0, "SELECIONADO", "", fTexto, true},
        {0, "CODIGO_MATERIAL", "Código", fTexto, true},
        {0, "CODIGO_MATERIAL_FORNECEDOR", "Cód. Fabricante", fTexto, true},
        {0, "NOME_MATERIAL", "Nome", fTexto, true},
        {0, "CODIGO_ALMOXARIFADO", "Almox.", fTexto, true},
        {0, "NOTA_REMESSA", "Nota Remessa", fTexto, true},
        {0, "QUANTIDADE_CONVERSAO", "Quantidade", fTexto, true},
        {0, "CODIGO_UNIDADE_MEDIDA", "Und", fTexto, true},
        {0, "VALOR_UNITARIO_ITEM", "Unitário", fTexto, true},
        {0, "VALOR_TOTAL", "Valor Total", fTexto, true},
        {0, "ICMS", "ICMS", fTexto, false},
        {0, "PERCENTUAL_DESCONTO_ITEM", "% Desconto", fTexto, true},
        {0, "VALOR_DESCONTO_ITEM", "Desconto", fTexto, true},
        {0, "PERCENTUAL_ACRESCIMO", "% Acréscimo", fTexto, true},
        {0, "VALOR_ACRESCIMO", "Acréscimo", fTexto, true},
        {0, "VALOR_UNITARIO", "Custo Médio", fTexto, true},
        {0, "SEQUENCIAL_ITEM_ENTRADA", "SEQUENCIAL_ITEM_ENTRADA", fTexto, false},
        {0, "CODIGO_NATUREZA_OPERACAO", "CFOP", fTexto, true},
        {0, "CODIGO_CONTA_CONTABIL", "Conta Contábil", fTexto, true},
        {1, "CODIGO_SITUACAO_TRIBUTARIA", "CST", fTexto, true},
        {1, "BASE_CALCULO_ICMS", "Base Cálculo", fValor, true},
        {1, "ICMS", "Alíquota", fAliquota, true},
        {1, "REDUCAO_ICMS", "Redução", fAliquota, true},
        {1, "VALOR_ICMS_NFE", "Valor Imposto", fValor, true},
        {1, "VALOR_ICMS_ISENTAS", "Isentas", fValor, true},
        {1, "VALOR_ICMS_OUTRAS", "Outras", fValor, true},
        {2, "BASE_CALCULO_ICMS_ST", "Base Cálculo", fValor, true},
        {2, "ALIQUOTA_ICMS_ST", "Alíquota Interna", fAliquota, true},
        {2, "ALIQUOTA_REDUCAO_ICMS_ST", "Redução", fAliquota, true},
        {2, "VALOR_ICMS_ST", "Valor Imposto", fValor, true},
        {3, "SITUACAO_TRIBUTARIA_IPI", "CST", fTexto, true},
        {3, "BASE_CALCULO_IPI", "Base Cálculo", fValor, true},
        {3, "IPI", "Alíquota", fAliquota, true},
        {3, "VALOR_IPI_NFE", "Valor Imposto", fValor, true},
        {3, "VALOR_IPI_ISENTAS", "Isentas", fValor, true},
        {3, "VALOR_IPI_OUTRAS", "Outras", fValor, true},
        {4, "DIFAL_BASE_ICMS_DESTINO", "Base Cálculo", fValor, true},
        {4, "DIFAL_ALIQUOTA_ICMS_DESTINO", "Alíquota Interna", fAliquota, true},
        {4, "DIFAL_ALIQUOTA_REDUCAO_DESTINO", "Redução", fAliquota, true},
        {4, "DIFAL_ALIQUOTA_INTERESTADUAL", "Alíquota ICMS", fAliquota, true},
        {4, "DIFAL_VALOR_ICMS_INICIO", "Valor Remetente", fValor, true},
        {4, "DIFAL_VALOR_ICMS_DESTINO", "Valor Destinatário", fValor, true},
        {4, "DIFAL_VALOR_COMBATE_POBREZA", "Fundo Combate Pobreza", fValor, true},
        {5, "SITUACAO_TRIBUTARIA_PIS", "CST", fTexto, true},
        {5, "BASE_CALCULO_PIS", "Base Cálculo", fValor, true},
        {5, "ALIQUOTA_PERCENTUAL_PIS", "Alíquota", fAliquota, true},
        {5, "BASE_PIS_MI", "MI", fValor, true},
        {5, "BASE_PIS_NT", "NT", fValor, true},
        {5, "BASE_PIS_EX", "EX", fValor, true},
        {5, "BASE_CREDITO_PIS", "Base Crédito", fValor, true},
        {5, "VALOR_CREDITO_PIS", "Valor Crédito", fValor, true},
        {6, "SITUACAO_TRIBUTARIA_COFINS", "CST", fTexto, true},
        {6, "BASE_CALCULO_COFINS", "Base Cálculo", fValor, true},
        {6, "ALIQUOTA_PERCENTUAL_COFINS", "Alíquota", fAliquota, true},
        {6, "BASE_COFINS_MI", "MI", fValor, true},
        {6, "BASE_COFINS_NT", "NT", fValor, true},
        {6, "BASE_COFINS_EX", "EX", fValor, true},
        {6, "BASE_CREDITO_COFINS", "Base Crédito", fValor, true},
        {6, "VALOR_CREDITO_COFINS", "Valor Crédito", fValor, true},
    };
    // One counter per band; its size must follow the number of bands created above.
    int posicao[7] = {};
    for (const Coluna& c : colunas) {
        auto* col = static_cast<TcxGridDBBandedColumn*>(v->CreateColumn());
        // A field shown in two bands keeps the band in its name.
        std::string nome = std::string("view_ItensEntrada") + c.campo;
        // Component names must be unique within an owner. The hidden ICMS column of band 0 becomes
        // view_ItensEntradaICMS, and the one of band 1 then becomes view_ItensEntradaICMS1. Code
        // that looks a column up by name depends on this order.
        if (v->Owner()->FindComponent(nome)) nome += std::to_string(c.banda);
        col->SetName(nome);
        col->SetCaption(c.titulo);
        col->DataBinding()->SetFieldName(c.campo);
        col->SetVisible(c.visivel);
        col->Position.BandIndex = c.banda;
        // Hidden columns take a position too: in band 0 the hidden ICMS gets index 10, so "%
        // Desconto" gets 11.
        col->Position.ColIndex = posicao[c.banda]++;
        col->Options.Editing = false;
        // Amounts show two decimals and rates four: 1234.5 as an amount reads 1,234.50 and a rate
        // of 18 reads 18.0000. Text columns keep the field's own format.
        if (c.formato != fTexto)
            col->SetPropertiesClass<TcxCurrencyEditProperties>()->DisplayFormat =
                c.formato == fValor ? ",0.00;-,0.00" : ",0.0000;-0.0000";
    }
    TcxGridColumn* selecao = v->GetColumnByFieldName("SELECIONADO");
    auto* caixa = selecao->SetPropertiesClass<TcxCheckBoxProperties>();
    caixa->ValueChecked = 1;
    caixa->ValueUnchecked = 0;
    // The tick goes to the dataset at the click, without waiting for the user to leave the cell.
    caixa->ImmediatePost = true;
    // A tick is a selection, never an item change: its post skips the checks.
    caixa->OnEditValueChanged = [this](TObject*) { E.vSelecao = true; };
    // The box can be ticked only while the item row is being edited.
    selecao->Options.Editing = false;
    // The handler works on the editor alone and gives up first if the editor is being destroyed,
    // as the view may no longer be there when the dataset changes state.
    TF_Nota_Entrada_Detalhe_Novo* editor = &E;
    E.DS_Item_Entrada->OnStateChange = [editor](TObject*) {
        if (editor->IsDestroying()) return;
        if (TcxGridColumn* c = editor->view_ItensEntrada->GetColumnByFieldName("SELECIONADO"))
            c->Options.Editing = editor->Q_Item_Entrada->State() == dsEdit || editor->Q_Item_Entrada->State() == dsInsert;
    };
    v->OnDblClick = [this](TObject*) { E.b_modifica_item->Click(); };
}

// Read from the header at each call and not kept, so the query parameters follow the key the
// header has at that moment.
double TItensNotaEntrada::Nota() const { return Num(E.Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA"); }

// Builds the item editor at the first use and returns the same one afterwards. Until then item_ is
// null, which is why the dataset handlers test it before touching the editor's controls.
TF_Nota_Entrada_Detalhe_Item_Novo* TItensNotaEntrada::EditorItem() {
    if (!item_) {
        TContextoNota c;
        c.Q_Nota_Entrada = dynamic_cast<TQuery*>(E.Cabecalho());
        c.DS_Item_Entrada = E.DS_Item_Entrada;
        c.DBEdit8 = E.DBEdit8;
        // These callbacks read the invoice's datasets when they are called, so their answers stay
        // current; the plain flags are copies and need AtualizaContexto.
        c.BoletimVinculado = [this] { return E.Q_BO->Active() && !E.Q_BO->IsEmpty(); };
        c.OrdemCompraEntregue = [this] { return E.Q_Ordem_Compra_Entregue->Active() && !E.Q_Ordem_Compra_Entregue->IsEmpty(); };
        // Runs the query again at each call, for the invoice the header is on, and leaves it open
        // with the rows it found.
        c.ItensPedidoBO = [this] {
            Q_ItemPedidoBO->Close();
            Q_ItemPedidoBO->ParamByName("NOTA")->SetAsFloat(Nota());
            Q_ItemPedidoBO->Open();
            return !Q_ItemPedidoBO->IsEmpty();
        };
        c.Verifica_RateioItem = [this] { return Verifica_RateioItem(); };
        c.BeforePostItemEntrada = [this] { BeforePostItemEntrada(); };
        c.ValidaAlmoxarifado = [this](double a, double e, double m) { return E.ValidaAlmoxarifado(a, e, m); };
        c.NotaReferenciada = [this] { return Num(E.Q_VerificaNotasReferenciadas, "REFERENCIADA"); };
        item_ = Create<TF_Nota_Entrada_Detalhe_Item_Novo>(&E, c);
        F_Nota_Entrada_Detalhe_Item_Novo = item_;
        E.InstalaSubForm(sfItem, item_);
    }
    // Needed after the first build too, since the flags were not set in the context passed to
    // Create.
    AtualizaContexto();
    return item_;
}

// The category flags the item editor reads change with the header's category.
void TItensNotaEntrada::AtualizaContexto() {
    // Requires item_, which EditorItem has set before calling. The flags are copied, so a category
    // changed on the header reaches the item editor at its next opening, not before.
    TContextoNota& c = item_->Contexto;
    c.Q_Nota_Entrada = dynamic_cast<TQuery*>(E.Cabecalho());
    c.solicita_boletim_ocorrencia = E.solicita_boletim_ocorrencia;
    c.Estoque = E.Estoque;
    c.vInformarQtdeAuxMovEstoque = E.vInformarQtdeAuxMovEstoque;
    c.vRealizaApontamentoRetornoNotaRemessa = E.vRealizaApontamentoRetornoNotaRemessa;
    c.NFE_transferenciaICMS = E.NFE_transferenciaICMS;
}

// ---------------------------------------------------------------- dataset events

void TItensNotaEntrada::Q_Item_EntradaAfterOpen(TDataSet* d) {
    // Sets how values are displayed and leaves the stored ones alone. Names the query does not
    // bring are skipped, so a list may hold columns that are absent.
    auto formato = [d](std::initializer_list<const char*> campos, const char* f) {
        for (const char* c : campos)
            if (TField* x = d->FindField(c)) x->DisplayFormat = f;
    };
    formato({"VALOR_TOTAL", "VALOR_MERCADORIA", "VALOR_IPI", "VALOR_DESCONTO", "VALOR_ACRESCIMO", "PERCENTUAL_DESCONTO",
             "PERCENTUAL_ACRESCIMO", "IPI", "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST", "BASE_CALCULO_ICMS", "VALOR_ICMS_NFE",
             "BASE_CALCULO_IPI", "VALOR_IPI_NFE", "VALOR_FRETE", "BASE_CALCULO_PIS", "VALOR_PIS_NFE", "BASE_CALCULO_COFINS",
             "VALOR_COFINS_NFE", "BASE_CALCULO_ISS", "VALOR_ISS", "DESPESAS_ACESSORIAS", "BASE_CALCULO_IMPORTACAO",
             "DESPESAS_ADUANEIRAS", "IOF", "VALOR_IMPOSTO_IMPORTACAO", "BASE_CALCULO_ICMS_ST_RETIDO", "VALOR_ICMS_ST_RETIDO",
             "DESCONTO_NOTA", "DIFAL_BASE_ICMS_DESTINO", "DIFAL_VALOR_ICMS_DESTINO", "DIFAL_VALOR_COMBATE_POBREZA",
             "DIFAL_VALOR_ICMS_INICIO", "BASE_DIFERENCIAL_ALIQUOTA", "VALOR_DESONERACAO", "VALOR_ICMS_DESTACADO_NFE",
             "VALOR_DIFERENCIAL_ALIQUOTA", "BASE_CALCULO_FCP_ST", "VALOR_FCP_ST", "BASE_CALCULO_FCP_ST_RET", "VALOR_FCP_ST_RET",
             "VALOR_BASE_DEPRECIACAO_BEM", "VALOR_DEPRECIACAO_ACUMULADA"},
            "###,###,##0.00");
    formato({"QUANTIDADE_UND", "ICMS_DIFERIDO", "ADREMICMSRETEN", "ADREMICMSRET", "PERCENTUAL_DESTINO"}, ",0.0000");
    formato({"QUANTIDADE_CONVERSAO", "REDUCAO_ICMS", "ICMS", "ALIQUOTA_REDUCAO_ICMS_ST"}, "###,###,##0.0000");
    formato({"VALOR_UNITARIO"}, "###,##0.0000000");
    formato({"VALOR_UNITARIO_ITEM"}, ",0.0000000");
    formato({"CUSTO_MEDIO"}, "###,##0.000000");
    formato({"PERCENTUAL_DESCONTO_ITEM", "VALOR_DESCONTO_ITEM", "TAXA_DEPRECIACAO_BEM", "VALOR_ORIGINAL_CIAP_BEM", "QBCMONORETEN",
             "VICMSMONORETEN", "QBCMONORET", "VICMSMONORET"},
            ",0.00");
    formato({"VALOR_BASE_CIAP_BEM"}, ",0.000");
    formato({"ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS"}, "#0.0000");
    formato({"ALIQUOTA_ICMS_ST", "DIFERENCIAL_ALIQUOTA", "CREDITO_PRESUMIDO_PIS_COFINS", "ALIQUOTA_ICMS_INTERNO", "ALIQUOTA_ISS",
             "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO", "IMPORT_VALOR_ADICIONAL_RENOV", "DIFAL_ALIQUOTA_ICMS_DESTINO",
             "DIFAL_ALIQUOTA_REDUCAO_DESTINO", "DIFAL_PERCENTUAL_PARTILHA", "DIFAL_PERCENTUAL_POBREZA", "DIFAL_ALIQUOTA_INTERESTADUAL",
             "ALIQUOTA_DESONERACAO", "ALIQUOTA_ESTADO_ORIGEM", "ALIQUOTA_CALCULO_FCP_ST", "ALIQUOTA_CALCULO_FCP_ST_RET"},
            "#0.00");
    // Boxes of composed products are counted in fractions.
    formato({"QUANTIDADE_CAIXA"}, Num(d, "POSSUI_COMPOSICAO") != 0 ? ",0.00" : ",0");
}

// Gives a line under edit the IPI situation "003" when it has none. A filled situation is kept,
// and nothing is set when the invoice's country is 55 or the company's is 5860.
void TItensNotaEntrada::Q_Item_EntradaAfterEdit(TDataSet* d) {
    TDataSet* cfg = E.Lista().Q_ConfigKodru;
    const bool paraguai = cfg && cfg->Active() && Num(cfg, "CODIGO_PAIS_EMPRESA") == 5860;
    if (PaisNotaEntrada(E.Cabecalho()) != 55 && !paraguai && Nulo(d, "SITUACAO_TRIBUTARIA_IPI"))
        Poe(d, "SITUACAO_TRIBUTARIA_IPI", Variant("003"));
}

// Keeps the supplier's code shown in the item editor in step with the current row. It is skipped
// while vSelecao is set, so the reloads done by the button handlers do not disturb the editor.
void TItensNotaEntrada::Q_Item_EntradaAfterScroll(TDataSet* d) {
    if (E.vSelecao || E.IsDestroying() || !item_) return;
    item_->Edit1->SetText(Txt(d, "CODIGO_MATERIAL_FORNECEDOR"));
}

// Gathers what the new line needs from the header and the company's settings, and lets
// NovoItemEntrada fill the row; its result tells whether the CFOP came from the last line.
void TItensNotaEntrada::Q_Item_EntradaAfterInsert(TDataSet* d) {
    TDataSet* cab = E.Cabecalho();
    TNovoItem n;
    n.sequencialNota = Nota();
    n.categoria = Num(cab, "SEQUENCIAL_CATEGORIA_ENTRADA");
    TDataSet* cfg = E.Lista().Q_ConfigKodru;
    n.paraguai = cfg && cfg->Active() && Num(cfg, "CODIGO_PAIS_EMPRESA") == 5860;
    // An absent or null country on the header counts as 55, so a header without one is treated as
    // a domestic invoice.
    n.paisBrasil = !cab->FindField("CODIGO_PAIS") || Nulo(cab, "CODIGO_PAIS") || Num(cab, "CODIGO_PAIS") == 55;
    n.importacao = Num(cab, "IMPORTACAO") == 1;
    const bool cfopCopiado = NovoItemEntrada(*d, n);
    if (item_) {
        // Opens again the fields that b_modifica_itemClick, or the post of an earlier item, may
        // have locked.
        item_->DBEdit1->SetReadOnly(false);
        item_->DBEdit1->SetEnabled(true);
        item_->DBEdit1->SetColor(clWindow);
        item_->b_fornecedor->SetEnabled(true);
        item_->DBEdit11->SetEnabled(true);
        item_->b_almoxarifado->SetEnabled(true);
        // The CFOP taken from the last line is checked as if typed (not for the imports' rows).
        if (cfopCopiado && item_->MainTable == d && !ImportacaoAutomatica) item_->DBEdit18Exit(item_->DBEdit18);
    }
}

// The hook is optional: MontaItens sets it, and without it no tax lines are made.
void TItensNotaEntrada::Regenera() {
    if (RegeneraTributacao) RegeneraTributacao(Nota());
}

// Sorts the post into three cases. A line with material, unit price and goods value is written and
// the whole invoice refreshed; a line with unit price 0 just has the tax lines made again; any
// other, such as price 5 with goods value 0, stops before the refresh.
void TItensNotaEntrada::Q_Item_EntradaAfterPost(TDataSet* d) {
    E.quebraPeso = 0;
    // A tick of the selection box never reaches the database.
    if (E.vSelecao) return;
    TQuery* q = E.Q_Item_Entrada;
    const bool comValor = !Nulo(d, "CODIGO_MATERIAL") && Num(d, "VALOR_UNITARIO_ITEM") > 0 && Num(d, "VALOR_MERCADORIA") > 0;
    const bool semValor = Num(d, "VALOR_UNITARIO_ITEM") == 0;
    if (comValor) {
        // The line is written the moment it is posted.
        if (q->UpdatesPending()) {
            // ApplyUpdates sends the row and CommitUpdates then empties the cache. If the first
            // raises, the second is not reached and the change stays pending.
            q->ApplyUpdates();
            q->CommitUpdates();
        }
        if (item_) {
            // With "compra_grade" set to 1 the product box turns read-only and the supplier button
            // is disabled after the post; with another value both are open again.
            bool grade = VarToStr(ValorConfiguracao("compra_grade")) == "1";
            item_->DBEdit1->SetReadOnly(grade);
            item_->b_fornecedor->SetEnabled(!grade);
        }
        Variant corte = ValorConfiguracao("Data_Sistema_Custo_NE");
        TDataSet* cab = E.Cabecalho();
        // The entry date is locked when it lies before the configured cut date. A date equal to
        // the cut, or either one missing, leaves it open.
        bool bloqueia = !corte.IsNull() && !Nulo(cab, "DATA_ENTRADA") &&
                        corte.AsDateTime() > cab->FieldByName("DATA_ENTRADA")->AsDateTime();
        E.DBDateEdit1->SetEnabled(!bloqueia);
        // The item's serial numbers and plates as the post left them.
        if (item_ && item_->Patrimonio) {
            TQuery* serie = item_->Patrimonio->Q_SeriePlaca;
            serie->Close();
            serie->ParamByName("I")->SetValue(d->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->Value());
            serie->Open();
        }
    }
    // From here on the work concerns the invoice and not the line, and the zero price case joins
    // in.
    if (!comValor && !semValor) return;
    AtualizaNotaAposItem(comValor);
}

// The order counts: the item discounts go into the header first, then the header is written, the
// total recalculated and the tax lines made. Without a valued line only the tax lines are made.
void TItensNotaEntrada::AtualizaNotaAposItem(bool comValor) {
    // The header is written again after the tax lines only when the total moved: the tax lines
    // are made from the items alone, which neither they nor the header's write change, so the
    // items' sums and the header would be written as they were just written.
    bool totalMudou = false;
    if (comValor) {
        // Discounts typed per item make up the header's.
        if (item_ && !E.DBEdit8->Enabled()) item_->configurarCampoDesconto(0, 0, "S");
        E.AtualizaValorNota();
        TField* total = E.Cabecalho()->FindField("VALOR_TOTAL");
        // Taken after the write and before Valor_Total, so it holds the total just written. If
        // 100.00 was written and Valor_Total gives 110.00, the header is written once more at the
        // end; if it gives 100.00, it is not.
        const Variant gravado = total ? total->Value() : Variant::Null();
        E.Valor_Total();
        // Without a VALOR_TOTAL field there is nothing to compare, so the total counts as moved
        // and the second write happens.
        totalMudou = !total || !(total->Value() == gravado);
    }
    Regenera();
    if (totalMudou) E.AtualizaValorNota();
}

// Every confirmation comes before anything is deleted; the item's children go in the caller's
// transaction with the item itself.
void TItensNotaEntrada::Q_Item_EntradaBeforeDelete(TDataSet* d) {
    // A tick leaves this flag set, and the rows deleted here were ticked; clearing it makes later
    // posts and scrolls count in full again.
    E.vSelecao = false;
    Variant item = d->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->Value();
    {
        TQuery* lote = Q_VerificaLoteValidade;
        lote->Close();
        lote->ParamByName("SEQUENCIAL_ITEM_ENTRADA")->SetValue(item);
        lote->Open();
        // Any answer but yes raises Abort, which stops the Delete before the row is removed;
        // b_exclui_itemClick then rolls back and ends its walk.
        if (!lote->IsEmpty() &&
            MessageDlg("Atenção!Existem etiquetas impressas para o lote de validade!Se confirmar a exclusão as etiquetas deverão ser "
                       "substituídas!Deseja continuar?",
                       mtConfirmation, mbYesNo) != mrYes)
            Abort();
    }
    {
        // The count goes by material and invoice, not by item, so an adjustment raises the
        // question for each line of that material. COUNT(*) returns a row even when it finds
        // nothing, so the first field can be read without a test.
        TConsultaTemp ajuste("SELECT /*PRG #1754*/ COUNT(*) FROM KODRU_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE WHERE CODIGO_MATERIAL = :M "
                             "AND SEQUENCIAL_NOTA_ENTRADA = :N",
                             {{"M", d->FieldByName("CODIGO_MATERIAL")->Value()}, {"N", Variant(Nota())}});
        if (ajuste.q->Fields[0]->AsInteger() > 0 &&
            MessageDlg("Atenção! Este item possui ajuste de recepção física, e caso seja excluído o ajuste será excluído também. "
                       "Deseja Continuar?",
                       mtConfirmation, mbYesNo) != mrYes)
            Abort();
    }
    // The item's discount leaves the header's total of item discounts.
    if (item_ && !E.DBEdit8->Enabled()) item_->configurarCampoDesconto(0, -Num(d, "VALOR_DESCONTO_ITEM"), "S");
    // The children go first, by the item's key; the item's own row is sent afterwards, by the
    // ApplyUpdates in b_exclui_itemClick. The table names are constants of this list and the key
    // travels as a parameter.
    for (const char* tabela : {"KODRU_MAT.ITEM_ENTRADA_ADICAO", "KODRU_MAT.ITEM_ENTRADA_BEM", "KODRU_FIS.LOCALIZACAO_BEM"})
        Executa(std::string("DELETE /*PRG #1754*/ FROM ") + tabela + " WHERE SEQUENCIAL_ITEM_ENTRADA = :I", {{"I", item}});
    TCiapItem::excluirCiapItem(Num(d, "SEQUENCIAL_ITEM_ENTRADA"));
}

// Once the last item is gone the DIFAL titles of the invoice go too. This runs inside q->Delete(),
// so in b_exclui_itemClick it belongs to the same transaction as the item.
void TItensNotaEntrada::Q_Item_EntradaAfterDelete(TDataSet* d) {
    if (d->IsEmpty()) E.excluiTitulosDifal(Num(E.Cabecalho(), "CODIGO_EMPRESA"), Nota());
}

// ---------------------------------------------------------------- buttons

void TItensNotaEntrada::b_add_itemClick() {
    // Tested here because the popup menu also arrives through Click().
    if (!E.b_add_item->Enabled()) return;
    TF_Nota_Entrada_Detalhe_Item_Novo* f = EditorItem();
    TDataSet* cab = E.Cabecalho();
    // The header is saved before the item dialog opens, so that the new item has a stored invoice
    // to belong to. The state is tested again after Grava, as saving can take the header out of
    // edit.
    if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
    E.Grava();
    if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
    // Cleared so that the post of the new item is taken as a real change; with the flag set the
    // post handler would return before writing it.
    E.vSelecao = false;
    // True only while the dialog runs: both the normal path and the catch reset it, so an aborted
    // dialog does not leave it set.
    f->ClickAdiciona = true;
    try {
        f->NovoRegistro(E.Q_Item_Entrada);
    } catch (...) {
        f->ClickAdiciona = false;
        throw;
    }
    f->ClickAdiciona = false;
    E.habilitaDesabilitaCampos();
    // Set for the reload, so the scrolls it causes skip the item editor. Volta clears it on the
    // way out, even if Open raises.
    E.vSelecao = true;
    struct Volta {
        bool& s;
        ~Volta() { s = false; }
    } volta{E.vSelecao};
    E.Q_Item_Entrada->Close();
    // The parameter is set again because the header may have received its key in the save above.
    E.Q_Item_Entrada->ParamByName("sequencial_nota_entrada")->SetAsFloat(Nota());
    E.Q_Item_Entrada->Open();
}

void TItensNotaEntrada::b_modifica_itemClick() {
    if (!E.b_modifica_item->Enabled()) return;
    TQuery* q = E.Q_Item_Entrada;
    if (!q->Active() || q->IsEmpty()) Abort();
    TF_Nota_Entrada_Detalhe_Item_Novo* f = EditorItem();
    f->DBEdit11->SetEnabled(true);
    f->b_almoxarifado->SetEnabled(true);
    // An existing line keeps its product: the box is read-only and the supplier button is off,
    // while the warehouse stays open to change. The insert handler undoes this for a new line.
    f->DBEdit1->SetReadOnly(true);
    f->b_fornecedor->SetEnabled(false);
    E.vSelecao = false;
    // Kept before the dialog because closing the query loses the position; the Locate at the end
    // returns to this item.
    Variant atual = q->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->Value();
    f->AlteraRegistro(q);
    E.vSelecao = true;
    struct Volta {
        bool& s;
        ~Volta() { s = false; }
    } volta{E.vSelecao};
    q->Close();
    q->ParamByName("sequencial_nota_entrada")->SetAsFloat(Nota());
    q->Open();
    q->Locate("SEQUENCIAL_ITEM_ENTRADA", atual);
}

// Counts the ticked rows in a first walk, asks once, then deletes in a second walk. Each item has
// its own transaction: with three ticked and a failure on the second, the first stays deleted and
// the other two remain.
void TItensNotaEntrada::b_exclui_itemClick() {
    TQuery* q = E.Q_Item_Entrada;
    if (!E.b_exclui_item->Enabled() || !q->Active() || q->IsEmpty()) return;
    int selecionados = 0, total = 0;
    // Keeps the grid from following the two walks; the guard turns the controls on again on every
    // way out, exceptions included.
    q->DisableControls();
    struct Controles {
        TQuery* q;
        ~Controles() { q->EnableControls(); }
    } controles{q};
    q->FetchAll();  // (the walks below read every item)
    for (q->First(); !q->Eof(); q->Next()) {
        ++total;
        if (Selecionado(q)) ++selecionados;
    }
    // An invoice imported from XML goes whole or not at all: 4 ticked of 5 is refused, and so is
    // none ticked, since this test comes before the one for an empty selection.
    if (Num(E.Cabecalho(), "IMPORTADA") == 1 && selecionados != total)
        Recusa("Atenção! \r\nSelecione Todos os itens para realizar a exclusão.\r\nNão é permitido excluir itens individuais quando a "
               "Nota Fiscal for importada por XML",
               mtWarning);
    if (selecionados == 0) {
        MessageDlg("Não há ítens selecionados!", mtInformation, TMsgDlgButtons{mbOK});
        return;
    }
    if (MessageDlg("Deseja excluir todos os registros selecionados?", mtConfirmation, mbYesNo) != mrYes) return;
    TDatabase* db = q->Database();
    q->First();
    while (!q->Eof()) {
        // Next is called for unticked rows alone. A delete already leaves the cursor on the
        // following row, so another Next after it would skip that one.
        if (!Selecionado(q)) {
            q->Next();
            continue;
        }
        // The item and its children in one transaction: a refused confirmation or a failing
        // statement leaves all of them in place.
        db->StartTransaction();
        try {
            q->Delete();
            // The delete is still only in the cache at this point; this sends it within the
            // transaction opened above, together with the child rows already removed.
            q->ApplyUpdates();
            db->Commit();
        } catch (...) {
            // The failure may have ended the transaction already, and a rollback without one would
            // raise an error that hides the first.
            if (db->InTransaction()) db->Rollback();
            // Rollback restores the database and CancelUpdates the rows in memory; without it the
            // grid would still lack an item that exists.
            q->CancelUpdates();
            throw;
        }
        // The cache is emptied after the database commit, so until then a failure can still bring
        // the row back.
        q->CommitUpdates();
    }
}

// The list is a component owned by the editor, which frees it; the caller must not delete it. The
// tax hook is set here, so a list created in another way would make no tax lines until it gets
// one.
TItensNotaEntrada* MontaItens(TF_Nota_Entrada_Detalhe_Novo& Editor) {
    auto* itens = new TItensNotaEntrada(Editor);
    itens->RegeneraTributacao = RegeneraTributacaoNota;
    itens->Tributacao = new TTributacaoNotaEntrada(Editor);
    itens->OutrosImpostos = new TOutrosImpostosNotaEntrada(Editor);
    itens->Totais = new TTotaisNotaEntrada(Editor);
    itens->Custo = new TCustoNotaEntrada(Editor);
    return itens;
}
