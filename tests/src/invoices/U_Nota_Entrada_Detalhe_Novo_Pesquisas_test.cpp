// The header's searches as a user runs them in the editor: rural property, transport modality,
// the origin invoice of a complement (also by F3), the ledger account and cost object of the
// "Contábil" tab, the distribution table of the finance tab; what the header shows beside them:
// the freight letter, the write-off and workflow data; and the columns of the editor's lists.

#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"

#include "src/core/C_PesquisaGlobal.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/invoices/U_Nota_Entrada_Fechamento.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"

using namespace vs::ui;

namespace vs::test {
namespace {

using Editor = TF_Nota_Entrada_Detalhe_Novo;

class PesquisasCabecalho : public NotaEntradaEditorTest {
protected:
    // The base set-up has to come first, because the text of Q_Nota_Entrada is read and rewritten
    // here. The two search dialogs are created before any test can press a search button.
    void SetUp() override {
        NotaEntradaEditorTest::SetUp();
        F_PesquisaGlobal = Create<TF_PesquisaGlobal>(Application);
        F_PesquisaGlobal5 = Create<TF_PesquisaGlobal5>(Application);
        // The names the list's header brings from its joins and the searches fill.
        std::string sql = Q_Nota_Entrada->SQL.Text();
        // The text found ends in the comma after N, and so does its replacement, which lets the
        // remaining tables of the original FROM follow on. The leading comma continues the select
        // list in the same way. If the base query no longer contains this exact text, find gives
        // npos and replace throws std::out_of_range, so the set-up fails at once instead of
        // running without the extra columns.
        sql.replace(sql.find("FROM KODRU_MAT.NOTA_ENTRADA N,"), std::string("FROM KODRU_MAT.NOTA_ENTRADA N,").size(),
                    ", PR.DESCRICAO DESC_PROPRIEDADE_RURAL, MT.CODIGO_MODALIDADE_TRANSPORTE, MT.DESCRICAO_MODALIDADE_TRANSP, "
                    "MT.UTILIZA_PLACA, EM.DESCRICAO DESCRICAO_EMPENHO, OC.DESCRICAO DESCRICAO_OBJETO_CUSTO "
                    "FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_VEN.PROPRIEDADE_RURAL PR, KODRU_MAT.MODALIDADE_TRANSPORTE MT, "
                    "KODRU_GER.EMPENHO EM, KODRU_GER.OBJETO_CUSTO OC,");
        // The six characters replaced are "WHERE " with its space, and the new text ends in AND so
        // that the original conditions still apply. The (+) outer joins matter: an invoice with no
        // property, modality, account or cost object must stay in the result with those names
        // null, and most tests store just such an invoice.
        sql.replace(sql.find("WHERE "), 6,
                    "WHERE PR.ID_PROPRIEDADE_RURAL(+) = N.ID_PROPRIEDADE_RURAL AND MT.ID_MODALIDADE_TRANSPORTE(+) = "
                    "N.ID_MODALIDADE_TRANSPORTE AND EM.CODIGO_EMPENHO(+) = N.CODIGO_EMPENHO AND OC.CODIGO_OBJETO_CUSTO(+) = "
                    "N.CODIGO_OBJETO_CUSTO AND ");
        // The query is closed before its text changes and opened again afterwards, so that its
        // fields include the joined names which the tests read through Cabecalho.
        Q_Nota_Entrada->Close();
        Q_Nota_Entrada->SQL.SetText(sql);
        Q_Nota_Entrada->Open();
    }
    // Checks what a search offers in one column and chooses the row with the given value there.
    template <class Dialogo>
    void Escolhe(const std::string& coluna, const Variant& valor, std::vector<std::string> oferecidos) {
        // The capture is by value because the handler runs after Escolhe has returned, when
        // references to its parameters would be dangling.
        ui.ExpectModal<Dialogo>([=](Dialogo& p) {
            std::vector<std::string> vistos;
            for (p.Query->First(); !p.Query->Eof(); p.Query->Next()) vistos.push_back(p.Query->FieldByName(coluna)->AsString());
            // Values are compared as text and in the order the query returns them, so oferecidos
            // must list every row in that order: account 301 is given as "301", and an extra or
            // missing row fails as well.
            EXPECT_EQ(vistos, oferecidos);
            // The loop above leaves the query past its last row, so the cursor must be put back on
            // the wanted row before the dialog is confirmed.
            ASSERT_TRUE(p.Query->Locate(coluna, valor));
            p.SetModalResult(mrOk);
        });
    }
    // Reads the names in field order, so a comparison with the result fixes both what the columns
    // are called and where they stand.
    std::vector<std::string> Colunas(TQuery* q) {
        std::vector<std::string> r;
        for (int i = 0; i < q->FieldCount(); ++i) r.push_back(q->Fields[i]->FieldName);
        return r;
    }
};

// Covers both ways a header code changes, through the search and by leaving its field, and checks
// that the descriptive columns follow the code each time.
TEST_F(PesquisasCabecalho, TheRuralPropertyAndTheTransportModalityAreChosenAndRead) {
    erp.Insert("KODRU_FIN.CIDADE", {{"ID_CIDADE", 3304557}, {"DESCRICAO", "Rio de Janeiro"}, {"UF", "RJ"}});
    // The state is reached in three steps: the property's CEP finds this row, its CODIGO_CIDADE
    // finds the city, and the city holds "RJ". Without any one of these rows the state expected
    // further down could not come from the property.
    erp.Insert("KODRU_FIN.CEP", {{"CEP", "20000-000"}, {"CODIGO_CIDADE", 3304557}});
    erp.Insert("KODRU_VEN.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 5}, {"ID_ENTIDADE", 10}, {"DESCRICAO", "Fazenda Boa Vista"},
                                               {"CEP", "20000-000"}, {"INSCRICAO_ESTADUAL", "123.456"}, {"ENDERECO", "Estrada 1"}});
    // Belongs to entity 11, while the invoice's supplier is entity 10, so the search has a row it
    // must leave out.
    erp.Insert("KODRU_VEN.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 6}, {"ID_ENTIDADE", 11}, {"DESCRICAO", "Sítio Alheio"}});
    erp.Insert("KODRU_MAT.MODALIDADE_TRANSPORTE", {{"ID_MODALIDADE_TRANSPORTE", 1}, {"CODIGO_MODALIDADE_TRANSPORTE", "01"},
                                                   {"DESCRICAO_MODALIDADE_TRANSP", "Rodoviário"}, {"UTILIZA_PLACA", 1}});
    erp.Insert("KODRU_MAT.MODALIDADE_TRANSPORTE", {{"ID_MODALIDADE_TRANSPORTE", 2}, {"CODIGO_MODALIDADE_TRANSPORTE", "02"},
                                                   {"DESCRICAO_MODALIDADE_TRANSP", "Aéreo"}, {"UTILIZA_PLACA", 0}});
    NotaGravada();
    ui.ExpectModal<Editor>([&](Editor& d) {
        TDataSet* cab = d.Cabecalho();
        // The searches write their result into header fields, which a dataset accepts only while
        // it is being edited or inserted.
        cab->Edit();
        ASSERT_TRUE(d.b_propriedade->Enabled());  // the supplier's entity has a property
        ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            EXPECT_EQ(Colunas(p.Query), (std::vector<std::string>{"Código", "Inscrição", "Nome", "Endereço"}));
            ASSERT_EQ(p.Query->RecordCount(), 1);  // only the supplier's own
            EXPECT_EQ(p.Query->FieldByName("Inscrição")->AsString(), "123.456");
            p.SetModalResult(mrOk);
        });
        d.b_propriedadeClick(d.b_propriedade);
        EXPECT_EQ(cab->FieldByName("ID_PROPRIEDADE_RURAL")->AsInteger(), 5);
        EXPECT_EQ(cab->FieldByName("DESC_PROPRIEDADE_RURAL")->AsString(), "Fazenda Boa Vista");
        EXPECT_EQ(cab->FieldByName("UF_CLIENTE_FORNECEDOR")->AsString(), "RJ");  // the property's city, not the supplier's
        // Emptying the code and running the exit handler must empty the name too, or the header
        // would go on showing a property it no longer has.
        cab->FieldByName("ID_PROPRIEDADE_RURAL")->SetValue(Variant());
        d.DBEdit32Exit(d.DBEdit32);
        EXPECT_TRUE(cab->FieldByName("DESC_PROPRIEDADE_RURAL")->IsNull());

        Escolhe<TF_PesquisaGlobal>("Descrição", Variant("Aéreo"), {"Rodoviário", "Aéreo"});
        d.b_modalidadeClick(d.b_modalidade);
        EXPECT_EQ(cab->FieldByName("CODIGO_MODALIDADE_TRANSPORTE")->AsString(), "02");
        EXPECT_EQ(cab->FieldByName("ID_MODALIDADE_TRANSPORTE")->AsInteger(), 2);
        EXPECT_EQ(cab->FieldByName("DESCRICAO_MODALIDADE_TRANSP")->AsString(), "Aéreo");
        EXPECT_EQ(cab->FieldByName("UTILIZA_PLACA")->AsInteger(), 0);
        cab->FieldByName("CODIGO_MODALIDADE_TRANSPORTE")->SetValue(Variant("09"));
        // Code "09" matches neither stored modality. The message is queued before the exit handler
        // runs, and the handler ends in EAbort, the exception that stops an operation without
        // showing an error of its own.
        ui.ExpectMessage("Modalidade de Transporte não encontrada!").Type(mtWarning);
        EXPECT_THROW(d.DBEdit17Exit(d.DBEdit17), EAbort);
        // Cancelling discards the chosen values, so nothing from this test is posted when the
        // editor is left.
        cab->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// Each invoice stored here tests one condition of the search: 777 meets them all, 778 fails on the
// supplier and 779 on the company. Invoice 9000, the one being edited, shares supplier and company
// with 777 and is therefore in the expected list as well.
TEST_F(PesquisasCabecalho, TheOriginOfAComplementIsOneOfTheCounterpartsInvoicesOfTheCompany) {
    NotaGravada({{"NOTA_ENTRADA", 777}, {"SERIE", "2"}});
    NotaGravada({{"NOTA_ENTRADA", 778}, {"CODIGO_FORNECEDOR", 101}});  // another supplier's
    NotaGravada({{"NOTA_ENTRADA", 779}, {"CODIGO_EMPRESA", 2}});       // another company's
    // The NOTA_COMPLEMENTO flag of this category is what marks invoice 9000, stored below with
    // category 12, as a complement.
    Categoria(12, "Complemento de preço", {{"NOTA_COMPLEMENTO", 1}, {"ID_MODELO_DOCUMENTO_EFD", 2}});
    double k = NotaGravada({{"NOTA_ENTRADA", 9000}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 12}, {"ID_MODELO_DOCUMENTO_EFD", 2}});
    ui.ExpectModal<Editor>([&](Editor& d) {
        TDataSet* cab = d.Cabecalho();
        cab->Edit();
        ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            EXPECT_EQ(Colunas(p.Query), (std::vector<std::string>{"N° NF", "Série", "Fornecedor", "Razão Social", "Chave NF", "CGC"}));
            std::vector<std::string> notas;
            for (p.Query->First(); !p.Query->Eof(); p.Query->Next()) notas.push_back(p.Query->FieldByName("N° NF")->AsString());
            // Sorting makes the check independent of the order of the query. The numbers are
            // sorted as text, which still puts "777" before "9000" because 7 comes before 9.
            std::sort(notas.begin(), notas.end());
            EXPECT_EQ(notas, (std::vector<std::string>{"777", "9000"}));
            ASSERT_TRUE(p.Query->Locate("N° NF", Variant(777)));
            EXPECT_EQ(p.Query->FieldByName("Razão Social")->AsString(), "Embalagens Paulista");
            p.SetModalResult(mrOk);
        });
        user::Key(d.dbNFOrigem, 114);  // F3
        EXPECT_EQ(cab->FieldByName("NOTA_COMPLEMENTO")->AsInteger(), 777);
        EXPECT_EQ(cab->FieldByName("SERIE_COMPLEMENTO")->AsString(), "2");
        EXPECT_EQ(cab->FieldByName("CODIGO_FORNECEDOR")->AsInteger(), 100);
        // Nothing chosen changes nothing.
        ui.ExpectModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& p) { p.SetModalResult(mrCancel); });
        // The same search is now started from its button instead of the key. 777 was set by the
        // first search, so a cancelled dialog that cleared or overwrote the field would show.
        d.b_NF_OrigemClick(d.b_NF_Origem);
        EXPECT_EQ(cab->FieldByName("NOTA_COMPLEMENTO")->AsInteger(), 777);
        cab->Cancel();
        user::Click(d.B_Sair);
    });
    // Four invoices are stored, and the editor opens the one the list query stands on, so the
    // complement has to be located first.
    Q_Nota_Entrada->Locate("SEQUENCIAL_NOTA_ENTRADA", Variant(k));
    f->AlteraRegistro(Q_Nota_Entrada);
}

