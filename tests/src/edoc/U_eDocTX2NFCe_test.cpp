// The coupon text built from fixture rows, compared with texts written by hand: an NFC-e with a
// named customer, two items, a card and a cash payment; the anonymous consumer, the NF-e of a
// coupon in layout 3.10, the intermediary, the card brands and the payment-code stop.

#include "src/edoc/U_eDocTX2NFCe.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "src/edoc/U_eDocTX2.h"
#include "tests/support/ErpDb.h"

namespace {

// Builds the text of coupon 42 from seeded point-of-sale rows and compares it, whole or in
// fragments, with text written by hand. The fixture opens two connections, and the generator gets
// its versions, printing form, environment and log callback through a context object. Most tests
// change a few rows, run the build and look for lines that must appear or vanish. Others cover the
// stops: a payment code that is not yet valid, which is logged before the abort, and a missing
// connection, which raises an error. The card brand lookup is tested without the fixture.
const std::string kChave = "35260112345678000199650010000000421000000421";

class TX2NFCe : public ::testing::Test {
protected:
    // As members are destroyed in reverse, both TDatabase objects go before the sessions whose raw
    // pointers they hold, and erp goes last.
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session, sessionPdv;
    TDatabase db, pdv;
    std::vector<std::pair<std::string, TColor>> log;

