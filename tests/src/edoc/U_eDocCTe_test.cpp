// The CT-e set of the manager-service screen against the fake manager service: the one-by-one
// send (two CT-e of the same number each sent once), the batch send with its header and the
// batch consultation, the resolve that discards a rejected CT-e, and the cancellation with its
// refusals and the category of documents issued outside the system.

#include "src/edoc/U_eDoc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_eDocImpressaoAbastecimento.h"
#include "src/edoc/U_eDocImpressaoConferenciaCTe.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"

namespace {

using vs::fakes::ManagerServiceFake;
namespace user = vs::ui::user;

// Both keys carry the CNPJ 12345678000199 that SetUp gives the company, and the number 45. They
// differ in the series, 001 against 002, which matches the "1" and "2" the tests pass to CTe().
// The number cannot tell the two apart; the key can.
const std::string kChave1 = "35260112345678000199570010000000451000000451";
const std::string kChave2 = "35260112345678000199570020000000451000000462";

// Builds one record of the consultation answer, with fields told apart by position and split by
// the same "|" that SetUp stores as EDOC_DELIMITADOR. The first field is the protocol number that
// the one-by-one test later finds in NUMERO_PROTOCOLO.
std::string Linha(const std::string& chave, const std::string& situacao, const std::string& motivo,
                  const std::string& cstat = "100") {
    // The cancellation date and the XML are filled just for "Cancelada" and "Autorizada";
    // otherwise the field stays empty but keeps its separator, so the later fields do not shift. A
    // "Rejeitada" record thus ends in "|45|1||" with nothing after it.
    return "135260000001234|" + chave + "|" + cstat + "|" + motivo + "|" + situacao + "|N||" +
           (situacao == "Cancelada" ? "06/01/2026 10:00:00" : "") + "|05/01/2026 08:01:02|45|1||" +
           (situacao == "Autorizada" ? "<![CDATA[<cteProc>" + chave + "</cteProc>]]>" : "");
}

// Sets up one company, one closed CT-e in typing and a running fake service, then lets each test
// drive the real screen through NaAbaCTe. Tests judge the result from three sides: the requests
// the fake recorded, the rows in the database and the screen's progress log.
class EDocCTe : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    // Owns the connection that db receives as a bare pointer. Members are destroyed in reverse
    // order, so keeping it between erp and db makes db go first, then the session, then the
    // database.
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    ManagerServiceFake manager;

