// A company whose messenger is not "M" issues, cancels and voids its own NF-e through the
// in-process screen against the fake authority: the batch with its receipt consultations
// (attempts and interval shown in the progress log), a batch never processed, a refused EPEC,
// the cancellation with its event file, the voiding of a number range, and a manifest sent,
// closed and cancelled.

#include "src/edoc/U_eDoc_Nativo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_eDocNFeCancelamento.h"
#include "tests/src/edoc/NativoTeste.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/SefazFake.h"

namespace {

namespace user = vs::ui::user;
using vs::fakes::SefazCertificados;
using vs::fakes::SefazFake;

const std::string kCnpj = "12345678000199";
// The key's code (cNF) is the note's id, padded to its eight digits.
const std::string kChave = "35260112345678000199550010000001231000000101";

std::string Pasta(const std::string& nome) { return vs::test::PastaNativo("sefaz", nome); }

// Generated on the first call and shared by the tests of both fixtures below. The sefaz member
// asks for it while the fixture is being built, before SetUp.
const SefazCertificados& Certificados() {
    static SefazCertificados c = SefazCertificados::Gera(Pasta("cert"), kCnpj, "s3nh@-A1");
    return c;
}

// Holds what the NF-e tests need, note 10 with its item and the helpers to open the screen, and is
// the base of the manifest fixture, which adds its own rows on top. As each test has a new object,
// situations and registered events start afresh.
class NativoSefaz : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    SefazFake sefaz{Certificados(), VS_XSD_DIR};
    // Kept as a member, unlike the other directories, because the derived fixture writes a second
    // configuration file into it.
    std::string home;

