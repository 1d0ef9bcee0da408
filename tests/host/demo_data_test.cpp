// The demo company as the host loads it, and the supplier documents written for it: every
// document's access key carries a valid check digit and the data of its own header, its issuer
// and recipient are the demo's supplier and company, and its amounts add up to the cent.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <iterator>
#include <string>

#include "erpdb/demo/DemoData.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "tests/support/ErpDb.h"

namespace {

using vs::erpdb::demo::Documento;

// Modulo 11 with weights 2 to 9 from the right, as the access key and the CNPJ use it.
int Dv11(const std::string& digits, int maxWeight) {
    int sum = 0, w = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * w;
        w = w == maxWeight ? 2 : w + 1;
    }
    int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

bool CnpjValido(const std::string& c) {
    if (c.size() != 14) return false;
    return Dv11(c.substr(0, 12), 9) == c[12] - '0' && Dv11(c.substr(0, 13), 9) == c[13] - '0';
}

// A person's CPF: its two check digits by the tax authority's rule (weights 10..2, then 11..2).
bool CpfValido(const std::string& c) {
    if (c.size() != 11) return false;
    auto dv = [&](size_t n) {
        int soma = 0;
        for (size_t i = 0; i < n; ++i) soma += (c[i] - '0') * static_cast<int>(n + 1 - i);
        int r = soma * 10 % 11;
        return r == 10 ? 0 : r;
    };
    return dv(9) == c[9] - '0' && dv(10) == c[10] - '0';
}

double N(const pugi::xml_node& n, const char* path) { return std::stod(n.first_element_by_path(path).text().get()); }
std::string T(const pugi::xml_node& n, const char* path) { return n.first_element_by_path(path).text().get(); }

class DemoData : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
};

TEST_F(DemoData, LoadsOnceIntoAFreshDatabase) {
    auto carga = vs::erpdb::demo::Carrega(erp.Db());
    EXPECT_TRUE(carga.carregada);
    EXPECT_GT(carga.linhas, 100);
    EXPECT_EQ(erp.Value("SELECT CGC FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").AsString(), "41.552.780/0001-60");
    EXPECT_EQ(erp.Value("SELECT ATIVA_NOTA_ENTRADA_UNIFICADA FROM KODRU.CONFIG_KODRU").AsInteger(), 1);
    EXPECT_EQ(erp.Value("SELECT IMPRIME_NOTA_ENTRADA FROM KODRU.CONFIG_KODRU").AsString(),
              "ex_imprime_nota_entrada_zorbelinda");
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR").AsInteger(), 3);
    // Learned codes for three of the packaging maker's four products, none for the distributor.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_FORNECEDOR = 201").AsInteger(), 3);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_FORNECEDOR = 202").AsInteger(), 0);
    for (const auto& c : erp.Rows("SELECT KODRU.SO_NUMERO(CGC), 'J' FROM KODRU_FIS.EMPRESA UNION ALL "
                                  "SELECT CGC, 'J' FROM KODRU_MAT.FORNECEDOR UNION ALL "
                                  "SELECT CPF_CNPJ, TIPO_ENTIDADE FROM KODRU_VEN.ENTIDADE"))
        EXPECT_TRUE(c[1].AsString() == "F" ? CpfValido(c[0].AsString()) : CnpjValido(c[0].AsString())) << c[0].AsString();

    EXPECT_TRUE(carga.tabelasAusentes.empty());

    auto again = vs::erpdb::demo::Carrega(erp.Db());
    EXPECT_FALSE(again.carregada);
    EXPECT_EQ(again.linhas, 0);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.MATERIAL").AsInteger(), 9);
}

