// The invoice's items query on an ERP database: what each item carries is looked up and shown
// beside it, what it does not carry stays empty, and what belongs to another invoice never
// reaches this one's items.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/data/DBTables.h"
#include "src/invoice_items/ItemEntrada.h"
#include "src/invoice_items/LinhaItem.h"
#include "tests/support/ErpDb.h"

namespace {

class ConsultaItens : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<TDatabase, TComponentFree> db;

    void SetUp() override {
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Sul"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 500}, {"NOME", "Fornecedor SP"}, {"TIPO_ENTIDADE", "J"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 501}, {"NOME", "Marketplace"}, {"TIPO_ENTIDADE", "J"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 502}, {"NOME", "Exporter Ltd"}, {"TIPO_ENTIDADE", "J"}});
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 10}, {"ID_ENTIDADE", 500}, {"RAZAO_SOCIAL", "Fornecedor SP"}});
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 12}, {"ID_ENTIDADE", 502}, {"RAZAO_SOCIAL", "Exporter Ltd"}});
        erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 10}, {"DESCRICAO", "Compra"}});
        for (int nota : {100, 200})
            erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", nota}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 10},
                                                  {"SEQUENCIAL_CATEGORIA_ENTRADA", 10}, {"SITUACAO", "A"},
                                                  {"DATA_ENTRADA", EncodeDate(2025, 1, 15)}});
        erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 3}, {"NOME", "Central"}, {"CODIGO_EMPRESA", 1}});
        erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "KG"}, {"DESCRICAO", "Quilo"}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 7}, {"NOME", "Carne bovina"}, {"CODIGO_UNIDADE_MEDIDA", "KG"}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 8}, {"NOME", "Filme stretch"}, {"CODIGO_UNIDADE_MEDIDA", "KG"}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 9}, {"NOME", "Diesel"}, {"CODIGO_UNIDADE_MEDIDA", "KG"}});

        // Material 7's product ships in a container of the order that came back on invoice 100;
        // material 9's product is a fuel of another invoice.
        erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 70}, {"CODIGO_MATERIAL", 7}, {"DESCRICAO", "Boi"},
                                         {"DESCRICAO_EXPORTACAO", "Frozen beef"}, {"DESCRICAO_FATURAMENTO", "Carne congelada"},
                                         {"CODIGO_PRODUTO_ANP", "111"}, {"INDICE_MISTURA", 12}, {"PRINCIPAL", 1}});
        erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 71}, {"CODIGO_MATERIAL", 7}, {"DESCRICAO", "Boi 2"},
                                         {"CODIGO_PRODUTO_ANP", "222"}, {"INDICE_MISTURA", 40}, {"PRINCIPAL", 0}});
        erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 90}, {"CODIGO_MATERIAL", 9}, {"DESCRICAO", "Diesel S10"},
                                         {"CODIGO_PRODUTO_ANP", "820101034"}, {"INDICE_MISTURA", 14}});
        erp.Insert("KODRU_VEN.COMPOSICAO", {{"SEQUENCIAL_PRODUTO", 70}, {"SEQUENCIAL_PRODUTO_COMPONENTE", 71}});
        erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", 40}, {"SEQUENCIAL_PEDIDO", 77},
                                                        {"OPERACAO", "I"}, {"SEQUENCIAL_NOTA_ENTRADA", 100}});
        erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM",
                   {{"ID_BOLETIM_OCORRENCIA_DEV_ITEM", 41}, {"ID_BOLETIM_OCORRENCIA_DEV", 40}, {"SEQUENCIAL_PRODUTO", 70}});
        erp.Insert("KODRU_VEN.CONTAINER_PRODUTO", {{"ID_CONTAINER_PRODUTO", 42}, {"SEQUENCIAL_PEDIDO", 77}, {"SEQUENCIAL_PRODUTO", 70}});

        // Each invoice's first cost line names its account.
        erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 701}, {"CODIGO_EMPRESA", 1}, {"CONTA", 31}});
        erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 702}, {"CODIGO_EMPRESA", 1}, {"CONTA", 32}});
        erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 703}, {"CODIGO_EMPRESA", 1}, {"CONTA", 33}});
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_CUSTO", {{"ID_NOTA_ENTRADA_CUSTO", 6}, {"SEQUENCIAL_NOTA_ENTRADA", 100}, {"CODIGO_CONTA_CONTABIL", 702}});
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_CUSTO", {{"ID_NOTA_ENTRADA_CUSTO", 5}, {"SEQUENCIAL_NOTA_ENTRADA", 100}, {"CODIGO_CONTA_CONTABIL", 701}});
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_CUSTO", {{"ID_NOTA_ENTRADA_CUSTO", 4}, {"SEQUENCIAL_NOTA_ENTRADA", 200}, {"CODIGO_CONTA_CONTABIL", 703}});

        // What item 900 points at.
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "060"}, {"DESCRICAO", "ICMS cobrado por ST"}});
        erp.Insert("KODRU_FIS.V_REINF_CLASSIFICACAO_SERVICOS", {{"CODIGO", "100000001"}, {"DESCRICAO", "Limpeza"}});
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 60}, {"CODIGO_EMPRESA", 1}, {"NOTA_SAIDA", 4321}});
        erp.Insert("KODRU_FIS.BEM", {{"ID_BEM", 80}, {"CODIGO_BEM", 8001}, {"DESCRICAO", "Câmara fria"}});
        erp.Insert("KODRU_FIS.BEM", {{"ID_BEM", 81}, {"CODIGO_BEM", 8100}, {"DESCRICAO", "Galpão"}});
        erp.Insert("KODRU_FIS.CATEGORIA", {{"ID_CATEGORIA", 3}, {"DESCRICAO", "Máquinas"}, {"CALCULAR_DEPRECIACAO", 1}});
        erp.Insert("KODRU_FIS.MARCA_BEM", {{"ID_MARCA_BEM", 4}, {"CODIGO_MARCA_BEM", 44}, {"DESCRICAO", "Frigomaq"}});
        erp.Insert("KODRU_FIS.MODELO_BEM", {{"ID_MODELO_BEM", 5}, {"ID_MARCA_BEM", 4}, {"CODIGO_MODELO_BEM", 55}, {"DESCRICAO", "FX-2"}});
        erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 6}, {"DESCRICAO", "Abate"}});
        erp.Insert("KODRU_FIS.LOCAL", {{"ID_LOCAL", 7}, {"DESCRICAO", "Sala de cortes"}});
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "SP"}, {"NOME", "São Paulo"}});

        auto item = [&](int id, int nota, int material) {
            erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", id}, {"SEQUENCIAL_NOTA_ENTRADA", nota}, {"CODIGO_EMPRESA", 1},
                                                  {"CODIGO_MATERIAL", material}, {"CODIGO_ALMOXARIFADO", 3}});
        };
        item(900, 100, 7);
        item(901, 100, 8);
        item(950, 200, 9);
        erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET ID_BOLETIM_OCORRENCIA_DEV = 40, IMPRIME_OBS_CST_ICMS_NOTA = '060',"
                 " IMPORT_ID_ENTIDADE_INTER = 501, CODIGO_TIPO_SERVICO = '100000001', SEQUENCIAL_NOTA_SAIDA = 60, ID_BEM = 80,"
                 " ID_CATEGORIA_BEM = 3, ID_MARCA_BEM = 4, ID_MODELO_BEM = 5, CODIGO_OBJETO_CUSTO_BEM = 6, ID_LOCAL_BEM = 7,"
                 " ID_AGREGADO = 81, UF_DESEMBARACO = 'SP', ID_ENTIDADE_EXPORTADOR = 502 WHERE SEQUENCIAL_ITEM_ENTRADA = 900");
        erp.Insert("KODRU_MAT.ITEM_ENTRADA_PROCESSO", {{"ID_ITEM_ENTRADA_PROCESSO", 1}, {"SEQUENCIAL_ITEM_ENTRADA", 900}, {"TIPO", "P"}, {"VALOR", 30}});
        erp.Insert("KODRU_MAT.ITEM_ENTRADA_PROCESSO", {{"ID_ITEM_ENTRADA_PROCESSO", 2}, {"SEQUENCIAL_ITEM_ENTRADA", 900}, {"TIPO", "P"}, {"VALOR", 12.5}});
        erp.Insert("KODRU_MAT.ITEM_ENTRADA_PROCESSO", {{"ID_ITEM_ENTRADA_PROCESSO", 3}, {"SEQUENCIAL_ITEM_ENTRADA", 900}, {"TIPO", "A"}, {"VALOR", 7}});
        erp.Insert("KODRU_MAT.ITEM_ENTRADA_PROCESSO", {{"ID_ITEM_ENTRADA_PROCESSO", 4}, {"SEQUENCIAL_ITEM_ENTRADA", 950}, {"TIPO", "A"}, {"VALOR", 9}});

        session = erp.ConnectPrepared(1);
        db.reset(new TDatabase(nullptr));
        db->SetDatabaseName("Data_Base");
        db->SetHandle(session.get());
    }
    void TearDown() override {
        db.reset();
        session.reset();
    }

    // Each item of the invoice by its id: the named columns as text ("" for null).
    std::map<int, std::map<std::string, std::string>> Itens(int Nota, const std::vector<std::string>& Colunas) {
        std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(SQLConsultaItemEntrada());
        q->ParamByName("sequencial_nota_entrada")->SetAsFloat(Nota);
        q->Open();
        std::map<int, std::map<std::string, std::string>> r;
        for (q->First(); !q->Eof(); q->Next())
            for (const std::string& c : Colunas) {
                TField* f = q->FieldByName(c);
                r[f->DataSet()->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->AsInteger()][c] = f->IsNull() ? "" : f->AsString();
            }
        return r;
    }

    // The items of invoice 100 as the closing's walk (Walk) or a screen reads them, not opened yet.
    static std::unique_ptr<TQuery, TComponentFree> ItensDaNota(bool Walk) {
        std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(Walk ? SQLConsultaItemEntradaFechamento() : SQLConsultaItemEntrada());
        q->CachedUpdates = true;  // as the walk edits its rows
        q->ParamByName("sequencial_nota_entrada")->SetAsFloat(100);
        return q;
    }
    // The open dataset on item Item.
    static bool VaiAoItem(TQuery& q, int Item) {
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName("SEQUENCIAL_ITEM_ENTRADA")->AsInteger() == Item) return true;
        return false;
    }
};

