// The editor's read-only tabs: the invoices a title pays by kind (own, due-date rows, cattle
// settlement), the advance balance and the titles paid with an advance, the conversion, the
// electronic-payment cancellations, the payment history with its summary and report, the
// invoice views, and the closing check of the minimum days to the due date.

#include "src/payables/U_Titulo_Pagar_Detalhe.h"

#include "platform/ui/Dialogs.h"
#include "src/core/U_Preview.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "src/payables/U_Titulo_Pagar_Ocorrencia.h"
#include "src/payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"
#include "tests/src/payables/PayablesFixture.h"

using namespace vs::ui;

namespace {

// Opens titles in the real editor and compares what its read-only tabs show with rows inserted
// beforehand. Altera does the opening and closing, Nota adds invoices, and Coluna turns a dataset
// column into a list that can be compared in one assertion. The tabs are loaded for the title
// being opened, so rows added between two Altera calls are seen by the second one.
class HistoricosTitulo : public vs::test::PayablesTest {
protected:
    void Altera(double chave, std::function<void(TF_Titulo_Pagar_Detalhe&)> acao) {
        auto* l = Lista(chave);
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
            acao(d);
            // A test that closes the editor itself leaves a ModalResult other than mrNone; a
            // second click on exit would then be wrong.
            if (d.ModalResult() == mrNone) {
                // The save question is expected only when the form says it will ask, and the
                // answer No keeps changes made during a test out of the database.
                if (d.PerguntaAoFechar())
                    ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
                user::Click(d.B_Sair);
            }
        });
        // Blocks until the editor has closed, so the list form is no longer needed when it is
        // freed.
        l->B_AlteraClick(nullptr);
        l->Free();
    }
    void Nota(int chave, int numero, double total) {
        // The key and the printed number are separate, as with key 1 and number 501; supplier and
        // company are the same for each invoice created here.
        erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", chave}, {"NOTA_ENTRADA", numero}, {"ESPECIE", "NFE"},
                                              {"SERIE", "1"}, {"VALOR_TOTAL", total}, {"CODIGO_FORNECEDOR", 10},
                                              {"CODIGO_EMPRESA", 1}});
    }
    std::vector<std::string> Coluna(TDataSet* d, const char* campo) {
        std::vector<std::string> r;
        // DisplayText gives the text as the grid shows it, formatted and translated: 250 reads
        // "250,00". An empty dataset gives an empty list.
        for (d->First(); !d->Eof(); d->Next()) r.push_back(d->FieldByName(campo)->DisplayText());
        // Goes back to the first row, so that reading one column does not change which record the
        // form's buttons and later checks work on.
        d->First();
        return r;
    }
};

using V = std::vector<std::string>;

