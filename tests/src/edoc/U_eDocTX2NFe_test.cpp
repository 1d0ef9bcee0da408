// The NF-e text built from fixture rows, compared with a text written by hand; the build's
// refusals and the payment stop.

#include "src/edoc/U_eDocTX2NFe.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_eDocTX2.h"
#include "tests/support/ErpDb.h"

namespace {

// A 44-digit NF-e access key whose parts agree with the note seeded below: state 35, year and
// month, issuer CNPJ, model 55, series 001, number 000000123, emission form 1, code 00000123 and
// check digit 4. Change the row and the key together.
const std::string kChave = "35260112345678000199550010000001231000001234";

// Seeds one complete note, id 10, with two items, two installments and an authorised party. A test
// bends it with SQL updates or extra rows, builds the text, and compares the whole of it, a slice
// cut by Trecho, or single lines. Gerador wires the generator's callbacks to log and voltou, so
// messages and returned notes can be checked as well as the text.
class TX2NFe : public ::testing::Test {
protected:
    // Keep erp, session and db in this order. Destruction runs backwards, so db, which holds the
    // session's raw pointer, goes before the session, and the session before the database.
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    // Messages in the order the generator sent them, with their colour; tests read the first or
    // the last one.
    std::vector<std::pair<std::string, TColor>> log;
    // Ids of the notes that the generator asked to send back to typing.
    std::vector<int> voltou;

    void SetUp() override {
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"TIPO_PESSOA", "J"}, {"REGIME_TRIBUTARIO", 3}});
        // VERSAO_XML selects the layout: 4.00 here brings the poverty fund and payment groups,
        // which the 3.10 test expects to be absent.
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"VERSAO_XML", "4.00"}, {"IDENTIFICACAO_AMBIENTE_NFE", 2}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"NAO_ENVIAR_TRANSP_OP_INTERMUN", 0}});
        // The client is tied to the note's recipient through entity 900. The blanks around the
        // address are there to be trimmed: EMAIL_E19 is expected without them.
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 9}, {"ID_ENTIDADE", 900}, {"E_MAIL", " compras@acougue.com.br "}});
        // The finished text is stored in this row. The VW_ names below are filled with rows of
        // their own, so an update here does not reach them; a test changes whichever one the
        // builder reads for that value, and sometimes both.
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 10}, {"CODIGO_EMPRESA", 1}, {"ORIGEM", "F"}});
        // Several values are changed on their way to the text: ICMS 18 less FCP 2 is written as
        // 16.00, the trailer plate loses its punctuation and turns upper case, the line break in
        // the remarks becomes a space, and the recipient's name gives way to the homologation
        // notice.
        erp.Insert("KODRU_NFE.VW_NFE2",
                   {{"ID_NOTA_FISCAL", 10}, {"CODIGO_EMPRESA", 1}, {"ORIGEM", "F"}, {"CHAVE_ACESSO", kChave},
                    {"SENHA_CHAVE_ACESSO", "00000123"}, {"DV_CHAVE_ACESSO", "4"}, {"UF", "35"},
                    {"NATUREZA_OPERACAO", "VENDA"}, {"SERIE", "1"}, {"NUMERO_DOCUMENTO", 123},
                    {"DATA_EMISSAOH", "2026-01-05T08:00:00-03:00"}, {"TIPO_DOCUMENTO", 1}, {"FORMA_EMISSAO", 1},
                    {"IDENTIFICACAO_AMBIENTE_NFE", 2}, {"FINALIDADE_EMISSAO", 1}, {"VERSAO_PROCEDIMENTO", "VS 1.0"},
                    {"CNPJ_EMIT", "12345678000199"}, {"NOME_EMIT", "FRIGORIFICO VELMORRA"}, {"UF_EMIT", "SP"},
                    {"CODIGO_MUNICIPIO_EMIT", "3550308"}, {"IE_EMIT", "111222333"},
                    {"ID_ENTIDADE_DEST", 900}, {"CNPJ_CPF_DEST", "98765432000155"}, {"NOME_DEST", "ACOUGUE BOM"},
                    {"IDENTIFICACAO_IE_DESTINATARIO", 1}, {"INSCRICAO_ESTADUAL_DEST", "444555"}, {"UF_DEST", "SP"},
                    {"CODIGO_MUNICIPIO_DEST", "3550308"}, {"BASE_CALCULO_ICMS", 100.0}, {"VALOR_ICMS", 18.0},
                    {"VALOR_FCP", 2.0}, {"VALOR_PRODUTOS", 150.0}, {"VALOR_TOTAL_NOTA", 150.0}, {"MODALIDADE_FRETE", 9},
                    {"PLACA", "ABC1D23"}, {"UF_PLACA", "SP"}, {"PLACA_REBOQUE", "xyz-9 8.76"}, {"UF_REBOQUE", "MG"},
                    {"INFORMACOES_COMPLEMENTARES", "Pedido 55\nEntrega manha"}, {"TIPO_COBRANCA", "AV"}});
        // This item has no EAN, so both GTIN lines read SEM GTIN. Its ICMS rate of 18 includes the
        // 2 of the poverty fund and is written as 16.0000 plus 2.0000. COFINS code 03 leads to the
        // keys by quantity, while PIS code 01 leads to base and rate.
        erp.Insert("KODRU_NFE.VW_ITEM_NFE2",
                   {{"ID_ITEM_NOTA", 101}, {"ID_NOTA_FISCAL", 10}, {"NUMERO_ITEM", 1}, {"CODIGO_PRODUTO", "P1"},
                    {"DESCRICAO", "PICANHA"}, {"NCM", "02013000"}, {"CFOP", "5101"}, {"UNIDADE_MEDIDA", "KG"},
                    {"QUANTIDADE", "10.0000"}, {"VALOR_UNITARIO", "10.0000000000"}, {"TOTAL_ITEM", "100.00"},
                    {"UNIDADE_TRIBUTAVEL", "KG"}, {"QUANTIDADE_TRIBUTAVEL", "10.0000"},
                    {"VALOR_UNITARIO_TRIBUTAVEL", "10.0000000000"}, {"INDTOT", 1}, {"ORIGEM", 0}, {"TAG_ICMS", "000"},
                    {"CST_ICMS", "00"}, {"MODALIDADE_ICMS", 3}, {"BASE_CALCULO_ICMS", "100.00"},
                    {"ALIQUOTA_ICMS_V310", 18.0}, {"VALOR_ICMS", 18.0}, {"PERC_FCP", 2.0}, {"VALOR_FCP", 2.0},
                    {"CODIGO_ENQUADRAMENTO", "999"}, {"CST_IPI", "53"}, {"CST_PIS", "01"}, {"BASE_CALCULO_PIS", "100.00"},
                    {"ALIQUOTA_PIS_V310", "1.6500"}, {"VALOR_PIS", 1.65}, {"CST_COFINS", "03"}, {"VALOR_COFINS", 0.5},
                    {"PEDIDO_CLIENTE", " PC-778 "}});
        // The counterpart of the first item: it has its own EAN, no NCM and therefore no NCM line,
        // and ICMS code 60, which writes four retained-tax amounts as 0.00 and drops the
        // MODALIDADE_ICMS given here. PIS and COFINS code 06 write just the code.
        erp.Insert("KODRU_NFE.VW_ITEM_NFE2",
                   {{"ID_ITEM_NOTA", 102}, {"ID_NOTA_FISCAL", 10}, {"NUMERO_ITEM", 2}, {"CODIGO_PRODUTO", "P2"},
                    {"EAN", "7891234567895"}, {"DESCRICAO", "CARVAO"}, {"CFOP", "5405"}, {"UNIDADE_MEDIDA", "UN"},
                    {"QUANTIDADE", "5.0000"}, {"VALOR_UNITARIO", "10.0000000000"}, {"TOTAL_ITEM", "50.00"},
                    {"UNIDADE_TRIBUTAVEL", "UN"}, {"QUANTIDADE_TRIBUTAVEL", "5.0000"},
                    {"VALOR_UNITARIO_TRIBUTAVEL", "10.0000000000"}, {"INDTOT", 1}, {"ORIGEM", 0}, {"TAG_ICMS", "060"},
                    {"CST_ICMS", "60"}, {"MODALIDADE_ICMS", 3}, {"CODIGO_ENQUADRAMENTO", "999"}, {"CST_IPI", "53"},
                    {"CST_PIS", "06"}, {"CST_COFINS", "06"}});
        // Both rows repeat the invoice header and differ in the installment. The text must carry
        // the header once, then one block per installment, numbered 001 and 002, of 75.00 each.
        erp.Insert("KODRU_NFE.VW_FATURA2", {{"ID_NOTA_FISCAL", 10}, {"NUMERO_FATURA", "123"}, {"VALOR_ORIGINAL", 150.0},
                                            {"VALOR_LIQUIDO", 150.0}, {"NUMERO_PARCELA", 1},
                                            {"DATA_VENCIMENTO", EncodeDate(2026, 2, 5)}, {"VALOR_PARCELA", 75.0}});
        erp.Insert("KODRU_NFE.VW_FATURA2", {{"ID_NOTA_FISCAL", 10}, {"NUMERO_FATURA", "123"}, {"VALOR_ORIGINAL", 150.0},
                                            {"VALOR_LIQUIDO", 150.0}, {"NUMERO_PARCELA", 2},
                                            {"DATA_VENCIMENTO", EncodeDate(2026, 3, 5)}, {"VALOR_PARCELA", 75.0}});
        // The document has 11 digits, so the party is written under the CPF key.
        erp.Insert("KODRU_NFE.NOTA_FISCAL_AUTORIZA_XML", {{"ID_NOTA_FISCAL", 10}, {"ID_ENTIDADE", 1}, {"CNPJ_CPF", "11122233344"}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }

    // The callbacks capture this, so the generator must not outlive the fixture. Tests use it as a
    // temporary. Those that need the componente switch build their own context instead.
    TGeradorTX2NFe Gerador(const std::string& impressora = "") {
        TContextoTX2NFe c;
        c.ambiente = "Homologação";
        c.impressoraEdoc = impressora;
        c.log = [this](const std::string& t, TColor cor) { log.emplace_back(t, cor); };
        c.voltarDigitacao = [this](int id) { voltou.push_back(id); };
        return TGeradorTX2NFe(c);
    }
};

