// The in-process screen's trip tab: the trips' CT-e with the first trip's manifests, the
// manifests following the trip of the current row, the buttons following the ticked CT-e, the
// actions working on the trip grid's selection, the load screen bringing its trip CT-e and
// manifests along, the empty trip list's warning, and the loose-CT-e grid's ticks and the
// selection bar on both CT-e grids.

#include "src/edoc/U_eDoc_Nativo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "tests/src/edoc/NativoTeste.h"
#include "tests/support/ErpDb.h"

namespace {

namespace user = vs::ui::user;

// Passes the group name "viagem", where the general screen's suite passes "edoc", so the two
// suites ask for their home, config and tmp folders under different groups.
std::string Pasta(const std::string& nome) { return vs::test::PastaNativo("viagem", nome); }

// Walks the dataset from its first row to the end and returns one column in the dataset's own
// order, so comparing the result with a vector checks order as well as content. The cursor is
// moved and not put back: a field read afterwards is read from where the walk stopped.
std::vector<int> Ids(TQuery* q, const char* campo) {
    std::vector<int> r;
    for (q->First(); !q->Eof(); q->Next()) r.push_back(q->FieldByName(campo)->AsInteger());
    return r;
}

// Googletest builds a new instance for each test, so the database, session and screen data start
// afresh. The tests add their trips and documents through the helpers below, open the screen with
// Tela() and call one of its gerenciar entries.
class NativoViagem : public vs::ui::UiTest {
protected:
    // The order of these three members matters: they are destroyed in reverse, so db, which holds
    // a plain pointer to the session, goes before the session, and the session before the database
    // it is connected to.
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;

    void SetUp() override {
        UiTest::SetUp();
        // The third argument makes setenv replace values inherited from whoever runs the tests.
        // All three are set before a screen exists, so paths taken from them during its creation
        // already point to the test folders.
        setenv("VELMORRA_HOME", Pasta("home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", Pasta("config").c_str(), 1);
        setenv("TMPDIR", Pasta("tmp").c_str(), 1);
        // Replaces the printer list with an empty one, so the result does not depend on the
        // printers installed on the machine.
        TF_eDoc_Nativo::ListaImpressoras = [] { return std::vector<std::string>{}; };
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORIFICO VELMORRA"}, {"UF", "SP"},
                                         {"CGC", "12.345.678/0001-99"}});
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "N"}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 0}});
        // Entity 50 is the issuer that Viagem() and CTe() write into their rows.
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 50}, {"NOME", "TRANSPORTES"}, {"CPF_CNPJ", "12.345.678/0001-99"}});
        erp.Insert("KODRU_FIS.CATEGORIA_CTE", {{"ID_CATEGORIA_CTE", 1}, {"DOCUMENTO_MANUAL", 0}});
        // Category 2 marks a document as manual and issued outside the system. Tests pass it as
        // categoria for a paper CT, while CTe() defaults to category 1.
        erp.Insert("KODRU_FIS.CATEGORIA_CTE",
                   {{"ID_CATEGORIA_CTE", 2}, {"DOCUMENTO_MANUAL", 1}, {"DOCUMENTO_EMITIDO_FORA_SISTEMA", 1}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        // Hands over a raw pointer and no ownership; the unique_ptr keeps the session alive for
        // the whole test.
        db.SetHandle(session.get());
        RegistraEDocNativo();
    }
    void TearDown() override {
        // The hook is static and outlives the fixture, so it is cleared here or the next suite in
        // the same process would inherit it.
        TF_eDoc_Nativo::ListaImpressoras = nullptr;
        UiTest::TearDown();
        unsetenv("VELMORRA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("TMPDIR");
    }
    // The cast also checks that the factory hands back the in-process screen, which is why
    // RegistraEDocNativo() runs first in SetUp. An ASSERT cannot be used in a function that
    // returns a value, so a wrong type is reported and null is returned.
    TF_eDoc_Nativo* Tela() {
        auto* t = dynamic_cast<TF_eDoc_Nativo*>(CriaGerenciadorEdoc(0, 1));
        EXPECT_NE(t, nullptr);
        return t;
    }
    // A trip with one order; its CT-e are added with CTe().
    void Viagem(int viagem, int pedido, int notaSaida = 0) {
        erp.Insert("KODRU_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", viagem}, {"ID_EMITENTE", 50}});
        // A notaSaida of 0 is stored as null, not as the number zero, leaving the order without an
        // exit note. The load test passes 101 to tie the order to the load's invoice.
        erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", pedido}, {"ID_CTE_VIAGEM", viagem},
                                                   {"SEQUENCIAL_NOTA_SAIDA", notaSaida ? Variant(notaSaida) : Variant()}});
    }
    // A CT-e reaches its trip through the order, not directly: after Viagem(5, 3), CTe(1, 7, 3,
    // "D") belongs to trip 5 because order 3 does. A loose CT-e is made with pedido 0, which no
    // trip order in these tests uses.
    void CTe(int id, int numero, int pedido, const std::string& situacao, const std::string& especie = "CTe",
             int categoria = 1, const std::string& serie = "1") {
        erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", numero}, {"SERIE", serie},
                                     {"ESPECIE", especie}, {"SITUACAO", situacao}, {"FECHADO", 1},
                                     {"ID_CATEGORIA_CTE", categoria}, {"ID_ENTIDADE_EMITENTE", 50},
                                     {"ID_CTE_VIAGEM_PEDIDO", pedido}});
    }
    // A manifest hangs on a load or on a trip. Zero for either one becomes null, so MDFe(13, 42,
    // 0, 0) belongs to neither, and MDFe(11, 40, 70, 0) belongs to load 70 alone.
    void MDFe(int id, int numero, int romaneio, int viagem) {
        erp.Insert("KODRU_FIS.MDFE", {{"ID_MDFE", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_MDFE", numero}, {"SERIE", "1"},
                                      {"SITUACAO_MDFE", "D"}, {"SITUACAO_FECHAMENTO", "F"},
                                      {"SEQUENCIAL_ROMANEIO", romaneio ? Variant(romaneio) : Variant()},
                                      {"ID_CTE_VIAGEM", viagem ? Variant(viagem) : Variant()}});
    }
    // Counts what is left in key list 14, which the tests fill before an entry is called. They
    // expect 0 once it returns, so nothing is carried over to the next use of the list.
    static int Chave14(vs::test::ErpDb& e) {
        return e.Value("SELECT COUNT(*) FROM KODRU.CLAUSULA_IN WHERE CHAVE = 14").AsInteger();
    }
};

