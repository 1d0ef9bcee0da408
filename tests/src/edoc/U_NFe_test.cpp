// The pipe-layout NF-e text: the records of a note against a file written by hand, the
// refusal of PIS/COFINS situations the layout has no group for, and the whole run over an ERP
// database (text rows, batch file, missing notes).

#include "src/edoc/U_NFe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "platform/print/Report.h"
#include "platform/ui/User.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_GeraNFe.h"
#include "tests/support/ErpDb.h"

namespace {

std::string Le(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string Golden(const std::string& nome) {
    const char* d = std::getenv("VS_TEST_DATA");
    std::string t = Le(std::string(d ? d : "tests/support/data") + "/nfe_texto/" + nome);
    std::replace(t.begin(), t.end(), '\n', '\r');  // the file is kept readable; records end in CR
    return t;
}

TLinhaNFe ItemTributado() {
    return {{"nItem", "1"}, {"infAdProd", " "}, {"cProd", "1001"}, {"cEAN", " "}, {"xProd", "CARNE BOVINA (10)"},
            {"NCM", "02013000"}, {"EX_TIPI", " "}, {"genero", " "}, {"CFOP", "5101"}, {"uCom", "KG"},
            {"qCom", "10.0000"}, {"vUnCom", "25.5000"}, {"vProd", "255.00"}, {"cEANtrib", " "}, {"uTrib", "KG"},
            {"qTrib", "10.0000"}, {"vUnTrib", "25.5000"}, {"vFrete", "0.00"}, {"vSeg", "0.00"}, {"vDesc", "0.00"},
            {"TAG_N", "02"}, {"orig", "0"}, {"CST", "00"}, {"modBC", "3"}, {"vBC", "255.00"}, {"pICMS", "12.00"},
            {"vICMS", "30.60"}, {"CRIA_TAG_O", "SIM"}, {"clEnq", " "}, {"CNPJProd", " "}, {"cSelo", " "},
            {"qSelo", " "}, {"cEnq", "999"}, {"TAG_O07_O08", "07"}, {"CST_IPI", "50"}, {"vIPI", "12.75"},
            {"vBCIPI", "255.00"}, {"pIPI", "5.00"}, {"TAG_Q", "02"}, {"CST_PIS", "01"}, {"vBC_PIS", "255.00"},
            {"pPIS", "1.65"}, {"vPIS", "4.21"}, {"TAG_S", "02"}, {"CST_CONFINS", "01"}, {"vBC_COFINS", "255.00"},
            {"pCOFINS", "7.60"}, {"vCOFINS", "19.38"}};
}

TLinhaNFe ItemIsento() {
    TLinhaNFe i = ItemTributado();
    i["nItem"] = "2";
    i["cProd"] = "1002";
    i["xProd"] = "MIUDOS (5)";
    i["NCM"] = "02062900";
    i["qCom"] = i["qTrib"] = "5.0000";
    i["vUnCom"] = i["vUnTrib"] = "10.0000";
    i["vProd"] = "50.00";
    i["TAG_N"] = "06";
    i["CST"] = "40";
    i["CRIA_TAG_O"] = "NAO";
    i["TAG_Q"] = "04";
    i["CST_PIS"] = "07";
    i["TAG_S"] = "05";
    i["CST_CONFINS"] = "99";
    i["vBC_COFINS"] = "50.00";
    i["vCOFINS"] = "3.80";
    return i;
}

TNotaTextoNFe NotaAvulsaComplementar() {
    TNotaTextoNFe n;
    n.tpnf = "A";
    n.numero = "123";
    n.nf = {{"versao", "2.00"}, {"id", "NFe41240312345678000199550010000001231000001234"}, {"cUF", "41"},
            {"cNF", "000000123"}, {"natOp", "VENDA"}, {"indPag", "0"}, {"mod", "55"}, {"serie", "1"},
            {"nNF", "999"}, {"dEmi", "2024-03-15"}, {"dSaiEnt", "2024-03-16"}, {"tpNF", "1"}, {"cMunFG", "4106902"},
            {"tpImp", "1"}, {"tpEmis", "1"}, {"cDV", "4"}, {"tpAmb", "2"}, {"finNFe", "2"}, {"procEmi", "3"},
            {"verProc", "1.0"}, {"xNome", "FRIGORIFICO VELMORRA"}, {"xFant", "VELMORRA"}, {"IE", "9012345678"},
            {"IEST", " "}, {"IM", "1234"}, {"CNAE", "1011101"}, {"CNPJ", "12345678000199"},
            {"xLgr", "RUA DAS PALMEIRAS"}, {"nro", "100"}, {"xCpl", " "}, {"xBairro", "CENTRO"},
            {"cMun", "4106902"}, {"xMun", "CURITIBA"}, {"UF", "PR"}, {"CEP", "80000000"}, {"cPais", "1058"},
            {"xPais", "BRASIL"}, {"fone", "4133334444"}, {"xNomedest", "MERCADO CENTRAL LTDA"},
            {"IEdest", "1122334455"}, {"ISUF", " "}, {"TAG_E02_03", "02"}, {"CNPJdest", "98765432000155"},
            {"xLgrdest", "AV BRASIL"}, {"nrodest", "SN"}, {"xCpldest", " "}, {"xBairrodest", "VILA NOVA"},
            {"cMundest", "4113700"}, {"xMundest", "LONDRINA"}, {"UFdest", "PR"}, {"CEPdest", "86000000"},
            {"cPaisdest", "1058"}, {"xPaisdest", "BRASIL"}, {"fonedest", "4333221100"}, {"vBC_ICMS", "255.00"},
            {"vICMS", "30.60"}, {"vBCST_ICMS", "0.00"}, {"vST", "0.00"}, {"vProd", "305.00"}, {"vFrete", "0.00"},
            {"vSeg", "0.00"}, {"vDesc", "0.00"}, {"vII", "0.00"}, {"vIPI", "12.75"}, {"vPIS", "4.21"},
            {"vCOFINS", "23.18"}, {"vOutro", "0.00"}, {"vNF", "317.75"}, {"modFrete", "0"},
            {"xNome_TRANS", "TRANSPORTES RAPIDO"}, {"IE_TRANS", "ISENTO"}, {"xEnder_TRANS", "ROD BR 277 KM 10"},
            {"UF_TRANS", "PR"}, {"xMun_TRANS", "CURITIBA"}, {"CPF_CNPJ_TRANS", "X04|11222333000144"},
            {"placa", "ABC1234"}, {"UF_placa", "PR"}, {"RNTC", " "}, {"qVol", "2"}, {"esp", "CAIXA"},
            {"marca", "VELMORRA"}, {"nVol", "1"}, {"pesoL", "15.000"}, {"pesoB", "16.500"},
            {"infAdFisco", "FISCO OBS"}, {"infCpl", "PEDIDO 55 "},
            // A stand-alone note has no delivery place record even with one set.
            {"SEQUENCIAL_LOCAL_ENTREGA", "7"}};
    n.referenciadas = {{{"refNFe", "41240312345678000199550010000001001000001000"}, {"TIPO", "C"},
                        {"observacao", "NF 100 "}},
                       {{"refNFe", " "}, {"TIPO", "C"}, {"cUF", "41"}, {"AAMM", "2402"}, {"CNPJ", "12345678000199"},
                        {"mod", "55"}, {"serie", "1"}, {"nNF", "99"}, {"observacao", "NF 99"}}};
    n.itens = {ItemTributado(), ItemIsento()};
    n.titulos = {{{"NFAT", "123"}, {"VOrig", "317.75"}, {"VDesc", "0.00"}, {"VLiq", "317.75"}, {"NDup", "123/1"},
                  {"DVenc", "2024-04-15"}, {"VDup", "158.87"}},
                 {{"NDup", "123/2"}, {"DVenc", "2024-05-15"}, {"VDup", "158.88"}}};
    n.complemento = ComplementoReferenciadas(n.tpnf, "", n.referenciadas);
    return n;
}

}  // namespace

TEST(TextoNFe, StandAloneComplementNoteMatchesTheFileByHand) {
    const std::string texto = TextoNotaNFe(NotaAvulsaComplementar());
    EXPECT_EQ(texto.find('\n'), std::string::npos);
    EXPECT_EQ(texto, Golden("avulsa_complementar.txt"));
}

TEST(TextoNFe, ComplementAfterTheReferencedNotes) {
    const std::vector<TLinhaNFe> devolucao = {{{"TIPO", "D"}, {"observacao", "NF 7"}}};
    EXPECT_EQ(ComplementoReferenciadas("A", " obs ", devolucao), "obs Saída devolução referente a:NF 7");
    EXPECT_EQ(ComplementoReferenciadas("DS", "", devolucao), "Entrada devolução referente a:NF 7");
    EXPECT_EQ(ComplementoReferenciadas("DE", " obs ", devolucao), "obs");  // no reference text for DE
    EXPECT_EQ(ComplementoReferenciadas("A", " obs ", {}), " obs ");        // untouched without rows
    const std::string longo(5000, 'x');
    EXPECT_EQ(ComplementoReferenciadas("A", longo, devolucao).size(), 4344u);
}

TEST(TextoNFe, UnlistedPisOrCofinsSituationIsRefusedBeforeAnyText) {
    struct Caso {
        const char* campo;
        const char* valor;
        bool aceito;
    } casos[] = {{"CST_PIS", "04", true},      {"CST_PIS", "99", true},     {"CST_PIS", "05", false},
                 {"CST_PIS", "49", false},     {"CST_PIS", " ", false},     {"CST_PIS", "AB", false},
                 {"CST_CONFINS", "06", true},  {"CST_CONFINS", "50", false}, {"CST_CONFINS", "", false}};
    for (const Caso& c : casos) {
        TNotaTextoNFe n = NotaAvulsaComplementar();
        n.itens[1][c.campo] = c.valor;
        if (c.aceito) {
            EXPECT_NO_THROW(TextoNotaNFe(n)) << c.campo << "=" << c.valor;
        } else {
            try {
                TextoNotaNFe(n);
                ADD_FAILURE() << c.campo << "=" << c.valor << " accepted";
            } catch (const Exception& e) {
                EXPECT_NE(std::string(e.what()).find(c.campo == std::string("CST_PIS") ? "PIS" : "COFINS"),
                          std::string::npos);
                EXPECT_NE(std::string(e.what()).find("item 2"), std::string::npos) << e.what();
            }
        }
    }
}

TEST(TextoNFe, FileNameDropsWhatAFileNameCannotHold) {
    const TDateTime t = EncodeDateTime(2024, 3, 15, 9, 5, 7, 0);
    EXPECT_EQ(NomeArquivoNFe(100, 102, "DOM\\JOAO:X", t, "(Romaneio_55)"), "NFe_100-102_DOMJOAOX_15032024090507(Romaneio_55).txt");
    EXPECT_EQ(NomeArquivoNFe(7, 7, "a/b*c?d\"e<f>g|h", t, ""), "NFe_7-7_abcdefgh_15032024090507.txt");
}

// ---------------------------------------------------------------- the whole run

namespace {

struct Pasta {
    std::string caminho = std::filesystem::temp_directory_path().string() + "/vs_nfe_texto_" + std::to_string(getpid());
    Pasta() { std::filesystem::create_directories(caminho); }
    ~Pasta() { std::filesystem::remove_all(caminho); }
};

class GeraNFeEntrada : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    Pasta pasta;

    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORIFICO VELMORRA"},
                                         {"CGC", "12.345.678/0001-99"}, {"UF", "PR"}, {"CEP", "80000-000"},
                                         {"FONE", "(41) 3333-4444"}, {"CIDADE", "CURITIBA"}});
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "FILIAL SEM PARAMETROS"}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"TIPO_EMISSOR", 2},
                                            {"IDENTIFICACAO_AMBIENTE_NFE", 2}, {"PASTA_DESTINO_NFE", pasta.caminho}});
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 50}, {"RAZAO_SOCIAL", "AÇOUGUE SÃO JOÃO"},
                                            {"TIPO_PESSOA", "J"}, {"CGC", "98.765.432/0001-55"}, {"UF", "PR"}});
        Nota(10, 1, 321);
        Item(10, 1, "01", "01");
        Nota(11, 2, 400);  // found, but its company has no parameters: no text
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }
    void Nota(int chave, int empresa, int numero) {
        erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", chave}, {"CODIGO_EMPRESA", empresa},
                                              {"CODIGO_FORNECEDOR", 50}, {"NOTA_ENTRADA", numero}, {"SERIE", "1"},
                                              {"VALOR_TOTAL", 100.0}, {"TOTAL_PRODUTOS", 100.0},
                                              {"OBSERVACOES", "ENTRADA\r\nDE INSUMOS"}});
    }
    void Item(int nota, int seq, const char* pis, const char* cofins) {
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", nota * 10 + seq},
                                              {"SEQUENCIAL_NOTA_ENTRADA", nota}, {"DETALHES", "SAL GROSSO"},
                                              {"QUANTIDADE", 4.0}, {"VALOR_UNITARIO", 25.0}, {"VALOR_TOTAL", 100.0},
                                              {"SITUACAO_TRIBUTARIA_PIS", pis},
                                              {"SITUACAO_TRIBUTARIA_COFINS", cofins}});
    }
    std::vector<std::string> Arquivos() {
        std::vector<std::string> r;
        for (auto& e : std::filesystem::directory_iterator(pasta.caminho)) r.push_back(e.path().filename().string());
        return r;
    }
    void Gera(std::vector<double> chaves) {
        ASSERT_TRUE(GeraNFe) << "the generator is installed at start-up";
        GeraNFe(nullptr, chaves, static_cast<int>(chaves.size()), 1, -1, "ES");
    }
};

}  // namespace

