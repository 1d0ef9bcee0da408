// Freight letters of both manager screens: first prints with their emission rows, the reprint
// question and its draft mode, users without the reprint right, the CIOT wording and the
// carrier's header switch, and the inbound invoice generated once per letter.

#include "src/edoc/U_eDocCartaFrete.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "tests/support/ErpDb.h"

namespace {

namespace user = vs::ui::user;

class CartaFrete : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    std::unique_ptr<TCartaFreteEdoc, TComponentFree> carta;
    std::unique_ptr<TQuery, TComponentFree> sel;

    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"CGC", "12.345.678/0001-99"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 30}, {"NOME", "TRANSPORTES RAPIDO"}, {"CPF_CNPJ", "11222333000144"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 40}, {"NOME", "JOAO CAMINHONEIRO"}, {"CPF_CNPJ", "12345678901"}});
        Cte(5, "A", 1, 234);
        Cte(6, "A", 1, 235);
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        carta.reset(new TCartaFreteEdoc(nullptr));
        sel.reset(new TQuery(nullptr));
        sel->DatabaseName = "Data_Base";
        sel->SQL.SetText("SELECT id_cte, numero_documento, situacao, forma_emissao FROM kodru_fis.cte "
                         "WHERE id_cte IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) ORDER BY id_cte");
    }

    void Cte(int id, const char* situacao, int forma, int numero, const char* ciot = "") {
        erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", situacao}, {"FORMA_EMISSAO", forma},
                                     {"SERIE", "1"}, {"NUMERO_DOCUMENTO", numero}, {"ID_ENTIDADE_EMITENTE", 30},
                                     {"SUBCONTRATADO_ADIANTAMENTO", 300.0}});
        erp.Insert("KODRU_FIS.CTE_CARTA_FRETE",
                   {{"SEQUENCIAL_CARTA_FRETE", id * 10}, {"ID_CTE", id}, {"TOTAL_SUBCONTRATACAO", 1000.0}, {"OUTROS_DESCONTOS", 50.0}});
        erp.Insert("KODRU_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", id}, {"ID_SUBCONTRATADO", 40}});
        erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", id}, {"ID_CTE", id}, {"ID_CTE_VIAGEM", id},
                                                   {"REGISTRO_CIOT", ciot}, {"VALOR_INSS_SUBCONTRATADO", 100.0},
                                                   {"CARTA_FRETE_PEDAGIO_VALOR", 25.0}});
    }
    void Seleciona(std::initializer_list<int> ctes) {
        LimpaClausulaIn(1);
        for (int c : ctes) InsereClausulaIn(1, c);
        sel->Close();
        sel->Open();
    }
    void JaImpressa(int carta_) {
        erp.Insert("KODRU_FIS.CTE_CARTA_FRETE_EMISSAO", {{"ID_CTE_CARTA_FRETE_EMISSAO", 900 + carta_}, {"ID_CTE_CARTA_FRETE", carta_}});
    }
    int Emissoes(int carta_) {
        return erp.Value("SELECT COUNT(*) FROM KODRU_FIS.CTE_CARTA_FRETE_EMISSAO WHERE ID_CTE_CARTA_FRETE = " +
                         std::to_string(carta_)).AsInteger();
    }
    bool SemValor() { return carta->pplblSemValor1->Visible() && carta->pplblSemValor3->Visible(); }
};

TEST_F(CartaFrete, FirstPrintIsRecordedAndTheReprintAsksOnlyForThePrintedOne) {
    JaImpressa(60);
    erp.Insert("KODRU_FIS.PARAMETROS_USUARIO_2VIA", {{"USUARIO", UsuarioAtual()}});
    Seleciona({5, 6});
    ui.ExpectModal<TF_ReimpressaoCartaFrete>([](TF_ReimpressaoCartaFrete& f) {
        EXPECT_EQ(f.Caption(), "Reimpressão de Carta frete");
        EXPECT_EQ(f.LblMensagem->Caption(), "Carta Frete  Nº [1235] já impressa.\rDeseja reimprimir?");
        EXPECT_TRUE(f.CheckRascunho->Checked());
        f.CheckRascunho->SetChecked(false);
        user::Click(f.BtnSim);
    });
    carta->imprimeCartaFrete(sel.get(), true);
    EXPECT_EQ(ui.PrintJobs().size(), 2u);
    EXPECT_EQ(Emissoes(50), 1);
    EXPECT_EQ(Emissoes(60), 2);
    EXPECT_FALSE(SemValor());
    const std::string texto = carta->ppCartaFrete->Text();
    // the reprinted letter: number, balance without the other discounts, the wording without CIOT
    for (const char* parte : {"0000000001235", "JOAO CAMINHONEIRO", "575,00", "50,00", "CARTA FRETE",
                              "VALIDO PARA TROCA EM POSTOS DE COMBUSTÍVEIS", "NÃO VALE PARA RECEBIMENTO DE FRETE"})
        EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
}

