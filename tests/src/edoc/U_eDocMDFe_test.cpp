// The manager-service screen's MDF-e tab against the fake manager service: one batch for the
// selected manifests and a consultation each, the load and contingency refusals, the resolve
// (a rejection back to typing and discarded; a handle the service no longer knows not
// discarded), the cancellation (135 and a refusal), the closing and the status text.

#include "src/edoc/U_eDoc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"

namespace {

using vs::fakes::ManagerServiceFake;
namespace user = vs::ui::user;

// The two keys carry the same company number and the same document number 45, and differ in the
// series and in the last two digits. Messages that name "45" cannot tell the manifests apart, so
// the tests compare keys where it matters.
const std::string kChave1 = "35260112345678000199580010000000451000000457";
const std::string kChave2 = "35260112345678000199580020000000451000000468";
// The default answer to the status request. The last part of MODOATUAL is written "Normal" in
// mixed case, and the status test shows that this spelling counts.
const std::string kStatus =
    "[Status]\r\nAMBIENTE=2 - Homologação|MODOATUAL=Normal|NORMAL=107|Serviço em Operação;[Estatística]";

// A consultation line: nprotenvio|chave|cstat|motivo|situacao|envemail|email|dtCanc|dtAut|nmdf|serie|nprotcanc|dtEnc|nprotenc
std::string Linha(const std::string& chave, const std::string& situacao, const std::string& motivo,
                  const std::string& cstat = "100", const std::string& numero = "45") {
    // Gives 14 fields in each case. A state that has no cancellation or closing date leaves the
    // field empty but keeps its separator: "Encerrada" fills the last two fields, and other states
    // put a bare "|" there. Dropping that separator would shift the fields that are read by
    // position.
    return "141260000000001|" + chave + "|" + cstat + "|" + motivo + "|" + situacao + "|N||" +
           (situacao == "Cancelada" ? "07/01/2026 09:00:00" : "") + "|05/01/2026 15:00:00|" + numero + "|1||" +
           (situacao == "Encerrada" ? "08/01/2026 10:00:00|141260000000777" : "|");
}

// Compares whole lines, so the expected text must match down to the double space in "Resultado:
// 100  Autorizado".
bool Contem(const std::vector<std::string>& l, const std::string& t) {
    for (const std::string& s : l)
        if (s == t) return true;
    return false;
}

// A test stores manifests with Manifesto(), gives the fake service its answers by path and runs
// the screen through Tela(), which opens a new one each time. Answers listed together for one path
// are handed out one per request, in order. The tests count on manifest rows starting ticked in
// states D, P, A and E alike, so a button can be clicked at once. Afterwards they compare the
// table's state with the requests that reached the service.
class EDocMDFe : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    // db keeps a raw pointer to this session, so it is declared later and destroyed earlier.
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    ManagerServiceFake manager;

