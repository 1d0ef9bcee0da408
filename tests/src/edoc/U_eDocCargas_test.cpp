// The manager-service screen's load tab: undoing the invoicing (selection check, redelivery
// question, the retained ICMS-ST control given back inside the row's transaction), the carriers'
// notices in e-mails of ten notes, and the integration steps (trip monitoring by load status,
// transhipment under the master load, services not in this build said so, Supplier Pay).

#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocCancelamento.h"
#include "src/edoc/U_eDocIntegracoes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "tests/src/edoc/ChamadasPacote.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"

namespace {

namespace user = vs::ui::user;

// Fixture for tests that either drive the load tab through Tela or call TIntegracoesEdoc directly
// with a context of callbacks. Both routes work on the same in-memory state: the rows in erp, the
// database registered as "Data_Base" and the numbered clause lists that say which loads (14) or
// notes (1) are meant.
class EDocCargas : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    // Declared after session because db holds a raw pointer to it: members are destroyed in
    // reverse order, so db goes first, then the session, then erp.
    TDatabase db;

    // Prepares company 1 with its sender address, then opens the session and registers the screen.
    // Tests that need electronic invoices or monitoring change these parameter rows afterwards,
    // before they open the screen or call the integrations.
    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORIFICO VELMORRA"},
                                         {"MAIL_FATURAMENTO_SAIDA", "faturamento@velmorra.test"}});
        // printed invoices: no manager service is asked
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 0}});
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "M"}});
        session = erp.ConnectPrepared(1);
        // The name matters: the Supplier Pay test finds this same object again with
        // FindDatabase("Data_Base").
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        RegistraEDoc();
    }
    // The table of integration services is shared by all tests in the process, so a sender
    // replaced or emptied by one test has to be put back here. This also runs when a test body
    // ends early on a fatal assertion. The trip cancellation function is not covered; the test
    // that replaces it restores it itself.
    void TearDown() override {
        ServicosIntegracaoEdoc().EnviaViagemRavex = envia_;
        UiTest::TearDown();
    }
    // Copied while the fixture is constructed, before SetUp and the test body, so it holds the
    // sender as it stood before the test touched it.
    std::function<void(int, double, int&, std::string&)> envia_ = ServicosIntegracaoEdoc().EnviaViagemRavex;
    // Creates a fiscal note, its outbound note and, if needed, its order. One id serves as key and
    // number in both note tables, so a test can address either table with the same value.
    // `situacao` goes to the fiscal note and `saida` to the outbound note. The access key is
    // "3526" followed by the id, so note 1 has "35261".
    void Nota(int id, int romaneio, const std::string& situacao, int pedido, const std::string& saida = "I") {
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", id},
                                             {"SERIE", "1"}, {"ESPECIE", "NFe"}, {"SITUACAO", situacao}, {"FORMA_EMISSAO", 1},
                                             {"CHAVE_ACESSO", "3526" + std::to_string(id)}, {"PESO_BRUTO", 10.5},
                                             {"VALOR_TOTAL", 100.0}, {"DATA_EMISSAO", EncodeDate(2026, 1, 5)}});
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", id}, {"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1},
                                            {"NOTA_SAIDA", id}, {"SEQUENCIAL_ROMANEIO", romaneio}, {"SITUACAO", saida},
                                            {"SEQUENCIAL_PEDIDO", pedido}});
        // An order that already exists is left untouched, so several notes may share one and
        // values set on it earlier survive.
        if (erp.Value("SELECT COUNT(*) FROM KODRU_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + std::to_string(pedido)).AsInteger() == 0)
            erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", pedido}, {"SITUACAO", "F"}});
    }
    // Runs `acao` inside the load screen. The loads shown come from clause list 14, which the test
    // must fill first. The modal expectation is registered before gerenciarRomaneio because that
    // call opens the form and does not return until it closes. The closing click follows `acao`
    // here, so an ASSERT that fails inside the action leaves only the lambda and the form is still
    // closed.
    void Tela(const std::function<void(TF_eDoc&)>& acao) {
        auto* t = dynamic_cast<TF_eDoc*>(CriaGerenciadorEdoc(0, 1));
        ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
            acao(f);
            user::Click(f.B_Sair);
        });
        t->gerenciarRomaneio();
    }
    // Returns copies of the progress lines. The form is only there while the action of Tela runs,
    // so a test that checks the log later has to take the copy inside the action.
    std::vector<std::string> Log(TF_eDoc& f) {
        std::vector<std::string> l;
        for (int i = 0; i < f.RichProgresso->Lines()->Count(); ++i) l.push_back(f.RichProgresso->Lines()->Strings(i));
        return l;
    }
};

