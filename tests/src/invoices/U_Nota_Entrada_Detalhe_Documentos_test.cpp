// Referenced documents of an invoice: the list joins every kind of reference; a typed inbound
// invoice is found by number with or without its CNPJ (two parties with one number need the
// CNPJ), duplicates and the invoice itself are refused; a load becomes one reference per
// available outbound invoice while references made by an import and CT-e stay; an outbound
// invoice that another inbound invoice already references is refused unless the category
// allows relating loads; manual apportionment proposes the rest and refuses an excess; the
// direct-writing dialog writes inbound and outbound references at once with the same checks.

#include "src/invoices/U_Nota_Entrada_Detalhe_Documentos.h"

#include "src/core/C_PesquisaGlobal2.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Documentos_Novo.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"

using namespace vs::ui;

namespace vs::test {
namespace {

// Checks referenced documents both in the open editor and in the table behind it. Nota records the
// invoice under test, Referencia puts existing references straight into the table, Adiciona enters
// one through the dialog, and Referencias reads back what was stored once the editor has closed.
// The outbound invoices and loads that the tests draw on come from SetUp. AlteraRegistro edits the
// row where Q_Nota_Entrada stands, so a test that records further invoices after its own first
// moves the cursor back.
class DocumentosNotaEntrada : public NotaEntradaEditorTest {
protected:
    // Load 900 reaches three outbound invoices: 1 directly, 2 through its transshipment 901, and
    // 3, which is cancelled. A test that enters load 900 therefore expects invoices 1 and 2.
    void SetUp() override {
        NotaEntradaEditorTest::SetUp();
        F_PesquisaGlobal2 = Create<TF_PesquisaGlobal2>(Application);
        Categoria(10, "Frete de cargas", {{"RELACIONAR_DOCUMENTOS", 1}, {"ID_MODELO_DOCUMENTO_EFD", 2}});
        erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 900}, {"DATA", Variant(EncodeDate(2024, 3, 1))}});
        erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 901}, {"SEQUENCIAL_ROMANEIO_MASTER", 900}, {"TRANSBORDO_CARGA", 1}});
        Saida(1, 5001, 900);
        Saida(2, 5002, 901);  // transshipment of 900: referenced under its master load
        Saida(3, 5003, 900, "C");
    }
    // The total follows from the id, 100 for invoice 1 and 200 for invoice 2, so a total read back
    // tells which invoice it came from. Situation "A" is the default; "C" marks the cancelled one.
    void Saida(int id, int numero, int romaneio, const std::string& situacao = "A") {
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", id}, {"CODIGO_EMPRESA", 1}, {"NOTA_SAIDA", numero}, {"SERIE", "1"},
                                            {"ESPECIE", "NFE"}, {"CODIGO_CLIENTE", 500}, {"SITUACAO", situacao},
                                            {"SEQUENCIAL_ROMANEIO", romaneio}, {"VALOR_TOTAL", 100.0 * id}});
    }
    // The key is 100 plus id, so Referencia(1, ...) writes row 101. Ids have to differ within a
    // test as long as earlier rows remain in the table.
    void Referencia(int id, double nota, const Row& extra) {
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS", Com({{"ID_NOTA_ENTRADA_DOCUMENTOS", 100 + id}, {"SEQUENCIAL_NOTA_ENTRADA", nota}}, extra));
    }
    // The tipo argument sets which kind of document the invoice refers to, and with it the pages
    // and columns the editor shows. The extra row is passed last so that a test can replace a
    // default such as the category or the number 1234. The returned key is what Referencia and
    // Referencias expect.
    double Nota(const std::string& tipo, const Row& extra = {}) {
        return NotaGravada(Com({{"SEQUENCIAL_CATEGORIA_ENTRADA", 10}, {"ID_MODELO_DOCUMENTO_EFD", 2}, {"TIPO_DOCUMENTOS_RELACIONADOS", tipo},
                                {"NOTA_ENTRADA", 1234}},
                               extra));
    }
    // Turns each stored reference into four fields joined by colons, with "-" for null and a space
    // after the last one: outbound invoice 1 under load 900 reads "S:-:1:900 ". Rows without an
    // outbound invoice sort first because NVL makes them 0, and the type orders those among
    // themselves. An invoice without references gives an empty string.
    std::string Referencias(double nota) {
        std::string r;
        for (auto& l : erp.Rows("SELECT TIPO, NOTA_ENTRADA_RELACIONADA, NOTA_SAIDA_RELACIONADA, SEQUENCIAL_ROMANEIO FROM "
                                "KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY NVL(NOTA_SAIDA_RELACIONADA,0), TIPO",
                                {{"N", Variant(nota)}}))
            for (std::size_t i = 0; i < l.size(); ++i) r += (l[i].IsNull() ? std::string("-") : l[i].AsString()) + (i + 1 < l.size() ? ":" : " ");
        return r;
    }
    // Adds one reference through the dialog.
    void Adiciona(TF_Nota_Entrada_Detalhe_Novo& d, std::function<void(TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo&)> preenche) {
        // The handler is queued before the click because the click opens the dialog modally and
        // comes back after it has closed. Code after a call to Adiciona therefore already sees the
        // list as the dialog left it.
        ui.ExpectModal<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo>(preenche);
        user::SelectPage(d.PageControl1, d.tsDocumentosRelacionados);
        user::Click(d.Abas->Documentos->b_addDocumentosRelacionados);
    }
};

