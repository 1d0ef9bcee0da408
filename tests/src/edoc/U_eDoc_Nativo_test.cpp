// The in-process manager screen: its creation (consultation settings, printers, remembered
// printer), the entries and their refusals, the mode lists by the component's state, the
// status labels when the authority cannot be reached, the cancellation of an NFC-e whose event
// fails, the cancellation dialog's answers, and the inbound invoices of freight letters.

#include "src/edoc/U_eDoc_Nativo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/os/Files.h"
#include "platform/os/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"
#include "src/edoc/U_eDocImpressaoConferencia.h"
#include "src/edoc/U_eDocCanhotosPendentes.h"
#include "src/edoc/U_eDocMDFeComum.h"
#include "src/edoc/U_eDocNFeCancelamento.h"
#include "src/edoc/U_eDocObservacao.h"
#include "src/edoc/U_eDocValePallet.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "tests/support/fakes/ManagerServiceFake.h"
#include "tests/src/edoc/NativoTeste.h"
#include "tests/support/ErpDb.h"

namespace {

namespace user = vs::ui::user;

// The two characters at index 20 are the document model, here 55, and they are followed by series
// 001 and number 000000123. Nota() writes the same series and number into its row.
const std::string kChave = "35260112345678000199550010000001231000001234";

// Passes the group name "edoc", which keeps these folders apart from those of the trip suite.
std::string Pasta(const std::string& nome) { return vs::test::PastaNativo("edoc", nome); }

// Differs from the trip fixture in having two printers and a company that uses e-documents
// (UTILIZA_NFE 1), and in keeping the folder paths, since some tests write or read files there. A
// test that needs another setting updates the row before it creates the screen.
class Nativo : public vs::ui::UiTest {
protected:
    // Declared in this order so that db is destroyed before the session it points to, and the
    // session before its database.
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    // Tests append file names straight to these paths, as in home + "nfeConfig.ini", so they rely
    // on Pasta() returning a path that ends in a separator.
    std::string home, config, temp;

    void SetUp() override {
        UiTest::SetUp();
        home = Pasta("home");
        config = Pasta("config");
        temp = Pasta("tmp");
        setenv("VELMORRA_HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("TMPDIR", temp.c_str(), 1);
        // Two fixed names in a fixed order: the printer tests rely on index 1 being "Zebra" and on
        // index 2 being free for the empty entry.
        TF_eDoc_Nativo::ListaImpressoras = [] { return std::vector<std::string>{"HP-Expedicao", "Zebra"}; };
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"TIPO_PESSOA", "J"}, {"CGC", "12.345.678/0001-99"},
                                         {"UF", "SP"}, {"CIDADE", "SAO PAULO"}});
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "SP"}, {"FUSO_HORARIO", "-03:00"}});
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "N"}, {"VERSAO_XML", "4.00"},
                                            {"EDOC_MOTIVOS_CONTINGENCIA", "Falha na SEFAZ; Queda de internet"}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        RegistraEDocNativo();
    }
    void TearDown() override {
        // The static hook would otherwise stay in force for whichever suite runs next in the
        // process.
        TF_eDoc_Nativo::ListaImpressoras = nullptr;
        UiTest::TearDown();
        unsetenv("VELMORRA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("TMPDIR");
    }
    // Each note gets number 123, series 1 and the same access key whatever its id, so messages
    // that name a note say 123 and the ids are what tells notes apart. The link
    // SEQUENCIAL_NOTA_SAIDA is set to the note's own id.
    void Nota(int id, const std::string& situacao, const std::string& modelo = "55", double cupom = 0) {
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", situacao},
                                             {"FORMA_EMISSAO", 1}, {"TIPO_DOCUMENTO", "1"}, {"NUMERO_DOCUMENTO", 123},
                                             {"SERIE", "1"}, {"CHAVE_ACESSO", kChave}, {"NUMERO_PROTOCOLO", "135260000000001"},
                                             {"CODIGO_MODELO_DOCUMENTO", modelo}, {"SEQUENCIAL_NOTA_SAIDA", id}});
        // Inserted separately from the note, so id, key and model have to agree in both rows.
        erp.Insert("KODRU_NFE.VW_NFE2", {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", kChave},
                                         {"NOME_DEST", "ACOUGUE BOM"}, {"MODELO_DOCUMENTO", modelo}});
        // With the default 0 neither an exit note nor a coupon is made. Otherwise the exit note
        // takes the note's id as its key and points to an authorised coupon: Nota(21, "A", "65",
        // 900) ties note 21 to coupon 900.
        if (cupom > 0) {
            erp.Insert("KODRU_MAT.NOTA_SAIDA",
                       {{"SEQUENCIAL_NOTA_SAIDA", id}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", id}, {"ID_CUPOM", cupom}});
            erp.Insert("KODRU_PDV.CUPOM", {{"ID_CUPOM", cupom}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "A"}});
        }
    }
    TF_eDoc_Nativo* Tela() {
        auto* t = dynamic_cast<TF_eDoc_Nativo*>(CriaGerenciadorEdoc(0, 1));
        EXPECT_NE(t, nullptr);
        return t;
    }
    // Copies all entries in order, empty ones included, so a comparison catches a missing, extra
    // or misplaced item.
    std::vector<std::string> Itens(TComboBox* c) {
        std::vector<std::string> r;
        for (int i = 0; i < c->Items()->Count(); ++i) r.push_back(c->Items()->Strings(i));
        return r;
    }
};

