// The homologation check: the key stored while in homologation, the differences once
// homologated (a table of field, old and new value), and the report that lists them, also
// those whose account or title is gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "src/banking/U_Rel_DivergenciaHomologacao.h"
#include "src/banking/U_ValidacaoHomologacaoBoleto.h"
#include "src/core/U_KODRU_Criptografa.h"
#include "src/core/U_Preview.h"
#include "tests/src/banking/RegistroFixture.h"

using namespace vs::ui;

namespace {

// boleto is opened for each test, while fin and ven stay null until Dados first needs them.
// TearDown frees whichever of the three exist.
class HomologacaoTeste : public banking_test::RegistroTest {
protected:
    void SetUp() override {
        // Set before the base SetUp so that whatever runs there already sees the variable. The
        // last argument, 1, replaces a value inherited from the shell, which keeps the result
        // independent of the machine.
        setenv("VELMORRA_CHAVE_CRIPTOGRAFA", "chave-de-teste-da-instalacao-com-47-caracteres", 1);
        RegistroTest::SetUp();
        // Account 10 and species 3 are the same pair that the boleto query selects below.
        erp.Insert("KODRU_FIN.HOMOLOGACAO_BOLETO",
                   {{"ID_HOMOLOGACAO_BOLETO", 1}, {"SEQUENCIAL_CONTA_CORRENTE", 10}, {"ID_ESPECIE_COBRANCA", 3}});
        // The text has to contain " FROM DUAL", because Consulta inserts its columns in front of
        // it. MULTA 2 and CARTEIRA '109' are the old values that the comparison reports later.
        boleto = Consulta("SELECT 1 SEQUENCIAL_TITULO_RECEBER, 10 SEQ_CONTA_CORRENTE_DEFAULT, CAST(NULL AS NUMBER) "
                          "SEQ_CONTA_CORRESPONDENTE, 3 ID_ESPECIE_COBRANCA, 2 MULTA, '109' CARTEIRA FROM DUAL");
    }
    void TearDown() override {
        // The null test matters: the report test does not call Dados, so fin and ven are still
        // null there.
        for (TQuery* q : {boleto, fin, ven})
            if (q) q->Free();
        RegistroTest::TearDown();
    }
    // A dataset with every column of the key as text, changed where asked.
    TQuery* Consulta(const std::string& base) {
        std::string sql = base;
        std::string colunas;
        // Each of these columns gets the constant 'x', so two datasets can differ only in the
        // columns written in the base query. A name already used there must not be repeated here,
        // or the result would hold two columns of that name.
        for (const char* c : {"NUMERO_DOCUMENTO_BOLETO", "IMPRESSAO_VENCIMENTO_FAT", "COMPLEMENTO_CEDENTE", "VALOR_MINIMO_BOLETO",
                              "NAO_EMITE_BOLETO_FATURAMENTO", "TAXA_ADICIONAL", "PERCENTUAL_MORA_DIARIA", "LOCAL_PAGAMENTO",
                              "CARTEIRA_IMPRESSAO", "ESPECIE_BOLETO", "NOME_CEDENTE", "IMPRIME_ENDERECO_CEDENTE",
                              "ENDERECO_CEDENTE", "IMPRIME_SACADOR_AVALISTA", "USO_BANCO_COBRANCA", "IMPRIME_DIGITO_VERIFICADOR",
                              "NOSSO_NUMERO_REGRA_PADRAO", "ACEITE_COBRANCA", "CODIGO_CEDENTE_FORMATADO", "CODIGO_CEDENTE",
                              "DIGITO_CEDENTE", "CODIGO_EMPRESA_BANCO", "IDENTIFICACAO_EMPRESA_COBRANCA",
                              "CONTA_CORRENTE_DEFAULT", "DIGITO_CONTA_CORRENTE_DEFAULT", "TIPO_CONTA",
                              "TIPO_IDENTIFICADOR_BOLETO", "COBRANCA_REGISTRADA", "TIPO_COBRANCA_CARTEIRA", "CIP",
                              "BOLETO_RESPONSABILIDADE", "DIAS_PROTESTO", "CODIGO_CONVENIO_PAGAMENTO",
                              "LINHA_DIGITAVEL_RECIB_PAGADOR", "OPERACAO_DAYCOVAL", "CODIGO_CEDENTE_DAYCOVAL",
                              "DIGITO_CEDENTE_DAYCOVAL", "NOME_BENEFICIARIO", "BANCO_CORRESPONDENTE", "NOSSO_NUMERO_INI",
                              "NOSSO_NUMERO_FIM", "PREFIXO_BOLETO", "QUANTIDADE_RESTA_MSG", "FLAG_MENSAGEM"})
            colunas += std::string(", 'x' ") + c;
        // "SELECT 1 A FROM DUAL" becomes "SELECT 1 A, 'x' NUMERO_DOCUMENTO_BOLETO, ... FROM DUAL".
        // Without that FROM clause find returns npos and insert throws std::out_of_range.
        sql.insert(sql.find(" FROM DUAL"), colunas);
        // Created without an owner, so the caller has to free it: TearDown does so for boleto, the
        // test itself for any other dataset.
        auto* q = Create<TQuery>(nullptr);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(sql);
        q->Open();
        return q;
    }
    // Only the dataset and the remark vary between calls. The last two strings and the shared fin
    // and ven stay the same, so a reported difference must come from b or obs.
    TDadosHomologacao Dados(TDataSet* b, const std::string& obs = "Obs.\r\nLinha") {
        // fin and ven are created together, so testing one pointer covers both, and later calls
        // reuse the open datasets.
        if (!fin) {
            fin = Create<TQuery>(nullptr);
            fin->DatabaseName = "Data_Base";
            fin->SQL.SetText("SELECT 'S' IMPRIME_COMPROVANTE_ENTREGA FROM DUAL");
            fin->Open();
            ven = Create<TQuery>(nullptr);
            ven->DatabaseName = "Data_Base";
            ven->SQL.SetText("SELECT 0 DESCONTO_ABATIMENTO_BOLETO FROM DUAL");
            ven->Open();
        }
        return {b, fin, ven, obs, "07", "1234|5||||"};
    }
    // Sorted by field name so that the tests can address rows by index. Each row holds the field,
    // its old value and its new value.
    std::vector<std::vector<Variant>> Divergencias() {
        return erp.Rows("SELECT CAMPO_ALTERADO, VALOR_ANTIGO, VALOR_NOVO FROM KODRU_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO "
                        "ORDER BY CAMPO_ALTERADO");
    }
    TQuery* boleto = nullptr;
    TQuery* fin = nullptr;
    TQuery* ven = nullptr;
};

// One homologation row goes through all its states here, and each step starts from the row the
// previous one left, so the order of the blocks matters.
TEST_F(HomologacaoTeste, TheKeyIsStoredInHomologationAndComparedOnceHomologated) {
    ui.ExpectMessage("ATENÇÃO! Conta Corrente em Homologação!").Caption(".:: Advertência ::.");
    ValidaHomologacaoBoleto(Dados(boleto));
    // Storing the key does not homologate the account: the flag remains "0" until the test sets it
    // by hand.
    EXPECT_EQ(Valor("SELECT HOMOLOGADO FROM KODRU_FIN.HOMOLOGACAO_BOLETO").AsString(), "0");
    std::string primeira = Valor("SELECT CHAVE_BOLETO FROM KODRU_FIN.HOMOLOGACAO_BOLETO").AsString();
    EXPECT_FALSE(primeira.empty());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU_FIN.HISTORICO_HOMOLOGACAO WHERE TIPO = 'B'").AsInteger(), 1);
    ui.ExpectMessage("ATENÇÃO! Conta Corrente em Homologação!");
    ValidaHomologacaoBoleto(Dados(boleto));
    std::string segunda = Valor("SELECT CHAVE_BOLETO FROM KODRU_FIN.HOMOLOGACAO_BOLETO").AsString();
    // A new seed each time (it may repeat: one byte), the same key behind it.
    std::string textoPrimeira, textoSegunda;
    Criptografa("D", primeira, "", textoPrimeira);
    Criptografa("D", segunda, "", textoSegunda);
    // Without this check, two decryptions that both gave an empty text would count as equal.
    EXPECT_FALSE(textoPrimeira.empty());
    EXPECT_EQ(textoPrimeira, textoSegunda);
    EXPECT_EQ(HomologacaoBoletoAtual.Id_homologacao_boleto, 0);

    // From here on the stored key is compared with the current data, and no message is expected
    // while the two agree.
    erp.Exec("UPDATE KODRU_FIN.HOMOLOGACAO_BOLETO SET HOMOLOGADO = '1'");
    ValidaHomologacaoBoleto(Dados(boleto, "Obs.\nLinha"));  // line breaks do not count
    EXPECT_FALSE(ExisteDivergenciaHomologacao());

    // Against the stored key MULTA goes from 2 to 3 and CARTEIRA from 109 to 112; with the new
    // remark that makes three differences.
    TQuery* mudado = Consulta("SELECT 1 SEQUENCIAL_TITULO_RECEBER, 10 SEQ_CONTA_CORRENTE_DEFAULT, CAST(NULL AS NUMBER) "
                              "SEQ_CONTA_CORRESPONDENTE, 3 ID_ESPECIE_COBRANCA, 3 MULTA, '112' CARTEIRA FROM DUAL");
    ValidaHomologacaoBoleto(Dados(mudado, "Outra."));
    mudado->Free();
    auto d = Divergencias();
    // Fatal, because the lines below index three rows.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0][0].AsString(), "Carteira");
    EXPECT_EQ(d[0][1].AsString(), "109");
    EXPECT_EQ(d[0][2].AsString(), "112");
    EXPECT_EQ(d[1][0].AsString(), "Multa");
    EXPECT_EQ(d[1][1].AsString(), "2");
    EXPECT_EQ(d[1][2].AsString(), "3");
    EXPECT_EQ(d[2][0].AsString(), "Observação");

    // A stored key of another length gives one count difference.
    std::string curta;
    // The text splits at the bars into three parts, which is the old count expected below. It is
    // encrypted first because the column holds the key in encrypted form.
    Criptografa("E", "a|b|c", "", curta);
    erp.Exec("UPDATE KODRU_FIN.HOMOLOGACAO_BOLETO SET CHAVE_BOLETO = :c", {{"c", Variant(curta)}});
    ui.ExpectMessage("Houve Alteração na quantidade de registro que compõem a chave de homologação!").Caption(".:: Erro ::.");
    ValidaHomologacaoBoleto(Dados(boleto));
    d = Divergencias();
    // One row, not four: the three differences of the previous run are gone, so a run replaces the
    // earlier result.
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0][0].AsString(), "ALTERAÇÃO NA QUANTIDADE DE REGISTRO QUE COMPÕEM A CHAVE");
    EXPECT_EQ(d[0][1].AsString(), "3");
    // The number of parts in the current key. It changes whenever a field is added to the key or
    // taken out.
    EXPECT_EQ(d[0][2].AsString(), "58");

    // No homologation row: nothing at all.
    erp.Exec("DELETE FROM KODRU_FIN.HOMOLOGACAO_BOLETO");
    // The previous run left one difference. It must no longer be reported after this call.
    ValidaHomologacaoBoleto(Dados(boleto));
    EXPECT_FALSE(ExisteDivergenciaHomologacao());
}

