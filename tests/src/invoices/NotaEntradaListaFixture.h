// What the invoice-list tests share: an ERP database with two companies the test user may see,
// suppliers, a customer, document models and entry categories; the connection "Data_Base"; the
// list form created as the main export creates it, with a stand-in editor whose state the
// header rules read.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "tests/src/invoices/Legendas.h"
#include "tests/support/ErpDb.h"

namespace vs::test {

// The editor state the header rules read, set by each test.
class EditorSubstituto : public INotaEntradaEditor {
public:
    // There is no grid form behind this editor, so whoever asks for it gets null.
    TF_DetailGrid2* Form() override { return nullptr; }
    std::string ErroChaveAcessoSefaz() override { return erroSefaz; }
    int vNFE_Produtor_Rural() override { return produtorRural; }
    // This answer and that of valida_ordem_compra_animais are fixed; the others come from the
    // fields below, which a test may change at any time.
    int plano_contas_unificado() override { return 0; }
    int contrato_despesa() override { return contratoDespesa; }
    bool valida_ordem_compra_animais() override { return true; }
    void verifica_conta_contabil() override {}
    std::string retornaSituacaoNfe(double) override { return situacaoNfe; }
    void HabilitaFornecedorOuCliente(int Devolucao) override { devolucao = Devolucao; }

