// The document-type control over the ERP database: the company's settings, the manager chosen
// by the messenger, the components configured from their file and the company, and the road
// the inbound invoices take to the tax authority (the fake one) through them.

#include "src/edoc/U_ControleTipoDocumento.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/data/DBTables.h"
#include "platform/edoc_vendor/Componentes.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/SefazFake.h"

using vs::fakes::SefazCertificados;
using vs::fakes::SefazFake;

namespace {

// The generated certificate is sealed with this password and company 1's parameters store the same
// one, so components configured for company 1 can open it. The last test also searches error
// messages for it.
const std::string kSenha = "senha-do-certificado-A1";
// Digits 7 to 20, 98765432000155, are company 2's CGC without punctuation, so the invoice comes
// from company 2 and company 1 confirms it as the recipient.
const std::string kChave = "41240398765432000155550010000012341000012345";

struct PastaTeste {
    // The process id keeps test processes running at the same time out of each other's folder.
    std::string caminho = std::filesystem::temp_directory_path().string() + "/vs_edoc_" + std::to_string(getpid());
    PastaTeste() { std::filesystem::create_directories(caminho); }
    ~PastaTeste() { std::filesystem::remove_all(caminho); }
};
// The folder is made on the first call and removed when the process exits, so it outlives each
// single test. Nothing that must start empty for a test may be kept directly in it.
const std::string& Pasta() {
    static PastaTeste p;
    return p.caminho;
}
// Generated once and shared by the tests. Its CNPJ is the digits of company 1's CGC. Evaluating
// the argument calls Pasta() first, so the folder exists before the certificate files are written.
const SefazCertificados& Certificados() {
    static SefazCertificados c = SefazCertificados::Gera(Pasta() + "/cert", "12345678000199", kSenha);
    return c;
}

// A manager as the screens will register it: records that it was made.
class GerenciadorTeste : public IImplementsEdoc {
public:
    std::string identificador;
    void parametroControleDataFaturamento(int, const std::string&, int) override {}
    void gerenciarRomaneio() override {}
    void gerenciarCTe() override {}
    void gerenciarMDFe() override {}
    void gerenciarViagem() override {}
    void gerenciarNFSe(int) override {}
    void gerenciarOrdemCompra(int) override {}
    // Returns a record holding just the requested id, with no database access.
    TNFe gerenciarNFe(int id) override {
        TNFe n;
        n.id_nota = id;
        return n;
    }
    void fncSetIdentificador(const std::string& p) override { identificador = p; }
    void fncSetEmitenteCTe(double) override {}
    TQuery* selecionarNFe() override { return nullptr; }
    TQuery* selecionarCTe() override { return nullptr; }
};

class ControleTipoDocumento : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    // Declared after the session, so it is destroyed before the session whose handle it holds.
    TDatabase db;
    // A subfolder of its own, so that SetUp can wipe it without deleting the shared certificate
    // beside it.
    std::string home = Pasta() + "/home";

    void SetUp() override {
        // An ini file left by an earlier test would otherwise configure the components of the next
        // one.
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        setenv("VELMORRA_HOME", home.c_str(), 1);
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "PR"}, {"FUSO_HORARIO", "-03:00"}, {"CODIGO_ORGAO_SEFAZ", 41}});
        // MT has no time zone on purpose: FusoHorarioUF must give an empty string for a state that
        // exists without one.
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "MT"}});
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"CGC", "12.345.678/0001-99"}, {"UF", "PR"}});
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"CGC", "98.765.432/0001-55"}, {"UF", "MT"}});
        // Company 2 gets no row here; the tests use it as the company without parameters.
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1},
                                            {"MENSAGEIRO", "N"},
                                            {"CAMINHO_CERTIFICADO", Certificados().clientePfx},
                                            {"SENHA_CERTIFICADO", kSenha},
                                            {"ARQUIVO_LOGO", "/logos/empresa1.bmp"}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        // The database receives a bare pointer; the fixture's unique_ptr remains the owner.
        db.SetHandle(session.get());
    }
    // The registered factories outlive a test, while their lambdas capture its local managers and
    // components by reference. Left registered, they would refer to destroyed objects.
    void TearDown() override {
        RegistraGerenciadorEdoc(nullptr);
        RegistraGerenciadorEdocNativo(nullptr);
        unsetenv("VELMORRA_HOME");
    }
    // Takes a Variant and not a string, so that a test can also store NULL.
    void Mensageiro(const Variant& v) {
        erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET MENSAGEIRO = :m WHERE CODIGO_EMPRESA = 1", {{"m", v}});
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // component reads it.
    void Arquivo(const std::string& nome, const std::string& texto) { std::ofstream(home + "/" + nome) << texto; }
};

}  // namespace

