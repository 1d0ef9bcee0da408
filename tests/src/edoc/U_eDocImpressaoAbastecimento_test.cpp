// The fuelling orders as any manager screen runs them: the buttons off while the preview is open,
// the warning when there is nothing to print, also after a failing selection.

#include "src/edoc/U_eDocImpressaoAbastecimento.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_Preview.h"
#include "tests/support/ErpDb.h"

namespace user = vs::ui::user;

namespace {

// Trips, drivers, vehicles and fuelling orders are laid out so that orders differ by one reason
// each for being printed or left out. The tests then call the preview function with a callback
// that supplies the selected CT-e and, where wanted, another that is told when the buttons go off
// and on.
class Abastecimento : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    // Owner of the selection query, which is why the pointer below is raw and must not be deleted.
    // Declared after the database members, it is destroyed before them and takes the query along.
    std::unique_ptr<TComponent, TComponentFree> dono{new TComponent(nullptr)};
    TQuery* selecao = nullptr;

    // The defaults are Null, so a call with four arguments gives an order that is neither invoiced
    // nor cancelled. Supplier, material and quantity are the same for all orders.
    void Ordem(int id, int codigo, int viagem, Variant completar, Variant nota = Variant(), Variant cancelada = Variant(),
               Variant usuario = Variant()) {
        erp.Insert("KODRU_FIS.CTE_VIAGEM_ABASTECIMENTO",
                   {{"ID_CTE_VIAGEM_ABASTECIMENTO", id}, {"CODIGO_ORDEM_ABASTECIMENTO", codigo}, {"ID_CTE_VIAGEM", viagem},
                    {"CODIGO_FORNECEDOR", 500}, {"CODIGO_MATERIAL", 77}, {"QUANTIDADE", 350}, {"COMPLETAR_TANQUE", completar},
                    {"SEQUENCIAL_NOTA_ENTRADA", nota}, {"DATA_CANCELAMENTO", cancelada}, {"USUARIO_CANCELAMENTO", usuario},
                    {"CODIGO_GESTOR", 9}, {"DATA_ABASTECIMENTO", EncodeDate(2026, 2, 3)}});
    }

    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.CATEGORIA_CTE", {{"ID_CATEGORIA_CTE", 1}, {"DOCUMENTO_MANUAL", 0}});
        // The category decides whether a CT-e is manual: CT-e 1 and 3 use category 1, CT-e 2 uses
        // this one.
        erp.Insert("KODRU_FIS.CATEGORIA_CTE", {{"ID_CATEGORIA_CTE", 2}, {"DOCUMENTO_MANUAL", 1}});
        erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", 1}, {"CODIGO_EMPRESA", 1}, {"ID_CATEGORIA_CTE", 1}});
        erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", 2}, {"CODIGO_EMPRESA", 1}, {"ID_CATEGORIA_CTE", 2}});
        erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", 3}, {"CODIGO_EMPRESA", 1}, {"ID_CATEGORIA_CTE", 1}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 10}, {"NOME", "TRANSPORTES VELMORRA"}, {"CPF_CNPJ", "11222333000144"},
                                          {"RG_INSCRICAO", "123456"}, {"FONE", "6233334444"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 20}, {"NOME", "JOAO MOTORISTA"}, {"CPF_CNPJ", "11122233344"}});
        erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 8}, {"NOME", "JOAO MOTORISTA"}, {"ID_ENTIDADE", 20}});
        erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 7}, {"NOME", "PEDRO RESERVA"}});
        erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 9}, {"NOME", "CARLOS GERENTE"}});
        erp.Insert("KODRU_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", 3}, {"NUMERO_PLACA", "CAV2B34"}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 77}, {"NOME", "OLEO DIESEL S10"}});
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 500}, {"RAZAO_SOCIAL", "POSTO ESTRADA"}, {"CIDADE", "RIO VERDE"},
                                            {"UF", "GO"}});
        for (int v : {100, 200, 300})
            erp.Insert("KODRU_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", v}, {"ID_EMITENTE", 10}, {"CODIGO_VEICULO", 3}});
        // the first driver of the trip is the one printed
        erp.Insert("KODRU_FIS.CTE_VIAGEM_MOTORISTA", {{"ID_CTE_VIAGEM_MOTORISTA", 1}, {"ID_CTE_VIAGEM", 100}, {"CODIGO_FUNCIONARIO", 8}});
        // The row keys run against the employee codes: key 1 is employee 8 and key 2 is employee
        // 7. Taking the first by key or by code therefore gives different drivers.
        erp.Insert("KODRU_FIS.CTE_VIAGEM_MOTORISTA", {{"ID_CTE_VIAGEM_MOTORISTA", 2}, {"ID_CTE_VIAGEM", 100}, {"CODIGO_FUNCIONARIO", 7}});
        // Each trip carries one CT-e: 100 has CT-e 1, 200 has CT-e 2 and 300 has CT-e 3. An order
        // reaches its CT-e through this link.
        erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", 1}, {"ID_CTE_VIAGEM", 100}, {"ID_CTE", 1}});
        erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", 2}, {"ID_CTE_VIAGEM", 200}, {"ID_CTE", 2}});
        erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", 3}, {"ID_CTE_VIAGEM", 300}, {"ID_CTE", 3}});
        // This order and the next have no invoice and no cancellation, and their trip belongs to a
        // selected, non-manual CT-e. They differ in the flag for filling the tank.
        Ordem(1, 5001, 100, 1);
        Ordem(2, 5002, 100, 0);
        Ordem(3, 5003, 100, 0, 42);                                // covered by the station's invoice
        // This order has a cancellation date without a user, and the next a user without a date,
        // so each column is tried alone.
        Ordem(4, 5004, 100, 0, Variant(), EncodeDate(2026, 2, 4));  // cancelled
        Ordem(5, 5005, 100, 0, Variant(), Variant(), "FULANO");     // cancelled by a user
        Ordem(6, 5006, 200, 0);                                    // manual CT-e
        Ordem(7, 5007, 300, 0);                                    // CT-e not selected
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        selecao = new TQuery(dono.get());
        selecao->DatabaseName = "Data_Base";
        // CT-e 3 is left out on purpose, while the manual CT-e 2 is selected, so its order has to
        // be dropped for being manual.
        selecao->SQL.SetText("SELECT id_cte FROM kodru_fis.cte WHERE id_cte IN (1, 2) ORDER BY id_cte");
    }
    // Closing first makes the query run again with its present SQL and start at the first row, so
    // a test may change the text between calls. The pointer returned is still owned by the
    // fixture.
    TDataSet* Seleciona() {
        selecao->Close();
        selecao->Open();
        return selecao;
    }
};

