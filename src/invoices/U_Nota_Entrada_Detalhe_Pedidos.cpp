/*
 * Ties purchase orders to an entry invoice, generates the invoice's items from them and carries
 * their amounts into the invoice header. The add button saves the invoice, then opens the order
 * dialog on the editor's list of linked orders; the dialog turns a typed or looked-up number into
 * an order. Posting a row checks the order again, fills its key and writes the link at once, after
 * which a stored procedure creates the items and the header totals are summed from the linked
 * orders. The invoice must be in the database before a link is written, and the link before items
 * and totals are derived from it. A second form shows, for the current item, the invoices that
 * received the same order item.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Pedidos.h"

#include "src/invoices/U_Nota_Entrada_Detalhe_Colunas.h"

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/cxGrid.h"
#include "src/core/C_Global_Form.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Totais.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"

using namespace nota_entrada_detalhe;

namespace {

// Virtual-key code of F3, which opens the order look-up from the number field.
constexpr Word kF3 = 114;

// Suppliers of the group of :fornecedor: the same CNPJ, the same head office, the head office
// itself, or its branches.
const char* const kGrupoFornecedor =
    " O.CODIGO_FORNECEDOR IN (SELECT F.CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR F WHERE F.CGC = :fornecedor"
    " OR F.CGC_MATRIZ = :fornecedor"
    " OR F.CGC_MATRIZ = (SELECT MAX(X.CGC_MATRIZ) FROM KODRU_MAT.FORNECEDOR X WHERE X.CGC = :fornecedor)"
    " OR F.CGC = (SELECT MAX(X.CGC_MATRIZ) FROM KODRU_MAT.FORNECEDOR X WHERE X.CGC = :fornecedor)) ";

// Orders still open for delivery: approved, sent, not written off, with an approved item not
// fully received.
const char* const kOrdemAberta =
    " NVL(O.ENVIADA,0) = 1 AND O.DATA_BAIXA IS NULL AND O.APROVADO = 'S'"
    " AND EXISTS (SELECT 1 FROM KODRU_MAT.ITEM_COMPRA I WHERE I.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA"
    " AND I.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA AND NVL(I.APROVADO,0) = 1"
    " AND NVL(I.QUANTIDADE_RECEBIDA,0) < NVL(I.QUANTIDADE,0)) ";

// Shared by the add button and the post check, so both refusals read the same.
const char* const kMensagemUmaOrdem =
    "Operação não permitida! Está configurado nos Parâmetros Nota Entrada que não permite Várias Ordens de Compra para a "
    "mesma nota fiscal. Por favor verifique.";

// The limit applies when the parameter row is loaded and its flag is zero. A parameter set that is
// missing, closed or empty imposes no limit, so several orders are then accepted.
bool UmaOrdemPorNota(TF_Nota_Entrada_Detalhe_Novo& E) {
    TDataSet* p = E.Lista().Q_NotaEntradaParametro;
    return p && p->Active() && !p->IsEmpty() && Num(p, "PERMITE_VARIAS_ORDENS_COMPRA") == 0;
}

// A null date becomes an empty text, which keeps labels blank instead of showing a zero date.
std::string Data(const Variant& v) { return v.IsNullOrEmpty() ? std::string() : FormatDateTime("dd/mm/yyyy", v.AsDateTime()); }

}  // namespace

// Value for :fornecedor in kGrupoFornecedor: the head office's CNPJ when the header has one, else
// the supplier's own. For a branch B of head office M the search runs with M and finds M itself
// and its branches, B among them; a supplier without a head office is searched by its own number.
std::string CNPJGrupoFornecedor(TDataSet* cab) {
    std::string matriz = Txt(cab, "CGC_MATRIZ");
    return matriz.empty() ? Txt(cab, "CGC_FORNECEDOR") : matriz;
}

// ---------------------------------------------------------------- order dialog

TF_Nota_Entrada_Detalhe_Ordem_Novo* F_Nota_Entrada_Detalhe_Ordem_Novo = nullptr;

// The number field is bound to the editor's list of linked orders, so what is typed lands in that
// list's current row. Leaving the field, choosing from the look-up (button or F3) and the hidden
// Enter1 entry all end in DBEdit1Exit, so a number is resolved the same way however it was
// entered. Edit1, Edit2 and Edit4 are plain labels for the order's issue date, purchase process
// and total.
TF_Nota_Entrada_Detalhe_Ordem_Novo::TF_Nota_Entrada_Detalhe_Ordem_Novo(TComponent* AOwner, TF_Nota_Entrada_Detalhe_Novo& Editor)
    : TF_DetailGrid2(AOwner), E(Editor) {
    SetName("F_Nota_Entrada_Detalhe_Ordem_Novo");
    SetCaption("Detalhes Ordem Compra");
    DBEdit1 = NovoComponente<TDBEdit>(this, this, "DBEdit1");
    DBEdit1->SetDataSource(E.DS_Ordem_Compra_Entregue);
    DBEdit1->SetDataField("NUMERO_ORDEM");
    DBEdit1->SetTabStop(true);
    DBEdit1->OnExit = [this](TObject* s) { DBEdit1Exit(s); };
    Empilha({DBEdit1});
    Rotulo(this, DBEdit1, "Ordem Compra");
    b_pesquisa = NovoComponente<TSpeedButton>(this, this, "b_pesquisa");
    b_pesquisa->OnClick = [this](TObject* s) { b_pesquisaClick(s); };
    DBEdit1->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == kF3) b_pesquisa->Click();
    };
    Edit1 = NovoComponente<TLabel>(this, this, "Edit1");
    Edit2 = NovoComponente<TLabel>(this, this, "Edit2");
    Edit4 = NovoComponente<TLabel>(this, this, "Edit4");
    Enter1 = NovoItemMenu(this, PopupMenu1, "Enter1", "Enter1", "Enter");
    Enter1->SetVisible(false);
    Enter1->OnClick = [this](TObject*) { DBEdit1Exit(DBEdit1); };
    F_Nota_Entrada_Detalhe_Ordem_Novo = this;
}

TF_Nota_Entrada_Detalhe_Ordem_Novo::~TF_Nota_Entrada_Detalhe_Ordem_Novo() {
    // The global is cleared just when it still points to this form; a form created later may have
    // replaced it.
    if (F_Nota_Entrada_Detalhe_Ordem_Novo == this) F_Nota_Entrada_Detalhe_Ordem_Novo = nullptr;
}

// These labels are filled by hand, not bound to the row, so they would go on showing the previous
// order unless cleared when the dialog opens, saves or starts a new row.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::LimpaRotulos() {
    for (TLabel* l : {Edit1, Edit2, Edit4}) l->SetCaption("");
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::FormShow(TObject* Sender) {
    // Set before the inherited FormShow runs, so that the field is already known there.
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
    LimpaRotulos();
}

// Lists the open orders of the header's company and supplier group. An order linked to an invoice
// in a situation other than 'F' is left out, and a null situation counts as 'A', so it hides the
// order too; one whose linked invoices are all 'F' can be picked again for its remaining quantity.
// The delay column counts whole days past the expected delivery: expected five days ago gives 5,
// while today, a future date or no date gives 0.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::b_pesquisaClick(TObject*) {
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    TDataSet* cab = E.Cabecalho();
    // The look-up dialog takes no parameters: the company and the invoice key are numbers of the
    // row, the CNPJ a quoted literal.
    std::string sql =
        "SELECT /*PRG #1754*/ SUBSTR(O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA, 1, 12) \"Ordem Compra\", "
        "O.NUMERO_ORDEM \"Documento\", O.DATA_EMISSAO \"Data\", O.ID_INTEGRACAO \"Cód. NIMBI\", "
        "DECODE(O.NUMERO_PROCESSO_COMPRA, NULL, NULL, SUBSTR(O.ANO_PROCESSO_COMPRA || '/' || O.NUMERO_PROCESSO_COMPRA, 1, 12)) \"Processo Compra\", "
        "O.PREVISAO_ENTREGA \"Previsão Entrega\", "
        "DECODE(O.PREVISAO_ENTREGA, NULL, 0, DECODE(SIGN(TRUNC(SYSDATE) - TRUNC(O.PREVISAO_ENTREGA)), 1, TRUNC(SYSDATE) - TRUNC(O.PREVISAO_ENTREGA), 0)) \"Atraso\", "
        "O.VALOR_TOTAL \"Valor\" "
        "FROM KODRU_MAT.ORDEM_COMPRA O WHERE O.CODIGO_EMPRESA = " + FloatToStr(Num(cab, "CODIGO_EMPRESA")) + " AND " +
        StringReplace(kGrupoFornecedor, ":fornecedor", QuotedStr(CNPJGrupoFornecedor(cab)), {rfReplaceAll}) + " AND " + kOrdemAberta +
        " AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE OE, KODRU_MAT.NOTA_ENTRADA NE "
        "WHERE OE.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA AND OE.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA "
        "AND NE.SEQUENCIAL_NOTA_ENTRADA = OE.SEQUENCIAL_NOTA_ENTRADA AND NVL(NE.SITUACAO,'A') <> 'F')";
    F_PesquisaGlobal5->SetWidth(750);
    // The value returned is stored in NUMERO_ORDEM, so it has to be the order's document number
    // from the second column, not the year/number text of the first.
    Variant v = F_PesquisaGlobal5->Open(sql, 2, 1, 1, pgSingle, "");
    if (v.IsNullOrEmpty() || !MainTable) return;
    // A field can be assigned only in edit or insert state, and DBEdit1Exit returns at once
    // outside those states.
    if (MainTable->State() != dsEdit && MainTable->State() != dsInsert) MainTable->Edit();
    Poe(MainTable, "NUMERO_ORDEM", v);
    // Choosing in the look-up raises no exit event, so the resolution is called directly. It reads
    // the text of the control, which follows the field just assigned.
    DBEdit1Exit(DBEdit1);
}