    // Adds a CT-e that the send accepts as it stands: closed (FECHADO 1) and, by default, in
    // typing ("D"). The number is fixed at 45, so a second call with another series yields two
    // documents of the same number. It writes through *session, so it can be called only once
    // SetUp has connected.
    void CTe(int id, const std::string& chave, const std::string& serie, const std::string& situacao = "D") {
        erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", situacao}, {"SERIE", serie},
                                     {"NUMERO_DOCUMENTO", 45}, {"CHAVE_ACESSO", chave}, {"FORMA_EMISSAO", 1},
                                     {"ID_ENTIDADE_EMITENTE", 9}, {"ESPECIE", "CTe"}, {"FECHADO", 1}});
        // V_CTE gets a row of its own, so key, series and number have to repeat those given to
        // CTE. Data found only here, such as the recipient in the e-mail test, is set by updating
        // V_CTE itself.
        erp.Insert("KODRU_FIS.V_CTE", {{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"VERSAO_MODAL", "4.00"}, {"CHAVE_ACESSO", chave},
                                       {"SERIE", serie}, {"NUMERO_DOCUMENTO", 45}, {"TIPO_CTE", 0}, {"TIPO_AMBIENTE", 2}});
        erp.Insert("KODRU_FIS.CTE_VEICULO", {{"ID_CTE_VEICULO", id}, {"ID_CTE", id}, {"PLACA_VEICULO", "ABC1D23"}, {"UF", "sp"}});
        // Marks the CT-e as selected for the screen. This insert names the session that db works
        // on, unlike the ones above, and the cancellation test repeats it before it opens the
        // screen a second time.
        erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", 15}, {"NUMERO", id}});
    }

    // The order matters: the fake must be running before its port is written to the parameters,
    // the session must exist before db takes its handle, and both the answers and the first CT-e
    // must be in place before a test opens the screen.
    void SetUp() override {
        UiTest::SetUp();
        manager.Start();
        // The CGC is stored with punctuation while the requests are expected to carry
        // 12345678000199, so the tests also cover the stripping of dots, slash and dash.
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"TIPO_PESSOA", "J"}, {"CGC", "12.345.678/0001-99"},
                                         {"UF", "SP"}, {"CIDADE", "SAO PAULO"}});
        // The time zone of the company's state; the cancellation request is expected to send it as
        // "fuso".
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "SP"}, {"FUSO_HORARIO", "-03:00"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 9}, {"NOME", "TRANSPORTADORA"}, {"CPF_CNPJ", "12.345.678/0001-99"}});
        // Points the screen at the fake on this machine, using the port it is listening on.
        // VERSAO_CTE_MODAL decides how documents leave: with "4.00 ", trailing blank included,
        // each CT-e is sent alone, while the batch test sets '3.00' to get one lot.
        erp.Insert("KODRU_NFE.PARAMETROS",
                   {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "M"}, {"EDOC_HOST", "127.0.0.1"}, {"EDOC_PORTA", manager.Port()},
                    {"EDOC_GRUPO", "FRIGO"}, {"EDOC_USUARIO", "edoc"}, {"EDOC_SENHA", "s3nh@"}, {"EDOC_DELIMITADOR", "|"},
                    {"EDOC_TEMPO_RESPOSTA", 5}, {"VERSAO_CTE_MODAL", "4.00 "}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        manager.Responde("/ManagerAPIWeb/nfe/modo", {"ModoOperacao=Normal\r\nNumeroAutomatico=0"});
        manager.Responde("/ManagerAPIWeb/cte/modo", {"ModoOperacao=Normal\r\nNumeroAutomatico=0"});
        // The certificate's expiry is asked at the same path as the mode, so this answer is
        // registered with its query string. A date in 2099 keeps the certificate from counting as
        // expired during the tests.
        manager.Responde("/ManagerAPIWeb/cte/modo?GETVENCIMENTOCERTIFICADO", {"31/12/2099 00:00:00"});
        CTe(1, kChave1, "1");
        RegistraEDoc();
    }
    // The cancellation dialog is registered outside the fixture, so it is replaced by an empty one
    // here; otherwise a handler set by one test would still be there for the next.
    void TearDown() override {
        RegistraDialogoCancelamentoEdoc({});
        manager.Stop();
        UiTest::TearDown();
    }
    // Reads the state from the table, not from the screen's grid, so a test sees what was really
    // stored.
    std::string Situacao(int id) {
        return erp.Value("SELECT SITUACAO FROM KODRU_FIS.CTE WHERE ID_CTE = " + std::to_string(id)).AsString();
    }
    // Opens the manager screen on the CT-e tab, runs the test's action inside it, closes it and
    // returns the progress log as text. A failed ASSERT inside the action leaves just the action:
    // the log is still copied and the screen still closed.
    std::string NaAbaCTe(const std::function<void(TF_eDoc&)>& acao) {
        auto* t = dynamic_cast<TF_eDoc*>(CriaGerenciadorEdoc(0, 1));
        EXPECT_NE(t, nullptr);
        std::string log;
        // The handler has to be queued before gerenciarCTe, which shows the screen and returns
        // after B_Sair has closed it.
        ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
            EXPECT_TRUE(f.TabSheetCTe->TabVisible());
            acao(f);
            // The log is copied while the screen is still open, because the lines belong to the
            // form.
            for (int i = 0; i < f.RichProgresso->Lines()->Count(); ++i) log += f.RichProgresso->Lines()->Strings(i) + "\n";
            user::Click(f.B_Sair);
        });
        t->gerenciarCTe();
        return log;
    }
};

