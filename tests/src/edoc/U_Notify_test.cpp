// E-mail notices: the queue rows with their attachments, the formatting and address rules, and
// the editor's send through the scripted UI.

#include "src/edoc/U_Notify.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/support/ErpDb.h"

namespace {

// Each test gets its own database, session and form. Members are destroyed in reverse order of
// declaration, so the form would go before the database objects declared above it. TearDown frees
// it earlier still, while the UI harness is up.
class Notificacao : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    std::unique_ptr<TF_Notify, TComponentFree> f;
    std::filesystem::path pasta;

    // The order matters: the harness comes first, then a prepared session whose handle db takes
    // over, and only then the form. The form is never handed db directly, so the database must
    // already be named and connected when the form is built. The form has a null owner, which
    // leaves f as the one that frees it.
    void SetUp() override {
        UiTest::SetUp();
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        f.reset(new TF_Notify(nullptr));
        // The folder is shared by all tests and stays on disk between runs, so a file written once
        // can still be there later. A test that needs an absent file must use a name that Arquivo
        // never writes.
        pasta = std::filesystem::temp_directory_path() / "notificacao";
        std::filesystem::create_directories(pasta);
    }
    void TearDown() override {
        f.reset();
        UiTest::TearDown();
    }
    std::string Arquivo(const std::string& nome, const std::string& conteudo) {
        auto p = pasta / nome;
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is returned. An existing file is truncated, and binary mode keeps the
        // bytes unchanged.
        std::ofstream(p, std::ios::binary) << conteudo;
        return p.string();
    }
    // entidade decides which notices take the attachment: 0 goes to any of them, another value
    // only to the notice of that entity.
    static TAnexo* Anexo(const std::string& caminho, double entidade) {
        auto* a = new TAnexo;
        a->nomeArquivo = std::filesystem::path(caminho).filename().string();
        a->caminhoArquivo = caminho;
        a->idEntidade = entidade;
        return a;
    }
    // Builds a notice that can be queued as it stands. The same number goes into chave and into
    // Entidade->idEntidade, so tests can find the row by CHAVE and match attachments by entity.
    static TNotificacoes* Nova(double entidade, const std::string& assunto, const std::string& mensagem) {
        auto* n = new TNotificacoes;
        n->chave = entidade;
        n->tabela = "KODRU_FIN.TITULO_RECEBER";
        n->remetente = "fin@velmorra.com.br";
        n->destinatario = "a@cliente.com.br;b@cliente.com.br";
        n->assunto = assunto;
        n->mensagem = mensagem;
        n->codigoEmpresa = 1;
        n->idProcesso = 1;
        n->Entidade->idEntidade = entidade;
        return n;
    }
    // A plain TStringList does not free the objects stored in it, so the destructor does. This
    // also covers a failed ASSERT, which returns from the test early.
    struct Lista {
        TStringList l;
        ~Lista() {
            for (int i = 0; i < l.Count(); ++i) delete l.Objects(i);
        }
    };
};

}  // namespace

TEST(NotificacaoRegras, SizesAndAddresses) {
    // The limits are exclusive: 1024 is still shown in bytes and 1025 is the first value in Kb.
    // 1025 / 1024 is about 1.001 and shows as "1" without decimals, while 1536 / 1024 gives "1,5"
    // with a decimal comma.
    const std::pair<std::int64_t, const char*> tamanhos[] = {
        {1024, "1024 bytes"}, {1025, "1 Kb"}, {1048577, "1 Mb"}, {1073741825, "1 Gb"}, {1536, "1,5 Kb"}};
    for (auto [t, esperado] : tamanhos) EXPECT_EQ(FormataTamanhoArquivo(t), esperado) << t;

    const std::pair<const char*, bool> emails[] = {
        {"ana@x.com.br", true},  {"a@b.com", false},      {"ana@@x.com.br", false}, {"ana@.x.com.br", false},
        {"ana.@x.com.br", false}, {"ana@x.com.br.", false}, {"joão@x.com.br", false}, {"ana@xcombr", false},
        {".ana@x.com.br", false}, {"ana;b@x.com.br", false},
    };
    for (auto [e, valido] : emails) EXPECT_EQ(ValidaEmail(e), valido) << e;
}

