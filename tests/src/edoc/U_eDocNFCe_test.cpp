// The point-of-sale coupon operations of the manager screens against the fake manager service
// and the fake SAT service: the send with the reply and state rules, contingency, the refusals,
// the operation log, the realignment, cancellation, resolve, voiding, printing and CF-e SAT.

#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDoc_Nativo.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/os/Files.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"
#include "tests/support/fakes/SatServiceFake.h"

namespace {

using vs::fakes::ManagerServiceFake;
using vs::fakes::SatServiceFake;

// Character 20 onwards, counting from 0, gives the model, 65, and character 34 the emission type,
// 1; a later test changes that one digit to 9 to make a key issued offline.
const std::string kChave = "35260112345678000199650010000000421000000421";

// Builds a consultation reply of 13 fields split by bars: protocol, key, status code, reason and
// state first, the cancellation date and authorisation date at 7 and 8, the cancellation protocol
// at 11 and the XML last, counting from 0.
std::string Linha(const std::string& situacao, const std::string& motivo, const std::string& cstat = "100",
                  const std::string& xml = "") {
    // For a state other than Cancelada the cancellation fields stay empty but keep their bars, so
    // the fields after them do not shift.
    return "135260000004242|" + kChave + "|" + cstat + "|" + motivo + "|" + situacao + "|N||" +
           (situacao == "Cancelada" ? "06/01/2026 10:00:00" : "") + "|05/01/2026 08:31:00|42|1|" +
           (situacao == "Cancelada" ? "135260000009999" : "") + "|" + xml;
}

// Drives one real screen, set up as the point of sale, against a seeded coupon 42 and two fake
// services. Tests choose the services' replies, call a screen method, then check the coupon's
// columns, the recorded requests and the lines written to fitaPdv. Settings are read by
// setarParametrosEDocNFCe, so a test that changes the terminal's row calls it again.
class NFCe : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    // One session serves the ERP connection and the other the point-of-sale one. Both are declared
    // before the TDatabase objects that keep raw pointers to them.
    std::unique_ptr<vs::erpdb::Session> session, sessionPdv;
    TDatabase db, pdv;
    ManagerServiceFake manager;
    SatServiceFake sat;
    std::unique_ptr<TF_eDoc, TComponentFree> tela;
    // The screen owns this control, which is created with it as owner, so it goes away with tela
    // and must not be deleted separately.
    TRichEdit* fitaPdv = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        manager.Start();
        sat.Start();
        // The password contains & and ; on purpose, as both act as separators in requests, and the
        // contingency reasons include a blank piece that has to be skipped when the list is
        // loaded.
        erp.Insert("KODRU_PDV.PARAMETROS",
                   {{"CODIGO_EMPRESA", 1}, {"VERSAO_XML_NFCE", "4.00"}, {"VERSAO_XML", "4.00"},
                    {"IDENTIFICACAO_AMBIENTE_NFCE", 2}, {"EDOC_HOST", "127.0.0.1"}, {"EDOC_PORTA", std::to_string(manager.Port())},
                    {"EDOC_GRUPO", "LOJA"}, {"EDOC_USUARIO", "pdv"}, {"EDOC_SENHA", "s&n;ha"}, {"EDOC_DELIMITADOR", "|"},
                    {"EDOC_TEMPO_RESPOSTA", 5}, {"EDOC_MOTIVOS_CONTINGENCIA", "Sem internet; ;Falha SEFAZ"},
                    {"SAT_DELIMITADOR", "|"}, {"CNPJ_SOFTWARE_HOUSE", "16716114000172"}});
        // The number is stored with punctuation, while the requests checked below must carry the
        // 14 digits alone.
        erp.Insert("KODRU_PDV.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"CGC", "12.345.678/0001-99"}, {"REGIME_TRIBUTARIO", 3}});
        erp.Insert("KODRU_PDV.PARAMETRO_EMPRESA", {{"CODIGO_EMPRESA", 1}, {"SAT_ID_MODELO_DOCUMENTO", 59}});
        erp.Insert("KODRU_PDV.PDV", {{"SEQUENCIAL_PDV", 4}, {"CODIGO_EMPRESA", 1}, {"NUMERO_PDV", 2}, {"FORMA_IMPRESSAO", "E"},
                                     {"NFCE_IMPRESSORA", "EPSON"}, {"SAT_IP", "127.0.0.1"},
                                     {"SAT_PORTA", std::to_string(sat.Port())}, {"SAT_VERSAO", "0.08"},
                                     {"SAT_SIGN_AC", "SGR"}, {"SAT_SERIE", "900"}});
        erp.Insert("KODRU_PDV.CUPOM",
                   {{"ID_CUPOM", 42}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_PDV", 4}, {"NUMERO_CUPOM", 42}, {"SERIE", "1"},
                    {"TIPO_NOTA", "NFCE"}, {"SITUACAO", "D"}, {"CHAVE_ACESSO", kChave}, {"TIPO_EMISSAO_NFCE", 1},
                    {"CPF", "00000000000"}, {"DATA_EMISSAO", EncodeDate(2026, 1, 5)},
                    {"CRIACAO_DATA", EncodeDate(2026, 1, 5) + EncodeTime(8, 0, 0, 0)}});
        erp.Insert("KODRU_PDV.CUPOM_ITEM", {{"ID_CUPOM", 42}, {"SEQUENCIAL_INS", 1}, {"CODIGO_PRODUTO", "P1"},
                                            {"QUANTIDADE", 1.0}, {"VALOR_UNITARIO", 10.0}, {"VALOR_TOTAL", 10.0},
                                            {"ICMS_CST", "060"}, {"PIS_CST", "06"}, {"COFINS_CST", "06"}});
        erp.Insert("KODRU_PDV.FORMA_PAGAMENTO", {{"CODIGO_FORMA_PAGAMENTO", 1}, {"DESCRICAO", "DINHEIRO"},
                                                 {"CODIGO_FORMA_PGTO_SEFAZ", "01"}, {"TIPO_PAGAMENTO", 1}});
        // The SEFAZ code 05 is what sets this payment form apart: a cancellation marks its receipt
        // to be sent again and leaves the cash one as it was.
        erp.Insert("KODRU_PDV.FORMA_PAGAMENTO", {{"CODIGO_FORMA_PAGAMENTO", 5}, {"DESCRICAO", "CREDITO LOJA"},
                                                 {"CODIGO_FORMA_PGTO_SEFAZ", "05"}, {"TIPO_PAGAMENTO", 1}, {"ATIVO", 1}});
        // The two receipts, 6.00 in cash and 4.00 in store credit, add up to the item's total of
        // 10.00.
        erp.Insert("KODRU_PDV.CUPOM_RECEBIMENTO", {{"ID_CUPOM_RECEBIMENTO", 1}, {"ID_CUPOM", 42}, {"CODIGO_FORMA_PAGAMENTO", 1},
                                                   {"VALOR", 6.0}, {"RECEBIMENTO_ENVIADO", 1}});
        erp.Insert("KODRU_PDV.CUPOM_RECEBIMENTO", {{"ID_CUPOM_RECEBIMENTO", 2}, {"ID_CUPOM", 42}, {"CODIGO_FORMA_PAGAMENTO", 5},
                                                   {"VALOR", 4.0}, {"RECEBIMENTO_ENVIADO", 1}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        sessionPdv = erp.ConnectPrepared(1);
        // The screen finds the point-of-sale database by this name; the server date test renames
        // it to take the connection away.
        pdv.SetDatabaseName(ConexaoPDV);
        pdv.SetHandle(sessionPdv.get());
        // NumeroAutomatico=0 lets a send pass the numbering check that comes before the coupon's
        // state is touched.
        manager.Responde("/ManagerAPIWeb/nfce/modo?GetConfig", {"NumeroAutomatico=0"});
        manager.Responde("/ManagerAPIWeb/nfe/modo?GetConfig", {"NumeroAutomatico=0"});
        manager.Responde("/ManagerAPIWeb/nfce/status", {"AMBIENTE=Homologacao|MODOATUAL=Normal|SCAN=    Ativo NORMAL=    Ativo [Estatística]"});
        tela.reset(new TF_eDoc(nullptr));
        fitaPdv = new TRichEdit(tela.get());
        // This comes after the inserts, since it reads the service address, group and printing
        // form from those rows.
        tela->setarParametrosEDocNFCe(1, tcDBE, 4, oePDV);
    }
    // The screen is destroyed first, while the fakes and both databases still exist.
    void TearDown() override {
        tela.reset();
        manager.Stop();
        sat.Stop();
        UiTest::TearDown();
    }

    // The argument is pasted into the SELECT, so any SQL expression over the coupon works, such as
    // TO_CHAR of a date. A NULL comes back as an empty string.
    std::string Coluna(const std::string& c) {
        return VarToStr(erp.Value("SELECT " + c + " FROM KODRU_PDV.CUPOM WHERE ID_CUPOM = 42"));
    }
    // The defaults give a normal emission; contingency tests pass 9 with a description and a
    // reason.
    static TFormaEmissao Forma(int codigo = 1, const std::string& descricao = "Normal", const std::string& motivo = "") {
        TFormaEmissao f;
        f.codigo = codigo;
        f.descricao = descricao;
        f.MotivoContingencia = motivo;
        return f;
    }
    // Compares whole lines, so the leading blanks that indent a tape line have to be part of the
    // text looked for.
    bool Tem(const std::string& linha) {
        for (int i = 0; i < fitaPdv->Lines()->Count(); ++i)
            if (fitaPdv->Lines()->Strings(i) == linha) return true;
        return false;
    }
    std::string Fita() { return fitaPdv->Lines()->Text(); }
    // Gives the colour of the first line that matches in full, or clNone when there is none, so a
    // missing line also fails a check for green or red.
    TColor CorDe(const std::string& linha) {
        for (int i = 0; i < fitaPdv->Lines()->Count(); ++i)
            if (fitaPdv->Lines()->Strings(i) == linha) return fitaPdv->LineColor(i);
        return clNone;
    }
};

TEST_F(NFCe, AnAuthorisedSendStoresTheStateTextReplyAndTape) {
    manager.Responde("/ManagerAPIWeb/nfce/envia", {"OK|Recebido"});
    manager.Responde("/ManagerAPIWeb/nfce/consulta",
                     {Linha("Autorizada", "Autorizado o uso da NF-e", "100", "<![CDATA[<nfeProc/>]]>")});
    EXPECT_TRUE(tela->EnviarNFCe(42, fitaPdv, Forma(), teNFCE)) << Fita();
    EXPECT_EQ(Coluna("SITUACAO"), "A");
    EXPECT_EQ(Coluna("NUMERO_PROTOCOLO"), "135260000004242");
    EXPECT_EQ(Coluna("TO_CHAR(DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI:SS')"), "05/01/2026 08:31:00");
    // XML_SEFAZ keeps just the content of the CDATA section, while RETORNO_SEFAZ keeps the reply
    // exactly as it arrived.
    EXPECT_EQ(Coluna("XML_SEFAZ"), "<nfeProc/>");
    EXPECT_EQ(Coluna("RETORNO_SEFAZ"), Linha("Autorizada", "Autorizado o uso da NF-e", "100", "<![CDATA[<nfeProc/>]]>"));
    auto envio = manager.Pedidos("/ManagerAPIWeb/nfce/envia");
    ASSERT_EQ(envio.size(), 1u);
    const std::string arquivo = envio[0].Campo("arquivo");
    // rfind with position 0 can match only at the start, so this checks the opening of the file
    // without fixing the rest of it.
    EXPECT_EQ(arquivo.rfind("Formato=tx2\r\nNumLote=1\r\nINCLUIR\r\nID_A03=NFCE" + kChave + "\r\n", 0), 0u) << arquivo;
    // "SALVAR" and its line end make 8 characters, so nothing may follow the closing command in a
    // normal send.
    EXPECT_EQ(arquivo.substr(arquivo.size() - 8), "SALVAR\r\n");
    EXPECT_NE(arquivo.find("Impressora=EPSON\r\n"), std::string::npos);
    // The coupon keeps the very text that was sent.
    EXPECT_EQ(Coluna("TXT2"), arquivo);
    // Shows that the separators inside the password survive the trip through the cookie.
    EXPECT_EQ(envio[0].cookie.at("senha"), "s&n;ha");
    auto consulta = manager.Pedidos("/ManagerAPIWeb/nfce/consulta");
    ASSERT_EQ(consulta.size(), 1u);
    EXPECT_EQ(consulta[0].Campo("Filtro"), "chave=" + kChave);
    EXPECT_EQ(consulta[0].Campo("Ordem"), "handle desc");
    // The service prints the first copy itself with this printing form.
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/nfce/imprime").empty());
    EXPECT_TRUE(Tem("   Início do Envio da NFCe a SEFAZ"));
    // The service's text says NF-e, but the tape shows the coupon's own document name.
    EXPECT_EQ(CorDe("      Autorizado o uso da NFCe"), clGreen);
    EXPECT_TRUE(Tem("   Término do Envio da NFCe a SEFAZ"));
    // The stored tape lags one line behind the screen's.
    const std::string log = Coluna("LOG_OPERACAO_VENDA");
    EXPECT_NE(log.find("Término do Envio da NFCe a SEFAZ"), std::string::npos);
    const std::string fim = "Término do Envio da NFCe a SEFAZ\r\n";
    // Comparing the tail proves that the closing line is the last one stored.
    EXPECT_EQ(log.substr(log.size() - fim.size()), fim);
}

// Sends the same coupon once for each reply and checks three results together: the stored state,
// the return value and whether the document was discarded at the service.
TEST_F(NFCe, TheConsultationLineDecidesTheCouponsState) {
    struct Caso {
        std::string situacao, motivo, esperado;
        bool descarta;
    };
    // A rejection for a duplicate key leaves the coupon in processing and discards nothing,
    // whereas another rejection returns it to typing and discards the document. The text "null"
    // must not disturb the states that carry it.
    const Caso casos[] = {
        {"Rejeitada", "Duplicidade de NF-e", "P", false},
        {"Rejeitada", "Rejeicao: CFOP invalido", "D", true},
        {"Autorizada", "null", "A", false},
        {"Registrada", "null", "P", false},
        {"Denegada", "Uso Denegado", "G", false},
        {"Enviada", "lote em processamento", "P", false},
        {"", "", "D", false},
    };
    for (const Caso& c : casos) {
        // The send accepts only coupons in typing, so the state left by the previous case has to
        // be undone.
        erp.Exec("UPDATE KODRU_PDV.CUPOM SET SITUACAO = 'D'");
        manager.Limpa();
        manager.Responde("/ManagerAPIWeb/nfce/envia", {"OK"});
        // Status code 204 is used in all the lines, so the differing results can come only from
        // the state and the reason. The last case replies with text that has no fields at all.
        manager.Responde("/ManagerAPIWeb/nfce/consulta", {c.situacao.empty() ? std::string("nada") : Linha(c.situacao, c.motivo, "204")});
        manager.Responde("/ManagerAPIWeb/nfce/descarta", {"OK|Descartada"});
        const bool ok = tela->EnviarNFCe(42, fitaPdv, Forma(), teNFCE);
        EXPECT_EQ(Coluna("SITUACAO"), c.esperado) << c.situacao << " " << c.motivo;
        // A denied document also returns true: like an authorised one it has reached a final
        // state.
        EXPECT_EQ(ok, c.esperado == "A" || c.esperado == "G") << c.motivo;
        EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/nfce/descarta").size(), c.descarta ? 1u : 0u) << c.motivo;
    }
}

TEST_F(NFCe, TheSendRefusesCouponsNotInTypingAndContingencyWithoutAReason) {
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET SITUACAO = 'P'");
    // Both warnings come from the single call below, first the one about the state and then the
    // one about the reason.
    ui.ExpectMessage("Atenção! Somente é permitido enviar NFCe em Digitação!\rUtilize o botão resolver caso tenha NFCe em "
                     "Processamento.")
        .Type(mtWarning);
    ui.ExpectMessage("Atenção! Informe o motivo da Contingência para prosseguir! ").Type(mtWarning);
    // A reason made of one blank counts as no reason.
    EXPECT_FALSE(tela->EnviarNFCe(42, fitaPdv, Forma(9, "OFFLINE", " "), teNFCE));
    EXPECT_TRUE(manager.Pedidos().empty());
    // The emission type has already been stored when the send is refused.
    EXPECT_EQ(Coluna("TIPO_EMISSAO_NFCE"), "9");
}

TEST_F(NFCe, AnOfflineRegistrationPrintsAndReturnsTheCouponToTyping) {
    erp.Exec("UPDATE KODRU_PDV.PDV SET FORMA_IMPRESSAO = 'P'");
    // The printing form was read in SetUp, so the change to P takes effect only after reading the
    // settings again.
    tela->setarParametrosEDocNFCe(1, tcDBE, 4, oePDV);
    manager.Responde("/ManagerAPIWeb/nfce/envia", {"OK"});
    manager.Responde("/ManagerAPIWeb/nfce/consulta", {Linha("Registrada", "Registrada em contingencia", "0")});
    EXPECT_TRUE(tela->EnviarNFCe(42, fitaPdv, Forma(9, "OFFLINE", "Sem internet"), teNFCE));
    // The same Registrada state left the coupon in processing in a normal send; under emission
    // type 9 it goes back to typing, and the call still returns true.
    EXPECT_EQ(Coluna("SITUACAO"), "D");
    EXPECT_EQ(CorDe("      NFCe emitida em Contingência OFFLINE"), clGreen);
    // The key still has emission digit 1, so the file has no line telling the service to ignore
    // its mode.
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/nfce/envia")[0].Campo("arquivo").find("ignorarmodo"), std::string::npos);
}

TEST_F(NFCe, AContingencySendThatNeverReachedTheServiceIsNotReportedAsDone) {
    // With nothing listening, the first request of the send fails. TearDown stops the fake a
    // second time.
    manager.Stop();
    EXPECT_FALSE(tela->EnviarNFCe(42, fitaPdv, Forma(9, "OFFLINE", "Sem internet"), teNFCE));
    EXPECT_EQ(Coluna("SITUACAO"), "D");  // the numbering check failed before the state changed
}

TEST_F(NFCe, AKeyIssuedOfflineSentNormallyIgnoresTheServicesMode) {
    // Character 34 is the emission type inside the key. Replacing its 1 with 9 makes the key an
    // offline one while the send itself stays normal.
    const std::string offline = kChave.substr(0, 34) + "9" + kChave.substr(35);
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET CHAVE_ACESSO = '" + offline + "'");
    manager.Responde("/ManagerAPIWeb/nfce/envia", {"OK"});
    manager.Responde("/ManagerAPIWeb/nfce/consulta", {Linha("Autorizada", "Autorizado")});
    tela->EnviarNFCe(42, fitaPdv, Forma(), teNFCE);
    const std::string arquivo = manager.Pedidos("/ManagerAPIWeb/nfce/envia")[0].Campo("arquivo");
    // 8 characters for SALVAR and its line end plus 18 for the extra line make 26, so the option
    // must come after the closing command.
    EXPECT_EQ(arquivo.substr(arquivo.size() - 26), "SALVAR\r\nignorarmodo=true\r\n");
}

TEST_F(NFCe, AutomaticNumberingAtTheServiceStopsTheSendBeforeTheStateChanges) {
    // Replaces the reply from SetUp, which allowed the send.
    manager.Responde("/ManagerAPIWeb/nfce/modo?GetConfig", {"NumeroAutomatico=1"});
    EXPECT_FALSE(tela->EnviarNFCe(42, fitaPdv, Forma(), teNFCE));
    EXPECT_EQ(Coluna("SITUACAO"), "D");
    // The warning is one tape entry with line breaks inside it, so it is looked up as a single
    // string.
    EXPECT_EQ(CorDe("      Atenção! Operação não permitida!\r    O ducumento NFC-e está com numeração\r      automática ativa no ManagerEdoc."),
              clRed);
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/nfce/envia").empty());
}

// With the manager as origin, lines gather on the tape and reach the coupon only on request; with
// the point of sale as origin and no tape, the text goes straight to another column.
TEST_F(NFCe, TheOperationLogFollowsTheOrigin) {
    tela->setarParametrosEDocNFCe(1, tcDBE, 4, oeGerenciadoreDOC);
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET LOG_OPERACAO_VENDA = 'venda'");
    tela->RegistrarLogNFCe("linha um", fitaPdv, 42);
    EXPECT_EQ(Coluna("LOG_OPERACAO_VENDA"), "venda");
    EXPECT_TRUE(Tem("   linha um"));
    // "Gravar" is a command and not a text: it appends the tape to the stored log after a line
    // break and adds no line of its own, so the tape still has one.
    tela->RegistrarLogNFCe("Gravar", fitaPdv, 42);
    EXPECT_EQ(Coluna("LOG_OPERACAO_VENDA"), "venda\r\n   linha um\r\n");
    EXPECT_EQ(fitaPdv->Lines()->Count(), 1);
    tela->setarParametrosEDocNFCe(1, tcDBE, 4, oePDV);
    tela->RegistrarLogNFCe("sem fita", nullptr, 42);
    // Without a tape the text is stored in LOG_OPERACAO_ENVIO, and without the three leading
    // blanks.
    EXPECT_EQ(Coluna("LOG_OPERACAO_ENVIO"), "sem fita");
}

TEST_F(NFCe, ConfigurationChecksTheServiceSettings) {
    TComboBox* combo = new TComboBox(tela.get());
    tela->CarregarMotivosContingenciaNFCe(combo);
    // "Sem internet; ;Falha SEFAZ" has three pieces and the blank one is dropped. Nothing is
    // preselected, so the operator has to choose a reason.
    ASSERT_EQ(combo->Items()->Count(), 2);
    EXPECT_EQ(combo->Items()->Strings(1), "Falha SEFAZ");
    EXPECT_EQ(combo->ItemIndex(), -1);
    // A group made of blanks must be treated like a missing one.
    erp.Exec("UPDATE KODRU_PDV.PARAMETROS SET EDOC_GRUPO = '  '");
    try {
        tela->setarParametrosEDocNFCe(1, tcDBE, 4, oePDV);
        // Reached only when no exception was raised, which would otherwise let the test pass
        // unnoticed.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Atenção! Grupo não configurado!");
    }
    tela->setarParametrosEDocNFCe(1, tcDBE, 99, oeThreadEnvio);  // no such point of sale: nothing changes
    EXPECT_EQ(tela->fOrigemEnvioNota, oePDV);
}

TEST_F(NFCe, TheStatusTextIsReadByItsCutPoints) {
    // A text without the SCAN part must still give the environment and the mode, here FSDA as mode
    // 1.
    TStatusNFCe s = tela->ValidarStatusNFCe("[Status]\r\nAMBIENTE=Produção|MODOATUAL=FSDA|NORMAL=    ok");
    EXPECT_EQ(s.Ambiente, "Produção");
    EXPECT_EQ(s.Modo, 1);
    // A mode name that is not recognised falls back to 0. The four blanks before each state are
    // skipped, SCAN's state ends where NORMAL begins, and NORMAL's ends before the bracket.
    s = tela->ValidarStatusNFCe("AMBIENTE=H|MODOATUAL=Contingencia|SCAN=    Inativo NORMAL=    Em operação [Estatística] x");
    EXPECT_EQ(s.Modo, 0);
    EXPECT_EQ(s.SitScan, "Inativo");
    EXPECT_EQ(s.SitSefaz, "Em operação");
    // Besides the CDATA wrapper, the line delimiter mark before its end is removed; the C++
    // literal stands for two backslashes.
    EXPECT_EQ(TEdocNFCe::extrairXMLCData("<![CDATA[<a/>\\\\linedelimiter]]>"), "<a/>");
}

// Covers three outcomes of asking the service again: a coupon in processing that it has
// authorised, an ignored coupon that it does not know, and a coupon without a key.
TEST_F(NFCe, RealignmentWithTheServicesState) {
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET SITUACAO = 'P'");
    manager.Responde("/ManagerAPIWeb/nfce/consulta", {Linha("Autorizada", "Autorizado o uso", "100")});
    EXPECT_TRUE(tela->ReenviarNFCe(42, fitaPdv, Forma(), "caixa", teNFCE, 0));
    EXPECT_EQ(Coluna("SITUACAO"), "A");
    EXPECT_TRUE(Tem("   Atualização realizada!"));
    EXPECT_TRUE(Tem("   Autorizado o uso da NFCe"));

    manager.Responde("/ManagerAPIWeb/nfce/consulta", {"nada"});
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET SITUACAO = 'I', SITUACAO_CUPOM_IGNORADO = 'N'");
    EXPECT_FALSE(tela->ReenviarNFCe(42, fitaPdv, Forma(), "caixa", teNFCE, 0));
    EXPECT_EQ(Coluna("SITUACAO"), "B");
    EXPECT_TRUE(Tem("   Documento Não encontrado. Cupom foi ANULADA"));
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET CHAVE_ACESSO = NULL");
    // Without a key there is nothing to look up, so the call reports failure.
    EXPECT_FALSE(tela->ReenviarNFCe(42, fitaPdv, Forma(), "caixa", teNFCE, 0));
}

TEST_F(NFCe, CancellationConfirmedByTheServiceIsKeptAndARefusalRollsBack) {
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET SITUACAO = 'A'");
    manager.Responde("/ManagerAPIWeb/nfce/cancela", {"135260000009999|135|Evento registrado"});
    // The cancel reply is the same both times; what differs is the consultation that follows,
    // authorised for the first call and cancelled for the second.
    manager.Responde("/ManagerAPIWeb/nfce/consulta", {Linha("Autorizada", "Autorizado", "100"), Linha("Cancelada", "Cancelado", "135")});
    // Refused: the service still has it authorised.
    tela->CancelarNFCe(42, kChave, "Cliente desistiu & foi embora", fitaPdv, "caixa", teNFCE);
    // Event code 135 alone does not cancel the coupon. The consultation has the last word, so the
    // user and state written on the way are rolled back.
    EXPECT_EQ(Coluna("SITUACAO"), "A");
    EXPECT_EQ(Coluna("CANCELAMENTO_USER"), "");
    EXPECT_EQ(CorDe("      Evento registrado"), clRed);
    auto pedido = manager.Pedidos("/ManagerAPIWeb/nfce/cancela")[0];
    // The & belongs to the text and must not split the field in two.
    EXPECT_EQ(pedido.Campo("Justificativa"), "Cliente desistiu & foi embora");
    EXPECT_EQ(pedido.Campo("CNPJ"), "12345678000199");
    EXPECT_EQ(pedido.Campo("Grupo"), "LOJA");
    // Confirmed.
    tela->CancelarNFCe(42, kChave, "Cliente desistiu", fitaPdv, "caixa", teNFCE);
    EXPECT_EQ(Coluna("SITUACAO"), "C");
    EXPECT_EQ(Coluna("CANCELAMENTO_MOTIVO"), "Cliente desistiu");
    EXPECT_EQ(Coluna("CANCELAMENTO_USER"), "caixa");
    // This is the cancellation's own protocol, taken from the event, and not the authorisation
    // protocol that opens the consultation line.
    EXPECT_EQ(Coluna("CANCELAMENTO_PROTOCOLO"), "135260000009999");
    EXPECT_EQ(Coluna("SITUACAO_WS_OFFLINE"), "P");
    EXPECT_EQ(CorDe("      Evento Registrado e Vinculado a NFCe!"), clGreen);
    // Only the receipt paid in the form with code 05 is sent again.
    EXPECT_EQ(erp.Value("SELECT RECEBIMENTO_ENVIADO FROM KODRU_PDV.CUPOM_RECEBIMENTO WHERE ID_CUPOM_RECEBIMENTO = 1").AsInteger(), 1);
    EXPECT_EQ(erp.Value("SELECT RECEBIMENTO_ENVIADO FROM KODRU_PDV.CUPOM_RECEBIMENTO WHERE ID_CUPOM_RECEBIMENTO = 2").AsInteger(), 0);
}

TEST_F(NFCe, CancellationAfterTheCashClosingIsRefusedBeforeAnyRequest) {
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET SITUACAO = 'A'");
    // The closing at 18:00 falls on the coupon's day and terminal, after its creation at 08:00,
    // and that blocks the cancellation.
    erp.Insert("KODRU_PDV.FECHAMENTO", {{"SEQUENCIAL_PDV", 4}, {"DATA_FECHAMENTO", EncodeDate(2026, 1, 5) + EncodeTime(18, 0, 0, 0)}});
    ui.ExpectMessage("Ocorreu um erro durante o cancelamento do Cupom! Fechamento de caixa já realizado.").Type(mtError);
    // The message has already told the user, so the call ends with the silent EAbort and the
    // caller's flow stops.
    EXPECT_THROW(tela->CancelarNFCe(42, kChave, "x", fitaPdv, "caixa", teNFCE), EAbort);
    EXPECT_EQ(Coluna("SITUACAO"), "A");
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/nfce/cancela").empty());
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET SITUACAO = 'D'");
    // A coupon in the wrong state gets a message but no exception, unlike the closed cash above.
    ui.ExpectMessage("Atenção! Somente é permitido cancelar uma nota fiscal de consumidor eletrônica na situação "
                     "\"Autorizada\"!");
    tela->CancelarNFCe(42, kChave, "x", fitaPdv, "caixa", teNFCE);
}

TEST_F(NFCe, AResolveTheServiceCannotFindReturnsTheCouponToTypingWithoutADiscard) {
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET SITUACAO = 'P'");
    manager.Responde("/ManagerAPIWeb/nfce/consulta", {Linha("Enviada", "Enviada", "0")});
    // The exception's class name decides the path: a handle that was not found means there is
    // nothing at the service to discard, so the coupon just returns to typing.
    manager.Responde("/ManagerAPIWeb/nfce/resolve", {"EXCEPTION|EspdManNFCeHandleNotFoundException|Handle nao encontrado"});
    tela->ResolverNFCe(42, kChave, fitaPdv, teNFCE);
    EXPECT_EQ(Coluna("SITUACAO"), "D");
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/nfce/descarta").empty());
    EXPECT_FALSE(tela->exceptionStandBy);
    // Another exception class does lead to a discard. The coupon is already in typing by now, and
    // the resolve still goes to the service.
    manager.Responde("/ManagerAPIWeb/nfce/resolve", {"EXCEPTION|EspdManNFCeOutraException|Falhou"});
    manager.Responde("/ManagerAPIWeb/nfce/descarta", {"OK"});
    tela->ResolverNFCe(42, kChave, fitaPdv, teNFCE);
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/nfce/descarta").size(), 1u);
}

TEST_F(NFCe, VoidingRaisesTheRejectionText) {
    // The odd capitals check that a rejection is recognised whatever its case, accented letters
    // included, while the raised message keeps the text as received.
    manager.Responde("/ManagerAPIWeb/nfce/inutiliza", {"0|215|ReJeIçÃo: Falha no schema XML"});
    try {
        tela->InutilizarNFCe("1", "10", "12", "Numeracao pulada", true, teNFCE);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "ReJeIçÃo: Falha no schema XML");
    }
    manager.Responde("/ManagerAPIWeb/nfce/inutiliza", {"135260000001111|102|Inutilizacao homologada"});
    // An accepted range returns the reply's first two fields, protocol and code, instead of
    // raising.
    TRetornoManager r = tela->InutilizarNFCe("1", "10", "12", "Numeracao pulada", false, teNFCE);
    EXPECT_EQ(r.protocolo, "135260000001111");
    EXPECT_EQ(r.codigoRetorno, "102");
    auto p = manager.Pedidos("/ManagerAPIWeb/nfce/inutiliza").back();
    EXPECT_EQ(p.Campo("NFIni"), "10");
    EXPECT_EQ(p.Campo("CNPJ"), "12345678000199");
    // The service expects the year with two digits.
    EXPECT_EQ(p.Campo("Ano").size(), 2u);
}

TEST_F(NFCe, PrintingFollowsThePointOfSalesPrintingForm) {
    tela->ImprimirNFCe(kChave, fitaPdv);
    auto p = manager.Pedidos("/ManagerAPIWeb/nfce/imprime");
    ASSERT_EQ(p.size(), 1u);
    // With form E the service drives the named printer itself, so the request carries Url=0 and
    // the printer, and the blank in the text is encoded as %20.
    EXPECT_EQ(p[0].consulta, "ChaveNota=" + kChave + "&Url=0&ModoImpressao=impressora&Impressora=EPSON&quantidade=1"
                             "&TextoLivre=SEGUNDA%20VIA");
    // An empty result and an unchanged request count show that this call asks the service for
    // nothing under the same printing form.
    EXPECT_EQ(tela->ImprimirNFe_NFCeManagerEdoc("", kChave, teNFCE, "I"), "");
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/nfce/imprime").size(), 1u);

    // With form L the service returns an address instead of printing; the screen fetches the PDF
    // from there and hands it to the system to print.
    erp.Exec("UPDATE KODRU_PDV.PDV SET FORMA_IMPRESSAO = 'L'");
    tela->setarParametrosEDocNFCe(1, tcDBE, 4, oePDV);
    manager.Limpa();
    // The address is built at run time because it must lead back to the fake's own port.
    manager.Responde("/ManagerAPIWeb/nfce/imprime",
                     {"http://127.0.0.1:" + std::to_string(manager.Port()) + "/ManagerAPIWeb/pdf/cupom.pdf"});
    manager.Responde("/ManagerAPIWeb/pdf/cupom.pdf", {"%PDF-1.4"});
    tela->ImprimirNFCe(kChave, fitaPdv);
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/nfce/imprime")[0].consulta,
              "chavenota=" + kChave + "&url=1&TextoLivre=SEGUNDA%20VIA");
    ASSERT_FALSE(ui.ShellRequests().empty());
    EXPECT_EQ(ui.ShellRequests().back().Operation, "print");
    // The downloaded file is named after the key in the temporary folder.
    EXPECT_EQ(ui.ShellRequests().back().File, PastaTemporaria() + kChave + ".pdf");
}