// Gives one invoice six references, one of them to a customer's inbound invoice instead of a
// supplier's, and opens the list query on its own, without the editor.
TEST_F(DocumentosNotaEntrada, TheListJoinsEveryKindOfReference) {
    double k = Nota("NE");
    double fornecedor = NotaGravada({{"NOTA_ENTRADA", 4321}, {"VALOR_TOTAL", 40.0}});
    double cliente = NotaGravada({{"NOTA_ENTRADA", 4322}, {"CODIGO_FORNECEDOR", Variant::Null()}, {"CODIGO_CLIENTE", 500}});
    erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", 77}, {"SITUACAO", "A"}, {"ESPECIE", "CTE"}, {"SERIE", "1"}, {"NUMERO_DOCUMENTO", 880},
                                 {"VALOR_PRESTACAO_SERVICO_TOTAL", 12.5}});
    Referencia(1, k, {{"TIPO", "E"}, {"NOTA_ENTRADA_RELACIONADA", fornecedor}, {"VALOR_RATEIO", 40.0}});
    Referencia(2, k, {{"TIPO", "E"}, {"NOTA_ENTRADA_RELACIONADA", cliente}});
    // This row stores no load. The 900 expected in the list for reference 103 comes from the
    // outbound invoice it points to.
    Referencia(3, k, {{"TIPO", "S"}, {"NOTA_SAIDA_RELACIONADA", 1}});
    Referencia(4, k, {{"TIPO", "I"}, {"MODELO", "NFP"}, {"NUMERO_DOCUMENTO", 42}, {"SERIE", "2"}});
    Referencia(5, k, {{"TIPO", "P"}, {"NP_NUMERO_NOTA_FISCAL_PRODUTOR", "77"}, {"NP_ESPECIE", "NFP"}, {"NP_SERIE", "1"},
                      {"VALOR_RATEIO", 15.0}});
    Referencia(6, k, {{"TIPO", "C"}, {"ID_CTE", 77}});
    TQuery* q = f->q_DocumentosRelacionados;
    // The query is bound to the invoice's key before it is opened, so the result holds the
    // references of k alone.
    q->ParamByName("sequencial_nota_entrada")->SetValue(Variant(k));
    q->Open();
    std::vector<std::string> r;
    for (q->First(); !q->Eof(); q->Next())
        r.push_back(q->FieldByName("ID_NOTA_ENTRADA_DOCUMENTOS")->AsString() + "|" + q->FieldByName("TIPO")->AsString() + "|" +
                    q->FieldByName("ESPECIE")->AsString() + "|" + q->FieldByName("NUMERO_DOCUMENTO")->AsString() + "|" +
                    q->FieldByName("CLIENTE_FORNECEDOR")->AsString() + "|" + q->FieldByName("DESCRICAO_FORNECEDOR")->AsString() + "|" +
                    q->FieldByName("VALOR_TOTAL")->AsString() + "|" + q->FieldByName("VALOR_RATEIO")->AsString() + "|" +
                    q->FieldByName("SEQUENCIAL_ROMANEIO")->AsString());
    q->Close();
    // Columns that do not apply come back empty, while a missing apportionment reads 0. Reference
    // 104 points to no recorded invoice, so its description says so and its total is 0. Reference
    // 105 has no total of its own and shows its apportionment of 15 in both value columns.
    // Reference 106 names a party although the CTE row inserted above holds none.
    EXPECT_EQ(r, (std::vector<std::string>{"101|Entrada|NFE|4321|Embalagens Paulista|Embalagens Paulista|40|40|",
                                           "102|Entrada|NFE|4322|Açougue Central||1000|0|",
                                           "103|Saída|NFE|5001|Açougue Central||100|0|900",
                                           "104|Inconsistência|NFP|42||NFP não encontrada|0|0|",
                                           "105|Nota Fiscal Produtor|NFP|77|||15|15|",
                                           "106|CT-e|CTE|880|Embalagens Paulista||12,5|0|"}));
}

