// The items tab of the invoice editor: an item added through the item editor gets its taxes from
// the rule tables and is written to ITEM_ENTRADA; the banded grid shows the joined descriptions
// and ledger amounts, and a changed item is written with the table's own columns only;
// deleting asks every question before anything is deleted, then removes the item with its
// children in one transaction.

#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"

#include <algorithm>
#include <vector>

#include "platform/ui/cxGrid.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"

using namespace vs::ui;

namespace vs::test {
namespace {

// Runs the invoice editor's items tab against rows laid in the test database, by way of scripted
// dialogs. SetUp stores one consistent set of catalogue and tax rule rows, and each test then
// stores an invoice with NotaGravada and registers what to do inside the modal form. The
// registered block runs when AlteraRegistro opens that form, so expectations must be set before
// the call and the final state is read after it. Item and Conta read the tables directly, past the
// form's own dataset, to tell what was stored from what is merely shown.
class ItensNotaEntrada : public NotaEntradaEditorTest {
protected:
    // The base SetUp has to come first: the UPDATE below changes category 1, which is not inserted
    // here, and an UPDATE that finds no row changes nothing. The keys then tie the rows together:
    // material 7 names unit KG, warehouse 3 and classification 77, and the three rules name
    // category 1. Changing one key means changing the rows that refer to it.
    void SetUp() override {
        NotaEntradaEditorTest::SetUp();
        erp.SetConfig({{"INICIO_IMPOSTO_ENTRADA_AUTO", EncodeDate(2024, 1, 1)}, {"ATIVA_NOTA_ENTRADA_UNIFICADA", 1}});
        erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET CREDITA_ICMS = 1, CREDITA_IPI = 0, ESTOQUE = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
        erp.Insert("KODRU_FIS.CLASSIFICACAO_FISCAL", {{"ID_CLASSIFICACAO_FISCAL", 77}, {"CODIGO_NCM", "0201.30.00"}});
        erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 3}, {"NOME", "Central"}, {"CODIGO_EMPRESA", 1}});
        erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "KG"}, {"DESCRICAO", "Quilo"}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 7}, {"NOME", "Carne bovina"}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                          {"CODIGO_ALMOXARIFADO", 3}, {"ID_CLASSIFICACAO_FISCAL", 77}, {"TIPO_MATERIAL", "M"}});
        erp.Insert("KODRU_MAT.NATUREZA_OPERACAO",
                   {{"CODIGO_NATUREZA_OPERACAO", 1102}, {"NOME", "Compra no estado"}, {"OPERACAO", "E"}, {"TIPO_NATUREZA", "DE"}});
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"DESCRICAO", "Tributada"},
                                                     {"CODIGO_TIPO_TRIBUTACAO", 1}, {"CODIGO_TIPO_REDUCAO", 0}});
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI",
                   {{"CODIGO_SITUACAO_IPI", "049"}, {"OPERACAO", "E"}, {"CODIGO_TIPO_TRIBUTACAO", 2}});
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS",
                   {{"CODIGO_SITUACAO_PIS_COFINS", "50"}, {"OPERACAO", "E"}, {"CODIGO_TIPO_TRIBUTACAO", 1}});
        // The situation a new line starts with.
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", {{"CODIGO_SITUACAO_PIS_COFINS", "70"}, {"OPERACAO", "E"},
                                                              {"CODIGO_TIPO_TRIBUTACAO", 3}, {"DESCRICAO", "Aquisição sem direito a crédito"}});
        // The rule the added item is expected to find: category 1, from SP to SP. It supplies the
        // CFOP 1102 and the situation 000 that the test never types, and its 18 percent on a base
        // of 1000 gives the 180 checked later. The three rules have different ids, so a stored id
        // of 1 points to this one.
        erp.Insert("KODRU_FIS.PARAMETRO_IMP_ENT_ICMS",
                   {{"ID_PARAMETRO_IMP_ENT_ICMS", 1}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 1}, {"UF_ORIGEM", "SP"}, {"UF_DESTINO", "SP"},
                    {"CODIGO_NATUREZA_OPERACAO", 1102}, {"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"ALIQUOTA", 18}, {"CREDITA_ICMS", 1}});
        erp.Insert("KODRU_FIS.PARAMETRO_IMP_ENT_IPI", {{"ID_PARAMETRO_IMP_ENT_IPI", 2}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 1},
                                                       {"CODIGO_SITUACAO_TRIBUTARIA", "049"}});
        // This rule is tied to classification 77 as well as to the category, so material 7 matches
        // it through its own classification. On a base of 1000, 1.65 percent gives PIS 16.5 and
        // 7.6 percent gives COFINS 76.
        erp.Insert("KODRU_FIS.PARAMETRO_IMP_ENT_PISCOFINS",
                   {{"ID_PARAMETRO_IMP_ENT_PISCOFINS", 3}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 1}, {"ID_CLASSIFICACAO_FISCAL", 77},
                    {"CODIGO_SITUACAO_TRIBUTARIA", "50"}, {"ALIQUOTA_PIS", 1.65}, {"ALIQUOTA_COFINS", 7.6},
                    {"CODIGO_BASE_CREDITO", 1}, {"CODIGO_TIPO_CREDITO", 1}});
        // What the item checks read: the credits the CFOP allows and the material's warehouse.
        erp.Insert("KODRU_FIS.BASE_CREDITO_PIS_COFINS", {{"CODIGO_CREDITO", 1}, {"DESCRICAO", "Aquisição de bens para revenda"}});
        erp.Insert("KODRU_FIS.BASE_CREDITO_CFOP", {{"CODIGO_NATUREZA_OPERACAO", 1102}, {"CODIGO_BASE_CREDITO", 1}});
        erp.Insert("KODRU_FIS.TIPO_CREDITO_PIS_COFINS", {{"CODIGO_CREDITO", 1}, {"DESCRICAO", "Alíquota básica"}});
        erp.Insert("KODRU_FIS.TIPO_CREDITO_CFOP", {{"CODIGO_NATUREZA_OPERACAO", 1102}, {"CODIGO_TIPO_CREDITO", 1}});
        erp.Insert("KODRU_MAT.ESTOQUE", {{"SEQUENCIAL_ESTOQUE", 1}, {"CODIGO_MATERIAL", 7}, {"CODIGO_ALMOXARIFADO", 3},
                                         {"CODIGO_EMPRESA", 1}, {"ATIVO", "1"}});
    }
    // The column text is pasted into the SELECT, so an expression such as COUNT(*) works as well
    // as a column name; the invoice key is bound as a parameter. The filter is the invoice alone
    // and there is no ordering, so a plain column is meaningful just for an invoice with a single
    // item.
    Variant Item(double nota, const std::string& coluna) {
        return erp.Value("SELECT " + coluna + " FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", {{"K", Variant(nota)}});
    }
    // Works for the item table and for its child tables alike, since they share the column
    // SEQUENCIAL_ITEM_ENTRADA. COUNT yields 0 when nothing matches, so a deleted item reads as 0
    // and not as a missing value.
    int Conta(const std::string& tabela, double item) {
        return erp.Value("SELECT COUNT(*) FROM " + tabela + " WHERE SEQUENCIAL_ITEM_ENTRADA = :I", {{"I", Variant(item)}}).AsInteger();
    }
};

