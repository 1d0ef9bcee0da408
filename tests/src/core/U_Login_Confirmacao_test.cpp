// Supervisor confirmation: a second connection proves the typed user and password (passwords
// are case-sensitive), refusals keep the dialog open, cancelling reports no confirmation, and
// the password goes nowhere but the log-in.

#include "src/core/U_Login_Confirmacao.h"

#include <gtest/gtest.h>

#include "erpdb/engine/Engine.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/support/ErpDb.h"

namespace {

namespace user = vs::ui::user;

// Drives the confirmation dialog against a test database engine holding a real supervisor account.
// SetUp gives the main database a live session and its parameters, then installs a connect factory
// that notes each log-in before passing it on. Confirma plays the caller: it creates the dialog,
// lets a scripted person act in it, reads the outcome and frees it. The tests compare that outcome
// with the noted log-ins, so they can tell a refused attempt from one never made.
constexpr const char* kSenhaSupervisor = "Segredo#1";
constexpr const char* kRecusa = "Senha e usuário não combinam !";

class LoginConfirmacao : public vs::ui::UiTest {
protected:
    // The order of these members matters: they are destroyed from last to first, so db goes before
    // the session it points to, and the session before erp.
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    struct Login {
        std::string server, user;
    };
    std::vector<Login> logins;  // what reached the server (never the password)

    void SetUp() override {
        UiTest::SetUp();
        erp.CreateUser("SUPERVISOR", kSenhaSupervisor);
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        // The dialog's log-in goes to the server named here, which is why a test can redirect it
        // by changing this one value.
        db.Params.SetValues("SERVER NAME", erp.ServerName());
        db.Params.SetValues("USER NAME", erp.User());
        db.Params.SetValues("PASSWORD", erp.Password());
        db.Params.SetValues("DEFAULT COMPANY", "1");
        db.SetHandle(session.get());
        TDatabase::SetConnectFactory([this](const std::string& s, const std::string& u, const std::string& p) {
            // Noted before connecting, so a log-in that fails or throws is counted too.
            logins.push_back({s, u});
            return vs::erpdb::Engine::Instance().Connect(s, u, p);
        });
    }
    void TearDown() override {
        UiTest::TearDown();
        // The factory is shared by the whole program and its lambda holds this fixture's pointer,
        // so it must be removed before the fixture goes.
        TDatabase::SetConnectFactory(nullptr);
        F_Login_Confirmacao = nullptr;
    }

