// The customer print layouts against a seeded database: the page grids at the forms' limits,
// the plant and company dispatch, the carry-over pages, the numbering and the printed mark.

#include <gtest/gtest.h>

#include "src/print_layouts/U_Impressao_Despacho.h"
#include "src/print_layouts/U_Impressao_Nota_Entrada.h"
#include "tests/src/print_layouts/ImpressaoFixture.h"

using namespace impressao_test;

namespace {

// Prints seeded invoices through the customer layouts and compares the resulting character grid
// cell by cell. Each test seeds with Nota, registers the set-up dialogs or messages the run should
// raise, calls a routine through Roda or directly, and reads text by line and column, both counted
// from 1. The mark "I" in USO_INTERNO tells a delivered print from a refused or cancelled one. The
// printer's Tag carries over between runs: once it is 1 no set-up is offered, so tests reset it or
// build a new printer when they expect the dialog again.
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
    // MarcasLinha returns one character per column as a plain string, so substr counts from 0:
    // offset 116 is the column 117 checked above.
    EXPECT_EQ(p.MarcasLinha(4).substr(116, 6), "EEEEEE");
    EXPECT_EQ(p.Trecho(6, 116, 2), "XX");
    EXPECT_EQ(p.Trecho(16, 1, 29), "00000055 - PECUARIA BOA VISTA");
    EXPECT_EQ(p.Trecho(16, 96, 18), "12.345.678/0001-95");
    EXPECT_EQ(p.Trecho(12, 51, 4), "1102");
    // Words of 400,00 on line 27; the two titles share it and the next line.
    EXPECT_EQ(p.Trecho(27, 14, 20), "QUATROCENTOS REAIS  ");
    EXPECT_EQ(p.Trecho(27, 101, 2), "T1");
    EXPECT_EQ(p.Trecho(28, 101, 2), "T2");
    // The second title is worth 200,00, which shows that the amount belongs to T2 and not to the
    // line above.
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
    // The run leaves 1 in Tag, and this is what suppresses the set-up in the second print.
    EXPECT_EQ(rd->Tag(), 1);

    // A second print through the same component offers no set-up.
    Roda(ImprimeNotaEntradaQuenvar);
    EXPECT_EQ(rd->SetupsOferecidos(), 1);
}

// Nineteen goods alone would fit; the observations push the body over. 130 characters make one
// slice of 80 and one of 50, so 19 + 2 = 21 against a limit of 20. The refusal comes before any
// set-up dialog.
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

// A document with CPF punctuation is printed as stored. Without a carrier row the form still fills
// the carrier block with fixed texts, and the CNPJ cell keeps its punctuation without digits.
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

// The three invoices have the same number 1234, so the place where 001234 lands is what identifies
// the form chosen for the company.
TEST_F(Layouts, QuenvarDispatchesItsPlantsByCompany) {
    struct Caso {
        int empresa;
        int linha, coluna;  // where the number lands
    } casos[] = {{4, 3, 120}, {5, 2, 120}, {1, 4, 117}};
    // Runs 1, 2, 3 as both invoice key and argument, so each company prints its own invoice.
    double chave = 1;
    for (const auto& c : casos) {
        TNota n;
        n.Chave = chave;
        n.Empresa = c.empresa;
        Nota(n);
        ui.ExpectPrintDialog();
        // The previous case left the printer configured; with 0 the set-up expected above is
        // offered again.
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
    // Totals and carrier cells of a page that continues are struck out, so that no partial sum
    // reads as the invoice total.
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
    // Offset 146 is column 147, where the invoice number's font marks are checked.
    EXPECT_EQ(Pagina(2).MarcasLinha(2).substr(146, 6), "cccccc");
    EXPECT_EQ(Pagina(2).Trecho(83, 35, 18), "Cliente: 00000055 ");
}

// Dropping the table makes the read of the company fail, where a wrong key would merely find no
// row. Both routines have to answer with the same warning and print nothing.
TEST_F(Layouts, ACompanyThatCannotBeReadStopsThePrint) {
    TNota n;
    Nota(n);
    erp.Exec("DROP TABLE KODRU_MAT.NOTA_ENTRADA");
    // Both entries have the same signature, which lets a single list of function pointers hold
    // them.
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
    // The good appears again on the continuation page, in the same first line of its block.
    EXPECT_EQ(p2.Trecho(26, 1, 5), " 1001");
    // The services total covers the thirteen services alone: 13 times 20,00 is 260,00, without the
    // good's 20,00.
    EXPECT_EQ(p2.Trecho(53, 84, 10), "    260,00");
    // This layout ends in a preview, and the test registers no set-up dialog for it.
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

// Eleven goods and eleven observation lines are the most this form takes together. The line break
// that ends the text does not count as a twelfth line.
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
    // This is the client's CNPJ with punctuation added; the entity's own document is
    // 12.345.678/0001-95, so the form takes the party from the client row.
    EXPECT_EQ(Pagina().Trecho(15, 110, 18), "11.222.333/0001-81");
}

// The entry called is the general one; company 3 alone leads it to the grid that the last test of
// the file checks in detail.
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
    // The title block has two lines, so the third title is left out without a refusal.
    EXPECT_EQ(p.Linha(24), "");
    EXPECT_EQ(UsoInterno(1), "I");
}