// One of the two settings is given and the other left out, so a single creation shows both paths:
// IntervaloConsulta is read as 8000 and NumeroTentativas falls back to 2.
TEST_F(Nativo, CreationReadsTheConsultationSettingsAndWritesTheMissingOnesToTheUsersFile) {
    // the program's file is only read: a value there is taken, the missing key goes to the user's
    {
        // The stream lives in its own block so that it is flushed and closed before the screen
        // reads the file.
        std::ofstream f(home + "nfeConfig.ini");
        f << "[NFe]\r\nIntervaloConsulta=8000\r\n";
    }
    TF_eDoc_Nativo* t = Tela();
    EXPECT_EQ(t->FIntervaloConsultaSefaz, 8000);
    EXPECT_EQ(t->FNumeroTentativas, 2);
    // the user's copy starts from the program's file and gains the missing key
    TIniFile usuario(TF_eDoc_Nativo::ArquivoConfiguracaoUsuario());
    EXPECT_EQ(usuario.ReadString("NFe", "NumeroTentativas", ""), "2");
    EXPECT_EQ(usuario.ReadString("NFe", "IntervaloConsulta", ""), "8000");
    // The program's file is opened again to show that the default was not written back into it.
    TIniFile programa(home + "nfeConfig.ini");
    EXPECT_FALSE(programa.ValueExists("NFe", "NumeroTentativas"));
    // the printers with one empty entry after them; nothing remembered: the empty entry
    EXPECT_EQ(Itens(t->cmbImpressoras), (std::vector<std::string>{"HP-Expedicao", "Zebra", ""}));
    // The two printers take indexes 0 and 1, so the empty entry is at 2.
    EXPECT_EQ(t->cmbImpressoras->ItemIndex(), 2);
    EXPECT_EQ(F_eDoc_Nativo, t);
    // the pending stubs and the pallet voucher go with the screen, each with its logo image
    ASSERT_NE(t->CanhotosPendentes, nullptr);
    ASSERT_NE(t->ValePalletNFe, nullptr);
    // The image sits two levels below its report, so climbing two parents must end at this
    // screen's own report object.
    EXPECT_EQ(t->CanhotosPendentes->ppImage3->Parent()->Parent(), t->CanhotosPendentes->ppRelatorio);
    EXPECT_EQ(t->ValePalletNFe->ppImage9->Parent()->Parent(), t->ValePalletNFe->ValePallet);
    t->Free();
}

// The first screen is freed before the second is created, so the second can know the printer only
// from what was stored, not from a shared object.
TEST_F(Nativo, TheChosenPrinterIsRememberedForTheNextScreen) {
    TF_eDoc_Nativo* t = Tela();
    t->cmbImpressoras->SelectByUser(1);
    // Picking the item does not store it by itself in this test; the close-up handler is called
    // directly, as happens when a user closes the list.
    t->cmbImpressorasCloseUp(t->cmbImpressoras);
    t->Free();
    TF_eDoc_Nativo* outra = Tela();
    EXPECT_EQ(outra->FNomeImpressora, "Zebra");
    EXPECT_EQ(outra->cmbImpressoras->ItemIndex(), 1);
    outra->Free();
    // no printer at all: an empty list, without the extra entry
    TF_eDoc_Nativo::ListaImpressoras = [] { return std::vector<std::string>{}; };
    // The hook was replaced after the other screens were gone and is asked again for this one. The
    // list must be empty even though "Zebra" is still the remembered printer.
    TF_eDoc_Nativo* sem = Tela();
    EXPECT_EQ(sem->cmbImpressoras->Items()->Count(), 0);
    sem->Free();
}

// The inbound invoice has IMPORTADA 0 and there is no outgoing note 77, so neither search finds a
// document. Two warnings are expected from the one call, and the screen is not opened.
TEST_F(Nativo, AHandTypedInboundInvoiceHasNothingToManage) {
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 1}, {"ID_NOTA_FISCAL", 77}, {"IMPORTADA", 0}});
    TF_eDoc_Nativo* t = Tela();
    ui.ExpectMessage("Não foi encontrado nenhum documento eletrônico a ser gerenciado").Type(mtWarning);
    ui.ExpectMessage("Nenhum documento eletrônico (Próprio) a ser gerenciado").Type(mtWarning);
    TNFe r = t->gerenciarNFe(77);
    // An id_nota of 0 is how the entry says that no own document was managed.
    EXPECT_EQ(r.id_nota, 0);
    t->Free();
}

// The lists are built from the component's state at the moment of the call, so each state is set
// first. A second call replaces the entries: after SP and then PR the list has three items, not
// six.
TEST_F(Nativo, ModeListsFollowTheComponentsState) {
    TF_eDoc_Nativo* t = Tela();
    t->spdNFe->UF = "SP";
    t->carregarModosNFe();
    EXPECT_EQ(Itens(t->comboModo), (std::vector<std::string>{"Normal", "SVC-AN", "EPEC"}));
    EXPECT_EQ(t->Label22->Caption(), "Situação SVC-AN");
    t->spdNFe->UF = "PR";
    t->carregarModosNFe();
    EXPECT_EQ(Itens(t->comboModo), (std::vector<std::string>{"Normal", "SVC-RS", "EPEC"}));
    t->spdCTe->UF = "SP";
    t->carregarModosCTe();
    EXPECT_EQ(Itens(t->comboModo), (std::vector<std::string>{"Normal", "FS-DA", "SVC-SP", "EPEC", "NFF"}));
    // FS-DA not allowed: the entry stays, marked once
    t->vPermiteContigenciaFSDA = false;
    t->carregarModosCTe();
    // The entry changes its text but keeps position 1, which matters because modes are also picked
    // by index.
    EXPECT_EQ(t->comboModo->Items()->Strings(1), "FS-DA (Desabilitado)");
    t->carregarModosMDFe();
    EXPECT_EQ(Itens(t->comboModo), (std::vector<std::string>{"Normal", "Contingência"}));
    t->Free();
}

