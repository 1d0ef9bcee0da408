// The main job as a program: velmorra-host demo on a fresh data folder (exit code, the rows it
// wrote, the printed page), run again (the duplicate refused with the system's message), and
// velmorra-host import on documents the system refuses.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "erpdb/demo/DemoData.h"
#include "erpdb/engine/Engine.h"
#include "tests/support/fakes/DocumentoAssinado.h"
#include "tests/host/HostProgram.h"

namespace {

namespace fs = std::filesystem;
using vs::test::Roda;
using vs::test::Saida;
using vs::test::Tem;
using vs::test::Termina;

const char* const kNaoDisponivel = "is not in this build";

Saida Host(const fs::path& home, const std::string& args, const std::string& ambiente = "") {
    std::string cmd =
        "env -u VS_ROLE_PASSWORD -u VS_ERP_USER -u VS_ERP_PASSWORD -u VELMORRA_CHAVE_CRIPTOGRAFA " + ambiente + "VELMORRA_HOME='" +
        home.string() + "' '" VS_HOST_EXE "' " + args + " 2>&1";
    return Roda(cmd);
}

std::string Le(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}


// The invoices of the suppliers' documents: the demo company's own entries (its customers'
// returns on its own NF-e) are there from the start.
const char* const kDosFornecedores = "CODIGO_FORNECEDOR IS NOT NULL";

class HostRoad : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::temp_directory_path() / ("vs_road_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home);
    }
    void TearDown() override { fs::remove_all(home); }

    // The database the host left, read as its owner.
    std::unique_ptr<vs::erpdb::Session> Banco() {
        db = vs::erpdb::Engine::Instance().Open("ROAD_" + std::to_string(++aberturas), (home / "erp.db").string());
        return db->OpenSession("KODRU");
    }

    fs::path home;
    std::shared_ptr<vs::erpdb::Database> db;
    int aberturas = 0;
};

