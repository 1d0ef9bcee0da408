// Voiding of CT-e number ranges: the company's own carrier as default issuer, the manager's post
// with the lines file, the kept row, and the refusals of a company without the manager service.

#include "src/edoc/U_Inutilizacao_CTe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"

namespace {

// Fixture with two companies and two carriers that issue CT-e, where only company 1 has a carrier
// of its own. Tests open the dialog through Mostra, fill the range with Digita, and then compare
// what the fake manager service received with the rows kept in the database.
class InutilizacaoCTe : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    vs::fakes::ManagerServiceFake manager;

    void SetUp() override {
        UiTest::SetUp();
        // The service has to run before the parameters are inserted, because its port is written
        // into them.
        manager.Start();
        erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", 1}});
        erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", 2}});
        // A company and its own carrier are matched by tax number, although the company's is
        // stored with punctuation and the carrier's as digits only. Company 1 matches entity 70;
        // company 2 matches none.
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorifico Velmorra"}, {"CGC", "12.345.678/0001-90"}});
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "Velmorra Filial"}, {"CGC", "98.765.432/0001-10"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 70}, {"CODIGO_ENTIDADE", 700}, {"NOME", "Velmorra Transportes"},
                                          {"CPF_CNPJ", "12345678000190"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 71}, {"CODIGO_ENTIDADE", 710}, {"NOME", "Outra Transportadora"},
                                          {"CPF_CNPJ", "11222333000144"}});
        erp.Insert("KODRU_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", 1}, {"ID_ENTIDADE", 70}, {"GERAR_CONHECIMENTO_TRANSPORTE", 1}});
        erp.Insert("KODRU_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", 2}, {"ID_ENTIDADE", 71}, {"GERAR_CONHECIMENTO_TRANSPORTE", 1}});
        // Both companies use the manager service, so a refusal in a test comes from what that test
        // changes. The password contains special characters to show that it arrives unaltered.
        for (int e = 1; e <= 2; ++e)
            erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", e}, {"MENSAGEIRO", "M"}, {"EDOC_HOST", "127.0.0.1"},
                                                {"EDOC_PORTA", manager.Port()}, {"EDOC_GRUPO", "G1"}, {"EDOC_USUARIO", "edoc"},
                                                {"EDOC_SENHA", "p@ss&1"}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }
    void TearDown() override {
        manager.Stop();
        UiTest::TearDown();
    }
    // Opens the dialog, lets the test work inside it and closes it with Cancel. The handler has to
    // be registered before ShowModal, which does not return until the dialog closes. An issuer of
    // 0 leaves the choice to the dialog; otherwise it is the carrier's code, not its id.
    void Mostra(const std::function<void(TF_Inutilizacao_CTe&)>& h, double emitente = 0) {
        std::unique_ptr<TF_Inutilizacao_CTe, TComponentFree> f(new TF_Inutilizacao_CTe(nullptr));
        f->fncSetEmitente(emitente);
        ui.ExpectModal<TF_Inutilizacao_CTe>([&](TF_Inutilizacao_CTe& d) {
            h(d);
            d.SetModalResult(mrCancel);
        });
        f->ShowModal();
    }
    // Writes straight into the dataset behind the input fields. It has to be in edit mode before a
    // field can be set.
    static void Digita(TF_Inutilizacao_CTe& d, const char* serie, const char* ini, const char* fim, const char* motivo) {
        TDataSet* q = d.Q_inutilizacaoCTe;
        q->Edit();
        q->FieldByName("SERIE")->SetAsString(serie);
        q->FieldByName("NUMERO_INICIAL")->SetAsString(ini);
        q->FieldByName("NUMERO_FINAL")->SetAsString(fim);
        q->FieldByName("MOTIVO")->SetAsString(motivo);
    }
};

}  // namespace

