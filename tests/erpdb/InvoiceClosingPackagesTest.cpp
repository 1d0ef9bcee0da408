// The database side of closing an inbound invoice: the validation's divergences, the console's
// pending occurrences, the reception comparison, the title observations and the unit value.
#include <gtest/gtest.h>

#include "tests/support/ErpDb.h"

using vs::data::Params;
using vs::test::ErpDb;

namespace {

// Each test starts from open invoice 1 (number 77, series 1, supplier 100, products 150.00) with
// no items. It adds the rows its case needs, runs a package routine and reads the result back with
// SQL.
class Fechamento : public ::testing::Test {
protected:
    void SetUp() override {
        s = erp.ConnectPrepared();
        erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 1}, {"DESCRICAO", "Compra"}});
        // The flag on category 2 is what makes the validation compare each item with its cost
        // distribution; invoice 1 starts in category 1, which doesn't have it.
        erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA",
                   {{"SEQUENCIAL_CATEGORIA_ENTRADA", 2}, {"DESCRICAO", "Rateio"}, {"OBJETO_CUSTO_ITEM_NOTA_ENTRADA", 1}});
        erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 1}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 77},
                                              {"SERIE", "1"}, {"CODIGO_FORNECEDOR", 100}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 1},
                                              {"TOTAL_PRODUTOS", 150.0}, {"SITUACAO", "A"}});
        // The tolerance is a percentage: on 100 kg invoiced, a reception 3 kg short is flagged and
        // one 0.5 kg short is not.
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 10}, {"DESCRICAO", "Sal grosso"}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                          {"TOLERANCIA_RECEPCAO", 1.0}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 11}, {"DESCRICAO", "Caixa"}, {"CODIGO_UNIDADE_MEDIDA", "UN"}});
    }
    // Adds an item to invoice 1 in warehouse 1. A unitario of 0 means "derive it": 49.985 for 5
    // pieces stores 9.997, and a quantity of 0 divides by 1 instead. The material is a Variant so
    // that a test can pass NULL.
    void Item(int seq, const Variant& material, double qt, double valor, double unitario = 0) {
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", seq}, {"SEQUENCIAL_NOTA_ENTRADA", 1},
                                              {"CODIGO_MATERIAL", material}, {"CODIGO_ALMOXARIFADO", 1}, {"QUANTIDADE_UND", qt},
                                              {"VALOR_TOTAL", valor}, {"VALOR_UNITARIO", unitario ? unitario : valor / (qt ? qt : 1)}});
    }
    void Valida() { erp.Exec("BEGIN KODRU_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(:SEQUENCIAL_NOTA); END;", {{"SEQUENCIAL_NOTA", 1}}); }
    // "TIPO TIPO_DIVERGENCIA SITUACAO" per row, in key order.
    std::vector<std::string> Divergencias() {
        // Key order makes the result a fixed list that a test can compare whole. In the rows, P is
        // pending and R resolved; type A is the warning.
        std::vector<std::string> r;
        for (auto& row : s->Query("SELECT TIPO || ' ' || TIPO_DIVERGENCIA || ' ' || SITUACAO FROM KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA "
                                  "WHERE SEQUENCIAL_NOTA_ENTRADA = 1 ORDER BY ID_NOTA_ENTRADA_DIVERGENCIA"))
            r.push_back(row[0].AsString());
        return r;
    }
    // Declared before the session, so it is destroyed after it: the session closes while its
    // database still exists.
    ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> s;
};

using V = std::vector<std::string>;