// Note 1 used 30 units of the inbound item and note 3, on another load, used 60. Of the 100
// received, 10 were available. Undoing note 1 must remove its control row and add its 30 units to
// what the remaining row shows as available: 10 + 30 = 40.
TEST_F(EDocCargas, UndoingInvoicingGivesTheUnitsBackAndRemovesTheControlRows) {
    Nota(1, 77, "D", 500);
    Nota(2, 77, "D", 501);
    Nota(3, 88, "A", 600);  // another load drew on the same inbound item
    erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 40},
                                          {"CODIGO_MATERIAL", 9}, {"QUANTIDADE", 100.0}});
    erp.Insert("KODRU_VEN.CONTROLE_ICMSST_RETIDO", {{"ID_CONTROLE_ICMSST_RETIDO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 1},
                                                    {"SEQUENCIAL_NOTA_ENTRADA", 40}, {"CODIGO_MATERIAL", 9},
                                                    {"UNIDADES_UTILIZADAS", 30.0}, {"UNIDADES_DISPONIVEIS", 10.0}});
    // Same inbound note and material as the row above, but owned by a note of load 88. It is
    // neither on the screen nor selected, and still has to be updated, because the balance belongs
    // to the inbound item and not to the load.
    erp.Insert("KODRU_VEN.CONTROLE_ICMSST_RETIDO", {{"ID_CONTROLE_ICMSST_RETIDO", 2}, {"SEQUENCIAL_NOTA_SAIDA", 3},
                                                    {"SEQUENCIAL_NOTA_ENTRADA", 40}, {"CODIGO_MATERIAL", 9},
                                                    {"UNIDADES_UTILIZADAS", 60.0}, {"UNIDADES_DISPONIVEIS", 10.0}});
    InsereClausulaIn(14, Variant(77));
    Tela([&](TF_eDoc& f) {
        // Notes in situation D come already ticked and authorised ones do not, so a click in
        // column 0 unticks here and ticks elsewhere. Rows count from zero: row 1 is the second
        // note.
        user::ClickCell(f.DBTVRomaneio, 1, 0);  // only the first note stays marked
        // Dialogs are announced before the click that raises them, since the click handler waits
        // for the answer.
        ui.ExpectMessage("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?").Answer(mrYes);
        ui.ExpectMessage("Processamento Concluído!").Type(mtInformation);
        user::Click(f.btnDesfazer);
        EXPECT_TRUE(f.btnEnvia->Enabled());
    });
    // Undoing detaches the outbound note from its load by clearing the column; the row itself
    // stays. Note 2 was unticked and must keep load 77.
    EXPECT_TRUE(erp.Value("SELECT SEQUENCIAL_ROMANEIO FROM KODRU_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1").IsNull());
    EXPECT_EQ(erp.Value("SELECT SEQUENCIAL_ROMANEIO FROM KODRU_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 2").AsInteger(), 77);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_VEN.CONTROLE_ICMSST_RETIDO WHERE SEQUENCIAL_NOTA_SAIDA = 1").AsInteger(), 0);
    EXPECT_DOUBLE_EQ(erp.Value("SELECT UNIDADES_DISPONIVEIS FROM KODRU_VEN.CONTROLE_ICMSST_RETIDO WHERE ID_CONTROLE_ICMSST_RETIDO = 2")
                         .AsFloat(),
                     40.0);
}

// Three attempts in one opening of the screen, each stopped at a different point: an authorised
// note in the selection, a No to the redelivery question, and an empty selection. None may change
// the notes.
TEST_F(EDocCargas, UndoRefusalsAndTheRedeliveryQuestion) {
    Nota(1, 77, "A", 500);
    Nota(2, 77, "D", 501);
    // Order 501 is made a redelivery of load 77 by its own flag together with a delivery control
    // row that names the load.
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET REENTREGA = 1 WHERE SEQUENCIAL_PEDIDO = 501");
    erp.Insert("KODRU_VEN.CONTROLE_PEDIDO_ENTREGAS", {{"ID_CONTROLE_PEDIDO_ENTREGAS", 1}, {"SEQUENCIAL_PEDIDO", 501},
                                                      {"SITUACAO", "F"}, {"SEQUENCIAL_ROMANEIO_REENTREGA", 77}});
    InsereClausulaIn(14, Variant(77));
    Tela([&](TF_eDoc& f) {
        // Note 2 is in typing and already ticked, so this click leaves both ticked. One note that
        // does not qualify is enough to refuse the whole selection.
        user::ClickCell(f.DBTVRomaneio, 0, 0);  // the authorised note of an ordinary order
        ui.ExpectMessage("Somente é permitido Desfazer o faturamento de notas fiscais em digitaçao!");
        user::Click(f.btnDesfazer);
        // an invoiced order passes the check
        erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO_FATURADO = 9 WHERE SEQUENCIAL_NOTA_SAIDA = 1");
        // Now only note 1 is ticked. The check accepts it because of the invoiced order just
        // written, but load 77 still has the redelivery of order 501 outside the selection, which
        // raises the second question.
        user::ClickCell(f.DBTVRomaneio, 1, 0);  // the redelivery row unmarked
        ui.ExpectMessage("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?").Answer(mrYes);
        ui.ExpectMessage("Atenção! Este Romaneio possui pedidos de Reentrega que não foram selecionados. Deseja continuar?")
            .Answer(mrNo);
        user::Click(f.btnDesfazer);
        // With nothing ticked the refusal comes first, so neither question is expected.
        user::Click(f.b_DesmarcarTodos);
        ui.ExpectMessage("Selecione uma nota para prosseguir!");
        user::Click(f.btnDesfazer);
    });
    // Yes to the first question is not enough: the No to the second must stop the work before any
    // note is detached.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 77").AsInteger(), 2);
}

