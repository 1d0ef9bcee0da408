// The in-process screen's load tab: the list with its pending boletos drawn in red, the selection
// bar with its 50-note question, the undo of the invoicing with the refusal of a load whose
// remittance on account and order is closed and referenced, the carriers' notices with each
// note's XML and DANFE attached, the send refused for a load still lacking the acquirer's key,
// and the boleto button's refusals.

#include "src/edoc/U_eDoc_Nativo.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_eDocDocumentos.h"
#include "src/edoc/U_eDocObservacao.h"
#include "src/edoc/U_eDocRomaneio.h"
#include "src/edoc/U_eDocVoucher.h"
#include "tests/src/edoc/NativoTeste.h"
#include "tests/support/ErpDb.h"

namespace {

namespace user = vs::ui::user;

// Keeps the folders apart from those of the CT-e suite by using "cargas" as their group.
std::string Pasta(const std::string& nome) { return vs::test::PastaNativo("cargas", nome); }

// A minimal processed NF-e the DANFE can be drawn from.
std::string Xml(const std::string& chave) {
    // Just the elements the DANFE tests need. The key goes into the Id after "NFe", as in a real
    // document, so each note's attachment can be told from the others.
    return "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe" + chave +
           "\" versao=\"4.00\"><ide><nNF>1</nNF><serie>1</serie><dhEmi>2026-01-05T10:00:00-03:00</dhEmi></ide>"
           "<emit><xNome>FRIGORIFICO VELMORRA</xNome><CNPJ>12345678000199</CNPJ></emit>"
           "<total><ICMSTot><vNF>100.00</vNF></ICMSTot></total></infNFe></NFe></nfeProc>";
}

// Starts with a company, its parameters and two billing kinds but no notes; each test builds its
// own loads with Nota and Titulo, selects them by key list 14 and works on the open screen through
// Tela.
class NativoCargas : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    std::string temp;

    void SetUp() override {
        UiTest::SetUp();
        temp = Pasta("tmp");
        setenv("VELMORRA_HOME", Pasta("home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", Pasta("config").c_str(), 1);
        setenv("TMPDIR", temp.c_str(), 1);
        TF_eDoc_Nativo::ListaImpressoras = [] { return std::vector<std::string>{}; };
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORIFICO VELMORRA"},
                                         {"MAIL_FATURAMENTO_SAIDA", "faturamento@velmorra.test"}, {"UF", "SP"}});
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "N"}});
        // printed invoices: no component step asks the authority
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 0}});
        // Kind 1 is the one whose titles count as boletos in these tests and kind 2 the one whose
        // titles do not; one test changes the type of kind 1 to 'BO'.
        erp.Insert("KODRU_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", 1}, {"TIPO", "CO"}});
        erp.Insert("KODRU_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", 2}, {"TIPO", "CA"}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        RegistraEDocNativo();
    }
    // The printer hook is static and the environment belongs to the process, so both are put back
    // for the suites that follow.
    void TearDown() override {
        TF_eDoc_Nativo::ListaImpressoras = nullptr;
        UiTest::TearDown();
        unsetenv("VELMORRA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("TMPDIR");
    }
    // Creates an electronic note, its exit note and, if needed, its order. The id doubles as
    // document number and exit-note key, which is why later queries use the same number for all
    // three. The state given applies to the electronic note; the exit note gets 'I' in every case.
    void Nota(int id, int romaneio, const std::string& situacao, int pedido, int categoria = 0) {
        // 32 fixed digits, three from 100 + id, six fixed and three more from 100 + id make 44. Id
        // 1 contributes 101 twice; ids from 0 to 899 keep the length.
        const std::string chave = "35260112345678000199550010000001" + std::to_string(100 + id) + "100000" +
                                  std::to_string(100 + id);
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", id},
                                             {"SERIE", "1"}, {"ESPECIE", "NFe"}, {"SITUACAO", situacao}, {"FORMA_EMISSAO", 1},
                                             {"CHAVE_ACESSO", chave}, {"PESO_BRUTO", 10.5}, {"VALOR_TOTAL", 100.0},
                                             {"DATA_EMISSAO", EncodeDate(2026, 1, 5)}, {"SEQUENCIAL_NOTA_SAIDA", id},
                                             {"ARQUIVO_NFE", Xml(chave)}});
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", id}, {"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1},
                                            {"NOTA_SAIDA", id}, {"SEQUENCIAL_ROMANEIO", romaneio}, {"SITUACAO", "I"},
                                            {"SEQUENCIAL_PEDIDO", pedido}});
        // Notes may share an order, so it is inserted once; a category passed with a later note of
        // the same order has no effect. Category 0 is stored as null, meaning the order has none.
        if (erp.Value("SELECT COUNT(*) FROM KODRU_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + std::to_string(pedido)).AsInteger() == 0)
            erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", pedido}, {"SITUACAO", "F"},
                                            {"SEQUENCIAL_CATEGORIA_PEDIDO", categoria ? Variant(categoria) : Variant()}});
    }
    // Ties a receivable to an exit note, whose key equals the id given to Nota. Without the last
    // row the title has no boleto stored yet.
    void Titulo(int titulo, int nota, int especie, bool comBoleto) {
        erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", titulo}, {"CODIGO_EMPRESA", 1},
                                                {"ID_ESPECIE_COBRANCA", especie}});
        erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", titulo},
                                                               {"SEQUENCIAL_NOTA_SAIDA", nota}});
        if (comBoleto)
            erp.Insert("KODRU_FIN.TITULO_RECEBER_BOLETO", {{"ID_TITULO_RECEBER_BOLETO", titulo}, {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"NOME_ARQUIVO", "b.pdf"}});
    }
    // Opens the load tab, runs the action while the form is up and closes it with the exit button,
    // so that the closing steps take place too. Key list 14 must be filled beforehand.
    void Tela(const std::function<void(TF_eDoc_Nativo&)>& acao) {
        // The factory returns a more general type; a null cast would mean another screen was
        // registered for this company. ASSERT leaves just this helper, not the test that called
        // it.
        auto* t = dynamic_cast<TF_eDoc_Nativo*>(CriaGerenciadorEdoc(0, 1));
        ASSERT_NE(t, nullptr);
        ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
            acao(f);
            user::Click(f.B_Sair);
        });
        t->gerenciarRomaneio();
    }
    // Copies the progress lines, so the result can be kept after the form is gone; the call itself
    // has to happen while the form is open.
    static std::vector<std::string> Log(TF_eDoc_Nativo& f) {
        std::vector<std::string> l;
        for (int i = 0; i < f.RichProgresso->Lines()->Count(); ++i) l.push_back(f.RichProgresso->Lines()->Strings(i));
        return l;
    }
};

