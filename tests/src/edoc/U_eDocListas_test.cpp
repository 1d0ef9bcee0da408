// The manager-service screen's document lists: the selection bar by document id (two documents
// of one number stay apart), the 50-note question of the load list, the selected sets, the CT-e
// tick's buttons, the load screen's neighbour tabs and the entries of each set.

#include "src/edoc/U_eDoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"

namespace {

using vs::fakes::ManagerServiceFake;
namespace user = vs::ui::user;

// AsString gives empty text for a null column, so callers compare without a null check. The load
// list test relies on this when it expects "" as the bank of a note without titles.
std::string Txt(TDataSet* q, const char* campo) { return q->FieldByName(campo)->AsString(); }

// Walks the query from First to Eof, so the caller's cursor ends behind the last row. The ids keep
// the order of the rows, and the comparisons below check that order too; an empty query gives an
// empty vector.
std::vector<int> Ids(TQuery* q, const char* campo) {
    std::vector<int> r;
    for (q->First(); !q->Eof(); q->Next()) r.push_back(q->FieldByName(campo)->AsInteger());
    return r;
}

// Reads the displayed text of column 0, where a tick shows as "True" or "False". It looks at the
// grid and not at the dataset, so a test can check what the user sees apart from what the selected
// sets return.
std::vector<std::string> Sel(TcxGridTableView* v) {
    std::vector<std::string> r;
    for (int i = 0; i < v->RowCount(); ++i) r.push_back(v->CellText(i, 0));
    return r;
}

// Each test writes its rows through erp, puts the chosen ids into KODRU.CLAUSULA_IN with
// InsereClausulaIn (key 14 for loads, 15 for CT-e, 16 for manifests), creates a screen with Tela()
// and starts one of its gerenciar entries. The entry runs the modal itself, so ui.ExpectModal has
// to be registered before the call. The checks then run inside that lambda, which must end by
// clicking B_Sair to close the screen.
class EDocListas : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    // Members are destroyed in reverse order. db holds a raw pointer to this session, so it is
    // declared after it and goes first, and the session goes before the database object that made
    // it.
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    ManagerServiceFake manager;

    // The fake service starts first because its port is written into KODRU_NFE.PARAMETROS. The
    // session and db come after the parameter rows, and the registration of the screen comes last.
    void SetUp() override {
        UiTest::SetUp();
        manager.Start();
        // This company number is the same as that of entity 50, the issuer of the CT-e, and, in
        // digits only, the same as EMITENTE_CNPJ in the manifest rows. Change the three together.
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"TIPO_PESSOA", "J"}, {"CGC", "12.345.678/0001-99"},
                                         {"UF", "SP"}, {"CIDADE", "SAO PAULO"}});
        // Host and port lead the screen to the fake service on the local machine, and the
        // delimiter is the sign that parts the fields of its answers.
        erp.Insert("KODRU_NFE.PARAMETROS",
                   {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "M"}, {"EDOC_HOST", "127.0.0.1"}, {"EDOC_PORTA", manager.Port()},
                    {"EDOC_GRUPO", "FRIGO"}, {"EDOC_USUARIO", "edoc"}, {"EDOC_SENHA", "x"}, {"EDOC_DELIMITADOR", "|"},
                    {"EDOC_TEMPO_RESPOSTA", 5}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 50}, {"NOME", "TRANSPORTES"}, {"CPF_CNPJ", "12.345.678/0001-99"}});
        erp.Insert("KODRU_FIS.CATEGORIA_CTE", {{"ID_CATEGORIA_CTE", 1}, {"DOCUMENTO_MANUAL", 0}});
        // Category 2 is the manual document issued outside the system, used by the paper CT of the
        // button test. CTe() takes category 1 by default, which has no such mark.
        erp.Insert("KODRU_FIS.CATEGORIA_CTE", {{"ID_CATEGORIA_CTE", 2}, {"DOCUMENTO_MANUAL", 1}, {"DOCUMENTO_EMITIDO_FORA_SISTEMA", 1}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        // The handle is a plain pointer; the unique_ptr keeps the ownership of the session.
        db.SetHandle(session.get());
        // Each document kind gets its own mode answer, two key=value lines parted by CRLF, and a
        // certificate expiry in 2099, which is in date on whatever day the tests run until then.
        for (const char* k : {"nfe", "cte", "mdfe", "nfse"}) {
            manager.Responde(std::string("/ManagerAPIWeb/") + k + "/modo", {"ModoOperacao=Normal\r\nNumeroAutomatico=0"});
            manager.Responde(std::string("/ManagerAPIWeb/") + k + "/modo?GETVENCIMENTOCERTIFICADO", {"31/12/2099 00:00:00"});
        }
        RegistraEDoc();
    }
    // Undoes SetUp in reverse: the service stops before the base class takes the user interface
    // down.
    void TearDown() override {
        manager.Stop();
        UiTest::TearDown();
    }
    // The cast opens up the screen's own members and gives null if the factory makes another type.
    // Tests that open the screen twice mostly call this again, so that the second run starts from
    // a new object.
    TF_eDoc* Tela() { return dynamic_cast<TF_eDoc*>(CriaGerenciadorEdoc(0, 1)); }

    // Id and number are separate arguments so that two documents can share a number. The row is
    // neither put into the key 15 list nor tied to a trip; the test does one or the other itself.
    void CTe(int id, int numero, const std::string& serie, const std::string& situacao, const std::string& especie = "CTe",
             int categoria = 1) {
        erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", numero}, {"SERIE", serie},
                                     {"ESPECIE", especie}, {"SITUACAO", situacao}, {"FECHADO", 1},
                                     {"ID_CATEGORIA_CTE", categoria}, {"ID_ENTIDADE_EMITENTE", 50}});
    }
    // Writes the manifest table and the V_MDFE row that goes with it, both under the same id. A
    // romaneio of 0 becomes a null load, which leaves the manifest without a link to one.
    void MDFe(int id, int numero, const std::string& serie, int romaneio = 0) {
        erp.Insert("KODRU_FIS.MDFE", {{"ID_MDFE", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_MDFE", numero}, {"SERIE", serie},
                                      {"SITUACAO_MDFE", "D"}, {"SITUACAO_FECHAMENTO", "F"},
                                      {"SEQUENCIAL_ROMANEIO", romaneio ? Variant(romaneio) : Variant()}});
        erp.Insert("KODRU_FIS.V_MDFE", {{"ID_MDFE", id}, {"CODIGO_EMPRESA", 1}, {"EMITENTE_CNPJ", "12345678000199"}});
    }
    // Uses one id both for the fiscal note and for its sale, so NotaRomaneio(101, 1, 77, "D")
    // makes note 101 and SEQUENCIAL_NOTA_SAIDA 101 on load 77. The trip rows in later tests point
    // to the sale by that same number. A pedido of 0 is stored as null.
    void NotaRomaneio(int id, int numero, int romaneio, const std::string& situacao, int pedido = 0) {
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", numero},
                                             {"SERIE", "1"}, {"SITUACAO", situacao}, {"FORMA_EMISSAO", 1}});
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", id}, {"ID_NOTA_FISCAL", id},
                                            {"SEQUENCIAL_ROMANEIO", romaneio},
                                            {"SEQUENCIAL_PEDIDO", pedido ? Variant(pedido) : Variant()}});
    }
};

