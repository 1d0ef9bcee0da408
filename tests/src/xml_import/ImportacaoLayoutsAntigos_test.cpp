// The older layouts through the source dialog as a user drives it: the packaging maker's NF-e
// (3.10 and 2.00) fetched by key and its carrier's CT-e (2.00 and 1.04) from a file, each opened
// in the import form of its generation, mapped, saved, and the rows the save wrote; the
// failures of a save as each generation reports them; the mappings learned back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>

#include "erpdb/demo/DemoData.h"
#include "erpdb/engine/Engine.h"
#include "platform/data/DBTables.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/GeracaoImportacao.h"
#include "src/xml_import/QuadroGeracoesAntigas.h"
#include "src/xml_import/U_Dados_XML_Novo.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V2_Novo.h"
#include "src/xml_import/U_Nota_Entrada_Novo_Caixa.h"
#include "tests/support/ErpDb.h"
#include "tests/support/XmlFixture.h"
#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "tests/support/fakes/FakeServer.h"
#include "tests/support/fakes/ManagerApiFake.h"
#include "tests/support/fakes/SefazFake.h"

using namespace vs::ui;
using vs::test::ErpDb;

namespace {

namespace demo = vs::erpdb::demo;
const char* const kChaveNFe = "35261218734205000166550010000314571528164932";
const char* const kChaveCTe = "35261230917642000110570010000882141402751360";

std::string Documento(const std::string& nome) { return xml_fixture::ReadFixture("importacao", nome); }

// The word-search dialog of the look-ups, for one test.
struct DialogoPesquisa {
    DialogoPesquisa() { F_PesquisaGlobal5 = Create<TF_PesquisaGlobal5>(Application); }
    ~DialogoPesquisa() {
        F_PesquisaGlobal5->Free();
        F_PesquisaGlobal5 = nullptr;
    }
};

class LayoutsAntigos : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        vs::clock::Set(EncodeDateTime(2026, 12, 15, 9, 0, 0, 0));
        demo::Carrega(erp.Db());
        if (erp.Value("SELECT COUNT(*) FROM KODRU_FIN.INDICE WHERE CODIGO_INDICE = 1").AsInteger() == 0)
            erp.Insert("KODRU_FIN.INDICE", {{"CODIGO_INDICE", 1}, {"DESCRICAO", "REAL"}});
        erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", erp.User()}, {"CODIGO_EMPRESA", 1}});
        // The freight expense account the user types for the CT-e is a chart account of the company.
        erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 14101}, {"CODIGO_EMPRESA", 1}, {"CONTA", 4101},
                                                {"DESCRICAO", "FRETES SOBRE COMPRAS"}});
        if (erp.Value("SELECT COUNT(*) FROM KODRU_MAT.ESTOQUE WHERE CODIGO_MATERIAL = 3001").AsInteger() == 0)
            erp.Insert("KODRU_MAT.ESTOQUE", {{"SEQUENCIAL_ESTOQUE", 90}, {"CODIGO_MATERIAL", 3001}, {"CODIGO_ALMOXARIFADO", 1},
                                             {"CODIGO_EMPRESA", 1}, {"ATIVO", "S"}});
        for (int e : {1, 2}) erp.Insert("KODRU_FIN.ESPECIE_TITULO_USUARIO", {{"ID_ESPECIE_TITULO", e}, {"USUARIO", UpperCase(erp.User())}});
        // The freight category relates the documents a CT-e carries.
        erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET RELACIONAR_DOCUMENTOS = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 2");
        manager.Start();
        erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET XML_HOST = 'http://127.0.0.1', XML_PORTA = :P, XML_SENHA = 's3nha', "
                 "IDENTIFICACAO_AMBIENTE_NFE = 1",
                 {{"P", Variant(static_cast<double>(manager.Port()))}});
        pasta = std::filesystem::temp_directory_path().string() + "/vs_layouts_antigos_" + std::to_string(::getpid());
        std::filesystem::create_directories(pasta);
        // The authority that the import asks whether it authorised a document.
        autoridade = vs::fakes::SefazCertificados::Gera(pasta + "/sefaz", "41552780000160", "senha-A1");
        sefaz = std::make_unique<vs::fakes::SefazFake>(autoridade, "");
        sefaz->Start();
        vs::fakes::ApontaComponentes(*sefaz, autoridade, pasta + "/componentes");
        erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET MENSAGEIRO = 'N', CAMINHO_CERTIFICADO = :C, SENHA_CERTIFICADO = 'senha-A1'",
                 {{"C", Variant(autoridade.clientePfx)}});
        vs::fakes::ACsConfiaveis();
        for (const char* nome : {demo::kNFeRegular, demo::kNFeSimples, demo::kCTeFrete})
            sefaz->AutorizaDocumento(demo::Documento(nome)->texto);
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
        vImportacaoMultiCTe = false;
        db.reset();
        session.reset();
        manager.Stop();
        sefaz->Stop();
        vs::fakes::DesapontaComponentes();
        std::filesystem::remove_all(pasta);
    }

    // The source dialog of the company: an NF-e by its key (the manager's fake serves `texto`),
    // or a CT-e from a file holding `texto`; `usuario` acts on the import form that opens,
    // expected by its name.
    void PeloDialogo(bool cte, const std::string& texto, const std::string& formulario,
                     const std::function<void(TQuadroImportacaoXml&)>& usuario) {
        std::string entrada = kChaveNFe;
        if (cte) {
            entrada = pasta + "/cte.xml";
            std::ofstream(entrada, std::ios::binary) << texto;
        } else {
            manager.Documento(kChaveNFe, texto);
        }
        auto* d = Create<TF_Dados_XML_Novo>(lista);
        ui.ExpectModal("F_Dados_XML_Novo", [&](TCustomForm&) {
            if (cte) {
                d->RGPTIPO->SetItemIndex(1);
                d->rdgTipoDocumentoClick(d->RGPTIPO);
            }
            d->edt_ChaveAcesso->SetText(entrada);
            ui.ExpectModal(formulario, [&](TCustomForm& f) { usuario(static_cast<TQuadroImportacaoXml&>(f)); });
            d->B_ImportaClick(d->B_Importa);
            d->SetModalResult(mrCancel);
        });
        d->ImportaXML(nullptr, Variant(1));
        d->Free();
        Application->ProcessMessages();
    }
    // A fixture as the authority authorised it (signed again by its issuer's signer).
    std::string Autorizado(const std::string& texto) { return vs::fakes::DocumentoAutorizado(*sefaz, texto); }
    // As the other callers drive a form: the factory's form for the layout, the document, the
    // company and kind handed over, then shown modally.
    void Direto(const std::string& texto, const std::string& especie, const std::string& versao,
                const std::function<void(TQuadroImportacaoXml&)>& usuario, TComponent* dono = nullptr) {
        TComponent* o = dono ? dono : lista;
        TQuadroImportacaoXml* f = CriaFormularioImportacao(o, especie, versao);
        ASSERT_NE(f, nullptr);
        f->XMLDocument1->SetActive(false);
        f->XMLDocument1->SetXML(texto);
        f->ExecutaWS(especie);
        f->CodigoEmpresa = 1;
        f->UfEmpresa = "PR";
        f->nEspecie = especie;
        ui.ExpectModal(f->Name(), [&](TCustomForm&) {
            usuario(*f);
            f->SetModalResult(mrCancel);
        });
        f->ShowModal();
        Application->ProcessMessages();
        // A save that went through released the form; one still with its owner goes here.
        for (int i = 0; i < o->ComponentCount(); ++i)
            if (o->Components(i) == f) {
                f->Free();
                break;
            }
    }
    void Categoria(TQuadroImportacaoXml& f, int categoria) {
        f.edt_Data->SetDate(EncodeDate(2026, 12, 15));
        f.edt_CategoriaEntrada->SetText(std::to_string(categoria));
        f.edt_CategoriaEntradaExit(f.edt_CategoriaEntrada);
    }
    // The NF-e's one unmapped item gets its material, as the user picks it.
    void Material(TQuadroImportacaoXml& f, const std::string& codigoFornecedor, const std::string& material) {
        TDataSet* g = f.RxMemoryData;
        for (g->First(); !g->Eof(); g->Next())
            if (g->FieldByName("ProdutoDe")->AsString() == codigoFornecedor) {
                g->Edit();
                g->FieldByName("ProdutoPara")->SetAsString(material);
                g->Post();
            }
    }
    // The material columns each row shows for its material (name, units, factor 1, warehouse).
    void ColunasDeMaterial(TQuadroImportacaoXml& f) {
        TDataSet* g = f.RxMemoryData;
        for (g->First(); !g->Eof(); g->Next()) {
            auto m = erp.Rows("SELECT M.DESCRICAO, M.CODIGO_UNIDADE_MEDIDA, (SELECT MIN(E.CODIGO_ALMOXARIFADO) FROM KODRU_MAT.ESTOQUE E "
                              "WHERE E.CODIGO_MATERIAL = M.CODIGO_MATERIAL) FROM KODRU_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = :M",
                              {{"M", Variant(g->FieldByName("ProdutoPara")->AsFloat())}});
            ASSERT_EQ(m.size(), 1u) << g->FieldByName("ProdutoDe")->AsString();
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
    // Generation 1 maps a CT-e component by its name: an earlier import of the carrier learned
    // the two components of its CT-e under the freight category, as the demo learned "FRETE".
    void ComponenteAprendido(const std::string& nome) {
        erp.Exec("INSERT INTO KODRU_MAT.PARAMETRO_IMPORT_XML_CTE (ID_PARAMETRO_IMPORT_XML_CTE, SEQUENCIAL_CATEGORIA_ENTRADA, "
                 "MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, CST_ICMS, ALIQUOTA_ICMS, CST_IPI, ALIQUOTA_IPI, "
                 "CST_PIS_COFINS, ALIQUOTA_PIS, ALIQUOTA_COFINS) VALUES (KODRU_MAT.SQ_PARAMETRO_IMPORT_XML_CTE.NEXTVAL, 2, :N, "
                 "3001, 'SV', '000', 12, '049', 0, '50', 1.65, 7.6)",
                 {{"N", Variant(nome)}});
    }
    // The freight of a direct-application item is charged to an account, typed by the user.
    void DistribuicaoDoFrete(TQuadroImportacaoXml& f) {
        TDataSet* g = f.RxMemoryData;
        g->First();
        if (g->FieldByName("AplicacaoDireta")->AsInteger() != 1) return;
        TDataSet* r = f.RxMDistribuicaoCusto;
        r->Append();
        r->FieldByName("id_item")->SetValue(g->FieldByName("id_item")->Value());
        r->FieldByName("ProdutoPara")->SetValue(g->FieldByName("ProdutoPara")->Value());
        r->FieldByName("CodigoAlmoxarifado")->SetValue(g->FieldByName("CodigoAlmoxarifado")->Value());
        r->FieldByName("CodigoContaContabil")->SetAsFloat(4101);
        r->FieldByName("Valor")->SetAsFloat(1180.0);
        r->Post();
    }
    // Generation 2 ends by opening the new invoice in the editor.
    void EsperaEditor() {
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([this](TF_Nota_Entrada_Detalhe_Novo& e) {
            if (lista->Q_Nota_Entrada->State() == dsEdit) lista->Q_Nota_Entrada->Cancel();
            e.SetModalResult(mrCancel);
        });
    }
    std::vector<Variant> Nota(const char* chave) {
        auto n = erp.Rows("SELECT SEQUENCIAL_NOTA_ENTRADA, SITUACAO, VALOR_TOTAL, CODIGO_FORNECEDOR, ARQUIVO_XML, DATA_EMISSAO, ESPECIE "
                          "FROM KODRU_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = :C",
                          {{"C", Variant(chave)}});
        EXPECT_EQ(n.size(), 1u) << chave;
        return n.empty() ? std::vector<Variant>{} : n[0];
    }
    int64_t Conta(const std::string& sql, const vs::data::Params& p = {}) { return erp.Value(sql, p).AsInteger(); }

    // The NF-e's invoice: its header, items, titles and the product mapping the user taught; the
    // item rows as each older generation writes them (the NF-e carries IPI 50 on three items,
    // which category 1 maps to the credited "000", and IPI 53 on TV-4105, mapped to the untaxed
    // "003"; no discounts, no ST).
    enum class Geracao { Primeira, Segunda };
    void ConfereNFe(const std::string& texto, Geracao g) {
        auto n = Nota(kChaveNFe);
        ASSERT_FALSE(n.empty());
        const vs::data::Params k{{"K", n[0]}};
        EXPECT_EQ(n[1].AsString(), "A");  // the import leaves the closing to the user
        EXPECT_NEAR(n[2].AsFloat(), 21358.80, 0.001);
        EXPECT_EQ(n[3].AsInteger(), 201);
        EXPECT_EQ(n[4].AsString(), texto);
        EXPECT_EQ(static_cast<double>(n[5].AsDateTime()), static_cast<double>(EncodeDate(2026, 12, 10)));
        EXPECT_NEAR(erp.Value("SELECT VALOR_IPI FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k).AsFloat(), 1094.80,
                    0.001);
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k), 4);
        // An item's total is its product value less its discount: the IPI stays out of it.
        EXPECT_NEAR(erp.Value("SELECT SUM(VALOR_TOTAL) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k).AsFloat(),
                    20264.00, 0.005);
        const bool primeira = g == Geracao::Primeira;
        struct Item {
            const char* codigo;
            double total, valorIpi, valorIpiNfe, creditaIpi, baseIpi, baseSt;
        } itens[] = {
            // TV-1020: 4,740.00 with 308.10 of credited IPI (generation 1 keeps a credited IPI out of VALOR_IPI).
            {"TV-1020", 4740.00, primeira ? 0.0 : 308.10, 308.10, 1, 4740.00, primeira ? 4740.00 : 0.0},
            // TV-4105: IPI not taxed, so no credit and no IPI base (generation 1 falls back on value less discount).
            {"TV-4105", 1644.00, 0, 0, 0, primeira ? 1644.00 : 0.0, primeira ? 1644.00 : 0.0},
        };
        for (const Item& i : itens) {
            SCOPED_TRACE(i.codigo);
            auto r = erp.Rows("SELECT I.VALOR_TOTAL, I.VALOR_MERCADORIA, NVL(I.VALOR_IPI, 0), NVL(I.VALOR_IPI_NFE, 0), I.CREDITA_IPI, "
                              "I.BASE_CALCULO_IPI, I.BASE_CALCULO_ICMS_ST, I.SITUACAO_TRIBUTARIA_ICMS, I.LIBERADO_VALOR_ICMS_NFE, "
                              "I.LIBERADO_VALOR_IPI_NFE, I.LIBERADO_VALOR_PIS_NFE, I.LIBERADO_VALOR_COFINS_NFE, I.LIBERADO_VALOR_ISS "
                              "FROM KODRU_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = :K AND I.CODIGO_MATERIAL = "
                              "(SELECT MAX(F.CODIGO_MATERIAL) FROM KODRU_MAT.MATERIAL_FORNECEDOR F WHERE F.CODIGO_MATERIAL_FORNECEDOR = :C)",
                              {{"K", n[0]}, {"C", Variant(std::string(i.codigo))}});
            ASSERT_EQ(r.size(), 1u);
            EXPECT_NEAR(r[0][0].AsFloat(), i.total, 0.001);
            EXPECT_NEAR(r[0][1].AsFloat(), i.total, 0.001);
            EXPECT_NEAR(r[0][2].AsFloat(), i.valorIpi, 0.001);
            EXPECT_NEAR(r[0][3].AsFloat(), i.valorIpiNfe, 0.001);
            EXPECT_EQ(r[0][4].AsFloat(), i.creditaIpi);
            EXPECT_NEAR(r[0][5].AsFloat(), i.baseIpi, 0.001);
            EXPECT_NEAR(r[0][6].AsFloat(), i.baseSt, 0.001);
            EXPECT_EQ(r[0][7].AsString(), "000");
            for (int c = 8; c <= 12; ++c) EXPECT_EQ(r[0][c].AsInteger(), 1) << c;  // automatic entry taxes are off
        }
        // Generation 1 has the database make the tax lines from the items; its ICMS line carries the
        // document's ICMS (all items CFOP 2101, situation 000, 12 %).
        auto icms = erp.Rows("SELECT SUM(BASE_CALCULO), SUM(IMPOSTO_CALCULADO) FROM KODRU_MAT.TRIBUTACAO_ENTRADA "
                             "WHERE SEQUENCIAL_NOTA_ENTRADA = :K AND CODIGO_TIPO_IMPOSTO = 1",
                             k);
        if (primeira) {
            ASSERT_EQ(icms.size(), 1u);
            EXPECT_NEAR(icms[0][0].AsFloat(), 20264.00, 0.005);
            EXPECT_NEAR(icms[0][1].AsFloat(), 2431.68, 0.005);
        }
        auto t = erp.Rows("SELECT NUMERO_TITULO, VALOR FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :K ORDER BY DATA_VENCIMENTO",
                          k);
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0][0].AsString(), "31457-1");
        EXPECT_NEAR(t[0][1].AsFloat() + t[1][1].AsFloat(), 21358.80, 0.001);
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL_FORNECEDOR = 'TV-4105' "
                        "AND CODIGO_MATERIAL = 1004"),
                  1);
        // The user closes the invoice in the editor before the freight comes in.
        erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET SITUACAO = 'F' WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k);
    }
    void ConfereCTe() {
        auto c = Nota(kChaveCTe);
        ASSERT_FALSE(c.empty());
        const vs::data::Params k{{"K", c[0]}};
        EXPECT_EQ(c[6].AsString(), "CTe");
        EXPECT_NEAR(c[2].AsFloat(), 1180.0, 0.001);
        // A CT-e writes its service value and no products.
        auto h = erp.Rows("SELECT VALOR_SERVICO, TOTAL_PRODUTOS FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k);
        EXPECT_NEAR(h[0][0].AsFloat(), 1180.0, 0.001);
        EXPECT_EQ(h[0][1].AsFloat(), 0.0);
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k), 1);
        EXPECT_NEAR(erp.Value("SELECT SUM(VALOR) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k).AsFloat(), 1180.0,
                    0.001);
        // One title for the charge group's fat; its dup gives none.
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k), 1);
        // The NF-e it carries is referenced by its key.
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = :K "
                        "AND CHAVE_ACESSO = :C",
                        {{"K", c[0]}, {"C", Variant(kChaveNFe)}}),
                  1);
    }

    ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<TDatabase, TComponentFree> db;
    TF_Nota_Entrada_Novo* lista = nullptr;
    vs::fakes::ManagerApiFake manager;
    vs::fakes::SefazCertificados autoridade;
    std::unique_ptr<vs::fakes::SefazFake> sefaz;
    std::string pasta;
};

}  // namespace

