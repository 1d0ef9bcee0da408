// What the database-bound classes send to the driver: parameters and their binds, cached
// updates through the update object (:COL and :OLD_COL), transactions and failures that must
// leave nothing half-applied, stored procedures, connections and the alias registry.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/data/DBTables.h"
#include "platform/data/DataSetInternal.h"
#include "tests/platform/data/FakeSession.h"

using vs::data::DbType;
using vs::data::EOraError;
using vs::test::Col;
using vs::test::FakeCall;
using vs::test::FakeResult;
using vs::test::FakeSession;

namespace {

TEST(SqlParams, NamesAsTheQueryReadsThem) {
    struct Case {
        const char* sql;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"select * from t where a = :a and b = :B and c = :a", {"a", "B"}},
        {"select ':x' , \"q:y\" from dual where z = :z", {"z"}},
        {"select to_char(d, 'HH24::MI') from t where a = ::lit", {}},
        {"begin :res := f(:p1); x := 1; end;", {"res", "p1"}},
        {"select x from t where k = :1", {"1"}},
        {"select :\"Nome Livre\" from dual", {"Nome Livre"}},
        // Comments are no shelter: an inactive fragment doubles its colons.
        {"/* :c */ select 1 from dual /*F(R) and a = ::p F(R)*/", {"c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(vs::data::ParseParamNames(c.sql), c.names) << c.sql;
    // A long IN list: each name once, first spelling kept, case aside, wherever it repeats.
    std::string lista = "select 1 from t where c in (";
    std::vector<std::string> esperados;
    for (int i = 0; i < 40; ++i) {
        lista += ":m" + std::to_string(i) + ", :M" + std::to_string(i % 20) + ", ";
        esperados.push_back("m" + std::to_string(i));
    }
    lista += ":Z) and f = :f and z = :z";
    esperados.insert(esperados.end(), {"Z", "f"});
    EXPECT_EQ(vs::data::ParseParamNames(lista), esperados);
    EXPECT_TRUE(vs::data::IsPlSqlBlock("  /* x */\r\nBEGIN null; END;"));
    EXPECT_TRUE(vs::data::IsPlSqlBlock("declare x number; begin null; end;"));
    EXPECT_FALSE(vs::data::IsPlSqlBlock("beginning"));
    EXPECT_TRUE(vs::data::IsEmptyStatement(" /* inserido para permitir alterar */ "));
    EXPECT_FALSE(vs::data::IsEmptyStatement("/* x */ update t set a = 1"));
}

// A text's hash, which the maps of texts keep: texts of any length that differ in one byte, at
// any place (the last ones of a step too), or only in their length, hash apart.
TEST(SqlParams, TextsThatDifferAnywhereHashApart) {
    std::string base;
    for (int n = 0; n <= 40; ++n, base += static_cast<char>('A' + n % 26)) {
        const std::size_t h = vs::data::HashOfText(base);
        EXPECT_NE(h, vs::data::HashOfText(base + ' ')) << n;
        EXPECT_NE(h, vs::data::HashOfText(base + std::string(1, '\0'))) << n;
        for (std::size_t i = 0; i < base.size(); ++i) {
            std::string other = base;
            other[i] ^= 1;
            EXPECT_NE(h, vs::data::HashOfText(other)) << n << " " << i;
        }
        EXPECT_EQ(h, vs::data::HashOfText(std::string(base))) << n;
    }
}

// Rows of KODRU_MAT.ITEM: ID, NOME, VALOR.
class Cache : public ::testing::Test {
protected:
    FakeSession session;
    TDatabase db;
    TQuery q;
    TUpdateSQL upd;

    void SetUp() override {
        db.SetDatabaseName("Data_Base");
        db.SetHandle(&session);
        session.results.push_back({"FROM KODRU_MAT.ITEM",
                                   {{Col("ID", DbType::Float), Col("NOME", DbType::String, 10),
                                     Col("VALOR", DbType::Float)},
                                    {{1, "um", 1.5}, {2, "dois", 2.5}, {3, "tres", Variant::Null()}}}});
        q.SetName("Q_Item");
        q.DatabaseName = "data_base";
        q.SQL.Add("SELECT * FROM KODRU_MAT.ITEM");
        q.CachedUpdates = true;
        upd.ModifySQL.Add("UPDATE KODRU_MAT.ITEM SET NOME = :NOME, VALOR = :VALOR WHERE ID = :OLD_ID");
        upd.InsertSQL.Add("INSERT INTO KODRU_MAT.ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)");
        upd.DeleteSQL.Add("DELETE KODRU_MAT.ITEM WHERE ID = :OLD_ID AND NOME = :OLD_NOME");
        q.SetUpdateObject(&upd);
        q.Open();
    }

    // Changes every kind of row: 1 renamed and re-keyed, 2 deleted, 4 inserted.
    void ChangeRows() {
        q.Locate("ID", 1);
        q.Edit();
        q.FieldByName("ID")->SetAsInteger(10);
        q.FieldByName("NOME")->SetAsString("UM");
        q.Post();
        q.Locate("ID", 2);
        q.Delete();
        q.Append();
        q.FieldByName("ID")->SetAsInteger(4);
        q.FieldByName("NOME")->SetAsString("quatro");
        q.Post();
        session.calls.clear();
    }

    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (q.First(); !q.Eof(); q.Next())
            out.push_back(q.FieldByName("ID")->AsString() + ":" + q.FieldByName("NOME")->AsString());
        return out;
    }
};

TEST_F(Cache, OpenBindsFieldsFromTheColumns) {
    ASSERT_EQ(q.FieldCount(), 3);
    EXPECT_EQ(q.Fields[0]->DataType(), ftFloat);
    EXPECT_EQ(q.FieldByName("NOME")->Size, 10);
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.FieldByName("ID")->AsString(), "1");
    EXPECT_EQ(q.FieldByName("VALOR")->AsString(), "1,5");
    EXPECT_EQ(q.Database(), &db);
    EXPECT_EQ(db.DataSetCount(), 1);
    EXPECT_FALSE(q.UpdatesPending());
}

// Reopening the same statement hands out dynamic fields exactly as new: nothing a screen set
// on the last open's fields survives, and a changed statement or database is seen at once.
TEST_F(Cache, ReopenStartsFromNewFields) {
    TField* nome = q.FieldByName("NOME");
    nome->DisplayLabel = "Nome";
    nome->DisplayFormat = "x";
    nome->Visible = false;
    nome->ReadOnly = true;
    nome->OnGetText = [](TField*, std::string& text, bool) { text = "?"; };
    q.FieldByName("VALOR")->Currency = true;
    q.Close();
    EXPECT_EQ(q.FieldCount(), 0);
    q.Open();
    nome = q.FieldByName("NOME");
    EXPECT_EQ(nome->DisplayName(), "NOME");
    EXPECT_EQ(nome->DisplayFormat, "");
    EXPECT_TRUE(nome->Visible);
    EXPECT_FALSE(nome->ReadOnly);
    EXPECT_EQ(nome->DisplayText(), "um");
    EXPECT_EQ(nome->DataSet(), &q);
    EXPECT_FALSE(q.FieldByName("VALOR")->Currency);

    // An edit of the statement's lines is seen even when a screen took over SQL.OnChange.
    q.Close();
    q.SQL.OnChange = [](TStringList*) {};
    q.SQL.Put(0, "SELECT * FROM KODRU_MAT.ITEM WHERE ID = :ID");
    EXPECT_EQ(q.ParamCount(), 1);
    q.SQL.Put(0, "SELECT * FROM KODRU_MAT.ITEM");
    EXPECT_EQ(q.ParamCount(), 0);
    // So is one inside BeginUpdate, before any OnChange, and a new line break reaches the driver.
    q.SQL.BeginUpdate();
    q.SQL.Add("WHERE ID = :ID");
    EXPECT_EQ(q.ParamCount(), 1);
    q.SQL.EndUpdate();
    q.SQL.LineBreak = "\n";
    q.Open();
    EXPECT_EQ(session.calls.back().sql, "SELECT * FROM KODRU_MAT.ITEM\nWHERE ID = :ID\n");
    q.Close();
    q.SQL.Delete(1);
    q.SQL.LineBreak = "\r\n";
    EXPECT_EQ(q.ParamCount(), 0);

    // A database gone is no longer found by its name, though it was just looked up.
    {
        TDatabase other;
        other.SetDatabaseName("Outra_Base");
        other.SetHandle(&session);
        q.DatabaseName = "outra_base";
        q.Open();
        EXPECT_EQ(q.Database(), &other);
        q.Close();
    }
    EXPECT_THROW(q.Open(), EDatabaseError);
    q.DatabaseName = "data_base";
    q.Open();
    EXPECT_EQ(q.Database(), &db);
}

TEST_F(Cache, ApplyWritesEveryChangeWithNewAndOldValues) {
    ChangeRows();
    EXPECT_TRUE(q.UpdatesPending());
    q.Locate("ID", 10);
    EXPECT_EQ(q.UpdateStatus(), usModified);
    EXPECT_EQ(q.FieldByName("ID")->OldValue().AsInteger(), 1);

    q.ApplyUpdates();
    // One transaction of its own; deletes first, then the rows in their order.
    ASSERT_EQ(session.Trace(), (std::vector<std::string>{"start", "exec:DELETE", "exec:UPDATE", "exec:INSERT", "commit"}));
    const auto& del = session.calls[1];
    EXPECT_EQ(del.Bind("OLD_ID").AsInteger(), 2);
    EXPECT_EQ(del.Bind("OLD_NOME").AsString(), "dois");
    const auto& mod = session.calls[2];
    EXPECT_EQ(mod.Bind("OLD_ID").AsInteger(), 1);
    EXPECT_EQ(mod.Bind("NOME").AsString(), "UM");
    EXPECT_EQ(mod.Bind("VALOR").AsFloat(), 1.5);
    const auto& ins = session.calls[3];
    EXPECT_EQ(ins.Bind("ID").AsInteger(), 4);
    EXPECT_TRUE(ins.Bind("VALOR").IsNull());
    for (const auto& p : ins.params) EXPECT_EQ(p.dir, vs::data::ParamDir::In);

    // Applied but not yet committed in the cache: still pending, as BDE keeps it.
    EXPECT_TRUE(q.UpdatesPending());
    q.CommitUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"10:UM", "3:tres", "4:quatro"}));
    q.Locate("ID", 10);
    EXPECT_EQ(q.UpdateStatus(), usUnmodified);
    EXPECT_EQ(q.FieldByName("ID")->OldValue().AsInteger(), 10);
}

