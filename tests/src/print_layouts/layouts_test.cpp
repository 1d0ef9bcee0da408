// The customer print layouts against a seeded database: the page grids at the forms' limits,
// the plant and company dispatch, the carry-over pages, the numbering and the printed mark.

#include <gtest/gtest.h>

#include "src/print_layouts/U_Impressao_Despacho.h"
#include "src/print_layouts/U_Impressao_Nota_Entrada.h"
#include "tests/src/print_layouts/ImpressaoFixture.h"

using namespace impressao_test;

namespace {

class Layouts : public Impressao {};

TEST_F(Layouts, QuenvarGeneralFormAtItsLimit) {
    TNota n;
    n.Bens = 20;
    n.Titulos = 2;
    Nota(n);
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaQuenvar);
    ASSERT_EQ(rd->Paginas().size(), 2u);  // the form, then the page feed before closing
    const auto& p = Pagina();
    EXPECT_EQ(p.Trecho(4, 117, 6), "001234");
    EXPECT_EQ(p.MarcasLinha(4).substr(116, 6), "EEEEEE");
    EXPECT_EQ(p.Trecho(6, 116, 2), "XX");
    EXPECT_EQ(p.Trecho(16, 1, 29), "00000055 - PECUARIA BOA VISTA");
    EXPECT_EQ(p.Trecho(16, 96, 18), "12.345.678/0001-95");
    EXPECT_EQ(p.Trecho(12, 51, 4), "1102");
    // Words of 400,00 on line 27; the two titles share it and the next line.
    EXPECT_EQ(p.Trecho(27, 14, 20), "QUATROCENTOS REAIS  ");
    EXPECT_EQ(p.Trecho(27, 101, 2), "T1");
    EXPECT_EQ(p.Trecho(28, 101, 2), "T2");
    EXPECT_EQ(p.Trecho(28, 145, 10), "    200,00");
    EXPECT_EQ(p.Trecho(33, 1, 14), "1001      MATE");
    EXPECT_EQ(p.Trecho(33, 97, 3), "002");
    EXPECT_EQ(p.Trecho(52, 1, 4), "1020");
    EXPECT_EQ(p.Trecho(56, 145, 10), "    400,00");
    EXPECT_EQ(p.Trecho(63, 2, 15), "TRANSPORTES RIO");
    EXPECT_EQ(p.Trecho(63, 95, 1), "2");
    EXPECT_EQ(p.MarcasLinha(63).substr(99, 7), "CCCCCCC");
    EXPECT_EQ(p.Trecho(63, 126, 18), "98.765.432/0001-10");
    EXPECT_EQ(UsoInterno(1), "I");
    EXPECT_EQ(rd->Tag(), 1);

    // A second print through the same component offers no set-up.
    Roda(ImprimeNotaEntradaQuenvar);
    EXPECT_EQ(rd->SetupsOferecidos(), 1);
}

TEST_F(Layouts, QuenvarGeneralFormRefusesTheTwentyFirstBodyLine) {
    TNota n;
    n.Bens = 19;
    n.Observacoes = std::string(130, 'o');  // two slices of 80: 21 body lines
    Nota(n);
    EsperaLimite();
    Roda(ImprimeNotaEntradaQuenvar);
    EXPECT_EQ(rd->Impressoes(), 0);
    EXPECT_EQ(UsoInterno(1), "");
}

TEST_F(Layouts, WithoutCarrierAndWithACpf) {
    TNota n;
    n.Transportadora = false;
    n.Documento = "123.456.789-01";
    Nota(n);
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaQuenvar);
    const auto& p = Pagina();
    EXPECT_EQ(p.Trecho(16, 96, 14), "123.456.789-01");
    EXPECT_EQ(p.Trecho(63, 2, 7), "O Mesmo");
    EXPECT_EQ(p.Trecho(63, 95, 1), "2");
    EXPECT_EQ(p.Trecho(63, 100, 3), "DVS");
    EXPECT_EQ(p.Trecho(63, 126, 4), "..- ");
}

TEST_F(Layouts, QuenvarDispatchesItsPlantsByCompany) {
    struct Caso {
        int empresa;
        int linha, coluna;  // where the number lands
    } casos[] = {{4, 3, 120}, {5, 2, 120}, {1, 4, 117}};
    double chave = 1;
    for (const auto& c : casos) {
        TNota n;
        n.Chave = chave;
        n.Empresa = c.empresa;
        Nota(n);
        ui.ExpectPrintDialog();
        rd->SetTag(0);
        Roda(ImprimeNotaEntradaQuenvarContinuo, chave);
        if (c.empresa == 1) {
            EXPECT_EQ(Pagina().Trecho(c.linha, 147, 6), "001234") << c.empresa;  // the continuous form
        } else {
            EXPECT_EQ(Pagina().Trecho(c.linha, c.coluna, 6), "001234") << c.empresa;
        }
        EXPECT_EQ(UsoInterno(chave), "I") << c.empresa;
        ++chave;
    }
}

