// The import form's item columns that follow the product and the listed purchase orders, the
// cost lines taken from the orders, the current item's distribution and the trip-expense line
// editor.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V2_Novo.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerApiFake.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vs::ui;

namespace {

// Fixture for the import form. SetUp seeds company 1 with its materials, warehouses and accounts,
// connects, then creates the third generation's form and opens the memory tables its item rows
// need. Tests add rows with Linha, orders with Ordem and ItemOrdem, and read the cost lines back
// with ValoresDistribuicao; LinhaViagem and Laterais build on it for the trip editor and the side
// boxes.
class PedidosRateio : public UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<TDatabase, TComponentFree> db;
    // Owned by the fixture through a plain pointer and freed in TearDown. Its base type lets the
    // same helpers drive either generation's form, since SegundaGeracao may replace the object in
    // mid-test.
    TQuadroImportacaoXml* f = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Sul"}, {"UF", "GO"}});
        erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "KG"}, {"DESCRICAO", "Quilo"}});
        // Pairs of warehouse and company: 3, 4 and 5 belong to company 1, while 9 belongs to
        // company 2 and serves the cases in which a warehouse must not be taken.
        for (auto [a, e] : {std::pair{3, 1}, {4, 1}, {5, 1}, {9, 2}})
            erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", a}, {"NOME", "A" + std::to_string(a)}, {"CODIGO_EMPRESA", e}});
        // 20 kept in the company's warehouse 3; 21's own warehouse is another company's, it is
        // stocked in 5 and 4 here; 22 of direct application.
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 20}, {"NOME", "Embalagem"}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                          {"CODIGO_ALMOXARIFADO", 3}, {"APLICACAO_DIRETA", 0}, {"SITUACAO", "D"}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 21}, {"NOME", "Faca"}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                          {"CODIGO_ALMOXARIFADO", 9}, {"APLICACAO_DIRETA", 0}, {"SITUACAO", "D"}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 22}, {"NOME", "Manutenção"}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                          {"CODIGO_ALMOXARIFADO", 3}, {"APLICACAO_DIRETA", 1}, {"SITUACAO", "D"}});
        // 5 goes in before 4, so a result of 4 shows that the lowest number is chosen and not the
        // first one stored.
        for (int a : {5, 4}) erp.Insert("KODRU_MAT.ESTOQUE", {{"CODIGO_MATERIAL", 21}, {"CODIGO_ALMOXARIFADO", a}});
        // Each account has two numbers: the chart code is the account number plus 10000, so 3001
        // is chart code 13001. The distribution lines hold 3001, other tables refer to 13001. The
        // two descriptions differ as well, Despesa 3001 against Conta 3001, which lets a test see
        // where a text came from.
        for (int c : {3001, 3002, 3003}) {
            erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", c}, {"DESCRICAO", "Despesa " + std::to_string(c)}});
            erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", c + 10000}, {"CODIGO_EMPRESA", 1}, {"CONTA", c},
                                                    {"DESCRICAO", "Conta " + std::to_string(c)}});
        }
        session = erp.ConnectPrepared(1);
        db.reset(new TDatabase(nullptr));
        db->SetDatabaseName("Data_Base");
        db->SetHandle(session.get());
        f = Create<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(Application);
        f->CodigoEmpresa = 1;
        // RxMTitulos, RxMemoryDocRelacionados and RxMemoryOcAnimais are not among these; the tests
        // that use them open them on their own.
        for (TRxMemoryData* t : {f->RxMemoryData, f->RxMDistribuicaoCusto, f->RxMemoryOrdemCompra, f->RxMemoryBO}) t->Open();
    }
    void TearDown() override {
        // The order matters: the form goes first, while the database component and the session it
        // borrows still exist. f is null if SetUp stopped before creating the form.
        if (f) f->Free();
        db.reset();
        UiTest::TearDown();
    }
    // A row of the supplier's product 100 kg, set to the company's product as the grid sets it.
    void Linha(const std::string& produto, double valor = 1000) {
        TDataSet* d = f->RxMemoryData;
        d->Append();
        d->FieldByName("id_item")->SetAsInteger(d->RecordCount() + 1);
        d->FieldByName("UnidadeMedida")->SetAsString("kg");
        d->FieldByName("ProdutoQtde")->SetAsFloat(100);
        d->FieldByName("ProdutoValor")->SetAsFloat(valor);
        d->FieldByName("ProdutoValorLiquido")->SetAsFloat(valor);
        // The product is assigned last, when unit, quantity and values are already in the row,
        // because this assignment is what fills the description, unit, warehouse and application
        // columns.
        d->FieldByName("ProdutoPara")->SetAsString(produto);
        // The assignment above may leave the row already posted, so the state decides whether a
        // Post is still due.
        if (d->State() == dsInsert || d->State() == dsEdit) d->Post();
    }
    // Enters the order twice: in the database, where the item queries find it, and in the form's
    // list, whose Post brings the memo of order keys up to date. Ordem(2024, 15, 1) shows there as
    // 2024/15.
    void Ordem(int ano, int numero, int direta) {
        erp.Insert("KODRU_MAT.ORDEM_COMPRA", {{"CODIGO_EMPRESA", 1}, {"ANO_ORDEM_COMPRA", ano}, {"NUMERO_ORDEM_COMPRA", numero},
                                              {"DIRETA", direta}, {"NUMERO_ORDEM", std::to_string(ano) + "/" + std::to_string(numero)}});
        f->RxMemoryOrdemCompra->Append();
        f->RxMemoryOrdemCompra->FieldByName("ANO_ORDEM_COMPRA")->SetAsFloat(ano);
        f->RxMemoryOrdemCompra->FieldByName("NUMERO_ORDEM_COMPRA")->SetAsString(std::to_string(numero));
        f->RxMemoryOrdemCompra->Post();
    }
    // Adds an item on the database side alone. With aplicacao and almox null the columns stay
    // null, which leaves the say to the purchase request behind the item; the id is what links an
    // item to its request.
    void ItemOrdem(int id, int ano, int numero, int material, double valor, const char* aplicacao, Variant almox = Variant::Null()) {
        erp.Insert("KODRU_MAT.ITEM_COMPRA", {{"ID_ITEM_COMPRA", id}, {"ANO_ORDEM_COMPRA", ano}, {"NUMERO_ORDEM_COMPRA", numero},
                                             {"CODIGO_MATERIAL", material}, {"VALOR_TOTAL", valor}, {"QUANTIDADE", 1},
                                             {"TIPO_APLICACAO", aplicacao}, {"CODIGO_ALMOXARIFADO", almox}});
    }
    // The second generation's form in place of the third's.
    void SegundaGeracao() {
        // Call it before adding any rows: items, orders and cost lines live in the form's memory
        // tables and go with the old form, while what was inserted into the database stays.
        f->Free();
        f = Create<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>(Application);
        f->CodigoEmpresa = 1;
        for (TRxMemoryData* t : {f->RxMemoryData, f->RxMDistribuicaoCusto, f->RxMemoryOrdemCompra, f->RxMemoryBO}) t->Open();
    }
    // Order 2024/17 of material 22 behind three requests of 50 %, 30 % and 20 %, one account each;
    // an item row of it with a discount of 10.00, expenses of 3.00, freight of 5.00 and IPI of 20.00.
    void TresSolicitacoes() {
        Ordem(2024, 17, 0);
        int id = 10;
        // 500, 300 and 200 add up to 1000, the value Linha gives the item by default, so the
        // shares come out at 50, 30 and 20 %.
        for (auto [valor, conta] : {std::pair{500.0, 3001}, {300.0, 3002}, {200.0, 3003}}) {
            ItemOrdem(id, 2024, 17, 22, valor, nullptr);
            // The increment belongs here, after ItemOrdem has used the same id: item 10 gets its
            // request under 10, and so on to 12.
            erp.Insert("KODRU_MAT.SOLICITACAO_COMPRA", {{"ID_ITEM_COMPRA", id++}, {"TIPO", 2}, {"CODIGO_EMPENHO", conta}});
        }
        // The row comes after the order is listed and starts without the additions; the edit below
        // then puts in the amounts that the apportioning tests work with.
        Linha("22");
        TDataSet* d = f->RxMemoryData;
        d->Edit();
        for (auto [campo, valor] : {std::pair{"DescontoItem", 10.0}, {"DespesasAcessorias", 3.0}, {"ValorFrete", 5.0}, {"ValorIPI", 20.0}})
            d->FieldByName(campo)->SetAsFloat(valor);
        d->Post();
    }
    std::string Campo(const char* c) { return f->RxMemoryData->FieldByName(c)->AsString(); }
    // The look-up the purchase-order pick opens, freed when the test ends.
    struct PesquisaGlobal {
        // The purchase-order pick goes through this global, so the object has to exist before
        // b_add_ordem is clicked. The destructor clears the pointer even when a failed assertion
        // leaves the test early.
        PesquisaGlobal() { F_PesquisaGlobal = Create<TF_PesquisaGlobal>(Application); }
        ~PesquisaGlobal() {
            F_PesquisaGlobal->Free();
            F_PesquisaGlobal = nullptr;
        }
    };
    // Both numbers share the first eight digits, and the branch names the head office in
    // CGC_MATRIZ; supplier 102 of a later test joins the same group that way.
    static inline const std::string filial = "22333444000155", matriz = "22333444000100";
    // The issuer is branch 100 of head office 101 (with the further suppliers given); the dollar
    // is worth 5.00 from 2024-03-01.
    void EmitenteEDolar(std::vector<std::tuple<int, std::string, std::string>> outros = {}) {
        // The pair goes in front of the suppliers given, so a caller passes just its extra ones.
        // The head office has no head office of its own: an empty text goes into its CGC_MATRIZ.
        outros.insert(outros.begin(), {{100, filial, matriz}, {101, matriz, std::string()}});
        for (const auto& [codigo, cgc, cgcMatriz] : outros)
            erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", codigo}, {"CGC", cgc}, {"CGC_MATRIZ", Variant(cgcMatriz)}});
        erp.Insert("KODRU_FIN.INDICE", {{"CODIGO_INDICE", 2}, {"DESCRICAO", "DÓLAR"}});
        erp.Insert("KODRU_FIN.COTACAO_INDICE", {{"CODIGO_INDICE", 2}, {"DATA", Variant(EncodeDate(2024, 3, 1))}, {"VALOR", 5.0}});
    }
    std::vector<double> ValoresDistribuicao() {
        std::vector<double> v;
        // With the filter off the lines of all items are returned, not just those of the current
        // one. It is left off and the cursor ends past the last line, so callers go back with
        // First before reading a field.
        f->RxMDistribuicaoCusto->SetFiltered(false);
        for (f->RxMDistribuicaoCusto->First(); !f->RxMDistribuicaoCusto->Eof(); f->RxMDistribuicaoCusto->Next())
            v.push_back(f->RxMDistribuicaoCusto->FieldByName("Valor")->AsFloat());
        return v;
    }
};

}  // namespace