    void SetUp() override {
        UiTest::SetUp();
        manager.Start();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"CGC", "12.345.678/0001-99"}, {"UF", "SP"}});
        // This offset is what the event times end with: the cancellation and driver tests expect
        // "-03:00" at the end of DHEvento.
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "SP"}, {"FUSO_HORARIO", "-03:00"}});
        // The port comes from the running fake, so Start() must come first. The contingency
        // reasons hold one entry, but none is chosen for the user, which the refusal test uses.
        erp.Insert("KODRU_NFE.PARAMETROS",
                   {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "M"}, {"EDOC_HOST", "127.0.0.1"}, {"EDOC_PORTA", manager.Port()},
                    {"EDOC_GRUPO", "FRIGO"}, {"EDOC_USUARIO", "edoc"}, {"EDOC_SENHA", "x"}, {"EDOC_DELIMITADOR", "|"},
                    {"EDOC_TEMPO_RESPOSTA", 5}, {"EDOC_MOTIVOS_CONTINGENCIA", "Falha na SEFAZ"}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        for (const char* k : {"nfe", "mdfe"}) {
            manager.Responde(std::string("/ManagerAPIWeb/") + k + "/modo", {"ModoOperacao=Normal\r\nNumeroAutomatico=0"});
            manager.Responde(std::string("/ManagerAPIWeb/") + k + "/modo?GETVENCIMENTOCERTIFICADO", {"31/12/2099 00:00:00"});
        }
        manager.Responde("/ManagerAPIWeb/mdfe/status", {kStatus});
        RegistraEDoc();
    }
    void TearDown() override {
        // The dialog handler is registered outside the fixture. Without this reset, the lambda of
        // the cancellation test would still be there for the next test.
        RegistraDialogoCancelamentoEdoc({});
        manager.Stop();
        UiTest::TearDown();
    }
    // Writes the table row and the V_MDFE row under one id and also puts the id into the key 16
    // list, so the manifest is on the screen without a further step. The number is 45 for each
    // manifest, and a romaneio of 0 is stored as null.
    void Manifesto(int id, const std::string& chave, const std::string& serie, const std::string& situacao, int romaneio = 0) {
        erp.Insert("KODRU_FIS.MDFE", {{"ID_MDFE", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_MDFE", 45}, {"SERIE", serie},
                                      {"CHAVE_ACESSO", chave}, {"SITUACAO_MDFE", situacao}, {"SITUACAO_FECHAMENTO", "F"},
                                      {"FORMA_EMISSAO", 1}, {"NUMERO_PROTOCOLO", "141260000000001"},
                                      {"SEQUENCIAL_ROMANEIO", romaneio ? Variant(romaneio) : Variant()}});
        erp.Insert("KODRU_FIS.V_MDFE", {{"ID_MDFE", id}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", chave}, {"SERIE", serie},
                                        {"NUMERO_MDFE", 45}, {"EMITENTE_CNPJ", "12345678000199"}, {"EMITENTE_UF", "SP"},
                                        {"EMITENTE_UF_CODIGO_IBGE", 35}, {"EMITENTE_MUNICIPIO_CODIGO", 3550308},
                                        {"DATA_EMISSAO", EncodeDateTime(2026, 1, 5, 14, 30, 0, 0)}});
        InsereClausulaIn(16, Variant(id));
    }
    // Asks the database and not the screen, so it shows what was really stored.
    std::string Situacao(int id) {
        return erp.Value("SELECT SITUACAO_MDFE FROM KODRU_FIS.MDFE WHERE ID_MDFE = " + std::to_string(id)).AsString();
    }
    // Copies the progress lines, which lets a test look at them after the screen has closed.
    std::vector<std::string> Log(TF_eDoc& f) {
        std::vector<std::string> l;
        for (int i = 0; i < f.RichProgresso->Lines()->Count(); ++i) l.push_back(f.RichProgresso->Lines()->Strings(i));
        return l;
    }
    // Runs the MDF-e screen with the action.
    void Tela(const std::function<void(TF_eDoc&)>& acao) {
        auto* t = dynamic_cast<TF_eDoc*>(CriaGerenciadorEdoc(0, 1));
        ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
            // The action runs in its own lambda. An ASSERT that fails in it returns from the
            // action alone, and the click on B_Sair still closes the screen.
            acao(f);
            user::Click(f.B_Sair);
        });
        t->gerenciarMDFe();
    }
};

