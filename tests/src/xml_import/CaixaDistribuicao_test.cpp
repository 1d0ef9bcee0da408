// The inbox's traffic with the authority and the import forms: an NF-e and a CT-e of the inbox
// reach the import form, the distribution by NSU across two calls and its 656 wait, the
// DANFE/DACTE export, and the Multi-CTe rows whose failures go to their own log.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "erpdb/demo/DemoData.h"
#include "platform/os/Zip.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "tests/src/xml_import/CaixaEntradaFixture.h"
#include "tests/support/fakes/SefazFake.h"

namespace vs::test {
namespace {

namespace user = vs::ui::user;
namespace fs = std::filesystem;
namespace demo = vs::erpdb::demo;
using ::testing::HasSubstr;

// Both keys follow the 44-digit layout of Brazilian fiscal documents and agree with the demo data:
// issuer 18734205000166, model 55 and number 31457 for the NF-e; issuer 30917642000110, model 57
// and number 88214 for the CT-e. Change a key and the suppliers, numbers and file names expected
// below must change with it.
const char* const kChaveNFe = "35261218734205000166550010000314571528164932";
const char* const kChaveCTe = "35261230917642000110570010000882141402751360";

// Created on first use and shared by all tests of the process; the process id in the name keeps
// parallel runs apart. Files left by one test are still there for the next, so a test that counts
// files must empty its own subfolder.
const std::string& Pasta() {
    static const std::string p = [] {
        std::string d = fs::temp_directory_path().string() + "/vs_caixa_dist_" + std::to_string(::getpid());
        fs::create_directories(d);
        return d;
    }();
    return p;
}
// Generated once per process and reused by each fixture. The CNPJ is that of company 1, and the
// password must equal the one SetUp writes into PARAMETROS.
const vs::fakes::SefazCertificados& Certificados() {
    static auto c = vs::fakes::SefazCertificados::Gera(Pasta() + "/cert", "11222333000181", "senha-A1");
    return c;
}

// The demo NF-e addressed to company 1 of this world (it names the demo company).
std::string NFeDaEmpresa() {
    // The search starts at <dest>, so an earlier occurrence of the number would stay as it is.
    // Both CNPJs have 14 digits, which is why 14 characters are replaced. If the demo text no
    // longer held the number, replace() would throw out_of_range instead of returning an unchanged
    // document.
    std::string xml = demo::Documento(demo::kNFeRegular)->texto;
    const size_t dest = xml.find("<dest>");
    const size_t p = xml.find("41552780000160", dest);
    return xml.replace(p, 14, "11222333000181");
}

// Adds a fake authority to the inbox fixture and points the program's configuration and
// certificate settings at it. Tests publish documents on sefaz, act through the forms, then check
// the database, the log and the requests the fake received.
class Distribuicao : public CaixaEntradaTest {
protected:
    // The base set-up runs first because the database used at the end comes from it. The home
    // folder has to exist before the two configuration files are written into it.
    void SetUp() override {
        CaixaEntradaTest::SetUp();
        sefaz.Start();
        fs::create_directories(Pasta() + "/home");
        setenv("VELMORRA_HOME", (Pasta() + "/home").c_str(), 1);
        sefaz.EscreveConfiguracao(Pasta() + "/home/nfeConfig.ini", Certificados());
        sefaz.EscreveConfiguracao(Pasta() + "/home/cteConfig.ini", Certificados());
        ParametrosEDoc();
        // The client certificate and its password come from the database, not from the ini files,
        // so both places are filled before a test opens the inbox.
        erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET MENSAGEIRO = 'N', CAMINHO_CERTIFICADO = :C, SENHA_CERTIFICADO = 'senha-A1'",
                 {{"C", Variant(Certificados().clientePfx)}});
    }
    // The base fixture is torn down while the fake is still running and VELMORRA_HOME is still
    // set; only then are those two removed.
    void TearDown() override {
        CaixaEntradaTest::TearDown();
        sefaz.Stop();
        unsetenv("VELMORRA_HOME");
    }
    // Returns the last NSU sent in each distribution request, in the order received. Requests
    // without the tag are skipped, so the size of the result counts distribution queries only. The
    // offset 8 is the length of <ultNSU>, and the value is 15 digits padded with zeros.
    std::vector<std::string> NsusPedidos() {
        std::vector<std::string> r;
        for (const auto& rq : sefaz.Servidor().Requests()) {
            size_t a = rq.body.find("<ultNSU>");
            if (a != std::string::npos) r.push_back(rq.body.substr(a + 8, 15));
        }
        return r;
    }
    // A member, not a static: each test gets its own fake, with no published documents or recorded
    // requests from the test before.
    vs::fakes::SefazFake sefaz{Certificados(), VS_XSD_DIR};
};

TEST_F(Distribuicao, AnInboxNfeAndCteReachTheImportForm) {
    // The issuer needs both an active entity with its CNPJ and a supplier linked to it; code 200
    // is the supplier the NF-e form is expected to find.
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 20}, {"ATIVA", 1}, {"CPF_CNPJ", "18734205000166"}});
    Fornecedor(200, "TORVALE EMBALAGENS", "18734205000166", 20);
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 21}, {"ATIVA", 1}, {"CPF_CNPJ", "30917642000110"}});
    Fornecedor(201, "RODAVIA TRANSPORTES", "30917642000110", 21);
    Documento(1, kChaveNFe);
    Documento(2, kChaveCTe, {{"TIPO_CONSULTA", "CTE"}, {"NSU", 2}});
    // The recipient is changed to company 1 first; with the demo recipient the import would stop
    // before the form, as the next test shows.
    sefaz.PublicaNFe(kChaveNFe, vs::fakes::DocumentoAutorizado(sefaz, NFeDaEmpresa()));
    sefaz.PublicaCTe(kChaveCTe, demo::Documento(demo::kCTeFrete)->texto);
    sefaz.SituacaoCTe(kChaveCTe, 100, "Autorizado o uso do CT-e");
    sefaz.AutorizaDocumento(demo::Documento(demo::kCTeFrete)->texto);
    AbreCaixa();
    for (const char* chave : {kChaveNFe, kChaveCTe}) {
        SCOPED_TRACE(chave);
        user::Click(lista->btnLocaliza);
        Marca(chave);
        std::string especie;
        // Registered before the click because the form opens modally inside it. The callback runs
        // while the form is open and must close it, or the click would not return. It copies the
        // species out, so the check after the click also fails if the form never appeared: the
        // string would still be empty.
        ui.ExpectModal<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>([&](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) {
            especie = f.nEspecie;
            EXPECT_EQ(f.nChaveAcesso, chave);
            if (especie == "NFE") {
                EXPECT_EQ(f.codigo_fornecedor, 200);
            }
            user::CloseForm(&f);
        });
        user::Click(caixa->b_importa_nota);
        EXPECT_EQ(especie, std::string(chave) == kChaveNFe ? "NFE" : "CTE");
        EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.MDE_XMLNFE WHERE CHAVE = :K", {{"K", Variant(chave)}}).AsInteger(), 1);
    }
    // The CT-e is stored exactly as the authority delivered it, character for character.
    EXPECT_EQ(erp.Value("SELECT ARQUIVO_XML FROM KODRU_FIS.MDE_XMLNFE WHERE CHAVE = :K", {{"K", Variant(kChaveCTe)}}).AsString(),
              demo::Documento(demo::kCTeFrete)->texto);
}

