// The payable-title list as record host: the ordered checks before a title is posted (with the
// fields the earlier steps already adjusted when a later one refuses), the insert defaults,
// the criteria of a search and the delete guards.

#include "src/payables/U_Titulo_Pagar.h"

#include <algorithm>
#include <map>

#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/payables/U_Titulo_Pagar_DataPagamento.h"
#include "tests/src/payables/PayablesFixture.h"

using namespace vs::ui;

namespace {

// Adds nothing to the payables fixture; it gives these tests their own suite name and lets them
// use its helpers, such as Lista, Titulo and Valor.
class ListaTitulos : public vs::test::PayablesTest {};

TEST_F(ListaTitulos, InsertDefaultsComeFromTheServerTheCompanyAndTheGrantedSpecies) {
    auto* l = Lista(0);
    TQuery* q = l->Q_TituloPagar;
    q->Insert();
    EXPECT_EQ(q->FieldByName("CODIGO_EMPRESA")->AsInteger(), 1);
    EXPECT_EQ(q->FieldByName("RAZAO_SOCIAL_EMPRESA")->AsString(), "Frigorífico Velmorra");
    EXPECT_EQ(q->FieldByName("CODIGO_ESPECIE")->AsString(), "DUP");  // DUP before TIT
    EXPECT_EQ(q->FieldByName("ORIGEM")->AsString(), "D");
    EXPECT_EQ(q->FieldByName("MODALIDADE_PAGAMENTO")->AsString(), "00");
    EXPECT_EQ(q->FieldByName("DESC_TIPO_DESCONTO")->AsString(), "%");
    EXPECT_EQ(q->FieldByName("CODIGO_INDICE")->AsInteger(), 1);
    EXPECT_DOUBLE_EQ(q->FieldByName("DATA_EMISSAO")->AsFloat(), EncodeDate(2024, 3, 15));
    q->Cancel();

    // With the invoice editor present the invoice fills the title.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 70}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 10},
                                          {"NOTA_ENTRADA", 4512}, {"VALOR_TOTAL", 1500.0}, {"DATA_ENTRADA", EncodeDate(2024, 3, 1)}});
    // The hook is read at each insert, not when the list is created: the same list object that
    // gave origin "D" above gives "M" on its next Insert. The numeric invoice number 4512 arrives
    // in the title as the text "4512".
    vs::payables::NotaEntradaAtual = [] {
        vs::payables::TNotaEntradaDoTitulo n;
        n.SequencialNotaEntrada = 70;
        n.CodigoEmpresa = 1;
        n.CodigoFornecedor = 10;
        n.ValorTotal = 1500;
        n.NotaEntrada = 4512;
        n.Especie = "NF";
        return std::optional(n);
    };
    q->Insert();
    EXPECT_EQ(q->FieldByName("ORIGEM")->AsString(), "M");
    EXPECT_EQ(q->FieldByName("NUMERO_TITULO")->AsString(), "4512");
    EXPECT_DOUBLE_EQ(q->FieldByName("VALOR")->AsFloat(), 1500);
    // The invoice record was given only the supplier code 10, so the name has to be looked up from
    // that code.
    EXPECT_EQ(q->FieldByName("RAZAO_SOCIAL_FORNECEDOR")->AsString(), "Boi Gordo Ltda");
    EXPECT_DOUBLE_EQ(q->FieldByName("DATA_EMISSAO")->AsFloat(), EncodeDate(2024, 3, 15));  // not the entry date
    q->Cancel();
}

