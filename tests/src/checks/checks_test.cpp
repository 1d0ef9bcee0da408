// Every SQL text the plug-in can run, prepared against the schema; every form built on a scratch
// database and looked at; the captions of every form's inputs. Each check keeps one table of
// the findings left open on purpose, with the reason, and fails when one of them no longer
// fails (the table stays honest as the findings are mended).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "erpdb/demo/DemoData.h"
#include "erpdb/engine/Links.h"
#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "src/Registros.h"
#include "src/core/C_Global_Form.h"
#include "src/core/PreparoOcioso.h"
#include "src/core/U_Biblioteca.h"
#include "src/core/U_DataModule_Library.h"
#include "src/edoc/Webhooks.API.Reclassificacao.h"
#include "tests/src/checks/FormCheck.h"
#include "tests/src/checks/Forms.h"
#include "tests/src/checks/SqlLiterals.h"
#include "tests/src/checks/StatementCheck.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"

namespace vs::checks {
namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string r;
    for (const std::string& l : lines) r += "  " + l + "\n";
    return r;
}

// ---------------------------------------------------------------- the statements' check itself

TEST(StatementJudge, TellsMissingNamesFromOtherRefusals) {
    vs::test::ErpDb erp;
    auto s = erp.ConnectPrepared();
    struct Case {
        const char* sql;
        Outcome want;
    } cases[] = {
        {"SELECT RAZAO_SOCIAL FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E", Outcome::Good},
        {"SELECT E.NAO_EXISTE FROM KODRU_FIS.EMPRESA E", Outcome::Missing},
        {"SELECT 1 FROM KODRU_FIS.NAO_EXISTE", Outcome::Missing},
        {"UPDATE KODRU_FIS.EMPRESA SET NAO_EXISTE = :V WHERE CODIGO_EMPRESA = :E", Outcome::Missing},
        {"INSERT INTO KODRU_FIS.EMPRESA (CODIGO_EMPRESA, NAO_EXISTE) VALUES (:A, :B)", Outcome::Missing},
        {"SELECT KODRU_MAT.SQ_NAO_EXISTE.NEXTVAL FROM DUAL", Outcome::Missing},
        // a routine is looked up even where no row would call it
        {"SELECT KODRU.PKG_NAO_EXISTE.FUNCAO(CODIGO_EMPRESA) FROM KODRU_FIS.EMPRESA", Outcome::Missing},
        {"BEGIN KODRU.PKG_NAO_EXISTE.PROCEDIMENTO(:A); END;", Outcome::Missing},
        {"BEGIN IF :A = 1 THEN UPDATE KODRU_FIS.EMPRESA SET NAO_EXISTE = 1; END IF; END;", Outcome::Missing},
        {"BEGIN DELETE FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E; END;", Outcome::Good},
        // refused, but not for a missing name: neither good nor a schema finding
        {"SELECT CODIGO_EMPRESA FROM KODRU_FIS.EMPRESA CONNECT BY PRIOR CODIGO_EMPRESA = CODIGO_EMPRESA",
         Outcome::Refused},
    };
    for (const Case& c : cases) {
        Verdict v = Judge(*s, c.sql, false);
        EXPECT_EQ(OutcomeName(v.outcome), std::string(OutcomeName(c.want))) << c.sql << "\n" << v.error;
    }
    // what does not parse is a piece of a statement where pieces are expected, refused elsewhere
    EXPECT_EQ(Judge(*s, "SELECT A FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA = ", true).outcome, Outcome::Piece);
    EXPECT_EQ(Judge(*s, "SELECT A FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA = ", false).outcome, Outcome::Refused);
}

TEST(StatementJudge, ExceptionsCoverTheirFaultAndGoStaleWhenItIsMended) {
    vs::test::ErpDb erp;
    auto s = erp.ConnectPrepared();
    std::vector<Found> found = {{"SELECT E.NAO_EXISTE FROM KODRU_FIS.EMPRESA E", {"src/a.cpp:1"}},
                                {"SELECT 1 FROM KODRU_FIS.OUTRA_QUE_FALTA", {"src/b.cpp:2"}},
                                {"SELECT RAZAO_SOCIAL FROM KODRU_FIS.EMPRESA", {"src/c.cpp:3"}}};
    Report r = JudgeAll(*s, found, false);
    EXPECT_EQ(r.counts[Outcome::Good], 1);
    EXPECT_EQ(r.counts[Outcome::Missing], 2);
    std::vector<std::string> stale;
    auto open = Unexcused(r, {{"src/a.cpp:1", "pending"}, {"src/c.cpp:3", "mended meanwhile"}}, stale);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_NE(open[0].find("src/b.cpp:2"), std::string::npos);
    EXPECT_NE(open[0].find("ORA-00942"), std::string::npos);
    EXPECT_EQ(stale, std::vector<std::string>{"src/c.cpp:3 (mended meanwhile)"});
}