// The sources are tried in order: a listed order that holds the material, through its item or the
// request behind it, and failing that the material's own record. The test walks through them by
// changing the orders between rows.
TEST_F(PedidosRateio, WarehouseAndDirectApplicationComeFromTheOrdersElseFromTheMaterial) {
    // No orders: the material's own warehouse of the company, else the lowest that stocks it here.
    Linha("20");
    EXPECT_EQ(Campo("DescricaoProdutoPara"), "Embalagem");
    EXPECT_EQ(Campo("UnidadeMaterial"), "KG");
    EXPECT_EQ(Campo("CodigoAlmoxarifado"), "3");
    // Warehouse 9 is another company's, which leaves 5 and 4 from the stock table; 4 wins as the
    // lower.
    Linha("21");
    EXPECT_EQ(Campo("CodigoAlmoxarifado"), "4");
    EXPECT_EQ(Campo("AplicacaoDireta"), "0");
    // A direct order whose item is of direct application, in warehouse 5.
    Ordem(2024, 15, 1);
    EXPECT_EQ(f->Memo_OrdemCompra->Lines()->Text(), "2024/15\r\n");
    // Order item and material disagree here: the material says stocked, in 3, the item says A, in
    // 5, and the item wins on both.
    ItemOrdem(1, 2024, 15, 20, 500, "A", Variant(5.0));
    Linha("20");
    EXPECT_EQ(Campo("AplicacaoDireta"), "1");
    EXPECT_EQ(Campo("CodigoAlmoxarifado"), "5");
    EXPECT_TRUE(f->GBDistribuicao->Visible());
    EXPECT_FALSE(f->cxGrid1DBBandedTableView1AplicacaoDireta->Options.Editing);
    // A plain order: the purchase request behind the item decides.
    erp.Exec("UPDATE KODRU_MAT.ORDEM_COMPRA SET DIRETA = 0");
    // The item itself gives neither application nor warehouse; both come from its request, which
    // turns 21, a stocked material, into direct application in 5.
    ItemOrdem(2, 2024, 15, 21, 300, nullptr);
    erp.Insert("KODRU_MAT.SOLICITACAO_COMPRA", {{"ID_ITEM_COMPRA", 2}, {"TIPO", 2}, {"CODIGO_ALMOXARIFADO", 5}});
    Linha("21");
    EXPECT_EQ(Campo("AplicacaoDireta"), "1");
    EXPECT_EQ(Campo("CodigoAlmoxarifado"), "5");
    // The listed orders lack the material: its own values.
    Linha("22");
    EXPECT_EQ(Campo("AplicacaoDireta"), "1");
    EXPECT_EQ(Campo("CodigoAlmoxarifado"), "3");
    // Removing the order empties the keys.
    f->RxMemoryOrdemCompra->First();
    ui.ExpectMessage("Confirma exclusão do registro selecionado?").Answer(mrYes);
    f->b_exclui_ordem->Click();
    EXPECT_EQ(f->Memo_OrdemCompra->Lines()->Count(), 0);
}

TEST_F(PedidosRateio, TheRefreshFollowsTheOrdersAndTheOccurrenceReport) {
    Linha("20");
    Linha("21");
    Linha("22");
    Ordem(2024, 16, 0);
    // The order puts 20 into direct application in warehouse 9, another company's.
    ItemOrdem(3, 2024, 16, 20, 100, nullptr);
    erp.Insert("KODRU_MAT.SOLICITACAO_COMPRA", {{"ID_ITEM_COMPRA", 3}, {"TIPO", 2}, {"CODIGO_ALMOXARIFADO", 9}});
    erp.Insert("KODRU_MAT.ITEM_COMPRA_CUSTO", {{"ID_ITEM_COMPRA", 3}, {"CODIGO_EMPENHO", 3001}, {"VALOR", 100}});
    // Only 20 and 22 are among the report's products.
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 1}, {"CODIGO_MATERIAL", 20}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 2}, {"CODIGO_MATERIAL", 22}});
    for (int p : {1, 2}) erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM", {{"ID_BOLETIM_OCORRENCIA_DEV", 77}, {"SEQUENCIAL_PRODUTO", p}});
    // With this flag set, a product has to be among the listed report's items. Report 77 holds
    // sales products 1 and 2, which are materials 20 and 22, so 21 on row 2 is the one refused.
    f->solicita_boletim_ocorrencia = 1;
    f->RxMemoryBO->Append();
    f->RxMemoryBO->FieldByName("ID_BOLETIM_OCORRENCIA_DEV")->SetAsFloat(77);
    f->RxMemoryBO->Post();
    f->RxMemoryData->SetRecNo(3);
    // One box is expected for the three rows, as just 21 fails; the check on row 2 below shows its
    // product emptied.
    ui.ExpectMessage("Material não existe ou está bloqueado!");
    f->AtualizaOrdensCompra();
    EXPECT_EQ(f->Memo_OrdemCompra->Lines()->Text(), "2024/16\r\n");
    EXPECT_EQ(f->RxMemoryData->RecNo(), 3);  // back on the row it started from
    f->RxMemoryData->SetRecNo(1);
    EXPECT_EQ(Campo("AplicacaoDireta"), "1");
    EXPECT_EQ(Campo("CodigoAlmoxarifado"), "3");  // warehouse 9 is not the company's
    // Its cost line was taken from the order item's own cost line.
    EXPECT_EQ(ValoresDistribuicao(), std::vector<double>{100});
    f->RxMemoryData->SetRecNo(2);
    EXPECT_EQ(Campo("ProdutoPara"), "");
    // Unattended, the same refusal is the error itself.
    f->RxMemoryData->Edit();
    f->RxMemoryData->FieldByName("ProdutoPara")->SetAsString("21");
    f->RxMemoryData->Post();
    // A global that outlives the form, hence the reset at the end of the test. While it is set the
    // refusal is thrown instead of shown in a box; the inner catch checks its text and rethrows,
    // which keeps EXPECT_THROW satisfied.
    vImportacaoMultiCTe = true;
    EXPECT_THROW(
        {
            try {
                f->AtualizaDadosMateriais();
            } catch (Exception& e) {
                EXPECT_EQ(e.Message, "Material não existe ou está bloqueado!");
                throw;
            }
        },
        Exception);
    vImportacaoMultiCTe = false;
}

TEST_F(PedidosRateio, OrderSharesOfAnItemAreRoundedEachOnItsOwn) {
    TresSolicitacoes();
    TDataSet* d = f->RxMemoryData;
    // The save's completion fills an empty distribution only. 50 %: 500.00 - 5.00 + 1.50 + 2.50
    // + 10.00 of IPI; 30 %: 300.00 - 3.00 + 0.90 + 1.50 + 6.00; 20 %: 200.00 - 2.00 + 0.60 + 1.00 + 4.00.
    f->RxMDistribuicaoCusto->EmptyTable();
    f->RateiaCustoItensOrdemCompra();
    EXPECT_EQ(ValoresDistribuicao(), (std::vector<double>{509.00, 305.40, 203.60}));
    f->RxMDistribuicaoCusto->First();
    EXPECT_EQ(f->RxMDistribuicaoCusto->FieldByName("ContaContabil")->AsString(), "Despesa 3001");
    // A repeat adds nothing, because the lines are already there: the count stays 3 instead of
    // going to 6.
    f->RateiaCustoItensOrdemCompra();
    EXPECT_EQ(ValoresDistribuicao().size(), 3u);

    // Request mode (the memo names the requests' purchase process): three equal groups of an
    // item of 100.00 give 33.33 each, no line taking the missing cent.
    erp.Exec("UPDATE KODRU_MAT.SOLICITACAO_COMPRA SET ANO_PROCESSO = 2024, NUMERO_PROCESSO = 17");
    // The three items are worth 40 each now, 120 together, so a third of 100.00 falls to each:
    // 33.333 rounds to 33.33 and the lines add up to 99.99.
    erp.Exec("UPDATE KODRU_MAT.ITEM_COMPRA SET VALOR_TOTAL = 40");
    f->RxMDistribuicaoCusto->EmptyTable();
    d->Edit();
    for (const char* c : {"DescontoItem", "DespesasAcessorias", "ValorFrete", "ValorIPI"}) d->FieldByName(c)->SetAsFloat(0);
    d->FieldByName("ProdutoValor")->SetAsFloat(100);
    d->Post();
    f->RateiaCustoOrdemCompra(22);
    EXPECT_EQ(ValoresDistribuicao(), (std::vector<double>{33.33, 33.33, 33.33}));
}

