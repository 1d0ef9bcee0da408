// The delivery papers from fixture rows: the receipt pages of 13 lines, each printed twice, the
// totals and the receipt strip on a note's last page only, volumes and weight by how the note was
// invoiced; the stub list per load; nothing printed when there is nothing to print.

#include "src/edoc/U_eDocComprovanteEntrega.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "tests/support/ErpDb.h"

namespace {

// Each test drives the delivery receipt and stub reports over one seeded database and compares the
// text of the prepared pages. SetUp inserts the common rows and then binds the database component
// to a session; a test may add rows, writes the note ids to key list 1, opens the report and calls
// Prepare before it reads pages. List 13 works the other way: the report puts the orders of the
// printed notes there and Lista13 reads them back. The hook tests hand over a query instead and
// look at the recorded print jobs.
class Comprovante : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    // Owner of the report component. It is declared last so that it is destroyed first, while db
    // and session still exist for the queries the report holds.
    std::unique_ptr<TComponent, TComponentFree> dono{new TComponent(nullptr)};

    // Inserts a note together with its outbound note, whose key is id * 10, so note 1 gets
    // outbound note 10 and note 2 gets 20; the item and title rows in SetUp rely on these keys. A
    // pedido of 0 means no order and is stored as an empty Variant, not as key 0.
    void Nota(int id, const char* origem, int empresa, int pedido, int romaneio, int numero, const char* especie = "NFe") {
        // VALOR_TOTAL is the same 1234.5 for every note and does not follow from the item lines,
        // so a test can tell which of the two a report prints.
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", empresa}, {"ORIGEM", origem},
                                             {"ESPECIE", especie}, {"SERIE", "1"}, {"NUMERO_DOCUMENTO", numero},
                                             {"SITUACAO", "A"}, {"VALOR_TOTAL", 1234.5},
                                             {"CHAVE_ACESSO", "3526011122233300014455001000000" + std::to_string(numero)},
                                             {"DATA_EMISSAO", EncodeDate(2026, 3, 2)}});
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", id * 10}, {"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", empresa},
                                            {"CODIGO_CLIENTE", 300}, {"NOTA_SAIDA", numero},
                                            {"SEQUENCIAL_PEDIDO", pedido ? Variant(pedido) : Variant()},
                                            {"SEQUENCIAL_ROMANEIO", romaneio}});
    }
    void Item(int nota, int n, const char* produto, const char* unidade, double quantidade, double valor, double st = 0) {
        erp.Insert("KODRU_NFE.ITEM_NOTA", {{"ID_ITEM_NOTA", nota * 100 + n}, {"ID_NOTA_FISCAL", nota}, {"NUMERO_ITEM", n},
                                           {"CODIGO_PRODUTO", produto}, {"DESCRICAO", std::string("PRODUTO ") + produto},
                                           {"UNIDADE_MEDIDA", unidade}, {"QUANTIDADE", quantidade}, {"VALOR_UNITARIO", valor},
                                           {"VALOR_ICMS_ST", st}});
    }

    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORIFICO VELMORRA"}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"IMPRIME_RECIBO_PGTO_ENTREGA", 1}});
        // Company 2 differs from company 1 in this flag, which decides whether the receipt strip
        // is printed.
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 2}, {"IMPRIME_RECIBO_PGTO_ENTREGA", 0}});
        // The user is allowed company 1 alone. The stub list depends on this row to leave out the
        // notes of company 2.
        erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", 1}});
        // The tax number is stored as bare digits while the tests expect it with punctuation. No
        // postal code is given, which is why the traceability page ends its address line with an
        // empty "CEP: ".
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 300}, {"CODIGO_ENTIDADE", 300}, {"NOME", "ACOUGUE BOM"},
                                          {"CPF_CNPJ", "98765432000110"}, {"CIDADE", "GOIANIA"}, {"UF", "GO"}, {"FONE", "6232221111"}});
        erp.Insert("KODRU_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", 15}, {"RAZAO_SOCIAL", "AGENTE SILVA"}});
        erp.Insert("KODRU_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", 2}, {"DESCRICAO", "BOLETO BANCARIO"}});
        erp.Insert("KODRU_VEN.CONDICAO_PAGAMENTO", {{"CODIGO_CONDICAO_PAGAMENTO", 3}, {"DESCRICAO", "28 DIAS"}});
        erp.Insert("KODRU_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 4}, {"DESCRICAO", "VENDA NORMAL"}});
        erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 8}, {"NOME", "JOAO MOTORISTA"}});
        erp.Insert("KODRU_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", 5}, {"NOME", "CENTRO OESTE"}});
        // The two loads differ in key and plate, so CAR70 or CAR71 in a page's text tells which
        // load it belongs to.
        for (int r : {70, 71})
            erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", r}, {"PLACA_VEICULO", "CAR" + std::to_string(r)},
                                              {"CODIGO_MOTORISTA", 8}, {"SEQUENCIAL_REGIAO_VENDA", 5}});
        // The order number is the key plus 1000: a printed 1900 proves that the report shows the
        // number of order 900 and not its key.
        for (int p : {900, 901})
            erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", p}, {"NUMERO_PEDIDO", p + 1000}, {"CODIGO_REPRESENTANTE", 15},
                                            {"ID_ESPECIE_COBRANCA", 2}, {"CODIGO_CONDICAO_PAGAMENTO", 3},
                                            {"SEQUENCIAL_CATEGORIA_PEDIDO", 4}});
        // 27 lines of an automatic note: three pages of 13, 13 and 1
        Nota(1, "A", 1, 900, 70, 123);
        // Links product code 11, as written on the note's line, to product key 1, as used by the
        // outbound line. The volumes of a line sold by weight are found across this pair.
        erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 1}, {"CODIGO_PRODUTO", 11}});
        erp.Insert("KODRU_VEN.ITEM_SAIDA_PRODUTO", {{"ID_ITEM_SAIDA_PRODUTO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 10},
                                                    {"SEQUENCIAL_PRODUTO", 1}, {"QUANTIDADE", 6}, {"PESO", 120.5}});
        // A line in KG: 120.5 * 20 + 1.5 of tax substitution gives 2411.50. Its 6 volumes come
        // from the outbound line above.
        Item(1, 1, "11", "KG", 120.5, 20, 1.5);
        // The other 26 lines cost 2 each and count one volume each, so the note adds up to 2411.50
        // + 52 = 2463.50 and 6 + 26 = 32 volumes. The weight stays 120.5 because these lines carry
        // none.
        for (int n = 2; n <= 27; ++n) Item(1, n, std::to_string(100 + n).c_str(), "UN", 1, 2);
        erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 1}, {"NUMERO_TITULO", "123-1"}, {"VALOR", 500},
                                                {"DATA_VENCIMENTO", EncodeDate(2026, 3, 30)}});
        // The title reaches the receipt through outbound note 10, that is, note 1.
        erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 1}, {"SEQUENCIAL_NOTA_SAIDA", 10}});
        // a manual note of a company that prints no receipt strip, with a large total
        Nota(2, "M", 2, 901, 71, 124);
        // 12.5 * 100000 gives 1250000.00, and with the 4 * 10 of the next line the note totals
        // 1250040.00.
        Item(2, 1, "21", "KG", 12.5, 100000);
        Item(2, 2, "22", "CX", 4, 10);
        // The service lines supply what the item itself lacks. Item 201 is in KG, so its quantity
        // is already the weight and the 3 volumes come from here; item 202 is in CX, so its
        // quantity is the volumes and the next row gives its weight of 8.2.
        erp.Insert("KODRU_MAT.ITEM_NOTA_SERVICO", {{"SEQUENCIAL_ITEM_NOTA_SERVICO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 20},
                                                   {"ID_ITEM_NOTA", 201}, {"QUANTIDADE", 3}});
        erp.Insert("KODRU_MAT.ITEM_NOTA_SERVICO", {{"SEQUENCIAL_ITEM_NOTA_SERVICO", 2}, {"SEQUENCIAL_NOTA_SAIDA", 20},
                                                   {"ID_ITEM_NOTA", 202}, {"PESO", 8.2}});
        // without an outbound note: no receipt
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 3}, {"ESPECIE", "NFe"}, {"ORIGEM", "M"}});
        Item(3, 1, "31", "UN", 1, 1);
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        // db gets a bare pointer and session keeps the ownership. Queries reach this connection
        // through the name set just above.
        db.SetHandle(session.get());
    }
    // Replaces the list stored under chave: it is cleared before the ids go in, so a second call
    // does not add to the first and an empty ids just empties it.
    void Lista(int chave, std::initializer_list<int> ids) {
        LimpaClausulaIn(chave);
        for (int id : ids) InsereClausulaIn(chave, id);
    }
    // Returns the one report under dono, creating it on first use with dono as its owner. Repeated
    // calls therefore see the same prepared pages, and after a hook has run with the same owner
    // this finds the instance the hook printed.
    TComprovanteEntrega& Relatorio() {
        auto* c = dynamic_cast<TComprovanteEntrega*>(dono->FindComponent("ComprovanteEntrega"));
        return c ? *c : *new TComprovanteEntrega(dono.get());
    }
    // Reads the list through Data_Base, the same session the report works on, and not through erp,
    // because the key lists hold rows of a session.
    std::vector<int> Lista13() {
        TQuery q(nullptr);
        q.DatabaseName = "Data_Base";
        q.SQL.SetText("SELECT numero FROM kodru.clausula_in WHERE chave = 13 ORDER BY numero");
        q.Open();
        std::vector<int> v;
        for (; !q.Eof(); q.Next()) v.push_back(q.Fields[0]->AsInteger());
        return v;
    }
};

