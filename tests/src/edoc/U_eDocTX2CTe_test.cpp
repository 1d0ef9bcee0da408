// The CT-e text from fixture rows against texts written by hand: the 4.00 road CT-e with its
// invoices, components, cargo, observation groups and billing e-mails; an older-layout CT-e with
// vehicles, drivers and insurance; a complement; previous documents; the batch header.

#include "src/edoc/U_eDocTX2CTe.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/data/DBTables.h"
#include "src/edoc/U_eDocTX2.h"
#include "tests/support/ErpDb.h"

namespace {

// Both keys are built to agree with the rows made by CTe(): state 35, the issuer's CNPJ, model 57,
// series 001, then the number (7 or 8), emission form 1, the eight-digit code and the check digit.
// The technical contact's hash is computed over the key, so changing kChave also changes the
// expected hash.
const std::string kChave = "35261212345678000199570010000000071000000073";
const std::string kChave2 = "35261212345678000199570010000000081000000084";

class TX2CTe : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    std::vector<std::string> log;

    // Builds a complete road CT-e and lets a test state only what differs. In these defaults the
    // payer role is 0 and the sender is entity 501, so the billing addresses are those of the
    // sender.
    void CTe(int id, const std::string& chave, const std::string& versao, int tipo, vs::test::Row extra = {}) {
        vs::test::Row r = {{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"VERSAO_MODAL", versao}, {"CHAVE_ACESSO", chave},
                                  {"CHAVE_ACESSO_DV", 3}, {"EMITENTE_UF_CODIGO_IBGE", 35}, {"CCT", "00000007"},
                                  {"CFOP", "5353"}, {"CFOP_DESCRICAO", "PREST SERV TRANSP"}, {"MODELO_DOCUMENTO_FISCAL", "57"},
                                  {"SERIE", "1"}, {"NUMERO_DOCUMENTO", id}, {"DATA_EMISSAO_FORMATADA", "2026-12-17T10:00:00"},
                                  {"FUSO_HORARIO", "-03:00"}, {"TIPO_IMPRESSAO", 1}, {"FORMA_EMISSAO", 1},
                                  {"TIPO_AMBIENTE", 1}, {"TIPO_CTE", tipo}, {"TIPO_SERVICO", 0}, {"MODAL", "01"},
                                  {"EMITENTE_UF", "SP"}, {"EMITENTE_CNPJ", "12345678000199"},
                                  {"EMITENTE_RAZAO_SOCIAL", "FRIGORIFICO"}, {"REMETENTE_CNPJ", "11111111000111"},
                                  {"REMETENTE_RAZAO_SOCIAL", "REMETENTE SA"}, {"DESTINATARIO_CNPJ", "22222222000122"},
                                  {"DESTINATARIO_RAZAO_SOCIAL", "DESTINO LTDA"}, {"TOMADOR_PAPEL", 0},
                                  {"REMETENTE_ID_ENTIDADE", 501}, {"REM_NAOCONTRIBUINTE_ICMS", 0},
                                  {"REMETENTE_INSCRICAO_ESTADUAL", "ISENTO"}, {"CIDADE_INI_UF", "SP"},
                                  {"VALOR_PRESTACAO_SERVICO_TOTAL", 1500.5}, {"VALOR_PRESTACAO_SERV_RECEBER", 1500.5},
                                  {"ICMS_SIMPLES_NACIONAL", 0}, {"ICMS_CST", "00"}, {"ICMS_BASE_CALCULO", 1500.5},
                                  {"ICMS_ALIQUOTA", 12}, {"ICMS_VALOR", 180.06}, {"VALOR_TOTAL_CARGA", 45000},
                                  {"PRODUTO_PREDOMINANTE", "CARNE BOVINA"}, {"MRODO_RNTRC", "12345678"}};
        // A column already among the defaults has its value replaced, and a new one is appended.
        // Thus TIPO_AMBIENTE is overwritten in the older-layout test, while REGIME_TRIBUTARIO is
        // added in the 4.00 one; appending blindly would name the same column twice in one insert.
        for (auto& kv : extra) {
            bool achou = false;
            // The comma joins both assignments into one statement, so the flag is set only when
            // the name matches.
            for (auto& c : r)
                if (c.first == kv.first) c.second = kv.second, achou = true;
            if (!achou) r.push_back(kv);
        }
        // The same CT-e goes in twice: the view row carries the values the text is made from, and
        // the table row is where the finished text is stored in ARQUIVO_TX2.
        erp.Insert("KODRU_FIS.V_CTE", r);
        erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", chave}});
    }