TEST_F(InutilizacaoCTe, TheCompanysOwnCarrierIssuesAndTheGrantedRangeIsKept) {
    // The reply has three parts separated by bars: protocol, status and text. The user sees only
    // the text, while the protocol is stored.
    manager.Responde("/ManagerAPIWeb/cte/inutiliza", {"135240000000077|102|Inutilizacao de numero homologado"});
    Mostra([&](TF_Inutilizacao_CTe& d) {
        EXPECT_EQ(d.cbEmpresa->Text(), "(01) Frigorifico Velmorra");
        EXPECT_EQ(d.edtEmitente->Text(), "700");
        EXPECT_EQ(d.lblNomeEmitente->Caption(), "Velmorra Transportes");
        Digita(d, "3", "100", "105", "Faixa pulada & perdida");
        // The two messages are registered in the order they appear: first the question, then the
        // result of the post.
        ui.ExpectMessage("Deseja realmente Inutilizar essa faixa de numeração?").Answer(mrYes);
        ui.ExpectMessage("Inutilizacao de numero homologado").Type(mtInformation);
        d.B_Grava->Click();
        // After a granted request the history already shows the new row and the input is blank
        // again, ready for another range.
        EXPECT_EQ(d.Q_Inutilizacoes->RecordCount(), 1);
        EXPECT_TRUE(d.Q_inutilizacaoCTe->FieldByName("SERIE")->IsNull());
    });
    auto p = manager.Pedidos("/ManagerAPIWeb/cte/inutiliza");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Campo("cnpj"), "12345678000190");
    EXPECT_EQ(p[0].Campo("Justificativa"), "Faixa pulada & perdida");
    // The lines file starts with the two-digit year. It is compared with the database's date, so
    // the test holds in any year.
    EXPECT_EQ(p[0].Campo("arquivo").substr(0, 6), "Ano=" + VarToStr(erp.Value("SELECT TO_CHAR(SYSDATE,'YY') FROM DUAL")));
    EXPECT_NE(p[0].Campo("arquivo").find("CTIni=100\r\nCTFin=105\r\n"), std::string::npos);
    EXPECT_EQ(p[0].cookie.at("senha"), "p@ss&1");
    auto l = erp.Rows("SELECT SERIE, CODIGO_EMPRESA, ID_ENTIDADE_EMIT, NUMERO_PROTOCOLO FROM KODRU_FIS.CTE_INUTILIZACAO");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(VarToStr(l[0][1]), "1");
    // The row keeps the carrier's id 70, not the code 700 shown in the dialog.
    EXPECT_EQ(VarToStr(l[0][2]), "70");
    EXPECT_EQ(VarToStr(l[0][3]), "135240000000077");
}

TEST_F(InutilizacaoCTe, AnotherCarrierForACompanyWithoutOwnCarrierIsStoredWithoutCompany) {
    manager.Responde("/ManagerAPIWeb/cte/inutiliza", {"9|102|ok"});
    Mostra(
        [&](TF_Inutilizacao_CTe& d) {
            d.cbEmpresa->SetItemIndex(1);  // the branch has no carrier of its own
            // Changing the index in code does not run the handler, so it is called explicitly.
            d.cbEmpresa->OnChange(d.cbEmpresa);
            // The issuer given when opening, code 710, must survive the change of company, since
            // the branch has no carrier to replace it.
            EXPECT_EQ(d.lblNomeEmitente->Caption(), "Outra Transportadora");
            // First and last number may be equal, which voids a single number.
            Digita(d, "1", "5", "5", "Numero nao utilizado");
            ui.ExpectMessage("Deseja realmente Inutilizar essa faixa de numeração?").Answer(mrYes);
            ui.ExpectMessage("ok");
            d.B_Grava->Click();
        },
        710);
    auto l = erp.Rows("SELECT CODIGO_EMPRESA, ID_ENTIDADE_EMIT FROM KODRU_FIS.CTE_INUTILIZACAO");
    ASSERT_EQ(l.size(), 1u);
    // The issuer is not the company's own carrier, so the company column stays null and the row is
    // tied to the entity alone.
    EXPECT_TRUE(l[0][0].IsNull());
    EXPECT_EQ(VarToStr(l[0][1]), "71");
}

TEST_F(InutilizacaoCTe, WithoutIssuerOrWithoutTheManagerServiceNothingIsSent) {
    // With N instead of M the company does not use the manager service, and for CT-e that ends in
    // an error.
    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET MENSAGEIRO = 'N'");
    Mostra([&](TF_Inutilizacao_CTe& d) {
        Digita(d, "1", "5", "6", "Numero nao utilizado");
        ui.ExpectMessage("Deseja realmente Inutilizar essa faixa de numeração?").Answer(mrYes);
        ui.ExpectMessage("Norma Técnica 2023.001").Containing().Type(mtError);
        d.B_Grava->Click();
        // No carrier has code 999, so leaving the field clears the issuer. The range typed earlier
        // is still there, and this time the missing issuer is reported, again after the question.
        d.edtEmitente->SetText("999");
        d.edtEmitenteExit(d.edtEmitente);
        ui.ExpectMessage("Deseja realmente Inutilizar essa faixa de numeração?").Answer(mrYes);
        ui.ExpectMessage("O Emitente deve ser preenchido!").Type(mtError);
        d.B_Grava->Click();
    });
    // Pedidos without a path covers every address of the service, so no request of any kind may
    // have gone out.
    EXPECT_TRUE(manager.Pedidos().empty());
    EXPECT_TRUE(erp.Rows("SELECT 1 FROM KODRU_FIS.CTE_INUTILIZACAO").empty());
}
