/*
 * Builds and drives the fixed-asset tab of an invoice item: its fields, look-ups, cost-object
 * location grid and per-unit serial and plate grid. The constructor creates the controls and
 * queries and wires their events, and AplicaModo then reads the item's category and shows the
 * controls that fit its mode. Field exits turn a typed code into ids and descriptions on the item
 * row, which the controls share through one data source. The location and unit rows hang on the
 * item's key, so several handlers save the item before touching them. After that, GerarBem has the
 * database package generate the assets, and EntregaBens spreads them over the cost objects of the
 * location rows.
 */
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Patrimonio.h"

#include <tuple>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/invoice_items/LinhaItem.h"
#include "src/invoice_items/RegrasSubItem.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Ciap.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"

using namespace vs::itens;

namespace {
// Shared by the cost-object button and the location grid's look-up. Both ask the search for result
// 2, which is the position of the code in this select, so the column order must not change on its
// own.
const char* const SqlObjetosCustoAtivos =
    "SELECT DESCRICAO \"Objeto Custo\", CODIGO_OBJETO_CUSTO \"Código\" FROM KODRU_GER.OBJETO_CUSTO WHERE ATIVO = 1";
}

// The order inside matters: the lambdas passed around below copy control pointers by value, so a
// button or edit has to be created before it is handed to familia or to an event handler. Reading
// a member pointer earlier would capture whatever it held before its assignment.
TPatrimonioItem::TPatrimonioItem(TF_Nota_Entrada_Detalhe_Item_Novo& E) : TAbaItem(E) {
    SetName("Patrimonio");
    TDataSource* ds = E.Contexto.DS_Item_Entrada;
    // A field's label names the field it focuses ("lbl" and the field's name).
    auto rotulo = [&](TWinControl* p, TWinControl* campo, const char* titulo) {
        auto* l = NovoComponente<TLabel>(&E, p, (std::string("lbl") + campo->Name()).c_str());
        l->SetCaption(titulo);
        l->SetFocusControl(campo);
        return l;
    };
    // Without a title no label is made. DBEdit32 uses this, because its label has to be kept in a
    // member.
    auto edit = [&](TWinControl* p, const char* nome, const char* campo, const char* titulo = nullptr) {
        auto* e = NovoComponente<TDBEdit>(&E, p, nome);
        e->SetTabStop(true);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        if (titulo) rotulo(p, e, titulo);
        return e;
    };
    auto memo = [&](TWinControl* p, const char* nome, const char* campo, const char* titulo) {
        auto* m = NovoComponente<TDBMemo>(&E, p, nome);
        m->SetDataSource(ds);
        m->SetDataField(campo);
        if (titulo) rotulo(p, m, titulo);
        return m;
    };
    auto botao = [&](TWinControl* p, const char* nome) {
        auto* b = NovoComponente<TButton>(&E, p, nome);
        b->SetCaption("...");
        return b;
    };
    auto painel = [&](TWinControl* p, const char* nome) { return NovoComponente<TPanel>(&E, p, nome); };
    // The sheet is attached through its page control, and the order of the calls is the order of
    // the tabs. In pcPatrimonio that makes tsSeriePlaca page 0, the page AplicaModo returns to by
    // index.
    auto aba = [&](TPageControl* pc, const char* nome, const char* t) {
        auto* a = NovoComponente<TTabSheet>(&E, nullptr, nome);
        a->SetPageControl(pc);
        a->SetCaption(t);
        return a;
    };
    TWinControl* t = E.TabSheet1;
    // The two code edits carry the same title but different fields: DBEdit34 holds the first code
    // for assets to be created, DBEdit29 the code of an existing asset. AplicaModo makes exactly
    // one of them visible.
    DBEdit34 = edit(t, "DBEdit34", "CODIGO_BEM_INICIAL", "Código do Bem");
    DBEdit29 = edit(t, "DBEdit29", "CODIGO_BEM", "Código do Bem");
    SpeedButton8 = botao(t, "SpeedButton8");
    DBEdit21 = edit(t, "DBEdit21", "DESCRICAO_BEM", "Descrição");
    PnlPatrimonioGeral = painel(t, "PnlPatrimonioGeral");
    DBEdit22 = edit(PnlPatrimonioGeral, "DBEdit22", "ID_CATEGORIA_BEM", "Categoria do Bem");
    SpeedButton3 = botao(PnlPatrimonioGeral, "SpeedButton3");
    DBEdit25 = edit(PnlPatrimonioGeral, "DBEdit25", "CODIGO_MARCA_BEM", "Marca");
    B_Marca = botao(PnlPatrimonioGeral, "B_Marca");
    DBEdit24 = edit(PnlPatrimonioGeral, "DBEdit24", "CODIGO_MODELO_BEM", "Modelo");
    SpeedButton4 = botao(PnlPatrimonioGeral, "SpeedButton4");
    PnlPatrimonioDepreciacao = painel(t, "PnlPatrimonioDepreciacao");
    DBEdit30 = edit(PnlPatrimonioDepreciacao, "DBEdit30", "VALOR_BASE_DEPRECIACAO_BEM", "Valor Base Depreciação");
    PnlPatrimonioCiap = painel(t, "PnlPatrimonioCiap");
    pcPatrimonio = NovoComponente<TPageControl>(&E, t, "pcPatrimonio");
    tsSeriePlaca = aba(pcPatrimonio, "tsSeriePlaca", "Série e Placa (Registro)");
    TabSheet4 = aba(pcPatrimonio, "TabSheet4", "Depreciação");
    TabSheet5 = aba(pcPatrimonio, "TabSheet5", "Localização");
    tsCiap = aba(pcPatrimonio, "tsCiap", "CIAP");
    TabSheet6 = aba(pcPatrimonio, "TabSheet6", "Complemento");
    TabSheet7 = aba(pcPatrimonio, "TabSheet7", "Agregado");
    DBEdit31 = edit(TabSheet4, "DBEdit31", "TAXA_DEPRECIACAO_BEM", "Taxa Anual");
    DBEdit27 = edit(TabSheet4, "DBEdit27", "VIDA_UTIL_BEM", "Vida Útil");
    // Built by hand and kept in a member because AplicaModo shows and hides this label together
    // with DBEdit32, which appears in mode "T" alone.
    Label43 = NovoComponente<TLabel>(&E, TabSheet4, "Label43");
    Label43->SetCaption("Acumulada");
    DBEdit32 = edit(TabSheet4, "DBEdit32", "VALOR_DEPRECIACAO_ACUMULADA");
    Label43->SetFocusControl(DBEdit32);
    NovoComponente<TLabel>(&E, TabSheet4, "lblTaxaAnualPercentual")->SetCaption("%");
    NovoComponente<TLabel>(&E, TabSheet4, "lblVidaUtilAnos")->SetCaption("ano(s)");
    // The base the depreciation runs on, shown beside its figures.
    auto* valorBase = NovoComponente<TDBText>(&E, TabSheet4, "DBTextValorBase");
    valorBase->SetDataSource(ds);
    valorBase->SetDataField("VALOR_BASE_DEPRECIACAO_BEM");
    NovoComponente<TLabel>(&E, TabSheet4, "lblDBTextValorBase")->SetCaption("Valor Base");
    PageControl3 = NovoComponente<TPageControl>(&E, TabSheet5, "PageControl3");
    TabSheet9 = aba(PageControl3, "TabSheet9", "Objeto Custo");
    TabSheet8 = aba(PageControl3, "TabSheet8", "Geral");
    PnlLocalizacaoObjetoGeral = painel(TabSheet8, "PnlLocalizacaoObjetoGeral");
    DBEdit23 = edit(PnlLocalizacaoObjetoGeral, "DBEdit23", "CODIGO_OBJETO_CUSTO_BEM", "Objeto Custo");
    SpeedButton7 = botao(PnlLocalizacaoObjetoGeral, "SpeedButton7");
    PnlLocGeral = painel(TabSheet8, "PnlLocGeral");
    DBEdit28 = edit(PnlLocGeral, "DBEdit28", "ID_LOCAL_BEM", "Local");
    SpeedButton5 = botao(PnlLocGeral, "SpeedButton5");
    DBEdit33 = edit(PnlLocGeral, "DBEdit33", "RESPONSAVEL_BEM", "Responsável");
    SpeedButton6 = botao(PnlLocGeral, "SpeedButton6");
    DBMemo3 = memo(PnlLocGeral, "DBMemo3", "OBSERVACAO_LOCAL_BEM", "Observações");
    DBMemo2 = memo(TabSheet6, "DBMemo2", "COMPLEMENTO_BEM", "Complemento");
    DBEdit35 = edit(TabSheet7, "DBEdit35", "CODIGO_AGREGADO", "Bem a ser Agregado");
    SpeedButton9 = botao(TabSheet7, "SpeedButton9");

    // The queries use the same database name that ProximoCodigo looks up when it tests for an open
    // transaction.
    auto q = [&](const char* nome, const std::string& sql) {
        auto* x = NovoComponente<TQuery>(&E, nullptr, nome);
        x->DatabaseName = "Data_Base";
        x->SQL.SetText(sql);
        return x;
    };
    // The outer joins keep an asset that lacks a category, brand, model, cost object or place. The
    // aliases matter: DBEdit29Exit copies the columns by name, so renaming one here breaks the
    // copy there. If several assets share the code, the order by id decides that the lowest id is
    // the one copied.
    Q_Bem = q("Q_Bem",
              "SELECT /*PRG# 1757*/ B.ID_BEM, B.DESCRICAO, B.COMPLEMENTO, B.ID_CATEGORIA, B.ID_MARCA_BEM, B.ID_MODELO_BEM,"
              " B.NUMERO_SERIE, B.VALOR_BASE_DEPRECIACAO, B.VIDA_UTIL, B.TAXA_DEPRECIACAO, B.VALOR_DEPRECIACAO_ACUMULADA,"
              " B.CODIGO_OBJETO_CUSTO, B.ID_LOCAL, B.RESPONSAVEL, C.DESCRICAO DESC_CATEGORIA, M.CODIGO_MARCA_BEM,"
              " M.DESCRICAO DESC_MARCA_BEM, MO.CODIGO_MODELO_BEM, MO.DESCRICAO DESC_MODELO_BEM,"
              " O.DESCRICAO DESC_OBJETO_CUSTO, L.DESCRICAO DESC_LOCAL FROM KODRU_FIS.BEM B"
              " LEFT JOIN KODRU_FIS.CATEGORIA C ON C.ID_CATEGORIA = B.ID_CATEGORIA"
              " LEFT JOIN KODRU_FIS.MARCA_BEM M ON M.ID_MARCA_BEM = B.ID_MARCA_BEM"
              " LEFT JOIN KODRU_FIS.MODELO_BEM MO ON MO.ID_MODELO_BEM = B.ID_MODELO_BEM"
              " LEFT JOIN KODRU_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = B.CODIGO_OBJETO_CUSTO"
              " LEFT JOIN KODRU_FIS.LOCAL L ON L.ID_LOCAL = B.ID_LOCAL WHERE B.CODIGO_BEM = :CODIGO_BEM ORDER BY B.ID_BEM");
    Q_Bens = q("Q_Bens", "SELECT /*PRG #1757*/ ID_BEM FROM KODRU_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = :I ORDER BY CODIGO_BEM");
    // The cost object joined as optional: a row without one is still listed, so it can be mended.
    Q_Localizacao_Bem = q("Q_Localizacao_Bem",
                          "SELECT /*PRG #1757*/ L.ID_LOCALIZACAO_BEM, L.SEQUENCIAL_ITEM_ENTRADA, L.CODIGO_OBJETO_CUSTO,"
                          " L.QUANTIDADE, O.DESCRICAO FROM KODRU_FIS.LOCALIZACAO_BEM L LEFT JOIN KODRU_GER.OBJETO_CUSTO O"
                          " ON O.CODIGO_OBJETO_CUSTO = L.CODIGO_OBJETO_CUSTO WHERE L.SEQUENCIAL_ITEM_ENTRADA = :I"
                          " ORDER BY L.ID_LOCALIZACAO_BEM");
    // With cached updates a post or delete stays in memory until it is applied. The AfterPost and
    // AfterDelete handlers below apply it at once, so each row reaches the table as soon as it is
    // posted.
    Q_Localizacao_Bem->CachedUpdates = true;
    Upd_Localizacao_Bem = NovoComponente<TUpdateSQL>(&E, nullptr, "Upd_Localizacao_Bem");
    // DESCRICAO comes from the join and belongs to another table, so none of these statements
    // mentions it. The OLD_ parameters carry the value a column had before the edit, which keeps
    // the where clause on the stored row.
    Upd_Localizacao_Bem->InsertSQL.SetText(
        "INSERT INTO KODRU_FIS.LOCALIZACAO_BEM (ID_LOCALIZACAO_BEM, SEQUENCIAL_ITEM_ENTRADA, CODIGO_OBJETO_CUSTO, QUANTIDADE)"
        " VALUES (:ID_LOCALIZACAO_BEM, :SEQUENCIAL_ITEM_ENTRADA, :CODIGO_OBJETO_CUSTO, :QUANTIDADE)");
    Upd_Localizacao_Bem->ModifySQL.SetText(
        "UPDATE KODRU_FIS.LOCALIZACAO_BEM SET CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, QUANTIDADE = :QUANTIDADE"
        " WHERE ID_LOCALIZACAO_BEM = :OLD_ID_LOCALIZACAO_BEM");
    Upd_Localizacao_Bem->DeleteSQL.SetText("DELETE FROM KODRU_FIS.LOCALIZACAO_BEM WHERE ID_LOCALIZACAO_BEM = :OLD_ID_LOCALIZACAO_BEM");
    Q_Localizacao_Bem->SetUpdateObject(Upd_Localizacao_Bem);
    // ApplyUpdates sends the cached change through the update object, and CommitUpdates then
    // clears the cache; without the second call the same change would still be pending at the next
    // post. The cast holds because the handlers that use this lambda are attached to TQuery
    // objects.
    auto grava = [](TDataSet* d) {
        auto* x = static_cast<TQuery*>(d);
        x->ApplyUpdates();
        x->CommitUpdates();
    };
    // A new location row gets its key from the sequence and its link from the item's current key,
    // so the item must already have its key when the row is inserted. The user fills in the cost
    // object and the quantity.
    Q_Localizacao_Bem->AfterInsert = [this](TDataSet* d) {
        d->FieldByName("ID_LOCALIZACAO_BEM")->SetAsFloat(ProximaSequencia("kodru_fis.sq_localizacao_bem"));
        d->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->SetAsFloat(Chave());
    };
    // The row is written before the footer runs, since the footer sums the table and not the grid;
    // in the other order the sum would miss the row just posted. The delete handler below keeps
    // the same order.
    Q_Localizacao_Bem->AfterPost = [this, grava](TDataSet* d) {
        grava(d);
        RodapeLocalizacao();
    };
    Q_Localizacao_Bem->AfterDelete = [this, grava](TDataSet* d) {
        grava(d);
        RodapeLocalizacao();
    };
    DS_Localizacao_Bem = NovoComponente<TDataSource>(&E, nullptr, "DS_Localizacao_Bem");
    DS_Localizacao_Bem->SetDataSet(Q_Localizacao_Bem);
    cxGrid1 = NovoComponente<TDBGrid>(&E, TabSheet9, "cxGrid1");
    cxGrid1->SetDataSource(DS_Localizacao_Bem);
    b_AdicionaHistorico = NovoComponente<TButton>(&E, TabSheet9, "b_AdicionaHistorico");
    b_AdicionaHistorico->SetCaption("Adiciona");
    b_ExcluiHistorico = NovoComponente<TButton>(&E, TabSheet9, "b_ExcluiHistorico");
    b_ExcluiHistorico->SetCaption("Exclui");
    b_AdicionaHistorico->OnClick = [this](TObject*) { b_AdicionaHistoricoClick(); };
    b_ExcluiHistorico->OnClick = [this](TObject*) { b_ExcluiHistoricoClick(); };

    // SEQ numbers the units by counting the item's rows with an id up to this one: ids 10, 14 and
    // 15 show as 1, 2 and 3. The outer join keeps a unit that has no asset yet, with its asset
    // code empty.
    Q_SeriePlaca = q("Q_SeriePlaca",
                     "SELECT /*PRG #1757*/ I.ID_ITEM_ENTRADA_BEM, I.SEQUENCIAL_ITEM_ENTRADA, I.ID_BEM, I.NUMERO_SERIE,"
                     " I.NUMERO_PLACA_REGISTRO, B.CODIGO_BEM, (SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA_BEM X WHERE X.SEQUENCIAL_ITEM_ENTRADA ="
                     " I.SEQUENCIAL_ITEM_ENTRADA AND X.ID_ITEM_ENTRADA_BEM <= I.ID_ITEM_ENTRADA_BEM) SEQ"
                     " FROM KODRU_MAT.ITEM_ENTRADA_BEM I LEFT JOIN KODRU_FIS.BEM B ON B.ID_BEM = I.ID_BEM"
                     " WHERE I.SEQUENCIAL_ITEM_ENTRADA = :I ORDER BY I.ID_ITEM_ENTRADA_BEM");
    Q_SeriePlaca->CachedUpdates = true;
    UPD_SeriePlaca = NovoComponente<TUpdateSQL>(&E, nullptr, "UPD_SeriePlaca");
    UPD_SeriePlaca->ModifySQL.SetText(
        "UPDATE KODRU_MAT.ITEM_ENTRADA_BEM SET ID_ITEM_ENTRADA_BEM = :ID_ITEM_ENTRADA_BEM, SEQUENCIAL_ITEM_ENTRADA ="
        " :SEQUENCIAL_ITEM_ENTRADA, ID_BEM = :ID_BEM, NUMERO_SERIE = :NUMERO_SERIE, NUMERO_PLACA_REGISTRO ="
        " :NUMERO_PLACA_REGISTRO WHERE ID_ITEM_ENTRADA_BEM = :OLD_ID_ITEM_ENTRADA_BEM");
    UPD_SeriePlaca->InsertSQL.SetText(
        "INSERT INTO KODRU_MAT.ITEM_ENTRADA_BEM (ID_ITEM_ENTRADA_BEM, SEQUENCIAL_ITEM_ENTRADA, ID_BEM, NUMERO_SERIE,"
        " NUMERO_PLACA_REGISTRO) VALUES (:ID_ITEM_ENTRADA_BEM, :SEQUENCIAL_ITEM_ENTRADA, :ID_BEM, :NUMERO_SERIE,"
        " :NUMERO_PLACA_REGISTRO)");
    UPD_SeriePlaca->DeleteSQL.SetText("DELETE FROM KODRU_MAT.ITEM_ENTRADA_BEM WHERE ID_ITEM_ENTRADA_BEM = :OLD_ID_ITEM_ENTRADA_BEM");
    Q_SeriePlaca->SetUpdateObject(UPD_SeriePlaca);
    // Abort raises the silent exception, so inserts and deletes end without a message and the grid
    // can edit existing units but not add or remove them. This also stops the empty row a grid
    // appends when the cursor moves below the last line.
    Q_SeriePlaca->BeforeInsert = [](TDataSet*) { Abort(); };
    Q_SeriePlaca->BeforeDelete = [](TDataSet*) { Abort(); };
    // The link to the item is written again before a post, so an edited unit stays tied to the
    // item on screen.
    Q_SeriePlaca->BeforePost = [this](TDataSet* d) { d->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->SetAsFloat(Chave()); };
    Q_SeriePlaca->AfterPost = grava;
    DS_SeriePlaca = NovoComponente<TDataSource>(&E, nullptr, "DS_SeriePlaca");
    DS_SeriePlaca->SetDataSet(Q_SeriePlaca);
    dbgSeriePlaca = NovoComponente<TDBGrid>(&E, tsSeriePlaca, "dbgSeriePlaca");
    dbgSeriePlaca->SetDataSource(DS_SeriePlaca);
    // One row per unit: the two codes shown, the serial and the plate typed.
    const std::tuple<const char*, const char*, bool> colunasSeriePlaca[] = {
        {"SEQ", "Seq", true}, {"CODIGO_BEM", "Código Bem", true}, {"NUMERO_SERIE", "Número de Série", false},
        {"NUMERO_PLACA_REGISTRO", "Número Placa (Registro)", false}};
    for (const auto& [campo, titulo, somenteLeitura] : colunasSeriePlaca) {
        TColumn* c = dbgSeriePlaca->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
        c->SetReadOnly(somenteLeitura);
    }

    E.TabSheet1->OnEnter = [this](TObject*) { TabSheet1Enter(); };
    DBEdit34->OnEnter = [this](TObject*) { DBEdit34Enter(); };
    DBEdit34->OnExit = [this](TObject*) { DBEdit34Exit(); };
    DBEdit22->OnExit = [this](TObject*) { DBEdit22Exit(); };
    DBEdit31->OnExit = [this](TObject*) { DBEdit31Exit(); };
    DBEdit29->OnExit = [this](TObject*) { DBEdit29Exit(); };
    DBEdit23->OnExit = [this](TObject*) { DBEdit23Exit(); };
    DBEdit25->OnExit = [this](TObject*) { DBEdit25Exit(); };
    DBEdit24->OnExit = [this](TObject*) { DBEdit24Exit(); };
    DBEdit35->OnExit = [this](TObject*) { DBEdit35Exit(); };
    DBEdit28->OnExit = [this](TObject*) {
        if (!Nulo("ID_LOCAL_BEM"))
            Define("DESC_LOCAL", BuscaValor("KODRU_FIS.LOCAL", "DESCRICAO", "ID_LOCAL", "", Item()->FieldByName("ID_LOCAL_BEM")->Value()));
    };
    // The units are loaded when their page is chosen, which picks up rows created by a save since
    // the last visit.
    pcPatrimonio->OnChange = [this](TObject*) {
        if (pcPatrimonio->ActivePage() == tsSeriePlaca) AbreSeriePlaca();
    };

    // The look-up family: the button focuses its field, lists, writes the choice and runs the
    // field's exit; F3 in the field clicks the button.
    auto familia = [this](TButton* b, TDBEdit* e, std::function<std::string()> sql, int resultado, int padrao,
                          const char* campo, std::function<void()> saida) {
        // A cancelled or empty search leaves the row untouched and does not even put it in edit
        // mode. Writing the field from code does not run its exit event, so saida is called by
        // hand; without it the ids and descriptions would still belong to the previous choice.
        b->OnClick = [this, e, sql, resultado, padrao, campo, saida](TObject*) {
            Foca(e);
            Variant v = F_PesquisaGlobal2->Open(sql(), resultado, padrao, 1, pgWordSearch);
            if (v.IsNullOrEmpty()) return;
            if (!Editando()) Item()->Edit();
            Define(campo, v);
            if (saida) saida();
        };
        // The key code is F3. The test on Enabled keeps the shortcut from opening a look-up that
        // AplicaModo has locked, such as the asset search once a code is set.
        e->OnKeyDown = [b](TObject*, Word& Key, TShiftState) {
            if (Key == 114 && b->Enabled()) b->Click();
        };
    };
    // Assets with a write-off date are left out of both the asset search and the aggregate search.
    auto bens = [] {
        return std::string("SELECT /*PRG #1757*/ DESCRICAO \"Descrição\", CODIGO_BEM \"Código\" FROM KODRU_FIS.BEM"
                           " WHERE DATA_BAIXA IS NULL");
    };
    // Only numbers of the row itself reach the statements below, never typed text.
    auto numero = [this](const char* c) { return FloatToStr(N(c)); };
    familia(SpeedButton8, DBEdit29, bens, 2, 1, "CODIGO_BEM", [this] { DBEdit29Exit(); });
    familia(SpeedButton9, DBEdit35, bens, 2, 1, "CODIGO_AGREGADO", [this] { DBEdit35Exit(); });
    familia(SpeedButton7, DBEdit23,
            [] { return std::string(SqlObjetosCustoAtivos); },
            2, 1, "CODIGO_OBJETO_CUSTO_BEM", [this] { DBEdit23Exit(); });
    // Whether DBEdit23 is enabled tells which mode is on. If it is, the places of the one cost
    // object on the row are listed; with object 12 the filter reads "CODIGO_OBJETO_CUSTO IS NULL
    // OR CODIGO_OBJETO_CUSTO = 12". If it is not, the item's cost objects sit in the location
    // rows, so the places of all those objects are listed. A place without a cost object appears
    // in both cases.
    familia(SpeedButton5, DBEdit28,
            [this, numero] {
                std::string sql = "SELECT DESCRICAO \"Local\", ID_LOCAL \"Código\" FROM KODRU_FIS.LOCAL WHERE (CODIGO_OBJETO_CUSTO IS NULL OR ";
                if (DBEdit23->Enabled())
                    sql += "CODIGO_OBJETO_CUSTO = " + numero("CODIGO_OBJETO_CUSTO_BEM") + ")";
                else
                    sql += "CODIGO_OBJETO_CUSTO IN (SELECT L.CODIGO_OBJETO_CUSTO FROM KODRU_FIS.LOCALIZACAO_BEM L"
                           " WHERE L.SEQUENCIAL_ITEM_ENTRADA = " + numero("SEQUENCIAL_ITEM_ENTRADA") + "))";
                return sql;
            },
            2, 1, "ID_LOCAL_BEM", [this] { DBEdit28->OnExit(DBEdit28); });
    familia(SpeedButton6, DBEdit33,
            [] { return std::string("SELECT CODIGO_FUNCIONARIO \"Código\", NOME \"Nome\" FROM KODRU_RH.FUNCIONARIO"); }, 2, 2,
            "RESPONSAVEL_BEM", nullptr);
    familia(SpeedButton3, DBEdit22,
            [] { return std::string("SELECT ID_CATEGORIA \"Categoria\", DESCRICAO \"Descrição\" FROM KODRU_FIS.CATEGORIA"); }, 1, 2,
            "ID_CATEGORIA_BEM", [this] { DBEdit22Exit(); });
    familia(B_Marca, DBEdit25,
            [] { return std::string("SELECT CODIGO_MARCA_BEM \"Código\", DESCRICAO \"Marca\" FROM KODRU_FIS.MARCA_BEM"); }, 1, 2,
            "CODIGO_MARCA_BEM", [this] { DBEdit25Exit(); });
    // The models are limited to the brand's internal id, which DBEdit25Exit fills from the typed
    // brand code. The brand therefore has to be settled before the model is searched.
    familia(SpeedButton4, DBEdit24,
            [numero] {
                return "SELECT CODIGO_MODELO_BEM \"Código\", DESCRICAO \"Modelo\" FROM KODRU_FIS.MODELO_BEM WHERE ID_MARCA_BEM = " +
                       numero("ID_MARCA_BEM");
            },
            1, 2, "CODIGO_MODELO_BEM", [this] { DBEdit24Exit(); });

    // A cost object typed or chosen in the location grid shows its description (active ones).
    Q_Localizacao_Bem->AfterOpen = [this](TDataSet* d) {
        d->FieldByName("CODIGO_OBJETO_CUSTO")->OnChange = [d](TField* f) {
            if (d->State() != dsEdit && d->State() != dsInsert) return;
            d->FieldByName("DESCRICAO")->SetValue(
                f->Value().IsNullOrEmpty() ? Variant::Null()
                                           : BuscaValor("KODRU_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO", "ATIVO = 1", f->Value()));
        };
    };
    const std::tuple<const char*, const char*, bool> colunas[] = {
        {"CODIGO_OBJETO_CUSTO", "Objeto Custo", false}, {"DESCRICAO", "Descrição", true}, {"QUANTIDADE", "Quantidade", false}};
    for (const auto& [campo, titulo, somenteLeitura] : colunas) {
        TColumn* c = cxGrid1->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
        c->SetReadOnly(somenteLeitura);
    }
    // Index 0 is the cost object because it comes first in the list above; if the columns are
    // reordered, this index has to follow. The two grid handlers below go by the field name and do
    // not depend on the position.
    cxGrid1->Columns()->Items(0)->SetButtonStyle(cbsEllipsis);
    // The selected field can be null, for example while the grid has no open data, hence the test
    // before its name is read.
    auto naColunaObjeto = [this] {
        TField* f = cxGrid1->SelectedField();
        return f && SameText(f->FieldName, "CODIGO_OBJETO_CUSTO");
    };
    cxGrid1->OnEditButtonClick = [this, naColunaObjeto](TObject*) {
        if (naColunaObjeto()) PesquisaObjetoCustoLinha();
    };
    cxGrid1->OnKeyDown = [this, naColunaObjeto](TObject*, Word& Key, TShiftState) {
        if (Key == VK_F3 && naColunaObjeto()) PesquisaObjetoCustoLinha();
    };
    PopupMenu4 = NovoComponente<TPopupMenu>(&E, nullptr, "PopupMenu4");
    MenuItem1 = NovoItemMenu(&E, PopupMenu4, "MenuItem1", "Adiciona", "Insert");
    MenuItem1->OnClick = [this](TObject*) { b_AdicionaHistorico->Click(); };
    MenuItem2 = NovoItemMenu(&E, PopupMenu4, "MenuItem2", "Exclui", "Ctrl+Delete");
    MenuItem2->OnClick = [this](TObject*) { b_ExcluiHistorico->Click(); };
    cxGrid1->SetPopupMenu(PopupMenu4);
}

