// The pipe-layout NF-e text: the records of a note against a file written by hand, the
// refusal of PIS/COFINS situations the layout has no group for, and the whole run over an ERP
// database (text rows, batch file, missing notes) for every kind of note.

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

// Reads the file as raw bytes, so that CR record ends arrive unchanged. A file that cannot be
// opened yields an empty string and no error; in the comparisons this shows up as a text mismatch.
std::string Le(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Takes the data directory from VS_TEST_DATA, or else a path relative to the working directory, so
// without the variable the tests must run from the source root. The newline that closes the file's
// last line becomes the CR that closes the last record.
std::string Golden(const std::string& nome) {
    const char* d = std::getenv("VS_TEST_DATA");
    std::string t = Le(std::string(d ? d : "tests/support/data") + "/nfe_texto/" + nome);
    std::replace(t.begin(), t.end(), '\n', '\r');  // the file is kept readable; records end in CR
    return t;
}

// The amounts are already formatted text and agree with each other: on a base of 255.00, ICMS at
// 12% is 30.60, IPI at 5% is 12.75, PIS at 1.65% is 4.2075, written 4.21, and COFINS at 7.6% is
// 19.38. The TAG_ entries name the record group for each tax and have to fit the CST beside them.
// A single space stands for an empty field.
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

// Builds the whole input of TextoNotaNFe in memory, without a database. The totals follow from the
// two items: products 255.00 + 50.00 = 305.00, and with IPI 12.75 the note comes to 317.75.
// Changing an item means changing these totals and the hand-written file as well.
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
    // The two references cover both ways to name an earlier note: the first by its access key, the
    // second with a blank key and the state, year and month, issuer, model, series and number
    // instead. The trailing space in the first observation is deliberate input for the complement
    // text.
    n.referenciadas = {{{"refNFe", "41240312345678000199550010000001001000001000"}, {"TIPO", "C"},
                        {"observacao", "NF 100 "}},
                       {{"refNFe", " "}, {"TIPO", "C"}, {"cUF", "41"}, {"AAMM", "2402"}, {"CNPJ", "12345678000199"},
                        {"mod", "55"}, {"serie", "1"}, {"nNF", "99"}, {"observacao", "NF 99"}}};
    n.itens = {ItemTributado(), ItemIsento()};
    // The invoice fields (NFAT, VOrig, VDesc, VLiq) are on the first title alone; the second
    // brings just its own number, due date and value. The instalments differ by one cent, 158.87 +
    // 158.88, so that they add up to 317.75.
    n.titulos = {{{"NFAT", "123"}, {"VOrig", "317.75"}, {"VDesc", "0.00"}, {"VLiq", "317.75"}, {"NDup", "123/1"},
                  {"DVenc", "2024-04-15"}, {"VDup", "158.87"}},
                 {{"NDup", "123/2"}, {"DVenc", "2024-05-15"}, {"VDup", "158.88"}}};
    // Computed last because it reads the note kind and the references set above. Called earlier it
    // would see an empty list and return the observation unchanged.
    n.complemento = ComplementoReferenciadas(n.tpnf, "", n.referenciadas);
    return n;
}

}  // namespace

// The separate check for a line feed gives a clear failure when a record ends in LF; the full
// comparison would report the same fault only as two long unequal texts.
TEST(TextoNFe, StandAloneComplementNoteMatchesTheFileByHand) {
    const std::string texto = TextoNotaNFe(NotaAvulsaComplementar());
    EXPECT_EQ(texto.find('\n'), std::string::npos);
    EXPECT_EQ(texto, Golden("avulsa_complementar.txt"));
}

// The wording depends on both the note kind and the row's TIPO: with "D" rows, kind "A" gives
// "Saída devolução" and "DS" gives "Entrada devolução". As soon as there is a row the observation
// is trimmed, even for "DE", which adds no reference text. The 4344-character limit applies to the
// joined result, so an observation of 5000 characters is cut.
TEST(TextoNFe, ComplementAfterTheReferencedNotes) {
    const std::vector<TLinhaNFe> devolucao = {{{"TIPO", "D"}, {"observacao", "NF 7"}}};
    EXPECT_EQ(ComplementoReferenciadas("A", " obs ", devolucao), "obs Saída devolução referente a:NF 7");
    EXPECT_EQ(ComplementoReferenciadas("DS", "", devolucao), "Entrada devolução referente a:NF 7");
    EXPECT_EQ(ComplementoReferenciadas("DE", " obs ", devolucao), "obs");  // no reference text for DE
    EXPECT_EQ(ComplementoReferenciadas("A", " obs ", {}), " obs ");        // untouched without rows
    const std::string longo(5000, 'x');
    EXPECT_EQ(ComplementoReferenciadas("A", longo, devolucao).size(), 4344u);
}

// The situation is changed in the second item while the first stays valid, so the error must name
// "item 2". The cases cover listed codes, numeric codes outside the groups, a blank, an empty
// string and letters. The map key is spelled CST_CONFINS, but the message is expected to say
// COFINS.
TEST(TextoNFe, UnlistedPisOrCofinsSituationIsRefusedBeforeAnyText) {
    struct Caso {
        const char* campo;
        const char* valor;
        bool aceito;
    } casos[] = {{"CST_PIS", "04", true},      {"CST_PIS", "99", true},     {"CST_PIS", "05", false},
                 {"CST_PIS", "49", false},     {"CST_PIS", " ", false},     {"CST_PIS", "AB", false},
                 {"CST_CONFINS", "06", true},  {"CST_CONFINS", "50", false}, {"CST_CONFINS", "", false}};
    for (const Caso& c : casos) {
        // A fresh note for each case, because the assignment below alters the item and would
        // otherwise carry over into the next case.
        TNotaTextoNFe n = NotaAvulsaComplementar();
        n.itens[1][c.campo] = c.valor;
        if (c.aceito) {
            EXPECT_NO_THROW(TextoNotaNFe(n)) << c.campo << "=" << c.valor;
        } else {
            try {
                TextoNotaNFe(n);
                ADD_FAILURE() << c.campo << "=" << c.valor << " accepted";
            } catch (const Exception& e) {
                // Wrapping the literal in std::string makes this a comparison of text; two const
                // char pointers would be compared by address.
                EXPECT_NE(std::string(e.what()).find(c.campo == std::string("CST_PIS") ? "PIS" : "COFINS"),
                          std::string::npos);
                EXPECT_NE(std::string(e.what()).find("item 2"), std::string::npos) << e.what();
            }
        }
    }
}

// Forbidden characters are dropped, not replaced: "a/b*c?d" becomes "abcd". The name is made of
// the first and last note number, the user, the time as day, month, four-digit year, hour, minute
// and second, and then the suffix, whose parentheses and underscore are kept.
TEST(TextoNFe, FileNameDropsWhatAFileNameCannotHold) {
    const TDateTime t = EncodeDateTime(2024, 3, 15, 9, 5, 7, 0);
    EXPECT_EQ(NomeArquivoNFe(100, 102, "DOM\\JOAO:X", t, "(Romaneio_55)"), "NFe_100-102_DOMJOAOX_15032024090507(Romaneio_55).txt");
    EXPECT_EQ(NomeArquivoNFe(7, 7, "a/b*c?d\"e<f>g|h", t, ""), "NFe_7-7_abcdefgh_15032024090507.txt");
}

