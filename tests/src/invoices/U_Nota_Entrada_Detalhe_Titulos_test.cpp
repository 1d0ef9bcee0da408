// The payable titles of an inbound invoice, driven from the editor's financial tab: freight
// installments with the withheld sum taken off once, one title prepared in the title forms
// (due date, contractual discount), advances linked all or none, receivables compensated,
// and removal that asks before it deletes.

#include "src/invoices/U_Nota_Entrada_Detalhe_Titulos.h"

#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Titulos_Dialogos.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"

using namespace vs::ui;

namespace vs::test {
namespace {

// A plain TEST, since ValoresParcelasFrete needs neither database nor forms. In the first row
// 1000.00 less 100.00 leaves 900.00, so 30% gives 270.00 twice and the last installment takes what
// is left, 360.00. In the fourth row 33.33% of 99.99 is 33.3267, rounded to 33.33, and 99.99 less
// 66.66 leaves 33.33 for the last.
TEST(ValoresParcelasFrete, WithheldSumTakenOffOnceAndTheLastTakesTheCents) {
    struct Caso {
        double saldo, retido;
        std::vector<double> percentuais, esperado;
    } casos[] = {
        {1000.00, 100.00, {30, 30, 40}, {270.00, 270.00, 360.00}},
        {1000.00, 0.00, {30, 30, 40}, {300.00, 300.00, 400.00}},
        {100.00, 0.00, {33.33, 33.33, 33.34}, {33.33, 33.33, 33.34}},
        {100.00, 0.01, {33.33, 33.33, 33.34}, {33.33, 33.33, 33.33}},
        {1000.00, 0.00, {30, 30}, {300.00, 700.00}},  // percentages short of 100: the last takes the rest
        {500.00, 50.00, {100}, {450.00}},
        {1000.00, 0.00, {100, 0}, {1000.00, 0.00}},
    };
    for (const auto& c : casos) {
        std::vector<TParcelaFrete> regra;
        // Installment numbers start at 1 while the vectors start at 0. The term is a constant 30
        // days because the expected values do not depend on it.
        for (size_t i = 0; i < c.percentuais.size(); ++i) regra.push_back({static_cast<int>(i + 1), c.percentuais[i], 30});
        std::vector<double> v = ValoresParcelasFrete(c.saldo, c.retido, regra);
        // An ASSERT, because the loop below indexes both vectors with the same i.
        ASSERT_EQ(v.size(), c.esperado.size());
        double soma = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(v[i], c.esperado[i], 1e-9) << c.saldo << " " << c.retido << " #" << i + 1;
            soma += v[i];
        }
        // The sum is the check that the withheld amount comes off once in total: taken off each of
        // three installments, the first row would add up to 700.00 instead of 900.00.
        EXPECT_NEAR(soma, c.saldo - c.retido, 1e-9);
    }
}

// Fixture for tests that put rows straight into the tables, open the editor on the current invoice
// and then read the tables back. The expectations rest on the invoice Nota stores: number 1234,
// total 1000.00, emission 12/03/2024 and entry 14/03/2024, unless a test overrides a field.
class TitulosNotaEntrada : public NotaEntradaEditorTest {
protected:
    // The base SetUp has to come first: the rows below are written through erp, and the UPDATE
    // statements change rows that must already be there.
    void SetUp() override {
        NotaEntradaEditorTest::SetUp();
        const std::string usuario = UpperCase(erp.User());
        // Company 2 exists and, through the USUARIO_EMPRESA row that follows, is open to the user.
        // The test on company permission relies on this contrast: its company 3 gets no such row
        // and is refused.
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "Velmorra Filial"}, {"UF", "SP"}, {"ID_PAIS", 1}});
        erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", usuario}, {"CODIGO_EMPRESA", 2}});
        erp.Exec("UPDATE KODRU_FIN.INDICE SET CIFRA = 'R$' WHERE CODIGO_INDICE = 1");
        erp.Insert("KODRU_FIN.ESPECIE_TITULO", {{"SEQUENCIAL_ESPECIE_TITULO", 1}, {"CODIGO_ESPECIE", "DUP"}, {"DESCRICAO", "Duplicata"}});
        // The user is granted kind 1 only. A title of another kind, created by another user, is
        // therefore out of reach, which the test on changing such a title depends on.
        erp.Insert("KODRU_FIN.ESPECIE_TITULO_USUARIO", {{"ID_ESPECIE_TITULO", 1}, {"USUARIO", usuario}});
        // There is no WHERE clause, so the default category and freight category 5 both propose
        // title kind 1.
        erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET SEQUENCIAL_ESPECIE_TITULO = 1");
        erp.Insert("KODRU_MAT.PARAMETRO_MATERIAIS", {{"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_ESPECIE_DEFAULT", 1}, {"COMPLEMENTO_TITULO", "-"}});
        erp.Insert("KODRU_FIN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"CODIGO_EMPRESA_LOCAL_TIT_PAGAR", 1}, {"ALTERA_TITULO_PAGAR", 1}});
        erp.Insert("KODRU_RH.FUNCIONARIO", {{"USERNAME", erp.User()}, {"CODIGO_FUNCIONARIO", 7}, {"VISUALIZAR_TITULO_PAGAR", 1}});
        // Withheld income tax, taken off the payable.
        erp.Insert("KODRU_FIS.TIPO_IMPOSTO", {{"CODIGO_TIPO_IMPOSTO", 9}, {"DESCRICAO", "IRRF"}, {"RETENCAO_FONTE", 1}, {"GERA_TITULO_PAGAR", 0}});
        // INSS differs from IRRF above in GERA_TITULO_PAGAR: it is paid through a title of its
        // own, so it must not lower the supplier's title. With 100.00 of tax 9 and 15.00 of tax 10
        // withheld, the title is 900.00 and not 885.00.
        erp.Insert("KODRU_FIS.TIPO_IMPOSTO", {{"CODIGO_TIPO_IMPOSTO", 10}, {"DESCRICAO", "INSS"}, {"RETENCAO_FONTE", 1}, {"GERA_TITULO_PAGAR", 1}});
    }

    // Stores an invoice and returns its key. The stored invoice also becomes the current one,
    // which is the one NoEditor opens, so with two calls the later invoice is edited. Fields in
    // extra win over the defaults.
    double Nota(const Row& extra = {}) { return NotaGravada(Com({{"CODIGO_INDICE", 1}}, extra)); }

    // Adds one withheld tax line to the invoice. The default type 9 is the one that reduces the
    // payable; pass 10 for a tax that generates its own title.
    void Retido(double nota, double valor, int tipo = 9) {
        // The counter is static and goes on from test to test within one process, so the key of a
        // line depends on what ran before. Tests should not expect a particular number.
        static int seq = 500;
        erp.Insert("KODRU_MAT.TRIBUTACAO_ENTRADA", {{"SEQUENCIAL_TRIBUTACAO_ENTRADA", ++seq}, {"SEQUENCIAL_NOTA_ENTRADA", nota},
                                                    {"CODIGO_TIPO_IMPOSTO", tipo}, {"IMPOSTO_CREDITADO", valor}, {"ORIGEM", "M"}});
    }

    // Carrier 7 of supplier 100 with its installment rule.
    void RegraFrete(const std::vector<TParcelaFrete>& parcelas, const std::string& criterio = "T") {
        // The carrier and its rule are one half of the freight case; the other half is an invoice
        // of category 5 with document model 3, which the freight tests store themselves.
        erp.SetConfig({{"UTILIZA_FECHAMENTO_FIN_FRETE", 1}});
        erp.Insert("KODRU_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", 7}, {"RAZAO_SOCIAL", "Rodo Velmorra"}, {"ID_ENTIDADE", 10},
                                                {"ID_TRANSP_PARAMETROS_REGRAS", 70}, {"CRITERIO_APROVACAO_PARCELAS", criterio}});
        // One row per installment, tied to the carrier through rule 70. Nothing here checks that
        // the percentages reach 100, so a test can store a rule that yields an installment of no
        // value.
        for (const auto& p : parcelas)
            erp.Insert("KODRU_VEN.TRANSP_PARAMETROS_PARCELAS", {{"ID_TRANSP_PARAMETROS_REGRAS", 70}, {"NUMERO", p.Numero},
                                                                {"PERCENTUAL", p.Percentual}, {"DIAS_VENCIMENTO", p.DiasVencimento}});
    }

    // Gives the invoice a cost line, the source for the cost lines of the titles generated from
    // it. The static counter keeps the keys distinct between calls.
    void Custo(double nota, double valor) {
        static int id = 900;
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_CUSTO", {{"ID_NOTA_ENTRADA_CUSTO", ++id}, {"SEQUENCIAL_NOTA_ENTRADA", nota},
                                                    {"CODIGO_OBJETO_CUSTO", 5}, {"CODIGO_EMPENHO", 300}, {"VALOR", valor}});
    }

    // Stores a payable directly, without the editor. A nota of 0 writes a null invoice key,
    // meaning a title linked to no invoice, and extra overrides any default. Linked titles also
    // get their VENCIMENTOS_NOTA row without further action by the test, and an advance covers
    // only what the titles stored before it leave open, so the order of calls matters.
    void Titulo(double chave, double nota, double valor, const Row& extra = {}) {
        erp.Insert("KODRU_FIN.TITULO_PAGAR",
                   Com({{"SEQUENCIAL_TITULO_PAGAR", chave}, {"CODIGO_EMPRESA", 1}, {"CODIGO_EMPRESA_LOCAL", 1}, {"CODIGO_FORNECEDOR", 100},
                        {"SEQUENCIAL_ESPECIE_TITULO", 1}, {"CODIGO_INDICE", 1}, {"NUMERO_TITULO", "T" + std::to_string(int(chave))},
                        {"DATA_EMISSAO", Variant(EncodeDate(2024, 3, 14))}, {"DATA_VENCIMENTO", Variant(EncodeDate(2024, 4, 14))},
                        {"VALOR", valor}, {"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", nota == 0 ? Variant::Null() : Variant(nota)},
                        {"USUARIO_CRIACAO", erp.User()}},
                       extra));
    }

    // Runs `acao` in the editor opened on the current invoice, then leaves it.
    void NoEditor(std::function<void(TF_Nota_Entrada_Detalhe_Novo&)> acao) {
        // The handler is registered before the editor opens, because AlteraRegistro is modal and
        // does not return until the editor closes. The lambda runs inside that call, so capturing
        // locals by reference is fine.
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
            user::SelectPage(d.PageControl1, d.TabSheetCusto);
            acao(d);
            // The editor is left by its save button, so what a test reads after NoEditor returns
            // is the state after saving, and not just what the form was showing.
            user::Click(d.B_Grava);
        });
        // Opens the record Q_Nota_Entrada stands on; a test that wants another invoice has to make
        // it current first.
        f->AlteraRegistro(Q_Nota_Entrada);
    }

    // The tests address columns by position: 0 value, 1 due date, 2 title number, 3 approval, 4
    // origin, 5 local company, 6 title kind, 7 bank number. Ordering by due date makes row i the
    // installment i + 1 when terms rise with the number. A new column belongs at the end, or the
    // indexes shift.
    std::vector<std::vector<Variant>> Titulos(double nota) {
        std::vector<std::vector<Variant>> r;
        auto q = erp.Rows("SELECT VALOR, DATA_VENCIMENTO, NUMERO_TITULO, SITUACAO_APROVACAO, ORIGEM, CODIGO_EMPRESA_LOCAL, "
                           "SEQUENCIAL_ESPECIE_TITULO, NUMERO_TITULO_BANCO FROM KODRU_FIN.TITULO_PAGAR "
                           "WHERE SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY DATA_VENCIMENTO",
                           {{"N", Variant(nota)}});
        return q;
    }
    // Generates the title of the current invoice in the editor, taking the offered receivables
    // into `dialogo`; `depois` runs in the editor once the generation is over.
    void NaCompensacao(std::function<void(TF_Nota_Entrada_Detalhe_Titulos_Compensacao&)> dialogo,
                       std::function<void(TF_Nota_Entrada_Detalhe_Novo&)> depois = {}) {
        // The question and the dialog are both expected before the click, since the click runs
        // through them and returns only when they are over. The dialogo callback has to close the
        // compensation dialog itself, for example with B_Sair.
        NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
            // The button is switched on by hand here and in the other generation tests, so they
            // show what a click does and say nothing about when the editor itself enables it.
            d.b_add_vencimento->SetEnabled(true);
            ui.ExpectMessage("Existem Títulos a Receber abertos a compensar. Deseja utiliza-los?").Answer(mrYes);
            ui.ExpectModal<TF_Nota_Entrada_Detalhe_Titulos_Compensacao>(dialogo);
            user::Click(d.b_add_vencimento);
            // An empty std::function would throw if called, hence the test before the call; depois
            // defaults to empty.
            if (depois) depois(d);
        });
    }
    // Runs a counting query for one invoice. The SQL must name the parameter :N, as that is the
    // only one bound.
    int Conta(const std::string& sql, double nota) { return erp.Value(sql, {{"N", Variant(nota)}}).AsInteger(); }
};