// Three notes in different states share a load, and four titles cover the ways a title can count
// or not. One title should be left as pending, and the grid should mark that one cell.
TEST_F(NativoCargas, TheLoadListCountsPendingBoletosAndDrawsThemInRed) {
    Nota(1, 77, "A", 500);
    Nota(2, 77, "D", 501);
    Nota(3, 77, "C", 502);
    Titulo(10, 1, 1, false);  // a boleto title without its boleto
    Titulo(11, 1, 1, true);   // already has it
    Titulo(12, 1, 2, false);  // not a boleto kind
    Titulo(13, 3, 1, false);  // the note is cancelled
    // Selects the load by inserting its number under key 14, the list the load tab reads.
    InsereClausulaIn(14, Variant(77));
    Tela([&](TF_eDoc_Nativo& f) {
        EXPECT_TRUE(f.TabSheetRomaneio->TabVisible());
        EXPECT_FALSE(f.TabSheetNFe->TabVisible());
        EXPECT_TRUE(f.btnExportaRomaneioExcel->Visible());
        const std::vector<std::string> t = f.DBTVRomaneio->Captions();
        auto reentrega = std::find(t.begin(), t.end(), "Reentrega");
        ASSERT_NE(reentrega, t.end());
        // Checks the place as well as the presence: the boleto column has to stand directly after
        // "Reentrega".
        EXPECT_EQ(*(reentrega + 1), "Boletos Pendentes");
        EXPECT_EQ(f.DBTVRomaneio->GetColumnByFieldName("QUANTIDADE_BOLETOS_PENDENTES")->Name(),
                  "DBTVRomaneioBoletosPendentes");
        // Positioned by note id, so the check does not depend on the order of the rows.
        ASSERT_TRUE(f.Q_Romaneio->Locate("ID_NOTA_FISCAL", Variant(1)));
        EXPECT_EQ(f.Q_Romaneio->FieldByName("QUANTIDADE_BOLETOS_PENDENTES")->AsInteger(), 1);
        ASSERT_TRUE(f.Q_Romaneio->Locate("ID_NOTA_FISCAL", Variant(3)));
        // Note 3 has a title of the right kind without a boleto, but as a cancelled note it must
        // count 0.
        EXPECT_EQ(f.Q_Romaneio->FieldByName("QUANTIDADE_BOLETOS_PENDENTES")->AsInteger(), 0);
        TcxGridColumn* boletos = f.DBTVRomaneio->GetColumnByFieldName("QUANTIDADE_BOLETOS_PENDENTES");
        TcxGridColumn* numero = f.DBTVRomaneio->GetColumnByFieldName("NUMERO_DOCUMENTO");
        for (int i = 0; i < f.DBTVRomaneio->ViewData()->RowCount(); ++i) {
            TcxCustomGridRecord* r = f.DBTVRomaneio->ViewData()->Rows(i);
            TcxStyle* s = f.DBTVRomaneio->ContentStyle(r, boletos);
            // A cell may have no style of its own; a null style counts as not red.
            const bool vermelho = s && s->TextColor == clRed;
            const int nota = r->Values(edoc_romaneio::IndiceColuna(f.DBTVRomaneio, "ID_NOTA_FISCAL")).AsInteger();
            // Compared for every row, so the test fails both when note 1 is not red and when
            // another note is.
            EXPECT_EQ(vermelho, nota == 1) << nota;
            // The note-number cell of the same row must stay as it is: the colour belongs to the
            // cell, not to the row.
            TcxStyle* outro = f.DBTVRomaneio->ContentStyle(r, numero);
            EXPECT_FALSE(outro && outro->TextColor == clRed);
        }
        // the selection bar of the load tab
        user::Click(f.b_DesmarcarTodos);
        EXPECT_EQ(f.selecionarNFe()->RecordCount(), 0);
        user::Click(f.b_InverterSelecao);
        // Inverting from an empty selection must tick all three rows, the cancelled one included.
        EXPECT_EQ(f.selecionarNFe()->RecordCount(), 3);
    });
    // the loads' key list is cleared when the screen closes
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.CLAUSULA_IN WHERE CHAVE = 14").AsInteger(), 0);
}