// Plain substring test. Page text joins the columns of a line with " | ", so a text spanning
// several columns also checks their order and that they belong to the same line.
bool Tem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// What one page printed: its copy labels, the lines of each copy, its footer texts.
struct Pagina {
    // Text of ppVIA for each copy, in print order. It stays empty on a page without receipt
    // copies, which is how the traceability page is recognised.
    std::vector<std::string> vias;
    // Number of item lines per copy, by the same index as topos.
    std::vector<int> linhas;
    std::vector<double> topos;  // top of each copy
    std::string texto;
};

// Reduces each prepared page to a Pagina by walking its bands in print order. ppDetailBand8 opens
// a copy and each ppDetailBand10 after it is one item line of that copy, so band 8, thirteen times
// band 10, and the same again give {13, 13}. Other bands show up in texto alone.
std::vector<Pagina> Paginas(TBandReport& r) {
    std::vector<Pagina> v;
    for (const TReportPage& p : r.Pages()) {
        Pagina pg;
        pg.texto = p.Text();
        for (const TReportBandPrint& b : p.Bands) {
            if (b.BandName == "ppDetailBand8") {
                // Starting the count at 0 keeps a copy without item lines in the result.
                pg.linhas.push_back(0);
                pg.topos.push_back(b.Top);
                for (const TReportItem& i : b.Items)
                    if (i.Name == "ppVIA") pg.vias.push_back(i.Text);
            } else if (b.BandName == "ppDetailBand10") {
                // Counts towards the copy opened last. A line band ahead of the first
                // ppDetailBand8 would call back() on an empty vector, so the walk relies on the
                // report printing the copy's header first.
                ++pg.linhas.back();
            }
        }
        v.push_back(pg);
    }
    return v;
}