TEST_F(HostRoad, DemoImportsClosesPaysAndPrintsEachSuppliersDocumentAndRefusesThemTheSecondTime) {
    // The company's certificate of a fresh folder comes from the build's set; a set without its
    // password is no set, and is made anew.
    const fs::path certificados = fs::path(VS_HOST_EXE).parent_path() / "certificados-demo";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(certificados, ec)) fs::remove(e.path() / "senha", ec);
    Saida s = Host(home, "demo");
    ASSERT_EQ(s.rc, 0) << s.texto;
    {
        int sets = 0;
        for (const auto& e : fs::directory_iterator(certificados, ec)) {
            if (!fs::is_directory(e.path()) || e.path().filename().string().find('.') != std::string::npos) continue;
            ++sets;
            EXPECT_EQ(fs::status(e.path()).permissions() & fs::perms::all, fs::perms::owner_all);
            for (const char* f : {"ac.pem", "sefaz.pem", "sefaz.key", "empresa.pfx", "senha"})
                EXPECT_EQ(fs::status(e.path() / f, ec).permissions() & fs::perms::all,
                          fs::perms::owner_read | fs::perms::owner_write)
                    << f;
            EXPECT_EQ(Le(e.path() / "empresa.pfx"), Le(home / "sefaz" / "empresa.pfx"));
        }
        EXPECT_EQ(sets, 1);
    }
    EXPECT_TRUE(Tem(s.texto, "demo company written")) << s.texto;
    EXPECT_TRUE(Tem(s.texto, "fake tax authority started on loopback")) << s.texto;
    EXPECT_FALSE(Tem(s.texto, "F_Erro (TF_Erro)")) << s.texto;
    if (Tem(s.texto, kNaoDisponivel)) GTEST_SKIP() << "a step of the main job is not in this build:\n" << s.texto;
    // The expense accounts the user charges are in the company's chart.
    EXPECT_FALSE(Tem(s.texto, "Conta Contábil não existe!")) << s.texto;

    struct Documento {
        const char* chave;
        int numero;
        int fornecedor;
        double total;
        int itens;
        std::vector<std::pair<const char*, double>> titulos;  // due date, value
        const char* naPagina;
        bool confirma;
        std::vector<int> contas;  // the expense accounts its cost lines are charged to
    };
    const Documento docs[] = {
        {"35261218734205000166550010000314571528164932", 31457, 201, 21358.80, 4,
         {{"2027-01-09", 10679.40}, {"2027-02-08", 10679.40}}, "EMBALAGENS TORVALE", true, {}},
        {"41261228390561000163550010000022081704319856", 2208, 202, 7985.80, 3, {{"2027-01-10", 7985.80}}, "HIGIQUIMICA",
         true, {4201}},
        {"35261230917642000110570010000882141402751360", 88214, 203, 1180.00, 1, {{"2027-01-09", 1180.00}}, "RODAVIA",
         false, {4101}},
    };
    auto b = Banco();
    for (const Documento& d : docs) {
        SCOPED_TRACE(d.numero);
        auto nota = b->Query("SELECT SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SITUACAO, VALOR_TOTAL, CODIGO_FORNECEDOR "
                             "FROM KODRU_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = :c",
                             {{"c", Variant(d.chave)}});
        ASSERT_EQ(nota.size(), 1u) << s.texto;
        double seq = nota[0][0].AsFloat();
        EXPECT_EQ(nota[0][1].AsInteger(), d.numero);
        EXPECT_EQ(nota[0][4].AsInteger(), d.fornecedor);
        EXPECT_NEAR(nota[0][3].AsFloat(), d.total, 0.001);
        EXPECT_TRUE(Tem("DVF", nota[0][2].AsString())) << nota[0][2].AsString() << s.texto;
        vs::data::Params k{{"s", Variant(seq)}};
        EXPECT_EQ(b->QueryValue("SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :s", k).AsInteger(),
                  d.itens);
        auto titulos = b->Query("SELECT TO_CHAR(DATA_VENCIMENTO, 'YYYY-MM-DD'), VALOR FROM KODRU_FIN.TITULO_PAGAR "
                                "WHERE SEQUENCIAL_NOTA_ENTRADA = :s ORDER BY DATA_VENCIMENTO",
                                k);
        ASSERT_EQ(titulos.size(), d.titulos.size()) << s.texto;
        for (size_t i = 0; i < titulos.size(); ++i) {
            EXPECT_EQ(titulos[i][0].AsString(), d.titulos[i].first);
            EXPECT_NEAR(titulos[i][1].AsFloat(), d.titulos[i].second, 0.001);
        }
        EXPECT_EQ(b->QueryValue("SELECT COUNT(*) FROM KODRU_NFE.HISTORICO_MANIFESTO WHERE EVENTO = '1' AND CHAVE_ACESSO = :c",
                                {{"c", Variant(d.chave)}})
                      .AsInteger(),
                  d.confirma ? 1 : 0);
        EXPECT_EQ(Tem(s.texto, std::string("registered event 210200 ") + d.chave), d.confirma) << s.texto;
        auto contas = b->Query("SELECT DISTINCT CODIGO_EMPENHO FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :s "
                               "ORDER BY 1",
                               k);
        ASSERT_EQ(contas.size(), d.contas.size()) << s.texto;
        for (size_t i = 0; i < contas.size(); ++i) {
            EXPECT_EQ(contas[i][0].AsInteger(), d.contas[i]);
            EXPECT_TRUE(Tem(s.texto, "account " + std::to_string(d.contas[i]))) << s.texto;
        }
        const std::string base = "nota-entrada-" + std::to_string(static_cast<long long>(seq));
        std::string pagina = Le(home / "impressoes" / (base + ".txt"));
        EXPECT_TRUE(Tem(pagina, std::to_string(d.numero))) << pagina;
        EXPECT_TRUE(Tem(pagina, d.naPagina)) << pagina;
        EXPECT_TRUE(fs::exists(home / "impressoes" / (base + ".pdf")));
    }
    // The labels the user picked are learned for the next time.
    EXPECT_EQ(b->QueryValue("SELECT COUNT(*) FROM KODRU_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL_FORNECEDOR = 'TV-4105' "
                            "AND CODIGO_MATERIAL = 1004")
                  .AsInteger(),
              1);
    b.reset();
    db.reset();

    Saida segunda = Host(home, "demo");
    ASSERT_EQ(segunda.rc, 0) << segunda.texto;
    for (const Documento& d : docs)
        EXPECT_TRUE(Tem(segunda.texto, std::string("Não é permitido importar a chave ") + d.chave +
                                           ", pois já possui uma nota de entrada"))
            << segunda.texto;
    EXPECT_TRUE(Tem(segunda.texto, "already")) << segunda.texto;
    EXPECT_FALSE(Tem(segunda.texto, "demo company written")) << segunda.texto;
    auto b2 = Banco();
    EXPECT_EQ(b2->QueryValue(std::string("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE ") + kDosFornecedores).AsInteger(), 3);
}

