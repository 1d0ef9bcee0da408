// The whole road of the demo company's documents through the import form as the inbox opens it:
// the packaging maker's NF-e 4.00 (four items, one of them picked by the user, two installments)
// and then its carrier's CT-e 4.00 that refers to it; the rows each import writes, the close,
// and the recipient's confirmation the fake tax authority receives for the NF-e only.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "erpdb/demo/DemoData.h"
#include "platform/data/DBTables.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/SefazFake.h"

using namespace vs::ui;
using vs::test::ErpDb;

namespace {

// The fake authority's settings with time-outs that a loaded machine cannot run out: the
// confirmation after the commit must not fail because the test host is busy.
void TemposFolgados(const std::string& ini) {
    std::ifstream in(ini);
    std::stringstream s;
    s << in.rdbuf();
    std::string t = s.str();
    for (auto [de, para] : {std::pair<std::string, std::string>{"\nTimeoutMs=10000", "\nTimeoutMs=120000"},
                            {"ConnectTimeoutMs=5000", "ConnectTimeoutMs=30000"}})
        if (auto p = t.find(de); p != std::string::npos) t.replace(p, de.size(), para);
    std::ofstream(ini, std::ios::trunc) << t;
}

namespace demo = vs::erpdb::demo;
const char* const kChaveNFe = "35261218734205000166550010000314571528164932";
const char* const kChaveCTe = "35261230917642000110570010000882141402751360";

struct PastaTeste {
    std::string caminho = std::filesystem::temp_directory_path().string() + "/vs_saveroad_" + std::to_string(::getpid());
    PastaTeste() { std::filesystem::create_directories(caminho); }
    ~PastaTeste() { std::filesystem::remove_all(caminho); }
};
const std::string& Pasta() {
    static PastaTeste p;
    return p.caminho;
}
const vs::fakes::SefazCertificados& Certificados() {
    static auto c = vs::fakes::SefazCertificados::Gera(Pasta() + "/cert", "41552780000160", "senha-A1");
    return c;
}

class SaveRoad : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        vs::clock::Set(EncodeDateTime(2026, 12, 15, 9, 0, 0, 0));
        demo::Carrega(erp.Db());
        // The currency the invoice header names (index 1) and the user's title species.
        if (erp.Value("SELECT COUNT(*) FROM KODRU_FIN.INDICE WHERE CODIGO_INDICE = 1").AsInteger() == 0)
            erp.Insert("KODRU_FIN.INDICE", {{"CODIGO_INDICE", 1}, {"DESCRICAO", "REAL"}});
        erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", erp.User()}, {"CODIGO_EMPRESA", 1}});
        // The freight expense account the user types for the CT-e.
        erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 14101}, {"CODIGO_EMPRESA", 1}, {"CONTA", 4101},
                                                {"DESCRICAO", "FRETES SOBRE COMPRAS"}});
        // The freight service is entered in the general warehouse.
        if (erp.Value("SELECT COUNT(*) FROM KODRU_MAT.ESTOQUE WHERE CODIGO_MATERIAL = 3001").AsInteger() == 0)
            erp.Insert("KODRU_MAT.ESTOQUE", {{"SEQUENCIAL_ESTOQUE", 90}, {"CODIGO_MATERIAL", 3001}, {"CODIGO_ALMOXARIFADO", 1},
                                             {"CODIGO_EMPRESA", 1}, {"ATIVO", "S"}});
        for (int e : {1, 2}) erp.Insert("KODRU_FIN.ESPECIE_TITULO_USUARIO", {{"ID_ESPECIE_TITULO", e}, {"USUARIO", UpperCase(erp.User())}});
        home = Pasta() + "/home";
        std::filesystem::create_directories(home);
        setenv("VELMORRA_HOME", home.c_str(), 1);
        sefaz.Start();
        sefaz.EscreveConfiguracao(home + "/nfeConfig.ini", Certificados());
        TemposFolgados(home + "/nfeConfig.ini");
        sefaz.PublicaNFe(kChaveNFe, demo::Documento(demo::kNFeRegular)->texto);
        erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET CAMINHO_CERTIFICADO = :C, SENHA_CERTIFICADO = 'senha-A1', MENSAGEIRO = 'N'",
                 {{"C", Variant(Certificados().clientePfx)}});
        if (erp.Value("SELECT COUNT(*) FROM KODRU_NFE.PARAMETROS").AsInteger() == 0)
            erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "N"}, {"CAMINHO_CERTIFICADO", Certificados().clientePfx},
                                                {"SENHA_CERTIFICADO", "senha-A1"}});

        session = erp.ConnectPrepared();
        db.reset(new TDatabase(nullptr));
        db->SetDatabaseName("Data_Base");
        db->SetHandle(session.get());
        InstalaEditorNotaEntrada();
        lista = Create<TF_Nota_Entrada_Novo>(Application);
    }
    void TearDown() override {
        UiTest::TearDown();  // frees every form, the list among them
        lista = nullptr;
        db.reset();
        session.reset();
        sefaz.Stop();
        unsetenv("VELMORRA_HOME");
    }

    // As the inbox import opens the form: company, state and key, the stored text, the binding,
    // then the form shown modally; `usuario` acts on it as the user does.
    void Importa(const std::string& documento, const std::string& especie, const std::string& chave,
                 const std::function<void(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo&)>& usuario) {
        auto* f = Create<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(lista);
        F_Nota_Entrada_DE_PARA_Produtos_V3_Novo = f;
        f->CodigoEmpresa = 1;
        f->UfEmpresa = "PR";
        f->nChaveAcesso = chave;
        f->XMLDocument1->LoadFromXML(demo::Documento(documento)->texto);
        f->ExecutaWS(especie);
        f->nEspecie = especie;
        ui.ExpectModal<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>([&](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& d) { usuario(d); });
        f->ShowModal();
        // The caller releases the form after it closed.
        if (lista->FindComponent("F_Nota_Entrada_DE_PARA_Produtos_V3_Novo") == f) f->Free();
        Application->ProcessMessages();
    }
    void Categoria(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& d, int categoria) {
        d.edt_Data->SetDate(EncodeDate(2026, 12, 15));
        d.edt_CategoriaEntrada->SetText(std::to_string(categoria));
        d.edt_CategoriaEntradaExit(d.edt_CategoriaEntrada);
    }
    // What the material columns show for each row's material: its name and unit, factor 1, the
    // stock quantity, the warehouse where it is stocked (only where the grid has none yet).
    void ColunasDeMaterial(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& d) {
        TDataSet* g = d.RxMemoryData;
        for (g->First(); !g->Eof(); g->Next()) {
            auto m = erp.Rows("SELECT M.DESCRICAO, M.CODIGO_UNIDADE_MEDIDA, (SELECT MIN(E.CODIGO_ALMOXARIFADO) FROM KODRU_MAT.ESTOQUE E "
                              "WHERE E.CODIGO_MATERIAL = M.CODIGO_MATERIAL) FROM KODRU_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = :M",
                              {{"M", Variant(g->FieldByName("ProdutoPara")->AsFloat())}});
            ASSERT_EQ(m.size(), 1u);
            g->Edit();
            auto vazio = [&](const char* c) { return g->FieldByName(c)->IsNull() || g->FieldByName(c)->AsString().empty(); };
            if (vazio("DescricaoProdutoPara")) g->FieldByName("DescricaoProdutoPara")->SetValue(m[0][0]);
            if (vazio("UnidadeMaterial")) g->FieldByName("UnidadeMaterial")->SetValue(m[0][1]);
            if (vazio("UnidadeEstoque")) g->FieldByName("UnidadeEstoque")->SetValue(m[0][1]);
            if (vazio("FatorConversao")) g->FieldByName("FatorConversao")->SetValue(Variant(1.0));
            if (vazio("QuantidadeConvertida")) g->FieldByName("QuantidadeConvertida")->SetValue(g->FieldByName("ProdutoQtde")->Value());
            if (vazio("CodigoAlmoxarifado")) g->FieldByName("CodigoAlmoxarifado")->SetValue(m[0][2]);
            if (vazio("AplicacaoDireta")) g->FieldByName("AplicacaoDireta")->SetValue(Variant(0.0));
            g->Post();
        }
    }
    void EsperaSucesso(const std::string& numero) {
        ui.ExpectMessage("Documento " + numero + " - Dados Importados com sucesso.");
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([this](TF_Nota_Entrada_Detalhe_Novo& e) {
            if (lista->Q_Nota_Entrada->State() == dsEdit) lista->Q_Nota_Entrada->Cancel();
            e.SetModalResult(mrCancel);
        });
    }
    int64_t Conta(const std::string& sql, const vs::data::Params& p = {}) { return erp.Value(sql, p).AsInteger(); }

    ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<TDatabase, TComponentFree> db;
    TF_Nota_Entrada_Novo* lista = nullptr;
    std::string home;
    vs::fakes::SefazFake sefaz{Certificados(), VS_XSD_DIR};
};

}  // namespace

