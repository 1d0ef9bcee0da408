// Payment receipts printed from the list, one case per layout: the surcharges and discounts of
// layout A and its due-date line, one receipt per party and liquidation state, and the date
// proposal of the dated layouts, which knows payments made through an invoice.

#include "src/payables/U_Titulo_Pagar_DataPagamento.h"

#include "src/core/U_Preview.h"
#include "tests/src/payables/PayablesFixture.h"

using namespace vs::ui;

namespace {

// Drives the receipt button of the list from start to end and compares the text of the printed
// pages. The date and preview dialogs are answered by expectations set beforehand.
class Recibos : public vs::test::PayablesTest {
protected:
    void SetUp() override {
        PayablesTest::SetUp();
        erp.Insert("KODRU_FIN.TIPO_BAIXA", {{"CODIGO_TIPO_BAIXA", 1}, {"DESCRICAO", "Transferência"}, {"TIPO", "B"}, {"PAGAR", 1}});
        erp.Insert("KODRU_FIN.TIPO_BAIXA", {{"CODIGO_TIPO_BAIXA", 5}, {"DESCRICAO", "Fatura"}, {"TIPO", "C"}, {"PAGAR", 1}});
        // This customer has the same code 10 as the fixture's supplier, so a lookup by code that
        // mixed up the two tables would print the wrong party.
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 10}, {"RAZAO_SOCIAL", "Açougue Central"}, {"CGC", "99888777000166"},
                                         {"ENDERECO", "Av. Brasil"}, {"NUMERO", "200"}, {"CIDADE", "Corumbá"}, {"UF", "MS"},
                                         {"FONE", "6732320000"}});
    }
    // Adds the payment row only. The title's DATA_BAIXA is left as it is, so a title can be paid
    // in full here and still count as open.
    void Pagamento(int id, int titulo, double valor, TDateTime data) {
        erp.Insert("KODRU_FIN.PAGAMENTO_TITULO", {{"ID_PAGAMENTO_TITULO", id}, {"SEQUENCIAL_TITULO_PAGAR", titulo},
                                                   {"CODIGO_TIPO_BAIXA", 1}, {"DATA_PAGAMENTO", data}, {"VALOR_PAGO", valor},
                                                   {"DOCUMENTO", "TED-" + std::to_string(id)}});
    }
    // Every title of the list selected, the first one current; the pages of the receipts.
    std::vector<std::string> Imprime(const char* layout, std::function<void(TF_Titulo_Pagar_DataPagamento&)> data = nullptr) {
        erp.SetConfig({{"MOEDA_NACIONAL", 1}, {"IMPRIME_RECIBO_PAGAR", layout}});
        auto* l = Create<TF_Titulo_Pagar>(Application);
        l->AbreTitulos(0, 0, true, true, true, 0);
        TDataSet* q = l->Q_TituloPagar;
        // The selection call acts on the current row, so the dataset has to walk through the list.
        // That leaves it at the end, hence the First() after the loop.
        for (q->First(); !q->Eof(); q->Next()) l->DBGrid1->SelectedRows()->SetCurrentRowSelected(true);
        q->First();
        // Expectations are queued before the click because the dialogs open and close inside it.
        // The order is that of the program: the date first, for dated layouts only, then the
        // preview.
        if (data) ui.ExpectModal<TF_Titulo_Pagar_DataPagamento>([&](TF_Titulo_Pagar_DataPagamento& d) { data(d); });
        ui.ExpectModal<TF_Preview>([&](TF_Preview& p) { user::Click(p.B_Sair); });
        l->B_ReciboClick(nullptr);
        std::vector<std::string> paginas;
        // The texts are copied out before the list is freed. Without a report the result is an
        // empty list, which the size checks of the tests catch.
        if (TBandReport* r = F_Titulo_Pagar_DataPagamento->UltimoRelatorio)
            for (const auto& p : r->Pages()) paginas.push_back(p.Text());
        l->Free();
        return paginas;
    }
    static bool Tem(const std::string& pagina, const std::string& parte) { return pagina.find(parte) != std::string::npos; }
};