// Turns an exception into its message so that a refusal can be compared as text. An empty result
// means that f returned normally; something thrown that does not derive from std::exception passes
// through.
std::string Erro(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST_F(TX2NFe, GoldenTextOfANoteWithTwoItemsInstallmentsAndAnAuthorisedParty) {
    TNFe nota;
    nota.id_nota = 10;
    // ASSERT, because a build that returns false leaves no text worth comparing.
    ASSERT_TRUE(Gerador("HP-FISCAL").gerarTX2NFe(nota));
    // Order, line ends and number formats all count. Totals with no value in the row read 0, but
    // the poverty fund ones read 0.00. The number of decimals depends on the key: 10.0000 for a
    // quantity, 10.0000000000 for a unit price, 100.00 for an amount.
    const std::string esperado =
        "INCLUIR\r\n"
        "VERSAO_A02=4.00\r\nID_A03=NFe" + kChave + "\r\nCUF_B02=35\r\nNATOP_B04=VENDA\r\nSERIE_B07=1\r\nNNF_B08=123\r\n"
        "DHEMI_B09=2026-01-05T08:00:00-03:00\r\nTPNF_B11=1\r\nCMUNFG_B12=3550308\r\nTPEMIS_B22=1\r\nCDV_B23=4\r\n"
        "TPAMB_B24=2\r\nFINNFE_B25=1\r\nVERPROC_B27=VS 1.0\r\nIDDEST_B11A=1\r\nCNF_B03=00000123\r\nMOD_B06=55\r\n"
        "TPIMP_B21=1\r\nPROCEMI_B26=0\r\nINDFINAL_B25A=0\r\nINDPRES_B25B=9\r\n"
        "CNPJ_C02=12345678000199\r\nXNOME_C03=FRIGORIFICO VELMORRA\r\nCMUN_C10=3550308\r\nUF_C12=SP\r\nIE_C17=111222333\r\n"
        "CRT_C21=3\r\n"
        "CNPJ_E02=98765432000155\r\nXNOME_E04=NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL\r\n"
        "INDIEDEST_E16A=1\r\nCMUN_E10=3550308\r\nUF_E12=SP\r\nIE_E17=444555\r\nEMAIL_E19=compras@acougue.com.br\r\n"
        "VBC_W03=100.00\r\nVICMS_W04=16.00\r\nVFCP_W04H=2.00\r\nVBCST_W05=0\r\nVST_W06=0\r\nVFCPST_W06A=0.00\r\n"
        "VFCPSTRET_W06B=0.00\r\nVPROD_W07=150.00\r\nVFRETE_W08=0\r\nVSEG_W09=0\r\nVDESC_W10=0\r\nVII_W11=0\r\n"
        "VIPI_W12=0\r\nVIPIDEVOL_W12A=0\r\nVPIS_W13=0\r\nVCOFINS_W14=0\r\nVOUTRO_W15=0\r\nVNF_W16=150.00\r\n"
        "VTOTTRIB_W16A=0\r\n"
        "MODFRETE_X02=9\r\nPLACA_X19=ABC1D23\r\nUF_X20=SP\r\nPLACA_X23=XYZ9876\r\nUF_X24=MG\r\n"
        "INFCPL_Z03=Pedido 55 Entrega manha\r\nIMPRESSORA=HP-FISCAL\r\n"
        "INCLUIRCOBRANCA\r\nNFAT_Y03=123\r\nVORIG_Y04=150.00\r\nVDESC_Y05=0.00\r\nVLIQ_Y06=150.00\r\nSALVARCOBRANCA\r\n"
        "INCLUIRCOBRANCA\r\nNDUP_Y08=001\r\nDVENC_Y09=2026-02-05\r\nVDUP_Y10=75.00\r\nSALVARCOBRANCA\r\n"
        "INCLUIRCOBRANCA\r\nNDUP_Y08=002\r\nDVENC_Y09=2026-03-05\r\nVDUP_Y10=75.00\r\nSALVARCOBRANCA\r\n"
        "INCLUIRPARTE=AUTXML\r\nCPF_GA03=11122233344\r\nSALVARPARTE=AUTXML\r\n"
        "INCLUIRITEM\r\nNITEM_H02=1\r\nCPROD_I02=P1\r\nCEAN_I03=SEM GTIN\r\nXPROD_I04=PICANHA\r\nNCM_I05=02013000\r\n"
        "CFOP_I08=5101\r\nUCOM_I09=KG\r\nQCOM_I10=10.0000\r\nVUNCOM_I10A=10.0000000000\r\nVPROD_I11=100.00\r\n"
        "CEANTRIB_I12=SEM GTIN\r\nUTRIB_I13=KG\r\nVUNTRIB_I14A=10.0000000000\r\nQTRIB_I14=10.0000\r\nINDTOT_I17B=1\r\n"
        "ORIG_N11=0\r\nCST_N12=00\r\nMODBC_N13=3\r\nVBC_N15=100.00\r\nPICMS_N16=16.0000\r\nVICMS_N17=16.00\r\n"
        "PFCP_N17B=2.0000\r\nVFCP_N17C=2.00\r\nCENQ_O06=999\r\nCST_O09=53\r\n"
        "CST_Q06=01\r\nVBC_Q07=100.00\r\nPPIS_Q08=1.6500\r\nVPIS_Q09=1.65\r\n"
        "CST_S06=03\r\nVCOFINS_S11=0.50\r\nQBCPROD_S09=10.0000\r\nVALIQPROD_S10=0.5000\r\n"
        "VTOTTRIB_M02=0\r\nXPED_I60=PC-778\r\nNITEMPED_I61=000001\r\nSALVARITEM\r\n"
        "INCLUIRITEM\r\nNITEM_H02=2\r\nCPROD_I02=P2\r\nCEAN_I03=7891234567895\r\nXPROD_I04=CARVAO\r\nCFOP_I08=5405\r\n"
        "UCOM_I09=UN\r\nQCOM_I10=5.0000\r\nVUNCOM_I10A=10.0000000000\r\nVPROD_I11=50.00\r\nCEANTRIB_I12=7891234567895\r\n"
        "UTRIB_I13=UN\r\nVUNTRIB_I14A=10.0000000000\r\nQTRIB_I14=5.0000\r\nINDTOT_I17B=1\r\nORIG_N11=0\r\nCST_N12=60\r\n"
        "VBCSTRET_N26=0.00\r\nVICMSSTRET_N27=0.00\r\nVBCSTDEST_N31=0.00\r\nVICMSSTDEST_N32=0.00\r\n"
        "CENQ_O06=999\r\nCST_O09=53\r\nCST_Q06=06\r\nCST_S06=06\r\nVTOTTRIB_M02=0\r\nSALVARITEM\r\n"
        "INCLUIRPARTE=YA\r\nTPAG_YA02=01\r\nVPAG_YA03=150.00\r\nSALVARPARTE=YA\r\n"
        "SALVAR\r\n";
    EXPECT_EQ(textoTX2(nota.NFe), esperado);
    // Besides the text, the build copies the access key from the row to the note object.
    EXPECT_EQ(nota.chave_acesso, kChave);
    // The stored copy must be identical to the text in memory, down to the line ends.
    EXPECT_EQ(erp.Value("SELECT ARQUIVO_TX2 FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").AsString(), esperado);
}

// Checks the rule alone first, through the static method, and then through a whole build, to show
// that the build applies it.
TEST_F(TX2NFe, SeriesOfAnIndividualIssuer) {
    struct Caso {
        int serie;
        bool fisica, aceita;
    } casos[] = {{919, true, false}, {920, true, true}, {969, true, true}, {970, true, false}, {1, false, true}};
    // Both ends of the range belong to it: 920 and 969 pass, 919 and 970 are refused. Series 1
    // passes when the issuer is not an individual.
    for (const Caso& c : casos) {
        std::string e = Erro([&] { TGeradorTX2NFe::validarSerieEmitentePessoaFisica(c.serie, c.fisica); });
        EXPECT_EQ(e.empty(), c.aceita) << c.serie;
        if (!c.aceita) {
            EXPECT_EQ(e, "Atenção! Série " + std::to_string(c.serie) +
                             " não permitida para emitente Pessoa Física. Para este tipo de emitente utilize série entre 920 e 969");
        }
    }
    // The seeded note has series 1, which was valid for a company. Changing the issuer's type is
    // enough to have the build refused.
    erp.Exec("UPDATE KODRU_FIS.EMPRESA SET TIPO_PESSOA = 'F'");
    TNFe nota;
    nota.id_nota = 10;
    EXPECT_NE(Erro([&] { Gerador().gerarTX2NFe(nota); }).find("Série 1 não permitida"), std::string::npos);
    // The refusal must come before the text is stored, so the column is still empty.
    EXPECT_TRUE(erp.Value("SELECT ARQUIVO_TX2 FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").IsNullOrEmpty());
}

TEST_F(TX2NFe, EntryNoteOfAStockNeutralCategoryWithoutReversalIsRefused) {
    // The category is marked as not updating stock and names no reversal movement; these two
    // together cause the refusal.
    erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 7}, {"DESCRICAO", "BONIFICACAO"},
                                                     {"ATUALIZA_ESTOQUE_ENTRADA", "N"}});
    // Category and origin go to the note's own row, while the entry direction, TIPO_DOCUMENTO 0,
    // is set in the view's row on the next line.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET CATEGORIA = 7, ORIGEM = 'ES'");
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET TIPO_DOCUMENTO = 0");
    TNFe nota;
    nota.id_nota = 10;
    EXPECT_EQ(Erro([&] { Gerador().gerarTX2NFe(nota); }),
              "Atenção! Operação não permitida! É necessário parametrizar o Tipo de Movimentação de Estorno(Saída) na "
              "Categoria da Nota!\rCategoria de Entrada: 7-BONIFICACAO");
    // Stops here if nothing was logged, since reading log[0] from an empty vector is undefined.
    // The expected entry shows that the step was announced before it failed.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].first, "Validando Categoria da Nota de Entrada");
}

