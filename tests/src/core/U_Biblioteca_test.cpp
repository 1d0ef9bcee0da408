// The library's entry points: the globals of the main block, the session hand-off of DBSync,
// the clock rule of the inbound-invoice list, LibExit, and entries whose screens this build
// lacks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/C_PesquisaGlobal5Report.h"
#include "src/core/U_Biblioteca.h"
#include "src/core/U_DataModule_Library.h"
#include "src/core/U_Erro.h"
#include "tests/support/ErpDb.h"

namespace {

using vs::data::ColumnInfo;
using vs::data::DbType;

// Both clock tests compare against this one text, so a change to the wording of the warning has to
// be made here as well as in the library.
const char* const kAvisoRelogio = "Data/hora do servidor é muito diferente do computador local.";

// A database that only tells the time: SYSDATE is whatever the test says.
class RelogioServidor : public vs::data::ISession, public vs::data::IDriver {
public:
    // Read each time a cursor is opened, so a test may change it between two calls; a cursor that
    // is already open keeps the time it was given.
    TDateTime agora;

    // Session and driver are one object (Driver() returns *this). The tests attach it with
    // SetHandle, so a call to Connect means the code under test took a path these tests don't
    // foresee, and the throw makes that visible.
    std::unique_ptr<vs::data::ISession> Connect(const std::string&, const std::string&, const std::string&) override {
        throw Exception("not here");
    }
    vs::data::IDriver& Driver() override { return *this; }
    std::string ServerName() const override { return "RELOGIO"; }
    std::string UserName() const override { return "TESTE"; }
    std::unique_ptr<vs::data::ICursor> OpenCursor(const std::string& sql, const vs::data::Params&) override {
        // A statement that doesn't ask for SYSDATE fails the test and prints its text. EXPECT
        // doesn't stop the call, so the cursor is still returned and the caller runs on to its
        // end.
        EXPECT_NE(UpperCase(sql).find("SYSDATE"), std::string::npos) << sql;
        return std::make_unique<Cursor>(agora);
    }
    // The clock check has to get by with a plain query. Writes and procedure calls throw with the
    // statement or name in the message, which shows at once what was attempted.
    int64_t Execute(const std::string& sql, vs::data::Params&) override { throw Exception("unexpected: " + sql); }
    void CallProcedure(const std::string& name, vs::data::Params&) override { throw Exception("unexpected: " + name); }
    vs::data::Params DescribeProcedure(const std::string& name) override { throw Exception("unexpected: " + name); }
    // Transaction calls are accepted and do nothing, and InTransaction stays false to match.
    void StartTransaction() override {}
    void Commit() override {}
    void Rollback() override {}
    bool InTransaction() const override { return false; }

private:
    class Cursor : public vs::data::ICursor {
    public:
        explicit Cursor(TDateTime t) : t_(t) {}
        const std::vector<ColumnInfo>& Columns() const override { return columns_; }
        // Yields exactly one row: the first call fills it and returns true through the assignment
        // to done_, the second finds done_ set and returns false.
        bool Fetch(std::vector<Variant>& row) override {
            if (done_) return false;
            row = {Variant(t_)};
            return done_ = true;
        }

    private:
        TDateTime t_;
        bool done_ = false;
        // One column, to match the single value that Fetch puts in the row.
        std::vector<ColumnInfo> columns_{{"Data", DbType::DateTime}};
    };
};

// Stands in for the inbound-invoice list form.
class TF_ListaTeste : public TForm {
public:
    explicit TF_ListaTeste(TComponent* AOwner) : TForm(AOwner) { SetName("F_ListaTeste"); }
    ~TF_ListaTeste() override { ++destruidas; }
    // Static because the tests ask whether a form was destroyed after the instance is gone. SetUp
    // puts it back to zero, so counts don't carry over from one test to the next.
    static inline int destruidas = 0;
};

// Plays the part of the global form variable: the maker installed in
// MainEntryCreatesTheListThroughItsMaker sets it and the matching Esquece clears it. The other
// tests leave it alone.
TF_ListaTeste* F_ListaTeste = nullptr;

class Biblioteca : public vs::ui::UiTest {
protected:
    void SetUp() override {
        // The library's globals are created with Application as their owner, so the UI fixture has
        // to be up before InicializaBiblioteca runs.
        UiTest::SetUp();
        InicializaBiblioteca();
        TF_ListaTeste::destruidas = 0;
    }
    void TearDown() override {
        // Has to come before UiTest::TearDown, which destroys whatever the application still owns.
        // The other way round, LibExit would free objects that are already gone.
        LibExit();
        // Drops the list maker a test installed. MainEntryCreatesTheListThroughItsMaker begins by
        // expecting that there is none, so a leftover would make it depend on test order.
        FabricaNotaEntrada = {};
        UiTest::TearDown();
        F_PesquisaGlobal5Report = nullptr;  // went with the application's components
    }

