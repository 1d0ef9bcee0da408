// The entry-tax rule lookup against fixture rules: every rung of the three ladders, whole-day
// validity, the result layouts, the switch, database errors; and the DIFAL routines.

#include "src/invoice_items/U_RegraImpostoEntrada.h"

#include <gtest/gtest.h>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/ErpDb.h"

namespace {

using vs::test::Row;

// Each test gets its own erp, session and db. Members are destroyed in reverse order of
// declaration, so db goes before the session whose raw pointer it was given, and the session
// before erp. Keep that order when adding members.
class Regras : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    // The 16:45 is deliberate: rule dates and the start date are set at other hours of the same
    // day, so a comparison that kept the time would fail the validity tests.
    const TDateTime dia = EncodeDate(2025, 3, 10) + EncodeTime(16, 45, 0, 0);

    void SetUp() override {
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }
    // Builds a rule for category 10, SP to GO, that matches the lookup in IcmsAchado unless the
    // arguments or extra say otherwise. An entry in extra replaces the default column of the same
    // name or is appended, so no default column ends up in the row twice.
    void Icms(int id, Variant natureza, Variant enquadramento, Variant classificacao, Row extra = {}) {
        Row r = {{"ID_PARAMETRO_IMP_ENT_ICMS", id}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 10}, {"UF_ORIGEM", "SP"},
                 {"UF_DESTINO", "GO"}, {"NATUREZA_ESTABELECIMENTO", natureza}, {"ENQUADRAMENTO_ESTABELECIMENTO", enquadramento},
                 {"ID_CLASSIFICACAO_FISCAL", classificacao}, {"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"ALIQUOTA", 12}};
        for (auto& e : extra) {
            bool trocou = false;
            for (auto& c : r)
                if (c.first == e.first) c.second = e.second, trocou = true;
            if (!trocou) r.push_back(e);
        }
        erp.Insert("KODRU_FIS.PARAMETRO_IMP_ENT_ICMS", r);
    }
    // Asks for nature 2, framing 1 and classification 77. Reading element 0 works without a match
    // too, because that result still holds one element, 0.
    int IcmsAchado() { return RetornaRegraICMS(10, "SP", "GO", 2, 1, 77, dia)[0].AsInteger(); }
};

TEST_F(Regras, IcmsLadderRungByRung) {
    const Variant nulo = Variant::Null();
    // The trailing numbers are the rungs, 1 being the most specific. Ids deliberately follow
    // neither rung order nor its reverse, so picking the lowest or highest id cannot pass. Null
    // and 0 both stand for "not informed": rule 2 has 0, 0, 77 and matches by classification
    // alone.
    Icms(1, nulo, nulo, nulo);  // 8
    Icms(2, 0, 0, 77);          // 6
    Icms(3, 2, nulo, nulo);     // 5
    Icms(4, 2, nulo, 77);       // 3
    Icms(5, nulo, 1, 0);        // 7
    Icms(6, 0, 1, 77);          // 4
    Icms(7, 2, 1, nulo);        // 2
    Icms(8, 2, 1, 77);          // 1
    // Never: another state, category, nature or classification; out of validity.
    erp.Insert("KODRU_FIS.PARAMETRO_IMP_ENT_ICMS", {{"ID_PARAMETRO_IMP_ENT_ICMS", 90}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 10},
                                                    {"UF_ORIGEM", "PR"}, {"UF_DESTINO", "GO"}});
    erp.Insert("KODRU_FIS.PARAMETRO_IMP_ENT_ICMS", {{"ID_PARAMETRO_IMP_ENT_ICMS", 91}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 11},
                                                    {"UF_ORIGEM", "SP"}, {"UF_DESTINO", "GO"}});
    Icms(92, 3, 1, 77);
    Icms(93, 2, 1, 78);
    // Ends at 23:59 on the day before dia, so it is out even though less than a day has passed.
    Icms(94, 2, 1, 77, {{"DATA_FINAL", EncodeDate(2025, 3, 9) + EncodeTime(23, 59, 0, 0)}});
    Icms(95, 2, 1, 77, {{"DATA_INICIAL", EncodeDate(2025, 3, 11)}});
    // Each pass deletes the rule just found, which exposes the next rung. The ids listed are
    // therefore rungs 1 to 8 in order: 8 matches on all three fields, 7 drops the classification,
    // 4 drops the framing, and so on down to 1, which has none.
    for (int esperado : {8, 7, 4, 6, 3, 2, 5, 1}) {
        EXPECT_EQ(IcmsAchado(), esperado);
        erp.Exec("DELETE FROM KODRU_FIS.PARAMETRO_IMP_ENT_ICMS WHERE ID_PARAMETRO_IMP_ENT_ICMS = :i", {{"i", Variant(esperado)}});
    }
    // Rules 90 to 95 are still in the table here, so an empty answer proves that none of them
    // matches at any rung.
    TRetornaRegra nada = RetornaRegraICMS(10, "SP", "GO", 2, 1, 77, dia);
    ASSERT_EQ(nada.size(), 1u);
    EXPECT_EQ(nada[0].AsInteger(), 0);
    EXPECT_FALSE(RegraEncontrada(nada));
}

