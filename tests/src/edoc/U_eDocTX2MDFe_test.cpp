// The MDF-e text from fixture rows against a text written by hand: the declared weight as stored,
// the road modal's layout version apart from the program's,
// the issue time with the issuer state's offset, documents nested by unloading city, insurance
// with its endorsements; CIOT, trailers, toll vouchers, contracting parties and payments with the
// fields the technical notes switch on.

#include "src/edoc/U_eDocTX2MDFe.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/edoc_vendor/Componentes.h"
#include "src/edoc/U_eDocTX2.h"
#include "tests/support/ErpDb.h"

namespace {

// Builds the MDF-e text from rows seeded in a test database and compares it with text written out
// by hand. A base fixture seeds one manifest, number 45, and a derived fixture adds the road
// freight rows. Each test changes rows, runs the generator on a TMDFe that carries just the id,
// then reads the resulting lines with textoTX2. One test goes further and passes the text through
// TspdMDFe to check the XML. The generator is never handed a connection, so a fixture's session
// must be bound to its TDatabase before a build.
const std::string kChave = "35260112345678000199580010000000451000000457";

// Seeds the smallest manifest the full-text test needs: one loading city, one route state, one
// unloading city with two documents, one driver and one insurance. Adding a row here changes the
// expected text of GoldenText and of the derived fixture's tests.
class TX2MDFe : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so db goes before the session whose raw pointer it
    // holds, and the session goes before erp, which created it. Keep this declaration order.
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    void SetUp() override {
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "SP"}, {"FUSO_HORARIO", "-03:00"}});
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}});
        // The table row is needed besides the V_MDFE row below, because the finished text is read
        // back from ARQUIVO_TX2 in this table. The two are seeded separately, so a value changed
        // in one does not appear in the other.
        erp.Insert("KODRU_FIS.MDFE", {{"ID_MDFE", 45}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", kChave}});
        // These values agree with the parts of kChave: state 35, 2601 for January 2026, the
        // issuer's CNPJ, model 58, series 001, number 000000045, emission form 1, code 00000045
        // and check digit 7. Change them together, or the header and the key will describe
        // different documents.
        erp.Insert("KODRU_FIS.V_MDFE",
                   {{"ID_MDFE", 45}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", kChave}, {"CHAVE_ACESSO_DIGITO", 7},
                    {"EMITENTE_UF_CODIGO_IBGE", 35}, {"TIPO_AMBIENTE", 2}, {"TIPO_EMITENTE", 2}, {"TIPO_TRANSPORTADOR", "ETC"},
                    {"MODELO_CODIGO_DOCUMENTO", "58"}, {"SERIE", "1"}, {"NUMERO_MDFE", 45}, {"MODALIDADE_TRANSPORTE", 1},
                    {"DATA_EMISSAO", EncodeDateTime(2026, 1, 5, 14, 30, 0, 0)}, {"FORMA_EMISSAO", 1},
                    {"PROCESSO_EMISSAO_VERSAO", "Velmorra 1.0"},
                    {"EMITENTE_CNPJ", "12345678000199"}, {"EMITENTE_UF", "SP"}, {"EMITENTE_MUNICIPIO_CODIGO", 3550308},
                    {"EMITENTE_CEP", "01310-100"}, {"TOTAL_QUANTIDADE_CTE", 1}, {"TOTAL_QUANTIDADE_NFE", 1},
                    {"TOTAL_QUANTIDADE_NF", 0}, {"TOTAL_VALOR_MERCADORIA_TRANSP", 15000.5},
                    {"TOTAL_UNIDADE_MEDIDA_CARGA", "01"}, {"TOTAL_PESO_BRUTO_CARGA", 1000.0}, {"TIPO_CARGA", "5"},
                    {"RNTRC", "1234567"}, {"VEICULO1_PLACA", "ABC1D23"}, {"VEICULO1_TARA", 8000},
                    {"VEICULO1_TIPO_RODADO", "03"}, {"VEICULO1_UF", "SP"}});
        erp.Insert("KODRU_FIS.MDFE_LOCAL_CARREGAMENTO", {{"ID_MDFE_LOCAL_CARREGAMENTO", 1}, {"ID_MDFE", 45},
                                                          {"MUNICIPIO_CODIGO", 3550308}, {"MUNICIPIO_NOME", "SAO PAULO"}});
        erp.Insert("KODRU_FIS.MDFE_UF_PERCURSO", {{"ID_MDFE_UF_PERCURSO", 2}, {"ID_MDFE", 45}, {"UF", "MG"}});
        // Documents point to their unloading city through ID_CIDADE 7. The text must carry the
        // IBGE code 4106902 and the name from this row, not the internal id.
        erp.Insert("KODRU_FIN.CIDADE", {{"ID_CIDADE", 7}, {"DESCRICAO", "CURITIBA"}, {"UF", "PR"}, {"CODIGO_MUNICIPIO_IBGE", 4106902}});
        erp.Insert("KODRU_FIS.MDFE_DOCUMENTO", {{"ID_MDFE_DOCUMENTO", 2}, {"ID_MDFE", 45}, {"MODELO_TIPO", 3},
                                                 {"CHAVE_ACESSO", "3526NFE"}, {"MUNICIPIO_DESCARREGAMENTO_ID", 7}});
        // Document 1 is inserted after document 2 on purpose of order: the expected text has the
        // CT-e (MODELO_TIPO 1) before the NF-e (MODELO_TIPO 3), so insertion order cannot produce
        // it. Both use city 7 and must share a single infMunDescarga block.
        erp.Insert("KODRU_FIS.MDFE_DOCUMENTO", {{"ID_MDFE_DOCUMENTO", 1}, {"ID_MDFE", 45}, {"MODELO_TIPO", 1},
                                                 {"CHAVE_ACESSO", "3526CTE"}, {"MUNICIPIO_DESCARREGAMENTO_ID", 7}});
        erp.Insert("KODRU_FIS.MDFE_MOTORISTA", {{"ID_MDFE_MOTORISTA", 1}, {"ID_MDFE", 45}, {"NOME", "JOAO"}, {"CPF", "12345678909"}});
        // RESPONSAVEL_SEGURO 4 is expected as RESPSEG_153=1, so the stored code is translated
        // rather than copied.
        erp.Insert("KODRU_FIS.MDFE_SEGURO", {{"ID_MDFE_SEGURO", 3}, {"ID_MDFE", 45}, {"RESPONSAVEL_SEGURO", 4},
                                              {"NOME_SEGURADORA", "SEGURA"}, {"NUMERO_APOLICE", "AP1"}});
        erp.Insert("KODRU_FIS.MDFE_SEGURO_AVERBACAO", {{"ID_MDFE_SEGURO_AVERBACAO", 1}, {"ID_MDFE_SEGURO", 3}, {"NUMERO_AVERBACAO", "AV9"}});
        // An endorsement number made of spaces must yield no NAVER block; the expected text holds
        // a single one, for AV9.
        erp.Insert("KODRU_FIS.MDFE_SEGURO_AVERBACAO", {{"ID_MDFE_SEGURO_AVERBACAO", 2}, {"ID_MDFE_SEGURO", 3}, {"NUMERO_AVERBACAO", "   "}});
        // Binding the handle comes last because db keeps a plain pointer and does not share
        // ownership; the session member keeps the connection alive for the length of the test.
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }
};