TEST_F(ConsultaItens, EachItemShowsWhatItCarriesAndNothingOfAnotherInvoice) {
    const std::vector<std::string> colunas = {
        "NOME_MATERIAL", "DESC_BOLETIM", "POSSUI_COMPOSICAO", "CODIGO_CONTA_CONTABIL", "CODIGO_PRODUTO_ANP", "DESC_CST_OBS_ICMS",
        "NOME_INTERMEDIADOR", "DESCRICAO_TIPO_SERVICO", "PREV_VALOR_PROCESSO_PRINCIPAL", "PREV_VALOR_PROCESSO_ADICIONAL", "NOTA_REMESSA",
        "INDICE_MISTURA", "CODIGO_BEM", "DESC_CATEGORIA", "CALCULAR_DEPRECIACAO", "CODIGO_MARCA_BEM", "DESC_MARCA_BEM",
        "CODIGO_MODELO_BEM", "DESC_MODELO_BEM", "DESC_OBJETO_CUSTO", "DESC_LOCAL", "CODIGO_AGREGADO", "DESC_AGREGADO",
        "UF_DESEMBARACO_DESCRICAO", "CODIGO_FORNECEDOR_EXPORTADOR", "RAZAO_FORNECEDOR_EXPORTADOR"};
    struct Caso {
        int nota, item;
        std::map<std::string, std::string> esperado;
    };
    const std::vector<Caso> casos = {
        {100, 900, {{"NOME_MATERIAL", "Frozen beef"}, {"DESC_BOLETIM", "Pedido: 77 - Integral"}, {"POSSUI_COMPOSICAO", "1"},
                    {"CODIGO_CONTA_CONTABIL", "31"}, {"CODIGO_PRODUTO_ANP", "222"}, {"DESC_CST_OBS_ICMS", "ICMS cobrado por ST"},
                    {"NOME_INTERMEDIADOR", "Marketplace"}, {"DESCRICAO_TIPO_SERVICO", "Limpeza"},
                    {"PREV_VALOR_PROCESSO_PRINCIPAL", "42,5"}, {"PREV_VALOR_PROCESSO_ADICIONAL", "7"}, {"NOTA_REMESSA", "4321"},
                    {"INDICE_MISTURA", "12"}, {"CODIGO_BEM", "8001"}, {"DESC_CATEGORIA", "Máquinas"}, {"CALCULAR_DEPRECIACAO", "1"},
                    {"CODIGO_MARCA_BEM", "44"}, {"DESC_MARCA_BEM", "Frigomaq"}, {"CODIGO_MODELO_BEM", "55"},
                    {"DESC_MODELO_BEM", "FX-2"}, {"DESC_OBJETO_CUSTO", "Abate"}, {"DESC_LOCAL", "Sala de cortes"},
                    {"CODIGO_AGREGADO", "8100"}, {"DESC_AGREGADO", "Galpão"}, {"UF_DESEMBARACO_DESCRICAO", "São Paulo"},
                    {"CODIGO_FORNECEDOR_EXPORTADOR", "12"}, {"RAZAO_FORNECEDOR_EXPORTADOR", "Exporter Ltd"}}},
        {100, 901, {{"NOME_MATERIAL", "Filme stretch"}, {"POSSUI_COMPOSICAO", "0"}, {"CODIGO_CONTA_CONTABIL", "31"},
                    {"PREV_VALOR_PROCESSO_PRINCIPAL", "0"}, {"PREV_VALOR_PROCESSO_ADICIONAL", "0"}, {"INDICE_MISTURA", "0"}}},
        {200, 950, {{"NOME_MATERIAL", "Diesel"}, {"POSSUI_COMPOSICAO", "0"}, {"CODIGO_CONTA_CONTABIL", "33"},
                    {"CODIGO_PRODUTO_ANP", "820101034"}, {"PREV_VALOR_PROCESSO_PRINCIPAL", "0"},
                    {"PREV_VALOR_PROCESSO_ADICIONAL", "9"}, {"INDICE_MISTURA", "14"}}},
    };
    std::map<int, std::map<int, std::map<std::string, std::string>>> porNota;
    for (int nota : {100, 200}) porNota[nota] = Itens(nota, colunas);
    EXPECT_EQ(porNota[100].size(), 2u);
    EXPECT_EQ(porNota[200].size(), 1u);
    for (const Caso& c : casos) {
        ASSERT_TRUE(porNota[c.nota].count(c.item)) << c.item;
        const auto& linha = porNota[c.nota][c.item];
        for (const std::string& coluna : colunas) {
            auto it = c.esperado.find(coluna);
            EXPECT_EQ(linha.at(coluna), it == c.esperado.end() ? "" : it->second) << "item " << c.item << ", " << coluna;
        }
    }
}

