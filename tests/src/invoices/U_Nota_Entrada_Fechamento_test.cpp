// Closing, reopening, writing off and handing over an inbound invoice through the editor: the
// status the database's divergences lead to, the tax authority's word on the key, the refusals
// of a reopen, the unattended close of the XML import and what a failed save leaves behind.

#include "src/invoices/U_Nota_Entrada_Fechamento.h"

#include "src/invoices/FechaNotaEntrada.h"

#include <algorithm>
#include <map>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/data/StatementWatch.h"
#include "platform/ui/cxGrid.h"
#include "src/core/U_Login_Confirmacao.h"
#include "src/core/U_Preview.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"
#include "tests/support/fakes/SefazFake.h"

using namespace vs::ui;
using Editor = TF_Nota_Entrada_Detalhe_Novo;
using vs::test::EsperaLegendas;
using vs::test::Row;

namespace {

// The invoices, the stored authority status and the documents published on the fake meet through
// this key. The message below spells it out again, so the two have to change together.
const char* const kChave = "35240312345678000190550010000012341000012345";
const char* const kCancelada =
    "Nota de Entrada 1234, Chave de Acesso 35240312345678000190550010000012341000012345 não pode ser fechada, pois "
    "encontra-se com a situação na sefaz de CANCELADA!";

// The tests store their invoice with Nota and Divergencia, reach the editor through NoEditor and
// read the outcome with Coluna. An assertion on SITUACAO therefore holds for the saved row and not
// merely for the screen.
class Fechamento : public vs::test::NotaEntradaEditorTest {
protected:
    void SetUp() override {
        NotaEntradaEditorTest::SetUp();
        // The list's update object as far as closing writes.
        auto* u = static_cast<TUpdateSQL*>(lista->FindComponent("Upd_Nota_Entrada"));
        // The extra assignments are spliced in front of the WHERE of the update statement; without
        // them the write-off's user, date, justification and reimbursement would not be saved by
        // this update object. The text must contain " WHERE", because insert throws when find
        // returns npos.
        std::string m = u->ModifySQL.Text();
        m.insert(m.find(" WHERE"), ", USUARIO_BAIXA_DIVERGENCIA = :USUARIO_BAIXA_DIVERGENCIA, DATA_BAIXA_DIVERGENCIA = "
                                   ":DATA_BAIXA_DIVERGENCIA, JUSTIFICATIVA_BAIXA_DIVERGEN = :JUSTIFICATIVA_BAIXA_DIVERGEN, "
                                   "VALOR_RESSARCIMENTO = :VALOR_RESSARCIMENTO");
        u->ModifySQL.SetText(m);
        // The editor reaches the closing part through these two callbacks. They capture the
        // fixture and look Fechamento up when called, so they are valid only while the fixture and
        // its editor exist.
        f->Verifica_Divergencia = [this] { f->Fechamento->Verifica_Divergencia(); };
        f->b_conferir_notaClick = [this] { f->Fechamento->b_conferir_notaClick(); };
    }
    // A stored invoice without items, so the validation itself finds nothing.
    double Nota(const Row& extra = {}) {
        // Extra pairs go after the two zero totals, so a column can occur twice in the row. Tests
        // that pass their own total, such as VALOR_TOTAL 1000, rely on the later pair winning.
        Row r{{"TOTAL_PRODUTOS", 0.0}, {"VALOR_TOTAL", 0.0}};
        r.insert(r.end(), extra.begin(), extra.end());
        return NotaGravada(r);
    }
    void Divergencia(double nota, const std::string& tipo, const std::string& situacao, const std::string& tipoDiv = "XX") {
        // In these tests type O is a mandatory divergence and A a warning, while situation P is
        // pending and R resolved. The last argument matters for one check only: RF marks a
        // physical reception divergence, and the default stands for an ordinary one.
        erp.Exec("INSERT INTO KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA (ID_NOTA_ENTRADA_DIVERGENCIA, SEQUENCIAL_NOTA_ENTRADA, DESCRICAO, TIPO, "
                 "SITUACAO, TIPO_DIVERGENCIA) VALUES (KODRU_MAT.SQ_NOTA_ENTRADA_DIVERGENCIA.NEXTVAL, :N, 'Divergência', :T, :S, :K)",
                 {{"N", Variant(nota)}, {"T", Variant(tipo)}, {"S", Variant(situacao)}, {"K", Variant(tipoDiv)}});
    }
    // Opens the editor on the current invoice, runs the body and leaves without saving more.
    void NoEditor(const std::function<void(Editor&)>& corpo) {
        ui.ExpectModal<Editor>([&](Editor& d) {
            corpo(d);
            // The order matters here: cancelling first drops what the body left unsaved, and the
            // status read next decides whether leaving will ask about open divergences. The answer
            // is queued before the click, since the question comes up inside it.
            if (Q_Nota_Entrada->State() == dsEdit || Q_Nota_Entrada->State() == dsInsert) Q_Nota_Entrada->Cancel();
            if (Q_Nota_Entrada->FieldByName("SITUACAO")->AsString() == "D")
                ui.ExpectMessage("Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?").Answer(mrYes);
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Nota_Entrada);
    }
    void Fecha(Editor& d, bool dialogo = false) {
        // The divergence dialog opens during the click, so it has to be queued before. Callers
        // pass true when the invoice still has pending divergences; queuing it for one that closes
        // to F would leave an expectation unmet.
        if (dialogo) ui.ExpectModal<TF_Consulta_Divergencia_Detalhe_Novo>([](TF_Consulta_Divergencia_Detalhe_Novo& c) {
            c.SetModalResult(mrOk);
        });
        user::Click(d.b_conferir_nota);
    }
};

// ---------------------------------------------------------------- D, V, F

TEST_F(Fechamento, StatusFollowsTheOpenDivergences) {
    // One pending mandatory divergence is enough for D, whatever else is there; with warnings
    // alone pending the status is V, and with nothing pending F. The write-off button is enabled
    // for D and V but the menu entry for V alone, so the two are expected separately.
    struct Caso {
        std::vector<std::pair<const char*, const char*>> linhas;  // TIPO, SITUACAO
        const char* situacao;
        const char* legenda;
        bool baixar, menuBaixar;
    } casos[] = {
        {{}, "F", "&Reabrir Nota", false, false},
        {{{"O", "P"}}, "D", "&Fechar Nota", true, false},
        {{{"A", "P"}}, "V", "&Fechar Nota", true, true},
        {{{"O", "R"}}, "F", "&Reabrir Nota", false, false},
        {{{"O", "R"}, {"A", "P"}}, "V", "&Fechar Nota", true, true},
        {{{"O", "P"}, {"A", "P"}}, "D", "&Fechar Nota", true, false},
        {{{"A", "R"}}, "F", "&Reabrir Nota", false, false},
    };
    for (const Caso& c : casos) {
        double k = Nota();
        std::string tipos;
        for (auto [t, s] : c.linhas) Divergencia(k, t, s), tipos += std::string(t) + s + " ";
        SCOPED_TRACE(tipos);
        // An invoice that ends as F has nothing to list and shows no dialog; for D and V the
        // dialog must be expected.
        bool abertas = std::string(c.situacao) != "F";
        NoEditor([&](Editor& d) {
            Fecha(d, abertas);
            EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), c.situacao);
            EXPECT_EQ(d.b_conferir_nota->Caption(), c.legenda);
            EXPECT_EQ(d.b_baixar->Enabled(), c.baixar);
            EXPECT_EQ(d.BaixarDivergncias1->Enabled(), c.menuBaixar);
        });
    }
}

TEST_F(Fechamento, FailedSaveKeepsTheFormerStatusAndRaises) {
    double k = Nota({{"SITUACAO", "V"}, {"JUSTIFICATIVA_BAIXA_DIVERGEN", "antes"}});
    NoEditor([&](Editor& d) {
        int vezes = 0;
        // Only the first commit fails. Later ones pass, so the failure stays with the close under
        // test and does not disturb leaving the editor.
        d.OnCommit = [&](bool) {
            if (vezes++ == 0) throw Exception("ORA-20001: webhook recusado");
        };
        ui.ExpectMessage("ORA-20001: webhook recusado").Containing();
        Fecha(d);
        // Both columns are read from the database: the former V and the old justification must
        // still be there. A save that failed halfway may leave neither the new status nor an
        // emptied justification behind.
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "V");
        EXPECT_EQ(Coluna(k, "JUSTIFICATIVA_BAIXA_DIVERGEN").AsString(), "antes");
        EXPECT_EQ(d.EnviaWebHooks, "N");
        // The record stays in edit after the failure, so what was changed on the screen is not
        // lost without a word. This is also why the question about saving is expected next;
        // answering no leaves the stored row as it was.
        EXPECT_EQ(Q_Nota_Entrada->State(), dsEdit);
        ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    });
}

// ---------------------------------------------------------------- write-off and analysis

TEST_F(Fechamento, WarningsAreWrittenOffWithAJustificationOnly) {
    double k = Nota();
    Divergencia(k, "A", "P");
    NoEditor([&](Editor& d) {
        // Write-off starts from a validated invoice. This close turns the pending warning into
        // status V, which enables b_baixar for the steps below.
        Fecha(d, true);
        ASSERT_EQ(Coluna(k, "SITUACAO").AsString(), "V");
        // An empty justification is refused by the dialog, which stays open; cancelling writes nothing.
        ui.ExpectModal<TF_Consulta_Divergencia_Baixar>([&](TF_Consulta_Divergencia_Baixar& j) {
            ui.ExpectMessage("Justificativa inválida !").Type(mtError);
            user::Click(j.B_OK);
            EXPECT_EQ(j.ModalResult(), mrNone);
            user::Click(j.B_Cancela);
        });
        user::Click(d.b_baixar);
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "V");
        ui.ExpectModal<TF_Consulta_Divergencia_Baixar>([&](TF_Consulta_Divergencia_Baixar& j) {
            j.Memo1->SetText("Preço negociado com o comprador");
            user::Click(j.B_OK);
        });
        user::Click(d.b_baixar);
        // With its only divergence a warning, the accepted justification takes the invoice from V
        // straight to F without another press of the close button. Text, user and date are stored
        // along with the status.
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "F");
        EXPECT_EQ(Coluna(k, "JUSTIFICATIVA_BAIXA_DIVERGEN").AsString(), "Preço negociado com o comprador");
        EXPECT_EQ(Coluna(k, "USUARIO_BAIXA_DIVERGENCIA").AsString(), erp.User());
        EXPECT_FALSE(Coluna(k, "DATA_BAIXA_DIVERGENCIA").IsNull());
    });
}