TEST_F(SaveRoad, TheSuppliersNFeAndItsFreightBecomeClosedInvoices) {
    Importa(demo::kNFeRegular, "NFE", kChaveNFe, [&](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& d) {
        Categoria(d, 1);
        // The one item the supplier's code does not map yet: the user picks the material.
        TDataSet* g = d.RxMemoryData;
        for (g->First(); !g->Eof(); g->Next())
            if (g->FieldByName("ProdutoDe")->AsString() == "TV-4105" && g->FieldByName("ProdutoPara")->AsString().empty()) {
                g->Edit();
                g->FieldByName("ProdutoPara")->SetAsString("1004");
                g->Post();
            }
        ColunasDeMaterial(d);
        EsperaSucesso("31457");
        user::Click(d.B_Grava);
    });
    auto n = erp.Rows("SELECT SEQUENCIAL_NOTA_ENTRADA, SITUACAO, VALOR_TOTAL, CODIGO_FORNECEDOR, ARQUIVO_XML FROM KODRU_MAT.NOTA_ENTRADA "
                      "WHERE CHAVE_ACESSO_NFE = :C",
                      {{"C", Variant(kChaveNFe)}});
    ASSERT_EQ(n.size(), 1u);
    const vs::data::Params k{{"K", n[0][0]}};
    EXPECT_EQ(n[0][1].AsString(), "F");
    EXPECT_NEAR(n[0][2].AsFloat(), 21358.80, 0.001);
    EXPECT_EQ(n[0][3].AsInteger(), 201);
    EXPECT_EQ(n[0][4].AsString(), demo::Documento(demo::kNFeRegular)->texto);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k), 4);
    // Each item's key is the items' sequence's next value, one after another.
    auto chaves = erp.Rows("SELECT MIN(SEQUENCIAL_ITEM_ENTRADA), MAX(SEQUENCIAL_ITEM_ENTRADA), COUNT(DISTINCT SEQUENCIAL_ITEM_ENTRADA) "
                           "FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K",
                           k);
    ASSERT_EQ(chaves.size(), 1u);
    EXPECT_EQ(chaves[0][1].AsInteger() - chaves[0][0].AsInteger(), 3);
    EXPECT_EQ(chaves[0][2].AsInteger(), 4);
    EXPECT_GT(erp.Value("SELECT KODRU_MAT.SQ_ITEM_ENTRADA.NEXTVAL FROM DUAL").AsInteger(), chaves[0][1].AsInteger());
    EXPECT_NEAR(erp.Value("SELECT SUM(VALOR_TOTAL) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k).AsFloat(), 21358.80,
                0.005);
    auto t = erp.Rows("SELECT NUMERO_TITULO, VALOR FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :K ORDER BY DATA_VENCIMENTO", k);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0][0].AsString(), "31457-1");
    EXPECT_NEAR(t[0][1].AsFloat() + t[1][1].AsFloat(), 21358.80, 0.001);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL_FORNECEDOR = 'TV-4105' AND CODIGO_MATERIAL = 1004"), 1);
    // Confirmed once, with the document's key, and logged.
    auto eventos = sefaz.EventosRegistrados();
    ASSERT_EQ(eventos.size(), 1u) << sefaz.UltimaRecusa();
    EXPECT_EQ(eventos[0].rfind(std::string("210200 ") + kChaveNFe, 0), 0u);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_NFE.HISTORICO_MANIFESTO WHERE EVENTO = '1' AND CHAVE_ACESSO = :C", {{"C", Variant(kChaveNFe)}}), 1);
    // The person looks the NF-e's invoice up on the list by its key: the next import's invoice
    // is shown and closed all the same.
    lista->Show();
    user::SelectPage(lista->pgPrincipal, lista->tsNotasEntrada);
    user::Select(lista->ComboCampo, "Chave de Acesso");
    user::Fill(lista->Word_Search, kChaveNFe);
    user::Click(lista->btnLocaliza);
    ASSERT_EQ(lista->Q_Nota_Entrada->RecordCount(), 1);
    // The carrier's CT-e, in the freight category, refers to the closed NF-e.
    Importa(demo::kCTeFrete, "CTE", kChaveCTe, [&](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& d) {
        Categoria(d, 2);
        // The carrier settles no freight automatically: the titles are the CT-e's own one
        // installment (nDup 001, due 09/01/2027, 1180.00), also after the category.
        TDataSet* t = d.RxMTitulos;
        ASSERT_EQ(t->RecordCount(), 1);
        t->First();
        EXPECT_NEAR(t->FieldByName("Valor")->AsFloat(), 1180.0, 0.001);
        EXPECT_EQ(t->FieldByName("DataVencimento")->AsDateTime(), EncodeDate(2027, 1, 9));
        EXPECT_EQ(t->FieldByName("NumeroDuplicata")->AsString(), "001");
        ColunasDeMaterial(d);
        // The freight of a direct-application item is charged to an account, typed by the user.
        TDataSet* g = d.RxMemoryData;
        g->First();
        if (g->FieldByName("AplicacaoDireta")->AsInteger() == 1) {
            TDataSet* r = d.RxMDistribuicaoCusto;
            r->Append();
            r->FieldByName("id_item")->SetValue(g->FieldByName("id_item")->Value());
            r->FieldByName("ProdutoPara")->SetValue(g->FieldByName("ProdutoPara")->Value());
            r->FieldByName("CodigoAlmoxarifado")->SetValue(g->FieldByName("CodigoAlmoxarifado")->Value());
            r->FieldByName("CodigoContaContabil")->SetAsFloat(4101);
            r->FieldByName("Valor")->SetAsFloat(1180.0);
            r->Post();
        }
        EsperaSucesso("88214");
        user::Click(d.B_Grava);
    });
    auto c = erp.Rows("SELECT SEQUENCIAL_NOTA_ENTRADA, ESPECIE, TIPO_FRETE, VALOR_TOTAL, SITUACAO FROM KODRU_MAT.NOTA_ENTRADA "
                      "WHERE CHAVE_ACESSO_NFE = :C",
                      {{"C", Variant(kChaveCTe)}});
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0][1].AsString(), "CTe");
    EXPECT_EQ(c[0][2].AsString(), "C");
    EXPECT_NEAR(c[0][3].AsFloat(), 1180.0, 0.001);
    const vs::data::Params kc{{"K", c[0][0]}};
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", kc), 1);
    // The category's CT-e parameter gives the rate; the carrier's ICMS stays with the item.
    auto icms = erp.Rows("SELECT ALIQUOTA_ICMS_NFE, BASE_CALCULO_ICMS, VALOR_ICMS_NFE FROM KODRU_MAT.ITEM_ENTRADA "
                         "WHERE SEQUENCIAL_NOTA_ENTRADA = :K",
                         kc);
    ASSERT_EQ(icms.size(), 1u);
    EXPECT_NEAR(icms[0][0].AsFloat(), 12.0, 1e-9);
    EXPECT_NEAR(icms[0][1].AsFloat(), 1180.0, 0.001);
    EXPECT_NEAR(icms[0][2].AsFloat(), 141.60, 0.001);
    auto tc = erp.Rows("SELECT VALOR, DATA_VENCIMENTO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :K", kc);
    ASSERT_EQ(tc.size(), 1u);
    EXPECT_NEAR(tc[0][0].AsFloat(), 1180.0, 0.001);
    EXPECT_EQ(std::floor(static_cast<double>(tc[0][1].AsDateTime())), static_cast<double>(EncodeDate(2027, 1, 9)));
    // A CT-e sends no confirmation.
    EXPECT_EQ(sefaz.EventosRegistrados().size(), 1u);
}