TEST_F(HistoricosTitulo, InvoicesArePaidByDueDateRowsOrByTheCattleSettlementOnly) {
    Nota(1, 501, 1000);
    Nota(2, 502, 400);
    Nota(3, 503, 600);
    erp.Insert("KODRU_MAT.ORDEM_COMPRA_ENTREGUE", {{"SEQUENCIAL_NOTA_ENTRADA", 1}, {"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", 7}});
    // Order 3 is inserted after order 7, yet "2024/3, 2024/7" is expected, so the joined text must
    // be sorted and not follow the order of insertion.
    erp.Insert("KODRU_MAT.ORDEM_COMPRA_ENTREGUE", {{"SEQUENCIAL_NOTA_ENTRADA", 1}, {"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", 3}});
    // Title 1 pays 250 of invoice 1 through its due-date row; an advance paid 100 of it.
    Titulo(1, "A-1", 250, {{"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", 1}});
    // An advance on the same invoice. Its 100 must appear under ADIANTAMENTO and must not be added
    // to the 250 paid by title 1.
    Titulo(9, "AD-9", 100, {{"ORIGEM", "A"}, {"SEQUENCIAL_NOTA_ENTRADA", 1}});
    // Title 2 pays a cattle settlement of invoices 2 and 3 (its own invoice 2 is not repeated).
    Titulo(2, "G-2", 1000, {{"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", 2}});
    erp.Insert("KODRU_PEC.ACERTO", {{"ID_ACERTO", 4}, {"ID_ORDEM_COMPRA_GADO", 88}, {"VALOR_ADIANTAMENTO", 50},
                                    {"DATA_ACERTO", EncodeDate(2024, 3, 10)}});
    for (int n : {2, 3}) erp.Insert("KODRU_PEC.ACERTO_NOTA_FISCAL", {{"ID_ACERTO", 4}, {"SEQUENCIAL_NOTA_ENTRADA", n}});
    // This row ties title 2 to settlement 4, and through the settlement to invoices 2 and 3.
    erp.Insert("KODRU_PEC.ACERTO_FORMA_PAGAMENTO", {{"ID_ACERTO", 4}, {"SEQUENCIAL_TITULO_PAGAR", 2}});

    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        EXPECT_EQ(Coluna(d.Q_NotaEntrada, "NOTA_ENTRADA"), V{"501"});
        // The paid value is this title's share, 250, and not the invoice total of 1000.
        EXPECT_EQ(Coluna(d.Q_NotaEntrada, "VALOR_PAGO"), V{"250,00"});
        EXPECT_EQ(Coluna(d.Q_NotaEntrada, "ADIANTAMENTO"), V{"100,00"});
        EXPECT_EQ(Coluna(d.Q_NotaEntrada, "ORDEM_COMPRA"), V{"2024/3, 2024/7"});
        EXPECT_TRUE(d.B_AnexosNota->Enabled());
        EXPECT_FALSE(d.PanelTotalAdiantamento->Visible());
    });
    Altera(2, [&](TF_Titulo_Pagar_Detalhe& d) {
        // The extra parentheses keep the preprocessor from splitting the braced list at its comma
        // into two macro arguments.
        EXPECT_EQ(Coluna(d.Q_NotaEntrada, "NOTA_ENTRADA"), (V{"502", "503"}));
        // Each invoice of the settlement shows its own total, and 400 + 600 gives the 1000 of the
        // title.
        EXPECT_EQ(Coluna(d.Q_NotaEntrada, "VALOR_PAGO"), (V{"400,00", "600,00"}));
        // The settlement's advance of 50 is repeated on each of its invoices and not divided, so
        // this column must not be summed.
        EXPECT_EQ(Coluna(d.Q_NotaEntrada, "ADIANTAMENTO"), (V{"50,00", "50,00"}));
        // For a cattle settlement the order column holds the cattle order and the settlement date
        // in place of the purchase orders.
        EXPECT_EQ(Coluna(d.Q_NotaEntrada, "ORDEM_COMPRA"), (V{"88 - 10/03/2024", "88 - 10/03/2024"}));
    });
}

TEST_F(HistoricosTitulo, AnAdvanceShowsItsBalanceAndThePaidTitlesShowTheAdvance) {
    Titulo(1, "AD-1", 1000, {{"ORIGEM", "A"}});
    // Gives advance 1 a cost line with a commitment; advance 3 gets none, so both cases are
    // covered.
    erp.Insert("KODRU_FIN.CUSTO_TITULO_PAGAR", {{"ID_CUSTO_TITULO_PAGAR", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1},
                                                 {"CODIGO_OBJETO_CUSTO", 5}, {"CODIGO_EMPENHO", 300}, {"VALOR", 1000}});
    Titulo(2, "T-2", 300);
    Titulo(3, "T-3", 500, {{"ORIGEM", "A"}});  // an advance with no commitment on a cost line
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        // Origin "A" turns the invoice tab into the compensation tab and shows the balance panel;
        // title 2 below, which is no advance, keeps the usual caption.
        EXPECT_EQ(d.TabNotaEntrada->Caption(), "Compensação");
        EXPECT_TRUE(d.PanelTotalAdiantamento->Visible());
        EXPECT_EQ(d.L_ValorTituloAdiantamento->Caption(), "1.000,00");
        EXPECT_EQ(d.L_Saldo->Caption(), "1.000,00");  // nothing compensated or refunded
        EXPECT_TRUE(d.Q_TipoBaixa->IsEmpty());
    });
    // Added after the first opening, so the next one has to show a balance worked out again from
    // the database.
    erp.Insert("KODRU_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO", {{"ID_PAGAMENTO_TIT_COM_ADIANTAMENTO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 2},
                                                             {"SEQUENCIAL_TITULO_ADIANTAMENTO", 1}, {"VALOR_PAGO", 300}});
    erp.Insert("KODRU_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO", {{"ID_PAGAMENTO_TIT_COM_ADIANTAMENTO", 2}, {"SEQUENCIAL_TITULO_PAGAR", 2},
                                                             {"SEQUENCIAL_TITULO_ADIANTAMENTO", 3}, {"VALOR_PAGO", 20}});
    // what the invoice screens take as already compensated of an advance
    EXPECT_DOUBLE_EQ(Valor("SELECT KODRU_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO(1) FROM DUAL").AsFloat(), 300);
    // The function takes the key of the advance. Title 2 is on the paying side of both rows, so it
    // has compensated nothing as an advance and gives 0.
    EXPECT_DOUBLE_EQ(Valor("SELECT KODRU_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO(2) FROM DUAL").AsFloat(), 0);
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        EXPECT_EQ(d.L_Compensado->Caption(), "300,00");
        // The balance is the advance less what was compensated: 1000 - 300 = 700.
        EXPECT_EQ(d.L_Saldo->Caption(), "700,00");
        EXPECT_EQ(Coluna(d.Q_TipoBaixa, "NUMERO_TITULO"), V{"T-2"});
        // An advance that pays others is not itself paid with one, so the tab for that stays
        // hidden.
        EXPECT_FALSE(d.TabTitulosAdiantamento->TabVisible());
    });
    // Titles paid with an advance count whatever the advance lacks.
    Altera(3, [&](TF_Titulo_Pagar_Detalhe& d) { EXPECT_EQ(d.L_Saldo->Caption(), "480,00"); });
    Altera(2, [&](TF_Titulo_Pagar_Detalhe& d) {
        EXPECT_TRUE(d.TabTitulosAdiantamento->TabVisible());
        // Seen from the paid title, both advances are listed, including T-3, which has no cost
        // line.
        EXPECT_EQ(Coluna(d.Q_TitulosAdiantamento, "NUMERO_TITULO"), (V{"AD-1", "T-3"}));
        // The sum over both advances: 300 + 20 = 320.
        EXPECT_EQ(d.L_TotalPago->Caption(), "Total Pago: 320,00");
        EXPECT_EQ(d.TabNotaEntrada->Caption(), "Nota Entrada");
        EXPECT_FALSE(d.GroupBoxTipoBaixa->Visible());
    });
}