// The grid's columns with their captions; the freight of an outbound reference is its order's
// freight to pay, shown under a freight category whose company closes freight on billing; the
// emission date shows for CT-e, the entry date for the others.
TEST_F(DocumentosNotaEntrada, TheGridShowsTheColumnsOfTheKindAndTheFreightOfTheOutboundOrder) {
    Categoria(11, "Frete de vendas", {{"RELACIONAR_DOCUMENTOS", 1}, {"FRETE", 1}, {"ID_MODELO_DOCUMENTO_EFD", 2}});
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET FECHAMENTO_FRETE_FATURAMENTO = 1");
    // Order 60 is linked to outbound invoice 1 alone. Invoice 2 has no order, so its freight has
    // to read 0 and the sum stays at 35.5.
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 60}, {"VALOR_FRETE_PAGAR", 35.5}});
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 60 WHERE SEQUENCIAL_NOTA_SAIDA = 1");
    struct Caso {
        const char* tipo;
        // The four cases separate the two conditions for the freight column: "NS" with category 11
        // meets both, "NS" with 10 lacks the freight category, and "NE" with 11 lacks the outbound
        // kind. "CT" swaps the entry date for the emission date.
        int categoria;
        bool frete, emissao;
    } casos[] = {{"NS", 11, true, false}, {"NS", 10, false, false}, {"NE", 11, false, false}, {"CT", 11, false, true}};
    // The counter runs on through the cases because the references of earlier invoices stay in the
    // table and the keys must not repeat.
    int id = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.categoria));
        double k = Nota(c.tipo, {{"SEQUENCIAL_CATEGORIA_ENTRADA", c.categoria}});
        // Both references are outbound in each case, even under "NE" and "CT", so a difference in
        // the visible columns can come just from the invoice's kind and its category.
        Referencia(++id, k, {{"TIPO", "S"}, {"NOTA_SAIDA_RELACIONADA", 1}});
        Referencia(++id, k, {{"TIPO", "S"}, {"NOTA_SAIDA_RELACIONADA", 2}});
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
            user::SelectPage(d.PageControl1, d.tsDocumentosRelacionados);
            TDBGrid* g = d.Abas->Documentos->view_DocRelacionados;
            std::string titulos, visiveis;
            for (int i = 0; i < g->Columns()->Count(); ++i) {
                TColumn* col = g->Columns()->Items(i);
                // Captions are gathered from all columns, hidden ones too, so that string is the
                // same in each case. Field names are gathered from visible columns, so that string
                // changes.
                titulos += col->Title()->Caption() + "|";
                if (col->Visible()) visiveis += col->FieldName() + " ";
            }
            EXPECT_EQ(titulos, "Rateio|Espécie|Série|Documento|Data Entrada|Data Emissão|Cliente/Fornecedor|Valor Documento|Valor Frete|"
                               "Romaneio|");
            // For "NS" with category 11 this builds "ESPECIE SERIE NUMERO_DOCUMENTO DATA_ENTRADA
            // CLIENTE_FORNECEDOR VALOR_TOTAL VALOR_FRETE SEQUENCIAL_ROMANEIO ". The Rateio column
            // is hidden in all four cases.
            EXPECT_EQ(visiveis, std::string("ESPECIE SERIE NUMERO_DOCUMENTO ") + (c.emissao ? "DATA_EMISSAO " : "DATA_ENTRADA ") +
                                    "CLIENTE_FORNECEDOR VALOR_TOTAL " + (c.frete ? "VALOR_FRETE " : "") + "SEQUENCIAL_ROMANEIO ");
            EXPECT_FALSE(d.dbcomboTipo->Enabled());  // the kind is fixed by the references
            TQuery* q = d.q_DocumentosRelacionados;
            ASSERT_TRUE(q->Locate("NOTA_SAIDA_RELACIONADA", Variant(1)));
            // These values and the sum are checked in the cases that hide the freight column as
            // well: the query delivers the freight regardless, and just its display depends on the
            // kind and category.
            EXPECT_DOUBLE_EQ(q->FieldByName("VALOR_FRETE")->AsFloat(), 35.5);
            ASSERT_TRUE(q->Locate("NOTA_SAIDA_RELACIONADA", Variant(2)));
            EXPECT_DOUBLE_EQ(q->FieldByName("VALOR_FRETE")->AsFloat(), 0);
            EXPECT_EQ(d.Abas->Documentos->lblSomaFrete->Caption(), "35,50");
            EXPECT_EQ(d.Abas->Documentos->lblSomaRateio->Caption(), "0,00");
            // Cancelling the pending edit first lets the editor close without asking whether to
            // save, a question for which no answer is queued here.
            if (Q_Nota_Entrada->State() == dsEdit) Q_Nota_Entrada->Cancel();  // what the freight category proposes
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Nota_Entrada);
    }
}

