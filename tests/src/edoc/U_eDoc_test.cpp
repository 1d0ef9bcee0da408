// The manager-service screen on one own NF-e against the fake manager service: the entry
// contract, the send-consult cycle with authorisation and rejection, the resolve, the
// cancellation, the refusals and the progress log.

#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_Inutilizacao_eDoc.h"
#include "src/edoc/U_eDocCancelamento.h"
#include "src/edoc/U_eDocComum.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_Preview.h"
#include "tests/src/edoc/ChamadasPacote.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"

namespace {

using vs::fakes::ManagerServiceFake;
namespace user = vs::ui::user;

// The 44 digits carry the company's CNPJ, series 001 and number 000000123, in line with the
// EMPRESA and NOTA_FISCAL rows of SetUp. The same constant goes into the rows, into the service's
// answers and into the expected request fields, so a change here has to keep those rows in step.
const std::string kChave = "35260112345678000199550010000001231000001234";

// Builds one consult answer as thirteen fields split by the "|" that SetUp stores in
// EDOC_DELIMITADOR. Counted from 0, the protocol is field 0, the key 1, the status code 2, the
// reason 3, the situation 4 and the trailing XML 12. Field order is the contract with the screen,
// so a new field must not shift the others.
std::string Linha(const std::string& situacao, const std::string& motivo, const std::string& cstat = "100",
                  const std::string& resto = "") {
    // Fields 7 and 11, the cancellation's date and protocol, are filled just for the situation
    // "Cancelada". Otherwise they stay empty but keep their separators, so that the later fields
    // do not move.
    return "135260000001234|" + kChave + "|" + cstat + "|" + motivo + "|" + situacao + "|N||" +
           (situacao == "Cancelada" ? "06/01/2026 10:00:00" : "") + "|05/01/2026 08:01:02|123|1|" +
           (situacao == "Cancelada" ? "135260000009999" : "") + "|" + resto;
}

// The separator is left out while the result is still empty, so leading empty entries vanish: {"",
// "a", "", "b"} with "\n" gives "a\n\nb". That is enough for the failure messages it feeds; a
// check on empty log lines has to look at the vector itself.
std::string JoinStrings(const std::vector<std::string>& l, const char* sep) {
    std::string r;
    for (const std::string& s : l) r += (r.empty() ? "" : sep) + s;
    return r;
}

// Compares whole lines, not parts of them: an expected log text has to match to the last space,
// and a line with a prefix or suffix added does not count.
bool Contem(const std::vector<std::string>& l, const std::string& t) {
    for (const std::string& s : l)
        if (s == t) return true;
    return false;
}

// Shared ground for the tests: one company, one note with id 10 in typing, a database session and
// a running fake service. The members are destroyed in reverse order, so db goes before the
// session whose raw pointer it was given, and the session goes before erp.
class EDoc : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    ManagerServiceFake manager;

    // The service is started before the rows are written because its port goes into EDOC_PORTA.
    // Tests then adjust this state with their own updates and answers before they call Tela().
    void SetUp() override {
        UiTest::SetUp();
        manager.Start();
        // The CNPJ is stored with its punctuation on purpose: the requests are expected to carry
        // the fourteen digits alone, as the cookie and certificate checks further down show.
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"TIPO_PESSOA", "J"}, {"REGIME_TRIBUTARIO", 3},
                                         {"CGC", "12.345.678/0001-99"}, {"UF", "SP"}, {"CIDADE", "SAO PAULO"}});
        // The password holds "@", "&" and ";", characters that a cookie or a form would break on
        // if they were sent raw. The two reasons separated by ";" are what the contingency combo
        // is expected to list as two items.
        erp.Insert("KODRU_NFE.PARAMETROS",
                   {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "M"}, {"VERSAO_XML", "4.00"}, {"EDOC_HOST", "127.0.0.1"},
                    {"EDOC_PORTA", manager.Port()}, {"EDOC_GRUPO", "FRIGO"}, {"EDOC_USUARIO", "edoc"},
                    {"EDOC_SENHA", "s3nh@&;"}, {"EDOC_DELIMITADOR", "|"}, {"EDOC_TEMPO_RESPOSTA", 5},
                    {"EDOC_MOTIVOS_CONTINGENCIA", "Falha na SEFAZ; Queda de internet"}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}});
        // Situation D is a note in typing, the one state from which the tests send. The others met
        // below are P in processing, A authorised and C cancelled.
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 10}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "D"},
                                             {"FORMA_EMISSAO", 1}, {"TIPO_DOCUMENTO", "1"}, {"NUMERO_DOCUMENTO", 123},
                                             {"SERIE", "1"}, {"CHAVE_ACESSO", kChave}, {"ORIGEM", "F"}});
        // This row is written by hand and does not follow later updates of NOTA_FISCAL, so its
        // key, number and series have to be kept equal to the note above.
        erp.Insert("KODRU_NFE.VW_NFE2",
                   {{"ID_NOTA_FISCAL", 10}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", kChave}, {"UF", "35"},
                    {"SERIE", "1"}, {"NUMERO_DOCUMENTO", 123}, {"TIPO_DOCUMENTO", 1}, {"FINALIDADE_EMISSAO", 1},
                    {"IDENTIFICACAO_AMBIENTE_NFE", 2}, {"NOME_DEST", "ACOUGUE BOM"}, {"UF_EMIT", "SP"}, {"UF_DEST", "SP"},
                    {"VALOR_TOTAL_NOTA", 100.0}, {"TIPO_COBRANCA", "AV"}});
        erp.Insert("KODRU_NFE.VW_ITEM_NFE2", {{"ID_ITEM_NOTA", 1}, {"ID_NOTA_FISCAL", 10}, {"NUMERO_ITEM", 1},
                                              {"CODIGO_PRODUTO", "P1"}, {"TAG_ICMS", "040"}, {"CST_ICMS", "40"},
                                              {"TOTAL_ITEM", "100.00"}, {"CST_PIS", "07"}, {"CST_COFINS", "07"}});
        // The session stays owned by the unique_ptr; db just gets the raw pointer. "Data_Base" is
        // the name that queries created in the tests also use, which is how they end up on this
        // same connection.
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        // NumeroAutomatico=0 is what lets a send go ahead; with 1 the screen refuses it. The
        // certificate date is a separate answer on the same path, told apart by its query, and
        // lies far enough ahead that no expiry warning appears.
        manager.Responde("/ManagerAPIWeb/nfe/modo", {"ModoOperacao=Normal\r\nNumeroAutomatico=0\r\nAMBIENTE=2"});
        manager.Responde("/ManagerAPIWeb/nfe/modo?GETVENCIMENTOCERTIFICADO", {"31/12/2099 00:00:00"});
        RegistraEDoc();
    }
    void TearDown() override {
        manager.Stop();
        UiTest::TearDown();
    }

    // Goes through the public factory, so the tests get the screen the way its callers do. The
    // check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value;
    // after a failed cast the caller therefore still receives null.
    TF_eDoc* Tela() {
        IImplementsEdoc* g = CriaGerenciadorEdoc(0, 1);
        auto* t = dynamic_cast<TF_eDoc*>(g);
        EXPECT_NE(t, nullptr);
        return t;
    }
    // Reads the stored row through erp rather than through the screen, so it shows what really
    // reached the database, even while the screen is open.
    std::string Situacao() { return erp.Value("SELECT SITUACAO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").AsString(); }
    // Returns a copy of the progress lines. Tests take it inside the modal callback, while the
    // screen is open, and can then check it after gerenciarNFe has returned.
    std::vector<std::string> Log(TF_eDoc& f) {
        std::vector<std::string> l;
        for (int i = 0; i < f.RichProgresso->Lines()->Count(); ++i) l.push_back(f.RichProgresso->Lines()->Strings(i));
        return l;
    }
};