TEST_F(Fechamento, ValidationRecordsWhatIsWrongAndResolvesWhatWasMended) {
    // The items add up to 149.985 against the invoice's 150, a gap of 0.015 that must not be
    // recorded.
    Item(1, 10, 10, 100.0);
    Item(2, 11, 5, 49.985);  // within a cent of the product total
    Valida();
    EXPECT_EQ(Divergencias(), V{});

    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET VALOR_TOTAL = 40 WHERE SEQUENCIAL_ITEM_ENTRADA = 2");
    // The item without a material brings NI. Its total of 0 leaves the sum at 100 + 40 = 140, and
    // the 10 missing from 150 bring NN.
    Item(3, Variant::Null(), 1, 0.0);
    Valida();
    EXPECT_EQ(Divergencias(), (V{"O NI P", "O NN P"}));
    // VALOR_A holds the sum of the items and VALOR_B the invoice's own total; joined to text they
    // read with a decimal comma and two places.
    EXPECT_EQ(erp.Value("SELECT VALOR_A || '/' || VALOR_B FROM KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE TIPO_DIVERGENCIA = 'NN'")
                  .AsString(),
              "140,00/150,00");
    // Validating again adds nothing.
    Valida();
    // The pending rows must be recognised on the next run, or each validation of the same invoice
    // would pile up copies.
    EXPECT_EQ(Divergencias().size(), 2u);

    // Mended: the rows stay, resolved; a row the console resolved is never touched.
    erp.Exec("DELETE FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 3");
    // With item 3 gone, 100 + 50 meets the 150 again, so both causes have ended.
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET VALOR_TOTAL = 50 WHERE SEQUENCIAL_ITEM_ENTRADA = 2");
    // An RF row that the validation did not raise here. It must stay at P while NI and NN turn to
    // R, so a run may not simply resolve whatever is pending. Key 900 sorts it last.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA", {{"ID_NOTA_ENTRADA_DIVERGENCIA", 900}, {"SEQUENCIAL_NOTA_ENTRADA", 1},
                                                       {"TIPO", "O"}, {"SITUACAO", "P"}, {"TIPO_DIVERGENCIA", "RF"}});
    Valida();
    EXPECT_EQ(Divergencias(), (V{"O NI R", "O NN R", "O RF P"}));
}

TEST_F(Fechamento, PurchaseOrderPriceAndQuantity) {
    // The items total 150 like the invoice and both have a material, so any row found comes from
    // the comparison with the order.
    Item(1, 10, 10, 100.0, 10.0);
    Item(2, 11, 5, 50.0, 10.0);
    // Ordered 8 at 9.99, invoiced 10 at 10.00: one cent dearer and two pieces over, each with a
    // row of type O of its own.
    erp.Insert("KODRU_MAT.ORDEM_COMPRA_ENTREGUE", {{"SEQUENCIAL_NOTA_ENTRADA", 1}, {"CODIGO_EMPRESA", 1}, {"ANO_ORDEM_COMPRA", 2024},
                                                   {"NUMERO_ORDEM_COMPRA", 5}, {"CODIGO_MATERIAL", 10}, {"QUANTIDADE", 8.0},
                                                   {"VALOR_UNITARIO", 9.99}});
    // Ordered 6 at 10.004, invoiced 5 at 10.00: the price gap of 0.004 leaves no row, the missing
    // piece leaves one of type A.
    erp.Insert("KODRU_MAT.ORDEM_COMPRA_ENTREGUE", {{"SEQUENCIAL_NOTA_ENTRADA", 1}, {"CODIGO_EMPRESA", 1}, {"ANO_ORDEM_COMPRA", 2024},
                                                   {"NUMERO_ORDEM_COMPRA", 5}, {"CODIGO_MATERIAL", 11}, {"QUANTIDADE", 6.0},
                                                   {"VALOR_UNITARIO", 10.004}});
    Valida();
    // Material 10: dearer and more than ordered; material 11: half a cent is no divergence,
    // one piece short only a warning.
    EXPECT_EQ(Divergencias(), (V{"O NO P", "O NO P", "A NO P"}));
}

