// The MDF-e text from fixture rows against a text written by hand: the declared weight as stored,
// the issue time with the issuer state's offset, documents nested by unloading city, insurance
// with its endorsements.

#include "src/edoc/U_eDocTX2MDFe.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/data/DBTables.h"
#include "src/edoc/U_eDocTX2.h"
#include "tests/support/ErpDb.h"

namespace {

const std::string kChave = "35260112345678000199580010000000451000000457";

class TX2MDFe : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    void SetUp() override {
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "SP"}, {"FUSO_HORARIO", "-03:00"}});
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}});
        erp.Insert("KODRU_FIS.MDFE", {{"ID_MDFE", 45}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", kChave}});
        erp.Insert("KODRU_FIS.V_MDFE",
                   {{"ID_MDFE", 45}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", kChave}, {"CHAVE_ACESSO_DIGITO", 7},
                    {"EMITENTE_UF_CODIGO_IBGE", 35}, {"TIPO_AMBIENTE", 2}, {"TIPO_EMITENTE", 2}, {"TIPO_TRANSPORTADOR", "ETC"},
                    {"MODELO_CODIGO_DOCUMENTO", "58"}, {"SERIE", "1"}, {"NUMERO_MDFE", 45}, {"MODALIDADE_TRANSPORTE", 1},
                    {"DATA_EMISSAO", EncodeDateTime(2026, 1, 5, 14, 30, 0, 0)}, {"FORMA_EMISSAO", 1},
                    {"EMITENTE_CNPJ", "12345678000199"}, {"EMITENTE_UF", "SP"}, {"EMITENTE_MUNICIPIO_CODIGO", 3550308},
                    {"EMITENTE_CEP", "01310-100"}, {"TOTAL_QUANTIDADE_CTE", 1}, {"TOTAL_QUANTIDADE_NFE", 1},
                    {"TOTAL_QUANTIDADE_NF", 0}, {"TOTAL_VALOR_MERCADORIA_TRANSP", 15000.5},
                    {"TOTAL_UNIDADE_MEDIDA_CARGA", "01"}, {"TOTAL_PESO_BRUTO_CARGA", 1000.0}, {"TIPO_CARGA", "5"},
                    {"RNTRC", "1234567"}, {"VEICULO1_PLACA", "ABC1D23"}, {"VEICULO1_TARA", 8000},
                    {"VEICULO1_TIPO_RODADO", "03"}, {"VEICULO1_UF", "SP"}});
        erp.Insert("KODRU_FIS.MDFE_LOCAL_CARREGAMENTO", {{"ID_MDFE_LOCAL_CARREGAMENTO", 1}, {"ID_MDFE", 45},
                                                          {"MUNICIPIO_CODIGO", 3550308}, {"MUNICIPIO_NOME", "SAO PAULO"}});
        erp.Insert("KODRU_FIS.MDFE_UF_PERCURSO", {{"ID_MDFE_UF_PERCURSO", 2}, {"ID_MDFE", 45}, {"UF", "MG"}});
        erp.Insert("KODRU_FIN.CIDADE", {{"ID_CIDADE", 7}, {"DESCRICAO", "CURITIBA"}, {"UF", "PR"}, {"CODIGO_MUNICIPIO_IBGE", 4106902}});
        erp.Insert("KODRU_FIS.MDFE_DOCUMENTO", {{"ID_MDFE_DOCUMENTO", 2}, {"ID_MDFE", 45}, {"MODELO_TIPO", 3},
                                                 {"CHAVE_ACESSO", "3526NFE"}, {"MUNICIPIO_DESCARREGAMENTO_ID", 7}});
        erp.Insert("KODRU_FIS.MDFE_DOCUMENTO", {{"ID_MDFE_DOCUMENTO", 1}, {"ID_MDFE", 45}, {"MODELO_TIPO", 1},
                                                 {"CHAVE_ACESSO", "3526CTE"}, {"MUNICIPIO_DESCARREGAMENTO_ID", 7}});
        erp.Insert("KODRU_FIS.MDFE_MOTORISTA", {{"ID_MDFE_MOTORISTA", 1}, {"ID_MDFE", 45}, {"NOME", "JOAO"}, {"CPF", "12345678909"}});
        erp.Insert("KODRU_FIS.MDFE_SEGURO", {{"ID_MDFE_SEGURO", 3}, {"ID_MDFE", 45}, {"RESPONSAVEL_SEGURO", 4},
                                              {"NOME_SEGURADORA", "SEGURA"}, {"NUMERO_APOLICE", "AP1"}});
        erp.Insert("KODRU_FIS.MDFE_SEGURO_AVERBACAO", {{"ID_MDFE_SEGURO_AVERBACAO", 1}, {"ID_MDFE_SEGURO", 3}, {"NUMERO_AVERBACAO", "AV9"}});
        erp.Insert("KODRU_FIS.MDFE_SEGURO_AVERBACAO", {{"ID_MDFE_SEGURO_AVERBACAO", 2}, {"ID_MDFE_SEGURO", 3}, {"NUMERO_AVERBACAO", "   "}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }
};

TEST_F(TX2MDFe, GoldenText) {
    TMDFe m;
    m.id_mdfe = 45;
    TGeradorTX2MDFe().gerarTX2MDFe(m, 321);
    const std::string esperado =
        "incluirenviMDFe\r\nidLote=321\r\nversao=3.00\r\n"
        "VERSAO_2=3.00\r\nID_3=MDFe" + kChave + "\r\nCUF_5=35\r\nTPAMB_6=2\r\nTPEMIT_7=2\r\nTPTRANSP_20=1\r\nMOD_8=58\r\n"
        "SERIE_9=1\r\nNMDF_10=45\r\nCMDF_11=00000045\r\nCDV_12=7\r\nMODAL_13=1\r\nDHEMI_14=2026-01-05T14:30:00-03:00\r\n"
        "TPEMIS_15=1\r\nCNPJ_26=12345678000199\r\nCMUN_35=3550308\r\nCEP_37=01310100\r\nUF_38=SP\r\n"
        "QCTE_69=1\r\nQNFE_71=1\r\nVCARGA_73=15000.50\r\nCUNID_74=01\r\nQCARGA_75=1000.0000\r\nTPCARGA_200=05\r\n"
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
    EXPECT_EQ(m.chave_acesso, kChave);
    EXPECT_EQ(erp.Value("SELECT ARQUIVO_TX2 FROM KODRU_FIS.MDFE WHERE ID_MDFE = 45").AsString(), esperado);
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
    erp.Exec("UPDATE KODRU_MAT.ESTADO SET FUSO_HORARIO = 'BRT'");
    EXPECT_THROW(TGeradorTX2MDFe::fusoEmitente("SP"), Exception);
}

}  // namespace