// A close that fails with an error leaves the invoice open, sends no confirmation and tells why
// with the outcome; the close needs no invoice editor, which the list builds only when it opens
// one.
TEST_F(SaveRoad, ACloseThatCannotFinishIsReportedWithItsReason) {
    auto importa = [&](const std::string& mensagem, bool containing) {
        Importa(demo::kNFeRegular, "NFE", kChaveNFe, [&](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& d) {
            Categoria(d, 1);
            TDataSet* g = d.RxMemoryData;
            for (g->First(); !g->Eof(); g->Next())
                if (g->FieldByName("ProdutoPara")->AsString().empty()) {
                    g->Edit();
                    g->FieldByName("ProdutoPara")->SetAsString("1004");
                    g->Post();
                }
            ColunasDeMaterial(d);
            auto& m = ui.ExpectMessage(mensagem);
            if (containing) m.Containing();
            ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([this](TF_Nota_Entrada_Detalhe_Novo& e) {
                if (lista->Q_Nota_Entrada->State() == dsEdit) lista->Q_Nota_Entrada->Cancel();
                e.SetModalResult(mrCancel);
            });
            user::Click(d.B_Grava);
        });
        return erp.Value("SELECT SITUACAO FROM KODRU_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = :C", {{"C", Variant(kChaveNFe)}}).AsString();
    };
    // The finished inventories cannot be read: the close fails.
    erp.Exec("DROP TABLE KODRU_PCP.INVENTARIO");
    EXPECT_EQ(importa("Documento 31457 - Importado com inconsistências!\r\n\r\nORA-", true), "A");
    EXPECT_TRUE(sefaz.EventosRegistrados().empty());
}
