// The materials receipt and the single-invoice report of one inbound invoice.

#include <gtest/gtest.h>

#include "src/print_layouts/U_Relatorio_Recibo_Nota.h"
#include "tests/src/print_layouts/ImpressaoFixture.h"

using namespace impressao_test;

namespace {

// Each test seeds the erp tables, creates one report, gives it the invoice key, calls Prepare and
// then compares label captions and the text rendering. The key must be set before Prepare, either
// through AbreNota or through the report's own field. TComponentFree is the deleter, so the report
// is released through it when the test ends.
class Recibo : public Impressao {};

TEST_F(Recibo, ListsTheOrdersAndUsersEachFollowedByASeparator) {
    TNota n;
    n.Bens = 2;
    Nota(n);
    // 124 goes in before 123, yet the caption below lists 123 first, so the list cannot simply
    // follow insertion order. Both orders name the same buyer, who must appear once.
    for (int numero : {124, 123}) {
        erp.Insert("KODRU_MAT.ORDEM_COMPRA_ENTREGUE",
                   {{"SEQUENCIAL_NOTA_ENTRADA", 1}, {"ANO_ORDEM_COMPRA", 2020}, {"NUMERO_ORDEM_COMPRA", numero}});
        erp.Insert("KODRU_MAT.ITEM_COMPRA", {{"ANO_ORDEM_COMPRA", 2020}, {"NUMERO_ORDEM_COMPRA", numero}, {"USUARIO", "COMPRADOR"}});
    }
    // Order 123 has an ordinary approval level and order 124 a special one, so the approver list
    // has to merge both sources.
    erp.Insert("KODRU_MAT.ORDEM_COMPRA", {{"ANO_ORDEM_COMPRA", 2020}, {"NUMERO_ORDEM_COMPRA", 123}, {"SEQUENCIAL_ALCADA", 9}});
    erp.Insert("KODRU_MAT.ORDEM_COMPRA",
               {{"ANO_ORDEM_COMPRA", 2020}, {"NUMERO_ORDEM_COMPRA", 124}, {"SEQUENCIAL_ALCADA_ESPECIAL", 4}});
    erp.Insert("KODRU_MAT.USUARIO_ALCADA", {{"SEQUENCIAL_ALCADA", 9}, {"CODIGO_USUARIO", "GERENTE"}});
    erp.Insert("KODRU_MAT.USUARIO_ALCADA_ESPECIAL", {{"SEQUENCIAL_ALCADA_ESPECIAL", 4}, {"CODIGO_USUARIO", "DIRETOR"}});
    // the approvers are database users; one no longer among them is not named
    erp.Insert("KODRU_MAT.USUARIO_ALCADA", {{"SEQUENCIAL_ALCADA", 9}, {"CODIGO_USUARIO", "EXFUNCIONARIO"}});
    for (const char* u : {"GERENTE", "DIRETOR"}) erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", u}, {"CODIGO_EMPRESA", 1}});

    std::unique_ptr<TF_Relatorio_Recibo_Nota, TComponentFree> r(new TF_Relatorio_Recibo_Nota(nullptr));
    r->AbreNota(1);
    // Set after AbreNota and before Prepare, so the later search for SUPERVISOR shows that a
    // caption changed by the caller reaches the rendered text.
    r->QRLabel22->SetCaption("SUPERVISOR");
    r->Prepare();
    std::string t = r->Text();
    EXPECT_NE(t.find("Recibo Materiais"), std::string::npos) << t;
    // The separator also follows the last entry, so the trailing blank belongs to the expected
    // value.
    EXPECT_EQ(r->QRLabel9->Caption(), "123/2020; 124/2020; ");
    EXPECT_EQ(r->QRLabel20->Caption(), "DIRETOR; GERENTE; ");
    EXPECT_EQ(r->QRLabel21->Caption(), "COMPRADOR; ");
    EXPECT_NE(t.find("MATERIAL 002"), std::string::npos) << t;
    EXPECT_NE(t.find("SUPERVISOR"), std::string::npos) << t;
}

TEST_F(Recibo, ReceiptWithoutOrdersHasEmptyLists) {
    TNota n;
    Nota(n);
    std::unique_ptr<TF_Relatorio_Recibo_Nota, TComponentFree> r(new TF_Relatorio_Recibo_Nota(nullptr));
    r->AbreNota(1);
    r->Prepare();
    // With no orders the caption is empty, without a stray separator.
    EXPECT_EQ(r->QRLabel9->Caption(), "");
    EXPECT_EQ(r->QRLabel20->Caption(), "");
}

TEST_F(Recibo, SingleInvoiceReportReadsTheInvoiceByItsKey) {
    TNota n;
    n.Bens = 2;
    Nota(n);
    erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 2}, {"CODIGO_EMPRESA", 1}});
    // Moves the first material alone into warehouse 2, which makes it the one line the report
    // lists.
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET CODIGO_ALMOXARIFADO = 2 WHERE CODIGO_MATERIAL = 1001");
    // An earlier entry of the first material, 2 at 30.00: its stock average is (20 + 30) / 4.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 2}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 1200},
                                          {"DATA_ENTRADA", Variant(EncodeDate(2024, 1, 10))}});
    // Without this entry the average would be 20 / 2 = 10,00, so 12,50 proves that other invoices
    // are counted.
    erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", 9001}, {"SEQUENCIAL_NOTA_ENTRADA", 2}, {"CODIGO_MATERIAL", 1001},
                                          {"CODIGO_ALMOXARIFADO", 2}, {"QUANTIDADE_UND", 2}, {"VALOR_TOTAL", 30.0}});
    std::unique_ptr<TF_Relatorio_Nota_Entrada_Unica, TComponentFree> r(new TF_Relatorio_Nota_Entrada_Unica(nullptr));
    r->SequencialNotaEntrada = 1;
    r->EmpresaDestino = "4";
    r->Prepare();
    std::string t = r->Text();
    EXPECT_EQ(r->NotaEntradaID->Caption(), "1234");
    // The listed material accounts for 20 of this, so the total is not the sum of the printed
    // lines.
    EXPECT_EQ(r->TotalGeral->Caption(), "40,00");
    EXPECT_EQ(r->EmpresaDestinoID->Caption(), "4");
    EXPECT_NE(t.find("MATERIAL 001"), std::string::npos) << t;
    const std::size_t linha = t.find("MATERIAL 001");
    // The search is cut to the material's own row, so a 12,50 printed elsewhere cannot satisfy it.
    EXPECT_NE(t.substr(linha, t.find('\n', linha) - linha).find("12,50"), std::string::npos) << t;  // "C.Médio (R$)"
    EXPECT_EQ(t.find("MATERIAL 002"), std::string::npos) << t;  // warehouse 0: not listed
    EXPECT_TRUE(r->QRImage1->Empty());
}

}  // namespace