TEST_F(PedidosRateio, TheDistributionShowsTheCurrentItemsLinesAndChecksTheirAccounts) {
    Linha("22", 300);
    Linha("20");
    f->RxMemoryData->First();
    EXPECT_TRUE(f->GBDistribuicao->Visible());
    // The entry category has no trip expenses here, so each click adds a line straight into the
    // table; LinhaViagem covers the case in which the same button opens an editor.
    f->BIncluirDistribuicao->Click();
    f->BIncluirDistribuicao->Click();
    TDataSet* r = f->RxMDistribuicaoCusto;
    EXPECT_EQ(r->RecordCount(), 2);
    // An account that is no chart account of the company is refused with its box.
    r->First();
    r->Edit();
    // The refusal comes in two parts, a box for the user and an EAbort that stops the assignment,
    // so both are expected. 4999 has no chart account in company 1.
    ui.ExpectMessage("Conta Contábil não existe!").Type(mtInformation);
    EXPECT_THROW(r->FieldByName("CodigoContaContabil")->SetAsFloat(4999), EAbort);
    r->FieldByName("CodigoContaContabil")->SetAsFloat(3002);
    EXPECT_EQ(r->FieldByName("ContaContabil")->AsString(), "Conta 3002");
    // 88 was not inserted as a cost object. The field is cleared next so that the later refusal
    // has the missing value as its cause.
    EXPECT_THROW(r->FieldByName("CodigoObjetoCusto")->SetAsString("88"), Exception);
    r->FieldByName("CodigoObjetoCusto")->Clear();
    r->FieldByName("Valor")->SetAsFloat(0);
    // The failed Post leaves the line in edit state, and so the amounts below can be corrected and
    // posted without another Edit.
    EXPECT_THROW(r->Post(), Exception);  // an account needs a value
    r->FieldByName("Valor")->SetAsFloat(100);
    r->FieldByName("VALOR_DESPESA")->SetAsFloat(100);
    r->Post();
    r->Last();
    r->Edit();
    r->FieldByName("VALOR_DESPESA")->SetAsFloat(50);
    r->Post();
    // The expense total of the item does not depend on the current line.
    EXPECT_DOUBLE_EQ(f->ValorTotalDistribuicaoDespesa(), 150);
    r->First();
    EXPECT_DOUBLE_EQ(f->ValorTotalDistribuicaoDespesa(), 150);
    // A stocked item hides the panel; back on the direct one its lines only are shown.
    f->RxMemoryData->Next();
    EXPECT_FALSE(f->GBDistribuicao->Visible());
    // The line for 20 is added with the filter off, so three lines exist; on returning to 22 the
    // count of 2 proves that the filter is set again and hides the line of the other product.
    r->SetFiltered(false);
    r->Append();
    r->FieldByName("ProdutoPara")->SetAsString("20");
    r->Post();
    f->RxMemoryData->First();
    EXPECT_TRUE(r->Filtered());
    EXPECT_EQ(r->RecordCount(), 2);
}

// ---------------------------------------------------------------- trip-expense line editor

namespace {
// Adds what the trip editor needs on top of the base data: a category that uses trip expenses, the
// rule for automatic deductions, three trips and a vehicle that leads to a cost object. One direct
// item worth 300 is the row being distributed.
class LinhaViagem : public PedidosRateio {
protected:
    void SetUp() override {
        PedidosRateio::SetUp();
        erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 5}, {"DESCRICAO", "Frete"}, {"UTILIZA_DESPESA_VIAGEM", 1}});
        // The deduction rule has a switch for the company and a list of accounts, which holds 3001
        // alone.
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"ATIVAR_DEDUCAO_COMISSAO", 1}});
        erp.Insert("KODRU_VEN.CONTAS_DEDUCAO_AUTOMATICA_COM", {{"CODIGO_EMPRESA", 1}, {"CODIGO_CONTA_CONTABIL", 3001}});
        erp.Insert("KODRU_GER.GRUPO_EMPENHO", {{"CODIGO_GRUPO_EMPENHO", 1}, {"TIPO", "D"}});
        erp.Exec("UPDATE KODRU_GER.EMPENHO SET CODIGO_GRUPO_EMPENHO = 1, ATIVO = 1, TIPO_EMPENHO_FINANCEIRO = 1, CUSTO_FROTA = 1");
        // 3003 is left without cost centres, so the editor has an account on which the cost object
        // must be emptied and locked.
        erp.Exec("UPDATE KODRU_FIS.CONTA_CONTABIL SET POSSUI_CENTRO_CUSTO = 1 WHERE CONTA <> 3003");
        // Three trips with the same vehicle and dates that differ in their situation: P is
        // accepted, F is refused as closed and C as invalid.
        for (auto [v, s] : {std::pair{40, "P"}, {41, "F"}, {42, "C"}})
            erp.Insert("KODRU_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", v}, {"SITUACAO", s}, {"CODIGO_VEICULO", 7},
                                                {"DATA_EMISSAO", Variant(EncodeDate(2024, 3, 10))},
                                                {"DATA_ENTREGA", Variant(EncodeDate(2024, 3, 12))}});
        // The typed vehicle code is resolved in steps: code 7 is asset 70, and the equipment row
        // of that asset names cost object 600. The saved line keeps 70, not 7.
        erp.Insert("KODRU_FIS.BEM", {{"ID_BEM", 70}, {"CODIGO_BEM", 7}, {"DESCRICAO", "Caminhão 7"}});
        erp.Insert("KODRU_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", 7}, {"ID_BEM", 70}, {"CODIGO_OBJETO_CUSTO", 600}});
        erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 600}, {"DESCRICAO", "Frota"}, {"ATIVO", 1}});
        f->q_CategoriaEntrada->Close();
        // The parameter is set while the query is closed; reopening it makes category 5 the form's
        // current one, without going through the category field.
        f->q_CategoriaEntrada->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetValue(Variant(5.0));
        f->q_CategoriaEntrada->Open();
        Linha("22", 300);
    }
    using TEditor = TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3;
};
}  // namespace

TEST_F(LinhaViagem, ALineIsEnteredWithItsTripVehicleAccountAndFlags) {
    // The handler is registered first and runs inside the click on BIncluirDistribuicao further
    // down, when the editor opens. Until then none of the steps in it have happened.
    ui.ExpectModal<TEditor>([&](TEditor& e) {
        // DBText3 is the amount already distributed and DBText4 what is left of the item's 300.
        EXPECT_EQ(e.DBText3->Caption(), "0,00");
        EXPECT_EQ(e.DBText4->Caption(), "300,00");
        // Nothing typed: the amount is asked first, even without an account.
        ui.ExpectMessage("É necessário informar o Valor!").Type(mtWarning);
        user::Click(e.B_Grava);
        user::Fill(e.DBEdit3, "120");
        // A closed trip is refused and emptied; a cancelled one is invalid and locks the rest.
        ui.ExpectMessage("Atenção! Viagem 41 está fechada,  por favor verifique!").Type(mtWarning);
        user::Fill(e.dbeIdViagem, "41");
        // Key 9 is Tab: leaving the field is what starts its check, here and after the other
        // fields.
        user::Key(9);
        EXPECT_EQ(e.dbeIdViagem->Text(), "");
        ui.ExpectMessage("Viagem inválida ou não cadastrada.").Type(mtWarning);
        user::Fill(e.dbeIdViagem, "42");
        user::Key(9);
        EXPECT_FALSE(e.DBEdit2->Enabled());
        user::Fill(e.dbeIdViagem, "40");
        user::Key(9);
        EXPECT_EQ(e.lblViagem->Caption(), "Emissão: 10/03/2024 - Entrega: 12/03/2024");
        EXPECT_TRUE(e.DBEdit2->Enabled());
        // The vehicle before the account suggests nothing; the account then takes its cost object.
        user::Fill(e.DBEdit4, "7");
        user::Key(9);
        EXPECT_EQ(e.DBText5->Caption(), "Caminhão 7");
        EXPECT_EQ(e.DBEdit1->Text(), "");
        user::Fill(e.DBEdit2, "3001");
        user::Key(9);
        EXPECT_EQ(e.DBEdit1->Text(), "600");
        EXPECT_EQ(e.DBText1->Caption(), "Frota");
        EXPECT_TRUE(e.DBCheckBox2->Checked());  // an automatic-deduction account
        user::Key(9);  // on to the quantity
        // An account without cost centres clears the cost object and locks it.
        user::Fill(e.DBEdit2, "3003");
        user::Key(9);
        EXPECT_EQ(e.DBEdit1->Text(), "");
        EXPECT_FALSE(e.DBEdit1->Enabled());
        EXPECT_TRUE(e.DBCheckBox2->Checked());  // never cleared by the rule
        ui.ExpectMessage("ATENÇÃO: Conta Contábil informada inválida!").Type(mtWarning);
        user::Fill(e.DBEdit2, "4999");
        user::Key(9);
        // The line is saved on 3002, which is no automatic-deduction account, with the mark that
        // 3001 left behind; that is why VIAGEM_DESCONTAR_COMISSAO is 1 at the end.
        user::Fill(e.DBEdit2, "3002");
        user::Key(9);
        user::Click(e.B_Grava);
    });
    f->BIncluirDistribuicao->Click();
    TDataSet* r = f->RxMDistribuicaoCusto;
    ASSERT_EQ(r->RecordCount(), 1);
    EXPECT_EQ(r->State(), dsBrowse);
    EXPECT_DOUBLE_EQ(r->FieldByName("Valor")->AsFloat(), 120);
    EXPECT_DOUBLE_EQ(r->FieldByName("CodigoContaContabil")->AsFloat(), 3002);
    EXPECT_EQ(r->FieldByName("ContaContabil")->AsString(), "Despesa 3002");
    EXPECT_DOUBLE_EQ(r->FieldByName("ID_VIAGEM")->AsFloat(), 40);
    EXPECT_DOUBLE_EQ(r->FieldByName("ID_BEM")->AsFloat(), 70);
    EXPECT_DOUBLE_EQ(r->FieldByName("VIAGEM_DESCONTAR_COMISSAO")->AsFloat(), 1);

    // "Sair" drops the new line; the next one starts from what is distributed.
    ui.ExpectModal<TEditor>([&](TEditor& e) {
        EXPECT_EQ(e.DBText3->Caption(), "120,00");
        EXPECT_EQ(e.DBText4->Caption(), "180,00");
        user::Click(e.B_Sair);
    });
    f->BIncluirDistribuicao->Click();
    EXPECT_EQ(r->RecordCount(), 1);
}

// ---------------------------------------------------------------- side boxes and account look-ups