// Resolves the order number in the field to the year/number key and shows the order's data in the
// labels. It does nothing when the row is not being edited or the field is blank, so tabbing
// through an empty field raises no message.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::DBEdit1Exit(TObject*) {
    if (!MainTable || (MainTable->State() != dsEdit && MainTable->State() != dsInsert)) return;
    std::string numero = Trim(DBEdit1->Text());
    if (numero.empty()) return;
    // Stores the trimmed text, so " 123 " is kept as "123".
    Poe(MainTable, "NUMERO_ORDEM", Variant(numero));
    // Spaces around the stored number are ignored as well. The same document number may occur in
    // more than one year: the descending order puts the newest first, and that first row is the
    // one used. With 2021 and 2023 both matching, the order of 2023 is taken.
    TConsultaTemp o(std::string("SELECT /*PRG #1754*/ O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.DATA_EMISSAO, O.VALOR_TOTAL, "
                                "O.ANO_PROCESSO_COMPRA, O.NUMERO_PROCESSO_COMPRA FROM KODRU_MAT.ORDEM_COMPRA O WHERE ") +
                        kGrupoFornecedor + " AND " + kOrdemAberta +
                        " AND RTRIM(LTRIM(O.NUMERO_ORDEM)) = RTRIM(LTRIM(:numero_ordem)) ORDER BY O.ANO_ORDEM_COMPRA DESC",
                    {{"fornecedor", Variant(CNPJGrupoFornecedor(E.Cabecalho()))}, {"numero_ordem", Variant(numero)}});
    if (o.q->IsEmpty()) {
        MessageDlg("Ordem de Compra não cadastrada ou já baixada!", mtWarning, {mbOK});
        // A null number is the mark of "no order": B_GravaClick refuses the row and the list's
        // BeforePost aborts on it.
        Poe(MainTable, "NUMERO_ORDEM", Variant::Null());
        return;
    }
    Edit1->SetCaption(Data(o.q->FieldByName("DATA_EMISSAO")->Value()));
    // Shown as year/number, for example 2023/15; an order that did not come from a purchase
    // process leaves the label blank.
    Edit2->SetCaption(o.q->FieldByName("NUMERO_PROCESSO_COMPRA")->IsNull()
                          ? std::string()
                          : o.q->FieldByName("ANO_PROCESSO_COMPRA")->AsString() + "/" + o.q->FieldByName("NUMERO_PROCESSO_COMPRA")->AsString());
    Edit4->SetCaption(FormatFloat("###,###,##0.00", o.q->FieldByName("VALOR_TOTAL")->AsFloat()));
    Poe(MainTable, "ANO_ORDEM_COMPRA", o.q->FieldByName("ANO_ORDEM_COMPRA")->Value());
    Poe(MainTable, "NUMERO_ORDEM_COMPRA", o.q->FieldByName("NUMERO_ORDEM_COMPRA")->Value());
}