TEST_F(Comprovante, PagesOfThirteenLinesEachPrintedTwiceWithTheTotalsOnTheLastPage) {
    // Note 3 has no outbound note. It is selected here to show that it adds no page to the three
    // of note 1.
    Lista(1, {1, 3});
    // Emptied beforehand so that the 900 found at the end can come from AbrirComprovante alone.
    Lista(13, {});
    // The 13 is the key of the list that receives the orders; it has nothing to do with the 13
    // lines of a page.
    ASSERT_TRUE(Relatorio().AbrirComprovante(13));
    Relatorio().ppComprovante->Prepare();
    const std::vector<Pagina> p = Paginas(*Relatorio().ppComprovante);
    // Stops the test on a different page count, since the loop and the checks below index p[0] to
    // p[2].
    ASSERT_EQ(p.size(), 3u);
    // 27 lines split as 13 + 13 + 1, the same in both copies of a page.
    const std::vector<int> linhas[] = {{13, 13}, {13, 13}, {1, 1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(p[i].vias, (std::vector<std::string>{"1a. Via", "2a. Via"})) << i;
        EXPECT_EQ(p[i].linhas, linhas[i]) << i;
        // every copy the same height, whatever its number of lines
        EXPECT_DOUBLE_EQ(p[i].topos[1] - p[i].topos[0], p[0].topos[1] - p[0].topos[0]) << i;
        EXPECT_TRUE(Tem(p[i].texto, std::to_string(i + 1) + "/3")) << p[i].texto;
        const bool ultima = i == 2;
        // Pages with more to follow print the dotted text where the last page has its totals, so
        // exactly one of the two appears on a page.
        EXPECT_EQ(Tem(p[i].texto, "..............."), !ultima) << p[i].texto;
        EXPECT_EQ(Tem(p[i].texto, "Itens"), ultima) << p[i].texto;
        // The amount in the strip is the sum of the lines, 2463.50, and not the note's VALOR_TOTAL
        // of 1234.50.
        EXPECT_EQ(Tem(p[i].texto, "Recebemos de ACOUGUE BOM (98.765.432/0001-10) a importância de R$ 2.463,50"), ultima);
    }
    const std::string& t = p[0].texto;
    for (const char* parte : {"Comprovante de Entrega", "FRIGORIFICO VELMORRA", "NFe 123", "300 - ACOUGUE BOM", "1900",
                              "VENDA NORMAL", "15 - AGENTE SILVA", "CENTRO OESTE", "CAR70", "8 - JOAO MOTORISTA",
                              "BOLETO BANCARIO", "28 DIAS", "123-1 30/03/2026 500,00", "02/03/2026",
                              // sold by weight: the quantity is the weight, the volumes those of the outbound line
                              "11 | PRODUTO 11 | 6 | 120,500 | KG | 20,00 | 1,50 | 2.411,50"})
        EXPECT_TRUE(Tem(t, parte)) << parte << "\n" << t;
    // 27 items, 32 volumes, the weight of the weighed line, the sum of the lines
    EXPECT_TRUE(Tem(p[2].texto, "27 | ") && Tem(p[2].texto, "| 32 | 120,500 |") && Tem(p[2].texto, "2.463,50")) << p[2].texto;
    // the note's order goes to the list of the traceability page
    EXPECT_EQ(Lista13(), (std::vector<int>{900}));
}

TEST_F(Comprovante, ManualNoteTakesItsServiceLinesAndItsCompanyDecidesTheReceiptStrip) {
    Lista(1, {2});
    ASSERT_TRUE(Relatorio().AbrirComprovante(13));
    Relatorio().ppComprovante->Prepare();
    const std::string t = Relatorio().ppComprovante->Text();
    for (const char* parte : {"21 | PRODUTO 21 | 3 | 12,500 | KG | 100.000,00 | 0,00 | 1.250.000,00",
                              "22 | PRODUTO 22 | 4 | 8,200 | CX | 10,00 | 0,00 | 40,00", "1.250.040,00"})
        EXPECT_TRUE(Tem(t, parte)) << parte << "\n" << t;
    // Company 2 has the flag at 0, so both the sentence and the heading of the strip have to be
    // absent, although the same note printed its totals.
    EXPECT_FALSE(Tem(t, "Recebemos de")) << t;
    EXPECT_FALSE(Tem(t, "RECIBO")) << t;
    // the amount is written in full however large, when the company prints the strip
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET IMPRIME_RECIBO_PGTO_ENTREGA = 1 WHERE CODIGO_EMPRESA = 2");
    // Opens the same report instance a second time: the company's parameter has to be read again
    // on each opening for the strip to appear now.
    ASSERT_TRUE(Relatorio().AbrirComprovante(13));
    Relatorio().ppComprovante->Prepare();
    EXPECT_TRUE(Tem(Relatorio().ppComprovante->Text(), "a importância de R$ 1.250.040,00"));
}

// Prints the same note twice, without and then with the company's option to show composed
// products. With it, the lines of items 1 and 2 give way to products derived from the boxes of the
// order, while item 3, which has neither a product row nor an order line, stays as it is.
TEST_F(Comprovante, ComposedProductsReplaceTheItemWhenTheCompanyShowsThem) {
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 902}, {"NUMERO_PEDIDO", 1902}});
    Nota(9, "A", 1, 902, 70, 130);
    Item(9, 1, "11", "KG", 15, 20, 1);
    Item(9, 2, "13", "UN", 3, 5);
    Item(9, 3, "99", "UN", 1, 1);
    // seq is the product key used by the composition and the boxes, codigo the code that gets
    // printed. romaneio is set on product 13 alone and makes its lines follow the boxed products
    // instead of its composition.
    const struct {
        int seq, codigo;
        const char *descricao, *unidade;
        int romaneio;
    } produtos[] = {{2, 12, "KIT M", "CX", 0},      {3, 31, "COMPONENTE A", "KG", 0}, {4, 32, "COMPONENTE B", "KG", 0},
                    {6, 13, "PECA MISTA", "UN", 1}, {7, 14, "PROD AVULSO", "KG", 0},  {8, 15, "PROD EXTRA", "UN", 0}};
    for (const auto& p : produtos)
        erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", p.seq}, {"CODIGO_PRODUTO", p.codigo}, {"DESCRICAO", p.descricao},
                                         {"UNIDADE_MEDIDA", p.unidade}, {"ROMANEIO_COMPOSICAO", p.romaneio}});
    // product 11 holds kit 12, made of 31 and 32; 13 is shipped by what was boxed
    const int composicao[][3] = {{1, 1, 2}, {2, 1, 3}, {2, 2, 4}, {6, 1, 3}};
    // Columns are product, position and child. Product 1 leads to kit 2 and kit 2 to products 3
    // and 4, so a box of a component has to be followed two levels up to reach the note's item.
    for (const auto& c : composicao)
        erp.Insert("KODRU_VEN.COMPOSICAO", {{"SEQUENCIAL_PRODUTO", c[0]}, {"SEQUENCIAL_PRODUTO_COMPONENTE", c[1]},
                                            {"SEQUENCIAL_PRODUTO_FILHO", c[2]}});
    erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 1}, {"SEQUENCIAL_PEDIDO", 902}, {"SEQUENCIAL_PRODUTO", 1}});
    erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 2}, {"SEQUENCIAL_PEDIDO", 902}, {"SEQUENCIAL_PRODUTO", 6}});
    // item, product, weight, quantity of each box
    const double caixas[][4] = {{1, 3, 6, 1}, {1, 3, 4, 1}, {1, 4, 5, 2},   // two kits: 15 kg
                                {2, 7, 7, 1}, {2, 8, 4, 3}, {2, 6, 9, 9}};  // the product itself is left out
    int id = 0;
    // The keys sit in an array of doubles next to the weights and are cast back to int before they
    // are stored.
    for (const auto& c : caixas)
        erp.Insert("KODRU_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", ++id}, {"SEQUENCIAL_ITEM_PEDIDO", int(c[0])},
                                                  {"SEQUENCIAL_PRODUTO", int(c[1])}, {"PESO", c[2]}, {"QUANTIDADE", c[3]}});
    Lista(1, {9});
    // Reopens and prepares the report on each call, so a parameter changed in between takes
    // effect. It uses EXPECT_TRUE because the ASSERT macros return without a value and cannot
    // stand in a lambda that returns the text.
    auto texto = [&] {
        EXPECT_TRUE(Relatorio().AbrirComprovante(13));
        Relatorio().ppComprovante->Prepare();
        return Relatorio().ppComprovante->Text();
    };
    // The option is not set yet, so the note's own items are printed although compositions and
    // boxes exist.
    std::string t = texto();
    for (const char* parte : {"11 | PRODUTO 11 |", "13 | PRODUTO 13 | 3 |", "99 | PRODUTO 99 |"}) EXPECT_TRUE(Tem(t, parte)) << parte << t;
    EXPECT_FALSE(Tem(t, "KIT M")) << t;

    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET EXIBE_PROD_PAI_COMPOSICAO = 1 WHERE CODIGO_EMPRESA = 1");
    t = texto();
    // Kit M: the boxes of component 3 count 1 + 1 and that of component 4 counts 2, which makes 2
    // kits of 6 + 4 + 5 = 15 kg. In CX the price applies to volumes: 2 * 20 + 1 = 41. Product 14
    // is in KG, so 7 * 5 = 35; product 15 is in UN, so 3 * 5 = 15. Both take the price of item 2,
    // which they replace.
    for (const char* parte : {"12 | KIT M | 2 | 15,000 | CX | 20,00 | 1,00 | 41,00", "14 | PROD AVULSO | 1 | 7,000 | KG | 5,00 | 0,00 | 35,00",
                              "15 | PROD EXTRA | 3 | 4,000 | UN | 5,00 | 0,00 | 15,00", "99 | PRODUTO 99 | 1 |"})
        EXPECT_TRUE(Tem(t, parte)) << parte << "\n" << t;
    // Components are folded into their kit and do not get lines of their own. PECA MISTA is item
    // 2's own product, whose box of 9 kg is left out.
    for (const char* ausente : {"PRODUTO 11", "PRODUTO 13", "COMPONENTE", "PECA MISTA"}) EXPECT_FALSE(Tem(t, ausente)) << ausente;
    // The replacements keep the place of the item they stand for: item 1, then item 2, then item
    // 3.
    EXPECT_LT(t.find("KIT M"), t.find("PROD AVULSO"));
    EXPECT_LT(t.find("PROD EXTRA"), t.find("PRODUTO 99"));
    // the totals stay those of the note's items: 3 items
    EXPECT_TRUE(Tem(t, "3 | ")) << t;
}