TEST_F(HistoricosTitulo, TheConversionTabShowsOriginsAndDestinationsOfTheTitlesConversion) {
    Titulo(1, "C-1", 700, {{"ORIGEM", "O"}});
    Titulo(2, "O-2", 400);
    Titulo(3, "O-3", 500);
    Titulo(4, "S-4", 50);
    erp.Insert("KODRU_FIN.CONVERSAO_TITULO_PAGAR", {{"SEQUENCIAL_CONVERSAO", 5}, {"DATA", EncodeDate(2024, 3, 1)}, {"VALOR", 700}});
    // The item value, 300, is less than the 400 of title O-2. The tab must show what was converted
    // and not the value of the title.
    erp.Insert("KODRU_FIN.ITEM_CONVERSAO_PAGAR", {{"SEQUENCIAL_CONVERSAO", 5}, {"SEQUENCIAL_TITULO_ORIGEM", 2},
                                                   {"SEQUENCIAL_TITULO_DESTINO", 1}, {"VALOR", 300}});
    erp.Insert("KODRU_FIN.ITEM_CONVERSAO_PAGAR", {{"SEQUENCIAL_CONVERSAO", 5}, {"SEQUENCIAL_TITULO_ORIGEM", 3},
                                                   {"SEQUENCIAL_TITULO_DESTINO", 1}, {"VALOR", 400}});
    // Opened once from the destination and once from an origin. The expected lists are the same,
    // so they must follow the conversion as a whole and not only the items of the title on screen.
    for (double chave : {1.0, 2.0}) {
        Altera(chave, [&](TF_Titulo_Pagar_Detalhe& d) {
            EXPECT_TRUE(d.TabConversao->TabVisible());
            EXPECT_EQ(Coluna(d.Q_ConversaoOrigem, "Número Título"), (V{"O-2", "O-3"}));
            EXPECT_EQ(Coluna(d.Q_ConversaoOrigem, "Valor"), (V{"300,00", "400,00"}));
            EXPECT_EQ(Coluna(d.Q_ConversaoDestino, "Número Título"), V{"C-1"});
            // Two items point to C-1, yet the destination appears once, with 700.
            EXPECT_EQ(Coluna(d.Q_ConversaoDestino, "Valor"), V{"700,00"});
            EXPECT_EQ(d.L_Conversao->Caption(), "Conversão: 5  Data: 01/03/2024  Valor: 700,00");
        });
    }
    // Title 4 takes part in no conversion, so the tab is not offered.
    Altera(4, [&](TF_Titulo_Pagar_Detalhe& d) { EXPECT_FALSE(d.TabConversao->TabVisible()); });
}