TEST_F(NativoViagem, TheTripListOpensWithItsCTeAndTheManifestsFollowTheTripOfTheRow) {
    Viagem(5, 3);
    CTe(2, 9, 3, "A", "CT", 2);  // a paper CT issued outside the system
    CTe(1, 7, 3, "D");
    Viagem(6, 4);
    CTe(3, 8, 4, "D");
    MDFe(11, 40, 0, 6);
    MDFe(12, 41, 0, 5);
    MDFe(13, 42, 0, 0);  // of neither trip
    // Both trips go into the list before the entry is called, so their CT-e share one grid while
    // the manifests have to be narrowed down to one trip at a time.
    InsereClausulaIn(14, Variant(5));
    InsereClausulaIn(14, Variant(6));
    TF_eDoc_Nativo* t = Tela();
    // The lambda is queued here and runs inside gerenciarViagem() further down, while the screen
    // is open. The click on B_Sair at its end closes the screen and lets that call return.
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        EXPECT_TRUE(f.TabSheetViagem->TabVisible());
        EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheetViagem);
        for (TTabSheet* a : {f.TabSheetNFe, f.TabSheetCTe, f.TabSheetRomaneio, f.TabSheetOrdemCompra}) EXPECT_FALSE(a->TabVisible());
        EXPECT_EQ(f.LblDanfeDacte->Caption(), "DACTE");
        EXPECT_TRUE(f.btnDocumentos->Visible());
        EXPECT_TRUE(f.Panel4->Visible());
        EXPECT_FALSE(f.btnComprovante->Visible());
        EXPECT_FALSE(f.btnTermoCompromisso->Visible());
        EXPECT_FALSE(f.BtnCertificados->Visible());
        // the first row's trip brings its manifests, not ticked
        EXPECT_TRUE(f.TabSheetMDFe->TabVisible());
        EXPECT_EQ(Ids(f.Q_MDFe, "ID_MDFE"), std::vector<int>{12});
        EXPECT_EQ(f.Q_MDFe->FieldByName("SEL")->AsInteger(), 0);
        // moving to a CT-e of the other trip, and back
        user::ClickCell(f.cxGridDBTViagem, 2, 1);
        // Row 2 is CT-e 3, whose order 4 belongs to trip 6. The click goes to column 1 because a
        // click in column 0 changes the row's tick, which would upset the selection checked
        // further down.
        EXPECT_EQ(f.v_sequencial_viagem_selecionada, 6);
        EXPECT_EQ(Ids(f.Q_MDFe, "ID_MDFE"), std::vector<int>{11});
        user::ClickCell(f.cxGridDBTViagem, 0, 1);
        EXPECT_EQ(Ids(f.Q_MDFe, "ID_MDFE"), std::vector<int>{12});
        EXPECT_EQ(f.cxGridDBTViagem->RowCount(), 3);
        // The order 2, 1, 3 follows neither the ids nor the document numbers (9, 7, 8). The row
        // indexes used in the clicks depend on it.
        EXPECT_EQ(Ids(f.Q_Viagem, "ID_CTE"), (std::vector<int>{2, 1, 3}));
        EXPECT_EQ(f.datasetDocumentoAtual(), f.Q_Viagem);
        EXPECT_EQ(f.empresaAtual(), 1);
        // the trip's CT-e in typing come ticked: they are what the actions take
        EXPECT_EQ(Ids(f.selecionarCTe(), "ID_CTE"), (std::vector<int>{1, 3}));
        // changing the page hides the driver button
        f.btnInserirCondutor->SetVisible(true);
        user::SelectPage(f.PageControl1, f.TabSheetMDFe);
        // The button was forced visible just before, so it can be hidden here only by the change
        // of page.
        EXPECT_FALSE(f.btnInserirCondutor->Visible());
        EXPECT_TRUE(f.abaMDFeAtiva());
        user::SelectPage(f.PageControl1, f.TabSheetViagem);
        EXPECT_TRUE(f.abaCTeAtiva());
        // the trip tab has its own endorsement button; CT-e without an insurer are left alone
        EXPECT_EQ(f.btnAverbarSeguro->Caption(), "Averbar Seguro");
        user::Click(f.btnAverbarSeguro);
        ASSERT_EQ(f.RichProgresso->Lines()->Count(), 1);
        EXPECT_EQ(f.RichProgresso->Lines()->Strings(0), "Iniciando processo de Averbação Seguro CTe...");
        user::Click(f.B_Sair);
    });
    t->gerenciarViagem();
    EXPECT_EQ(Chave14(erp), 0);
}