TEST_F(Recibos, LayoutAAddsUpSurchargesAndDiscountsAndEndsWithTheDueDate) {
    // Due five days ago at 1.00 a day; due in five days with a daily discount of 2.00, a rebate
    // of 3.00 and a fine not yet owed; a customer's title under the supplier's very code.
    Titulo(1, "A-1", 100, {{"MORA_DIARIA", 1.0}, {"DATA_VENCIMENTO_ORIGINAL", EncodeDate(2024, 3, 10)},
                           {"DATA_VENCIMENTO", EncodeDate(2024, 3, 10)}});
    // The discounts printed are five days at 2.00 plus the rebate of 3.00, 13.00 in all. The fine
    // of 7.00 does not show among the surcharges, as the due date is still ahead.
    Titulo(2, "A-2", 100, {{"MULTA", 7.0}, {"DESCONTO_DIARIO", 2.0}, {"ABATIMENTO", 3.0},
                           {"DATA_VENCIMENTO_ORIGINAL", EncodeDate(2024, 3, 20)}, {"DATA_VENCIMENTO", EncodeDate(2024, 3, 20)}});
    Titulo(3, "A-3", 50, {{"CODIGO_FORNECEDOR", Variant::Null()}, {"CODIGO_CLIENTE", 10}});
    Pagamento(1, 1, 105, EncodeDate(2024, 3, 15));
    // The configured name is none of the lettered layouts used below, and the receipt of layout A
    // comes out.
    auto p = Imprime("QUALQUER");
    ASSERT_EQ(p.size(), 3u);
    for (const char* parte : {"R E C I B O | Recebemos de FRIGORÍFICO VELMORRA | A Importância de : cem reais | Referente a: A-1",
                              "VALOR ..................... R$ 100,00 | ACRÉSCIMOS.......... R$ 5,00 | "
                              "DESCONTOS........... R$ 0,00 | LÍQUIDO................... R$ 105,00 | Boi Gordo Ltda",
                              "| CAMPO GRANDE, 10 de Março de 2024\n"})
        EXPECT_TRUE(Tem(p[0], parte)) << parte << "\n" << p[0];
    for (const char* parte : {"ACRÉSCIMOS.......... R$ 0,00 | DESCONTOS........... R$ 13,00 | LÍQUIDO................... R$ 97,00",
                              "| CAMPO GRANDE, 20 de Março de 2024\n"})
        EXPECT_TRUE(Tem(p[1], parte)) << parte << "\n" << p[1];
    EXPECT_TRUE(Tem(p[2], "Referente a: A-3 |")) << p[2];
    EXPECT_TRUE(Tem(p[2], "| Açougue Central | CNPJ/CPF: 99888777000166  FONE: 6732320000 |")) << p[2];
}