TEST_F(ControleTipoDocumento, SettingsOfTheCompanyAndTheSmallServices) {
    CarregaConfiguracaoEdoc(1);
    EXPECT_EQ(ConfiguracaoEdoc().Mensageiro, "N");
    EXPECT_EQ(ConfiguracaoEdoc().CNPJ, "12345678000199");
    EXPECT_EQ(ConfiguracaoEdoc().UF, "PR");
    EXPECT_EQ(ConfiguracaoEdoc().CaminhoCertificado, Certificados().clientePfx);
    EXPECT_EQ(ConfiguracaoEdoc().SenhaCertificado, kSenha);
    EXPECT_EQ(ConfiguracaoEdoc().ArquivoLogo, "/logos/empresa1.bmp");

    // Changed in the database after the settings were loaded: MensageiroEmpresa reads the new M,
    // while the loaded settings still hold N.
    Mensageiro("M");
    EXPECT_EQ(MensageiroEmpresa(1), "M");
    EXPECT_EQ(ConfiguracaoEdoc().Mensageiro, "N");  // untouched
    EXPECT_EQ(MensageiroEmpresa(2), "");

    // Company 2 does have a CGC in EMPRESA, yet its CNPJ comes out empty because the parameters
    // row is missing. Company 1's values, loaded before, must not survive either.
    CarregaConfiguracaoEdoc(2);  // no parameters: every value empty
    EXPECT_EQ(ConfiguracaoEdoc().CNPJ, "");
    EXPECT_EQ(ConfiguracaoEdoc().SenhaCertificado, "");

    EXPECT_EQ(FusoHorarioUF("PR"), "-03:00");
    EXPECT_EQ(FusoHorarioUF("MT"), "");
    EXPECT_EQ(FusoHorarioUF("XX"), "");
    std::string tmp = PastaTemporaria();
    ASSERT_FALSE(tmp.empty());
    EXPECT_EQ(tmp.back(), '/');
}