TEST_F(Fechamento, WriteOffRefusals) {
    double k = Nota();
    Divergencia(k, "O", "P");
    // The parameter row is created now because a later step switches the write-off permission on
    // with an UPDATE, which would change nothing without a row.
    erp.Insert("KODRU_MAT.PARAMETRO_MATERIAIS", {{"CODIGO_EMPRESA", 1}});
    NoEditor([&](Editor& d) {
        Fecha(d, true);
        ASSERT_EQ(Coluna(k, "SITUACAO").AsString(), "D");
        // The mandatory divergence stops the write-off before any justification is asked for, so
        // no justification dialog is queued here.
        ui.ExpectMessage("É necessário resolver todas as divergências do tipo \"Obrigatório!\"").Type(mtInformation);
        user::Click(d.b_baixar);
        // Reception divergences under stock control 2.
        Divergencia(k, "A", "P", "RF");
        // The mandatory divergence is still pending at this point, yet the message is the one
        // about reception. Under stock control 2 the reception check therefore comes before the
        // mandatory one. The setting returns to 1 afterwards so that the next refusals are
        // reached.
        erp.SetConfig({{"VERSAO_CONTROLE_ESTOQUE", 2}});
        ui.ExpectMessage("Não é possível baixar divergências do tipo Recepção Física.").Type(mtWarning);
        user::Click(d.b_baixar);
        erp.SetConfig({{"VERSAO_CONTROLE_ESTOQUE", 1}});
        // A supervisor who logs in but is not among the users allowed to write off.
        erp.Exec("UPDATE KODRU_MAT.PARAMETRO_MATERIAIS SET PERMITE_BAIXAR_DIVERGENCIA_NE = 1");
        ui.ExpectModal<TF_Login_Confirmacao>([&](TF_Login_Confirmacao& l) {
            // Setting conectou and mrOk plays a login that succeeded, without a real connection.
            // The name carries blanks and lower case so that the comparison with the stored
            // SUPERVISOR has something to normalise.
            l.conectou = true;
            l.Usuario->SetText(" supervisor ");
            l.SetModalResult(mrOk);
        });
        ui.ExpectMessage("ATENÇÃO! Usuário sem permissão para Baixar Divergência!\rVerifique em Parâmetros de Materiais, aba Compras, "
                         "sub-aba Usuários!")
            .Type(mtWarning);
        user::Click(d.b_baixar);
        // Allowed (compared trimmed and in upper case): the workflow mode records a request.
        erp.Insert("KODRU_MAT.PARAMETRO_MATERIAIS_USUARIO_CP", {{"CODIGO_EMPRESA", 1}, {"USUARIO", "SUPERVISOR"}});
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"FORMA_BAIXAR_DIVERGENCIA", 1}});
        // The mandatory divergence becomes a resolved warning, leaving the reception warning as
        // the only pending one. Without this the write-off would again stop at the mandatory check
        // instead of reaching the justification.
        erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA SET SITUACAO = 'R', TIPO = 'A' WHERE TIPO = 'O'");
        ui.ExpectModal<TF_Login_Confirmacao>([&](TF_Login_Confirmacao& l) {
            l.conectou = true;
            l.Usuario->SetText(" supervisor ");
            l.SetModalResult(mrOk);
        });
        ui.ExpectModal<TF_Consulta_Divergencia_Baixar>([&](TF_Consulta_Divergencia_Baixar& j) {
            j.Memo1->SetText("Aguardar aprovação");
            user::Click(j.B_OK);
        });
        user::Click(d.b_baixar);
        // In workflow mode an accepted justification leads to one pending request instead of
        // closing the invoice. Its user is the one connected to the database, not the supervisor
        // who confirmed the login.
        auto pedidos = erp.Rows("SELECT SITUACAO, USUARIO, JUSTIFICATIVA FROM KODRU_MAT.APROVACAO_DIVERGENCIA_WORKFLOW");
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0][0].AsString(), "P");
        EXPECT_EQ(pedidos[0][1].AsString(), erp.User());
        // A pending request locks the editor but for the reopen-divergences button.
        EXPECT_TRUE(d.b_reabrir->Enabled());
        EXPECT_FALSE(d.b_conferir_nota->Enabled());
        EXPECT_FALSE(d.b_baixar->Enabled());
        EXPECT_EQ(d.Fechamento->pnlWorkflow->Visible(), true);
    });
}

TEST_F(Fechamento, SendingToAnalysisAndUndoingRestoresTheStatus) {
    double k = Nota({{"SITUACAO", "V"}});
    Divergencia(k, "A", "P");
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_CONSOLE_DIVERGENCIA", 1}});
    NoEditor([&](Editor& d) {
        user::SelectPage(d.PageControl1, d.TabSheetConferencia);
        user::SelectPage(d.pgcConferencia, d.tbsDivergenciaCompra);
        // (the tab enables it for the purchase-order divergences, which this invoice has none of)
        d.b_EnviarAnalise->SetEnabled(true);
        // The caption tells the two uses of the button apart: it reads Desfazer Envio once the
        // invoice has been sent and goes back after the undo. It is set here so that the first
        // press is a sending.
        d.b_EnviarAnalise->SetCaption("Enviar para Análise");
        ui.ExpectMessage("Confirma o envio das divergências da Nota Fiscal de Entrada para Análise?").Answer(mrYes);
        user::Click(d.b_EnviarAnalise);
        // Sending stores O and keeps the former V in SITUACAO_ANTERIOR. The undo at the end of the
        // test depends on that column to restore the status, so a sending that lost it could not
        // be reversed.
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "O");
        EXPECT_EQ(Coluna(k, "SITUACAO_ANTERIOR").AsString(), "V");
        EXPECT_EQ(d.b_EnviarAnalise->Caption(), "Desfazer Envio");
        // While the invoice is in analysis it cannot be saved and the cost tab is locked. The
        // conference tab has to stay usable, as the button that undoes the sending sits there.
        EXPECT_FALSE(d.B_Grava->Enabled());
        EXPECT_TRUE(d.TabSheetConferencia->Enabled());
        EXPECT_FALSE(d.TabSheetCusto->Enabled());
        // The console acted on a divergence: the sending cannot be undone.
        erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA SET SITUACAO = 'N'");
        ui.ExpectMessage("Deseja \"desfazer\" o envio das divergências da Nota Fiscal de Entrada para Análise?").Answer(mrYes);
        ui.ExpectMessage("É necessário desfazer a Resolução no Console de Divergências Compras Suprimentos antes de Desfazer o Envio!")
            .Type(mtError);
        user::Click(d.b_EnviarAnalise);
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "O");
        // Back at P, the divergence no longer counts as handled by the console and the same press
        // goes through. V returns from SITUACAO_ANTERIOR, which is then emptied so that no old
        // status remains for a later sending.
        erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA SET SITUACAO = 'P'");
        ui.ExpectMessage("Deseja \"desfazer\" o envio das divergências da Nota Fiscal de Entrada para Análise?").Answer(mrYes);
        user::Click(d.b_EnviarAnalise);
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "V");
        EXPECT_TRUE(Coluna(k, "SITUACAO_ANTERIOR").IsNull());
        EXPECT_EQ(d.b_EnviarAnalise->Caption(), "Enviar para Análise");
    });
}

// The sending lives on the purchase-divergence tab: a company without the console never meets it
// (on a new invoice, sending and undoing wrote over the status of the list's current invoice).
TEST_F(Fechamento, SendingToAnalysisIsOfferedOnThePurchaseDivergenceTabOnly) {
    Nota({{"SITUACAO", "V"}});
    for (int console : {0, 1}) {
        SCOPED_TRACE(console);
        // The row is replaced on each pass, so the company has a single parameter row carrying the
        // value under test.
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA_PARAMETROS");
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_CONSOLE_DIVERGENCIA", console}});
        NoEditor([&](Editor& d) {
            // Choosing the page in code is not a user's tab change, so the change handler is
            // called directly to run what opening the tab does.
            d.PageControl1->SetActivePage(d.TabSheetConferencia);
            d.PageControl1Change(d.PageControl1);
            // The button is a child of the tab, so hiding the tab takes the button with it. This
            // is why the parent and the tab's visibility are checked together for both settings.
            EXPECT_EQ(d.b_EnviarAnalise->Parent(), d.tbsDivergenciaCompra);
            EXPECT_EQ(d.tbsDivergenciaCompra->TabVisible(), console == 1);
        });
    }
}

TEST_F(Fechamento, PendingWorkflowRequestLocksTheEditorWhenItOpens) {
    double k = Nota({{"SITUACAO", "V"}});
    Divergencia(k, "A", "P");
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"FORMA_BAIXAR_DIVERGENCIA", 1}});
    erp.Insert("KODRU_MAT.APROVACAO_DIVERGENCIA_WORKFLOW",
               {{"ID_APROVACAO_DIVERG_WORKFLOW", 1}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"SITUACAO", "V"}});
    NoEditor([&](Editor& d) {
        // The lock comes from the stored request alone, with nothing pressed since the editor
        // opened. Saving stays possible, unlike during an analysis; only closing and the way back
        // through b_reabrir differ from the normal state.
        EXPECT_TRUE(d.b_reabrir->Enabled());
        EXPECT_FALSE(d.b_conferir_nota->Enabled());
        EXPECT_TRUE(d.B_Grava->Enabled());
        // Rejected since: the reopen-divergences button validates again and unlocks.
        erp.Exec("UPDATE KODRU_MAT.APROVACAO_DIVERGENCIA_WORKFLOW SET SITUACAO = 'R'");
        // The request was changed in the database behind the open editor, so the handler has to
        // read it again to see the rejection. It then swaps the buttons: b_reabrir goes off,
        // closing and write-off come back.
        user::Click(d.b_reabrir);
        EXPECT_FALSE(d.b_reabrir->Enabled());
        EXPECT_TRUE(d.b_conferir_nota->Enabled());
        EXPECT_TRUE(d.b_baixar->Enabled());
        // The conference tab lists the invoice's divergences.
        d.PageControl1->SetActivePage(d.TabSheetConferencia);
        d.PageControl1Change(d.PageControl1);
        EXPECT_EQ(d.Fechamento->view_Conferencia->ViewData()->RowCount(), 1);
    });
}

// ---------------------------------------------------------------- reopening