TEST_F(HistoricosTitulo, ElectronicPaymentCancellationsAreListedNewestFirstWithTheirReturnsSpelledOut) {
    Titulo(1, "P-1", 100);
    Titulo(2, "P-2", 100);
    erp.Insert("KODRU_FIN.PAGAMENTO_ELETRONICO", {{"ID_PAGAMENTO_ELETRONICO", 1}, {"NUMERO_PAGAMENTO", 77}});
    // The date 30/12/1899 is day zero of TDateTime and stands for "no date"; the grid must show it
    // as blank.
    erp.Insert("KODRU_FIN.HISTORICO_CANCELAMENTO_PAGFOR", {{"ID_HISTORICO_CANCELAMENTO_PAGFOR", 1}, {"ID_PAGAMENTO_ELETRONICO", 1},
                                                            {"SEQUENCIAL_TITULO_PAGAR", 1}, {"RETORNO", "R"},
                                                            {"DATA_BAIXA", EncodeDate(1899, 12, 30)}, {"DATA", EncodeDate(2024, 3, 1)}});
    erp.Insert("KODRU_FIN.HISTORICO_CANCELAMENTO_PAGFOR", {{"ID_HISTORICO_CANCELAMENTO_PAGFOR", 2}, {"ID_PAGAMENTO_ELETRONICO", 1},
                                                            {"SEQUENCIAL_TITULO_PAGAR", 1}, {"RETORNO", "F"},
                                                            {"DATA_BAIXA", EncodeDate(2024, 3, 5)}, {"DATA", EncodeDate(2024, 3, 6)}});
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        EXPECT_TRUE(d.TabHistoricoCancelamentoPagFor->TabVisible());
        // The record dated 06/03 comes before the one dated 01/03, and the stored letters F and R
        // appear as words.
        EXPECT_EQ(Coluna(d.Q_HistoricoCancelamentoPagFor, "RETORNO"), (V{"Finalizado", "Rejeitado"}));
        EXPECT_EQ(Coluna(d.Q_HistoricoCancelamentoPagFor, "DATA_BAIXA"), (V{"05/03/2024", ""}));
        // The number comes from the electronic payment both records refer to, not from their own
        // keys.
        EXPECT_EQ(Coluna(d.Q_HistoricoCancelamentoPagFor, "NUMERO_PAGAMENTO"), (V{"77", "77"}));
    });
    // The tab depends on the title and not on the table having rows: title 2 has no cancellation
    // of its own.
    Altera(2, [&](TF_Titulo_Pagar_Detalhe& d) { EXPECT_FALSE(d.TabHistoricoCancelamentoPagFor->TabVisible()); });
}

