// What the payable-title tests share: an ERP database with a company, its index, a granted
// species, suppliers, the user's employee row and settings; the connection "Data_Base" on a
// prepared session; the list form created as the inbound-invoice editor creates it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/data/DBTables.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "tests/support/ErpDb.h"

namespace vs::test {

// Two enrolments of the academic module: 501 in a course of company 1, 502 of company 2.
inline void Matriculas(ErpDb& erp) {
    // The keys are derived from c, so the chain is easy to follow: for c = 2, course 2, series 12,
    // person 22 and enrolment 502. Company 2 exists only in the fixture's rows, where the user is
    // not linked to it.
    for (int c : {1, 2}) {
        erp.Insert("KODRU_ACAD.CURSO", {{"ID_CURSO", c}, {"DESCRICAO", "Curso " + std::to_string(c)}, {"CODIGO_EMPRESA", c}});
        erp.Insert("KODRU_ACAD.SERIE", {{"ID_SERIE", 10 + c}, {"ID_CURSO", c}});
        erp.Insert("KODRU_ACAD.PESSOA", {{"ID_PESSOA", 20 + c}, {"NOME", c == 1 ? "Ana Souza" : "Bruno Lima"}});
        erp.Insert("KODRU_ACAD.MATRICULA", {{"ID_MATRICULA", 500 + c}, {"ID_PESSOA", 20 + c}, {"ID_SERIE", 10 + c},
                                            {"ANO", 2024}, {"SITUACAO", "Ativa"}});
    }
}

// The caption of the label of `form` that names `campo` (its FocusControl); empty when none does.
inline std::string RotuloDe(TComponent& form, TControl* campo) {
    // Looks through the components the form holds and returns the first label whose FocusControl
    // is `campo`. A label without a FocusControl can match only if `campo` itself is null.
    for (int i = 0; i < form.ComponentCount(); ++i)
        if (auto* l = dynamic_cast<TLabel*>(form.Components(i)); l && l->FocusControl() == campo) return l->Caption();
    return "";
}

// Prepares the database first and the connection last, so a test starts with the seed rows in
// place. The fixed keys (company 1, supplier 10, species 1, employee 7) are reused by Titulo and
// by the tests, so changing one here means changing it there too.
class PayablesTest : public vs::ui::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Set before the session is prepared further down, and removed again at the end of
        // TearDown so that it does not leak into other tests.
        setenv("VS_ROLE_PASSWORD", erp.RolePassword().c_str(), 1);
        erp.Insert("KODRU_FIN.INDICE", {{"CODIGO_INDICE", 1}, {"DESCRICAO", "Real"}, {"CIFRA", "R$"}, {"MASCARA", ",0.00"}});
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Velmorra"}, {"CODIGO_INDICE", 1},
                                         {"CGC", "12345678000195"}, {"INSCRICAO_ESTADUAL", "123456"}, {"ENDERECO", "Rua do Gado"},
                                         {"NUMERO", "10"}, {"CIDADE", "Campo Grande"}, {"UF", "MS"}, {"FONE", "6733330000"}});
        // The user gets a link to company 1 only. Company 2 is there so that a test can tell rows
        // of a foreign company from the user's own.
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "Outra"}, {"CODIGO_INDICE", 1}});
        erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", erp.User()}, {"CODIGO_EMPRESA", 1}});
        erp.Insert("KODRU_FIN.ESPECIE_TITULO", {{"SEQUENCIAL_ESPECIE_TITULO", 1}, {"CODIGO_ESPECIE", "TIT"}, {"DESCRICAO", "Título"}});
        // Unlike species 1, this one carries the flag OBRIGATORIO_RATEIO_CUSTO_PAGAR, so tests can
        // choose between a title with that demand and one without.
        erp.Insert("KODRU_FIN.ESPECIE_TITULO", {{"SEQUENCIAL_ESPECIE_TITULO", 2}, {"CODIGO_ESPECIE", "DUP"}, {"DESCRICAO", "Duplicata"},
                                                {"OBRIGATORIO_RATEIO_CUSTO_PAGAR", 1}});
        erp.Insert("KODRU_FIN.ESPECIE_TITULO", {{"SEQUENCIAL_ESPECIE_TITULO", 3}, {"CODIGO_ESPECIE", "NF"}, {"DESCRICAO", "Nota"}});
        // Species 3 is left out on purpose of the grants, as the one that exists but is not open
        // to the user.
        for (int e : {1, 2}) erp.Insert("KODRU_FIN.ESPECIE_TITULO_USUARIO", {{"ID_ESPECIE_TITULO", e}, {"USUARIO", erp.User()}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 100}, {"ATIVA", 1}});
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 10}, {"RAZAO_SOCIAL", "Boi Gordo Ltda"}, {"CGC", "11222333000181"},
                                            {"TIPO_PESSOA", "J"}, {"SITUACAO", "A"}, {"ID_ENTIDADE", 100},
                                            {"ENDERECO", "Estrada 5"}, {"NUMERO", "1"}, {"CIDADE", "Dourados"}, {"UF", "MS"}});
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 11}, {"RAZAO_SOCIAL", "Inativo SA"}, {"SITUACAO", "I"}});
        // The row is tied to the login by USERNAME, and its code 7 is what the cost object grant
        // below refers to.
        erp.Insert("KODRU_RH.FUNCIONARIO", {{"USERNAME", erp.User()}, {"CODIGO_FUNCIONARIO", 7}, {"VISUALIZAR_TITULO_PAGAR", 1},
                                            {"PERMITE_EXCLUIR_DISTRIB_FIN", 1}, {"PERMITE_EXCLUIR_OCORRENCIA", 1}});
        erp.Insert("KODRU_FIN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"ALTERA_TITULO_PAGAR", 1}});
        erp.SetConfig({{"MOEDA_NACIONAL", 1}});
        // A commitment the user may use with cost object 5.
        erp.Insert("KODRU_GER.GRUPO_EMPENHO", {{"CODIGO_GRUPO_EMPENHO", 1}, {"TIPO", "D"}});
        erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", 300}, {"DESCRICAO", "Fretes"}, {"CODIGO_GRUPO_EMPENHO", 1}});
        erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 5}, {"DESCRICAO", "Abate"}});
        erp.Insert("KODRU_GER.EMPENHO_CONTA", {{"CODIGO_EMPRESA", 1}, {"CODIGO_OBJETO_CUSTO", 5}, {"CODIGO_EMPENHO", 300}});
        // The same commitment is also entered under cost object 0, beside the entry for object 5.
        erp.Insert("KODRU_GER.EMPENHO_CONTA", {{"CODIGO_EMPRESA", 1}, {"CODIGO_OBJETO_CUSTO", 0}, {"CODIGO_EMPENHO", 300}});
        erp.Insert("KODRU_GER.OBJETO_CUSTO_FUNCIONARIO", {{"CODIGO_OBJETO_CUSTO", 5}, {"CODIGO_FUNCIONARIO", 7}});
        session = erp.ConnectPrepared();
        db.reset(new TDatabase(nullptr));
        db->SetDatabaseName("Data_Base");
        db->Params.SetValues("SERVER NAME", erp.ServerName());
        db->Params.SetValues("USER NAME", erp.User());
        db->Params.SetValues("PASSWORD", erp.Password());
        db->Params.SetValues("DEFAULT COMPANY", "1");
        // The component gets a plain pointer; the session stays owned by the fixture and must live
        // as long as db uses it.
        db->SetHandle(session.get());
    }
    // The order matters. The list form goes first, while the connection it was opened on still
    // exists. Then db goes before session, because it holds the session's raw pointer.
    void TearDown() override {
        vs::payables::NotaEntradaAtual = nullptr;
        if (F_Titulo_Pagar) F_Titulo_Pagar->Free();
        UiTest::TearDown();
        db.reset();
        session.reset();
        unsetenv("VS_ROLE_PASSWORD");
    }
    // A stored title of supplier 10, species TIT.
    void Titulo(int chave, const std::string& numero, double valor, Row extra = {}) {
        // The defaults describe a plain title with matching original and current due dates. Names
        // in `extra` may repeat a column given here; the loop below settles which value counts.
        Row r{{"SEQUENCIAL_TITULO_PAGAR", chave}, {"CODIGO_EMPRESA", 1}, {"CODIGO_EMPRESA_LOCAL", 1}, {"CODIGO_FORNECEDOR", 10},
              {"SEQUENCIAL_ESPECIE_TITULO", 1}, {"CODIGO_INDICE", 1}, {"NUMERO_TITULO", numero}, {"VALOR", valor},
              {"ORIGEM", "D"}, {"SITUACAO_APROVACAO", "N"}, {"TIPO_DESCONTO", "P"}, {"MODALIDADE_PAGAMENTO", "00"},
              {"DATA_EMISSAO", EncodeDate(2024, 3, 15)}, {"DATA_VENCIMENTO_ORIGINAL", EncodeDate(2024, 4, 15)},
              {"DATA_VENCIMENTO", EncodeDate(2024, 4, 15)}, {"USUARIO_CRIACAO", erp.User()}};
        // A column named in `extra` replaces the default in place, any other is appended, so no
        // column reaches the insert twice. With {"VALOR", 50.0} the title is stored with 50
        // whatever `valor` says. Names must match exactly, including case.
        for (auto& e : extra) {
            bool trocou = false;
            for (auto& x : r)
                if (x.first == e.first) x.second = e.second, trocou = true;
            if (!trocou) r.push_back(e);
        }
        erp.Insert("KODRU_FIN.TITULO_PAGAR", r);
    }
    // The list as the inbound-invoice editor uses it: created hidden, opened on one key.
    TF_Titulo_Pagar* Lista(double chave) {
        auto* l = Create<TF_Titulo_Pagar>(Application);
        // The titles are opened before the pointer is returned, so the caller can read rows at
        // once.
        l->AbreTitulos(0, chave, true, true, true, 0);
        return l;
    }
    // Reads a stored value straight from the database, so a test can check what was saved and not
    // just what the form shows.
    Variant Valor(const std::string& sql) { return erp.Value(sql); }

    // Members are destroyed in reverse order, so db goes before session and session before erp,
    // even if TearDown did not run to its end.
    ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<TDatabase, TComponentFree> db;
};

}  // namespace vs::test