TEST_F(Fechamento, CostDistributionWarningInCategoriesThatNeedIt) {
    // The fixture has a single invoice, so the update needs no WHERE. The product total drops to
    // 100 to match the one item below; otherwise an NN row would join the result.
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 2, TOTAL_PRODUTOS = 100");
    Item(1, 10, 10, 100.0);
    // 99 of the item's 100 is distributed, and the missing 1.00 is enough for the warning.
    erp.Insert("KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA", {{"ID_OBJETO_CUSTO_ITEM_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 1},
                                                       {"CODIGO_MATERIAL", 10}, {"CODIGO_ALMOXARIFADO", 1}, {"VALOR", 99.0}});
    Valida();
    EXPECT_EQ(Divergencias(), V{"A RC P"});
    // 0.004 too much counts as equal, so the same row is resolved and no second one appears.
    erp.Exec("UPDATE KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET VALOR = 100.004");
    Valida();
    EXPECT_EQ(Divergencias(), V{"A RC R"});
}

TEST_F(Fechamento, UnknownInvoiceIsAnApplicationError) {
    try {
        erp.Exec("BEGIN KODRU_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(:SEQUENCIAL_NOTA); END;", {{"SEQUENCIAL_NOTA", 404}});
        // Reached when the call raises nothing. FAIL records the failure and returns from the
        // test, so the handler below doesn't take it for the expected error.
        FAIL();
    } catch (const std::exception& e) {
        // The text is searched for inside the message, so whatever else the error carries around
        // it doesn't matter.
        EXPECT_NE(std::string(e.what()).find("ORA-20001: Nota de entrada 404 não encontrada."), std::string::npos) << e.what();
    }
}

TEST_F(Fechamento, PendingConsoleOccurrencesAndTheComplementLink) {
    // Names in lower case must resolve like those in upper case. The answer is a text: NENHUMA
    // without pending occurrences, otherwise the occurrence's name.
    const char* sql = "SELECT kodru_mat.pkg_nota_entrada_ocorr_item.verifica_ocorrencia_pendente(:n) pendencias from dual";
    EXPECT_EQ(erp.Value(sql, {{"n", 1}}).AsString(), "NENHUMA");
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA", {{"ID_NOTA_ENTRADA_DIVERGENCIA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 1},
                                                       {"TIPO", "O"}, {"SITUACAO", "P"}});
    // Both occurrences hang on the same divergence and differ in their situation, so that alone
    // decides that 7 (A) is pending and 8 (R) is not.
    for (int o : {7, 8}) {
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_OCORRENCIA",
                   {{"ID_NOTA_ENTRADA_OCORRENCIA", o}, {"SEQUENCIAL_NOTA_ENTRADA", 1}, {"SITUACAO", o == 7 ? "A" : "R"}});
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_OCORR_ITEM",
                   {{"ID_NOTA_ENTRADA_OCORR_ITEM", o}, {"ID_NOTA_ENTRADA_OCORRENCIA", o}, {"ID_NOTA_ENTRADA_DIVERGENCIA", 1}});
    }
    EXPECT_EQ(erp.Value(sql, {{"n", 1}}).AsString(), "Ocorrência 7");

    // Writes invoice 2 as the complement into the occurrences of invoice 1. The resolved
    // occurrence 8 must be passed over, as its NULL below shows.
    erp.Exec("BEGIN kodru_mat.pkg_nota_entrada.vincular_ocorrencia(:p_sequencial_nota_complemento, :p_sequencial_nota_vinculada); END;",
             {{"p_sequencial_nota_complemento", 2}, {"p_sequencial_nota_vinculada", 1}});
    EXPECT_EQ(VarToStr(erp.Value("SELECT SEQUENCIAL_NOTA_COMPLEMENTO FROM KODRU_MAT.NOTA_ENTRADA_OCORRENCIA WHERE ID_NOTA_ENTRADA_OCORRENCIA = 7")), "2");
    EXPECT_TRUE(erp.Value("SELECT SEQUENCIAL_NOTA_COMPLEMENTO FROM KODRU_MAT.NOTA_ENTRADA_OCORRENCIA WHERE ID_NOTA_ENTRADA_OCORRENCIA = 8").IsNull());
    // Undoing takes the complement's number, not that of the invoice it was linked to: every
    // occurrence that points to 2 is cleared.
    erp.Exec("BEGIN kodru_mat.pkg_nota_entrada.desvincular_ocorrencia(:p_sequencial_nota_entrada); END;", {{"p_sequencial_nota_entrada", 2}});
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_OCORRENCIA WHERE SEQUENCIAL_NOTA_COMPLEMENTO IS NOT NULL").AsInteger(), 0);
}

