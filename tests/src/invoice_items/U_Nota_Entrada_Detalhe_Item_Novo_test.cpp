// The item editor on an ERP database: a line added to an invoice gets its taxes proposed from the
// rule tables, computed by the engine and written by the record's statements; the
// rules-not-found dialog; a cancelled invoice opens read-only; the retention procedure.

#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <tuple>

#include "platform/data/DBTables.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/invoice_items/ItemEntrada.h"
#include "src/invoice_items/U_MsgRegraNaoLocalizada.h"
#include "src/invoice_items/U_NotaEntradaDetalheItemAdicao_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Lote.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Patrimonio.h"
#include "tests/support/ErpDb.h"

using namespace vs::ui;
using vs::test::Row;

namespace {

// Fixture shared by the editor tests. It seeds one invoice, number 100, with the supplier,
// material and rule rows a purchase needs, opens the header and line queries over that database,
// and builds the editor window on them. Tests change the seed through erp, reopen the affected
// queries, then open the window with f->NovoRegistro or f->AlteraRegistro.
class EditorItem : public UiTest {
protected:
    // Declared before session and db, so it is destroyed after them: C++ destroys members in
    // reverse order of declaration.
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    // Gets session's raw pointer as its handle, so session remains the owner and has to outlive
    // it. TearDown keeps that order.
    std::unique_ptr<TDatabase, TComponentFree> db;
    // This pointer and those below come from Create and are not deleted by the fixture.
    TForm* editor = nullptr;
    TQuery* Q_Nota_Entrada = nullptr;
    TQuery* Q_Item_Entrada = nullptr;
    TDataSource* DS_Item_Entrada = nullptr;
    TEdit* DBEdit8 = nullptr;
    TF_Nota_Entrada_Detalhe_Item_Novo* f = nullptr;

    // Order matters here: the rows are seeded first, then the session and TDatabase are made, then
    // the queries are opened, and the window comes last because its context holds pointers to the
    // queries. A row changed after this point shows in a query once that query is closed and
    // opened again.
    void SetUp() override {
        UiTest::SetUp();
        const TDateTime entrada = EncodeDate(2025, 3, 10);
        // The automatic tax rules start on 1 January 2025 and the invoice enters on 10 March 2025,
        // so they are in force for tests on this fixture. CodigosItem and AberturaItem set the
        // start date to NULL to turn them off.
        erp.SetConfig({{"INICIO_IMPOSTO_ENTRADA_AUTO", EncodeDate(2025, 1, 1)}, {"ATIVA_NOTA_ENTRADA_UNIFICADA", 1}});
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Sul"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 500}, {"NOME", "Fornecedor SP"}, {"TIPO_ENTIDADE", "J"}});
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 10}, {"ID_ENTIDADE", 500}, {"RAZAO_SOCIAL", "Fornecedor SP"}});
        // CREDITA_ICMS is 1, so the ICMS is recovered and comes off the stock cost: 1000 of goods
        // with 120 of ICMS cost 880, or 88 a unit for ten units.
        erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA",
                   {{"SEQUENCIAL_CATEGORIA_ENTRADA", 10}, {"DESCRICAO", "Compra"}, {"CREDITA_ICMS", 1}, {"CREDITA_IPI", 0}});
        erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 100}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 10},
                                              {"SEQUENCIAL_CATEGORIA_ENTRADA", 10}, {"SITUACAO", "A"}, {"DATA_ENTRADA", entrada},
                                              {"TOTAL_PRODUTOS", 1000}, {"DESCONTOS", 0}, {"DESPESAS_ACESSORIAS", 0}});
        // Stored with dots on purpose: a later test expects the line to take the code as the bare
        // digits 02013000.
        erp.Insert("KODRU_FIS.CLASSIFICACAO_FISCAL", {{"ID_CLASSIFICACAO_FISCAL", 77}, {"CODIGO_NCM", "0201.30.00"}});
        erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 3}, {"NOME", "Central"}, {"CODIGO_EMPRESA", 1}});
        erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "KG"}, {"DESCRICAO", "Quilo"}});
        // The material carries its own unit, warehouse and fiscal classification. The
        // classification 77 is also on the PIS/COFINS rule below, and warehouse 3 belongs to the
        // invoice's company.
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 7}, {"NOME", "Carne bovina"}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                          {"CODIGO_ALMOXARIFADO", 3}, {"ID_CLASSIFICACAO_FISCAL", 77}, {"TIPO_MATERIAL", "M"}});
        // TIPO_NATUREZA decides whether a code suits the two states. FE marks an operation from
        // outside the state, which fits a supplier in SP and a company in GO.
        erp.Insert("KODRU_MAT.NATUREZA_OPERACAO",
                   {{"CODIGO_NATUREZA_OPERACAO", 2102}, {"NOME", "Compra de outro estado"}, {"OPERACAO", "E"}, {"TIPO_NATUREZA", "FE"}});
        erp.Insert("KODRU_FIS.BASE_CREDITO_PIS_COFINS", {{"CODIGO_CREDITO", 1}, {"DESCRICAO", "Base 1"}});
        erp.Insert("KODRU_FIS.TIPO_CREDITO_PIS_COFINS", {{"CODIGO_CREDITO", 101}, {"DESCRICAO", "Alíquota básica"}});
        // A CFOP has to be linked to both a credit base and a credit type. If either link is
        // missing the editor clears both and asks for the CFOP's registration, so these two rows
        // go together.
        erp.Insert("KODRU_FIS.BASE_CREDITO_CFOP", {{"CODIGO_NATUREZA_OPERACAO", 2102}, {"CODIGO_BASE_CREDITO", 1}});
        erp.Insert("KODRU_FIS.TIPO_CREDITO_CFOP", {{"CODIGO_NATUREZA_OPERACAO", 2102}, {"CODIGO_TIPO_CREDITO", 101}});
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"DESCRICAO", "Tributada"},
                                                     {"CODIGO_TIPO_TRIBUTACAO", 1}, {"CODIGO_TIPO_REDUCAO", 1}});
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI",
                   {{"CODIGO_SITUACAO_IPI", "049"}, {"OPERACAO", "E"}, {"CODIGO_TIPO_TRIBUTACAO", 2}});
        // Situation 50 is the one the PIS/COFINS rule proposes. It starts without
        // INCIDE_CUSTO_MEDIO, so its PIS and COFINS are not taken off the stock cost unless a test
        // sets that column.
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS",
                   {{"CODIGO_SITUACAO_PIS_COFINS", "50"}, {"OPERACAO", "E"}, {"CODIGO_TIPO_TRIBUTACAO", 1}});
        // The situation a new line starts with.
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", {{"CODIGO_SITUACAO_PIS_COFINS", "70"}, {"OPERACAO", "E"},
                                                              {"CODIGO_TIPO_TRIBUTACAO", 3}, {"DESCRICAO", "Aquisição sem direito a crédito"}});
        // The ICMS rule is keyed by category 10 and the states SP to GO, the same values the
        // header query supplies as literals. It provides the CFOP, the situation 000 and the 12 %
        // rate, so changing a state in one place means changing it in the other.
        erp.Insert("KODRU_FIS.PARAMETRO_IMP_ENT_ICMS",
                   {{"ID_PARAMETRO_IMP_ENT_ICMS", 1}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 10}, {"UF_ORIGEM", "SP"}, {"UF_DESTINO", "GO"},
                    {"CODIGO_NATUREZA_OPERACAO", 2102}, {"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"ALIQUOTA", 12}, {"CREDITA_ICMS", 1}});
        // Deleting this single row is how a later test makes one rule missing while the ICMS and
        // PIS/COFINS rules are still found.
        erp.Insert("KODRU_FIS.PARAMETRO_IMP_ENT_IPI", {{"ID_PARAMETRO_IMP_ENT_IPI", 2}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 10},
                                                       {"CODIGO_SITUACAO_TRIBUTARIA", "049"}});
        erp.Insert("KODRU_FIS.PARAMETRO_IMP_ENT_PISCOFINS",
                   {{"ID_PARAMETRO_IMP_ENT_PISCOFINS", 3}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 10}, {"ID_CLASSIFICACAO_FISCAL", 77},
                    {"CODIGO_SITUACAO_TRIBUTARIA", "50"}, {"ALIQUOTA_PIS", 1.65}, {"ALIQUOTA_COFINS", 7.6}});
        session = erp.ConnectPrepared(1);
        db.reset(new TDatabase(nullptr));
        // The queries find this connection by name: their DatabaseName must match the text given
        // here.
        db->SetDatabaseName("Data_Base");
        db->SetHandle(session.get());

        editor = Create<TForm>(Application);
        Q_Nota_Entrada = Create<TQuery>(editor);
        Q_Nota_Entrada->DatabaseName = "Data_Base";
        // The states and the category flags are constants in the SELECT, so the header needs no
        // client, state or model rows. Columns not listed, such as ORIGEM or SERIE, are absent
        // from this dataset; tests that need them replace the SQL with one that selects n.*.
        Q_Nota_Entrada->SQL.SetText(
            "SELECT n.SEQUENCIAL_NOTA_ENTRADA, n.CODIGO_EMPRESA, n.CODIGO_FORNECEDOR, n.CODIGO_CLIENTE, n.SITUACAO,"
            " n.SEQUENCIAL_CATEGORIA_ENTRADA, n.DATA_ENTRADA, n.TOTAL_PRODUTOS, n.DESCONTOS, n.DESPESAS_ACESSORIAS, n.FRETE,"
            " n.VALOR_SERVICO, 'SP' UF_CLIENTE_FORNECEDOR, 'GO' UF_EMPRESA, 0 NATUREZA_ESTABELECIMENTO, 0 ENQUADRAMENTO,"
            " 0 CREDITO_CIAP, 0 CATEGORIA_NOTA_COMPLEMENTO, 0 IMPORTADA, 0 TRANSFERENCIA, '55' CODIGO_MODELO_DOCUMENTO,"
            " 'Compra' NOME_CATEGORIA, 'Fornecedor SP' RAZAO_SOCIAL_FORNECEDOR"
            "  FROM KODRU_MAT.NOTA_ENTRADA n WHERE n.SEQUENCIAL_NOTA_ENTRADA = 100");
        Q_Nota_Entrada->Open();
        Q_Item_Entrada = Create<TQuery>(editor);
        Q_Item_Entrada->SetName("Q_Item_Entrada");
        Q_Item_Entrada->DatabaseName = "Data_Base";
        // With cached updates an edited line stays in the dataset until it is applied, and the
        // TUpdateSQL set below holds the statements that write it. Until then the table still has
        // the old values.
        Q_Item_Entrada->CachedUpdates = true;
        Q_Item_Entrada->SQL.SetText(SQLConsultaItemEntrada());
        auto* upd = Create<TUpdateSQL>(editor);
        ConfiguraUpdItemEntrada(*upd);
        Q_Item_Entrada->SetUpdateObject(upd);
        // The parameter has to be set before Open, which runs the query with it.
        Q_Item_Entrada->ParamByName("sequencial_nota_entrada")->SetAsFloat(100);
        // Runs after each insert into the line dataset and gives the new record its defaults for
        // invoice 100 and category 10, so a line opened by NovoRegistro is already partly filled.
        Q_Item_Entrada->AfterInsert = [](TDataSet* d) {
            TNovoItem n;
            n.sequencialNota = 100;
            n.categoria = 10;
            NovoItemEntrada(*d, n);
        };
        Q_Item_Entrada->Open();
        DS_Item_Entrada = Create<TDataSource>(editor);
        DS_Item_Entrada->SetDataSet(Q_Item_Entrada);
        DBEdit8 = Create<TEdit>(editor);
        // Just three pointers are filled in. The context's other members keep their initial
        // values, and tests that need another behaviour set them on f->Contexto before opening the
        // window.
        TContextoNota c;
        c.Q_Nota_Entrada = Q_Nota_Entrada;
        c.DS_Item_Entrada = DS_Item_Entrada;
        c.DBEdit8 = DBEdit8;
        // The global form variable and f point to the same window. One instance serves every
        // opening within a test, so state left by one opening must be put right by the next.
        f = F_Nota_Entrada_Detalhe_Item_Novo = Create<TF_Nota_Entrada_Detalhe_Item_Novo>(editor, c);
    }
    // The UI goes down before the database it reads from. Then db is freed ahead of session,
    // because db still holds the session's raw pointer.
    void TearDown() override {
        UiTest::TearDown();
        db.reset();
        session.reset();
    }
    // Reads a column straight from the table and not from the dataset, so it sees what was
    // actually written. It filters by invoice alone, so a test that uses it must keep a single
    // line on invoice 100. The column name is pasted into the SQL text.
    Variant Item(const std::string& coluna) {
        return erp.Value("SELECT " + coluna + " FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 100");
    }
};