// A parameter named OLD_ and a field's name takes the field's value as read, whatever the case
// of the prefix; any other takes the value as it stands, and one naming no field stays unbound.
TEST_F(Cache, AnOldParameterTakesTheValueAsReadWhateverTheCaseOfItsPrefix) {
    q.Locate("ID", 1);
    q.Edit();
    q.FieldByName("ID")->SetAsInteger(10);
    q.FieldByName("NOME")->SetAsString("UM");
    struct Case {
        const char* name;
        const char* bound;  // nullptr: left unbound
    };
    const Case cases[] = {{"OLD_ID", "1"},     {"old_id", "1"},  {"Old_Nome", "um"}, {"oLD_NOME", "um"}, {"ID", "10"},
                          {"NOME", "UM"},      {"OLDNOME", nullptr}, {"OLD_", nullptr}, {"OLD_OLD_ID", nullptr},
                          {"\xC3\x93LD_ID", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TUpdateSQL u;  // (each its own: nothing bound by the case before)
        u.SetDataSet(&q);
        u.ModifySQL.Add(std::string("UPDATE KODRU_MAT.ITEM SET NOME = :") + c.name);
        u.SetParams(ukModify);
        const TParam& p = u.Query(ukModify)->Params[0];
        ASSERT_EQ(p.Name, c.name);
        EXPECT_EQ(p.Bound, c.bound != nullptr);
        if (c.bound) {
            EXPECT_EQ(p.AsString(), c.bound);
        }
    }
    q.SetUpdateObject(&upd);
    q.Cancel();
}

TEST_F(Cache, FailingApplyLeavesTheCacheAndTheDatabaseAsTheyWere) {
    ChangeRows();
    int n = 0;
    session.onExecute = [&](const std::string&, vs::data::Params&) -> int64_t {
        if (++n == 2) throw EOraError::Make(1, "unique constraint (KODRU_MAT.PK_ITEM) violated");
        return 1;
    };
    try {
        q.ApplyUpdates();
        FAIL() << "applied";
    } catch (const EOraError& e) {
        EXPECT_EQ(e.Message, "ORA-00001: unique constraint (KODRU_MAT.PK_ITEM) violated");
    }
    EXPECT_EQ(session.Trace().back(), "rollback");
    EXPECT_FALSE(session.inTransaction);
    EXPECT_TRUE(q.UpdatesPending());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"10:UM", "3:tres", "4:quatro"}));
    q.Locate("ID", 4);
    EXPECT_EQ(q.UpdateStatus(), usInserted);

    // Once the cause is gone, everything is written again in one go.
    session.onExecute = nullptr;
    session.calls.clear();
    q.ApplyUpdates();
    EXPECT_EQ(session.Trace().size(), 5u);

    // A statement that touches no row is a failure too.
    session.calls.clear();
    session.onExecute = [](const std::string& sql, vs::data::Params&) -> int64_t {
        return sql.find("DELETE") != std::string::npos ? 0 : 1;
    };
    try {
        q.ApplyUpdates();
        FAIL() << "applied";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Update failed");
    }
    EXPECT_EQ(session.Trace(), (std::vector<std::string>{"start", "exec:DELETE", "rollback"}));
}

TEST_F(Cache, ApplyInsideTheCallersTransactionLeavesItOpen) {
    ChangeRows();
    db.StartTransaction();
    session.calls.clear();
    q.ApplyUpdates();
    EXPECT_EQ(session.Trace(), (std::vector<std::string>{"exec:DELETE", "exec:UPDATE", "exec:INSERT"}));
    EXPECT_TRUE(db.InTransaction());
    db.Rollback();
    // The caller rolled back: the cache still holds every change for the next save.
    EXPECT_TRUE(q.UpdatesPending());
}

TEST_F(Cache, CancelUpdatesAndRevertRecord) {
    ChangeRows();
    q.Locate("ID", 3);
    q.Edit();
    q.FieldByName("NOME")->SetAsString("TRES");  // an edit in progress is dropped too
    q.CancelUpdates();
    EXPECT_EQ(q.State(), dsBrowse);
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:um", "2:dois", "3:tres"}));

    ChangeRows();
    q.Locate("ID", 10);
    q.RevertRecord();
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "um");
    EXPECT_TRUE(q.UpdatesPending());
}

TEST_F(Cache, UpdateObjectStatementsAndOnUpdateRecord) {
    // A statement made of comments only runs nothing (rows kept in the cache alone).
    upd.ModifySQL.SetText("/* inserido para permitir alterar */");
    // A block is not held to one row.
    upd.InsertSQL.SetText("BEGIN KODRU_MAT.PKG_ITEM.INSERE(:ID, :NOME); END;");
    session.onExecute = [](const std::string&, vs::data::Params&) -> int64_t { return 0; };
    q.Edit();
    q.FieldByName("NOME")->SetAsString("x");
    q.Post();
    q.Append();
    q.FieldByName("ID")->SetAsInteger(5);
    q.Post();
    session.calls.clear();
    q.ApplyUpdates();
    EXPECT_EQ(session.Trace(), (std::vector<std::string>{"start", "exec:BEGIN", "commit"}));
    q.CommitUpdates();

    // OnUpdateRecord takes over from the update object and sees the row being applied.
    std::vector<std::string> seen;
    q.OnUpdateRecord = [&](TDataSet* d, TUpdateKind kind, TUpdateAction& action) {
        seen.push_back(std::to_string(kind) + ":" + d->FieldByName("NOME")->AsString() + ":" +
                       d->FieldByName("NOME")->OldValue().AsString());
        action = uaApplied;
    };
    q.First();
    q.Edit();
    q.FieldByName("NOME")->SetAsString("novo");
    q.Post();
    session.calls.clear();
    q.ApplyUpdates();
    EXPECT_EQ(seen, std::vector<std::string>{"0:novo:x"});
    EXPECT_EQ(session.Trace(), (std::vector<std::string>{"start", "commit"}));
    q.OnUpdateRecord = [](TDataSet*, TUpdateKind, TUpdateAction& action) { action = uaAbort; };
    EXPECT_THROW(q.ApplyUpdates(), EAbort);
    EXPECT_TRUE(q.UpdatesPending());
}

TEST_F(Cache, WithoutCachedUpdates) {
    // With an update object each post is written at once; a failure keeps the row in edit.
    q.Close();
    q.CachedUpdates = false;
    q.Open();
    session.calls.clear();
    q.Edit();
    q.FieldByName("NOME")->SetAsString("UM");
    q.Post();
    EXPECT_EQ(session.Trace(), std::vector<std::string>{"exec:UPDATE"});
    EXPECT_FALSE(q.UpdatesPending());
    session.onExecute = [](const std::string&, vs::data::Params&) -> int64_t {
        throw EOraError::Make(20001, "Registro bloqueado");
    };
    q.Edit();
    q.FieldByName("NOME")->SetAsString("DE NOVO");
    EXPECT_THROW(q.Post(), EOraError);
    EXPECT_EQ(q.State(), dsEdit);
    q.Cancel();
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "UM");
    EXPECT_THROW(q.Delete(), EOraError);
    EXPECT_EQ(q.RecordCount(), 3);
    // Without an update object the query is read-only.
    q.SetUpdateObject(nullptr);
    EXPECT_THROW(q.Edit(), EDatabaseError);
    EXPECT_THROW(q.ApplyUpdates(), EDatabaseError);
}

