// What the invoice-editor tests share: an ERP database with a company, suppliers, a customer,
// document models and entry categories; the connection "Data_Base"; a list of inbound
// invoices (the header dataset with its update object, as the list form holds it) and the
// editor bound to it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "tests/src/invoices/Legendas.h"
#include "tests/support/ErpDb.h"

namespace vs::test {

// SetUp fills the tables through erp, opens a session, hands it to the TDatabase named Data_Base
// and lets MontaLista build the header query, its update object, the data source and the editor on
// top of it. A test then stores invoices with NotaGravada, which also makes the new row current in
// Q_Nota_Entrada, drives the editor through f and reads the table back with Coluna. The raw
// pointers lead to components of the list form, which UiTest::TearDown frees, while erp, session
// and db belong to the fixture. Teardown therefore runs in the reverse order: forms, database,
// session.
class NotaEntradaEditorTest : public vs::ui::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "SP"}, {"CODIGO_ORGAO_SEFAZ", 35}});
        erp.Insert("KODRU_MAT.ESTADO", {{"UF", "RJ"}, {"CODIGO_ORGAO_SEFAZ", 33}});
        erp.Insert("KODRU_FIS.PAIS", {{"ID_PAIS", 1}, {"CODIGO_PAIS", 55}, {"NOME", "Brasil"}});
        erp.Insert("KODRU_FIN.INDICE", {{"CODIGO_INDICE", 1}, {"DESCRICAO", "Real"}});
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Velmorra"}, {"UF", "SP"},
                                         {"CGC", "11.222.333/0001-81"}, {"ID_PAIS", 1}});
        // Entity 12 is the inactive one. Supplier 102 below is inactive only through it, since the
        // supplier rows here carry no status of their own.
        for (int id : {10, 11, 12}) erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", id}, {"ATIVA", id == 12 ? 0 : 1}});
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 100}, {"RAZAO_SOCIAL", "Embalagens Paulista"}, {"UF", "SP"},
                                            {"CGC", "12.345.678/0001-90"}, {"ID_ENTIDADE", 10}});
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 101}, {"RAZAO_SOCIAL", "Sal Fluminense"}, {"UF", "RJ"},
                                            {"CGC", "98.765.432/0001-10"}, {"ID_ENTIDADE", 11}});
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 102}, {"RAZAO_SOCIAL", "Inativa Ltda"}, {"UF", "SP"},
                                            {"CGC", "55.555.555/0001-55"}, {"ID_ENTIDADE", 12}});
        // The customer shares entity 10 with supplier 100, so one entity is on both sides.
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 500}, {"RAZAO_SOCIAL", "Açougue Central"}, {"UF", "SP"},
                                         {"CGC", "44.333.222/0001-11"}, {"ID_ENTIDADE", 10}});
        // The one model with a FORMATO_SERIE: its default series 1 written in three digits is the
        // "001" that NotaGravada stores.
        erp.Insert("KODRU_FIS.MODELO_DOCUMENTO_EFD", {{"ID_MODELO_DOCUMENTO_EFD", 1}, {"CODIGO", "55"}, {"DESCRICAO", "NF-e"},
                                                       {"ELETRONICO", 1}, {"SERIE_PADRAO", "1"}, {"FORMATO_SERIE", "000"},
                                                       {"ESPECIE_PADRAO", "NFE"}});
        erp.Insert("KODRU_FIS.MODELO_DOCUMENTO_EFD", {{"ID_MODELO_DOCUMENTO_EFD", 2}, {"CODIGO", "01"}, {"DESCRICAO", "Nota Fiscal"},
                                                       {"ELETRONICO", 0}, {"SERIE_PADRAO", "A"}, {"ESPECIE_PADRAO", "NF"}});
        erp.Insert("KODRU_FIS.MODELO_DOCUMENTO_EFD", {{"ID_MODELO_DOCUMENTO_EFD", 3}, {"CODIGO", "57"}, {"DESCRICAO", "CT-e"},
                                                       {"ELETRONICO", 1}, {"SERIE_PADRAO", "1"}, {"ESPECIE_PADRAO", "CTE"}});
        // 1 purchase (NF-e), 2 return issued by the company, 3 ICMS credit on fixed assets,
        // 4 complement with equipment history, invoices and related documents, 5 freight.
        Categoria(1, "Compra de Insumos", {{"LIVRO_FISCAL", 1}, {"ID_MODELO_DOCUMENTO_EFD", 1}});
        Categoria(2, "Devolução de Cliente", {{"DEVOLUCAO", 1}, {"IMPRIME_NOTA_DEVOLUCAO", 1}, {"ID_MODELO_DOCUMENTO_EFD", 1}});
        Categoria(3, "Crédito ICMS Ativo", {{"CREDITO_ICMS_ATIVO_PERMANENTE", 1}, {"ID_MODELO_DOCUMENTO_EFD", 2}});
        Categoria(4, "Complemento", {{"NOTA_COMPLEMENTO", 1}, {"INFORMAR_EQUIPAMENTO_ITEM", 1}, {"UTILIZA_INVOICE", 1},
                                     {"RELACIONAR_DOCUMENTOS", 1}, {"CONTA_DEBITO", 1}, {"ID_MODELO_DOCUMENTO_EFD", 2}});
        Categoria(5, "Frete", {{"FRETE", 1}, {"LIVRO_FISCAL", 1}, {"ID_MODELO_DOCUMENTO_EFD", 3}});
        // Replaces the 0 that Categoria gives UTILIZA_PERMISSAO_USUARIO by default; categories 1
        // to 5 keep the 0.
        Categoria(6, "Restrita", {{"UTILIZA_PERMISSAO_USUARIO", 1}, {"ID_MODELO_DOCUMENTO_EFD", 2}});
        // Series 2 and 3 differ from the models' defaults, 1 and A, so the series found on an
        // invoice tells whether it came from these parameters or from the model.
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"SERIE_MATERIA_PRIMA", "2"}, {"ESPECIE_MATERIA_PRIMA", "NFE"},
                                            {"SERIE_DEVOLUCAO_SAIDA", "3"}, {"ESPECIE_DEVOLUCAO_SAIDA", "NFD"}});
        // The same code as the PAIS row that the company points to through ID_PAIS 1.
        erp.SetConfig({{"CODIGO_PAIS_EMPRESA", 55}});
        // The user name is stored in upper case, whatever case erp.User() returns it in.
        erp.Insert("KODRU.USUARIO_EMPRESA", {{"USUARIO", UpperCase(erp.User())}, {"CODIGO_EMPRESA", 1}});

        session = erp.ConnectPrepared();
        db.reset(new TDatabase(nullptr));
        db->SetDatabaseName("Data_Base");
        // The database gets a plain pointer; the session stays owned by the fixture and has to
        // outlive db.
        db->SetHandle(session.get());
        // Comes last because MontaLista opens Q_Nota_Entrada, which finds its connection by the
        // name Data_Base.
        MontaLista();
    }
    void TearDown() override {
        UiTest::TearDown();  // frees every form, the list among them
        lista = nullptr;
        // Goes before the session, whose pointer it holds, and after the forms, whose queries run
        // over Data_Base.
        db.reset();
        session.reset();
    }

    // The row with the given columns put in or replaced.
    static Row Com(Row r, const Row& extra) {
        // r arrives by value, so the caller's row stays as it was. Names are compared exactly; a
        // replaced column keeps its place and a new one goes to the end. With r = {NOTA_ENTRADA
        // 1234, SERIE 001} and extra = {NOTA_ENTRADA 4321, FRETE 50} the result is {NOTA_ENTRADA
        // 4321, SERIE 001, FRETE 50}. If extra names a column twice, the later value wins.
        for (const auto& f : extra) {
            bool trocou = false;
            for (auto& c : r)
                if (c.first == f.first) c.second = f.second, trocou = true;
            // Appending only when nothing matched keeps an overridden column from standing in the
            // row twice.
            if (!trocou) r.push_back(f);
        }
        return r;
    }

    void Categoria(int id, const std::string& nome, const Row& flags) {
        erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA",
                   Com({{"SEQUENCIAL_CATEGORIA_ENTRADA", id}, {"DESCRICAO", nome}, {"ATIVA", 1}, {"UTILIZA_PERMISSAO_USUARIO", 0}}, flags));
    }

    // A stored invoice of supplier 100 in the purchase category.
    double NotaGravada(const Row& extra = {}) {
        // The key is drawn from the sequence that the AfterInsert handler in MontaLista also uses,
        // so a stored invoice and one created in the dataset don't get the same key.
        double k = erp.Value("SELECT KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL FROM DUAL").AsFloat();
        Row r{{"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 100}, {"NOTA_ENTRADA", 1234},
              {"SERIE", "001"}, {"ESPECIE", "NFE"}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 1}, {"ID_MODELO_DOCUMENTO_EFD", 1},
              {"DATA_ENTRADA", Variant(EncodeDate(2024, 3, 14))}, {"DATA_EMISSAO", Variant(EncodeDate(2024, 3, 12))},
              {"TOTAL_PRODUTOS", 1000.0}, {"VALOR_TOTAL", 1000.0}, {"SITUACAO", "A"}, {"ORIGEM", "M"}, {"IMPORTADA", 0}};
        // extra wins over the values above, but it must not replace SEQUENCIAL_NOTA_ENTRADA: the
        // Locate below and the returned key both rely on k.
        erp.Insert("KODRU_MAT.NOTA_ENTRADA", Com(r, extra));
        // The row was inserted past the dataset, which has to be reopened to see it. Reopening
        // starts at the lowest key, so Locate then moves to the new invoice; after several calls
        // the last one stored is current.
        Q_Nota_Entrada->Close();
        Q_Nota_Entrada->Open();
        Q_Nota_Entrada->Locate("SEQUENCIAL_NOTA_ENTRADA", Variant(k));
        return k;
    }

    Variant Coluna(double nota, const std::string& coluna) {
        // The column name becomes part of the statement text, as a name cannot be bound, so an SQL
        // expression over the row works too. The value comes from the table and not from
        // Q_Nota_Entrada, whose cached changes may not have been written yet.
        return erp.Value("SELECT " + coluna + " FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", {{"K", Variant(nota)}});
    }

    // Owned by lista and freed with it.
    TF_Nota_Entrada_Detalhe_Novo* f = nullptr;
    TForm* lista = nullptr;
    TQuery* Q_Nota_Entrada = nullptr;
    TDataSource* DS_Nota_Entrada = nullptr;
    // Read by the list's utiliza_nfe callback at each call, so a test can still change it after
    // SetUp.
    int utilizaNfe = 0;
    // Declared ahead of session and db, so it is destroyed after both.
    ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<TDatabase, TComponentFree> db;

