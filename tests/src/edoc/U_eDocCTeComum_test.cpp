// The endorsement outcomes as both managers record them (insurance row, trip-order insurance,
// MDF-e endorsement list, log lines), and the cancelled CT-e whose endorsement cancellation is
// still pending.

#include "src/edoc/U_eDocCTeComum.h"
#include "src/edoc/U_eDocComum.h"
#include "src/edoc/U_eDocRomaneio.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "tests/support/ErpDb.h"

namespace {

class CTeComum : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    std::vector<std::string> log;

    void SetUp() override {
        // The two insurers differ only in the switch for sending pending endorsements. The limit
        // of 5 days is the same, so a difference between them in the tests comes from the switch.
        erp.Insert("KODRU_FIS.SEGURADORA", {{"ID_SEGURADORA", 1}, {"BO_ENVIAR_AVERBACAO_PENDENTE", 1}, {"NUMERO_DIA_ENVIO", 5}});
        erp.Insert("KODRU_FIS.SEGURADORA", {{"ID_SEGURADORA", 2}, {"BO_ENVIAR_AVERBACAO_PENDENTE", 0}, {"NUMERO_DIA_ENVIO", 5}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }
    // Adds a CT-e and its insurance row under the same id. The document number is ten times the
    // id, so CT-e 1 shows as 10 in the log. The issue date goes back by whole days, since a date
    // counts days as units.
    void CTe(int id, const std::string& situacao, int seguradora, const Variant& averbacao, double diasAtras = 0) {
        erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", id}, {"SITUACAO", situacao}, {"NUMERO_DOCUMENTO", id * 10},
                                     {"DATA_EMISSAO", Date() - diasAtras}});
        erp.Insert("KODRU_FIS.CTE_SEGURO", {{"ID_CTE_SEGURO", id}, {"ID_CTE", id}, {"ID_SEGURADORA", seguradora},
                                            {"RESPONSAVEL_SEGURO", 4}, {"SITUACAO_AVERBACAO", averbacao},
                                            {"XML_RETORNO_AVERBACAO", "<r/>"}});
    }
    // Gives status and number as one text, with a dash for null, so "P/-" means pending without an
    // endorsement number and "-/-" means the row was not touched.
    std::string Seguro(int id) {
        return erp.Value("SELECT NVL(SITUACAO_AVERBACAO, '-') || '/' || NVL(NUMERO_AVERBACAO, '-') FROM KODRU_FIS.CTE_SEGURO "
                         "WHERE ID_CTE = " + std::to_string(id))
            .AsString();
    }
    // Runs one CT-e through the recording as a manager does: the id goes into the selection list
    // under key 1, and the query picks its rows from that list. The list is cleared first, or an
    // id from an earlier call would be processed again.
    void Processa(int id, const TXMLAverbacao& a) {
        LimpaClausulaIn(1);
        InsereClausulaIn(1, Variant(id));
        std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText("SELECT id_cte, situacao, numero_documento FROM kodru_fis.cte "
                       "WHERE id_cte IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1)");
        q->Open();
        // Two callbacks take the place of the surroundings: the first collects the log lines, the
        // second returns the prepared answer where a real caller would ask the insurer. No network
        // is involved.
        edoc_cte::ProcessarAverbacaoCTe(q.get(), [this](const std::string& t, TColor) { log.push_back(t); },
                                        [&](unsigned char, double) { return a; });
    }
};

// The document number 77 differs on purpose from the CT-e's own number, so a log line shows which
// of the two it was built from.
TXMLAverbacao Retorno(TTipoRetorno tipo, const std::string& codigo = "", const std::string& data = "2026-12-17") {
    TXMLAverbacao a;
    a.tipoRetorno = tipo;
    a.NumDoc = "77";
    a.ProtocoloAverbacao = "PR1";
    a.DataAverbacao = data;
    a.HoraAverbacao = "10:11:12";
    a.CodigoErro = codigo;
    a.DescCompletaErro = "Falha";
    a.XML = "<Response/>";
    return a;
}