TEST_F(Fechamento, ReceptionComparisonOfTheSameSupplierOnly) {
    // A reception carries an entity, not a supplier code. Supplier 100 leads to entity 10, and
    // entity, number 77 and series 1 together find the reception; without these two rows there
    // would be no path to it.
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 10}});
    erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 100}, {"RAZAO_SOCIAL", "Sal"}, {"ID_ENTIDADE", 10}});
    Item(1, 10, 100, 150.0);
    // Same number and series from another supplier's entity does not count.
    for (auto [id, entidade, peso] : {std::tuple{1, 10, 97.0}, std::tuple{2, 99, 500.0}}) {
        erp.Insert("KODRU_VEN.RECEPCAO_PRODUTO", {{"ID_RECEPCAO_PRODUTO", id}, {"CODIGO_EMPRESA", 1}, {"ID_ENTIDADE", entidade},
                                                  {"NUMERO_NOTA_ENTRADA", 77}, {"SERIE", "1"}});
        // If the entity were ignored, the 500 kg of reception 2 would be added and the weight
        // would read 597 instead of 97.
        erp.Insert("KODRU_VEN.ITEM_RECEPCAO_MATERIAL",
                   {{"ID_RECEPCAO_PRODUTO", id}, {"CODIGO_MATERIAL", 10}, {"QUANTIDADE", peso}, {"PESO", peso}});
    }
    const char* sql =
        "SELECT CODIGO_MATERIAL, PESO_NOTA, PESO_RECEPCAO, DIFERENCA_PESO, DIFERENCA_AJUSTE_MANUAL "
        "FROM TABLE(KODRU_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA(:P_SEQUENCIAL_NOTA_ENTRADA)) ORDER BY CODIGO_MATERIAL";
    auto rows = s->Query(sql, {{"P_SEQUENCIAL_NOTA_ENTRADA", 1}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0][1].AsFloat(), 100.0);
    EXPECT_DOUBLE_EQ(rows[0][2].AsFloat(), 97.0);
    // Received less invoiced: 97 - 100. A shortage is negative.
    EXPECT_DOUBLE_EQ(rows[0][3].AsFloat(), -3.0);
    EXPECT_EQ(rows[0][4].AsInteger(), 1);  // beyond 1 %
    // The quantity stays at 97 and just the weight moves, yet the flag clears: for this material,
    // measured in KG, the weight is what counts. The gap of 0.5 is within 1 % of 100.
    erp.Exec("UPDATE KODRU_VEN.ITEM_RECEPCAO_MATERIAL SET PESO = 99.5 WHERE ID_RECEPCAO_PRODUTO = 1");
    rows = s->Query(sql, {{"P_SEQUENCIAL_NOTA_ENTRADA", 1}});
    EXPECT_EQ(rows[0][4].AsInteger(), 0);
}

TEST_F(Fechamento, ClosedComplementsAndStockAdjustmentsEnterTheReceptionComparison) {
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 10}});
    erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 100}, {"RAZAO_SOCIAL", "Sal"}, {"ID_ENTIDADE", 10}});
    Item(1, 10, 100, 150.0);
    erp.Insert("KODRU_VEN.RECEPCAO_PRODUTO", {{"ID_RECEPCAO_PRODUTO", 1}, {"CODIGO_EMPRESA", 1}, {"ID_ENTIDADE", 10},
                                              {"NUMERO_NOTA_ENTRADA", 77}, {"SERIE", "1"}});
    erp.Insert("KODRU_VEN.ITEM_RECEPCAO_MATERIAL", {{"ID_RECEPCAO_PRODUTO", 1}, {"CODIGO_MATERIAL", 10}, {"QUANTIDADE", 112.0},
                                                    {"PESO", 112.0}});
    // Complements of 10 kg: closed of the same supplier counts; open, or of another supplier, does not.
    for (auto [k, fornecedor, situacao] : {std::tuple{2, 100, "F"}, {3, 100, "A"}, {4, 200, "F"}}) {
        // Complements 82, 83 and 84 point back to the invoice by its number and series, not by its
        // key. If supplier and situation were not checked, they would add 30 kg instead of 10.
        erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 80 + k},
                                              {"SERIE", "1"}, {"CODIGO_FORNECEDOR", fornecedor}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 1},
                                              {"NOTA_COMPLEMENTO", 77}, {"SERIE_COMPLEMENTO", "1"}, {"SITUACAO", situacao}});
        // The item keys become 12 to 14, clear of item 1 of the main invoice.
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", 10 + k}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                              {"CODIGO_MATERIAL", 10}, {"QUANTIDADE_UND", 10.0}});
    }
    // E is stock adjusted in and S stock adjusted out. E is taken off the received weight and S is
    // put back.
    for (auto [id, operacao, qt] : {std::tuple{1, "E", 4.0}, {2, "S", 1.5}})
        erp.Insert("KODRU_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE", {{"ID_CONTA_CORRENTE_ESTOQUE_AJUSTE", id}, {"SEQUENCIAL_NOTA_ENTRADA", 1},
                                                               {"CODIGO_MATERIAL", 10}, {"QUANTIDADE", qt}, {"OPERACAO", operacao}});
    auto rows = s->Query(
        "SELECT QTDE_NF_COMPLEMENTO, PESO_NF_COMPLEMENTO, AJUSTE_ENTRADA_PC, AJUSTE_ENTRADA, AJUSTE_SAIDA_PC, AJUSTE_SAIDA,"
        " DIFERENCA_PESO, DIFERENCA_AJUSTE_MANUAL FROM TABLE(KODRU_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA(:P))",
        {{"P", 1}});
    ASSERT_EQ(rows.size(), 1u);
    // In the order of the columns selected above. The pieces and weight columns agree because the
    // material is measured in KG. 109.5 against 110 is a gap of 0.5, under the 1 % tolerance,
    // hence the final 0.
    const double esperado[] = {10, 10, 4, 4, 1.5, 1.5, -0.5, 0};  // 112 - 4 + 1.5 - (100 + 10)
    for (size_t i = 0; i < std::size(esperado); ++i) EXPECT_DOUBLE_EQ(rows[0][i].AsFloat(), esperado[i]) << i;
}

