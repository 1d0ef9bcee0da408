// "&Importar" of the generation-3 import form on a document as the load and the mapping leave
// it: the rows written (header, items, taxes, costs, titles, learned mappings), the checks in
// cents, the duplicate refused inside the transaction, nothing left by a failure halfway, the
// close through the invoice editor and the flag it leaves.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/SefazFake.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace vs::ui;
using vs::test::ErpDb;
using vs::test::Row;

namespace {

// The 44-digit access key agrees with the fixture data: digits 7 to 20 are the CGC of supplier
// 100, and digits 26 to 34 are 000048213, the number Importacao gives the document. Change the
// supplier's CGC or the number and this key no longer describes the same document.
const char* const kChave = "35240307361529000180550010000482131309172646";

// One row of the items grid, filled by position as an aggregate (see kItem10 below). The strings
// go in pairs, first the document's code and then the one chosen for it, so a field added in the
// middle would silently shift each value after it. New fields belong at the end, with a default,
// as agrupar and aplicacaoDireta have.
struct TLinhaItem {
    std::string de, para, cfopDe, cfopPara, icmsDe, icmsPara, ipiDe, ipiPara, cofinsDe, cofinsPara;
    double qtde, valor;
    // Kept as text because the grid column takes text. At "False" two rows of one material with
    // equal codes still become a single item, as the first test shows with kItem10 and kItem10b.
    std::string agrupar = "False";
    int aplicacaoDireta = 0;
};

// Fixture shared by the save tests. SetUp fills a small catalogue and opens the list form,
// Importacao builds an import form in memory, a test may then alter its rows, and Importa runs the
// save. The results are read back from the tables, not from the form.
class Save : public UiTest {
protected:
    // The catalogue rows go in first, then the session and the TDatabase are made, and the forms
    // come last because they work over that connection. A test that needs other data changes it
    // after this has run, before it calls Importa.
    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.PAIS", {{"ID_PAIS", 1}, {"CODIGO_PAIS", 1058}, {"NOME", "BRASIL"}});
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORIFICO VELMORRA"}, {"UF", "SP"},
                                         {"CGC", "45978123000300"}, {"ID_PAIS", 1}});
        erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", erp.User()}, {"CODIGO_EMPRESA", 1}});
        erp.Insert("KODRU_FIN.INDICE", {{"CODIGO_INDICE", 1}, {"DESCRICAO", "REAL"}});
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "SP"}, {"CODIGO_ORGAO_SEFAZ", 35}});
        // Entity 10 is active and entity 12 is not. Entity 12 has no supplier here; the approval
        // test adds supplier 120 on it to get an inactive one.
        for (int id : {10, 12}) erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", id}, {"ATIVA", id == 12 ? 0 : 1}});
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 100}, {"RAZAO_SOCIAL", "EMBALAGENS PAULISTA"}, {"UF", "SP"},
                                            {"CGC", "07361529000180"}, {"ID_ENTIDADE", 10}, {"SITUACAO", "A"}});
        erp.Insert("KODRU_FIS.MODELO_DOCUMENTO_EFD", {{"ID_MODELO_DOCUMENTO_EFD", 1}, {"CODIGO", "55"}, {"DESCRICAO", "NF-e"}});
        erp.Insert("KODRU_FIN.ESPECIE_TITULO", {{"SEQUENCIAL_ESPECIE_TITULO", 7}, {"DESCRICAO", "DUPLICATA"}});
        erp.Insert("KODRU_FIN.ESPECIE_TITULO_USUARIO", {{"ID_ESPECIE_TITULO", 7}, {"USUARIO", UpperCase(erp.User())}});
        // Category 1 is open to any user here, since UTILIZA_PERMISSAO_USUARIO is 0; the
        // permission test updates this row. Its title kind 7 is the one the written titles are
        // expected to carry.
        erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 1}, {"DESCRICAO", "COMPRA DE INSUMOS"},
                                                         {"ATIVA", 1}, {"UTILIZA_PERMISSAO_USUARIO", 0}, {"DEVOLUCAO", 0}, {"CREDITA_ICMS", 1}, {"CREDITA_IPI", 0},
                                                         {"SEQUENCIAL_ESPECIE_TITULO", 7}, {"ID_MODELO_DOCUMENTO_EFD", 1}});
        // The registry holds the units in capitals only. The grid rows bring "cx" and one test
        // brings "kg", so both depend on a comparison that ignores case, while "ZZ" is left out of
        // this list on purpose by the unit test.
        for (const char* u : {"UN", "CX", "KG"}) erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", u}, {"DESCRICAO", u}});
        // The three materials are stocked in warehouse 1, the one Importacao puts on each row.
        // Tests that need a warehouse refusal move material 11 to warehouse 2. The mapping test
        // numbers its materials from 10, so it can have at most three items.
        for (int m : {10, 11, 12}) {
            erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", m}, {"DESCRICAO", "MATERIAL " + std::to_string(m)},
                                              {"CODIGO_UNIDADE_MEDIDA", "UN"}});
            erp.Insert("KODRU_MAT.ESTOQUE", {{"CODIGO_MATERIAL", m}, {"CODIGO_ALMOXARIFADO", 1}, {"CODIGO_EMPRESA", 1}, {"ATIVO", "S"}});
        }
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"CODIGO_TIPO_TRIBUTACAO", 1}});
        // Unlike 000, situation 060 has taxation type 2 and is marked as substitution. That is why
        // an item with it is expected to store no ICMS amount and to have CREDITA_ICMS_ST at 1.
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "060"}, {"CODIGO_TIPO_TRIBUTACAO", 2},
                                                     {"SUBSTITUICAO_TRIBUTARIA", 1}});
        // The only IPI situation here is of type 2. The IPI test adds 050 with type 1 itself, so
        // the other tests run without an IPI credit.
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI", {{"CODIGO_SITUACAO_IPI", "049"}, {"CODIGO_TIPO_TRIBUTACAO", 2}});
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", {{"CODIGO_SITUACAO_PIS_COFINS", "50"}, {"CODIGO_TIPO_TRIBUTACAO", 1},
                                                                {"INCIDE_CUSTO_MEDIO", 1}});
        erp.SetConfig({{"ATIVA_NOTA_ENTRADA_UNIFICADA", 1}, {"CODIGO_PAIS_EMPRESA", 1058}});
        // The account has two numbers, the code 13001 and the CONTA 3001. The distribution rows in
        // the tests put 3001 in CodigoContaContabil, so a changed CONTA must be changed there too.
        erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 13001}, {"CODIGO_EMPRESA", 1}, {"CONTA", 3001},
                                                {"DESCRICAO", "MANUTENCAO"}});

        session = erp.ConnectPrepared();
        db.reset(new TDatabase(nullptr));
        db->SetDatabaseName("Data_Base");
        // The database only borrows the session's raw pointer, and the unique_ptr keeps ownership.
        // The session must therefore outlive db, which TearDown and the order of the members both
        // respect.
        db->SetHandle(session.get());
        // The key was confirmed before (the inbox's manifestation): no event is sent again.
        erp.Insert("KODRU_NFE.HISTORICO_MANIFESTO", {{"ID_HISTORICO_MANIFESTO", 900}, {"CHAVE_ACESSO", kChave}, {"EVENTO", "1"}});
        InstalaEditorNotaEntrada();
        lista = Create<TF_Nota_Entrada_Novo>(Application);
        // A process-wide flag that the unattended test turns on. It is cleared both here and in
        // TearDown, so that neither an earlier test nor this one can leave the following tests in
        // batch mode.
        vImportacaoMultiCTe = false;
    }
    void TearDown() override {
        // The forms go first, because their queries still use the database; db follows, and the
        // session it borrows goes last.
        UiTest::TearDown();  // frees every form, the list among them
        lista = nullptr;
        vImportacaoMultiCTe = false;
        db.reset();
        session.reset();
    }

    // A form holding an NF-e of supplier 100 as the load and the mapping of category 1 leave it.
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* Importacao(const std::vector<TLinhaItem>& itens,
                                                         const std::vector<std::pair<double, int>>& parcelas, const std::string& total,
                                                         const std::string& xml = "<nfeProc versao=\"4.00\"/>") {
        // The list form owns each import form, so forms a test does not free itself stay alive
        // beside each other until TearDown. Tests that build several must rename or free the
        // earlier one.
        auto* f = Create<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(lista);
        // The global follows the newest form. The IPI test uses it to free the form of the pass
        // before.
        F_Nota_Entrada_DE_PARA_Produtos_V3_Novo = f;
        f->CodigoEmpresa = 1;
        f->UfEmpresa = "SP";
        f->nEspecie = "NFE";
        f->nChaveAcesso = "";  // from a file: the caller knows no key
        f->XMLDocument1->LoadFromXML(xml);
        // Also a global, and Save's TearDown does not restore it. Setting it on each call undoes
        // what the title test does when it switches to "CTe".
        vTipoDocumentoXML = "NFe";
        f->NumeroNota = f->nNF = "48213";
        f->Serie = "1";
        f->Especie = "55";
        // The document's key comes with the prefix "NFe", while the saved column is expected to
        // hold the bare 44 digits. The save has to strip it.
        f->ChaveAcessoNFe = std::string("NFe") + kChave;
        f->DataEmissao = "14/03/2024";
        f->ValorTotal = total;
        f->TotalProdutos = total;
        // std::stod reads a decimal point under the default C locale, so tests write the total as
        // "30.00" even though the messages show it as "30,00".
        f->nValotTotalNF = std::stod(total);
        f->codFornec = f->codFornecNf = f->codigo_fornecedor = 100;
        f->IdEntidade = 10;
        f->UF = "SP";
        f->edt_Data->SetDate(EncodeDate(2024, 3, 15));
        f->edt_DataEmi->SetDate(EncodeDate(2024, 3, 14));
        f->edt_CategoriaEntrada->SetText("1");
        // Importacao does not call the category edit's exit handler, so the category's query is
        // closed, given its key and opened by hand. Without this the form would have the text "1"
        // but no category row behind it.
        f->q_CategoriaEntrada->Close();
        f->q_CategoriaEntrada->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetValue(Variant(1.0));
        f->q_CategoriaEntrada->Open();
        f->V_Categoria_CreditaICMS = 1;
        f->gbOrdemCompra->SetVisible(true);
        // The count the document declares, which the save compares with the rows in the grid. Here
        // both agree; the missing-item test overwrites it afterwards.
        f->QuantidadeItensDocumento = static_cast<int>(itens.size());
        // Opening a table only when it is closed keeps this step valid whether or not the form has
        // already opened some of them.
        for (TRxMemoryData* t : {f->RxMemoryData, f->RxMTitulos, f->RxMDistribuicaoCusto, f->RxMemoryOrdemCompra, f->RxMemoryBO,
                                 f->RxMemoryOcAnimais, f->RxMemoryDocRelacionados})
            if (!t->Active()) t->Open();
        // Rows are numbered from 1 in the order given. The distribution test relies on it, linking
        // its lines to the only item with id_item 1.
        int n = 1;
        for (const TLinhaItem& i : itens) {
            TDataSet* d = f->RxMemoryData;
            d->Append();
            auto poe = [&](const char* c, const Variant& v) { d->FieldByName(c)->SetValue(v); };
            poe("id_item", Variant(static_cast<double>(n++)));
            poe("ProdutoDe", Variant(i.de));
            poe("ProdutoPara", Variant(i.para));
            poe("DescricaoProdutoPara", Variant("MATERIAL " + i.para));
            poe("ProdutoQtde", Variant(i.qtde));
            // With a conversion factor of 1 the converted quantity equals the document's, so the
            // quantities in the expectations are plain sums of the rows.
            poe("QuantidadeConvertida", Variant(i.qtde));
            poe("FatorConversao", Variant(1.0));
            poe("ProdutoValor", Variant(i.valor));
            poe("ProdutoValorLiquido", Variant(i.valor));
            // The quantity must not be zero. For kItem10 this is 30 / 3 = 10.
            poe("ProdutoUnitario", Variant(i.valor / i.qtde));
            // In small letters on purpose: the first test expects the learned conversion to be
            // stored as 'CX'.
            poe("UnidadeMedida", Variant("cx"));
            poe("UnidadeMaterial", Variant("UN"));
            poe("UnidadeEstoque", Variant("UN"));
            poe("CodigoAlmoxarifado", Variant(1.0));
            poe("AplicacaoDireta", Variant(static_cast<double>(i.aplicacaoDireta)));
            poe("AgruparMaterial", Variant(i.agrupar));
            poe("CfopDe", Variant(i.cfopDe));
            poe("CfopPara", Variant(i.cfopPara));
            poe("IcmsDe", Variant(i.icmsDe));
            poe("IcmsPara", Variant(i.icmsPara));
            poe("IpiDe", Variant(i.ipiDe));
            poe("IpiPara", Variant(i.ipiPara));
            poe("CofinsDe", Variant(i.cofinsDe));
            poe("CofinsPara", Variant(i.cofinsPara));
            // Every row carries 12 % ICMS, also those with situation 060. An item that ends with
            // ICMS 0 therefore proves that the save looked at the situation and not merely at an
            // empty amount.
            poe("AliquotaIcms", Variant(12.0));
            poe("ValorIcms", Variant(i.valor * 0.12));
            poe("BaseCalculoIcms", Variant(i.valor));
            poe("AliquotaPis", Variant(1.65));
            poe("AliquotaCofins", Variant(7.6));
            poe("BaseCalculoPIS", Variant(i.valor));
            poe("BaseCalculoCofins", Variant(i.valor));
            // No IPI rate, base or amount is set on the row. A test about IPI must edit the posted
            // rows and fill them in.
            d->Post();
        }
        // The counter is raised only where Sequencial is set, after NumeroDuplicata has used it,
        // so the first title gets "1" and 1. Swapping those two lines would make the numbers
        // differ.
        int s = 1;
        for (const auto& [valor, dias] : parcelas) {
            TDataSet* t = f->RxMTitulos;
            t->Append();
            t->FieldByName("Fornecedor")->SetValue(Variant(100.0));
            t->FieldByName("RazaoSocial")->SetValue(Variant("EMBALAGENS PAULISTA"));
            t->FieldByName("NumeroDuplicata")->SetValue(Variant(std::to_string(s)));
            t->FieldByName("Valor")->SetValue(Variant(valor));
            t->FieldByName("Sequencial")->SetValue(Variant(static_cast<double>(s++)));
            // The days count from the issue date: with 14/03/2024, 10 gives 24/03 and 40 gives
            // 23/04. The titles may be given out of due-date order.
            t->FieldByName("DataVencimento")->SetValue(Variant(TDateTime(EncodeDate(2024, 3, 14).Value + dias)));
            t->FieldByName("Aprovado")->SetValue(Variant(0.0));
            t->FieldByName("Adiantamento")->SetValue(Variant(0.0));
            t->Post();
        }
        return f;
    }
    // "&Importar"; the text of the error it ended with ("" when it ended normally).
    std::string Importa(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* f) {
        // The handler is called directly rather than through the button's Click, so a disabled
        // "&Importar" does not stop it. The duplicate tests need that to force a second save. Only
        // the framework's Exception is turned into text; anything else ends the test.
        try {
            f->B_GravaClick(f->B_Grava);
            return "";
        } catch (Exception& e) {
            return e.Message;
        }
    }
    // The condition is pasted into the SQL as it stands, so text values need their own quotes.
    // Left out, it counts the whole table.
    int64_t Conta(const std::string& tabela, const std::string& condicao = "1 = 1") {
        return erp.Value("SELECT COUNT(*) FROM " + tabela + " WHERE " + condicao).AsInteger();
    }
    // The rows one import writes, table by table.
    std::vector<int64_t> Escrito() {
        // The vector has one count per table, ten in all, in a fixed order. The refusal tests
        // compare it with std::vector<int64_t>(10, 0), ten zeros, so a table added here means
        // changing that 10 in each of them.
        std::vector<int64_t> r;
        for (const char* t : {"KODRU_MAT.NOTA_ENTRADA", "KODRU_MAT.ITEM_ENTRADA", "KODRU_FIN.TITULO_PAGAR", "KODRU_MAT.MATERIAL_FORNECEDOR",
                              "KODRU_MAT.CONVERSAO_UNIDADE", "KODRU_MAT.DEPARA_NATUREZA_OPERACAO", "KODRU_MAT.DEPARA_SITUACAO_TRIBUTARIA",
                              "KODRU_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI", "KODRU_MAT.DEPARA_ST_PIS_COFINS",
                              "KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA"})
            r.push_back(Conta(t));
        return r;
    }
    // The outcome box of an import that closed.
    void EsperaSucesso() {
        // Must run before Importa, because the box and the modal editor appear while the save is
        // still running and have to be announced beforehand. A test that expects a refusal leaves
        // this out.
        ui.ExpectMessage("Documento 48213 - Dados Importados com sucesso.");
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([this](TF_Nota_Entrada_Detalhe_Novo& e) {
            // The editor may have put the list's invoice in edit. The pending edit is cancelled
            // before the editor closes with mrCancel, so that the editor leaves no half-made
            // change in the list.
            if (lista->Q_Nota_Entrada->State() == dsEdit) lista->Q_Nota_Entrada->Cancel();
            e.SetModalResult(mrCancel);
        });
    }

    // Imports and closes the form's document, then reads `colunas` of its items by CFOP.
    std::vector<std::vector<Variant>> ItensPorCfop(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* f, const std::string& colunas) {
        // The CFOP is put before the columns asked for, so in the result index 0 is the CFOP and
        // the caller's first column is index 1. No invoice is filtered: the table must hold the
        // items of one import only.
        EsperaSucesso();
        EXPECT_EQ(Importa(f), "");
        return erp.Rows("SELECT CODIGO_NATUREZA_OPERACAO, " + colunas + " FROM KODRU_MAT.ITEM_ENTRADA ORDER BY CODIGO_NATUREZA_OPERACAO");
    }

    ErpDb erp;
    // Declared before db so that, even without TearDown, C++ destroys db first and the session it
    // borrows after it.
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<TDatabase, TComponentFree> db;
    // A plain pointer with no ownership. The form is freed by UiTest::TearDown, after which
    // TearDown sets this to null.
    TF_Nota_Entrada_Novo* lista = nullptr;
};

