// The error dialog: the database's translation shown, the raw text kept and copyable, silent
// refusals, and the accounting inconsistencies of a "CTB_ONLINE" error listed, printed and
// reset on the failing session only.

#include "src/core/U_Erro.h"

#include <gtest/gtest.h>

#include "platform/ui/Clipbrd.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_ProcessarContabilizacaoInconsistencia.h"
#include "tests/src/core/ErroDialogoFixture.h"

namespace {

using vs::erpdb::AccountingInconsistency;
namespace user = vs::ui::user;

class Erro : public vs::test::ErroDialogoTest {
protected:
    // The company whose name heads the list of inconsistencies. It is stored in mixed case, so the
    // upper-case form expected later shows that the conversion is done on the way.
    void Dados() override {
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Sul"}});
    }

    // An error escaping an event handler, as the message loop hands it on.
    static void Falha(const std::function<void()>& acao) {
        try {
            acao();
        } catch (...) {
            Application->HandleException(nullptr);
        }
    }

    // Queues the inconsistency in the session's state and writes no table row. The rows come
    // later, from grava_inconsistencia, which the first accounting test calls itself for the other
    // session.
    static void Pendente(vs::erpdb::Session& s, const char* chave, const char* descricao) {
        s.State().pendingInconsistencies.push_back(
            AccountingInconsistency{1, EncodeDate(2024, 3, 14), chave, "NFE", "123", descricao});
    }