// The 23 notes are split into 10, 10 and 3, giving three e-mails. The carrier has three address
// rows but two distinct addresses, so 3 x 2 = 6 notifications are queued. All parts but the last
// end in "CONTINUE...", which makes 2 x 2 = 4.
TEST_F(EDocCargas, CarrierNoticesTakeTenNotesEach) {
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 70}, {"NOME", "TRANSPORTES RAPIDO"}});
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 1}, {"ID_ENTIDADE", 70}, {"EMAIL", "a@rapido.test"}});
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 2}, {"ID_ENTIDADE", 70}, {"EMAIL", "b@rapido.test"}});
    // the same address under another type is still one recipient
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 3}, {"ID_ENTIDADE", 70}, {"EMAIL", "b@rapido.test"},
                                            {"TIPO_MAIL", "FA"}});
    // The placeholders are written in both upper and lower case on purpose: both forms must be
    // replaced for the subject to read "Carga 77 - ABC1D23".
    erp.Insert("KODRU.AUTO_TEXTO", {{"ID_AUTO_TEXTO", 3}, {"ID_PROCESSO_NOTIFICACAO", 4},
                                    {"ASSUNTO", "Carga <SEQUENCIAL_ROMANEIO> - <placa_veiculo>"},
                                    {"MENSAGEM", "<razao_social_transportadora>, notas de <razao_social_empresa>:\r\n<lista_dados_notas>"}});
    // The carrier row ties the pieces together: ID_ENTIDADE leads to the addresses, ID_AUTO_TEXTO
    // to the text, and the flag turns the notices on.
    erp.Insert("KODRU_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", 5}, {"RAZAO_SOCIAL", "TRANSPORTES RAPIDO"},
                                            {"ID_ENTIDADE", 70}, {"ENVIAR_EMAIL_TRANSPORTADORA", 1}, {"ID_AUTO_TEXTO", 3}});
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 77}, {"SEQUENCIAL_TRANSPORTADORA", 5}, {"PLACA", "ABC1D23"}});
    // Only note 1 is authorised. The other 22 are in typing and come ticked, so after the click on
    // row 0 all 23 are selected and all are counted in the e-mails.
    for (int i = 1; i <= 23; ++i) Nota(i, 77, i == 1 ? "A" : "D", 500 + i);
    InsereClausulaIn(14, Variant(77));
    std::vector<std::string> log;
    Tela([&](TF_eDoc& f) {
        user::ClickCell(f.DBTVRomaneio, 0, 0);  // the authorised note
        f.EnviarEmailTransportadora(f.selecionarNFe());
        log = Log(f);
    });
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.NOTIFICACAO").AsInteger(), 6);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.NOTIFICACAO WHERE MENSAGEM LIKE '%CONTINUE...'").AsInteger(), 4);
    EXPECT_EQ(erp.Value("SELECT MIN(ASSUNTO) FROM KODRU.NOTIFICACAO").AsString(), "Carga 77 - ABC1D23");
    const std::string m = erp.Value("SELECT MENSAGEM FROM KODRU.NOTIFICACAO WHERE ID_NOTIFICACAO = 1").AsString();
    // rfind with position 0 can match only at the start, so this is a prefix test; the notes that
    // follow in the same message are left unchecked.
    EXPECT_EQ(m.rfind("TRANSPORTES RAPIDO, notas de FRIGORIFICO VELMORRA:\r\n     Pedido: 501\r\n     Nota: 1\r\n"
                      "     Data: 05/01/2026\r\n     Chave de Acesso: 35261\r\n",
                      0),
              0u)
        << m;
    // The sender is the outbound invoicing address that SetUp gave the company.
    EXPECT_EQ(erp.Value("SELECT MIN(REMETENTE) || ' ' || MIN(TABELA) FROM KODRU.NOTIFICACAO").AsString(),
              "faturamento@velmorra.test KODRU_NFE.NOTA_FISCAL");
    // the load and the carrier are named by their numbers, once per e-mail
    EXPECT_EQ(std::count(log.begin(), log.end(), "E-mail do Romaneio (77) enviado para Transportadora (5)."), 3) << log.back();
    EXPECT_EQ(log.back(), "Envio de email para Transportadora finalizado.");

    // without an authorised note nothing is queued and nothing logged
    erp.Exec("DELETE FROM KODRU.NOTIFICACAO");
    // All notes are now in typing and therefore ticked, so the selection is not empty. What stops
    // the notices is that none of its notes is authorised.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'D'");
    InsereClausulaIn(14, Variant(77));
    Tela([&](TF_eDoc& f) {
        f.EnviarEmailTransportadora(f.selecionarNFe());
        // Not even the closing "finalizado" line may appear, unlike the run above.
        EXPECT_EQ(f.RichProgresso->Lines()->Count(), 0);
    });
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.NOTIFICACAO").AsInteger(), 0);
}