// With nineteen goods, 133 characters of observations still fit and the 134th does not. The update
// appends that single character and clears the mark, so both sides of the limit use the same
// invoice.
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

// Cancelling the first set-up ends the run, so one dialog is registered there and two for the run
// that prints. The cancelled run must not use up the first-run state of the printer.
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

// A first print shows the company's next free number, counted from its sales parameters; the
// invoice keeps its stored number and only gets the printed mark. Invoices of origin 'D' or
// without an origin never count.
TEST_F(Layouts, MelvanKTPrintsTheCompanysNextFreeNumberAtAFirstPrint) {
    struct Outra {
        double numero;
        const char* especie;
        const char* serie;
        const char* origem;  // "" none
        int empresa;
    };
    // The values make a missing filter visible. For species NF the rows that count are 40 and 41,
    // giving 42; letting in origin 'D' would give 91, rows without origin 96 and company 3 would
    // give 501. For NFE of series 2 only 70 counts, giving 71; the 'D' row would give 100 and
    // series 3 would give 81.
    const std::vector<Outra> outras = {
        {40, "NF", "1", "M", 1},  {41, "NF", "3", "A", 1},  {90, "NF", "1", "D", 1},  {95, "NF", "1", "", 1},
        {500, "NF", "1", "M", 3}, {70, "NFE", "2", "M", 1}, {99, "NFE", "2", "D", 1}, {80, "NFE", "3", "M", 1},
    };
    const std::vector<size_t> todas = {0, 1, 2, 3, 4, 5, 6, 7};
    struct Caso {
        const char* nome;
        bool parametros;
        int controla;
        std::vector<size_t> existem;  // which of the invoices above exist
        const char* impresso;
    } casos[] = {
        {"a company without parameters prints 0", false, 0, todas, "000000"},
        {"no invoice counts yet: the first number is 1", true, 0, {}, "000001"},
        {"only 'D' and origin-less NF invoices: still 1", true, 0, {2, 3}, "000001"},
        {"species NF of any series, this company only", true, 0, todas, "000042"},
        {"the parameters' species and series", true, 1, todas, "000071"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Empties just the tables that Nota and the case fill again under the same keys. Entity,
        // client and supplier rows stay, because the fixture's flags keep Nota from inserting them
        // a second time.
        erp.Exec("DELETE FROM KODRU_MAT.ITEM_ENTRADA");
        erp.Exec("DELETE FROM KODRU_MAT.MATERIAL");
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA");
        erp.Exec("DELETE FROM KODRU_VEN.PARAMETROS");
        TNota n;
        n.Numero = 0;  // no number of its own yet
        n.Origem = "";
        Nota(n);
        if (c.parametros)
            erp.Insert("KODRU_VEN.PARAMETROS",
                       {{"CODIGO_EMPRESA", 1}, {"CONTROLA_NUMERACAO_NOTA", c.controla}, {"ESPECIE", "NFE"}, {"SERIE", "2"}});
        // The other invoices start at key 10, clear of the printed invoice's key 1.
        double chave = 10;
        for (size_t i : c.existem) {
            const Outra& o = outras[i];
            erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", chave++}, {"CODIGO_EMPRESA", o.empresa},
                                                  {"NOTA_ENTRADA", o.numero}, {"ESPECIE", o.especie}, {"SERIE", o.serie},
                                                  {"ORIGEM", *o.origem ? Variant(o.origem) : Variant::Null()}});
        }
        // A new printer starts without pages and without the configured Tag, so the set-up is
        // offered in each case.
        rd.reset(new TRDprint(nullptr));
        ui.ExpectPrintDialog();
        Roda(ImprimeNotaEntradaMelvanKT, 1);
        // Checks the expectations case by case, so that a dialog that did not appear is reported
        // under its own case name and cannot satisfy the next one.
        ui.Verify();
        ASSERT_FALSE(rd->Paginas().empty());
        EXPECT_EQ(Pagina().Trecho(4, 144, 6), c.impresso);
        EXPECT_EQ(Pagina().Trecho(62, 144, 6), c.impresso);
        // nothing written back but the printed mark
        EXPECT_EQ(erp.Value("SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1").AsFloat(), 0);
        EXPECT_EQ(UsoInterno(1), "I");
    }
}