    void SetUp() override {
        // The trailing blank in the version is deliberate data: the batch header test expects it
        // back unchanged. The token in this row enters the hash of the golden text, so the two
        // must be changed together.
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"CNPJ_RESP_TECNICO", "99888777000166"},
                                            {"ENVIA_HASH_RESP_TECNICO", 1}, {"ID_CSRT_RESP_TECNICO", "01"},
                                            {"CSRT_RESP_TECNICO", "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"},
                                            {"VERSAO_CTE_MODAL", "3.00 "}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 501}, {"NOME", "REMETENTE SA"}});
        erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 1}, {"ID_ENTIDADE", 501}, {"TIPO_MAIL", "FA"}, {"EMAIL", "a@rem.com"}});
        erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 2}, {"ID_ENTIDADE", 501}, {"TIPO_MAIL", "FA"}, {"EMAIL", " b@rem.com "}});
        erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 3}, {"ID_ENTIDADE", 501}, {"TIPO_MAIL", "CO"}, {"EMAIL", "c@rem.com"}});
        // At 19 characters the name is long enough to show the cut to 15 in a normal component,
        // "FRETE PESO TONE", while a complement's component carries it whole.
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 80}, {"NOME", "FRETE PESO TONELADA"}});
        erp.Insert("KODRU_FIS.CTE_COMPONENTE_TRANSPORTE", {{"ID_CTE_COMPONENTE_TRANSPORTE", 8}, {"CODIGO_MATERIAL", 80}});
        session = erp.ConnectPrepared(1);
        // Gerador() hands no database to the generator; the connection is offered under this name.
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }

    // The callback keeps the messages and drops their colour. It captures the fixture, so a
    // generator must not outlive the test that made it.
    TGeradorTX2CTe Gerador(bool email = true) {
        return TGeradorTX2CTe({[this](const std::string& t, TColor) { log.push_back(t); }, email});
    }

    // The command lines only (no field lines): the shape of the text.
    static std::string Comandos(const TStringList& l) {
        std::string out;
        // A line without "=" is a command. The e-mail directive has one but is let through by the
        // starts-with test, rfind at position 0. A blank follows each kept line, which is why the
        // expected strings end in one.
        for (int i = 0; i < l.Count(); ++i)
            if (l[i].find('=') == std::string::npos || l[i].rfind("emaildestinatario=", 0) == 0) out += l[i] + " ";
        return out;
    }
};