TEST_F(HistoricosTitulo, ThePaymentHistoryJoinsEveryKindOfPaymentAndPrintsItsSummary) {
    erp.Insert("KODRU_FIN.TIPO_BAIXA", {{"CODIGO_TIPO_BAIXA", 1}, {"DESCRICAO", "Transferência"}, {"TIPO", "B"}, {"PAGAR", 1}});
    Titulo(1, "H-1", 100);
    Titulo(2, "H-2", 100);
    // Situation "C" on the bank movement is what puts the "*" in the CONCILIADO column of the
    // payment that refers to it.
    erp.Insert("KODRU_FIN.MOVIMENTO_BANCARIO", {{"ID_MOVIMENTO_BANCARIO", 1}, {"DOCUMENTO", "TED-1"}, {"ESPECIE_MOVIMENTO", "TED"},
                                                 {"SITUACAO", "C"}, {"DATA", EncodeDate(2024, 3, 2)}});
    erp.Insert("KODRU_FIN.PAGAMENTO_TITULO", {{"ID_PAGAMENTO_TITULO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"CODIGO_TIPO_BAIXA", 1},
                                               {"DATA_PAGAMENTO", EncodeDate(2024, 3, 2)}, {"VALOR_PAGO", 30},
                                               {"ID_MOVIMENTO_BANCARIO", 1}, {"CODIGO_INDICE", 1}});
    // This payment has no bank movement, contains 2 of interest and comes from the receivables
    // side, which "LTR" marks.
    erp.Insert("KODRU_FIN.PAGAMENTO_FATURA", {{"ID_PAGAMENTO_FATURA", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"CODIGO_TIPO_BAIXA", 1},
                                               {"DATA_PAGAMENTO", EncodeDate(2024, 3, 3)}, {"VALOR_PAGO", 20}, {"JUROS", 2},
                                               {"ORIGEM_LANCAMENTO", "LTR"}});
    erp.Insert("KODRU_GER.PAGAMENTO_FATURA_WF", {{"ID_PAGAMENTO_FATURA_WF", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"SITUACAO", "P"},
                                                  {"DATA_PAGAMENTO", EncodeDate(2024, 3, 4)}, {"VALOR_PAGO", 10}});
    // A workflow row in situation "A" must not be listed; if it were, its 99 would stand out in
    // the lists and totals.
    erp.Insert("KODRU_GER.PAGAMENTO_FATURA_WF", {{"ID_PAGAMENTO_FATURA_WF", 2}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"SITUACAO", "A"},
                                                  {"DATA_PAGAMENTO", EncodeDate(2024, 3, 4)}, {"VALOR_PAGO", 99}});
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        // The three sources are merged in order of payment date: 02/03, 03/03 and 04/03.
        EXPECT_EQ(Coluna(d.Q_Baixa, "SITUACAO"), (V{"Aprovado", "Aprovado", "Aguardando Aprovação"}));
        // A payment with a bank movement shows that document; the other two fall back to the
        // title's own number.
        EXPECT_EQ(Coluna(d.Q_Baixa, "DOCUMENTO"), (V{"(TED) TED-1", "(TIT) H-1", "(TIT) H-1"}));
        EXPECT_EQ(Coluna(d.Q_Baixa, "CONCILIADO"), (V{"*", "", ""}));
        EXPECT_EQ(Coluna(d.Q_Baixa, "ORIGEM_LANCAMENTO"), (V{"Pagar", "Receber", "Pagar"}));
        // The gross value leaves the interest out: the second payment is 20 - 2 = 18.
        EXPECT_EQ(Coluna(d.Q_Baixa, "VALOR_BRUTO"), (V{"30,00", "18,00", "10,00"}));
        // The settled total is 30 + 20 = 50, repeated on each row. The 10 still waiting for
        // approval is listed but not counted.
        EXPECT_EQ(Coluna(d.Q_Baixa, "VALOR_LIQUIDADO"), (V{"50,00", "50,00", "50,00"}));
        EXPECT_EQ(d.L_ValorLiquidadoN->Caption(), "50,00");
        EXPECT_EQ(d.L_MoedaNacional->Caption(), "Moeda Nacional (R$) ");
        EXPECT_FALSE(d.L_Liquidado1E->Visible());  // no foreign currency anywhere
        EXPECT_FALSE(d.PanelEstrangeira->Visible());
        EXPECT_TRUE(d.b_imprimir->Enabled());
        user::SelectPage(d.PageControl1, d.TabHistoricoPagamento);
        // The preview is modal, so the step that closes it has to be registered before the print
        // button is clicked.
        ui.ExpectModal<TF_Preview>([&](TF_Preview& p) { user::Click(p.B_Sair); });
        user::Click(d.b_imprimir);
        ASSERT_TRUE(d.RB_Relatorio);
        EXPECT_NE(d.RB_Relatorio->Text().find("Histórico de Pagamento"), std::string::npos);
        // The summary is printed once, after the last payment, so it is looked up on the last
        // page.
        const TReportPage& ultima = d.RB_Relatorio->Pages().back();
        auto texto = [&](const char* nome) {
            const TReportItem* i = ultima.Find(nome);
            // The marker "(none)" separates an item that was not printed from one printed with an
            // empty text.
            return i ? i->Text : std::string("(none)");
        };
        EXPECT_EQ(texto("ppValorOriginal"), "100,00");
        EXPECT_EQ(texto("ppLabelLiquidadoN"), "Liquidado");
        EXPECT_EQ(texto("ppValorLiquidadoN"), "50,00");
        // Open amount: the original 100 less the 50 settled. The pending 10 is still open.
        EXPECT_EQ(texto("ppValorEmAberto"), "50,00");
        EXPECT_EQ(texto("ppLabelLiquidado1E"), "(none)");  // the screen hides the foreign line
        // ... so "Em Aberto" moves up to the fourth place.
        double topoResumo = -1, topoAberto = -1;
        // Remembers the top of the label together with that of its band, as only the distance
        // between them is independent of where the band falls on the page. If the label is
        // missing, both stay at -1 and the comparison below fails.
        for (const auto& b : ultima.Bands)
            for (const auto& i : b.Items)
                if (i.Name == "ppLabelEmAberto") topoAberto = i.Top, topoResumo = b.Top;
        // The position is given in millimetres and converted to report units, with one unit
        // allowed for rounding.
        EXPECT_NEAR(topoAberto - topoResumo, 21.960 * kReportUnitsPerMm, 1.0);
    });
    Altera(2, [&](TF_Titulo_Pagar_Detalhe& d) {
        EXPECT_FALSE(d.b_imprimir->Enabled());
        ui.ExpectMessage("Não há Dados para Imprimir! ").Type(mtInformation);
        // The button is disabled, so the handler is called directly to reach its own check for an
        // empty history.
        d.b_imprimirClick(nullptr);
        EXPECT_EQ(d.L_ValorAberto->Caption(), "100,00");  // the title's updated value without history
    });
}