// ---------------------------------------------------------------- the whole run

namespace {

// A temporary output folder for the generated files, tied to the object's lifetime. The process id
// in the name keeps test processes that run side by side apart. Within one process the path is the
// same for each fixture, so the removal in the destructor is what gives the next test an empty
// folder.
struct Pasta {
    std::string caminho = std::filesystem::temp_directory_path().string() + "/vs_nfe_texto_" + std::to_string(getpid());
    Pasta() { std::filesystem::create_directories(caminho); }
    ~Pasta() { std::filesystem::remove_all(caminho); }
};

// Runs the generator on entry notes with company 1 fully set up and company 2 without a parameters
// row. The folder's path is stored in the parameters, so files land in the temporary directory.
// The session is declared before the database component that uses it and is therefore destroyed
// after it.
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
    // The observation holds a CR LF on purpose. CR ends a record in the output, so a break left
    // inside a field would split it; the text is expected to read "ENTRADADE INSUMOS", with the
    // break removed and no space put in its place.
    void Nota(int chave, int empresa, int numero) {
        erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", chave}, {"CODIGO_EMPRESA", empresa},
                                              {"CODIGO_FORNECEDOR", 50}, {"NOTA_ENTRADA", numero}, {"SERIE", "1"},
                                              {"VALOR_TOTAL", 100.0}, {"TOTAL_PRODUTOS", 100.0},
                                              {"OBSERVACOES", "ENTRADA\r\nDE INSUMOS"}});
    }
    // The key is the note times ten plus the sequence, so note 10 gets 101 and 102. It stays
    // unique as long as a note has fewer than ten items. The PIS and COFINS situations are
    // parameters because the tests vary them to make a run succeed or fail.
    void Item(int nota, int seq, const char* pis, const char* cofins) {
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", nota * 10 + seq},
                                              {"SEQUENCIAL_NOTA_ENTRADA", nota}, {"DETALHES", "SAL GROSSO"},
                                              {"QUANTIDADE", 4.0}, {"VALOR_UNITARIO", 25.0}, {"VALOR_TOTAL", 100.0},
                                              {"SITUACAO_TRIBUTARIA_PIS", pis},
                                              {"SITUACAO_TRIBUTARIA_COFINS", cofins}});
    }
    // Returns bare file names in whatever order the directory gives them, so a caller that reads
    // the first one should check the count before.
    std::vector<std::string> Arquivos() {
        std::vector<std::string> r;
        for (auto& e : std::filesystem::directory_iterator(pasta.caminho)) r.push_back(e.path().filename().string());
        return r;
    }
    // Goes through the installed GeraNFe hook, as a caller elsewhere in the program would, so a
    // test has to call RegistraGeraNFe first. The ASSERT leaves just this helper when the hook is
    // empty, which avoids calling it; the test itself carries on.
    void Gera(std::vector<double> chaves) {
        ASSERT_TRUE(GeraNFe) << "the generator is installed at start-up";
        GeraNFe(nullptr, chaves, static_cast<int>(chaves.size()), 1, -1, "ES");
    }
};

}  // namespace

// Three keys take three paths: note 10 gets a text, note 11 exists but has no company parameters
// and is listed as missing, and 999 matches no note. The message and the modal handler are queued
// before the run because both appear while it is in progress.
TEST_F(GeraNFeEntrada, StoresTheTextWritesTheBatchAndListsTheNotesWithoutText) {
    RegistraGeraNFe();
    ui.ExpectMessage("gerado com sucesso!").Containing().Type(mtInformation);
    std::vector<std::vector<std::string>> faltantes;
    ui.ExpectModal<TF_NFe_Msg>([&](TF_NFe_Msg& f) {
        // The lines are copied out because the form belongs to the run and cannot be relied on
        // after Gera returns.
        faltantes = f.Linhas;
        f.SetModalResult(mrOk);
    });
    Gera({10, 11, 999});  // 999 is no note at all: not listed

    ASSERT_EQ(faltantes.size(), 1u);
    // In this list the number is padded to nine digits and the series to three, and the supplier's
    // name keeps its accents. In the NF-e text below, the same name appears without them.
    EXPECT_EQ(faltantes[0], (std::vector<std::string>{"Nota: 000000400", "Série: 001", "Destinatário: 50 - AÇOUGUE SÃO JOÃO"}));

    auto linhas = erp.Rows("SELECT NFE, USUARIO_CRIACAO FROM KODRU_MAT.ARQUIVO_TEXTO_NFE_ENTRADA");
    ASSERT_EQ(linhas.size(), 1u);
    const std::string texto = VarToStr(linhas[0][0]);
    // rfind with position 0 matches at the start alone, which makes it a prefix test. The count in
    // the header is 1, as one of the three requested notes produced a text.
    EXPECT_EQ(texto.rfind("NOTA FISCAL|1|\rA|2.00|", 0), 0u) << texto;
    // Two conversions are checked here: Ç and Ã are reduced to plain letters, and the tax number
    // loses its punctuation. The fields the supplier row leaves unset come out as a single space
    // between the bars.
    EXPECT_NE(texto.find("\rE|ACOUGUE SAO JOAO| | |\rE02|98765432000155|\r"), std::string::npos) << texto;
    EXPECT_NE(texto.find("\rQ02|01|"), std::string::npos);
    EXPECT_NE(texto.find("\rZ| |ENTRADADE INSUMOS|\r"), std::string::npos) << texto;
    EXPECT_EQ(texto.find('\n'), std::string::npos);

    const auto arquivos = Arquivos();
    ASSERT_EQ(arquivos.size(), 1u);
    EXPECT_EQ(arquivos[0], NomeArquivoNFe(321, 321, UsuarioAtual(), DataHoraServidor(), ""));
    const std::string conteudo = Le(pasta.caminho + "/" + arquivos[0]);
    // The batch file has one header with the number of notes, followed by the notes' records. With
    // a single note this equals the stored text, header included.
    EXPECT_EQ(conteudo, "NOTA FISCAL|1|\r" + texto.substr(std::string("NOTA FISCAL|1|\r").size()));
    // The run must not leave its key rows behind in this table; leftovers would otherwise be there
    // when the next run starts.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.CLAUSULA_IN WHERE CHAVE = 2").AsInteger(), 0);

    // Again: the row is updated, not doubled.
    ui.ExpectMessage("gerado com sucesso!").Containing();
    ui.ExpectModal<TF_NFe_Msg>([&](TF_NFe_Msg& f) { f.SetModalResult(mrOk); });
    Gera({10, 11});
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.ARQUIVO_TEXTO_NFE_ENTRADA").AsInteger(), 1);
}

// Note 10 keeps its valid first item and gains a second one with COFINS "05", for which the layout
// has no group. No success message is queued, since the exception must end the run before a text
// row or a file has been written.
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