// Compares the whole text exactly, so a moved line, an extra field or a different line ending
// fails. The id is the sole input on the object; 321 is the lot number and comes back as idLote.
TEST_F(TX2MDFe, GoldenText) {
    TMDFe m;
    m.id_mdfe = 45;
    TGeradorTX2MDFe().gerarTX2MDFe(m, 321);
    // Several values are reshaped on the way: transporter type ETC becomes 1, postal code
    // 01310-100 loses its hyphen, load type 5 becomes 05, RNTRC 1234567 is padded to 01234567 and
    // value 15000.5 gains a second decimal. The count of paper invoices is 0 and has no line,
    // while the counts of 1 appear as QCTE_69 and QNFE_71. The issue time 14:30 stays local,
    // followed by the offset stored for SP.
    const std::string esperado =
        "incluirenviMDFe\r\nidLote=321\r\nversao=3.00\r\n"
        "VERSAO_2=3.00\r\nID_3=MDFe" + kChave + "\r\nCUF_5=35\r\nTPAMB_6=2\r\nTPEMIT_7=2\r\nTPTRANSP_20=1\r\nMOD_8=58\r\n"
        "SERIE_9=1\r\nNMDF_10=45\r\nCMDF_11=00000045\r\nCDV_12=7\r\nMODAL_13=1\r\nDHEMI_14=2026-01-05T14:30:00-03:00\r\n"
        "TPEMIS_15=1\r\nVERPROC_17=Velmorra 1.0\r\nCNPJ_26=12345678000199\r\nCMUN_35=3550308\r\nCEP_37=01310100\r\nUF_38=SP\r\n"
        // the modal's layout version, whatever the issuing program's
        "VERSAOMODAL_42=3.00\r\n"
        "QCTE_69=1\r\nQNFE_71=1\r\nVCARGA_73=15000.50\r\nCUNID_74=01\r\nQCARGA_75=1000.0001\r\nTPCARGA_200=05\r\n"
        "salvarenviMDFe\r\n"
        "incluirinfMunCarrega\r\nCMUNCARREGA_21=3550308\r\nXMUNCARREGA_22=SAO PAULO\r\nsalvarinfMunCarrega\r\n"
        "incluirinfPercurso\r\nUFPER_24=MG\r\nsalvarinfPercurso\r\n"
        "incluirinfMunDescarga\r\nCMUNDESCARGA_46=4106902\r\nXMUNDESCARGA_47=CURITIBA\r\n"
        "incluirinfCTe\r\nCHCTE_49=3526CTE\r\nsalvarinfCTe\r\nincluirinfNFe\r\nCHNFE_58=3526NFE\r\nsalvarinfNFe\r\n"
        "salvarinfMunDescarga\r\n"
        "incluirRodo\r\nRNTRC_RODO_2=01234567\r\nPLACA_RODO_6=ABC1D23\r\nTARA_RODO_7=8000\r\nTPROD_RODO_34=03\r\n"
        "UF_RODO_36=SP\r\nsalvarRodo\r\n"
        "incluircondutor\r\nXNOME_RODO_13=JOAO\r\nCPF_RODO_14=12345678909\r\nsalvarcondutor\r\n"
        "incluirseg\r\nRESPSEG_153=1\r\nXSEG_156=SEGURA\r\nNAPOL_158=AP1\r\nINCLUIRNAVER\r\nNAVER_159=AV9\r\nSALVARNAVER\r\n"
        "salvarseg\r\n";
    EXPECT_EQ(textoTX2(m.MDFe), esperado);
    // The build also writes back to the object: the test left chave_acesso unset and finds the
    // stored key there afterwards.
    EXPECT_EQ(m.chave_acesso, kChave);
    // The stored copy must match the text in memory to the last line break, since both are
    // compared with the same string.
    EXPECT_EQ(erp.Value("SELECT ARQUIVO_TX2 FROM KODRU_FIS.MDFE WHERE ID_MDFE = 45").AsString(), esperado);
}