// Both manifests are in typing and ticked. The first ends authorised and the second rejected,
// which shows that the results of one batch are kept apart.
TEST_F(EDocMDFe, OneBatchForTheSelectedManifestsAndAConsultationEach) {
    Manifesto(1, kChave1, "1", "D");
    Manifesto(2, kChave2, "2", "D");
    // The batch answer has one line per manifest, parted by CRLF, each with the key in its second
    // field.
    manager.Responde("/ManagerAPIWeb/mdfe/envia", {"1|" + kChave1 + "|Lote recebido\r\n1|" + kChave2 + "|Lote recebido"});
    // The first consultation gets the authorisation and the second the rejection, 580.
    manager.Responde("/ManagerAPIWeb/mdfe/consulta",
                     {Linha(kChave1, "Autorizada", "Autorizado o uso do MDF-e"),
                      Linha(kChave2, "Rejeitada", "Rejeicao: placa invalida", "580")});
    // This address shares the path of the consultation but has its own answer. Its text is what
    // ends up in ARQUIVO_MDFE of the authorised manifest.
    manager.Responde("/ManagerAPIWeb/mdfe/consulta?limite", {"<mdfeProc/>"});
    std::vector<std::string> log;
    Tela([&](TF_eDoc& f) {
        EXPECT_EQ(f.comboModo->Items()->Count(), 2);
        EXPECT_EQ(f.comboModo->Items()->Strings(1), "Contingência");
        user::Click(f.btnEnvia);
        log = Log(f);
        EXPECT_TRUE(f.btnEnvia->Enabled());
        // the treated manifests come back ticked
        EXPECT_EQ(f.selecionarMDFe()->RecordCount(), 2);
    });
    EXPECT_EQ(Situacao(1), "A");
    // The protocol and the date are the first and ninth fields of the consultation line:
    // 05/01/2026 15:00:00 is stored as a date and read back as 15:00.
    EXPECT_EQ(erp.Value("SELECT NUMERO_PROTOCOLO || ' ' || TO_CHAR(DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI') "
                        "FROM KODRU_FIS.MDFE WHERE ID_MDFE = 1").AsString(),
              "141260000000001 05/01/2026 15:00");
    EXPECT_EQ(erp.Value("SELECT ARQUIVO_MDFE FROM KODRU_FIS.MDFE WHERE ID_MDFE = 1").AsString(), "<mdfeProc/>");
    // a rejection right after the send stays in processing: only a resolve discards it
    EXPECT_EQ(Situacao(2), "P");
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/mdfe/descarta").empty());
    EXPECT_TRUE(Contem(log, "MDFe 45 adicionado ao lote.")) << log.size();
    EXPECT_TRUE(Contem(log, "MDFe: 45 : Resultado: 100  Autorizado o uso do MDF-e"));

    auto envios = manager.Pedidos("/ManagerAPIWeb/mdfe/envia");
    ASSERT_EQ(envios.size(), 1u);
    const std::string arquivo = envios[0].Campo("arquivo");
    // rfind with start 0 and result 0 is a test for a prefix: the batch opens with these three
    // lines.
    EXPECT_EQ(arquivo.rfind("Formato=tx2\r\nincluirenviMDFe\r\nidLote=", 0), 0u);
    // Cuts out the first "idLote=" with its value and looks for the same text behind it. A second
    // hit means that the next manifest carries the same batch number.
    const size_t p = arquivo.find("idLote="), q = arquivo.find("\r\n", p);
    const std::string lote = arquivo.substr(p, q - p);
    EXPECT_NE(arquivo.find(lote, q), std::string::npos);  // both manifests in one batch
    EXPECT_NE(arquivo.find("ID_3=MDFe" + kChave2), std::string::npos);
    auto consultas = manager.Pedidos("/ManagerAPIWeb/mdfe/consulta");
    int porChave = 0;
    // The XML request goes to the same path, so only requests whose query begins with "Campos="
    // are counted as consultations by key.
    for (const auto& c : consultas)
        if (c.consulta.rfind("Campos=", 0) == 0) ++porChave;
    EXPECT_EQ(porChave, 2);
    // The service's answer to the send is logged once: the number 45, then the answer, which
    // starts with "1|".
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.LOG_KODRU WHERE OBSERVACAO LIKE 'Retorno MDFE - 45 - 1|%'").AsInteger(), 1);
}

// One manifest in typing meets three refusals in turn: its load's note, the contingency without a
// reason, and a resolve that wants a manifest in processing. None may reach the service or change
// the state.
TEST_F(EDocMDFe, RefusalsBeforeAnySend) {
    Manifesto(1, kChave1, "1", "D", 77);
    // Note 5 is in processing on load 77, the load of the manifest, and that blocks the send.
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 5}, {"SITUACAO", "P"}, {"FORMA_EMISSAO", 1}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 5}, {"ID_NOTA_FISCAL", 5}, {"SEQUENCIAL_ROMANEIO", 77}});
    Tela([&](TF_eDoc& f) {
        ui.ExpectMessage("Atenção! Não foi possível transmitir MDFe: Documento 45\rPossui nota(s) em que a situação não "
                         "está Autorizada, Cancelada ou Contingência.");
        user::Click(f.btnEnvia);
        // a note in typing under FS contingency does not hold the manifest back; the mode does
        erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'D', FORMA_EMISSAO = 2");
        // Item 1 is "Contingência". No reason has been picked, so the send stops before the
        // service is called.
        f.comboModo->SetItemIndex(1);
        ui.ExpectMessage("Atenção! Informe o motivo da Contingência para prosseguir! ");
        user::Click(f.btnEnvia);
        // Back in normal mode, the resolve is refused because the manifest is in 'D' and not in
        // 'P'.
        f.comboModo->SetItemIndex(0);
        ui.ExpectMessage("Atenção! Somente é permitido resolver MDFe em Processamento!\rUtilize o botão enviar caso tenha "
                         "MDFe em Digitação.");
        user::Click(f.btnResolve);
    });
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/mdfe/envia").empty());
    EXPECT_EQ(Situacao(1), "D");
}