// ---------------------------------------------------------------- freight installments

TEST_F(TitulosNotaEntrada, FreightInstallmentsTakeTheWithheldSumOnceWithTheRemainderOnTheLast) {
    // Criterion S goes with the expectation further down that installment 1 is approved and the
    // other two are not.
    RegraFrete({{1, 30, 30}, {2, 30, 60}, {3, 40, 90}}, "S");
    // Category 5 together with model 3 makes this a freight invoice, so the click below splits it
    // by the carrier's rule instead of opening the title form.
    double k = Nota({{"SEQUENCIAL_CATEGORIA_ENTRADA", 5}, {"ID_MODELO_DOCUMENTO_EFD", 3}});
    Retido(k, 100.00);
    Custo(k, 1000.00);
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        d.b_add_vencimento->SetEnabled(true);
        // No dialog is expected: the three installments are written directly, and a title form
        // showing up here would fail the test.
        user::Click(d.b_add_vencimento);
        EXPECT_EQ(d.Q_Titulo_Pagar->RecordCount(), 3);
    });
    auto t = Titulos(k);
    ASSERT_EQ(t.size(), 3u);
    const double valores[] = {270.00, 270.00, 360.00};
    // Terms are counted from the entry date, 14/03, and not from the emission on 12/03: 30 days
    // give 13/04, 60 give 13/05 and 90 give 12/06.
    const TDateTime vencimentos[] = {EncodeDate(2024, 4, 13), EncodeDate(2024, 5, 13), EncodeDate(2024, 6, 12)};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(t[i][0].AsFloat(), valores[i]);
        EXPECT_DOUBLE_EQ(t[i][1].AsFloat(), vencimentos[i]);
        EXPECT_EQ(t[i][2].AsString(), "1234-" + std::to_string(i + 1));
        EXPECT_EQ(t[i][3].AsString(), i == 0 ? "A" : "N");  // only the first of a multi-installment rule is approved
        EXPECT_EQ(t[i][4].AsString(), "M");
        EXPECT_EQ(t[i][5].AsInteger(), 1);
        // Generated titles carry a dot as bank number, unlike a row inserted straight into the
        // list, which takes the invoice number.
        EXPECT_EQ(t[i][7].AsString(), ".");
    }
    // Each installment's cost line follows its value; the invoice is covered by 900.00.
    EXPECT_DOUBLE_EQ(erp.Value("SELECT SUM(C.VALOR) FROM KODRU_FIN.CUSTO_TITULO_PAGAR C, KODRU_FIN.TITULO_PAGAR T WHERE "
                               "T.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR AND T.SEQUENCIAL_NOTA_ENTRADA = :N",
                               {{"N", Variant(k)}}).AsFloat(),
                     900.00);
    // The invoice's own schedule must agree with the titles: 270.00 + 270.00 + 360.00 is 900.00,
    // the total net of the withheld 100.00.
    EXPECT_DOUBLE_EQ(erp.Value("SELECT SUM(VALOR_PAGO) FROM KODRU_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                               {{"N", Variant(k)}}).AsFloat(),
                     900.00);
}

