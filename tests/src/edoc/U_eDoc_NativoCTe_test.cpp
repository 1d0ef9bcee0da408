// The CT-e tab of the in-process screen against the fake authority and the fake insurer: the
// CT-e built from its rows, sent one at a time and authorised, each of two CT-e of the same
// number sent once, the data checks that keep a CT-e back, the endorsement after the send with
// its MDF-e endorsement row written once, and a rejected CT-e left in processing.

#include "src/edoc/U_eDoc_Nativo.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_eDocImpressaoConferenciaCTe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/edoc/U_eDocNFeCancelamento.h"
#include "tests/src/edoc/NativoTeste.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/AverbacaoAtmFake.h"
#include "tests/support/fakes/SefazFake.h"

namespace {

namespace user = vs::ui::user;
using vs::fakes::SefazCertificados;
using vs::fakes::SefazFake;

// The same registration number is used for the certificate, the issuer, the sender and the
// technical contact, and its digits stand inside both access keys.
const std::string kCnpj = "12345678000199";

// The access key with its check digit (modulo 11 over weights 2..9 from the right).
std::string Chave(const std::string& semDigito) {
    // Worked through for the first key below: the weighted sum is 595, the remainder by 11 is 1
    // and the digit is 0. The second key sums to 601, leaves 7 and gets 4.
    int soma = 0, peso = 2;
    for (int i = static_cast<int>(semDigito.size()) - 1; i >= 0; --i) {
        soma += (semDigito[i] - '0') * peso;
        // After weight 9 the cycle starts again at 2, so 43 digits pass through it more than five
        // times.
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, two characters instead of one, and are therefore
    // mapped to 0 to keep the key at 44 digits.
    return semDigito + std::to_string(r < 2 ? 0 : 11 - r);
}

// Both keys carry the number 456; they differ in the series, 001 and 002, in the last digit before
// the check digit, and in the check digit itself.
const std::string kChave1 = Chave("4124121234567800019957001000000456100000456");
const std::string kChave2 = Chave("4124121234567800019957002000000456100000457");

// Puts this suite's folders under "cte". The result is joined directly with file names further
// down, so it has to end in a separator.
std::string Pasta(const std::string& nome) { return vs::test::PastaNativo("cte", nome); }

// Generated at the first call and kept for the rest of the process. The fixture's fake authority
// takes it in a member initialiser, before SetUp runs, so it cannot depend on anything SetUp
// prepares.
const SefazCertificados& Certificados() {
    static SefazCertificados c = SefazCertificados::Gera(Pasta("cert"), kCnpj, "s3nh@-A1");
    return c;
}

// The insurer's answer for document 456. Its protocol number, date and time reappear in the log
// and in the CTE_SEGURO columns checked by the first test.
const char* const kAverbado =
    "<Response><AVERBADO><NUMDOC>456</NUMDOC><PROTOCOLO><DATA>2026-12-17</DATA><HORA>10:11:12</HORA>"
    "<PROTOCOLONUMERO>0651310210</PROTOCOLONUMERO></PROTOCOLO></AVERBADO></Response>";

// Joins a fixture database, a fake authority and a fake insurer, and starts each test with one
// closed-off scenario: CT-e 1 in typing and already selected. Tests alter rows or the fakes'
// answers, run an action through NaAbaCTe and then read the database, the log and the messages the
// fakes received.
class NativoCTe : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    SefazFake sefaz{Certificados(), VS_XSD_DIR};
    vs::fakes::AverbacaoAtmFake atm;
    std::string home;

    // Writes all a CT-e needs to be sent: its own row, the flattened data the document is built
    // from, one invoice, one cargo line, one vehicle and its selection entry. The id is reused as
    // the key of the child rows, so it must be new. The session must already be open, since the
    // last insert goes through it.
    void CTe(int id, const std::string& chave, const std::string& serie, const std::string& cct) {
        erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "D"}, {"SERIE", serie},
                                     {"NUMERO_DOCUMENTO", 456}, {"CHAVE_ACESSO", chave}, {"FORMA_EMISSAO", 1}, {"TIPO_CTE", 0},
                                     {"DATA_EMISSAO", Now()}});
        // CHAVE_ACESSO_DV is cut from position 43, the 44th and last character, so the check digit
        // cannot disagree with the key. The number is fixed at 456 for every id, which is what
        // lets two CT-e share it.
        erp.Insert("KODRU_FIS.V_CTE",
                   {{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"VERSAO_MODAL", "4.00"}, {"CHAVE_ACESSO", chave},
                    {"CHAVE_ACESSO_DV", chave.substr(43)}, {"EMITENTE_UF_CODIGO_IBGE", 41}, {"CCT", cct},
                    {"CFOP", "5353"}, {"CFOP_DESCRICAO", "PRESTACAO DE SERVICO DE TRANSPORTE"},
                    {"MODELO_DOCUMENTO_FISCAL", "57"}, {"SERIE", serie}, {"NUMERO_DOCUMENTO", 456},
                    {"DATA_EMISSAO_FORMATADA", "2024-12-17T08:00:00"}, {"FUSO_HORARIO", "-03:00"}, {"TIPO_IMPRESSAO", 1},
                    {"FORMA_EMISSAO", 1}, {"TIPO_AMBIENTE", 2}, {"TIPO_CTE", 0}, {"PROCESSO_EMISSAO_CTE", 0},
                    {"PROCESSO_EMISSAO_CTE_VERSAO", "Velmorra 1.0"}, {"EMITENTE_CIDADE_CODIGO_IBGE", 4106902},
                    {"EMITENTE_CIDADE", "CURITIBA"}, {"EMITENTE_UF", "PR"}, {"MODAL", "01"}, {"TIPO_SERVICO", 0},
                    {"CIDADE_INI_CMUN", 4106902}, {"CIDADE_INI_XMUN", "CURITIBA"}, {"CIDADE_INI_UF", "PR"},
                    {"CIDADE_FIM_CMUN", 4113700}, {"CIDADE_FIM_XMUN", "LONDRINA"}, {"CIDADE_FIM_UF", "PR"}, {"RETIRA", 1},
                    {"TOMADOR_PAPEL", 0}, {"REM_NAOCONTRIBUINTE_ICMS", 0}, {"REMETENTE_ID_ENTIDADE", 700},
                    {"EMITENTE_CNPJ", kCnpj}, {"EMITENTE_INSCRICAO_ESTADUAL", "9012345678"},
                    {"EMITENTE_RAZAO_SOCIAL", "FRIGORIFICO MODELO LTDA"}, {"EMITENTE_LOGRADOURO", "RODOVIA BR 277"},
                    {"EMITENTE_NUMERO", "KM 10"}, {"EMITENTE_BAIRRO", "DISTRITO INDUSTRIAL"}, {"EMITENTE_CEP", "81000000"},
                    {"EMITENTE_FONE", "4133334444"}, {"REGIME_TRIBUTARIO", 3}, {"REMETENTE_CNPJ", kCnpj},
                    {"REMETENTE_INSCRICAO_ESTADUAL", "9012345678"}, {"REMETENTE_RAZAO_SOCIAL", "FRIGORIFICO MODELO LTDA"},
                    {"REMETENTE_LOGRADOURO", "RODOVIA BR 277"}, {"REMETENTE_NUMERO", "KM 10"},
                    {"REMETENTE_BAIRRO", "DISTRITO INDUSTRIAL"}, {"REMETENTE_CIDADE_CODIGO_IBGE", 4106902},
                    {"REMETENTE_CIDADE", "CURITIBA"}, {"REMETENTE_CEP", "81000000"}, {"REMETENTE_UF", "PR"},
                    {"REMETENTE_PAIS_CODIGO_IBGE", 1058}, {"REMETENTE_PAIS", "BRASIL"},
                    {"DESTINATARIO_CNPJ", "98765432000155"}, {"DESTINATARIO_INSCRI_ESTADUAL", "1234567890"},
                    {"DESTINATARIO_RAZAO_SOCIAL", "CLIENTE"}, {"DESTINATARIO_LOGRADOURO", "RUA DAS FLORES"},
                    {"DESTINATARIO_NUMERO", "100"}, {"DESTINATARIO_BAIRRO", "CENTRO"},
                    {"DESTINATARIO_CIDADE_COD_IBGE", 4113700}, {"DESTINATARIO_CIDADE", "LONDRINA"},
                    {"DESTINATARIO_CEP", "86010000"}, {"DESTINATARIO_UF", "PR"}, {"DESTINATARIO_PAIS_CODIGO_IBGE", 1058},
                    {"DESTINATARIO_PAIS", "BRASIL"}, {"VALOR_PRESTACAO_SERVICO_TOTAL", 350.0},
                    {"VALOR_PRESTACAO_SERV_RECEBER", 350.0}, {"ICMS_SIMPLES_NACIONAL", 0}, {"ICMS_CST", "00"},
                    {"ICMS_BASE_CALCULO", 350.0}, {"ICMS_ALIQUOTA", 12.0}, {"ICMS_VALOR", 42.0},
                    {"VALOR_TOTAL_CARGA", 1000.0}, {"PRODUTO_PREDOMINANTE", "CARNE BOVINA CONGELADA"},
                    {"MRODO_RNTRC", "12345678"}});
        erp.Insert("KODRU_FIS.CTE_DOCUMENTO", {{"ID_CTE_DOCUMENTO", id}, {"ID_CTE", id}, {"MODELO", 55},
                                               {"NFE_CHAVE_ACESSO", "41241212345678000199550010000012341000012340"}});
        erp.Insert("KODRU_FIS.CTE_CARGA", {{"ID_CTE_CARGA", id}, {"ID_CTE", id}, {"CODIGO_UNIDADE_MEDIDA", "01"},
                                           {"TIPO_MEDIDA", "PESO BRUTO"}, {"QUANTIDADE", 520.0}});
        erp.Insert("KODRU_FIS.CTE_VEICULO", {{"ID_CTE_VEICULO", id}, {"ID_CTE", id}, {"PLACA_VEICULO", "ABC1D23"}, {"UF", "PR"}});
        // Goes through the session the screen itself works on, not through the fixture's own
        // connection. Tests that open the screen a second time insert this row again, because they
        // cannot count on the selection surviving the first run.
        erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", 15}, {"NUMERO", id}});
    }

    void SetUp() override {
        UiTest::SetUp();
        home = Pasta("home");
        // Paths are set before the screen is registered or opened, so configuration and temporary
        // files land in the test's folders rather than the user's.
        setenv("VELMORRA_HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", Pasta("config").c_str(), 1);
        setenv("TMPDIR", Pasta("tmp").c_str(), 1);
        // The printer list is a static hook, replaced by an empty list so that the result does not
        // depend on the machine's printers; TearDown takes it back.
        TF_eDoc_Nativo::ListaImpressoras = [] { return std::vector<std::string>{}; };
        // Both fakes start before the configuration is written, because the ini file needs the
        // insurer's address.
        sefaz.Start();
        atm.Start();
        atm.Responde(kAverbado);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything can read it.
        std::ofstream(home + "velmorra.ini") << "[averbacao]\nservidor=" << atm.Servidor() << "\n";
        sefaz.EscreveConfiguracao(home + "nfeConfig.ini", Certificados());
        sefaz.EscreveConfiguracao(home + "cteConfig.ini", Certificados());
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"TIPO_PESSOA", "J"}, {"REGIME_TRIBUTARIO", 3},
                                         {"CGC", "12.345.678/0001-99"}, {"UF", "PR"}, {"CIDADE", "CURITIBA"}});
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "PR"}, {"FUSO_HORARIO", "-03:00"}});
        // The company's CT-e layout says "3.00" while the CT-e row says "4.00"; the first test
        // relies on this difference when it counts the sends.
        erp.Insert("KODRU_NFE.PARAMETROS",
                   {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "N"}, {"VERSAO_XML", "4.00"}, {"VERSAO_CTE_MODAL", "3.00"},
                    {"CAMINHO_CERTIFICADO", Certificados().clientePfx}, {"SENHA_CERTIFICADO", Certificados().senhaPfx},
                    {"CNPJ_RESP_TECNICO", kCnpj}, {"NOME_RESP_TECNICO", "SUPORTE FISCAL"},
                    {"EMAIL_RESP_TECNICO", "fiscal@frigomodelo.com.br"}, {"FONE_RESP_TECNICO", "4133334444"}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}});
        // An insurer with its web service switched on. A CT-e is tied to it by the CTE_SEGURO row
        // that the endorsement tests insert.
        erp.Insert("KODRU_FIS.SEGURADORA", {{"ID_SEGURADORA", 1}, {"NOME", "SEGURA"}, {"UTILIZA_WEB_SERVICE", 1},
                                            {"CODIGO_ATM", "ATM77"}, {"USUARIO_WEB_SERVICE", "transp"},
                                            {"SENHA_WEB_SERVICE", "x"}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        // Has to come after the connection, since CTe writes the selection through the session.
        CTe(1, kChave1, "1", "00000456");
        RegistraEDocNativo();
    }
    // The fakes stop first and the static hook is cleared, so neither leaks into another suite;
    // the environment variables go last, after the base class has finished its own clean-up.
    void TearDown() override {
        atm.Stop();
        sefaz.Stop();
        TF_eDoc_Nativo::ListaImpressoras = nullptr;
        UiTest::TearDown();
        unsetenv("VELMORRA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("TMPDIR");
    }
    std::string Situacao(int id) {
        return erp.Value("SELECT SITUACAO FROM KODRU_FIS.CTE WHERE ID_CTE = " + std::to_string(id)).AsString();
    }
    // Counts messages, not documents: each message holding a CT-e adds one, however many it
    // carries. Two CT-e sent in one batch would therefore give 1, and sent separately 2. The count
    // covers the whole test, so a second run adds to the first.
    int EnviosCTe() {
        int n = 0;
        for (const std::string& m : sefaz.Mensagens()) n += m.find("<infCte") != std::string::npos;
        return n;
    }
    // Opens the screen through gerenciarCTe, runs the action on it and returns the progress log,
    // which the tests use both for checks and as failure text.
    std::string NaAbaCTe(const std::function<void(TF_eDoc_Nativo&)>& acao) {
        return vs::test::NaAbaNativo(ui, &TF_eDoc_Nativo::gerenciarCTe, acao);
    }
};

// Follows one CT-e through the whole path: build, send, authorisation, storage of the processed
// XML and protocol, then endorsement with the insurer. A second endorsement by hand then shows
// that repeating it does not repeat the row on the MDF-e.
TEST_F(NativoCTe, ACTeIsBuiltSentOneAtATimeAuthorisedAndEndorsed) {
    erp.Insert("KODRU_FIS.CTE_SEGURO", {{"ID_CTE_SEGURO", 1}, {"ID_CTE", 1}, {"ID_SEGURADORA", 1}, {"RESPONSAVEL_SEGURO", 4}});
    // Puts the CT-e on MDF-e 45, whose own insurance row has the same responsible party, 4, as the
    // CT-e's. This is the manifest whose endorsement rows are counted at the end.
    erp.Insert("KODRU_FIS.MDFE_DOCUMENTO", {{"ID_MDFE_DOCUMENTO", 1}, {"ID_MDFE", 45}, {"ID_CTE", 1}});
    erp.Insert("KODRU_FIS.MDFE_SEGURO", {{"ID_MDFE_SEGURO", 3}, {"ID_MDFE", 45}, {"RESPONSAVEL_SEGURO", 4}});
    const std::string log = NaAbaCTe([](TF_eDoc_Nativo& f) { user::Click(f.btnEnvia); });
    ASSERT_EQ(Situacao(1), "A") << log << sefaz.UltimaRecusa();
    EXPECT_EQ(EnviosCTe(), 1);  // "3.00" in the company's layout still sends one by one
    EXPECT_NE(log.find("CTe 456 enviado a SEFAZ."), std::string::npos) << log;
    EXPECT_NE(log.find("CTe: 456 : Resultado: 100  "), std::string::npos) << log;
    EXPECT_NE(erp.Value("SELECT ARQUIVO_CTE FROM KODRU_FIS.CTE WHERE ID_CTE = 1").AsString().find("cteProc"), std::string::npos);
    const std::string tx2 = erp.Value("SELECT ARQUIVO_TX2 FROM KODRU_FIS.CTE WHERE ID_CTE = 1").AsString();
    // The seeded data gives the recipient no e-mail, so the field must be absent from the built
    // file and not merely empty.
    EXPECT_EQ(tx2.find("emaildestinatario="), std::string::npos);
    EXPECT_FALSE(erp.Value("SELECT NUMERO_PROTOCOLO FROM KODRU_FIS.CTE WHERE ID_CTE = 1").IsNullOrEmpty());

    // the endorsement ran after the send
    ASSERT_EQ(atm.Chamadas().size(), 1u) << log;
    EXPECT_NE(log.find("Averbação Seguro. CTe 456 Averbado com Sucesso! Protocolo Averbação: 0651310210"), std::string::npos)
        << log;
    // State and number are joined in the query so that one comparison checks both.
    EXPECT_EQ(erp.Value("SELECT SITUACAO_AVERBACAO || '/' || NUMERO_AVERBACAO FROM KODRU_FIS.CTE_SEGURO WHERE ID_CTE_SEGURO = 1")
                  .AsString(),
              "A/0651310210");
    EXPECT_EQ(erp.Value("SELECT TO_CHAR(DATA_AVERBACAO, 'DD/MM/YYYY HH24:MI:SS') FROM KODRU_FIS.CTE_SEGURO").AsString(),
              "17/12/2026 10:11:12");
    // the button endorses again: the MDF-e keeps one endorsement row
    erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", 15}, {"NUMERO", 1}});
    NaAbaCTe([](TF_eDoc_Nativo& f) { user::Click(f.btnAverbarSeguroManual); });
    // One call from the send and one from the button; the fake keeps counting across both openings
    // of the screen.
    EXPECT_EQ(atm.Chamadas().size(), 2u);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.MDFE_SEGURO_AVERBACAO WHERE NUMERO_AVERBACAO = '0651310210'").AsInteger(), 1);
}

TEST_F(NativoCTe, TwoCTeOfTheSameNumberAreEachSentOnce) {
    // Same number, other series, other key. Looking a CT-e up by number alone would mix the two.
    CTe(2, kChave2, "2", "00000457");
    const std::string log = NaAbaCTe([](TF_eDoc_Nativo& f) { user::Click(f.btnEnvia); });
    EXPECT_EQ(EnviosCTe(), 2) << log;
    // The count of 2 could also come from one CT-e sent twice; both being authorised rules that
    // out.
    EXPECT_EQ(Situacao(1), "A") << log;
    EXPECT_EQ(Situacao(2), "A") << log;
}

// Covers two outcomes in turn: data errors that stop the CT-e before sending and leave it in
// typing, and a rejection by the authority, which comes after sending and leaves it in processing.
TEST_F(NativoCTe, DataChecksKeepACTeBackAndARejectionLeavesItInProcessing) {
    // a vehicle whose plate state is wrong is refused before anything is built
    erp.Exec("UPDATE KODRU_FIS.V_CTE SET VERSAO_MODAL = '2.00'");
    // Breaks two rules at once: "XX" is no state, and 1234567 has seven digits where six are
    // allowed. Both errors are expected in the same log, so the check must go on after the first
    // one.
    erp.Exec("UPDATE KODRU_FIS.CTE_VEICULO SET UF = 'XX', CAPACIDADE_KG = 1234567");
    std::string log = NaAbaCTe([](TF_eDoc_Nativo& f) { user::Click(f.btnEnvia); });
    EXPECT_EQ(EnviosCTe(), 0);
    EXPECT_EQ(Situacao(1), "D");
    EXPECT_NE(log.find("ERRO TAG CTe " + kChave1 + ".O campo UF Placa do Veículo ABC1D23 está incorreto."), std::string::npos) << log;
    EXPECT_NE(log.find(".O campo Capacidade (KG) do Veículo ABC1D23 ultrapassou 6 caracteres."), std::string::npos) << log;

    erp.Exec("UPDATE KODRU_FIS.V_CTE SET VERSAO_MODAL = '4.00'");
    // With no vehicle left and the layout back at '4.00', the log gets a vehicle message but the
    // CT-e is still sent, as the count of 1 below shows.
    erp.Exec("DELETE FROM KODRU_FIS.CTE_VEICULO");
    // The fake answers by key, so the rejection is prepared for this CT-e before the screen opens.
    sefaz.ResultadoDocumento(kChave1, 539, "Rejeicao: Duplicidade de CT-e");
    erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", 15}, {"NUMERO", 1}});
    log = NaAbaCTe([](TF_eDoc_Nativo& f) { user::Click(f.btnEnvia); });
    EXPECT_NE(log.find("ERRO CTE: " + kChave1 + ". É necessário informar um veículo."), std::string::npos) << log;
    EXPECT_EQ(EnviosCTe(), 1);
    // 'P' and not 'D': the document reached the authority, so it no longer counts as merely typed.
    EXPECT_EQ(Situacao(1), "P") << log;
    EXPECT_NE(log.find("CTe: 456 : Resultado: 539  "), std::string::npos) << log;
}

// The CT-e remains in typing and is merely not closed, which shows that one unmet condition is
// enough for the refusal.
TEST_F(NativoCTe, ASelectionNotInTypingOrNotClosedIsRefused) {
    erp.Exec("UPDATE KODRU_FIS.CTE SET FECHADO = 0");
    NaAbaCTe([&](TF_eDoc_Nativo& f) {
        // The expected message is announced before the click, because the click is what raises it.
        ui.ExpectMessage("Atenção! Somente é permitido enviar CTe fechado e em Digitação!\rUtilize o botão resolver caso tenha CTe em Processamento.")
            .Answer(mrOk);
        user::Click(f.btnEnvia);
    });
    EXPECT_EQ(EnviosCTe(), 0);
    EXPECT_EQ(Situacao(1), "D");
}

// Sends the CT-e first so that a real authorisation and endorsement exist, then cancels it and
// checks that both are undone: the event at the authority and the endorsement at the insurer.
TEST_F(NativoCTe, AnAuthorisedCTeIsCancelledWithItsEventAndItsEndorsementCancelled) {
    erp.Insert("KODRU_FIS.CTE_SEGURO", {{"ID_CTE_SEGURO", 1}, {"ID_CTE", 1}, {"ID_SEGURADORA", 1}, {"RESPONSAVEL_SEGURO", 4}});
    NaAbaCTe([](TF_eDoc_Nativo& f) { user::Click(f.btnEnvia); });
    ASSERT_EQ(Situacao(1), "A");
    erp.Exec("UPDATE KODRU_FIS.CTE SET XML_CANCELAMENTO = '<procEventoCTe/>'");
    erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", 15}, {"NUMERO", 1}});
    const std::string log = NaAbaCTe([&](TF_eDoc_Nativo& f) {
        // The confirmation comes first and the form for the reason second; both are prepared
        // before the click that triggers them.
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) CTe(s)?").Answer(mrYes);
        ui.ExpectModal<TF_eDocNFeCancelamento>([](TF_eDocNFeCancelamento& d) {
            d.MemoJustificativaCancelamento->Lines()->SetText("Frete lancado em duplicidade pelo faturamento");
            user::Click(d.B_Sair);
        });
        user::Click(f.btnCancela);
    });
    EXPECT_EQ(Situacao(1), "C") << log << sefaz.UltimaRecusa();
    // the steps of the manager-service screen's cancellation come first
    EXPECT_NE(log.find("Configurando Cancelamento..."), std::string::npos) << log;
    ASSERT_EQ(sefaz.EventosRegistrados().size(), 1u) << log;
    // rfind at position 0 tests a prefix: the recorded event must begin with its type and this
    // very key, whatever follows.
    EXPECT_EQ(sefaz.EventosRegistrados()[0].rfind("110111 " + kChave1, 0), 0u);
    EXPECT_EQ(erp.Value("SELECT JUSTIFICATIVA_CANCELAMENTO FROM KODRU_FIS.CTE").AsString(),
              "Frete lancado em duplicidade pelo faturamento");
    // the endorsement cancellation followed the cancellation
    EXPECT_EQ(atm.Chamadas().size(), 2u) << log;
    // The endorsement moves from 'A' to 'C', matching the second call counted at the insurer: one
    // at the send, one at the cancellation.
    EXPECT_EQ(erp.Value("SELECT SITUACAO_AVERBACAO FROM KODRU_FIS.CTE_SEGURO").AsString(), "C") << log;
}