TEST_F(EDocMDFe, ResolveDiscardsARejectionButNotAHandleTheServiceNoLongerKnows) {
    Manifesto(1, kChave1, "1", "P");
    // The service reports a rejection, so the resolve puts the manifest back to 'D' and discards
    // it at the service by its key.
    manager.Responde("/ManagerAPIWeb/mdfe/consulta?limite", {Linha(kChave1, "Rejeitada", "Rejeicao: placa invalida", "580")});
    Tela([&](TF_eDoc& f) { user::Click(f.btnResolve); });
    EXPECT_EQ(Situacao(1), "D");
    auto descarta = manager.Pedidos("/ManagerAPIWeb/mdfe/descarta");
    ASSERT_EQ(descarta.size(), 1u);
    EXPECT_EQ(descarta[0].Campo("chaveNota"), kChave1);

    // still pending at the service: the resolve is asked, and fails with a handle it no longer knows
    erp.Exec("UPDATE KODRU_FIS.MDFE SET SITUACAO_MDFE = 'P', FORMA_EMISSAO = 2");
    // "Enviada" is not a final state, so this time the screen goes on to call resolve, which
    // answers with the unknown handle.
    manager.Responde("/ManagerAPIWeb/mdfe/consulta?limite", {Linha(kChave1, "Enviada", "Lote em processamento", "105")});
    manager.Responde("/ManagerAPIWeb/mdfe/resolve", {"EspdManMDFeHandleNotFoundException: documento nao encontrado"});
    std::vector<std::string> log;
    Tela([&](TF_eDoc& f) {
        user::Click(f.btnResolve);
        log = Log(f);
    });
    EXPECT_EQ(Situacao(1), "D");
    // The emission form was set to 2 above; the return to typing also puts it back to 1.
    EXPECT_EQ(erp.Value("SELECT FORMA_EMISSAO FROM KODRU_FIS.MDFE WHERE ID_MDFE = 1").AsInteger(), 1);
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/mdfe/resolve").size(), 1u);
    // The fake counts requests over both screens. Still 1 means that the second run sent no
    // discard.
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/mdfe/descarta").size(), 1u);
    bool linha = false;
    // Searches for a part of the line, because the exception name stands in the middle of a longer
    // text.
    for (const std::string& l : log) linha = linha || l.find("HandleNotFoundException") != std::string::npos;
    EXPECT_TRUE(linha);
}