// kItem10 and kItem10b are the same product with the same codes, so they merge into quantity 3 + 2
// = 5 and value 30 + 20 = 50. With kItem11, worth another 50, the three rows make the 100.00 used
// as the total in several tests.
const TLinhaItem kItem10{"ABC-123", "10", "5102", "1102", "000", "000", "", "049", "50", "50", 3, 30};
const TLinhaItem kItem10b{"ABC-123", "10", "5102", "1102", "000", "000", "", "049", "50", "50", 2, 20};
const TLinhaItem kItem11{"X-77", "11", "5401", "1403", "060", "060", "", "049", "50", "50", 5, 50};

}  // namespace

TEST_F(Save, WritesTheInvoiceItemsTitlesAndMappingsThenCloses) {
    // Line breaks, indentation, pipes and the final newline are there so that any trimming or
    // reformatting of the stored XML would show in the comparison below.
    const std::string xml = "<nfeProc versao=\"4.00\">\n  <NFe>|pipe| kept</NFe>\n</nfeProc>\n";
    // The title due later is given first. The expected numbers 48213-1 and 48213-2 then prove that
    // numbering follows the due date and not the order of the rows.
    auto* f = Importacao({kItem10, kItem10b, kItem11}, {{50.0, 40}, {50.0, 10}}, "100.00", xml);
    EsperaSucesso();
    EXPECT_EQ(Importa(f), "");
    auto n = erp.Rows("SELECT SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, NOTA_ENTRADA, ESPECIE, CHAVE_ACESSO_NFE, VALOR_TOTAL, SITUACAO, "
                      "IMPORTADA, TIPO_FRETE, ARQUIVO_XML FROM KODRU_MAT.NOTA_ENTRADA");
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0][1].AsInteger(), 100);
    EXPECT_EQ(n[0][2].AsInteger(), 48213);
    EXPECT_EQ(n[0][3].AsString(), "NFe");
    EXPECT_EQ(n[0][4].AsString(), kChave);
    EXPECT_DOUBLE_EQ(n[0][5].AsFloat(), 100.0);
    EXPECT_EQ(n[0][6].AsString(), "F");  // closed by the editor's closing
    EXPECT_EQ(n[0][7].AsInteger(), 1);
    EXPECT_EQ(n[0][9].AsString(), xml);  // the received bytes
    // The generated key of the invoice; the items and titles are read through it, which also
    // proves that they hang on this header.
    const Variant k = n[0][0];
    // Two rows of material 10 became one item; material 11 its own.
    auto itens = erp.Rows("SELECT CODIGO_MATERIAL, QUANTIDADE, VALOR_TOTAL, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, "
                          "VALOR_ICMS_NFE, CREDITA_ICMS, CREDITA_ICMS_ST, VALOR_PIS_NFE, VALOR_COFINS_NFE FROM KODRU_MAT.ITEM_ENTRADA "
                          "WHERE SEQUENCIAL_NOTA_ENTRADA = :K ORDER BY CODIGO_MATERIAL",
                          {{"K", k}});
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0][0].AsInteger(), 10);
    EXPECT_DOUBLE_EQ(itens[0][1].AsFloat(), 5);
    EXPECT_DOUBLE_EQ(itens[0][2].AsFloat(), 50);
    EXPECT_EQ(itens[0][3].AsInteger(), 1102);
    // The merged item adds the ICMS of its two rows: 3.60 + 2.40.
    EXPECT_DOUBLE_EQ(itens[0][5].AsFloat(), 6);      // taxed ICMS
    EXPECT_DOUBLE_EQ(itens[0][8].AsFloat(), 0.82);   // 1.65 % of 50.00 = 0.825, to the even cent
    // 7.6 % of the merged base of 50.00.
    EXPECT_DOUBLE_EQ(itens[0][9].AsFloat(), 3.8);
    EXPECT_EQ(itens[1][4].AsString(), "060");
    EXPECT_DOUBLE_EQ(itens[1][5].AsFloat(), 0);      // untaxed ICMS situation
    EXPECT_EQ(itens[1][7].AsInteger(), 1);           // substitution
    // Titles numbered by due date.
    auto t = erp.Rows("SELECT NUMERO_TITULO, VALOR, SEQUENCIAL_ESPECIE_TITULO, ORIGEM FROM KODRU_FIN.TITULO_PAGAR "
                      "WHERE SEQUENCIAL_NOTA_ENTRADA = :K ORDER BY DATA_VENCIMENTO",
                      {{"K", k}});
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0][0].AsString(), "48213-1");
    EXPECT_EQ(t[1][0].AsString(), "48213-2");
    EXPECT_EQ(t[0][2].AsInteger(), 7);
    // Learned: the supplier's code as the document has it, the unit in capitals, the four mappings.
    EXPECT_EQ(erp.Value("SELECT CODIGO_MATERIAL_FORNECEDOR FROM KODRU_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL = 10").AsString(),
              "ABC-123");
    // Three rows but two materials: the two rows of material 10 share one conversion, so 3 - 1 are
    // learned.
    EXPECT_EQ(Conta("KODRU_MAT.CONVERSAO_UNIDADE", "UNIDADE_MEDIDA_CONVERSAO = 'CX'"), 3 - 1);
    EXPECT_EQ(erp.Value("SELECT CODIGO_NATUREZA_OPERACAO_PARA FROM KODRU_MAT.DEPARA_NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO_DE = 5401")
                  .AsInteger(),
              1403);
    EXPECT_EQ(erp.Value("SELECT CODIGO_SITUACAO_IPI_DE FROM KODRU_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI").AsString(), "049");
    // All three rows map 50 to 50 under one category, so they leave a single mapping and not one
    // per item.
    EXPECT_EQ(Conta("KODRU_MAT.DEPARA_ST_PIS_COFINS"), 1);
    EXPECT_FALSE(f->B_Grava->Enabled());
}

