// The import's statements kept while a run asks them item after item: the same query object
// again for the same text, bound each time as a new one, a second one while the first is still
// open, and a query still held when the run ends freed by its holder.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>

#include "platform/data/DBTables.h"
#include "src/core/U_KODRU.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"
#include "tests/support/ErpDb.h"

using namespace importacao_xml::sql;

namespace {

const char* const kInsere =
    "INSERT INTO KODRU_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES (:CODIGO, :DESCRICAO)";
const char* const kLe = "SELECT DESCRICAO FROM KODRU_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA = :CODIGO";

class ConsultasGuardadas : public ::testing::Test {
protected:
    void SetUp() override {
        session = erp.ConnectPrepared();
        db.reset(new TDatabase(nullptr));
        db->SetDatabaseName("Data_Base");
        db->SetHandle(session.get());
    }
    void TearDown() override { db.reset(); }
    Variant Descricao(const std::string& codigo) {
        return erp.Value("SELECT DESCRICAO FROM KODRU_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA = :C", {{"C", Variant(codigo)}});
    }
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<TDatabase, TComponentFree> db;
};

TEST_F(ConsultasGuardadas, AKeptQueryIsUsedAgainAndBoundAsANewOne) {
    TConsultasGuardadas run;
    TQuery* primeira = nullptr;
    {
        TConsulta q(kLe, {{"CODIGO", Variant("UN")}});
        primeira = q.q;
    }
    {
        TConsulta q(kLe, {{"CODIGO", Variant("UN")}});
        EXPECT_EQ(q.q, primeira);
    }
    // A number bound before does not make the next text a number, and a value left out is no
    // value, as on a query made for the statement.
    EXPECT_EQ(Executa(kInsere, {{"CODIGO", Variant(5.0)}, {"DESCRICAO", Variant("Cinco")}}), 1);
    EXPECT_EQ(Executa(kInsere, {{"CODIGO", Variant("007")}}), 1);
    EXPECT_EQ(Descricao("5").AsString(), "Cinco");
    EXPECT_TRUE(Descricao("007").IsNullOrEmpty());
    EXPECT_TRUE(Descricao("7").IsNullOrEmpty());
}

TEST_F(ConsultasGuardadas, TheSameTextTwiceAtOnceAndAQueryHeldPastTheRun) {
    erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "UN"}, {"DESCRICAO", "Unidade"}});
    erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "KG"}, {"DESCRICAO", "Quilo"}});
    std::optional<TConsulta> mantida;
    {
        TConsultasGuardadas run;
        TConsulta a(kLe, {{"CODIGO", Variant("UN")}});
        TConsulta b(kLe, {{"CODIGO", Variant("KG")}});
        EXPECT_NE(a.q, b.q);
        EXPECT_EQ(a->Fields[0]->AsString(), "Unidade");
        EXPECT_EQ(b->Fields[0]->AsString(), "Quilo");
        mantida.emplace(kLe, TValores{{"CODIGO", Variant("KG")}});
    }
    EXPECT_EQ((*mantida)->Fields[0]->AsString(), "Quilo");
    mantida.reset();
    // Without a run every use has a query of its own.
    TConsulta c(kLe, {{"CODIGO", Variant("UN")}});
    EXPECT_EQ(c->Fields[0]->AsString(), "Unidade");
}

// Texts of one length taken in turns, as the items' rows take theirs: each use of a text finds
// that text's own query and reads its own value, however the others came between.
TEST_F(ConsultasGuardadas, TextsOfOneLengthTakenInTurnsKeepTheirOwnQueries) {
    erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "UN"}, {"DESCRICAO", "Unidade"}});
    const std::string textos[] = {
        "SELECT 'a' || DESCRICAO FROM KODRU_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA = :CODIGO",
        "SELECT 'b' || DESCRICAO FROM KODRU_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA = :CODIGO",
        "SELECT 'c' || DESCRICAO FROM KODRU_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA = :CODIGO",
    };
    TConsultasGuardadas run;
    TQuery* deCada[3] = {};
    for (int i : {0, 1, 0, 2, 1, 0, 2, 2, 1}) {
        SCOPED_TRACE(i);
        TConsulta q(textos[i], {{"CODIGO", Variant("UN")}});
        EXPECT_EQ(q->Fields[0]->AsString(), std::string(1, static_cast<char>('a' + i)) + "Unidade");
        if (!deCada[i]) deCada[i] = q.q;
        EXPECT_EQ(q.q, deCada[i]);
    }
    EXPECT_NE(deCada[0], deCada[1]);
    EXPECT_NE(deCada[1], deCada[2]);
    EXPECT_NE(deCada[0], deCada[2]);
}

// The items' keys are drawn on one kept query: each use draws the next value, from the same
// sequence ProximaSequencia draws from, and a missing sequence says so as ProximaSequencia does.
TEST_F(ConsultasGuardadas, EachUseOfAKeptSequenceQueryDrawsTheNextValue) {
    erp.Db().CreateSequence("KODRU_MAT.SQ_TESTE", {});
    {
        TConsultasGuardadas run;
        EXPECT_EQ(ProximoValor("KODRU_MAT.SQ_TESTE"), 1);
        EXPECT_EQ(ProximoValor("KODRU_MAT.SQ_TESTE"), 2);
        EXPECT_EQ(ProximaSequencia("KODRU_MAT.SQ_TESTE"), 3);
        EXPECT_EQ(ProximoValor("KODRU_MAT.SQ_TESTE"), 4);
        for (int vez = 0; vez < 2; ++vez) {
            try {
                ProximoValor("KODRU_MAT.SQ_NAO_HA");
                FAIL();
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, "Sequence KODRU_MAT.SQ_NAO_HA não existe!");
            }
        }
        EXPECT_EQ(ProximoValor("KODRU_MAT.SQ_TESTE"), 5);
    }
    EXPECT_EQ(ProximoValor("KODRU_MAT.SQ_TESTE"), 6);
}