TEST_F(Layouts, OlmeryBodyStopsAboveItsTotalsBoxes) {
    TNota n;
    n.Empresa = 5;
    n.Bens = 18;
    Nota(n);
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaQuenvarOlmery);
    EXPECT_EQ(Pagina().Trecho(38, 6, 4), "1018");
    EXPECT_EQ(UsoInterno(1), "I");

    TNota m;
    m.Chave = 2;
    m.Empresa = 5;
    m.Bens = 19;  // the 19th line would fall on the first totals line
    Nota(m);
    EsperaLimite();
    Roda(ImprimeNotaEntradaQuenvarOlmery, 2);
    EXPECT_EQ(UsoInterno(2), "");
}

TEST_F(Layouts, ContinuousFormCarriesItemsOver) {
    TNota n;
    n.Bens = 26;
    Nota(n);
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaQuenvarContinuo);
    ASSERT_EQ(rd->Paginas().size(), 2u);
    const auto& p1 = Pagina(1);
    const auto& p2 = Pagina(2);
    EXPECT_EQ(p1.Trecho(28, 2, 4), "1001");
    EXPECT_EQ(p1.Trecho(52, 2, 4), "1025");
    EXPECT_EQ(p1.Linha(53), "         A TRANSPORTAR....           500,00");
    EXPECT_EQ(p1.Trecho(57, 145, 8), "********");
    EXPECT_EQ(p1.Trecho(63, 99, 1), "*");
    EXPECT_EQ(p2.Linha(28), "         DE TRANSPORTE....           500,00");
    EXPECT_EQ(p2.Trecho(29, 2, 4), "1026");
    EXPECT_EQ(p2.Trecho(57, 145, 10), "    520,00");
    EXPECT_EQ(p2.Trecho(84, 147, 6), "001234");
    EXPECT_EQ(UsoInterno(1), "I");
}

TEST_F(Layouts, FenturinaMovesTheLastItemWithItsObservations) {
    TNota n;
    n.Bens = 31;
    n.Observacoes = std::string(200, 'x');
    Nota(n);
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaFenturinaOstravilenca);
    ASSERT_EQ(rd->Paginas().size(), 2u);
    EXPECT_EQ(Pagina(1).Trecho(53, 2, 4), "1030");
    EXPECT_EQ(Pagina(1).Trecho(54, 10, 13), "A TRANSPORTAR");
    EXPECT_EQ(Pagina(2).Trecho(24, 10, 13), "DE TRANSPORTE");
    EXPECT_EQ(Pagina(2).Trecho(25, 2, 4), "1031");
    EXPECT_EQ(Pagina(2).Trecho(26, 11, 3), "xxx");
    EXPECT_EQ(Pagina(2).Trecho(27, 11, 3), "xxx");
    EXPECT_EQ(Pagina(2).MarcasLinha(2).substr(146, 6), "cccccc");
    EXPECT_EQ(Pagina(2).Trecho(83, 35, 18), "Cliente: 00000055 ");
}

TEST_F(Layouts, ACompanyThatCannotBeReadStopsThePrint) {
    TNota n;
    Nota(n);
    erp.Exec("DROP TABLE KODRU_MAT.NOTA_ENTRADA");
    for (auto rotina : {&ImprimeNotaEntradaQuenvarWastoren, &ImprimeNotaEntradaFenturinaOstravilenca}) {
        ui.ExpectMessage("Nota Fiscal não encontrada para impressão.").Caption(".:: Advertência ::.");
        Roda(rotina);
        EXPECT_TRUE(rd->Paginas().empty());
        EXPECT_EQ(rd->Impressoes(), 0);
    }
}