TEST_F(DocumentosNotaEntrada, TheOwnerAndPropertySearchesFillTheProducerInvoice) {
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 20}, {"CODIGO_ENTIDADE", 2020}, {"NOME", "Pecuária Boa Vista"}, {"ATIVA", 1}});
    // Entity 21 is active and even has a property, but no row in RELACIONAMENTO_ENTIDADE. It shows
    // that the relation is what admits an entity to the owner search.
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 21}, {"CODIGO_ENTIDADE", 2121}, {"NOME", "Não Pecuarista"}, {"ATIVA", 1}});
    erp.Insert("KODRU_VEN.RELACIONAMENTO_ENTIDADE", {{"ID_ENTIDADE", 20}, {"ID_TIPO_ENTIDADE", 5}, {"CODIGO_TIPO_ENTIDADE", 5}});
    erp.Insert("KODRU_PEC.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 30}, {"ID_ENTIDADE", 20}, {"DESCRICAO", "Fazenda Boa Vista"}});
    erp.Insert("KODRU_PEC.PROPRIEDADE_RURAL",
               {{"ID_PROPRIEDADE_RURAL", 31}, {"ID_ENTIDADE", 20}, {"DESCRICAO", "Sítio Alto"}, {"ENDERECO", "Estrada 5"}, {"NUMERO", "10"}});
    erp.Insert("KODRU_PEC.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 32}, {"ID_ENTIDADE", 21}, {"DESCRICAO", "De outro"}});
    Nota("NP");
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        Adiciona(d, [&](TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo& x) {
            TDataSet* r = x.MainTable;
            // Only entities related as cattle owners are offered; the first property comes along.
            ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
                EXPECT_EQ(p.DBGrid1->RowCount(), 1);
                EXPECT_EQ(p.Query->FieldByName("Nome")->AsString(), "Pecuária Boa Vista");
                user::Click(p.B_OK);
            });
            // Choosing the owner fills three things at once: its code, its name and its first
            // property, 30. The second search below starts from that owner and so leaves out
            // property 32 of entity 21.
            user::Click(x.b_pecuarista);
            EXPECT_EQ(r->FieldByName("CODIGO_ENTIDADE")->AsInteger(), 2020);
            EXPECT_EQ(r->FieldByName("CLIENTE_FORNECEDOR")->AsString(), "Pecuária Boa Vista");
            EXPECT_EQ(r->FieldByName("NP_ID_PROPRIEDADE_RURAL")->AsInteger(), 30);
            // The owner's properties only.
            ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
                EXPECT_EQ(p.DBGrid1->RowCount(), 2);
                // The dialog returns the row where its query stands, so stepping from property 30
                // to 31 before OK makes the choice differ from the value already in the field.
                p.Query->Next();
                // The address column joins street and number: "Estrada 5" and "10" give "Estrada
                // 5, 10".
                EXPECT_EQ(p.Query->FieldByName("Endereço")->AsString(), "Estrada 5, 10");
                user::Click(p.B_OK);
            });
            user::Click(x.b_propriedadeNP);
            EXPECT_EQ(r->FieldByName("DESC_PROPRIEDADE_RURAL")->AsString(), "Sítio Alto");
            // Nothing chosen empties the field.
            ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) { user::Click(p.B_Cancela); });
            user::Click(x.b_propriedadeNP);
            EXPECT_TRUE(r->FieldByName("NP_ID_PROPRIEDADE_RURAL")->IsNull());
            // The record is cancelled before leaving, so the dialog closes with nothing pending
            // and no reference is written.
            r->Cancel();
            user::Click(x.B_Sair);
        });
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// Walks one dialog through two states, all suppliers and then a single supplier, and checks that
// the same search button offers different producer invoices. Order 1 is CIF with reception 11,
// order 2 is FOB with reception 12, so the row returned shows which filter was applied.
TEST_F(DocumentosNotaEntrada, TheCattleReceptionSearchesFollowTheSupplier) {
    erp.Insert("KODRU_PEC.ORDEM_COMPRA_GADO", {{"ID_ORDEM_COMPRA_GADO", 1}, {"TIPO_FRETE", "C"}});
    erp.Insert("KODRU_PEC.ORDEM_COMPRA_GADO", {{"ID_ORDEM_COMPRA_GADO", 2}, {"TIPO_FRETE", "F"}});
    erp.Insert("KODRU_PEC.RECEBIMENTO_GADO", {{"ID_RECEBIMENTO_GADO", 11}, {"ID_ORDEM_COMPRA_GADO", 1}, {"VALOR_FRETE", 80.0}});
    erp.Insert("KODRU_PEC.RECEBIMENTO_GADO", {{"ID_RECEBIMENTO_GADO", 12}, {"ID_ORDEM_COMPRA_GADO", 2}, {"VALOR_FRETE", 90.0}});
    // Producer invoices: 41 of a CIF order, 42 of the supplier 101's entity on a FOB order.
    erp.Insert("KODRU_PEC.NOTA_FISCAL_PRODUTOR", {{"ID_NOTA_FISCAL_PRODUTOR", 41}, {"ID_ORDEM_COMPRA_GADO", 1}, {"ID_ENTIDADE", 10},
                                                 {"NUMERO_NOTA_FISCAL", "501"}, {"VALOR_TOTAL", 1000.0}});
    erp.Insert("KODRU_PEC.NOTA_FISCAL_PRODUTOR", {{"ID_NOTA_FISCAL_PRODUTOR", 42}, {"ID_ORDEM_COMPRA_GADO", 2}, {"ID_ENTIDADE", 11},
                                                 {"NUMERO_NOTA_FISCAL", "502"}, {"VALOR_TOTAL", 2000.0}});
    Nota("RG");
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        Adiciona(d, [&](TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo& x) {
            TDataSet* r = x.MainTable;
            ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
                // The entry for all suppliers is the first row, so OK without moving selects it.
                // It counts among the four rows.
                EXPECT_EQ(p.Query->FieldByName("Razão Social")->AsString(), "<Todos>");
                EXPECT_EQ(p.DBGrid1->RowCount(), 4);
                user::Click(p.B_OK);
            });
            user::Click(x.b_fornecedorRG);
            EXPECT_EQ(r->FieldByName("DESCRICAO_FORNECEDOR")->AsString(), "<Todos>");
            // Every supplier: the producer invoices of CIF receptions.
            ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
                EXPECT_EQ(p.DBGrid1->RowCount(), 1);
                EXPECT_EQ(p.Query->FieldByName("Código")->AsInteger(), 41);
                user::Click(p.B_Cancela);
            });
            user::Click(x.b_nfp);
            // Receptions: CIF orders with a producer invoice only.
            ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
                EXPECT_EQ(p.DBGrid1->RowCount(), 1);
                user::Click(p.B_OK);
            });
            user::Click(x.b_recebimento);
            EXPECT_EQ(r->FieldByName("ID_RECEBIMENTO_GADO")->AsInteger(), 11);
            EXPECT_DOUBLE_EQ(r->FieldByName("VALOR_FRETE")->AsFloat(), 80);
            // The reception is emptied so that the 12 expected further down can come just from the
            // chosen producer invoice and not be left over from this step.
            r->FieldByName("ID_RECEBIMENTO_GADO")->Clear();
            // Supplier 101: its entity's producer invoices, whatever the freight.
            user::Fill(x.edtFornecedorRG, "101");
            // The supplier's name is looked up when the focus leaves the typed code, so it has to
            // move before the search is opened.
            user::Focus(x.edtNFP);
            EXPECT_EQ(r->FieldByName("DESCRICAO_FORNECEDOR")->AsString(), "Sal Fluminense");
            ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
                EXPECT_EQ(p.DBGrid1->RowCount(), 1);
                EXPECT_EQ(p.Query->FieldByName("Código")->AsInteger(), 42);
                user::Click(p.B_OK);
            });
            user::Click(x.b_nfp);
            EXPECT_EQ(r->FieldByName("ID_NOTA_FISCAL_PRODUTOR")->AsInteger(), 42);
            EXPECT_DOUBLE_EQ(r->FieldByName("VALOR_TOTAL")->AsFloat(), 2000);
            // The reception is found through the order: producer invoice 42 belongs to order 2,
            // and order 2 has reception 12. With the reception settled this way, its own search
            // button is switched off.
            EXPECT_EQ(r->FieldByName("ID_RECEBIMENTO_GADO")->AsInteger(), 12);
            EXPECT_FALSE(x.b_recebimento->Enabled());
            r->Cancel();
            user::Click(x.B_Sair);
        });
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// Inbound invoice 777 exists for two suppliers, and the invoice being edited has the number 1234.
// The first dialog goes from the ambiguous number to a successful reference; the second meets the
// two refusals and is left without saving.
TEST_F(DocumentosNotaEntrada, ATypedInboundInvoiceIsFoundByNumberAndDuplicatesAndItselfAreRefused) {
    double k = Nota("NE");
    double outra = NotaGravada({{"NOTA_ENTRADA", 777}});
    NotaGravada({{"NOTA_ENTRADA", 777}, {"CODIGO_FORNECEDOR", 101}});
    // Recording the two other invoices came after k, so the cursor is moved back before the editor
    // is opened on it.
    Q_Nota_Entrada->Locate("SEQUENCIAL_NOTA_ENTRADA", Variant(k));
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // No CNPJ: two parties have the number.
        Adiciona(d, [&](TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo& x) {
            EXPECT_TRUE(x.ts_nota_entrada->TabVisible());
            EXPECT_FALSE(x.ts_nota_saida->TabVisible());
            user::Fill(x.edtNumeroEntrada, "777");
            user::Focus(x.edtCNPJ);
            ui.ExpectMessage("Existe mais de uma nota de entrada cadastrada com os parametros informados. \rPor favor, localize a nota "
                             "desejada pelo botão de pesquisa!")
                .Type(mtInformation);
            user::Click(x.B_Grava);
            // The supplier's CNPJ picks one.
            user::Fill(x.edtCNPJ, "12.345.678/0001-90");
            // The number is typed again after the CNPJ and the focus moved off it, so the lookup
            // runs with both values. It now finds the invoice recorded first, whose key is in
            // outra.
            user::Fill(x.edtNumeroEntrada, "777");
            user::Focus(x.edtCNPJ);
            EXPECT_EQ(x.nota_entrada_relacionada.AsFloat(), outra);
            EXPECT_EQ(x.MainTable->FieldByName("CLIENTE_FORNECEDOR")->AsString(), "Embalagens Paulista");
            user::Click(x.B_Grava);
        });
        // The reference is in the editor's list as soon as the dialog has closed, and from then on
        // the kind of document can no longer be changed.
        EXPECT_EQ(d.q_DocumentosRelacionados->RecordCount(), 1);
        EXPECT_FALSE(d.dbcomboTipo->Enabled());
        Adiciona(d, [&](TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo& x) {
            user::Fill(x.edtCNPJ, "12.345.678/0001-90");
            user::Fill(x.edtNumeroEntrada, "777");
            user::Focus(x.edtCNPJ);
            ui.ExpectMessage("Documento já relacionado!").Type(mtInformation);
            user::Click(x.B_Grava);
            // With the CNPJ emptied, 1234 is searched by number alone and leads to the invoice
            // being edited, which is the case to be refused.
            user::Fill(x.edtCNPJ, "");
            user::Fill(x.edtNumeroEntrada, "1234");
            user::Focus(x.edtCNPJ);
            ui.ExpectMessage("Operação não permitida! A Nota Fiscal que está sendo editada não pode ser relacionada a ela mesma!")
                .Type(mtInformation);
            user::Click(x.B_Grava);
            // The refusals leave the dialog open with its record still pending, so leaving asks
            // about it, and answering no drops it.
            ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
            user::Click(x.B_Sair);
        });
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_EQ(Referencias(k), "E:" + Variant(outra).AsString() + ":-:- ");
}

