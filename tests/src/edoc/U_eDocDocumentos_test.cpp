// Boletos of invoices through the boleto service from the e-document screens: the remittance
// type of the default account, the "nosso número" of titles without one before they are sent,
// and a title the database cannot number stopping the run before anything goes to the service;
// the Documentos button's papers after the boletos.

#include "src/edoc/U_eDocDocumentos.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/User.h"
#include "src/edoc/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocCanhotosPendentes.h"
#include "src/edoc/U_eDocValePallet.h"
#include "src/edoc/U_eDocVoucher.h"
#include "src/edoc/U_eDoc_Impressao_Comprovantes.h"
#include "tests/src/edoc/ChamadasPacote.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"

namespace {

// Runs TBoletosServicoEdoc without its screen. Note 10, its outgoing note 500, bank 341 and
// account 3 exist from the start, while each test adds its own titles with Titulo; Gera then runs
// the service, whose registered hooks only write down what they are given.
class BoletosServico : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    // Members are destroyed in reverse order, so the service object goes before db, and db before
    // the session whose raw pointer it holds. Keep session declared first.
    TDatabase db;
    std::unique_ptr<TBoletosServicoEdoc, TComponentFree> s;
    std::unique_ptr<TRichEdit, TComponentFree> log;
    std::vector<std::pair<std::string, TColor>> linhas;
    std::vector<std::string> enviados;  // "title:our-number" as the service got them
    // Counts the rows handed to ConsultarImprimir, not its calls.
    int consultas = 0;

    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"CGC", "12.345.678/0001-99"}});
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 10}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "A"}});
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 500}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 10}});
        // NUMERO_BOLETO is the last number given out: from 7000 the first title numbered gets 7001
        // and the second 7002.
        erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 341}, {"NUMERO_BOLETO", 7000}});
        erp.Insert("KODRU_FIN.CONTA_CORRENTE", {{"SEQUENCIAL_CONTA_CORRENTE", 3}, {"ID_CONTA_PLUGBOLETO", "abc-123"}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        s.reset(new TBoletosServicoEdoc(nullptr));
        s->AbaNFe = [] { return true; };
        s->AbaRomaneio = [] { return false; };
        s->NotaAtual = [] { return Variant(10); };
        log.reset(new TRichEdit(nullptr));
        TBoletosEdoc b;
        // The number is read from the data set at the moment of sending, so a title sent before it
        // was numbered would show up here with nothing after the colon, as "1:".
        b.Incluir = [this](TDataSet* t, TDataSet*, TRichEdit*) {
            for (t->First(); !t->Eof(); t->Next())
                enviados.push_back(t->FieldByName("SEQUENCIAL_TITULO_RECEBER")->AsString() + ":" +
                                   t->FieldByName("NUMERO_TITULO_BANCO")->AsString());
        };
        b.ConsultarImprimir = [this](TDataSet* sol, TRichEdit*, int) { consultas += sol->RecordCount(); };
        RegistraBoletosEdoc(b);
    }
    void TearDown() override {
        // The hooks are registered outside the fixture and capture this, so they are replaced by
        // empty ones before the fixture goes away.
        RegistraBoletosEdoc({});
        UiTest::TearDown();
    }
    // Adds a title of 100.00 tied to note 500 and to account 3. The bank is a Variant so that a
    // test can leave it null, which makes the title impossible to number.
    void Titulo(int seq, const Variant& banco, const char* nosso = "") {
        erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", seq}, {"CODIGO_EMPRESA", 1}, {"VALOR", 100.0},
                                                {"SEQ_CONTA_CORRENTE_DEFAULT", 3}, {"CODIGO_BANCO", banco},
                                                {"NUMERO_TITULO_BANCO", nosso}});
        erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", seq}, {"SEQUENCIAL_NOTA_SAIDA", 500}});
    }
    void Gera() {
        s->GeraBoletosPlugBoleto(log.get(), [this](const std::string& t, TColor c) { linhas.push_back({t, c}); }, 1);
    }
    std::string Nosso(int seq) {
        Variant v = erp.Value("SELECT NUMERO_TITULO_BANCO FROM KODRU_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " +
                              std::to_string(seq));
        return v.IsNullOrEmpty() ? std::string() : v.AsString();
    }
};

// An account with a PlugBoleto id gives "PG" with no TIPO_REMESSA set. Without the id TIPO_REMESSA
// decides, and "SM" is the answer when that is null too or when there is no title to lead to an
// account.
TEST_F(BoletosServico, RemittanceTypeOfTheDefaultAccount) {
    EXPECT_EQ(s->TipoRemessaContaPadrao(), "SM");  // no title
    Titulo(1, 341);
    EXPECT_EQ(s->TipoRemessaContaPadrao(), "PG");
    erp.Exec("UPDATE KODRU_FIN.CONTA_CORRENTE SET ID_CONTA_PLUGBOLETO = NULL, TIPO_REMESSA = 'PA'");
    EXPECT_EQ(s->TipoRemessaContaPadrao(), "PA");
    erp.Exec("UPDATE KODRU_FIN.CONTA_CORRENTE SET TIPO_REMESSA = NULL");
    EXPECT_EQ(s->TipoRemessaContaPadrao(), "SM");
}

