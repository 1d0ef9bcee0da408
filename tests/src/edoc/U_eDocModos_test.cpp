// The manager-service screen's mode list and EPEC follow-up: FS-DA refused by the company, the
// EPEC alert and stand-by timer, and the CT-e status text and mode read.

#include "src/edoc/U_eDoc.h"

#include <gtest/gtest.h>

#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"

namespace {

using vs::fakes::ManagerServiceFake;
namespace user = vs::ui::user;

// The document model sits at characters 20 and 21 of the key, counting from 0, and is 55 here;
// SetUp replaces just those two digits to get a key of another model.
const std::string kChave = "35260112345678000199550010000001231000001234";

// Runs the real screen against a seeded database and a fake manager service. SetUp leaves one note
// in typing and four in EPEC, and the tests then call the screen's methods directly or from inside
// a modal script. The session is declared before the TDatabase that holds its raw pointer, so it
// is destroyed after it.
class Modos : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    ManagerServiceFake manager;

    // The fake is started before the parameter row is written, because the screen learns its
    // address from EDOC_PORTA in that row.
    void SetUp() override {
        UiTest::SetUp();
        manager.Start();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"CGC", "12.345.678/0001-99"}, {"UF", "SP"}});
        erp.Insert("KODRU_NFE.PARAMETROS",
                   {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "M"}, {"EDOC_HOST", "127.0.0.1"}, {"EDOC_PORTA", manager.Port()},
                    {"EDOC_GRUPO", "FRIGO"}, {"EDOC_USUARIO", "edoc"}, {"EDOC_SENHA", "x"}, {"EDOC_DELIMITADOR", "|"},
                    {"EDOC_TEMPO_RESPOSTA", 5}, {"ATIVA_CONTROLE_EPEC", 1}, {"CONTROLE_EPEC_INTERVALO", 5}});
        // With PERMITE_CONTIGENCIA_FSDA at 0 the opened screen has vPermiteContigenciaFSDA false,
        // which the first test relies on.
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}, {"PERMITE_CONTIGENCIA_FSDA", 0}});
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 10}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "D"},
                                             {"FORMA_EMISSAO", 1}, {"NUMERO_DOCUMENTO", 123}, {"CHAVE_ACESSO", kChave}});
        // The view's row is inserted separately from the note's, so the id and key have to be kept
        // equal in both places by hand.
        erp.Insert("KODRU_NFE.VW_NFE2", {{"ID_NOTA_FISCAL", 10}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", kChave}});
        // three notes waiting in EPEC, one of another model
        for (int i = 0; i < 4; ++i)
            erp.Insert("KODRU_NFE.NOTA_FISCAL",
                       {{"ID_NOTA_FISCAL", 20 + i}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "P"}, {"FORMA_EMISSAO", 4},
                        {"CHAVE_ACESSO", i == 3 ? std::string(kChave).replace(20, 2, "65") : kChave}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        manager.Responde("/ManagerAPIWeb/nfe/modo", {"ModoOperacao=Normal\r\nNumeroAutomatico=0"});
        manager.Responde("/ManagerAPIWeb/nfe/modo?GETVENCIMENTOCERTIFICADO", {"31/12/2099 00:00:00"});
        RegistraEDoc();
    }
    void TearDown() override {
        manager.Stop();
        UiTest::TearDown();
    }
    // The tests need the fields of TF_eDoc itself, so the factory's result is cast down; any other
    // screen class would give null here.
    TF_eDoc* Tela() { return dynamic_cast<TF_eDoc*>(CriaGerenciadorEdoc(0, 1)); }
};

TEST_F(Modos, FsdaRefusedByTheCompanyAndTheEpecAlert) {
    TF_eDoc* t = Tela();
    // The script is only registered here. It runs when gerenciarNFe shows the form further down,
    // and its click on B_Sair is what lets that call return.
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        EXPECT_FALSE(f.vPermiteContigenciaFSDA);
        EXPECT_TRUE(f.pnlAlerta->Visible());
        // Of notes 20 to 23 the last carries model 65 and is left out, and note 10 is in typing
        // with normal emission, so the count is 3.
        EXPECT_EQ(f.lblTextoDocumentosPendentes->Caption(), "Documentos em Contingência não Autorizados: 3 (Transmitir)");
        EXPECT_TRUE(f.TimerStandBy->Enabled());
        // The parameter is in minutes and the timer in milliseconds: 5 x 60 x 1000 = 300000.
        EXPECT_EQ(f.TimerStandBy->Interval(), 300000u);
        f.carregarModosNFe();
        EXPECT_EQ(f.comboModo->Items()->Strings(1), "FS-DA (Desabilitado)");
        // choosing FS-DA goes back to Normal with the warning and asks nothing
        f.comboModo->SetItemIndex(1);
        // Opening the screen may already have produced requests, so the total is taken now and
        // compared after the refused choice.
        const size_t pedidos = manager.Pedidos().size();
        ui.ExpectMessage("O Modo \"FS-DA\" está desabilitado nos Parâmetros Comerciais.").Type(mtWarning);
        f.comboModoCloseUp(f.comboModo);
        EXPECT_EQ(f.comboModo->ItemIndex(), 0);
        EXPECT_EQ(manager.Pedidos().size(), pedidos);
        // any other choice is asked for and sent
        f.comboModo->SetItemIndex(3);
        // Two dialogs follow one another: the question, answered with yes, and then the
        // confirmation that the service took EPEC.
        ui.ExpectMessage("Deseja realmente mudar o Modo de Transmissão?").Answer(mrYes);
        ui.ExpectMessage("Modo de Emissão alterado com sucesso para Contingência EPEC\rInforme o Motivo da Contingência.");
        f.comboModoCloseUp(f.comboModo);
        EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/nfe/modo").back().Campo("Modo"), "EPEC");
        // the alert is recomputed only in the normal form
        erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 20");
        // Note 20 has just left state P, so two notes are waiting, yet a tick after the switch to
        // EPEC leaves the label at 3.
        f.TimerStandBy->OnTimer(f.TimerStandBy);
        EXPECT_EQ(f.lblTextoDocumentosPendentes->Caption(), "Documentos em Contingência não Autorizados: 3 (Transmitir)");
        // A value-initialised TFormaEmissao counts as the normal form, so this call does the new
        // count and the label drops to 2.
        f.TrataIndicadoresContingencia(TFormaEmissao{});
        EXPECT_EQ(f.lblTextoDocumentosPendentes->Caption(), "Documentos em Contingência não Autorizados: 2 (Transmitir)");
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);

    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET CONTROLE_EPEC_INTERVALO = 0");
    // With the interval at 0 the next screen warns before it shows, and keeps both timer and alert
    // off although two notes still wait in EPEC.
    ui.ExpectMessage("Intervalo para o Controle de Contingência EPEC não configurado nos Parametros da NFe. Por favor Verique!");
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        EXPECT_FALSE(f.TimerStandBy->Enabled());
        EXPECT_FALSE(f.pnlAlerta->Visible());
        user::Click(f.B_Sair);
    });
    Tela()->gerenciarNFe(10);
}