// The closing's walk hears what each row's rules set instead of comparing every column: it
// names the same columns as the comparison of every column, row after row, whatever was set,
// set back to what was read or set on the row before; the field's own handler still runs, and
// is its only handler again afterwards.
TEST_F(ConsultaItens, ChangedColumnsHeardAreThoseEveryColumnsComparisonFinds) {
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(SQLConsultaItemEntradaFechamento());
    q->CachedUpdates = true;  // as the walk edits its rows
    q->ParamByName("sequencial_nota_entrada")->SetAsFloat(100);
    q->Open();
    int proprio = 0;
    q->FieldByName("DETALHES")->OnChange = [&](TField*) { ++proprio; };
    auto nomes = [](const std::vector<const std::string*>& v) {
        std::vector<std::string> r;
        for (const std::string* n : v) r.push_back(*n);
        return r;
    };
    auto tem = [](const std::vector<std::string>& v, const char* c) { return std::find(v.begin(), v.end(), c) != v.end(); };
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, Variant>> poe;  // set on the row, in turn
        std::vector<const char*> escritas, intactas;
    };
    const std::vector<Caso> casos = {
        {"nothing set: the empty amounts are written as 0 (9)", {}, {"QUANTIDADE_CONFERIDA", "MOTREDADREM", "ICMS"},
         {"DETALHES", "CODIGO_ALMOXARIFADO", "NCM"}},
        {"a text set", {{"DETALHES", Variant("Peça 1")}}, {"DETALHES"}, {"CODIGO_ALMOXARIFADO"}},
        {"set to what was read", {{"CODIGO_ALMOXARIFADO", Variant(3.0)}}, {}, {"CODIGO_ALMOXARIFADO", "DETALHES"}},
        {"set and set back", {{"CODIGO_ALMOXARIFADO", Variant(4.0)}, {"CODIGO_ALMOXARIFADO", Variant(3.0)}}, {}, {"CODIGO_ALMOXARIFADO"}},
        {"a rate that another column mirrors", {{"ICMS", Variant(12.0)}}, {"ICMS", "ALIQUOTA_ICMS_NFE"}, {"DETALHES"}},
        {"the row after one with a text set", {}, {}, {"DETALHES"}},
    };
    {
        TColunasAlteradasItem ouvidas(*q, true), todas(*q);
        q->First();
        for (const Caso& c : casos) {
            ouvidas.NovaLinha();
            q->Edit();
            for (const auto& [campo, valor] : c.poe) q->FieldByName(campo)->SetValue(valor);
            const std::vector<std::string> achadas = nomes(ouvidas.DaLinha());
            EXPECT_EQ(achadas, nomes(todas.DaLinha())) << c.nome;
            for (const char* e : c.escritas) EXPECT_TRUE(tem(achadas, e)) << c.nome << ": " << e;
            for (const char* i : c.intactas) EXPECT_FALSE(tem(achadas, i)) << c.nome << ": " << i;
            q->Cancel();
        }
        EXPECT_EQ(proprio, 1);
    }
    q->Edit();
    q->FieldByName("DETALHES")->SetValue(Variant("Peça 2"));
    q->Cancel();
    EXPECT_EQ(proprio, 2);
}