TEST_F(BoletosServico, TitlesWithoutOurNumberAreNumberedBeforeTheyAreSent) {
    Titulo(1, 341);
    // A lone dot counts as no number, so this title is numbered like the blank one.
    Titulo(2, 341, ".");
    Gera();
    EXPECT_EQ(Nosso(1), "7001");
    EXPECT_EQ(Nosso(2), "7002");
    EXPECT_EQ(enviados, (std::vector<std::string>{"1:7001", "2:7002"}));
    EXPECT_EQ(consultas, 2);
    // numbered titles are not numbered again
    enviados.clear();
    // The second run sends the titles again with the numbers they already have; had the numbering
    // run again, 7003 and 7004 would appear.
    Gera();
    EXPECT_EQ(enviados, (std::vector<std::string>{"1:7001", "2:7002"}));
}

TEST_F(BoletosServico, ATitleTheDatabaseCannotNumberStopsTheRunBeforeAnythingIsSent) {
    Titulo(1, 341);
    Titulo(2, Variant());  // no bank: the database refuses its number
    // Gera reports the failure and also throws. Title 1 has a bank and could be numbered, yet
    // neither hook is reached, since sending waits until the numbering has succeeded for the whole
    // run.
    EXPECT_THROW(Gera(), Exception);
    EXPECT_TRUE(enviados.empty());
    EXPECT_EQ(consultas, 0);
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas.back().second, clRed);
    EXPECT_NE(linhas.back().first.find("Não foi possível gerar o nosso número do título 2!"), std::string::npos)
        << linhas.back().first;
    EXPECT_TRUE(Nosso(2).empty());
    // a title that still has no number when the first one has stops the run too
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '7001' WHERE SEQUENCIAL_TITULO_RECEBER = 1");
    // Emptied so that back() below can only be a line of this second run. Title 1 now has its
    // number and title 2 still has none, which is refused with a different message from the one
    // above.
    linhas.clear();
    EXPECT_THROW(Gera(), Exception);
    EXPECT_TRUE(enviados.empty());
    EXPECT_EQ(linhas.back().first, "O título 2 está sem nosso número! Os boletos não foram enviados ao PlugBoleto.");
}


// The Documentos button of the manager-service screen on an authorised NF-e whose titles go
// through the boleto issuing form.
class Documentos : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    vs::fakes::ManagerServiceFake manager;
    std::vector<TGeracaoBoletoEdoc> geracoes;

    void SetUp() override {
        UiTest::SetUp();
        // The fake manager is started first because its port goes into the parameters the screen
        // connects with.
        manager.Start();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"CGC", "12.345.678/0001-99"}, {"UF", "SP"}});
        erp.Insert("KODRU_NFE.PARAMETROS",
                   {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "M"}, {"EDOC_HOST", "127.0.0.1"}, {"EDOC_PORTA", manager.Port()},
                    {"EDOC_GRUPO", "G"}, {"EDOC_USUARIO", "u"}, {"EDOC_SENHA", "x"}, {"EDOC_DELIMITADOR", "|"},
                    {"EDOC_TEMPO_RESPOSTA", 5}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}});
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 10}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "A"},
                                             {"FORMA_EMISSAO", 1}, {"TIPO_DOCUMENTO", "1"}, {"NUMERO_DOCUMENTO", 123},
                                             {"ORIGEM", "F"}});
        erp.Insert("KODRU_NFE.VW_NFE2", {{"ID_NOTA_FISCAL", 10}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", 123}});
        // The rows form a chain: note 10 leads to outgoing note 500, that to order 70, whose
        // charge kind decides the path. Kind 1 is of type 'BO' and takes the boleto path; tests
        // move the order to kind 2, type 'CA', for the duplicata path.
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 500}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 10},
                                            {"SEQUENCIAL_PEDIDO", 70}});
        erp.Insert("KODRU_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", 1}, {"TIPO", "BO"}});
        erp.Insert("KODRU_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", 2}, {"TIPO", "CA"}});
        erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 70}, {"CODIGO_EMPRESA", 1}, {"ID_ESPECIE_COBRANCA", 1}});
        erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 1}, {"CODIGO_EMPRESA", 1}, {"VALOR", 100.0},
                                                {"ID_ESPECIE_COBRANCA", 1}, {"SUPPLIER_CODIGO_AUTORIZACAO", "AUT"}});
        erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 1}, {"SEQUENCIAL_NOTA_SAIDA", 500}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        manager.Responde("/ManagerAPIWeb/nfe/modo", {"ModoOperacao=Normal\r\nNumeroAutomatico=0\r\nAMBIENTE=2"});
        manager.Responde("/ManagerAPIWeb/nfe/modo?GETVENCIMENTOCERTIFICADO", {"31/12/2099 00:00:00"});
        RegistraEDoc();
        TBoletosEdoc b;
        // Stands for the issuing form: it keeps the request and answers true, so nothing is
        // issued.
        b.Gerar = [this](const TGeracaoBoletoEdoc& g) {
            geracoes.push_back(g);
            return true;
        };
        RegistraBoletosEdoc(b);
    }
    void TearDown() override {
        RegistraBoletosEdoc({});
        manager.Stop();
        UiTest::TearDown();
    }
    // The boleto step that follows a send, run on the screen's selected note.
    void BoletosAposEnvio() {
        TF_eDoc* t = dynamic_cast<TF_eDoc*>(CriaGerenciadorEdoc(0, 1));
        // gerenciarNFe shows the screen and returns once it is closed, so the handler is
        // registered beforehand and must end by clicking B_Sair.
        ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
            f.tratarBoletosNotas(f.selecionarNFe());
            vs::ui::user::Click(f.B_Sair);
        });
        t->gerenciarNFe(10);
    }
    void Clica(const std::function<void()>& esperado = {}) {
        TF_eDoc* t = dynamic_cast<TF_eDoc*>(CriaGerenciadorEdoc(0, 1));
        ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
            // Expectations are added with the screen already open and just before the click, so
            // they meet what the Documentos button raises and not the opening of the screen.
            if (esperado) esperado();
            vs::ui::user::Click(f.btnDocumentos);
            vs::ui::user::Click(f.B_Sair);
        });
        t->gerenciarNFe(10);
    }
};

