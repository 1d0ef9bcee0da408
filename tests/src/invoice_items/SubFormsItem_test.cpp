// The item editor's sub-forms on an ERP database: cost lines against the item's balance and the
// unified chart, a removed line giving its trip expenses back inside the removal, the trip
// picker's lines and links written together, the trip line's trip check; the assets numbered
// and handed out over their places, the location grid's cost-object search; CIAP parcels to the
// cent with their months and the copy put back on "No"; batches checked and totalled in the
// stock unit; import additions.

#include <gtest/gtest.h>

#include "platform/data/DBTables.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/invoice_items/ItemEntrada.h"
#include "src/invoice_items/RegrasSubItem.h"
#include "src/invoice_items/U_NotaEntradaDetalheItemAdicao_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Ciap.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Despesa_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Distribuicao.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Lote.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Patrimonio.h"
#include "tests/support/ErpDb.h"

using namespace vs::ui;
using vs::test::Row;

namespace {

// Gives a test a seeded database and an item editor built on it without being shown. The seed is
// one open invoice (100) with one item (900); tests add rows of their own before opening the item
// or a sub-form.
class SubForms : public UiTest {
protected:
    vs::test::ErpDb erp;
    // Declared before db because db only borrows this session's handle: members are destroyed in
    // reverse order, so the session outlives its user even without TearDown.
    std::unique_ptr<vs::erpdb::Session> session;
    // Created without an owner, so this pointer frees it; the queries belong to editor instead.
    std::unique_ptr<TDatabase, TComponentFree> db;
    TForm* editor = nullptr;
    TQuery* Q_Nota_Entrada = nullptr;
    TQuery* Q_Item_Entrada = nullptr;
    TDataSource* DS_Item_Entrada = nullptr;
    TF_Nota_Entrada_Detalhe_Item_Novo* f = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Sul"}});
        // A second company gives tests an owner for accounts and asset codes that the invoice's
        // company 1 must not take as its own.
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "Outra"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 500}, {"NOME", "Fornecedor SP"}, {"TIPO_ENTIDADE", "J"}});
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 10}, {"ID_ENTIDADE", 500}, {"RAZAO_SOCIAL", "Fornecedor SP"}});
        erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 10}, {"DESCRICAO", "Compra"}});
        // No discount and no extra expenses on the invoice, so the balance of the item's cost
        // lines starts at its own value of 1000.
        erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 100}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 10},
                                              {"SEQUENCIAL_CATEGORIA_ENTRADA", 10}, {"SITUACAO", "A"},
                                              {"DATA_ENTRADA", EncodeDate(2025, 1, 15)}, {"TOTAL_PRODUTOS", 1000},
                                              {"DESCONTOS", 0}, {"DESPESAS_ACESSORIAS", 0}});
        erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 3}, {"NOME", "Central"}, {"CODIGO_EMPRESA", 1}});
        erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "KG"}, {"DESCRICAO", "Quilo"}});
        erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "CX"}, {"DESCRICAO", "Caixa"}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 7}, {"NOME", "Carne bovina"}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                          {"CODIGO_ALMOXARIFADO", 3}, {"TIPO_MATERIAL", "M"}, {"UTILIZA_LOTE_VALIDADE", "S"}});
        // Two quantities that the sub-forms use differently: the batches are compared with the 10
        // stock units, while the asset places and the proposed service order follow the purchase
        // quantity of 3.
        erp.Insert("KODRU_MAT.ITEM_ENTRADA",
                   {{"SEQUENCIAL_ITEM_ENTRADA", 900}, {"SEQUENCIAL_NOTA_ENTRADA", 100}, {"CODIGO_EMPRESA", 1},
                    {"CODIGO_MATERIAL", 7}, {"CODIGO_ALMOXARIFADO", 3}, {"QUANTIDADE_UND", 10}, {"QUANTIDADE_CONVERSAO", 3},
                    {"VALOR_UNITARIO_ITEM", 1000}, {"VALOR_MERCADORIA", 1000}, {"VALOR_TOTAL", 1000}});
        session = erp.ConnectPrepared(1);
        db.reset(new TDatabase(nullptr));
        // The queries find this connection by name, so their DatabaseName must repeat this text.
        db->SetDatabaseName("Data_Base");
        db->SetHandle(session.get());
        editor = Create<TForm>(Application);
        Q_Nota_Entrada = Create<TQuery>(editor);
        Q_Nota_Entrada->DatabaseName = "Data_Base";
        // The constants stand in for columns that the editor reads along with the invoice.
        // Supplier and company lie in different states.
        Q_Nota_Entrada->SQL.SetText(
            "SELECT n.*, 'SP' UF_CLIENTE_FORNECEDOR, 'GO' UF_EMPRESA, 0 NATUREZA_ESTABELECIMENTO, 0 ENQUADRAMENTO,"
            " 0 CREDITO_CIAP, 0 CATEGORIA_NOTA_COMPLEMENTO, 0 TRANSFERENCIA, '55' CODIGO_MODELO_DOCUMENTO"
            "  FROM KODRU_MAT.NOTA_ENTRADA n WHERE n.SEQUENCIAL_NOTA_ENTRADA = 100");
        Q_Nota_Entrada->Open();
        Q_Item_Entrada = Create<TQuery>(editor);
        Q_Item_Entrada->SetName("Q_Item_Entrada");
        Q_Item_Entrada->DatabaseName = "Data_Base";
        // Posted item changes stay in the cache until they are applied, so a test can change the
        // item while its stored row keeps the old values.
        Q_Item_Entrada->CachedUpdates = true;
        Q_Item_Entrada->SQL.SetText(SQLConsultaItemEntrada());
        auto* upd = Create<TUpdateSQL>(editor);
        ConfiguraUpdItemEntrada(*upd);
        Q_Item_Entrada->SetUpdateObject(upd);
        // Bound here but not opened; AbreItem opens the query, so a test can still change the
        // item's row beforehand.
        Q_Item_Entrada->ParamByName("sequencial_nota_entrada")->SetAsFloat(100);
        DS_Item_Entrada = Create<TDataSource>(editor);
        DS_Item_Entrada->SetDataSet(Q_Item_Entrada);
        TContextoNota c;
        c.Q_Nota_Entrada = Q_Nota_Entrada;
        c.DS_Item_Entrada = DS_Item_Entrada;
        c.DBEdit8 = Create<TEdit>(editor);
        // The form is also reachable through its global variable, which must point at the editor
        // of the running test.
        f = F_Nota_Entrada_Detalhe_Item_Novo = Create<TF_Nota_Entrada_Detalhe_Item_Novo>(editor, c);
    }
    void TearDown() override {
        // The forms and queries go first, then the database they use, then the session it borrows.
        UiTest::TearDown();
        db.reset();
        session.reset();
    }
    // The item row in edit in the editor, with its category read.
    void AbreItem() {
        Q_Item_Entrada->Open();
        f->MainTable = Q_Item_Entrada;
        Q_Item_Entrada->Edit();
        // A query keeps the rows it read, so it is closed and opened again to pick up what
        // Categoria wrote before this call.
        f->Q_Categoria->Close();
        f->Q_Categoria->ParamByName("categoria")->SetAsFloat(10);
        f->Q_Categoria->Open();
    }
    // Writes straight to the table, one statement per column. The column name becomes part of the
    // statement and just the value is bound, so the keys must be real column names.
    void Categoria(const Row& r) {
        for (const auto& [k, v] : r)
            erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET " + k + " = :V WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 10",
                     {{"V", v}});
    }
    // Sets the field in the open row and not in the table, so the row must be in edit, as AbreItem
    // leaves it.
    void Item(const std::string& c, const Variant& v) { Q_Item_Entrada->FieldByName(c)->SetValue(v); }
    double Num(const std::string& sql) { return erp.Value(sql).AsFloat(); }
};

// ---------------------------------------------------------------- cost distribution