// True for a controlled category whose operation is "A" or "T", the two modes in which the item
// creates assets of its own. In a controlled category with another operation, the item refers to
// an existing asset through CODIGO_BEM.
bool TPatrimonioItem::ModoAT() const {
    return controle_patrimonial == 1 && (vOperacaoControlePatrimonial == "A" || vOperacaoControlePatrimonial == "T");
}

// Sets the tab up from the category and the current row, so it has to run again when either
// changes. Broad choices come first and are narrowed further down: the depreciation tab, for one,
// is shown for "A" and "T" and then hidden again if the item does not calculate depreciation.
void TPatrimonioItem::AplicaModo() {
    TQuery* c = F.Q_Categoria;
    const bool tem = c->Active() && !c->IsEmpty();
    controle_patrimonial = tem ? static_cast<int>(Num(c->FieldByName("CONTROLE_PATRIMONIAL")->Value())) : 0;
    vOperacaoControlePatrimonial = controle_patrimonial == 1 && tem ? c->FieldByName("OPERACAO_CONTROLE_PATRIMONIAL")->AsString().substr(0, 1) : "";
    // Old and new start out equal, so later comparisons measure the change since this call.
    // DBEdit34Exit compares the codes, and Base_Depreciacao_Bem compares the unit value and the
    // CIAP base.
    codBemOld = codBemNew = T("CODIGO_BEM_INICIAL");
    valor_unitario_Old = valor_unitario_new = N("VALOR_UNITARIO_ITEM");
    valorBaseCiapOld = valorBaseCiapNew = N("VALOR_BASE_CIAP_BEM");
    // Without asset control the whole tab is hidden and the method stops here. The controls inside
    // keep their last state, which the next call with a controlled category sets again.
    if (controle_patrimonial != 1) {
        F.TabSheet1->SetTabVisible(false);
        TabSheet7->SetTabVisible(false);
        TabSheet9->SetTabVisible(false);
        vOperacaoControlePatrimonial.clear();
        return;
    }
    F.TabSheet1->SetTabVisible(true);
    const std::string m = vOperacaoControlePatrimonial;
    const bool at = m == "A" || m == "T";
    DBEdit34->SetVisible(at);
    DBEdit29->SetVisible(!at);
    SpeedButton8->SetVisible(!at);
    DBEdit21->SetReadOnly(!at);
    DBEdit21->SetColor(at ? clWindow : clMenu);
    PnlPatrimonioGeral->SetVisible(at);
    TabSheet4->SetTabVisible(at);
    PnlPatrimonioDepreciacao->SetVisible(at);
    Label43->SetVisible(m == "T");
    DBEdit32->SetVisible(m == "T");
    // There is one field for the asset to aggregate to, so the page is offered in mode "A" for a
    // quantity of exactly 1; a quantity of 3 hides it.
    TabSheet7->SetTabVisible(m == "A" && N("QUANTIDADE_CONVERSAO") == 1);
    TabSheet9->SetTabVisible(at);
    PnlLocalizacaoObjetoGeral->SetVisible(!at);
    DBEdit23->SetEnabled(!at);
    SpeedButton7->SetEnabled(!at);
    tsSeriePlaca->SetTabVisible(at);
    tsCiap->SetTabVisible(at);
    PnlPatrimonioCiap->SetVisible(at);
    if (at) {
        pcPatrimonio->SetActivePageIndex(0);
        // The first code can be typed as long as the row has none. Once it is stored, the field is
        // locked and greyed the next time the mode is applied.
        const bool livre = Nulo("CODIGO_BEM_INICIAL");
        DBEdit34->SetEnabled(livre);
        DBEdit34->SetColor(livre ? clWindow : clMenu);
        if (PnlPatrimonioGeral->Visible()) {
            if (N("CALCULAR_DEPRECIACAO") == 1) {
                TabSheet4->SetTabVisible(true);
                // A category with its own rate dictates rate and useful life, so both edits are
                // locked; a rate of 0 leaves them open for typing. DBEdit22Exit applies the same
                // rule when the category is changed by hand, and the two places should stay in
                // step.
                const double taxa = Num(Valor("SELECT TAXA_DEPRECIACAO FROM KODRU_FIS.CATEGORIA WHERE ID_CATEGORIA = :C",
                                              {{"C", Variant(N("ID_CATEGORIA_BEM"))}}));
                for (TDBEdit* e : {DBEdit27, DBEdit31}) {
                    e->SetEnabled(taxa == 0);
                    e->SetColor(taxa == 0 ? clWindow : clMenu);
                }
            } else {
                TabSheet4->SetTabVisible(false);
                PnlPatrimonioDepreciacao->SetVisible(false);
            }
        }
        AbreListas();
    } else {
        // The same lock for the other modes: once an asset is chosen, neither its code nor its
        // search button can be used.
        const bool livre = Nulo("CODIGO_BEM");
        DBEdit29->SetEnabled(livre);
        SpeedButton8->SetEnabled(livre);
    }
    if (TabSheet9->TabVisible()) PageControl3->SetActivePage(TabSheet9);
}