TEST_F(EDoc, TheFactoryGivesThisScreenAndEveryEntryOfTheContractAnswers) {
    TF_eDoc* t = Tela();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(F_eDoc, t);
    t->parametroControleDataFaturamento(1, "05/01/2026", 1);
    t->fncSetIdentificador("Ex_F_Nota_Entrada_Novo");
    t->fncSetEmitenteCTe(3);
    EXPECT_EQ(t->vParametroDataFaturamento, 1);
    EXPECT_EQ(t->vDataFaturamento, "05/01/2026");
    EXPECT_EQ(t->vIdentificador, "Ex_F_Nota_Entrada_Novo");
    // A box is announced before the call that raises it. Note 999 has no row, so the entry warns
    // and hands back a TNFe whose id_nota is still 0, which is how a caller can tell that nothing
    // was managed.
    ui.ExpectMessage("Nenhum documento eletrônico (Próprio) a ser gerenciado").Type(mtWarning);
    TNFe vazio = t->gerenciarNFe(999);
    EXPECT_EQ(vazio.id_nota, 0);
    // the other sets' entries (empty here) are covered with their lists
    t->gerenciarRomaneio();
    // The load entry just above opens without a box when its list is empty, while the service-note
    // and CT-e entries warn. For this reason an expectation is queued for these two alone.
    ui.ExpectMessage("Nenhum documento eletrônico (Próprio) a ser gerenciado").Type(mtWarning);
    t->gerenciarNFSe(3);
    ui.ExpectMessage("Nenhum documento eletrônico (Próprio) a ser gerenciado").Type(mtWarning);
    t->gerenciarCTe();
    EXPECT_TRUE(t->selecionarCTe()->IsEmpty());
}

TEST_F(EDoc, SendConsultAndAuthorise) {
    manager.Responde("/ManagerAPIWeb/nfe/envia", {"OK|Lote recebido"});
    // The XML travels in the last field inside a CDATA wrapper. The stored ARQUIVO_NFE is expected
    // without the wrapper, as the check on that column below shows.
    manager.Responde("/ManagerAPIWeb/nfe/consulta",
                     {Linha("Autorizada", "Autorizado o uso da NF-e", "100", "<![CDATA[<nfeProc><NFe/></nfeProc>]]>")});
    TF_eDoc* t = Tela();
    std::vector<std::string> log;
    // The callback is queued first and runs inside gerenciarNFe, once the screen is shown. Leaving
    // through B_Sair ends the modal loop; only then does gerenciarNFe return its result.
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        EXPECT_TRUE(f.TabSheetNFe->TabVisible());
        EXPECT_FALSE(f.TabSheetCTe->TabVisible());
        EXPECT_EQ(f.DBTextNumeroDocumento->Caption(), "123");
        EXPECT_EQ(f.ComboBoxMotivoContingencia->Items()->Count(), 2);
        user::Click(f.btnEnvia);
        log = Log(f);
        // The send button has to come back after a batch, otherwise the user could not send again
        // without reopening the screen.
        EXPECT_TRUE(f.btnEnvia->Enabled());
        user::Click(f.B_Sair);
    });
    // The returned structure is checked as well as the database, since a caller may rely on
    // either: both have to say A after the consult answer.
    TNFe r = t->gerenciarNFe(10);
    EXPECT_EQ(r.id_nota, 10);
    EXPECT_EQ(r.situacao, "A");
    EXPECT_EQ(Situacao(), "A");
    EXPECT_EQ(erp.Value("SELECT NUMERO_PROTOCOLO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").AsString(),
              "135260000001234");
    EXPECT_EQ(erp.Value("SELECT ARQUIVO_NFE FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").AsString(),
              "<nfeProc><NFe/></nfeProc>");
    EXPECT_TRUE(Contem(log, "NFe 123 adicionado ao lote.")) << JoinStrings(log, "\n");
    EXPECT_TRUE(Contem(log, "NFe: 123 : Autorizado o uso da NF-e")) << JoinStrings(log, "\n");

    auto envios = manager.Pedidos("/ManagerAPIWeb/nfe/envia");
    ASSERT_EQ(envios.size(), 1u);
    // The batch file travels as one form field. It has to open with the batch number, then name
    // the format and the include command, and close with the save command, each line ended by
    // CRLF.
    const std::string arquivo = envios[0].Campo("arquivo");
    EXPECT_EQ(arquivo.rfind("NumLote=", 0), 0u);
    EXPECT_NE(arquivo.find("\r\nFormato=tx2\r\nINCLUIR\r\n"), std::string::npos);
    EXPECT_NE(arquivo.find("ID_A03=NFe" + kChave + "\r\n"), std::string::npos);
    // "SALVAR" plus CR and LF is eight characters, hence the 8. A text shorter than that would
    // make substr throw, which also fails the test.
    EXPECT_EQ(arquivo.substr(arquivo.size() - 8), "SALVAR\r\n");
    // The password must arrive exactly as stored; its ";" would end the cookie early if it were
    // not encoded on the way.
    EXPECT_EQ(envios[0].cookie["senha"], "s3nh@&;");
    EXPECT_EQ(envios[0].cookie["cnpj"], "12345678000199");
    auto consultas = manager.Pedidos("/ManagerAPIWeb/nfe/consulta");
    ASSERT_EQ(consultas.size(), 1u);
    // "NumLote=" is eight characters, so the number runs from position 8 to the first CRLF. With
    // "NumLote=57\r\n" the CRLF is at 10, two characters are taken, and the consult has to filter
    // by "lote=57". This ties the consult to the batch just sent without fixing the number itself.
    const std::string lote = arquivo.substr(8, arquivo.find("\r\n") - 8);
    EXPECT_EQ(consultas[0].Campo("Filtro"), "lote=" + lote);
    EXPECT_EQ(consultas[0].Campo("Visao"), "TspdNFe");
}

// The sent note's pallet voucher is shown once the batch is through, before the selection is
// marked again.
TEST_F(EDoc, TheSentNoteShowsItsPalletVoucher) {
    manager.Responde("/ManagerAPIWeb/nfe/envia", {"OK|Lote recebido"});
    manager.Responde("/ManagerAPIWeb/nfe/consulta",
                     {Linha("Autorizada", "Autorizado o uso da NF-e", "100", "<![CDATA[<nfeProc><NFe/></nfeProc>]]>")});
    // The user is linked to the company under the upper-case form of the name, so the row is
    // written with UpperCase and not with the name as erp gives it.
    erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", 1}});
    // The voucher is reached through the order: note 10 belongs to outgoing note 500, that one to
    // order 70, and the pallet row below hangs on order 70. Breaking one link leaves nothing to
    // show.
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 500}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 10},
                                        {"SEQUENCIAL_PEDIDO", 70}});
    erp.Insert("KODRU_VEN.CONTROLE_PALLET", {{"ID_CONTROLE_PALLET", 1}, {"SEQUENCIAL_PEDIDO", 70}, {"QUANTIDADE", 6}});
    TF_eDoc* t = Tela();
    std::string visto;
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        // The preview opens during the click on btnEnvia, so its handler is queued inside the
        // outer callback and before that click.
        ui.ExpectModal<TF_Preview>([&](TF_Preview& p) {
            // Three facts are taken while the preview is still open: the report, its page count
            // and the note's stored situation. The A at the end of "ValePallet:2:A" shows that the
            // authorisation was already in the database when the voucher appeared.
            visto = p.ppViewer1->Report()->Name() + ":" + std::to_string(p.ppViewer1->Report()->PageCount()) + ":" + Situacao();
            user::Click(p.B_Sair);
        });
        user::Click(f.btnEnvia);
        EXPECT_TRUE(f.btnEnvia->Enabled());
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    EXPECT_EQ(visto, "ValePallet:2:A");
}