// "Reenvia Email" on the load screen follows the resend with the carriers' notices and the
// clients' expedition files of the same selection, unless the selection check refused it.
TEST_F(EDocCargas, TheLoadScreensResendAlsoTellsTheCarrierAndSendsTheExpeditionFile) {
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 70}, {"NOME", "TRANSPORTES RAPIDO"}});
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 1}, {"ID_ENTIDADE", 70}, {"EMAIL", "a@rapido.test"}});
    erp.Insert("KODRU.AUTO_TEXTO", {{"ID_AUTO_TEXTO", 3}, {"ID_PROCESSO_NOTIFICACAO", 4}, {"ASSUNTO", "Carga"},
                                    {"MENSAGEM", "<lista_dados_notas>"}});
    erp.Insert("KODRU_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", 5}, {"RAZAO_SOCIAL", "TRANSPORTES RAPIDO"},
                                            {"ID_ENTIDADE", 70}, {"ENVIAR_EMAIL_TRANSPORTADORA", 1}, {"ID_AUTO_TEXTO", 3}});
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 77}, {"SEQUENCIAL_TRANSPORTADORA", 5}, {"PLACA", "ABC1D23"}});
    // the client asks for the expedition file under a layout that is not active
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 80}, {"NOME", "CLIENTE"}});
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 8}, {"ID_ENTIDADE", 80}, {"ENVIAR_ARQUIVO_EXPEDICAO_EMAIL", 1},
                                     {"ID_LAYOUT_ARQUIVO_EXP_REC", 9}});
    erp.Insert("KODRU_VEN.LAYOUT_ARQUIVO_EXP_REC", {{"ID_LAYOUT_ARQUIVO_EXP_REC", 9}, {"FORMATO", "P"}, {"ATIVO", 0},
                                                    {"EXPEDICAO", 1}});
    Nota(1, 77, "A", 501);
    Nota(2, 77, "D", 502);
    // Both notes go to entity 80, the one client 8 belongs to, which is how the client's
    // expedition file preference applies to them.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET ID_ENTIDADE_DEST = 80, NOME_DEST = 'CLIENTE'");
    // electronic invoices show the action buttons; the manager service only answers the set-up
    vs::fakes::ManagerServiceFake manager;
    // The fake has to be running before its port is written to the parameters and before the
    // screen opens and asks for the mode and the certificate's expiry.
    manager.Start();
    manager.Responde("/ManagerAPIWeb/nfe/modo", {"ModoOperacao=Normal\r\nNumeroAutomatico=0"});
    manager.Responde("/ManagerAPIWeb/nfe/modo?GETVENCIMENTOCERTIFICADO", {"31/12/2099 00:00:00"});
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET UTILIZA_NFE = 1");
    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET EDOC_HOST = '127.0.0.1', EDOC_PORTA = " + std::to_string(manager.Port()) +
             ", EDOC_GRUPO = 'FRIGO', EDOC_USUARIO = 'edoc', EDOC_SENHA = 'x', EDOC_DELIMITADOR = '|', EDOC_TEMPO_RESPOSTA = 5");
    InsereClausulaIn(14, Variant(77));
    // The inactive layout makes the expedition step end in this log line, so the line proves that
    // the step was reached without any file having to be produced.
    const std::string inativo =
        "Arquivo Expedição não enviado porque o Layout 9 parametrizado nas Preferências do Cliente 80 não está Ativo.";
    Tela([&](TF_eDoc& f) {
        // the note in typing comes marked: the resend is refused and nothing follows
        ui.ExpectMessage("Para a(s) nota(s) 2 selecionada(s) não é permitido envio de email! Somente é permitido enviar "
                         "e-mail de notas fiscais Autorizadas ou Canceladas! ");
        // Note 2 is ticked and note 1 is not. The refusal must end the whole chain, so neither a
        // carrier notice nor the layout line may exist afterwards.
        user::Click(f.btnReenvia);
        EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.NOTIFICACAO").AsInteger(), 0);
        auto log = Log(f);
        EXPECT_EQ(std::count(log.begin(), log.end(), inativo), 0);

        // both marks turned over, only the authorised note: its own e-mail declined, the carrier
        // and the file still follow
        user::ClickCell(f.DBTVRomaneio, 0, 0);
        user::ClickCell(f.DBTVRomaneio, 1, 0);
        ui.ExpectMessage("Deseja reenviar o email da nota Fiscal eletrônica?").Answer(mrNo);
        user::Click(f.btnReenvia);
        log = Log(f);
        // The refused click logged neither line, so a count of exactly one belongs to this second
        // click and also shows that neither step ran twice.
        EXPECT_EQ(std::count(log.begin(), log.end(), "E-mail do Romaneio (77) enviado para Transportadora (5)."), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), inativo), 1);
    });
    manager.Stop();
    // One carrier address and one note give a single notification; the client's own e-mail was
    // declined and adds none.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.NOTIFICACAO").AsInteger(), 1);
}

