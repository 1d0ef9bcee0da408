// The unit cost of an item row over its stored invoice: each item its own DIFAL form and figures
// by the package's rules, and, while the closing walks one invoice, what its items ask alike
// read once.

#include "src/invoice_items/LinhaItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/U_ValidaImpostoItem.h"
#include "tests/support/ErpDb.h"

namespace {

// The real session, with the text of every statement it was given.
class SessaoContada : public vs::data::ISession {
public:
    explicit SessaoContada(vs::data::ISession& s) : s_(s) {}
    std::vector<std::string> textos;
    size_t Contem(const std::string& trecho) const {
        return static_cast<size_t>(
            std::count_if(textos.begin(), textos.end(), [&](const std::string& t) { return t.find(trecho) != std::string::npos; }));
    }

    vs::data::IDriver& Driver() override { return s_.Driver(); }
    std::string ServerName() const override { return s_.ServerName(); }
    std::string UserName() const override { return s_.UserName(); }
    std::unique_ptr<vs::data::ICursor> OpenCursor(const std::string& sql, const vs::data::Params& p) override {
        textos.push_back(sql);
        return s_.OpenCursor(sql, p);
    }
    int64_t Execute(const std::string& sql, vs::data::Params& p) override {
        textos.push_back(sql);
        return s_.Execute(sql, p);
    }
    void CallProcedure(const std::string& n, vs::data::Params& p) override { s_.CallProcedure(n, p); }
    vs::data::Params DescribeProcedure(const std::string& n) override { return s_.DescribeProcedure(n); }
    void StartTransaction() override { s_.StartTransaction(); }
    void Commit() override { s_.Commit(); }
    void Rollback() override { s_.Rollback(); }
    bool InTransaction() const override { return s_.InTransaction(); }

private:
    vs::data::ISession& s_;
};

const char* const kComplementos = "ne.nota_complemento = o.nota_entrada";
const char* const kOrigem = "ne.nota_entrada = o.nota_complemento";
const char* const kRegraForma = "FROM KODRU_FIS.PARAMETRO_IMP_ENT_ICMS p";
const char* const kExcecaoMaterial = "AND m.codigo_material = :codigo_material";
const char* const kExcecoesNota = "WHERE c.possui_excecao_regra_difal = 1";  // the classifications with one
const char* const kFormaFornecedor = "WHERE f.codigo_fornecedor = :codigo_fornecedor";
const char* const kDifal = "CALCULA_VALOR_DIF_ALIQUOTA";

class CustoLinha : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<SessaoContada> contada;
    TDatabase db;
    TQuery cab{nullptr}, itens{nullptr};

    void SetUp() override {
        session = erp.ConnectPrepared(1);
        contada = std::make_unique<SessaoContada>(*session);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(contada.get());
        erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 1}, {"DESCRICAO", "Compra"}, {"DEVOLUCAO", 0}});
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 100}, {"RAZAO_SOCIAL", "Embalagens"}, {"UF", "SP"},
                                            {"FORMA_CALCULO_DIFAL", "S"}});
        // Classification 77 keeps its own form (double base); 78 leaves it to the supplier.
        erp.Insert("KODRU_FIS.CLASSIFICACAO_FISCAL", {{"ID_CLASSIFICACAO_FISCAL", 77}, {"FORMA_CALCULO_DIFAL", "D"},
                                                      {"POSSUI_EXCECAO_REGRA_DIFAL", 1}});
        erp.Insert("KODRU_FIS.CLASSIFICACAO_FISCAL", {{"ID_CLASSIFICACAO_FISCAL", 78}, {"FORMA_CALCULO_DIFAL", "D"},
                                                      {"POSSUI_EXCECAO_REGRA_DIFAL", 0}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 7}, {"NOME", "Filme"}, {"ID_CLASSIFICACAO_FISCAL", 77}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 8}, {"NOME", "Caixa"}, {"ID_CLASSIFICACAO_FISCAL", 78}});
        erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 100}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 100},
                                              {"NOTA_ENTRADA", 555}, {"SERIE", "1"}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 1},
                                              {"TOTAL_PRODUTOS", 3000.0}, {"SITUACAO", "A"}});
        // Each item: goods 1,000.00 for 10 units, 12 % origin ICMS, 18 % internal, 6 % difference.
        for (auto [item, material] : {std::pair{901, 7}, std::pair{902, 8}, std::pair{903, 7}})
            erp.Insert("KODRU_MAT.ITEM_ENTRADA",
                       {{"SEQUENCIAL_ITEM_ENTRADA", item}, {"SEQUENCIAL_NOTA_ENTRADA", 100}, {"CODIGO_MATERIAL", material},
                        {"CODIGO_NATUREZA_OPERACAO", 2102},
                        {"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"QUANTIDADE_UND", 10.0}, {"VALOR_MERCADORIA", 1000.0},
                        {"BASE_CALCULO_ICMS", 1000.0}, {"DIFERENCIAL_ALIQUOTA", 6.0}, {"ALIQUOTA_ESTADO_ORIGEM", 12.0},
                        {"ALIQUOTA_ICMS_INTERNO", 18.0}, {"VALOR_UNITARIO", 0.0}});
        cab.DatabaseName = "Data_Base";
        cab.SQL.SetText("SELECT N.*, 'SP' UF_CLIENTE_FORNECEDOR, 'PR' UF_EMPRESA FROM KODRU_MAT.NOTA_ENTRADA N"
                        " WHERE N.SEQUENCIAL_NOTA_ENTRADA = 100");
        cab.Open();
        itens.DatabaseName = "Data_Base";
        itens.CachedUpdates = true;
        itens.SQL.SetText("SELECT I.*, M.ID_CLASSIFICACAO_FISCAL FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_MAT.MATERIAL M"
                          " WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND I.SEQUENCIAL_NOTA_ENTRADA = 100"
                          " ORDER BY I.SEQUENCIAL_ITEM_ENTRADA");
        itens.Open();
    }
    void TearDown() override {
        itens.Close();
        cab.Close();
    }

    struct Custo {
        std::string forma;
        double base, valor, unitario;
    };
    // Every item costed in order, as the closing walks them.
    std::vector<Custo> CustaTodos() {
        std::vector<Custo> r;
        for (itens.First(); !itens.Eof(); itens.Next()) {
            itens.Edit();
            CustoMedioUnitarioLinha(TLinhaItem(&itens, &cab), 0, false, false);
            auto n = [&](const char* c) { return itens.FieldByName(c)->AsFloat(); };
            r.push_back({itens.FieldByName("FORMA_CALCULO_DIFAL")->AsString(), n("BASE_DIFERENCIAL_ALIQUOTA"),
                         n("VALOR_DIFERENCIAL_ALIQUOTA"), n("VALOR_UNITARIO")});
            itens.Cancel();
        }
        return r;
    }
};