// All the documents belong to trip 5, so the ticks are what changes from step to step. The rows
// stand as in the previous test: 0 is the paper CT (id 2), 1 and 2 are CT-e 1 and 3, which start
// ticked.
TEST_F(NativoViagem, TheTripGridsTicksDecideTheButtonsAndTheActionsRefuseWhatIsNotTheirs) {
    Viagem(5, 3);
    CTe(2, 9, 3, "A", "CT", 2);
    CTe(1, 7, 3, "D");
    CTe(3, 8, 3, "D");
    InsereClausulaIn(14, Variant(5));
    TF_eDoc_Nativo* t = Tela();
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        // CT-e in typing cannot be resolved
        ui.ExpectMessage("Atenção! Somente é permitido resolver CTe em Processamento!\rUtilize o botão enviar caso "
                         "tenha CTe em Digitação.")
            .Type(mtWarning);
        user::Click(f.btnResolve);
        // The refusal comes after the selection was loaded: the query already holds the two ticked
        // CT-e.
        EXPECT_EQ(f.Q_CTeSelecionado->RecordCount(), 2);
        // the paper CT ticked last: print and preview, and cancel for one issued outside
        user::ClickCell(f.cxGridDBTViagem, 0, 0);
        // The paper CT comes out after 1 and 3. With it in the selection the buttons are those of
        // a paper CT, although two CT-e in typing are still ticked.
        EXPECT_EQ(Ids(f.Q_CTeSelecionado, "ID_CTE"), (std::vector<int>{1, 3, 2}));
        EXPECT_TRUE(f.btnImprime->Enabled());
        EXPECT_TRUE(f.btnPreview->Enabled());
        EXPECT_TRUE(f.btnCancela->Enabled());
        EXPECT_FALSE(f.btnEnvia->Enabled());
        EXPECT_FALSE(f.btnExporta->Enabled());
        EXPECT_FALSE(f.btnTermoCompromisso->Visible());
        // untick it: a CT-e decides again
        user::ClickCell(f.cxGridDBTViagem, 0, 0);
        EXPECT_TRUE(f.btnEnvia->Enabled());
        EXPECT_TRUE(f.btnDocumentos->Enabled());
        // nothing ticked: every action button off
        user::ClickCell(f.cxGridDBTViagem, 1, 0);
        user::ClickCell(f.cxGridDBTViagem, 2, 0);
        EXPECT_FALSE(f.btnEnvia->Enabled());
        EXPECT_FALSE(f.btnImprime->Enabled());
        EXPECT_FALSE(f.btnCancela->Enabled());
        user::Click(f.B_Sair);
    });
    t->gerenciarViagem();
}

