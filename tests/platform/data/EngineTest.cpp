// The data layer against the embedded ERP database: cached updates written through the update
// object's Oracle statements, failures that leave the database and the cache as they were, the
// save transaction of the record editors, autocommit, blocks and stored procedures with OUT
// parameters, and connecting by the connection's parameters.

#include <gtest/gtest.h>

#include "erpdb/engine/Engine.h"
#include "platform/data/DBTables.h"
#include "platform/data/DataSetInternal.h"
#include "tests/support/ErpDb.h"

using vs::data::DbType;
using vs::data::EOraError;

namespace {

class EngineData : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    TQuery q;
    TUpdateSQL upd;

    void SetUp() override {
        erp.Exec("CREATE TABLE KODRU_MAT.TESTE_ITEM (ID NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(30), "
                 "VALOR NUMBER, DATA DATE)");
        erp.Insert("KODRU_MAT.TESTE_ITEM", {{"ID", 1}, {"NOME", "um"}, {"VALOR", 1.5}});
        erp.Insert("KODRU_MAT.TESTE_ITEM", {{"ID", 2}, {"NOME", "dois"}, {"VALOR", 2}});
        erp.Insert("KODRU_MAT.TESTE_ITEM", {{"ID", 3}, {"NOME", "tres"}});
        session = erp.ConnectPrepared();
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        q.DatabaseName = "Data_Base";
        q.SQL.Add("SELECT ID, NOME, VALOR, DATA FROM KODRU_MAT.TESTE_ITEM ORDER BY ID");
        q.CachedUpdates = true;
        upd.ModifySQL.Add("UPDATE KODRU_MAT.TESTE_ITEM SET ID = :ID, NOME = :NOME, VALOR = :VALOR, DATA = :DATA");
        upd.ModifySQL.Add(" WHERE ID = :OLD_ID");
        upd.InsertSQL.Add("INSERT INTO KODRU_MAT.TESTE_ITEM (ID, NOME, VALOR, DATA) VALUES (:ID, :NOME, :VALOR, :DATA)");
        upd.DeleteSQL.Add("DELETE KODRU_MAT.TESTE_ITEM WHERE ID = :OLD_ID");
        q.SetUpdateObject(&upd);
        q.Open();
    }

    // What another session reads from the table.
    std::string Stored() {
        std::string out;
        for (const auto& r : erp.Rows("SELECT ID, NOME, VALOR FROM KODRU_MAT.TESTE_ITEM ORDER BY ID")) {
            if (!out.empty()) out += " ";
            out += VarToStr(r[0]) + ":" + VarToStr(r[1]) + ":" + VarToStr(r[2]);
        }
        return out;
    }

    // Another session makes the table anew with a shorter name: `write` (one run of a kept
    // statement of the old table) must check the new column, and write what fits.
    template <typename Write>
    void WritesUnderTheTableMadeAnewWithAShorterName(Write write) {
        q.Close();
        erp.Exec("DROP TABLE KODRU_MAT.TESTE_ITEM");
        erp.Exec("CREATE TABLE KODRU_MAT.TESTE_ITEM (ID NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(3), VALOR NUMBER)");
        erp.Insert("KODRU_MAT.TESTE_ITEM", {{"ID", 3}, {"NOME", "tre"}});
        try {
            write({{"NOME", "quatro"}, {"VALOR", 3}, {"ID", 3}});
            FAIL() << "wrote a name longer than the new column";
        } catch (const EOraError& e) {
            EXPECT_EQ(e.Code(), 12899);
        }
        EXPECT_EQ(write({{"NOME", "tri"}, {"VALOR", 3}, {"ID", 3}}), 1);
        EXPECT_EQ(Stored(), "3:tri:3");
    }

    // Renames and re-keys 1, deletes 2, inserts `newId`.
    void ChangeRows(int newId) {
        q.Locate("ID", 1);
        q.Edit();
        q.FieldByName("ID")->SetAsInteger(10);
        q.FieldByName("NOME")->SetAsString("UM");
        q.FieldByName("DATA")->SetAsDateTime(EncodeDate(2024, 2, 29));
        q.Post();
        q.Locate("ID", 2);
        q.Delete();
        q.Append();
        q.FieldByName("ID")->SetAsInteger(newId);
        q.FieldByName("NOME")->SetAsString("novo");
        q.FieldByName("VALOR")->SetAsFloat(0.25);
        q.Post();
    }
};

TEST_F(EngineData, CachedUpdatesRoundTrip) {
    EXPECT_EQ(q.FieldByName("ID")->DataType(), ftFloat);
    EXPECT_EQ(q.FieldByName("DATA")->DataType(), ftDateTime);
    EXPECT_EQ(q.RecordCount(), 3);
    ChangeRows(4);
    EXPECT_EQ(Stored(), "1:um:1,5 2:dois:2 3:tres:");  // nothing written before the apply
    q.ApplyUpdates();
    q.CommitUpdates();
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(Stored(), "3:tres: 4:novo:0,25 10:UM:1,5");
    // The cache shows what it showed, the deleted row gone, and stays on the row it was on.
    EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 4);
    std::string vistas;
    for (q.First(); !q.Eof(); q.Next()) vistas += q.FieldByName("ID")->AsString() + " ";
    EXPECT_EQ(vistas, "10 3 4 ");
    Variant data = erp.Value("SELECT DATA FROM KODRU_MAT.TESTE_ITEM WHERE ID = 10");
    EXPECT_EQ(data.AsDateTime().Value, EncodeDate(2024, 2, 29).Value);
    // The cache now holds the written rows as their old values.
    q.Locate("ID", 10);
    q.Edit();
    q.FieldByName("VALOR")->Clear();
    q.Post();
    q.ApplyUpdates();
    q.CommitUpdates();
    EXPECT_EQ(Stored(), "3:tres: 4:novo:0,25 10:UM:");
}