// The difference is inserted directly, with an account and a title that this test does not create.
// A query that required either of them would lose the row.
TEST_F(HomologacaoTeste, TheReportListsEveryDifferenceEvenWithoutItsAccount) {
    erp.Insert("KODRU_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO",
               {{"SEQUENCIAL_CONTA_CORRENTE", 999}, {"ID_ESPECIE_COBRANCA", 3}, {"SEQUENCIAL_TITULO_RECEBER", 77},
                {"CAMPO_ALTERADO", "Multa"}, {"VALOR_ANTIGO", "2"}, {"VALOR_NOVO", "3"}});
    auto* f = Create<TF_Rel_DivergenciaHomologacao>(nullptr);
    // The handler runs while Pr_ImprimeDivergenciaHomologacao is showing the preview, so it has to
    // be registered first. The click on B_Sair closes the preview and lets that call return.
    ui.ExpectModal<TF_Preview>([&](TF_Preview& p) {
        const TReportPage* pg = p.ppViewer1->CurrentPage();
        ASSERT_NE(pg, nullptr);
        EXPECT_THAT(pg->Text(), ::testing::HasSubstr("Multa | 2 | 3"));
        EXPECT_THAT(pg->Text(), ::testing::HasSubstr("Divergências Homologação Boleto"));
        user::Click(p.B_Sair);
    });
    f->Pr_ImprimeDivergenciaHomologacao();
    // Printing must also close its query again, not leave it open on the form.
    EXPECT_FALSE(f->Q_DivergenciaHomologacaoBoleto->Active());
    f->Free();
}

}  // namespace