TEST_F(EDocCTe, TheScreenKeepsTheCTeModesAndAsksTheCTeServiceForModeAndStatus) {
    // Without this permission the FS-DA mode is not removed from the list: the combo keeps its
    // four entries and marks this one "(Desabilitado)", so the positions of the others do not
    // move.
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET PERMITE_CONTIGENCIA_FSDA = 0");
    // MODOATUAL=SVCSP should select entry 3, "SVC-SP". From the NORMAL part the label keeps just
    // "Em operacao", dropping the leading "xxxx" and the bracketed text.
    manager.Responde("/ManagerAPIWeb/cte/status", {"AMBIENTE=2|MODOATUAL=SVCSP;SCAN=xxxx-|NORMAL=xxxx Em operacao [Estatística]"});
    // Counts the requests whose query is exactly "getconfig". The path alone would not do, since
    // the certificate's expiry is asked at the same address.
    auto getconfig = [&](const std::string& tipo) {
        int n = 0;
        for (const auto& p : manager.Pedidos("/ManagerAPIWeb/" + tipo + "/modo")) n += p.consulta == "getconfig";
        return n;
    };
    NaAbaCTe([&](TF_eDoc& f) {
        ASSERT_EQ(f.comboModo->Items()->Count(), 4);
        EXPECT_EQ(f.comboModo->Items()->Strings(1), "FS-DA (Desabilitado)");
        EXPECT_EQ(f.comboModo->Items()->Strings(3), "SVC-SP");
        EXPECT_EQ(getconfig("cte"), 1);
        // SetUp prepared an answer for the NF-e mode as well, so a zero here means the screen did
        // not ask, not that it had nothing to receive.
        EXPECT_EQ(getconfig("nfe"), 0);
        user::Click(f.btnAtualizaStatus);
        EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/cte/status").size(), 1u);
        EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/nfe/status").empty());
        EXPECT_EQ(f.comboModo->ItemIndex(), 3);
        EXPECT_EQ(f.lblSefaz->Caption(), "Em operacao");
        // the form follows the entry's place, whatever its text says
        const std::pair<int, int> formas[] = {{0, 1}, {1, 5}, {2, 7}, {3, 8}};
        // For example, entry 1, shown as FS-DA, must give code 5 although it is marked as
        // disabled, and entry 3, SVC-SP, must give 8.
        for (const auto& [entrada, codigo] : formas) {
            f.comboModo->SetItemIndex(entrada);
            EXPECT_EQ(f.formaEmissaoAtualCTe().codigo, codigo) << entrada;
        }
    });
}

// One preview click has to split the ticked documents over two reports: CT-e 1 goes to the
// conference copy, and CT-e 2, whose category has DOCUMENTO_MANUAL set, goes to the receipt. The
// two driver names show which document landed in which report.
TEST_F(EDocCTe, PreviewShowsTheConferenceCopyAndThenTheReceiptOfTheManualOnes) {
    CTe(2, kChave2, "2");
    erp.Insert("KODRU_FIS.CATEGORIA_CTE", {{"ID_CATEGORIA_CTE", 7}, {"DOCUMENTO_MANUAL", 1}});
    erp.Exec("UPDATE KODRU_FIS.CTE SET ID_CATEGORIA_CTE = 7 WHERE ID_CTE = 2");
    erp.Insert("KODRU_FIS.CTE_MOTORISTA", {{"ID_CTE_MOTORISTA", 1}, {"ID_CTE", 1}, {"NOME", "JOAO MOTORISTA"}});
    erp.Insert("KODRU_FIS.CTE_MOTORISTA", {{"ID_CTE_MOTORISTA", 2}, {"ID_CTE", 2}, {"NOME", "ANA MANUAL"}});
    std::vector<std::string> mostrados;
    NaAbaCTe([&](TF_eDoc& f) {
        // Queues one handler per report, in the order the previews are expected to open, so
        // mostrados[0] is the conference copy and mostrados[1] the receipt. The report pointer is
        // captured by value because the handler runs after the loop variable is gone.
        for (TBandReport* r : {f.ConferenciaCTe->DacteConferencia, f.ConferenciaCTe->ppRCT})
            ui.ExpectModal<TF_Preview>([&, r](TF_Preview& p) {
                // Sending is blocked while a preview is open and must be possible again once the
                // last one is closed.
                EXPECT_FALSE(f.btnEnvia->Enabled());
                mostrados.push_back(r->Name() + ": " + r->Text());
                user::Click(p.B_Sair);
            });
        user::ClickCell(f.cxGridDBTCTeAvulso, 1, 0);  // a manual CT-e comes unticked
        user::Click(f.btnPreview);
        EXPECT_TRUE(f.btnEnvia->Enabled());
    });
    // nothing asked of the service for CT-e in typing
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/cte/imprime").empty());
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(mostrados.size(), 2u);
    EXPECT_NE(mostrados[0].find("JOAO MOTORISTA"), std::string::npos) << mostrados[0];
    EXPECT_EQ(mostrados[0].find("ANA MANUAL"), std::string::npos);
    EXPECT_NE(mostrados[1].find("ANA MANUAL"), std::string::npos) << mostrados[1];
    EXPECT_NE(mostrados[1].find("Documento Manual"), std::string::npos);
}