// Two first prints of the company's invoices show the same next number while the stored numbers
// do not change; a printed invoice shows its stored number.
TEST_F(Layouts, MelvanKTShowsTheStoredNumberOnceItWasPrinted) {
    erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"CONTROLA_NUMERACAO_NOTA", 0}});
    TNota n;
    n.Numero = 300;
    Nota(n);
    TNota m;
    m.Chave = 2;
    m.Numero = 0;
    m.Origem = "";
    Nota(m);
    for (double k : {1.0, 2.0}) {
        rd.reset(new TRDprint(nullptr));
        ui.ExpectPrintDialog();
        Roda(ImprimeNotaEntradaMelvanKT, k);
        EXPECT_EQ(Pagina().Trecho(4, 144, 6), "000301") << k;
        EXPECT_EQ(UsoInterno(k), "I") << k;
    }
    rd.reset(new TRDprint(nullptr));
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaMelvanKT, 1);  // the reprint
    EXPECT_EQ(Pagina().Trecho(4, 144, 6), "000300");
    EXPECT_EQ(Pagina().Trecho(62, 144, 6), "000300");
    EXPECT_EQ(erp.Value("SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 2").AsFloat(), 0);
}

// A cancelled printer set-up delivers nothing: the invoice stays unprinted.
TEST_F(Layouts, MelvanKTLeavesTheInvoiceUnprintedWhenTheSetUpIsCancelled) {
    TNota n;
    n.Numero = 0;
    n.Origem = "";
    Nota(n);
    ui.ExpectPrintDialog().Cancel();
    Roda(ImprimeNotaEntradaMelvanKT, 1);
    EXPECT_EQ(rd->Impressoes(), 0);
    EXPECT_EQ(UsoInterno(1), "");
}

// The form shows the last six digits of the number. After 999999 comes 1000000, which would print
// as 000000, so the sequence moves on to 1000001 and the page shows 000001. The sequence row and
// the invoice both keep the full number.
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