TEST_F(LayoutsAntigos, AnNFe310AndItsCTe200GoThroughTheSecondGeneration) {
    const std::string nfe = Autorizado(Documento("nfe310-torvale-31457.xml"));
    PeloDialogo(false, nfe, "F_Nota_Entrada_DE_PARA_Produtos_V2_Novo", [&](TQuadroImportacaoXml& f) {
        EXPECT_EQ(f.Caption(), "Importação de XML CTe 2.00 e NFe 3.10");
        Categoria(f, 1);
        Material(f, "TV-4105", "1004");
        ColunasDeMaterial(f);
        ui.ExpectMessage("Documento 31457 - Dados Importados com sucesso.");
        EsperaEditor();
        user::Click(f.B_Grava);
    });
    ConfereNFe(nfe, Geracao::Segunda);
    for (const char* componente : {"FRETE PESO", "FRETE VALOR"}) ComponenteAprendido(componente);
    PeloDialogo(true, Autorizado(Documento("cte200-rodavia-88214.xml")), "F_Nota_Entrada_DE_PARA_Produtos_V2_Novo", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 2);
        ColunasDeMaterial(f);
        DistribuicaoDoFrete(f);
        ui.ExpectMessage("Documento 88214 - Dados Importados com sucesso.");
        EsperaEditor();
        user::Click(f.B_Grava);
    });
    ConfereCTe();
}

TEST_F(LayoutsAntigos, AnNFe200AndItsCTe104GoThroughTheFirstGeneration) {
    const std::string nfe = Autorizado(Documento("nfe200-torvale-31457.xml"));
    PeloDialogo(false, nfe, "F_Nota_Entrada_DE_PARA_Produtos", [&](TQuadroImportacaoXml& f) {
        EXPECT_EQ(f.Caption(), "Importação de XML");
        // Layout 2.00 dates the document in dEmi.
        EXPECT_EQ(static_cast<double>(f.edt_DataEmi->Date()), static_cast<double>(EncodeDate(2026, 12, 10)));
        Categoria(f, 1);
        Material(f, "TV-4105", "1004");
        ColunasDeMaterial(f);
        ui.ExpectMessage("Dados Importados com sucesso.");
        user::Click(f.B_Grava);
    });
    ConfereNFe(nfe, Geracao::Primeira);
    for (const char* componente : {"FRETE PESO", "FRETE VALOR"}) ComponenteAprendido(componente);
    PeloDialogo(true, Autorizado(Documento("cte104-rodavia-88214.xml")), "F_Nota_Entrada_DE_PARA_Produtos", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 2);
        ColunasDeMaterial(f);
        DistribuicaoDoFrete(f);
        ui.ExpectMessage("Dados Importados com sucesso.");
        if (f.RxMemoryData->FieldByName("AplicacaoDireta")->AsInteger() == 1)
            ui.ExpectMessage("No documento importado existem itens de aplicação direta.").Containing();
        user::Click(f.B_Grava);
    });
    ConfereCTe();
    // Its two components, one material, make one item carrying the document's ICMS once.
    auto icms = erp.Rows("SELECT SUM(I.BASE_CALCULO_ICMS), SUM(I.VALOR_ICMS_NFE) FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_MAT.NOTA_ENTRADA N "
                         "WHERE I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND N.CHAVE_ACESSO_NFE = :C",
                         {{"C", Variant(kChaveCTe)}});
    ASSERT_EQ(icms.size(), 1u);
    EXPECT_NEAR(icms[0][0].AsFloat(), 1180.00, 0.001);
    EXPECT_NEAR(icms[0][1].AsFloat(), 141.60, 0.001);
}

TEST_F(LayoutsAntigos, ASaveThatFailsWritesNothingAndEachGenerationReportsItsOwnWay) {
    // The item the supplier's code does not map stays without material: the check refuses it.
    Direto(Documento("nfe310-torvale-31457.xml"), "NFE", "3.10", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 1);
        ui.ExpectMessage(" - Existe campo Para do produto que deve ser informado.");
        try {
            f.B_GravaClick(f.B_Grava);
            ADD_FAILURE() << "saved";
        } catch (const EAbort&) {
            ADD_FAILURE() << "silent";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message.rfind("Importação não realizada!\r\r", 0), 0u) << e.Message;
        }
    });
    Direto(Documento("nfe200-torvale-31457.xml"), "NFE", "2.00", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 1);
        ui.ExpectMessage("Existe campo Para do produto que deve ser informado.");
        // The first generation passes the refusal on as it came: the silent abort.
        EXPECT_THROW(f.B_GravaClick(f.B_Grava), EAbort);
    });
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE CODIGO_FORNECEDOR IS NOT NULL"), 0);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA IS NOT NULL"), 0);
}

TEST_F(LayoutsAntigos, TwoImportsOfOneDocumentNeverBothCommit) {
    const std::string nfe = Documento("nfe310-torvale-31457.xml");
    // Two forms loaded with the same document before either saves.
    Direto(nfe, "NFE", "3.10", [&](TQuadroImportacaoXml& primeira) {
        Direto(nfe, "NFE", "3.10", [&](TQuadroImportacaoXml& segunda) {
            for (TQuadroImportacaoXml* f : {&primeira, &segunda}) {
                Categoria(*f, 1);
                Material(*f, "TV-4105", "1004");
                ColunasDeMaterial(*f);
            }
            ui.ExpectMessage("Documento 31457 - Dados Importados com sucesso.");
            EsperaEditor();
            primeira.B_GravaClick(primeira.B_Grava);
            try {
                segunda.B_GravaClick(segunda.B_Grava);
                ADD_FAILURE() << "saved twice";
            } catch (const Exception& e) {
                EXPECT_NE(e.Message.find("Documento já importado"), std::string::npos) << e.Message;
                EXPECT_EQ(e.Message.rfind("Importação não realizada!", 0), 0u) << e.Message;
            }
        }, Application);
    });
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = :C", {{"C", Variant(kChaveNFe)}}), 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA IS NOT NULL"), 2);
}

TEST_F(LayoutsAntigos, WhatTheUserConfirmsIsLearnedAndTheLastImportWins) {
    // The category maps IPI 50 to "000"; the user confirms "049" instead, and TV-4105's material.
    Direto(Documento("nfe310-torvale-31457.xml"), "NFE", "3.10", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 1);
        Material(f, "TV-4105", "1004");
        ColunasDeMaterial(f);
        TDataSet* g = f.RxMemoryData;
        for (g->First(); !g->Eof(); g->Next())
            if (g->FieldByName("IpiDe")->AsString() == "50") {
                g->Edit();
                g->FieldByName("IpiPara")->SetAsString("049");
                g->Post();
            }
        ui.ExpectMessage("Documento 31457 - Dados Importados com sucesso.");
        EsperaEditor();
        f.B_GravaClick(f.B_Grava);
    });
    auto ipi = erp.Rows("SELECT CODIGO_SITUACAO_IPI_PARA FROM KODRU_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI "
                        "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1 AND CODIGO_SITUACAO_IPI_DE = '050'");
    ASSERT_EQ(ipi.size(), 1u);
    EXPECT_EQ(ipi[0][0].AsString(), "049");
    // The supplier's next document (another number, layout 2.00) maps by itself as confirmed.
    std::string outra = Documento("nfe200-torvale-31457.xml");
    for (auto [de, para] : {std::pair{std::string(kChaveNFe), std::string("35261218734205000166550010000314581528164935")},
                            std::pair{std::string("<nNF>31457</nNF>"), std::string("<nNF>31458</nNF>")}})
        for (std::size_t p; (p = outra.find(de)) != std::string::npos;) outra.replace(p, de.size(), para);
    Direto(outra, "NFE", "2.00", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 1);
        TDataSet* g = f.RxMemoryData;
        int ipi050 = 0;
        for (g->First(); !g->Eof(); g->Next()) {
            if (g->FieldByName("ProdutoDe")->AsString() == "TV-4105") {
                EXPECT_EQ(g->FieldByName("ProdutoPara")->AsString(), "1004");
            }
            if (g->FieldByName("IpiDe")->AsString() == "50") {
                ++ipi050;
                EXPECT_EQ(g->FieldByName("IpiPara")->AsString(), "049");
            }
        }
        EXPECT_GT(ipi050, 0);
    });
}

TEST_F(LayoutsAntigos, TheBatchDrivesTheFirstGenerationWithTheDocumentAndCompanyItHandsOver) {
    // The NF-e the CT-e carries is already in, closed.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 7001}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 31457},
                                          {"CHAVE_ACESSO_NFE", kChaveNFe}, {"SITUACAO", "F"}, {"CODIGO_FORNECEDOR", 201},
                                          {"DATA_ENTRADA", EncodeDate(2026, 12, 12)}, {"DATA_EMISSAO", EncodeDate(2026, 12, 10)}});
    // No source dialog exists: nothing of the form may come from one.
    ASSERT_EQ(F_Dados_XML_Novo, nullptr);
    for (const char* componente : {"FRETE PESO", "FRETE VALOR"}) ComponenteAprendido(componente);
    TQuadroImportacaoXml* f = CriaFormularioImportacao(lista, "CTE", "1.04");
    std::unique_ptr<TQuadroImportacaoXml, TComponentFree> guarda(f);
    vImportacaoMultiCTe = true;
    f->CodigoEmpresa = 1;
    f->UfEmpresa = "PR";
    f->nChaveAcesso = kChaveCTe;
    f->nEspecie = "CTE";
    f->XMLDocument1->SetActive(false);
    f->XMLDocument1->SetXML(Documento("cte104-rodavia-88214.xml"));
    f->ExecutaWS("CTE");
    f->FormShow(f);
    f->edt_DataEmi->SetDate(EncodeDate(2026, 12, 10));
    Categoria(*f, 2);
    ColunasDeMaterial(*f);
    // The batch names the account the freight is charged to.
    f->MultiCte_CONTA = 4101;
    // Unattended: no box, no editor.
    f->B_GravaClick(f);
    vImportacaoMultiCTe = false;
    auto c = Nota(kChaveCTe);
    ASSERT_FALSE(c.empty());
    // The invoice's supplier is the carrier's supplier code, never its entity's id.
    EXPECT_EQ(c[3].AsInteger(), erp.Value("SELECT F.CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR F, KODRU_VEN.ENTIDADE E "
                                          "WHERE F.ID_ENTIDADE = E.ID_ENTIDADE AND E.CPF_CNPJ = '30917642000110'")
                                    .AsInteger());
    EXPECT_NE(c[3].AsInteger(), erp.Value("SELECT ID_ENTIDADE FROM KODRU_VEN.ENTIDADE WHERE CPF_CNPJ = '30917642000110'").AsInteger());
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", {{"K", c[0]}}), 1);
    EXPECT_TRUE(ui.Messages().empty());
}

// The freight integration's CT-e 4.00 of the demo company, imported by the list's Multi-CTe
// button with nobody at the screen: the invoice is written, the row's log stays empty, no box
// and no editor wait; positioning on the row then opens the open invoice.
TEST_F(LayoutsAntigos, AMultiCteRowIsImportedUnattendedAndPositionedOn) {
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 7001}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 31457},
                                          {"CHAVE_ACESSO_NFE", kChaveNFe}, {"SITUACAO", "F"}, {"CODIGO_FORNECEDOR", 201},
                                          {"DATA_ENTRADA", EncodeDate(2026, 12, 12)}, {"DATA_EMISSAO", EncodeDate(2026, 12, 10)}});
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = 1, MULTICTE_CATEGORIA = 2, "
             "MULTICTE_CONTA_CONTABIL = 4101 WHERE CODIGO_EMPRESA = 1");
    erp.Insert("KODRU_VEN.ITEM_MULTICTE", {{"ID_ITEM_MULTICTE", 1}, {"PROTOCOLO_INTEGRACAO", "P1"}, {"CTE_CHAVE_ACESSO", kChaveCTe},
                                           {"CTE_NUMERO", 88214}, {"CTE_DATA_EMISSAO", EncodeDate(2026, 12, 10)},
                                           {"CTE_FINALIZADO", 0}, {"CTE_XML", std::string(demo::Documento(demo::kCTeFrete)->texto)}});
    erp.SetConfig({{"INICIO_IMPOSTO_ENTRADA_AUTO", EncodeDate(2026, 1, 1)}});
    for (const char* componente : {"FRETE PESO", "FRETE VALOR"}) ComponenteAprendido(componente);
    RegistraCaixaEntradaXML();
    struct Desregistra {
        ~Desregistra() { CriaCaixaEntradaXML = nullptr; }
    } desregistra;
    lista->Free();
    lista = Create<TF_Nota_Entrada_Novo>(Application);
    lista->Show();
    auto* caixa = dynamic_cast<TCaixaEntradaXML*>(lista->CaixaEntrada);
    ASSERT_NE(caixa, nullptr);
    lista->cxDataInicialMultiCTE->SetDate(EncodeDate(2026, 12, 1));
    user::SelectPage(lista->pgPrincipal, lista->tsMultiCTE);
    ASSERT_EQ(lista->Q_MultiCTE->RecordCount(), 1);
    user::Click(caixa->btnImportarMultiCTE);
    EXPECT_EQ(erp.Value("SELECT NVL(CTE_LOG_ERROS, '-') FROM KODRU_VEN.ITEM_MULTICTE WHERE ID_ITEM_MULTICTE = 1").AsString(), "-");
    EXPECT_TRUE(ui.Messages().empty());
    ConfereCTe();
    // The row now shows its invoice; the import left it open (A), so positioning opens it.
    ASSERT_EQ(lista->Q_MultiCTE->RecordCount(), 1);
    EXPECT_EQ(lista->Q_MultiCTE->FieldByName("SITUACAO_NOTA_ENTRADA")->AsString(), "A");
    lista->Word_Search->SetText("x");
    bool aberta = false;
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& e) {
        aberta = true;
        EXPECT_EQ(lista->Q_Nota_Entrada->FieldByName("CHAVE_ACESSO_NFE")->AsString(), kChaveCTe);
        if (lista->Q_Nota_Entrada->State() == dsEdit) lista->Q_Nota_Entrada->Cancel();
        e.SetModalResult(mrCancel);
    });
    user::Click(caixa->btnPosicinarInconcistencia);
    EXPECT_TRUE(aberta);
    EXPECT_EQ(lista->pgPrincipal->ActivePage(), lista->tsNotasEntrada);
    EXPECT_EQ(lista->Word_Search->Text(), "x");  // the user's search is put back
}

// The CFOP look-up of each older generation: the second narrows it to the family of the
// supplier's CFOP, the first always offers the entry CFOPs of the supplier's state (SP → PR: FE).
TEST_F(LayoutsAntigos, EachOlderGenerationLooksUpTheCfopItsOwnWay) {
    DialogoPesquisa pesquisa;
    struct Caso {
        const char *fixture, *versao, *cfopDe;
        std::vector<std::string> oferecidos;
    };
    // The company's entry natures within its state include its returns of sale (1201, 1202).
    const Caso casos[] = {{"nfe310-torvale-31457.xml", "3.10", "5101", {"1101", "1201", "1202", "1352", "1556"}},
                          {"nfe310-torvale-31457.xml", "3.10", "6101", {"2101", "2352", "2556"}},
                          {"nfe200-torvale-31457.xml", "2.00", "5101", {"2101", "2352", "2556"}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.versao) + " " + c.cfopDe);
        Direto(Documento(c.fixture), "NFE", c.versao, [&](TQuadroImportacaoXml& f) {
            Categoria(f, 1);
            TDataSet* g = f.RxMemoryData;
            g->First();
            g->Edit();
            g->FieldByName("CfopDe")->SetAsString(c.cfopDe);
            g->Post();
            std::vector<std::string> oferecidos;
            ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
                for (p.Query->First(); !p.Query->Eof(); p.Query->Next()) oferecidos.push_back(p.Query->Fields[0]->AsString());
                p.SetModalResult(mrCancel);
            });
            EXPECT_EQ(f.MontaPesquisa(1), "");
            std::sort(oferecidos.begin(), oferecidos.end());
            EXPECT_EQ(oferecidos, c.oferecidos);
        });
    }
}

