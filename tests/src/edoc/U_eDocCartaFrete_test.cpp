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

// Each test starts from its own seeded database: company 1, carrier 30, subcontractor 40 and CT-es
// 5 and 6. The members are destroyed in reverse order, so the queries and the letter object go
// before db, and db before the session whose raw handle it holds. Keep that order when adding
// members.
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
        // The session opens after the basic rows exist, and db gets its name and handle before the
        // letter object and the query are created. The query finds its connection through the same
        // name, "Data_Base".
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        carta.reset(new TCartaFreteEdoc(nullptr));
        sel.reset(new TQuery(nullptr));
        sel->DatabaseName = "Data_Base";
        // The SQL text is fixed and the choice of CT-es comes from the clausula_in rows under key
        // 1. ORDER BY matters: it makes the letter of CT-e 6 the last one printed, which the text
        // check in the first test relies on.
        sel->SQL.SetText("SELECT id_cte, numero_documento, situacao, forma_emissao FROM kodru_fis.cte "
                         "WHERE id_cte IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) ORDER BY id_cte");
    }

    // Seeds a CT-e with its letter, trip and order. The letter's key is ten times the CT-e's, so
    // CT-e 5 owns letter 50 and CT-e 6 letter 60, and those are the numbers the emission counts
    // use. The amounts feed the 575,00 and 50,00 looked for in the first test, so change them
    // together. An empty ciot stands for a letter without CIOT.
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
    // Replaces the rows of key 1 and then reopens the query, since an open dataset would still
    // hold the previous choice. An empty list leaves a query with no rows, which is how the
    // "nothing selected" message is reached.
    void Seleciona(std::initializer_list<int> ctes) {
        LimpaClausulaIn(1);
        for (int c : ctes) InsereClausulaIn(1, c);
        sel->Close();
        sel->Open();
    }
    // Takes the letter's key, not the CT-e's. Adding 900 gives letters 50 and 60 the distinct
    // emission ids 950 and 960.
    void JaImpressa(int carta_) {
        erp.Insert("KODRU_FIS.CTE_CARTA_FRETE_EMISSAO", {{"ID_CTE_CARTA_FRETE_EMISSAO", 900 + carta_}, {"ID_CTE_CARTA_FRETE", carta_}});
    }
    int Emissoes(int carta_) {
        return erp.Value("SELECT COUNT(*) FROM KODRU_FIS.CTE_CARTA_FRETE_EMISSAO WHERE ID_CTE_CARTA_FRETE = " +
                         std::to_string(carta_)).AsInteger();
    }
    // True only when both labels show, so hiding one of them is enough to reset the check between
    // two prints.
    bool SemValor() { return carta->pplblSemValor1->Visible() && carta->pplblSemValor3->Visible(); }
};

