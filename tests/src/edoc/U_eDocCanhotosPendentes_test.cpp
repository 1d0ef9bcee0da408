// The stubs the clients of the screen's loads still owe, from fixture rows: which notes are
// pending (returned stubs, cancelled notes, notes out for fewer days than the company asks,
// companies that do not ask or that the user may not see are left out), their order and
// layout per client with the key's bar code, and the logo read once.

#include "src/edoc/U_eDocCanhotosPendentes.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "tests/support/ErpDb.h"

namespace {

const std::string kChave = "3526011122233300014455001000000";

class CanhotosPendentes : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    std::unique_ptr<TComponent, TComponentFree> dono{new TComponent(nullptr)};
    TCanhotosPendentes* c = nullptr;

    // An NF-e and its outbound note, out `dias` days ago.
    void Nota(int numero, int cliente, int empresa, int dias, int pedido, const char* origem = "A", int romaneio = 60) {
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", numero}, {"CODIGO_EMPRESA", empresa}, {"ORIGEM", origem},
                                             {"ESPECIE", "NFe"}, {"SERIE", "1"}, {"NUMERO_DOCUMENTO", numero},
                                             {"SITUACAO", "A"}, {"VALOR_TOTAL", 1000.0 + numero},
                                             {"CHAVE_ACESSO", kChave + std::to_string(numero)},
                                             {"DATA_EMISSAO", EncodeDate(2026, 1, 1) + numero}});
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", numero * 10}, {"ID_NOTA_FISCAL", numero},
                                            {"CODIGO_EMPRESA", empresa}, {"CODIGO_CLIENTE", cliente}, {"NOTA_SAIDA", numero},
                                            {"SEQUENCIAL_PEDIDO", pedido ? Variant(pedido) : Variant()},
                                            {"SEQUENCIAL_ROMANEIO", romaneio}, {"SITUACAO", "I"}});
        erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET DATA_SAIDA = TRUNC(SYSDATE) - " + std::to_string(dias) +
                 " WHERE SEQUENCIAL_NOTA_SAIDA = " + std::to_string(numero * 10));
    }

    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORIFICO VELMORRA"}, {"LOGOTIPO", "logo-1"}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"IMPRIME_CANHOTO_PENDENTE_FAT", 1}, {"CANHOTO_PENDENTE_DIAS", 5}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 2}, {"IMPRIME_CANHOTO_PENDENTE_FAT", 0}, {"CANHOTO_PENDENTE_DIAS", 5}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 3}, {"IMPRIME_CANHOTO_PENDENTE_FAT", 1}});
        for (int e : {1, 2}) erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", e}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 300}, {"CODIGO_ENTIDADE", 300}, {"NOME", "BOI GORDO"},
                                          {"CPF_CNPJ", "98765432000110"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 301}, {"CODIGO_ENTIDADE", 301}, {"NOME", "ACOUGUE BOM"},
                                          {"CPF_CNPJ", "11222333000181"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 302}, {"CODIGO_ENTIDADE", 302}, {"NOME", "CASA DE CARNES"}});
        erp.Insert("KODRU_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", 15}, {"RAZAO_SOCIAL", "AGENTE SILVA"}});
        erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 900}, {"CODIGO_REPRESENTANTE", 15}});
        for (int r : {60, 70})
            erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", r}, {"PLACA_VEICULO", "CAR" + std::to_string(r)}});
        // the load being invoiced: today's notes of clients 300 and 301
        Nota(200, 300, 1, 0, 900, "A", 70);
        Nota(201, 301, 1, 0, 900, "A", 70);
        Nota(101, 300, 1, 10, 900);       // pending
        Nota(102, 300, 1, 10, 900);       // stub returned
        Nota(103, 300, 1, 5, 900);        // pending: exactly the days asked, a stub row without a number
        Nota(104, 300, 1, 10, 900);       // cancelled
        Nota(105, 300, 1, 4, 900);        // out for fewer days
        Nota(106, 300, 2, 10, 900);       // a company that does not ask
        Nota(107, 300, 3, 10, 900);       // a company the user may not see
        Nota(108, 300, 1, 10, 0, "M");    // manual without order: pending, without agent
        Nota(109, 300, 1, 10, 0, "A");    // automatic without order: left out
        Nota(110, 301, 1, 30, 900);       // the other client of the load
        Nota(111, 302, 1, 30, 900);       // a client not in the load
        erp.Insert("KODRU_MAT.NOTA_SAIDA_CANHOTO", {{"ID_NOTA_SAIDA_CANHOTO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 1020},
                                                    {"NUMERO_CANHOTO", "5501"}});
        erp.Insert("KODRU_MAT.NOTA_SAIDA_CANHOTO", {{"ID_NOTA_SAIDA_CANHOTO", 2}, {"SEQUENCIAL_NOTA_SAIDA", 1030}});
        erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA = 1040");
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        LimpaClausulaIn(14);
        InsereClausulaIn(14, 70);
        c = new TCanhotosPendentes(dono.get());
    }

    std::vector<std::string> Notas() {
        std::vector<std::string> r;
        for (c->Q_Relatorio->First(); !c->Q_Relatorio->Eof(); c->Q_Relatorio->Next())
            r.push_back(c->Q_Relatorio->FieldByName("NOME")->AsString() + " " +
                        c->Q_Relatorio->FieldByName("NUMERO_DOCUMENTO")->AsString());
        return r;
    }
};