TEST_F(SubForms, ALineTakesTheBalanceToTheCentAndNoMore) {
    erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", 31}, {"DESCRICAO", "Manutenção"}});
    AbreItem();
    TDistribuicaoItem& d = *f->Distribuicao;
    d.Abre();
    EXPECT_DOUBLE_EQ(d.ADistribuir(), 1000);
    TQuery* q = d.Q_Objeto_Custo_Empenho;
    q->Insert();
    EXPECT_DOUBLE_EQ(q->FieldByName("VALOR")->AsFloat(), 1000);  // the default is what is left
    q->FieldByName("CODIGO_EMPENHO")->SetAsFloat(31);
    // One cent above the 1000 that is left.
    q->FieldByName("VALOR")->SetAsFloat(1000.01);
    // Expected messages are announced before the action that shows them, here and in the tests
    // below.
    ui.ExpectMessage("Valor maior que saldo a ser Distribuído!").Type(mtWarning);
    EXPECT_THROW(q->Post(), EAbort);
    // The refused post leaves the row in insert, so the value can be corrected and posted again
    // without a new Insert.
    q->FieldByName("VALOR")->SetAsFloat(600);
    q->Post();
    q->ApplyUpdates();
    q->CommitUpdates();
    // The totals are read again to count the line just stored: 1000 - 600 leaves 400, which is
    // also the next line's default.
    d.AbreTotais();
    EXPECT_DOUBLE_EQ(d.ADistribuir(), 400);
    q->Insert();
    EXPECT_DOUBLE_EQ(q->FieldByName("VALOR")->AsFloat(), 400);
    q->FieldByName("VALOR")->SetAsFloat(400.004);  // 400.00 to the cent: fits
    q->Post();
    q->ApplyUpdates();
    q->CommitUpdates();
    // 600 + 400.004 comes to 1000.00 at two places, so the accepted excess never reaches a cent.
    EXPECT_DOUBLE_EQ(Num("SELECT ROUND(SUM(VALOR), 2) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), 1000);
}

// The fuel columns need a fuel material and a category that informs the equipment; the
// service-order columns follow the invoice's demand for orders.
TEST_F(SubForms, TheDistributionTabShowsFuelAndOrderColumnsByMaterialAndCategory) {
    // A material counts as fuel when its group and family are the ones named here, 5 and 6.
    erp.Insert("KODRU_FRO.PARAMETRO_EMPRESA", {{"CODIGO_EMPRESA", 1}, {"CODIGO_GRUPO_COMBUSTIVEL", 5}, {"CODIGO_FAMILIA_COMBUSTIVEL", 6}});
    // Material group, the two category switches, then the expected visibility of the two column
    // pairs. Group 4 keeps the fuel columns hidden even when the equipment is informed.
    struct {
        int grupo, informa, exigeOs;
        bool combustivel, os;
    } casos[] = {{5, 1, 0, true, false}, {5, 0, 0, false, false}, {4, 1, 1, false, true}, {5, 1, 1, true, true}};
    for (auto c : casos) {
        SCOPED_TRACE(testing::Message() << c.grupo << c.informa << c.exigeOs);
        erp.Exec("UPDATE KODRU_MAT.MATERIAL SET CODIGO_GRUPO = :G, CODIGO_FAMILIA = 6 WHERE CODIGO_MATERIAL = 7", {{"G", c.grupo}});
        Categoria({{"INFORMAR_EQUIPAMENTO_ITEM", c.informa}, {"EXIGE_OS_MNT_APLICACAO_DIRETA", c.exigeOs}});
        // Opening a query that is already open reads nothing, so it is closed to make this pass
        // see the new material and category.
        Q_Item_Entrada->Close();
        AbreItem();
        // The page's handler is called directly because the editor is never shown here.
        f->TabSheet2->OnShow(f->TabSheet2);
        auto* colunas = f->Distribuicao->cxGridDistribuicao->Columns();
        // Columns are found by position, so inserting a column before these shifts the indexes.
        EXPECT_EQ(colunas->Items(6)->Visible(), c.combustivel);  // "Qtde. Comb"
        EXPECT_EQ(colunas->Items(7)->Visible(), c.combustivel);  // "Km Atual"
        EXPECT_EQ(colunas->Items(8)->Visible(), c.os);           // "OS"
        EXPECT_EQ(colunas->Items(9)->Visible(), c.os);
        // Leaves the edit started by AbreItem, so the next pass can close the query without
        // pending changes.
        Q_Item_Entrada->Cancel();
    }
}

TEST_F(SubForms, AddingALineFirstChecksTheItemsWarehouse) {
    AbreItem();
    TDistribuicaoItem& d = *f->Distribuicao;
    d.Abre();
    Item("APLICACAO_DIRETA", 1);
    std::vector<double> pedidos;
    // The hook answers with the warehouse to use, and an empty text means refusal. It records its
    // arguments so that the test can see what was asked.
    f->Contexto.ValidaAlmoxarifado = [&](double a, double e, double m) {
        pedidos = {a, e, m};
        return std::string();  // refused, after its own message
    };
    d.b_add_obj_custo_empenhoClick();
    // Warehouse 3, company 1 and material 7, all taken from the open item.
    EXPECT_EQ(pedidos, (std::vector<double>{3, 1, 7}));
    // A refusal also takes back the direct application set above, and no cost line is started.
    EXPECT_FALSE(f->cbTipoAplicacao->Checked());
    EXPECT_EQ(Num("SELECT COUNT(*) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), 0);
    // The tick was in the cached row alone; nothing of the refused attempt reached the table.
    EXPECT_TRUE(erp.Value("SELECT APLICACAO_DIRETA FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 900").IsNull());
}

TEST_F(SubForms, UnifiedChartAcceptsOnlyTheCompanysAccountAndItsCostObjects) {
    erp.SetConfig({{"PLANO_CONTAS_UNIFICADO", 1}});
    erp.Insert("KODRU_GER.GRUPO_EMPENHO", {{"CODIGO_GRUPO_EMPENHO", 1}, {"TIPO", "D"}});
    erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", 31}, {"DESCRICAO", "Manutenção"}, {"CODIGO_GRUPO_EMPENHO", 1}});
    erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", 32}, {"DESCRICAO", "De outra"}, {"CODIGO_GRUPO_EMPENHO", 1}});
    // Account 701 carries the number 31 of company 1 and requires a cost object, with 5 and 6
    // linked to it below. Number 32 exists as a commitment but its account belongs to company 2.
    erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 701}, {"CODIGO_EMPRESA", 1}, {"CONTA", 31},
                                            {"POSSUI_CENTRO_CUSTO", 1}, {"CODIGO_GRUPO_EMPENHO", 1}});
    erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 702}, {"CODIGO_EMPRESA", 2}, {"CONTA", 32},
                                            {"POSSUI_CENTRO_CUSTO", 0}, {"CODIGO_GRUPO_EMPENHO", 1}});
    erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 5}, {"DESCRICAO", "Abate"}});
    erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 6}, {"DESCRICAO", "Desossa"}});
    erp.Insert("KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO", {{"CODIGO_CONTA_CONTABIL", 701}, {"CODIGO_OBJETO_CUSTO", 5}});
    erp.Insert("KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO", {{"CODIGO_CONTA_CONTABIL", 701}, {"CODIGO_OBJETO_CUSTO", 6}});
    AbreItem();
    TDistribuicaoItem& d = *f->Distribuicao;
    d.Abre();
    TQuery* q = d.Q_Objeto_Custo_Empenho;
    struct Caso {
        double conta;
        Variant objeto;
        std::string erro;
    };
    // Object 7 is not linked to the account, and a missing object is refused as well because the
    // account has a cost centre. Number 32 fails on its company before any object matters.
    const std::vector<Caso> casos = {
        {31, Variant(7.0), "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "},
        {31, Variant::Null(), "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "},
        {32, Variant::Null(),
         "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário configurá-la no "
         "cadastro de Plano de Contas! "},
        {31, Variant(6.0), ""},
    };
    for (const Caso& c : casos) {
        q->Insert();
        q->FieldByName("VALOR")->SetAsFloat(100);
        q->FieldByName("CODIGO_EMPENHO")->SetAsFloat(c.conta);
        q->FieldByName("CODIGO_OBJETO_CUSTO")->SetValue(c.objeto);
        if (c.erro.empty()) {
            q->Post();
        } else {
            ui.ExpectMessage(c.erro).Type(mtError);
            EXPECT_THROW(q->Post(), EAbort) << c.conta;
            // Drops the refused row, so the next case starts from a new one and the query ends up
            // holding just the accepted line.
            q->Cancel();
        }
    }
    EXPECT_EQ(q->FieldByName("CODIGO_OBJETO_CUSTO")->AsInteger(), 6);
}

TEST_F(SubForms, RemovingALineGivesItsTripExpensesBackOnlyWithTheRemoval) {
    erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", 31}, {"DESCRICAO", "Frete"}});
    // Expense 1 hangs on this line and expense 2 on the next, so releasing the wrong one, or both,
    // would show.
    erp.Insert("KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA", {{"ID_OBJETO_CUSTO_ITEM_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 100},
                                                       {"CODIGO_MATERIAL", 7}, {"CODIGO_ALMOXARIFADO", 3},
                                                       {"CODIGO_EMPENHO", 31}, {"VALOR", 400}});
    erp.Insert("KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA", {{"ID_OBJETO_CUSTO_ITEM_ENTRADA", 2}, {"SEQUENCIAL_NOTA_ENTRADA", 100},
                                                       {"CODIGO_MATERIAL", 7}, {"CODIGO_ALMOXARIFADO", 3}, {"VALOR", 100}});
    erp.Insert("KODRU_FIS.CTE_VIAGEM_DESPESA", {{"ID_CTE_VIAGEM_DESPESA", 1}, {"ID_OBJETO_CUSTO_ITEM_ENTRADA", 1}});
    erp.Insert("KODRU_FIS.CTE_VIAGEM_DESPESA", {{"ID_CTE_VIAGEM_DESPESA", 2}, {"ID_OBJETO_CUSTO_ITEM_ENTRADA", 2}});
    AbreItem();
    TDistribuicaoItem& d = *f->Distribuicao;
    d.Abre();
    // A line without a commitment is listed too, so it can be removed.
    EXPECT_EQ(d.Q_Objeto_Custo_Empenho->RecordCount(), 2);
    // True while the expense still names a cost line; an expense that was given back has a null
    // there and can be offered again.
    auto ligada = [&](int despesa) {
        return !erp.Value("SELECT ID_OBJETO_CUSTO_ITEM_ENTRADA FROM KODRU_FIS.CTE_VIAGEM_DESPESA WHERE ID_CTE_VIAGEM_DESPESA = " +
                          std::to_string(despesa))
                    .IsNull();
    };
    // A removal that fails leaves the line and its expense as they were.
    d.Q_Objeto_Custo_Empenho->Locate("ID_OBJETO_CUSTO_ITEM_ENTRADA", Variant(1.0));
    // Points the delete at a table that does not exist, so the removal fails in the database after
    // the user has confirmed it.
    d.UPD_Objeto_Custo_Empenho->DeleteSQL.SetText("DELETE FROM KODRU_MAT.TABELA_INEXISTENTE WHERE X = :OLD_ID_OBJETO_CUSTO_ITEM_ENTRADA");
    ui.ExpectMessage("Deseja excluir registro?").Answer(mrYes);
    EXPECT_ANY_THROW(d.b_exc_obj_custo_empenhoClick());
    // Releasing the expense and deleting the line share one transaction, so the failure undoes
    // both.
    EXPECT_TRUE(ligada(1));
    EXPECT_EQ(Num("SELECT COUNT(*) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), 2);

    d.UPD_Objeto_Custo_Empenho->DeleteSQL.SetText(
        "DELETE FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = :OLD_ID_OBJETO_CUSTO_ITEM_ENTRADA");
    // Reads the lines again after the failed removal; both are still stored.
    d.Abre();
    d.Q_Objeto_Custo_Empenho->Locate("ID_OBJETO_CUSTO_ITEM_ENTRADA", Variant(1.0));
    ui.ExpectMessage("Deseja excluir registro?").Answer(mrYes);
    d.b_exc_obj_custo_empenhoClick();
    EXPECT_FALSE(ligada(1));
    EXPECT_TRUE(ligada(2));  // only the removed line's expense is released
    EXPECT_EQ(Num("SELECT COUNT(*) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), 1);
}

TEST_F(SubForms, TheAccountRuleFillsOrClearsTheCostObject) {
    // Three accounts of company 1: 31 has a cost centre with a single object, 32 has none, and 33
    // has a cost centre but no linked object.
    erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 701}, {"CODIGO_EMPRESA", 1}, {"CONTA", 31},
                                            {"POSSUI_CENTRO_CUSTO", 1}});
    erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 702}, {"CODIGO_EMPRESA", 1}, {"CONTA", 32},
                                            {"POSSUI_CENTRO_CUSTO", 0}});
    erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 703}, {"CODIGO_EMPRESA", 1}, {"CONTA", 33},
                                            {"POSSUI_CENTRO_CUSTO", 1}});
    erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 5}, {"DESCRICAO", "Abate"}});
    erp.Insert("KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO", {{"CODIGO_CONTA_CONTABIL", 701}, {"CODIGO_OBJETO_CUSTO", 5}});
    AbreItem();
    TDistribuicaoItem& d = *f->Distribuicao;
    d.Abre();
    auto* e = d.F_Detalhe;
    TQuery* q = d.Q_Objeto_Custo_Empenho;
    // The rule writes the cost object into the current row, so a row must be in insert before it
    // is called.
    q->Insert();
    e->verifica_conta_contabil(31);  // one cost object: filled and locked
    EXPECT_EQ(q->FieldByName("CODIGO_OBJETO_CUSTO")->AsInteger(), 5);
    EXPECT_EQ(q->FieldByName("DESCRICAO_OBJETO_CUSTO")->AsString(), "Abate");
    EXPECT_TRUE(e->DBEdit1->ReadOnly());
    EXPECT_FALSE(e->b_objeto_custo->Enabled());
    // Also shows that the lock set by the previous account is lifted, since the same form serves
    // one account after another.
    e->verifica_conta_contabil(33);  // a cost centre without a single object: free
    EXPECT_FALSE(e->DBEdit1->ReadOnly());
    EXPECT_TRUE(e->b_objeto_custo->Enabled());
    e->verifica_conta_contabil(32);  // no cost centre: cleared and locked
    EXPECT_TRUE(q->FieldByName("CODIGO_OBJETO_CUSTO")->Value().IsNull());
    EXPECT_TRUE(e->DBEdit1->ReadOnly());
    // Locked like an account without a cost centre, and no message is expected.
    e->verifica_conta_contabil(99);  // an account the company lacks counts as none
    EXPECT_TRUE(e->DBEdit1->ReadOnly());
}