TEST_F(Fechamento, ReopenRefusals) {
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 10}, {"DESCRICAO", "Sal"}});
    erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 1}, {"CODIGO_EMPRESA", 1}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 1}, {"CODIGO_PRODUTO", 77}, {"CODIGO_MATERIAL", 10}});
    erp.Insert("KODRU_PCP.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_DATA_BASE_INVENTARIO", 0}});
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET ATUALIZA_ESTOQUE_ENTRADA = 'N'");
    // These inserts give no column list, so their values must follow the tables' column order. The
    // period has to cover the invoice's entry date, otherwise the assessment would not be the one
    // of its period and nothing would be refused.
    const std::string icms = "INSERT INTO KODRU_FIS.APURACAO_ICMS VALUES (1, 1, DATE '2024-03-01', DATE '2024-03-31', DATE '2024-04-10')";
    const std::string pis = "INSERT INTO KODRU_FIS.APURACAO_PIS_COFINS VALUES (1, 1, DATE '2024-03-01', DATE '2024-03-31', DATE '2024-04-10')";
    // The statements in prepara create the one reason for a refusal and those in desfaz remove it,
    // so that a case does not fail with the message of an earlier one. Reasons that lie in the
    // invoice itself, such as its origin, go into nota instead.
    struct Caso {
        const char* nome;
        std::vector<std::string> prepara, desfaz;
        Row nota;
        std::string mensagem;
    } casos[] = {
        {"ICMS", {icms}, {"DELETE FROM KODRU_FIS.APURACAO_ICMS"}, {},
         "Não é possível reabrir a nota porque a Apuração ICMS/IPI deste período já está fechada. Por favor, reabra a apuração para "
         "prosseguir com a reabertura da Nota!"},
        {"PIS/COFINS", {pis}, {"DELETE FROM KODRU_FIS.APURACAO_PIS_COFINS"}, {},
         "Não é possível reabrir a nota porque a Apuração PIS/COFINS deste período já está fechada. Por favor, reabra a apuração para "
         "prosseguir com a reabertura da Nota!"},
        {"ambas", {icms, pis}, {"DELETE FROM KODRU_FIS.APURACAO_ICMS", "DELETE FROM KODRU_FIS.APURACAO_PIS_COFINS"}, {},
         "Não é possível reabrir a nota porque as Apurações ICMS/IPI e PIS/COFINS deste período já estão fechadas. Por favor, reabra "
         "as apurações para prosseguir com a reabertura da Nota!"},
        {"inventário",
         {"INSERT INTO KODRU_PCP.INVENTARIO VALUES (7, 1, 2, NULL, DATE '2024-03-20')", "INSERT INTO KODRU_PCP.INVENTARIO_PRODUTO VALUES (7, 77)"},
         {"DELETE FROM KODRU_PCP.INVENTARIO"}, {},
         "Atenção! Não é possível Reabrir a Nota pois existe o Inventário 7 finalizado com data posterior a data de Entrada da Nota."},
        {"nota de devolução",
         {"INSERT INTO KODRU_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO) VALUES (5, 'A')",
          "INSERT INTO KODRU_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, ID_NOTA_FISCAL) VALUES (6, 5)",
          "INSERT INTO KODRU_MAT.NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA) VALUES (8, 6)",
          "INSERT INTO KODRU_MAT.ENTRADA_NOTA_DEVOLUCAO SELECT 8, MAX(SEQUENCIAL_NOTA_ENTRADA) FROM KODRU_MAT.NOTA_ENTRADA"},
         {"DELETE FROM KODRU_MAT.ENTRADA_NOTA_DEVOLUCAO"}, {},
         "Atenção! Não é possivel reabrir a Nota, pois a mesma esta vinculada a uma Nota de Devolução. \r\nPor favor, verifique!"},
        {"títulos aprovados",
         {"UPDATE KODRU.CONFIG_KODRU SET APROVACAO_PAGAMENTO = 1", "INSERT INTO KODRU_FIN.PARAMETROS (CODIGO_EMPRESA) VALUES (1)",
          "INSERT INTO KODRU_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_NOTA_ENTRADA, ORIGEM, SITUACAO_APROVACAO) "
          "SELECT 3, MAX(SEQUENCIAL_NOTA_ENTRADA), 'M', 'A' FROM KODRU_MAT.NOTA_ENTRADA"},
         {"UPDATE KODRU.CONFIG_KODRU SET APROVACAO_PAGAMENTO = 0", "DELETE FROM KODRU_FIN.TITULO_PAGAR"}, {},
         "Os títulos a pagar dessa nota já passaram por aprovação financeira! Por favor efetue o cancelamento da aprovação para depois "
         "reabrir a nota!"},
        {"gerada pelo sistema", {}, {}, {{"ORIGEM", "A"}},
         "Essa Nota de Entrada foi gerada automaticamente pelo sistema e não poderá ser reaberta. Por favor Verifique."},
        {"API contábil", {}, {}, {{"IMPORTACAO_VELMORRA_API", 1}},
         "Esse Documento foi importado pela API Contábil e não pode ser Reaberto! Para manutenção utilizar o cadastro de Manutenção "
         "Nota Entrada! "},
    };
    // Payment approval starts switched off and is turned on by the approved titles case alone.
    // That case changes the setting with an UPDATE, so the row must be there before.
    erp.SetConfig({{"APROVACAO_PAGAMENTO", 0}});
    int item = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Row r{{"SITUACAO", "F"}};
        r.insert(r.end(), c.nota.begin(), c.nota.end());
        double k = Nota(r);
        ++item;
        // The item carries material 10, which product 77 points to; through it the inventory case
        // finds its finished count for this invoice. A fresh number per case keeps the item keys
        // apart.
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", item}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"ID_ITEM_NOTA", item},
                                              {"CODIGO_MATERIAL", 10}, {"CODIGO_ALMOXARIFADO", 1}});
        // These run after the invoice is stored, because some of them pick it as the highest
        // SEQUENCIAL_NOTA_ENTRADA. Run earlier, they would attach the return note or the title to
        // the invoice of the previous case.
        for (const auto& s : c.prepara) erp.Exec(s);
        NoEditor([&](Editor& d) {
            // The same button closes and reopens. Its caption is asserted first so that the click
            // below is known to be a reopen.
            ASSERT_EQ(d.b_conferir_nota->Caption(), "&Reabrir Nota");
            ui.ExpectMessage(c.mensagem);
            user::Click(d.b_conferir_nota);
            EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "F");
        });
        for (const auto& s : c.desfaz) erp.Exec(s);
    }
}

TEST_F(Fechamento, ReopenClearsTheWriteOffAndTheReceptionsOfThisInvoiceOnly) {
    // The return invoice's customer is another entity than the purchase's supplier (10).
    erp.Exec("UPDATE KODRU_FIN.CLIENTE SET ID_ENTIDADE = 11 WHERE CODIGO_CLIENTE = 500");
    // The counterpart decides which reception may be reopened: a purchase goes by the supplier's
    // entity 10, a customer's return by the customer's entity 11. recepcaoReaberta holds the id of
    // the one reception expected to open again.
    struct Caso {
        const char* nome;
        Row contraparte;
        int recepcaoReaberta;
    } casos[] = {
        {"compra do fornecedor", {}, 1},
        {"devolução do cliente", {{"CODIGO_FORNECEDOR", Variant()}, {"CODIGO_CLIENTE", 500}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 2}}, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The invoice starts closed with a complete write-off, so that each value the reopen has
        // to clear is there to be cleared: the reimbursement of 12.50 must come back as 0 and the
        // texts as null.
        Row extra{{"SITUACAO", "F"}, {"JUSTIFICATIVA_BAIXA_DIVERGEN", "ok"}, {"USUARIO_BAIXA_DIVERGENCIA", "FISCAL"},
                  {"VALOR_RESSARCIMENTO", 12.5}};
        extra.insert(extra.end(), c.contraparte.begin(), c.contraparte.end());
        double k = Nota(extra);
        // Same number and series: entity 10's reception, entity 11's and entity 10's in another company.
        for (auto [id, empresa, entidade] : {std::tuple{1, 1, 10}, std::tuple{2, 1, 11}, std::tuple{3, 2, 10}})
            erp.Insert("KODRU_VEN.RECEPCAO_PRODUTO", {{"ID_RECEPCAO_PRODUTO", id}, {"CODIGO_EMPRESA", empresa}, {"ID_ENTIDADE", entidade},
                                                      {"NUMERO_NOTA_ENTRADA", 1234}, {"SERIE", "001"},
                                                      {"DATA_FIM_PROCESSO", Variant(EncodeDate(2024, 3, 14))}, {"USUARIO_FIM_PROCESSO", "X"}});
        NoEditor([&](Editor& d) {
            user::Click(d.b_conferir_nota);
            EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "A");
            EXPECT_TRUE(Coluna(k, "JUSTIFICATIVA_BAIXA_DIVERGEN").IsNull());
            EXPECT_TRUE(Coluna(k, "USUARIO_BAIXA_DIVERGENCIA").IsNull());
            EXPECT_DOUBLE_EQ(Coluna(k, "VALOR_RESSARCIMENTO").AsFloat(), 0);
            EXPECT_EQ(d.b_conferir_nota->Caption(), "&Fechar Nota");
            EXPECT_FALSE(d.b_baixar->Enabled());
            EXPECT_EQ(d.Tipo_Operacao, "D");
        });
        auto fim = erp.Rows("SELECT ID_RECEPCAO_PRODUTO, DATA_FIM_PROCESSO, USUARIO_FIM_PROCESSO FROM KODRU_VEN.RECEPCAO_PRODUTO ORDER BY 1");
        ASSERT_EQ(fim.size(), 3u);
        // A reception is open again when both its end date and end user are null. The comparison
        // works both ways: the expected one must be cleared and the other two must keep their
        // values. Number 3 belongs to another company and so stays finished in both cases.
        for (const auto& r : fim) {
            const bool reaberta = r[0].AsInteger() == c.recepcaoReaberta;
            EXPECT_EQ(r[1].IsNull(), reaberta) << "recepção " << r[0].AsInteger();
            EXPECT_EQ(r[2].IsNull(), reaberta) << "recepção " << r[0].AsInteger();
        }
        // The next case uses the same reception ids and the same invoice number, so both tables
        // are emptied.
        erp.Exec("DELETE FROM KODRU_VEN.RECEPCAO_PRODUTO");
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA");
    }
}

TEST_F(Fechamento, ReturnBatchesAreMarkedAtCloseAndUnmarkedAtReopen) {
    // A return invoice whose incident report (of order 9) has two batches; a third batch
    // belongs to another invoice's report and is never touched.
    double k = Nota();
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 6}, {"SEQUENCIAL_PEDIDO", 9}});
    // Report 7 is tied to the invoice by its number and to order 9, the order of the outbound note
    // above. Report 8 shares the order but names another invoice, so matching by order alone would
    // wrongly reach its batch 33.
    erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", 7}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                    {"SEQUENCIAL_PEDIDO", 9}, {"GERA_RECEPCAO_FISICA", 1}});
    erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", 8}, {"SEQUENCIAL_NOTA_ENTRADA", k + 100},
                                                    {"SEQUENCIAL_PEDIDO", 9}});
    for (auto [lote, boletim] : {std::pair{31, 7}, std::pair{32, 7}, std::pair{33, 8}})
        erp.Insert("KODRU_VEN.LOTE_DEVOLUCAO", {{"ID_LOTE_DEVOLUCAO", lote}, {"ID_BOLETIM_OCORRENCIA_DEV", boletim}});
    // Counts a batch only when it has an end date and the user in upper case, so a mark stored
    // under the name as typed would not be counted.
    auto marcados = [&] {
        return erp.Value("SELECT COUNT(*) FROM KODRU_VEN.LOTE_DEVOLUCAO WHERE DATA_FIM_PROCESSO IS NOT NULL "
                         "AND USUARIO_FIM_PROCESSO = :U", {{"U", Variant(UpperCase(erp.User()))}}).AsInteger();
    };
    NoEditor([&](Editor& d) {
        Fecha(d);
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "F");
        EXPECT_EQ(marcados(), 2);
        EXPECT_TRUE(erp.Value("SELECT DATA_FIM_PROCESSO FROM KODRU_VEN.LOTE_DEVOLUCAO WHERE ID_LOTE_DEVOLUCAO = 33").IsNull());
        // The button now reads as a reopen, so the same click undoes the marks. The count that
        // follows ignores the user, so a batch left with a date under another name would show as
        // well.
        user::Click(d.b_conferir_nota);
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "A");
        EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_VEN.LOTE_DEVOLUCAO WHERE DATA_FIM_PROCESSO IS NOT NULL").AsInteger(), 0);
    });
}

TEST_F(Fechamento, ApprovedTitlesLetAReopenOnlyToTheirApprovalHierarchy) {
    // Titles approved, of a kind that needs approval, finance allowing the creator's approval:
    // only a member ('V' or 'A') of the kind's approval hierarchy may reopen.
    erp.SetConfig({{"APROVACAO_PAGAMENTO", 1}});
    erp.Insert("KODRU_FIN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"APROVA_TITULO_FECHAMENTO_NOTA", 0}, {"PERMITE_APROVACAO_CRIADOR", 1}});
    // The rows form a chain that the permission check has to follow: title kind 2 needs approval
    // under type 4, authority 5 is of that type, and a hierarchy row of authority 5 names employee
    // 70. The employee is matched to the connected user by USERNAME, stored in upper case.
    erp.Insert("KODRU_GER.TIPO_ALCADA", {{"ID_TIPO_ALCADA", 4}});
    erp.Insert("KODRU_GER.ALCADA", {{"ID_ALCADA", 5}, {"ID_TIPO_ALCADA", 4}});
    erp.Insert("KODRU_FIN.ESPECIE_TITULO", {{"SEQUENCIAL_ESPECIE_TITULO", 2}, {"NECESSITA_APROVACAO", 1}, {"ID_TIPO_ALCADA", 4}});
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 70}, {"USERNAME", UpperCase(erp.User())}});
    struct Caso {
        const char* nome;
        const char* tipo;  // the user's place in the hierarchy, none when null
        bool reabre;
    } casos[] = {{"aprovador", "A", true}, {"visto", "V", true}, {"outro papel", "X", false}, {"fora da hierarquia", nullptr, false}};
    int titulo = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The hierarchy is rebuilt for each case, since the four cases differ only in the user's
        // place in it. A null tipo inserts nothing, which is a user outside the hierarchy.
        erp.Exec("DELETE FROM KODRU_GER.ALCADA_HIERARQUIA");
        if (c.tipo)
            erp.Insert("KODRU_GER.ALCADA_HIERARQUIA", {{"ID_ALCADA_HIERARQUIA", 1}, {"ID_ALCADA", 5}, {"CODIGO_FUNCIONARIO", 70},
                                                        {"TIPO", c.tipo}});
        double k = Nota({{"SITUACAO", "F"}});
        // The title is approved and of kind 2, the kind tied to the hierarchy; a title without
        // that kind would not put the hierarchy to the test. The number grows with each case
        // because the earlier titles are not deleted.
        erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", ++titulo}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"ORIGEM", "M"},
                                              {"SITUACAO_APROVACAO", "A"}, {"SEQUENCIAL_ESPECIE_TITULO", 2}, {"VALOR", 850.0}});
        NoEditor([&](Editor& d) {
            // The refusal is expected only for a user with another role or none. For A and V no
            // message is queued, so one turning up would itself be unexpected.
            if (!c.reabre)
                ui.ExpectMessage("Os títulos a pagar dessa nota já passaram por aprovação financeira! Por favor efetue o cancelamento "
                                 "da aprovação para depois reabrir a nota!");
            user::Click(d.b_conferir_nota);
            EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), c.reabre ? "A" : "F");
        });
    }
    // The payment approval switched on for this test is turned off again in the configuration.
    erp.SetConfig({{"APROVACAO_PAGAMENTO", 0}});
}