// No modal form is expected here: the recipient's CNPJ is checked after the download and the
// refusal goes to the log, in red, with no entry invoice created.
TEST_F(Distribuicao, AnNfeAddressedToAnotherCompanyIsRefusedBeforeTheForm) {
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 20}, {"ATIVA", 1}, {"CPF_CNPJ", "18734205000166"}});
    Fornecedor(200, "TORVALE EMBALAGENS", "18734205000166", 20);
    Documento(1, kChaveNFe);
    sefaz.PublicaNFe(kChaveNFe, demo::Documento(demo::kNFeRegular)->texto);  // addressed to 41552780000160
    sefaz.AutorizaDocumento(demo::Documento(demo::kNFeRegular)->texto);
    AbreCaixa();
    Marca(kChaveNFe);
    user::Click(caixa->b_importa_nota);
    EXPECT_EQ(LogLinhas().back(),
              std::string("CNPJ do Destinatário da Nota não confere com a Empresa selecionada. Chave de Acesso: ") + kChaveNFe);
    // The colour is read by line index, so Count() - 1 is the same last line whose text was just
    // compared.
    EXPECT_EQ(CorLog(lista->redtResultado->Lines()->Count() - 1), clRed);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA").AsInteger(), 0);
}

// Follows the stored position through the calls: the first asks from 0 and takes NSU 1 and 2, the
// second asks from 2 and takes NSU 3, the third is answered with 656, the fourth sends nothing,
// and the last asks from 3 again.
TEST_F(Distribuicao, ByNsuAcrossTwoCallsAndTheWaitAfter656) {
    sefaz.PublicaNFe(kChaveNFe, demo::Documento(demo::kNFeRegular)->texto);
    sefaz.PublicaNFe("41261228390561000163550010000022081704319856", demo::Documento(demo::kNFeSimples)->texto);
    AbreCaixa();
    EXPECT_EQ(caixa->ConsultaDistribuicaoNSU("NFE"), 2);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.MDE_XMLNFE").AsInteger(), 2);
    const std::string chaveCte = "35240312345678000190570010000010011000010011";
    // A summary instead of a full document, published under its own schema name. It becomes NSU 3
    // and gives an inbox row without a downloaded XML.
    sefaz.PublicaNFe("35240312345678000190550010000010011000010011",
                     "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>"
                     "35240312345678000190550010000010011000010011</chNFe><CNPJ>12345678000190</CNPJ><xNome>EMBALAGENS "
                     "PAULISTA</xNome><dhEmi>2024-03-14T10:00:00-03:00</dhEmi><vNF>10.00</vNF><cSitNFe>1</cSitNFe></resNFe>",
                     "resNFe_v1.01.xsd");
    EXPECT_EQ(caixa->ConsultaDistribuicaoNSU("NFE"), 1);
    EXPECT_EQ(NsusPedidos(), (std::vector<std::string>{"000000000000000", "000000000000002"}));
    // Two columns joined into one value: N for the XML not downloaded, then AUTORIZADA, which
    // comes from cSitNFe 1.
    EXPECT_EQ(erp.Value("SELECT XML_DOWNLOAD || SITUACAO_NFE FROM KODRU_FIS.MDE_CONSULTARETORNO WHERE CHAVE = "
                        "'35240312345678000190550010000010011000010011'")
                  .AsString(),
              "NAUTORIZADA");
    // 656: recorded, and no one asks again within the hour.
    sefaz.StatusDistribuicao(656, "Rejeição: Consumo Indevido");
    // This call does reach the authority, hence the third request; the refusal brings no
    // documents, so the result is 0.
    EXPECT_EQ(caixa->ConsultaDistribuicaoNSU("NFE"), 0);
    EXPECT_EQ(NsusPedidos().size(), 3u);
    // Also returns 0, but the request count stays at 3: the wait is applied before anything is
    // sent, and the log tells the user to wait.
    EXPECT_EQ(caixa->ConsultaDistribuicaoNSU("NFE"), 0);
    EXPECT_EQ(NsusPedidos().size(), 3u);
    EXPECT_THAT(LogLinhas().back(), HasSubstr("aguardar"));
    // The fixture's clock stands at 10:00 on this day, the time seen in the DANFE file name of the
    // export test, so 11:01 is just past the hour.
    vs::clock::Set(EncodeDateTime(2024, 3, 15, 11, 1, 0, 0));
    sefaz.StatusDistribuicao(0, "");
    EXPECT_EQ(caixa->ConsultaDistribuicaoNSU("NFE"), 0);  // nothing new since NSU 3
    // The position is still 3, so the 656 answer neither advanced nor reset it.
    EXPECT_EQ(NsusPedidos().back(), "000000000000003");
    (void)chaveCte;
}

