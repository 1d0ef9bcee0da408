// The document inbox tab: its rows, the colour rules, the one-kind selection and the ignore
// marks.
#include <gmock/gmock.h>

#include "src/xml_import/U_HistoricoManifesto.h"
#include "tests/src/xml_import/CaixaEntradaFixture.h"

namespace vs::test {
namespace {

namespace user = vs::ui::user;
using ::testing::ElementsAre;

// Checks the colour rules alone, with no database or grid: each case fills a row's texts by hand
// and asks DesenhoLinhaCaixaEntrada for its drawing. A situation other than authorised, compared
// without regard to case, wins over everything else and gives struck-out black.
TEST(CaixaEntradaCores, DecisionTable) {
    struct Caso {
        // Filled by position with seven strings, so swapping two fields in the struct would still
        // compile and quietly test other rules.
        TLinhaCaixaEntrada linha;  // MDe, XML, Cadastrado, Evento, Confirmacao, Origem, Situacao
        TCorCaixaEntrada cor;
        bool riscado;
    };
    // Without the XML, the event decides once the flag is "S": "CC" is coloured like "2", and "OR"
    // like "3". With flag "N" even a row with event "2" stays pending. With the XML, origin "M"
    // gives the manual colour, while origin "A" gives the automatic one only if there is a
    // manifestation; with MDe "Não" it falls through to black.
    const Caso casos[] = {
        {{"Não", "Não", "Não", "", "N", "A", "AUTORIZADA"}, ccPendente, false},
        {{"Sim", "Não", "Não", "2", "S", "A", "AUTORIZADA"}, ccManifestado, false},
        {{"Sim", "Não", "Não", "CC", "S", "A", "AUTORIZADA"}, ccManifestado, false},
        {{"Sim/Confirmado", "Não", "Não", "1", "S", "A", "AUTORIZADA"}, ccManifestadoConfirmado, false},
        {{"Sim", "Não", "Não", "3", "S", "A", "AUTORIZADA"}, ccDesconhecimento, false},
        {{"Sim", "Não", "Não", "OR", "S", "A", "AUTORIZADA"}, ccDesconhecimento, false},
        {{"Sim", "Sim", "Não", "2", "S", "A", "AUTORIZADA"}, ccBaixadoAutomatico, false},
        {{"Sim/Confirmado", "Sim", "Não", "1", "S", "A", "AUTORIZADA"}, ccBaixadoAutomatico, false},
        {{"Não", "Sim", "Não", "", "S", "M", "AUTORIZADA"}, ccBaixadoManual, false},
        {{"Sim", "Não", "Não", "2", "N", "A", "AUTORIZADA"}, ccPendente, false},
        // "CO" gives "Sim", not "Sim/Confirmado": with the flag set no rule holds, without it pending.
        {{"Sim", "Não", "Não", "CO", "S", "A", "AUTORIZADA"}, ccPreto, false},
        {{"Sim", "Não", "Não", "CO", "N", "A", "AUTORIZADA"}, ccPendente, false},
        {{"Não", "Sim", "Não", "", "S", "A", "AUTORIZADA"}, ccPreto, false},
        {{"Sim/Confirmado", "Sim", "Não", "1", "S", "A", "autorizada"}, ccBaixadoAutomatico, false},
        {{"Sim/Confirmado", "Sim", "Não", "1", "S", "M", "CANCELADA"}, ccPreto, true},
        {{"Não", "Não", "Não", "", "N", "A", "GTVe"}, ccPreto, true},
    };
    for (const Caso& c : casos) {
        // The cases have no names, so the joined fields identify a failing one. Cadastrado is left
        // out because it is "Não" in all of them.
        SCOPED_TRACE(c.linha.MDe + "/" + c.linha.XML + "/" + c.linha.Evento + "/" + c.linha.Confirmacao + "/" +
                     c.linha.Origem + "/" + c.linha.Situacao);
        TDesenhoCaixaEntrada d = DesenhoLinhaCaixaEntrada(c.linha);
        EXPECT_EQ(d.Cor, c.cor);
        EXPECT_EQ(d.Riscado, c.riscado);
    }
}

class Caixa : public CaixaEntradaTest {};

// Seven documents go in and three come out: another company, an old date, the ignore mark and an
// existing invoice each remove one.
TEST_F(Caixa, ListsTheCompanysDocumentsWithTheirLatestEventAndIssuer) {
    const std::string k1 = "35240312345678000190550010000010011000010011";
    const std::string k2 = "35240312345678000190550010000010021000010021";
    const std::string k3 = "35240312345678000190550010000010031000010031";
    // The stored CNPJ ends in a carriage return and the row has no issuer name, so the name
    // expected below is found only if the look-up copes with the extra character.
    Documento(1, k1, {{"CNPJ_EMITENTE", std::string("98765432000110") + "\r"}});
    Documento(2, k2, {{"NOME_EMITENTE", "NOME DO XML"}});
    Documento(3, k3, {{"CNPJ_EMITENTE", "00000000000000"}, {"SITUACAO_NFE", "CANCELADA"}});
    Documento(4, "35240312345678000190550010000010041000010041", {{"CODIGO_EMPRESA", 2}});  // other company
    Documento(5, "35240312345678000190550010000010051000010051", {}, 120);                    // out of the period
    Documento(6, "35240312345678000190550010000010061000010061", {{"IGNORAR_IMPORTACAO", 1}});
    Documento(7, "35240312345678000190550010000010071000010071");
    Nota(1, 1007, {{"CHAVE_ACESSO_NFE", "35240312345678000190550010000010071000010071"}});  // already an invoice
    // The two keys get the same events in opposite order. The latest is "1" for k1 and "2" for k2,
    // so a query that took the highest code, or any confirmation, would fail on one of them.
    Evento(1, k1, "2");
    Evento(2, k1, "1");
    Evento(3, k2, "1");
    Evento(4, k2, "2");
    erp.Insert("KODRU_VEN.ITEM_MULTICTE", {{"ID_ITEM_MULTICTE", 1}, {"CTE_CHAVE_ACESSO", k2}});
    AbreCaixa();

    EXPECT_EQ(Grade()->ViewData()->RowCount(), 3);
    // The three rows share one issue date, so what puts k3 first is not DHEMI but a value that
    // grows with the id.
    EXPECT_EQ(Linha(k3), 0);  // newest first
    EXPECT_EQ(Valor(k1, "NOMEEMITENTE"), "SAL FLUMINENSE");
    EXPECT_EQ(Valor(k2, "NOMEEMITENTE"), "NOME DO XML");
    EXPECT_EQ(Valor(k3, "NOMEEMITENTE"), "<NÃO IDENTIFICADO>");
    EXPECT_EQ(Valor(k1, "MDE"), "Sim/Confirmado");
    EXPECT_EQ(Valor(k1, "MDEDESCRICAO"), "Confirmação da Operação");
    EXPECT_EQ(Valor(k2, "MDE"), "Sim");
    EXPECT_EQ(Valor(k3, "MDE"), "Não");
    EXPECT_EQ(Valor(k3, "MDEDESCRICAO"), "");
    EXPECT_EQ(Valor(k2, "MULTICTE"), "Sim");
    EXPECT_EQ(Valor(k1, "MULTICTE"), "Não");
    // FieldByName reads the current record, hence the Locate first. NSU 1 is padded with zeros to
    // 15 digits.
    lista->Q_ImportaXML->Locate("CHAVE", Variant(k1), {});
    EXPECT_EQ(lista->Q_ImportaXML->FieldByName("NSU_COMPLETO")->AsString(), "000000000000001");
    EXPECT_EQ(Valor(k1, "XML"), "Não");

    // Rows are drawn in their legend label's colour; a cancelled one struck out in black.
    TcxGridColumn* chave = Grade()->GetColumnByFieldName("CHAVE");
    // Finds the row again on each call, because the search further down reloads the grid.
    auto estilo = [&](const std::string& k) { return Grade()->ContentStyle(Grade()->ViewData()->Rows(Linha(k)), chave); };
    lista->Q_ImportaXML->Locate("CHAVE", Variant(k2), {});  // the focused row is highlighted
    EXPECT_EQ(estilo(k2)->TextColor, clWhite);
    EXPECT_EQ(estilo(k1)->TextColor, caixa->lbPendente->Font()->Color());  // confirmed, flag "N"
    EXPECT_TRUE(estilo(k3)->Font.Style().Contains(fsStrikeOut));
    EXPECT_EQ(estilo(k3)->TextColor, clBlack);
    // Written behind the list's back, so the grid shows it only after the search. With flag and
    // download both "S", k1 moves from pending to the downloaded colour.
    erp.Exec("UPDATE KODRU_FIS.MDE_CONSULTARETORNO SET CIENCIAOPERACAO_CONFIRMADA = 'S', XML_DOWNLOAD = 'S' WHERE ID_MDECONSULTARETORNO = 1");
    user::Click(lista->btnLocaliza);
    // Focus moves to k3; otherwise k1 could be drawn in the highlight's white instead of its own
    // colour.
    lista->Q_ImportaXML->Locate("CHAVE", Variant(k3), {});
    EXPECT_EQ(estilo(k1)->TextColor, clBlue);
    EXPECT_FALSE(estilo(k1)->Font.Style().Contains(fsStrikeOut));
}

// The event cell of a row with a manifestation ("Sim" or "Sim/Confirmado") carries the history
// button, an ellipsis whose hint names it, and the cell's own hint; a row without one is plain
// text. The button opens that row's history.
TEST_F(Caixa, OnlyARowWithAManifestationOffersItsHistory) {
    const std::string confirmada = "35240312345678000190550010000010011000010011";
    const std::string ciente = "35240312345678000190550010000010021000010021";
    const std::string sem = "35240312345678000190550010000010031000010031";
    Documento(1, confirmada);
    Documento(2, ciente);
    Documento(3, sem);
    Evento(1, confirmada, "1");
    Evento(2, ciente, "2");
    AbreCaixa();
    TcxGridColumn* evento = Grade()->GetColumnByFieldName("MDEDESCRICAO");
    ASSERT_NE(evento, nullptr);
    ASSERT_EQ(evento->Caption(), "MDe");
    struct Caso {
        const std::string& chave;
        const char* mde;
        bool botao;
    } casos[] = {{confirmada, "Sim/Confirmado", true}, {ciente, "Sim", true}, {sem, "Não", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mde);
        ASSERT_EQ(Valor(c.chave, "MDE"), c.mde);
        TcxCustomGridRecord* r = Grade()->ViewData()->Rows(Linha(c.chave));
        // Properties are asked for per record, so one column can hold both button cells and plain
        // ones; a null cast means plain text.
        auto* p = dynamic_cast<TcxButtonEditProperties*>(evento->PropertiesFor(r));
        EXPECT_EQ(p != nullptr, c.botao);
        if (p) {
            // An ASSERT, since the next lines index the first button.
            ASSERT_EQ(p->Buttons.size(), 1u);
            EXPECT_EQ(p->Buttons[0].Kind, bkEllipsis);
            EXPECT_EQ(p->Buttons[0].Caption, "");
            EXPECT_EQ(p->Buttons[0].Hint, "Histórico de Manifesto");
        }
        EXPECT_EQ(evento->CellHint(r), c.botao ? "Clique aqui para visualizar os Detalhes da Manifestação" : "");
    }
    std::string aberta;
    // The handler is registered before the click because it runs while the dialog is open, inside
    // that click. It copies the key out for the check afterwards and closes the form itself.
    ui.ExpectModal<TF_HistoricoManifesto>([&](TF_HistoricoManifesto& h) {
        aberta = h.chave;
        EXPECT_FALSE(h.B_Grava->Visible());
        user::Click(h.B_Sair);
    });
    user::ClickCellButton(Grade(), Linha(ciente), evento->VisibleIndex(), 0);
    EXPECT_EQ(aberta, ciente);
    // A cell with no button must refuse the click, which shows that the button is truly absent and
    // not just without a hint.
    EXPECT_THROW(user::ClickCellButton(Grade(), Linha(sem), evento->VisibleIndex(), 0), vs::ui::ETestFailure);
}

// The invoice tab's event cell takes the same history button on an imported invoice and on one
// whose latest event is the confirmation; other invoices show plain text.
TEST_F(Caixa, TheInvoiceTabOffersTheHistoryOfImportedOrConfirmedInvoices) {
    const std::string confirmada = "35240312345678000190550010000010011000010011";
    Nota(1, 1001, {{"IMPORTADA", 1}});
    Nota(2, 1002, {{"CHAVE_ACESSO_NFE", confirmada}});
    Nota(3, 1003);
    Evento(1, confirmada, "1");
    Abre();
    TcxGridDBBandedTableView* v = lista->view_NotasEntrada;
    TcxGridColumn* evento = v->GetColumnByFieldName("ULTIMO_EVENTO");
    TcxGridColumn* numero = v->GetColumnByFieldName("NOTA_ENTRADA");
    ASSERT_NE(evento, nullptr);
    ASSERT_EQ(v->ViewData()->RowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        TcxCustomGridRecord* r = v->ViewData()->Rows(i);
        // The number is read from the row itself, so the test does not depend on the list's order.
        const int nota = r->Values(numero->Index()).AsInteger();
        SCOPED_TRACE(nota);
        auto* p = dynamic_cast<TcxButtonEditProperties*>(evento->PropertiesFor(r));
        EXPECT_EQ(p != nullptr, nota != 1003);
        if (p) {
            EXPECT_EQ(p->Buttons[0].Hint, "Histórico de Manifesto");
        }
    }
}

TEST_F(Caixa, SelectionKeepsOneKindAndCountsOnlyAuthorisedForImports) {
    const std::string nfe = "35240312345678000190550010000010011000010011";
    const std::string cte = "35240312345678000190570010000010021000010021";
    const std::string cancelada = "35240312345678000190550010000010031000010031";
    Documento(1, nfe);
    Documento(2, cte, {{"TIPO_CONSULTA", "CTE"}});
    Documento(3, cancelada, {{"SITUACAO_NFE", "CANCELADA"}});
    AbreCaixa();
    Marca(nfe);
    // The NF-e marked just before fixes the kind, so this click is undone and logged in red.
    Marca(cte);
    EXPECT_EQ(Valor(cte, "check"), "0");
    EXPECT_THAT(LogLinhas(), ElementsAre("Não é permitido selecionar NF-e e CTe simultaneamente!"));
    EXPECT_EQ(CorLog(0), clRed);
    // A cancelled NF-e is still of the same kind and can be marked, but it does not count for an
    // import: two selected, one authorised.
    Marca(cancelada);
    EXPECT_EQ(caixa->ContaSelecionadas(), 2);
    EXPECT_EQ(caixa->ContaSelecionadasAutorizadas(), 1);
    // Inverting clears both NF-e and marks the CT-e, so the selection is still of one kind.
    user::Click(caixa->btnInverterSelecao);
    EXPECT_EQ(Valor(cte, "check"), "1");
    EXPECT_EQ(caixa->ContaSelecionadas(), 1);
    // Nothing of the selection reaches the database.
    EXPECT_EQ(lista->Q_ImportaXML->UpdatesPending(), true);
    user::Click(lista->btnLocaliza);
    EXPECT_EQ(caixa->ContaSelecionadas(), 0);
    // A row that cannot be marked leaves the grid on the row it was on, and alive.
    TQuery* q = lista->Q_ImportaXML;
    // Starting from the last row makes a lost position visible, since a marking loop that stopped
    // half-way would leave the cursor elsewhere.
    q->Last();
    const int linha = q->RecNo();
    int marcadas = 0;
    // The first row is posted and the second refused, so the failure comes in the middle of the
    // loop, with controls disabled and an edit open unless they are restored.
    q->BeforePost = [&](TDataSet*) {
        if (++marcadas == 2) throw Exception("linha recusada");
    };
    EXPECT_THROW(caixa->MarcaSelecao(0), Exception);
    // The handler refers to a local counter, so it is removed before the query can post again.
    q->BeforePost = nullptr;
    EXPECT_FALSE(q->ControlsDisabled());
    EXPECT_EQ(q->State(), dsBrowse);
    EXPECT_EQ(q->RecNo(), linha);
}

TEST_F(Caixa, IgnoredDocumentsLeaveTheListAndComeBack) {
    const std::string k1 = "35240312345678000190550010000010011000010011";
    const std::string k2 = "35240312345678000190550010000010021000010021";
    Documento(1, k1);
    Documento(2, k2);
    AbreCaixa();
    EXPECT_TRUE(lista->btnIgnorarImportacao->Visible());
    EXPECT_FALSE(lista->btnDesfazerIgnorarImportacao->Visible());
    lista->Q_ImportaXML->Locate("CHAVE", Variant(k1), {});
    // Each expected message is queued before the click that raises it. Answering no must leave
    // both rows listed.
    ui.ExpectMessage("Deseja realmente marcar esse documento como \"Importação de XML ignorada\"?")
        .Type(mtConfirmation)
        .Answer(mrNo);
    user::Click(lista->btnIgnorarImportacao);
    EXPECT_EQ(Grade()->ViewData()->RowCount(), 2);
    ui.ExpectMessage("Deseja realmente marcar esse documento como \"Importação de XML ignorada\"?").Answer(mrYes);
    user::Click(lista->btnIgnorarImportacao);
    EXPECT_EQ(Grade()->ViewData()->RowCount(), 1);
    EXPECT_EQ(Linha(k1), -1);

    // The box switches the list to the ignored documents alone rather than adding them: one row,
    // not two. It lists again by itself, without the search button.
    user::Check(lista->cbExibiDocumentosImportacaoXmllgnorada, true);
    EXPECT_EQ(Grade()->ViewData()->RowCount(), 1);
    EXPECT_EQ(Linha(k1), 0);
    EXPECT_FALSE(lista->btnIgnorarImportacao->Visible());
    EXPECT_TRUE(lista->btnDesfazerIgnorarImportacao->Visible());
    ui.ExpectMessage("Deseja realmente desmarcar esse documento como \"Importação de XML ignorada\"?").Answer(mrYes);
    user::Click(lista->btnDesfazerIgnorarImportacao);
    // The list still shows only ignored documents, so the row just restored leaves it; clearing
    // the box brings both back.
    EXPECT_EQ(Grade()->ViewData()->RowCount(), 0);
    user::Check(lista->cbExibiDocumentosImportacaoXmllgnorada, false);
    EXPECT_EQ(Grade()->ViewData()->RowCount(), 2);
}

// Each search of the inbox lists what it asks for, whatever the search before it asked, and
// documents that arrived since.
TEST_F(Caixa, EachSearchListsWhatItAsksAfterAnyOther) {
    // Gives a 44-digit key only for ids of one digit; id 10 would make it 46.
    auto chave = [](int id) { return "3524031234567800019055001000001000" + std::to_string(id) + "00001000" + std::to_string(id); };
    for (int id : {1, 2, 3}) Documento(id, chave(id));
    AbreCaixa();
    // The sequence widens after a narrow search (1 row, then 3), goes from one number straight to
    // another kind of search, and repeats searches unchanged, so a filter or result kept from the
    // previous round shows as a wrong count.
    const struct {
        int documento;  // 0: no number searched
        int linhas;
    } buscas[] = {{0, 3}, {2, 1}, {0, 3}, {3, 1}, {3, 1}, {0, 4}, {0, 4}};
    int vez = 0;
    for (const auto& b : buscas) {
        SCOPED_TRACE(std::to_string(vez) + ": " + std::to_string(b.documento));
        // The trace above counts from 0, so the sixth search is the one labelled 5. The fourth
        // document arrives just before it, which is why that search and its repeat expect 4 rows.
        if (++vez == 6) Documento(4, chave(4));
        user::Select(lista->ComboCampo, 0);
        user::Select(lista->ComboOperador, "=");
        // Filled on each round, even with nothing, or the 1002 of the second search would still be
        // in the box for the third.
        user::Fill(lista->Word_Search, b.documento ? std::to_string(1000 + b.documento) : "");
        user::Click(lista->btnLocaliza);
        EXPECT_EQ(Grade()->ViewData()->RowCount(), b.linhas);
        if (b.documento) {
            EXPECT_GE(Linha(chave(b.documento)), 0);
        }
    }
}

}  // namespace
}  // namespace vs::test