TEST_F(TX2NFe, NoKeyNoInstallmentsAndADiscountWrittenAsZero) {
    TNFe nota;
    nota.id_nota = 10;
    // The row still holds a full access key. VISUALIZAR at 0 alone makes the builder report that
    // the key was not generated.
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET VISUALIZAR = 0");
    EXPECT_EQ(Erro([&] { Gerador().gerarTX2NFe(nota); }), "Atenção! A Chave de acesso não foi gerada corretamente!");

    // Puts the flag back so that the build can go on, and marks the note as stand-alone, the case
    // in which the item total may be worked out again.
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET VISUALIZAR = 1, ORIGEM = 'A'");
    // Installments of zero suppress the whole billing part, including the invoice header, although
    // the original value is still 150.
    erp.Exec("UPDATE KODRU_NFE.VW_FATURA2 SET VALOR_PARCELA = 0");
    // A stand-alone note whose discount reads "0.00" keeps the item's total.
    erp.Exec("UPDATE KODRU_NFE.VW_ITEM_NFE2 SET VALOR_DESCONTO = '0.00', QTD_SEMFORMATAR = 3, VALOR_UNITSEMFORMATAR = 1");
    ASSERT_TRUE(Gerador().gerarTX2NFe(nota));
    const std::string t = textoTX2(nota.NFe);
    EXPECT_EQ(t.find("INCLUIRCOBRANCA"), std::string::npos);
    // Quantity 3 times unit value 1 would give 3.00. The line keeps 100.00 because the discount
    // text 0.00 counts as no discount.
    EXPECT_NE(t.find("VPROD_I11=100.00\r\n"), std::string::npos);
    EXPECT_EQ(t.find("IMPRESSORA="), std::string::npos);
    // Only the first item gets a real discount. Its total becomes 3 x 1 = 3.00, with the discount
    // not taken off; the second item still has 0.00, so the 3.00 found below can come from the
    // first alone.
    erp.Exec("UPDATE KODRU_NFE.VW_ITEM_NFE2 SET VALOR_DESCONTO = '1.00' WHERE ID_ITEM_NOTA = 101");
    ASSERT_TRUE(Gerador().gerarTX2NFe(nota));
    EXPECT_NE(textoTX2(nota.NFe).find("VPROD_I11=3.00\r\n"), std::string::npos);
}

TEST_F(TX2NFe, PaymentCodesBeforeTheirValidityStopTheBuildAndReturnTheNoteToTyping) {
    // The code is put on the note, and the validity row that follows lies far in the future, so
    // the codes are not yet valid whenever the test runs.
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET FORMA_PGTO_SEFAZ = '17'");
    erp.Insert("KODRU_PDV.NOTA_TECNICA_VIGENCIA", {{"CODIGO_NOTA_TECNICA", "2020.006"}, {"VERSAO", 1}, {"MODELO_DOCUMENTO", "55"},
                                                    {"AMBIENTE", "H"}, {"DATA_VIGENCIA", EncodeDate(2099, 1, 1)}});
    // A known old text makes it visible whether the stopped build overwrote the column.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET ARQUIVO_TX2 = 'antigo'");
    TNFe nota;
    nota.id_nota = 10;
    // This stop is reported by returning false, not by an exception as in the refusals above. The
    // caller has to check the result.
    EXPECT_FALSE(Gerador().gerarTX2NFe(nota));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().first, "Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir do dia "
                                "01/01/2099 00:00:00 para o ambiente de H.");
    // The colour is part of the contract with the log: the reason for the stop arrives in red, as
    // the last message.
    EXPECT_EQ(log.back().second, clRed);
    // The callback ran exactly once, with the id of this note.
    EXPECT_EQ(voltou, std::vector<int>{10});
    EXPECT_EQ(erp.Value("SELECT ARQUIVO_TX2 FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").AsString(), "antigo");
}

TEST_F(TX2NFe, EmailDirectivesOfRecipientAndCarrier) {
    // The carrier's address is found in two steps: the note names carrier 4, and carrier 4 names
    // entity 400, whose FA address is used.
    erp.Insert("KODRU_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", 4}, {"ID_ENTIDADE", 400}});
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 1}, {"ID_ENTIDADE", 400}, {"TIPO_MAIL", "FA"}, {"EMAIL", "frete@t.com"}});
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SEQUENCIAL_TRANSPORTADORA = 4, ID_ENTIDADE_DEST = 900, NUMERO_DOCUMENTO = 123");
    TNFe nota;
    nota.id_nota = 10;
    // A static method that needs no context. It writes its lines straight to the note and here
    // runs on a note whose main text was not built.
    TGeradorTX2NFe::gerarEmailTX2NFe(nota);
    // The recipient has no FA address yet, so the carrier's moves up to the main recipient line.
    // The client's own E_MAIL does not fill the gap.
    EXPECT_EQ(textoTX2(nota.NFe), "EmailDestinatario=frete@t.com\r\nAssunto=NOTA FISCAL ELETRÔNICA : 123\r\n"
                                  "Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica \r\nAnexaPDF=1\r\n");
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 2}, {"ID_ENTIDADE", 900}, {"TIPO_MAIL", "FA"}, {"EMAIL", "a@b.com"}});
    // An address of type FI for the same recipient. The exact comparison of the first line below
    // shows that it is not joined to the FA one.
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 3}, {"ID_ENTIDADE", 900}, {"TIPO_MAIL", "FI"}, {"EMAIL", "fin@b.com"}});
    nota.NFe.Clear();
    TGeradorTX2NFe::gerarEmailTX2NFe(nota);
    EXPECT_EQ(nota.NFe[0], "EmailDestinatario=a@b.com");
    // Once the recipient has an address, the carrier moves to the blind copy line.
    EXPECT_EQ(nota.NFe[1], "EmailCCo=frete@t.com");
}