// Generation 1 shows the listed orders' items on the "Itens Compra" tab, for an NF-e only.
TEST_F(LayoutsAntigos, TheFirstGenerationListsTheOrdersItems) {
    for (int numero : {7, 8}) {
        erp.Insert("KODRU_MAT.ORDEM_COMPRA", {{"CODIGO_EMPRESA", 1}, {"ANO_ORDEM_COMPRA", 2026}, {"NUMERO_ORDEM_COMPRA", numero},
                                              {"NUMERO_ORDEM", "2026/" + std::to_string(numero)}, {"APROVADO", "S"}, {"ENVIADA", 1}});
        erp.Insert("KODRU_MAT.ITEM_COMPRA", {{"ANO_ORDEM_COMPRA", 2026}, {"NUMERO_ORDEM_COMPRA", numero}, {"CODIGO_MATERIAL", 1004},
                                             {"QUANTIDADE", 10 * numero}, {"CODIGO_UNIDADE_MEDIDA", "UN"}, {"VALOR_UNITARIO", 2.5},
                                             {"VALOR_TOTAL", 25 * numero}, {"APROVADO", 1}});
    }
    std::unique_ptr<TQuadroImportacaoXml, TComponentFree> cte(CriaFormularioImportacao(lista, "CTE", "1.04"));
    cte->XMLDocument1->SetXML(Documento("cte104-rodavia-88214.xml"));
    cte->ExecutaWS("CTE");
    auto* g1 = dynamic_cast<TF_Nota_Entrada_DE_PARA_Produtos*>(cte.get());
    ASSERT_NE(g1, nullptr);
    EXPECT_FALSE(g1->tabItensCompra->TabVisible());
    std::unique_ptr<TQuadroImportacaoXml, TComponentFree> nfe(CriaFormularioImportacao(Application, "NFE", "2.00"));
    nfe->XMLDocument1->SetXML(Documento("nfe200-torvale-31457.xml"));
    nfe->ExecutaWS("NFE");
    g1 = dynamic_cast<TF_Nota_Entrada_DE_PARA_Produtos*>(nfe.get());
    EXPECT_TRUE(g1->tabItensCompra->TabVisible());
    TDataSet* ordens = g1->RxMemoryOrdemCompra;
    ordens->Open();
    for (int numero : {8, 7}) {
        ordens->Append();
        ordens->FieldByName("ANO_ORDEM_COMPRA")->SetAsFloat(2026);
        ordens->FieldByName("NUMERO_ORDEM_COMPRA")->SetAsString(std::to_string(numero));
        ordens->Post();
    }
    TDataSet* itens = g1->qryItensCompra;
    ASSERT_TRUE(itens->Active());
    ASSERT_EQ(itens->RecordCount(), 2);
    itens->First();
    EXPECT_EQ(itens->FieldByName("ORDEM_COMPRA")->AsString(), "2026/7");
    EXPECT_EQ(itens->FieldByName("QUANTIDADE")->DisplayText(), "70,00");
    EXPECT_EQ(itens->FieldByName("VALOR_TOTAL")->DisplayText(), "175,00");
    // Taking an order off drops its items.
    ordens->First();
    ordens->Delete();
    EXPECT_EQ(itens->RecordCount(), 1);
    EXPECT_EQ(itens->FieldByName("ORDEM_COMPRA")->AsString(), "2026/7");
}

TEST_F(LayoutsAntigos, TheRuleViewIsOneFormAndNeverOutlivesTheImports) {
    ASSERT_EQ(F_Nota_Entrada_Detalhe_Item_RegrasImposto, nullptr);
    TQuadroImportacaoXml* a = CriaFormularioImportacao(lista, "NFE", "3.10");
    TF_Nota_Entrada_Detalhe_Item_RegrasImposto* vista = F_Nota_Entrada_Detalhe_Item_RegrasImposto;
    ASSERT_NE(vista, nullptr);
    TQuadroImportacaoXml* b = CriaFormularioImportacao(Application, "NFE", "2.00");
    // A second import form reuses the view instead of making (and losing) another.
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Item_RegrasImposto, vista);
    a->Free();
    b->Free();
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Item_RegrasImposto, nullptr);
}

// The carrier settles its freight by a plan of three parcels: the CT-e's titles are the plan's,
// 33.33 % of 1,180.00 twice and the remainder last, each due its days after the emission, the
// first of them approved; nobody adds or removes a title by hand, and the save writes them.
TEST_F(LayoutsAntigos, TheCarriersPlanMakesTheCTesTitles) {
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 7001}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 31457},
                                          {"CHAVE_ACESSO_NFE", kChaveNFe}, {"SITUACAO", "F"}, {"CODIGO_FORNECEDOR", 201},
                                          {"DATA_ENTRADA", EncodeDate(2026, 12, 12)}, {"DATA_EMISSAO", EncodeDate(2026, 12, 10)}});
    erp.Exec("UPDATE KODRU_VEN.TRANSPORTADORA SET ID_TRANSP_PARAMETROS_REGRAS = 7 WHERE ID_ENTIDADE = 103");
    for (auto [numero, percentual, dias] : {std::tuple{1, 33.33, 15}, {2, 33.33, 30}, {3, 33.34, 45}})
        erp.Insert("KODRU_VEN.TRANSP_PARAMETROS_PARCELAS",
                   {{"ID_TRANSP_PARAMETROS_REGRAS", 7}, {"NUMERO", numero}, {"PERCENTUAL", percentual}, {"DIAS_VENCIMENTO", dias}});
    erp.SetConfig({{"UTILIZA_FECHAMENTO_FIN_FRETE", 1}});
    const double emissao = static_cast<double>(EncodeDate(2026, 12, 10));
    struct Titulo {
        double valor, vencimento;
        int aprovado;
    };
    const std::vector<Titulo> plano{{393.29, emissao + 15, 1}, {393.29, emissao + 30, 0}, {393.42, emissao + 45, 0}};
    for (const char* componente : {"FRETE PESO", "FRETE VALOR"}) ComponenteAprendido(componente);
    Direto(Documento("cte200-rodavia-88214.xml"), "CTE", "2.00", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 2);
        TDataSet* t = f.RxMTitulos;
        ASSERT_EQ(t->RecordCount(), 3);
        std::size_t i = 0;
        for (t->First(); !t->Eof(); t->Next(), ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(t->FieldByName("Valor")->AsFloat(), plano[i].valor, 0.001);
            EXPECT_EQ(std::floor(static_cast<double>(t->FieldByName("DataVencimento")->AsDateTime())), plano[i].vencimento);
            EXPECT_EQ(t->FieldByName("Aprovado")->AsInteger(), plano[i].aprovado);
            EXPECT_EQ(t->FieldByName("RazaoSocial")->AsString(), "TRANSPORTES RODAVIA LTDA");
        }
        EXPECT_FALSE(f.sbInserirTitulo->Enabled());
        EXPECT_FALSE(f.sbExcluirTitulo->Enabled());
        EXPECT_FALSE(f.cxGrid2DBTableView1->OptionsData.Inserting || f.cxGrid2DBTableView1->OptionsData.Deleting);
        ColunasDeMaterial(f);
        DistribuicaoDoFrete(f);
        ui.ExpectMessage("Documento 88214 - Dados Importados com sucesso.");
        EsperaEditor();
        f.B_GravaClick(f.B_Grava);
    });
    auto c = Nota(kChaveCTe);
    ASSERT_FALSE(c.empty());
    auto r = erp.Rows("SELECT VALOR, DATA_VENCIMENTO, NVL(SITUACAO_APROVACAO, '-') FROM KODRU_FIN.TITULO_PAGAR "
                      "WHERE SEQUENCIAL_NOTA_ENTRADA = :K ORDER BY DATA_VENCIMENTO",
                      {{"K", c[0]}});
    ASSERT_EQ(r.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(r[i][0].AsFloat(), plano[i].valor, 0.001);
        EXPECT_EQ(std::floor(static_cast<double>(r[i][1].AsDateTime())), plano[i].vencimento);
        if (plano[i].aprovado) EXPECT_EQ(r[i][2].AsString(), "A");
        else EXPECT_NE(r[i][2].AsString(), "A");
    }
}

// The refusals of each older generation's save: generation 2 opens its texts with " - ",
// generation 1 does not; nothing is written.
TEST_F(LayoutsAntigos, EachOlderGenerationRefusesItsSaveWithItsOwnTexts) {
    struct Caso {
        const char* nome;
        std::function<void(TQuadroImportacaoXml&)> prepara;
        std::string texto;  // without the opening of generation 2
        bool segundaApenas;
        bool antesDaTransacao = false;  // a silent abort in either generation
    };
    // A three-digit CFOP of interstate entry, registered, so the grid takes it.
    erp.Insert("KODRU_MAT.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", "210"}, {"NOME", "ENTRADA"}, {"OPERACAO", "E"},
                                                {"TIPO_NATUREZA", "FE"}, {"ATIVO", 1}});
    auto primeiraLinha = [](TQuadroImportacaoXml& f, const char* campo, const Variant& v) {
        TDataSet* g = f.RxMemoryData;
        g->First();
        g->Edit();
        g->FieldByName(campo)->SetValue(v);
        g->Post();
    };
    const Caso casos[] = {
        {"entrada amanhã", [](TQuadroImportacaoXml& f) { f.edt_Data->SetDate(EncodeDate(2026, 12, 16)); },
         "Operação não realizada! Data Entrada não pode ser superior a data atual.", false, true},
        // Three digits pass the CFOP's direction (it starts with 2) but not its length.
        {"CFOP de 3 dígitos", [&](TQuadroImportacaoXml& f) { primeiraLinha(f, "CfopPara", Variant(std::string("210"))); },
         "O Campo CFOP Para 210 não pode ser menor que 4 dígitos.", true},
        // The titles one cent short of the document's total.
        {"títulos", [](TQuadroImportacaoXml& f) {
             TDataSet* t = f.RxMTitulos;
             t->First();
             t->Edit();
             t->FieldByName("Valor")->SetAsFloat(10679.39);
             t->Post();
         },
         "Valor dos Títulos não confere com os itens da nota.\r\nTítulos: 21.358,79 - Nota: 21.358,80", false},
        {"sem quantidade", [&](TQuadroImportacaoXml& f) { primeiraLinha(f, "QuantidadeConvertida", Variant(0.0)); },
         "Atenção! Existem itens sem quantidade informada!\r\nPara gravar o item é necessário que a quantidade esteja preenchida! "
         "Por Favor Verifique os itens!",
         false},
    };
    for (const Caso& c : casos)
        for (const char* versao : {"3.10", "2.00"}) {
            if (c.segundaApenas && std::string(versao) == "2.00") continue;
            SCOPED_TRACE(std::string(c.nome) + " " + versao);
            const bool segunda = std::string(versao) == "3.10";
            Direto(Documento(segunda ? "nfe310-torvale-31457.xml" : "nfe200-torvale-31457.xml"), "NFE", versao, [&](TQuadroImportacaoXml& f) {
                Categoria(f, 1);
                Material(f, "TV-4105", "1004");
                ColunasDeMaterial(f);
                c.prepara(f);
                ui.ExpectMessage((segunda ? " - " : "") + c.texto);
                try {
                    f.B_GravaClick(f.B_Grava);
                    ADD_FAILURE() << "saved";
                } catch (const EAbort&) {
                    EXPECT_TRUE(!segunda || c.antesDaTransacao) << "generation 2 reports the abort as its failure";
                } catch (const Exception& e) {
                    EXPECT_TRUE(segunda && !c.antesDaTransacao) << e.Message;
                    EXPECT_EQ(e.Message.rfind("Importação não realizada!\r\r", 0), 0u) << e.Message;
                }
            });
        }
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE CODIGO_FORNECEDOR IS NOT NULL"), 0);
}

// The older generations' titles go to the user's local collection company, else to the finance
// parameters' local company of payables, else to the company itself; a title of a supplier whose
// entity is inactive refuses the save in the error box, after the rollback.
TEST_F(LayoutsAntigos, TheOlderGenerationsTitlesTakeTheirLocalCompanyAndAnActiveSupplier) {
    struct Caso {
        const char* nome;
        const char* preparo;
        double local;
    } casos[] = {
        {"nenhum parâmetro", "UPDATE KODRU_FIN.PARAMETROS SET CODIGO_EMPRESA_LOCAL_TIT_PAGAR = NULL", 1},
        {"parâmetro financeiro", "UPDATE KODRU_FIN.PARAMETROS SET CODIGO_EMPRESA_LOCAL_TIT_PAGAR = 5", 5},
        {"local de cobrança do usuário", "INSERT INTO KODRU_FIN.PARAMETRO_LOCAL_COBRANCA (CODIGO_EMPRESA, USUARIO, CODIGO_EMPRESA_LOCAL) "
                                         "VALUES (1, :U, 9)", 9},
    };
    auto importa = [&](bool segunda, const std::function<void(TQuadroImportacaoXml&)>& antes, bool recusa) {
        Direto(Documento(segunda ? "nfe310-torvale-31457.xml" : "nfe200-torvale-31457.xml"), "NFE", segunda ? "3.10" : "2.00",
               [&](TQuadroImportacaoXml& f) {
                   Categoria(f, 1);
                   Material(f, "TV-4105", "1004");
                   ColunasDeMaterial(f);
                   antes(f);
                   if (recusa) {
                       ui.ExpectMessage("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")
                           .Caption("Erro");
                       EXPECT_ANY_THROW(f.B_GravaClick(f.B_Grava));
                       return;
                   }
                   ui.ExpectMessage(segunda ? "Documento 31457 - Dados Importados com sucesso." : "Dados Importados com sucesso.");
                   if (segunda) EsperaEditor();
                   f.B_GravaClick(f.B_Grava);
               });
    };
    for (const Caso& c : casos)
        for (bool segunda : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (segunda ? " 3.10" : " 2.00"));
            erp.Exec("DELETE FROM KODRU_FIN.TITULO_PAGAR");
            erp.Exec("DELETE FROM KODRU_MAT.ITEM_ENTRADA");
            erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA");
            erp.Exec(c.preparo, {{"U", Variant(erp.User())}});
            importa(segunda, [](TQuadroImportacaoXml&) {}, false);
            auto locais = erp.Rows("SELECT DISTINCT T.CODIGO_EMPRESA_LOCAL FROM KODRU_FIN.TITULO_PAGAR T, KODRU_MAT.NOTA_ENTRADA N "
                                   "WHERE N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA AND N.CHAVE_ACESSO_NFE = :C",
                                   {{"C", Variant(kChaveNFe)}});
            ASSERT_EQ(locais.size(), 1u);
            EXPECT_EQ(locais[0][0].AsFloat(), c.local);
        }
    // The carrier's entity inactive, and the document's second title made out to the carrier.
    erp.Exec("UPDATE KODRU_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 103");
    for (bool segunda : {true, false}) {
        SCOPED_TRACE(segunda ? "inativo 3.10" : "inativo 2.00");
        erp.Exec("DELETE FROM KODRU_FIN.TITULO_PAGAR");
        erp.Exec("DELETE FROM KODRU_MAT.ITEM_ENTRADA");
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA");
        importa(segunda, [](TQuadroImportacaoXml& f) {
            TDataSet* t = f.RxMTitulos;
            t->Last();
            t->Edit();
            t->FieldByName("Fornecedor")->SetAsFloat(203);
            t->Post();
        }, true);
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA"), 0);
    }
}

// The item's taxes as each older generation writes them: generation 2 computes PIS and COFINS as
// the rate over the base (1.65 % and 7.6 % of 70.30: 1.15995 and 5.3428, which their columns keep
// to the cent), where generation 1 keeps the document's 1.20 and 5.40; either keeps the
// document's IPI (2.29, not the 2.28475 of 3.25 % over 70.30), and only generation 2 computes it,
// not rounded, for an item the document gives none.
TEST_F(LayoutsAntigos, EachOlderGenerationWritesTheItemsTaxesByItsOwnRule) {
    struct Caso {
        bool segunda;
        double pis, cofins, ipi, ipiSemValor;
    } casos[] = {{true, 1.16, 5.34, 2.29, 2.28475}, {false, 1.20, 5.40, 2.29, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.segunda ? "3.10" : "2.00");
        erp.Exec("DELETE FROM KODRU_FIN.TITULO_PAGAR");
        erp.Exec("DELETE FROM KODRU_MAT.ITEM_ENTRADA");
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA");
        Direto(Documento(c.segunda ? "nfe310-torvale-31457.xml" : "nfe200-torvale-31457.xml"), "NFE", c.segunda ? "3.10" : "2.00",
               [&](TQuadroImportacaoXml& f) {
                   Categoria(f, 1);
                   Material(f, "TV-4105", "1004");
                   ColunasDeMaterial(f);
                   TDataSet* g = f.RxMemoryData;
                   for (g->First(); !g->Eof(); g->Next()) {
                       const std::string de = g->FieldByName("ProdutoDe")->AsString();
                       if (de != "TV-2040" && de != "TV-4105") continue;
                       g->Edit();
                       // The situations first: their rules may set the rates.
                       g->FieldByName("CofinsPara")->SetAsString("50");
                       g->FieldByName("IpiPara")->SetAsString("000");
                       for (auto [campo, valor] : {std::pair{"AliquotaPis", 1.65}, {"BaseCalculoPIS", 70.30}, {"ValorPIS", 1.20},
                                                   {"AliquotaCofins", 7.6}, {"BaseCalculoCofins", 70.30}, {"ValorCofins", 5.40},
                                                   {"AliquotaIPI", 3.25}, {"BaseCalculoIPI", 70.30}})
                           g->FieldByName(campo)->SetAsFloat(valor);
                       g->FieldByName("ValorIPI")->SetAsFloat(de == "TV-2040" ? 2.29 : 0.0);
                       g->Post();
                   }
                   ui.ExpectMessage(c.segunda ? "Documento 31457 - Dados Importados com sucesso." : "Dados Importados com sucesso.");
                   if (c.segunda) EsperaEditor();
                   f.B_GravaClick(f.B_Grava);
               });
        auto item = [&](double material) {
            auto r = erp.Rows("SELECT VALOR_PIS_NFE, VALOR_COFINS_NFE, VALOR_IPI_NFE FROM KODRU_MAT.ITEM_ENTRADA WHERE CODIGO_MATERIAL = :M",
                              {{"M", Variant(material)}});
            EXPECT_EQ(r.size(), 1u);
            return r.empty() ? std::vector<Variant>(3, Variant(-1.0)) : r[0];
        };
        auto a = item(1002), b = item(1004);
        EXPECT_NEAR(a[0].AsFloat(), c.pis, 1e-9);
        EXPECT_NEAR(a[1].AsFloat(), c.cofins, 1e-9);
        EXPECT_NEAR(a[2].AsFloat(), c.ipi, 1e-9);
        EXPECT_NEAR(b[2].AsFloat(), c.ipiSemValor, 1e-9);
    }
}

