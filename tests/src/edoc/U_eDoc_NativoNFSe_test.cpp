// The in-process screen's NFS-e tab against the fake manager service: its own printer rule for
// the RPS and a send that leaves the status labels and the refresh timer as they were.

#include "src/edoc/U_eDoc_Nativo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/os/Files.h"
#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocNFeCancelamento.h"
#include "src/edoc/U_eDocSetaChaveNFSe.h"
#include "tests/src/edoc/NativoTeste.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"

namespace {

using vs::fakes::ManagerServiceFake;
namespace user = vs::ui::user;

// The name returned ends with the path separator: the export test appends "120.xml" to it
// directly.
std::string Pasta(const std::string& nome) { return vs::test::PastaNativo("nfse", nome); }

// Each test gets its own database, session and manager service. The tests share one note, id 20
// with number 120 and series 1; id and number differ on purpose of the checks, since a request
// carrying 20 where 120 belongs would show up.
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
        // The machine's list offers a printer with another name than the one in the user's
        // preferences, so "HP-NFSE" in a request can have come only from the preference.
        TF_eDoc_Nativo::ListaImpressoras = [] { return std::vector<std::string>{"HP-Expedicao"}; };
        // The service has to be started before the parameters are written, because its port goes
        // into EDOC_PORTA.
        manager.Start();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"TIPO_PESSOA", "J"}, {"CGC", "12.345.678/0001-99"},
                                         {"UF", "SP"}, {"CIDADE", "SAO PAULO"}});
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "SP"}, {"FUSO_HORARIO", "-03:00"}});
        // The delimiter "|" has to be the one used in the canned answers below, or their fields
        // would not be told apart.
        erp.Insert("KODRU_NFE.PARAMETROS",
                   {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "N"}, {"VERSAO_XML", "4.00"}, {"EDOC_HOST", "127.0.0.1"},
                    {"EDOC_PORTA", manager.Port()}, {"EDOC_GRUPO", "FRIGO"}, {"EDOC_USUARIO", "edoc"},
                    {"EDOC_SENHA", "s3nh@"}, {"EDOC_DELIMITADOR", "|"}, {"EDOC_TEMPO_RESPOSTA", 5}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}});
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 20}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "D"},
                                             {"NUMERO_DOCUMENTO", 120}, {"SERIE", "1"}, {"SEQUENCIAL_NOTA", 120},
                                             {"NOME_DEST", "ACOUGUE BOM"}});
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 120}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 20}});
        // The item belongs to note 20, and the service row that follows points to that item by
        // ID_ITEM_NOTA 1. This chain ties the note to a service.
        erp.Insert("KODRU_NFE.ITEM_NOTA", {{"ID_ITEM_NOTA", 1}, {"ID_NOTA_FISCAL", 20}, {"DESCRICAO", "DESOSSA"}});
        erp.Insert("KODRU_MAT.ITEM_NOTA_SERVICO", {{"SEQUENCIAL_ITEM_NOTA_SERVICO", 1}, {"ID_ITEM_NOTA", 1}});
        // The preference is reached through the person: the database user in upper case gives
        // entity 500, and entity 500 has the preferences row with the printer.
        erp.Insert("KODRU_RH.FUNCIONARIO", {{"USERNAME", AnsiUpperCase(erp.User())}, {"ID_ENTIDADE", 500}});
        erp.Insert("KODRU.USUARIO_PREFERENCIAS", {{"ID_USUARIO_PREFERENCIAS", 1}, {"UTILIZA_IMPRESSAO_EDOC", 1},
                                                  {"IMPRESSORA", "HP-NFSE"}, {"ID_ENTIDADE", 500}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        // The selection is written once the database has its handle. Its key 3 is the number the
        // tests pass to gerenciarNFSe, and the one row serves the tests that open the screen
        // twice.
        InsereClausulaIn(3, Variant(20));
        manager.Responde("/ManagerAPIWeb/nfse/envia", {"77|OK"});
        // Eleven fields parted by "|": the second is the note's id, the fourth its state, the
        // ninth and tenth number and series. The seventh and eleventh, empty here, carry the
        // cancellation date and protocol, as the cancellation test fills them.
        manager.Responde("/ManagerAPIWeb/nfse/consulta", {"P1|20|Autorizada|AUTORIZADA|N|||05/01/2026 10:00:00|120|1|"});
        RegistraEDocNativo();
    }
    // The printer hook and the variables outlive the fixture, so they are cleared for whichever
    // test runs next.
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
    // Both values are tried against the same note: 1 must leave the printer out of the request and
    // 2 must name it.
    for (int utiliza : {1, 2}) {
        erp.Exec("UPDATE KODRU.USUARIO_PREFERENCIAS SET UTILIZA_IMPRESSAO_EDOC = " + std::to_string(utiliza));
        // The first pass leaves the note authorised, so it is set back to "D" to be sendable in
        // the second.
        erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'D'");
        // Forgets the requests of the pass before, so that exactly one send is counted in each
        // pass.
        manager.Limpa();
        ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
            EXPECT_EQ(f.Q_NFSe->RecordCount(), 1);
            // A caption planted by the test: had the send run a status refresh, this text would
            // have been replaced. The timer's state is noted for the same comparison.
            f.lblSefaz->SetCaption("Em operação");
            const bool timer = f.TimerAtualizaStatus->Enabled();
            // The send opens this form, and the handler closes it with cancel. The note is
            // expected to be authorised all the same.
            ui.ExpectModal<TF_eDocSetaChaveNFSe>([](TF_eDocSetaChaveNFSe& d) { d.SetModalResult(mrCancel); });
            user::Click(f.btnEnvia);
            EXPECT_EQ(f.lblSefaz->Caption(), "Em operação");
            EXPECT_EQ(f.TimerAtualizaStatus->Enabled(), timer);
            user::Click(f.B_Sair);
        });
        // The expectation for the screen is registered above because this call runs it modally:
        // the lambda executes inside the call, and the checks after it see the finished state.
        dynamic_cast<TF_eDoc_Nativo*>(CriaGerenciadorEdoc(0, 1))->gerenciarNFSe(3);
        EXPECT_EQ(erp.Value("SELECT SITUACAO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 20").AsString(), "A") << utiliza;
        auto envio = manager.Pedidos("/ManagerAPIWeb/nfse/envia");
        // Has to be an ASSERT, as the lines below index the first element.
        ASSERT_EQ(envio.size(), 1u);
        // Compares two truth values, so one line covers both passes: absent with 1, present with
        // 2.
        EXPECT_EQ(envio[0].Campo("arquivo").find("IMPRESSORA=HP-NFSE") != std::string::npos, utiliza == 2) << utiliza;
        EXPECT_EQ(envio[0].cookie["grupo"], "FRIGO");
    }
}