// Follows boxes back to the slaughter record and checks that the resulting page is added after the
// receipts and takes the place of the receipt strip. Switching the parameter off again brings the
// strip back on the same data.
TEST_F(Comprovante, TraceabilityOfTheOrdersFollowsOnItsOwnPageInsteadOfTheReceiptStrip) {
    // boxes of order 900 (company 1) and 901 (company 2, which does not print it); one box without a quarter
    erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 1}, {"SEQUENCIAL_PEDIDO", 900}, {"SEQUENCIAL_PRODUTO", 1},
                                         {"QUANTIDADE", 6}, {"VALOR_UNITARIO", 20}});
    // Order 901 belongs to the note of company 2. Its box is complete down to the slaughter
    // record, so the company's parameter is what keeps SUINO off the page.
    erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 2}, {"SEQUENCIAL_PEDIDO", 901}, {"SEQUENCIAL_PRODUTO", 1},
                                         {"QUANTIDADE", 1}, {"VALOR_UNITARIO", 9}});
    // The traceability page prints the description of the product row, unlike the receipt, which
    // prints the one on the note's item.
    erp.Exec("UPDATE KODRU_VEN.PRODUTO SET DESCRICAO = 'TRASEIRO' WHERE SEQUENCIAL_PRODUTO = 1");
    const struct {
        int caixa, item;
        double peso;
        int sequencia;
        const char* especie;
        bool quarteio;
    } caixas[] = {{1, 1, 10.5, 12, "BOVINO", true}, {2, 1, 3.25, 5, "BUBALINO", true}, {3, 1, 7, 9, "SEM QUARTO", false},
                  {4, 2, 2, 1, "SUINO", true}};
    // Builds one chain per box: box 1 points to lot 51, lot 51 to quarter 61 and quarter 61 to
    // slaughter record 71. Box 3 gets all these rows too, but its lot has an empty ID_QUARTEIO, so
    // the chain breaks at that link.
    for (const auto& c : caixas) {
        erp.Insert("KODRU_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", c.caixa}, {"SEQUENCIAL_ITEM_PEDIDO", c.item},
                                                  {"ID_LOTE", 50 + c.caixa}, {"PESO", c.peso}});
        erp.Insert("KODRU_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", 50 + c.caixa},
                                              {"ID_QUARTEIO", c.quarteio ? Variant(60 + c.caixa) : Variant()}});
        erp.Insert("KODRU_PCP.QUARTEIO", {{"ID_QUARTEIO", 60 + c.caixa}, {"ID_REGISTRO_ABATE", 70 + c.caixa}});
        erp.Insert("KODRU_PEC.REGISTRO_ABATE", {{"ID_REGISTRO_ABATE", 70 + c.caixa}, {"SEQUENCIA_ABATE", c.sequencia},
                                                {"ESPECIE", c.especie}, {"DATA_ABATE", EncodeDate(2026, 2, 27)}});
    }
    // Switched on for every company, then off for company 2 by the next statement.
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET IMP_RASTREAB_COMPROV_ENTREGA = 1");
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET IMP_RASTREAB_COMPROV_ENTREGA = 0 WHERE CODIGO_EMPRESA = 2");
    Lista(1, {1, 2});
    Lista(13, {});
    ASSERT_TRUE(Relatorio().AbrirComprovante(13));
    Relatorio().ppComprovante->Prepare();
    const std::vector<Pagina> p = Paginas(*Relatorio().ppComprovante);
    ASSERT_EQ(p.size(), 5u);  // three pages of note 1, one of note 2, the traceability of client 300
    // Both orders are in the list, even that of company 2; the company's parameter acts later,
    // when the page's rows are chosen.
    EXPECT_EQ(Lista13(), (std::vector<int>{900, 901}));
    const std::string& t = p[4].texto;
    EXPECT_TRUE(p[4].vias.empty());
    // The line value is the box weight times the order's unit price: 10.5 * 20 = 210 and 3.25 * 20
    // = 65. The 6 is the quantity of the order line, not of the box.
    for (const char* parte : {"Comprovante de entrega de mercadorias", "FRIGORIFICO VELMORRA", "300 - ACOUGUE BOM",
                              "98.765.432/0001-10", "GOIANIA - GO - CEP: ",
                              "BOVINO | 12 | 27/02/2026 | 1900 | 123 | 02/03/2026 | TRASEIRO | 6 | 10,500 | 20,00 | 210,00",
                              "BUBALINO | 5 |", "| 3,250 | 20,00 | 65,00"})
        EXPECT_TRUE(Tem(t, parte)) << parte << "\n" << t;
    EXPECT_LT(t.find("BUBALINO"), t.find("BOVINO"));  // by slaughter sequence
    for (const char* ausente : {"SEM QUARTO", "SUINO"}) EXPECT_FALSE(Tem(t, ausente)) << ausente;
    // Note 1 loses its strip to the traceability page even though company 1 has the strip switched
    // on; note 2 has none because of its own company's flag.
    for (const Pagina& pg : p) EXPECT_FALSE(Tem(pg.texto, "Recebemos de")) << pg.texto;

    // without traceability rows the strip is back and no page follows
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET IMP_RASTREAB_COMPROV_ENTREGA = 0");
    Lista(13, {});
    ASSERT_TRUE(Relatorio().AbrirComprovante(13));
    Relatorio().ppComprovante->Prepare();
    // Three pages of note 1 and one of note 2.
    EXPECT_EQ(Relatorio().ppComprovante->PageCount(), 4);
    EXPECT_TRUE(Tem(Relatorio().ppComprovante->Text(), "Recebemos de ACOUGUE BOM"));
}