// Two document items of one own product make one invoice item: its quantity and value are the
// sums, its unit value the value over the quantity; the quantity in the item's unit follows the
// material's purchase factor in generation 2 and the converted quantity in generation 1.
TEST_F(LayoutsAntigos, RowsOfOneProductMakeOneItemInEitherGeneration) {
    const std::string material =
        erp.Value("SELECT MAX(CODIGO_MATERIAL) FROM KODRU_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL_FORNECEDOR = 'TV-1020'").AsString();
    ASSERT_FALSE(material.empty());
    for (const char* versao : {"3.10", "2.00"}) {
        SCOPED_TRACE(versao);
        erp.Exec("DELETE FROM KODRU_FIN.TITULO_PAGAR");
        erp.Exec("DELETE FROM KODRU_MAT.ITEM_ENTRADA");
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA");
        const bool segunda = std::string(versao) == "3.10";
        Direto(Documento(segunda ? "nfe310-torvale-31457.xml" : "nfe200-torvale-31457.xml"), "NFE", versao, [&](TQuadroImportacaoXml& f) {
            Categoria(f, 1);
            Material(f, "TV-4105", "1004");
            // TV-2040 (15 units, 6,180.00) is taken as TV-1020's material (40 units, 4,740.00).
            Material(f, "TV-1020", material);
            Material(f, "TV-2040", material);
            ColunasDeMaterial(f);
            ui.ExpectMessage(segunda ? "Documento 31457 - Dados Importados com sucesso." : "Dados Importados com sucesso.");
            if (segunda) EsperaEditor();
            f.B_GravaClick(f.B_Grava);
            auto i = erp.Rows("SELECT QUANTIDADE, QUANTIDADE_CONVERSAO, VALOR_MERCADORIA, VALOR_UNITARIO_ITEM, VALOR_UNITARIO, "
                              "QUANTIDADE_UND FROM KODRU_MAT.ITEM_ENTRADA WHERE CODIGO_MATERIAL = :M",
                              {{"M", Variant(StrToFloat(material))}});
            ASSERT_EQ(i.size(), 1u);
            // The item's quantity is the first row's converted quantity (40): the grouping adds
            // up the document quantities (55) and the values, not the converted quantities.
            EXPECT_NEAR(i[0][0].AsFloat(), 40, 1e-9);
            EXPECT_NEAR(i[0][1].AsFloat(), 55, 1e-9);
            EXPECT_NEAR(i[0][2].AsFloat(), 10920.00, 0.001);
            // 10,920.00 / 55 = 198.5454..., kept to the cent by the columns.
            EXPECT_NEAR(i[0][3].AsFloat(), 198.55, 1e-9);
            // The unit cost, refreshed after the save since the item credits its taxes: 10,920.00
            // plus the IPI written (709.80 in generation 2, none in generation 1) less the credits
            // of IPI (6.5% of 10,920.00 = 709.80), ICMS (12% = 1,310.40), PIS 180.18 and COFINS
            // 829.92, over the quantity in the item's unit: 8,599.50 / 55 and 7,889.70 / 40, kept
            // to the cent by the column.
            EXPECT_NEAR(i[0][4].AsFloat(), segunda ? 156.35 : 197.24, 1e-9);
            // Generation 2: the purchase factor (1) times the document quantity; generation 1:
            // the converted quantity.
            EXPECT_NEAR(i[0][5].AsFloat(), segunda ? 55 : 40, 1e-9);
        });
    }
}

// The unit-cost refresh of the older generations: generation 1 costs the goods gross of the line
// discount, generation 2 net of it; an invoice none of whose items credits a tax keeps its costs.
TEST_F(LayoutsAntigos, TheUnitCostRefreshCostsTheNewInvoicesItemsByEachGenerationsRoutine) {
    Direto(Documento("nfe310-torvale-31457.xml"), "NFE", "3.10", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 1);
        Material(f, "TV-4105", "1004");
        ColunasDeMaterial(f);
        ui.ExpectMessage("Documento 31457 - Dados Importados com sucesso.");
        EsperaEditor();
        f.B_GravaClick(f.B_Grava);
    });
    const Variant nota = Nota(kChaveNFe)[0];
    const vs::data::Params k{{"K", nota}};
    // One line of 900.00 after a line discount of 100.00, 10 in stock units, crediting nothing,
    // on an invoice of 1,000.00 of products without header discount, expenses or freight.
    const Variant item = erp.Value("SELECT MIN(SEQUENCIAL_ITEM_ENTRADA) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k);
    erp.Exec("DELETE FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K AND SEQUENCIAL_ITEM_ENTRADA <> :I",
             {{"K", nota}, {"I", item}});
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = 900, VALOR_DESCONTO_ITEM = 100, QUANTIDADE_UND = 10, "
             "VALOR_IPI = 0, CREDITA_IPI = 0, CREDITA_ICMS = 0, CREDITA_PIS = 0, CREDITA_COFINS = 0, CREDITA_ICMS_ST = 0, "
             "VALOR_FRETE = 0, VALOR_ICMS_ST = 0, VALOR_ICMS_ST_RETIDO = 0, VALOR_UNITARIO = 55 WHERE SEQUENCIAL_NOTA_ENTRADA = :K",
             k);
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET TOTAL_PRODUTOS = 1000, DESCONTOS = 0, DESPESAS_ACESSORIAS = 0, FRETE = 0 "
             "WHERE SEQUENCIAL_NOTA_ENTRADA = :K",
             k);
    struct Caso {
        const char* versao;
        bool credita;
        double unitario;
    };
    for (const Caso& c : {Caso{"2.00", true, 100.0}, Caso{"3.10", true, 90.0}, Caso{"3.10", false, 55.0}}) {
        SCOPED_TRACE(std::string(c.versao) + (c.credita ? " with a credit" : " without credits"));
        erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET VALOR_UNITARIO = 55 WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k);
        lista->Q_Nota_Entrada->Close();  // the list is read again on the invoice
        std::unique_ptr<TQuadroImportacaoXml, TComponentFree> f(CriaFormularioImportacao(lista, "NFE", c.versao));
        auto* antiga = dynamic_cast<TQuadroGeracoesAntigas*>(f.get());
        ASSERT_NE(antiga, nullptr);
        antiga->CodigoEmpresa = 1;
        antiga->geraCustoMedio = c.credita;
        antiga->atualizaDadosCustoMedioUnitario(nota.AsFloat());
        EXPECT_NEAR(erp.Value("SELECT VALOR_UNITARIO FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k).AsFloat(),
                    c.unitario, 1e-9);
    }
}

// The quantity in an item's unit: the purchase factor of the material's unit times the document
// quantity, unless the category has the user give the auxiliary quantity.
TEST_F(LayoutsAntigos, TheQuantityInTheItemsUnitFollowsThePurchaseFactor) {
    erp.Insert("KODRU_MAT.CONVERSAO_UNIDADE", {{"CODIGO_MATERIAL", 1004}, {"UNIDADE_MEDIDA_CONVERSAO", "CX"}, {"FATOR_CONVERSAO", 12},
                                               {"UNIDADE_DEFAULT", 0}});
    std::unique_ptr<TQuadroImportacaoXml, TComponentFree> f(CriaFormularioImportacao(lista, "NFE", "3.10"));
    auto* g2 = dynamic_cast<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo*>(f.get());
    ASSERT_NE(g2, nullptr);
    struct Caso {
        double calcula;
        const char* unidade;
        double esperado;
    } casos[] = {{0, "CX", 36}, {0, "ZZ", 3}, {1, "CX", 7}};
    for (const Caso& c : casos) {
        g2->calcula_qtd = c.calcula;
        EXPECT_DOUBLE_EQ(g2->retornaQtd(c.unidade, 7, 3, 1004), c.esperado) << c.unidade << " " << c.calcula;
    }
}

// With the company's automatic entry taxes on, generation 1 still maps by its category alone:
// no rule is looked up, the rule view stays hidden and the items are written released (1) and
// without rule ids.
TEST_F(LayoutsAntigos, TheFirstGenerationNeverAppliesTheAutomaticEntryTaxRules) {
    erp.SetConfig({{"INICIO_IMPOSTO_ENTRADA_AUTO", EncodeDate(2026, 1, 1)}});
    Direto(Documento("nfe200-torvale-31457.xml"), "NFE", "2.00", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 1);
        EXPECT_FALSE(f.vImpostoEntradaAutomatico);
        EXPECT_FALSE(f.btnVisualizaRegrasImpostos->Visible());
        Material(f, "TV-4105", "1004");
        ColunasDeMaterial(f);
        ui.ExpectMessage("Dados Importados com sucesso.");
        f.B_GravaClick(f.B_Grava);
    });
    auto n = Nota(kChaveNFe);
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K AND LIBERADO_VALOR_ICMS_NFE = 1 "
                    "AND LIBERADO_VALOR_PIS_NFE = 1 AND ID_PARAMETRO_IMP_ENT_ICMS IS NULL AND ID_PARAMETRO_IMP_ENT_PISCOFINS IS NULL",
                    {{"K", n[0]}}),
              4);
}

// Generation 1 takes an entry CFOP of the supplier's state, whatever the family of the
// document's CFOP: the supplier of the NF-e is out of the company's state, so only "FE" natures.
TEST_F(LayoutsAntigos, TheFirstGenerationTakesTheEntryCfopsOfTheSuppliersState) {
    // an operation with a default IPI situation hands it to the row
    erp.Exec("UPDATE KODRU_MAT.NATUREZA_OPERACAO SET CST_PADRAO_IPI = '049' WHERE CODIGO_NATUREZA_OPERACAO = '2556'");
    Direto(Documento("nfe200-torvale-31457.xml"), "NFE", "2.00", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 1);
        TDataSet* g = f.RxMemoryData;
        g->First();
        ASSERT_EQ(g->FieldByName("CfopPara")->AsString(), "2101");
        struct Caso {
            const char *cfopDe, *cfopPara;
            bool aceito;
        } casos[] = {{"6101", "2556", true},
                     // no family rule: a CFOP 5xxx of the supplier still takes an out-of-state entry
                     {"5101", "2352", true},
                     {"6101", "1101", false},  // within the state
                     {"6101", "5101", false},  // an exit
                     {"6101", "9999", false}};
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.cfopDe) + " -> " + c.cfopPara);
            const std::string antes = g->FieldByName("CfopPara")->AsString();
            g->Edit();
            g->FieldByName("CfopDe")->SetAsString(c.cfopDe);
            if (c.aceito) {
                const std::string ipi = g->FieldByName("IpiPara")->AsString();
                g->FieldByName("CfopPara")->SetAsString(c.cfopPara);
                EXPECT_EQ(g->FieldByName("CfopPara")->AsString(), c.cfopPara);
                EXPECT_EQ(g->FieldByName("IpiPara")->AsString(), std::string(c.cfopPara) == "2556" ? "049" : ipi);
            } else {
                ui.ExpectMessage("CFOP inválido.").Caption("CFOP");
                EXPECT_THROW(g->FieldByName("CfopPara")->SetAsString(c.cfopPara), EAbort);
                EXPECT_EQ(g->FieldByName("CfopPara")->AsString(), antes);
            }
            g->Post();
        }
    });
}

// The row's material: its own name and unit, the factor of the supplier's unit (UN converts into
// the thousand 1002 is counted in at 0.001), its warehouse; a blocked material empties the row.
TEST_F(LayoutsAntigos, TheFirstGenerationFillsTheMaterialOfARowAndRefusesABlockedOne) {
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET SITUACAO = 'B' WHERE CODIGO_MATERIAL = 2003");
    Direto(Documento("nfe200-torvale-31457.xml"), "NFE", "2.00", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 1);
        TDataSet* g = f.RxMemoryData;
        ASSERT_TRUE(g->Locate("ProdutoDe", Variant("TV-3300"), {}));
        g->Edit();
        g->FieldByName("ProdutoPara")->SetAsString("1002");
        g->Post();
        EXPECT_EQ(g->FieldByName("DescricaoProdutoPara")->AsString(), "SACO VACUO 25X40");
        EXPECT_EQ(g->FieldByName("UnidadeMaterial")->AsString(), "MIL");
        EXPECT_DOUBLE_EQ(g->FieldByName("FatorConversao")->AsFloat(), 0.001);
        EXPECT_DOUBLE_EQ(g->FieldByName("QuantidadeConvertida")->AsFloat(), 2.0);  // 2,000 units
        EXPECT_EQ(g->FieldByName("CodigoAlmoxarifado")->AsInteger(), 2);           // 1002's own warehouse
        EXPECT_EQ(g->FieldByName("AplicacaoDireta")->AsInteger(), 0);

        ASSERT_TRUE(g->Locate("ProdutoDe", Variant("TV-4105"), {}));
        ui.ExpectMessage("Material não existe ou está bloqueado!").Caption("Material");
        g->Edit();
        g->FieldByName("ProdutoPara")->SetAsString("2003");
        g->Post();
        EXPECT_TRUE(g->FieldByName("ProdutoPara")->AsString().empty());
        EXPECT_TRUE(g->FieldByName("DescricaoProdutoPara")->AsString().empty());
    });
}

// The header's order list and its buttons show for an NF-e only, the referenced documents for a CT-e.
static void CabecalhoOrdens(TQuadroGeracoesAntigas& f, bool nfe) {
    for (TControl* c : std::initializer_list<TControl*>{f.Label2, f.Memo_OrdemCompra, f.B_OrdemCompra, f.B_LimpaOC, f.btnPreview})
        EXPECT_EQ(c->Visible(), nfe) << c->Name();
    EXPECT_EQ(f.grpDocReferenciados->Visible(), !nfe);
}

// Order 2026/7 attached: the memo lists it.
static void AnexaOrdem7(TQuadroGeracoesAntigas& f) {
    TDataSet* o = f.RxMemoryOrdemCompra;
    o->Append();
    o->FieldByName("ANO_ORDEM_COMPRA")->SetAsFloat(2026);
    o->FieldByName("NUMERO_ORDEM_COMPRA")->SetAsString("7");
    o->Post();
    EXPECT_EQ(Trim(f.Memo_OrdemCompra->Lines()->Text()), "2026/7");
}