// One query reopened while its result changes shape: each open's fields are those of its own
// columns, whatever the last open left to take again.
TEST(Query, ReopenFollowsTheColumns) {
    FakeSession session;
    TDatabase db;
    db.SetDatabaseName("Colunas_Base");
    db.SetHandle(&session);
    TQuery q;
    q.DatabaseName = "Colunas_Base";
    q.SQL.Add("SELECT * FROM KODRU_MAT.X");
    auto shape = [&](std::vector<vs::data::ColumnInfo> cols, std::vector<std::vector<Variant>> rows) {
        session.results = {{"KODRU_MAT.X", {std::move(cols), std::move(rows)}}};
        q.Open();
        std::string s;
        for (TField* f : q.Fields)
            s += f->FieldName + ":" + std::to_string(f->DataType()) + ":" + std::to_string(f->Size) + "=" + f->AsString() + " ";
        q.Close();
        return s;
    };
    struct Case {
        std::vector<vs::data::ColumnInfo> cols;
        std::vector<std::vector<Variant>> rows;
        const char* fields;
    };
    const Case cases[] = {
        {{Col("A", DbType::String, 5), Col("B", DbType::Float)}, {{"x", 1}}, "A:1:5=x B:6:0=1 "},
        {{Col("A", DbType::String, 5), Col("B", DbType::Float)}, {{"y", 2}}, "A:1:5=y B:6:0=2 "},
        {{Col("A", DbType::String, 8), Col("B", DbType::Float)}, {{"z", 3}}, "A:1:8=z B:6:0=3 "},
        {{Col("B", DbType::Float), Col("A", DbType::String, 8)}, {{4, "w"}}, "B:6:0=4 A:1:8=w "},
        {{Col("A", DbType::DateTime)}, {{Variant::Null()}}, "A:11:0= "},
        {{Col("A", DbType::String, 5), Col("a", DbType::String, 5)}, {{"1", "2"}}, "A:1:5=1 "},
        {{Col("A", DbType::String, 5), Col("a", DbType::String, 5)}, {{"3", "4"}}, "A:1:5=3 "},
        {{Col("A", DbType::Unknown), Col("B", DbType::Unknown)}, {{Variant::Null(), "t"}, {2.5, "u"}}, "A:6:0= B:1:0=t "},
        {{Col("A", DbType::Unknown), Col("B", DbType::Unknown)}, {{"v", Variant::Null()}}, "A:1:0=v B:1:0= "},
    };
    for (const Case& c : cases) EXPECT_EQ(shape(c.cols, c.rows), c.fields);
    // A long list (looked up through its index) repeating names in another case: the first
    // column of a name keeps its field and value.
    std::vector<vs::data::ColumnInfo> cols;
    std::vector<Variant> row;
    std::string fields;
    for (int i = 0; i < 20; ++i) {
        cols.push_back(Col("COL_" + std::to_string(i), DbType::Float));
        row.push_back(i);
        fields += "COL_" + std::to_string(i) + ":6:0=" + std::to_string(i) + " ";
    }
    for (const char* again : {"col_3", "COL_19", "Col_0"}) {
        cols.push_back(Col(again, DbType::String, 5));
        row.push_back("x");
    }
    EXPECT_EQ(shape(cols, {row}), fields);
    EXPECT_EQ(shape(cols, {row}), fields);
}

// A new line break of the old one's length is a new text too: each reaches the driver.
TEST(Query, ALineBreakOfTheSameLengthIsANewText) {
    FakeSession session;
    TDatabase db;
    db.SetDatabaseName("Quebra");
    db.SetHandle(&session);
    TQuery q;
    q.DatabaseName = "Quebra";
    q.SQL.Add("UPDATE T SET A = 1");
    q.SQL.Add("WHERE B = :B");
    for (const char* br : {"\r\n", "\n\r", "\r ", "  ", "\r\n"}) {
        q.SQL.LineBreak = br;
        q.ParamByName("B")->SetAsInteger(1);
        q.ExecSQL();
        EXPECT_EQ(session.calls.back().sql, std::string("UPDATE T SET A = 1") + br + "WHERE B = :B" + br);
    }
}

// The same statement reopened as a screen does (Close, Open, no new text): fields changed while
// it was open come back as new, whichever field of the list was changed.
TEST(Query, ReopenedWithSameTextMakesChangedFieldsNewAgain) {
    FakeSession session;
    TDatabase db;
    db.SetDatabaseName("Reabre_Mesmo");
    db.SetHandle(&session);
    session.results = {{"FROM KODRU_MAT.A",
                        {{Col("ID", DbType::Float), Col("NOME", DbType::String, 10), Col("UF", DbType::String, 2)},
                         {{1, "um", "SP"}}}}};
    TQuery q;
    q.DatabaseName = "Reabre_Mesmo";
    q.SQL.SetText("SELECT * FROM KODRU_MAT.A");
    auto reopen = [&] {
        q.Close();
        q.Open();
        std::string s;
        for (TField* f : q.Fields) s += f->FieldName + "=" + f->AsString() + "/" + f->DisplayLabel + " ";
        return s;
    };
    EXPECT_EQ(reopen(), "ID=1/ NOME=um/ UF=SP/ ");
    struct Change {
        const char* what;
        std::function<void()> change;
    };
    const Change changes[] = {
        {"label of the first", [&] { q.Fields[0]->DisplayLabel = "Codigo"; }},
        {"name of the middle", [&] { q.Fields[1]->FieldName = "APELIDO"; }},
        {"size of the last", [&] { q.Fields[2]->Size = 7; }},
        {"label and name", [&] { q.Fields[0]->DisplayLabel = "X"; q.Fields[2]->FieldName = "ESTADO"; }},
    };
    for (const Change& c : changes) {
        c.change();
        EXPECT_EQ(reopen(), "ID=1/ NOME=um/ UF=SP/ ") << c.what;
        EXPECT_EQ(q.FieldByName("UF")->Size, 2) << c.what;
    }
    q.Close();
}

// A field a screen got hold of once, in any way, may be changed whenever the screen likes, even
// reopens later through the pointer it kept: every reopen still gives it back as new. The
// fields no one asked for keep showing each open's row.
TEST(Query, FieldGivenOutOnceIsNewAtEveryReopen) {
    FakeSession session;
    TDatabase db;
    db.SetDatabaseName("Reabre_Guardado");
    db.SetHandle(&session);
    session.results = {{"FROM KODRU_MAT.A",
                        {{Col("ID", DbType::Float), Col("NOME", DbType::String, 10), Col("UF", DbType::String, 2)},
                         {{1, "um", "SP"}}}}};
    TQuery q;
    q.DatabaseName = "Reabre_Guardado";
    q.SQL.SetText("SELECT * FROM KODRU_MAT.A");
    TDataSource ds;
    TField* fromEvent = nullptr;
    ds.OnDataChange = [&](TObject*, TField* f) {
        if (f) fromEvent = f;
    };
    struct Way {
        const char* what;
        std::function<TField*()> take;  // NOME, given out in this way
    };
    const Way ways[] = {
        {"by name", [&] { return q.FieldByName("NOME"); }},
        {"found", [&] { return q.FindField("nome"); }},
        {"by position", [&] { return q.Fields[1]; }},
        {"in a walk", [&] {
             TField* nome = nullptr;
             for (TField* f : q.Fields)
                 if (f->FieldName == "NOME") nome = f;
             return nome;
         }},
        {"with a change event", [&] {
             fromEvent = nullptr;
             q.CachedUpdates = true;
             ds.SetDataSet(&q);
             q.Edit();
             q.SetFieldValues("NOME", "dois");
             q.Cancel();
             ds.SetDataSet(nullptr);
             q.CachedUpdates = false;
             return fromEvent;
         }},
    };
    for (const Way& w : ways) {
        q.Close();
        q.Open();
        q.Close();
        q.Open();  // a reopen on the very fields of the last
        TField* nome = w.take();
        ASSERT_NE(nome, nullptr) << w.what;
        for (int round = 0; round < 3; ++round) {
            q.Close();
            q.Open();
            // (changed only through the pointer kept from before the reopen)
            nome->DisplayLabel = "Apelido";
            nome->ReadOnly = true;
            nome->Visible = false;
            nome->Precision = 3;
            nome->OnGetText = [](TField*, std::string& text, bool) { text = "?"; };
        }
        q.Close();
        q.Open();
        TField* now = q.FieldByName("NOME");
        EXPECT_EQ(now->DisplayName(), "NOME") << w.what;
        EXPECT_FALSE(now->ReadOnly) << w.what;
        EXPECT_TRUE(now->Visible) << w.what;
        EXPECT_EQ(now->Precision, 15) << w.what;
        EXPECT_EQ(now->DisplayText(), "um") << w.what;
        EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 1) << w.what;
        EXPECT_EQ(q.FieldByName("UF")->DisplayText(), "SP") << w.what;
    }
    q.Close();
}