TEST_F(EngineData, FailingApplyLeavesNothingHalfApplied) {
    ChangeRows(3);  // the new row repeats key 3
    try {
        q.ApplyUpdates();
        FAIL() << "applied a repeated key";
    } catch (const EOraError& e) {
        EXPECT_EQ(e.Code(), 1);
        EXPECT_EQ(e.Message.rfind("ORA-00001: ", 0), 0u) << e.Message;
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(Stored(), "1:um:1,5 2:dois:2 3:tres:");
    EXPECT_TRUE(q.UpdatesPending());
    // Corrected, the whole cache goes in.
    q.Last();
    q.Edit();
    q.FieldByName("ID")->SetAsInteger(5);
    q.Post();
    q.ApplyUpdates();
    q.CommitUpdates();
    EXPECT_EQ(Stored(), "3:tres: 5:novo:0,25 10:UM:1,5");
}

TEST_F(EngineData, SaveTransactionOfARecordEditor) {
    // Post, apply, the editor's own statements, commit; a failure rolls back everything and
    // the row goes back into edit with what was typed, ready for another save.
    auto grava = [&](bool falhaNoCommit) {
        if (!db.InTransaction()) db.StartTransaction();
        try {
            q.Post();
            q.ApplyUpdates();
            TQuery extra;
            extra.DatabaseName = "Data_Base";
            extra.SQL.Add(falhaNoCommit ? "UPDATE KODRU_MAT.TABELA_QUE_NAO_EXISTE SET X = 1"
                                        : "UPDATE KODRU_MAT.TESTE_ITEM SET VALOR = 9 WHERE ID = 3");
            extra.ExecSQL();
            if (db.InTransaction()) db.Commit();
        } catch (...) {
            if (db.InTransaction()) db.Rollback();
            q.Edit();
            throw;
        }
        q.CommitUpdates();
    };
    q.Locate("ID", 2);
    q.Edit();
    q.FieldByName("NOME")->SetAsString("DOIS");
    EXPECT_THROW(grava(true), EOraError);
    EXPECT_EQ(q.State(), dsEdit);
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "DOIS");
    EXPECT_EQ(Stored(), "1:um:1,5 2:dois:2 3:tres:");
    grava(false);
    EXPECT_EQ(q.State(), dsBrowse);
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(Stored(), "1:um:1,5 2:DOIS:2 3:tres:9");
}

TEST_F(EngineData, AWriteRefusedAtPostLeavesWhatWasTyped) {
    // Written at each post: a refused write keeps the row in edit (or insert) with the values
    // typed, its old values still the row's own, and a corrected post writes it.
    q.Close();
    q.CachedUpdates = false;
    q.Open();
    q.Locate("ID", 2);
    q.Edit();
    q.FieldByName("ID")->SetAsInteger(1);  // the key of another row
    q.FieldByName("NOME")->SetAsString("DOIS");
    EXPECT_THROW(q.Post(), EOraError);
    EXPECT_EQ(q.State(), dsEdit);
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "DOIS");
    EXPECT_EQ(q.FieldByName("ID")->OldValue().AsInteger(), 2);
    q.FieldByName("ID")->SetAsInteger(20);
    q.Post();
    EXPECT_EQ(q.State(), dsBrowse);
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "DOIS");
    q.Append();
    q.FieldByName("ID")->SetAsInteger(3);  // taken
    q.FieldByName("NOME")->SetAsString("novo");
    EXPECT_THROW(q.Post(), EOraError);
    EXPECT_EQ(q.State(), dsInsert);
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "novo");
    q.FieldByName("ID")->SetAsInteger(4);
    q.Post();
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "novo");
    EXPECT_EQ(Stored(), "1:um:1,5 3:tres: 4:novo: 20:DOIS:2");
}

TEST_F(EngineData, RowRefreshedThroughADummyUpdate) {
    // The list form's refresh of one row: fresh values copied in under a modify statement
    // that touches nothing of the table, applied and committed in the cache.
    erp.Exec("UPDATE KODRU_MAT.TESTE_ITEM SET NOME = 'mudado por outro' WHERE ID = 2");
    TQuery fresh;
    fresh.DatabaseName = "Data_Base";
    fresh.SQL.Add("SELECT * FROM ( SELECT ID, NOME, VALOR, DATA FROM KODRU_MAT.TESTE_ITEM ORDER BY ID )");
    fresh.SQL.Add(" WHERE ID = :pChaveUnica");
    q.Locate("ID", 2);
    fresh.ParamByName("pChaveUnica")->AssignFieldValue(q.FieldByName("ID"), q.FieldByName("ID")->Value());
    fresh.Open();
    ASSERT_FALSE(fresh.IsEmpty());
    TStringList saved;
    saved.Assign(upd.ModifySQL);
    upd.ModifySQL.SetText("UPDATE DUAL SET DUMMY = DUMMY");
    q.Edit();
    for (int i = 0; i < q.FieldCount(); ++i) q.Fields[i]->SetValue(fresh.Fields[i]->Value());
    q.ApplyUpdates();
    q.CommitUpdates();
    upd.ModifySQL.Assign(saved);
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "mudado por outro");
    EXPECT_EQ(Stored(), "1:um:1,5 2:mudado por outro:2 3:tres:");
}