    // The caller's side: create, show modally, read the outcome, release.
    bool Confirma(const std::function<void(TF_Login_Confirmacao&)>& pessoa, std::string* confirmado = nullptr) {
        F_Login_Confirmacao = Create<TF_Login_Confirmacao>(Application);
        // Registered first, since ShowModal does not return until the scripted person has closed
        // the dialog.
        ui.ExpectModal<TF_Login_Confirmacao>(pessoa);
        F_Login_Confirmacao->ShowModal();
        // The outcome and the user name live in the form, so both are read before it is freed.
        bool ok = F_Login_Confirmacao->conectou;
        if (ok && confirmado) *confirmado = F_Login_Confirmacao->Usuario->Text();
        // Checked after confirmation and cancelling alike: the second connection is closed and its
        // password parameter blank.
        EXPECT_FALSE(F_Login_Confirmacao->Database_Login->Connected());
        EXPECT_EQ(F_Login_Confirmacao->Database_Login->Params.Values("PASSWORD"), "");
        FreeAndNil(F_Login_Confirmacao);
        return ok;
    }
};

TEST_F(LoginConfirmacao, OnlyTheExactPasswordConfirmsAndARefusalKeepsTheDialogOpen) {
    std::string confirmado;
    bool ok = Confirma(
        [&](TF_Login_Confirmacao& f) {
            EXPECT_EQ(f.Usuario->Text(), UpperCase(erp.User()));  // the working user, to be overwritten
            user::Fill(f.Usuario, "supervisor");
            user::Key(VK_RETURN);  // Enter does not move on, nor log in
            EXPECT_TRUE(f.Usuario->Focused());
            // Wrong case in one letter, all capitals, the last character missing, and nothing at
            // all. Each must be refused without closing the dialog, with the focus back in the
            // password.
            for (const char* errada : {"segredo#1", "SEGREDO#1", "Segredo#", ""}) {
                ui.ExpectMessage(kRecusa).Type(mtError);
                user::Fill(f.Senha, errada);
                user::Click(f.B_OK);
                EXPECT_FALSE(f.conectou);
                EXPECT_TRUE(f.Visible()) << errada;
                EXPECT_TRUE(f.Senha->Focused());
            }
            user::Fill(f.Senha, kSenhaSupervisor);
            user::Key(VK_RETURN);  // Enter in the password runs OK
        },
        &confirmado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(confirmado, "SUPERVISOR");
    // Four refusals and one success: even the empty password is sent to the server. The name typed
    // in small letters arrives in capitals each time.
    ASSERT_EQ(logins.size(), 5u);
    for (const Login& l : logins) {
        EXPECT_EQ(l.server, erp.ServerName());
        EXPECT_EQ(l.user, "SUPERVISOR");
    }
    for (const auto& m : ui.Messages()) EXPECT_EQ(m.Text.find(kSenhaSupervisor), std::string::npos);
}

TEST_F(LoginConfirmacao, TheConfirmedUserIsKeptAndTheMainSessionStaysItsOwn) {
    ASSERT_TRUE(Confirma([](TF_Login_Confirmacao& f) {
        user::Fill(f.Usuario, "Supervisor");
        user::Fill(f.Senha, kSenhaSupervisor);
        user::Click(f.B_OK);
        EXPECT_EQ(f.current_user, "SUPERVISOR");
    }));
    // Confirming as another user must not replace the main database's session, nor change who it
    // is logged in as.
    EXPECT_EQ(db.Handle(), session.get());
    EXPECT_EQ(session->UserName(), UpperCase(erp.User()));
}

TEST_F(LoginConfirmacao, CancellingConfirmsNothing) {
    struct Case {
        const char* how;
        std::function<void(TF_Login_Confirmacao&)> act;
    } cases[] = {
        {"Esc in the password", [](TF_Login_Confirmacao& f) {
             // The password is right on purpose: leaving with Esc must not try it.
             user::Fill(f.Senha, kSenhaSupervisor);
             user::Key(VK_ESCAPE);
         }},
        {"Esc in the user", [](TF_Login_Confirmacao& f) { user::Key(f.Usuario, VK_ESCAPE); }},
        {"Cancela", [](TF_Login_Confirmacao& f) { user::Click(f.B_Cancela); }},
    };
    for (const Case& c : cases) EXPECT_FALSE(Confirma(c.act)) << c.how;
    // Stronger than no confirmation: none of the three ways out may even attempt a log-in.
    EXPECT_TRUE(logins.empty());
}

TEST_F(LoginConfirmacao, AnUnreachableServerIsRefusedLikeAWrongPassword) {
    db.Params.SetValues("SERVER NAME", "SERVIDOR_INEXISTENTE");
    EXPECT_FALSE(Confirma([&](TF_Login_Confirmacao& f) {
        user::Fill(f.Usuario, "SUPERVISOR");
        user::Fill(f.Senha, kSenhaSupervisor);
        ui.ExpectMessage(kRecusa).Type(mtError);
        user::Click(f.B_OK);
        // The refusal leaves the dialog open, so it has to be cancelled for Confirma to return.
        user::Click(f.B_Cancela);
    }));
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].server, "SERVIDOR_INEXISTENTE");
}

TEST_F(LoginConfirmacao, ReturnsRightOfTheConfirmedUser) {
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"USERNAME", "SUPERVISOR"}, {"PERMITE_CLIENTE_DEV_ROMANEIO", 1}});
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"USERNAME", "OUTRO"}, {"PERMITE_CLIENTE_DEV_ROMANEIO", 0}});
    // The form is created but never shown: permiteClienteDevRomaneio takes the user from its
    // Usuario edit, so the form must exist during the calls.
    F_Login_Confirmacao = Create<TF_Login_Confirmacao>(Application);
    struct Case {
        const char* usuario;
        // A user without an employee row gets false, like one whose flag is 0. The last text,
        // quotes included, must count as a plain name that matches nobody.
        bool permite;
    } cases[] = {{"SUPERVISOR", true}, {"OUTRO", false}, {"NINGUEM", false}, {"X' OR '1'='1", false}};
    for (const Case& c : cases) {
        F_Login_Confirmacao->Usuario->SetText(c.usuario);
        EXPECT_EQ(permiteClienteDevRomaneio(), c.permite) << c.usuario;
    }
    FreeAndNil(F_Login_Confirmacao);
}

}  // namespace