TEST_F(EDocMDFe, CancellationAcceptedWith135AndRefusedOtherwise) {
    Manifesto(1, kChave1, "1", "A");
    Manifesto(2, kChave2, "2", "E");
    // Takes the place of the dialog: it hands the justification to the screen through
    // dadosCancelamento. It stays registered for both runs below.
    RegistraDialogoCancelamentoEdoc([](TF_eDoc& tela, const std::string& reimprime) {
        EXPECT_EQ(reimprime, "0");
        tela.dadosCancelamento("Carga nao embarcada por falta de veiculo", "", true, 0, 0, 0);
    });
    // The first run gets protocol and code 135, the second an empty protocol and code 101. What
    // counts as accepted is 135.
    manager.Responde("/ManagerAPIWeb/mdfe/cancela",
                     {"141260000009999|135|Evento registrado e vinculado a MDF-e", "|101|Rejeicao: prazo de cancelamento"});
    // After the accepted event the screen consults the manifest, and this line confirms the
    // cancelled state.
    manager.Responde("/ManagerAPIWeb/mdfe/consulta?limite", {Linha(kChave1, "Cancelada", "Cancelamento homologado")});
    std::vector<std::string> log;
    Tela([&](TF_eDoc& f) {
        // Both manifests are ticked, so one click brings the question and then the warning for the
        // closed manifest 2.
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) MDFe(s)?").Answer(mrYes);
        // the closed one passes the selection check and is refused by its own warning
        ui.ExpectMessage("Atenção! Somente é permitido cancelar uma MDFe na situação \"Autorizada\"!");
        user::Click(f.btnCancela);
        log = Log(f);
    });
    EXPECT_EQ(Situacao(1), "C");
    // The protocol comes from the event answer and the justification from the dialog.
    EXPECT_EQ(erp.Value("SELECT NUMERO_PROTOCOLO_CANCELAMENTO || '/' || JUSTIFICATIVA_CANCELAMENTO FROM KODRU_FIS.MDFE "
                        "WHERE ID_MDFE = 1").AsString(),
              "141260000009999/Carga nao embarcada por falta de veiculo");
    EXPECT_EQ(Situacao(2), "E");
    EXPECT_TRUE(Contem(log, "Evento registrado e vinculado a MDF-e"));
    auto c = manager.Pedidos("/ManagerAPIWeb/mdfe/cancela");
    // One request for two ticked manifests: the closed one never went to the service.
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].Campo("ChaveNota"), kChave1);
    // The time has the form YYYY-MM-DDTHH:MM:SS-03:00, so position 10 holds the "T" and the offset
    // starts at position 19.
    EXPECT_EQ(c[0].Campo("DHEvento").substr(10, 1), "T");
    EXPECT_EQ(c[0].Campo("DHEvento").substr(19), "-03:00");

    // Makes manifest 1 cancellable again and takes manifest 2 off the list, so the second run
    // meets the service's refusal and nothing else.
    erp.Exec("UPDATE KODRU_FIS.MDFE SET SITUACAO_MDFE = 'A' WHERE ID_MDFE = 1");
    erp.Exec("DELETE FROM KODRU.CLAUSULA_IN WHERE CHAVE = 16 AND NUMERO = 2");
    Tela([&](TF_eDoc& f) {
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) MDFe(s)?").Answer(mrYes);
        user::Click(f.btnCancela);
        log = Log(f);
    });
    // refused: the manifest waits in processing for a resolve to find its real state
    EXPECT_EQ(Situacao(1), "P");
    EXPECT_TRUE(Contem(log, "Rejeicao: prazo de cancelamento"));
}

TEST_F(EDocMDFe, ClosingSendsTheEventAndStoresTheClosedState) {
    Manifesto(1, kChave1, "1", "A");
    manager.Responde("/ManagerAPIWeb/mdfe/encerra", {"141260000000777|135|Evento registrado"});
    // The event answer carries just the protocol; the closing date stored below, 08/01/2026, comes
    // from this consultation line.
    manager.Responde("/ManagerAPIWeb/mdfe/consulta?limite", {Linha(kChave1, "Encerrada", "Encerramento homologado")});
    Tela([&](TF_eDoc& f) {
        EXPECT_TRUE(f.btnEncerra->Visible());
        ui.ExpectMessage("Deseja realmente Encerrar esta(s) MDFe(s)?").Answer(mrYes);
        user::Click(f.btnEncerra);
    });
    EXPECT_EQ(Situacao(1), "E");
    EXPECT_EQ(erp.Value("SELECT NUMERO_PROTOCOLO_ENCERRAMENTO || ' ' || TO_CHAR(DATA_ENCERRAMENTO, 'DD/MM/YYYY') "
                        "FROM KODRU_FIS.MDFE WHERE ID_MDFE = 1").AsString(),
              "141260000000777 08/01/2026");
    auto e = manager.Pedidos("/ManagerAPIWeb/mdfe/encerra");
    ASSERT_EQ(e.size(), 1u);
    // The request quotes the protocol of the authorisation, as stored by Manifesto(), and not the
    // one that the closing returns.
    EXPECT_EQ(e[0].Campo("NumProtocolo"), "141260000000001");
    EXPECT_EQ(e[0].Campo("SequenciaEvento"), "1");
    // State and municipality are those of the issuer in the V_MDFE row.
    EXPECT_EQ(e[0].Campo("CodUfEncerramento"), "35");
    EXPECT_EQ(e[0].Campo("CodMunicipioEncerramento"), "3550308");
    // Ten characters are a date without a time. The day itself is not checked, as the test does
    // not fix it.
    EXPECT_EQ(e[0].Campo("DataEncerramento").size(), 10u);
}

