// The CT-e conference copy and the manual CT-e receipt from fixture rows: one page per CT-e of
// its list, its own insurance and cargo, the taker by role, components five a line with the
// tariff, documents by key or by issuer, vehicles and every driver.

#include "src/edoc/U_eDocImpressaoConferenciaCTe.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "tests/support/ErpDb.h"

namespace {

// The expected text takes the invoice number from the key: digits 26 to 34 of the 44 are
// 000000123, printed as "NF 000000123".
const std::string kChaveNF = "35260198765432000110550010000001231000001237";

// Builds three CT-e with their insurance, cargo, components, documents, vehicles and drivers, then
// lets the report object open one of two key lists and render it to text. The tests look for
// pieces of that text, so they check content and, in a few places, order, but not the layout on
// the page. No screen is involved, hence the plain GoogleTest base.
class ConferenciaCTe : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;

    // Writes the document and its wide V_CTE row under the same id, then notes the list it belongs
    // to. The amounts and parties are the same for each CT-e, so a test tells them apart by their
    // child rows and type.
    void CTe(int id, int numero, int lista, int tipo = 0) {
        erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "D"}, {"SERIE", "1"},
                                     {"NUMERO_DOCUMENTO", numero}, {"FORMA_EMISSAO", 1}, {"TIPO_CTE", tipo},
                                     {"ID_ENTIDADE_REMETENTE", 70}, {"ID_ENTIDADE_DESTINATARIO", 80},
                                     {"DATA_EMISSAO", EncodeDateTime(2026, 1, 5, 8, 30, 0, 0)}});
        // The sender has both a CNPJ and a CPF here. Which one is printed depends on TIPO_ENTIDADE
        // of entity 70, set in SetUp and changed by the second test.
        erp.Insert("KODRU_FIS.V_CTE",
                   {{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"CFOP", "5353"}, {"TIPO_SERVICO", 0}, {"FORMA_PAGAMENTO", 1},
                    {"CIDADE_INI_XMUN", "GOIANIA"}, {"CIDADE_INI_UF", "GO"}, {"CIDADE_FIM_XMUN", "SAO PAULO"},
                    {"CIDADE_FIM_UF", "SP"}, {"EMITENTE_RAZAO_SOCIAL", "TRANSPORTES VELMORRA"},
                    {"REMETENTE_RAZAO_SOCIAL", "FRIGORIFICO REMETENTE"}, {"REMETENTE_CNPJ", "11222333000144"},
                    {"REMETENTE_CPF", "99988877766"}, {"DESTINATARIO_RAZAO_SOCIAL", "ACOUGUE DESTINO"},
                    {"DESTINATARIO_CPF", "12312312399"}, {"DESTINATARIO_CIDADE", "SAO PAULO"}, {"DESTINATARIO_UF", "SP"},
                    {"TOMADOR_PAPEL", 3}, {"ICMS_CST", "00"}, {"ICMS_BASE_CALCULO", 1500.0}, {"ICMS_ALIQUOTA", 12.0},
                    {"ICMS_VALOR", 180.0}, {"VALOR_PRESTACAO_SERVICO_TOTAL", 1500.0}, {"VALOR_TOTAL_CARGA", 250000.0}});
        listas.emplace_back(lista, id);
    }
    // Pairs of list key and CT-e id, kept until SetUp has a session to write them into.
    std::vector<std::pair<int, int>> listas;

    void SetUp() override {
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 70}, {"TIPO_ENTIDADE", "J"}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 80}, {"TIPO_ENTIDADE", "F"}});
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "00"}, {"DESCRICAO", "TRIBUTADA INTEGRALMENTE"}});
        erp.Insert("KODRU_MAT.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", "5353"}, {"NOME", "PRESTACAO DE SERVICO"}});
        // List 5 feeds the conference copy and list 25 the manual receipt. CT-e 2 is of type 1,
        // printed as "Complemento de Valores".
        CTe(1, 45, 5);
        CTe(2, 46, 25, 1);
        CTe(3, 47, 5);  // no driver: left out
        erp.Insert("KODRU_FIS.CTE_MOTORISTA", {{"ID_CTE_MOTORISTA", 1}, {"ID_CTE", 1}, {"NOME", "JOAO MOTORISTA"}, {"CPF", "11122233344"}});
        erp.Insert("KODRU_FIS.CTE_MOTORISTA", {{"ID_CTE_MOTORISTA", 2}, {"ID_CTE", 1}, {"NOME", "PEDRO RESERVA"}, {"CPF", "55566677788"}});
        erp.Insert("KODRU_FIS.CTE_MOTORISTA", {{"ID_CTE_MOTORISTA", 3}, {"ID_CTE", 2}, {"NOME", "ANA MANUAL"}, {"CPF", "99900011122"}});
        // CT-e 1 has two insurances and the page shows the first. Its responsible code 4 is
        // printed as "Emitente do CT-e".
        erp.Insert("KODRU_FIS.CTE_SEGURO", {{"ID_CTE_SEGURO", 1}, {"ID_CTE", 1}, {"NOME_SEGURADORA", "SEGURADORA UM"},
                                            {"RESPONSAVEL_SEGURO", 4}, {"NUMERO_APOLICE", "AP-1"}});
        erp.Insert("KODRU_FIS.CTE_SEGURO", {{"ID_CTE_SEGURO", 2}, {"ID_CTE", 1}, {"NOME_SEGURADORA", "SEGURADORA DOIS"}});
        erp.Insert("KODRU_FIS.CTE_SEGURO", {{"ID_CTE_SEGURO", 3}, {"ID_CTE", 2}, {"NOME_SEGURADORA", "SEGURADORA MANUAL"}});
        // This weight is the base of the tariff: 20000 is 20 tonnes, and the service total of 1500
        // over 20 gives 75,00.
        erp.Insert("KODRU_FIS.CTE_CARGA", {{"ID_CTE_CARGA", 1}, {"ID_CTE", 1}, {"CODIGO_UNIDADE_MEDIDA", "01"},
                                           {"TIPO_MEDIDA", "PESO BRUTO"}, {"QUANTIDADE", 20000.0}});
        erp.Insert("KODRU_FIS.CTE_CARGA", {{"ID_CTE_CARGA", 2}, {"ID_CTE", 1}, {"CODIGO_UNIDADE_MEDIDA", "02"},
                                           {"TIPO_MEDIDA", "VOLUMES"}, {"QUANTIDADE", 0.0}});
        // Cargo on a complement must neither be printed nor enter the tariff.
        erp.Insert("KODRU_FIS.CTE_CARGA", {{"ID_CTE_CARGA", 3}, {"ID_CTE", 2}, {"CODIGO_UNIDADE_MEDIDA", "01"},
                                           {"TIPO_MEDIDA", "PESO COMPLEMENTO"}, {"QUANTIDADE", 10.0}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 901}, {"NOME", "FRETE PESO"}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 902}, {"NOME", "PEDAGIO"}});
        erp.Insert("KODRU_FIS.CTE_COMPONENTE_TRANSPORTE", {{"ID_CTE_COMPONENTE_TRANSPORTE", 1}, {"CODIGO_MATERIAL", 901}});
        erp.Insert("KODRU_FIS.CTE_COMPONENTE_TRANSPORTE", {{"ID_CTE_COMPONENTE_TRANSPORTE", 2}, {"CODIGO_MATERIAL", 902}});
        // The two components, 1200 and 300, add up to the service total of 1500 in the V_CTE row.
        erp.Insert("KODRU_FIS.CTE_SERVICO_COMPONENTE", {{"ID_CTE_SERVICO_COMPONENTE", 1}, {"ID_CTE", 1},
                                                        {"ID_CTE_COMPONENTE_TRANSPORTE", 1}, {"VALOR", 1200.0}});
        erp.Insert("KODRU_FIS.CTE_SERVICO_COMPONENTE", {{"ID_CTE_SERVICO_COMPONENTE", 2}, {"ID_CTE", 1},
                                                        {"ID_CTE_COMPONENTE_TRANSPORTE", 2}, {"VALOR", 300.0}});
        // One document has an access key, the next has none and is identified by issuer, series
        // and number instead.
        erp.Insert("KODRU_FIS.CTE_DOCUMENTO", {{"ID_CTE_DOCUMENTO", 1}, {"ID_CTE", 1}, {"NFE_CHAVE_ACESSO", kChaveNF}});
        erp.Insert("KODRU_FIS.CTE_DOCUMENTO", {{"ID_CTE_DOCUMENTO", 2}, {"ID_CTE", 1}, {"SERIE", "2"},
                                               {"NUMERO_DOCUMENTO", "778"}, {"RETIRADA_CNPJ", "44555666000177"}});
        // The trailer is inserted before the tractor, so printing in key order would put them the
        // wrong way round.
        erp.Insert("KODRU_FIS.CTE_VEICULO", {{"ID_CTE_VEICULO", 1}, {"ID_CTE", 1}, {"TIPO_RODADO", "00"},
                                             {"PLACA_VEICULO", "REB1A23"}, {"UF", "GO"}, {"RNTRC_PROPRIETARIO", "12345678"}});
        erp.Insert("KODRU_FIS.CTE_VEICULO", {{"ID_CTE_VEICULO", 2}, {"ID_CTE", 1}, {"TIPO_RODADO", "03"},
                                             {"PLACA_VEICULO", "CAV2B34"}, {"UF", "GO"}, {"RNTRC_PROPRIETARIO", "12345678"}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        // the key lists belong to the session
        for (const auto& [lista, id] : listas) erp.Insert(*session, "KODRU.CLAUSULA_IN", {{"CHAVE", lista}, {"NUMERO", id}});
    }
};