// Double base (classification 77): 1,000.00 less its 120.00 of origin ICMS grossed up by 18 %
// is 1,073.17, whose 18 % less the 120.00 is 73.17. Single base (the supplier's form for 78):
// the goods value, and 6 % of it. The cost is goods plus DIFAL over the 10 units.
TEST_F(CustoLinha, EachItemHasItsOwnDifalAndTheInvoicesQuestionsAreAskedOncePerWalk) {
    const std::vector<Custo> esperado = {{"D", 1073.17, 73.17, 107.317}, {"S", 1000.00, 60.00, 106.0}, {"D", 1073.17, 73.17, 107.317}};
    auto confere = [&](const std::vector<Custo>& r) {
        ASSERT_EQ(r.size(), esperado.size());
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].forma, esperado[i].forma) << i;
            EXPECT_NEAR(r[i].base, esperado[i].base, 1e-9) << i;
            EXPECT_NEAR(r[i].valor, esperado[i].valor, 1e-9) << i;
            EXPECT_NEAR(r[i].unitario, esperado[i].unitario, 1e-9) << i;
        }
    };
    // Outside a walk every item asks everything itself.
    confere(CustaTodos());
    EXPECT_EQ(contada->Contem(kComplementos), 3u);
    EXPECT_EQ(contada->Contem(kOrigem), 3u);
    EXPECT_EQ(contada->Contem(kExcecaoMaterial), 3u);
    EXPECT_EQ(contada->Contem(kFormaFornecedor), 1u);  // only material 8 has no exception
    EXPECT_EQ(contada->Contem(kDifal), 3u);

    contada->textos.clear();
    {
        TLeituraUnicaNota walk;
        confere(CustaTodos());
        // The invoice's chain once (the header names no invoice it complements: no origin is
        // asked); the classifications with an exception in one statement, the supplier's form
        // once; the DIFAL once per material's inputs (the third item is the first's).
        EXPECT_EQ(contada->Contem(kComplementos), 1u);
        EXPECT_EQ(contada->Contem(kOrigem), 0u);
        EXPECT_EQ(contada->Contem(kExcecaoMaterial), 0u);
        EXPECT_EQ(contada->Contem(kExcecoesNota), 1u);
        EXPECT_EQ(contada->Contem(kFormaFornecedor), 1u);
        EXPECT_EQ(contada->Contem(kDifal), 2u);
        EXPECT_EQ(BuscaBaseICMSNota(100), BuscaBaseICMSNota(100));
        EXPECT_EQ(contada->Contem("c.nota_complemento, 0) FROM kodru_mat.nota_entrada n"), 1u);

        // Once the header is written the walk asks again what the invoice gives; what its
        // materials' exceptions, the supplier and the DIFAL figures gave for the same inputs stays.
        TLeituraUnicaNota::Esquece();
        contada->textos.clear();
        confere(CustaTodos());
        EXPECT_EQ(contada->Contem(kComplementos), 1u);
        EXPECT_EQ(contada->Contem(kExcecoesNota), 0u);
        EXPECT_EQ(contada->Contem(kFormaFornecedor), 0u);
        EXPECT_EQ(contada->Contem(kDifal), 0u);
    }
    {
        // With the automatic rules on and none defined the form still comes from the exception
        // or the supplier; the rule, which asks the classification but not the material, is read
        // once per classification (the third item's is the first's), and not again after a write.
        erp.SetConfig({{"INICIO_IMPOSTO_ENTRADA_AUTO", EncodeDate(2025, 1, 1)}, {"ATIVA_NOTA_ENTRADA_UNIFICADA", 1}});
        TLeituraUnicaNota walk;
        contada->textos.clear();
        confere(CustaTodos());
        TLeituraUnicaNota::Esquece();
        confere(CustaTodos());
        EXPECT_EQ(contada->Contem(kRegraForma), 2u);
        EXPECT_EQ(contada->Contem(kExcecoesNota), 1u);
    }
    contada->textos.clear();
    CustaTodos();
    EXPECT_EQ(contada->Contem(kComplementos), 3u);  // the walk over, nothing is kept
}