// Calls the hooks as the note screens receive them: the receipt takes its notes from key list 1,
// the stub list from the query passed in. The same hooks object is used after the query was closed
// and reopened with other SQL, so it works on the query's current rows and sel must outlive it.
TEST_F(Comprovante, HooksPrintTheReceiptAndTheStubsAndNothingWhenEmpty) {
    TQuery sel(nullptr);
    sel.DatabaseName = "Data_Base";
    sel.SQL.SetText("SELECT id_nota_fiscal FROM kodru_nfe.nota_fiscal WHERE id_nota_fiscal = 3");
    sel.Open();
    TImpressaoComprovantes g = ComprovantesEntrega(dono.get(), &sel);
    Lista(1, {3});
    g.imprimeComprovante(13, false);
    g.imprimirRelacaoCanhotos(false);  // a manual note of no permitted company's order... still listed
    sel.Close();
    // No note has id 99: the query is open but has no rows.
    sel.SQL.SetText("SELECT id_nota_fiscal FROM kodru_nfe.nota_fiscal WHERE id_nota_fiscal = 99");
    sel.Open();
    g.imprimirRelacaoCanhotos(false);
    Lista(1, {1});
    g.imprimeComprovante(13, false);
    // One job for four calls: neither the receipt nor the stubs of note 3, nor the stubs of the
    // empty selection, left one. The job that remains is the receipt of note 1 with its three
    // pages.
    ASSERT_EQ(ui.PrintJobs().size(), 1u);
    EXPECT_EQ(ui.PrintJobs()[0].Pages, 3);
}