// A distributed document's inbox row shows its values as the document has them, whatever
// comment, CDATA section or processing instruction splits them: key, issuer, number, series,
// emission and total, of a full document and of a summary.
TEST_F(Distribuicao, ADistributedDocumentsRowShowsItsValuesWhateverMarkupSplitsThem) {
    // Replaces the first occurrence only. A text that is not found is reported and the document
    // returned unchanged, because replace() at npos would throw and hide which piece was absent.
    auto Troca = [](std::string t, const std::string& de, const std::string& para) {
        const size_t p = t.find(de);
        EXPECT_NE(p, std::string::npos) << de;
        return p == std::string::npos ? t : t.replace(p, de.size(), para);
    };
    std::string nfe = demo::Documento(demo::kNFeRegular)->texto;
    // Each replacement splits one value without changing its meaning in XML. A reader that took
    // only the first text node would get 18734205 as the CNPJ, 31 as the number and 21358 as the
    // total.
    nfe = Troca(nfe, "<CNPJ>18734205000166</CNPJ>", "<CNPJ>18734205<!-- emitente -->000166</CNPJ>");
    nfe = Troca(nfe, "<xNome>EMBALAGENS TORVALE", "<xNome>EMBALAGENS <![CDATA[TORVALE]]>");
    nfe = Troca(nfe, "<nNF>31457</nNF>", "<nNF>31<?velmorra x?>457</nNF>");
    nfe = Troca(nfe, "<serie>1</serie>", "<serie><![CDATA[1]]></serie>");
    nfe = Troca(nfe, "<dhEmi>2026-12-10T08:42:15-03:00</dhEmi>", "<dhEmi>2026-12-10T<!---->08:42:15-03:00</dhEmi>");
    nfe = Troca(nfe, "<vNF>21358.80</vNF>", "<vNF>21358<!---->.80</vNF>");
    const std::string chaveResumo = "35240312345678000190550010000010011000010011";
    // The same for a summary, here with the key itself split. Cutting the total at the comment
    // would give 1 instead of 10.00.
    const std::string resumo =
        "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>3524031234567800019055<?x?>0010000010011000010011"
        "</chNFe><CNPJ>1234567800<!---->0190</CNPJ><xNome>EMBALAGENS <![CDATA[PAULISTA]]></xNome><dhEmi>2024-03-14T10:00:00-03:00"
        "</dhEmi><vNF>1<!---->0.00</vNF><cSitNFe>1</cSitNFe></resNFe>";
    sefaz.PublicaNFe(kChaveNFe, nfe);
    sefaz.PublicaNFe(chaveResumo, resumo, "resNFe_v1.01.xsd");
    AbreCaixa();
    EXPECT_EQ(caixa->ConsultaDistribuicaoNSU("NFE"), 2);
    // Expected rows. The summary has no number or series element, so 1001 and 1 come from its key:
    // after the model 55 follow the series 001 and the number 000001001.
    struct Linha {
        std::string chave, cnpj, nome, serie, emissao;
        int numero;
        double total;
    } linhas[] = {
        {kChaveNFe, "18734205000166", "EMBALAGENS TORVALE INDUSTRIA E COMERCIO S.A.", "1", "10/12/2026 08:42:15", 31457, 21358.80},
        {chaveResumo, "12345678000190", "EMBALAGENS PAULISTA", "1", "14/03/2024 10:00:00", 1001, 10.00},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.chave);
        auto r = erp.Rows("SELECT CNPJ_EMITENTE, NOME_EMITENTE, SERIE, TO_CHAR(DHEMI, 'DD/MM/YYYY HH24:MI:SS'), NNF, VALOR_TOTAL "
                          "FROM KODRU_FIS.MDE_CONSULTARETORNO WHERE CHAVE = :K",
                          {{"K", Variant(l.chave)}});
        // Exactly one row per whole key; a key cut at the markup would leave none, and r[0] below
        // needs one.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][0].AsString(), l.cnpj);
        EXPECT_EQ(r[0][1].AsString(), l.nome);
        EXPECT_EQ(r[0][2].AsString(), l.serie);
        EXPECT_EQ(r[0][3].AsString(), l.emissao);
        EXPECT_EQ(r[0][4].AsInteger(), l.numero);
        EXPECT_NEAR(r[0][5].AsFloat(), l.total, 0.001);
    }
}