TEST_F(HistoricosTitulo, ForeignPaymentCurrenciesNameTheLiquidatedLinesOnce) {
    erp.Insert("KODRU_FIN.INDICE", {{"CODIGO_INDICE", 2}, {"DESCRICAO", "Dólar"}, {"CIFRA", "US$"}});
    erp.Insert("KODRU_FIN.INDICE", {{"CODIGO_INDICE", 3}, {"DESCRICAO", "Euro"}, {"CIFRA", "€"}});
    // The company's foreign currency is 2, the dollar, while one of the payments below is in
    // currency 3, the euro. The labels must follow the currencies actually paid.
    erp.SetConfig({{"MOEDA_NACIONAL", 1}, {"MOEDA_ESTRANGEIRA1", 2}, {"CONTA_MOEDA_INTERNACIONAL", 1}});
    Titulo(1, "E-1", 100, {{"CODIGO_INDICE", 2}});
    erp.Insert("KODRU_FIN.PAGAMENTO_TITULO", {{"ID_PAGAMENTO_TITULO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"VALOR_PAGO", 40},
                                               {"CODIGO_INDICE", 3}, {"DATA_PAGAMENTO", EncodeDate(2024, 3, 2)}});
    erp.Insert("KODRU_FIN.PAGAMENTO_TITULO", {{"ID_PAGAMENTO_TITULO", 2}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"VALOR_PAGO", 10},
                                               {"CODIGO_INDICE", 2}, {"DATA_PAGAMENTO", EncodeDate(2024, 3, 3)}});
    // The editor is opened twice on the same data, so captions that were appended to instead of
    // rebuilt would show the currency signs doubled the second time.
    for (int vez = 0; vez < 2; ++vez) {
        Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
            EXPECT_TRUE(d.PanelEstrangeira->Visible());
            // The title's own currency comes first and the other payment currency follows in
            // brackets.
            EXPECT_EQ(d.L_MoedaEstrangeira->Caption(), "US$ (€) ");
            EXPECT_EQ(d.L_Liquidado1E->Caption(), "Liquidado (€) ");
            EXPECT_EQ(d.L_Liquidado2E->Caption(), "Liquidado (US$) ");
            // Each currency keeps its own total: 40 in euros and 10 in dollars are never added
            // together.
            EXPECT_EQ(d.L_ValorLiquidado1E->Caption(), "40,00");
            EXPECT_EQ(d.L_ValorLiquidado2E->Caption(), "10,00");
        });
    }
}

