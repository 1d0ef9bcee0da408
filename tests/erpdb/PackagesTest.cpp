/*
 * Calls the ERP database's packages and functions through SQL, PL/SQL blocks and the driver's own
 * procedure calls, then compares the values, the session state or the Oracle error numbers that
 * come back. Each test builds its own ErpDb and opens its sessions from it, so rows, registered
 * routines and state set in one test don't prepare another. Package state sits in the session
 * object, which lets a test write it in C++ and read it back in SQL, or the reverse. Tests that
 * need a routine of their own register it before they connect.
 */
#include <gtest/gtest.h>

#include "tests/erpdb/Support.h"
#include "tests/support/ErpDb.h"

using vs::data::DbType;
using vs::data::ParamDir;
using vs::data::Params;
using vs::test::ErpDb;

// The result is text, not a number: "0042" keeps its leading zeros. A text without digits gives
// NULL, the same as a NULL argument.
TEST(ErpdbPackages, SoNumeroKeepsTheDigits) {
    ErpDb erp;
    auto s = erp.Connect();
    struct Case {
        Variant in;
        Variant out;
    } cases[] = {
        {"12.345.678/0001-90", "12345678000190"}, {"Nº 5 - A", "5"}, {"abc", Variant::Null()},
        {Variant::Null(), Variant::Null()},       {"0042", "0042"},
    };
    for (auto& c : cases) {
        Params p{{"t", c.in}};
        Variant got = s->QueryValue("SELECT KODRU.SO_NUMERO(:t) N FROM DUAL", p);
        EXPECT_TRUE(got == c.out) << VarToStr(c.in) << " -> " << VarToStr(got);
        // Nullness is checked on its own, so a case expecting NULL doesn't rest on how Variant's
        // == treats a Null beside an empty text.
        EXPECT_EQ(got.IsNull(), c.out.IsNull()) << VarToStr(c.in);
    }
}

// An error in the application range is cut down to its own text: from "General SQL
// error.\nORA-20105: Fornecedor inativo!\nORA-06512: ..." the lines around it and the code go,
// leaving "Fornecedor inativo!". Another Oracle error such as ORA-00001, or a text with no code,
// comes back whole. When no text is left after the code, the answer is NULL.
TEST(ErpdbPackages, PkgErroShowsTheApplicationText) {
    ErpDb erp;
    auto s = erp.Connect();
    struct Case {
        const char* raw;
        const char* shown;  // nullptr: NULL
    } cases[] = {
        {"ORA-20001: Nota já fechada\nORA-06512: at line 1", "Nota já fechada"},
        {"General SQL error.\nORA-20105: Fornecedor inativo!\nORA-06512: at \"KODRU_MAT.PKG_NOTA\", line 10",
         "Fornecedor inativo!"},
        {"ORA-00001: unique constraint (KODRU_FIS.EMPRESA) violated", "ORA-00001: unique constraint (KODRU_FIS.EMPRESA) violated"},
        {"Falha sem código", "Falha sem código"},
        {"ORA-20001: ", nullptr},
        {"", nullptr},
    };
    // Both functions must give the same answers, so one table of cases serves the two.
    for (const char* fn : {"kodru.pkg_erro.MENSAGEM_PKG", "kodru.pkg_erro.mensagem_erro"})
        for (auto& c : cases) {
            Params p{{"1", Variant(c.raw)}};
            Variant got = s->QueryValue(std::string("select ") + fn + "(:1) mensagem from dual", p);
            // VarToStr would show a NULL as empty text, so the NULL cases need IsNull to tell the
            // two apart.
            if (c.shown)
                EXPECT_EQ(VarToStr(got), c.shown) << fn << ": " << c.raw;
            else
                EXPECT_TRUE(got.IsNull()) << fn << ": " << c.raw << " -> " << VarToStr(got);
        }
}