// A query reopened with new parameters runs its prepared statement again, and still sees what
// changed since its last open: another session's commit, its own transaction's write, a new
// column, the role turned off, another session under the database; its own errors keep their text.
// A query opened after another of its text was closed and freed starts with fields as new ones:
// none of the settings the other's caller gave its fields, the columns the table has now, the
// values of its own rows. One freed while open, or of another text, leaves it nothing to take.
TEST_F(EngineData, AQueryAfterAnotherOfItsTextStartsWithFieldsAsNew) {
    const std::string text = "SELECT * FROM KODRU_MAT.TESTE_ITEM WHERE ID = :ID";
    auto open = [&](TQuery& r, const std::string& sql, int id) {
        r.DatabaseName = "Data_Base";
        r.SQL.Add(sql);
        r.ParamByName("ID")->SetAsInteger(id);
        r.Open();
    };
    {
        TQuery first;
        open(first, text, 2);
        TField* nome = first.FieldByName("NOME");
        nome->DisplayLabel = "Apelido";
        nome->Visible = false;
        nome->Required = true;
        first.FieldByName("VALOR")->OnChange = [](TField*) { FAIL() << "an event of a freed query"; };
        first.Close();
    }
    {
        TQuery next;
        next.CachedUpdates = true;  // editable
        open(next, text, 3);
        EXPECT_EQ(next.FieldCount(), 4);
        EXPECT_EQ(next.FieldByName("NOME")->DisplayLabel, "");
        EXPECT_TRUE(next.FieldByName("NOME")->Visible);
        EXPECT_FALSE(next.FieldByName("NOME")->Required);
        EXPECT_EQ(next.FieldByName("NOME")->AsString(), "tres");
        next.Edit();
        next.FieldByName("VALOR")->SetAsFloat(3.5);
        next.Cancel();
        next.Close();
    }
    erp.Exec("ALTER TABLE KODRU_MAT.TESTE_ITEM ADD (OBS VARCHAR2(10))");
    {
        TQuery altered;
        open(altered, text, 1);
        EXPECT_EQ(altered.FieldCount(), 5);
        EXPECT_EQ(altered.FieldByName("OBS")->DataType(), ftString);
        EXPECT_EQ(altered.FieldByName("NOME")->AsString(), "um");
        altered.FieldByName("NOME")->DisplayLabel = "Apelido";
        altered.FieldByName("VALOR")->OnChange = [](TField*) { FAIL() << "an event of a query freed open"; };
    }  // freed while open: its fields too go to the next query of its text, as new
    {
        TQuery again;
        again.CachedUpdates = true;
        open(again, text, 2);
        EXPECT_EQ(again.FieldCount(), 5);
        EXPECT_EQ(again.FieldByName("NOME")->DisplayLabel, "");
        EXPECT_EQ(again.FieldByName("NOME")->AsString(), "dois");
        again.Edit();
        again.FieldByName("VALOR")->SetAsFloat(2.5);
        again.Cancel();
    }
    {
        TQuery other;
        open(other, "SELECT NOME, ID FROM KODRU_MAT.TESTE_ITEM WHERE ID = :ID", 2);
        EXPECT_EQ(other.FieldCount(), 2);
        EXPECT_EQ(other.Fields[0]->FieldName, "NOME");
        EXPECT_EQ(other.Fields[0]->AsString(), "dois");
        other.Close();
    }
    {
        TQuery one, two;  // freed closed one after the other: the second's fields replace the first's
        open(one, text, 1);
        one.Close();
        open(two, text, 3);
        two.Close();
    }
    TQuery last;
    open(last, text, 2);
    EXPECT_EQ(last.FieldCount(), 5);
    EXPECT_EQ(last.FieldByName("NOME")->AsString(), "dois");
    EXPECT_TRUE(last.FieldByName("OBS")->IsNull());
}

TEST_F(EngineData, AReopenedQuerySeesWhatChangedSinceItsLastOpen) {
    TQuery r;
    r.DatabaseName = "Data_Base";
    r.SQL.Add("SELECT * FROM KODRU_MAT.TESTE_ITEM WHERE ID >= :ID ORDER BY ID");
    auto open = [&](int id) {
        r.Close();
        r.ParamByName("ID")->SetAsInteger(id);
        r.Open();
        std::string out = std::to_string(r.FieldCount()) + ":";
        for (r.First(); !r.Eof(); r.Next()) out += " " + r.FieldByName("NOME")->AsString();
        return out;
    };
    EXPECT_EQ(open(2), "4: dois tres");
    EXPECT_EQ(open(3), "4: tres");
    erp.Insert("KODRU_MAT.TESTE_ITEM", {{"ID", 4}, {"NOME", "quatro"}});
    EXPECT_EQ(open(3), "4: tres quatro");
    db.StartTransaction();
    session->Execute("UPDATE KODRU_MAT.TESTE_ITEM SET NOME = 'TRES' WHERE ID = 3");
    EXPECT_EQ(open(3), "4: TRES quatro");
    db.Rollback();
    EXPECT_EQ(open(3), "4: tres quatro");
    erp.Exec("ALTER TABLE KODRU_MAT.TESTE_ITEM ADD (OBS VARCHAR2(10))");
    EXPECT_EQ(open(3), "5: tres quatro");
    EXPECT_EQ(r.FieldByName("OBS")->DataType(), ftString);

    auto other = erp.ConnectPrepared();
    db.SetHandle(other.get());
    EXPECT_EQ(open(1), "5: um dois tres quatro");
    db.SetHandle(session.get());
    EXPECT_EQ(open(4), "5: quatro");

    TQuery g;
    g.DatabaseName = "Data_Base";
    g.SQL.Add("SELECT COUNT(*) N FROM KODRU.CONFIG_KODRU WHERE 1 = :UM");
    g.ParamByName("UM")->SetAsInteger(1);
    g.Open();
    g.Close();
    session->Execute("SET ROLE NONE");
    try {
        g.Open();
        FAIL() << "read a guarded table without the role";
    } catch (const EOraError& e) {
        EXPECT_EQ(std::string(e.what()), "ORA-00942: table or view does not exist");
    }

    r.Close();
    new TStringField(&r, "NADA", 10);
    try {
        r.Open();
        FAIL() << "opened without the field's column";
    } catch (const EOraError& e) {
        FAIL() << e.what();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(std::string(e.what()), "Field 'NADA' not found");
    }
}

