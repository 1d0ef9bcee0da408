// The items tab of the invoice editor: an item added through the item editor gets its taxes from
// the rule tables and is written to ITEM_ENTRADA; deleting asks every question before anything
// is deleted, then removes the item with its children in one transaction.

#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"

#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"

using namespace vs::ui;

namespace vs::test {
namespace {

class ItensNotaEntrada : public NotaEntradaEditorTest {
protected:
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
        erp.Insert("KODRU_FIS.PARAMETRO_IMP_ENT_ICMS",
                   {{"ID_PARAMETRO_IMP_ENT_ICMS", 1}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 1}, {"UF_ORIGEM", "SP"}, {"UF_DESTINO", "SP"},
                    {"CODIGO_NATUREZA_OPERACAO", 1102}, {"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"ALIQUOTA", 18}, {"CREDITA_ICMS", 1}});
        erp.Insert("KODRU_FIS.PARAMETRO_IMP_ENT_IPI", {{"ID_PARAMETRO_IMP_ENT_IPI", 2}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 1},
                                                       {"CODIGO_SITUACAO_TRIBUTARIA", "049"}});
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
    Variant Item(double nota, const std::string& coluna) {
        return erp.Value("SELECT " + coluna + " FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", {{"K", Variant(nota)}});
    }
    int Conta(const std::string& tabela, double item) {
        return erp.Value("SELECT COUNT(*) FROM " + tabela + " WHERE SEQUENCIAL_ITEM_ENTRADA = :I", {{"I", Variant(item)}}).AsInteger();
    }
};

TEST_F(ItensNotaEntrada, AnItemAddedInTheEditorGetsItsTaxesFromTheRulesAndIsStored) {
    double k = NotaGravada();
    int regeneracoes = 0;
    f->Itens->RegeneraTributacao = [&](double nota) {
        EXPECT_EQ(nota, k);
        ++regeneracoes;
    };
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& it) {
            EXPECT_EQ(it.MainTable, d.Q_Item_Entrada);
            EXPECT_EQ(it.MainTable->State(), dsInsert);
            EXPECT_EQ(it.MainTable->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat(), k);
            EXPECT_EQ(it.MainTable->FieldByName("CREDITA_ICMS")->AsInteger(), 1);
            user::Fill(it.DBEdit1, "7");
            user::Fill(it.DBEdit13, "10");
            user::Fill(it.DBEdit3, "100");
            user::Focus(it.DBEdit46);
            EXPECT_EQ(it.MainTable->FieldByName("CODIGO_NATUREZA_OPERACAO")->AsInteger(), 1102);
            EXPECT_DOUBLE_EQ(it.MainTable->FieldByName("VALOR_ICMS_NFE")->AsFloat(), 180);
            user::Click(it.B_Grava);
        });
        user::Click(d.b_add_item);
        EXPECT_EQ(d.Q_Item_Entrada->RecordCount(), 1);
        EXPECT_EQ(d.Q_Item_Entrada->FieldByName("NOME_MATERIAL")->AsString(), "Carne bovina");
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_EQ(Item(k, "CODIGO_MATERIAL").AsInteger(), 7);
    EXPECT_EQ(Item(k, "ID_PARAMETRO_IMP_ENT_ICMS").AsInteger(), 1);
    EXPECT_EQ(Item(k, "CODIGO_SITUACAO_TRIBUTARIA").AsString(), "000");
    EXPECT_DOUBLE_EQ(Item(k, "BASE_CALCULO_ICMS").AsFloat(), 1000);
    EXPECT_DOUBLE_EQ(Item(k, "VALOR_ICMS_NFE").AsFloat(), 180);
    EXPECT_DOUBLE_EQ(Item(k, "VALOR_PIS_NFE").AsFloat(), 16.5);
    EXPECT_DOUBLE_EQ(Item(k, "VALOR_COFINS_NFE").AsFloat(), 76);
    EXPECT_GE(regeneracoes, 1);
}

TEST_F(ItensNotaEntrada, AnImportItemMustCarryItsDeclarationFieldsInOrder) {
    double k = NotaGravada();
    erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
             " VALOR_MERCADORIA) VALUES (900, :K, 7, 3, 500)",
             {{"K", Variant(k)}});
    const std::string falta = "Para nota de importação é necessário informar ";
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
            EXPECT_THROW(d.Itens->validaDadosImportacao(), EAbort) << p.campo;
            i->FieldByName(p.campo)->SetValue(p.valor);
        }
        EXPECT_NO_THROW(d.Itens->validaDadosImportacao());
        i->Cancel();
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

TEST_F(ItensNotaEntrada, DeleteAsksEverythingFirstAndRemovesTheItemWithItsChildrenAtOnce) {
    double k = NotaGravada();
    erp.Exec("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
             " VALOR_MERCADORIA) VALUES (900, :K, 7, 3, 500)",
             {{"K", Variant(k)}});
    erp.Insert("KODRU_MAT.ITEM_ENTRADA_BEM", {{"ID_ITEM_ENTRADA_BEM", 1}, {"SEQUENCIAL_ITEM_ENTRADA", 900}});
    erp.Insert("KODRU_MAT.ITEM_ENTRADA_ADICAO", {{"ID_ITEM_ENTRADA_ADICAO", 1}, {"SEQUENCIAL_ITEM_ENTRADA", 900}});
    erp.Insert("KODRU_MAT.LOTE_VALIDADE", {{"ID_LOTE_VALIDADE", 1}, {"SEQUENCIAL_ITEM_ENTRADA", 900}, {"ETIQUETA_IMPRESSA", 1}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        ui.ExpectMessage("Não há ítens selecionados!");
        user::Click(d.b_exclui_item);
        user::Click(d.b_MarcarTodos);
        // The printed labels' question refused: nothing of the item is gone.
        ui.ExpectMessage("Deseja excluir todos os registros selecionados?").Answer(mrYes);
        ui.ExpectMessage("Atenção!Existem etiquetas impressas").Containing().Answer(mrNo);
        user::Click(d.b_exclui_item);
        EXPECT_EQ(Conta("KODRU_MAT.ITEM_ENTRADA_BEM", 900), 1);
        EXPECT_EQ(Conta("KODRU_MAT.ITEM_ENTRADA_ADICAO", 900), 1);
        EXPECT_EQ(Conta("KODRU_MAT.ITEM_ENTRADA", 900), 1);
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

}  // namespace
}  // namespace vs::test
