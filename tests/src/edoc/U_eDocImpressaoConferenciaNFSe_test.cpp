// The NFS-e conference copy from fixture rows: one page per service note of list 5, headed by the
// issuing company's own city and data, its invoices, service lines, approximate taxes by the
// company's rate or the note's own figure, and the total in words.

#include "src/edoc/U_eDocImpressaoConferenciaNFSe.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocImpressaoConferencia.h"
#include "tests/support/ErpDb.h"

namespace {

// Each test writes its own notes with Nota, then calls Conecta, then opens the report and searches
// its text. Company data is common to both tests, while the tax rate is left unset in SetUp so
// that each test can decide whether there is one. The notes reach the report through key list 5 of
// the session.
class ConferenciaNFSe : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;

    // Writes one note with a line item and two instalments, using the same id for the note, the
    // item and the service rows. The servico flag decides whether the rows that make it a service
    // note exist.
    void Nota(int id, int numero, const std::string& situacao, double total, double tributos, bool servico) {
        // Values are stored raw and formatted by the report: 12345678000199 is printed as
        // 12.345.678/0001-99, and the timestamp text as 05/01/2026.
        erp.Insert("KODRU_NFE.VW_NFE2", {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"SERIE", "RPS"},
                                         {"NUMERO_DOCUMENTO", numero}, {"NOME_DEST", "TOMADOR " + std::to_string(id)},
                                         {"CNPJ_CPF_DEST", "98765432000110"}, {"CNPJ_EMIT", "12345678000199"},
                                         {"NATUREZA_OPERACAO", "PRESTACAO DE SERVICO"},
                                         {"DATA_EMISSAOH", "2026-01-05T08:00:00-03:00"}, {"VALOR_TOTAL_NOTA", total},
                                         {"VALOR_TOTAL_TRIBUTOS", tributos}});
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", situacao},
                                             {"FORMA_EMISSAO", 1}, {"NUMERO_DOCUMENTO", numero}});
        // The item figures are texts with a decimal point and are the same for each note, whatever
        // its total. For a note of 200 the words "duzentos reais" can therefore come from the note
        // total but not from this item.
        erp.Insert("KODRU_NFE.VW_ITEM_NFE2", {{"ID_ITEM_NOTA", id}, {"ID_NOTA_FISCAL", id}, {"NUMERO_ITEM", 1},
                                              {"DESCRICAO", "DESOSSA " + std::to_string(id)}, {"UNIDADE_MEDIDA", "UN"},
                                              {"QUANTIDADE", "2.0000"}, {"VALOR_UNITARIO", "500.00"},
                                              {"TOTAL_ITEM", "1000.00"}});
        erp.Insert("KODRU_NFE.ITEM_NOTA", {{"ID_ITEM_NOTA", id}, {"ID_NOTA_FISCAL", id}});
        if (servico) {
            erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", id}, {"CODIGO_ATIVIDADE_SERVICO", "0107"}});
            erp.Insert("KODRU_MAT.ITEM_NOTA_SERVICO",
                       {{"SEQUENCIAL_ITEM_NOTA_SERVICO", id}, {"SEQUENCIAL_NOTA_SAIDA", id}, {"ID_ITEM_NOTA", id}});
        }
        erp.Insert("KODRU_NFE.VW_FATURA2", {{"ID_NOTA_FISCAL", id}, {"NUMERO_PARCELA", 1}, {"VALOR_PARCELA", total},
                                            {"DATA_VENCIMENTO", EncodeDate(2026, 2, 5)}});
        // An instalment of zero without a due date, which must not be printed beside the first
        // one.
        erp.Insert("KODRU_NFE.VW_FATURA2", {{"ID_NOTA_FISCAL", id}, {"NUMERO_PARCELA", 2}, {"VALOR_PARCELA", 0.0}});
        ids.push_back(id);
    }
    // Ids of the notes written so far, in call order; Conecta turns them into the key list.
    std::vector<int> ids;

    void SetUp() override {
        // The city is in mixed case: the heading shows it in capitals, the address line as stored.
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORIFICO VELMORRA LTDA"},
                                         {"ENDERECO", "RUA DAS CARNES"}, {"NUMERO", "100"}, {"BAIRRO", "CENTRO"},
                                         {"CIDADE", "Aracatuba"}, {"UF", "SP"}, {"CEP", "16010000"},
                                         {"INSCRICAO_MUNICIPAL", "55443"}});
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}});
    }
    // Has to be called after the last Nota, because the key list is filled from the ids known at
    // that moment. A note written later would not be on the list.
    void Conecta() {
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        for (int id : ids) erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", 5}, {"NUMERO", id}});
    }
};