// A complement's unit cost adds the cost of its material's line in the invoice it complements
// and takes that line's quantity; the complemented invoice's cost adds the complement's. 100
// (3,000.00 of goods) is complemented by 200 (50.00 of goods of material 7, no quantity): 200's
// line costs 50.00 + 1,000.00 (901 as stored, without DIFAL) over 10 units; 100's material 7
// lines 50.00 + 1,073.17 over 10, its material 8 line its own 1,060.00 (200 has no material 8).
// The walk asks an invoice's origin unless it is the header's own invoice naming none.
TEST_F(CustoLinha, AComplementsChainAddsEachInvoicesCostAndOnlyAnInvoiceNamingAnOriginAsksForIt) {
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 200}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 100},
                                          {"NOTA_ENTRADA", 556}, {"SERIE", "1"}, {"NOTA_COMPLEMENTO", 555}, {"SERIE_COMPLEMENTO", "1"},
                                          {"SEQUENCIAL_CATEGORIA_ENTRADA", 1}, {"TOTAL_PRODUTOS", 50.0}, {"SITUACAO", "A"}});
    erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", 911}, {"SEQUENCIAL_NOTA_ENTRADA", 200}, {"CODIGO_MATERIAL", 7},
                                          {"CODIGO_NATUREZA_OPERACAO", 2102}, {"CODIGO_SITUACAO_TRIBUTARIA", "000"},
                                          {"QUANTIDADE_UND", 0.0}, {"VALOR_MERCADORIA", 50.0}, {"BASE_CALCULO_ICMS", 50.0},
                                          {"VALOR_UNITARIO", 0.0}});
    auto unitarios = [&](double nota) {
        for (TQuery* q : {&cab, &itens}) {
            q->Close();
            std::string sql = q->SQL.Text();
            const size_t k = sql.find(nota == 100 ? "= 200" : "= 100");
            if (k != std::string::npos) sql.replace(k, 5, nota == 100 ? "= 100" : "= 200");
            q->SQL.SetText(sql);
            q->Open();
        }
        std::vector<double> r;
        for (const Custo& c : CustaTodos()) r.push_back(c.unitario);
        return r;
    };
    const struct {
        double nota;
        std::vector<double> unitarios;
        size_t origens;  // in a walk
    } casos[] = {{100, {112.317, 106.0, 112.317}, 1}, {200, {105.0}, 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nota);
        auto confere = [&](const std::vector<double>& r) {
            ASSERT_EQ(r.size(), c.unitarios.size());
            for (size_t i = 0; i < r.size(); ++i) EXPECT_NEAR(r[i], c.unitarios[i], 1e-9) << i;
        };
        confere(unitarios(c.nota));
        TLeituraUnicaNota walk;
        contada->textos.clear();
        confere(unitarios(c.nota));
        // 100's walk asks 200's origin alone; 200's asks its own and then 100's.
        EXPECT_EQ(contada->Contem(kOrigem), c.origens);
    }
}

// The closing's header, read with its supplier's row, gives the supplier's DIFAL form in the walk
// as the supplier's statement would: its form as stored (none stored is an empty form), the
// rule's "U" without the row. Material 8's line takes it (its classification has no exception).
TEST_F(CustoLinha, TheHeadersSupplierRowGivesTheSuppliersDifalFormInTheWalk) {
    cab.Close();
    cab.SQL.SetText("SELECT N.*, 'SP' UF_CLIENTE_FORNECEDOR, 'PR' UF_EMPRESA, F.CODIGO_FORNECEDOR FORNECEDOR_CADASTRADO,"
                    " F.FORMA_CALCULO_DIFAL FORMA_DIFAL_FORNECEDOR FROM KODRU_MAT.NOTA_ENTRADA N"
                    " LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR"
                    " WHERE N.SEQUENCIAL_NOTA_ENTRADA = 100");
    const struct {
        const char* atualiza;
        const char* forma;
    } casos[] = {{"UPDATE KODRU_MAT.FORNECEDOR SET FORMA_CALCULO_DIFAL = 'S'", "S"},
                 {"UPDATE KODRU_MAT.FORNECEDOR SET FORMA_CALCULO_DIFAL = NULL", ""},
                 {"UPDATE KODRU_MAT.NOTA_ENTRADA SET CODIGO_FORNECEDOR = 999", "U"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        // Each walk reads the header anew: what the supplier's row was in the one before is gone.
        erp.Exec(c.atualiza);
        cab.Close();
        cab.Open();
        itens.Close();
        itens.Open();
        TLeituraUnicaNota walk;
        FormaDifalFornecedorDoCabecalho(&cab);
        contada->textos.clear();
        const std::vector<Custo> r = CustaTodos();
        ASSERT_EQ(r.size(), 3u);
        EXPECT_EQ(r[1].forma, c.forma);
        EXPECT_EQ(r[0].forma, "D");  // the classification's own form
        EXPECT_EQ(contada->Contem(kFormaFornecedor), 0u);
    }
    // Outside a walk the header gives nothing: the supplier is asked.
    contada->textos.clear();
    FormaDifalFornecedorDoCabecalho(&cab);
    EXPECT_EQ(CustaTodos()[1].forma, "U");
    EXPECT_EQ(contada->Contem(kFormaFornecedor), 1u);
}

// A customer return's category turns the automatic entry taxes off. The walk reads the category
// of the header as the walk finds it: once per category in a walk, anew in the next walk.
TEST_F(CustoLinha, TheCategorysReturnFlagIsReadOncePerWalkAndAnewInTheNext) {
    erp.SetConfig({{"INICIO_IMPOSTO_ENTRADA_AUTO", EncodeDate(2025, 1, 1)}});
    erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 2}, {"DESCRICAO", "Devolução"}, {"DEVOLUCAO", 1}});
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET DATA_ENTRADA = :D WHERE SEQUENCIAL_NOTA_ENTRADA = 100",
             {{"D", Variant(EncodeDate(2025, 6, 2))}});
    auto reabre = [&] {
        cab.Close();
        cab.Open();
    };
    reabre();
    auto automaticos = [&] {
        std::vector<bool> r;
        for (itens.First(); !itens.Eof(); itens.Next()) r.push_back(EstadoMotorLinha(TLinhaItem(&itens, &cab)).vImpostoEntradaAutomatico);
        return r;
    };
    const std::vector<bool> todos(3, true), nenhum(3, false);
    // The category's row, read whole for every flag asked of it in the walk.
    auto categoria = [&] {
        return std::count_if(contada->textos.begin(), contada->textos.end(), [](const std::string& t) {
            return UpperCase(t).find("SELECT * FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA") != std::string::npos;
        });
    };
    {
        TLeituraUnicaCatalogos catalogos;
        TLeituraUnicaNota walk;
        contada->textos.clear();
        EXPECT_EQ(automaticos(), todos);
        EXPECT_EQ(categoria(), 1);
        // The header now of the return category: its own flag.
        erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 2 WHERE SEQUENCIAL_NOTA_ENTRADA = 100");
        reabre();
        EXPECT_EQ(automaticos(), nenhum);
        EXPECT_EQ(categoria(), 2);
    }
    // Between the walks the return category stops being one.
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET DEVOLUCAO = 0 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 2");
    {
        TLeituraUnicaCatalogos catalogos;
        TLeituraUnicaNota walk;
        EXPECT_EQ(automaticos(), todos);
    }
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET DEVOLUCAO = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 2");
    EXPECT_EQ(automaticos(), nenhum);  // outside a walk
}

