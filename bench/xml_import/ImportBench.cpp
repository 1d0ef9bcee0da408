// Whole imports of an NF-e 4.00 through the generation-3 import form into a file database,
// headless, on one thread: the demo company, an NF-e of 10 or 100 items of the packaging maker
// (each iteration a new number and access key), the form made and bound as the inbox does it,
// the category confirmed (mapping), "&Importar" (checks, header, items and taxes, learned
// mappings, titles, the commit, the stored XML, the close through the invoice editor). The key
// is confirmed beforehand, so no event travels. items_per_second = imports per second per core.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "erpdb/demo/DemoData.h"
#include "erpdb/engine/Engine.h"
#include "platform/data/DBTables.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/UIDriver.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

namespace {

namespace fs = std::filesystem;
namespace demo = vs::erpdb::demo;

int Dv11(const std::string& d) {
    int s = 0, w = 2;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        s += (*it - '0') * w;
        w = w == 9 ? 2 : w + 1;
    }
    return s % 11 < 2 ? 0 : 11 - s % 11;
}

void Troca(std::string& t, const std::string& de, const std::string& para) {
    for (size_t p = t.find(de); p != std::string::npos; p = t.find(de, p + para.size())) t.replace(p, de.size(), para);
}

std::string Entre(const std::string& t, const std::string& a, const std::string& b) {
    size_t i = t.find(a), j = t.find(b, i);
    return t.substr(i, j + b.size() - i);
}

