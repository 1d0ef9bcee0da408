// The database side of accounts payable: the permitted companies of the session's user, index
// values, a title's open and updated value, cost generation from the invoice (balanced to the
// cent, all or nothing) and the occurrence permission.

#include <gtest/gtest.h>

#include "tests/support/ErpDb.h"

using vs::data::Params;
using vs::test::ErpDb;

namespace {

// Seeds two companies, of which the session's user may use only company 1, and one title: number
// 10, from invoice 7, worth 1000 with a rebate of 50, a fine of 10 and 2 a day of interest from
// 10/03/2024. The amounts expected in the tests follow from these numbers, so changing one here
// changes them.
class PayablesPackages : public ::testing::Test {
protected:
    void SetUp() override {
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Um"}});
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "Frigorífico Dois"}});
        erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", erp.User()}, {"CODIGO_EMPRESA", 1}});
        erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", 10}, {"CODIGO_EMPRESA", 1},
                                               {"SEQUENCIAL_NOTA_ENTRADA", 7}, {"VALOR", 1000.0},
                                               {"ABATIMENTO", 50.0}, {"MULTA", 10.0}, {"MORA_DIARIA", 2.0},
                                               {"VALOR_JUROS", 0.0},
                                               {"DATA_VENCIMENTO_ORIGINAL", EncodeDate(2024, 3, 10)}});
        s = erp.Connect();
    }
    Variant V(const std::string& sql) { return s->QueryValue(sql); }
    ErpDb erp;
    // Declared after erp, so it is destroyed first, while the database it was opened on still
    // exists.
    std::unique_ptr<vs::erpdb::Session> s;
};

TEST_F(PayablesPackages, PermittedCompaniesAreThoseOfTheSessionsUser) {
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU.EMPRESAS_PERMITIDAS").AsInteger(), 1);
    EXPECT_EQ(V("SELECT KODRU.PERMISSAO_EMPRESA(1) FROM DUAL").AsInteger(), 1);
    EXPECT_EQ(V("SELECT KODRU.PERMISSAO_EMPRESA(2) FROM DUAL").AsInteger(), 0);
    // The new user has no row in USUARIO_EMPRESA and so sees no company: a missing row means no
    // permission, not access to all.
    erp.CreateUser("OUTRO", "Outr0-Senha");
    auto outro = erp.Db().Connect("OUTRO", "Outr0-Senha");
    EXPECT_EQ(outro->QueryValue("SELECT COUNT(*) FROM KODRU.EMPRESAS_PERMITIDAS").AsInteger(), 0);
}

