// What the print-layout tests share: an ERP database with the rows a layout reads (company,
// category, supplier and client on one entity, carrier, materials, items, payable titles),
// the connection "Data_Base" on a prepared session and the host's printer component.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/print/RDprint.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/support/ErpDb.h"

namespace impressao_test {

// Seeds an ERP database with invoices described by a few values, then runs print routines against
// it so a test can read back the pages and the stored mark. A test fills a TNota, hands it to
// Nota, registers the dialogs it expects on ui and calls Roda, then reads Pagina and UsoInterno.
// Item and title keys derive from Chave, so two invoices in one test need different keys. The
// shared company, carrier, client and supplier rows go in once.
struct TNota {
    double Chave = 1;
    int Empresa = 1;
    double Numero = 1234;
    int Bens = 1;              // items of type P
    int Servicos = 0;          // items of type S
    int Titulos = 0;
    std::string Observacoes;
    bool Transportadora = true;
    // Belongs to the shared entity, which the first Nota call of a test writes; another value in a
    // later TNota has no effect.
    std::string Documento = "12.345.678/0001-95";
    // Empty for an invoice not printed yet; "I" makes the next run a reprint.
    std::string UsoInterno;
    // The quantity is fixed at 2, so an item at 10 is worth 20,00 and twenty of them 400,00.
    double ValorUnitario = 10;
    std::string Especie = "NF";
    std::string Origem = "M";
};

// Owns the database, session, connection and printer for one test. The members are declared in
// order of dependence, so their destruction runs in the same order as TearDown.
class Impressao : public vs::ui::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        session = erp.ConnectPrepared(1);
        db.reset(new TDatabase(nullptr));
        // Datasets find the connection by this name, as a query with DatabaseName "Data_Base"
        // does, so the two must match.
        db->SetDatabaseName("Data_Base");
        db->SetHandle(session.get());
        rd.reset(new TRDprint(nullptr));
    }
    void TearDown() override {
        // The connection holds the raw session handle, so it has to go before the session does.
        rd.reset();
        db.reset();
        session.reset();
        UiTest::TearDown();
    }

    // The rows shared by every invoice, once.
    void Base() {
        // The fixed keys below would be inserted twice if a second invoice ran through here.
        if (base_) return;
        base_ = true;
        for (int e : {1, 3, 4, 5})
            erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", e}, {"RAZAO_SOCIAL", "FRIGORIFICO " + std::to_string(e)}});
        erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA",
                   {{"SEQUENCIAL_CATEGORIA_ENTRADA", 1}, {"DESCRICAO", "COMPRA DE MATERIAL"}});
        erp.Insert("KODRU_FIN.ESPECIE_TITULO", {{"SEQUENCIAL_ESPECIE_TITULO", 1}, {"CODIGO_ESPECIE", "TIT"}});
        erp.Insert("KODRU_VEN.TRANSPORTADORA",
                   {{"SEQUENCIAL_TRANSPORTADORA", 3}, {"RAZAO_SOCIAL", "TRANSPORTES RIO"}, {"CGC", "98765432000110"},
                    {"INSCRICAO_ESTADUAL", "IE-T"}, {"ENDERECO", "AV B"}, {"NUMERO", "20"}, {"CIDADE", "CAMPO GRANDE"},
                    {"UF", "MS"}, {"PLACA_VEICULO", "ABC1234"}});
        erp.Insert("KODRU_MAT.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", "1102"}, {"NOME", "COMPRA PARA COMERCIALIZACAO"}});
    }

    // Replaces the row under key 10, so it may be called again with another document; the supplier
    // and the client both point at that key.
    void Entidade(const std::string& documento) {
        erp.Exec("DELETE FROM KODRU_VEN.ENTIDADE WHERE ID_ENTIDADE = 10");
        erp.Insert("KODRU_VEN.ENTIDADE",
                   {{"ID_ENTIDADE", 10}, {"CODIGO_ENTIDADE", 55}, {"NOME", "PECUARIA BOA VISTA"}, {"CPF_CNPJ", documento},
                    {"TIPO_ENTIDADE", "J"}, {"RG_INSCRICAO", "283112233"}, {"ENDERECO", "RUA A"}, {"NUMERO", "10"},
                    {"BAIRRO", "CENTRO"}, {"CEP", "79000000"}, {"CIDADE", "DOURADOS"}, {"UF", "MS"}, {"FONE", "6733334444"}});
    }

    // Writes items first, then the header, then the titles, and changes no state of the printer.
    void Nota(const TNota& n) {
        Base();
        if (!entidade_) {
            entidade_ = true;
            Entidade(n.Documento);
            erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 5}, {"ID_ENTIDADE", 10}, {"RAZAO_SOCIAL", "PECUARIA BOA VISTA"}});
            erp.Insert("KODRU_FIN.CLIENTE",
                       {{"CODIGO_CLIENTE", 7}, {"ID_ENTIDADE", 10}, {"RAZAO_SOCIAL", "CLIENTE BOA VISTA"}, {"CGC", "11222333000181"},
                        {"ENDERECO", "RUA C"}, {"NUMERO", "30"}, {"BAIRRO", "VILA"}, {"CIDADE", "DOURADOS"}, {"CEP", "79800000"},
                        {"UF", "MS"}, {"INSCRICAO_ESTADUAL", "IE-C"}, {"FONE", "6799998888"}});
        }
        double total = 0;
        // Item and material share one key: invoice 2 has goods 2001, 2002 and so on, and its
        // services start at 2501. More than 500 goods would run into the services.
        int item = static_cast<int>(n.Chave) * 1000;
        auto insereItem = [&](int i, const char* tipo) {
            int material = item + i;
            // The counter is padded to three digits, so item 1 is MATERIAL 001 and service 501 is
            // SERVICO 501, which keeps name order equal to key order.
            erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", material},
                                              {"NOME", std::string(tipo[0] == 'S' ? "SERVICO " : "MATERIAL ") +
                                                           (i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i)},
                                              {"TIPO_MATERIAL", tipo}});
            erp.Insert("KODRU_MAT.ITEM_ENTRADA",
                       {{"SEQUENCIAL_ITEM_ENTRADA", material}, {"SEQUENCIAL_NOTA_ENTRADA", n.Chave}, {"CODIGO_MATERIAL", material},
                        {"QUANTIDADE_UND", 2}, {"UNIDADE_ENTRADA", "KG"}, {"VALOR_UNITARIO_ITEM", n.ValorUnitario},
                        {"VALOR_UNITARIO", n.ValorUnitario}, {"VALOR_TOTAL", 2 * n.ValorUnitario}, {"ICMS", 12},
                        {"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"CODIGO_NATUREZA_OPERACAO", 1102}});
            total += 2 * n.ValorUnitario;
        };
        // Must run before the header insert, whose two totals take the sum built up by insereItem.
        for (int i = 1; i <= n.Bens; ++i) insereItem(i, "P");
        for (int i = 1; i <= n.Servicos; ++i) insereItem(500 + i, "S");
        erp.Exec(
            "INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_FORNECEDOR, CODIGO_CLIENTE, "
            "NOTA_ENTRADA, ESPECIE, SERIE, ORIGEM, DATA_EMISSAO, DATA_ENTRADA, SEQUENCIAL_CATEGORIA_ENTRADA, TOTAL_PRODUTOS, "
            "VALOR_TOTAL, FRETE, OBSERVACOES, USO_INTERNO, SEQUENCIAL_TRANSPORTADORA, ESPECIE_VOLUMES, PESO_BRUTO, "
            "PESO_LIQUIDO) VALUES (:k, :e, 5, 7, :n, :esp, '1', :ori, TO_DATE('10/03/2024','DD/MM/YYYY'), "
            "TO_DATE('12/03/2024','DD/MM/YYYY'), 1, :t, :t, 0, :obs, :uso, :tr, 'CAIXA', 100, 90)",
            {{"k", Variant(n.Chave)}, {"e", Variant(n.Empresa)}, {"n", Variant(n.Numero)}, {"esp", Variant(n.Especie)},
             {"ori", Variant(n.Origem)}, {"t", Variant(total)}, {"obs", Variant(n.Observacoes)}, {"uso", Variant(n.UsoInterno)},
             {"tr", n.Transportadora ? Variant(3) : Variant::Null()}});
        // Title i is worth 100 times i, so a printed amount tells which title it is. Keys are
        // Chave times 100 plus i: invoice 1 with two titles gets 101 and 102.
        for (int i = 1; i <= n.Titulos; ++i)
            erp.Exec(
                "INSERT INTO KODRU_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_ESPECIE_TITULO, "
                "NUMERO_TITULO, DATA_VENCIMENTO, VALOR) VALUES (:s, :k, 1, :num, TO_DATE('10/04/2024','DD/MM/YYYY'), :v)",
                {{"s", Variant(n.Chave * 100 + i)}, {"k", Variant(n.Chave)}, {"num", Variant("T" + std::to_string(i))},
                 {"v", Variant(100.0 * i)}});
    }

    // Gives "" for a null mark, so tests can compare an unprinted invoice with an empty string.
    std::string UsoInterno(double chave) {
        return VarToStr(erp.Value("SELECT USO_INTERNO FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :k",
                                  {{"k", Variant(chave)}}));
    }
    // Pages count from 1. A page that was not printed makes at() throw, which fails the test
    // instead of reading past the end.
    const TPaginaRD& Pagina(int n = 1) { return rd->Paginas().at(static_cast<std::size_t>(n - 1)); }
    // Expects the information box of the line limit.
    void EsperaLimite() { ui.ExpectMessage("A nota possui mais itens que o permitido!"); }
    // Runs a layout; the silent abort that ends some runs is swallowed, as the host does.
    template <class F>
    void Roda(F rotina, double chave = 1) {
        // Only EAbort is caught; any other exception leaves Roda and fails the test. Since a
        // swallowed abort looks like a normal return, tests check the mark or the page count
        // afterwards.
        try {
            rotina(nullptr, rd.get(), chave);
        } catch (const EAbort&) {
        }
    }

    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<TDatabase, TComponentFree> db;
    std::unique_ptr<TRDprint, TComponentFree> rd;

private:
    bool base_ = false;
    bool entidade_ = false;
};

}  // namespace impressao_test