// Plain substring search: case, accents and spacing have to match exactly.
bool Tem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

TEST_F(ConferenciaCTe, ConferenceCopyOfTheCTeOfListFive) {
    TConferenciaCTe c(nullptr);
    // Argument 0 opens list 5. The check is fatal since there is nothing to render when it fails.
    ASSERT_TRUE(c.Abrir(0));
    // Prepare returns the number of pages. Two CT-e are on the list, 45 and 47, and one page is
    // expected.
    ASSERT_EQ(c.DacteConferencia->Prepare(), 1);  // CT-e 47 has no driver
    const std::string t = c.DacteConferencia->Text();
    // The element type is named because one entry is a joined std::string while the rest are
    // literals.
    for (const std::string& parte : std::vector<std::string>
         {"DACTE", "Documento para Conferência", "TRANSPORTES VELMORRA", "05/01/2026 08:30:00", "CT-e Normal", "A PAGAR",
          "5353 - PRESTACAO DE SERVICO", "GOIANIA - GO", "SAO PAULO - SP",
          // a legal person by its CNPJ, an individual by the CPF
          "11222333000144", "12312312399",
          // role 3 is the recipient
          "Destinatário", "(00) TRIBUTADA INTEGRALMENTE", "1.500,00", "180,00", "250.000,00",
          // its own first insurance and cargo
          "SEGURADORA UM", "Emitente do CT-e", "20000,0000", "PESO BRUTO",
          // components five a line, the tariff last: 1500 over 20 tonnes
          "FRETE PESO | 1.200,00 | PEDAGIO | 300,00 | TARIFA | 75,00",
          // documents by key, or by issuer with series and number
          "NFe | CHAVE: " + std::string(kChaveNF) + " NF 000000123", "NF | 44555666000177 | 2/778",
          // traction before trailer
          "Tração | Cavalo Mecânico | CAV2B34", "Reboque | Não Aplicável | REB1A23",
          "JOAO MOTORISTA | 11122233344", "PEDRO RESERVA | 55566677788"})
        EXPECT_TRUE(Tem(t, parte)) << parte << "\n" << t;
    // Each text stands for a different leak: a second insurance, the driver of a CT-e on the other
    // list, the CPF of a sender that is a legal person, and the heading of the manual receipt.
    for (const char* ausente : {"SEGURADORA DOIS", "ANA MANUAL", "99988877766", "Documento Manual"})
        EXPECT_FALSE(Tem(t, ausente)) << ausente;
    // A text that is missing would give npos and could let this pass, but the loop above has
    // already required both words.
    EXPECT_LT(t.find("Tração"), t.find("Reboque"));
    // prepared again (the preview renders anew), the same pages
    ASSERT_EQ(c.DacteConferencia->Prepare(), 1);
    // t is a copy taken before the second Prepare, so rows added twice or a cursor left at the end
    // would show as a difference.
    EXPECT_EQ(c.DacteConferencia->Text(), t);
}