// The first invoice takes number 42 from the sequence at 41 and fits on one page. The second one
// is refused after the set-up, which is the point where a number already taken would have to be
// given back.
TEST_F(Layouts, QuivelastroCellsAndObservationsThatDoNotFit) {
    TNota n;
    n.Observacoes = "PRIMEIRA LINHA\r\nSEGUNDA LINHA";
    Nota(n);
    erp.Insert("KODRU_MAT.NOTA_SAIDA_SEQUENCIA", {{"CODIGO_EMPRESA", 1}, {"SEQUENCIA_NOTA", 41}});
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaQuivelastro, 1);
    ASSERT_EQ(rd->Paginas().size(), 1u);
    const TPaginaRD& p = Pagina();
    struct Celula {
        int linha, coluna;
        const char* texto;
    } celulas[] = {
        {2, 75, "XX"}, {10, 2, "CLIENTE BOA VISTA"}, {10, 63, "11222333000181"}, {10, 86, "10/03/2024"},
        {12, 2, "RUA C 30"}, {12, 48, "VILA"}, {12, 73, "79800000"}, {12, 86, "12/03/2024"}, {14, 2, "DOURADOS"},
        {14, 45, "6799998888"}, {14, 59, "MS"}, {14, 63, "IE-C"},
        // the item on line 22, every value printed
        {22, 1, " 1001"}, {22, 7, "MATERIAL 001"}, {22, 48, "000"}, {22, 52, "KG"}, {22, 55, "   002"},
        {22, 65, "   10,0000"}, {22, 79, "      20,00"}, {22, 91, "   12%"},
        // the observations follow the last item, one per text line
        {23, 20, "PRIMEIRA LINHA"}, {24, 20, "SEGUNDA LINHA"},
        {42, 50, "0,00"}, {42, 70, "0,00"}, {42, 80, "           20,00"}, {44, 8, "        0,00"},
        {44, 80, "           20,00"}, {47, 4, "TRANSPORTES RIO"}, {47, 58, "2"}, {47, 75, "98765432000110"},
        {49, 4, "AV B 20"}, {49, 48, "CAMPO GRANDE"}, {49, 71, "MS"}, {49, 75, "IE-T"},
    };
    for (const Celula& c : celulas)
        EXPECT_EQ(p.Trecho(c.linha, c.coluna, static_cast<int>(std::string(c.texto).size())), c.texto)
            << c.linha << "/" << c.coluna;
    EXPECT_EQ(erp.Value("SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1").AsFloat(), 42);

    // twenty lines after the item's would run into the totals on line 42: refused, none lost silently
    TNota m;
    m.Chave = 2;
    for (int i = 1; i <= 20; ++i) m.Observacoes += "LINHA " + std::to_string(i) + "\r\n";
    Nota(m);
    // The first run configured the old printer; a new one offers the set-up that the refused run
    // is expected to show.
    rd.reset(new TRDprint(nullptr));
    ui.ExpectPrintDialog();
    EsperaLimite();
    Roda(ImprimeNotaEntradaQuivelastro, 2);
    EXPECT_EQ(rd->Impressoes(), 0);
    // and a refused form is not numbered: unprinted, its number and the sequence as they were
    EXPECT_EQ(UsoInterno(2), "");
    EXPECT_EQ(erp.Value("SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 2").AsFloat(), 1234);
    // Still 42 from the first invoice: the refused run must not leave a gap in the company's
    // numbering.
    EXPECT_EQ(erp.Value("SELECT SEQUENCIA_NOTA FROM KODRU_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").AsFloat(), 42);
    // An open transaction here would mean that the refusal left the connection with unfinished
    // work.
    EXPECT_FALSE(db->InTransaction());
}

// The setting is text that names an entry. Blanks around the name are ignored, upper and lower
// case are distinct, and an empty or unlisted name brings the message instead of a print.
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
        // Marks the printer as configured, so the accepted case runs without a set-up dialog.
        rd->SetTag(1);
        // The counter grows over the whole loop, so each case compares the difference and not the
        // total.
        int antes = rd->Impressoes();
        if (!c.imprime) ui.ExpectMessage("Não foi possível executar a impressão da nota!");
        // Called directly and not through Roda, so a silent abort would fail the test.
        ImprimeNotaEntradaConfigurada(nullptr, rd.get(), 1);
        EXPECT_EQ(rd->Impressoes() - antes, c.imprime ? 1 : 0) << c.ajuste;
    }
}

