// The data module: the connection's set-up when it connects by itself (role, NLS, company),
// none when it adopts a session, the role password setting, and the grid localizer's file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/ui/cxGrid.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_DataModule_Library.h"
#include "tests/support/ErpDb.h"

namespace {

namespace fs = std::filesystem;

class DataModuleLibrary : public vs::ui::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's directory;
        // removing it first clears what an aborted run with the same id left.
        home = fs::temp_directory_path() / ("vs_dm_" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        // Directory in which the module looks for velmorra.ini and traducaodevexpress.ini. Both
        // must be written before the step that reads them.
        setenv("VELMORRA_HOME", home.c_str(), 1);
        // A valid role password by default, so a test that is about something else can simply open
        // the database.
        setenv("VS_ROLE_PASSWORD", erp.RolePassword().c_str(), 1);
        // A session the database hands out begins in other NLS settings, so the test sees
        // whether the set-up ran.
        TDatabase::SetConnectFactory([this](const std::string&, const std::string& user, const std::string& password) {
            auto s = erp.Db().Connect(user, password);
            s->State().nls.dateFormat = "YYYY-MM-DD";
            return std::unique_ptr<vs::data::ISession>(std::move(s));
        });
    }
    void TearDown() override {
        // The factory lambda holds this fixture's pointer, so it must not stay installed once the
        // fixture ends.
        TDatabase::SetConnectFactory({});
        unsetenv("VELMORRA_HOME");
        unsetenv("VS_ROLE_PASSWORD");
        UiTest::TearDown();
        fs::remove_all(home);
    }

    // Returns a module with complete connection parameters but not yet connected; the test calls
    // Open itself. The company is passed on as text, so an empty or non-numeric one can be tried.
    TDataModule_Library* Module(const std::string& company = "") {
        auto* dm = Create<TDataModule_Library>(Application);
        TStringList& p = dm->Database1->Params;
        p.SetValues("SERVER NAME", erp.ServerName());
        p.SetValues("USER NAME", erp.User());
        p.SetValues("PASSWORD", erp.Password());
        p.SetValues("DEFAULT COMPANY", company);
        return dm;
    }
    // Gives access to the state of the session behind the connection. The database must be open,
    // and a session of another class makes the reference cast throw.
    static vs::erpdb::Session& Engine(TDatabase* db) { return dynamic_cast<vs::erpdb::Session&>(*db->Handle()); }

    vs::test::ErpDb erp;
    fs::path home;
};

TEST_F(DataModuleLibrary, DesignTimeParametersHoldNoServerUserOrPassword) {
    auto* dm = Create<TDataModule_Library>(Application);
    EXPECT_EQ(dm->Database1->DatabaseName(), "Data_Base");
    EXPECT_FALSE(dm->Database1->LoginPrompt);
    EXPECT_FALSE(dm->Database1->Connected());
    // The company has a stored default. The other three must have no line at all: IndexOfName
    // gives -1 for a missing name, whereas a name with an empty value would still be found.
    EXPECT_EQ(dm->Database1->Params.Values("DEFAULT COMPANY"), "1");
    for (const char* name : {"SERVER NAME", "USER NAME", "PASSWORD"})
        EXPECT_EQ(dm->Database1->Params.IndexOfName(name), -1) << name;
    EXPECT_EQ(dm->siLangDispatcher_Main->ActiveLanguage(), 1);
}

TEST_F(DataModuleLibrary, SharedGridStyleSheetsAreFoundByName) {
    auto* dm = Create<TDataModule_Library>(Application);
    auto* tabela = dm->FindComponentAs<TcxGridTableViewStyleSheet>("Default");
    auto* bandas = dm->FindComponentAs<TcxGridBandedTableViewStyleSheet>("Default2");
    // Stops here when one is missing, since the loop below dereferences both.
    ASSERT_TRUE(tabela && bandas);
    // A banded sheet can also be handled as a plain one, so finding "Default" by the base class
    // isn't enough; this makes sure that it is not a banded sheet.
    EXPECT_EQ(dynamic_cast<TcxGridBandedTableViewStyleSheet*>(tabela), nullptr);
    EXPECT_NE(dm->FindComponentAs<TcxStyleRepository>("Main_StyleRepository"), nullptr);
    for (TcxGridTableViewStyleSheet* f : {static_cast<TcxGridTableViewStyleSheet*>(tabela),
                                          static_cast<TcxGridTableViewStyleSheet*>(bandas)}) {
        SCOPED_TRACE(f->Name());
        EXPECT_EQ(f->Caption, "Windows Standard");
        ASSERT_TRUE(f->Styles.Content && f->Styles.ContentOdd && f->Styles.Footer && f->Styles.Indicator &&
                    f->Styles.Selection);
        EXPECT_EQ(f->Styles.Content->Color, clWhite);
        EXPECT_EQ(f->Styles.ContentOdd->Color, RGB(0xF1, 0xF0, 0xED));
        EXPECT_EQ(f->Styles.Selection->TextColor, clWhite);
        // Selected text is white, so a white background would make the selected row unreadable.
        EXPECT_NE(f->Styles.Selection->Color, clWhite);
    }
}

