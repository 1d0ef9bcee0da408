// Anonymous blocks run by the interpreter against the fixture's executor.

#include "SqlFixture.h"

namespace vs::sql::test {
namespace {

// Translates anonymous blocks, runs them through RunBlock with a runner on the fixture, and checks
// the binds, the stored rows and the log of calls, commits and rollbacks. Block returns the binds
// as text, while Events returns that log and empties it, so each check of Events covers what ran
// since the previous one. Rows written by one block stay for the later checks of the same test.
class PlSql : public SqlFixture {
protected:
    // Runs a block; returns its binds afterwards as "NAME=value" joined by ", ".
    std::string Block(const std::string& text, const Binds& binds = {}) {
        auto t = translator->Translate(text);
        EXPECT_EQ(t->kind, StatementKind::Block);
        // Values are placed in the order of t->binds, which is why RunBlock's results can be
        // paired with the names by index below.
        std::vector<Variant> values = Values(*t, binds);
        BlockRunner runner{*this};
        RunBlock(*t, runner, values);
        std::string r;
        for (std::size_t i = 0; i < t->binds.size(); ++i) r += (i ? ", " : "") + t->binds[i] + "=" + Render(values[i]);
        return r;
    }
    std::string Events() {
        std::string r;
        for (const auto& e : events) r += (r.empty() ? "" : "; ") + e;
        // Without this, the next check would see the earlier calls again.
        events.clear();
        return r;
    }
};

TEST_F(PlSql, CallsWithPositionalNamedAndOutArguments) {
    Block("BEGIN KODRU.PKG_KODRU.SET_EMPRESA(:empresa); END;", {{"empresa", 7}});
    Block("BEGIN KODRU.SET_NLS_PARAMETERS; END;");
    Block("Begin \n  Kodru_mat.pkg_nota_entrada.set_nota_suprimento(1);\ncommit;\nEnd;");
    // Names are logged in upper case however the block wrote them, and the block's COMMIT appears
    // as an event after the call that preceded it.
    EXPECT_EQ(Events(), "KODRU.PKG_KODRU.SET_EMPRESA(7); KODRU.SET_NLS_PARAMETERS(); "
                        "KODRU_MAT.PKG_NOTA_ENTRADA.SET_NOTA_SUPRIMENTO(1); commit");

    auto t = translator->Translate("BEGIN KODRU.PKG_TESTE.DOBRA(P_RESULT => :r, P_VALOR => :v + 1); END;");
    // Only :r can receive a value. :v is part of the expression :v + 1, which can be passed in but
    // not written to.
    EXPECT_EQ(AssignedBinds(*t), (std::vector<bool>{true, false}));
    // The routine receives 20 + 1 and doubles it to 42; v keeps its 20.
    EXPECT_EQ(Block("BEGIN KODRU.PKG_TESTE.DOBRA(P_RESULT => :r, P_VALOR => :v + 1); END;", {{"v", 20}}), "r=42, v=20");
    // The output argument is logged without a value. One event is expected, since the separate
    // Translate above runs nothing.
    EXPECT_EQ(Events(), "KODRU.PKG_TESTE.DOBRA(P_RESULT=>,P_VALOR=>21)");
    // a package in the current schema, and a routine of the schema itself
    Block("BEGIN pkg_rpl.enable_replication_mode; kodru_fin.gera(1, 'a'); END;");
    // pkg_rpl has no schema and is resolved in the current one, KODRU. In kodru_fin.gera the first
    // part is itself a schema, so nothing is put before it.
    EXPECT_EQ(Events(), "KODRU.PKG_RPL.ENABLE_REPLICATION_MODE(); KODRU_FIN.GERA(1,a)");
}

TEST_F(PlSql, TheAuditBlockWritesAndSwallowsItsOwnErrors) {
    const std::string block =
        "begin\n begin\n  insert into KODRU.LOG_KODRU (USUARIO, DATA, FORM, ACTION, OBSERVACAO)\n"
        "    values (USER, sysdate, :form, :action, :log ); \n  commit;\n EXCEPTION WHEN others THEN\n   null;\n"
        " end;\nend;";
    Block(block, {{"form", "TF_Nota"}, {"action", "Grava"}, {"log", "nota 10"}});
    EXPECT_EQ(Run("SELECT USUARIO, DATA, FORM, ACTION, OBSERVACAO FROM KODRU.LOG_KODRU"),
              "JOAO|2024-03-15 14:30:05|TF_Nota|Grava|nota 10");
    EXPECT_EQ(Events(), "commit");
    // a value too long for FORM fails the insert; the handler swallows it
    EXPECT_NO_THROW(Block(block, {{"form", std::string(101, 'x')}}));
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(Run("SELECT COUNT(*) FROM KODRU.LOG_KODRU"), "1");
}

TEST_F(PlSql, VariablesConditionsRowCountAndSelectInto) {
    const std::string block =
        "DECLARE v_n NUMBER := 0; v_txt VARCHAR2(20);\n"
        "BEGIN\n"
        "  UPDATE KODRU_MAT.NOTA_ENTRADA SET SITUACAO = 'X' WHERE CODIGO_FORNECEDOR = :f;\n"
        "  v_n := SQL%ROWCOUNT;\n"
        "  IF v_n = 0 THEN v_txt := 'nenhuma';\n"
        "  ELSIF v_n = 1 THEN v_txt := 'uma';\n"
        "  ELSE v_txt := v_n || ' notas';\n"
        "  END IF;\n"
        "  :saida := v_txt;\n"
        "  SELECT COUNT(*), MAX(NOTA_ENTRADA) INTO :total, v_txt FROM KODRU_MAT.NOTA_ENTRADA\n"
        "   WHERE SITUACAO = 'X' AND CODIGO_FORNECEDOR = :f;\n"
        "  :ultima := v_txt;\n"
        "END;";
    // Supplier 1 has two notes, so the ELSE branch builds '2 notas'. v_txt is copied to :saida
    // before the SELECT INTO reuses it for the highest note number.
    EXPECT_EQ(Block(block, {{"f", 1}}), "f=1, saida=2 notas, total=2, ultima=124");
    EXPECT_EQ(Block(block, {{"f", 2}}), "f=2, saida=uma, total=1, ultima=7");
    // With no matching notes the aggregate query still returns one row, count 0 and MAX NULL, so
    // NO_DATA_FOUND is not raised.
    EXPECT_EQ(Block(block, {{"f", 9}}), "f=9, saida=nenhuma, total=0, ultima=NULL");

    // The fixture's clock stands at 15/03/2024 14:30:05, so d is midnight of the 16th and later
    // than SYSDATE. :s is read back in the same block that assigned it.
    EXPECT_EQ(Block("DECLARE d DATE; BEGIN d := TRUNC(SYSDATE) + 1; :s := TO_CHAR(d, 'DD/MM/YYYY'); "
                    "IF d > SYSDATE AND :s IS NOT NULL THEN :ok := 1; END IF; END;"),
              "s=16/03/2024, ok=1");
    // a variable inside SQL, nested blocks, a sequence into a key
    EXPECT_EQ(Block("DECLARE v_seq NUMBER; BEGIN\n"
                    "  SELECT KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL INTO v_seq FROM DUAL;\n"
                    "  INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA) VALUES (v_seq, 'N' || v_seq);\n"
                    "  DECLARE v_seq NUMBER := 5; BEGIN :interno := v_seq; END;\n"
                    "  :id := v_seq;\n"
                    "END;"),
              "interno=5, id=101");
    // Inside the INSERT v_seq is the outer variable, 101. The inner block's v_seq of 5 hides it
    // only until that block ends, as :id shows.
    EXPECT_EQ(Run("SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 101"), "N101");

    // blocks joined without separators, LOCK TABLE and DELETE without FROM
    Block("BEGIN  KODRU_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KODRU.LOG_KODRU;END;");
    Block("begin\n  lock table /*PRG #1753*/ kodru_mat.nota_saida, kodru_mat.nota_entrada in exclusive mode;\nend;");
    // Locks are recorded apart from the events, by translated table name with the schema joined by
    // two underscores, in the order the statement lists them.
    EXPECT_EQ(locks, (std::vector<std::string>{"KODRU_MAT__NOTA_SAIDA", "KODRU_MAT__NOTA_ENTRADA"}));
    EXPECT_EQ(Events(), "KODRU_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA()");
}

TEST_F(PlSql, ErrorsAndHandlers) {
    // Returns the code and message of an ESqlError, or an empty text when the block succeeds.
    auto error = [&](const std::string& text, const Binds& binds = {}) -> std::string {
        try {
            Block(text, binds);
        } catch (const ESqlError& e) {
            return std::to_string(e.Code()) + " " + e.what();
        }
        return "";
    };
    EXPECT_EQ(error("BEGIN RAISE_APPLICATION_ERROR(-20001, 'Nota ' || :n || ' inválida'); END;", {{"n", 5}}),
              "20001 ORA-20001: Nota 5 inválida");
    // Only -20000 to -20999 may be raised by an application, so -1 gives ORA-21000 instead of the
    // requested error.
    EXPECT_EQ(error("BEGIN RAISE_APPLICATION_ERROR(-1, 'x'); END;").substr(0, 15), "21000 ORA-21000");
    EXPECT_EQ(error("BEGIN KODRU_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(SEQUENCIAL_NOTA => :k); END;", {{"k", 0}}),
              "20001 ORA-20001: Nota inválida");
    // Inside the block SQLCODE is negative, -20001, whereas the code on the C++ exception is the
    // positive 20001.
    EXPECT_EQ(Block("BEGIN KODRU_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(0); EXCEPTION WHEN OTHERS THEN :msg := SQLERRM; "
                    ":code := SQLCODE; END;"),
              "msg=ORA-20001: Nota inválida, code=-20001");
    // A bare RAISE must pass on the error being handled, even after the ROLLBACK in between.
    EXPECT_EQ(error("BEGIN KODRU_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(0); EXCEPTION WHEN OTHERS THEN ROLLBACK; RAISE; END;"),
              "20001 ORA-20001: Nota inválida");
    EXPECT_EQ(Events(), "KODRU_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(SEQUENCIAL_NOTA=>0); "
                        "KODRU_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(0); KODRU_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(0); rollback");

    const std::string into = "DECLARE v NUMBER; BEGIN SELECT CODIGO_FORNECEDOR INTO v FROM KODRU_MAT.NOTA_ENTRADA "
                             "WHERE CODIGO_FORNECEDOR = :f; :v := v; EXCEPTION WHEN NO_DATA_FOUND THEN :v := -1; END;";
    EXPECT_EQ(Block(into, {{"f", 2}}), "f=2, v=2");
    EXPECT_EQ(Block(into, {{"f", 9}}), "f=9, v=-1");
    // Supplier 1 has two notes. The handler names only NO_DATA_FOUND, so ORA-01422 leaves the
    // block.
    EXPECT_EQ(error(into, {{"f", 1}}), "1422 ORA-01422: exact fetch returns more than requested number of rows");
    EXPECT_EQ(error("DECLARE v NUMBER; BEGIN SELECT 1 INTO v FROM DUAL WHERE 1 = 0; END;"), "1403 ORA-01403: no data found");
    EXPECT_EQ(error("BEGIN :x := 1 / 0; EXCEPTION WHEN ZERO_DIVIDE THEN :x := 0; END;"), "");
    // a failing declaration belongs to the enclosing block, whose variables the handler sees
    EXPECT_EQ(Block("DECLARE v NUMBER := 1; BEGIN DECLARE v NUMBER := 5; w NUMBER := 1 / 0; BEGIN NULL; END; "
                    "EXCEPTION WHEN OTHERS THEN :r := v; END;"),
              "r=1");

    // refused when the block is translated, before anything runs
    EXPECT_EQ(error("BEGIN v_x := 1; END;"), "6550 ORA-06550: PLS-00201: identifier 'V_X' must be declared");
    EXPECT_EQ(error("BEGIN SELECT 1 FROM DUAL; END;"),
              "6550 ORA-06550: PLS-00428: an INTO clause is expected in this SELECT statement");
    EXPECT_EQ(error("BEGIN NULL; EXCEPTION WHEN MEU_ERRO THEN NULL; END;"),
              "900 ORA-00900: unsupported SQL construct: exception MEU_ERRO");
    // KODRU.X(1) is well formed and comes first, yet the syntax error after it must keep it from
    // being called; the empty event log below confirms that.
    EXPECT_EQ(error("BEGIN KODRU.X(1); KODRU_MAT.NADA(:a; END;"), "907 ORA-00907: missing right parenthesis");
    EXPECT_TRUE(Events().empty());
}

}  // namespace
}  // namespace vs::sql::test