// Table-driven: each case starts from a title that would post, spoils or changes a few fields, and
// states the message expected or nullptr for success. Where a refusal comes late in the sequence,
// confere reads a field that an earlier step adjusts, which proves that the step ran first and
// that its change survived the refusal.
TEST_F(ListaTitulos, TheChecksBeforePostRunInOrderAndKeepWhatEarlierStepsAdjusted) {
    // Five days back from 15 March 2024 gives the window 10/03 to 15/03 quoted in the emission
    // date message. Changing this value means changing that text and the boundary dates in the
    // cases.
    erp.Insert("KODRU_FIS.PARAMETRO_CONTABIL", {{"NOME", "p$dias_emissao_titulo_avulso"}, {"VALOR_N", 5}});
    Matriculas(erp);
    struct Caso {
        // Besides labelling failures, this text is compared in the loop to decide which case also
        // checks the dialog caption, so renaming the emission date case silently drops that check.
        const char* nome;
        std::function<void(TQuery*)> prepara;
        const char* mensagem;  // nullptr: the post passes
        // Read only when a message is expected; the passing cases carry mtInformation just to fill
        // the position.
        TMsgDlgType tipo;
        // May be nullptr, which makes an empty std::function that the loop skips. It runs before
        // the insert is cancelled, while the refused record and its adjusted fields can still be
        // read.
        std::function<void(TQuery*)> confere;
    } casos[] = {
        {"no supplier name", [](TQuery* q) { q->FieldByName("RAZAO_SOCIAL_FORNECEDOR")->Clear(); q->FieldByName("MODALIDADE_PAGAMENTO")->Clear(); },
         "Fornecedor inexistente ou inativo!", mtError,
         [](TQuery* q) { EXPECT_EQ(q->FieldByName("MODALIDADE_PAGAMENTO")->AsString(), "00"); }},
        {"inactive supplier", [](TQuery* q) { q->FieldByName("CODIGO_FORNECEDOR")->SetValue(Variant(11)); q->FieldByName("CODIGO_ESPECIE")->SetValue(Variant("TIT")); },
         "ATENÇÃO: Este fornecedor está inativo !", mtError,
         [](TQuery* q) { EXPECT_EQ(q->FieldByName("SEQUENCIAL_ESPECIE_TITULO")->AsInteger(), 1); }},  // step 3 ran
        {"contract title without contract", [](TQuery* q) { q->FieldByName("ORIGEM")->SetValue(Variant("T")); },
         "É necessário informar o contrato !", mtWarning, nullptr},
        {"contract of nobody known", [](TQuery* q) { q->FieldByName("ORIGEM")->SetValue(Variant("T")); q->FieldByName("ID_CONTRATO")->SetValue(Variant(99)); },
         "Este contrato não pertence a este fornecedor !", mtWarning, nullptr},
        {"company not permitted", [](TQuery* q) { q->FieldByName("CODIGO_EMPRESA")->SetValue(Variant(2)); q->FieldByName("ABATIMENTO")->SetValue(Variant(7.0)); },
         "Empresa não permitida para este usuário! ", mtError,
         [](TQuery* q) { EXPECT_DOUBLE_EQ(q->FieldByName("ABATIMENTO")->AsFloat(), 0); }},  // step 9 ran
        {"paying place not permitted", [](TQuery* q) { q->FieldByName("CODIGO_EMPRESA_LOCAL")->SetValue(Variant(2)); },
         "Local de Cobrança não permitido para este usuário! ", mtError, nullptr},
        {"discount without a date", [](TQuery* q) { q->FieldByName("DESCONTO")->SetValue(Variant(5.0)); },
         "Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. Por favor, verifique!", mtError, nullptr},
        {"species not granted", [](TQuery* q) { q->FieldByName("CODIGO_ESPECIE")->SetValue(Variant("NF")); },
         "Espécie de título não permitida para o usuário! Por favor, verifique!", mtError, nullptr},
        {"emission date outside the window", [](TQuery* q) {
             // One day before the window opens: 15 minus 5 is 10, so the 9th is refused while the
             // 10th passes in the last two cases.
             q->FieldByName("DATA_EMISSAO")->SetValue(Variant(EncodeDate(2024, 3, 9)));
             // The discount type is entered as its display text "$"; the check after the refusal
             // expects it already translated to the stored code "V".
             q->FieldByName("DESC_TIPO_DESCONTO")->SetValue(Variant("$"));
         },
         "Data de Emissão não permitida!\n Informe uma data entre 10/03/2024 e 15/03/2024", mtWarning,
         [](TQuery* q) { EXPECT_EQ(q->FieldByName("TIPO_DESCONTO")->AsString(), "V"); }},  // step 13 ran
        {"enrolment of another company", [](TQuery* q) { q->FieldByName("ORIGEM")->SetValue(Variant("C")); q->FieldByName("DOCUMENTO")->SetValue(Variant("502")); },
         "A matrícula informada não pertence a mesma empresa do título!", mtError, nullptr},
        {"enrolment of the title's company", [](TQuery* q) {
             q->FieldByName("ORIGEM")->SetValue(Variant("C"));
             // Same origin "C" as the previous case, differing in the document: 502 is refused as
             // belonging to another company, 501 is accepted for company 1.
             q->FieldByName("DOCUMENTO")->SetValue(Variant("501"));
             q->FieldByName("DATA_EMISSAO")->SetValue(Variant(EncodeDate(2024, 3, 10)));
         },
         nullptr, mtInformation, [](TQuery* q) { EXPECT_EQ(q->State(), dsBrowse); }},
        {"first day of the window", [](TQuery* q) { q->FieldByName("DATA_EMISSAO")->SetValue(Variant(EncodeDate(2024, 3, 10))); },
         nullptr, mtInformation, [](TQuery* q) { EXPECT_EQ(q->State(), dsBrowse); }},
    };
    // One list and one query serve all the cases, so every pass through the loop has to leave the
    // query browsing and without pending changes.
    auto* l = Lista(0);
    TQuery* q = l->Q_TituloPagar;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The insert defaults supply company, species and dates; the four values set next complete
        // a title that can be posted. The case's own changes come last so that they can overwrite
        // either. For example, the inactive supplier case replaces code 10 with 11 but keeps the
        // name, which gets it past the missing-name check.
        q->Insert();
        q->FieldByName("CODIGO_FORNECEDOR")->SetValue(Variant(10));
        q->FieldByName("RAZAO_SOCIAL_FORNECEDOR")->SetValue(Variant("Boi Gordo Ltda"));
        q->FieldByName("NUMERO_TITULO")->SetValue(Variant("N-1"));
        q->FieldByName("VALOR")->SetValue(Variant(100.0));
        c.prepara(q);
        if (c.mensagem) {
            // The expectation has to be registered before Post, because the dialog is raised from
            // inside it.
            auto& m = ui.ExpectMessage(c.mensagem).Type(c.tipo);
            if (std::string(c.nome) == "emission date outside the window") m.Caption("Atenção");
            // A refusal reaches the caller as EAbort and leaves the record in insert state, so the
            // user could correct it and post again.
            EXPECT_THROW(q->Post(), EAbort);
            EXPECT_EQ(q->State(), dsInsert);
        } else {
            q->Post();
        }
        if (c.confere) c.confere(q);
        // A refused record is still being inserted and must be cancelled; a posted one is already
        // in browse state.
        if (q->State() != dsBrowse) q->Cancel();
        // Drops changes still held in the query's cache, so that a title posted by one case does
        // not stay in the list for the next.
        q->CancelUpdates();
    }
}

