// The fiscal helpers: the access-key check, an inbound item's ICMS (shares, branches, the
// Paraguay mode, the remainder settlement), the deferral edit, and the look-ups with their
// statements and binds.

#include "src/core/U_KODRU_Fiscal.h"

#include <gtest/gtest.h>

#include "platform/data/DBTables.h"
#include "platform/data/MemTable.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/Rotinas.h"
#include "tests/platform/data/FakeSession.h"

using vs::data::DbType;
using vs::test::Col;
using vs::test::FakeSession;

namespace {

// ---------------------------------------------------------------- access key

// A key of the published layout with its check digit.
std::string Chave(const std::string& uf, const std::string& aamm, const std::string& cnpj, const std::string& modelo,
                  const std::string& serie, const std::string& numero) {
    // The parts must add up to 43 digits: 2 + 4 + 14 + 2 + 3 + 9 make 34, then one fixed digit and
    // eight more. Callers therefore pass the series and the number already padded with zeros, as
    // in "012" and "000000780".
    std::string k = uf + aamm + cnpj + modelo + serie + numero + "1" + "26730161";
    // The check digit is computed over the 43 digits before it, so a key built here fails only on
    // the part a case changes on purpose.
    return k + Modulo11(k, 9, false);
}

// A mismatch message is this heading, one indented line for each wrong part, and the closing
// sentence. The length and check digit messages stand alone, without either of them.
const char* const kCabecalho = "Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n";
const char* const kFecho = "Por Favor Corrija a Informação e Tente Novamente!";

// Length and check digit come first, and a failure there ends the check with its own message. Only
// a well-formed key is compared part by part with the typed invoice, and then every differing part
// is listed, not just the first.
TEST(ValidaChaveAcesso, ReportsEachWrongPartInItsOrder) {
    const std::string boa = Chave("52", "0604", "33009911002506", "55", "012", "000000780");
    struct Caso {
        const char* oque;
        std::string chave;
        std::string cnpj;
        std::string alternativo;
        std::string esperado;  // "" = the key matches
    };
    const std::string mes = std::string(kCabecalho) + "   Mês Inválido\r\n" + kFecho;
    const std::string doc = std::string(kCabecalho) + "   CNPJ/CPF inválido\r\n" + kFecho;
    // Some cases fix less obvious rules. An empty CNPJ skips the comparison with the invoice, yet
    // a 45-digit key is still refused. A CPF of 11 digits matches its form padded with three zeros
    // on the left. With series 890 the differing issuer is not reported, only the series. The
    // wrong check digit is made by adding one to the right digit, with 9 going to 0.
    const std::vector<Caso> casos = {
        {"matching", boa, "33009911002506", "", ""},
        {"the published example", "52060433009911002506550120000007800267301615", "33009911002506", "", ""},
        {"43 digits", boa.substr(0, 43), "33009911002506", "", "Chave de Acesso deve possuir 44 dígitos\r\n"},
        {"45 digits", boa + "1", "", "", "Chave de Acesso deve possuir 44 dígitos\r\n"},
        {"wrong check digit", boa.substr(0, 43) + (boa[43] == '9' ? "0" : std::string(1, char(boa[43] + 1))),
         "33009911002506", "", "Chave de Acesso Inválida!\r\n"},
        {"a letter in the key", "52060433009911002506550120000007800267301A15", "33009911002506", "",
         "Chave de Acesso Inválida!\r\n"},
        {"other month", Chave("52", "0605", "33009911002506", "55", "012", "000000780"), "33009911002506", "", mes},
        {"no CNPJ typed: only the key", Chave("35", "0101", "11111111000191", "57", "001", "000000001"), "", "", ""},
        {"other issuer, no alternative", Chave("52", "0604", "11111111000191", "55", "012", "000000780"),
         "33009911002506", "", doc},
        {"other issuer, the alternative matches", Chave("52", "0604", "11111111000191", "55", "012", "000000780"),
         "33009911002506", "11111111000191", ""},
        {"other issuer, the alternative differs too", Chave("52", "0604", "11111111000191", "55", "012", "000000780"),
         "33009911002506", "22222222000191", doc},
        {"a producer's series 890", Chave("52", "0604", "00012345678901", "55", "890", "000000780"), "33009911002506",
         "", std::string(kCabecalho) + "   Série inválida\r\n" + kFecho},
        {"a CPF padded to 14", Chave("52", "0604", "00012345678901", "55", "012", "000000780"), "12345678901", "", ""},
        {"everything wrong", Chave("35", "0705", "11111111000191", "57", "001", "000000001"), "33009911002506", "",
         std::string(kCabecalho) +
             "   Estado inválido\r\n   Mês Inválido\r\n   Ano Inválido\r\n   CNPJ/CPF inválido\r\n"
             "   Modelo inválido\r\n   Série inválida\r\n   Número inválido\r\n" +
             kFecho},
    };
    for (const Caso& c : casos) {
        // The text left in m shows that the result is replaced even when the key matches, where ""
        // is expected.
        std::string m = "anterior";
        // The typed invoice is the same for each case: state 52, April 2006 (the "0604" of the
        // key), model 55, series 12 and number 780. Series and number are passed as numbers, so
        // the key's leading zeros must not count as a difference.
        ValidaChaveAcesso(c.chave, 52, c.cnpj, EncodeDate(2006, 4, 20), 55, 12, 780, c.alternativo, m);
        EXPECT_EQ(m, c.esperado) << c.oque;
    }
}

// ---------------------------------------------------------------- item ICMS

class Banco : public vs::ui::UiTest {
protected:
    // Declared before db because db keeps a pointer to it: members are destroyed in reverse order,
    // so the session outlives the database.
    FakeSession session;
    TDatabase db;
    void SetUp() override {
        vs::ui::UiTest::SetUp();
        db.SetDatabaseName("Data_Base");
        db.SetHandle(&session);
    }
    // New answers go to the front, so that a later answer for the same key wins over an earlier
    // one. The Paraguay test depends on this when it answers codigo_indice again for each case.
    void Answer(const std::string& key, std::vector<vs::data::ColumnInfo> cols, std::vector<std::vector<Variant>> rows) {
        session.results.insert(session.results.begin(), {key, {std::move(cols), std::move(rows)}});
    }
    // Counts the statements run so far whose text contains the part, adding each comparison as 0
    // or 1. The match is case-sensitive, so the part must be spelled as in the statement.
    int Queries(const std::string& part) {
        int n = 0;
        for (const auto& c : session.calls) n += c.sql.find(part) != std::string::npos;
        return n;
    }
    // Gives the first matching call, or nullptr when there is none. The pointer leads into
    // session.calls and is stale once that list is cleared.
    const vs::test::FakeCall* Call(const std::string& part) {
        for (const auto& c : session.calls)
            if (c.sql.find(part) != std::string::npos) return &c;
        return nullptr;
    }
};

// The defaults describe an item worth 1000 on an invoice of 3000, so it takes a third of whatever
// is shared out. The three results start at -1, a value no calculation here gives, which tells
// "not written" from "written as zero".
struct Item {
    double aliquota = 12, reducao = 0, base = 0;
    double descontosNota = 0, mercadoria = 1000, totalNota = 3000, despesasNota = 0, frete = 0, ipi = 0;
    int tipo = 1, rateia = 0;
    double descontoNota = -1, despesas = -1, icms = -1;
    int atualiza = 1, calcula = 1;
    int naoConsidera = 0, cst090 = 0;
    double diferido = 0, descontoItem = 0;
    int modalidade = 0;
    double pauta = 0;