// Two goods more than the nineteen that fit on a page. The first page carries 19 times 20,00, that
// is 380,00, and the last one totals 420,00 for all 21.
TEST_F(Layouts, TormelizaNovoGridAndCarryOver) {
    TNota n;
    n.Bens = 21;
    n.UsoInterno = "I";  // a reprint: the stored number, nothing drawn
    n.Observacoes = "OBS DA NOTA";
    Nota(n);
    // Nota leaves both IPI columns unset; these values give the last two cells of an item line
    // something to show.
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET IPI = 5, VALOR_IPI = 1");
    Roda(ImprimeNotaEntradaTormelizaNovo);
    ASSERT_EQ(rd->Paginas().size(), 2u);
    struct Celula {
        int pagina, linha, coluna;
        const char* texto;
    } celulas[] = {
        {1, 3, 130, "1234"}, {1, 3, 112, "X"}, {1, 11, 24, "7- CLIENTE BOA VISTA"}, {1, 11, 101, "11222333000181"},
        {1, 11, 126, "10/03/2024"}, {1, 13, 24, "RUA C 30"}, {1, 13, 81, "VILA"}, {1, 13, 109, "79800000"},
        {1, 13, 126, "12/03/2024"}, {1, 15, 24, "DOURADOS"}, {1, 15, 75, "6799998888"}, {1, 15, 92, "MS"},
        {1, 15, 102, "IE-C"},
        // the first item on line 19 in the second layout's columns; later texts overwrite the
        // blanks their right alignment leads with
        {1, 19, 24, "   1001"}, {1, 19, 33, "MATERIAL 001"}, {1, 19, 80, "000"}, {1, 19, 88, "K"},
        {1, 19, 94, "2,"}, {1, 19, 96, "     10,00"}, {1, 19, 111, "      20,00"}, {1, 19, 123, "12%"},
        {1, 19, 127, " 5"}, {1, 19, 129, "     1,00"},
        // nineteen items, then the carried total and the struck-out boxes
        {1, 37, 33, "MATERIAL 019"}, {1, 38, 32, "A TRANSPORTAR....    380,00"}, {1, 41, 24, "******"},
        {1, 41, 114, "******"}, {1, 46, 24, "****************"}, {1, 48, 114, "*********"}, {1, 50, 64, "DIVERSAS"},
        {1, 53, 78, "CODIGO DO POSTO FISCAL: 521-6"}, {1, 64, 124, "1234"},
        // the continuation page: the CEP with its dash, the carried total, then the rest
        {2, 13, 109, "79800-000"}, {2, 19, 32, "DE TRANSPORTE .....  380,00"}, {2, 20, 33, "MATERIAL 020"},
        {2, 21, 33, "MATERIAL 021"}, {2, 36, 33, "OBS DA NOTA"}, {2, 41, 105, "               420,00"},
        {2, 43, 105, "               420,00"}, {2, 46, 24, "TRANSPORTES RIO"}, {2, 46, 91, "2"}, {2, 46, 109, "MS"},
        {2, 46, 114, "98765432000110"}, {2, 48, 24, "AV B 20"}, {2, 48, 81, "CAMPO GRANDE"}, {2, 50, 30, "42"},
        {2, 50, 46, "CAIXA"}, {2, 50, 102, "  100,000"}, {2, 50, 119, "   90,000"},
        {2, 53, 78, "CODIGO DO POSTO FISCAL: 521-6"}, {2, 64, 124, "1234"},
    };
    for (const Celula& c : celulas)
        EXPECT_EQ(Pagina(c.pagina).Trecho(c.linha, c.coluna, static_cast<int>(std::string(c.texto).size())), c.texto)
            << c.pagina << ":" << c.linha << "/" << c.coluna;
    EXPECT_EQ(Pagina(1).Trecho(41, 72, 6), "******");
    EXPECT_EQ(Pagina(2).Trecho(41, 72, 6), "0,00  ") << "the last page prints its totals, no marks";
    EXPECT_EQ(erp.Value("SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA").AsFloat(), 1234);
}