// A note issued on security forms (FS-DA, form 5) travels with its 36-digit second bar code:
// state 35, form 5, recipient 98765432000155, total 1234.56 in cents, own ICMS shown (1), no
// ICMS-ST (2), issued on day 05, check digit 7 (modulo 11 as the access key's); any other form
// carries none.
TEST_F(TX2MDFe, AnNFeIssuedOnSecurityFormsCarriesItsSecondBarCode) {
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 90}, {"CHAVE_ACESSO", "35260198765432000155550010000000901000000905"},
                                         {"FORMA_EMISSAO", 5}, {"DATA_EMISSAO", EncodeDate(2026, 1, 5)}});
    erp.Insert("KODRU_NFE.VW_NFE2", {{"ID_NOTA_FISCAL", 90}, {"UF", "35"}, {"CNPJ_CPF_DEST", "98765432000155"},
                                     {"UF_DEST", "PR"}, {"VALOR_TOTAL_NOTA", 1234.56}, {"VALOR_ICMS", 148.15},
                                     {"VALOR_ICMS_ST", 0.0}});
    // Linking the document to note 90 changes the key as well: the expected CHNFE_58 is the note's
    // 44-digit key and no longer the 3526NFE kept in the document row.
    erp.Exec("UPDATE KODRU_FIS.MDFE_DOCUMENTO SET ID_NOTA_FISCAL = 90 WHERE ID_MDFE_DOCUMENTO = 2");
    // The check digit can be recomputed by hand. Multiply the first 35 digits from the right by 2
    // to 9, starting again at 2 after 9; the sum is 532, which leaves 4 when divided by 11, and 11
    // - 4 = 7. The total 1234.56 takes 14 digits, 00000000123456. In the second case salvarinfNFe
    // follows the key directly, so a stray SEGCODBARRA_59 line would break the match.
    for (const auto& [forma, esperado] :
         std::vector<std::pair<int, std::string>>{{5, "incluirinfNFe\r\nCHNFE_58=35260198765432000155550010000000901000000905\r\n"
                                                      "SEGCODBARRA_59=355987654320001550000000012345612057\r\nsalvarinfNFe\r\n"},
                                                  {1, "incluirinfNFe\r\nCHNFE_58=35260198765432000155550010000000901000000905\r\n"
                                                      "salvarinfNFe\r\n"}}) {
        // No WHERE clause is needed while note 90 is the single row in the table; a second note in
        // this test would be changed too.
        erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET FORMA_EMISSAO = " + std::to_string(forma));
        TMDFe m;
        m.id_mdfe = 45;
        TGeradorTX2MDFe().gerarTX2MDFe(m, 1);
        EXPECT_NE(textoTX2(m.MDFe).find(esperado), std::string::npos) << forma << "\n" << textoTX2(m.MDFe);
    }
}