// The PIS/COFINS credit type and base of an item are the lowest its CFOP allows; a CFOP that
// allows none leaves them empty.
TEST_F(Save, EachItemTakesTheLowestCreditTypeAndBaseOfItsCfop) {
    // The lowest type is neither the first nor the last one inserted, so 3 can only come from a
    // real minimum. The bases below, 4 and then 2, likewise rule out taking the first.
    for (int t : {7, 3, 9}) erp.Insert("KODRU_FIS.TIPO_CREDITO_CFOP", {{"CODIGO_NATUREZA_OPERACAO", 1102}, {"CODIGO_TIPO_CREDITO", t}});
    for (int b : {4, 2}) erp.Insert("KODRU_FIS.BASE_CREDITO_CFOP", {{"CODIGO_NATUREZA_OPERACAO", 1102}, {"CODIGO_BASE_CREDITO", b}});
    erp.Insert("KODRU_FIS.TIPO_CREDITO_CFOP", {{"CODIGO_NATUREZA_OPERACAO", 1403}, {"CODIGO_TIPO_CREDITO", 1}});
    // The only other base belongs to CFOP 1101, which no item uses. Item 1403 thus has a type but
    // no base, and the base must stay null instead of being borrowed from another CFOP.
    erp.Insert("KODRU_FIS.BASE_CREDITO_CFOP", {{"CODIGO_NATUREZA_OPERACAO", 1101}, {"CODIGO_BASE_CREDITO", 1}});
    // The list of titles is empty and the save is still expected to pass: the sum of the titles is
    // not held against the total when there are none.
    auto itens = ItensPorCfop(Importacao({kItem10, kItem11}, {}, "80.00"), "CODIGO_TIPO_CREDITO, CODIGO_BASE_CREDITO");
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0][0].AsInteger(), 1102);
    EXPECT_EQ(itens[0][1].AsInteger(), 3);
    EXPECT_EQ(itens[0][2].AsInteger(), 2);
    EXPECT_EQ(itens[1][0].AsInteger(), 1403);
    EXPECT_EQ(itens[1][1].AsInteger(), 1);
    EXPECT_TRUE(itens[1][2].IsNull());
}