// Two CT-e of one number in two series: the bar reaches each one by its own id.
TEST_F(NativoViagem, TheSelectionBarWorksOnTheTripGridByKey) {
    Viagem(5, 3);
    CTe(1, 7, 3, "D", "CTe", 1, "1");
    // An authorised CT-e starts unticked and the one in typing starts ticked, so a single
    // inversion has to work both ways: {1} becomes {2}.
    CTe(2, 7, 3, "A", "CTe", 1, "2");
    InsereClausulaIn(14, Variant(5));
    TF_eDoc_Nativo* t = Tela();
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        EXPECT_EQ(Ids(f.selecionarCTe(), "ID_CTE"), std::vector<int>{1});
        user::Click(f.b_InverterSelecao);
        EXPECT_EQ(Ids(f.selecionarCTe(), "ID_CTE"), std::vector<int>{2});
        user::Click(f.b_SelecionarTodos);
        EXPECT_EQ(Ids(f.selecionarCTe(), "ID_CTE"), (std::vector<int>{1, 2}));
        user::Click(f.b_DesmarcarTodos);
        // With nothing ticked the result is an empty dataset, not null, so callers can ask it for
        // IsEmpty().
        EXPECT_TRUE(f.selecionarCTe()->IsEmpty());
        user::Click(f.B_Sair);
    });
    t->gerenciarViagem();
}

TEST_F(NativoViagem, TheLooseCTeGridsTicksDecideTheButtonsAndTheBarActsOnIt) {
    CTe(1, 7, 0, "D");
    CTe(2, 8, 0, "A", "CT", 2);
    // Number 7 again, in series 2, so CT-e 1 and 3 can be told apart by id but not by number.
    // Sorted by number the rows are 7, 7, 8, which puts the paper CT in row 2.
    CTe(3, 7, 0, "D", "CTe", 1, "2");
    // List 15 takes the ids of the CT-e themselves, where list 14 takes trips or loads.
    for (int id : {1, 2, 3}) InsereClausulaIn(15, Variant(id));
    TF_eDoc_Nativo* t = Tela();
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        // Unlike the trip grid, this one starts with every row ticked, the authorised paper CT
        // included.
        EXPECT_EQ(Ids(f.selecionarCTe(), "ID_CTE").size(), 3u);
        // the paper CT (last by number) unticked: a CT-e decides, every action on
        user::ClickCell(f.cxGridDBTCTeAvulso, 2, 0);
        EXPECT_EQ(Ids(f.Q_CTeSelecionado, "ID_CTE").size(), 2u);
        EXPECT_TRUE(f.btnEnvia->Enabled());
        // it ticked again: print, preview and cancel only
        user::ClickCell(f.cxGridDBTCTeAvulso, 2, 0);
        EXPECT_TRUE(f.btnImprime->Enabled());
        EXPECT_TRUE(f.btnCancela->Enabled());
        EXPECT_FALSE(f.btnEnvia->Enabled());
        user::Click(f.b_DesmarcarTodos);
        EXPECT_TRUE(f.selecionarCTe()->IsEmpty());
        user::ClickCell(f.cxGridDBTCTeAvulso, 2, 0);
        EXPECT_EQ(Ids(f.Q_CTeSelecionado, "ID_CTE"), std::vector<int>{2});
        user::Click(f.b_InverterSelecao);
        std::vector<int> ids = Ids(f.selecionarCTe(), "ID_CTE");
        // Sorted first, so the check is about which rows are ticked and not about their order.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<int>{1, 3}));
        user::Click(f.b_SelecionarTodos);
        EXPECT_EQ(Ids(f.selecionarCTe(), "ID_CTE").size(), 3u);
        user::Click(f.B_Sair);
    });
    t->gerenciarCTe();
}