TEST_F(Documentos, BoletoNotesGoThroughTheIssuingFormToBeViewed) {
    Clica();
    ASSERT_EQ(geracoes.size(), 1u);
    EXPECT_EQ(geracoes[0].Operacao, 2);
    EXPECT_EQ(geracoes[0].Empresa, 1);
    EXPECT_FALSE(geracoes[0].EnviaBoletoApenasSeNaoExistir);
    EXPECT_TRUE(geracoes[0].Enviar);
}

// "Certificados": the certificate dialog of each selected authorised NF-e, with its company.
TEST_F(Documentos, CertificatesOpenOneDialogPerSelectedNote) {
    erp.Exec("UPDATE KODRU_FIS.EMPRESA SET CIDADE = 'Pelotas', UF = 'RS', RAZAO_SOCIAL = 'FRIGORIFICO'");
    std::string visto;
    TF_eDoc* t = dynamic_cast<TF_eDoc*>(CriaGerenciadorEdoc(0, 1));
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        // This dialog opens on top of the screen, so its handler is registered from inside the
        // outer one. The text is copied out because it is compared only after the screen has
        // closed.
        ui.ExpectModal<TF_Rel_Nota_Avulsa_Certificado_Inspecao>([&](TF_Rel_Nota_Avulsa_Certificado_Inspecao& d) {
            visto = d.CidadeEmpresa + " " + d.NomeEmpresa;
            d.SetModalResult(mrCancel);
        });
        vs::ui::user::Click(f.BtnCertificados);
        vs::ui::user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    EXPECT_EQ(visto, "Pelotas - RS FRIGORIFICO");
}

// The three refusals share one database, so each step first undoes the change that caused the
// previous one. Otherwise an earlier reason could answer in place of the one being checked.
TEST_F(Documentos, RefusalsBeforeAnyBoleto) {
    // every title settled
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET DATA_BAIXA = SYSDATE");
    Clica([&] {
        ui.ExpectMessage("Os Títulos a Receber estão baixados! Para reimprimir os boletos precisa ser feito direto no "
                         "programa de Títulos a Receber.");
    });
    // a duplicata with a layout this screen does not know
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET DATA_BAIXA = NULL");
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 2");
    erp.SetConfig({{"IMPRIME_DUPLICATA", "Xpto"}});
    Clica([&] {
        ui.ExpectMessage("Layout de Duplicata (Xpto) não homologado para o eDoc! Verifique os parametros de configuração do "
                         "sistema.");
    });
    // a note not authorised
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 1");
    // The order is back on the boleto kind and its title is open, so the note's state 'D' is what
    // refuses. The message gives the document number 123, not the id 10.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'D'");
    Clica([&] {
        ui.ExpectMessage("Não é permitido a impressão dos Documentos da(s) nota(s) 123 pois somente é permitido a impressão "
                         "de Documentos de notas fiscais Autorizadas ou Emitidas em Contingência! ");
    });
    EXPECT_TRUE(geracoes.empty());
}