// The material look-up offers the available materials by code and name; with orders listed,
// their materials come first, the order in the second column. The orders are the header's
// memo, cleared by its button; the controls are an NF-e's.
TEST_F(LayoutsAntigos, TheFirstGenerationsOrdersAreTheHeadersListAndLeadTheMaterialLookUp) {
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET SITUACAO = 'B' WHERE CODIGO_MATERIAL = 2003");
    erp.Insert("KODRU_MAT.ORDEM_COMPRA", {{"CODIGO_EMPRESA", 1}, {"ANO_ORDEM_COMPRA", 2026}, {"NUMERO_ORDEM_COMPRA", 7},
                                          {"NUMERO_ORDEM", "2026/7"}, {"APROVADO", "S"}, {"ENVIADA", 1}});
    erp.Insert("KODRU_MAT.ITEM_COMPRA", {{"ANO_ORDEM_COMPRA", 2026}, {"NUMERO_ORDEM_COMPRA", 7}, {"CODIGO_MATERIAL", 1004},
                                         {"QUANTIDADE", 70}, {"CODIGO_UNIDADE_MEDIDA", "RL"}, {"VALOR_UNITARIO", 2.5},
                                         {"VALOR_TOTAL", 175}, {"APROVADO", 1}});
    DialogoPesquisa pesquisa;
    auto oferecidos = [&](TQuadroImportacaoXml& f) {
        std::vector<std::pair<std::string, std::string>> linhas;
        ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            TDataSet* q = p.Query;
            for (q->First(); !q->Eof(); q->Next())
                linhas.emplace_back(q->FieldByName("Código")->AsString(),
                                    q->FindField("Ordem Compra") ? q->FieldByName("Ordem Compra")->AsString() : "-");
            p.SetModalResult(mrCancel);
        });
        EXPECT_EQ(f.MontaPesquisa(0), "");
        return linhas;
    };
    Direto(Documento("nfe200-torvale-31457.xml"), "NFE", "2.00", [&](TQuadroImportacaoXml& f3) {
        auto& f = dynamic_cast<TF_Nota_Entrada_DE_PARA_Produtos&>(f3);
        CabecalhoOrdens(f, true);
        EXPECT_FALSE(f.Memo_OrdemCompra->Enabled());
        EXPECT_EQ(f.pgcItens->Height(), 347);
        Categoria(f, 1);
        auto todos = oferecidos(f);
        ASSERT_FALSE(todos.empty());
        EXPECT_EQ(todos.front(), (std::pair<std::string, std::string>{"1001", "-"}));
        EXPECT_EQ(std::count(todos.begin(), todos.end(), std::pair<std::string, std::string>{"2003", "-"}), 0);

        AnexaOrdem7(f);
        auto comOrdem = oferecidos(f);
        ASSERT_EQ(comOrdem.size(), todos.size() + 1);
        EXPECT_EQ(comOrdem.front(), (std::pair<std::string, std::string>{"1004", "2026/7"}));
        EXPECT_EQ(comOrdem[1].second, "");

        // The pick button offers the issuer's open orders (order 7 has no supplier: none here).
        F_PesquisaGlobal = Create<TF_PesquisaGlobal>(Application);
        ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& d) {
            EXPECT_EQ(d.Width(), 750);
            user::Click(d.B_Cancela);
        });
        f.B_OrdemCompra->Click();
        F_PesquisaGlobal->Free();
        F_PesquisaGlobal = nullptr;
        EXPECT_EQ(Trim(f.Memo_OrdemCompra->Lines()->Text()), "2026/7");

        f.B_LimpaOC->Click();
        EXPECT_TRUE(Trim(f.Memo_OrdemCompra->Lines()->Text()).empty());
        EXPECT_EQ(f.qryItensCompra->RecordCount(), 0);
    });
    Direto(Documento("cte104-rodavia-88214.xml"), "CTE", "1.04", [&](TQuadroImportacaoXml& f3) {
        auto& f = dynamic_cast<TF_Nota_Entrada_DE_PARA_Produtos&>(f3);
        CabecalhoOrdens(f, false);
        EXPECT_TRUE(f.pTituloPagar->Visible());
        EXPECT_TRUE(f.grpDocReferenciados->Visible());
        EXPECT_EQ(f.pgcItens->Height(), 135);
    });
}

// Generation 1 maps an NF-e line with the document's own rates and amounts; its one PIS/COFINS
// column shows the PIS situation while the mapping is that of the COFINS situation, and an IPI
// situation 50 is looked up as 050.
TEST_F(LayoutsAntigos, TheFirstGenerationMapsAnNFeLineWithTheDocumentsTaxes) {
    std::string nfe = Documento("nfe200-torvale-31457.xml");
    const std::string pis = "<PISAliq>\n              <CST>01</CST>";
    ASSERT_NE(nfe.find(pis), std::string::npos);
    nfe.replace(nfe.find(pis), pis.size(), "<PISAliq>\n              <CST>02</CST>");
    Direto(nfe, "NFE", "2.00", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 1);
        TDataSet* g = f.RxMemoryData;
        ASSERT_TRUE(g->Locate("ProdutoDe", Variant("TV-1020"), {}));
        EXPECT_EQ(g->FieldByName("CofinsDe")->AsString(), "02");
        EXPECT_EQ(g->FieldByName("CofinsPara")->AsString(), "50");  // COFINS 01 of category 1
        EXPECT_EQ(g->FieldByName("IpiDe")->AsString(), "50");
        EXPECT_EQ(g->FieldByName("IpiPara")->AsString(), "000");
        for (auto [campo, valor] : {std::pair{"AliquotaPis", 1.65}, {"BaseCalculoPIS", 4740.00}, {"ValorPIS", 78.21},
                                    {"AliquotaCofins", 7.6}, {"ValorCofins", 360.24}, {"AliquotaIcms", 12.0}})
            EXPECT_NEAR(g->FieldByName(campo)->AsFloat(), valor, 1e-9) << campo;
    });
}

// Generation 1 gives each component of a CT-e its own row, named after it and looked up by that
// name among the learned CT-e parameters; the document's ICMS is shared among the rows by value
// (980.00 and 200.00 of 1,180.00: 117.60 and 24.00 of 141.60).
TEST_F(LayoutsAntigos, TheFirstGenerationMapsEachCTeComponentByItsName) {
    struct Linha {
        const char *nome, *produto, *icmsPara, *ipiDe, *cofinsPara;
        double valor, aliquotaPis, base, icms;
    };
    const Linha semParametro[] = {{"FRETE PESO", "", "000", "053", "", 980.00, 0, 980.00, 117.60},
                                  {"FRETE VALOR", "", "000", "053", "", 200.00, 0, 200.00, 24.00}};
    // The learned row gives the material, its situations and rates; nothing of the document's IPI.
    const Linha comParametro[] = {{"FRETE PESO", "3001", "000", "", "50", 980.00, 1.65, 980.00, 117.60},
                                  semParametro[1]};
    for (bool aprendido : {false, true}) {
        SCOPED_TRACE(aprendido ? "learned" : "not learned");
        if (aprendido) ComponenteAprendido("FRETE PESO");
        const Linha* esperado = aprendido ? comParametro : semParametro;
        Direto(Documento("cte104-rodavia-88214.xml"), "CTE", "1.04", [&](TQuadroImportacaoXml& f) {
            Categoria(f, 2);
            TDataSet* g = f.RxMemoryData;
            ASSERT_EQ(g->RecordCount(), 2);
            g->First();
            for (int i = 0; i < 2; ++i, g->Next()) {
                const Linha& e = esperado[i];
                SCOPED_TRACE(e.nome);
                EXPECT_EQ(g->FieldByName("ProdutoDescricao")->AsString(), e.nome);
                EXPECT_EQ(g->FieldByName("ProdutoQtde")->AsFloat(), 1.0);
                EXPECT_NEAR(g->FieldByName("ProdutoValor")->AsFloat(), e.valor, 1e-9);
                EXPECT_EQ(g->FieldByName("ProdutoPara")->AsString(), e.produto);
                EXPECT_EQ(g->FieldByName("CfopPara")->AsString(), "2352");  // 6352 of category 2
                EXPECT_EQ(g->FieldByName("IcmsDe")->AsString(), "00");
                EXPECT_EQ(g->FieldByName("IcmsPara")->AsString(), e.icmsPara);
                EXPECT_EQ(g->FieldByName("IpiDe")->AsString(), e.ipiDe);
                EXPECT_EQ(g->FieldByName("IpiPara")->AsString(), "049");
                EXPECT_EQ(g->FieldByName("CofinsDe")->AsString(), "");
                EXPECT_EQ(g->FieldByName("CofinsPara")->AsString(), e.cofinsPara);
                EXPECT_NEAR(g->FieldByName("AliquotaPis")->AsFloat(), e.aliquotaPis, 1e-9);
                EXPECT_NEAR(g->FieldByName("AliquotaIcms")->AsFloat(), 12.0, 1e-9);
                EXPECT_NEAR(g->FieldByName("BaseCalculoIcms")->AsFloat(), e.base, 1e-9);
                EXPECT_NEAR(g->FieldByName("ValorIcms")->AsFloat(), e.icms, 1e-9);
            }
            if (aprendido) {
                ASSERT_TRUE(g->Locate("ProdutoDescricao", Variant("FRETE PESO"), {}));
                EXPECT_EQ(g->FieldByName("DescricaoProdutoPara")->AsString(), "FRETE PESO");
                EXPECT_EQ(g->FieldByName("UnidadeMedida")->AsString(), "SV");
            }
        });
    }
}

// In generation 1 an unknown title supplier is refused in a box captioned "Títulos" and the title
// keeps its supplier; F3 in the category edit opens the category look-up and applies the pick.
TEST_F(LayoutsAntigos, TheFirstGenerationRefusesAnUnknownTitleSupplierAndLooksUpTheCategoryOnF3) {
    DialogoPesquisa pesquisa;
    Direto(Documento("cte104-rodavia-88214.xml"), "CTE", "1.04", [&](TQuadroImportacaoXml& f) {
        TDataSet* t = f.RxMTitulos;
        ASSERT_EQ(t->RecordCount(), 1);
        const std::string fornecedor = t->FieldByName("Fornecedor")->AsString();
        const std::string nome = t->FieldByName("RazaoSocial")->AsString();
        ASSERT_FALSE(fornecedor.empty());
        t->Edit();
        ui.ExpectMessage("Fornecedor não existe!").Caption("Títulos");
        EXPECT_THROW(t->FieldByName("Fornecedor")->SetAsFloat(999), EAbort);
        EXPECT_EQ(t->FieldByName("Fornecedor")->AsString(), fornecedor);
        t->FieldByName("Fornecedor")->SetAsFloat(201);
        EXPECT_EQ(t->FieldByName("RazaoSocial")->AsString(),
                  erp.Value("SELECT RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 201").AsString());
        EXPECT_NE(t->FieldByName("RazaoSocial")->AsString(), nome);
        t->Cancel();

        f.edt_Data->SetDate(EncodeDate(2026, 12, 15));
        ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            ASSERT_TRUE(p.Query->Locate("Código", Variant(2.0)));
            user::Click(p.B_OK);
        });
        user::Key(f.edt_CategoriaEntrada, 114);
        EXPECT_EQ(f.edt_CategoriaEntrada->Text(), "2");
        EXPECT_EQ(f.RxMemoryData->RecordCount(), 2);  // the CT-e's two components
    });
}

// The user maps a CT-e's two components to two materials: the first item written (material
// 1004, the "FRETE VALOR" row) teaches the parameter of its own component, never the name of
// another row beside its material; one parameter is learned per import.
TEST_F(LayoutsAntigos, TheFirstGenerationLearnsTheCTeParameterOfTheItemsOwnComponent) {
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 7001}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 31457},
                                          {"CHAVE_ACESSO_NFE", kChaveNFe}, {"SITUACAO", "F"}, {"CODIGO_FORNECEDOR", 201},
                                          {"DATA_ENTRADA", EncodeDate(2026, 12, 12)}, {"DATA_EMISSAO", EncodeDate(2026, 12, 10)}});
    Direto(Documento("cte104-rodavia-88214.xml"), "CTE", "1.04", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 2);
        TDataSet* g = f.RxMemoryData;
        for (auto [componente, material] : {std::pair{"FRETE PESO", "3001"}, {"FRETE VALOR", "1004"}}) {
            ASSERT_TRUE(g->Locate("ProdutoDescricao", Variant(componente), {}));
            g->Edit();
            g->FieldByName("ProdutoPara")->SetAsString(material);
            g->FieldByName("CofinsPara")->SetAsString("50");
            g->Post();
        }
        ColunasDeMaterial(f);
        ui.ExpectMessage("Dados Importados com sucesso.");
        bool direta = false;
        for (g->First(); !g->Eof(); g->Next()) direta = direta || g->FieldByName("AplicacaoDireta")->AsInteger() == 1;
        if (direta) ui.ExpectMessage("No documento importado existem itens de aplicação direta.").Containing();
        f.B_GravaClick(f.B_Grava);
    });
    auto aprendidos = erp.Rows("SELECT MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, CST_ICMS, ALIQUOTA_ICMS, CST_IPI, "
                               "CST_PIS_COFINS FROM KODRU_MAT.PARAMETRO_IMPORT_XML_CTE "
                               "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 2 AND MATERIAL_DESCRICAO_DE <> 'FRETE'");
    ASSERT_EQ(aprendidos.size(), 1u);
    EXPECT_EQ(aprendidos[0][0].AsString(), "FRETE VALOR");
    ASSERT_FALSE(aprendidos[0][1].IsNull());
    EXPECT_EQ(aprendidos[0][1].AsInteger(), 1004);
    // What the user confirmed for it: the material's unit and the row's situations and ICMS rate.
    EXPECT_EQ(aprendidos[0][2].AsString(), "RL");
    EXPECT_EQ(aprendidos[0][3].AsString(), "000");
    EXPECT_NEAR(aprendidos[0][4].AsFloat(), 12.0, 1e-9);
    EXPECT_EQ(aprendidos[0][5].AsString(), "049");
    EXPECT_EQ(aprendidos[0][6].AsString(), "50");
}

// The second generation's header carries the order list with its pick and clear buttons for an
// NF-e; a CT-e shows its referenced documents instead.
TEST_F(LayoutsAntigos, TheSecondGenerationsHeaderListsTheOrdersOfAnNFeAndClearsThem) {
    Direto(Documento("nfe310-torvale-31457.xml"), "NFE", "3.10", [&](TQuadroImportacaoXml& f3) {
        auto& f = dynamic_cast<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo&>(f3);
        CabecalhoOrdens(f, true);
        EXPECT_FALSE(f.grpDocReferenciados->Visible());
        EXPECT_FALSE(f.Memo_OrdemCompra->Enabled());
        EXPECT_EQ(f.Label2->Caption(), "Ordem Compra");
        EXPECT_EQ(f.B_LimpaOC->Hint(), "Limpar");
        Categoria(f, 1);
        AnexaOrdem7(f);
        f.B_LimpaOC->Click();
        EXPECT_TRUE(Trim(f.Memo_OrdemCompra->Lines()->Text()).empty());
        EXPECT_EQ(f.RxMemoryOrdemCompra->RecordCount(), 0);
    });
    Direto(Documento("cte200-rodavia-88214.xml"), "CTE", "2.00", [&](TQuadroImportacaoXml& f3) {
        auto& f = dynamic_cast<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo&>(f3);
        CabecalhoOrdens(f, false);
        EXPECT_TRUE(f.grpDocReferenciados->Visible());
    });
}

// The older layouts, too, number each item once: a document with two items numbered 1 is refused
// when it is bound.
TEST_F(LayoutsAntigos, AnOlderNFeThatRepeatsAnItemNumberIsRefused) {
    for (auto [xml, versao] : {std::pair{"nfe200-torvale-31457.xml", "2.00"}, {"nfe310-torvale-31457.xml", "3.10"}}) {
        SCOPED_TRACE(versao);
        std::string texto = Documento(xml);
        const std::string segundo = "<det nItem=\"2\"";
        ASSERT_NE(texto.find(segundo), std::string::npos);
        texto.replace(texto.find(segundo), segundo.size(), "<det nItem=\"1\"");
        std::unique_ptr<TQuadroImportacaoXml, TComponentFree> f(CriaFormularioImportacao(lista, "NFE", versao));
        f->XMLDocument1->SetActive(false);
        f->XMLDocument1->SetXML(texto);
        try {
            f->ExecutaWS("NFE");
            ADD_FAILURE() << "bound";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "A NF-e repete o item de número 1 (nItem): o leiaute da NF-e não admite dois itens com o mesmo número.");
        }
    }
}

// The older generations' category exit: an expense-contract category shows no contract panel
// (their forms have none), and leaving the field again with another category changes only the
// label, neither the mapped rows nor the orders listed since nor the applied category.
TEST_F(LayoutsAntigos, AnOlderGenerationsCategoryIsAppliedOnceAndShowsNoPanelOfTheThirdGeneration) {
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET CONTRATO_DESPESA = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    const std::string frete =
        erp.Value("SELECT DESCRICAO FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 2").AsString();
    for (auto [xml, versao] : {std::pair{"nfe200-torvale-31457.xml", "2.00"}, {"nfe310-torvale-31457.xml", "3.10"}}) {
        SCOPED_TRACE(versao);
        Direto(Documento(xml), "NFE", versao, [&](TQuadroImportacaoXml& f3) {
            auto& f = dynamic_cast<TQuadroGeracoesAntigas&>(f3);
            Categoria(f, 1);
            EXPECT_FALSE(f.gbContratoDespesas->Visible());
            EXPECT_FALSE(f.gbOrdemCompra->Visible());
            EXPECT_EQ(f.contrato_despesa, 0);
            const int linhas = f.RxMemoryData->RecordCount();
            ASSERT_GT(linhas, 0);
            AnexaOrdem7(f);
            f.edt_CategoriaEntrada->SetText("2");
            f.edt_CategoriaEntradaExit(f.edt_CategoriaEntrada);
            EXPECT_EQ(f.lblCategoria->Caption(), frete);
            EXPECT_EQ(Trim(f.Memo_OrdemCompra->Lines()->Text()), "2026/7");
            EXPECT_EQ(f.RxMemoryOrdemCompra->RecordCount(), 1);
            EXPECT_EQ(f.RxMemoryData->RecordCount(), linhas);
            EXPECT_EQ(f.SeqCategoriaEntrada().AsInteger(), 1);
            EXPECT_FALSE(f.gbContratoDespesas->Visible());
        });
    }
}