// The counterpart of the merge in the first test. The rows share supplier code and material, but
// their CFOP and ICMS situation differ, so merging them would lose one of the codes. They must
// stay as 30 and 20.
TEST_F(Save, RowsOfOneMaterialWithOtherCodesStayApart) {
    TLinhaItem outro = kItem10b;
    outro.cfopDe = "5403";
    outro.cfopPara = "1403";
    outro.icmsDe = outro.icmsPara = "060";
    auto itens = ItensPorCfop(Importacao({kItem10, outro}, {}, "50.00"), "CODIGO_SITUACAO_TRIBUTARIA, VALOR_TOTAL");
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0][0].AsInteger(), 1102);
    EXPECT_DOUBLE_EQ(itens[0][2].AsFloat(), 30);
    EXPECT_EQ(itens[1][0].AsInteger(), 1403);
    EXPECT_EQ(itens[1][1].AsString(), "060");
    EXPECT_DOUBLE_EQ(itens[1][2].AsFloat(), 20);
}

// The supplier's codes learned: the first of a material by its sequence takes the document's
// code, and a second row of a material finds what the first one wrote.
TEST_F(Save, TheFirstLearnedCodeOfAMaterialTakesTheDocumentsCode) {
    // Sequence 6 is inserted before 5, so a save that took the first row in insertion order would
    // change "OLD-1". Only the row with sequence 5 may change, from "OTHER" to "X-77".
    erp.Insert("KODRU_MAT.MATERIAL_FORNECEDOR", {{"SEQUENCIAL_MATERIAL_FORNECEDOR", 6}, {"CODIGO_MATERIAL", 11},
                                                 {"CODIGO_FORNECEDOR", 100}, {"CODIGO_MATERIAL_FORNECEDOR", "OLD-1"}});
    erp.Insert("KODRU_MAT.MATERIAL_FORNECEDOR", {{"SEQUENCIAL_MATERIAL_FORNECEDOR", 5}, {"CODIGO_MATERIAL", 11},
                                                 {"CODIGO_FORNECEDOR", 100}, {"CODIGO_MATERIAL_FORNECEDOR", "OTHER"}});
    auto* f = Importacao({kItem10, kItem10b, kItem11}, {}, "100.00");
    EsperaSucesso();
    EXPECT_EQ(Importa(f), "");
    // Reads the codes in sequence order, so the expected lists also say which row was changed. For
    // material 10 a single entry shows that its second row added no duplicate.
    auto codigos = [&](int material) {
        std::vector<std::string> r;
        for (auto& l : erp.Rows("SELECT CODIGO_MATERIAL_FORNECEDOR FROM KODRU_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL = :M "
                                "AND CODIGO_FORNECEDOR = 100 ORDER BY SEQUENCIAL_MATERIAL_FORNECEDOR",
                                {{"M", Variant(static_cast<double>(material))}}))
            r.push_back(l[0].AsString());
        return r;
    };
    EXPECT_EQ(codigos(10), std::vector<std::string>{"ABC-123"});
    EXPECT_EQ(codigos(11), (std::vector<std::string>{"X-77", "OLD-1"}));
}

// Items of one CFOP mapped to different CFOPs: the category keeps the last item's (in material
// order), whatever the items between them chose.
class SaveUltimoMapeamento : public Save, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(SaveUltimoMapeamento, TheCategoryKeepsTheLastItemsMapping) {
    std::vector<TLinhaItem> itens;
    // Each item gets its own material, 10, 11 and so on, so none of them merge and the material
    // order is the order of the parameter. Each is worth 10, which gives the total of 30.00 for
    // three items.
    for (std::size_t i = 0; i < GetParam().size(); ++i) {
        TLinhaItem l = kItem10;
        l.de = "COD-" + std::to_string(i);
        l.para = std::to_string(10 + i);
        l.cfopPara = GetParam()[i];
        l.qtde = 1;
        l.valor = 10;
        itens.push_back(l);
    }
    auto* f = Importacao(itens, {}, "30.00");
    EsperaSucesso();
    EXPECT_EQ(Importa(f), "");
    auto m = erp.Rows("SELECT CODIGO_NATUREZA_OPERACAO_PARA FROM KODRU_MAT.DEPARA_NATUREZA_OPERACAO "
                      "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1 AND CODIGO_NATUREZA_OPERACAO_DE = 5102");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0][0].AsString(), GetParam().back());
}

// The odd CFOP stands last, in the middle and first. Together the three cases rule out keeping the
// first mapping, the most frequent one, or one that was written and then not restored by a later
// item.
INSTANTIATE_TEST_SUITE_P(Save, SaveUltimoMapeamento,
                         ::testing::Values(std::vector<std::string>{"1102", "1102", "1403"},
                                           std::vector<std::string>{"1102", "1403", "1102"},
                                           std::vector<std::string>{"1403", "1102", "1102"}));

TEST_F(Save, TitlesAndDistributionAreComparedInCents) {
    // 33.33 + 33.33 + 33.34 summed as doubles is not 100.00 exactly; in cents it is.
    auto* f = Importacao({kItem10, kItem10b, kItem11}, {{33.33, 10}, {33.33, 20}, {33.34, 30}}, "100.00");
    EsperaSucesso();
    EXPECT_EQ(Importa(f), "");
    EXPECT_EQ(Conta("KODRU_FIN.TITULO_PAGAR"), 3);
}

// One cent of difference is enough: 2999 against 3000. The refusal has to come before, or undo,
// every write, hence the ten zero counts.
TEST_F(Save, TitlesThatDoNotAddUpWriteNothing) {
    auto* f = Importacao({kItem10}, {{29.99, 10}}, "30.00");
    EXPECT_EQ(Importa(f), "Erro ao importar nota 48213 - Valor dos Títulos não confere com os itens da nota.\r\n"
                          "Títulos: 29,99 - Nota: 30,00");
    EXPECT_EQ(Escrito(), std::vector<int64_t>(10, 0));
}