// Each material of the invoice meets its own receptions, complements and adjustments (read for
// the whole invoice at once); a material with none of them reads 0.
TEST_F(Fechamento, EachMaterialOfTheReceptionComparisonHasItsOwnFigures) {
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 10}});
    erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 100}, {"RAZAO_SOCIAL", "Sal"}, {"ID_ENTIDADE", 10}});
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 12}, {"DESCRICAO", "Fita"}, {"CODIGO_UNIDADE_MEDIDA", "UN"}});
    // Three materials of one invoice: 100, 20 and 5 units. Material 12 gets no reception,
    // complement or adjustment, and must still come out as a row.
    Item(1, 10, 100, 150.0);
    Item(2, 11, 20, 40.0);
    Item(3, 12, 5, 10.0);
    erp.Insert("KODRU_VEN.RECEPCAO_PRODUTO", {{"ID_RECEPCAO_PRODUTO", 1}, {"CODIGO_EMPRESA", 1}, {"ID_ENTIDADE", 10},
                                              {"NUMERO_NOTA_ENTRADA", 77}, {"SERIE", "1"}});
    // Material 10 has different figures for quantity and weight, so a mix-up of the two shows.
    // Material 11 arrives in two lines, 18 + 1, which must be summed to 19.
    for (auto [material, qt, peso] : {std::tuple{10, 98.0, 99.0}, {11, 18.0, 0.0}, {11, 1.0, 0.0}})
        erp.Insert("KODRU_VEN.ITEM_RECEPCAO_MATERIAL",
                   {{"ID_RECEPCAO_PRODUTO", 1}, {"CODIGO_MATERIAL", material}, {"QUANTIDADE", qt}, {"PESO", peso}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 2}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 82}, {"SERIE", "1"},
                                          {"CODIGO_FORNECEDOR", 100}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 1}, {"NOTA_COMPLEMENTO", 77},
                                          {"SERIE_COMPLEMENTO", "1"}, {"SITUACAO", "F"}});
    // Just material 11 is complemented. Joined to its two reception lines before summing, these 2
    // units would count as 4.
    erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", 12}, {"SEQUENCIAL_NOTA_ENTRADA", 2}, {"CODIGO_MATERIAL", 11},
                                          {"QUANTIDADE_UND", 2.0}});
    // Material 10 has an adjustment each way and material 11 one going out, so a figure that lands
    // on the wrong material or in the wrong column changes a row below.
    for (auto [id, material, operacao, qt] : {std::tuple{1, 10, "E", 4.0}, {2, 11, "S", 1.5}, {3, 10, "S", 0.5}})
        erp.Insert("KODRU_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE", {{"ID_CONTA_CORRENTE_ESTOQUE_AJUSTE", id}, {"SEQUENCIAL_NOTA_ENTRADA", 1},
                                                               {"CODIGO_MATERIAL", material}, {"QUANTIDADE", qt}, {"OPERACAO", operacao}});
    auto rows = s->Query(
        "SELECT CODIGO_MATERIAL, QTDE_RECEPCAO, PESO_RECEPCAO, QTDE_NF_COMPLEMENTO, AJUSTE_ENTRADA_PC, AJUSTE_SAIDA_PC, DIFERENCA_QTDE"
        " FROM TABLE(KODRU_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA(:P)) ORDER BY CODIGO_MATERIAL",
        {{"P", 1}});
    // Fatal on a mismatch, since the loops below index three rows.
    ASSERT_EQ(rows.size(), 3u);
    // The last column is received - adjusted in + adjusted out - invoiced - complemented: -5.5 for
    // material 10, -1.5 for material 11 and -5 for material 12, where nothing arrived.
    const double esperado[3][7] = {{10, 98, 99, 0, 4, 0.5, 98 - 4 + 0.5 - 100},
                                   {11, 19, 0, 2, 0, 1.5, 19 + 1.5 - 20 - 2},
                                   {12, 0, 0, 0, 0, 0, -5}};
    for (size_t r = 0; r < 3; ++r)
        for (size_t i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(rows[r][i].AsFloat(), esperado[r][i]) << r << " " << i;
}