TEST_F(NFCe, CFeSatSendAndACancellationTheSatRefuses) {
    // The SAT service uses the same kind of paths as the manager but listens on its own port, so
    // the replies go to the other fake.
    sat.Responde("/ManagerAPIWeb/nfce/envia", {SatServiceFake::Envio("1", "CFe" + kChave, "06000", "Emitido")});
    sat.Responde("/ManagerAPIWeb/nfce/consultaoffline",
                 {SatServiceFake::Consulta("CFe" + kChave, "06000", "2026-01-05", "09:00:00", "77", "Emitido")});
    TRetornoManager r = tela->EnviarCFeSAT(42, fitaPdv, Forma(), TeCFE);
    EXPECT_EQ(r.situacao, "A");
    EXPECT_EQ(Coluna("SITUACAO"), "A");
    EXPECT_EQ(CorDe("      Autorizado o uso da CFe"), clGreen);
    EXPECT_TRUE(Tem("   Término do Envio da CFe ao SAT"));

    sat.Responde("/ManagerAPIWeb/nfce/cancela", {SatServiceFake::Cancelamento("1", "07007", "Prazo excedido")});
    tela->CancelarCFe(42, "CFe" + kChave, "Desistiu", fitaPdv, "caixa", TeCFE);
    // The refusal leaves the coupon authorised and without a cancellation reason.
    EXPECT_EQ(Coluna("SITUACAO"), "A");
    EXPECT_EQ(Coluna("CANCELAMENTO_MOTIVO"), "");
    EXPECT_EQ(sat.UltimoTexto("/ManagerAPIWeb/nfce/cancela"), "chavenota=CFe" + kChave);

    // Unknown to the SAT while in processing: back to typing and sent again.
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET SITUACAO = 'P'");
    // The first reply makes the coupon unknown, which triggers the new send; the second confirms
    // that send.
    sat.Responde("/ManagerAPIWeb/nfce/consultaoffline",
                 {"Nenhum registro foi encontrado",
                  SatServiceFake::Consulta("CFe" + kChave, "06000", "2026-01-05", "09:00:00", "77", "Emitido")});
    EXPECT_TRUE(tela->ReenviarCFe(42, fitaPdv, Forma(), "caixa", TeCFE));
    // One request comes from the first send of this test and one from the repeat.
    EXPECT_EQ(sat.Pedidos("/ManagerAPIWeb/nfce/envia").size(), 2u);
}

