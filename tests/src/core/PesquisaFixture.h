// What the search-dialog tests share: a small table of parts on the ERP database, the library's
// connection on it, and the error dialog as the application's exception handler.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/src/core/ErroDialogoFixture.h"

namespace vs::test {

class PesquisaTest : public ErroDialogoTest {
protected:
    // CODIGO, DESCRICAO, DATA, ATIVO
    void Dados() override {
        erp.Exec("CREATE TABLE KODRU_MAT.TESTE_PESQUISA (CODIGO NUMBER(10), DESCRICAO VARCHAR2(60), DATA DATE, "
                 "ATIVO NUMBER(1))");
        struct Linha {
            int codigo;
            const char* descricao;
            int dia;
            int ativo;
        } linhas[] = {{1, "ABC parafuso", 10, 1}, {2, "Abc porca", 11, 1}, {3, "abc arruela", 12, 0},
                      {4, "Pino d'água", 13, 1},  {5, "Graxa", 14, 0}};
        for (const Linha& l : linhas)
            erp.Insert("KODRU_MAT.TESTE_PESQUISA", {{"CODIGO", l.codigo},
                                                    {"DESCRICAO", l.descricao},
                                                    {"DATA", EncodeDate(2024, 3, l.dia)},
                                                    {"ATIVO", l.ativo}});
    }

    // The error dialog is expected to show Text (the translated message), then closed.
    void ExpectErro(const std::string& Containing) {
        ui.ExpectModal<TF_Erro>([Containing](TF_Erro& f) {
            EXPECT_NE(f.Memo1->Text().find(Containing), std::string::npos) << f.Memo1->Text();
            vs::ui::user::Click(f.SpeedButton1);
        });
    }

    // The values of one column of a grid's rows.
    static std::vector<std::string> Coluna(const std::vector<std::vector<std::string>>& rows, std::size_t col) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.at(col));
        return out;
    }
};

inline const char* const kSqlPecas =
    "SELECT CODIGO \"Código\", DESCRICAO \"Descrição\", DATA \"Data\" FROM KODRU_MAT.TESTE_PESQUISA";

}  // namespace vs::test