TEST_F(EDocMDFe, ClosingWithNoManifestTickedSaysSoAndAsksNothing) {
    Manifesto(1, kChave1, "1", "A");
    Tela([&](TF_eDoc& f) {
        user::Click(f.b_DesmarcarTodos);
        // no question about closing: the warning alone
        ui.ExpectMessage("Atenção! Selecione uma MDFe para prosseguir! ");
        user::Click(f.btnEncerra);
        // The early return must leave the button usable for a second try.
        EXPECT_TRUE(f.btnEncerra->Enabled());
    });
    EXPECT_EQ(Situacao(1), "A");
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/mdfe/encerra").empty());
}

// Three attempts: the service refuses, the service accepts, and the manifest is in the wrong
// state. A row in MDFE_MOTORISTA may remain from the second alone.
TEST_F(EDocMDFe, DriverAddedToAnAuthorisedManifestOnlyWhenTheServiceTakesIt) {
    Manifesto(1, kChave1, "1", "A");
    // The next statement is an UPDATE, which would change nothing in an empty table, so a row is
    // made first if there is none.
    if (erp.Value("SELECT COUNT(*) FROM KODRU.CONFIG_KODRU").AsInteger() == 0) erp.Exec("INSERT INTO KODRU.CONFIG_KODRU (ATIVA_LOG_AUDITORIA) VALUES (0)");
    erp.Exec("UPDATE KODRU.CONFIG_KODRU SET CODIGO_FUNCAO_MOTORISTA = 3");
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 70}, {"NOME", "JOAO & FILHOS"}, {"CPF_CNPJ", "11122233344"}});
    // This employee has function 4, not the driver function 3, so the search must leave him out
    // and offer one record.
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 80}, {"NOME", "ZE CONFERENTE"}, {"CPF_CNPJ", "55566677788"}});
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 7}, {"ID_ENTIDADE", 70}, {"CODIGO_FUNCAO", 3}});
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 8}, {"ID_ENTIDADE", 80}, {"CODIGO_FUNCAO", 4}});
    // The search window is a global that the test creates itself and frees at the end, setting it
    // to null so that no stale pointer remains.
    F_PesquisaGlobal5 = Create<TF_PesquisaGlobal5>(Application);
    // Registers the choice of the driver. It must be called before the handler, which opens the
    // search window.
    auto escolhe = [&] {
        ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            EXPECT_EQ(p.Query->RecordCount(), 1);  // drivers only
            user::Click(p.B_OK);
        });
    };
    auto condutores = [&] { return erp.Value("SELECT COUNT(*) FROM KODRU_FIS.MDFE_MOTORISTA").AsInteger(); };
    Tela([&](TF_eDoc& f) {
        EXPECT_FALSE(f.btnInserirCondutor->Visible());
        // a refusal of the service rolls the driver back
        manager.Responde("/ManagerAPIWeb/mdfe/inccond", {"EXCEPTION|EspdManMDFeException|Condutor ja informado"});
        escolhe();
        // The button is hidden, so its handler is called directly. The exception reaches the
        // caller, and the count of 0 shows that the driver's row was undone.
        EXPECT_THROW(f.btnInserirCondutorClick(nullptr), std::exception);
        EXPECT_EQ(condutores(), 0);

        manager.Responde("/ManagerAPIWeb/mdfe/inccond", {"135|Evento registrado e vinculado a MDF-e"});
        escolhe();
        f.btnInserirCondutorClick(nullptr);
        EXPECT_TRUE(Contem(Log(f), "Carregando dados Condutor..."));
    });
    auto p = manager.Pedidos("/ManagerAPIWeb/mdfe/inccond");
    // The refused request counts too, so p[1] is the accepted one.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].Campo("ChaveNota"), kChave1);
    EXPECT_EQ(p[1].Campo("NumProtocolo"), "141260000000001");
    EXPECT_EQ(p[1].Campo("Documento"), "ICO");
    // The "&" must arrive as part of the name and not split the request into another field.
    EXPECT_EQ(p[1].Campo("NomeCondutor"), "JOAO & FILHOS");
    EXPECT_EQ(p[1].Campo("CPFCondutor"), "11122233344");
    EXPECT_EQ(p[1].Campo("DHEvento").substr(19), "-03:00");
    EXPECT_EQ(erp.Value("SELECT ID_MDFE || ' ' || ID_ENTIDADE || ' ' || NOME || ' ' || CPF FROM KODRU_FIS.MDFE_MOTORISTA").AsString(),
              "1 70 JOAO & FILHOS 11122233344");

    // a manifest not authorised: the warning, and nothing goes to the service
    erp.Exec("UPDATE KODRU_FIS.MDFE SET SITUACAO_MDFE = 'E'");
    Tela([&](TF_eDoc& f) {
        // The driver is chosen before the state is checked, so the search window is expected even
        // in the refused case.
        escolhe();
        ui.ExpectMessage("Atenção! Somente é permitido inserir um novo condutor para uma MDFe na situação \"Autorizada\"!")
            .Type(mtWarning);
        f.btnInserirCondutorClick(nullptr);
    });
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/mdfe/inccond").size(), 2u);
    EXPECT_EQ(condutores(), 1);
    F_PesquisaGlobal5->Free();
    F_PesquisaGlobal5 = nullptr;
}