    // The order matters in two places: the environment is set before the configuration is written
    // under home, and the session is open before it is handed to db.
    void SetUp() override {
        UiTest::SetUp();
        home = Pasta("home");
        setenv("VELMORRA_HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", Pasta("config").c_str(), 1);
        setenv("TMPDIR", Pasta("tmp").c_str(), 1);
        TF_eDoc_Nativo::ListaImpressoras = [] { return std::vector<std::string>{}; };
        sefaz.Start();
        sefaz.EscreveConfiguracao(home + "nfeConfig.ini", Certificados());
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"TIPO_PESSOA", "J"}, {"REGIME_TRIBUTARIO", 3},
                                         {"CGC", "12.345.678/0001-99"}, {"UF", "SP"}, {"CIDADE", "SAO PAULO"}});
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "SP"}, {"FUSO_HORARIO", "-03:00"}});
        // The two contingency reasons are kept in one text, parted by a semicolon. The EPEC test
        // picks the one at index 0.
        erp.Insert("KODRU_NFE.PARAMETROS",
                   {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "N"}, {"VERSAO_XML", "4.00"},
                    {"CAMINHO_CERTIFICADO", Certificados().clientePfx}, {"SENHA_CERTIFICADO", Certificados().senhaPfx},
                    {"EDOC_MOTIVOS_CONTINGENCIA", "Falha na SEFAZ; Queda de internet"}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}});
        // The key reads 35 (state), 2601 (year and month), the CNPJ, 55 (model), 001 (series),
        // 000000123 (number), 1 (emission form), 00000010 (code) and 1 (check digit). Series,
        // number, form and id in this row and in VW_NFE2 have to agree with those digits.
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 10}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "D"},
                                             {"FORMA_EMISSAO", 1}, {"TIPO_DOCUMENTO", "1"}, {"NUMERO_DOCUMENTO", 123},
                                             {"SERIE", "1"}, {"CHAVE_ACESSO", kChave}, {"ORIGEM", "F"}});
        // the note as a real one reaches the builder: both addresses, nature, totals, transport
        erp.Insert("KODRU_NFE.VW_NFE2",
                   {{"ID_NOTA_FISCAL", 10}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", kChave}, {"UF", "35"},
                    {"SERIE", "1"}, {"NUMERO_DOCUMENTO", 123}, {"TIPO_DOCUMENTO", 1}, {"FINALIDADE_EMISSAO", 1},
                    {"NATUREZA_OPERACAO", "VENDA DE PRODUCAO DO ESTABELECIMENTO"},
                    {"DATA_EMISSAOH", "2026-01-05T08:00:00-03:00"}, {"FORMA_EMISSAO", 1}, {"DV_CHAVE_ACESSO", 1},
                    {"VERSAO_PROCEDIMENTO", "VS 1.0"}, {"MODELO_DOCUMENTO", "55"},
                    {"IDENTIFICACAO_AMBIENTE_NFE", 2}, {"VISUALIZAR", 1}, {"TIPO_COBRANCA", "AV"},
                    {"CNPJ_EMIT", kCnpj}, {"NOME_EMIT", "FRIGORIFICO VELMORRA LTDA"}, {"LOGRADOURO_EMIT", "AV PAULISTA"},
                    {"NUMERO_EMIT", "1000"}, {"BAIRRO_EMIT", "BELA VISTA"}, {"CODIGO_MUNICIPIO_EMIT", 3550308},
                    {"MUNICIPIO_EMIT", "SAO PAULO"}, {"UF_EMIT", "SP"}, {"CEP_EMIT", "01310100"},
                    {"CODIGO_PAIS_EMIT", 1058}, {"PAIS_EMIT", "BRASIL"}, {"IE_EMIT", "111222333444"},
                    {"CNPJ_CPF_DEST", "11222333000181"}, {"NOME_DEST", "ACOUGUE BOM"}, {"LOGRADOURO_DEST", "RUA DAS CARNES"},
                    {"NUMERO_DEST", "45"}, {"BAIRRO_DEST", "CENTRO"}, {"CODIGO_MUNICIPIO_DEST", 3550308},
                    {"MUNICIPIO_DEST", "SAO PAULO"}, {"UF_DEST", "SP"}, {"CEP_DEST", "01001000"},
                    {"CODIGO_PAIS_DEST", 1058}, {"PAIS_DEST", "BRASIL"}, {"IDENTIFICACAO_IE_DESTINATARIO", 1},
                    {"INSCRICAO_ESTADUAL_DEST", "555666777888"}, {"CONSUMIDOR_FINAL_DEST", 0},
                    {"VALOR_DESONERACAO_ICMS", 0.0}, {"VALOR_PRODUTOS", 100.0}, {"VALOR_TOTAL_NOTA", 100.0},
                    {"MODALIDADE_FRETE", 9}});
        // one item of beef: NCM, CFOP, units and the ICMS, PIS and COFINS groups
        erp.Insert("KODRU_NFE.VW_ITEM_NFE2",
                   {{"ID_ITEM_NOTA", 1}, {"ID_NOTA_FISCAL", 10}, {"NUMERO_ITEM", 1},
                    {"CODIGO_PRODUTO", "P1"}, {"DESCRICAO", "CARNE BOVINA DESOSSADA RESFRIADA"}, {"NCM", "02013000"},
                    {"CFOP", "5101"}, {"UNIDADE_MEDIDA", "KG"}, {"QUANTIDADE", "10.0000"},
                    {"VALOR_UNITARIO", "10.0000000000"}, {"TOTAL_ITEM", "100.00"}, {"UNIDADE_TRIBUTAVEL", "KG"},
                    {"QUANTIDADE_TRIBUTAVEL", "10.0000"}, {"VALOR_UNITARIO_TRIBUTAVEL", "10.0000000000"},
                    {"INDTOT", 1}, {"ORIGEM", 0}, {"TAG_ICMS", "040"}, {"CST_ICMS", "40"}, {"CST_PIS", "07"},
                    {"CST_COFINS", "07"}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        // db receives a raw pointer; the session stays with the unique_ptr, which is declared
        // before db and so outlives it.
        db.SetHandle(session.get());
        // Comes before a test asks CriaGerenciadorEdoc for a screen, whose result the helpers cast
        // to TF_eDoc_Nativo.
        RegistraEDocNativo();
    }
    // Clears the static printer hook and the process's variables, which would otherwise stay set
    // for later tests. The derived fixture has no TearDown of its own and relies on this one.
    void TearDown() override {
        sefaz.Stop();
        TF_eDoc_Nativo::ListaImpressoras = nullptr;
        UiTest::TearDown();
        unsetenv("VELMORRA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("TMPDIR");
    }
    std::string Situacao() { return erp.Value("SELECT SITUACAO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").AsString(); }
    // Copies the progress lines out of the form, so it has to be called inside the action, while
    // the screen is open. The copy can then be checked after the form has closed.
    std::vector<std::string> Log(TF_eDoc_Nativo& f) {
        std::vector<std::string> l;
        for (int i = 0; i < f.RichProgresso->Lines()->Count(); ++i) l.push_back(f.RichProgresso->Lines()->Strings(i));
        return l;
    }
    // Looks for the text within single lines, so a text that runs over a line break is never
    // found. An empty log gives false.
    static bool Tem(const std::vector<std::string>& l, const std::string& t) {
        for (const std::string& s : l)
            if (s.find(t) != std::string::npos) return true;
        return false;
    }
    // Joins the log into one text for failure messages, where a vector would be hard to read.
    std::string Juntos(const std::vector<std::string>& l) {
        std::string r;
        for (const std::string& s : l) r += s + "\n";
        return r;
    }
    // Opens the screen on note 10 and runs the action inside its modal run.
    void NaTela(const std::function<void(TF_eDoc_Nativo&)>& acao) {
        auto* t = dynamic_cast<TF_eDoc_Nativo*>(CriaGerenciadorEdoc(0, 1));
        // A failed ASSERT leaves only this helper, not the test that called it, and it compiles
        // only in a function returning void. This is why results are passed out through captured
        // variables.
        ASSERT_NE(t, nullptr);
        // Registered before the call that opens the screen. The lambda may capture by reference
        // because it runs inside that call, and the click on B_Sair after the action ends the
        // modal run.
        ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
            acao(f);
            user::Click(f.B_Sair);
        });
        t->gerenciarNFe(10);
    }
};