TEST_F(Distribuicao, DanfeAndDacteExport) {
    const std::string pasta = Pasta() + "/saida";
    // The parent folder outlives the test, and the count of files below is only meaningful from an
    // empty folder.
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    Documento(1, kChaveNFe);
    Documento(2, "35261212345678000190550010000010011000010011", {{"SITUACAO_NFE", "CANCELADA"}});
    Documento(3, "35261212345678000190550010000010021000010021");
    erp.Insert("KODRU_FIS.MDE_XMLNFE", {{"ID_XMLNFE", 1}, {"CHAVE", kChaveNFe}, {"TIPO_CONSULTA", "NFE"},
                                        {"ARQUIVO_XML", demo::Documento(demo::kNFeRegular)->texto}});
    // The cancelled document has its XML stored too, so its absence from the export can only be
    // due to its situation.
    erp.Insert("KODRU_FIS.MDE_XMLNFE", {{"ID_XMLNFE", 2}, {"CHAVE", "35261212345678000190550010000010011000010011"},
                                        {"TIPO_CONSULTA", "NFE"}, {"ARQUIVO_XML", demo::Documento(demo::kNFeRegular)->texto}});
    // A stored key that would leave the folder names a file by its digits only.
    erp.Exec("UPDATE KODRU_FIS.MDE_CONSULTARETORNO SET CHAVE = '../../x/35261212345678000190550010000010021' WHERE "
             "ID_MDECONSULTARETORNO = 3");
    erp.Insert("KODRU_FIS.MDE_XMLNFE", {{"ID_XMLNFE", 3}, {"CHAVE", "../../x/35261212345678000190550010000010021"},
                                        {"TIPO_CONSULTA", "NFE"}, {"ARQUIVO_XML", demo::Documento(demo::kNFeRegular)->texto}});
    AbreCaixa();
    // With nothing marked the export ends at the log message; no folder dialog has been prepared
    // for this click.
    user::Click(caixa->btnArquivoRTM);
    EXPECT_EQ(LogLinhas().back(), "Nenhuma nota foi selecionada para gerar a entrada!");

    // One authorised document: its PDF in the folder and a merged copy opened.
    Marca(kChaveNFe);
    Marca("35261212345678000190550010000010011000010011");  // cancelled: not exported
    // The answer to the folder dialog is prepared before the click that opens it.
    ui.ExpectFolder().Answer(pasta);
    user::Click(caixa->btnArquivoRTM);
    EXPECT_TRUE(fs::exists(fs::path(pasta) / (std::string(kChaveNFe) + "-NFE.pdf")));
    // One file only: the cancelled document was left out, and the merged copy is opened from
    // somewhere other than the chosen folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 1);
    ASSERT_EQ(ui.ShellRequests().size(), 1u);
    EXPECT_THAT(ui.ShellRequests()[0].File, HasSubstr("Danfe15032024100000"));
    // The export leaves no rows of its selection behind in the helper table.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.CLAUSULA_IN WHERE CHAVE = 25").AsInteger(), 0);

    // Two: the zip holds both, the files named by digits.
    Marca("../../x/35261212345678000190550010000010021");
    // The earlier marks are still in place, so three documents are marked now and two of them can
    // be exported. That changes the outcome from an opened copy to a zip and a message.
    ui.ExpectFolder().Answer(pasta);
    ui.ExpectMessage("Danfe/Dactes(s) exportado(s) com sucesso!");
    user::Click(caixa->btnArquivoRTM);
    vs::os::ZipReader zip((fs::path(pasta) / "ArquivosCompactados - .zip").string());
    auto entradas = zip.Entries();
    // Sorted so that the order inside the zip does not matter. The expected list is in that order
    // too: the keys first differ at 35261212 against 35261218.
    std::sort(entradas.begin(), entradas.end());
    EXPECT_EQ(entradas, (std::vector<std::string>{"35261212345678000190550010000010021-NFE.pdf",
                                                  std::string(kChaveNFe) + "-NFE.pdf"}));
    // Joined to the chosen folder, ../../x would land two levels up, so that is where a stray
    // folder would show.
    EXPECT_FALSE(fs::exists(fs::path(pasta).parent_path().parent_path() / "x"));
}

