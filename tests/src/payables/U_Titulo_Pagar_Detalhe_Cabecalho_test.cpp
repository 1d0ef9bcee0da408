// The editor's code-field searches (F3 and the buttons, a cancelled search changes nothing),
// the bank and currency exits, the quotation of the day and the exchange-closing panel.

#include "src/payables/U_Titulo_Pagar_Detalhe.h"

#include <tuple>

#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "tests/src/payables/PayablesFixture.h"

using namespace vs::ui;

namespace {

class CabecalhoTitulo : public vs::test::PayablesTest {
protected:
    void SetUp() override {
        PayablesTest::SetUp();
        // The editor reaches its search dialogs through these globals, so they must exist before a
        // search key or button is used.
        F_PesquisaGlobal = Create<TF_PesquisaGlobal>(Application);
        F_PesquisaGlobal5 = Create<TF_PesquisaGlobal5>(Application);
        erp.Insert("KODRU_FIN.INDICE", {{"CODIGO_INDICE", 2}, {"DESCRICAO", "Dólar"}, {"CIFRA", "US$"}});
        erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 341}, {"NOME", "Itaú"}});
        erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 1}, {"NOME", "Banco do Brasil"}});
    }
    void TearDown() override {
        PayablesTest::TearDown();
        // Cleared after the base class has finished, so that a later test does not start with
        // pointers to this one's forms.
        F_PesquisaGlobal = nullptr;
        F_PesquisaGlobal5 = nullptr;
    }
    // Opens the editor on the title with this key, runs the steps and leaves without saving. The
    // steps must leave the record changed, because the question about saving is always expected
    // here; edita, further down, copes with an unchanged record.
    void Altera(double chave, std::function<void(TF_Titulo_Pagar_Detalhe&)> acao) {
        auto* l = Lista(chave);
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
            acao(d);
            // Queued after the steps, so that messages they expect themselves come first.
            ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
            user::Click(d.B_Sair);
        });
        l->B_AlteraClick(nullptr);
        l->Free();
    }
    // Reads the dataset, not the control, so it shows what a search or a field exit really wrote
    // into the record.
    std::string S(TF_Titulo_Pagar_Detalhe& d, const char* c) { return d.MainTable->FieldByName(c)->AsString(); }
};

TEST_F(CabecalhoTitulo, SearchesOfferOnlyWhatTheUserMayUseAndWriteTheChoice) {
    Titulo(1, "A-1", 100);
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        // species granted to the user only (TIT and DUP, not NF)
        ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& p) {
            EXPECT_EQ(p.Query->RecordCount(), 2);
            ASSERT_TRUE(p.Query->Locate("Código", Variant("DUP")));
            user::Click(p.B_OK);
        });
        // 114 is the key code of F3. The dialog expected above opens during this call, so the
        // checks that follow already see the chosen species.
        user::Key(d.DBEdit15, 114);
        EXPECT_EQ(S(d, "CODIGO_ESPECIE"), "DUP");
        EXPECT_EQ(S(d, "DESCRICAO_ESPECIE_TITULO"), "Duplicata");
        // active suppliers with an entity only
        ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            EXPECT_EQ(p.Query->RecordCount(), 1);
            user::Click(p.B_Cancela);
        });
        user::Click(d.b_Fornecedor);
        // The dialog was cancelled, so the supplier the title came with is still there.
        EXPECT_EQ(S(d, "CODIGO_FORNECEDOR"), "10");
        // the permitted companies
        ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            EXPECT_EQ(p.Query->RecordCount(), 1);
            user::Click(p.B_OK);
        });
        user::Key(d.DBEdit13, 114);
        EXPECT_EQ(S(d, "CODIGO_EMPRESA_LOCAL"), "1");
        EXPECT_EQ(S(d, "RAZAO_SOCIAL_LOCAL"), "Frigorífico Velmorra");
        // bank by a word of its name; its exit names it
        ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& p) {
            // "Ita" matches one of the two banks inserted in SetUp, which shows that the word
            // really narrows the list.
            user::Fill(p.Word_Search, "Ita");
            user::Click(p.B_Pesquisa);
            EXPECT_EQ(p.Query->RecordCount(), 1);
            user::Click(p.B_OK);
        });
        user::Key(d.DBEdit10, 114);
        EXPECT_EQ(S(d, "CODIGO_BANCO"), "341");
        EXPECT_EQ(S(d, "NOME_BANCO"), "Itaú");
        user::Fill(d.DBEdit10, "1");
        // Moving the focus away triggers the exit of the bank field, and only that looks up the
        // name; typing the code alone would leave the old one.
        user::Focus(d.DBEdit12);
        EXPECT_EQ(S(d, "NOME_BANCO"), "Banco do Brasil");
        // F3 does nothing while the button is disabled
        d.b_indice->SetEnabled(false);
        // No dialog is expected at this point, so one opening on this key would have nobody to
        // answer it.
        user::Key(d.DBEdit4, 114);
    });
}