TEST_F(NativoSefaz, ABatchStillInProcessingIsConsultedAgainWithItsProgressShown) {
    // The first two receipt consultations answer that the batch is still in processing and the
    // third brings the result. Three is also the limit of attempts, so this is the last case that
    // still succeeds.
    sefaz.LotesEmProcessamento(2);
    std::vector<std::string> log;
    NaTela([&](TF_eDoc_Nativo& f) {
        EXPECT_EQ(f.lblSefaz->Caption(), "Serviço em operação");
        user::Click(f.btnEnvia);
        log = Log(f);
    });
    EXPECT_EQ(sefaz.ConsultasRecibo(), 3) << Juntos(log) << sefaz.UltimaRecusa();
    EXPECT_TRUE(Tem(log, "(tentativa 1 de 3)")) << Juntos(log);
    EXPECT_TRUE(Tem(log, "(tentativa 3 de 3)")) << Juntos(log);
    EXPECT_EQ(Situacao(), "A") << Juntos(log);
    // The receipt number stays on the note next to the final result, and the stored XML is the
    // processed one, with the protocol wrapped around the note.
    EXPECT_FALSE(erp.Value("SELECT NUMERO_RECIBO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").IsNullOrEmpty());
    EXPECT_NE(erp.Value("SELECT ARQUIVO_NFE FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").AsString().find("nfeProc"),
              std::string::npos);
}

TEST_F(NativoSefaz, ABatchNeverProcessedLeavesTheNoteInProcessingAfterTheLastAttempt) {
    // Ten pending answers are more than the three attempts allowed, so the screen has to give up
    // by itself. The count of 3 below shows that it stops at the limit.
    sefaz.LotesEmProcessamento(10);
    std::vector<std::string> log;
    NaTela([&](TF_eDoc_Nativo& f) {
        user::Click(f.btnEnvia);
        log = Log(f);
    });
    EXPECT_EQ(sefaz.ConsultasRecibo(), 3);
    // Neither authorised nor put back to "D": the batch may still be processed later, and the
    // resolve can settle a note left in "P".
    EXPECT_EQ(Situacao(), "P");
    EXPECT_TRUE(Tem(log, "ainda não processado pela SEFAZ")) << Juntos(log);
}