    void SetUp() override {
        erp.Insert("KODRU_PDV.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"VERSAO_XML_NFCE", "4.00"}, {"VERSAO_XML", "4.00"},
                                            {"IDENTIFICACAO_AMBIENTE_NFCE", 2}, {"CNPJ_RESP_TECNICO", "11222333000144"},
                                            {"NOME_RESP_TECNICO", "Suporte"}, {"EMAIL_RESP_TECNICO", "sup@sh.com.br"},
                                            {"FONE_RESP_TECNICO", "1133334444"}});
        // The row is left untidy so that the clean-up shows: punctuation is dropped from the CNPJ
        // and the state registration, and the address is trimmed. The phone (11) 3333-4444 becomes
        // 01133334444, with a leading zero. With no house number, the issuer gets SN while the
        // recipient gets S/N.
        erp.Insert("KODRU_PDV.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"CGC", "12.345.678/0001-99"},
                                         {"RAZAO_SOCIAL", "FRIGORIFICO VELMORRA"}, {"NOME_FANTASIA", "VELMORRA"},
                                         {"ENDERECO", " RUA DO GADO "}, {"BAIRRO", "CENTRO"}, {"CEP", "01001-000"},
                                         {"TELEFONE", "(11) 3333-4444"}, {"INSCRICAO_ESTADUAL", "111.222.333"},
                                         {"REGIME_TRIBUTARIO", 3}});
        // The city is reached through the postal code: 01001-000 leads to city 1 for the issuer,
        // and 13500-000 to city 2 for the customer. Removing one of these rows would leave that
        // address without its city.
        erp.Insert("KODRU_PDV.CEP", {{"CEP", "01001-000"}, {"CODIGO_CIDADE", 1}});
        erp.Insert("KODRU_PDV.CEP", {{"CEP", "13500-000"}, {"CODIGO_CIDADE", 2}});
        erp.Insert("KODRU_PDV.CIDADE", {{"CODIGO_CIDADE", 1}, {"NOME", "SAO PAULO "}, {"UF", "SP"}, {"CODIGO_IBGE", "3550308"}});
        erp.Insert("KODRU_PDV.CIDADE", {{"CODIGO_CIDADE", 2}, {"NOME", "RIO CLARO"}, {"UF", "SP"}, {"CODIGO_IBGE", "3543907"}});
        erp.Insert("KODRU_PDV.CLIENTE", {{"CODIGO_CLIENTE", 7}, {"RAZAO_SOCIAL", "JOSE DA SILVA"}, {"TIPO_PESSOA", "F"},
                                         {"ENDERECO", "AV BRASIL"}, {"BAIRRO", "JARDIM"}, {"CEP", "13500-000"}});
        erp.Insert("KODRU_PDV.MODELO_DOCUMENTO_EFD", {{"ID_MODELO_DOCUMENTO_EFD", 65}, {"CODIGO", "65"}});
        erp.Insert("KODRU_PDV.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 3}, {"UTILIZA_INTERMEDIADOR", 1},
                                                  {"CNPJ_INTERMEDIADOR", "99888777000166"},
                                                  {"IDENTIFICACAO_PERFIL", "loja-velmorra"}});
        erp.Insert("KODRU_PDV.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", "5102"}, {"DESCRICAO", "VENDA"}});
        erp.Insert("KODRU_PDV.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", "5405"}, {"DESCRICAO", "VENDA ST"}});
        erp.Insert("KODRU_PDV.CLASSIFICACAO_FISCAL", {{"SEQUENCIAL_CLASSIFICACAO", 1}, {"NCM", "0201.30.00"}});
        // Short codes are padded on the left after the dots are removed: NCM 4402.90 becomes
        // 00440290 and CEST 1.234 becomes 0001234. The first classification has no CEST, so its
        // item has no such line.
        erp.Insert("KODRU_PDV.CLASSIFICACAO_FISCAL", {{"SEQUENCIAL_CLASSIFICACAO", 2}, {"NCM", "4402.90"}, {"CEST", "1.234"}});
        erp.Insert("KODRU_PDV.PRODUTO", {{"CODIGO_PRODUTO", "P1"}, {"DESCRICAO", "PICANHA"}, {"UNIDADE", "KG"},
                                         {"SEQUENCIAL_CLASSIFICACAO", 1}});
        erp.Insert("KODRU_PDV.PRODUTO", {{"CODIGO_PRODUTO", "P2"}, {"DESCRICAO", "CARVAO"}, {"UNIDADE", "UN"},
                                         {"SEQUENCIAL_CLASSIFICACAO", 2}});
        // One coupon carries two numberings: 42 with series 1 for the NFC-e, and 900 with series 2
        // for the NF-e. The shipping type and TIPO_NOTA decide which pair the text uses.
        erp.Insert("KODRU_PDV.CUPOM",
                   {{"ID_CUPOM", 42}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_PDV", 1}, {"NUMERO_CUPOM", 42}, {"SERIE", "1"},
                    {"NUMERO_DOCUMENTO", 900}, {"SERIE_NFE", "2"}, {"TIPO_NOTA", "NFCE"}, {"ID_MODELO_DOCUMENTO_EFD", 65},
                    {"SEQUENCIAL_CATEGORIA_PEDIDO", 3}, {"SITUACAO", "D"}, {"CHAVE_ACESSO", kChave},
                    {"SENHA_CHAVE_ACESSO", "00000042"}, {"TIPO_EMISSAO_NFCE", 1},
                    {"DATA_EMISSAO", EncodeDate(2026, 1, 5) + EncodeTime(8, 30, 0, 0)}, {"CODIGO_CLIENTE", 7},
                    {"CPF", "12345678909"}, {"EMAIL", "jose@mail.com"}, {"OBSERVACOES", "Volte sempre"},
                    {"VALOR_TROCO", 5.0}});
        // The two discounts of 1.00 are added into VDESC_I17=2.00. The approximate tax is 0, so
        // the item's tax line takes VALOR_TOTAL_TRIBUTOS, 20.15, which is 18.00 + 1.65 + 0.50.
        erp.Insert("KODRU_PDV.CUPOM_ITEM",
                   {{"ID_CUPOM", 42}, {"SEQUENCIAL_INS", 10}, {"CODIGO_PRODUTO", "P1"}, {"CODIGO_BARRA", "7891000000001"},
                    {"CODIGO_NATUREZA_OPERACAO", "5102"}, {"QUANTIDADE", 2.5}, {"VALOR_UNITARIO", 40.0},
                    {"VALOR_TOTAL", 100.0}, {"VALOR_DESCONTO", 1.0}, {"VALOR_DESCONTO_VENDA", 1.0}, {"ORIGEM", 0},
                    {"ICMS_CST", "000"}, {"ICMS_MODALIDADE", 3}, {"ICMS_BASE_CALCULO", 100.0}, {"ICMS_ALIQUOTA", 18.0},
                    {"ICMS_VALOR", 18.0}, {"PIS_CST", "01"}, {"PIS_BASE_CALCULO", 100.0}, {"PIS_ALIQUOTA", 1.65},
                    {"PIS_VALOR", 1.65}, {"COFINS_CST", "03"}, {"COFINS_VALOR", 0.5}, {"VALOR_TRIBUTOS_APROXIMADO", 0.0},
                    {"VALOR_TOTAL_TRIBUTOS", 20.15}});
        // This item has no bar code and no discount, so those lines must be absent. Its
        // approximate tax of 4.20 is used as it stands, giving a coupon total of 20.15 + 4.20 =
        // 24.35.
        erp.Insert("KODRU_PDV.CUPOM_ITEM",
                   {{"ID_CUPOM", 42}, {"SEQUENCIAL_INS", 20}, {"CODIGO_PRODUTO", "P2"}, {"CODIGO_NATUREZA_OPERACAO", "5405"},
                    {"QUANTIDADE", 1.0}, {"VALOR_UNITARIO", 30.0}, {"VALOR_TOTAL", 30.0}, {"ORIGEM", 9},
                    {"ICMS_CST", "060"}, {"PIS_CST", "06"}, {"COFINS_CST", "06"}, {"VALOR_TRIBUTOS_APROXIMADO", 4.2}});
        erp.Insert("KODRU_PDV.FORMA_PAGAMENTO", {{"CODIGO_FORMA_PAGAMENTO", 1}, {"DESCRICAO", "DINHEIRO"},
                                                 {"CODIGO_FORMA_PGTO_SEFAZ", "01"}, {"TIPO_PAGAMENTO", 1}});
        erp.Insert("KODRU_PDV.FORMA_PAGAMENTO", {{"CODIGO_FORMA_PAGAMENTO", 3}, {"DESCRICAO", "CARTAO CREDITO"},
                                                 {"CODIGO_FORMA_PGTO_SEFAZ", "03"}, {"TIPO_PAGAMENTO", 3}});
        erp.Insert("KODRU_PDV.CARTAO_OPERADORA", {{"ID_CARTAO_OPERADORA", 5}, {"DESCRICAO", "Alelo Refeicao"},
                                                  {"CPF_CNPJ", "04740876000125"}});
        // The payments are 80.00 by card and 48.00 in cash, which together equal the coupon's net
        // value of 128.00. Changing an item value means changing these too, or the example stops
        // adding up.
        erp.Insert("KODRU_PDV.CUPOM_RECEBIMENTO", {{"ID_CUPOM_RECEBIMENTO", 1}, {"ID_CUPOM", 42}, {"CODIGO_FORMA_PAGAMENTO", 3},
                                                   {"VALOR", 80.0}, {"ORIGEM", "T"}, {"ID_CARTAO_OPERADORA", 5},
                                                   {"PROTOCOLO_AUTORIZACAO", "A1B2"}});
        // Ties the card payment to an electronic transfer operation; that payment is expected with
        // TPINTEGRA_YA04A=1, and the cash payment has no such line.
        erp.Insert("KODRU_PDV.TEF_OPERACAO", {{"ID_CUPOM_RECEBIMENTO", 1}, {"TIPO", "CRT"}});
        erp.Insert("KODRU_PDV.CUPOM_RECEBIMENTO", {{"ID_CUPOM_RECEBIMENTO", 2}, {"ID_CUPOM", 42}, {"CODIGO_FORMA_PAGAMENTO", 1},
                                                   {"VALOR", 48.0}, {"ORIGEM", "M"}});
        // Three versions of the same note share a start date before the coupon's issue date, so
        // their rules are in force by default. Tests switch off version 1.00 alone by moving its
        // date to 2099.
        for (double v : {1.00, 1.10, 1.20})
            erp.Insert("KODRU_PDV.NOTA_TECNICA_VIGENCIA", {{"CODIGO_NOTA_TECNICA", "2020.006"}, {"VERSAO", v},
                                                           {"MODELO_DOCUMENTO", "65"}, {"AMBIENTE", "H"},
                                                           {"DATA_VIGENCIA", EncodeDate(2021, 4, 5)}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        sessionPdv = erp.ConnectPrepared(1);
        // The point-of-sale connection is registered under the name ConexaoPDV, apart from
        // Data_Base. The last test takes this registration away to show that the build depends on
        // it.
        pdv.SetDatabaseName(ConexaoPDV);
        pdv.SetHandle(sessionPdv.get());
    }

    // Creates a generator from the two settings that vary between tests, the NF-e layout version
    // and the printing form. The log callback captures the fixture by pointer, so the generator
    // must not outlive the test.
    TGeradorTX2NFCe Gerador(const std::string& versaoNFe = "4.00", const std::string& forma = "E") {
        TContextoTX2NFCe c;
        c.parametros = {"4.00", versaoNFe, forma, "EPSON-CX1"};
        c.ambiente = "Homologação";
        c.log = [this](const std::string& t, TColor cor) { log.emplace_back(t, cor); };
        return TGeradorTX2NFCe(c);
    }
    // Builds coupon 42 and returns its text, checking on the way that the key was copied to the
    // object. EXPECT is needed here because the ASSERT macros return without a value and do not
    // compile in a function that returns a string.
    std::string Texto(TTipoEnvioNFCe tipo = teNFCE, const std::string& versaoNFe = "4.00", const std::string& forma = "E") {
        TNFCe c;
        c.id_NFCe = 42;
        c.TipoEnvio = tipo;
        Gerador(versaoNFe, forma).gerarTX2NFCe(c);
        EXPECT_EQ(c.chave_acesso, kChave);
        return textoTX2(c.NFCe);
    }
};