TEST_F(CabecalhoTitulo, FavouredPartiesAndContractsComeFromTheTitlesSupplier) {
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 200}, {"ATIVA", 1}});
    erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 20}, {"RAZAO_SOCIAL", "Favorecida Ltda"}, {"CGC", "44555666000199"},
                                        {"SITUACAO", "A"}, {"ID_ENTIDADE", 200}});
    // The account belongs to entity 100, the supplier's, and names entity 200 as the favoured
    // party. The search goes from the title's supplier through this row to supplier 20, so without
    // it there would be nothing to offer.
    erp.Insert("KODRU_FIN.CONTA_CORRENTE_ENTIDADE", {{"ID_CONTA_CORRENTE_ENTIDADE", 1}, {"ID_ENTIDADE", 100}, {"ID_ENTIDADE_FAVORECIDO", 200},
                                                     {"CODIGO_BANCO", 341}, {"AGENCIA", "1234"}, {"DIGITO_AGENCIA", "5"},
                                                     {"CONTA", "98765"}, {"DIGITO_CONTA", "0"}, {"TIPO_PESSOA_FAVORECIDO", "J"}});
    erp.Insert("KODRU_FIN.TIPO_CONTRATO", {{"ID_TIPO_CONTRATO", 1}, {"TIPO", "FO"}, {"CODIGO_FORNECEDOR_TIT", "Qualquer"}});
    erp.Insert("KODRU_FIN.TIPO_CONTRATO", {{"ID_TIPO_CONTRATO", 2}, {"TIPO", "VE"}});
    // One contract for each case: 7 is the supplier's own, 8 has no supplier, 9 belongs to another
    // one, and 6 is the supplier's but of type "VE". Only 7 and 8 may be offered, hence the count
    // of 2 below.
    for (auto [id, fornecedor, tipo] : {std::tuple{7, Variant(10), 1}, {8, Variant::Null(), 1}, {9, Variant(20), 1}, {6, Variant(10), 2}})
        erp.Insert("KODRU_FIN.CONTRATO", {{"ID_CONTRATO", id}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", fornecedor},
                                          {"ID_TIPO_CONTRATO", tipo}, {"VALOR", 1000}});
    Titulo(1, "A-1", 100, {{"ORIGEM", "T"}});
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            ASSERT_EQ(p.Query->RecordCount(), 1);
            // The number and its check digit are stored in two columns and joined with a dash, in
            // the list and in the title alike.
            EXPECT_EQ(p.Query->FieldByName("Conta")->AsString(), "98765-0");
            user::Click(p.B_OK);
        });
        // The field sits on a page of its own, which is brought to the front before a key is sent
        // to it.
        user::SelectPage(d.PageControl1, d.TabFavorecido);
        user::Key(d.DBEdit_Favorecido, 114);
        EXPECT_EQ(S(d, "CODIGO_FAVORECIDO"), "20");
        EXPECT_EQ(S(d, "RAZAO_FAVORECIDO"), "Favorecida Ltda");
        EXPECT_EQ(S(d, "CONTA_CORRENTE_FAV"), "98765-0");
        // A contract of the supplier's or of none, of a type that serves payables.
        ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            EXPECT_EQ(p.Query->RecordCount(), 2);
            ASSERT_TRUE(p.Query->Locate("Contrato", Variant(8)));
            // A contract without a supplier has no name to show, so the column falls back on the
            // text of its contract type.
            EXPECT_EQ(p.Query->FieldByName("Fornecedor")->AsString(), "Qualquer");
            user::Click(p.B_OK);
        });
        user::Click(d.b_Contrato);
        EXPECT_EQ(S(d, "ID_CONTRATO"), "8");
        // The exit is called directly, so its exception reaches the test. Contract 8 has no
        // supplier and is accepted for any title's supplier, just as the search offers it.
        EXPECT_NO_THROW(d.DBEdit_ContratoExit(d.DBEdit_Contrato));
        // The search would not offer contract 9, so it is written straight into the field, as if
        // typed. The exit must then do two things: warn, and raise EAbort so that the field is not
        // left.
        d.MainTable->FieldByName("ID_CONTRATO")->SetAsFloat(9);
        ui.ExpectMessage("Este contrato não pertence a este fornecedor !").Type(mtWarning);
        EXPECT_THROW(d.DBEdit_ContratoExit(d.DBEdit_Contrato), EAbort);
        // Contract 9 would bring the same warning again at the next exit, so an accepted one is
        // put back before the test goes on.
        d.MainTable->FieldByName("ID_CONTRATO")->SetAsFloat(8);
        // Without a supplier there is nobody to favour.
        d.MainTable->FieldByName("CODIGO_FORNECEDOR")->Clear();
        ui.ExpectMessage("Informe o Fornecedor!").Type(mtError);
        // The message takes the place of the search: no dialog is expected, as the accounts are
        // looked up through the supplier.
        user::Click(d.b_Favorecido);
    });
}