TEST_F(Nativo, TheEpecAlertCountsTheCompanysNotesWaitingInEpecWhileTheFormIsNormal) {
    // The interval is given in minutes and the timer works in milliseconds: 5 becomes 5 * 60 *
    // 1000 = 300000, the value checked below.
    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET ATIVA_CONTROLE_EPEC = 1, CONTROLE_EPEC_INTERVALO = 5");
    // three notes waiting in EPEC, one of another model
    for (int i = 0; i < 4; ++i)
        erp.Insert("KODRU_NFE.NOTA_FISCAL",
                   {{"ID_NOTA_FISCAL", 20 + i}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "P"}, {"FORMA_EMISSAO", 4},
                    {"CHAVE_ACESSO", i == 3 ? std::string(kChave).replace(20, 2, "65") : kChave}});
    TF_eDoc_Nativo* t = Tela();
    // The parameters are loaded before FormShow, which needs the interval from them. Setting the
    // state and loading the modes fills the combo, so that Normal is current and EPEC can be
    // chosen as index 2.
    t->abrirParametros(1);
    t->spdNFe->UF = "SP";
    t->carregarModosNFe();
    // The handler is called directly, without opening a modal. The timer is switched on, and the
    // test then fires its ticks by hand instead of waiting five minutes.
    t->FormShow(t);
    EXPECT_TRUE(t->pnlAlerta->Visible());
    EXPECT_EQ(t->lblTextoDocumentosPendentes->Caption(), "Documentos em Contingência não Autorizados: 3 (Transmitir)");
    EXPECT_TRUE(t->TimerStandBy->Enabled());
    EXPECT_EQ(t->TimerStandBy->Interval(), 300000u);
    // each tick counts again, in the normal form only
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 20");
    t->TimerStandBy->OnTimer(t->TimerStandBy);
    EXPECT_EQ(t->lblTextoDocumentosPendentes->Caption(), "Documentos em Contingência não Autorizados: 2 (Transmitir)");
    t->comboModo->SetItemIndex(2);  // EPEC
    // A fresh count would now give 1, since notes 20 and 21 have both left the EPEC wait. The
    // caption staying at 2 shows that the tick did not count while the form was in EPEC.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 21");
    t->TimerStandBy->OnTimer(t->TimerStandBy);
    EXPECT_EQ(t->lblTextoDocumentosPendentes->Caption(), "Documentos em Contingência não Autorizados: 2 (Transmitir)");
    ui.ExpectMessage("A forma de emissão deve estar no Modo Normal para realizar as transmissões. Por Favor Verifique")
        .Type(mtWarning);
    // The mode is still EPEC, so the transmission is refused with the message queued above.
    t->btnContingencia->OnClick(t->btnContingencia);
    t->Free();

    // no interval: the warning, the timer stopped and no alert
    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET CONTROLE_EPEC_INTERVALO = 0");
    // Note 22 is still waiting in EPEC at this point, so the missing alert comes from the interval
    // of 0 and not from an empty count.
    TF_eDoc_Nativo* sem = Tela();
    sem->abrirParametros(1);
    ui.ExpectMessage("Intervalo para o Controle de Contingência EPEC não configurado nos Parametros da NFe. Por favor Verique!")
        .Type(mtWarning);
    sem->FormShow(sem);
    EXPECT_FALSE(sem->TimerStandBy->Enabled());
    EXPECT_FALSE(sem->pnlAlerta->Visible());
    sem->Free();
}