TEST_F(ListaTitulos, FavouredPartyOfAnApprovedTitleNeedsTheApprovalUndone) {
    erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 12}, {"RAZAO_SOCIAL", "Favorecido"}, {"ID_ENTIDADE", 101}});
    // Sets the stage for the guard together with the next two lines: a species that requires
    // approval, approval switched on in the configuration, and a title whose approval status is
    // "A".
    erp.Exec("UPDATE KODRU_FIN.ESPECIE_TITULO SET NECESSITA_APROVACAO = 1 WHERE SEQUENCIAL_ESPECIE_TITULO = 1");
    erp.SetConfig({{"APROVACAO_PAGAMENTO", 1}});
    Titulo(1, "A-1", 50, {{"SITUACAO_APROVACAO", "A"}});
    auto* l = Lista(1);
    TQuery* q = l->Q_TituloPagar;
    q->Edit();
    q->FieldByName("CODIGO_FAVORECIDO")->SetValue(Variant(12));
    ui.ExpectMessage("Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário desfaça o processo de aprovação!")
        .Type(mtError);
    EXPECT_THROW(q->Post(), EAbort);
    // The refused post left the record in edit state, so the field is corrected and posted again
    // without another Edit.
    q->FieldByName("CODIGO_FAVORECIDO")->Clear();  // clearing is always allowed
    q->Post();
    // With no favoured party, the title must not keep a bank account of one either.
    EXPECT_TRUE(q->FieldByName("ID_CONTA_CORRENTE_ENTIDADE")->IsNull());
}