// Tries the undo twice in one opening of the screen: refused while the acquirer's note refers to
// the order, carried out after that reference is deleted.
TEST_F(NativoCargas, UndoIsRefusedForALoadWhoseRemittanceOnAccountAndOrderIsClosedAndReferenced) {
    erp.Insert("KODRU_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 9}, {"EXIGIR_CHAVE_ADIQUIRENTE_ROMAN", 1}});
    // The closing date marks the load's remittance as closed, one of the conditions named in the
    // refusal.
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 77}, {"DATA_FECHAMENTO_REMESSA", EncodeDate(2026, 1, 6)}});
    erp.Insert("KODRU_VEN.NOTA_VENDA_ADQUIRENTE", {{"ID_NOTA_VENDA_ADQUIRENTE", 1}, {"SEQUENCIAL_ROMANEIO", 77},
                                                   {"SEQUENCIAL_PEDIDO", 500}, {"CHAVE_ACESSO_NOTA_VENDA", "3526"}});
    // Category 9 reaches the note through its order, 500, which is also the order named in the
    // acquirer's note above.
    Nota(1, 77, "D", 500, 9);
    InsereClausulaIn(14, Variant(77));
    Tela([&](TF_eDoc_Nativo& f) {
        EXPECT_EQ(f.Q_Romaneio->FieldByName("EXIGIR_CHAVE_ADIQUIRENTE_ROMAN")->AsInteger(), 1);
        EXPECT_EQ(f.Q_Romaneio->FieldByName("NOTA_REMESSA_REFERENCIADA")->AsInteger(), 1);
        // Both boxes are queued in the order they appear: the question first, then the refusal
        // that follows the "yes".
        ui.ExpectMessage("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?").Answer(mrYes);
        ui.ExpectMessage("Atenção! Este Romaneio possui Remessa por Conta e Ordem fechada.\rÉ necessário \"desfazer o "
                         "fechamento\" da Remessa por Conta e Ordem desse romaneio para cancelar o faturamento.")
            .Type(mtWarning);
        user::Click(f.btnDesfazer);
        // After a refusal the buttons must be usable again, or the user could not go on.
        EXPECT_TRUE(f.btnEnvia->Enabled());
        // reopened, the remittance no longer referenced: the undo goes through
        erp.Exec("DELETE FROM KODRU_VEN.NOTA_VENDA_ADQUIRENTE");
        // Ticks the rows again so that the second attempt has a selection to work on.
        user::Click(f.b_SelecionarTodos);
        ui.ExpectMessage("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?").Answer(mrYes);
        ui.ExpectMessage("Processamento Concluído!").Type(mtInformation);
        user::Click(f.btnDesfazer);
    });
    // The undo takes the exit note off its load, so a null load number is the lasting proof that
    // it went through.
    EXPECT_TRUE(erp.Value("SELECT SEQUENCIAL_ROMANEIO FROM KODRU_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1").IsNull());
}

TEST_F(NativoCargas, TwoFlaggedRowsDoNotRefuseTheUndo) {
    erp.Insert("KODRU_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 9}, {"EXIGIR_CHAVE_ADIQUIRENTE_ROMAN", 1}});
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 77}, {"DATA_FECHAMENTO_REMESSA", EncodeDate(2026, 1, 6)}});
    erp.Insert("KODRU_VEN.NOTA_VENDA_ADQUIRENTE", {{"ID_NOTA_VENDA_ADQUIRENTE", 1}, {"SEQUENCIAL_ROMANEIO", 77}});
    // Two notes on orders of the same category, which makes the flag add up over the load instead
    // of staying at 1.
    Nota(1, 77, "D", 500, 9);
    Nota(2, 77, "D", 501, 9);
    InsereClausulaIn(14, Variant(77));
    Tela([&](TF_eDoc_Nativo& f) {
        // With one note the field held 1 and the undo was refused; here it holds 2 and the
        // question is followed directly by the completion message.
        EXPECT_EQ(f.Q_Romaneio->FieldByName("EXIGIR_CHAVE_ADIQUIRENTE_ROMAN")->AsInteger(), 2);
        ui.ExpectMessage("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?").Answer(mrYes);
        ui.ExpectMessage("Processamento Concluído!").Type(mtInformation);
        user::Click(f.btnDesfazer);
    });
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 77").AsInteger(), 0);
}

// Sends the notices for a load of two authorised notes to its carrier. The path runs from the load
// to the carrier, from there to its entity's e-mail address and to the text template, and ends in
// one notification with its attachments.
TEST_F(NativoCargas, CarrierNoticesCarryEachNotesXmlAndDanfe) {
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 70}, {"NOME", "TRANSPORTES RAPIDO"}});
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 1}, {"ID_ENTIDADE", 70}, {"EMAIL", "a@rapido.test"}});
    // The markers in angle brackets are filled in by the screen: "Carga <SEQUENCIAL_ROMANEIO>" is
    // expected as "Carga 77".
    erp.Insert("KODRU.AUTO_TEXTO", {{"ID_AUTO_TEXTO", 3}, {"ID_PROCESSO_NOTIFICACAO", 4}, {"ASSUNTO", "Carga <SEQUENCIAL_ROMANEIO>"},
                                    {"MENSAGEM", "<lista_dados_notas>"}});
    // Three things here are needed for a notice: the entity that has the address, the flag that
    // allows sending and the template's id.
    erp.Insert("KODRU_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", 5}, {"RAZAO_SOCIAL", "TRANSPORTES RAPIDO"},
                                            {"ID_ENTIDADE", 70}, {"ENVIAR_EMAIL_TRANSPORTADORA", 1}, {"ID_AUTO_TEXTO", 3}});
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 77}, {"SEQUENCIAL_TRANSPORTADORA", 5}, {"PLACA", "ABC1D23"}});
    Nota(1, 77, "A", 500);
    Nota(2, 77, "A", 501);
    InsereClausulaIn(14, Variant(77));
    // Declared outside because the form, and with it the log, is gone once Tela returns.
    std::vector<std::string> log;
    Tela([&](TF_eDoc_Nativo& f) {
        user::Click(f.b_SelecionarTodos);  // authorised notes come unticked
        f.EnviarEmailTransportadora(f.selecionarNFe());
        log = Log(f);
    });
    // Two notes on one load to one carrier make one notification, not two.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.NOTIFICACAO").AsInteger(), 1);
    EXPECT_EQ(erp.Value("SELECT ASSUNTO FROM KODRU.NOTIFICACAO").AsString(), "Carga 77");
    const Variant id = erp.Value("SELECT ID_NOTIFICACAO FROM KODRU.NOTIFICACAO");
    // Two notes with an XML and a DANFE each give 4 attachments.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.NOTIFICACAO_ANEXO WHERE ID_NOTIFICACAO = " + id.AsString()).AsInteger(), 4);
    // Attachments are named after the access key, so the key is read back from the database rather
    // than built again here.
    const std::string chave = erp.Value("SELECT CHAVE_ACESSO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 1").AsString();
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.NOTIFICACAO_ANEXO WHERE NOME_ARQUIVO IN ('" + chave + ".xml', '" +
                        chave + ".pdf')")
                  .AsInteger(),
              2);
    const std::string pdf =
        erp.Value("SELECT ANEXO FROM KODRU.NOTIFICACAO_ANEXO WHERE NOME_ARQUIVO = '" + chave + ".pdf'").AsString();
    // Checks the first bytes, which shows that a PDF was really drawn from the note's XML and not
    // just named so.
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_EQ(log.back(), "Envio de email para Transportadora finalizado.");
}