// The manifest's situation is changed by SQL between the steps, because the two actions need
// opposite ones: observations need typing ("D"), and a driver is added to an authorised manifest
// ("A"). A local fake stands in for the manager service and returns the prepared answers.
TEST_F(Nativo, AManifestsObservationsAndDriversFollowItsSituation) {
    vs::fakes::ManagerServiceFake manager;
    manager.Start();
    // An UPDATE on an empty table changes nothing and raises no error, so the row is created first
    // if it is not there.
    if (erp.Value("SELECT COUNT(*) FROM KODRU.CONFIG_KODRU").AsInteger() == 0)
        erp.Exec("INSERT INTO KODRU.CONFIG_KODRU (ATIVA_LOG_AUDITORIA) VALUES (0)");
    erp.Exec("UPDATE KODRU.CONFIG_KODRU SET CODIGO_FUNCAO_MOTORISTA = 3");
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 70}, {"NOME", "JOAO MOTORISTA"}, {"CPF_CNPJ", "11122233344"}});
    // Function 3 is the one just configured as the driver's. It makes the employee a driver, and
    // entity 70 supplies the name and CPF expected in the request.
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 7}, {"ID_ENTIDADE", 70}, {"CODIGO_FUNCAO", 3}});
    const std::string chave = "35260112345678000199580010000000451000000451";
    erp.Insert("KODRU_FIS.MDFE", {{"ID_MDFE", 45}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", chave}, {"NUMERO_MDFE", 45},
                                  {"SITUACAO_MDFE", "A"}, {"NUMERO_PROTOCOLO", "941260000000045"},
                                  {"INFORMACAO_COMPLEMENTAR", "Carga refrigerada"}, {"SITUACAO_FECHAMENTO", "F"}});
    InsereClausulaIn(16, Variant(45));  // the MDF-e tab's list, every row ticked
    TF_eDoc_Nativo* t = Tela();
    // Points the screen's client to the fake. The port is known only after Start(), so the service
    // has to be running by now.
    t->ClienteNFCe().Configura("127.0.0.1", std::to_string(manager.Port()), "FRIGO", "edoc", "x", "|", "12345678000199");
    InsereClausulaIn(1, Variant(45));
    // Closes and reopens the query each time, so that the rows reflect the situation last written
    // by SQL and not the one read earlier.
    auto selecao = [&] {
        t->Q_MDFeSelecionado->Close();
        t->Q_MDFeSelecionado->Open();
        return t->Q_MDFeSelecionado;
    };

    // The driver is chosen in a shared dialog reached through this global, so it must exist before
    // inserirCondutorMDFe() runs. It is freed and set back to null at the end, or later tests
    // would find a dangling pointer.
    F_PesquisaGlobal5 = Create<TF_PesquisaGlobal5>(Application);
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo&) {
        // observations only for manifests in typing, in the shared editor with the manifest's row
        EXPECT_THROW(
            {
                ui.ExpectMessage("Somente é permitido alterar observações de MDFe em digitaçao!").Type(mtWarning);
                edoc_mdfe::VerificaSelecaoObservacaoMDFe(selecao());
            },
            EAbort);
        erp.Exec("UPDATE KODRU_FIS.MDFE SET SITUACAO_MDFE = 'D'");
        ui.ExpectModal<TF_eDocObservacao>([](TF_eDocObservacao& d) { user::Click(d.B_Sair); });
        // The grid's query is reopened because it was read while the manifest was still
        // authorised, and the change to "D" went past it.
        t->Q_MDFe->Close();
        t->Q_MDFe->Open();
        t->btnObservacaoMDFeClick(t->btnObservacaoMDFe);
        EXPECT_EQ(t->Q_Observacoes->FieldByName("TIPO")->AsString(), "mdf");
        EXPECT_EQ(t->Q_Observacoes->FieldByName("OBSERVACAO")->AsString(), "Carga refrigerada");

        // a driver goes to an authorised manifest through the manager service, and stays when it took him
        erp.Exec("UPDATE KODRU_FIS.MDFE SET SITUACAO_MDFE = 'A'");
        // Queues the answer for one opening of the search dialog, accepting what it offers. It is
        // called again before each attempt, since each attempt opens the dialog anew.
        auto escolhe = [&] { ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) { user::Click(p.B_OK); }); };
        manager.Responde("/ManagerAPIWeb/mdfe/inccond", {"EXCEPTION|EspdManMDFeException|Condutor ja informado"});
        escolhe();
        // The service's exception text reaches the caller as a C++ exception, and the count that
        // follows shows that no driver was stored: the row depends on the service accepting him.
        EXPECT_THROW(t->inserirCondutorMDFe(), std::exception);
        EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.MDFE_MOTORISTA").AsInteger(), 0);
        manager.Responde("/ManagerAPIWeb/mdfe/inccond", {"135|Evento registrado e vinculado a MDF-e"});
        escolhe();
        t->inserirCondutorMDFe();
        auto p = manager.Pedidos("/ManagerAPIWeb/mdfe/inccond");
        // The refused request is recorded as well, so two are expected and the accepted one is at
        // index 1. ASSERT guards that index.
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(p[1].Campo("ChaveNota"), chave);
        EXPECT_EQ(p[1].Campo("NumProtocolo"), "941260000000045");
        // Still 1 on the second attempt: the refused request did not use up a number of the
        // event's sequence.
        EXPECT_EQ(p[1].Campo("SequenciaEvento"), "1");
        EXPECT_EQ(p[1].Campo("Documento"), "ICO");
        EXPECT_EQ(p[1].Campo("NomeCondutor"), "JOAO MOTORISTA");
        EXPECT_EQ(p[1].Campo("CPFCondutor"), "11122233344");
        EXPECT_EQ(erp.Value("SELECT ID_MDFE || ' ' || ID_ENTIDADE || ' ' || NOME || ' ' || CPF FROM KODRU_FIS.MDFE_MOTORISTA")
                      .AsString(),
                  "45 70 JOAO MOTORISTA 11122233344");
        user::Click(t->B_Sair);
    });
    // Opened directly rather than through an entry, because the test filled the lists and
    // configured the client itself.
    t->ShowModal();
    F_PesquisaGlobal5->Free();
    F_PesquisaGlobal5 = nullptr;
    t->Free();
    // Stopped last, once the screen whose client points to it is gone.
    manager.Stop();
}

// The emission type follows the entry chosen in the combo. With SP loaded the entries are Normal,
// FS-DA, SVC-SP, EPEC and NFF, which give 1, 5, 8, 4 and 3.
TEST_F(Nativo, CTeEmissionCodesAndModeChanges) {
    TF_eDoc_Nativo* t = Tela();
    t->spdCTe->UF = "SP";
    t->carregarModosCTe();
    struct Caso {
        int indice;
        int codigo;
    };
    // EPEC of the CT-e layout is emission type 4
    for (Caso c : {Caso{0, 1}, Caso{1, 5}, Caso{2, 8}, Caso{3, 4}, Caso{4, 3}}) {
        t->comboModo->SetItemIndex(c.indice);
        // The entry's text is added to the failure message, since the line number is the same for
        // all five cases.
        EXPECT_EQ(t->formaEmissaoAtualCTe().codigo, c.codigo) << t->comboModo->Text();
    }
    ui.ExpectMessage("Modo de Emissão alterado com sucesso para Contingência FS-DA\rInforme o Motivo da Contingência.");
    t->alterarModoCTe("FS-DA");
    EXPECT_EQ(t->spdCTe->GetModoOperacao(), moFSDA);
    // Whether the group for the reason shows depends on the mode: hidden after FS-DA, visible
    // after NFF.
    EXPECT_FALSE(t->GroupBoxMotivoContingencia->Visible());
    ui.ExpectMessage("Modo de Emissão alterado com sucesso para Contingência NFF\rInforme o Motivo da Contingência.");
    t->alterarModoCTe("NFF");
    EXPECT_TRUE(t->GroupBoxMotivoContingencia->Visible());
    ui.ExpectMessage("Modo de Emissão alterado com sucesso para Normal");
    t->alterarModoCTe("Normal");
    EXPECT_EQ(t->spdCTe->GetModoOperacao(), moNormal);
    t->Free();
}