    // Counts the rows as the given session sees them; two sessions may get different numbers,
    // which the accounting test makes use of.
    static int64_t Linhas(vs::erpdb::Session& s) {
        return s.QueryValue("SELECT COUNT(*) FROM KODRU_FIS.INCONSISTENCIA_CONTABILIZACAO").AsInteger();
    }
};

TEST_F(Erro, ShowsTheDatabaseTranslationAndKeepsTheRawTextCopyable) {
    // An application error loses its "ORA-20001: " prefix and the ORA-06512 stack line. The login
    // error has no friendlier text, so it is shown unchanged.
    struct Case {
        const char* raw;
        const char* shown;
    } cases[] = {
        {"ORA-20001: Nota já fechada\nORA-06512: at line 3", "Nota já fechada"},
        {"ORA-01017: invalid username/password; logon denied", "ORA-01017: invalid username/password; logon denied"},
    };
    for (const Case& c : cases) {
        // Announced before the error is raised, because Falha returns only after the dialog has
        // closed; the handler does the user's part in the meantime.
        ui.ExpectModal<TF_Erro>([&](TF_Erro& f) {
            EXPECT_EQ(f.Memo1->Text(), c.shown);
            EXPECT_TRUE(f.Memo1->ReadOnly());
            user::ClickMenu(f.Copiarinformaestcnicas1);
            user::Click(f.SpeedButton1);
        });
        Falha([&] { throw Exception(c.raw); });
        // Kept whole, with the prefix and the stack line that the memo leaves out.
        EXPECT_EQ(F_Erro->sMensagemTecnica, c.raw);
        // Both texts pass through a string list, which evens out their line breaks, so the
        // comparison is about the lines and not about LF against CR LF.
        TStringList copia;
        copia.SetText(Clipboard()->AsText());
        TStringList esperado;
        esperado.SetText(std::string("****** Mensagem Exibida ******\n") + c.shown + "\n\n****** Mensagem Técnica ******\n" + c.raw);
        EXPECT_EQ(copia.Text(), esperado.Text());
    }
    // The same dialog again, closed from its menu.
    ui.ExpectModal<TF_Erro>([](TF_Erro& f) { user::ClickMenu(f.Fechar1); });
    Falha([] { throw Exception("ORA-20002: Outra"); });
    // The dialog is closed but not destroyed, so its memo can still be read and holds the text of
    // the latest error.
    EXPECT_EQ(F_Erro->Memo1->Text(), "Outra");
}

TEST_F(Erro, FiveLinesCopiedForAOneLineMessage) {
    ui.ExpectModal<TF_Erro>([](TF_Erro& f) {
        user::ClickMenu(f.Copiarinformaestcnicas1);
        user::Click(f.SpeedButton1);
    });
    Falha([] { throw Exception("ORA-20001: Sem saldo"); });
    TStringList copia;
    copia.SetText(Clipboard()->AsText());
    // Heading, message, blank line, second heading, raw text: one line each. ASSERT guards the
    // indexes used below.
    ASSERT_EQ(copia.Count(), 5);
    EXPECT_EQ(copia[1], "Sem saldo");
    EXPECT_EQ(copia[2], "");
    EXPECT_EQ(copia[3], "****** Mensagem Técnica ******");
    EXPECT_EQ(copia[4], "ORA-20001: Sem saldo");
}

TEST_F(Erro, SilentRefusalShowsNothing) {
    Falha([] { Abort(); });
    EAbort abort("");
    // Calls the translation directly as well, so the check covers the dialog's own handling of
    // EAbort and not just the application's.
    F_Erro->Translate(nullptr, abort);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(F_Erro->sMensagemTecnica, "");
}

TEST_F(Erro, AccountingErrorListsPrintsAndResetsOnlyTheSessionsOwnRows) {
    // Another session has inconsistencies of its own in the table.
    auto outra = erp.ConnectPrepared(1);
    Pendente(*outra, "OUTRA", "da outra sessão");
    outra->Execute("BEGIN KODRU_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    ASSERT_EQ(Linhas(*outra), 1);

    // K2 goes in before K1 with the same date and kind. The list must show K2 first, so the keys
    // have no say in the order.
    Pendente(*session, "K2", "Conta contábil não encontrada para o CFOP 1102");
    Pendente(*session, "K1", "Centro de custo inativo");
    ui.ExpectModal<TF_ProcessarContabilizacaoInconsistencia>([](TF_ProcessarContabilizacaoInconsistencia& f) {
        EXPECT_EQ(f.Caption(), "Inconsistências Contábeis");
        EXPECT_EQ(f.cxGrid1DBTableView1->Captions(),
                  (std::vector<std::string>{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
        auto linhas = f.cxGrid1DBTableView1->Rows();
        ASSERT_EQ(linhas.size(), 2u);
        // Column 2 is the key and column 5 the description, counted from 0 as in the captions
        // above.
        EXPECT_EQ(linhas[0][2], "K2");
        EXPECT_EQ(linhas[1][5], "Centro de custo inativo");
        EXPECT_EQ(f.cxGrid1DBTableView1->FooterTexts()[0], "Total: 2");
        EXPECT_EQ(f.sEmpresaContabil, "FRIGORÍFICO SUL");
        // The period covers today at both ends, although the rows themselves are dated 14 March
        // 2024: it doesn't come from the rows.
        const std::string hoje = DateToStr(Date());
        EXPECT_EQ(f.sPeriodoContabil, hoje + " a " + hoje);
        user::Click(f.B_Imprime);
        user::Click(f.B_Sair);
    });
    // The marker "CTB_ONLINE" anywhere in the text is enough to bring up the list in place of the
    // usual error dialog.
    Falha([] { throw Exception("ORA-20100: erro CTB_ONLINE na contabilização\nORA-06512: at line 1"); });

    EXPECT_TRUE(ui.Messages().empty());
    // The list form exists just for the one showing, and its global is cleared afterwards.
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    ASSERT_EQ(ui.PrintJobs().size(), 1u);
    const std::string& impresso = ui.PrintJobs()[0].Content;
    EXPECT_EQ(ui.PrintJobs()[0].Title, "Relação Inconsistências Contabilização");
    for (const char* texto : {"FRIGORÍFICO SUL", "Conta contábil não encontrada para o CFOP 1102", "Centro de custo inativo",
                              "Kodru - Sistemas Corporativos - RB", "Pag.: 1"})
        EXPECT_NE(impresso.find(texto), std::string::npos) << texto;

    // The reset concerns the failing session alone: its own count falls to 0 while the other
    // session still sees its one row.
    EXPECT_EQ(Linhas(*session), 0);
    EXPECT_EQ(Linhas(*outra), 1);
    // The accounting route doesn't record the raw text, so there is nothing left over from it in
    // the error dialog.
    EXPECT_EQ(F_Erro->sMensagemTecnica, "");
}

TEST_F(Erro, TheListRunsByDateThenKindAndTheGridCutsTheDescriptionWhileThePrintKeepsIt) {
    // 258 characters, with the "ç" at position 250. The grid stops after 250, so the cut falls
    // right behind a letter that takes two bytes in UTF-8 and must not be split.
    const std::string longa = std::string(249, 'x') + "ção final";
    struct Linha {
        int dia;
        const char* especie;
        const char* chave;
    } linhas[] = {{15, "NFE", "D15-NFE"}, {14, "CTE", "D14-CTE"}, {15, "CTE", "D15-CTE"}, {14, "NFE", "D14-NFE"}};
    // Queued in an order that fits neither date nor kind. Sorted, day 14 comes before day 15, and
    // within a day CTE before NFE.
    for (const Linha& l : linhas)
        session->State().pendingInconsistencies.push_back(
            AccountingInconsistency{1, EncodeDate(2024, 3, l.dia), l.chave, l.especie, "9", longa});
    ui.ExpectModal<TF_ProcessarContabilizacaoInconsistencia>([&](TF_ProcessarContabilizacaoInconsistencia& f) {
        auto rows = f.cxGrid1DBTableView1->Rows();
        std::vector<std::string> chaves;
        for (const auto& r : rows) chaves.push_back(r.at(2));
        EXPECT_EQ(chaves, (std::vector<std::string>{"D14-CTE", "D14-NFE", "D15-CTE", "D15-NFE"}));
        EXPECT_EQ(rows.at(0).at(5), std::string(249, 'x') + "ç");
        user::Click(f.B_Imprime);
        user::Click(f.B_Sair);
    });
    Falha([] { throw Exception("CTB_ONLINE"); });
    ASSERT_EQ(ui.PrintJobs().size(), 1u);
    // The end of the description is missing from the grid but present on paper, so the print must
    // not take its text from the shortened grid column.
    EXPECT_NE(ui.PrintJobs()[0].Content.find("ção final"), std::string::npos);
}

TEST_F(Erro, AccountingErrorWithoutRowsShowsNothing) {
    // Nothing is queued in the session, so there is nothing to list; neither the list nor the
    // error dialog may open.
    Falha([] { throw Exception("CTB_ONLINE"); });
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(Erro, AFailingListStillResetsTheRowsAndTheFailureGoesOn) {
    Pendente(*session, "K1", "Centro de custo inativo");
    // Throws from inside the modal run, as a fault in the form itself would. The clean-up still
    // has to happen: the rows are gone and the global is null.
    ui.ExpectModal<TF_ProcessarContabilizacaoInconsistencia>(
        [](TF_ProcessarContabilizacaoInconsistencia&) { throw Exception("falha na lista"); });
    // The second failure goes to a plain message box, which adds the full stop, and not back into
    // the error dialog.
    ui.ExpectMessage("falha na lista.").Type(mtError);
    Falha([] { throw Exception("CTB_ONLINE"); });
    EXPECT_EQ(Linhas(*session), 0);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
}

}  // namespace