TEST_F(ControleTipoDocumento, TheMessengerMExactlyChoosesTheManagerService) {
    // Two separate objects, so the returned pointer shows which factory was used.
    GerenciadorTeste servico, nativo;
    TspdNFe nfe;
    TspdCTe cte;
    TspdMDFe mdfe;
    std::string criado;
    RegistraGerenciadorEdoc([&]() -> IImplementsEdoc* {
        criado = "TF_eDoc";
        return &servico;
    });
    RegistraGerenciadorEdocNativo([&] {
        criado = "TF_eDoc_Nativo";
        return TGerenciadorEdocNativo{&nativo, &nfe, &cte, &mdfe};
    });
    struct Case {
        Variant valor;
        const char* tela;
    };
    // The comparison is exact: lower-case m, other letters and NULL all lead to the native
    // manager.
    for (const Case& c : std::vector<Case>{{"M", "TF_eDoc"},
                                           {"m", "TF_eDoc_Nativo"},
                                           {"S", "TF_eDoc_Nativo"},
                                           {"N", "TF_eDoc_Nativo"},
                                           {Variant(), "TF_eDoc_Nativo"}}) {
        Mensageiro(c.valor);
        // Cleared so that the name left by the previous case cannot satisfy the check.
        criado.clear();
        IImplementsEdoc* g = CriaGerenciadorEdoc(0, 1);
        EXPECT_EQ(criado, c.tela) << VarToStr(c.valor);
        EXPECT_EQ(g, std::string(c.tela) == "TF_eDoc" ? static_cast<IImplementsEdoc*>(&servico) : &nativo);
    }
    EXPECT_EQ(CriaGerenciadorEdoc(0, 2), &nativo);  // a company without parameters

    // With both factories removed, the call must throw and name the screen that is not registered,
    // for either choice of messenger.
    RegistraGerenciadorEdoc(nullptr);
    RegistraGerenciadorEdocNativo(nullptr);
    Mensageiro("M");
    try {
        CriaGerenciadorEdoc(0, 1);
        ADD_FAILURE();
    } catch (const Exception& e) {
        // The closing parenthesis matters: TF_eDoc alone would also match TF_eDoc_Nativo.
        EXPECT_NE(e.Message.find("TF_eDoc)"), std::string::npos) << e.Message;
    }
    Mensageiro("N");
    try {
        CriaGerenciadorEdoc(0, 1);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_NE(e.Message.find("TF_eDoc_Nativo"), std::string::npos) << e.Message;
    }
}

TEST_F(ControleTipoDocumento, ComponentsTakeTheirFileAndThenTheCompanyOverIt) {
    Arquivo("cteConfig.ini", "[Geral]\nCNPJ=11111111000111\nUF=SP\nCaminhoCertificado=/arquivo.pfx\nTimeoutMs=4321\n"
                             "[Dacte]\nLogotipoEmitente=/logo-do-arquivo.bmp\n");
    Arquivo("mdfeConfig.ini", "[Damdfe]\nLogotipoEmitente=/logo-mdfe.bmp\n");
    GerenciadorTeste nativo;
    TspdNFe nfe;
    TspdCTe cte;
    TspdMDFe mdfe;
    RegistraGerenciadorEdocNativo([&] { return TGerenciadorEdocNativo{&nativo, &nfe, &cte, &mdfe}; });
    // The messenger is N, so the native factory runs and the components it hands over are
    // configured in place; the checks below read these same objects.
    CriaGerenciadorEdoc(0, 1);
    // no nfeConfig.ini: the NF-e component keeps its defaults
    EXPECT_EQ(nfe.CNPJ, "");
    EXPECT_TRUE(nfe.AtualizarArquivoServidores);
    // the company's values win over the file's; what the company does not give stays the file's
    EXPECT_EQ(cte.CNPJ, "12345678000199");
    EXPECT_EQ(cte.UF, "PR");
    EXPECT_EQ(cte.CaminhoCertificado, Certificados().clientePfx);
    EXPECT_EQ(cte.SenhaCertificado, kSenha);
    EXPECT_EQ(cte.TimeoutMs, 4321);
    // The file does not mention this flag, yet it is false on the component that had a file and
    // stays true on the NF-e one that had none.
    EXPECT_FALSE(cte.AtualizarArquivoServidores);
    EXPECT_EQ(cte.DacteSettings.LogotipoEmitente, "/logos/empresa1.bmp");

    // With no logo from the company, the one in the file's Dacte section must come through, while
    // the CNPJ is still the company's.
    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET ARQUIVO_LOGO = NULL");
    std::unique_ptr<TspdCTe> c(CriaComponenteCTe(1));
    EXPECT_EQ(c->DacteSettings.LogotipoEmitente, "/logo-do-arquivo.bmp");
    EXPECT_EQ(c->CNPJ, "12345678000199");
    TspdMDFe m;
    ConfiguraComponenteMDFe(m);
    EXPECT_EQ(m.DAMDFESettings.LogotipoEmitente, "/logo-mdfe.bmp");

    // The file gives CNPJ 11111111000111, but a company without parameters leaves it empty: unlike
    // an empty logo, an empty CNPJ does replace the file's value.
    std::unique_ptr<TspdCTe> semParametros(CriaComponenteCTe(2));
    EXPECT_EQ(semParametros->CNPJ, "");
    EXPECT_EQ(semParametros->SenhaCertificado, "");
}