TEST_F(NativoCTe, AResolveThatFindsTheCTeCancelledKeepsTheConsultationAsItsCancellationXml) {
    // Puts the CT-e in processing without sending it, the state in which the resolve button
    // consults the authority.
    erp.Exec("UPDATE KODRU_FIS.CTE SET SITUACAO = 'P'");
    sefaz.SituacaoCTe(kChave1, 101, "Cancelamento do CT-e homologado");
    const std::string log = NaAbaCTe([](TF_eDoc_Nativo& f) { user::Click(f.btnResolve); });
    ASSERT_EQ(Situacao(1), "C") << log;
    const std::string xml = erp.Value("SELECT XML_CANCELAMENTO FROM KODRU_FIS.CTE WHERE ID_CTE = 1").AsString();
    // The tag is searched without its closing bracket so that attributes on the root element do
    // not matter. What is stored is the answer to the consultation, since no cancellation event
    // was made here.
    EXPECT_NE(xml.find("<retConsSitCTe"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<cStat>101</cStat>"), std::string::npos) << xml;
}

TEST_F(NativoCTe, ACTeIssuedOutsideTheSystemIsCancelledWithoutAnEvent) {
    erp.Insert("KODRU_FIS.CATEGORIA_CTE", {{"ID_CATEGORIA_CTE", 3}, {"DOCUMENTO_EMITIDO_FORA_SISTEMA", 1}});
    // Sets the authorised state by hand; nothing was sent, so the fake authority does not hold
    // this CT-e as one it authorised.
    erp.Exec("UPDATE KODRU_FIS.CTE SET SITUACAO = 'A', ID_CATEGORIA_CTE = 3");
    NaAbaCTe([&](TF_eDoc_Nativo& f) {
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) CTe(s)?").Answer(mrYes);
        ui.ExpectModal<TF_eDocNFeCancelamento>([](TF_eDocNFeCancelamento& d) {
            d.MemoJustificativaCancelamento->Lines()->SetText("Conhecimento emitido em outro sistema");
            user::Click(d.B_Sair);
        });
        user::Click(f.btnCancela);
    });
    EXPECT_EQ(Situacao(1), "C");
    // The confirmation and the reason are still asked for and the state still becomes 'C', but the
    // authority receives no event.
    EXPECT_TRUE(sefaz.EventosRegistrados().empty());
}

}  // namespace