// After the batch the log takes an empty line and then the boletos of the sent notes.
TEST_F(EDoc, TheSentNotesBoletosFollowAnEmptyLogLine) {
    manager.Responde("/ManagerAPIWeb/nfe/envia", {"OK|Lote recebido"});
    manager.Responde("/ManagerAPIWeb/nfe/consulta",
                     {Linha("Autorizada", "Autorizado o uso da NF-e", "100", "<![CDATA[<nfeProc><NFe/></nfeProc>]]>")});
    // The rows form the chain from note to boleto: note 10, outgoing note 500, the relation row,
    // title 1, and account 3, which has the boleto service's id. The title also has a bank number.
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 500}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 10}});
    erp.Insert("KODRU_FIN.CONTA_CORRENTE", {{"SEQUENCIAL_CONTA_CORRENTE", 3}, {"ID_CONTA_PLUGBOLETO", "abc-123"}});
    erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 1}, {"CODIGO_EMPRESA", 1}, {"VALOR", 100.0},
                                            {"SEQ_CONTA_CORRENTE_DEFAULT", 3}, {"CODIGO_BANCO", 341},
                                            {"NUMERO_TITULO_BANCO", "7001"}});
    erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 1}, {"SEQUENCIAL_NOTA_SAIDA", 500}});
    TF_eDoc* t = Tela();
    std::vector<std::string> log;
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        user::Click(f.btnEnvia);
        log = Log(f);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    // Finds the first log line that mentions the boleto service; if there is none, the index ends
    // equal to the size. The two ASSERTs that follow stop the test then, and also when the index
    // is 0, where boletos - 1 would wrap round to a huge unsigned value.
    size_t boletos = 0;
    while (boletos < log.size() && log[boletos].find("PlugBoleto") == std::string::npos) ++boletos;
    ASSERT_LT(boletos, log.size()) << JoinStrings(log, "\n");
    ASSERT_GT(boletos, 0u);
    EXPECT_EQ(log[boletos - 1], "") << JoinStrings(log, "\n");
    EXPECT_TRUE(Contem(log, "NFe: 123 : Autorizado o uso da NF-e")) << JoinStrings(log, "\n");
}

TEST_F(EDoc, ARejectionReturnsTheNoteToTypingAndDiscardsTheServicesCopy) {
    manager.Responde("/ManagerAPIWeb/nfe/envia", {"OK"});
    // The status code 208 is expected in the log line in front of the reason, as "Código 208"
    // followed by two spaces. The authorised line in the other tests shows the reason alone.
    manager.Responde("/ManagerAPIWeb/nfe/consulta", {Linha("Rejeitada", "Rejeicao: CNPJ do destinatario invalido", "208")});
    TF_eDoc* t = Tela();
    std::vector<std::string> log;
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        user::Click(f.btnEnvia);
        log = Log(f);
        // The colour belongs to the live control and is not part of the copied log, so it is read
        // before the screen closes. The loop would pass if no line began with "NFe: 123"; the
        // check on the full text after the modal makes sure one is there.
        for (int i = 0; i < f.RichProgresso->Lines()->Count(); ++i)
            if (f.RichProgresso->Lines()->Strings(i).rfind("NFe: 123", 0) == 0) {
                EXPECT_EQ(f.RichProgresso->LineColor(i), clRed);
            }
        user::Click(f.B_Sair);
    });
    EXPECT_EQ(t->gerenciarNFe(10).situacao, "D");
    EXPECT_TRUE(Contem(log, "NFe: 123 : Código 208  Rejeicao: CNPJ do destinatario invalido")) << JoinStrings(log, "\n");
    // The service keeps its own copy of a refused note, so the note is discarded there once, by
    // its key, before it can be corrected and sent again.
    auto descarta = manager.Pedidos("/ManagerAPIWeb/nfe/descarta");
    ASSERT_EQ(descarta.size(), 1u);
    EXPECT_EQ(descarta[0].Campo("chaveNota"), kChave);
}

TEST_F(EDoc, RefusalsBeforeAnySend) {
    // automatic numbering at the service
    manager.Responde("/ManagerAPIWeb/nfe/modo", {"ModoOperacao=Normal\r\nNumeroAutomatico=1"});
    TF_eDoc* t = Tela();
    std::vector<std::string> log;
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        user::Click(f.btnEnvia);
        log = Log(f);
        // a note in typing is not resolved
        ui.ExpectMessage("Atenção! Somente é permitido resolver NFe em Processamento!\rUtilize o botão enviar caso tenha NFe em Digitação.");
        user::Click(f.btnResolve);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    EXPECT_TRUE(Contem(log, "Atenção! Operação não permitida!\r    O ducumento NF-e está com numeração\r      automática ativa no ManagerEdoc."))
        << JoinStrings(log, "\n");
    // Refusing means more than a log line: no request may have reached the send address, and the
    // note has to stay in typing.
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/nfe/envia").empty());
    EXPECT_EQ(Situacao(), "D");

    // the service unreachable while the screen opens: send, resolve and cancel refuse at once
    manager.Status("/ManagerAPIWeb/nfe/modo", 500);
    t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        EXPECT_TRUE(f.FSemControle);
        EXPECT_TRUE(f.pnlStatusComunicacaoManager->Visible());
        ui.ExpectMessage("Atenção! \"Não poder ser efetuado o Envio do Documento Fiscal\"! Processo sem Controle.");
        user::Click(f.btnEnvia);
        ui.ExpectMessage("Atenção! \"Não poder ser efetuado o Cancelamento do Documento Fiscal\"! Processo sem Controle.");
        user::Click(f.btnCancela);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
}

TEST_F(EDoc, ResolveFinishesAPendingNote) {
    // No WHERE is needed, as SetUp's note is the one row in the table.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'P'");
    // The two answers serve successive consults: the first finds the batch still in processing,
    // the one after the resolve finds it authorised. The second carries no XML in its last field,
    // so the document has to come from the xml address set up below.
    manager.Responde("/ManagerAPIWeb/nfe/consulta",
                     {Linha("Enviada", "Lote em processamento", "105"), Linha("Autorizada", "Autorizado o uso da NF-e")});
    manager.Responde("/ManagerAPIWeb/nfe/resolve", {"OK|Resolvido"});
    // Service errors come as text beginning with EXCEPTION, so a plain search for that word in the
    // reply would take this valid document for an error. The text holds the word to guard against
    // that.
    manager.Responde("/ManagerAPIWeb/nfe/xml", {"<nfeProc>com exception no texto livre</nfeProc>"});
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        user::Click(f.btnResolve);
        user::Click(f.B_Sair);
    });
    EXPECT_EQ(t->gerenciarNFe(10).situacao, "A");
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/nfe/resolve").at(0).Campo("chaveNota"), kChave);
    // an authorised XML is kept even when its free text holds the word
    EXPECT_EQ(erp.Value("SELECT ARQUIVO_NFE FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").AsString(),
              "<nfeProc>com exception no texto livre</nfeProc>");
}