TEST_F(NFCe, EMailAndTheAuthorisedXml) {
    // Without an address the call does nothing and leaves no line on the tape.
    tela->EnviarEmailNFCe(42, "", kChave, fitaPdv, teNFCE);
    EXPECT_EQ(fitaPdv->Lines()->Count(), 0);
    manager.Responde("/ManagerAPIWeb/nfce/email", {"OK|E-mail enviado"});
    tela->EnviarEmailNFCe(42, "jose@mail.com", kChave, fitaPdv, teNFCE);
    auto p = manager.Pedidos("/ManagerAPIWeb/nfce/email");
    ASSERT_EQ(p.size(), 1u);
    // The body is encoded on the wire, so it is decoded before being compared.
    EXPECT_EQ(ManagerServiceFake::Decodifica(p[0].corpo), "EmailDestinatario=jose@mail.com\r\nChaveNota=" + kChave + "\r\n");
    EXPECT_TRUE(Tem("      E-mail enviado para: jose@mail.com"));

    manager.Responde("/ManagerAPIWeb/nfce/consulta", {"<![CDATA[<nfeProc><NFe/></nfeProc>]]>"});
    const std::string arquivo = PastaTemporaria() + kChave + ".xml";
    // A file left by an earlier run would make the existence check below pass by itself.
    DeleteFile(arquivo);
    // Answering no keeps the test from opening a viewer.
    ui.ExpectMessage("Deseja visualizar o arquivo XML referente ao cupom nº 42?").Type(mtConfirmation).Answer(mrNo);
    tela->RecuperarXMLNFCe(kChave, fitaPdv, 42, teNFCE);
    EXPECT_TRUE(FileExists(arquivo));
    EXPECT_TRUE(Tem("      Arquivo xml gerado em: " + arquivo));
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/nfce/consulta")[0].Campo("Filtro"), "chave=" + kChave + " and situacao=AUTORIZADA");
    DeleteFile(arquivo);
}

