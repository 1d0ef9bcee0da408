// The pallet voucher of an NF-e from fixture rows: four copies in the order client, client,
// carrier, carrier with the terms as written and the order's pallets, two to an A4 page;
// nothing for a cancelled note or a company the user may not see.

#include "src/edoc/U_eDocValePallet.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/support/ErpDb.h"

namespace {

// Begins with a blank on purpose: the tests append it straight to the company name. For "VELMORRA"
// that blank is the separator; for "FRIGORIFICO " it follows the one the name part already
// carries, so two blanks are expected there. Accents and wording must match the voucher byte for
// byte.
const std::string kTextoCliente =
    " a quantidade de paletes aqui informada e que me comprometo a devolvê-los mediante a apresentação deste Vale "
    "Pelete assinado e carimbado por nós.** E que somente assinarei este documento no caso de receber e ficar em posse "
    "dos paletes aqui descarregados na data da descarga. Caso tenhamos Vale Palete próprio, este não perde a validade "
    "desde que assinado e carimbado por nós.";
// Compared alone, so unlike the client term it has no leading blank.
const std::string kTextoFornecedor =
    "É dever do transportador entregar este VALE PELETE devidamente assinado e carimbado pelo responsável do "
    "Recebimento do Cliente ficando este ciente que, caso os mesmo não devolva, devolva faltando assinatura, carimbo do "
    "cliente ou o vale próprio do cliente anexado a este, que a quantidade de paletes descritas aqui será cobrada a "
    "indenização no valor de Paletes Novos. O prazo máximo para Devolução do VALE PALETE é de 35 dias após o embarque.";

// Seeds one order and one load shared by two notes, 10 and 11, then hands the prepared session to
// the component under test. Members are destroyed in reverse order, so the owner frees the voucher
// first, then the database goes, then the session, then the fixture database.
class ValePallet : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    std::unique_ptr<TComponent, TComponentFree> dono{new TComponent(nullptr)};
    TValePalletNFe* v = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORIFICO VELMORRA LTDA"}, {"CIDADE", "PELOTAS"}});
        // Company 2 gets no USUARIO_EMPRESA row, which makes it the company the user may not see;
        // the second test moves a note into it.
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "VELMORRA"}, {"CIDADE", "BAGE"}});
        erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", 1}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 300}, {"CODIGO_ENTIDADE", 300}, {"NOME", "ACOUGUE BOM"},
                                          {"CPF_CNPJ", "98765432000110"}, {"CIDADE", "GOIANIA"}, {"FONE", "6232221111"}});
        erp.Insert("KODRU_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", 4}, {"RAZAO_SOCIAL", "TRANSPORTES RAPIDO"}});
        erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 70}, {"SEQUENCIAL_TRANSPORTADORA", 4}});
        erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 900}});
        // Two rows for the same order, 8 and 4, so the voucher has to add them up to the 12 the
        // test expects.
        erp.Insert("KODRU_VEN.CONTROLE_PALLET", {{"ID_CONTROLE_PALLET", 1}, {"SEQUENCIAL_PEDIDO", 900}, {"QUANTIDADE", 8}});
        erp.Insert("KODRU_VEN.CONTROLE_PALLET", {{"ID_CONTROLE_PALLET", 2}, {"SEQUENCIAL_PEDIDO", 900}, {"QUANTIDADE", 4}});
        // The numbers derive from the id: note 10 gets document 130, exit note 510 and exit key
        // 100; note 11 gets 131, 511 and 110. The expectations and the UPDATEs below rely on
        // these.
        for (int id : {10, 11}) {
            erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", 120 + id}});
            erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", id * 10}, {"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1},
                                                {"CODIGO_CLIENTE", 300}, {"NOTA_SAIDA", 500 + id}, {"SEQUENCIAL_PEDIDO", 900},
                                                {"SEQUENCIAL_ROMANEIO", 70}, {"DATA_SAIDA", EncodeDate(2026, 3, 2)}});
        }
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        // The database receives a plain pointer while the unique_ptr keeps ownership, so the
        // session must outlive its use by the component.
        db.SetHandle(session.get());
        v = new TValePalletNFe(dono.get());
    }
};