// What the inbound invoices do: the key's status through the distribution, then the recipient's
// confirmation, with the certificate password coming only from the company's settings.
TEST_F(ControleTipoDocumento, KeyStatusAndConfirmationThroughTheComponents) {
    SefazFake sefaz(Certificados(), VS_XSD_DIR);
    sefaz.Start();
    sefaz.EscreveConfiguracao(home + "/nfeConfig.ini", Certificados());
    // The NFe element is empty; the key and status 100 that make the invoice authorised stand in
    // the protocol alone.
    const std::string nfe = "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe/><protNFe versao=\"4.00\">"
                            "<infProt><chNFe>" + kChave + "</chNFe><dhRecbto>2024-03-01T10:00:00-03:00</dhRecbto>"
                            "<nProt>141240000000001</nProt><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                            "</infProt></protNFe></nfeProc>";
    sefaz.PublicaNFe(kChave, nfe);

    // Follows the inbound path: query by key, take the compressed document out of the reply,
    // unpack and read it. When the reply carries no document, the reply itself is read, which is
    // how a refusal reaches SituacaoChaveSefaz.
    auto situacao = [&](const std::string& chave) {
        std::unique_ptr<TspdNFe> c(CriaComponenteNFe(1));
        std::string ret = c->ConsultarDistribuicaoDFeChave("41", c->CNPJ, chave);
        std::string zip = ExtraiDocZip(ret);
        TRetornoManager r = LeRetornoDistribuicaoDFe(zip.empty() ? ret : c->DescompactarXMLZip(zip));
        // Takes over the list the result carries, so it is freed even when SituacaoChaveSefaz
        // throws.
        std::unique_ptr<TStringList> xml(r.XML);
        return SituacaoChaveSefaz(r);
    };
    EXPECT_EQ(situacao(kChave), "AUTORIZADA");
    EXPECT_THROW(situacao(std::string(44, '9')), Exception);  // "not found" never reads as authorised
    // The key is still published, so the exception now comes from the rejection and not from a
    // missing invoice.
    sefaz.StatusDistribuicao(656, "Rejeição: Consumo Indevido");
    EXPECT_THROW(situacao(kChave), Exception);
    sefaz.StatusDistribuicao(0, "");

    std::unique_ptr<TspdNFe> c(CriaComponenteNFe(1));
    // The event time is given without an offset; the state's offset, -03:00 for PR, goes in
    // separately.
    std::string ret = c->EnviarManifestacaoDestinatario(1, kChave, "91", FusoHorarioUF(c->UF), 1, "2024-03-05T14:07:09",
                                                        "Confirmação Manifesto", c->CNPJ);
    TRetornoManager r = LeRetornoSefaz(ret);
    // The caller owns this list. The string fields checked next are separate from it.
    delete r.XML;
    EXPECT_EQ(r.situacao, "135");
    EXPECT_EQ(r.chaveAcesso, kChave);

    // without the company's password the certificate does not open, and the message never
    // shows the password it was given
    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET SENHA_CERTIFICADO = 'errada-987'");
    // A new component is needed, since the one above was configured with the earlier password.
    std::unique_ptr<TspdNFe> errado(CriaComponenteNFe(1));
    try {
        errado->ConsultarDistribuicaoDFeChave("41", errado->CNPJ, kChave);
        ADD_FAILURE();
    } catch (const EspdError& e) {
        EXPECT_EQ(e.Message.find("errada-987"), std::string::npos) << e.Message;
        EXPECT_EQ(e.Message.find(kSenha), std::string::npos) << e.Message;
    }
}