TEST_F(Regras, WholeDayValidityAndTheIcmsLayout) {
    // Starts at 23:00, after dia's 16:45, and ends at midnight, before it. The rule is valid for
    // dia only if both limits are compared as whole days.
    Icms(1, 2, 1, 77,
         {{"DATA_INICIAL", EncodeDate(2025, 3, 10) + EncodeTime(23, 0, 0, 0)}, {"DATA_FINAL", EncodeDate(2025, 3, 10)},
          {"CODIGO_SITUACAO_TRIBUTARIA", "015"}, {"ALIQUOTA", 1.2}, {"CODIGO_NATUREZA_OPERACAO", 2102},
          {"MOTIVO_REDUCAO_AD_REM", 1}, {"ALIQUOTA_AD_REM_ICMS_RET_ANT", 0.9}, {"ALIQUOTA_DESTINO", 40},
          {"FORMATO_ICMS_ST_RETIDO", 2}, {"CREDITA_ICMS", 1}});
    TRetornaRegra r = RetornaRegraICMS(10, "SP", "GO", 2, 1, 77, dia);
    ASSERT_EQ(r.size(), 32u);
    EXPECT_EQ(r[riId].AsInteger(), 1);
    EXPECT_EQ(r[riUfOrigem].AsString(), "SP");
    EXPECT_EQ(r[riCfop].AsInteger(), 2102);
    EXPECT_EQ(r[riCst].AsString(), "015");
    EXPECT_DOUBLE_EQ(r[riAliquota].AsFloat(), 1.2);
    EXPECT_TRUE(r[riReducao].IsNull());
    EXPECT_EQ(r[riCreditaIcms].AsInteger(), 1);
    EXPECT_EQ(r[riFormatoStRetido].AsInteger(), 2);
    EXPECT_EQ(r[riMotRedAdRem].AsInteger(), 1);
    EXPECT_DOUBLE_EQ(r[riAdRemIcmsReten].AsFloat(), 1.2);  // the rate of a "015" rule
    EXPECT_DOUBLE_EQ(r[riAdRemIcmsRet].AsFloat(), 0.9);
    EXPECT_EQ(r[riPercentualDestino].AsInteger(), 40);
    erp.Exec("UPDATE KODRU_FIS.PARAMETRO_IMP_ENT_ICMS SET CODIGO_SITUACAO_TRIBUTARIA = '000'");
    // With "000" the same column gives 0, although ALIQUOTA is still 1.2.
    EXPECT_EQ(RetornaRegraICMS(10, "SP", "GO", 2, 1, 77, dia)[riAdRemIcmsReten].AsFloat(), 0);
    // The next day is outside DATA_FINAL's day.
    EXPECT_FALSE(RegraEncontrada(RetornaRegraICMS(10, "SP", "GO", 2, 1, 77, dia + 1)));
    EXPECT_FALSE(RegraEncontrada(RetornaRegraICMS(10, "SP", "GO", 2, 1, 77, dia - 1)));
}

TEST_F(Regras, IpiLadderTakesAnotherEntitysRuleAtTheSecondRung) {
    auto ipi = [&](int id, Variant entidade, Variant classificacao) {
        erp.Insert("KODRU_FIS.PARAMETRO_IMP_ENT_IPI",
                   {{"ID_PARAMETRO_IMP_ENT_IPI", id}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 10}, {"ID_ENTIDADE", entidade},
                    {"ID_CLASSIFICACAO_FISCAL", classificacao}, {"CODIGO_SITUACAO_TRIBUTARIA", "049"}, {"ALIQUOTA", 5}});
    };
    ipi(3, 500, Variant::Null());
    // Belongs to entity 900 while the lookup asks for 500. It still wins over rule 3, which has
    // the right entity but no classification.
    ipi(2, 900, 77);
    ipi(1, 500, 77);
    ipi(9, 500, 78);
    for (int esperado : {1, 2, 3}) {
        TRetornaRegra r = RetornaRegraIPI(10, 77, 500, dia);
        ASSERT_EQ(r.size(), 14u);
        EXPECT_EQ(r[rpId].AsInteger(), esperado);
        EXPECT_EQ(r[rpCst].AsString(), "049");
        erp.Exec("DELETE FROM KODRU_FIS.PARAMETRO_IMP_ENT_IPI WHERE ID_PARAMETRO_IMP_ENT_IPI = :i", {{"i", Variant(esperado)}});
    }
    // Rule 9 remains, with the right entity but classification 78, and must not be taken.
    EXPECT_FALSE(RegraEncontrada(RetornaRegraIPI(10, 77, 500, dia)));
}