// Two documents of one number in another series: the bar reaches each one by its own id.
TEST_F(EDocListas, SelectionBarFindsRowsByIdNotByDocumentNumber) {
    // The state sets the starting tick: the CT-e in 'D' opens ticked and the one in 'A' does not,
    // hence "True", "False" below.
    CTe(1, 7, "1", "D");
    CTe(2, 7, "2", "A");
    InsereClausulaIn(15, Variant(1));
    InsereClausulaIn(15, Variant(2));
    MDFe(11, 5, "1");
    MDFe(12, 5, "2");
    InsereClausulaIn(16, Variant(11));
    InsereClausulaIn(16, Variant(12));
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        EXPECT_EQ(Sel(f.cxGridDBTCTeAvulso), (std::vector<std::string>{"True", "False"}));
        // Inverting must turn 1 off and 2 on. A lookup by the shared number 7 could not tell the
        // two rows apart, and one of them would keep its old tick.
        user::Click(f.b_InverterSelecao);
        EXPECT_EQ(Sel(f.cxGridDBTCTeAvulso), (std::vector<std::string>{"False", "True"}));
        EXPECT_EQ(Ids(f.selecionarCTe(), "ID_CTE"), std::vector<int>{2});
        user::Click(f.b_SelecionarTodos);
        EXPECT_EQ(Ids(f.selecionarCTe(), "ID_CTE"), (std::vector<int>{1, 2}));
        user::Click(f.b_DesmarcarTodos);
        EXPECT_TRUE(f.selecionarCTe()->IsEmpty());
        user::Click(f.B_Sair);
    });
    t->gerenciarCTe();

    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        EXPECT_EQ(f.LblDanfeDacte->Caption(), "DAMDFE");
        EXPECT_TRUE(f.btnEncerra->Visible());
        user::Click(f.b_DesmarcarTodos);
        EXPECT_TRUE(f.selecionarMDFe()->IsEmpty());
        // Row 1, column 0 is the tick cell of manifest 12. After everything was cleared, the click
        // must tick that one alone, although manifest 11 has number 5 as well.
        user::ClickCell(f.cxGridDBTVMDFe, 1, 0);
        EXPECT_EQ(Ids(f.selecionarMDFe(), "ID_MDFE"), std::vector<int>{12});
        user::Click(f.b_InverterSelecao);
        EXPECT_EQ(Ids(f.selecionarMDFe(), "ID_MDFE"), std::vector<int>{11});
        // the NF-e pages' sets stay empty on the MDF-e page
        EXPECT_TRUE(f.selecionarNFe()->IsEmpty());
        user::Click(f.B_Sair);
    });
    // A new screen opens the manifest page, so no tick or page from the CT-e run carries over.
    Tela()->gerenciarMDFe();
}

