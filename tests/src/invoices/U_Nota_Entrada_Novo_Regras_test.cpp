// The header record rules: the defaults of a new header, the checks before a post in their
// order, what the insert stores, the own-issue numbering under its lock and the delete refusal.
#include "tests/src/invoices/NotaEntradaListaFixture.h"

#include <functional>

#include "platform/ui/User.h"
#include "src/core/C_DetailGrid2.h"

namespace vs::test {
namespace {

// Each test fills the header dataset of an opened invoice list field by field, runs the editor's
// save or delete on it, and compares the outcome with the tables and with the message shown. SetUp
// opens the list and takes its query as q; NovaValida then appends a header that passes every
// check, and a test changes only what it wants refused or stored. Grava turns the abort of a
// refused save into false, while messages must be announced to ui before the action that raises
// them. The dataset is shared by the whole test, so a refused header stays in insert state until
// it is cancelled.
class Cabecalho : public NotaEntradaListaTest {
public:
    // The supplier must exist before the list opens, and q can be taken only afterwards, because
    // it belongs to the list.
    void SetUp() override {
        NotaEntradaListaTest::SetUp();
        Fornecedor(103, "SUSPENSA LTDA", "66666666000166", 11);
        // Here the supplier's own row is inactive. Supplier 102 is refused with another message,
        // the one that an inactive entity gives, so the two are separate checks.
        erp.Exec("UPDATE KODRU_MAT.FORNECEDOR SET SITUACAO = 'I' WHERE CODIGO_FORNECEDOR = 103");
        Abre();
        q = lista->Q_Nota_Entrada;
    }
    // A new header that passes every check, as the editor would leave it.
    void NovaValida() {
        // Append also sets the defaults, so the fields below must come after it. The row stays
        // pending: the caller has to save or cancel it.
        q->Append();
        Campo("CODIGO_FORNECEDOR", 100);
        Campo("RAZAO_SOCIAL_FORNECEDOR", "EMBALAGENS PAULISTA");
        Campo("CGC_FORNECEDOR", "12345678000190");
        Campo("UF_CLIENTE_FORNECEDOR", "SP");
        // The loop of refusals reuses this number for each case, so an invoice 5000 left in the
        // table would bring up the duplicate question.
        Campo("NOTA_ENTRADA", 5000);
        Campo("SERIE", "1");
        Campo("ESPECIE", "NF");
        Campo("SEQUENCIAL_CATEGORIA_ENTRADA", 1);
        // Model 2 is not electronic: no access key is demanded for it, and one that was typed is
        // not stored.
        Campo("ID_MODELO_DOCUMENTO_EFD", 2);
        Campo("CODIGO_MODELO_DOCUMENTO", "01");
        // One day before the default entry date of 15 March 2024.
        Campo("DATA_EMISSAO", TDateTime(EncodeDate(2024, 3, 14)));
        Campo("VALOR_TOTAL", 50.25);
        Campo("DEVOLUCAO", 0);
    }
    // Lifts the field's read-only mark for good, since a test has to write fields that may be
    // closed to typing. Null and empty values go through Clear, so the field ends up Null.
    void Campo(const char* nome, const Variant& v) {
        TField* f = q->FieldByName(nome);
        f->ReadOnly = false;
        if (v.IsNullOrEmpty())
            f->Clear();
        else
            f->SetValue(v);
    }
    // The editor's save: post, apply, commit in one transaction; true when it went through.
    bool Grava() {
        // Only EAbort counts as a refusal. Any other exception passes through and fails the test,
        // so a database error is not mistaken for a failed check.
        try {
            vs::core::editor::Grava(q, nullptr, [this] { q->Edit(); });
            return true;
        } catch (const EAbort&) {
            return false;
        }
    }
    // Counts the whole table, whatever the company or status, so it is useful only as a before and
    // after comparison.
    int Gravadas() { return erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA").AsInteger(); }

    TQuery* q = nullptr;
};

// Nothing is posted here: the values, the key and SENHA included, are already there right after
// Append.
TEST_F(Cabecalho, ANewHeaderStartsOpenWithItsDefaults) {
    q->Append();
    EXPECT_EQ(q->FieldByName("SITUACAO")->AsString(), "A");
    EXPECT_EQ(q->FieldByName("DESCRICAO_SITUACAO")->AsString(), "ABERTA");
    EXPECT_EQ(q->FieldByName("ORIGEM")->AsString(), "M");
    EXPECT_EQ(q->FieldByName("TIPO_FRETE")->AsString(), "C");
    EXPECT_EQ(q->FieldByName("CONFERIDA")->AsString(), "N");
    EXPECT_EQ(q->FieldByName("TIPO_DOCUMENTOS_RELACIONADOS")->AsString(), "NE");
    EXPECT_EQ(q->FieldByName("CODIGO_EMPRESA")->AsInteger(), 1);
    EXPECT_EQ(q->FieldByName("RAZAO_SOCIAL_EMPRESA")->AsString(), "FRIGORIFICO VELMORRA");
    EXPECT_EQ(q->FieldByName("CODIGO_INDICE")->AsInteger(), 1);
    EXPECT_DOUBLE_EQ(q->FieldByName("DATA_ENTRADA")->AsDateTime().Value, EncodeDate(2024, 3, 15).Value);
    EXPECT_GT(q->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsInteger(), 0);
    EXPECT_GT(q->FieldByName("SENHA")->AsInteger(), 0);
    EXPECT_EQ(editor->devolucao, 0);
    // Drops the pending row, so the test leaves no header behind.
    q->Cancel();
}

// Only a case that breaks two rules at once proves an order: the message that appears belongs to
// the check that runs first. The other cases break one rule and prove its text.
TEST_F(Cabecalho, TheChecksBeforeAPostRefuseInTheirOrderAndWriteNothing) {
    // The cases that set ID_CONTRATO to 1 refer to this row.
    erp.Insert("KODRU_FIN.CONTRATO", {{"ID_CONTRATO", 1}, {"CODIGO_EMPRESA", 1}});
    const char* kAdvertencia = ".:: Advertência ::.";
    struct Caso {
        const char* nome;
        std::function<void(Cabecalho&)> prepara;
        std::string mensagem;  // empty: a question answered No refuses
        // Compared only when titulo is null; a case with a caption is matched by text and caption,
        // and the question sets its own type.
        TMsgDlgType tipo;
        const char* titulo;
    };
    const Caso casos[] = {
        {"imported by the accounting API, before the missing supplier",
         [](Cabecalho& t) {
             // Both this mark and the missing supplier would refuse the header. The import message
             // is expected, so that check comes before the supplier's.
             t.Campo("IMPORTACAO_VELMORRA_API", "S");
             t.Campo("CODIGO_FORNECEDOR", Variant::Null());
         },
         "Esse Documento foi importado pela API Contábil e não pode ser Reaberto! Para manutenção utilizar o cadastro "
         "de Manutenção Nota Entrada! ",
         mtError, nullptr},
        {"key cancelled at the tax authority",
         [](Cabecalho& t) {
             // The trailing blank must not reach the message, which reads "CANCELADA," with the
             // comma right after the word.
             t.editor->erroSefaz = "CANCELADA ";
             // The model is still 2, which keeps no key when stored, yet the message quotes this
             // key: the check sees it before it is dropped.
             t.Campo("CHAVE_ACESSO_NFE", "35240312345678000190550010000050001000050001");
         },
         "Não é permitido gravar essa Nota com a Chave de acesso 35240312345678000190550010000050001000050001 pois ela "
         "se encontra com a situação CANCELADA, na SEFAZ! Por favor,verifique! ",
         mtError, nullptr},
        {"rural producer's series below 920",
         [](Cabecalho& t) {
             t.editor->produtorRural = 1;
             // 919 is the last value below the range 920 to 969, and 970 in the next case the
             // first above it.
             t.Campo("SERIE", "919");
         },
         "Série de NF-e Produtor Rural fora do invervalo permitido (920 a 969)! Por favor, verifique configuração nos "
         "Parametros Comerciais, aba Faturamento!",
         mtError, nullptr},
        {"rural producer's series above 969",
         [](Cabecalho& t) {
             t.editor->produtorRural = 1;
             t.Campo("SERIE", "970");
         },
         "Série de NF-e Produtor Rural fora do invervalo permitido (920 a 969)! Por favor, verifique configuração nos "
         "Parametros Comerciais, aba Faturamento!",
         mtError, nullptr},
        {"no supplier", [](Cabecalho& t) { t.Campo("CODIGO_FORNECEDOR", Variant::Null()); },
         "Informe o Fornecedor para prosseguir com o cadastro da Nota de Entrada", mtError, nullptr},
        {"duplicate in other letters, answered No",
         [](Cabecalho& t) { t.Nota(50, 5000, {{"ESPECIE", "nf"}}); }, "", mtConfirmation, nullptr},
        {"inactive supplier",
         [](Cabecalho& t) {
             t.Campo("CODIGO_FORNECEDOR", 102);
             t.Campo("RAZAO_SOCIAL_FORNECEDOR", "INATIVA LTDA");
         },
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", mtError,
         nullptr},
        {"no document model, before the negative total",
         [](Cabecalho& t) {
             // With a total of -1 as well, the missing model is reported, so its check precedes
             // the one on the total.
             t.Campo("CODIGO_MODELO_DOCUMENTO", Variant::Null());
             t.Campo("VALOR_TOTAL", -1);
         },
         "É necessário informar o Modelo do Documento na Aba Dados! ", mtError, nullptr},
        {"suspended supplier",
         [](Cabecalho& t) {
             t.Campo("CODIGO_FORNECEDOR", 103);
             t.Campo("RAZAO_SOCIAL_FORNECEDOR", "SUSPENSA LTDA");
         },
         "Fornecedor inexistente ou inativo!", mtError, nullptr},
        {"inactive category", [](Cabecalho& t) { t.Campo("SEQUENCIAL_CATEGORIA_ENTRADA", 4); },
         "Categoria informada não está ativa!", mtError, nullptr},
        {"electronic model without key", [](Cabecalho& t) { t.Campo("ID_MODELO_DOCUMENTO_EFD", 1); },
         "Para o Modelo de Documento Digitado é Obrigatório Informar a Chave de Acesso!", mtWarning, nullptr},
        {"electronic model with a letter series",
         [](Cabecalho& t) {
             t.Campo("ID_MODELO_DOCUMENTO_EFD", 1);
             // The key is filled so that the missing-key refusal cannot answer in place of the one
             // on the series.
             t.Campo("CHAVE_ACESSO_NFE", "35240312345678000190550010000050001000050001");
             t.Campo("SERIE", "A");
         },
         "Para Documento Eletrônico é Permitido Apenas Série Numérica, Por Favor Verifique!", mtWarning, nullptr},
        {"electronic model from an unknown state",
         [](Cabecalho& t) {
             t.Campo("ID_MODELO_DOCUMENTO_EFD", 1);
             t.Campo("CHAVE_ACESSO_NFE", "35240312345678000190550010000050001000050001");
             t.Campo("UF_CLIENTE_FORNECEDOR", "XX");
         },
         "Estado (XX) Informado no Cadastro do fornecedor, Não Informado no Cadastro de Estado, Por Favor Verifique o "
         "Cadastro!",
         mtWarning, nullptr},
        {"complement of itself",
         [](Cabecalho& t) {
             // The header is 5000/1 and now names 5000/1 as its complement, so both sides of the
             // comparison are equal.
             t.Campo("NOTA_COMPLEMENTO", 5000);
             t.Campo("SERIE_COMPLEMENTO", "1");
         },
         "O N° da NF(5000/1) não pode ser igual ao N° da NF Complementar(5000/1)", mtWarning, kAdvertencia},
        {"no number and no complement in one series",
         [](Cabecalho& t) {
             // With number and series empty, both sides read "/" and count as equal, although no
             // complement was given.
             t.Campo("NOTA_ENTRADA", Variant::Null());
             t.Campo("SERIE", Variant::Null());
         },
         "O N° da NF(/) não pode ser igual ao N° da NF Complementar(/)", mtWarning, kAdvertencia},
        {"negative total", [](Cabecalho& t) { t.Campo("VALOR_TOTAL", -0.01); },
         "O valor total não pode ser negativo! Por favor, verifique se já foi informado o valor total dos Produtos ou "
         "dos Serviços ou se o valor do desconto não está deixando o total da nota com valor Negativo!",
         mtWarning, nullptr},
        {"contract parcel due before the entry",
         [](Cabecalho& t) {
             t.editor->contratoDespesa = 1;
             t.Campo("ID_CONTRATO", 1);
             // The entry date defaults to 15 March, so a parcel due on the 14th falls one day
             // before it.
             t.Campo("VENCIMENTO_PARCELA", TDateTime(EncodeDate(2024, 3, 14)));
         },
         "Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da parcela do título do "
         "contrato!",
         mtError, nullptr},
        {"contract without a due date",
         [](Cabecalho& t) {
             // VENCIMENTO_PARCELA stays Null, and a missing due date is refused just like one that
             // is too early.
             t.editor->contratoDespesa = 1;
             t.Campo("ID_CONTRATO", 1);
         },
         "Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da parcela do título do "
         "contrato!",
         mtError, nullptr},
        {"category the user does not hold", [](Cabecalho& t) { t.Campo("SEQUENCIAL_CATEGORIA_ENTRADA", 3); },
         "Usuário não possui permissão para a Categoria escolhida! Por favor, verifique!", mtError, nullptr},
        {"transport document without origin",
         [](Cabecalho& t) {
             // NovaValida never fills the origin municipality, so choosing code 57 is enough to
             // break the rule.
             t.Campo("ID_MODELO_DOCUMENTO_EFD", 3);
             t.Campo("CODIGO_MODELO_DOCUMENTO", "57");
         },
         "Atenção! Para os Modelos Documento 57, 63 e 67 é obrigatório informar o campo Município Origem. Por favor, "
         "verifique!",
         mtError, nullptr},
    };
    // The editor's values are reset in each round; otherwise a produtorRural or erroSefaz set by
    // one case would refuse the next ones for the wrong reason.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        *editor = EditorSubstituto{};
        NovaValida();
        c.prepara(*this);
        // Counted after prepara, because the duplicate case inserts an invoice itself and that row
        // must not look like a saved header.
        int antes = Gravadas();
        if (c.mensagem.empty()) {
            ui.ExpectMessage("Já existe uma Nota Fiscal lançada com os dados informados, divergindo apenas caracteres em "
                             "maiúsculo ou minúsculo no campo \"Espécie\".\rDeseja realmente gravar essa Nota Fiscal?")
                .Type(mtConfirmation)
                .Answer(mrNo);
        } else {
            // The expectation has to be in place before Grava, which raises the message while it
            // runs.
            auto& e = ui.ExpectMessage(c.mensagem);
            if (c.titulo)
                e.Caption(c.titulo);
            else
                e.Type(c.tipo);
        }
        EXPECT_FALSE(Grava());
        // Checked within the round, so a message that never came is reported under its own case
        // name.
        ui.Verify();
        // A refusal keeps the typed header pending for correction. Cancel then clears it before
        // the next round appends another.
        EXPECT_EQ(q->State(), dsInsert);
        q->Cancel();
        EXPECT_EQ(Gravadas(), antes);
        // Removes the row of the duplicate case, which would raise the question again in later
        // rounds; in the others it deletes nothing.
        erp.Exec("DELETE FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 50");
    }
}

TEST_F(Cabecalho, TheInsertStoresTransportCompanyAndSinglePhaseFuelWithholdings) {
    // An exact duplicate is asked about too, and Yes saves it.
    Nota(50, 5000);
    NovaValida();
    Campo("SEQUENCIAL_TRANSPORTADORA", 7);
    Campo("QBCMONORETEN", 1234.5);
    Campo("VICMSMONORETEN", 1.47);
    Campo("CHAVE_ACESSO_NFE", "35240312345678000190550010000050001000050001");
    // Containing matches on part of the text, so the wording may differ from the question about a
    // differing "Espécie".
    ui.ExpectMessage("Já existe uma Nota Fiscal").Containing().Answer(mrYes);
    ASSERT_TRUE(Grava());
    double chave = q->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat();
    // Reads the table rather than the dataset, which could still show values that the insert left
    // out.
    auto r = erp.Rows("SELECT SEQUENCIAL_TRANSPORTADORA, QBCMONORETEN, VICMSMONORETEN, CHAVE_ACESSO_NFE, SENHA, ORIGEM,"
                      " SITUACAO, CONFERIDA FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :c",
                      {{"c", Variant(chave)}});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].AsInteger(), 7);
    EXPECT_DOUBLE_EQ(r[0][1].AsFloat(), 1234.5);
    EXPECT_DOUBLE_EQ(r[0][2].AsFloat(), 1.47);
    // A model that is not electronic keeps no access key.
    EXPECT_TRUE(r[0][3].IsNull());
    // This and the three values below were never set by the test: they are the defaults from
    // Append, carried through to the table.
    EXPECT_GT(r[0][4].AsInteger(), 0);
    EXPECT_EQ(r[0][5].AsString(), "M");
    EXPECT_EQ(r[0][6].AsString(), "A");
    EXPECT_EQ(r[0][7].AsString(), "N");
}