    std::string erroSefaz = "N";
    int produtorRural = 0;
    int contratoDespesa = 0;
    std::string situacaoNfe;
    // Holds the argument of the latest HabilitaFornecedorOuCliente call. The initial -1 lets a
    // test tell that no call was made from a call with 0.
    int devolucao = -1;
};

// SetUp leaves lista null: a test adds its invoices with Nota, opens the form with Abre and reads
// what is listed with Listadas. The editor is swapped in through the global factory
// CriaEditorNotaEntrada, which TearDown puts back.
class NotaEntradaListaTest : public vs::ui::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.PAIS", {{"ID_PAIS", 1}, {"CODIGO_PAIS", 1058}, {"NOME", "BRASIL"}});
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORIFICO VELMORRA"}, {"UF", "SP"},
                                         {"CGC", "11222333000181"}, {"ID_PAIS", 1}});
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "VELMORRA FILIAL"}, {"UF", "MS"},
                                         {"CGC", "11222333000262"}, {"ID_PAIS", 1}});
        for (int e : {1, 2}) erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", erp.User()}, {"CODIGO_EMPRESA", e}});
        erp.Insert("KODRU_FIN.INDICE", {{"CODIGO_INDICE", 1}, {"DESCRICAO", "REAL"}});
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "SP"}, {"CODIGO_ORGAO_SEFAZ", 35}});
        for (int id : {10, 11, 12}) erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", id}, {"ATIVA", id == 12 ? 0 : 1}});
        Fornecedor(100, "EMBALAGENS PAULISTA", "12345678000190", 10);
        Fornecedor(101, "SAL FLUMINENSE", "98765432000110", 11);
        // The supplier's own SITUACAO is "A" as for the others; it is inactive only through entity
        // 12.
        Fornecedor(102, "INATIVA LTDA", "55555555000155", 12);
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 500}, {"RAZAO_SOCIAL", "ACOUGUE CENTRAL"}, {"UF", "SP"},
                                         {"CGC", "44333222000111"}, {"ID_ENTIDADE", 10}});
        erp.Insert("KODRU_FIS.MODELO_DOCUMENTO_EFD",
                   {{"ID_MODELO_DOCUMENTO_EFD", 1}, {"CODIGO", "55"}, {"DESCRICAO", "NF-e"}, {"ELETRONICO", 1}});
        erp.Insert("KODRU_FIS.MODELO_DOCUMENTO_EFD",
                   {{"ID_MODELO_DOCUMENTO_EFD", 2}, {"CODIGO", "01"}, {"DESCRICAO", "Nota Fiscal"}, {"ELETRONICO", 0}});
        // ELETRONICO is 0 here, which leaves the NF-e as the only electronic model of this
        // fixture.
        erp.Insert("KODRU_FIS.MODELO_DOCUMENTO_EFD",
                   {{"ID_MODELO_DOCUMENTO_EFD", 3}, {"CODIGO", "57"}, {"DESCRICAO", "CT-e"}, {"ELETRONICO", 0}});
        Categoria(1, "COMPRA DE INSUMOS", {{"ID_MODELO_DOCUMENTO_EFD", 2}});
        Categoria(2, "DEVOLUCAO DE CLIENTE", {{"DEVOLUCAO", 1}, {"IMPRIME_NOTA_DEVOLUCAO", 1}});
        Categoria(3, "RESTRITA", {{"UTILIZA_PERMISSAO_USUARIO", 1}});
        // Overrides the ATIVA 1 that Categoria sets, so this is the only inactive category.
        Categoria(4, "INATIVA", {{"ATIVA", 0}});
        // Both parameter rows are for company 1. Company 2 has none, although the user may see it.
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_CONSOLE_DIVERGENCIA", 1}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}, {"IDENTIFICACAO_AMBIENTE_NFE", 2},
                                            {"SERIE_MATERIA_PRIMA", "2"}, {"ESPECIE_MATERIA_PRIMA", "NFE"},
                                            {"SERIE_DEVOLUCAO_SAIDA", "3"}, {"ESPECIE_DEVOLUCAO_SAIDA", "NFD"}});
        erp.SetConfig({{"ATIVA_NOTA_ENTRADA_UNIFICADA", 1}, {"CODIGO_PAIS_EMPRESA", 1058}});

        session = erp.ConnectPrepared();
        db.reset(new TDatabase(nullptr));
        db->SetDatabaseName("Data_Base");
        db->SetHandle(session.get());
        // Kept because the factory is a global that outlives the test. Without putting it back, a
        // later caller would run a lambda whose captured fixture is gone.
        criaEditorInstalado = CriaEditorNotaEntrada;
        CriaEditorNotaEntrada = [this](TF_Nota_Entrada_Novo*) -> INotaEntradaEditor* {
            editor = new EditorSubstituto;
            return editor;
        };
    }
    void TearDown() override {
        UiTest::TearDown();  // frees every form, the list among them
        lista = nullptr;
        CriaEditorNotaEntrada = criaEditorInstalado;
        // As db holds the session's plain pointer, it has to be released first.
        db.reset();
        session.reset();
    }

    void Fornecedor(int codigo, const std::string& nome, const std::string& cgc, int entidade) {
        // UF is SP for every supplier made here; only the code, name, CGC and entity vary.
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", codigo}, {"RAZAO_SOCIAL", nome}, {"UF", "SP"},
                                            {"CGC", cgc}, {"ID_ENTIDADE", entidade}, {"SITUACAO", "A"}});
    }
    void Categoria(int id, const std::string& nome, const Row& flags) {
        Row r{{"SEQUENCIAL_CATEGORIA_ENTRADA", id}, {"DESCRICAO", nome}, {"ATIVA", 1}, {"UTILIZA_PERMISSAO_USUARIO", 0},
              {"DEVOLUCAO", 0}};
        // A flag replaces the default of the same name or is added at the end. For category 4,
        // ATIVA 0 takes the place of ATIVA 1; for category 1, ID_MODELO_DOCUMENTO_EFD is appended,
        // so the row has one column more.
        for (const auto& f : flags) {
            bool trocou = false;
            for (auto& c : r)
                if (c.first == f.first) c.second = f.second, trocou = true;
            if (!trocou) r.push_back(f);
        }
        erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", r);
    }
    // A stored header; dias = days before the test's today (15/03/2024).
    void Nota(int seq, int numero, const Row& extra = {}, int dias = 10) {
        // seq is chosen by the test and not drawn from the sequence, so it must be different for
        // each invoice. The dates count whole days back: the default of 10 gives 05/03/2024, 0
        // gives the 15th itself and a negative number a later day. Issue and entry fall on the
        // same day unless extra says otherwise.
        Row r{{"SEQUENCIAL_NOTA_ENTRADA", seq},
              {"CODIGO_EMPRESA", 1},
              {"CODIGO_FORNECEDOR", 100},
              {"NOTA_ENTRADA", numero},
              {"SERIE", "1"},
              {"ESPECIE", "NF"},
              {"SITUACAO", "A"},
              {"ORIGEM", "M"},
              {"SEQUENCIAL_CATEGORIA_ENTRADA", 1},
              {"CODIGO_INDICE", 1},
              {"VALOR_TOTAL", 100.5},
              {"DATA_EMISSAO", TDateTime(EncodeDate(2024, 3, 15).Value - dias)},
              {"DATA_ENTRADA", TDateTime(EncodeDate(2024, 3, 15).Value - dias)}};
        // Applied last, so a date in extra wins over dias.
        for (const auto& f : extra) {
            bool trocou = false;
            for (auto& c : r)
                if (c.first == f.first) c.second = f.second, trocou = true;
            if (!trocou) r.push_back(f);
        }
        erp.Insert("KODRU_MAT.NOTA_ENTRADA", r);
    }

    // The list as the main export opens it, modeless, with the editor it opens invoices in.
    void Abre() {
        // Application owns the form, and UiTest::TearDown frees it. Listadas needs this to have
        // run, since lista is null before.
        lista = Create<TF_Nota_Entrada_Novo>(Application);
        lista->Show();
        lista->EditorNotas();
    }
    // The document numbers the list shows, in any order.
    std::multiset<int> Listadas() {
        // A multiset keeps repeated numbers: two listed invoices with number 1234 count twice, so
        // an invoice shown double is noticed.
        std::multiset<int> r;
        TQuery* q = lista->Q_Nota_Entrada;
        // A closed query gives an empty result, the same as an open one without rows.
        if (!q->Active()) return r;
        // The walk moves the list's own cursor and leaves it at the end, so a test that needs a
        // current row has to position it again afterwards.
        for (q->First(); !q->Eof(); q->Next()) r.insert(static_cast<int>(q->FieldByName("NOTA_ENTRADA")->AsInteger()));
        return r;
    }

    ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<TDatabase, TComponentFree> db;
    TF_Nota_Entrada_Novo* lista = nullptr;
    EditorSubstituto* editor = nullptr;
    std::function<INotaEntradaEditor*(TF_Nota_Entrada_Novo*)> criaEditorInstalado;
};

}  // namespace vs::test