// Entering the tab on a new item saves the item first, so that it exists before location and unit
// rows refer to it. This happens only if the five main asset fields are all empty; a single filled
// one ends the method. If the save leaves the row in browse state, it is reopened for editing so
// the user can go on typing.
void TPatrimonioItem::TabSheet1Enter() {
    if (controle_patrimonial != 1 || !Item() || Item()->State() != dsInsert) return;
    for (const char* c : {"CODIGO_BEM_INICIAL", "DESCRICAO_BEM", "ID_CATEGORIA_BEM", "CODIGO_MARCA_BEM", "CODIGO_MODELO_BEM"})
        if (!Nulo(c)) return;
    F.Grava();
    if (Item()->State() == dsBrowse) Item()->Edit();
}

// MAX over an empty table returns one row holding null, which is passed on as nullopt so that
// ProximoCodigoBem can tell "no asset yet" from a real code. Outside a transaction nothing is
// locked and the number is just a proposal, which is why GerarBem checks the code again.
double TPatrimonioItem::ProximoCodigo() {
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    // Inside a save, the register stays locked until it ends, so no one else takes the code.
    if (db && db->InTransaction()) Executa("LOCK TABLE KODRU_FIS.BEM IN EXCLUSIVE MODE");
    Variant m = Valor("SELECT MAX(CODIGO_BEM) FROM KODRU_FIS.BEM");
    return ProximoCodigoBem(m.IsNullOrEmpty() ? std::nullopt : std::optional<double>(m.AsFloat()));
}