TEST_F(Cabecalho, AnOwnIssuedReturnIsNumberedByTheDatabaseUnderItsLock) {
    // The last number used in series 3 is 41, so the return saved below should receive 42.
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 1}, {"CODIGO_EMPRESA", 1}, {"NOTA_SAIDA", 41},
                                        {"SERIE", "3"}, {"ESPECIE", "NFD"}});
    NovaValida();
    Campo("SEQUENCIAL_CATEGORIA_ENTRADA", 2);
    Campo("DEVOLUCAO", 1);
    Campo("IMPRIME_NOTA", 1);
    // A return comes from a customer, so the supplier filled by NovaValida gives way to customer
    // 500.
    Campo("CODIGO_FORNECEDOR", Variant::Null());
    Campo("CODIGO_CLIENTE", 500);
    Campo("RAZAO_SOCIAL_CLIENTE", "ACOUGUE CENTRAL");
    Campo("SERIE", "3");
    Campo("ESPECIE", "NFD");
    // Left empty so that the save has to obtain the number from the database.
    Campo("NOTA_ENTRADA", Variant::Null());

    // Another session numbering the same series inside its save must wait for this one.
    erp.Db().SetLockWait(50);
    // A separate connection is needed, since a session does not wait for its own lock.
    auto outra = erp.ConnectPrepared();
    bool travou = false;
    // Runs inside the save, after the number was taken and before the commit, the only stretch in
    // which the lock can be observed.
    std::function<void()> antesDoCommit = [&] {
        outra->StartTransaction();
        try {
            outra->QueryValue("SELECT KODRU_MAT.GERAR_NUMERO_NFE(1, 'DS') FROM DUAL");
        } catch (const std::exception&) {
            // Any exception counts as blocked. The same call succeeding after the commit shows
            // that the lock was the cause.
            travou = true;
        }
        // Ends the second session's transaction whether or not the call failed, so it holds
        // nothing when the first one commits.
        outra->Rollback();
    };
    try {
        vs::core::editor::Grava(q, [&](bool) { antesDoCommit(); }, [this] { q->Edit(); });
    } catch (const EAbort&) {
        FAIL() << "refused";
    }
    EXPECT_TRUE(travou);
    EXPECT_EQ(q->FieldByName("NOTA_ENTRADA")->AsInteger(), 42);
    // The header started with origin "M"; saving it as an own-issued return changes it to "D".
    EXPECT_EQ(q->FieldByName("ORIGEM")->AsString(), "D");
    // Once saved, the next number follows it.
    EXPECT_EQ(outra->QueryValue("SELECT KODRU_MAT.GERAR_NUMERO_NFE(1, 'DS') FROM DUAL").AsInteger(), 43);
    // The 'NE' numbering does not follow the 'DS' one: it still starts at 1 after 42 was used.
    EXPECT_EQ(outra->QueryValue("SELECT KODRU_MAT.GERAR_NUMERO_NFE(1, 'NE') FROM DUAL").AsInteger(), 1);
    EXPECT_THROW(outra->QueryValue("SELECT KODRU_MAT.GERAR_NUMERO_NFE(1, 'XX') FROM DUAL"), std::exception);
}