// The first call claims two keys for a list of one, which would read past its end if it were
// accepted. The second has a valid count but the unknown kind "ZZ". Both must fail before a file
// is created.
TEST_F(GeraNFeEntrada, ACountBeyondTheListIsRefused) {
    std::unique_ptr<TF_NFe, TComponentFree> f(new TF_NFe(nullptr));
    EXPECT_THROW(f->gerarNFe({10}, 2, "ES", -1, 1), Exception);
    EXPECT_THROW(f->gerarNFe({10}, 1, "ZZ", -1, 1), Exception);
    EXPECT_TRUE(Arquivos().empty());
}

// Kind "EC" combines two sources: the name and tax number still come from the supplier, while the
// state registration and the address come from the rural property. The postal code loses its
// hyphen, and country 1058 is written although the property row names no country.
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
        // Shell requests accumulate over both turns of the loop, so the test compares the growth
        // since this point. Yes must add one request and No none.
        const size_t antes = ui.ShellRequests().size();
        std::unique_ptr<TF_NFe, TComponentFree> f(new TF_NFe(nullptr));
        ui.ExpectModal<TF_Preview>([](TF_Preview& p) { vs::ui::user::Click(p.B_Sair); });
        ui.ExpectMessage("NF-e(s) gerada(s) com sucesso!\rDeseja transmití-la(s)?").Type(mtConfirmation).Answer(c.resposta);
        f->gerarNFe({10}, 1, "ES", -1, 1);
        // The report belongs to the form, which is still alive after the run, so its pages can be
        // read here. The ASSERT guards the access to the first page in the next line.
        ASSERT_FALSE(f->Relatorio->Pages().empty());
        const std::string pagina = f->Relatorio->Pages()[0].Text();
        // The page text shows how values are printed: number 321 padded to eight digits, payment
        // form 1 as "PAGAMENTO A PRAZO", and the instalment as number, due date and value on one
        // line.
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

// ---------------------------------------------------------------- the outgoing, return and cattle-purchase kinds

// Small notes of each kind through the generator, each stored text against a file written by
// hand, with the complement lines, the referenced notes, the titles and the load suffix.

namespace {

// With VS_NFE_DUMP set, the texts are written out as files to compare by eye.
void Despeja(const std::string& nome, std::string texto) {
    const char* d = std::getenv("VS_NFE_DUMP");
    if (!d) return;
    std::replace(texto.begin(), texto.end(), '\r', '\n');
    std::ofstream(std::string(d) + "/" + nome, std::ios::binary) << texto;
}

// Master data shared by the outgoing, return and purchase tests: a customer that is a legal
// person, a supplier that is a natural person, a carrier, and one product in ICMS group 4. These
// values appear in several of the hand-written files, so a change here affects more than one test.
class TextoNFeTipos : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    Pasta pasta;

    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.EMPRESA",
                   {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORIFICO VELMORRA"}, {"NOME_FANTASIA", "VELMORRA"},
                    {"CGC", "12.345.678/0001-99"}, {"INSCRICAO_ESTADUAL", "9012345678"}, {"ENDERECO", "RUA DAS PALMEIRAS"},
                    {"NUMERO", 100}, {"BAIRRO", "CENTRO"}, {"CODIGO_CIDADE", 4106902}, {"CIDADE", "CURITIBA"},
                    {"UF", "PR"}, {"CEP", "80000-000"}, {"FONE", "(41) 3333-4444"}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"TIPO_EMISSOR", 2},
                                            {"IDENTIFICACAO_AMBIENTE_NFE", 2}, {"PASTA_DESTINO_NFE", pasta.caminho}});
        erp.Insert("KODRU_FIN.CLIENTE",
                   {{"CODIGO_CLIENTE", 7}, {"RAZAO_SOCIAL", "MERCADO CENTRAL LTDA"}, {"TIPO_PESSOA", "J"},
                    {"CGC", "98.765.432/0001-55"}, {"INSCRICAO_ESTADUAL", "1122334455"}, {"ENDERECO", "AV BRASIL"},
                    {"BAIRRO", "VILA NOVA"}, {"CODIGO_CIDADE", 4113700}, {"CIDADE", "LONDRINA"}, {"UF", "PR"},
                    {"CEP", "86000-000"}, {"FONE", "(43) 3322-1100"}});
        erp.Insert("KODRU_MAT.FORNECEDOR",
                   {{"CODIGO_FORNECEDOR", 50}, {"RAZAO_SOCIAL", "AÇOUGUE SÃO JOÃO"}, {"TIPO_PESSOA", "F"},
                    {"CGC", "123.456.789-01"}, {"ENDERECO", "RUA DO GADO"}, {"NUMERO", 5}, {"BAIRRO", "RURAL"},
                    {"CODIGO_CIDADE", 4104204}, {"CIDADE", "CASTRO"}, {"UF", "PR"}, {"CEP", "84165-000"}});
        erp.Insert("KODRU_MAT.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", "5101"}, {"NOME", "VENDA"}});
        erp.Insert("KODRU_MAT.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", "5202"}, {"NOME", "DEVOLUCAO"}});
        erp.Insert("KODRU_MAT.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", "1101"}, {"NOME", "COMPRA GADO"}});
        erp.Insert("KODRU_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", 3}, {"RAZAO_SOCIAL", "TRANSPORTES RAPIDO"},
                                                {"CGC", "11.222.333/0001-44"}, {"INSCRICAO_ESTADUAL", "ISENTO"},
                                                {"ENDERECO", "ROD BR 277 KM 10"}, {"UF", "PR"}, {"CIDADE", "CURITIBA"}});
        erp.Insert("KODRU_FIS.CLASSIFICACAO_FISCAL", {{"ID_CLASSIFICACAO_FISCAL", 1}, {"CODIGO_NCM", "02013000"}});
        erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 11}, {"CODIGO_PRODUTO", 1001}, {"DESCRICAO", "CARNE"},
                                         {"DESCRICAO_FATURAMENTO", "CARNE BOVINA"}, {"ID_CLASSIFICACAO_FISCAL", 1},
                                         {"CODIGO_UNIDADE_MEDIDA", "KG"}, {"SEQUENCIAL_GRUPO_ICMS", 4}});
        // This observation reaches the complement of a note whose product is in group 4 and whose
        // recipient is in PR. Tests that need other rules delete the row first.
        erp.Insert("KODRU_VEN.ITEM_GRUPO_ICMS", {{"SEQUENCIAL_GRUPO_ICMS", 4}, {"DESTINO", "PR"},
                                                 {"OBSERVACAO", "ICMS DIFERIDO CONF. RICMS/PR"}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }

    // An outgoing note of the company; `mais` adds columns or replaces the defaults.
    void NotaSaida(int chave, int numero, vs::test::Row mais = {}) {
        vs::test::Row c = {
            {"SEQUENCIAL_NOTA_SAIDA", chave}, {"CODIGO_EMPRESA", 1},     {"NOTA_SAIDA", numero},
            {"SERIE", "1"},                   {"CODIGO_NATUREZA_OPERACAO", "5101"},
            {"DATA_EMISSAO", EncodeDate(2024, 3, 15)},                  {"DATA_SAIDA", EncodeDate(2024, 3, 16)},
            {"UF_DEST", "PR"},                {"TOTAL_PRODUTOS", 255.0}, {"VALOR_TOTAL", 255.0}};
        // A column already among the defaults has its value replaced and a new one is appended, so
        // the insert does not name a column twice. The supplier return, for example, passes
        // operation "5202" and thereby overrides "5101", while its supplier code is added.
        for (const auto& [coluna, valor] : mais) {
            auto it = std::find_if(c.begin(), c.end(), [&](const auto& p) { return p.first == coluna; });
            if (it != c.end())
                it->second = valor;
            else
                c.emplace_back(coluna, valor);
        }
        erp.Insert("KODRU_MAT.NOTA_SAIDA", c);
    }
    // Adds one product-tax line to the note, from which the complement takes its ICMS wording. The
    // key is the note times ten plus one, so a second call for the same note would reuse it. Base
    // and value are stored as passed; callers keep them in line with the 12% rate, such as 2000
    // and 240.
    void Icms(int nota, double base, double valor) {
        erp.Insert("KODRU_FIS.TRIBUTACAO_SAIDA",
                   {{"SEQUENCIAL_TRIBUTACAO_SAIDA", nota * 10 + 1}, {"SEQUENCIAL_NOTA_SAIDA", nota},
                    {"CODIGO_TIPO_IMPOSTO", 1}, {"CODIGO_NATUREZA_OPERACAO", "5101"}, {"BASE_CALCULO", base},
                    {"ALIQUOTA", 12.0}, {"VALOR", valor}, {"OBSERVACOES", "ICMS PROPRIO"}});
    }

    // Generates a single note and returns its records without the batch header. Kinds "DS" and
    // "FE" are entry notes and store their text in a table of their own; the others use the
    // outgoing table. The query has no filter and expects one row, so a test that generates twice
    // must empty the table in between.
    std::string Gera(const std::string& tipo, double chave, double nfini = -1) {
        ui.ExpectMessage("gerado com sucesso!").Containing();
        std::unique_ptr<TF_NFe, TComponentFree> f(new TF_NFe(nullptr));
        f->gerarNFe({chave}, 1, tipo, nfini, 0);
        const bool entrada = tipo == "DS" || tipo == "FE";
        auto linhas = erp.Rows(std::string("SELECT NFE FROM ") +
                               (entrada ? "KODRU_MAT.ARQUIVO_TEXTO_NFE_ENTRADA" : "KODRU_MAT.ARQUIVO_TEXTO_NFE"));
        EXPECT_EQ(linhas.size(), 1u);
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value, so this return keeps an empty result from being indexed below.
        if (linhas.empty()) return {};
        std::string texto = VarToStr(linhas[0][0]);
        const std::string inicio = std::string("NOTA FISCAL|1|") + "\r";
        EXPECT_EQ(texto.rfind(inicio, 0), 0u);
        texto = texto.substr(inicio.size());
        // The dump file is named after the kind alone, so a later test of the same kind overwrites
        // it.
        Despeja(tipo + ".txt", texto);
        return texto;
    }
    std::vector<std::string> Arquivos() {
        std::vector<std::string> r;
        for (auto& e : std::filesystem::directory_iterator(pasta.caminho)) r.push_back(e.path().filename().string());
        return r;
    }
};

}  // namespace