// Adds rows of the Multi-CTe integration to the fixture. Linha inserts them, Importa runs the
// import on one of them, and Erro reads what was logged for it.
class MultiCTe : public Distribuicao {
protected:
    // Inserts an unfinished row for the demo CT-e, issued 14/03/2024 unless the test changes it.
    // The table chosen decides the name of the id column. Columns in extra are appended to the
    // defaults, so it should name only columns not already set here; without CTE_XML the row has
    // no document.
    void Linha(int id, const std::string& protocolo, const Row& extra = {}, const std::string& tabela = "KODRU_VEN.ITEM_MULTICTE") {
        Row r{{tabela == "KODRU_VEN.ITEM_MULTICTE" ? "ID_ITEM_MULTICTE" : "ID_MULTICTE_COMPLEMENTAR", id},
              {"PROTOCOLO_INTEGRACAO", protocolo},
              {"CTE_CHAVE_ACESSO", kChaveCTe},
              {"CTE_NUMERO", 88214},
              {"CTE_DATA_EMISSAO", EncodeDate(2024, 3, 14)},
              {"CTE_FINALIZADO", 0}};
        for (const auto& f : extra) r.push_back(f);
        erp.Insert(tabela, r);
    }
    // Finds the row by protocol, so a test must not use one protocol twice in the same table. The
    // table name is joined into the text because a bound parameter cannot stand for it.
    std::string Erro(const std::string& protocolo, const std::string& tabela = "KODRU_VEN.ITEM_MULTICTE") {
        return erp.Value("SELECT CTE_LOG_ERROS FROM " + tabela + " WHERE PROTOCOLO_INTEGRACAO = :P", {{"P", Variant(protocolo)}})
            .AsString();
    }
    // The company's settings for the batch and one CT-e 4.00 it takes, its carrier no entity here;
    // the list open on its tab.
    void AbreComCTeDaEmpresa(int id, const std::string& protocolo) {
        // Together with the account and the start date below, this satisfies the checks that come
        // before the XML is read, so the import gets as far as the CT-e itself. The start date, 1
        // March, is before the emission on 14 March.
        erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = 1, MULTICTE_CATEGORIA = 1, MULTICTE_CONTA_CONTABIL = 300");
        erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 1}, {"CODIGO_EMPRESA", 1}, {"CONTA", 300}, {"DESCRICAO", "FRETES"}});
        erp.SetConfig({{"INICIO_IMPOSTO_ENTRADA_AUTO", EncodeDate(2024, 3, 1)}});
        // The company is the CT-e's taker (its recipient).
        std::string xml = demo::Documento(demo::kCTeFrete)->texto;
        // Replaces all occurrences, as the recipient's CNPJ may stand in more than one place.
        // Searching again from p cannot loop for ever, since the new number does not contain the
        // old one.
        for (size_t p = xml.find("41552780000160"); p != std::string::npos; p = xml.find("41552780000160", p)) xml.replace(p, 14, "11222333000181");
        Linha(id, protocolo, {{"CTE_XML", vs::fakes::DocumentoAutorizado(sefaz, xml)}});
        Abre();
        // Available only once Abre has created the list, which holds the inbox form. Tests that
        // call caixa must do this first.
        caixa = dynamic_cast<TCaixaEntradaXML*>(lista->CaixaEntrada);
        lista->cxDataInicialMultiCTE->SetDate(EncodeDate(2024, 1, 1));
        user::SelectPage(lista->pgPrincipal, lista->tsMultiCTE);
    }
    // The index counts from 0 in the order shown. Going to the first row beforehand makes it
    // independent of where the last import left the cursor.
    void Importa(int linha) {
        lista->Q_MultiCTE->First();
        lista->Q_MultiCTE->MoveBy(linha);
        user::Click(caixa->btnImportarMultiCTE);
    }
};