// Adds what the road modal can carry: a vehicle owned by someone else, a trailer, a paper invoice,
// CIOT, toll voucher, contracting party and a freight payment. The technical note rows are left to
// each test, because they decide which of these fields appear.
class TX2MDFeRodo : public TX2MDFe {
protected:
    void SetUp() override {
        // The base must run first: the UPDATE below needs the V_MDFE row it inserts and would
        // otherwise change nothing without raising an error.
        TX2MDFe::SetUp();
        // Owner type J sends the owner's document to the CNPJ field, and the registration 7654321
        // is padded to 07654321. Vehicle 3 is filled while vehicle 2 stays empty, so the text must
        // hold one trailer block and the gap must not stop the search for trailers.
        erp.Exec("UPDATE KODRU_FIS.V_MDFE SET VEICULO1_OUTRO_PROPRIETARIO = 1, VEICULO1_PROPRIETARIO_TIPO = 'J', "
                 "VEICULO1_PROPRIETARIO_CPF_CNPJ = '98765432000110', VEICULO1_PROPRIETARIO_RNTC = '7654321', "
                 "VEICULO1_PROPRIETARIO_NOME = 'FROTA', VEICULO1_PROPRIETARIO_IE = '123', VEICULO1_PROPRIETARIO_UF = 'MG', "
                 "VEICULO3_CODIGO = 'V3', VEICULO3_PLACA = 'TRL3C33', VEICULO3_TARA = 5000, VEICULO3_CAPACIDADE_KG = 20000, "
                 "VEICULO3_TIPO_CARROCERIA = '02', VEICULO3_UF = 'PR'");
        // The row holds no issuer state; the expected UF_62=PR equals the state of unloading city
        // 7.
        erp.Insert("KODRU_FIS.MDFE_DOCUMENTO", {{"ID_MDFE_DOCUMENTO", 3}, {"ID_MDFE", 45}, {"MODELO_TIPO", 4},
                                                 {"NUMERO_DOCUMENTO", 77}, {"SERIE", "1"}, {"EMITENTE_CNPJ", "11222333000144"},
                                                 {"DATA_EMISSAO", EncodeDate(2026, 1, 4)}, {"VALOR_TOTAL_CARGA", 300.5},
                                                 {"MUNICIPIO_DESCARREGAMENTO_ID", 7}});
        erp.Insert("KODRU_FIS.MDFE_CIOT", {{"ID_MDFE_CIOT", 1}, {"ID_MDFE", 45}, {"REGISTRO_CIOT", "123456"},
                                           {"CNPJ_RESPONSAVEL_CIOT", "11222333000144"}});
        // This CIOT has no responsible CNPJ, and the expected text has no block for it. The
        // complete one above is written with its number padded to twelve digits, 000000123456.
        erp.Insert("KODRU_FIS.MDFE_CIOT", {{"ID_MDFE_CIOT", 2}, {"ID_MDFE", 45}, {"REGISTRO_CIOT", "999"}});
        // One row feeds two places: supplier, payer, receipt, value and type go to the disp block,
        // while COMBINACAO_VEICULAR 3 becomes CATEGCOMBVEIC_RODO_213=03 inside the Rodo block.
        erp.Insert("KODRU_FIS.MDFE_VALE_PEDAGIO", {{"ID_MDFE_VALE_PEDAGIO", 1}, {"ID_MDFE", 45},
                                                   {"VALE_PEDAGIO_FORNECEDOR_CNPJ", "01000000000100"},
                                                   {"VALE_PEDAGIO_RESPONSAVEL_CNPJ", "12345678000199"},
                                                   {"VALE_PEDAGIO_NUM_COMPROVANTE", "VP1"}, {"VALOR", 150.0}, {"TIPO", "01"},
                                                   {"COMBINACAO_VEICULAR", 3}});
        // This party is missing from the text while the trip has CIOT and toll rows, and appears
        // once both are deleted. The contract number and value further depend on the 2022.001
        // note.
        erp.Insert("KODRU_FIS.MDFE_CONTRATANTE", {{"ID_MDFE_CONTRATANTE", 1}, {"ID_MDFE", 45}, {"CNPJ_CONTRATANTE", "33444555000166"},
                                                  {"NOME_CONTRATANTE", "FRIGORIFICO"}, {"NUMERO_CONTRATO", "C9"},
                                                  {"VALOR_GLOBAL_CONTRATO", 9000.0}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 60}, {"NOME", "TRANSPORTADORA X"}, {"TIPO_ENTIDADE", "J"},
                                          {"CPF_CNPJ", "55444333000122"}});
        // Holds a PIX key and a bank with branch at once, so that the tests can show which one is
        // written: the key with note 2021.001 in force, the bank fields without it.
        erp.Insert("KODRU_FIS.MDFE_PAGAMENTO_FRETE",
                   {{"ID_MDFE_PAGAMENTO_FRETE", 1}, {"ID_MDFE", 45}, {"ID_RESPONSAVEL_PAGAMENTO", 60}, {"VALOR_CONTRATO", 2500.0},
                    {"TIPO_PAGAMENTO", 1}, {"CHAVE_PIX", "pix@x.com"}, {"CODIGO_BANCO", "1"}, {"AGENCIA", "1234"},
                    {"DIGITO_AGENCIA", "5"}, {"VALOR_ADIANTAMENTO", 500.0}, {"ANTECIPACAO_PARCELA", 1}});
        erp.Insert("KODRU_FIS.V_TIPO_COMPONENTE_FRETE", {{"CODIGO", 1}, {"DESCRICAO", "Vale Pedagio"}});
        erp.Insert("KODRU_FIS.MDFE_COMPONENTES_PAG_FRETE", {{"ID_MDFE_COMPONENTES_PAG_FRETE", 1}, {"ID_MDFE_PAGAMENTO_FRETE", 1},
                                                            {"TIPO_COMPONENTE", 1}, {"VALOR_COMPONENTE", 100.0},
                                                            {"DESCRICAO", "PEDAGIO"}});
        // Type 42 has no row in V_TIPO_COMPONENTE_FRETE, and the payment is expected to show just
        // the component of type 1. Adding type 42 to that lookup would change what these tests
        // cover.
        erp.Insert("KODRU_FIS.MDFE_COMPONENTES_PAG_FRETE", {{"ID_MDFE_COMPONENTES_PAG_FRETE", 2}, {"ID_MDFE_PAGAMENTO_FRETE", 1},
                                                            {"TIPO_COMPONENTE", 42}, {"VALOR_COMPONENTE", 1.0}});
        erp.Insert("KODRU_FIS.MDFE_PAGAMENTO_PRAZO", {{"ID_MDFE_PAGAMENTO_PRAZO", 1}, {"ID_MDFE_PAGAMENTO_FRETE", 1},
                                                      {"DATA_VENCIMENTO", EncodeDate(2026, 3, 1)}, {"VALOR_CONTRATO", 1500.0}});
        // The earlier due date is inserted second and has the higher id. Numbering must follow the
        // date: 001 is February with 1000.00 and 002 is March with 1500.00, together the
        // contract's 2500.00.
        erp.Insert("KODRU_FIS.MDFE_PAGAMENTO_PRAZO", {{"ID_MDFE_PAGAMENTO_PRAZO", 2}, {"ID_MDFE_PAGAMENTO_FRETE", 1},
                                                      {"DATA_VENCIMENTO", EncodeDate(2026, 2, 1)}, {"VALOR_CONTRATO", 1000.0}});
    }
    // Adds a technical note with its start date for model 58 and environment P. It inserts and
    // does not replace, so moving a date later takes an UPDATE, as the 2022.001 test does.
    void Vigencia(const std::string& nota, double versao, TDateTime data) {
        erp.Insert("KODRU_PDV.NOTA_TECNICA_VIGENCIA", {{"CODIGO_NOTA_TECNICA", nota}, {"VERSAO", versao},
                                                       {"MODELO_DOCUMENTO", "58"}, {"AMBIENTE", "P"}, {"DATA_VIGENCIA", data}});
    }
    // Uses a new TMDFe on each call, so a test can build, change rows and build again without
    // lines left from the first run.
    std::string Texto() {
        TMDFe m;
        m.id_mdfe = 45;
        TGeradorTX2MDFe().gerarTX2MDFe(m, 1);
        return textoTX2(m.MDFe);
    }
};

