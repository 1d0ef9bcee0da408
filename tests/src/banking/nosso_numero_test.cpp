// The our-number range warning: used up, running out, silent, and a failing check told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "src/banking/U_MensagemNossoNumero.h"
#include "tests/src/banking/RegistroFixture.h"

using namespace vs::ui;

namespace {

class NossoNumeroTeste : public banking_test::RegistroTest {
protected:
    void SetUp() override {
        RegistroTest::SetUp();
        // The account leads to its bank through the agency: account 10, agency 1, bank 341. The
        // range ends at 150 and the warning threshold is 10 numbers.
        erp.Insert("KODRU_FIN.AGENCIA", {{"SEQUENCIAL_AGENCIA", 1}, {"CODIGO_BANCO", 341}});
        erp.Insert("KODRU_FIN.CONTA_CORRENTE", {{"SEQUENCIAL_CONTA_CORRENTE", 10}, {"SEQUENCIAL_AGENCIA", 1},
                                                {"NUMERO_CONTA", "12345"}, {"DIGITO_CONTA", "6"}, {"NOME", "MOVIMENTO"},
                                                {"NOSSO_NUMERO_FIM", 150}, {"QUANTIDADE_RESTA_MSG", 10}, {"FLAG_MENSAGEM", 1}});
    }
    // The same count goes into the bank and the account, so the test can switch tipo without
    // caring which of the two counters is then read. These are updates, so the bank's row must
    // already exist.
    void Contador(int n, const char* tipo = "B") {
        erp.Exec("UPDATE KODRU_FIN.BANCO SET NUMERO_BOLETO = :n, TIPO_NUMERACAO_BOLETO = :t WHERE CODIGO_BANCO = 341",
                 {{"n", Variant(n)}, {"t", Variant(std::string(tipo))}});
        erp.Exec("UPDATE KODRU_FIN.CONTA_CORRENTE SET NUMERO_BOLETO = :n", {{"n", Variant(n)}});
    }
};

TEST_F(NossoNumeroTeste, UsedUpRunningOutAndSilent) {
    // The next number is 149 + 1 = 150, exactly the limit. The dialog already says that the range
    // is used up, yet the result is false.
    Contador(149);
    std::string t;
    ui.ExpectModal<TF_MensagemNossoNumero>([&](TF_MensagemNossoNumero& f) {
        t = f.lblMensagem->Caption();
        user::Click(f.B_Sair);
    });
    EXPECT_FALSE(VerificaFaixaNossoNumero(Variant(341), Variant(10)));
    EXPECT_EQ(t, "A faixa de nosso-número acabou!\rNosso-Número:  Atual  -> 150 Limite -> 150\rEntre em contato com o Banco "
                 "ITAU, para obter uma nova faixa.");
    // Now the next number would be 151, beyond the limit of 150, and the result turns true.
    Contador(150);
    ui.ExpectModal<TF_MensagemNossoNumero>([&](TF_MensagemNossoNumero& f) { user::Click(f.B_Sair); });
    EXPECT_TRUE(VerificaFaixaNossoNumero(Variant(341), Variant(10)));
    // With 140 used, 10 numbers remain up to 150, which reaches the threshold of 10 and brings the
    // milder text.
    Contador(140, "C");
    ui.ExpectModal<TF_MensagemNossoNumero>([&](TF_MensagemNossoNumero& f) {
        t = f.lblMensagem->Caption();
        user::Click(f.B_Sair);
    });
    EXPECT_FALSE(VerificaFaixaNossoNumero(Variant(341), Variant(10)));
    EXPECT_THAT(t, ::testing::StartsWith("A faixa de nosso-número atual da conta corrente 12345-6(MOVIMENTO) está acabando!!"));
    erp.Exec("UPDATE KODRU_FIN.CONTA_CORRENTE SET FLAG_MENSAGEM = 0");
    EXPECT_FALSE(VerificaFaixaNossoNumero(Variant(341), Variant(10)));  // nothing shown
    // Without an upper limit there is no range to use up.
    erp.Exec("UPDATE KODRU_FIN.CONTA_CORRENTE SET NOSSO_NUMERO_FIM = NULL");
    EXPECT_FALSE(VerificaFaixaNossoNumero(Variant(341), Variant(10)));
    // A failing check is told, not swallowed.
    erp.Exec("DROP TABLE KODRU_FIN.AGENCIA");
    // Containing() accepts a longer message around this text. The step comes last because the
    // dropped table is needed by the checks above.
    ui.ExpectMessage("Não foi possível verificar a faixa de nosso-número").Containing().Caption(".:: Erro ::.");
    EXPECT_FALSE(VerificaFaixaNossoNumero(Variant(341), Variant(10)));
}

}  // namespace