TEST_F(NFCe, TheNFeOfACouponGoesThroughTheNFePaths) {
    // The coupon's own number stays 42, so finding 900 in the file shows that the document number
    // is the one used for an NF-e.
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET TIPO_NOTA = 'NFE', NUMERO_DOCUMENTO = 900");
    manager.Responde("/ManagerAPIWeb/nfe/envia", {"OK"});
    manager.Responde("/ManagerAPIWeb/nfe/consulta", {Linha("Autorizada", "Autorizado o uso da NF-e")});
    // The reply holds no address to fetch, and the send must still count as done.
    manager.Responde("/ManagerAPIWeb/nfe/imprime", {"sem endereço"});
    tela->RichProgresso->Lines()->Add("de antes");
    EXPECT_TRUE(tela->EnviarNFCe(42, fitaPdv, Forma(), TeNFE));
    EXPECT_EQ(Coluna("SITUACAO"), "A");
    // The send clears the screen's own progress box, where a line was left beforehand, and writes
    // its lines to the tape passed in.
    EXPECT_EQ(tela->RichProgresso->Lines()->Count(), 0);
    const std::string arquivo = manager.Pedidos("/ManagerAPIWeb/nfe/envia")[0].Campo("arquivo");
    EXPECT_NE(arquivo.find("\r\nID_A03=NFE" + kChave + "\r\n"), std::string::npos);
    EXPECT_NE(arquivo.find("\r\nNNF_B08=900\r\n"), std::string::npos);
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/nfe/consulta")[0].Campo("Visao"), "TspdNFe");
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/nfe/imprime")[0].consulta, "chavenota=" + kChave + "&url=1&ModoImpressao=PDF");
    EXPECT_TRUE(Tem("   Início do Envio da NFe a SEFAZ"));
    EXPECT_EQ(CorDe("      Autorizado o uso da NFe"), clGreen);
    try {
        // The second field marks the rejection, in any case of letters, and the third becomes the
        // message.
        tela->VerificaRejeicaoManager("539|ReJeiCaO|Duplicidade de chave");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Duplicidade de chave");
    }
    // A registered event is not a rejection; an exception here would fail the test.
    tela->VerificaRejeicaoManager("135|Evento registrado|ok");
}