// The items' rows, one kept INSERT bound by place: each row's values land on their own columns,
// a value of another kind than the last row's is bound as on a new query (a number before does
// not make a text a number, a Null is no value), and the columns written alike are in the text.
TEST_F(ConsultasGuardadas, ItemRowsBoundByPlaceKeepEachRowsOwnValues) {
    erp.Db().CreateSequence("KODRU_MAT.SQ_TESTE_ITEM", {});
    struct TLinha {
        Variant unidade, quantidade, situacaoIpi;
        const char* unidadeLida;  // nullptr: NULL
        double quantidadeLida;
        const char* situacaoIpiLida;
    };
    const TLinha linhas[] = {
        {Variant(5.0), Variant(2.5), Variant("050"), "5", 2.5, "050"},
        {Variant("007"), Variant(3.0), Variant::Null(), "007", 3, nullptr},
        {Variant::Null(), Variant(0.0), Variant("99"), nullptr, 0, "99"},
        {Variant("KG"), Variant::Null(), Variant("050"), "KG", 0, "050"},
    };
    {
        TConsultasGuardadas run;
        for (const TLinha& l : linhas)
            InsereItemEntrada({{"SEQUENCIAL_NOTA_ENTRADA", Variant(77.0)},
                               {"CODIGO_UNIDADE_MEDIDA", l.unidade},
                               {"QUANTIDADE", l.quantidade},
                               {"SITUACAO_TRIBUTARIA_IPI", l.situacaoIpi},
                               {"CODIGO_NATUREZA_OPERACAO", Variant(1102.0)}},
                              "KODRU_MAT.SQ_TESTE_ITEM", {{"DESCONTO_NOTA", "0"}, {"SITUACAO_TRIBUTARIA_ICMS", "NULL"}});
    }
    const auto rows = erp.Rows(
        "SELECT SEQUENCIAL_ITEM_ENTRADA, CODIGO_UNIDADE_MEDIDA, NVL(QUANTIDADE, 0), SITUACAO_TRIBUTARIA_IPI, DESCONTO_NOTA, "
        "SITUACAO_TRIBUTARIA_ICMS, CODIGO_NATUREZA_OPERACAO FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 77 "
        "ORDER BY SEQUENCIAL_ITEM_ENTRADA");
    ASSERT_EQ(rows.size(), std::size(linhas));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const TLinha& l = linhas[i];
        EXPECT_EQ(rows[i][0].AsFloat(), static_cast<double>(i + 1));
        if (l.unidadeLida) EXPECT_EQ(rows[i][1].AsString(), l.unidadeLida);
        else EXPECT_TRUE(rows[i][1].IsNullOrEmpty());
        EXPECT_EQ(rows[i][2].AsFloat(), l.quantidadeLida);
        if (l.situacaoIpiLida) EXPECT_EQ(rows[i][3].AsString(), l.situacaoIpiLida);
        else EXPECT_TRUE(rows[i][3].IsNullOrEmpty());
        ASSERT_FALSE(rows[i][4].IsNullOrEmpty());
        EXPECT_EQ(rows[i][4].AsFloat(), 0);
        EXPECT_TRUE(rows[i][5].IsNullOrEmpty());
        EXPECT_EQ(rows[i][6].AsFloat(), 1102);
    }
    // Other columns written alike make another text; a row without its CFOP column is bound by
    // name, and its credit look-ups find no CFOP.
    {
        TConsultasGuardadas run;
        InsereItemEntrada({{"SEQUENCIAL_NOTA_ENTRADA", Variant(78.0)}, {"QUANTIDADE", Variant(4.0)}}, "KODRU_MAT.SQ_TESTE_ITEM",
                          {{"DESCONTO_NOTA", "1"}});
        InsereItemEntrada({{"SEQUENCIAL_NOTA_ENTRADA", Variant(78.0)}, {"QUANTIDADE", Variant(6.0)}}, "KODRU_MAT.SQ_TESTE_ITEM",
                          {{"DESCONTO_NOTA", "2"}});
    }
    const auto outras = erp.Rows(
        "SELECT QUANTIDADE, DESCONTO_NOTA, CODIGO_TIPO_CREDITO FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 78 "
        "ORDER BY SEQUENCIAL_ITEM_ENTRADA");
    ASSERT_EQ(outras.size(), 2u);
    EXPECT_EQ(outras[0][0].AsFloat(), 4);
    EXPECT_EQ(outras[0][1].AsFloat(), 1);
    EXPECT_EQ(outras[1][0].AsFloat(), 6);
    EXPECT_EQ(outras[1][1].AsFloat(), 2);
    EXPECT_TRUE(outras[1][2].IsNullOrEmpty());
}

}  // namespace