TEST_F(Cabecalho, AnInvoiceWithPurchaseOrdersIsNotDeletedAndTheOriginWalkStops) {
    Nota(60, 6000);
    erp.Insert("KODRU_MAT.ORDEM_COMPRA_ENTREGUE", {{"SEQUENCIAL_NOTA_ENTRADA", 60}, {"CODIGO_EMPRESA", 1}});
    // The query was opened in SetUp, before invoice 60 existed, so it must be reopened for Locate
    // to find the row.
    lista->Q_Nota_Entrada->Close();
    lista->Q_Nota_Entrada->Open();
    ASSERT_TRUE(q->Locate("NOTA_ENTRADA", Variant(6000), {}));
    ui.ExpectMessage("NÃO FOI POSSÍVEL EXCLUIR A NOTA PORQUE POSSUI ORDEM DE COMPRA. EXCLUA A ORDEM DE COMPRA ANTES DE "
                     "EXCLUIR A NOTA")
        .Type(mtError);
    // Exclui is called directly, so the abort reaches the test instead of becoming false as in
    // Grava.
    EXPECT_THROW(vs::core::editor::Exclui(q, nullptr, [this] { q->CancelUpdates(); }), EAbort);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 60").AsInteger(), 1);

    // 7002 complements 7001, which complements 7000; 7000 names 7002 again: the walk ends.
    Nota(70, 7000, {{"NOTA_COMPLEMENTO", 7002}, {"SERIE_COMPLEMENTO", "1"}});
    Nota(71, 7001, {{"NOTA_COMPLEMENTO", 7000}, {"SERIE_COMPLEMENTO", "1"}});
    Nota(72, 7002, {{"NOTA_COMPLEMENTO", 7001}, {"SERIE_COMPLEMENTO", "1"}});
    // Describes invoice 72 as the starting point. The walk goes from 7002 to 7001 and then to
    // 7000, whose complement is 7002 again, so 70 is the origin returned.
    TRetornoNFOrigem nf;
    nf.codigo_empresa = 1;
    nf.sequencial_nota_entrada = 72;
    nf.Nota_Entrada = 7002;
    nf.Serie = "1";
    nf.Nota_Complemento = 7001;
    nf.Serie_Complemento = "1";
    nf.cod_cli_for = 100;
    TRetornoNFOrigem o = lista->BuscaNFOrigem(nf);
    EXPECT_EQ(o.sequencial_nota_entrada, 70);
    EXPECT_EQ(o.Nota_Entrada, 7000);
    // No invoice has number 9999, so the walk cannot take a first step and returns the starting
    // invoice, 72.
    nf.Nota_Complemento = 9999;
    EXPECT_EQ(lista->BuscaNFOrigem(nf).sequencial_nota_entrada, 72);
}

}  // namespace
}  // namespace vs::test
namespace vs::test {
namespace {

// The category and the counterpart's entity are read once per closing walk only: every save
// outside one sees them as they are now.
TEST_F(Cabecalho, EachSaveSeesTheCategoryAndTheEntityAsTheyAreNow) {
    struct Caso {
        const char* nome;
        // The statement run between the two saves, changing the table without going through the
        // list.
        const char* muda;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"category made inactive", "UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET ATIVA = 0 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1",
         "Categoria informada não está ativa!"},
        {"supplier's entity made inactive",
         "UPDATE KODRU_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = "
         "(SELECT ID_ENTIDADE FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 100)",
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
    };
    // Raised before each header, giving 6001 and 6002 in the first case, 6003 and 6004 in the
    // second, so the duplicate question never interferes.
    int numero = 6000;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        NovaValida();
        Campo("NOTA_ENTRADA", ++numero);
        // This save must succeed first: it reads the category and the entity while active, and a
        // value kept from it would let the second save through.
        EXPECT_TRUE(Grava());
        erp.Exec(c.muda);
        NovaValida();
        Campo("NOTA_ENTRADA", ++numero);
        ui.ExpectMessage(c.mensagem).Type(mtError);
        EXPECT_FALSE(Grava());
        ui.Verify();
        q->Cancel();
        // Both rows are restored in every round, whichever was changed, because the next case
        // begins with a save that must succeed.
        erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET ATIVA = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
        erp.Exec("UPDATE KODRU_VEN.ENTIDADE SET ATIVA = 1 WHERE ID_ENTIDADE = "
                 "(SELECT ID_ENTIDADE FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 100)");
    }
}

}  // namespace
}  // namespace vs::test