// A field held across a close is a closed query's field whatever is asked of it first, and the
// reopen gives it back bound to the new row; one whose column is still there after the columns
// change keeps its place among the new ones.
TEST(Query, FieldHeldAcrossACloseIsDetachedUntilTheReopen) {
    FakeSession session;
    TDatabase db;
    db.SetDatabaseName("Reabre_Fechada");
    db.SetHandle(&session);
    TQuery q;
    q.DatabaseName = "Reabre_Fechada";
    q.SQL.SetText("SELECT * FROM KODRU_MAT.A");
    auto rows = [&](const char* nome) {
        session.results = {{"FROM KODRU_MAT.A",
                            {{Col("ID", DbType::Float), Col("NOME", DbType::String, 10)}, {{1, nome}}}}};
    };
    struct Look {
        const char* what;
        std::function<void(TField*)> look;
    };
    const Look looks[] = {
        {"its text", [](TField* f) { EXPECT_EQ(f->AsString(), ""); }},
        {"its value", [](TField* f) { EXPECT_TRUE(f->Value().IsNull()); }},
        {"null", [](TField* f) { EXPECT_TRUE(f->IsNull()); }},
        {"its old value", [](TField* f) { EXPECT_TRUE(f->OldValue().IsNull()); }},
        {"its dataset", [](TField* f) { EXPECT_EQ(f->DataSet(), nullptr); }},
        {"its place", [](TField* f) { EXPECT_EQ(f->Index(), -1); }},
        {"whether it can change", [](TField* f) { EXPECT_FALSE(f->CanModify()); }},
        {"a new value", [](TField* f) { EXPECT_THROW(f->SetAsString("x"), EDatabaseError); }},
        {"the query's field list", [&](TField*) {
             EXPECT_EQ(q.FieldCount(), 0);
             EXPECT_EQ(q.FindField("NOME"), nullptr);
             EXPECT_THROW(q.FieldByName("NOME"), EDatabaseError);
             EXPECT_THROW(q.Fields[0], EListError);
             EXPECT_EQ(q.Fields.begin(), q.Fields.end());
             TStringList names;
             q.Fields.GetFieldNames(names);
             EXPECT_EQ(names.Count(), 0);
         }},
        {"nothing", [](TField*) {}},
    };
    int round = 0;
    for (const Look& l : looks) {
        const std::string nome = "n" + std::to_string(++round);
        rows(nome.c_str());
        q.Open();
        TField* held = q.FieldByName("NOME");
        q.Close();
        q.Open();  // (the fields of the last open, bound again)
        ASSERT_EQ(q.FieldByName("NOME"), held) << l.what;
        q.Close();
        l.look(held);
        l.look(held);  // and again, once the first look has had its way
        EXPECT_EQ(q.FieldCount(), 0) << l.what;
        q.Open();
        EXPECT_EQ(q.FieldByName("NOME"), held) << l.what;
        EXPECT_EQ(held->AsString(), nome) << l.what;
        EXPECT_EQ(held->DataSet(), &q) << l.what;
        EXPECT_EQ(held->Index(), 1) << l.what;
        EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 1) << l.what;
        q.Close();
    }
    // The columns change between two opens: NOME's field is still NOME's, ID's is gone.
    rows("um");
    q.Open();
    TField* held = q.FieldByName("NOME");
    q.Close();
    session.results = {{"FROM KODRU_MAT.A",
                        {{Col("UF", DbType::String, 2), Col("NOME", DbType::String, 10)}, {{"SP", "dois"}}}}};
    q.Open();
    EXPECT_EQ(q.FieldByName("NOME"), held);
    EXPECT_EQ(held->AsString(), "dois");
    EXPECT_EQ(held->Index(), 1);
    EXPECT_EQ(q.FindField("ID"), nullptr);
    EXPECT_EQ(q.FieldByName("UF")->AsString(), "SP");
    q.Close();
    EXPECT_EQ(held->DataSet(), nullptr);
    // A field made by code while the query is closed joins the bound ones of the last open.
    rows("tres");
    q.Open();
    q.Close();
    TField* uf = new TStringField(&q, "UF_CALC", 2, fkCalculated);
    q.OnCalcFields = [](TDataSet* d) { d->FieldByName("UF_CALC")->SetAsString("RS"); };
    q.Open();
    ASSERT_EQ(q.FieldCount(), 3);
    EXPECT_EQ(q.Fields[0], uf);
    EXPECT_EQ(uf->AsString(), "RS");
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "tres");
    q.Close();
    EXPECT_EQ(q.FieldCount(), 1);
}

// A query reopened takes its last fields and records again: what it shows must still follow
// the statement of this open, its rows and the fields created by code.
TEST(Query, ReopenShowsOnlyThisOpensStatementAndRows) {
    FakeSession session;
    TDatabase db;
    db.SetDatabaseName("Reabre_Base");
    db.SetHandle(&session);
    session.results = {
        {"FROM KODRU_MAT.A", {{Col("ID", DbType::Float), Col("NOME", DbType::String, 10)}, {{1, "um"}, {2, "dois"}}}},
        {"FROM KODRU_MAT.B", {{Col("CODIGO", DbType::String, 4)}, {{"X1"}}}},
        {"FROM KODRU_MAT.C", {{Col("ID", DbType::Float), Col("NOME", DbType::String, 10)}, {{3, Variant::Null()}}}},
    };
    TQuery q;
    q.DatabaseName = "Reabre_Base";
    auto show = [&](const char* sql) {
        q.Close();
        q.SQL.SetText(sql);
        q.Open();
        std::string s;
        for (TField* f : q.Fields) s += f->FieldName + " ";
        for (q.First(); !q.Eof(); q.Next())
            for (TField* f : q.Fields) s += "|" + f->AsString();
        return s;
    };
    EXPECT_EQ(show("SELECT * FROM KODRU_MAT.A"), "ID NOME |1|um|2|dois");
    q.FieldByName("NOME")->FieldName = "APELIDO";  // a field renamed by a screen is not taken again
    EXPECT_EQ(show("SELECT * FROM KODRU_MAT.A"), "ID NOME |1|um|2|dois");
    EXPECT_EQ(show("SELECT * FROM KODRU_MAT.B"), "CODIGO |X1");
    EXPECT_EQ(show("SELECT * FROM KODRU_MAT.A"), "ID NOME |1|um|2|dois");
    // Same columns, fewer rows and a Null where the last open had a value.
    EXPECT_EQ(show("SELECT * FROM KODRU_MAT.C"), "ID NOME |3|");
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_TRUE(q.FieldByName("NOME")->IsNull());
    q.Close();
    EXPECT_EQ(q.FieldCount(), 0);

    // Fields created by code stay, are bound again by name and calculate on every open.
    TQuery p;
    p.DatabaseName = "Reabre_Base";
    p.SQL.SetText("SELECT * FROM KODRU_MAT.A");
    TField* nome = new TStringField(&p, "NOME", 10);
    TField* total = new TStringField(&p, "ROTULO", 20, fkCalculated);
    TField* look = new TStringField(&p, "CODIGO_LOOKUP", 4, fkLookup);
    look->KeyFields = "NOME";
    look->LookupKeyFields = "NOME";
    look->LookupResultField = "ID";
    TQuery lookup;
    lookup.DatabaseName = "Reabre_Base";
    lookup.SQL.SetText("SELECT * FROM KODRU_MAT.A");
    lookup.Open();
    look->LookupDataSet = &lookup;
    p.OnCalcFields = [](TDataSet* d) { d->FieldByName("ROTULO")->SetAsString("<" + d->FieldByName("NOME")->AsString() + ">"); };
    for (int round = 0; round < 2; ++round) {
        p.Open();
        ASSERT_EQ(p.FieldCount(), 4) << round;  // the column without a field of its own joins
        EXPECT_EQ(p.Fields[0], nome);
        EXPECT_EQ(p.Fields[3]->FieldName, "ID");
        p.Last();
        EXPECT_EQ(total->AsString(), "<dois>");
        EXPECT_EQ(look->AsString(), "2");
        p.Close();
        EXPECT_EQ(p.FieldCount(), 3);
    }
}