// A load's sale: the delivery place, the seal, the titles numbered with the test range's
// number, the complement lines (product taxes, ICMS group) and "(Romaneio_n)" in the file name.
TEST_F(TextoNFeTipos, SaleOfALoadMatchesTheFileByHand) {
    erp.Insert("KODRU_FIN.LOCAL_ENTREGA", {{"SEQUENCIAL_LOCAL_ENTREGA", 2}, {"CODIGO_CLIENTE", 7},
                                           {"ENDERECO", "RUA DA ENTREGA"}, {"NUMERO", 9}, {"BAIRRO", "PORTO"},
                                           {"CODIGO_CIDADE", 4113700}, {"CIDADE", "LONDRINA"}, {"UF", "PR"}});
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 8}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 7},
                                    {"NUMERO_PEDIDO", 4410}, {"SEQUENCIAL_LOCAL_ENTREGA", 2}});
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 55}, {"CODIGO_EMPRESA", 1}, {"FRETE", "C"},
                                      {"PLACA", "ABC1234"}, {"UF_PLACA", "PR"}, {"SEQUENCIAL_TRANSPORTADORA", 3},
                                      {"NUMERO_LACRE", "L-900"}});
    NotaSaida(20, 123, {{"CODIGO_CLIENTE", 7}, {"SEQUENCIAL_ROMANEIO", 55}, {"SEQUENCIAL_PEDIDO", 8},
                        {"QUANTIDADE_VOLUMES", 2}, {"ESPECIE_VOLUMES", "CAIXA"}, {"MARCA", "VELMORRA"},
                        {"PESO_LIQUIDO", 10.0}, {"PESO_BRUTO", 11.5}, {"OBSERVACOES_CORPO", "ENTREGAR\r\nPELA MANHA"}});
    erp.Insert("KODRU_VEN.ITEM_SAIDA_PRODUTO",
               {{"ID_ITEM_SAIDA_PRODUTO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 20}, {"SEQUENCIAL_PRODUTO", 11},
                {"CODIGO_UNIDADE_MEDIDA", "KG"}, {"QUANTIDADE", 1.0}, {"PESO", 10.0}, {"VALOR_UNITARIO", 25.5},
                {"CODIGO_NATUREZA_OPERACAO", "5101"}, {"SITUACAO_TRIBUTARIA_ICMS", "00"}, {"MODALIDADE_ICMS", 3},
                {"BASE_CALCULO_ICMS", 255.0}, {"ALIQUOTA_ICMS", 12.0}, {"VALOR_ICMS", 30.6},
                {"SITUACAO_TRIBUTARIA_PIS", "01"}, {"BASE_CALCULO_PIS", 255.0}, {"ALIQUOTA_PIS", 1.65},
                {"VALOR_PIS", 4.21}, {"SITUACAO_TRIBUTARIA_COFINS", "01"}, {"BASE_CALCULO_COFINS", 255.0},
                {"ALIQUOTA_COFINS", 7.6}, {"VALOR_COFINS", 19.38}});
    Icms(20, 255.0, 30.6);
    // what the parameters ask the complement to name, the producing establishment, SUFRAMA of a
    // category that validates it, the fiscal stamp
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET INFORMA_SEQ_CARREGAMENTO_NFE = 1, INFORMA_MOTORISTA_NFE = 1, "
             "INFORMA_FRETE_NFE = 1, INFORMA_ICMS_FRETE_NFE = 1");
    erp.Insert("KODRU_VEN.ESTABELECIMENTO_SIF", {{"CODIGO_EMPRESA", 1}, {"NUMERO_SIF", "1234"}});
    erp.Insert("KODRU_VEN.MOTORISTA", {{"CODIGO_MOTORISTA", 4}, {"NOME", "JOSE DA SILVA"}});
    erp.Exec("UPDATE KODRU_VEN.ROMANEIO SET CODIGO_MOTORISTA = 4, VALOR_FRETE = 1250.5, VALOR_ICMS_FRETE = 150.06");
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 3");
    erp.Insert("KODRU_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 5}, {"DESCRICAO", "ZONA FRANCA"},
                                              {"VALIDA_SUFRAMA", 1}});
    // The validity is set relative to the current date, so the registration is still valid
    // whenever the test runs.
    erp.Exec("UPDATE KODRU_FIN.CLIENTE SET SUFRAMA = '200100300', DATA_VALIDADE_SUFRAMA = SYSDATE + 30");
    // The SUFRAMA registration is stated because the note now has a category with VALIDA_SUFRAMA
    // set. Without this update the customer's data alone would not bring it into the text.
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 5, SELO_FISCAL = 'SF-77' "
             "WHERE SEQUENCIAL_NOTA_SAIDA = 20");
    // the customer at its rural property: registration, document and address of the property
    erp.Insert("KODRU_VEN.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 9}, {"DESCRICAO", "SITIO ALEGRE"},
                                               {"CNPJ", "44.555.666/0001-77"}, {"INSCRICAO_ESTADUAL", "5566778899"},
                                               {"ENDERECO", "ESTRADA DO SITIO"}, {"NUMERO", "KM 4"},
                                               {"BAIRRO", "ZONA RURAL"}, {"CODIGO_CIDADE", 4104204},
                                               {"CIDADE", "CASTRO"}, {"UF", "PR"}, {"CEP", "84165-000"}});
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET ID_PROPRIEDADE_RURAL = 9 WHERE SEQUENCIAL_NOTA_SAIDA = 20");
    // the fiscal-guideline price above the sale's price: stated in the item's information
    erp.Exec("UPDATE KODRU_FIN.CLIENTE SET ID_TABELA_PAUTA = 2");
    // The sale's unit price is 25.5 and the customer uses table 2, where 27.0 and 26.0 both lie
    // above it. The negative price and the 99.0 of table 3 are there to be passed over; which
    // price is stated is fixed by the hand-written file.
    const struct { int id, tabela; double preco; } pautas[] = {{1, 2, 27.0}, {2, 2, 26.0}, {3, 2, -30.0}, {4, 3, 99.0}};
    for (const auto& t : pautas)
        erp.Insert("KODRU_VEN.ITEM_TABELA_PAUTA", {{"ID_ITEM_TABELA_PAUTA", t.id}, {"ID_TABELA_PAUTA", t.tabela},
                                                   {"SEQUENCIAL_PRODUTO", 11}, {"PRECO", t.preco}});
    // a line with boxes: their weight; a line sold by unit: its quantity, though it has boxes
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 12}, {"CODIGO_PRODUTO", 1002}, {"DESCRICAO", "COSTELA"},
                                     {"ID_CLASSIFICACAO_FISCAL", 1}});
    erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "CX"}, {"TIPO_UNIDADE_MEDIDA", "P"}});
    erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "UN"}, {"TIPO_UNIDADE_MEDIDA", "U"}});
    // Both lines have quantity 2, weight 30 and two boxes of 12.25, so the figure in the text
    // reveals its source. The "CX" line must show the boxes' 24.5 and the "UN" line the quantity
    // 2; the 30 would mean that the line's own weight was used.
    const struct { int id; const char* unidade; } linhas[] = {{2, "CX"}, {3, "UN"}};
    for (const auto& l : linhas) {
        erp.Insert("KODRU_VEN.ITEM_SAIDA_PRODUTO",
                   {{"ID_ITEM_SAIDA_PRODUTO", l.id}, {"SEQUENCIAL_NOTA_SAIDA", 20}, {"SEQUENCIAL_PRODUTO", 12},
                    {"CODIGO_UNIDADE_MEDIDA", l.unidade}, {"QUANTIDADE", 2.0}, {"PESO", 30.0},
                    {"VALOR_UNITARIO", 10.0}, {"CODIGO_NATUREZA_OPERACAO", "5101"}});
        for (int c = 1; c <= 2; ++c)
            erp.Insert("KODRU_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", l.id * 10 + c},
                                                      {"ID_ITEM_SAIDA_PRODUTO", l.id}, {"PESO", 12.25}});
    }
    // Two instalments of 127.5 make up the note's 255.0 and fall due in consecutive months. They
    // are stored as 123/1 and 123/2, after the note's real number, while the run below starts its
    // numbering at 100.
    for (int p = 1; p <= 2; ++p) {
        erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 900 + p}, {"CODIGO_EMPRESA", 1},
                                                {"NUMERO_TITULO", "123/" + std::to_string(p)},
                                                {"VALOR", p == 1 ? 127.5 : 127.5},
                                                {"DATA_VENCIMENTO", EncodeDate(2024, 3 + p, 15)}});
        erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER",
                   {{"SEQUENCIAL_TITULO_RECEBER", 900 + p}, {"SEQUENCIAL_NOTA_SAIDA", 20}});
    }

    const std::string texto = Gera("F", 20, 100);
    EXPECT_EQ(texto, Golden("faturamento_carga.txt"));
    const auto arquivos = Arquivos();
    ASSERT_EQ(arquivos.size(), 1u);
    // The file name carries 100, the first number given to the run, although the stored note has
    // number 123. The nine characters compared take in that number, the dash and the first digit
    // of the last number.
    EXPECT_EQ(arquivos[0].substr(0, 9), "NFe_100-1") << arquivos[0];
    EXPECT_NE(arquivos[0].find("(Romaneio_55).txt"), std::string::npos) << arquivos[0];
}