TEST_F(HostRoad, ImportRefusesWhatTheSystemRefusesWithItsMessage) {
    std::string nfe = vs::erpdb::demo::Documento(vs::erpdb::demo::kNFeSimples)->texto;
    auto Escreve = [&](const std::string& nome, std::string texto) {
        fs::path f = home / nome;
        std::ofstream(f, std::ios::binary) << texto;
        return f.string();
    };
    // A changed document carries its supplier's new signature, or the inbox refuses it as forged.
    auto Id = [](const std::string& t) { return t.substr(t.find("Id=\"NFe") + 4, 47); };
    auto Assina = [&](const std::string& t) { return vs::fakes::AssinaDocumento(t, Id(t)); };
    auto Troca = [](std::string t, const std::string& de, const std::string& para) {
        for (size_t p = t.find(de); p != std::string::npos; p = t.find(de, p + para.size())) t.replace(p, de.size(), para);
        return t;
    };
    auto Desconhecido = [&](std::string t) {
        const std::string chave = "41261228390561000163550010000022081704319856";
        std::string nova = chave.substr(0, 6) + "30917642000200" + chave.substr(20, 23);
        nova += std::to_string(vs::fakes::DigitoChaveAcesso(nova));
        t = Troca(t, chave, nova);
        t = Troca(t, "<cDV>6</cDV>", "<cDV>" + nova.substr(43) + "</cDV>");
        return Troca(t, "28390561000163", "30917642000200");
    };
    struct Caso {
        const char* nome;
        std::string arquivo;
        const char* mensagem;
        const char* opcoes = "";
    };
    Caso casos[] = {
        // Refused before the inbox stores anything, so the key stays free for the next cases.
        // The first due date moved and signed again by a key of the forger's own: the signer must
        // be the issuer's, under a trusted authority.
        {"self-signed signer", Escreve("autoassinada.xml",
                                       vs::fakes::AssinaDocumento(Troca(nfe, "<dVenc>2027-01-10</dVenc>", "<dVenc>2027-03-10</dVenc>"),
                                                                  Id(nfe), vs::fakes::SignatarioFornecedor("28390561000163",
                                                                                                           vs::fakes::OndeCnpj::NomeComum, true))),
         "Não é permitido importar a chave 41261228390561000163550010000022081704319856: assinatura inválida (certificado do "
         "assinante não emitido por autoridade confiável"},
        {"signer of another company", Escreve("outro.xml", vs::fakes::AssinaDocumento(nfe, Id(nfe), vs::fakes::SignatarioFornecedor("30917642000110"))),
         "Não é permitido importar a chave 41261228390561000163550010000022081704319856: assinatura inválida (o certificado do "
         "assinante (30917642000110) não é do emitente (28390561000163))"},
        // The inbox says which layouts it takes.
        {"wrong layout version", Escreve("v3.xml", Assina(Troca(nfe, "versao=\"4.00\"", "versao=\"3.90\""))),
         "Não é permitido importar a chave 41261228390561000163550010000022081704319856: a caixa de entrada importa NF-e "
         "4.00 e CT-e 3.00 e 4.00; a NF-e 3.90 não é importada por esta biblioteca"},
        // A supplier the company never bought from (a valid CNPJ of no entity), under a valid key
        // the authority authorised.
        {"unknown supplier", Escreve("desconhecido.xml", Assina(Desconhecido(nfe))), "Fornecedor não cadastrado",
         " --as-authorised"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Saida s = Host(home, "import " + c.arquivo + c.opcoes);
        if (Tem(s.texto, kNaoDisponivel)) GTEST_SKIP() << "the XML import is not in this build:\n" << s.texto;
        EXPECT_EQ(s.rc, 1) << s.texto;
        EXPECT_TRUE(Tem(s.texto, std::string("the document was refused: ") + c.mensagem)) << s.texto;
    }
    // A document of another key, imported once and then refused as already imported.
    std::string boa = Escreve("nfe.xml", vs::erpdb::demo::Documento(vs::erpdb::demo::kNFeRegular)->texto);
    Saida primeira = Host(home, "import " + boa);
    EXPECT_EQ(primeira.rc, 0) << primeira.texto;
    Saida duplicada = Host(home, "--db " + (home / "erp.db").string() + " import " + boa);
    EXPECT_EQ(duplicada.rc, 1) << duplicada.texto;
    EXPECT_TRUE(Tem(duplicada.texto,
                    "the document was refused: Não é permitido importar a chave 35261218734205000166550010000314571528164932, "
                    "pois já possui uma nota de entrada"))
        << duplicada.texto;
    auto b = Banco();
    EXPECT_EQ(b->QueryValue(std::string("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE ") + kDosFornecedores).AsInteger(), 1);
    // The data folder and the database (with its journals) are the user's alone.
    using P = fs::perms;
    EXPECT_EQ(fs::status(home).permissions() & P::all, P::owner_all);
    for (const auto& e : fs::directory_iterator(home)) {
        if (e.path().filename().string().rfind("erp.db", 0) != 0) continue;
        EXPECT_EQ(e.status().permissions() & P::all, P::owner_read | P::owner_write) << e.path();
    }
}

// A file larger than the import takes is refused by its size before the host reads it or makes it
// known to the services: nothing of it reaches the inbox.
TEST_F(HostRoad, ImportRefusesAFileLargerThanTheLimitBeforeReadingIt) {
    const std::string texto = vs::erpdb::demo::Documento(vs::erpdb::demo::kNFeRegular)->texto;
    const fs::path arquivo = home / "grande.xml";
    std::ofstream(arquivo, std::ios::binary) << texto;
    const std::string limite = std::to_string(texto.size() - 1);
    Saida s = Host(home, "import " + arquivo.string(), "VS_TAMANHO_MAXIMO_XML=" + limite + " ");
    if (Tem(s.texto, kNaoDisponivel)) GTEST_SKIP() << "the XML import is not in this build:\n" << s.texto;
    EXPECT_EQ(s.rc, 1) << s.texto;
    EXPECT_TRUE(Tem(s.texto, "the document was refused: documento de " + std::to_string(texto.size()) + " bytes, acima do limite de " +
                                 limite + " bytes (tamanho_maximo_xml)"))
        << s.texto;
    EXPECT_FALSE(Tem(s.texto, "Ex_F_Nota_Entrada_Novo (modal); the user imports")) << s.texto;
    auto b = Banco();
    EXPECT_EQ(b->QueryValue("SELECT COUNT(*) FROM KODRU_FIS.MDE_XMLNFE").AsInteger(), 0);
}

// A document the authority never authorised, signed by a certificate the trusted folder accepts
// and carrying an invented protocol (status 100, any nProt, its own digest as digVal), is refused
// with the authority's answer and leaves nothing; so is one changed and signed again under the
// key of a document the authority did authorise. Told to the authority with --as-authorised, the
// first one is imported. The operator's trusted folder is never written.
TEST_F(HostRoad, AForgedDocumentIsRefusedUnlessTheAuthorityAuthorisedIt) {
    // The demo supplier's NF-e under a number the authority never saw, signed by its issuer's
    // certificate (trusted) with the protocol it came with: status 100, the demo's nProt, and the
    // new digest as its digVal.
    std::string chave;
    const std::string nota = vs::fakes::NotaDemo(990777, 0, chave);
    const std::string forjada = vs::fakes::AssinaDocumento(nota, "NFe" + chave);
    ASSERT_NE(forjada.find("<cStat>100</cStat>"), std::string::npos);
    const fs::path arquivo = home / "forjada.xml";
    std::ofstream(arquivo, std::ios::binary) << forjada;
    // The key of the demo's regular NF-e, the authority's own, with a due date moved and signed again.
    const std::string demo = vs::erpdb::demo::Documento(vs::erpdb::demo::kNFeRegular)->texto;
    const std::string chaveDemo = demo.substr(demo.find("Id=\"NFe") + 7, 44);
    std::string alterada = demo;
    const size_t venc = alterada.find("<dVenc>");
    ASSERT_NE(venc, std::string::npos);
    alterada.replace(venc + 7, 4, "2031");
    const fs::path arquivoAlterado = home / "alterada.xml";
    std::ofstream(arquivoAlterado, std::ios::binary) << vs::fakes::AssinaDocumento(alterada, "NFe" + chaveDemo);

    // The operator's own trusted folder (the suppliers' authority, not the demo's): read, never written.
    const fs::path confiaveis = home / "ac-operador";
    fs::create_directories(confiaveis);
    for (const auto& e : fs::directory_iterator(vs::fakes::ACsConfiaveis()))
        if (e.is_regular_file() && e.path().filename() != "ac-demo.pem") fs::copy_file(e.path(), confiaveis / e.path().filename());
    auto Conteudo = [&] {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(confiaveis)) r.push_back(e.path().filename().string() + ":" + Le(e.path()));
        std::sort(r.begin(), r.end());
        return r;
    };
    const auto antes = Conteudo();
    const std::string anterior = std::getenv("VS_AC_CONFIAVEIS") ? std::getenv("VS_AC_CONFIAVEIS") : "";
    setenv("VS_AC_CONFIAVEIS", confiaveis.c_str(), 1);
    struct Restaura {
        std::string v;
        ~Restaura() { setenv("VS_AC_CONFIAVEIS", v.c_str(), 1); }
    } restaura{anterior};
    auto Notas = [&](const std::string& tabela) {
        return Banco()
            ->QueryValue("SELECT COUNT(*) FROM " + tabela + (tabela == "KODRU_MAT.NOTA_ENTRADA" ? std::string(" WHERE ") + kDosFornecedores : ""))
            .AsInteger();
    };

    Saida s = Host(home, "import " + arquivo.string());
    if (Tem(s.texto, kNaoDisponivel)) GTEST_SKIP() << "the XML import is not in this build:\n" << s.texto;
    EXPECT_EQ(s.rc, 1) << s.texto;
    EXPECT_TRUE(Tem(s.texto, "the document was refused: Erro ao importar XML: a Sefaz não encontrou o documento na sua base (217 - "
                             "Rejeição: NF-e não consta na base de dados da SEFAZ) - Chave de Acesso: " + chave))
        << s.texto;
    EXPECT_EQ(Notas("KODRU_MAT.NOTA_ENTRADA"), 0);
    EXPECT_EQ(Notas("KODRU_FIN.TITULO_PAGAR"), 0);

    Saida t = Host(home, "import " + arquivoAlterado.string());
    EXPECT_EQ(t.rc, 1) << t.texto;
    EXPECT_TRUE(Tem(t.texto, "the document was refused: Erro ao importar XML: o documento não é o que a Sefaz autorizou")) << t.texto;
    EXPECT_EQ(Notas("KODRU_MAT.NOTA_ENTRADA"), 0);

    Saida u = Host(home, "import " + arquivo.string() + " --as-authorised");
    EXPECT_TRUE(Tem(u.texto, "--as-authorised: the fake tax authority is told it authorised " + arquivo.string())) << u.texto;
    EXPECT_EQ(u.rc, 0) << u.texto;
    EXPECT_EQ(Banco()->QueryValue("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = :c", {{"c", Variant(chave)}})
                  .AsInteger(),
              1);
    EXPECT_EQ(Conteudo(), antes);
}