// A row without an order number is refused and the dialog stays open, which also stops a number
// that DBEdit1Exit could not find and set to null. An error raised while generating the items
// skips Close, so the user stays on the row.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::B_GravaClick(TObject*) {
    LimpaRotulos();
    if (!MainTable || Nulo(MainTable, "NUMERO_ORDEM")) {
        MessageDlg("Ordem de Compra inválida!", mtInformation, {mbOK});
        return;
    }
    GeraItemEntrada();
    Close();
}

// Runs the stored procedure that creates the invoice's items from one order. The COMMIT inside the
// block ends the session's current database transaction, so changes pending before the call become
// permanent with it. Do not call this in the middle of work that may still have to be rolled back.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::GeraItens(const Variant& Nota, const Variant& Ano, const Variant& Ordem) {
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    // A transaction is started here just when none is open. One that was already open is left to
    // its owner on success; without a database object no transaction is handled here.
    bool propria = db && !db->InTransaction();
    if (propria) db->StartTransaction();
    try {
        Executa("BEGIN kodru_mat.pkg_item_entrada.gera_item_entrada(:sequencial_nota, :ano, :ordem); COMMIT; END;",
                {{"sequencial_nota", Nota}, {"ano", Ano}, {"ordem", Ordem}});
        // The block committed its work; the transaction started here ends with it, else the
        // screen's later writes would wait in it uncommitted.
        if (propria) db->Commit();
    } catch (...) {
        // On failure whatever transaction is open is rolled back, even one started by the caller,
        // and the error is passed on so that callers skip reopening the items and recalculating
        // the totals.
        if (db && db->InTransaction()) db->Rollback();
        throw;
    }
}

// Saves the link, generates the order's items and brings the screen up to date, in that order. It
// does nothing unless the editor is set to generate items and its items tab is visible.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::GeraItemEntrada() {
    if (E.GERAR_ITEM_ENTRADA != 1 || !E.TabSheetItens->TabVisible()) return;
    if (MainTable->State() == dsInsert || MainTable->State() == dsEdit) {
        // A row that could not be saved has no order to generate from: the error stops here.
        Grava();
        MainTable->Edit();
    }
    // The key is read after the save, because BeforePost is where the year and number are set for
    // good from the database.
    GeraItens(MainTable->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value(), MainTable->FieldByName("ANO_ORDEM_COMPRA")->Value(),
              MainTable->FieldByName("NUMERO_ORDEM_COMPRA")->Value());
    // The procedure inserts items directly in the database, so the open list does not see them
    // until it is closed and opened again.
    E.Q_Item_Entrada->Close();
    E.Q_Item_Entrada->Open();
    atualizaDados();
}

// Finishes the current order and leaves a blank row for the next one, so several orders can be
// entered without closing the dialog.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::B_NovoClick(TObject* Sender) {
    LimpaRotulos();
    // The key is copied before the inherited handler runs, since afterwards the current row may be
    // the new blank one, which has no order.
    Variant nota = MainTable->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value();
    Variant ano = MainTable->FieldByName("ANO_ORDEM_COMPRA")->Value();
    Variant ordem = MainTable->FieldByName("NUMERO_ORDEM_COMPRA")->Value();
    TF_DetailGrid2::B_NovoClick(Sender);
    // A row in edit without a number is the blank one, not the order just entered. It is
    // cancelled, because posting it would abort, and the items are generated from the key copied
    // above.
    if ((MainTable->State() == dsInsert || MainTable->State() == dsEdit) && Nulo(MainTable, "NUMERO_ORDEM")) {
        MainTable->Cancel();
        GeraItens(nota, ano, ordem);
    }
    ReabreDaNota(E, E.Q_Ordem_Compra_Entregue);
    E.Q_Item_Entrada->Close();
    E.Q_Item_Entrada->Open();
    atualizaDados();
    // The list was reopened above, which drops any blank row, so a new one is inserted here;
    // AfterInsert gives it the invoice's key.
    MainTable->Insert();
}

// Recalculates the header from all orders linked to the invoice, not just the current one, so
// running it again replaces the amounts instead of adding to them. DISTINCT counts an order once
// even if several link rows point to it. Materials of type 'S' go to services and the rest, null
// type included, to products. Two orders with products of 100 and 50, the second also with a
// service of 30, give TOTAL_PRODUTOS 150 and VALOR_SERVICO 30. Discounts count just for companies
// whose parameter CONSIDERA_DESC_OC_NE is 1.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::atualizaDados() {
    TDataSet* cab = E.Cabecalho();
    TConsultaTemp t(
        "SELECT /*PRG #1754*/ NVL(SUM(DECODE(NVL(P.CONSIDERA_DESC_OC_NE,0), 1, NVL(N.VALOR_DESCONTOS,0), 0)),0) DESCONTO, "
        "NVL(SUM(NVL(N.IPI,0)),0) IPI, NVL(SUM(NVL(N.VALOR_ACRESCIMOS,0)),0) ACRESCIMOS, "
        "NVL(SUM((SELECT NVL(SUM(I.VALOR_TOTAL),0) FROM KODRU_MAT.ITEM_COMPRA I, KODRU_MAT.MATERIAL M WHERE I.ANO_ORDEM_COMPRA = N.ANO_ORDEM_COMPRA "
        "AND I.NUMERO_ORDEM_COMPRA = N.NUMERO_ORDEM_COMPRA AND M.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND NVL(M.TIPO_MATERIAL,'M') <> 'S')),0) PRODUTOS, "
        "NVL(SUM((SELECT NVL(SUM(I.VALOR_TOTAL),0) FROM KODRU_MAT.ITEM_COMPRA I, KODRU_MAT.MATERIAL M WHERE I.ANO_ORDEM_COMPRA = N.ANO_ORDEM_COMPRA "
        "AND I.NUMERO_ORDEM_COMPRA = N.NUMERO_ORDEM_COMPRA AND M.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND M.TIPO_MATERIAL = 'S')),0) SERVICOS "
        "FROM KODRU_MAT.ORDEM_COMPRA N, KODRU_MAT.PARAMETRO_MATERIAIS P "
        "WHERE P.CODIGO_EMPRESA(+) = N.CODIGO_EMPRESA AND (N.ANO_ORDEM_COMPRA, N.NUMERO_ORDEM_COMPRA) IN "
        "(SELECT DISTINCT E.ANO_ORDEM_COMPRA, E.NUMERO_ORDEM_COMPRA FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE E WHERE E.SEQUENCIAL_NOTA_ENTRADA = :N)",
        {{"N", cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}});
    // The header may be in browse state here, for instance after the save that precedes the
    // dialog, and the assignments below need it in edit.
    if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
    double desconto = Num(t.q, "DESCONTO"), acrescimos = Num(t.q, "ACRESCIMOS");
    Poe(cab, "TOTAL_PRODUTOS", Variant(Num(t.q, "PRODUTOS")));
    Poe(cab, "VALOR_SERVICO", Variant(Num(t.q, "SERVICOS")));
    Poe(cab, "VALOR_IPI", Variant(Num(t.q, "IPI")));
    double produtos = Num(cab, "TOTAL_PRODUTOS"), servicos = Num(cab, "VALOR_SERVICO");
    // With products alone, a zero discount leaves the header's value as it is; with services, the
    // orders' discount is written even when it is zero. Discount 0 with products 150 keeps a typed
    // discount, while the same with services 30 sets it to 0.
    if ((desconto > 0 && produtos > 0) || servicos > 0) {
        Poe(cab, "DESCONTOS", Variant(desconto));
        // Assigning the field in code raises no exit event, so the editor's handler for it is run
        // by hand.
        E.DBEdit8Exit(E.DBEdit8);
    }
    // Same rule as for the discount, applied to the orders' surcharges.
    if ((acrescimos > 0 && produtos > 0) || servicos > 0) {
        Poe(cab, "DESPESAS_ACESSORIAS", Variant(acrescimos));
        E.DBEdit9Exit(E.DBEdit9);
    }
}