TEST_F(CabecalhoTitulo, TheOriginShowsTheContractOrTheEnrolmentFieldsAndTheEnrolmentSearchKeepsToTheCompany) {
    vs::test::Matriculas(erp);
    erp.SetConfig({{"MOEDA_NACIONAL", 1}, {"UTILIZA_ACADEMICO", 1}});
    Titulo(1, "A-1", 100, {{"ORIGEM", "C"}});
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        // Origin "C" brings up the document field with its enrolment search and hides the contract
        // field; the two groups do not show together in the states checked here.
        EXPECT_TRUE(d.DBEdit_Documento->Visible());
        EXPECT_TRUE(d.b_Matricula->Visible());
        EXPECT_FALSE(d.DBEdit_Contrato->Visible());
        ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            ASSERT_EQ(p.Query->RecordCount(), 1);  // company 1's enrolment only
            EXPECT_EQ(p.Query->FieldByName("Aluno")->AsString(), "Ana Souza");
            user::Click(p.B_OK);
        });
        user::Key(d.DBEdit_Documento, 114);
        EXPECT_EQ(S(d, "DOCUMENTO"), "501");
        // a cancelled search changes nothing
        ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) { user::Click(p.B_Cancela); });
        user::Click(d.b_Matricula);
        EXPECT_EQ(S(d, "DOCUMENTO"), "501");
        // "Outras Despesas" hides the document fields; the contract fields wait for "Contratos"
        user::Select(d.RG_Origem, 3);
        EXPECT_FALSE(d.DBEdit_Documento->Visible());
        EXPECT_FALSE(d.DBEdit_Contrato->Visible());
        user::Select(d.RG_Origem, 1);
        EXPECT_TRUE(d.DBEdit_Contrato->Visible());
        EXPECT_TRUE(d.L_Contrato->Visible());
    });
}

TEST_F(CabecalhoTitulo, AForeignCurrencyShowsTheQuotationAndTheExchangeClosingPanel) {
    // The only quotation dates from 2020, well before the day the tests run on, and is still the
    // one shown: the latest known rate stands in when the day has none of its own.
    erp.Insert("KODRU_FIN.COTACAO_INDICE", {{"CODIGO_INDICE", 2}, {"DATA", EncodeDate(2020, 1, 1)}, {"VALOR", 5.125}});
    Titulo(1, "A-1", 100, {{"DATA_FECHAMENTO_CAMBIO", EncodeDate(2024, 3, 1)}, {"VALOR_FECHAMENTO_CAMBIO", 4.9}});
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        // a national title carries no exchange closing
        EXPECT_FALSE(d.PanelFechamentoCambio->Visible());
        // The title was stored with a closing date and value. Opening it in the national currency
        // empties the date, so the record counts as changed before the user does anything.
        EXPECT_TRUE(d.MainTable->FieldByName("DATA_FECHAMENTO_CAMBIO")->IsNull());
        EXPECT_FALSE(d.DBEdit_CotacaoDia->Visible());
        ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& p) {
            ASSERT_TRUE(p.Query->Locate("Código", Variant(2)));
            user::Click(p.B_OK);
        });
        user::Key(d.DBEdit4, 114);
        EXPECT_EQ(S(d, "CODIGO_INDICE"), "2");
        EXPECT_EQ(S(d, "DESCRICAO_INDICE"), "Dólar");
        EXPECT_TRUE(d.PanelFechamentoCambio->Visible());
        EXPECT_TRUE(d.DBEdit_CotacaoDia->Visible());
        // The field is a composed text. Its last eight characters, " - 5,125", hold the rate with
        // a decimal comma; what stands before them is left unchecked.
        EXPECT_EQ(S(d, "COTACAO_DIA").substr(S(d, "COTACAO_DIA").size() - 8), " - 5,125");
        EXPECT_TRUE(d.PanelEstrangeira->Visible());
        EXPECT_EQ(d.L_MoedaEstrangeira->Caption(), "US$");
        // Going back to currency 1 has to undo the display too: the rate and the closing panel
        // disappear once the field is left.
        user::Fill(d.DBEdit4, "1");
        user::Focus(d.DBEdit12);
        EXPECT_FALSE(d.DBEdit_CotacaoDia->Visible());
        EXPECT_FALSE(d.PanelFechamentoCambio->Visible());
    });
}