TEST_F(Comprovante, StubListOfTheSelectionPerLoad) {
    Nota(4, "A", 1, 0, 70, 125);                 // automatic without order: left out
    Nota(5, "M", 1, 0, 71, 126);                 // manual without order: listed without order data
    Nota(6, "A", 2, 901, 71, 127);               // a company the user may not see
    Nota(7, "A", 1, 900, 70, 128, "NFCe");       // not an NF-e
    Nota(8, "M", 1, 900, 70, 129);               // manual with an order: once, with it
    std::unique_ptr<TQuery> sel(new TQuery(nullptr));
    sel->DatabaseName = "Data_Base";
    // Selects every note, those of SetUp included, so the report's own conditions decide which get
    // a stub.
    sel->SQL.SetText("SELECT id_nota_fiscal FROM kodru_nfe.nota_fiscal ORDER BY id_nota_fiscal");
    sel->Open();
    ComprovantesEntrega(dono.get(), sel.get()).imprimirRelacaoCanhotos(false);
    ASSERT_EQ(ui.PrintJobs().size(), 1u);
    // Finds the instance the hook created under the same owner, with the pages it has just
    // printed.
    TComprovanteEntrega& c = Relatorio();
    // Load 70 carries notes 123 and 129, load 71 carries 126.
    ASSERT_EQ(c.ppCanhotos->PageCount(), 2);  // loads 70 and 71
    const std::string p1 = c.ppCanhotos->Pages()[0].Text(), p2 = c.ppCanhotos->Pages()[1].Text();
    // 1.234,50 is the note's VALOR_TOTAL here, whereas the receipt of the same note adds up its
    // lines to 2463.50.
    for (const char* parte : {"Relação de Canhotos", "CAR70", "No. 123", "SÉRIE : 1", "No. 129", "1900", "AGENTE SILVA",
                              "BOLETO BANCARIO", "1.234,50", "98.765.432/0001-10", "DATA DE RECEBIMENTO",
                              "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"})
        EXPECT_TRUE(Tem(p1, parte)) << parte << "\n" << p1;
    EXPECT_LT(p1.find("No. 123"), p1.find("No. 129"));
    EXPECT_TRUE(Tem(p2, "CAR71") && Tem(p2, "No. 126")) << p2;
    // 124 and 127 are of a company the user may not see
    for (const char* ausente : {"No. 124", "No. 125", "No. 127", "No. 128"})
        EXPECT_FALSE(Tem(p1 + p2, ausente)) << ausente;
    // Counts the occurrences, since a manual note that also has an order could be picked up once
    // for each reason. Searching on from i + 1 moves past the hit just counted.
    size_t vezes = 0;
    for (size_t i = p1.find("No. 129"); i != std::string::npos; i = p1.find("No. 129", i + 1)) ++vezes;
    EXPECT_EQ(vezes, 1u);
    // each stub carries its key as a bar code (set C: an even run of digits) and as text below it
    const std::string chave = "3526011122233300014455001000000126";
    // Note 126 is the one stub on the page of load 71, so the first item of this name is its bar
    // code. The key has 31 fixed digits and a three-digit number, 34 in all, which gives the even
    // length needed by set C.
    const TReportItem* barras = c.ppCanhotos->Pages()[1].Find("ppDBBarCodeCanhoto");
    ASSERT_NE(barras, nullptr);
    EXPECT_EQ(barras->Kind, TReportItemKind::BarCode);
    EXPECT_EQ(barras->Text, chave);
    // Compares the drawn modules with the encoder's result for the same key, so the bars
    // themselves are checked and not just the text behind them.
    EXPECT_EQ(barras->Bars, vs::print::EncodeCode128(chave).Modules);
    EXPECT_TRUE(Tem(p2, chave)) << p2;
}

}  // namespace