TEST_F(NFCe, TheInProcessScreenSendsCouponsThroughTheServiceButNoCFe) {
    // The native screen has its own settings and controls, so it is configured separately; the
    // fixture's tela takes no part.
    std::unique_ptr<TF_eDoc_Nativo, TComponentFree> nativo(new TF_eDoc_Nativo(nullptr));
    TRichEdit* f = new TRichEdit(nativo.get());
    nativo->setarParametrosEDocNFCe(1, tcDBE, 4, oePDV);
    manager.Responde("/ManagerAPIWeb/nfce/envia", {"OK"});
    manager.Responde("/ManagerAPIWeb/nfce/consulta", {Linha("Autorizada", "Autorizado")});
    EXPECT_TRUE(nativo->EnviarNFCe(42, f, Forma(), teNFCE));
    EXPECT_EQ(Coluna("SITUACAO"), "A");
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET SITUACAO = 'D'");
    // For a CF-e this screen returns an empty result: no request reaches the SAT and the coupon
    // stays in typing.
    EXPECT_EQ(nativo->EnviarCFeSAT(42, f, Forma(), TeCFE).situacao, "");
    EXPECT_TRUE(sat.Pedidos().empty());
    EXPECT_EQ(Coluna("SITUACAO"), "D");
}

// The point-of-sale side turns its emission type into the service's NFC-e mode and sets the NF-e
// mode by its description; a refused change is shown, never raised.
TEST_F(NFCe, ThePointOfSaleSideSetsTheServicesModes) {
    // Type 2 has no mode at the service, and the request is still sent with an empty value.
    for (auto [tipo, modo] : std::vector<std::pair<std::string, std::string>>{
             {"1", "modo=1"}, {"5", "modo=FSDA"}, {"9", "modo=10"}, {"2", "modo="}}) {
        manager.Limpa();
        tela->SetarModoManagerNFCe(tipo);
        auto p = manager.Pedidos("/ManagerAPIWeb/nfce/modo");
        ASSERT_EQ(p.size(), 1u) << tipo;
        EXPECT_EQ(p[0].consulta, modo) << tipo;
    }
    manager.Limpa();
    ui.ExpectMessage("Modo de Emissão alterado com sucesso para Contingência FS-DA\r").Type(mtInformation);
    tela->AlterarModoNFeParametros("FS-DA");
    ui.ExpectMessage("Modo de Emissão alterado com sucesso para Normal").Type(mtInformation);
    tela->AlterarModoNFeParametros("Normal");
    tela->AlterarModoNFeParametros("");
    auto p = manager.Pedidos("/ManagerAPIWeb/nfe/modo");
    // There were three calls but two requests, since an empty description is ignored.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].consulta, "Modo=FSDA");
    EXPECT_EQ(p[1].consulta, "Modo=Normal");
    manager.Status("/ManagerAPIWeb/nfe/modo", 500);
    manager.Status("/ManagerAPIWeb/nfce/modo", 500);
    // Only the start of the message is fixed here; what follows depends on how the failed request
    // is described.
    ui.ExpectMessage("Problemas ao alterar Modo!\r").Containing().Type(mtError);
    tela->AlterarModoNFeParametros("EPEC");
    ui.ExpectMessage("Problemas ao alterar Modo!\r").Containing().Type(mtError);
    tela->SetarModoManagerNFCe("9");
}