// Three sales in the test environment with the first number 100: 100, 101 and 102.
TEST_F(TextoNFeTipos, SalesInTheTestEnvironmentAreNumberedFromTheFirstNumber) {
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 56}, {"CODIGO_EMPRESA", 1}, {"FRETE", "F"}});
    for (int n = 0; n < 3; ++n) NotaSaida(40 + n, 500 + n, {{"CODIGO_CLIENTE", 7}, {"SEQUENCIAL_ROMANEIO", 56}});
    ui.ExpectMessage("gerado com sucesso!").Containing();
    std::unique_ptr<TF_NFe, TComponentFree> f(new TF_NFe(nullptr));
    f->gerarNFe({40, 41, 42}, 3, "F", 100, 0);
    auto linhas = erp.Rows("SELECT NFE FROM KODRU_MAT.ARQUIVO_TEXTO_NFE ORDER BY SEQUENCIAL_NOTA_SAIDA");
    ASSERT_EQ(linhas.size(), 3u);
    for (int n = 0; n < 3; ++n) {
        const std::string texto = VarToStr(linhas[n][0]);
        EXPECT_NE(texto.find("|55|1|10" + std::to_string(n) + "|2024-03-15|"), std::string::npos) << texto;
        EXPECT_NE(texto.find("\rY|\rY02|||||\rZ|"), std::string::npos) << texto;  // no titles: empty fields
    }
    // freight paid by the customer and no carrier: the customer's document in X04
    EXPECT_NE(VarToStr(linhas[0][0]).find("\rX|1|\r"), std::string::npos);
    EXPECT_NE(VarToStr(linhas[0][0]).find("\rX04|98765432000155|\r"), std::string::npos);
    const auto arquivos = Arquivos();
    // The three notes go into one batch file, named after the first and last assigned number and
    // the load they share.
    ASSERT_EQ(arquivos.size(), 1u);
    EXPECT_EQ(arquivos[0].rfind("NFe_100-102_", 0), 0u) << arquivos[0];
    EXPECT_NE(arquivos[0].find("(Romaneio_56).txt"), std::string::npos) << arquivos[0];
}