// Load 77 gets 52 notes, of which 51 are listed. Of those, 50 start ticked, so the question comes
// from selecting the 51 rows and not from the ticks already there.
TEST_F(EDocListas, SelectAllOnMoreThanFiftyLoadNotesAsksForTheFirstFifty) {
    // Order 900 is a redelivery with a finished control row that names load 77, which is what lets
    // its note into the list.
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 900}, {"REENTREGA", 1}});
    erp.Insert("KODRU_VEN.CONTROLE_PEDIDO_ENTREGAS", {{"ID_CONTROLE_PEDIDO_ENTREGAS", 1}, {"SEQUENCIAL_PEDIDO", 900},
                                                      {"SITUACAO", "F"}, {"SEQUENCIAL_ROMANEIO_REENTREGA", 77}});
    // Makes notes 101 to 151 with numbers 1 to 51. Note 102 (i = 2) is authorised and so starts
    // unticked; note 101 (i = 1) belongs to the redelivery order 900.
    for (int i = 1; i <= 51; ++i) NotaRomaneio(100 + i, i, 77, i == 2 ? "A" : "D", i == 1 ? 900 : 0);
    // a redelivery order without its control row is not listed
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 901}, {"REENTREGA", 1}});
    NotaRomaneio(200, 99, 77, "D", 901);
    InsereClausulaIn(14, Variant(77));
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        EXPECT_EQ(f.DBTVRomaneio->RowCount(), 51);
        EXPECT_EQ(f.Q_Romaneio->FieldByName("REENTREGA")->AsString(), "Sim");
        // the SQL's ticks: all but the authorised one
        EXPECT_EQ(f.selecionarNFe()->RecordCount(), 50);
        // Of the ticked notes only 101 comes from a redelivery order.
        EXPECT_EQ(f.V_QtdeReentradaSelecionado, 1);
        // Yes takes the first 50 rows of the list whatever their state: ids 101 to 150, with the
        // authorised 102 among them and 151 left out.
        ui.ExpectMessage("Deseja selecionar apenas as 50 primeiras NFe´s ?").Caption("Atenção").Answer(mrYes);
        user::Click(f.b_SelecionarTodos);
        std::vector<int> ids = Ids(f.selecionarNFe(), "ID_NOTA_FISCAL");
        // Stops here on a wrong count, because front() and back() on an empty vector are
        // undefined.
        ASSERT_EQ(ids.size(), 50u);
        EXPECT_EQ(ids.front(), 101);
        EXPECT_EQ(ids.back(), 150);
        // No does not cancel the selection; it ticks the whole list, 51 rows.
        ui.ExpectMessage("Deseja selecionar apenas as 50 primeiras NFe´s ?").Caption("Atenção").Answer(mrNo);
        user::Click(f.b_SelecionarTodos);
        EXPECT_EQ(f.selecionarNFe()->RecordCount(), 51);
        // unticking asks nothing
        user::Click(f.b_DesmarcarTodos);
        EXPECT_TRUE(f.selecionarNFe()->IsEmpty());
        user::Click(f.B_Sair);
    });
    t->gerenciarRomaneio();
    // the load entry clears its key list when it ends
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.CLAUSULA_IN WHERE CHAVE = 14").AsInteger(), 0);
}

// The load list names each note's billing kind (its titles' highest, else its order's) and bank,
// the duplicata mark of the order's kind, the redeliveries of the whole list and the orders
// sold to their own representative with a commission composed 'R'.
TEST_F(EDocListas, TheLoadListShowsBillingKindBankAndTheLoadsOrders) {
    erp.Insert("KODRU_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", 1}, {"DESCRICAO", "BOLETO"}, {"TIPO", "CO"}});
    erp.Insert("KODRU_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", 2}, {"DESCRICAO", "CARTEIRA"}, {"TIPO", "CA"}});
    erp.Insert("KODRU_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", 3}, {"DESCRICAO", "DEPOSITO"}, {"TIPO", "DE"}});
    erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 341}, {"NOME", "ITAU"}});
    // Customer 8 and representative 4 share entity 80, and the representative's commission type 5
    // is composed 'R'. With both on order 900, that order is the one counted in MARCHANT.
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 8}, {"ID_ENTIDADE", 80}});
    erp.Insert("KODRU_FIN.TIPO_COMISSAO", {{"ID_TIPO_COMISSAO", 5}, {"COMPOSICAO", "R"}});
    erp.Insert("KODRU_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", 4}, {"ID_ENTIDADE", 80}, {"ID_TIPO_COMISSAO", 5}});
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 900}, {"ID_ESPECIE_COBRANCA", 2}, {"SEQUENCIAL_ROMANEIO", 77},
                                    {"CODIGO_CLIENTE", 8}, {"CODIGO_REPRESENTANTE", 4}});
    // Order 901 names neither customer nor representative, so it adds nothing to MARCHANT.
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 901}, {"ID_ESPECIE_COBRANCA", 2}, {"SEQUENCIAL_ROMANEIO", 77}});
    NotaRomaneio(101, 1, 77, "D", 900);
    NotaRomaneio(102, 2, 77, "D", 901);
    // note 101's titles: kinds 1 and 3 at bank 341
    for (int t : {1, 3}) {
        // t serves both as the title's number and as its billing kind, so the titles are 1 of kind
        // BOLETO and 3 of kind DEPOSITO, each tied to sale 101 by the relation row.
        erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", t}, {"ID_ESPECIE_COBRANCA", t},
                                                {"CODIGO_BANCO", 341}});
        erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", t}, {"SEQUENCIAL_NOTA_SAIDA", 101}});
    }
    InsereClausulaIn(14, Variant(77));
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        TQuery* q = f.Q_Romaneio;
        q->First();
        // The titles' kinds are 1 and 3, and the highest wins: 3, DEPOSITO. The order's own kind 2
        // would have given CARTEIRA.
        EXPECT_EQ(Txt(q, "ESPECIE_COBRANCA"), "DEPOSITO");
        EXPECT_EQ(Txt(q, "BANCO"), "ITAU");
        EXPECT_EQ(Txt(q, "DUPLICATA"), "S");
        EXPECT_EQ(q->FieldByName("MARCHANT")->AsInteger(), 1);
        // Neither order has REENTREGA set, so the count for the whole list is 0.
        EXPECT_EQ(q->FieldByName("QTDE_REENTREGA")->AsInteger(), 0);
        q->Next();
        // Note 102 has no title, so its kind falls back to order 901's kind 2 and its bank stays
        // empty.
        EXPECT_EQ(Txt(q, "ESPECIE_COBRANCA"), "CARTEIRA");
        EXPECT_EQ(Txt(q, "BANCO"), "");
        user::Click(f.B_Sair);
    });
    t->gerenciarRomaneio();
}