TEST_F(DocumentosNotaEntrada, ALoadBecomesItsOutboundInvoicesAndImportAndCTeReferencesStay) {
    double k = Nota("NS");
    double outra = NotaGravada({{"NOTA_ENTRADA", 4321}});
    Q_Nota_Entrada->Locate("SEQUENCIAL_NOTA_ENTRADA", Variant(k));
    // Three earlier references of different origin are put in place first, to show which of them
    // survive when a load is expanded.
    Referencia(1, k, {{"TIPO", "I"}, {"MODELO", "55"}, {"NUMERO_DOCUMENTO", 42}});
    Referencia(2, k, {{"TIPO", "C"}, {"ID_CTE", 77}});
    Referencia(3, k, {{"TIPO", "E"}, {"NOTA_ENTRADA_RELACIONADA", outra}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        Adiciona(d, [&](TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo& x) {
            EXPECT_TRUE(x.ts_nota_saida->TabVisible());
            // Just the load is typed and the outbound number stays blank; that combination makes
            // saving expand the load instead of adding one invoice.
            user::Fill(x.edtRomaneio, "900");
            user::Focus(x.edtNumeroSaida);
            user::Click(x.B_Grava);
        });
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    // Notes 1 and 2 (the transshipment under its master), the cancelled one left out; the
    // inbound reference without an outbound invoice goes, the import's and the CT-e stay.
    EXPECT_EQ(Referencias(k), "C:-:-:- I:-:-:- S:-:1:900 S:-:2:900 ");
}

// Runs the same entry twice, with the category's permission off and on, while outbound invoice 1
// is already referenced by inbound invoice 8888.
TEST_F(DocumentosNotaEntrada, AnOutboundInvoiceOfAnotherInboundOneIsRefusedUnlessTheCategoryRelatesLoads) {
    for (int permite : {0, 1}) {
        SCOPED_TRACE(permite);
        // The references of the first pass are removed so that the second starts from the same
        // state and can insert row 150 again.
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS");
        erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET PERMITE_RELACIONAR_ROMANEIO = :P WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 10",
                 {{"P", Variant(permite)}});
        double outra = NotaGravada({{"NOTA_ENTRADA", 8888}});
        Referencia(50, outra, {{"TIPO", "S"}, {"NOTA_SAIDA_RELACIONADA", 1}});
        // This invoice is recorded after 8888, so no repositioning follows. Adding permite gives
        // the passes the numbers 1234 and 1235.
        double k = Nota("NS", {{"NOTA_ENTRADA", 1234 + permite}});
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
            Adiciona(d, [&](TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo& x) {
                user::Fill(x.edtRomaneio, "900");
                user::Focus(x.edtNumeroSaida);
                if (permite == 0) {
                    // One invoice in use blocks the whole load: outbound invoice 2 is free, yet it
                    // is not written either, as the empty result at the end confirms.
                    ui.ExpectMessage("Operação não permitida: Uma ou mais Notas Saída do Romaneio 900 já está(ão) lançada(s) na Nota "
                                     "Entrada 8888 !")
                        .Type(mtError);
                    user::Click(x.B_Grava);
                    ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
                    user::Click(x.B_Sair);
                } else {
                    user::Click(x.B_Grava);
                }
            });
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Nota_Entrada);
        // With the permission on, outbound invoice 1 ends up referenced by two inbound invoices,
        // 8888 and this one.
        EXPECT_EQ(Referencias(k), permite ? "S:-:1:900 S:-:2:900 " : "");
    }
}