// The NF-e status of the point-of-sale side: EPEC and SVC-AN are both mode 4, the service states
// start 13 characters past their marks; an expired certificate gives no text and shows the
// screen's warning.
TEST_F(NFCe, TheNFeStatusOfThePointOfSaleSide) {
    // The filler 0123456789ABC is exactly 13 characters long, so a cut one place off would leave a
    // C or lose the first letter of the state.
    auto status = [](const std::string& modo) {
        return "[Status]\r\nAMBIENTE=2 - Homologação|MODOATUAL=" + modo +
               "|SCAN=0123456789ABCInativo NORMAL=0123456789ABCEm operação [Estatística]";
    };
    for (auto [modo, codigo] : std::vector<std::pair<std::string, int>>{
             {"Normal", 0}, {"FS", 1}, {"DPEC", 2}, {"SCAN", 3}, {"SVCAN", 4}, {"EPEC", 4}, {"SVCRS", 5}}) {
        TStatusNFCe s = tela->ValidarStatusNFeParametros(status(modo));
        EXPECT_EQ(s.Modo, codigo) << modo;
        EXPECT_EQ(s.Ambiente, "2 - Homologação");
        EXPECT_EQ(s.SitScan, "Inativo");
        EXPECT_EQ(s.SitSefaz, "Em operação");
    }
    // Served in turn: the first query reads a normal status and the second meets the expired
    // certificate.
    manager.Responde("/ManagerAPIWeb/nfe/status", {status("EPEC"), "Certificado vencido em 01/01/2026 00:00:00"});
    EXPECT_EQ(tela->ConsultarStatusNFe(fitaPdv).Modo, 4);
    EXPECT_EQ(tela->ConsultarStatusNFeParametros(), "");
    EXPECT_TRUE(tela->pnlStatusComunicacaoManager->Visible());
    EXPECT_EQ(tela->MemoMensagemFalhaComunicacao->Lines()->Text(), "Atenção! Certificado vencido em 01/01/2026 00:00:00\r\n");
}