// Cancellation and XML export on the NFS-e tab go to the manager service: the note is cancelled
// only when the service then reports it so, and the export writes the file the service hands.
TEST_F(NativoNFSe, CancellationAndExportOfAnNfseGoThroughTheManagerService) {
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A', DATA_EMISSAO = DATE '2026-01-05'");
    // Builds one consultation answer for note 20. The cancellation date fills the seventh field,
    // and the protocol PC9 is added only when that date is given, so a refused cancellation has
    // neither.
    auto consulta = [](const std::string& situacao, const std::string& motivo, const std::string& canc) {
        return "PROT20|20|" + motivo + "|" + situacao + "|N||" + canc + "|05/01/2026 10:00:00|120|1|" +
               (canc.empty() ? "" : "PC9");
    };
    // The service accepts both requests with the same "OK". What sets the two runs apart is the
    // consultation that follows, so an accepted request alone must not cancel the note.
    manager.Responde("/ManagerAPIWeb/nfse/cancela", {"OK|Pedido recebido", "OK|Pedido recebido"});
    // Answers only consultations that carry the note's id, in this order: still authorised for the
    // first cancellation, cancelled for the second.
    manager.RespondeFiltro("/ManagerAPIWeb/nfse/consulta", "idintegracao=20",
                           {consulta("AUTORIZADA", "Cancelamento recusado pela prefeitura", ""),
                            consulta("CANCELADA", "Cancelada", "06/01/2026 09:00:00")});
    // \xE7 is the letter ç in Latin-1. The escape ends there because the next letter, "o", is not
    // a hexadecimal digit.
    manager.Arquivo("/arquivos/nfse120.xml", "<Nfse>Servi\xE7o</Nfse>");
    // The service answers an export with the address of the file, not with its content, so the
    // screen has to fetch it in a second step.
    manager.Responde("/ManagerAPIWeb/nfse/exportaxml", {manager.Url("/arquivos/nfse120.xml")});
    const std::string pasta = Pasta("exporta");
    // Ticks the current row the way the grid would, by editing SEL and posting it. With a single
    // note in the query no positioning is needed.
    auto marca = [](TF_eDoc_Nativo& f) {
        f.Q_NFSe->Edit();
        f.Q_NFSe->FieldByName("SEL")->SetAsInteger(1);
        f.Q_NFSe->Post();
    };
    // The question and the reason form are expected in the order in which they appear, and both
    // before the click, which returns only when they have been dealt with.
    auto cancela = [&](TF_eDoc_Nativo& f) {
        marca(f);
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) NFe(s)?").Answer(mrYes);
        ui.ExpectModal<TF_eDocNFeCancelamento>([](TF_eDocNFeCancelamento& d) {
            d.MemoJustificativaCancelamento->Lines()->SetText("Servico prestado em duplicidade");
            user::Click(d.B_Sair);
        });
        user::Click(f.btnCancela);
    };
    std::string log, exportado;
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        cancela(f);
        // The progress text is copied while the screen is open, since the form is not at hand
        // after the modal run.
        log = f.RichProgresso->Lines()->Text();
        user::Click(f.B_Sair);
    });
    dynamic_cast<TF_eDoc_Nativo*>(CriaGerenciadorEdoc(0, 1))->gerenciarNFSe(3);
    EXPECT_NE(erp.Value("SELECT SITUACAO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 20").AsString(), "C");
    EXPECT_NE(log.find("NFSe 120 não cancelada pelo Manager eDoc"), std::string::npos) << log;
    // Sets the note to authorised again whatever the first attempt left, so the second starts from
    // the same point.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        cancela(f);
        log = f.RichProgresso->Lines()->Text();
        // The row is ticked afresh for the export, which follows the cancellation in the same
        // opening of the screen.
        marca(f);
        ui.ExpectMessage("Deseja realmente Exportar o XML?").Answer(mrYes);
        ui.ExpectFolder().Answer(pasta);
        user::Click(f.btnExporta);
        exportado = f.RichProgresso->Lines()->Text();
        user::Click(f.B_Sair);
    });
    dynamic_cast<TF_eDoc_Nativo*>(CriaGerenciadorEdoc(0, 1))->gerenciarNFSe(3);
    EXPECT_EQ(erp.Value("SELECT SITUACAO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 20").AsString(), "C");
    EXPECT_EQ(erp.Value("SELECT NUMERO_PROTOCOLO_CANCELAMENTO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 20").AsString(), "PC9");
    EXPECT_NE(log.find("Cancelamento de NFSe feito com sucesso!"), std::string::npos) << log;
    EXPECT_NE(exportado.find("Xml gerado com Sucesso no caminho: " + pasta), std::string::npos) << exportado;
    auto c = manager.Pedidos("/ManagerAPIWeb/nfse/cancela");
    ASSERT_EQ(c.size(), 2u);
    // The second request is the one of the successful run. It identifies the note by number 120
    // and series 1, not by id 20.
    EXPECT_EQ(c[1].Campo("NumRPS"), "120");
    EXPECT_EQ(c[1].Campo("SerieRPS"), "1");
    auto x = manager.Pedidos("/ManagerAPIWeb/nfse/exportaxml");
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(x[0].Campo("NInicial"), "120");
    // The file is named after the note's number. It is read in binary so the bytes are compared as
    // written.
    std::ifstream arquivo(pasta + "120.xml", std::ios::binary);
    std::stringstream conteudo;
    conteudo << arquivo.rdbuf();
    // The ç is expected here as it is encoded in this source, while the service delivered the
    // single byte E7: the export converts the text on its way to disk.
    EXPECT_EQ(conteudo.str(), "<Nfse>Serviço</Nfse>");
}

}  // namespace