TEST_F(EDocMDFe, PrintAndPreviewTakeOnlyWhatTheServiceCanRender) {
    Manifesto(1, kChave1, "1", "A");
    Manifesto(2, kChave2, "2", "D");
    const std::string recusado = "Os Documentos 45 não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!";
    Tela([&](TF_eDoc& f) {
        // Both are ticked: manifest 1 is printed, manifest 2 in typing is named as refused. The
        // second sentence is added because something was printed; the preview below, with nothing
        // left to show, warns without it.
        ui.ExpectMessage(recusado + "\rOS outros Documentos Selecionados foram impressos!").Type(mtWarning);
        user::Click(f.btnImprime);
        auto p = manager.Pedidos("/ManagerAPIWeb/mdfe/imprime");
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].consulta, "ChaveNota=" + kChave1 + "&Impressora=&ModoImpressao=Impressora&quantidade=1&Url=0");
        // only the manifest in typing ticked: the preview fetches nothing
        user::ClickCell(f.cxGridDBTVMDFe, 0, 0);
        ui.ExpectMessage(recusado).Type(mtWarning);
        user::Click(f.btnPreview);
        EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/mdfe/imprime").size(), 1u);
        EXPECT_TRUE(f.btnPreview->Enabled());
        // a refused print stops with the service's words
        user::ClickCell(f.cxGridDBTVMDFe, 0, 0);
        // The answer's second and third fields become the message, joined by a space and closed by
        // a full stop. Manifest 2 is still ticked, but its own warning does not follow, as the
        // error ends the run.
        manager.Responde("/ManagerAPIWeb/mdfe/imprime", {"EXCEPTION|EspdManMDFeException|Impressora offline"});
        ui.ExpectMessage("EspdManMDFeException Impressora offline.");
        user::Click(f.btnImprime);
    });
}

TEST_F(EDocMDFe, StatusTextModeIsNormalOnlyAsTheServiceWritesIt) {
    Manifesto(1, kChave1, "1", "D");
    Tela([&](TF_eDoc& f) {
        // "NORMAL" in capitals is not taken as "Normal", so the screen shows contingency and its
        // reason box. The environment label takes the text between "AMBIENTE=" and the next "|".
        f.validarStatusMDFe("AMBIENTE=1 - Produção|MODOATUAL=NORMAL|NORMAL=107|Em operação[Estatística]");
        EXPECT_EQ(f.comboModo->Text(), "Contingência");
        EXPECT_TRUE(f.GroupBoxMotivoContingencia->Visible());
        EXPECT_EQ(f.lblAmbiente->Caption(), "1 - Produção");
        f.validarStatusMDFe(kStatus);
        EXPECT_EQ(f.comboModo->Text(), "Normal");
        EXPECT_FALSE(f.GroupBoxMotivoContingencia->Visible());
    });
}

}  // namespace