TEST_F(TX2CTe, Layout400GoldenText) {
    CTe(7, kChave, "4.00", 0, {{"REGIME_TRIBUTARIO", 3}});
    // The model decides the group: 55 gives an "InfNFe" with nothing but the key, while the model
    // 1 invoice below gives an "InfNF" with its own fields, the model padded to "01". The pick-up
    // data of that second row leaves no trace in the expected text.
    erp.Insert("KODRU_FIS.CTE_DOCUMENTO", {{"ID_CTE_DOCUMENTO", 1}, {"ID_CTE", 7}, {"MODELO", 55},
                                           {"NFE_CHAVE_ACESSO", "35261211111111000111550010000001231000001234"}});
    erp.Insert("KODRU_FIS.CTE_DOCUMENTO", {{"ID_CTE_DOCUMENTO", 2}, {"ID_CTE", 7}, {"MODELO", 1}, {"SERIE", "1"},
                                           {"NUMERO_DOCUMENTO", "77"}, {"DATA_EMISSAO", EncodeDate(2026, 12, 16)},
                                           {"VALOR_TOTAL", 1000}, {"CODIGO_NATUREZA_OPERACAO", "5101"},
                                           {"RETIRADA_DIFERENTE", 1}, {"RETIRADA_CNPJ", "33333333000133"}});
    erp.Insert("KODRU_FIS.CTE_SERVICO_COMPONENTE", {{"ID_CTE_SERVICO_COMPONENTE", 1}, {"ID_CTE", 7},
                                                    {"ID_CTE_COMPONENTE_TRANSPORTE", 8}, {"VALOR", 1500.5}});
    // Quantities are written with four decimals and money with two: 12000.5 becomes 12000.5000,
    // and 1500.5 becomes 1500.50.
    erp.Insert("KODRU_FIS.CTE_CARGA", {{"ID_CTE_CARGA", 1}, {"ID_CTE", 7}, {"CODIGO_UNIDADE_MEDIDA", "01"},
                                       {"TIPO_MEDIDA", "PESO"}, {"QUANTIDADE", 12000.5}});
    // The measure's name is taken from here by unit code, so the text says "PESO BRUTO" and not
    // the "PESO" stored with the cargo.
    erp.Insert("KODRU_FIS.V_CTE_TIPO_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "01"}, {"TIPO_MEDIDA", "PESO BRUTO"}});
    // Insurance, vehicle and driver have groups of their own in the older layout. Under 4.00 the
    // insurance row adds nothing, and the plate and the driver's name become observation groups,
    // without the CPF.
    erp.Insert("KODRU_FIS.CTE_SEGURO", {{"ID_CTE_SEGURO", 1}, {"ID_CTE", 7}, {"RESPONSAVEL_SEGURO", 4}});
    erp.Insert("KODRU_FIS.CTE_VEICULO", {{"ID_CTE_VEICULO", 1}, {"ID_CTE", 7}, {"PLACA_VEICULO", "ABC1D23"}, {"UF", "SP"}});
    erp.Insert("KODRU_FIS.CTE_MOTORISTA", {{"ID_CTE_MOTORISTA", 1}, {"ID_CTE", 7}, {"NOME", "JOAO"}, {"CPF", "123.456.789-09"}});

    TCTe c;
    // The id is the only input; the generator reads the rest from the tables and fills in the key
    // and the text.
    c.id_cte = 7;
    Gerador().gerarTX2CTe(c);
    // Base64 of SHA-1(CSRT + key), worked out outside the system.
    const std::string hash = "yHb5gnc2qvArNlWqiZYnhBgX7PI=";
    // The whole text is compared, so the order of fields and groups counts as much as the values.
    // The header block is closed by salvarCTe before the first group opens. The modal version is
    // the 4.00 of the CT-e row, not the 3.00 held in the parameters, and the emission time carries
    // the zone offset.
    const std::string esperado =
        "incluirCTe\r\nVERSAO_2=4.00\r\nID_3=CTe" + kChave + "\r\nCUF_5=35\r\nCCT_6=00000007\r\nCFOP_7=5353\r\n"
        "NATOP_8=PREST SERV TRANSP\r\nMOD_10=57\r\nSERIE_11=1\r\nNCT_12=7\r\nDHEMI_13=2026-12-17T10:00:00-03:00\r\n"
        "TPIMP_14=1\r\nTPEMIS_15=1\r\nCDV_16=3\r\nTPAMB_17=1\r\nTPCTE_18=0\r\nUFENV_674=SP\r\nMODAL_25=01\r\n"
        "TPSERV_26=0\r\nUFINI_29=SP\r\nINDIETOMA_1406=2\r\nTOMA_36=0\r\nCNPJ_95=12345678000199\r\nXNOME_97=FRIGORIFICO\r\n"
        "UF_107=SP\r\nCRT_1573=3\r\nCNPJ_112=11111111000111\r\nIE_114=ISENTO\r\nXNOME_115=REMETENTE SA\r\n"
        "CNPJ_199=22222222000122\r\nXNOME_202=DESTINO LTDA\r\nVTPREST_228=1500.50\r\nVREC_229=1500.50\r\n"
        "CST_609=00\r\nVBC_610=1500.50\r\nPICMS_611=12.00\r\nVICMS_612=180.06\r\nVCARGA_671=45000.00\r\n"
        "PROPRED_271=CARNE BOVINA\r\nVERSAOMODAL_636=4.00\r\nNFAT_637=7\r\nVORIG_638=1500.50\r\nVLIQ_640=1500.50\r\n"
        "RNTRC_305=12345678\r\nCNPJ_471=99888777000166\r\nIDCSRT_475=01\r\nHASHCSRT_476=" + hash + "\r\n"
        "salvarCTe\r\n"
        "incluirInfNFe\r\nCHAVE_156=35261211111111000111550010000001231000001234\r\nsalvarInfNFe\r\n"
        "incluirInfNF\r\nMOD_605=01\r\nSERIE_132=1\r\nNDOC_133=77\r\nDEMI_134=2026-12-16\r\nVNF_140=1000.00\r\n"
        "NCFOP_141=5101\r\nsalvarInfNF\r\n"
        "incluirComp\r\nXNOME_231=FRETE PESO TONE\r\nVCOMP_232=1500.50\r\nsalvarComp\r\n"
        "incluirinfQ\r\nCUNID_274=01\r\nTPMED_275=PESO BRUTO\r\nQCARGA_276=12000.5000\r\nsalvarinfQ\r\n"
        "incluirObsCont\r\nXCAMPO_89=PLACA\r\nXTEXTO_90=ABC1D23\r\nsalvarObsCont\r\n"
        "incluirObsCont\r\nXCAMPO_89=MOTORISTA\r\nXTEXTO_90=JOAO\r\nsalvarObsCont\r\n"
        "emaildestinatario=a@rem.com,b@rem.com\r\n";
    EXPECT_EQ(textoTX2(c.CTe), esperado);
    EXPECT_EQ(c.chave_acesso, kChave);
    // The payer has billing addresses, so there is nothing to report; the complement test shows
    // the messages for one without.
    EXPECT_TRUE(log.empty());
    // The stored copy includes the e-mail line, just as the list does.
    EXPECT_EQ(erp.Value("SELECT ARQUIVO_TX2 FROM KODRU_FIS.CTE WHERE ID_CTE = 7").AsString(), esperado);

    // The in-process component takes no e-mail directive.
    TCTe n;
    n.id_cte = 7;
    Gerador(false).gerarTX2CTe(n);
    // The directive is the last line, so cutting the expected text where it begins leaves the rest
    // to match exactly, final line break included.
    EXPECT_EQ(textoTX2(n.CTe), esperado.substr(0, esperado.find("emaildestinatario=")));
}

TEST_F(TX2CTe, OlderLayoutVehiclesDriversAndInsurance) {
    // Environment 2 makes the issuer's and the sender's names give way to the fixed homologation
    // text. Tax code 20 moves the ICMS values to fields 613 to 617 and adds the reduction, where
    // code 00 uses 609 to 612.
    CTe(8, kChave2, "2.00", 0, {{"TIPO_AMBIENTE", 2}, {"ICMS_CST", "20"}, {"ICMS_ALIQUOTA_REDUCAO", 10},
                                {"VALOR_DESONERACAO_ICMS", 5}, {"FORMA_PAGAMENTO", 1}});
    // The zero cargo value is there to be left out: VCARGA_675 must not appear.
    erp.Insert("KODRU_FIS.CTE_SEGURO", {{"ID_CTE_SEGURO", 1}, {"ID_CTE", 8}, {"RESPONSAVEL_SEGURO", 4},
                                        {"NOME_SEGURADORA", "SEGURA"}, {"NUMERO_APOLICE", "AP1"},
                                        {"NUMERO_AVERBACAO", "AV1"}, {"VALOR_CARGA", 0}});
    // Five vehicles, one more than gets written. Number 2 alone has wheel type "00", which gives
    // TPVEIC_339=1 where the others give 0. Number 1 alone is of ownership "T", and so the one
    // whose owner fields are written.
    for (int i = 1; i <= 5; ++i)
        erp.Insert("KODRU_FIS.CTE_VEICULO", {{"ID_CTE_VEICULO", i}, {"ID_CTE", 8}, {"PLACA_VEICULO", "PLA000" + std::to_string(i)},
                                             {"TIPO_RODADO", i == 2 ? "00" : "03"}, {"RENAVAM", "1234"},
                                             {"TIPO_PROPRIEDADE_VEICULO", i == 1 ? "T" : "P"}, {"TIPO_PESSOA_PROPRIETARIO", "J"},
                                             {"CPF_CNPJ_PROPRIETARIO", "44.444.444/0001-44"}, {"RNTRC_PROPRIETARIO", "777"},
                                             {"IE_PROPRIETARIO", "isento"}});
    // Punctuation is stripped from the CPF, as from the owner's CNPJ above: 987.654.321-00 becomes
    // 98765432100.
    erp.Insert("KODRU_FIS.CTE_MOTORISTA", {{"ID_CTE_MOTORISTA", 1}, {"ID_CTE", 8}, {"NOME", "JOAO"}, {"CPF", "987.654.321-00"}});

    TCTe c;
    c.id_cte = 8;
    Gerador().gerarTX2CTe(c);
    // Four vehicles of five, the trailer-less one first; no "ObsCont".
    EXPECT_EQ(Comandos(c.CTe),
              "incluirCTe salvarCTe incluirseg salvarseg incluirveic salvarveic incluirveic salvarveic incluirveic "
              "salvarveic incluirveic salvarveic incluirmoto salvarmoto emaildestinatario=a@rem.com,b@rem.com ");
    const std::string t = textoTX2(c.CTe);
    // Each piece is searched for on its own, so order is checked only inside a piece. The line
    // break straight after the time shows that this layout has no zone offset. Short numbers are
    // padded with zeros, RENAVAM 1234 to nine digits and RNTRC 777 to eight, and "isento" is put
    // in capitals.
    for (const char* linha :
         {"VERSAO_2=2.00\r\n", "FORPAG_9=1\r\n", "DHEMI_13=2026-12-17T10:00:00\r\n",
          "XNOME_97=CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL\r\n",
          "XNOME_115=CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL\r\n",
          "CST_613=20\r\nPREDBC_614=10.00\r\nVBC_615=1500.50\r\nPICMS_616=12.00\r\nVICMS_617=180.06\r\n",
          "RESPSEG_299=4\r\nXSEG_300=SEGURA\r\nNAPOL_301=AP1\r\nNAVER_302=AV1\r\nsalvarseg",
          "incluirveic\r\nRENAVAM_333=000001234\r\nPLACA_334=PLA0002\r\nTARA_335=0\r\nCAPKG_336=0\r\nCAPM3_337=0\r\n"
          "TPPROP_338=P\r\nTPVEIC_339=1\r\nTPROD_340=00\r\nTPCAR_341=00\r\nsalvarveic",
          "PLACA_334=PLA0001\r\nTARA_335=0\r\nCAPKG_336=0\r\nCAPM3_337=0\r\nTPPROP_338=T\r\nTPVEIC_339=0\r\nTPROD_340=03\r\n"
          "TPCAR_341=00\r\nCNPJ_345=44444444000144\r\nRNTRC_346=00000777\r\nIE_348=ISENTO\r\nTPPROP_350=2\r\nsalvarveic",
          "incluirmoto\r\nXNOME_354=JOAO\r\nCPF_355=98765432100\r\nsalvarmoto"})
        EXPECT_NE(t.find(linha), std::string::npos) << linha;
    // The row has a relief value of 5, yet this layout must not write the field.
    EXPECT_EQ(t.find("VICMSDESON"), std::string::npos);
    // The fifth vehicle is dropped without an error.
    EXPECT_EQ(t.find("PLA0005"), std::string::npos);
    EXPECT_EQ(t.find("VCARGA_675"), std::string::npos);
}

TEST_F(TX2CTe, ComplementOf400WritesTwoComplementGroups) {
    // Type 1 makes this a complement. Payer role 4 means a payer named apart from the other
    // parties, here entity 600, so the role goes into TOMA_38 instead of TOMA_36.
    CTe(9, kChave, "4.00", 1, {{"CHAVE_ACESSO_COMPLEMENTO", kChave2}, {"TOMADOR_PAPEL", 4}, {"TOMADOR_ID_ENTIDADE", 600}});
    // This invoice and the vehicle below are there to be ignored: the expected commands hold no
    // "InfNFe" and no "ObsCont" group.
    erp.Insert("KODRU_FIS.CTE_DOCUMENTO", {{"ID_CTE_DOCUMENTO", 1}, {"ID_CTE", 9}, {"MODELO", 55}, {"NFE_CHAVE_ACESSO", "X"}});
    erp.Insert("KODRU_FIS.CTE_COMPLEMENTO", {{"ID_CTE_COMPLEMENTO", 4}, {"ID_CTE", 9}, {"CHAVE_ACESSO_COMPLEMENTO", kChave2}});
    // Hangs on complement 4 and names component 8, whose material supplies the text; the value 20
    // is written as 20.00.
    erp.Insert("KODRU_FIS.CTE_COMPLEMENTO_COMPONENTE", {{"ID_CTE_COMPLEMENTO_COMPONENTE", 1}, {"ID_CTE_COMPLEMENTO", 4},
                                                        {"ID_CTE_COMPONENTE_TRANSPORTE", 8}, {"VALOR", 20}});
    erp.Insert("KODRU_FIS.CTE_VEICULO", {{"ID_CTE_VEICULO", 1}, {"ID_CTE", 9}, {"PLACA_VEICULO", "ABC1D23"}});
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 600}, {"NOME", "PAGADOR"}});
    // A billing entry without an address. The directive is still written, with nothing after the
    // "=", and the log tells the user what to register and for whom.
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 9}, {"ID_ENTIDADE", 600}, {"TIPO_MAIL", "FA"}});
    TCTe c;
    c.id_cte = 9;
    Gerador().gerarTX2CTe(c);
    EXPECT_EQ(Comandos(c.CTe), "incluirCTe salvarCTe incluirinfCTeComp salvarinfCTeComp incluircompComp salvarcompComp "
                               "incluirinfCTeComp salvarinfCTeComp emaildestinatario= ");
    const std::string t = textoTX2(c.CTe);
    // The first group gives the complemented key as CHAVE_467 and is followed by the component;
    // the second gives it again as CHCTE_1414. One unbroken piece is searched for, so this order
    // is part of the check.
    EXPECT_NE(t.find("incluirinfCTeComp\r\nCHAVE_467=" + kChave2 + "\r\nsalvarinfCTeComp\r\n"
                     "incluircompComp\r\nXNOME_471=FRETE PESO TONELADA\r\nVCOMP_472=20.00\r\nsalvarcompComp\r\n"
                     "incluirinfCTeComp\r\nCHCTE_1414=" + kChave2 + "\r\nsalvarinfCTeComp\r\n"),
              std::string::npos);
    EXPECT_NE(t.find("TOMA_38=4\r\n"), std::string::npos);
    EXPECT_EQ(t.find("TOMA_36"), std::string::npos);
    // Three separate log calls in this order; the last names the payer by id and name.
    EXPECT_EQ(log, (std::vector<std::string>{"Email não enviado ao Tomador",
                                             "Informe o email do tipo Faturamento no cadastro de Entidade - Aba \"Email\"",
                                             "Tomador: 600 - PAGADOR"}));
}