TEST_F(TitulosNotaEntrada, AFreightInstallmentOfNoValueIsRefusedAndNothingIsWritten) {
    // The first installment takes 100% of 1000.00, so the remainder left for the second is 0.00.
    // That one empty installment is enough to refuse the whole set.
    RegraFrete({{1, 100, 30}, {2, 0, 60}});
    double k = Nota({{"SEQUENCIAL_CATEGORIA_ENTRADA", 5}, {"ID_MODELO_DOCUMENTO_EFD", 3}});
    Custo(k, 1000.00);
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        d.b_add_vencimento->SetEnabled(true);
        ui.ExpectMessage("Atenção! Não é possível gerar as parcelas do frete, pois a parcela 2 ficaria com valor igual ou inferior a "
                         "zero (0,00)!")
            .Type(mtWarning);
        user::Click(d.b_add_vencimento);
    });
    // The first installment would have had a good value of 1000.00, yet it is not stored either:
    // the values are checked before anything is written.
    EXPECT_TRUE(Titulos(k).empty());
}

TEST_F(TitulosNotaEntrada, RemovingAFreightInstallmentAsksAndRemovesTheConfirmedSetOnly) {
    RegraFrete({{1, 50, 30}, {2, 50, 60}});
    double k = Nota({{"SEQUENCIAL_CATEGORIA_ENTRADA", 5}, {"ID_MODELO_DOCUMENTO_EFD", 3}});
    // The titles are stored by hand, not generated. They count as freight installments because of
    // the invoice they belong to, so the removal treats them as a set.
    Titulo(41, k, 400);
    Titulo(42, k, 400, {{"DATA_VENCIMENTO", Variant(EncodeDate(2024, 5, 14))}});
    // 400.00 + 400.00 + 200.00 covers the invoice. The advance is counted among the 3 in the
    // question, but confirming only unlinks it, since the payment it stands for has already been
    // made.
    Titulo(43, k, 200, {{"ORIGEM", "A"}, {"DATA_BAIXA", Variant(EncodeDate(2024, 3, 1))}});  // an advance covering the rest
    Titulo(44, 0, 100);  // another invoice's business
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // The row chosen makes no difference to the outcome: the removal works on the set, and the
        // button only needs a current title.
        d.Q_Titulo_Pagar->First();
        d.b_exclui_vencimento->SetEnabled(true);
        ui.ExpectMessage("Os títulos desta nota são parcelas de frete e só podem ser excluídos em conjunto.\r"
                         "Deseja excluir as 3 parcelas da Nota (os adiantamentos serão desvinculados)?")
            .Answer(mrNo);
        // Answering no must leave the three rows and the button as they were, so the user can try
        // again at once.
        user::Click(d.b_exclui_vencimento);
        EXPECT_EQ(d.Q_Titulo_Pagar->RecordCount(), 3);
        EXPECT_TRUE(d.b_exclui_vencimento->Enabled());
        // Containing matches part of the text, so only the first sentence is compared this time;
        // the full wording was checked above.
        ui.ExpectMessage("Os títulos desta nota são parcelas de frete e só podem ser excluídos em conjunto.").Containing().Answer(mrYes);
        user::Click(d.b_exclui_vencimento);
        EXPECT_EQ(d.Q_Titulo_Pagar->RecordCount(), 0);
        EXPECT_FALSE(d.b_exclui_vencimento->Enabled());
    });
    // Three outcomes are told apart: installments 41 and 42 are deleted, advance 43 remains
    // without an invoice, and title 44, which never belonged to this invoice, is untouched.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR IN (41, 42)").AsInteger(), 0);
    EXPECT_TRUE(erp.Value("SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 43").IsNull());
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_NOTA_ENTRADA = :N", k), 0);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 44").AsInteger(), 1);
}

// ---------------------------------------------------------------- one title in the title forms

TEST_F(TitulosNotaEntrada, OneTitleTakesTheBalanceLessWithheldAndTheLaterOfMinimumDaysAndProposal) {
    // The minimum term gives 14/03 + 10 days = 24/03. The later of this and the proposal is taken,
    // so the test would also fail if the minimum replaced the proposal.
    erp.Exec("UPDATE KODRU_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = 10 WHERE CODIGO_EMPRESA = 1");
    // The purchase order's payment form proposes emission (12/03) + 28 days = 09/04, later
    // than entry (14/03) + 10 days.
    erp.Insert("KODRU_MAT.FORMA_PAGAMENTO", {{"CODIGO_FORMA_PAGAMENTO", 1}, {"DESCRICAO", "28 dias"}, {"DIAS", 28}});
    // The proposal is reached in steps: the invoice is delivered against order 2024/15, the order
    // belongs to purchase process 2024/3, and that process has a payment row for supplier 100.
    erp.Insert("KODRU_MAT.ORDEM_COMPRA", {{"CODIGO_EMPRESA", 1}, {"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", 15},
                                          {"CODIGO_FORNECEDOR", 100}, {"ANO_PROCESSO_COMPRA", 2024}, {"NUMERO_PROCESSO_COMPRA", 3}});
    erp.Insert("KODRU_MAT.PAGAMENTO_COMPRA", {{"ANO_PROCESSO_COMPRA", 2024}, {"NUMERO_PROCESSO_COMPRA", 3}, {"CODIGO_FORNECEDOR", 100},
                                              {"CODIGO_FORMA_PAGAMENTO", 1}, {"DATA_VENCIMENTO", Variant(EncodeDate(2024, 4, 9))}});
    double k = Nota();
    erp.Insert("KODRU_MAT.ORDEM_COMPRA_ENTREGUE", {{"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_EMPRESA", 1}, {"ANO_ORDEM_COMPRA", 2024},
                                                   {"NUMERO_ORDEM_COMPRA", 15}});
    Retido(k, 100.00);
    // Tax 10 needs both its GERA_TITULO_PAGAR flag and the TIPO_IMPOSTO_TITULO row for company 1
    // that follows; the expected 900.00 shows that only the 100.00 came off.
    Retido(k, 15.00, 10);  // generates its own title: not taken off
    erp.Insert("KODRU_FIS.TIPO_IMPOSTO_TITULO", {{"CODIGO_TIPO_IMPOSTO", 10}, {"CODIGO_EMPRESA", 1}});
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        d.b_add_vencimento->SetEnabled(true);
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& t) {
            // F_Titulo_Pagar is a global that holds the title form only while this work goes on,
            // so it may be read inside the handler, but is null again once the click returns.
            TQuery* q = F_Titulo_Pagar->Q_TituloPagar;
            // The title is still being inserted: nothing is stored until the user saves. With
            // INSERE_TITULO_AUTOMATICO_NF set, the tests further down find it stored and in edit
            // state instead.
            EXPECT_EQ(q->State(), dsInsert);
            EXPECT_DOUBLE_EQ(q->FieldByName("VALOR")->AsFloat(), 900.00);
            EXPECT_DOUBLE_EQ(q->FieldByName("DATA_VENCIMENTO")->AsFloat(), EncodeDate(2024, 4, 9));
            EXPECT_DOUBLE_EQ(q->FieldByName("DATA_VENCIMENTO_ORIGINAL")->AsFloat(), EncodeDate(2024, 4, 9));
            // The title's emission date is the invoice's entry date, 14/03, although the due date
            // proposal was counted from the invoice's emission on 12/03.
            EXPECT_DOUBLE_EQ(q->FieldByName("DATA_EMISSAO")->AsFloat(), EncodeDate(2024, 3, 14));
            EXPECT_EQ(q->FieldByName("NUMERO_TITULO")->AsString(), "1234-1");
            EXPECT_EQ(q->FieldByName("NUMERO_TITULO_BANCO")->AsString(), ".");
            EXPECT_EQ(q->FieldByName("ORIGEM")->AsString(), "M");
            EXPECT_DOUBLE_EQ(q->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat(), k);
            EXPECT_EQ(q->FieldByName("CODIGO_FORNECEDOR")->AsInteger(), 100);
            EXPECT_TRUE(t.AtivaOuDesativa);
            EXPECT_FALSE(t.B_Novo->Visible());
            // "S" tells that a due date was proposed and must be kept. When there is no proposal
            // the value is empty and the title form clears the date.
            EXPECT_EQ(d.Titulos->InsereDataVencimentoTitulo, "S");
            EXPECT_EQ(d.Titulos->flag, "Adiciona");
            user::Click(t.B_Grava);
        });
        user::Click(d.b_add_vencimento);
        EXPECT_EQ(d.Q_Titulo_Pagar->RecordCount(), 1);
        EXPECT_EQ(F_Titulo_Pagar, nullptr);
    });
    auto t = Titulos(k);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_DOUBLE_EQ(t[0][0].AsFloat(), 900.00);
    EXPECT_DOUBLE_EQ(t[0][1].AsFloat(), EncodeDate(2024, 4, 9));
}