TEST_F(Documentos, ReturnsOfEntriesTakePartOnlyWhenTheCompanyAllowsIt) {
    // Origin 'DE' marks the note as the return of an entry. With no PARAMETRO_MATERIAIS row the
    // company has not allowed it, and the click ends without a request.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET ORIGEM = 'DE'");
    Clica();
    EXPECT_TRUE(geracoes.empty());
    erp.Insert("KODRU_MAT.PARAMETRO_MATERIAIS", {{"CODIGO_EMPRESA", 1}, {"DEVOLUCAO_ENTRADA_BOLETO", 1}});
    Clica();
    ASSERT_EQ(geracoes.size(), 1u);
    EXPECT_TRUE(geracoes[0].NotaDevolucao);
}

TEST_F(Documentos, TheStandardDuplicataIsNamedInAnyCase) {
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 2");
    erp.SetConfig({{"IMPRIME_DUPLICATA", "padrao"}});
    // no boleto note: only the duplicata step
    Clica([&] { ui.ExpectMessage("Não foi possível executar a impressão da(s) duplicata(s)!").Type(mtError); });
    EXPECT_TRUE(geracoes.empty());
}

// An installation's duplicata layout, exported by the module under the layout's name.
void* g_instanciaDuplicata = nullptr;
// extern "C" keeps the name unmangled, so the routine can be looked up by the layout's name alone.
// It only keeps the pointer received, for the test to compare.
extern "C" __attribute__((visibility("default"))) void EX_IMPRESSAO_DUPLICATA_DRAVINKOR(void* instancia) {
    g_instanciaDuplicata = instancia;
}

// The duplicata data text follows the company's activity, the load's orders sold to their own
// representative, its DISTRIBUIR and its representatives of commission type 3.
TEST_F(Documentos, TheDuplicataTextFollowsTheActivityAndTheLoadsRepresentatives) {
    std::vector<std::string> textos;
    // Starts from the hooks the fixture registered, so Gerar stays in place and only Duplicatas is
    // added.
    TBoletosEdoc b = BoletosEdoc();
    b.Duplicatas = [&](const std::string& sql) { textos.push_back(sql); };
    RegistraBoletosEdoc(b);
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 2, SEQUENCIAL_ROMANEIO = 40, CODIGO_CLIENTE = 8, "
             "CODIGO_REPRESENTANTE = 4");
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = 40");
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 40}});
    // Client 8 has entity 80. A representative given the same entity is the client itself; entity
    // 81 makes it somebody else.
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 8}, {"ID_ENTIDADE", 80}});
    erp.Insert("KODRU_FIN.TIPO_COMISSAO", {{"ID_TIPO_COMISSAO", 3}, {"COMPOSICAO", "V"}});
    erp.Insert("KODRU_FIN.TIPO_COMISSAO", {{"ID_TIPO_COMISSAO", 5}, {"COMPOSICAO", "R"}});
    erp.Insert("KODRU_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", 4}, {"ID_ENTIDADE", 81}, {"ID_TIPO_COMISSAO", 1}});
    erp.SetConfig({{"IMPRIME_DUPLICATA", "PADRAO"}});
    // How the rows resolve: COMERCIO takes the standard text even with entity 80 and type 5. In
    // the FRIG and SOAP rows DISTRIBUIR 'C' gives the marchant text ahead of commission type 3,
    // and so does a client that is its own representative with composition 'R'. Failing both, type
    // 3 gives Q_DuplicataSemTitulo, and what is left, entity 81 with type 1, gives
    // Q_Impressao_Duplicata_MetodoC.
    struct Caso {
        const char* ramo;
        int entidade, tipo;  // the representative's entity (80: the client itself) and commission type
        const char* distribuir;
        TTextoDuplicata texto;
    } casos[] = {
        {"COMERCIO", 80, 5, "", TTextoDuplicata::Q_Impressao_Duplicata},
        {"FRIG", 81, 1, "", TTextoDuplicata::Q_Impressao_Duplicata_MetodoC},
        {"SOAP", 81, 3, "", TTextoDuplicata::Q_DuplicataSemTitulo},
        {"FRIG", 81, 3, "C", TTextoDuplicata::Q_Duplicata_Marchant},
        {"FRIG", 80, 5, "", TTextoDuplicata::Q_Duplicata_Marchant},
        {"FRIG", 80, 3, "", TTextoDuplicata::Q_DuplicataSemTitulo},  // composition 'V': no marchant
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ramo) + " " + std::to_string(c.entidade) + " " + std::to_string(c.tipo) + " " +
                     c.distribuir);
        erp.Exec(std::string("UPDATE KODRU_FIS.EMPRESA SET RAMO_ATIVIDADE = '") + c.ramo + "'");
        erp.Exec("UPDATE KODRU_FIN.REPRESENTANTE SET ID_ENTIDADE = " + std::to_string(c.entidade) +
                 ", ID_TIPO_COMISSAO = " + std::to_string(c.tipo));
        erp.Exec(std::string("UPDATE KODRU_VEN.ROMANEIO SET DISTRIBUIR = '") + c.distribuir + "'");
        textos.clear();
        Clica();
        ASSERT_EQ(textos.size(), 1u);
        EXPECT_EQ(textos[0], SqlImpressaoDuplicata(c.texto));
    }
    // a named layout runs the routine of that name with the screen's instance variable
    erp.SetConfig({{"IMPRIME_DUPLICATA", "ex_impressao_duplicata_dravinkor"}});
    textos.clear();
    Clica();
    // The routine gets the address of the F_eDoc variable, not the form it points to. textos stays
    // empty because the layout's routine takes the place of the standard text.
    EXPECT_EQ(g_instanciaDuplicata, static_cast<void*>(&F_eDoc));
    EXPECT_TRUE(textos.empty());
    // a known layout that is not exported is told, and the run goes on to the boletos
    erp.SetConfig({{"IMPRIME_DUPLICATA", "EX_EDOC_IMPRESSAO_DUPLICATA_TORMELIZA"}});
    // One note now needs both papers: outgoing note 499 takes order 70, back on the boleto kind,
    // together with the title, and 500 moves to order 71 of the duplicata kind. The old link is
    // cut here, and 500 gets its new order once 71 exists.
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = NULL");
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 499}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 10},
                                        {"SEQUENCIAL_PEDIDO", 70}});
    erp.Exec("UPDATE KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER SET SEQUENCIAL_NOTA_SAIDA = 499");
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 1");
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 71}, {"CODIGO_EMPRESA", 1}, {"ID_ESPECIE_COBRANCA", 2}});
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 71 WHERE SEQUENCIAL_NOTA_SAIDA = 500");
    Clica([&] { ui.ExpectMessage("Não foi possível executar a impressão da(s) duplicata(s)!").Type(mtError); });
    // The duplicata error did not stop the click. One is the total for the whole test, as the
    // earlier clicks had only a duplicata order and made no request.
    EXPECT_EQ(geracoes.size(), 1u);
}