// ---------------------------------------------------------------- order-item history

TF_Nota_Entrada_Detalhe_OC_Novo* F_Nota_Entrada_Detalhe_OC_Novo = nullptr;

// Read-only form for one order item. It opens nothing by itself: the caller sets the three
// parameters of Q_Notas, opens it and binds the item panel.
TF_Nota_Entrada_Detalhe_OC_Novo::TF_Nota_Entrada_Detalhe_OC_Novo(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    SetName("F_Nota_Entrada_Detalhe_OC_Novo");
    SetCaption("Notas de Entrada vinculadas ao Item da Ordem de Compra");
    Q_Notas = NovoComponente<TQuery>(this, nullptr, "Q_Notas");
    Q_Notas->DatabaseName = "Data_Base";
    // The outer joins keep an invoice in the list when its supplier, category or document model is
    // missing. The model is the invoice's own, else its category's. A divergence settlement date
    // makes the situation FECHADA whatever the code: 'D' without the date reads DIVERGÊNCIAS, with
    // it FECHADA. Null and unlisted codes also read FECHADA.
    Q_Notas->SQL.SetText(
        "SELECT /*PRG #1754*/ NVL(MD.CODIGO, MC.CODIGO) CODIGO_MODELO_DOCUMENTO, N.ESPECIE, N.SERIE, N.NOTA_ENTRADA DOCUMENTO, N.DATA_EMISSAO, "
        "N.DATA_ENTRADA, DECODE(N.DATA_BAIXA_DIVERGENCIA, NULL, DECODE(N.SITUACAO, 'A', 'ABERTA', 'C', 'CANCELADA', 'R', 'DENEGADA', "
        "'D', 'DIVERGÊNCIAS', 'V', 'ADVERTÊNCIAS', 'FECHADA'), 'FECHADA') DESCRICAO_SITUACAO, N.CODIGO_FORNECEDOR REMETENTE, F.RAZAO_SOCIAL, "
        "I.QUANTIDADE, I.CODIGO_UNIDADE_MEDIDA, I.VALOR_UNITARIO, I.VALOR_TOTAL "
        "FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F, KODRU_MAT.CATEGORIA_NOTA_ENTRADA CN, KODRU_FIS.MODELO_DOCUMENTO_EFD MD, "
        "KODRU_FIS.MODELO_DOCUMENTO_EFD MC, KODRU_MAT.ITEM_COMPRA I "
        "WHERE N.SEQUENCIAL_NOTA_ENTRADA IN (SELECT E.SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE E "
        "WHERE E.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND E.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA) "
        "AND I.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA AND I.CODIGO_MATERIAL = :CODIGO_MATERIAL "
        "AND F.CODIGO_FORNECEDOR(+) = N.CODIGO_FORNECEDOR AND CN.SEQUENCIAL_CATEGORIA_ENTRADA(+) = N.SEQUENCIAL_CATEGORIA_ENTRADA "
        "AND MD.ID_MODELO_DOCUMENTO_EFD(+) = N.ID_MODELO_DOCUMENTO_EFD AND MC.ID_MODELO_DOCUMENTO_EFD(+) = CN.ID_MODELO_DOCUMENTO_EFD "
        "ORDER BY N.NOTA_ENTRADA DESC");
    DS_Notas = NovoComponente<TDataSource>(this, nullptr, "DS_Notas");
    DS_Notas->SetDataSet(Q_Notas);
    grdNotas = NovoComponente<TDBGrid>(this, this, "grdNotas");
    grdNotas->SetDataSource(DS_Notas);
    grdNotas->SetReadOnly(true);
    nota_entrada_detalhe::Colunas(grdNotas, {{"CODIGO_MODELO_DOCUMENTO", "Modelo"}, {"ESPECIE", "Espécie"}, {"SERIE", "Série"},
                                             {"DOCUMENTO", "Documento"}, {"DATA_EMISSAO", "Data Emissão"}, {"DATA_ENTRADA", "Data Entrada"},
                                             {"DESCRICAO_SITUACAO", "Situação"}, {"REMETENTE", "Remetente"}, {"RAZAO_SOCIAL", "Razão Social"},
                                             {"QUANTIDADE", "Quantidade"}, {"CODIGO_UNIDADE_MEDIDA", "Unidade"},
                                             {"VALOR_UNITARIO", "Valor Unitário"}, {"VALOR_TOTAL", "Valor Total"}});
    // The order item's values, bound to the editor's order items when the form is opened.
    pnlItemOrdem = NovoComponente<TPanel>(this, this, "pnlItemOrdem");
    // Left position of each caption and value pair, the value 16 below its caption: 8, 118, 228
    // and so on in steps of 110, up to 998 for the tenth.
    int x = 8;
    for (const auto& [campo, legenda] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ANO_NUMERO_ORDEM_COMPRA", "Ano / Ordem Compra"}, {"VALOR_UNITARIO", "Valor Unitário"}, {"VALOR_IMPOSTOS", "Impostos"},
             {"FRETE", "Frete"}, {"ACRESCIMO_VALOR", "Acréscimos"}, {"DESCONTO_VALOR", "Descontos"}, {"VALOR_TOTAL", "Valor Total"},
             {"QUANTIDADE", "Quantidade Comprada"}, {"QUANTIDADE_RECEBIDA", "Quantidade Recebida"}, {"QUANTIDADE_SALDO", "Saldo"}}) {
        auto* l = NovoComponente<TLabel>(this, pnlItemOrdem, std::string("lbl") + campo);
        l->SetCaption(legenda);
        l->SetLeft(x);
        auto* t = NovoComponente<TDBText>(this, pnlItemOrdem, std::string("txt") + campo);
        t->SetDataField(campo);
        t->SetLeft(x);
        t->SetTop(16);
        ItemOrdem.push_back(t);
        x += 110;
    }
    DBText3 = NovoComponente<TLabel>(this, this, "DBText3");
    lblSomaQuantidade = NovoComponente<TLabel>(this, this, "lblSomaQuantidade");
    lblSomaValorTotal = NovoComponente<TLabel>(this, this, "lblSomaValorTotal");
    // Attached after the footer labels exist, because SomaRodape writes to them.
    Q_Notas->AfterOpen = [this](TDataSet*) { SomaRodape(); };
    Q_Notas->AfterClose = [this](TDataSet*) { SomaRodape(); };
}