TEST(SqlLiteralScan, JoinsAdjacentLiteralsAndMarksPieces) {
    const std::string src =
        "// \"SELECT X FROM COMMENTED\"\n"
        "q->SQL.SetText(\"SELECT A \"\n"
        "               \"FROM T\");\n"
        "s = std::string(\"SELECT B FROM T WHERE C = \") + v;\n"
        "m = \"Selecione\"; c = '\"';\n"
        "x = R\"(DELETE FROM T\n WHERE K = :K)\";\n"
        "y = \"update t set a = 1\\r\\n where b = 2\";\n"
        "z = Consulta({\"SELECT C\", \" FROM T\",  // lines of one statement\n"
        "              \" WHERE K = 1\"});\n"
        "w = Consulta({\"SELECT D\", sql, \" FROM T\"});\n"
        "v = Mapa({\"DELETE\", \"EXCLUSÃO\"});\n";
    auto found = ScanSqlLiterals(src, "f.cpp");
    ASSERT_EQ(found.size(), 6u);
    EXPECT_EQ(found[0].text, "SELECT A FROM T");
    EXPECT_EQ(found[0].place, "f.cpp:2");
    EXPECT_FALSE(found[0].piece);
    EXPECT_TRUE(found[1].piece);
    EXPECT_EQ(found[2].text, "DELETE FROM T\n WHERE K = :K");
    EXPECT_EQ(found[2].place, "f.cpp:6");
    EXPECT_EQ(found[3].text, "update t set a = 1\r\n where b = 2");
    EXPECT_EQ(found[3].place, "f.cpp:8");  // after the raw literal's two lines
    EXPECT_EQ(found[4].text, "SELECT C\n FROM T\n WHERE K = 1");
    EXPECT_EQ(found[4].place, "f.cpp:9");
    EXPECT_FALSE(found[4].piece);
    EXPECT_EQ(found[5].text, "SELECT D");  // a list with other text in it: its first line alone
}

// ---------------------------------------------------------------- the forms' check itself