// A comment, a CDATA section or a processing instruction inside a signed value does not change
// what is imported: the demo NF-e with its first due date, an installment's value, a product code,
// its issuer's name, number and total split, then its carrier's CT-e with its due date split, are
// imported as they were signed (the inbox's row, the items' materials, the titles). A comment and
// a CDATA section are outside what the signature covers, so the document keeps its supplier's
// signature and the authority's digVal; a processing instruction is signed, so that document is
// signed again and the authority told of it.
TEST_F(HostRoad, AValueSplitByACommentACdataSectionOrAProcessingInstructionIsImportedAsSigned) {
    namespace demo = vs::erpdb::demo;
    struct Forma {
        const char* nome;
        const char* abre;
        const char* fecha;
        bool assinada;  // the signature covers it: signed again and told to the authority
    } formas[] = {
        {"a comment", "<!---->", "", false},
        {"a CDATA section", "<![CDATA[", "]]>", false},
        {"a processing instruction", "<?velmorra conferido?>", "", true},
    };
    // The value's element with its text split after `corte` characters.
    auto Parte = [](std::string t, const std::string& elemento, const std::string& valor, size_t corte, const Forma& f) {
        const std::string de = "<" + elemento + ">" + valor + "</";
        const size_t p = t.find(de);
        EXPECT_NE(p, std::string::npos) << de;
        if (p == std::string::npos) return t;
        const std::string para = "<" + elemento + ">" + valor.substr(0, corte) + f.abre + valor.substr(corte) + f.fecha + "</";
        return t.replace(p, de.size(), para);
    };
    const std::string chaveNFe = "35261218734205000166550010000314571528164932", chaveCTe = "35261230917642000110570010000882141402751360";
    for (const Forma& f : formas) {
        SCOPED_TRACE(f.nome);
        fs::remove_all(home);
        fs::create_directories(home);
        std::string nfe = demo::Documento(demo::kNFeRegular)->texto;
        nfe = Parte(nfe, "dVenc", "2027-01-09", 9, f);
        nfe = Parte(nfe, "vDup", "10679.40", 3, f);
        nfe = Parte(nfe, "cProd", "TV-1020", 3, f);
        nfe = Parte(nfe, "xNome", "EMBALAGENS TORVALE INDUSTRIA E COMERCIO S.A.", 11, f);
        nfe = Parte(nfe, "nNF", "31457", 2, f);
        nfe = Parte(nfe, "vNF", "21358.80", 5, f);
        std::string cte = Parte(demo::Documento(demo::kCTeFrete)->texto, "dVenc", "2027-01-09", 9, f);
        if (f.assinada) {
            nfe = vs::fakes::AssinaDocumento(nfe, "NFe" + chaveNFe);
            cte = vs::fakes::AssinaDocumento(cte, "CTe" + chaveCTe);
        }
        const std::string opcoes = f.assinada ? " --as-authorised" : "";
        const fs::path arquivoNFe = home / "nfe.xml", arquivoCTe = home / "cte.xml";
        std::ofstream(arquivoNFe, std::ios::binary) << nfe;
        std::ofstream(arquivoCTe, std::ios::binary) << cte;

        Saida s = Host(home, "import " + arquivoNFe.string() + opcoes);
        if (Tem(s.texto, kNaoDisponivel)) GTEST_SKIP() << "the XML import is not in this build:\n" << s.texto;
        ASSERT_EQ(s.rc, 0) << s.texto;
        Saida t = Host(home, "import " + arquivoCTe.string() + opcoes);
        ASSERT_EQ(t.rc, 0) << t.texto;

        auto b = Banco();
        auto caixa = b->Query("SELECT NOME_EMITENTE, NNF, VALOR_TOTAL, CNPJ_EMITENTE FROM KODRU_FIS.MDE_CONSULTARETORNO WHERE CHAVE = :c",
                              {{"c", Variant(chaveNFe)}});
        ASSERT_EQ(caixa.size(), 1u);
        EXPECT_EQ(caixa[0][0].AsString(), "EMBALAGENS TORVALE INDUSTRIA E COMERCIO S.A.");
        EXPECT_EQ(caixa[0][1].AsInteger(), 31457);
        EXPECT_NEAR(caixa[0][2].AsFloat(), 21358.80, 0.001);
        EXPECT_EQ(caixa[0][3].AsString(), "18734205000166");
        struct Nota {
            const char* chave;
            std::vector<int> materiais;
            std::vector<std::pair<const char*, double>> titulos;  // due date, value
        } notas[] = {
            {chaveNFe.c_str(), {1001, 1002, 1003, 1004}, {{"2027-01-09", 10679.40}, {"2027-02-08", 10679.40}}},
            {chaveCTe.c_str(), {3001}, {{"2027-01-09", 1180.00}}},
        };
        for (const Nota& n : notas) {
            SCOPED_TRACE(n.chave);
            const vs::data::Params k{{"c", Variant(n.chave)}};
            const std::string daNota = " WHERE SEQUENCIAL_NOTA_ENTRADA = (SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA "
                                       "WHERE CHAVE_ACESSO_NFE = :c)";
            auto materiais = b->Query("SELECT CODIGO_MATERIAL FROM KODRU_MAT.ITEM_ENTRADA" + daNota + " ORDER BY CODIGO_MATERIAL", k);
            ASSERT_EQ(materiais.size(), n.materiais.size()) << s.texto << t.texto;
            for (size_t i = 0; i < materiais.size(); ++i) EXPECT_EQ(materiais[i][0].AsInteger(), n.materiais[i]);
            auto titulos = b->Query("SELECT TO_CHAR(DATA_VENCIMENTO, 'YYYY-MM-DD'), VALOR FROM KODRU_FIN.TITULO_PAGAR" + daNota +
                                        " ORDER BY DATA_VENCIMENTO",
                                    k);
            ASSERT_EQ(titulos.size(), n.titulos.size()) << s.texto << t.texto;
            for (size_t i = 0; i < titulos.size(); ++i) {
                EXPECT_EQ(titulos[i][0].AsString(), n.titulos[i].first);
                EXPECT_NEAR(titulos[i][1].AsFloat(), n.titulos[i].second, 0.001);
            }
        }
        EXPECT_TRUE(Tem(s.texto, "due 09/01/2027")) << s.texto;
        b.reset();
        db.reset();
    }
}