// The two modal blocks are nested as the forms are: the outer one runs when AlteraRegistro opens
// the invoice form, the inner one when b_add_item opens the item editor. What follows the click on
// b_add_item therefore runs after the item editor has closed.
TEST_F(ItensNotaEntrada, AnItemAddedInTheEditorGetsItsTaxesFromTheRulesAndIsStored) {
    double k = NotaGravada();
    int regeneracoes = 0;
    // Stands in for the rebuild of the tax lines: it counts the calls and checks that each one
    // names this invoice.
    f->Itens->RegeneraTributacao = [&](double nota) {
        EXPECT_EQ(nota, k);
        ++regeneracoes;
    };
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& it) {
            // The item editor works on the items tab's own dataset, not on a copy. The row it is
            // inserting is the tab's current row, which is why the tab shows it as soon as the
            // editor closes.
            EXPECT_EQ(it.MainTable, d.Q_Item_Entrada);
            EXPECT_EQ(it.MainTable->State(), dsInsert);
            EXPECT_EQ(it.MainTable->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat(), k);
            // Matches the CREDITA_ICMS = 1 that SetUp gives the category; nothing has been typed
            // yet at this point.
            EXPECT_EQ(it.MainTable->FieldByName("CREDITA_ICMS")->AsInteger(), 1);
            user::Fill(it.DBEdit1, "7");
            user::Fill(it.DBEdit13, "10");
            user::Fill(it.DBEdit3, "100");
            // Moves the focus out of the last filled box before the computed fields are read. The
            // typed 10 and 100 make a base of 1000, and the rule's 18 percent of it is the 180
            // expected below.
            user::Focus(it.DBEdit46);
            EXPECT_EQ(it.MainTable->FieldByName("CODIGO_NATUREZA_OPERACAO")->AsInteger(), 1102);
            EXPECT_DOUBLE_EQ(it.MainTable->FieldByName("VALOR_ICMS_NFE")->AsFloat(), 180);
            user::Click(it.B_Grava);
        });
        user::Click(d.b_add_item);
        // Checked before the invoice form itself is saved: the new row is already in the list,
        // with the material's name although just the code 7 was typed.
        EXPECT_EQ(d.Q_Item_Entrada->RecordCount(), 1);
        EXPECT_EQ(d.Q_Item_Entrada->FieldByName("NOME_MATERIAL")->AsString(), "Carne bovina");
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    // From here on the values come from the table, after both forms have closed, so they prove the
    // write and not merely the calculation on screen.
    EXPECT_EQ(Item(k, "CODIGO_MATERIAL").AsInteger(), 7);
    EXPECT_EQ(Item(k, "ID_PARAMETRO_IMP_ENT_ICMS").AsInteger(), 1);
    EXPECT_EQ(Item(k, "CODIGO_SITUACAO_TRIBUTARIA").AsString(), "000");
    EXPECT_DOUBLE_EQ(Item(k, "BASE_CALCULO_ICMS").AsFloat(), 1000);
    EXPECT_DOUBLE_EQ(Item(k, "VALOR_ICMS_NFE").AsFloat(), 180);
    EXPECT_DOUBLE_EQ(Item(k, "VALOR_PIS_NFE").AsFloat(), 16.5);
    EXPECT_DOUBLE_EQ(Item(k, "VALOR_COFINS_NFE").AsFloat(), 76);
    // A lower bound on purpose of the check: at least one rebuild must happen, while the exact
    // number of calls during the add is left open.
    EXPECT_GE(regeneracoes, 1);
}