// No modal script is needed here: the methods are called on a screen that is never shown, and
// their effect is read from its controls.
TEST_F(Modos, CteStatusTextAndModeRead) {
    TF_eDoc* t = Tela();
    t->carregarModosCTe();
    EXPECT_EQ(t->comboModo->Items()->Strings(1), "FS-DA");
    // Pairs a status text with the list entry it must select. The second text has a semicolon
    // after the mode instead of a bar, and SVCSP must still be recognised.
    const std::pair<const char*, int> casos[] = {
        {"AMBIENTE=2|MODOATUAL=SVCRS|SCAN=xxxx Ativo|NORMAL=xxxx Em operacao [Estatística]", 2},
        {"AMBIENTE=2|MODOATUAL=SVCSP;SCAN=xxxx-|NORMAL=xxxx Em operacao [Estatística]", 3},
        {"AMBIENTE=1|MODOATUAL=FSDA|SCAN=xxxx-|NORMAL=xxxx Paralisado [Estatística]", 1},
        {"AMBIENTE=1|MODOATUAL=Normal|SCAN=xxxx-|NORMAL=xxxx Em operacao [Estatística]", 0},
    };
    for (const auto& [texto, entrada] : casos) {
        // Clearing the selection keeps an entry chosen by the previous text from passing for the
        // result of this one.
        t->comboModo->SetItemIndex(-1);
        t->validarStatusCTe(texto);
        EXPECT_EQ(t->comboModo->ItemIndex(), entrada) << texto;
        EXPECT_EQ(t->GroupBoxMotivoContingencia->Visible(), entrada == 1) << texto;
    }
    // Both labels still show the last text of the table. From "xxxx Em operacao [Estatística]" the
    // filler before the state and the bracketed tail are cut away.
    EXPECT_EQ(t->lblSefaz->Caption(), "Em operacao");
    EXPECT_EQ(t->lblAmbiente->Caption(), "1");

    // This screen was not opened on a note, so the connection is set by hand, with the values
    // SetUp stored and the company's number stripped of punctuation.
    t->Manager().Configura("127.0.0.1", std::to_string(manager.Port()), "FRIGO", "edoc", "x", "|", "12345678000199");
    // The two replies are served in turn, one for each retornaModoCTe call below; the second has
    // no AMBIENTE line and must still give the mode.
    manager.Responde("/ManagerAPIWeb/cte/modo", {"ModoOperacao=FSDA\r\nAMBIENTE=2", "ModoOperacao=Normal"});
    EXPECT_EQ(t->retornaModoCTe(), "CONTINGENCIA");
    // Here the 2 of the reply is turned into a word, whereas validarStatusCTe above showed the
    // digit as received.
    EXPECT_EQ(t->lblAmbiente->Caption(), "Homologação");
    EXPECT_EQ(t->comboModo->ItemIndex(), 1);
    EXPECT_EQ(t->retornaModoCTe(), "NORMAL");
}