// P1 is tried again after each setting is put right, which shows the order of the checks:
// automatic tax rules active, emission not before their start date, category configured, and only
// then the XML. P2 and P3 then fail on their own documents.
TEST_F(MultiCTe, EachRowsFailureGoesToItsOwnLog) {
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = 1");
    Linha(1, "P1");                                                                  // no XML
    Linha(2, "P2", {{"CTE_XML", std::string("<cteProc versao=\"2.00\"><CTe/></cteProc>")}});  // old layout
    Linha(3, "P3", {{"CTE_XML", std::string(demo::Documento(demo::kCTeFrete)->texto)}});       // another company's
    Abre();
    caixa = dynamic_cast<TCaixaEntradaXML*>(lista->CaixaEntrada);
    lista->cxDataInicialMultiCTE->SetDate(EncodeDate(2024, 1, 1));
    user::SelectPage(lista->pgPrincipal, lista->tsMultiCTE);
    ASSERT_EQ(lista->Q_MultiCTE->RecordCount(), 3);
    // Rows newest first: P3, P2, P1.
    Importa(2);
    EXPECT_EQ(Erro("P1"), "É necessário ativar as Regras de Imposto Automático para realizar a importação do Multi Cte");
    // One day after the rows' emission on the 14th, so the date check refuses them.
    erp.SetConfig({{"INICIO_IMPOSTO_ENTRADA_AUTO", EncodeDate(2024, 3, 15)}});
    Importa(2);
    EXPECT_EQ(Erro("P1"), "Data de Emissão é \"anterior\" a data de ativação das Regras de Imposto Automático");
    erp.SetConfig({{"INICIO_IMPOSTO_ENTRADA_AUTO", EncodeDate(2024, 3, 14)}});  // the same day is accepted
    Importa(2);
    EXPECT_THAT(Erro("P1"), ::testing::StartsWith("Não foi configurado uma \"Categoria de Entrada\""));
    // The complementary category is set as well, for the complementary row at the end of the test.
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET MULTICTE_CATEGORIA = 1, MULTICTE_COMP_CATEGORIA = 2, MULTICTE_CONTA_CONTABIL = 300");
    erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 1}, {"CODIGO_EMPRESA", 1}, {"CONTA", 300}, {"DESCRICAO", "FRETES"}});
    // The settings now pass, so P1 is stopped by its own lack of an XML.
    Importa(2);
    EXPECT_EQ(Erro("P1"), std::string("Erro ao importar XML do CTe: Chave de Acesso: ") + kChaveCTe + " não encontrada!");
    Importa(1);
    EXPECT_EQ(Erro("P2"), std::string("Erro ao importar XML: Operação abortada - Chave de Acesso: ") + kChaveCTe);
    Importa(0);
    EXPECT_THAT(Erro("P3"), HasSubstr("o tomador do CTe não é a empresa selecionada"));
    // Each attempt starts from a clean log; the other rows keep theirs.
    EXPECT_FALSE(Erro("P1").empty());

    // A complementary CT-e writes into its own table.
    Documento(5, kChaveCTe, {{"TIPO_CONSULTA", "CTE"}});
    // Same protocol integration, other table: the failure must be written where the row came from,
    // not into ITEM_MULTICTE.
    Linha(9, "P9", {}, "KODRU_VEN.MULTICTE_COMPLEMENTAR");
    user::Click(lista->btnLocaliza);
    // Located by type instead of by position, because the list now mixes rows of both tables.
    ASSERT_TRUE(lista->Q_MultiCTE->Locate("TIPO", Variant("MultiCTe Complementar"), {}));
    user::Click(caixa->btnImportarMultiCTE);
    EXPECT_EQ(Erro("P9", "KODRU_VEN.MULTICTE_COMPLEMENTAR"),
              std::string("Erro ao importar XML do CTe: Chave de Acesso: ") + kChaveCTe + " não encontrada!");
}