TEST_F(Notificacao, EachNoticeIsQueuedWithItsOwnAttachmentsAndFilledTemplates) {
    // The explicit length of 6 keeps the zero byte and the one after it. Built from the literal
    // alone, the string would stop at four characters and the binary round trip would go untested.
    const std::string comum = Arquivo("boleto.pdf", std::string("%PDF\0\x01", 6));
    const std::string deOutro = Arquivo("outro.pdf", "de outro cliente");
    Lista lista;
    // The subject has the tag in lower case and the entity registers it in upper case, so this
    // also proves that matching ignores case.
    TNotificacoes* n = Nova(10, "Boleto <empresa_cnpj>", "Anexos: <LISTA_ANEXO> de <EMPRESA_CNPJ>.");
    n->Entidade->adicionarTag("<EMPRESA_CNPJ>", "12.345.678/0001-90");
    // The tag is registered empty, yet the message ends up with "boleto.pdf": the value comes from
    // the attachments the notice really takes, so outro.pdf, tied to entity 99, is not listed.
    n->Entidade->adicionarTag("<LISTA_ANEXO>", "");
    n->ListaAnexos->AddObject("boleto.pdf", Anexo(comum, 0));
    n->ListaAnexos->AddObject("outro.pdf", Anexo(deOutro, 99));
    lista.l.AddObject("10", n);

    EXPECT_TRUE(f->notificar(&lista.l));
    auto rows = erp.Rows("SELECT ID_NOTIFICACAO, ASSUNTO, MENSAGEM, TIPO, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA,"
                         " DESTINATARIO, USUARIO_CRIACAO FROM KODRU.NOTIFICACAO");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(VarToStr(rows[0][1]), "Boleto 12.345.678/0001-90");
    EXPECT_EQ(VarToStr(rows[0][2]), "Anexos: boleto.pdf de 12.345.678/0001-90.");
    EXPECT_EQ(VarToStr(rows[0][3]), "E");
    EXPECT_EQ(VarToStr(rows[0][4]), "0");
    EXPECT_EQ(VarToStr(rows[0][6]), "10");
    EXPECT_EQ(VarToStr(rows[0][8]), "a@cliente.com.br;b@cliente.com.br");
    EXPECT_EQ(UpperCase(VarToStr(rows[0][9])), UpperCase(erp.User()));
    auto anexos = erp.Rows("SELECT ID_NOTIFICACAO, NOME_ARQUIVO, ANEXO FROM KODRU.NOTIFICACAO_ANEXO");
    ASSERT_EQ(anexos.size(), 1u);
    EXPECT_EQ(VarToStr(anexos[0][0]), VarToStr(rows[0][0]));
    EXPECT_EQ(VarToStr(anexos[0][1]), "boleto.pdf");
    const TBytes bytes = anexos[0][2].AsBytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("%PDF\0\x01", 6));
}

// The failing notice is placed first on purpose. If the result simply reflected the last notice,
// this order would return true.
TEST_F(Notificacao, ANoticeWhoseAttachmentFailsLeavesNoRowAndTheResultIsFalse) {
    Lista lista;
    TNotificacoes* ruim = Nova(10, "s", "m");
    ruim->ListaAnexos->AddObject("sumiu.pdf", Anexo((pasta / "sumiu.pdf").string(), 0));
    lista.l.AddObject("10", ruim);
    TNotificacoes* boa = Nova(11, "s", "m");
    boa->ListaAnexos->AddObject("ok.txt", Anexo(Arquivo("ok.txt", "ok"), 0));
    lista.l.AddObject("11", boa);

    // Dialogs are scripted before the call that raises them. Only the fixed start of the text is
    // matched, since the error detail follows it.
    ui.ExpectMessage("Erro ao gerar Anexo Notificação. Erro: ").Containing().Type(mtError);
    EXPECT_FALSE(f->notificar(&lista.l));  // the later success does not hide the failure
    EXPECT_EQ(erp.Rows("SELECT CHAVE FROM KODRU.NOTIFICACAO").size(), 1u);
    EXPECT_EQ(VarToStr(erp.Value("SELECT CHAVE FROM KODRU.NOTIFICACAO")), "11");
    EXPECT_EQ(VarToStr(erp.Value("SELECT NOME_ARQUIVO FROM KODRU.NOTIFICACAO_ANEXO")), "ok.txt");
    // The failed notice must not leave its transaction open, or later work on this connection
    // would join it.
    EXPECT_FALSE(db.InTransaction());
}