// Both CT-e are authorised and so start unticked. Each click on column 0 flips one tick, and the
// button states are read after the clicks.
TEST_F(EDocListas, ATickedCTeDecidesTheButtonsByItsSpecies) {
    CTe(1, 7, "1", "A", "CTe");
    CTe(2, 8, "1", "A", "CT", 2);
    InsereClausulaIn(15, Variant(1));
    InsereClausulaIn(15, Variant(2));
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        user::ClickCell(f.cxGridDBTCTeAvulso, 0, 0);
        EXPECT_TRUE(f.btnEnvia->Enabled());
        EXPECT_TRUE(f.btnDocumentos->Enabled());
        // a paper CT issued outside the system: print, preview and cancel only
        user::ClickCell(f.cxGridDBTCTeAvulso, 1, 0);
        // Row 0 is still ticked here, so the narrower rights of the paper CT hold for the mixed
        // selection as well.
        EXPECT_TRUE(f.btnImprime->Enabled());
        EXPECT_TRUE(f.btnPreview->Enabled());
        EXPECT_TRUE(f.btnCancela->Enabled());
        EXPECT_FALSE(f.btnEnvia->Enabled());
        EXPECT_FALSE(f.btnExporta->Enabled());
        EXPECT_FALSE(f.btnTermoCompromisso->Visible());
        // These two clicks untick both rows. With nothing ticked, even print and cancel are off.
        user::ClickCell(f.cxGridDBTCTeAvulso, 0, 0);
        user::ClickCell(f.cxGridDBTCTeAvulso, 1, 0);
        EXPECT_FALSE(f.btnImprime->Enabled());
        EXPECT_FALSE(f.btnCancela->Enabled());
        user::Click(f.B_Sair);
    });
    t->gerenciarCTe();
}

// The CT-e is found through a chain: load 77, sale 101, trip order 3, and the CT-e's
// ID_CTE_VIAGEM_PEDIDO. The manifest hangs directly on the load by SEQUENCIAL_ROMANEIO.
TEST_F(EDocListas, TheLoadScreenShowsTheLoadsTripCTeAndMDFe) {
    NotaRomaneio(101, 1, 77, "D");
    erp.Insert("KODRU_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", 5}, {"ID_EMITENTE", 50}});
    erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", 3}, {"ID_CTE_VIAGEM", 5}, {"SEQUENCIAL_NOTA_SAIDA", 101}});
    CTe(1, 7, "1", "D");
    // CTe() takes no trip argument, so the link is set afterwards. The update has no WHERE and
    // relies on this being the single CT-e in the table.
    erp.Exec("UPDATE KODRU_FIS.CTE SET ID_CTE_VIAGEM_PEDIDO = 3");
    MDFe(11, 5, "1", 77);
    InsereClausulaIn(14, Variant(77));
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        EXPECT_TRUE(f.TabSheetRomaneio->TabVisible());
        EXPECT_TRUE(f.TabSheetViagem->TabVisible());
        EXPECT_TRUE(f.TabSheetMDFe->TabVisible());
        // The CT-e of a trip is shown on the trip page, and the page for loose CT-e stays hidden.
        EXPECT_FALSE(f.TabSheetCTe->TabVisible());
        EXPECT_EQ(f.cxGridDBTViagem->RowCount(), 1);
        EXPECT_EQ(f.cxGridDBTVMDFe->RowCount(), 1);
        EXPECT_EQ(f.datasetDocumentoAtual(), f.Q_Romaneio);
        // the trip page is a CT-e context; its set is the trip grid's
        f.PageControl1->SetActivePage(f.TabSheetViagem);
        // After a page change made from code the tests call this themselves; it sets the captions,
        // buttons and context checked next. A change through user::SelectPage, as in the last
        // test, needs no such call.
        f.ajustarTelaPorAba();
        EXPECT_TRUE(f.contextoCTeAtivo());
        EXPECT_EQ(f.LblDanfeDacte->Caption(), "DACTE");
        // The CT-e is in 'D', so it is in the set without a click.
        EXPECT_EQ(Ids(f.selecionarCTe(), "ID_CTE"), std::vector<int>{1});
        f.PageControl1->SetActivePage(f.TabSheetMDFe);
        f.ajustarTelaPorAba();
        EXPECT_TRUE(f.abaMDFeAtiva());
        // The button's place on the manifest page is checked in pixels, so a change of that layout
        // has to change this number too.
        EXPECT_EQ(f.btnImprime->Left(), 351);
        user::Click(f.B_Sair);
    });
    t->gerenciarRomaneio();
}