TEST_F(TitulosNotaEntrada, AReturnBulletinsSalesOrderProposesItsConditionsFirstInstallment) {
    erp.Insert("KODRU_VEN.CONDICAO_PAGAMENTO", {{"CODIGO_CONDICAO_PAGAMENTO", 4}, {"DESCRICAO", "20/40"}});
    // The 40 day installment is stored first on purpose of the check: taking the first row found
    // would give 21/04, whereas the shortest term gives 12/03 + 20 days = 01/04.
    for (auto [n, dias] : {std::pair{2, 40}, {1, 20}})
        erp.Insert("KODRU_VEN.PARCELA_CONDICAO", {{"CODIGO_CONDICAO_PAGAMENTO", 4}, {"NUMERO_PARCELA", n}, {"QUANTIDADE_DIAS", dias}});
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 8}, {"CODIGO_CONDICAO_PAGAMENTO", 4}});
    double k = Nota();
    // The return bulletin is the only link between this invoice and sales order 8, whose payment
    // condition supplies the term.
    erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", 3}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"OPERACAO", "D"},
                                                    {"SEQUENCIAL_PEDIDO", 8}});
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        d.b_add_vencimento->SetEnabled(true);
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& t) {
            TQuery* q = F_Titulo_Pagar->Q_TituloPagar;
            // emission 12/03 + the condition's shortest term of 20 days
            EXPECT_DOUBLE_EQ(q->FieldByName("DATA_VENCIMENTO")->AsFloat(), EncodeDate(2024, 4, 1));
            EXPECT_EQ(d.Titulos->InsereDataVencimentoTitulo, "S");
            // The question is expected before the click that raises it. The title is still an
            // unsaved insert, so answering no discards it and the invoice ends with no title.
            ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
            user::Click(t.B_Sair);
        });
        user::Click(d.b_add_vencimento);
    });
    EXPECT_TRUE(Titulos(k).empty());
}

TEST_F(TitulosNotaEntrada, WithoutAProposalTheDueDatesAreLeftToTheUserAndTheContractualDiscountApplies) {
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET GERA_DESC_TIT_ACORDO_COMERCIAL = 1 WHERE CODIGO_EMPRESA = 1");
    double k = Nota();
    // This bulletin names no order, so no payment condition can be reached and no due date
    // proposed. The discount is found another way, through the bulletin's items.
    erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", 3}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"OPERACAO", "D"}});
    // The two items carry 2.5 and 1.5, and the title is expected to carry 2.5: the percentages are
    // neither added up (4.0) nor averaged (2.0).
    erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 31}, {"SEQUENCIAL_PEDIDO", 8}, {"DESCONTO_CONTRATUAL", 2.5}});
    erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 32}, {"SEQUENCIAL_PEDIDO", 8}, {"DESCONTO_CONTRATUAL", 1.5}});
    for (int i : {31, 32}) erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM", {{"ID_BOLETIM_OCORRENCIA_DEV", 3}, {"SEQUENCIAL_ITEM_PEDIDO", i}});
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        d.b_add_vencimento->SetEnabled(true);
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& t) {
            TQuery* q = F_Titulo_Pagar->Q_TituloPagar;
            EXPECT_DOUBLE_EQ(q->FieldByName("VALOR")->AsFloat(), 1000.00);
            EXPECT_TRUE(q->FieldByName("DATA_VENCIMENTO")->IsNull());  // cleared by the title form for the user to type
            EXPECT_DOUBLE_EQ(q->FieldByName("DESCONTO")->AsFloat(), 2.5);
            EXPECT_EQ(q->FieldByName("DESC_TIPO_DESCONTO")->AsString(), "%");
            // Only a lower bound is checked for the discount date: not before the title's emission
            // on 14/03.
            EXPECT_GE(q->FieldByName("DATA_DESCONTO")->AsFloat(), EncodeDate(2024, 3, 14));
            EXPECT_EQ(d.Titulos->InsereDataVencimentoTitulo, "");
            ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
            user::Click(t.B_Sair);
        });
        user::Click(d.b_add_vencimento);
        EXPECT_EQ(d.Q_Titulo_Pagar->RecordCount(), 0);  // abandoned in the title form
    });
    EXPECT_TRUE(Titulos(k).empty());
}

TEST_F(TitulosNotaEntrada, NothingIsMadeWhenTheInvoiceIsCoveredOrTotalsZero) {
    double k = Nota();
    // One title of 1000.00 already covers the invoice, so there is no balance left to make a title
    // for.
    Titulo(51, k, 1000);
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        d.b_add_vencimento->SetEnabled(true);
        user::Click(d.b_add_vencimento);  // balance 0: no title, no message
        EXPECT_EQ(d.Q_Titulo_Pagar->RecordCount(), 1);
    });
    // The second invoice becomes the current one, and the next NoEditor opens it; its key is not
    // needed. Here the total itself is zero, which earns a warning, while a covered invoice is
    // passed over in silence.
    double z = Nota({{"VALOR_TOTAL", 0.0}, {"NOTA_ENTRADA", 99}});
    (void)z;
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        d.b_add_vencimento->SetEnabled(true);
        ui.ExpectMessage("Atenção! Não é possível adicionar título, pois o valor total da nota é igual a zero!").Type(mtWarning);
        user::Click(d.b_add_vencimento);
    });
}

// ---------------------------------------------------------------- advances and compensation

TEST_F(TitulosNotaEntrada, AdvancesAreLinkedAllOrNoneAndReduceTheBalance) {
    // With this setting the new title is stored before the title form opens. That is why the form
    // is found in edit state below, and why leaving it without saving still keeps the title.
    erp.SetConfig({{"INSERE_TITULO_AUTOMATICO_NF", 1}});
    double k = Nota();
    // A settlement date in DATA_BAIXA marks an advance as liquidated. Advance 61 has one and 62
    // has none, and that is the difference the dialog tests before linking.
    Titulo(61, 0, 300, {{"ORIGEM", "A"}, {"DATA_BAIXA", Variant(EncodeDate(2024, 3, 1))}, {"NUMERO_TITULO", "AD-1"}});
    Titulo(62, 0, 200, {{"ORIGEM", "A"}, {"NUMERO_TITULO", "AD-2"}});  // not liquidated
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        d.b_add_vencimento->SetEnabled(true);
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento>([&](TF_Nota_Entrada_Detalhe_Titulo_Adiantamento& a) {
            TQuery* q = a.Q_Titulo_Adiantamento;
            EXPECT_EQ(q->RecordCount(), 2);
            ui.ExpectMessage("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !").Type(mtError);
            user::Click(a.SpeedButton1);
            // Both advances are selected, and 62 cannot be linked. The count after the click shows
            // that 61 was not linked either: the selection is checked as a whole before the first
            // write.
            a.DBGrid1->SelectedRows()->SelectAll();
            ui.ExpectMessage("O adiantamento não está liquidado! Efetue a liquidação deste título (AD-2) para poder inclui-lo nos "
                             "Vencimentos desta Nota!")
                .Type(mtError);
            user::Click(a.SpeedButton1);
            EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :N", k), 0);
            a.DBGrid1->SelectedRows()->Clear();
            // Selection works on the current row, so the cursor has to be moved to advance 61
            // before it is marked. The ASSERT keeps the test from marking the wrong row.
            ASSERT_TRUE(q->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(61)));
            a.DBGrid1->SelectedRows()->SetCurrentRowSelected(true);
            user::Click(a.SpeedButton1);
            EXPECT_EQ(q->RecordCount(), 1);  // the advance is used up
            EXPECT_EQ(d.Q_Titulo_Pagar->RecordCount(), 1);
            // The title form comes after this dialog's own messages.
            ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& t) {
                EXPECT_EQ(F_Titulo_Pagar->Q_TituloPagar->State(), dsEdit);
                // The advance comes off first: 1000.00 less 300.00 leaves 700.00 for the new
                // title. Leaving the form then gives two rows in the list, the advance and this
                // title.
                EXPECT_DOUBLE_EQ(F_Titulo_Pagar->Q_TituloPagar->FieldByName("VALOR")->AsFloat(), 700.00);
                ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);  // stored already
                user::Click(t.B_Sair);
            });
            user::Click(a.B_Sair);
        });
        user::Click(d.b_add_vencimento);
        EXPECT_EQ(d.Q_Titulo_Pagar->RecordCount(), 2);
        EXPECT_DOUBLE_EQ(d.Q_Titulo_Pagar->FieldByName("VALOR_TOTAL")->AsFloat(), 1000.00);
    });
    EXPECT_DOUBLE_EQ(erp.Value("SELECT VALOR_PAGO FROM KODRU_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = 61").AsFloat(), 300.00);
    // Advance 62 was only refused, so it must remain free for a later invoice.
    EXPECT_TRUE(erp.Value("SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 62").IsNull());
}