TEST_F(EDoc, CancellationOfAnAuthorisedNote) {
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
    manager.Responde("/ManagerAPIWeb/nfe/cancela", {"OK|135|Cancelamento de NF-e homologado"});
    // Again two answers in turn: first the cancelled note's record, then the cancellation XML
    // alone in its CDATA wrapper, which is expected to be stored unwrapped in XML_CANCELAMENTO.
    manager.Responde("/ManagerAPIWeb/nfe/consulta",
                     {Linha("Cancelada", "Cancelamento de NF-e homologado", "135"),
                      "<![CDATA[<procCancNFe versao=\"1.00\"><x/></procCancNFe>]]>"});
    // Stands in for the dialog: it hands the choices straight to dadosCancelamento, the method
    // through which the screen receives them. The "&" and "=" in the justification would split a
    // form field that was not encoded.
    RegistraDialogoCancelamentoEdoc([](TF_eDoc& tela, const std::string& reimprime) {
        EXPECT_EQ(reimprime, "1");
        tela.dadosCancelamento("Erro de digitacao & valor = errado", "Erro", true, 0, 0, 0);
    });
    TF_eDoc* t = Tela();
    std::vector<std::string> log;
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) NFe(s)?").Answer(mrYes);
        user::Click(f.btnCancela);
        log = Log(f);
        EXPECT_TRUE(f.GroupCancelamento->Visible()) << JoinStrings(log, "\n");
        user::Click(f.B_Sair);
    });
    EXPECT_EQ(t->gerenciarNFe(10).situacao, "C");
    auto c = manager.Pedidos("/ManagerAPIWeb/nfe/cancela");
    // One request is expected, and its decoded fields are compared with the raw text, so both the
    // encoding and the source of the key and group are covered.
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].Campo("Justificativa"), "Erro de digitacao & valor = errado");
    EXPECT_EQ(c[0].Campo("ChaveNota"), kChave);
    EXPECT_EQ(c[0].Campo("Grupo"), "FRIGO");
    EXPECT_EQ(erp.Value("SELECT NUMERO_PROTOCOLO_CANCELAMENTO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").AsString(),
              "135260000009999");
    EXPECT_EQ(erp.Value("SELECT XML_CANCELAMENTO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").AsString(),
              "<procCancNFe versao=\"1.00\"><x/></procCancNFe>");
    EXPECT_EQ(erp.Value("SELECT JUSTIFICATIVA_CANCELAMENTO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").AsString(),
              "Erro de digitacao & valor = errado");
    EXPECT_TRUE(Contem(log, "Cancelamento de NF-e homologado")) << JoinStrings(log, "\n");
    // The registered callback lives outside the fixture and would stay in force for the next test,
    // so it is replaced with an empty one.
    RegistraDialogoCancelamentoEdoc({});
}

// In the country mode every non-empty line of the progress log, whatever its colour, also comes
// as a box the operation waits for; an empty line does not, and outside that mode nothing does.
TEST_F(EDoc, InTheCountryModeEveryLineComesAsABox) {
    const std::string lead = "Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro retornado.\r";
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        for (int pais : {1058, 5860}) {
            // The setting is changed while the screen is open, so exibirLog has to look it up for
            // each line and not once at opening.
            erp.SetConfig({{"CODIGO_PAIS_EMPRESA", pais}});
            // The first entry spells out the pair type and the others are converted to it, as a
            // bare inner brace list has no type to deduce. The empty text with red shows that
            // emptiness decides, not colour.
            for (auto [texto, cor] : {std::pair<std::string, TColor>{"Consultando Status do Serviço...", clBlack},
                                      {"NFe: 123 : Autorizado o uso da NF-e", clGreen},
                                      {"NFe: 123 : Código 209  Rejeicao: IE invalida", clRed},
                                      {"", clRed}}) {
                SCOPED_TRACE(std::to_string(pais) + " " + texto);
                if (pais == 5860 && !texto.empty()) ui.ExpectMessage(lead + texto).Type(mtWarning);
                f.exibirLog(texto, cor);
                // Nothing may be left waiting once exibirLog returns: the announced box must have
                // come within the call. With 1058, or with the empty text, none was announced at
                // all.
                EXPECT_EQ(ui.Pending(), 0);
            }
        }
        // The mode is switched off before leaving, so that lines logged while the screen closes do
        // not raise boxes nobody announced.
        erp.SetConfig({{"CODIGO_PAIS_EMPRESA", 1058}});
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
}

TEST_F(EDoc, EmailResendCountsOnlyAConfirmedSendAndExportWritesTheXml) {
    // The customer id 900 links the note to the two address rows below, both of type FA. Two
    // addresses lead to two separate requests.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A', ID_ENTIDADE_DEST = 900");
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 1}, {"ID_ENTIDADE", 900}, {"TIPO_MAIL", "FA"}, {"EMAIL", "a@b.com"}});
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 2}, {"ID_ENTIDADE", 900}, {"TIPO_MAIL", "FA"}, {"EMAIL", "c@d.com"}});
    // The first address gets a confirmation, the second a plain error text. A reply that arrives
    // is therefore not yet a success: it has to begin with OK before the address is logged as
    // sent.
    manager.Responde("/ManagerAPIWeb/nfe/email", {"OK,a@b.com", "Servidor SMTP recusou a conexao"});
    // The line break inside the XML is there to be kept: the exported file has to equal this reply
    // byte for byte.
    manager.Responde("/ManagerAPIWeb/nfe/xml", {"<nfeProc>\r\n<NFe/></nfeProc>"});
    const std::string pasta = vs::os::TempFolder() + "exporta_edoc";
    ForceDirectories(pasta);
    TF_eDoc* t = Tela();
    std::vector<std::string> log;
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        ui.ExpectMessage("Deseja reenviar o email da nota Fiscal eletrônica?").Answer(mrYes);
        user::Click(f.btnReenvia);
        log = Log(f);
        ui.ExpectMessage("Deseja realmente Exportar o XML?").Answer(mrYes);
        ui.ExpectFolder().Answer(pasta);
        user::Click(f.btnExporta);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    auto emails = manager.Pedidos("/ManagerAPIWeb/nfe/email");
    ASSERT_EQ(emails.size(), 2u);
    // The decoded body is compared whole, which fixes the order of the fields, their CRLF endings
    // and the final one.
    EXPECT_EQ(ManagerServiceFake::Decodifica(emails[0].corpo),
              "EmailDestinatario=a@b.com\r\nChaveNota=" + kChave + "\r\nAssunto=NOTA FISCAL ELETRÔNICA : 123\r\n"
              "Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica\r\nAnexaPDF=1\r\n");
    EXPECT_TRUE(Contem(log, "a@b.com! Nota: 123 ! Destinatário :ACOUGUE BOM")) << JoinStrings(log, "\n");
    EXPECT_TRUE(Contem(log, "O Manager eDoc não confirmou o envio do email da nota 123: Servidor SMTP recusou a conexao"))
        << JoinStrings(log, "\n");
    // The file is named after the key. It is opened in binary mode, since text mode on Windows
    // would turn CRLF into LF and hide a difference.
    std::ifstream x(pasta + "/" + kChave + ".xml", std::ios::binary);
    std::string conteudo((std::istreambuf_iterator<char>(x)), std::istreambuf_iterator<char>());
    EXPECT_EQ(conteudo, "<nfeProc>\r\n<NFe/></nfeProc>");
}