// The checks come in a fixed order: the user's permission, the state of the ticked CT-e, then the
// question. The test clears one obstacle at a time in the database while the screen stays open,
// and the next click must see the new value.
TEST_F(EDocListas, UndoingTheTripsInvoicingTakesTheMarkedCTeBackToTyping) {
    NotaRomaneio(101, 1, 77, "D");
    erp.Insert("KODRU_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", 5}, {"ID_EMITENTE", 50}});
    erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", 3}, {"ID_CTE_VIAGEM", 5}, {"SEQUENCIAL_NOTA_SAIDA", 101}});
    CTe(1, 7, "1", "A");
    erp.Exec("UPDATE KODRU_FIS.CTE SET ID_CTE_VIAGEM_PEDIDO = 3");
    // The employee is matched to the connected user by USERNAME, and starts without the
    // permission.
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 1}, {"USERNAME", erp.User()}, {"CTE_PERMITIR_FATURAR", 0}});
    InsereClausulaIn(14, Variant(77));
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        f.PageControl1->SetActivePage(f.TabSheetViagem);
        f.ajustarTelaPorAba();
        EXPECT_EQ(f.btnDesfazerFaturamentoCTe->Caption(), "Desfazer Manifestação");
        user::ClickCell(f.cxGridDBTViagem, 0, 0);  // an authorised CT-e is not ticked by default
        ui.ExpectMessage("O seu Usuário não tem Permissão para Manifestar um CTe (Cadastro de Funcionário aba \"Permissões\" "
                         "sub-aba \"CTe\". Por Favor Verifique!");
        user::Click(f.btnDesfazerFaturamentoCTe);
        erp.Exec("UPDATE KODRU_RH.FUNCIONARIO SET CTE_PERMITIR_FATURAR = 1");
        ui.ExpectMessage("Somente é permitido Desfazer o faturamento de CTe´s em digitaçao!");
        user::Click(f.btnDesfazerFaturamentoCTe);
        // a CT-e in typing passes
        erp.Exec("UPDATE KODRU_FIS.CTE SET SITUACAO = 'D'");
        // No ends the action without a further message, and the next click asks again from the
        // start.
        ui.ExpectMessage("Deseja desfazer o faturamento do(s) CTe(s) selecionado(s)?").Answer(mrNo);
        user::Click(f.btnDesfazerFaturamentoCTe);
        ui.ExpectMessage("Deseja desfazer o faturamento do(s) CTe(s) selecionado(s)?").Answer(mrYes);
        // One click raises both messages, so both are registered before it, in the order in which
        // they appear.
        ui.ExpectMessage("Processamento Concluído!").Type(mtInformation);
        user::Click(f.btnDesfazerFaturamentoCTe);
        // the trip tab has its own endorsement button; a CT-e without an insurer is left alone
        EXPECT_EQ(f.btnAverbarSeguro->Caption(), "Averbar Seguro");
        user::Click(f.btnAverbarSeguro);
        // The start line is the only one in the log: with no insurer, nothing more is reported.
        ASSERT_EQ(f.RichProgresso->Lines()->Count(), 1);
        EXPECT_EQ(f.RichProgresso->Lines()->Strings(0), "Iniciando processo de Averbação Seguro CTe...");
        user::Click(f.B_Sair);
    });
    t->gerenciarRomaneio();
    // The state has been 'D' since the update above; the undo must leave it there.
    EXPECT_EQ(erp.Value("SELECT SITUACAO FROM KODRU_FIS.CTE WHERE ID_CTE = 1").AsString(), "D");
}