namespace {
// Adds the second look-up form and, for supplier 100, contract 50 with two open instalments and
// one paid, and contract 70 with a paid one. Contract 60 belongs to supplier 200. The tests
// announce each look-up with Pesquisa and then press the button that opens it.
class Laterais : public PedidosRateio {
protected:
    void SetUp() override {
        PedidosRateio::SetUp();
        F_PesquisaGlobal5 = Create<TF_PesquisaGlobal5>(Application);
        erp.Insert("KODRU_FIN.TIPO_CONTRATO", {{"ID_TIPO_CONTRATO", 1}, {"TIPO", "DP"}, {"DESCRICAO", "Despesa"}});
        erp.Insert("KODRU_FIN.CONTRATO", {{"ID_CONTRATO", 50}, {"CODIGO_FORNECEDOR", 100}, {"DESCRICAO", "Limpeza"}, {"ID_TIPO_CONTRATO", 1}});
        erp.Insert("KODRU_FIN.CONTRATO", {{"ID_CONTRATO", 60}, {"CODIGO_FORNECEDOR", 200}, {"DESCRICAO", "Vigilância"}, {"ID_TIPO_CONTRATO", 1}});
        erp.Insert("KODRU_FIN.CONTRATO", {{"ID_CONTRATO", 70}, {"CODIGO_FORNECEDOR", 100}, {"DESCRICAO", "Quitado"}, {"ID_TIPO_CONTRATO", 1}});
        // Builds one instalment due on the 10th of the given month of 2024. pago fills DATA_BAIXA;
        // a null there is what makes it open.
        auto titulo = [&](int seq, int contrato, const char* numero, int mes, double valor, bool pago) {
            erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", seq}, {"ID_CONTRATO", contrato}, {"NUMERO_TITULO", numero},
                                                  {"DATA_VENCIMENTO", Variant(EncodeDate(2024, mes, 10))}, {"VALOR", valor},
                                                  {"DATA_BAIXA", pago ? Variant(EncodeDate(2024, 3, 1)) : Variant::Null()}});
        };
        titulo(1, 50, "50-1", 4, 200, false);
        titulo(2, 50, "50-2", 5, 300, false);
        titulo(3, 50, "50-3", 3, 100, true);
        titulo(4, 60, "60-1", 4, 80, false);
        titulo(5, 70, "70-1", 4, 90, true);
        f->codFornec = 100;
        // The entry date lies after every due date above, the latest being 10 May, which the
        // due-date rule of the contract test depends on.
        f->edt_Data->SetDate(EncodeDate(2024, 5, 15));
    }
    void TearDown() override {
        F_PesquisaGlobal5->Free();
        F_PesquisaGlobal5 = nullptr;
        PedidosRateio::TearDown();
    }
    // The look-up shows these first-column values; the row of Escolhe is chosen ("" cancels).
    void Pesquisa(std::vector<std::string> esperado, const std::string& escolhe) {
        // Both arguments are captured by value: the handler runs at the later click, after
        // Pesquisa has returned and its parameters are gone. An empty escolhe cancels; any other
        // text is looked for in the first column and taken with OK.
        ui.ExpectModal<TF_PesquisaGlobal5>([esperado, escolhe](TF_PesquisaGlobal5& p) {
            std::vector<std::string> visto;
            for (p.Query->First(); !p.Query->Eof(); p.Query->Next()) visto.push_back(p.Query->Fields[0]->AsString());
            EXPECT_EQ(visto, esperado);
            if (escolhe.empty()) return p.SetModalResult(mrCancel);
            p.Query->Locate(p.Query->Fields[0]->FieldName, Variant(escolhe));
            p.SetModalResult(mrOk);
        });
    }
};
}  // namespace

TEST_F(Laterais, TheContractAndItsOpenInstalment) {
    // 0 counts as no supplier. The click refuses and also empties the contract that was already in
    // the field.
    f->codFornec = 0;
    f->edtContrato->SetText("50");
    ui.ExpectMessage("É necessário informar o fornecedor!").Type(mtWarning);
    f->btnContrato->Click();
    EXPECT_EQ(f->edtContrato->Text(), "");
    f->codFornec = 100;
    // Only the supplier's contracts with something to pay.
    Pesquisa({"50"}, "50");
    // 70 is missing from the list because its one instalment is paid, 60 because it is another
    // supplier's.
    f->btnContrato->Click();
    EXPECT_EQ(f->edtContrato->Text(), "50");
    EXPECT_EQ(f->txtContrato->Caption(), "Limpeza");
    // Typed by hand, another supplier's contract is shown all the same.
    f->edtContrato->SetText("60");
    // Calls the handler that runs when the field loses focus. It looks the contract up by number
    // without regard to the supplier, unlike the button.
    f->edtContratoExit(nullptr);
    EXPECT_EQ(f->txtContrato->Caption(), "Vigilância");
    f->edtContrato->SetText("");
    ui.ExpectMessage("É necessário informar o contrato antes de pesquisar a parcela!").Type(mtWarning);
    f->btnParcela->Click();
    // The open instalments, latest due date first.
    f->edtContrato->SetText("50");
    // Titles 2 and 1 by due date, 10 May before 10 April; title 3 of the same contract is paid and
    // left out.
    Pesquisa({"2", "1"}, "2");
    f->btnParcela->Click();
    EXPECT_DOUBLE_EQ(f->SeqTituloPagar, 2);
    EXPECT_EQ(f->NumeroTitulo, "50-2");
    EXPECT_EQ(f->edtParcela->Text(), "50-2");
    EXPECT_EQ(f->txtValor->Caption(), "300,00");
    EXPECT_DOUBLE_EQ(static_cast<double>(f->edtDataVencimento->Date()), static_cast<double>(EncodeDate(2024, 5, 10)));
    // An instalment of another contract, typed by hand, changes nothing.
    f->edtParcela->SetText("60-1");
    f->edtParcelaExit(nullptr);
    EXPECT_EQ(f->NumeroTitulo, "50-2");
    EXPECT_EQ(f->txtValor->Caption(), "300,00");
    // An expense-contract category: a due date before the entry date is refused, the same day is not.
    f->contrato_despesa = 1;
    ui.ExpectMessage("Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da parcela do título do contrato!")
        .Type(mtWarning);
    EXPECT_THROW(f->edtDataVencimentoExit(nullptr), EAbort);
    f->edtDataVencimento->SetDate(EncodeDate(2024, 5, 15));
    EXPECT_NO_THROW(f->edtDataVencimentoExit(nullptr));
    // Without a contract a typed instalment is refused.
    f->edtContrato->SetText("");
    f->edtParcela->SetText("50-1");
    ui.ExpectMessage("É necessário informar o contrato!").Type(mtWarning);
    EXPECT_THROW(f->edtParcelaExit(nullptr), EAbort);
    // The refusal also drops the instalment taken earlier, so no stale 50-2 stays in the form.
    EXPECT_EQ(f->NumeroTitulo, "");
}

TEST_F(Laterais, OccurrenceReportsAndCattleOrdersAreAddedAndRemoved) {
    // There is an entity but no customer row for it yet, so the first click ends in the warning
    // without opening a look-up.
    f->IdEntidade = 10;
    f->RxMemoryOcAnimais->Open();
    ui.ExpectMessage("Cliente não encontrado! ").Type(mtWarning);
    f->btnAdicionaBO->Click();
    // 300 is the entity's own customer record; 301 belongs with it because its CGC_MATRIZ is the
    // same number without punctuation. 302 has neither link.
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 300}, {"ID_ENTIDADE", 10}, {"CGC", "07.361.529/0001-80"}, {"RAZAO_SOCIAL", "Matriz"}});
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 301}, {"CGC_MATRIZ", "07361529000180"}, {"RAZAO_SOCIAL", "Filial"}});
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 302}, {"RAZAO_SOCIAL", "Outro"}});
    // The sales order is 900 plus the report id, so report 2 has order 902, the one the outgoing
    // invoice 7788 below refers to.
    auto boletim = [&](int id, int cliente, int notaEntrada, const char* operacao) {
        erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", id}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", cliente},
                                                        {"NOTA_ENTRADA", notaEntrada}, {"OPERACAO", operacao}, {"SEQUENCIAL_PEDIDO", 900 + id},
                                                        {"GERA_RECEPCAO_FISICA", 1}});
    };
    // Of the five, 1 and 2 are offered: not yet in an invoice, and of the issuer's group. 5 is
    // left out for its operation R.
    boletim(1, 300, 0, "I");
    boletim(2, 301, 0, "P");
    boletim(3, 302, 0, "I");  // another customer
    boletim(4, 300, 1, "I");  // already in an invoice
    boletim(5, 300, 0, "R");
    // Just report 2 has an item. That is why picking 1 ends in a warning and adds nothing, while
    // picking 2 adds a row.
    erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM", {{"ID_BOLETIM_OCORRENCIA_DEV_ITEM", 1}, {"ID_BOLETIM_OCORRENCIA_DEV", 2}, {"OPERACAO", "P"}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 1}, {"NOTA_SAIDA", 7788}, {"SEQUENCIAL_PEDIDO", 902}});
    Pesquisa({"1", "2"}, "1");
    ui.ExpectMessage("Não foram encontrados itens para este B.O. selecionado ! Favor verificar este B.O. ").Type(mtWarning);
    f->btnAdicionaBO->Click();
    EXPECT_EQ(f->RxMemoryBO->RecordCount(), 0);
    Pesquisa({"1", "2"}, "2");
    f->btnAdicionaBO->Click();
    ASSERT_EQ(f->RxMemoryBO->RecordCount(), 1);
    EXPECT_EQ(f->RxMemoryBO->FieldByName("NF")->AsString(), "7788");
    EXPECT_EQ(f->RxMemoryBO->FieldByName("TIPO_DEVOLUCAO")->AsString(), "Parcial");
    EXPECT_EQ(f->RxMemoryBO->FieldByName("DESC_RECEPCAO_FISICA")->AsString(), "Sim");
    ui.ExpectMessage("Confirma exclusão do registro selecionado?").Answer(mrNo);
    f->btnExcluiBO->Click();
    EXPECT_EQ(f->RxMemoryBO->RecordCount(), 1);
    ui.ExpectMessage("Confirma exclusão do registro selecionado?").Answer(mrYes);
    f->btnExcluiBO->Click();
    EXPECT_EQ(f->RxMemoryBO->RecordCount(), 0);

    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 40}, {"NOME", "João Pecuarista"}});
    erp.Insert("KODRU_PEC.PECUARISTA", {{"ID_ENTIDADE", 40}});
    erp.Insert("KODRU_PEC.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 8}, {"ID_ENTIDADE", 40}, {"DESCRICAO", "Fazenda Boa Vista"}});
    erp.Insert("KODRU_PEC.ORDEM_COMPRA_GADO", {{"ID_ORDEM_COMPRA_GADO", 31}, {"ID_PROPRIEDADE_RURAL", 8}, {"VALOR_TOTAL", 15000.5},
                                                {"DATA_EMISSAO", Variant(EncodeDate(2024, 3, 1))}});
    erp.Insert("KODRU_PEC.ORDEM_COMPRA_GADO", {{"ID_ORDEM_COMPRA_GADO", 32}, {"ID_PROPRIEDADE_RURAL", 8}, {"VALOR_TOTAL", 0},
                                                {"DATA_EMISSAO", Variant(EncodeDate(2024, 3, 2))}});
    // The same order twice gives two rows.
    for (int i = 0; i < 2; ++i) {
        Pesquisa({"31"}, "31");
        f->btnAdicionaOcAnimais->Click();
    }
    ASSERT_EQ(f->RxMemoryOcAnimais->RecordCount(), 2);
    EXPECT_EQ(f->RxMemoryOcAnimais->FieldByName("PECUARISTA")->AsString(), "João Pecuarista");
    EXPECT_EQ(f->RxMemoryOcAnimais->FieldByName("PROPRIEDADE")->AsString(), "Fazenda Boa Vista");
    EXPECT_DOUBLE_EQ(f->RxMemoryOcAnimais->FieldByName("VALOR_TOTAL")->AsFloat(), 15000.5);
}