TEST_F(CTeComum, EachOutcomeIsRecordedAndLogged) {
    // The CT-e's situation decides what a positive reply means: for A it records an endorsement,
    // for C the cancellation of one. A test reply counts like a real one. Error 920 marks the row
    // as pending and logs the CT-e's own number, 10, while error 001 leaves the row alone and logs
    // the reply's 77. Without a web service nothing is written or logged.
    struct Caso {
        TTipoRetorno tipo;
        std::string codigo, situacaoCTe, seguro, linha;
    } casos[] = {
        {trAverbado, "", "A", "A/PR1", "Averbação Seguro. CTe 77 Averbado com Sucesso! Protocolo Averbação: PR1"},
        {trTeste, "", "A", "A/PR1", "Averbação Seguro. CTe 77 Averbado com Sucesso! Protocolo Averbação: PR1"},
        {trAverbado, "", "C", "C/PR1", "Averbação Seguro. CTe 77 Cancelamento Averbação com Sucesso! Protocolo Averbação: PR1"},
        {trErroAverbacao, "920", "A", "P/-", "Averbação Seguro. CTe 10. Erro: 920 | Falha"},
        {trErroAverbacao, "001", "A", "-/-", "Averbação Seguro. CTe 77. Erro: 001 | Falha"},
        {trNaoUtilizaWebService, "", "A", "-/-", ""},
    };
    for (const Caso& c : casos) {
        // Every case inserts id 1 again, so both tables are emptied first.
        erp.Exec("DELETE FROM KODRU_FIS.CTE");
        erp.Exec("DELETE FROM KODRU_FIS.CTE_SEGURO");
        CTe(1, c.situacaoCTe, 1, Variant::Null());
        log.clear();
        Processa(1, Retorno(c.tipo, c.codigo));
        EXPECT_EQ(Seguro(1), c.seguro) << c.linha;
        // Calling back() on an empty vector is undefined, and the case without a web service logs
        // nothing, hence the check for empty.
        EXPECT_EQ(log.empty() ? std::string() : log.back(), c.linha);
    }
    // the insurer's year-month-day date, read as the statement's day/month/year
    erp.Exec("DELETE FROM KODRU_FIS.CTE");
    erp.Exec("DELETE FROM KODRU_FIS.CTE_SEGURO");
    CTe(1, "C", 1, Variant::Null());
    // Day 17 cannot be taken for a month, so a date read in the wrong order would fail instead of
    // quietly storing another day.
    Processa(1, Retorno(trAverbado));
    EXPECT_EQ(erp.Value("SELECT TO_CHAR(DATA_CANCELAMENTO, 'DD/MM/YYYY HH24:MI:SS') FROM KODRU_FIS.CTE_SEGURO").AsString(),
              "17/12/2026 10:11:12");
}

TEST_F(CTeComum, EndorsementReachesTheTripOrderAndTheManifestOnceAndItsCancellationRemovesIt) {
    CTe(1, "A", 1, Variant::Null());
    erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", 5}, {"ID_CTE", 1}});
    // The trip order has a row for each insurer, but the CT-e is insured with insurer 1. The
    // number must reach that row and leave the other null, so the update has to match the insurer
    // as well as the trip order.
    erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO_SEGURO", {{"ID_CTE_VIAGEM_PEDIDO_SEGURO", 1}, {"ID_CTE_VIAGEM_PEDIDO", 5}, {"ID_SEGURADORA", 1}});
    erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO_SEGURO", {{"ID_CTE_VIAGEM_PEDIDO_SEGURO", 2}, {"ID_CTE_VIAGEM_PEDIDO", 5}, {"ID_SEGURADORA", 2}});
    erp.Insert("KODRU_FIS.MDFE_DOCUMENTO", {{"ID_MDFE_DOCUMENTO", 1}, {"ID_MDFE", 8}, {"ID_CTE", 1}});
    erp.Insert("KODRU_FIS.MDFE_SEGURO", {{"ID_MDFE_SEGURO", 3}, {"ID_MDFE", 8}});
    Processa(1, Retorno(trAverbado));
    // The same reply a second time must not add a second line to the manifest's endorsement list,
    // which the count of 1 below checks.
    Processa(1, Retorno(trAverbado));
    EXPECT_EQ(erp.Value("SELECT NUMERO_AVERBACAO FROM KODRU_FIS.CTE_VIAGEM_PEDIDO_SEGURO WHERE ID_SEGURADORA = 1").AsString(), "PR1");
    EXPECT_TRUE(erp.Value("SELECT NUMERO_AVERBACAO FROM KODRU_FIS.CTE_VIAGEM_PEDIDO_SEGURO WHERE ID_SEGURADORA = 2").IsNull());
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.MDFE_SEGURO_AVERBACAO WHERE NUMERO_AVERBACAO = 'PR1'").AsInteger(), 1);
    erp.Exec("UPDATE KODRU_FIS.CTE SET SITUACAO = 'C'");
    // The reply is unchanged; the CT-e's situation is now C, so the same call takes the
    // endorsement off the manifest instead of adding it.
    Processa(1, Retorno(trAverbado));
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.MDFE_SEGURO_AVERBACAO").AsInteger(), 0);
}