TEST_F(SubForms, AMaintenanceOrderIsProposedAndCheckedFromTheInvoicesPurchaseRequests) {
    // The category both demands an order and names its kind, M, which brings up the industrial
    // maintenance fields.
    Categoria({{"EXIGE_OS_MNT_APLICACAO_DIRETA", 1}, {"TIPO_OS_APLICACAO_DIRETA", "M"}});
    erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", 31}, {"DESCRICAO", "Manutenção"}});
    // The order is found through a chain: invoice 100 received purchase order 2025/5, that order
    // came from process 2025/9, and the request of that process names service order 77.
    erp.Insert("KODRU_MAT.ORDEM_COMPRA_ENTREGUE", {{"SEQUENCIAL_NOTA_ENTRADA", 100}, {"ANO_ORDEM_COMPRA", 2025},
                                                   {"NUMERO_ORDEM_COMPRA", 5}, {"CODIGO_MATERIAL", 7}});
    erp.Insert("KODRU_MAT.ORDEM_COMPRA", {{"ANO_ORDEM_COMPRA", 2025}, {"NUMERO_ORDEM_COMPRA", 5},
                                          {"ANO_PROCESSO_COMPRA", 2025}, {"NUMERO_PROCESSO_COMPRA", 9}});
    erp.Insert("KODRU_MAT.PROCESSO_COMPRA", {{"ANO_PROCESSO", 2025}, {"NUMERO_PROCESSO", 9}});
    erp.Insert("KODRU_MAT.SOLICITACAO_COMPRA", {{"ID_SOLICITACAO_COMPRA", 1}, {"ANO_PROCESSO", 2025}, {"NUMERO_PROCESSO", 9},
                                                {"SEQUENCIAL_ORDEM_SERVICO", 77}});
    erp.Insert("KODRU_MAT.SOLICITACAO_COMPRA", {{"ID_SOLICITACAO_COMPRA", 2}, {"ANO_PROCESSO", 2025}, {"NUMERO_PROCESSO", 10},
                                                {"SEQUENCIAL_ORDEM_SERVICO", 78}});  // another process
    erp.Insert("KODRU_MAN.ORDEM_SERVICO", {{"SEQUENCIAL_ORDEM_SERVICO", 77}, {"DESCRICAO_ORDEM_SERVICO", "Troca de rolamento"}});
    erp.Insert("KODRU_MAN.ORDEM_SERVICO", {{"SEQUENCIAL_ORDEM_SERVICO", 78}, {"DESCRICAO_ORDEM_SERVICO", "Pintura"}});
    AbreItem();
    TDistribuicaoItem& d = *f->Distribuicao;
    d.Abre();
    TQuery* q = d.Q_Objeto_Custo_Empenho;
    // The handler is announced first and runs while NovoRegistro has the dialog open. It must
    // close the dialog by setting a modal result, or the call would not return.
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo>([&](auto& e) {
        EXPECT_TRUE(e.grpManutencaoIndustrial->Visible());
        EXPECT_EQ(q->FieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL")->AsInteger(), 77);
        EXPECT_DOUBLE_EQ(q->FieldByName("QUANTIDADE_OS_MANUTENCAO")->AsFloat(), 3);  // the item's purchase quantity
        EXPECT_EQ(q->FieldByName("DESC_ORDEM_SERVICO")->AsString(), "Troca de rolamento");
        // Drops the proposed row before leaving, so the second half of the test starts without it.
        q->Cancel();
        e.SetModalResult(mrCancel);
    });
    d.F_Detalhe->NovoRegistro(q);

    q->Insert();
    q->FieldByName("VALOR")->SetAsFloat(100);
    q->FieldByName("CODIGO_EMPENHO")->SetAsFloat(31);
    q->FieldByName("QUANTIDADE_OS_MANUTENCAO")->SetAsFloat(3);
    // Order 78 exists, but its request belongs to process 10, which no purchase order of this
    // invoice came from.
    q->FieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL")->SetAsFloat(78);
    ui.ExpectMessage(
          "Atenção! A categoria exige que seja informada a ordem de serviço na distribuição financeira do item que esteja "
          "relacionado com as Orden(s) de Compra(s) informado(s) na Nota de Entrada!")
        .Type(mtWarning);
    EXPECT_THROW(q->Post(), EAbort);
    // The same row passes once it names an order from the invoice's own chain.
    q->FieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL")->SetAsFloat(77);
    q->Post();
}

TEST_F(SubForms, DirectApplicationTakesTheCommitmentsTheMaterialsGroupAllows) {
    erp.Insert("KODRU_GER.GRUPO_EMPENHO", {{"CODIGO_GRUPO_EMPENHO", 1}, {"TIPO", "D"}});
    erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", 31}, {"DESCRICAO", "Manutenção"}, {"CODIGO_GRUPO_EMPENHO", 1}});
    erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", 32}, {"DESCRICAO", "Embalagens"}, {"CODIGO_GRUPO_EMPENHO", 1}});
    // Three ways for a group to allow commitments: one of its own (31), a list (32), or a switch
    // that admits any of them.
    erp.Insert("KODRU_MAT.GRUPO", {{"CODIGO_FAMILIA", 1}, {"CODIGO_GRUPO", 1}, {"CODIGO_EMPENHO", 31}});  // its own
    erp.Insert("KODRU_MAT.GRUPO", {{"CODIGO_FAMILIA", 1}, {"CODIGO_GRUPO", 2}});                        // listed ones
    erp.Insert("KODRU_MAT.GRUPO_OBJETO_EMPENHO", {{"CODIGO_FAMILIA", 1}, {"CODIGO_GRUPO", 2}, {"CODIGO_EMPENHO", 32}});
    erp.Insert("KODRU_MAT.GRUPO", {{"CODIGO_FAMILIA", 1}, {"CODIGO_GRUPO", 3}, {"PERMITE_TODAS_CONTAS_CONSUMO", 1}});
    AbreItem();
    // The group's restriction is tried on an item applied directly, so the switch goes on before
    // the dialog opens.
    Item("APLICACAO_DIRETA", 1);
    TDistribuicaoItem& d = *f->Distribuicao;
    d.Abre();
    const std::string recusa = "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou pode não estar no grupo "
                               "familia deste material! Verifique o cadastro de Conta Contábil!";
    struct Caso {
        int grupo, empenho;
        bool aceita;
    };
    // Each group is tried with both commitments: group 1 takes just 31, group 2 just 32, and group
    // 3 both.
    for (const Caso& c : std::vector<Caso>{{1, 31, true}, {1, 32, false}, {2, 32, true}, {2, 31, false}, {3, 31, true}, {3, 32, true}}) {
        // The item row stays open while the group changes in the table, so the check has to read
        // the group from the database and not from that row.
        erp.Exec("UPDATE KODRU_MAT.MATERIAL SET CODIGO_FAMILIA = 1, CODIGO_GRUPO = :G WHERE CODIGO_MATERIAL = 7", {{"G", c.grupo}});
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo>([&](auto& e) {
            if (!c.aceita) ui.ExpectMessage(recusa).Type(mtWarning);
            // Moving the focus to another field is what runs the check on the typed commitment.
            user::Fill(e.DBEdit2, std::to_string(c.empenho));
            user::Focus(e.DBEdit3);
            if (c.aceita) {
                // An accepted commitment has its description filled in, which is the visible sign
                // that it was found.
                EXPECT_FALSE(d.Q_Objeto_Custo_Empenho->FieldByName("DESCRICAO_EMPENHO")->AsString().empty()) << c.grupo;
            }
            d.Q_Objeto_Custo_Empenho->Cancel();
            e.SetModalResult(mrCancel);
        });
        d.F_Detalhe->NovoRegistro(d.Q_Objeto_Custo_Empenho);
    }
}

TEST_F(SubForms, TheReferenceRuleNarrowsTheUnifiedChartsAccounts) {
    erp.SetConfig({{"PLANO_CONTAS_UNIFICADO", 1}});
    erp.Insert("KODRU_GER.GRUPO_EMPENHO", {{"CODIGO_GRUPO_EMPENHO", 1}, {"TIPO", "D"}});
    // The accounts are coded 670 + number, so 31 becomes 701 and 33 becomes 703. The rules below
    // name the code, while the lines carry the number.
    for (int conta : {31, 33}) {
        erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", conta}, {"DESCRICAO", "Conta " + std::to_string(conta)},
                                         {"CODIGO_GRUPO_EMPENHO", 1}});
        erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 670 + conta}, {"CODIGO_EMPRESA", 1}, {"CONTA", conta},
                                                {"CODIGO_GRUPO_EMPENHO", 1}});
    }
    // The related invoice's cost line is on account 701 (number 31).
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 101}, {"CODIGO_EMPRESA", 1}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_CUSTO", {{"ID_NOTA_ENTRADA_CUSTO", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 101},
                                                {"CODIGO_CONTA_CONTABIL", 701}, {"VALOR", 10}});
    // The material's group charges its stock expense to account 703 (number 33).
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET CODIGO_FAMILIA = 1, CODIGO_GRUPO = 4 WHERE CODIGO_MATERIAL = 7");
    erp.Insert("KODRU_MAT.GRUPO_CONTA_CONTABIL", {{"CODIGO_EMPRESA", 1}, {"CODIGO_FAMILIA", 1}, {"CODIGO_GRUPO", 4},
                                                  {"CONTA_DESPESA_ESTOQUE", 703}});
    // The hook asks the database's own package about invoice 100, so Referenciada rests on the
    // rows that each case prepares.
    f->Contexto.NotaReferenciada = [&] {
        return erp.Value("SELECT KODRU_MAT.PKG_NOTA_ENTRADA.VERIFICANOTAREFERENCIADA(100) FROM DUAL").AsFloat();
    };
    AbreItem();
    auto* e = f->Distribuicao->F_Detalhe;
    struct Caso {
        int modo;
        bool relacionada;
        double referenciada;
        bool aceita31, aceita33;
    };
    // The second column says whether invoice 101 is linked to this one. In mode 1 the rule falls
    // back to "no rule" without that link; mode 2 does not need it.
    const std::vector<Caso> casos = {
        {0, true, 0, true, true},    // no rule
        {1, false, 0, true, true},   // the rule needs a related inbound invoice
        {1, true, 1, true, false},   // the related invoice's accounts
        {2, false, 2, false, true},  // the group's stock expense account
    };
    for (const Caso& c : casos) {
        erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET OBTER_CONTA_DOC_REFERENCIADO = :M", {{"M", c.modo}});
        // Removes the link left by the case before, so a case without a related invoice really has
        // none.
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS");
        if (c.relacionada)
            erp.Insert("KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS",
                       {{"ID_NOTA_ENTRADA_DOCUMENTOS", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 100}, {"NOTA_ENTRADA_RELACIONADA", 101}});
        EXPECT_EQ(e->Referenciada(), c.referenciada) << c.modo;
        // The question is asked with the account number; 31 and 33 are both valid for the company
        // until a rule narrows them.
        EXPECT_EQ(e->ContaFinanceiraDaEmpresa(31), c.aceita31) << c.modo;
        EXPECT_EQ(e->ContaFinanceiraDaEmpresa(33), c.aceita33) << c.modo;
    }
}

