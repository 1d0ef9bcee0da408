// Certificate and transit-guide printing: the refusals, the page geometry by the configured
// routine, only registered routines called, the Quarnesta totals block on the page, and the
// helpers the layout routines use.

#include "src/edoc/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/rtl/DateTime.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "tests/support/ErpDb.h"

namespace {

using Dialogo = std::unique_ptr<TF_Rel_Nota_Avulsa_Certificado_Inspecao, TComponentFree>;

// File-scope variables because a registered routine is called with nothing but the dialog and has
// no other way to hand results back to the test. The pointer is not owned and must not be used
// once the dialog it came from is gone.
TF_Rel_Nota_Avulsa_Certificado_Inspecao* g_visto = nullptr;
std::string g_sql;

// Registered in place of a real layout. It copies the query text, since the string must outlive
// the call, and checks that the print job is already open when the routine runs, so opening and
// closing the job is the dialog's work and not the routine's.
void RotinaQueAnota(TF_Rel_Nota_Avulsa_Certificado_Inspecao*& d) {
    g_visto = d;
    g_sql = d->Q_Relatorio->SQL.Text();
    EXPECT_TRUE(d->RDprint1->Aberto());
}

// Does what a layout does before its last block: totals first, then the consignee and destination
// of the current row, then VerificaDiversos, then the totals block. Because both values come from
// the very row they are compared with, the block prints the real consignee and destination. The
// query is read without being opened here, so the dialog must have opened it before the call.
void RotinaQuarnesta(TF_Rel_Nota_Avulsa_Certificado_Inspecao*& d) {
    d->Total_Peso = 1234.5;
    d->Total_Quantidade = 12;
    d->Consignatario_Ini = d->Q_Relatorio->FieldByName("CONSIGNATARIO")->AsString();
    d->Destino_Ini = d->Q_Relatorio->FieldByName("DESTINO")->AsString();
    d->VerificaDiversos();
    d->ImprimeTotaisGuiaTransitoQuarnesta();
}

// The member order matters. TDatabase holds a bare pointer to the session, and members are
// destroyed in reverse order, so the database goes before the session and the session before the
// ErpDb it came from.
class Certificado : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    std::filesystem::path saida;

    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorifico Velmorra"},
                                         {"CIDADE", "Pelotas"}, {"UF", "RS"}, {"ESTABELECIMENTO_ORIGEM", "PLANTA 1"}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"SERIE_CERTIFICADO", "2"}, {"VIAS_CERTIFICADO", 4},
                                            {"INFORMAR_NUMERO_SIF", 1}, {"IMPRIME_DADOS_CERTIFICADO", 0}});
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 7}, {"RAZAO_SOCIAL", "Mercado Central"},
                                         {"CIDADE", "Bage"}, {"UF", "RS"}});
        // The note has two numbers that are easy to mix up: 90 is the key that the dialog and the
        // query parameter take, while 4512 is the number printed on the page. The date is 5 March,
        // so day, month and year can be told apart in the page checks.
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 90}, {"NOTA_SAIDA", 4512}, {"CODIGO_EMPRESA", 1},
                                            {"CODIGO_CLIENTE", 7}, {"SITUACAO", "I"},
                                            {"DATA_EMISSAO", Variant(EncodeDate(2026, 3, 5))}});
        erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 1}, {"CODIGO_PRODUTO", 11},
                                         {"DESCRICAO_CERTIFICADO", "CARNE BOVINA"}, {"ESPECIE_VOLUME", "CX"},
                                         {"COMESTIVEL", 1}});
        int n = 0;
        // Two items of the same product code, which the report query brings together: 10.0 + 15.5
        // gives the 25.5 that the helpers test reads from PESO.
        for (double peso : {10.0, 15.5})
            erp.Insert("KODRU_MAT.ITEM_NOTA_SERVICO", {{"SEQUENCIAL_ITEM_NOTA_SERVICO", ++n}, {"SEQUENCIAL_NOTA_SAIDA", 90},
                                                       {"CODIGO_PRODUTO", 11}, {"DESCRICAO", "Picanha"},
                                                       {"UNIDADE", "KG"}, {"QUANTIDADE", 1}, {"PESO", peso}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        // The process id keeps test processes running at the same time from writing to or deleting
        // one another's output file.
        saida = std::filesystem::temp_directory_path() / ("vs_certificado_" + std::to_string(::getpid()) + ".txt");
        g_visto = nullptr;
    }
    // The registry of routines outlives the dialog and the fixture, so the two fixed names are set
    // back to null here. A test that registers another name has to clear it itself.
    void TearDown() override {
        RegistraRotinaCertificado("ex_teste", nullptr);
        RegistraRotinaCertificado("ex_impressao_guia_transito_quarnesta", nullptr);
        std::filesystem::remove(saida);
        UiTest::TearDown();
    }
    // Prepares the dialog in the order a caller would: keys first, then the output, then the show
    // handler, which is called directly because no window is shown. The routine settings are
    // looked up later, at print time, so a test may change them after this call.
    Dialogo Novo() {
        Dialogo d(new TF_Rel_Nota_Avulsa_Certificado_Inspecao(nullptr));
        d->SequencialNotaSaida = 90;
        d->NotaSaida = 4512;
        d->CodigoEmpresa = 1;
        d->RDprint1->SetSaida("txt:" + saida.string());
        d->FormShow(d.get());
        return d;
    }
};