TEST_F(CTeComum, PendingCancellationsWithinTheInsurersDays) {
    // Just this row meets every condition: cancelled, still pending, 3 days old against a limit of
    // 5, and with an insurer whose switch is on. Each row after it breaks one of them, so a
    // dropped condition would raise the count.
    CTe(1, "C", 1, "P", 3);   // pending, recent, insurer asks for it
    CTe(2, "C", 1, "P", 9);   // too old
    CTe(3, "C", 2, "P", 1);   // insurer does not ask
    CTe(4, "A", 1, "P", 1);   // not cancelled
    CTe(5, "C", 1, "C", 1);   // already cancelled at the insurer
    edoc_cte::SelecionarCTeAverbacaoPendente();
    // The selection list keeps its rows per session, so the ids are invisible from here. They have
    // to be read through a query on Data_Base, the session in which the selection ran.
    EXPECT_EQ(erp.Rows("SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 1").size(), 0u);  // owner's session: none
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText("SELECT numero FROM kodru.clausula_in WHERE chave = 1");
    q->Open();
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("NUMERO")->AsInteger(), 1);
}

}  // namespace

namespace {

// A separate fixture because the selection check shows a message box, which needs the UI test base
// to catch it. The base must be set up before anything else.
class CTeSelecao : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    void SetUp() override {
        UiTest::SetUp();
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }
};

// On a load with trip CT-es a CT-e is sent only once the exit note it carries is authorised.
TEST_F(CTeSelecao, ALoadsTripCTeWaitsForItsNoteToBeAuthorised) {
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 10}, {"SITUACAO", "A"}, {"NUMERO_DOCUMENTO", 123}});
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 11}, {"SITUACAO", "D"}, {"NUMERO_DOCUMENTO", 124}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 500}, {"ID_NOTA_FISCAL", 10}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 501}, {"ID_NOTA_FISCAL", 11}});
    LimpaClausulaIn(1);
    // The expression 499 + id ties CT-e 1 to note 500, which is authorised, and CT-e 2 to note
    // 501, which is not. CT-e 3 gets no trip order and so has no note at all. All three are
    // otherwise ready to send, so the note is the one thing that can hold them back.
    for (int id : {1, 2, 3}) {
        erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", id}, {"SITUACAO", "D"}, {"FECHADO", 1}, {"NUMERO_DOCUMENTO", id * 10}});
        if (id < 3)
            erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", id}, {"ID_CTE", id},
                                                       {"SEQUENCIAL_NOTA_SAIDA", 499 + id}});
        InsereClausulaIn(1, Variant(id));
    }
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText("SELECT id_cte, situacao, numero_documento FROM kodru_fis.cte "
                   "WHERE id_cte IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1)");
    q->Open();
    // the CT-e of the note in typing and the one without a note
    ui.ExpectMessage("Atenção! O(s) CTe(s) possuem NFe(s) que ainda não foram Autorizadas!\rVerifique: \rCTe 20 - NFe 124,"
                     "CTe 30 - NFe ")
        .Type(mtWarning);
    // A CT-e without a note is refused like one whose note is unauthorised, and its number after
    // NFe is left blank. A single bad entry makes the answer false for the whole selection,
    // although CT-e 10 is in order.
    EXPECT_FALSE(edoc_cte::ValidarSelecaoCTe(q.get(), "E", 1, "", true));
    // outside a load, and for the resolve, the notes are not looked at
    EXPECT_TRUE(edoc_cte::ValidarSelecaoCTe(q.get(), "E", 1, "", false));
    erp.Exec("UPDATE KODRU_FIS.CTE SET SITUACAO = 'P'");
    EXPECT_TRUE(edoc_cte::ValidarSelecaoCTe(q.get(), "R", 1, "", true));
}

}  // namespace