TEST_F(NativoSefaz, ARefusedEPECIsReportedAndTheNoteStaysInProcessing) {
    sefaz.StatusEPEC(573, "Rejeicao: Duplicidade de evento");
    // the note as the database gives it once its emission form is EPEC
    const std::string chaveEPEC = "35260112345678000199550010000001234000000106";
    // Only the emission form in the key goes from 1 to 4, and the check digit follows: the
    // weighted sum rises from 516 to 522, the remainder modulo 11 falls from 10 to 5, and the
    // digit goes from 1 to 6. Note and view rows are separate, so both are updated.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET CHAVE_ACESSO = '" + chaveEPEC + "' WHERE ID_NOTA_FISCAL = 10");
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET CHAVE_ACESSO = '" + chaveEPEC + "', FORMA_EMISSAO = 4 WHERE ID_NOTA_FISCAL = 10");
    std::vector<std::string> log;
    NaTela([&](TF_eDoc_Nativo& f) {
        // The mode is looked up by its text, so the test does not depend on its place in the list.
        f.comboModo->SetItemIndex(f.comboModo->Items()->IndexOf("EPEC"));
        f.ComboBoxMotivoContingencia->SetItemIndex(0);
        user::Click(f.btnEnvia);
        log = Log(f);
    });
    // The refusal has to show in two ways: the closing line of a successful EPEC is absent and the
    // authority's code 573 is in the log.
    EXPECT_FALSE(Tem(log, "Finalizada transmissao EPEC")) << Juntos(log);
    EXPECT_TRUE(Tem(log, "573")) << Juntos(log);
    EXPECT_EQ(Situacao(), "P");
}

TEST_F(NativoSefaz, AnAuthorisedNoteIsCancelledWithTheEventAndItsVoidingGoesThrough) {
    // The note has to be sent first, since the authority can cancel only a note it has authorised.
    // The cancellation then runs in a second opening of the screen.
    NaTela([&](TF_eDoc_Nativo& f) { user::Click(f.btnEnvia); });
    ASSERT_EQ(Situacao(), "A");
    std::vector<std::string> log;
    NaTela([&](TF_eDoc_Nativo& f) {
        // The answers are queued in the order of the screen: first the question, then the form for
        // the reason, whose button closes it.
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) NFe(s)?").Answer(mrYes);
        ui.ExpectModal<TF_eDocNFeCancelamento>([](TF_eDocNFeCancelamento& d) {
            d.MemoJustificativaCancelamento->Lines()->SetText("Erro na digitacao do valor do frete");
            user::Click(d.B_Sair);
        });
        user::Click(f.btnCancela);
        log = Log(f);
        // Called directly on the form instead of through a button. The arguments are the two-digit
        // year, CNPJ, model, series, first and last number and the reason; the range 200 to 210
        // leaves out note 123, which was used.
        TRetornoManager r = f.InutilizarNFe(FormatDateTime("yy", Now()), kCnpj, "55", "1", "200", "210", "Numeracao pulada por falha no sistema");
        EXPECT_EQ(r.codigoRetorno, "102") << r.descricaoRetorno;
        // The XML in the result belongs to the caller, which has to delete it.
        delete r.XML;
    });
    EXPECT_EQ(Situacao(), "C") << Juntos(log);
    EXPECT_FALSE(erp.Value("SELECT NUMERO_PROTOCOLO_CANCELAMENTO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10")
                     .IsNullOrEmpty());
    // The eleven numbers go in a single request for the range, not one request for each number.
    EXPECT_EQ(sefaz.Inutilizacoes().size(), 1u);
}