TEST_F(ConferenciaCTe, ManualReceiptOfTheCTeOfList25WithoutTheCargoOfAComplement) {
    // The sender becomes an individual before the report is opened, so the CPF 99988877766, absent
    // from the other test, must now be printed.
    erp.Exec("UPDATE KODRU_VEN.ENTIDADE SET TIPO_ENTIDADE = 'F' WHERE ID_ENTIDADE = 70");
    TConferenciaCTe c(nullptr);
    // Argument 1 opens list 25, where CT-e 2 is the sole entry.
    ASSERT_TRUE(c.Abrir(1));
    ASSERT_EQ(c.ppRCT->Prepare(), 1);
    const std::string t = c.ppRCT->Text();
    // The service total is still 1500, but no cargo counts for a complement. The tariff must come
    // out as 0,00 and not fail on a division by zero.
    for (const char* parte : {"CONHECIMENTO DE TRANSPORTE", "Documento Manual", "Complemento de Valores", "SEGURADORA MANUAL",
                              "ANA MANUAL", "99988877766", "TARIFA | 0,00"})
        EXPECT_TRUE(Tem(t, parte)) << parte << "\n" << t;
    // CT-e 2 has no vehicle or document rows, so the headings of those two sections must disappear
    // as well.
    for (const char* ausente : {"PESO COMPLEMENTO", "JOAO MOTORISTA", "VEÍCULOS", "DOCUMENTOS ORIGINÁRIOS"})
        EXPECT_FALSE(Tem(t, ausente)) << ausente << "\n" << t;
    // a list without CT-e shows nothing
    LimpaClausulaIn(25);
    // The same object is opened again after its list was emptied, so it must report the new state
    // and not the rows of the first opening.
    EXPECT_FALSE(c.Abrir(1));
}

}  // namespace