// Full path of a new line: typing the material brings the rules, leaving the price computes the
// values, saving writes the record, and the checks after NovoRegistro read the table. The handler
// is registered first because NovoRegistro shows the window modally, and the handler runs while it
// is open.
TEST_F(EditorItem, ANewLineGetsItsTaxesFromTheRulesAndIsSaved) {
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        EXPECT_EQ(d.MainTable->State(), dsInsert);
        EXPECT_TRUE(d.btnVisualizaRegrasImpostos->Visible());  // the automatic rules are in force
        user::Fill(d.DBEdit1, "7");
        user::Fill(d.DBEdit13, "10");
        user::Fill(d.DBEdit3, "100");
        // Moving the focus on makes the price field's exit run; filling a field is not enough to
        // compute from it. From here the line has 10 × 100 = 1000 of goods and 12 % of that, 120,
        // as ICMS.
        user::Focus(d.DBEdit46);
        EXPECT_EQ(d.MainTable->FieldByName("CODIGO_NATUREZA_OPERACAO")->AsInteger(), 2102);
        EXPECT_FALSE(d.DBEdit18->Enabled());  // filled by the rule, locked
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("VALOR_MERCADORIA")->AsFloat(), 1000);
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("VALOR_ICMS_NFE")->AsFloat(), 120);
        // Set through the dataset, not a control, to check further down that the insert statement
        // carries this column too.
        d.MainTable->FieldByName("OPERACAO_ST_DIEF")->SetAsString("D1");
        user::Click(d.B_Grava);
    });
    f->NovoRegistro(Q_Item_Entrada);
    EXPECT_EQ(Item("CODIGO_SITUACAO_TRIBUTARIA").AsString(), "000");
    EXPECT_EQ(Item("SITUACAO_TRIBUTARIA_ICMS").AsString(), "000");
    // The line records which rule row it was taxed by; 1 and 3 are the ids given to the ICMS and
    // PIS/COFINS rules in SetUp.
    EXPECT_EQ(Item("ID_PARAMETRO_IMP_ENT_ICMS").AsInteger(), 1);
    EXPECT_EQ(Item("ID_PARAMETRO_IMP_ENT_PISCOFINS").AsInteger(), 3);
    EXPECT_DOUBLE_EQ(Item("ALIQUOTA_ICMS_NFE").AsFloat(), 12);
    EXPECT_DOUBLE_EQ(Item("BASE_CALCULO_ICMS").AsFloat(), 1000);
    EXPECT_DOUBLE_EQ(Item("VALOR_ICMS_NFE").AsFloat(), 120);
    // 1.65 % of 1000 is 16.5 and, on the next line, 7.6 % of 1000 is 76. Both use the full goods
    // value: the ICMS is not taken out of these bases here.
    EXPECT_DOUBLE_EQ(Item("VALOR_PIS_NFE").AsFloat(), 16.5);
    EXPECT_DOUBLE_EQ(Item("VALOR_COFINS_NFE").AsFloat(), 76);
    EXPECT_EQ(Item("IPI").AsInteger(), 0);
    // A null rate and a zero rate are both accepted, as either means that no IPI was charged.
    EXPECT_TRUE(Item("ALIQUOTA_IPI_NFE").IsNull() || Item("ALIQUOTA_IPI_NFE").AsFloat() == 0);
    EXPECT_EQ(Item("MOTREDADREM").AsInteger(), 9);
    EXPECT_EQ(Item("OPERACAO_ST_DIEF").AsString(), "D1");  // kept by the insert
    // PIS and COFINS do not lower this cost. Had they been deducted as well, it would be (1000 -
    // 120 - 92.5) / 10 = 78.75.
    EXPECT_DOUBLE_EQ(Item("VALOR_UNITARIO").AsFloat(), 88);  // 1000 less the ICMS credit of 120, over 10
}

// The rules work as a set: with the IPI rule gone, what the ICMS and PIS/COFINS rules would have
// brought is left empty as well, and the dialog shows the one group that was not found.
TEST_F(EditorItem, AMissingRuleShowsWhichAndClearsTheTaxes) {
    erp.Exec("DELETE FROM KODRU_FIS.PARAMETRO_IMP_ENT_IPI");
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        // Nested inside the outer handler because this dialog opens on top of the editor, when the
        // focus leaves the material field. It has to be expected before that happens.
        ui.ExpectModal<TF_MsgRegraNaoLocalizada>([](TF_MsgRegraNaoLocalizada& m) {
            EXPECT_FALSE(m.gbICMS->Visible());
            EXPECT_TRUE(m.gbIPI->Visible());
            EXPECT_FALSE(m.gbPISCOFINS->Visible());
            EXPECT_EQ(m.edtFornecedorIPI->Text(), "10 - Fornecedor SP");
            user::Click(m.btnOK);
        });
        user::Fill(d.DBEdit1, "7");
        user::Focus(d.DBEdit13);
        // The CFOP comes from the ICMS rule, which does exist, so a null here shows that a partial
        // result is not kept.
        EXPECT_TRUE(d.MainTable->FieldByName("CODIGO_NATUREZA_OPERACAO")->IsNull());
        EXPECT_TRUE(d.MainTable->FieldByName("SITUACAO_TRIBUTARIA_PIS")->IsNull());
        // Drops the inserted record before the window is left, so that no unsaved line is pending.
        // The other tests that end without saving do the same.
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Item_Entrada);
}

// Opens the same line twice in the same window, first on a cancelled invoice and then on an active
// one. The second opening matters as much as the first: it shows that the locks are lifted again
// and do not stick to the reused form.
TEST_F(EditorItem, ACancelledInvoiceOpensReadOnly) {
    erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,"
             " CODIGO_ALMOXARIFADO, VALOR_MERCADORIA) VALUES (1, 100, 7, 3, 500)");
    // Needs no WHERE, since the fixture has a single invoice.
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET SITUACAO = 'C'");
    // Both queries were opened in SetUp, before these changes, and would go on showing the old
    // situation and no line. Closing and opening them is what lets the editor see the cancelled
    // invoice.
    Q_Nota_Entrada->Close();
    Q_Nota_Entrada->Open();
    Q_Item_Entrada->Close();
    Q_Item_Entrada->Open();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        EXPECT_FALSE(d.B_Grava->Enabled());
        EXPECT_FALSE(d.B_Novo->Enabled());
        EXPECT_TRUE(d.DBEdit44->ReadOnly());  // the tax values too, not only the two panels
        EXPECT_TRUE(d.DBEdit14->ReadOnly());
        EXPECT_FALSE(d.Patrimonio->MenuItem1->Enabled());  // the asset locations' "Adiciona" and "Exclui"
        EXPECT_FALSE(d.Patrimonio->MenuItem2->Enabled());
        EXPECT_FALSE(d.DBLCBFormatoICMSST->Enabled());
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
    // Read from the table: opening and leaving the read-only window changed nothing in the stored
    // line.
    EXPECT_DOUBLE_EQ(Item("VALOR_MERCADORIA").AsFloat(), 500);
    // Open again, everything is unlocked.
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET SITUACAO = 'A'");
    Q_Nota_Entrada->Close();
    Q_Nota_Entrada->Open();
    Q_Item_Entrada->Close();
    Q_Item_Entrada->Open();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        EXPECT_TRUE(d.B_Grava->Enabled());
        EXPECT_TRUE(d.Patrimonio->MenuItem1->Enabled());
        EXPECT_TRUE(d.Patrimonio->MenuItem2->Enabled());
        EXPECT_TRUE(d.DBLCBFormatoICMSST->Enabled());
        // The unlocked line is cancelled before leaving, a step the read-only opening above does
        // without.
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

// The checks that normally run on leaving a situation field must also run on opening, or the
// description and the stock-cost boxes would be out of step with the record. It is tried on a new
// line with situation 70 and on a stored line with situation 50.
TEST_F(EditorItem, OpeningChecksTheLinesSituationsAsLeavingThemWould) {
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        EXPECT_EQ(m->FieldByName("SITUACAO_TRIBUTARIA_PIS")->AsString(), "70");
        EXPECT_EQ(m->FieldByName("DESCRICAO_SITUACAO_PIS_COFINS")->AsString(), "Aquisição sem direito a crédito");
        // Situation 70 has no effect on the stock cost, so the box is unticked and also locked:
        // the situation decides it, not the user.
        EXPECT_FALSE(d.cbPis->Checked());
        EXPECT_FALSE(d.cbPis->Enabled());
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Item_Entrada);

    // A stored line of a crediting situation gets its stock-cost deductions on opening, even
    // with the automatic rules in force.
    erp.Exec("UPDATE KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SET INCIDE_CUSTO_MEDIO = 1 WHERE CODIGO_SITUACAO_PIS_COFINS = '50'");
    // The line is stored with CREDITA_PIS and CREDITA_COFINS at 0, contradicting situation 50,
    // which now enters the average cost. Finding them at 1 after opening therefore proves that the
    // opening itself corrected them.
    erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,"
             " CODIGO_ALMOXARIFADO, VALOR_MERCADORIA, SITUACAO_TRIBUTARIA_PIS, SITUACAO_TRIBUTARIA_COFINS, CREDITA_PIS,"
             " CREDITA_COFINS) VALUES (1, 100, 7, 3, 500, '50', '50', 0, 0)");
    Q_Item_Entrada->Close();
    Q_Item_Entrada->Open();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        EXPECT_TRUE(d.cbPis->Checked());
        EXPECT_TRUE(d.cbCofins->Checked());
        EXPECT_FALSE(d.cbCofins->Enabled());
        EXPECT_EQ(d.MainTable->FieldByName("CREDITA_PIS")->AsInteger(), 1);
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

// Two calculations of the unit cost treat the line's discount differently, and the difference is
// intended. On 900 of goods with a discount of 100 over ten units, one adds the discount back and
// the other does not.
TEST_F(EditorItem, TheFirstGenerationImportCostsTheGoodsGrossOfTheLineDiscount) {
    erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,"
             " CODIGO_ALMOXARIFADO, VALOR_MERCADORIA, VALOR_DESCONTO_ITEM, QUANTIDADE_UND, SITUACAO_TRIBUTARIA_PIS)"
             " VALUES (1, 100, 7, 3, 900, 100, 10, '50')");
    Q_Item_Entrada->Close();
    Q_Item_Entrada->Open();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        // (900 + 100) / 10 = 100: the discount is added back to the goods value.
        CalculaValorUnitarioItem(&d, nullptr);
        EXPECT_DOUBLE_EQ(m->FieldByName("VALOR_UNITARIO")->AsFloat(), 100);
        // 900 / 10 = 90: the editor's own calculation takes the goods value as it stands and
        // overwrites the 100 set just before.
        d.Valor_Unitario(nullptr);
        EXPECT_DOUBLE_EQ(m->FieldByName("VALOR_UNITARIO")->AsFloat(), 90);
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

// Copying starts from the delivered orders of the invoice, goes to the order items of the same
// year, number and material, and then to their size grids. The seed has one item that fits and two
// that each fail on one key.
TEST_F(EditorItem, TheSizeGridOfTheDeliveredOrdersIsCopiedToTheLine) {
    erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,"
             " CODIGO_ALMOXARIFADO, VALOR_MERCADORIA, SITUACAO_TRIBUTARIA_PIS) VALUES (1, 100, 7, 3, 500, '50')");
    // Order 5 of 2025 was delivered with invoice 100 for material 7; this row is what ties the
    // invoice to an order.
    erp.Insert("KODRU_MAT.ORDEM_COMPRA_ENTREGUE",
               {{"SEQUENCIAL_NOTA_ENTRADA", 100}, {"ANO_ORDEM_COMPRA", 2025}, {"NUMERO_ORDEM_COMPRA", 5}, {"CODIGO_MATERIAL", 7}});
    // Item 40 fits. Item 41 has the right material but belongs to order 6, and item 42 is in order
    // 5 but for material 8.
    for (auto [id, numero, material] : {std::tuple{40, 5, 7}, {41, 6, 7}, {42, 5, 8}})
        erp.Insert("KODRU_MAT.ITEM_COMPRA", {{"ID_ITEM_COMPRA", id}, {"ANO_ORDEM_COMPRA", 2025}, {"NUMERO_ORDEM_COMPRA", numero},
                                             {"CODIGO_MATERIAL", material}});
    // Grids 1 and 2 hang on item 40 with T1 of 3 and 4. Grids 3 and 4 hang on the items that must
    // be left out and carry T1 = 9, so a wrong copy would show in the results.
    for (auto [id, item, t1] : {std::tuple{1, 40, 3}, {2, 40, 4}, {3, 41, 9}, {4, 42, 9}})
        erp.Insert("KODRU_MAT.ITEM_COMPRA_GRADE",
                   {{"ID_ITEM_COMPRA_GRADE", id}, {"ID_ITEM_COMPRA", item}, {"T1", t1}, {"T10", 1}, {"DESTINO", "Loja"}, {"TIPO", "P"}});
    Q_Item_Entrada->Close();
    Q_Item_Entrada->Open();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        // Called directly instead of through the screen. The grid rows are written at once: they
        // are still in the table after the line's own edit is cancelled on the next step.
        d.Verifica_Insercao_Automatica();
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
    auto linhas = erp.Rows("SELECT SEQUENCIAL_ITEM_ENTRADA, T1, T10, DESTINO, TIPO FROM KODRU_MAT.ITEM_ENTRADA_GRADE ORDER BY T1");
    // ASSERT and not EXPECT, because the checks below index into the rows and would read past the
    // end if there were fewer than two.
    ASSERT_EQ(linhas.size(), 2u);  // only the delivered order's item of the line's material
    // The copy belongs to the invoice line, whose key is 1, and no longer to the order item 40.
    EXPECT_EQ(linhas[0][0].AsInteger(), 1);
    EXPECT_EQ(linhas[0][1].AsInteger(), 3);
    EXPECT_EQ(linhas[1][1].AsInteger(), 4);
    EXPECT_EQ(linhas[1][2].AsInteger(), 1);
    EXPECT_EQ(linhas[1][3].AsString(), "Loja");
    EXPECT_EQ(linhas[1][4].AsString(), "P");
}

// The retention in figures: 11 % of 1000 is 110 and 4 % of 500 is 20. The principal total takes
// off the 20 of the subcontractors, 110 - 20 = 90, and the overall total adds the additional part
// back, 90 + 20 = 110.
TEST_F(EditorItem, RetentionThroughTheProcedure) {
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        m->FieldByName("PREV_BASE_CALCULO")->SetAsFloat(1000);
        m->FieldByName("PREV_ALIQUOTA")->SetAsFloat(11);
        m->FieldByName("PREV_BASE_15_ANOS")->SetAsFloat(500);
        m->FieldByName("PREV_ALIQUOTA_15_ANOS")->SetAsFloat(4);
        m->FieldByName("PREV_RETENCAO_SUBCONTRATADO")->SetAsFloat(20);
        d.CalculaRetencaoPrevidencia();
        EXPECT_DOUBLE_EQ(m->FieldByName("PREV_RETENCAO_PRINCIPAL")->AsFloat(), 110);
        EXPECT_DOUBLE_EQ(m->FieldByName("PREV_RETENCAO_ADICIONAL")->AsFloat(), 20);
        EXPECT_DOUBLE_EQ(m->FieldByName("PREV_TOTAL_PRINCIPAL")->AsFloat(), 90);
        // Equals the principal retention of 110 by coincidence of the inputs: the additional 20
        // happens to match the subcontractors' 20.
        EXPECT_DOUBLE_EQ(m->FieldByName("PREV_TOTAL_GERAL")->AsFloat(), 110);
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Item_Entrada);
}