// The manifest of the MDF-e tab: sent, closed and, a second one, cancelled.
// A note whose EPEC event was registered goes to the authority again in the normal mode with
// its emission form 4 kept: its key and tpEmis say EPEC.
TEST_F(NativoSefaz, AnEPECNoteIsSentAgainByTheResolveKeepingItsEmissionForm) {
    const std::string chaveEPEC = "35260112345678000199550010000001234000000106";
    // The note is placed where a registered EPEC leaves it, in processing with form 4, without
    // running the event in this test.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'P', FORMA_EMISSAO = 4, CHAVE_ACESSO = '" + chaveEPEC +
             "' WHERE ID_NOTA_FISCAL = 10");
    // The view row gets the same key and form and also the date and reason of the contingency,
    // since the XML is built from the view.
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET CHAVE_ACESSO = '" + chaveEPEC + "', FORMA_EMISSAO = 4, "
             "DATA_CONTINGENCIA = '2026-01-05T07:50:00-03:00', JUSTIFICATIVA_CONTINGENCIA = 'Falha na SEFAZ do estado' "
             "WHERE ID_NOTA_FISCAL = 10");
    std::vector<std::string> log;
    NaTela([&](TF_eDoc_Nativo& f) {
        // The mode list is not touched, so the resolve runs in the normal mode. The form 4 sent
        // must therefore come from the note and not from the screen.
        user::Click(f.btnResolve);
        log = Log(f);
    });
    EXPECT_EQ(Situacao(), "A") << Juntos(log) << sefaz.UltimaRecusa();
    EXPECT_EQ(erp.Value("SELECT FORMA_EMISSAO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").AsInteger(), 4);
    // An ASSERT, because back() on an empty list is undefined behaviour.
    ASSERT_FALSE(sefaz.Mensagens().empty());
    // The last message is the note itself, and it must still declare emission form 4.
    EXPECT_NE(sefaz.Mensagens().back().find("<tpEmis>4</tpEmis>"), std::string::npos);
}

// After the batch the sent note's pallet voucher is shown, as on the manager-service screen.
TEST_F(NativoSefaz, TheSentNoteShowsItsPalletVoucher) {
    erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", 1}});
    // The voucher is reached from the note through its order: exit note 500 carries e-document 10
    // and order 70, and the pallet row has 6 pallets for order 70.
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 500}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 10},
                                        {"SEQUENCIAL_PEDIDO", 70}});
    erp.Insert("KODRU_VEN.CONTROLE_PALLET", {{"ID_CONTROLE_PALLET", 1}, {"SEQUENCIAL_PEDIDO", 70}, {"QUANTIDADE", 6}});
    std::string visto;
    NaTela([&](TF_eDoc_Nativo& f) {
        ui.ExpectModal<TF_Preview>([&](TF_Preview& p) {
            // The situation is read while the preview is open, so the "A" in "ValePallet:A" proves
            // that the authorisation was stored before the voucher appeared.
            visto = p.ppViewer1->Report()->Name() + ":" + Situacao();
            user::Click(p.B_Sair);
        });
        user::Click(f.btnEnvia);
    });
    EXPECT_EQ(visto, "ValePallet:A");
}