TEST_F(TitulosNotaEntrada, ReceivablesChosenForCompensationAreCarriedByTheNewTitle) {
    erp.SetConfig({{"INSERE_TITULO_AUTOMATICO_NF", 1}});
    erp.Exec("UPDATE KODRU_FIN.PARAMETROS SET UTILIZA_COMPENSACAO_FINANCEIRA = 1 WHERE CODIGO_EMPRESA = 1");
    // The invoice's party as client: 150.00 open of one receivable, another fully received.
    erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 71}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 100},
                                            {"NUMERO_TITULO", "R-71"}, {"VALOR", 200.0}, {"CODIGO_INDICE", 1},
                                            {"DATA_VENCIMENTO", Variant(EncodeDate(2024, 4, 1))}});
    // Receivable 71 has 200.00 less 50.00 received, so 150.00 open. Receivable 72 is received in
    // full, its 80.00 leave nothing open, and it must not be offered.
    erp.Insert("KODRU_FIN.RECEBIMENTO_FATURA", {{"ID_RECEBIMENTO_FATURA", 1}, {"SEQUENCIAL_TITULO_RECEBER", 71}, {"VALOR_LIQUIDO", 50.0}});
    erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 72}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 100},
                                            {"VALOR", 80.0}, {"CODIGO_INDICE", 1}});
    erp.Insert("KODRU_FIN.RECEBIMENTO_FATURA", {{"ID_RECEBIMENTO_FATURA", 2}, {"SEQUENCIAL_TITULO_RECEBER", 72}, {"VALOR_LIQUIDO", 80.0}});
    double k = Nota();
    // Filled inside the title form handler and used after the editor closes, to check that the
    // compensation points at the title made in between. The ASSERT_NE further down catches a
    // handler that never ran.
    double chave = 0;
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        d.b_add_vencimento->SetEnabled(true);
        ui.ExpectMessage("Existem Títulos a Receber abertos a compensar. Deseja utiliza-los?").Type(mtConfirmation).Answer(mrYes);
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Titulos_Compensacao>([&](TF_Nota_Entrada_Detalhe_Titulos_Compensacao& c) {
            EXPECT_EQ(c.Caption(), "Adicionar Títulos a Receber");
            EXPECT_EQ(c.Q_Titulo_Compensacao->RecordCount(), 1);
            EXPECT_DOUBLE_EQ(c.TotalSelecionavel(), 150.00);
            ui.ExpectMessage("Não há Títulos selecionados!").Type(mtWarning);
            // With nothing selected the dialog warns and stays open, so the test can go on to
            // select and add within the same dialog.
            user::Click(c.btnAdiciona);
            user::Click(c.b_InverterSelecao);
            EXPECT_EQ(c.QuantidadeSelecionados(), 1);
            ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& t) {
                // The key is read here because the form is gone after the click returns. It is
                // available while the form is open, since the title was stored beforehand.
                chave = F_Titulo_Pagar->Q_TituloPagar->FieldByName("SEQUENCIAL_TITULO_PAGAR")->AsFloat();
                ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
                user::Click(t.B_Sair);
            });
            user::Click(c.btnAdiciona);
        });
        user::Click(d.b_add_vencimento);
        EXPECT_TRUE(d.Titulos->InseriuCompensacao);
        // The list is reopened to read the stored compensation. Choosing the receivable does not
        // receive it, so 150.00 is still open.
        d.Titulos->Reabre(d.Q_Titulo_Compensacao);
        EXPECT_EQ(d.Q_Titulo_Compensacao->RecordCount(), 1);
        EXPECT_DOUBLE_EQ(d.Q_Titulo_Compensacao->FieldByName("VALOR_ABERTO")->AsFloat(), 150.00);
    });
    ASSERT_NE(chave, 0);
    auto c = erp.Rows("SELECT SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_TITULO_PAGAR, ID_NOTA_ENTRADA_COMPENSACAO FROM "
                      "KODRU_MAT.NOTA_ENTRADA_COMPENSACAO WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                      {{"N", Variant(k)}});
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0][0].AsInteger(), 71);
    EXPECT_DOUBLE_EQ(c[0][1].AsFloat(), chave);
    EXPECT_FALSE(c[0][2].IsNull());
}

TEST_F(TitulosNotaEntrada, CancellingTheCompensationAddsNothing) {
    erp.Exec("UPDATE KODRU_FIN.PARAMETROS SET UTILIZA_COMPENSACAO_FINANCEIRA = 1 WHERE CODIGO_EMPRESA = 1");
    erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 71}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 100},
                                            {"VALOR", 200.0}, {"CODIGO_INDICE", 1}});
    double k = Nota();
    // The invoice is already covered, so after the dialog is left there is no balance and no title
    // form appears. Without this title the test would have to handle that form as well.
    Titulo(51, k, 1000);
    NaCompensacao(
        [&](TF_Nota_Entrada_Detalhe_Titulos_Compensacao& c) {
            // Rows are marked before leaving to show that a mark alone commits nothing; only the
            // add button writes compensation rows.
            user::Click(c.b_MarcarTodos);
            user::Click(c.B_Sair);
            EXPECT_FALSE(c.InseriuCompensacao);
        },
        [](TF_Nota_Entrada_Detalhe_Novo& d) { EXPECT_FALSE(d.Titulos->InseriuCompensacao); });
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_COMPENSACAO WHERE SEQUENCIAL_NOTA_ENTRADA = :N", k), 0);
}