// Items are renumbered 1 and 2, whatever their stored sequences of 10 and 20. In the test
// environment the first item's description gives way to the fixed notice, while the second keeps
// CARVAO. The three-digit ICMS codes 000 and 060 lose their first digit.
const std::string kItens =
    "INCLUIRITEM\r\nNITEM_H02=1\r\nCEAN_I03=7891000000001\r\nCPROD_I02=P1\r\n"
    "XPROD_I04=NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL\r\nNCM_I05=02013000\r\n"
    "CFOP_I08=5102\r\nUCOM_I09=KG\r\nQCOM_I10=2.5000\r\nVUNCOM_I10A=40.00\r\nVPROD_I11=100.00\r\n"
    "CEANTRIB_I12=7891000000001\r\nUTRIB_I13=KG\r\nQTRIB_I14=2.5000\r\nVUNTRIB_I14A=40.00\r\n"
    "ORIG_N11=0\r\nCST_N12=00\r\nMODBC_N13=0\r\nVBC_N15=100.00\r\nPICMS_N16=18.00\r\nVICMS_N17=18.00\r\n"
    "CST_Q06=01\r\nVBC_Q07=100.00\r\nPPIS_Q08=1.6500\r\nVPIS_Q09=1.65\r\n"
    "CST_S06=03\r\nVCOFINS_S11=0.50\r\nQBCPROD_S09=2.50\r\nVALIQPROD_S10=0.5000\r\n"
    "VDESC_I17=2.00\r\nINDTOT_I17B=1\r\nVTOTTRIB_M02=20.15\r\nSALVARITEM\r\n"
    "INCLUIRITEM\r\nNITEM_H02=2\r\nCPROD_I02=P2\r\nXPROD_I04=CARVAO\r\nNCM_I05=00440290\r\nCEST_I05C=0001234\r\n"
    "CFOP_I08=5405\r\nUCOM_I09=UN\r\nQCOM_I10=1.0000\r\nVUNCOM_I10A=30.00\r\nVPROD_I11=30.00\r\n"
    "UTRIB_I13=UN\r\nQTRIB_I14=1.0000\r\nVUNTRIB_I14A=30.00\r\nORIG_N11=0\r\nCST_N12=60\r\n"
    "CST_Q06=06\r\nCST_S06=06\r\nINDTOT_I17B=1\r\nVTOTTRIB_M02=4.20\r\nSALVARITEM\r\n";