// The tax-code fields typed by hand (automatic rules off).
class CodigosItem : public EditorItem {
protected:
    // Runs after the base fixture has already built the window, so the switch changed below must
    // take effect when a line is opened and not when the form is created. It then adds the look-up
    // form and CFOPs for both kinds of state.
    void SetUp() override {
        EditorItem::SetUp();
        erp.Exec("UPDATE KODRU.CONFIG_KODRU SET INICIO_IMPOSTO_ENTRADA_AUTO = NULL");
        // The look-ups share this one global search form, so it has to exist before any look-up
        // button or F3 is used.
        F_PesquisaGlobal2 = Create<TF_PesquisaGlobal2>(Application);
        // 1102 is of type DE, inside the state, and so is the code that must be refused for a
        // supplier in SP. 2101 below is FE like 2102 and gives the look-up a second valid choice.
        erp.Insert("KODRU_MAT.NATUREZA_OPERACAO",
                   {{"CODIGO_NATUREZA_OPERACAO", 1102}, {"NOME", "Compra no estado"}, {"OPERACAO", "E"}, {"TIPO_NATUREZA", "DE"}});
        erp.Insert("KODRU_MAT.NATUREZA_OPERACAO",
                   {{"CODIGO_NATUREZA_OPERACAO", 2101}, {"NOME", "Compra industrial"}, {"OPERACAO", "E"}, {"TIPO_NATUREZA", "FE"}});
        erp.Insert("KODRU_FIS.BASE_CREDITO_PIS_COFINS", {{"CODIGO_CREDITO", 3}, {"DESCRICAO", "Base 3"}});
        // Base 3 is linked to each of these CFOPs. 2102 already has base 1 from the base fixture,
        // so it now has two, while 2101 has base 3 alone.
        for (int cfop : {1102, 2102, 2101}) erp.Insert("KODRU_FIS.BASE_CREDITO_CFOP", {{"CODIGO_NATUREZA_OPERACAO", cfop}, {"CODIGO_BASE_CREDITO", 3}});
        for (int cfop : {1102, 2101}) erp.Insert("KODRU_FIS.TIPO_CREDITO_CFOP", {{"CODIGO_NATUREZA_OPERACAO", cfop}, {"CODIGO_TIPO_CREDITO", 101}});
    }
    // Turns a null column into an empty text for comparison. Null and empty look the same through
    // it, so tests that care about the difference ask IsNull directly.
    std::string Texto(TDataSet* d, const char* c) { return d->FieldByName(c)->IsNull() ? "" : d->FieldByName(c)->AsString(); }
};

// Follows the CFOP field through a refusal, a code without its credit links, a good code, an
// unchanged code and a look-up. The steps build on each other: each one starts from the values the
// previous one left on the line.
TEST_F(CodigosItem, TheCfopIsCheckedAgainstTheStatesAndBringsItsSmallestCreditBase) {
    // Leaves 2101 with a credit base but no credit type, the incomplete case that is tested
    // second.
    erp.Exec("DELETE FROM KODRU_FIS.TIPO_CREDITO_CFOP WHERE CODIGO_NATUREZA_OPERACAO = 2101");
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        ASSERT_TRUE(d.DBEdit18->Enabled());
        // The supplier is from another state: an inside-the-state CFOP is refused, the focus stays.
        ui.ExpectMessage("Não pode utilizar este CFOP, pois não é Fora do Estado!").Type(mtError);
        user::Fill(d.DBEdit18, "1102");
        user::Focus(d.DBEdit20);
        // The refused code keeps the focus, so the user cannot go on to the next field with a CFOP
        // that does not fit the states.
        EXPECT_TRUE(d.DBEdit18->Focused());
        // A CFOP without a linked credit type: everything of the credit is cleared, the CFOP named.
        ui.ExpectMessage("É necessário parametrizar a Base de Crédito e o Tipo de Crédito no cadastro de Natureza de Operação, "
                         "para o CFOP 2101! Por favor, verifique!");
        user::Fill(d.DBEdit18, "2101");
        user::Focus(d.DBEdit20);
        // Base 3 is linked to 2101, yet it is not proposed: without a credit type the base is
        // dropped too.
        EXPECT_TRUE(m->FieldByName("CODIGO_BASE_CREDITO")->IsNull());
        EXPECT_TRUE(m->FieldByName("CODIGO_TIPO_CREDITO")->IsNull());
        user::Fill(d.DBEdit18, "2102");
        user::Focus(d.DBEdit20);
        EXPECT_EQ(m->FieldByName("CODIGO_BASE_CREDITO")->AsInteger(), 1);  // the smallest linked
        EXPECT_EQ(Texto(m, "DESCRICAO_BASE_CREDITO"), "Base 1");
        EXPECT_EQ(m->FieldByName("CODIGO_TIPO_CREDITO")->AsInteger(), 101);
        EXPECT_EQ(Texto(m, "DESCRICAO_NATUREZA_OPERACAO"), "Compra de outro estado");
        // A base chosen by hand survives leaving the CFOP unchanged ...
        user::SelectPage(d.PageControl4, d.TabSheet13);
        // Base 3 is also linked to 2102 but is not the one proposed, so it stands out as a choice
        // made by hand. Entering and leaving the CFOP below must not bring back base 1.
        user::Fill(d.DBEdit49, "3");
        user::Focus(d.DBEdit18);
        user::Focus(d.DBEdit50);
        EXPECT_EQ(m->FieldByName("CODIGO_BASE_CREDITO")->AsInteger(), 3);
        // ... and a look-up of another CFOP lists only those from outside the state and replaces it.
        erp.Insert("KODRU_FIS.BASE_CREDITO_CFOP", {{"CODIGO_NATUREZA_OPERACAO", 2101}, {"CODIGO_BASE_CREDITO", 1}});
        erp.Insert("KODRU_FIS.TIPO_CREDITO_CFOP", {{"CODIGO_NATUREZA_OPERACAO", 2101}, {"CODIGO_TIPO_CREDITO", 101}});
        ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
            // The look-up offers 2102 and 2101. 1102 is left out because it is an inside-the-state
            // code, the same rule that refused it when typed.
            EXPECT_EQ(p.DBGrid1->RowCount(), 2);
            EXPECT_EQ(p.Query->FieldByName("Código")->AsInteger(), 2102);  // ordered by name
            // Moves to 2101, which comes second although its code is lower, since "Compra de outro
            // estado" sorts before "Compra industrial".
            p.Query->Next();
            EXPECT_EQ(p.Query->FieldByName("Código")->AsInteger(), 2101);
            user::Click(p.B_OK);
        });
        user::Click(d.b_cfop);
        EXPECT_EQ(m->FieldByName("CODIGO_NATUREZA_OPERACAO")->AsInteger(), 2101);
        // A new CFOP does replace the hand-chosen base 3: 2101 is now linked to bases 1 and 3 and
        // the smallest wins.
        EXPECT_EQ(m->FieldByName("CODIGO_BASE_CREDITO")->AsInteger(), 1);
        EXPECT_EQ(Texto(m, "DESCRICAO_NATUREZA_OPERACAO"), "Compra industrial");
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Item_Entrada);
}

// F3 must behave like a click on the look-up button beside the field, including when that button
// is disabled. Each pair ties a field to its button and is tried in both states.
TEST_F(CodigosItem, F3OpensTheFieldsLookUpOnlyWhileItsButtonIsEnabled) {
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        user::Fill(d.DBEdit18, "2102");  // an empty CFOP keeps the focus
        for (auto [edit, botao] : {std::pair<TDBEdit*, TButton*>{d.DBEdit18, d.b_cfop}, {d.DBEdit20, d.b_STributaria},
                                   {d.DBEdit38, d.SpeedButton11}, {d.DBEdit49, d.b_base_credito},
                                   {d.DBEdit50, d.b_tipo_credito}, {d.DBEdit51, d.b_sit_pis_cofins}}) {
            // A field outside GroupBox1 sits directly on a sheet of PageControl4, which has to be
            // shown before the field can take a key. The cast relies on that direct parent; a
            // field moved into a panel on the sheet would give a null page.
            if (edit->Parent() != d.GroupBox1) user::SelectPage(d.PageControl4, dynamic_cast<TTabSheet*>(edit->Parent()));
            // Cancelling the search leaves the field as it was, so one pair does not disturb the
            // next.
            ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) { user::Click(p.B_Cancela); });
            user::Key(edit, VK_F3);
            // The button is disabled here by hand, so the second F3 tests the key's own check and
            // not the conditions under which the editor locks the field.
            botao->SetEnabled(false);
            user::Key(edit, VK_F3);  // no dialog: the driver fails on an unexpected one
            user::Key(edit, VK_F2);
        }
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Item_Entrada);
}

// One material is in situation D and the other in B, so the search has an ordinary row and a
// blocked row to tell apart by colour.
TEST_F(CodigosItem, TheMaterialSearchShowsBlockedMaterialsInRed) {
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET SITUACAO = 'D'");
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 8}, {"NOME", "Arame"}, {"CODIGO_UNIDADE_MEDIDA", "KG"}, {"SITUACAO", "B"}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
            TDBGrid* g = p.DBGrid1;
            const auto linhas = g->Rows();
            // At least two rows are needed for the colour loop to mean anything; with an empty
            // grid it would pass without checking a single cell.
            ASSERT_GE(linhas.size(), 2u);
            for (int r = 0; r < static_cast<int>(linhas.size()); ++r) {
                // A row counts as blocked when one of its cells reads "Bloqueado", whatever the
                // column, so the test does not depend on the column order.
                const bool bloqueado = std::find(linhas[r].begin(), linhas[r].end(), "Bloqueado") != linhas[r].end();
                const TColor cor = g->CellStyle(r, 0).FontColor;
                // The selected row of a focused grid is tested first because its white text takes
                // precedence over the red, even when that row is a blocked material.
                if (r == g->Row() && g->Focused()) {
                    EXPECT_EQ(cor, clWhite) << r;
                } else if (bloqueado) {
                    EXPECT_EQ(cor, clRed) << r;
                } else {
                    EXPECT_NE(cor, clRed) << r;
                }
            }
            user::Click(p.B_Cancela);
        });
        // Despite its name, this button opens the material search in this window.
        user::Click(d.b_fornecedor);
        // The search form is shared with the other look-ups. A drawing handler left on its grid
        // would go on painting their rows by the rules of materials.
        EXPECT_FALSE(F_PesquisaGlobal2->DBGrid1->OnDrawColumnCell);  // the painting goes with the search
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Item_Entrada);
}

// Going from situation 000, type 1, to 060, type 3, makes the shown ICMS and the monophasic values
// meaningless, so they are cleared on leaving the field. The line is stored with values other than
// the cleared ones to make the change visible.
TEST_F(CodigosItem, ChangingTheIcmsSituationClearsTheShownIcmsAndTheMonophasicValues) {
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA",
               {{"CODIGO_SITUACAO_TRIBUTARIA", "060"}, {"DESCRICAO", "Cobrado por ST"}, {"CODIGO_TIPO_TRIBUTACAO", 3}});
    erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
             " CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, VALOR_MERCADORIA, VALOR_ICMS_DESTACADO_NFE, QBCMONORETEN,"
             " VICMSMONORET, MOTREDADREM) VALUES (1, 100, 7, 3, 2102, '000', 500, 60, 4, 7, 1)");
    Q_Item_Entrada->Close();
    Q_Item_Entrada->Open();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        EXPECT_FALSE(d.Edt_AliquotaDesoneracao->Enabled());  // no special regime, no report, no reason
        EXPECT_FALSE(d.Edt_ValorDiferencialAliquota->Enabled());
        // Typed key by key: 0 is kept, a is dropped, 6 is kept, the backspace removes that 6, then
        // 6 and 0 follow, which gives 060.
        user::Fill(d.DBEdit20, "0a6\b60");  // letters are discarded
        EXPECT_EQ(d.DBEdit20->Text(), "060");
        user::Focus(d.DBEdit18);
        EXPECT_EQ(Texto(m, "DESCRICAO_SITUACAO_TRIBUTARIA"), "Cobrado por ST");
        // The editor keeps the tribution type of the current situation in this member, and it must
        // follow the new situation along with the description.
        EXPECT_EQ(d.V_CodigoTipoTributacao, 3);
        EXPECT_DOUBLE_EQ(m->FieldByName("VALOR_ICMS_DESTACADO_NFE")->AsFloat(), 0);
        EXPECT_DOUBLE_EQ(m->FieldByName("QBCMONORETEN")->AsFloat(), 0);
        EXPECT_DOUBLE_EQ(m->FieldByName("VICMSMONORET")->AsFloat(), 0);
        // The reason goes from the stored 1 to 9, not to zero like the values above; 9 is also
        // what the first test finds on a newly saved line.
        EXPECT_EQ(m->FieldByName("MOTREDADREM")->AsInteger(), 9);
        EXPECT_TRUE(d.Edt_ValorIcmsDestacadoNfe->Enabled());  // type other than 1
        // An unchanged situation leaves a typed shown ICMS alone.
        m->FieldByName("VALOR_ICMS_DESTACADO_NFE")->SetAsFloat(5);
        // Enters and leaves the situation without typing. The clearing depends on a changed value,
        // not on the exit itself, or each pass through the field would wipe the 5 typed just
        // above.
        user::Focus(d.DBEdit20);
        user::Focus(d.DBEdit18);
        EXPECT_DOUBLE_EQ(m->FieldByName("VALOR_ICMS_DESTACADO_NFE")->AsFloat(), 5);
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