TEST_F(CabecalhoTitulo, AnApportionmentTableChosenAndConfirmedDistributesTheTitle) {
    erp.Insert("KODRU_GER.TABELA_RATEIO", {{"ID_TABELA_RATEIO", 3}, {"DESCRICAO", "Abate e desossa"}});
    // The two lines make up 60 + 40 = 100 percent, so a title of 100 is distributed in full. The
    // second has cost object 0 and must still produce a line.
    erp.Insert("KODRU_GER.TABELA_RATEIO_ITEM", {{"ID_TABELA_RATEIO", 3}, {"CODIGO_EMPENHO", 300}, {"CODIGO_OBJETO_CUSTO", 5},
                                                 {"PERCENTUAL", 60}});
    erp.Insert("KODRU_GER.TABELA_RATEIO_ITEM", {{"ID_TABELA_RATEIO", 3}, {"CODIGO_EMPENHO", 300}, {"CODIGO_OBJETO_CUSTO", 0},
                                                 {"PERCENTUAL", 40}});
    Titulo(1, "A-1", 100);
    Titulo(2, "A-2", 100);
    auto* l = Lista(2);
    ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
        EXPECT_FALSE(d.PanelTabelaRateio->Visible());  // only with the unified chart
        EXPECT_EQ(d.DBGridCusto->Columns()->Items(2)->Title()->Caption(), "Empenho");
        // Whether closing asks about saving depends on the record, so the editor is asked first
        // and the message is expected only when it will come.
        if (d.PerguntaAoFechar())
            ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        user::Click(d.B_Sair);
    });
    l->B_AlteraClick(nullptr);
    l->Free();
    // Set before the list and the editor are opened again: the panel and the column title are
    // settled while the editor opens.
    erp.SetConfig({{"MOEDA_NACIONAL", 1}, {"PLANO_CONTAS_UNIFICADO", 1}});
    l = Lista(1);
    ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
        EXPECT_TRUE(d.PanelTabelaRateio->Visible());
        EXPECT_EQ(d.DBGridCusto->Columns()->Items(2)->Title()->Caption(), "Conta Contábil");
        user::SelectPage(d.PageControl1, d.TabDistribuicao);
        ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            EXPECT_EQ(p.Query->RecordCount(), 1);
            user::Click(p.B_OK);
        });
        user::Key(d.edt_Tabela_Rateio, 114);
        EXPECT_EQ(d.edt_Tabela_Rateio->Text(), "3");
        ui.ExpectMessage("Deseja incluir a Distribuição Financeira com base na Tabela ?").Answer(mrNo);
        user::Click(d.b_Aplica_Tabela_Rateio);
        // Declining must leave the distribution untouched; this also makes sure that the two lines
        // counted below come from the confirmed run alone.
        EXPECT_TRUE(d.Q_Custo_Titulo_Pagar->IsEmpty());
        ui.ExpectMessage("Deseja incluir a Distribuição Financeira com base na Tabela ?").Answer(mrYes);
        user::Click(d.b_Aplica_Tabela_Rateio);
        EXPECT_EQ(d.Q_Custo_Titulo_Pagar->RecordCount(), 2);
        // Applying the table finishes its own transaction, so none may still be open while the
        // editor stays on screen.
        EXPECT_FALSE(db->InTransaction());
        if (d.PerguntaAoFechar())
            ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        user::Click(d.B_Sair);
    });
    l->B_AlteraClick(nullptr);
    l->Free();
    // The lines are in the database although the editor was not told to save: applying the table
    // stores them by itself, 60 and 40 adding up to the title's 100.
    EXPECT_DOUBLE_EQ(Valor("SELECT SUM(VALOR) FROM KODRU_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1").AsFloat(), 100);
}

}  // namespace