// The emission type of the company's active terminals and one log row per active online
// terminal; only the terminal that made the change keeps the reason as typed.
TEST_F(NFCe, TheTerminalsEmissionTypeAndItsLog) {
    // SetUp's terminal has neither value, and without them it would not count as an active online
    // terminal.
    erp.Exec("UPDATE KODRU_PDV.PDV SET ATIVO = 1, MODO_INTEGRACAO = 'ONLINE'");
    auto terminal = [&](int seq, int empresa, int ativo, const std::string& modo, const Variant& contingencia = Variant()) {
        erp.Insert("KODRU_PDV.PDV", {{"SEQUENCIAL_PDV", seq}, {"CODIGO_EMPRESA", empresa}, {"ATIVO", ativo},
                                     {"MODO_INTEGRACAO", modo}, {"CONTINGENCIA_DATA", contingencia}});
    };
    // Terminals 5 and 6 qualify, with and without a contingency date of their own; 7 is inactive,
    // 8 belongs to another company and 9 is offline.
    terminal(5, 1, 1, "ONLINE", EncodeDateTime(2026, 1, 5, 7, 0, 0, 0));
    terminal(6, 1, 1, "ONLINE");
    terminal(7, 1, 0, "ONLINE");
    terminal(8, 2, 1, "ONLINE");
    terminal(9, 1, 1, "OFFLINE");
    // Fits the column as typed, but with the 43 characters of the prefix it reaches 283 and has to
    // be cut to 256.
    const std::string motivo(240, 'x');
    tela->InserirLogTipoEmissao(4, 9, 12, 1, motivo, "CAIXA1", "OFFLINE", tcDBE);
    auto log = [&](const std::string& coluna, int seq) {
        return VarToStr(erp.Value("SELECT " + coluna + " FROM KODRU_PDV.PDV_LOG_TIPO_EMISSAO WHERE SEQUENCIAL_PDV = " +
                                  std::to_string(seq)));
    };
    // Terminals 4, 5 and 6 give three rows with three different ids, and their numbers add up to
    // 15.
    EXPECT_EQ(VarToStr(erp.Value("SELECT COUNT(DISTINCT ID_PDV_LOG_TIPO_EMISSAO) || '/' || COUNT(*) || '/' || "
                                 "SUM(SEQUENCIAL_PDV) FROM KODRU_PDV.PDV_LOG_TIPO_EMISSAO")),
              "3/3/15");
    EXPECT_EQ(log("MOTIVO", 4), motivo);
    const std::string outros = ("Tipo Emissão Alterado pelo PDV:  4 Motivo: " + motivo);
    // The database makes the cut so that it counts characters; a cut in C++ would count bytes, and
    // an accented letter can take more than one.
    EXPECT_EQ(log("MOTIVO", 6), VarToStr(erp.Value("SELECT SUBSTR('" + outros + "', 1, 256) FROM DUAL")));
    EXPECT_EQ(log("LENGTH(MOTIVO)", 6), "256");
    EXPECT_EQ(log("TIPO_EMISSAO || USUARIO || ID_USUARIO || CONTINGENCIA_FORMA", 5), "9CAIXA112OFFLINE");
    // The row takes the terminal's own contingency date when it has one; terminal 6 has none and
    // gets the current date.
    EXPECT_EQ(log("TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI')", 5), "05/01/2026 07:00");
    EXPECT_EQ(log("CASE WHEN DATA >= TRUNC(SYSDATE) THEN 'hoje' END", 6), "hoje");

    tela->AtualizarTipoEmissaoPDVs("9", tcDBE, 1, "Sem internet", EncodeDateTime(2026, 1, 5, 8, 30, 0, 0));
    // Joins type, contingency date and reason for terminals 4 to 9, so an untouched terminal shows
    // as two bare colons.
    auto terminais = [&] {
        std::string t;
        for (int seq = 4; seq <= 9; ++seq)
            t += VarToStr(erp.Value("SELECT TIPO_EMISSAO || ':' || TO_CHAR(CONTINGENCIA_DATA, 'DD/MM/YYYY HH24:MI:SS') || "
                                    "':' || CONTINGENCIA_MOTIVO FROM KODRU_PDV.PDV WHERE SEQUENCIAL_PDV = " +
                                    std::to_string(seq))) +
                 (seq < 9 ? "," : "");
        return t;
    };
    // Unlike the log, the update also reaches offline terminal 9; inactive 7 and the other
    // company's 8 stay empty.
    EXPECT_EQ(terminais(),
              "9:05/01/2026 08:30:00:Sem internet,9:05/01/2026 08:30:00:Sem internet,"
              "9:05/01/2026 08:30:00:Sem internet,::,::,9:05/01/2026 08:30:00:Sem internet");
    // Going back to normal with an empty reason and a zero date clears both columns instead of
    // storing 30/12/1899.
    tela->AtualizarTipoEmissaoPDVs("1", tcBDE, 1, "", TDateTime(0));
    EXPECT_EQ(terminais(), "1::,1::,1::,::,::,1::");
}

// The database's date and time on the point-of-sale connection; without that connection
// fDataServidor gives its own error and ServerDate the connection's.
TEST_F(NFCe, TheServersDateOnThePointOfSaleConnection) {
    const TDateTime agora = tela->fDataServidor();
    // Only the day is compared, because the two clock readings are taken at different moments.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", agora), VarToStr(erp.Value("SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY') FROM DUAL")));
    // Both the handle and the name are taken away, so a lookup by ConexaoPDV finds no database.
    pdv.SetHandle(nullptr);
    pdv.SetDatabaseName("OutraConexao");
    try {
        tela->fDataServidor();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Erro ao buscar a Data Servidor");
    }
    try {
        tela->ServerDate();
        FAIL();
    } catch (const std::exception& e) {
        // The error's class and text belong to the connection layer, so the test only requires
        // that it differs from fDataServidor's own message.
        EXPECT_NE(std::string(e.what()), "Erro ao buscar a Data Servidor");
    }
    // Restores the connection before TearDown destroys the screen.
    pdv.SetDatabaseName(ConexaoPDV);
    pdv.SetHandle(sessionPdv.get());
}

}  // namespace