TEST_F(NativoCargas, ALoadStillLackingTheAcquirersKeyIsNotSent) {
    erp.Insert("KODRU_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 9}, {"EXIGIR_CHAVE_ADIQUIRENTE_ROMAN", 1}});
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 77}});  // remittance not closed
    // Order category 9 demands the acquirer's key, and the load has neither a closing date nor
    // such a key yet.
    Nota(1, 77, "D", 500, 9);
    InsereClausulaIn(14, Variant(77));
    Tela([&](TF_eDoc_Nativo& f) {
        // True means that something is lacking, so the value to expect once the load is complete
        // is false.
        EXPECT_TRUE(f.validarChaveAdquirenteRomaneio(77));
        // Called directly and not through the button, so the check inside the sending itself is
        // what gets tested.
        f.enviarLoteNFe(f.selecionarNFe());
        const std::vector<std::string> l = Log(f);
        ASSERT_FALSE(l.empty());
        // Matches the beginning of the last log line; the rest of the sentence is left open.
        EXPECT_EQ(l.back().rfind("Não foi possível transmitir a nota. Para faturamentos do tipo Remessa por Conta e Ordem", 0),
                  0u);
        // closed with the acquirer's key: nothing is lacking
        erp.Exec("UPDATE KODRU_VEN.ROMANEIO SET DATA_FECHAMENTO_REMESSA = SYSDATE");
        erp.Insert("KODRU_VEN.NOTA_VENDA_ADQUIRENTE", {{"ID_NOTA_VENDA_ADQUIRENTE", 1}, {"SEQUENCIAL_ROMANEIO", 77},
                                                       {"SEQUENCIAL_PEDIDO", 500}, {"CHAVE_ACESSO_NOTA_VENDA", "3526"}});
        EXPECT_FALSE(f.validarChaveAdquirenteRomaneio(77));
    });
    // Still in typing: the refusal must come before the note's state is changed.
    EXPECT_EQ(erp.Value("SELECT SITUACAO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 1").AsString(), "D");
}

TEST_F(NativoCargas, TheBoletoButtonRefusesUnauthorisedNotesAndNotesWithoutPendingBoletos) {
    // Notes in typing come ticked and authorised ones do not, so on opening the selection holds
    // note 1 alone and the first refusal names just that number.
    Nota(1, 77, "D", 500);
    Nota(2, 77, "A", 501);
    InsereClausulaIn(14, Variant(77));
    Tela([&](TF_eDoc_Nativo& f) {
        ui.ExpectMessage("Não é permitido a impressão dos Documentos da(s) nota(s) 1 pois somente é permitido a impressão "
                         "de Documentos de notas fiscais Autorizadas ou Emitidas em Contingência! ");
        // The handler is called directly instead of by a click. This first refusal returns
        // normally, while the one further down ends in EAbort.
        f.btnGerarBoletoClick(f.btnGerarBoleto);
        user::Click(f.b_DesmarcarTodos);
        ASSERT_TRUE(f.Q_Romaneio->Locate("ID_NOTA_FISCAL", Variant(2)));
        // Ticks the row through the dataset, as the grid's check box would, after the selection
        // has been emptied.
        f.Q_Romaneio->Edit();
        f.Q_Romaneio->FieldByName("SEL")->SetAsInteger(1);
        f.Q_Romaneio->Post();
        ui.ExpectMessage("Operação permitida somente para notas que possuem Boletos Pendentes!").Type(mtWarning);
        // Note 2 is authorised but has no title at all, so there is nothing pending to generate.
        EXPECT_THROW(f.btnGerarBoletoClick(f.btnGerarBoleto), EAbort);
    });
}