// Letter 50 has no emission and prints straight away, while letter 60 has one and raises the
// question. The 1235 in the message is series 1 followed by document number 235.
TEST_F(CartaFrete, FirstPrintIsRecordedAndTheReprintAsksOnlyForThePrintedOne) {
    JaImpressa(60);
    // This row gives the current user the right to reprint. Without it an already printed letter
    // raises no question, as the next test shows.
    erp.Insert("KODRU_FIS.PARAMETROS_USUARIO_2VIA", {{"USUARIO", UsuarioAtual()}});
    Seleciona({5, 6});
    // The answer has to be registered before imprimeCartaFrete runs, because the dialog opens
    // inside that call.
    ui.ExpectModal<TF_ReimpressaoCartaFrete>([](TF_ReimpressaoCartaFrete& f) {
        EXPECT_EQ(f.Caption(), "Reimpressão de Carta frete");
        EXPECT_EQ(f.LblMensagem->Caption(), "Carta Frete  Nº [1235] já impressa.\rDeseja reimprimir?");
        EXPECT_TRUE(f.CheckRascunho->Checked());
        // The draft box starts checked. Clearing it makes this a full reprint, which is recorded,
        // so letter 60 goes from one emission to two.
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

// Prints the same letter three times: without the right, as a draft, and refused in the dialog.
// Its emission count stays at the one seeded row.
TEST_F(CartaFrete, DraftReprintsAndUsersWithoutTheRightGetSemValorAndNoRecord) {
    JaImpressa(50);
    // without the right: no question
    Seleciona({5});
    carta->imprimeCartaFrete(sel.get(), true);
    EXPECT_TRUE(SemValor());
    EXPECT_EQ(Emissoes(50), 1);
    // with the right, draft left checked
    erp.Insert("KODRU_FIS.PARAMETROS_USUARIO_2VIA", {{"USUARIO", UsuarioAtual()}});
    // The first print left the labels visible, so one is hidden here. Otherwise the next check
    // would pass even if the draft print did not touch them.
    carta->pplblSemValor1->SetVisible(false);
    ui.ExpectModal<TF_ReimpressaoCartaFrete>([](TF_ReimpressaoCartaFrete& f) { user::Click(f.BtnSim); });
    carta->imprimeCartaFrete(sel.get(), true);
    EXPECT_TRUE(SemValor());
    EXPECT_EQ(Emissoes(50), 1);
    // No: nothing printed
    ui.ExpectModal<TF_ReimpressaoCartaFrete>([](TF_ReimpressaoCartaFrete& f) { user::Click(f.BtnNao); });
    carta->imprimeCartaFrete(sel.get(), true);
    // The count covers the whole test: one job without the right, one draft and none after the No
    // answer.
    EXPECT_EQ(ui.PrintJobs().size(), 2u);
}

// Both CT-es have situation D, and the form of emission decides. With form 1 CT-e 5 is refused
// with a warning, with form 5 CT-e 6 prints, and the refusal of the first does not stop the
// second.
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

// Crosses the two conditions. The title's text depends on the CIOT alone and its visibility on the
// switch alone, while the header and logo disappear only when the switch is on and there is no
// CIOT.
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
    // Starting at 10 keeps the new CT-es and their letters (100 to 130) clear of the seeded 5 and
    // 6.
    int id = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ciot) + "/" + std::to_string(c.retira));
        // The parameter row of the previous case would otherwise still be there, and the last case
        // needs the switch off after two cases with it on.
        erp.Exec("DELETE FROM KODRU_VEN.PARAMETROS");
        // The 30 must match the ID_ENTIDADE_EMITENTE that Cte writes, as the switch belongs to
        // that carrier.
        if (c.retira) erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_TRANSPORTADORA", 30},
                                                           {"RETIRAR_CABECALHO_CARTA_FRETE", 1}});
        Cte(id, "A", 1, 300 + id, c.ciot);
        Seleciona({id});
        // A new object for each case, so captions and visibility set by the previous one cannot
        // satisfy the checks.
        carta.reset(new TCartaFreteEdoc(nullptr));
        // With false as second argument the letter goes to the preview form, which is closed here
        // so the call can return.
        ui.ExpectModal<TF_Preview>([](TF_Preview& p) { user::Click(p.B_Sair); });
        carta->imprimeCartaFrete(sel.get(), false);
        EXPECT_EQ(carta->pplblcontrato->Caption(), c.titulo);
        EXPECT_EQ(carta->pplblcontrato->Visible(), c.tituloVisivel);
        EXPECT_EQ(carta->Cabecalho[0]->Visible(), c.cabecalho);
        EXPECT_EQ(carta->Logos[2]->Visible(), c.cabecalho);
        if (*c.ciot) {
            // With a CIOT the three memos share the same text at index 2. Without one, the first
            // and third carry different wordings there.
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

// Letter 60 already has invoice 700 and letter 50 has none. The first call must add one for 50
// alone, and the second must add nothing, so both counts end at 1.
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

// First opens the letter's query directly to check the parties for each taker role, then adds
// drivers, cargo, vehicles and invoices and prints the letter for real.
TEST_F(CartaFrete, TheLetterNamesTheTakerByItsRoleAndCarriesDriversCargoAndVehicles) {
    // the CT-e's parties: sender 51, dispatcher 52, receiver 53, recipient 54, other taker 55
    const char* nomes[] = {"REMETENTE SA", "EXPEDIDOR SA", "RECEBEDOR SA", "DESTINATARIO SA", "TOMADOR SA"};
    for (int i = 0; i < 5; ++i)
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 51 + i}, {"NOME", nomes[i]}, {"ENDERECO", "RUA " + std::to_string(i)}});
    // There is no WHERE, so both CT-es get the same parties. Only the role is changed per CT-e
    // below.
    erp.Exec("UPDATE KODRU_FIS.CTE SET ID_ENTIDADE_REMETENTE = 51, ID_ENTIDADE_EXPEDIDOR = 52, ID_ENTIDADE_RECEBEDOR = 53, "
             "ID_ENTIDADE_DESTINATARIO = 54, TOMADOR_ID_ENTIDADE = 55");
    // The role is also the index into nomes: 0 must give the sender 51, and 4 the separate taker
    // 55.
    for (int papel = 0; papel <= 4; ++papel) {
        SCOPED_TRACE(papel);
        erp.Exec("UPDATE KODRU_FIS.CTE SET TOMADOR_PAPEL = " + std::to_string(papel) + " WHERE ID_CTE = 5");
        Seleciona({5});
        // The letter's own query is filtered by key 6, not by the key 1 that Seleciona fills.
        // Opening it without a print means writing that key by hand, and reopening it makes the
        // new role visible.
        LimpaClausulaIn(6);
        InsereClausulaIn(6, 5);
        carta->Q_CartaFrete->Close();
        carta->Q_CartaFrete->Open();
        EXPECT_EQ(carta->Q_CartaFrete->FieldByName("NOME_TOMADOR")->AsString(), nomes[papel]);
    }
    // collection at the dispatcher, delivery at the receiver
    EXPECT_EQ(carta->Q_CartaFrete->FieldByName("COLETA")->AsString(), "EXPEDIDOR SA - RUA 1");
    EXPECT_EQ(carta->Q_CartaFrete->FieldByName("ENTREGA")->AsString(), "RECEBEDOR SA - RUA 2");

    // two drivers, the first an employee with its licence; two vehicles, one without a brand
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 60}, {"NOME", "PEDRO MOTORISTA"}, {"CPF_CNPJ", "987.654.321-00"},
                                      {"RG_INSCRICAO", "12345678"}, {"FONE", "4433221100"}});
    // The employee row hangs on entity 60. The driver row below carries no entity id. It shares
    // the name and the CPF digits with that entity, whose CPF is stored with punctuation.
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 7}, {"ID_ENTIDADE", 60}, {"NUMERO_CNH", "CNH998877"},
                                        {"NUMERO_PIS", "PIS123"}});
    erp.Insert("KODRU_FIS.CTE_MOTORISTA", {{"ID_CTE_MOTORISTA", 1}, {"ID_CTE", 5}, {"NOME", "PEDRO MOTORISTA"}, {"CPF", "98765432100"}});
    erp.Insert("KODRU_FIS.CTE_MOTORISTA", {{"ID_CTE_MOTORISTA", 2}, {"ID_CTE", 5}, {"NOME", "PAULO RESERVA"}, {"CPF", "11111111111"}});
    erp.Insert("KODRU_FIS.CTE_CARGA", {{"ID_CTE_CARGA", 1}, {"ID_CTE", 5}, {"TIPO_MEDIDA", "KG"}, {"QUANTIDADE", 1500}});
    erp.Insert("KODRU_FIS.MARCA_BEM", {{"ID_MARCA_BEM", 3}, {"DESCRICAO", "SCANIA"}});
    erp.Insert("KODRU_FIS.BEM", {{"ID_BEM", 80}, {"ID_MARCA_BEM", 3}, {"DESCRICAO", "CAVALO MECANICO"}});
    // Without a brand, the brand field falls back to this description cut to 30 characters, which
    // is why the check below expects it to end in "TRES E".
    erp.Insert("KODRU_FIS.BEM", {{"ID_BEM", 81}, {"DESCRICAO", "SEMI REBOQUE GRANELEIRO TRES EIXOS BITREM"}});
    erp.Insert("KODRU_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", 900}, {"ID_BEM", 80}, {"NUMERO_PLACA", "ABC1D23"},
                                         {"CIDADE_PLACA", "CHAPECO"}, {"UF_PLACA", "SC"}});
    erp.Insert("KODRU_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", 901}, {"ID_BEM", 81}, {"NUMERO_PLACA", "XYZ9K87"}});
    // The second vehicle is left out on purpose of the check that its plate comes back null, while
    // the third is still filled in.
    erp.Exec("UPDATE KODRU_FIS.CTE_VIAGEM SET CODIGO_VEICULO = 900, CODIGO_VEICULO3 = 901 WHERE ID_CTE_VIAGEM = 5");
    // an invoice by its number, another by its key (number 4321 inside it)
    erp.Insert("KODRU_FIS.CTE_DOCUMENTO", {{"ID_CTE_DOCUMENTO", 1}, {"ID_CTE", 5}, {"NUMERO_DOCUMENTO", "778"}});
    // The nine digits 000004321 inside the key are the invoice number. They keep their zeros in
    // the printed list, giving "778,000004321".
    erp.Insert("KODRU_FIS.CTE_DOCUMENTO", {{"ID_CTE_DOCUMENTO", 2}, {"ID_CTE", 5},
                                           {"NFE_CHAVE_ACESSO", "35260111222333000144550010000043211000000017"}});
    Seleciona({5});
    carta->imprimeCartaFrete(sel.get(), true);
    TQuery* q = carta->Q_CartaFrete;
    ASSERT_EQ(q->RecordCount(), 2);
    // Printing has moved through the rows, so the query goes back to the first driver, the one
    // with RG, licence and PIS.
    q->First();
    EXPECT_EQ(q->FieldByName("NUMERO_CARTA_FRETE")->AsString(), "0000000001234");
    EXPECT_EQ(q->FieldByName("RG_MOTORISTA")->AsString(), "12345678");
    EXPECT_EQ(q->FieldByName("CNH_MOTORISTA")->AsString(), "CNH998877");
    EXPECT_EQ(q->FieldByName("PIS_MOTORISTA")->AsString(), "PIS123");
    EXPECT_EQ(q->FieldByName("MARCA_VEICULO1")->AsString(), "SCANIA");
    EXPECT_EQ(q->FieldByName("MARCA_VEICULO3")->AsString(), "SEMI REBOQUE GRANELEIRO TRES E");
    EXPECT_TRUE(q->FieldByName("PLACA_VEICULO2")->IsNull());
    // the letter prints once per driver, each print recorded
    EXPECT_EQ(Emissoes(50), 2);
    const std::string texto = carta->ppCartaFrete->Text();
    for (const char* parte : {"PEDRO MOTORISTA", "PAULO RESERVA", "ABC1D23", "CHAPECO", "XYZ9K87", "1500 KG",
                              "778,000004321", "Descontar Quebras", "Diferença", "(-) Falta Mercadorias kg", "Obs."})
        EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
}

}  // namespace