// Prints the fuelling orders reached from the selected CT-e through its trip: CTE_VIAGEM_PEDIDO
// links CT-e 1 to trip 30, and the orders hang on that trip. An order that is cancelled or already
// has an entry note must not be printed.
TEST_F(EDocCTe, FuellingOrdersOfTheTripsOfTheSelectedCTe) {
    erp.Insert("KODRU_FIS.CATEGORIA_CTE", {{"ID_CATEGORIA_CTE", 7}, {"DOCUMENTO_MANUAL", 0}});
    erp.Exec("UPDATE KODRU_FIS.CTE SET ID_CATEGORIA_CTE = 7");
    erp.Insert("KODRU_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", 30}, {"ID_EMITENTE", 9}, {"DATA_EMISSAO", EncodeDate(2026, 1, 5)}});
    erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", 1}, {"ID_CTE", 1}, {"ID_CTE_VIAGEM", 30}});
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 71}, {"NOME", "JOAO MOTORISTA"}, {"CPF_CNPJ", "11122233344"}});
    // The driver's CPF is stored on entity 71, not on the employee, so the report has to follow
    // ID_ENTIDADE to print it.
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 7}, {"ID_ENTIDADE", 71}, {"NOME", "JOAO MOTORISTA"}});
    erp.Insert("KODRU_FIS.CTE_VIAGEM_MOTORISTA", {{"ID_CTE_VIAGEM_MOTORISTA", 1}, {"ID_CTE_VIAGEM", 30}, {"CODIGO_FUNCIONARIO", 7}});
    erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 50}, {"RAZAO_SOCIAL", "POSTO ESTRADA"}, {"CIDADE", "RIO VERDE"}, {"UF", "GO"}});
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 900}, {"NOME", "OLEO DIESEL S10"}});
    // Four orders, one per case: 101 asks for a quantity, 102 for a full tank, 103 has a
    // cancellation date and 104 an entry note. An empty Variant stands for a null column, so just
    // 101 and 102 are open.
    struct Ordem {
        int codigo;
        int completar;
        Variant cancelada, nota;
    } ordens[] = {{101, 0, Variant(), Variant()}, {102, 1, Variant(), Variant()},
                  {103, 0, Variant(EncodeDate(2026, 1, 6)), Variant()}, {104, 0, Variant(), Variant(555)}};
    for (const Ordem& o : ordens)
        erp.Insert("KODRU_FIS.CTE_VIAGEM_ABASTECIMENTO",
                   {{"ID_CTE_VIAGEM_ABASTECIMENTO", o.codigo}, {"CODIGO_ORDEM_ABASTECIMENTO", o.codigo}, {"ID_CTE_VIAGEM", 30},
                    {"CODIGO_FORNECEDOR", 50}, {"CODIGO_MATERIAL", 900}, {"QUANTIDADE", 350}, {"COMPLETAR_TANQUE", o.completar},
                    {"DATA_CANCELAMENTO", o.cancelada}, {"SEQUENCIAL_NOTA_ENTRADA", o.nota}});
    std::string texto;
    NaAbaCTe([&](TF_eDoc& f) {
        ui.ExpectModal<TF_Preview>([&](TF_Preview& p) {
            texto = f.OrdemAbastecimento->ppRViagemAbastecimento->Text();
            EXPECT_FALSE(f.btnEnvia->Enabled());
            user::Click(p.B_Sair);
        });
        f.previewAbastecimentoViagem(false);
        EXPECT_TRUE(f.btnEnvia->Enabled());
        // the orders covered or cancelled were all there was
        erp.Exec("UPDATE KODRU_FIS.CTE_VIAGEM_ABASTECIMENTO SET SEQUENCIAL_NOTA_ENTRADA = 1");
        // With a note on every order nothing is left to print, so a warning is expected and no
        // preview is queued for this second call.
        ui.ExpectMessage("Não foi Encontrado Dados para a Impressão!").Type(mtWarning);
        f.previewAbastecimentoViagem(true);
    });
    // "350 LITROS" comes from the quantity of order 101 and "COMPLETAR O TANQUE" from the flag of
    // order 102. The CPF is stored as 11122233344 and printed with its punctuation.
    for (const char* parte : {"ORDEM DE ABASTECIMENTO", "101", "350 LITROS", "102", "COMPLETAR O TANQUE", "POSTO ESTRADA",
                              "RIO VERDE - GO", "OLEO DIESEL S10", "Motorista: JOAO MOTORISTA", "CPF: 111.222.333-44"})
        EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
    // The codes are looked for as plain text, so no other printed value seeded above may contain
    // 103 or 104.
    for (const char* ausente : {"103", "104"}) EXPECT_EQ(texto.find(ausente), std::string::npos) << ausente;
}

