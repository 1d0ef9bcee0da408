// The traceability export of a load list through the stand-in provider library: documents
// built, stored and sent, the load list's row, and the failure notification.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "erpdb/engine/Links.h"
#include "src/core/U_DataModule_Library.h"
#include "src/integrations/U_IntegracaoSafeTraceExporta.h"
#include "tests/support/ErpDb.h"

using namespace vs::integrations::safetrace;

namespace {

// Fixture for the traceability export. SetUp connects the global data module to a fresh database,
// replaces the provider library with a fake, and seeds load list 88 with two orders of one box
// each. Tests either build the document in memory with MontaRomaneioSafeTrace or run the full
// export through Exporta(), then compare XML, stored rows and notifications.
class SafeTraceExporta : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;

    void SetUp() override {
        UiTest::SetUp();
        // The export finds the provider library by this name. Environment variables last for the
        // whole process, so TearDown removes both of them again.
        setenv("VS_SAFETRACE_BIBLIOTECA", "libSafeTraceFake.so", 1);
        setenv("VS_ROLE_PASSWORD", erp.RolePassword().c_str(), 1);
        session = erp.ConnectPrepared(1);
        // The documents are read back on a second connection with Database1's login.
        DataModule_Library = new TDataModule_Library(nullptr);
        // Database1 uses the fixture's session through a raw pointer, while the three login
        // parameters serve for opening further connections. TearDown deletes the data module while
        // the session is still alive.
        TDatabase* db = DataModule_Library->Database1;
        db->Params.SetValues("SERVER NAME", erp.ServerName());
        db->Params.SetValues("USER NAME", erp.User());
        db->Params.SetValues("PASSWORD", erp.Password());
        db->SetHandle(session.get());
        // Opens those further connections on the in-process engine. The factory is static and
        // would outlast the test, so TearDown resets it.
        TDatabase::SetConnectFactory([](const std::string& s, const std::string& u, const std::string& p) {
            return vs::erpdb::Engine::Instance().Connect(s, u, p);
        });
        // Settings for the export of company 1. The user name is stored with blanks around it, and
        // the export still has to succeed. ID_AUTO_TEXTO_SAFE_TRACE 3 leads to the notification's
        // text, and from there to process 4 and its sender.
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"INTEGRA_SAFE_TRACE", 1}, {"URL_SAFE_TRACE", "https://rastreio.example/ws"},
                                            {"USUARIO_SAFE_TRACE", " velmorra "}, {"SENHA_SAFE_TRACE", "segredo"},
                                            {"DESTINATARIO_SAFE_TRACE", "qualidade@velmorra.example"}, {"ID_AUTO_TEXTO_SAFE_TRACE", 3}});
        erp.Insert("KODRU.PROCESSO_NOTIFICACAO", {{"ID_PROCESSO_NOTIFICACAO", 4}, {"REMETENTE_DEFAULT", "erp@velmorra.example"}});
        // The placeholder is filled in when a failure is reported: for load list 88 the message
        // begins with "Romaneio 88: ".
        erp.Insert("KODRU.AUTO_TEXTO", {{"ID_AUTO_TEXTO", 3}, {"ID_PROCESSO_NOTIFICACAO", 4}, {"MENSAGEM", "Romaneio <sequencial_romaneio>: "}});
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"SIF", "1234"}});
        // The punctuated number goes into the XML as a plain number, 1234567000189, without its
        // leading zero.
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 100}, {"CGC", "01.234.567/0001-89"}, {"ATIVO_SAFE_TRACE", 1}});
        // Inactive itself, but its head office's group has an active client.
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 101}, {"CGC", "01.234.567/0002-60"}, {"CGC_MATRIZ", "01.234.567/0001-89"}});
        // Both texts are longer than what is sent. The description is cut to 25 characters, which
        // leaves "Picanha bovina resfriada " with its final blank, and the barcode loses its
        // leading zero and its last digit to become 789123456789.
        erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 1}, {"DESCRICAO", "Picanha bovina resfriada a vácuo"},
                                         {"CODIGO_BARRA", "07891234567895"}});
        // Order p gets customer 99 + p, so order 1 goes to the active customer 100 and order 2 to
        // customer 101, who qualifies through the group.
        for (int p : {1, 2}) {
            erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", p}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 99 + p},
                                            {"SEQUENCIAL_ROMANEIO", 88}});
            erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", p}, {"SEQUENCIAL_PEDIDO", p}, {"SEQUENCIAL_PRODUTO", 1}});
            // The box number ends in 99 so that the cut can be seen: the XML carries the first 15
            // characters, CX0000000000001 for the first box. The inspection number 4321 differs
            // from the company's 1234, which shows which of the two a field was taken from.
            erp.Insert("KODRU_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", p}, {"NUMERO_CAIXA", "CX000000000000" + std::to_string(p) + "99"},
                                                  {"CODIGO_SIF", "4321"}, {"ID_PALLET_EXPEDICAO", "PL7"},
                                                  {"DATA_PRODUCAO", Variant(EncodeDateTime(2026, 12, 10, 6, 30, 0, 0))},
                                                  {"DATA_ABATE", Variant(EncodeDate(2026, 12, 8))}});
            // Ties box p to its order item and sets the weight, which the XML shows as 1,234.500.
            erp.Insert("KODRU_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", p}, {"SEQUENCIAL_ITEM_PEDIDO", p}, {"ID_LOTE", p}, {"PESO", 1234.5}});
            erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", p * 10}, {"SEQUENCIAL_PEDIDO", p}, {"NOTA_SAIDA", 5000 + p}});
        }
        // Order 1 went with two invoices: its box is listed once per invoice.
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 11}, {"SEQUENCIAL_PEDIDO", 1}, {"NOTA_SAIDA", 5003}});
    }
    // Undoes the process-wide settings before the base class finishes: the global data module, the
    // connection factory and the two variables. The pointer is cleared after the delete so that it
    // does not dangle into the next test.
    void TearDown() override {
        delete DataModule_Library;
        DataModule_Library = nullptr;
        TDatabase::SetConnectFactory(nullptr);
        unsetenv("VS_ROLE_PASSWORD");
        unsetenv("VS_SAFETRACE_BIBLIOTECA");
        UiTest::TearDown();
    }
    std::string V(const std::string& sql) { return VarToStr(erp.Value(sql)); }
    // Runs the export and returns the exception's text, or "" if nothing was thrown. An empty
    // result covers a successful send as well as an export that is switched off, so tests check
    // the stored rows too. The XML handed back is dropped.
    std::string Exporta() {
        std::string xml;
        try {
            EnviaRomaneioSafeTrace(xml, true, 1, 88);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(SafeTraceExporta, OrderDocumentsBuiltStoredAndSent) {
    // A slaughtering plant: each box keeps its own batch's slaughter date and inspection number.
    erp.Insert("KODRU_PEC.REGISTRO_ABATE", {{"ID_REGISTRO_ABATE", 1}});
    romaneio r;
    // Called with 1, this builds the document of order 1 alone; other tests pass 0 and get both
    // orders.
    MontaRomaneioSafeTrace(r, 1, 88);
    ASSERT_EQ(r.pedidos.size(), 1u);
    // The two boxes differ in numeroNota alone, 5001 and 5003. A date with a time keeps it, while
    // the slaughter date at midnight is written without one. The batch entries stay empty because
    // neither box leads to a production table.
    EXPECT_EQ(GeraXMLSafeTrace(r.pedidos[0]),
              "<?xml version=\"1.0\"?>\r\n<pedido><tipoProteina></tipoProteina><numeroPedido>1</numeroPedido>"
              "<emailRetorno>qualidade@velmorra.example</emailRetorno><sifFrigorifico>1234</sifFrigorifico>"
              "<siglaWebService>SAFETRACE</siglaWebService><entradas></entradas><caixas>"
              "<caixa><codigoArquivo>2</codigoArquivo><numeroPedido>1</numeroPedido><codigoProduto>789123456789</codigoProduto>"
              "<nomeProduto>Picanha bovina resfriada </nomeProduto><pesoLiquidoProduto>1,234.500</pesoLiquidoProduto>"
              "<idCaixa>CX0000000000001</idCaixa><dataDesossa>2026-12-10 06:30:00 UTC</dataDesossa>"
              "<loteDesossa><inter>2026-12-08 UTC</inter></loteDesossa><sifFrigorifico>4321</sifFrigorifico>"
              "<numeroNota>5001</numeroNota><palete>PL7</palete><cnpjDestino>1234567000189</cnpjDestino></caixa>"
              "<caixa><codigoArquivo>2</codigoArquivo><numeroPedido>1</numeroPedido><codigoProduto>789123456789</codigoProduto>"
              "<nomeProduto>Picanha bovina resfriada </nomeProduto><pesoLiquidoProduto>1,234.500</pesoLiquidoProduto>"
              "<idCaixa>CX0000000000001</idCaixa><dataDesossa>2026-12-10 06:30:00 UTC</dataDesossa>"
              "<loteDesossa><inter>2026-12-08 UTC</inter></loteDesossa><sifFrigorifico>4321</sifFrigorifico>"
              "<numeroNota>5003</numeroNota><palete>PL7</palete><cnpjDestino>1234567000189</cnpjDestino></caixa>"
              "</caixas></pedido>");
    // The overload for a whole load list wraps its orders in pedidos, and the root element remains
    // even when there are none.
    EXPECT_EQ(GeraXMLSafeTrace(romaneio{}), "<?xml version=\"1.0\"?>\r\n<pedidos></pedidos>");

    // From here on the export runs in full, with storing and sending, where the lines above worked
    // in memory.
    EXPECT_EQ(Exporta(), "");
    // E is the state after a successful send; a refused one leaves P, as the next test shows.
    EXPECT_EQ(V("SELECT SITUACAO || '|' || ENVIADO_MANUAL FROM KODRU_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = 88"), "E|0");
    EXPECT_FALSE(V("SELECT DATA_ENVIO FROM KODRU_VEN.SAFETRACE").empty());
    // The load list's document is the last order's; each order keeps its own.
    EXPECT_NE(V("SELECT XML_REMESSA FROM KODRU_VEN.SAFETRACE").find("<pedidos><pedido><tipoProteina></tipoProteina><numeroPedido>2<"),
              std::string::npos);
    // Both orders are stored, although the document built above contained just one.
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU_VEN.SAFETRACE_PEDIDO"), "2");
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU.NOTIFICACAO"), "0");

    // The format has a comma for thousands and three rounded decimals: 12.3456 becomes 12.346. It
    // holds four digits before the point, so 9999.9994 still fits as 9,999.999, while 10000 gives
    // ten hash signs in place of a number.
    for (const auto& [peso, texto] : std::vector<std::pair<double, std::string>>{
             {1234.5, "1,234.500"}, {0.5, "0.500"}, {9999.9994, "9,999.999"}, {10000, "##########"}, {12.3456, "12.346"}})
        EXPECT_EQ(PesoSafeTrace(peso), texto) << peso;
}

TEST_F(SafeTraceExporta, RefusalMissingLibraryAndSettings) {
    // The fake provider refuses this password, so the failure arises while sending, after the
    // document has been built and stored.
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET SENHA_SAFE_TRACE = 'errada'");
    // The text names the order at which the export stopped.
    EXPECT_EQ(Exporta(), "Falha no envio do XML. Erro: Falha de autenticação Pedido: 1");
    // The load list's row survives the failure and stays pending.
    EXPECT_EQ(V("SELECT SITUACAO FROM KODRU_VEN.SAFETRACE"), "P");
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU_VEN.SAFETRACE_PEDIDO"), "1");  // the second order never reached
    // Checks the notification's sources at once: the message is the auto text with the load list
    // filled in plus the provider's error, the sender comes from process 4, the recipient from the
    // settings, and TABELA with CHAVE points at the pending row.
    EXPECT_EQ(V("SELECT MENSAGEM || '|' || ASSUNTO || '|' || REMETENTE || '|' || DESTINATARIO || '|' || TABELA || '|' || CHAVE "
                "FROM KODRU.NOTIFICACAO"),
              "Romaneio 88: Falha de autenticação|Falha envio/estrutura Integração Safe Trace|erp@velmorra.example|"
              "qualidade@velmorra.example|KODRU_VEN.SAFETRACE|" + V("SELECT ID_SAFETRACE FROM KODRU_VEN.SAFETRACE"));

    // Restores the valid password, so that the missing library is the one thing left to fail.
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET SENHA_SAFE_TRACE = 'segredo'");
    // The name is read again for each export, so the change takes effect although the fake library
    // has already been used in this test.
    setenv("VS_SAFETRACE_BIBLIOTECA", "libNaoExiste.so", 1);
    EXPECT_EQ(Exporta(), "Falha no envio do XML. Erro: DLLSafeTrace não localizada na raiz da aplicação! Por favor verifique.");
    // The missing library is reported by a notification as well, in addition to the one for the
    // refusal.
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU.NOTIFICACAO"), "2");

    // The changes add up, as no case restores the one before. Each message therefore has to come
    // from a check that runs earlier than those of the previous cases: the switch first, then the
    // URL, the password and the recipient. Another order of these rows would bring up different
    // messages.
    const std::pair<const char*, const char*> casos[] = {
        {"DESTINATARIO_SAFE_TRACE = NULL",
         "O email do destinatário de Notificação em caso de falha de envio/estrutura não está parametrizado!"},
        {"SENHA_SAFE_TRACE = NULL", "A Senha do webservice não está parametrizado!"},
        {"URL_SAFE_TRACE = NULL", "URL do webservice não está parametrizado!"},
        {"INTEGRA_SAFE_TRACE = 0", ""},
    };
    for (const auto& [sql, mensagem] : casos) {
        erp.Exec(std::string("UPDATE KODRU_VEN.PARAMETROS SET ") + sql);
        EXPECT_EQ(Exporta(), mensagem) << sql;
    }
    // Still the two from before: a missing setting raises an error but creates no notification.
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU.NOTIFICACAO"), "2");
}

namespace {

// A slaughtering plant's history behind production table 500: batch 50 (the left side of animal
// 17 of slaughter batch 3) deboned on 9 Dec into table 500. Table 501 re-deboned a box of table
// 500 (batch 51, without a quarter). The slaughter side (record onwards) is written to `planta`.
void Abate(vs::test::ErpDb& erp, vs::test::ErpDb& planta) {
    // Compares addresses to learn whether both sides share one database. If so, SetUp has already
    // inserted company 1 and the row is completed; a separate plant database starts without it and
    // needs an insert.
    if (&planta == &erp)
        erp.Exec("UPDATE KODRU_FIS.EMPRESA SET RAZAO_SOCIAL = 'Frigorífico Velmorra', CGC = '01.111.222/0001-33', UF = 'GO', "
                 "CIDADE = 'Goiânia'");
    else
        planta.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"SIF", "1234"}, {"RAZAO_SOCIAL", "Frigorífico Velmorra"},
                                            {"CGC", "01.111.222/0001-33"}, {"UF", "GO"}, {"CIDADE", "Goiânia"}});
    // The family's description becomes nomeQuarto in the batch entry, reached through the
    // production table.
    erp.Insert("KODRU_PCP.FAMILIA", {{"ID_FAMILIA", 1}, {"DESCRICAO", "Dianteiro"}});
    // Each production table gets an order numbered t + 100, so 600 belongs to table 500 and 601 to
    // table 501. The weighings below refer to these orders.
    for (int t : {500, 501}) {
        erp.Insert("KODRU_PCP.TABELA_PCP", {{"ID_TABELA_PCP", t}, {"ID_FAMILIA", 1}});
        erp.Insert("KODRU_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", t + 100}, {"ID_TABELA_PCP", t}});
    }
    // This weighing links batch 50 to table 500 through order 600. Its id and time become
    // loteDesossa 700 and dataDesossa.
    erp.Insert("KODRU_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", 700}, {"ID_ORDEM_PRODUCAO", 600}, {"ID_LOTE_ENTRADA", 50},
                                             {"DATA_MOVIMENTO", Variant(EncodeDateTime(2026, 12, 9, 7, 0, 0, 0))}});
    erp.Insert("KODRU_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", 701}, {"ID_ORDEM_PRODUCAO", 601}, {"ID_LOTE_ENTRADA", 51},
                                             {"DATA_MOVIMENTO", Variant(EncodeDateTime(2026, 12, 10, 7, 0, 0, 0))}});
    erp.Insert("KODRU_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", 50}, {"ID_QUARTEIO", 800}, {"CODIGO_SIF", "4321"}, {"NUMERO_CAIXA", "Q50"}});
    // Has no quarter of its own but names table 500 as its origin, so the search must go one step
    // back from table 501 to reach batch 50.
    erp.Insert("KODRU_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", 51}, {"ID_TABELA_PCP", 500}, {"CODIGO_SIF", "4321"}});
    // Joins the deboning side to the slaughter side: batch 50 leads through this quarter to
    // slaughter record 900. BANDA 2 also decides which of the carcass weights is used.
    erp.Insert("KODRU_PCP.QUARTEIO", {{"ID_QUARTEIO", 800}, {"ID_REGISTRO_ABATE", 900}, {"BANDA", 2}});
    planta.Insert("KODRU_PEC.REGISTRO_ABATE", {{"ID_REGISTRO_ABATE", 900}, {"ID_LOTE_ABATE", 910}, {"CODIGO_EMPRESA", 1},
                                            {"SEQUENCIA_ABATE", 17}, {"SEXO", "M"}, {"NUMERO_DENTES", 4}, {"ID_QUALIDADE_CARCACA", 920}});
    // The two weights are far apart so that a mix-up shows: BANDA 2 must give PESO2, 1,234.500,
    // and not 130.2.
    planta.Insert("KODRU_PEC.CARCACA_PESAGEM", {{"ID_CARCACA_PESAGEM", 1}, {"ID_REGISTRO_ABATE", 900}, {"PESO1", 130.2}, {"PESO2", 1234.5}});
    planta.Insert("KODRU_PEC.QUALIDADE_CARCACA", {{"ID_QUALIDADE_CARCACA", 920}, {"DESCRICAO", "Mediana"}});
    planta.Insert("KODRU_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", 910}, {"ID_ORDEM_COMPRA_GADO", 930}, {"SEQUENCIA", 3},
                                        {"DATA", Variant(EncodeDateTime(2026, 12, 8, 5, 0, 0, 0))}});
    // Names both a rural property and an owner. They lead to different entities, 950 and 951, so a
    // test can tell which one was taken as the producer.
    planta.Insert("KODRU_PEC.ORDEM_COMPRA_GADO", {{"ID_ORDEM_COMPRA_GADO", 930}, {"ID_PROPRIEDADE_RURAL", 940},
                                               {"ID_ENTIDADE_PROPRIETARIO", 951}});
    // Has a postal code but no town or coordinates; these are found through CEP and CIDADE below.
    planta.Insert("KODRU_PEC.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 940}, {"ID_ENTIDADE", 950}, {"DESCRICAO", "Fazenda Boa Vista"},
                                               {"CEP", "75900-000"}, {"NIRF", "N-77"}, {"NUMERO_CAR", "GO-123"}});
    planta.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 950}, {"NOME", "José Produtor"}, {"CPF_CNPJ", "012.345.678-90"}});
    planta.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 951}, {"NOME", "Maria Dona"}, {"CPF_CNPJ", "987.654.321-00"}});
    planta.Insert("KODRU_FIN.CEP", {{"CEP", "75900-000"}, {"CODIGO_CIDADE", 960}});
    planta.Insert("KODRU_FIN.CIDADE", {{"ID_CIDADE", 960}, {"DESCRICAO", "Rio Verde"}, {"UF", "GO"}, {"LATITUDE", "-17.79"},
                                    {"LONGITUDE", "-50.92"}});
    planta.Insert("KODRU_PEC.RECEBIMENTO_GADO", {{"ID_RECEBIMENTO_GADO", 970}, {"ID_ORDEM_COMPRA_GADO", 930}});
    // Two producer invoices for the same purchase order, of which the entry carries one, 000200.
    for (const auto& [id, numero] : std::vector<std::pair<int, std::string>>{{1, "000123"}, {2, "000200"}})
        planta.Insert("KODRU_PEC.NOTA_FISCAL_PRODUTOR", {{"ID_NOTA_FISCAL_PRODUTOR", id}, {"ID_ORDEM_COMPRA_GADO", 930},
                                                      {"NUMERO_NOTA_FISCAL_PRODUTOR", numero}});
    planta.Insert("KODRU_PEC.GTA", {{"ID_GTA", 1}, {"ID_RECEBIMENTO_GADO", 970}, {"NUMERO_GTA", "GTA-9"}});
    // From the receipt's item, the species leads to its group, whose description becomes the
    // order's tipoProteina, BOVINO.
    planta.Insert("KODRU_PEC.ITEM_RECEBIMENTO_GADO", {{"ID_ITEM_RECEBIMENTO_GADO", 1}, {"ID_RECEBIMENTO_GADO", 970}, {"ID_ESPECIE_GADO", 980}});
    planta.Insert("KODRU_PEC.ESPECIE_GADO", {{"ID_ESPECIE_GADO", 980}, {"ID_GRUPO_ESPECIE", 990}});
    planta.Insert("KODRU_PEC.GRUPO_ESPECIE", {{"ID_GRUPO_ESPECIE", 990}, {"DESCRICAO", "BOVINO"}});
}