// Adds manifest 45 to the base fixture and keeps its note, certificates and authority. The
// manifest carries note 10 as its document, by the key kChave.
class NativoSefazMDFe : public NativoSefaz {
protected:
    // Built like the note's key, with model 58, number 000000045 and code 00000045. The weighted
    // sum is 565, which leaves 4 modulo 11 and gives 7, the value CHAVE_ACESSO_DIGITO holds below.
    const std::string kChaveMDFe = "35260112345678000199580010000000451000000457";
    void SetUp() override {
        // The base runs first because the lines after it use home, the started authority and the
        // open session.
        NativoSefaz::SetUp();
        sefaz.EscreveConfiguracao(home + "mdfeConfig.ini", Certificados());
        erp.Insert("KODRU_FIS.MDFE", {{"ID_MDFE", 45}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", kChaveMDFe}, {"SERIE", "1"},
                                      {"NUMERO_MDFE", 45}, {"SITUACAO_MDFE", "D"}, {"SITUACAO_FECHAMENTO", "F"},
                                      {"FORMA_EMISSAO", 1}});
        erp.Insert("KODRU_FIS.V_MDFE",
                   {{"ID_MDFE", 45}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", kChaveMDFe}, {"CHAVE_ACESSO_DIGITO", 7},
                    {"EMITENTE_UF_CODIGO_IBGE", 35}, {"TIPO_AMBIENTE", 2}, {"TIPO_EMITENTE", 2}, {"TIPO_TRANSPORTADOR", "ETC"},
                    {"MODELO_CODIGO_DOCUMENTO", "58"}, {"SERIE", "1"}, {"NUMERO_MDFE", 45}, {"MODALIDADE_TRANSPORTE", 1},
                    {"DATA_EMISSAO", EncodeDateTime(2026, 1, 5, 14, 30, 0, 0)}, {"FORMA_EMISSAO", 1},
                    {"EMITENTE_CNPJ", kCnpj}, {"EMITENTE_UF", "SP"}, {"EMITENTE_MUNICIPIO_CODIGO", 3550308},
                    {"EMITENTE_CEP", "01310-100"}, {"TOTAL_QUANTIDADE_NFE", 1}, {"TOTAL_VALOR_MERCADORIA_TRANSP", 15000.5},
                    {"TOTAL_UNIDADE_MEDIDA_CARGA", "01"}, {"TOTAL_PESO_BRUTO_CARGA", 1000.0}, {"TIPO_CARGA", "5"},
                    {"RNTRC", "1234567"}, {"VEICULO1_PLACA", "ABC1D23"}, {"VEICULO1_TARA", 8000},
                    {"VEICULO1_TIPO_RODADO", "03"}, {"VEICULO1_TIPO_CARROCERIA", "02"}, {"VEICULO1_UF", "SP"}, {"PROCESSO_EMISSAO", 0},
                    {"PROCESSO_EMISSAO_VERSAO", "3.00"}, {"UF_CARREGAMENTO_INICIAL", "SP"},
                    {"UF_DESCARREGAMENTO_FINAL", "PR"}, {"EMITENTE_INSCRICAO_ESTADUAL", "111222333444"},
                    {"EMITENTE_RAZAO_SOCIAL", "FRIGORIFICO VELMORRA LTDA"}, {"EMITENTE_ENDERECO", "AV PAULISTA"},
                    {"EMITENTE_ENDERECO_NUMERO", "1000"}, {"EMITENTE_BAIRRO", "BELA VISTA"},
                    {"EMITENTE_MUNICIPIO_NOME", "SAO PAULO"}, {"PRODUTO_PREDOMINANTE", "CARNE BOVINA RESFRIADA"},
                    {"CEP_INICIAL", "01310-100"}, {"CEP_FINAL", "80010-000"}});
        erp.Insert("KODRU_FIS.MDFE_LOCAL_CARREGAMENTO", {{"ID_MDFE_LOCAL_CARREGAMENTO", 1}, {"ID_MDFE", 45},
                                                          {"MUNICIPIO_CODIGO", 3550308}, {"MUNICIPIO_NOME", "SAO PAULO"}});
        // City 7 is CURITIBA in PR, the unloading place of the document row and in line with
        // UF_DESCARREGAMENTO_FINAL.
        erp.Insert("KODRU_FIN.CIDADE", {{"ID_CIDADE", 7}, {"DESCRICAO", "CURITIBA"}, {"UF", "PR"}, {"CODIGO_MUNICIPIO_IBGE", 4106902}});
        erp.Insert("KODRU_FIS.MDFE_DOCUMENTO", {{"ID_MDFE_DOCUMENTO", 2}, {"ID_MDFE", 45}, {"MODELO_TIPO", 3},
                                                 {"CHAVE_ACESSO", kChave}, {"MUNICIPIO_DESCARREGAMENTO_ID", 7}});
        erp.Insert("KODRU_FIS.MDFE_MOTORISTA", {{"ID_MDFE_MOTORISTA", 1}, {"ID_MDFE", 45}, {"NOME", "JOAO"}, {"CPF", "12345678909"}});
        // Selects the manifest for the first opening of the tab. Tests that open it again write
        // this row again first.
        erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", 16}, {"NUMERO", 45}});
    }
    std::string SituacaoMDFe() { return erp.Value("SELECT SITUACAO_MDFE FROM KODRU_FIS.MDFE WHERE ID_MDFE = 45").AsString(); }
    // The counterpart of NaTela for the manifest tab. gerenciarMDFe takes no id, so what the tab
    // shows depends on the selection row and not on an argument.
    void NaAbaMDFe(const std::function<void(TF_eDoc_Nativo&)>& acao) {
        auto* t = dynamic_cast<TF_eDoc_Nativo*>(CriaGerenciadorEdoc(0, 1));
        ASSERT_NE(t, nullptr);
        ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
            acao(f);
            user::Click(f.B_Sair);
        });
        t->gerenciarMDFe();
    }
};