namespace {

// The selected CT-e of both screens carries its exit note (through the trip order), the entity
// the e-mail goes to by the payer's role, its freight letter and whether it was printed, and the
// company's switch for CT-e imported from third parties. The undo check reads the exit note's
// invoiced order, not the CT-e's own id.
TEST_F(CTeComum, TheSelectedCTeCarriesItsExitNoteFreightLetterAndPayer) {
    erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"CTE_IMPORTADO_TERCEIRO", 1}});
    // Sender 11 and recipient 14 differ so that the entity chosen for the e-mail shows how the
    // payer's role was read.
    erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", 7}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "A"}, {"NUMERO_DOCUMENTO", 70},
                                 {"TOMADOR_PAPEL", 3}, {"ID_ENTIDADE_REMETENTE", 11}, {"ID_ENTIDADE_DESTINATARIO", 14},
                                 {"ID_CTE_VIAGEM_PEDIDO", 5}});
    erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", 5}, {"ID_CTE", 7}, {"SEQUENCIAL_NOTA_SAIDA", 300}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 300}, {"ID_NOTA_FISCAL", 900}, {"SEQUENCIAL_PEDIDO_FATURADO", 44}});
    // The letter and its issue are two rows: the first supplies the number 60, and the second is
    // what makes the CT-e count as printed.
    erp.Insert("KODRU_FIS.CTE_CARTA_FRETE", {{"SEQUENCIAL_CARTA_FRETE", 60}, {"ID_CTE", 7}});
    erp.Insert("KODRU_FIS.CTE_CARTA_FRETE_EMISSAO", {{"ID_CTE_CARTA_FRETE_EMISSAO", 1}, {"ID_CTE_CARTA_FRETE", 60}});
    LimpaClausulaIn(1);
    InsereClausulaIn(1, Variant(7));
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(edoc_comum::SqlCTeSelecionado(""));
    q->Open();
    // One CT-e must stay one row, although the statement brings in the trip order, the note, the
    // freight letter and the parameters.
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("ID_NOTA_FISCAL")->AsInteger(), 900);
    EXPECT_EQ(q->FieldByName("ID_ENTIDADE_EMAIL")->AsInteger(), 14);  // role 3: the recipient
    EXPECT_EQ(q->FieldByName("SEQUENCIAL_CARTA_FRETE")->AsInteger(), 60);
    EXPECT_EQ(q->FieldByName("IMPRESSA")->AsInteger(), 1);
    EXPECT_EQ(q->FieldByName("CTE_IMPORTADO_TERCEIRO")->AsInteger(), 1);
    // authorised, not imported, but its exit note's order is invoiced: the undo goes on
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET CTE_IMPORTADO_TERCEIRO = 0");
    // An open query keeps the rows it has read, so it is closed and opened again to pick up the
    // changed switch.
    q->Close();
    q->Open();
    EXPECT_EQ(q->FieldByName("CTE_IMPORTADO_TERCEIRO")->AsInteger(), 0);
    EXPECT_NO_THROW(edoc_romaneio::VerificaSelecaoFaturamento(q.get(), false, true));
}

}  // namespace