namespace {

TEST_F(CabecalhoTitulo, OriginsThatCannotBeChosenStayShownButAreSkippedAndRefusedToTheUser) {
    Titulo(1, "ADIANT", 100, {{"ORIGEM", "A"}});
    Titulo(2, "DESPESA", 100, {{"ORIGEM", "D"}});
    // Works like Altera, but expects the question about saving only if the editor will ask it,
    // since merely looking at a title may leave it unchanged.
    auto edita = [&](double chave, std::function<void(TF_Titulo_Pagar_Detalhe&)> acao) {
        auto* l = Lista(chave);
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
            acao(d);
            if (d.PerguntaAoFechar())
                ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
            user::Click(d.B_Sair);
        });
        l->B_AlteraClick(nullptr);
        l->Free();
    };
    // An advance keeps showing its own origin, which no one may pick.
    edita(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        // Item 2 is closed to the user, yet it is the one shown: setting the index from the record
        // must not depend on the item being enabled.
        EXPECT_EQ(d.RG_Origem->ItemIndex(), 2);
        EXPECT_EQ(S(d, "ORIGEM"), "A");
        EXPECT_FALSE(d.RG_Origem->ItemEnabled(2));
    });
    // Items: Notas de Entradas, Contratos, Adiantamento, Outras Despesas, Previsões, Conversão,
    // Folha Pagamento; the last two are closed to a title being edited.
    edita(2, [&](TF_Titulo_Pagar_Detalhe& d) {
        ASSERT_EQ(d.RG_Origem->ItemIndex(), 3);
        // The group as a whole has to be enabled here, or the refusals below would say nothing
        // about the single items.
        ASSERT_TRUE(d.RG_Origem->Enabled());
        EXPECT_THROW(user::Select(d.RG_Origem, 2), ETestFailure);
        EXPECT_THROW(user::Select(d.RG_Origem, 6), ETestFailure);
        // The arrow key goes from item 3 past the closed item 2 and lands on 1.
        user::Key(d.RG_Origem, VK_UP);
        EXPECT_EQ(d.RG_Origem->ItemIndex(), 1);
        user::Select(d.RG_Origem, 4);
        user::Key(VK_DOWN);
        // Items 5 and 6 below it are both closed, so the key finds nowhere to go and the choice
        // stays on 4.
        EXPECT_EQ(d.RG_Origem->ItemIndex(), 4);
    });
}

TEST_F(CabecalhoTitulo, ANewTitleInAForeignCurrencyTakesTheDaysExchangeRate) {
    // The rate is two weeks older than the day the tests run on and is still taken as the day's
    // rate.
    erp.Insert("KODRU_FIN.COTACAO_INDICE", {{"CODIGO_INDICE", 2}, {"DATA", EncodeDate(2024, 3, 1)}, {"VALOR", 5.125}});
    auto* l = Lista(0);
    ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
        ASSERT_EQ(d.MainTable->State(), dsInsert);
        user::Fill(d.DBEdit4, "2");
        // Leaving the currency field before the value is filled lets its exit run first, so the
        // rate is worked out for currency 2.
        user::Focus(d.DBEdit7);
        user::Fill(d.DBEdit7, "200");
        user::Focus(d.DBEdit12);
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("VALOR_CAMBIO")->AsFloat(), 5.125);
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("COTACAO_HOJE")->AsFloat(), 5.125);
        // a contract's typed rate stands
        d.MainTable->FieldByName("ORIGEM")->SetAsString("T");
        d.MainTable->FieldByName("VALOR_CAMBIO")->SetValue(Variant(4.8));
        // A new value makes the exit of the field run again, the step that could overwrite the
        // rate. With origin "T" the 4.8 must survive, while COTACAO_HOJE still follows the
        // quotation table.
        user::Fill(d.DBEdit7, "210");
        user::Focus(d.DBEdit12);
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("VALOR_CAMBIO")->AsFloat(), 4.8);
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("COTACAO_HOJE")->AsFloat(), 5.125);
        ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        user::Click(d.B_Sair);
    });
    l->B_NovoClick(nullptr);
    l->Free();
}