// An import or a complement invoice keeps the ICMS base it came with (the base is not looked up).
// The closing's header, read with its category's flags, answers that for its own invoice in the
// walk as the statement would, and only until the walk forgets what it read of the invoice.
TEST_F(CustoLinha, TheHeadersCategoryFlagsTellTheIcmsBaseLookUpOfItsOwnInvoiceUntilForgotten) {
    erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 4}, {"DESCRICAO", "Importação"}, {"IMPORTACAO", 1}});
    erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 5}, {"DESCRICAO", "Complemento"},
                                                    {"NOTA_COMPLEMENTO", 1}});
    for (auto [nota, categoria] : {std::pair{104, 4}, std::pair{105, 5}})
        erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", nota}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 100},
                                              {"NOTA_ENTRADA", nota}, {"SERIE", "1"}, {"SEQUENCIAL_CATEGORIA_ENTRADA", categoria}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 106}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 106}, {"SERIE", "1"}});
    const char* const kLida = "c.nota_complemento, 0) FROM kodru_mat.nota_entrada n";
    auto cabecalho = [&](double nota) {
        auto q = std::make_unique<TQuery>(nullptr);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText("SELECT N.*, T.IMPORTACAO, T.NOTA_COMPLEMENTO CATEGORIA_NOTA_COMPLEMENTO FROM KODRU_MAT.NOTA_ENTRADA N"
                       " LEFT JOIN KODRU_MAT.CATEGORIA_NOTA_ENTRADA T ON T.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA"
                       " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :N");
        q->ParamByName("N")->SetAsFloat(nota);
        q->Open();
        return q;
    };
    const struct {
        double nota;
        bool busca;
    } casos[] = {{100, true}, {104, false}, {105, false}, {106, true}};  // purchase, import, complement, no category
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nota);
        const auto h = cabecalho(c.nota);
        {
            TLeituraUnicaNota walk;
            contada->textos.clear();
            BuscaBaseICMSDoCabecalho(h.get());
            EXPECT_EQ(BuscaBaseICMSNota(c.nota), c.busca);
            EXPECT_EQ(contada->Contem(kLida), 0u);
            // Another invoice is asked of the database.
            EXPECT_EQ(BuscaBaseICMSNota(c.nota == 104 ? 105 : 104), false);
            EXPECT_EQ(contada->Contem(kLida), 1u);
            TLeituraUnicaNota::Esquece();
            EXPECT_EQ(BuscaBaseICMSNota(c.nota), c.busca);
            EXPECT_EQ(contada->Contem(kLida), 2u);
        }
        // Outside a walk the header is not kept.
        contada->textos.clear();
        BuscaBaseICMSDoCabecalho(h.get());
        EXPECT_EQ(BuscaBaseICMSNota(c.nota), c.busca);
        EXPECT_EQ(contada->Contem(kLida), 1u);
    }
    // The stored invoice turned into an import one after its header was read: once the walk
    // forgets the invoice, the statement tells.
    const auto h = cabecalho(100);
    TLeituraUnicaNota walk;
    BuscaBaseICMSDoCabecalho(h.get());
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 4 WHERE SEQUENCIAL_NOTA_ENTRADA = 100");
    EXPECT_TRUE(BuscaBaseICMSNota(100));
    TLeituraUnicaNota::Esquece();
    EXPECT_FALSE(BuscaBaseICMSNota(100));
}

// A material the invoice does not store yet (changed on the row) has its own exception read,
// in a walk as outside one; so has a stored material whose row carries another classification
// than the one it was read with (the material's own one, 78, has none).
TEST_F(CustoLinha, AMaterialNotStoredOnTheInvoiceHasItsOwnExceptionRead) {
    erp.Insert("KODRU_FIS.CLASSIFICACAO_FISCAL", {{"ID_CLASSIFICACAO_FISCAL", 79}, {"FORMA_CALCULO_DIFAL", "U"},
                                                  {"POSSUI_EXCECAO_REGRA_DIFAL", 1}});
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 9}, {"NOME", "Fita"}, {"ID_CLASSIFICACAO_FISCAL", 79}});
    TLeituraUnicaNota walk;
    itens.First();
    itens.Next();  // item 902, material 8: the supplier's single base
    itens.Edit();
    EXPECT_EQ(FormaDifalLinha(TLinhaItem(&itens, &cab), 0), "S");
    itens.FieldByName("CODIGO_MATERIAL")->SetAsFloat(9);
    EXPECT_EQ(FormaDifalLinha(TLinhaItem(&itens, &cab), 0), "U");
    EXPECT_EQ(contada->Contem(kExcecaoMaterial), 1u);
    itens.FieldByName("CODIGO_MATERIAL")->SetAsFloat(8);
    itens.FieldByName("ID_CLASSIFICACAO_FISCAL")->SetAsFloat(79);
    EXPECT_EQ(FormaDifalLinha(TLinhaItem(&itens, &cab), 0), "S");
    EXPECT_EQ(contada->Contem(kExcecaoMaterial), 2u);
    itens.Cancel();
}