TEST(Query, ParametersReachTheDriverTyped) {
    FakeSession session;
    TDatabase db;
    db.SetDatabaseName("Data_Base");
    db.SetHandle(&session);
    TQuery q;
    q.DatabaseName = "Data_Base";
    q.SQL.Add("SELECT NOME FROM KODRU.T WHERE A = :A AND B = :B AND C = :C AND D = :D");
    ASSERT_EQ(q.ParamCount(), 4);
    q.ParamByName("A")->SetAsString("7");
    q.ParamByName("b")->SetAsFloat(2.5);
    q.ParamByName("C")->SetAsDateTime(EncodeDate(2024, 2, 29));
    q.ParamByName("D")->SetValue(Variant::Null());
    q.Open();
    const auto& c = session.calls.back();
    EXPECT_EQ(c.Bind("A").Type(), varString);
    EXPECT_EQ(c.Bind("B").AsFloat(), 2.5);
    EXPECT_EQ(c.Bind("C").Type(), varDate);
    EXPECT_TRUE(c.Bind("D").IsNull());
    EXPECT_THROW(q.ParamByName("E"), EDatabaseError);

    // Changing the text closes the query and keeps the values of the parameters that remain.
    q.SQL.Add("AND E = :E");
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(q.ParamByName("A")->AsString(), "7");
    EXPECT_TRUE(q.ParamByName("E")->IsNull());

    // A block's parameters come back written; an explicit IN parameter does not.
    q.SQL.SetText("BEGIN :TOTAL := KODRU.F(:X); END;");
    q.ParamByName("X")->SetAsInteger(3);
    q.ParamByName("X")->ParamType = ptInput;
    session.onExecute = [](const std::string&, vs::data::Params& ps) -> int64_t {
        for (auto& p : ps)
            if (p.name == "TOTAL") p.value = 42.0;
        return 1;
    };
    q.ExecSQL();
    EXPECT_EQ(q.ParamByName("TOTAL")->AsFloat(), 42.0);
    EXPECT_EQ(q.RowsAffected(), 1);
    EXPECT_EQ(session.calls.back().params[1].dir, vs::data::ParamDir::In);
    // Run again, the block sends what is set now, not what came back the last time.
    session.onExecute = nullptr;
    q.ParamByName("TOTAL")->Clear();
    q.ParamByName("X")->SetAsInteger(4);
    q.ExecSQL();
    EXPECT_TRUE(session.calls.back().Bind("TOTAL").IsNull());
    EXPECT_EQ(session.calls.back().Bind("X").AsInteger(), 4);
    // A shorter statement sends only its own parameters.
    q.SQL.SetText("UPDATE KODRU.T SET A = :X");
    q.ExecSQL();
    ASSERT_EQ(session.calls.back().params.size(), 1u);
    EXPECT_EQ(session.calls.back().params[0].name, "X");

    // An expression column without a declared type takes the type of its first value.
    session.results.push_back({"SUM(", {{Col("TOTAL", DbType::Unknown), Col("QUANDO", DbType::Unknown)},
                                        {{Variant::Null(), Variant::Null()}, {12.5, TDateTime(45000)}}}});
    q.SQL.SetText("SELECT SUM(V) TOTAL, MAX(D) QUANDO FROM KODRU.T");
    q.Open();
    EXPECT_EQ(q.FieldByName("TOTAL")->DataType(), ftFloat);
    EXPECT_EQ(q.FieldByName("QUANDO")->DataType(), ftDateTime);

    // The database's errors reach the caller unchanged; the query stays closed.
    q.Close();
    session.results.clear();
    q.SQL.SetText("SELECT X FROM KODRU.NAO_EXISTE");
    struct Failing : FakeSession {
        std::unique_ptr<vs::data::ICursor> OpenCursor(const std::string&, const vs::data::Params&) override {
            throw EOraError::Make(942, "table or view does not exist");
        }
    } failing;
    db.SetHandle(&failing);
    try {
        q.Open();
        FAIL();
    } catch (const EOraError& e) {
        EXPECT_EQ(e.Code(), 942);
        EXPECT_EQ(e.Message, "ORA-00942: table or view does not exist");
    }
    EXPECT_FALSE(q.Active());
}

// A query on a database of its own name over a fake session.
struct QueryOnAFake {
    FakeSession session;
    TDatabase db;
    TQuery q;
    explicit QueryOnAFake(const std::string& name) {
        db.SetDatabaseName(name);
        db.SetHandle(&session);
        q.DatabaseName = name;
    }
};

// Each parameter reaches the driver as the value its data type takes there: a number for the
// numeric and Boolean types (a Boolean as 1 or 0, an integer type's text as a whole number), a date
// for the date types, a text for the text types, bytes for a blob, Null for no value; a parameter of
// no type sends its value as it is, but a Boolean as 1 or 0.
TEST(Query, ParameterValuesReachTheDriverAsTheirTypeTakesThem) {
    const TBytes abc{'a', 'b', 'c'};
    struct Case {
        const char* what;
        Variant value;
        TFieldType type;
        Variant sent;
    } cases[] = {
        {"whole number", Variant(std::int64_t{7}), ftInteger, Variant(std::int64_t{7})},
        {"decimal", Variant(2.5), ftFloat, Variant(2.5)},
        {"whole number as a decimal", Variant(std::int64_t{3}), ftFloat, Variant(std::int64_t{3})},
        {"money", Variant(10.25), ftCurrency, Variant(10.25)},
        {"true", Variant(true), ftBoolean, Variant(std::int64_t{1})},
        {"false as a number", Variant(false), ftInteger, Variant(std::int64_t{0})},
        {"text of an integer type", Variant("12"), ftInteger, Variant(std::int64_t{12})},
        {"text of a decimal type", Variant("2,5"), ftFloat, Variant(2.5)},  // (the runtime's decimal comma)
        {"date", Variant(TDateTime(45000.5)), ftDateTime, Variant(TDateTime(45000.5))},
        {"number of a date type", Variant(45000.0), ftDate, Variant(TDateTime(45000.0))},
        {"number of a text type", Variant(std::int64_t{5}), ftString, Variant("5")},
        {"text", Variant("abc"), ftString, Variant("abc")},
        {"memo", Variant("linhas"), ftMemo, Variant("linhas")},
        {"text of a blob", Variant("abc"), ftBlob, Variant(abc)},
        {"bytes", Variant(abc), ftBlob, Variant(abc)},
        {"no value of a number", Variant::Null(), ftInteger, Variant::Null()},
        {"no value of a text", Variant::Null(), ftString, Variant::Null()},
        {"untyped number", Variant(std::int64_t{9}), ftUnknown, Variant(std::int64_t{9})},
        {"untyped text", Variant("x"), ftUnknown, Variant("x")},
        {"untyped Boolean", Variant(true), ftUnknown, Variant(std::int64_t{1})},
        {"untyped no value", Variant::Null(), ftUnknown, Variant::Null()},
    };
    QueryOnAFake on("Tipos_DB");
    FakeSession& session = on.session;
    TQuery& q = on.q;
    q.SQL.SetText("UPDATE KODRU.T SET A = :P");
    // Run after run on the same statement: each value written over the last one sent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TParam* p = q.ParamByName("P");
        p->SetValue(c.value);
        p->DataType = c.type;
        q.ExecSQL();
        const Variant sent = session.calls.back().Bind("P");
        EXPECT_EQ(sent.Type(), c.sent.Type());
        if (c.sent.Type() == varBytes) {
            EXPECT_EQ(sent.AsBytes(), abc);
        } else if (!c.sent.IsNull()) {
            EXPECT_TRUE(sent == c.sent) << sent.AsString();
        }
    }
}

// A query's refusals name the query, then say what is missing, as the runtime words them.
TEST(Query, RefusalsNameTheQueryAndWhatIsMissing) {
    QueryOnAFake on("Recusas_DB");
    FakeSession& session = on.session;
    TQuery& q = on.q;
    q.SetName("Q_NOTA");
    q.SQL.SetText("SELECT NOME FROM KODRU.T WHERE A = :A");
    TQuery semBase;
    semBase.SetName("Q_SEM_BASE");
    semBase.DatabaseName = "NAO_HA";
    semBase.SQL.SetText("SELECT 1 FROM DUAL");
    TQuery vazia;
    vazia.SetName("Q_VAZIA");
    vazia.DatabaseName = "Recusas_DB";
    vazia.SQL.SetText("  -- nada\n");
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* message;
    } cases[] = {
        {"parameter", [&] { q.ParamByName("B"); }, "Q_NOTA: Parameter 'B' not found"},
        {"field", [&] { q.Open(); q.FieldByName("CODIGO"); }, "Q_NOTA: Field 'CODIGO' not found"},
        {"database", [&] { semBase.Open(); }, "Q_SEM_BASE: Unknown database. Alias: NAO_HA"},
        {"statement to open", [&] { vazia.Open(); }, "Q_VAZIA: No SQL statement available"},
        {"statement to run", [&] { vazia.ExecSQL(); }, "Q_VAZIA: No SQL statement available"},
    };
    session.results.push_back({"KODRU.T", {{Col("NOME", DbType::String, 10)}, {{Variant("X")}}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.run();
            ADD_FAILURE() << "not refused";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message, c.message);
        }
    }
}

