// The tax situation engine: bases, values and shares of a line by its situations and the
// update flags, the controls it opens and locks, and when it does nothing.

#include "src/invoice_items/SituacaoTributaria.h"

#include <gtest/gtest.h>

namespace {

// Tolerance for binary rounding alone, far below a cent: with it 16.4175 and 16.42 are different
// results.
constexpr double kCent = 1e-9;

// One engine call with its arguments: a test changes the defaults, calls Run and then reads the
// line and the controls, which the engine changes in place.
struct Motor {
    TEntradaMotor e;
    TFlagsSituacao f = TFlagsSituacao::Todos(true);
    TEstadoMotor m;
    TLinhaImpostos l;
    TControlesMotor c;
    int deducoes = 0;

    // The default line holds 1000 of the invoice's 4000, so its share is one quarter: 25 of the
    // 100 discount and 10 of the 40 expenses. Most expected values below follow from these
    // numbers.
    Motor() {
        // Without this flag the engine returns false and leaves the line as it is.
        m.executaVerificaSituacao = true;
        e.editando = true;
        e.situacaoIcms = "000";
        e.icms.tipoTributacao = 1;
        e.icms.tipoReducao = 1;
        e.ipi.tipoTributacao = 1;
        e.pisCofins.tipoTributacao = 1;
        e.nota.totalProdutosServicos = 4000;
        e.nota.descontos = 100;
        e.nota.despesasAcessorias = 40;
        l.CODIGO_SITUACAO_TRIBUTARIA = "000";
        l.CODIGO_TIPO_TRIBUTACAO = 1;
        l.VALOR_MERCADORIA = 1000;
        l.VALOR_FRETE = 10;
        l.ICMS = 12;
        l.IPI = 10;
        l.ALIQUOTA_PERCENTUAL_PIS = 1.65;
        l.ALIQUOTA_PERCENTUAL_COFINS = 7.6;
        l.ALIQUOTA_ISS = 5;
    }
    bool Run() {
        TGanchosMotor g;
        // Counts the calls and ignores the arguments; the test of the cost deductions reads the
        // counter.
        g.atualizaDeducoesCusto = [this](int, int, int, int, int) { ++deducoes; };
        return VerificaSituacao(e, f, m, l, c, g);
    }
};

TEST(VerificaSituacao, TaxedLineWithEveryFlag) {
    Motor t;
    ASSERT_TRUE(t.Run());
    EXPECT_NEAR(t.l.DESCONTO_NOTA, 25, kCent);
    EXPECT_NEAR(t.l.DESPESAS_ACESSORIAS, 10, kCent);
    // 1000 goods + 10 freight + 10 expenses - 25 discount = 995; 12 % of it is 119.40. IPI, PIS
    // and COFINS start from the same base.
    EXPECT_NEAR(t.l.BASE_CALCULO_ICMS, 995, kCent);
    EXPECT_NEAR(t.l.VALOR_ICMS_NFE, 119.40, kCent);
    EXPECT_NEAR(t.l.BASE_CALCULO_IPI, 995, kCent);
    EXPECT_NEAR(t.l.VALOR_IPI_NFE, 99.5, kCent);
    EXPECT_NEAR(t.l.BASE_CALCULO_PIS, 995, kCent);
    EXPECT_NEAR(t.l.VALOR_PIS_NFE, 16.4175, kCent);  // stored unrounded
    EXPECT_NEAR(t.l.VALOR_COFINS_NFE, 75.62, kCent);
    // The ISS base leaves the freight out: 1000 + 10 - 25 = 985, and 5 % of it is 49.25.
    EXPECT_NEAR(t.l.BASE_CALCULO_ISS, 985, kCent);
    EXPECT_NEAR(t.l.VALOR_ISS, 49.25, kCent);
    EXPECT_EQ(t.c.DBEdit16, true);
}

TEST(VerificaSituacao, CasesByFlagsAndSituations) {
    // prepara changes the default line before the run and confere reads the result after it.
    struct Caso {
        const char* oque;
        std::function<void(Motor&)> prepara;
        std::function<void(const Motor&)> confere;
    };
    const std::vector<Caso> casos = {
        {"the discount left out of ICMS, IPI and ISS, not PIS/COFINS",
         [](Motor& t) { t.e.naoConsideraDesconto = true; },
         [](const Motor& t) {
             // 1000 + 10 + 10 with the 25 not taken off. PIS keeps 995, and ISS, which has no
             // freight, comes to 1010.
             EXPECT_NEAR(t.l.BASE_CALCULO_ICMS, 1020, kCent);
             EXPECT_NEAR(t.l.BASE_CALCULO_IPI, 1020, kCent);
             EXPECT_NEAR(t.l.BASE_CALCULO_PIS, 995, kCent);
             EXPECT_NEAR(t.l.BASE_CALCULO_ISS, 1010, kCent);
         }},
        {"situations missing from their tables zero the rates",
         [](Motor& t) {
             t.e.icms = {};
             t.e.ipi = {};
             t.e.pisCofins = {};
             // The type stored on the line is cleared too, so neither the table nor the line
             // offers a type to tax by.
             t.l.CODIGO_TIPO_TRIBUTACAO = 0;
             t.l.REDUCAO_ICMS = 10;
         },
         [](const Motor& t) {
             EXPECT_EQ(t.l.ICMS, 0);
             EXPECT_EQ(t.l.REDUCAO_ICMS, 0);
             EXPECT_EQ(t.l.VALOR_ICMS_NFE, 0);
             EXPECT_EQ(t.l.IPI, 0);
             EXPECT_EQ(t.l.VALOR_IPI_NFE, 0);
             // The missing situation zeroes the rate and the value, but the base is still
             // calculated.
             EXPECT_NEAR(t.l.BASE_CALCULO_IPI, 995, kCent);
             EXPECT_EQ(t.l.ALIQUOTA_PERCENTUAL_PIS, 0);
             EXPECT_EQ(t.l.VALOR_COFINS_NFE, 0);
             EXPECT_EQ(t.c.DBEdit16, false);
         }},
        {"CST 090 of a special regime: the typed rate, the base kept, the value deferred",
         [](Motor& t) {
             t.e.categoria.regimeEspecial = 1;
             t.e.situacaoIcms = t.l.CODIGO_SITUACAO_TRIBUTARIA = "090";
             t.e.icms = {2, 0, 0, 1};
             t.l.CODIGO_TIPO_TRIBUTACAO = 2;
             t.m.aliq_New = 12;
             t.l.BASE_CALCULO_ICMS = 500;
             t.l.ICMS_DIFERIDO = 50;
             // With atualiza_base off, the 500 set above must survive the run.
             t.f.atualiza_base = false;
             t.f.atualiza_valor_desoneracao = false;
         },
         [](const Motor& t) {
             EXPECT_EQ(t.l.ICMS, 12);
             EXPECT_EQ(t.l.BASE_CALCULO_ICMS, 500);
             // 12 % of 500 is 60, and half of it is deferred, which leaves 30.
             EXPECT_NEAR(t.l.VALOR_ICMS_NFE, 30, kCent);
             EXPECT_EQ(t.c.edtIcmsDiferido, true);
         }},
        {"CIAP credit: ICMS untouched, no shares in the other bases",
         [](Motor& t) {
             t.e.nota.creditoCiap = 1;
             // 7 and 8 are values no calculation here would give, so finding them afterwards
             // proves that the ICMS was not recalculated.
             t.l.BASE_CALCULO_ICMS = 7;
             t.l.VALOR_ICMS_NFE = 8;
         },
         [](const Motor& t) {
             EXPECT_EQ(t.l.BASE_CALCULO_ICMS, 7);
             EXPECT_EQ(t.l.VALOR_ICMS_NFE, 8);
             EXPECT_EQ(t.l.DESCONTO_NOTA, 0);
             // Goods and freight alone, 1000 + 10: neither the discount nor the expenses are
             // shared out to a CIAP line. ISS, without the freight, stays at 1000.
             EXPECT_NEAR(t.l.BASE_CALCULO_IPI, 1010, kCent);
             EXPECT_NEAR(t.l.BASE_CALCULO_ISS, 1000, kCent);
         }},
        {"every flag false: only the base of an empty row and the zeroings",
         [](Motor& t) {
             t.f = {};
             t.e.ipi = {};
             t.l.VALOR_ICMS_NFE = 5;
             // Marker values again: the missing IPI situation zeroes the rate even with the flags
             // off, while the base and value stay at 6 and 7.
             t.l.BASE_CALCULO_IPI = 6;
             t.l.VALOR_IPI_NFE = 7;
         },
         [](const Motor& t) {
             // The base started at zero, and an empty base is filled whatever the flag says.
             EXPECT_NEAR(t.l.BASE_CALCULO_ICMS, 995, kCent);
             EXPECT_EQ(t.l.VALOR_ICMS_NFE, 5);
             EXPECT_EQ(t.l.IPI, 0);
             EXPECT_EQ(t.l.BASE_CALCULO_IPI, 6);
             EXPECT_EQ(t.l.VALOR_IPI_NFE, 7);
             EXPECT_EQ(t.l.VALOR_PIS_NFE, 0);
         }},
        {"a base already there is kept without atualiza_base",
         [](Motor& t) {
             t.f.atualiza_base = false;
             t.l.BASE_CALCULO_ICMS = 800;
         },
         [](const Motor& t) {
             EXPECT_EQ(t.l.BASE_CALCULO_ICMS, 800);
             // 12 % of the kept 800, not of the 995 a fresh base would have.
             EXPECT_NEAR(t.l.VALOR_ICMS_NFE, 96, kCent);
         }},
        {"the largest line takes the remainder of the shares",
         [](Motor& t) {
             t.e.nota.totalProdutosServicos = 3000;
             // A proportional share would be 100 × 1000 / 3000 = 33.33. As the largest line it
             // takes what the others left, 100 - 66.66 = 33.34, so the shares add up to the whole
             // discount.
             t.e.outras = {true, true, 66.66, 0};
         },
         [](const Motor& t) { EXPECT_NEAR(t.l.DESCONTO_NOTA, 33.34, kCent); }},
        {"ST with credit clears the retained ST",
         [](Motor& t) {
             t.e.icms.substituicao = 1;
             t.l.FORMATO_ICMS_ST_RETIDO = 1;
             t.l.BASE_CALCULO_ICMS_ST_RETIDO = 100;
             t.l.VALOR_ICMS_ST_RETIDO = 17;
         },
         [](const Motor& t) {
             EXPECT_FALSE(t.l.FORMATO_ICMS_ST_RETIDO);
             EXPECT_EQ(t.l.BASE_CALCULO_ICMS_ST_RETIDO, 0);
             // The format and the base are cleared, but the value stays as it was.
             EXPECT_EQ(t.l.VALOR_ICMS_ST_RETIDO, 17);
             EXPECT_EQ(t.c.GBAproveitamentoCreditoICMSST, true);
             EXPECT_EQ(t.c.DbEdtValorSAproveitamentoICMSST, false);
         }},
        {"retained format 1 without a retained value zeroes the ST value",
         [](Motor& t) {
             t.l.FORMATO_ICMS_ST_RETIDO = 1;
             t.l.VALOR_ICMS_ST = 9;
             t.l.BASE_CALCULO_ICMS_ST = 50;
         },
         [](const Motor& t) {
             EXPECT_EQ(t.l.VALOR_ICMS_ST, 0);
             EXPECT_EQ(t.l.BASE_CALCULO_ICMS_ST, 0);
             EXPECT_EQ(t.c.DbEdtBaseCalculoSAproveitamentoICMSST, true);
         }},
        {"special-regime relief splits the ICMS",
         [](Motor& t) {
             t.e.categoria.regimeEspecial = 1;
             t.l.ALIQUOTA_DESONERACAO = 33.33;
             // With no discount, expenses or freight the base is a round 1000 and the ICMS 120.
             // The relief is 33.33 % of that, 39.996, rounded to 40.00, and the remaining 80 is
             // the tax.
             t.e.nota.descontos = 0;
             t.e.nota.despesasAcessorias = 0;
             t.l.VALOR_FRETE = 0;
         },
         [](const Motor& t) {
             EXPECT_NEAR(t.l.VALOR_ICMS_NFE, 80, kCent);
             EXPECT_NEAR(t.l.VALOR_DESONERACAO, 40, kCent);
         }},
        {"DIFAL fields open for an entry from another state, not in the automatic mode",
         [](Motor& t) {
             t.l.temCfop = true;
             t.e.tipoNatureza = "FE";
         },
         [](const Motor& t) {
             EXPECT_EQ(t.c.DBEdit37, true);
             EXPECT_EQ(t.c.DBEdit45, false);
             EXPECT_EQ(t.c.CKLIBERABASEDIF, true);
         }},
        {"the automatic mode leaves the rate controls alone",
         [](Motor& t) {
             // Same entry as in the case before, with only the mode changed, so any difference in
             // the controls comes from the mode.
             t.m.vImpostoEntradaAutomatico = true;
             t.l.temCfop = true;
             t.e.tipoNatureza = "FE";
         },
         [](const Motor& t) {
             EXPECT_FALSE(t.c.DBEdit37);
             EXPECT_FALSE(t.c.DBEdit16);
             EXPECT_EQ(t.c.DBEditBASEDIFERENCIAL, true);
         }},
        {"court order: PIS/COFINS bases without the ICMS shown",
         [](Motor& t) {
             t.l.VALOR_ICMS_DESTACADO_NFE = 119.40;
             t.e.liminarPisCofins = true;
             // Only the first of the four deductions is on, and it concerns PIS: 995 - 119.40 =
             // 875.60, while COFINS keeps 995.
             t.e.deducoesPisCofins = {1, 0, 0, 0};
         },
         [](const Motor& t) {
             EXPECT_NEAR(t.l.BASE_CALCULO_PIS, 875.60, kCent);
             EXPECT_NEAR(t.l.BASE_CALCULO_COFINS, 995, kCent);
         }},
        {"a CST changed since the last run is taxed by the new situation's type",
         [](Motor& t) { t.l.CODIGO_TIPO_TRIBUTACAO = 2; },
         [](const Motor& t) {
             EXPECT_EQ(t.l.ICMS, 12);
             EXPECT_NEAR(t.l.VALOR_ICMS_NFE, 119.40, kCent);
             EXPECT_EQ(t.l.CODIGO_TIPO_TRIBUTACAO, 1);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oque);
        Motor t;
        c.prepara(t);
        ASSERT_TRUE(t.Run());
        c.confere(t);
    }
}

TEST(VerificaSituacao, DoesNothingBeforeTheShowOrOnAClosedInvoice) {
    // The two passes differ in the reason for refusing: first the flag, then the invoice's
    // situation F. In both the zero base shows that the line was not written.
    for (int caso = 0; caso < 2; ++caso) {
        Motor t;
        if (caso == 0) t.m.executaVerificaSituacao = false;
        else t.e.nota.situacao = 'F';
        EXPECT_FALSE(t.Run());
        EXPECT_EQ(t.l.BASE_CALCULO_ICMS, 0);
        EXPECT_FALSE(t.c.DBEdit16);
    }
}

TEST(VerificaSituacao, CostDeductionsOncePerSituationChange) {
    Motor t;
    t.m.sit_trib_New = "040";
    t.Run();
    // The first run copies the new situation to sit_trib_Old, so the second sees no change and
    // does not ask for the deductions again.
    t.Run();
    EXPECT_EQ(t.deducoes, 1);
    EXPECT_EQ(t.m.sit_trib_Old, "040");
}

}  // namespace