// "Averbar Seguro" on the trip tab reopens the trip list, whose rows then show what the database
// holds, with the user's ticks back.
TEST_F(EDocListas, TheEndorsementOfTheTripTabRefreshesTheTripList) {
    NotaRomaneio(101, 1, 77, "A");
    erp.Insert("KODRU_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", 5}, {"ID_EMITENTE", 50}});
    erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", 3}, {"ID_CTE_VIAGEM", 5}, {"SEQUENCIAL_NOTA_SAIDA", 101}});
    CTe(1, 7, "1", "A");
    erp.Exec("UPDATE KODRU_FIS.CTE SET ID_CTE_VIAGEM_PEDIDO = 3");
    InsereClausulaIn(14, Variant(77));
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        f.PageControl1->SetActivePage(f.TabSheetViagem);
        f.ajustarTelaPorAba();
        user::ClickCell(f.cxGridDBTViagem, 0, 0);
        // The tick is held in the dataset's SEL field, so reopening the query would lose it unless
        // it is put back.
        ASSERT_EQ(f.Q_Viagem->FieldByName("SEL")->AsInteger(), 1);
        erp.Exec("UPDATE KODRU_FIS.CTE SET NUMERO_DOCUMENTO = 70 WHERE ID_CTE = 1");  // another station's change
        user::Click(f.btnAverbarSeguro);
        ASSERT_EQ(f.Q_Viagem->RecordCount(), 1);
        // The number 70 proves that the rows were read again. SEL at 1 proves that the tick was
        // restored, since an authorised CT-e comes unticked from a fresh read.
        EXPECT_EQ(f.Q_Viagem->FieldByName("NUMERO_DOCUMENTO")->AsInteger(), 70);
        EXPECT_EQ(f.Q_Viagem->FieldByName("SEL")->AsInteger(), 1);
        user::Click(f.B_Sair);
    });
    t->gerenciarRomaneio();
}

// Order 3 leads to settlement 6, which holds entry 40 (note 30) and slaughter lot 8. The lot is on
// tally 2, closed with 'F', and the lot's date is the tally's DATA_ABATE, 4 January 2026.
TEST_F(EDocListas, AClosedSlaughterTallyOrAPaymentGuideLocksTheOrdersCancellation) {
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 30}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", 30},
                                         {"SERIE", "1"}, {"SITUACAO", "A"}, {"FORMA_EMISSAO", 1}});
    erp.Insert("KODRU_NFE.VW_NFE2", {{"ID_NOTA_FISCAL", 30}, {"CODIGO_EMPRESA", 1}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 40}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 30}});
    erp.Insert("KODRU_PEC.ACERTO", {{"ID_ACERTO", 6}, {"ID_ORDEM_COMPRA_GADO", 3}, {"ENCERRADO", 1}});
    erp.Insert("KODRU_PEC.ACERTO_NOTA_FISCAL", {{"ID_ACERTO", 6}, {"SEQUENCIAL_NOTA_ENTRADA", 40}});
    erp.Insert("KODRU_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", 8}, {"ID_ORDEM_COMPRA_GADO", 3}, {"DATA", EncodeDate(2026, 1, 4)}});
    erp.Insert("KODRU_PEC.ACERTO_LOTE", {{"ID_ACERTO", 6}, {"ID_LOTE_ABATE", 8}});
    erp.Insert("KODRU_PCP.SIGSIF_APURACAO_ABATE", {{"ID_SIGSIF_APURACAO_ABATE", 2}, {"DATA_ABATE", EncodeDate(2026, 1, 4)},
                                                   {"FECHAMENTO_DATA", EncodeDate(2026, 1, 5)}, {"SITUACAO", "F"}});
    erp.Insert("KODRU_PCP.SIGSIF_APURACAO_ABATE_LOTE", {{"ID_SIGSIF_APURACAO_ABATE", 2}, {"ID_LOTE_ABATE", 8}});
    // Runs one refused cancellation on a new screen: marks the order's note, registers the
    // expected warning and calls cancelarFacade directly. The order's data must be set before each
    // call.
    auto cancela = [&](const std::string& aviso) {
        TF_eDoc* t = Tela();
        ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
            user::ClickCell(f.DBTVOrdemCompra, 0, 0);
            ui.ExpectMessage(aviso).Type(mtWarning);
            f.cancelarFacade();
            user::Click(f.B_Sair);
        });
        t->gerenciarOrdemCompra(3);
    };
    cancela("Atenção! Operação não permitida, Data de Abate está fechada na Apuração do Mapa de Abate SIGSIF. Caso seja "
            "necessário reabra a apuração.!");
    // the tally reopened; a payment guide the company asks for locks it instead
    erp.Exec("UPDATE KODRU_PCP.SIGSIF_APURACAO_ABATE SET SITUACAO = 'A'");
    erp.Insert("KODRU_PEC.PARAMETRO_ORDEM_COMPRA_GADO", {{"CODIGO_EMPRESA", 1}, {"INFORMAR_GUIA_RECOLHIMENTO", 1}});
    erp.Insert("KODRU_PEC.ORDEM_COMPRA_GUIA_REC_ICMS", {{"ID_ORDEM_COMPRA_GUIA_REC_ICMS", 1}, {"ID_ORDEM_COMPRA_GADO", 3},
                                                        {"NUMERO_GUIA", "GR-77"}});
    cancela("Atenção! Operação não permitida, Nota(s) de Entrada de Acerto selecionada(s) possui(em) Guia(s) de "
            "Recolhimento de ICMS vinculada(s). Deverá excluir todas as Guia Recolhimento ICMS Antes de prosseguir com "
            "o cancelamento.");
}