TEST_F(CabecalhoTitulo, TheSalesOrderIsNamedOnScrollAndItsPanelShowsForTitlesSettledAgainstReceivables) {
    erp.Insert("KODRU_VEN.ORDEM_VENDA", {{"ID_ORDEM_VENDA", 77}, {"DESCRICAO", "OV 77 - Exportação"}});
    Titulo(1, "A-1", 100, {{"ID_ORDEM_VENDA", 77}});
    Titulo(2, "A-2", 100, {{"DATA_VENCIMENTO", EncodeDate(2024, 5, 15)}});
    // Title 1 was paid by compensating receivables of customer 10 (the supplier's code) in reais.
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 10}, {"RAZAO_SOCIAL", "Boi Gordo Ltda"}});
    erp.Insert("KODRU_FIN.TIPO_BAIXA", {{"CODIGO_TIPO_BAIXA", 8}, {"DESCRICAO", "Compensação"}, {"TIPO", "B"}, {"PAGAR", 1}});
    // These rows are tied together by transaction 500: the title on one side, the receivable's
    // receipt on the other, then the settlement type and the customer and currency of the
    // settlement. The panel depends on the whole chain, and the test varies two of its links.
    erp.Insert("KODRU_FIN.TRANSACAO_TITULO_PAGAR", {{"ID_TRANSACAO_TITULO_PAGAR", 1}, {"ID_TRANSACAO", 500},
                                                     {"SEQUENCIAL_TITULO_PAGAR", 1}});
    erp.Insert("KODRU_FIN.TRANSACAO_RECEBER_PAGAR", {{"ID_TRANSACAO", 500}, {"SEQUENCIAL_TITULO_PAGAR", 1}});
    erp.Insert("KODRU_FIN.RECEBIMENTO_FATURA", {{"ID_RECEBIMENTO_FATURA", 1}, {"SEQUENCIAL_TITULO_RECEBER", 3},
                                                 {"ID_TRANSACAO", 500}, {"VALOR_LIQUIDO", 100.0}});
    erp.Insert("KODRU_FIN.TRANSACAO_TIPO_BAIXA", {{"ID_TRANSACAO", 500}, {"CODIGO_TIPO_BAIXA", 8}});
    erp.Insert("KODRU_FIN.TRANSACAO_LIQUIDACAO", {{"ID_TRANSACAO", 500}, {"CODIGO_CLIENTE", 10}, {"CODIGO_INDICE", 1}});
    auto* l = Create<TF_Titulo_Pagar>(Application);
    l->AbreTitulos(0, 0, true, true, true, 0);
    ASSERT_TRUE(F_Titulo_Pagar_Detalhe);
    // The caption follows the list's current row before the editor has been shown to the user.
    EXPECT_EQ(F_Titulo_Pagar_Detalhe->L_OrdemVenda->Caption(), "OV 77 - Exportação");
    l->Q_TituloPagar->Next();
    // Title 2 has no sales order, so the caption must be emptied; otherwise it would go on naming
    // the order of title 1.
    EXPECT_EQ(F_Titulo_Pagar_Detalhe->L_OrdemVenda->Caption(), "");
    l->Q_TituloPagar->First();
    EXPECT_EQ(F_Titulo_Pagar_Detalhe->L_OrdemVenda->Caption(), "OV 77 - Exportação");
    auto painel = [&] {
        // Starts as true so that the checks for a hidden panel cannot pass if the editor never
        // opened.
        bool visivel = true;
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
            visivel = d.PanelOrdemVenda->Visible();
            if (d.PerguntaAoFechar()) ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
            user::Click(d.B_Sair);
        });
        l->B_AlteraClick(nullptr);
        return visivel;
    };
    EXPECT_FALSE(painel());  // not a compensation ("CD") of receivables
    // Without a WHERE this changes every settlement type; the one that matters is type 8, used by
    // transaction 500. The change is seen because painel opens the editor anew each time.
    erp.Exec("UPDATE KODRU_FIN.TIPO_BAIXA SET TIPO = 'CD'");
    EXPECT_TRUE(painel());
    // The settlement is now in currency 2 while the title is in 1, which alone is enough to hide
    // the panel again.
    erp.Exec("UPDATE KODRU_FIN.TRANSACAO_LIQUIDACAO SET CODIGO_INDICE = 2");
    EXPECT_FALSE(painel());  // another currency
    l->Free();
}

}  // namespace