// Two sets of rates are stored, and the company's regime picks one. With
// INCIDENCIA_TRIB_PIS_COFINS at 2 the cumulative rates 0.65 and 3 apply, not 1.65 and 7.6.
TEST_F(CodigosItem, APisCofinsSituationLoadsTheRatesOfTheCompanysRegimeOnlyWhenChanged) {
    // Without a WHERE, this changes situations 50 and 70 alike.
    erp.Exec("UPDATE KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SET ALIQ_PIS_NAO_CUMULATIVO = 1.65, ALIQ_COFINS_NAO_CUMULATIVO = 7.6,"
             " ALIQ_PIS_CUMULATIVO = 0.65, ALIQ_COFINS_CUMULATIVO = 3, INCIDE_CUSTO_MEDIO = 1, DEDUZ_ICMS_BASE_PIS = 1");
    erp.Exec("UPDATE KODRU_FIS.EMPRESA SET INCIDENCIA_TRIB_PIS_COFINS = 2");
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
            // 50 is the current row when the search opens, so pressing OK takes it. The line had
            // 70 until then, which makes this a real change of situation and loads the rates.
            EXPECT_EQ(p.Query->FieldByName("Código")->AsString(), "50");
            user::Click(p.B_OK);
        });
        user::SelectPage(d.PageControl4, d.TabSheet13);
        user::Click(d.b_sit_pis_cofins);
        EXPECT_EQ(Texto(m, "SITUACAO_TRIBUTARIA_COFINS"), "50");  // the look-up writes both
        EXPECT_DOUBLE_EQ(m->FieldByName("ALIQUOTA_PERCENTUAL_PIS")->AsFloat(), 0.65);  // cumulative regime
        EXPECT_DOUBLE_EQ(m->FieldByName("ALIQUOTA_PERCENTUAL_COFINS")->AsFloat(), 3);
        EXPECT_EQ(m->FieldByName("DEDUZ_ICMS_BASE_PIS")->AsInteger(), 1);
        // Ticked and locked, as INCIDE_CUSTO_MEDIO is now 1 for the chosen situation.
        EXPECT_TRUE(d.cbPis->Checked());
        EXPECT_FALSE(d.cbPis->Enabled());
        // Rates typed by hand stay while the situation does not change.
        m->FieldByName("ALIQUOTA_PERCENTUAL_PIS")->SetAsFloat(1);
        // Passes through the situation field without changing it. Loading the rates here again
        // would overwrite the 1 typed by hand with 0.65.
        user::Focus(d.DBEdit51);
        user::Focus(d.DBEdit53);
        EXPECT_DOUBLE_EQ(m->FieldByName("ALIQUOTA_PERCENTUAL_PIS")->AsFloat(), 1);
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Item_Entrada);
}


// The supplier's own code stands in for the material code: CB-01 of supplier 10 leads to material
// 7, and from there the name, units and warehouse are filled as if 7 had been typed.
TEST_F(CodigosItem, TheSuppliersOwnCodeFillsTheMaterialUnitAndWarehouse) {
    erp.Insert("KODRU_MAT.MATERIAL_FORNECEDOR", {{"CODIGO_MATERIAL", 7}, {"CODIGO_FORNECEDOR", 10}, {"CODIGO_MATERIAL_FORNECEDOR", "CB-01"}});
    erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "CX"}, {"DESCRICAO", "Caixa"}});
    // CX is the default purchase unit of material 7, so the line is bought in CX while its entry
    // unit remains the material's own KG.
    erp.Insert("KODRU_MAT.CONVERSAO_UNIDADE",
               {{"CODIGO_MATERIAL", 7}, {"UNIDADE_MEDIDA_CONVERSAO", "CX"}, {"FATOR_CONVERSAO", 20}, {"UNIDADE_DEFAULT", 1}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        ui.ExpectMessage("Código Material Fornecedor não Cadastrado !").Type(mtError);
        // A code that no material of the supplier has gives the message and leaves the material
        // empty. The next attempt starts from that empty line.
        user::Fill(d.Edit1, "XX-9");
        user::Focus(d.DBEdit13);
        EXPECT_TRUE(m->FieldByName("CODIGO_MATERIAL")->IsNull());
        user::Fill(d.Edit1, "CB-01");
        user::Focus(d.DBEdit13);  // the category counts no boxes: the boxes field is hidden
        EXPECT_EQ(m->FieldByName("CODIGO_MATERIAL")->AsInteger(), 7);
        EXPECT_EQ(Texto(m, "NOME_MATERIAL"), "Carne bovina");
        EXPECT_EQ(Texto(m, "CODIGO_MATERIAL_FORNECEDOR"), "CB-01");
        EXPECT_EQ(Texto(m, "UNIDADE_ENTRADA"), "KG");
        EXPECT_EQ(Texto(m, "CODIGO_UNIDADE_MEDIDA"), "CX");  // the material's default purchase unit
        EXPECT_EQ(m->FieldByName("CODIGO_ALMOXARIFADO")->AsInteger(), 3);
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Item_Entrada);
}

// The material's type decides direct application. A service, type S, forces it on and locks the
// box; a product, type P, refuses it with a message.
TEST_F(CodigosItem, AServiceIsAlwaysDirectApplicationAndAProductNever) {
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 8}, {"NOME", "Manutenção"}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                      {"CODIGO_ALMOXARIFADO", 3}, {"TIPO_MATERIAL", "S"}});
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 9}, {"NOME", "Hambúrguer"}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                      {"CODIGO_ALMOXARIFADO", 3}, {"TIPO_MATERIAL", "P"}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        user::Fill(d.DBEdit1, "8");
        user::Focus(d.DBEdit13);
        EXPECT_EQ(m->FieldByName("APLICACAO_DIRETA")->AsInteger(), 1);
        EXPECT_FALSE(d.cbTipoAplicacao->Enabled());
        // Puts the flag back to 0 by hand, so that the product's part starts from an unticked box
        // and the click further down is an attempt to tick it.
        m->FieldByName("APLICACAO_DIRETA")->SetAsInteger(0);
        user::Fill(d.DBEdit1, "9");
        user::Focus(d.DBEdit13);
        ui.ExpectMessage("ATENÇÃO! Não é possível selecionar a opção Aplicação Direta pois se trata de um produto e Aplicação Direta "
                         "somente é permitido para Material e Serviço. Por favor verifique.")
            .Type(mtError);
        // Enables the box from the test so that the click reaches its handler whatever state the
        // material left it in. What is tested is the refusal in the handler.
        d.cbTipoAplicacao->SetEnabled(true);
        user::Click(d.cbTipoAplicacao);
        EXPECT_FALSE(d.cbTipoAplicacao->Checked());
        EXPECT_EQ(m->FieldByName("APLICACAO_DIRETA")->AsInteger(), 0);
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Item_Entrada);
}

// A shipment note is found through several links: its client is the same entity 500 as the
// supplier, its category is a storage shipment, and its product 70 is made of material 7. The note
// must also not be cancelled.
TEST_F(CodigosItem, TheShipmentNoteMustBeAStorageShipmentOfTheSuppliersMaterial) {
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 40}, {"ID_ENTIDADE", 500}});
    erp.Insert("KODRU_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 5}, {"REMESSA_ARMAZENAGEM", 1}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 70}, {"CODIGO_MATERIAL", 7}});
    // The two notes differ in number, key and situation. The links are the same, so the refusal of
    // 802 can come from nothing but its situation C.
    for (auto [id, numero, situacao] : {std::tuple{1, 801, "I"}, std::tuple{2, 802, "C"}}) {
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", id}, {"NOTA_SAIDA", numero}, {"SITUACAO", situacao},
                                            {"CODIGO_CLIENTE", 40}, {"SEQUENCIAL_CATEGORIA_PEDIDO", 5}});
        erp.Insert("KODRU_VEN.ITEM_SAIDA_PRODUTO", {{"ID_ITEM_SAIDA_PRODUTO", id}, {"SEQUENCIAL_NOTA_SAIDA", id}, {"SEQUENCIAL_PRODUTO", 70}});
    }
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        // The material goes in first, as the note is searched for among those that carry the
        // line's material.
        m->FieldByName("CODIGO_MATERIAL")->SetAsInteger(7);
        m->FieldByName("NOTA_REMESSA")->SetAsInteger(802);  // cancelled
        ui.ExpectMessage("Atenção! Nota Remessa não localizada. Por favor verifique.").Type(mtInformation);
        // The exit shows its message and then raises EAbort, which stops the operation without a
        // second error dialog. A caller that goes on after this exit has to expect the exception.
        EXPECT_THROW(d.edtNotaRemessaExit(d.edtNotaRemessa), EAbort);
        EXPECT_TRUE(m->FieldByName("SEQUENCIAL_NOTA_SAIDA")->IsNull());
        m->FieldByName("NOTA_REMESSA")->SetAsInteger(801);
        d.edtNotaRemessaExit(d.edtNotaRemessa);
        EXPECT_EQ(m->FieldByName("SEQUENCIAL_NOTA_SAIDA")->AsInteger(), 1);
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Item_Entrada);
}

// The line's warehouse is compared with the one registered on reception, 3 here. Equal passes and
// returns true; different shows the message and raises EAbort.
TEST_F(CodigosItem, TheLinesWarehouseMustAgreeWithTheReceptionOfTheInvoice) {
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET NOTA_ENTRADA = 555, SERIE = '1', DATA_EMISSAO = DATE '2025-03-08'");
    erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 4}, {"NOME", "Frios"}, {"CODIGO_EMPRESA", 1}});
    erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,"
             " CODIGO_ALMOXARIFADO, VALOR_MERCADORIA) VALUES (1, 100, 7, 3, 500)");
    erp.Insert("KODRU_VEN.ITEM_RECEPCAO_PRODUTO", {{"ID_ITEM_RECEPCAO_PRODUTO", 1}, {"ID_RECEPCAO_PRODUTO", 9}, {"CODIGO_ALMOXARIFADO", 3}});
    Q_Nota_Entrada->Close();
    // The message quotes the invoice's number, series and issue date, which the fixture's shorter
    // SELECT does not bring. The two states remain constants, as before.
    Q_Nota_Entrada->SQL.SetText(
        "SELECT n.*, 'SP' UF_CLIENTE_FORNECEDOR, 'GO' UF_EMPRESA FROM KODRU_MAT.NOTA_ENTRADA n WHERE n.SEQUENCIAL_NOTA_ENTRADA = 100");
    Q_Nota_Entrada->Open();
    Q_Item_Entrada->Close();
    Q_Item_Entrada->Open();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        EXPECT_TRUE(d.ValidaNotaAlmoxarifado());
        m->FieldByName("CODIGO_ALMOXARIFADO")->SetAsInteger(4);
        // The name is set together with the code because writing to the dataset does not run the
        // warehouse field's exit, which would look it up. The message prints both.
        m->FieldByName("NOME_ALMOXARIFADO")->SetAsString("Frios");
        // The date goes through DateToStr so that the expected text follows the same date format
        // settings as the editor's.
        ui.ExpectMessage("O Almoxarifado: 4 - Frios está Divergente do Almoxarifado 3 - Central Informado nos Itens da Nota: 555 "
                         "Série: 1 Emitida Dia: " + DateToStr(EncodeDate(2025, 3, 8)) + " Por Favor, Verifique o Almoxarifado!")
            .Type(mtError);
        EXPECT_THROW(d.ValidaNotaAlmoxarifado(), EAbort);
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}


// Two choices on the intermediary page decide which fields apply: the transport way governs the
// renewal surcharge, and the kind of import governs the intermediary. A field that stops applying
// is both hidden and emptied, so no unseen value is saved.
TEST_F(CodigosItem, TheIntermediaryIsAskedOnlyForImportsOnBehalfOfOthers) {
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET IMPORTACAO = 1");
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        user::SelectPage(d.PageControl1, d.TS_Importacao);
        user::SelectPage(d.Importacao->PageControl2, d.tsIntermediador);
        EXPECT_TRUE(d.DBEValorAdicionalRenovacao->Visible());  // "Marítima", the default way
        m->FieldByName("IMPORT_VALOR_ADICIONAL_RENOV")->SetAsFloat(12.5);
        // Changing the way from the default hides the surcharge and takes the 12.5 back to 0.
        user::Select(d.rgViaTransporteIntermediador, 3);  // "Aérea"
        EXPECT_FALSE(d.DBEValorAdicionalRenovacao->Visible());
        EXPECT_DOUBLE_EQ(m->FieldByName("IMPORT_VALOR_ADICIONAL_RENOV")->AsFloat(), 0);
        EXPECT_FALSE(d.DBIntermediador->Visible());
        user::Select(d.rgTipoIntermediador, 1);  // on behalf and order
        ASSERT_TRUE(d.DBIntermediador->Visible());
        // 500 is the entity's key, not the supplier's code 10; the name shown comes from the
        // entity.
        user::Fill(d.DBIntermediador, "500");
        user::Focus(d.DBEdit13);
        EXPECT_EQ(Texto(m, "NOME_INTERMEDIADOR"), "Fornecedor SP");
        user::Fill(d.DBIntermediador, "999");  // unknown: cleared without a message
        user::Focus(d.DBEdit13);
        EXPECT_TRUE(m->FieldByName("IMPORT_ID_ENTIDADE_INTER")->IsNull());
        EXPECT_TRUE(m->FieldByName("NOME_INTERMEDIADOR")->IsNull());
        // The unknown 999 has just emptied the field, so it is filled again to give the return to
        // own account something to clear.
        m->FieldByName("IMPORT_ID_ENTIDADE_INTER")->SetAsInteger(500);
        user::Select(d.rgTipoIntermediador, 0);  // own account clears it
        EXPECT_TRUE(m->FieldByName("IMPORT_ID_ENTIDADE_INTER")->IsNull());
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Item_Entrada);
}