TEST_F(Layouts, CordavinBreaksAfterTwentyFourItemLines) {
    TNota n;
    n.Bens = 25;
    n.Observacoes = "OBS DA NOTA";
    Nota(n);
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaQuenvarCordavin);
    ASSERT_EQ(rd->Paginas().size(), 2u);
    struct Celula {
        int pagina, linha, coluna;
        const char* texto;
    } celulas[] = {
        {1, 3, 122, "XX"}, {1, 1, 147, "001234"}, {1, 81, 147, "001234"},
        // the first item on line 28 in Cordavin's columns
        {1, 28, 1, "1001"}, {1, 28, 10, "MATERIAL 001"}, {1, 28, 75, "KG"}, {1, 28, 79, "002"},
        {1, 28, 88, "     10,00"}, {1, 28, 110, "     20,00"}, {1, 28, 132, "12,0"}, {1, 51, 1, "1024"},
        // the page left for the next one: its totals and carrier values struck out
        {1, 53, 18, "********"}, {1, 53, 145, "********"}, {1, 56, 19, "********"}, {1, 60, 92, "*"},
        {1, 60, 98, "********"}, {1, 62, 119, "**"}, {1, 65, 5, "********"}, {1, 65, 145, "********"},
        // the last page: the carried total, the last item, its observation, the totals and carrier
        {2, 3, 122, "XX"}, {2, 81, 147, "001234"}, {2, 29, 1, "1025"}, {2, 30, 10, "OBS DA NOTA"},
        {2, 53, 80, "0,00"}, {2, 53, 110, "0,00"}, {2, 53, 145, "    500,00"}, {2, 56, 19, "0,00"},
        {2, 56, 45, "0,00"}, {2, 56, 80, "0,00"}, {2, 56, 145, "    500,00"}, {2, 60, 3, "TRANSPORTES RIO"},
        {2, 60, 135, "98.765.432/0001-10"}, {2, 62, 80, "CAMPO GRANDE"}, {2, 62, 119, "MS"}, {2, 62, 133, "IE-T"},
        {2, 65, 23, "CAIXA"}, {2, 65, 117, "    100,00"}, {2, 65, 145, "     90,00"},
    };
    for (const Celula& c : celulas)
        EXPECT_EQ(Pagina(c.pagina).Trecho(c.linha, c.coluna, static_cast<int>(std::string(c.texto).size())), c.texto)
            << c.pagina << ":" << c.linha << "/" << c.coluna;
    // Compares the entire line, so a leftover item cell on the carry line would show up as well.
    EXPECT_EQ(Pagina(1).Linha(52), "         A TRANSPORTAR....           480,00");
    EXPECT_EQ(Pagina(2).Linha(28), "         DE TRANSPORTE....           480,00");
    EXPECT_EQ(UsoInterno(1), "I");
}