private:
    // The list's header dataset: the invoice row with the names its joins bring.
    void MontaLista() {
        lista = Create<TForm>(Application);
        Q_Nota_Entrada = NovoComponente<TQuery>(lista, nullptr, "Q_Nota_Entrada");
        Q_Nota_Entrada->DatabaseName = "Data_Base";
        // Posted changes wait in the dataset until they are applied, and then go out through the
        // statements of Upd_Nota_Entrada, since the query is a join.
        Q_Nota_Entrada->CachedUpdates = true;
        // The outer joins keep an invoice in the list when its model, category, supplier or
        // customer is absent. The NVL pairs take the supplier first and the customer otherwise:
        // with supplier 100, CODIGO_CLIENTE_FORNECEDOR is 100; with only customer 500 it is 500.
        // The category's FRETE flag is named EH_FRETE because N.* already brings a FRETE column.
        Q_Nota_Entrada->SQL.SetText(
            "SELECT N.*, MDE.CODIGO CODIGO_MODELO_DOCUMENTO, MDE.DESCRICAO DESCRICAO_MODELO_DOCUMENTO, CN.DESCRICAO NOME_CATEGORIA, "
            "NVL(CN.FRETE,0) EH_FRETE, NVL(CN.DEVOLUCAO,0) DEVOLUCAO, NVL(CN.IMPRIME_NOTA_DEVOLUCAO,0) IMPRIME_NOTA, "
            "F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, F.CGC CGC_FORNECEDOR, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.CGC CGC_CLIENTE, "
            "NVL(F.UF, C.UF) UF_CLIENTE_FORNECEDOR, NVL(N.CODIGO_FORNECEDOR, N.CODIGO_CLIENTE) CODIGO_CLIENTE_FORNECEDOR, "
            "NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) NOME_CLIENTE_FORNECEDOR, E.UF UF_EMPRESA, E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA "
            "FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_FIS.MODELO_DOCUMENTO_EFD MDE, KODRU_MAT.CATEGORIA_NOTA_ENTRADA CN, "
            "KODRU_MAT.FORNECEDOR F, KODRU_FIN.CLIENTE C, KODRU_FIS.EMPRESA E "
            "WHERE N.ID_MODELO_DOCUMENTO_EFD = MDE.ID_MODELO_DOCUMENTO_EFD(+) "
            "AND N.SEQUENCIAL_CATEGORIA_ENTRADA = CN.SEQUENCIAL_CATEGORIA_ENTRADA(+) AND N.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR(+) "
            "AND N.CODIGO_CLIENTE = C.CODIGO_CLIENTE(+) AND N.CODIGO_EMPRESA = E.CODIGO_EMPRESA(+) ORDER BY N.SEQUENCIAL_NOTA_ENTRADA");
        // Apart from the key, only these columns are written. An edit to a header field that isn't
        // listed here doesn't reach the table, and names brought by the joins don't belong here,
        // as the statements write to NOTA_ENTRADA alone.
        const char* colunas[] = {"CODIGO_FORNECEDOR", "CODIGO_CLIENTE", "CODIGO_EMPRESA", "NOTA_ENTRADA", "SERIE", "ESPECIE",
                                 "DATA_EMISSAO", "DATA_ENTRADA", "DESPESAS_ACESSORIAS", "VALOR_TOTAL", "DESCONTOS", "TOTAL_PRODUTOS",
                                 "ORIGEM", "VALOR_IPI", "FRETE", "SITUACAO", "SEQUENCIAL_CATEGORIA_ENTRADA", "SUBSTITUICAO_ICMS",
                                 "VALOR_SERVICO", "ID_MODELO_DOCUMENTO_EFD", "CHAVE_ACESSO_NFE", "IMPORTADA", "NOTA_COMPLEMENTO",
                                 "SERIE_COMPLEMENTO", "SEQUENCIAL_TRANSPORTADORA", "QBCMONORETEN", "VICMSMONORETEN", "VALOR_FCP_ST",
                                 "CODIGO_TIPO_LIGACAO", "CODIGO_GRUPO_TENSAO", "UF_DESTINO", "TIPO_FRETE", "ID_MODALIDADE_TRANSPORTE"};
        // The key opens all three lists, so each further column can start with a comma. SERIE, for
        // example, adds ", SERIE" to ins, ", :SERIE" to vals and ", SERIE = :SERIE" to upd; the
        // closing parenthesis of VALUES is added when InsertSQL is set.
        std::string ins = "INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA", vals = ") VALUES (:SEQUENCIAL_NOTA_ENTRADA",
                    upd = "UPDATE KODRU_MAT.NOTA_ENTRADA SET SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA";
        for (const char* c : colunas) {
            ins += std::string(", ") + c;
            vals += std::string(", :") + c;
            upd += std::string(", ") + c + " = :" + c;
        }
        auto* u = NovoComponente<TUpdateSQL>(lista, nullptr, "Upd_Nota_Entrada");
        u->InsertSQL.SetText(ins + vals + ")");
        // The OLD_ prefix binds the value the row had before the edit. The key is also in the SET
        // list, so the row has to be found by its old value.
        u->ModifySQL.SetText(upd + " WHERE SEQUENCIAL_NOTA_ENTRADA = :OLD_SEQUENCIAL_NOTA_ENTRADA");
        u->DeleteSQL.SetText("DELETE FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :OLD_SEQUENCIAL_NOTA_ENTRADA");
        Q_Nota_Entrada->SetUpdateObject(u);
        // Fills each new row before the editor shows it; the insert statement needs the key drawn
        // here. The entry date is a constant, one day after the one NotaGravada stores, so results
        // don't depend on the clock.
        Q_Nota_Entrada->AfterInsert = [](TDataSet* d) {
            d->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->SetValue(Variant(ProximaSequencia("KODRU_MAT.SQ_NOTA_ENTRADA")));
            d->FieldByName("CODIGO_EMPRESA")->SetValue(Variant(1));
            d->FieldByName("SITUACAO")->SetValue(Variant("A"));
            d->FieldByName("IMPORTADA")->SetValue(Variant(0));
            d->FieldByName("DATA_ENTRADA")->SetValue(Variant(EncodeDate(2024, 3, 15)));
        };
        Q_Nota_Entrada->Open();
        DS_Nota_Entrada = NovoComponente<TDataSource>(lista, nullptr, "DS_Nota_Entrada");
        DS_Nota_Entrada->SetDataSet(Q_Nota_Entrada);
        f = Create<TF_Nota_Entrada_Detalhe_Novo>(lista);
        // The global is pointed at the same form, so code that goes through it reaches this
        // instance.
        F_Nota_Entrada_Detalhe_Novo = f;
        TListaNotaEntrada l;
        l.DS_Nota_Entrada = DS_Nota_Entrada;
        l.utiliza_nfe = [this] { return utilizaNfe; };
        f->LigaLista(l);
        // The frame's tests save without the closing road, which has tests of its own.
        f->Verifica_Divergencia = nullptr;
        f->b_conferir_notaClick = nullptr;
    }
};

}  // namespace vs::test