// The ledger's amounts of a line, read through the item query once the books know the line.
TEST_F(SubForms, TheLineCarriesItsLedgerAmountsByTaxationTypeAndMarket) {
    Categoria({{"LIVRO_FISCAL", 1}});
    // The taxation type chooses the ledger column: type 2 puts the ICMS amount under exempt, and
    // type 3 puts the IPI amount under others.
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "040"}, {"CODIGO_TIPO_TRIBUTACAO", 2}});
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI", {{"CODIGO_SITUACAO_IPI", "03"}, {"CODIGO_TIPO_TRIBUTACAO", 3}});
    // The item also gets an ID_ITEM_NOTA, its link to the books, and the bases and rates from
    // which the credits follow.
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET ID_ITEM_NOTA = 55, CODIGO_SITUACAO_TRIBUTARIA = '040', SITUACAO_TRIBUTARIA_IPI = '03',"
             " CREDITA_PIS = 1, BASE_CALCULO_PIS = 1000, ALIQUOTA_PIS = 1.65, CREDITA_COFINS = 1, BASE_CALCULO_COFINS = 1000,"
             " ALIQUOTA_COFINS = 7.6");
    struct Caso {
        int credito;
        const char* mercado;
    };
    // The credit type chooses the market whose columns receive the amounts: 101 goes to MI, 201 to
    // NT and 301 to EX.
    for (const Caso& c : std::vector<Caso>{{101, "MI"}, {201, "NT"}, {301, "EX"}}) {
        erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET CODIGO_TIPO_CREDITO = :C", {{"C", c.credito}});
        // The amounts are calculated in the query, so it must run again after the credit type
        // changes.
        Q_Item_Entrada->Close();
        Q_Item_Entrada->Open();
        auto v = [&](const std::string& campo) { return Q_Item_Entrada->FieldByName(campo)->AsFloat(); };
        const std::string m = c.mercado;
        EXPECT_DOUBLE_EQ(v("VALOR_ICMS_ISENTAS"), 1000) << m;
        EXPECT_DOUBLE_EQ(v("VALOR_ICMS_OUTRAS"), 0) << m;
        EXPECT_DOUBLE_EQ(v("VALOR_IPI_OUTRAS"), 1000) << m;
        EXPECT_DOUBLE_EQ(v("BASE_PIS_" + m), 1000) << m;
        // 1.65 % of 1000 is 16.50, and 7.6 % of it is 76. The credit columns without a market
        // carry the same COFINS amount whichever market applies.
        EXPECT_DOUBLE_EQ(v("VALOR_PIS_" + m), 16.5) << m;
        EXPECT_DOUBLE_EQ(v("VALOR_COFINS_" + m), 76) << m;
        EXPECT_DOUBLE_EQ(v("VALOR_CREDITO_COFINS"), 76) << m;
        EXPECT_DOUBLE_EQ(v("BASE_CREDITO_PIS"), 1000) << m;
        // The other two markets must stay at zero, or the same credit would be counted twice.
        for (const char* outro : {"MI", "NT", "EX"})
            if (m != outro) {
                EXPECT_DOUBLE_EQ(v(std::string("VALOR_PIS_") + outro), 0) << m;
            }
    }
    // A category outside the books gives the line no ledger amounts.
    Categoria({{"LIVRO_FISCAL", 0}});
    Q_Item_Entrada->Close();
    Q_Item_Entrada->Open();
    EXPECT_DOUBLE_EQ(Q_Item_Entrada->FieldByName("VALOR_ICMS_ISENTAS")->AsFloat(), 0);
    EXPECT_DOUBLE_EQ(Q_Item_Entrada->FieldByName("VALOR_CREDITO_PIS")->AsFloat(), 0);
}

// ---------------------------------------------------------------- trips

class Viagens : public SubForms {
protected:
    void SetUp() override {
        // The base fixture comes first: the rows below need its database, and AbreItem needs its
        // editor.
        SubForms::SetUp();
        erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 701}, {"CODIGO_EMPRESA", 1}, {"CONTA", 31}});
        erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 702}, {"CODIGO_EMPRESA", 2}, {"CONTA", 32}});
        // The commitment points at account 701, which is how an expense booked on that account
        // becomes a cost line on commitment 31.
        erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", 31}, {"DESCRICAO", "Frete"}, {"CODIGO_CONTA_CONTABIL", 701}});
        // The expenses share trip 5, cost object 8 and quantity 2; they differ in account, value
        // and supplier. Supplier 10, the default, is the invoice's own.
        auto despesa = [&](int id, int conta, double valor, int fornecedor = 10) {
            erp.Insert("KODRU_FIS.CTE_VIAGEM_DESPESA", {{"ID_CTE_VIAGEM_DESPESA", id}, {"ID_CTE_VIAGEM", 5},
                                                        {"CODIGO_FORNECEDOR", fornecedor}, {"CODIGO_CONTA_CONTABIL", conta},
                                                        {"CODIGO_OBJETO_CUSTO", 8}, {"QUANTIDADE", 2}, {"DESPESA_VALOR", valor}});
        };
        // The two expenses on offer add up to 150 + 50.50 = 200.50, the total that the picker
        // tests look for.
        despesa(1, 701, 150);
        despesa(2, 701, 50.5);
        despesa(3, 702, 70);      // another company's account: not offered
        despesa(4, 701, 80, 11);  // another supplier
        AbreItem();
        // The picker adds its lines to this query, so the distribution is opened before a picker
        // is built.
        f->Distribuicao->Abre();
    }
    // Builds a picker without showing it: the parameters are bound first, then the query opens,
    // then the show handler is called directly. A new picker reads the database again, so it shows
    // what an earlier one stored.
    std::unique_ptr<TF_Nota_Entrada_Detalhe_Item_Despesa_Novo, TComponentFree> Picker() {
        std::unique_ptr<TF_Nota_Entrada_Detalhe_Item_Despesa_Novo, TComponentFree> p(
            new TF_Nota_Entrada_Detalhe_Item_Despesa_Novo(f, *f->Distribuicao));
        p->Q_ViagemDespesa->ParamByName("codigo_empresa")->SetAsFloat(1);
        p->Q_ViagemDespesa->ParamByName("codigo_fornecedor")->SetAsFloat(10);
        p->Q_ViagemDespesa->Open();
        p->FormShow(p.get());
        return p;
    }
};