TEST_F(EDoc, CertificateWarningByDaysLeft) {
    // The cases place today at 15/03/2024 and count calendar days, not hours: 15/03 at 23:00 is
    // today. 03/05 is 16 + 30 + 3 = 49 days ahead and still warns; 04/05 makes 50 and shows
    // nothing. An empty date has a text of its own.
    struct Caso {
        std::string data, aviso;
    } casos[] = {{"20/03/2024 10:00:00", "Faltam 5 Dia(s) para vencer o Certificado Digital!"},
                 {"03/05/2024 00:00:00", "Faltam 49 Dia(s) para vencer o Certificado Digital!"},
                 {"04/05/2024 00:00:00", ""},
                 {"15/03/2024 23:00:00", "O Certificado Digital Vence Hoje!"},
                 {"14/03/2024 23:00:00", "O Certificado Digital expirou!"},
                 {"", "Data de Validade do Certificado não encontrada!"}};
    for (const Caso& c : casos) {
        manager.Responde("/ManagerAPIWeb/nfe/modo?GETVENCIMENTOCERTIFICADO", {c.data});
        // The caption is filled when the screen opens, so each case needs a fresh screen after its
        // answer has been set.
        TF_eDoc* t = Tela();
        ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
            EXPECT_EQ(f.lblInfoCertificado->Caption(), c.aviso) << c.data;
            user::Click(f.B_Sair);
        });
        t->gerenciarNFe(10);
    }
    // The log for the path holds the plain mode requests too, so the certificate ones are picked
    // out by the start of their query. The achou flag keeps the loop from passing when none of
    // them was made.
    auto p = manager.Pedidos("/ManagerAPIWeb/nfe/modo");
    bool achou = false;
    for (auto& x : p)
        if (x.consulta.rfind("GETVENCIMENTOCERTIFICADO", 0) == 0) {
            achou = true;
            EXPECT_EQ(x.Campo("Grupo"), "FRIGO");
            EXPECT_EQ(x.Campo("CNPJ"), "12345678000199");
        }
    EXPECT_TRUE(achou);
}

TEST_F(EDoc, StatusTextModeChangeAndStateCodes) {
    // Values come padded with blanks, and the captions are expected trimmed: "NORMAL=    Em
    // operação" gives "Em operação". SCAN follows a ";" inside the second piece, so splitting at
    // "|" alone does not isolate it.
    manager.Responde("/ManagerAPIWeb/nfe/status",
                     {"AMBIENTE=Homologação|MODOATUAL=SVCRS;SCAN=    Inativo|NORMAL=    Em operação|[Estatística] x"});
    // The address stops at "?Modo" while the request made is "Modo=EPEC", so the fake goes by the
    // beginning of the query.
    manager.Responde("/ManagerAPIWeb/nfe/modo?Modo", {"OK|Modo alterado para EPEC"});
    TF_eDoc* t = Tela();
    std::vector<std::string> log;
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        user::Click(f.btnAtualizaStatus);
        EXPECT_EQ(f.lblAmbiente->Caption(), "Homologação");
        EXPECT_EQ(f.comboModo->ItemIndex(), 2);
        EXPECT_EQ(f.lblScan->Caption(), "Inativo");
        EXPECT_EQ(f.lblSefaz->Caption(), "Em operação");
        // The button is expected to stay disabled after the status was read, unlike btnEnvia,
        // which comes back after its work.
        EXPECT_FALSE(f.btnAtualizaStatus->Enabled());
        EXPECT_TRUE(f.GroupBoxMotivoContingencia->Visible());
        ui.ExpectMessage("Modo de Emissão alterado com sucesso para Contingência EPEC\rInforme o Motivo da Contingência.");
        // Called directly with the mode's name, without going through the combo. The announced box
        // asks for a reason, and the service's own answer goes to the log.
        f.alterarModoNFe("EPEC");
        log = Log(f);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    EXPECT_TRUE(Contem(log, "Modo alterado para EPEC")) << JoinStrings(log, "\n");
    bool epec = false;
    for (auto& x : manager.Pedidos("/ManagerAPIWeb/nfe/modo"))
        if (x.consulta == "Modo=EPEC") epec = true;
    EXPECT_TRUE(epec);
    // Lower case is accepted, and so is an empty code, so a caller that needs a state must check
    // for emptiness itself. Two letters alone are not enough, as PM and XX show.
    for (const auto& [uf, ok] : std::vector<std::pair<std::string, bool>>{{"sp", true}, {"RO", true}, {"", true}, {"PM", false}, {"XX", false}})
        EXPECT_EQ(TF_eDoc::ufValida(uf), ok) << uf;
}

TEST_F(EDoc, TheAuditRowNeverCommitsWorkLeftOpen) {
    TF_eDoc* t = Tela();
    // Leaves an uncommitted change open on the connection that the audit row is written through.
    // If writing the row committed, the series would be 9 after the rollback instead of 1.
    db.StartTransaction();
    // The query is created without an owner, so the pointer with TComponentFree has to free it at
    // the end of the test.
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText("UPDATE KODRU_NFE.NOTA_FISCAL SET SERIE = '9'");
    q->ExecSQL();
    t->Registra_Log_Retorno("F_eDoc", "insert", "Retorno MDFE - 45: 'ok': 100");
    db.Rollback();
    EXPECT_EQ(erp.Value("SELECT SERIE FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").AsString(), "1");
    // The audit row belongs to the open transaction and goes away with it. Only the second call,
    // made with no transaction open, leaves a row behind.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.LOG_KODRU").AsInteger(), 0);
    t->Registra_Log_Retorno("F_eDoc", "insert", "Retorno MDFE - 45: 'ok': 100");
    EXPECT_EQ(erp.Value("SELECT OBSERVACAO FROM KODRU.LOG_KODRU").AsString(), "Retorno MDFE - 45: 'ok': 100");
}

}  // namespace

namespace {
TEST_F(EDoc, VoidingOpensTheNFeNumberVoidingDialog) {
    TF_eDoc* t = Tela();
    bool aberto = false;
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        // An old line is put in so that the Count of 0 inside the dialog means something: the log
        // has to be cleared before the dialog shows.
        f.RichProgresso->Lines()->Add("linha antiga");
        ui.ExpectModal<TF_Inutilizacao_eDoc>([&](TF_Inutilizacao_eDoc& d) {
            aberto = true;
            EXPECT_EQ(f.RichProgresso->Lines()->Count(), 0);
            EXPECT_EQ(d.cmbOperacao->Text(), "1 - Saída");
            // Setting the modal result closes the dialog as cancelled, so nothing is voided. The
            // aberto flag is checked at the end because the checks in here count only if the
            // dialog opened.
            d.SetModalResult(mrCancel);
        });
        user::Click(f.btnInutiliza);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    EXPECT_TRUE(aberto);
}
}  // namespace