namespace {

// "Atualiza" on the NFS-e tab takes the tab's own status step: nothing is asked of the NF-e
// component, the labels read production and "-", the mode list is held on its first item and the
// refresh timer stops.
TEST_F(NativoNFSe, RefreshOnTheNfseTabAsksNoComponent) {
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        // Button and timer are switched on first, so finding them off afterwards proves that the
        // click did it.
        f.btnAtualizaStatus->SetEnabled(true);
        f.TimerAtualizaStatus->SetEnabled(true);
        f.lblSefaz->SetCaption("Em operação");
        user::Click(f.btnAtualizaStatus);
        EXPECT_EQ(f.lblAmbiente->Caption(), "Produção");
        EXPECT_EQ(f.lblSefaz->Caption(), "-");
        EXPECT_EQ(f.lblScan->Caption(), "-");
        EXPECT_FALSE(f.comboModo->Enabled());
        EXPECT_FALSE(f.GroupBoxMotivoContingencia->Visible());
        EXPECT_FALSE(f.TimerAtualizaStatus->Enabled());
        EXPECT_FALSE(f.btnAtualizaStatus->Enabled());
        // An empty progress log shows that the refresh reported no consultation.
        EXPECT_EQ(f.RichProgresso->Lines()->Count(), 0);
        user::Click(f.B_Sair);
    });
    dynamic_cast<TF_eDoc_Nativo*>(CriaGerenciadorEdoc(0, 1))->gerenciarNFSe(3);
}

}  // namespace

namespace {

// An NFS-e is issued only in the normal mode: the mode list shows just that while the tab is
// worked on, not only once the screen has closed.
TEST_F(NativoNFSe, TheModeListHoldsOnlyNormalWhileTheNfseTabIsShown) {
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        // The whole list is collected and compared at once, so an extra mode fails the test just
        // as a wrong name does. This happens inside the modal run, while the tab is in use.
        std::vector<std::string> modos;
        for (int i = 0; i < f.comboModo->Items()->Count(); ++i) modos.push_back(f.comboModo->Items()->Strings(i));
        EXPECT_EQ(modos, std::vector<std::string>{"Normal"});
        EXPECT_EQ(f.comboModo->ItemIndex(), 0);
        user::Click(f.B_Sair);
    });
    dynamic_cast<TF_eDoc_Nativo*>(CriaGerenciadorEdoc(0, 1))->gerenciarNFSe(3);
}

}  // namespace