bool Tem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

TEST_F(CanhotosPendentes, OnlyTheNotesStillOwedByTheLoadsClientsByClientDateAndNumber) {
    ASSERT_TRUE(c->Abrir());
    EXPECT_EQ(Notas(), (std::vector<std::string>{"ACOUGUE BOM 110", "BOI GORDO 101", "BOI GORDO 103", "BOI GORDO 108"}));
    // without the days the load's own notes are pending too
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET CANHOTO_PENDENTE_DIAS = NULL WHERE CODIGO_EMPRESA = 1");
    ASSERT_TRUE(c->Abrir());
    EXPECT_EQ(Notas().size(), 7u);
    // no load in the list: nothing
    LimpaClausulaIn(14);
    EXPECT_FALSE(c->Abrir());
}

TEST_F(CanhotosPendentes, TheListPerClientWithTheKeysBarCodeAndTheLogoReadOnce) {
    ASSERT_TRUE(c->Abrir());
    ASSERT_EQ(c->ppRelatorio->Prepare(), 1);
    const TReportPage& p = c->ppRelatorio->Pages()[0];
    const std::string texto = p.Text();
    // one header per client, each note below its client's
    size_t titulos = 0;
    for (size_t i = texto.find("Relação de Canhotos"); i != std::string::npos; i = texto.find("Relação de Canhotos", i + 1)) ++titulos;
    EXPECT_EQ(titulos, 2u) << texto;
    EXPECT_LT(texto.find("ACOUGUE BOM"), texto.find("BOI GORDO"));
    for (const char* parte : {"11.222.333/0001-81", "98.765.432/0001-10", "AGENTE SILVA", "1.101,00", "1.108,00",
                              "DATA DE RECEBIMENTO", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", "CAR60"})
        EXPECT_TRUE(Tem(texto, parte)) << parte << "\n" << texto;
    EXPECT_TRUE(Tem(texto, FormatDateTime("dd/mm/yyyy", EncodeDate(2026, 1, 1) + 101))) << texto;
    std::vector<const TReportItem*> barras;
    for (const auto& b : p.Bands)
        for (const auto& i : b.Items)
            if (i.Kind == TReportItemKind::BarCode) barras.push_back(&i);
    ASSERT_EQ(barras.size(), 4u);
    EXPECT_EQ(barras[1]->Text, kChave + "101");
    EXPECT_EQ(barras[1]->Bars, vs::print::EncodeCode128(kChave + "101").Modules);

    const std::string logo = "logo-1";
    EXPECT_EQ(c->ppImage3->Picture(), TBytes(logo.begin(), logo.end()));
    EXPECT_EQ(c->ppImage3->Tag(), 1);
    erp.Exec("UPDATE KODRU_FIS.EMPRESA SET LOGOTIPO = 'logo-2'");
    c->ppRelatorio->Prepare();
    EXPECT_EQ(c->ppImage3->Picture(), TBytes(logo.begin(), logo.end()));
}

}  // namespace
