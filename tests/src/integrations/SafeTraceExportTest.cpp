// The traceability export of a load list through the stand-in provider library: documents
// built, stored and sent, the load list's row, and the failure notification.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/integrations/U_IntegracaoSafeTraceExporta.h"
#include "tests/support/ErpDb.h"

using namespace vs::integrations::safetrace;

namespace {

class SafeTraceExporta : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;

    void SetUp() override {
        UiTest::SetUp();
        setenv("VS_SAFETRACE_BIBLIOTECA", "libSafeTraceFake.so", 1);
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"INTEGRA_SAFE_TRACE", 1}, {"URL_SAFE_TRACE", "https://rastreio.example/ws"},
                                            {"USUARIO_SAFE_TRACE", " velmorra "}, {"SENHA_SAFE_TRACE", "segredo"},
                                            {"DESTINATARIO_SAFE_TRACE", "qualidade@velmorra.example"}, {"ID_AUTO_TEXTO_SAFE_TRACE", 3}});
        erp.Insert("KODRU.PROCESSO_NOTIFICACAO", {{"ID_PROCESSO_NOTIFICACAO", 4}, {"REMETENTE_DEFAULT", "erp@velmorra.example"}});
        erp.Insert("KODRU.AUTO_TEXTO", {{"ID_AUTO_TEXTO", 3}, {"ID_PROCESSO_NOTIFICACAO", 4}, {"MENSAGEM", "Romaneio <sequencial_romaneio>: "}});
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"SIF", "1234"}});
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 100}, {"CGC", "01.234.567/0001-89"}, {"ATIVO_SAFE_TRACE", 1}});
        // Inactive itself, but its head office's group has an active client.
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 101}, {"CGC", "01.234.567/0002-60"}, {"CGC_MATRIZ", "01.234.567/0001-89"}});
        erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 1}, {"DESCRICAO", "Picanha bovina resfriada a vácuo"},
                                         {"CODIGO_BARRA", "07891234567895"}});
        for (int p : {1, 2}) {
            erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", p}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 99 + p},
                                            {"SEQUENCIAL_ROMANEIO", 88}});
            erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", p}, {"SEQUENCIAL_PEDIDO", p}, {"SEQUENCIAL_PRODUTO", 1}});
            erp.Insert("KODRU_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", p}, {"NUMERO_CAIXA", "CX000000000000" + std::to_string(p) + "99"},
                                                  {"CODIGO_SIF", "4321"}, {"ID_PALLET_EXPEDICAO", "PL7"},
                                                  {"DATA_PRODUCAO", Variant(EncodeDateTime(2026, 12, 10, 6, 30, 0, 0))},
                                                  {"DATA_ABATE", Variant(EncodeDate(2026, 12, 8))}});
            erp.Insert("KODRU_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", p}, {"SEQUENCIAL_ITEM_PEDIDO", p}, {"ID_LOTE", p}, {"PESO", 1234.5}});
            erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", p * 10}, {"SEQUENCIAL_PEDIDO", p}, {"NOTA_SAIDA", 5000 + p}});
        }
        // Order 1 went with two invoices: its box is listed once per invoice.
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 11}, {"SEQUENCIAL_PEDIDO", 1}, {"NOTA_SAIDA", 5003}});
    }
    void TearDown() override {
        unsetenv("VS_SAFETRACE_BIBLIOTECA");
        UiTest::TearDown();
    }
    std::string V(const std::string& sql) { return VarToStr(erp.Value(sql)); }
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
    romaneio r;
    MontaRomaneioSafeTrace(r, 1, 88);
    ASSERT_EQ(r.pedidos.size(), 1u);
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
    EXPECT_EQ(GeraXMLSafeTrace(romaneio{}), "<?xml version=\"1.0\"?>\r\n<pedidos></pedidos>");

    EXPECT_EQ(Exporta(), "");
    EXPECT_EQ(V("SELECT SITUACAO || '|' || ENVIADO_MANUAL FROM KODRU_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = 88"), "E|0");
    EXPECT_FALSE(V("SELECT DATA_ENVIO FROM KODRU_VEN.SAFETRACE").empty());
    // The load list's document is the last order's; each order keeps its own.
    EXPECT_NE(V("SELECT XML_REMESSA FROM KODRU_VEN.SAFETRACE").find("<pedidos><pedido><tipoProteina></tipoProteina><numeroPedido>2<"),
              std::string::npos);
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU_VEN.SAFETRACE_PEDIDO"), "2");
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU.NOTIFICACAO"), "0");

    for (const auto& [peso, texto] : std::vector<std::pair<double, std::string>>{
             {1234.5, "1,234.500"}, {0.5, "0.500"}, {9999.9994, "9,999.999"}, {10000, "##########"}, {12.3456, "12.346"}})
        EXPECT_EQ(PesoSafeTrace(peso), texto) << peso;
}

TEST_F(SafeTraceExporta, RefusalMissingLibraryAndSettings) {
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET SENHA_SAFE_TRACE = 'errada'");
    EXPECT_EQ(Exporta(), "Falha no envio do XML. Erro: Falha de autenticação Pedido: 1");
    EXPECT_EQ(V("SELECT SITUACAO FROM KODRU_VEN.SAFETRACE"), "P");
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU_VEN.SAFETRACE_PEDIDO"), "1");  // the second order never reached
    EXPECT_EQ(V("SELECT MENSAGEM || '|' || ASSUNTO || '|' || REMETENTE || '|' || DESTINATARIO || '|' || TABELA || '|' || CHAVE "
                "FROM KODRU.NOTIFICACAO"),
              "Romaneio 88: Falha de autenticação|Falha envio/estrutura Integração Safe Trace|erp@velmorra.example|"
              "qualidade@velmorra.example|KODRU_VEN.SAFETRACE|" + V("SELECT ID_SAFETRACE FROM KODRU_VEN.SAFETRACE"));

    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET SENHA_SAFE_TRACE = 'segredo'");
    setenv("VS_SAFETRACE_BIBLIOTECA", "libNaoExiste.so", 1);
    EXPECT_EQ(Exporta(), "Falha no envio do XML. Erro: DLLSafeTrace não localizada na raiz da aplicação! Por favor verifique.");
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU.NOTIFICACAO"), "2");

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
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU.NOTIFICACAO"), "2");
}