TEST_F(Nativo, AnUnreachableAuthorityLeavesTheFailureTextAndTheModeAsItWas) {
    TF_eDoc_Nativo* t = Tela();
    t->spdCTe->UF = "SP";
    // The screen is put in a mode other than Normal before the query, so a mode left behind by the
    // status checks, or a reset to the default, would show in the last comparison.
    t->spdCTe->SetModoOperacao(moNFF);
    t->consultarStatusServicoCTe();
    EXPECT_EQ(t->lblSefaz->Caption(), "Não foi possível verificar o status do serviço");
    EXPECT_EQ(t->lblScan->Caption(), "Não foi possível verificar o status do serviço");
    EXPECT_EQ(t->spdCTe->GetModoOperacao(), moNFF);
    t->spdCTe->UF = "";
    t->consultarStatusServicoCTe();
    EXPECT_EQ(t->lblScan->Caption(), "UF não possui servidor de SCAN");
    t->Free();
}

// Model "65" is what makes the screen treat the note as an NFC-e: the mode list shrinks to Normal,
// and the buttons for sending and resolving can still be clicked but answer with a refusal.
TEST_F(Nativo, AnNFCeIsSentAndResolvedOnlyAtThePointOfSale) {
    Nota(20, "D", "65");
    TF_eDoc_Nativo* t = Tela();
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        EXPECT_TRUE(f.FIs_NFCe);
        EXPECT_EQ(Itens(f.comboModo), (std::vector<std::string>{"Normal"}));
        EXPECT_FALSE(f.GroupBoxMotivoContingencia->Visible());
        ui.ExpectMessage("Atenção! Operação não permitida. O envio de documento NFC-e deve ser feito pelo PDV!");
        user::Click(f.btnEnvia);
        ui.ExpectMessage("Atenção! Operação não permitida. Resolver documento NFC-e deve ser feito pelo PDV!");
        user::Click(f.btnResolve);
        user::Click(f.B_Sair);
    });
    // The entry returns after the screen is closed, with the note as it then stands. Status "D"
    // shows that neither refused action touched it.
    TNFe r = t->gerenciarNFe(20);
    EXPECT_EQ(r.id_nota, 20);
    EXPECT_EQ(r.situacao, "D");
}

// Cancelling marks the coupon as well as the note. When the event fails both have to be back at
// "A", or the point of sale would see a cancelled coupon for a note that is still valid.
TEST_F(Nativo, AnNFCeCouponIsNotLeftCancelledWhenTheEventFails) {
    Nota(21, "A", "65", 900);
    TF_eDoc_Nativo* t = Tela();
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        // The confirmation, the justification dialog and the error message are queued in the order
        // the user meets them, all before the click, because that click runs the whole
        // cancellation and does not return in between.
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) NFe(s)?").Answer(mrYes);
        ui.ExpectModal<TF_eDocNFeCancelamento>([](TF_eDocNFeCancelamento& d) {
            d.MemoJustificativaCancelamento->Lines()->SetText("Cliente desistiu da compra no caixa");
            user::Click(d.B_Sair);
        });
        ui.ExpectMessage("Ocorreu um erro durante o cancelamento da NFe.\rVerifique a mensagem destacada em vermelho no "
                         "campo \"Progresso\" !");
        user::Click(f.btnCancela);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(21);
    // the component could not reach the authority: the coupon's mark went back with the rest
    EXPECT_EQ(erp.Value("SELECT SITUACAO FROM KODRU_PDV.CUPOM WHERE ID_CUPOM = 900").AsString(), "A");
    EXPECT_EQ(erp.Value("SELECT SITUACAO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 21").AsString(), "A");
}

// A company without e-documents cancels its printed invoices in the database only: a printed one
// is cancelled with the dialog's justification and the cancellation group replaces the protocol
// panel; one in typing is refused.
TEST_F(Nativo, APrintedInvoiceIsCancelledInTheDatabaseOnly) {
    // Set before the screen is created. It is what turns the question into one about "Nota(s)"
    // instead of "NFe(s)" and lets the cancellation finish without contacting the authority.
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET UTILIZA_NFE = 0");
    Nota(30, "A");
    Nota(31, "D");
    TF_eDoc_Nativo* t = Tela();
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        EXPECT_TRUE(f.Pnl_Impressao->Visible());
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) Nota(s)?").Answer(mrYes);
        ui.ExpectModal<TF_eDocNFeCancelamento>([](TF_eDocNFeCancelamento& d) {
            d.MemoJustificativaCancelamento->Lines()->SetText("Anulada por error de impresion");
            user::Click(d.B_Sair);
        });
        user::Click(f.BtnCancelaIntegral);
        EXPECT_TRUE(f.GroupCancelamento->Visible());
        EXPECT_EQ(f.GroupCancelamento->Height(), 50);
        EXPECT_FALSE(f.PnlProtocolo->Visible());
        EXPECT_TRUE(f.BtnCancelaIntegral->Enabled());
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(30);
    // The text typed in the dialog has to reach the note's own row, together with the change to
    // status "C" checked next.
    EXPECT_EQ(erp.Value("SELECT JUSTIFICATIVA_CANCELAMENTO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 30").AsString(),
              "Anulada por error de impresion");
    EXPECT_EQ(erp.Value("SELECT SITUACAO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 30").AsString(), "C");
    // an invoice still in typing is refused before anything is asked
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        ui.ExpectMessage("Não é permitido o cancelamento da(s) nota(s) 123 pois somente é permitido o cancelamento de "
                         "notas fiscais Autorizadas! ");
        // No question or dialog is queued for this click, just the refusal. Its text names
        // document number 123, not id 31, because Nota() gives both notes the same number.
        user::Click(f.BtnCancelaIntegral);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(31);
    EXPECT_TRUE(erp.Value("SELECT JUSTIFICATIVA_CANCELAMENTO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 31").IsNullOrEmpty());
}