// The parameter list as a form's code reads it straight from the query, without ParamByName:
// whichever way it is reached, it holds the names of the text as it stands.
TEST(Query, ParameterListReadDirectlyFollowsTheText) {
    auto Names = [](const TParams& ps) {
        std::vector<std::string> n;
        for (const auto& p : ps) n.push_back(p->Name);
        return n;
    };
    TQuery q;
    q.SQL.Add("SELECT A FROM KODRU.T");
    q.SQL.Add("WHERE A = :A");
    q.SQL.Add("AND B = :B");
    EXPECT_EQ(Names(q.Params), (std::vector<std::string>{"A", "B"}));
    ASSERT_NE(q.Params.FindParam("b"), nullptr);
    q.Params.FindParam("b")->SetAsFloat(2.5);
    // A line more: the value of the parameter that stays is kept, the new one comes.
    q.SQL.Add("AND C = :C");
    EXPECT_EQ(q.Params.Count(), 3);
    EXPECT_EQ(q.Params.Items(2).Name, "C");
    EXPECT_EQ(q.Params.ParamByName("B")->AsFloat(), 2.5);
    // A copy, an assignment of values and a swap each see the current text's list.
    q.SQL.SetText("UPDATE KODRU.T SET X = :X WHERE B = :B");
    TParams copia(q.Params);
    EXPECT_EQ(Names(copia), (std::vector<std::string>{"X", "B"}));
    EXPECT_EQ(copia.ParamByName("B")->AsFloat(), 2.5);
    q.SQL.SetText("SELECT 1 FROM DUAL WHERE Y = :Y");
    TParams valores;
    valores.CreateParam(ftInteger, "Y", ptInput)->SetAsInteger(9);
    q.Params.AssignValues(valores);
    EXPECT_EQ(q.ParamByName("Y")->AsInteger(), 9);
    q.SQL.SetText("SELECT 1 FROM DUAL WHERE Z = :Z");
    TParams outra;
    outra.Swap(q.Params);
    EXPECT_EQ(Names(outra), std::vector<std::string>{"Z"});
    // A list put in whole stays as put until the text changes again.
    q.Params.Assign(valores);
    EXPECT_EQ(Names(q.Params), std::vector<std::string>{"Y"});
    EXPECT_EQ(q.Params.FindParam("Z"), nullptr);
    q.SQL.SetText("SELECT 1 FROM DUAL WHERE W = :W AND Y = :Y");
    EXPECT_EQ(Names(q.Params), (std::vector<std::string>{"W", "Y"}));
    EXPECT_EQ(q.Params.FindParam("Y")->AsInteger(), 9);
    // The very text set again reads its list again too, values kept.
    q.Params.Assign(valores);
    q.SQL.SetText("SELECT 1 FROM DUAL WHERE W = :W AND Y = :Y");
    EXPECT_EQ(Names(q.Params), (std::vector<std::string>{"W", "Y"}));
    EXPECT_EQ(q.Params.FindParam("Y")->AsInteger(), 9);
    q.SQL.Clear();
    EXPECT_EQ(q.Params.Count(), 0);
}

// The database's open datasets, in the order they were made, whichever were freed between.
TEST(Database, DataSetsAreTheLiveOpenOnesInCreationOrder) {
    FakeSession session;
    TDatabase db;
    db.SetDatabaseName("Data_Base");
    db.SetHandle(&session);
    TComponent owner(nullptr);
    std::vector<TQuery*> qs;
    for (int i = 0; i < 5; ++i) {
        auto* q = new TQuery(&owner);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText("SELECT " + std::to_string(i) + " FROM DUAL");
        q->Open();
        qs.push_back(q);
    }
    TQuery fechada(&owner);
    fechada.DatabaseName = "Data_Base";
    qs[0]->Free();
    qs[2]->Free();
    ASSERT_EQ(db.DataSetCount(), 3);
    EXPECT_EQ(db.DataSets(0), qs[1]);
    EXPECT_EQ(db.DataSets(1), qs[3]);
    EXPECT_EQ(db.DataSets(2), qs[4]);
    // A close that frees another open dataset does not reach the freed one.
    qs[1]->AfterClose = [&](TDataSet*) { FreeAndNil(qs[3]); };
    db.CloseDataSets();
    EXPECT_EQ(qs[3], nullptr);
    EXPECT_FALSE(qs[1]->Active());
    EXPECT_FALSE(qs[4]->Active());
    EXPECT_EQ(db.DataSetCount(), 0);
}

// A query looks its database up by name on every open: a database that took the name since, or
// a name given up, is seen at the next open.
TEST(Database, QueryFollowsTheNameToTheDatabaseThatHasItNow) {
    TQuery q;
    q.DatabaseName = "Troca_De_Base";
    q.SQL.SetText("SELECT 1 FROM DUAL");
    EXPECT_THROW(q.Open(), EDatabaseError);  // no database has the name yet
    FakeSession first, second;
    {
        TDatabase db;
        db.SetDatabaseName("TROCA_DE_BASE");
        db.SetHandle(&first);
        q.Open();
        q.Close();
        EXPECT_EQ(first.calls.size(), 1u);
    }
    EXPECT_THROW(q.Open(), EDatabaseError);  // gone with its database
    TDatabase renamed;
    renamed.SetDatabaseName("Outra");
    EXPECT_THROW(q.Open(), EDatabaseError);
    renamed.SetDatabaseName("troca_de_base");
    renamed.SetHandle(&second);
    q.Open();
    q.Close();
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 1u);
    q.DatabaseName = "Outra";
    EXPECT_THROW(q.Open(), EDatabaseError);  // the other name is free again
}

TEST(Database, RegistryHandleAndConnection) {
    TDatabase db;
    db.SetDatabaseName("Data_Base");
    EXPECT_EQ(TDatabase::FindDatabase("DATA_BASE"), &db);
    {
        TDatabase other;
        EXPECT_THROW(other.SetDatabaseName("data_base"), EDatabaseError);
    }
    TQuery q;
    q.DatabaseName = "Nao_Existe";
    q.SQL.Add("SELECT 1 FROM DUAL");
    EXPECT_THROW(q.Open(), EDatabaseError);

    // Adopting a handle runs no set-up; connecting by the parameters does.
    int connects = 0;
    db.AfterConnect = [&](TObject* sender) {
        ++connects;
        EXPECT_EQ(sender, &db);
        EXPECT_TRUE(db.Connected());
    };
    FakeSession host;
    db.SetHandle(&host);
    EXPECT_TRUE(db.Connected());
    EXPECT_EQ(connects, 0);
    q.DatabaseName = "Data_Base";
    q.Open();
    db.SetHandle(nullptr);  // letting go closes the datasets, not the host's session
    EXPECT_FALSE(q.Active());
    EXPECT_FALSE(db.Connected());

    db.Params.SetValues("SERVER NAME", "ERP");
    db.Params.SetValues("USER NAME", "FISCAL");
    db.Params.SetValues("PASSWORD", "segredo");
    std::vector<std::string> logins;
    TDatabase::SetConnectFactory([&](const std::string& s, const std::string& u, const std::string& p) {
        logins.push_back(s + "/" + u + "/" + p);
        if (p == "wrong") throw EOraError::Make(1017, "invalid username/password; logon denied");
        return std::unique_ptr<vs::data::ISession>(new FakeSession());
    });
    q.Open();  // connects on demand
    EXPECT_EQ(logins, std::vector<std::string>{"ERP/FISCAL/segredo"});
    EXPECT_EQ(connects, 1);
    db.Close();
    EXPECT_FALSE(q.Active());

    // A failing set-up leaves the database unconnected.
    db.AfterConnect = [](TObject*) { throw EOraError::Make(1924, "role 'KODRU_USER' not granted or does not exist"); };
    EXPECT_THROW(db.Open(), EOraError);
    EXPECT_FALSE(db.Connected());
    db.AfterConnect = nullptr;
    db.Params.SetValues("PASSWORD", "wrong");
    EXPECT_THROW(db.Open(), EOraError);
    EXPECT_THROW(db.StartTransaction(), EDatabaseError);

    // Without a factory, a second connection goes through the driver of a connected one.
    TDatabase::SetConnectFactory(nullptr);
    db.SetHandle(&host);
    TDatabase second;
    second.SetDatabaseName("Confirmacao");
    second.Params.Assign(db.Params);
    second.Params.SetValues("PASSWORD", "outra");
    second.Open();
    EXPECT_EQ(host.driver().logins, std::vector<std::string>{"ERP/FISCAL/outra"});
}

TEST(StoredProc, DescribedParametersInAndOut) {
    FakeSession session;
    TDatabase db;
    db.SetDatabaseName("Data_Base");
    db.SetHandle(&session);
    using vs::data::ParamDir;
    session.procedures["KODRU_MAT.PKG_ITEM_ENTRADA.CALCULAR_IMPOSTOS_PREVIDENCIA"] = {
        {"p_prev_base_calculo", Variant::Null(), ParamDir::In, DbType::Float},
        {"p_valor_principal", Variant::Null(), ParamDir::InOut, DbType::Float},
        {"p_valor_adicional", Variant::Null(), ParamDir::Out, DbType::Float},
    };
    session.onCall = [](const std::string&, vs::data::Params& ps) {
        EXPECT_TRUE(ps[2].value.IsNull());  // nothing is sent for an OUT parameter
        ps[1].value = ps[0].value.AsFloat() * 0.11 + ps[1].value.AsFloat();
        ps[2].value = 7.0;
    };
    TStoredProc sp;
    sp.DatabaseName = "Data_base";
    sp.StoredProcName = "KODRU_MAT.PKG_ITEM_ENTRADA.CALCULAR_IMPOSTOS_PREVIDENCIA";
    sp.ParamByName("p_prev_base_calculo")->SetAsFloat(1000);
    sp.ParamByName("P_VALOR_PRINCIPAL")->SetAsFloat(5);
    EXPECT_EQ(sp.Params[1].ParamType, ptInputOutput);
    sp.ExecProc();
    EXPECT_DOUBLE_EQ(sp.ParamByName("p_valor_principal")->AsFloat(), 115);
    EXPECT_DOUBLE_EQ(sp.ParamByName("p_valor_adicional")->AsFloat(), 7);
    EXPECT_EQ(session.calls.back().sql, sp.StoredProcName);

    sp.StoredProcName = "KODRU.NAO_EXISTE";
    EXPECT_THROW(sp.ExecProc(), EOraError);
}

}  // namespace