// The four data texts over one invoice of 100.00 for client 8 whose titles belong to client 9:
// a duplicata title, a boleto title, and the order's payment condition of three installments.
TEST_F(Documentos, TheDuplicataTextsReadTheirTitlesOrTheInstallments) {
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET NOTA_SAIDA = 555, CODIGO_CLIENTE = 8, VALOR_TOTAL = 100, "
             "DATA_EMISSAO = DATE '2026-03-10'");
    erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", 1}});
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 8}, {"RAZAO_SOCIAL", "CLIENTE DA NOTA"}});
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 9}, {"RAZAO_SOCIAL", "CLIENTE DO TITULO"}});
    // Title 1 is of the duplicata kind and worth 100, title 2 of the boleto kind and worth 60. The
    // different kinds, values and clients let the rows show which titles a text reads and where it
    // takes the payer from.
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET CODIGO_CLIENTE = 9, NUMERO_TITULO = '555/1', ID_ESPECIE_COBRANCA = 2");
    erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 2}, {"CODIGO_EMPRESA", 1}, {"VALOR", 60.0},
                                            {"CODIGO_CLIENTE", 9}, {"NUMERO_TITULO", "555/2"}, {"ID_ESPECIE_COBRANCA", 1}});
    erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 2}, {"SEQUENCIAL_NOTA_SAIDA", 500}});
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET CODIGO_CONDICAO_PAGAMENTO = 30");
    for (int p = 1; p <= 3; ++p)
        erp.Insert("KODRU_VEN.PARCELA_CONDICAO",
                   {{"CODIGO_CONDICAO_PAGAMENTO", 30}, {"NUMERO_PARCELA", p}, {"QUANTIDADE_DIAS", 30 * p}});
    // The queries below get no parameters: list 8 tells them which outgoing notes to read. It is
    // cleared first because a leftover entry would add another note.
    LimpaClausulaIn(8);
    InsereClausulaIn(8, 500);
    // Q_Impressao_Duplicata reads only the duplicata title, while the MetodoC and marchant texts
    // read both; of the three, MetodoC alone takes the payer from the title. Q_DuplicataSemTitulo
    // ignores the titles and splits the note's 100 over three installments, 33.33 twice and 33.34
    // last, so that the sum is still 100.
    struct Caso {
        TTextoDuplicata texto;
        std::vector<std::string> linhas;  // number, value, payer
    } casos[] = {
        {TTextoDuplicata::Q_Impressao_Duplicata, {"555/1 100 CLIENTE DA NOTA"}},
        {TTextoDuplicata::Q_Impressao_Duplicata_MetodoC, {"555/1 100 CLIENTE DO TITULO", "555/2 60 CLIENTE DO TITULO"}},
        {TTextoDuplicata::Q_Duplicata_Marchant, {"555/1 100 CLIENTE DA NOTA", "555/2 60 CLIENTE DA NOTA"}},
        {TTextoDuplicata::Q_DuplicataSemTitulo,
         {"555/1 33,33 CLIENTE DA NOTA", "555/2 33,33 CLIENTE DA NOTA", "555/3 33,34 CLIENTE DA NOTA"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.texto));
        TQuery q;
        q.DatabaseName = "Data_Base";
        q.SQL.SetText(SqlImpressaoDuplicata(c.texto));
        q.Open();
        std::vector<std::string> linhas;
        for (; !q.Eof(); q.Next())
            linhas.push_back(q.FieldByName("NUMERO_DUPLICATA")->AsString() + " " +
                             FloatToStr(q.FieldByName("VALOR_DUPLICATA")->AsFloat()) + " " +
                             q.FieldByName("NOME_SACADO")->AsString());
        EXPECT_EQ(linhas, c.linhas);
        if (c.texto == TTextoDuplicata::Q_DuplicataSemTitulo) {
            q.Last();
            // The last installment falls 90 days after 10 March 2026: 21 days to the end of March,
            // 30 of April, 31 of May and 8 of June.
            EXPECT_EQ(q.FieldByName("DATA_VENCIMENTO")->AsDateTime(), EncodeDate(2026, 6, 8));
        }
    }
}