TEST_F(Certificado, ShowFillsTheCompanyDefaultsAndAnEmptyVisibleSif) {
    Dialogo d = Novo();
    EXPECT_EQ(d->edSerie->Text(), "2");
    EXPECT_EQ(d->edGrau1->Text(), "0");
    EXPECT_EQ(d->edVias->Text(), "4");
    EXPECT_TRUE(d->EdtSif->Visible());
    EXPECT_EQ(d->EdtSif->Text(), "");
    // The same dialog is shown a second time after the rows change, which proves that FormShow
    // reads the settings anew. With the switch off, the field and its label both disappear, even
    // though the company now has a SIF number.
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET INFORMAR_NUMERO_SIF = 0");
    erp.Exec("UPDATE KODRU_FIS.EMPRESA SET SIF = '1234'");
    d->FormShow(d.get());
    EXPECT_FALSE(d->EdtSif->Visible());
    EXPECT_FALSE(d->LblSIF->Visible());
}

TEST_F(Certificado, RefusalsPrintNothing) {
    Dialogo d = Novo();
    ui.ExpectMessage("Informe o tipo de Documento para imprimir!").Type(mtInformation);
    // No document type is chosen yet, so the click must stop at the message. Impressoes staying at
    // 0 shows that no job was sent.
    d->B_Imprime->Click();
    EXPECT_EQ(d->RDprint1->Impressoes(), 0);

    // A certificate whose routine is not configured, and one whose routine is not a known one
    // (a library export that is no layout routine): the message, and the job closed again.
    d->rgTipoDocumento->SetItemIndex(1);
    // Item 1 is the certificate, so the name is taken from IMPRIME_CERTIFICADO_INSPECAO. Neither
    // value leads to a layout routine, and after the message the job must not be left open, or the
    // next print would start on it.
    for (const char* nome : {"", "DBSync"}) {
        erp.SetConfig({{"IMPRIME_CERTIFICADO_INSPECAO", nome}});
        ui.ExpectMessage("Não foi possível executar a impressão do(s) certificado(s) sanitário!").Type(mtError);
        d->B_VisualizaClick(d->B_Imprime);
        EXPECT_FALSE(d->RDprint1->Aberto()) << nome;
    }

    // Cancelling the note leaves the report query without rows. The last routine name set above is
    // still an unknown one, yet the message is about products, so the row check comes before the
    // routine lookup. This refusal also differs in form: it raises EAbort, whereas the earlier
    // ones simply return.
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET SITUACAO = 'C'");
    ui.ExpectMessage("Não há produtos para imprimir!").Type(mtError);
    EXPECT_THROW(d->B_VisualizaClick(d->B_Imprime), EAbort);
}