TEST_F(GeraNFeEntrada, StoresTheTextWritesTheBatchAndListsTheNotesWithoutText) {
    RegistraGeraNFe();
    ui.ExpectMessage("gerado com sucesso!").Containing().Type(mtInformation);
    std::vector<std::vector<std::string>> faltantes;
    ui.ExpectModal<TF_NFe_Msg>([&](TF_NFe_Msg& f) {
        faltantes = f.Linhas;
        f.SetModalResult(mrOk);
    });
    Gera({10, 11, 999});  // 999 is no note at all: not listed

    ASSERT_EQ(faltantes.size(), 1u);
    EXPECT_EQ(faltantes[0], (std::vector<std::string>{"Nota: 000000400", "Série: 001", "Destinatário: 50 - AÇOUGUE SÃO JOÃO"}));

    auto linhas = erp.Rows("SELECT NFE, USUARIO_CRIACAO FROM KODRU_MAT.ARQUIVO_TEXTO_NFE_ENTRADA");
    ASSERT_EQ(linhas.size(), 1u);
    const std::string texto = VarToStr(linhas[0][0]);
    EXPECT_EQ(texto.rfind("NOTA FISCAL|1|\rA|2.00|", 0), 0u) << texto;
    EXPECT_NE(texto.find("\rE|ACOUGUE SAO JOAO| | |\rE02|98765432000155|\r"), std::string::npos) << texto;
    EXPECT_NE(texto.find("\rQ02|01|"), std::string::npos);
    EXPECT_NE(texto.find("\rZ| |ENTRADADE INSUMOS|\r"), std::string::npos) << texto;
    EXPECT_EQ(texto.find('\n'), std::string::npos);

    const auto arquivos = Arquivos();
    ASSERT_EQ(arquivos.size(), 1u);
    EXPECT_EQ(arquivos[0], NomeArquivoNFe(321, 321, UsuarioAtual(), DataHoraServidor(), ""));
    const std::string conteudo = Le(pasta.caminho + "/" + arquivos[0]);
    EXPECT_EQ(conteudo, "NOTA FISCAL|1|\r" + texto.substr(std::string("NOTA FISCAL|1|\r").size()));
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.CLAUSULA_IN WHERE CHAVE = 2").AsInteger(), 0);

    // Again: the row is updated, not doubled.
    ui.ExpectMessage("gerado com sucesso!").Containing();
    ui.ExpectModal<TF_NFe_Msg>([&](TF_NFe_Msg& f) { f.SetModalResult(mrOk); });
    Gera({10, 11});
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.ARQUIVO_TEXTO_NFE_ENTRADA").AsInteger(), 1);
}