TEST_F(Fechamento, CostDistributionMustMatchTheItemsBeforeTitles) {
    double k = Nota({{"SEQUENCIAL_CATEGORIA_ENTRADA", 1}});
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET OBJETO_CUSTO_ITEM_NOTA_ENTRADA = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    auto item = [&](int seq, int material, double valor, double rateio) {
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", seq}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_MATERIAL", material},
                                              {"CODIGO_ALMOXARIFADO", 1}, {"VALOR_TOTAL", valor}});
        // A distribution of zero writes no row at all, so the item is compared with nothing
        // distributed and not with a stored zero.
        if (rateio != 0)
            erp.Insert("KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA", {{"ID_OBJETO_CUSTO_ITEM_ENTRADA", seq}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                               {"CODIGO_MATERIAL", material}, {"CODIGO_ALMOXARIFADO", 1}, {"VALOR", rateio}});
    };
    item(1, 10, 100.0, 100.004);  // less than half a cent apart
    item(2, 11, 0.0, 0.0);        // no value, nothing distributed: no divergence
    // This first call must return without message or exception: 100.00 against 100.004 differs by
    // 0.004, and item 11 has neither value nor distribution.
    f->Fechamento->verificaDivergenciaRateioItem();
    // Item 12 falls short by 1.00 and item 13 has 5.00 distributed over no value. Both directions
    // count, and the message lists the materials 12 and 13 while 10 and 11 stay out.
    item(3, 12, 50.0, 49.0);
    item(4, 13, 0.0, 5.0);
    ui.ExpectMessage("Existem os itens (12,13) com divergência de rateio de custo. Necessário ajustar antes de adicionar os títulos a pagar!")
        .Type(mtInformation);
    // EAbort is the VCL's silent exception: the user has already read the message, and raising it
    // keeps the caller from going on to the titles.
    EXPECT_THROW(f->Fechamento->verificaDivergenciaRateioItem(), EAbort);
}

// ---------------------------------------------------------------- reimbursement and tax lines

TEST_F(Fechamento, WhatTheAdvanceLeavesOverTheInvoiceBecomesItsReimbursement) {
    // An advance of 1,500.00 on an invoice of 1,000.00 leaves 500.00 to be refunded.
    struct Caso {
        const char* ajuste;
        bool adiantamento;
        int resposta;  // mrNone: no question
        double esperado;
    } casos[] = {
        {"S", true, mrNone, 500}, {"P", true, mrYes, 500}, {"P", true, mrNo, 0}, {"P", false, mrNone, 0}, {"N", true, mrNone, 0},
    };
    double titulo = 900;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ajuste) + (c.adiantamento ? " com adiantamento" : " sem adiantamento"));
        erp.Exec("DELETE FROM KODRU_MAT.PARAMETRO_MATERIAIS");
        erp.Insert("KODRU_MAT.PARAMETRO_MATERIAIS", {{"CODIGO_EMPRESA", 1}, {"RESSARCIMENTO_AUTOMATICO", c.ajuste}});
        double k = Nota({{"VALOR_TOTAL", 1000.0}});
        // Origin A marks the title as an advance, and the invoice number links it to this invoice.
        // 1500.00 less the invoice's 1000.00 leaves the 500.00 of the question and of the stored
        // value.
        if (c.adiantamento)
            erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", ++titulo}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 100},
                                                  {"NUMERO_TITULO", "AD-1"}, {"ORIGEM", "A"}, {"VALOR", 1500.0},
                                                  {"SEQUENCIAL_NOTA_ENTRADA", k}});
        NoEditor([&](Editor& d) {
            // The question comes up while the invoice closes, so its answer is queued before
            // Fecha. In the cases marked mrNone nothing is queued and a question would be
            // unexpected.
            if (c.resposta != mrNone)
                ui.ExpectMessage("O(s) adiantamentos(s) selecionados(s) de (R$ 1.500,00) ultrapassam o Valor do Acerto (R$ 1.000,00), "
                                 "restando um Saldo a Compensar de (R$ 500,00).  Deseja gerar um ressarcimento neste valor?")
                    .Type(mtConfirmation)
                    .Answer(c.resposta);
            Fecha(d);
            EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "F");
            // Coluna gets an expression instead of a plain column here, so that a reimbursement
            // that was not written (null) compares as 0.
            EXPECT_DOUBLE_EQ(Coluna(k, "NVL(VALOR_RESSARCIMENTO,0)").AsFloat(), c.esperado);
        });
    }
}

TEST_F(Fechamento, ClosingAnImportedInvoiceRegeneratesItsAutomaticTaxLines) {
    for (int importada : {1, 0}) {
        SCOPED_TRACE(importada);
        double k = Nota({{"IMPORTADA", importada}});
        // One automatic and one manual line are stored by hand, with no items behind them. Whether
        // the automatic one survives shows if the close regenerated the lines.
        for (const char* origem : {"A", "M"})
            erp.Exec("INSERT INTO KODRU_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
                     "CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, ORIGEM) VALUES "
                     "(KODRU_MAT.SQ_TRIBUTACAO_ENTRADA.NEXTVAL, :K, 1, 1, 100, :O)",
                     {{"K", Variant(k)}, {"O", Variant(origem)}});
        NoEditor([&](Editor& d) { Fecha(d); });
        // The invoice has no items: the generator leaves no automatic line; a typed one stays.
        EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K AND ORIGEM = 'A'",
                            {{"K", Variant(k)}})
                      .AsInteger(),
                  importada ? 0 : 1);
        // The manual line must be there in both passes. In the pass for an invoice that was not
        // imported the automatic line stays as well, as that close regenerates nothing.
        EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K AND ORIGEM = 'M'",
                            {{"K", Variant(k)}})
                      .AsInteger(),
                  1);
    }
}

TEST_F(Fechamento, TheConferenceShowsComponentsOnlyForComposedProducts) {
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 20}, {"CODIGO_UNIDADE_MEDIDA", "KG"}});
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 21}, {"CODIGO_UNIDADE_MEDIDA", "KG"}});
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 22}, {"CODIGO_UNIDADE_MEDIDA", "KG"}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 1}, {"CODIGO_MATERIAL", 20}, {"ROMANEIO_COMPOSICAO", 0}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 2}, {"CODIGO_MATERIAL", 21}, {"ROMANEIO_COMPOSICAO", 0}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 3}, {"CODIGO_MATERIAL", 22}, {"ROMANEIO_COMPOSICAO", 1}});
    // Product 2 is composed because it has a component row, product 3 because of its
    // ROMANEIO_COMPOSICAO flag although it has no component. Product 1 is itself a component but
    // has neither, so its invoice must not show the components level.
    erp.Insert("KODRU_VEN.COMPOSICAO", {{"SEQUENCIAL_PRODUTO", 2}, {"SEQUENCIAL_PRODUTO_COMPONENTE", 1}, {"QUANTIDADE", 1.0}});
    struct Caso {
        int material;
        bool compostos;
    } casos[] = {{20, false}, {21, true}, {22, true}};
    int item = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.material);
        double k = Nota();
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", ++item}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                              {"CODIGO_MATERIAL", c.material}, {"QUANTIDADE_UND", 1.0}});
        NoEditor([&](Editor& d) {
            d.PageControl1->SetActivePage(d.TabSheetConferencia);
            d.PageControl1Change(d.PageControl1);
            // The answer, the visibility of the detail level and the open query are checked
            // separately. The detail query is open in all three cases, even when its level is
            // hidden.
            EXPECT_EQ(d.existemItensCompostos(), c.compostos);
            EXPECT_EQ(d.Fechamento->lvl_RecepcaoFisica2->Visible, c.compostos);
            EXPECT_EQ(d.Q_DivergenciaRecepcaoFisicaDet->Active(), true);
        });
    }
}