TEST_F(Viagens, MarkedExpensesBecomeLinesLinkedToThemInOneGo) {
    auto p = Picker();
    // Two of the four seeded expenses remain; the other company's account and the other supplier
    // are filtered out.
    EXPECT_EQ(p->Q_ViagemDespesa->RecordCount(), 2);
    // The caption before anything is marked has its own text; a calculated total is shown with
    // eight integer digits, as below.
    EXPECT_EQ(p->lblTotal->Caption(), "0.000.000.000,00");
    p->Marca(1);
    EXPECT_EQ(p->lblTotal->Caption(), "00.000.200,50");
    p->btnGravarClick();
    // The join goes through the link written on the expense, so a line without a link, or linked
    // to the wrong one, would not come back here as expected.
    auto linhas = erp.Rows("SELECT O.CODIGO_EMPENHO, O.VALOR, O.QUANTIDADE_COMBUSTIVEL, O.CODIGO_OBJETO_CUSTO, D.ID_CTE_VIAGEM_DESPESA"
                           " FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA O, KODRU_FIS.CTE_VIAGEM_DESPESA D"
                           " WHERE D.ID_OBJETO_CUSTO_ITEM_ENTRADA = O.ID_OBJETO_CUSTO_ITEM_ENTRADA ORDER BY D.ID_CTE_VIAGEM_DESPESA");
    ASSERT_EQ(linhas.size(), 2u);
    // The expense holds account 701, and the line received the commitment that points to it.
    EXPECT_EQ(linhas[0][0].AsInteger(), 31);
    EXPECT_DOUBLE_EQ(linhas[0][1].AsFloat(), 150);
    // The expense's quantity arrives in the line's fuel quantity column, and its cost object 8 in
    // the line's own.
    EXPECT_DOUBLE_EQ(linhas[0][2].AsFloat(), 2);
    EXPECT_EQ(linhas[0][3].AsInteger(), 8);
    EXPECT_DOUBLE_EQ(linhas[1][1].AsFloat(), 50.5);
    // The first picker is freed before a second one is built on the same distribution.
    p.reset();
    EXPECT_EQ(Picker()->Q_ViagemDespesa->RecordCount(), 0);  // linked expenses are not offered again
}

TEST_F(Viagens, AFailedLinkLeavesNoLineBehind) {
    auto p = Picker();
    // The cost lines can still be inserted, but the statement that links an expense to its line
    // now fails.
    p->UpdateSQL1->ModifySQL.SetText("UPDATE KODRU_FIS.TABELA_INEXISTENTE SET X = :ID_OBJETO_CUSTO_ITEM_ENTRADA");
    p->Marca(1);
    EXPECT_ANY_THROW(p->btnGravarClick());
    // Lines and links are written in one transaction, so the lines inserted before the failure are
    // gone as well.
    EXPECT_EQ(Num("SELECT COUNT(*) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), 0);
    EXPECT_EQ(Num("SELECT COUNT(*) FROM KODRU_FIS.CTE_VIAGEM_DESPESA WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA IS NOT NULL"), 0);
}

TEST_F(Viagens, SearchBindsTheTypedValue) {
    auto p = Picker();
    p->ComboCampo->SetItemIndex(8);  // "Valor Despesa"
    p->ComboBox2->SetItemIndex(3);   // "="
    // Only the expense of 150 has this value; the one of 50.50 drops out.
    p->edPesquisa->SetText("150");
    p->btnLocalizarClick();
    EXPECT_EQ(p->Q_ViagemDespesa->RecordCount(), 1);
    p->ComboCampo->SetItemIndex(5);  // "Descrição Conta", contains
    p->ComboBox2->SetItemIndex(0);
    // Pasted into the statement, this text would close the quote and match both expenses. Bound as
    // a value it is merely looked for in the descriptions, and none contains it.
    p->edPesquisa->SetText("x') OR 1=1 --");
    p->btnLocalizarClick();
    EXPECT_EQ(p->Q_ViagemDespesa->RecordCount(), 0);
    p->ComboCampo->SetItemIndex(8);
    // The value field needs a number; anything else is answered with a message and raises no
    // exception.
    p->edPesquisa->SetText("abc");
    ui.ExpectMessage("Valor Inválido!").Type(mtError);
    p->btnLocalizarClick();
}

TEST_F(Viagens, TheTripLineNamesAnOpenTrip) {
    Categoria({{"UTILIZA_DESPESA_VIAGEM", 1}});
    // One trip for each outcome: 6 is closed (F), 7 has situation C, and 8 is open with its two
    // dates filled.
    erp.Insert("KODRU_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", 6}, {"SITUACAO", "F"}});
    erp.Insert("KODRU_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", 7}, {"SITUACAO", "C"}});
    erp.Insert("KODRU_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", 8}, {"SITUACAO", "P"}, {"DATA_EMISSAO", EncodeDate(2025, 1, 2)},
                                        {"DATA_ENTREGA", EncodeDate(2025, 1, 4)}});
    auto* v = f->Distribuicao->F_Viagem;
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem>([&](auto& d) {
        EXPECT_FALSE(d.DBCheckBox2->Enabled());  // no trip yet
        ui.ExpectMessage("Atenção! Viagem 6 está fechada,  por favor verifique!").Type(mtWarning);
        // The trip is checked when the field is left, so each number is typed and the focus then
        // moved on.
        user::Fill(d.dbeIdViagem, "6");
        user::Focus(d.DBEdit3);
        // The refused number is removed from the row, so a closed trip cannot be stored by
        // ignoring the message.
        EXPECT_TRUE(d.A.Q_Objeto_Custo_Empenho->FieldByName("ID_VIAGEM")->Value().IsNull());
        // Trip 7 exists, yet it gets the same answer as a number that was never registered.
        ui.ExpectMessage("Viagem inválida ou não cadastrada.").Type(mtWarning);
        user::Fill(d.dbeIdViagem, "7");
        user::Focus(d.DBEdit3);
        EXPECT_FALSE(d.DBEdit4->Enabled());
        user::Fill(d.dbeIdViagem, "8");
        user::Focus(d.DBEdit3);
        // An accepted trip shows its two dates and opens the commission tick, which was closed
        // while the line had no trip.
        EXPECT_EQ(d.lblViagem->Caption(), "Emissão: 02/01/2025 - Entrega: 04/01/2025");
        EXPECT_TRUE(d.DBCheckBox2->Enabled());
        // Drops the row before the dialog closes, so the test leaves no half-filled line in the
        // query.
        d.A.Q_Objeto_Custo_Empenho->Cancel();
        d.SetModalResult(mrCancel);
    });
    // The form is kept between uses, so its mode is set explicitly before a new line is asked for.
    v->ModoConsulta = false;
    v->NovoRegistro(f->Distribuicao->Q_Objeto_Custo_Empenho);
}

TEST_F(Viagens, AnAutomaticDeductionAccountTicksTheCommissionOnEveryNewLine) {
    erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"ATIVAR_DEDUCAO_COMISSAO", 1}});
    // The list holds the account number 31, the same number that is typed on the line, and not the
    // account's code 701.
    erp.Insert("KODRU_VEN.CONTAS_DEDUCAO_AUTOMATICA_COM", {{"CODIGO_EMPRESA", 1}, {"CODIGO_CONTA_CONTABIL", 31}});
    erp.Insert("KODRU_GER.GRUPO_EMPENHO", {{"CODIGO_GRUPO_EMPENHO", 1}, {"TIPO", "I"}});
    erp.Exec("UPDATE KODRU_GER.EMPENHO SET CODIGO_GRUPO_EMPENHO = 1");
    auto* v = f->Distribuicao->F_Viagem;
    TQuery* q = f->Distribuicao->Q_Objeto_Custo_Empenho;
    // Two lines through the same form object: the second must be ticked as well, so the rule may
    // not depend on something that was true just for the first.
    for (int linha = 0; linha < 2; ++linha) {
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem>([&](auto& d) {
            q->FieldByName("CODIGO_EMPENHO")->SetAsFloat(31);
            // The exit handler is called directly; it looks up the account, fills the description
            // and ticks the commission.
            d.DBEdit2Exit(d.DBEdit2);
            EXPECT_EQ(q->FieldByName("VIAGEM_DESCONTAR_COMISSAO")->AsInteger(), 1) << linha;
            EXPECT_EQ(q->FieldByName("DESCRICAO_EMPENHO")->AsString(), "Frete");
            q->Cancel();
            d.SetModalResult(mrCancel);
        });
        v->ModoConsulta = false;
        v->NovoRegistro(q);
    }
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem>([&](auto& d) {
        ui.ExpectMessage("ATENÇÃO: Conta Contábil informada inválida!").Type(mtWarning);
        q->FieldByName("CODIGO_EMPENHO")->SetAsFloat(32);  // another company's account
        // Besides the message the handler aborts, which stops whatever action left the field, and
        // it empties the number so that it cannot be stored.
        EXPECT_THROW(d.DBEdit2Exit(d.DBEdit2), EAbort);
        EXPECT_TRUE(q->FieldByName("CODIGO_EMPENHO")->Value().IsNull());
        q->Cancel();
        d.SetModalResult(mrCancel);
    });
    v->NovoRegistro(q);
}