// Each item's distributed value is its own material's in its own warehouse.
TEST_F(Fechamento, CostDistributionIsComparedByMaterialAndWarehouse) {
    // Category 2 turns the distribution check on; the total stays at 150, the sum of the two
    // items, to keep NN out.
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 2, TOTAL_PRODUTOS = 150");
    Item(1, 10, 10, 100.0);
    Item(2, 11, 5, 50.0);
    // Material 10 is split in two parts that must be added, 60 + 40 = 100. Of material 11, 50 lies
    // in warehouse 2 while its item is in warehouse 1: matched by material alone it would read 70,
    // not 20.
    for (auto [id, material, almoxarifado, valor] : {std::tuple{1, 10, 1, 60.0}, {2, 10, 1, 40.0}, {3, 11, 2, 50.0}, {4, 11, 1, 20.0}})
        erp.Insert("KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA", {{"ID_OBJETO_CUSTO_ITEM_ENTRADA", id}, {"SEQUENCIAL_NOTA_ENTRADA", 1},
                                                           {"CODIGO_MATERIAL", material}, {"CODIGO_ALMOXARIFADO", almoxarifado},
                                                           {"VALOR", valor}});
    Valida();
    // Item 1 is fully distributed; item 2 has 20 of its 50 in its warehouse.
    EXPECT_EQ(Divergencias(), V{"A RC P"});
    // The query can do without a WHERE because the list above has shown a single row. It must name
    // item 2, with the item's total first and the distributed value second.
    EXPECT_EQ(erp.Value("SELECT SEQUENCIAL_ITEM_ENTRADA || ' ' || VALOR_A || '/' || VALOR_B FROM KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA")
                  .AsString(),
              "2 50,00/20,00");
}

TEST_F(Fechamento, TitleObservationsListTheItemsOnceAndAreCleared) {
    Item(1, 10, 10, 100.0);
    Item(2, 11, 5, 50.0);
    // Title 1 has a text of its own that must survive both procedures; title 2 belongs to invoice
    // 9 and must stay without an observation.
    erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 1}, {"OBSERVACAO", "Parcela 1"}});
    erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", 2}, {"SEQUENCIAL_NOTA_ENTRADA", 9}});
    // A procedure's name can't be a bind variable, so it is formatted into the block, while the
    // invoice's key stays bound. The block turns the replication mode on just for the call.
    const char* bloco =
        "BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; KODRU_FIN.PKG_TITULO_PAGAR.%s(:sequencial_nota); "
        "KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; END;";
    char buf[300];
    std::snprintf(buf, sizeof buf, bloco, "CONCATENA_ITENS_OBS_TITULO");
    erp.Exec(buf, {{"sequencial_nota", 1}});
    // The second run must find the list already there; appending blindly would repeat it after
    // "Parcela 1".
    erp.Exec(buf, {{"sequencial_nota", 1}});
    EXPECT_EQ(erp.Value("SELECT OBSERVACAO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1").AsString(),
              "Parcela 1 | Itens NF: 10 - Sal grosso, 11 - Caixa");
    EXPECT_TRUE(erp.Value("SELECT OBSERVACAO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 2").IsNull());
    std::snprintf(buf, sizeof buf, bloco, "APAGAR_ITENS_OBS_TITULO");
    erp.Exec(buf, {{"sequencial_nota", 1}});
    // Clearing removes the separator along with the list, which leaves exactly the text from
    // before.
    EXPECT_EQ(erp.Value("SELECT OBSERVACAO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1").AsString(), "Parcela 1");
}