TEST_F(GeraNFeEntrada, AnUnlistedSituationStopsTheRunWithNothingWritten) {
    RegistraGeraNFe();
    Item(10, 2, "01", "05");
    try {
        Gera({10});
        ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("COFINS '05'"), std::string::npos) << e.what();
    }
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.ARQUIVO_TEXTO_NFE_ENTRADA").AsInteger(), 0);
    EXPECT_TRUE(Arquivos().empty());
}

TEST_F(GeraNFeEntrada, ACountBeyondTheListIsRefused) {
    std::unique_ptr<TF_NFe, TComponentFree> f(new TF_NFe(nullptr));
    EXPECT_THROW(f->gerarNFe({10}, 2, "ES", -1, 1), Exception);
    EXPECT_THROW(f->gerarNFe({10}, 1, "ZZ", -1, 1), Exception);
    EXPECT_TRUE(Arquivos().empty());
}

TEST_F(GeraNFeEntrada, CooperativeMemberNoteGoesToTheMembersProperty) {
    erp.Insert("KODRU_COOP.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 5}, {"INSCRICAO_ESTADUAL", "9012345678"},
                                                {"ENDERECO", "ESTRADA DO CAMPO"}, {"CIDADE", "CASTRO"},
                                                {"UF", "PR"}, {"CEP", "84165-000"}});
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET ID_PROPRIEDADE_RURAL = 5 WHERE SEQUENCIAL_NOTA_ENTRADA = 10");
    ui.ExpectMessage("gerado com sucesso!").Containing();
    std::unique_ptr<TF_NFe, TComponentFree> f(new TF_NFe(nullptr));
    f->gerarNFe({10}, 1, "EC", -1, 0);
    const std::string texto = VarToStr(erp.Value("SELECT NFE FROM KODRU_MAT.ARQUIVO_TEXTO_NFE_ENTRADA"));
    EXPECT_NE(texto.find("\rE|ACOUGUE SAO JOAO|9012345678| |\rE02|98765432000155|\r"), std::string::npos) << texto;
    EXPECT_NE(texto.find("\rE05|ESTRADA DO CAMPO|"), std::string::npos) << texto;
    EXPECT_NE(texto.find("|CASTRO|PR|84165000|1058|"), std::string::npos) << texto;
}