namespace {

// A send from the load tab: the list is read again (the sent note now authorised, its SQL tick
// gone) and the sent note is ticked again; the note the user left out keeps the SQL's tick.
TEST_F(EDoc, TheLoadListIsReadAgainAndTheSentNotesTickedAgain) {
    manager.Responde("/ManagerAPIWeb/nfe/envia", {"OK|Lote recebido"});
    manager.Responde("/ManagerAPIWeb/nfe/consulta",
                     {Linha("Autorizada", "Autorizado o uso da NF-e", "100", "<![CDATA[<nfeProc><NFe/></nfeProc>]]>")});
    // Note 11 is already authorised and belongs to the same load 77, so it appears in the list but
    // is not ticked by the query, while note 10, in typing, is.
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 11}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "A"},
                                         {"FORMA_EMISSAO", 1}, {"NUMERO_DOCUMENTO", 124}, {"SERIE", "1"}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 500}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 10},
                                        {"SEQUENCIAL_ROMANEIO", 77}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 501}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 11},
                                        {"SEQUENCIAL_ROMANEIO", 77}});
    // gerenciarRomaneio takes no argument: the load number 77 is left here first and the entry
    // finds it there.
    InsereClausulaIn(14, Variant(77));
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        ASSERT_TRUE(f.Q_Romaneio->Locate("ID_NOTA_FISCAL", Variant(10)));
        EXPECT_EQ(f.Q_Romaneio->FieldByName("SEL")->AsInteger(), 1);
        ASSERT_TRUE(f.Q_Romaneio->Locate("ID_NOTA_FISCAL", Variant(11)));
        EXPECT_EQ(f.Q_Romaneio->FieldByName("SEL")->AsInteger(), 0);
        user::Click(f.btnEnvia);
        // The row has to be located again, because the list was read anew and the current row may
        // have moved. Note 10 now has situation A, for which the query gives no tick, as note 11
        // shows; the 1 expected in SEL therefore comes from the screen ticking it again.
        ASSERT_TRUE(f.Q_Romaneio->Locate("ID_NOTA_FISCAL", Variant(10)));
        EXPECT_EQ(f.Q_Romaneio->FieldByName("SITUACAO")->AsString(), "A");
        EXPECT_EQ(f.Q_Romaneio->FieldByName("SEL")->AsInteger(), 1);
        ASSERT_TRUE(f.Q_Romaneio->Locate("ID_NOTA_FISCAL", Variant(11)));
        EXPECT_EQ(f.Q_Romaneio->FieldByName("SEL")->AsInteger(), 0);
        user::Click(f.B_Sair);
    });
    t->gerenciarRomaneio();
    EXPECT_EQ(Situacao(), "A");
}

}  // namespace

namespace {

// The refusals of one note: an MDF-e on the road carrying it, a return occurrence of its order;
// an MDF-e in typing or cancelled lets it go, and the cancelled note of a credit provider's
// customer has its billing cancelled there too.
TEST_F(EDoc, CancellationRefusesANoteOnAnActiveManifestOrWithAReturnOccurrence) {
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
    manager.Responde("/ManagerAPIWeb/nfe/cancela", {"OK|135|Cancelamento de NF-e homologado"});
    manager.Responde("/ManagerAPIWeb/nfe/consulta",
                     {Linha("Cancelada", "Cancelamento de NF-e homologado", "135"),
                      "<![CDATA[<procCancNFe versao=\"1.00\"><x/></procCancNFe>]]>"});
    RegistraDialogoCancelamentoEdoc([](TF_eDoc& tela, const std::string&) {
        tela.dadosCancelamento("Erro de digitacao do valor", "Erro", true, 0, 0, 0);
    });
    erp.Insert("KODRU_FIS.MDFE", {{"ID_MDFE", 45}, {"CODIGO_EMPRESA", 1}, {"NUMERO_MDFE", 45}, {"SITUACAO_MDFE", "A"}});
    erp.Insert("KODRU_FIS.MDFE_DOCUMENTO", {{"ID_MDFE_DOCUMENTO", 1}, {"ID_MDFE", 45}, {"ID_NOTA_FISCAL", 10}, {"ID_CTE", 0}});
    // Customer 8 and order 70 with its transaction code are tied to the note through NOTA_SAIDA.
    // They matter only for the last step, where the billing is to be cancelled too.
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 8}, {"FORMA_ANALISE_CREDITO", "2"}});
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 70}, {"SUPPLIER_CODIGO_TRANSACAO", "TX1"}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 500}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 10},
                                        {"SEQUENCIAL_PEDIDO", 70}, {"CODIGO_CLIENTE", 8}});
    // Each attempt opens a new screen so that the lists reflect the rows changed in between. The
    // boxes are queued by espera once the screen is open and before the click; the copied log is
    // returned for the checks.
    auto cancela = [&](const std::function<void()>& espera) {
        TF_eDoc* t = Tela();
        std::vector<std::string> log;
        ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
            espera();
            user::Click(f.btnCancela);
            log = Log(f);
            user::Click(f.B_Sair);
        });
        t->gerenciarNFe(10);
        return log;
    };
    // The user is asked first and the manifest is checked afterwards, so both boxes come, in this
    // order. The note keeps A and the service is not asked.
    cancela([&] {
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) NFe(s)?").Answer(mrYes);
        ui.ExpectMessage("Atenção! A Nota Fiscal não poderá ser cancelada pois está ligada a um MDFe que está com a situação "
                         "\"AUTORIZADA\"!")
            .Type(mtWarning);
    });
    EXPECT_EQ(Situacao(), "A");
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/nfe/cancela").empty());

    // a return occurrence of the note's order: told, left out, and nothing else is selected
    erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM",
               {{"ID_BOLETIM_OCORRENCIA_DEV_ITEM", 1}, {"ID_BOLETIM_OCORRENCIA_DEV", 3}, {"SEQUENCIAL_PEDIDO", 70}});
    // This time no confirmation is expected: the occurrence drops the note before the question,
    // and the selection is then empty. The manifest is still authorised here, yet its warning does
    // not come, which fixes the order of the checks.
    cancela([&] {
        ui.ExpectMessage("Nota fiscal [00000123] \rcontem Ocorrencia de Devolução não podendo ser cancelada!")
            .Type(mtInformation);
        ui.ExpectMessage("Atenção! Selecione uma nota para prosseguir! ").Type(mtWarning);
    });
    EXPECT_EQ(Situacao(), "A");

    // the manifest closed as cancelled and the occurrence gone: the note is cancelled
    erp.Exec("DELETE FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM");
    erp.Exec("UPDATE KODRU_FIS.MDFE SET SITUACAO_MDFE = 'C'");
    const std::vector<std::string> log =
        cancela([&] { ui.ExpectMessage("Deseja realmente Cancelar esta(s) NFe(s)?").Answer(mrYes); });
    EXPECT_EQ(Situacao(), "C") << JoinStrings(log, "\n");
    // The count runs over the whole test, so 1 also shows that the two refused attempts sent
    // nothing.
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/nfe/cancela").size(), 1u);
    EXPECT_TRUE(Contem(log, "Supplier Pay - Solicitando Cancelamento ...")) << JoinStrings(log, "\n");
    RegistraDialogoCancelamentoEdoc({});
}

}  // namespace