// An empty field is offered the next code on entry. If the row is not in edit mode the number is
// dropped. codBemOld is left alone, so the exit handler sees the proposed code as a change.
void TPatrimonioItem::DBEdit34Enter() {
    if (Trim(DBEdit34->Text()).empty()) {
        const double c = ProximoCodigo();
        if (Editando()) Define("CODIGO_BEM_INICIAL", c);
    }
    codBemNew = T("CODIGO_BEM_INICIAL");
}

// Refuses a code already used by an asset of the same company that came from another item. Assets
// of this item do not count, or returning to the field after they were created would be refused.
// NVL turns a missing item into -1: for item 500 an asset without an item gives -1 <> 500 and is
// counted, while a plain null comparison would skip it.
void TPatrimonioItem::DBEdit34Exit() {
    codBemNew = Trim(DBEdit34->Text());
    if (!codBemNew.empty()) {
        double n = Num(Valor("SELECT COUNT(*) FROM KODRU_FIS.BEM WHERE CODIGO_BEM = :C AND NVL(SEQUENCIAL_ITEM_ENTRADA, -1) <> :I"
                             " AND CODIGO_EMPRESA = :E",
                             {{"C", Variant(StrToFloatDef(codBemNew, -1))}, {"I", Variant(Chave())}, {"E", Variant(N("CODIGO_EMPRESA"))}}));
        if (n > 0) {
            // Focus goes back to the field before Abort, which ends the handler at this point, so
            // a duplicate code does not reach the save below.
            MessageDlg("O Código do Bem informado já existe! Por favor verifique", mtInformation, {mbOK});
            Foca(DBEdit34);
            Abort();
        }
    }
    // A changed code on an existing item is saved at once and the units are read again, since
    // their list shows asset codes. A new item, still in insert state, is not saved here.
    if (codBemOld != codBemNew && Item()->State() == dsEdit) {
        GravaItemSemEventos();
        AbreSeriePlaca();
    }
}