// Covers sending and cancelling trips. Of the five loads only 77 and 81 may be sent: 78 has
// already gone, 79 is held back, and 80 is sent under its master. Cancelling concerns 78, the load
// stored with a protocol.
TEST_F(EDocCargas, TripMonitoringByLoadStatusAndServicesNotInThisBuildSaySo) {
    erp.Insert("KODRU_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", 5}, {"UTILIZA_SISTEMA_MONITORAMENTO", 1}});
    // 77 pending; 78 already sent; 79 with an exit note still open; 80 a transhipment of 81
    for (int r : {77, 78, 79, 81})
        erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", r}, {"SEQUENCIAL_TRANSPORTADORA", 5}});
    erp.Exec("UPDATE KODRU_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 'A', PROTOCOLO_ENVIO_MONI = 4321 WHERE SEQUENCIAL_ROMANEIO = 78");
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 80}, {"SEQUENCIAL_TRANSPORTADORA", 5}, {"TRANSBORDO_CARGA", 1},
                                      {"SEQUENCIAL_ROMANEIO_MASTER", 81}});
    Nota(1, 77, "A", 500);
    Nota(2, 78, "A", 501, "F");
    Nota(3, 79, "A", 502);
    // Load 79 also has the authorised note 3, yet this one note keeps the entire load from being
    // sent.
    Nota(4, 79, "D", 503, "G");
    // The note hangs on load 80, while load 81 has no notes of its own. That 81 appears among the
    // sent loads shows that the master's number replaces that of the transhipment.
    Nota(5, 80, "A", 504);
    // List 1 holds note ids, not loads: these steps work out the loads from the notes.
    for (int id = 1; id <= 5; ++id) InsereClausulaIn(1, Variant(id));
    std::vector<std::pair<std::string, TColor>> log;
    // Stands in for the screen: the log callback keeps text and colour, the company is always 1
    // and progress is ignored. The callback captures `log` by reference, so `log` has to outlive
    // the integrations object.
    TContextoIntegracaoEdoc c;
    c.log = [&](const std::string& t, TColor cor) { log.push_back({t, cor}); };
    c.empresa = [] { return 1.0; };
    c.processamento = [](int) {};
    TIntegracoesEdoc i(c);
    EXPECT_TRUE(ServicosIntegracaoEdoc().EnviaViagemRavex);  // the integrations' Ravex send by default
    // An empty std::function throws when called, so the step has to test for it and log a red line
    // instead.
    ServicosIntegracaoEdoc().EnviaViagemRavex = nullptr;
    i.enviarXMLMonitoramento();
    EXPECT_EQ(log.back().first, "A integração de envio da viagem ao monitoramento não está disponível nesta versão.");
    EXPECT_EQ(log.back().second, clRed);

    std::vector<int> enviados;
    // Replaces the trip service and answers through the reference parameters. Code 1 is taken as
    // accepted and 0 as refused, with the reason in the message; load 81 is refused so that the
    // error path runs too.
    ServicosIntegracaoEdoc().EnviaViagemRavex = [&](int romaneio, double, int& codigo, std::string& mensagem) {
        enviados.push_back(romaneio);
        codigo = romaneio == 81 ? 0 : 1;
        mensagem = romaneio == 81 ? "viagem sem motorista" : "Viagem 1 importada";
    };
    log.clear();
    i.enviarXMLMonitoramento();
    EXPECT_EQ(enviados, (std::vector<int>{77, 81}));
    // Searched for rather than compared by position, because other progress lines surround it.
    bool recusa = false;
    for (const auto& [t, cor] : log) recusa = recusa || (t == "Erro: viagem sem motorista" && cor == clRed);
    EXPECT_TRUE(recusa);

    std::vector<int> cancelados;
    auto original = ServicosIntegracaoEdoc().CancelaViagemRavex;
    // Stores protocol and load one after the other, so a single cancellation gives {4321, 78}. The
    // loads just handed to the fake sender must not turn up here.
    ServicosIntegracaoEdoc().CancelaViagemRavex = [&](int protocolo, int romaneio, double, int& codigo, std::string& m) {
        cancelados.push_back(protocolo);
        cancelados.push_back(romaneio);
        codigo = 1;
        m = "cancelada";
    };
    i.cancelarMonitoramento();
    ServicosIntegracaoEdoc().CancelaViagemRavex = original;
    EXPECT_EQ(cancelados, (std::vector<int>{4321, 78}));
}