namespace {

// The purchase-order tab sends the settlement's entry note before the return: both in one
// selection are refused before anything is built.
TEST_F(EDoc, ThePurchaseOrderTabRefusesEntryAndReturnNotesInOneBatch) {
    manager.Responde("/ManagerAPIWeb/nfe/envia", {"OK|Lote recebido"});
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET TIPO_DOCUMENTO = '1'");
    // Type 0 makes note 11 the entry note, against type 1 of note 10, the return. Both are in
    // typing, so both can be sent and are selected when the tab opens.
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 11}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "D"},
                                         {"FORMA_EMISSAO", 1}, {"TIPO_DOCUMENTO", "0"}, {"NUMERO_DOCUMENTO", 124},
                                         {"SERIE", "1"}});
    erp.Insert("KODRU_NFE.VW_NFE2", {{"ID_NOTA_FISCAL", 11}, {"CODIGO_EMPRESA", 1}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 40}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 11}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 500}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 10}});
    // Settlement 6 ties both notes to purchase order 3: the return through its outgoing note 500,
    // the entry through ACERTO_NOTA_FISCAL and incoming note 40.
    erp.Insert("KODRU_PEC.ACERTO", {{"ID_ACERTO", 6}, {"ID_ORDEM_COMPRA_GADO", 3}, {"ENCERRADO", 1},
                                    {"SEQ_NOTA_SAIDA_DEVOLUCAO", 500}});
    erp.Insert("KODRU_PEC.ACERTO_NOTA_FISCAL", {{"ID_ACERTO", 6}, {"SEQUENCIAL_NOTA_ENTRADA", 40}});
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        EXPECT_EQ(f.Q_OrdemCompra->RecordCount(), 2);
        ui.ExpectMessage("Por favor, selecione e envie primeiro a Nota de Entrada e depois a Nota de Devolução!")
            .Type(mtError);
        user::Click(f.btnEnvia);
        user::Click(f.B_Sair);
    });
    t->gerenciarOrdemCompra(3);
    // The refusal covers the whole batch, so the entry note, which could have gone alone, is not
    // sent either.
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/nfe/envia").empty());
    EXPECT_EQ(Situacao(), "D");
}

}  // namespace

namespace {

// The batch takes the number, series and key the database holds for a note (given after the
// screen read its list) into the list's row and the selected row.
TEST_F(EDoc, TheBatchCopiesTheDatabasesNumberingIntoTheListAndTheSelection) {
    TQuery lista(nullptr), sel(nullptr);
    // The two queries stand for the screen's list and its selection. Cached updates let their rows
    // be edited in memory without writing to the table, and both are opened before the numbering
    // changes, so they still hold 123.
    for (TQuery* q : {&lista, &sel}) {
        q->DatabaseName = "Data_Base";
        q->SQL.SetText("SELECT 1 SEL, id_nota_fiscal, numero_documento, serie, chave_acesso FROM kodru_nfe.nota_fiscal");
        q->CachedUpdates = true;
        q->Open();
    }
    const std::string chave = "35260112345678000199550020000001301000001300";
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET NUMERO_DOCUMENTO = 130, SERIE = '2', CHAVE_ACESSO = '" + chave + "'");
    // Works on the rows already loaded: the new values have to appear in both queries without
    // either being reopened here.
    edoc_comum::AtualizaNumeracaoNFe(&lista, &sel);
    for (TQuery* q : {&lista, &sel}) {
        EXPECT_EQ(q->FieldByName("NUMERO_DOCUMENTO")->AsInteger(), 130);
        EXPECT_EQ(q->FieldByName("SERIE")->AsString(), "2");
        EXPECT_EQ(q->FieldByName("CHAVE_ACESSO")->AsString(), chave);
    }
}

}  // namespace

namespace {

// An inbound invoice imported from a supplier's XML, opened by the inbound-invoice module: only
// the " DFe " tab, its XML exported from the distribution's copy, its DANFE printed by the service.
TEST_F(EDoc, AnImportedInboundInvoiceShowsOnlyTheDFeTabAndExportsItsStoredXml) {
    const std::string chave = "41260198765432000155550010000055511000055510";
    erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", 1}});
    // Invoice 30 exists just as an incoming note marked as imported; there is no NOTA_FISCAL row
    // for it, so the ordinary note list cannot find it.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 40}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 30},
                                          {"IMPORTADA", 1}, {"ESPECIE", "NFe"}, {"NOTA_ENTRADA", 555},
                                          {"CHAVE_ACESSO_NFE", chave}, {"SITUACAO", "F"}});
    TF_eDoc* t = Tela();
    // without the inbound-invoice module's identifier it is no document of this screen
    ui.ExpectMessage("Nenhum documento eletrônico (Próprio) a ser gerenciado").Type(mtWarning);
    EXPECT_EQ(t->gerenciarNFe(30).id_nota, 0);

    const std::string pasta = vs::os::TempFolder() + "exporta_dfe";
    ForceDirectories(pasta);
    t = Tela();
    // Has to be set before gerenciarNFe, as the identifier decides whether an imported invoice
    // counts as a document of this screen; the call above without it ended in the warning.
    t->fncSetIdentificador("Ex_F_Nota_Entrada_Novo");
    std::vector<std::string> log;
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        EXPECT_TRUE(f.TabSheetDFe->TabVisible());
        EXPECT_FALSE(f.TabSheetNFe->TabVisible());
        EXPECT_FALSE(f.btnEnvia->Visible());
        EXPECT_FALSE(f.btnCancela->Visible());
        EXPECT_TRUE(f.btnExporta->Visible());
        EXPECT_EQ(f.LblDanfeDacte->Caption(), "DANFE");
        EXPECT_EQ(f.Q_NotasDestinadas->FieldByName("SITUACAO")->AsString(), "Fechada");
        EXPECT_EQ(f.Q_NotasDestinadas->FieldByName("MODO")->AsString(), "Importação DFe");
        user::Click(f.btnExporta);  // the distribution has not stored it yet
        log = Log(f);
        EXPECT_TRUE(Contem(log, "Documento eletrônico ainda não disponibilizado pela Sefaz...")) << JoinStrings(log, "\n");
        // The stored copy is added while the screen stays open, so the second export has to look
        // it up again and not rely on the earlier miss.
        erp.Insert("KODRU_FIS.MDE_XMLNFE", {{"ID_XMLNFE", 1}, {"CHAVE", chave}, {"ARQUIVO_ZIP_NOME", "nfe_555"},
                                            {"ARQUIVO_XML", "<nfeProc versao=\"4.00\"/>"}});
        // The dialog is answered with a different file name on purpose: the file is expected in
        // the chosen folder as nfe_555.xml, named after ARQUIVO_ZIP_NOME.
        ui.ExpectSaveDialog().Answer(pasta + "/outro_nome.xml");
        user::Click(f.btnExporta);
        log = Log(f);
        EXPECT_TRUE(Contem(log, "Documento eletrônico salvo na pasta selecionada...")) << JoinStrings(log, "\n");
        ui.ExpectMessage("Documento impresso na impressora padrão!").Type(mtInformation);
        user::Click(f.btnImprime);
        log = Log(f);
        // the key's pop-up copies the imported document's key
        f.CopiarChaveAcesso1->Click();
        EXPECT_EQ(Clipboard()->AsText(), chave);
        user::Click(f.B_Sair);
    });
    // The screen was opened and used, yet the result has id 0: an imported invoice is not one of
    // the company's own notes, so a caller must not read 0 as proof that nothing was shown.
    EXPECT_EQ(t->gerenciarNFe(30).id_nota, 0);
    EXPECT_TRUE(Contem(log, "Realizando download da NF-e 555 ...")) << JoinStrings(log, "\n");
    std::ifstream x(pasta + "/nfe_555.xml", std::ios::binary);
    std::string conteudo((std::istreambuf_iterator<char>(x)), std::istreambuf_iterator<char>());
    EXPECT_EQ(conteudo, "<nfeProc versao=\"4.00\"/>");
    auto impressao = manager.Pedidos("/ManagerAPIWeb/nfe/imprime");
    ASSERT_EQ(impressao.size(), 1u);
    // The printer's name differs from machine to machine, so the query is checked up to
    // "&Impressora=" and then from the part that follows the name.
    EXPECT_EQ(impressao[0].consulta.rfind("ChaveNota=" + chave + "&Impressora=", 0), 0u) << impressao[0].consulta;
    EXPECT_NE(impressao[0].consulta.find("&ModoImpressao=Impressora&quantidade=1&Url=0"), std::string::npos);
}

}  // namespace