// Titles are grouped by party and by whether DATA_BAIXA is set, not by what was paid: B-3 is paid
// in full and B-4 in part, yet both lack the date and share a receipt over 40 + 25 = 65.
TEST_F(Recibos, LayoutBGivesOneReceiptPerPartyAndLiquidationState) {
    Titulo(1, "B-1", 100);
    Titulo(2, "B-2", 60, {{"DATA_BAIXA", EncodeDate(2024, 3, 14)}});
    Titulo(3, "B-3", 40, {{"CODIGO_FORNECEDOR", Variant::Null()}, {"CODIGO_CLIENTE", 10}});
    Titulo(4, "B-4", 30, {{"CODIGO_FORNECEDOR", Variant::Null()}, {"CODIGO_CLIENTE", 10}});
    Pagamento(1, 3, 40, EncodeDate(2024, 3, 14));
    Pagamento(2, 4, 25, EncodeDate(2024, 3, 14));
    Pagamento(3, 2, 60, EncodeDate(2024, 3, 14));
    auto p = Imprime("LAYOUT_B");
    // Three groups in two copies each, with the copies side by side: the groups begin at pages 0,
    // 2 and 4.
    ASSERT_EQ(p.size(), 6u);  // two copies each
    // the customer's two titles together, then the supplier's open and liquidated apart
    EXPECT_TRUE(Tem(p[0], "a importância líquida de R$ 65,00 (sessenta e cinco reais)")) << p[0];
    EXPECT_TRUE(Tem(p[0], "Título(s): B-3, B-4 |") && Tem(p[0], "Nome: Açougue Central |")) << p[0];
    EXPECT_TRUE(Tem(p[1], "2ª Via") && Tem(p[1], "Título(s): B-3, B-4 |")) << p[1];
    EXPECT_TRUE(Tem(p[2], "Título(s): B-1 |") && Tem(p[2], "Nome: Boi Gordo Ltda |")) << p[2];
    EXPECT_TRUE(Tem(p[4], "Título(s): B-2 |") && Tem(p[4], "a importância líquida de R$ 60,00")) << p[4];
}

// Both titles share one receipt, although only E-1 has a payment. Numbers, emission dates and due
// dates are listed in the same order, so the entries correspond by position.
TEST_F(Recibos, LayoutEListsTheDueDates) {
    Titulo(1, "E-1", 100, {{"DATA_VENCIMENTO", EncodeDate(2024, 4, 20)}});
    Titulo(2, "E-2", 100, {{"DATA_VENCIMENTO", EncodeDate(2024, 5, 20)}});
    Pagamento(1, 1, 100, EncodeDate(2024, 3, 14));
    auto p = Imprime("LAYOUT_E");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(Tem(p[0], "| Título(s): E-1, E-2 | Emissão(ões): 15/03/2024, 15/03/2024 | "
                          "Vencimento(s): 20/04/2024, 20/05/2024 | Por ser verdade")) << p[0];
    EXPECT_TRUE(Tem(p[0], "| Campo Grande - MS, 15 de Março de 2024 |")) << p[0];  // today
}

// The receipt takes its amount from the payments made on the chosen date. D-1 was paid through
// PAGAMENTO_FATURA, so a search in PAGAMENTO_TITULO alone would miss it and find only D-2's
// payment of 01/02.
TEST_F(Recibos, LayoutDProposesAnInvoicePaymentsDateAndPrintsOneCopy) {
    Titulo(1, "D-1", 100);
    Titulo(2, "D-2", 100);  // not paid on that date: left out
    erp.Insert("KODRU_FIN.PAGAMENTO_FATURA", {{"ID_PAGAMENTO_FATURA", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"CODIGO_TIPO_BAIXA", 5},
                                               {"DATA_PAGAMENTO", EncodeDate(2024, 3, 1)}, {"VALOR_PAGO", 70}});
    Pagamento(1, 2, 100, EncodeDate(2024, 2, 1));
    auto p = Imprime("LAYOUT_D", [&](TF_Titulo_Pagar_DataPagamento& d) {
        // The proposal is checked before OK is clicked, while the dialog still shows what the
        // program put there.
        EXPECT_EQ(d.data_pagamento->Text(), "01/03/2024");
        user::Click(d.B_OK);
    });
    ASSERT_EQ(p.size(), 1u);
    // Seventy of the title's 100 makes the payment partial in the wording. The closing line
    // carries the payment date, where layout E prints the current day.
    for (const char* parte : {"1ª Via | R$ 70,00 |", "a importância líquida de R$ 70,00 (setenta reais) | "
                                                     "referente ao pagamento parcial do(s): | Título(s): D-1 |",
                              "Através das formas de pagamento: |   Fatura Nº D-1 do Banco  - ", "| Campo Grande - MS, 1 de Março de 2024 |"})
        EXPECT_TRUE(Tem(p[0], parte)) << parte << "\n" << p[0];
}

}  // namespace