// A query reopened by key, one row at a time as a screen reads what it checks: each row is its
// own, whatever the last one held in the same columns (a number, a long text, a date, a Null
// where there was a value and back), no row leaves anything to an open that reads none or two,
// an edited row is read again as the database has it, and a column list changed by another
// session reads that list.
TEST_F(EngineData, AReopenByKeyReadsEachRowAsItIsWhateverTheLastOneHeld) {
    erp.Insert("KODRU_MAT.TESTE_ITEM", {{"ID", 4}, {"NOME", "um nome bem mais longo, 30 car"},
                                        {"DATA", EncodeDate(2024, 3, 15)}});
    TQuery r;
    r.DatabaseName = "Data_Base";
    r.CachedUpdates = true;  // editable
    r.SQL.Add("SELECT * FROM KODRU_MAT.TESTE_ITEM WHERE ID = :ID OR ID = :OUTRO ORDER BY ID");
    auto open = [&](Variant id, Variant outro = Variant::Null()) {
        r.Close();
        r.ParamByName("ID")->SetValue(id);
        r.ParamByName("OUTRO")->SetValue(outro);
        r.Open();
        std::string out = std::to_string(r.FieldCount()) + ":";
        for (r.First(); !r.Eof(); r.Next()) {
            out += " ";
            for (int i = 0; i < r.FieldCount(); ++i) {
                TField* f = r.Fields[i];
                out += (i ? "|" : "") + (f->IsNull() ? std::string("-") : f->AsString());
            }
        }
        return out;
    };
    struct Turn {
        Variant id, outro;
        const char* want;
    };
    const Turn turns[] = {
        {1, Variant::Null(), "4: 1|um|1,5|-"},
        {4, Variant::Null(), "4: 4|um nome bem mais longo, 30 car|-|15/03/2024"},
        {2, Variant::Null(), "4: 2|dois|2|-"},
        {3, Variant::Null(), "4: 3|tres|-|-"},
        {4, Variant::Null(), "4: 4|um nome bem mais longo, 30 car|-|15/03/2024"},
        {99, Variant::Null(), "4:"},
        {1, Variant::Null(), "4: 1|um|1,5|-"},
        {1, 4, "4: 1|um|1,5|- 4|um nome bem mais longo, 30 car|-|15/03/2024"},
        {2, Variant::Null(), "4: 2|dois|2|-"},
        {Variant::Null(), Variant::Null(), "4:"},
        {3, Variant::Null(), "4: 3|tres|-|-"},
    };
    for (const Turn& t : turns) EXPECT_EQ(open(t.id, t.outro), t.want) << VarToStr(t.id) << " " << VarToStr(t.outro);

    // A field held across the reopens reads each open's row.
    TField* nome = r.FieldByName("NOME");
    EXPECT_EQ(open(2), "4: 2|dois|2|-");
    EXPECT_EQ(nome->AsString(), "dois");

    // Edited and closed without applying: the reopen reads the row as stored, nothing pending.
    r.Edit();
    r.FieldByName("NOME")->SetAsString("DOIS");
    r.FieldByName("VALOR")->SetAsFloat(20);
    r.Post();
    ASSERT_TRUE(r.UpdatesPending());
    EXPECT_EQ(open(2), "4: 2|dois|2|-");
    EXPECT_FALSE(r.UpdatesPending());
    EXPECT_EQ(VarToStr(r.FieldByName("NOME")->OldValue()), "dois");

    // Another column, then a table made anew with fewer columns in another order.
    erp.Exec("ALTER TABLE KODRU_MAT.TESTE_ITEM ADD (OBS VARCHAR2(10))");
    erp.Exec("UPDATE KODRU_MAT.TESTE_ITEM SET OBS = 'nova' WHERE ID = 3");
    EXPECT_EQ(open(3), "5: 3|tres|-|-|nova");
    erp.Exec("DROP TABLE KODRU_MAT.TESTE_ITEM");
    erp.Exec("CREATE TABLE KODRU_MAT.TESTE_ITEM (NOME VARCHAR2(30), ID NUMBER(10) NOT NULL PRIMARY KEY)");
    erp.Insert("KODRU_MAT.TESTE_ITEM", {{"ID", 3}, {"NOME", "trinta"}});
    erp.Insert("KODRU_MAT.TESTE_ITEM", {{"ID", 5}, {"NOME", "cinco"}});
    EXPECT_EQ(open(3), "2: trinta|3");
    EXPECT_EQ(r.Fields[0]->FieldName, "NOME");
    EXPECT_EQ(open(5), "2: cinco|5");
}

// Two kept queries taking turns on one session, with one and with three binds: each reopen reads
// with its own values of this open (none left from the other's run), NULLs included.
TEST_F(EngineData, KeptQueriesTakingTurnsBindTheirOwnValues) {
    TQuery one, three;
    one.DatabaseName = three.DatabaseName = "Data_Base";
    one.SQL.Add("SELECT NOME FROM KODRU_MAT.TESTE_ITEM WHERE ID >= :ID ORDER BY ID");
    three.SQL.Add("SELECT NOME FROM KODRU_MAT.TESTE_ITEM WHERE ID BETWEEN :DE AND :ATE AND NOME <> :NAO ORDER BY ID");
    auto names = [](TQuery& t) {
        std::string out;
        for (t.First(); !t.Eof(); t.Next()) out += (out.empty() ? "" : " ") + t.FieldByName("NOME")->AsString();
        return out;
    };
    struct Turn {
        Variant id, de, ate, nao;
        const char* wantOne;
        const char* wantThree;
    };
    const Turn turns[] = {
        {1, 1, 3, "dois", "um dois tres", "um tres"},
        {3, 2, 2, "um", "tres", "dois"},
        {Variant::Null(), 1, 3, "tres", "", "um dois"},
        {2, 1, Variant::Null(), "um", "dois tres", ""},
        {1, 1, 2, Variant::Null(), "um dois tres", ""},
    };
    for (const Turn& t : turns) {
        one.Close();
        one.ParamByName("ID")->SetValue(t.id);
        one.Open();
        three.Close();
        three.ParamByName("DE")->SetValue(t.de);
        three.ParamByName("ATE")->SetValue(t.ate);
        three.ParamByName("NAO")->SetValue(t.nao);
        three.Open();
        EXPECT_EQ(names(one), t.wantOne) << VarToStr(t.id);
        EXPECT_EQ(names(three), t.wantThree) << VarToStr(t.de) << ".." << VarToStr(t.ate) << " " << VarToStr(t.nao);
    }
}