// Uses the form that exists beside the editor and is shown here by a direct call, not through
// Adiciona. The invoice is of kind "NE", yet this dialog takes outbound references for it too.
TEST_F(DocumentosNotaEntrada, TheDirectWritingDialogWritesReferencesAtOnceWithTheSameChecks) {
    double k = Nota("NE");
    double outra = NotaGravada({{"NOTA_ENTRADA", 777}});
    NotaGravada({{"NOTA_ENTRADA", 777}, {"CODIGO_FORNECEDOR", 101}});
    Q_Nota_Entrada->Locate("SEQUENCIAL_NOTA_ENTRADA", Variant(k));
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        ASSERT_NE(F_Nota_Entrada_Detalhe_Documentos_Novo, nullptr);  // created with the editor
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Documentos_Novo>([&](TF_Nota_Entrada_Detalhe_Documentos_Novo& x) {
            EXPECT_EQ(x.pc_Notas->ActivePage(), x.ts_nota_entrada);
            struct Caso {
                std::string cnpj, numero, mensagem;
            };
            // All four attempts leave the CNPJ empty, so the number alone decides: none given, two
            // matches, the edited invoice itself, and no match.
            const std::vector<Caso> recusas = {
                {"", "", "Operação não permitida! Uma nota de entrada deve ser informada!"},
                {"", "777",
                 "Existe mais de uma nota de entrada cadastrada com os parametros informados. \rPor favor, localize a nota desejada "
                 "pelo botão de pesquisa!"},
                {"", "1234", "Operação não permitida! A Nota Fiscal que está sendo editada não pode ser relacionada a ela mesma!"},
                {"", "999", "A nota de entrada informada não foi localizada. Por favor, verifique os dados!"},
            };
            for (const Caso& c : recusas) {
                user::Fill(x.edtCNPJ, c.cnpj);
                user::Fill(x.edtNumeroEntrada, c.numero);
                user::Focus(x.edtCNPJ);
                // The message is expected after the focus has already left the number: a failed
                // lookup is reported on the attempt to write, not on leaving the field.
                ui.ExpectMessage(c.mensagem).Type(mtInformation);
                user::Click(x.B_Novo);
            }
            // The supplier's CNPJ picks one; "Novo" writes it and keeps the dialog open, cleared.
            user::Fill(x.edtCNPJ, "12.345.678/0001-90");
            user::Fill(x.edtNumeroEntrada, "777");
            user::Focus(x.edtCNPJ);
            EXPECT_EQ(x.lblNomeEntrada->Caption(), "Embalagens Paulista");
            user::Click(x.B_Novo);
            EXPECT_EQ(x.edtNumeroEntrada->Text(), "");
            user::Fill(x.edtCNPJ, "12.345.678/0001-90");
            user::Fill(x.edtNumeroEntrada, "777");
            // The first reference was stored by the click on B_Novo, so the same invoice entered
            // again in the still open dialog is recognized as a duplicate.
            ui.ExpectMessage("Documento já relacionado!").Type(mtInformation);
            user::Click(x.B_Novo);
            // Outbound: a load becomes its available invoices.
            user::SelectPage(x.pc_Notas, x.ts_nota_saida);
            EXPECT_EQ(x.edtCNPJ->Text(), "");  // a tab change clears the edits
            ui.ExpectMessage("Operação não permitida! Um romaneio ou uma nota de saída deve ser informada!").Type(mtInformation);
            user::Click(x.B_Grava);
            user::Fill(x.edtRomaneio, "900");
            user::Focus(x.edtNumeroSaida);
            // B_Grava writes and also ends the dialog, unlike B_Novo, so no click on an exit
            // button follows.
            user::Click(x.B_Grava);
        });
        F_Nota_Entrada_Detalhe_Documentos_Novo->ShowModal();
        // Written at once: discarding the editor keeps them.
        ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    // The inbound reference sorts first because it has no outbound invoice; then come the two
    // invoices of load 900.
    EXPECT_EQ(Referencias(k), "E:" + Variant(outra).AsString() + ":-:- S:-:1:900 S:-:2:900 ");
}