// A long result read a window at a time: ten rows of KODRU_MAT.ITEM whose keys come newest first,
// three rows a window. The scripted session answers a window with every row, as a careless server
// would: only the window's keys may be taken from it.
class Windows : public ::testing::Test {
protected:
    FakeSession session;
    TDatabase db;
    TQuery q;
    TUpdateSQL upd;
    const std::vector<std::string> nomes{"um", "dois", "tres", "quatro", "cinco", "seis", "sete", "oito", "nove", "dez"};

    void SetUp() override {
        db.SetDatabaseName("Data_Base");
        db.SetHandle(&session);
        FakeResult rows{{Col("ID", DbType::Float), Col("NOME", DbType::String, 10), Col("VALOR", DbType::Float)}, {}};
        for (int id = 1; id <= 10; ++id) rows.rows.push_back({id, nomes[static_cast<std::size_t>(id - 1)], id * 1.5});
        FakeResult keys{{Col("ID", DbType::Float)}, {}};
        for (int id = 10; id >= 1; --id) keys.rows.push_back({id});
        session.results.push_back({"SELECT * FROM (", rows});
        session.results.push_back({"SELECT ID FROM", keys});
        session.results.push_back({"SELECT ID, NOME", rows});
        vs::test::PageKeys(session, "SELECT ID FROM KODRU_MAT.ITEM", &session.results[1].second);
        q.SetName("Q_Item");
        q.DatabaseName = "Data_Base";
        q.SQL.Add("SELECT ID, NOME, VALOR FROM KODRU_MAT.ITEM WHERE VALOR > :MINIMO");
        q.KeySQL.Add("SELECT ID FROM KODRU_MAT.ITEM WHERE VALOR > :MINIMO ORDER BY ID DESC");
        q.KeyField = "ID";
        q.WindowSize = 3;
        q.CachedUpdates = true;
        upd.ModifySQL.Add("UPDATE KODRU_MAT.ITEM SET NOME = :NOME WHERE ID = :OLD_ID");
        q.SetUpdateObject(&upd);
        q.ParamByName("MINIMO")->SetAsFloat(0);
    }

    // The keys each window asked for since `from` (Null where the window was not full).
    std::vector<std::vector<std::string>> WindowsAsked(std::size_t from = 0) const {
        std::vector<std::vector<std::string>> out;
        for (std::size_t i = from; i < session.calls.size(); ++i) {
            const FakeCall& c = session.calls[i];
            if (c.kind != "cursor" || c.sql.find("SELECT * FROM (") == std::string::npos) continue;
            EXPECT_NE(c.sql.find(") WHERE ID IN ("), std::string::npos) << c.sql;
            EXPECT_EQ(c.Bind("MINIMO"), Variant(0.0)) << "the window keeps the open's parameters";
            std::vector<std::string> keys;
            for (int k = 1;; ++k) {
                Variant v = c.Bind("VS_JANELA_" + std::to_string(k));
                if (v.IsEmpty()) break;
                keys.push_back(v.IsNull() ? "-" : VarToStr(v));
            }
            out.push_back(keys);
        }
        return out;
    }
};

using Asked = std::vector<std::vector<std::string>>;

TEST_F(Windows, AnOpenReadsTheKeysAndTheFirstWindowAndAWalkReadsTheRestInTurn) {
    q.Open();
    // the keys counted, then read (ten windows' worth: all of them here), then the first window
    ASSERT_EQ(session.calls.size(), 3u);
    EXPECT_EQ(session.calls[0].sql.rfind("SELECT COUNT(*) FROM (", 0), 0u) << session.calls[0].sql;
    EXPECT_NE(session.calls[0].sql.find("ORDER BY ID DESC"), std::string::npos);
    EXPECT_EQ(session.calls[0].Bind("MINIMO"), Variant(0.0));
    EXPECT_EQ(session.calls[1].sql, q.KeySQL.Text());
    EXPECT_EQ(session.calls[1].Bind("MINIMO"), Variant(0.0));
    EXPECT_EQ(WindowsAsked(), (Asked{{"10", "9", "8"}}));
    EXPECT_EQ(q.RecordCount(), 10);
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "dez");
    EXPECT_EQ(q.FieldByName("NOME")->DataType(), ftString);
    std::string walked;
    for (q.First(); !q.Eof(); q.Next())
        walked += q.FieldByName("ID")->AsString() + ":" + q.FieldByName("NOME")->AsString() + ":" +
                  q.FieldByName("VALOR")->AsString() + " ";
    EXPECT_EQ(walked, "10:dez:15 9:nove:13,5 8:oito:12 7:sete:10,5 6:seis:9 5:cinco:7,5 4:quatro:6 3:tres:4,5 "
                      "2:dois:3 1:um:1,5 ");
    EXPECT_EQ(WindowsAsked(), (Asked{{"10", "9", "8"}, {"7", "6", "5"}, {"4", "3", "2"}, {"1", "-", "-"}}));
    EXPECT_EQ(q.RecNo(), 10);
}

TEST_F(Windows, KeySearchesAndBookmarksReadOnlyTheWindowOfTheRowTheyReach) {
    q.Open();
    const std::size_t opened = session.calls.size();
    ASSERT_TRUE(q.Locate("ID", 2, {}));
    EXPECT_EQ(q.RecNo(), 9);
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "dois");
    // the row's window from it on, then the rows before it to fill the window
    EXPECT_EQ(WindowsAsked(opened), (Asked{{"3", "2", "1"}}));
    const TBookmark dois = q.GetBookmark();
    EXPECT_FALSE(q.Locate("ID", 11, {}));
    EXPECT_EQ(q.Lookup("ID", 6, "NOME"), Variant("seis"));
    EXPECT_EQ(WindowsAsked(opened), (Asked{{"3", "2", "1"}, {"6", "5", "4"}}));
    q.First();
    q.GotoBookmark(dois);
    EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 2);
    EXPECT_TRUE(q.BookmarkValid(dois));
    EXPECT_EQ(WindowsAsked(opened).size(), 2u) << "rows read once are not read again";
    // a search by another field looks at every row's values
    ASSERT_TRUE(q.Locate("NOME", "sete", {}));
    EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 7);
    EXPECT_EQ(q.RecNo(), 4);
    const Asked all = WindowsAsked(opened);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(std::count(all[2].begin(), all[2].end(), "7"), 1);
    EXPECT_EQ(std::count_if(all[2].begin(), all[2].end(), [](const std::string& k) { return k != "-"; }), 1)
        << "the one row still unread, in one read";
}

TEST_F(Windows, AFilterReadsEveryRowAndAShortResultIsReadWholeAsBefore) {
    q.Open();
    q.SetFilter("VALOR > 7");
    q.SetFiltered(true);
    // the seven rows still unread by the statement itself, once, not by key lists
    ASSERT_EQ(session.calls.size(), 4u);
    EXPECT_EQ(session.calls.back().sql, q.SQL.Text());
    EXPECT_EQ(session.calls.back().Bind("MINIMO"), Variant(0.0));
    std::string ids;
    for (q.First(); !q.Eof(); q.Next()) ids += q.FieldByName("ID")->AsString() + " ";
    EXPECT_EQ(ids, "10 9 8 7 6 5 ");
    EXPECT_EQ(q.RecordCount(), 6);
    q.Close();
    q.SetFiltered(false);
    // as many keys as a window: the statement itself, once
    q.WindowSize = 10;
    const std::size_t before = session.calls.size();
    q.Open();
    ASSERT_EQ(session.calls.size(), before + 2);
    EXPECT_EQ(session.calls.back().sql.find("SELECT * FROM ("), std::string::npos);
    EXPECT_EQ(session.calls.back().sql.find("IN ("), std::string::npos);
    EXPECT_EQ(q.RecordCount(), 10);
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "um") << "in the statement's own order";
}