TEST_F(Layouts, DrumostalWithOneGoodAndThirteenServicesEnds) {
    TNota n;
    n.Bens = 1;
    n.Servicos = 13;
    Nota(n);
    Roda(ImprimeNotaEntradaDrumostal);
    ASSERT_EQ(rd->Paginas().size(), 2u);
    const auto& p1 = Pagina(1);
    const auto& p2 = Pagina(2);
    EXPECT_EQ(p1.Trecho(42, 5, 11), "SERVICO 501");
    EXPECT_EQ(p1.Trecho(53, 5, 11), "SERVICO 512");
    EXPECT_EQ(p1.Trecho(54, 28, 13), "A TRANSPORTAR");
    EXPECT_EQ(p1.Trecho(53, 86, 6), "******");
    EXPECT_EQ(p2.Trecho(42, 2, 13), "DE TRANSPORTE");
    EXPECT_EQ(p2.Trecho(43, 5, 11), "SERVICO 513");
    EXPECT_EQ(p2.Trecho(26, 1, 5), " 1001");
    EXPECT_EQ(p2.Trecho(53, 84, 10), "    260,00");
    EXPECT_TRUE(rd->Visualizado());
    EXPECT_EQ(UsoInterno(1), "I");
}

TEST_F(Layouts, DrumostalCarriesTheEleventhGood) {
    TNota n;
    n.Bens = 11;
    Nota(n);
    Roda(ImprimeNotaEntradaDrumostal);
    ASSERT_EQ(rd->Paginas().size(), 2u);
    EXPECT_EQ(Pagina(1).Trecho(36, 28, 13), "A TRANSPORTAR");
    EXPECT_EQ(Pagina(2).Trecho(26, 2, 13), "DE TRANSPORTE");
    EXPECT_EQ(Pagina(2).Trecho(27, 1, 5), " 1011");
}

TEST_F(Layouts, SotenmiraveTitlesThatWouldRunIntoTheItemsRefuseTheForm) {
    TNota n;
    n.Titulos = 13;  // four titles a line: the thirteenth would go on line 21
    Nota(n);
    EsperaLimite();
    Roda(ImprimeNotaEntradaSotenmirave);
    EXPECT_EQ(UsoInterno(1), "");

    TNota m;
    m.Chave = 2;
    m.Titulos = 4;
    m.Bens = 13;
    Nota(m);
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaSotenmirave, 2);
    EXPECT_EQ(Pagina().Trecho(18, 1, 2), "T1");
    EXPECT_EQ(Pagina().Trecho(21, 96, 9), "283112233");
    EXPECT_EQ(Pagina().Trecho(34, 1, 4), "2013");
    EXPECT_EQ(UsoInterno(2), "I");
}

TEST_F(Layouts, ParnotekObservationsThatReachTheTotalsRefuseTheForm) {
    TNota n;
    n.Bens = 11;
    std::string obs;
    for (int i = 0; i < 11; ++i) obs += "linha " + std::to_string(i) + "\r\n";  // lines 36 to 46
    n.Observacoes = obs;
    Nota(n);
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaParnotek);
    EXPECT_EQ(Pagina().Trecho(36, 8, 7), "linha 0");
    EXPECT_EQ(Pagina().Trecho(46, 8, 8), "linha 10");
    EXPECT_TRUE(rd->Visualizado());
    EXPECT_EQ(UsoInterno(1), "I");

    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET OBSERVACOES = OBSERVACOES || 'mais uma', USO_INTERNO = NULL");
    EsperaLimite();
    Roda(ImprimeNotaEntradaParnotek);
    EXPECT_EQ(UsoInterno(1), "");
}

TEST_F(Layouts, TolbriskAndParnotekItemLimits) {
    TNota n;
    n.Bens = 12;
    Nota(n);
    EsperaLimite();
    Roda(ImprimeNotaEntradaParnotek);
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaTolbrisk);
    EXPECT_EQ(Pagina().Trecho(43, 1, 5), " 1012");
    EXPECT_EQ(Pagina().Trecho(15, 110, 18), "11.222.333/0001-81");
}

TEST_F(Layouts, ZorbelindaSendsCompanyThreeToItsForm) {
    TNota n;
    n.Empresa = 3;
    n.Titulos = 3;
    Nota(n);
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaNimbe);
    const auto& p = Pagina();
    EXPECT_EQ(p.Trecho(5, 116, 6), "001234");
    EXPECT_EQ(p.Trecho(22, 58, 12), "VINTE REAIS ");
    EXPECT_EQ(p.Trecho(23, 1, 2), "T2");
    EXPECT_EQ(p.Linha(24), "");
    EXPECT_EQ(UsoInterno(1), "I");
}

TEST_F(Layouts, ZorbelindaObservationLimit) {
    TNota n;
    n.Bens = 19;
    n.Observacoes = std::string(133, 'a');
    Nota(n);
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaZorbelinda);
    EXPECT_EQ(Pagina().Trecho(49, 22, 3), "aaa");
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET OBSERVACOES = OBSERVACOES || 'b', USO_INTERNO = NULL");
    EsperaLimite();
    Roda(ImprimeNotaEntradaZorbelinda);
    EXPECT_EQ(UsoInterno(1), "");
}