    // Writes one row of the hand-off table through the given session. The last argument goes to
    // N_VALUE, which decides the order in which DBSync takes the rows.
    void Linha(vs::erpdb::Session& s, const std::string& name, const std::string& value, int order) {
        erp.Insert(s, "kodru.kodru_session", {{"NAME", name}, {"C_VALUE", value}, {"N_VALUE", order}});
    }
    TDatabase* Database1() { return DataModule_Library->Database1; }

    vs::test::ErpDb erp;
};

TEST_F(Biblioteca, MainBlockCreatesTheGlobalsOwnedByTheApplicationInOrder) {
    // SetUp has already built the globals, so they are torn down first. The report form needs its
    // own FreeAndNil because LibExit leaves it alive.
    LibExit();
    FreeAndNil(F_PesquisaGlobal5Report);
    // Set to something else on purpose: the check at the end then proves that InicializaBiblioteca
    // assigns the format, not that it was right beforehand.
    FormatSettings.ShortDateFormat = "yyyy-mm-dd";
    InicializaBiblioteca();
    // Listed in the expected order of creation; the loop below relies on it.
    std::vector<TComponent*> globais{F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5,
                                     F_PesquisaGlobal5Report, F_Erro, DataModule_Library};
    int anterior = -1;
    for (TComponent* g : globais) {
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Owner(), Application) << g->Name();
        // An owner numbers its components as they are added, so strictly rising indexes mean this
        // creation order. Starting from -1 lets index 0 pass.
        EXPECT_GT(g->ComponentIndex(), anterior) << g->Name();
        anterior = g->ComponentIndex();
    }
    EXPECT_EQ(FormatSettings.ShortDateFormat, "dd/mm/yyyy");
}

TEST_F(Biblioteca, DBSyncMovesTheSessionRowsIntoTheParametersAndAdoptsTheSession) {
    auto host = erp.Connect();
    // Inserted against their N_VALUE order (2, then 1), so parameters taken in order of insertion
    // would come out the wrong way round and fail the text comparison below.
    Linha(*host, "*BDE*LANGUAGE", "2", 2);
    Linha(*host, "*BDE*DEFAULT COMPANY", "3", 1);
    Linha(*host, "X*BDE*LANGUAGE", "3", 0);  // the prefix only in the middle
    Linha(*host, "OUTRA", "4", 3);

    DBSync(nullptr, host.get(), nullptr);

    // The "*BDE*" prefix is cut off and the rest becomes name=value: "*BDE*DEFAULT COMPANY" with
    // "3" gives "DEFAULT COMPANY=3".
    EXPECT_EQ(Database1()->Params.Text(), "DEFAULT COMPANY=3\r\nLANGUAGE=2\r\n");
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 2);
    EXPECT_EQ(Database1()->Handle(), host.get());
    // Rows that were handed over are gone from the table. The row without the prefix and the one
    // that has it further in must survive, since they aren't DBSync's to take.
    auto resto = host->Query("SELECT name FROM kodru.kodru_session ORDER BY name");
    ASSERT_EQ(resto.size(), 2u);
    EXPECT_EQ(resto[0][0].AsString(), "OUTRA");
    EXPECT_EQ(resto[1][0].AsString(), "X*BDE*LANGUAGE");
    // The adopted session was not set up by the library.
    EXPECT_TRUE(host->State().enabledRoles.empty());
    EXPECT_TRUE(host->State().company.IsNullOrEmpty());

    // Errors now reach the error dialog, which asks the host's session for their translation;
    // a silent refusal shows nothing.
    ui.ExpectModal<TF_Erro>([](TF_Erro& f) {
        // The dialog that opens is the global instance created at start-up, not a second one.
        EXPECT_EQ(&f, F_Erro);
        EXPECT_EQ(f.Memo1->Text(), "Nota já fechada");
        f.SetModalResult(mrOk);
    });
    // HandleException gets no exception as an argument and works on the one in flight, so the
    // error must really be thrown and the call made inside the catch block.
    try {
        throw Exception("ORA-20001: Nota já fechada");
    } catch (...) {
        Application->HandleException(nullptr);
    }
    EXPECT_EQ(F_Erro->sMensagemTecnica, "ORA-20001: Nota já fechada");
    // No modal is announced for this one, so a dialog opening here would count as unexpected.
    try {
        Abort();
    } catch (...) {
        Application->HandleException(nullptr);
    }
}