// The tax type supplies the retention rates, but the supplier can change which one is used: with
// contribution on gross revenue the principal rate is the CPRB one, 3.5, instead of 11.
TEST_F(CodigosItem, ARetentionTaxTypeBringsItsRatesTheCprbOneForAGrossRevenueSupplier) {
    erp.Insert("KODRU_FIS.TIPO_IMPOSTO", {{"CODIGO_TIPO_IMPOSTO", 30}, {"DESCRICAO", "INSS retido"}, {"ENTRADA", 1},
                                          {"REINF_RETENCAO_PREVIDENCIARIA", 1}, {"REINF_ALIQUOTA_PRINCIPAL", 11},
                                          {"REINF_ALIQUOTA_CPRB", 3.5}, {"REINF_ALIQUOTA_15_ANOS", 4}});
    // Type 31 is registered for entries but lacks the retention flag. It must be refused as if it
    // did not exist.
    erp.Insert("KODRU_FIS.TIPO_IMPOSTO", {{"CODIGO_TIPO_IMPOSTO", 31}, {"DESCRICAO", "IRRF"}, {"ENTRADA", 1}});
    erp.Exec("UPDATE KODRU_MAT.FORNECEDOR SET PREVIDENCIA_SOBRE_RECEITA_BRU = 1");
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        m->FieldByName("PREV_BASE_CALCULO")->SetAsFloat(1000);
        m->FieldByName("CODIGO_TIPO_IMPOSTO")->SetAsInteger(31);  // not a retention type
        ui.ExpectMessage("Código tipo imposto informado não foi encontrado.\r Verifique o cadastro de Tipo Imposto!").Type(mtWarning);
        // The exit is called directly. The column was written through the dataset, so no focus
        // change would run it.
        d.edtTipoImpostoExit(d.edtTipoImposto);
        EXPECT_TRUE(m->FieldByName("DESCRICAO_TIPO_IMPOSTO")->IsNull());
        m->FieldByName("CODIGO_TIPO_IMPOSTO")->SetAsInteger(30);
        d.edtTipoImpostoExit(d.edtTipoImposto);
        EXPECT_EQ(Texto(m, "DESCRICAO_TIPO_IMPOSTO"), "INSS retido");
        EXPECT_DOUBLE_EQ(m->FieldByName("PREV_ALIQUOTA")->AsFloat(), 3.5);
        EXPECT_DOUBLE_EQ(m->FieldByName("PREV_ALIQUOTA_15_ANOS")->AsFloat(), 4);
        // The same exit also recomputes the retention: 3.5 % of the base of 1000 is 35, whereas
        // the ordinary rate would give 110.
        EXPECT_DOUBLE_EQ(m->FieldByName("PREV_RETENCAO_PRINCIPAL")->AsFloat(), 35);
        EXPECT_TRUE(d.edtPrincipalAliq->ReadOnly());  // no diverse rates allowed
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Item_Entrada);
}


// Values typed by hand on the IVA page mark the line as altered, but just passing through the
// fields must not. The IVA value is kept in the same column as the ICMS value.
TEST_F(CodigosItem, ParaguayIvaBaseAndValueTypedByHandMarkTheLine) {
    erp.SetConfig({{"CODIGO_PAIS_EMPRESA", 5860}});
    // Turns the automatic rules off again after SetConfig, so that the situation is chosen by hand
    // on this line.
    erp.Exec("UPDATE KODRU.CONFIG_KODRU SET INICIO_IMPOSTO_ENTRADA_AUTO = NULL");
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "10"}, {"DESCRICAO", "Gravado 10%"},
                                                 {"CODIGO_TIPO_TRIBUTACAO", 1}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        ASSERT_TRUE(d.TabIVA->TabVisible());
        ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
            while (!p.Query->Eof() && p.Query->FieldByName("Código")->AsString() != "10") p.Query->Next();
            user::Click(p.B_OK);
        });
        user::Click(d.B_Rubro);
        EXPECT_EQ(Texto(m, "DESCRICAO_SITUACAO_TRIBUTARIA"), "Gravado 10%");
        // Starts the mark from a known 0, so that the checks below see what the two fields do and
        // not what choosing the situation did.
        m->FieldByName("TRIBUTACAO_ALTERADA_MANUAL")->SetAsInteger(0);
        user::Focus(d.DBEditBaseIVA);
        user::Focus(d.DBEditImpostoIVA);  // unchanged: nothing marked
        EXPECT_EQ(m->FieldByName("TRIBUTACAO_ALTERADA_MANUAL")->AsInteger(), 0);
        user::Fill(d.DBEditImpostoIVA, "15");
        user::Focus(d.DBEditBaseIVA);
        EXPECT_EQ(m->FieldByName("TRIBUTACAO_ALTERADA_MANUAL")->AsInteger(), 1);
        EXPECT_DOUBLE_EQ(m->FieldByName("VALOR_ICMS_NFE")->AsFloat(), 15);  // nothing recomputed
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Item_Entrada);
}


// The material's own warehouse is used if it belongs to the invoice's company. Here it belongs to
// company 2, so the editor turns to the company's warehouses with active stock of the material and
// takes the smallest code.
TEST_F(CodigosItem, ANewLineTakesTheCompanysWarehouseAndItsDiscountOnCost) {
    erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "Filial"}});
    erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 8}, {"NOME", "Filial"}, {"CODIGO_EMPRESA", 2}});
    erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 6}, {"NOME", "Câmara"}, {"CODIGO_EMPRESA", 1}});
    erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 5}, {"NOME", "Expedição"}, {"CODIGO_EMPRESA", 1}});
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET CODIGO_ALMOXARIFADO = 8");  // another company's
    // 6 is inserted before 5, so picking the first row found would give the wrong answer.
    // Warehouse 3 also belongs to company 1 and has a smaller code, but it has no stock row and
    // does not count.
    for (int a : {6, 5}) erp.Insert("KODRU_MAT.ESTOQUE", {{"CODIGO_MATERIAL", 7}, {"CODIGO_ALMOXARIFADO", a}, {"ATIVO", "1"}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 70}, {"CODIGO_MATERIAL", 7}, {"CODIGO_UNIDADE_MEDIDA", "KG"}});
    // The company's automatic discount on cost, 2.5 %, is proposed on the new line along with the
    // warehouse.
    erp.Insert("KODRU_MAT.PARAMETRO_MATERIAIS",
               {{"CODIGO_EMPRESA", 1}, {"DESCONTO_AUTOMATICO_CUSTO", 1}, {"PERCENTUAL_DESCONTO_CUSTO", 2.5}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        user::Fill(d.DBEdit1, "7");
        user::Focus(d.DBEdit13);
        EXPECT_EQ(m->FieldByName("CODIGO_ALMOXARIFADO")->AsInteger(), 5);  // the smallest with active stock
        EXPECT_EQ(Texto(m, "NOME_ALMOXARIFADO"), "Expedição");
        EXPECT_DOUBLE_EQ(m->FieldByName("PERCENTUAL_DESCONTO")->AsFloat(), 2.5);
        // The classification is stored as 0201.30.00; the line takes it without the dots.
        EXPECT_EQ(Texto(m, "NCM"), "02013000");
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Item_Entrada);
}


// The box governs the whole retention page: fields, colours, the look-up button and the links'
// click handlers. It is ticked and then unticked so that both directions are checked on one line.
TEST_F(CodigosItem, TheRetentionFieldsAndLinksFollowTheRetentionBox) {
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        m->FieldByName("VALOR_MERCADORIA")->SetAsFloat(800);
        m->FieldByName("DESPESAS_ACESSORIAS")->SetAsFloat(50);
        user::SelectPage(d.PageControl4, d.tbPrevidencia);
        user::Check(d.chkPossuiContribuicao, true);
        EXPECT_TRUE(d.edtPrevBaseCalculo->Enabled());
        EXPECT_FALSE(d.edtPrevBaseCalculo->ReadOnly());
        EXPECT_EQ(d.edtPrevBaseCalculo->Color(), clWhite);
        EXPECT_TRUE(d.btnTipoImposto->Enabled());
        // The handler is bound and unbound with the box, so an enabled button with no OnClick
        // would do nothing. That is why the binding is checked apart from Enabled.
        EXPECT_TRUE(static_cast<bool>(d.btnTipoImposto->OnClick));
        // 800 of goods plus 50 of expenses gives 850.
        EXPECT_DOUBLE_EQ(m->FieldByName("PREV_BASE_CALCULO")->AsFloat(), 850);  // proposed from the goods and expenses
        user::Check(d.chkPossuiContribuicao, false);
        EXPECT_FALSE(d.edtPrevBaseCalculo->Enabled());
        EXPECT_TRUE(d.edtPrevBaseCalculo->ReadOnly());
        EXPECT_EQ(d.edtPrevBaseCalculo->Color(), clBtnFace);
        EXPECT_FALSE(d.lblPrevProcessoPrincipal->Enabled());
        EXPECT_FALSE(static_cast<bool>(d.lblPrevProcessoPrincipal->OnClick));  // the details link is unbound
        EXPECT_FALSE(d.edtPrincipalAliq->Enabled());
        // The box itself must stay enabled when it locks the rest of the page, or the retention
        // could not be ticked again.
        EXPECT_TRUE(d.chkPossuiContribuicao->Enabled());
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->NovoRegistro(Q_Item_Entrada);
}

// The liberation boxes on a stored line: 1,000.00 of goods, ICMS 12 % on a base of 1,000.00,
// PIS 1.65 % and COFINS 7.6 % on 1,000.00, ISS on a base of 100 with no rate.
class LiberacoesItem : public CodigosItem {
protected:
    // Stores a line whose taxes already agree with each other, so that any recalculation has a
    // known answer: 120 of ICMS, 16.5 of PIS and 76 of COFINS. Tests put other numbers in and see
    // whether these come back.
    void SetUp() override {
        CodigosItem::SetUp();
        erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,"
                 " CODIGO_ALMOXARIFADO, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, ICMS, BASE_CALCULO_ICMS,"
                 " VALOR_ICMS_NFE, VALOR_MERCADORIA, QUANTIDADE_CONVERSAO, VALOR_UNITARIO_ITEM, SITUACAO_TRIBUTARIA_IPI,"
                 " SITUACAO_TRIBUTARIA_PIS, SITUACAO_TRIBUTARIA_COFINS, ALIQUOTA_PERCENTUAL_PIS, ALIQUOTA_PERCENTUAL_COFINS,"
                 " BASE_CALCULO_PIS, BASE_CALCULO_COFINS, VALOR_PIS_NFE, VALOR_COFINS_NFE, BASE_CALCULO_ISS, ALIQUOTA_ISS,"
                 " CODIGO_BASE_CREDITO, CODIGO_TIPO_CREDITO)"
                 " VALUES (1, 100, 7, 3, 2102, '000', 12, 1000, 120, 1000, 10, 100, '049', '50', '50', 1.65, 7.6, 1000, 1000,"
                 " 16.5, 76, 100, 0, 1, 101)");
        // The line query was opened empty by the base fixture; reopening it brings in the row just
        // inserted.
        Q_Item_Entrada->Close();
        Q_Item_Entrada->Open();
    }
    // A null column reads as 0 here, so a test that must tell null from zero asks the field
    // itself.
    double V(TDataSet* m, const char* c) { return m->FieldByName(c)->AsFloat(); }
    // A freed field can be typed in and is light yellow. TColor keeps blue in the high byte, so
    // 0xAEFFFF is full red and green with less blue.
    static bool Livre(TDBEdit* e) { return !e->ReadOnly() && e->Color() == static_cast<TColor>(0xAEFFFF); }
    // Both conditions must hold for each look: a field that is read-only but still yellow is
    // neither free nor locked, and would fail either check.
    static bool Travado(TDBEdit* e) { return e->ReadOnly() && e->Color() == clBtnFace; }
};