// The return voucher of a note that documents a credit return comes after the boletos, also
// when they are refused; a voucher already used is not offered.
TEST_F(Documentos, ReturnVoucherFollowsTheBoletosEvenWhenTheyAreRefused) {
    // Ties note 10 to entry note 900, through which the return record and its voucher are found.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SEQUENCIAL_NOTA = 900");
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 900}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 4321},
                                          {"SERIE", "7"}, {"VALOR_TOTAL", 250.0}, {"VOUCHER_UTILIZADO", 0}});
    erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", 31}, {"OPCAO_DEVOLUCAO", "C"},
                                                    {"SEQUENCIAL_NOTA_ENTRADA", 900}, {"SEQUENCIAL_NOTA_SAIDA", 500}});
    // A second record of the same entry note with option 'T'. It must not reach the voucher, hence
    // the count of one record below.
    erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", 32}, {"OPCAO_DEVOLUCAO", "T"},
                                                    {"SEQUENCIAL_NOTA_ENTRADA", 900}});
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET NOTA_SAIDA = 777, SERIE = '2'");
    // Settled titles make the boleto step refuse with a message, and the voucher's preview has to
    // follow it in the same click.
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET DATA_BAIXA = SYSDATE");
    std::string texto;
    Clica([&] {
        ui.ExpectMessage("Os Títulos a Receber estão baixados! Para reimprimir os boletos precisa ser feito direto no "
                         "programa de Títulos a Receber.");
        ui.ExpectModal<TF_Preview>([&](TF_Preview& p) {
            TF_eDoc* f = dynamic_cast<TF_eDoc*>(p.Owner());
            ASSERT_NE(f, nullptr);
            texto = f->VoucherDevolucao->ppVoucher->Text();
            // the report kept to the credit return
            EXPECT_EQ(f->VoucherDevolucao->QVoucher->RecordCount(), 1);
            vs::ui::user::Click(p.B_Sair);
        });
    });
    EXPECT_TRUE(geracoes.empty());
    // The data line holds entry note 4321 of series 7, outgoing note 777 of series 2, and 31, the
    // id of the return record, as the voucher number.
    for (const char* parte : {"VOUCHER", "Número Nota Entrada:", "Cupom:", "Número Voucher:", "4321 | 7 | 777 | 2 | 31"})
        EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
    // used already: the boletos run and no voucher follows
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET VOUCHER_UTILIZADO = 1");
    erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET DATA_BAIXA = NULL");
    Clica();
    EXPECT_EQ(geracoes.size(), 1u);
}