// The same form is saved twice: first with lines that add up to 49.99 and are refused, then with
// the last line corrected. This also shows that a refused save leaves the form fit for another
// try.
TEST_F(Save, DistributionOfADirectApplicationItemMustMatchIt) {
    TLinhaItem d = kItem11;
    d.aplicacaoDireta = 1;
    auto* f = Importacao({d}, {}, "50.00");
    // Adds one line of the distribution. The id_item 1 and material "11" tie it to the only grid
    // row; a line with another id would not count towards that item.
    auto linha = [&](double v) {
        f->RxMDistribuicaoCusto->Append();
        f->RxMDistribuicaoCusto->FieldByName("id_item")->SetValue(Variant(1.0));
        f->RxMDistribuicaoCusto->FieldByName("ProdutoPara")->SetValue(Variant("11"));
        f->RxMDistribuicaoCusto->FieldByName("CodigoContaContabil")->SetValue(Variant(3001.0));
        f->RxMDistribuicaoCusto->FieldByName("Valor")->SetValue(Variant(v));
        f->RxMDistribuicaoCusto->Post();
    };
    linha(16.67);
    linha(16.67);
    linha(16.65);
    EXPECT_EQ(Importa(f), "Erro ao importar nota 48213 - 48213 - Valor da Distribuição Financeira 49,99 não confere com os itens da "
                          "nota. Item: 11 = 50");
    EXPECT_EQ(Escrito(), std::vector<int64_t>(10, 0));
    // 0.1 + 0.2 style sums that meet in cents pass and are written.
    f->RxMDistribuicaoCusto->Last();
    f->RxMDistribuicaoCusto->Edit();
    f->RxMDistribuicaoCusto->FieldByName("Valor")->SetValue(Variant(16.66));
    f->RxMDistribuicaoCusto->Post();
    EsperaSucesso();
    EXPECT_EQ(Importa(f), "");
    EXPECT_EQ(Conta("KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), 3);
}

TEST_F(Save, ItemsMissingFromTheGridAreRefused) {
    // The two rows add up to the declared 80.00, so the sums cannot be what refuses this import;
    // only the count is wrong.
    auto* f = Importacao({kItem10, kItem11}, {}, "80.00");
    f->QuantidadeItensDocumento = 3;  // the document had one more item than the grid
    std::string erro = Importa(f);
    EXPECT_NE(erro.find("O documento tem 3 item(ns) e a importação tem 2"), std::string::npos) << erro;
    EXPECT_EQ(Escrito(), std::vector<int64_t>(10, 0));
}

TEST_F(Save, ASecondImportOfTheDocumentIsRefused) {
    auto* f = Importacao({kItem10}, {}, "30.00");
    EsperaSucesso();
    EXPECT_EQ(Importa(f), "");
    // Taken after the first import, so the comparison at the end shows that the refused one added
    // nothing and removed nothing.
    const auto antes = Escrito();
    EXPECT_FALSE(f->B_Grava->Enabled());  // the first form's button is off once its invoice exists
    // Both forms have the list as owner, and an owner cannot hold two components of the same name.
    // The first is renamed before the second is created.
    f->SetName("Primeira");
    // The same document again, in a new form (as a second "&Importar" from another window).
    auto* g = Importacao({kItem10}, {}, "30.00");
    std::string erro = Importa(g);
    EXPECT_NE(erro.find("Documento já importado (Chave de Acesso " + std::string(kChave) + ")"), std::string::npos) << erro;
    // Compares all ten tables, so a learned mapping rewritten as a new row would be noticed as
    // well as a second invoice.
    EXPECT_EQ(Escrito(), antes);
}

TEST_F(Save, AFailureHalfwayLeavesNothing) {
    // The second item's warehouse has no stock row (its material is stocked in another one): the
    // check fails after the header, the first item, the titles' neighbours and the mappings were
    // written inside the transaction.
    erp.Exec("DELETE FROM KODRU_MAT.ESTOQUE WHERE CODIGO_MATERIAL = 11");
    // The material keeps an active stock row, only in another warehouse, so the refusal is about
    // warehouse 1 and not about a material without stock.
    erp.Insert("KODRU_MAT.ESTOQUE", {{"CODIGO_MATERIAL", 11}, {"CODIGO_ALMOXARIFADO", 2}, {"CODIGO_EMPRESA", 1}, {"ATIVO", "S"}});
    auto* f = Importacao({kItem10, kItem11}, {{80.0, 10}}, "80.00");
    // The user gets the reason in a box of its own, and the save still ends with an error. Both
    // are expected: the box here and the text returned by Importa below.
    ui.ExpectMessage("ATENÇÃO: O almoxarifado 1 não está permitido para o material/produto 11!\r\nVerifique no Cadastro de Materiais, "
                     "aba Estoque, os almoxarifados permitidos.")
        .Type(mtInformation);
    std::string erro = Importa(f);
    EXPECT_EQ(erro.rfind("Erro ao importar nota 48213 - ", 0), 0u) << erro;
    EXPECT_EQ(Escrito(), std::vector<int64_t>(10, 0));
    EXPECT_EQ(Conta("KODRU_NFE.HISTORICO_MANIFESTO"), 1);  // only the earlier confirmation
}

// The rows' materials are read once per "&Importar": after a refused save the user changes a
// row's material, and the next save reads the new one's catalogue (its IPI joins the ICMS base).
TEST_F(Save, ASaveAfterARefusalReadsTheRowsMaterialsAgain) {
    erp.Exec("DELETE FROM KODRU_MAT.ESTOQUE WHERE CODIGO_MATERIAL = 11");
    erp.Insert("KODRU_MAT.ESTOQUE", {{"CODIGO_MATERIAL", 11}, {"CODIGO_ALMOXARIFADO", 2}, {"CODIGO_EMPRESA", 1}, {"ATIVO", "S"}});
    // Only material 12 has the flag. If the second save still used what it had read for material
    // 11, the item would be written without it.
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET DESTACA_IPI_BASE_CALCULO_ICMS = 1 WHERE CODIGO_MATERIAL = 12");
    auto* f = Importacao({kItem10, kItem11}, {{80.0, 10}}, "80.00");
    ui.ExpectMessage("ATENÇÃO: O almoxarifado 1 não está permitido para o material/produto 11!\r\nVerifique no Cadastro de Materiais, "
                     "aba Estoque, os almoxarifados permitidos.")
        .Type(mtInformation);
    EXPECT_EQ(Importa(f).rfind("Erro ao importar nota 48213 - ", 0), 0u);
    // ProdutoPara is text, so the search value is text too. The assertion matters: without a match
    // the edit would fall on whichever row was current and change the wrong item.
    ASSERT_TRUE(f->RxMemoryData->Locate("ProdutoPara", Variant("11")));
    f->RxMemoryData->Edit();
    f->RxMemoryData->FieldByName("ProdutoPara")->SetValue(Variant("12"));
    f->RxMemoryData->FieldByName("CodigoAlmoxarifado")->SetValue(Variant(1.0));  // the new material's warehouse
    f->RxMemoryData->Post();
    // Announced only now. Before the first save the success box would have been left waiting,
    // since that save is refused.
    EsperaSucesso();
    EXPECT_EQ(Importa(f), "");
    auto itens = erp.Rows("SELECT CODIGO_MATERIAL, DESTACA_IPI_BASE_CALCULO_ICMS FROM KODRU_MAT.ITEM_ENTRADA ORDER BY CODIGO_MATERIAL");
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0][0].AsInteger(), 10);
    // The item of material 10, which has no flag, keeps the column empty. The 1 below therefore
    // comes from material 12 and not from a default.
    EXPECT_TRUE(itens[0][1].IsNull());
    EXPECT_EQ(itens[1][0].AsInteger(), 12);
    EXPECT_EQ(itens[1][1].AsInteger(), 1);
}

// The items' units are known whatever their case; a unit the registry lacks refuses the save
// before anything stays written.
TEST_F(Save, AnItemsUnitMustExist) {
    struct Case {
        const char* segunda;  // the second item's unit
        bool importa;
    };
    // The refused unit must come first. It leaves no invoice, so the second pass can import the
    // same key; in the other order "ZZ" would meet an invoice that already exists and the count of
    // zero would fail.
    for (const Case& c : {Case{"ZZ", false}, Case{"kg", true}}) {
        SCOPED_TRACE(c.segunda);
        auto* f = Importacao({kItem10, kItem11}, {{80.0, 10}}, "80.00");
        TDataSet* d = f->RxMemoryData;
        // The last row is the item of material 11. The first item stays valid, so the refusal must
        // also hold when only a later row is wrong.
        d->Last();
        d->Edit();
        d->FieldByName("UnidadeEstoque")->SetValue(Variant(c.segunda));
        d->FieldByName("UnidadeMaterial")->SetValue(Variant(c.segunda));
        d->Post();
        if (c.importa) EsperaSucesso();
        std::string erro = Importa(f);
        if (c.importa) {
            EXPECT_EQ(erro, "");
            EXPECT_EQ(Conta("KODRU_MAT.ITEM_ENTRADA"), 2);
        } else {
            EXPECT_NE(erro.find("Unidade de Medida informada não existe! Por Favor verifique!"), std::string::npos) << erro;
            EXPECT_EQ(Conta("KODRU_MAT.NOTA_ENTRADA"), 0);
        }
        // Freed before the next pass creates another form of the same name under the same owner.
        f->Free();
    }
}