// A form with one of each fault the check must see, and the same kinds done right.
TEST(FormInspection, FindsEachKindOfFaultOnABrokenForm) {
    vs::test::ErpDb erp;
    auto s = erp.ConnectPrepared();
    std::unique_ptr<TDatabase, TComponentFree> db(new TDatabase(nullptr));
    db->SetDatabaseName("Data_Base");
    db->SetHandle(s.get());
    std::unique_ptr<TForm, TComponentFree> f(new TForm(nullptr));
    f->SetName("F_Quebrado");
    auto* q = NovoComponente<TQuery>(f.get(), nullptr, "Q_Empresa");
    q->DatabaseName = "Data_Base";
    q->SQL.SetText("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM KODRU_FIS.EMPRESA");
    auto* ds = NovoComponente<TDataSource>(f.get(), nullptr, "DS_Empresa");
    ds->SetDataSet(q);
    auto* ruim = NovoComponente<TQuery>(f.get(), nullptr, "Q_Ruim");
    ruim->DatabaseName = "Data_Base";
    ruim->SQL.SetText("SELECT E.CIDADE_QUE_NAO_HA FROM KODRU_FIS.EMPRESA E");
    auto* vazia = NovoComponente<TQuery>(f.get(), nullptr, "Q_SemTexto");
    vazia->DatabaseName = "Data_Base";
    auto* dsVazia = NovoComponente<TDataSource>(f.get(), nullptr, "DS_SemTexto");
    dsVazia->SetDataSet(vazia);
    auto* listaVazia = NovoComponente<TDBGrid>(f.get(), f.get(), "DBGridVazio");
    listaVazia->SetDataSource(dsVazia);
    listaVazia->Columns()->Add()->SetFieldName("QUALQUER");
    auto* mudo = NovoComponente<TSpeedButton>(f.get(), f.get(), "b_mudo");
    auto* ok = NovoComponente<TSpeedButton>(f.get(), f.get(), "b_ok");
    ok->OnClick = [](TObject*) {};
    auto* oculto = NovoComponente<TSpeedButton>(f.get(), f.get(), "b_oculto");
    oculto->SetVisible(false);
    auto* fecha = NovoComponente<TButton>(f.get(), f.get(), "b_fecha");
    fecha->SetModalResult(mrOk);
    auto* lista = NovoComponente<TDBGrid>(f.get(), f.get(), "DBGridCru");
    lista->SetDataSource(ds);
    auto* colunas = NovoComponente<TDBGrid>(f.get(), f.get(), "DBGridColunas");
    colunas->SetDataSource(ds);
    colunas->Columns()->Add()->SetFieldName("RAZAO_SOCIAL");
    colunas->Columns()->Add()->SetFieldName("NOME_QUE_NAO_HA");
    auto* rotulo = NovoComponente<TLabel>(f.get(), f.get(), "Label1");
    rotulo->SetCaption("Razão social");
    auto* campo = NovoComponente<TDBEdit>(f.get(), f.get(), "DBEdit1");
    campo->SetDataSource(ds);
    campo->SetDataField("RAZAO_SOCIAL");
    auto* semRotulo = NovoComponente<TDBEdit>(f.get(), f.get(), "DBEdit2");
    semRotulo->SetDataSource(ds);
    semRotulo->SetDataField("CAMPO_QUE_NAO_HA");
    (void)mudo;

    StatementRecorder rec;
    try {
        vazia->Open();  // the form's code swallows the failure: only the watch sees it
    } catch (const Exception&) {
    }
    std::vector<std::string> got;
    for (const FormFinding& x : InspectForm(*f, *s)) got.push_back(x.kind + ": " + x.what);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{
                       "no columns: F_Quebrado.DBGridCru shows every field of F_Quebrado.Q_Empresa",
                       "no effect: F_Quebrado.b_mudo",
                       "no statement: F_Quebrado.Q_SemTexto is shown by F_Quebrado.DBGridVazio but has no SQL",
                       "no such field: F_Quebrado.DBEdit2 names CAMPO_QUE_NAO_HA of F_Quebrado.Q_Empresa",
                       "no such field: F_Quebrado.DBGridColunas names NOME_QUE_NAO_HA of F_Quebrado.Q_Empresa",
                   }));
    EXPECT_EQ(rec.blank, std::vector<std::string>{"F_Quebrado.Q_SemTexto"});
    EXPECT_EQ(UnlabelledInputs(*f), std::vector<std::string>{"F_Quebrado.DBEdit2"});
    rotulo->SetFocusControl(semRotulo);  // named by its label now; DBEdit1 lost the one placed for it
    EXPECT_EQ(UnlabelledInputs(*f), std::vector<std::string>{"F_Quebrado.DBEdit1"});

    std::vector<Found> texts;
    CollectStatements(*f, "form", texts);
    Report r = JudgeAll(*s, texts, false);
    EXPECT_EQ(r.counts[Outcome::Good], 1);
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_EQ(r.faults[0].first.places, std::vector<std::string>{"form F_Quebrado.Q_Ruim.SQL"});
    EXPECT_EQ(r.faults[0].second.outcome, Outcome::Missing);
}

// ---------------------------------------------------------------- the whole plug-in

// Statements that fail against the schema, left open on purpose until their owners mend them;
// each matched by a piece of its place or of its text.
const std::vector<KnownFinding> kStatementExceptions = {
};

// Sources whose statements run on the e-document manager service's own database (the NFS-e key
// dialog's connection "EdocNFSe"), not on the ERP's: they are prepared against that database.
const std::vector<std::string> kServicoNFSe = {"src/edoc/U_eDocSetaChaveNFSe.cpp:"};