// The lines from the first one starting with `de` up to the first one starting with `ate` after it.
std::string Trecho(const std::string& texto, const std::string& de, const std::string& ate) {
    // The search is case-sensitive and matches inside a line too, so `de` has to be specific
    // enough. The result includes `de` and leaves out `ate`.
    const size_t i = texto.find(de);
    // A start that is not found gives a readable marker, so the comparison fails showing which
    // text was absent rather than an empty string.
    if (i == std::string::npos) return "(sem " + de + ")";
    const size_t f = texto.find(ate, i);
    // With no closing text the slice runs to the end.
    return texto.substr(i, f == std::string::npos ? std::string::npos : f - i);
}

TEST_F(TX2NFe, ReturnNoteRefersToEachReturnedDocumentByKeyOrData) {
    // Purpose 4 marks the note as a return, which makes the builder look up the returned
    // documents.
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET FINALIDADE_EMISSAO = 4");
    const TDateTime emissao = EncodeDate(2025, 11, 20);
    const char* k55 = "35251112345678000199550010000000451000000451";
    const char* k57 = "35251199887766000155570010000001231000001239";
    const char* k65 = "35251112345678000199650010000000071000000074";
    // One row per way of referring to a document. Models 55 and 65 go by NF-e key, 57 by CT-e key,
    // 04 and 01 by their data in two different groups, and 2D by cash register and counter
    // numbers. A null pointer stands for a column left out of the insert.
    struct Dev {
        int id;
        const char *chave, *modelo, *origem, *situacao, *tipo, *cnpj, *serie;
        int numero;
    } devs[] = {
        {1, k55, "55", "F", "A", nullptr, nullptr, "1", 45},
        {2, k57, "57", nullptr, "A", nullptr, nullptr, "1", 123},
        {3, nullptr, "04", nullptr, nullptr, "NFP", "11122233344", "2", 88},
        {4, k55, "55", "F", "C", nullptr, nullptr, "1", 46},  // cancelled: left out
        {5, nullptr, "01", nullptr, nullptr, nullptr, "55444333000122", "3", 901},
        {6, nullptr, "2D", nullptr, nullptr, nullptr, nullptr, "7", 3344},
        {7, k65, "65", nullptr, "A", nullptr, nullptr, "1", 7},
    };
    for (const Dev& d : devs) {
        // The columns shared by the rows come first; the optional ones are appended below when
        // their pointer is set, so an absent value is a column not given rather than an empty
        // text.
        vs::test::Row r = {{"ID_NOTA_FISCAL_DEVOLUCAO", d.id}, {"ID_NOTA_FISCAL", 10}, {"MODELO_DOCUMENTO", d.modelo},
                                  {"SERIE", d.serie}, {"NUMERO_DOCUMENTO", d.numero}, {"CODIGO_UF", 35}, {"DATA_EMISSAO", emissao}};
        if (d.chave) r.emplace_back("CHAVE_ACESSO", d.chave);
        if (d.origem) r.emplace_back("ORIGEM", d.origem);
        if (d.situacao) r.emplace_back("SITUACAO", d.situacao);
        if (d.tipo) r.emplace_back("TIPO_NOTA", d.tipo);
        if (d.cnpj) r.emplace_back("CNPJ_CPF", d.cnpj);
        erp.Insert("KODRU_NFE.NOTA_FISCAL_DEVOLUCAO", r);
    }
    // A producer note from a second source. Its model 6 is written as 04 and its absent series as
    // 0, and it comes after the rows of the first table.
    erp.Insert("KODRU_NFE.VW_NOTA_FISCAL_PRODUTOR2",
               {{"ID_NOTA_FISCAL_PRODUTOR", 1}, {"ID_NOTA_FISCAL", 10}, {"CODIGO_UF", 50}, {"DATA_EMISSAO", emissao},
                {"CNPJ_CPF", "99988877766"}, {"MODELO", "6"}, {"NUMERO_DOCUMENTO", 12}});
    TNFe nota;
    nota.id_nota = 10;
    ASSERT_TRUE(Gerador().gerarTX2NFe(nota));
    // The emission date shrinks to year and month, 2511. The register series 7 is padded to 007,
    // and the 11-digit producer documents use the CPF key with ISENTO as registration. Row 4
    // repeats the key of row 1, so a cancelled document let through would show as an extra block.
    EXPECT_EQ(Trecho(textoTX2(nota.NFe), "INCLUIRPARTE=Nref", "INCLUIRCOBRANCA"),
              std::string("INCLUIRPARTE=Nref\r\nREFNFE_BA02=") + k55 + "\r\nSALVARPARTE=Nref\r\n"
              "INCLUIRPARTE=Nref\r\nREFCTE_BA19=" + k57 + "\r\nSALVARPARTE=Nref\r\n"
              "INCLUIRPARTE=Nref\r\nCUF_BA11=35\r\nAAMM_BA12=2511\r\nCPF_BA14=11122233344\r\nIE_BA15=ISENTO\r\nMOD_BA16=04\r\n"
              "SERIE_BA17=2\r\nNNF_BA18=88\r\nSALVARPARTE=Nref\r\n"
              "INCLUIRPARTE=Nref\r\nCUF_BA04=35\r\nAAMM_BA05=2511\r\nCNPJ_BA06=55444333000122\r\nMOD_BA07=01\r\n"
              "SERIE_BA08=3\r\nNNF_BA09=901\r\nSALVARPARTE=Nref\r\n"
              "INCLUIRPARTE=Nref\r\nMOD_BA21=2D\r\nNECF_BA22=007\r\nNCOO_BA23=3344\r\nSALVARPARTE=Nref\r\n"
              "INCLUIRPARTE=Nref\r\nREFNFE_BA02=" + k65 + "\r\nSALVARPARTE=Nref\r\n"
              "INCLUIRPARTE=Nref\r\nCUF_BA11=50\r\nAAMM_BA12=2511\r\nCPF_BA14=99988877766\r\nIE_BA15=ISENTO\r\nMOD_BA16=04\r\n"
              "SERIE_BA17=0\r\nNNF_BA18=12\r\nSALVARPARTE=Nref\r\n");
}