TEST_F(CartaFrete, DraftReprintsAndUsersWithoutTheRightGetSemValorAndNoRecord) {
    JaImpressa(50);
    // without the right: no question
    Seleciona({5});
    carta->imprimeCartaFrete(sel.get(), true);
    EXPECT_TRUE(SemValor());
    EXPECT_EQ(Emissoes(50), 1);
    // with the right, draft left checked
    erp.Insert("KODRU_FIS.PARAMETROS_USUARIO_2VIA", {{"USUARIO", UsuarioAtual()}});
    carta->pplblSemValor1->SetVisible(false);
    ui.ExpectModal<TF_ReimpressaoCartaFrete>([](TF_ReimpressaoCartaFrete& f) { user::Click(f.BtnSim); });
    carta->imprimeCartaFrete(sel.get(), true);
    EXPECT_TRUE(SemValor());
    EXPECT_EQ(Emissoes(50), 1);
    // No: nothing printed
    ui.ExpectModal<TF_ReimpressaoCartaFrete>([](TF_ReimpressaoCartaFrete& f) { user::Click(f.BtnNao); });
    carta->imprimeCartaFrete(sel.get(), true);
    EXPECT_EQ(ui.PrintJobs().size(), 2u);
}

TEST_F(CartaFrete, NotAuthorisedLettersAreRefusedOneByOne) {
    erp.Exec("UPDATE KODRU_FIS.CTE SET SITUACAO = 'D' WHERE ID_CTE = 5");
    erp.Exec("UPDATE KODRU_FIS.CTE SET SITUACAO = 'D', FORMA_EMISSAO = 5 WHERE ID_CTE = 6");
    Seleciona({5, 6});
    ui.ExpectMessage("O CT-e 234 Não esta com situação Autorizada! Por favor Verifique.").Type(mtWarning);
    carta->imprimeCartaFrete(sel.get(), true);
    // the contingency one prints
    EXPECT_EQ(ui.PrintJobs().size(), 1u);
    EXPECT_EQ(Emissoes(50), 0);
    EXPECT_EQ(Emissoes(60), 1);
    ui.ExpectMessage("Nenhum Documento Selecionado para ser Impresso!");
    Seleciona({});
    carta->imprimeCartaFrete(sel.get(), true);
}

TEST_F(CartaFrete, CiotWordingAndTheCarriersHeaderSwitch) {
    struct Caso {
        const char* ciot;
        int retira;
        const char* titulo;
        bool cabecalho, tituloVisivel;
    };
    const Caso casos[] = {{"123456789012", 0, "CONTRATO DE TRANSPORTES", true, true},
                          {"123456789012", 1, "CONTRATO DE TRANSPORTES", true, false},
                          {"", 1, "CARTA FRETE", false, false},
                          {"", 0, "CARTA FRETE", true, true}};
    int id = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ciot) + "/" + std::to_string(c.retira));
        erp.Exec("DELETE FROM KODRU_VEN.PARAMETROS");
        if (c.retira) erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_TRANSPORTADORA", 30},
                                                           {"RETIRAR_CABECALHO_CARTA_FRETE", 1}});
        Cte(id, "A", 1, 300 + id, c.ciot);
        Seleciona({id});
        carta.reset(new TCartaFreteEdoc(nullptr));
        ui.ExpectModal<TF_Preview>([](TF_Preview& p) { user::Click(p.B_Sair); });
        carta->imprimeCartaFrete(sel.get(), false);
        EXPECT_EQ(carta->pplblcontrato->Caption(), c.titulo);
        EXPECT_EQ(carta->pplblcontrato->Visible(), c.tituloVisivel);
        EXPECT_EQ(carta->Cabecalho[0]->Visible(), c.cabecalho);
        EXPECT_EQ(carta->Logos[2]->Visible(), c.cabecalho);
        if (*c.ciot) {
            for (auto* memo : {&carta->ppMemo1, &carta->ppMemo2, &carta->ppMemo3})
                EXPECT_EQ((*memo)[2]->Caption(), "REGISTRO NO CIOT: 123456789012");
            EXPECT_EQ(carta->ppMemo1[1]->Caption(), "NÃO NEGOGIAVEL EM POSTOS DE COMBUSTÍVEIS");
            EXPECT_EQ(carta->ppLabel278->Caption(), "RODOVIÁRIO DE BENS");
        } else {
            EXPECT_EQ(carta->ppMemo1[2]->Caption(), "PLACA E DADOS DO MOTORISTA");
            EXPECT_EQ(carta->ppMemo3[2]->Caption(), "EM ATÉ 10 DIAS DA EMISSÃO");
            EXPECT_EQ(carta->ppLabel278->Caption(), "");
        }
        ++id;
    }
}

TEST_F(CartaFrete, EachLetterGetsOneInboundInvoice) {
    JaImpressa(60);
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 700}, {"SEQUENCIAL_CARTA_FRETE", 60}});
    erp.Insert("KODRU_FIS.PARAMETROS_USUARIO_2VIA", {{"USUARIO", UsuarioAtual()}});
    Seleciona({5, 6});
    ui.ExpectModal<TF_ReimpressaoCartaFrete>([](TF_ReimpressaoCartaFrete& f) { user::Click(f.BtnSim); });
    carta->imprimeCartaFrete(sel.get(), true);
    carta->geraNotaEntradaCartaFrete();
    carta->geraNotaEntradaCartaFrete();
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_CARTA_FRETE = 50").AsInteger(), 1);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_CARTA_FRETE = 60").AsInteger(), 1);
}

}  // namespace