// From the emitter function the conference DANFE shows the run's notes; with the outside
// emitter transmitting (TIPO_EMISSOR 1) the user is asked whether to open its page.
TEST_F(GeraNFeEntrada, ConferenceDanfeAndTheEmittersTransmissionPage) {
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET TIPO_EMISSOR = 1, IMPRIME_DANFE_CONFERENCIA = 1, IP_NFE = '10.0.0.5', "
             "PORTA_NFE = 8080");
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET ID_NOTA_FISCAL = 77 WHERE SEQUENCIAL_NOTA_ENTRADA = 10");
    erp.Insert("KODRU_NFE.VW_NFE2", {{"ID_NOTA_FISCAL", 77}, {"NUMERO_DOCUMENTO", 321}, {"TIPO_DOCUMENTO", "0"},
                                     {"FORMA_PAGAMENTO", 1}, {"NOME_DEST", "ACOUGUE SAO JOAO"}});
    erp.Insert("KODRU_NFE.VW_ITEM_NFE2", {{"ID_ITEM_NOTA", 1}, {"ID_NOTA_FISCAL", 77}, {"NUMERO_ITEM", 1}, {"CODIGO_PRODUTO", "900"},
                                          {"DESCRICAO", "SAL GROSSO"}, {"TOTAL_ITEM", 100.0}});
    erp.Insert("KODRU_NFE.VW_FATURA2", {{"ID_NOTA_FISCAL", 77}, {"NUMERO_PARCELA", 1},
                                        {"DATA_VENCIMENTO", Variant(EncodeDate(2026, 12, 20))}, {"VALOR_PARCELA", 100.0}});
    struct Caso {
        TModalResult resposta;
        size_t aberturas;
    } casos[] = {{mrYes, 1}, {mrNo, 0}};
    for (const Caso& c : casos) {
        const size_t antes = ui.ShellRequests().size();
        std::unique_ptr<TF_NFe, TComponentFree> f(new TF_NFe(nullptr));
        ui.ExpectModal<TF_Preview>([](TF_Preview& p) { vs::ui::user::Click(p.B_Sair); });
        ui.ExpectMessage("NF-e(s) gerada(s) com sucesso!\rDeseja transmití-la(s)?").Type(mtConfirmation).Answer(c.resposta);
        f->gerarNFe({10}, 1, "ES", -1, 1);
        ASSERT_FALSE(f->Relatorio->Pages().empty());
        const std::string pagina = f->Relatorio->Pages()[0].Text();
        EXPECT_NE(pagina.find("00000321"), std::string::npos) << pagina;
        EXPECT_NE(pagina.find("PAGAMENTO A PRAZO"), std::string::npos) << pagina;
        EXPECT_NE(pagina.find("1 2026-12-20 100"), std::string::npos) << pagina;
        EXPECT_NE(pagina.find("SAL GROSSO"), std::string::npos) << pagina;
        ASSERT_EQ(ui.ShellRequests().size() - antes, c.aberturas);
        if (c.aberturas) {
            EXPECT_EQ(ui.ShellRequests().back().File, "http://10.0.0.5:8080/kodru-nfe/");
        }
    }
    // No text and no file with the outside emitter building them.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.ARQUIVO_TEXTO_NFE_ENTRADA").AsInteger(), 0);
    EXPECT_TRUE(Arquivos().empty());

    // Notes the DANFE does not find: no question.
    erp.Exec("DELETE FROM KODRU_NFE.VW_NFE2");
    std::unique_ptr<TF_NFe, TComponentFree> f(new TF_NFe(nullptr));
    ui.ExpectModal<TF_Preview>([](TF_Preview& p) { vs::ui::user::Click(p.B_Sair); });
    f->gerarNFe({10}, 1, "ES", -1, 1);
}