// An unknown category blanks the description and counts as one without depreciation. That also
// guards the rate below: r[0] is read there only when calcula is 1, which requires a row.
void TPatrimonioItem::DBEdit22Exit() {
    if (!Editando() || Nulo("ID_CATEGORIA_BEM")) return;
    auto r = Linhas("SELECT CALCULAR_DEPRECIACAO, TAXA_DEPRECIACAO, DESCRICAO FROM KODRU_FIS.CATEGORIA WHERE ID_CATEGORIA = :C",
                    {{"C", Item()->FieldByName("ID_CATEGORIA_BEM")->Value()}});
    Define("DESC_CATEGORIA", r.empty() ? Variant(std::string()) : r[0][2]);
    const double calcula = r.empty() ? 0 : Num(r[0][0]);
    Define("CALCULAR_DEPRECIACAO", calcula);
    if (calcula != 1) {
        TabSheet4->SetTabVisible(false);
        return;
    }
    TabSheet4->SetTabVisible(true);
    const double taxa = Num(r[0][1]);
    // The category's rate replaces whatever the item had, and the useful life is derived from it.
    // With a rate of 0 both typed values stay.
    if (taxa != 0) {
        Define("TAXA_DEPRECIACAO_BEM", taxa);
        Define("VIDA_UTIL_BEM", VidaUtil(taxa));
    }
    for (TDBEdit* e : {DBEdit27, DBEdit31}) {
        e->SetEnabled(taxa == 0);
        e->SetColor(taxa == 0 ? clWindow : clMenu);
    }
}

