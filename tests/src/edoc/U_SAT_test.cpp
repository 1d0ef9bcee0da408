// The CF-e SAT client against the fake SAT service: the CF-e text from fixture rows, the send,
// consultation and cancellation with their replies and coupon updates, the settings checks and
// the accent replacement.

#include "src/edoc/U_SAT.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/DateTime.h"
#include "src/edoc/U_eDocTX2.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/SatServiceFake.h"

namespace {

using vs::fakes::SatServiceFake;

// The CFe prefix belongs to the key: it is stored in CHAVE_ACESSO and sent back to the service
// with it. The 44 digits after it contain the CNPJ of the fixture's company.
const std::string kChave = "CFe35260112345678000199590001234560000421234567";

// Holds two sessions because the client works through two named databases, Data_Base and
// ConexaoPDV. The databases are declared after the sessions whose bare pointers they keep, so they
// are destroyed first.
class SAT : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session, sessionPdv;
    TDatabase db, pdv;
    SatServiceFake sat;

    void SetUp() override {
        // The service has to be listening before the rows are written, because its port goes into
        // SAT_PORTA and that row is how the client finds it.
        sat.Start();
        // The password holds an ampersand and a semicolon on purpose. A semicolon separates
        // cookies, so a client that sent it unescaped would have its password cut short, which the
        // send test would notice.
        erp.Insert("KODRU_PDV.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"SAT_DELIMITADOR", "|"}, {"CNPJ_SOFTWARE_HOUSE", "16716114000172"},
                                            {"IDENTIFICACAO_AMBIENTE_NFCE", 1}, {"EDOC_GRUPO", "LOJA"},
                                            {"EDOC_USUARIO", "caixa"}, {"EDOC_SENHA", "p&ss;1"}});
        erp.Insert("KODRU_PDV.PARAMETRO_EMPRESA", {{"CODIGO_EMPRESA", 1}, {"SAT_ID_MODELO_DOCUMENTO", 59}});
        // CNPJ and state registration are stored with punctuation and must leave as digits alone:
        // the text expects 12345678000199 and 111222333444.
        erp.Insert("KODRU_PDV.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"CGC", "12.345.678/0001-99"}, {"INSCRICAO_ESTADUAL", "111.222.333.444"}});
        erp.Insert("KODRU_PDV.PDV", {{"SEQUENCIAL_PDV", 4}, {"CODIGO_EMPRESA", 1}, {"NUMERO_PDV", 2}, {"SAT_IP", "127.0.0.1"},
                                     {"SAT_PORTA", std::to_string(sat.Port())}, {"SAT_SERIE", "900123456"},
                                     {"SAT_VERSAO", "0.08"}, {"SAT_SIGN_AC", "SGR-SAT"}, {"FORMA_IMPRESSAO", "E"},
                                     {"NFCE_IMPRESSORA", "BEMATECH 1"}});
        // The customer row has no city of its own. It is reached through the postal code, from
        // CLIENTE to CEP to CIDADE, which is why the message for a missing state asks the user to
        // check the CEP.
        erp.Insert("KODRU_PDV.CEP", {{"CEP", "13500-000"}, {"CODIGO_CIDADE", 2}});
        erp.Insert("KODRU_PDV.CIDADE", {{"CODIGO_CIDADE", 2}, {"NOME", "SÃO CARLOS"}, {"UF", "SP"}});
        erp.Insert("KODRU_PDV.CLIENTE", {{"CODIGO_CLIENTE", 7}, {"RAZAO_SOCIAL", "JOSÉ DA CONCEIÇÃO"}, {"ENDERECO", "AV BRASIL"},
                                         {"NUMERO", "12"}, {"BAIRRO", "JARDIM"}, {"CEP", "13500-000"}});
        erp.Insert("KODRU_PDV.PRODUTO", {{"CODIGO_PRODUTO", "P1"}, {"DESCRICAO", "FILÉ MIGNON"}, {"UNIDADE", "KG"},
                                         {"SEQUENCIAL_CLASSIFICACAO", 1}});
        erp.Insert("KODRU_PDV.CLASSIFICACAO_FISCAL", {{"SEQUENCIAL_CLASSIFICACAO", 1}, {"NCM", "0201.30.00"}});
        erp.Insert("KODRU_PDV.CUPOM", {{"ID_CUPOM", 42}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_PDV", 4}, {"NUMERO_CUPOM", 42},
                                       {"SITUACAO", "P"}, {"CODIGO_CLIENTE", 7}, {"CPF", "12345678909"},
                                       {"VALOR_TRIBUTOS_APROXIMADO", 7.5}, {"VALOR_TROCO", 2.0}});
        // Values chosen to show the conversions. The PIS rate 1.65 and the COFINS rate 7.6 are
        // sent as fractions, 0.0165 and 0.0760, while the ICMS rate stays a percentage, 18.00. The
        // three-digit CST 000 becomes 00, and origin 9 is sent as 0.
        erp.Insert("KODRU_PDV.CUPOM_ITEM",
                   {{"ID_CUPOM", 42}, {"SEQUENCIAL_INS", 1}, {"CODIGO_PRODUTO", "P1"}, {"CODIGO_NATUREZA_OPERACAO", "5102"},
                    {"QUANTIDADE", 1.5}, {"VALOR_UNITARIO", 60.0}, {"VALOR_TOTAL", 90.0}, {"VALOR_DESCONTO_VENDA", 1.0},
                    {"ORIGEM", 9}, {"ICMS_CST", "000"}, {"ICMS_ALIQUOTA", 18.0}, {"PIS_CST", "01"},
                    {"PIS_BASE_CALCULO", 90.0}, {"PIS_ALIQUOTA", 1.65}, {"COFINS_CST", "49"}, {"COFINS_BASE_CALCULO", 90.0},
                    {"COFINS_ALIQUOTA", 7.6}, {"VALOR_TOTAL_TRIBUTOS", 7.5}});
        erp.Insert("KODRU_PDV.FORMA_PAGAMENTO", {{"CODIGO_FORMA_PAGAMENTO", 1}, {"CODIGO_FORMA_PGTO_SEFAZ", "01"}});
        erp.Insert("KODRU_PDV.FORMA_PAGAMENTO", {{"CODIGO_FORMA_PAGAMENTO", 4}, {"CODIGO_FORMA_PGTO_SEFAZ", "04"}});
        erp.Insert("KODRU_PDV.CUPOM_RECEBIMENTO", {{"ID_CUPOM_RECEBIMENTO", 1}, {"ID_CUPOM", 42}, {"CODIGO_FORMA_PAGAMENTO", 1},
                                                   {"VALOR", 50.0}});
        erp.Insert("KODRU_PDV.CUPOM_RECEBIMENTO", {{"ID_CUPOM_RECEBIMENTO", 2}, {"ID_CUPOM", 42}, {"CODIGO_FORMA_PAGAMENTO", 4},
                                                   {"VALOR", 41.0}, {"ORIGEM", "T"}});
        erp.Insert("KODRU_PDV.TEF_OPERACAO", {{"ID_CUPOM_RECEBIMENTO", 2}, {"TIPO", "CRT"}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        sessionPdv = erp.ConnectPrepared(1);
        pdv.SetDatabaseName(ConexaoPDV);
        pdv.SetHandle(sessionPdv.get());
    }
    void TearDown() override { sat.Stop(); }

    // The argument is pasted into the statement as it stands, so it may be an expression such as
    // TO_CHAR and not just a column name. A null comes back as empty text.
    std::string Coluna(const std::string& c) {
        return VarToStr(erp.Value("SELECT " + c + " FROM KODRU_PDV.CUPOM WHERE ID_CUPOM = 42"));
    }
    // Returns the message of whatever standard exception the call raises. Empty text means that
    // nothing was raised, so a comparison with "" checks for success.
    std::string Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(SAT, GoldenCFeTextOfACouponWithACustomerAndTwoPayments) {
    TSAT s(42, tcDBE);
    TNFCe c;
    s.GerarTX2Sat(0, c, nullptr, nullptr);
    // Compares the whole text, so field order, empty fields and line ends count too. The cash
    // payment reads 52.00 because the change of 2.00 is added to the 50.00 received, while the
    // card payment stays 41.00. Till 2 is padded to 002, accents are removed, and the city alone
    // changes case, from capitals to Sao Carlos.
    EXPECT_EQ(textoTX2(c.NFCe),
              "Formato=tx2\r\nIdIntegracao=42\r\nINCLUIR\r\n"
              "VERSAODADOSENT_A03=0.08\r\nCNPJ_B11=16716114000172\r\nSIGNAC_B12=SGR-SAT\r\nNUMEROCAIXA_B14=002\r\n"
              "CNPJ_C02=12345678000199\r\nIE_C12=111222333444\r\nIM_C13=\r\nCREGTRIBISSQN_C15=\r\nINDRATISSQN_C16=N\r\n"
              "CNPJ_E02=\r\nCPF_E03=12345678909\r\nXNOME_E04=JOSE DA CONCEICAO\r\nXLGR_G02=AV BRASIL\r\nNRO_G03=12\r\n"
              "XBAIRRO_G05=JARDIM\r\nXMUN_G06=Sao Carlos\r\nUF_G07=SP\r\nVCFELEI12741_W22=7.50\r\n"
              "INCLUIRITEM\r\nNITEM_H02=1\r\nCPROD_I02=P1\r\nXPROD_I04=FILE MIGNON\r\nNCM_I05=02013000\r\n"
              "CFOP_I06=5102\r\nUCOM_I07=KG\r\nQCOM_I08=1.5000\r\nVUNCOM_I09=60.00\r\nINDREGRA_I11=A\r\n"
              "VDESC_I12=1.00\r\nVOUTRO_I13=0.00\r\nVITEM12741_M02=7.50\r\nORIG_N06=0\r\nCST_N07=00\r\n"
              "PICMS_N08=18.00\r\nCST_Q07=01\r\nVBC_Q08=90.00\r\nPPIS_Q09=0.0165\r\nCST_S07=49\r\nVBC_S08=90.00\r\n"
              "PCOFINS_S09=0.0760\r\nSALVARITEM\r\n"
              "INCLUIRPARTE=PAGAMENTO\r\nCMP_WA03=01\r\nVMP_WA04=52.00\r\nSALVARPARTE=PAGAMENTO\r\n"
              "INCLUIRPARTE=PAGAMENTO\r\nCMP_WA03=04\r\nVMP_WA04=41.00\r\nSALVARPARTE=PAGAMENTO\r\nSALVAR\r\n");
}

TEST_F(SAT, AnAnonymousCouponSendsNoBuyerAndSkipsTheAddressChecks) {
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET CPF = '00000000000'");
    // With a buyer on the coupon, a missing district makes the constructor raise. Here the
    // constructor must get through, which proves that the address checks depend on there being a
    // buyer.
    erp.Exec("UPDATE KODRU_PDV.CLIENTE SET BAIRRO = NULL");
    TSAT s(42, tcDBE);
    TNFCe c;
    s.GerarTX2Sat(0, c, nullptr, nullptr);
    const std::string t = textoTX2(c.NFCe);
    // The buyer's fields must be absent altogether, not sent empty. CNPJ_E02 is the exception: its
    // line stays, with no value.
    for (const char* campo : {"CPF_E03", "XLGR_G02", "NRO_G03", "XMUN_G06", "UF_G07"})
        EXPECT_EQ(t.find(campo), std::string::npos) << campo;
    EXPECT_NE(t.find("CNPJ_E02=\r\n"), std::string::npos);
}

TEST_F(SAT, TheSettingsAreCheckedInOrder) {
    // The value column is a piece of SQL, not plain text: strings bring their own quotes and the
    // document model is a bare number. It is what the column is set to after the check, and it
    // need not be the value the fixture started with.
    struct Caso {
        const char* tabela;
        const char* coluna;
        const char* valor;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"PDV", "SAT_PORTA", "'1'", "Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba SAT."},
        {"PARAMETROS", "SAT_DELIMITADOR", "'|'",
         "O delimitador de campo utilizado na leitura do arquivo de retorno não está configurado na kodru_pdv.parametros "
         "campo sat_delimitador."},
        {"PARAMETROS", "CNPJ_SOFTWARE_HOUSE", "'1'", "O CNPJ da Software House não está parametrizado."},
        {"PDV", "SAT_VERSAO", "'0.08'", "A versão do SAT utilizado não está parametrizada."},
        {"PARAMETRO_EMPRESA", "SAT_ID_MODELO_DOCUMENTO", "59", "O modelo de documento utilizado para o SAT não está parametrizado."},
        {"PDV", "SAT_SIGN_AC", "'X'", "A assinatura do SAT não está parametrizada."},
        {"CIDADE", "UF", "'SP'", "A UF do cliente não foi informada. Por favor verifique se o CEP do cliente está cadastrado."},
        {"CIDADE", "NOME", "'RIO'",
         "O município do cliente não foi informado. Por favor verifique se o município está informado no cadastro do cliente."},
        {"CLIENTE", "BAIRRO", "'JARDIM'",
         "O bairro do cliente não foi informado. Por favor verifique se o bairro está informado no cadastro do cliente."},
        {"CLIENTE", "ENDERECO", "'AV'",
         "O endereço do cliente não foi informado. Por favor verifique se o endereço está informado no cadastro do cliente."},
    };
    for (const Caso& c : casos) {
        // One setting is blanked at a time and filled again below, so the message seen can come
        // from that column alone. Leaving one out of the refill would make the following cases
        // fail with its message.
        erp.Exec(std::string("UPDATE KODRU_PDV.") + c.tabela + " SET " + c.coluna + " = NULL");
        // Building the object is enough to raise: the checks run in the constructor, before any
        // text is made or sent.
        EXPECT_EQ(Erro([] { TSAT s(42, tcDBE); }), c.mensagem) << c.coluna;
        erp.Exec(std::string("UPDATE KODRU_PDV.") + c.tabela + " SET " + c.coluna + " = " + c.valor);
    }
    // Passes although SAT_PORTA is now 1, where the fake does not listen. The constructor checks
    // that the settings are filled in and does not contact the service.
    EXPECT_EQ(Erro([] { TSAT s(42, tcDBE); }), "");
}

TEST_F(SAT, ASendAuthorisedByTheSatIsConsultedStoredAndPrinted) {
    // Both replies are set before the call because a single enviarCFESat goes through the whole
    // chain: it sends the text, consults the key it got back, updates the coupon and asks for the
    // print.
    sat.Responde("/ManagerAPIWeb/nfce/envia", {SatServiceFake::Envio("1", kChave, "06000", "Emitido com sucesso")});
    sat.Responde("/ManagerAPIWeb/nfce/consultaoffline",
                 {SatServiceFake::Consulta(kChave, "06000", "2024-03-05", "10:11:12", "123456", "Emitido")});
    TSAT s(42, tcDBE);
    TNFCe c;
    TRetornoManager r = s.enviarCFESat(0, c, nullptr, nullptr);
    EXPECT_EQ(r.situacao, "A");
    // The SAT status 06000 is translated to situation A and code 100, so callers do not see the
    // device's own code in these fields.
    EXPECT_EQ(r.codigoRetorno, "100");
    EXPECT_EQ(r.descricaoRetorno, "Autorizado o uso da CFe pelo SAT.");
    EXPECT_EQ(r.chaveAcesso, kChave);
    // The reply writes the date as year-month-day, 2024-03-05, and the client gives it back as
    // 05/03/2024. The stored authorisation time joins that date with the reply's separate time.
    EXPECT_EQ(s.DataEmissao(), "05/03/2024");
    EXPECT_EQ(Coluna("SITUACAO"), "A");
    EXPECT_EQ(Coluna("CHAVE_ACESSO"), kChave);
    // The document number comes from the consultation's reply, whereas the series matches the SAT
    // serial number in the PDV row.
    EXPECT_EQ(Coluna("NUMERO_DOCUMENTO"), "123456");
    EXPECT_EQ(Coluna("SERIE_NFE"), "900123456");
    EXPECT_EQ(Coluna("TO_CHAR(DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI:SS')"), "05/03/2024 10:11:12");
    // The same text must appear in three places: in the caller's object, in the request and in the
    // coupon's TXT2 column. A change made to it between building and sending would break one of
    // these checks.
    EXPECT_EQ(sat.UltimoTexto("/ManagerAPIWeb/nfce/envia"), textoTX2(c.NFCe));
    EXPECT_EQ(Coluna("TXT2"), textoTX2(c.NFCe));
    auto envio = sat.Pedidos("/ManagerAPIWeb/nfce/envia");
    ASSERT_EQ(envio.size(), 1u);
    EXPECT_EQ(envio[0].cookie.at("senha"), "p&ss;1");
    EXPECT_EQ(envio[0].cookie.at("cnpj"), "12345678000199");
    auto imprime = sat.Pedidos("/ManagerAPIWeb/nfce/imprime");
    ASSERT_EQ(imprime.size(), 1u);
    // Print form E sends the coupon to a printer, with Url=0 and the printer's name. The blank in
    // BEMATECH 1 has to be encoded as %20 to survive in the query string.
    EXPECT_EQ(imprime[0].consulta, "ChaveNota=" + kChave + "&Url=0&ModoImpressao=impressora&Impressora=BEMATECH%201&quantidade=1");
}

TEST_F(SAT, SendRepliesThatAreNotAnEmissionRaiseWithoutConsulting) {
    // Four ways a send can fail. A status other than 06000 repeats the whole reply; an empty reply
    // gets a text of its own; an exception reply is cut down to what follows its second delimiter;
    // and a reply without any delimiter is blamed on the delimiter setting.
    const std::pair<std::string, std::string> casos[] = {
        {"1|" + kChave + "|06001|Codigo de ativacao invalido",
         "Problema ao Enviar CFe ao SAT: 1|" + kChave + "|06001|Codigo de ativacao invalido"},
        {"", "Problema ao Enviar CFe ao SAT: O retorno não foi preenchido pelo SAT"},
        {"0|EspdManSatException|Dispositivo ocupado", " Dispositivo ocupado"},
        {"sem separador", "O Delimitador de arquivo, para documentos do tipo CFE, configurado no sitema está diferente do "
                          "Delimitador configurado no NeverStop, por favor verifique."},
    };
    for (const auto& [resposta, msg] : casos) {
        // Forgets the requests of the previous case, so that the check for no consultation below
        // speaks of this case alone.
        sat.Limpa();
        sat.Responde("/ManagerAPIWeb/nfce/envia", {resposta});
        TSAT s(42, tcDBE);
        TNFCe c;
        EXPECT_EQ(Erro([&] { s.enviarCFESat(0, c, nullptr, nullptr); }),
                  "Ocorreu um erro ao enviar o CF-e ao SAT. Segue abaixo o erro retornado.\r\n" + msg);
        // A failed send must stop before the consultation and leave the coupon at P, so that it is
        // still open to another attempt.
        EXPECT_TRUE(sat.Pedidos("/ManagerAPIWeb/nfce/consultaoffline").empty());
        EXPECT_EQ(Coluna("SITUACAO"), "P");
    }
}

TEST_F(SAT, ConsultationOutcomes) {
    TSAT s(42, tcDBE);
    sat.Responde("/ManagerAPIWeb/nfce/consultaoffline", {"Nenhum registro foi encontrado"});
    // An unknown key has its own exception type, which lets a caller tell a coupon the service
    // does not have from other failures.
    EXPECT_THROW(s.ConsultarCFeSAT(), TRegistroNaoEncontrado);
    sat.Responde("/ManagerAPIWeb/nfce/consultaoffline",
                 {SatServiceFake::Consulta(kChave, "07000", "2024-03-05", "10:11:12", "123456", "Cancelado")});
    // The consultation writes its outcome to the coupon itself: status 07000 becomes situation C
    // and code 101. The date in the reply belongs to a cancellation here, so DATA_AUTORIZACAO
    // stays empty.
    TRetornoManager r = s.ConsultarCFeSAT();
    EXPECT_EQ(r.situacao, "C");
    EXPECT_EQ(r.codigoRetorno, "101");
    EXPECT_EQ(r.descricaoRetorno, "Cancelamento Homologado pelo SAT.");
    EXPECT_EQ(Coluna("SITUACAO"), "C");
    EXPECT_EQ(Coluna("DATA_AUTORIZACAO"), "");
    // A status the SAT does not name keeps the coupon's state.
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET SITUACAO = 'P'");
    sat.Responde("/ManagerAPIWeb/nfce/consultaoffline",
                 {SatServiceFake::Consulta(kChave, "08000", "2024-03-05", "10:11:12", "123456", "Em processamento")});
    r = s.ConsultarCFeSAT();
    // An empty situation tells the caller that nothing was decided. The column must keep its P and
    // not be overwritten with the empty value.
    EXPECT_EQ(r.situacao, "");
    EXPECT_EQ(Coluna("SITUACAO"), "P");
}

TEST_F(SAT, CancellationReplies) {
    TSAT s(42, tcDBE);
    sat.Responde("/ManagerAPIWeb/nfce/cancela", {SatServiceFake::Cancelamento("9", "07000", "Cupom cancelado")});
    TRetornoManager r = s.CancelarCFESAT(kChave, "cliente desistiu");
    EXPECT_EQ(r.situacao, "C");
    // The delimiter before the text stays in the description. The request carries the key alone,
    // so the reason passed by the caller does not reach the service.
    EXPECT_EQ(r.descricaoRetorno, "|Cupom cancelado");
    EXPECT_EQ(sat.UltimoTexto("/ManagerAPIWeb/nfce/cancela"), "chavenota=" + kChave);
    // A refusal by the device is returned, not raised: the situation is empty and the description
    // holds the status and the text. Callers must look at the situation to know whether the
    // cancellation went through.
    sat.Responde("/ManagerAPIWeb/nfce/cancela", {SatServiceFake::Cancelamento("9", "07007", "Prazo excedido")});
    r = s.CancelarCFESAT(kChave, "");
    EXPECT_EQ(r.situacao, "");
    EXPECT_EQ(r.descricaoRetorno, "\r\n Problema ao Cancelar CFe pelo SAT. \r\n07007: |Prazo excedido");
    // An exception reply does raise. The text after the second delimiter is kept whole, even
    // though it contains the delimiter itself.
    sat.Responde("/ManagerAPIWeb/nfce/cancela", {"0|EspdManSatException|Falha|no dispositivo"});
    EXPECT_EQ(Erro([&] { s.CancelarCFESAT(kChave, ""); }), " Falha|no dispositivo");
    // Even the accepted cancellation above did not touch the coupon. CancelarCFESAT only reports
    // the result, and the update to C comes from elsewhere, as ConsultarCFeSAT does in the test
    // before.
    EXPECT_EQ(Coluna("SITUACAO"), "P");
}

TEST_F(SAT, APdfPrintDownloadsTheCouponAndPrintsIt) {
    // Changed before the object is built, so that the new print form is in place whenever the
    // client reads it. Form L asks the service for a PDF instead of naming a printer.
    erp.Exec("UPDATE KODRU_PDV.PDV SET FORMA_IMPRESSAO = 'L'");
    // The service answers the print request with an address, here one on the fake itself, so the
    // second request, for the file, can be counted too.
    const std::string url = "http://127.0.0.1:" + std::to_string(sat.Port()) + "/ManagerAPIWeb/arquivos/cfe.pdf";
    sat.Responde("/ManagerAPIWeb/nfce/imprime", {url});
    sat.Responde("/ManagerAPIWeb/arquivos/cfe.pdf", {"%PDF-1.4 cupom"});
    // Built from the PDV's key, 4, with no coupon: printing needs the device's settings and the
    // access key passed to the call.
    TSAT s(4.0);
    EXPECT_EQ(s.ImprimirCFE(kChave), url);
    auto p = sat.Pedidos("/ManagerAPIWeb/nfce/imprime");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].consulta, "ChaveNota=" + kChave + "&Url=1&ModoImpressao=PDF");
    EXPECT_EQ(sat.Pedidos("/ManagerAPIWeb/arquivos/cfe.pdf").size(), 1u);
}

TEST(SATTexto, ReplaceCaracteresMakesPlainLetters) {
    // The replacement does not cover everything: capital Ë and Ü become plain letters but the
    // small ë and ü stay as they are, and the ordinal signs º and ª become a full stop.
    const std::pair<const char*, const char*> casos[] = {
        {"Ação", "Acao"}, {"ÂNGELA ËVA", "ANGELA EVA"}, {"nº 5, 1ª", "n. 5, 1."}, {"ë ü", "ë ü"}, {"Ü", "U"}};
    for (const auto& [de, para] : casos) EXPECT_EQ(TF_SAT::ReplaceCaracteres(de), para) << de;
}

}  // namespace