TEST_F(PayablesPackages, IndexValuesAndTheTitlesAmounts) {
    erp.Insert("KODRU_FIN.COTACAO_INDICE", {{"CODIGO_INDICE", 2}, {"DATA", EncodeDate(2024, 3, 1)}, {"VALOR", 5.1}});
    erp.Insert("KODRU_FIN.COTACAO_INDICE", {{"CODIGO_INDICE", 2}, {"DATA", EncodeDate(2024, 3, 14)}, {"VALOR", 5.2}});
    EXPECT_DOUBLE_EQ(V("SELECT KODRU_FIN.VALOR_INDICE(1, SYSDATE) FROM DUAL").AsFloat(), 1);
    // A date without a quotation takes the latest one before it: on 13/03 that is still 5.1 from
    // 01/03, as the 5.2 only starts on 14/03. Before the first quotation the answer is NULL, not
    // 0.
    EXPECT_DOUBLE_EQ(V("SELECT KODRU_FIN.VALOR_INDICE(2, TO_DATE('13/03/2024','DD/MM/YYYY')) FROM DUAL").AsFloat(), 5.1);
    EXPECT_DOUBLE_EQ(V("SELECT KODRU_FIN.VALOR_INDICE(2, TO_DATE('20/03/2024','DD/MM/YYYY')) FROM DUAL").AsFloat(), 5.2);
    EXPECT_TRUE(V("SELECT KODRU_FIN.VALOR_INDICE(2, TO_DATE('01/01/2024','DD/MM/YYYY')) FROM DUAL").IsNull());

    erp.Insert("KODRU_FIN.PAGAMENTO_TITULO", {{"ID_PAGAMENTO_TITULO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 10},
                                               {"DATA_PAGAMENTO", EncodeDate(2024, 3, 12)}, {"VALOR_PAGO", 300.0}});
    const char* d = "TO_DATE('15/03/2024','DD/MM/YYYY')";
    // 1000 less the rebate of 50 and the payment of 300 leaves 650; fine and interest don't count
    // here.
    EXPECT_DOUBLE_EQ(V(std::string("SELECT KODRU_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(10, ") + d + ") FROM DUAL").AsFloat(), 650);
    // five days late: fine 10 and 5 x 2 of interest on top of the open 650
    EXPECT_DOUBLE_EQ(V(std::string("SELECT KODRU_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(10, ") + d + ") FROM DUAL").AsFloat(), 670);
    EXPECT_DOUBLE_EQ(V("SELECT KODRU_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(10) FROM DUAL").AsFloat(), 300);
    // Once DATA_BAIXA is set the title owes nothing, even for 15/03/2024, a day before the date of
    // settlement. The view's net value must agree with the package.
    erp.Exec("UPDATE KODRU_FIN.TITULO_PAGAR SET DATA_BAIXA = SYSDATE");
    EXPECT_DOUBLE_EQ(V(std::string("SELECT KODRU_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(10, ") + d + ") FROM DUAL").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(V("SELECT VALOR_LIQUIDO FROM KODRU_FIN.V_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 10").AsFloat(), 0);
}

TEST_F(PayablesPackages, CostGenerationSplitsTheInvoicesLinesToTheCentAndNeverCommits) {
    // three equal invoice lines over a title of 1000: 333.33 + 333.33 + 333.34
    for (int i = 1; i <= 3; ++i)
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_CUSTO", {{"ID_NOTA_ENTRADA_CUSTO", i}, {"SEQUENCIAL_NOTA_ENTRADA", 7},
                                                     {"CODIGO_EMPENHO", 100 + i}, {"VALOR", 40.0}});
    // The transaction is opened by the test so that its own Rollback can prove the package didn't
    // commit: afterwards no cost line may be left.
    s->StartTransaction();
    s->Execute("BEGIN KODRU_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(7, 10, SYSDATE); END;");
    // The order by CODIGO_EMPENHO, 101 to 103, makes it certain which line is the last, the one
    // that takes the cent left over. The lines' 40.0 are only weights: each has 40/120 of the
    // title's 1000, which rounds to 333.33, and 1000 - 2 x 333.33 is 333.34.
    auto linhas = s->Query("SELECT VALOR, ORIGEM FROM KODRU_FIN.CUSTO_TITULO_PAGAR ORDER BY CODIGO_EMPENHO");
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_DOUBLE_EQ(linhas[0][0].AsFloat(), 333.33);
    EXPECT_DOUBLE_EQ(linhas[2][0].AsFloat(), 333.34);
    EXPECT_EQ(linhas[0][1].AsString(), "N");
    EXPECT_DOUBLE_EQ(V("SELECT SUM(VALOR) FROM KODRU_FIN.CUSTO_TITULO_PAGAR").AsFloat(), 1000);
    s->Rollback();
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU_FIN.CUSTO_TITULO_PAGAR").AsInteger(), 0);

    // an invoice without distribution says so and leaves the title's lines alone
    erp.Insert("KODRU_FIN.CUSTO_TITULO_PAGAR", {{"ID_CUSTO_TITULO_PAGAR", 90}, {"SEQUENCIAL_TITULO_PAGAR", 10},
                                                 {"CODIGO_EMPENHO", 5}, {"VALOR", 1000.0}});
    // Points the title at invoice 8, which has no lines in NOTA_ENTRADA_CUSTO, so there is nothing
    // to split by.
    erp.Exec("UPDATE KODRU_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 8");
    try {
        s->Execute("BEGIN KODRU_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(8, 10, SYSDATE); END;");
        // Without this the test would pass silently if the block raised no error.
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message.find("ORA-20001: A nota de entrada 8 não possui Distribuição Financeira."),
                  std::string::npos)
            << e.Message;
    }
    // The line inserted by hand must survive: a failed generation may not leave the title without
    // the costs it had.
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU_FIN.CUSTO_TITULO_PAGAR").AsInteger(), 1);
}

// An occurrence without a user list is open to everyone, and one with a list only to the users on
// it. Number 3 doesn't exist and is refused, so a missing occurrence must not be taken for one
// without a list.
TEST_F(PayablesPackages, OccurrencePermissionByUserList) {
    erp.Insert("KODRU_FIN.OCORRENCIA_PAGAR", {{"ID_OCORRENCIA_PAGAR", 1}, {"DESCRICAO", "Livre"}});
    erp.Insert("KODRU_FIN.OCORRENCIA_PAGAR", {{"ID_OCORRENCIA_PAGAR", 2}, {"DESCRICAO", "Restrita"}});
    erp.Insert("KODRU_FIN.OCORRENCIA_PAGAR_USUARIO", {{"ID_OCORRENCIA_PAGAR", 2}, {"USUARIO", "OUTRO"}});
    EXPECT_EQ(V("SELECT KODRU_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(1) FROM DUAL").AsInteger(), 1);
    EXPECT_EQ(V("SELECT KODRU_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(2) FROM DUAL").AsInteger(), 0);
    EXPECT_EQ(V("SELECT KODRU_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(3) FROM DUAL").AsInteger(), 0);
    // Adding the session's user beside OUTRO turns the refusal for occurrence 2 into a permission,
    // in the session already open.
    erp.Insert("KODRU_FIN.OCORRENCIA_PAGAR_USUARIO", {{"ID_OCORRENCIA_PAGAR", 2}, {"USUARIO", erp.User()}});
    EXPECT_EQ(V("SELECT KODRU_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(2) FROM DUAL").AsInteger(), 1);
}

}  // namespace