// Cuts out the batch entries including their tags; 11 is the length of the closing tag. If a tag
// is missing, the whole document is returned, so that a failed comparison shows what was produced.
std::string Entradas(const std::string& xml) {
    const size_t a = xml.find("<entradas>"), b = xml.find("</entradas>");
    return a == std::string::npos || b == std::string::npos ? xml : xml.substr(a, b + 11 - a);
}

}  // namespace

TEST_F(SafeTraceExporta, SlaughterBatchesTracedFromTheBoxes) {
    // Passing the same database twice keeps the slaughter history local, so no link is involved.
    Abate(erp, erp);
    // Box 1 comes straight from table 500 and box 2 from table 501, which covers the direct path
    // and the one with a step back.
    erp.Exec("UPDATE KODRU_PCP.LOTE_ENTRADA SET ID_TABELA_PCP = 500 WHERE ID_LOTE_ENTRADA = 1");
    erp.Exec("UPDATE KODRU_PCP.LOTE_ENTRADA SET ID_TABELA_PCP = 501 WHERE ID_LOTE_ENTRADA = 2");
    romaneio r;
    MontaRomaneioSafeTrace(r, 0, 88);
    ASSERT_EQ(r.pedidos.size(), 2u);
    // Order 1 lists its box twice (two invoices) but the batch once; the producer is the
    // property's entity, its CPF without the leading zero, the right-hand side's hot weight.
    EXPECT_EQ(r.pedidos[0].tipoProteina, "BOVINO");
    // In these entries numeroPedido is the production table, 500, and not the sales order. The
    // inspection numbers have two sources: 1234 is the slaughtering company's, while sifDesossa
    // 4321 is that of the deboned batch.
    EXPECT_EQ(Entradas(GeraXMLSafeTrace(r.pedidos[0])),
              "<entradas><entrada><codigoArquivo>1</codigoArquivo><numeroPedido>500</numeroPedido>"
              "<dataAbate>2026-12-08 05:00:00 UTC</dataAbate><loteAbate>3</loteAbate><sequencialAbateLote>17</sequencialAbateLote>"
              "<sexo>M</sexo><idBanda>2</idBanda><qtdeDentes>4</qtdeDentes><acabamento>Mediana</acabamento>"
              "<pesoCarcacaQuente>1,234.500</pesoCarcacaQuente><dataDesossa>2026-12-09 07:00:00 UTC</dataDesossa>"
              "<loteDesossa>700</loteDesossa><nomeQuarto>Dianteiro</nomeQuarto><sifFrigorifico>1234</sifFrigorifico>"
              "<razaosocialFrigorifico>Frigorífico Velmorra</razaosocialFrigorifico><cnpjFrigorifico>1111222000133</cnpjFrigorifico>"
              "<ufFrigorifico>GO</ufFrigorifico><municipioFrigorifico>Goiânia</municipioFrigorifico>"
              "<nomePropriedade>Fazenda Boa Vista</nomePropriedade><razaoSocialPropriedade>José Produtor</razaoSocialPropriedade>"
              "<cnpjPropriedade>1234567890</cnpjPropriedade><ufPropriedade>GO</ufPropriedade><nirfPropriedade>N-77</nirfPropriedade>"
              "<municipioPropriedade>Rio Verde</municipioPropriedade><latitudePropriedade>-17.79</latitudePropriedade>"
              "<longitudePropriedade>-50.92</longitudePropriedade><CAR>GO-123</CAR><codPropriedade>940</codPropriedade>"
              "<nfPropriedade>000200</nfPropriedade><GTA>GTA-9</GTA><sifDesossa>4321</sifDesossa></entrada></entradas>");
    // Order 2's table re-deboned a box of table 500: the batch comes from there, the producer
    // being the purchase order's owner.
    ASSERT_EQ(r.pedidos[1].entradas.size(), 1u);
    // The entry names table 500 even though this order's box was produced under table 501.
    EXPECT_EQ(r.pedidos[1].entradas[0].numeroPedido, "500");
    EXPECT_EQ(r.pedidos[1].entradas[0].razaoSocialPropriedade, "Maria Dona");
    // The document number is kept as a number, and this one needs more than 32 bits.
    EXPECT_EQ(r.pedidos[1].entradas[0].cnpjPropriedade, 98765432100);
    // The slaughter record makes this a slaughtering plant: each box keeps its own batch's data.
    EXPECT_EQ(r.pedidos[0].caixas[0].lote->inter, "2026-12-08 UTC");

    // A database link name that is no plain identifier never reaches a statement.
    erp.Exec("UPDATE KODRU_PCP.LOTE_ENTRADA SET ID_ITEM_RECEPCAO_PRODUTO = 1 WHERE ID_LOTE_ENTRADA = 50");
    // Box number Q50 ties batch 50 to this receipt check, which gives company 5 as its origin. The
    // unit row of that company supplies the link name.
    erp.Insert("KODRU_VEN.CONSISTENCIA_ITEM_RECEPCAO", {{"ID_CONSISTENCIA_ITEM_RECEPCAO", 1}, {"NUMERO_CAIXA", "Q50"},
                                                        {"CODIGO_EMPRESA_ORIGEM", 5}});
    erp.Insert("KODRU.UNIDADE", {{"ID_UNIDADE", 1}, {"CODIGO_EMPRESA", 5}, {"DBLINK", "PLANTA2 X; DROP"}});
    romaneio comLink;
    std::string erro;
    // If nothing is thrown, erro stays empty and the comparison below fails.
    try {
        MontaRomaneioSafeTrace(comLink, 1, 88);
    } catch (const std::exception& e) {
        erro = e.what();
    }
    EXPECT_EQ(erro, "Database link inválido em KODRU.UNIDADE: \"PLANTA2 X; DROP\"");
}

