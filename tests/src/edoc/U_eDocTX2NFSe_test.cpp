// The NFS-e RPS from fixture rows: the standard layout with its print data, printer and e-mail
// lines, and the Birigui layout with its invoice and service blocks.

#include "src/edoc/U_eDocTX2NFSe.h"

#include <gtest/gtest.h>

#include "erpdb/packages/Packages.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_eDocTX2.h"
#include "tests/support/ErpDb.h"

namespace {

// Seeds a database with two companies, one in Sao Paulo and one in Birigui, and a two-line service
// note for each. Gera runs the generator on one note, checks that the text left in the note object
// is also the text stored in ARQUIVO_TX2, and returns it for comparison. Only the Birigui note
// gets receivable titles, so the two layouts are seen with and without installments. SetUp must
// finish before Gera is called, because the generator is handed a city and a printer but no
// connection.
class TX2NFSe : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: db first, then session, then erp. db holds the raw
    // pointer taken from session, so moving session below db would leave that pointer dangling
    // during teardown.
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;

    void SetUp() override {
        erp.Insert("KODRU_FIN.CIDADE", {{"ID_CIDADE", 1}, {"DESCRICAO", "SAO PAULO"}, {"CODIGO_MUNICIPIO_IBGE", 3550308}});
        erp.Insert("KODRU_FIN.CIDADE", {{"ID_CIDADE", 2}, {"DESCRICAO", "BIRIGUI"}, {"CODIGO_MUNICIPIO_IBGE", 3506508}});
        // The company's city is reachable by name and also by postal code: CEP leads to
        // CODIGO_CIDADE, which leads to the IBGE code that both layouts print.
        erp.Insert("KODRU_FIN.CEP", {{"CEP", "01001-000"}, {"CODIGO_CIDADE", 1}});
        erp.Insert("KODRU_FIN.CEP", {{"CEP", "16200-000"}, {"CODIGO_CIDADE", 2}});
        Empresa(1, "SAO PAULO", "01001-000");
        Empresa(2, "BIRIGUI", "16200-000");
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"IDENTIFICACAO_AMBIENTE_NFE", 1}});
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 2}, {"IDENTIFICACAO_AMBIENTE_NFE", 2}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 70}, {"NOME", "ACOUGUE BOM"}, {"INSCRICAO_MUNICIPAL", "7788"}});
        // Two FA addresses and one CO address for the same entity. The expected e-mail line joins
        // the two FA ones with a semicolon and leaves the CO one out.
        erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 1}, {"ID_ENTIDADE", 70}, {"TIPO_MAIL", "FA"}, {"EMAIL", "a@acougue.com"}});
        erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 2}, {"ID_ENTIDADE", 70}, {"TIPO_MAIL", "FA"}, {"EMAIL", "b@acougue.com"}});
        erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 3}, {"ID_ENTIDADE", 70}, {"TIPO_MAIL", "CO"}, {"EMAIL", "c@acougue.com"}});
        // Arguments are note id, company and outgoing note number. The last one doubles as the
        // document number, so the text shows 120 as the RPS number but 20 as IDINTEGRACAO.
        Nota(20, 1, 120);
        Nota(21, 2, 121);
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 5}, {"ENDERECO", "RUA DO CLIENTE 1"}});
        // Two titles of 75.5 for outgoing note 121, due on day 10 of months 3 and 4 (2 + t).
        // Together they make the 151 expected as ValorTotalLiquido. Note 120 gets none.
        for (int t = 1; t <= 2; ++t) {
            erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 900 + t}, {"NUMERO_TITULO", "121-" + std::to_string(t)},
                                                    {"CODIGO_CLIENTE", 5}, {"VALOR", 75.5},
                                                    {"DATA_VENCIMENTO", EncodeDate(2026, 2 + t, 10)}});
            erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 900 + t}, {"SEQUENCIAL_NOTA_SAIDA", 121}});
        }
        session = erp.ConnectPrepared(1);
        // The database name and session handle are set here, before a test body runs, since Gera
        // passes neither of them on.
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }
    void Empresa(int codigo, const char* cidade, const char* cep) {
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", codigo}, {"RAZAO_SOCIAL", "FRIGORIFICO VELMORRA"}, {"CIDADE", cidade},
                                         {"CEP", cep}, {"INSCRICAO_MUNICIPAL", "123456"}, {"EMAIL_FINANCEIRO", "fin@velmorra.com"}});
    }
    // One service note with two service lines.
    void Nota(int id, int empresa, int saida) {
        erp.Insert("KODRU_NFE.NOTA_FISCAL",
                   {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", empresa}, {"SITUACAO", "D"}, {"NUMERO_DOCUMENTO", saida},
                    {"SERIE", "1"}, {"DATA_EMISSAO", EncodeDate(2026, 1, 5)}, {"SEQUENCIAL_NOTA", saida},
                    {"ID_ENTIDADE_DEST", 70}, {"NOME_DEST", "ACOUGUE BOM"}, {"LOGRADOURO_DEST", "RUA A"}, {"NUMERO_DEST", "10"},
                    {"MUNICIPIO_DEST", "SAO PAULO"}, {"CODIGO_MUNICIPIO_DEST", 3550308}, {"UF_DEST", "SP"},
                    {"PAIS_DEST", "BRASIL"}, {"CEP_DEST", "01002000"}, {"BAIRRO_DEST", "CENTRO"},
                    {"CNPJ_CPF_DEST", "98765432000155"}, {"TIPO_DEST", "J"}});
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", saida}, {"CODIGO_EMPRESA", empresa}, {"NOTA_SAIDA", saida},
                                            {"ID_NOTA_FISCAL", id}, {"CODIGO_ATIVIDADE_SERVICO", "1401"},
                                            {"OBSERVACOES_CORPO", "Servico de desossa"}});
        for (int i = 1; i <= 2; ++i) {
            // Gives 201 and 202 for note 20, 211 and 212 for note 21. The same number keys the
            // item and its service row, and links the two through ID_ITEM_NOTA.
            const int item = id * 10 + i;
            // Line totals are 100 and 200, so the tax base is 300: PIS at 0.65 percent gives 1,95
            // and COFINS at 3 percent gives 9.
            erp.Insert("KODRU_NFE.ITEM_NOTA", {{"ID_ITEM_NOTA", item}, {"ID_NOTA_FISCAL", id}, {"NUMERO_ITEM", i},
                                               {"DESCRICAO", i == 1 ? "DESOSSA" : "EMBALAGEM"}, {"QUANTIDADE", 2.0},
                                               {"VALOR_UNITARIO", 50.0 * i}, {"VALOR_TOTAL", 100.0 * i},
                                               {"BASE_CALCULO_PIS", 100.0 * i}, {"ALIQUOTA_PERCENTUAL_PIS", 0.65},
                                               {"BASE_CALCULO_COFINS", 100.0 * i}, {"ALIQUOTA_PERCENTUAL_COFINS", 3.0}});
            // CSLL and IRRF hold percentages, not amounts: 1 percent of 300 is the expected 3, and
            // 1.5 percent is 4,5. The ISS rate differs by line, 3 and then 4, which tells the
            // lines apart in the text.
            erp.Insert("KODRU_MAT.ITEM_NOTA_SERVICO", {{"SEQUENCIAL_ITEM_NOTA_SERVICO", item}, {"SEQUENCIAL_NOTA_SAIDA", saida},
                                                       {"ID_ITEM_NOTA", item}, {"VALOR_UNITARIO", 50.0 * i},
                                                       {"CODIGO_NATUREZA_OPERACAO", 5933}, {"ALIQUOTA_ISSQN_NFE", 2.0 + i},
                                                       {"CSLL", 1.0}, {"IRRF", 1.5}, {"INSS", 0.0}});
        }
    }
    // Uses EXPECT rather than ASSERT because a fatal assertion needs a function returning void. A
    // mismatch with the stored text is therefore reported and the caller's own comparison still
    // runs.
    std::string Gera(int id, const std::string& cidade, const std::string& impressora) {
        TNFe nota;
        nota.id_nota = id;
        TGeradorTX2NFSe({cidade, impressora}).gerarNFSe(nota);
        EXPECT_EQ(erp.Value("SELECT ARQUIVO_TX2 FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " + std::to_string(id)).AsString(),
                  textoTX2(nota.NFe));
        return textoTX2(nota.NFe);
    }
};