// The components of a composite product of the invoice, as every source counts them: the
// invoice (10 composites of 2 kg of component 20 and 3 pieces of 23), the reception by material
// and by product (one composite received whole), the re-invoiced order of a report without
// physical reception, a return batch's reception, a closed complement, an issued return note
// and the stock adjustments; a company with the divergence console also sees what a closed
// conference of the invoice's order counted under a typed name.
TEST_F(Fechamento, TheComponentsOfACompositeAddWhatEverySourceCounted) {
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 20}, {"DESCRICAO", "Costela"}, {"CODIGO_UNIDADE_MEDIDA", "KG"}});
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 21}, {"DESCRICAO", "Dianteiro"}, {"CODIGO_UNIDADE_MEDIDA", "KG"}});
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 23}, {"DESCRICAO", "Etiqueta"}, {"CODIGO_UNIDADE_MEDIDA", "UN"}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 1}, {"CODIGO_MATERIAL", 20}, {"ROMANEIO_COMPOSICAO", 0}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 2}, {"CODIGO_MATERIAL", 21}, {"ROMANEIO_COMPOSICAO", 0}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 4}, {"CODIGO_MATERIAL", 23}, {"ROMANEIO_COMPOSICAO", 0}});
    // These quantities turn composites into components. The invoice's 10 composites become 20 of
    // material 20 and 30 of material 23; for 20 the weight is 20 as well, as its unit is KG, while
    // 23 counted in pieces has weight 0.
    erp.Insert("KODRU_VEN.COMPOSICAO", {{"SEQUENCIAL_PRODUTO", 2}, {"SEQUENCIAL_PRODUTO_COMPONENTE", 1}, {"QUANTIDADE", 2.0}});
    erp.Insert("KODRU_VEN.COMPOSICAO", {{"SEQUENCIAL_PRODUTO", 2}, {"SEQUENCIAL_PRODUTO_COMPONENTE", 4}, {"QUANTIDADE", 3.0}});
    double k = Nota();
    erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_MATERIAL", 21},
                                          {"QUANTIDADE_UND", 10.0}});
    // The reception carries no invoice key. Company, entity, number and series tie it to the
    // invoice, so these values have to agree with what Nota stores.
    erp.Insert("KODRU_VEN.RECEPCAO_PRODUTO", {{"ID_RECEPCAO_PRODUTO", 5}, {"CODIGO_EMPRESA", 1}, {"ID_ENTIDADE", 10},
                                              {"NUMERO_NOTA_ENTRADA", 1234}, {"SERIE", "001"}});
    erp.Insert("KODRU_VEN.ITEM_RECEPCAO_MATERIAL", {{"ID_RECEPCAO_PRODUTO", 5}, {"CODIGO_MATERIAL", 20}, {"QUANTIDADE", 19.0}, {"PESO", 19.5}});
    // The composite received whole counts by its composition: 2 of material 20 and 3 of material
    // 23. Its own weight of 26 does not go to a component: for material 20 the reception adds up
    // to 19 + 2 + 1 = 22 pieces and 19.5 + 2 + 1.1 = 22.6 kg, the last term coming from the return
    // batch.
    erp.Insert("KODRU_VEN.ITEM_RECEPCAO_PRODUTO", {{"ID_ITEM_RECEPCAO_PRODUTO", 1}, {"ID_RECEPCAO_PRODUTO", 5}, {"SEQUENCIAL_PRODUTO", 2},
                                                   {"QUANTIDADE", 1.0}, {"PESO", 26.0}});
    // The report has no physical reception, so the re-invoiced order 60 counts. Its 4 pieces and
    // 4.4 kg go to the QTDE_REFATURAMENTO and PESO_REFATURAMENTO columns, apart from the
    // reception.
    erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", 7}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"GERA_RECEPCAO_FISICA", 0}});
    erp.Insert("KODRU_VEN.BOLETIM_PEDIDO_REFATURADO", {{"ID_BOLETIM_PEDIDO_REFATURADO", 1}, {"ID_BOLETIM_OCORRENCIA_DEV", 7},
                                                        {"SEQUENCIAL_PEDIDO", 60}});
    erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 61}, {"SEQUENCIAL_PEDIDO", 60}, {"SEQUENCIAL_PRODUTO", 1},
                                         {"QUANTIDADE", 4.0}, {"QUANTIDADE_PESO", 4.4}});
    erp.Insert("KODRU_VEN.LOTE_DEVOLUCAO", {{"ID_LOTE_DEVOLUCAO", 31}, {"ID_BOLETIM_OCORRENCIA_DEV", 7}});
    erp.Insert("KODRU_VEN.ITEM_LOTE_DEVOLUCAO", {{"ID_ITEM_LOTE_DEVOLUCAO", 1}, {"ID_LOTE_DEVOLUCAO", 31}, {"SEQUENCIAL_PRODUTO", 1},
                                                 {"QUANTIDADE", 1.0}, {"PESO", 1.1}});
    // The complement is an invoice with a number of its own, closed, that names 1234 and series
    // 001 as its origin. Its 0.5 of material 20 shows both as quantity and as weight, the unit
    // being KG.
    double complemento = Nota({{"NOTA_ENTRADA", 1240}, {"SITUACAO", "F"}, {"NOTA_COMPLEMENTO", 1234}, {"SERIE_COMPLEMENTO", "001"}});
    erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", 2}, {"SEQUENCIAL_NOTA_ENTRADA", complemento}, {"CODIGO_MATERIAL", 20},
                                          {"QUANTIDADE_UND", 0.5}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 6}, {"SITUACAO", "I"}});
    erp.Insert("KODRU_MAT.NOTA_DEVOLUCAO", {{"ID_NOTA_DEVOLUCAO", 8}, {"SEQUENCIAL_NOTA_SAIDA", 6}});
    erp.Insert("KODRU_MAT.ENTRADA_NOTA_DEVOLUCAO", {{"ID_NOTA_DEVOLUCAO", 8}, {"SEQUENCIAL_NOTA_ENTRADA", k}});
    erp.Insert("KODRU_MAT.ITEM_NOTA_DEVOLUCAO", {{"ID_ITEM_NOTA_DEVOLUCAO", 1}, {"ID_NOTA_DEVOLUCAO", 8}, {"CODIGO_MATERIAL", 23},
                                                 {"QUANTIDADE", 2.0}});
    // Operation E and operation S go to separate columns and are not netted: 0.3 for material 20
    // as an entry, 1 for material 23 as an exit.
    erp.Insert("KODRU_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE", {{"ID_CONTA_CORRENTE_ESTOQUE_AJUSTE", 1}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                           {"CODIGO_MATERIAL", 20}, {"QUANTIDADE", 0.3}, {"OPERACAO", "E"}});
    erp.Insert("KODRU_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE", {{"ID_CONTA_CORRENTE_ESTOQUE_AJUSTE", 2}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                           {"CODIGO_MATERIAL", 23}, {"QUANTIDADE", 1.0}, {"OPERACAO", "S"}});
    // These rows link the invoice to purchase order 7, and the closed conference of that order is
    // found through them. Two delivered materials share the order, yet its conference must count
    // once: the typed item shows 3 and 3.3, not double.
    erp.Insert("KODRU_MAT.ORDEM_COMPRA_ENTREGUE", {{"SEQUENCIAL_NOTA_ENTRADA", k}, {"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", 7},
                                                   {"CODIGO_MATERIAL", 21}});
    erp.Insert("KODRU_MAT.ORDEM_COMPRA_ENTREGUE", {{"SEQUENCIAL_NOTA_ENTRADA", k}, {"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", 7},
                                                   {"CODIGO_MATERIAL", 23}});
    erp.Insert("KODRU_MAT.CONFERENCIA_FISICA_OC", {{"ID_CONFERENCIA_FISICA_OC", 1}, {"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", 7},
                                                   {"SITUACAO", "F"}});
    erp.Insert("KODRU_MAT.ITEM_CONFERENCIA_FISICA_OC", {{"ID_ITEM_CONFERENCIA_FISICA_OC", 1}, {"ID_CONFERENCIA_FISICA_OC", 1},
                                                        {"DESCRICAO_MATERIAL", "Osso"}, {"UNIDADE", "KG"}, {"QUANTIDADE", 3.0},
                                                        {"PESO", 3.3}});
    // The numbers in the expected strings follow this order, so inserting a column shifts each of
    // them.
    const char* const colunas[] = {"QTDE_NOTA", "PESO_NOTA", "QTDE_RECEPCAO", "PESO_RECEPCAO", "QTDE_REFATURAMENTO", "PESO_REFATURAMENTO",
                                   "QTDE_COMPLEMENTO", "PESO_COMPLEMENTO", "QTDE_DEVOLUCAO", "PESO_DEVOLUCAO", "QTDE_AJUSTE_ENTRADA",
                                   "QTDE_AJUSTE_SAIDA"};
    // Rows are keyed by the product text, so their order in the query does not matter. The text
    // holds the composite's material, a colon and the twelve values; 0.## drops needless decimals,
    // so 22.60 appears as 22,6.
    auto linhas = [&](TQuery* q) {
        std::map<std::string, std::string> r;
        for (q->First(); !q->Eof(); q->Next()) {
            std::string v = q->FieldByName("CODIGO_MATERIAL_PAI")->AsString() + ":";
            for (const char* c : colunas) v += " " + FormatFloat("0.##", q->FieldByName(c)->AsFloat());
            r[q->FieldByName("PRODUTO")->AsString()] = v;
        }
        return r;
    };
    for (int console : {0, 1}) {
        SCOPED_TRACE(console);
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA_PARAMETROS");
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_CONSOLE_DIVERGENCIA", console}});
        // The query is closed and opened again on each pass, as the parameter row has just been
        // replaced and an open result would still show the former setting.
        TQuery* q = f->Q_DivergenciaRecepcaoFisicaDet;
        q->Close();
        q->ParamByName("p_sequencial_nota")->SetValue(Variant(k));
        q->Open();
        std::map<std::string, std::string> esperado{
            {"    20 - Costela", "21: 20 20 22 22,6 4 4,4 0,5 0,5 0 0 0,3 0"},
            {"    23 - Etiqueta", "21: 30 0 3 0 0 0 0 0 2 0 0 1"},
        };
        // The typed name has no material and so no composite, which leaves the part before the
        // colon empty. The row appears only with the console switched on.
        if (console) esperado["    Osso"] = ": 0 0 3 3,3 0 0 0 0 0 0 0 0";
        EXPECT_EQ(linhas(q), esperado);
        q->Close();
    }
}

// The reception comparison as a user reads it: the bands and their pieces and kilograms, the
// text on how to resolve the current row; the outbound band of a return with an occurrence
// bulletin; the group under the console's tab for companies that use it.
TEST_F(Fechamento, TheReceptionComparisonShowsItsBandsAndHowToResolve) {
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 20}, {"DESCRICAO", "Costela"}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                      {"TOLERANCIA_RECEPCAO", 2.0}});
    double k = Nota();
    erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_MATERIAL", 20},
                                          {"QUANTIDADE_UND", 10.0}});
    // Collects the captions of the visible bands only, so a band that is hidden and not removed
    // counts as absent.
    auto bandas = [](TcxGridBandedTableView* v) {
        std::vector<std::string> r;
        for (int i = 0; i < v->Bands()->Count(); ++i)
            if (v->Bands()->Items(i)->Visible) r.push_back(v->Bands()->Items(i)->Caption);
        return r;
    };
    const std::vector<std::string> pecasQuilos{"Pç", "Kg"};
    // Builds the expected column captions: the product columns, then Pç and Kg once per value
    // band. With four product columns and eight bands that makes 20 captions, with three and seven
    // it makes 17.
    auto colunas = [&](std::vector<std::string> produto, int bandasDeValores) {
        for (int i = 0; i < bandasDeValores; ++i) produto.insert(produto.end(), pecasQuilos.begin(), pecasQuilos.end());
        return produto;
    };
    NoEditor([&](Editor& d) {
        d.PageControl1->SetActivePage(d.TabSheetConferencia);
        d.PageControl1Change(d.PageControl1);
        TcxGridDBBandedTableView* v = d.Fechamento->view_RecepcaoFisica;
        EXPECT_EQ(bandas(v), (std::vector<std::string>{"Produto", "Nota Fiscal", "Recepção", "Refaturamento", "Ajus.Entrada(-)",
                                                       "Ajus.Saída(+)", "NF Compl.", "NF Dev.", "Diferença"}));
        EXPECT_EQ(v->Captions(), colunas({"Código", "Produto", "Tolerância", "Und"}, 8));
        ASSERT_EQ(v->RowCount(), 1);
        EXPECT_EQ(v->CellText(0, 1), "Costela");
        EXPECT_EQ(v->CellText(0, 2), "    2,00%");
        // The text is taken from the current row of the query and compared with the memo, so the
        // test holds for whatever wording the query gives as long as there is one.
        const std::string comoResolver = d.Q_DivergenciaRecepcaoFisica->FieldByName("COMO_RESOLVER")->AsString();
        EXPECT_FALSE(comoResolver.empty());
        EXPECT_EQ(d.Fechamento->mmResolucaoDivergecia->Text(), comoResolver);
        EXPECT_EQ(d.Fechamento->grpRecepcaoFisica->Parent(), d.tbsDivergenciaNota);
        EXPECT_EQ(d.Fechamento->Splitter3->Parent(), d.tbsDivergenciaNota);
        EXPECT_EQ(v->GetColumnByFieldName("DESCRICAO_MATERIAL")->Width(), d.v_larguracoluna);

        // A return with an occurrence bulletin compares against the outbound notes instead.
        d.solicita_boletim_ocorrencia = 1;
        // The handler is called again on the same page, as it is the handler that reads the flag
        // and rebuilds the bands. The complement and return bands give way to a single outbound
        // band, so eight value bands become seven.
        d.PageControl1Change(d.PageControl1);
        EXPECT_EQ(bandas(v), (std::vector<std::string>{"Produto", "Nota Fiscal", "Recepção", "Refaturamento", "Ajus.Entrada(-)",
                                                       "Ajus.Saída(+)", "NF Saída", "Diferença"}));
        EXPECT_EQ(v->Captions(), colunas({"Código", "Produto", "Und"}, 7));
        // The tolerance column is hidden in this mode and its width goes to the description, which
        // keeps the product band as wide as before. Back in the normal layout the description must
        // return to v_larguracoluna and not keep the extra width.
        const int tolerancia = v->GetColumnByFieldName("TOLERANCIA_DESC")->Width();
        EXPECT_EQ(v->GetColumnByFieldName("DESCRICAO_MATERIAL")->Width(), d.v_larguracoluna + tolerancia);
        // Any other page shows the complement and return bands again.
        d.PageControl1->SetActivePage(d.TabSheetEquipamento);
        d.PageControl1Change(d.PageControl1);
        EXPECT_EQ(v->Captions(), colunas({"Código", "Produto", "Tolerância", "Und"}, 8));
        EXPECT_EQ(v->GetColumnByFieldName("DESCRICAO_MATERIAL")->Width(), d.v_larguracoluna);
        // The flag was set by hand, so it is cleared before the editor is left.
        d.solicita_boletim_ocorrencia = 0;
    });
    // The console is switched on between two openings, because the second NoEditor has to show
    // where the group is placed when the editor opens with it.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_CONSOLE_DIVERGENCIA", 1}});
    NoEditor([&](Editor& d) {
        d.PageControl1->SetActivePage(d.TabSheetConferencia);
        d.PageControl1Change(d.PageControl1);
        EXPECT_EQ(d.Fechamento->grpRecepcaoFisica->Parent(), d.tbsDivergenciaCompra);
        EXPECT_EQ(d.Fechamento->Splitter3->Parent(), d.tbsDivergenciaCompra);
        // the purchase tab names the divergence's console occurrence and its state; the resolved
        // tab groups what the console resolved in its four bands
        EXPECT_EQ(d.Fechamento->lblIdOcorrencia->Caption(), "ID Ocorrência:");
        EXPECT_EQ(d.Fechamento->txtIdOcorrencia->DataField(), "ID_NOTA_ENTRADA_OCORRENCIA");
        EXPECT_EQ(d.Fechamento->lblSituacaoOcorrencia->Caption(), "Situação");
        EXPECT_EQ(d.Fechamento->txtSituacaoOcorrencia->DataField(), "SITUACAO_OCORRENCIA");
        EXPECT_EQ(d.Fechamento->txtIdOcorrencia->Parent(), d.tbsDivergenciaCompra);
        EXPECT_EQ(bandas(d.Fechamento->view_ItensOcorrencias),
                  (std::vector<std::string>{"Divergência", "Ocorrência de Resolução", "Criação", "Aprovação"}));
        EXPECT_EQ(d.Fechamento->grd_ItensOcorrencias->Parent(), d.tbsDivergenciaResolvida);
    });
}