// Recalculates the footers whenever the list opens or closes. A null sum counts as 0, so a list
// without values shows zero rather than failing on the conversion.
void TF_Nota_Entrada_Detalhe_OC_Novo::SomaRodape() {
    auto soma = [](const Variant& v) { return v.IsNull() ? 0.0 : v.AsFloat(); };
    SomaQuantidade = soma(SomaColuna(Q_Notas, "QUANTIDADE", 4));
    SomaValorTotal = soma(SomaColuna(Q_Notas, "VALOR_TOTAL"));
    lblSomaQuantidade->SetCaption(FormatFloat("#,###,###,##0.0000 UN", SomaQuantidade));
    lblSomaValorTotal->SetCaption(FormatFloat("#,###,###,##0.00", SomaValorTotal));
}

TF_Nota_Entrada_Detalhe_OC_Novo::~TF_Nota_Entrada_Detalhe_OC_Novo() {
    if (F_Nota_Entrada_Detalhe_OC_Novo == this) F_Nota_Entrada_Detalhe_OC_Novo = nullptr;
}

// The add and delete buttons both get the dialog here, so they share the one held in dialogo_.
TF_Nota_Entrada_Detalhe_Ordem_Novo* TPedidosNotaEntrada::Dialogo() {
    return E.SubFormSobDemanda(dialogo_, sfOrdem, E);
}

// Decides whether the history button is shown: the material of the current item must appear in an
// order linked to this invoice. It runs on each scroll of the items, so the cheap tests come first
// and spare the query when a list is closed or empty or the item has no material. The links are
// read from the database, not from the list on screen.
void TPedidosNotaEntrada::exibeHistoricoOrdemCompra() {
    TQuery* oc = E.Q_Ordem_Compra_Entregue;
    TQuery* it = E.Q_Item_Entrada;
    bool mostra = false;
    if (oc->Active() && !oc->IsEmpty() && it->Active() && !it->IsEmpty() && !Nulo(it, "CODIGO_MATERIAL")) {
        TConsultaTemp q("SELECT /*PRG #1754*/ ic.codigo_material FROM kodru_mat.ordem_compra_entregue oc, kodru_mat.item_compra ic "
                        "WHERE ic.ano_ordem_compra = oc.ano_ordem_compra AND ic.numero_ordem_compra = oc.numero_ordem_compra "
                        "AND oc.sequencial_nota_entrada = :N AND ic.codigo_material = :M",
                        {{"N", E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}, {"M", it->FieldByName("CODIGO_MATERIAL")->Value()}});
        mostra = !q.q->IsEmpty();
    }
    b_Historico_OC->SetVisible(mostra);
}

// Opens the history for the material of the current item. If several linked orders contain that
// material, the row on which the query stands after opening supplies the order for the history and
// the item panel.
void TPedidosNotaEntrada::b_Historico_OCClick(TObject*) {
    TQuery* it = E.Q_Item_Entrada;
    if (!it->Active() || it->IsEmpty()) return;
    Q_ItensOrdemCompra->Close();
    Q_ItensOrdemCompra->ParamByName("sequencial_nota_entrada")->SetValue(E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value());
    Q_ItensOrdemCompra->ParamByName("codigo_material")->SetValue(it->FieldByName("CODIGO_MATERIAL")->Value());
    Q_ItensOrdemCompra->Open();
    // Checked again because the links may have changed since the button was made visible.
    if (Q_ItensOrdemCompra->IsEmpty()) return;
    // The form has no owner, so this pointer frees it when the method ends, also after an
    // exception; its destructor then clears the global set below.
    std::unique_ptr<TF_Nota_Entrada_Detalhe_OC_Novo, TComponentFree> f(Create<TF_Nota_Entrada_Detalhe_OC_Novo>(nullptr));
    F_Nota_Entrada_Detalhe_OC_Novo = f.get();
    for (const char* c : {"ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA", "CODIGO_MATERIAL"})
        f->Q_Notas->ParamByName(c)->SetValue(Q_ItensOrdemCompra->FieldByName(c)->Value());
    f->Q_Notas->Open();
    // Formats are set after Open, when the fields exist; a column that is not found is skipped.
    for (const char* c : {"VALOR_UNITARIO", "VALOR_TOTAL"})
        if (TField* x = f->Q_Notas->FindField(c)) x->DisplayFormat = "#,###,###,##0.00";
    if (TField* x = f->Q_Notas->FindField("QUANTIDADE")) x->DisplayFormat = "#,###,###,##0.0000 UN";
    for (const char* c : {"VALOR_UNITARIO", "FRETE", "VALOR_IMPOSTOS", "ACRESCIMO_VALOR", "DESCONTO_VALOR", "VALOR_TOTAL"})
        if (TField* x = Q_ItensOrdemCompra->FindField(c)) x->DisplayFormat = "#,###,###,##0.00";
    for (const char* c : {"QUANTIDADE", "QUANTIDADE_RECEBIDA", "QUANTIDADE_SALDO"})
        if (TField* x = Q_ItensOrdemCompra->FindField(c)) x->DisplayFormat = "#,###,###,##0.0000 UN";
    f->DBText3->SetCaption(Txt(Q_ItensOrdemCompra, "CODIGO_DESCRICAO_MATERIAL"));
    // The panel reads the order item from the editor's own query, which stays open while the form
    // is shown.
    for (TDBText* t : f->ItemOrdem) t->SetDataSource(DS_ItensOrdemCompra);
    f->ShowModal();
}