// Positioning on a row: without an invoice the inbox shows its key; with a closed invoice the
// invoice list shows it without opening it. The user's search comes back either way.
TEST_F(MultiCTe, PositioningShowsTheRowsDocumentOrItsClosedInvoice) {
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = 1");
    Documento(5, kChaveCTe, {{"TIPO_CONSULTA", "CTE"}});
    Documento(6, "35261218734205000166550010000314571528164932");
    Linha(1, "P1");
    Abre();
    caixa = dynamic_cast<TCaixaEntradaXML*>(lista->CaixaEntrada);
    lista->cxDataInicial->SetDate(EncodeDate(2024, 1, 1));
    lista->cxDataInicialMultiCTE->SetDate(EncodeDate(2024, 1, 1));
    // aba is a pointer to member, so a case can name the expected tab and have it read from the
    // open list with lista->*c.aba.
    struct Caso {
        const char* situacao;  // of the CT-e's invoice; nullptr: none
        TTabSheet* TF_Nota_Entrada_Novo::*aba;
    };
    // The order matters: the invoice inserted in the second pass stays in the database, so the
    // case without one has to come first.
    for (const Caso& c : {Caso{nullptr, &TF_Nota_Entrada_Novo::tsImportacaoXML}, Caso{"F", &TF_Nota_Entrada_Novo::tsNotasEntrada}}) {
        SCOPED_TRACE(c.situacao ? c.situacao : "sem nota");
        if (c.situacao) Nota(7001, 88214, {{"CHAVE_ACESSO_NFE", kChaveCTe}, {"SITUACAO", c.situacao}}, 1);
        user::SelectPage(lista->pgPrincipal, lista->tsMultiCTE);
        ASSERT_EQ(lista->Q_MultiCTE->RecordCount(), 1);
        // Stands for a search the user had already typed. Positioning needs a search of its own to
        // show one document, and these two values must be back afterwards.
        lista->ComboCampo->SetItemIndex(4);
        lista->Word_Search->SetText("palavra");
        user::Click(caixa->btnPosicinarInconcistencia);
        EXPECT_EQ(lista->pgPrincipal->ActivePage(), lista->*c.aba);
        EXPECT_EQ(lista->ComboCampo->ItemIndex(), 4);
        EXPECT_EQ(lista->Word_Search->Text(), "palavra");
        // Clears the word so that it does not filter what the next pass loads.
        lista->Word_Search->SetText("");
        if (!c.situacao) {
            // Only the CT-e's own inbox row, not the other document's.
            EXPECT_GE(CaixaEntradaTest::Linha(kChaveCTe), 0);
            // The class is named because Linha of this fixture hides the one of the base, which
            // returns the row index of a key in the inbox, or -1 when it is not shown.
            EXPECT_EQ(CaixaEntradaTest::Linha("35261218734205000166550010000314571528164932"), -1);
        } else {
            ASSERT_EQ(lista->Q_Nota_Entrada->RecordCount(), 1);
            EXPECT_EQ(lista->Q_Nota_Entrada->FieldByName("CHAVE_ACESSO_NFE")->AsString(), kChaveCTe);
        }
    }
    EXPECT_TRUE(ui.Messages().empty());
}

// A CT-e 4.00 of the company goes to the second generation unattended: what stops it is written
// into the row's log, and no box waits for a person.
TEST_F(MultiCTe, AnUnattendedRunLogsWhatStopsItWithoutABox) {
    AbreComCTeDaEmpresa(4, "P4");
    ASSERT_EQ(lista->Q_MultiCTE->RecordCount(), 1);
    Importa(0);
    EXPECT_EQ(Erro("P4"), "Entidade não cadastrada");
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_FALSE(vImportacaoMultiCTe);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA").AsInteger(), 0);
}

// The list names each CT-e situation by its text; a letter outside the list shows as it is.
TEST_F(MultiCTe, TheListShowsEachSituationsText) {
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = 1");
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"A", "Autorizada"},  {"C", "Cancelada"},   {"G", "Denegada"},    {"D", "Digitação"}, {"P", "Processamento"},
        {"R", "Rejeitada"},   {"T", "Transmitida"}, {"V", "Validada"},    {"I", "Incompleta"}, {"X", "X"}};
    // Ids grow with the position in casos, which fixes the order of the rows checked below.
    for (size_t i = 0; i < casos.size(); ++i)
        Linha(static_cast<int>(i) + 1, "P" + std::to_string(i + 1), {{"CTE_SITUACAO", casos[i].first}});
    Abre();
    lista->cxDataInicialMultiCTE->SetDate(EncodeDate(2024, 1, 1));
    user::SelectPage(lista->pgPrincipal, lista->tsMultiCTE);
    ASSERT_EQ(lista->Q_MultiCTE->RecordCount(), static_cast<int>(casos.size()));
    TcxGridColumn* situacao = nullptr;
    // The column is found by its caption, so moving it in the grid does not break the test.
    for (int c = 0; c < lista->view_MultiCTE->ColumnCount(); ++c)
        if (lista->view_MultiCTE->Columns(c)->Caption() == "Situação") {
            situacao = lista->view_MultiCTE->Columns(c);
            break;
        }
    ASSERT_NE(situacao, nullptr);
    const auto linhas = lista->view_MultiCTE->ViewData()->RowCount();
    ASSERT_EQ(linhas, static_cast<int>(casos.size()));
    // Rows newest first: the last case is the first row.
    for (int r = 0; r < linhas; ++r) {
        // Turns the grid row into its case: with ten cases, row 0 is casos[9], the X, and row 9 is
        // casos[0], the A.
        const auto& caso = casos[casos.size() - 1 - static_cast<size_t>(r)];
        SCOPED_TRACE(caso.first);
        EXPECT_EQ(situacao->CellText(lista->view_MultiCTE->ViewData()->Rows(r)), caso.second);
    }
}