// A column the rows read as 0 when empty (the ICMS relief, the FCP ST) is written by the closing's
// walk, which reads it as stored too, only where what the whole row's update writes differs from
// the stored value: an empty one becomes 0, a stored 0 stays unwritten until a rule sets another
// value. A screen's rows, which read them only as 0, write them always.
TEST_F(ConsultaItens, ColumnsReadAsZeroWhenEmptyAreWrittenByTheWalkOnlyWhereTheStoredValueDiffers) {
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET ALIQUOTA_DESONERACAO = 0, VALOR_DESONERACAO = 0, BASE_CALCULO_FCP_ST = 0,"
             " ALIQUOTA_CALCULO_FCP_ST = 0, VALOR_FCP_ST = 0, BASE_CALCULO_FCP_ST_RET = 0, ALIQUOTA_CALCULO_FCP_ST_RET = 0,"
             " VALOR_FCP_ST_RET = 0 WHERE SEQUENCIAL_ITEM_ENTRADA = 901");
    const std::vector<const char*> zeradas = {"ALIQUOTA_DESONERACAO", "VALOR_DESONERACAO", "BASE_CALCULO_FCP_ST", "ALIQUOTA_CALCULO_FCP_ST",
                                              "VALOR_FCP_ST", "BASE_CALCULO_FCP_ST_RET", "ALIQUOTA_CALCULO_FCP_ST_RET", "VALOR_FCP_ST_RET"};
    struct Caso {
        const char* nome;
        bool walk;
        int item;
        std::vector<std::pair<const char*, Variant>> poe;
        std::vector<const char*> escritas;  // of the eight; the others are not written
    };
    const std::vector<Caso> casos = {
        {"walk, stored empty", true, 900, {}, zeradas},
        {"walk, stored 0", true, 901, {}, {}},
        {"walk, stored 0, a rule sets another value", true, 901, {{"VALOR_FCP_ST", Variant(5.0)}}, {"VALOR_FCP_ST"}},
        {"walk, stored 0, a rule sets 0", true, 901, {{"VALOR_DESONERACAO", Variant(0.0)}}, {}},
        {"screen, stored 0", false, 901, {}, zeradas},
    };
    for (const Caso& c : casos) {
        auto q = ItensDaNota(c.walk);
        q->Open();
        TColunasAlteradasItem ouvidas(*q, true), todas(*q);
        ASSERT_TRUE(VaiAoItem(*q, c.item)) << c.nome;
        ouvidas.NovaLinha();
        q->Edit();
        for (const auto& [campo, valor] : c.poe) q->FieldByName(campo)->SetValue(valor);
        for (const TColunasAlteradasItem* a : {&ouvidas, &todas}) {
            std::set<std::string> achadas;
            for (const std::string* n : a->DaLinha()) achadas.insert(*n);
            for (const char* z : zeradas) {
                const bool escrita = std::find_if(c.escritas.begin(), c.escritas.end(), [&](const char* e) {
                                         return std::string(e) == z;
                                     }) != c.escritas.end();
                EXPECT_EQ(achadas.count(z) == 1, escrita) << c.nome << ": " << z;
            }
        }
        q->Cancel();
    }
}