void TPatrimonioItem::DBEdit31Exit() {
    if (Editando()) Define("VIDA_UTIL_BEM", VidaUtil(N("TAXA_DEPRECIACAO_BEM")));
}

// Copies the asset found by its code onto the item row. If there is no such asset, or the row is
// not being edited, nothing on the item changes. Otherwise the values on the item are overwritten,
// also by nulls where the asset has no value.
void TPatrimonioItem::DBEdit29Exit() {
    if (Nulo("CODIGO_BEM")) return;
    Q_Bem->Close();
    Q_Bem->ParamByName("CODIGO_BEM")->SetValue(Item()->FieldByName("CODIGO_BEM")->Value());
    Q_Bem->Open();
    if (Q_Bem->IsEmpty() || !Editando()) return;
    // The left name is a column of Q_Bem and the right one the item's field. A new pair needs its
    // column added to that query as well.
    const std::pair<const char*, const char*> copia[] = {
        {"DESCRICAO", "DESCRICAO_BEM"}, {"ID_BEM", "ID_BEM"}, {"COMPLEMENTO", "COMPLEMENTO_BEM"},
        {"ID_CATEGORIA", "ID_CATEGORIA_BEM"}, {"ID_MARCA_BEM", "ID_MARCA_BEM"}, {"ID_MODELO_BEM", "ID_MODELO_BEM"},
        {"NUMERO_SERIE", "NUMERO_SERIE_BEM"}, {"VALOR_BASE_DEPRECIACAO", "VALOR_BASE_DEPRECIACAO_BEM"},
        {"VIDA_UTIL", "VIDA_UTIL_BEM"}, {"TAXA_DEPRECIACAO", "TAXA_DEPRECIACAO_BEM"},
        {"VALOR_DEPRECIACAO_ACUMULADA", "VALOR_DEPRECIACAO_ACUMULADA"}, {"CODIGO_OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO_BEM"},
        {"ID_LOCAL", "ID_LOCAL_BEM"}, {"RESPONSAVEL", "RESPONSAVEL_BEM"}, {"DESC_CATEGORIA", "DESC_CATEGORIA"},
        {"CODIGO_MARCA_BEM", "CODIGO_MARCA_BEM"}, {"DESC_MARCA_BEM", "DESC_MARCA_BEM"},
        {"CODIGO_MODELO_BEM", "CODIGO_MODELO_BEM"}, {"DESC_MODELO_BEM", "DESC_MODELO_BEM"},
        {"DESC_OBJETO_CUSTO", "DESC_OBJETO_CUSTO"}, {"DESC_LOCAL", "DESC_LOCAL"}};
    for (const auto& [de, para] : copia) Define(para, Q_Bem->FieldByName(de)->Value());
}

void TPatrimonioItem::DBEdit23Exit() {
    if (Nulo("CODIGO_OBJETO_CUSTO_BEM")) return;
    Define("DESC_OBJETO_CUSTO", BuscaValor("KODRU_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO", "ATIVO = 1",
                                           Item()->FieldByName("CODIGO_OBJETO_CUSTO_BEM")->Value()));
}