// A double-click on a row positions on it as the button does.
TEST_F(MultiCTe, ADoubleClickOnARowPositionsOnIt) {
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = 1");
    Documento(5, kChaveCTe, {{"TIPO_CONSULTA", "CTE"}});
    Linha(1, "P1");
    Abre();
    lista->cxDataInicial->SetDate(EncodeDate(2024, 1, 1));
    lista->cxDataInicialMultiCTE->SetDate(EncodeDate(2024, 1, 1));
    user::SelectPage(lista->pgPrincipal, lista->tsMultiCTE);
    ASSERT_EQ(lista->Q_MultiCTE->RecordCount(), 1);
    // The row has no invoice, so the double-click must lead to the inbox tab, with the CT-e's
    // document shown there.
    user::DblClickCell(lista->view_MultiCTE, 0, 0);
    EXPECT_EQ(lista->pgPrincipal->ActivePage(), lista->tsImportacaoXML);
    EXPECT_GE(CaixaEntradaTest::Linha(kChaveCTe), 0);
}

// While a row is imported, an exception that reaches the application goes into the current
// row's log, in the table of its kind; after the import the handler in place before is back.
TEST_F(MultiCTe, ExceptionsReachingTheApplicationGoToTheCurrentRowsLog) {
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = 1");
    Documento(5, kChaveCTe, {{"TIPO_CONSULTA", "CTE"}});
    Linha(1, "P1");
    Linha(9, "P9", {}, "KODRU_VEN.MULTICTE_COMPLEMENTAR");
    Abre();
    caixa = dynamic_cast<TCaixaEntradaXML*>(lista->CaixaEntrada);
    lista->cxDataInicialMultiCTE->SetDate(EncodeDate(2024, 1, 1));
    user::SelectPage(lista->pgPrincipal, lista->tsMultiCTE);
    ASSERT_EQ(lista->Q_MultiCTE->RecordCount(), 2);
    struct Caso {
        const char *tipo, *protocolo, *tabela;
    };
    // Both cases make the same call; only the current row differs, and its type decides which
    // table receives the text.
    for (const Caso& c : {Caso{"MultiCTe", "P1", "KODRU_VEN.ITEM_MULTICTE"},
                          Caso{"MultiCTe Complementar", "P9", "KODRU_VEN.MULTICTE_COMPLEMENTAR"}}) {
        SCOPED_TRACE(c.tipo);
        ASSERT_TRUE(lista->Q_MultiCTE->Locate("TIPO", Variant(c.tipo), {}));
        Exception e(std::string("falha em ") + c.protocolo);
        // Called directly, with no import running, so this covers only where the message is
        // written. The swap of handlers is covered by the next test.
        lista->NotificarErroMultiCTE(nullptr, e);
        EXPECT_EQ(Erro(c.protocolo, c.tabela), std::string("falha em ") + c.protocolo);
    }
}

// After an unattended import the handler in place before takes the application's exceptions again.
TEST_F(MultiCTe, AfterAnImportTheFormerHandlerIsBack) {
    AbreComCTeDaEmpresa(4, "P4");
    ASSERT_EQ(lista->Q_MultiCTE->RecordCount(), 1);
    std::vector<std::string> vistas;
    // Installed after the form is open and before the import, so it is the handler the import has
    // to put back.
    Application->OnException = [&vistas](TObject*, Exception& e) { vistas.push_back(e.Message); };
    Importa(0);
    ASSERT_EQ(Erro("P4"), "Entidade não cadastrada");  // the import ran as far as the form
    // Checked before the call below, because calling an empty handler would fail by itself.
    ASSERT_TRUE(Application->OnException);
    Exception depois("depois da importação");
    Application->OnException(nullptr, depois);
    // Application outlives the test and the lambda refers to the local vistas, so the handler is
    // removed before that vector goes away.
    Application->OnException = nullptr;
    // One entry only: the later exception arrived here, while the import's own failure went to the
    // row's log and did not.
    EXPECT_EQ(vistas, std::vector<std::string>{"depois da importação"});
    // The later exception did not overwrite the row's log, so the import's handler is no longer in
    // place.
    EXPECT_EQ(Erro("P4"), "Entidade não cadastrada");
}

}  // namespace
}  // namespace vs::test