// A stand-alone note complementing a sale: finality 2, the sale's access key in B13, the typed
// lines as items, an empty title group, and "Nota Complementar referente a:" in the complement.
TEST_F(TextoNFeTipos, StandAloneComplementNoteMatchesTheFileByHand) {
    erp.Insert("KODRU_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 2}, {"DESCRICAO", "COMPLEMENTO"},
                                              {"COMPLEMENTO", 1}});
    NotaSaida(20, 123, {{"CODIGO_CLIENTE", 7}, {"CHAVE_ACESSO_NFE", "41240312345678000199550010000001231000001234"}});
    NotaSaida(30, 124, {{"CODIGO_CLIENTE", 7}, {"SEQUENCIAL_CATEGORIA_PEDIDO", 2}, {"SEQUENCIAL_NOTA_SAIDA_COMPLEMENTO", 20},
                        {"TOTAL_PRODUTOS", 12.0}, {"VALOR_TOTAL", 12.0}, {"OBSERVACOES_ADICIONAIS", "FISCO OBS"}});
    erp.Insert("KODRU_MAT.ITEM_NOTA_SERVICO",
               {{"SEQUENCIAL_ITEM_NOTA_SERVICO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 30}, {"DESCRICAO", "COMPLEMENTO DE PRECO"},
                {"UNIDADE", "UN"}, {"QUANTIDADE", 1.0}, {"VALOR_UNITARIO", 12.0}, {"VALOR_TOTAL", 12.0},
                {"CODIGO_NATUREZA_OPERACAO", "5101"}, {"SITUACAO_TRIBUTARIA_ICMS", "90"}});

    EXPECT_EQ(Gera("A", 30), Golden("avulsa_complemento_venda.txt"));
}

// A return to a supplier: the supplier as recipient, the cattle returned by species and the
// typed lines, the entry notes returned as references without a reference text.
TEST_F(TextoNFeTipos, ReturnToASupplierMatchesTheFileByHand) {
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 70}, {"CODIGO_EMPRESA", 1},
                                          {"CODIGO_FORNECEDOR", 50}, {"NOTA_ENTRADA", 321}, {"SERIE", "2"},
                                          {"DATA_EMISSAO", EncodeDate(2024, 2, 10)}});
    NotaSaida(31, 125, {{"CODIGO_FORNECEDOR", 50}, {"CODIGO_NATUREZA_OPERACAO", "5202"}, {"TOTAL_PRODUTOS", 3000.0},
                        {"VALOR_TOTAL", 3000.0}});
    erp.Insert("KODRU_MAT.NOTA_DEVOLUCAO", {{"ID_NOTA_DEVOLUCAO", 5}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_NOTA_SAIDA", 31}});
    erp.Insert("KODRU_MAT.ENTRADA_NOTA_DEVOLUCAO", {{"ID_NOTA_DEVOLUCAO", 5}, {"SEQUENCIAL_NOTA_ENTRADA", 70}});
    erp.Insert("KODRU_PEC.ESPECIE_GADO", {{"ID_ESPECIE_GADO", 3}, {"DESCRICAO", "BOI GORDO"}});
    erp.Insert("KODRU_PEC.ITEM_NOTA_DEVOLUCAO",
               {{"ID_ITEM_NOTA_DEVOLUCAO", 1}, {"ID_NOTA_DEVOLUCAO", 5}, {"SEQUENCIAL_NOTA_ENTRADA", 70}, {"ID_ESPECIE_GADO", 3}, {"QUANTIDADE", 2.0},
                {"VALOR_UNITARIO", 1500.0}, {"VALOR_TOTAL", 3000.0}, {"CODIGO_NATUREZA_OPERACAO", "5202"},
                {"SITUACAO_TRIBUTARIA_ICMS", "40"}});

    EXPECT_EQ(Gera("DE", 31), Golden("devolucao_fornecedor.txt"));
}

// A customer's return: the customer of the return as recipient, its lines, the sale returned as
// reference and "Entrada devolução referente a:" with the sale's number.
TEST_F(TextoNFeTipos, CustomersReturnMatchesTheFileByHand) {
    NotaSaida(20, 123, {{"CODIGO_CLIENTE", 7}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 71}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 322},
                                          {"SERIE", "1"}, {"CODIGO_NATUREZA_OPERACAO", "5202"},
                                          {"DATA_EMISSAO", EncodeDate(2024, 3, 20)},
                                          {"DATA_ENTRADA", EncodeDate(2024, 3, 21)}, {"TOTAL_PRODUTOS", 51.0},
                                          {"VALOR_TOTAL", 51.0}, {"OBSERVACOES", "MERCADORIA AVARIADA"}});
    erp.Insert("KODRU_VEN.DEVOLUCAO_CLIENTE", {{"ID_DEVOLUCAO_CLIENTE", 9}, {"SEQUENCIAL_NOTA_ENTRADA", 71},
                                               {"SEQUENCIAL_NOTA_SAIDA", 20}, {"CODIGO_CLIENTE", 7}});
    erp.Insert("KODRU_VEN.DEVOLUCAO_CLIENTE_ITEM",
               {{"ID_DEVOLUCAO_CLIENTE_ITEM", 1}, {"ID_DEVOLUCAO_CLIENTE", 9}, {"SEQUENCIAL_PRODUTO", 11},
                {"CODIGO_UNIDADE_MEDIDA", "KG"}, {"QUANTIDADE", 1.0}, {"PESO", 2.0}, {"VALOR_UNITARIO", 25.5},
                {"VALOR_TOTAL", 51.0}, {"CODIGO_NATUREZA_OPERACAO", "5202"}, {"SITUACAO_TRIBUTARIA_ICMS", "00"},
                {"BASE_CALCULO_ICMS", 51.0}, {"ALIQUOTA_ICMS", 12.0}, {"VALOR_ICMS", 6.12}});
    // the sale's product had an ICMS group for the state: its observation is in the complement
    erp.Insert("KODRU_VEN.ITEM_SAIDA_PRODUTO", {{"ID_ITEM_SAIDA_PRODUTO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 20},
                                                {"SEQUENCIAL_PRODUTO", 11}, {"QUANTIDADE", 2.0}});

    EXPECT_EQ(Gera("DS", 71), Golden("devolucao_cliente.txt"));
}