class EditorNotificacao : public Notificacao {
protected:
    // The list only points at the two entity members and must not delete them. They outlive the
    // form, which TearDown frees before the fixture's members are destroyed.
    TStringList entidades;
    TEntidade ent10, ent11;
    void SetUp() override {
        Notificacao::SetUp();
        erp.Insert("KODRU.PROCESSO_NOTIFICACAO", {{"ID_PROCESSO_NOTIFICACAO", 1}, {"REMETENTE_DEFAULT", "fin@velmorra.com.br"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 10}, {"CODIGO_ENTIDADE", 510}, {"NOME", "Cliente Dez"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 11}, {"CODIGO_ENTIDADE", 511}, {"NOME", "Cliente Onze"}});
        erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 901}, {"ID_ENTIDADE", 10}, {"TIPO_MAIL", "FI"}, {"EMAIL", "fin@dez.com.br"}});
        erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 902}, {"ID_ENTIDADE", 10}, {"TIPO_MAIL", "FI"}, {"EMAIL", "tes@dez.com.br"}});
        // An address of another type for the same partner. It must stay out of the grid, which
        // expects just the two "FI" addresses joined by ";".
        erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 903}, {"ID_ENTIDADE", 10}, {"TIPO_MAIL", "FA"}, {"EMAIL", "fat@dez.com.br"}});
        ent10.idEntidade = 10;
        ent10.adicionarTag("<NOME>", "Dez");
        ent10.adicionarTag("<LISTA_ANEXO>", "");
        // This partner gets neither tags nor an address, which the send test relies on for its
        // refusal and for placeholders left as typed.
        ent11.idEntidade = 11;
        entidades.AddObject("10", &ent10);
        entidades.AddObject("11", &ent11);
        // Must come after the inserts, because the grid and the default sender are filled from
        // those rows.
        f->gerenciarNotificacoes("KODRU_VEN.ENTIDADE", &entidades, true, 1, 1);
    }
    // Returns each row as "selected|code|name|e-mail", for example "1|511|Cliente Onze|". It
    // leaves the dataset at its end, so a caller that edits afterwards has to position it first.
    std::vector<std::string> Grade() {
        std::vector<std::string> r;
        TDataSet* d = f->mdDestinatarios;
        for (d->First(); !d->Eof(); d->Next())
            r.push_back(d->FieldByName("SELECIONADO")->AsString() + "|" + d->FieldByName("CODIGO")->AsString() + "|" +
                        d->FieldByName("RAZAO_SOCIAL")->AsString() + "|" + d->FieldByName("EMAIL")->AsString());
        return r;
    }
};

TEST_F(EditorNotificacao, PartnersComeSelectedWithTheProcessAddressesAndTheSelectionButtonsWork) {
    EXPECT_EQ(f->cbxRemetente->Text(), "fin@velmorra.com.br");
    EXPECT_TRUE(f->pnlAnexos->Visible());
    EXPECT_EQ(Grade(), (std::vector<std::string>{"1|510|Cliente Dez|fin@dez.com.br;tes@dez.com.br", "1|511|Cliente Onze|"}));
    f->btnInverterSelecao->Click();
    EXPECT_EQ(Grade()[0].substr(0, 2), "0|");
    f->btnSelecionarTodos->Click();
    EXPECT_EQ(Grade()[1].substr(0, 2), "1|");
    f->btnDesmarcarTodos->Click();
    // The confirmation comes before the check for selected recipients, so both dialogs are
    // scripted in that order.
    ui.ExpectMessage("Deseja Enviar as Notificações?").Answer(mrYes);
    ui.ExpectMessage("ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique.").Type(mtWarning);
    f->btnEnviar->Click();
    EXPECT_EQ(erp.Rows("SELECT 1 FROM KODRU.NOTIFICACAO").size(), 0u);
}

