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

const std::string kChave = "35260112345678000199550010000001231000001234";

class TX2NFe : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    std::vector<std::pair<std::string, TColor>> log;
    std::vector<int> voltou;

    void SetUp() override {
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"TIPO_PESSOA", "J"}, {"REGIME_TRIBUTARIO", 3}});
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"VERSAO_XML", "4.00"}, {"IDENTIFICACAO_AMBIENTE_NFE", 2}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"NAO_ENVIAR_TRANSP_OP_INTERMUN", 0}});
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 9}, {"ID_ENTIDADE", 900}, {"E_MAIL", " compras@acougue.com.br "}});
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 10}, {"CODIGO_EMPRESA", 1}, {"ORIGEM", "F"}});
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
        erp.Insert("KODRU_NFE.VW_ITEM_NFE2",
                   {{"ID_ITEM_NOTA", 102}, {"ID_NOTA_FISCAL", 10}, {"NUMERO_ITEM", 2}, {"CODIGO_PRODUTO", "P2"},
                    {"EAN", "7891234567895"}, {"DESCRICAO", "CARVAO"}, {"CFOP", "5405"}, {"UNIDADE_MEDIDA", "UN"},
                    {"QUANTIDADE", "5.0000"}, {"VALOR_UNITARIO", "10.0000000000"}, {"TOTAL_ITEM", "50.00"},
                    {"UNIDADE_TRIBUTAVEL", "UN"}, {"QUANTIDADE_TRIBUTAVEL", "5.0000"},
                    {"VALOR_UNITARIO_TRIBUTAVEL", "10.0000000000"}, {"INDTOT", 1}, {"ORIGEM", 0}, {"TAG_ICMS", "060"},
                    {"CST_ICMS", "60"}, {"MODALIDADE_ICMS", 3}, {"CODIGO_ENQUADRAMENTO", "999"}, {"CST_IPI", "53"},
                    {"CST_PIS", "06"}, {"CST_COFINS", "06"}});
        erp.Insert("KODRU_NFE.VW_FATURA2", {{"ID_NOTA_FISCAL", 10}, {"NUMERO_FATURA", "123"}, {"VALOR_ORIGINAL", 150.0},
                                            {"VALOR_LIQUIDO", 150.0}, {"NUMERO_PARCELA", 1},
                                            {"DATA_VENCIMENTO", EncodeDate(2026, 2, 5)}, {"VALOR_PARCELA", 75.0}});
        erp.Insert("KODRU_NFE.VW_FATURA2", {{"ID_NOTA_FISCAL", 10}, {"NUMERO_FATURA", "123"}, {"VALOR_ORIGINAL", 150.0},
                                            {"VALOR_LIQUIDO", 150.0}, {"NUMERO_PARCELA", 2},
                                            {"DATA_VENCIMENTO", EncodeDate(2026, 3, 5)}, {"VALOR_PARCELA", 75.0}});
        erp.Insert("KODRU_NFE.NOTA_FISCAL_AUTORIZA_XML", {{"ID_NOTA_FISCAL", 10}, {"ID_ENTIDADE", 1}, {"CNPJ_CPF", "11122233344"}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }

    TGeradorTX2NFe Gerador(const std::string& impressora = "") {
        TContextoTX2NFe c;
        c.ambiente = "Homologação";
        c.impressoraEdoc = impressora;
        c.log = [this](const std::string& t, TColor cor) { log.emplace_back(t, cor); };
        c.voltarDigitacao = [this](int id) { voltou.push_back(id); };
        return TGeradorTX2NFe(c);
    }
};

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
    ASSERT_TRUE(Gerador("HP-FISCAL").gerarTX2NFe(nota));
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
    EXPECT_EQ(nota.chave_acesso, kChave);
    EXPECT_EQ(erp.Value("SELECT ARQUIVO_TX2 FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").AsString(), esperado);
}

TEST_F(TX2NFe, SeriesOfAnIndividualIssuer) {
    struct Caso {
        int serie;
        bool fisica, aceita;
    } casos[] = {{919, true, false}, {920, true, true}, {969, true, true}, {970, true, false}, {1, false, true}};
    for (const Caso& c : casos) {
        std::string e = Erro([&] { TGeradorTX2NFe::validarSerieEmitentePessoaFisica(c.serie, c.fisica); });
        EXPECT_EQ(e.empty(), c.aceita) << c.serie;
        if (!c.aceita) {
            EXPECT_EQ(e, "Atenção! Série " + std::to_string(c.serie) +
                             " não permitida para emitente Pessoa Física. Para este tipo de emitente utilize série entre 920 e 969");
        }
    }
    erp.Exec("UPDATE KODRU_FIS.EMPRESA SET TIPO_PESSOA = 'F'");
    TNFe nota;
    nota.id_nota = 10;
    EXPECT_NE(Erro([&] { Gerador().gerarTX2NFe(nota); }).find("Série 1 não permitida"), std::string::npos);
    EXPECT_TRUE(erp.Value("SELECT ARQUIVO_TX2 FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").IsNullOrEmpty());
}