TEST_F(TX2NFe, ExportNoteCarriesShipmentObservationAndContainerSplit) {
    const char* kEntrada = "35251100111222000133550010000009991000009990";
    // Shipment data comes from a row of its own, keyed by the note, and gives the state and place
    // of departure.
    erp.Insert("KODRU_NFE.VW_COMERCIO_EXTERIOR2", {{"ID_NOTA_FISCAL", 10}, {"UF_EMBARQUE", "PR"}, {"LOCAL_EMBARQUE", "PARANAGUA"}});
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET OBS_CONT = 'Filial Rio Verde'");
    // Indirect export is flagged on the category here and on the container below; the note is tied
    // to the category by the update that follows.
    erp.Insert("KODRU_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 3}, {"SUB_OPERACAO", "EXP"}, {"VENDA_EXPORTACAO_INDIRETA", 1}});
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET CATEGORIA = 3");
    // The chain for the first item runs from its ID_CONTAINER_PRODUTO 50 to container 5, and from
    // there to the entry notes that get an export detail.
    erp.Insert("KODRU_VEN.CONTAINER", {{"ID_CONTAINER", 5}, {"EXPORTACAO_INDIRETA", 1}, {"NUMERO_RE", "2512345"}});
    erp.Insert("KODRU_VEN.CONTAINER_PRODUTO", {{"ID_CONTAINER_PRODUTO", 50}, {"ID_CONTAINER", 5}, {"NUMERO_DRAWBACK", "20250001"}});
    // Three entry rows with the same supplier key. They are not merged: the text carries three
    // details, one per row.
    for (int i = 1; i <= 3; ++i)
        erp.Insert("KODRU_VEN.CONTAINER_NOTA_ENTRADA",
                   {{"ID_CONTAINER_NOTA_ENTRADA", i}, {"ID_CONTAINER", 5}, {"CHAVE_ACESSO_FORNECEDOR", kEntrada}});
    // The quantity of 10 is what gets shared among the three entries. The blanks inside the
    // drawback text are expected to survive in nDraw_I51.
    erp.Exec("UPDATE KODRU_NFE.VW_ITEM_NFE2 SET ID_CONTAINER_PRODUTO = 50, QTD_SEMFORMATAR = 10, "
             "NUMERO_DRAWNBACK = ' AC 77 ' WHERE ID_ITEM_NOTA = 101");
    // a fuel line with two origins and a registered export of its own
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 2}, {"CODIGO_PRODUTO", 2}});
    // The item's product code must equal that of the product inserted above, otherwise its fuel
    // origins are not found.
    erp.Exec("UPDATE KODRU_NFE.VW_ITEM_NFE2 SET CODIGO_PRODUTO = '2' WHERE ID_ITEM_NOTA = 102");
    // Translates the producing state into the numeric code written as CUFORIG_LA20: SP gives 35
    // and MT gives 51.
    erp.Insert("KODRU_MAT.ESTADO", {{"UF", "SP"}, {"CODIGO_ORGAO_SEFAZ", 35}});
    erp.Insert("KODRU_MAT.ESTADO", {{"UF", "MT"}, {"CODIGO_ORGAO_SEFAZ", 51}});
    // This origin leaves INDICADOR_EXPORTACAO out and is written with INDIMPORT 0; the second one
    // sets it to 1. The shares are 60 and 40.
    erp.Insert("KODRU_VEN.PRODUTO_ORIGEM_COMBUSTIVEL",
               {{"ID_PRODUTO_ORIGEM_COMBUSTIVEL", 1}, {"SEQUENCIAL_PRODUTO", 2}, {"UF_PRODUTOR", "SP"}, {"PERCENTUAL_ORIGEM_UF", 60}});
    erp.Insert("KODRU_VEN.PRODUTO_ORIGEM_COMBUSTIVEL", {{"ID_PRODUTO_ORIGEM_COMBUSTIVEL", 2}, {"SEQUENCIAL_PRODUTO", 2},
                                                          {"INDICADOR_EXPORTACAO", 1}, {"UF_PRODUTOR", "MT"},
                                                          {"PERCENTUAL_ORIGEM_UF", 40}});
    // The registration number has 17 digits, but the text keeps the first 12: 251234567890.
    erp.Insert("KODRU_NFE.ITEM_NOTA_EXPORTACAO", {{"ID_ITEM_NOTA_EXPORTACAO", 1}, {"ID_ITEM_NOTA", 102},
                                                   {"NUMERO_RE", "25123456789012345"}, {"CHAVE_ACESSO", kEntrada},
                                                   {"QUANTIDADE", 5}});
    TNFe nota;
    nota.id_nota = 10;
    ASSERT_TRUE(Gerador().gerarTX2NFe(nota));
    const std::string t = textoTX2(nota.NFe);
    EXPECT_EQ(Trecho(t, "UFSAIDAPAIS_ZA02", "INCLUIRPARTE=AUTXML"),
              "UFSAIDAPAIS_ZA02=PR\r\nXLOCEXPORTA_ZA03=PARANAGUA\r\nXCAMPO_Z05=Filial\r\nXTEXTO_Z06=Filial Rio Verde\r\n");
    // The opening shared by the three details. The container's number 2512345 is padded on the
    // left to 12 digits here, while the item's own line above the details carries it unpadded.
    const std::string detExport = std::string("INCLUIRPARTE=detExport\r\nnDraw_I51= AC 77 \r\nINCLUIRPARTE=ExportInd\r\n") +
                                  "NRE_I53=000002512345\r\nCHNFE_I54=" + kEntrada + "\r\nQEXPORT_I55=";
    // 10 divided by 3 is 3.3333 at four decimals, which leaves 0.0001 over. The first detail takes
    // it, so 3.3334 + 3.3333 + 3.3333 is again 10.0000. The upper-case NDRAW_I51 in the start text
    // does not match the nDraw_I51 lines of the details.
    EXPECT_EQ(Trecho(t, "NDRAW_I51=", "SALVARITEM"),
              "NDRAW_I51=20250001\r\nNRE_I53=2512345\r\n" + detExport + "3.3334\r\nSALVARPARTE=ExportInd\r\nSALVARPARTE=detExport\r\n" +
                  detExport + "3.3333\r\nSALVARPARTE=ExportInd\r\nSALVARPARTE=detExport\r\n" + detExport +
                  "3.3333\r\nSALVARPARTE=ExportInd\r\nSALVARPARTE=detExport\r\n");
    // The start text spans three lines, down to the registration number, so the slice skips the
    // first item's details. This item has no drawback text, and so no nDraw line.
    EXPECT_EQ(Trecho(t, "INCLUIRPARTE=detExport\r\nINCLUIRPARTE=ExportInd\r\nNRE_I53=251234567890\r\n", "SALVARITEM"),
              std::string("INCLUIRPARTE=detExport\r\nINCLUIRPARTE=ExportInd\r\nNRE_I53=251234567890\r\nCHNFE_I54=") + kEntrada +
                  "\r\nQEXPORT_I55=5.0000\r\nSALVARPARTE=ExportInd\r\nSALVARPARTE=detExport\r\n"
                  "INCLUIRPARTE=LA18\r\nINDIMPORT_LA19=0\r\nCUFORIG_LA20=35\r\nPORIG_LA21=60.0000\r\nSALVARPARTE=LA18\r\n"
                  "INCLUIRPARTE=LA18\r\nINDIMPORT_LA19=1\r\nCUFORIG_LA20=51\r\nPORIG_LA21=40.0000\r\nSALVARPARTE=LA18\r\n");
}

TEST_F(TX2NFe, ImportEntryLineCarriesItsDeclarationAndAdditions) {
    // Only the view's row is turned into an entry. The note names no category, so the category
    // refusal tested above does not come into play.
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET TIPO_DOCUMENTO = 0");
    erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", 70}, {"NUMERO_ACDRAW", "AC123"}});
    // A zero discount writes no VDESCDI line, whereas the second addition writes 12.50. The
    // drawback number belongs to the entry item and is repeated in both additions.
    erp.Insert("KODRU_MAT.ITEM_ENTRADA_ADICAO", {{"ID_ITEM_ENTRADA_ADICAO", 1}, {"SEQUENCIAL_ITEM_ENTRADA", 70},
                                                  {"NUMERO_ADICAO", "1"}, {"CODIGO_FABRICANTE", "FAB-9"}, {"VALOR_DESCONTO", 0}});
    erp.Insert("KODRU_MAT.ITEM_ENTRADA_ADICAO", {{"ID_ITEM_ENTRADA_ADICAO", 2}, {"SEQUENCIAL_ITEM_ENTRADA", 70},
                                                  {"NUMERO_ADICAO", "2"}, {"CODIGO_FABRICANTE", "FAB-9"}, {"VALOR_DESCONTO", 12.5}});
    // The row gives a clearance date but no declaration date, and the same day is expected for
    // both. Exporter type J selects the CNPJ key, and the text 80.5 is written as 80.50.
    erp.Exec("UPDATE KODRU_NFE.VW_ITEM_NFE2 SET NUMERO_DI = '2512345678', DATA_DESEMBARACO = DATE '2025-12-01', "
             "LOCAL_DESEMBARACO = 'SANTOS', UF_DESEMBARACO = 'SP', TPVIA_TRANSPORTE_INTERMEDIARIO = 1, "
             "DESPESAS_ADUANEIRAS = '80.5', IMPORT_TIPO_INTERMEDIADOR = 2, UF_INTERMEDIADOR = 'RJ', "
             "CNPJ_CPF_EXPORTADOR = '44555666000177', TIPO_PESSOA_EXPORTADOR = 'J', ID_ENTIDADE_EXPORTADOR = 321, "
             "SEQUENCIAL_ITEM_ENTRADA = 70 WHERE ID_ITEM_NOTA = 101");
    TNFe nota;
    nota.id_nota = 10;
    ASSERT_TRUE(Gerador().gerarTX2NFe(nota));
    // The additions are nested: both open and close before SALVARPARTE=DI, and the sequence number
    // counts 1, 2.
    EXPECT_EQ(Trecho(textoTX2(nota.NFe), "INCLUIRPARTE=DI", "SALVARITEM"),
              "INCLUIRPARTE=DI\r\nNDI_I19=2512345678\r\nDDI_I20=2025-12-01\r\nDDESEMB_I23=2025-12-01\r\n"
              "XLOCDESEMB_I21=SANTOS\r\nUFDESEMB_I22=SP\r\nUFTERCEIRO_I23E=RJ\r\nTPVIATRANSP_I23A=1\r\nVAFRMM_I23B=80.50\r\n"
              "TPINTERMEDIO_I23C=2\r\nCNPJ_I23D=44555666000177\r\nCEXPORTADOR_I24=321\r\n"
              "INCLUIRPARTE=ADI\r\nNADICAO_I26=1\r\nNSEQADIC_I27=1\r\nCFABRICANTE_I28=FAB-9\r\nNDRAW_I29A=AC123\r\nSALVARPARTE=ADI\r\n"
              "INCLUIRPARTE=ADI\r\nNADICAO_I26=2\r\nNSEQADIC_I27=2\r\nCFABRICANTE_I28=FAB-9\r\nVDESCDI_I29=12.50\r\n"
              "NDRAW_I29A=AC123\r\nSALVARPARTE=ADI\r\nSALVARPARTE=DI\r\n");
}