TEST_F(ValePallet, FourCopiesClientClientCarrierCarrierWithTheTermsAndThePallets) {
    ASSERT_TRUE(v->Abrir(10));
    TQuery* q = v->Q_ValePallet;
    // Collected in dataset order and compared whole at the end, so a missing, extra or misplaced
    // copy fails.
    std::vector<std::string> vias;
    for (q->First(); !q->Eof(); q->Next()) {
        vias.push_back(q->FieldByName("VIA")->AsString());
        EXPECT_EQ(q->FieldByName("NUMERO_DOCUMENTO")->AsInteger(), 130);
        EXPECT_EQ(q->FieldByName("QUANTIDADE_PALLET")->AsInteger(), 12);
        EXPECT_EQ(q->FieldByName("EMPRESA")->AsString(), "1 - FRIGORIFICO VELMORRA LTDA");
        EXPECT_EQ(q->FieldByName("TRANSPORTADORA")->AsString(), "TRANSPORTES RAPIDO");
        EXPECT_EQ(q->FieldByName("DATA_EMBARQUE")->AsString(), "02/03/2026");
        EXPECT_EQ(q->FieldByName("CNPJ_CLIENTE")->AsString(), "98.765.432/0001-10");
        EXPECT_EQ(q->FieldByName("USUARIO")->AsString(), UpperCase(erp.User()));
        // the company's first word with its blank, then the text
        EXPECT_EQ(q->FieldByName("TEXTO_CLIENTE")->AsString(), "Declaro que recebi do fornecedor FRIGORIFICO " + kTextoCliente);
        EXPECT_EQ(q->FieldByName("TEXTO_FORNECEDOR")->AsString(), kTextoFornecedor);
    }
    EXPECT_EQ(vias, (std::vector<std::string>{"1º Via: Cliente", "2º Via: Cliente", "1º Via: Transportadora",
                                              "2º Via: Transportadora"}));

    // two vouchers a page, each with its blocks and the whole of both terms
    ASSERT_EQ(v->ValePallet->Prepare(), 2);
    for (const TReportPage& p : v->ValePallet->Pages()) {
        ASSERT_EQ(p.Bands.size(), 2u);
        for (const TReportBandPrint& b : p.Bands) {
            // Declared inside the band loop so that one voucher's text cannot make up for a gap in
            // the next.
            std::string cliente, fornecedor, textos;
            for (const TReportItem& i : b.Items) {
                // A long term may be printed as several items of the same name; they are joined
                // with one blank and compared with the full text, so a lost line shows up.
                if (i.Name == "ppDBValePalletTEXTO_CLIENTE") cliente += (cliente.empty() ? "" : " ") + i.Text;
                if (i.Name == "ppDBValePalletTEXTO_FORNECEDOR") fornecedor += (fornecedor.empty() ? "" : " ") + i.Text;
                // The bar closes every item, which lets "Quantidade de Paletes:|12|" prove that
                // the value directly follows its label and is exactly 12.
                textos += i.Text + "|";
            }
            EXPECT_EQ(cliente, "Declaro que recebi do fornecedor FRIGORIFICO " + kTextoCliente);
            EXPECT_EQ(fornecedor, kTextoFornecedor);
            for (const char* parte : {"Vale Palete PBR", "TERMO DE RESPOMSABILIDADE", "Quantidade de Paletes:|12|", "ACOUGUE BOM",
                                      "GOIANIA", "6232221111", "TRANSPORTES RAPIDO", "02/03/2026", "510", "130", "PELOTAS"})
                EXPECT_NE(textos.find(parte), std::string::npos) << parte << "\n" << textos;
        }
    }
    const std::string p1 = v->ValePallet->Pages()[0].Text(), p2 = v->ValePallet->Pages()[1].Text();
    EXPECT_LT(p1.find("1º Via: Cliente"), p1.find("2º Via: Cliente"));
    EXPECT_LT(p2.find("1º Via: Transportadora"), p2.find("2º Via: Transportadora"));
    // Searched without the ordinal, so either client copy on the second page would fail.
    EXPECT_EQ(p2.find("Via: Cliente"), std::string::npos);
}

TEST_F(ValePallet, NothingForACancelledNoteOrACompanyTheUserMayNotSee) {
    // a company name without a blank is named whole
    erp.Exec("UPDATE KODRU_FIS.EMPRESA SET RAZAO_SOCIAL = 'VELMORRA' WHERE CODIGO_EMPRESA = 1");
    // Note 11 is used here because its rows stay in company 1 and uncancelled while those of note
    // 10 are altered further down.
    ASSERT_TRUE(v->Abrir(11));
    EXPECT_EQ(v->Q_ValePallet->FieldByName("TEXTO_CLIENTE")->AsString(), "Declaro que recebi do fornecedor VELMORRA" + kTextoCliente);
    // without pallets the quantity is 0
    erp.Exec("DELETE FROM KODRU_VEN.CONTROLE_PALLET");
    ASSERT_TRUE(v->Abrir(11));
    EXPECT_EQ(v->Q_ValePallet->FieldByName("QUANTIDADE_PALLET")->AsInteger(), 0);
    // Exit key 100 belongs to note 10, so note 11 is not touched by the cancellation.
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA = 100");
    EXPECT_FALSE(v->Abrir(10));
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET CODIGO_EMPRESA = 2 WHERE SEQUENCIAL_NOTA_SAIDA = 100");
    // Takes the cancellation away from both notes, so the refusal of note 10 that follows can come
    // from its company alone, and the opening of note 11 shows that 'I' itself is accepted.
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET SITUACAO = 'I'");
    EXPECT_FALSE(v->Abrir(10));
    EXPECT_TRUE(v->Abrir(11));
    EXPECT_EQ(v->ValePallet->Prepare(), 2);
    // No note 99 exists; the failed opening also leaves the report without the pages of note 11
    // prepared just before.
    EXPECT_FALSE(v->Abrir(99));
    EXPECT_EQ(v->ValePallet->Prepare(), 0);
}

}  // namespace