namespace {

// A CT-e in typing is previewed through the screen's own DACTE conference copy.
// The XML export on the CT-e tab checks CT-e: one in typing is named in the CT-e refusal.
TEST_F(NativoCTe, TheXmlExportOfACTeInTypingIsRefusedWithTheCTeWording) {
    // Uses the CT-e that SetUp leaves in typing and selected. The refusal must name its number,
    // 456, and speak of CTes.
    NaAbaCTe([&](TF_eDoc_Nativo& f) {
        ui.ExpectMessage("A(s) CTe(s) 456 selecionada(s) não podem ser exportadas! Somente é permitido exportar XML de "
                         "CTes Autorizadas ou Canceladas! ")
            .Type(mtWarning);
        user::Click(f.btnExporta);
    });
}

TEST_F(NativoCTe, ACTeInTypingIsPreviewedThroughTheConferenceCopy) {
    erp.Insert("KODRU_FIS.CTE_MOTORISTA", {{"ID_CTE_MOTORISTA", 1}, {"ID_CTE", 1}, {"NOME", "JOAO MOTORISTA"}, {"CPF", "11122233344"}});
    // Starts false and is set inside the preview's script, so it also fails the test if the
    // preview does not open.
    bool conferencia = false;
    NaAbaCTe([&](TF_eDoc_Nativo& f) {
        ui.ExpectModal<TF_Preview>([&](TF_Preview& p) {
            // Read while the preview is open, when the conference query is expected to be active
            // and hold the CT-e.
            conferencia = f.ConferenciaCTe->Q_DacteConferencia->Active() && !f.ConferenciaCTe->Q_DacteConferencia->IsEmpty();
            vs::ui::user::Click(p.B_Sair);
        });
        vs::ui::user::Click(f.btnPreview);
    });
    EXPECT_TRUE(conferencia);
}

}  // namespace
