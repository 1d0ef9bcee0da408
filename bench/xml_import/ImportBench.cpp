// Whole imports of an NF-e 4.00 through the generation-3 import form into a file database,
// headless, on one thread: the demo company, an NF-e of 4 to 990 items of the packaging maker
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
#include "tests/support/fakes/DocumentoAssinado.h"

namespace {

namespace fs = std::filesystem;
namespace demo = vs::erpdb::demo;

using vs::fakes::kMaximoItensNFe;

// The world that all runs share, built once and kept to the end of the process. Imports are
// committed and stay in the database, so it grows from one iteration to the next and every import
// needs a number that was not used before.
struct Mundo {
    // The process id in the name keeps two benchmarks running at once out of each other's folder.
    fs::path pasta = fs::temp_directory_path() / ("vs_bench_import_" + std::to_string(::getpid()));
    std::shared_ptr<vs::erpdb::Database> banco;
    std::unique_ptr<vs::erpdb::Session> sessao;
    std::unique_ptr<TDatabase, TComponentFree> db;
    std::unique_ptr<vs::ui::TScriptedDriver> ui;
    TF_Nota_Entrada_Novo* lista = nullptr;
    int numero = 100000;

    Mundo() {
        // A folder left by an earlier process with the same id would bring its old database along,
        // so it goes first.
        fs::remove_all(pasta);
        fs::create_directories(pasta);
        // The clock is pinned before the database and the forms are made, to the same day that
        // Importa types as the entry date.
        vs::clock::Set(EncodeDateTime(2026, 12, 15, 9, 0, 0, 0));
        banco = vs::erpdb::Engine::Instance().Open("BENCH_IMPORT", (pasta / "erp.db").string());
        banco->LoadSchema();
        // The last argument is the password hash's iteration count; a small one keeps the setup
        // short. The role and the user must both exist before GrantRole, which raises an error for
        // either one missing.
        banco->CreateRole("KODRU_USER", "benchrole", 64);
        banco->CreateUser("BENCH", "bench-user", 64);
        banco->GrantRole("KODRU_USER", "BENCH");
        demo::Carrega(*banco);
        {
            // KODRU exists only once Carrega has run, and it is created without a password.
            // Connect refuses such a user, while OpenSession asks for no password.
            auto dono = banco->OpenSession("KODRU");
            dono->Execute("INSERT INTO KODRU.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('BENCH', 1)");
            dono->Execute("INSERT INTO KODRU_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) VALUES (1, 'BENCH')");
            if (dono->QueryValue("SELECT COUNT(*) FROM KODRU_FIN.INDICE WHERE CODIGO_INDICE = 1").AsInteger() == 0)
                dono->Execute("INSERT INTO KODRU_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (1, 'REAL')");
            vs::fakes::CadastraItensRepetidos(*dono);
        }
        sessao = banco->Connect("BENCH", "bench-user");
        // The role was granted above and has a password, so CheckRole needs both the grant and the
        // IDENTIFIED BY part.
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
        // The order is the reverse of the setup: the form goes while driver and session still
        // exist, the driver is unregistered before its object dies, and db, which holds the
        // session's raw pointer, goes before the session. The folder is removed last, when the
        // database is closed.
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
        // The handler must be registered before ShowModal below, which is what brings the form up
        // and runs it. It sets ok by reference, so every way out that misses the invoice editor
        // leaves the result false.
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
                // With a conversion factor of 1 the stock quantity equals the invoiced one: 10
                // units on the document stay 10.
                g->FieldByName("QuantidadeConvertida")->SetValue(g->FieldByName("ProdutoQtde")->Value());
                g->FieldByName("CodigoAlmoxarifado")->SetAsFloat(2);
                g->FieldByName("AplicacaoDireta")->SetAsFloat(0);
                g->Post();
            }
            // Both expectations are queued before the click, because the success message and the
            // invoice editor come up while B_GravaClick is still running.
            ui->ExpectMessage(" - Dados Importados com sucesso.").Containing();
            ui->ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& e) {
                if (lista->Q_Nota_Entrada->State() == dsEdit) lista->Q_Nota_Entrada->Cancel();
                ok = true;
                e.SetModalResult(mrCancel);
            });
            // A failed import is printed and ends as a false result, and the exception does not
            // leave the modal handler.
            try {
                d.B_GravaClick(d.B_Grava);
            } catch (Exception& e) {
                std::fprintf(stderr, "%s\n", e.Message.c_str());
            }
        });
        f->ShowModal();
        // The form may already be gone when ShowModal returns. The list is asked for it by name
        // and only the pointers are compared, so a freed form is neither touched nor freed twice.
        if (lista->FindComponent("F_Nota_Entrada_DE_PARA_Produtos_V3_Novo") == f) f->Free();
        return ok;
    }

    // The invoice of the key, closed, with every item of its document.
    bool Fechada(const std::string& chave, int itens) {
        vs::data::Params p{{"C", Variant(chave)}};
        Variant situacao = sessao->QueryValue("SELECT SITUACAO FROM KODRU_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = :C", p);
        Variant n = sessao->QueryValue(
            "SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_MAT.NOTA_ENTRADA N"
            " WHERE I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND N.CHAVE_ACESSO_NFE = :C",
            p);
        // Status F alone is not enough: a document of 100 items that left 99 rows counts as a
        // failure.
        if (situacao.AsString() == "F" && n.AsInteger() == itens) return true;
        std::fprintf(stderr, "invoice %s: status %s, %d items of %d\n", chave.c_str(), situacao.AsString().c_str(), static_cast<int>(n.AsInteger()), itens);
        return false;
    }
};

Mundo& O() {
    // Built at the first call, which BM_ImportaNFe makes ahead of its timed loop, so the setup is
    // not measured. The library may call the benchmark several times, and all calls get this one
    // object with its running number.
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
        // The number is raised before use, so the first document is 100001. Making the XML text is
        // kept out of the measured time.
        std::string xml = vs::fakes::NotaDemo(++m.numero, itens, chave);
        state.ResumeTiming();
        if (!m.Importa(xml, chave)) {
            state.SkipWithError("the import did not end with its success message");
            break;
        }
        state.PauseTiming();
        const bool fechada = m.Fechada(chave, itens);
        // The timer is resumed before the result is looked at, so each pause has its resume on the
        // failing path too.
        state.ResumeTiming();
        if (!fechada) {
            state.SkipWithError("the import did not leave a closed invoice with every item");
            break;
        }
        ++feitas;
    }
    // Only imports that passed both checks are counted.
    state.SetItemsProcessed(feitas);
    // Inverting the rate gives seconds per item: 2 imports of 100 items in 4 s are 50 items per
    // second, shown as 0.02.
    state.counters["itens"] = itens;
    // Seconds of an import per item of the document.
    state.counters["s_por_item"] =
        benchmark::Counter(static_cast<double>(feitas) * itens, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// 990 items is the most the NF-e layout allows (nItem 1..990).
BENCHMARK(BM_ImportaNFe)->Arg(4)->Arg(10)->Arg(100)->Arg(400)->Arg(kMaximoItensNFe)->Unit(benchmark::kMillisecond);

}  // namespace