// A line that frees its DIFAL base keeps its own and pays 6 % of it; any other line's base is the
// goods value (1,000.00, 60.00 of DIFAL) whatever base it carried, so in a walk the base a first
// computation wrote asks nothing again, while each freed base is asked for by itself.
TEST_F(CustoLinha, OnlyAFreedDifalBaseIsAnInputOfTheLinesFigures) {
    struct Caso {
        int libera;
        double baseDaLinha, base, valor;
        size_t perguntas;
    };
    const Caso casos[] = {
        {1, 500.0, 500.0, 30.0, 1}, {1, 800.0, 800.0, 48.0, 1}, {1, 500.0, 500.0, 30.0, 0},
        {0, 500.0, 1000.0, 60.0, 1}, {0, 800.0, 1000.0, 60.0, 0}, {0, 1000.0, 1000.0, 60.0, 0},
    };
    TLeituraUnicaNota walk;
    itens.First();
    itens.Next();  // item 902, material 8: the supplier's single base
    for (const Caso& c : casos) {
        contada->textos.clear();
        itens.Edit();
        itens.FieldByName("LIBERA_BASE_DIF_ALIQUOTA")->SetAsInteger(c.libera);
        itens.FieldByName("BASE_DIFERENCIAL_ALIQUOTA")->SetAsFloat(c.baseDaLinha);
        CalculaDifalLinha(TLinhaItem(&itens, &cab), 0, false);
        EXPECT_NEAR(itens.FieldByName("BASE_DIFERENCIAL_ALIQUOTA")->AsFloat(), c.base, 1e-9) << c.libera << " " << c.baseDaLinha;
        EXPECT_NEAR(itens.FieldByName("VALOR_DIFERENCIAL_ALIQUOTA")->AsFloat(), c.valor, 1e-9) << c.libera << " " << c.baseDaLinha;
        EXPECT_EQ(contada->Contem(kDifal), c.perguntas) << c.libera << " " << c.baseDaLinha;
        itens.Cancel();
    }
}

// In a walk a line's DIFAL worked out again follows whatever of its inputs changed in between (the
// tax engine's new ICMS base, another rate, material or freed base, the monophasic flag), and
// gives the same figures when none did. Single base (the supplier's form for material 8): the
// base and the difference on it; double base (material 7's classification): the base grossed
// up by the 18 % internal rate after the 12 % origin ICMS, and its 18 % less that ICMS.
TEST_F(CustoLinha, ALinesDifalWorkedOutAgainInAWalkFollowWhatChanged) {
    struct Caso {
        const char* nome;
        std::function<void()> muda;
        bool monofasico;
        const char* forma;
        double base, valor;
    };
    auto poe = [&](const char* c, const Variant& v) { return [this, c, v] { itens.FieldByName(c)->SetValue(v); }; };
    const Caso casos[] = {
        {"nothing", [] {}, false, "S", 1000.00, 60.00},
        {"the ICMS base", poe("BASE_CALCULO_ICMS", 500.0), false, "S", 500.00, 30.00},
        {"the rate difference", poe("DIFERENCIAL_ALIQUOTA", 4.0), false, "S", 1000.00, 40.00},
        {"the material", poe("CODIGO_MATERIAL", 7), false, "D", 1073.17, 73.17},
        {"a freed base",
         [&] {
             poe("LIBERA_BASE_DIF_ALIQUOTA", 1)();
             poe("BASE_DIFERENCIAL_ALIQUOTA", 700.0)();
         },
         false, "S", 700.00, 42.00},
        // A monophasic line keeps the figures it has.
        {"the monophasic flag", poe("VALOR_DIFERENCIAL_ALIQUOTA", 0.0), true, "S", 1000.00, 0.00},
    };
    TLeituraUnicaNota walk;
    for (const Caso& c : casos) {
        itens.First();
        itens.Next();  // item 902, material 8
        itens.Edit();
        CalculaDifalLinha(TLinhaItem(&itens, &cab), 0, false);
        c.muda();
        CalculaDifalLinha(TLinhaItem(&itens, &cab), 0, c.monofasico);
        EXPECT_EQ(itens.FieldByName("FORMA_CALCULO_DIFAL")->AsString(), c.forma) << c.nome;
        EXPECT_NEAR(itens.FieldByName("BASE_DIFERENCIAL_ALIQUOTA")->AsFloat(), c.base, 1e-9) << c.nome;
        EXPECT_NEAR(itens.FieldByName("VALOR_DIFERENCIAL_ALIQUOTA")->AsFloat(), c.valor, 1e-9) << c.nome;
        itens.Cancel();
    }
}

// The stock quantity: 10 boxes of material 7 at 12 a box are 120; a unit without conversion
// gives 0. In a walk the invoice's stored items are converted in one statement, and a row whose
// inputs no stored item has is converted by itself.
TEST_F(CustoLinha, StockQuantitiesOfTheStoredItemsComeInOneStatementPerWalk) {
    erp.Insert("KODRU_MAT.CONVERSAO_UNIDADE", {{"CODIGO_MATERIAL", 7}, {"UNIDADE_MEDIDA_CONVERSAO", "CX"}, {"FATOR_CONVERSAO", 12}});
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET UNIDADE_ENTRADA = 'CX'");
    const char* const kConversao = "PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA";
    struct Caso {
        double material, quantidade;
        double esperado;
    };
    const std::vector<Caso> guardados = {{7, 10, 120}, {8, 10, 0}};
    for (const Caso& c : guardados) EXPECT_DOUBLE_EQ(QuantidadeConvertidaLinha(100, c.material, c.quantidade, Variant("CX")), c.esperado);
    EXPECT_EQ(contada->Contem(kConversao), 2u);

    contada->textos.clear();
    TLeituraUnicaNota walk;
    for (int vez = 0; vez < 2; ++vez) {
        for (const Caso& c : guardados)
            EXPECT_DOUBLE_EQ(QuantidadeConvertidaLinha(100, c.material, c.quantidade, Variant("CX")), c.esperado);
        TLeituraUnicaNota::Esquece();  // a written line or header leaves the conversions as they were
    }
    EXPECT_EQ(contada->Contem(kConversao), 1u);
    EXPECT_DOUBLE_EQ(QuantidadeConvertidaLinha(100, 7, 5, Variant("CX")), 60);  // a quantity no stored item has
    EXPECT_DOUBLE_EQ(QuantidadeConvertidaLinha(100, 7, 10, Variant("KG")), 0);  // nor this unit
    EXPECT_EQ(contada->Contem(kConversao), 3u);
}