TEST_F(Save, ACategoryTheUserMayNotUseIsRefusedWhereItIsPickedAndBeforeTheSaveWrites) {
    const std::string recusa = "Usuário não possui permissão para a Categoria escolhida! Por favor, verifique!";
    struct Caso {
        const char* nome;
        int ativa, permissao;
    } casos[] = {{"inactive", 0, 0}, {"user permission, the user not listed", 1, 1}};
    int n = 0;
    // Two ways to be refused: the category is inactive, or it is active, asks for permission and
    // has no row for this user. Each is tried at the edit's exit and again at the save, since the
    // save must not trust that the first check ran.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET ATIVA = :A, UTILIZA_PERMISSAO_USUARIO = :P",
                 {{"A", Variant(c.ativa)}, {"P", Variant(c.permissao)}});
        auto* f = Importacao({kItem10}, {{30.0, 10}}, "30.00");
        // The refused forms stay alive until TearDown, so each gets its own name before the next
        // one is created.
        f->SetName("Recusada" + std::to_string(++n));
        f->edt_CategoriaEntrada->SetEnabled(false);  // the form is not on screen here: no focus to give back
        try {
            f->edt_CategoriaEntradaExit(f->edt_CategoriaEntrada);
            ADD_FAILURE() << "the category was taken";
        } catch (Exception& e) {
            EXPECT_EQ(e.Message, recusa);
        }
        ui.ExpectMessage(recusa);
        // The returned text is not looked at, because here the refusal reaches the user through
        // the box announced above. What counts is that no table received a row.
        Importa(f);
        EXPECT_EQ(Escrito(), std::vector<int64_t>(10, 0));
    }
    // Listed for the user, the category is theirs to use.
    erp.Insert("KODRU_MAT.CATEGORIA_ENTRADA_USUARIO", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 1}, {"USUARIO", UpperCase(erp.User())}});
    auto* f = Importacao({kItem10}, {{30.0, 10}}, "30.00");
    EsperaSucesso();
    EXPECT_EQ(Importa(f), "");
    EXPECT_EQ(Conta("KODRU_MAT.NOTA_ENTRADA"), 1);
}

TEST_F(Save, UnattendedRunShowsNoBox) {
    auto* f = Importacao({kItem10}, {}, "30.00");
    vImportacaoMultiCTe = true;  // set by the batch after it made the form
    // An empty entry date is used to provoke a refusal. No box is announced, so the message has to
    // arrive as the exception's text alone.
    f->edt_Data->SetEditValue(Variant::Null());
    EXPECT_EQ(Importa(f), "Operação não realizada! Data Entrada deve ser informada");
}

// ---------------------------------------------------------------- recipient's confirmation

namespace {

// A temporary folder with the process id in its name, so test programs running at the same time do
// not share files. It is created with the object and removed with all its contents by the
// destructor.
struct PastaTeste {
    std::string caminho = std::filesystem::temp_directory_path().string() + "/vs_save_" + std::to_string(::getpid());
    PastaTeste() { std::filesystem::create_directories(caminho); }
    ~PastaTeste() { std::filesystem::remove_all(caminho); }
};
const std::string& Pasta() {
    // Created on the first call and removed when the process ends, so the certificates and
    // settings in it last for all the tests.
    static PastaTeste p;
    return p.caminho;
}
const vs::fakes::SefazCertificados& Certificados() {
    // Generated once and shared by the tests. Asking for Pasta() while this is being built means
    // the folder is finished first and, as statics are destroyed in reverse, removed last. The CGC
    // is that of company 1 in the fixture.
    static auto c = vs::fakes::SefazCertificados::Gera(Pasta() + "/cert", "45978123000300", "senha-A1");
    return c;
}

// The fake authority's settings with time-outs that a loaded machine cannot run out: the
// confirmation after the commit must not fail because the test host is busy.
void TemposFolgados(const std::string& ini) {
    std::ifstream in(ini);
    std::stringstream s;
    s << in.rdbuf();
    std::string t = s.str();
    // The newline before the first name makes it match only at the start of a line, so it cannot
    // hit the end of ConnectTimeoutMs. A setting that is not found with exactly this value is left
    // as it is, without an error.
    for (auto [de, para] : {std::pair<std::string, std::string>{"\nTimeoutMs=10000", "\nTimeoutMs=120000"},
                            {"ConnectTimeoutMs=5000", "ConnectTimeoutMs=30000"}})
        if (auto p = t.find(de); p != std::string::npos) t.replace(p, de.size(), para);
    // The file is emptied as it is opened for writing, which works because its whole text is
    // already in t.
    std::ofstream(ini, std::ios::trunc) << t;
}

// The same fixture with a fake authority behind it, so that the step after the commit, the
// recipient's confirmation, really sends an event.
class SaveConfirmacao : public Save {
protected:
    void SetUp() override {
        Save::SetUp();
        // Save::SetUp records the key as already confirmed, which keeps the other tests from
        // sending anything. Here that row has to go, or no event would leave the form.
        erp.Exec("DELETE FROM KODRU_NFE.HISTORICO_MANIFESTO");
        home = Pasta() + "/home";
        std::filesystem::create_directories(home);
        // The settings file is written in this folder, so the variable has to point to it before a
        // save looks for the settings. TearDown removes the variable so that later tests do not
        // read a stopped server's settings.
        setenv("VELMORRA_HOME", home.c_str(), 1);
        sefaz.Start();
        sefaz.EscreveConfiguracao(home + "/nfeConfig.ini", Certificados());
        // Has to follow EscreveConfiguracao, since it rewrites the file which that call creates.
        TemposFolgados(home + "/nfeConfig.ini");
        // The authority must know the document before an event for it can be accepted, so it is
        // published here as authorised under the same key that the form carries.
        sefaz.PublicaNFe(kChave, std::string("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe/><protNFe "
                                             "versao=\"4.00\"><infProt><chNFe>") + kChave +
                                     "</chNFe><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>");
        erp.Exec("UPDATE KODRU_MAT.ESTADO SET FUSO_HORARIO = '-03:00' WHERE UF = 'SP'");
        // The certificate and its password must be the pair that Certificados() generated;
        // changing the password in one place only would leave the certificate unreadable.
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "N"}, {"CAMINHO_CERTIFICADO", Certificados().clientePfx},
                                            {"SENHA_CERTIFICADO", "senha-A1"}});
    }
    void TearDown() override {
        sefaz.Stop();
        unsetenv("VELMORRA_HOME");
        Save::TearDown();
    }
    std::string home;
    // Built with the fixture object, before SetUp runs, so the certificates already exist by then.
    // It only begins to answer after Start().
    vs::fakes::SefazFake sefaz{Certificados(), VS_XSD_DIR};
};

}  // namespace

TEST_F(SaveConfirmacao, SentOnceWithTheDocumentsOwnKey) {
    auto* f = Importacao({kItem10}, {}, "30.00");
    EsperaSucesso();
    EXPECT_EQ(Importa(f), "");
    // The caller gave no key (a file): the document's key is the one confirmed.
    auto eventos = sefaz.EventosRegistrados();
    // Exactly one event: none would mean the confirmation was skipped, two that it was repeated.
    // On failure the authority's last refusal is printed, which usually tells why.
    ASSERT_EQ(eventos.size(), 1u) << sefaz.UltimaRecusa();
    // The search is limited to position 0, so this demands that the record begin with the event
    // code followed by the bare key, without the "NFe" prefix the form holds.
    EXPECT_EQ(eventos[0].rfind(std::string("210200 ") + kChave, 0), 0u) << eventos[0];
    EXPECT_EQ(Conta("KODRU_NFE.HISTORICO_MANIFESTO", std::string("EVENTO = '1' AND CHAVE_ACESSO = '") + kChave + "'"), 1);
}

TEST_F(SaveConfirmacao, ARefusalKeepsTheInvoiceAndASecondImportWritesNoDuplicate) {
    // The authority now answers the event with a refusal. The save itself is valid, so this
    // separates what is committed from what the confirmation may still spoil.
    sefaz.StatusEvento(596, "Rejeição: Evento apresentado fora do prazo");
    auto* f = Importacao({kItem10}, {}, "30.00");
    ui.ExpectMessage("Chave de Acesso " + std::string(kChave) +
                     " não pode ser manifestada pelo seguinte motivo: Rejeição: Evento apresentado fora do prazo!")
        .Type(mtError);
    std::string erro = Importa(f);
    EXPECT_EQ(erro.rfind("Erro ao importar nota 48213 - ", 0), 0u) << erro;
    EXPECT_EQ(Conta("KODRU_MAT.NOTA_ENTRADA"), 1);  // committed before the confirmation
    EXPECT_EQ(Conta("KODRU_NFE.HISTORICO_MANIFESTO"), 0);
    // The form stays open; "&Importar" is off and a forced second save is refused.
    EXPECT_FALSE(f->B_Grava->Enabled());
    // Importa calls the handler in spite of the disabled button. No second refusal box is
    // announced, so this attempt must stop at the duplicate check and not reach the authority
    // again.
    erro = Importa(f);
    EXPECT_NE(erro.find("Documento já importado"), std::string::npos) << erro;
    EXPECT_EQ(Conta("KODRU_MAT.NOTA_ENTRADA"), 1);
    EXPECT_EQ(Conta("KODRU_MAT.ITEM_ENTRADA"), 1);
}

// ---------------------------------------------------------------- titles and distribution rows