TEST_F(HistoricosTitulo, TheInvoiceViewsListItsTitlesAndAttachments) {
    Nota(1, 501, 1000);
    Nota(2, 502, 400);
    Titulo(1, "A-1", 600, {{"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", 1}});
    // Title 2 names invoice 2 but its due-date row is on invoice 1: it belongs to invoice 1 only.
    Titulo(2, "A-2", 400, {{"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", 2}});
    // Titulo already creates a due-date row on the invoice the title names. It has to go, or title
    // 2 would be linked to both invoices.
    erp.Exec("DELETE FROM KODRU_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = 2");
    erp.Insert("KODRU_MAT.VENCIMENTOS_NOTA", {{"SEQUENCIAL_NOTA_ENTRADA", 1}, {"SEQUENCIAL_TITULO_PAGAR", 2}, {"VALOR_PAGO", 400}});
    erp.Insert("KODRU_FIN.TITULO_PAGAR_ANEXOS", {{"ID_TITULO_PAGAR_ANEXOS", 1}, {"SEQUENCIAL_TITULO_PAGAR", 2},
                                                  {"DESCRICAO", "Boleto"}, {"NOME_ARQUIVO", "boleto.pdf"}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_ANEXOS", {{"ID_NOTA_ENTRADA_ANEXOS", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 1},
                                                  {"DESCRICAO", "DANFE"}, {"NOME_ARQUIVO", "danfe.pdf"}});
    // Runs the view without showing it: the invoice key must be set before FormShow, which loads
    // the titles for it. The names are copied out before the form is freed.
    auto vencimentos = [&](int nota) {
        auto* f = Create<TF_Titulo_Pagar_Vencimentos_Notas_Entrada>(Application);
        f->pb_Sequencial_Nota_Entrada = nota;
        f->FormShow(f);
        V r = Coluna(f->Q_VencimentosNotaEntrada, "NUMERO_TITULO");
        f->Free();
        return r;
    };
    EXPECT_EQ(vencimentos(1), (V{"A-1", "A-2"}));
    // Invoice 2 has no titles although title 2 still carries its key, which shows that the view
    // goes by the due-date rows.
    EXPECT_EQ(vencimentos(2), V{});
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        user::SelectPage(d.PageControl1, d.TabNotaEntrada);
        ui.ExpectModal<TF_Titulo_Pagar_Vencimentos_Notas_Entrada>([&](TF_Titulo_Pagar_Vencimentos_Notas_Entrada& v) {
            // The editor has to pass on the invoice the grid stands on, here the only one of title
            // 1.
            EXPECT_EQ(v.pb_Sequencial_Nota_Entrada, 1);
            EXPECT_EQ(Coluna(v.Q_VencimentosNotaEntrada, "ORIGEM"), (V{"Notas de Entradas", "Notas de Entradas"}));
            EXPECT_EQ(Coluna(v.Q_VencimentosNotaEntrada, "VALOR_ABERTO"), (V{"600,00", "400,00"}));
            user::Click(v.B_Sair);
        });
        user::Click(d.B_Vencimentos);
        // The global pointer must be empty again once the view has closed, so nothing can reach
        // the form through it.
        EXPECT_FALSE(F_Titulo_Pagar_Vencimentos_Notas_Entrada);
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>([&](TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada& a) {
            // Opened from title 1, yet the attachment of A-2 is listed: the view gathers the
            // invoice's own files and those of the titles that pay it.
            EXPECT_EQ(Coluna(a.Q_NotaEntradaAnexos, "ORIGEM"), (V{"Nota Entrada", "Título - A-2"}));
            user::Click(a.B_Sair);
        });
        user::Click(d.B_AnexosNota);
    });
    // With both sources of attachments emptied, the button must give the warning and open no view.
    erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA_ANEXOS");
    erp.Exec("DELETE FROM KODRU_FIN.TITULO_PAGAR_ANEXOS");
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        user::SelectPage(d.PageControl1, d.TabNotaEntrada);
        ui.ExpectMessage("ATENÇÃO! A Nota Fiscal selecionada não possue anexos.").Type(mtWarning);
        user::Click(d.B_AnexosNota);
    });
}

TEST_F(HistoricosTitulo, AClickOnAnOccurrencesObservationShowsItWhole) {
    erp.Insert("KODRU_FIN.OCORRENCIA_PAGAR", {{"ID_OCORRENCIA_PAGAR", 1}, {"DESCRICAO", "Prorrogação"}});
    Titulo(1, "O-1", 100);
    // Longer than the 250 characters expected in the view, so the test also fixes where the text
    // ends.
    const std::string longa(300, 'x');
    erp.Insert("KODRU_FIN.HISTORICO_OCORRENCIA", {{"ID_HISTORICO_OCORRENCIA", 1}, {"ID_OCORRENCIA_PAGAR", 1},
                                                   {"SEQUENCIAL_TITULO_PAGAR", 1}, {"OBSERVACAO", longa}});
    // The second occurrence has no observation; it is the row on which a click must do nothing.
    erp.Insert("KODRU_FIN.HISTORICO_OCORRENCIA", {{"ID_HISTORICO_OCORRENCIA", 2}, {"ID_OCORRENCIA_PAGAR", 1},
                                                   {"SEQUENCIAL_TITULO_PAGAR", 1}});
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        user::SelectPage(d.PageControl1, d.TabOcorrencias);
        ui.ExpectModal<TF_Titulo_Pagar_Ocorrencia>([&](TF_Titulo_Pagar_Ocorrencia& o) {
            EXPECT_EQ(o.Caption(), "Observação");
            EXPECT_EQ(vs::test::RotuloDe(o, o.mObservacao), "Observação");
            // The memo's Text ends its last line with a line break, which is why "\r\n" follows
            // the 250 characters.
            EXPECT_EQ(o.mObservacao->Lines()->Text(), std::string(250, 'x') + "\r\n");
            user::Click(o.B_Sair);
        });
        // Column 6 holds the observation and row 0 is the occurrence with the long text. Only this
        // click has a modal expected for it; the next two must open nothing.
        user::ClickCell(d.DBGridOcorrencia, 0, 6);
        user::ClickCell(d.DBGridOcorrencia, 0, 4);  // another column shows nothing
        user::ClickCell(d.DBGridOcorrencia, 1, 6);  // nor an empty observation
        // Takes the occurrence dataset out of any edit begun by the clicks, so the editor closes
        // from a settled state.
        d.Q_HistoricoOcorrencia->Cancel();
    });
}