TEST_F(Fechamento, UnitValueLessTheDiscountShare) {
    Item(1, 10, 10, 100.0);
    Item(2, 11, 5, 50.0);
    // The function returns the item's value, not a unit's: 100 less its share of the discount, 15
    // * 100 / 150 = 10, gives 90. The query divides by the 10 pieces itself.
    EXPECT_DOUBLE_EQ(erp.Value("SELECT KODRU_MAT.CALCULA_VALOR_UNITARIO(1, 10, :D, :T) / 10 FROM DUAL", {{"D", 15.0}, {"T", 150.0}}).AsFloat(),
                     9.0);
    // A NULL discount with a total of 0 must give the item's full value, neither NULL nor a
    // division by zero.
    EXPECT_DOUBLE_EQ(erp.Value("SELECT KODRU_MAT.CALCULA_VALOR_UNITARIO(1, 11, NULL, 0) FROM DUAL").AsFloat(), 50.0);
}

// The average cost: total over quantity of the company's items of invoices entered up to the
// date (an invoice without an entry date counts; an item without a quantity adds its total
// only); 0 without quantity.
TEST_F(Fechamento, AverageCostOfTheCompanysEntriesUpToTheDate) {
    // Invoices 2 and 3 of company 1 fall on either side of the 15th, and invoice 4 belongs to
    // company 2. Invoice 1 comes from the fixture without an entry date, so it enters at any date
    // asked for.
    erp.Exec("INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, NOTA_ENTRADA, SERIE, DATA_ENTRADA)"
             " SELECT 2, 1, 78, '1', TO_DATE('10/03/2026', 'DD/MM/YYYY') FROM DUAL UNION ALL"
             " SELECT 3, 1, 79, '1', TO_DATE('20/03/2026', 'DD/MM/YYYY') FROM DUAL UNION ALL"
             " SELECT 4, 2, 80, '1', TO_DATE('01/03/2026', 'DD/MM/YYYY') FROM DUAL");
    struct Linha {
        int seq, nota;
        int material;
        Variant qt, valor;
    };
    // For material 10 up to the 15th the totals are 100 + 80 + 30 = 210 and the quantities 10 + 5
    // + 2 = 17; the item without a quantity adds its 30 and the one without a total adds its 2.
    for (const Linha& l : {Linha{1, 1, 10, 10.0, 100.0}, Linha{2, 2, 10, 5.0, 80.0}, Linha{3, 2, 10, Variant::Null(), 30.0},
                           Linha{4, 3, 10, 100.0, 1.0}, Linha{5, 4, 10, 1.0, 999.0}, Linha{6, 2, 11, 0.0, 5.0},
                           Linha{7, 2, 10, 2.0, Variant::Null()}, Linha{8, 2, 13, 3.0, Variant::Null()}})
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", l.seq}, {"SEQUENCIAL_NOTA_ENTRADA", l.nota},
                                              {"CODIGO_MATERIAL", l.material}, {"CODIGO_ALMOXARIFADO", 1},
                                              {"QUANTIDADE_UND", l.qt}, {"VALOR_TOTAL", l.valor}});
    struct Caso {
        int material;
        const char* data;
        int empresa;
        double custo;
    };
    // The 10th gives the same as the 15th, so the date is inclusive. The 9th leaves invoice 1
    // alone, 100 / 10, and the 25th adds invoice 3: 211 / 117. Material 11 has a total of 5 over
    // quantity 0, material 12 has no items, and both give 0.
    for (const Caso& c : {Caso{10, "15/03/2026", 1, 210.0 / 17}, Caso{10, "10/03/2026", 1, 210.0 / 17},
                          Caso{10, "09/03/2026", 1, 100.0 / 10}, Caso{10, "25/03/2026", 1, 211.0 / 117},
                          Caso{10, "15/03/2026", 2, 999.0}, Caso{11, "15/03/2026", 1, 0.0}, Caso{12, "15/03/2026", 1, 0.0},
                          // a quantity without a total failed with ORA-06502, and the item grid with it
                          Caso{13, "15/03/2026", 1, 0.0}}) {
        // The cases share one expectation, so the trace tells which material, date and company
        // failed.
        SCOPED_TRACE(std::to_string(c.material) + " " + c.data + " " + std::to_string(c.empresa));
        // 210 / 17 has no exact decimal or binary form, so the result is compared within 1e-9.
        EXPECT_NEAR(erp.Value("SELECT KODRU_MAT.CUSTO_MEDIO(:M, TO_DATE(:D, 'DD/MM/YYYY'), :E) FROM DUAL",
                              {{"M", c.material}, {"D", c.data}, {"E", c.empresa}})
                        .AsFloat(),
                    c.custo, 1e-9);
    }
}

}  // namespace
