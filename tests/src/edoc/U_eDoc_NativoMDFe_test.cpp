// The MDF-e tab of the in-process screen against the fake authority: the selected manifests built
// from their rows under one batch number, each converted, signed and sent on its own, the
// authorised one stored with its protocol and processed XML, a rejected one left in processing
// with its red line, the contingency form and its reason, the resolve by the authority's state,
// and the refusal of a manifest whose load still has an invoice to send.

#include "src/edoc/U_eDoc_Nativo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "erpdb/packages/Packages.h"
#include "tests/src/edoc/NativoTeste.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/SefazFake.h"

namespace {

namespace user = vs::ui::user;
using vs::fakes::SefazCertificados;
using vs::fakes::SefazFake;

// This CNPJ also stands in the certificate, inside both access keys, in V_MDFE as EMITENTE_CNPJ
// and, with punctuation, as the company's CGC in SetUp. A change here has to be carried to the
// literals among them.
const std::string kCnpj = "12345678000199";

// The access key with its check digit (modulo 11, as the database's key routine).
std::string Chave(const std::string& semDigito) { return semDigito + vs::erpdb::DigitoChaveAcesso(semDigito); }

// The 43 digits read 41 (state), 2412 (year and month), the CNPJ, 58 (model), 001 (series),
// 000000077 (number), 1 (emission form) and 00000077 (code). With weights 2 to 9 from the right
// the sum is 585, which leaves 2 modulo 11, so the digit added is 11 - 2 = 9. The same sum for
// manifest 78 is 590, leaves 7 and gives 4.
const std::string kChave77 = Chave("4124121234567800019958001000000077100000077");
const std::string kChave78 = Chave("4124121234567800019958001000000078100000078");

// The result is used as a plain prefix, as in home + "mdfeConfig.ini", so it has to end with the
// path separator.
std::string Pasta(const std::string& nome) { return vs::test::PastaNativo("mdfe", nome); }

// The static local generates the certificates on the first call and hands the same set to later
// callers. That first call comes from the initialiser of the sefaz member, before SetUp runs, so
// nothing here may count on what SetUp prepares.
const SefazCertificados& Certificados() {
    static SefazCertificados c = SefazCertificados::Gera(Pasta("cert"), kCnpj, "s3nh@-A1");
    return c;
}

// GoogleTest builds a new fixture object for each test, so rows, session and the authority's
// memory do not pass from one test to the next. What does outlive a test is process-wide: the
// certificates, the environment variables and the printer hook.
class NativoMDFe : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    // The fixture owns the session, while db gets just a raw pointer to it. Members are destroyed
    // in reverse order, so db, declared later, is gone before the session it points to.
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    SefazFake sefaz{Certificados(), VS_XSD_DIR};