// A cattle purchase: the producer at the rural property, the cattle by species, a described
// line and the ICMS of origin as a last line; the complement ends with the producer notes'
// total and their numbers.
TEST_F(TextoNFeTipos, CattlePurchaseMatchesTheFileByHand) {
    erp.Insert("KODRU_PEC.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 6}, {"ID_ENTIDADE", 60},
                                               {"INSCRICAO_PRODUTOR", "PR-778899"}, {"ENDERECO", "FAZENDA BOA VISTA"},
                                               {"UF", "PR"}, {"CEP", "84160-000"}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 72}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 323},
                                          {"SERIE", "1"}, {"CODIGO_FORNECEDOR", 50}, {"ID_PROPRIEDADE_RURAL", 6},
                                          {"CODIGO_NATUREZA_OPERACAO", "1101"},
                                          {"DATA_EMISSAO", EncodeDate(2024, 4, 2)},
                                          {"DATA_ENTRADA", EncodeDate(2024, 4, 2)}, {"TOTAL_PRODUTOS", 6150.0},
                                          {"VALOR_TOTAL", 6150.0}});
    erp.Insert("KODRU_PEC.ACERTO", {{"ID_ACERTO", 15}, {"ID_ORDEM_COMPRA_GADO", 33}, {"ICMS_ORIGEM", 120.0}});
    erp.Insert("KODRU_PEC.ACERTO_NOTA_FISCAL", {{"ID_ACERTO", 15}, {"SEQUENCIAL_NOTA_ENTRADA", 72}});
    erp.Insert("KODRU_PEC.ESPECIE_GADO", {{"ID_ESPECIE_GADO", 3}, {"DESCRICAO", "BOI GORDO"}});
    erp.Insert("KODRU_PEC.ITEM_ESPECIE_NOTA", {{"ID_ITEM_ESPECIE_NOTA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 72},
                                               {"ID_ESPECIE_GADO", 3}, {"QUANTIDADE", 4.0}, {"VALOR_UNITARIO", 1500.0},
                                               {"VALOR_TOTAL", 6000.0}, {"CODIGO_NATUREZA_OPERACAO", "1101"}});
    erp.Insert("KODRU_PEC.ITEM_DESCRICAO_NOTA", {{"ID_ITEM_DESCRICAO_NOTA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 72},
                                                 {"DESCRICAO", "FRETE DO GADO"}, {"QUANTIDADE", 1.0},
                                                 {"VALOR_UNITARIO", 30.0}, {"VALOR_TOTAL", 30.0}});
    for (int n = 1; n <= 2; ++n)
        erp.Insert("KODRU_PEC.NOTA_FISCAL_PRODUTOR",
                   {{"ID_NOTA_FISCAL_PRODUTOR", n}, {"ID_ORDEM_COMPRA_GADO", 33}, {"ID_ENTIDADE", 60},
                    {"VALOR_TOTAL", n == 1 ? 4000.0 : 2150.0}, {"NUMERO_NOTA_FISCAL_PRODUTOR", 880 + n}});
    // A purchase has no sold product to take an ICMS group from; the group comes from the
    // company's cattle parameters, and group 4 is the one the fixture gives an observation for PR.
    erp.Insert("KODRU_PEC.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_GRUPO_ICMS", 4}});

    EXPECT_EQ(Gera("FE", 72), Golden("compra_gado.txt"));
}

// A complement longer than the layout's limit is cut to 4344 characters.
TEST_F(TextoNFeTipos, TheComplementIsCutToTheLayoutsLimit) {
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 57}, {"CODIGO_EMPRESA", 1}});
    NotaSaida(45, 600, {{"CODIGO_CLIENTE", 7}, {"SEQUENCIAL_ROMANEIO", 57}});
    for (int n = 1; n <= 80; ++n)
        erp.Insert("KODRU_FIS.TRIBUTACAO_SAIDA",
                   {{"SEQUENCIAL_TRIBUTACAO_SAIDA", n}, {"SEQUENCIAL_NOTA_SAIDA", 45}, {"CODIGO_TIPO_IMPOSTO", 1},
                    {"CODIGO_NATUREZA_OPERACAO", "5101"}, {"BASE_CALCULO", 1000.0 + n}, {"ALIQUOTA", 12.0},
                    {"VALOR", 120.0}, {"OBSERVACOES", "LINHA " + std::to_string(n)}});
    const std::string texto = Gera("F", 45);
    const auto z = texto.rfind("\rZ| |");
    ASSERT_NE(z, std::string::npos);
    const std::string infCpl = "Romaneio: 57 Pedido: . ";
    // The prefix searched for is five characters long, counting the CR, and the record closes with
    // two more, so what remains is the complement field alone. This arithmetic requires the Z
    // record to be the last one in the text.
    const std::string resto = texto.substr(z + 5, texto.size() - z - 5 - 2);  // without the closing "|" and CR
    // The limit covers the complement but not the load and order sentence put in front of it. That
    // sentence has 23 characters, so the whole field comes to 4367. The order number in it is
    // empty because the note has no order.
    EXPECT_EQ(resto.size(), infCpl.size() + 4344u) << resto.substr(0, 80);
    EXPECT_EQ(resto.rfind(infCpl + "Nat. Op.: 5101 Base Calc. Prod.: 1.001,00 ", 0), 0u) << resto.substr(0, 80);
}

// A sale to a public body states the ICMS it does not pay (base less its reduction, times the
// rate) before the product-tax lines; a freight-ICMS category leaves those lines out.
TEST_F(TextoNFeTipos, ASaleToAPublicBodyStatesTheIcmsDiscounted) {
    erp.Insert("KODRU_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 3}, {"DESCRICAO", "ORGAO PUBLICO"},
                                              {"VENDA_ORGAO_PUBLICO", 1}, {"CALCULA_ICMS_SOBRE_FRETE", 1}});
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 58}, {"CODIGO_EMPRESA", 1}});
    NotaSaida(46, 601, {{"CODIGO_CLIENTE", 7}, {"SEQUENCIAL_ROMANEIO", 58}, {"SEQUENCIAL_CATEGORIA_PEDIDO", 3}});
    erp.Insert("KODRU_VEN.ITEM_SAIDA_PRODUTO",
               {{"ID_ITEM_SAIDA_PRODUTO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 46}, {"SEQUENCIAL_PRODUTO", 11},
                {"QUANTIDADE", 1.0}, {"VALOR_UNITARIO", 2000.0}, {"BASE_CALCULO_ICMS", 2000.0},
                {"REDUCAO_ICMS", 10.0}, {"ALIQUOTA_ICMS", 12.0}});
    Icms(46, 2000.0, 240.0);
    const std::string texto = Gera("F", 46);
    EXPECT_NE(texto.find("|Romaneio: 58 Pedido: . VALOR DO ICMS DESCONTADO R$ 216,00 ICMS DIFERIDO CONF. RICMS/PR |\r"),
              std::string::npos)
        << texto;
}