// After the return voucher the screen shows the stubs its loads' clients still owe and the pallet
// voucher of the last note; a failure in either leaves the click to end as usual.
TEST_F(Documentos, PendingStubsAndPalletVoucherFollowTheReturnVoucherAndTheirFailuresAreLeftOut) {
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SEQUENCIAL_NOTA = 900");
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 900}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 4321},
                                          {"VOUCHER_UTILIZADO", 0}});
    erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", 31}, {"OPCAO_DEVOLUCAO", "C"},
                                                    {"SEQUENCIAL_NOTA_ENTRADA", 900}});
    erp.Exec("UPDATE KODRU_FIS.EMPRESA SET RAZAO_SOCIAL = 'FRIGORIFICO VELMORRA'");
    erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", 1}});
    // Turns the stub report on with a limit of 5 days; the older note below left 30 days ago and
    // is past it.
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET IMPRIME_CANHOTO_PENDENTE_FAT = 1, CANHOTO_PENDENTE_DIAS = 5");
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 300}, {"CODIGO_ENTIDADE", 300}, {"NOME", "ACOUGUE BOM"}});
    // Both notes go to client 300, but this one is on load 80 and left today, while the older one
    // is on load 60. The report starts from the load in list 14 and reaches the older note through
    // the client.
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = 300, SEQUENCIAL_ROMANEIO = 80, DATA_SAIDA = SYSDATE");
    // an older note of the same client whose stub never came back
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 20}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "A"}, {"NUMERO_DOCUMENTO", 99},
                                         {"ORIGEM", "F"}, {"CHAVE_ACESSO", "3526011234567800019955001000000099"}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 600}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 20},
                                        {"CODIGO_CLIENTE", 300}, {"SEQUENCIAL_PEDIDO", 70}, {"SEQUENCIAL_ROMANEIO", 60}});
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET DATA_SAIDA = SYSDATE - 30 WHERE SEQUENCIAL_NOTA_SAIDA = 600");
    erp.Insert("KODRU_VEN.CONTROLE_PALLET", {{"ID_CONTROLE_PALLET", 1}, {"SEQUENCIAL_PEDIDO", 70}, {"QUANTIDADE", 6}});
    LimpaClausulaIn(14);
    InsereClausulaIn(14, 80);

    std::vector<std::string> vistos;
    // Registers one expected preview and notes its report's name with the page count. Calling it
    // several times queues several, so vistos keeps the order in which they opened.
    auto preview = [&] {
        ui.ExpectModal<TF_Preview>([&](TF_Preview& p) {
            TBandReport* r = p.ppViewer1->Report();
            vistos.push_back(r->Name() + ":" + std::to_string(r->PageCount()));
            vs::ui::user::Click(p.B_Sair);
        });
    };
    // Like Clica, but antes can change the open screen before the click, and previews says how
    // many reports are expected to open.
    auto clica = [&](const std::function<void(TF_eDoc&)>& antes, int previews) {
        TF_eDoc* t = dynamic_cast<TF_eDoc*>(CriaGerenciadorEdoc(0, 1));
        ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
            if (antes) antes(f);
            for (int i = 0; i < previews; ++i) preview();
            vs::ui::user::Click(f.btnDocumentos);
            // The button must be usable again after the click, also in the rounds where a query
            // fails.
            EXPECT_TRUE(f.btnDocumentos->Enabled());
            vs::ui::user::Click(f.B_Sair);
        });
        t->gerenciarNFe(10);
    };
    clica({}, 3);
    EXPECT_EQ(vistos, (std::vector<std::string>{"ppVoucher:1", "ppRelatorio:1", "ValePallet:2"}));
    EXPECT_EQ(geracoes.size(), 1u);
    // the stubs' query fails: the pallet voucher still comes
    vistos.clear();
    // The SQL is pointed at a table that does not exist, so opening the query fails. Only this
    // report is lost: one preview fewer is expected, and the pallet voucher after it still opens.
    clica([](TF_eDoc& f) { f.CanhotosPendentes->Q_Relatorio->SQL.SetText("SELECT * FROM kodru_mat.sem_tabela"); }, 2);
    EXPECT_EQ(vistos, (std::vector<std::string>{"ppVoucher:1", "ValePallet:2"}));
    // the voucher's query fails: the click ends as usual
    vistos.clear();
    clica([](TF_eDoc& f) { f.ValePalletNFe->Q_ValePallet->SQL.SetText("SELECT * FROM kodru_ven.sem_tabela"); }, 2);
    EXPECT_EQ(vistos, (std::vector<std::string>{"ppVoucher:1", "ppRelatorio:1"}));
    // One request for each of the three clicks, as the boletos come before the papers that fail.
    EXPECT_EQ(geracoes.size(), 3u);
    // List 14 is not held by the fixture, so it is emptied by hand.
    LimpaClausulaIn(14);
}

// "Comprovantes": a note neither authorised nor cancelled is refused unless its category makes
// documents without fiscal value; otherwise the options dialog asks and its choice is printed.
TEST_F(Documentos, ReceiptsAskTheOptionsOfTheAcceptedNotes) {
    auto clica = [&](const std::function<void()>& esperado) {
        TF_eDoc* t = dynamic_cast<TF_eDoc*>(CriaGerenciadorEdoc(0, 1));
        ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
            esperado();
            vs::ui::user::Click(f.btnComprovante);
            vs::ui::user::Click(f.B_Sair);
        });
        t->gerenciarNFe(10);
    };
    auto dialogo = [&](bool visualiza) {
        ui.ExpectModal<TF_eDoc_Impressao_Comprovantes>([visualiza](TF_eDoc_Impressao_Comprovantes& d) {
            EXPECT_EQ(d.Owner(), F_eDoc);
            vs::ui::user::Click(visualiza ? d.B_Visualiza : d.B_Sair);
        });
    };
    // authorised: the dialog; Sair prints nothing
    clica([&] { dialogo(false); });
    // both papers chosen: the note has nothing either paper prints, so no preview opens
    clica([&] { dialogo(true); });
    // From here on the note stays in state 'D', so the change of answer at the end comes from the
    // category alone.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'D'");
    clica([&] {
        ui.ExpectMessage("Os Documentos 123 não serão impressos pois não se encontram Autorizados, Cancelados ou "
                         "Denegados!")
            .Type(mtWarning);
    });
    erp.Insert("KODRU_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 4}, {"GERA_DOC_SEM_VALIDADE_FISCAL", 1}});
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 4");
    EXPECT_EQ(geraDocumentoSemValidadeFiscal(Variant(10)), 1);
    clica([&] { dialogo(false); });
}

}  // namespace