TEST_F(TX2MDFeRodo, CiotTrailerTollAndPaymentsWithTheFirst2021NoteInForce) {
    Vigencia("2021.001", 1.01, EncodeDate(2022, 1, 1));
    // The fragment runs from the end of the NF-e to the end of the city, which proves that the
    // paper invoice sits last inside the same city block and not in a block of its own.
    const std::string t = Texto();
    // the paper NF after the NF-e of its city
    EXPECT_NE(t.find("salvarinfNFe\r\nincluirinfNF\r\nCNPJ_61=11222333000144\r\nUF_62=PR\r\nNNF_63=77\r\nSERIE_64=1\r\n"
                     "DEMI_65=2026-01-04\r\nVNF_66=300.50\r\nsalvarinfNF\r\nsalvarinfMunDescarga\r\n"),
              std::string::npos)
        << t;
    const std::string esperado =
        "incluirRodo\r\nRNTRC_RODO_2=01234567\r\nPLACA_RODO_6=ABC1D23\r\nTARA_RODO_7=8000\r\n"
        "CNPJ_RODO_29=98765432000110\r\nRNTRC_RODO_11=07654321\r\nXNOME_RODO_30=FROTA\r\nIE_RODO_31=123\r\n"
        "UF_RODO_32=MG\r\nTPPROP_33=2\r\nTPROD_RODO_34=03\r\nUF_RODO_36=SP\r\nCATEGCOMBVEIC_RODO_213=03\r\nsalvarRodo\r\n"
        "INCLUIRINFCIOT\r\nCIOT_RODO_3=000000123456\r\nCNPJ_RODO_161=11222333000144\r\nSALVARINFCIOT\r\n"
        "incluircondutor\r\nXNOME_RODO_13=JOAO\r\nCPF_RODO_14=12345678909\r\nsalvarcondutor\r\n"
        "incluirveicReboque\r\nCINT_RODO_16=V3\r\nPLACA_RODO_17=TRL3C33\r\nTARA_RODO_18=5000\r\nCAPKG_RODO_19=20000\r\n"
        "TPCAR_RODO_43=02\r\nUF_RODO_44=PR\r\nsalvarveicReboque\r\n"
        "incluirdisp\r\nCNPJFORN_RODO_25=01000000000100\r\nCNPJPG_RODO_26=12345678000199\r\nNCOMPRA_RODO_27=VP1\r\n"
        "VVALEPED_RODO_71=150.00\r\nTPVALEPED_RODO_212=01\r\nsalvardisp\r\n"
        "incluirseg\r\nRESPSEG_153=1\r\nXSEG_156=SEGURA\r\nNAPOL_158=AP1\r\nINCLUIRNAVER\r\nNAVER_159=AV9\r\nSALVARNAVER\r\n"
        "salvarseg\r\n"
        "incluirinfPag\r\nXNOME_185=TRANSPORTADORA X\r\nCNPJ_187=55444333000122\r\nVCONTRATO_189=2500.00\r\n"
        "INDPAG_190=1\r\nPIX_215=pix@x.com\r\nsalvarinfPag\r\n"
        "incluirComp\r\nTPCOMP_194=01\r\nVCOMP_195=100.00\r\nXCOMP_196=PEDAGIO\r\nsalvarComp\r\n"
        "incluirinfPrazo\r\nNPARCELA_197=001\r\nDVENC_198=2026-02-01\r\nVPARCELA_199=1000.00\r\nsalvarinfPrazo\r\n"
        "incluirinfPrazo\r\nNPARCELA_197=002\r\nDVENC_198=2026-03-01\r\nVPARCELA_199=1500.00\r\nsalvarinfPrazo\r\n";
    // A failed find gives npos, and substr would then throw std::out_of_range; stopping here
    // reports the real cause. The comparison runs to the end of the text, so an unexpected block
    // after the instalments fails too.
    ASSERT_NE(t.find("incluirRodo"), std::string::npos);
    EXPECT_EQ(t.substr(t.find("incluirRodo")), esperado);
}