// ---------------------------------------------------------------- assets, places and CIAP

class Patrimonio : public SubForms {
protected:
    void SetUp() override {
        SubForms::SetUp();
        // The category puts the item under asset control with operation A, an acquisition. The
        // tests of a transfer change it to T before they open the item.
        Categoria({{"CONTROLE_PATRIMONIAL", 1}, {"OPERACAO_CONTROLE_PATRIMONIAL", "A"}});
    }
    void Abre() {
        AbreItem();
        // Comes after AbreItem, which reads the category that decides how the page behaves.
        f->Patrimonio->AplicaModo();
    }
};

TEST_F(Patrimonio, TheCodeProposedIsTheNextOfTheRegisterAndADuplicateIsRefused) {
    // The greatest code, 120, belongs to another company, while code 40 is used in company 1 by
    // another item.
    erp.Insert("KODRU_FIS.BEM", {{"ID_BEM", 1001}, {"CODIGO_BEM", 120}, {"CODIGO_EMPRESA", 2}});
    erp.Insert("KODRU_FIS.BEM", {{"ID_BEM", 1002}, {"CODIGO_BEM", 40}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_ITEM_ENTRADA", 5}});
    Abre();
    // Entering the empty field proposes the greatest code plus one: 120 + 1 = 121.
    f->Patrimonio->DBEdit34Enter();
    EXPECT_EQ(Q_Item_Entrada->FieldByName("CODIGO_BEM_INICIAL")->AsInteger(), 121);  // any company's codes count
    Item("CODIGO_BEM_INICIAL", 40);
    ui.ExpectMessage("O Código do Bem informado já existe! Por favor verifique").Type(mtInformation);
    // Code 40 is taken within the company itself, so leaving the field is aborted.
    EXPECT_THROW(f->Patrimonio->DBEdit34Exit(), EAbort);
    Item("CODIGO_BEM_INICIAL", 120);  // used only in another company: passes here
    f->Patrimonio->DBEdit34Exit();
}

TEST_F(Patrimonio, TheItemsAssetsAreNumberedAndHandedOutOverTheirPlaces) {
    erp.Insert("KODRU_FIS.BEM", {{"ID_BEM", 1001}, {"CODIGO_BEM", 5}, {"CODIGO_EMPRESA", 2}});
    // Both quantities are 5, so five assets are created and five units can be placed. The first
    // code is set to 5, which is the code already taken above.
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET QUANTIDADE_UND = 5, QUANTIDADE_CONVERSAO = 5, CODIGO_BEM_INICIAL = 5,"
             " DESCRICAO_BEM = 'Balança'");
    erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 10}, {"DESCRICAO", "Abate"}});
    erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 20}, {"DESCRICAO", "Desossa"}});
    Abre();
    // Holds the first code as text, the same 5 as the item's field, and is set before the assets
    // are generated.
    f->Patrimonio->codBemNew = "5";
    EXPECT_TRUE(f->GerarBem());
    // Code 5 is taken in another company: the series moves past the greatest code.
    auto bens = erp.Rows("SELECT CODIGO_BEM, DESCRICAO FROM KODRU_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = 900 ORDER BY CODIGO_BEM");
    ASSERT_EQ(bens.size(), 5u);
    // The five assets take the unbroken series 6 to 10.
    EXPECT_EQ(bens[0][0].AsInteger(), 6);
    EXPECT_EQ(bens[4][0].AsInteger(), 10);
    EXPECT_EQ(bens[0][1].AsString(), "Balança");
    // The item's first code moves along with the series, so it still names the item's first asset.
    EXPECT_EQ(Q_Item_Entrada->FieldByName("CODIGO_BEM_INICIAL")->AsInteger(), 6);
    // Every asset also gets a row that links it to the item; the grid of serial numbers and plates
    // lists the same five.
    EXPECT_EQ(Num("SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA_BEM WHERE SEQUENCIAL_ITEM_ENTRADA = 900"), 5);
    EXPECT_EQ(f->Patrimonio->Q_SeriePlaca->RecordCount(), 5);

    TQuery* l = f->Patrimonio->Q_Localizacao_Bem;
    for (auto [oc, qt] : {std::pair{10, 3}, std::pair{20, 2}}) {
        l->Insert();
        l->FieldByName("CODIGO_OBJETO_CUSTO")->SetAsFloat(oc);
        l->FieldByName("QUANTIDADE")->SetAsFloat(qt);
        l->Post();
    }
    // The running sum of the places, 3 + 2, equals the quantity bought.
    EXPECT_DOUBLE_EQ(f->Patrimonio->qtde_objeto, 5);
    f->Patrimonio->EntregaBens();
    auto oc = erp.Rows("SELECT CODIGO_OBJETO_CUSTO FROM KODRU_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = 900 ORDER BY CODIGO_BEM");
    std::vector<int> v;
    for (auto& r : oc) v.push_back(static_cast<int>(r[0].AsInteger()));
    // In code order the first three assets go to place 10 and the other two to place 20, as the
    // rows say.
    EXPECT_EQ(v, (std::vector<int>{10, 10, 10, 20, 20}));
    // One more unit than bought is told, not undone.
    l->Insert();
    l->FieldByName("CODIGO_OBJETO_CUSTO")->SetAsFloat(20);
    l->FieldByName("QUANTIDADE")->SetAsFloat(1);
    // The sum is now 6 against 5 bought. The post shows the message but does not raise, which is
    // why the third row is stored below.
    ui.ExpectMessage("A soma das quantidades não poderá ultrapassar a quantidade Compra do Item da Nota! ").Type(mtError);
    l->Post();
    EXPECT_EQ(Num("SELECT COUNT(*) FROM KODRU_FIS.LOCALIZACAO_BEM"), 3);
}

TEST_F(Patrimonio, TheLocationGridsCostObjectButtonAndF3ListActiveOnesAndWriteTheChoice) {
    // The search dialog is used through this global, so it must exist before a key can open it.
    F_PesquisaGlobal2 = Create<TF_PesquisaGlobal2>(Application);
    erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 10}, {"DESCRICAO", "Abate"}});
    erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 20}, {"DESCRICAO", "Desossa"}});
    erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 30}, {"DESCRICAO", "Inativo"}, {"ATIVO", 0}});
    // The row starts on object 10, so a change to 20 can only come from the search.
    erp.Insert("KODRU_FIS.LOCALIZACAO_BEM",
               {{"ID_LOCALIZACAO_BEM", 1}, {"SEQUENCIAL_ITEM_ENTRADA", 900}, {"CODIGO_OBJETO_CUSTO", 10}, {"QUANTIDADE", 2}});
    Abre();
    auto* p = f->Patrimonio;
    p->AbreListas();
    // The form is shown and each nested page selected because the grid must be visible to receive
    // the click and the keys.
    f->Show();
    user::SelectPage(f->PageControl1, f->TabSheet1);
    user::SelectPage(p->pcPatrimonio, p->TabSheet5);
    user::SelectPage(p->PageControl3, p->TabSheet9);
    TDBGrid* g = p->cxGrid1;
    // The code column carries the search button; the description next to it is read-only because
    // it follows from the code.
    EXPECT_EQ(g->Columns()->Items(0)->ButtonStyle(), cbsEllipsis);
    EXPECT_TRUE(g->Columns()->Items(1)->ReadOnly());
    TQuery* l = p->Q_Localizacao_Bem;
    // The button (Ctrl+Enter on the cell) and F3 each open the search; a cancelled one changes nothing.
    struct Caso {
        Word tecla;
        TShiftState shift;
        bool escolhe;
        int objeto;
        const char* descricao;
    };
    // The order matters: the first case changes the row to 20, and the second expects to find that
    // 20 untouched after its search is cancelled.
    for (const Caso& c : {Caso{VK_F3, {}, true, 20, "Desossa"}, Caso{VK_RETURN, TShiftState{ssCtrl}, false, 20, "Desossa"}}) {
        ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& s) {
            EXPECT_EQ(s.Query->RecordCount(), 2);  // the inactive one is not offered
            if (!c.escolhe) return user::Click(s.B_Cancela);
            // The search columns are named by their headings, so the field to locate is the
            // heading "Código".
            s.Query->Locate("Código", Variant(static_cast<double>(c.objeto)));
            user::Click(s.B_OK);
        });
        // The key acts on the focused cell, so the first row's code cell is clicked first.
        user::ClickCell(g, 0, 0);
        user::Key(c.tecla, c.shift);
        EXPECT_EQ(l->FieldByName("CODIGO_OBJETO_CUSTO")->AsInteger(), c.objeto) << c.tecla;
        EXPECT_EQ(l->FieldByName("DESCRICAO")->AsString(), c.descricao) << c.tecla;
    }
    l->FieldByName("QUANTIDADE")->SetAsFloat(3);  // the whole purchase: the close asks nothing
    l->Post();
    EXPECT_EQ(Num("SELECT CODIGO_OBJETO_CUSTO FROM KODRU_FIS.LOCALIZACAO_BEM WHERE ID_LOCALIZACAO_BEM = 1"), 20);
    // The description column is not where the search opens.
    user::ClickCell(g, 0, 1);
    // No dialog is announced before this key, since none may open from this column.
    user::Key(VK_F3);
    f->Hide();
}