// The conference tab draws every cell of its reception comparison, the rows not selected in
// the window's own (system) colours.
TEST_F(Fechamento, TheReceptionComparisonDrawsEveryRowSelectedOrNot) {
    double k = Nota();
    // Two rows are the least that shows both styles at once, since a single row would be the
    // selected one.
    for (int m : {20, 21}) {
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", m}, {"DESCRICAO", m == 20 ? "Costela" : "Cupim"},
                                          {"CODIGO_UNIDADE_MEDIDA", "KG"}});
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", m}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                              {"CODIGO_MATERIAL", m}, {"QUANTIDADE_UND", 10.0}});
    }
    NoEditor([&](Editor& d) {
        user::SelectPage(d.PageControl1, d.TabSheetConferencia);
        TcxGridDBBandedTableView* v = d.Fechamento->view_RecepcaoFisica;
        ASSERT_EQ(v->RowCount(), 2);
        int selecionadas = 0;
        for (int r = 0; r < v->RowCount(); ++r) {
            TcxCustomGridRecord* linha = v->ViewData()->Rows(r);
            // Selected() adds 1 or 0. The total is asserted as 1 at the end, which proves that the
            // loop went through both the selected and the unselected colours.
            selecionadas += linha->Selected();
            for (int c = 0; c < v->VisibleColumnCount(); ++c) {
                TcxStyle* e = v->ContentStyle(linha, v->VisibleColumns(c));
                ASSERT_NE(e, nullptr);
                // A TColor keeps red in its lowest byte, so this value is red 10, green 36, blue
                // 106. An unselected row must carry explicit colours too, which is why a null
                // style is refused just before.
                EXPECT_EQ(e->Color, linha->Selected() ? static_cast<TColor>(10 | (36 << 8) | (106 << 16)) : clWindow);
                EXPECT_EQ(e->TextColor, linha->Selected() ? clWhite : clBlack);
            }
        }
        EXPECT_EQ(selecionadas, 1);
    });
}

// ---------------------------------------------------------------- unattended close

class FechamentoImportacao : public Fechamento {
protected:
    // The close as the XML import runs it: with the invoice's key alone, no screen.
    TResultadoFechamento FechaImportada(double k) {
        // The request holds the key and the import flag and leaves the screen callbacks unset.
        // Whatever the close has to report must come back in the result, as there is no editor to
        // show it.
        TPedidoFechamento p;
        p.Nota = k;
        p.Importacao = true;
        return FechaNotaEntrada(p);
    }
    // The list's row read again, as the import reads it after the close.
    void RelêLista(double k) {
        // The unattended close writes to the database and not through this dataset, so its rows
        // are out of date afterwards. Reopening loads the new status, and Locate is needed because
        // a reopened dataset does not stand on the invoice by itself.
        Q_Nota_Entrada->Close();
        Q_Nota_Entrada->Open();
        Q_Nota_Entrada->Locate("SEQUENCIAL_NOTA_ENTRADA", Variant(k));
    }
};

TEST_F(FechamentoImportacao, TheEditorOpenedAfterTheImportLeavesWithoutAQuestion) {
    for (int importada : {1, 0}) {
        SCOPED_TRACE(importada);
        double k = Nota({{"IMPORTADA", importada}});
        const TResultadoFechamento r = FechaImportada(k);
        ASSERT_FALSE(r.Recusado);
        EXPECT_FALSE(r.Inconsistente);
        EXPECT_EQ(r.Situacao, "F");
        ASSERT_EQ(Coluna(k, "SITUACAO").AsString(), "F");
        // Without this the editor would open on the status from before the close. The body below
        // presses the exit button directly instead of going through NoEditor, whose Cancel would
        // hide an edit that opening the editor had started.
        RelêLista(k);
        // Nothing typed: the close asks nothing.
        ui.ExpectModal<Editor>([&](Editor& d) { user::Click(d.B_Sair); });
        f->AlteraRegistro(Q_Nota_Entrada);
        EXPECT_FALSE(Q_Nota_Entrada->UpdatesPending());
    }
}

// A return's report under the new return financing asks for its financial rule before the close,
// on the stored row as on the editor's choice.
TEST_F(FechamentoImportacao, AReturnWithoutItsFinancialRuleStopsTheImportsClose) {
    Categoria(7, "Devolução com B.O.", {{"SOLICITAR_BOLETIM_OCORRENCIA", 1}, {"ID_MODELO_DOCUMENTO_EFD", 1}});
    erp.SetConfig({{"INICIO_NOVA_DEV_FINANCEIRA", Variant(EncodeDate(2024, 3, 1))}});
    // The rule is demanded only of returns entered since the new financing began. From then on a
    // missing rule refuses the close while R and C let it pass; an earlier entry closes without
    // one.
    struct Caso {
        const char* regra;
        Variant dataEntrada;
        bool recusa;
    } casos[] = {
        {nullptr, Variant(EncodeDate(2024, 3, 14)), true},
        {"R", Variant(EncodeDate(2024, 3, 14)), false},
        {"C", Variant(EncodeDate(2024, 3, 14)), false},
        {nullptr, Variant(EncodeDate(2024, 2, 28)), false},  // before the new financing began
    };
    int bo = 7;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.regra ? c.regra : "sem regra") + " " + c.dataEntrada.AsString());
        double k = Nota({{"SEQUENCIAL_CATEGORIA_ENTRADA", 7}, {"DATA_ENTRADA", c.dataEntrada},
                         {"REGRA_FINANCEIRA_DEVOLUCAO", c.regra ? Variant(c.regra) : Variant::Null()}});
        // The bulletin makes the invoice a return with a report, which together with category 7
        // brings the rule into play. The ids count up because the bulletins of earlier cases stay.
        erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", bo++}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"OPERACAO", "I"}});
        if (c.recusa) ui.ExpectMessage("Atenção! Para continuar escolha a Regra Financeira na aba Dados!").Type(mtWarning);
        const TResultadoFechamento r = FechaImportada(k);
        EXPECT_EQ(r.Recusado, c.recusa);
        // A refusal also counts as inconsistent and leaves the status at A, so the import can tell
        // it from a completed close.
        EXPECT_EQ(r.Inconsistente, c.recusa);
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), c.recusa ? "A" : "F");
    }
}

// The header the unattended close reads first serves its evaluation when nothing ran in between
// (the divergence check and the titles' observation write neither the invoice nor its parties);
// a statement run in between (the invoice's return batches marked) has it read again.
TEST_F(FechamentoImportacao, TheHeaderReadFirstServesTheEvaluationUnlessAStatementRanSince) {
    // Watches the statements as they run and counts those that read the header, recognised by a
    // piece of their text. If that part of the query is reworded here or in the close, the count
    // stays 0 and the test fails.
    struct Leituras : vs::data::IStatementWatch {
        int cabecalho = 0;
        void Runs(const TComponent&, const std::string& sql) override {
            cabecalho += sql.find("F.CGC CGC_FORNECEDOR, E.UF UF_EMPRESA") != std::string::npos;
        }
        void Calls(const TComponent&, const std::string&) override {}
        void Blank(const TComponent&) override {}
    } leituras;
    vs::data::SetStatementWatch(&leituras);
    // The watch is a global pointer to a local object, so it must be withdrawn on every way out, a
    // failed assertion or an exception included. The guard is declared after leituras and is
    // therefore destroyed before it.
    struct Fim {
        ~Fim() { vs::data::SetStatementWatch(nullptr); }
    } fim;
    struct Caso {
        bool lotes;
        int leituras;
    } casos[] = {{false, 1}, {true, 2}};
    int i = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lotes);
        double k = Nota({{"IMPORTADA", 1}});
        if (c.lotes) {
            // Outbound note, report and batch make the close run an update of its own between
            // reading the header and evaluating it. That update is what forces the second read;
            // without batches one read has to be enough.
            erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 60 + i}, {"SEQUENCIAL_PEDIDO", 90 + i}});
            erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", 70 + i}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                            {"SEQUENCIAL_PEDIDO", 90 + i}});
            erp.Insert("KODRU_VEN.LOTE_DEVOLUCAO", {{"ID_LOTE_DEVOLUCAO", 310 + i}, {"ID_BOLETIM_OCORRENCIA_DEV", 70 + i}});
        }
        // The count restarts after the data is in place, so it covers this close alone.
        leituras.cabecalho = 0;
        const TResultadoFechamento r = FechaImportada(k);
        EXPECT_FALSE(r.Recusado);
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "F");
        EXPECT_EQ(leituras.cabecalho, c.leituras);
        if (c.lotes) {
            // Proves that the batch was really marked. Otherwise the second read could have
            // another cause and the case would not show what it claims.
            EXPECT_FALSE(erp.Value("SELECT DATA_FIM_PROCESSO FROM KODRU_VEN.LOTE_DEVOLUCAO WHERE ID_LOTE_DEVOLUCAO = :L",
                                   {{"L", Variant(310 + i)}})
                             .IsNull());
        }
        ++i;
    }
}