TEST_F(Certificado, GeometryFollowsTheConfiguredRoutine) {
    RegistraRotinaCertificado("ex_teste", RotinaQueAnota);
    // One row per geometry: the document type, the two settings, then the expected lines, columns,
    // lines per inch and font. The last flag says whether the query text must hold
    // CODIGO_PRODUTO_SIF. Blanks around a name are ignored, as the quenvar row shows, but letter
    // case counts: the upper-case pemborath name misses 64 by 160 and falls back to 44 lines by
    // 136 columns. An unknown certificate name gives 44 by 142.
    struct Caso {
        int tipo;
        const char* guia;
        const char* certificado;
        int linhas, colunas;
        TLinhasPorPolegada lpp;
        TFonteTamanho cpp;
        bool wensil;
    } casos[] = {
        {0, "ex_impressao_guia_transito_pemborath", "", 64, 160, TLinhasPorPolegada::Oito, TFonteTamanho::S17cpp, false},
        {0, " ex_impressao_guia_transito_quenvar ", "", 57, 155, TLinhasPorPolegada::Oito, TFonteTamanho::S20cpp, false},
        {0, "EX_IMPRESSAO_GUIA_TRANSITO_PEMBORATH", "", 44, 136, TLinhasPorPolegada::Seis, TFonteTamanho::S17cpp, false},
        {0, "ex_impressao_guia_transito_xandoril", "", 63, 140, TLinhasPorPolegada::Oito, TFonteTamanho::S17cpp, false},
        {1, "ex_impressao_guia_transito_kestrune", "ex_impressao_certificado_sanitario_halvistra", 51, 142,
         TLinhasPorPolegada::Seis, TFonteTamanho::S17cpp, true},
        {1, "", "outro", 44, 142, TLinhasPorPolegada::Seis, TFonteTamanho::S17cpp, false},
    };
    for (const Caso& c : casos) {
        // The layout routine is found by the name of the document's setting; the other setting
        // picks the geometry.
        erp.SetConfig({{"IMPRIME_GUIA_TRANSITO", c.guia}, {"IMPRIME_CERTIFICADO_INSPECAO", c.certificado}});
        // The name is trimmed before it is registered because the lookup also drops the blanks.
        // Registered as " ex_impressao_guia_transito_quenvar ", the routine would not be found.
        RegistraRotinaCertificado(Trim(c.tipo == 0 ? c.guia : c.certificado), RotinaQueAnota);
        Dialogo d = Novo();
        d->rgTipoDocumento->SetItemIndex(c.tipo);
        // Cleared for each case, so that the check below proves a call made in this round and not
        // one left over from the round before.
        g_visto = nullptr;
        d->B_VisualizaClick(d->B_Visualiza);
        // Unregistered before the ASSERT, which would leave the test at once on failure. TearDown
        // does not know these names, so a routine left behind would reach later tests.
        RegistraRotinaCertificado(Trim(c.tipo == 0 ? c.guia : c.certificado), nullptr);
        ASSERT_EQ(g_visto, d.get()) << c.guia << c.certificado;
        EXPECT_EQ(d->RDprint1->TamanhoQteLinhas, c.linhas) << c.guia << c.certificado;
        EXPECT_EQ(d->RDprint1->TamanhoQteColunas, c.colunas) << c.guia << c.certificado;
        EXPECT_EQ(d->RDprint1->TamanhoQteLPP, c.lpp) << c.guia << c.certificado;
        EXPECT_EQ(d->RDprint1->FonteTamanhoPadrao, c.cpp) << c.guia << c.certificado;
        // Compares two booleans, so it fails both when the column is missing where expected and
        // when it appears in a query that should not have it.
        EXPECT_EQ(g_sql.find("CODIGO_PRODUTO_SIF") != std::string::npos, c.wensil) << c.guia;
        EXPECT_TRUE(d->RDprint1->Visualizado());
        // The job was open inside the routine and must be closed again by the time the handler
        // returns.
        EXPECT_FALSE(d->RDprint1->Aberto());
    }
}