// The component reads every field the builder writes: the trailer and its owner, CIOT, toll,
// payments with their components, instalments and bank, each where the road modal's layout puts it.
TEST_F(TX2MDFeRodo, TheComponentPutsEveryRoadFieldWhereTheLayoutHasIt) {
    Vigencia("2021.001", 1.01, EncodeDate(2022, 1, 1));
    // The second 2021 note brings in the advance: vAdiant 500.00 is expected here, while the text
    // with just 2021.001 in force has no line for it.
    Vigencia("2021.002", 1.02, EncodeDate(2022, 1, 1));
    erp.Exec("DELETE FROM KODRU_FIS.MDFE_DOCUMENTO WHERE MODELO_TIPO = 4");
    const std::string xml = TspdMDFe().ConverterTx2ParaXml(Texto());
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(xml.c_str())) << xml;
    // Paths below are relative to the rodo element. A missing node in pugixml is a null node whose
    // text is empty, and no expected value is empty, so an absent field shows up as a mismatch and
    // not as a crash.
    pugi::xml_node rodo = d.document_element().first_element_by_path("infMDFe/infModal/rodo");
    const std::pair<const char*, const char*> esperados[] = {
        {"veicTracao/prop/CNPJ", "98765432000110"}, {"veicTracao/prop/RNTRC", "07654321"},
        {"veicTracao/prop/tpProp", "2"},            {"veicReboque/cInt", "V3"},
        {"veicReboque/placa", "TRL3C33"},           {"veicReboque/capKG", "20000"},
        {"veicReboque/tpCar", "02"},                {"veicReboque/UF", "PR"},
        {"infANTT/infCIOT/CNPJ", "11222333000144"}, {"infANTT/valePed/disp/CNPJForn", "01000000000100"},
        {"infANTT/valePed/disp/vValePed", "150.00"}, {"infANTT/valePed/disp/tpValePed", "01"},
        {"infANTT/infPag/xNome", "TRANSPORTADORA X"}, {"infANTT/infPag/CNPJ", "55444333000122"},
        {"infANTT/infPag/Comp/vComp", "100.00"},    {"infANTT/infPag/vContrato", "2500.00"},
        {"infANTT/infPag/vAdiant", "500.00"},       {"infANTT/infPag/infPrazo/nParcela", "001"},
        {"infANTT/infPag/infPrazo/vParcela", "1000.00"}, {"infANTT/infPag/infBanc/PIX", "pix@x.com"},
    };
    for (const auto& [caminho, valor] : esperados)
        EXPECT_STREQ(rodo.first_element_by_path(caminho).text().get(), valor) << caminho;
    // the elements in the layout's order
    std::string filhos;
    // In the text the components and instalments follow the closed infPag block, while in the XML
    // they must be its children, with Comp before vContrato and both instalments before infBanc.
    // Joining the names checks order and count together.
    for (pugi::xml_node f : rodo.child("infANTT").child("infPag").children()) filhos += std::string(f.name()) + " ";
    EXPECT_EQ(filhos, "xNome CNPJ Comp vContrato indPag vAdiant infPrazo infPrazo infBanc ");
}