// The trip has an order but no CT-e, so the list is not empty and still yields no document. No
// modal is expected, since the warning takes the place of the screen, and the list must be cleared
// on this path too.
TEST_F(NativoViagem, AnEmptyTripListWarnsWithoutOwnAndClearsTheTrips) {
    Viagem(5, 3);
    InsereClausulaIn(14, Variant(5));
    TF_eDoc_Nativo* t = Tela();
    ui.ExpectMessage("Nenhum documento eletrônico a ser gerenciado").Type(mtWarning);
    t->gerenciarViagem();
    EXPECT_EQ(Chave14(erp), 0);
}

// The chain under test starts at load 77: its exit note 101 leads to order 3, then to trip 5 and
// CT-e 1. The manifests take another way, through the master load 70, to manifest 11.
TEST_F(NativoViagem, TheLoadScreenShowsTheLoadsTripCTeAndManifests) {
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 101}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", 1},
                                         {"SERIE", "1"}, {"SITUACAO", "D"}, {"FORMA_EMISSAO", 1}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 101}, {"ID_NOTA_FISCAL", 101}, {"CODIGO_EMPRESA", 1},
                                        {"SEQUENCIAL_ROMANEIO", 77}});
    // a transshipment load: its manifests are its master load's
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 77}, {"SEQUENCIAL_ROMANEIO_MESTRE", 70}});
    Viagem(5, 3, 101);
    CTe(1, 7, 3, "D");
    MDFe(11, 40, 70, 0);
    // A manifest on load 77 itself. It must stay out of the list, which shows that the master load
    // replaces the load's own number instead of being added to it.
    MDFe(12, 41, 77, 0);
    // The same list 14 as for trips, filled with a load this time: the entry that is called
    // decides how its numbers are read.
    InsereClausulaIn(14, Variant(77));
    TF_eDoc_Nativo* t = Tela();
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        EXPECT_TRUE(f.TabSheetRomaneio->TabVisible());
        EXPECT_TRUE(f.TabSheetViagem->TabVisible());
        EXPECT_TRUE(f.TabSheetMDFe->TabVisible());
        EXPECT_FALSE(f.TabSheetCTe->TabVisible());
        // Keeps the load that was asked for, 77, even though the manifests were found through 70.
        EXPECT_EQ(f.v_sequencial_romaneio_viagem, 77);
        EXPECT_EQ(Ids(f.Q_Viagem, "ID_CTE"), std::vector<int>{1});
        // the load's manifests come ticked
        EXPECT_EQ(Ids(f.Q_MDFe, "ID_MDFE"), std::vector<int>{11});
        EXPECT_EQ(f.Q_MDFe->FieldByName("SEL")->AsInteger(), 1);
        EXPECT_EQ(f.datasetDocumentoAtual(), f.Q_Romaneio);
        // on the trip page the actions take the load's trip CT-e
        user::SelectPage(f.PageControl1, f.TabSheetViagem);
        EXPECT_TRUE(f.abaCTeAtiva());
        EXPECT_EQ(Ids(f.selecionarCTe(), "ID_CTE"), std::vector<int>{1});
        user::Click(f.B_Sair);
    });
    t->gerenciarRomaneio();
}

}  // namespace