// Findings on the forms left open on purpose, each matched by a piece of its line.
const std::vector<KnownFinding> kFormExceptions = {
    // left without effect on purpose
    {"no effect: (TF_EntryGrid2).B_Novo", "the list base leaves Novo to its derived forms"},
    {"no effect: (TF_EntryGrid5).B_Novo", "the list base leaves Novo to its derived forms"},
    {"Permisses1 \"Permissões\"", "the lists' Permissões item has no action"},
    {"no effect: (TF_Consult_Form5).b_detalhe", "the query base leaves Detalhes to its derived forms"},
    {"no effect: (TF_Consult_Form5).b_imprime", "the query base leaves Imprime to its derived forms"},
    {".Visualiza1 \"&Visualiza\"", "the print form's menu items have no handlers"},
    {".Imprime1 \"&Imprime\"", "the print form's menu items have no handlers"},
    {".Sair1 \"&Sair\"", "the print form's menu items have no handlers"},
    {"F_Nota_Entrada_Novo.ExecutaConsulta1", "the list's Executa Consulta item has no action"},
    {"no statement: (TF_EntryGrid5).MainTable", "the list base opens the MainTable its derived form gives a statement"},
    {"DBGrid1 shows every field of F_PesquisaGlobal",
     "the search grid shows the columns its statement names, under their aliases"},
    {"no statement: F_PesquisaGlobal", "the search runs the statement its caller gives it"},
    {"no statement: F_ExportacaoProdutosExpedidos.Q_Origem",
     "the export gives its box lists their statement when an order is chosen"},
    {"no statement: F_ExportacaoProdutosExpedidos.Q_Destino",
     "the export gives its box lists their statement when an order is chosen"},
    // pending in other areas
    {"TF_Nota_Entrada_Detalhe_Titulo_Adiantamento: not built",
     "pending: the advance dialog opens its query only with the titles tab's rows"},
};

// Forms whose inputs are not all named by a label yet: at most this many may lack one.
struct LabelException {
    std::string form;
    std::size_t unlabelled;
    std::string reason;
};
const std::vector<LabelException> kLabelExceptions = {
    {"TF_Erro", 1, "explained: the error dialog's memo is the error text itself"},
    {"TF_FiltroGlobal2", 2,
     "explained: the second value and the connector of a criteria row have no heading of their own"},
    {"TF_NFe_Msg", 1, "explained: the NF-e message dialog's memo is the hint text itself"},
    {"TF_Nota_Entrada_ExportarXml", 1,
     "explained: the period's closing date stands beside its opening date under their one caption"},
    {"TF_PesquisaGlobal2", 3, "explained: the search's text, field and operator boxes have no captions in their form"},
    {"TF_PesquisaGlobal5", 3, "explained: the search's text, field and operator boxes have no captions in their form"},
    {"TF_PesquisaGlobal5Report", 3,
     "explained: the search's text, field and operator boxes have no captions in their form"},
    {"TF_eDoc", 1, "explained: the manager service's warning memo is the warning text itself"},
};

// Statements built from pieces outside any form's opening, in each form their code makes.
class ReclassificacaoTextos : public TReclassificacao {
public:
    using TReclassificacao::SqlItemReclassificacao;
    using TReclassificacao::SqlReclassificacao;
};

std::vector<Found> BuiltStatements() {
    std::vector<Found> out;
    ReclassificacaoTextos r;
    for (const char* tipo : {"NF", "FAT"}) {
        out.push_back(
            {r.SqlReclassificacao(tipo), {std::string("TReclassificacao::SqlReclassificacao(\"") + tipo + "\")"}});
        out.push_back({r.SqlItemReclassificacao(tipo),
                       {std::string("TReclassificacao::SqlItemReclassificacao(\"") + tipo + "\")"}});
    }
    return out;
}

// One database with the schema and the demo company, the library started on it, and every form
// of the table built, shown and looked at once for the tests below.
struct World {
    vs::test::ErpDb master;
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    std::vector<std::string> faults;      // "<form>: <kind>: <what>"
    std::vector<std::string> unlabelled;  // "<form>: <input>"
    std::map<std::string, std::size_t> labelCounts;
    std::set<std::string> covered;
    std::vector<Found> statements;  // held by the forms' components and run while they were built
    int built = 0;