// Each box frees one computed value for typing. Unticking it by hand recomputes that value alone,
// while a reset by code removes the mark and leaves the value to the caller. The three cases run
// the same steps on ICMS, PIS and COFINS.
TEST_F(LiberacoesItem, UntickingAValueBoxByHandBringsBackTheEnginesValueOnlyForThatValue) {
    // The controls are given as pointers to members because the table is built before any window
    // is open. They are applied to the form the handler receives, as in d.*c.caixa.
    struct Caso {
        TDBCheckBox* TF_Nota_Entrada_Detalhe_Item_Novo::*caixa;
        TDBEdit* TF_Nota_Entrada_Detalhe_Item_Novo::*edit;
        TTabSheet* TF_Nota_Entrada_Detalhe_Item_Novo::*aba;
        const char *marca, *valor, *digitado;
        double esperado;
        const char* outro;  // a value the engine must leave as typed
    };
    // Each typed number differs from what the engine gives: 150 against 120, 20 against 16.5, 80
    // against 76. Whichever value is found afterwards tells whether the engine ran.
    const Caso casos[] = {
        {&TF_Nota_Entrada_Detalhe_Item_Novo::chkLiberadoICMS, &TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit44,
         &TF_Nota_Entrada_Detalhe_Item_Novo::TabSheet10, "LIBERADO_VALOR_ICMS_NFE1", "VALOR_ICMS_NFE", "150", 120, nullptr},
        {&TF_Nota_Entrada_Detalhe_Item_Novo::chkLiberadoPIS, &TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit56,
         &TF_Nota_Entrada_Detalhe_Item_Novo::TabSheet13, "LIBERADO_VALOR_PIS_NFE1", "VALOR_PIS_NFE", "20", 16.5,
         "VALOR_COFINS_NFE"},
        {&TF_Nota_Entrada_Detalhe_Item_Novo::chkLiberadoCOFINS, &TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit57,
         &TF_Nota_Entrada_Detalhe_Item_Novo::TabSheet13, "LIBERADO_VALOR_COFINS_NFE1", "VALOR_COFINS_NFE", "80", 76,
         "VALOR_PIS_NFE"},
    };
    // Each case has its own opening of the window, and the Cancel at its end restores the stored
    // values for the next one.
    for (const Caso& c : casos) {
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
            TDataSet* m = d.MainTable;
            TDBCheckBox* caixa = d.*c.caixa;
            TDBEdit* edit = d.*c.edit;
            user::SelectPage(d.PageControl4, d.*c.aba);
            EXPECT_TRUE(Travado(edit)) << c.valor;
            user::Check(caixa, true);
            EXPECT_TRUE(Livre(edit)) << c.valor;
            EXPECT_EQ(m->FieldByName(c.marca)->AsInteger(), 1) << c.valor;
            user::Fill(edit, c.digitado);
            // 1 is not what the engine would compute for either tax. If it is still there after
            // unticking, the recalculation did not touch the other value.
            if (c.outro) m->FieldByName(c.outro)->SetAsFloat(1);  // the other of PIS and COFINS, off the engine
            user::Check(caixa, false);
            EXPECT_EQ(m->FieldByName(c.marca)->AsInteger(), 0) << c.valor;
            EXPECT_DOUBLE_EQ(V(m, c.valor), c.esperado) << c.valor;
            EXPECT_TRUE(Travado(edit)) << c.valor;
            if (c.outro) {
                EXPECT_DOUBLE_EQ(V(m, c.outro), 1) << c.valor;
            }
            // Reset by code (an exit whose value changed): the mark and the looks go, the value waits
            // for the exit's own run.
            user::Check(caixa, true);
            m->FieldByName(c.valor)->SetAsFloat(std::stod(c.digitado));
            // Unlike the click by hand, this path runs no calculation: the typed number is still
            // there afterwards. A caller that resets a box this way has to recompute the value
            // itself.
            d.ResetaLiberacao(caixa);
            EXPECT_FALSE(caixa->Checked()) << c.valor;
            EXPECT_EQ(m->FieldByName(c.marca)->AsInteger(), 0) << c.valor;
            EXPECT_TRUE(Travado(edit)) << c.valor;
            EXPECT_DOUBLE_EQ(V(m, c.valor), std::stod(c.digitado)) << c.valor;
            m->Cancel();
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Item_Entrada);
    }
}