TEST_F(Layouts, WensilCancelledSetupLeavesTheInvoiceUnprinted) {
    TNota n;
    Nota(n);
    erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"IMPRIME_TIPO_NOTA", 2}});
    ui.ExpectPrintDialog().Cancel();
    Roda(ImprimeNotaEntradaWensil);
    EXPECT_EQ(rd->Impressoes(), 0);
    EXPECT_EQ(UsoInterno(1), "");

    ui.ExpectPrintDialog();
    ui.ExpectPrintDialog();  // the first run through a component offers it twice
    Roda(ImprimeNotaEntradaWensil);
    EXPECT_EQ(Pagina().Trecho(8, 119, 2), "XX");
    EXPECT_EQ(UsoInterno(1), "I");
}

TEST_F(Layouts, MelvanKTNumbersTwoFirstPrintsApartAcrossSessions) {
    for (double k : {1.0, 2.0}) {
        TNota n;
        n.Chave = k;
        n.Origem = "";
        Nota(n);
    }
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaMelvanKT, 1);
    EXPECT_EQ(Pagina().Trecho(4, 144, 6), "000001");
    EXPECT_EQ(Pagina().Trecho(62, 144, 6), "000001");

    auto outra = erp.ConnectPrepared(1);
    db->SetHandle(outra.get());
    Roda(ImprimeNotaEntradaMelvanKT, 2);
    EXPECT_EQ(Pagina().Trecho(4, 144, 6), "000002");
    EXPECT_EQ(erp.Value("SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 2").AsFloat(), 2);

    Roda(ImprimeNotaEntradaMelvanKT, 1);  // a reprint shows the stored number
    EXPECT_EQ(Pagina().Trecho(4, 144, 6), "000001");
    db->SetHandle(session.get());
}

TEST_F(Layouts, TormelizaNumbersTheFirstPrintFromTheCompanySequence) {
    TNota n;
    n.Bens = 21;
    Nota(n);
    erp.Insert("KODRU_MAT.NOTA_SAIDA_SEQUENCIA", {{"CODIGO_EMPRESA", 1}, {"SEQUENCIA_NOTA", 999999}});
    Roda(ImprimeNotaEntradaTormeliza);
    EXPECT_EQ(UsoInterno(1), "I");
    EXPECT_EQ(erp.Value("SELECT SEQUENCIA_NOTA FROM KODRU_MAT.NOTA_SAIDA_SEQUENCIA").AsFloat(), 1000001);
    EXPECT_EQ(erp.Value("SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA").AsFloat(), 1000001);
    ASSERT_EQ(rd->Paginas().size(), 2u);
    EXPECT_EQ(Pagina(1).Trecho(3, 130, 6), "000001");
    EXPECT_EQ(Pagina(1).Trecho(38, 32, 13), "A TRANSPORTAR");
    EXPECT_EQ(Pagina(2).Trecho(19, 32, 13), "DE TRANSPORTE");
    EXPECT_EQ(Pagina(2).Trecho(11, 24, 11), "7- CLIENTE ");

    // A company without its sequence row starts it instead of printing number 0.
    TNota m;
    m.Chave = 2;
    m.Empresa = 3;
    Nota(m);
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaQuivelastro, 2);
    EXPECT_EQ(erp.Value("SELECT SEQUENCIA_NOTA FROM KODRU_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 3").AsFloat(), 1);
}

TEST_F(Layouts, DispatchBySettingReachesOnlyThePrintEntries) {
    TNota n;
    Nota(n);
    struct Caso {
        const char* ajuste;
        bool imprime;
    } casos[] = {{" ex_imprime_nota_entrada_quenvar ", true}, {"", false}, {"DBSync", false},
                 {"ex_imprime_nota_entrada_QUENVAR", false}};
    for (const auto& c : casos) {
        erp.SetConfig({{"IMPRIME_NOTA_ENTRADA", c.ajuste}});
        rd->SetTag(1);
        int antes = rd->Impressoes();
        if (!c.imprime) ui.ExpectMessage("Não foi possível executar a impressão da nota!");
        ImprimeNotaEntradaConfigurada(nullptr, rd.get(), 1);
        EXPECT_EQ(rd->Impressoes() - antes, c.imprime ? 1 : 0) << c.ajuste;
    }
}

}  // namespace