    World() {
        setenv("VS_ROLE_PASSWORD", erp.RolePassword().c_str(), 1);
        vs::erpdb::demo::Carrega(erp.Db());
        // the head office's database, which statements reach over the link MASTER
        vs::erpdb::CreateDatabaseLink(erp.Db(), "MASTER", vs::erpdb::Engine::Instance().Find(master.ServerName()));
        session = erp.ConnectPrepared(vs::erpdb::demo::kEmpresa);
        // the registrations the library makes when it loads, then its main block
        RegistraAreas();
        InicializaBiblioteca();
        TDatabase* db = DataModule_Library->Database1;
        db->Params.SetValues("SERVER NAME", erp.ServerName());
        db->Params.SetValues("USER NAME", erp.User());
        db->Params.SetValues("PASSWORD", erp.Password());
        db->Params.SetValues("DEFAULT COMPANY", std::to_string(vs::erpdb::demo::kEmpresa));
        db->SetHandle(session.get());
        TDatabase::SetConnectFactory([](const std::string& s, const std::string& u, const std::string& p) {
            return vs::erpdb::Engine::Instance().Connect(s, u, p);
        });
        BuildEveryForm();
    }
    ~World() {
        DataModule_Library->Database1->SetHandle(nullptr);
        LibExit();
        vs::ui::ResetState();
        DesregistraAreas();
        TDatabase::SetConnectFactory(nullptr);
        session.reset();
        unsetenv("VS_ROLE_PASSWORD");
    }

    void BuildEveryForm() {
        StatementRecorder rec;
        for (const FormEntry& e : FormTable()) {
            TComponent* c = nullptr;
            try {
                c = e.make(Application);
                if (auto* form = dynamic_cast<TCustomForm*>(c); form && e.show) form->Show();
                ++built;
            } catch (const std::exception& x) {
                faults.push_back(e.name + ": not built: " + x.what());
            }
            if (!c) continue;
            for (const std::string& k : FormClassesIn(*c)) covered.insert(k);
            for (const FormFinding& x : InspectForm(*c, *session))
                faults.push_back(e.name + ": " + x.kind + ": " + x.what);
            auto missing = UnlabelledInputs(*c);
            if (!missing.empty()) labelCounts[e.name] = missing.size();
            for (auto& m : missing) unlabelled.push_back(e.name + ": " + m);
            CollectStatements(*c, e.name, statements);
            // freed with whatever built it (a list, an editor)
            TComponent* top = c;
            while (top->Owner() && top->Owner() != Application) top = top->Owner();
            if (!e.global) top->Free();
        }
        for (const std::string& b : rec.blank) faults.push_back("no statement: " + b + " was opened without SQL");
        statements.insert(statements.end(), rec.statements.begin(), rec.statements.end());
    }
};

// Each distinct text once, with every place it was found.
std::vector<Found> Distinct(const std::vector<Found>& list) {
    std::vector<Found> all;
    std::map<std::string, std::size_t> at;
    for (const Found& f : list) {
        auto [it, fresh] = at.emplace(f.text, all.size());
        if (fresh) all.push_back({f.text, {}});
        auto& places = all[it->second].places;
        for (const std::string& p : f.places)
            if (std::find(places.begin(), places.end(), p) == places.end()) places.push_back(p);
    }
    return all;
}

class WholePlugin : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world = new World; }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }
    static World* world;
};
World* WholePlugin::world = nullptr;

TEST_F(WholePlugin, EveryStatementPreparesAgainstTheSchema) {
    // whole statements written as literals, those built from pieces, those the forms hold and run
    std::vector<Found> literals, servico;
    for (const SqlLiteral& l : ScanSourceTree(VS_SOURCE_ROOT)) {
        if (l.piece) continue;
        const bool doServico = std::any_of(kServicoNFSe.begin(), kServicoNFSe.end(),
                                           [&](const std::string& f) { return l.place.find(f) != std::string::npos; });
        (doServico ? servico : literals).push_back({l.text, {l.place}});
    }
    literals = Distinct(literals);
    ASSERT_FALSE(servico.empty());
    vs::test::ErpDb bancoServico;
    bancoServico.Exec(vs::fakes::ManagerServiceFake::kTabelaNFSe);
    auto sessaoServico = bancoServico.Connect();
    std::vector<Found> built = Distinct(BuiltStatements());
    std::vector<Found> forms = Distinct(world->statements);
    Report r = JudgeAll(*world->session, literals, true);  // a literal that does not parse is a piece
    Report b = JudgeAll(*world->session, built, false);
    Report f = JudgeAll(*world->session, forms, false);
    Report v = JudgeAll(*sessaoServico, Distinct(servico), true);
    for (const Report* x : {&b, &f, &v}) {
        for (const auto& [o, n] : x->counts) r.counts[o] += n;
        r.faults.insert(r.faults.end(), x->faults.begin(), x->faults.end());
    }
    std::vector<std::string> stale;
    auto open = Unexcused(r, kStatementExceptions, stale);
    std::printf(
        "statements: %zu literal, %zu built, %zu of the forms; %d good, %d missing a name, %d refused, "
        "%d literals not whole\n",
        literals.size(), built.size(), forms.size(), r.counts[Outcome::Good], r.counts[Outcome::Missing],
        r.counts[Outcome::Refused], r.counts[Outcome::Piece]);
    EXPECT_TRUE(open.empty()) << open.size() << " statements fail against the schema:\n" << Lines(open);
    EXPECT_TRUE(stale.empty()) << "exceptions that no longer fail (remove them):\n" << Lines(stale);
    EXPECT_GT(r.counts[Outcome::Good], 1000);
}