// The load tab's boletos go in one run for the whole selection, through the issuing form when
// the titles' account has no boleto-service remittance type.
TEST_F(NativoCargas, TheBoletoButtonGeneratesOnceForTheSelection) {
    Nota(1, 77, "A", 500);
    Nota(2, 77, "A", 501);
    Nota(3, 77, "A", 502);
    // Titles 10 and 11 still need a boleto and 12 has one, yet the whole selection goes into the
    // run; the "only if none exists" flag is what tells them apart.
    Titulo(10, 1, 1, false);
    Titulo(11, 2, 1, false);
    Titulo(12, 3, 1, true);
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET SUPPLIER_CODIGO_AUTORIZACAO = 'AUT'");
    InsereClausulaIn(14, Variant(77));
    // One text per call of the generator. For notes 1 to 3 in company 1 it reads "1,2,3,1 novos":
    // the notes, then the company, then the flag.
    std::vector<std::string> corridas;
    bool sucesso = false;
    TBoletosEdoc b;
    // Captures the test's local variables by reference, so it must be unregistered before they go
    // out of scope.
    b.Gerar = [&](const TGeracaoBoletoEdoc& g) {
        // the screen's own connection: its key lists are not committed yet
        std::string notas;
        TQuery q(nullptr);
        q.DatabaseName = "Data_Base";
        q.SQL.SetText("SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 9 ORDER BY NUMERO");
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) notas += q.Fields[0]->AsString() + ",";
        corridas.push_back(notas + std::to_string(g.Empresa) + (g.EnviaBoletoApenasSeNaoExistir ? " novos" : " todos"));
        // The first two calls return the value chosen by the loop below; the third raises, which
        // gives success, failure and error in one test.
        if (corridas.size() == 3) throw Exception("banco fora do ar");
        return sucesso;
    };
    RegistraBoletosEdoc(b);
    Tela([&](TF_eDoc_Nativo& f) {
        user::Click(f.b_SelecionarTodos);
        for (bool ok : {true, false}) {
            sucesso = ok;
            // Cleared before each round so that the last line is known to come from this run.
            f.RichProgresso->Lines()->Clear();
            f.btnGerarBoletoClick(f.btnGerarBoleto);
            EXPECT_EQ(Log(f).back(), ok ? "Geração dos Boletos Concluída..." : "Falha no Envio dos Boletos!");
        }
        f.btnGerarBoletoClick(f.btnGerarBoleto);
        // The exception must end as a log line and not escape from the button.
        EXPECT_EQ(Log(f).back(), "Erro Geração de Boleto: banco fora do ar");
        // The selection survives three runs, the failed ones included.
        EXPECT_EQ(f.selecionarNFe()->RecordCount(), 3);
    });
    // Puts an empty set of hooks in place, since the registration is global and would otherwise
    // point at dead locals.
    RegistraBoletosEdoc({});
    // Three identical entries: one run per click with all notes together. One run per note would
    // give nine entries.
    EXPECT_EQ(corridas, std::vector<std::string>(3, "1,2,3,1 novos"));
    // The working key lists must be empty afterwards, also after the run that raised.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.CLAUSULA_IN WHERE CHAVE IN (7, 8, 9)").AsInteger(), 0);
}

// Documentos on the in-process screen: titles still without a boleto bring the pending-boleto
// question first; "No" views only the typed lines, "Cancel" skips the boletos; the return voucher
// follows in every case.
TEST_F(NativoCargas, DocumentosAsksAboutPendingBoletosAndTheReturnVoucherFollows) {
    Nota(1, 77, "A", 500);
    // Gives kind 1 the type 'BO', so that title 10 counts as a boleto title in the question about
    // pending ones.
    erp.Exec("UPDATE KODRU_FIN.ESPECIE_COBRANCA SET TIPO = 'BO' WHERE ID_ESPECIE_COBRANCA = 1");
    Titulo(10, 1, 1, false);
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET SUPPLIER_CODIGO_AUTORIZACAO = 'AUT'");
    // Points the note at inbound note 900, which the occurrence row below also names; together
    // they form the return whose voucher is expected.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SEQUENCIAL_NOTA = 900");
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 900}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 4321},
                                          {"VOUCHER_UTILIZADO", 0}});
    erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", 31}, {"OPCAO_DEVOLUCAO", "C"},
                                                    {"SEQUENCIAL_NOTA_ENTRADA", 900}, {"SEQUENCIAL_NOTA_SAIDA", 1}});
    InsereClausulaIn(14, Variant(77));
    std::vector<int> respostas;
    int perguntas = 0;
    std::vector<TGeracaoBoletoEdoc> geracoes;
    TBoletosEdoc b;
    b.Gerar = [&](const TGeracaoBoletoEdoc& g) {
        geracoes.push_back(g);
        return true;
    };
    // Hands out the prepared answers in order and counts the questions at the same time, so there
    // must be an answer for every question asked.
    b.PerguntaPendentes = [&] { return respostas[perguntas++]; };
    RegistraBoletosEdoc(b);
    int vouchers = 0;
    Tela([&](TF_eDoc_Nativo& f) {
        user::Click(f.b_SelecionarTodos);
        // Prepares one preview and then presses the button. The preview is registered anew for
        // each click, because each click opens its own.
        auto clica = [&] {
            ui.ExpectModal<TF_Preview>([&](TF_Preview& p) {
                // Compared by address with the form's own voucher report, so another report shown
                // in the preview would not be counted.
                if (p.ppViewer1->Report() == f.VoucherDevolucao->ppVoucher) ++vouchers;
                user::Click(p.B_Sair);
            });
            f.btnDocumentosClick(f.btnDocumentos);  // the printed-invoice screen shows its own button
        };
        // The first click answers "No", the second "Cancel". The third click gets no answer
        // because no question may come.
        respostas = {mrNo, mrCancel};
        clica();
        clica();
        // with its boleto stored the title asks nothing and the boletos are viewed whole
        erp.Insert("KODRU_FIN.TITULO_RECEBER_BOLETO", {{"ID_TITULO_RECEBER_BOLETO", 1}, {"SEQUENCIAL_TITULO_RECEBER", 10},
                                                       {"NOME_ARQUIVO", "b.pdf"}});
        clica();
    });
    RegistraBoletosEdoc({});
    // Three clicks but two questions, since the title had its boleto by the third.
    EXPECT_EQ(perguntas, 2);
    EXPECT_EQ(vouchers, 3);
    // "No" leads to one generation, "Cancel" to none and the third click to one, hence 2 entries
    // for three clicks.
    ASSERT_EQ(geracoes.size(), 2u);
    for (const TGeracaoBoletoEdoc& g : geracoes) {
        EXPECT_EQ(g.Operacao, 2);
        EXPECT_TRUE(g.Enviar);
        EXPECT_FALSE(g.SomenteGerado);
    }
    // The first entry comes from "No" and is limited to the typed line; the second comes from the
    // click after the boleto was stored and shows it whole.
    EXPECT_TRUE(geracoes[0].SomenteLinhaDigitavel);
    EXPECT_FALSE(geracoes[1].SomenteLinhaDigitavel);
}