TEST_F(Modos, CteAndMdfeModeChangesAskTheirOwnService) {
    TF_eDoc* tela = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        TF_eDoc* t = &f;
        // The company's parameter refuses FS-DA, so the flag is raised by hand to let the FS-DA
        // case through.
        t->vPermiteContigenciaFSDA = true;
        t->carregarModosCTe();
        // tipo is the service's path segment, enviado the value expected in the Modo field, motivo
        // whether the reason box shows, and status whether a CT-e status request must follow.
        struct Caso {
            const char *tipo, *descricao, *enviado, *mensagem;
            bool motivo, status;
        } casos[] = {
            {"cte", "FS-DA", "FSDA", "Modo de Emissão alterado com sucesso para Contingência FS-DA\rInforme o Motivo da Contingência.",
             true, false},
            {"cte", "SVC-RS", "SVCRS", "Modo de Emissão alterado com sucesso para SVC-RS", false, true},
            {"mdfe", "CONTINGENCIA", "CONTINGENCIA",
             "Modo de Emissão alterado com sucesso para Contingência \rInforme o Motivo da Contingência.", true, false},
            {"mdfe", "NORMAL", "NORMAL", "Modo de Emissão alterado com sucesso para Normal", false, false},
        };
        for (const Caso& c : casos) {
            // The manifest cases also use entry 2, even for NORMAL, so what is sent has to come
            // from the description passed in and not from the combo.
            t->comboModo->SetItemIndex(std::string(c.descricao) == "FS-DA" ? 1 : 2);
            t->btnAtualizaStatus->SetEnabled(true);
            manager.Limpa();
            ui.ExpectMessage(c.mensagem).Type(mtInformation);
            if (std::string(c.tipo) == "cte") t->alterarModoCTe(c.descricao);
            else t->alterarModoMDFe(c.descricao);
            // An ASSERT is needed because back() on an empty list is undefined.
            ASSERT_FALSE(manager.Pedidos(std::string("/ManagerAPIWeb/") + c.tipo + "/modo").empty()) << c.descricao;
            EXPECT_EQ(manager.Pedidos(std::string("/ManagerAPIWeb/") + c.tipo + "/modo").back().Campo("Modo"), c.enviado);
            EXPECT_EQ(t->GroupBoxMotivoContingencia->Visible(), c.motivo) << c.descricao;
            EXPECT_EQ(!manager.Pedidos("/ManagerAPIWeb/cte/status").empty(), c.status) << c.descricao;
        }
        // a refusal shows the service's words and, for the manifest, its actual state
        manager.Responde("/ManagerAPIWeb/mdfe/modo", {"EXCEPTION|EspdManMDFeException|Modo invalido"});
        // This drops the recorded requests but keeps the reply set just above, whose words appear
        // in the expected message.
        manager.Limpa();
        t->btnAtualizaStatus->SetEnabled(true);
        // The reply's leading EXCEPTION is dropped, and the class name and text that follow are
        // joined by a space.
        ui.ExpectMessage("Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo Progresso!\r"
                         "EspdManMDFeException Modo invalido")
            .Type(mtError);
        t->alterarModoMDFe("NORMAL");
        EXPECT_FALSE(manager.Pedidos("/ManagerAPIWeb/mdfe/status").empty());
        user::Click(f.B_Sair);
    });
    tela->gerenciarNFe(10);
}

}  // namespace