std::string Dinheiro(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

// The demo NF-e with its first item repeated `itens` times, its totals and one installment to
// match, under number `numero` and the key that number gives.
std::string Documento(int itens, int numero, std::string& chave) {
    std::string xml = demo::Documento(demo::kNFeRegular)->texto;
    const std::string det = Entre(xml, "<det nItem=\"1\">", "</det>");
    const size_t ini = xml.find("<det nItem=\"1\">"), fim = xml.rfind("</det>") + 6;
    std::string dets;
    for (int i = 1; i <= itens; ++i) {
        std::string d = det;
        Troca(d, "<det nItem=\"1\">", "<det nItem=\"" + std::to_string(i) + "\">");
        dets += d + "\n      ";
    }
    xml.replace(ini, fim - ini, dets);
    const double prod = 4740.00 * itens, ipi = 308.10 * itens, nf = prod + ipi;
    std::string total = Entre(xml, "<total>", "</total>"), novo = total;
    Troca(novo, "<vBC>20264.00</vBC>", "<vBC>" + Dinheiro(prod) + "</vBC>");
    Troca(novo, "<vProd>20264.00</vProd>", "<vProd>" + Dinheiro(prod) + "</vProd>");
    Troca(novo, "<vIPI>1094.80</vIPI>", "<vIPI>" + Dinheiro(ipi) + "</vIPI>");
    Troca(novo, "<vNF>21358.80</vNF>", "<vNF>" + Dinheiro(nf) + "</vNF>");
    Troca(xml, total, novo);
    std::string cobr = Entre(xml, "<cobr>", "</cobr>");
    Troca(xml, cobr, "<cobr><fat><nFat>1</nFat><vOrig>" + Dinheiro(nf) + "</vOrig><vLiq>" + Dinheiro(nf) +
                         "</vLiq></fat><dup><nDup>001</nDup><dVenc>2027-01-09</dVenc><vDup>" + Dinheiro(nf) + "</vDup></dup></cobr>");
    const std::string antiga = "35261218734205000166550010000314571528164932";
    char n9[16];
    std::snprintf(n9, sizeof n9, "%09d", numero);
    chave = antiga.substr(0, 25) + n9 + antiga.substr(34, 9);
    chave += std::to_string(Dv11(chave));
    Troca(xml, antiga, chave);
    Troca(xml, "<nNF>31457</nNF>", "<nNF>" + std::to_string(numero) + "</nNF>");
    Troca(xml, "<cDV>2</cDV>", "<cDV>" + chave.substr(43) + "</cDV>");
    return xml;
}

struct Mundo {
    fs::path pasta = fs::temp_directory_path() / ("vs_bench_import_" + std::to_string(::getpid()));
    std::shared_ptr<vs::erpdb::Database> banco;
    std::unique_ptr<vs::erpdb::Session> sessao;
    std::unique_ptr<TDatabase, TComponentFree> db;
    std::unique_ptr<vs::ui::TScriptedDriver> ui;
    TF_Nota_Entrada_Novo* lista = nullptr;
    int numero = 100000;

    Mundo() {
        fs::remove_all(pasta);
        fs::create_directories(pasta);
        vs::clock::Set(EncodeDateTime(2026, 12, 15, 9, 0, 0, 0));
        banco = vs::erpdb::Engine::Instance().Open("BENCH_IMPORT", (pasta / "erp.db").string());
        banco->LoadSchema();
        banco->CreateRole("KODRU_USER", "benchrole", 64);
        banco->CreateUser("BENCH", "bench-user", 64);
        banco->GrantRole("KODRU_USER", "BENCH");
        demo::Carrega(*banco);
        {
            auto dono = banco->OpenSession("KODRU");
            dono->Execute("INSERT INTO KODRU.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('BENCH', 1)");
            dono->Execute("INSERT INTO KODRU_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) VALUES (1, 'BENCH')");
            if (dono->QueryValue("SELECT COUNT(*) FROM KODRU_FIN.INDICE WHERE CODIGO_INDICE = 1").AsInteger() == 0)
                dono->Execute("INSERT INTO KODRU_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (1, 'REAL')");
        }
        sessao = banco->Connect("BENCH", "bench-user");
        sessao->Execute("SET ROLE KODRU_USER IDENTIFIED BY benchrole");
        sessao->Execute("BEGIN KODRU.SET_NLS_PARAMETERS; END;");
        sessao->Execute("BEGIN KODRU.PKG_KODRU.SET_EMPRESA(1); END;");
        db.reset(new TDatabase(nullptr));
        db->SetDatabaseName("Data_Base");
        db->SetHandle(sessao.get());
        ui = std::make_unique<vs::ui::TScriptedDriver>([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
        vs::ui::SetDriver(ui.get());
        InstalaEditorNotaEntrada();
        lista = Create<TF_Nota_Entrada_Novo>(Application);
    }
    ~Mundo() {
        lista->Free();
        vs::ui::SetDriver(nullptr);
        db.reset();
        sessao.reset();
        banco.reset();
        fs::remove_all(pasta);
    }

    // One whole import; false when it did not end with the success message.
    bool Importa(const std::string& xml, const std::string& chave) {
        vs::data::Params p{{"C", Variant(chave)}};
        sessao->Execute("INSERT INTO KODRU_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO) VALUES "
                        "(KODRU_NFE.SQ_HISTORICO_MANIFESTO.NEXTVAL, :C, '1')",
                        p);
        auto* f = Create<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(lista);
        F_Nota_Entrada_DE_PARA_Produtos_V3_Novo = f;
        f->CodigoEmpresa = 1;
        f->UfEmpresa = "PR";
        f->nChaveAcesso = chave;
        f->XMLDocument1->LoadFromXML(xml);
        f->ExecutaWS("NFE");
        f->nEspecie = "NFE";
        bool ok = false;
        ui->ExpectModal<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>([&](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& d) {
            d.edt_Data->SetDate(EncodeDate(2026, 12, 15));
            d.edt_CategoriaEntrada->SetText("1");
            d.edt_CategoriaEntradaExit(d.edt_CategoriaEntrada);
            TDataSet* g = d.RxMemoryData;
            for (g->First(); !g->Eof(); g->Next()) {
                // What the material columns give for material 1001.
                g->Edit();
                g->FieldByName("DescricaoProdutoPara")->SetAsString("FILME STRETCH");
                g->FieldByName("UnidadeMaterial")->SetAsString("RL");
                g->FieldByName("UnidadeEstoque")->SetAsString("RL");
                g->FieldByName("FatorConversao")->SetAsFloat(1);
                g->FieldByName("QuantidadeConvertida")->SetValue(g->FieldByName("ProdutoQtde")->Value());
                g->FieldByName("CodigoAlmoxarifado")->SetAsFloat(2);
                g->FieldByName("AplicacaoDireta")->SetAsFloat(0);
                g->Post();
            }
            ui->ExpectMessage("").Containing();
            ui->ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& e) {
                if (lista->Q_Nota_Entrada->State() == dsEdit) lista->Q_Nota_Entrada->Cancel();
                ok = true;
                e.SetModalResult(mrCancel);
            });
            try {
                d.B_GravaClick(d.B_Grava);
            } catch (Exception& e) {
                std::fprintf(stderr, "%s\n", e.Message.c_str());
            }
        });
        f->ShowModal();
        if (lista->FindComponent("F_Nota_Entrada_DE_PARA_Produtos_V3_Novo") == f) f->Free();
        return ok;
    }
};

Mundo& O() {
    static Mundo m;
    return m;
}

void BM_ImportaNFe(benchmark::State& state) {
    const int itens = static_cast<int>(state.range(0));
    Mundo& m = O();
    int feitas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string chave;
        std::string xml = Documento(itens, ++m.numero, chave);
        state.ResumeTiming();
        if (!m.Importa(xml, chave)) {
            state.SkipWithError("the import did not end with its success message");
            break;
        }
        ++feitas;
    }
    state.SetItemsProcessed(feitas);
    state.counters["itens"] = itens;
}
BENCHMARK(BM_ImportaNFe)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
