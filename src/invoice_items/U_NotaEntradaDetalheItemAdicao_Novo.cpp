/*
 * Builds the import tab of the item editor and the small form that edits one addition of the item.
 * The declaration and value pages edit the item's own row, while additions are rows of Q_Adicao,
 * selected by the item's key. The tab's buttons, menu and grid hand that query to F_Adicao, whose
 * fields are bound to it through DS_Adicao, so tab and form share one current row. Posting an
 * addition passes through Q_AdicaoBeforePost, which can refuse it. Both classes resolve a typed
 * supplier code through FornecedorAtivo.
 */
#include "src/invoice_items/U_NotaEntradaDetalheItemAdicao_Novo.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/RegrasSubItem.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"

using namespace vs::itens;

// Set by the TImportacaoItem constructor to the same form as its F_Adicao, so it follows the
// editor built last.
TF_NotaEntradaDetalheItemAdicao_Novo* F_NotaEntradaDetalheItemAdicao_Novo = nullptr;

namespace {

// Shared by the manufacturer and exporter searches. It keeps the same SITUACAO = 'A' filter as
// FornecedorAtivo, so a code picked here is found again when the exit handler looks it up.
const char* const kFornecedores =
    "SELECT /*PRG #1754*/ CODIGO_FORNECEDOR \"Código\", RAZAO_SOCIAL \"Razão Social\", CGC \"CGC\", NOME_FANTASIA \"Fantasia\""
    " FROM KODRU_MAT.FORNECEDOR WHERE SITUACAO = 'A' ORDER BY RAZAO_SOCIAL";

// Makes the F3 key (virtual key 114) press the search button beside the field. The key does
// nothing while the button is disabled. This takes the edit's OnKeyDown, so another handler set
// there later would replace it.
void F3(TDBEdit* e, TButton* b) {
    e->OnKeyDown = [b](TObject*, Word& Key, TShiftState) {
        if (Key == 114 && b->Enabled()) b->Click();
    };
}

}  // namespace

// Returns the supplier's name at index 0 and its ID_ENTIDADE at index 1, or an empty vector when
// no active supplier has the code; callers must test for empty before indexing. A blank code
// returns at once without a query, and text that is not a number is searched as -1.
std::vector<Variant> TImportacaoItem::FornecedorAtivo(const Variant& Codigo) {
    if (Trim(VarToStr(Codigo)).empty()) return {};
    auto r = Linhas("SELECT /*PRG #1754*/ codigo_fornecedor, Razao_Social, ID_ENTIDADE FROM KODRU_MAT.FORNECEDOR"
                    " WHERE SITUACAO = 'A' AND codigo_fornecedor = :C",
                    {{"C", Variant(StrToFloatDef(Trim(VarToStr(Codigo)), -1))}});
    if (r.empty()) return {};
    return {r[0][1], r[0][2]};
}

// ---------------------------------------------------------------- the addition form

TF_NotaEntradaDetalheItemAdicao_Novo::TF_NotaEntradaDetalheItemAdicao_Novo(TComponent* AOwner, TImportacaoItem& Aba)
    : TF_DetailGrid5(AOwner), A(Aba) {
    SetName("F_NotaEntradaDetalheItemAdicao_Novo");
    SetCaption("Adição");
    // Each field with its label, which names the field it focuses.
    auto edit = [&](const char* nome, const char* campo, const char* titulo) {
        auto* e = NovoComponente<TDBEdit>(this, this, nome);
        e->SetTabStop(true);
        // DS_Adicao must already exist here, which is why the tab creates this form at the very
        // end of its constructor.
        e->SetDataSource(A.DS_Adicao);
        e->SetDataField(campo);
        auto* l = NovoComponente<TLabel>(this, this, (std::string("lbl") + nome).c_str());
        l->SetCaption(titulo);
        l->SetFocusControl(e);
        return e;
    };
    DBEdit1 = edit("DBEdit1", "NUMERO_ADICAO", "Número Adição");
    DBEdit1->SetMaxLength(3);
    DBEdtCodFabricante = edit("DBEdtCodFabricante", "CODIGO_FORNECEDOR", "Código Fabricante");
    B_CodFabricante = NovoComponente<TButton>(this, this, "B_CodFabricante");
    B_CodFabricante->SetCaption("...");
    DBTextFabricante = NovoComponente<TDBText>(this, this, "DBTextFabricante");
    DBTextFabricante->SetDataSource(A.DS_Adicao);
    DBTextFabricante->SetDataField("RAZAO_SOCIAL_FABRICANTE");
    DBEdit3 = edit("DBEdit3", "DESCONTO", "Desconto");
    B_CodFabricante->OnClick = [this](TObject*) { B_CodFabricanteClick(); };
    DBEdtCodFabricante->OnExit = [this](TObject*) { DBEdtCodFabricanteExit(); };
    F3(DBEdtCodFabricante, B_CodFabricante);
    FormCreate(this);
}