TEST_F(TitulosNotaEntrada, TheCompensationCheckBoxTurnsOneRowOverAtOnceAndTheFooterSumsTheOpenValues) {
    erp.Exec("UPDATE KODRU_FIN.PARAMETROS SET UTILIZA_COMPENSACAO_FINANCEIRA = 1 WHERE CODIGO_EMPRESA = 1");
    // Each entry is key, value, amount received and month of the due date. The months put 71
    // before 73 in the grid, and 72, fully received, drops out between them.
    const std::tuple<int, double, double, int> receber[] = {{71, 200.00, 50.00, 1}, {72, 80.00, 80.00, 2}, {73, 80.25, 0, 3}};
    for (const auto& [chave, valor, recebido, mes] : receber) {
        erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", chave}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 100},
                                                {"VALOR", valor}, {"CODIGO_INDICE", 1}, {"DATA_VENCIMENTO", Variant(EncodeDate(2024, mes, 1))}});
        if (recebido > 0)
            erp.Insert("KODRU_FIN.RECEBIMENTO_FATURA",
                       {{"ID_RECEBIMENTO_FATURA", chave}, {"SEQUENCIAL_TITULO_RECEBER", chave}, {"VALOR_LIQUIDO", recebido}});
    }
    double k = Nota();
    Titulo(51, k, 1000);
    NaCompensacao([&](TF_Nota_Entrada_Detalhe_Titulos_Compensacao& c) {
        TDBGrid* g = c.view_Titulo;
        TQuery* q = c.Q_Titulo_Compensacao;
        ASSERT_EQ(g->RowCount(), 2);  // the received one is not offered
        EXPECT_EQ(g->Columns()->Items(0)->FieldName(), "SELECIONADO");
        // 150.00 + 80.25, the whole open value of what is offered.
        EXPECT_DOUBLE_EQ(c.SomaRodape.AsFloat(), 230.25);
        EXPECT_EQ(nota_entrada_detalhe::TextoRodape(c.SomaRodape), "230,25");
        // The last column holds a value and is not the check box, so a click there must change no
        // mark.
        const int valor = g->Columns()->Count() - 1;
        // The marks build up from click to click, starting at "00": the second row gives "01", the
        // first "11", the second again "10". The click on the value column leaves "10", and the
        // last one on the first row gives "00".
        struct Clique {
            int linha, coluna;
            const char* marcas;  // SELECIONADO of rows 71 and 73 after the click
        } cliques[] = {{1, 0, "01"}, {0, 0, "11"}, {1, 0, "10"}, {0, valor, "10"}, {0, 0, "00"}};
        for (const auto& x : cliques) {
            user::ClickCell(g, x.linha, x.coluna);
            EXPECT_EQ(q->State(), dsBrowse);  // posted at once
            EXPECT_EQ(g->CellText(0, 0) + g->CellText(1, 0), x.marcas) << x.linha << "," << x.coluna;
            // The footer adds up what is offered and not what is marked, so it stays at 230.25
            // throughout.
            EXPECT_DOUBLE_EQ(c.SomaRodape.AsFloat(), 230.25);
        }
        EXPECT_EQ(q->FieldByName("SEQUENCIAL_TITULO_RECEBER")->AsInteger(), 71);  // the clicked row is current
        ui.ExpectMessage("Não há Títulos selecionados!").Type(mtWarning);
        // After the clicks no row is marked, though row 71 is current. The warning shows that the
        // add button goes by the marks and not by the current row.
        user::Click(c.btnAdiciona);
        user::ClickCell(g, 1, 0);
        EXPECT_EQ(c.QuantidadeSelecionados(), 1);
        user::Click(c.B_Sair);
    });
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_COMPENSACAO WHERE SEQUENCIAL_NOTA_ENTRADA = :N", k), 0);
}

// ---------------------------------------------------------------- removal and change

TEST_F(TitulosNotaEntrada, RemovingATitleAsksAndGivesTheTaxDatesTheRemovedTitlesCompany) {
    double k = Nota();
    // The tax title is 83, known by its SEQUENCIAL_TRIBUTACAO_ENTRADA. It shares company 2 with
    // title 81, the one to be removed, while 82 belongs to company 1.
    Titulo(81, k, 600, {{"CODIGO_EMPRESA", 2}, {"DATA_VENCIMENTO", Variant(EncodeDate(2024, 4, 10))}});
    Titulo(82, k, 300, {{"DATA_VENCIMENTO", Variant(EncodeDate(2024, 5, 10))}});
    Titulo(83, k, 100, {{"CODIGO_EMPRESA", 2}, {"SEQUENCIAL_TRIBUTACAO_ENTRADA", 501}, {"DATA_VENCIMENTO", Variant(EncodeDate(2024, 4, 20))}});
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        ASSERT_TRUE(d.Q_Titulo_Pagar->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(83)));
        EXPECT_FALSE(d.b_exclui_vencimento->Enabled());  // a tax title is changed, never removed here
        EXPECT_TRUE(d.b_modifica_vencimento->Enabled());
        ASSERT_TRUE(d.Q_Titulo_Pagar->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(81)));
        EXPECT_TRUE(d.b_exclui_vencimento->Enabled());
        ui.ExpectMessage("Deseja excluir registro?").Answer(mrNo);
        user::Click(d.b_exclui_vencimento);
        EXPECT_EQ(d.Q_Titulo_Pagar->RecordCount(), 3);
        // Not removed, but the tax dates are recomputed all the same: company 2's tax title falls
        // due with the earliest title (10/04).
        EXPECT_DOUBLE_EQ(erp.Value("SELECT DATA_VENCIMENTO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 83").AsFloat(),
                         EncodeDate(2024, 4, 10));
        // The button acts on the current row, so title 81 is located again after the first attempt
        // rather than counted on to be current still.
        ASSERT_TRUE(d.Q_Titulo_Pagar->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(81)));
        ui.ExpectMessage("Deseja excluir registro?").Answer(mrYes);
        user::Click(d.b_exclui_vencimento);
        // Title 82 is now the earliest, although it is of company 1, so the date is not looked for
        // within one company. The tax title's own 10/04 does not count either, or it could never
        // move on to 10/05.
        EXPECT_EQ(d.Q_Titulo_Pagar->RecordCount(), 2);
    });
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 81").AsInteger(), 0);
    // The tax title of company 2 falls due with the earliest title left (10/05).
    EXPECT_DOUBLE_EQ(erp.Value("SELECT DATA_VENCIMENTO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 83").AsFloat(),
                     EncodeDate(2024, 5, 10));
}

// A removal the database refuses is rolled back, and the tax titles' dates are recomputed all
// the same before the error goes on.
TEST_F(TitulosNotaEntrada, ARemovalThatFailsStillRecomputesTheTaxDates) {
    double k = Nota();
    Titulo(81, k, 600, {{"DATA_VENCIMENTO", Variant(EncodeDate(2024, 4, 10))}});
    Titulo(83, k, 100, {{"SEQUENCIAL_TRIBUTACAO_ENTRADA", 501}, {"DATA_VENCIMENTO", Variant(EncodeDate(2024, 4, 20))}});
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // Pointing the delete at a table that does not exist makes the database refuse it. The key
        // parameter is kept, so the statement fails in the database and not when its parameters
        // are filled.
        d.Titulos->Upd_Titulo_Pagar->DeleteSQL.SetText("DELETE FROM KODRU_FIN.TABELA_QUE_NAO_EXISTE WHERE X = :OLD_SEQUENCIAL_TITULO_PAGAR");
        ASSERT_TRUE(d.Q_Titulo_Pagar->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(81)));
        ui.ExpectMessage("Deseja excluir registro?").Answer(mrYes);
        // The handler is called directly, and the exception has to come out of it. Swallowing the
        // error would let the user believe that the title was gone.
        EXPECT_THROW(d.Titulos->b_exclui_vencimentoClick(), std::exception);
        EXPECT_EQ(d.Q_Titulo_Pagar->RecordCount(), 2);
        EXPECT_TRUE(d.b_exclui_vencimento->Enabled());
    });
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 81").AsInteger(), 1);
    // Title 83 moved from 20/04 to 10/04, the date of title 81, which is still there because its
    // removal was rolled back.
    EXPECT_DOUBLE_EQ(erp.Value("SELECT DATA_VENCIMENTO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 83").AsFloat(),
                     EncodeDate(2024, 4, 10));
}