// No slaughter record is inserted here, which is what separates this plant from the one in the
// previous test. The date and the inspection number of a box then come from where its batch
// originated.
TEST_F(SafeTraceExporta, PlantWithoutSlaughterTakesTheBoxOrigin) {
    // The dates and inspection numbers differ from source to source and from the batch's own 8
    // December and 4321, so each result reveals where it was taken from.
    erp.Insert("KODRU_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", 601}, {"DATA_ABATE", Variant(EncodeDate(2026, 12, 1))}, {"SIF", "777"}});
    erp.Insert("KODRU_VEN.ITEM_RECEPCAO_PRODUTO", {{"ID_ITEM_RECEPCAO_PRODUTO", 1}, {"ID_RECEPCAO_PRODUTO", 1},
                                                   {"DATA_ABATE", Variant(EncodeDate(2026, 11, 30))}, {"SIF", "888"}});
    // Batch 1 was made here (its own slaughter date first, then its production order's);
    // batch 2 came from a product receipt.
    erp.Exec("UPDATE KODRU_PCP.LOTE_ENTRADA SET ID_ORDEM_PRODUCAO = 601");
    // Batch 2 now has both a production order and a receipt item, and the receipt must win: 888
    // and not 777.
    erp.Exec("UPDATE KODRU_PCP.LOTE_ENTRADA SET ID_ITEM_RECEPCAO_PRODUTO = 1 WHERE ID_LOTE_ENTRADA = 2");
    // Two passes over the same data. In the first, batch 1 still has its own date, 8 December; in
    // the second that is gone and the production order's 1 December steps in. The inspection
    // number is 777 both times, and batch 2 does not change.
    const std::pair<const char*, const char*> casos[] = {{"2026-12-08 UTC|777", "2026-11-30 UTC|888"},
                                                         {"2026-12-01 UTC|777", "2026-11-30 UTC|888"}};
    for (const auto& [primeiro, segundo] : casos) {
        romaneio r;
        MontaRomaneioSafeTrace(r, 0, 88);
        ASSERT_EQ(r.pedidos.size(), 2u);
        const auto& a = r.pedidos[0].caixas[0];
        const auto& b = r.pedidos[1].caixas[0];
        EXPECT_EQ(a.lote->inter + "|" + a.sifFrigorifico, primeiro);
        EXPECT_EQ(b.lote->inter + "|" + b.sifFrigorifico, segundo);
        // Without slaughter history there is nothing to list as batches, though the boxes are
        // still complete.
        EXPECT_TRUE(r.pedidos[0].entradas.empty());
        // Prepares the second pass, so the order of the cases matters.
        erp.Exec("UPDATE KODRU_PCP.LOTE_ENTRADA SET DATA_ABATE = NULL");
    }
}