TEST_F(Regras, PisCofinsLadder) {
    auto pis = [&](int id, Variant classificacao, Variant enquadramento, Variant entidade) {
        erp.Insert("KODRU_FIS.PARAMETRO_IMP_ENT_PISCOFINS",
                   {{"ID_PARAMETRO_IMP_ENT_PISCOFINS", id}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 10},
                    {"ID_CLASSIFICACAO_FISCAL", classificacao}, {"ENQUADRAMENTO_ESTABELECIMENTO", enquadramento},
                    {"ID_ENTIDADE", entidade}, {"CODIGO_SITUACAO_TRIBUTARIA", "50"}, {"ALIQUOTA_PIS", 1.65},
                    {"ALIQUOTA_COFINS", 7.6}, {"CREDITA_PIS", 1}});
    };
    const Variant nulo = Variant::Null();
    pis(5, nulo, nulo, nulo);  // 5
    pis(4, 77, 1, nulo);       // 4 for a framing argument of 0
    TRetornaRegra r = RetornaRegraPISCOFINS(10, 77, 0, 0, dia);
    ASSERT_EQ(r.size(), 19u);
    EXPECT_EQ(r[rcId].AsInteger(), 4);
    EXPECT_DOUBLE_EQ(r[rcAliquotaCofins].AsFloat(), 7.6);
    EXPECT_EQ(r[rcCreditaPis].AsInteger(), 1);
    EXPECT_EQ(RetornaRegraPISCOFINS(10, 77, 1, 500, dia)[0].AsInteger(), 4);  // 2 for framing 1
    // Rules are added from the general to the specific, so each new one has to displace the
    // previous answer while the older ones stay in the table.
    pis(3, 77, nulo, 500);  // 3
    EXPECT_EQ(RetornaRegraPISCOFINS(10, 77, 2, 500, dia)[0].AsInteger(), 3);
    pis(2, 77, 2, nulo);  // 2
    EXPECT_EQ(RetornaRegraPISCOFINS(10, 77, 2, 500, dia)[0].AsInteger(), 2);
    pis(1, 77, 2, 500);  // 1
    EXPECT_EQ(RetornaRegraPISCOFINS(10, 77, 2, 500, dia)[0].AsInteger(), 1);
    // Framing 0 and entity 0 match rules without them at the first rung.
    pis(6, 77, nulo, nulo);
    // Rule 4 answered this same call earlier; rule 6, with neither framing nor entity, now goes
    // ahead of it.
    EXPECT_EQ(RetornaRegraPISCOFINS(10, 77, 0, 0, dia)[0].AsInteger(), 6);
    // No rule has classification 12, so only the general rule 5 is left.
    EXPECT_EQ(RetornaRegraPISCOFINS(10, 12, 0, 0, dia)[0].AsInteger(), 5);
}

TEST_F(Regras, ADatabaseErrorIsRaisedNotReadAsNoRule) {
    erp.Exec("DROP TABLE KODRU_FIS.PARAMETRO_IMP_ENT_IPI");
    // Returning the no-rule result here would let a caller take a failed query for an absence of
    // rules.
    EXPECT_THROW(RetornaRegraIPI(10, 77, 500, dia), Exception);
}