// The statements the library makes ready while its person does nothing are whole statements the
// schema takes, each once: one that fails here is never ready for the import.
TEST_F(WholePlugin, TheStatementsMadeReadyWhileIdlePrepareAgainstTheSchema) {
    std::vector<Found> idle;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < QuantidadePreparoOcioso(); ++i) {
        idle.push_back({TextoPreparoOcioso(i), {"PreparoOcioso_Textos.cpp #" + std::to_string(i)}});
        EXPECT_TRUE(seen.insert(idle.back().text).second) << "twice: " << idle.back().text;
    }
    EXPECT_EQ(TextoPreparoOcioso(QuantidadePreparoOcioso()), nullptr);
    Report r = JudgeAll(*world->session, idle, false);
    std::vector<std::string> faults;
    for (const auto& [found, verdict] : r.faults) faults.push_back(found.places.front() + ": " + verdict.error);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
    EXPECT_EQ(r.counts[Outcome::Good], static_cast<int>(idle.size()));
}

TEST_F(WholePlugin, EveryFormIsBuiltAndEachOfItsControlsDoesWhatItShows) {
    std::vector<bool> used(kFormExceptions.size(), false);
    std::vector<std::string> open, stale;
    for (const std::string& f : world->faults) {
        bool excused = false;
        for (std::size_t i = 0; i < kFormExceptions.size(); ++i)
            if (Matches(kFormExceptions[i].key, f)) excused = used[i] = true;
        if (!excused) open.push_back(f);
    }
    for (std::size_t i = 0; i < kFormExceptions.size(); ++i)
        if (!used[i]) stale.push_back(kFormExceptions[i].key + " (" + kFormExceptions[i].reason + ")");
    std::string classes;
    for (const std::string& k : world->covered) classes += " " + k;
    std::printf("forms: %d of %zu built, %zu form classes covered:%s\n", world->built, FormTable().size(),
                world->covered.size(), classes.c_str());
    EXPECT_TRUE(open.empty()) << open.size() << " findings on the forms:\n" << Lines(open);
    EXPECT_TRUE(stale.empty()) << "form exceptions that no longer fail (remove them):\n" << Lines(stale);
}

TEST_F(WholePlugin, EveryInputIsNamedByALabel) {
    std::map<std::string, std::size_t> over = world->labelCounts;
    std::vector<std::string> open, stale;
    for (const LabelException& x : kLabelExceptions) {
        auto it = over.find(x.form);
        if (it == over.end())
            stale.push_back(x.form + " (" + x.reason + ")");
        else if (it->second <= x.unlabelled) {
            // A limit above what is left would let new unlabelled inputs in unseen.
            if (it->second < x.unlabelled)
                stale.push_back(x.form + " has " + std::to_string(it->second) + " of its limit " +
                                std::to_string(x.unlabelled) + " (lower it)");
            over.erase(it);
        }
    }
    for (const std::string& u : world->unlabelled)
        if (over.count(u.substr(0, u.find(':')))) open.push_back(u);
    EXPECT_TRUE(open.empty()) << open.size() << " inputs without a label:\n" << Lines(open);
    EXPECT_TRUE(stale.empty()) << "label exceptions of forms whose inputs are all named now:\n" << Lines(stale);
}

}  // namespace
}  // namespace vs::checks
