// Voiding of NF-e and NFS-e number ranges: the input checks, the manager service's form post and
// its reply, the in-process path, and the rows kept.

#include "src/edoc/U_Inutilizacao_eDoc.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"

namespace {

// The numbers are kept as text so that a test can leave one empty, which an integer could not
// express.
struct Faixa {
    std::string serie, inicial, final_, motivo;
};

// Fixture for both ways of voiding a range: posting to the manager service, which the seeded
// parameters select, and calling the function held in InutilizarNFeNativo, used for NF-e once
// MENSAGEIRO is N. Inutiliza drives the dialog and Linhas reads what was stored.
class Inutilizacao : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    vs::fakes::ManagerServiceFake manager;
    // Taken from the database clock, so that the tests agree with SYSDATE even when the local date
    // differs.
    std::string anoAtual;

    void SetUp() override {
        UiTest::SetUp();
        manager.Start();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorifico Velmorra"}, {"CGC", "12.345.678/0001-90"}});
        // The password contains an ampersand, an equals sign and a semicolon, characters that
        // would break a form field or cookie if sent raw.
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "M"}, {"EDOC_HOST", "127.0.0.1"},
                                            {"EDOC_PORTA", manager.Port()}, {"EDOC_GRUPO", "G1"}, {"EDOC_USUARIO", "edoc"},
                                            {"EDOC_SENHA", "s&nha=1;"}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"SERIE_NFSE", "900"}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        anoAtual = VarToStr(erp.Value("SELECT TO_CHAR(SYSDATE,'YY') FROM DUAL"));
    }
    void TearDown() override {
        manager.Stop();
        // The hook is global and one test sets it to a lambda that refers to its own local
        // variables. Left in place, it would point to objects that no longer exist.
        InutilizarNFeNativo = nullptr;
        UiTest::TearDown();
    }
    // Shows the dialog, types the range, answers Yes and runs what the test expects next.
    void Inutiliza(double tipo, const Faixa& f, const std::function<void()>& mensagens, const std::string& ano = "",
                   std::vector<std::string>* historico = nullptr) {
        std::unique_ptr<TF_Inutilizacao_eDoc, TComponentFree> dlg(new TF_Inutilizacao_eDoc(nullptr));
        dlg->setarTipoInutilizacao(tipo);
        ui.ExpectModal<TF_Inutilizacao_eDoc>([&](TF_Inutilizacao_eDoc& d) {
            EXPECT_EQ(d.edtAno->Text(), anoAtual);
            EXPECT_EQ(d.cmbOperacao->Text(), "1 - Saída");
            if (!ano.empty()) d.edtAno->SetText(ano);
            TDataSet* q = d.Q_inutilizacaoEdoc;
            q->Edit();
            q->FieldByName("SERIE")->SetAsString(f.serie);
            q->FieldByName("NUMERO_INICIAL")->SetAsString(f.inicial);
            q->FieldByName("NUMERO_FINAL")->SetAsString(f.final_);
            q->FieldByName("MOTIVO")->SetAsString(f.motivo);
            // The question comes even for input that is then refused, so it is registered first
            // and the test's own messages follow. Both must be in place before the click.
            ui.ExpectMessage("Deseja realmente Inutilizar essa faixa de numeração?").Answer(mrYes);
            mensagens();
            d.B_Grava->Click();
            // Collected as series and protocol joined by a bar while the dialog is still open,
            // because the dataset belongs to it.
            if (historico)
                for (TDataSet* h = d.Q_Inutilizacoes; !h->Eof(); h->Next())
                    historico->push_back(h->FieldByName("SERIE")->AsString() + "|" + h->FieldByName("NUMERO_PROTOCOLO")->AsString());
            d.SetModalResult(mrCancel);
        });
        dlg->ShowModal();
    }
    // The tests address the columns by position: 4 is the company, 5 the protocol, 6 the operation
    // and 7 the XML. New columns therefore belong at the end.
    std::vector<std::vector<Variant>> Linhas() {
        return erp.Rows("SELECT SERIE, NUMERO_INICIAL, NUMERO_FINAL, MOTIVO, CODIGO_EMPRESA, NUMERO_PROTOCOLO,"
                        " INDICADOR_OPERACAO, XML FROM KODRU_MAT.INUTILIZACAO_NFE ORDER BY ID_INUTILIZACAO_NFE");
    }
};

// Long enough to pass the length check, with an ampersand and an equals sign to test the encoding
// of the form post.
const std::string kMotivo = "Numeracao pulada & perdida=sim";

}  // namespace