TEST_F(Laterais, TheDistributionsAccountAndCostObjectLookUps) {
    // Giving each material a group with its own number lets one rule per group be tried with one
    // material.
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET CODIGO_FAMILIA = 1, CODIGO_GRUPO = CODIGO_MATERIAL");
    erp.Insert("KODRU_GER.GRUPO_EMPENHO", {{"CODIGO_GRUPO_EMPENHO", 1}, {"TIPO", "D"}});
    // Accounts are offered from groups of type D and when active, so 3009, in the R group, and
    // 3010, inactive, appear in none of the three lists.
    erp.Insert("KODRU_GER.GRUPO_EMPENHO", {{"CODIGO_GRUPO_EMPENHO", 2}, {"TIPO", "R"}});
    erp.Exec("UPDATE KODRU_GER.EMPENHO SET CODIGO_GRUPO_EMPENHO = 1, ATIVO = 1");
    erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", 3009}, {"DESCRICAO", "Receita"}, {"CODIGO_GRUPO_EMPENHO", 2}, {"ATIVO", 1}});
    erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", 3010}, {"DESCRICAO", "Inativa"}, {"CODIGO_GRUPO_EMPENHO", 1}, {"ATIVO", 0}});
    // 20's group has its own account; 21's lists two; 22's allows every consumption account.
    erp.Insert("KODRU_MAT.GRUPO", {{"CODIGO_FAMILIA", 1}, {"CODIGO_GRUPO", 20}, {"CODIGO_EMPENHO", 3002}});
    erp.Insert("KODRU_MAT.GRUPO", {{"CODIGO_FAMILIA", 1}, {"CODIGO_GRUPO", 21}});
    for (int c : {3001, 3003}) erp.Insert("KODRU_MAT.GRUPO_OBJETO_EMPENHO", {{"CODIGO_FAMILIA", 1}, {"CODIGO_GRUPO", 21}, {"CODIGO_EMPENHO", c}});
    erp.Insert("KODRU_MAT.GRUPO", {{"CODIGO_FAMILIA", 1}, {"CODIGO_GRUPO", 22}, {"PERMITE_TODAS_CONTAS_CONSUMO", 1}});
    // Each product is tried with the list its group allows; the last account of the list is picked
    // and must land in the new line, which is then cancelled so that the next product starts
    // afresh.
    for (auto [produto, contas] : {std::pair<const char*, std::vector<std::string>>{"20", {"3002"}},
                                   {"21", {"3001", "3003"}},
                                   {"22", {"3001", "3002", "3003"}}}) {
        SCOPED_TRACE(produto);
        Linha(produto);
        f->RxMDistribuicaoCusto->SetFiltered(false);
        f->RxMDistribuicaoCusto->Append();
        Pesquisa(contas, contas.back());
        f->BotaoDistribuicao("CodigoContaContabil");
        EXPECT_EQ(f->RxMDistribuicaoCusto->FieldByName("CodigoContaContabil")->AsString(), contas.back());
        f->RxMDistribuicaoCusto->Cancel();
    }
    // The user's cost objects; an account of several cost objects offers only its own.
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 5}, {"USERNAME", erp.User()}});
    // The link to employee 5, whose user name is the session's, is what makes an object offered;
    // 700, added below without one, appears in neither list.
    for (int o : {600, 601, 602}) {
        erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", o}, {"DESCRICAO", "OC " + std::to_string(o)}, {"ATIVO", 1}});
        erp.Insert("KODRU_GER.OBJETO_CUSTO_FUNCIONARIO", {{"CODIGO_OBJETO_CUSTO", o}, {"CODIGO_FUNCIONARIO", 5}});
    }
    erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 700}, {"DESCRICAO", "De outro"}, {"ATIVO", 1}});
    // 13001 is the chart code of account 3001. With these two links the list shrinks from 600, 601
    // and 602 to 601 and 602 once that account is in the line.
    for (int o : {601, 602}) erp.Insert("KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO", {{"CODIGO_CONTA_CONTABIL", 13001}, {"CODIGO_OBJETO_CUSTO", o}});
    f->RxMDistribuicaoCusto->Append();
    Pesquisa({"600", "601", "602"}, "");
    EXPECT_EQ(f->MontaPesquisa(9), "");
    f->RxMDistribuicaoCusto->FieldByName("CodigoContaContabil")->SetAsFloat(3001);
    Pesquisa({"601", "602"}, "602");
    f->BotaoDistribuicao("CodigoObjetoCusto");
    EXPECT_EQ(f->RxMDistribuicaoCusto->FieldByName("ObjetoCusto")->AsString(), "OC 602");
}

// ---------------------------------------------------------------- header: category steps and DANFE

TEST_F(PedidosRateio, ConfirmingACategorySetsTheColumnsItDecides) {
    // Category 6 uses box quantities and trip expenses, 7 neither; confirming one after the other
    // shows the columns being switched on and off again.
    erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 6}, {"DESCRICAO", "Devolução"}, {"DEVOLUCAO", 1},
                                                     {"ATIVA", 1}, {"UTILIZA_PERMISSAO_USUARIO", 0},
                                                     {"UTILIZA_QUANTIDADE_CAIXA", 1}, {"UTILIZA_DESPESA_VIAGEM", 1}});
    erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 7}, {"DESCRICAO", "Compra"},
                                                     {"ATIVA", 1}, {"UTILIZA_PERMISSAO_USUARIO", 0}});
    // 020 has a reduction type and 000 has none. The reduction column is shown when an item's ICMS
    // situation has one, so the item is changed from 020 to 000 between the two confirmations.
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "020"}, {"CODIGO_TIPO_TRIBUTACAO", 1}, {"CODIGO_TIPO_REDUCAO", 1}});
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"CODIGO_TIPO_TRIBUTACAO", 1}});
    Linha("20");
    TDataSet* d = f->RxMemoryData;
    d->Edit();
    d->FieldByName("IcmsDe")->SetAsString("020");
    d->Post();
    f->old_Categoria = 6;  // mapped before: only the form follows the category
    // These columns are found by component name at run time, so a renamed column shows up when the
    // test runs and not when it is compiled.
    auto coluna = [&](const char* n) { return static_cast<TcxGridDBBandedColumn*>(f->FindComponent(n)); };
    auto confirma = [&](const char* categoria) {
        f->edt_CategoriaEntrada->SetText(categoria);
        f->edt_CategoriaEntradaExit(f->edt_CategoriaEntrada);
    };
    // A missing entry date is one thing that brings up lbPreenchimento; further down, category 0
    // with the date filled in does it too.
    f->edt_Data->SetEditValue(Variant::Null());
    confirma("6");
    EXPECT_TRUE(f->lbPreenchimento->Visible());  // no entry date yet
    EXPECT_TRUE(coluna("cxGrid1DBBandedTableView1QtdeCxPc")->Visible());
    EXPECT_TRUE(coluna("cxGrid1DBBandedTableView1QuantidadeConvertida")->Options.Editing);
    EXPECT_TRUE(f->cxGrid1DBBandedTableView1ReducaoIcms->Visible());
    EXPECT_FALSE(f->cxGrid5DBValor->Options.Editing);  // trip expenses: lines only in their editor
    f->edt_Data->SetDate(EncodeDate(2024, 3, 15));
    d->Edit();
    d->FieldByName("IcmsDe")->SetAsString("000");
    d->Post();
    confirma("7");
    EXPECT_FALSE(f->lbPreenchimento->Visible());
    EXPECT_EQ(f->lblCategoria->Caption(), "Compra");
    EXPECT_FALSE(coluna("cxGrid1DBBandedTableView1QtdeCxPc")->Visible());
    EXPECT_FALSE(coluna("cxGrid1DBBandedTableView1QuantidadeCompra")->Options.Editing);
    EXPECT_FALSE(f->cxGrid1DBBandedTableView1ReducaoIcms->Visible());
    EXPECT_TRUE(f->cxGrid5DBValor->Options.Editing);
    // Category 0 raises nothing and clears the description; with items in the grid it still
    // empties the category's lists and shows its panels again (the last category read's).
    Ordem(2024, 18, 0);
    EXPECT_EQ(f->Memo_OrdemCompra->Lines()->Text(), "2024/18\r\n");
    // Hidden by hand, so that finding it visible afterwards proves category 0 showed it again.
    f->gbOrdemCompra->SetVisible(false);
    confirma("0");
    EXPECT_EQ(f->lblCategoria->Caption(), "");
    EXPECT_TRUE(f->lbPreenchimento->Visible());
    EXPECT_TRUE(f->RxMemoryOrdemCompra->IsEmpty());
    EXPECT_EQ(f->Memo_OrdemCompra->Lines()->Count(), 0);
    EXPECT_TRUE(f->gbOrdemCompra->Visible());
    // An unknown one is the error itself, for the caller to show or log.
    f->edt_CategoriaEntrada->SetText("99");
    EXPECT_THROW(f->edt_CategoriaEntradaExit(f->edt_CategoriaEntrada), Exception);
}