TEST(ErpdbPackages, RightsComeFromTheSessionState) {
    ErpDb erp;
    auto s = erp.ConnectPrepared();
    const char* sql =
        "SELECT NVL(kodru.pkg_kodru.get_NO_INSERT,0) NO_INSERT, NVL(kodru.pkg_kodru.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(kodru.pkg_kodru.get_NO_DELETE,0) NO_DELETE from DUAL";
    // auto copies the row out of the temporary result, which is gone at the end of this statement.
    auto row = s->Query(sql).at(0);
    EXPECT_EQ(row[0].AsInteger() + row[1].AsInteger() + row[2].AsInteger(), 0);
    // The flag is written straight into the session, with no package call. The same SQL run again
    // must show it, so the getters have to read the state at each run, and only the UPDATE column
    // may change.
    s->State().noUpdate = 1;
    row = s->Query(sql).at(0);
    EXPECT_EQ(row[0].AsInteger(), 0);
    EXPECT_EQ(row[1].AsInteger(), 1);
    EXPECT_EQ(row[2].AsInteger(), 0);
}

TEST(ErpdbPackages, ReplicationAndNlsSetTheSession) {
    ErpDb erp;
    auto s = erp.Connect();
    s->Execute("BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; END;");
    EXPECT_TRUE(s->State().replicationMode);
    // A session opened while the first one is in replication mode starts without it: the flag
    // belongs to the session, not to the database.
    EXPECT_FALSE(erp.Connect()->State().replicationMode);
    s->Execute("BEGIN kodru.pkg_rpl.disable_replication_mode; END;");
    EXPECT_FALSE(s->State().replicationMode);

    // These formats differ from the ones expected below, so the checks pass only if
    // SET_NLS_PARAMETERS really replaces them. Without this step a session that already had the
    // right formats would pass too.
    s->State().nls.dateFormat = "YYYY-MM-DD";
    s->State().nls.decimal = '.';
    s->Execute("BEGIN KODRU.SET_NLS_PARAMETERS; END;");
    // TO_CHAR without a mask takes the session's date format; had the format set above stayed, the
    // answer would be 2024-03-15.
    EXPECT_EQ(s->QueryValue("SELECT TO_CHAR(TO_DATE('15/03/2024', 'DD/MM/YYYY')) D FROM DUAL").AsString(),
              "15/03/2024");
    EXPECT_EQ(s->QueryValue("SELECT TO_CHAR(1.5) N FROM DUAL").AsString(), "1,5");
}