namespace {

// The MDF-e tab exports the manifest's own XML and mails it to every entity it carries
// documents for and to its issuer; a manifest in typing is refused with its number.
TEST_F(EDocMDFe, ExportAndEmailOfAnAuthorisedManifest) {
    Manifesto(45, kChave1, "1", "A");
    // Entity 900 becomes the issuer. Entity 901 is reached through the manifest's document row and
    // the recipient of note 10, so the two addresses come by different ways.
    erp.Exec("UPDATE KODRU_FIS.MDFE SET EMITENTE_ID_ENTIDADE = 900");
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 10}, {"CODIGO_EMPRESA", 1}, {"ID_ENTIDADE_DEST", 901}});
    erp.Insert("KODRU_FIS.MDFE_DOCUMENTO", {{"ID_MDFE_DOCUMENTO", 1}, {"ID_MDFE", 45}, {"ID_NOTA_FISCAL", 10}, {"ID_CTE", 0}});
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 1}, {"ID_ENTIDADE", 900}, {"TIPO_MAIL", "FA"}, {"EMAIL", "emitente@x.com"}});
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 2}, {"ID_ENTIDADE", 901}, {"TIPO_MAIL", "FA"}, {"EMAIL", "cliente@x.com"}});
    manager.Responde("/ManagerAPIWeb/mdfe/xml", {"<mdfeProc versao=\"3.00\"/>"});
    manager.Responde("/ManagerAPIWeb/mdfe/email", {"OK,enviado"});
    const std::string pasta = vs::os::TempFolder() + "exporta_mdfe";
    // The folder is made beforehand because the folder dialog is answered with it.
    ForceDirectories(pasta);
    std::vector<std::string> log;
    Tela([&](TF_eDoc& f) {
        ui.ExpectMessage("Deseja realmente Exportar o XML?").Answer(mrYes);
        ui.ExpectFolder().Answer(pasta);
        user::Click(f.btnExporta);
        ui.ExpectMessage("Deseja reenviar o email da MDFe?").Answer(mrYes);
        user::Click(f.btnReenvia);
        log = Log(f);
    });
    // The file is named after the access key. It is read in binary so that the comparison sees the
    // bytes as they were written.
    std::ifstream x(pasta + "/" + kChave1 + ".xml", std::ios::binary);
    std::string conteudo((std::istreambuf_iterator<char>(x)), std::istreambuf_iterator<char>());
    EXPECT_EQ(conteudo, "<mdfeProc versao=\"3.00\"/>");
    auto emails = manager.Pedidos("/ManagerAPIWeb/mdfe/email");
    // On a wrong count the lambda joins the screen's log into the failure text.
    ASSERT_EQ(emails.size(), 2u) << [&] { std::string t; for (auto& s : log) t += s + "\n"; return t; }();
    // A set, because the order of the two mails does not matter here.
    std::set<std::string> destinos;
    for (const auto& e : emails) {
        // The body arrives encoded and is decoded before the search; its first line names the
        // recipient.
        const std::string corpo = ManagerServiceFake::Decodifica(e.corpo);
        EXPECT_NE(corpo.find("ChaveNota=" + kChave1 + "\r\n"), std::string::npos) << corpo;
        EXPECT_NE(corpo.find("Assunto=Envio de Manifesto Eletrônico de Documentos Fiscais\r\n"), std::string::npos) << corpo;
        destinos.insert(corpo.substr(0, corpo.find("\r\n")));
    }
    EXPECT_EQ(destinos, (std::set<std::string>{"EmailDestinatario=cliente@x.com", "EmailDestinatario=emitente@x.com"}));
    EXPECT_TRUE(Contem(log, "enviado! MDFe: 45 ! Destinatário :cliente@x.com"));

    // Back in typing, the same manifest is refused by both buttons with its number, and the mail
    // count below must still be 2.
    erp.Exec("UPDATE KODRU_FIS.MDFE SET SITUACAO_MDFE = 'D'");
    InsereClausulaIn(16, Variant(45));
    Tela([&](TF_eDoc& f) {
        ui.ExpectMessage("Para a(s) mdfe(s) 45 selecionada(s) não é permitido envio de email! Somente é permitido enviar "
                         "e-mail de MDFes Autorizadas ou Canceladas! ");
        user::Click(f.btnReenvia);
        ui.ExpectMessage("O(s) MDFe(s) 45 selecionado(s) não podem ser exportados! Somente é permitido exportar XML de "
                         "MDFes Autorizados ou Cancelados! ");
        user::Click(f.btnExporta);
    });
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/mdfe/email").size(), 2u);
}

}  // namespace