// Rows that leave ATIVO out count as active, as 301 and 41 show by being offered.
TEST_F(PesquisasCabecalho, TheAccountAndCostObjectSearchesOfferActiveOnes) {
    erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", 301}, {"DESCRICAO", "Embalagens"}});
    erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", 302}, {"DESCRICAO", "Desativado"}, {"ATIVO", 0}});
    // Active, yet not offered either: the account search also leaves out accounts whose
    // TIPO_EMPENHO_FINANCEIRO is 0.
    erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", 303}, {"DESCRICAO", "Só contábil"}, {"TIPO_EMPENHO_FINANCEIRO", 0}});
    erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 41}, {"DESCRICAO", "Abate"}});
    erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 42}, {"DESCRICAO", "Extinto"}, {"ATIVO", 0}});
    NotaGravada();
    ui.ExpectModal<Editor>([&](Editor& d) {
        TDataSet* cab = d.Cabecalho();
        cab->Edit();
        Escolhe<TF_PesquisaGlobal>("Código", Variant(301), {"301"});
        d.b_empenhoClick(d.b_empenho);
        EXPECT_EQ(cab->FieldByName("CODIGO_EMPENHO")->AsInteger(), 301);
        EXPECT_EQ(cab->FieldByName("DESCRICAO_EMPENHO")->AsString(), "Embalagens");
        // The test enables the button itself, so what follows checks the search and what it fills
        // in, not the rule that makes the button available.
        d.b_objeto_custo->SetEnabled(true);
        Escolhe<TF_PesquisaGlobal>("Código", Variant(41), {"41"});
        d.b_objeto_custoClick(d.b_objeto_custo);
        EXPECT_EQ(cab->FieldByName("CODIGO_OBJETO_CUSTO")->AsInteger(), 41);
        EXPECT_EQ(cab->FieldByName("DESCRICAO_OBJETO_CUSTO")->AsString(), "Abate");
        cab->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// The steps share one open editor and build on each other: choose table 3, decline the question,
// accept it, type an unknown table, then move the cost system's start date.
TEST_F(PesquisasCabecalho, TheDistributionTableSplitsWhatIsLeftAfterAQuestion) {
    erp.Insert("KODRU_GER.TABELA_RATEIO", {{"ID_TABELA_RATEIO", 3}, {"DESCRICAO", "Rateio padrão"}});
    erp.Insert("KODRU_GER.TABELA_RATEIO", {{"ID_TABELA_RATEIO", 4}, {"DESCRICAO", "Outro"}});
    // The two percentages add up to 100 but do not divide 900.00 evenly: they give 299.997 and
    // 600.003. Rounding the first to 300.00 leaves exactly 600.00 for the second, so the lines
    // still add up to the invoice total.
    erp.Insert("KODRU_GER.TABELA_RATEIO_ITEM", {{"ID_TABELA_RATEIO", 3}, {"CODIGO_EMPENHO", 301}, {"PERCENTUAL", 33.333}});
    erp.Insert("KODRU_GER.TABELA_RATEIO_ITEM", {{"ID_TABELA_RATEIO", 3}, {"CODIGO_EMPENHO", 302}, {"PERCENTUAL", 66.667}});
    // The start date lies before the entry date of 14/03/2024, so the distribution is allowed
    // until the test moves it.
    erp.SetConfig({{"DATA_SISTEMA_CUSTO_NE", Variant(EncodeDate(2024, 1, 1))}});
    double k = NotaGravada();  // 1000.00, entered 14/03/2024
    // This line already takes 100.00 of the 1000.00, and it must survive the distribution
    // unchanged.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_CUSTO", {{"ID_NOTA_ENTRADA_CUSTO", 900}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_EMPENHO", 300},
                                                {"VALOR", 100.0}, {"ORIGEM", "M"}});
    // Reads the stored lines, not the grid, so it shows what was really written. Each line becomes
    // "account:value:origin" followed by a space, which is why the expected texts end in one, and
    // ordering by account keeps the text stable.
    auto linhas = [&] {
        std::string r;
        for (auto& l : erp.Rows("SELECT CODIGO_EMPENHO, VALOR, ORIGEM FROM KODRU_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = :N "
                                "ORDER BY CODIGO_EMPENHO",
                                {{"N", Variant(k)}}))
            r += l[0].AsString() + ":" + FormatFloat("0.00", l[1].AsFloat()) + ":" + l[2].AsString() + " ";
        return r;
    };
    ui.ExpectModal<Editor>([&](Editor& d) {
        Escolhe<TF_PesquisaGlobal5>("Tabela", Variant(3), {"3", "4"});
        d.SpeedButton2Click(d.SpeedButton2);
        EXPECT_EQ(d.Edit2->Text(), "3");
        EXPECT_EQ(d.Label39->Caption(), "Rateio padrão");
        ui.ExpectMessage("Deseja incluir a Distribuição Financeira com base na Tabela Rateio padrão?").Answer(mrNo);
        d.SpeedButton3Click(d.SpeedButton3);
        // After the answer No the table must not have been touched: only the line stored by the
        // test is there.
        EXPECT_EQ(linhas(), "300:100,00:M ");
        // 900.00 left: 33.333% is 300.00, the last line takes the rest.
        ui.ExpectMessage("Deseja incluir a Distribuição Financeira com base na Tabela Rateio padrão?").Answer(mrYes);
        d.SpeedButton3Click(d.SpeedButton3);
        EXPECT_EQ(linhas(), "300:100,00:M 301:300,00:M 302:600,00:M ");
        // The editor's own query must show the new lines too, without the invoice being opened
        // again.
        EXPECT_EQ(d.Q_DistribuicaoCusto->RecordCount(), 3);
        // No table 9 exists, so leaving the field must clear the description that belonged to
        // table 3.
        d.Edit2->SetText("9");
        d.Edit2Exit(d.Edit2);
        EXPECT_EQ(d.Label39->Caption(), "");
        // An entry before the cost system's start is refused before anything else.
        erp.SetConfig({{"DATA_SISTEMA_CUSTO_NE", Variant(EncodeDate(2024, 4, 1))}});
        // The setting is changed while the editor is open, so this also shows that it is read at
        // the click. Edit2 still holds the unknown 9, yet the date warning is the only message
        // expected.
        ui.ExpectMessage("Data de Entrada menor que a Data do Sistema de Custo!!!").Type(mtWarning);
        EXPECT_THROW(d.SpeedButton3Click(d.SpeedButton3), EAbort);
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

TEST_F(PesquisasCabecalho, TheFreightLetterShowsOnlyForAnInvoiceThatHasOne) {
    erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", 77}, {"SERIE", "1"}, {"NUMERO_DOCUMENTO", 880}, {"VALOR_PRESTACAO_SERVICO_TOTAL", 1234.5},
                                 {"CHAVE_ACESSO", "35240311222333000181570010000008801000008800"}, {"CODIGO_EMPRESA", 1}});
    // The invoice points to letter 12 and the letter to CT-e 77, so the panel joins two records:
    // 1234.5 comes from the CT-e and 980.0 from the letter.
    erp.Insert("KODRU_FIS.CTE_CARTA_FRETE", {{"SEQUENCIAL_CARTA_FRETE", 12}, {"ID_CTE", 77}, {"TOTAL_SUBCONTRATACAO", 980.0}});
    for (bool carta : {true, false}) {
        SCOPED_TRACE(carta);
        // Each pass stores an invoice of its own, with the link to the letter set or null. The
        // letter itself exists in both passes, so only the link can decide what is shown.
        NotaGravada({{"SEQUENCIAL_CARTA_FRETE", carta ? Variant(12) : Variant()}});
        ui.ExpectModal<Editor>([&](Editor& d) {
            EXPECT_EQ(d.gbCartaFrete->Visible(), carta);
            // Without a letter the query is not merely empty: it must not be open at all.
            EXPECT_EQ(d.Q_CartaFrete->Active(), carta);
            if (carta) {
                TQuery* q = d.Q_CartaFrete;
                EXPECT_EQ(q->FieldByName("NUMERO_CTE")->AsInteger(), 880);
                EXPECT_EQ(q->FieldByName("CHAVE_CARTA_FRETE")->AsInteger(), 12);
                EXPECT_EQ(q->FieldByName("NUMERO_CARTA_FRETE")->AsString(), "0000000001880");
                // DisplayText gives the value as the screen formats it, with a dot for thousands
                // and a comma for decimals, so 1234.5 reads "1.234,50".
                EXPECT_EQ(q->FieldByName("VALOR_CTE")->DisplayText(), "1.234,50");
                EXPECT_EQ(q->FieldByName("VALOR_CARTA_FRETE")->DisplayText(), "980,00");
                EXPECT_EQ(q->FieldByName("EMPRESA_CTE")->AsString(), "1 - Frigorífico Velmorra");
            }
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Nota_Entrada);
    }
}

TEST_F(PesquisasCabecalho, TheWriteOffPanelShowsWhatTheWriteOffLeftOnTheHeader) {
    // The panel is tested with a closed invoice, situation "F", whose write-off user, reason and
    // date are all stored on the header itself.
    NotaGravada({{"SITUACAO", "F"}, {"USUARIO_BAIXA_DIVERGENCIA", "FISCAL"}, {"JUSTIFICATIVA_BAIXA_DIVERGEN", "Conferido com o fornecedor"},
                 {"DATA_BAIXA_DIVERGENCIA", Variant(EncodeDate(2024, 3, 15))}});
    ui.ExpectModal<Editor>([&](Editor& d) {
        ASSERT_TRUE(d.Fechamento);
        TPanel* p = d.Fechamento->Panel36;
        EXPECT_TRUE(p->Visible());
        // The texts are found by name, built from "txtPanel36" and the field name. A control that
        // is not found gives "?", so the comparison fails with a readable value where a null
        // pointer would have ended the run.
        auto texto = [&](const std::string& campo) {
            auto* t = static_cast<TDBText*>(d.FindComponent("txtPanel36" + campo));
            return t ? t->Caption() : std::string("?");
        };
        EXPECT_EQ(texto("USUARIO_BAIXA_DIVERGENCIA"), "FISCAL");
        EXPECT_EQ(texto("JUSTIFICATIVA_BAIXA_DIVERGEN"), "Conferido com o fornecedor");
        EXPECT_EQ(texto("DATA_BAIXA_DIVERGENCIA"), "15/03/2024");
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

TEST_F(PesquisasCabecalho, TheWorkflowPanelShowsTheLatestRequest) {
    // The request below lives in a table of its own. With this parameter at 1 and the invoice in
    // situation "V", the workflow panel is expected in place of the write-off panel.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"FORMA_BAIXAR_DIVERGENCIA", 1}});
    double k = NotaGravada({{"SITUACAO", "V"}});
    erp.Insert("KODRU_MAT.APROVACAO_DIVERGENCIA_WORKFLOW", {{"ID_APROVACAO_DIVERG_WORKFLOW", 1}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                            {"USUARIO", "COMPRAS"}, {"SITUACAO", "V"}, {"JUSTIFICATIVA", "Preço acordado"}});
    ui.ExpectModal<Editor>([&](Editor& d) {
        EXPECT_FALSE(d.Fechamento->Panel36->Visible());
        EXPECT_TRUE(d.Fechamento->pnlWorkflow->Visible());
        auto texto = [&](const std::string& campo) { return static_cast<TDBText*>(d.FindComponent("txtpnlWorkflow" + campo))->Caption(); };
        EXPECT_EQ(texto("USUARIO"), "COMPRAS");
        // The stored code is "V"; the panel must show the word for it, while the user and the
        // reason appear as stored.
        EXPECT_EQ(texto("SITUACAO"), "Vistado");
        EXPECT_EQ(texto("JUSTIFICATIVA"), "Preço acordado");
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// What the screen state locks: a closed invoice its item search and freight links, an imported
// one (open) its origin invoice, which came with the document.
TEST_F(PesquisasCabecalho, ClosedAndImportedInvoicesLockTheirSearchFreightAndOriginFields) {
    // nota holds the columns that differ from the default invoice, and the three flags say what
    // the user can still use: the item search, the button that adds a freight invoice, and the
    // origin invoice field.
    struct Caso {
        const char* nome;
        Row nota;
        bool pesquisa, frete, origem;
    } casos[] = {{"aberta", {}, true, true, true},
                 {"fechada", {{"SITUACAO", "F"}}, false, false, false},
                 {"importada", {{"IMPORTADA", 1}}, true, true, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        NotaGravada(c.nota);
        ui.ExpectModal<Editor>([&](Editor& d) {
            EXPECT_EQ(d.cbCampoPesq->Enabled(), c.pesquisa);
            auto* adiciona = static_cast<TControl*>(d.FindComponent("B_Adiciona_Nota"));
            // Checking the parent makes sure that the control found by name is the one on the
            // freight panel.
            EXPECT_EQ(adiciona->Parent(), d.panelFrete);
            EXPECT_EQ(adiciona->Enabled(), c.frete);
            EXPECT_EQ(d.dbNFOrigem->Parent(), d.Panel25);
            // The origin field is locked through ReadOnly and not through Enabled, so the flag is
            // negated here.
            EXPECT_EQ(d.dbNFOrigem->ReadOnly(), !c.origem);
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Nota_Entrada);
    }
}

// Every list of the editor shows the columns its screen names, under their captions.
TEST_F(PesquisasCabecalho, TheEditorsListsShowTheirColumnsUnderTheirCaptions) {
    NotaGravada();
    ui.ExpectModal<Editor>([&](Editor& d) {
        // Each case lists every caption from left to right, so a column added, removed or moved in
        // a grid fails until its list is changed too.
        struct Caso {
            const char* grade;
            std::vector<std::string> titulos;
        } casos[] = {
            {"grd_OC", {"Ano", "Número", "Conta Contábil", "Prazo Pagamento"}},
            {"grd_Anexos", {"Origem", "Descrição", "Arquivo"}},
            {"grd_OrdCompAnimais", {"Núumero", "Pecuarista", "Propriedade", "Valor Total"}},
            {"grd_OrdemAbastecimento", {"Abastecimento", "Viagem", "Data Emissão"}},
            {"view_BoletimOcorrencia", {"B.O.", "Data", "Pedido", "N.F.", "Tipo Devolução", "Recepção Física"}},
            {"grdCusto", {"Empenho", "Descrição Empenho", "Objeto Custo", "Descrição Objeto Custo", "Conta Contábil",
                          "Descrição Conta Contábil", "Valor"}},
            {"grdFrete", {"Esp.", "Nota Entrada", "Série", "Fornecedor", "Razão Social", "Valor"}},
            {"grdCartaFrete", {"Empresa CT-e", "Nº CT-e", "Chave CT-e", "Valor CT-e", "Nº Carta Frete", "Valor Carta Frete"}},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.grade);
            auto* g = dynamic_cast<TDBGrid*>(d.FindComponent(c.grade));
            // FindComponent may find nothing, and the dynamic_cast gives null for a control that
            // is not a TDBGrid. Either way the check stops before the grid is used.
            ASSERT_TRUE(g);
            std::vector<std::string> titulos;
            for (int i = 0; i < g->Columns()->Count(); ++i) titulos.push_back(g->Columns()->Items(i)->Title()->Caption());
            EXPECT_EQ(titulos, c.titulos);
        }
        // The bulletin's physical reception is carried, not shown.
        auto* bo = static_cast<TDBGrid*>(d.FindComponent("view_BoletimOcorrencia"));
        // Columns count from zero, so 5 is the sixth, "Recepção Física". It is still in the
        // captions compared above because that loop goes through hidden columns as well.
        EXPECT_FALSE(bo->Columns()->Items(5)->Visible());
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

}  // namespace
}  // namespace vs::test