// The stock quantity of a row of the closing's walk: the package's conversion (the quantity times
// the factor of the unit, 1 for the material's own unit) of its material, quantity and unit as the
// walk read the row, given by the row; a row whose material, quantity or unit changed since, and
// a screen's row, ask the package (here after material 7's box went from 12 to 24 kg).
TEST_F(ConsultaItens, TheWalksRowsCarryTheirStockQuantityAsRead) {
    erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "CX"}, {"DESCRICAO", "Caixa"}});
    erp.Insert("KODRU_MAT.CONVERSAO_UNIDADE", {{"CODIGO_MATERIAL", 7}, {"UNIDADE_MEDIDA_CONVERSAO", "CX"}, {"FATOR_CONVERSAO", 12}});
    erp.Insert("KODRU_MAT.CONVERSAO_UNIDADE", {{"CODIGO_MATERIAL", 8}, {"UNIDADE_MEDIDA_CONVERSAO", "CX"}, {"FATOR_CONVERSAO", 6}});
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET QUANTIDADE_UND = 10, UNIDADE_ENTRADA = 'CX', VALOR_TOTAL = 100 WHERE SEQUENCIAL_ITEM_ENTRADA = 900");
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET QUANTIDADE_UND = 3, UNIDADE_ENTRADA = 'KG', VALOR_TOTAL = 30 WHERE SEQUENCIAL_ITEM_ENTRADA = 901");
    struct Caso {
        const char* nome;
        bool walk;
        int item;
        std::vector<std::pair<const char*, Variant>> poe;
        double esperada;
    };
    const std::vector<Caso> casos = {
        {"as read", true, 900, {}, 120},
        {"as read, the material's own unit", true, 901, {}, 3},
        {"the quantity changed", true, 900, {{"QUANTIDADE_UND", Variant(4.0)}}, 96},
        {"the unit changed", true, 900, {{"UNIDADE_ENTRADA", Variant("KG")}}, 10},
        {"the material changed", true, 900, {{"CODIGO_MATERIAL", Variant(8.0)}}, 60},
        {"set back to what was read", true, 900, {{"QUANTIDADE_UND", Variant(4.0)}, {"QUANTIDADE_UND", Variant(10.0)}}, 120},
        {"a screen's row", false, 900, {}, 240},
    };
    for (const Caso& c : casos) {
        auto q = ItensDaNota(c.walk);
        erp.Exec("UPDATE KODRU_MAT.CONVERSAO_UNIDADE SET FATOR_CONVERSAO = 12 WHERE CODIGO_MATERIAL = 7");
        q->Open();
        erp.Exec("UPDATE KODRU_MAT.CONVERSAO_UNIDADE SET FATOR_CONVERSAO = 24 WHERE CODIGO_MATERIAL = 7");
        ASSERT_TRUE(VaiAoItem(*q, c.item)) << c.nome;
        q->Edit();
        for (const auto& [campo, valor] : c.poe) q->FieldByName(campo)->SetValue(valor);
        EXPECT_DOUBLE_EQ(QuantidadeConvertidaDaLinha(100, *q), c.esperada) << c.nome;
        q->Cancel();
    }
}