// Amounts come as the dataset renders them as text (decimal comma).
TEST_F(TX2NFSe, StandardRpsWithoutTitlesCarriesTheObservationsPrinterAndEmails) {
    // The standard layout has one service block for both lines: the quantity is the sum, 2 + 2 =
    // 4, while description, unit price 100 and ISS rate 4 are those of the second line. Having no
    // titles, the print data holds just the observation. The e-mail lines stand before SALVARRPS.
    EXPECT_EQ(Gera(20, "SAO PAULO", "HP-FISCAL"),
              "INCLUIRRPS\r\nNUMERORPS=120\r\nSERIERPS=1\r\nDATAEMISSAO=05/01/2026\r\nTIPOTRIBUTACAO=6\r\n"
              "CODIGOCIDADEPRESTACAO=3550308\r\nRAZAOSOCIALTOMADOR=ACOUGUE BOM\r\nENDERECOTOMADOR=RUA A\r\nNUMEROTOMADOR=10\r\n"
              "DESCRICAOCIDADETOMADOR=SAO PAULO\r\nCODIGOCIDADETOMADOR=3550308\r\nUFTOMADOR=SP\r\nPAISTOMADOR=BRASIL\r\n"
              "CEPTOMADOR=01002000\r\nBAIRROTOMADOR=CENTRO\r\nCPFCNPJTOMADOR=98765432000155\r\n"
              "INSCRICAOMUNICIPALPRESTADOR=123456\r\nRAZAOSOCIALPRESTADOR=FRIGORIFICO VELMORRA\r\n"
              "CODIGOTRIBUTACAOMUNICIPIO=1401\r\nINSCRICAOMUNICIPALTOMADOR=7788\r\nVALORPIS=1,95\r\nVALORCOFINS=9\r\n"
              "VALORCSLL=3\r\nVALORIR=4,5\r\nVALORINSS=0\r\nQUANTIDADESERVICOS=4\r\nDISCRIMINACAOSERVICO=EMBALAGEM\r\n"
              "VALORUNITARIOSERVICO=100\r\nALIQUOTAISS=4\r\nISSRETIDO=2\r\nIDINTEGRACAO=20\r\n"
              "DADOSIMPRESSAO=|Observacao=Servico de desossa\r\nIMPRESSORA=HP-FISCAL\r\n"
              "EmailDestinatario=a@acougue.com;b@acougue.com\r\nAssunto=NOTA FISCAL DE SERVICO ELETRONICA : 120\r\n"
              "Texto=Segue em anexo o XML e o PDF da Nota Fiscal de Serviço Eletrônica \r\nSALVARRPS\r\n");
    // The standard header names a padrao; the Birigui one, checked in the next test, has no such
    // line.
    EXPECT_EQ(TGeradorTX2NFSe::cabecalhoLoteNFSe("SAO PAULO"), "formato=tx2\r\npadrao=TecnoNFSe\r\nnomecidade=SAO PAULO\r\n");
}