// What the screens reached from the list need of a real company: customers (the print dialog's
// client), the fiscal parameters' base folder, a bank with its bar-code layout and open
// receivables, and an entry of each company with its own authorised NF-e, the plant's managed
// in-process and the branch's through the manager service.
TEST_F(DemoData, TheCompanyHasWhatItsScreensOpenOn) {
    vs::erpdb::demo::Carrega(erp.Db());
    auto linhas = [&](const std::string& sql) {
        std::vector<std::string> r;
        for (const auto& l : erp.Rows(sql)) {
            std::string t;
            for (const auto& v : l) t += (t.empty() ? "" : "|") + v.AsString();
            r.push_back(t);
        }
        return r;
    };
    // A customer's code is its entity's code: the orders and outbound notes join the entity by it.
    EXPECT_EQ(linhas("SELECT C.CODIGO_CLIENTE, E.CPF_CNPJ FROM KODRU_FIN.CLIENTE C, KODRU_VEN.ENTIDADE E "
                     "WHERE E.ID_ENTIDADE = C.ID_ENTIDADE AND E.CPF_CNPJ = C.CGC AND E.CODIGO_ENTIDADE = C.CODIGO_CLIENTE "
                     "ORDER BY 1"),
              (std::vector<std::string>{"104|23456789000195", "105|34567891000184"}));
    EXPECT_EQ(linhas("SELECT CODIGO_EMPRESA FROM KODRU_FIS.PARAMETRO_LIVROS ORDER BY 1"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(linhas("SELECT E.CODIGO_EMPRESA, P.MENSAGEIRO FROM KODRU_FIS.EMPRESA E, KODRU_NFE.PARAMETROS P "
                     "WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA ORDER BY 1"),
              (std::vector<std::string>{"1|N", "2|M"}));
    // What is consumed at once is charged to its group's expense account, one of the operation's.
    EXPECT_EQ(linhas("SELECT M.CODIGO_MATERIAL, G.CODIGO_EMPENHO FROM KODRU_MAT.MATERIAL M, KODRU_MAT.GRUPO G, KODRU_GER.EMPENHO P, "
                     "KODRU_GER.GRUPO_EMPENHO GE WHERE G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO "
                     "AND P.CODIGO_EMPENHO = G.CODIGO_EMPENHO AND GE.CODIGO_GRUPO_EMPENHO = P.CODIGO_GRUPO_EMPENHO "
                     "AND GE.TIPO = 'D' AND M.APLICACAO_DIRETA = 1 ORDER BY 1"),
              (std::vector<std::string>{"2001|4201", "2002|4201", "2003|4201", "3001|4101"}));
    // Itaú's bar code: bank, check digit, due factor, value and free field, 44 positions.
    EXPECT_EQ(linhas("SELECT SUM(C.TAMANHO), MAX(C.POSICAO + C.TAMANHO - 1) FROM KODRU_FIN.CONFIG_BOLETO C, KODRU_FIN.TIPO_CODBAR T "
                     "WHERE T.ID_TIPO_CODBAR = C.ID_TIPO_CODBAR AND T.CODIGO_BANCO = 341 AND T.CODIGO_BARRA_PADRAO = 1"),
              (std::vector<std::string>{"43|44"}));
    EXPECT_EQ(linhas("SELECT T.CODIGO_CLIENTE, T.CODIGO_BANCO FROM KODRU_FIN.TITULO_RECEBER T, KODRU_FIN.CONTA_CORRENTE C "
                     "WHERE C.SEQUENCIAL_CONTA_CORRENTE = T.SEQ_CONTA_CORRENTE_DEFAULT AND T.DATA_BAIXA IS NULL "
                     "AND T.DATA_VENCIMENTO > SYSDATE ORDER BY 1, 2"),
              (std::vector<std::string>{"104|341", "105|1", "105|341"}));
    // Each entry's own NF-e names it back, is the company's own issue and authorised; its key is
    // the company's, with a valid check digit.
    auto proprias = erp.Rows("SELECT N.CODIGO_EMPRESA, N.CODIGO_CLIENTE, F.EMITENTE, F.SITUACAO, F.CHAVE_ACESSO, "
                             "KODRU.SO_NUMERO(E.CGC), N.VALOR_TOTAL, V.VALOR_TOTAL_NOTA, N.DATA_ENTRADA "
                             "FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_NFE.NOTA_FISCAL F, KODRU_NFE.VW_NFE2 V, KODRU_FIS.EMPRESA E "
                             "WHERE F.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND F.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA "
                             "AND V.ID_NOTA_FISCAL = F.ID_NOTA_FISCAL AND E.CODIGO_EMPRESA = N.CODIGO_EMPRESA ORDER BY 1, 2");
    ASSERT_EQ(proprias.size(), 3u);
    for (const auto& p : proprias) {
        SCOPED_TRACE(p[0].AsString());
        EXPECT_EQ(p[2].AsInteger(), 0);
        EXPECT_EQ(p[3].AsString(), "A");
        const std::string chave = p[4].AsString();
        ASSERT_EQ(chave.size(), 44u);
        EXPECT_EQ(chave.substr(6, 14), p[5].AsString());
        EXPECT_EQ(Dv11(chave.substr(0, 43), 9), chave[43] - '0');
        EXPECT_NEAR(p[6].AsFloat(), p[7].AsFloat(), 0.001);
        // Within the list's default period (the last 60 days).
        EXPECT_LT(static_cast<double>(p[8].AsDateTime()), static_cast<double>(Now()));
        EXPECT_GT(static_cast<double>(p[8].AsDateTime()), static_cast<double>(Now()) - 60);
    }
    EXPECT_EQ(proprias[0][1].AsInteger(), 104);
    EXPECT_EQ(proprias[1][1].AsInteger(), 105);
}

TEST_F(DemoData, DocumentsAgreeWithTheCompanyAndAddUp) {
    vs::erpdb::demo::Carrega(erp.Db());
    struct Caso {
        const char* arquivo;
        const char* raiz;
        const char* info;
        const char* prefixo;
        const char* mod;
        const char* crt;
    };
    for (const Caso& c : {Caso{vs::erpdb::demo::kNFeRegular, "nfeProc", "NFe/infNFe", "NFe", "55", "3"},
                          Caso{vs::erpdb::demo::kNFeSimples, "nfeProc", "NFe/infNFe", "NFe", "55", "1"},
                          Caso{vs::erpdb::demo::kCTeFrete, "cteProc", "CTe/infCte", "CTe", "57", "3"}}) {
        SCOPED_TRACE(c.arquivo);
        const auto* doc = Documento(c.arquivo);
        ASSERT_NE(doc, nullptr);
        pugi::xml_document x;
        ASSERT_TRUE(x.load_string(doc->texto));
        pugi::xml_node raiz = x.child(c.raiz);
        ASSERT_TRUE(raiz);
        EXPECT_STREQ(raiz.attribute("versao").value(), "4.00");
        pugi::xml_node inf = raiz.first_element_by_path(c.info);
        std::string id = inf.attribute("Id").value();
        ASSERT_EQ(id.size(), 47u);
        EXPECT_EQ(id.substr(0, 3), c.prefixo);
        std::string chave = id.substr(3);
        EXPECT_EQ(Dv11(chave.substr(0, 43), 9), chave[43] - '0');
        EXPECT_EQ(T(inf, "ide/cDV"), chave.substr(43));
        std::string emit = T(inf, "emit/CNPJ");
        EXPECT_EQ(chave.substr(6, 14), emit);
        EXPECT_EQ(chave.substr(20, 2), c.mod);
        // the year and month of issue: "2026-12-10T..." is 2612
        const std::string emissao = T(inf, "ide/dhEmi");
        EXPECT_EQ(chave.substr(2, 4), emissao.substr(2, 2) + emissao.substr(5, 2));
        EXPECT_EQ(T(inf, "emit/CRT"), c.crt);
        EXPECT_EQ(T(inf, "dest/CNPJ"), "41552780000160");
        EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE CGC = :c", {{"c", Variant(emit)}}).AsInteger(), 1);
        std::string prot = std::string(c.raiz) == "nfeProc" ? "protNFe/infProt/chNFe" : "protCTe/infProt/chCTe";
        EXPECT_EQ(T(raiz, prot.c_str()), chave);

        if (std::string(c.raiz) == "nfeProc") {
            double prod = 0, ipi = 0, icms = 0;
            for (pugi::xml_node det : inf.children("det")) {
                double v = N(det, "prod/vProd");
                EXPECT_NEAR(v, std::round(N(det, "prod/qCom") * N(det, "prod/vUnCom") * 100) / 100, 0.001);
                prod += v;
                if (auto t = det.first_element_by_path("imposto/IPI/IPITrib")) ipi += N(t, "vIPI");
                if (auto t = det.first_element_by_path("imposto/ICMS/ICMS00")) icms += N(t, "vICMS");
            }
            EXPECT_NEAR(prod, N(inf, "total/ICMSTot/vProd"), 0.001);
            EXPECT_NEAR(ipi, N(inf, "total/ICMSTot/vIPI"), 0.001);
            EXPECT_NEAR(icms, N(inf, "total/ICMSTot/vICMS"), 0.001);
            EXPECT_NEAR(prod + ipi, N(inf, "total/ICMSTot/vNF"), 0.001);
            double dups = 0;
            for (pugi::xml_node d : inf.child("cobr").children("dup")) dups += N(d, "vDup");
            EXPECT_NEAR(dups, N(inf, "total/ICMSTot/vNF"), 0.001);
        } else {
            // The freight is of the packaging maker's NF-e.
            pugi::xml_document nfe;
            ASSERT_TRUE(nfe.load_string(Documento(vs::erpdb::demo::kNFeRegular)->texto));
            EXPECT_EQ(T(inf, "infCTeNorm/infDoc/infNFe/chave"),
                      std::string(nfe.first_element_by_path("nfeProc/NFe/infNFe").attribute("Id").value()).substr(3));
            double comp = 0;
            for (pugi::xml_node k : inf.child("vPrest").children("Comp")) comp += N(k, "vComp");
            EXPECT_NEAR(comp, N(inf, "vPrest/vTPrest"), 0.001);
        }
    }
    // The packaging maker's invoice pays in two installments.
    pugi::xml_document x;
    ASSERT_TRUE(x.load_string(Documento(vs::erpdb::demo::kNFeRegular)->texto));
    auto cobr = x.first_element_by_path("nfeProc/NFe/infNFe/cobr");
    EXPECT_EQ(std::distance(cobr.children("dup").begin(), cobr.children("dup").end()), 2);
}

// The company's own authorised documents are issued some days before the day the demo is loaded:
// each key carries the year and month of its own issue (the day of its row) and the check digit of
// those, as every copy of it does, and each protocol the year it was given in; across a year's end
// and through a leap February.
TEST(DemoDataDoDia, OwnDocumentsCarryTheKeyAndProtocolOfTheirDayOfIssue) {
    struct Documento {
        const char* nome;
        const char* sql;  // key, day of issue, the built view's check digit, protocol, copies of the key that differ
        int numero;
    };
    const char* const nfe =
        "SELECT n.chave_acesso, TO_CHAR(n.data_emissao, 'YYYY-MM-DD'), v.dv_chave_acesso, n.numero_protocolo, "
        "DECODE(v.chave_acesso, n.chave_acesso, 0, 1) + (SELECT COUNT(*) FROM kodru_mat.nota_entrada e "
        "WHERE e.id_nota_fiscal = n.id_nota_fiscal AND NVL(e.chave_acesso_nfe, '-') <> n.chave_acesso) + "
        "(SELECT COUNT(*) FROM kodru_mat.nota_saida s WHERE s.id_nota_fiscal = n.id_nota_fiscal "
        "AND NVL(s.chave_acesso_nfe, '-') <> n.chave_acesso) "
        "FROM kodru_nfe.nota_fiscal n, kodru_nfe.vw_nfe2 v WHERE v.id_nota_fiscal = n.id_nota_fiscal AND n.numero_documento = :n";
    const Documento documentos[] = {
        {"CT-e 512",
         "SELECT c.chave_acesso, TO_CHAR(c.data_emissao, 'YYYY-MM-DD'), v.chave_acesso_dv, c.numero_protocolo, "
         "DECODE(v.chave_acesso, c.chave_acesso, 0, 1) FROM kodru_fis.cte c, kodru_fis.v_cte v "
         "WHERE v.id_cte = c.id_cte AND c.numero_documento = :n",
         512},
        {"MDF-e 88",
         "SELECT m.chave_acesso, TO_CHAR(m.data_emissao, 'YYYY-MM-DD'), v.chave_acesso_digito, m.numero_protocolo, "
         "DECODE(v.chave_acesso, m.chave_acesso, 0, 1) FROM kodru_fis.mdfe m, kodru_fis.v_mdfe v "
         "WHERE v.id_mdfe = m.id_mdfe AND m.numero_mdfe = :n",
         88},
        {"NF-e 10419", nfe, 10419},
        {"NF-e 1201", nfe, 1201},
        {"NF-e 1202", nfe, 1202},
        {"NF-e 307", nfe, 307},
    };
    struct Esperado {
        const char* chave;
        const char* emissao;
        const char* protocolo;  // "" when it has none
    };
    struct Dia {
        int ano, mes, dia;
        Esperado esperados[6];  // in the order of `documentos`
    };
    // the keys by the manual's rule: state, YYMM of issue, CNPJ, model, series, number, emission
    // form, code, and the modulo-11 digit of those (weights 2 to 9 from the right)
    const Dia dias[] = {
        {2027, 1, 2,
         {{"41261241552780000160570010000005121305182740", "2026-12-28", "141260000409981"},
          {"41261241552780000160580010000000881000000014", "2026-12-28", "941260000031207"},
          {"41261241552780000160550010000104191408772150", "2026-12-28", ""},
          {"41261241552780000160550010000012011730182647", "2026-12-30", "141260000412018"},
          {"41261241552780000160550010000012021528409170", "2026-12-31", "141260000413506"},
          {"41270141552780000240550010000003071529173483", "2027-01-01", "141270000415327"}}},
        {2028, 3, 2,
         {{"41280241552780000160570010000005121305182740", "2028-02-26", "141280000409981"},
          {"41280241552780000160580010000000881000000015", "2028-02-26", "941280000031207"},
          {"41280241552780000160550010000104191408772151", "2028-02-26", ""},
          {"41280241552780000160550010000012011730182648", "2028-02-28", "141280000412018"},
          {"41280241552780000160550010000012021528409170", "2028-02-29", "141280000413506"},
          {"41280341552780000240550010000003071529173482", "2028-03-01", "141280000415327"}}},
    };
    struct Relogio {
        ~Relogio() { vs::clock::Reset(); }
    } relogio;
    for (const Dia& d : dias) {
        SCOPED_TRACE(std::to_string(d.ano) + "-" + std::to_string(d.mes) + "-" + std::to_string(d.dia));
        vs::clock::Set(EncodeDateTime(d.ano, d.mes, d.dia, 10, 0, 0, 0));
        vs::test::ErpDb erp;
        ASSERT_TRUE(vs::erpdb::demo::Carrega(erp.Db()).carregada);
        for (size_t i = 0; i < std::size(documentos); ++i) {
            SCOPED_TRACE(documentos[i].nome);
            const Esperado& e = d.esperados[i];
            const auto linhas = erp.Rows(documentos[i].sql, {{"n", Variant(documentos[i].numero)}});
            ASSERT_EQ(linhas.size(), 1u);
            const auto& l = linhas[0];
            EXPECT_EQ(l[0].AsString(), e.chave);
            EXPECT_EQ(l[1].AsString(), e.emissao);
            EXPECT_EQ(l[2].AsString(), std::string(e.chave).substr(43));
            EXPECT_EQ(l[3].IsNullOrEmpty() ? "" : l[3].AsString(), e.protocolo);
            EXPECT_EQ(l[4].AsInteger(), 0) << "copies of the key that are not the document's";
        }
    }
}

}  // namespace