TEST_F(Patrimonio, FortyEightParcelsOfTheCreditWithTheirMonths) {
    Abre();
    // 480 over the 48 parcels of an acquisition gives exactly 10 each, so no remainder interferes
    // here.
    Item("VALOR_BASE_CIAP_BEM", 480);
    Item("GERAR_CIAP_BEM", 1);
    // The pair stands for visiting the field: leaving it fills in the 48 parcels and the original
    // credit, which the checks below read.
    f->Ciap->DBValorCreditoEnter();
    f->Ciap->DBValorCreditoExit();
    EXPECT_EQ(Q_Item_Entrada->FieldByName("NUMERO_PARCELA_CIAP_BEM")->AsInteger(), 48);
    EXPECT_DOUBLE_EQ(Q_Item_Entrada->FieldByName("VALOR_ORIGINAL_CIAP_BEM")->AsFloat(), 480);
    f->Ciap->bGerarParcelasClick();
    auto p = erp.Rows("SELECT NUMERO_PARCELA, VALOR FROM KODRU_MAT.ITEM_ENTRADA_BEM_CIAP WHERE SEQUENCIAL_ITEM_ENTRADA = 900"
                      " ORDER BY NUMERO_PARCELA");
    ASSERT_EQ(p.size(), 48u);
    for (auto& r : p) EXPECT_DOUBLE_EQ(r[1].AsFloat(), 10) << r[0].AsInteger();
    TQuery* q = f->Ciap->Q_CiapBem;
    // The total column carries the sum of the parcels, and it is read on the row where the
    // generation left the cursor.
    EXPECT_DOUBLE_EQ(q->FieldByName("TOTAL_PARCELAS")->AsFloat(), 480);
    q->First();
    // The months count from the invoice's entry in January 2025: parcel 1 is 01/2025, parcel 13 is
    // a year later, and parcel 48, 47 months on, is 12/2028.
    EXPECT_EQ(q->FieldByName("MES")->AsString() + "/" + q->FieldByName("ANO")->AsString(), "01/2025");
    q->Locate("NUMERO_PARCELA", Variant(13.0));
    EXPECT_EQ(q->FieldByName("MES")->AsString() + "/" + q->FieldByName("ANO")->AsString(), "01/2026");
    q->Last();
    EXPECT_EQ(q->FieldByName("MES")->AsString() + "/" + q->FieldByName("ANO")->AsString(), "12/2028");
    // The page shows each parcel with its month and value and the sum of the values below; an
    // acquisition's values are not edited.
    TcxGridDBTableView* v = f->Ciap->cxgCiapDBTv1;
    EXPECT_EQ(v->Captions(), (std::vector<std::string>{"Parcela", "Ano", "Mês", "Valor"}));
    ASSERT_EQ(v->RowCount(), 48);
    // The grid shows values with three decimals, and the month with two digits.
    EXPECT_EQ(v->Rows()[0], (std::vector<std::string>{"1", "2025", "01", "R$ 10,000"}));
    EXPECT_EQ(v->FooterTexts(), (std::vector<std::string>{"", "", "", "R$ 480,000"}));
    EXPECT_FALSE(v->OptionsData.Inserting || v->OptionsData.Deleting || v->OptionsData.Editing);
    // The stored parcels still add up to the credit, so the check passes without a message.
    EXPECT_TRUE(f->validaSomaParcelaCIAPBem());
    // Adds one cent behind the form's back. The check then reports 480.01, so it reads the parcels
    // from the database and not from the open query.
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA_BEM_CIAP SET VALOR = 10.01 WHERE NUMERO_PARCELA = 1");
    ui.ExpectMessage("A Soma das parcelas do CIAP (R$ 480,01) não confere com o valor do Crédito (R$ 480,00). \rPor favor, "
                     "verifique os valores na aba CIAP dentro da aba Patrimônio!")
        .Type(mtInformation);
    EXPECT_FALSE(f->validaSomaParcelaCIAPBem());
}

TEST_F(Patrimonio, ATransferSplitsTheCreditWithTheRemainderOnTheLastParcel) {
    // Written before Abre, so the item is opened with the operation of a transfer.
    Categoria({{"OPERACAO_CONTROLE_PATRIMONIAL", "T"}});
    Abre();
    Item("GERAR_CIAP_BEM", 1);
    Item("VALOR_BASE_CIAP_BEM", 100);
    Item("NUMERO_PARCELA_CIAP_BEM", 24);
    f->Ciap->cbNumeroParcelaChange();
    // 100 / 24 = 4.1667, displayed here with three decimals; the stored parcels are rounded to
    // cents.
    EXPECT_EQ(f->Ciap->edtValorParcela->Text(), "4,167");
    f->Ciap->cbNumeroParcelaExit();
    EXPECT_TRUE(f->Ciap->dbeValorOriginalCiap->Enabled());
    f->Ciap->bGerarParcelasClick();
    auto p = erp.Rows("SELECT VALOR FROM KODRU_MAT.ITEM_ENTRADA_BEM_CIAP ORDER BY NUMERO_PARCELA");
    ASSERT_EQ(p.size(), 24u);
    EXPECT_DOUBLE_EQ(p[0][0].AsFloat(), 4.17);
    // The first 23 parcels of 4.17 make 95.91, and the last takes the remaining 4.09 so that the
    // sum is 100 again. Rounding all of them alike would give 100.08.
    EXPECT_DOUBLE_EQ(p[23][0].AsFloat(), 4.09);
    EXPECT_DOUBLE_EQ(Num("SELECT ROUND(SUM(VALOR), 4) FROM KODRU_MAT.ITEM_ENTRADA_BEM_CIAP"), 100);
    EXPECT_TRUE(f->validaSomaParcelaCIAPBem());
    // A transfer's parcel values are edited in the grid, its value column only.
    TcxGridDBTableView* v = f->Ciap->cxgCiapDBTv1;
    EXPECT_TRUE(v->OptionsData.Editing);
    EXPECT_TRUE(f->Ciap->cxgCiapDBTv1VALOR->Options.Editing);
    EXPECT_FALSE(f->Ciap->cxgCiapDBTv1MES->Options.Editing);
    EXPECT_EQ(v->FooterTexts().back(), "R$ 100,000");
}

// The checks run one after the other: number of parcels, credit above zero, credit below the unit
// price. Each step of the test mends one of them, so the next refusal shows up.
TEST_F(Patrimonio, GenerateRefusesWithoutParcelsOrCredit) {
    Categoria({{"OPERACAO_CONTROLE_PATRIMONIAL", "T"}});
    Abre();
    Item("GERAR_CIAP_BEM", 1);
    EXPECT_TRUE(Q_Item_Entrada->FieldByName("NUMERO_PARCELA_CIAP_BEM")->Value().IsNull());  // a transfer chooses its number
    ui.ExpectMessage("O número de parcelas do CIAP deve ser informado. Por favor verifique!").Type(mtError);
    EXPECT_THROW(f->Ciap->bGerarParcelasClick(), EAbort);
    Item("NUMERO_PARCELA_CIAP_BEM", 48);
    ui.ExpectMessage("O Valor Crédito do CIAP deve ser maior que zero. Por favor verifique!").Type(mtError);
    EXPECT_THROW(f->Ciap->bGerarParcelasClick(), EAbort);
    // The credit equals the item's unit price of 1000; the limit must stay strictly above it, so
    // equality is refused too.
    Item("VALOR_BASE_CIAP_BEM", 1000);  // not below the unit price
    ui.ExpectMessage("ATENÇÃO! O valor ICMS unitário do CIAP 1.000,00 (Aba Patrimônio) deve ser menor que o valor unitário do "
                     "item 1.000,00")
        .Type(mtError);
    EXPECT_THROW(f->Ciap->bGerarParcelasClick(), EAbort);
    // A refusal comes before the first write, so three failed attempts leave no parcels.
    EXPECT_EQ(Num("SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA_BEM_CIAP"), 0);
}

TEST_F(Patrimonio, NoOnClosingPutsTheAssetAndCiapRowsBack) {
    // A parcel stored before the editor opens. Its own id and its value of 5 let the end of the
    // test tell a restored row from a generated one.
    erp.Insert("KODRU_MAT.ITEM_ENTRADA_BEM_CIAP",
               {{"ID_ITEM_ENTRADA_BEM_CIAP", 77}, {"SEQUENCIAL_ITEM_ENTRADA", 900}, {"NUMERO_PARCELA", 1}, {"VALOR", 5}});
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET QUANTIDADE_UND = 2, CODIGO_BEM_INICIAL = 50, DESCRICAO_BEM = 'Serra',"
             " VALOR_UNITARIO_ITEM = 1000");
    // Without batch control the close does not compare batches with the quantity, which keeps that
    // question out of this test.
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET UTILIZA_LOTE_VALIDADE = 'N'");
    // The steps run inside the dialog that AlteraRegistro opens further down; the changes must be
    // made there because "No" undoes what happened since it opened.
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        d.MainTable->FieldByName("GERAR_CIAP_BEM")->SetAsFloat(1);
        d.MainTable->FieldByName("VALOR_BASE_CIAP_BEM")->SetAsFloat(480);
        d.MainTable->FieldByName("NUMERO_PARCELA_CIAP_BEM")->SetAsFloat(48);
        d.Ciap->bGerarParcelasClick();
        d.Patrimonio->codBemNew = "50";
        d.GerarBem();
        // The generation replaced the old parcel, and the rows are already in the database while
        // the dialog is open. That is why "No" has to put a copy back and cannot merely drop
        // cached changes.
        EXPECT_EQ(Num("SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA_BEM_CIAP"), 48);
        EXPECT_EQ(Num("SELECT COUNT(*) FROM KODRU_FIS.BEM"), 2);
        // No asset has a place yet, so the close first asks about the missing quantities. The
        // answer "yes" leads on to the question about saving.
        ui.ExpectMessage("A soma das quantidades informada na aba Patrimônio->Localização->Objeto Custo deverá ser igual a "
                         "quantidade Compra do Item da Nota! Deseja continuar?")
            .Answer(mrYes);
        ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        user::Click(d.B_Sair);
    });
    // Opened but not put in edit: AlteraRegistro takes the row from here.
    Q_Item_Entrada->Open();
    f->AlteraRegistro(Q_Item_Entrada);
    EXPECT_EQ(Num("SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA_BEM_CIAP"), 1);
    // The earlier parcel is back under its old id and with its old value.
    EXPECT_DOUBLE_EQ(Num("SELECT VALOR FROM KODRU_MAT.ITEM_ENTRADA_BEM_CIAP WHERE ID_ITEM_ENTRADA_BEM_CIAP = 77"), 5);
    // The item had no assets before, so putting things back means that both the generated assets
    // and their links to the item are gone.
    EXPECT_EQ(Num("SELECT COUNT(*) FROM KODRU_FIS.BEM"), 0);
    EXPECT_EQ(Num("SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA_BEM"), 0);
}