// The second generation learns the freight's CT-e parameter the user confirmed (the category had
// none): its material, unit and situations, as the next import proposes them.
TEST_F(LayoutsAntigos, TheSecondGenerationLearnsTheConfirmedCTeParameter) {
    erp.Exec("DELETE FROM KODRU_MAT.PARAMETRO_IMPORT_XML_CTE");
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 7001}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 31457},
                                          {"CHAVE_ACESSO_NFE", kChaveNFe}, {"SITUACAO", "F"}, {"CODIGO_FORNECEDOR", 201},
                                          {"DATA_ENTRADA", EncodeDate(2026, 12, 12)}, {"DATA_EMISSAO", EncodeDate(2026, 12, 10)}});
    Direto(Documento("cte200-rodavia-88214.xml"), "CTE", "2.00", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 2);
        // One row per component, neither learned yet.
        TDataSet* g = f.RxMemoryData;
        ASSERT_EQ(g->RecordCount(), 2);
        for (g->First(); !g->Eof(); g->Next()) {
            EXPECT_TRUE(g->FieldByName("ProdutoPara")->AsString().empty());
            g->Edit();
            g->FieldByName("ProdutoPara")->SetAsString("3001");
            g->FieldByName("CofinsPara")->SetAsString("50");
            g->Post();
        }
        ColunasDeMaterial(f);
        DistribuicaoDoFrete(f);
        ui.ExpectMessage("Documento 88214 - Dados Importados com sucesso.");
        EsperaEditor();
        f.B_GravaClick(f.B_Grava);
    });
    auto aprendidos = erp.Rows("SELECT MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, CST_ICMS, CST_PIS_COFINS "
                               "FROM KODRU_MAT.PARAMETRO_IMPORT_XML_CTE WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 2");
    // One parameter per import: the component of the grid row the save ends on.
    ASSERT_EQ(aprendidos.size(), 1u);
    EXPECT_EQ(aprendidos[0][0].AsString(), "FRETE VALOR");
    ASSERT_FALSE(aprendidos[0][1].IsNull());
    EXPECT_EQ(aprendidos[0][1].AsInteger(), 3001);
    EXPECT_EQ(aprendidos[0][2].AsString(), "SV");
    EXPECT_EQ(aprendidos[0][3].AsString(), "000");
    EXPECT_EQ(aprendidos[0][4].AsString(), "50");
}

// ---------------------------------------------------------------- the DANFE preview

namespace {

class Danfe : public LayoutsAntigos {
protected:
    void SetUp() override {
        LayoutsAntigos::SetUp();
        certificados = vs::fakes::SefazCertificados::Gera(pasta + "/cert", "41552780000160", "senha-A1");
        pdfs = std::make_unique<vs::fakes::FakeServer>(vs::fakes::TlsOptions{certificados.servidorCert, certificados.servidorChave, ""});
        pdfs->On("GET", "/danfe/.*", [this](const vs::fakes::Request& r) {
            vs::fakes::Reply resposta;
            resposta.body = r.path == "/danfe/pagina.html" ? "<html>login</html>" : "%PDF-1.4\n% DANFE " + std::string(kChaveNFe);
            resposta.contentType = "application/pdf";
            return resposta;
        });
        pdfs->Start();
        ConfiguracaoDANFE().ArquivoCA = certificados.caPem;
        enderecos.On("GET", "/ManagerAPIWeb/nfe/imprime", [this](const vs::fakes::Request&) {
            vs::fakes::Reply resposta;
            resposta.body = endereco;
            resposta.contentType = "text/plain";
            return resposta;
        });
        enderecos.Start();
        erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET XML_PORTA = :P", {{"P", Variant(static_cast<double>(enderecos.Port()))}});
    }
    void TearDown() override {
        enderecos.Stop();
        pdfs->Stop();
        ConfiguracaoDANFE().ArquivoCA.clear();
        std::filesystem::remove(vs::os::TempFolder() + kChaveNFe + ".pdf");
        LayoutsAntigos::TearDown();
    }
    // Presses "&DANFE" on the loaded NF-e form of a generation; the error text, "" when none.
    std::string Visualiza(const std::string& versao, const std::string& chave = kChaveNFe) {
        std::string erro;
        Direto(Documento(versao == "3.10" ? "nfe310-torvale-31457.xml" : "nfe200-torvale-31457.xml"), "NFE", versao, [&](TQuadroImportacaoXml& f) {
            f.nChaveAcesso = chave;
            f.ChaveAcessoNFe.clear();
            if (!vs::xml_import::ChaveAcessoValida(chave))
                ui.ExpectMessage("Chave de acesso inválida! Informe os 44 dígitos da chave com o dígito verificador correto.");
            try {
                // The button as the user presses it when all goes well; its handler to see the error.
                if (endereco.rfind("https://", 0) == 0 && endereco.find(".pdf") != std::string::npos && chave == kChaveNFe)
                    user::Click(f.btnPreview);
                else
                    static_cast<TQuadroGeracoesAntigas&>(f).btnPreviewClick(f.btnPreview);
            } catch (const EAbort&) {
                erro = "abort";
            } catch (const Exception& e) {
                erro = e.Message;
            }
        });
        return erro;
    }
    vs::fakes::SefazCertificados certificados;
    std::unique_ptr<vs::fakes::FakeServer> pdfs;
    vs::fakes::FakeServer enderecos;
    std::string endereco;
};

}  // namespace

TEST_F(Danfe, ThePdfIsFetchedOverHttpsSavedUnderTheKeyAndOpened) {
    for (const std::string versao : {"3.10", "2.00"}) {
        endereco = pdfs->BaseUrl() + "/danfe/" + kChaveNFe + ".pdf";
        EXPECT_EQ(Visualiza(versao), "") << versao;
        const std::string arquivo = vs::os::TempFolder() + kChaveNFe + ".pdf";
        EXPECT_EQ(vs::os::ReadAllText(arquivo).rfind("%PDF-1.4", 0), 0u);
        ASSERT_FALSE(ui.ShellRequests().empty());
        EXPECT_EQ(ui.ShellRequests().back().File, arquivo);
    }
    auto pedidos = enderecos.Requests();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0].Param("ChaveNota"), kChaveNFe);
    EXPECT_EQ(pedidos[0].Param("Url"), "1");
    EXPECT_EQ(pedidos[0].Header("Authorization").rfind("Basic ", 0), 0u);
    // The service's credentials never go to the PDF's server.
    for (const auto& r : pdfs->Requests()) EXPECT_EQ(r.Header("Authorization"), "");
}

TEST_F(Danfe, WhatIsNotAPdfOverHttpsOrAKeyThatIsNotOneIsRefused) {
    const std::string https = pdfs->BaseUrl();
    const std::string http = "http://127.0.0.1:" + std::to_string(pdfs->Port());
    struct Caso {
        std::string endereco, chave, erro;
    } casos[] = {
        {http + "/danfe/x.pdf", kChaveNFe, "Endereço do DANFE recusado (somente HTTPS)"},
        {"file:///etc/passwd", kChaveNFe, "Endereço do DANFE recusado (somente HTTPS)"},
        {https + "/danfe/pagina.html", kChaveNFe, "O DANFE recebido não é um arquivo PDF."},
        {https + "/danfe/x.pdf", "../../tmp/x", "abort"},
        {https + "/danfe/x.pdf", std::string(kChaveNFe).substr(0, 43) + "0", "abort"},
    };
    for (const Caso& c : casos) {
        endereco = c.endereco;
        const std::string erro = Visualiza("3.10", c.chave);
        EXPECT_EQ(erro.rfind(c.erro, 0), 0u) << c.endereco << " " << erro;
    }
    EXPECT_TRUE(ui.ShellRequests().empty());
    EXPECT_FALSE(FileExists(vs::os::TempFolder() + kChaveNFe + ".pdf"));
    // A key refused names no request at all.
    EXPECT_EQ(enderecos.Requests().size(), 3u);
}

// Generation 2's grid takes a company code only when it exists for an entry; a refused code
// leaves the row as it was, with the box of its own field.
TEST_F(LayoutsAntigos, TheSecondGenerationsGridChecksEachCompanyCode) {
    struct Caso {
        const char* campo;
        std::string valor, mensagem, titulo;  // no message: the code is taken
    } casos[] = {
        {"IcmsPara", "999", " - ICMS inválido.", "ICMS"},
        // An IPI situation of the exits is no entry's.
        {"IpiPara", "050", " - IPI inválido.", "IPI"},
        {"CofinsPara", "99", " - PIS/Cofins inválido.", "PIS/COFINS"},
        // The supplier's 6101 calls for an entry CFOP of the 2 family.
        {"CfopPara", "1101",
         "O CFOP informado 1101 está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para utilização Fora do "
         "Estado! Por favor, verifique!",
         "Atenção"},
        {"CfopPara", "2999", "CFOP Inválido, ou não cadastrado!\r\nCFOP: 2999", "Atenção"},
        {"CfopPara", "", "", ""},
        {"CfopPara", "2556", "", ""},
        {"IpiPara", "049", "", ""},
    };
    Direto(Documento("nfe310-torvale-31457.xml"), "NFE", "3.10", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 1);
        TDataSet* g = f.RxMemoryData;
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.campo) + " " + c.valor);
            g->First();
            const std::string antes = g->FieldByName(c.campo)->AsString();
            g->Edit();
            if (!c.mensagem.empty()) ui.ExpectMessage(c.mensagem).Caption(c.titulo);
            bool recusado = false;
            try {
                g->FieldByName(c.campo)->SetAsString(c.valor);
                g->Post();
            } catch (const EAbort&) {
                recusado = true;
                g->Cancel();
            }
            EXPECT_EQ(recusado, !c.mensagem.empty());
            EXPECT_EQ(g->FieldByName(c.campo)->AsString(), recusado ? antes : c.valor);
        }
        // The PIS/COFINS situation brings no rates of its own: the document's 1.65 % stays.
        g->First();
        g->Edit();
        g->FieldByName("CofinsPara")->SetAsString("70");
        g->Post();
        EXPECT_NEAR(g->FieldByName("AliquotaPis")->AsFloat(), 1.65, 1e-9);
        // Before the load has finished no code is looked up.
        f.Confere = false;
        g->Edit();
        g->FieldByName("IcmsPara")->SetAsString("999");
        g->Post();
        EXPECT_EQ(g->FieldByName("IcmsPara")->AsString(), "999");
    });
}

// On a CT-e the IPI rate is the user's only while the situation taxes it.
TEST_F(LayoutsAntigos, TheSecondGenerationsCTeIpiRateFollowsItsSituation) {
    Direto(Documento("cte200-rodavia-88214.xml"), "CTE", "2.00", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 2);
        TDataSet* g = f.RxMemoryData;
        g->First();
        g->Edit();
        g->FieldByName("IpiPara")->SetAsString("000");
        g->FieldByName("AliquotaIPI")->SetAsFloat(5);
        g->Post();
        EXPECT_TRUE(f.cxGrid1DBBandedTableViewALIQIPI->Options.Editing);
        g->Edit();
        g->FieldByName("IpiPara")->SetAsString("049");
        g->Post();
        EXPECT_EQ(g->FieldByName("AliquotaIPI")->AsFloat(), 0.0);
        EXPECT_FALSE(f.cxGrid1DBBandedTableViewALIQIPI->Options.Editing);
    });
}

// Generation 2's load takes the document's installments alone (an open advance of the issuer is
// not offered), and a title's supplier must be one: an issuer without a supplier record stops
// the load at its first installment, while the same document without installments loads.
TEST_F(LayoutsAntigos, TheSecondGenerationsLoadTakesTheInstallmentsAndChecksTheirSupplier) {
    erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", 9001}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 201},
                                          {"ORIGEM", "A"}, {"VALOR", 500.0}, {"NUMERO_TITULO", "AD-1"},
                                          {"DATA_EMISSAO", EncodeDate(2026, 12, 1)}, {"DATA_VENCIMENTO", EncodeDate(2026, 12, 20)}});
    const std::string nfe = Documento("nfe310-torvale-31457.xml");
    std::string semCobranca = nfe;
    semCobranca.erase(semCobranca.find("<cobr>"), semCobranca.find("</cobr>") + 7 - semCobranca.find("<cobr>"));
    Direto(nfe, "NFE", "3.10", [&](TQuadroImportacaoXml& f) {
        TDataSet* t = f.RxMTitulos;
        ASSERT_EQ(t->RecordCount(), 2);
        double soma = 0;
        int sequencial = 1;
        for (t->First(); !t->Eof(); t->Next(), ++sequencial) {
            soma += t->FieldByName("Valor")->AsFloat();
            EXPECT_EQ(t->FieldByName("Sequencial")->AsInteger(), sequencial);
            EXPECT_EQ(t->FieldByName("Fornecedor")->AsInteger(), 201);
            EXPECT_EQ(t->FieldByName("Adiantamento")->AsInteger(), 0);
        }
        EXPECT_NEAR(soma, 21358.80, 0.001);
        EXPECT_TRUE(f.Memo_OrdemCompra->Visible());

        erp.Exec("UPDATE KODRU_MAT.FORNECEDOR SET ID_ENTIDADE = NULL WHERE CODIGO_FORNECEDOR = 201");
        f.codigo_fornecedor = 0;
        f.Confere = false;
        ui.ExpectMessage(" - Fornecedor não existe!").Caption("Títulos");
        EXPECT_THROW(f.CarregaDadosNotaFiscal(), EAbort);
        EXPECT_FALSE(f.Confere);

        f.XMLDocument1->SetActive(false);
        f.XMLDocument1->SetXML(semCobranca);
        f.ExecutaWS("NFE");
        f.CarregaDadosNotaFiscal();
        EXPECT_TRUE(f.Confere);
        EXPECT_EQ(f.RxMTitulos->RecordCount(), 0);
    });
}

// A CT-e in generation 2: one title for the fat (its dup gives none), and the documents it
// carries, its NF first and then its NF-e, each NF-e with what the company's e-documents hold
// (nothing for a key they do not).
TEST_F(LayoutsAntigos, TheSecondGenerationsCTeLoadsItsFatAndTheDocumentsItCarries) {
    const char* const ausente = "35261218734205000166550010000399991000039990";
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 8801}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", kChaveNFe}, {"SERIE", "1"},
                                         {"NUMERO_DOCUMENTO", 31457}, {"DATA_EMISSAO", EncodeDate(2026, 12, 10)}, {"TIPO_DOCUMENTO", "0"}});
    std::string cte = Documento("cte200-rodavia-88214.xml");
    cte.replace(cte.find("<infDoc>"), 8,
                "<infDoc><infNF><serie>2</serie><nDoc>123</nDoc><dEmi>2026-12-01</dEmi><vBC>0</vBC><vICMS>0</vICMS><vBCST>0</vBCST>"
                "<vST>0</vST><vProd>350.00</vProd><vNF>350.00</vNF><nCFOP>5101</nCFOP><mod>04</mod></infNF>");
    cte.replace(cte.find("</infDoc>"), 9, std::string("<infNFe><chave>") + ausente + "</chave></infNFe></infDoc>");
    cte.replace(cte.find("</cobr>"), 7, "<dup><nDup>1</nDup><dVenc>2027-01-10</dVenc><vDup>1180.00</vDup></dup></cobr>");
    Direto(cte, "CTE", "2.00", [&](TQuadroImportacaoXml& f) {
        EXPECT_EQ(f.cxGrid1->Height(), 135);
        EXPECT_FALSE(f.Memo_OrdemCompra->Visible());
        TDataSet* t = f.RxMTitulos;
        ASSERT_EQ(t->RecordCount(), 1);
        t->First();
        EXPECT_NEAR(t->FieldByName("Valor")->AsFloat(), 1180.00, 0.001);
        EXPECT_EQ(t->FieldByName("NumeroDuplicata")->AsString(), "88214");
        EXPECT_EQ(std::floor(static_cast<double>(t->FieldByName("DataVencimento")->AsDateTime())),
                  static_cast<double>(EncodeDate(2026, 12, 10)));
        TDataSet* d = f.RxMemoryDocRelacionados;
        ASSERT_EQ(d->RecordCount(), 3);
        struct Linha {
            std::string chave, especie, mod, serie;
            double nota;
            double emissao;
        } esperado[] = {
            {"", "NFP", "04", "2", 123, static_cast<double>(EncodeDate(2026, 12, 1))},
            {kChaveNFe, "NFe", "NFe", "1", 31457, static_cast<double>(EncodeDate(2026, 12, 10))},
            {ausente, "NFe", "NFe", "", 0, 0},
        };
        d->First();
        for (const Linha& e : esperado) {
            SCOPED_TRACE(e.chave);
            EXPECT_EQ(d->FieldByName("chaveacesso")->AsString(), e.chave);
            EXPECT_EQ(d->FieldByName("especie")->AsString(), e.especie);
            EXPECT_EQ(d->FieldByName("Mod")->AsString(), e.mod);
            EXPECT_EQ(d->FieldByName("serie")->AsString(), e.serie);
            EXPECT_EQ(d->FieldByName("Nota")->AsFloat(), e.nota);
            const std::string data = d->FieldByName("DataEmissao")->AsString();
            EXPECT_EQ(data.empty() ? 0.0 : std::floor(static_cast<double>(StrToDate(data))), e.emissao) << data;
            d->Next();
        }
    });
}