TEST_F(FechamentoImportacao, DifferencesFromTheUsersClose) {
    // Tax authority: never asked (no component could even be made for the company).
    {
        // The check of the key is switched on and no fake service is running in this class, so a
        // close that asked the authority could not end as F with a clean result.
        erp.SetConfig({{"VALIDA_SITUACAO_NE_FECHAMENTO", 1}});
        double k = Nota({{"CHAVE_ACESSO_NFE", kChave}, {"DATA_EMISSAO", Variant::Null()}});
        // ...and an empty emission date is not checked.
        const TResultadoFechamento r = FechaImportada(k);
        EXPECT_FALSE(r.Recusado);
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "F");
        EXPECT_FALSE(r.Inconsistente);
        erp.SetConfig({{"VALIDA_SITUACAO_NE_FECHAMENTO", 0}});
    }
    // Divergences: no dialog, the import hears of them.
    {
        double k = Nota();
        Divergencia(k, "O", "P");
        // No dialog is queued although a mandatory divergence is pending. The close is not
        // refused, as it did run: it ends as D and reports the divergence through Inconsistente.
        const TResultadoFechamento r = FechaImportada(k);
        EXPECT_FALSE(r.Recusado);
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "D");
        EXPECT_TRUE(r.Inconsistente);
    }
    // The average-cost update of an imported invoice fails (an item's check refuses its CFOP): a
    // warning.
    {
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 11}, {"CODIGO_UNIDADE_MEDIDA", "UN"}});
        erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 3}, {"CODIGO_EMPRESA", 1}, {"NOME", "Central"}});
        // Header totals and item agree at 1000, so the only thing wrong is the CFOP that the item
        // below lacks. The failed cost update then takes the status to V and not to a refusal.
        double k = Nota({{"IMPORTADA", 1}, {"TOTAL_PRODUTOS", 1000.0}, {"VALOR_TOTAL", 1000.0}});
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", 2}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_MATERIAL", 11},
                                              {"CODIGO_ALMOXARIFADO", 3}, {"QUANTIDADE_UND", 10.0}, {"VALOR_UNITARIO_ITEM", 100.0}, {"VALOR_MERCADORIA", 1000.0},
                                              {"VALOR_TOTAL", 1000.0}, {"CODIGO_SITUACAO_TRIBUTARIA", "000"}});
        ui.ExpectMessage("É necessário informar um CFOP válido! Por favor verifique!").Type(mtError);
        const TResultadoFechamento r = FechaImportada(k);
        EXPECT_FALSE(r.Recusado);
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "V");
        EXPECT_TRUE(r.Inconsistente);
    }
    // A reception difference goes on with the close.
    {
        Categoria(8, "Devolução com recepção", {{"SOLICITAR_BOLETIM_OCORRENCIA", 1}, {"ID_MODELO_DOCUMENTO_EFD", 1}});
        erp.Insert("KODRU_VEN.MOTIVO_DEVOLUCAO_VENDA", {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", 1}, {"QUEBRA_PESO", 1}});
        erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET LIMITE_QUEBRA_PESO = 2");
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 10}, {"CODIGO_UNIDADE_MEDIDA", "KG"}});
        // The invoice has 10 units, and the report gives neither a physical reception nor a
        // re-invoiced order to set against them. That leaves the reception difference this block
        // needs.
        double k = Nota({{"TOTAL_PRODUTOS", 10.0}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 8}, {"REGRA_FINANCEIRA_DEVOLUCAO", "R"}});
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_MATERIAL", 10},
                                              {"QUANTIDADE_UND", 10.0}, {"VALOR_TOTAL", 10.0}});
        erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", 1}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                        {"GERA_RECEPCAO_FISICA", 0}, {"CODIGO_MOTIVO_DEVOLUCAO_VENDA", 1}});
        const TResultadoFechamento r = FechaImportada(k);
        EXPECT_FALSE(r.Recusado);
        EXPECT_TRUE(r.Inconsistente);
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "F");
        // The user is stopped instead.
        erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET SITUACAO = 'A' WHERE SEQUENCIAL_NOTA_ENTRADA = :K", {{"K", Variant(k)}});
        // The status was set back to A by a direct update, so the list has to be read again before
        // the editor opens on the invoice.
        RelêLista(k);
        NoEditor([&](Editor& d) {
            d.GroupBox6->SetVisible(true);
            ui.ExpectMessage("Existe divergência, por favor verificar na aba conferência, detalhes da recepção física (Diferença)!")
                .Type(mtError);
            user::Click(d.b_conferir_nota);
            EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "A");
        });
        // The group was made visible for the user's check, and f serves the blocks that follow, so
        // it is hidden again.
        f->GroupBox6->SetVisible(false);
    }
    // A complement whose origin has console divergences awaiting approval: warning and stop.
    {
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_CONSOLE_DIVERGENCIA", 1}});
        double origem = Nota({{"NOTA_ENTRADA", 900}, {"SERIE", "9"}});
        Divergencia(origem, "O", "P");
        double div = erp.Value("SELECT MAX(ID_NOTA_ENTRADA_DIVERGENCIA) FROM KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA").AsFloat();
        erp.Insert("KODRU_MAT.OCORRENCIAS_COMPRAS", {{"ID_OCORRENCIAS_COMPRAS", 1}, {"TIPO_DIVERGENCIA", "NF"}, {"TIPO_OPERACAO", "C"}});
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_OCORRENCIA", {{"ID_NOTA_ENTRADA_OCORRENCIA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", origem}, {"SITUACAO", "R"}});
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_OCORR_ITEM", {{"ID_NOTA_ENTRADA_OCORR_ITEM", 1}, {"ID_NOTA_ENTRADA_OCORRENCIA", 1},
                                                         {"ID_NOTA_ENTRADA_DIVERGENCIA", div}, {"ID_OCORRENCIAS_COMPRAS", 1}});
        // The complement finds its origin by number 900 and series 9. The occurrence item above
        // has no approval date, and that alone refuses the close; once the date is set the same
        // request passes.
        double k = Nota({{"SEQUENCIAL_CATEGORIA_ENTRADA", 4}, {"NOTA_COMPLEMENTO", 900}, {"SERIE_COMPLEMENTO", "9"}});
        ui.ExpectMessage("Operação não Permitida!\rEmpresas que utilizam o Console de Divergências de Compras de Suprimentos deverão possuir")
            .Containing()
            .Type(mtWarning);
        TResultadoFechamento r = FechaImportada(k);
        EXPECT_TRUE(r.Recusado);
        EXPECT_TRUE(r.Inconsistente);
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "A");
        // Approved: the complement is linked to the origin's occurrences and closes.
        erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA_OCORR_ITEM SET DATA_APROVACAO = SYSDATE");
        r = FechaImportada(k);
        EXPECT_FALSE(r.Recusado);
        EXPECT_EQ(VarToStr(erp.Value("SELECT SEQUENCIAL_NOTA_COMPLEMENTO FROM KODRU_MAT.NOTA_ENTRADA_OCORRENCIA")), "");  // resolved ones stay
        // The console parameter is removed so that the next block closes under the ordinary rules.
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA_PARAMETROS");
    }
    // A failed save (the reclassification the close posts is refused): the former status stays
    // and the import gets the error.
    {
        double k = Nota();
        TPedidoFechamento p;
        p.Nota = k;
        p.Importacao = true;
        // The callback fails where the close saves. With no screen to show the error, the
        // exception has to reach the caller, and the row must still carry its former status A.
        p.Tela.AoGravar = [](const std::string&, bool) { throw Exception("ORA-20001: falhou"); };
        EXPECT_THROW(FechaNotaEntrada(p), Exception);
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "A");
    }
}

// ---------------------------------------------------------------- tax authority

struct PastaTeste {
    // The process id in the name keeps test programs running side by side out of each other's
    // folder. The folder lives as long as the object, and its whole content is removed with it.
    std::string caminho = std::filesystem::temp_directory_path().string() + "/vs_fechamento_" + std::to_string(getpid());
    PastaTeste() { std::filesystem::create_directories(caminho); }
    ~PastaTeste() { std::filesystem::remove_all(caminho); }
};
const std::string& Pasta() {
    // Made at the first call and removed when the process ends. Certificados calls it while
    // building its own static, so the folder is complete first and goes last.
    static PastaTeste p;
    return p.caminho;
}
const vs::fakes::SefazCertificados& Certificados() {
    // The certificates are generated once and shared by the tests. The password given here must
    // match the one stored in SENHA_CERTIFICADO, or the certificate could not be opened.
    static auto c = vs::fakes::SefazCertificados::Gera(Pasta() + "/cert", "11222333000181", "senha-A1");
    return c;
}

class FechamentoSefaz : public Fechamento {
protected:
    void SetUp() override {
        Fechamento::SetUp();
        home = Pasta() + "/home";
        std::filesystem::create_directories(home);
        // The variable points the program at the test's own folder, where Configura writes
        // nfeConfig.ini. TearDown removes it, so later tests in the same process do not read a
        // configuration of a stopped service.
        setenv("VELMORRA_HOME", home.c_str(), 1);
        sefaz.Start();
        Configura(10000);
        erp.Exec("UPDATE KODRU_MAT.ESTADO SET FUSO_HORARIO = '-03:00' WHERE UF = 'SP'");
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "N"}, {"CAMINHO_CERTIFICADO", Certificados().clientePfx},
                                            {"SENHA_CERTIFICADO", "senha-A1"}});
        erp.SetConfig({{"VALIDA_SITUACAO_NE_FECHAMENTO", 1}});
        // The key starts as AUTORIZADA in the stored status. A case that ends with another value
        // there has therefore received it from the authority's answer during the close.
        erp.Insert("KODRU_FIS.MDE_CONSULTARETORNO", {{"ID_MDECONSULTARETORNO", 1}, {"CHAVE", kChave}, {"SITUACAO_NFE", "AUTORIZADA"}});
    }
    void TearDown() override {
        sefaz.Stop();
        unsetenv("VELMORRA_HOME");
        Fechamento::TearDown();
    }
    void Configura(int timeoutMs) {
        // The file is written anew on each call, so the text TimeoutMs=10000 is there again even
        // after an earlier call put 300 in its place. That text is 15 characters long, the length
        // replaced below; if it were not found, replace would throw.
        sefaz.EscreveConfiguracao(home + "/nfeConfig.ini", Certificados());
        std::ifstream in(home + "/nfeConfig.ini");
        std::string t((std::istreambuf_iterator<char>(in)), {});
        t.replace(t.find("TimeoutMs=10000"), 15, "TimeoutMs=" + std::to_string(timeoutMs));
        std::ofstream(home + "/nfeConfig.ini") << t;
    }
    static std::string NFe(int cStat) {
        return std::string("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe/><protNFe versao=\"4.00\"><infProt>"
                           "<chNFe>") + kChave + "</chNFe><nProt>135240000000001</nProt><cStat>" + std::to_string(cStat) +
               "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
    }
    // The type appears twice, in the event and in its answer, and both must agree for the document
    // to be consistent. The tests pass 110111 for a cancellation and 210200 for a confirmation.
    static std::string Evento(const std::string& tipo) {
        return std::string("<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\"><infEvento>"
                           "<chNFe>") + kChave + "</chNFe><tpEvento>" + tipo + "</tpEvento><nSeqEvento>1</nSeqEvento></infEvento></evento>"
               "<retEvento versao=\"1.00\"><infEvento><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo>"
               "<tpEvento>" + tipo + "</tpEvento></infEvento></retEvento></procEventoNFe>";
    }
    std::string home;
    // GoogleTest builds a fixture object for each test, so each gets a fake of its own, while the
    // certificates come from the shared static.
    vs::fakes::SefazFake sefaz{Certificados(), VS_XSD_DIR};
};