TEST(InutilizacaoRetorno, ReplyChecksAndReading) {
    EXPECT_NO_THROW(inutilizacao::validaException("135240000000001|102|Inutilizacao de numero homologado"));
    // Status 102 alone does not mean success: the first reply has it and is still refused for its
    // text. Where a reply has commas, the message is the piece after the second one, with its
    // leading space kept. The last reply has none and is shown whole.
    const std::pair<const char*, const char*> recusas[] = {
        {"1|102|Rejeicao: ja inutilizado, a, b", " b"},
        {"EXCEPTION,EspdException,Grupo invalido", "Grupo invalido"},
        {"|241|Um numero da faixa ja foi utilizado", "|241|Um numero da faixa ja foi utilizado"},
    };
    for (auto [resposta, mensagem] : recusas) {
        try {
            inutilizacao::validaException(resposta);
            // Reached only if no exception was thrown; without it an accepted refusal would pass
            // unnoticed.
            ADD_FAILURE() << resposta;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, mensagem);
        }
    }
    std::string p, t;
    // The two calls differ in the flag. With true the text is the third part between bars, the
    // leading space of the protocol is gone and the semicolon has become a space. With false only
    // the text after the comma is returned.
    inutilizacao::LeRetorno(" 135240000000001|102|Inutilizacao de numero homologado;", true, p, t);
    EXPECT_EQ(p, "135240000000001");
    EXPECT_EQ(t, "Inutilizacao de numero homologado ");
    inutilizacao::LeRetorno("135240000000001|102|Homologado, faixa 10 a 12", false, p, t);
    EXPECT_EQ(t, " faixa 10 a 12");
}

TEST_F(Inutilizacao, InputIsCheckedInOrderAndNothingIsSent) {
    // Each row breaks one rule and leaves the others intact, so the message shows which check
    // stopped it. The last reason has 14 characters, one short of the accepted minimum.
    const std::pair<Faixa, std::pair<const char*, TMsgDlgType>> casos[] = {
        {{"1", "", "12", kMotivo}, {"O Campo faixa inicial deve ser preenchido!", mtError}},
        {{"1", "10", "", kMotivo}, {"O Campo faixa final deve ser preenchido!", mtError}},
        {{"", "10", "12", kMotivo}, {"O Campo Série deve ser preenchido!", mtError}},
        {{"1", "13", "12", kMotivo}, {"O campo faixa inicial não pode ser maior que o campo faixa final!", mtWarning}},
        {{"1", "10", "12", "14 caracteres."}, {"O Campo motivo deve ser preenchido e ter mais de 15 caracteres!", mtError}},
    };
    // The message is copied into the capture under a new name because C++17 does not let a lambda
    // capture a structured binding directly.
    for (const auto& [faixa, msg] : casos)
        Inutiliza(0, faixa, [&, m = msg] { ui.ExpectMessage(m.first).Type(m.second); });
    // The following year is the nearest one that must be refused; in year 24 this sends 25.
    Inutiliza(0, {"1", "10", "12", kMotivo},
              [&] { ui.ExpectMessage("O Ano da faixa deve ter dois dígitos e não pode ser posterior ao ano atual!"); },
              std::to_string(std::stoi(anoAtual) + 1));
    EXPECT_TRUE(manager.Pedidos().empty());
    EXPECT_TRUE(Linhas().empty());
}

TEST_F(Inutilizacao, GrantedNFeRangeOfThePastYearIsPostedEncodedAndKept) {
    manager.Responde("/ManagerAPIWeb/nfe/inutiliza", {"135240000000001|102|Inutilizacao de numero homologado"});
    // Pads to two digits, since a year such as 09 would otherwise be sent as 9.
    const std::string anoPassado = FormatFloat("00", std::stoi(anoAtual) - 1);
    std::vector<std::string> historico;
    Inutiliza(0, {"1", "12", "12", "Quinze letras.."},  // 15 characters and first = last are accepted
              [&] { ui.ExpectMessage("102 Inutilizacao de numero homologado").Type(mtInformation); }, anoPassado, &historico);
    auto p = manager.Pedidos("/ManagerAPIWeb/nfe/inutiliza");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Campo("Ano"), anoPassado);
    // The company's tax number is stored with punctuation but sent as digits only.
    EXPECT_EQ(p[0].Campo("CNPJ"), "12345678000190");
    EXPECT_EQ(p[0].Campo("Grupo"), "G1");
    EXPECT_EQ(p[0].Campo("NFIni"), "12");
    EXPECT_EQ(p[0].cookie.at("senha"), "s&nha=1;");
    auto l = Linhas();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(VarToStr(l[0][0]), "1");
    EXPECT_EQ(VarToStr(l[0][4]), "1");
    EXPECT_EQ(VarToStr(l[0][5]), "135240000000001");
    // The value 1 comes from the dialog's preselected operation, "1 - Saída", which the test
    // leaves unchanged.
    EXPECT_EQ(VarToStr(l[0][6]), "1");
    EXPECT_EQ(historico, (std::vector<std::string>{"1|135240000000001"}));
    // The protocol can still be read after the dialog has been destroyed, so it does not live in
    // the form.
    EXPECT_EQ(ProtocoloInutilizacao(), "135240000000001");

    // A reason with "&" and "=" stays one field.
    manager.Limpa();
    Inutiliza(0, {"1", "20", "21", kMotivo}, [&] { ui.ExpectMessage("102 Inutilizacao de numero homologado"); });
    p = manager.Pedidos("/ManagerAPIWeb/nfe/inutiliza");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Campo("Justificativa"), kMotivo);
    // Sent raw, the ampersand would end the reason early and turn the rest into a field of its
    // own.
    EXPECT_EQ(p[0].campos.count("perdida"), 0u);
}