TEST_F(NativoCargas, ThePurchaseOrderListShowsTheSettlementsReversedNotes) {
    // The list is reached from purchase order 40 through its closed settlement, to which the notes
    // below are attached.
    erp.Insert("KODRU_PEC.ACERTO", {{"ID_ACERTO", 1}, {"ID_ORDEM_COMPRA_GADO", 40}, {"ENCERRADO", 1}});
    // Makes an inbound note out of Nota's rows: the electronic note stays, the exit note is
    // deleted and an inbound row takes its place. Here id is the inbound key and nota the
    // electronic note.
    auto entrada = [&](int id, int nota) {
        Nota(nota, 0, "D", 900 + nota);
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = " + std::to_string(nota));
        erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", id}, {"ID_NOTA_FISCAL", nota}, {"IMPORTADA", 0}});
    };
    entrada(11, 1);  // the settlement's own inbound note
    erp.Insert("KODRU_PEC.ACERTO_NOTA_FISCAL", {{"ID_ACERTO", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 11}});
    entrada(12, 2);  // a reversed inbound note
    Nota(3, 0, "A", 903);  // a reversed exit note
    erp.Insert("KODRU_PEC.ACERTO_NOTAS_ESTORNADAS", {{"ID_ACERTO_NOTAS_ESTORNADAS", 1}, {"ID_ACERTO", 1},
                                                     {"SEQUENCIAL_NOTA_ENTRADA", 12}});
    erp.Insert("KODRU_PEC.ACERTO_NOTAS_ESTORNADAS", {{"ID_ACERTO_NOTAS_ESTORNADAS", 2}, {"ID_ACERTO", 1},
                                                     {"SEQUENCIAL_NOTA_SAIDA", 3}});
    // Opened by hand, because Tela goes to the load tab and this test needs the purchase-order
    // one.
    auto* t = dynamic_cast<TF_eDoc_Nativo*>(CriaGerenciadorEdoc(0, 1));
    ASSERT_NE(t, nullptr);
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        EXPECT_TRUE(f.TabSheetOrdemCompra->TabVisible());
        EXPECT_FALSE(f.TabSheetRomaneio->TabVisible());
        EXPECT_FALSE(f.DBTVOrdemCompra->GetColumnByFieldName("ID_NOTA_FISCAL")->Visible());
        EXPECT_EQ(f.DBTVOrdemCompra->GetColumnByFieldName("ID_NOTA_FISCAL")->Name(), "DBTVOrdemCompraIdNotaFiscal");
        std::vector<std::string> notas;
        for (f.Q_OrdemCompra->First(); !f.Q_OrdemCompra->Eof(); f.Q_OrdemCompra->Next())
            notas.push_back(f.Q_OrdemCompra->FieldByName("TIPO")->AsString() +
                            f.Q_OrdemCompra->FieldByName("ID_NOTA_FISCAL")->AsString());
        // Type and note id joined: the settlement's own inbound note, the reversed inbound one and
        // the reversed exit one, in this order.
        EXPECT_EQ(notas, (std::vector<std::string>{"E1", "E2", "S3"}));
        // the typed ones come ticked; the selection bar ticks them all
        EXPECT_EQ(f.selecionarNFe()->RecordCount(), 2);
        user::Click(f.b_SelecionarTodos);
        EXPECT_EQ(f.selecionarNFe()->RecordCount(), 3);
        user::Click(f.b_InverterSelecao);
        // Inverting a full selection leaves nothing ticked.
        EXPECT_EQ(f.selecionarNFe()->RecordCount(), 0);
        user::Click(f.B_Sair);
    });
    t->gerenciarOrdemCompra(40);

    // an order without settled notes has nothing to manage
    auto* outra = dynamic_cast<TF_eDoc_Nativo*>(CriaGerenciadorEdoc(0, 1));
    ui.ExpectMessage("Nenhum documento eletrônico (Próprio) a ser gerenciado").Type(mtWarning);
    outra->gerenciarOrdemCompra(41);
    // Freed by hand because the screen was not shown: order 41 has no documents, so a warning
    // takes the place of the form.
    outra->Free();
}