TEST_F(TX2NFe, CardPaymentOfAnOrderChargedByCard) {
    // The payment type is reached from the note through outgoing note 61 and order 60 to charge
    // kind 8 of type CT. It outweighs the view's TIPO_COBRANCA, AV, which would give code 01.
    erp.Insert("KODRU_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", 8}, {"TIPO", "CT"}});
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 60}, {"ID_ESPECIE_COBRANCA", 8}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 61}, {"SEQUENCIAL_PEDIDO", 60}});
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SEQUENCIAL_NOTA_SAIDA = 61");
    // An earlier transaction with another brand and authorisation code. Neither may appear, since
    // the one with the higher id decides.
    erp.Insert("KODRU_VEN.HISTORICO_TRANSACAO_CARTAO", {{"ID_HISTORICO_TRANSACAO_CARTAO", 1}, {"SEQUENCIAL_PEDIDO", 60},
                                                         {"BANDEIRA", "VISA"}, {"CODIGO_AUTORIZACAO", "OLD"}});
    erp.Insert("KODRU_VEN.HISTORICO_TRANSACAO_CARTAO", {{"ID_HISTORICO_TRANSACAO_CARTAO", 2}, {"SEQUENCIAL_PEDIDO", 60},
                                                         {"CODIGO_AUTORIZACAO", "A1B2"}, {"CNPJ_CREDENCIADORA", "01027058000191"}});
    // The last transaction's brand decides; the old spelling of Amex and an unknown brand as a table.
    const std::pair<const char*, const char*> casos[] = {
        {"American Express", "03"}, {"AMEREICAN EXPRESS", "03"}, {"elo", "06"}, {"BANRICOMPRAS", "99"}};
    for (const auto& [bandeira, codigo] : casos) {
        // Changes the brand of the last transaction, which was inserted without one.
        erp.Exec("UPDATE KODRU_VEN.HISTORICO_TRANSACAO_CARTAO SET BANDEIRA = '" + std::string(bandeira) +
                 "' WHERE ID_HISTORICO_TRANSACAO_CARTAO = 2");
        // A new note for each brand, so no text from the round before can satisfy the comparison.
        TNFe nota;
        nota.id_nota = 10;
        ASSERT_TRUE(Gerador().gerarTX2NFe(nota));
        // The end text includes its line break, so it matches the closing SALVAR of the note and
        // not SALVARPARTE=YA. There is no UFPAG line, as no validity row was inserted here.
        EXPECT_EQ(Trecho(textoTX2(nota.NFe), "INCLUIRPARTE=YA", "SALVAR\r\n"),
                  std::string("INCLUIRPARTE=YA\r\nTPAG_YA02=03\r\nVPAG_YA03=150.00\r\nTPINTEGRA_YA04A=1\r\n"
                              "CNPJ_YA05=01027058000191\r\nTBAND_YA06=") + codigo +
                      "\r\nCAUT_YA07=A1B2\r\nVTROCO_YA09=0.00\r\nSALVARPARTE=YA\r\n")
            << bandeira;
    }
}

TEST_F(TX2NFe, BoletoPaymentNamesTheAgencyOfTheFirstTitleOnceTheTechnicalNoteApplies) {
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SEQUENCIAL_NOTA_SAIDA = 61");
    // Agency 40 has a punctuated CNPJ, which is expected as bare digits. The two agencies lie in
    // different states, so the text shows which one was picked.
    erp.Insert("KODRU_FIN.AGENCIA", {{"SEQUENCIAL_AGENCIA", 40}, {"CODIGO_BANCO", 1}, {"CNPJ", "00.360.305/0001-04"}, {"UF", "DF"}});
    erp.Insert("KODRU_FIN.AGENCIA", {{"SEQUENCIAL_AGENCIA", 41}, {"CODIGO_BANCO", 237}, {"CNPJ", "60746948000112"}, {"UF", "SP"}});
    erp.Insert("KODRU_FIN.CONTA_CORRENTE", {{"SEQUENCIAL_CONTA_CORRENTE", 30}, {"SEQUENCIAL_AGENCIA", 40}});
    erp.Insert("KODRU_FIN.CONTA_CORRENTE", {{"SEQUENCIAL_CONTA_CORRENTE", 31}, {"SEQUENCIAL_AGENCIA", 41}});
    // Title 501 is inserted before 500, and its account leads to agency 41. The agency must come
    // from the lowest title number, 500, through account 30 to agency 40, whatever the order of
    // insertion.
    erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 501}, {"SEQ_CONTA_CORRENTE_DEFAULT", 31}});
    erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 500}, {"SEQ_CONTA_CORRENTE_DEFAULT", 30}});
    erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 501}, {"SEQUENCIAL_NOTA_SAIDA", 61}});
    erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 500}, {"SEQUENCIAL_NOTA_SAIDA", 61}});
    const std::string agencia = "CNPJPAG_YA03C=00360305000104\r\nUFPAG_YA03D=DF\r\n";
    // The agency lines need both conditions: boleto charging and a technical note in force. The
    // second case takes away the note, the third the boleto.
    struct Caso {
        const char* cobranca;
        bool vigente;
        std::string esperado;
    } casos[] = {
        {"CO", true, "TPAG_YA02=15\r\nVPAG_YA03=150.00\r\n" + agencia},
        {"CO", false, "TPAG_YA02=15\r\nVPAG_YA03=150.00\r\n"},
        {"AV", true, "TPAG_YA02=01\r\nVPAG_YA03=150.00\r\n"},
    };
    for (const Caso& c : casos) {
        // Clears what the case before left, so that a case with vigente false really runs without
        // a validity row.
        erp.Exec("DELETE FROM KODRU_PDV.NOTA_TECNICA_VIGENCIA");
        if (c.vigente)
            erp.Insert("KODRU_PDV.NOTA_TECNICA_VIGENCIA", {{"CODIGO_NOTA_TECNICA", "2023.004"}, {"VERSAO", 1.11},
                                                            {"MODELO_DOCUMENTO", "55"}, {"AMBIENTE", "H"},
                                                            {"DATA_VIGENCIA", EncodeDate(2024, 1, 1)}});
        erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET TIPO_COBRANCA = '" + std::string(c.cobranca) + "'");
        TNFe nota;
        nota.id_nota = 10;
        ASSERT_TRUE(Gerador().gerarTX2NFe(nota));
        // Compares the whole payment group, so agency lines written where they do not belong make
        // the second and third cases fail.
        EXPECT_EQ(Trecho(textoTX2(nota.NFe), "INCLUIRPARTE=YA", "SALVAR\r\n"),
                  "INCLUIRPARTE=YA\r\n" + c.esperado + "SALVARPARTE=YA\r\n")
            << c.cobranca << " " << c.vigente;
    }
}