// The base runs first so that the focus set here, on the addition number, is the one that remains.
void TF_NotaEntradaDetalheItemAdicao_Novo::FormShow(TObject* Sender) {
    TF_DetailGrid5::FormShow(Sender);
    Foca(DBEdit1);
}

// A cancelled search leaves the row as it was. Setting the field from code does not raise the
// edit's exit event, so the handler is called by hand to bring the name and the stored id in line
// with the new code.
void TF_NotaEntradaDetalheItemAdicao_Novo::B_CodFabricanteClick() {
    Foca(DBEdtCodFabricante);
    Variant v = F_PesquisaGlobal2->Open(kFornecedores, 1, 1, 1, pgWordSearch);
    if (v.IsNullOrEmpty()) return;
    A.Q_Adicao->FieldByName("CODIGO_FORNECEDOR")->SetValue(v);
    DBEdtCodFabricanteExit();
}

// The user types CODIGO_FORNECEDOR, but the addition stores the supplier's ID_ENTIDADE in
// CODIGO_FABRICANTE. If code 12 belongs to a supplier with ID_ENTIDADE 900, then 900 is stored. A
// blank, unknown or inactive code clears both name and id, so no id of an earlier supplier stays
// behind.
void TF_NotaEntradaDetalheItemAdicao_Novo::DBEdtCodFabricanteExit() {
    TDataSet* d = A.Q_Adicao;
    auto f = TImportacaoItem::FornecedorAtivo(d->FieldByName("CODIGO_FORNECEDOR")->Value());
    d->FieldByName("RAZAO_SOCIAL_FABRICANTE")->SetValue(f.empty() ? Variant::Null() : f[0]);
    d->FieldByName("CODIGO_FABRICANTE")->SetValue(f.empty() ? Variant::Null() : f[1]);
}

// ---------------------------------------------------------------- the import tab