// Freight letters: a letter's inbound invoice is generated once, whether the letter is printed
// for the first time or again.
TEST_F(Nativo, AFreightLetterGetsItsInboundInvoiceOnce) {
    erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", 5}, {"CODIGO_EMPRESA", 1}, {"SERIE", "1"}, {"NUMERO_DOCUMENTO", 123}});
    erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", 6}, {"CODIGO_EMPRESA", 1}, {"SERIE", "1"}, {"NUMERO_DOCUMENTO", 124}});
    // Letter 50 belongs to CT-e 5 and letter 60 to CT-e 6. The first is given an invoice in
    // advance, while the second has none until the method runs.
    erp.Insert("KODRU_FIS.CTE_CARTA_FRETE", {{"SEQUENCIAL_CARTA_FRETE", 50}, {"ID_CTE", 5}});
    erp.Insert("KODRU_FIS.CTE_CARTA_FRETE", {{"SEQUENCIAL_CARTA_FRETE", 60}, {"ID_CTE", 6}});
    // letters of trips carried out by a subcontractor
    for (int id : {5, 6}) {
        // The same number serves as trip, order and CT-e id, so each letter gets a trip of its
        // own.
        erp.Insert("KODRU_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", id}});
        erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", id}, {"ID_CTE", id}, {"ID_CTE_VIAGEM", id}});
    }
    // letter 50 already has its invoice, though it counts as a first print
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 900}, {"SEQUENCIAL_CARTA_FRETE", 50}});
    // the key lists belong to the screen's session
    for (auto [chave, numero] : {std::pair{1, 5}, std::pair{1, 6}, std::pair{6, 5}, std::pair{6, 6}})
        erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", chave}, {"NUMERO", numero}});
    // Built without an owner and outside the factory, as no window is shown. TComponentFree as the
    // deleter releases it at the end of the scope, also when a check throws.
    std::unique_ptr<TF_eDoc_Nativo, TComponentFree> t(new TF_eDoc_Nativo(nullptr));
    t->geraNotaEntradaCartaFrete();
    // The second run must recognise what the first one wrote. Letter 60 gets its invoice in the
    // first call and letter 50 had one from the start, so a count of 1 for each rules out a
    // duplicate from either call.
    t->geraNotaEntradaCartaFrete();
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_CARTA_FRETE = 50").AsInteger(), 1);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_CARTA_FRETE = 60").AsInteger(), 1);
    // Records that letter 60 was issued, which adds one row of its own and is separate from the
    // invoice.
    t->RegistraEmissaoCartaFrete(60);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.CTE_CARTA_FRETE_EMISSAO WHERE ID_CTE_CARTA_FRETE = 60").AsInteger(), 1);
}