// A kept query reopened with a date where it had a number (and back) reads the form of this
// run's bind: a date plus days is a date field, a number plus days a number, a date minus a
// date a number of days.
TEST_F(EngineData, AReopenWithABindOfAnotherKindReadsAsThatKind) {
    TQuery r;
    r.DatabaseName = "Data_Base";
    r.SQL.Add("SELECT :X + 1 PROXIMO, DATE '2024-03-15' - :X FALTA FROM KODRU_MAT.TESTE_ITEM WHERE ID = 1");
    struct Turn {
        bool date;  // AsDateTime, else AsFloat
        double x;
        TFieldType proximo, falta;
        const char* want;  // PROXIMO|FALTA
    } turns[] = {
        {true, EncodeDate(2024, 3, 1).Value, ftDateTime, ftFloat, "02/03/2024|14"},
        {false, 10, ftFloat, ftDateTime, "11|05/03/2024"},
        {true, EncodeDate(2024, 2, 28).Value + 0.5, ftDateTime, ftFloat, "29/02/2024 12:00:00|15,5"},
        {false, 2.5, ftFloat, ftDateTime, "3,5|12/03/2024 12:00:00"},
        {true, EncodeDate(2024, 3, 1).Value, ftDateTime, ftFloat, "02/03/2024|14"},
    };
    for (const Turn& t : turns) {
        r.Close();
        if (t.date) r.ParamByName("X")->SetAsDateTime(TDateTime(t.x));
        else r.ParamByName("X")->SetAsFloat(t.x);
        r.Open();
        SCOPED_TRACE(t.want);
        EXPECT_EQ(r.FieldByName("PROXIMO")->DataType(), t.proximo);
        EXPECT_EQ(r.FieldByName("FALTA")->DataType(), t.falta);
        EXPECT_EQ(r.FieldByName("PROXIMO")->AsString() + "|" + r.FieldByName("FALTA")->AsString(), t.want);
    }
}

// A statement run again from what the session kept of it writes each run's own values under
// the state of that run: parameters named in another order, the user's transaction, a failed
// run, another session, new DDL, the role turned off.
TEST_F(EngineData, AStatementRunAgainWritesUnderTheStateOfEachRun) {
    const std::string sql = "UPDATE KODRU_MAT.TESTE_ITEM SET NOME = :NOME, VALOR = :VALOR WHERE ID = :ID";
    std::unique_ptr<vs::data::IKeptStatement> kept;
    auto run = [&](vs::erpdb::Session& on, vs::data::Params params) { return on.ExecuteKept(sql, params, kept); };
    EXPECT_EQ(run(*session, {{"NOME", "UM"}, {"VALOR", 7}, {"ID", 1}}), 1);
    EXPECT_EQ(run(*session, {{"NOME", "DOIS"}, {"VALOR", 8}, {"ID", 2}}), 1);
    EXPECT_EQ(run(*session, {{"ID", 3}, {"nome", "TRES"}, {"VALOR", 9}}), 1);
    EXPECT_EQ(run(*session, {{"NOME", "nenhum"}, {"VALOR", 0}, {"ID", 99}}), 0);
    EXPECT_EQ(Stored(), "1:UM:7 2:DOIS:8 3:TRES:9");

    db.StartTransaction();
    EXPECT_EQ(run(*session, {{"NOME", "um"}, {"VALOR", 1}, {"ID", 1}}), 1);
    EXPECT_EQ(Stored(), "1:UM:7 2:DOIS:8 3:TRES:9");  // not committed yet
    db.Rollback();
    EXPECT_EQ(run(*session, {{"NOME", "um"}, {"VALOR", 1}, {"ID", 1}}), 1);  // committed on its own
    EXPECT_EQ(Stored(), "1:um:1 2:DOIS:8 3:TRES:9");

    try {
        run(*session, {{"NOME", std::string(31, 'x')}, {"VALOR", 1}, {"ID", 2}});
        FAIL() << "wrote a name longer than its column";
    } catch (const EOraError& e) {
        EXPECT_EQ(e.Code(), 12899);
    }
    try {
        run(*session, {{"NOME", "dois"}, {"VALOR", 2}});
        FAIL() << "ran without a bind";
    } catch (const EOraError& e) {
        EXPECT_EQ(std::string(e.what()), "ORA-01008: not all variables bound");
    }
    EXPECT_EQ(run(*session, {{"NOME", "dois"}, {"VALOR", 2}, {"ID", 2}}), 1);

    auto other = erp.ConnectPrepared();
    other->StartTransaction();
    EXPECT_EQ(run(*other, {{"NOME", "outro"}, {"VALOR", 4}, {"ID", 1}}), 1);
    other->Rollback();
    EXPECT_EQ(Stored(), "1:um:1 2:dois:2 3:TRES:9");

    WritesUnderTheTableMadeAnewWithAShorterName([&](vs::data::Params p) { return run(*session, p); });

    const std::string guarded = "UPDATE KODRU.CONFIG_KODRU SET MASCARA_CPF = :M";
    vs::data::Params m{{"M", "999"}};
    session->ExecuteKept(guarded, m, kept);
    session->Execute("SET ROLE NONE");
    try {
        session->ExecuteKept(guarded, m, kept);
        FAIL() << "wrote a guarded table without the role";
    } catch (const EOraError& e) {
        EXPECT_EQ(std::string(e.what()), "ORA-00942: table or view does not exist");
    }
}