// The stored line the grid tests show: 10 kg of beef at 100.00 with its taxes.
void LinhaGravada(ErpDb& erp, double nota) {
    // Written straight to the table, so no editor calculation or check touches it and the amounts
    // must agree by themselves: 10 x 100 = 1000, and 18 percent of that is 180. The key 900 is
    // fixed and the tests look the row up by it, so call this once per test. CREDITA_PIS is not
    // set here; a test that needs the credit sets it afterwards.
    erp.Insert("KODRU_MAT.ITEM_ENTRADA",
               {{"SEQUENCIAL_ITEM_ENTRADA", 900}, {"SEQUENCIAL_NOTA_ENTRADA", nota}, {"CODIGO_MATERIAL", 7}, {"CODIGO_ALMOXARIFADO", 3},
                {"ID_ITEM_NOTA", 41}, {"CODIGO_UNIDADE_MEDIDA", "KG"}, {"UNIDADE_ENTRADA", "KG"}, {"QUANTIDADE_UND", 10.0},
                {"QUANTIDADE_CONVERSAO", 10.0}, {"QUANTIDADE", 10.0}, {"VALOR_UNITARIO_ITEM", 100.0}, {"VALOR_MERCADORIA", 1000.0},
                {"VALOR_TOTAL", 1000.0}, {"VALOR_UNITARIO", 100.0}, {"CODIGO_NATUREZA_OPERACAO", 1102},
                {"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"ICMS", 18.0}, {"BASE_CALCULO_ICMS", 1000.0}, {"VALOR_ICMS_NFE", 180.0},
                {"SITUACAO_TRIBUTARIA_IPI", "049"}, {"SITUACAO_TRIBUTARIA_PIS", "50"}, {"SITUACAO_TRIBUTARIA_COFINS", "50"},
                {"ALIQUOTA_PERCENTUAL_PIS", 1.65}, {"BASE_CALCULO_PIS", 1000.0}, {"ALIQUOTA_PERCENTUAL_COFINS", 7.6},
                {"BASE_CALCULO_COFINS", 1000.0}, {"CODIGO_BASE_CREDITO", 1}, {"CODIGO_TIPO_CREDITO", 1}, {"UTILIZACAO", "C"}});
}

// Reads the grid as the user sees it: the bands and captions first, then single cells as formatted
// text, and last which columns accept typing.
TEST_F(ItensNotaEntrada, TheGridShowsTheItemWithItsJoinedColumnsInTheirBands) {
    // An earlier entry of the beef at 130.00: the stock's average is no longer the line's cost.
    double antes = NotaGravada({{"NOTA_ENTRADA", 1200}, {"DATA_ENTRADA", Variant(EncodeDate(2024, 3, 1))}});
    // Together the two entries average (1300 + 1000) / (10 + 10) = 115. A cost cell that shows
    // 100,0000000 can thus come neither from that average nor from this earlier 130.
    erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", 899}, {"SEQUENCIAL_NOTA_ENTRADA", antes}, {"CODIGO_MATERIAL", 7},
                                          {"CODIGO_ALMOXARIFADO", 3}, {"QUANTIDADE_UND", 10.0}, {"VALOR_TOTAL", 1300.0},
                                          {"VALOR_UNITARIO", 130.0}});
    double k = NotaGravada();
    LinhaGravada(erp, k);
    erp.Insert("KODRU_MAT.MATERIAL_FORNECEDOR", {{"CODIGO_MATERIAL", 7}, {"CODIGO_FORNECEDOR", 100}, {"CODIGO_MATERIAL_FORNECEDOR", "CB-77"}});
    // The item refers to this row by its key 60, while the grid must show the number 4521, so the
    // two values differ to expose a mix-up.
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 60}, {"NOTA_SAIDA", 4521}});
    // The line credits PIS on the internal market: the books count it there.
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET SEQUENCIAL_NOTA_SAIDA = 60, CREDITA_PIS = 1, ALIQUOTA_PIS = 1.65, CODIGO_TIPO_CREDITO = 101");
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TcxGridDBBandedTableView* v = d.view_ItensEntrada;
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(d.lvl_ItensEntrada->GridView(), v);
        std::vector<std::string> bandas;
        // The position in this list is the band number passed to celula further down: 0 is
        // Produto, 1 ICMS, 3 IPI, 5 PIS/PASEP and 6 COFINS. Reordering the bands changes the
        // meaning of those numbers.
        for (int i = 0; i < v->Bands()->Count(); ++i) bandas.push_back(v->Bands()->Items(i)->Caption);
        EXPECT_EQ(bandas, (std::vector<std::string>{"Produto", "ICMS", "ST", "IPI", "DIFAL", "PIS/PASEP", "COFINS"}));
        EXPECT_EQ(v->Bands()->Items(0)->FixedKind, fkLeft);
        std::vector<std::string> titulos = v->Captions();
        // Stops the block if the number differs, because the next check takes the first 18
        // captions by iterator and would run past the end of a shorter list.
        ASSERT_EQ(titulos.size(), 57u);  // the ICMS rate and the key stay hidden
        EXPECT_EQ(std::vector<std::string>(titulos.begin(), titulos.begin() + 18),
                  (std::vector<std::string>{"", "Código", "Cód. Fabricante", "Nome", "Almox.", "Nota Remessa", "Quantidade", "Und",
                                            "Unitário", "Valor Total", "% Desconto", "Desconto", "% Acréscimo", "Acréscimo",
                                            "Custo Médio", "CFOP", "Conta Contábil", "CST"}));
        EXPECT_EQ(titulos.back(), "Valor Crédito");
        ASSERT_EQ(v->RowCount(), 1);
        // Finds a cell of row 0 by field and band together, among the visible columns, so a column
        // that is hidden or sits in the wrong band counts as not found. That case records a
        // failure and returns an empty text instead of stopping, so the remaining cells are still
        // checked. The cast relies on the columns of this view being banded ones.
        auto celula = [&](const std::string& campo, int banda) {
            for (int c = 0; c < v->VisibleColumnCount(); ++c) {
                auto* col = static_cast<TcxGridBandedColumn*>(v->VisibleColumns(c));
                if (col->DataBinding()->FieldName() == campo && col->Position.BandIndex == banda) return v->CellText(0, c);
            }
            ADD_FAILURE() << campo << " not shown in band " << banda;
            return std::string();
        };
        EXPECT_EQ(celula("CODIGO_MATERIAL_FORNECEDOR", 0), "CB-77");
        EXPECT_EQ(celula("NOME_MATERIAL", 0), "Carne bovina");
        EXPECT_EQ(celula("NOTA_REMESSA", 0), "4521");
        EXPECT_EQ(celula("VALOR_UNITARIO", 0), "100,0000000");  // "Custo Médio": the line's own unit cost
        EXPECT_EQ(celula("BASE_CALCULO_ICMS", 1), "1.000,00");
        EXPECT_EQ(celula("ICMS", 1), "18,0000");
        EXPECT_EQ(celula("VALOR_ICMS_NFE", 1), "180,00");
        EXPECT_EQ(celula("ALIQUOTA_PERCENTUAL_COFINS", 6), "7,6000");
        EXPECT_EQ(celula("VALOR_IPI_ISENTAS", 3), "1.000,00");  // IPI situation 049 is exempt
        EXPECT_EQ(celula("BASE_PIS_MI", 5), "1.000,00");
        EXPECT_EQ(celula("BASE_PIS_NT", 5), "0,00");
        EXPECT_EQ(celula("BASE_CREDITO_PIS", 5), "1.000,00");
        // 1.65 percent of the credit base of 1.000,00. The COFINS credit below stays at zero
        // although its rate is 7,6000, since the UPDATE above turned on the credit for PIS alone.
        EXPECT_EQ(celula("VALOR_CREDITO_PIS", 5), "16,50");
        EXPECT_EQ(celula("VALOR_CREDITO_COFINS", 6), "0,00");  // COFINS not credited
        // The joined values also come under the names the searches bind to.
        EXPECT_EQ(d.Q_Item_Entrada->FieldByName("MATERIAL.CODIGO_MATERIAL")->AsInteger(), 7);
        EXPECT_DOUBLE_EQ(d.Q_Item_Entrada->FieldByName("I.VALOR_TOTAL")->AsFloat(), 1000);
        // Only the selection box takes typing, and only while the row is being edited.
        for (int c = 0; c < v->ColumnCount(); ++c) EXPECT_FALSE(v->Columns(c)->CanEdit()) << v->Columns(c)->Name();
        // The same columns are checked again in edit state, hidden ones included, because the loop
        // runs over ColumnCount and not over the visible columns.
        d.Q_Item_Entrada->Edit();
        for (int c = 0; c < v->ColumnCount(); ++c)
            EXPECT_EQ(v->Columns(c)->CanEdit(), v->Columns(c)->DataBinding()->FieldName() == "SELECIONADO") << v->Columns(c)->Name();
        // Leaves the edit state without a post, so saving the form has no item change to deal
        // with.
        d.Q_Item_Entrada->Cancel();
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// Follows one row through three stages: a post that merely marks it, a post that changes it, and a
// reload that replaces what was typed into a joined column.
TEST_F(ItensNotaEntrada, AChangedItemIsWrittenWithTheTablesOwnColumnsAndShownAfterTheReload) {
    double k = NotaGravada();
    LinhaGravada(erp, k);
    int regeneracoes = 0;
    f->Itens->RegeneraTributacao = [&](double) { ++regeneracoes; };
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TQuery* q = d.Q_Item_Entrada;
        // Ticking the selection box is no change of the item: no check, no write, no tax lines.
        q->Edit();
        q->FieldByName("SELECIONADO")->SetAsInteger(1);
        // The flag must be set before the post, because it is the post that looks at it. The zero
        // rebuilds expected below depend on it, and it has to be cleared again before a real
        // change is posted.
        d.vSelecao = true;
        q->Post();
        EXPECT_EQ(regeneracoes, 0);
        // A change of the line: the stored row takes it, the joined description is not written.
        d.vSelecao = false;
        q->Edit();
        q->FieldByName("DETALHES")->SetAsString("lote 12");
        q->FieldByName("QUANTIDADE_CONVERSAO")->SetAsFloat(12);
        q->FieldByName("QUANTIDADE_UND")->SetAsFloat(12);
        // This field comes from the material and not from the item. The post must accept the row
        // with it changed and still leave it out of the write.
        q->FieldByName("NOME_MATERIAL")->SetAsString("Outro nome");
        q->Post();
        // Exactly one: the marking post added nothing and the change added a single rebuild.
        EXPECT_EQ(regeneracoes, 1);
        // Read from the table right after the post, before any save button is clicked, so it is
        // the post itself that writes the row.
        EXPECT_EQ(erp.Value("SELECT DETALHES FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 900").AsString(), "lote 12");
        EXPECT_DOUBLE_EQ(erp.Value("SELECT QUANTIDADE_CONVERSAO FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 900").AsFloat(), 12);
        EXPECT_EQ(erp.Value("SELECT NOME FROM KODRU_MAT.MATERIAL WHERE CODIGO_MATERIAL = 7").AsString(), "Carne bovina");
        // The modify button reloads the grid from the database.
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& it) {
            // Opening recomputes the line's fields: leave without keeping them.
            ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
            // The question about changed data is registered just before this click because leaving
            // the editor is what raises it.
            user::Click(it.B_Sair);
        });
        user::Click(d.b_modifica_item);
        // Stops here if the reload lost the row, since the reads that follow use the dataset's
        // current row.
        ASSERT_EQ(d.view_ItensEntrada->RowCount(), 1);
        // The typed text Outro nome was never stored, so the reload brings back the catalogue's
        // name, while the quantity 12 was stored and stays.
        EXPECT_EQ(q->FieldByName("NOME_MATERIAL")->AsString(), "Carne bovina");
        EXPECT_EQ(q->FieldByName("QUANTIDADE_CONVERSAO")->DisplayText(), "12,0000");
        EXPECT_EQ(q->FieldByName("VALOR_UNITARIO")->DisplayText(), "100,0000000");
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// A line without unit value is not written by its post, yet the invoice's automatic tax lines
// are rebuilt all the same.
TEST_F(ItensNotaEntrada, ALineWithoutUnitValueStillRebuildsTheTaxLines) {
    double k = NotaGravada();
    LinhaGravada(erp, k);
    // Collects the keys instead of counting, so one comparison with a list holding just k proves
    // both that there was a single call and that it named the right invoice.
    std::vector<double> regeneradas;
    f->Itens->RegeneraTributacao = [&](double nota) { regeneradas.push_back(nota); };
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TQuery* q = d.Q_Item_Entrada;
        q->Edit();
        q->FieldByName("VALOR_UNITARIO_ITEM")->SetAsFloat(0);
        q->Post();
        EXPECT_EQ(regeneradas, std::vector<double>{k});
        // Still the 100 that LinhaGravada stored: the zero stays in the dataset and does not reach
        // the table.
        EXPECT_DOUBLE_EQ(erp.Value("SELECT VALOR_UNITARIO_ITEM FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 900").AsFloat(),
                         100);
        // Drops the unwritten zero from the dataset before the form is saved, so that B_Grava does
        // not meet a pending change of the item.
        q->CancelUpdates();
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// Fills the declaration one field at a time. Each round expects the message of the first field
// still missing, so the test fixes the order of the checks as well as their texts.
TEST_F(ItensNotaEntrada, AnImportItemMustCarryItsDeclarationFieldsInOrder) {
    double k = NotaGravada();
    // Names just the keys and the goods value, so the declaration fields start out empty.
    erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
             " VALOR_MERCADORIA) VALUES (900, :K, 7, 3, 500)",
             {{"K", Variant(k)}});
    const std::string falta = "Para nota de importação é necessário informar ";
    // Each entry holds a field, a value that satisfies the check and the message shown while it is
    // missing. The entries must stay in the order in which validaDadosImportacao checks, because a
    // message can appear only once the fields before it are filled. TIPO_DI is given 0 and counts
    // as informed, whereas a 0 in BASE_CALCULO_IMPORTACAO counts as missing.
    const struct {
        const char* campo;
        Variant valor;
        std::string mensagem;
    } passos[] = {
        {"TIPO_DI", Variant(0), falta + "o Tipo DI!"},
        {"NUMERO_DI", Variant("2401234567"), falta + "o Número DI!"},
        {"DATA_REGISTRO_DI", Variant(EncodeDate(2025, 3, 1)), falta + "a Data Registro DI!"},
        {"ID_ENTIDADE_EXPORTADOR", Variant(500), "Código do exportador incorreto ou não informado!"},
        {"UF_DESEMBARACO", Variant("SP"), falta + "a UF Desembaraço!"},
        {"LOCAL_DESEMBARACO", Variant("Santos"), falta + "o Local Desembaraço!"},
        {"DATA_DESEMBARACO", Variant(EncodeDate(2025, 3, 2)), falta + "a Data Desembaraco!"},
        {"BASE_CALCULO_IMPORTACAO", Variant(1000), falta + "a base de Cálculo do Imposto de Importação!"},
        {"DESPESAS_ADUANEIRAS", Variant(12.5), falta + "o valor de despesas aduaneiras!"},
        {"IOF", Variant(3.8), falta + "o imposto sobre operações financeiras (IOF)!"},
    };
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TDataSet* i = d.Q_Item_Entrada;
        i->Edit();
        i->FieldByName("BASE_CALCULO_IMPORTACAO")->SetAsFloat(0);  // a zero amount is as good as none
        for (const auto& p : passos) {
            ui.ExpectMessage(p.mensagem).Type(mtWarning);
            // The check both shows its warning and aborts with EAbort, so a caller does not carry
            // on after the message. The field is filled only afterwards, which moves the next
            // round on to the following message.
            EXPECT_THROW(d.Itens->validaDadosImportacao(), EAbort) << p.campo;
            i->FieldByName(p.campo)->SetValue(p.valor);
        }
        EXPECT_NO_THROW(d.Itens->validaDadosImportacao());
        // Accepted as typed: the row stays in edit with every declaration field.
        EXPECT_EQ(i->State(), dsEdit);
        // Compared as text, so that a number handed back in another numeric type than the one set
        // does not fail the test.
        for (const auto& p : passos) EXPECT_EQ(VarToStr(i->FieldByName(p.campo)->Value()), VarToStr(p.valor)) << p.campo;
        // The row is thrown away here; the test is about the check and not about storing the
        // declaration.
        i->Cancel();
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// Opening the items tab resets the search and shows "Nota Remessa" only for a category that
// records returns by shipment invoice; an invoice whose items tab stays hidden and that has tax
// lines gets its items from its delivered orders on a tab change.
TEST_F(ItensNotaEntrada, TheTabChangeResetsTheSearchShowsTheShipmentColumnAndGeneratesItemsBehindAHiddenTab) {
    double k = NotaGravada();
    // Links the invoice to the order by year and number, the same pair that the order item below
    // carries. Of its 10 pieces 4 are already received, which leaves 6, and 6 x 5.25 = 31.50.
    erp.Insert("KODRU_MAT.ORDEM_COMPRA_ENTREGUE", {{"SEQUENCIAL_NOTA_ENTRADA", k}, {"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", 7}});
    erp.Insert("KODRU_MAT.ITEM_COMPRA", {{"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", 7}, {"ID_ITEM_COMPRA", 1},
                                         {"CODIGO_MATERIAL", 7}, {"QUANTIDADE", 10.0}, {"QUANTIDADE_RECEBIDA", 4.0},
                                         {"VALOR_UNITARIO", 5.25}, {"APROVADO", 1}});
    // Gives the invoice the tax line that the generation depends on. Its base of 31.5 equals the
    // total of the item to be generated.
    erp.Insert("KODRU_MAT.TRIBUTACAO_ENTRADA", {{"SEQUENCIAL_TRIBUTACAO_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                {"CODIGO_TIPO_IMPOSTO", 1}, {"CODIGO_TIPO_TRIBUTACAO", 1}, {"BASE_CALCULO", 31.5},
                                                {"ORIGEM", "M"}, {"CODIGO_NATUREZA_OPERACAO", 1102}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TcxGridColumn* remessa = d.view_ItensEntrada->GetColumnByFieldName("NOTA_REMESSA");
        // Runs with 1 first and then with 0, so the second round has to hide a column that the
        // first one left visible.
        for (int registra : {1, 0}) {
            SCOPED_TRACE(registra);
            d.vRealizaApontamentoRetornoNotaRemessa = registra;
            // Puts the search into a state other than its default, so the reset to index 0 and an
            // empty text can be seen.
            d.cbCampoPesq->SetItemIndex(1);
            d.edtPesq->SetText("carne");
            d.PageControl1->SetActivePage(d.TabSheetItens);
            // The handler is called directly once the page is set, so the test does not depend on
            // the page control raising the event.
            d.PageControl1Change(d.PageControl1);
            EXPECT_EQ(d.cbCampoPesq->ItemIndex(), 0);
            EXPECT_EQ(d.edtPesq->Text(), "");
            EXPECT_EQ(remessa->Visible(), registra == 1);
        }
        // Two visits to the visible items tab have created nothing, although the order and the tax
        // line were there all along. The item found further down therefore comes from the change
        // made with the tab hidden.
        EXPECT_EQ(Item(k, "COUNT(*)").AsInteger(), 0);
        d.TabSheetItens->SetTabVisible(false);
        d.PageControl1->SetActivePage(d.TabSheetEquipamento);
        d.PageControl1Change(d.PageControl1);
        // The order's open 6 of 10 at 5,25.
        EXPECT_EQ(Item(k, "COUNT(*)").AsInteger(), 1);
        EXPECT_DOUBLE_EQ(Item(k, "QUANTIDADE").AsFloat(), 6.0);
        EXPECT_DOUBLE_EQ(Item(k, "VALOR_TOTAL").AsFloat(), 31.50);
        // With tax lines and no items tab the line's buttons stay at hand.
        EXPECT_TRUE(d.b_exclui_tributacao->Enabled());
        // Ends a pending edit of the invoice, if there is one, so that leaving with B_Sair has no
        // changed invoice to ask about.
        if (Q_Nota_Entrada->State() == dsEdit) Q_Nota_Entrada->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// Tries the deletion three times: with nothing selected, with the second question refused, and
// with both questions accepted.
TEST_F(ItensNotaEntrada, DeleteAsksEverythingFirstAndRemovesTheItemWithItsChildrenAtOnce) {
    double k = NotaGravada();
    erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
             " VALOR_MERCADORIA) VALUES (900, :K, 7, 3, 500)",
             {{"K", Variant(k)}});
    erp.Insert("KODRU_MAT.ITEM_ENTRADA_BEM", {{"ID_ITEM_ENTRADA_BEM", 1}, {"SEQUENCIAL_ITEM_ENTRADA", 900}});
    erp.Insert("KODRU_MAT.ITEM_ENTRADA_ADICAO", {{"ID_ITEM_ENTRADA_ADICAO", 1}, {"SEQUENCIAL_ITEM_ENTRADA", 900}});
    // The printed label is what brings up the second question; the tests that delete items without
    // such a row expect just the first one.
    erp.Insert("KODRU_MAT.LOTE_VALIDADE", {{"ID_LOTE_VALIDADE", 1}, {"SEQUENCIAL_ITEM_ENTRADA", 900}, {"ETIQUETA_IMPRESSA", 1}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        ui.ExpectMessage("Não há ítens selecionados!");
        user::Click(d.b_exclui_item);
        user::Click(d.b_MarcarTodos);
        // The printed labels' question refused: nothing of the item is gone.
        ui.ExpectMessage("Deseja excluir todos os registros selecionados?").Answer(mrYes);
        ui.ExpectMessage("Atenção!Existem etiquetas impressas").Containing().Answer(mrNo);
        user::Click(d.b_exclui_item);
        // The first question was answered with yes and the second with no. All three counts still
        // being 1 shows that no child row is removed between the two questions.
        EXPECT_EQ(Conta("KODRU_MAT.ITEM_ENTRADA_BEM", 900), 1);
        EXPECT_EQ(Conta("KODRU_MAT.ITEM_ENTRADA_ADICAO", 900), 1);
        EXPECT_EQ(Conta("KODRU_MAT.ITEM_ENTRADA", 900), 1);
        // The items are marked again before the second attempt, so it does not rely on the
        // selection outliving the refusal.
        user::Click(d.b_MarcarTodos);
        ui.ExpectMessage("Deseja excluir todos os registros selecionados?").Answer(mrYes);
        ui.ExpectMessage("Atenção!Existem etiquetas impressas").Containing().Answer(mrYes);
        user::Click(d.b_exclui_item);
        EXPECT_TRUE(d.Q_Item_Entrada->IsEmpty());
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_EQ(Conta("KODRU_MAT.ITEM_ENTRADA", 900), 0);
    EXPECT_EQ(Conta("KODRU_MAT.ITEM_ENTRADA_BEM", 900), 0);
    EXPECT_EQ(Conta("KODRU_MAT.ITEM_ENTRADA_ADICAO", 900), 0);
}

// An imported invoice loses its items all together or not at all; the last item's removal takes
// the invoice's DIFAL titles with it when the company asks for that.
TEST_F(ItensNotaEntrada, AnImportedInvoiceDeletesAllItemsAtOnceAndTheLastTakesTheDifalTitles) {
    double k = NotaGravada({{"IMPORTADA", 1}});
    // Two items are needed, so that marking one of them is different from marking all.
    for (int seq : {900, 901})
        erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,"
                 " CODIGO_ALMOXARIFADO, VALOR_MERCADORIA) VALUES (:S, :K, 7, 3, 500)",
                 {{"S", Variant(seq)}, {"K", Variant(k)}});
    erp.Insert("KODRU_MAT.PARAMETRO_MATERIAIS", {{"CODIGO_EMPRESA", 1}, {"GERAR_TITULO_PAGAR_DIFAL", 1}});
    erp.Insert("KODRU_MAT.TRIBUTACAO_ENTRADA", {{"SEQUENCIAL_TRIBUTACAO_ENTRADA", 70}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                {"CODIGO_TIPO_IMPOSTO", 1}, {"CODIGO_TIPO_TRIBUTACAO", 4}, {"DIFERENCIAL_ALIQUOTA", 6.0},
                                                {"ORIGEM", "A"}});
    erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", 80}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                          {"SEQUENCIAL_TRIBUTACAO_ENTRADA", 70}});
    // Counts the whole table without a filter, which works because the title inserted above is the
    // one this test expects to see disappear.
    auto titulos = [&] { return erp.Value("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR").AsInteger(); };
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TQuery* q = d.Q_Item_Entrada;
        ASSERT_EQ(q->RecordCount(), 2);
        q->First();
        q->Edit();
        q->FieldByName("SELECIONADO")->SetAsInteger(1);
        // Marks a single row by hand, with the flag raised before the post so that it passes as a
        // selection and not as a change of the item.
        d.vSelecao = true;
        q->Post();
        ui.ExpectMessage("Não é permitido excluir itens individuais quando a Nota Fiscal for importada por XML").Containing();
        user::Click(d.b_exclui_item);
        // The two counts add up to 2 when neither item was removed; 1 would mean that the marked
        // one had been deleted in spite of the message.
        EXPECT_EQ(Conta("KODRU_MAT.ITEM_ENTRADA", 900) + Conta("KODRU_MAT.ITEM_ENTRADA", 901), 2);
        user::Click(d.b_MarcarTodos);
        ui.ExpectMessage("Deseja excluir todos os registros selecionados?").Answer(mrYes);
        user::Click(d.b_exclui_item);
        EXPECT_TRUE(q->IsEmpty());
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_EQ(Conta("KODRU_MAT.ITEM_ENTRADA", 900) + Conta("KODRU_MAT.ITEM_ENTRADA", 901), 0);
    // Reaches 0 through the removal of the items alone: the test never deletes the title itself.
    EXPECT_EQ(titulos(), 0);
}

// An item row opens its purchase-order lines below it; moving to another item folds every open
// row first, and folding hides the order history button.
TEST_F(ItensNotaEntrada, MovingToAnotherItemFoldsTheOpenOrderLines) {
    double k = NotaGravada();
    for (int seq : {900, 901})
        erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,"
                 " CODIGO_ALMOXARIFADO, VALOR_MERCADORIA) VALUES (:S, :K, 7, 3, 500)",
                 {{"S", Variant(seq)}, {"K", Variant(k)}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TcxGridDBBandedTableView* v = d.view_ItensEntrada;
        // Stops unless there is exactly one level below the items, since the next line takes its
        // view by index 0.
        ASSERT_EQ(d.lvl_ItensEntrada->Count(), 1);
        EXPECT_EQ(d.lvl_ItensEntrada->Items(0)->GridView()->Name(), "view_ItensOrdemCompra");
        // The cast gives null both when no component has this name and when it is not a control,
        // so the check below covers the two cases.
        auto* historico = dynamic_cast<TControl*>(d.FindComponent("b_Historico_OC"));
        ASSERT_NE(historico, nullptr);
        d.Q_Item_Entrada->First();
        user::ToggleExpanded(v, 0);
        // Shown by hand, so that the folding that follows has something to hide; on a button that
        // was already hidden the check would prove nothing.
        historico->SetVisible(true);
        user::ToggleExpanded(v, 0);
        EXPECT_FALSE(historico->Visible());
        user::ToggleExpanded(v, 0);
        // Confirms that the row is open before the move. Without this, a row that had never opened
        // would pass the last check.
        ASSERT_TRUE(v->ViewData()->Rows(0)->Expanded());
        d.Q_Item_Entrada->Next();
        EXPECT_FALSE(v->ViewData()->Rows(0)->Expanded());
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// An invoice of more items than the grid reads at first: the walks, the search, the selection and
// the column sum see every item, in key order, and a line whose material is not in the catalogue
// stays out of the list as it does from a whole read.
TEST_F(ItensNotaEntrada, EveryReaderSeesEveryItemOfAnInvoiceLongerThanTheFirstRowsRead) {
    double k = NotaGravada();
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 8}, {"NOME", "Sal grosso"}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                      {"CODIGO_ALMOXARIFADO", 3}, {"ID_CLASSIFICACAO_FISCAL", 77}, {"TIPO_MATERIAL", "M"}});
    // 906 is the salt, the last of seven; 907's material is missing from the catalogue.
    for (int seq = 900; seq <= 907; ++seq)
        erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,"
                 " CODIGO_ALMOXARIFADO, VALOR_TOTAL) VALUES (:S, :K, :M, 3, :V)",
                 {{"S", Variant(seq)}, {"K", Variant(k)}, {"M", Variant(seq == 906 ? 8 : seq == 907 ? 99 : 7)},
                  {"V", Variant(100.0 * (seq - 899))}});
    // Set before the form is opened, with a value far below the number of items, so the seven
    // listed rows do not fit in one read: 900 to 902, 903 to 905, then 906.
    f->Q_Item_Entrada->WindowSize = 3;
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TQuery* q = d.Q_Item_Entrada;
        // Walks from the first row to the end and keeps the order met, which the comparison below
        // checks too. It leaves the dataset at its end, hence the First before the search.
        auto chaves = [&] {
            std::vector<int> v;
            for (q->First(); !q->Eof(); q->Next()) v.push_back(static_cast<int>(q->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->AsInteger()));
            return v;
        };
        // Asked before the walk, so the count has to be right without the rows having been visited
        // one by one. It is 7 and not 8, because item 907 names material 99, which has no
        // catalogue row.
        EXPECT_EQ(q->RecordCount(), 7);
        EXPECT_EQ(chaves(), (std::vector<int>{900, 901, 902, 903, 904, 905, 906}));
        // 100 + 200 + ... + 700
        EXPECT_DOUBLE_EQ(nota_entrada_detalhe::SomaColuna(q, "VALOR_TOTAL").AsFloat(), 2800.0);
        q->First();
        d.cbCampoPesq->SetItemIndex(1);
        // Setting the text is enough to move to the match; no button is clicked. The match is the
        // last item, beyond the first three rows, so a search through just those would miss it.
        d.edtPesq->SetText("sal");
        EXPECT_EQ(q->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->AsInteger(), 906);
        EXPECT_EQ(q->FieldByName("NOME_MATERIAL")->AsString(), "Sal grosso");
        user::Click(d.b_MarcarTodos);
        int marcados = 0;
        // Adds 1 for each marked row, so 7 means that the marking also reached the rows outside
        // the first read.
        for (q->First(); !q->Eof(); q->Next()) marcados += q->FieldByName("SELECIONADO")->AsInteger() == 1;
        EXPECT_EQ(marcados, 7);
        if (Q_Nota_Entrada->State() == dsEdit) Q_Nota_Entrada->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// An item saved while most of a long invoice's items are not read yet (the item editor's cached
// insert, applied): every reader then sees the invoice's items and the new one, once each.
TEST_F(ItensNotaEntrada, AnItemSavedBeforeTheRestOfALongInvoiceIsReadIsSeenOnceAmongThem) {
    double k = NotaGravada();
    for (int seq = 900; seq <= 906; ++seq)
        erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,"
                 " CODIGO_ALMOXARIFADO, VALOR_TOTAL) VALUES (:S, :K, 7, 3, :V)",
                 {{"S", Variant(seq)}, {"K", Variant(k)}, {"V", Variant(100.0 * (seq - 899))}});
    f->Q_Item_Entrada->WindowSize = 3;
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TQuery* q = d.Q_Item_Entrada;
        // Goes to the first row and not through the list, so the new item is appended while the
        // window of 3 still covers less than the seven stored items.
        q->First();
        q->Append();
        // The key is set by hand and lies above the stored 900 to 906, so the new row can be told
        // apart in the list of keys.
        q->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->SetAsInteger(950);
        q->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(k);
        q->FieldByName("CODIGO_MATERIAL")->SetAsInteger(7);
        q->FieldByName("CODIGO_ALMOXARIFADO")->SetAsInteger(3);
        q->FieldByName("VALOR_TOTAL")->SetAsFloat(50);
        q->FieldByName("QUANTIDADE_UND")->SetAsFloat(1);
        q->FieldByName("QUANTIDADE_CONVERSAO")->SetAsFloat(1);
        q->FieldByName("VALOR_UNITARIO")->SetAsFloat(50);
        q->FieldByName("CODIGO_NATUREZA_OPERACAO")->SetAsInteger(1102);
        q->FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->SetAsString("000");
        q->Post();
        // The order matters: Post puts the row into the cache, ApplyUpdates writes it to the
        // table, and CommitUpdates then clears its pending mark so it is not applied again.
        q->ApplyUpdates();
        q->CommitUpdates();
        EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", {{"K", Variant(k)}}).AsInteger(), 8);
        std::vector<int> chaves;
        for (q->First(); !q->Eof(); q->Next()) chaves.push_back(static_cast<int>(q->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->AsInteger()));
        // Sorted before comparing, because the place of the new item in the walk is not what is
        // tested. A key met twice would still show up, as the lists would differ in length.
        std::sort(chaves.begin(), chaves.end());
        EXPECT_EQ(chaves, (std::vector<int>{900, 901, 902, 903, 904, 905, 906, 950}));
        // 100 + 200 + ... + 700, and the new 50
        EXPECT_DOUBLE_EQ(nota_entrada_detalhe::SomaColuna(q, "VALOR_TOTAL").AsFloat(), 2850.0);
        // Reads the list afresh from the table. Eight rows again show that the count does not rest
        // on the cached insert.
        q->Close();
        q->Open();
        EXPECT_EQ(q->RecordCount(), 8);
        if (Q_Nota_Entrada->State() == dsEdit) Q_Nota_Entrada->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

}  // namespace
}  // namespace vs::test