TEST_F(Save, TitleAndDistributionRowsFollowTheirRules) {
    auto* f = Importacao({kItem11}, {}, "50.00");
    // Manual titles only for a CT-e.
    f->sbInserirTitulo->Click();
    EXPECT_EQ(f->RxMTitulos->RecordCount(), 0);
    vTipoDocumentoXML = "CTe";
    // The caption is where the new title takes its supplier name from, as the check on RazaoSocial
    // shows.
    f->L_Remetente->SetCaption("EMBALAGENS PAULISTA");
    f->sbInserirTitulo->Click();
    ASSERT_EQ(f->RxMTitulos->RecordCount(), 1);
    EXPECT_EQ(f->RxMTitulos->FieldByName("NumeroDuplicata")->AsString(), "0");
    EXPECT_EQ(f->RxMTitulos->FieldByName("RazaoSocial")->AsString(), "EMBALAGENS PAULISTA");
    EXPECT_EQ(f->RxMTitulos->FieldByName("Adiantamento")->AsInteger(), 0);
    // A supplier that does not exist is refused; a known one brings its name.
    f->RxMTitulos->Edit();
    // The refusal comes as soon as the field is set, not at Post. The row is still being edited
    // afterwards, so it is cancelled before the delete button is used.
    EXPECT_THROW(f->RxMTitulos->FieldByName("Fornecedor")->SetAsFloat(999), Exception);
    f->RxMTitulos->Cancel();
    f->sbExcluirTitulo->Click();
    EXPECT_EQ(f->RxMTitulos->RecordCount(), 0);
    vTipoDocumentoXML = "NFe";
    // A line with an account needs a value; one without both can be posted.
    f->RxMemoryData->First();
    f->BIncluirDistribuicao->Click();
    ASSERT_EQ(f->RxMDistribuicaoCusto->RecordCount(), 1);
    EXPECT_EQ(f->RxMDistribuicaoCusto->FieldByName("ProdutoPara")->AsString(), "11");
    f->RxMDistribuicaoCusto->Edit();
    f->RxMDistribuicaoCusto->FieldByName("CodigoContaContabil")->SetAsFloat(3001);
    // The account is set and the value is still missing. A failed Post leaves the dataset in edit,
    // which the next check confirms, and the Cancel after it is what lets the delete button work
    // on a settled row.
    EXPECT_THROW(f->RxMDistribuicaoCusto->Post(), Exception);
    EXPECT_EQ(f->RxMDistribuicaoCusto->State(), dsEdit);
    f->RxMDistribuicaoCusto->Cancel();
    f->BExcluirDistribuicao->Click();
    EXPECT_EQ(f->RxMDistribuicaoCusto->RecordCount(), 0);
}

// Each title is approved on its own flag, and each supplier of a title is checked, whichever
// title of the list it first appears on.
TEST_F(Save, EachTitleTakesItsOwnApprovalAndEverySupplierIsChecked) {
    // The supplier's own SITUACAO is "A"; it counts as inactive only through entity 12. A check of
    // the supplier's row alone would let it pass.
    erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 120}, {"RAZAO_SOCIAL", "FORNECEDOR INATIVO"}, {"UF", "SP"},
                                        {"CGC", "11222333000181"}, {"ID_ENTIDADE", 12}, {"SITUACAO", "A"}});
    struct Caso {
        std::vector<int> aprovados;    // per title, in due-date order
        std::vector<double> fornecedores;
        bool recusado;
    };
    // The approved titles are the middle one, the first two and the last one, so copying one
    // title's flag to the others would fail in some case. In the fourth case the strange supplier
    // stands on the last title, so checking only the first would miss it.
    const std::vector<Caso> casos{{{0, 1, 0}, {100, 100, 100}, false},
                                  {{1, 1, 0}, {100, 100, 100}, false},
                                  {{0, 0, 1}, {100, 100, 100}, false},
                                  {{0, 0, 0}, {100, 100, 120}, true}};
    for (std::size_t c = 0; c < casos.size(); ++c) {
        SCOPED_TRACE(c);
        const Caso& caso = casos[c];
        // Each pass imports the same key and would otherwise be refused as a duplicate. Titles and
        // items are deleted before the invoice they refer to.
        erp.Exec("DELETE FROM KODRU_FIN.TITULO_PAGAR");
        erp.Exec("DELETE FROM KODRU_MAT.ITEM_ENTRADA");
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA");
        // Owned by the pass, so the form is freed at its end, also through the continue, and its
        // name is free for the next one.
        std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> forma(
            Importacao({kItem10, kItem10b, kItem11}, {{33.33, 10}, {33.33, 20}, {33.34, 30}}, "100.00"));
        auto* f = forma.get();
        TDataSet* t = f->RxMTitulos;
        std::size_t i = 0;
        for (t->First(); !t->Eof(); t->Next(), ++i) {
            t->Edit();
            t->FieldByName("Aprovado")->SetValue(Variant(static_cast<double>(caso.aprovados[i])));
            t->FieldByName("Fornecedor")->SetValue(Variant(caso.fornecedores[i]));
            t->Post();
        }
        if (caso.recusado) {
            // A supplier other than the invoice's is only questioned, and the test answers yes.
            // The refusal that follows therefore comes from the supplier being inactive, not from
            // it being different.
            ui.ExpectMessage("O Fornecedor informado no Título a Pagar é diferente do Fornecedor da Nota de Entrada.")
                .Containing()
                .Answer(mrYes);
            EXPECT_NE(Importa(f).find("Esse Fornecedor encontra-se inativado"), std::string::npos);
            EXPECT_EQ(Conta("KODRU_FIN.TITULO_PAGAR"), 0);
            EXPECT_EQ(Conta("KODRU_MAT.NOTA_ENTRADA"), 0);
            continue;
        }
        EsperaSucesso();
        EXPECT_EQ(Importa(f), "");
        // An unapproved title may have a null column. NVL turns it into '-', so the comparison
        // with "A" has text to work on in both cases.
        auto r = erp.Rows("SELECT NVL(SITUACAO_APROVACAO, '-') FROM KODRU_FIN.TITULO_PAGAR ORDER BY DATA_VENCIMENTO");
        ASSERT_EQ(r.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            if (caso.aprovados[k]) EXPECT_EQ(r[k][0].AsString(), "A");
            else EXPECT_NE(r[k][0].AsString(), "A");
        }
        EXPECT_EQ(Conta("KODRU_FIN.CUSTO_TITULO_PAGAR"), 0);  // the invoice has no distribution to split
    }
}

TEST_F(Save, AdvanceTitlesAreTakenOnlyWhenPaidAndWithinTheTotal) {
    // Adds an advance of supplier 100. The payment date decides: a title without DATA_BAIXA counts
    // as not yet paid.
    auto adiantamento = [&](int seq, double valor, bool pago) {
        erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", seq}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 100},
                                              {"ORIGEM", "A"}, {"NUMERO_TITULO", "AD-" + std::to_string(seq)}, {"VALOR", valor},
                                              {"DATA_VENCIMENTO", Variant(EncodeDate(2024, 3, 1))},
                                              {"DATA_BAIXA", pago ? Variant(EncodeDate(2024, 3, 2)) : Variant::Null()}});
    };
    adiantamento(501, 600.0, true);
    adiantamento(502, 500.0, true);
    adiantamento(503, 100.0, false);
    auto* f = Importacao({kItem10}, {}, "1000.00");
    // Runs the list of advances again for the supplier and company. It is used twice: to fill the
    // window and, at the end, to see that the title taken is no longer offered.
    auto abre = [&] {
        f->Q_Titulo_Adiantamento->Close();
        f->Q_Titulo_Adiantamento->ParamByName("CNPJ")->SetAsString("07361529000180");
        f->Q_Titulo_Adiantamento->ParamByName("CODIGO_EMPRESA")->SetAsFloat(1);
        f->Q_Titulo_Adiantamento->Open();
    };
    // The grid can only mark the row at the cursor, so the query is walked and each wanted row
    // marked on the way. Clearing first matters, because a mark left from the attempt before would
    // be added to the new sum.
    auto seleciona = [&](TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3& d, std::vector<int> seqs) {
        TDataSet* q = f->Q_Titulo_Adiantamento;
        d.DBGrid1->SelectedRows()->Clear();
        for (q->First(); !q->Eof(); q->Next())
            for (int s : seqs)
                if (q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->AsInteger() == s) d.DBGrid1->SelectedRows()->SetCurrentRowSelected(true);
    };
    abre();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3>([&](TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3& d) {
        // The only item is worth 30.00, so 1000.00 shows that the limit is the document's total
        // and not the sum of the grid.
        EXPECT_DOUBLE_EQ(d.rVALOR_TOTAL, 1000.0);
        ui.ExpectMessage("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !").Type(mtError);
        d.btnAdicionaVencimento->Click();
        // 600 + 500 against 1000.00: refused, nothing taken.
        seleciona(d, {501, 502});
        ui.ExpectMessage("Atenção! Não é possível adicionar título, pois a somatória dos títulos é superior ao valor total da nota!");
        d.btnAdicionaVencimento->Click();
        EXPECT_EQ(f->RxMTitulos->RecordCount(), 0);
        // The unpaid advance stops the walk with its number.
        seleciona(d, {503});
        ui.ExpectMessage("O adiantamento não está liquidado! Efetue a liquidação deste título (AD-503) para poder inclui-lo nos "
                         "Vencimentos desta Nota!")
            .Type(mtError);
        d.btnAdicionaVencimento->Click();
        // One paid advance: taken, marked, and gone from the list.
        seleciona(d, {501});
        d.btnAdicionaVencimento->Click();
        d.SetModalResult(mrOk);
    });
    f->SelecionaTitulosAdiantamento();
    ASSERT_EQ(f->RxMTitulos->RecordCount(), 1);
    f->RxMTitulos->First();
    EXPECT_DOUBLE_EQ(f->RxMTitulos->FieldByName("Valor")->AsFloat(), 600.0);
    EXPECT_EQ(f->RxMTitulos->FieldByName("Adiantamento")->AsInteger(), 1);
    EXPECT_EQ(f->RxMTitulos->FieldByName("SequencialTitulo")->AsInteger(), 501);
    EXPECT_EQ(f->RxMTitulos->FieldByName("AdiantamentoDescricao")->AsString(), "Adiantamento");
    // The title taken is still only in the form's memory, as nothing has been saved, yet the
    // reopened list must already leave it out.
    abre();
    EXPECT_FALSE(f->Q_Titulo_Adiantamento->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(501.0)));
}