// The invoice totals 100 and an existing reference already takes 60, so the dialog proposes 100 -
// 60 = 40.
TEST_F(DocumentosNotaEntrada, ManualApportionmentProposesTheRestAndRefusesAnExcess) {
    double k = Nota("NE", {{"RATEIO_MANUAL", 1}, {"VALOR_TOTAL", 100.0}});
    double outra = NotaGravada({{"NOTA_ENTRADA", 4321}});
    Q_Nota_Entrada->Locate("SEQUENCIAL_NOTA_ENTRADA", Variant(k));
    // The existing reference is of type "I", while the one added below is inbound. The 60 counts
    // toward the sum all the same.
    Referencia(1, k, {{"TIPO", "I"}, {"MODELO", "55"}, {"VALOR_RATEIO", 60.0}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        Adiciona(d, [&](TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo& x) {
            EXPECT_TRUE(x.DBEditValorRateio->Visible());
            EXPECT_DOUBLE_EQ(x.MainTable->FieldByName("VALOR_RATEIO")->AsFloat(), 40);
            user::Fill(x.edtCNPJ, "12.345.678/0001-90");
            user::Fill(x.edtNumeroEntrada, "4321");
            // Raising the proposal to 50 makes 60 + 50 = 110, more than the 100 of the invoice,
            // and saving is refused. Going back to 40 reaches exactly 100, which is accepted, so
            // the limit itself is allowed.
            user::Fill(x.DBEditValorRateio, "50");
            user::Focus(x.edtCNPJ);
            ui.ExpectMessage("Atenção! O valor do Rateio dos documentos referenciados de Entrada R$ 110 ultrapassou o valor da nota Fiscal R$ "
                             "100! Por Favor Verifique!")
                .Type(mtError);
            user::Click(x.B_Grava);
            user::Fill(x.DBEditValorRateio, "40");
            user::Click(x.B_Grava);
        });
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    // Reads the stored row by the referenced invoice, to show that the corrected 40 was written
    // and not the refused 50.
    EXPECT_EQ(erp.Value("SELECT VALOR_RATEIO FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE NOTA_ENTRADA_RELACIONADA = :N", {{"N", Variant(outra)}})
                  .AsFloat(),
              40);
}

TEST_F(DocumentosNotaEntrada, EachInputOfTheDialogIsCaptionedBesideIt) {
    // The dialog is created directly and not shown, so the inputs of all kinds can be checked
    // together, whichever page a given invoice would make visible.
    auto* x = Create<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo>(f, *f->Abas->Documentos);
    EsperaLegendas(*x, {{x->edtCNPJ, "CNPJ"},
                        {x->edtNumeroEntrada, "Número Documento"},
                        {x->DBEditValorRateio, "Valor Rateio"},
                        {x->edtRomaneio, "Romaneio"},
                        {x->edtNumeroSaida, "Número Documento"},
                        {x->edtFornecedorRG, "Fornecedor"},
                        {x->edtNFP, "Nota Fiscal Produtor"},
                        {x->edtRecebimento, "Recebimento"},
                        {x->edtPecuarista, "Pecuarista"},
                        {x->edtPropriedade, "Propriedade Rural"},
                        {x->cbModeloNP, "Modelo"},
                        {x->edtNumeroNP, "Número"},
                        {x->edtSerieNP, "Série"},
                        {x->edtDataNP, "Data Emissão"},
                        {x->edtChaveNP, "Chave Acesso"},
                        {x->edtNumeroCTe, "CT-e"}});
}

}  // namespace
}  // namespace vs::test