// Three loads are listed, with no status, "2" and "0". Two errors are expected because the load
// with "2" is passed over, while an empty status and "0" both count as still to send.
TEST_F(EDocCargas, RestMonitoringDrivesTheMonitoringFormForEachLoadStillToSend) {
    // Trafegus chosen but its API not registered: the form refuses and the screen logs its words
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 1, LAYOUT_INTEGRACAO = 'T'");
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 77}, {"CODIGO_EMPRESA", 1}});
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 78}, {"CODIGO_EMPRESA", 1}, {"STATUS_MONITORAMENTO", "2"}});
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 79}, {"CODIGO_EMPRESA", 1}, {"STATUS_MONITORAMENTO", "0"}});
    Nota(1, 77, "A", 500);
    Nota(2, 78, "A", 501);
    Nota(3, 79, "A", 502);
    // This step reads the loads from list 14, unlike the trip sending above, which starts from the
    // notes in list 1.
    for (int r : {77, 78, 79}) InsereClausulaIn(14, Variant(r));
    std::vector<std::pair<std::string, TColor>> log;
    TContextoIntegracaoEdoc c;
    c.log = [&](const std::string& t, TColor cor) { log.push_back({t, cor}); };
    c.empresa = [] { return 1.0; };
    c.processamento = [](int) {};
    TIntegracoesEdoc(c).enviarIntegracaoMonitoramento();
    const std::string erro =
        "Erro: Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos Parâmetros "
        "Comerciais, aba Sistema Monitoramento";
    // One opening line, then a blank and the error for each load tried: 1 + 2 x 2 = 5 lines. The
    // second pair shows that a failure on one load does not stop the next.
    const std::vector<std::pair<std::string, TColor>> esperado = {
        {"Iniciando Integração", clBlack}, {" ", clBlack}, {erro, clRed}, {" ", clBlack}, {erro, clRed}};
    EXPECT_EQ(log, esperado);
}

// Customer 8 uses the provider's form of credit analysis and customer 9 another. Notes 1 and 3
// belong to customer 8 and note 2 to customer 9, so note 2 must not appear in any step.
TEST_F(EDocCargas, SupplierPayStepsOnlyForCustomersOfTheCreditProvider) {
    erp.Insert("KODRU_FIN.TIPO_ANALISE_CREDITO", {{"FORMA_ANALISE_CREDITO", "2"}, {"SUPPLIER_ENVIO_NFE_FSDA", 0}});
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 8}, {"FORMA_ANALISE_CREDITO", "2"}});
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 9}, {"FORMA_ANALISE_CREDITO", "1"}});
    Nota(1, 77, "A", 500);
    Nota(2, 77, "A", 501);
    Nota(3, 77, "P", 502);
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET FORMA_EMISSAO = 5 WHERE ID_NOTA_FISCAL = 3");
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = CASE WHEN SEQUENCIAL_NOTA_SAIDA = 2 THEN 9 ELSE 8 END");
    for (int id = 1; id <= 3; ++id) InsereClausulaIn(1, Variant(id));
    std::vector<std::string> log;
    TContextoIntegracaoEdoc c;
    c.log = [&](const std::string& t, TColor) { log.push_back(t); };
    c.empresa = [] { return 1.0; };
    c.processamento = [](int) {};
    TIntegracoesEdoc i(c);
    i.validarPreAutorizacaoSupplierPay();  // every note of the provider's customers
    EXPECT_EQ(log, (std::vector<std::string>{"Supplier Pay - Validando Pré-Autorizações...NFe 1", "",
                                             "Supplier Pay - Pré-Autorizações - Ok",
                                             "Supplier Pay - Validando Pré-Autorizações...NFe 3", "",
                                             "Supplier Pay - Pré-Autorizações - Ok"}));
    log.clear();
    i.enviarFaturamentoSupplierPay();  // an FS-DA note in processing waits unless the provider takes them
    EXPECT_EQ(log, (std::vector<std::string>{"Supplier Pay - Enviando Faturamento ...NFe 1", "Supplier Pay - Faturamento OK"}));
    erp.Exec("UPDATE KODRU_FIN.TIPO_ANALISE_CREDITO SET SUPPLIER_ENVIO_NFE_FSDA = 1");
    log.clear();
    i.enviarFaturamentoSupplierPay();
    // Each note writes two lines, so four lines mean that note 3 is now sent along with note 1.
    EXPECT_EQ(log.size(), 4u);

    // a cancelled note of an order with a provider transaction is reported once
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET SUPPLIER_CODIGO_TRANSACAO = 'TX1' WHERE SEQUENCIAL_PEDIDO = 500");
    // Only the cancellation date is set and the situation stays "A": the date is enough for the
    // note to be reported.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET DATA_CANCELAMENTO = SYSDATE WHERE ID_NOTA_FISCAL = 1");
    log.clear();
    i.cancelarSupplierPay(1);
    // The repeated call must recognise that the cancellation was already reported and log nothing.
    i.cancelarSupplierPay(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Supplier Pay - Solicitando Cancelamento ...", "Supplier Pay - Cancelamento Ok"}));
    // Looks at the database the integrations used: the steps must not leave a transaction open
    // behind them.
    EXPECT_FALSE(TDatabase::FindDatabase("Data_Base")->InTransaction());
}