// The exact comparison also pins the order of the sections: header, issuer, recipient, totals,
// items, payments, intermediary, printer and e-mail.
TEST_F(TX2NFCe, GoldenTextOfAnNFCeWithANamedCustomerTwoItemsAndTwoPayments) {
    // The totals follow from the items: products 100.00 + 30.00 = 130.00, less the discount of
    // 2.00, give VNF_W16=128.00. The cash line shows 53.00 and not the stored 48.00, because the
    // change of 5.00 is added to it and then stated in VTROCO_YA09. The customer's name is
    // replaced by the test environment notice, although the address stays real data from the row.
    const std::string esperado =
        "INCLUIR\r\n"
        "ID_A03=NFCE" + kChave + "\r\nVERSAO_A02=4.00\r\nCUF_B02=35\r\nCNF_B03=00000042\r\nNATOP_B04=5102 VENDA\r\n"
        "MOD_B06=65\r\nSERIE_B07=1\r\nNNF_B08=42\r\nDHEMI_B09=2026-01-05T08:30:00-03:00\r\nTPNF_B11=1\r\n"
        "IDDEST_B11A=1\r\nCMUNFG_B12=3550308\r\nTPIMP_B21=4\r\nTPEMIS_B22=1\r\nCDV_B23=1\r\nTPAMB_B24=2\r\n"
        "FINNFE_B25=1\r\nINDFINAL_B25A=1\r\nINDPRES_B25B=1\r\nINDINTERMED_B25C=1\r\nPROCEMI_B26=0\r\nVERPROC_B27=0\r\n"
        "CNPJ_C02=12345678000199\r\nXNOME_C03=FRIGORIFICO VELMORRA\r\nXFANT_C04=VELMORRA\r\nXLGR_C06=RUA DO GADO\r\n"
        "NRO_C07=SN\r\nXBAIRRO_C09=CENTRO\r\nCMUN_C10=3550308\r\nXMUN_C11=SAO PAULO\r\nUF_C12=SP\r\nCEP_C13=01001000\r\n"
        "CPAIS_C14=1058\r\nXPAIS_C15=BRASIL\r\nFONE_C16=01133334444\r\nIE_C17=111222333\r\nCRT_C21=3\r\n"
        "CPF_E03=12345678909\r\nXNOME_E04=NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL\r\n"
        "XLGR_E06=AV BRASIL\r\nNRO_E07=S/N\r\nXBAIRRO_E09=JARDIM\r\nCMUN_E10=3543907\r\nXMUN_E11=Rio Claro\r\n"
        "UF_E12=SP\r\nCEP_E13=13500000\r\nCPAIS_E14=1058\r\nXPAIS_E15=BRASIL\r\nINDIEDEST_E16A=9\r\n"
        "INFCPL_Z03=Volte sempre\r\nVICMSDESON_W04A=0.00\r\nVFCP_W04H=0.00\r\n"
        "CNPJ_ZD02=11222333000144\r\nXCONTATO_ZD04=Suporte\r\nEMAIL_ZD05=sup@sh.com.br\r\nFONE_ZD06=1133334444\r\n"
        "VBC_W03=100.00\r\nVICMS_W04=18.00\r\nVBCST_W05=0.00\r\nVST_W06=0.00\r\nVFCPST_W06A=0.00\r\n"
        "VFCPSTRET_W06B=0.00\r\nVFCP_W04H=0.00\r\nVIPIDEVOL_W12A=0.00\r\nVPROD_W07=130.00\r\nVII_W11=0.00\r\n"
        "VIPI_W12=0.00\r\nVPIS_W13=1.65\r\nVCOFINS_W14=0.50\r\nVOUTRO_W15=0.00\r\nVDESC_W10=2.00\r\nVNF_W16=128.00\r\n"
        "VTOTTRIB_W16A=24.35\r\nVICMSDESON_W04A=0.00\r\nVFRETE_W08=0.00\r\nVSEG_W09=0.00\r\nMODFRETE_X02=9\r\n" +
        kItens +
        "INCLUIRPARTE=YA\r\nTPAG_YA02=03\r\nXPAG_YA02A=CARTAO CREDITO\r\nVPAG_YA03=80.00\r\nTPINTEGRA_YA04A=1\r\n"
        "CNPJ_YA05=99888777000166\r\nTBAND_YA06=06\r\nCAUT_YA07=A1B2\r\nSALVARPARTE=YA\r\n"
        "INCLUIRPARTE=YA\r\nTPAG_YA02=01\r\nXPAG_YA02A=DINHEIRO\r\nVPAG_YA03=53.00\r\nCNPJ_YA05=99888777000166\r\n"
        "VTROCO_YA09=5.00\r\nSALVARPARTE=YA\r\n"
        "INCLUIRPARTE=YB\r\nCNPJ_YB02=99888777000166\r\nIDCADINTTRAN_YB03=loja-velmorra\r\nSALVARPARTE=YB\r\n"
        "Impressora=EPSON-CX1\r\n"
        "EmailDestinatario=jose@mail.com\r\nAssunto= Você recebeu uma NFC-e!\r\n"
        "Texto=Segue em anexo o XML e o PDF da NFC-e\r\nAnexaPDF=1\r\nSALVAR\r\n";
    EXPECT_EQ(Texto(), esperado);
}

