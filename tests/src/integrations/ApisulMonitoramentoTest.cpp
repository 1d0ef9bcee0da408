// The trip-monitoring form's Apisul SMP runs against the fake service: the SMP built from the
// load list (vehicle with its tracker, driver, company and stop with its cargo) and kept with
// it, the token never logged, a second send refused locally, the search, the cancellation
// that frees the load list, refusals and faults.
#include <gtest/gtest.h>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/integrations/IntegrationContracts.h"
#include "src/integrations/U_IntegracaoMonitoramentoViagens.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ApisulSmpFake.h"

namespace {

class ApisulMonitoramento : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    vs::fakes::ApisulSmpFake apisul;
    TF_IntegracaoMonitoramentoViagens* f = nullptr;

    static void SetUpTestSuite() { vs::integrations::RegisterIntegrationContracts(); }

    void SetUp() override {
        UiTest::SetUp();
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        apisul.Start();
        const std::string url = apisul.Url();
        const std::string base = url.substr(0, url.find("/ApisulLog"));
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"LAYOUT_INTEGRACAO", "A"}, {"ID_API_APISUL", 40},
                                            {"CNPJ_EMBARCADOR_APISULLOG", "99888777000166"}});
        erp.Insert("KODRU_MAT.INTEGRACAO_API", {{"ID_INTEGRACAO_API", 40}, {"NOME", "ApisulLog"}, {"URL", base},
                                                {"USUARIO", "velmorra"}, {"SENHA", "x"}, {"TOKEN", "4711"}});
        erp.Insert("KODRU_MAT.INTEGRACAO_RECURSO", {{"ID_INTEGRACAO_RECURSO", 1}, {"ID_INTEGRACAO_API", 40}, {"NOME_RECURSO", "SMP"},
                                                    {"STORED_PROCEDURE", "/ApisulLog.Integracao.SMP.svc"}});
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorifico Velmorra"}, {"ENDERECO", "Av. Industrial"},
                                         {"NUMERO", "500"}, {"CIDADE", "Anápolis"}, {"UF", "GO"}, {"CEP", "75000000"}});
        erp.Insert("KODRU_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", 9}, {"RAZAO_SOCIAL", "Transp"}, {"CGC", "11222333000144"}});
        erp.Insert("KODRU_VEN.TIPO_OPERACAO_TRANSP", {{"ID_TIPO_OPERACAO_TRANSP", 3}, {"CODIGO_INTEGRACAO_APISULLOG", 12}});
        erp.Insert("KODRU_FRO.TIPO_FROTA", {{"CODIGO_TIPO", 4}, {"DESCRICAO", "Truck"}});
        erp.Insert("KODRU_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", 5}, {"CODIGO_TIPO", 4}, {"RASTREADOR", "R-77"},
                                             {"ID_FABRICANTE", 4}, {"ID_TIPO_COMUNICACAO", 2}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 70}, {"CPF_CNPJ", "11122233344"}});
        erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 7}, {"NOME", "João"}, {"ID_ENTIDADE", 70}});
        erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 88}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_TRANSPORTADORA", 9},
                                          {"CODIGO_VEICULO", 5}, {"CODIGO_MOTORISTA", 7}, {"PLACA_VEICULO", "ABC-1234"},
                                          {"DATA_SAIDA", Variant(EncodeDate(2026, 12, 18))}, {"HORARIO_SAIDA", "08:30:00"},
                                          {"ID_TIPO_OPERACAO_TRANSP", 3}, {"OBSERVACOES", "Refrigerada"}});
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 100}, {"RAZAO_SOCIAL", "Mercado Central"}, {"ENDERECO", "Rua 1"},
                                         {"NUMERO", "10"}, {"CIDADE", "Goiânia"}, {"UF", "GO"}, {"CEP", "74000-000"}});
        erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 1}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 100},
                                        {"SEQUENCIAL_ROMANEIO", 88}, {"ORDEM_CARREGAMENTO", 1}});
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 10}, {"SEQUENCIAL_PEDIDO", 1}, {"SEQUENCIAL_ROMANEIO", 88},
                                            {"VALOR_TOTAL", 1234.56}});
    }
    void TearDown() override {
        apisul.Stop();
        UiTest::TearDown();
    }
    TF_IntegracaoMonitoramentoViagens& Form() {
        f = Create<TF_IntegracaoMonitoramentoViagens>(Application);
        f->vCodigoEmpresa = 1;
        f->vSequencialRomaneio = 88;
        f->FormShow(nullptr);
        return *f;
    }
    std::string V(const std::string& sql) { return VarToStr(erp.Value(sql)); }
    std::string Romaneio() { return V("SELECT STATUS_MONITORAMENTO || '|' || ID_INTEGRACAO_APISUL FROM KODRU_VEN.ROMANEIO"); }
    bool NoMemo(const std::string& s) const { return f->memoRetorno->Lines()->Text().find(s) != std::string::npos; }
    static bool Tem(const std::string& texto, const std::string& s) { return texto.find(s) != std::string::npos; }
};

}  // namespace