// The order of blocks is part of the expectation: SALVARRPS comes before the invoice, service and
// e-mail blocks, whereas the standard layout keeps its e-mail lines inside the RPS.
TEST_F(TX2NFSe, BiriguiRpsClosesBeforeItsInstallmentsServicesAndEmails) {
    // With two titles the print data takes the number of the last one, 121-2, the sum 151 and the
    // word Parcelado instead of a due date. Services are written line by line, with rates 3 and 4.
    // CODIGOCIDADE is the company's city, not the customer's. The empty printer name gives no
    // IMPRESSORA line.
    EXPECT_EQ(Gera(21, "BIRIGUI", ""),
              "INCLUIRRPS\r\nNUMERORT=121\r\nCODIGOSERIERT=1\r\nDATAEMISSAORT=05/01/2026\r\nNUMERONFD=0\r\n"
              "CODSERIEDOCUMENTO=1\r\nCODNATUREZAOPERACAO=5933\r\nCODIGOCIDADE=3506508\r\nINSCRICAOMUNICIPALEMISSOR=555555\r\n"
              "DATAEMISSAO=05/01/2026\r\nRAZAOTOMADOR=ACOUGUE BOM\r\nNOMEFANTASIATOMADOR=ACOUGUE BOM\r\nENDERECOTOMADOR=RUA A\r\n"
              "NUMEROENDERECOTOMADOR=10\r\nCIDADETOMADOR=SAO PAULO\r\nESTADOTOMADOR=SP\r\nPAISTOMADOR=BRASIL\r\n"
              "CEPTOMADOR=01002000\r\nBAIRROTOMADOR=CENTRO\r\nEMAILTOMADOR=fin@velmorra.com\r\nTPPESSOA=J\r\n"
              "CPFCNPJTOMADOR=98765432000155\r\nINSCRICAOMUNICIPALTOMADOR=7788\r\nOBSERVACAO=Servico de desossa\r\n"
              "PIS=1,95\r\nCOFINS=9\r\nCSLL=3\r\nIRRF=4,5\r\nINSS=0\r\nTOTALDEDUCOESCONSTRUCAO=0\r\nTRIBUTADONOMUNICIPIO=True\r\n"
              "DADOSIMPRESSAO=NumeroFatura=121-2|ValorTotalLiquido=151|DataVencimentoFatura=Parcelado|PrestacaoServ=xxxxx|"
              "ValorExtenso=cento e cinquenta e um reais|EndCobranca=RUA DO CLIENTE 1\r\nIDINTEGRACAO=21\r\nSALVARRPS\r\n"
              "INCLUIRFATURA\r\nNumFatura=121-1\r\nVencimentoFatura=10/03/2026\r\nValorFatura=75,5\r\nSALVARFATURA\r\n"
              "INCLUIRFATURA\r\nNumFatura=121-2\r\nVencimentoFatura=10/04/2026\r\nValorFatura=75,5\r\nSALVARFATURA\r\n"
              "INCLUIRSERVICO\r\nQUANTIDADE=2\r\nDESCRICAO=DESOSSA\r\nCODATIVIDADE=1401\r\nVALORUNITARIO=50\r\nALIQUOTA=3\r\n"
              "SALVARSERVICO\r\n"
              "INCLUIRSERVICO\r\nQUANTIDADE=2\r\nDESCRICAO=EMBALAGEM\r\nCODATIVIDADE=1401\r\nVALORUNITARIO=100\r\nALIQUOTA=4\r\n"
              "SALVARSERVICO\r\n"
              "EmailDestinatario=a@acougue.com;b@acougue.com\r\nAssunto=NOTA FISCAL DE SERVICO ELETRONICA : 121\r\n"
              "Texto=Segue em anexo o XML e o PDF da Nota Fiscal de Serviço Eletrônica \r\n");
    EXPECT_EQ(TGeradorTX2NFSe::cabecalhoLoteNFSe("BIRIGUI"), "formato=tx2\r\nnomecidade=BIRIGUI\r\n");
}