TEST_F(Regras, TheSwitchAndItsStartDay) {
    EXPECT_FALSE(ImpostoEntradaAutomaticoAtivo());
    EXPECT_TRUE(DataInicioImpostoEntradaAutomatico().IsNull());
    EXPECT_FALSE(ImpostoEntradaAutomaticoEmVigor(dia));
    erp.SetConfig({{"ATIVA_NOTA_ENTRADA_UNIFICADA", 1}});
    // The flag without a start date leaves the switch off.
    EXPECT_FALSE(ImpostoEntradaAutomaticoAtivo());
    erp.SetConfig({{"INICIO_IMPOSTO_ENTRADA_AUTO", EncodeDate(2025, 3, 10) + EncodeTime(18, 0, 0, 0)}});
    EXPECT_TRUE(ImpostoEntradaAutomaticoAtivo());
    EXPECT_TRUE(ImpostoEntradaAutomaticoEmVigor(dia));  // same day, earlier hour
    EXPECT_FALSE(ImpostoEntradaAutomaticoEmVigor(dia - 1));
}

TEST_F(Regras, DifalRoutinesThroughThePackage) {
    EXPECT_EQ(CalculaDiferencialAliquota(4, 18), 14);
    // A null first rate counts as 0: 12 - 0 = 12.
    EXPECT_EQ(CalculaDiferencialAliquota(Variant::Null(), 12), 12);
    // Starting at -1 makes an output that was never written show up in the checks.
    double valor = -1, base = -1;
    CalculaDifal("U", valor, base, 1000, 6, 12, 18, 0, 0);
    EXPECT_DOUBLE_EQ(base, 1000);
    // Form "U" applies the 6% straight to the value: 1000 * 0.06 = 60.
    EXPECT_DOUBLE_EQ(valor, 60);
    CalculaDifal("D", valor, base, 1000, 6, 12, 18, 0, 0);
    // Form "D" takes out the 12% and grosses up by the 18%: (1000 - 120) / 0.82 = 1073.17. The tax
    // is then 1073.17 * 0.18 - 120 = 73.17.
    EXPECT_DOUBLE_EQ(base, 1073.17);
    EXPECT_DOUBLE_EQ(valor, 73.17);
    CalculaDifal("U", valor, base, 1000, 6, 12, 18, 1, 900);  // a released base is the line's
    EXPECT_DOUBLE_EQ(base, 900);
    EXPECT_DOUBLE_EQ(valor, 54);
    // At 100% the divisor 1 - 1.00 is zero, so the routine must raise.
    EXPECT_THROW(CalculaDifal("D", valor, base, 1000, 6, 12, 100, 0, 0), Exception);
}

TEST_F(Regras, DifalFormByRuleExceptionAndSupplier) {
    // The "D" here is ignored while POSSUI_EXCECAO_REGRA_DIFAL is 0, as the first two checks show.
    erp.Insert("KODRU_FIS.CLASSIFICACAO_FISCAL", {{"ID_CLASSIFICACAO_FISCAL", 77}, {"POSSUI_EXCECAO_REGRA_DIFAL", 0}, {"FORMA_CALCULO_DIFAL", "D"}});
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 7}, {"ID_CLASSIFICACAO_FISCAL", 77}});
    erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 10}});
    auto forma = [&](double fornecedor, double cfop) {
        // The fixed 10 is the entry category of the Icms rules; it only coincides with supplier
        // code 10.
        return RetornaFormaCalculoDifal("000", "SP", "GO", fornecedor, 7, 10, 2, 1, 77, cfop, dia);
    };
    EXPECT_EQ(forma(99, 2102), "U");  // nothing defines it
    EXPECT_EQ(forma(10, 2102), "");   // the supplier's empty form is read as it is
    erp.Exec("UPDATE KODRU_FIS.CLASSIFICACAO_FISCAL SET POSSUI_EXCECAO_REGRA_DIFAL = 1");
    Icms(1, Variant::Null(), Variant::Null(), Variant::Null(), {{"DIFAL_FORMA_CALCULO", "U"}});
    EXPECT_EQ(forma(10, 2102), "D");  // rules off: the classification's exception
    erp.SetConfig({{"INICIO_IMPOSTO_ENTRADA_AUTO", EncodeDate(2025, 1, 1)}, {"ATIVA_NOTA_ENTRADA_UNIFICADA", 1}});
    EXPECT_EQ(forma(10, 2102), "U");  // rules on: the rule comes first
    Icms(2, 2, 1, Variant::Null(), {{"DIFAL_FORMA_CALCULO", "D"}, {"CODIGO_NATUREZA_OPERACAO", 1102}});
    // Rule 2 is more specific but carries CFOP 1102, so rule 1, which has no CFOP, answers.
    EXPECT_EQ(forma(10, 2102), "U");  // a rule of another CFOP does not match
    // A CFOP of 0 does not filter, which lets rule 2 back in.
    EXPECT_EQ(forma(10, 0), "D");     // nature and framing informed beat a rule with none
}

}  // namespace