TEST_F(PedidosRateio, TheDanfeIsFetchedFromTheServiceAndOpenedFromItsCopy) {
    const std::string chave = "35240307361529000180550010000482131309172646";
    // Started before the parameters are stored, because the port it listens on goes into
    // XML_PORTA.
    vs::fakes::ManagerApiFake manager;
    manager.Start();
    erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"XML_HOST", "http://127.0.0.1"}, {"XML_PORTA", manager.Port()},
                                        {"XML_USUARIO", "imp"}, {"XML_SENHA", "s3nha"}});
    // The form holds the key with the NFe prefix; the service knows the document, and the local
    // copy is named, by the 44 digits alone.
    f->ChaveAcessoNFe = "NFe" + chave;
    static constexpr char kInicio[] = "%PDF-1.4\n\0\xff binary|";  // a NUL and a high byte inside
    // The length is passed because the text has a NUL inside, where a plain C string would end;
    // sizeof counts the closing NUL, hence the minus one.
    const std::string pdf = std::string(kInicio, sizeof kInicio - 1) + "%%EOF";
    // Runs the preview and expects a refusal with this exact message. ADD_FAILURE marks the case
    // in which nothing is thrown and lets the test go on.
    auto falha = [&](const std::string& esperado) {
        try {
            f->btnPreviewClick(f->btnPreview);
            ADD_FAILURE() << "no refusal";
        } catch (Exception& e) {
            EXPECT_EQ(e.Message, esperado);
        }
    };
    // An address of another host is never followed; a reply that is no PDF is refused.
    manager.Danfe(chave, pdf, "http://192.0.2.7/danfe.exe");
    falha("O serviço não informou o endereço do DANFE do documento " + chave + ".");
    manager.Danfe(chave, "<html>erro</html>");
    falha("O serviço não devolveu o DANFE do documento " + chave + " em PDF.");
    EXPECT_TRUE(ui.ShellRequests().empty());
    manager.Danfe(chave, pdf);
    f->btnPreviewClick(f->btnPreview);
    ASSERT_EQ(ui.ShellRequests().size(), 1u);
    const std::string arquivo = ui.ShellRequests()[0].File;
    EXPECT_EQ(std::filesystem::path(arquivo).filename().string(), chave + ".pdf");
    std::ifstream in(arquivo, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), pdf);  // the bytes as served
    manager.Stop();
}

// Six rows go through the colour rule, and the panels are checked after each. A red row comes with
// a message in pnlDocRefNaoEncontrado, a blue one shows the other panel, and an ordinary one shows
// neither.
TEST_F(PedidosRateio, ReferencedDocumentsOfACTeWarnByTheirState) {
    TDataSet* d = f->RxMemoryDocRelacionados;
    d->Open();
    struct TCaso {
        int naoEncontrada;
        const char *tipo, *situacao;
        TColor cor;
        const char* texto;
    };
    const TCaso casos[] = {
        {1, "Não Encon.", "", clRed, "Documento Referenciado não encontrado"},
        {1, "Entrada", "F", clRed, "Documento referenciado não encontrado em Notas Entrada ou a Nota de Entrada não está fechada"},
        {0, "Entrada", "A", clRed, "Documento referenciado não encontrado em Notas Entrada ou a Nota de Entrada não está fechada"},
        {0, "Saída", "C", clBlue, nullptr},
        {0, "Entrada", "F", clWindowText, nullptr},
        {0, "Saída", "I", clWindowText, nullptr},
    };
    // The rule reads this global to know what is being imported, so the same rows can be tried as
    // CTe and, at the end, as NFe.
    vTipoDocumentoXML = "CTe";
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + "/" + c.situacao);
        // Hidden before each case; otherwise a panel opened by the case before could pass for this
        // one's.
        f->pnlDocRefNaoEncontrado->SetVisible(false);
        f->pnlDocRefNaoEncontradoSaida->SetVisible(false);
        d->Append();
        d->FieldByName("NotaNaoEncontrada")->SetAsInteger(c.naoEncontrada);
        d->FieldByName("tipo_doc")->SetAsString(c.tipo);
        d->FieldByName("situacao")->SetAsString(c.situacao);
        d->Post();
        // The call does more than return a colour: it also sets the panels and the message for the
        // current row, so it has to come before the checks below.
        EXPECT_EQ(f->CorDocumentoReferenciado(), c.cor);
        EXPECT_EQ(f->pnlDocRefNaoEncontrado->Visible(), c.texto != nullptr);
        if (c.texto) {
            EXPECT_EQ(f->lbDocRefNaoEncontrado->Caption(), c.texto);
        }
        EXPECT_EQ(f->pnlDocRefNaoEncontradoSaida->Visible(), c.cor == clBlue);
    }
    // An NF-e's rows draw as they are.
    vTipoDocumentoXML = "NFe";
    d->First();
    EXPECT_EQ(f->CorDocumentoReferenciado(), clWindowText);
}

// The freight is split by the value of the referenced invoice's items, and each part goes to the
// stock account of its item's group. That account is stored as a chart code and lands in the cost
// line as the account number.
TEST_F(PedidosRateio, FreightTakesTheStockAccountsOfTheReferencedInvoicesGroups) {
    erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 8}, {"DESCRICAO", "Frete"}, {"FRETE", 1},
                                                     {"OBTER_CONTA_DOC_REFERENCIADO", 1}});
    // Two groups of one number in two families: the family tells their accounts apart.
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET CODIGO_FAMILIA = 1, CODIGO_GRUPO = 5 WHERE CODIGO_MATERIAL = 20");
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET CODIGO_FAMILIA = 2, CODIGO_GRUPO = 5 WHERE CODIGO_MATERIAL = 21");
    // Both groups share expense account 13003, which must not appear: the lines carry 3001 and
    // 3002, the account numbers behind stock accounts 13001 and 13002.
    for (auto [familia, conta] : {std::pair{1, 13001}, {2, 13002}})
        erp.Insert("KODRU_MAT.GRUPO_CONTA_CONTABIL", {{"CODIGO_EMPRESA", 1}, {"CODIGO_FAMILIA", familia}, {"CODIGO_GRUPO", 5},
                                                      {"CONTA_ESTOQUE", conta}, {"CONTA_DESPESA_ESTOQUE", 13003}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 70}, {"CODIGO_EMPRESA", 1}, {"VALOR_TOTAL", 3000}});
    // 1000 and 2000 of 3000 are one third and two thirds, so a freight of 100 gives 33.33 and
    // 66.67.
    for (auto [item, material, valor] : {std::tuple{1, 20, 1000.0}, {2, 21, 2000.0}})
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", item}, {"SEQUENCIAL_NOTA_ENTRADA", 70},
                                              {"CODIGO_MATERIAL", material}, {"VALOR_TOTAL", valor}});
    f->q_CategoriaEntrada->Close();
    f->q_CategoriaEntrada->ParamByName("sequencial_categoria_entrada")->SetAsFloat(8);
    f->q_CategoriaEntrada->Open();
    TDataSet* r = f->RxMemoryDocRelacionados;
    r->Open();
    r->Append();
    r->FieldByName("tipo_doc")->SetAsString("Entrada");
    r->FieldByName("sequencial_nota")->SetAsFloat(70);
    r->Post();
    Linha("20", 100);
    f->GeraDistribuicaoFrete();
    EXPECT_EQ(ValoresDistribuicao(), (std::vector<double>{33.33, 66.67}));
    std::vector<double> contas;
    for (f->RxMDistribuicaoCusto->First(); !f->RxMDistribuicaoCusto->Eof(); f->RxMDistribuicaoCusto->Next())
        contas.push_back(f->RxMDistribuicaoCusto->FieldByName("CodigoContaContabil")->AsFloat());
    EXPECT_EQ(contas, (std::vector<double>{3001, 3002}));
}

TEST_F(PedidosRateio, TheDivergenceReportListsTheCompanysDivergencesOfToday) {
    // The report takes today from this clock, so a fixed date makes the rows of the 15th the
    // current ones whatever day the test runs.
    vs::clock::Set(EncodeDateTime(2026, 12, 15, 10, 30, 0, 0));
    erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "Outra"}});
    erp.Insert("KODRU_MAT.DIVERGENCIAS_SEFAZ", {{"CODIGO_RETORNO_SEFAZ", 539}, {"DESCRICAO_SEFAZ", "Duplicidade de NF-e"}});
    erp.Insert("KODRU_MAT.DIVERGENCIAS_SEFAZ", {{"CODIGO_RETORNO_SEFAZ", 217}, {"DESCRICAO_SEFAZ", "NF-e não consta na base"}});
    // Just the first row meets both conditions. The second is of company 1 but of the day before,
    // the third of the right day but of company 2; both carry code 217, so its description must
    // not turn up in the report.
    const struct {
        int empresa, dia, codigo;
        const char* chave;
    } linhas[] = {{1, 15, 539, "35261218734205000166550010000314571528164932"},
                  {1, 14, 217, "35261218734205000166550010000314581528164937"},
                  {2, 15, 217, "35261218734205000166550010000314591528164930"}};
    for (const auto& l : linhas)
        erp.Insert("KODRU_MAT.DIVERGENCIA_XML", {{"DATA_IMPORTACAO", Variant(EncodeDate(2026, 12, l.dia))}, {"USUARIO_IMPORTACAO", "FISCAL1"},
                                                 {"CHAVE_NFE", l.chave}, {"CODIGO_EMPRESA", l.empresa}, {"CODIGO_RETORNO_SEFAZ", l.codigo}});
    // Prints and checks in one go. The pages are read while the preview is open, inside the modal
    // handler, which then closes it; B_NovoClick is what starts the report.
    auto imprime = [&](const std::function<void(const std::string&, const TReportPage&)>& confere) {
        ui.ExpectModal<TF_Preview>([&](TF_Preview& p) {
            const auto& paginas = f->ppRDivergencia->Pages();
            ASSERT_EQ(paginas.size(), 1u);
            confere(paginas[0].Text(), paginas[0]);
            p.SetModalResult(mrOk);
        });
        f->B_NovoClick(f->B_Novo);
    };
    imprime([&](const std::string& texto, const TReportPage& pagina) {
        EXPECT_NE(texto.find("RELATÓRIO DE DIVERGENCIAS DA IMPORTAÇÃO DO XML DA NFe - ENTRADA"), std::string::npos) << texto;
        EXPECT_NE(texto.find("Frigorífico Sul"), std::string::npos);
        EXPECT_NE(texto.find("Duplicidade de NF-e"), std::string::npos);
        EXPECT_NE(texto.find("35261218734205000166550010000314571528164932"), std::string::npos);
        EXPECT_EQ(texto.find("não consta"), std::string::npos) << texto;  // another day, another company
        EXPECT_NE(texto.find("Sistemas Corporativos - KODRU"), std::string::npos);
        ASSERT_NE(pagina.Find("ppLabel2"), nullptr);
        EXPECT_EQ(pagina.Find("ppLabel2")->Text, "Usuário: " + UsuarioAtual());
    });
    // A day without divergences still shows its header and footer.
    vs::clock::Set(EncodeDateTime(2026, 12, 16, 8, 0, 0, 0));
    // No row is dated the 16th, yet a page is still made: imprime asserts exactly one.
    imprime([&](const std::string& texto, const TReportPage&) {
        EXPECT_NE(texto.find("Chave NFe"), std::string::npos);
        EXPECT_NE(texto.find("Emissão:"), std::string::npos);
        EXPECT_EQ(texto.find("Duplicidade"), std::string::npos);
    });
}