TEST_F(Abastecimento, PreviewTurnsTheButtonsOffWhileOpen) {
    std::vector<bool> botoes;
    // The handler is registered before the call because the preview is modal and the call does not
    // return until it is closed. At that moment the callback must have been told false and not yet
    // true.
    ui.ExpectModal<TF_Preview>([&](TF_Preview& p) {
        EXPECT_EQ(botoes, std::vector<bool>{false});
        user::Click(p.B_Sair);
    });
    PreviewAbastecimentoViagem(dono.get(), false, [this] { return Seleciona(); }, [&](bool h) { botoes.push_back(h); });
    EXPECT_EQ(botoes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(ui.PrintJobs().empty());
}

TEST_F(Abastecimento, NothingToPrintIsToldAndAFailingSelectionLeavesTheListEmpty) {
    // CT-e 2 alone is selected. Its one order, 5006, hangs on a manual CT-e, so rows are selected
    // but none is left to print.
    selecao->SQL.SetText("SELECT id_cte FROM kodru_fis.cte WHERE id_cte = 2");
    ui.ExpectMessage("Não foi Encontrado Dados para a Impressão!").Type(mtWarning);
    // The last argument is an empty callback: a caller with no buttons to switch may pass nothing.
    PreviewAbastecimentoViagem(dono.get(), true, [this] { return Seleciona(); }, {});
    ui.ExpectMessage("Não foi Encontrado Dados para a Impressão!").Type(mtWarning);
    // The return type is spelled out because a body that just throws would otherwise give a lambda
    // returning void. The exception must not leave the function; the user gets the same warning as
    // for an empty list.
    PreviewAbastecimentoViagem(dono.get(), true, []() -> TDataSet* { throw Exception("falhou"); }, {});
    EXPECT_TRUE(ui.PrintJobs().empty());
}

}  // namespace