TEST_F(TX2CTe, PreviousDocumentsUnderOneIssuer) {
    CTe(10, kChave, "4.00", 0, {{"EXPEDIDOR_CNPJ", "55555555000155"}, {"EXPEDIDOR_RAZAO_SOCIAL", "EXPEDE"}});
    // Role 1 makes the dispatcher the issuer of the previous documents, so the CNPJ and name set
    // on the CT-e above are the ones expected in the issuer group.
    erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", 3}, {"ID_CTE", 10}, {"EMISSOR_DOC_ANTERIOR_PAPEL", 1}});
    erp.Insert("KODRU_FIS.VIAGEM_PEDIDO_DOCANTERIOR", {{"ID_VIAGEM_PEDIDO_DOCANTERIOR", 1}, {"ID_CTE_VIAGEM_PEDIDO", 3}, {"CHAVE_ACESSO", "K1"}});
    erp.Insert("KODRU_FIS.VIAGEM_PEDIDO_DOCANTERIOR", {{"ID_VIAGEM_PEDIDO_DOCANTERIOR", 2}, {"ID_CTE_VIAGEM_PEDIDO", 3}, {"CHAVE_ACESSO", "K2"}});
    // a stand-alone list is ignored while the CT-e has a trip order
    erp.Insert("KODRU_FIS.CTE_DOCANTERIOR", {{"ID_CTE_DOCANTERIOR", 1}, {"ID_CTE", 10}, {"CHAVE_ACESSO", "K9"}});
    TCTe c;
    c.id_cte = 10;
    Gerador().gerarTX2CTe(c);
    const std::string t = textoTX2(c.CTe);
    // Both keys sit inside one issuer group, which is closed only after the second. The piece
    // starts at salvarCTe because this CT-e has no invoices whose groups would come in between.
    EXPECT_NE(t.find("salvarCTe\r\nincluiremiDocAnt\r\nCNPJ_284=55555555000155\r\nXNOME_288=EXPEDE\r\n"
                     "incluiridDocAntEle\r\nCHCTE_1410=K1\r\nsalvaridDocAntEle\r\n"
                     "incluiridDocAntEle\r\nCHCTE_1410=K2\r\nsalvaridDocAntEle\r\nsalvaremiDocAnt\r\n"),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find("K9"), std::string::npos);
}