TEST_F(TitulosNotaEntrada, TheValorFooterSumsWhatEachTitleCoversOfTheInvoice) {
    double k = Nota();
    // The two titles make 900.35, which leaves 99.65 of the 1000.00 for the advance stored after
    // them.
    Titulo(85, k, 600.25, {{"DATA_VENCIMENTO", Variant(EncodeDate(2024, 4, 10))}});
    Titulo(86, k, 300.10, {{"DATA_VENCIMENTO", Variant(EncodeDate(2024, 5, 10))}});
    // A liquidated advance of 400.00 covers only the 99.65 the invoice still lacks.
    Titulo(87, k, 400, {{"ORIGEM", "A"}, {"DATA_BAIXA", Variant(EncodeDate(2024, 3, 1))}, {"DATA_VENCIMENTO", Variant(EncodeDate(2024, 6, 10))}});
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TTitulosNotaEntrada* t = d.Titulos;
        ASSERT_EQ(d.grd_Titulo_Pagar->RowCount(), 3);
        EXPECT_EQ(d.grd_Titulo_Pagar->Titles().back(), "Valor");
        EXPECT_DOUBLE_EQ(t->SomaRodape.AsFloat(), 1000.00);  // not the titles' 1300.35
        EXPECT_EQ(nota_entrada_detalhe::TextoRodape(t->SomaRodape), "1.000,00");
        ASSERT_TRUE(d.Q_Titulo_Pagar->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(86)));
        ui.ExpectMessage("Deseja excluir registro?").Answer(mrYes);
        user::Click(d.b_exclui_vencimento);
        ASSERT_EQ(d.grd_Titulo_Pagar->RowCount(), 2);
        // 600.25 + 99.65 = 699.90: removing title 86 does not make the advance cover more,
        // although it has value to spare. Its share was settled when it was linked.
        EXPECT_DOUBLE_EQ(t->SomaRodape.AsFloat(), 699.90);
        ASSERT_TRUE(d.Q_Titulo_Pagar->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(87)));
        ui.ExpectMessage("Deseja DESVINCULAR o título de adiantamento da Nota?").Answer(mrYes);
        user::Click(d.b_exclui_vencimento);
        EXPECT_DOUBLE_EQ(t->SomaRodape.AsFloat(), 600.25);
        // A closed list has a null sum, which is shown as empty text and not as 0,00. Reopening
        // works the sum out again.
        d.Q_Titulo_Pagar->Close();
        EXPECT_TRUE(t->SomaRodape.IsNull());
        EXPECT_EQ(nota_entrada_detalhe::TextoRodape(t->SomaRodape), "");
        t->Reabre(d.Q_Titulo_Pagar);
        EXPECT_DOUBLE_EQ(t->SomaRodape.AsFloat(), 600.25);
    });
}

TEST_F(TitulosNotaEntrada, TheCompensatedReceivablesGridSumsOpenValueAndCompensatedValue) {
    double k = Nota();
    Titulo(51, k, 1000);
    // 71: 200.00, 120.00 received through the compensation of title 51 and 30.00 elsewhere;
    // 72: 80.25 untouched.
    const std::tuple<int, double, int> receber[] = {{71, 200.00, 2}, {72, 80.25, 1}};
    for (const auto& [chave, valor, mes] : receber) {
        erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", chave}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 100},
                                                {"NUMERO_TITULO", "R-" + std::to_string(chave)}, {"VALOR", valor}, {"CODIGO_INDICE", 1},
                                                {"DATA_VENCIMENTO", Variant(EncodeDate(2024, mes, 1))}});
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_COMPENSACAO",
                   {{"SEQUENCIAL_NOTA_ENTRADA", k}, {"SEQUENCIAL_TITULO_RECEBER", chave}, {"SEQUENCIAL_TITULO_PAGAR", 51}});
    }
    // Only receipt 1 is tied to title 51, through transaction 5, so 120.00 counts as compensated.
    // Receipt 2 lowers the open value alone: 200.00 less 150.00 leaves 50.00, and with 80.25 the
    // footer shows 130,25.
    erp.Insert("KODRU_FIN.RECEBIMENTO_FATURA", {{"ID_RECEBIMENTO_FATURA", 1}, {"SEQUENCIAL_TITULO_RECEBER", 71}, {"VALOR_LIQUIDO", 120.0}});
    erp.Insert("KODRU_FIN.RECEBIMENTO_FATURA", {{"ID_RECEBIMENTO_FATURA", 2}, {"SEQUENCIAL_TITULO_RECEBER", 71}, {"VALOR_LIQUIDO", 30.0}});
    erp.Insert("KODRU_FIN.TRANSACAO_RECEBER_PAGAR", {{"ID_TRANSACAO", 5}, {"SEQUENCIAL_TITULO_PAGAR", 51}});
    erp.Insert("KODRU_FIN.TRANSACAO_TITULO_RECEBER", {{"ID_TRANSACAO", 5}, {"SEQUENCIAL_TITULO_RECEBER", 71}});
    erp.Insert("KODRU_FIN.TRANSACAO_BAIXAS_EFETUADAS", {{"ID_TRANSACAO", 5}, {"ID_RECEBIMENTO_FATURA", 1}});
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TTitulosNotaEntrada* t = d.Titulos;
        TDBGrid* g = d.view_TitulosCompensados;
        ASSERT_EQ(g->RowCount(), 2);
        EXPECT_EQ(g->Titles(), (std::vector<std::string>{"Vencimento", "Chave", "Título", "Valor Aberto", "Valor", "Mora Diária",
                                                         "Multa", "Moeda", "Valor Compensado"}));
        EXPECT_EQ(g->CellText(0, 2), "R-72");  // by due date
        // A reference, not a copy: the checks after closing and reopening the list read the sums
        // as they are by then.
        const auto& r = t->RodapeCompensados;
        EXPECT_EQ(nota_entrada_detalhe::TextoRodape(r.ValorAberto), "130,25");
        EXPECT_EQ(nota_entrada_detalhe::TextoRodape(r.Valor), "280,25");
        EXPECT_EQ(nota_entrada_detalhe::TextoRodape(r.ValorCompensado), "120,00");
        d.Q_Titulo_Compensacao->Close();
        EXPECT_TRUE(r.ValorAberto.IsNull() && r.Valor.IsNull() && r.ValorCompensado.IsNull());
        t->Reabre(d.Q_Titulo_Compensacao);
        EXPECT_DOUBLE_EQ(r.ValorCompensado.AsFloat(), 120.00);
    });
}

TEST_F(TitulosNotaEntrada, UnlinkingAnAdvanceAsksFirstAndAContractDoesNot) {
    double k = Nota();
    // Origin A is an advance and T a contract. Both existed before the invoice, so removing them
    // from the list only cuts the link; the title itself stays.
    Titulo(91, k, 400, {{"ORIGEM", "A"}, {"DATA_VENCIMENTO", Variant(EncodeDate(2024, 4, 1))}});
    Titulo(92, k, 300, {{"ORIGEM", "T"}, {"DATA_VENCIMENTO", Variant(EncodeDate(2024, 4, 2))}});
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        ASSERT_TRUE(d.Q_Titulo_Pagar->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(91)));
        ui.ExpectMessage("Deseja DESVINCULAR o título de adiantamento da Nota?").Answer(mrNo);
        user::Click(d.b_exclui_vencimento);
        EXPECT_TRUE(d.b_exclui_vencimento->Enabled());
        ui.ExpectMessage("Deseja DESVINCULAR o título de adiantamento da Nota?").Answer(mrYes);
        user::Click(d.b_exclui_vencimento);
        ASSERT_TRUE(d.Q_Titulo_Pagar->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(92)));
        // No message is expected for the contract title, so a question here would fail the test.
        user::Click(d.b_exclui_vencimento);
        EXPECT_EQ(d.Q_Titulo_Pagar->RecordCount(), 0);
    });
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :N", k), 0);
    // Both titles must still be in the table, while their VENCIMENTOS_NOTA rows are gone, so the
    // invoice no longer counts them as cover.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR IN (91, 92)").AsInteger(), 2);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_NOTA_ENTRADA = :N", k), 0);
}

TEST_F(TitulosNotaEntrada, ATitleOfACompanyTheUserMayNotUseIsRefusedNotEmptied) {
    // Company 3 exists but the user has no USUARIO_EMPRESA row for it, so the refusal is about
    // permission and not about an unknown company.
    erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 3}, {"RAZAO_SOCIAL", "Alheia"}, {"UF", "SP"}, {"ID_PAIS", 1}});
    double k = Nota();
    Titulo(95, k, 1000);
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TQuery* q = d.Q_Titulo_Pagar;
        q->Edit();
        q->FieldByName("CODIGO_EMPRESA")->SetValue(Variant(3));
        ui.ExpectMessage("Usuário não possui permissão para a empresa 3 do título !").Type(mtError);
        // EAbort stops the post after the message was shown. The typed 3 stays in the field and
        // the row stays in edit, so the user can correct it, as the change to company 2 does.
        EXPECT_THROW(q->Post(), EAbort);
        EXPECT_EQ(q->FieldByName("CODIGO_EMPRESA")->AsInteger(), 3);
        q->FieldByName("CODIGO_EMPRESA")->SetValue(Variant(2));
        q->Post();
        EXPECT_EQ(q->FieldByName("CODIGO_EMPRESA")->AsInteger(), 2);
        // Drops the accepted change to company 2 before the editor is saved, so that the title is
        // not rewritten on the way out.
        q->CancelUpdates();
    });
}