TEST_F(PedidosRateio, AnOrderIsPickedAmongTheIssuersOpenOrders) {
    PesquisaGlobal pesquisa;
    // The issuer is a branch: its head office, a sister branch and itself are one supplier group.
    EmitenteEDolar({{102, "22333444000236", matriz}, {103, "99888777000166", ""}});
    struct TOrdem {
        int numero, fornecedor, empresa;
        const char* aprovado;
        bool baixada;
        int indice;
    };
    // Orders 1 and 2 are the two to be offered. The others each fail on one point: 3 is of a
    // supplier outside the group, 4 is settled, 5 is not approved and 6 is of company 2.
    for (const TOrdem& o : {TOrdem{1, 100, 1, "S", false, 2}, {2, 102, 1, "S", false, 0}, {3, 103, 1, "S", false, 0},
                            {4, 101, 1, "S", true, 0}, {5, 100, 1, "N", false, 0}, {6, 101, 2, "S", false, 0}}) {
        erp.Insert("KODRU_MAT.ORDEM_COMPRA",
                   {{"CODIGO_EMPRESA", o.empresa}, {"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", o.numero},
                    {"NUMERO_ORDEM", "2024/" + std::to_string(o.numero)}, {"CODIGO_FORNECEDOR", o.fornecedor}, {"APROVADO", o.aprovado},
                    {"ENVIADA", 1}, {"VALOR_TOTAL", 100}, {"CODIGO_EMPENHO", 3000 + o.numero},
                    {"DATA_BAIXA", o.baixada ? Variant(EncodeDate(2024, 3, 2)) : Variant::Null()},
                    {"CODIGO_INDICE", o.indice ? Variant(o.indice) : Variant::Null()},
                    {"ANO_PROCESSO_COMPRA", o.numero == 1 ? Variant(2024) : Variant::Null()},
                    {"NUMERO_PROCESSO_COMPRA", o.numero == 1 ? Variant(9) : Variant::Null()}});
        // 10 ordered, 4 received at 5.00; a second item of the order fully received.
        erp.Insert("KODRU_MAT.ITEM_COMPRA", {{"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", o.numero}, {"CODIGO_MATERIAL", 20},
                                             {"QUANTIDADE", 10}, {"QUANTIDADE_RECEBIDA", 4}, {"VALOR_UNITARIO", 5}, {"APROVADO", 1}});
        // Nothing is left of this item, 2 of 2 received, so its 20.00 a unit must not add to the
        // pending value.
        erp.Insert("KODRU_MAT.ITEM_COMPRA", {{"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", o.numero}, {"CODIGO_MATERIAL", 21},
                                             {"QUANTIDADE", 2}, {"QUANTIDADE_RECEBIDA", 2}, {"VALOR_UNITARIO", 20}, {"APROVADO", 1}});
    }
    // Order 1's process chose the supplier's offer at 28/56 days.
    erp.Insert("KODRU_MAT.CONDICAO_PAGAMENTO_COMPRA", {{"ID_CONDICAO_PAGAMENTO_COMPRA", 3}, {"DESCRICAO", "28/56 DDL"}});
    erp.Insert("KODRU_MAT.COTACAO_COMPRA", {{"ID_COTACAO_COMPRA", 1}, {"ANO_PROCESSO_COMPRA", 2024}, {"NUMERO_PROCESSO_COMPRA", 9}});
    for (auto [fornecedor, condicao] : {std::pair{100, 3}, {103, 99}})
        erp.Insert("KODRU_MAT.COTACAO_COMPRA_FORNECEDOR",
                   {{"ID_COTACAO_COMPRA", 1}, {"CODIGO_FORNECEDOR", fornecedor}, {"ID_CONDICAO_PAGAMENTO_COMPRA", condicao}});
    // The issuer is identified by the branch's number; the shared head office then leads to 102,
    // whose order 2 is offered as well.
    f->CNPJEmitente = filial;
    f->edt_Data->SetDate(EncodeDate(2024, 3, 15));
    // Opens the pick, checks its rows and then either cancels, for a null documento, or takes the
    // order with that document number. The checks run at each of the three calls, so they also
    // show that an order already listed is offered again.
    auto escolhe = [&](const char* documento) {
        ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& d) {
            TDataSet* q = d.Query;
            std::vector<std::string> ordens;
            for (q->First(); !q->Eof(); q->Next()) ordens.push_back(q->FieldByName("Ordem Compra")->AsString());
            EXPECT_EQ(ordens, (std::vector<std::string>{"2024/1", "2024/2"}));
            ASSERT_TRUE(q->Locate("Documento", Variant("2024/1"), {}));
            // Valued in the order's currency on the entry date; pending: 6 left at 5.00.
            EXPECT_EQ(Trim(q->FieldByName("Valor")->AsString()), "500,00");
            // 10 less 4 received is 6, which at 5.00 makes 30.00 dollars, and at 5.00 to the
            // dollar 150.00. The order's total of 100 becomes 500.00 in the same way.
            EXPECT_EQ(Trim(q->FieldByName("Vr.Pendente")->AsString()), "150,00");
            EXPECT_EQ(q->FieldByName("Índice")->AsString(), "DÓLAR");
            EXPECT_EQ(q->FieldByName("Processo Compra")->AsString(), "2024/9");
            if (!documento) {
                user::Click(d.B_Cancela);
                return;
            }
            ASSERT_TRUE(q->Locate("Documento", Variant(documento), {}));
            user::Click(d.B_OK);
        });
        f->b_add_ordem->Click();
    };
    escolhe(nullptr);
    EXPECT_TRUE(f->RxMemoryOrdemCompra->IsEmpty());
    escolhe("2024/1");
    escolhe("2024/2");
    TDataSet* o = f->RxMemoryOrdemCompra;
    ASSERT_EQ(o->RecordCount(), 2);
    o->First();
    EXPECT_EQ(o->FieldByName("CODIGO_EMPENHO")->AsInteger(), 3001);
    // The term comes from the offer of supplier 100 in process 2024/9; order 2 has no process and
    // gets an empty text.
    EXPECT_EQ(o->FieldByName("PRAZO_PAGAMENTO")->AsString(), "28/56 DDL");
    o->Next();
    EXPECT_EQ(o->FieldByName("CODIGO_EMPENHO")->AsInteger(), 3002);
    EXPECT_TRUE(o->FieldByName("PRAZO_PAGAMENTO")->AsString().empty());
    EXPECT_EQ(f->Memo_OrdemCompra->Lines()->Text(), "2024/1\r\n2024/2\r\n");
}

TEST_F(Laterais, ATitlesSupplierIsLookedUpFromItsColumn) {
    for (auto [codigo, nome] : {std::pair{100, "Transportes Rio"}, {200, "Frete Sul"}})
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", codigo}, {"RAZAO_SOCIAL", nome}});
    TDataSet* t = f->RxMTitulos;
    t->Open();
    t->Append();
    t->FieldByName("Valor")->SetAsFloat(10);
    t->Post();
    auto* coluna = static_cast<TcxGridDBColumn*>(f->FindComponent("cxGrid2DBTableView1Fornedeor"));
    ASSERT_NE(coluna, nullptr);
    EXPECT_EQ(coluna->Caption(), "Fornecedor");
    EXPECT_FALSE(static_cast<TcxGridDBColumn*>(f->FindComponent("cxGrid2DBTableView1RazaoSocial"))->Options.Editing);
    // Only the grid's own button asks; a cancelled look-up changes nothing.
    f->cxGrid2DBTableView1FornedeorPropertiesButtonClick(f);
    // Announced after the call that has the form as its sender, so that call has to return without
    // opening a look-up.
    Pesquisa({"100", "200"}, "");
    f->cxGrid2DBTableView1FornedeorPropertiesButtonClick(f->cxGrid2DBTableView1);
    EXPECT_TRUE(t->FieldByName("Fornecedor")->AsString().empty());
    Pesquisa({"100", "200"}, "200");
    f->cxGrid2DBTableView1FornedeorPropertiesButtonClick(f->cxGrid2DBTableView1);
    EXPECT_EQ(t->FieldByName("Fornecedor")->AsString(), "200");
    EXPECT_EQ(t->FieldByName("RazaoSocial")->AsString(), "Frete Sul");
    // An unknown code is refused by name.
    EXPECT_THROW(t->FieldByName("Fornecedor")->SetAsFloat(999), Exception);
}

// The query for referenced keys also searches the producers' invoices, but takes one when the
// cattle order behind it has freight type C, not F, and no document refers to it yet. The two
// orders differ in freight type, so each condition is tried on its own.
TEST_F(PedidosRateio, AReferencedKeyFindsTheProducerInvoiceOfACattlePurchaseWhoseFreightIsOurs) {
    const std::string chaveC = "41240312345678000190550010000012341000012344", chaveF = "41240312345678000190550010000012351000012350";
    for (auto [ordem, frete] : {std::pair{1, "C"}, {2, "F"}})
        erp.Insert("KODRU_PEC.ORDEM_COMPRA_GADO", {{"ID_ORDEM_COMPRA_GADO", ordem}, {"TIPO_FRETE", frete}});
    for (auto [id, ordem, chave] : {std::tuple{10, 1, chaveC}, {11, 2, chaveF}})
        erp.Insert("KODRU_PEC.NOTA_FISCAL_PRODUTOR", {{"ID_NOTA_FISCAL_PRODUTOR", id}, {"ID_ORDEM_COMPRA_GADO", ordem}, {"CHAVE_ACESSO", chave},
                                                      {"NUMERO_NOTA_FISCAL", "1234"}, {"SERIE", "1"}, {"ESPECIE", "NFP"},
                                                      {"DATA_EMISSAO", Variant(EncodeDate(2024, 3, 10))}, {"VALOR_TOTAL", 84000.0}});
    // Closes, binds and reopens the form's one query. The pointer returned is the same each time,
    // so a result has to be read before the next call replaces it.
    auto busca = [&](const std::string& chave) {
        TQuery* q = f->Q_BuscaNotaEntradaSaida;
        q->Close();
        q->ParamByName("CHAVE")->SetAsString(chave);
        q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(1);
        q->Open();
        return q;
    };
    TQuery* q = busca(chaveC);
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("TIPO_DOC")->AsString(), "Produtor");
    EXPECT_EQ(q->FieldByName("SEQUENCIAL_NOTA")->AsInteger(), 10);
    EXPECT_EQ(q->FieldByName("DATA_EMISSAO")->AsString(), "10/03/2024");
    EXPECT_EQ(q->FieldByName("CODIGO_MODELO_DOCUMENTO")->AsString(), "55");
    EXPECT_TRUE(busca(chaveF)->IsEmpty());  // the seller pays that freight
    // Once another document refers to it, it is taken.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS", {{"ID_NOTA_ENTRADA_DOCUMENTOS", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 5},
                                                     {"ID_NOTA_FISCAL_PRODUTOR", 10}, {"TIPO", "R"}});
    EXPECT_TRUE(busca(chaveC)->IsEmpty());
}