TEST_F(ListaTitulos, SearchCriteriaAndOneFragmentsOperator) {
    // One title per status as of 15 March: 1 is open and not yet due, 2 is liquidated, 3 is open
    // and overdue. The numbers overlap on purpose: "123" occurs in titles 1 and 3, "NF-" in 1 and
    // 2.
    Titulo(1, "NF-123", 50);
    Titulo(2, "NF-456", 60, {{"DATA_BAIXA", EncodeDate(2024, 3, 1)}});
    Titulo(3, "X-123", 70, {{"DATA_VENCIMENTO", EncodeDate(2024, 3, 1)}});
    auto* l = Lista(0);
    // Joins the keys in query order with a space after each, so "3 1 " checks which titles were
    // found and their order at once. It leaves the query at its end.
    auto chaves = [&] {
        std::string s;
        for (l->Q_TituloPagar->First(); !l->Q_TituloPagar->Eof(); l->Q_TituloPagar->Next())
            s += l->Q_TituloPagar->FieldByName("SEQUENCIAL_TITULO_PAGAR")->AsString() + " ";
        return s;
    };
    // The three flags stand for open and not yet due, liquidated, and open and overdue, in that
    // order. The second argument is a title key, with 0 for none.
    l->AbreTitulos(0, 0, true, false, false, 0);
    EXPECT_EQ(chaves(), "1 ");  // open and not yet due
    l->AbreTitulos(0, 0, false, false, true, 0);
    EXPECT_EQ(chaves(), "3 ");  // open and overdue
    l->AbreTitulos(0, 2, true, false, false, 0);
    EXPECT_EQ(chaves(), "2 ");  // a key ignores the status boxes
    l->ComboBox1->SetItemIndex(0);
    // The change handler is called directly after the index is set, so the test does not depend on
    // a programmatic change raising the event.
    l->ComboBox1Change(l->ComboBox1);
    l->Word_Search->SetText("123");
    l->AbreTitulos(0, 0, true, true, true, 0);
    EXPECT_EQ(chaves(), "3 1 ");  // "Contendo", ordered by due date
    // An exact comparison now. Title 2 is liquidated and is found because all three status flags
    // are on.
    l->ComboBox2->SetItemIndex(3);  // "="
    l->Word_Search->SetText("NF-456");
    l->AbreTitulos(0, 0, true, true, true, 0);
    EXPECT_EQ(chaves(), "2 ");
}

// The criteria panel names each of its boxes, and the receipts' date dialog its date.
TEST_F(ListaTitulos, TheCriteriaAndThePaymentDateAreCaptioned) {
    auto* l = Lista(0);
    const std::pair<const char*, TControl*> casos[] = {
        {"Empresa", l->Combo_Empresa}, {"Campo", l->ComboBox1}, {"Operador", l->ComboBox2}, {"Valor", l->Word_Search}};
    for (auto [titulo, campo] : casos) EXPECT_EQ(vs::test::RotuloDe(*l, campo), titulo);
    // An ASSERT rather than an EXPECT, because the next line dereferences the form.
    ASSERT_NE(F_Titulo_Pagar_DataPagamento, nullptr);
    EXPECT_EQ(vs::test::RotuloDe(*F_Titulo_Pagar_DataPagamento, F_Titulo_Pagar_DataPagamento->data_pagamento), "Data Pagamento");
    l->Free();
}