// The ICMS-group observation holds for the recipient's state and, where the group row names
// them, only for its order category and the state's region.
TEST_F(TextoNFeTipos, IcmsGroupObservationsMatchTheCategoryAndTheRegion) {
    erp.Insert("KODRU_MAT.ESTADO", {{"UF", "PR"}, {"CODIGO_REGIAO_UF", "SUL"}});
    erp.Insert("KODRU_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 6}, {"DESCRICAO", "VAREJO"}});
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 59}, {"CODIGO_EMPRESA", 1}});
    erp.Exec("DELETE FROM KODRU_VEN.ITEM_GRUPO_ICMS");
    // The note stays the same, category 6 for a customer in PR, whose region is SUL, and the group
    // row varies. A null category or region in the row matches anything, while a filled one must
    // be equal: 7 and NORTE fail. State SC fails with both left null.
    struct Caso {
        const char* estado;
        Variant categoria, regiao;
        bool citada;
    } casos[] = {{"PR", Null, Null, true},  {"PR", 6, Null, true},   {"PR", 7, Null, false},
                 {"PR", Null, "SUL", true}, {"PR", 6, "SUL", true},  {"PR", 6, "NORTE", false},
                 {"SC", Null, Null, false}};
    int chave = 50;
    for (const Caso& c : casos) {
        erp.Exec("DELETE FROM KODRU_VEN.ITEM_GRUPO_ICMS");
        // Gera expects exactly one stored text, so the one from the previous case has to go before
        // the next run.
        erp.Exec("DELETE FROM KODRU_MAT.ARQUIVO_TEXTO_NFE");
        erp.Insert("KODRU_VEN.ITEM_GRUPO_ICMS", {{"SEQUENCIAL_GRUPO_ICMS", 4}, {"DESTINO", c.estado},
                                                 {"SEQUENCIAL_CATEGORIA_PEDIDO", c.categoria},
                                                 {"CODIGO_REGIAO_UF", c.regiao}, {"OBSERVACAO", "OBS DO GRUPO"}});
        // A new key for each case, since the notes of earlier cases stay in the table. The item
        // inserted next uses the same number as its own key.
        NotaSaida(chave, 700 + chave, {{"CODIGO_CLIENTE", 7}, {"SEQUENCIAL_ROMANEIO", 59}, {"SEQUENCIAL_CATEGORIA_PEDIDO", 6}});
        erp.Insert("KODRU_VEN.ITEM_SAIDA_PRODUTO", {{"ID_ITEM_SAIDA_PRODUTO", chave}, {"SEQUENCIAL_NOTA_SAIDA", chave},
                                                    {"SEQUENCIAL_PRODUTO", 11}, {"QUANTIDADE", 1.0}});
        const std::string texto = Gera("F", chave);
        EXPECT_EQ(texto.find("OBS DO GRUPO") != std::string::npos, c.citada)
            << c.estado << " " << VarToStr(c.categoria) << " " << VarToStr(c.regiao);
        // Arquivos returns a finished list, so deleting here does not disturb a directory walk
        // still in progress.
        for (const auto& f : Arquivos()) std::filesystem::remove(pasta.caminho + "/" + f);
        ++chave;
    }
}

// Without the parameters asking, the sale's complement names no loading sequence, driver or
// freight; SUFRAMA needs a validating category; a foreign customer's country is named.
TEST_F(TextoNFeTipos, TheSalesComplementNamesOnlyWhatItIsAskedFor) {
    erp.Insert("KODRU_FIS.PAIS", {{"ID_PAIS", 3}, {"CODIGO_PAIS", 5860}, {"NOME", "PARAGUAI"}});
    erp.Insert("KODRU_VEN.MOTORISTA", {{"CODIGO_MOTORISTA", 4}, {"NOME", "JOSE DA SILVA"}});
    erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 60}, {"CODIGO_EMPRESA", 1}, {"CODIGO_MOTORISTA", 4},
                                      {"VALOR_FRETE", 100.0}, {"VALOR_ICMS_FRETE", 12.0}});
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 9}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 7},
                                    {"NUMERO_PEDIDO", 77}, {"ORDEM_CARREGAMENTO", 2}});
    erp.Insert("KODRU_VEN.ESTABELECIMENTO_SIF", {{"CODIGO_EMPRESA", 1}, {"NUMERO_SIF", "55"},
                                                 {"NOME_PRODUTOR", "UNIDADE CASTRO"}});
    erp.Exec("UPDATE KODRU_FIN.CLIENTE SET UF = 'EX', ID_PAIS = 3, SUFRAMA = '200100300', "
             "DATA_VALIDADE_SUFRAMA = SYSDATE + 30");
    NotaSaida(47, 602, {{"CODIGO_CLIENTE", 7}, {"SEQUENCIAL_ROMANEIO", 60}, {"SEQUENCIAL_PEDIDO", 9},
                        {"OBSERVACOES_CORPO", "OBS"}});
    // sold at the fiscal-guideline price: nothing to state
    erp.Exec("UPDATE KODRU_FIN.CLIENTE SET ID_TABELA_PAUTA = 2");
    erp.Insert("KODRU_VEN.ITEM_TABELA_PAUTA", {{"ID_ITEM_TABELA_PAUTA", 1}, {"ID_TABELA_PAUTA", 2},
                                               {"SEQUENCIAL_PRODUTO", 11}, {"PRECO", 27.0}});
    erp.Insert("KODRU_VEN.ITEM_SAIDA_PRODUTO", {{"ID_ITEM_SAIDA_PRODUTO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 47},
                                                {"SEQUENCIAL_PRODUTO", 11}, {"QUANTIDADE", 1.0}, {"VALOR_UNITARIO", 27.0}});
    const std::string texto = Gera("F", 47);
    // The H record's second field is blank because the unit price, 27.0, equals the guideline
    // price. The guideline is stated when it lies above the price, not when the two are equal.
    EXPECT_NE(texto.find("\rH|1| |\r"), std::string::npos) << texto;
    EXPECT_NE(texto.find("\rZ| |MERCADORIA PRODUZIDA POR UNIDADE CASTRO SIF 55. Pais de destino: PARAGUAI. "
                         "Romaneio: 60 Pedido: 77. OBS"),
              std::string::npos)
        << texto;
}

// A stand-alone note to a customer at its rural property: the property's registration,
// document and address, the customer's name and what the property lacks.
TEST_F(TextoNFeTipos, AStandAloneNoteGoesToTheCustomersRuralProperty) {
    erp.Insert("KODRU_VEN.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 9}, {"INSCRICAO_ESTADUAL", "5566778899"},
                                               {"ENDERECO", "ESTRADA DO SITIO"}, {"CEP", "84165-000"}});
    NotaSaida(32, 126, {{"CODIGO_CLIENTE", 7}, {"ID_PROPRIEDADE_RURAL", 9}});
    const std::string texto = Gera("A", 32);
    EXPECT_NE(texto.find("\rE|MERCADO CENTRAL LTDA|5566778899| |\rE02|98765432000155|\r"
                         "E05|ESTRADA DO SITIO|SN| |VILA NOVA|4113700|LONDRINA|PR|84165000|"),
              std::string::npos)
        << texto;
}