bool Tem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

TEST_F(ConferenciaNFSe, OnePagePerServiceNoteHeadedByTheCompanysOwnCity) {
    // The rate beats the note's own figure: note 10 carries 150 but prints 13,45% of 1000, which
    // is 134,50. Note 11 prints 13,45% of 200, which is 26,90.
    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET PERC_TRIBUTOS_APROX_NFSE = 13.45");
    Nota(10, 501, "D", 1000.0, 150.0, true);
    Nota(11, 502, "D", 200.0, 0.0, true);
    Nota(12, 503, "D", 300.0, 0.0, false);  // no service line: not an NFS-e
    Conecta();
    TConferenciaNFe nfe(nullptr);
    // Takes the other report object as an argument. Being declared after it, this one is destroyed
    // first.
    TConferenciaNFSe c(nullptr, nfe);
    ASSERT_TRUE(c.Abrir());
    // Three notes are on the list, and the one without a service line gets no page.
    ASSERT_EQ(c.RelatorioNFSe->Prepare(), 2);
    const std::string t = c.RelatorioNFSe->Text();
    for (const char* parte : {"PREFEITURA MUNICIPAL DE ARACATUBA", "RUA DAS CARNES, 100 - CENTRO - Aracatuba - SP",
                              "FRIGORIFICO VELMORRA LTDA", "Incrição Municipal: 55443", "Código Atividade: 0107",
                              "Código: PRESTACAO DE SERVICO", "CNPJ/CPF: 12.345.678/0001-99", "98.765.432/0001-10",
                              "05/01/2026", "501", "TOMADOR 10", "DESOSSA 10", "2,0000", "500,00", "1 1.000,00 05/02/2026",
                              // the company's rate, not a fixed one
                              "134,50 (13,45%) Fonte IBPT", "26,90 (13,45%) Fonte IBPT", "TOMADOR 11",
                              // net total and its words
                              "VALOR LÍQUIDO DA NOTA", "Fonte IBPT | 1.000,00", "mil reais", "duzentos reais"})
        EXPECT_TRUE(Tem(t, parte)) << parte << "\n" << t;
    // The first two texts are a city and a rate that no fixture row contains, so they could appear
    // only if fixed in the report. The last one would be the zero instalment following the first.
    for (const char* ausente : {"BIRIGUI", "17,59", "TOMADOR 12", "1.000,00 05/02/2026   2"})
        EXPECT_FALSE(Tem(t, ausente)) << ausente;
    // Pages follow the order of the notes, 501 before 502.
    EXPECT_LT(t.find("TOMADOR 10"), t.find("TOMADOR 11"));
    // prepared again (the preview renders anew), the same pages
    ASSERT_EQ(c.RelatorioNFSe->Prepare(), 2);
    EXPECT_EQ(c.RelatorioNFSe->Text(), t);
}

TEST_F(ConferenciaNFSe, WithoutACompanyRateTheNotesOwnFigureOrNothing) {
    // With no company rate the percentage is worked out backwards from the note: 150 of 1000 is
    // 15,00%.
    Nota(10, 501, "D", 1000.0, 150.0, true);
    Nota(11, 502, "D", 200.0, 0.0, true);
    Conecta();
    TConferenciaNFe nfe(nullptr);
    TConferenciaNFSe c(nullptr, nfe);
    ASSERT_TRUE(c.Abrir());
    ASSERT_EQ(c.RelatorioNFSe->Prepare(), 2);
    const std::string t = c.RelatorioNFSe->Text();
    // Also needed by the next check: equal first and last positions mean a single occurrence only
    // once the text is known to be there.
    EXPECT_TRUE(Tem(t, "150,00 (15,00%) Fonte IBPT")) << t;
    // the second note has no figure: no IBPT text at all
    EXPECT_EQ(t.find("Fonte IBPT"), t.rfind("Fonte IBPT")) << t;
    LimpaClausulaIn(5);
    // With its list emptied, the same object must report that there is nothing to show.
    EXPECT_FALSE(c.Abrir());
}

}  // namespace