// The reclassification webhook runs only for a load whose order item draws on the stock account of
// a product kept as a material with an EFD item type and carries batch rows of existing products;
// a batch row alone is not enough.
TEST_F(EDocCargas, ALoadHasBatchControlledOrdersOnlyThroughAnEfdMaterialAndExistingBatchProducts) {
    // Two chains that differ only in the material: account 700 leads to product 90 and material 9,
    // which has an item type, and account 701 to product 91 and material 10, which has none.
    erp.Insert("KODRU_FIS.TIPO_ITEM_EFD", {{"ID_TIPO_ITEM_EFD", 4}});
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 9}, {"ID_TIPO_ITEM_EFD", 4}});
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 10}});  // no EFD item type
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 90}, {"CODIGO_MATERIAL", 9}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 91}, {"CODIGO_MATERIAL", 10}});
    erp.Insert("KODRU_VEN.CONTA_CORRENTE_PRODUTO", {{"SEQUENCIAL_CONTA_CORRENTE", 700}, {"SEQUENCIAL_PRODUTO", 90}});
    erp.Insert("KODRU_VEN.CONTA_CORRENTE_PRODUTO", {{"SEQUENCIAL_CONTA_CORRENTE", 701}, {"SEQUENCIAL_PRODUTO", 91}});
    struct Caso {
        const char* nome;
        int conta;           // the item's entry stock account (0: none)
        int produtoLote;     // the batch row's product (0: no batch row)
        bool esperado;
    };
    // Each false case breaks one condition and keeps the others. With account 701, for example,
    // the batch row still names the existing product 90, so only the material can be the reason
    // for the answer.
    const Caso casos[] = {
        {"EFD material with a batch of an existing product", 700, 90, true},
        {"material without an EFD item type", 701, 90, false},
        {"item without an entry stock account", 0, 90, false},
        {"no batch rows", 700, 0, false},
        {"batch of a product that does not exist", 700, 999, false},
    };
    int romaneio = 100;
    for (const Caso& c : casos) {
        // Each case gets its own load, 101 to 105, and the same number serves as order, item and
        // batch row id. Rows of earlier cases therefore cannot influence later ones.
        ++romaneio;
        erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", romaneio}, {"SEQUENCIAL_ROMANEIO", romaneio}});
        // Zero in the table becomes a null account, not an account numbered 0.
        erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", romaneio}, {"SEQUENCIAL_PEDIDO", romaneio},
                                             {"SEQ_CONTA_CORRENTE_ENTRADA", c.conta ? Variant(c.conta) : Variant()}});
        if (c.produtoLote)
            erp.Insert("KODRU_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", romaneio}, {"SEQUENCIAL_ITEM_PEDIDO", romaneio},
                                                      {"SEQUENCIAL_PRODUTO", c.produtoLote}});
        EXPECT_EQ(TIntegracoesEdoc::romaneioPossuiPedidoComLote(romaneio), c.esperado) << c.nome;
    }
    EXPECT_FALSE(TIntegracoesEdoc::romaneioPossuiPedidoComLote(999)) << "a load without orders";
}

// An id without a note gives 0 instead of an error, so callers have to treat 0 as no company.
TEST_F(EDocCargas, TheCompanyOfAnInvoiceIsZeroWithoutTheInvoice) {
    Nota(1, 77, "A", 500);
    EXPECT_DOUBLE_EQ(TIntegracoesEdoc::empresaNotaFiscal(1), 1.0);
    EXPECT_DOUBLE_EQ(TIntegracoesEdoc::empresaNotaFiscal(2), 0.0);
}

}  // namespace