// Generation 2's category steps refuse in their boxes: a category that does not exist, and a
// missing entry-tax rule (its warning, then its look-up's error), after which the form closes
// while the mapping goes on with the other rules.
TEST_F(LayoutsAntigos, TheSecondGenerationsCategoryStepsRefuseInTheirBoxes) {
    erp.SetConfig({{"INICIO_IMPOSTO_ENTRADA_AUTO", EncodeDate(2026, 1, 1)}});
    std::string nfe = Documento("nfe310-torvale-31457.xml");
    const std::size_t segundo = nfe.find("<det nItem=\"2\"");
    nfe.erase(segundo, nfe.rfind("</det>") + 6 - segundo);
    Direto(nfe, "NFE", "3.10", [&](TQuadroImportacaoXml& f) {
        f.edt_Data->SetDate(EncodeDate(2026, 12, 15));
        f.edt_CategoriaEntrada->SetText("99");
        ui.ExpectMessage(" - Categoria de entrada não cadastrada").Caption(".:: Informação ::.");
        EXPECT_THROW(f.edt_CategoriaEntradaExit(f.edt_CategoriaEntrada), EAbort);
        EXPECT_EQ(f.RxMemoryData->RecordCount(), 0);

        f.HabilitaDesabilitaImpostoEntradaAutomatico();
        ASSERT_TRUE(f.vImpostoEntradaAutomatico);
        // The demo has the item's ICMS and IPI rules, not its PIS/COFINS one.
        ui.ExpectMessage("Não foi encontrado uma Regra de impostos de PISCOFINS para entrada desse produto: \r Produto: 1001 - ")
            .Type(mtWarning)
            .Containing();
        ui.ExpectMessage("Ocorreu um erro ao buscar as Regras de Impostos de PISCOFINS: \rOperação cancelada").Type(mtError);
        Categoria(f, 1);
        ASSERT_EQ(f.RxMemoryData->RecordCount(), 1);
        EXPECT_GT(f.RxMemoryData->FieldByName("id_parametro_imp_ent_ICMS")->AsFloat(), 0);
        EXPECT_GT(f.RxMemoryData->FieldByName("id_parametro_imp_ent_IPI")->AsFloat(), 0);
        EXPECT_TRUE(f.RxMemoryData->FieldByName("id_parametro_imp_ent_PISCOFINS")->IsNull());
        EXPECT_NE(f.ModalResult(), mrNone);
    });
}

// ---------------------------------------------------------------- each older generation's own rules

// Generation 2 maps an NF-e 3.10 line with the document's own taxes: TV-1020's PIS is the
// document's 4,740.00 at 1.65 % (78.21), not a default rate over a base holding the IPI; the
// net value holds no IPI. The orders its items reference (xPed "2026/7" on all four) are listed
// once, linked to the invoice by the save.
TEST_F(LayoutsAntigos, TheSecondGenerationMapsItsNFeWithTheDocumentsTaxesAndOrders) {
    erp.Insert("KODRU_MAT.ORDEM_COMPRA", {{"CODIGO_EMPRESA", 1}, {"ANO_ORDEM_COMPRA", 2026}, {"NUMERO_ORDEM_COMPRA", 7},
                                          {"NUMERO_ORDEM", "2026/7"}, {"APROVADO", "S"}, {"ENVIADA", 1}});
    const std::string nfe = SubstituiTexto(Documento("nfe310-torvale-31457.xml"), "<xPed>OC-2026-0412</xPed>", "<xPed>2026/7</xPed>");
    Direto(nfe, "NFE", "3.10", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 1);
        TDataSet* g = f.RxMemoryData;
        ASSERT_TRUE(g->Locate("ProdutoDe", Variant("TV-1020"), {}));
        EXPECT_NEAR(g->FieldByName("AliquotaPis")->AsFloat(), 1.65, 1e-9);
        EXPECT_NEAR(g->FieldByName("BaseCalculoPIS")->AsFloat(), 4740.00, 0.001);
        EXPECT_NEAR(g->FieldByName("ValorPIS")->AsFloat(), 78.21, 0.001);
        EXPECT_NEAR(g->FieldByName("ProdutoValorLiquido")->AsFloat(), 4740.00, 0.001);
        EXPECT_EQ(Trim(f.Memo_OrdemCompra->Lines()->Text()), "2026/7");
        Material(f, "TV-4105", "1004");
        ColunasDeMaterial(f);
        ui.ExpectMessage("Documento 31457 - Dados Importados com sucesso.");
        EsperaEditor();
        f.B_GravaClick(f.B_Grava);
    });
    auto n = Nota(kChaveNFe);
    ASSERT_FALSE(n.empty());
    auto pis = erp.Rows("SELECT I.BASE_CALCULO_PIS, I.VALOR_PIS_NFE, I.ALIQUOTA_PIS FROM KODRU_MAT.ITEM_ENTRADA I WHERE "
                        "I.SEQUENCIAL_NOTA_ENTRADA = :K AND I.CODIGO_MATERIAL = (SELECT MAX(F.CODIGO_MATERIAL) FROM "
                        "KODRU_MAT.MATERIAL_FORNECEDOR F WHERE F.CODIGO_MATERIAL_FORNECEDOR = 'TV-1020')",
                        {{"K", n[0]}});
    ASSERT_EQ(pis.size(), 1u);
    EXPECT_NEAR(pis[0][0].AsFloat(), 4740.00, 0.001);
    EXPECT_NEAR(pis[0][1].AsFloat(), 78.21, 0.001);
    EXPECT_NEAR(pis[0][2].AsFloat(), 1.65, 1e-9);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE WHERE SEQUENCIAL_NOTA_ENTRADA = :K AND "
                    "ANO_ORDEM_COMPRA = 2026 AND NUMERO_ORDEM_COMPRA = 7",
                    {{"K", n[0]}}),
              1);
}

// Generation 2 maps a CT-e one row per freight component, each with its learned parameter.
TEST_F(LayoutsAntigos, TheSecondGenerationMapsEachCTeComponentWithItsParameter) {
    for (const char* componente : {"FRETE PESO", "FRETE VALOR"}) ComponenteAprendido(componente);
    Direto(Documento("cte200-rodavia-88214.xml"), "CTE", "2.00", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 2);
        TDataSet* g = f.RxMemoryData;
        ASSERT_EQ(g->RecordCount(), 2);
        struct Linha {
            const char* nome;
            double valor;
        } linhas[] = {{"FRETE PESO", 980.00}, {"FRETE VALOR", 200.00}};
        for (const Linha& l : linhas) {
            SCOPED_TRACE(l.nome);
            ASSERT_TRUE(g->Locate("ProdutoDescricao", Variant(std::string(l.nome)), {}));
            EXPECT_NEAR(g->FieldByName("ProdutoValor")->AsFloat(), l.valor, 0.001);
            EXPECT_EQ(g->FieldByName("ProdutoPara")->AsString(), "3001");
            EXPECT_EQ(g->FieldByName("UnidadeMedida")->AsString(), "SV");
            EXPECT_EQ(g->FieldByName("IpiPara")->AsString(), "049");
            EXPECT_EQ(g->FieldByName("CofinsPara")->AsString(), "50");
            EXPECT_NEAR(g->FieldByName("AliquotaPis")->AsFloat(), 1.65, 1e-9);
            EXPECT_NEAR(g->FieldByName("AliquotaCofins")->AsFloat(), 7.6, 1e-9);
        }
    });
}

// What generation 3 does before and around its save and generation 1 and 2 do not: a CT-e whose
// transported NF-e has no invoice is saved; a freight category's account makes no cost line by
// itself; the titles take the company's default species (1, not the freight category's 2) even
// for a user without any species right.
TEST_F(LayoutsAntigos, TheOlderGenerationsSaveACTeByTheirOwnRules) {
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET APLICACAO_DIRETA = 0 WHERE CODIGO_MATERIAL = 3001");
    // A category of the third generation's kinds too: a transport modality and an expense contract.
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET FRETE = 1, EMPENHO_FRETE = 4101, SEQUENCIAL_ESPECIE_TITULO = 2, "
             "ID_MODALIDADE_TRANSPORTE = 7, CONTRATO_DESPESA = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 2");
    erp.Exec("DELETE FROM KODRU_FIN.ESPECIE_TITULO_USUARIO");
    for (const char* componente : {"FRETE PESO", "FRETE VALOR"}) ComponenteAprendido(componente);
    struct Caso {
        const char* documento;
        const char* versao;
        const char* mensagem;
        double origem, destino;  // the freight's cities (cMunIni, cMunFim), 0 for none
    } casos[] = {{"cte200-rodavia-88214.xml", "2.00", "Documento 88214 - Dados Importados com sucesso.", 3549805, 4128104},
                 {"cte104-rodavia-88214.xml", "1.04", "Dados Importados com sucesso.", 0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.versao);
        erp.Exec("DELETE FROM KODRU_FIN.TITULO_PAGAR");
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS");
        erp.Exec("DELETE FROM KODRU_MAT.ITEM_ENTRADA");
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA");
        Direto(Documento(c.documento), "CTE", c.versao, [&](TQuadroImportacaoXml& f) {
            Categoria(f, 2);
            ColunasDeMaterial(f);
            ui.ExpectMessage(c.mensagem);
            if (std::string(c.versao) == "2.00") EsperaEditor();
            f.B_GravaClick(f.B_Grava);
        });
        auto n = Nota(kChaveCTe);
        ASSERT_FALSE(n.empty());
        const vs::data::Params k{{"K", n[0]}};
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k), 0);
        auto especies = erp.Rows("SELECT DISTINCT SEQUENCIAL_ESPECIE_TITULO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k);
        ASSERT_EQ(especies.size(), 1u);
        EXPECT_EQ(especies[0][0].AsInteger(), 1);
        // The header's columns are those of the generation's own list: no transport modality,
        // contract instalment or FCP amounts; the freight's cities in generation 2 only.
        auto h = erp.Rows("SELECT NVL(ORIGEM_FRETE, 0), NVL(DESTINO_FRETE, 0), ID_MODALIDADE_TRANSPORTE, ID_CONTRATO, "
                          "VENCIMENTO_PARCELA, VALOR_FCP_ST, VALOR_FCP_ST_RET FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K",
                          k);
        ASSERT_EQ(h.size(), 1u);
        EXPECT_EQ(h[0][0].AsFloat(), c.origem);
        EXPECT_EQ(h[0][1].AsFloat(), c.destino);
        for (int i = 2; i <= 6; ++i) EXPECT_TRUE(h[0][i].IsNull()) << i;
    }
}

// The documents an older generation's CT-e carries are recorded by its own rules: an NF-e key of
// the company's outbound e-document ("S", the exit note) and a producer invoice found by its
// day, kind, number and series ("R"); neither generation writes the invoice's kind of related
// documents (generation 3 does). The transfer orders' box quantities are refreshed by generation
// 2's save, not by generation 1's.
TEST_F(LayoutsAntigos, TheOlderGenerationsRecordTheDocumentsACTeCarriesByTheirOwnRules) {
    static std::vector<double> caixas;
    const std::string procedimento = "KODRU_PCP.PKG_ORDEM_TRANSFERENCIA.ATUALIZA_QTDE_CX_NOTA_ENTRADA";
    vs::erpdb::PackageRegistry& pacotes = vs::erpdb::Engine::Instance().Packages();
    ASSERT_NE(pacotes.Find(procedimento), nullptr);
    const vs::erpdb::ProcDef original = *pacotes.Find(procedimento);
    pacotes.Procedure(procedimento, {vs::erpdb::In("P_SEQUENCIAL_NOTA_ENTRADA", vs::data::DbType::Float)},
                      [](vs::erpdb::CallContext&, std::vector<Variant>& a) {
                          caixas.push_back(a[0].AsFloat());
                          return Variant();
                      });
    struct Devolve {
        vs::erpdb::PackageRegistry& r;
        const vs::erpdb::ProcDef& d;
        ~Devolve() { r.Add(d); }
    } devolve{pacotes, original};
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET APLICACAO_DIRETA = 0 WHERE CODIGO_MATERIAL = 3001");
    for (const char* componente : {"FRETE PESO", "FRETE VALOR"}) ComponenteAprendido(componente);
    // The carried NF-e is one the company issued (exit note 555); the producer invoice 5678.
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 9901}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", kChaveNFe},
                                         {"TIPO_DOCUMENTO", "1"}, {"SEQUENCIAL_NOTA_SAIDA", 555}, {"SEQUENCIAL_NOTA", 555}});
    erp.Insert("KODRU_PEC.NOTA_FISCAL_PRODUTOR", {{"ID_NOTA_FISCAL_PRODUTOR", 77}, {"NUMERO_NOTA_FISCAL_PRODUTOR", "5678"},
                                                  {"SERIE", "1"}, {"ESPECIE", "NFP"}, {"DATA_EMISSAO", Variant(EncodeDate(2026, 12, 9))},
                                                  {"VALOR_TOTAL", 84000.0}});
    const std::string produtor = "<infNF><mod>04</mod><serie>1</serie><nDoc>5678</nDoc><dEmi>2026-12-09</dEmi>"
                                 "<vBC>0.00</vBC><vICMS>0.00</vICMS><vBCST>0.00</vBCST><vST>0.00</vST><vProd>84000.00</vProd>"
                                 "<vNF>84000.00</vNF><nCFOP>5101</nCFOP></infNF><infNFe>";
    const struct {
        const char *documento, *versao, *mensagem;
        bool caixas;
    } casos[] = {{"cte200-rodavia-88214.xml", "2.00", "Documento 88214 - Dados Importados com sucesso.", true},
                 {"cte104-rodavia-88214.xml", "1.04", "Dados Importados com sucesso.", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        caixas.clear();
        for (const char* t : {"KODRU_FIN.TITULO_PAGAR", "KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS", "KODRU_MAT.ITEM_ENTRADA", "KODRU_MAT.NOTA_ENTRADA"})
            erp.Exec(std::string("DELETE FROM ") + t);
        std::string cte = Documento(c.documento);
        const std::size_t p = cte.find("<infNFe>");
        ASSERT_NE(p, std::string::npos);
        cte.replace(p, 8, produtor);
        Direto(cte, "CTE", c.versao, [&](TQuadroImportacaoXml& f) {
            Categoria(f, 2);
            ColunasDeMaterial(f);
            ui.ExpectMessage(c.mensagem);
            if (c.caixas) EsperaEditor();
            f.B_GravaClick(f.B_Grava);
        });
        auto n = Nota(kChaveCTe);
        ASSERT_FALSE(n.empty());
        const vs::data::Params k{{"K", n[0]}};
        auto docs = erp.Rows("SELECT TIPO, MODELO, NVL(NOTA_SAIDA_RELACIONADA, 0), NVL(ID_NOTA_FISCAL_PRODUTOR, 0), CHAVE_ACESSO "
                             "FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = :K ORDER BY ID_NOTA_ENTRADA_DOCUMENTOS",
                             k);
        ASSERT_EQ(docs.size(), 2u);
        EXPECT_EQ(docs[0][0].AsString(), "R");
        EXPECT_EQ(docs[0][1].AsString(), "NFP");
        EXPECT_EQ(docs[0][3].AsInteger(), 77);
        EXPECT_EQ(docs[1][0].AsString(), "S");
        EXPECT_EQ(docs[1][1].AsString(), "NFE");
        EXPECT_EQ(docs[1][2].AsInteger(), 555);
        EXPECT_EQ(docs[1][4].AsString(), kChaveNFe);
        EXPECT_TRUE(erp.Value("SELECT TIPO_DOCUMENTOS_RELACIONADOS FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k).IsNull());
        EXPECT_EQ(caixas, c.caixas ? std::vector<double>{n[0].AsFloat()} : std::vector<double>{});
    }
}

// A Simples Nacional carrier's CT-e (ICMSSN: situation 90 from layout 3.00 on, indSN before, no
// rate) in every generation: the learned freight parameter's situation and rate (000 at 12 %, a
// carrier of the normal regime's) do not stand for it; the row shows the document's 90, no rate,
// and takes the category's mapping of 90 once there is one, with which the item is written with
// no ICMS.
TEST_F(LayoutsAntigos, ASimplesNacionalCarriersCTeTakesNeitherTheLearnedSituationNorItsRate) {
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET APLICACAO_DIRETA = 0 WHERE CODIGO_MATERIAL = 3001");
    for (const char* componente : {"FRETE PESO", "FRETE VALOR"}) ComponenteAprendido(componente);
    auto simples = [](std::string texto, const std::string& grupo) {
        const std::size_t a = texto.find("<ICMS00>"), b = texto.find("</ICMS00>") + 9;
        texto.replace(a, b - a, grupo);
        return texto;
    };
    struct Caso {
        std::string versao, xml;
    } casos[] = {
        {"4.00", simples(demo::Documento(demo::kCTeFrete)->texto, "<ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN>")},
        {"2.00", simples(Documento("cte200-rodavia-88214.xml"), "<ICMSSN><indSN>1</indSN></ICMSSN>")},
        {"1.04", simples(Documento("cte104-rodavia-88214.xml"), "<ICMSSN><indSN>1</indSN></ICMSSN>")},
    };
    auto linhas = [](TQuadroImportacaoXml& f, const std::string& para) {
        TDataSet* g = f.RxMemoryData;
        ASSERT_GT(g->RecordCount(), 0);
        for (g->First(); !g->Eof(); g->Next()) {
            EXPECT_EQ(g->FieldByName("IcmsDe")->AsString(), "90");
            EXPECT_EQ(g->FieldByName("IcmsPara")->AsString(), para);
            EXPECT_EQ(g->FieldByName("AliquotaIcms")->AsFloat(), 0);
            EXPECT_EQ(g->FieldByName("ValorIcms")->AsFloat(), 0);
        }
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.versao);
        Direto(c.xml, "CTE", c.versao, [&](TQuadroImportacaoXml& f) {
            Categoria(f, 2);
            linhas(f, "");
        });
    }
    erp.Insert("KODRU_MAT.DEPARA_SITUACAO_TRIBUTARIA", {{"ID_DEPARA_ST", 990}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 2}, {"CODIGO_ST_DE", "90"},
                                                        {"CODIGO_ST_PARA", "090"}});
    Direto(casos[0].xml, "CTE", "4.00", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 2);
        linhas(f, "090");
    });
    for (const Caso& c : {casos[1], casos[2]}) {
        SCOPED_TRACE(c.versao + " gravado");
        erp.Exec("DELETE FROM KODRU_FIN.TITULO_PAGAR");
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS");
        erp.Exec("DELETE FROM KODRU_MAT.ITEM_ENTRADA");
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA");
        Direto(c.xml, "CTE", c.versao, [&](TQuadroImportacaoXml& f) {
            Categoria(f, 2);
            linhas(f, "090");
            ColunasDeMaterial(f);
            ui.ExpectMessage(c.versao == "2.00" ? "Documento 88214 - Dados Importados com sucesso." : "Dados Importados com sucesso.");
            if (c.versao == "2.00") EsperaEditor();
            f.B_GravaClick(f.B_Grava);
        });
        auto itens = erp.Rows("SELECT CODIGO_SITUACAO_TRIBUTARIA, ICMS, ALIQUOTA_ICMS_NFE, VALOR_ICMS_NFE, CREDITA_ICMS FROM KODRU_MAT.ITEM_ENTRADA");
        ASSERT_FALSE(itens.empty());
        for (auto& i : itens) {
            EXPECT_EQ(i[0].AsString(), "090");
            for (int k = 1; k <= 4; ++k) EXPECT_EQ(i[k].AsFloat(), 0) << k;
        }
    }
}