// ---------------------------------------------------------------- the editor's list

TPedidosNotaEntrada::TPedidosNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    // The list of linked orders belongs to the editor; this constructor gives it its SQL, its
    // write statements and its events, then adds the grid, the history button and the detail view
    // of order items.
    SetName("PedidosNotaEntrada");
    TQuery* q = E.Q_Ordem_Compra_Entregue;
    // The inner DISTINCT lists an order once even when several link rows exist for it. The order's
    // columns come from a join, for which reason the writes need statements of their own.
    q->SQL.SetText(
        "SELECT /*PRG #1754*/ OC.SEQUENCIAL_NOTA_ENTRADA, OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA, O.NUMERO_ORDEM, O.CODIGO_EMPENHO, "
        "O.VALOR_TOTAL, O.DATA_EMISSAO, O.CODIGO_FORNECEDOR, "
        // The order supplier's payment condition in its process's quotation, else the order's terms.
        "SUBSTR(NVL((SELECT MAX(P.DESCRICAO) FROM KODRU_MAT.COTACAO_COMPRA C, KODRU_MAT.COTACAO_COMPRA_FORNECEDOR CF, "
        "KODRU_MAT.CONDICAO_PAGAMENTO_COMPRA P WHERE C.ANO_PROCESSO_COMPRA = O.ANO_PROCESSO_COMPRA "
        "AND C.NUMERO_PROCESSO_COMPRA = O.NUMERO_PROCESSO_COMPRA AND CF.ID_COTACAO_COMPRA = C.ID_COTACAO_COMPRA "
        "AND CF.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR AND P.ID_CONDICAO_PAGAMENTO_COMPRA = CF.ID_CONDICAO_PAGAMENTO_COMPRA), "
        "KODRU_MAT.PKG_ORDEM_COMPRA.CONCATENA_FORMA_PAGAMENTO(OC.NUMERO_ORDEM_COMPRA, OC.ANO_ORDEM_COMPRA)), 1, 40) PRAZO_PAGAMENTO "
        "FROM (SELECT DISTINCT E.SEQUENCIAL_NOTA_ENTRADA, E.ANO_ORDEM_COMPRA, E.NUMERO_ORDEM_COMPRA FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE E "
        "WHERE E.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada) OC, KODRU_MAT.ORDEM_COMPRA O "
        "WHERE O.ANO_ORDEM_COMPRA = OC.ANO_ORDEM_COMPRA AND O.NUMERO_ORDEM_COMPRA = OC.NUMERO_ORDEM_COMPRA "
        "ORDER BY OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA");
    // With cached updates a post stays in memory until ApplyUpdates; the AfterPost and AfterDelete
    // events below send it on straight away.
    q->CachedUpdates = true;
    Upd_Ordem_Compra_Entregue = NovoComponente<TUpdateSQL>(&E, nullptr, "Upd_Ordem_Compra_Entregue");
    // The company is copied from the invoice's row. If that invoice is not yet in the database,
    // the SELECT returns nothing and no link is inserted, which is why b_add_ordemClick saves the
    // invoice first.
    Upd_Ordem_Compra_Entregue->InsertSQL.SetText(
        "INSERT INTO KODRU_MAT.ORDEM_COMPRA_ENTREGUE (SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA) "
        "SELECT :SEQUENCIAL_NOTA_ENTRADA, :ANO_ORDEM_COMPRA, :NUMERO_ORDEM_COMPRA, N.CODIGO_EMPRESA FROM KODRU_MAT.NOTA_ENTRADA N "
        "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA");
    // The OLD_ parameters carry the key as it was before the edit, so the stored row is still
    // found when the order itself was changed.
    Upd_Ordem_Compra_Entregue->ModifySQL.SetText(
        "UPDATE KODRU_MAT.ORDEM_COMPRA_ENTREGUE SET SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA, "
        "NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA WHERE SEQUENCIAL_NOTA_ENTRADA = :OLD_SEQUENCIAL_NOTA_ENTRADA "
        "AND ANO_ORDEM_COMPRA = :OLD_ANO_ORDEM_COMPRA AND NUMERO_ORDEM_COMPRA = :OLD_NUMERO_ORDEM_COMPRA");
    // Works by invoice and order, so it removes each link row that the list had merged into the
    // deleted line.
    Upd_Ordem_Compra_Entregue->DeleteSQL.SetText(
        "DELETE FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE WHERE SEQUENCIAL_NOTA_ENTRADA = :OLD_SEQUENCIAL_NOTA_ENTRADA "
        "AND ANO_ORDEM_COMPRA = :OLD_ANO_ORDEM_COMPRA AND NUMERO_ORDEM_COMPRA = :OLD_NUMERO_ORDEM_COMPRA");
    q->SetUpdateObject(Upd_Ordem_Compra_Entregue);
    q->AfterInsert = [this](TDataSet* d) { Q_Ordem_Compra_EntregueAfterInsert(d); };
    q->BeforePost = [this](TDataSet* d) { Q_Ordem_Compra_EntregueBeforePost(d); };
    q->AfterPost = [this](TDataSet* d) { Q_Ordem_Compra_EntregueAfterPost(d); };
    // Deletions share the handler of posts, as they too wait in the cache until applied.
    q->AfterDelete = [this](TDataSet* d) { Q_Ordem_Compra_EntregueAfterPost(d); };
    // Set at each opening because the fields may be created anew with the query.
    q->AfterOpen = [](TDataSet* d) {
        if (TField* f = d->FindField("VALOR_TOTAL")) f->DisplayFormat = "###,###,##0.00";
    };
    grd_OC = NovoComponente<TDBGrid>(&E, E.GroupBox1, "grd_OC");
    grd_OC->SetDataSource(E.DS_Ordem_Compra_Entregue);
    grd_OC->SetReadOnly(true);
    nota_entrada_detalhe::Colunas(grd_OC, {{"ANO_ORDEM_COMPRA", "Ano"}, {"NUMERO_ORDEM_COMPRA", "Número"}, {"CODIGO_EMPENHO", "Conta Contábil"},
                                           {"PRAZO_PAGAMENTO", "Prazo Pagamento"}});
    E.b_add_ordem->SetHint("Adiciona registro ");
    E.b_exclui_ordem->SetHint("Exclui registro ");
    E.b_add_ordem->OnClick = [this](TObject* s) { b_add_ordemClick(s); };
    E.b_exclui_ordem->OnClick = [this](TObject* s) { b_exclui_ordemClick(s); };

    Q_ItensOrdemCompra = NovoComponente<TQuery>(&E, nullptr, "Q_ItensOrdemCompra");
    Q_ItensOrdemCompra->DatabaseName = "Data_Base";
    Q_ItensOrdemCompra->SQL.SetText(
        "SELECT /*PRG #1754*/ I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA, I.ID_ITEM_COMPRA, I.CODIGO_MATERIAL, M.NOME DESCR_MATERIAL, I.QUANTIDADE, "
        "I.QUANTIDADE_RECEBIDA, I.CODIGO_UNIDADE_MEDIDA, I.VALOR_UNITARIO, I.FRETE, NVL(I.VALOR_ICMS_ST,0) + NVL(I.VALOR_IPI,0) VALOR_IMPOSTOS, "
        "I.DESCONTO_VALOR, I.ACRESCIMO_VALOR, I.VALOR_TOTAL, I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA ANO_NUMERO_ORDEM_COMPRA, "
        "NVL(I.QUANTIDADE,0) - NVL(I.QUANTIDADE_RECEBIDA,0) QUANTIDADE_SALDO, I.CODIGO_MATERIAL || ' - ' || M.NOME CODIGO_DESCRICAO_MATERIAL "
        "FROM KODRU_MAT.ITEM_COMPRA I, KODRU_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND I.CODIGO_MATERIAL = :codigo_material "
        "AND (I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA) IN (SELECT E.ANO_ORDEM_COMPRA, E.NUMERO_ORDEM_COMPRA FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE E "
        "WHERE E.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada)");
    DS_ItensOrdemCompra = NovoComponente<TDataSource>(&E, nullptr, "DS_ItensOrdemCompra");
    DS_ItensOrdemCompra->SetDataSet(Q_ItensOrdemCompra);
    b_Historico_OC = NovoComponente<TSpeedButton>(&E, E.Panel7, "b_Historico_OC");
    b_Historico_OC->SetHint("Histórico OC");
    // Hidden until exibeHistoricoOrdemCompra finds an order for the current item.
    b_Historico_OC->SetVisible(false);
    b_Historico_OC->OnClick = [this](TObject* s) { b_Historico_OCClick(s); };
    view_ItensOrdemCompra = NovoComponente<TcxGridDBTableView>(&E, nullptr, "view_ItensOrdemCompra");
    view_ItensOrdemCompra->DataController()->SetDataSource(DS_ItensOrdemCompra);
    // Order items appear beneath the invoice item with the same material code.
    view_ItensOrdemCompra->DataController()->MasterKeyFieldNames = "CODIGO_MATERIAL";
    view_ItensOrdemCompra->DataController()->DetailKeyFieldNames = "CODIGO_MATERIAL";
    view_ItensOrdemCompra->OptionsData.Editing = false;
    view_ItensOrdemCompra->OptionsView.GroupByBox = false;
    for (auto [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ANO_NUMERO_ORDEM_COMPRA", "Ano/OC"}, {"ID_ITEM_COMPRA", "Ítem OC"}, {"CODIGO_MATERIAL", "Material"},
             {"DESCR_MATERIAL", "Nome"}, {"QUANTIDADE", "Qtd. Solicitada"}, {"QUANTIDADE_RECEBIDA", "Qtd. Recebida"},
             {"CODIGO_UNIDADE_MEDIDA", "Und."}, {"VALOR_UNITARIO", "Vl. Unitário"}, {"FRETE", "Frete"}, {"VALOR_IMPOSTOS", "Impostos"},
             {"DESCONTO_VALOR", "Desconto"}, {"ACRESCIMO_VALOR", "Acréscimo"}, {"VALOR_TOTAL", "Vl. Total"}}) {
        TcxGridColumn* c = view_ItensOrdemCompra->CreateColumn();
        c->SetName(std::string("view_ItensOrdemCompra") + campo);
        c->SetCaption(titulo);
        c->DataBinding()->SetFieldName(campo);
    }
    // Without the grid level the view is created but not attached to the items grid.
    if (E.lvl_ItensEntrada) {
        TcxGridLevel* nivel = E.lvl_ItensEntrada->Add();
        nivel->SetName("lvl_ItensOrdemCompra");
        nivel->SetGridView(view_ItensOrdemCompra);
    }
    // Collapsing the detail hides the history button; the next scroll of the items decides again
    // whether to show it.
    if (E.view_ItensEntrada)
        E.view_ItensEntrada->OnDetailCollapsed = [this](TcxGridTableView*, TcxCustomGridRecord*) { b_Historico_OC->SetVisible(false); };
    // The items' own scroll handler runs first; while the editor is being freed this tab may be
    // gone already.
    auto rolou = E.Q_Item_Entrada->AfterScroll;
    // The handler needs its own pointer to the editor: reading E would go through this object,
    // which may already be freed when the check is made.
    TF_Nota_Entrada_Detalhe_Novo* editor = &E;
    E.Q_Item_Entrada->AfterScroll = [this, editor, rolou](TDataSet* d) {
        if (rolou) rolou(d);
        if (!editor->IsDestroying()) exibeHistoricoOrdemCompra();
    };
}