// With version 4.00 each document has its own send followed by its own consultation. The two CT-e
// share the number 45, so a send that identified them by number could post one of them twice.
TEST_F(EDocCTe, OneByOneEachCTeOfTheSameNumberIsSentOnceAndAuthorised) {
    CTe(2, kChave2, "2");
    manager.Responde("/ManagerAPIWeb/cte/envia", {"OK"});
    // Two answers for two successive consultations, in the order the documents are sent; the
    // single "OK" above serves both sends.
    manager.Responde("/ManagerAPIWeb/cte/consulta",
                     {Linha(kChave1, "Autorizada", "Autorizado o uso do CT-e"), Linha(kChave2, "Autorizada", "Autorizado o uso do CT-e")});
    const std::string log = NaAbaCTe([](TF_eDoc& f) { user::Click(f.btnEnvia); });
    const auto envios = manager.Pedidos("/ManagerAPIWeb/cte/envia");
    ASSERT_EQ(envios.size(), 2u) << log;
    // A find from the back limited to position 0 is a test for a prefix: the file starts directly
    // with the document, without the lot header of the batch.
    EXPECT_EQ(envios[0].Campo("arquivo").rfind("Formato=tx2\r\nincluirCTe\r\n", 0), 0u);
    EXPECT_NE(envios[0].Campo("arquivo").find("ID_3=CTe" + kChave1), std::string::npos);
    EXPECT_NE(envios[1].Campo("arquivo").find("ID_3=CTe" + kChave2), std::string::npos);
    // No e-mail address is seeded here, so the field must still be present, but empty.
    EXPECT_NE(envios[1].Campo("arquivo").find("emaildestinatario=\r\n"), std::string::npos);
    const auto consultas = manager.Pedidos("/ManagerAPIWeb/cte/consulta");
    ASSERT_EQ(consultas.size(), 2u);
    // The consultation has to filter by key, because the number 45 would match both documents.
    EXPECT_NE(consultas[1].consulta.find("Filtro=chave=" + kChave2), std::string::npos);
    EXPECT_EQ(Situacao(1), "A") << log;
    EXPECT_EQ(Situacao(2), "A") << log;
    // The service wraps the XML in CDATA; what is stored must be the content without that wrapper.
    EXPECT_EQ(erp.Value("SELECT ARQUIVO_CTE FROM KODRU_FIS.CTE WHERE ID_CTE = 2").AsString(), "<cteProc>" + kChave2 + "</cteProc>");
    EXPECT_EQ(erp.Value("SELECT NUMERO_PROTOCOLO FROM KODRU_FIS.CTE WHERE ID_CTE = 1").AsString(), "135260000001234");
    // The log names documents by number, and here both are 45; it is the two Situacao checks that
    // show that each one was authorised.
    EXPECT_NE(log.find("CTe 45 enviado a SEFAZ."), std::string::npos) << log;
    EXPECT_NE(log.find("CTe: 45 : Resultado: 100  Autorizado o uso do CT-e"), std::string::npos) << log;
}