// Generation 2's distribution check of a direct-application product holds its cost lines against
// the rows' net value, which carries no IPI: TV-1020 (4,740.00 with 308.10 of IPI) passes with
// 4,740.00 and is refused with 5,048.10, in the text as given (no " - " before it).
TEST_F(LayoutsAntigos, TheSecondGenerationsDistributionCheckLeavesTheIpiOut) {
    const std::string material =
        erp.Value("SELECT MAX(CODIGO_MATERIAL) FROM KODRU_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL_FORNECEDOR = 'TV-1020'").AsString();
    erp.Exec("UPDATE KODRU_MAT.MATERIAL SET APLICACAO_DIRETA = 1 WHERE CODIGO_MATERIAL = :M", {{"M", Variant(StrToFloat(material))}});
    for (double distribuido : {4740.00, 5048.10}) {
        SCOPED_TRACE(distribuido);
        const bool confere = distribuido == 4740.00;
        Direto(Documento("nfe310-torvale-31457.xml"), "NFE", "3.10", [&](TQuadroImportacaoXml& f) {
            Categoria(f, 1);
            Material(f, "TV-4105", "1004");
            ColunasDeMaterial(f);
            TDataSet* g = f.RxMemoryData;
            ASSERT_TRUE(g->Locate("ProdutoDe", Variant("TV-1020"), {}));
            ASSERT_EQ(g->FieldByName("AplicacaoDireta")->AsInteger(), 1);
            TDataSet* r = f.RxMDistribuicaoCusto;
            r->SetFiltered(false);
            while (!r->IsEmpty()) r->Delete();
            r->Append();
            r->FieldByName("id_item")->SetValue(g->FieldByName("id_item")->Value());
            r->FieldByName("ProdutoPara")->SetValue(g->FieldByName("ProdutoPara")->Value());
            r->FieldByName("CodigoAlmoxarifado")->SetValue(g->FieldByName("CodigoAlmoxarifado")->Value());
            r->FieldByName("CodigoContaContabil")->SetAsFloat(4101);
            r->FieldByName("Valor")->SetAsFloat(distribuido);
            r->Post();
            if (confere) {
                ui.ExpectMessage("Documento 31457 - Dados Importados com sucesso.");
                EsperaEditor();
                f.B_GravaClick(f.B_Grava);
                return;
            }
            const std::string texto = "Valor da Distribuição Financeira não confere com os itens da nota. Item:" + material;
            ui.ExpectMessage(texto);
            try {
                f.B_GravaClick(f.B_Grava);
                ADD_FAILURE() << "saved";
            } catch (const Exception& e) {
                // The box showed the refusal; the error that follows carries the abort's text.
                EXPECT_EQ(e.Message.rfind("Importação não realizada!\r\r", 0), 0u) << e.Message;
            }
        });
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE CODIGO_FORNECEDOR IS NOT NULL"), confere ? 1 : 0);
        erp.Exec("DELETE FROM KODRU_FIN.TITULO_PAGAR");
        erp.Exec("DELETE FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA");
        erp.Exec("DELETE FROM KODRU_MAT.ITEM_ENTRADA");
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA");
    }
}

// The titles' pop-up ("Adiciona", "Exclui") of every generation clicks the titles' buttons: a
// CT-e's new title row is the carrier's, for the emission date; "Exclui" deletes the current one.
TEST_F(LayoutsAntigos, TheTitlesPopUpAddsAndDeletesATitleInEveryGeneration) {
    struct Caso {
        std::string documento;
        const char* versao;
    } casos[] = {{Documento("cte200-rodavia-88214.xml"), "2.00"},
                 {Documento("cte104-rodavia-88214.xml"), "1.04"},
                 {std::string(demo::Documento(demo::kCTeFrete)->texto), "4.00"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.versao);
        Direto(c.documento, "CTE", c.versao, [&](TQuadroImportacaoXml& f) {
            Categoria(f, 2);
            EXPECT_EQ(f.cxGrid2->PopupMenu(), f.PopupMenu2);
            EXPECT_EQ(f.cxGridOC->PopupMenu(), f.PopupMenu2);
            ASSERT_TRUE(f.sbInserirTitulo->Enabled());
            TDataSet* t = f.RxMTitulos;
            const int antes = t->RecordCount();
            f.Adiciona1->Click();
            ASSERT_EQ(t->RecordCount(), antes + 1);
            EXPECT_EQ(t->FieldByName("Fornecedor")->AsFloat(), f.codFornec);
            EXPECT_EQ(t->FieldByName("Valor")->AsFloat(), 0.0);
            f.Exclui1->Click();
            EXPECT_EQ(t->RecordCount(), antes);
        });
    }
}

// Each older generation shows its own item grid (bands, columns, captions, which cells are typed
// in) and its own header: generation 1 has no rates, no net value and no cost grid, and neither
// shows the third generation's retained-ST and FCP bands or its spreadsheet export.
TEST_F(LayoutsAntigos, EachOlderGenerationShowsItsOwnGridAndHeader) {
    struct Coluna {
        const char *banda, *campo, *titulo;
        bool edita;
    };
    const std::vector<Coluna> segunda = {
        {"Itens", "ProdutoDe", "Código", false},          {"Itens", "ProdutoDescricao", "Descrição", false},
        {"Itens", "ProdutoQtde", "Qtde", false},          {"Itens", "UnidadeMedida", "Und", true},
        {"Itens", "ProdutoUnitario", "Unitário", false},  {"Itens", "ProdutoValor", "Valor Bruto", false},
        {"Itens", "ProdutoValorLiquido", "Valor Líquido", false},
        {"Material", "ProdutoPara", "Código", true},      {"Material", "DescricaoProdutoPara", "Descrição", false},
        {"Material", "UnidadeMaterial", "Und", true},     {"Material", "QuantidadeCompra", "Qtde Compra", false},
        {"Material", "FatorConversao", "Fator", true},    {"Material", "UnidadeEstoque", "Und Estoque", false},
        {"Material", "QuantidadeConvertida", "Qtde Estoque", false},
        {"Material", "AplicacaoDireta", "Ap.D", false},   {"Material", "CodigoAlmoxarifado", "Almox", true},
        {"Material", "AgruparMaterial", "Agrupar Qtde*", true},
        // Without automatic entry taxes the "DE" codes may be typed over (the rules' switch).
        {"CFOP", "CfopDe", "DE", true},                   {"CFOP", "CfopPara", "PARA", true},
        {"ICMS", "IcmsDe", "DE", true},                   {"ICMS", "IcmsPara", "PARA", true},
        {"ICMS", "AliquotaIcms", "Alíq.", true},          {"IPI", "IpiDe", "DE", true},
        {"IPI", "IpiPara", "PARA", true},                 {"IPI", "AliquotaIPI", "Alíq.", true},
        {"PIS/COFINS", "CofinsDe", "DE", true},           {"PIS/COFINS", "CofinsPara", "PARA", true},
        {"PIS/COFINS", "AliquotaPis", "Alíq.PIS", true},  {"PIS/COFINS", "AliquotaCofins", "Alíq.COF", true}};
    const std::vector<Coluna> primeira = {
        {"Itens", "ProdutoDe", "Código", false},          {"Itens", "ProdutoDescricao", "Descrição", false},
        {"Itens", "ProdutoQtde", "Qtde", false},          {"Itens", "UnidadeMedida", "Und", true},
        {"Itens", "ProdutoUnitario", "Unitário", false},  {"Itens", "ProdutoValor", "Valor", false},
        {"Material", "ProdutoPara", "Código", true},      {"Material", "DescricaoProdutoPara", "Descrição", false},
        {"Material", "UnidadeMaterial", "Und", true},     {"Material", "FatorConversao", "Fator", true},
        {"Material", "QuantidadeConvertida", "Quantidade", true},
        {"Material", "AplicacaoDireta", "Ap.D", true},    {"Material", "CodigoAlmoxarifado", "Almox", true},
        {"CFOP", "CfopDe", "DE", false},                  {"CFOP", "CfopPara", "PARA", true},
        {"ICMS", "IcmsDe", "DE", false},                  {"ICMS", "IcmsPara", "PARA", true},
        {"IPI", "IpiDe", "DE", false},                    {"IPI", "IpiPara", "PARA", true},
        {"PIS/COFINS", "CofinsDe", "DE", false},          {"PIS/COFINS", "CofinsPara", "PARA", true}};
    const struct {
        const char *fixture, *versao;
        const std::vector<Coluna>& colunas;
        bool segunda;
    } casos[] = {{"nfe310-torvale-31457.xml", "3.10", segunda, true}, {"nfe200-torvale-31457.xml", "2.00", primeira, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        Direto(Documento(c.fixture), "NFE", c.versao, [&](TQuadroImportacaoXml& f) {
            auto confereGrade = [&] {
                TcxGridDBBandedTableView* v = f.cxGrid1DBBandedTableView1;
                ASSERT_EQ(static_cast<std::size_t>(v->VisibleColumnCount()), c.colunas.size());
                for (std::size_t i = 0; i < c.colunas.size(); ++i) {
                    auto* col = dynamic_cast<TcxGridDBBandedColumn*>(v->VisibleColumns(static_cast<int>(i)));
                    ASSERT_NE(col, nullptr);
                    SCOPED_TRACE(c.colunas[i].campo);
                    EXPECT_EQ(col->DataBinding()->FieldName(), c.colunas[i].campo);
                    EXPECT_EQ(col->Caption(), c.colunas[i].titulo);
                    EXPECT_EQ(v->Bands()->Items(col->Position.BandIndex)->Caption, c.colunas[i].banda);
                    EXPECT_EQ(col->Options.Editing, c.colunas[i].edita);
                }
            };
            // Generation 1's load leaves the focus on the entry date: the document gives the
            // emission date, whose edit stays disabled.
            if (!c.segunda) {
                EXPECT_FALSE(f.edt_DataEmi->Enabled());
                EXPECT_EQ(f.ActiveControl(), f.edt_Data);
            }
            confereGrade();
            EXPECT_NE(f.FindComponent("cxGrid3"), nullptr);  // the referenced documents' grid
            // The titles' grid: supplier, name, due date and value (no advances here).
            std::vector<std::string> titulos;
            for (int i = 0; i < f.cxGrid2DBTableView1->VisibleColumnCount(); ++i)
                titulos.push_back(f.cxGrid2DBTableView1->VisibleColumns(i)->Caption());
            EXPECT_EQ(titulos, (std::vector<std::string>{"Fornecedor", "Razão Social", "Data Vencimento", "Valor"}));
            EXPECT_FALSE(f.btn_ExportaExcelNotaEntrada->Visible());
            EXPECT_EQ(f.lbAgruparQtde->Visible(), c.segunda);
            // The fill-in notice is generation 2's, while the entry date or the category is missing.
            EXPECT_EQ(f.lbPreenchimento->Visible(), c.segunda);
            f.edt_Data->SetDate(EncodeDate(2026, 12, 15));
            f.edt_CategoriaEntrada->SetText("0");
            EXPECT_EQ(f.lbPreenchimento->Visible(), c.segunda);
            Categoria(f, 1);
            EXPECT_FALSE(f.lbPreenchimento->Visible());
            confereGrade();
            if (!c.segunda) {
                EXPECT_TRUE(f.cxGrid1DBBandedTableView1->OptionsBehavior.GoToNextCellOnEnter);
                EXPECT_TRUE(f.cxGrid1DBBandedTableView1->OptionsBehavior.FocusCellOnTab);
                // No cost grid, whichever row is current (TV-1020's material is of direct application here).
                erp.Exec("UPDATE KODRU_MAT.MATERIAL SET APLICACAO_DIRETA = 1");
                Material(f, "TV-4105", "1004");
                for (f.RxMemoryData->First(); !f.RxMemoryData->Eof(); f.RxMemoryData->Next())
                    EXPECT_FALSE(f.GBDistribuicao->Visible());
            }
        });
    }
}

// The orders an NF-e's items name (xPed) join generation 2's list when the category is applied,
// and the rows follow them at once: a purchase request of direct application behind the order's
// item makes the row one of direct application, in the request's warehouse, with the request's
// account charged the row's whole value.
TEST_F(LayoutsAntigos, TheSecondGenerationsRowsFollowTheOrdersTheDocumentNames) {
    erp.Insert("KODRU_MAT.ORDEM_COMPRA", {{"CODIGO_EMPRESA", 1}, {"ANO_ORDEM_COMPRA", 2026}, {"NUMERO_ORDEM_COMPRA", 7},
                                          {"NUMERO_ORDEM", "2026/7"}, {"APROVADO", "S"}, {"ENVIADA", 1}, {"DIRETA", 0}});
    const Variant material = erp.Value("SELECT MAX(CODIGO_MATERIAL) FROM KODRU_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL_FORNECEDOR = 'TV-1020'");
    const Variant almox = erp.Value("SELECT MAX(CODIGO_ALMOXARIFADO) FROM KODRU_MAT.ALMOXARIFADO WHERE CODIGO_EMPRESA = 1");
    ASSERT_FALSE(material.IsNullOrEmpty());
    ASSERT_FALSE(almox.IsNullOrEmpty());
    erp.Insert("KODRU_MAT.ITEM_COMPRA", {{"ID_ITEM_COMPRA", 901}, {"ANO_ORDEM_COMPRA", 2026}, {"NUMERO_ORDEM_COMPRA", 7},
                                         {"CODIGO_MATERIAL", material}, {"QUANTIDADE", 1}, {"VALOR_TOTAL", 4740.0}, {"APROVADO", 1}});
    erp.Insert("KODRU_MAT.SOLICITACAO_COMPRA", {{"ID_ITEM_COMPRA", 901}, {"TIPO", 2}, {"CODIGO_EMPENHO", 4101}, {"CODIGO_ALMOXARIFADO", almox}});
    // Every item's material is known, so the refresh runs from whichever row is current.
    erp.Insert("KODRU_MAT.MATERIAL_FORNECEDOR", {{"CODIGO_MATERIAL", 1004}, {"CODIGO_FORNECEDOR", 201}, {"CODIGO_MATERIAL_FORNECEDOR", "TV-4105"}});
    const std::string nfe = SubstituiTexto(Documento("nfe310-torvale-31457.xml"), "<xPed>OC-2026-0412</xPed>", "<xPed>2026/7</xPed>");
    Direto(nfe, "NFE", "3.10", [&](TQuadroImportacaoXml& f) {
        Categoria(f, 1);
        EXPECT_EQ(Trim(f.Memo_OrdemCompra->Lines()->Text()), "2026/7");
        TDataSet* g = f.RxMemoryData;
        ASSERT_TRUE(g->Locate("ProdutoDe", Variant("TV-1020"), {}));
        EXPECT_EQ(g->FieldByName("AplicacaoDireta")->AsInteger(), 1);
        EXPECT_EQ(g->FieldByName("CodigoAlmoxarifado")->AsFloat(), almox.AsFloat());
        TDataSet* r = f.RxMDistribuicaoCusto;
        r->SetFiltered(false);
        ASSERT_EQ(r->RecordCount(), 1);
        r->First();
        EXPECT_EQ(r->FieldByName("ProdutoPara")->AsFloat(), material.AsFloat());
        EXPECT_EQ(r->FieldByName("CodigoContaContabil")->AsFloat(), 4101);
        EXPECT_NEAR(r->FieldByName("Valor")->AsFloat(), 4740.00, 0.001);
    });
}
