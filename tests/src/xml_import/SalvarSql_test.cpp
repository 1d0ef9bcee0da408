// The import's statements kept while a run asks them item after item: the same query object
// again for the same text, bound each time as a new one, a second one while the first is still
// open, and a query still held when the run ends freed by its holder.
#include <gtest/gtest.h>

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

}  // namespace