// The inconsistencies wait in the session's memory, not in a table, so the rollback of the
// operation that found them can't take them away. They are written to the table only afterwards,
// by grava_inconsistencia.
TEST(ErpdbPackages, AccountingInconsistenciesOutliveTheFailedOperation) {
    ErpDb erp;
    auto s = erp.ConnectPrepared();
    auto other = erp.Connect();
    s->StartTransaction();
    s->State().pendingInconsistencies.push_back({1, Variant::Null(), "NE 10", "NE", "10", "Conta sem contrapartida"});
    s->State().pendingInconsistencies.push_back({1, Variant::Null(), "NE 11", "NE", "11", "Centro de custo inativo"});
    // The rollback has to come before grava_inconsistencia: rows written inside the transaction
    // would be undone with it.
    s->Rollback();
    s->Execute("BEGIN  KODRU_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    const char* list =
        "select i.*, substr(i.descricao_erro, 1, 250) descricao from kodru_fis.inconsistencia_contabilizacao i "
        "order by i.data, i.especie";
    EXPECT_EQ(s->Query(list).size(), 2u);
    // The rows are there for the session that wrote them and not for another one on the same
    // database.
    EXPECT_EQ(other->Query(list).size(), 0u);
    // The DELETE removes the two rows already written. The second grava_inconsistencia further
    // down shows that the pending list is empty as well; otherwise both entries would come back.
    s->Execute(
        "BEGIN  KODRU_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
        "KODRU_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_EQ(s->Query(list).size(), 0u);
    // Nothing left to write a second time.
    s->Execute("BEGIN KODRU_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    EXPECT_EQ(s->Query(list).size(), 0u);
}

TEST(ErpdbPackages, CalledThroughTheDriver) {
    ErpDb erp;
    auto s = erp.Connect();
    vs::data::ISession& d = *s;
    Params byName{{"P_EMPRESA", Variant(9.0), ParamDir::In, DbType::Float}};
    d.CallProcedure("KODRU.PKG_KODRU.SET_EMPRESA", byName);
    // A parameter with an empty name is matched by its position, here the procedure's first
    // argument.
    Params byPosition{{"", Variant(4), ParamDir::In}};
    // One Result parameter serves both reads. The second call must overwrite the 9 left by the
    // first with 4.
    Params result{{"Result", Variant::Null(), ParamDir::Result, DbType::Float}};
    d.CallProcedure("kodru.pkg_kodru.get_empresa", result);
    EXPECT_EQ(result[0].value.AsInteger(), 9);
    d.CallProcedure("KODRU.PKG_KODRU.SET_EMPRESA", byPosition);
    d.CallProcedure("KODRU.PKG_KODRU.GET_EMPRESA", result);
    EXPECT_EQ(result[0].value.AsInteger(), 4);

    // A function's result is described as the first entry, before its arguments, so SO_NUMERO with
    // its one argument gives two. The size is asserted first because the lines after it index
    // both.
    Params described = d.DescribeProcedure("KODRU.SO_NUMERO");
    ASSERT_EQ(described.size(), 2u);
    EXPECT_EQ(described[0].dir, ParamDir::Result);
    EXPECT_EQ(described[1].dir, ParamDir::In);

    Params wrong{{"P_NADA", Variant(1)}};
    // An argument name the procedure doesn't have fails like a routine that doesn't exist:
    // ORA-06550, the error of a block that doesn't compile.
    EXPECT_EQ(OraCode([&] { d.CallProcedure("KODRU.PKG_KODRU.SET_EMPRESA", wrong); }), 6550);
    EXPECT_EQ(OraCode([&] { d.CallProcedure("KODRU.PKG_KODRU.NAO_EXISTE", wrong); }), 6550);
    EXPECT_EQ(OraCode([&] { d.DescribeProcedure("KODRU.NAO_EXISTE"); }), 6550);
}

TEST(ErpdbPackages, RegisteredFunctionsRaiseOracleErrors) {
    ErpDb erp;
    // The body gets its arguments already converted to the declared types. That is why 'doze' ends
    // in ORA-06502 below, without reaching the comparison with 0.
    erp.Db().Packages().Function("KODRU.TESTE_FALHA", DbType::Float, {vs::erpdb::In("P", DbType::Float)},
                                 [](vs::erpdb::CallContext&, std::vector<Variant>& a) -> Variant {
                                     if (a[0].AsInteger() < 0) vs::erpdb::RaiseApplicationError(-20010, "Valor negativo");
                                     return a[0].AsInteger() * 2;
                                 });
    auto s = erp.Connect();
    EXPECT_EQ(s->QueryValue("SELECT KODRU.TESTE_FALHA(21) FROM DUAL").AsInteger(), 42);
    std::string msg;
    EXPECT_EQ(OraCode([&] { s->QueryValue("SELECT KODRU.TESTE_FALHA(-1) FROM DUAL"); }, &msg), 20010);
    // rfind with position 0 is a test for a prefix; further lines may follow the application's
    // text. The code raised as -20010 is reported as the positive 20010.
    EXPECT_EQ(msg.rfind("ORA-20010: Valor negativo", 0), 0u) << msg;
    EXPECT_EQ(OraCode([&] { s->Execute("BEGIN IF KODRU.TESTE_FALHA(-1) > 0 THEN NULL; END IF; END;"); }), 20010);
    // An argument that does not convert to the declared NUMBER.
    EXPECT_EQ(OraCode([&] { s->QueryValue("SELECT KODRU.TESTE_FALHA('doze') FROM DUAL"); }), 6502);
}

TEST(ErpdbPackages, UnknownRoutinesAreNamedOnce) {
    ErpDb erp;
    auto s = erp.Connect();
    const char* statements[] = {
        "SELECT KODRU.NAO_EXISTE(1) FROM DUAL",
        "SELECT NAO_EXISTE(1) FROM DUAL",
        "BEGIN KODRU.NAO_EXISTE(1); END;",
        "DECLARE v NUMBER; BEGIN v := NAO_EXISTE(2); END;",
        "BEGIN IF KODRU.PKG_KODRU.NAO_EXISTE(1) > 0 THEN NULL; END IF; END;",
    };
    for (const char* sql : statements) {
        std::string msg;
        // Only some error is asked for, since the number depends on where the call stands: 904 in
        // SQL, 6550 in a block.
        EXPECT_NE(OraCode([&] { s->Execute(sql); }, &msg), 0) << sql;
        std::size_t first = msg.find("NAO_EXISTE");
        EXPECT_NE(first, std::string::npos) << sql << ": " << msg;
        // When the name is missing altogether, first + 1 wraps round to 0 and the search finds
        // nothing again, so only the check above reports it.
        EXPECT_EQ(msg.find("NAO_EXISTE", first + 1), std::string::npos) << sql << ": " << msg;
    }
}

TEST(ErpdbPackages, RowReturningFunctionsAreReadWithTable) {
    ErpDb erp;
    auto& reg = erp.Db().Packages();
    // The declared columns give the rows their names and types, and each row the function returns
    // must hold its values in that order. P_PREFIXO may be left out of a call and is then "P".
    reg.TableFunction("KODRU_MAT.PKG_TESTE_LINHAS.PARCELAS",
                      {{"PARCELA", DbType::Float}, {"VENCIMENTO", DbType::DateTime}, {"TEXTO", DbType::String}},
                      {vs::erpdb::In("P_QTDE", DbType::Float), vs::erpdb::InDefault("P_PREFIXO", DbType::String, "P")},
                      [](vs::erpdb::CallContext& c, std::vector<Variant>& a) {
                          if (a[0].AsInteger() < 0) vs::erpdb::RaiseApplicationError(20001, "Quantidade inválida");
                          vs::erpdb::Rows rows;
                          for (int64_t i = 1; i <= a[0].AsInteger(); ++i)
                              rows.push_back({i, TDateTime(46000.0 + static_cast<double>(i)),
                                              a[1].AsString() + std::to_string(i) + "/" + c.session.UserName()});
                          return rows;
                      });
    auto s = erp.Connect();
    // With :Q as 3 the function returns parcels 1 to 3; the WHERE drops the first and the
    // descending order puts 3 (date 46003) before 2 (text "P2/" and the user).
    auto rows = s->Query(
        "SELECT X.PARCELA, X.VENCIMENTO, X.TEXTO FROM TABLE(kodru_mat.pkg_teste_linhas.parcelas(:Q)) X "
        "WHERE X.PARCELA > 1 ORDER BY X.PARCELA DESC",
        {{"Q", 3}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].AsInteger(), 3);
    EXPECT_EQ(rows[0][1].Type(), varDate);
    EXPECT_DOUBLE_EQ(rows[0][1].AsFloat(), 46003.0);
    EXPECT_EQ(VarToStr(rows[1][2]), "P2/" + erp.User());
    // SELECT * and a default argument given, joined with a table, typed for TO_CHAR
    EXPECT_EQ(VarToStr(s->QueryValue("SELECT COUNT(*) FROM TABLE(KODRU_MAT.PKG_TESTE_LINHAS.PARCELAS(2, 'N')) T, DUAL")),
              "2");
    auto star = s->Query("SELECT * FROM TABLE(KODRU_MAT.PKG_TESTE_LINHAS.PARCELAS(1, 'N'))");
    ASSERT_EQ(star.size(), 1u);
    EXPECT_EQ(VarToStr(star[0][2]), "N1/" + erp.User());
    // Parcel 1 has the date 46001, which counted from 30/12/1899 is 10/12/2025. The date mask
    // works because the column is declared as DateTime.
    EXPECT_EQ(VarToStr(s->QueryValue("SELECT TO_CHAR(VENCIMENTO, 'YYYY') FROM TABLE(KODRU_MAT.PKG_TESTE_LINHAS.PARCELAS(1)) T")),
              "2025");
    // the function's errors reach the caller as raised; a row function is no scalar
    EXPECT_EQ(OraCode([&] { s->Query("SELECT * FROM TABLE(KODRU_MAT.PKG_TESTE_LINHAS.PARCELAS(-1)) T"); }), 20001);
    EXPECT_EQ(OraCode([&] { s->QueryValue("SELECT KODRU_MAT.PKG_TESTE_LINHAS.PARCELAS(1) FROM DUAL"); }), 902);
    // and a block reads it too
    vs::data::Params p{{"n", Variant::Null()}};
    s->Execute("BEGIN SELECT COUNT(*) INTO :n FROM TABLE(KODRU_MAT.PKG_TESTE_LINHAS.PARCELAS(4)) T; END;", p);
    EXPECT_EQ(VarToStr(p[0].value), "4");
}

// The index's DESCRICAO is used as written, never put in the singular. "de" stands before it only
// when the millions end the number: 1000000 gives "un millón de DOLARES", but 2501300 gives "...
// mil trescientos DOLARES". Cents are named only when there are some, with "un centavo" for .01.
TEST(ErpdbPackages, ExtensoEspanholWritesTheAmountWithTheIndexCurrency) {
    ErpDb erp;
    erp.Insert("KODRU_FIN.INDICE", {{"CODIGO_INDICE", 2}, {"DESCRICAO", "DOLARES"}});
    auto s = erp.Connect();
    struct Case {
        Variant valor;
        Variant indice;
        const char* words;  // nullptr: NULL
    } cases[] = {
        {1.0, 2, "un DOLARES"},
        {21.0, 2, "veintiún DOLARES"},
        {31.5, 2, "treinta y un DOLARES con cincuenta centavos"},
        {100.0, 2, "cien DOLARES"},
        {116.01, 2, "ciento dieciséis DOLARES con un centavo"},
        {21000.0, 2, "veintiún mil DOLARES"},
        {1000000.0, 2, "un millón de DOLARES"},
        {2501300.0, 2, "dos millones quinientos un mil trescientos DOLARES"},
        {-7.0, 99, "menos siete"},  // an index without a row: no currency name
        {0.0, 2, "cero DOLARES"},
        {Variant::Null(), 2, nullptr},
    };
    for (auto& c : cases) {
        Params p{{"v", c.valor}, {"i", c.indice}};
        Variant got = s->QueryValue("SELECT KODRU.EXTENSO_ESPANHOL(:v, :i) FROM DUAL", p);
        if (c.words)
            EXPECT_EQ(VarToStr(got), c.words) << VarToStr(c.valor);
        else
            EXPECT_TRUE(got.IsNull());
    }
}

TEST(ErpdbPackages, UnknownRoutinesAnswerAsOracle) {
    ErpDb erp;
    auto s = erp.Connect();
    std::string m;
    // in SQL an unknown function is an invalid identifier; in PL/SQL it must be declared
    EXPECT_EQ(OraCode([&] { s->QueryValue("SELECT KODRU.PKG_NAO_EXISTE.FUNCAO(1) FROM DUAL"); }, &m), 904) << m;
    Params p{{"r", Variant::Null()}};
    // The blocks cover an unknown package called as a function and as a procedure, and an unknown
    // member of a package that exists. The parameter r is passed to all three, though the second
    // has no bind for it.
    for (const char* block : {"BEGIN :r := KODRU.PKG_NAO_EXISTE.FUNCAO(1); END;", "BEGIN KODRU.PKG_NAO_EXISTE.PROC(1); END;",
                              "BEGIN :r := KODRU.PKG_KODRU.NAO_EXISTE; END;"}) {
        EXPECT_EQ(OraCode([&] { s->Execute(block, p); }, &m), 6550) << block << ": " << m;
        EXPECT_NE(m.find("PLS-00201: identifier 'KODRU."), std::string::npos) << block << ": " << m;
    }
}