namespace {

// After a send the boletos of the notes are generated, or sent again when the note's boleto
// already has its typed line.
TEST_F(Documentos, TheBoletoStepAfterASendResendsWhenTheNoteHasATypedLine) {
    // The empty string stands for a note without a typed line and is turned into null by the
    // replaced function below.
    for (const char* linha : {"", "23790.12345 60000.000001 01000.000009 1 99990000010000"}) {
        SCOPED_TRACE(linha);
        geracoes.clear();
        vs::test::ChamadasPacote linhaDigitavel(
            "KODRU_NFE.PKG_NOTA_FISCAL.LINHA_DIGITAVEL_NOTA", [linha](vs::erpdb::CallContext&, std::vector<Variant>&) {
                return *linha ? Variant(std::string(linha)) : Variant::Null();
            });
        BoletosAposEnvio();
        ASSERT_EQ(geracoes.size(), 1u);
        EXPECT_EQ(geracoes[0].Operacao, *linha ? 1 : 0);  // opReenviar, else opEnviar
    }
}

}  // namespace

namespace {

// The typed line is the one stored with the boleto of the note's receivable title, as the boleto
// issuing keeps it: the note's second send then sends its boleto again.
TEST_F(Documentos, TheTypedLineOfANoteIsTheOneItsReceivableTitleKeeps) {
    // Here the package function itself runs. It is called with outgoing note 500, and this column
    // leads the screen from note 10 to the same number.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SEQUENCIAL_NOTA = 500 WHERE ID_NOTA_FISCAL = 10");
    erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 2}, {"CODIGO_EMPRESA", 1}, {"VALOR", 50.0},
                                            {"ID_ESPECIE_COBRANCA", 1}, {"SUPPLIER_CODIGO_AUTORIZACAO", "AUT"}});
    erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 2}, {"SEQUENCIAL_NOTA_SAIDA", 500}});
    // Title 3 has a line but belongs to outgoing note 501. Its line stays in place through the
    // cases, so the "no boleto yet" case would return it if the function looked beyond the given
    // note.
    erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 3}, {"CODIGO_EMPRESA", 1}, {"VALOR", 9.0},
                                            {"LINHA_DIGITAVEL_BOLETO", "00190.00009 01234.567890 12345.678901 1 99990000000900"}});
    erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 3}, {"SEQUENCIAL_NOTA_SAIDA", 501}});
    const std::string linha2 = "23790.12345 60000.000001 01000.000009 1 99990000005000";
    struct Case {
        const char* nome;
        std::vector<std::pair<int, std::string>> linhas;  // title, its typed line
        std::string esperada;
        int operacao;  // of the boleto step after a send: 1 opReenviar, 0 opEnviar
    };
    // With a line only in title 2 that one is returned, so a title without a line is passed over.
    // With lines in both, title 1 wins. Whenever a line is found, the step after the send turns
    // from 0 to 1.
    const std::vector<Case> cases = {
        {"no boleto yet", {}, "", 0},
        {"the second title's boleto", {{2, linha2}}, linha2, 1},
        {"the first title with a line", {{1, "34191.09008 00000.000000 00000.000000 7 10160000012345"}, {2, linha2}},
         "34191.09008 00000.000000 00000.000000 7 10160000012345", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        // Clears what the previous case stored, since the cases share one database; title 3 keeps
        // its line.
        erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET LINHA_DIGITAVEL_BOLETO = NULL WHERE SEQUENCIAL_TITULO_RECEBER IN (1, 2)");
        for (const auto& [titulo, linha] : c.linhas)
            erp.Exec("UPDATE KODRU_FIN.TITULO_RECEBER SET LINHA_DIGITAVEL_BOLETO = '" + linha +
                     "' WHERE SEQUENCIAL_TITULO_RECEBER = " + std::to_string(titulo));
        EXPECT_EQ(VarToStr(erp.Value("SELECT KODRU_NFE.PKG_NOTA_FISCAL.LINHA_DIGITAVEL_NOTA(500) FROM DUAL")), c.esperada);
        geracoes.clear();
        BoletosAposEnvio();
        ASSERT_EQ(geracoes.size(), 1u);
        EXPECT_EQ(geracoes[0].Operacao, c.operacao);
    }
    // Asked directly for null, as VarToStr would hide the difference from an empty text.
    EXPECT_TRUE(erp.Value("SELECT KODRU_NFE.PKG_NOTA_FISCAL.LINHA_DIGITAVEL_NOTA(NULL) FROM DUAL").IsNull());
}

}  // namespace