TEST_F(TX2CTe, MissingKeyRaisesAndStoresNothing) {
    CTe(11, "", "4.00", 0);
    TCTe c;
    c.id_cte = 11;
    // FAIL() is reached only when nothing was raised, and it ends the test there; the checks after
    // the handler therefore run only once the exception has been caught.
    try {
        Gerador().gerarTX2CTe(c);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Atenção! A Chave de acesso não foi gerada corretamente!");
    }
    // The key is checked before any text is made: the list is still empty and the column is still
    // null.
    EXPECT_EQ(c.CTe.Count(), 0);
    EXPECT_TRUE(erp.Value("SELECT ARQUIVO_TX2 FROM KODRU_FIS.CTE WHERE ID_CTE = 11").IsNull());
}

TEST_F(TX2CTe, BatchHeaderKeepsTheStoredVersion) {
    TStringList l;
    const double lote = TGeradorTX2CTe::gerarLoteEnvioCTe(l, 1);
    // The batch number is a double, so it is formatted with "0" to be written without decimals or
    // exponent. The version keeps its trailing blank.
    EXPECT_EQ(textoTX2(l), "incluirenviCTe\r\nidLote=" + FormatFloat("0", lote) + "\r\nversao=3.00 \r\nsalvarenviCTe\r\n");
    // With version 4.00 stored, no header is written, yet the call still draws the next batch
    // number, so the caller gets a valid one either way.
    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET VERSAO_CTE_MODAL = '4.00 '");
    // A second list, because the first still holds the 3.00 header and could not show that nothing
    // was added.
    TStringList vazio;
    EXPECT_EQ(TGeradorTX2CTe::gerarLoteEnvioCTe(vazio, 1), lote + 1);
    EXPECT_EQ(vazio.Count(), 0);
}

}  // namespace