// The base and the value of the ICMS cannot both be held by hand. Freeing the base releases the
// value's mark, since the value must follow the typed base again.
TEST_F(LiberacoesItem, TickingTheBaseBoxByHandFreesTheIcmsValueMarkAndKeepsTheTypedBase) {
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        user::Check(d.chkLiberadoICMS, true);
        user::Fill(d.DBEdit44, "150");
        // Typed before the box is ticked, so the test also shows that ticking does not put the
        // engine's base of 1000 over it.
        m->FieldByName("BASE_CALCULO_ICMS")->SetAsFloat(500);
        user::Check(d.chkLiberadaBaseICMS, true);
        EXPECT_EQ(m->FieldByName("TRIBUTACAO_ALTERADA_MANUAL")->AsInteger(), 1);
        EXPECT_TRUE(Livre(d.DBEdit43));
        EXPECT_FALSE(d.chkLiberadoICMS->Checked());
        EXPECT_EQ(m->FieldByName("LIBERADO_VALOR_ICMS_NFE1")->AsInteger(), 0);
        EXPECT_DOUBLE_EQ(V(m, "BASE_CALCULO_ICMS"), 500);
        EXPECT_DOUBLE_EQ(V(m, "VALOR_ICMS_NFE"), 60);  // 12 % of the typed base
        // Without the mark the base is the engine's again: 1000 of goods, and 12 % of it is 120.
        // The typed 500 is lost.
        user::Check(d.chkLiberadaBaseICMS, false);
        EXPECT_TRUE(Travado(d.DBEdit43));
        EXPECT_DOUBLE_EQ(V(m, "BASE_CALCULO_ICMS"), 1000);  // the goods again
        EXPECT_DOUBLE_EQ(V(m, "VALOR_ICMS_NFE"), 120);
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

// A value can be freed only when its tax applies to the line. Otherwise the box goes back to
// unticked, its mark remains 0 and the field stays locked.
TEST_F(LiberacoesItem, ABoxWhoseValueCannotBeTypedUnticksItself) {
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        // ISS on a base of 100 with no rate.
        user::SelectPage(d.PageControl4, d.TabSheet14);
        // With a rate of 0 there is no ISS to type, even though the line has a base of 100.
        user::Click(d.chkLiberadoISS);
        EXPECT_FALSE(d.chkLiberadoISS->Checked());
        EXPECT_EQ(m->FieldByName("LIBERADO_VALOR_ISS1")->AsInteger(), 0);
        EXPECT_TRUE(d.DBEdit60->ReadOnly());
        // No ICMS situation: neither the ICMS value nor the relief.
        m->FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->Clear();
        user::SelectPage(d.PageControl4, d.TabSheet10);
        for (auto [caixa, edit, marca] : {std::tuple{d.chkLiberadoICMS, d.DBEdit44, "LIBERADO_VALOR_ICMS_NFE1"},
                                          std::tuple{d.chkLiberadaValorDesoneracao, d.Edt_ValorDesoneracao, "LIBERA_VALOR_DESONERACAO1"}}) {
            // Enabled from the test so that the click gets to the handler even if the missing
            // situation has locked the box.
            caixa->SetEnabled(true);
            user::Click(caixa);
            EXPECT_FALSE(caixa->Checked()) << marca;
            EXPECT_EQ(m->FieldByName(marca)->AsInteger(), 0) << marca;
            EXPECT_TRUE(Travado(edit)) << marca;
        }
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

// When the record is not being edited, a click on a box must neither write its mark nor change the
// field's look. Writing would put the record into editing, or fail because it is not.
TEST_F(LiberacoesItem, ALineOnlyShownKeepsItsMarksAndLooks) {
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        // Cancel takes the record out of editing, and the ASSERT below makes sure of it, since the
        // rest of the test means nothing in another state.
        m->Cancel();
        ASSERT_EQ(m->State(), dsBrowse);
        for (TDBCheckBox* c : {d.chkLiberadoICMS, d.CkB_Libera_qBCMonoReten}) {
            c->SetChecked(true);  // its click runs
            // Both handlers are called for each box, on top of the click that SetChecked already
            // causes, so each handler also receives the other one's box as its sender.
            d.chkLiberadoICMSClick(c);
            d.CkB_Libera_qBCMonoRetenClick(c);
        }
        EXPECT_EQ(m->State(), dsBrowse);
        EXPECT_EQ(m->FieldByName("LIBERADO_VALOR_ICMS_NFE1")->AsInteger(), 0);
        // Null is accepted along with 0 because the stored line did not set this column.
        EXPECT_TRUE(m->FieldByName("LIBERA_QBCMONORETEN")->IsNull() || m->FieldByName("LIBERA_QBCMONORETEN")->AsInteger() == 0);
        EXPECT_TRUE(Travado(d.DBEdit44));
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

// PIS and COFINS follow the DIFAL calculation only when the supplier has the court order and the
// line shows an ICMS. Both ways of starting the calculation, the button and leaving the
// poverty-fund value, are tried with and without a shown ICMS.
TEST_F(LiberacoesItem, TheDifalTabsCalculationReranPisCofinsOnlyWhenTheCourtOrderMeetsAShownIcms) {
    erp.Exec("UPDATE KODRU_MAT.FORNECEDOR SET LIMINAR_EXCLUIR_ICMS_BASE_PIS = 1");
    // These columns let the company take the ICMS out of the two bases; the supplier's court order
    // is set on the line before.
    erp.Exec("UPDATE KODRU_FIS.EMPRESA SET DEDUZ_ICMS_PIS = 1, DEDUZ_ICMS_COFINS = 1");
    struct Caso {
        double destacado;
        bool pelaPobreza;  // the poverty-fund value's exit instead of "Calcular"
        double pis, cofins;
    };
    // Shown ICMS of 120 under the court order: the bases lose it (880.00).
    const Caso casos[] = {{0, false, 1, 1}, {120, false, 14.52, 66.88}, {0, true, 1, 1}, {120, true, 14.52, 66.88}};
    for (const Caso& c : casos) {
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
            TDataSet* m = d.MainTable;
            for (auto [coluna, valor] : {std::pair{"DIFAL_ALIQUOTA_ICMS_DESTINO", 18.0}, {"DIFAL_ALIQUOTA_INTERESTADUAL", 12.0},
                                         {"DIFAL_PERCENTUAL_PARTILHA", 100.0}, {"DIFAL_PERCENTUAL_POBREZA", 2.0},
                                         {"VALOR_ICMS_DESTACADO_NFE", c.destacado}, {"VALOR_PIS_NFE", 1.0},
                                         {"VALOR_COFINS_NFE", 1.0}})
                m->FieldByName(coluna)->SetAsFloat(valor);
            user::SelectPage(d.PageControl4, d.tbDifal);
            EXPECT_TRUE(d.edtDifaBaseCalcUFTermino->Focused());
            if (c.pelaPobreza) {
                user::Focus(d.edtDifaValorCombatePobreza);
                user::Focus(d.edtDifaBaseCalcUFTermino);
            } else {
                // The figures below agree with this working: 1000 less 12 % is 880, and 880 / (1 -
                // 0.20) = 1100, where 20 % is 18 plus 2. Then 20 % of 1100 less 120 leaves 100,
                // which is split into 20 for the poverty fund and 80 for the destination.
                user::Click(d.btnCalculoDifal);
                // 18 % inside over 12 % outside with 2 % for the poverty fund, all to the destination.
                EXPECT_NEAR(V(m, "DIFAL_BASE_ICMS_DESTINO"), 1100, 0.005);
                EXPECT_NEAR(V(m, "DIFAL_VALOR_ICMS_INICIO"), 0, 0.005);
                EXPECT_NEAR(V(m, "DIFAL_VALOR_ICMS_DESTINO"), 80, 0.005);
                EXPECT_NEAR(V(m, "DIFAL_VALOR_COMBATE_POBREZA"), 20, 0.005);
            }
            // Compared within half a cent, so a difference too small to matter in money does not
            // fail the test.
            EXPECT_NEAR(V(m, "VALOR_PIS_NFE"), c.pis, 0.005) << c.destacado << c.pelaPobreza;
            EXPECT_NEAR(V(m, "VALOR_COFINS_NFE"), c.cofins, 0.005) << c.destacado << c.pelaPobreza;
            m->Cancel();
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Item_Entrada);
    }
}

// The deferral's exit recomputes the ICMS value, but a value freed by its box belongs to the user
// and must be left alone.
TEST_F(LiberacoesItem, LeavingTheDeferralRecomputesTheIcmsValueUnlessItIsFreed) {
    for (bool liberado : {false, true}) {
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
            TDataSet* m = d.MainTable;
            user::Check(d.chkLiberadoICMS, liberado);
            // 1 is neither the stored nor the computed value, so it shows which of the two paths
            // was taken: it becomes 120 when locked and stays 1 when freed.
            m->FieldByName("VALOR_ICMS_NFE")->SetAsFloat(1);
            d.edtIcmsDiferidoExit(d.edtIcmsDiferido);
            EXPECT_DOUBLE_EQ(V(m, "VALOR_ICMS_NFE"), liberado ? 1 : 120) << liberado;
            m->Cancel();
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Item_Entrada);
    }
}

// Each box has a mark and a field of its own. A box wired to a neighbour's column or field would
// fail here, as mark and look are checked for each box in turn, both on ticking and on unticking.
TEST_F(LiberacoesItem, EachMonophasicBoxWritesItsMarkAndFreesItsOwnField) {
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        for (auto [caixa, edit, marca] : {std::tuple{d.CkB_Libera_qBCMonoReten, d.BEdt_qBCMonoReten, "LIBERA_QBCMONORETEN"},
                                          std::tuple{d.CkB_LiberavICMSMonoReten, d.Edt_vICMSMonoReten, "LIBERA_VICMSMONORETEN"},
                                          std::tuple{d.CkB_LiberaqBCMonoRet, d.Edt_qBCMonoRet, "LIBERA_QBCMONORET"},
                                          std::tuple{d.CkB_LiberavICMSMonoRet, d.Edt_vICMSMonoRet, "LIBERA_VICMSMONORET"}}) {
            // Setting Checked from code also runs the click handler, which is what writes the mark
            // and changes the field.
            caixa->SetChecked(true);
            EXPECT_EQ(m->FieldByName(marca)->AsInteger(), 1) << marca;
            EXPECT_TRUE(Livre(edit)) << marca;
            caixa->SetChecked(false);
            EXPECT_EQ(m->FieldByName(marca)->AsInteger(), 0) << marca;
            EXPECT_TRUE(Travado(edit)) << marca;
        }
        // Without an ICMS situation only the mark is written.
        m->FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->Clear();
        d.CkB_LiberaqBCMonoRet->SetChecked(true);
        EXPECT_EQ(m->FieldByName("LIBERA_QBCMONORET")->AsInteger(), 1);
        // The mark and the look part ways in this case: the column says freed while the field
        // remains locked, because there is no situation to give the value a meaning.
        EXPECT_TRUE(Travado(d.Edt_qBCMonoRet));
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

// These boxes also change the font colour, black when freed and grey when locked, on top of the
// read-only state and background that the other boxes set.
TEST_F(LiberacoesItem, TheRetentionAndDifferenceBaseBoxesFreeTheirFields) {
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        for (auto [caixa, edit] : {std::pair{d.chkLiberaRetencaoPrincipal, d.edtPrincipalRetApurada},
                                   std::pair{d.chkLiberaRetencaoAdicional, d.edtAdicionalApurada},
                                   std::pair{d.CKLIBERABASEDIF, d.DBEditBASEDIFERENCIAL}}) {
            caixa->SetChecked(true);
            EXPECT_FALSE(edit->ReadOnly()) << caixa->Name();
            EXPECT_EQ(edit->Color(), static_cast<TColor>(0xAEFFFF)) << caixa->Name();
            EXPECT_EQ(edit->Font()->Color(), clBlack) << caixa->Name();
            caixa->SetChecked(false);
            EXPECT_TRUE(edit->ReadOnly()) << caixa->Name();
            EXPECT_EQ(edit->Color(), clBtnFace) << caixa->Name();
            EXPECT_EQ(edit->Font()->Color(), static_cast<TColor>(0x808080)) << caixa->Name();
        }
        // Enabled is governed by the retention box and not by this one. A freed field is therefore
        // writable in looks and mode, yet cannot be entered while the line has no retention.
        EXPECT_FALSE(d.edtPrincipalRetApurada->Enabled());
        EXPECT_EQ(d.CKLIBERABASEDIF->Hint(), "Alterar o valor da base de cálculo diferencial aliquota");
        // Unticking one recomputes the retention of every unticked box (11 % of 1,000.00; 4 % of 500.00)
        // and leaves a freed one as typed.
        for (auto [coluna, valor] : {std::pair{"PREV_BASE_CALCULO", 1000.0}, {"PREV_ALIQUOTA", 11.0},
                                     {"PREV_BASE_15_ANOS", 500.0}, {"PREV_ALIQUOTA_15_ANOS", 4.0},
                                     {"PREV_RETENCAO_PRINCIPAL", 1.0}, {"PREV_RETENCAO_ADICIONAL", 2.0}})
            m->FieldByName(coluna)->SetAsFloat(valor);
        // The order sets up the case: the additional value is freed first and stays so while the
        // principal box is ticked and unticked. Only the principal value is then recomputed, from
        // 1 to 110, and the additional one keeps its 2 until its own box is unticked.
        d.chkLiberaRetencaoAdicional->SetChecked(true);
        d.chkLiberaRetencaoPrincipal->SetChecked(true);
        d.chkLiberaRetencaoPrincipal->SetChecked(false);
        EXPECT_DOUBLE_EQ(V(m, "PREV_RETENCAO_PRINCIPAL"), 110);
        EXPECT_DOUBLE_EQ(V(m, "PREV_RETENCAO_ADICIONAL"), 2);
        d.chkLiberaRetencaoAdicional->SetChecked(false);
        EXPECT_DOUBLE_EQ(V(m, "PREV_RETENCAO_ADICIONAL"), 20);
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

}  // namespace

// The opening of a line: quantities by the category, the returned invoice's batches, the strip's
// panels, the retention rates.
class AberturaItem : public EditorItem {
protected:
    // The stored line has 10 units at 50, 2 boxes and 500 of goods. The line query is not reopened
    // here, so a test that reads this line closes and opens Q_Item_Entrada first, usually after
    // adding its own changes.
    void SetUp() override {
        EditorItem::SetUp();
        erp.Exec("UPDATE KODRU.CONFIG_KODRU SET INICIO_IMPOSTO_ENTRADA_AUTO = NULL");
        erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,"
                 " CODIGO_ALMOXARIFADO, QUANTIDADE_CONVERSAO, QUANTIDADE_UND, QUANTIDADE_CAIXA, VALOR_UNITARIO_ITEM,"
                 " VALOR_MERCADORIA, NUMERO_PARCELA_CIAP_BEM) VALUES (1, 100, 7, 3, 10, 10, 2, 50, 500, 48)");
    }
    // The header with every column of the invoice (ORIGEM among them).
    void ReabreCabecalho() {
        // Closes the header before its SQL is replaced, and reopens the line query as well, so
        // that both reflect what the test has just written.
        Q_Nota_Entrada->Close();
        Q_Nota_Entrada->SQL.SetText("SELECT n.*, 'SP' UF_CLIENTE_FORNECEDOR, 'GO' UF_EMPRESA FROM KODRU_MAT.NOTA_ENTRADA n"
                                    " WHERE n.SEQUENCIAL_NOTA_ENTRADA = 100");
        Q_Nota_Entrada->Open();
        Q_Item_Entrada->Close();
        Q_Item_Entrada->Open();
    }
};

// A category that does not move stock opens the line without quantities. A delivered purchase
// order overrides this: in the second opening Estoque is still 0, yet the quantities are kept and
// can be typed.
TEST_F(AberturaItem, AStocklessCategoryOpensTheLineWithQuantitiesAndPricesAtZero) {
    Q_Item_Entrada->Close();
    Q_Item_Entrada->Open();
    f->Contexto.Estoque = 0;
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        for (TDBEdit* e : {d.DBEdit13, d.DBEdit3, d.DBEdit19}) {
            EXPECT_FALSE(e->Enabled()) << e->Name();
            EXPECT_EQ(e->Color(), clMenu) << e->Name();
        }
        // The stored values were 10, 10, 2 and 50, so the zeros come from the opening and not from
        // the table.
        for (const char* c : {"QUANTIDADE_CONVERSAO", "QUANTIDADE_UND", "QUANTIDADE_CAIXA", "VALOR_UNITARIO_ITEM"})
            EXPECT_DOUBLE_EQ(m->FieldByName(c)->AsFloat(), 0) << c;
        EXPECT_FALSE(d.DBEdit19->Visible());  // the category counts no boxes
        EXPECT_FALSE(d.DBEdit11->Enabled());  // an existing line keeps its warehouse
        // Gives up the zeros. Without this the second opening would not find the quantity of 10
        // again.
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
    // With a delivered purchase order the line keeps its quantities; the boxes follow the category.
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET UTILIZA_QUANTIDADE_CAIXA = 1");
    f->Contexto.OrdemCompraEntregue = [] { return true; };
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        EXPECT_TRUE(d.DBEdit13->Enabled());
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("QUANTIDADE_CONVERSAO")->AsFloat(), 10);
        EXPECT_TRUE(d.DBEdit19->Visible());
        EXPECT_TRUE(d.lblQuantidadeCaixa->Visible());
        EXPECT_TRUE(d.DBTxtQdtEstoque->ReadOnly());  // computed, shown as a label
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

// The ST-format list offers an empty entry and the view's formats; a format whose retained value
// is also the credited ST value makes the retained value the ST value when chosen.
TEST_F(AberturaItem, TheRetainedStFormatIsChosenFromItsViewAndCarriesTheValue) {
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET VALOR_ICMS_ST_RETIDO = 37.5, VALOR_ICMS_ST = 0 WHERE SEQUENCIAL_NOTA_ENTRADA = 100");
    Q_Item_Entrada->Close();
    Q_Item_Entrada->Open();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        // The empty entry comes first, so that a format already chosen can be removed again.
        EXPECT_EQ(d.DBLCBFormatoICMSST->ListItems(),
                  (std::vector<std::string>{"", "ICMS Retido por ST", "ICMS/ST Apurado no Momento da Entrada no Estabelecimento"}));
        // Chosen as a user would, because it is the choice that copies the retained 37.5 into the
        // ST value, which was stored as 0.
        ASSERT_TRUE(d.DBLCBFormatoICMSST->SelectTextByUser("ICMS Retido por ST"));
        EXPECT_EQ(d.MainTable->FieldByName("FORMATO_ICMS_ST_RETIDO")->AsInteger(), 1);
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("VALOR_ICMS_ST")->AsFloat(), 37.5);
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

// A tax tab focuses its first field; the FCP-ST values follow base × rate / 100 on leaving their
// fields; a stock-cost box writes its column and the unit cost follows.
TEST_F(AberturaItem, FcpValuesTabFocusAndStockCostBoxes) {
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET VALOR_ICMS_ST = 30, CREDITA_ICMS_ST = 0 WHERE SEQUENCIAL_NOTA_ENTRADA = 100");
    Q_Item_Entrada->Close();
    Q_Item_Entrada->Open();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDataSet* m = d.MainTable;
        user::SelectPage(d.PageControl4, d.TabSheet12);
        // The field that gets the focus depends on the tab, which lets the user type straight
        // after changing pages.
        EXPECT_EQ(d.ActiveControl(), d.DBEdit38);
        user::SelectPage(d.PageControl4, d.TabSheet13);
        EXPECT_EQ(d.ActiveControl(), d.DBEdit51);
        user::SelectPage(d.PageControl4, d.TSICMSST);
        user::Fill(d.Edt_BaseFCPST, "1000");
        user::Fill(d.Edt_AliquotaFCPST, "2");
        // Typed with a decimal comma, as the user does; the values below are compared as numbers.
        user::Fill(d.Edt_BaseFCPSTRet, "333,33");
        user::Fill(d.Edt_AliquotaFCPSTRet, "1,5");
        // Leaves the last field filled, so that its exit computes the second value too. 2 % of
        // 1000 gives the 20 of the first one.
        user::Focus(d.Edt_BaseFCPST);
        EXPECT_DOUBLE_EQ(m->FieldByName("VALOR_FCP_ST")->AsFloat(), 20.00);
        EXPECT_DOUBLE_EQ(m->FieldByName("VALOR_FCP_ST_RET")->AsFloat(), 5.00);  // 4.99995, halves away from zero

        // 500.00 of goods over 10 units; the ST of 30.00 joins the cost while "ICMS ST (+)" is ticked.
        user::Click(d.CBICMSST);
        EXPECT_EQ(m->FieldByName("CREDITA_ICMS_ST")->AsInteger(), 1);
        // (500 + 30) / 10 = 53 with the ST in the cost. Unticking takes it out again and gives 500
        // / 10 = 50.
        EXPECT_DOUBLE_EQ(m->FieldByName("VALOR_UNITARIO")->AsFloat(), 53);
        user::Click(d.CBICMSST);
        EXPECT_EQ(m->FieldByName("CREDITA_ICMS_ST")->AsInteger(), 0);
        EXPECT_DOUBLE_EQ(m->FieldByName("VALOR_UNITARIO")->AsFloat(), 50);
        m->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

// The window is 742 high while one of the lower tabs shows, 515 otherwise.
TEST_F(AberturaItem, TheWindowGrowsOnlyForTheLowerTabs) {
    // The import category shows one of the lower tabs, so the same line is opened once without it
    // and once with it. The second opening also shows that the window's height is set anew each
    // time.
    for (auto [importacao, altura] : {std::pair{0, 515}, std::pair{1, 742}}) {
        erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET IMPORTACAO = :I", {{"I", importacao}});
        Q_Item_Entrada->Close();
        Q_Item_Entrada->Open();
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
            EXPECT_EQ(d.TS_Importacao->TabVisible(), importacao == 1);
            EXPECT_EQ(d.Height(), altura);
            d.MainTable->Cancel();
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Item_Entrada);
    }
}

// When the stock quantity is typed by hand, the boxes are hidden and emptied and the editor stops
// computing the stock quantity. A report with loose shipment brings all three back, even with the
// typed quantity still switched on.
TEST_F(AberturaItem, ATypedStockQuantityHidesTheBoxesUnlessTheReportShipsLoose) {
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET UTILIZA_QUANTIDADE_CAIXA = 1");
    Q_Item_Entrada->Close();
    Q_Item_Entrada->Open();
    f->Contexto.vInformarQtdeAuxMovEstoque = 1;
    bool loose = false;
    // Captures loose by reference, so changing the variable between the two openings is enough to
    // change the answer.
    f->Contexto.ItensPedidoBO = [&] { return loose; };
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        EXPECT_FALSE(d.DBTxtQdtEstoque->ReadOnly());
        EXPECT_TRUE(d.DBTxtQdtEstoque->TabStop());
        EXPECT_FALSE(d.DBEdit19->Visible());
        // The line was stored with 2 boxes; hiding the field also drops its value, so no unseen
        // quantity is saved.
        EXPECT_TRUE(d.MainTable->FieldByName("QUANTIDADE_CAIXA")->IsNull());
        EXPECT_FALSE(d.vCalculaQtdeEstoque);
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
    loose = true;
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        EXPECT_TRUE(d.DBTxtQdtEstoque->ReadOnly());
        EXPECT_TRUE(d.DBEdit19->Visible());
        EXPECT_TRUE(d.vCalculaQtdeEstoque);
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

// On an invoice of origin R the batches come from the return and are fixed, apart from one column.
// The same window is then opened for another origin, to show that the grid's columns are given
// back.
TEST_F(AberturaItem, AReturnedInvoiceLetsOnlyTheBatchValidityChange) {
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET ORIGEM = 'R'");
    ReabreCabecalho();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDBGridColumns* c = d.Lote->DBGrid2->Columns();
        // The column at index 5 is the one left writable. The test goes by position, so reordering
        // the grid's columns means changing this number as well.
        for (int i = 0; i < c->Count(); ++i) EXPECT_EQ(c->Items(i)->ReadOnly(), i != 5) << c->Items(i)->FieldName();
        EXPECT_FALSE(d.Lote->b_AdicionaLote->Enabled());
        // Modifying must stay possible while adding is not, as it is the way to the one column
        // that can still change.
        EXPECT_TRUE(d.Lote->b_ModificaLote->Enabled());
        EXPECT_FALSE(d.Panel1->Enabled());
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
    // Another origin: the columns are writable again (the first three are never).
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET ORIGEM = 'M'");
    ReabreCabecalho();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        TDBGridColumns* c = d.Lote->DBGrid2->Columns();
        // The columns at index 0 to 2 are read-only whatever the origin, so giving back the grid
        // must not simply make every column writable.
        for (int i = 0; i < c->Count(); ++i) EXPECT_EQ(c->Items(i)->ReadOnly(), i < 3) << c->Items(i)->FieldName();
        EXPECT_TRUE(d.Panel1->Enabled());
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

// The strip is laid out from left to right, each panel starting where the one before it ends. When
// the shipment-note panel is hidden the next one has to close the gap, so the expected positions
// are worked out from the neighbour and not fixed.
TEST_F(AberturaItem, TheStripPanelsFollowEachOtherWithOrWithoutTheShipmentNote) {
    for (int remessa : {0, 1}) {
        f->Contexto.vRealizaApontamentoRetornoNotaRemessa = remessa;
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
            // The panel that stands just before the manufacturer's: the shipment note when it is
            // shown, otherwise the product code. The cast gives both branches a common type.
            const TControl* antes = remessa ? static_cast<TControl*>(d.pnlNotaSaida) : d.pnlCodigoProduto;
            EXPECT_EQ(d.pnlNotaSaida->Visible(), remessa == 1);
            if (remessa) {
                EXPECT_EQ(d.pnlNotaSaida->Left(), d.pnlCodigoProduto->Left() + d.pnlCodigoProduto->Width());
            }
            EXPECT_EQ(d.pnlFabricante->Left(), antes->Left() + antes->Width()) << remessa;
            EXPECT_EQ(d.pnlAplicacaoDireta->Left(), d.pnlFabricante->Left() + d.pnlFabricante->Width()) << remessa;
            d.MainTable->Cancel();
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Item_Entrada);
    }
}

// The tax type's rates are binding unless it allows others. Type 5 allows them and type 6 does
// not, and the four rate fields must agree with the type already stored on the line as soon as it
// opens.
TEST_F(AberturaItem, TheRetentionRatesAreTypedOnlyWhenTheTaxTypeAllowsOthers) {
    erp.Insert("KODRU_FIS.TIPO_IMPOSTO", {{"CODIGO_TIPO_IMPOSTO", 5}, {"DESCRICAO", "INSS"}, {"PERMITIR_ALIQUOTAS_DIVERSAS", 1}});
    erp.Insert("KODRU_FIS.TIPO_IMPOSTO", {{"CODIGO_TIPO_IMPOSTO", 6}, {"DESCRICAO", "INSS fixo"}, {"PERMITIR_ALIQUOTAS_DIVERSAS", 0}});
    for (int tipo : {5, 6}) {
        erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET CODIGO_TIPO_IMPOSTO = " + std::to_string(tipo));
        Q_Item_Entrada->Close();
        Q_Item_Entrada->Open();
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
            user::SelectPage(d.PageControl4, d.tbPrevidencia);
            for (TDBEdit* e : {d.edtPrincipalAliq, d.edtAliq15Anos, d.edtAliq20Anos, d.edtAliq25Anos}) {
                EXPECT_EQ(e->ReadOnly(), tipo == 6) << e->Name();
                // The colour goes with the read-only state, so that a locked rate can be told from
                // one that can be typed.
                EXPECT_EQ(e->Color(), tipo == 5 ? clWindow : clBtnFace) << e->Name();
            }
            d.MainTable->Cancel();
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Item_Entrada);
    }
}

// The name shown for a returned product depends on how it was shipped: the billing description by
// default, the export one if the same order and product went in a container. The line's query and
// the editor's material exit must give the same answer.
TEST_F(AberturaItem, AReturnedProductShowsItsExportDescriptionWhenShippedInAContainer) {
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 70}, {"CODIGO_MATERIAL", 7}, {"DESCRICAO_FATURAMENTO", "Carne (fat.)"},
                                     {"DESCRICAO_EXPORTACAO", "Frozen beef"}});
    // The report ties invoice 100 to sales order 1, and its item names product 70. The container
    // is later looked for by that same order and product.
    erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV",
               {{"ID_BOLETIM_OCORRENCIA_DEV", 5}, {"SEQUENCIAL_PEDIDO", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 100}});
    erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM",
               {{"ID_BOLETIM_OCORRENCIA_DEV_ITEM", 50}, {"ID_BOLETIM_OCORRENCIA_DEV", 5}, {"SEQUENCIAL_PRODUTO", 70}});
    // Reopens the query on each call, because the name is worked out when the query runs and would
    // otherwise still be the earlier one.
    auto nome = [&] {
        Q_Item_Entrada->Close();
        Q_Item_Entrada->Open();
        return Q_Item_Entrada->FieldByName("NOME_MATERIAL")->AsString();
    };
    EXPECT_EQ(nome(), "Carne (fat.)");
    erp.Insert("KODRU_VEN.CONTAINER_PRODUTO", {{"ID_CONTAINER_PRODUTO", 1}, {"SEQUENCIAL_PEDIDO", 1}, {"SEQUENCIAL_PRODUTO", 70}});
    EXPECT_EQ(nome(), "Frozen beef");
    // Typing the material again on the line gives the same name.
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET ID_BOLETIM_OCORRENCIA_DEV = 5");
    // Called for the reopening alone, so that the line carries the report's key written just
    // above; the returned name is not needed.
    nome();
    f->Contexto.BoletimVinculado = [] { return true; };
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        // A text that no product has. It must be replaced by the exit, which proves that the exit
        // looked the name up again.
        d.MainTable->FieldByName("NOME_MATERIAL")->SetAsString("?");
        d.MainTable->FieldByName("CODIGO_MATERIAL")->SetAsInteger(7);
        d.DBEdit1Exit(d.DBEdit1);
        EXPECT_EQ(d.MainTable->FieldByName("NOME_MATERIAL")->AsString(), "Frozen beef");
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