// The company is read as a number from the parameters: "7" gives 7, while an empty value and the
// word "sete" both fall back to 1.
TEST_F(DataModuleLibrary, ConnectingEnablesTheRoleSetsNlsAndTheCompany) {
    struct Case {
        const char* company;
        double expected;
    } cases[] = {{"7", 7}, {"", 1}, {"sete", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        auto* dm = Module(c.company);
        dm->Database1->Open();
        vs::erpdb::Session& s = Engine(dm->Database1);
        EXPECT_EQ(s.State().enabledRoles.count("KODRU_USER"), 1u);
        // The factory hands out sessions with YYYY-MM-DD, so this value can only come from the
        // module's own set-up.
        EXPECT_EQ(s.State().nls.dateFormat, "DD/MM/YYYY");
        EXPECT_EQ(s.State().company.AsFloat(), c.expected);
        // Closing and opening again prepares the new session as well.
        dm->Database1->Close();
        dm->Database1->Open();
        EXPECT_EQ(Engine(dm->Database1).State().enabledRoles.count("KODRU_USER"), 1u);
        // Freed before the next pass creates its own, so two modules with the same database alias
        // don't exist together.
        dm->Free();
    }
}

TEST_F(DataModuleLibrary, AdoptingASessionPreparesNothing) {
    // The parameters ask for company 7, yet the checks below find none in the session: they are
    // not applied to a connection that belongs to someone else.
    auto* dm = Module("7");
    auto host = erp.Connect();
    host->State().nls.dateFormat = "YYYY-MM-DD";
    dm->Database1->SetHandle(host.get());
    EXPECT_TRUE(host->State().enabledRoles.empty());
    EXPECT_TRUE(host->State().company.IsNullOrEmpty());
    EXPECT_EQ(host->State().nls.dateFormat, "YYYY-MM-DD");
    // SetEmpresa changes the company of whatever session the alias runs on.
    dm->SetEmpresa(5);
    EXPECT_EQ(host->State().company.AsFloat(), 5);
    // The module belongs to the application and outlives host, so it must let go of the session
    // before host is destroyed at the end of the test.
    dm->Database1->SetHandle(nullptr);
}

TEST_F(DataModuleLibrary, RolePasswordComesFromTheSettingsAndIsNeverShown) {
    auto* dm = Module("7");
    // From the settings file when the environment has none.
    unsetenv("VS_ROLE_PASSWORD");
    // The stream is a temporary and is closed at the end of this statement, so the file is
    // complete when Open reads it.
    std::ofstream(home / "velmorra.ini") << "[database]\nrole_password=" << erp.RolePassword() << "\n";
    dm->Database1->Open();
    EXPECT_EQ(Engine(dm->Database1).State().enabledRoles.count("KODRU_USER"), 1u);
    dm->Database1->Close();

    // A wrong one: the connection fails with the database's error, which names no password.
    setenv("VS_ROLE_PASSWORD", "Senha.Errada9", 1);
    try {
        dm->Database1->Open();
        ADD_FAILURE() << "connected with a wrong role password";
    } catch (const vs::data::EOraError& e) {
        // ORA-01979 is Oracle's error for a missing or wrong role password, so the login itself
        // had succeeded and the refusal came from enabling the role.
        EXPECT_EQ(e.Code(), 1979);
        EXPECT_EQ(std::string(e.what()).find("Senha.Errada9"), std::string::npos) << e.what();
    }
    // A failed set-up must not leave a connection open without its role.
    EXPECT_FALSE(dm->Database1->Connected());

    // Text that would close the quoted password is refused before anything is sent.
    setenv("VS_ROLE_PASSWORD", "x\" IDENTIFIED BY y", 1);
    EXPECT_THROW(dm->Database1->Open(), EDatabaseError);
    EXPECT_FALSE(dm->Database1->Connected());

    // None at all: a clear refusal.
    unsetenv("VS_ROLE_PASSWORD");
    // The file written above still holds the right password and would be used once the variable is
    // gone, so both sources have to be removed.
    fs::remove(home / "velmorra.ini");
    try {
        dm->Database1->Open();
        ADD_FAILURE() << "connected without a role password";
    } catch (const EDatabaseError& e) {
        // The message names the setting, so that whoever reads it knows what to supply.
        EXPECT_NE(std::string(e.what()).find("VS_ROLE_PASSWORD"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(dm->Database1->Connected());
}

TEST_F(DataModuleLibrary, LocalizerTakesTheSecondLanguageOfTheTranslationFile) {
    // Created while the directory has no translation file: the localizer stays inactive and
    // Translate gives back the text it was passed.
    auto* sem = Create<TDataModule_Library>(Application);
    EXPECT_FALSE(sem->cxLocalizer->Active());
    EXPECT_EQ(sem->cxLocalizer->Translate("sdxGridGroupByBox", "Drag a column header here"), "Drag a column header here");
    sem->Free();

    // The order of the sections matters, because the localizer takes the one at index 1 whatever
    // its heading: English is 0, Portuguese 1, Spanish 2.
    std::ofstream(home / "traducaodevexpress.ini")
        << "[English]\nsdxGridGroupByBox=Drag a column header here\n"
        << "[Portuguese (Brazil)]\nsdxGridGroupByBox=Arraste o cabeçalho de uma coluna aqui\n"
        << "[Spanish]\nsdxGridGroupByBox=Arrastre aquí\n";
    // A new module is needed, as the one above was created before the file was there.
    auto* com = Create<TDataModule_Library>(Application);
    EXPECT_TRUE(com->cxLocalizer->Active());
    EXPECT_EQ(com->cxLocalizer->LanguageIndex(), 1);
    // The fallback passed is "?", so the sentence can only have come from the file. The next check
    // is the reverse: a key the file lacks gives its fallback.
    EXPECT_EQ(com->cxLocalizer->Translate("sdxGridGroupByBox", "?"), "Arraste o cabeçalho de uma coluna aqui");
    EXPECT_EQ(com->cxLocalizer->Translate("sdxOutro", "built-in"), "built-in");
}

}  // namespace