TEST_F(TX2MDFeRodo, WithoutTheNotesInForceBankFieldsAndTheContractingPartyOfATripWithoutCiotOrToll) {
    // in force only from a date still to come, or exactly on 01/01/2021: both leave the switch off
    Vigencia("2021.001", 1.01, EncodeDate(2099, 1, 1));
    Vigencia("2022.001", 1, EncodeDate(2021, 1, 1));
    erp.Exec("DELETE FROM KODRU_FIS.MDFE_CIOT");
    erp.Exec("DELETE FROM KODRU_FIS.MDFE_VALE_PEDAGIO");
    const std::string t = Texto();
    // Bank code 1 is padded to 001, and branch 1234 is joined with its digit 5 to give 12345. The
    // closing line directly after the branch shows that no PIX line was added.
    EXPECT_NE(t.find("INDPAG_190=1\r\nCODBANCO_191=001\r\nCODAGENCIA_192=12345\r\nsalvarinfPag"), std::string::npos) << t;
    EXPECT_NE(t.find("INCLUIRINFCONTRATANTE\r\nCNPJ_RODO_173=33444555000166\r\nXNOME_210=FRIGORIFICO\r\nSALVARINFCONTRATANTE\r\n"
                     "incluirseg"),
              std::string::npos)
        << t;
    // INCLUIRINFCIOT is gone because its rows were deleted. The PIX key, the contract number and
    // the advance kind still have their data in the tables, so their absence comes from the notes.
    for (const char* ausente : {"PIX_215", "CATEGCOMBVEIC", "TPVALEPED", "INCLUIRINFCIOT", "NROCONTRATO", "TPANTECIP"})
        EXPECT_EQ(t.find(ausente), std::string::npos) << ausente;
    // with the 2022 note in force the contract number, its value and the advance kind come in
    erp.Exec("UPDATE KODRU_PDV.NOTA_TECNICA_VIGENCIA SET DATA_VIGENCIA = DATE '2022-06-01' WHERE CODIGO_NOTA_TECNICA = '2022.001'");
    const std::string t2 = Texto();
    EXPECT_NE(t2.find("XNOME_210=FRIGORIFICO\r\nNROCONTRATO_219=C9\r\nVCONTRATOGLOBAL_220=9000.00\r\n"), std::string::npos) << t2;
    EXPECT_NE(t2.find("TPANTECIP_218=1\r\n"), std::string::npos);
}

TEST_F(TX2MDFe, AStateWithoutAnOffsetIsRefusedRatherThanSentWithARegionName) {
    erp.Exec("UPDATE KODRU_MAT.ESTADO SET FUSO_HORARIO = NULL");
    TMDFe m;
    m.id_mdfe = 45;
    try {
        TGeradorTX2MDFe().gerarTX2MDFe(m, 1);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Atenção! O fuso horário da UF SP não está cadastrado no formato -03:00!");
    }
    // A value that is present but not in the -03:00 form must fail like the null above. The static
    // method is called directly here, without building a document.
    erp.Exec("UPDATE KODRU_MAT.ESTADO SET FUSO_HORARIO = 'BRT'");
    EXPECT_THROW(TGeradorTX2MDFe::fusoEmitente("SP"), Exception);
}

}  // namespace