// A kept statement whose caller gives the parameters in another order than the text's binds:
// each run again binds every bind from its own parameter.
TEST_F(EngineData, AKeptStatementBindsEachBindFromItsOwnParameter) {
    const std::string sql = "UPDATE KODRU_MAT.TESTE_ITEM SET NOME = :NOME, VALOR = :VALOR WHERE ID = :ID";
    std::unique_ptr<vs::data::IKeptStatement> kept;
    for (int id : {1, 2, 3}) {
        vs::data::Params p{{"ID", id}, {"VALOR", id * 10}, {"NOME", "n" + std::to_string(id)}};
        EXPECT_EQ(session->ExecuteKept(sql, p, kept), 1) << id;
    }
    EXPECT_EQ(Stored(), "1:n1:10 2:n2:20 3:n3:30");
}

// A caller that goes (a form freed) leaves its kept statement to the next caller of the same
// text on its session (the form built again): taken only when it binds as a statement made anew
// would, for the table as it stands after another session's DDL, and never by another session.
TEST_F(EngineData, AStatementLeftByACallerThatWentServesTheNextOnlyAsItWouldRunAnew) {
    const std::string sql = "UPDATE KODRU_MAT.TESTE_ITEM SET NOME = :NOME, VALOR = :VALOR WHERE ID = :ID";
    auto write = [&](vs::erpdb::Session& on, vs::data::Params p) {
        std::unique_ptr<vs::data::IKeptStatement> caller;  // each a caller of its own, gone after its run
        return on.ExecuteKept(sql, p, caller);
    };
    struct Caso {
        const char* como;
        vs::data::Params params;
        const char* gravado;
    } casos[] = {
        {"first", {{"NOME", "a"}, {"VALOR", 1}, {"ID", 1}}, "1:a:1 2:dois:2 3:tres:"},
        {"the same names in another order", {{"ID", 2}, {"VALOR", 20}, {"NOME", "b"}}, "1:a:1 2:b:20 3:tres:"},
        {"the first order again", {{"NOME", "c"}, {"VALOR", 3}, {"ID", 3}}, "1:a:1 2:b:20 3:c:3"},
        {"spelled otherwise", {{"valor", 4}, {"id", 1}, {"nome", "d"}}, "1:d:4 2:b:20 3:c:3"},
        {"a parameter more, in front", {{"X", 9}, {"NOME", "e"}, {"VALOR", 5}, {"ID", 2}}, "1:d:4 2:e:5 3:c:3"},
        {"the first order once more", {{"NOME", "f"}, {"VALOR", 6}, {"ID", 3}}, "1:d:4 2:e:5 3:f:6"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(write(*session, c.params), 1) << c.como;
        EXPECT_EQ(Stored(), c.gravado) << c.como;
    }
    // Another session runs the text on its own connection, whatever this one left.
    auto other = erp.ConnectPrepared();
    EXPECT_EQ(write(*other, {{"NOME", "g"}, {"VALOR", 7}, {"ID", 1}}), 1);
    EXPECT_EQ(Stored(), "1:g:7 2:e:5 3:f:6");

    // Another session makes the table anew with a shorter name: the left statement is of the old one.
    WritesUnderTheTableMadeAnewWithAShorterName([&](vs::data::Params p) { return write(*session, p); });
}

// An update object's query takes its statement's text again whenever the text changed.
TEST_F(EngineData, AnUpdateObjectRunsItsStatementsCurrentText) {
    auto rename = [&](const char* name) {
        q.Locate("ID", 1);
        q.Edit();
        q.FieldByName("NOME")->SetAsString(name);
        q.Post();
        q.ApplyUpdates();
        q.CommitUpdates();
        return Stored();
    };
    EXPECT_EQ(rename("a"), "1:a:1,5 2:dois:2 3:tres:");
    upd.ModifySQL.Put(0, "UPDATE KODRU_MAT.TESTE_ITEM SET ID = :ID, NOME = UPPER(:NOME), VALOR = :VALOR, DATA = :DATA");
    EXPECT_EQ(rename("b"), "1:B:1,5 2:dois:2 3:tres:");
    upd.Query(ukModify)->SQL.Clear();  // a query emptied by hand takes its text again
    EXPECT_EQ(rename("c"), "1:C:1,5 2:dois:2 3:tres:");
}

TEST_F(EngineData, TransactionsAutocommitAndBlocks) {
    TQuery x;
    x.DatabaseName = "Data_Base";
    x.SQL.Add("INSERT INTO KODRU_MAT.TESTE_ITEM (ID, NOME) VALUES (:ID, :NOME)");
    x.ParamByName("ID")->SetAsInteger(20);
    x.ParamByName("NOME")->SetAsString("autocommit");
    x.ExecSQL();
    EXPECT_EQ(x.RowsAffected(), 1);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.TESTE_ITEM WHERE ID = 20").AsInteger(), 1);

    db.StartTransaction();
    EXPECT_TRUE(db.InTransaction());
    x.ParamByName("ID")->SetAsInteger(21);
    x.ExecSQL();
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.TESTE_ITEM WHERE ID = 21").AsInteger(), 0);
    db.Rollback();
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.TESTE_ITEM WHERE ID = 21").AsInteger(), 0);

    // A COMMIT inside a block ends the transaction; a block's binds come back.
    db.StartTransaction();
    TQuery b;
    b.DatabaseName = "data_base";
    b.SQL.Add("BEGIN");
    b.SQL.Add("  :EMPRESA := KODRU.PKG_KODRU.GET_EMPRESA;");
    b.SQL.Add("  UPDATE KODRU_MAT.TESTE_ITEM SET VALOR = 7 WHERE ID = :ID;");
    b.SQL.Add("  COMMIT;");
    b.SQL.Add("END;");
    b.ParamByName("ID")->SetAsInteger(3);
    b.ExecSQL();
    EXPECT_EQ(b.ParamByName("EMPRESA")->AsInteger(), 1);
    EXPECT_EQ(Stored(), "1:um:1,5 2:dois:2 3:tres:7 20:autocommit:");
    if (db.InTransaction()) db.Rollback();  // nothing left to undo: the block committed
    EXPECT_EQ(Stored(), "1:um:1,5 2:dois:2 3:tres:7 20:autocommit:");
}

TEST_F(EngineData, StoredProcedureWithOutParameters) {
    static bool registered = [] {
        vs::erpdb::Engine::Instance().Packages().Procedure(
            "KODRU_MAT.PKG_TESTE_DADOS.CALCULA",
            {vs::erpdb::In("P_BASE", DbType::Float), vs::erpdb::InOut("P_TOTAL", DbType::Float),
             vs::erpdb::Out("P_TEXTO", DbType::String)},
            [](vs::erpdb::CallContext&, std::vector<Variant>& a) {
                a[1] = Variant(a[0].AsFloat() * 0.11 + a[1].AsFloat());
                a[2] = Variant(std::string("calculado"));
                return Variant();
            });
        return true;
    }();
    ASSERT_TRUE(registered);
    TStoredProc sp;
    sp.DatabaseName = "Data_Base";
    sp.StoredProcName = "KODRU_MAT.PKG_TESTE_DADOS.CALCULA";
    sp.ParamByName("P_BASE")->SetAsFloat(1000);
    sp.ParamByName("P_TOTAL")->SetAsFloat(5);
    EXPECT_EQ(sp.ParamByName("P_TEXTO")->ParamType, ptOutput);
    sp.ExecProc();
    EXPECT_DOUBLE_EQ(sp.ParamByName("P_TOTAL")->AsFloat(), 115);
    EXPECT_EQ(sp.ParamByName("P_TEXTO")->AsString(), "calculado");

    TStoredProc f;
    f.DatabaseName = "Data_Base";
    f.StoredProcName = "KODRU.PKG_KODRU.GET_EMPRESA";
    f.ExecProc();
    ASSERT_EQ(f.Params.Count(), 1);
    EXPECT_EQ(f.Params[0].ParamType, ptResult);
    EXPECT_EQ(f.Params[0].AsInteger(), 1);

    f.StoredProcName = "KODRU.NAO_EXISTE";
    EXPECT_EQ([&] {
        try {
            f.ExecProc();
        } catch (const EOraError& e) {
            return e.Code();
        }
        return 0;
    }(), 6550);
}

TEST_F(EngineData, ConnectingByTheParametersRunsTheSetUp) {
    TDatabase::SetConnectFactory([](const std::string& s, const std::string& u, const std::string& p) {
        return vs::erpdb::Engine::Instance().Connect(s, u, p);
    });
    TDatabase second;
    second.SetDatabaseName("Anexos");
    second.Params.SetValues("SERVER NAME", erp.ServerName());
    second.Params.SetValues("USER NAME", erp.User());
    second.Params.SetValues("PASSWORD", erp.Password());
    std::string role = erp.RolePassword();
    second.AfterConnect = [role](TObject*) {
        TQuery r;
        r.DatabaseName = "Anexos";
        r.SQL.Add("SET ROLE KODRU_USER IDENTIFIED BY " + role);
        r.ExecSQL();
    };
    TQuery a;
    a.DatabaseName = "Anexos";
    a.SQL.Add("SELECT NOME FROM KODRU_MAT.TESTE_ITEM WHERE ID = :ID");
    a.ParamByName("ID")->SetAsInteger(2);
    a.Open();  // connects on demand
    EXPECT_TRUE(second.Connected());
    EXPECT_EQ(a.FieldByName("NOME")->AsString(), "dois");
    second.Close();
    EXPECT_FALSE(a.Active());

    second.Params.SetValues("PASSWORD", "errada");
    try {
        second.Open();
        FAIL() << "logged in with a wrong password";
    } catch (const EOraError& e) {
        EXPECT_EQ(e.Code(), 1017);
    }
    EXPECT_FALSE(second.Connected());
    TDatabase::SetConnectFactory(nullptr);
}

}  // namespace