// An empty set ends its entry before the modal opens, so no ExpectModal is registered and one
// screen can serve the six calls. The trip entry's text has no "(Próprio)".
TEST_F(EDocListas, EmptySetsWarnAsEachEntrySays) {
    TF_eDoc* t = Tela();
    ui.ExpectMessage("Nenhum documento eletrônico (Próprio) a ser gerenciado").Type(mtWarning);
    t->gerenciarCTe();
    ui.ExpectMessage("Nenhum documento eletrônico (Próprio) a ser gerenciado");
    t->gerenciarMDFe();
    ui.ExpectMessage("Nenhum documento eletrônico a ser gerenciado");
    t->gerenciarViagem();
    ui.ExpectMessage("Nenhum documento eletrônico (Próprio) a ser gerenciado");
    t->gerenciarOrdemCompra(3);
    ui.ExpectMessage("Nenhum documento eletrônico (Próprio) a ser gerenciado");
    t->gerenciarNFSe(20);
    t->gerenciarRomaneio();  // an empty load list ends without a word
}

// Walks one selection through four cases: typing alone passes, typing with authorised is refused,
// adding a cancelled note passes, and no note at all is refused with another message.
TEST_F(EDocListas, ObservationsOnlyOfNotesInTyping) {
    NotaRomaneio(101, 1, 77, "D");
    NotaRomaneio(102, 2, 77, "A");
    NotaRomaneio(103, 3, 77, "C");
    InsereClausulaIn(14, Variant(77));
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        // Of the three notes just 101 is in 'D', so it alone starts ticked.
        TQuery* sel = f.selecionarNFe();
        EXPECT_EQ(sel->RecordCount(), 1);
        f.verificaSelecaoObservacoes(sel);  // one note in typing passes
        user::ClickCell(f.DBTVRomaneio, 1, 0);
        ui.ExpectMessage("Somente é permitido alterar observações de notas fiscais em digitaçao!");
        // A refusal shows its message and then throws EAbort, which stops the caller; a plain
        // return means that the selection passed.
        EXPECT_THROW(f.verificaSelecaoObservacoes(f.selecionarNFe()), EAbort);
        user::ClickCell(f.DBTVRomaneio, 2, 0);  // with a cancelled one it passes
        f.verificaSelecaoObservacoes(f.selecionarNFe());
        user::Click(f.b_DesmarcarTodos);
        ui.ExpectMessage("Selecione uma nota para prosseguir!");
        EXPECT_THROW(f.verificaSelecaoObservacoes(f.selecionarNFe()), EAbort);
        user::Click(f.B_Sair);
    });
    t->gerenciarRomaneio();
}

}  // namespace

namespace {

// The purchase-order list holds every note of the order's settlements: the producer invoices
// ("F", "P"; other kinds stay out), the return exit and entry notes, the cancelled exit and entry
// notes and the complements of the producer invoices (same number, series, supplier and company);
// a settlement still open shows only the notes settled at the authority.
TEST_F(EDocListas, ThePurchaseOrderListHoldsEveryNoteOfItsSettlements) {
    // The note's number equals its id here. The number that matters for complements is the one
    // given to entrada.
    auto nota = [&](int id, const char* situacao) {
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", id},
                                             {"SERIE", "1"}, {"SITUACAO", situacao}, {"FORMA_EMISSAO", 1}});
    };
    // seq is what the settlement tables refer to, numero is the supplier's invoice number, and
    // complemento is the number of the invoice being completed, null for a note that completes
    // none.
    auto entrada = [&](int seq, int id, int numero, int fornecedor, const Variant& complemento = Variant()) {
        erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", seq}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", id},
                                              {"NOTA_ENTRADA", numero}, {"SERIE", "1"}, {"CODIGO_FORNECEDOR", fornecedor},
                                              {"NOTA_COMPLEMENTO", complemento}});
    };
    auto saida = [&](int seq, int id) {
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", seq}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", id}});
    };
    // The settlement names its return notes by sequence: 520 is the exit note with id 20, and 430
    // the entry note with id 30.
    erp.Insert("KODRU_PEC.ACERTO", {{"ID_ACERTO", 6}, {"ID_ORDEM_COMPRA_GADO", 3}, {"ENCERRADO", 1},
                                    {"SEQ_NOTA_SAIDA_DEVOLUCAO", 520}, {"SEQ_NOTA_ENTRADA_DEVOLUCAO", 430}});
    // producer invoices of kinds F and P, and one of another kind
    for (auto [seq, id, tipo] : {std::tuple{400, 10, "F"}, {401, 11, "P"}, {402, 12, "X"}}) {
        nota(id, "D");
        // The numbers become 7010 for the F invoice, 7011 for P and 7012 for X; the complements
        // below refer to the first two.
        entrada(seq, id, 7000 + id, 90);
        erp.Insert("KODRU_PEC.ACERTO_NOTA_FISCAL", {{"ID_ACERTO", 6}, {"SEQUENCIAL_NOTA_ENTRADA", seq}, {"TIPO", tipo}});
    }
    nota(13, "D"), entrada(410, 13, 8000, 90, 7010);  // complement of the F invoice
    nota(14, "D"), entrada(411, 14, 8001, 91, 7010);  // same number, another supplier
    nota(15, "D"), entrada(412, 15, 8002, 90, 7011);  // complement of the P invoice
    nota(20, "A"), saida(520, 20);                    // return exit note
    nota(21, "C"), saida(521, 21);                    // cancelled exit note
    nota(30, "A"), entrada(430, 30, 9000, 90);        // return entry note
    nota(31, "C"), entrada(431, 31, 9001, 90);        // cancelled entry note
    // Cancelled notes are tied to the settlement by sequence too: 521 leads to note 21, and 431 to
    // note 31.
    erp.Insert("KODRU_PEC.ACERTO_NOTA_CANCELADA", {{"ID_ACERTO", 6}, {"SEQUENCIAL_NOTA_SAIDA", 521}});
    erp.Insert("KODRU_PEC.ACERTO_NOTA_CANCELADA", {{"ID_ACERTO", 6}, {"SEQUENCIAL_NOTA_ENTRADA", 431}});
    TF_eDoc* t = Tela();
    // Captures t by reference, so after a new Tela() the same lambda works on the new screen. The
    // pairs are collected while the modal is open and returned once it has closed.
    auto lista = [&] {
        std::vector<std::pair<std::string, int>> r;
        ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
            for (f.Q_OrdemCompra->First(); !f.Q_OrdemCompra->Eof(); f.Q_OrdemCompra->Next())
                r.emplace_back(Txt(f.Q_OrdemCompra, "TIPO"), f.Q_OrdemCompra->FieldByName("ID_NOTA_FISCAL")->AsInteger());
            user::Click(f.B_Sair);
        });
        t->gerenciarOrdemCompra(3);
        return r;
    };
    using L = std::vector<std::pair<std::string, int>>;
    // Left out are 12 (kind X), 14 (supplier 91 instead of 90) and 15 (it completes the P
    // invoice). The order is part of the check: entries before exits, then by id.
    EXPECT_EQ(lista(), (L{{"E", 10}, {"E", 11}, {"E", 13}, {"E", 30}, {"E", 31}, {"S", 20}, {"S", 21}}));
    // still open: only what the authority settled
    erp.Exec("UPDATE KODRU_PEC.ACERTO SET ENCERRADO = 0");
    t = Tela();
    // Notes 10, 11 and 13 are in 'D' and drop out; the authorised and cancelled ones stay.
    EXPECT_EQ(lista(), (L{{"E", 30}, {"E", 31}, {"S", 20}, {"S", 21}}));
}

}  // namespace