// Text that isn't a number, an empty value and a missing row all give 1. A number is taken as it
// stands: "7" gives 7, with no check against a list of known languages.
TEST_F(Biblioteca, LanguageFallsBackToPortuguese) {
    auto host = erp.Connect();
    struct Case {
        const char* value;  // nullptr: no LANGUAGE row
        int expected;
    } cases[] = {{"3", 3}, {"espanhol", 1}, {"2", 2}, {nullptr, 1}, {"7", 7}, {"", 1}};
    // The passes share one library and one session, and the order matters: the case without a row
    // follows the one that set 2, so it proves that the language goes back to 1 and doesn't keep
    // its last value. Each DBSync also removes the row it read, so the values don't pile up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        if (c.value) Linha(*host, "*BDE*LANGUAGE", c.value, 1);
        DBSync(nullptr, host.get(), nullptr);
        EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), c.expected);
        if (!c.value) {
            EXPECT_EQ(Database1()->Params.Count(), 0);  // a repeated DBSync empties the list
        }
    }
}

// The limit is inclusive on both sides. With the server at 10:00:00, 13:00:00 and 07:00:00 still
// open the list, while one second further, 13:00:01 or 06:59:59, brings the warning.
TEST_F(Biblioteca, ModalListOpensOnlyWithinThreeHoursOfTheServerClock) {
    RelogioServidor servidor;
    servidor.agora = EncodeDateTime(2024, 3, 15, 10, 0, 0, 0);
    Database1()->SetHandle(&servidor);
    struct Case {
        int h, m, s;
        bool abre;
    } cases[] = {{13, 0, 0, true}, {13, 0, 1, false}, {7, 0, 0, true}, {6, 59, 59, false}, {10, 30, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + ":" + std::to_string(c.m) + ":" + std::to_string(c.s));
        // Moves the local clock; the server's stays at 10:00 for the whole loop.
        vs::clock::Set(EncodeDateTime(2024, 3, 15, c.h, c.m, c.s, 0));
        bool mostrada = false;
        // What is announced differs by case: either the form's modal run or the warning box, so
        // opening the wrong one fails the test.
        if (c.abre)
            ui.ExpectModal<TF_ListaTeste>([&](TF_ListaTeste& f) {
                mostrada = true;
                f.SetModalResult(mrOk);
            });
        else
            ui.ExpectMessage(kAvisoRelogio).Type(mtWarning).Buttons(TMsgDlgButtons{mbOK});
        int antes = TF_ListaTeste::destruidas;
        // Called modally, AbreNotaEntrada takes over the form it is given, so the caller must not
        // touch or free it afterwards.
        AbreNotaEntrada(Create<TF_ListaTeste>(Application), true);
        EXPECT_EQ(mostrada, c.abre);
        EXPECT_EQ(TF_ListaTeste::destruidas, antes + 1);  // freed either way
        // Checked inside the loop, so that an announced dialog that never came is reported under
        // the case that missed it.
        ui.Verify();
    }

    // Modeless: no clock check; the form is shown and stays.
    vs::clock::Set(EncodeDateTime(2024, 3, 16, 2, 0, 0, 0));
    // The local clock is now 16 hours ahead of the server (02:00 the next day against 10:00), far
    // over the limit, and still no warning is announced.
    auto* lista = Create<TF_ListaTeste>(Application);
    AbreNotaEntrada(lista, false);
    EXPECT_TRUE(lista->Visible());
    // Still the five forms of the loop above: the modeless one has not been freed.
    EXPECT_EQ(TF_ListaTeste::destruidas, 5);
    // The server object is a local of this test and ends before TearDown runs LibExit, so the
    // database has to let go of it here.
    Database1()->SetHandle(nullptr);
}