namespace {
// A query that shows which kept statement its next open would run again.
struct KeptQuery : TQuery {
    const void* Kept() { return Cache().kept.get(); }
};
}  // namespace

// The text set again as it was keeps the statement the session prepared for it; any other text
// runs as itself, and going back runs the first again.
TEST_F(EngineData, TheSameTextSetAgainKeepsItsStatementAndAnotherRunsAsItself) {
    KeptQuery k;
    k.DatabaseName = "Data_Base";
    const std::string porNome = "SELECT NOME FROM KODRU_MAT.TESTE_ITEM WHERE ID = :ID";
    const std::string porValor = "SELECT NVL(TO_CHAR(VALOR), 'nada') FROM KODRU_MAT.TESTE_ITEM WHERE ID = :ID";
    auto abre = [&](const std::string& texto, int id) {
        k.Close();
        k.SQL.SetText(texto);
        k.ParamByName("ID")->SetAsInteger(id);
        k.Open();
        return k.Fields[0]->AsString();
    };
    EXPECT_EQ(abre(porNome, 1), "um");
    const void* primeiro = k.Kept();
    ASSERT_NE(primeiro, nullptr);
    k.Close();
    k.SQL.SetText(porNome);
    EXPECT_EQ(k.Kept(), primeiro);  // still there when the text is set again
    EXPECT_EQ(abre(porNome, 2), "dois");
    EXPECT_EQ(k.Kept(), primeiro);
    EXPECT_EQ(abre(porValor, 2), "2");
    EXPECT_EQ(abre(porValor, 3), "nada");
    EXPECT_EQ(abre(porNome, 3), "tres");
    k.Close();
    k.SQL.Clear();
    const std::size_t onde = porNome.find(" WHERE");
    k.SQL.Add(porNome.substr(0, onde));
    k.SQL.Add(porNome.substr(onde));  // the same statement over two lines is another text
    k.ParamByName("ID")->SetAsInteger(1);
    k.Open();
    EXPECT_EQ(k.Fields[0]->AsString(), "um");
}