TEST_F(FechamentoSefaz, AuthorisedKeyClosesAndIsConfirmedOnce) {
    sefaz.PublicaNFe(kChave, NFe(100));
    // A later confirmation event of the key is an event, not a cancellation.
    sefaz.PublicaNFe(kChave, Evento("210200"), "procEventoNFe_v1.00.xsd");
    // The invoice needs the published key to be checked at all; the key ties it to the document
    // and the event put on the fake above.
    double k = Nota({{"CHAVE_ACESSO_NFE", kChave}});
    NoEditor([&](Editor& d) {
        Fecha(d);
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "F");
        user::Click(d.b_conferir_nota);  // reopen
        Fecha(d);                         // and close again
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "F");
    });
    // Two closes have taken place but one event was sent and one history row written. The second
    // close must find the recorded confirmation and not send it again.
    EXPECT_EQ(sefaz.EventosRegistrados().size(), 1u);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_NFE.HISTORICO_MANIFESTO WHERE EVENTO = 1 AND CHAVE_ACESSO = :C", {{"C", kChave}}).AsInteger(), 1);
}

TEST_F(FechamentoSefaz, TheConfirmationTakesItsNumberFromTheDatabaseBesideAnotherStation) {
    sefaz.PublicaNFe(kChave, NFe(100));
    // Another station records manifestations of other keys by the database's numbering, before
    // and after this close.
    auto outra = erp.ConnectPrepared();
    // Uses a connection of its own and takes its number from the sequence, as another station
    // would. A close that numbered its row as the highest plus one would take a number the
    // sequence has still to give out.
    auto registraOutra = [&](const char* chave) {
        vs::data::Params p{{"C", Variant(chave)}};
        outra->Execute("INSERT INTO KODRU_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, DATA_EVENTO, EVENTO, USUARIO) "
                       "VALUES (KODRU_NFE.SQ_HISTORICO_MANIFESTO.NEXTVAL, :C, SYSDATE, '2', USER)",
                       p);
    };
    registraOutra("35240312345678000190550010000099991000099990");
    double k = Nota({{"CHAVE_ACESSO_NFE", kChave}});
    NoEditor([&](Editor& d) {
        Fecha(d);
        EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "F");
    });
    // This is where such a collision would show: the sequence would hand out the number already
    // used and the insert would fail. It has to come after the close.
    EXPECT_NO_THROW(registraOutra("35240312345678000190550010000088881000088880"));
    auto ids = erp.Rows("SELECT ID_HISTORICO_MANIFESTO, CHAVE_ACESSO FROM KODRU_NFE.HISTORICO_MANIFESTO ORDER BY 1");
    ASSERT_EQ(ids.size(), 3u);
    // Sorted by number, the row of this close must stand between the two of the other station, so
    // the numbers follow the order in which the rows were written.
    EXPECT_EQ(ids[1][1].AsString(), kChave);
    EXPECT_LT(ids[0][0].AsInteger(), ids[1][0].AsInteger());
    EXPECT_LT(ids[1][0].AsInteger(), ids[2][0].AsInteger());
}

TEST_F(FechamentoSefaz, KeyNotAuthorisedIsRefusedAndNothingIsSent) {
    // The first three cases get no usable answer: a key not found, a rejection by the service and
    // a timeout, where the client waits 300 ms and the fake answers after 1500. In the last one
    // the answer itself says the invoice was cancelled.
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::string mensagem;
        bool cancelada;
    } casos[] = {
        {"não localizada", [] {}, "137", false},
        {"consumo indevido", [&] { sefaz.StatusDistribuicao(656, "Rejeição: Consumo Indevido"); }, "656 - Rejeição: Consumo Indevido", false},
        {"tempo esgotado", [&] { Configura(300), sefaz.Atraso(1500); }, "não foi confirmada", false},
        // Last: what the distribution publishes stays published.
        {"cancelada", [&] { sefaz.PublicaNFe(kChave, NFe(100)), sefaz.PublicaNFe(kChave, Evento("110111"), "procEventoNFe_v1.00.xsd"); },
         kCancelada, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        double k = Nota({{"CHAVE_ACESSO_NFE", kChave}});
        NoEditor([&](Editor& d) {
            ui.ExpectMessage(c.mensagem).Containing().Type(mtError);
            user::Click(d.b_conferir_nota);
            EXPECT_EQ(Coluna(k, "SITUACAO").AsString(), "A");
        });
        // Only a real answer may change the stored status: the cancelled case writes CANCELADA,
        // while a failed or empty query must leave AUTORIZADA alone.
        EXPECT_EQ(erp.Value("SELECT SITUACAO_NFE FROM KODRU_FIS.MDE_CONSULTARETORNO").AsString(), c.cancelada ? "CANCELADA" : "AUTORIZADA");
        erp.Exec("UPDATE KODRU_FIS.MDE_CONSULTARETORNO SET SITUACAO_NFE = 'AUTORIZADA'");
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA");
        // Status, delay and timeout are put back after each case, so that a slow or rejecting
        // service does not decide the outcome of the next one.
        sefaz.StatusDistribuicao(0, "");
        sefaz.Atraso(0);
        Configura(10000);
    }
    // Checked once after the loop, so it covers the four cases together: a refused close sends no
    // confirmation and leaves no trace in the history.
    EXPECT_TRUE(sefaz.EventosRegistrados().empty());
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_NFE.HISTORICO_MANIFESTO").AsInteger(), 0);
}

// ---------------------------------------------------------------- conference and protocol

TEST_F(Fechamento, DivergenceListsDrawObligatoryOnesInRed) {
    double k = Nota();
    Divergencia(k, "A", "P");
    Divergencia(k, "O", "P");
    // Either of the two rows may be the selected one, so the check asks the grid for its current
    // row instead of assuming it. The selection's colours win over the red of a mandatory
    // divergence.
    auto confere = [](TDBGrid* g) {
        const auto linhas = g->Rows();
        ASSERT_EQ(linhas.size(), 2u) << g->Name();
        for (int r = 0; r < 2; ++r) {
            const TGridCellStyle e = g->CellStyle(r, 0);
            if (r == g->Row()) {
                EXPECT_EQ(e.FontColor, clWhite) << g->Name();
                EXPECT_EQ(e.Color, static_cast<TColor>(10 | (36 << 8) | (106 << 16))) << g->Name();
            } else {
                // The row counts as mandatory when one of its cells is exactly O, which spares the
                // check from knowing the column's position in each grid.
                const bool obrigatoria = std::find(linhas[r].begin(), linhas[r].end(), "O") != linhas[r].end();
                EXPECT_EQ(e.FontColor, obrigatoria ? clRed : clBlack) << g->Name();
            }
        }
    };
    NoEditor([&](Editor& d) {
        ui.ExpectModal<TF_Consulta_Divergencia_Detalhe_Novo>([&](TF_Consulta_Divergencia_Detalhe_Novo& c) {
            confere(c.grdDivergencias);
            c.SetModalResult(mrOk);
        });
        user::Click(d.b_conferir_nota);
        // The same rule is checked again on the conference tab, whose grid is of another class and
        // styles its cells through a handler of its own. Here the type column is found by its
        // field name.
        TcxGridTableView* v = d.Fechamento->view_Conferencia;
        ASSERT_EQ(v->ViewData()->RowCount(), 2);
        TcxGridColumn* tipo = v->GetColumnByFieldName("TIPO");
        ASSERT_NE(tipo, nullptr);
        int selecionadas = 0;
        for (int r = 0; r < 2; ++r) {
            TcxCustomGridRecord* linha = v->ViewData()->Rows(r);
            TcxStyle* e = v->ContentStyle(linha, v->Columns(0));
            ASSERT_NE(e, nullptr);
            if (linha->Selected()) {
                ++selecionadas;
                EXPECT_EQ(e->TextColor, clWhite);
                EXPECT_EQ(e->Color, static_cast<TColor>(10 | (36 << 8) | (106 << 16)));
            } else {
                EXPECT_EQ(e->TextColor, linha->DisplayTexts(tipo->Index()) == "O" ? clRed : clBlack);
            }
        }
        EXPECT_EQ(selecionadas, 1);
    });
}

TEST_F(Fechamento, DivergenceColoursAndProtocol) {
    TColor fonte, fundo;
    // Both colours come back through the last two arguments. The third argument tells whether the
    // row is selected, and selection takes precedence: O gives red text, but white on the
    // selection colour when selected.
    CorDivergencia("O", false, fonte, fundo);
    EXPECT_EQ(fonte, clRed);
    CorDivergencia("A", false, fonte, fundo);
    EXPECT_EQ(fonte, clBlack);
    CorDivergencia("O", true, fonte, fundo);
    EXPECT_EQ(fonte, clWhite);
    EXPECT_EQ(fundo, static_cast<TColor>(10 | (36 << 8) | (106 << 16)));
    EXPECT_TRUE(EstiloRecepcao("1", false).Riscado);
    EXPECT_FALSE(EstiloRecepcao("0", false).Riscado);
    // A shortfall is marked in the style: -0.5 is bold and -2 has a red font, while an exact match
    // of 0 stays black.
    EXPECT_TRUE(EstiloDiferencaPeso(-0.5, false).Negrito);
    EXPECT_EQ(EstiloDiferencaPeso(-2, false).Fonte, clRed);
    EXPECT_EQ(EstiloDiferencaPeso(0, false).Fonte, clBlack);

    double k = Nota({{"SITUACAO", "F"}});
    NoEditor([&](Editor& d) {
        // The invoice has no title to pay yet, so the first press ends with this warning and opens
        // no preview. The titles are added only afterwards.
        ui.ExpectMessage("Não existe Protocolo a ser impresso!").Type(mtWarning);
        user::Click(d.btnProtocolo);
        erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 341}, {"NOME", "Itaú"}});
        erp.Exec("UPDATE KODRU_MAT.FORNECEDOR SET CODIGO_BANCO = 341, CODIGO_AGENCIA = 1234 WHERE CODIGO_FORNECEDOR = 100");
        // The title due later is inserted first, so the printed order cannot come from the order
        // of insertion. The negative amount is there to show the form in parentheses: -20 prints
        // as (20,00).
        for (auto [t, venc, valor] : {std::tuple{2, 20, 300.5}, std::tuple{1, 10, -20.0}})
            erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", t}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_FORNECEDOR", 100},
                                                  {"NUMERO_TITULO", 1000 + t}, {"VALOR", valor}, {"ORIGEM", "M"},
                                                  {"DATA_VENCIMENTO", Variant(EncodeDate(2024, 4, venc))}});
        ui.ExpectModal<TF_Preview>([&](TF_Preview& p) {
            // The pages are examined while the preview is open, as the report has been built by
            // then. Their texts are joined so that the checks do not depend on where a page
            // breaks.
            const auto& paginas = d.Fechamento->ppProtocolo->Pages();
            ASSERT_FALSE(paginas.empty());
            std::string texto;
            for (const auto& pg : paginas) texto += pg.Text();
            EXPECT_NE(texto.find("Protocolo de Pagamento"), std::string::npos);
            EXPECT_NE(texto.find("300,50"), std::string::npos) << texto;
            EXPECT_NE(texto.find("(20,00)"), std::string::npos);
            // find gives the position in the joined text, so a smaller position means printed
            // earlier: title 1001, due first, must come before 1002.
            EXPECT_LT(texto.find("1001"), texto.find("1002"));  // ordered by due date
            EXPECT_NE(texto.find("341 - Itaú"), std::string::npos);
            EXPECT_EQ(texto.find("Vendedor:"), std::string::npos);  // no seller name
            d.Fechamento->ppProtocolo->ExportToPdf(Pasta() + "/protocolo.pdf");
            p.SetModalResult(mrOk);
        });
        user::Click(d.btnProtocolo);
    });
    // The size shows that the export wrote a real document and not an empty file. The folder is
    // removed at the end of the process, so the file does not stay behind.
    EXPECT_GT(std::filesystem::file_size(Pasta() + "/protocolo.pdf"), 500u);
}

TEST_F(Fechamento, TheJustificationIsCaptionedBesideIt) {
    // Created without being run, as the caption beside the memo needs no invoice and no
    // divergence.
    auto* j = Create<TF_Consulta_Divergencia_Baixar>(f);
    EsperaLegendas(*j, {{j->Memo1, "Justificativa"}});
}

}  // namespace