TEST_F(Certificado, QuarnestaTotalsBlockOnTheForm) {
    RegistraRotinaCertificado("ex_impressao_guia_transito_quarnesta", RotinaQuarnesta);
    erp.SetConfig({{"IMPRIME_GUIA_TRANSITO", "ex_impressao_guia_transito_quarnesta"}});
    Dialogo d = Novo();
    d->rgTipoDocumento->SetItemIndex(0);
    d->edMeioTransporte->SetText("CAMINHAO");
    d->edNumeroLacre->SetText("L-77");
    // The sender decides between the two outcomes of the shared handler: B_Imprime prints,
    // B_Visualiza previews. That is why Visualizado is false here and true in the geometry test.
    d->B_VisualizaClick(d->B_Imprime);
    EXPECT_FALSE(d->RDprint1->Visualizado());
    // ASSERT rather than EXPECT, because the next line indexes the first page and would read past
    // the end of an empty list.
    ASSERT_EQ(d->RDprint1->Paginas().size(), 1u);
    const TPaginaRD& p = d->RDprint1->Paginas()[0];
    // Trecho takes the line, the column and the length, with columns counted from 1. Moving a
    // field of the block by one column breaks these checks, which matters for a layout printed on
    // fixed positions.
    EXPECT_EQ(p.Trecho(24, 25, 4), "4512");
    EXPECT_EQ(p.Trecho(24, 55, 1), "2");
    // Numbers are right-aligned in a fixed width with a point for thousands and a comma for
    // decimals: 1234.5 becomes the nine characters 1.234,500 after six blanks, and 12 becomes
    // 12,00 after five blanks in a width of ten.
    EXPECT_EQ(p.Trecho(24, 71, 15), "      1.234,500");
    EXPECT_EQ(p.Trecho(24, 89, 10), "     12,00");
    EXPECT_EQ(p.Trecho(24, 107, 7), "0 GRAUS");
    EXPECT_EQ(p.Trecho(27, 28, 10), "Pelotas - ");
    // The client's own name is printed because the routine's call to VerificaDiversos found the
    // consignee and destination equal to those of the row.
    EXPECT_EQ(p.Trecho(28, 90, 15), "Mercado Central");
    EXPECT_EQ(p.Trecho(29, 36, 16), "PLANTA 1- S.I.F ");
    EXPECT_EQ(p.Trecho(30, 27, 8), "CAMINHAO");  // no company data: the means of transport alone
    EXPECT_EQ(p.Trecho(30, 87, 9), "Bage - RS");
    EXPECT_EQ(p.Trecho(31, 89, 4), "L-77");
    // The four copies set in the parameters, filled up with a zero to two digits.
    EXPECT_EQ(p.Trecho(32, 78, 2), "04");
    // Place and date: the emission date in this layout, in the normal font.
    EXPECT_EQ(p.Trecho(35, 28, 25), "                 Pelotas,");
    EXPECT_EQ(p.Trecho(35, 73, 2), "05");
    EXPECT_EQ(Trim(p.Trecho(35, 96, 10)), NomeMes(3));
    EXPECT_EQ(p.Trecho(35, 121, 4), "2026");
    EXPECT_EQ(p.MarcasLinha(35).substr(72, 2), "..");
    EXPECT_EQ(p.MarcasLinha(24).substr(24, 4), "DDDD");
    EXPECT_TRUE(std::filesystem::exists(saida));
}

TEST_F(Certificado, OneDialogPerSelectedDocument) {
    TQuery sel;
    sel.DatabaseName = "Data_Base";
    // The selection has no note number, so the routine must look it up by the key. Note 90 exists
    // and yields 4512; note 91 has no row and yields 0, and its dialog is still shown.
    sel.SQL.SetText("SELECT 90 SEQUENCIAL_NOTA, 1 CODIGO_EMPRESA, 'Pelotas - RS' CIDADE, 'FRIGORIFICO' NOME_EMPRESA "
                    "FROM DUAL UNION ALL SELECT 91, 1, 'Bage - RS', 'FILIAL' FROM DUAL");
    sel.Open();
    std::vector<std::string> vistos;
    // One modal expectation is queued per selected row before the call. Each handler notes what
    // its dialog was given and then cancels it, so nothing is printed. City and company name come
    // from the selection and not from the EMPRESA row, as the second entry, Bage - RS and FILIAL,
    // shows.
    for (int i = 0; i < 2; ++i)
        ui.ExpectModal<TF_Rel_Nota_Avulsa_Certificado_Inspecao>([&](TF_Rel_Nota_Avulsa_Certificado_Inspecao& d) {
            EXPECT_EQ(F_Rel_Nota_Avulsa_Certificado_Inspecao, &d);
            vistos.push_back(FormatFloat("0", d.SequencialNotaSaida) + "/" + FormatFloat("0", d.NotaSaida) + " " +
                             d.CidadeEmpresa + " " + d.NomeEmpresa + " " + d.edSerie->Text());
            d.SetModalResult(mrCancel);
        });
    ImprimeCertificadosSelecao(sel);
    EXPECT_EQ(vistos, (std::vector<std::string>{"90/4512 Pelotas - RS FRIGORIFICO 2", "91/0 Bage - RS FILIAL 2"}));
    // The global pointer names the current dialog while it is shown and must be null afterwards,
    // or later code could follow it to a destroyed form.
    EXPECT_EQ(F_Rel_Nota_Avulsa_Certificado_Inspecao, nullptr);
}