TEST_F(SafeTraceExporta, SlaughterKeptAtAnotherPlantIsReadOverItsLink) {
    // The quarter deboned here came from plant 5's receipt; its slaughter history lives there.
    vs::test::ErpDb planta;
    // Splits the history: deboning, families and quarters stay in erp, while everything from the
    // slaughter record onwards is written to the second database.
    Abate(erp, planta);
    // The link's name must equal the DBLINK value inserted for company 5 below, as that text is
    // how the export gets to the other plant.
    vs::erpdb::CreateDatabaseLink(erp.Db(), "PLANTA2", vs::erpdb::Engine::Instance().Find(planta.ServerName()));
    // Both boxes now lead to table 500, so both orders must end at batch 50.
    erp.Exec("UPDATE KODRU_PCP.LOTE_ENTRADA SET ID_TABELA_PCP = 500 WHERE ID_LOTE_ENTRADA IN (1, 2)");
    // Marks batch 50 as received from elsewhere. Without this, there would be no path from the
    // batch to its plant of origin.
    erp.Exec("UPDATE KODRU_PCP.LOTE_ENTRADA SET ID_ITEM_RECEPCAO_PRODUTO = 1 WHERE ID_LOTE_ENTRADA = 50");
    erp.Insert("KODRU_VEN.CONSISTENCIA_ITEM_RECEPCAO", {{"ID_CONSISTENCIA_ITEM_RECEPCAO", 1}, {"NUMERO_CAIXA", "Q50"},
                                                        {"CODIGO_EMPRESA_ORIGEM", 5}});
    erp.Insert("KODRU.UNIDADE", {{"ID_UNIDADE", 1}, {"CODIGO_EMPRESA", 5}, {"DBLINK", "PLANTA2"}});
    romaneio r;
    MontaRomaneioSafeTrace(r, 0, 88);
    ASSERT_EQ(r.pedidos.size(), 2u);
    for (const pedido& p : r.pedidos) {
        ASSERT_EQ(p.entradas.size(), 1u) << p.numeroPedido;
        const entrada& e = p.entradas[0];
        // One string with data from both databases: the weighing 700 and the family name are
        // local, while the producer, the GTA and the hot weight were read over the link.
        EXPECT_EQ(e.loteDesossa + "|" + e.nomeQuarto + "|" + e.razaoSocialPropriedade + "|" + e.GTA + "|" + e.pesoCarcacaQuente,
                  "700|Dianteiro|José Produtor|GTA-9|1,234.500");
        EXPECT_EQ(p.tipoProteina, "BOVINO");
    }
    // Without the link the local tables alone know no slaughter.
    erp.Exec("UPDATE KODRU.UNIDADE SET DBLINK = NULL");
    romaneio local;
    MontaRomaneioSafeTrace(local, 1, 88);
    // The missing history leads to an order without batch entries, not to an exception.
    EXPECT_TRUE(local.pedidos.at(0).entradas.empty());
}