    // Writes one complete manifest in situation "D", ready to be sent, and selects it for the tab.
    // It needs the open session, so it can be called only after SetUp. A romaneio of 0 becomes an
    // empty Variant, which leaves the manifest without a load.
    void MDFe(int id, const std::string& chave, int romaneio = 0) {
        erp.Insert("KODRU_FIS.MDFE", {{"ID_MDFE", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_MDFE", id}, {"SERIE", "1"},
                                      {"CHAVE_ACESSO", chave}, {"SITUACAO_MDFE", "D"}, {"SITUACAO_FECHAMENTO", "F"},
                                      {"FORMA_EMISSAO", 1}, {"SEQUENCIAL_ROMANEIO", romaneio ? Variant(romaneio) : Variant()}});
        // V_MDFE gets a row of its own here, so id, key, number and series have to repeat those of
        // the MDFE row. The check digit is cut from the key: substr(43) of a 44-digit key is its
        // last character, and a key shorter than 43 would throw.
        erp.Insert("KODRU_FIS.V_MDFE",
                   {{"ID_MDFE", id}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", chave}, {"CHAVE_ACESSO_DIGITO", chave.substr(43)},
                    {"EMITENTE_UF_CODIGO_IBGE", 41}, {"TIPO_AMBIENTE", 2}, {"TIPO_EMITENTE", 2},
                    {"MODELO_CODIGO_DOCUMENTO", "58"}, {"SERIE", "1"}, {"NUMERO_MDFE", id}, {"MODALIDADE_TRANSPORTE", 1},
                    {"DATA_EMISSAO", EncodeDateTime(2024, 12, 17, 8, 0, 0, 0)}, {"FORMA_EMISSAO", 1},
                    {"PROCESSO_EMISSAO", 0}, {"PROCESSO_EMISSAO_VERSAO", "Velmorra 1.0"},
                    {"UF_CARREGAMENTO_INICIAL", "PR"}, {"UF_DESCARREGAMENTO_FINAL", "SP"}, {"EMITENTE_CNPJ", kCnpj},
                    {"EMITENTE_INSCRICAO_ESTADUAL", "9012345678"}, {"EMITENTE_RAZAO_SOCIAL", "FRIGORIFICO MODELO LTDA"},
                    {"EMITENTE_ENDERECO", "RODOVIA BR 277"}, {"EMITENTE_ENDERECO_NUMERO", "KM 10"},
                    {"EMITENTE_BAIRRO", "DISTRITO INDUSTRIAL"}, {"EMITENTE_MUNICIPIO_CODIGO", 4106902},
                    {"EMITENTE_MUNICIPIO_NOME", "CURITIBA"}, {"EMITENTE_CEP", "81000-000"}, {"EMITENTE_UF", "PR"},
                    {"TOTAL_QUANTIDADE_NFE", 1}, {"TOTAL_VALOR_MERCADORIA_TRANSP", 1000.0},
                    {"TOTAL_UNIDADE_MEDIDA_CARGA", "01"}, {"TOTAL_PESO_BRUTO_CARGA", 520.0}, {"RNTRC", "12345678"},
                    {"VEICULO1_CODIGO", "7"}, {"VEICULO1_PLACA", "ABC1D23"}, {"VEICULO1_TARA", 9000},
                    {"VEICULO1_CAPACIDADE_KG", 25000}, {"VEICULO1_TIPO_RODADO", "03"}, {"VEICULO1_TIPO_CARROCERIA", "02"},
                    {"VEICULO1_UF", "PR"}});
        erp.Insert("KODRU_FIS.MDFE_LOCAL_CARREGAMENTO", {{"ID_MDFE_LOCAL_CARREGAMENTO", id}, {"ID_MDFE", id},
                                                          {"MUNICIPIO_CODIGO", 4106902}, {"MUNICIPIO_NOME", "CURITIBA"}});
        // City 7 is the row SetUp puts in CIDADE, SAO PAULO in SP, which agrees with the view's
        // UF_DESCARREGAMENTO_FINAL. The row takes the manifest's id as its own, so two manifests
        // in one test do not collide.
        erp.Insert("KODRU_FIS.MDFE_DOCUMENTO", {{"ID_MDFE_DOCUMENTO", id}, {"ID_MDFE", id}, {"MODELO_TIPO", 3},
                                                 {"CHAVE_ACESSO", "41241212345678000199550010000012341000012340"},
                                                 {"MUNICIPIO_DESCARREGAMENTO_ID", 7}});
        erp.Insert("KODRU_FIS.MDFE_MOTORISTA", {{"ID_MDFE_MOTORISTA", id}, {"ID_MDFE", id}, {"NOME", "JOAO DA SILVA"},
                                                 {"CPF", "12345678909"}});
        // This row selects the manifest for the tab. It is written through the session that db is
        // attached to, and the tests write it again before each later opening of the tab.
        erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", 16}, {"NUMERO", id}});
    }

    // The directories are set in the environment and the authority is started before anything
    // opens the screen. Rows come next and the session last, so a test body finds the company, its
    // parameters and the unloading city in place.
    void SetUp() override {
        UiTest::SetUp();
        const std::string home = Pasta("home");
        setenv("VELMORRA_HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", Pasta("config").c_str(), 1);
        setenv("TMPDIR", Pasta("tmp").c_str(), 1);
        // The hook replaces the printer list with an empty one, so the result does not depend on
        // the printers of the machine running the test.
        TF_eDoc_Nativo::ListaImpressoras = [] { return std::vector<std::string>{}; };
        sefaz.Start();
        // The same settings are written under three names, one for each document kind, although
        // the tests here send manifests only.
        for (const char* ini : {"nfeConfig.ini", "cteConfig.ini", "mdfeConfig.ini"})
            sefaz.EscreveConfiguracao(home + ini, Certificados());
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"TIPO_PESSOA", "J"}, {"REGIME_TRIBUTARIO", 3},
                                         {"CGC", "12.345.678/0001-99"}, {"UF", "PR"}, {"CIDADE", "CURITIBA"}});
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "PR"}, {"FUSO_HORARIO", "-03:00"}});
        // The certificate path and password come from the same set the fake authority was built
        // with, so both ends of the connection belong together.
        erp.Insert("KODRU_NFE.PARAMETROS",
                   {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "N"}, {"VERSAO_XML", "4.00"},
                    {"CAMINHO_CERTIFICADO", Certificados().clientePfx}, {"SENHA_CERTIFICADO", Certificados().senhaPfx}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}});
        erp.Insert("KODRU_FIN.CIDADE", {{"ID_CIDADE", 7}, {"DESCRICAO", "SAO PAULO"}, {"UF", "SP"}, {"CODIGO_MUNICIPIO_IBGE", 3550308}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        RegistraEDocNativo();
    }
    // The hook is static and the variables belong to the process, so both are put back here. Left
    // as they were, they would reach the tests of other fixtures in the same program.
    void TearDown() override {
        sefaz.Stop();
        TF_eDoc_Nativo::ListaImpressoras = nullptr;
        UiTest::TearDown();
        unsetenv("VELMORRA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("TMPDIR");
    }
    // The column name goes into the SQL text as it is, so it must be a literal from the test. The
    // value comes back as text, which is why numbers are compared as "2" and not 2.
    std::string Coluna(const std::string& coluna, int id) {
        return erp.Value("SELECT " + coluna + " FROM KODRU_FIS.MDFE WHERE ID_MDFE = " + std::to_string(id)).AsString();
    }
    // Counts messages, not tags: the comparison adds 1 when a message holds the tag at least once.
    // The search text has no closing bracket, so it also matches an element with attributes, and a
    // message without the element, such as a state query, adds 0.
    int Envios() {
        int n = 0;
        for (const std::string& m : sefaz.Mensagens()) n += m.find("<infMDFe") != std::string::npos;
        return n;
    }
    // The member pointer tells the shared helper which tab to open. The action runs while the
    // screen is up, and the returned text is the log that the tests search.
    std::string NaAbaMDFe(const std::function<void(TF_eDoc_Nativo&)>& acao) {
        return vs::test::NaAbaNativo(ui, &TF_eDoc_Nativo::gerenciarMDFe, acao);
    }
};

TEST_F(NativoMDFe, TheSelectedManifestsGoUnderOneBatchEachAuthorisedOrLeftInProcessing) {
    MDFe(77, kChave77);
    MDFe(78, kChave78);
    // The outcome is tied to one key, so manifest 77 keeps the default answer, 100, while 78 gets
    // 611 in the same run.
    sefaz.ResultadoDocumento(kChave78, 611, "Rejeicao: Existe MDF-e nao encerrado para esta placa");
    const std::string log = NaAbaMDFe([](TF_eDoc_Nativo& f) { user::Click(f.btnEnvia); });

    // One click with two manifests selected has to give two messages, one for each manifest.
    EXPECT_EQ(Envios(), 2) << log << sefaz.UltimaRecusa();
    EXPECT_EQ(Coluna("SITUACAO_MDFE", 77), "A") << log << sefaz.UltimaRecusa();
    EXPECT_FALSE(Coluna("NUMERO_PROTOCOLO", 77).empty());
    EXPECT_NE(Coluna("ARQUIVO_MDFE", 77).find("mdfeProc"), std::string::npos);
    EXPECT_NE(log.find("MDFe 77 adicionado ao lote."), std::string::npos) << log;
    EXPECT_NE(log.find("MDFe: 77 : Resultado: 100  "), std::string::npos) << log;
    // the rejected one stays in processing with the authority's reason
    EXPECT_EQ(Coluna("SITUACAO_MDFE", 78), "P");
    EXPECT_NE(log.find("MDFe: 78 : Resultado: 611  Rejeicao: Existe MDF-e nao encerrado para esta placa"), std::string::npos)
        << log;
    // both texts stored, under the same batch number and without the request's format line
    const std::string tx77 = Coluna("ARQUIVO_TX2", 77), tx78 = Coluna("ARQUIVO_TX2", 78);
    // rfind with position 0 is a "starts with" test. It is an ASSERT because the next step cuts
    // the batch header out of this text.
    ASSERT_EQ(tx77.rfind("incluirenviMDFe\r\nidLote=", 0), 0u) << tx77;
    // The cut keeps "incluirenviMDFe", the line break and "idLote=" with its number, and drops the
    // version line and what follows.
    const std::string lote = tx77.substr(0, tx77.find("\r\nversao=3.00"));
    // The added line break makes the whole number count: without it a batch 12 would also match a
    // text that starts with batch 123.
    EXPECT_EQ(tx78.rfind(lote + "\r\n", 0), 0u) << tx78;
    // The user who sent is recorded for the rejected manifest too, not only after an
    // authorisation.
    EXPECT_EQ(Coluna("USUARIO_TRANSMISSAO", 78).empty(), false);
}

TEST_F(NativoMDFe, InContingencyAReasonIsAskedForAndTheManifestGoesWithForm2) {
    // The list of reasons gets this single entry, which is the one at index 0 chosen further down.
    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET EDOC_MOTIVOS_CONTINGENCIA = 'Falha de comunicacao com a SEFAZ'");
    MDFe(77, kChave77);
    NaAbaMDFe([&](TF_eDoc_Nativo& f) {
        f.comboModo->SetItemIndex(1);
        // nothing ticked: both refusals are shown
        user::Click(f.b_DesmarcarTodos);
        // Both expectations are queued before the click, because one click brings up both
        // warnings, first the selection and then the reason.
        ui.ExpectMessage("Atenção! Selecione um MDFe para prosseguir! ").Answer(mrOk);
        ui.ExpectMessage("Atenção! Informe o motivo da Contingência para prosseguir! ").Answer(mrOk);
        user::Click(f.btnEnvia);
        user::Click(f.b_SelecionarTodos);
        // With the manifest ticked again only the reason is lacking, so just the second warning is
        // expected.
        ui.ExpectMessage("Atenção! Informe o motivo da Contingência para prosseguir! ").Answer(mrOk);
        user::Click(f.btnEnvia);
    });
    EXPECT_EQ(Envios(), 0);
    // The refusals come before any change of state: the manifest is still "D" and can be sent by
    // the second opening below.
    EXPECT_EQ(Coluna("SITUACAO_MDFE", 77), "D");
    erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", 16}, {"NUMERO", 77}});
    const std::string log = NaAbaMDFe([&](TF_eDoc_Nativo& f) {
        f.comboModo->SetItemIndex(1);
        f.ComboBoxMotivoContingencia->SetItemIndex(0);
        user::Click(f.btnEnvia);
    });
    EXPECT_EQ(Envios(), 1) << log;
    EXPECT_EQ(Coluna("FORMA_EMISSAO", 77), "2");
    // the manifest keeps when and why it went in contingency
    EXPECT_EQ(Coluna("CONTINGENCIA_JUSTIFICATIVA", 77), "Falha de comunicacao com a SEFAZ");
    EXPECT_FALSE(erp.Value("SELECT CONTINGENCIA_DATA FROM KODRU_FIS.MDFE WHERE ID_MDFE = 77").IsNullOrEmpty());
}

TEST_F(NativoMDFe, ResolveTakesTheAuthoritysStateAndRefusesTheContingencyMode) {
    MDFe(77, kChave77);
    // The manifest is really sent first, so that the authority holds a state and a protocol for
    // its key that the resolve can find.
    NaAbaMDFe([](TF_eDoc_Nativo& f) { user::Click(f.btnEnvia); });
    ASSERT_EQ(Coluna("SITUACAO_MDFE", 77), "A") << sefaz.UltimaRecusa();
    const std::string protocolo = Coluna("NUMERO_PROTOCOLO", 77);
    // Puts the row back to how it looks when a manifest was sent but its answer never recorded: in
    // processing and without a protocol. The number saved above then shows that the resolve brings
    // back the same one.
    erp.Exec("UPDATE KODRU_FIS.MDFE SET SITUACAO_MDFE = 'P', NUMERO_PROTOCOLO = NULL");
    erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", 16}, {"NUMERO", 77}});
    NaAbaMDFe([&](TF_eDoc_Nativo& f) {
        f.comboModo->SetItemIndex(1);
        ui.ExpectMessage("Atenção! Somente é possível utilizar o Resolve no modo Normal!").Answer(mrOk);
        user::Click(f.btnResolve);
    });
    // Still "P" after the refusal, so the message was not followed by a consultation that changed
    // the row.
    EXPECT_EQ(Coluna("SITUACAO_MDFE", 77), "P");
    erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", 16}, {"NUMERO", 77}});
    const std::string log = NaAbaMDFe([](TF_eDoc_Nativo& f) { user::Click(f.btnResolve); });
    EXPECT_EQ(Coluna("SITUACAO_MDFE", 77), "A") << log;
    EXPECT_EQ(Coluna("NUMERO_PROTOCOLO", 77), protocolo);
    // The three lines are searched as one text, which also proves that they follow each other
    // directly in the log.
    EXPECT_NE(log.find("Consultando MDFe ...\nProcessando retorno...\nMDFe: 77 : Resultado: 100  "), std::string::npos) << log;
}

TEST_F(NativoMDFe, AManifestWhoseLoadHasAnInvoiceStillToSendIsNotSent) {
    // Load 500 joins the rows: the manifest names the load, the exit note 9 names the same load
    // and points to e-document 90.
    MDFe(77, kChave77, 500);
    // the exit note names its e-document; the e-document does not name the exit note back
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 9}, {"SEQUENCIAL_ROMANEIO", 500}, {"ID_NOTA_FISCAL", 90}});
    // Situation "P" with emission form 1 is neither authorised, cancelled nor in contingency, so
    // this one note is enough to hold back the manifest.
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 90}, {"SITUACAO", "P"}, {"FORMA_EMISSAO", 1}});
    NaAbaMDFe([&](TF_eDoc_Nativo& f) {
        ui.ExpectMessage("Atenção! Não foi possível transmitir MDFe: Documento 77\rPossui nota(s) em que a situação não está "
                         "Autorizada, Cancelada ou Contingência.")
            .Answer(mrOk);
        user::Click(f.btnEnvia);
    });
    EXPECT_EQ(Envios(), 0);
    EXPECT_EQ(Coluna("SITUACAO_MDFE", 77), "D");
}

}  // namespace