// ---------------------------------------------------------------- batches

TEST_F(SubForms, BatchesAreCheckedBeforeTheyAreStoredAndCountInTheStockUnit) {
    // Two products of the same material: one counted in kilos, the stock unit, and one in boxes of
    // 2.
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 1}, {"CODIGO_PRODUTO", 71}, {"CODIGO_MATERIAL", 7},
                                     {"DESCRICAO", "Carne kg"}, {"CODIGO_UNIDADE_MEDIDA", "KG"}, {"QUANTIDADE_CAIXA", 1}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 2}, {"CODIGO_PRODUTO", 72}, {"CODIGO_MATERIAL", 7},
                                     {"DESCRICAO", "Carne cx"}, {"CODIGO_UNIDADE_MEDIDA", "CX"}, {"QUANTIDADE_CAIXA", 2}});
    AbreItem();
    TLoteItem& l = *f->Lote;
    l.Abre();
    l.Q_LoteValidade->SetTag(1);
    // Taken from today's date because a batch must expire after the day on which it is entered; a
    // fixed date would stop working.
    const TDateTime amanha = Date() + 1;
    struct Caso {
        double quantidade;
        Variant validade;
        Variant lote;
        std::string erro;
    };
    // Each row has a single fault, so the expected message can only come from that fault. Expiring
    // today is not enough; the date must be later.
    const std::vector<Caso> casos = {
        {0, Variant(amanha), Variant("L1"), "Quantidade do Lote não pode ser zero! "},
        {-2, Variant(amanha), Variant("L1"), "Quantidade do Lote não pode ser negativa! "},
        {2, Variant::Null(), Variant("L1"), "Data de Validade não pode ser nula! "},
        {2, Variant(amanha), Variant::Null(), "Número do Lote não pode ser nulo! "},
        {2, Variant(Date()), Variant("L1"), "Data de Validade tem que ser maior que a Data Atual !"},
    };
    TQuery* q = l.Q_LoteValidade;
    for (const Caso& c : casos) {
        q->Append();
        q->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->SetAsFloat(900);
        q->FieldByName("ID_LOTE_VALIDADE")->SetAsFloat(1);
        q->FieldByName("SEQUENCIAL_PRODUTO")->SetAsFloat(1);
        q->FieldByName("CODIGO_PRODUTO")->SetAsFloat(71);
        q->FieldByName("QUANTIDADE")->SetAsFloat(c.quantidade);
        q->FieldByName("DATA_VALIDADE")->SetValue(c.validade);
        q->FieldByName("NUMERO_LOTE_FABRICA")->SetValue(c.lote);
        // These checks run before the row is stored, which the count after the loop confirms.
        ui.ExpectMessage(c.erro).Type(mtError);
        EXPECT_THROW(q->Post(), EAbort) << c.erro;
        q->Cancel();
    }
    EXPECT_EQ(Num("SELECT COUNT(*) FROM KODRU_MAT.LOTE_VALIDADE"), 0);
    // Fills in a batch that passes the field checks, so just its quantity decides the outcome. The
    // product code is 70 plus the sequence: 71 or 72.
    auto lote = [&](int id, int produto, double quantidade) {
        q->Append();
        q->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->SetAsFloat(900);
        q->FieldByName("ID_LOTE_VALIDADE")->SetAsFloat(id);
        q->FieldByName("SEQUENCIAL_PRODUTO")->SetAsFloat(produto);
        q->FieldByName("CODIGO_PRODUTO")->SetAsFloat(70 + produto);
        q->FieldByName("QUANTIDADE")->SetAsFloat(quantidade);
        q->FieldByName("DATA_VALIDADE")->SetValue(Variant(amanha));
        q->FieldByName("NUMERO_LOTE_FABRICA")->SetAsString("L" + std::to_string(id));
        q->Post();
    };
    lote(1, 1, 6);
    lote(2, 2, 2);  // two boxes of two: four in the stock unit
    // 6 + 2 × 2 = 10, the item's stock quantity; adding the entered numbers alone would give 8.
    EXPECT_DOUBLE_EQ(l.Total(), 10);
    EXPECT_TRUE(vs::itens::MesmaQuantidadeCentavos(l.Total(), 10));
    // Half a kilo more makes 10.5 against 10. This check needs the stored total, so it runs after
    // the batch is written, and the abort does not remove the row.
    ui.ExpectMessage("Quantidade do Lote não pode ser maior que a Quantidade da Nota !").Type(mtError);
    EXPECT_THROW(lote(3, 1, 0.5), EAbort);
    EXPECT_EQ(Num("SELECT COUNT(*) FROM KODRU_MAT.LOTE_VALIDADE"), 3);  // stored; the close settles it
    EXPECT_DOUBLE_EQ(l.Total(), 10.5);
}

// ---------------------------------------------------------------- import additions

TEST_F(SubForms, AnAdditionNeedsItsNumberAndAnActiveManufacturer) {
    // The supplier code and the entity id differ, 20 and 520, so the test can tell which of the
    // two was stored.
    erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 20}, {"ID_ENTIDADE", 520}, {"RAZAO_SOCIAL", "Fabricante Ltd"}});
    erp.Insert("KODRU_MAT.FORNECEDOR",
               {{"CODIGO_FORNECEDOR", 21}, {"ID_ENTIDADE", 521}, {"RAZAO_SOCIAL", "Inativo"}, {"SITUACAO", "I"}});
    AbreItem();
    TImportacaoItem& im = *f->Importacao;
    im.Abre();
    TQuery* q = im.Q_Adicao;
    struct Caso {
        std::string numero, fornecedor, erro;
    };
    // Codes 21 and 99 get the same answer: an inactive supplier is treated like one that does not
    // exist.
    const std::vector<Caso> casos = {
        {"", "20", "O campo número adição deve ser informado!"},
        {"001", "21", "Código do Fabricante inválido ou não informado!"},  // inactive supplier
        {"001", "99", "Código do Fabricante inválido ou não informado!"},
        {"001", "20", ""},
    };
    for (const Caso& c : casos) {
        q->Insert();
        q->FieldByName("NUMERO_ADICAO")->SetAsString(c.numero);
        q->FieldByName("CODIGO_FORNECEDOR")->SetAsString(c.fornecedor);
        // Leaving the field turns the supplier code into the manufacturer's entity, which the post
        // then checks. For 21 and 99 nothing is found, so the post sees no manufacturer.
        im.F_Adicao->DBEdtCodFabricanteExit();
        if (c.erro.empty()) {
            q->Post();
            // The accepted row is still in the cache after the post; this writes it to the table
            // that is read below.
            q->ApplyUpdates();
            q->CommitUpdates();
        } else {
            ui.ExpectMessage(c.erro).Type(mtWarning);
            EXPECT_THROW(q->Post(), EAbort) << c.numero << c.fornecedor;
            q->Cancel();
        }
    }
    auto r = erp.Rows("SELECT NUMERO_ADICAO, CODIGO_FABRICANTE FROM KODRU_MAT.ITEM_ENTRADA_ADICAO");
    // The refused additions left nothing behind.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].AsString(), "001");
    EXPECT_EQ(r[0][1].AsString(), "520");  // the entity, not the supplier code
    // The exporter: an inactive supplier clears name and link.
    Item("CODIGO_FORNECEDOR_EXPORTADOR", 20);
    // The exporter follows the same path as the manufacturer: the handler looks up the code in the
    // open item row and writes the entity next to it.
    im.DBEdtExportadorExit();
    EXPECT_EQ(Q_Item_Entrada->FieldByName("ID_ENTIDADE_EXPORTADOR")->AsInteger(), 520);
    // The row still holds supplier 20's entity, so a lookup that finds nothing must clear the old
    // link and name instead of leaving them.
    Item("CODIGO_FORNECEDOR_EXPORTADOR", 21);
    im.DBEdtExportadorExit();
    EXPECT_TRUE(Q_Item_Entrada->FieldByName("ID_ENTIDADE_EXPORTADOR")->Value().IsNull());
    EXPECT_TRUE(Q_Item_Entrada->FieldByName("RAZAO_FORNECEDOR_EXPORTADOR")->Value().IsNull());
}

}  // namespace

// The picker's search fields under their labels, which focus them; the total under its own.
TEST_F(Viagens, ThePickersSearchFieldsAndTotalAreLabelled) {
    auto p = Picker();
    auto rotulo = [&](TWinControl* campo) -> std::string {
        for (int i = 0; i < p->ComponentCount(); ++i)
            if (auto* l = dynamic_cast<TLabel*>(p->Components(i)); l && l->FocusControl() == campo) return l->Caption();
        return "<none>";
    };
    // The ampersand marks the letter that, with Alt, moves the focus to the field; the three
    // labels use C, O and n, so they do not collide.
    EXPECT_EQ(rotulo(p->ComboCampo), "&Campo");
    EXPECT_EQ(rotulo(p->ComboBox2), "&Operador");
    EXPECT_EQ(rotulo(p->edPesquisa), "Co&nteúdo");
    auto* total = dynamic_cast<TLabel*>(p->FindComponent("lblTotalSelecionado"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->Caption(), "Total Selecionado:");
    p->btnMarcarTodosImportarClick();
    EXPECT_EQ(p->lblTotal->Caption(), "00.000.200,50");
    // Both expenses were marked, so inverting leaves none and the total returns to zero.
    p->btnInverterTodosImportarClick();
    EXPECT_EQ(p->lblTotal->Caption(), "00.000.000,00");
}
