// The expedition file in the customer's text layouts: fixed positions, ";", "|" and "," files,
// the number, text and fixed-text rules, and values that hold the separator.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/os/Folders.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "tests/support/ErpDb.h"

namespace {

class Expedicao : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;

    void SetUp() override {
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }
    void Layout(int id, const std::string& tipo, const std::vector<std::string>& formatos) {
        erp.Insert("KODRU_VEN.LAYOUT_ARQUIVO_EXP_REC", {{"ID_LAYOUT_ARQUIVO_EXP_REC", id}, {"FORMATO", tipo}, {"ATIVO", 1}});
        int ordem = 0;
        for (const std::string& f : formatos) {
            ++ordem;
            erp.Insert("KODRU_VEN.LAYOUT_EXP_REC_CAMPOS", {{"ID_LAYOUT_EXP_REC_CAMPOS", id * 100 + ordem},
                                                           {"ID_LAYOUT_ARQUIVO_EXP_REC", id},
                                                           {"CAMPO", "C" + std::to_string(ordem)},
                                                           {"FORMATO", f},
                                                           {"ORDEM", ordem}});
        }
    }
    std::string Gera(const std::string& sql, const std::string& tipo, int layout) {
        TQuery q(nullptr);
        q.DatabaseName = "Data_Base";
        q.SQL.SetText(sql);
        q.Open();
        const std::string arquivo = vs::os::TempFolder() + "EXPEDICAO_NF_teste.txt";
        TF_eDoc_Nativo::GeraArquivoLayout(q, tipo, layout, arquivo);
        std::ifstream f(arquivo, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(Expedicao, TheSeparatorInsideAValueNeverShiftsTheColumns) {
    Layout(1, "P", {"XXXXXXXXXX", "XXXXXXXXXX", "XXXXXXXXXX"});
    Layout(2, "I", {"XXXXXXXXXX", "XXXXXXXXXX", "XXXXXXXXXX"});
    Layout(3, "T", {"XXXXXXXXXX", "XXXXXXXXXX", "XXXXXXXXXX"});
    const std::string sql =
        "SELECT 'NF;1|2' \"Nota\", 'ACOUGUE; BOM|LTDA' \"Cliente\", 'Rua A, 10' \"Endereco\" FROM DUAL";
    EXPECT_EQ(Gera(sql, "P", 1), "NF 1|2;ACOUGUE  BOM|LTDA;Rua A. 10\r\n");
    EXPECT_EQ(Gera(sql, "I", 2), "NF;1 2|ACOUGUE; BOM LTDA|Rua A. 10\r\n");
    EXPECT_EQ(Gera(sql, "T", 3), "NF;1|2,ACOUGUE; BOM|LTDA,Rua A. 10\r\n");
}

TEST_F(Expedicao, FixedTextsNumbersAndTextRules) {
    // a fixed text holding the separator, a number by its mask, a text cut to its format
    Layout(4, "P", {"XXXX", "A;B", "9990.00"});
    EXPECT_EQ(Gera("SELECT 'ABCDEFG' \"Codigo\", 'x' \"Texto Fixo 1\", 12.5 \"Valor\" FROM DUAL", "P", 4),
              "ABCD;A B;12.50\r\n");
    // fixed positions: text padded to its format, a Null number under a "9" mask is one blank
    Layout(5, "F", {"XXXXXX", "999"});
    EXPECT_EQ(Gera("SELECT 'AB' \"Codigo\", CAST(NULL AS NUMBER(10,2)) \"Valor\" FROM DUAL", "F", 5), "AB     \r\n");
    // any other type letter gives an empty file
    Layout(6, "Z", {"XX"});
    EXPECT_EQ(Gera("SELECT 'AB' \"Codigo\" FROM DUAL", "Z", 6), "");
    EXPECT_EQ(TF_eDoc_Nativo::FormatoLayoutExpedicao(4), "P");
    EXPECT_EQ(TF_eDoc_Nativo::FormataTextoLayout("XXX", Variant()), "   ");
}

}  // namespace