TImportacaoItem::TImportacaoItem(TF_Nota_Entrada_Detalhe_Item_Novo& E) : TAbaItem(E) {
    SetName("Importacao");
    // The item's row feeds the first two pages; only the addition page works on DS_Adicao.
    TDataSource* ds = E.Contexto.DS_Item_Entrada;
    PageControl2 = NovoComponente<TPageControl>(&E, E.TS_Importacao, "PageControl2");
    auto pagina = [&](const char* nome, const char* t) {
        auto* a = NovoComponente<TTabSheet>(&E, nullptr, nome);
        a->SetPageControl(PageControl2);
        a->SetCaption(t);
        return a;
    };
    TabSheet3 = pagina("TabSheet3", "Declaração de Importação");
    TabSheet11 = pagina("TabSheet11", "Valores");
    TS_Adicao = pagina("TS_Adicao", "Adição");
    // Each field with its label, which names the field it focuses.
    auto edit = [&](TWinControl* p, const char* nome, const char* campo, const char* titulo) {
        auto* e = NovoComponente<TDBEdit>(&E, p, nome);
        e->SetTabStop(true);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        auto* l = NovoComponente<TLabel>(&E, p, (std::string("lbl") + nome).c_str());
        l->SetCaption(titulo);
        l->SetFocusControl(e);
        return e;
    };
    auto botao = [&](TWinControl* p, const char* nome, const char* t) {
        auto* b = NovoComponente<TButton>(&E, p, nome);
        b->SetCaption(t);
        return b;
    };
    auto texto = [&](TWinControl* p, const char* nome, const char* campo) {
        auto* t = NovoComponente<TDBText>(&E, p, nome);
        t->SetDataSource(ds);
        t->SetDataField(campo);
        return t;
    };
    TWinControl* di = TabSheet3;
    RGTipoDI = NovoComponente<TDBRadioGroup>(&E, di, "RGTipoDI");
    RGTipoDI->SetCaption("Tipo DI");
    RGTipoDI->SetDataSource(ds);
    RGTipoDI->SetDataField("TIPO_DI");
    RGTipoDI->Items()->Add("Declaração de Importação");
    RGTipoDI->Items()->Add("Declaração Simplificada de Importação");
    // Values pair with Items by position, so the first option stores 0 in TIPO_DI and the second
    // stores 1. Both lists must keep the same order.
    RGTipoDI->Values()->Add("0");
    RGTipoDI->Values()->Add("1");
    edit(di, "DBEditNumeroDI", "NUMERO_DI", "Número DI");
    edit(di, "DBEditAtoDrawback", "NUMERO_ACDRAW", "Ato Concessório Drawback");
    edit(di, "DBDateRegistroDI", "DATA_REGISTRO_DI", "Data Registro DI");
    DBEdit66 = edit(di, "DBEdit66", "UF_DESEMBARACO", "UF Desembaraço");
    // Typing sp enters SP, the form in which the state is then looked up.
    DBEdit66->SetCharCase(ecUpperCase);
    B_UF_Desembaracao = botao(di, "B_UF_Desembaracao", "...");
    texto(di, "DBText17", "UF_DESEMBARACO_DESCRICAO");
    edit(di, "DBEditLocalDesembaraco", "LOCAL_DESEMBARACO", "Local Desembaraço");
    edit(di, "DBDateDesembaraco", "DATA_DESEMBARACO", "Data Desembaraço");
    DBEdtExportador = edit(di, "DBEdtExportador", "CODIGO_FORNECEDOR_EXPORTADOR", "Exportador");
    B_exportador = botao(di, "B_exportador", "...");
    texto(di, "DBTextExportador", "RAZAO_FORNECEDOR_EXPORTADOR");
    edit(TabSheet11, "DBEditBaseImportacao", "BASE_CALCULO_IMPORTACAO", "Base Cálculo Imposto");
    edit(TabSheet11, "DBEditDespesasAduaneiras", "DESPESAS_ADUANEIRAS", "Despesas Aduaneiras");
    edit(TabSheet11, "DBEditImpostoImportacao", "VALOR_IMPOSTO_IMPORTACAO", "Valor Imposto Importação");
    edit(TabSheet11, "DBEditIOF", "IOF", "Valor IOF");
    TWinControl* aba = TS_Adicao;
    SpeedButton12 = botao(aba, "SpeedButton12", "Adiciona");
    SpeedButton13 = botao(aba, "SpeedButton13", "Modifica");
    SpeedButton14 = botao(aba, "SpeedButton14", "Exclui");

    Q_Adicao = NovoComponente<TQuery>(&E, nullptr, "Q_Adicao");
    Q_Adicao->DatabaseName = "Data_Base";
    Q_Adicao->CachedUpdates = true;
    // CODIGO_FORNECEDOR and RAZAO_SOCIAL_FABRICANTE come from the join and serve only for typing
    // and display; the statements of Upd_Adiciao leave them out. The left join keeps an addition
    // whose manufacturer is empty or has no supplier row.
    Q_Adicao->SQL.SetText(
        "SELECT /*PRG #1757*/ A.ID_ITEM_ENTRADA_ADICAO, A.SEQUENCIAL_ITEM_ENTRADA, A.NUMERO_ADICAO, A.CODIGO_FABRICANTE,"
        " A.DESCONTO, F.RAZAO_SOCIAL RAZAO_SOCIAL_FABRICANTE, F.CODIGO_FORNECEDOR FROM KODRU_MAT.ITEM_ENTRADA_ADICAO A"
        " LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.ID_ENTIDADE = A.CODIGO_FABRICANTE"
        " WHERE A.SEQUENCIAL_ITEM_ENTRADA = :sequencial_item_entrada ORDER BY A.ID_ITEM_ENTRADA_ADICAO");
    Upd_Adiciao = NovoComponente<TUpdateSQL>(&E, nullptr, "Upd_Adiciao");
    Upd_Adiciao->InsertSQL.SetText(
        "INSERT INTO KODRU_MAT.ITEM_ENTRADA_ADICAO (ID_ITEM_ENTRADA_ADICAO, SEQUENCIAL_ITEM_ENTRADA, NUMERO_ADICAO,"
        " CODIGO_FABRICANTE, DESCONTO) VALUES (:ID_ITEM_ENTRADA_ADICAO, :SEQUENCIAL_ITEM_ENTRADA, :NUMERO_ADICAO,"
        " :CODIGO_FABRICANTE, :DESCONTO)");
    // The OLD_ parameter carries the key as it was read, so the row is still found if the id was
    // changed in the cached copy.
    Upd_Adiciao->ModifySQL.SetText(
        "UPDATE KODRU_MAT.ITEM_ENTRADA_ADICAO SET ID_ITEM_ENTRADA_ADICAO = :ID_ITEM_ENTRADA_ADICAO, SEQUENCIAL_ITEM_ENTRADA ="
        " :SEQUENCIAL_ITEM_ENTRADA, NUMERO_ADICAO = :NUMERO_ADICAO, CODIGO_FABRICANTE = :CODIGO_FABRICANTE, DESCONTO ="
        " :DESCONTO WHERE ID_ITEM_ENTRADA_ADICAO = :OLD_ID_ITEM_ENTRADA_ADICAO");
    Upd_Adiciao->DeleteSQL.SetText(
        "DELETE FROM KODRU_MAT.ITEM_ENTRADA_ADICAO WHERE ID_ITEM_ENTRADA_ADICAO = :OLD_ID_ITEM_ENTRADA_ADICAO");
    Q_Adicao->SetUpdateObject(Upd_Adiciao);
    // The key is read at each opening, so closing and reopening the query is what moves it to
    // another item.
    Q_Adicao->BeforeOpen = [this](TDataSet*) { Q_Adicao->ParamByName("sequencial_item_entrada")->SetAsFloat(Chave()); };
    Q_Adicao->AfterOpen = [](TDataSet* d) { d->FieldByName("DESCONTO")->DisplayFormat = "###,###,##0.00"; };
    // A new row gets its id and its link to the item at once, before the user types anything. The
    // link uses the same Chave() as the query's filter, so the row belongs to the set being shown.
    Q_Adicao->AfterInsert = [this](TDataSet* d) {
        d->FieldByName("ID_ITEM_ENTRADA_ADICAO")->SetAsFloat(ProximaSequencia("KODRU_MAT.SQ_ITEM_ENTRADA_ADICAO"));
        d->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->SetAsFloat(Chave());
    };
    Q_Adicao->BeforePost = [this](TDataSet* d) { Q_AdicaoBeforePost(d); };
    DS_Adicao = NovoComponente<TDataSource>(&E, nullptr, "DS_Adicao");
    DS_Adicao->SetDataSet(Q_Adicao);
    cxGrid2 = NovoComponente<TDBGrid>(&E, aba, "cxGrid2");
    cxGrid2->SetDataSource(DS_Adicao);
    // Cells are not edited in place; changes go through F_Adicao.
    cxGrid2->SetReadOnly(true);
    for (const auto& [campo, titulo] : {std::pair{"NUMERO_ADICAO", "Número Adição"}, std::pair{"CODIGO_FABRICANTE", "Código Fabricante"},
                                        std::pair{"DESCONTO", "Desconto"}}) {
        TColumn* c = cxGrid2->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }

    B_UF_Desembaracao->OnClick = [this](TObject*) { B_UF_DesembaracaoClick(); };
    DBEdit66->OnExit = [this](TObject*) { DBEdit66Exit(); };
    F3(DBEdit66, B_UF_Desembaracao);
    B_exportador->OnClick = [this](TObject*) { B_exportadorClick(); };
    DBEdtExportador->OnExit = [this](TObject*) { DBEdtExportadorExit(); };
    F3(DBEdtExportador, B_exportador);
    // Buttons, double click and popup menu share these three handlers, so the checks on whether an
    // action is allowed sit in the handlers and hold for each route.
    SpeedButton12->OnClick = [this](TObject*) { SpeedButton12Click(); };
    SpeedButton13->OnClick = [this](TObject*) { SpeedButton13Click(); };
    SpeedButton14->OnClick = [this](TObject*) { SpeedButton14Click(); };
    cxGrid2->OnDblClick = [this](TObject*) { SpeedButton13Click(); };
    PopupMenu6 = NovoComponente<TPopupMenu>(&E, nullptr, "PopupMenu6");
    NovoItemMenu(&E, PopupMenu6, "Adiciona4", "Adiciona", "Insert")->OnClick = [this](TObject*) { SpeedButton12Click(); };
    NovoItemMenu(&E, PopupMenu6, "Modifica4", "Modifica", "Enter")->OnClick = [this](TObject*) { SpeedButton13Click(); };
    NovoItemMenu(&E, PopupMenu6, "Exclui4", "Exclui", "Ctrl+Delete")->OnClick = [this](TObject*) { SpeedButton14Click(); };
    cxGrid2->SetPopupMenu(PopupMenu6);
    F_Adicao = F_NotaEntradaDetalheItemAdicao_Novo = new TF_NotaEntradaDetalheItemAdicao_Novo(&E, *this);
}