// A parameter renamed after a run (a form's layout renames them, TParam::Assign takes another's
// name) is bound by its new name at the next run of the same text, by a query and a statement:
// the two swapped give the other difference, a name in other capitals is the same parameter, and
// a name the text lacks leaves a bind without a value.
TEST_F(EngineData, AParameterRenamedAfterARunIsBoundByItsNewName) {
    struct Case {
        const char* first;
        const char* second;
        const char* result;  // what the run gives: A - B, or the error's code
    };
    const Case cases[] = {
        {"A", "B", "7"}, {"B", "A", "-7"}, {"b", "a", "-7"}, {"a", "b", "7"},
        {"A", "C", "ORA-01008"}, {"A", "B", "7"}, {"B", "A", "-7"},
    };
    auto tryRun = [](auto&& run) -> std::string {
        try {
            return run();
        } catch (const EOraError& e) {
            return std::string(e.what()).substr(0, 9);
        }
    };
    TQuery query;
    query.DatabaseName = "Data_Base";
    query.SQL.SetText("SELECT :A - :B AS R FROM DUAL");
    TQuery update;
    update.DatabaseName = "Data_Base";
    update.SQL.SetText("UPDATE KODRU_MAT.TESTE_ITEM SET VALOR = :A - :B WHERE ID = 1");
    for (TQuery* s : {&query, &update}) {
        s->ParamByName("A")->SetAsInteger(10);
        s->ParamByName("B")->SetAsInteger(3);
    }
    for (const Case& c : cases) {
        for (TQuery* s : {&query, &update}) {
            s->Close();
            s->Params[0].Name = c.first;
            TParam renamed(c.second, ftInteger, ptInput);
            renamed.SetAsInteger(3);
            s->Params[1].Assign(renamed);
        }
        EXPECT_EQ(tryRun([&] {
                      query.Open();
                      return query.Fields[0]->AsString();
                  }),
                  c.result)
            << c.first << " " << c.second;
        EXPECT_EQ(tryRun([&] {
                      update.ExecSQL();
                      return erp.Value("SELECT VALOR FROM KODRU_MAT.TESTE_ITEM WHERE ID = 1").AsString();
                  }),
                  c.result)
            << c.first << " " << c.second;
    }
}

// A query and a statement run again read each run's values where their parameters hold them:
// when the session runs them as it kept them, when it runs them anew (after another session's
// DDL, on another session and back), and when a value is of another kind than its parameter's
// type was (a text for a number, then Null).
TEST_F(EngineData, ARunAgainBindsTheValuesOfThisRunWhereverTheSessionRunsIt) {
    auto other = erp.ConnectPrepared();
    TQuery query, update;
    query.DatabaseName = update.DatabaseName = "Data_Base";
    query.SQL.SetText("SELECT NOME FROM KODRU_MAT.TESTE_ITEM WHERE ID = :ID");
    update.SQL.SetText("UPDATE KODRU_MAT.TESTE_ITEM SET VALOR = :V WHERE ID = 1");
    enum Before { Nothing, Ddl, OtherSession, FirstSession };
    struct Step {
        Before before;
        Variant id, v;
        const char* name;   // what the query reads
        const char* valor;  // what the statement wrote
    };
    const Step steps[] = {
        {Nothing, 1, 10, "um", "10"},
        {Nothing, 2, 20, "dois", "20"},
        {Nothing, 3, 30, "tres", "30"},
        {Ddl, 1, 40, "um", "40"},
        {Nothing, 2, 50, "dois", "50"},
        {OtherSession, 3, 60, "tres", "60"},
        {FirstSession, 1, 70, "um", "70"},
        {Nothing, "2", "80", "dois", "80"},
        {Nothing, Variant::Null(), Variant::Null(), "", ""},
        {Nothing, 3, 90, "tres", "90"},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(++n);
        if (s.before == Ddl) erp.Exec("CREATE TABLE KODRU_MAT.TESTE_OUTRA (X NUMBER)");
        if (s.before == OtherSession) db.SetHandle(other.get());
        if (s.before == FirstSession) db.SetHandle(session.get());
        query.Close();
        if (s.id.Type() == varString) query.ParamByName("ID")->SetAsString(s.id.AsString());
        else query.ParamByName("ID")->SetValue(s.id);
        query.Open();
        EXPECT_EQ(query.IsEmpty() ? "" : query.Fields[0]->AsString(), s.name);
        if (s.v.Type() == varString) update.ParamByName("V")->SetAsString(s.v.AsString());
        else update.ParamByName("V")->SetValue(s.v);
        update.ExecSQL();
        EXPECT_EQ(update.RowsAffected(), 1);
        EXPECT_EQ(VarToStr(erp.Value("SELECT VALOR FROM KODRU_MAT.TESTE_ITEM WHERE ID = 1")), s.valor);
    }
}