TEST_F(HistoricosTitulo, ClosingWithPendingChangesHonoursTheMinimumDaysToTheDueDate) {
    erp.Exec("UPDATE KODRU_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = 10 WHERE CODIGO_EMPRESA = 1");
    // Both titles have the same due date, too close for a minimum of 10 days but far enough for
    // one of 3, so only the rule that applies decides the outcome.
    Titulo(1, "M-1", 100, {{"DATA_VENCIMENTO", EncodeDate(2024, 3, 20)}});
    Titulo(2, "M-2", 100, {{"DATA_VENCIMENTO", EncodeDate(2024, 3, 20)}, {"ORIGEM", "O"}});
    // The item makes title 2 the destination of a conversion, which exempts it from the minimum.
    erp.Insert("KODRU_FIN.ITEM_CONVERSAO_PAGAR", {{"SEQUENCIAL_CONVERSAO", 1}, {"SEQUENCIAL_TITULO_DESTINO", 2}});
    // Opens the title, leaves one change pending and tries to close. With `recusa` the first
    // attempt must be refused; otherwise the first click must close the editor.
    auto fecha = [&](double chave, bool recusa) {
        Altera(chave, [&](TF_Titulo_Pagar_Detalhe& d) {
            d.NO_Update = true;  // no save question: the posted change is still pending when the check runs
            user::Fill(d.DBEdit1, "NOVO");
            // The post only moves the change into the dataset's cache, so it still counts as
            // pending when the form is closed.
            d.MainTable->Post();
            ASSERT_TRUE(d.MainTable->UpdatesPending());
            if (recusa) {
                ui.ExpectMessage("O prazo de vencimento deve ser maior que 10 dias!").Type(mtInformation);
                user::Click(d.B_Sair);
                // A refused close leaves the editor open and brings the document tab forward,
                // where the user can correct the title.
                EXPECT_EQ(d.ModalResult(), mrNone);
                EXPECT_EQ(d.PageControl1->ActivePage(), d.TabDocumento);
                // Dropping the pending change removes the reason for the check, so the second
                // click closes without another message.
                d.MainTable->CancelUpdates();
            }
            user::Click(d.B_Sair);
            // The result set here also tells Altera that the editor is already closed, so it does
            // not click exit again.
            EXPECT_NE(d.ModalResult(), mrNone);
        });
    };
    fecha(1, true);
    fecha(2, false);  // the destination of a conversion
    // A commitment's own minimum replaces the company's.
    erp.Insert("KODRU_FIN.PARAMETROS_EMPENHO", {{"CODIGO_EMPRESA", 1}, {"CODIGO_EMPENHO", 300}, {"DIAS_MINIMO_VENCIMENTO", 3}});
    // Links title 1 to commitment 300 through a cost line; without that line the commitment's
    // minimum of 3 would not concern this title.
    erp.Insert("KODRU_FIN.CUSTO_TITULO_PAGAR", {{"ID_CUSTO_TITULO_PAGAR", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1},
                                                 {"CODIGO_OBJETO_CUSTO", 5}, {"CODIGO_EMPENHO", 300}, {"VALOR", 100}});
    // The same title that was refused with 10 days now closes, because 3 days apply to it.
    fecha(1, false);
}

}  // namespace