// Generation 2 apportions an order's cost in four terms, each share rounded on its own: value,
// less discount, plus expenses and freight (the IPI stays with the item).
TEST_F(PedidosRateio, TheSecondGenerationApportionsInFourRoundedTerms) {
    SegundaGeracao();
    TresSolicitacoes();
    f->RxMDistribuicaoCusto->EmptyTable();
    // The third generation gives 509.00, 305.40 and 203.60 for the same data; the differences of
    // 10.00, 6.00 and 4.00 are the shares of the IPI.
    f->RateiaCustoItensOrdemCompra();
    // 50 %: 500.00 - 5.00 + 1.50 + 2.50; 30 %: 300.00 - 3.00 + 0.90 + 1.50; 20 %: 200.00 - 2.00 + 0.60 + 1.00.
    EXPECT_EQ(ValoresDistribuicao(), (std::vector<double>{499.00, 299.40, 199.60}));
}

// Generation 2 offers the issuer's open orders valued by their price index on the entry date and
// adds the one picked by its document number.
TEST_F(PedidosRateio, TheSecondGenerationPicksAnOrderByItsDocument) {
    SegundaGeracao();
    PesquisaGlobal pesquisa;
    EmitenteEDolar();
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET CODIGO_FAMILIA = 1, CODIGO_GRUPO = 4");
    erp.Insert("KODRU_MAT.GRUPO", {{"CODIGO_FAMILIA", 1}, {"CODIGO_GRUPO", 4}, {"DESCRICAO", "EMBALAGENS"}});
    erp.Insert("KODRU_MAT.PROCESSO_COMPRA", {{"ANO_PROCESSO", 2024}, {"NUMERO_PROCESSO", 9}});
    // Order 1 of the branch and order 2 of its head office; order 3 is already received in full.
    for (auto [numero, fornecedor, recebida] : {std::tuple{1, 100, 4}, {2, 101, 0}, {3, 100, 10}}) {
        // The document number, OC-1, is unlike the order key 2024/1: the row is found by the first
        // and the memo shows the second. Received quantities of 4, 0 and 10 out of 10 leave order
        // 3 with nothing pending, and it is not offered.
        erp.Insert("KODRU_MAT.ORDEM_COMPRA",
                   {{"CODIGO_EMPRESA", 1}, {"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", numero},
                    {"NUMERO_ORDEM", "OC-" + std::to_string(numero)}, {"CODIGO_FORNECEDOR", fornecedor}, {"APROVADO", "S"},
                    {"ENVIADA", 1}, {"VALOR_TOTAL", 100}, {"CODIGO_INDICE", 2}, {"CODIGO_EMPENHO", 3000 + numero},
                    {"ANO_PROCESSO_COMPRA", numero == 1 ? Variant(2024) : Variant::Null()},
                    {"NUMERO_PROCESSO_COMPRA", numero == 1 ? Variant(9) : Variant::Null()}});
        erp.Insert("KODRU_MAT.ITEM_COMPRA", {{"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", numero}, {"CODIGO_MATERIAL", 20},
                                             {"QUANTIDADE", 10}, {"QUANTIDADE_RECEBIDA", recebida}, {"VALOR_UNITARIO", 5}, {"APROVADO", 1}});
    }
    f->CNPJEmitente = filial;
    f->edt_Data->SetDate(EncodeDate(2024, 3, 15));
    ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& d) {
        EXPECT_EQ(d.ResultField, 2);
        EXPECT_EQ(d.Width(), 750);
        TDataSet* q = d.Query;
        std::vector<std::string> ordens;
        for (q->First(); !q->Eof(); q->Next()) ordens.push_back(q->FieldByName("Ordem Compra")->AsString());
        // Sorted before comparing, so the order of the rows is not part of this test, unlike that
        // of the third generation.
        std::sort(ordens.begin(), ordens.end());
        EXPECT_EQ(ordens, (std::vector<std::string>{"2024/1", "2024/2"}));
        ASSERT_TRUE(q->Locate("Documento", Variant("OC-1"), {}));
        // 100.00 at 5.00 the dollar; 6 pending at 5.00, converted the same way.
        EXPECT_EQ(Trim(q->FieldByName("Valor")->AsString()), "500,00");
        EXPECT_EQ(Trim(q->FieldByName("Vr.Pendente")->AsString()), "150,00");
        EXPECT_EQ(q->FieldByName("Processo Compra")->AsString(), "2024/9");
        user::Click(d.B_OK);
    });
    f->b_add_ordem->Click();
    EXPECT_EQ(f->Memo_OrdemCompra->Lines()->Text(), "2024/1\r\n");
    EXPECT_EQ(f->RxMemoryOrdemCompra->FieldByName("CODIGO_EMPENHO")->AsInteger(), 3001);
}

// Generation 2 opens the refusals of its account, cost-object and title-supplier rules with " - ".
TEST_F(PedidosRateio, TheSecondGenerationOpensItsRefusalsWithADash) {
    SegundaGeracao();
    TDataSet* r = f->RxMDistribuicaoCusto;
    // A line in insert state is needed before a field can be assigned; Cancel drops it after the
    // two refusals.
    r->Append();
    ui.ExpectMessage(" - Conta Contábil não existe!").Type(mtInformation).Caption("Distribuição de Custo");
    EXPECT_THROW(r->FieldByName("CodigoContaContabil")->SetAsFloat(4999), EAbort);
    ui.ExpectMessage(" - Objeto de Custo não existe!").Type(mtInformation).Caption("Distribuição de Custo");
    EXPECT_THROW(r->FieldByName("CodigoObjetoCusto")->SetAsString("88"), EAbort);
    r->Cancel();
    TDataSet* t = f->RxMTitulos;
    t->Open();
    t->Append();
    // The titles' rule refuses in its own box.
    ui.ExpectMessage(" - Fornecedor não existe!").Type(mtInformation).Caption("Títulos");
    EXPECT_THROW(t->FieldByName("Fornecedor")->SetAsFloat(999), EAbort);
    t->Cancel();
}

// Generation 2 takes a material's cost lines from the requests behind the listed orders' items,
// each its share of the material's ordered value in four rounded terms; a second time adds
// nothing; an order item without a request brings account 0, which the account rule refuses.
TEST_F(PedidosRateio, TheSecondGenerationApportionsAMaterialByTheRequestsBehindItsOrders) {
    SegundaGeracao();
    TresSolicitacoes();
    f->RxMDistribuicaoCusto->EmptyTable();
    f->RateiaCustoOrdemCompra(22);
    EXPECT_EQ(ValoresDistribuicao(), (std::vector<double>{499.00, 299.40, 199.60}));
    f->RxMDistribuicaoCusto->First();
    EXPECT_EQ(f->RxMDistribuicaoCusto->FieldByName("CodigoContaContabil")->AsInteger(), 3001);
    EXPECT_EQ(f->RxMDistribuicaoCusto->FieldByName("ContaContabil")->AsString(), "Despesa 3001");
    f->RateiaCustoOrdemCompra(22);
    EXPECT_EQ(ValoresDistribuicao().size(), 3u);

    // Item 13 has no row in SOLICITACAO_COMPRA, unlike 10 to 12. The table is emptied next,
    // because an apportioning that finds its lines in place adds nothing and the refusal would not
    // come.
    ItemOrdem(13, 2024, 17, 22, 250.0, nullptr);
    f->RxMDistribuicaoCusto->EmptyTable();
    ui.ExpectMessage(" - Conta Contábil não existe!").Caption("Distribuição de Custo");
    EXPECT_THROW(f->RateiaCustoOrdemCompra(22), EAbort);
}

// Generation 2's product look-up: without listed orders every active material; with orders, the
// orders' materials that are active besides them (a blocked one is never offered).
TEST_F(PedidosRateio, TheSecondGenerationsProductLookUpOffersActiveMaterialsOnly) {
    SegundaGeracao();
    F_PesquisaGlobal5 = Create<TF_PesquisaGlobal5>(Application);
    // Frees the look-up form and clears the global when the test ends, also after a failed
    // assertion.
    struct Libera {
        ~Libera() {
            F_PesquisaGlobal5->Free();
            F_PesquisaGlobal5 = nullptr;
        }
    } libera;
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET SITUACAO = 'B' WHERE CODIGO_MATERIAL = 21");
    // Announces the look-up, opens it with MontaPesquisa(0) and returns the first column sorted,
    // so the caller compares content and not order. The captures by reference hold because the
    // dialog runs inside this same call. MontaPesquisa has to give back the code that was picked.
    auto oferecidos = [&](const std::string& escolhe) {
        std::vector<std::string> visto;
        ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            for (p.Query->First(); !p.Query->Eof(); p.Query->Next()) visto.push_back(p.Query->Fields[0]->AsString());
            EXPECT_EQ(p.Query->FieldCount(), f->ExistemOrdensListadas() ? 3 : 2);
            p.Query->Locate(p.Query->Fields[0]->FieldName, Variant(escolhe));
            user::Click(p.B_OK);
        });
        EXPECT_EQ(f->MontaPesquisa(0), escolhe);
        std::sort(visto.begin(), visto.end());
        return visto;
    };
    EXPECT_EQ(oferecidos("20"), (std::vector<std::string>{"20", "22"}));
    Ordem(2024, 17, 0);
    ItemOrdem(10, 2024, 17, 21, 100.0, nullptr);
    ItemOrdem(11, 2024, 17, 22, 100.0, nullptr);
    // 20 comes from the active materials though no order has it; 22 appears twice, once from that
    // list and once from its order. 21 is on an order too but stays out, being blocked.
    EXPECT_EQ(oferecidos("22"), (std::vector<std::string>{"20", "22", "22"}));
}