// Two users importing two different documents at the same moment, each in a host of its own on
// one database (the same database user and role passwords, as an office's ERP gives them): both
// invoices are saved and confirmed, and each host tells only its own.
TEST_F(HostRoad, TwoHostsImportingTwoDocumentsAtOnceBothSucceed) {
    {
        auto banco = vs::erpdb::Engine::Instance().Open("ROAD_SETUP", (home / "erp.db").string());
        banco->LoadSchema();
        vs::erpdb::demo::Carrega(*banco);
    }
    struct Usuario {
        const char* documento;
        const char* chave;
        fs::path casa;
        FILE* saida = nullptr;
        Saida s;
    } usuarios[] = {
        {vs::erpdb::demo::kNFeRegular, "35261218734205000166550010000314571528164932", home / "maria"},
        {vs::erpdb::demo::kNFeSimples, "41261228390561000163550010000022081704319856", home / "joao"},
    };
    const std::string senhas = "VS_ERP_PASSWORD=Senha.Comum.1 VS_ROLE_PASSWORD=Papel.Comum.2";
    for (auto& u : usuarios) {
        fs::create_directories(u.casa);
        fs::path arquivo = u.casa / u.documento;
        std::ofstream(arquivo, std::ios::binary) << vs::erpdb::demo::Documento(u.documento)->texto;
        std::string cmd = "env -u VS_ERP_USER -u VELMORRA_CHAVE_CRIPTOGRAFA " + senhas + " VELMORRA_HOME='" + u.casa.string() +
                          "' '" VS_HOST_EXE "' --db '" + (home / "erp.db").string() + "' import '" + arquivo.string() + "' 2>&1";
        u.saida = popen(cmd.c_str(), "r");
        ASSERT_NE(u.saida, nullptr);
    }
    for (auto& u : usuarios) u.s = Termina(u.saida);
    auto b = Banco();
    for (auto& u : usuarios) {
        SCOPED_TRACE(u.documento);
        if (Tem(u.s.texto, kNaoDisponivel)) GTEST_SKIP() << "a step of the main job is not in this build:\n" << u.s.texto;
        EXPECT_EQ(u.s.rc, 0) << u.s.texto;
        EXPECT_TRUE(Tem(u.s.texto, std::string("imported     ") + u.documento)) << u.s.texto;
        EXPECT_FALSE(Tem(u.s.texto, "ORA-")) << u.s.texto;
        vs::data::Params c{{"c", Variant(u.chave)}};
        EXPECT_EQ(b->QueryValue("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = :c", c).AsInteger(), 1);
        // The recipient's confirmation went through each host's own fake authority.
        EXPECT_EQ(b->QueryValue("SELECT COUNT(*) FROM KODRU_NFE.HISTORICO_MANIFESTO WHERE EVENTO = '1' AND CHAVE_ACESSO = :c", c)
                      .AsInteger(),
                  1);
        EXPECT_TRUE(Tem(u.s.texto, std::string("registered event 210200 ") + u.chave)) << u.s.texto;
        // Neither tells the other's document as its own.
        for (auto& o : usuarios) {
            if (&o != &u) {
                EXPECT_FALSE(Tem(u.s.texto, std::string("imported     ") + o.documento)) << u.s.texto;
            }
        }
    }
    EXPECT_EQ(b->QueryValue(std::string("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE ") + kDosFornecedores).AsInteger(), 2);
}