TEST_F(TX2NFCe, AnAnonymousConsumerHasNoRecipientLines) {
    // A CPF made of zeros marks the anonymous consumer. The coupon still points to customer 7, so
    // this also proves that the customer's name and address are not taken from there, and a blank
    // e-mail drops the mail lines.
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET CPF = '00000000000', EMAIL = ' '");
    // Printing form L takes the place of E, and with it the printer line goes away.
    const std::string t = Texto(teNFCE, "4.00", "L");
    for (const char* campo : {"CPF_E03", "CNPJ_E02", "XNOME_E04", "XLGR_E06", "NRO_E07", "CMUN_E10", "CPAIS_E14",
                              "FONE_E16", "ISUF_E18", "Impressora=", "EmailDestinatario"})
        EXPECT_EQ(t.find(campo), std::string::npos) << campo;
    // The indicator 9 stays even when the rest of the recipient is left out.
    EXPECT_NE(t.find("INDIEDEST_E16A=9\r\n"), std::string::npos);
}

TEST_F(TX2NFCe, TheNFeOfACouponInLayout310EndsWithTheChangeAndHasNoPayments) {
    // The NF-e path needs three things in agreement: the note type in the coupon, the layout in
    // the parameters table and the shipping type with the version passed to Texto.
    erp.Exec("UPDATE KODRU_PDV.CUPOM SET TIPO_NOTA = 'NFE'");
    erp.Exec("UPDATE KODRU_PDV.PARAMETROS SET VERSAO_XML = '3.10'");
    const std::string t = Texto(TeNFE, "3.10");
    EXPECT_NE(t.find("ID_A03=NFE" + kChave + "\r\nVERSAO_A02=3.10\r\n"), std::string::npos);
    for (const char* linha : {"SERIE_B07=2\r\n", "NNF_B08=900\r\n", "INDPAG_B05=0\r\n", "TPIMP_B21=1\r\n",
                              "CENQ_O06=999\r\n", "Assunto= Você recebeu uma NF-e!\r\n"})
        EXPECT_NE(t.find(linha), std::string::npos) << linha;
    // INCLUIRPARTE covers both the payment and the intermediary blocks. The printer line is absent
    // although the printing form is still E, since an NF-e is being sent.
    for (const char* campo : {"INCLUIRPARTE", "VFCPST_W06A", "Impressora="}) EXPECT_EQ(t.find(campo), std::string::npos) << campo;
    // The change has no payment block to sit in here, so it is written after SALVAR. Comparing the
    // tail of the text shows that nothing follows it.
    const std::string fim = "SALVAR\r\nVALORTROCO=5.00\r\n";
    EXPECT_EQ(t.substr(t.size() - fim.size()), fim);
}

