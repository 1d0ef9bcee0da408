// The expedition file of the manager-service screen: the data query of a layout whose
// configuration rows try to reach the SQL, the CSV and JSON writers, and the run over a selection
// (notices with the file attached, an inactive layout, a client without the preference).

#include "src/edoc/U_eDocExpedicao.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "src/edoc/U_eDoc.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/support/ErpDb.h"

namespace {

// Fixture rows cover one note with two lines and three clients that differ in a single respect:
// one with an active layout, one with an inactive layout, one that does not want the file. SetUp
// writes the rows through the small helpers, opens a session and puts it behind the database name
// that every query here uses. GoogleTest builds a new object for each test, so SetUp runs before
// each of them.
class ExpedicaoTela : public vs::ui::UiTest {
protected:
    // Members are destroyed in reverse order: first the TDatabase, then the session whose raw
    // pointer it was given, then the database. Keep this order when adding members.
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;

    void SetUp() override {
        UiTest::SetUp();
        Campo("NUMERO_NOTA", "Nota");
        // The double quote and the semicolon are deliberate: this description becomes a column
        // title, and the semicolon is also the separator of the CSV file.
        Campo("DESCRICAO_PRODUTO", "Produto \"Nome\"; Lote");
        Campo("PESO_LIQUIDO", "Peso");
        Campo("HORA_LEITURA", "Hora Leitura");
        // The fields get ORDEM 1, 2 and 3 from their place in this list, which is the order of the
        // cells in the file the run attaches.
        Layout(1, "P", 1, 1, {{"NUMERO_NOTA", "999999"}, {"DESCRICAO_PRODUTO", "XXXXXXXXXX"}, {"PESO_LIQUIDO", "9990,000"}});
        Layout(2, "P", 0, 1, {{"NUMERO_NOTA", "999999"}});
        // Both rows belong to note 30, so one file gets two lines. The first has the separator
        // inside its text and a weight of 12.5, the second a Null weight.
        for (int n = 0; n < 2; ++n)
            erp.Insert("KODRU_VEN.V_DADOS_LAYOUT_ARQUIVO_EXP_REC",
                       {{"ID_NOTA_FISCAL", 30}, {"NUMERO_NOTA", 300}, {"DESCRICAO_PRODUTO", n ? "ALCATRA" : "PICANHA; EXTRA|1"},
                        {"PESO_LIQUIDO", n ? Variant() : Variant(12.5)},
                        {"HORA_LEITURA", EncodeDateTime(2025, 3, 5, 14, 30, 0, 0)}});
        // Client 80 wants the file with active layout 1, client 81 wants it with inactive layout
        // 2, and client 82 has a good layout but the preference off.
        Cliente(80, 8, 1, 1);
        Cliente(81, 9, 1, 2);
        Cliente(82, 10, 0, 1);
        // Two addresses for the same entity make the run queue two notices for a single note.
        for (int i = 1; i <= 2; ++i)
            erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", i}, {"ID_ENTIDADE", 80}, {"TIPO_MAIL", "FA"},
                                                    {"EMAIL", "exp" + std::to_string(i) + "@cliente.com"}});
        erp.Insert("KODRU.PROCESSO_NOTIFICACAO", {{"ID_PROCESSO_NOTIFICACAO", 7}, {"REMETENTE_DEFAULT", "expedicao@velmorra.com"}});
        erp.Insert("KODRU.AUTO_TEXTO", {{"ID_AUTO_TEXTO", 4}, {"ID_PROCESSO_NOTIFICACAO", 7},
                                        {"ASSUNTO", "Expedicao do pedido <numero_pedido>"}, {"MENSAGEM", "Segue o arquivo."}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"ID_AUTO_TEXTO_EXPED_FAT_EMAIL", 4}});
        // The recipient follows from the note id: 30 goes to entity 80, 31 to 81 and 32 to 82. The
        // printed number is ten times the id, so a mix-up of id and number shows in the results.
        for (int id : {30, 31, 32})
            erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", id * 10},
                                                 {"ID_ENTIDADE_DEST", 80 + id - 30}, {"NOME_DEST", "CLIENTE"}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }
    void Campo(const char* campo, const char* descricao) {
        erp.Insert("KODRU_VEN.V_EXP_EXPEDICAO_CAMPOS_DISP", {{"CAMPO", campo}, {"DESCRICAO", descricao}});
    }
    // Row keys are id * 100 + ordem, so layout 1 gets 101 to 103 and layout 2 gets 201. They stay
    // distinct as long as a layout has fewer than 100 fields.
    void Layout(int id, const char* tipo, int ativo, int expedicao, const std::vector<std::pair<const char*, const char*>>& campos) {
        erp.Insert("KODRU_VEN.LAYOUT_ARQUIVO_EXP_REC",
                   {{"ID_LAYOUT_ARQUIVO_EXP_REC", id}, {"FORMATO", tipo}, {"ATIVO", ativo}, {"EXPEDICAO", expedicao}});
        int ordem = 0;
        for (const auto& [campo, formato] : campos) {
            ++ordem;
            erp.Insert("KODRU_VEN.LAYOUT_EXP_REC_CAMPOS", {{"ID_LAYOUT_EXP_REC_CAMPOS", id * 100 + ordem},
                                                           {"ID_LAYOUT_ARQUIVO_EXP_REC", id}, {"CAMPO", campo},
                                                           {"FORMATO", formato}, {"ORDEM", ordem}});
        }
    }
    void Cliente(int entidade, int codigo, int envia, int layout) {
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", entidade}, {"NOME", "CLIENTE"}});
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", codigo}, {"ID_ENTIDADE", entidade},
                                         {"ENVIAR_ARQUIVO_EXPEDICAO_EMAIL", envia}, {"ID_LAYOUT_ARQUIVO_EXP_REC", layout}});
    }
    // Builds the statement from the field names, binds note 30 and hands over an open query that
    // the caller owns. SetUp must have bound the session first, since the query reaches it by
    // database name.
    std::unique_ptr<TQuery, TComponentFree> Dados(const std::vector<std::string>& campos) {
        std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(expedicao::sqlArquivoExpedicao(campos));
        q->ParamByName("ID_NOTA_FISCAL")->SetAsFloat(30);
        q->Open();
        return q;
    }
    // Binary mode keeps the \r\n line ends as they are on disk, so the tests can compare exact
    // bytes. A file that cannot be opened comes back as an empty text and fails the comparison.
    static std::string Le(const std::string& arquivo) {
        std::ifstream f(arquivo, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(ExpedicaoTela, ConfigurationRowsNeverReachTheSqlAsText) {
    // A valid name stands before each bad one, so a single bad entry must be enough to refuse the
    // list. The exception has to come from building the text, before a query exists.
    for (const char* campo : {"NUMERO_NOTA FROM DUAL) X --", "NUMERO_NOTA\" \"X", "(SELECT 1 FROM DUAL)", ""})
        EXPECT_THROW(expedicao::sqlArquivoExpedicao({"NUMERO_NOTA", campo}), Exception) << campo;
    // A description with a double quote and the separator is only the column's name in the file.
    auto q = Dados({"NUMERO_NOTA", "DESCRICAO_PRODUTO"});
    EXPECT_EQ(q->RecordCount(), 2);
    const std::string csv = vs::os::TempFolder() + "EXPEDICAO_teste.csv";
    // The title and mask pairs follow the order of the queried fields. Ten X cut the text to ten
    // characters, "PICANHA; E", and the semicolon then turns blank, giving "PICANHA  E". ALCATRA
    // is shorter and is not padded.
    expedicao::gravarArquivoLayoutCSV(*q, {{"Nota", "999999"}, {"Produto \"Nome\"; Lote", "XXXXXXXXXX"}}, csv);
    EXPECT_EQ(Le(csv), "Nota;Produto \"Nome\"  Lote\r\n300;PICANHA  E\r\n300;ALCATRA\r\n");
}

TEST_F(ExpedicaoTela, JsonNumbersAndTexts) {
    auto q = Dados({"NUMERO_NOTA", "PESO_LIQUIDO", "DESCRICAO_PRODUTO"});
    const std::string json = vs::os::TempFolder() + "EXPEDICAO_teste.json";
    // The third title makes the writer put out the mask itself, "LOJA 1", in place of the product
    // text. Numbers stay plain, 12.5 and not "12,500", and the Null weight becomes 0, where the
    // text file of the run has an empty cell.
    expedicao::gravarArquivoLayoutJSON(*q, {{"Nota", "999999"}, {"Peso", "9990,000"}, {"Texto Fixo Loja", "LOJA 1"}}, json);
    EXPECT_EQ(Le(json), "[{\"Nota\":300,\"Peso\":12.5,\"Texto Fixo Loja\":\"LOJA 1\"},"
                        "{\"Nota\":300,\"Peso\":0,\"Texto Fixo Loja\":\"LOJA 1\"}]");
}

TEST_F(ExpedicaoTela, TheRunQueuesOneNoticePerAddressAndReportsAnInactiveLayout) {
    std::unique_ptr<TF_eDoc, TComponentFree> tela(new TF_eDoc(nullptr));
    tela->Show();
    std::unique_ptr<TQuery, TComponentFree> sel(new TQuery(nullptr));
    sel->DatabaseName = "Data_Base";
    sel->SQL.SetText("SELECT id_nota_fiscal, numero_documento, codigo_empresa, nome_dest, id_entidade_dest "
                     "FROM kodru_nfe.nota_fiscal ORDER BY id_nota_fiscal");
    sel->Open();
    // The selection stays owned by the test and is open when passed. Its three notes exercise the
    // three client cases in id order.
    tela->enviarArquivoExpedicao(sel.get());
    std::vector<std::string> log;
    for (int i = 0; i < tela->RichProgresso->Lines()->Count(); ++i) log.push_back(tela->RichProgresso->Lines()->Strings(i));
    // The whole log is compared, so the client with the preference off must leave no line, and
    // neither does the note that was sent.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Configurando Layout Da Expedição para envio de email...", "Carregando parâmetros...",
                       "Arquivo Expedição não enviado porque o Layout 2 parametrizado nas Preferências do Cliente 81 não "
                       "está Ativo."}));
    // The join returns a row per notice and attachment pair, so a notice queued without its file
    // would be missing from the count.
    const auto avisos = erp.Rows("SELECT n.destinatario, n.assunto, n.remetente, n.chave, a.nome_arquivo, a.anexo "
                                 "FROM kodru.notificacao n, kodru.notificacao_anexo a "
                                 "WHERE a.id_notificacao = n.id_notificacao ORDER BY n.destinatario");
    // A fatal check, because the lines below index both rows.
    ASSERT_EQ(avisos.size(), 2u);
    EXPECT_EQ(avisos[0][0].AsString(), "exp1@cliente.com");
    EXPECT_EQ(avisos[1][0].AsString(), "exp2@cliente.com");
    EXPECT_EQ(avisos[0][1].AsString(), "Expedicao do pedido ");
    EXPECT_EQ(avisos[0][2].AsString(), "expedicao@velmorra.com");
    // The key is the note id, 30, while the file name carries the note number, 300.
    EXPECT_EQ(avisos[0][3].AsString(), "30");
    EXPECT_EQ(avisos[0][4].AsString(), "EXPEDICAO_NF300.txt");
    // Under the mask "9990,000" the weight 12.5 is written as "12,500". The product text is whole
    // here, although its mask has the same ten X that cut it in the CSV test.
    const TBytes b = avisos[0][5].AsBytes();
    // The separator inside a value turns blank; a Null number under a "9" mask is an empty cell.
    EXPECT_EQ(std::string(b.begin(), b.end()), "300;PICANHA  EXTRA|1;12,500\r\n300;ALCATRA;\r\n");
    EXPECT_FALSE(FileExists(vs::os::TempFolder() + "EXPEDICAO_NF300.txt"));
}

}  // namespace