TEST_F(Inutilizacao, ARefusedReplyIsShownOnceAndNothingIsWritten) {
    // The same status 102 with a rejection text, this time in capitals. The user gets the piece
    // after the second comma below a fixed heading.
    manager.Responde("/ManagerAPIWeb/nfe/inutiliza", {"1|102|REJEICAO: Numero ja inutilizado,Faixa,10 a 12 ja inutilizada"});
    Inutiliza(0, {"1", "10", "12", kMotivo},
              [&] { ui.ExpectMessage("Problemas ao inutilizar faixa de numeração!\r10 a 12 ja inutilizada").Type(mtError); });
    EXPECT_TRUE(Linhas().empty());
}

TEST_F(Inutilizacao, NFSeAlwaysGoesToTheManagerAndItsHistoryHasOnlyTheServiceSeries) {
    // Switches NF-e to the in-process path; the NFS-e request must reach the service regardless.
    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET MENSAGEIRO = 'N'");
    // An NF-e row already in the same table. Its series 1 is not the service series 900, so the
    // history must leave it out.
    erp.Insert("KODRU_MAT.INUTILIZACAO_NFE", {{"ID_INUTILIZACAO_NFE", 500}, {"SERIE", "1"}, {"CODIGO_EMPRESA", 1}, {"NUMERO_PROTOCOLO", "P1"}});
    manager.Responde("/ManagerAPIWeb/nfse/inutiliza", {"99|102|ok"});
    std::vector<std::string> historico;
    Inutiliza(1, {"900", "5", "6", kMotivo}, [&] { ui.ExpectMessage("102 ok"); }, "", &historico);
    EXPECT_EQ(manager.Pedidos("/ManagerAPIWeb/nfse/inutiliza").size(), 1u);
    EXPECT_EQ(historico, (std::vector<std::string>{"900|99"}));
}

TEST_F(Inutilizacao, TheInProcessManagerKeepsTheAuthoritysReplyOnlyWhenGranted) {
    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET MENSAGEIRO = 'N'");
    // The lambda below reads this variable by reference, so changing it later switches the reply
    // from refused to granted without a new hook.
    std::string codigo = "241";
    // The reply carries only a pointer to this list, so it has to live until the last call is
    // done.
    TStringList xml;
    xml.Add("<retInutNFe>");
    xml.Add("</retInutNFe>");
    std::vector<std::string> chamada;
    InutilizarNFeNativo = [&](const std::string& ano, const std::string& cnpj, const std::string& modelo, const std::string& serie,
                              const std::string& ini, const std::string& fim, const std::string& just) {
        chamada = {ano, cnpj, modelo, serie, ini, fim, just};
        TRetornoManager r;
        r.codigoRetorno = codigo;
        r.descricaoRetorno = codigo == "102" ? "Inutilizacao de numero homologado" : "Rejeicao: faixa usada";
        r.protocolo = "PROT-1";
        r.XML = &xml;
        return r;
    };
    // A refusal by the authority is shown as information, not as an error, and leaves no row
    // behind.
    Inutiliza(0, {"2", "7", "9", kMotivo}, [&] { ui.ExpectMessage("241 - Rejeicao: faixa usada").Type(mtInformation); });
    EXPECT_TRUE(Linhas().empty());
    // All arguments arrive as text, with 55 as the NF-e document model. The reason is passed
    // unencoded, because no form post is involved here.
    EXPECT_EQ(chamada, (std::vector<std::string>{anoAtual, "12345678000190", "55", "2", "7", "9", kMotivo}));
    codigo = "102";
    Inutiliza(0, {"2", "7", "9", kMotivo}, [&] { ui.ExpectMessage("102 - Inutilizacao de numero homologado"); });
    auto l = Linhas();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(VarToStr(l[0][5]), "PROT-1");
    // The authority's reply is stored word for word, including the line breaks the list puts
    // between its lines.
    EXPECT_EQ(VarToStr(l[0][7]), xml.Text());
    EXPECT_TRUE(manager.Pedidos().empty());
}