TEST_F(ApisulMonitoramento, SmpSentKeptSearchedAndCancelled) {
    auto& form = Form();
    EXPECT_EQ(form.Caption(), "Integração Monioramento de Viagem - ApisulLog");
    form.btn_EnviaClick(nullptr);
    ASSERT_TRUE(NoMemo("SMP Inserido")) << form.memoRetorno->Lines()->Text();
    EXPECT_TRUE(NoMemo("Código: 0 - SMP inserida."));
    EXPECT_EQ(Romaneio(), "7|1001/2026");
    ASSERT_EQ(apisul.Chamadas().size(), 1u);
    const std::string corpo = apisul.Chamadas()[0].corpo;
    EXPECT_TRUE(Tem(corpo, "<ns1:token>4711</ns1:token>")) << corpo;
    EXPECT_TRUE(Tem(corpo, "2026-12-18T08:30:00")) << corpo;
    EXPECT_TRUE(Tem(corpo, "<ns2:CNPJEmbarcador>99888777000166</ns2:CNPJEmbarcador><ns2:CNPJTransportadora>11222333000144"))
        << corpo;
    EXPECT_TRUE(Tem(corpo, "<ns2:IdTipoOperacao>12</ns2:IdTipoOperacao>"));
    // One vehicle (no trailers), classification 1, with the tractor's tracker.
    EXPECT_TRUE(Tem(corpo, "<ns2:IdTipoClassificacao>1</ns2:IdTipoClassificacao>"));
    EXPECT_FALSE(Tem(corpo, "<ns2:IdTipoClassificacao>2</ns2:IdTipoClassificacao>"));
    EXPECT_TRUE(Tem(corpo, "<ns2:Numero>R-77</ns2:Numero>"));
    EXPECT_TRUE(Tem(corpo, "<ns2:Placa>ABC1234</ns2:Placa>"));
    EXPECT_TRUE(Tem(corpo, "<ns2:NumeroDocumento>11122233344</ns2:NumeroDocumento>"));
    // The company (type 1, no cargo) and the stop (type 2, its cargo); the number once.
    EXPECT_TRUE(Tem(corpo, "<ns2:Endereco>Av. Industrial,500</ns2:Endereco>")) << corpo;
    EXPECT_TRUE(Tem(corpo, "<ns2:Endereco>Rua 1,10</ns2:Endereco>")) << corpo;
    EXPECT_TRUE(Tem(corpo, "<ns2:Identificador>100 - Mercado Central</ns2:Identificador>"));
    EXPECT_TRUE(Tem(corpo, "<ns2:ValorCarga>1234.56</ns2:ValorCarga>")) << corpo;
    EXPECT_EQ(corpo.find("<ns2:Cargas>"), corpo.rfind("<ns2:Cargas>"));
    // The log keeps the request without its token.
    EXPECT_TRUE(Tem(form.mmRequest->Lines()->Text(), "token></ns1:token>"));
    EXPECT_EQ(V("SELECT IDENTIFICADOR || '|' || SITUACAO FROM KODRU_MAT.INTEGRACAO_LOG WHERE JSON_ENVIO LIKE '%InsereSMP%'"),
              "InsereSMP INCLUSÃO|Integração Concluida");
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU_MAT.INTEGRACAO_LOG WHERE JSON_ENVIO LIKE '%4711%'"), "0");

    // A second send calls nothing.
    form.btn_EnviaClick(nullptr);
    EXPECT_TRUE(NoMemo("Romaneio já possui SMP"));
    EXPECT_EQ(apisul.Chamadas().size(), 1u);

    // The search logs the state; an open SMP stays.
    form.btnCorrigeClick(nullptr);
    EXPECT_TRUE(NoMemo("Iniciando Busca Romaneio:88"));
    EXPECT_TRUE(NoMemo("Aberta"));
    EXPECT_EQ(Romaneio(), "7|1001/2026");

    // Cancelled: the load list is free again; a search of it finds nothing to search.
    ui.ExpectMessage("Atenção! Confirma o cancelamento?!").Answer(mrYes);
    form.btnCancelaClick(nullptr);
    EXPECT_TRUE(NoMemo("Cancelamento SMP Concluído"));
    EXPECT_EQ(apisul.Status(1001), "Cancelada");
    EXPECT_EQ(Romaneio(), "0|");
    form.btnCorrigeClick(nullptr);
    EXPECT_TRUE(NoMemo("Romaneio não possui SMP, necessita ser enviado"));
}

TEST_F(ApisulMonitoramento, RefusalsAndFaultsLeaveTheLoadListAlone) {
    auto& form = Form();
    // A refused token: the errors are shown and logged as pending.
    erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_API SET TOKEN = '1'");
    form.btn_EnviaClick(nullptr);
    EXPECT_TRUE(NoMemo("Código: 1 - Mensagem: Token inválido.")) << form.memoRetorno->Lines()->Text();
    EXPECT_FALSE(NoMemo("SMP Inserido"));
    EXPECT_EQ(Romaneio(), "|");
    EXPECT_EQ(V("SELECT SITUACAO FROM KODRU_MAT.INTEGRACAO_LOG"), "Integração Pendente (Cliente)");

    // A fault: "Erro: " and an exception row; nothing raised to the run.
    erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_API SET TOKEN = '4711'");
    apisul.Falha("Serviço indisponível");
    form.btn_EnviaClick(nullptr);
    EXPECT_TRUE(NoMemo("Erro: ")) << form.memoRetorno->Lines()->Text();
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU_MAT.INTEGRACAO_LOG WHERE SITUACAO = 'Integração Pendente (Servidor)'"), "1");
    EXPECT_EQ(Romaneio(), "|");

    // A search that fails ends the run; the load list keeps its SMP.
    erp.Exec("UPDATE KODRU_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '7', ID_INTEGRACAO_APISUL = '1001/2026'");
    form.btnCorrigeClick(nullptr);
    EXPECT_EQ(Romaneio(), "7|1001/2026");
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU_MAT.INTEGRACAO_LOG WHERE IDENTIFICADOR = 'BuscaSMP INCLUSÃO'"), "1");
}