// Adds orders to the invoice: confirm, save the invoice, run the dialog, then refresh what depends
// on the orders and save again.
void TPedidosNotaEntrada::b_add_ordemClick(TObject*) {
    // Stops a call that reaches the handler by another way than a click while the button is
    // disabled.
    if (!E.b_add_ordem->Enabled()) return;
    TDataSet* cab = E.Cabecalho();
    {
        // Items are looked up in the database, so those not on screen count too. Answering no
        // aborts before anything has been saved.
        TConsultaTemp i("select /*PRG #1754*/ * from kodru_mat.item_entrada where sequencial_nota_entrada = :sequencial_nota_entrada",
                        {{"sequencial_nota_entrada", cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}});
        if (!i.q->IsEmpty() &&
            MessageDlg("Atencão! Existem itens lançados na Nota de Entrada. Confirmar a Operação ?", mtConfirmation, mbYesNo) != mrYes)
            Abort();
    }
    // The invoice has to be stored before an order can be linked, since the link's INSERT reads
    // the company from the invoice row.
    GravaNotaEmEdicao(E);
    TQuery* q = E.Q_Ordem_Compra_Entregue;
    // The list must be open for the emptiness test below to mean anything.
    if (!q->Active()) ReabreDaNota(E, q);
    // Refuses before the dialog opens. BeforePost repeats the check because the dialog can enter
    // several orders in one session.
    if (UmaOrdemPorNota(E) && !q->IsEmpty()) Recusa(kMensagemUmaOrdem, mtError);
    Dialogo()->NovoRegistro(q);
    // Reads the list back from the database, which fills the columns that come from the order,
    // such as the payment terms.
    ReabreDaNota(E, q);
    if (E.Itens && E.Itens->Totais) E.Itens->Totais->PesoNota();
    // The dialog may have changed header amounts in code, so the exit handlers are run by hand;
    // the one of DBEdit29 is tested first because calling an unassigned handler would fail.
    E.DBEdit7Exit(E.DBEdit7);
    if (E.DBEdit29->OnExit) E.DBEdit29->OnExit(E.DBEdit29);
    // The dialog and the recalculations may leave the header in edit; this second save stores the
    // new amounts.
    GravaNotaEmEdicao(E);
}