// Users type the brand's code, but models are linked by its internal id, so both id and
// description are looked up here. DBEdit24Exit and the model search depend on this id.
void TPatrimonioItem::DBEdit25Exit() {
    if (Nulo("CODIGO_MARCA_BEM")) return;
    Variant c = Item()->FieldByName("CODIGO_MARCA_BEM")->Value();
    Define("ID_MARCA_BEM", BuscaValor("KODRU_FIS.MARCA_BEM", "ID_MARCA_BEM", "CODIGO_MARCA_BEM", "", c));
    Define("DESC_MARCA_BEM", BuscaValor("KODRU_FIS.MARCA_BEM", "DESCRICAO", "CODIGO_MARCA_BEM", "", c));
}

// A model code is looked up within its brand, so nothing happens until the brand's id is known. A
// code that does not exist for that brand clears both the model's id and its description, so the
// row keeps no mismatched model.
void TPatrimonioItem::DBEdit24Exit() {
    if (Nulo("CODIGO_MODELO_BEM") || Nulo("ID_MARCA_BEM")) return;
    // The brand bound, never spliced into the statement.
    auto r = Linhas("SELECT ID_MODELO_BEM, DESCRICAO FROM KODRU_FIS.MODELO_BEM WHERE CODIGO_MODELO_BEM = :C AND ID_MARCA_BEM = :M",
                    {{"C", Item()->FieldByName("CODIGO_MODELO_BEM")->Value()}, {"M", Item()->FieldByName("ID_MARCA_BEM")->Value()}});
    Define("ID_MODELO_BEM", r.empty() ? Variant::Null() : r[0][0]);
    Define("DESC_MODELO_BEM", r.empty() ? Variant::Null() : r[0][1]);
}

void TPatrimonioItem::DBEdit35Exit() { AgregadoLinha(TLinhaItem(Item(), Cabecalho())); }

// Any one of four changes counts: unit value, quantity, CIAP base or average unit cost. The old
// and new values of the quantity and the cost are kept in F, so they must be up to date before
// this is called.
void TPatrimonioItem::Base_Depreciacao_Bem() {
    const bool mudou = valor_unitario_Old != valor_unitario_new || F.quantidade_Old != F.quantidade_new ||
                       valorBaseCiapOld != valorBaseCiapNew || F.Custo_medio_unit_old != F.Custo_medio_unit_new;
    BaseDepreciacaoLinha(TLinhaItem(Item(), Cabecalho()), {controle_patrimonial, vOperacaoControlePatrimonial}, mudou);
}

// Has work to do in modes "A" and "T" alone. An item whose description, category, brand and model
// are all blank is skipped as well, unless it is marked to generate CIAP. Skipping returns true,
// so the caller cannot tell it from a finished run.
bool TPatrimonioItem::GerarBem() {
    if (!ModoAT()) return true;
    bool vazio = true;
    for (TDBEdit* e : {DBEdit21, DBEdit22, DBEdit25, DBEdit24}) vazio = vazio && Trim(e->Text()).empty();
    if (vazio && N("GERAR_CIAP_BEM") != 1) return true;
    const Variant item(Chave());
    Executa("BEGIN KODRU_MAT.PKG_ITEM_ENTRADA.GERA_ITEM_ENTRADA_BEM(SEQUENCIAL_ITEM_ENTRADA => :I, QUANTIDADE_NEW => :Q); END;",
            {{"I", item}, {"Q", Variant(N("QUANTIDADE_UND"))}});
    Executa("BEGIN KODRU_MAT.PKG_ITEM_ENTRADA.EXCLUIR_BEM(SEQUENCIAL_ITEM_ENTRADA => :I); END;", {{"I", item}});
    // A blank or non-numeric code is checked as -1. INCLUIR_BEM is called from here only if the
    // code belongs to an asset of another item, for instance one saved since the code was
    // proposed; a fresh code is then taken.
    const double cod = StrToFloatDef(codBemNew, -1);
    if (Num(Valor("SELECT COUNT(*) FROM KODRU_FIS.BEM WHERE CODIGO_BEM = :C AND NVL(SEQUENCIAL_ITEM_ENTRADA, -1) <> :I",
                  {{"C", Variant(cod)}, {"I", item}})) > 0) {
        // Inside a transaction this call locks the asset table, and the lock lasts through
        // INCLUIR_BEM, so the new code cannot be taken in between.
        const double novo = ProximoCodigo();
        codBemNew = FloatToStr(novo);
        auto v = [this](const char* c) { return Item()->FieldByName(c)->Value(); };
        auto t = [this](const char* c) { return Variant(T(c)); };
        // The arguments are positional, so the order of the names in this text has to match the
        // procedure, while the list below ties each name to its value. Some names differ from the
        // field they take: QUANTIDADE is filled from QUANTIDADE_UND and VALOR_BASE_CIAP from
        // VALOR_BASE_CIAP_BEM.
        Executa("BEGIN KODRU_MAT.PKG_ITEM_ENTRADA.INCLUIR_BEM(:SEQUENCIAL_NOTA_ENTRADA, :QUANTIDADE, :SEQUENCIAL_ITEM_ENTRADA,"
                " :DESCRICAO_BEM, :COMPLEMENTO_BEM, :ID_CATEGORIA_BEM, :ID_MARCA_BEM, :ID_MODELO_BEM, :VALOR_TOTAL,"
                " :VALOR_BASE_DEPRECIACAO_BEM, :VIDA_UTIL_BEM, :TAXA_DEPRECIACAO_BEM, :VALOR_DEPRECIACAO_ACUMULADA,"
                " :CODIGO_OBJETO_CUSTO_BEM, :ID_LOCAL_BEM, :RESPONSAVEL_BEM, :ID_BEM, :OBSERVACAO_LOCAL_BEM, :CODIGO_BEM_INICIAL,"
                " :VALOR_BASE_CIAP, :CREDITA_PIS, :ALIQUOTA_PIS, :CREDITA_COFINS, :ALIQUOTA_COFINS, :ID_AGREGADO,"
                " :NUMERO_PARCELA_CIAP_BEM, :VALOR_ORIGINAL_CIAP_BEM); END;",
                {{"SEQUENCIAL_NOTA_ENTRADA", v("SEQUENCIAL_NOTA_ENTRADA")}, {"QUANTIDADE", v("QUANTIDADE_UND")},
                 {"SEQUENCIAL_ITEM_ENTRADA", item}, {"DESCRICAO_BEM", v("DESCRICAO_BEM")},
                 {"COMPLEMENTO_BEM", v("COMPLEMENTO_BEM")}, {"ID_CATEGORIA_BEM", v("ID_CATEGORIA_BEM")},
                 {"ID_MARCA_BEM", v("ID_MARCA_BEM")}, {"ID_MODELO_BEM", v("ID_MODELO_BEM")},
                 {"VALOR_TOTAL", v("VALOR_UNITARIO_ITEM")}, {"VALOR_BASE_DEPRECIACAO_BEM", v("VALOR_BASE_DEPRECIACAO_BEM")},
                 {"VIDA_UTIL_BEM", v("VIDA_UTIL_BEM")}, {"TAXA_DEPRECIACAO_BEM", v("TAXA_DEPRECIACAO_BEM")},
                 {"VALOR_DEPRECIACAO_ACUMULADA", v("VALOR_DEPRECIACAO_ACUMULADA")},
                 {"CODIGO_OBJETO_CUSTO_BEM", t("CODIGO_OBJETO_CUSTO_BEM")}, {"ID_LOCAL_BEM", t("ID_LOCAL_BEM")},
                 {"RESPONSAVEL_BEM", t("RESPONSAVEL_BEM")}, {"ID_BEM", v("ID_BEM")},
                 {"OBSERVACAO_LOCAL_BEM", v("OBSERVACAO_LOCAL_BEM")}, {"CODIGO_BEM_INICIAL", Variant(novo)},
                 {"VALOR_BASE_CIAP", v("VALOR_BASE_CIAP_BEM")}, {"CREDITA_PIS", v("CREDITA_PIS")},
                 {"ALIQUOTA_PIS", v("ALIQUOTA_PIS")}, {"CREDITA_COFINS", v("CREDITA_COFINS")},
                 {"ALIQUOTA_COFINS", v("ALIQUOTA_COFINS")}, {"ID_AGREGADO", t("ID_AGREGADO")},
                 {"NUMERO_PARCELA_CIAP_BEM", v("NUMERO_PARCELA_CIAP_BEM")},
                 {"VALOR_ORIGINAL_CIAP_BEM", v("VALOR_ORIGINAL_CIAP_BEM")}});
        // The replacement code goes back to the row if it is being edited; codBemNew holds it in
        // either case.
        if (Editando()) Define("CODIGO_BEM_INICIAL", novo);
    }
    AbreSeriePlaca();
    return true;
}