TEST_F(Certificado, HelpersOfTheLayoutRoutines) {
    Dialogo d = Novo();
    // Each line-break character becomes one blank, so the length stays the same: a CR LF pair
    // turns into two blanks and the closing CR into a trailing one.
    EXPECT_EQ(TF_Rel_Nota_Avulsa_Certificado_Inspecao::RemoveChar("a\r\nb\nc\r"), "a  b c ");
    // Despite its name, the parameter takes the note's key, 90, and not the printed number 4512.
    d->Q_Relatorio->ParamByName("NOTA_SAIDA")->SetAsFloat(90);
    d->Q_Relatorio->Open();
    EXPECT_EQ(d->Q_Relatorio->FieldByName("NATUREZA_VOLUME")->AsString(), "CX");
    EXPECT_DOUBLE_EQ(d->Q_Relatorio->FieldByName("PESO")->AsFloat(), 25.5);
    // The document counts as mixed only when the consignee and the destination both differ from
    // the row. The first two rows change one of them each and must stay false.
    struct Caso {
        const char *consignatario, *destino;
        bool diversos;
    } casos[] = {{"Outro", "Bage - RS", false}, {"Mercado Central", "Outra", false}, {"Outro", "Outra", true}};
    for (const Caso& c : casos) {
        // Without this reset the decision of the first case would stand, and the other cases would
        // test nothing.
        d->ChecouDiversos = false;
        d->Consignatario_Ini = c.consignatario;
        d->Destino_Ini = c.destino;
        d->VerificaDiversos();
        EXPECT_EQ(d->ImprimeDiversos, c.diversos) << c.consignatario << c.destino;
    }
    // Decided once per dialog.
    d->Consignatario_Ini = d->Destino_Ini = "";
    d->VerificaDiversos();
    EXPECT_TRUE(d->ImprimeDiversos);
    EXPECT_EQ(d->VerificaProdutoComestivelNaoComestivel(), 1);
}

// The printer's name picks its model by the first key it holds; a job to a queue takes the
// queue's model.
TEST_F(Certificado, ThePrinterNamePicksTheModel) {
    using M = TModeloImpressoraRD;
    // The order of the keys inside the lookup matters when a name holds more than one: "hp
    // officejet" must give Grafico and not HP, which also shows that letter case is ignored. Port
    // names count as well: USB001 gives Grafico and LPT1 gives Epson.
    const std::pair<const char*, M> casos[] = {
        {"Impressora Grafico", M::Grafico}, {"hp officejet", M::Grafico}, {"DeskJet 3050", M::Grafico},
        {"LaserJet Pro", M::Grafico},       {"InkJet", M::Grafico},       {"Stylus C92", M::Grafico},
        {"Zebra EPL", M::Grafico},          {"USB001", M::Grafico},       {"EPSON LX-300+", M::Epson},
        {"Generico Texto", M::Epson},       {"LX-810", M::Epson},         {"FX-2170", M::Epson},
        {"FX-1170", M::Epson},              {"LQ-1170", M::Epson},        {"LQ-2170", M::Epson},
        {"Okidata 320", M::Epson},          {"Rima XT", M::Rima},         {"Emilia PC", M::Rima},
        {"Kyocera PCL6", M::HP},            {"Daruma DR700", M::Bobina40}, {"Sigtron", M::Bobina40},
        {"Sweda SI-300", M::Bobina40},      {"Bematech MP-4200", M::Bobina40}, {"LPT1", M::Epson},
    };
    for (const auto& [nome, modelo] : casos) EXPECT_EQ(ModeloImpressoraRD(nome), modelo) << nome;
    RegistraRotinaCertificado("ex_teste", RotinaQueAnota);
    erp.SetConfig({{"IMPRIME_GUIA_TRANSITO", "ex_teste"}});
    Dialogo d = Novo();
    d->rgTipoDocumento->SetItemIndex(0);
    // Replaces the text file set by Novo. The empty handler on the next line receives the job, so
    // the test needs no such queue on the machine, while the queue name still goes through the
    // model lookup.
    d->RDprint1->SetSaida("cups:Bematech_MP4200");
    d->RDprint1->OnEnviaFila = [](const std::string&, int, const std::string&) {};
    d->B_VisualizaClick(d->B_Imprime);
    RegistraRotinaCertificado("ex_teste", nullptr);
    EXPECT_EQ(d->ModeloImpressora, M::Bobina40);
}

}  // namespace
