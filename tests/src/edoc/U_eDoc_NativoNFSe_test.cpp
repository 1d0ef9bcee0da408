// The in-process screen's NFS-e tab against the fake manager service: its own printer rule for
// the RPS and a send that leaves the status labels and the refresh timer as they were.

#include "src/edoc/U_eDoc_Nativo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/os/Files.h"
#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocSetaChaveNFSe.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"

namespace {

using vs::fakes::ManagerServiceFake;
namespace user = vs::ui::user;

std::string Pasta(const std::string& nome) {
    std::string p = "/tmp/vs_nativo_nfse_" + std::to_string(getpid()) + "_" + nome + "/";
    ForceDirectories(p);
    return p;
}

class NativoNFSe : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    ManagerServiceFake manager;

    void SetUp() override {
        UiTest::SetUp();
        setenv("VELMORRA_HOME", Pasta("home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", Pasta("config").c_str(), 1);
        setenv("TMPDIR", Pasta("tmp").c_str(), 1);
        TF_eDoc_Nativo::ListaImpressoras = [] { return std::vector<std::string>{"HP-Expedicao"}; };
        manager.Start();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"TIPO_PESSOA", "J"}, {"CGC", "12.345.678/0001-99"},
                                         {"UF", "SP"}, {"CIDADE", "SAO PAULO"}});
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "SP"}, {"FUSO_HORARIO", "-03:00"}});
        erp.Insert("KODRU_NFE.PARAMETROS",
                   {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "N"}, {"VERSAO_XML", "4.00"}, {"EDOC_HOST", "127.0.0.1"},
                    {"EDOC_PORTA", manager.Port()}, {"EDOC_GRUPO", "FRIGO"}, {"EDOC_USUARIO", "edoc"},
                    {"EDOC_SENHA", "s3nh@"}, {"EDOC_DELIMITADOR", "|"}, {"EDOC_TEMPO_RESPOSTA", 5}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}});
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 20}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "D"},
                                             {"NUMERO_DOCUMENTO", 120}, {"SERIE", "1"}, {"SEQUENCIAL_NOTA", 120},
                                             {"NOME_DEST", "ACOUGUE BOM"}});
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 120}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 20}});
        erp.Insert("KODRU_NFE.ITEM_NOTA", {{"ID_ITEM_NOTA", 1}, {"ID_NOTA_FISCAL", 20}, {"DESCRICAO", "DESOSSA"}});
        erp.Insert("KODRU_MAT.ITEM_NOTA_SERVICO", {{"SEQUENCIAL_ITEM_NOTA_SERVICO", 1}, {"ID_ITEM_NOTA", 1}});
        erp.Insert("KODRU_RH.FUNCIONARIO", {{"USERNAME", AnsiUpperCase(erp.User())}, {"ID_ENTIDADE", 500}});
        erp.Insert("KODRU.USUARIO_PREFERENCIAS", {{"ID_USUARIO_PREFERENCIAS", 1}, {"UTILIZA_IMPRESSAO_EDOC", 1},
                                                  {"IMPRESSORA", "HP-NFSE"}, {"ID_ENTIDADE", 500}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        InsereClausulaIn(3, Variant(20));
        manager.Responde("/ManagerAPIWeb/nfse/envia", {"77|OK"});
        manager.Responde("/ManagerAPIWeb/nfse/consulta", {"P1|20|Autorizada|AUTORIZADA|N|||05/01/2026 10:00:00|120|1|"});
        RegistraEDocNativo();
    }
    void TearDown() override {
        manager.Stop();
        TF_eDoc_Nativo::ListaImpressoras = nullptr;
        UiTest::TearDown();
        unsetenv("VELMORRA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("TMPDIR");
    }
};

TEST_F(NativoNFSe, OnlyAPreferenceOtherThanZeroAndOneNamesThePrinterAndTheStatusIsLeftAlone) {
    for (int utiliza : {1, 2}) {
        erp.Exec("UPDATE KODRU.USUARIO_PREFERENCIAS SET UTILIZA_IMPRESSAO_EDOC = " + std::to_string(utiliza));
        erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'D'");
        manager.Limpa();
        ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
            EXPECT_EQ(f.Q_NFSe->RecordCount(), 1);
            f.lblSefaz->SetCaption("Em operação");
            const bool timer = f.TimerAtualizaStatus->Enabled();
            ui.ExpectModal<TF_eDocSetaChaveNFSe>([](TF_eDocSetaChaveNFSe& d) { d.SetModalResult(mrCancel); });
            user::Click(f.btnEnvia);
            EXPECT_EQ(f.lblSefaz->Caption(), "Em operação");
            EXPECT_EQ(f.TimerAtualizaStatus->Enabled(), timer);
            user::Click(f.B_Sair);
        });
        dynamic_cast<TF_eDoc_Nativo*>(CriaGerenciadorEdoc(0, 1))->gerenciarNFSe(3);
        EXPECT_EQ(erp.Value("SELECT SITUACAO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 20").AsString(), "A") << utiliza;
        auto envio = manager.Pedidos("/ManagerAPIWeb/nfse/envia");
        ASSERT_EQ(envio.size(), 1u);
        EXPECT_EQ(envio[0].Campo("arquivo").find("IMPRESSORA=HP-NFSE") != std::string::npos, utiliza == 2) << utiliza;
        EXPECT_EQ(envio[0].cookie["grupo"], "FRIGO");
    }
}

}  // namespace