// Open does nothing on a query that is already open, so it is closed first; BeforeOpen then takes
// the current item's key. Without an open item dataset there is no key to read and the query is
// left alone.
void TImportacaoItem::Abre() {
    if (!Item() || !Item()->Active()) return;
    Q_Adicao->Close();
    Q_Adicao->Open();
}

void TImportacaoItem::B_UF_DesembaracaoClick() {
    Foca(DBEdit66);
    // The list leaves out EX, and DBEdit66Exit applies the same condition to a typed value.
    Variant v = F_PesquisaGlobal2->Open(
        "SELECT UF \"UF\", NOME \"Descrição\" FROM KODRU_MAT.ESTADO WHERE UF <> 'EX' ORDER BY UF", 1, 2, 1, pgWordSearch);
    if (v.IsNullOrEmpty()) return;
    Define("UF_DESEMBARACO", v);
    DBEdit66Exit();
}

// An empty state blanks the description without a search; otherwise the name is read again from
// ESTADO, both after typing and after a pick from the list.
void TImportacaoItem::DBEdit66Exit() {
    if (Nulo("UF_DESEMBARACO")) {
        Define("UF_DESEMBARACO_DESCRICAO", std::string());
        return;
    }
    Define("UF_DESEMBARACO_DESCRICAO", BuscaValor("KODRU_MAT.ESTADO", "NOME", "UF", "UF <> 'EX'", Item()->FieldByName("UF_DESEMBARACO")->Value()));
}