void TPatrimonioItem::atualizaDadosBemPatrimonio() { AtualizaBemPatrimonioLinha(TLinhaItem(Item(), Cabecalho())); }

// ---------------------------------------------------------------- locations and units

void TPatrimonioItem::AbreListas() {
    // The query is closed first so that the new key takes effect when it is opened again. The
    // total is then read afresh, which keeps qtde_objeto in line with the item on screen.
    Q_Localizacao_Bem->Close();
    Q_Localizacao_Bem->ParamByName("I")->SetAsFloat(Chave());
    Q_Localizacao_Bem->Open();
    qtde_objeto = SomaLocalizacao();
}

// An item being edited is saved before a location is added, because the new row refers to its key;
// the item then returns to edit mode. Insert fires the AfterInsert handler, which fills that key.
void TPatrimonioItem::b_AdicionaHistoricoClick() {
    if (Editando()) {
        F.Grava();
        if (Item()->State() == dsBrowse) Item()->Edit();
    }
    if (!Q_Localizacao_Bem->Active()) AbreListas();
    Foca(cxGrid1);
    Q_Localizacao_Bem->Insert();
}

// The item is saved before the question is asked, so answering no keeps the location row but the
// item's changes are already stored. On yes, the AfterDelete handler removes the row from the
// table and updates the total.
void TPatrimonioItem::b_ExcluiHistoricoClick() {
    if (Editando()) {
        F.Grava();
        if (Item()->State() == dsBrowse) Item()->Edit();
    }
    if (!Q_Localizacao_Bem->Active() || Q_Localizacao_Bem->IsEmpty()) return;
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo) != mrYes) return;
    Q_Localizacao_Bem->Delete();
}

void TPatrimonioItem::PesquisaObjetoCustoLinha() {
    if (!Q_Localizacao_Bem->Active()) return;
    Variant v = F_PesquisaGlobal2->Open(SqlObjetosCustoAtivos, 2, 1, 1, pgWordSearch);
    if (v.IsNullOrEmpty()) return;
    // The search runs before this point, so cancelling it leaves no blank row behind. A row
    // already being edited is reused; otherwise an empty grid gets a new row and a filled one has
    // its current row edited.
    if (Q_Localizacao_Bem->State() != dsEdit && Q_Localizacao_Bem->State() != dsInsert) {
        if (Q_Localizacao_Bem->IsEmpty()) Q_Localizacao_Bem->Insert(); else Q_Localizacao_Bem->Edit();
    }
    // The field's change handler fills the description.
    Q_Localizacao_Bem->FieldByName("CODIGO_OBJETO_CUSTO")->SetValue(v);
}

// Sums the table and not the grid, so a row still being typed is not counted until it is posted.
// NVL gives 0 for an item without locations.
double TPatrimonioItem::SomaLocalizacao() {
    return Num(Valor("SELECT NVL(SUM(QUANTIDADE), 0) FROM KODRU_FIS.LOCALIZACAO_BEM WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
                     {{"I", Variant(Chave())}}));
}

// This is a warning and not a block, as the row is already in the table when it runs. With a
// quantity of 10 and rows of 6 and 5, the sum of 11 brings up the message and both rows stay.
void TPatrimonioItem::RodapeLocalizacao() {
    qtde_objeto = SomaLocalizacao();
    if (qtde_objeto > 0 && qtde_objeto > N("QUANTIDADE_CONVERSAO")) {
        MessageDlg("A soma das quantidades não poderá ultrapassar a quantidade Compra do Item da Nota! ", mtError, {mbOK});
        Foca(cxGrid1);
    }
}

// Assigns the item's assets to the cost objects of its location rows. The two sort orders,
// locations by id and assets by code, fix the input of DistribuiBens and so make the result
// repeatable. A location without a cost object is left out, and a missing quantity counts as 0.
void TPatrimonioItem::EntregaBens() {
    auto linhas = Linhas("SELECT L.CODIGO_OBJETO_CUSTO, NVL(L.QUANTIDADE, 0) FROM KODRU_FIS.LOCALIZACAO_BEM L"
                         " WHERE L.SEQUENCIAL_ITEM_ENTRADA = :I AND L.CODIGO_OBJETO_CUSTO IS NOT NULL ORDER BY L.ID_LOCALIZACAO_BEM",
                         {{"I", Variant(Chave())}});
    auto bens = Linhas("SELECT ID_BEM FROM KODRU_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = :I ORDER BY CODIGO_BEM",
                       {{"I", Variant(Chave())}});
    std::vector<TLocalizacao> l;
    for (const auto& r : linhas) l.push_back({Num(r[0]), Num(r[1])});
    auto destino = DistribuiBens(l, bens.size());
    // destino is read by the asset's index, so it needs one entry per asset. An asset with an
    // empty entry keeps the cost object it already has.
    for (size_t i = 0; i < bens.size(); ++i)
        if (destino[i])
            Executa("UPDATE /*PRG #1757*/ KODRU_FIS.BEM SET CODIGO_OBJETO_CUSTO = :O WHERE ID_BEM = :B",
                    {{"O", Variant(*destino[i])}, {"B", bens[i][0]}});
}

// An empty list while the item is being edited leads to one save and one more read, in case the
// save brings the unit rows into being. There is no further retry, so an item that still has no
// units shows an empty grid.
void TPatrimonioItem::AbreSeriePlaca() {
    auto abre = [this] {
        Q_SeriePlaca->Close();
        Q_SeriePlaca->ParamByName("I")->SetAsFloat(Chave());
        Q_SeriePlaca->Open();
    };
    abre();
    if (Q_SeriePlaca->IsEmpty() && Editando()) {
        GravaItemSemEventos();
        abre();
    }
    // With the status "F" the serials and plates can be viewed but not typed. The flag is set on
    // each load, so it follows the invoice on screen.
    dbgSeriePlaca->SetReadOnly(TC("SITUACAO") == "F");
}