// Needs a current row. The dialog performs the deletion, and AfterDelete sends it to the database.
void TPedidosNotaEntrada::b_exclui_ordemClick(TObject*) {
    TQuery* q = E.Q_Ordem_Compra_Entregue;
    if (!q->Active() || q->IsEmpty()) return;
    Dialogo()->ExcluiRegistro(q);
}

// Gives a new row the invoice key, which the link's INSERT and the item generation both depend on.
void TPedidosNotaEntrada::Q_Ordem_Compra_EntregueAfterInsert(TDataSet* d) {
    Poe(d, "SEQUENCIAL_NOTA_ENTRADA", E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value());
}

// Last check before a link is stored. It looks the order up again instead of relying on what the
// dialog left in the row, since a row can be posted without passing through DBEdit1Exit.
void TPedidosNotaEntrada::Q_Ordem_Compra_EntregueBeforePost(TDataSet* d) {
    TDataSet* cab = E.Cabecalho();
    Variant nota = cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value();
    if (UmaOrdemPorNota(E) && !Nulo(d, "NUMERO_ORDEM")) {
        // Counts stored links. With the one-order limit on, the first order finds 0 and passes;
        // once it is applied, a second finds 1 and is refused.
        TConsultaTemp j("SELECT /*PRG #1754*/ COUNT(*) N FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE WHERE SEQUENCIAL_NOTA_ENTRADA = :N", {{"N", nota}});
        if (Num(j.q, "N") > 0) Recusa(kMensagemUmaOrdem, mtError);
    }
    // A blank row is dropped without a message, because B_GravaClick has its own message for that
    // case.
    if (Nulo(d, "NUMERO_ORDEM")) Abort();
    // Asks just for the supplier group and the number, not for an order still open as the dialog
    // does. The newest year again wins among equal numbers.
    TConsultaTemp o(std::string("SELECT /*PRG #1754*/ O.NUMERO_ORDEM_COMPRA, O.ANO_ORDEM_COMPRA, O.CODIGO_EMPENHO, O.DATA_EMISSAO "
                                "FROM KODRU_MAT.ORDEM_COMPRA O WHERE ") +
                        kGrupoFornecedor + " AND RTRIM(LTRIM(O.NUMERO_ORDEM)) = RTRIM(LTRIM(:numero_ordem)) ORDER BY O.ANO_ORDEM_COMPRA DESC",
                    {{"fornecedor", Variant(CNPJGrupoFornecedor(cab))}, {"numero_ordem", d->FieldByName("NUMERO_ORDEM")->Value()}});
    if (o.q->IsEmpty()) Recusa("Ordem compra inexistente ou não pertence ao mesmo fornecedor da nota !", mtError);
    Poe(d, "NUMERO_ORDEM_COMPRA", o.q->FieldByName("NUMERO_ORDEM_COMPRA")->Value());
    Poe(d, "ANO_ORDEM_COMPRA", o.q->FieldByName("ANO_ORDEM_COMPRA")->Value());
    Poe(d, "CODIGO_EMPENHO", o.q->FieldByName("CODIGO_EMPENHO")->Value());
    // Applies when the editor's setting asks for it and both dates are present. An invoice issued
    // on 09/03 against an order of 10/03 is refused; one with the same date and time or later
    // passes.
    if (E.validar_emissao_compra() && !Nulo(cab, "DATA_EMISSAO") && !o.q->FieldByName("DATA_EMISSAO")->IsNull() &&
        cab->FieldByName("DATA_EMISSAO")->AsDateTime() < o.q->FieldByName("DATA_EMISSAO")->AsDateTime())
        Recusa("A emissão da ordem compra (" + Data(o.q->FieldByName("DATA_EMISSAO")->Value()) +
                   ") não pode ser maior que a emissão da nota (" + Data(cab->FieldByName("DATA_EMISSAO")->Value()) + ") !",
               mtError);
}

// Writes the cached change and then clears the cache. The order matters: if ApplyUpdates fails,
// the exception skips CommitUpdates and the change stays pending instead of being marked as
// written.
void TPedidosNotaEntrada::Q_Ordem_Compra_EntregueAfterPost(TDataSet*) {
    TQuery* q = E.Q_Ordem_Compra_Entregue;
    if (q->UpdatesPending()) q->ApplyUpdates();
    q->CommitUpdates();
}