// Raises one obstacle at a time on the same selection and removes it before the next, so each
// message can be traced to its cause; with none left the check must pass.
TEST_F(NativoCargas, CancellationIsRefusedWhileTheOrdersGuidesOrSlaughterApportionmentLockIt) {
    Nota(1, 77, "A", 500);
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET FORMA_EMISSAO = 3");
    InsereClausulaIn(14, Variant(77));
    Tela([&](TF_eDoc_Nativo& f) {
        // The note is authorised and comes unticked, so it has to be selected before the check has
        // anything to look at.
        user::Click(f.b_SelecionarTodos);
        TQuery* sel = f.selecionarNFe();
        ui.ExpectMessage("Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe NFe selecionada "
                         "transmitida em Contigência SCAN ");
        EXPECT_FALSE(f.verificaSelecaoCancelamento(sel));
        erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET FORMA_EMISSAO = 1");
        // Fetched again after the UPDATE, since the earlier selection still carries the old
        // emission mode.
        sel = f.selecionarNFe();
        // These flags are set directly on the form, so the test needs no slaughter or tax-guide
        // rows.
        f.V_ValidaSigSifApuracaoFechamentoAbate = true;
        ui.ExpectMessage("Atenção! Operação não permitida, Data de Abate está fechada na Apuração do Mapa de Abate SIGSIF. "
                         "Caso seja necessário reabra a apuração.!");
        EXPECT_FALSE(f.verificaSelecaoCancelamento(sel));
        f.V_ValidaSigSifApuracaoFechamentoAbate = false;
        f.V_ExistGuiaRecolhimento = true;
        ui.ExpectMessage("Atenção! Operação não permitida, Nota(s) de Entrada de Acerto selecionada(s) possui(em) Guia(s) "
                         "de Recolhimento de ICMS vinculada(s). Deverá excluir todas as Guia Recolhimento ICMS Antes de "
                         "prosseguir com o cancelamento.");
        EXPECT_FALSE(f.verificaSelecaoCancelamento(sel));
        f.V_ExistGuiaRecolhimento = false;
        EXPECT_TRUE(f.verificaSelecaoCancelamento(sel));
    });
}

// The note moves on 06/01/2026, and the billing day is varied around it: not opened, closed,
// earlier, later, and finally with the control switched off. Send, resolve and cancel each take
// part, and every refusal must end in EAbort.
TEST_F(NativoCargas, SendResolveAndCancelKeepToTheOpenBillingDay) {
    Nota(1, 77, "D", 500);
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET DATA_SAIDA_ENTRADA = TO_DATE('06/01/2026', 'DD/MM/YYYY')");
    InsereClausulaIn(14, Variant(77));
    Tela([&](TF_eDoc_Nativo& f) {
        // The first argument switches the control on and the second is the billing day chosen. No
        // row exists for that day yet, so it counts as not opened.
        f.parametroControleDataFaturamento(1, "06/01/2026", 1);
        ui.ExpectMessage("Operação não permitida! A Data de Faturamento escolhida não foi aberta! ").Type(mtError);
        EXPECT_THROW(f.btnEnviaClick(f.btnEnvia), EAbort);
        // The same day now exists but with state 'F', which changes the message from "not opened"
        // to "closed".
        erp.Insert("KODRU_FIS.CONTROLE_DATA_FATURAMENTO", {{"ID_CONTROLE_DATA_FATURAMENTO", 1}, {"CODIGO_EMPRESA", 1},
                                                           {"DATA_FATURAMENTO", EncodeDate(2026, 1, 6)}, {"SITUACAO", "F"}});
        ui.ExpectMessage("Operação não permitida! A Data de Faturamento escolhida está Fechada! ").Type(mtError);
        EXPECT_THROW(f.btnResolveClick(f.btnResolve), EAbort);
        // The 5th and the 7th are both open, so the next two refusals can come from the comparison
        // of dates alone.
        erp.Insert("KODRU_FIS.CONTROLE_DATA_FATURAMENTO", {{"ID_CONTROLE_DATA_FATURAMENTO", 2}, {"CODIGO_EMPRESA", 1},
                                                           {"DATA_FATURAMENTO", EncodeDate(2026, 1, 5)}, {"SITUACAO", "A"}});
        erp.Insert("KODRU_FIS.CONTROLE_DATA_FATURAMENTO", {{"ID_CONTROLE_DATA_FATURAMENTO", 3}, {"CODIGO_EMPRESA", 1},
                                                           {"DATA_FATURAMENTO", EncodeDate(2026, 1, 7)}, {"SITUACAO", "A"}});
        // Billing day 5, movement on the 6th: the note is later than the day chosen.
        f.parametroControleDataFaturamento(1, "05/01/2026", 1);
        ui.ExpectMessage("A Data Movimento 06/01/2026 maior que a Data do Faturamento 05/01/2026").Type(mtError);
        EXPECT_THROW(f.btnCancelaClick(f.btnCancela), EAbort);
        // Billing day 7, movement on the 6th: no longer too late, but still not the same day,
        // which has its own message with both dates.
        f.parametroControleDataFaturamento(1, "07/01/2026", 1);
        ui.ExpectMessage("Operação não permitida! A nota selecionada não pertence a mesma data de faturamento escolhida "
                         "na tela principal! (Data Saída Nota: 06/01/2026 Data de Faturamento: 07/01/2026)")
            .Type(mtError);
        EXPECT_THROW(f.btnEnviaClick(f.btnEnvia), EAbort);
        // without the control nothing is checked
        f.parametroControleDataFaturamento(0, "07/01/2026", 1);
        edoc_romaneio::ControlaDataFaturamento(f.Q_Romaneio, 0, "07/01/2026", 1);
    });
}

// After a send, a company with the REST trip monitoring (layout "T") hands the load over as the
// manager-service screen does.
TEST_F(NativoCargas, TheSendsMonitoringStepsIncludeTheRestTripMonitoring) {
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 1, LAYOUT_INTEGRACAO = 'T'");
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 77}, {"CODIGO_EMPRESA", 1}});
    Nota(1, 77, "A", 500);
    InsereClausulaIn(14, Variant(77));
    std::vector<std::string> log;
    Tela([&](TF_eDoc_Nativo& f) {
        // Runs just the steps that follow a send, so no authority is needed; the note is
        // authorised from the start.
        f.integracoesMonitoramentoNFe();
        log = Log(f);
    });
    ASSERT_FALSE(log.empty());
    // Looks for a whole line equal to this text, not for a part of one.
    EXPECT_NE(std::find(log.begin(), log.end(), "Iniciando Integração"), log.end());
}

}  // namespace