TEST_F(TX2NFe, EntryNoteOfAStockNeutralCategoryWithoutReversalIsRefused) {
    erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 7}, {"DESCRICAO", "BONIFICACAO"},
                                                     {"ATUALIZA_ESTOQUE_ENTRADA", "N"}});
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET CATEGORIA = 7, ORIGEM = 'ES'");
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET TIPO_DOCUMENTO = 0");
    TNFe nota;
    nota.id_nota = 10;
    EXPECT_EQ(Erro([&] { Gerador().gerarTX2NFe(nota); }),
              "Atenção! Operação não permitida! É necessário parametrizar o Tipo de Movimentação de Estorno(Saída) na "
              "Categoria da Nota!\rCategoria de Entrada: 7-BONIFICACAO");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].first, "Validando Categoria da Nota de Entrada");
}

TEST_F(TX2NFe, NoKeyNoInstallmentsAndADiscountWrittenAsZero) {
    TNFe nota;
    nota.id_nota = 10;
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET VISUALIZAR = 0");
    EXPECT_EQ(Erro([&] { Gerador().gerarTX2NFe(nota); }), "Atenção! A Chave de acesso não foi gerada corretamente!");

    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET VISUALIZAR = 1, ORIGEM = 'A'");
    erp.Exec("UPDATE KODRU_NFE.VW_FATURA2 SET VALOR_PARCELA = 0");
    // A stand-alone note whose discount reads "0.00" keeps the item's total.
    erp.Exec("UPDATE KODRU_NFE.VW_ITEM_NFE2 SET VALOR_DESCONTO = '0.00', QTD_SEMFORMATAR = 3, VALOR_UNITSEMFORMATAR = 1");
    ASSERT_TRUE(Gerador().gerarTX2NFe(nota));
    const std::string t = textoTX2(nota.NFe);
    EXPECT_EQ(t.find("INCLUIRCOBRANCA"), std::string::npos);
    EXPECT_NE(t.find("VPROD_I11=100.00\r\n"), std::string::npos);
    EXPECT_EQ(t.find("IMPRESSORA="), std::string::npos);
    erp.Exec("UPDATE KODRU_NFE.VW_ITEM_NFE2 SET VALOR_DESCONTO = '1.00' WHERE ID_ITEM_NOTA = 101");
    ASSERT_TRUE(Gerador().gerarTX2NFe(nota));
    EXPECT_NE(textoTX2(nota.NFe).find("VPROD_I11=3.00\r\n"), std::string::npos);
}

TEST_F(TX2NFe, PaymentCodesBeforeTheirValidityStopTheBuildAndReturnTheNoteToTyping) {
    erp.Exec("UPDATE KODRU_NFE.VW_NFE2 SET FORMA_PGTO_SEFAZ = '17'");
    erp.Insert("KODRU_PDV.NOTA_TECNICA_VIGENCIA", {{"CODIGO_NOTA_TECNICA", "2020.006"}, {"VERSAO", 1}, {"MODELO_DOCUMENTO", "55"},
                                                    {"AMBIENTE", "H"}, {"DATA_VIGENCIA", EncodeDate(2099, 1, 1)}});
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET ARQUIVO_TX2 = 'antigo'");
    TNFe nota;
    nota.id_nota = 10;
    EXPECT_FALSE(Gerador().gerarTX2NFe(nota));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().first, "Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir do dia "
                                "01/01/2099 00:00:00 para o ambiente de H.");
    EXPECT_EQ(log.back().second, clRed);
    EXPECT_EQ(voltou, std::vector<int>{10});
    EXPECT_EQ(erp.Value("SELECT ARQUIVO_TX2 FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 10").AsString(), "antigo");
}

TEST_F(TX2NFe, EmailDirectivesOfRecipientAndCarrier) {
    erp.Insert("KODRU_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", 4}, {"ID_ENTIDADE", 400}});
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 1}, {"ID_ENTIDADE", 400}, {"TIPO_MAIL", "FA"}, {"EMAIL", "frete@t.com"}});
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SEQUENCIAL_TRANSPORTADORA = 4, ID_ENTIDADE_DEST = 900, NUMERO_DOCUMENTO = 123");
    TNFe nota;
    nota.id_nota = 10;
    TGeradorTX2NFe::gerarEmailTX2NFe(nota);
    EXPECT_EQ(textoTX2(nota.NFe), "EmailDestinatario=frete@t.com\r\nAssunto=NOTA FISCAL ELETRÔNICA : 123\r\n"
                                  "Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica \r\nAnexaPDF=1\r\n");
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 2}, {"ID_ENTIDADE", 900}, {"TIPO_MAIL", "FA"}, {"EMAIL", "a@b.com"}});
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 3}, {"ID_ENTIDADE", 900}, {"TIPO_MAIL", "FI"}, {"EMAIL", "fin@b.com"}});
    nota.NFe.Clear();
    TGeradorTX2NFe::gerarEmailTX2NFe(nota);
    EXPECT_EQ(nota.NFe[0], "EmailDestinatario=a@b.com");
    EXPECT_EQ(nota.NFe[1], "EmailCCo=frete@t.com");
}

TEST(TX2NFeHash, HashCSRTIsStandardBase64OfTheSha1Digest) {
    // SHA-1("abc") = a9993e36 4706816a ba3e2571 7850c26c 9cd0d89d
    EXPECT_EQ(TGeradorTX2NFe::hashCSRT("a", "bc"), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
}

}  // namespace