void TImportacaoItem::B_exportadorClick() {
    Foca(DBEdtExportador);
    Variant v = F_PesquisaGlobal2->Open(kFornecedores, 1, 1, 1, pgWordSearch);
    if (v.IsNullOrEmpty()) return;
    Define("CODIGO_FORNECEDOR_EXPORTADOR", v);
    DBEdtExportadorExit();
}

// Passing through the field while the item is only being viewed must not write to it, hence the
// test first. In edit, the name and ID_ENTIDADE follow the typed code, and both become null when
// no active supplier matches, while the code itself stays as typed.
void TImportacaoItem::DBEdtExportadorExit() {
    if (!Editando()) return;
    auto f = FornecedorAtivo(Item()->FieldByName("CODIGO_FORNECEDOR_EXPORTADOR")->Value());
    Define("RAZAO_FORNECEDOR_EXPORTADOR", f.empty() ? Variant::Null() : f[0]);
    Define("ID_ENTIDADE_EXPORTADOR", f.empty() ? Variant::Null() : f[1]);
}

void TImportacaoItem::SpeedButton12Click() {
    // A disabled button stores nothing, from the menu either.
    if (!SpeedButton12->Enabled()) return;
    // Pending changes to the item are stored before an addition is opened, because the addition
    // refers to the item by its key. If saving left the item in browse state it is put back in
    // edit, so the user can go on with it after the addition.
    if (Editando()) {
        F.Grava();
        if (Item()->State() == dsBrowse) Item()->Edit();
    }
    // Opened only after the save above, so BeforeOpen reads the key as it stands then.
    if (!Q_Adicao->Active()) Q_Adicao->Open();
    F_Adicao->NovoRegistro(Q_Adicao);
}

void TImportacaoItem::SpeedButton13Click() {
    // A double click on an empty grid or a menu shortcut also lands here, so a disabled button, a
    // closed query and an empty one are each turned away.
    if (!SpeedButton13->Enabled() || !Q_Adicao->Active() || Q_Adicao->IsEmpty()) return;
    F_Adicao->AlteraRegistro(Q_Adicao);
}

void TImportacaoItem::SpeedButton14Click() {
    if (!SpeedButton14->Enabled() || !Q_Adicao->Active() || Q_Adicao->IsEmpty()) return;
    F_Adicao->ExcluiRegistro(Q_Adicao, true, mrYes);
}

// ValidaAdicao answers with empty text when the row may be stored, otherwise with the message to
// show. It is given the resolved CODIGO_FABRICANTE, not the typed code: an unknown supplier code
// has already cleared that column and arrives as empty text.
void TImportacaoItem::Q_AdicaoBeforePost(TDataSet* d) {
    TAdicao a{d->FieldByName("NUMERO_ADICAO")->AsString(), d->FieldByName("CODIGO_FABRICANTE")->AsString()};
    std::string m = ValidaAdicao(a);
    if (m.empty()) return;
    MessageDlg(m, mtWarning, {mbOK});
    // A post can also happen while the form is hidden, when it cannot take the focus, hence both
    // tests.
    if (F_Adicao->Visible() && F_Adicao->CanFocus()) Foca(F_Adicao);
    // Raises the silent exception that cancels the post, so the row stays in edit for correction
    // and no second message appears.
    Abort();
}