// The walk reads the rows the screens read, one per item and in their order, whether it joins the
// ledger's lines or not while no item of the invoice is in the books (none can meet one). Once one
// is, the lines the books hold under its id are met, another invoice's line under the same id too
// (each a row more), and only the walk that joins them reads the rows as the screens do.
TEST_F(ConsultaItens, WithoutTheLedgersLinesTheWalkReadsTheSameRowsOnlyWhileNoItemIsInTheBooks) {
    auto chaves = [&](const std::string& Sql) {
        std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(Sql);
        q->ParamByName("sequencial_nota_entrada")->SetAsFloat(100);
        q->Open();
        std::vector<int> r;
        for (q->First(); !q->Eof(); q->Next()) r.push_back(q->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->AsInteger());
        return r;
    };
    erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 11}, {"DESCRICAO", "Compra escriturada"},
                                                    {"LIVRO_FISCAL", 1}});
    const struct {
        const char* nome;
        const char* atualiza;  // run before, in turn
        std::vector<int> telas;
    } casos[] = {
        {"no item in the books", "UPDATE KODRU_MAT.ITEM_ENTRADA SET ID_ITEM_NOTA = NULL", {900, 901}},
        {"the books' own line", "UPDATE KODRU_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 11", {900, 901}},
        {"901 in the books", "UPDATE KODRU_MAT.ITEM_ENTRADA SET ID_ITEM_NOTA = 5000 WHERE SEQUENCIAL_ITEM_ENTRADA = 901", {900, 901}},
        // (two lines in each ledger under 901's id: four rows)
        {"another invoice's line under 901's id", "UPDATE KODRU_MAT.ITEM_ENTRADA SET ID_ITEM_NOTA = 5000 WHERE SEQUENCIAL_ITEM_ENTRADA = 950",
         {900, 901, 901, 901, 901}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        erp.Exec(c.atualiza);
        const bool noLivro = erp.Value("SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 100"
                                       " AND ID_ITEM_NOTA IS NOT NULL").AsInteger() > 0;
        EXPECT_EQ(chaves(SQLConsultaItemEntrada()), c.telas);
        EXPECT_EQ(chaves(SQLConsultaItemEntradaFechamento(true)), c.telas);
        if (!noLivro) {
            EXPECT_EQ(chaves(SQLConsultaItemEntradaFechamento(false)), c.telas);
        }
    }
    EXPECT_EQ(SQLConsultaItemEntradaFechamento(false).find("V_NOTA_ENTRADA_"), std::string::npos);
}