// Two users of one data folder importing the same document at the same moment, each in a host of
// its own: one imports it, the other is refused and tells neither the other's import nor its
// invoice as its own; each host's components talk to its own fake authority (the winner's
// confirmation is registered there), whatever the other host wrote meanwhile.
TEST_F(HostRoad, TwoHostsOnOneDataFolderRacingForOneDocumentTellOnlyTheirOwnImport) {
    {
        auto banco = vs::erpdb::Engine::Instance().Open("ROAD_SETUP", (home / "erp.db").string());
        banco->LoadSchema();
        vs::erpdb::demo::Carrega(*banco);
    }
    const char* documento = vs::erpdb::demo::kNFeSimples;
    const std::string chave = "41261228390561000163550010000022081704319856";
    fs::path arquivo = home / documento;
    std::ofstream(arquivo, std::ios::binary) << vs::erpdb::demo::Documento(documento)->texto;
    const std::string ambiente = "env -u VS_ERP_USER VS_ERP_PASSWORD=Senha.Comum.1 VS_ROLE_PASSWORD=Papel.Comum.2 "
                                 "VELMORRA_CHAVE_CRIPTOGRAFA=" + std::string(47, 'k') + " VELMORRA_HOME='" + home.string() + "' ";
    struct Usuario {
        FILE* saida = nullptr;
        Saida s;
    } usuarios[2];
    for (auto& u : usuarios) {
        std::string cmd = ambiente + "'" VS_HOST_EXE "' --db '" + (home / "erp.db").string() + "' import '" + arquivo.string() + "' 2>&1";
        u.saida = popen(cmd.c_str(), "r");
        ASSERT_NE(u.saida, nullptr);
    }
    for (auto& u : usuarios) u.s = Termina(u.saida);
    for (auto& u : usuarios)
        if (Tem(u.s.texto, kNaoDisponivel)) GTEST_SKIP() << "a step of the main job is not in this build:\n" << u.s.texto;
    const std::string importado = std::string("imported     ") + documento;
    int importaram = 0;
    for (auto& u : usuarios) {
        const bool meu = Tem(u.s.texto, importado);
        importaram += meu;
        if (meu) {
            EXPECT_EQ(u.s.rc, 0) << u.s.texto;
            EXPECT_TRUE(Tem(u.s.texto, "registered event 210200 " + chave)) << u.s.texto;
        } else {
            EXPECT_EQ(u.s.rc, 1) << u.s.texto;
            EXPECT_TRUE(Tem(u.s.texto, "the document was refused: ")) << u.s.texto;
            EXPECT_FALSE(Tem(u.s.texto, "== Inbound invoice")) << u.s.texto;
            EXPECT_FALSE(Tem(u.s.texto, "printed    ")) << u.s.texto;
        }
    }
    EXPECT_EQ(importaram, 1) << usuarios[0].s.texto << "\n----\n" << usuarios[1].s.texto;
    auto b = Banco();
    vs::data::Params c{{"c", Variant(chave)}};
    EXPECT_EQ(b->QueryValue("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = :c", c).AsInteger(), 1);
    EXPECT_EQ(b->QueryValue("SELECT COUNT(*) FROM KODRU_NFE.HISTORICO_MANIFESTO WHERE EVENTO = '1' AND CHAVE_ACESSO = :c", c)
                  .AsInteger(),
              1);
}

}  // namespace