namespace {

// The selected notes are what the load tab's steps read: a redelivery note that is already
// authorised may have its invoicing undone, and two notes shipped box by box and cancelled
// together for a sale given up each reach the database cancellation with the closed reception
// typed on its own row of the dialog.
TEST_F(EDocCargas, TheSelectedNotesCarryTheRedeliveryAndEachNotesReception) {
    Nota(1, 77, "A", 500);
    Nota(2, 77, "A", 501);
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SEQUENCIAL_NOTA = ID_NOTA_FISCAL");
    // The reception is demanded and not created automatically, which is why the dialog has to show
    // the panel where it is typed.
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET EXIGE_RECEPCAO_CANCELAMENTO = 1, REALIZA_RECEPCAO_AUTO = 0");
    // Gives orders 500 and 501 an item in shipping mode "L" and each note its own closed
    // reception: 69 + n, so 70 for note 1 and 71 for note 2. The same sum is used below to type
    // and to check the value.
    for (int n : {1, 2}) {
        erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", n}, {"SEQUENCIAL_PEDIDO", 499 + n}, {"MODO_EMBARQUE", "L"}});
        erp.Insert("KODRU_VEN.RECEPCAO_PRODUTO", {{"ID_RECEPCAO_PRODUTO", 69 + n}, {"CODIGO_EMPRESA", 1}, {"TIPO_RECEPCAO", "N"},
                                                   {"SEQUENCIAL_NOTA_SAIDA", n}, {"DATA_ENCERRAMENTO", EncodeDate(2026, 1, 6)}});
        erp.Insert("KODRU_VEN.ITEM_RECEPCAO_PRODUTO", {{"ID_ITEM_RECEPCAO_PRODUTO", n}, {"ID_RECEPCAO_PRODUTO", 69 + n}});
    }
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET REENTREGA = 1 WHERE SEQUENCIAL_PEDIDO = 501");
    erp.Insert("KODRU_VEN.CONTROLE_PEDIDO_ENTREGAS", {{"ID_CONTROLE_PEDIDO_ENTREGAS", 1}, {"SEQUENCIAL_PEDIDO", 501},
                                                      {"SITUACAO", "F"}, {"SEQUENCIAL_ROMANEIO_REENTREGA", 77}});
    InsereClausulaIn(14, Variant(77));
    RegistraCancelamentoEdoc();
    // Records the arguments of the calls to this package procedure, so it has to exist before the
    // cancel button is clicked.
    vs::test::ChamadasPacote cancelar("KODRU_NFE.PKG_NOTA_FISCAL.CANCELAR_NFE");
    Tela([&](TF_eDoc& f) {
        user::ClickCell(f.DBTVRomaneio, 1, 0);  // the redelivery note (both are authorised, neither ticked)
        TQuery* sel = f.selecionarNFe();
        ASSERT_EQ(sel->RecordCount(), 1);
        EXPECT_EQ(sel->FieldByName("REENTREGA")->AsString(), "Sim");
        EXPECT_EQ(sel->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), 501);
        // Counts the order's item inserted above with shipping mode "L".
        EXPECT_EQ(sel->FieldByName("QTD_ITENS_LEITOR")->AsInteger(), 1);
        // Reaching this question is the point: an authorised note of an ordinary order is refused
        // before it. The answer is No so that both notes are still on the load for the
        // cancellation that follows.
        ui.ExpectMessage("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?").Answer(mrNo);
        user::Click(f.btnDesfazer);

        user::Click(f.b_SelecionarTodos);
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) Nota(s)?").Answer(mrYes);
        ui.ExpectModal<TF_eDocCancelamento>([&](TF_eDocCancelamento& d) {
            EXPECT_TRUE(d.pnlMotivoCancelamento->Visible());
            EXPECT_TRUE(d.pnlDocumentosItensLeitor->Visible());
            user::Fill(d.MemoJustificativaCancelamento, "Cliente desistiu da compra inteira");
            // the reception typed in the grid's column, row by row
            TQuery* notas = f.Q_NFeSelecionada;
            // The dialog works on the screen's own selection query, so values posted here are what
            // the cancellation reads. Each row is posted before moving on, and the two values
            // differ, so using one reception for both notes would be noticed.
            for (notas->First(); !notas->Eof(); notas->Next()) {
                notas->Edit();
                notas->FieldByName("ID_RECEPCAO_PRODUTO")->SetAsInteger(69 + notas->FieldByName("ID_NOTA_FISCAL")->AsInteger());
                notas->Post();
            }
            user::Click(d.B_Sair);  // "&OK"
        });
        user::Click(f.BtnCancelaIntegral);
    });
    // One call per note. The assertion is fatal because the loop below would pass without checking
    // anything if no call had been recorded.
    ASSERT_EQ(cancelar.chamadas.size(), 2u);
    for (const std::vector<Variant>& a : cancelar.chamadas) {
        SCOPED_TRACE(a[0].AsString());
        EXPECT_EQ(a[2].AsString(), "Cliente desistiu da compra inteira");
        EXPECT_EQ(a[4].AsString(), "D");
        // Derived from the note in the first argument, so the check holds in whichever order the
        // notes are cancelled: 70 for note 1, 71 for note 2.
        EXPECT_EQ(a[5].AsInteger(), 69 + a[0].AsInteger());
        EXPECT_TRUE(a[6].IsNull());
    }
}

}  // namespace