TEST_F(ListaTitulos, DeleteGuards) {
    erp.SetConfig({{"APROVACAO_PAGAMENTO", 1}});
    Titulo(1, "V-1", 50);
    // The approval row of type "V" is what makes title 1 count as "vistado".
    erp.Insert("KODRU_FIN.TITULO_PAGAR_APROVACAO", {{"ID_TITULO_PAGAR_APROVACAO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"TIPO", "V"}});
    auto* l = Lista(1);
    // The dialogs are expected in this order: the user confirms the deletion first, and only then
    // does the guard refuse it.
    ui.ExpectMessage("Deseja excluir registro?").Answer(mrYes);
    ui.ExpectMessage("Atenção! Não é permitido excluir um título já vistado!").Type(mtInformation);
    EXPECT_THROW(l->B_ExcluiClick(nullptr), EAbort);
    // Counts rows in the table itself, so the test does not rely on what the list still displays.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR").AsInteger(), 1);
}

}  // namespace

namespace {

TEST_F(ListaTitulos, PaymentColumnsNameTheOneValueOrSayDiversosAndF9Searches) {
    erp.Insert("KODRU_FIN.TIPO_BAIXA", {{"CODIGO_TIPO_BAIXA", 1}, {"DESCRICAO", "Transferência"}});
    erp.Insert("KODRU_FIN.TIPO_BAIXA", {{"CODIGO_TIPO_BAIXA", 2}, {"DESCRICAO", "Cheque"}});
    erp.Insert("KODRU_FIN.MOVIMENTO_BANCARIO", {{"ID_MOVIMENTO_BANCARIO", 1}, {"CODIGO_BANCO", 341}, {"CODIGO_AGENCIA", "0101"},
                                                 {"NUMERO_CONTA", "5555"}, {"ESPECIE_MOVIMENTO", "TED"}, {"DOCUMENTO", "T1"}});
    Titulo(1, "P-1", 100);
    Titulo(2, "P-2", 100);
    Titulo(3, "P-3", 100);
    // Adds a payment of 10 against a title of 100. The extra fields let a payment either point to
    // a bank movement or carry bank, branch, account and document itself.
    auto paga = [&](int id, int titulo, int tipo, vs::test::Row extra) {
        vs::test::Row r{{"ID_PAGAMENTO_TITULO", id}, {"SEQUENCIAL_TITULO_PAGAR", titulo}, {"CODIGO_TIPO_BAIXA", tipo}, {"VALOR_PAGO", 10}};
        for (auto& e : extra) r.push_back(e);
        erp.Insert("KODRU_FIN.PAGAMENTO_TITULO", r);
    };
    // Title 1 gets two payments that agree in every column, title 2 gets two that differ in every
    // column, and title 3 gets none. These are the three outcomes checked below.
    paga(1, 1, 1, {{"ID_MOVIMENTO_BANCARIO", 1}});
    paga(2, 1, 1, {{"ID_MOVIMENTO_BANCARIO", 1}});
    paga(3, 2, 1, {{"ID_MOVIMENTO_BANCARIO", 1}});
    paga(4, 2, 2, {{"CODIGO_BANCO", 1}, {"CODIGO_AGENCIA", "0202"}, {"NUMERO_CONTA", "77"}, {"ESPECIE_MOVIMENTO", "CH"},
                   {"DOCUMENTO", "C9"}});
    // Opens a fresh list for one title, copies its five payment columns as text and frees the list
    // again, so each call reads newly computed values.
    auto colunas = [&](double chave) {
        auto* l = Lista(chave);
        TQuery* q = l->Q_TituloPagar;
        std::vector<std::string> r;
        for (const char* c : {"TIPO_BAIXA", "CODIGO_BANCO_PAGAMENTO", "CODIGO_AGENCIA_PAGAMENTO", "NUMERO_CONTA_PAGAMENTO",
                              "DOCUMENTO_PAGAMENTO"})
            r.push_back(q->FieldByName(c)->AsString());
        l->Free();
        return r;
    };
    using V = std::vector<std::string>;
    // Two equal payments still show the single value. The document column joins the movement's
    // species and document: "TED" and "T1" become "(TED) T1". The extra parentheses around V{...}
    // keep the macro from splitting its arguments at the commas.
    EXPECT_EQ(colunas(1), (V{"Transferência", "341", "0101", "5555", "(TED) T1"}));
    // The wording follows the gender of the column: "DIVERSAS" for branch and account, "DIVERSOS"
    // for the others.
    EXPECT_EQ(colunas(2), (V{"DIVERSOS", "DIVERSOS", "DIVERSAS", "DIVERSAS", "DIVERSOS"}));
    EXPECT_EQ(colunas(3), (V{"", "", "", "", ""}));

    auto* l = Lista(1);
    EXPECT_EQ(l->DBGrid1->Columns()->Count(), 25);
    // F9 searches from wherever the focus is on the form: the grid, a criterion's box.
    l->Show();
    // The element type is spelled out because a grid and a check box have different pointer types,
    // from which no common list type could be deduced.
    for (TWinControl* onde : std::initializer_list<TWinControl*>{l->DBGrid1, l->CB_Abertos}) {
        SCOPED_TRACE(onde->Name());
        // Closed first, so that an active query afterwards can only come from the F9 search.
        l->Q_TituloPagar->Close();
        vs::ui::user::Focus(onde);
        vs::ui::user::Key(VK_F9);
        EXPECT_TRUE(l->Q_TituloPagar->Active());
    }
    l->Free();
}

}  // namespace

namespace {

TEST_F(ListaTitulos, PrintListsTheGridsColumnsOnlyWhenTitlesWereFound) {
    Titulo(1, "P-1", 100);
    // Static storage lets the hook's lambda use the vector without capturing it. It outlives the
    // test body, hence the clear before use.
    static std::vector<TListagemGrid> listagens;
    listagens.clear();
    ImprimeListagemGrid = [](const TListagemGrid& g) { listagens.push_back(g); };
    // No title has key 99, so the list is empty and printing must be disabled.
    auto* vazia = Lista(99);
    EXPECT_FALSE(vazia->B_Print->Enabled());
    vazia->Free();
    auto* l = Lista(1);
    ASSERT_TRUE(l->B_Print->Enabled());
    EXPECT_TRUE(l->Imprime1->Enabled());
    l->B_Print->Click();  // the list is not on screen here
    // The hook is taken out before the ASSERTs below, which leave the test at once when they fail.
    ImprimeListagemGrid = nullptr;
    ASSERT_EQ(listagens.size(), 1u);
    EXPECT_EQ(listagens[0].Titulo, "Listagem Título a Pagar");
    EXPECT_EQ(listagens[0].Grid, l->DBGrid1);
    ASSERT_EQ(listagens[0].Colunas.size(), 25u);
    EXPECT_EQ(listagens[0].Colunas[5].Caption, "Favorecido");
    l->Free();
}

}  // namespace

namespace {

TEST_F(ListaTitulos, GridShowsOverdueOpenTitlesInRedOtherOpenOnesInBlueAndLiquidatedOnesPlain) {
    // The dates sit on the boundary of 15 March: due on the 14th is overdue and red, due on the
    // 15th itself is still blue. The third title is long past due but liquidated, which takes
    // precedence and leaves it plain.
    Titulo(1, "VENCIDO", 100, {{"DATA_VENCIMENTO", EncodeDate(2024, 3, 14)}});
    Titulo(2, "A-VENCER", 100, {{"DATA_VENCIMENTO", EncodeDate(2024, 3, 15)}});
    Titulo(3, "PAGO", 100, {{"DATA_VENCIMENTO", EncodeDate(2024, 3, 1)}, {"DATA_BAIXA", EncodeDate(2024, 3, 2)}});
    auto* l = Lista(0);
    TQuery* q = l->Q_TituloPagar;
    std::vector<std::string> ordem;
    // Records which title stands in which row, so the colours are matched by number and not by an
    // assumed sort order. The First that follows puts the query back on row 0, the position the
    // last check compares with.
    for (q->First(); !q->Eof(); q->Next()) ordem.push_back(q->FieldByName("NUMERO_TITULO")->AsString());
    q->First();
    ASSERT_EQ(ordem.size(), 3u);
    const std::map<std::string, TColor> esperado{{"VENCIDO", clRed}, {"A-VENCER", clBlue}, {"PAGO", clWindowText}};
    for (size_t i = 0; i < ordem.size(); ++i)
        for (int coluna : {0, 8}) {
            SCOPED_TRACE(ordem[i]);
            EXPECT_EQ(l->DBGrid1->CellStyle(static_cast<int>(i), coluna).FontColor, esperado.at(ordem[i]));
        }
    EXPECT_EQ(q->FieldByName("NUMERO_TITULO")->AsString(), ordem[0]);  // drawing leaves the current title
    l->Free();
}

}  // namespace

namespace {

TEST_F(ListaTitulos, PagForColumnShowsWhetherAnElectronicPaymentIsPendingAndKeepsItsWidth) {
    Titulo(1, "PENDENTE", 100);
    Titulo(2, "SEM-ENVIO", 100);
    Titulo(3, "RETORNADO", 100);
    Titulo(4, "PAGO", 100, {{"DATA_BAIXA", EncodeDate(2024, 3, 2)}});
    auto item = [&](int id, int titulo, Variant retorno) {
        erp.Insert("KODRU_FIN.ITEM_PAGAMENTO_ELETRONICO",
                   {{"ID_ITEM_PAGAMENTO_ELETRONICO", id}, {"SEQUENCIAL_TITULO_PAGAR", titulo}, {"RETORNO", retorno}});
    };
    // An item without a return value is still pending; title 3's "O" counts as an answer, and
    // title 2 has no item at all.
    item(1, 1, Variant());
    item(2, 3, Variant("O"));
    item(3, 4, Variant());  // liquidated: nothing pending any more
    auto* l = Lista(0);
    TQuery* q = l->Q_TituloPagar;
    TColumn* pagfor = l->DBGrid1->Columns()->Items(10);
    ASSERT_EQ(pagfor->Title()->Caption(), "PagFor");
    EXPECT_EQ(pagfor->Width(), 40);
    int linha = 0;
    for (q->First(); !q->Eof(); q->Next(), ++linha) {
        std::string numero = q->FieldByName("NUMERO_TITULO")->AsString();
        SCOPED_TRACE(numero);
        TGridCellStyle celula = l->DBGrid1->CellStyle(linha, 10);
        // Each row shows exactly one picture, pending or none, so the cell is never blank. The
        // ASSERT protects the indexing below.
        ASSERT_EQ(celula.Pictures.size(), 1u);
        EXPECT_EQ(celula.Pictures[0].Picture,
                  numero == "PENDENTE" ? l->Image_PagFor_Pendente->Picture() : l->Image_PagFor_Nenhum->Picture());
        EXPECT_EQ(celula.Pictures[0].X, 14);
        EXPECT_EQ(celula.Pictures[0].Y, 2);
        EXPECT_TRUE(l->DBGrid1->CellStyle(linha, 9).Pictures.empty());
    }
    // Confirms that the loop really visited all four titles; an empty list would otherwise pass
    // unnoticed.
    EXPECT_EQ(linha, 4);

    // Whatever widened the column, releasing the mouse over the grid sets it back.
    l->Show();
    ui.Verify();
    ASSERT_GT(l->DBGrid1->RowCount(), 0);
    user::ResizeColumn(l->DBGrid1, 10, 120);
    EXPECT_EQ(pagfor->Width(), 40);
    // Set from code, without a drag. The click that restores 40 lands in column 3, so it is the
    // mouse release anywhere on the grid that resets the width, not a resize of this column.
    pagfor->SetWidth(75);
    user::ClickCell(l->DBGrid1, 0, 3);
    EXPECT_EQ(pagfor->Width(), 40);
    user::ResizeColumn(l->DBGrid1, 3, 200);  // other columns keep what the user gave them
    EXPECT_EQ(l->DBGrid1->Columns()->Items(3)->Width(), 200);
    l->Free();
}

}  // namespace

namespace {

TEST_F(ListaTitulos, ClosingTheCompanyListReopensWithTheBoxesButKeepsThePagForChoice) {
    Titulo(1, "PENDENTE", 100);
    Titulo(2, "ABERTO", 100);
    Titulo(3, "PAGO", 100, {{"DATA_BAIXA", EncodeDate(2024, 3, 2)}});
    erp.Insert("KODRU_FIN.ITEM_PAGAMENTO_ELETRONICO", {{"ID_ITEM_PAGAMENTO_ELETRONICO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}});
    auto* l = Lista(0);
    TQuery* q = l->Q_TituloPagar;
    // Sorted, so the comparisons below check which titles are listed and not their order.
    auto numeros = [&] {
        std::vector<std::string> r;
        for (q->First(); !q->Eof(); q->Next()) r.push_back(q->FieldByName("NUMERO_TITULO")->AsString());
        std::sort(r.begin(), r.end());
        return r;
    };
    using V = std::vector<std::string>;
    l->CB_PagFor->SetChecked(true);
    l->B_Pesquisa->Click();
    EXPECT_EQ(numeros(), V{"PENDENTE"});
    l->CB_Liquidados->SetChecked(true);  // unticks PagFor, which the company list does not read
    EXPECT_FALSE(l->CB_PagFor->Checked());
    // Closing the company list reruns the query with the status boxes as they are now, hence
    // LIQUIDADO "S", but with the PagFor choice of the last search. So only the pending title
    // remains, though PagFor is already unticked.
    l->Combo_Empresa->OnCloseUp(l->Combo_Empresa);
    EXPECT_EQ(q->ParamByName("LIQUIDADO")->AsString(), "S");
    EXPECT_EQ(numeros(), V{"PENDENTE"});
    // The search button reads PagFor again, now off, and with liquidated titles included all three
    // appear.
    l->B_Pesquisa->Click();
    EXPECT_EQ(numeros(), (V{"ABERTO", "PAGO", "PENDENTE"}));

    // Enter walks the grid's columns and wraps; elsewhere it moves to the next control.
    l->Show();
    ui.Verify();
    // Column 23 is the last but one of 25: the first Enter goes to 24, the second wraps to 0 and
    // the focus stays in the grid.
    user::ClickCell(l->DBGrid1, 0, 23);
    user::Key(VK_RETURN);
    EXPECT_EQ(l->DBGrid1->SelectedIndex(), 24);
    user::Key(VK_RETURN);
    EXPECT_EQ(l->DBGrid1->SelectedIndex(), 0);
    EXPECT_TRUE(l->DBGrid1->Focused());
    l->Free();
}

TEST_F(ListaTitulos, ANewTitlesSurchargeAmountsTakeTheValuesDisplayFormat) {
    auto* l = Lista(0);
    TQuery* q = l->Q_TituloPagar;
    // Changed after the list was created and before the insert, which shows that the format is
    // copied at insert time. DESCONTO is left out of the copy and keeps its own format.
    q->FieldByName("VALOR")->DisplayFormat = "#,##0.000";
    q->Insert();
    for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
        EXPECT_EQ(q->FieldByName(c)->DisplayFormat, "#,##0.000") << c;
    EXPECT_EQ(q->FieldByName("DESCONTO")->DisplayFormat, ",0.00");
    q->Cancel();
}

}  // namespace