TEST_F(EditorNotificacao, SendValidatesRecordsNewAddressesAndQueuesOneNoticePerPartner) {
    f->edtAssunto->SetText("Aviso");
    f->mmMensagem->SetText("Olá <nome>, segue <LISTA_ANEXO>");
    const std::string arq = Arquivo("extrato.txt", "linhas");
    ui.ExpectOpenDialog().Answer(arq);
    f->btnAnexar->Click();
    // Only the name is set, with no path, which shows that duplicates are detected by file name.
    TAnexo repetido;
    repetido.nomeArquivo = "extrato.txt";
    ui.ExpectMessage("ATENÇÃO: O Arquivo \" extrato.txt\" já foi anexado. Por favor verifique.").Type(mtWarning);
    f->adicionarAnexo(repetido, 0);
    EXPECT_EQ(f->lstAnexos->Items()->Count(), 1);

    // The second partner has no address: refused, nothing queued.
    ui.ExpectMessage("Deseja Enviar as Notificações?").Answer(mrYes);
    // The first partner is valid, yet nothing is queued: one bad recipient stops the whole send.
    // The message shows the entity id 11, not its code 511.
    ui.ExpectMessage("É Necessário informar o Email para a Entidade: 11 - Cliente Onze!").Type(mtWarning);
    f->btnEnviar->Click();
    EXPECT_EQ(erp.Rows("SELECT 1 FROM KODRU.NOTIFICACAO").size(), 0u);

    TDataSet* d = f->mdDestinatarios;
    d->Last();
    d->Edit();
    d->FieldByName("EMAIL")->SetAsString("Compras@Onze.com.br;");  // a trailing ";" is refused
    d->Post();
    ui.ExpectMessage("Deseja Enviar as Notificações?").Answer(mrYes);
    ui.ExpectMessage("Email Inválido para a Entidade: 11 - Cliente Onze!");
    f->btnEnviar->Click();

    d->Last();
    d->Edit();
    d->FieldByName("EMAIL")->SetAsString("Compras@Onze.com.br");
    d->Post();
    ui.ExpectMessage("Deseja Enviar as Notificações?").Answer(mrYes);
    ui.ExpectMessage("Notificações Geradas com Sucesso!").Type(mtInformation);
    f->btnEnviar->Click();
    auto rows = erp.Rows("SELECT CHAVE, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, TABELA FROM KODRU.NOTIFICACAO ORDER BY CHAVE");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(VarToStr(rows[0][4]), "Olá Dez, segue extrato.txt");
    EXPECT_EQ(VarToStr(rows[1][4]), "Olá <nome>, segue <LISTA_ANEXO>");  // its partner has no such tags
    EXPECT_EQ(VarToStr(rows[1][2]), "Compras@Onze.com.br");
    EXPECT_EQ(VarToStr(rows[0][5]), "KODRU_VEN.ENTIDADE");
    // One file attached for entity 0 is stored once per notice, hence two rows for two partners.
    EXPECT_EQ(erp.Rows("SELECT 1 FROM KODRU.NOTIFICACAO_ANEXO").size(), 2u);
    // The new address is recorded in lower case, while the notice above keeps the capitals as
    // typed.
    EXPECT_EQ(VarToStr(erp.Value("SELECT EMAIL FROM KODRU_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = 11 AND TIPO_MAIL = 'FI'")),
              "compras@onze.com.br");
    // Partner 10 still has its three original rows, so sending to addresses already on record adds
    // no duplicates.
    EXPECT_EQ(erp.Rows("SELECT 1 FROM KODRU_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = 10").size(), 3u);
}