namespace {

// The buttons the in-process screen shares with the manager-service one: the load tab's
// "Observações" keeps to notes in typing; the trip tab's "Observações" and "Desfazer Manifestação"
// ask for a ticked CT-e first.
TEST_F(NativoCargas, ObservationsAndTheTripTabsButtons) {
    Nota(1, 77, "A", 500);
    Nota(2, 77, "D", 501);
    // The user's employee record with the right to invoice CT-e; the name is stored in upper case,
    // as in the other user rows.
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"USERNAME", AnsiUpperCase(erp.User())}, {"CTE_PERMITIR_FATURAR", 1}});
    InsereClausulaIn(14, Variant(77));
    Tela([&](TF_eDoc_Nativo& f) {
        user::Click(f.b_DesmarcarTodos);
        // Row 1 is the second row, note 2, and column 0 the tick box; the test relies on the rows
        // standing in the order of their ids.
        user::ClickCell(f.DBTVRomaneio, 1, 0);  // the note in typing
        // Closed with cancel, so the note's remarks stay as they were; that the form opens is what
        // counts here.
        ui.ExpectModal<TF_eDocObservacao>([](TF_eDocObservacao& d) { d.SetModalResult(mrCancel); });
        user::Click(f.btnObservacoesRomaneio);
        user::Click(f.b_DesmarcarTodos);
        user::ClickCell(f.DBTVRomaneio, 0, 0);  // the authorised note
        ui.ExpectMessage("Somente é permitido alterar observações de notas fiscais em digitaçao!").Type(mtWarning);
        user::Click(f.btnObservacoesRomaneio);

        EXPECT_EQ(f.btnObservacoesViagem->Caption(), "Observações");
        EXPECT_EQ(f.btnDesfazerFaturamentoCTe->Caption(), "Desfazer Manifestação");
        EXPECT_EQ(f.btnObservacoesCompraGado->Parent(), f.TabSheetOrdemCompra);
        ui.ExpectMessage("Selecione um conhecimento para prosseguir!").Type(mtWarning);
        // No CT-e is ticked, so each of the two actions must warn, in its own words, and stop with
        // EAbort.
        EXPECT_THROW(f.observacoesCTe(), EAbort);
        ui.ExpectMessage("Selecione um CTe para prosseguir!").Type(mtWarning);
        EXPECT_THROW(f.btnDesfazerFaturamentoCTeClick(nullptr), EAbort);
    });
}

}  // namespace

// The list's NF-e whose sale left on a load opens with the load's page beside its own: the NF-e
// page shows its note without the selection bar, the load page lists the load's notes, and the
// load list is then the one the actions work on and refresh; the load's key list is cleared when
// the screen closes. Without the list's identifier the NF-e page stands alone, as before.
TEST_F(NativoCargas, TheListsNFeOpensWithTheLoadThatCarriedItsSale) {
    // Two notes on load 7: number 11 is the one opened from the list, number 12 just travels with
    // it and is in typing.
    Nota(11, 7, "A", 70);
    Nota(12, 7, "D", 71);
    erp.Insert("KODRU_NFE.VW_NFE2", {{"ID_NOTA_FISCAL", 11}, {"CODIGO_EMPRESA", 1}, {"VISUALIZAR", 1}});
    // Runs the same opening twice, with and without the caller's identifier, the only difference
    // between the rounds.
    for (const bool daLista : {true, false}) {
        SCOPED_TRACE(daLista ? "from the list" : "another caller");
        auto* t = dynamic_cast<TF_eDoc_Nativo*>(CriaGerenciadorEdoc(0, 1));
        ASSERT_NE(t, nullptr);
        if (daLista) t->fncSetIdentificador("Ex_F_Nota_Entrada_Novo");
        // Set by the script, so a screen that silently fails to open is noticed.
        bool aberta = false;
        ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
            aberta = true;
            EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheetNFe);
            EXPECT_EQ(f.TabSheetRomaneio->TabVisible(), daLista);
            EXPECT_FALSE(f.Panel4->Visible());
            // The actions ask this method for their dataset, so it has to follow the active page;
            // it is checked again after each change of page.
            EXPECT_EQ(f.datasetDocumentoAtual(), f.Q_NFe);
            if (daLista) {
                EXPECT_EQ(f.Q_Romaneio->RecordCount(), 2);
                user::SelectPage(f.PageControl1, f.TabSheetRomaneio);
                EXPECT_TRUE(f.Panel4->Visible());
                EXPECT_EQ(f.LblDanfeDacte->Caption(), "DANFE");
                EXPECT_TRUE(f.btnTermoCompromisso->Visible());
                EXPECT_FALSE(f.BtnCertificados->Visible());
                // the load page's send works on the load's ticked note, in typing
                EXPECT_EQ(f.datasetDocumentoAtual(), f.Q_Romaneio);
                // Note 12 is the one in typing and thus the one ticked. Note 11, for which the
                // screen was opened, must not be in the load page's selection.
                TQuery* sel = f.selecionarNFe();
                ASSERT_EQ(sel->RecordCount(), 1);
                EXPECT_EQ(sel->FieldByName("ID_NOTA_FISCAL")->AsInteger(), 12);
                user::SelectPage(f.PageControl1, f.TabSheetNFe);
                EXPECT_FALSE(f.Panel4->Visible());
                EXPECT_EQ(f.datasetDocumentoAtual(), f.Q_NFe);
            }
            user::Click(f.B_Sair);
        });
        t->gerenciarNFe(11);
        EXPECT_TRUE(aberta);
        // Read after the screen has closed and in both rounds: the list must be empty whether or
        // not the load page was opened.
        EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.CLAUSULA_IN WHERE CHAVE = 14").AsInteger(), 0);
    }
}