// A supplier's NF-e or CT-e imported by the inbound-invoice module: only the " DFe " tab; viewing and
// printing both render its DANFE or DACTE here from the distribution's XML and open it, once the
// inbound note is closed.
TEST_F(Nativo, AnImportedInboundDocumentShowsItsDanfeOrDacteFromTheDistributionsXml) {
    const std::string chave = "41260198765432000155550010000055511000055510";
    // Links the connected user to company 1; the name is stored in upper case.
    erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", 1}});
    // IMPORTADA 1 and SITUACAO "F" are the two conditions the first part relies on. Further down
    // the situation is changed to "A", and the same click then stops after the search.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 40}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 30},
                                          {"IMPORTADA", 1}, {"ESPECIE", "NFe"}, {"NOTA_ENTRADA", 555},
                                          {"CHAVE_ACESSO_NFE", chave}, {"SITUACAO", "F"}});
    // Copies the progress lines so that a whole run can be compared at once, which also shows that
    // no extra line appeared.
    auto log = [](TF_eDoc_Nativo& f) {
        std::vector<std::string> l;
        for (int i = 0; i < f.RichProgresso->Lines()->Count(); ++i) l.push_back(f.RichProgresso->Lines()->Strings(i));
        return l;
    };
    TF_eDoc_Nativo* t = Tela();
    // The identifier is set before the entry is called, because it makes the screen behave as part
    // of the inbound-invoice module.
    t->fncSetIdentificador("Ex_F_Nota_Entrada_Novo");
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        EXPECT_TRUE(f.TabSheetDFe->TabVisible());
        EXPECT_FALSE(f.TabSheetNFe->TabVisible());
        EXPECT_FALSE(f.btnEnvia->Visible());
        EXPECT_FALSE(f.btnCancela->Visible());
        EXPECT_EQ(f.TabSheetDFe->Caption(), " NFe ");
        EXPECT_EQ(f.LblDanfeDacte->Caption(), "DANFE");
        // nothing stored by the distribution yet
        ui.ExpectMessage("Nenhum Documento Selecionado para ser Impresso!").Type(mtWarning);
        user::Click(f.btnPreview);
        EXPECT_TRUE(ui.ShellRequests().empty());
        // The XML is stored while the screen is open and the next click finds it, so the lookup is
        // made at each click and not once on opening.
        erp.Insert("KODRU_FIS.MDE_XMLNFE",
                   {{"ID_XMLNFE", 1}, {"CHAVE", chave}, {"ARQUIVO_ZIP_NOME", "nfe_555"},
                    {"ARQUIVO_XML", "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe" + chave +
                                        "\" versao=\"4.00\"><ide><nNF>555</nNF><serie>1</serie></ide>"
                                        "<emit><xNome>FRIGORIFICO DO SUL</xNome><CNPJ>98765432000155</CNPJ></emit>"
                                        "<total><ICMSTot><vNF>100.00</vNF></ICMSTot></total></infNFe></NFe></nfeProc>"}});
        // Both buttons must give the same three lines. Since the log holds exactly those after the
        // second click too, each click starts by emptying it.
        for (TButton* b : {f.btnPreview, f.btnImprime}) {
            user::Click(b);
            EXPECT_EQ(log(f), (std::vector<std::string>{"Buscando documentos eletrônicos...", "Realizando download da NF-e 555 ...",
                                                        "Donwload realizado com sucesso, abrindo arquivo ..."}));
        }
        // The rendered file is named after the access key. Its first four bytes are enough to tell
        // a real PDF from an empty or wrongly written file.
        std::ifstream pdf(temp + chave + ".pdf", std::ios::binary);
        std::string inicio(4, '\0');
        pdf.read(&inicio[0], 4);
        EXPECT_EQ(inicio, "%PDF");
        user::Click(f.B_Sair);
    });
    // The supplier's document is not one of the company's own notes, so the entry returns 0
    // although the screen did open.
    EXPECT_EQ(t->gerenciarNFe(30).id_nota, 0);
    // One request for each of the two buttons: printing opens the document just as viewing does.
    // The earlier click without an XML added none.
    ASSERT_EQ(ui.ShellRequests().size(), 2u);
    for (const auto& r : ui.ShellRequests()) {
        EXPECT_EQ(r.Operation, "open");
        EXPECT_NE(r.File.find("Danfe"), std::string::npos) << r.File;
    }

    // an inbound note still open: looked for, nothing rendered nor opened
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 30");
    t = Tela();
    t->fncSetIdentificador("Ex_F_Nota_Entrada_Novo");
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        user::Click(f.btnPreview);
        EXPECT_EQ(log(f), (std::vector<std::string>{"Buscando documentos eletrônicos..."}));
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(30);
    // Still the two from before, so the open inbound note started nothing.
    EXPECT_EQ(ui.ShellRequests().size(), 2u);

    // a carrier's CT-e: its DACTE, under the CT-e's own words
    const std::string cte = "41260198765432000155570010000007771000007770";
    // ESPECIE "CTe" is what changes the tab's caption, the label and the wording of the log, while
    // the steps stay those of the NF-e.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 41}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 31},
                                          {"IMPORTADA", 1}, {"ESPECIE", "CTe"}, {"NOTA_ENTRADA", 777},
                                          {"CHAVE_ACESSO_NFE", cte}, {"SITUACAO", "F"}});
    erp.Insert("KODRU_FIS.MDE_XMLNFE",
               {{"ID_XMLNFE", 2}, {"CHAVE", cte}, {"ARQUIVO_ZIP_NOME", "cte_777"},
                {"ARQUIVO_XML", "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\"><CTe><infCte Id=\"CTe" + cte +
                                    "\" versao=\"4.00\"><ide><nCT>777</nCT><serie>1</serie></ide>"
                                    "<emit><xNome>TRANSPORTES DO SUL</xNome><CNPJ>98765432000155</CNPJ></emit>"
                                    "</infCte></CTe></cteProc>"}});
    t = Tela();
    t->fncSetIdentificador("Ex_F_Nota_Entrada_Novo");
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        EXPECT_EQ(f.TabSheetDFe->Caption(), " CTe ");
        EXPECT_EQ(f.LblDanfeDacte->Caption(), "DACTE");
        user::Click(f.btnPreview);
        EXPECT_EQ(log(f), (std::vector<std::string>{"Buscando documento eletrônico...", "Realizando download da CT-e 777 ...",
                                                    "Donwload realizado com sucesso, abrindo arquivo ..."}));
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(31);
    // The size is asserted before index 2 is read, which is the request added by this last screen.
    ASSERT_EQ(ui.ShellRequests().size(), 3u);
    EXPECT_NE(ui.ShellRequests()[2].File.find("Dactes"), std::string::npos) << ui.ShellRequests()[2].File;
}

}  // namespace