// A walk reads the stock rows of all the invoice's items in one statement and answers only where
// exactly one row of the company's warehouse gives the flag; elsewhere, and outside a walk, the
// caller asks by itself.
TEST_F(CustoLinha, TheStockRowsOfTheInvoicesItemsComeInOneStatementPerWalk) {
    erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 2}, {"NOME", "Embalagens"}, {"CODIGO_EMPRESA", 1}});
    erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 5}, {"NOME", "Outra empresa"}, {"CODIGO_EMPRESA", 2}});
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET CODIGO_ALMOXARIFADO = 2");
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET CODIGO_ALMOXARIFADO = 5 WHERE SEQUENCIAL_ITEM_ENTRADA = 903");
    erp.Insert("KODRU_MAT.ESTOQUE", {{"CODIGO_MATERIAL", 7}, {"CODIGO_ALMOXARIFADO", 2}, {"CODIGO_EMPRESA", 1}, {"ATIVO", "S"}});
    erp.Insert("KODRU_MAT.ESTOQUE", {{"CODIGO_MATERIAL", 8}, {"CODIGO_ALMOXARIFADO", 2}, {"CODIGO_EMPRESA", 1}, {"ATIVO", "N"}});
    erp.Insert("KODRU_MAT.ESTOQUE", {{"CODIGO_MATERIAL", 8}, {"CODIGO_ALMOXARIFADO", 2}, {"CODIGO_EMPRESA", 1}, {"ATIVO", "S"}});
    erp.Insert("KODRU_MAT.ESTOQUE", {{"CODIGO_MATERIAL", 7}, {"CODIGO_ALMOXARIFADO", 5}, {"CODIGO_EMPRESA", 2}, {"ATIVO", "S"}});
    const char* const kEstoques = "GROUP BY E.CODIGO_MATERIAL, A.CODIGO_ALMOXARIFADO";
    EXPECT_FALSE(EstoqueUnicoNaNota(100, 1, 7, 2));  // no walk
    EXPECT_EQ(contada->Contem(kEstoques), 0u);

    TLeituraUnicaNota walk;
    for (int vez = 0; vez < 2; ++vez) {
        auto u = EstoqueUnicoNaNota(100, 1, 7, 2);
        ASSERT_TRUE(u);
        EXPECT_EQ(VarToStr(u->first), "Embalagens");
        EXPECT_EQ(VarToStr(u->second), "S");
        EXPECT_FALSE(EstoqueUnicoNaNota(100, 1, 8, 2));  // two stock rows: which one counts is the caller's to ask
        EXPECT_FALSE(EstoqueUnicoNaNota(100, 1, 7, 5));  // a warehouse of another company
        EXPECT_FALSE(EstoqueUnicoNaNota(100, 1, 9, 2));  // a material the invoice does not store
        TLeituraUnicaNota::Esquece();                     // nor do the walk's writes touch the stock rows
    }
    EXPECT_EQ(contada->Contem(kEstoques), 1u);
}

// The fields a post keeps by name read the row under the cursor, and only for the datasets
// they were found in.
TEST_F(CustoLinha, KeptFieldsFollowTheCurrentRowAndServeOnlyTheirOwnDataset) {
    TCamposLinha campos(&itens, &cab);
    itens.First();
    EXPECT_EQ(TLinhaItem(&itens, &cab, &campos).N("CODIGO_MATERIAL"), 7);
    itens.Next();
    EXPECT_EQ(TLinhaItem(&itens, &cab, &campos).N("CODIGO_MATERIAL"), 8);
    EXPECT_EQ(TLinhaItem(&itens, &cab, &campos).NC("TOTAL_PRODUTOS"), 3000);
    TQuery outro(nullptr);
    outro.DatabaseName = "Data_Base";
    outro.SQL.SetText("SELECT CODIGO_MATERIAL, 555 TOTAL_PRODUTOS FROM KODRU_MAT.MATERIAL WHERE CODIGO_MATERIAL = 7");
    outro.Open();
    EXPECT_EQ(TLinhaItem(&itens, &outro, &campos).NC("TOTAL_PRODUTOS"), 555);
    EXPECT_EQ(TLinhaItem(&outro, &cab, &campos).N("CODIGO_MATERIAL"), 7);
    outro.Close();
    // The next row finds the header's fields again: the header opened again in between is read
    // as it now is.
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET TOTAL_PRODUTOS = 4000 WHERE SEQUENCIAL_NOTA_ENTRADA = 100");
    cab.Close();
    cab.Open();
    campos.EsqueceCabecalho();
    itens.Next();
    EXPECT_EQ(TLinhaItem(&itens, &cab, &campos).NC("TOTAL_PRODUTOS"), 4000);
    EXPECT_EQ(TLinhaItem(&itens, &cab, &campos).N("CODIGO_MATERIAL"), 7);
}