TEST_F(TX2NFCe, BeforeTheIntermediaryNoteTheIndicatorLineGoesAndCardsNameTheirOperator) {
    // Versions 1.10 and 1.20 remain in force, so what changes below depends on version 1.00.
    erp.Exec("UPDATE KODRU_PDV.NOTA_TECNICA_VIGENCIA SET DATA_VIGENCIA = TO_DATE('01/01/2099', 'DD/MM/YYYY') "
             "WHERE VERSAO = 1");
    TNFCe c;
    c.id_NFCe = 42;
    Gerador().gerarTX2NFCe(c);
    std::string v;
    EXPECT_FALSE(valorLinhaTX2(c.NFCe, "indIntermed_B25c", v));
    const std::string s = textoTX2(c.NFCe);
    // With the intermediary's rule off, CNPJ_YA05 holds the card operator's 04740876000125 where
    // the full text has the intermediary's 99888777000166. The brand stays 06, as it comes from
    // the operator's name.
    EXPECT_NE(s.find("CNPJ_YA05=04740876000125\r\nTBAND_YA06=06\r\n"), std::string::npos);
    EXPECT_EQ(s.find("INCLUIRPARTE=YB"), std::string::npos);
}

TEST_F(TX2NFCe, PaymentCodes16To19StopTheBuildBeforeTheirValidity) {
    // The coupon's card payment uses method 3, so giving that method code 17 is enough to reach
    // the check.
    erp.Exec("UPDATE KODRU_PDV.FORMA_PAGAMENTO SET CODIGO_FORMA_PGTO_SEFAZ = '17' WHERE CODIGO_FORMA_PAGAMENTO = 3");
    // The time of day is set because the message prints the start as date and time, 01/01/2099
    // 10:00:00.
    erp.Exec("UPDATE KODRU_PDV.NOTA_TECNICA_VIGENCIA SET DATA_VIGENCIA = TO_DATE('01/01/2099 10:00', 'DD/MM/YYYY HH24:MI') "
             "WHERE VERSAO = 1");
    TNFCe c;
    c.id_NFCe = 42;
    EXPECT_THROW(Gerador().gerarTX2NFCe(c), EAbort);
    // The explanation travels through the log callback, not through the exception. Requiring
    // exactly one entry first also keeps log[0] from reading an empty vector.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, "Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir do dia "
                            "01/01/2099 10:00:00 para o ambiente de H.");
    EXPECT_EQ(log[0].second, clRed);
}