TEST_F(Layouts, UstrevTitlesItemsAndStub) {
    TNota n;
    n.Empresa = 4;
    n.Bens = 2;
    n.Titulos = 6;
    n.Observacoes = std::string(122, 'a') + "bbbbbbbb";  // one slice of 122 and one of 8
    Nota(n);
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaQuenvarUstrev);
    const auto& p = Pagina();
    struct Celula {
        int linha, coluna;
        const char* texto;
    } celulas[] = {
        {3, 100, "XX"}, {3, 120, "001234"}, {11, 123, "10/03/2024"}, {13, 123, "12/03/2024"},
        // titles two per line, the fifth alone on the right of line 19
        {17, 12, "T1"}, {17, 38, "10/04/2024"}, {17, 57, "    100,00"}, {17, 79, "T2"}, {17, 104, "10/04/2024"},
        {17, 123, "    200,00"}, {18, 12, "T3"}, {18, 79, "T4"}, {18, 123, "    400,00"}, {19, 79, "T5"},
        {19, 123, "    500,00"},
        {22, 9, "1001"}, {22, 16, "MATERIAL 001"}, {22, 82, "KG"}, {22, 91, "002"}, {22, 104, "     10,00"},
        {22, 122, "     20,00"}, {22, 134, "12,0"}, {23, 9, "1002"}, {25, 16, "bbbbbbbb "},
        {43, 75, "0,00"}, {43, 101, "0,00"}, {43, 126, "     40,00"}, {45, 21, "0,00"}, {45, 46, "0,00"},
        {45, 75, "0,00"}, {45, 126, "     40,00"}, {48, 5, "TRANSPORTES RIO"}, {48, 120, "98.765.432/0001-10"},
        {50, 74, "CAMPO GRANDE"}, {50, 102, "MS"}, {50, 120, "IE-T"}, {52, 32, "CAIXA"}, {52, 100, "    100,00"},
        {52, 120, "     90,00"},
        // the stub: the number, then the items again without unit and rate
        {66, 118, "001234"}, {72, 9, "1001"}, {72, 17, "MATERIAL 001"}, {72, 82, "  "}, {72, 101, "002"},
        {72, 108, "     10,00"}, {72, 122, "     20,00"}, {72, 134, "    "}, {73, 9, "1002"},
    };
    for (const Celula& c : celulas)
        EXPECT_EQ(p.Trecho(c.linha, c.coluna, static_cast<int>(std::string(c.texto).size())), c.texto)
            << c.linha << "/" << c.coluna;
    EXPECT_EQ(p.Trecho(24, 16, 122), std::string(122, 'a'));
    // Trecho pads with blanks up to the length asked for, which is why an unused stretch is
    // compared with 78 spaces and not with "".
    EXPECT_EQ(p.Trecho(19, 1, 78), std::string(78, ' ')) << "no sixth title";
    // Offset 117 is column 118, where the number on the stub begins.
    EXPECT_EQ(p.MarcasLinha(66).substr(117, 6), "EEEEEE");
    EXPECT_EQ(UsoInterno(1), "I");
}

TEST_F(Layouts, CompanyThreeFormGrid) {
    TNota n;
    n.Empresa = 3;
    n.Bens = 2;
    n.Titulos = 3;
    n.Observacoes = "OBS DA NOTA";
    Nota(n);
    ui.ExpectPrintDialog();
    Roda(ImprimeNotaEntradaEmpresa3);
    const auto& p = Pagina();
    struct Celula {
        int linha, coluna;
        const char* texto;
    } celulas[] = {
        {5, 116, "001234"}, {7, 116, "XX"}, {15, 136, "10/03/2024"}, {17, 136, "12/03/2024"},
        // the words of 40,00 beside the first two titles
        {22, 58, "QUARENTA REAIS "}, {22, 1, "T1"}, {22, 22, "    100,00"}, {22, 40, "10/04/2024"}, {23, 1, "T2"},
        {23, 22, "    200,00"},
        {30, 1, "1001"}, {30, 11, "MATERIAL 001"}, {30, 70, "000"}, {30, 77, "KG"}, {30, 87, "002"},
        {30, 97, "     10,00"}, {30, 119, "     20,00"}, {30, 131, "12,0"}, {31, 1, "1002"}, {32, 11, "OBS DA NOTA"},
        {66, 77, "0,00"}, {66, 104, "0,00"}, {66, 133, "     40,00"}, {68, 19, "0,00"}, {68, 48, "0,00"},
        {68, 77, "0,00"}, {68, 133, "     40,00"}, {71, 2, "TRANSPORTES RIO"}, {71, 126, "98.765.432/0001-10"},
        {73, 90, "CAMPO GRANDE"}, {73, 105, "MS"}, {73, 126, "IE-T"}, {75, 20, "CAIXA"}, {75, 106, "    100,00"},
        {75, 133, "     90,00"},
    };
    for (const Celula& c : celulas)
        EXPECT_EQ(p.Trecho(c.linha, c.coluna, static_cast<int>(std::string(c.texto).size())), c.texto)
            << c.linha << "/" << c.coluna;
    EXPECT_EQ(p.MarcasLinha(5).substr(115, 6), "EEEEEE");
    // Unlike Trecho, Linha gives back an empty string for a line without text, so this also rules
    // out stray cells beside the missing title.
    EXPECT_EQ(p.Linha(24), "") << "no third title";
    EXPECT_EQ(UsoInterno(1), "I");
}

}  // namespace