TEST_F(Save, AdvanceTitlesAreTakenInTheListsOrderAndTheOrderColumnShowsOnlyWhenUsed) {
    // The lower sequence has the later due date, 05/03 against 01/03, so an order by sequence and
    // an order by due date give different results. Both together, 1000.00, fit in the total of
    // 1100.00.
    for (auto [seq, dia] : {std::pair{601, 5}, {602, 1}})
        erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", seq}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 100},
                                              {"ORIGEM", "A"}, {"NUMERO_TITULO", "AD-" + std::to_string(seq)}, {"VALOR", 500.0},
                                              {"DATA_VENCIMENTO", Variant(EncodeDate(2024, 3, dia))},
                                              {"DATA_BAIXA", Variant(EncodeDate(2024, 3, 2))}});
    auto* f = Importacao({kItem10}, {}, "1100.00");
    f->Q_Titulo_Adiantamento->Close();
    f->Q_Titulo_Adiantamento->ParamByName("CNPJ")->SetAsString("07361529000180");
    f->Q_Titulo_Adiantamento->ParamByName("CODIGO_EMPRESA")->SetAsFloat(1);
    f->Q_Titulo_Adiantamento->Open();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3>([&](TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3& d) {
        // The column is found by its field name, so its position in the grid may change. If it is
        // missing, the assertion leaves this lambda only, and the rest of the test goes on.
        TColumn* oc = nullptr;
        for (int i = 0; i < d.DBGrid1->Columns()->Count(); ++i)
            if (d.DBGrid1->Columns()->Items(i)->FieldName() == "OC") oc = d.DBGrid1->Columns()->Items(i);
        ASSERT_NE(oc, nullptr);
        EXPECT_EQ(oc->Title()->Caption(), "Ordem Compra");
        EXPECT_FALSE(oc->Visible());  // no advance of an order
        // Selected last-first: taken first-due first, as the list shows them.
        TDataSet* q = f->Q_Titulo_Adiantamento;
        for (int s : {601, 602}) {
            ASSERT_TRUE(q->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(static_cast<double>(s))));
            d.DBGrid1->SelectedRows()->SetCurrentRowSelected(true);
        }
        d.btnAdicionaVencimento->Click();
        d.SetModalResult(mrOk);
    });
    f->SelecionaTitulosAdiantamento();
    std::vector<int> ordem;
    for (f->RxMTitulos->First(); !f->RxMTitulos->Eof(); f->RxMTitulos->Next())
        ordem.push_back(f->RxMTitulos->FieldByName("SequencialTitulo")->AsInteger());
    EXPECT_EQ(ordem, (std::vector<int>{602, 601}));
}

// An item's IPI is the document's: two lines of one product at 3.25 % over 19.50 and 50.80 carry
// 0.63 and 1.66, so the item has 2.29 (the rate over the summed base would be 2.28475) and the
// invoice's IPI line credits 2.29; 990 lines of 2.28 (3.25 % of 70.30) credit 2,257.20, not the
// 2,261.90 of the rates. A line whose document gives no IPI amount takes the rate over its base,
// not rounded (the IPI line rounds once).
TEST_F(Save, AnItemsIpiIsTheDocumentsAndTheInvoicesIpiLineCreditsIt) {
    // What the document says of one line: its IPI base and its IPI amount, where 0 stands for an
    // amount not given.
    struct Linha {
        double base, valor;
    };
    // The item and the IPI line have separate expectations because they may differ: in the last
    // case the item keeps 2.28475 and the line has 2.28.
    struct Caso {
        const char* nome;
        std::vector<Linha> linhas;
        double item, linhaIpi;
    };
    const std::vector<Caso> casos = {
        {"duas linhas", {{19.50, 0.63}, {50.80, 1.66}}, 2.29, 2.29},
        {"990 linhas", std::vector<Linha>(990, Linha{70.30, 2.28}), 2257.20, 2257.20},
        {"sem valor no documento", {{70.30, 0}}, 2.28475, 2.28},
    };
    // Type 1, taxed, in contrast to 049. Each line is mapped to it below, or no IPI would be
    // credited.
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI", {{"CODIGO_SITUACAO_IPI", "050"}, {"CODIGO_TIPO_TRIBUTACAO", 1}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Frees the form of the pass before, found through the global. On the first pass there is
        // none.
        if (F_Nota_Entrada_DE_PARA_Produtos_V3_Novo) F_Nota_Entrada_DE_PARA_Produtos_V3_Novo->Free();
        erp.Exec("DELETE FROM KODRU_MAT.TRIBUTACAO_ENTRADA");
        erp.Exec("DELETE FROM KODRU_FIN.TITULO_PAGAR");
        erp.Exec("DELETE FROM KODRU_MAT.ITEM_ENTRADA");
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA");
        TLinhaItem l = kItem10;
        l.ipiPara = "050";
        // The lines are equal in product and codes, so however many there are they merge into one
        // item: 990 lines of 30.00 give the total 29,700.00 and still a single row to read back.
        auto* f = Importacao(std::vector<TLinhaItem>(c.linhas.size(), l), {}, FormatFloat("0.00", 30.0 * c.linhas.size()));
        TDataSet* d = f->RxMemoryData;
        std::size_t k = 0;
        // k moves together with the cursor, so each grid row gets the base and amount of its own
        // line in the case.
        for (d->First(); !d->Eof(); d->Next(), ++k) {
            d->Edit();
            d->FieldByName("AliquotaIPI")->SetAsFloat(3.25);
            d->FieldByName("BaseCalculoIPI")->SetAsFloat(c.linhas[k].base);
            d->FieldByName("ValorIPI")->SetAsFloat(c.linhas[k].valor);
            d->Post();
        }
        auto itens = ItensPorCfop(f, "VALOR_IPI_NFE");
        ASSERT_EQ(itens.size(), 1u);
        // The tolerance is far smaller than the differences at stake, so 2.28475 rounded to 2.28
        // in the item would fail.
        EXPECT_NEAR(itens[0][1].AsFloat(), c.item, 1e-6);
        // A SUM without grouping returns one row even over an empty table, so the size check alone
        // proves little. The values below are what show that the IPI line was written.
        auto linha = erp.Rows("SELECT SUM(IMPOSTO_CALCULADO), SUM(IMPOSTO_CREDITADO) FROM KODRU_MAT.TRIBUTACAO_ENTRADA "
                              "WHERE CODIGO_TIPO_IMPOSTO = 2");
        ASSERT_EQ(linha.size(), 1u);
        EXPECT_NEAR(linha[0][0].AsFloat(), c.linhaIpi, 1e-6);
        EXPECT_NEAR(linha[0][1].AsFloat(), c.linhaIpi, 1e-6);
    }
}