// Pattern order matters: HIPERCARD contains HIPER, so it must be tried first to give 07 and not
// 17. Matching ignores case, as Visa Electron and ALELO show, but keeps word order: American
// Express gives 03, while EXPRESS AMERICAN falls to 99 along with unknown and empty names.
TEST(TX2NFCeBandeira, TheFirstPatternFoundWins) {
    const std::pair<const char*, const char*> casos[] = {
        {"Visa Electron", "01"}, {"MASTERCARD", "02"}, {"American Express", "03"}, {"EXPRESS AMERICAN", "99"},
        {"Diners Club", "05"}, {"ALELO", "06"}, {"HIPERCARD", "07"}, {"HIPER", "17"}, {"Banes Card", "11"},
        {"TICKET", "27"}, {"GETNET", "99"}, {"", "99"}};
    for (const auto& [nome, codigo] : casos) EXPECT_EQ(TGeradorTX2NFCe::bandeiraCartao(nome), codigo) << nome;
}

TEST_F(TX2NFCe, WithoutThePointOfSaleConnectionTheBuildSaysSo) {
    // Clearing the handle and changing the name leaves nothing registered as ConexaoPDV, while
    // Data_Base stays connected. The build must report this by name and not fall back to the other
    // connection.
    pdv.SetHandle(nullptr);
    pdv.SetDatabaseName("OUTRA");
    TNFCe c;
    c.id_NFCe = 42;
    try {
        Gerador().gerarTX2NFCe(c);
        // Reached when no exception comes; it records the failure and leaves the test, so a build
        // that quietly succeeds cannot pass.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "A conexão do ponto de venda não está disponível.");
    }
}

}  // namespace