// More keys than a page (ten windows): the open counts them and reads the first page only; a row
// further down reads the page it falls in, and a search by a key not read yet reads every key once.
TEST(WindowPages, AnOpenCountsTheKeysAndReadsThemAPageAtATime) {
    FakeSession session;
    TDatabase db;
    db.SetDatabaseName("Data_Base");
    db.SetHandle(&session);
    FakeResult rows{{Col("ID", DbType::Float), Col("NOME", DbType::String, 10)}, {}};
    FakeResult keys{{Col("ID", DbType::Float)}, {}};
    for (int id = 1; id <= 45; ++id) {
        rows.rows.push_back({Variant(id * 10.0), Variant("n" + std::to_string(id))});
        keys.rows.emplace_back(1, Variant(id * 10.0));
    }
    session.results.push_back({"SELECT * FROM (", rows});
    session.results.push_back({"SELECT ID FROM", keys});
    vs::test::PageKeys(session, "SELECT ID FROM KODRU_MAT.ITEM", &session.results[1].second);
    TQuery q;
    q.DatabaseName = "Data_Base";
    q.SQL.Add("SELECT ID, NOME FROM KODRU_MAT.ITEM");
    q.KeySQL.Add("SELECT ID FROM KODRU_MAT.ITEM ORDER BY ID");
    q.KeyField = "ID";
    q.WindowSize = 2;
    // what each statement asked: "count", "keys" (whole), "page DE-ATE", "window k,k"
    auto asked = [&](std::size_t from) {
        std::vector<std::string> out;
        for (std::size_t i = from; i < session.calls.size(); ++i) {
            const FakeCall& c = session.calls[i];
            if (c.sql.rfind("SELECT COUNT(*)", 0) == 0) out.push_back("count");
            else if (c.sql == q.KeySQL.Text()) out.push_back("keys");
            else if (c.sql.find("ROWNUM VS_LUGAR") != std::string::npos)
                out.push_back("page " + VarToStr(c.Bind("VS_CHAVES_DE")) + "-" + VarToStr(c.Bind("VS_CHAVES_ATE")));
            else if (c.sql.find(" IN (") != std::string::npos)
                out.push_back("window " + VarToStr(c.Bind("VS_JANELA_1")) + "," + VarToStr(c.Bind("VS_JANELA_2")));
            else out.push_back(c.sql);
        }
        return out;
    };
    using Said = std::vector<std::string>;
    q.Open();
    EXPECT_EQ(asked(0), (Said{"count", "page 0-20", "window 10,20"}));
    EXPECT_EQ(q.RecordCount(), 45);
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "n1");
    std::size_t at = session.calls.size();
    q.SetRecNo(25);
    EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 250);
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "n25");
    EXPECT_EQ(asked(at), (Said{"page 20-40", "window 250,260"}));
    // a key of the first pages is found without a read; one beyond them reads every key once
    at = session.calls.size();
    ASSERT_TRUE(q.Locate("ID", 390, {}));
    EXPECT_EQ(q.RecNo(), 39);
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "n39");
    ASSERT_TRUE(q.Locate("ID", 440, {}));
    EXPECT_EQ(q.RecNo(), 44);
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "n44");
    EXPECT_FALSE(q.Locate("ID", 5, {}));
    EXPECT_EQ(asked(at), (Said{"window 390,400", "keys", "window 440,450"}));
    std::string walked;
    for (q.First(); !q.Eof(); q.Next()) walked += q.FieldByName("NOME")->AsString() + " ";
    std::string expected;
    for (int id = 1; id <= 45; ++id) expected += "n" + std::to_string(id) + " ";
    EXPECT_EQ(walked, expected);
}

// A count statement of the query's own (the keys' count by a cheaper statement) gives the count;
// changed or cleared between opens, the next open counts by what it says now.
TEST(WindowPages, TheCountStatementGivenIsCountedAsItStandsAtEachOpen) {
    FakeSession session;
    TDatabase db;
    db.SetDatabaseName("Data_Base");
    db.SetHandle(&session);
    FakeResult rows{{Col("ID", DbType::Float), Col("NOME", DbType::String, 10)}, {}};
    FakeResult keys{{Col("ID", DbType::Float)}, {}};
    for (int id = 1; id <= 30; ++id) {
        rows.rows.push_back({Variant(id * 1.0), Variant("n" + std::to_string(id))});
        keys.rows.emplace_back(1, Variant(id * 1.0));
    }
    session.results.push_back({"SELECT * FROM (", rows});
    // each count statement's answer
    auto count = [](int n) {
        return FakeResult{{Col("N", DbType::Float)}, {{Variant(static_cast<double>(n))}}};
    };
    session.results.push_back({"FROM KODRU_MAT.ITEM_A", count(30)});
    session.results.push_back({"FROM KODRU_MAT.ITEM_B", count(25)});
    vs::test::PageKeys(session, "SELECT ID FROM KODRU_MAT.ITEM I", &keys);
    TQuery q;
    q.DatabaseName = "Data_Base";
    q.SQL.Add("SELECT ID, NOME FROM KODRU_MAT.ITEM");
    q.KeySQL.Add("SELECT ID FROM KODRU_MAT.ITEM I");
    q.KeyField = "ID";
    q.WindowSize = 2;
    // the open's first statement, which counts
    auto counted = [&](std::size_t from) { return from < session.calls.size() ? session.calls[from].sql : std::string(); };
    const std::pair<const char*, int> opens[] = {
        {"SELECT COUNT(*) FROM KODRU_MAT.ITEM_A", 30}, {"SELECT SUM(N) FROM KODRU_MAT.ITEM_B", 25}, {"", 30}};
    for (const auto& [countSql, expected] : opens) {
        SCOPED_TRACE(countSql);
        q.CountSQL.SetText(countSql);
        const std::size_t from = session.calls.size();
        q.Open();
        if (*countSql) EXPECT_EQ(counted(from), q.CountSQL.Text());
        else EXPECT_EQ(counted(from).rfind("SELECT COUNT(*) FROM (", 0), 0u) << counted(from);
        EXPECT_NE(counted(from).find(*countSql ? countSql : "SELECT ID FROM KODRU_MAT.ITEM I"), std::string::npos);
        EXPECT_EQ(q.RecordCount(), expected);
        EXPECT_EQ(q.FieldByName("NOME")->AsString(), "n1") << "the keys still by KeySQL";
        q.Close();
    }
}

// The keys are read by KeySQL as it stands at each open: its lines, its line break, emptied
// (then the rows are read whole) and given again.
TEST_F(Windows, TheKeysAreReadByKeySQLAsItStandsAtEachOpen) {
    const std::string ordem = "SELECT ID FROM KODRU_MAT.ITEM WHERE VALOR > :MINIMO ORDER BY ID DESC";
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string keys;  // the keys' statement the open runs (empty: none, the rows read whole)
    };
    const Case cases[] = {
        {"as set", [] {}, ordem + "\r\n"},
        {"another line break", [&] { q.KeySQL.LineBreak = "\n"; }, ordem + "\n"},
        {"a line more", [&] { q.KeySQL.Add("FETCH FIRST 99 ROWS ONLY"); }, ordem + "\nFETCH FIRST 99 ROWS ONLY\n"},
        {"emptied", [&] { q.KeySQL.Clear(); }, ""},
        {"given again", [&] { q.KeySQL.SetText(ordem); }, ordem + "\n"},
        {"unchanged", [] {}, ordem + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const std::size_t from = session.calls.size();
        q.Open();
        std::vector<std::string> keys;
        for (std::size_t i = from; i < session.calls.size(); ++i)
            if (session.calls[i].sql.rfind("SELECT ID FROM", 0) == 0) keys.push_back(session.calls[i].sql);
        EXPECT_EQ(keys, c.keys.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.keys});
        EXPECT_EQ(WindowsAsked(from).size(), c.keys.empty() ? 0u : 1u);
        EXPECT_EQ(q.RecordCount(), 10);
        EXPECT_EQ(q.FieldByName("NOME")->AsString(), c.keys.empty() ? "um" : "dez") << "KeySQL's order, else SQL's";
        q.Close();
    }
}

TEST_F(Windows, ARowGoneSinceItsKeyWasReadStaysAsItsKeyAndAnEditOfALaterWindowIsSaved) {
    // the server lost row 6 after the keys were read
    auto& rows = session.results[0].second.rows;
    rows.erase(rows.begin() + 5);
    q.Open();
    ASSERT_TRUE(q.Locate("ID", 6, {}));
    EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 6);
    EXPECT_TRUE(q.FieldByName("NOME")->IsNull());
    ASSERT_TRUE(q.Locate("ID", 4, {}));
    q.Edit();
    q.FieldByName("NOME")->SetAsString("QUATRO");
    q.Post();
    q.ApplyUpdates();
    const auto update = std::find_if(session.calls.begin(), session.calls.end(), [](const FakeCall& c) { return c.kind == "exec"; });
    ASSERT_NE(update, session.calls.end());
    EXPECT_EQ(update->Bind("OLD_ID"), Variant(4.0));
    EXPECT_EQ(update->Bind("NOME"), Variant("QUATRO"));
    EXPECT_EQ(q.RecordCount(), 10);
    // reopened, the keys are read again: what the server lists now
    session.results[1].second.rows.erase(session.results[1].second.rows.begin());
    q.Close();
    q.Open();
    EXPECT_EQ(q.RecordCount(), 9);
    EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 9);
}