// The update of some of the item's columns writes each as the whole row's update does, in the
// table's order, and nothing else; lists asked in turn each get their own statement.
TEST(UpdateItemEntrada, WritesOnlyTheColumnsAskedAsTheWholeRowsUpdateDoes) {
    const std::vector<std::string> custo = {"VALOR_UNITARIO"}, aliquota = {"ALIQUOTA_ICMS_NFE", "DETALHES"};
    for (int vez = 0; vez < 2; ++vez) {
        const std::string a = SQLUpdateItemEntrada(custo), b = SQLUpdateItemEntrada(aliquota);
        EXPECT_NE(a.find("VALOR_UNITARIO = NVL(:VALOR_UNITARIO, 0)"), std::string::npos) << a;
        EXPECT_EQ(a.find("DETALHES"), std::string::npos) << a;
        EXPECT_NE(b.find("DETALHES = :DETALHES"), std::string::npos) << b;
        EXPECT_NE(b.find("ALIQUOTA_ICMS_NFE = :ICMS"), std::string::npos) << b;
        EXPECT_LT(b.find("DETALHES"), b.find("ALIQUOTA_ICMS_NFE")) << b;
        EXPECT_EQ(b.find("VALOR_UNITARIO"), std::string::npos) << b;
    }
}

}  // namespace