// Kept fields are told apart by their whole names: columns of one length that begin and end
// alike, and a name that is another's beginning, each give their own value.
TEST_F(CustoLinha, KeptFieldsAreFoundByTheirWholeNames) {
    TQuery linha(nullptr);
    linha.DatabaseName = "Data_Base";
    linha.SQL.SetText("SELECT 1 VALOR_ICMS_DO_ITEM_NFE, 2 VALOR_ICMS_NO_ITEM_NFE, 3 VALOR_ICMS, 4 VALOR_ICMS_ST,"
                      " 5 VALOR_ICMS_ST_RETIDO, 6 ICMS FROM DUAL");
    linha.Open();
    TCamposLinha campos(&linha, &cab);
    const TLinhaItem l(&linha, &cab, &campos);
    for (int volta = 0; volta < 2; ++volta) {  // found, then kept
        EXPECT_EQ(l.N("VALOR_ICMS_DO_ITEM_NFE"), 1);
        EXPECT_EQ(l.N("VALOR_ICMS_NO_ITEM_NFE"), 2);
        EXPECT_EQ(l.N("VALOR_ICMS"), 3);
        EXPECT_EQ(l.N("VALOR_ICMS_ST"), 4);
        EXPECT_EQ(l.N("VALOR_ICMS_ST_RETIDO"), 5);
        EXPECT_EQ(l.N("ICMS"), 6);
        EXPECT_EQ(l.Campo("VALOR_ICMS_DA_ITEM_NFE"), nullptr);
        EXPECT_EQ(l.Campo(""), nullptr);
    }
    linha.Close();
}

// A row's value is written only when its text differs: the same figure or text (a figure given
// as its text too) or an empty value over an empty one leaves the field untouched; any other
// value is written, an empty text over an empty field as well; a row not in edit is never written.
TEST_F(CustoLinha, DefineWritesOnlyAValueThatDiffers) {
    itens.First();
    itens.Edit();
    const TLinhaItem l(&itens, &cab);
    int escritas = 0;
    for (const char* c : {"VALOR_MERCADORIA", "CODIGO_SITUACAO_TRIBUTARIA", "FORMA_CALCULO_DIFAL"})
        itens.FieldByName(c)->OnChange = [&](TField*) { ++escritas; };
    itens.FieldByName("FORMA_CALCULO_DIFAL")->Clear();
    struct Caso {
        const char* campo;
        Variant valor;
        int escritas;
    };
    for (const Caso& c : {Caso{"VALOR_MERCADORIA", Variant(1000.0), 0}, Caso{"VALOR_MERCADORIA", Variant(1000.5), 1},
                          Caso{"VALOR_MERCADORIA", Variant(1000.5), 0}, Caso{"VALOR_MERCADORIA", Variant("1000,5"), 0},
                          Caso{"VALOR_MERCADORIA", Variant(0.0), 1}, Caso{"VALOR_MERCADORIA", Variant(-0.0), 0},
                          // A figure's text shows 15 digits: only a change within them is written.
                          Caso{"VALOR_MERCADORIA", Variant(0.3), 1}, Caso{"VALOR_MERCADORIA", Variant(0.1 + 0.2), 0},
                          Caso{"VALOR_MERCADORIA", Variant(0.300000000000001), 1}, Caso{"VALOR_MERCADORIA", Variant(1000.5), 1},
                          Caso{"VALOR_MERCADORIA", Variant(1000.5000000000001), 0},
                          Caso{"VALOR_MERCADORIA", Variant(1000.50000000001), 1},
                          Caso{"CODIGO_SITUACAO_TRIBUTARIA", Variant("000"), 0}, Caso{"CODIGO_SITUACAO_TRIBUTARIA", Variant("020"), 1},
                          Caso{"FORMA_CALCULO_DIFAL", Variant::Null(), 0}, Caso{"FORMA_CALCULO_DIFAL", Variant(""), 1},
                          Caso{"FORMA_CALCULO_DIFAL", Variant("D"), 1}, Caso{"FORMA_CALCULO_DIFAL", Variant("D"), 0}}) {
        escritas = 0;
        l.Define(c.campo, c.valor);
        EXPECT_EQ(escritas, c.escritas) << c.campo << " " << VarToStr(c.valor);
        EXPECT_EQ(VarToStr(itens.FieldByName(c.campo)->Value()), VarToStr(c.valor.IsNullOrEmpty() ? Variant("") : c.valor))
            << c.campo;
    }
    itens.Cancel();
    escritas = 0;
    l.Define("VALOR_MERCADORIA", Variant(5.0));
    EXPECT_EQ(escritas, 0);
    for (const char* c : {"VALOR_MERCADORIA", "CODIGO_SITUACAO_TRIBUTARIA", "FORMA_CALCULO_DIFAL"}) itens.FieldByName(c)->OnChange = nullptr;
}

// The invoice's other lines as the tax situation sees them: how many, what discount and expenses
// they carry, and whether this line has the greatest total. In a walk the lines are counted
// once; only when another line carries a discount or expenses are they added up per line.
TEST_F(CustoLinha, TheOtherLinesAreCountedOncePerWalkAndAddedUpOnlyWhenTheyCarryValues) {
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET VALOR_TOTAL = DECODE(SEQUENCIAL_ITEM_ENTRADA, 901, 100, 902, 300, 200)");
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET DESPESAS_ACESSORIAS = 12.5 WHERE SEQUENCIAL_ITEM_ENTRADA = 903");
    itens.Close();
    itens.Open();
    const char* kSomas = "sequencial_item_entrada <> :item";
    struct Esperado {
        bool maior;
        double despesas;
    };
    // 903's expenses are the others' for 901 and 902; 903 itself sees none.
    Esperado esperado[] = {{false, 12.5}, {true, 12.5}, {false, 0}};
    auto confere = [&] {
        int i = 0;
        for (itens.First(); !itens.Eof(); itens.Next(), ++i) {
            itens.Edit();
            TRateioNota r = OutrasLinhasNota(TLinhaItem(&itens, &cab));
            itens.Cancel();
            EXPECT_TRUE(r.temOutras) << i;
            EXPECT_EQ(r.maiorLinha, esperado[i].maior) << i;
            EXPECT_DOUBLE_EQ(r.despesasOutras, esperado[i].despesas) << i;
            EXPECT_DOUBLE_EQ(r.descontoOutras, 0) << i;
        }
    };
    contada->textos.clear();
    confere();
    EXPECT_EQ(contada->Contem(kSomas), 3u);  // outside a walk each line adds them up
    contada->textos.clear();
    {
        TLeituraUnicaNota walk;
        confere();
        EXPECT_EQ(contada->Contem(kSomas), 2u);  // not for 903, whose others carry nothing
        EXPECT_EQ(contada->Contem("NVL(despesas_acessorias, 0) <> 0"), 1u);
        // Without expenses on any line nothing is added up; the walk forgets after a write.
        erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET DESPESAS_ACESSORIAS = 0");
        TLeituraUnicaNota::Esquece();
        itens.Close();
        itens.Open();
        contada->textos.clear();
        for (auto& e : esperado) e.despesas = 0;
        confere();
        EXPECT_EQ(contada->Contem(kSomas), 0u);
        EXPECT_EQ(contada->Contem("NVL(despesas_acessorias, 0) <> 0"), 1u);
    }
}