TEST_F(TX2NFe, OlderLayoutWritesItsOwnBranch) {
    // The layout comes from the company's parameters, read by the build, and not from the note.
    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET VERSAO_XML = '3.10'");
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET FORMA_PAGAMENTO = 1");
    TNFe nota;
    nota.id_nota = 10;
    ASSERT_TRUE(Gerador().gerarTX2NFe(nota));
    const std::string t = textoTX2(nota.NFe);
    EXPECT_NE(t.find("VERSAO_A02=3.10\r\n"), std::string::npos);
    // The payment indicator of this layout, taken from FORMA_PAGAMENTO; the full text of layout
    // 4.00 above has no such key.
    EXPECT_NE(t.find("INDPAG_B05=1\r\n"), std::string::npos);
    // ICMS not reduced by the poverty fund, which the layout does not carry
    EXPECT_NE(t.find("VICMS_W04=18.00\r\n"), std::string::npos);
    // The rate stays 18 instead of 16. CENQ_O06 follows at once in the searched text, which rules
    // out a poverty fund line between them.
    EXPECT_NE(t.find("PICMS_N16=18.0000\r\nVICMS_N17=18.00\r\nCENQ_O06"), std::string::npos);
    for (const char* ausente : {"VFCP_W04H", "VFCPST_W06A", "PFCP_N17B", "INCLUIRPARTE=YA", "SEM GTIN"})
        EXPECT_EQ(t.find(ausente), std::string::npos) << ausente;
    // An item without a GTIN leaves the value empty here, where layout 4.00 writes SEM GTIN.
    EXPECT_NE(t.find("CEAN_I03=\r\n"), std::string::npos);
}

TEST_F(TX2NFe, InterstateFinalConsumerDeferralAndPackedBoxLines) {
    // Another state plus a recipient without state registration: the case in which the item
    // carries the tax shared with the destination state.
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET UF_DEST = 'MG', IDENTIFICACAO_IE_DESTINATARIO = 9, INSCRICAO_ESTADUAL_DEST = NULL");
    // The figures agree with each other: 18 less 12 is 6 percent, and on a base of 100 that is the
    // 6 owed to the destination, whose share is 100 percent, leaving 0 for the sender. The fund
    // adds 2 percent, or 2.
    erp.Exec("UPDATE KODRU_NFE.VW_ITEM_NFE2 SET ALIQ_ICMS_INTERNA_UF_DESTINO = 18, BASE_CALCULO_ICMS_UF_DESTINO = 100, "
             "PERCENTUAL_COMBATE_POBREZA = 2, ALIQUOTA_ICMS_INTER = 12, PERCENTUAL_ICMS_INTER_PART = 100, "
             "VALOR_COMBATE_POBREZA = 2, VALOR_ICMS_INTER_UF_DESTINO = 6, VALOR_ICMS_INTER_UF_REM = 0 WHERE ID_ITEM_NOTA = 101");
    // Deferral: 33.3333 percent of the operation's 6 is the 2 deferred. The quantity of 24 and the
    // unit value of 2.5 are given in single units and are what the box conversion starts from.
    erp.Exec("UPDATE KODRU_NFE.VW_ITEM_NFE2 SET TAG_ICMS = '051', CST_ICMS = '51', BASE_CALCULO_ICMS = '50.00', "
             "ICMS_DIFERIDO = 1, VALOR_ICMS_OPERACAO = 6, PDIF_N16B = 33.3333, VALOR_ICMS_DIFERIDO = 2, "
             "QTD_SEMFORMATAR = 24, VALOR_UNITSEMFORMATAR = 2.5 WHERE ID_ITEM_NOTA = 102");
    erp.Exec("INSERT INTO KODRU.PARAMETERS (NAME) VALUES ('XANDORIL')");
    // Twelve units to a box turn 24 into 2 boxes and 2.5 into 30 per box; the line is still worth
    // 60.
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 2}, {"CODIGO_PRODUTO", 2}, {"APURACAO_QUANTIDADE_EXPEDIDA", 1},
                                     {"QUANTIDADE_EMBALAGEM", 12}});
    // For this GTIN the weighted sum of the first 13 digits is 138, so the check digit must be 2,
    // as it is. For the next one the sum is 141, which asks for 9 while the code ends in 0.
    erp.Insert("KODRU_VEN.PRODUTO_EAN", {{"SEQUENCIAL_PRODUTO", 2}, {"CODIGO_EMPRESA", 1}, {"EAN", "17891234567892"}, {"PADRAO", "14"}});
    erp.Insert("KODRU_VEN.PRODUTO_EAN", {{"SEQUENCIAL_PRODUTO", 2}, {"CODIGO_EMPRESA", 1}, {"EAN", "27891234567890"}, {"PADRAO", "14"}});
    erp.Exec("UPDATE KODRU_NFE.VW_ITEM_NFE2 SET CODIGO_PRODUTO = '2' WHERE ID_ITEM_NOTA = 102");
    TNFe nota;
    nota.id_nota = 10;
    ASSERT_TRUE(Gerador().gerarTX2NFe(nota));
    const std::string t = textoTX2(nota.NFe);
    // The inter-state rate has two decimals while the other rates have four, a difference that the
    // exact comparison keeps in place.
    EXPECT_EQ(Trecho(t, "VBCUFDEST_NA03", "XPED_I60"),
              "VBCUFDEST_NA03=100.00\r\nVBCFCPUFDEST_NA04=100.00\r\nPFCPUFDEST_NA05=2.0000\r\nPICMSUFDEST_NA07=18.0000\r\n"
              "PICMSINTER_NA09=12.00\r\nPICMSINTERPART_NA11=100.0000\r\nVFCPUFDEST_NA13=2.00\r\nVICMSUFDEST_NA15=6.00\r\n"
              "VICMSUFREMET_NA17=0.00\r\n");
    // Cuts out the second item alone, so that similar lines of the first cannot satisfy the
    // searches below.
    const std::string item2 = Trecho(t, "NITEM_H02=2", "SALVARITEM");
    // the highest valid box GTIN (the other one's check digit is wrong), the line in boxes
    EXPECT_NE(item2.find("CEAN_I03=17891234567892\r\n"), std::string::npos) << item2;
    EXPECT_NE(item2.find("UCOM_I09=CX\r\nQCOM_I10=2.0000\r\nVUNCOM_I10A=30.0000000000\r\n"), std::string::npos) << item2;
    EXPECT_NE(item2.find("VICMSOP_N16A=6.00\r\nPDIF_N16B=33.3333\r\nVICMSDIF_N16C=2.00\r\n"), std::string::npos) << item2;
}

TEST_F(TX2NFe, ComponentsTextWritesAKeyOnceAndTheirOwnGroups) {
    const char* k55 = "35251112345678000199550010000000451000000451";
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET FINALIDADE_EMISSAO = 4, OBS_CONT = 'Filial Norte'");
    erp.Insert("KODRU_NFE.NOTA_FISCAL_DEVOLUCAO", {{"ID_NOTA_FISCAL_DEVOLUCAO", 1}, {"ID_NOTA_FISCAL", 10}, {"CHAVE_ACESSO", k55},
                                                   {"MODELO_DOCUMENTO", "55"}, {"SITUACAO", "A"}});
    // The same key reaches the builder a second time as a reference. The service text writes both,
    // the component text one.
    erp.Insert("KODRU_NFE.VW_NFE_REFERENCIA2",
               {{"ID_REFERENCIA", 1}, {"ID_NOTA_FISCAL", 10}, {"TIPO_REFERENCIA", "SAIDA"}, {"CHAVE_ACESSO", k55}});
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET INCLUIR_RCDC = 1");
    // A presumed credit of 5 percent on the item's 100 is 5. Whether its group is written depends
    // on the validity row below and, for the component, on a company setting.
    erp.Exec("UPDATE KODRU_NFE.VW_ITEM_NFE2 SET VALOR_CREDITO_PRESUMIDO = 5, COD_AJUSTE_PRESUMIDO_APURACAO = 'SP10', "
             "ALIQUOTA_CREDITO_PRESUMIDO = 5 WHERE ID_ITEM_NOTA = 101");
    erp.Insert("KODRU_PDV.NOTA_TECNICA_VIGENCIA", {{"CODIGO_NOTA_TECNICA", "2019.001"}, {"VERSAO", 1.62}, {"MODELO_DOCUMENTO", "55"},
                                                    {"AMBIENTE", "H"}, {"DATA_VIGENCIA", EncodeDate(2020, 1, 1)}});
    // Builds the note afresh in the chosen mode, so a call sees the rows as they are at that
    // moment. Texts taken earlier do not change with later updates.
    auto texto = [&](bool componente) {
        TContextoTX2NFe c;
        c.ambiente = "Homologação";
        c.componente = componente;
        TNFe nota;
        nota.id_nota = 10;
        EXPECT_TRUE(TGeradorTX2NFe(c).gerarTX2NFe(nota));
        return textoTX2(nota.NFe);
    };
    // Moves one character past each hit, so overlapping matches would be counted too.
    auto conta = [](const std::string& t, const std::string& s) {
        int n = 0;
        for (size_t p = t.find(s); p != std::string::npos; p = t.find(s, p + 1)) ++n;
        return n;
    };
    // The service text writes the presumed credit without the company setting, and leaves RCDC out
    // although the parameter asks for it.
    const std::string servico = texto(false);
    EXPECT_EQ(conta(servico, k55), 2);
    EXPECT_EQ(conta(servico, "INCLUIRPARTE=I05G"), 1);
    EXPECT_EQ(servico.find("RCDC"), std::string::npos);
    const std::string componente = texto(true);
    EXPECT_EQ(conta(componente, k55), 1);
    // the company does not send the presumed credit
    EXPECT_EQ(componente.find("INCLUIRPARTE=I05G"), std::string::npos);
    // With the setting in place, the same build now writes the group, which ties its earlier
    // absence to this row.
    erp.Insert("KODRU_FIS.PARAMETRO_LIVROS", {{"CODIGO_EMPRESA", 1}, {"ENVIA_GRUPO_CRED_PRESUMIDO_XML", 1}});
    EXPECT_NE(texto(true).find("INCLUIRPARTE=I05G\r\nCCREDPRESUMIDO_I05H=SP10\r\nPCREDPRESUMIDO_I05I=5.0000\r\n"
                               "VCREDPRESUMIDO_I05J=5.00\r\nSALVARPARTE=I05G"),
              std::string::npos);
    // the first observation row only: the branch's own
    EXPECT_NE(componente.find("XCAMPO_Z05=Filial\r\nXTEXTO_Z06=Filial Norte\r\n"), std::string::npos);
    // With the branch's observation gone, RCDC becomes the first row and is written. The two never
    // share the text.
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET OBS_CONT = NULL");
    EXPECT_NE(texto(true).find("XCAMPO_Z05=RCDC\r\nXTEXTO_Z06=S\r\n"), std::string::npos);
}