    // The fields are passed directly, so the call changes them in place: afterwards aliquota,
    // reducao and base hold results and no longer the inputs. 55 is the invoice's key and 7 the
    // item's key, as the binds checked further down confirm.
    Item& Run() {
        CalculaImpostosItem(aliquota, reducao, base, descontosNota, mercadoria, totalNota, despesasNota, frete, ipi, tipo,
                            rateia, descontoNota, despesas, icms, atualiza, calcula, 55, 7, naoConsidera, cst090, diferido,
                            descontoItem, modalidade, pauta);
        return *this;
    }
};

TEST_F(Banco, CalculaImpostosItemByBranch) {
    struct Caso {
        const char* oque;
        // Changes only what the case is about; the remaining fields keep the defaults of Item.
        std::function<void(Item&)> prepara;
        double aliquota, reducao, base, icms, descontoNota, despesas;
    };
    // A discount of 10 gives 10 * 1000 / 3000 = 3.33, a base of 996.67 and ICMS of 119.60 at 12%.
    // Expenses of 30 give 10, and with freight 5 and IPI 50 the base is 1065. A line discount of
    // 200 is added back to the value: 30 * 1200 / 3000 = 12, and 1200 - 12 = 1188. In the CST 090
    // case 12% of 500 is 60, of which half is deferred. Both half-cent cases reach 0.125 and must
    // give 0.12, not 0.13.
    const std::vector<Caso> casos = {
        {"taxed, its share of the discount", [](Item& i) { i.descontosNota = 10; }, 12, 0, 996.67, 119.60, 3.33, 0},
        {"the discount left out of the base", [](Item& i) { i.descontosNota = 10; i.naoConsidera = 1; }, 12, 0, 1000, 120,
         3.33, 0},
        {"expenses, freight and IPI into the base",
         [](Item& i) { i.despesasNota = 30; i.frete = 5; i.ipi = 50; }, 12, 0, 1065, 127.80, 0, 10},
        {"reduction of the base", [](Item& i) { i.reducao = 10; }, 12, 10, 900, 108, 0, 0},
        {"the line's own discount counts in its value", [](Item& i) { i.descontoItem = 200; i.descontosNota = 30; }, 12, 0,
         1188, 142.56, 12, 0},
        {"price list for modality 1", [](Item& i) { i.modalidade = 1; i.pauta = 1500; }, 12, 0, 1500, 180, 0, 0},
        {"price list ignored without modality 1", [](Item& i) { i.pauta = 1500; }, 12, 0, 1000, 120, 0, 0},
        {"deferred half", [](Item& i) { i.diferido = 50; }, 12, 0, 1000, 60, 0, 0},
        {"a base given is kept", [](Item& i) { i.base = 800; i.atualiza = 0; }, 12, 0, 800, 96, 0, 0},
        {"no value asked", [](Item& i) { i.calcula = 0; }, 12, 0, 1000, -1, 0, 0},
        {"nothing to tax", [](Item& i) { i.mercadoria = 0; }, 12, 0, 0, 0, 0, 0},
        {"untaxed: rate and reduction go",
         [](Item& i) { i.tipo = 2; i.reducao = 10; i.descontosNota = 10; }, 0, 0, 996.67, 0, 3.33, 0},
        {"CST 090: the base stays, the value deferred",
         [](Item& i) { i.tipo = 2; i.cst090 = 1; i.base = 500; i.diferido = 50; }, 12, 0, 500, 30, 0, 0},
        {"a special flag other than 0 and 1 taxes", [](Item& i) { i.tipo = 2; i.cst090 = 2; }, 12, 0, 1000, 120, 0, 0},
        {"half a cent goes to the even cent", [](Item& i) { i.mercadoria = 0.5; i.aliquota = 25; }, 25, 0, 0.5, 0.12, 0, 0},
        {"a share of half a cent too", [](Item& i) { i.totalNota = 8000; i.descontosNota = 1; i.naoConsidera = 1; }, 12, 0,
         1000, 120, 0.12, 0},
        {"an invoice without a total shares nothing", [](Item& i) { i.totalNota = 0; i.descontosNota = 10; i.despesasNota = 5; },
         12, 0, 1000, 120, 0, 0},
    };
    for (const Caso& c : casos) {
        // A fresh item for each case, because Run overwrites its inputs.
        Item i;
        c.prepara(i);
        i.Run();
        EXPECT_DOUBLE_EQ(i.aliquota, c.aliquota) << c.oque;
        EXPECT_DOUBLE_EQ(i.reducao, c.reducao) << c.oque;
        // The tolerance is far below a cent, so an amount that was not rounded, such as 119.6004
        // for 119.60, fails the case.
        EXPECT_NEAR(i.base, c.base, 1e-9) << c.oque;
        EXPECT_NEAR(i.icms, c.icms, 1e-9) << c.oque;
        EXPECT_NEAR(i.descontoNota, c.descontoNota, 1e-9) << c.oque;
        EXPECT_NEAR(i.despesas, c.despesas, 1e-9) << c.oque;
    }
    EXPECT_EQ(Queries("item_entrada"), 0);  // no settlement without RateiaDiferenca
}

TEST_F(Banco, CalculaImpostosItemInTheParaguayMode) {
    // The company's country puts the calculation into this mode. The national currency is 1, and
    // each case then says whether the invoice is in that currency.
    Answer("codigo_pais_empresa", {Col("CODIGO_PAIS_EMPRESA", DbType::Float)}, {{5860}});
    Answer("moeda_nacional", {Col("MOEDA_NACIONAL", DbType::Float)}, {{1}});
    struct Caso {
        double moeda, preco, aliquota, base, icms;
    };
    // Here the tax is contained in the price: 1100 at 10% is 1100 / 1.1 = 1000 plus 100. In the
    // national currency amounts have no cents, so 1000.4 gives 909.4545, rounded to 909, with a
    // tax of 91. In currency 2 the cents stay: 1000.5 gives 909.55 and 90.95. At rate 0 the whole
    // price is the base.
    for (const Caso& c : {Caso{1, 1100, 10, 1000, 100}, Caso{1, 1000.4, 10, 909, 91}, Caso{2, 1000.5, 10, 909.55, 90.95},
                          Caso{1, 1100, 0, 1100, 0}}) {
        Answer("codigo_indice", {Col("CODIGO_INDICE", DbType::Float)}, {{c.moeda}});
        Item i;
        i.mercadoria = c.preco;
        i.aliquota = c.aliquota;
        i.Run();
        EXPECT_NEAR(i.base, c.base, 1e-9) << c.preco;
        EXPECT_NEAR(i.icms, c.icms, 1e-9) << c.preco;
    }
    EXPECT_EQ(Call("codigo_indice")->Bind("1").AsString(), "55");  // the invoice's key
}

// Shares rounded one by one may not add up to the invoice's total. With RateiaDiferenca set, the
// missing cents go to the item with the largest value, and only when that is the item being
// calculated.
TEST_F(Banco, CalculaImpostosItemSettlesTheRemainderOnTheLargestItem) {
    struct Caso {
        const char* oque;
        double outrosDescontos, outrasDespesas, itens, maior;
        double descontoNota, despesas;
    };
    // This item's own shares are 3.33 of the discount of 10 and 10 of the expenses of 30. With
    // 6.66 and 19.99 on the other items the sums are 9.99 and 29.99, so a cent is missing from
    // each, and item 7 takes them: 3.34 and 10.01. If item 8 is the largest, item 7 stays as it
    // is. With no other item nothing is settled, although 6.67 of the discount is still open.
    const Caso casos[] = {
        {"this item is the largest", 6.66, 19.99, 2, 7, 3.34, 10.01},
        {"another item is the largest", 6.66, 19.99, 2, 8, 3.33, 10},
        {"no difference", 6.67, 20, 2, 7, 3.33, 10},
        {"no other item", 0, 0, 0, 7, 3.33, 10},
    };
    for (const Caso& c : casos) {
        // Both lists are emptied so that the binds checked below belong to this case's query and
        // not to an earlier one.
        session.results.clear();
        session.calls.clear();
        Answer("count(*) itens", {Col("DESCONTO_NOTA", DbType::Float), Col("DESPESAS_ACESSORIAS", DbType::Float),
                                  Col("ITENS", DbType::Float)},
               {{c.outrosDescontos, c.outrasDespesas, c.itens}});
        // The rows stand for a descending order by value, so the first is the largest item. The
        // second row shows that only the first is used.
        Answer("order by ie.valor_total desc", {Col("SEQUENCIAL_ITEM_ENTRADA", DbType::Float)}, {{c.maior}, {1}});
        Item i;
        i.descontosNota = 10;
        i.despesasNota = 30;
        i.rateia = 1;
        i.Run();
        EXPECT_NEAR(i.descontoNota, c.descontoNota, 1e-9) << c.oque;
        EXPECT_NEAR(i.despesas, c.despesas, 1e-9) << c.oque;
        const auto* soma = Call("count(*) itens");
        ASSERT_TRUE(soma);
        // The item's key is bound along with the invoice's, so the sums can be told apart from
        // this item's own share.
        EXPECT_EQ(soma->Bind("sequencial_nota_entrada").AsFloat(), 55);
        EXPECT_EQ(soma->Bind("sequencial_item_entrada").AsFloat(), 7);
    }
    // Nothing to share: no query.
    session.calls.clear();
    // The flag alone is not enough: without a discount or expenses on the invoice there is no
    // remainder to look for.
    Item semRateio;
    semRateio.rateia = 1;
    semRateio.Run();
    EXPECT_EQ(Queries("item_entrada"), 0);
}

// ---------------------------------------------------------------- deferral edit

TEST_F(Banco, HabilitaCampoDiferimento) {
    TRxMemoryData t;
    t.FieldDefs.Add("ICMS_DIFERIDO", ftFloat);
    t.Open();
    t.AppendRecord({40});
    TDataSource ds;
    ds.SetDataSet(&t);
    auto* edit = Create<TDBEdit>(nullptr);
    // The edit is created without an owner, so the guard has to free it. Being declared last it
    // goes first, while the data source and the table it is bound to still exist.
    std::unique_ptr<TDBEdit, TComponentFree> guard(edit);
    edit->SetDataSource(&ds);
    edit->SetDataField("ICMS_DIFERIDO");

    struct Caso {
        const char* oque;
        std::string cst;
        // 1 and 0 are the caller's own decision; -1 leaves it to the flag of the tax situation.
        int diferimento;
        std::vector<std::vector<Variant>> linhas;  // the CST's row
        bool habilitado;
        double valor;
    };
    // The caller's 0 wins over a row that says 1. When the table decides, a missing row, a null
    // flag and an empty code all count as not deferred. Locking the field also sets its value to
    // 0, while an enabled field keeps its 40.
    const std::vector<Caso> casos = {
        {"deferred by the caller", "", 1, {}, true, 40},
        {"not deferred by the caller", "051", 0, {{1}}, false, 0},
        {"the CST's flag", "051", -1, {{1}}, true, 40},
        {"the CST's flag off", "051", -1, {{0}}, false, 0},
        {"a CST without a row", "999", -1, {}, false, 0},
        {"a CST without the flag", "051", -1, {{Variant::Null()}}, false, 0},
        {"no CST", "", -1, {{1}}, false, 0},
    };
    for (const Caso& c : casos) {
        session.results.clear();
        session.calls.clear();
        Answer("SITUACAO_TRIBUTARIA", {Col("DIFERIMENTO", DbType::Float)}, c.linhas);
        // The table has to be in edit mode here, since only then is the value cleared; the last
        // part of the test shows the other state.
        t.Edit();
        t.FieldByName("ICMS_DIFERIDO")->SetAsFloat(40);
        ASSERT_NO_THROW(HabilitaCampoDiferimento(c.cst, edit, c.diferimento)) << c.oque;
        EXPECT_EQ(edit->Enabled(), c.habilitado) << c.oque;
        EXPECT_EQ(edit->Color(), c.habilitado ? clWhite : clMenu) << c.oque;
        EXPECT_EQ(t.FieldByName("ICMS_DIFERIDO")->AsFloat(), c.valor) << c.oque;
        // The table is read only when the caller leaves the decision open and there is a code to
        // look up, and then just once.
        EXPECT_EQ(Queries("SITUACAO_TRIBUTARIA"), c.diferimento == -1 && !c.cst.empty() ? 1 : 0) << c.oque;
        // Leaves edit mode so that the next case starts from a stored record.
        t.Post();
    }
    // Browsing: the edit is locked, the stored value is left alone.
    t.Edit();
    t.FieldByName("ICMS_DIFERIDO")->SetAsFloat(40);
    t.Post();
    // The same arguments would clear the value during an edit. After Post the record is only being
    // browsed, so the edit is locked but the 40 stays.
    HabilitaCampoDiferimento("", edit, 0);
    EXPECT_FALSE(edit->Enabled());
    EXPECT_EQ(t.FieldByName("ICMS_DIFERIDO")->AsFloat(), 40);
}

// ---------------------------------------------------------------- look-ups

TEST_F(Banco, OperacaoSTDiefTakesOnlyAListOfCodes) {
    Answer("natureza_operacao", {Col("OPERACAO_ST_DIEF", DbType::String)}, {{"D1"}});
    // The tax value 0 makes the decode in the statement pick the operation meant for no tax value;
    // any other value picks the regular one.
    EXPECT_EQ(OperacaoSTDief("'DE','FE'", 0, 1102).AsString(), "D1");
    const auto& c = session.calls.back();
    // The whole text is compared because the list of codes becomes part of the statement, while
    // the value and the operation code remain binds.
    EXPECT_EQ(c.sql,
              " SELECT decode(:p_valorImposto, 0, o.operacao_st_dief_sem, o.operacao_st_dief) operacao_st_dief FROM "
              "kodru_mat.natureza_operacao o WHERE o.tipo_natureza in ('DE','FE')\r\n AND o.codigo_natureza_operacao = "
              ":p_codigo_natureza\r\n");
    EXPECT_EQ(c.Bind("p_valorImposto").AsFloat(), 0);
    EXPECT_EQ(c.Bind("p_codigo_natureza").AsFloat(), 1102);
    // Since the list goes into the statement as text, only quoted codes separated by commas are
    // accepted. An unquoted code, an empty list and a trailing comma are refused as well, and the
    // error comes before any statement is run.
    for (const char* ruim : {"'DE') or (1=1", "'DE' --", "DE", "", "'DE',", "'DE'; delete from x"}) {
        session.calls.clear();
        EXPECT_THROW(OperacaoSTDief(ruim, 1, 1102), EDatabaseError) << ruim;
        EXPECT_TRUE(session.calls.empty()) << ruim;
    }
    session.results.clear();
    // Blanks around the list are allowed, and an operation that is not found gives a null value
    // instead of an error.
    EXPECT_TRUE(OperacaoSTDief(" 'DE' ", 5, 1102).IsNull());
}

TEST_F(Banco, SituacaoTributariaMonofasica) {
    struct Caso {
        const char* cst;
        bool linha, esperado;
    };
    // Two conditions must hold: the digits after the first are 61, 02, 53 or 15, and the row's
    // flag is set. "260" fails in spite of the flag, "15" fails because it lacks the leading
    // digit, and "261" fails when there is no row.
    for (const Caso& c : {Caso{"261", true, true}, Caso{"002", true, true}, Caso{"153", true, true}, Caso{"215", true, true},
                          Caso{"260", true, false}, Caso{"15", true, false}, Caso{"261", false, false}}) {
        session.results.clear();
        Answer("situacao_tributaria", {Col("TRIBUTACAO_MONOFASICA", DbType::Float)},
               c.linha ? std::vector<std::vector<Variant>>{{1}} : std::vector<std::vector<Variant>>{});
        EXPECT_EQ(SituacaoTributariaMonofasica(c.cst), c.esperado) << c.cst;
        // The bind is checked for the refused codes too, so the query runs even for "260" and
        // "15".
        EXPECT_EQ(session.calls.back().Bind("codigo_situacao_tributaria").AsString(), c.cst);
    }
}

// Without an answer in the session each look-up has to give its neutral value, 0 or an empty text,
// and not an error. The same calls are then repeated with rows.
TEST_F(Banco, LookUpsBindTheirValuesAndDefaultWithoutRow) {
    EXPECT_EQ(ProdutoTributacaoMonofasica("E", 31), 0);
    EXPECT_EQ(session.calls.back().Bind("tipo").AsString(), "E");
    EXPECT_EQ(session.calls.back().Bind("sequencial_produto").AsFloat(), 31);
    EXPECT_EQ(UnidadeTributavel(31), "");
    EXPECT_EQ(LiberaVencimentoPagar(1, 2, "NF-10/1", "FISCAL", EncodeDate(2024, 4, 1)), 0);
    EXPECT_EQ(session.calls.back().Bind("numero_titulo").AsString(), "NF-10/1");
    EXPECT_EQ(session.calls.back().Bind("data_vencimento").AsDateTime(), EncodeDate(2024, 4, 1));
    // Starting at 9 shows that both figures are set to 0 when no row is found, so a caller never
    // keeps those of an earlier product.
    double adrem = 9, indice = 9;
    DadosCombustivelMonofasico(adrem, indice, EncodeDate(2024, 3, 15), 44);
    EXPECT_EQ(adrem, 0);
    EXPECT_EQ(indice, 0);

    Answer("produto_tributacao_monofasica", {Col("X", DbType::Float)}, {{2}});
    Answer("unidade_tributavel", {Col("UNIDADE_TRIBUTAVEL", DbType::String)}, {{"L"}});
    Answer("LiberacaoVencimentoPagar", {Col("LIBERACAO", DbType::Float)}, {{1}});
    Answer("combustiveis_trib_monofasic", {Col("ADREM_ICMS", DbType::Float), Col("INDICE_MISTURA", DbType::Float)},
           {{1.2571, 0.27}});
    EXPECT_EQ(ProdutoTributacaoMonofasica("E", 31), 2);
    EXPECT_EQ(UnidadeTributavel(31), "L");
    EXPECT_EQ(LiberaVencimentoPagar(1, 2, "NF-10/1", "FISCAL", EncodeDate(2024, 4, 1)), 1);
    DadosCombustivelMonofasico(adrem, indice, EncodeDate(2024, 3, 15), 44);
    EXPECT_DOUBLE_EQ(adrem, 1.2571);
    EXPECT_DOUBLE_EQ(indice, 0.27);
    // Both figures come from the fuel's row, not from the product.
    EXPECT_NE(session.calls.back().sql.find("select c.adrem_icms, c.indice_mistura"), std::string::npos);
    EXPECT_EQ(session.calls.back().Bind("codigo_material").AsFloat(), 44);
    EXPECT_EQ(session.calls.back().Bind("data_entrada").AsDateTime(), EncodeDate(2024, 3, 15));
}

TEST_F(Banco, BoletoHomologadoWarnsOnlyWhenAsked) {
    // No row means not homologated, and with the flag off the answer comes back without a warning.
    EXPECT_FALSE(BoletoHomologado("1234-5", false, 9, 17));
    EXPECT_EQ(session.calls.back().Bind("id_especie_cobranca").AsFloat(), 17);
    EXPECT_EQ(session.calls.back().Bind("sequencial_conta_corrente").AsFloat(), 9);
    // The text shows the collection type padded to five digits, 17 as 00017, while the query binds
    // the plain number.
    ui.ExpectMessage("ATENÇÃO: Não está homologada a impressão de boleto para a conta 1234-5, espécie de cobrança 00017 e "
                     "não será possível a emissão do boleto, por favor, contacte o administrador do sistema!")
        .Type(mtWarning)
        .Caption(".:: Advertência ::.");
    EXPECT_FALSE(BoletoHomologado("1234-5", true, 9, 17));
    // HOMOLOGADO is 0 here on purpose: the result depends on the row being there and not on that
    // column.
    Answer("homologacao_boleto", {Col("VERSAO_PATCH", DbType::String), Col("HOMOLOGADO", DbType::Float),
                                  Col("CHAVE_BOLETO", DbType::String)},
           {{"1.0", 0, "AB"}});
    EXPECT_TRUE(BoletoHomologado("1234-5", true, 9, 17));  // a row, homologated or not
}

TEST_F(Banco, VerificaPermissaoCTe) {
    const char* aviso = "O seu Usuário não tem Permissão para Manifestar um CTe (Cadastro de Funcionário aba "
                        "\"Permissões\" sub-aba \"CTe\". Por Favor Verifique!";
    // A user whose flag is 0 and a user without a row are treated alike: the warning is shown
    // first, then EAbort stops the caller's operation.
    for (auto linhas : {std::vector<std::vector<Variant>>{{0}}, std::vector<std::vector<Variant>>{}}) {
        session.results.clear();
        Answer("kodru_rh.funcionario", {Col("CTE_PERMITIR_FATURAR", DbType::Float)}, linhas);
        ui.ExpectMessage(aviso).Type(mtWarning);
        EXPECT_THROW(VerificaPermissaoCTe(), EAbort);
    }
    // The user is taken from the database connection inside the statement, so the caller passes no
    // name.
    EXPECT_NE(session.calls.back().sql.find(" where username = TRIM(User) "), std::string::npos);
    session.results.clear();
    Answer("kodru_rh.funcionario", {Col("CTE_PERMITIR_FATURAR", DbType::Float)}, {{1}});
    EXPECT_NO_THROW(VerificaPermissaoCTe());
}

TEST_F(Banco, RecursoIntegracaoHabilitado) {
    // Without a row the resource counts as disabled; a row for the pair of API and resource is
    // enough to enable it.
    EXPECT_FALSE(RecursoIntegracaoHabilitado("VelmorraWebhooks", "Reclassificacao"));
    EXPECT_EQ(session.calls.back().Bind("nomeApi").AsString(), "VelmorraWebhooks");
    EXPECT_EQ(session.calls.back().Bind("NomeRecurso").AsString(), "Reclassificacao");
    Answer("integracao_recurso", {Col("1", DbType::Float)}, {{1}});
    EXPECT_TRUE(RecursoIntegracaoHabilitado("VelmorraWebhooks", "Reclassificacao"));
}

}  // namespace