// Version 3.00 turns the same click into one lot holding both documents, followed by one
// consultation of the whole lot. Each record of that answer must update its own CT-e, even when
// one is authorised and the other rejected.
TEST_F(EDocCTe, ABatchCarriesItsHeaderAndTheConsultationSetsEachCTe) {
    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET VERSAO_CTE_MODAL = '3.00'");
    CTe(2, kChave2, "2");
    manager.Responde("/ManagerAPIWeb/cte/envia", {"OK"});
    // One answer with two records, the second document first. Since both have number 45 and
    // neither order nor number can be relied on, the result has to be matched by key: CT-e 1
    // becomes "A" and CT-e 2 keeps "P".
    manager.Responde("/ManagerAPIWeb/cte/consulta",
                     {Linha(kChave2, "Rejeitada", "Rejeicao: CFOP invalido", "205") + "\r\n" +
                      Linha(kChave1, "Autorizada", "Autorizado o uso do CT-e")});
    const std::string log = NaAbaCTe([](TF_eDoc& f) { user::Click(f.btnEnvia); });
    const auto envios = manager.Pedidos("/ManagerAPIWeb/cte/envia");
    ASSERT_EQ(envios.size(), 1u) << log;
    const std::string lote = envios[0].Campo("arquivo");
    // The check stops at "idLote=" because the lot's number is not fixed by the test.
    EXPECT_EQ(lote.rfind("incluirenviCTe\r\nidLote=", 0), 0u) << lote;
    // The header's version is the value from the parameters, and the first document follows
    // directly after salvarenviCTe.
    EXPECT_NE(lote.find("\r\nversao=3.00\r\nsalvarenviCTe\r\nFormato=tx2\r\nincluirCTe\r\n"), std::string::npos) << lote;
    EXPECT_NE(lote.find(kChave1), std::string::npos);
    EXPECT_NE(lote.find(kChave2), std::string::npos);
    const auto consultas = manager.Pedidos("/ManagerAPIWeb/cte/consulta");
    ASSERT_EQ(consultas.size(), 1u);
    EXPECT_NE(consultas[0].consulta.find("Visao=TspdCTe&Filtro=lote="), std::string::npos);
    EXPECT_EQ(Situacao(1), "A") << log;
    EXPECT_EQ(Situacao(2), "P") << log;  // back in typing only through the resolve
    EXPECT_NE(log.find("CTe 45 adicionado ao lote."), std::string::npos) << log;
    EXPECT_NE(log.find("CTe: 45 : Resultado: 205  Rejeicao: CFOP invalido"), std::string::npos) << log;
}

// Starts from a CT-e in processing ("P"), which the send must refuse without any request. The
// resolve then consults it, learns of the rejection, has the service discard it and puts it back
// in typing.
TEST_F(EDocCTe, TheResolveDiscardsARejectedCTeAndTheSendRefusesIt) {
    erp.Exec("UPDATE KODRU_FIS.CTE SET SITUACAO = 'P'");
    manager.Responde("/ManagerAPIWeb/cte/consulta", {Linha(kChave1, "Rejeitada", "Rejeicao: CFOP invalido", "205")});
    manager.Responde("/ManagerAPIWeb/cte/descarta", {"OK"});
    NaAbaCTe([&](TF_eDoc& f) {
        // The message is queued for the send click alone; the resolve is expected to show none.
        ui.ExpectMessage("Atenção! Somente é permitido enviar CTe fechado e em Digitação!\rUtilize o botão resolver caso tenha CTe em Processamento.");
        user::Click(f.btnEnvia);
        user::Click(f.btnResolve);
    });
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/cte/envia").empty());
    ASSERT_EQ(manager.Pedidos("/ManagerAPIWeb/cte/descarta").size(), 1u);
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/cte/descarta")[0].Campo("chaveNota"), kChave1);
    // "D" is the state the send accepts, so the corrected document can be sent again under the
    // same key.
    EXPECT_EQ(Situacao(1), "D");
}