namespace {

// A company that mails its boletos is asked about them after the notes' own question, whatever
// the answer to it.
TEST_F(EDoc, TheBoletoEmailsAreOfferedWhenTheCompanyMailsThem) {
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
    erp.Insert("KODRU_FIN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"ENVIAR_EMAIL_BOLETO", 1}});
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        // Answering no to the first question must not skip the second. With both refused, no
        // request may reach the e-mail address.
        ui.ExpectMessage("Deseja reenviar o email da nota Fiscal eletrônica?").Answer(mrNo);
        ui.ExpectMessage("Deseja reenviar o email dos boletos das nota Fiscal eletrônica?").Answer(mrNo);
        user::Click(f.btnReenvia);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/nfe/email").empty());
}

}  // namespace

namespace {

// Through the screen's own dialog: the typed justification and the dialog's reason reach the
// database cancellation. It runs twice: tried and taken back before the service is asked (no write
// lock is held while the service answers), then kept when the note is stored as cancelled.
TEST_F(EDoc, TheDialogsChoicesReachTheDatabaseCancellationTriedThenKept) {
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
    manager.Responde("/ManagerAPIWeb/nfe/cancela", {"OK|135|Cancelamento de NF-e homologado"});
    manager.Responde("/ManagerAPIWeb/nfe/consulta",
                     {Linha("Cancelada", "Cancelamento de NF-e homologado", "135"),
                      "<![CDATA[<procCancNFe versao=\"1.00\"><x/></procCancNFe>]]>"});
    // Registers the screen's real dialog, in contrast to the tests above that pass their own
    // callback, so the click below opens TF_eDocCancelamento.
    RegistraCancelamentoEdoc();
    // Records the arguments of each call to the package procedure, so it has to exist before the
    // cancellation starts.
    vs::test::ChamadasPacote cancelar("KODRU_NFE.PKG_NOTA_FISCAL.CANCELAR_NFE");
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) NFe(s)?").Answer(mrYes);
        ui.ExpectModal<TF_eDocCancelamento>([](TF_eDocCancelamento& d) {
            EXPECT_FALSE(d.pnlMotivoCancelamento->Visible());  // no box shipped with the reader
            user::Fill(d.MemoJustificativaCancelamento, "Valor do frete digitado errado");
            user::Click(d.B_Sair);  // "&OK"
        });
        user::Click(f.btnCancela);
        user::Click(f.B_Sair);
    });
    EXPECT_EQ(t->gerenciarNFe(10).situacao, "C");
    ASSERT_EQ(cancelar.chamadas.size(), 2u);
    // Both calls must carry the same arguments: a trial with other values would say nothing about
    // whether the final call will go through.
    for (const std::vector<Variant>& a : cancelar.chamadas) {
        EXPECT_EQ(a[0].AsInteger(), 10);
        EXPECT_EQ(a[1].AsInteger(), 0);  // the company uses NF-e: nothing is printed again
        EXPECT_EQ(a[2].AsString(), "Valor do frete digitado errado");
        EXPECT_EQ(a[4].AsString(), "D");
        EXPECT_TRUE(a[5].IsNull());
        EXPECT_TRUE(a[6].IsNull());
    }
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/nfe/cancela").at(0).Campo("Justificativa"), "Valor do frete digitado errado");
    RegistraDialogoCancelamentoEdoc({});
}

// A failing cancellation is boxed: a company that uses NF-e is sent to the progress log, one that
// does not is shown the error itself; the note stays in processing either way.
TEST_F(EDoc, ACancellationErrorIsBoxedByWhetherTheCompanyUsesNFe) {
    manager.Responde("/ManagerAPIWeb/nfe/cancela", {"EXCEPTION|ESefaz|Servico paralisado", "EXCEPTION|ESefaz|Servico paralisado"});
    // The service's reply has the error class and message as two fields; the box for the company
    // without NF-e joins them with a space, as "ESefaz Servico paralisado".
    const struct {
        int utilizaNFe;
        std::string caixa;
    } casos[] = {{1, "Ocorreu um erro durante o cancelamento da NFe.\rVerifique a mensagem destacada em vermelho no campo "
                     "\"Progresso\" !"},
                 {0, "Ocorreu um erro durante o cancelamento da NFe.\rSegue abaixo o erro retornado.\rESefaz Servico paralisado"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.utilizaNFe);
        // The previous pass leaves the note in P, so it is put back to A before each case.
        erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
        TF_eDoc* t = Tela();
        ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
            // The switch is changed after the screen has opened with 1. Closing the query drops
            // the row it already holds, so that the new value is read when the error is handled.
            erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET UTILIZA_NFE = " + std::to_string(c.utilizaNFe));
            f.Q_ParametrosVendas->Close();
            ui.ExpectMessage(c.caixa).Type(mtError);
            // The box does not swallow the error: the exception still has to reach the caller of
            // cancelarNFe.
            EXPECT_THROW(f.cancelarNFe(kChave, 10), Exception);
            user::Click(f.B_Sair);
        });
        t->gerenciarNFe(10);
        EXPECT_EQ(Situacao(), "P");
        erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET UTILIZA_NFE = 1");
    }
}

// The selected notes carry the company's name and city with its state, the print switches, the
// typed line of the boletos and the columns the cancellation dialog fills in.
TEST_F(EDoc, TheSelectedNoteCarriesWhatItsStepsRead) {
    erp.Exec("UPDATE KODRU_FIS.EMPRESA SET RAZAO_SOCIAL = 'FRIGORIFICO VELMORRA'");
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET IMPRIME_DOCUMENTO_PDF = 1");
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        // Calls the selection directly on the open screen, since the columns are what the later
        // steps read from it. Name and city come from the company, and the city is joined with its
        // state as "SAO PAULO - SP".
        TQuery* s = f.selecionarNFe();
        ASSERT_EQ(s->RecordCount(), 1);
        EXPECT_EQ(s->FieldByName("NOME_EMPRESA")->AsString(), "FRIGORIFICO VELMORRA");
        EXPECT_EQ(s->FieldByName("CIDADE")->AsString(), "SAO PAULO - SP");
        EXPECT_EQ(s->FieldByName("NFE_TARJA_CANCELADA")->AsInteger(), 0);
        EXPECT_EQ(s->FieldByName("IMPRIME_DOCUMENTO_PDF")->AsInteger(), 1);
        EXPECT_EQ(s->FieldByName("ORIGEM")->AsString(), "F");
        EXPECT_EQ(s->FieldByName("REENTREGA")->AsString(), "Não");
        // These columns have to exist and start at 0; FieldByName raises an error for a missing
        // one, so the loop covers both.
        for (const char* zero : {"QTD_ITENS_LEITOR", "CTE_IMPORTADO_TERCEIRO", "ID_RECEPCAO_PRODUTO", "SEQUENCIAL_PEDIDO_DESTINO",
                                 "FINALIZADA_TRANFERENCIA_PEDIDO", "BOTAO_TRANFERENCIA_PEDIDO"})
            EXPECT_EQ(s->FieldByName(zero)->AsInteger(), 0) << zero;
        // For these two only their presence is required, hence FindField, which gives null for an
        // unknown name instead of raising.
        EXPECT_NE(s->FindField("LINHA_DIGITAVEL"), nullptr);
        EXPECT_NE(s->FindField("MODO"), nullptr);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
}

}  // namespace