// The tax situation engine over the walk's kept fields reads and writes each row as it does by
// name: the same columns come out of every item, each from its own figures.
TEST_F(CustoLinha, TheEngineOverKeptFieldsWritesEachRowAsByName) {
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"CODIGO_TIPO_TRIBUTACAO", 1}});
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = DECODE(SEQUENCIAL_ITEM_ENTRADA, 901, 1000, 902, 250, 80),"
             " BASE_CALCULO_ICMS = 0");
    itens.Close();
    itens.Open();
    auto linhas = [&](bool mantidos) {
        std::vector<std::vector<std::string>> r;
        TLeituraUnicaNota walk;
        TCamposLinha campos(&itens, &cab);
        for (itens.First(); !itens.Eof(); itens.Next()) {
            itens.Edit();
            TPostagemLinha p;
            CustoESituacaoLinha(mantidos ? TLinhaItem(&itens, &cab, &campos) : TLinhaItem(&itens, &cab), p);
            std::vector<std::string> v;
            for (int i = 0; i < itens.Fields.Count(); ++i) v.push_back(itens.Fields[i]->AsString());
            r.push_back(v);
            itens.Cancel();
        }
        return r;
    };
    const auto porNome = linhas(false), mantidos = linhas(true);
    ASSERT_EQ(porNome.size(), 3u);
    EXPECT_EQ(mantidos, porNome);
    // A taxed line's ICMS base is its goods value, each row its own.
    const auto base = static_cast<size_t>(itens.FieldByName("BASE_CALCULO_ICMS")->Index());
    EXPECT_EQ(mantidos[0][base], "1000");
    EXPECT_EQ(mantidos[1][base], "250");
    EXPECT_EQ(mantidos[2][base], "80");
}

}  // namespace

namespace {

// The item's CFOP must be one of entry. Its catalogue row is read once in a run, for the check and
// for what the item's tax situation reads of it, and again once the run writes it.
class CfopDaLinha : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<SessaoContada> contada;
    TDatabase db;

    void SetUp() override {
        UiTest::SetUp();
        session = erp.ConnectPrepared(1);
        contada = std::make_unique<SessaoContada>(*session);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(contada.get());
        erp.Insert("KODRU_MAT.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", "1102"}, {"OPERACAO", "E"}, {"TIPO_NATUREZA", "CO"}});
        erp.Insert("KODRU_MAT.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", "5102"}, {"OPERACAO", "S"}, {"TIPO_NATUREZA", "VE"}});
    }
    size_t Leituras() const { return contada->Contem("NATUREZA_OPERACAO") + contada->Contem("natureza_operacao"); }
};

TEST_F(CfopDaLinha, OnlyAnEntryCfopPassesAndItsRowIsReadOnceInARunUntilTheRunWritesIt) {
    const struct {
        double cfop;
        const char* mensagem;  // none: accepted
    } casos[] = {{1102, nullptr},
                 {5102, "O CFOP informado não é de Entrada! Por favor, verifique! "},
                 {9999, "É necessário informar um CFOP válido! Por favor verifique!"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cfop);
        if (c.mensagem) ui.ExpectMessage(c.mensagem).Type(mtError);
        EXPECT_EQ(ValidaCFOPEntrada(c.cfop), c.mensagem == nullptr);
    }
    TLeituraUnicaCatalogos run;
    contada->textos.clear();
    {
        // The closing's walk: item after item of the same CFOP, then one of another.
        TLeituraUnicaNota walk;
        for (int item = 0; item < 3; ++item) EXPECT_TRUE(ValidaCFOPEntrada(1102));
        ui.ExpectMessage("O CFOP informado não é de Entrada! Por favor, verifique! ").Type(mtError);
        EXPECT_FALSE(ValidaCFOPEntrada(5102));
    }
    EXPECT_TRUE(ValidaCFOPEntrada(1102));
    EXPECT_EQ(VarToStr(BuscaValor("kodru_mat.natureza_operacao", "tipo_natureza", "codigo_natureza_operacao", "", Variant(1102.0))),
              "CO");
    EXPECT_EQ(Leituras(), 2u);
    TQuery escrita;
    escrita.DatabaseName = "Data_Base";
    escrita.SQL.SetText("UPDATE KODRU_MAT.NATUREZA_OPERACAO SET OPERACAO = 'S' WHERE CODIGO_NATUREZA_OPERACAO = '1102'");
    escrita.ExecSQL();
    ui.ExpectMessage("O CFOP informado não é de Entrada! Por favor, verifique! ").Type(mtError);
    EXPECT_FALSE(ValidaCFOPEntrada(1102));
    EXPECT_EQ(Leituras(), 4u);  // the write, and the row read again
}

}  // namespace