// With a return report linked to the invoice, its quantities and values are not the user's to
// change. Entering the quantity already gives the warning and disables that field, the price and
// the total.
TEST_F(AberturaItem, ALinkedReturnReportLocksTheQuantityAndValuesOnEntering) {
    Q_Item_Entrada->Close();
    Q_Item_Entrada->Open();
    f->Contexto.solicita_boletim_ocorrencia = 1;
    f->Contexto.BoletimVinculado = [] { return true; };
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        ui.ExpectMessage("Não é possível alterar o \"Valor Produtos\", pois existe Boletim de Ocorrencia vinculado na Nota de Entrada ")
            .Type(mtWarning);
        // The enter handler is called directly, so the check does not depend on which control has
        // the focus when the window opens.
        d.DBEdit13Enter(d.DBEdit13);
        for (TDBEdit* e : {d.DBEdit13, d.DBEdit3, d.DBEdit14}) EXPECT_FALSE(e->Enabled()) << e->Name();
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

// The asset's page applies to a single unit. The quantity goes from 1 to 2 within one opening, so
// the page has to appear and then disappear again as the field is left.
TEST_F(AberturaItem, OneUnitOfAnAggregateAssetShowsItsPage) {
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET OPERACAO_CONTROLE_PATRIMONIAL = 'A'");
    Q_Item_Entrada->Close();
    Q_Item_Entrada->Open();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& d) {
        for (auto [quantidade, visivel] : {std::pair{"1", true}, std::pair{"2", false}}) {
            user::Fill(d.DBEdit13, quantidade);
            user::Focus(d.DBEdit3);  // leaving the quantity
            EXPECT_EQ(d.Patrimonio->TabSheet7->TabVisible(), visivel) << quantidade;
        }
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Item_Entrada);
}

namespace {
// Every typed field of a form (edits, memos, combo and look-up boxes) with the label that
// focuses it; the fields without one.
std::vector<std::string> CamposSemRotulo(TComponent* Form) {
    // Walks the components the form owns, which include those placed on its tabs, and collects
    // labels and typed fields separately before matching them, since a label may come after its
    // field in the list. Gives back the names of the fields with no label, so an empty result
    // means that every field has one.
    std::vector<TWinControl*> campos;
    std::vector<TLabel*> rotulos;
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        TComponent* c = Form->Components(i);
        if (auto* l = dynamic_cast<TLabel*>(c)) rotulos.push_back(l);
        else if (dynamic_cast<TCustomEdit*>(c) || dynamic_cast<TCustomMemo*>(c) || dynamic_cast<TCustomComboBox*>(c) ||
                 dynamic_cast<TDBLookupComboBox*>(c))
            campos.push_back(static_cast<TWinControl*>(c));
    }
    std::vector<std::string> sem;
    for (TWinControl* c : campos)
        if (std::none_of(rotulos.begin(), rotulos.end(), [c](TLabel* l) { return l->FocusControl() == c; })) sem.push_back(c->Name());
    return sem;
}
// Caption of the first label that focuses the named field. When there is none it returns a marker,
// so the failed comparison shows that the label is missing and not that its text is wrong.
std::string Rotulo(TComponent* Form, const std::string& Campo) {
    for (int i = 0; i < Form->ComponentCount(); ++i)
        if (auto* l = dynamic_cast<TLabel*>(Form->Components(i)))
            if (l->FocusControl() && l->FocusControl()->Name() == Campo) return l->Caption();
    return "<none>";
}
}  // namespace

// Each field of the item editor, its tabs and the addition form has a label that names it; the
// record's, DIFAL's, retention's, asset's and import's captions as the screen shows them.
TEST_F(EditorItem, EveryFieldOfTheEditorHasItsLabel) {
    // Compared with an empty list instead of checking its size, so that a failure prints the names
    // of the fields without a label.
    EXPECT_EQ(CamposSemRotulo(f), std::vector<std::string>{});
    // The test does not create this form itself, so it makes sure the addition form exists before
    // looking into it.
    ASSERT_NE(F_NotaEntradaDetalheItemAdicao_Novo, nullptr);
    EXPECT_EQ(CamposSemRotulo(F_NotaEntradaDetalheItemAdicao_Novo), std::vector<std::string>{});
    // Field names with the captions the user reads. Finding that a field has some label is not
    // enough: the pairs here catch a label that points to the wrong field.
    const std::pair<const char*, const char*> casos[] = {
        {"DBTxtQdtEstoque", "Quantidade Estoque"}, {"DBEdit13", "Quantidade Compra"}, {"DBEdit15", "Valor IPI"},
        {"DBEdit14", "Valor Total"}, {"DBEdit46", "Frete"}, {"DBEditCustoMedio", "Custo Médio Unitário"},
        {"Edt_AliquotaDesoneracao", "Alíq. Desoneração"}, {"Edt_ValorDesoneracao", "Valor Desoneração"},
        {"Edt_ValorIcmsDestacadoNfe", "ICMS Destacado Nota"}, {"edtIcmsDiferido", "ICMS Diferido"},
        {"Edt_PercentualDestino", "Percentual Destino"}, {"DBEdit55", "Crédito Presumido"},
        {"edtDifaBaseCalcUFTermino", "Base Calc. UF Término"}, {"edtDifaAliquotaUFDestino", "Alíquota UF Término"},
        {"edtDifaPercentualPartilha", "Percentual Partilha"}, {"edtAliquotaReducaoUfDest", "Alíq. Redução UF Término"},
        {"edtDifaAliquotaInterEstadual", "Alíquota InterEstadual"}, {"edtDifaValorICMSInicio", "Valor ICMS Início"},
        {"edtDifaValorICMSDestino", "Valor ICMS Término"}, {"edtDifaPercentualPobreza", "% Combate Pobreza"},
        {"edtDifaValorCombatePobreza", "Valor Combate Pobreza"}, {"edtTipoImposto", "Tipo Imposto"},
        {"edtTipoServico", "Tipo Serviço"}, {"edtPrevBaseCalculo", "Base Retenção"},
        {"edtPrincipalRetApurada", "Retenção Apurada (+)"}, {"edtPrincipalSub", "Ret. Subcontratados (-)"},
        {"edtPrincipalRetido", "Não Retidos por Processos (-)"}, {"edtValorProcessoAdicional", "Não Retido por Processo (-)"},
        {"edtTotalGeralPrevidencia", "Total Retenção"}, {"DBEdit34", "Código do Bem"}, {"DBEdit22", "Categoria do Bem"},
        {"DBEdit30", "Valor Base Depreciação"}, {"DBEdit31", "Taxa Anual"}, {"DBEdit27", "Vida Útil"},
        {"DBEdit35", "Bem a ser Agregado"}, {"DBMemo3", "Observações"}, {"DBEditAtoDrawback", "Ato Concessório Drawback"},
        {"DBDateDesembaraco", "Data Desembaraço"}, {"DBEditBaseImportacao", "Base Cálculo Imposto"},
        {"DBEditImpostoImportacao", "Valor Imposto Importação"}, {"DBEditIOF", "Valor IOF"}};
    for (const auto& [campo, titulo] : casos) EXPECT_EQ(Rotulo(f, campo), titulo) << campo;
    for (auto [campo, titulo] : {std::pair{"DBEdit1", "Número Adição"}, {"DBEdtCodFabricante", "Código Fabricante"}, {"DBEdit3", "Desconto"}})
        EXPECT_EQ(Rotulo(F_NotaEntradaDetalheItemAdicao_Novo, campo), titulo) << campo;
    // Found by name among the window's components. The cast gives null both when the name is
    // missing and when it belongs to another kind of control, so the check after it covers both.
    auto* total = dynamic_cast<TLabel*>(f->FindComponent("lblTotalLote"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->Caption(), "Total do Lote");
    // The unit list's columns.
    auto* grade = dynamic_cast<TDBGrid*>(f->FindComponent("dbgSeriePlaca"));
    ASSERT_NE(grade, nullptr);
    std::vector<std::string> colunas;
    // The titles are collected in grid order, so the comparison fails on a moved column as well as
    // on a renamed one.
    for (int i = 0; i < grade->Columns()->Count(); ++i) colunas.push_back(grade->Columns()->Items(i)->Title()->Caption());
    EXPECT_EQ(colunas, (std::vector<std::string>{"Seq", "Código Bem", "Número de Série", "Número Placa (Registro)"}));
}