// Runs the cancellation twice over the same CT-e. While a manifest in state "A" contains it, the
// screen must stop before calling the service; once the manifest is "C", the event is registered
// and its protocol and XML are stored.
TEST_F(EDocCTe, CancellationRefusedByAnActiveManifestAndThenRegistered) {
    erp.Exec("UPDATE KODRU_FIS.CTE SET SITUACAO = 'A'");
    erp.Insert("KODRU_FIS.MDFE", {{"ID_MDFE", 7}, {"CODIGO_EMPRESA", 1}, {"SITUACAO_MDFE", "A"}});
    erp.Insert("KODRU_FIS.MDFE_DOCUMENTO", {{"ID_MDFE_DOCUMENTO", 1}, {"ID_MDFE", 7}, {"ID_CTE", 1}});
    // Stands in for the cancellation dialog and answers at once with an empty justification, so
    // the request must fall back on the default text checked further down.
    RegistraDialogoCancelamentoEdoc([](TF_eDoc& tela, const std::string& reimprime) {
        EXPECT_EQ(reimprime, "0");
        tela.dadosCancelamento("", "", true, 0, 0, 0);
    });
    // Protocol, code and text of the event. The protocol must reach NUMERO_PROTOCOLO_CANCELAMENTO
    // and the text the progress log.
    manager.Responde("/ManagerAPIWeb/cte/cancela", {"135260000009999|135|Evento registrado e vinculado a CT-e"});
    // After the cancellation two consultations follow: the first answer gives the new state, the
    // second the event's XML, which is stored without its CDATA wrapper.
    manager.Responde("/ManagerAPIWeb/cte/consulta",
                     {Linha(kChave1, "Cancelada", "Cancelamento homologado", "101"),
                      "<![CDATA[<procEventoCTe>ok</procEventoCTe>]]>"});
    // The state's description is taken from the database function, so the expected message follows
    // whatever text that function gives for "A".
    const std::string descricao = erp.Value("SELECT SUBSTR(kodru_nfe.descricao_situacao('A'), 1, 100) FROM DUAL").AsString();
    // Used for the second run. The first run is written out below because it expects one more
    // message, the refusal.
    auto cancela = [&](TF_eDoc& f) {
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) CTe(s)?").Answer(mrYes);
        user::ClickCell(f.cxGridDBTCTeAvulso, 0, 0);  // an authorised CT-e starts unticked
        user::Click(f.btnCancela);
    };
    NaAbaCTe([&](TF_eDoc& f) {
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) CTe(s)?").Answer(mrYes);
        ui.ExpectMessage("Atenção! O CTe não poderá ser cancelado pois está ligado a um MDFe que está com a situação \"" +
                         descricao + "\"!");
        user::ClickCell(f.cxGridDBTCTeAvulso, 0, 0);  // an authorised CT-e starts unticked
        user::Click(f.btnCancela);
    });
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/cte/cancela").empty());
    EXPECT_EQ(Situacao(1), "A");

    // Changing the manifest's state lifts the refusal; the link between manifest and CT-e stays in
    // place.
    erp.Exec("UPDATE KODRU_FIS.MDFE SET SITUACAO_MDFE = 'C'");
    erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", 15}, {"NUMERO", 1}});
    const std::string log = NaAbaCTe(cancela);
    const auto pedidos = manager.Pedidos("/ManagerAPIWeb/cte/cancela");
    // The count covers both runs, so one request also shows that the refused attempt sent nothing.
    ASSERT_EQ(pedidos.size(), 1u) << log;
    EXPECT_EQ(pedidos[0].Campo("ChaveNota"), kChave1);
    EXPECT_EQ(pedidos[0].Campo("Justificativa"), "Erro na Digitação da Nota Fiscal");
    EXPECT_EQ(pedidos[0].Campo("fuso"), "-03:00");
    EXPECT_EQ(pedidos[0].Campo("CNPJ"), "12345678000199");
    EXPECT_EQ(pedidos[0].Campo("Grupo"), "FRIGO");
    EXPECT_EQ(Situacao(1), "C") << log;
    EXPECT_EQ(erp.Value("SELECT NUMERO_PROTOCOLO_CANCELAMENTO FROM KODRU_FIS.CTE").AsString(), "135260000009999");
    EXPECT_EQ(erp.Value("SELECT XML_CANCELAMENTO FROM KODRU_FIS.CTE").AsString(), "<procEventoCTe>ok</procEventoCTe>");
    EXPECT_NE(log.find("Evento registrado e vinculado a CT-e"), std::string::npos) << log;
}

// The category flag DOCUMENTO_EMITIDO_FORA_SISTEMA makes the cancellation skip the service, yet
// the CT-e must still end as "C". No answer is prepared for cte/cancela, and the test checks that
// none was asked for.
TEST_F(EDocCTe, ACTeIssuedOutsideTheSystemIsCancelledOnlyInTheDatabase) {
    erp.Insert("KODRU_FIS.CATEGORIA_CTE", {{"ID_CATEGORIA_CTE", 3}, {"DOCUMENTO_EMITIDO_FORA_SISTEMA", 1}});
    erp.Exec("UPDATE KODRU_FIS.CTE SET SITUACAO = 'A', ID_CATEGORIA_CTE = 3");
    RegistraDialogoCancelamentoEdoc([](TF_eDoc& tela, const std::string&) { tela.dadosCancelamento("Frete em dobro", "", true, 0, 0, 0); });
    NaAbaCTe([&](TF_eDoc& f) {
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) CTe(s)?").Answer(mrYes);
        user::ClickCell(f.cxGridDBTCTeAvulso, 0, 0);  // an authorised CT-e starts unticked
        user::Click(f.btnCancela);
    });
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/cte/cancela").empty());
    EXPECT_EQ(Situacao(1), "C");  // the CT-e package's cancellation
}