TEST_F(Biblioteca, MainEntryCreatesTheListThroughItsMaker) {
    RelogioServidor servidor;
    servidor.agora = EncodeDateTime(2024, 3, 15, 10, 0, 0, 0);
    Database1()->SetHandle(&servidor);
    // One hour from the server's time, well within the limit, so the refusal that follows comes
    // from the missing maker and not from the clock.
    vs::clock::Set(EncodeDateTime(2024, 3, 15, 11, 0, 0, 0));

    // Before the library's start-up installed the list there is nothing to open.
    try {
        Ex_F_Nota_Entrada_Novo(nullptr, true);
        ADD_FAILURE() << "opened without a list";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "A biblioteca não foi inicializada.");
    }

    // The maker both returns the form and records it in the global; Esquece is the counterpart
    // that clears the global once the form is gone.
    FabricaNotaEntrada.Cria = [](TComponent* Owner) -> TCustomForm* { return F_ListaTeste = Create<TF_ListaTeste>(Owner); };
    FabricaNotaEntrada.Esquece = [] { F_ListaTeste = nullptr; };
    // A clock too far from the server's: the warning, and the modal list is freed unseen.
    vs::clock::Set(EncodeDateTime(2024, 3, 15, 14, 0, 0, 0));
    ui.ExpectMessage(kAvisoRelogio);
    // One destroyed form together with a null global shows the sequence: the list is made first,
    // the clock (four hours apart) refuses it, then it is freed and Esquece is called.
    Ex_F_Nota_Entrada_Novo(nullptr, true);
    ui.Verify();
    EXPECT_EQ(F_ListaTeste, nullptr);
    EXPECT_EQ(TF_ListaTeste::destruidas, 1);

    vs::clock::Set(EncodeDateTime(2024, 3, 15, 11, 0, 0, 0));
    ui.ExpectModal<TF_ListaTeste>([](TF_ListaTeste& f) {
        EXPECT_EQ(&f, F_ListaTeste);
        EXPECT_EQ(f.Owner(), Application);
        // Closed with mrCancel here and with mrOk in the test above: the form is freed whatever
        // the modal result.
        f.SetModalResult(mrCancel);
    });
    Ex_F_Nota_Entrada_Novo(nullptr, true);
    EXPECT_EQ(F_ListaTeste, nullptr);
    EXPECT_EQ(TF_ListaTeste::destruidas, 2);

    Ex_F_Nota_Entrada_Novo(nullptr, false);
    // Opened modeless, the list outlives the call and the global keeps pointing to it.
    ASSERT_NE(F_ListaTeste, nullptr);
    EXPECT_TRUE(F_ListaTeste->Visible());
    Database1()->SetHandle(nullptr);
}

TEST_F(Biblioteca, LibExitFreesTheGlobalsInOrderAndOnlyOnce) {
    // Each global is already nothing when its object goes.
    std::vector<std::string> ordem;
    // The handler runs long after this call returns, so it holds g and definida by value; ordem is
    // a local of the test and outlives LibExit, so a reference will do. A global not yet cleared
    // adds " still set" to the name, which breaks the comparison below.
    auto registra = [&](TComponent* g, std::function<bool()> definida) {
        TNotifyEvent evento = [&ordem, g, definida](TObject*) {
            ordem.push_back(g->Name() + (definida() ? " still set" : ""));
        };
        // Forms and data modules each have an OnDestroy of their own with no common base used
        // here, hence the two casts.
        if (auto* f = dynamic_cast<TCustomForm*>(g)) f->OnDestroy = evento;
        if (auto* d = dynamic_cast<TDataModule*>(g)) d->OnDestroy = evento;
    };
    registra(F_PesquisaGlobal, [] { return F_PesquisaGlobal != nullptr; });
    registra(F_PesquisaGlobal2, [] { return F_PesquisaGlobal2 != nullptr; });
    registra(F_PesquisaGlobal5, [] { return F_PesquisaGlobal5 != nullptr; });
    registra(F_Erro, [] { return F_Erro != nullptr; });
    registra(DataModule_Library, [] { return DataModule_Library != nullptr; });
    // Kept aside to show that LibExit leaves both the report form and its global untouched.
    TF_PesquisaGlobal5Report* relatorio = F_PesquisaGlobal5Report;

    LibExit();
    EXPECT_EQ(ordem, (std::vector<std::string>{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_Erro",
                                               "DataModule_Library"}));
    EXPECT_EQ(F_PesquisaGlobal5Report, relatorio);
    EXPECT_EQ(relatorio->Owner(), Application);
    // The alias disappears with the data module that holds the database.
    EXPECT_EQ(TDatabase::FindDatabase("Data_Base"), nullptr);

    // The globals are null by now, so nothing is freed twice. TearDown relies on this too, as it
    // calls LibExit once more.
    LibExit();
    EXPECT_EQ(ordem.size(), 5u);
}

TEST_F(Biblioteca, PrintEntryHandsItsArgumentsToTheLayoutOrSaysItIsMissing) {
    ui.ExpectMessage("A rotina de impressão ImprimeNotaEntradaWensil não está disponível nesta versão da biblioteca.")
        .Type(mtError);
    // A null layout routine is reported by name in an error box, not called.
    ExecutaImpressaoNotaEntrada("ImprimeNotaEntradaWensil", nullptr, Application, nullptr, 1234);

    // Static, because the lambda below captures nothing and couldn't reach ordinary locals.
    static TComponent* dono = nullptr;
    static double chave = 0;
    ExecutaImpressaoNotaEntrada(
        "ImprimeNotaEntradaWensil",
        [](TComponent* Owner, TRDprint*, double Sequencial) {
            dono = Owner;
            chave = Sequencial;
        },
        Application, nullptr, 1234);
    EXPECT_EQ(dono, Application);
    EXPECT_EQ(chave, 1234);
}

}  // namespace