TEST_F(TitulosNotaEntrada, ChangingATitleTheUserCannotSeeOnlyTellsSo) {
    double k = Nota();
    // The title is out of the user's reach on both counts: another user created it, and kind 2 was
    // never granted to this one.
    Titulo(97, k, 1000, {{"USUARIO_CRIACAO", "OUTRO"}, {"SEQUENCIAL_ESPECIE_TITULO", 2}});
    erp.Insert("KODRU_FIN.ESPECIE_TITULO", {{"SEQUENCIAL_ESPECIE_TITULO", 2}, {"CODIGO_ESPECIE", "NF"}, {"DESCRICAO", "Nota"}});
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        d.b_modifica_vencimento->SetEnabled(true);
        ui.ExpectMessage("Usuário não possui direitos para alterar este vencimento !").Type(mtInformation);
        // The refusal comes before any title form is made, so no modal is expected and
        // F_Titulo_Pagar stays null.
        user::Click(d.b_modifica_vencimento);
        EXPECT_EQ(F_Titulo_Pagar, nullptr);
    });
}

TEST_F(TitulosNotaEntrada, ALiquidatedAdvanceOfADeliveredOrderIsLinkedWhileTheInvoiceIsOpen) {
    erp.SetConfig({{"INSERE_TITULO_AUTOMATICO_NF", 1}});
    double k = Nota();
    // The advance is found through the order: the invoice is delivered against 2024/15, supplier
    // advance 5 was made for that order, and title 65 carries the key of advance 5.
    erp.Insert("KODRU_MAT.ORDEM_COMPRA", {{"CODIGO_EMPRESA", 1}, {"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", 15},
                                          {"CODIGO_FORNECEDOR", 100}});
    erp.Insert("KODRU_MAT.ORDEM_COMPRA_ENTREGUE", {{"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_EMPRESA", 1}, {"ANO_ORDEM_COMPRA", 2024},
                                                   {"NUMERO_ORDEM_COMPRA", 15}});
    erp.Insert("KODRU_FIN.ADIANTAMENTO_FORNECEDOR", {{"ID_ADIANTAMENTO_FORNECEDOR", 5}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 100},
                                                     {"VALOR", 250.0}, {"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", 15}});
    Titulo(65, 0, 250, {{"ORIGEM", "A"}, {"DATA_BAIXA", Variant(EncodeDate(2024, 3, 1))}, {"NUMERO_TITULO", "AD-OC"},
                        {"ID_ADIANTAMENTO_FORNECEDOR", 5}});
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        d.b_add_vencimento->SetEnabled(true);
        ui.ExpectMessage("Atenção! Adiantamento gerado a partir da Ordem de Compra 2024/15 incluído automaticamente.\r"
                         "Título: AD-OC Valor Compensado: 250,00")
            .Type(mtInformation);
        // The advance is used up: the dialog has nothing left to offer and is not shown.
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& t) {
            // 1000.00 less the 250.00 of the advance linked on its own. The list then holds two
            // rows, the advance and this title.
            EXPECT_DOUBLE_EQ(F_Titulo_Pagar->Q_TituloPagar->FieldByName("VALOR")->AsFloat(), 750.00);
            ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
            user::Click(t.B_Sair);
        });
        user::Click(d.b_add_vencimento);
        EXPECT_EQ(d.Q_Titulo_Pagar->RecordCount(), 2);
    });
    EXPECT_DOUBLE_EQ(erp.Value("SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 65").AsFloat(), k);
}

TEST_F(TitulosNotaEntrada, TheTitlesTotalMustMatchTheInvoiceWhenTheCategoryRequiresTitles) {
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET OBRIGATORIO_TITULO_PAGAR = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    double k = Nota();
    Titulo(55, k, 600);
    // The key in extra replaces the null that the 0 stands for, so the advance is linked from the
    // start. Of its 500.00 only 400.00 counts, because title 55 already covers 600.00.
    Titulo(56, 0, 500, {{"ORIGEM", "A"}, {"SEQUENCIAL_NOTA_ENTRADA", Variant(k)}});  // covers only the 400.00 left
    EXPECT_DOUBLE_EQ(erp.Value("SELECT VALOR_PAGO FROM KODRU_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = 56").AsFloat(), 400.00);
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // The list covers the invoice's 1.000,00 (600,00 and what the advance covers): accepted
        // without a word.
        EXPECT_EQ(nota_entrada_detalhe::TextoRodape(d.Titulos->SomaRodape), "1.000,00");
        EXPECT_NO_THROW(d.Titulos->Verifica_Vencimento());
    });
    // Lowering the title to 550.00 leaves the advance's cover at 400.00, so the total falls to
    // 950.00 and no longer meets the invoice's 1000.00.
    erp.Exec("UPDATE KODRU_FIN.TITULO_PAGAR SET VALOR = 550 WHERE SEQUENCIAL_TITULO_PAGAR = 55");
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        ui.ExpectMessage("O total dos vencimentos ( 950,00 ) não confere com o \r\nvalor total da nota ( 1.000,00 ) !").Type(mtError);
        EXPECT_THROW(d.Titulos->Verifica_Vencimento(), EAbort);
        // The refusal must leave the invoice in edit, so the user can correct the titles without
        // losing what was typed.
        EXPECT_EQ(Q_Nota_Entrada->State(), dsEdit);
    });
}

TEST_F(TitulosNotaEntrada, ARowInsertedIntoTheListTakesTheInvoicesNumberAndComplement) {
    Nota({{"NUMERO_COMPLEMENTO", 2}});
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TQuery* q = d.Q_Titulo_Pagar;
        // Inserting straight into the list fills the defaults without going through generation,
        // which explains the differences from a generated title: the number carries the complement
        // as "1234 a 2" instead of "1234-1", and the bank number is 1234 instead of a dot.
        q->Insert();
        EXPECT_EQ(q->FieldByName("NUMERO_TITULO")->AsString(), "1234 a 2");
        EXPECT_EQ(q->FieldByName("NUMERO_TITULO_BANCO")->AsString(), "1234");
        EXPECT_EQ(q->FieldByName("ORIGEM")->AsString(), "M");
        EXPECT_DOUBLE_EQ(q->FieldByName("VALOR")->AsFloat(), 1000.00);
        EXPECT_EQ(q->FieldByName("SEQUENCIAL_ESPECIE_TITULO")->AsInteger(), 1);
        EXPECT_DOUBLE_EQ(q->FieldByName("DATA_EMISSAO")->AsFloat(), EncodeDate(2024, 3, 14));
        // The row is only inspected and then dropped, so the save on leaving the editor stores no
        // title.
        q->Cancel();
    });
}

TEST_F(TitulosNotaEntrada, ChangingAFreightInstallmentOpensItMostlyReadOnly) {
    RegraFrete({{1, 100, 30}});
    double k = Nota({{"SEQUENCIAL_CATEGORIA_ENTRADA", 5}, {"ID_MODELO_DOCUMENTO_EFD", 3}});
    // Title 98 is stored by hand, but on a freight invoice it counts as an installment. Its value
    // comes from the carrier's rule, so the form opens restricted.
    Titulo(98, k, 1000);
    NoEditor([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& t) {
            EXPECT_TRUE(t.v_nota_entrada_fechado);
            EXPECT_FALSE(t.B_Novo->Visible());
            EXPECT_DOUBLE_EQ(t.MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR")->AsFloat(), 98);
            user::Click(t.B_Sair);  // untouched: no save question
        });
        // The button is not switched on by hand here: the editor itself has to enable it for the
        // title on which the list stands.
        user::Click(d.b_modifica_vencimento);
        EXPECT_EQ(F_Titulo_Pagar, nullptr);
        EXPECT_EQ(d.Titulos->flag, "Modifica");
        EXPECT_EQ(d.Q_Titulo_Pagar->RecordCount(), 1);
    });
}

}  // namespace
}  // namespace vs::test