namespace {

// The selected note carries what the in-process steps add to the shared columns (its XML, an
// NFC-e's from its coupon, its TX2, receipt and pending boletos; no origin), and "Certificados"
// opens the certificate of each selected authorised note with the company's name and city.
TEST_F(Nativo, TheSelectedNotesOwnColumnsAndItsCertificate) {
    erp.Exec("UPDATE KODRU_FIS.EMPRESA SET CIDADE = 'Pelotas', RAZAO_SOCIAL = 'FRIGORIFICO'");
    Nota(40, "A");
    // The exit note links note 40 to coupon 901. Nota() was called without a coupon, so both rows
    // are written here, with the XML the test looks for.
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 40}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 40},
                                        {"ID_CUPOM", 901}});
    erp.Insert("KODRU_PDV.CUPOM", {{"ID_CUPOM", 901}, {"CODIGO_EMPRESA", 1}, {"XML_SEFAZ", "<nfeProc>cupom</nfeProc>"}});
    // Declared outside both lambdas because the dialog's data is gone once it closes. If the
    // dialog never opened, the string would stay empty and the final comparison would fail.
    std::string visto;
    TF_eDoc_Nativo* t = Tela();
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        TQuery* s = f.selecionarNFe();
        ASSERT_EQ(s->RecordCount(), 1);
        // The note was inserted without an XML of its own, so this text can have come only from
        // the coupon.
        EXPECT_EQ(s->FieldByName("ARQUIVO_NFE")->AsString(), "<nfeProc>cupom</nfeProc>");
        EXPECT_EQ(s->FieldByName("QUANTIDADE_BOLETOS_PENDENTES")->AsInteger(), 0);
        EXPECT_NE(s->FindField("ARQUIVO_TX2"), nullptr);
        EXPECT_NE(s->FindField("NUMERO_RECIBO"), nullptr);
        // FindField gives null for a column that is not there, whereas FieldByName would raise an
        // error, so it is the one to use for testing absence.
        EXPECT_EQ(s->FindField("ORIGEM"), nullptr);
        // The column joins the city and the state: "Pelotas" and "SP" become "Pelotas - SP". The
        // certificate dialog receives it in that form.
        EXPECT_EQ(s->FieldByName("CIDADE")->AsString(), "Pelotas - SP");
        ui.ExpectModal<TF_Rel_Nota_Avulsa_Certificado_Inspecao>([&](TF_Rel_Nota_Avulsa_Certificado_Inspecao& d) {
            visto = d.CidadeEmpresa + " " + d.NomeEmpresa;
            d.SetModalResult(mrCancel);
        });
        user::Click(f.BtnCertificados);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(40);
    EXPECT_EQ(visto, "Pelotas - SP FRIGORIFICO");
}

}  // namespace

namespace {

// Joins the three title labels of the conference copy's first page with "|". A label that is not
// found, or a report without pages, gives "?", so a report that was never laid out reads "?|?|?"
// instead of crashing the test.
std::string TitulosConferencia(TConferenciaNFe& c) {
    std::string r;
    for (const char* n : {"ppLabelTitulo1", "ppLabelTitulo2", "ppLabelTitulo3"}) {
        const TReportItem* i = c.Relatorio->Pages().empty() ? nullptr : c.Relatorio->Pages()[0].Find(n);
        r += (r.empty() ? "" : "|") + (i ? i->Text : std::string("?"));
    }
    return r;
}

// Notes not authorised go to the screen's own conference copy, as on the manager-service screen:
// a cancelled note printed with the cancelled band goes to the default printer titled as
// cancelled, and a note in typing is previewed for conference.
TEST_F(Nativo, NotesNotAuthorisedGoToTheConferenceCopy) {
    // Switches on the cancelled band, the setting under which the cancelled note of the first part
    // is printed.
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET NFE_TARJA_CANCELADA = 1");
    Nota(50, "C");
    TF_eDoc_Nativo* t = Tela();
    std::string titulo;
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        ui.ExpectMessage("Documentos impressos na impressora padrão!");
        user::Click(f.btnImprime);
        // Read while the screen is still open, because the conference copy belongs to it.
        titulo = TitulosConferencia(*f.ConferenciaNFe);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(50);
    EXPECT_EQ(ui.PrintJobs().size(), 1u);
    // The middle label holds a single blank, which is why a space stands between the two bars.
    EXPECT_EQ(titulo, "Documento| |Cancelado");

    // No WHERE is needed, as note 50 is the only one in the table. A new screen is then opened to
    // read the changed status.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'D'");
    t = Tela();
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        ui.ExpectModal<TF_Preview>([&](TF_Preview& p) {
            // On this path the titles are read from within the preview, when the report has
            // already been laid out for display.
            titulo = TitulosConferencia(*f.ConferenciaNFe);
            user::Click(p.B_Sair);
        });
        user::Click(f.btnPreview);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(50);
    EXPECT_EQ(titulo, "Documento|para|Conferência");
}

}  // namespace

namespace {

// The note being cancelled finds its coupon through its exit note as the selection does, by the
// exit note's id_nota_fiscal: the coupon marked cancelled is the one whose XML the screen shows.
TEST_F(Nativo, TheNoteBeingCancelledFindsTheCouponOfItsExitNote) {
    Nota(41, "A", "65");
    // Makes the note's own link disagree with its exit note. The two ways of finding the coupon
    // now give different answers: by ID_NOTA_FISCAL 41 it is 902, by the stale key 77 it would be
    // 903.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SEQUENCIAL_NOTA_SAIDA = 77 WHERE ID_NOTA_FISCAL = 41");
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 41}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 41},
                                        {"ID_CUPOM", 902}});
    erp.Insert("KODRU_PDV.CUPOM", {{"ID_CUPOM", 902}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "A"}});
    // another exit note whose key happens to be the note's stale link
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 77}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 99},
                                        {"ID_CUPOM", 903}});
    erp.Insert("KODRU_PDV.CUPOM", {{"ID_CUPOM", 903}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "A"}});
    TF_eDoc_Nativo* t = Tela();
    // The query is closed before its parameter changes and opened again, so the row belongs to
    // note 41.
    t->Q_cancelamento->Close();
    t->Q_cancelamento->ParamByName("id_nota_fiscal")->SetAsInteger(41);
    t->Q_cancelamento->Open();
    EXPECT_EQ(t->Q_cancelamento->FieldByName("ID_CUPOM")->AsInteger(), 902);
}

}  // namespace