TEST_F(TX2NFSe, OneInstallmentGivesNoInvoiceBlock) {
    // Removes the link and leaves title 902 itself in place, so the generator must count
    // installments through the relation table.
    erp.Exec("DELETE FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 902");
    const std::string t = Gera(21, "BIRIGUI", "");
    EXPECT_EQ(t.find("INCLUIRFATURA"), std::string::npos);
    // With one title left, its own due date replaces Parcelado. The closing bar in the searched
    // text makes sure that nothing follows the value.
    EXPECT_NE(t.find("DataVencimentoFatura=10/03/2026|"), std::string::npos);
    EXPECT_NE(t.find("ValorExtenso=setenta e cinco reais e cinquenta centavos|"), std::string::npos);
}

// A plain TEST: the function takes just a number, so no database is set up.
TEST(Extenso, AmountsInWords) {
    // The cases sit where the wording changes: singular and plural, cem against cento, cents
    // without reais, and "de" after a round million but not after 1500000. "E" joins the last
    // group when it is a round hundred or below one hundred, as in 1200 and 2001, but not in
    // 1250.5. 101.1 has no exact binary form and must still give ten cents.
    const std::pair<double, const char*> casos[] = {
        {0.01, "um centavo"},
        {1, "um real"},
        {100, "cem reais"},
        {101.1, "cento e um reais e dez centavos"},
        {1200, "mil e duzentos reais"},
        {1250.5, "mil duzentos e cinquenta reais e cinquenta centavos"},
        {2001, "dois mil e um reais"},
        {1000000, "um milhão de reais"},
        {1500000, "um milhão e quinhentos mil reais"},
        {21345678.9, "vinte e um milhões trezentos e quarenta e cinco mil seiscentos e setenta e oito reais e noventa centavos"},
    };
    // The streamed value names the failing amount, since the cases share one assertion.
    for (const auto& [valor, texto] : casos) EXPECT_EQ(vs::erpdb::ValorPorExtenso(valor), texto) << valor;
}

}  // namespace