// The list's NF-e whose sale left on a load: the load's page, its trip CT-e and its manifest stand
// beside the NF-e page; the NF-e page is the current one until the person moves to the load's.
TEST_F(EDocListas, TheListsNFeShowsTheLoadThatCarriedItsSaleBesideIt) {
    // Note 102 shares load 77 with note 101 but is not the one asked for, so it can appear on the
    // load page and not on the NF-e page.
    NotaRomaneio(101, 1, 77, "A");
    NotaRomaneio(102, 2, 77, "D");
    erp.Insert("KODRU_NFE.VW_NFE2", {{"ID_NOTA_FISCAL", 101}, {"CODIGO_EMPRESA", 1}, {"VISUALIZAR", 1}});
    erp.Insert("KODRU_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", 5}, {"ID_EMITENTE", 50}});
    erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", 3}, {"ID_CTE_VIAGEM", 5}, {"SEQUENCIAL_NOTA_SAIDA", 101}});
    CTe(1, 7, "1", "A");
    erp.Exec("UPDATE KODRU_FIS.CTE SET ID_CTE_VIAGEM_PEDIDO = 3");
    MDFe(11, 5, "1", 77);
    TF_eDoc* t = Tela();
    t->fncSetIdentificador("Ex_F_Nota_Entrada_Novo");
    // The checks sit inside the modal's lambda. This flag shows that it ran, as an entry that
    // finds nothing returns without opening the screen.
    bool aberta = false;
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        aberta = true;
        EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheetNFe);
        EXPECT_TRUE(f.TabSheetRomaneio->TabVisible());
        EXPECT_TRUE(f.TabSheetViagem->TabVisible());
        EXPECT_TRUE(f.TabSheetMDFe->TabVisible());
        EXPECT_FALSE(f.Panel4->Visible());
        EXPECT_EQ(f.datasetDocumentoAtual(), f.Q_NFe);
        user::SelectPage(f.PageControl1, f.TabSheetRomaneio);
        EXPECT_TRUE(f.Panel4->Visible());
        EXPECT_EQ(f.datasetDocumentoAtual(), f.Q_Romaneio);
        // On the load page the NF-e set comes from the load list: 102 in 'D' is ticked, the
        // authorised 101 is not.
        EXPECT_EQ(Ids(f.selecionarNFe(), "ID_NOTA_FISCAL"), std::vector<int>{102});
        user::SelectPage(f.PageControl1, f.TabSheetViagem);
        EXPECT_EQ(f.LblDanfeDacte->Caption(), "DACTE");
        EXPECT_EQ(f.cxGridDBTViagem->RowCount(), 1);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(101);
    EXPECT_TRUE(aberta);
    // The test itself puts nothing under key 14, so a row found here would have been left by the
    // screen.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.CLAUSULA_IN WHERE CHAVE = 14").AsInteger(), 0);
}