TEST_F(EDocCTe, TheEmailAndTheXmlOfAnAuthorisedCTeGoThroughTheService) {
    erp.Exec("UPDATE KODRU_FIS.CTE SET SITUACAO = 'A'");
    // The address is not on the CT-e: the recipient is entity 900, and the e-mail is found in
    // ENTIDADE_EMAIL under that same id. The name is needed for the line in the progress log.
    erp.Exec("UPDATE KODRU_FIS.V_CTE SET TOMADOR_PAPEL = 3, DESTINATARIO_ID_ENTIDADE = 900, "
             "DESTINATARIO_RAZAO_SOCIAL = 'ACOUGUE BOM'");
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 1}, {"ID_ENTIDADE", 900}, {"TIPO_MAIL", "FA"}, {"EMAIL", "a@b.com"}});
    manager.Responde("/ManagerAPIWeb/cte/email", {"OK,a@b.com"});
    manager.Responde("/ManagerAPIWeb/cte/xml", {"<cteProc>\r\n<CTe/></cteProc>"});
    const std::string pasta = vs::os::TempFolder() + "exporta_cte";
    ForceDirectories(pasta);
    std::string log;
    NaAbaCTe([&](TF_eDoc& f) {
        ui.ExpectMessage("Deseja reenviar o email da CTe?").Answer(mrYes);
        user::ClickCell(f.cxGridDBTCTeAvulso, 0, 0);  // an authorised CT-e starts unticked
        user::Click(f.btnReenvia);
        // The log is read between the two actions, so it holds what the resend wrote and nothing
        // from the export; the value NaAbaCTe returns is not used here.
        for (int i = 0; i < f.RichProgresso->Lines()->Count(); ++i) log += f.RichProgresso->Lines()->Strings(i) + "\n";
        ui.ExpectMessage("Deseja realmente Exportar o XML?").Answer(mrYes);
        // The export asks two things in turn, the confirmation and then the folder, and both
        // answers must be queued before the click.
        ui.ExpectFolder().Answer(pasta);
        user::Click(f.btnExporta);
    });
    const auto emails = manager.Pedidos("/ManagerAPIWeb/cte/email");
    ASSERT_EQ(emails.size(), 1u) << log;
    // The whole decoded body is compared, so the order of the fields, their spelling and the line
    // ends all count.
    EXPECT_EQ(ManagerServiceFake::Decodifica(emails[0].corpo),
              "EmailDestinatario=a@b.com\r\nChaveNota=" + kChave1 +
                  "\r\nAssunto=Envio de Conhecimento Transporte Eletrônico CT-e: 45\r\n"
                  "Texto=Segue em anexo o XML e o PDF do Conhecimento Transporte Eletrônico\r\nAnexaPDF=1\r\n");
    EXPECT_NE(log.find("a@b.com! CTe: 45 ! Destinatário :ACOUGUE BOM"), std::string::npos) << log;
    const auto xml = manager.Pedidos("/ManagerAPIWeb/cte/xml");
    ASSERT_EQ(xml.size(), 1u) << log;
    // The parameter is spelled chavenota in this query but ChaveNota in the e-mail's body; both
    // spellings are checked as they are sent.
    EXPECT_NE(xml[0].consulta.find("Grupo=FRIGO&CNPJ=12345678000199&chavenota=" + kChave1), std::string::npos) << xml[0].consulta;
    std::ifstream f(pasta + "/" + kChave1 + ".xml");
    std::string conteudo((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The file is named after the key. Just the part after the answer's line break is compared, so
    // the test does not depend on how that break was written to disk.
    EXPECT_NE(conteudo.find("<CTe/></cteProc>"), std::string::npos);
}

}  // namespace