TEST_F(NativoSefazMDFe, AManifestIsAuthorisedAndThenClosed) {
    std::vector<std::string> log;
    NaAbaMDFe([&](TF_eDoc_Nativo& f) {
        // Closing belongs to manifests, so its button has to be visible on this tab. The mode list
        // has two entries here, where the NFS-e tab has one.
        EXPECT_TRUE(f.btnEncerra->Visible());
        EXPECT_EQ(f.comboModo->Items()->Count(), 2);
        user::Click(f.btnEnvia);
        log = Log(f);
    });
    // Stops the test if the manifest was not authorised, since closing it would then say nothing.
    ASSERT_EQ(SituacaoMDFe(), "A") << Juntos(log) << sefaz.UltimaRecusa();
    EXPECT_FALSE(erp.Value("SELECT NUMERO_PROTOCOLO FROM KODRU_FIS.MDFE WHERE ID_MDFE = 45").IsNullOrEmpty());
    EXPECT_NE(erp.Value("SELECT ARQUIVO_MDFE FROM KODRU_FIS.MDFE WHERE ID_MDFE = 45").AsString().find("mdfeProc"),
              std::string::npos);
    erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", 16}, {"NUMERO", 45}});
    NaAbaMDFe([&](TF_eDoc_Nativo& f) {
        ui.ExpectMessage("Deseja realmente Encerrar esta(s) MDFe(s)?").Answer(mrYes);
        user::Click(f.btnEncerra);
        // Replaces the log of the send, so a failure below prints the lines of the closing.
        log = Log(f);
    });
    EXPECT_EQ(SituacaoMDFe(), "E") << Juntos(log);
}

TEST_F(NativoSefazMDFe, ClosingWithNoManifestTickedSaysSoAndAsksNothing) {
    NaAbaMDFe([&](TF_eDoc_Nativo& f) { user::Click(f.btnEnvia); });
    ASSERT_EQ(SituacaoMDFe(), "A");
    erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", 16}, {"NUMERO", 45}});
    NaAbaMDFe([&](TF_eDoc_Nativo& f) {
        user::Click(f.b_DesmarcarTodos);
        // no question about closing: the warning alone
        ui.ExpectMessage("Atenção! Selecione uma MDFe para prosseguir! ");
        user::Click(f.btnEncerra);
        // The button has to be usable again after the warning, so the user can tick a manifest and
        // retry.
        EXPECT_TRUE(f.btnEncerra->Enabled());
    });
    EXPECT_EQ(SituacaoMDFe(), "A");
    // 110112 is the event type for closing a manifest. The space after it ends the code, and rfind
    // at position 0 checks the start of each entry, so the loop shows that no such event reached
    // the authority.
    for (const std::string& e : sefaz.EventosRegistrados()) EXPECT_NE(e.rfind("110112 ", 0), 0u) << e;
}

TEST_F(NativoSefazMDFe, AnAuthorisedManifestIsCancelled) {
    NaAbaMDFe([&](TF_eDoc_Nativo& f) { user::Click(f.btnEnvia); });
    ASSERT_EQ(SituacaoMDFe(), "A");
    erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", 16}, {"NUMERO", 45}});
    std::vector<std::string> log;
    NaAbaMDFe([&](TF_eDoc_Nativo& f) {
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) MDFe(s)?").Answer(mrYes);
        // The manifest tab asks for the reason with the same form as the NF-e cancellation, so the
        // handler is written the same way.
        ui.ExpectModal<TF_eDocNFeCancelamento>([](TF_eDocNFeCancelamento& d) {
            d.MemoJustificativaCancelamento->Lines()->SetText("Viagem cancelada pelo cliente");
            user::Click(d.B_Sair);
        });
        user::Click(f.btnCancela);
        log = Log(f);
    });
    EXPECT_EQ(SituacaoMDFe(), "C") << Juntos(log);
}

}  // namespace