// The return of a stand-alone note carries, in the in-process text only, the export lines of its
// service line: one export detail per entry document, the quantity spread over them.
TEST_F(TX2NFe, StandAloneReturnTakesItsServiceLineExportsInTheComponentTextOnly) {
    const char* kEntrada1 = "35251100111222000133550010000009991000009990";
    const char* kEntrada2 = "35251100111222000133550010000009992000009995";
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET FINALIDADE_EMISSAO = 4, ORIGEM = 'A'");
    erp.Exec("UPDATE KODRU_NFE.VW_ITEM_NFE2 SET QTD_SEMFORMATAR = 10 WHERE ID_ITEM_NOTA = 101");
    erp.Insert("KODRU_MAT.ITEM_NOTA_SERVICO", {{"SEQUENCIAL_ITEM_NOTA_SERVICO", 7}, {"ID_ITEM_NOTA", 101}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 71}, {"CHAVE_ACESSO_NFE", kEntrada1}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 72}, {"CHAVE_ACESSO_NFE", kEntrada2}});
    for (int i = 1; i <= 3; ++i)
        erp.Insert("KODRU_MAT.ITEM_NOTA_EXPORTACAO", {{"ID_ITEM_NOTA_EXPORTACAO", i}, {"SEQUENCIAL_ITEM_NOTA_SERVICO", 7},
                                                       {"SEQUENCIAL_NOTA_ENTRADA", i == 3 ? 72 : 71},
                                                       {"NUMERO_RE", "25" + std::to_string(i)}});
    // The context is built here because the test needs both modes; the environment is not set, as
    // no expected line depends on it.
    auto texto = [&](bool componente) {
        TContextoTX2NFe c;
        c.componente = componente;
        TNFe nota;
        nota.id_nota = 10;
        EXPECT_TRUE(TGeradorTX2NFe(c).gerarTX2NFe(nota));
        return textoTX2(nota.NFe);
    };
    // With the same rows the service text has no export detail at all.
    EXPECT_EQ(texto(false).find("INCLUIRPARTE=detExport"), std::string::npos);
    const std::string t = texto(true);
    // One complete export detail for a given registration, entry key and quantity.
    auto parte = [](const std::string& re, const std::string& chave, const std::string& qtd) {
        return "INCLUIRPARTE=detExport\r\nINCLUIRPARTE=ExportInd\r\nNRE_I53=" + re + "\r\nCHNFE_I54=" + chave +
               "\r\nQEXPORT_I55=" + qtd + "\r\nSALVARPARTE=ExportInd\r\nSALVARPARTE=detExport\r\n";
    };
    // The three details must follow one another without a gap. Export rows 1 and 2 share an entry
    // note and stay separate. The 10 is split as 3.3334, 3.3333 and 3.3333, and the short
    // registrations are padded to 12 digits.
    EXPECT_NE(t.find(parte("000000000251", kEntrada1, "3.3334") + parte("000000000252", kEntrada1, "3.3333") +
                     parte("000000000253", kEntrada2, "3.3333")),
              std::string::npos)
        << t;
    // a return of a note that is not stand-alone takes none of them
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET ORIGEM = 'F'");
    EXPECT_EQ(texto(true).find("INCLUIRPARTE=detExport"), std::string::npos);
}

// The two arguments are joined in the order given, a then bc, before hashing. The raw 20-byte
// digest is encoded, not its hexadecimal form, hence 28 characters with one padding sign.
TEST(TX2NFeHash, HashCSRTIsStandardBase64OfTheSha1Digest) {
    // SHA-1("abc") = a9993e36 4706816a ba3e2571 7850c26c 9cd0d89d
    EXPECT_EQ(TGeradorTX2NFe::hashCSRT("a", "bc"), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
}

}  // namespace

namespace {

// The in-process builder names the card acquirer's state from the first entity (lowest id) whose
// document is the acquirer's CNPJ, once the 2023 technical note applies.
TEST_F(TX2NFe, TheAcquirersStateIsThatOfTheFirstEntityWithItsCnpj) {
    // The chain from the note to a card charge, as in the card payment test: order 60, charge kind
    // 8 and outgoing note 61.
    erp.Insert("KODRU_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", 8}, {"TIPO", "CT"}});
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 60}, {"ID_ESPECIE_COBRANCA", 8}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 61}, {"SEQUENCIAL_PEDIDO", 60}});
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SEQUENCIAL_NOTA_SAIDA = 61");
    // The acquirer's CNPJ stands here in bare digits and is the value looked up among the
    // entities.
    erp.Insert("KODRU_VEN.HISTORICO_TRANSACAO_CARTAO", {{"ID_HISTORICO_TRANSACAO_CARTAO", 2}, {"SEQUENCIAL_PEDIDO", 60},
                                                         {"BANDEIRA", "VISA"}, {"CODIGO_AUTORIZACAO", "A1B2"},
                                                         {"CNPJ_CREDENCIADORA", "01027058000191"}});
    // the later entity of the same CNPJ sorts first by state
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 801}, {"CPF_CNPJ", "01.027.058/0001-91"}, {"UF", "SP"}});
    // This entity matches the CNPJ literally, while 801 holds it with punctuation. The comparison
    // therefore has to ignore punctuation; otherwise the state would come out as AM.
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 802}, {"CPF_CNPJ", "01027058000191"}, {"UF", "AM"}});
    // Already in force, which brings the acquirer's state into the payment group.
    erp.Insert("KODRU_PDV.NOTA_TECNICA_VIGENCIA", {{"CODIGO_NOTA_TECNICA", "2023.004"}, {"VERSAO", 1.11},
                                                    {"MODELO_DOCUMENTO", "55"}, {"AMBIENTE", "H"},
                                                    {"DATA_VIGENCIA", EncodeDate(2024, 1, 1)}});
    TContextoTX2NFe c;
    c.ambiente = "Homologação";
    // Set by hand because Gerador does not set this switch.
    c.componente = true;
    TNFe nota;
    nota.id_nota = 10;
    ASSERT_TRUE(TGeradorTX2NFe(c).gerarTX2NFe(nota));
    const std::string t = textoTX2(nota.NFe);
    // On failure, the payment group is printed rather than the whole text.
    EXPECT_NE(t.find("UFPAG_YA03D=SP\r\n"), std::string::npos) << Trecho(t, "INCLUIRPARTE=YA", "SALVAR\r\n");
}

}  // namespace
