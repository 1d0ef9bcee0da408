// The invoice editor as a user drives it: the entry category and what it switches, the header
// fields, the save in one transaction and its failure paths, the totals, the webhook hook.

#include "src/invoices/FechaNotaEntrada.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"

#include <memory>

#include <cstdlib>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/User.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Anexos.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Contrato.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Documentos_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Frete.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Invoice.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Pedidos.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"
#include "tests/support/fakes/FakeServer.h"

using namespace vs::ui;
using vs::test::EsperaLegendas;
using vs::test::NotaEntradaEditorTest;

namespace {

// Adds nothing to the shared fixture; it gives these tests their suite name and is the base of the
// webhook fixture further down.
class EditorNotaEntrada : public NotaEntradaEditorTest {};

// ---------------------------------------------------------------- category

struct CasoCategoria {
    // One row per category: the flags say which tabs and controls it turns on, the texts which
    // party label, series and kind it puts in the header.
    int categoria;
    bool impostos, equipamento, invoices, documentos, origem, totais;
    const char* parte;
    const char* serie;
    const char* especie;
};

TEST_F(EditorNotaEntrada, CategorySwitchesTabsPartyModelAndSeries) {
    const CasoCategoria casos[] = {
        // cat  taxes  equip  inv    docs   origin totals party         series especie
        {1, true, false, false, false, false, true, "Fornecedor", "001", "NFe"},
        {3, false, false, false, false, false, false, "Fornecedor", "A", "NF"},
        {4, true, true, true, true, true, true, "Fornecedor", "A", "NF"},
        {2, false, false, false, false, false, true, "Cliente", "001", "NFe"},
    };
    for (const CasoCategoria& c : casos) {
        SCOPED_TRACE("categoria " + std::to_string(c.categoria));
        // Each row opens a new invoice, so no state of the previous category can satisfy the
        // checks.
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
            EXPECT_TRUE(d.DBEdit28->Enabled());
            EXPECT_TRUE(d.DBEdit28->Focused());
            user::Fill(d.DBEdit28, std::to_string(c.categoria));
            // The category is applied when its field loses the focus, so the checks below need
            // this move.
            user::Focus(d.dbDataEmissao);
            EXPECT_EQ(d.TabSheetImpostos->TabVisible(), c.impostos);
            EXPECT_EQ(d.TabSheetEquipamento->TabVisible(), c.equipamento);
            EXPECT_EQ(d.TabInvoice->TabVisible(), c.invoices);
            EXPECT_EQ(d.tsDocumentosRelacionados->TabVisible(), c.documentos);
            EXPECT_EQ(d.dbNFOrigem->Visible(), c.origem);
            EXPECT_EQ(d.lblNFOrigem->Visible(), c.origem);
            EXPECT_EQ(d.DBEdit7->Enabled(), c.totais);
            // The colour follows the enabled state: a locked total is painted like the form
            // instead of like an input.
            EXPECT_EQ(d.DBEdit10->Color(), c.totais ? clWindow : clMenu);
            EXPECT_EQ(d.b_add_vencimento->Enabled(), c.totais);
            EXPECT_EQ(d.Label1->Caption(), c.parte);
            // The same edit box serves both parties and is bound to another column by the
            // category. Wrapping one side in std::string compares the text and not two char
            // pointers.
            EXPECT_EQ(d.DBEdit1->DataField(), c.parte == std::string("Cliente") ? "CODIGO_CLIENTE" : "CODIGO_FORNECEDOR");
            EXPECT_EQ(Q_Nota_Entrada->FieldByName("SERIE")->AsString(), c.serie);
            EXPECT_EQ(Q_Nota_Entrada->FieldByName("ESPECIE")->AsString(), c.especie);
            EXPECT_EQ(Q_Nota_Entrada->FieldByName("ORIGEM")->AsString(), "M");
            EXPECT_TRUE(d.DBEdit4->Enabled());
            user::Click(d.B_Sair);
        });
        // Answering no discards the typed invoice, so nothing is stored between the rows.
        ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        f->NovoRegistro(Q_Nota_Entrada);
    }
}

TEST_F(EditorNotaEntrada, CategoryThatIssuesTheInvoiceNumbersItFromTheCompanysSeries) {
    // Outbound invoices and own-issued entries share the series.
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 1}, {"CODIGO_EMPRESA", 1}, {"NOTA_SAIDA", 41}, {"ESPECIE", "NFD"}, {"SERIE", "3"}});
    // The highest number in series 3 is this entry's 57, against 41 among the outbound invoices,
    // so the next one must be 58. Counting the outbound table alone would give 42.
    NotaGravada({{"NOTA_ENTRADA", 57}, {"ESPECIE", "NFD"}, {"SERIE", "3"}, {"ORIGEM", "D"}});
    // The category table above runs category 2 without setting this flag and gets origin M and
    // series 001. With it the company issues the invoice itself, and the number, series and origin
    // are filled in.
    utilizaNfe = 1;
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        user::Fill(d.DBEdit28, "2");
        // Applying the category can disable the number field, so the focus goes to the emission
        // date when that has already happened. The cast gives both branches of the conditional one
        // pointer type.
        user::Focus(d.DBEdit4->Enabled() ? static_cast<TWinControl*>(d.DBEdit4) : d.dbDataEmissao);
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("NOTA_ENTRADA")->AsInteger(), 58);
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("ORIGEM")->AsString(), "D");
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("SERIE")->AsString(), "3");
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("ESPECIE")->AsString(), "NFe");
        // These fields are now filled by the system and locked, so the user cannot move the
        // invoice out of the numbered series.
        for (TDBEdit* e : {d.DBEdit2, d.DBEdit3, d.DBEdit4, d.DBEdit25, d.DBEdit30}) EXPECT_FALSE(e->Enabled()) << e->Name();
        // Applying the category again keeps the number it was given.
        d.DBEdit28Exit(&d);
        // A second pass that numbered again would leave a gap in the series, going from 58 to 59.
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("NOTA_ENTRADA")->AsInteger(), 58);
        user::Click(d.B_Sair);
    });
    ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    f->NovoRegistro(Q_Nota_Entrada);
}

TEST_F(EditorNotaEntrada, CategoryOfFixedAssetCreditZeroesTheTotals) {
    double k = NotaGravada({{"TOTAL_PRODUTOS", 500.0}, {"VALOR_TOTAL", 500.0}, {"DESCONTOS", 10.0}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // The category of a stored invoice is locked; it changes in code (an import, the list).
        EXPECT_FALSE(d.DBEdit28->Enabled());
        // Setting the field does not run the exit logic by itself, so the handler is called by
        // hand right after.
        Q_Nota_Entrada->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsInteger(3);
        d.DBEdit28Exit(&d);
        // All three start above zero (500, 10 and 500), so a zero here can only come from the
        // category change.
        for (const char* c : {"TOTAL_PRODUTOS", "DESCONTOS", "VALOR_TOTAL"})
            EXPECT_EQ(Q_Nota_Entrada->FieldByName(c)->AsFloat(), 0) << c;
        EXPECT_FALSE(d.DBEdit8->Enabled());
        EXPECT_FALSE(d.b_exclui_vencimento->Enabled());
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    // Read from the table, not from the editor, to show that the zeroes were saved and not just
    // displayed.
    EXPECT_EQ(Coluna(k, "VALOR_TOTAL").AsFloat(), 0);
    EXPECT_EQ(Coluna(k, "SEQUENCIAL_CATEGORIA_ENTRADA").AsInteger(), 3);
}

TEST_F(EditorNotaEntrada, ReturnCategoryEmptiesTheSupplierAndBackEmptiesTheCustomer) {
    NotaGravada({{"CODIGO_FORNECEDOR", 100}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // Category 2 has a customer as its party, so the supplier stored with the invoice no
        // longer applies and must be emptied. An invoice with both codes would have two parties.
        Q_Nota_Entrada->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsInteger(2);
        d.DBEdit28Exit(&d);
        EXPECT_TRUE(Q_Nota_Entrada->FieldByName("CODIGO_FORNECEDOR")->IsNull());
        EXPECT_EQ(d.Label1->Caption(), "Cliente");
        // A customer is set so that the way back to category 1 has something to empty.
        Q_Nota_Entrada->FieldByName("CODIGO_CLIENTE")->SetAsInteger(500);
        Q_Nota_Entrada->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsInteger(1);
        d.DBEdit28Exit(&d);
        EXPECT_TRUE(Q_Nota_Entrada->FieldByName("CODIGO_CLIENTE")->IsNull());
        EXPECT_EQ(d.Label1->Caption(), "Fornecedor");
        user::Click(d.B_Sair);
    });
    ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    f->AlteraRegistro(Q_Nota_Entrada);
}

TEST_F(EditorNotaEntrada, CategoryWithUserPermissionIsNamedOnlyForItsUsers) {
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        user::Fill(d.DBEdit28, "6");
        user::Focus(d.dbDataEmissao);
        // Without a permission row the code typed is kept but its name stays empty; no message is
        // scripted for this step.
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("NOME_CATEGORIA")->AsString(), "");
        erp.Insert("KODRU_MAT.CATEGORIA_ENTRADA_USUARIO", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 6}, {"USUARIO", erp.User()}});
        // The same code is typed and left again because the permission is read on the exit; the
        // row inserted meanwhile has no effect until then.
        user::Fill(d.DBEdit28, "6");
        user::Focus(d.dbDataEmissao);
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("NOME_CATEGORIA")->AsString(), "Restrita");
        user::Click(d.B_Sair);
    });
    ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    f->NovoRegistro(Q_Nota_Entrada);
}

// ---------------------------------------------------------------- save

TEST_F(EditorNotaEntrada, NewInvoiceIsTypedAndSaved) {
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        user::Fill(d.DBEdit28, "1");
        // The supplier is found by its CNPJ alone; code, name and state are filled from its
        // record.
        user::Fill(d.DBEdtCNPJPessoa, "98.765.432/0001-10");
        // Filling the next field takes the focus off the CNPJ and so triggers the search that the
        // checks below rely on.
        user::Fill(d.DBEdit4, "4321");
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("CODIGO_FORNECEDOR")->AsInteger(), 101);
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("RAZAO_SOCIAL_FORNECEDOR")->AsString(), "Sal Fluminense");
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("UF_CLIENTE_FORNECEDOR")->AsString(), "RJ");
        // The value is typed with a decimal comma, as the user does.
        user::Fill(d.DBEdit7, "1500,50");
        user::Fill(d.DBEdit6, "120");
        user::Fill(d.DBEdit8, "20,5");
        user::Focus(d.DBEdit10);
        // Goods 1500.50 plus freight 120 less discount 20.50 make 1600.
        EXPECT_DOUBLE_EQ(Q_Nota_Entrada->FieldByName("VALOR_TOTAL")->AsFloat(), 1600);
        user::Click(d.B_Grava);
    });
    f->NovoRegistro(Q_Nota_Entrada);
    // A transaction still open here would hide an incomplete save, because the query below could
    // see rows that were not committed.
    EXPECT_FALSE(db->InTransaction());
    auto linhas = erp.Rows("SELECT CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, VALOR_TOTAL, ORIGEM FROM KODRU_MAT.NOTA_ENTRADA");
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0][0].AsInteger(), 101);
    EXPECT_EQ(linhas[0][1].AsInteger(), 4321);
    EXPECT_EQ(linhas[0][2].AsString(), "001");
    EXPECT_DOUBLE_EQ(linhas[0][3].AsFloat(), 1600);
    EXPECT_EQ(linhas[0][4].AsString(), "M");
}

TEST_F(EditorNotaEntrada, FailedSaveRollsBackAndKeepsTheInvoiceInEdit) {
    double k = NotaGravada();
    // A refusal inside the transaction after the header was applied: nothing of it stays.
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        user::Fill(d.DBEdit7, "1999");
        user::Focus(d.dbDataEmissao);
        // OnCommit is called inside the transaction, after the header has been applied, so
        // throwing here stands for a refusal by the database at the latest moment.
        d.OnCommit = [](bool) { throw Exception("ORA-20001: recusado"); };
        user::Click(d.B_Grava);
        EXPECT_TRUE(d.Visible());
        // The dataset must still be in edit with the typed value. Had the save already marked the
        // record as applied, a second click would have nothing left to write.
        EXPECT_EQ(Q_Nota_Entrada->State(), dsEdit);
        EXPECT_EQ(d.DBEdit7->Text(), "1999");
        EXPECT_FALSE(db->InTransaction());
        // The table still shows the stored 1000 while the screen shows 1999: the rollback undid
        // the database and left the typing alone.
        EXPECT_DOUBLE_EQ(Coluna(k, "TOTAL_PRODUTOS").AsFloat(), 1000);
        EXPECT_DOUBLE_EQ(Coluna(k, "VALOR_TOTAL").AsFloat(), 1000);
        // The audit log is written along with the save, so a rolled-back save must leave no row in
        // it.
        EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.LOG_KODRU").AsInteger(), 0);
        // The next try succeeds with what was typed.
        d.OnCommit = [](bool) {};
        user::Click(d.B_Grava);
    });
    ui.ExpectMessage("ORA-20001: recusado").Containing();
    f->AlteraRegistro(Q_Nota_Entrada);
    // The total was recomputed from the goods value typed before the failure, which shows that the
    // second try saved the same edits.
    EXPECT_DOUBLE_EQ(Coluna(k, "VALOR_TOTAL").AsFloat(), 1999);
}

TEST_F(EditorNotaEntrada, TotalKeepsItsValueWhenItCannotBeComputed) {
    NotaGravada({{"TOTAL_PRODUTOS", 100.0}, {"VALOR_TOTAL", 100.0}});
    // The validation refuses a negative total. With goods of 100 and a discount of 300 the
    // computed value would be -200.
    Q_Nota_Entrada->FieldByName("VALOR_TOTAL")->OnValidate = [](TField* campo) {
        if (campo->Value().AsFloat() < 0) throw Exception("Valor total negativo!");
    };
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        user::Fill(d.DBEdit8, "300");
        user::Focus(d.dbDataEmissao);
        // The exception leaves the previous total in place instead of a half-computed or empty
        // one, and the dialog stays usable.
        EXPECT_DOUBLE_EQ(Q_Nota_Entrada->FieldByName("VALOR_TOTAL")->AsFloat(), 100);
        user::Click(d.B_Sair);
    });
    ui.ExpectMessage("Valor total negativo!");
    ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    f->AlteraRegistro(Q_Nota_Entrada);
}

TEST_F(EditorNotaEntrada, TotalFollowsTheValueFields) {
    NotaGravada({{"TOTAL_PRODUTOS", 0.0}, {"VALOR_TOTAL", 0.0}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // Without a goods total the discount does not recompute; freight always does.
        user::Fill(d.DBEdit8, "10");
        user::Focus(d.dbDataEmissao);
        EXPECT_DOUBLE_EQ(Q_Nota_Entrada->FieldByName("VALOR_TOTAL")->AsFloat(), 0);
        // While the invoice has a discount in its header, the one per item is not released;
        // emptying it further down releases it.
        EXPECT_FALSE(d.DescontoItemLiberado);
        user::Fill(d.DBEdit6, "50");
        user::Focus(d.dbDataEmissao);
        // Goods 0 plus freight 50 less the discount of 10 typed before: the discount counts as
        // soon as something triggers the computation.
        EXPECT_DOUBLE_EQ(Q_Nota_Entrada->FieldByName("VALOR_TOTAL")->AsFloat(), 40);
        user::Fill(d.DBEdit7, "200");
        user::Fill(d.DBEdit27, "15");
        user::Fill(d.DBEdit26, "5");
        user::Fill(d.DBEdit29, "30");
        user::Focus(d.dbDataEmissao);
        // 200 of goods, 50 of freight and the three values 15, 5 and 30 make 300; less the
        // discount of 10, 290.
        EXPECT_DOUBLE_EQ(Q_Nota_Entrada->FieldByName("VALOR_TOTAL")->AsFloat(), 290);
        user::Fill(d.DBEdit8, "0");
        user::Focus(d.dbDataEmissao);
        // A discount of zero counts as none, so the flag turns on.
        EXPECT_TRUE(d.DescontoItemLiberado);
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

TEST_F(EditorNotaEntrada, NumberChangeWritesOneAuditRowAfterTheSave) {
    erp.SetConfig({{"ATIVA_LOG_AUDITORIA", 0}});
    AuditoriaLiberada = true;
    double k = NotaGravada();
    // First a save without changes, as a control: auditing is on, yet an unchanged number must
    // write nothing.
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) { user::Click(d.B_Grava); });
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.LOG_KODRU").AsInteger(), 0);
    // The list is put back on the invoice before the second opening, since AlteraRegistro edits
    // the row the query stands on.
    Q_Nota_Entrada->Locate("SEQUENCIAL_NOTA_ENTRADA", Variant(k));
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // The number of a stored invoice is locked on screen; the header's rules may renumber it.
        EXPECT_FALSE(d.DBEdit4->Enabled());
        Q_Nota_Entrada->FieldByName("NOTA_ENTRADA")->SetAsInteger(1240);
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    auto logs = erp.Rows("SELECT * FROM KODRU.LOG_KODRU");
    ASSERT_EQ(logs.size(), 1u);
    std::string texto;
    // The columns are joined into one text so that the check does not depend on which of them
    // holds the description.
    for (const Variant& v : logs[0]) texto += VarToStr(v) + "|";
    // 1234 is the number NotaGravada gives when none is passed; the row has to carry both the old
    // and the new one.
    EXPECT_NE(texto.find("Numero Antigo da Nota: 1234 - Numero Novo da Nota: 1240"), std::string::npos) << texto;
    AuditoriaLiberada = false;
}

TEST_F(EditorNotaEntrada, InvoiceWithDivergencesAsksBeforeLeavingAndBlocksNew) {
    NotaGravada({{"SITUACAO", "D"}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        EXPECT_TRUE(d.b_conferir_nota->Enabled());
        EXPECT_EQ(d.b_conferir_nota->Caption(), "&Fechar Nota");
        user::Click(d.B_Sair);
        // The first question is answered no, so the dialog must stay open with the record still in
        // edit.
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(Q_Nota_Entrada->State(), dsEdit);
        // A new invoice cannot follow one with divergences.
        user::Click(d.B_Novo);
        // The button has no effect: the editor still holds the invoice with divergences, not an
        // empty new one.
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("SITUACAO")->AsString(), "D");
        user::Click(d.B_Sair);
    });
    // The same question comes twice, once per click on exit. The first answer keeps the dialog
    // open and the second closes it.
    ui.ExpectMessage("Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?").Answer(mrNo);
    ui.ExpectMessage("Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?").Answer(mrYes);
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA").AsInteger(), 1);
}

TEST_F(EditorNotaEntrada, ClosedInvoiceOpensReadOnlyWithItsReopenAndProtocol) {
    NotaGravada({{"SITUACAO", "F"}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // The one button closes or reopens according to the status, so its caption is what tells
        // the user which of the two a click will do.
        EXPECT_EQ(d.b_conferir_nota->Caption(), "&Reabrir Nota");
        EXPECT_TRUE(d.b_conferir_nota->Enabled());
        EXPECT_TRUE(d.btnProtocolo->Enabled());
        EXPECT_TRUE(d.Protocolo1->Enabled());
        // The fields are read-only rather than disabled.
        EXPECT_TRUE(d.DBEdit1->ReadOnly());
        EXPECT_TRUE(d.DBEdit7->ReadOnly());
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// A group box, tab or query of a class of its own, or put on the editor after it was built.
class TGrupoProprio : public TGroupBox {
public:
    using TGroupBox::TGroupBox;
};
// Inheriting the constructors lets Create build these like their base. They exist to be a
// different dynamic type, which a walk comparing exact class names would pass over.
class TAbaPropria : public TTabSheet {
public:
    using TTabSheet::TTabSheet;
};
class TConsultaPropria : public TQuery {
public:
    using TQuery::TQuery;
};

// The show enables every group box and tab of the header, the close closes every query the
// editor holds: those of a derived class and those put on it after construction alike, and
// only what the editor owns.
TEST_F(EditorNotaEntrada, ShowAndCloseReachEveryGroupTabAndQueryTheEditorHolds) {
    NotaGravada();
    // Builds an open query under the given owner. With a null owner no component holds it, so the
    // editor cannot reach it and the caller has to free it.
    auto aberta = [](TComponent* dono) {
        auto* q = Create<TConsultaPropria>(dono);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText("SELECT 1 FROM DUAL");
        q->Open();
        return q;
    };
    // Two rounds on the same editor: the second adds new components after a show and a close, so a
    // list of components gathered once would miss them.
    for (int mostra = 0; mostra < 2; ++mostra) {
        SCOPED_TRACE(mostra);
        Create<TGroupBox>(f)->Free();  // one freed before the show is not walked
        // The three kinds the show has to enable, two of them through derived classes, and a panel
        // as the counterexample.
        TWinControl* controles[] = {Create<TGroupBox>(f), Create<TGrupoProprio>(f), Create<TAbaPropria>(f), Create<TPanel>(f)};
        for (TWinControl* c : controles) c->SetEnabled(false);
        TQuery* propria = aberta(f);
        // A plain TQuery beside the derived one, so that neither type is closed at the expense of
        // the other.
        TQuery* simples = Create<TQuery>(f);
        simples->DatabaseName = "Data_Base";
        simples->SQL.SetText("SELECT 2 FROM DUAL");
        simples->Open();
        // This query has no owner to free it, so the smart pointer does so at the end of the
        // round.
        std::unique_ptr<TQuery, TComponentFree> alheia(aberta(nullptr));
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
            EXPECT_TRUE(controles[0]->Enabled());
            EXPECT_TRUE(controles[1]->Enabled());
            EXPECT_TRUE(controles[2]->Enabled());
            EXPECT_FALSE(controles[3]->Enabled());  // a panel is left as it is
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Nota_Entrada);
        EXPECT_FALSE(propria->Active());
        EXPECT_FALSE(simples->Active());
        // Closing it would mean that the editor reaches queries it does not own.
        EXPECT_TRUE(alheia->Active());
    }
}

// Each show reads the company's settings and the system's settings as they are then, and the
// category's exit after the show reads them again.
TEST_F(EditorNotaEntrada, EachShowAndEachLaterCategoryExitReadTheSettingsAsTheyAre) {
    NotaGravada();
    erp.Insert("KODRU_GER.GRUPO_WORKFLOW", {{"ID_GRUPO_WORKFLOW", 1}, {"ID_TABELA_BASE", 1}, {"ATIVO", 0}});
    // Neighbouring rows differ in the series and in at least one of the two switches, so a value
    // kept from the previous show fails in the next row.
    const struct {
        const char* serie;
        int contabil, workflow;
    } mostras[] = {{"7", 1, 1}, {"8", 0, 1}, {"9", 1, 0}};
    for (const auto& m : mostras) {
        SCOPED_TRACE(m.serie);
        erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET SERIE_MATERIA_PRIMA = :S WHERE CODIGO_EMPRESA = 1", {{"S", Variant(m.serie)}});
        erp.SetConfig({{"UTILIZA_OBJETO_CUSTO_ENTRADA", m.contabil}});
        erp.Exec("UPDATE KODRU_GER.GRUPO_WORKFLOW SET ATIVO = :A", {{"A", Variant(m.workflow)}});
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
            EXPECT_EQ(d.Q_Parametros->FieldByName("SERIE_MATERIA_PRIMA")->AsString(), m.serie);
            EXPECT_EQ(d.tbsContabil->TabVisible(), m.contabil == 1);
            EXPECT_EQ(d.utiliza_workflow, m.workflow);
            // All three settings change while the dialog is open, with the switches inverted, so
            // the checks after the exit cannot pass on what the show read.
            erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET SERIE_MATERIA_PRIMA = 'X' WHERE CODIGO_EMPRESA = 1");
            erp.SetConfig({{"UTILIZA_OBJETO_CUSTO_ENTRADA", 1 - m.contabil}});
            erp.Exec("UPDATE KODRU_GER.GRUPO_WORKFLOW SET ATIVO = :A", {{"A", Variant(1 - m.workflow)}});
            // The handler is called directly because the category of a stored invoice is locked on
            // screen.
            d.DBEdit28Exit(d.DBEdit28);
            EXPECT_EQ(d.Q_Parametros->FieldByName("SERIE_MATERIA_PRIMA")->AsString(), "X");
            // The inverse of the check above: the tab now follows the stored 1 - contabil.
            EXPECT_EQ(d.tbsContabil->TabVisible(), m.contabil == 0);
            EXPECT_EQ(d.utiliza_workflow, 1 - m.workflow);
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Nota_Entrada);
    }
}

// The show keeps the company's automatic-reimbursement setting ("N" without a row or value)
// and lists the other taxes by the company's country: outside Brazil an ICMS line is one of them.
TEST_F(EditorNotaEntrada, TheShowReadsTheCompanysReimbursementSettingAndCountry) {
    // The key is kept because the tax line below hangs from this invoice.
    const double nota = NotaGravada();
    // This one tax line stays the same in all four cases, so the count of other taxes changes with
    // the country alone.
    erp.Insert("KODRU_MAT.TRIBUTACAO_ENTRADA", {{"SEQUENCIAL_TRIBUTACAO_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", nota},
                                                 {"CODIGO_TIPO_IMPOSTO", 1}, {"CODIGO_TIPO_TRIBUTACAO", 1}, {"ORIGEM", "A"}});
    erp.Insert("KODRU_FIS.PAIS", {{"ID_PAIS", 2}, {"CODIGO_PAIS", 586}, {"NOME", "Paraguai"}});
    // The first two cases run with country 1 and hide the tax line, the last two with country 2
    // and list it. The settings "S" and "N" are both tried with country 2, so the count is seen
    // not to depend on them.
    const struct {
        const char* ressarcimento;  // nullptr: no row of settings; "": a row without the value
        int idPais;
        const char* esperado;
        int outrosImpostos;
    } casos[] = {{nullptr, 1, "N", 0}, {"", 1, "N", 0}, {"S", 2, "S", 1}, {"N", 2, "N", 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ressarcimento ? c.ressarcimento : "sem linha");
        // The table is emptied first so that a case without a row does not find the one left by
        // another.
        erp.Exec("DELETE FROM KODRU_MAT.PARAMETRO_MATERIAIS");
        if (c.ressarcimento)
            erp.Insert("KODRU_MAT.PARAMETRO_MATERIAIS",
                       {{"CODIGO_EMPRESA", 1}, {"RESSARCIMENTO_AUTOMATICO", *c.ressarcimento ? Variant(c.ressarcimento) : Variant()}});
        erp.Exec("UPDATE KODRU_FIS.EMPRESA SET ID_PAIS = :P WHERE CODIGO_EMPRESA = 1", {{"P", Variant(c.idPais)}});
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
            EXPECT_EQ(d.V_Ressarcimento_Automatico, c.esperado);
            EXPECT_EQ(d.Q_Outra_Tributacao->RecordCount(), c.outrosImpostos);
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Nota_Entrada);
    }
}

// The weights the items give the invoice show under the totals and are not typed there.
TEST_F(EditorNotaEntrada, TheBottomPanelShowsTheInvoicesWeightsReadOnly) {
    NotaGravada({{"PESO_BRUTO", 1250}, {"PESO_LIQUIDO", 1200}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // The panel is looked up by name and cast, so a missing one and one of another class both
        // give a null pointer and stop at the ASSERT.
        auto* painel = dynamic_cast<TPanel*>(d.FindComponent("PnlPeso"));
        ASSERT_NE(painel, nullptr);
        EXPECT_EQ(painel->Parent(), d.pnBottom);
        // The fields must show the stored numbers as they are; both differ, so swapped bindings
        // would be noticed.
        EXPECT_EQ(d.DBEditPesoBruto->Text(), "1250");
        EXPECT_EQ(d.DBEditPesoLiquido->Text(), "1200");
        EXPECT_TRUE(d.DBEditPesoBruto->ReadOnly());
        EXPECT_TRUE(d.DBEditPesoLiquido->ReadOnly());
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// ---------------------------------------------------------------- header fields

TEST_F(EditorNotaEntrada, PartyRules) {
    // The invoice starts without a supplier, the state in which the placeholders are due.
    NotaGravada({{"CODIGO_FORNECEDOR", Variant::Null()}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        EXPECT_TRUE(d.edtCodTransparente->Visible());
        // The placeholders are the empty fields' own hints, not two more boxes beside them.
        EXPECT_EQ(d.DBEdit1->TextHint(), "Código");
        EXPECT_EQ(d.DBEdtCNPJPessoa->TextHint(), "CNPJ");
        // The control has no parent and so takes no place on screen; its Visible property serves
        // as the state of the placeholders.
        EXPECT_EQ(d.edtCodTransparente->Parent(), nullptr);
        EXPECT_EQ(d.FindComponent("lbledtCodTransparente"), nullptr);
        // By code.
        user::Fill(d.DBEdit1, "100");
        user::Focus(d.dbDataEmissao);
        // Choosing by code fills in the CNPJ, the reverse of the search tried with the new
        // invoice.
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("CGC_FORNECEDOR")->AsString(), "12.345.678/0001-90");
        EXPECT_FALSE(d.edtCodTransparente->Visible());
        EXPECT_EQ(d.DBEdit1->TextHint(), "");
        EXPECT_EQ(d.DBEdtCNPJPessoa->TextHint(), "");
        // A CNPJ typed over a chosen supplier changes nothing until the code is emptied.
        user::Fill(d.DBEdtCNPJPessoa, "98.765.432/0001-10");
        user::Focus(d.dbDataEmissao);
        // The supplier found by code wins over the CNPJ typed later; 101 here would mean that the
        // typing had replaced it.
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("CODIGO_FORNECEDOR")->AsInteger(), 100);
        user::Fill(d.DBEdit1, "");
        user::Focus(d.dbDataEmissao);
        // Emptying the code takes the supplier's other data with it, so no CNPJ is left behind
        // without its owner.
        EXPECT_TRUE(Q_Nota_Entrada->FieldByName("CGC_FORNECEDOR")->IsNull());
        // Both left empty: the placeholders come back once the focus has left the field.
        EXPECT_EQ(d.DBEdit1->TextHint(), "Código");
        EXPECT_EQ(d.DBEdtCNPJPessoa->TextHint(), "CNPJ");
        // A CNPJ with quotes is only a value: nothing matches, the supplier stays empty.
        user::Fill(d.DBEdtCNPJPessoa, "1' OR '1'='1");
        user::Focus(d.dbDataEmissao);
        EXPECT_TRUE(Q_Nota_Entrada->FieldByName("CODIGO_FORNECEDOR")->IsNull());
        // An inactive supplier is refused and the field keeps the focus.
        user::Fill(d.DBEdit1, "102");
        user::Focus(d.dbDataEmissao);
        // The focus returns to the code after the refusal, so the user can type another one
        // straight away.
        EXPECT_TRUE(d.DBEdit1->Focused());
        EXPECT_TRUE(Q_Nota_Entrada->FieldByName("CODIGO_FORNECEDOR")->IsNull());
        user::Fill(d.DBEdit1, "101");
        user::Focus(d.dbDataEmissao);
        // After the refusal an active supplier is still accepted and its state is read anew.
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("UF_CLIENTE_FORNECEDOR")->AsString(), "RJ");
        user::Click(d.B_Grava);
    });
    ui.ExpectMessage("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ").Type(mtError);
    f->AlteraRegistro(Q_Nota_Entrada);
}

// The state is the counterpart's, and the message is the one expected for that pair; a null
// message means that the exit must pass in silence.
struct CasoCfop {
    const char* cfop;
    const char* ufParte;
    const char* mensagem;  // nullptr: accepted
};

TEST_F(EditorNotaEntrada, CfopMustMatchTheCounterpartsState) {
    // One operation of each kind: DE for inside the state, FE for outside it and EI for abroad.
    // The pairs below try them against SP, RJ and EX.
    erp.Insert("KODRU_MAT.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", "1102"}, {"NOME", "Compra p/ comercialização"}, {"OPERACAO", "E"}, {"TIPO_NATUREZA", "DE"}});
    erp.Insert("KODRU_MAT.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", "2102"}, {"NOME", "Compra fora do estado"}, {"OPERACAO", "E"}, {"TIPO_NATUREZA", "FE"}});
    erp.Insert("KODRU_MAT.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", "3102"}, {"NOME", "Compra do exterior"}, {"OPERACAO", "E"}, {"TIPO_NATUREZA", "EI"}});
    // The counterpart's state sets the kind required, and the message names that kind instead of
    // the one typed: 2102 with SP is refused for not being inside the state, and 1102 with RJ for
    // not being outside it.
    const CasoCfop casos[] = {
        {"1102", "SP", nullptr},
        {"2102", "RJ", nullptr},
        {"3102", "EX", nullptr},
        {"2102", "SP", "Não pode utilizar esta CFOP, pois não é de Dentro do Estado!"},
        {"1102", "EX", "Não pode utilizar esta CFOP, pois não é Exportação/Importação !"},
        {"1102", "RJ", "Não pode utilizar esta CFOP, pois não é Fora do Estado!"},
        {"9999", "SP", "CFOP inexistente !"},
    };
    NotaGravada();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // Edit1 sits on the taxes tab, which has to be the page on show before the field can take
        // the focus.
        user::SelectPage(d.PageControl1, d.TabSheetImpostos);
        for (const CasoCfop& c : casos) {
            SCOPED_TRACE(std::string(c.cfop) + " " + c.ufParte);
            // The state is set on the record itself, so the cases need no supplier for each state.
            Q_Nota_Entrada->FieldByName("UF_CLIENTE_FORNECEDOR")->SetAsString(c.ufParte);
            // A refused case leaves the flag on, so it is cleared before the next one.
            d.encontrouDivergencia = false;
            if (c.mensagem) ui.ExpectMessage(c.mensagem).Type(mtError);
            d.Edit1->SetText(c.cfop);
            user::Focus(d.Edit1);
            user::Focus(d.dbDataEmissao);
            EXPECT_EQ(d.encontrouDivergencia, c.mensagem != nullptr);
            // A refused code keeps the focus in the field, while an accepted one lets it go to the
            // emission date.
            EXPECT_EQ(d.Edit1->Focused(), c.mensagem != nullptr);
            if (!c.mensagem) {
                EXPECT_FALSE(d.Label32->Caption().empty());
            }
        }
        Q_Nota_Entrada->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

TEST_F(EditorNotaEntrada, DocumentModelSwitchesTransportAndEnergyTabs) {
    erp.Insert("KODRU_FIS.MODELO_DOCUMENTO_EFD", {{"ID_MODELO_DOCUMENTO_EFD", 4}, {"CODIGO", "06"}, {"DESCRICAO", "Energia elétrica"}});
    // The company's defaults are 1 for the connection and 2 for the voltage group. The invoice
    // will bring its own 3 for the latter, so the two sources can be told apart.
    erp.Insert("KODRU_MAT.PARAMETRO_MATERIAIS", {{"CODIGO_EMPRESA", 1}, {"CODIGO_TIPO_LIGACAO", 1}, {"CODIGO_GRUPO_TENSAO", 2}});
    // The invoice begins as a transport document with a freight type, so that the change of model
    // has something to clear.
    NotaGravada({{"SEQUENCIAL_CATEGORIA_ENTRADA", 5}, {"ID_MODELO_DOCUMENTO_EFD", 3}, {"TIPO_FRETE", "1"}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        EXPECT_TRUE(d.tbsTransporte->TabVisible());
        EXPECT_FALSE(d.tbsEnergia->TabVisible());
        EXPECT_TRUE(d.pnlPageControl2->Visible());
        // A CT-e becomes an NF-e: no transport tab, the freight data go.
        user::Fill(d.DBEdtModeloDocumento, "55");
        user::Focus(d.dbDataEmissao);
        EXPECT_FALSE(d.tbsTransporte->TabVisible());
        EXPECT_TRUE(Q_Nota_Entrada->FieldByName("TIPO_FRETE")->IsNull());
        // The user types the model's code, 55, and the record keeps its identifier, 1.
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("ID_MODELO_DOCUMENTO_EFD")->AsInteger(), 1);
        EXPECT_FALSE(d.pnlPageControl2->Visible());
        // Energy: the company's defaults fill what the invoice lacks (other models zero both).
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("CODIGO_GRUPO_TENSAO")->AsInteger(), 0);
        // A value above zero counts as already filled in and has to survive the company's
        // defaults.
        Q_Nota_Entrada->FieldByName("CODIGO_GRUPO_TENSAO")->SetAsInteger(3);
        user::Fill(d.DBEdtModeloDocumento, "06");
        user::Focus(d.dbDataEmissao);
        EXPECT_TRUE(d.tbsEnergia->TabVisible());
        // The connection was zeroed by the previous model, which counts as missing, so the default
        // 1 comes in; the voltage group next to it keeps 3 instead of taking 2.
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("CODIGO_TIPO_LIGACAO")->AsInteger(), 1);
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("CODIGO_GRUPO_TENSAO")->AsInteger(), 3);
        EXPECT_TRUE(d.pnlPageControl2->Visible());
        // An unknown model is refused and emptied.
        user::Fill(d.DBEdtModeloDocumento, "99");
        user::Focus(d.dbDataEmissao);
        // The refusal empties the identifier and holds the focus, so an unknown code cannot stay
        // on the record.
        EXPECT_TRUE(d.DBEdtModeloDocumento->Focused());
        EXPECT_TRUE(Q_Nota_Entrada->FieldByName("ID_MODELO_DOCUMENTO_EFD")->IsNull());
        Q_Nota_Entrada->Cancel();
        user::Click(d.B_Sair);
    });
    ui.ExpectMessage("Modelo do Documento inválido ou não cadastrado!").Type(mtWarning);
    f->AlteraRegistro(Q_Nota_Entrada);
}

TEST_F(EditorNotaEntrada, SeriesTakesTheModelsFormat) {
    NotaGravada();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        user::Fill(d.DBEdit3, "7");
        user::Focus(d.dbDataEmissao);
        // The series is padded with zeros to three digits for this document model: 7 becomes 007.
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("SERIE")->AsString(), "007");
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// ---------------------------------------------------------------- webhook

TEST_F(EditorNotaEntrada, OperationOfAnotherOpeningIsNotPostedAgain) {
    // The counter is static so that the replacement lambda can reach it without a capture; it is
    // set to zero below because a static keeps its value if the test runs again.
    static int postagens = 0;
    postagens = 0;
    // The connector is kept so that it can be put back at the end; the pointer is shared with the
    // tests that follow.
    TPostReclassificacao conector = PostReclassificacao;
    PostReclassificacao = [](const std::string&, const std::string&, const std::string&, const std::string&) -> std::string {
        ++postagens;
        return "OK";
    };
    // The integration is fully configured, so the absence of a post cannot be put down to missing
    // settings.
    erp.Insert("KODRU_MAT.INTEGRACAO_API", {{"ID_INTEGRACAO_API", 1}, {"NOME", "VelmorraWebhooks"}, {"URL", "http://127.0.0.1:9"}});
    erp.Insert("KODRU_MAT.INTEGRACAO_RECURSO", {{"ID_INTEGRACAO_RECURSO", 1}, {"ID_INTEGRACAO_API", 1}, {"NOME_RECURSO", "Reclassificacao"}});
    NotaGravada();
    // A close left its operation behind in the editor; the next opening is another invoice's.
    f->Tipo_Operacao = "I";
    // Both values are set before the dialog opens; with them in place a save would post under the
    // identity of the invoice now shown.
    f->EnviaWebHooks = "S";
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // The show has already cleared them by the time the lambda runs, before the save reads
        // them.
        EXPECT_EQ(d.Tipo_Operacao, "");
        EXPECT_EQ(d.EnviaWebHooks, "N");
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_EQ(postagens, 0);
    PostReclassificacao = conector;
}

// A closed invoice with a composite item, the webhook resource configured.
class WebhookNotaEntrada : public EditorNotaEntrada {
protected:
    void SetUp() override {
        EditorNotaEntrada::SetUp();
        // Taken before the pointer is replaced. TearDown restores it, and one test puts it back
        // earlier to exercise the real connector.
        conector = PostReclassificacao;
        postagens.clear();
        resposta = "OK";
        // The replacement writes down its four arguments as one text and returns whatever the test
        // has set in resposta; "OK" is the answer that lets the save go on.
        PostReclassificacao = [](const std::string& id, const std::string& op, const std::string& tipo, const std::string& json) {
            postagens.push_back(id + "|" + op + "|" + tipo + "|" + json);
            return resposta;
        };
        erp.Insert("KODRU_MAT.INTEGRACAO_API", {{"ID_INTEGRACAO_API", 1}, {"NOME", "VelmorraWebhooks"}, {"URL", "http://127.0.0.1:9"}});
        erp.Insert("KODRU_MAT.INTEGRACAO_RECURSO", {{"ID_INTEGRACAO_RECURSO", 1}, {"ID_INTEGRACAO_API", 1}, {"NOME_RECURSO", "Reclassificacao"}});
        nota = NotaGravada({{"SITUACAO", "F"}});
        erp.Insert("KODRU_FIS.TIPO_ITEM_EFD", {{"ID_TIPO_ITEM_EFD", 1}, {"CODIGO", "04"}});
        // 7 is the item on the invoice and 8 its component. Both need a material and a product
        // record.
        for (int m : {7, 8}) {
            erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", m}, {"DESCRICAO", "Material"}, {"ID_TIPO_ITEM_EFD", 1}});
            erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", m}, {"CODIGO_PRODUTO", m}, {"CODIGO_MATERIAL", m}});
        }
        erp.Insert("KODRU_MAT.CONTA_CORRENTE_ESTOQUE", {{"SEQUENCIAL_MATERIAL", 70}, {"CODIGO_MATERIAL", 8}});
        // The item and, below it, its composite row: without the latter the invoice has nothing to
        // reclassify and no post is made.
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", nota}, {"CODIGO_MATERIAL", 7}});
        erp.Insert("KODRU_MAT.ITEM_ENTRADA_COMPOSTO", {{"SEQUENCIAL_ITEM_ENTRADA_COMPOSTO", 1}, {"SEQUENCIAL_NOTA_ENTRADA", nota},
                                                       {"SEQUENCIAL_ITEM_ENTRADA", 1}, {"CODIGO_MATERIAL", 8}, {"SEQUENCIAL_ESTOQUE", 70}});
        // The list was read before these rows were complete, so it is reopened and put on the
        // invoice again.
        Q_Nota_Entrada->Close();
        Q_Nota_Entrada->Open();
        Q_Nota_Entrada->Locate("SEQUENCIAL_NOTA_ENTRADA", Variant(nota));
    }
    void TearDown() override {
        PostReclassificacao = conector;
        EditorNotaEntrada::TearDown();
    }
    // What the close of the closing road leaves for the save.
    static void Fechou(TF_Nota_Entrada_Detalhe_Novo& d) {
        // The operation and the flag go together: the save posts when the flag is "S" and takes
        // the operation from the other. Setting them here spares the tests the whole closing
        // process.
        d.Tipo_Operacao = "I";
        d.EnviaWebHooks = "S";
    }
    // Static because the lambda that takes the connector's place captures nothing; SetUp clears
    // the list and sets the answer for each test.
    static inline std::vector<std::string> postagens;
    static inline std::string resposta;
    TPostReclassificacao conector = nullptr;
    double nota = 0;
};

TEST_F(WebhookNotaEntrada, SaveAfterAClosePostsTheReclassificationOnce) {
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        Fechou(d);
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    ASSERT_EQ(postagens.size(), 1u);
    // The text is the invoice, the operation, the kind and the last argument, in the order of the
    // connector's parameters.
    EXPECT_EQ(postagens[0], FloatToStr(nota) + "|I|NF|N");
    // The flag goes back to "N" once the post is accepted, so saving again does not send the same
    // reclassification.
    EXPECT_EQ(f->EnviaWebHooks, "N");
}

// The import's close, with no editor, posts the reclassification of the invoice it closes inside
// the status's save: a refused post leaves the stored status as it was, and once accepted it is
// posted once.
TEST_F(WebhookNotaEntrada, TheImportsClosePostsTheReclassification) {
    // The fixture stores the invoice as closed, so it is returned to open for the function to have
    // something to close.
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET SITUACAO = 'A' WHERE SEQUENCIAL_NOTA_ENTRADA = :K", {{"K", Variant(nota)}});
    // The item's total equals the invoice's 1000, so the close finds no difference between the
    // two.
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET QUANTIDADE_UND = 1, VALOR_TOTAL = 1000 WHERE SEQUENCIAL_ITEM_ENTRADA = 1");
    TPedidoFechamento p;
    p.Nota = nota;
    p.Importacao = true;
    resposta = "Estoque bloqueado para reclassificação";
    // The refusal comes out as an exception because there is no editor to show it; the caller
    // learns of it this way.
    EXPECT_THROW(FechaNotaEntrada(p), Exception);
    EXPECT_EQ(Coluna(nota, "SITUACAO").AsString(), "A");
    // The failed close must end its own transaction, or the next call would start inside it.
    EXPECT_FALSE(db->InTransaction());
    resposta = "OK";
    // The refused attempt was recorded as well, so it is dropped to count the posts of the
    // accepted one alone.
    postagens.clear();
    EXPECT_EQ(FechaNotaEntrada(p).Situacao, "F");
    EXPECT_EQ(Coluna(nota, "SITUACAO").AsString(), "F");
    ASSERT_EQ(postagens.size(), 1u);
    EXPECT_EQ(postagens[0], FloatToStr(nota) + "|I|NF|N");
}

TEST_F(WebhookNotaEntrada, RefusedPostRollsTheSaveBack) {
    resposta = "Estoque bloqueado para reclassificação";
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        Fechou(d);
        // a column the list's update object writes
        Q_Nota_Entrada->FieldByName("SERIE_COMPLEMENTO")->SetAsString("R");
        // The column changed just above shows whether the header's update went back along with the
        // refused post.
        user::Click(d.B_Grava);
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(Q_Nota_Entrada->State(), dsEdit);
        // The flag stays on after the refusal, so another save would try the post again instead of
        // skipping it.
        EXPECT_EQ(d.EnviaWebHooks, "S");
        EXPECT_FALSE(db->InTransaction());
        // Read from the table: the header had been applied before the post, and the rollback took
        // it out.
        EXPECT_TRUE(Coluna(nota, "SERIE_COMPLEMENTO").IsNullOrEmpty());
        Q_Nota_Entrada->Cancel();
        user::Click(d.B_Sair);
    });
    ui.ExpectMessage("Erro ao comunicar com o WebHooks Estoque bloqueado para reclassificação").Containing();
    ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    f->AlteraRegistro(Q_Nota_Entrada);
    // The refusal is not followed by an automatic second attempt.
    EXPECT_EQ(postagens.size(), 1u);
}

// The webhook connector itself inside the editor's save: the API's answer decides the save.
// A refusal rolls the close back and leaves the invoice unsaved in the editor; either way the
// call's log stays.
TEST_F(WebhookNotaEntrada, TheWebhooksAnswerDecidesTheSaveItIsPostedFrom) {
    // A local HTTP server plays the API, so the connector's own request and its reading of the
    // answer are under test here, unlike in the tests with the replaced pointer.
    vs::fakes::FakeServer api;
    std::string corpo;
    // The handler holds corpo by reference, so each case changes the answer by assigning the
    // variable.
    api.On("POST", "/webhooks/reclassificacao",
           [&](const vs::fakes::Request&) { return vs::fakes::Reply{200, corpo, "application/json"}; });
    api.Start();
    // Replaces the address stored by SetUp with the one the server took when it started, which is
    // why Start comes first.
    erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_API SET URL = :u", {{"u", Variant(api.BaseUrl())}});
    erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_RECURSO SET STORED_PROCEDURE = 'webhooks/reclassificacao'");
    // the reception of the invoice holds the component 8 of its composite item 7
    erp.Insert("KODRU_VEN.COMPOSICAO", {{"SEQUENCIAL_PRODUTO", 7}, {"SEQUENCIAL_PRODUTO_COMPONENTE", 8}, {"QUANTIDADE", 2}});
    erp.Insert("KODRU_VEN.RECEPCAO_PRODUTO",
               {{"ID_RECEPCAO_PRODUTO", 5}, {"ID_ENTIDADE", 10}, {"NUMERO_NOTA_ENTRADA", 1234}, {"SERIE", "001"}});
    erp.Insert("KODRU_VEN.ITEM_RECEPCAO_PRODUTO", {{"ID_ITEM_RECEPCAO_PRODUTO", 1}, {"ID_RECEPCAO_PRODUTO", 5},
                                                   {"SEQUENCIAL_PRODUTO", 8}, {"CODIGO_ALMOXARIFADO", 3},
                                                   {"QUANTIDADE", 2}, {"PESO", 12.5}});
    // SetUp put the recording lambda in place; this brings back the real connector before any
    // save.
    PostReclassificacao = conector;
    setenv("VS_ROLE_PASSWORD", erp.RolePassword().c_str(), 1);
    db->Params.SetValues("SERVER NAME", erp.ServerName());
    db->Params.SetValues("USER NAME", erp.User());
    db->Params.SetValues("PASSWORD", erp.Password());
    db->Params.SetValues("DEFAULT COMPANY", "1");
    // Connections opened through TDatabase now go to the test engine, using the parameters set
    // above. A log that outlives the rollback cannot be written in the transaction being rolled
    // back.
    TDatabase::SetConnectFactory([](const std::string& s, const std::string& u, const std::string& p) {
        return vs::erpdb::Engine::Instance().Connect(s, u, p);
    });
    // Both answers arrive with HTTP status 200, so the status inside the JSON body is what
    // decides. The refused case runs first and must leave the column empty for the accepted one.
    struct Caso {
        const char* nome;
        const char* resposta;
        const char* serie;  // what the save changes
        bool gravada;
        std::vector<std::string> log;
    } casos[] = {
        {"refused", R"({"status":"ERRO","message":"Estoque bloqueado"})", "R", false,
         {"Integração Concluida", "Integração Pendente (Cliente)"}},
        {"accepted", R"({"status":"OK","mensagem":"recebido"})", "A", true, {"Integração Concluida"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        corpo = c.resposta;
        api.ClearRequests();
        // The log survives the rollback on purpose, so the rows of the previous case have to be
        // removed by hand.
        erp.Exec("DELETE FROM KODRU_MAT.INTEGRACAO_LOG");
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
            Fechou(d);
            Q_Nota_Entrada->FieldByName("SERIE_COMPLEMENTO")->SetAsString(c.serie);
            user::Click(d.B_Grava);
            EXPECT_FALSE(db->InTransaction());
            // An accepted save closes the dialog, so the checks after this point belong to the
            // refusal.
            if (c.gravada) return;
            EXPECT_TRUE(d.Visible());
            EXPECT_EQ(Q_Nota_Entrada->State(), dsEdit);
            EXPECT_EQ(d.EnviaWebHooks, "S");
            EXPECT_TRUE(Coluna(nota, "SERIE_COMPLEMENTO").IsNullOrEmpty());
            Q_Nota_Entrada->Cancel();
            user::Click(d.B_Sair);
        });
        if (!c.gravada) {
            ui.ExpectMessage("Erro ao comunicar com o WebHooks Estoque bloqueado").Containing();
            ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        }
        f->AlteraRegistro(Q_Nota_Entrada);
        // Verified inside the loop, so an expected message that did not come is reported under its
        // own case.
        ui.Verify();
        EXPECT_EQ(api.RequestCount(), 1u);
        // After a refusal the column is still empty; after an accepted answer it holds the value
        // typed in that case.
        EXPECT_EQ(VarToStr(Coluna(nota, "SERIE_COMPLEMENTO")), c.gravada ? c.serie : "");
        std::vector<std::string> log;
        // Ordered by identifier, since the expected list states the order in which the entries
        // were written.
        for (const auto& r : erp.Rows("SELECT SITUACAO FROM KODRU_MAT.INTEGRACAO_LOG ORDER BY ID_INTEGRACAO_LOG"))
            log.push_back(VarToStr(r[0]));
        EXPECT_EQ(log, c.log);
    }
    // The factory and the environment variable belong to the whole process, so both are withdrawn
    // for the tests that follow.
    TDatabase::SetConnectFactory(nullptr);
    unsetenv("VS_ROLE_PASSWORD");
}

TEST_F(WebhookNotaEntrada, NothingIsPostedWithoutCompositeItemsOrForAnotherOperation) {
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        Fechou(d);
        // The flag is on but the operation is not the one that reclassifies, so the method has to
        // return without posting.
        d.Tipo_Operacao = "N";
        d.EnviaReclassificacaoWebHooks(false);
        // Sets the flag and operation again, so that the next call is stopped by its deletion
        // argument and not by the "N" above.
        Fechou(d);
        d.EnviaReclassificacaoWebHooks(true);  // a deletion
        // With the composite rows gone the invoice has no reclassification to send.
        erp.Exec("DELETE FROM KODRU_MAT.ITEM_ENTRADA_COMPOSTO");
        d.EnviaReclassificacaoWebHooks(false);
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_TRUE(postagens.empty());
}

// ---------------------------------------------------------------- services

TEST_F(EditorNotaEntrada, RoundingAndStateCodes) {
    // Both values are exact in binary, so they are true ties: 0.125 goes down to 0.12 and 0.375 up
    // to 0.38, each to the even digit. Rounding halves up would give 0.13 for the first.
    EXPECT_DOUBLE_EQ(ArredondaValor(2, 0.125), 0.12);
    EXPECT_DOUBLE_EQ(ArredondaValor(2, 0.375), 0.38);
    EXPECT_EQ(CodigoOrgaoSefazUF("RJ"), "33");
    // An unknown state gives an empty text and no exception, and the same holds for an unknown
    // code in the other direction.
    EXPECT_EQ(CodigoOrgaoSefazUF("XX"), "");
    EXPECT_EQ(UFCodigoOrgaoSefaz(35), "SP");
    EXPECT_EQ(UFCodigoOrgaoSefaz(99), "");
}

TEST_F(EditorNotaEntrada, EachInputOfTheHeaderAndItsTabsIsCaptionedBesideIt) {
    // The editor is inspected as built, without being shown, so these captions do not depend on an
    // invoice or a category.
    EsperaLegendas(*f, {{f->DBEdtCNPJPessoa, "CNPJ"},
                        {f->DBEdit28, "Categoria"},
                        {f->DBEdit4, "Documento"},
                        {f->DBEdit2, "Espécie"},
                        {f->DBEdit3, "Série"},
                        {f->dbDataEmissao, "Data Emissão"},
                        {f->DBEdtModeloDocumento, "Modelo Documento"},
                        {f->edtContrato, "Contrato"},
                        {f->edtParcela, "Parcela"},
                        {f->edtDataVencimento, "Vencimento"},
                        {f->cmbTipoLigacao, "Tipo Ligação"},
                        {f->cmbGrupoTensao, "Grupo Tensão"},
                        {f->cbCampoPesq, "Campo"},
                        {f->edtPesq, "Conteúdo"},
                        {f->Edit1, "Natureza Operação"},
                        {f->Edit2, "Tabela Rateio"},
                        {f->dbcomboTipo, "Tipo Documento"},
                        {f->Abas->Contrato->DBE_ComissaoEntidade, "Fechamento Comissão Compra"},
                        {f->Abas->Contrato->DBContaCorrente, "Fechamento Comissão Venda"}});
    // the dialogs of its tabs, as their actions open them; the direct-writing one is built with
    // the editor
    ASSERT_NE(F_Nota_Entrada_Detalhe_Documentos_Novo, nullptr);
    // The call builds the dialog and fills in the global pointer that the next line compares with
    // it.
    auto* a = f->Abas->Anexos->Dialogo();
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Anexos_Novo, a);
    EsperaLegendas(*a, {{a->edtArquivo, "Arquivo"}, {a->edtDescricao, "Descrição"}});
    auto* o = f->Abas->Pedidos->Dialogo();
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Ordem_Novo, o);
    EsperaLegendas(*o, {{o->DBEdit1, "Ordem Compra"}});
    auto* d = F_Nota_Entrada_Detalhe_Documentos_Novo;
    EsperaLegendas(*d, {{d->edtCNPJ, "CNPJ"},
                        {d->edtNumeroEntrada, "Número"},
                        {d->edtSerieEntrada, "Série"},
                        {d->edtEspecieEntrada, "Espécie"},
                        {d->edtRomaneio, "Romaneio"},
                        {d->edtNumeroSaida, "Número"},
                        {d->edtSerieSaida, "Série"},
                        {d->edtEspecieSaida, "Espécie"}});
    auto* r = f->Abas->Frete->Dialogo();
    EXPECT_EQ(F_Nota_Entrada_Frete_Novo, r);
    EsperaLegendas(*r, {{r->DBEdit1, "Fornecedor"}, {r->DBEdit2, "Nota Entrada"}});
    auto* h = f->Abas->Invoice->DialogoHistorico();
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo, h);
    EsperaLegendas(*h, {{h->DBEdit4, "Bem"}, {h->DBMemo1, "Observação"}});
}

// Opening an invoice builds none of the tabs' line dialogs; an action builds its own once, and the
// editor's destruction frees it.
TEST_F(EditorNotaEntrada, TheTabsLineDialogsAreBuiltByTheirActionsNotByTheEditor) {
    NotaGravada();
    // The dialog is opened and closed without any action on its tabs, which is the case that must
    // build nothing.
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) { user::Click(d.B_Sair); });
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Anexos_Novo, nullptr);
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Ordem_Novo, nullptr);
    EXPECT_EQ(F_Nota_Entrada_Frete_Novo, nullptr);
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo, nullptr);
    auto* frete = f->Abas->Frete->Dialogo();
    // A second call returns the dialog already built, so an action repeated does not pile up
    // copies.
    EXPECT_EQ(f->Abas->Frete->Dialogo(), frete);
    // Being owned by the editor is what ties the dialog's life to it.
    EXPECT_EQ(frete->Owner(), f);
    f->Free();
    // The pointer is emptied because the object is gone.
    f = nullptr;
    // The global pointer must be null once the dialog is destroyed; otherwise it would still name
    // freed memory.
    EXPECT_EQ(F_Nota_Entrada_Frete_Novo, nullptr);
}

// ---------------------------------------------------------------- tabs read when shown

// The attachments and the export invoices of a tab left hidden by the show are those of the
// invoice the editor shows when the tab is shown: of the second invoice after the first one's
// were listed, and a row stored while the tab was still hidden among them.
TEST_F(EditorNotaEntrada, AHiddenTabListsTheShownInvoicesRowsWhenItIsShown) {
    struct Caso {
        const char* nome;
        int categoria, modelo;
        // The tab and the query are pointers to members, so one loop can serve both tabs and
        // resolve them on the editor it is given.
        TTabSheet* TF_Nota_Entrada_Detalhe_Novo::*aba;
        TQuery* TF_Nota_Entrada_Detalhe_Novo::*consulta;
        const char* coluna;
        std::function<void(int id, double nota, const std::string& texto)> grava;
    };
    // The row writer for export invoices reads this variable by reference when it is called, not
    // when the table is built.
    double primeira = 0;
    const Caso casos[] = {
        {"invoices", 4, 2, &TF_Nota_Entrada_Detalhe_Novo::TabInvoice, &TF_Nota_Entrada_Detalhe_Novo::Q_NotaEntradaInvoice, "NUMERO_INVOICE",
         [&](int id, double nota, const std::string& texto) {
             erp.Insert("KODRU_VEN.INVOICE", {{"ID_INVOICE", id}, {"NUMERO_INVOICE", texto}});
             // The expenses of each invoice make its total: the close asks nothing.
             erp.Insert("KODRU_MAT.NOTA_ENTRADA_INVOICE", {{"ID_NOTA_ENTRADA_INVOICE", id}, {"SEQUENCIAL_NOTA_ENTRADA", nota},
                                                           {"ID_INVOICE", id}, {"VALOR", nota == primeira ? 1000.0 : 500.0}});
         }},
        {"anexos", 1, 1, &TF_Nota_Entrada_Detalhe_Novo::tabAnexos, &TF_Nota_Entrada_Detalhe_Novo::Q_NotaEntradaAnexos, "DESCRICAO",
         [&](int id, double nota, const std::string& texto) {
             erp.Insert("KODRU_MAT.NOTA_ENTRADA_ANEXOS", {{"ID_NOTA_ENTRADA_ANEXOS", id}, {"SEQUENCIAL_NOTA_ENTRADA", nota},
                                                          {"DESCRICAO", texto}, {"NOME_ARQUIVO", texto + ".pdf"}});
         }},
    };
    // Counts on through both cases, so no identifier is used twice in either table.
    int id = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // (the model's own series and kind: the show changes nothing of the header)
        const vs::test::Row cabecalho{{"SEQUENCIAL_CATEGORIA_ENTRADA", c.categoria}, {"ID_MODELO_DOCUMENTO_EFD", c.modelo},
                                 {"SERIE", c.modelo == 2 ? "A" : "001"}, {"ESPECIE", c.modelo == 2 ? "NF" : "NFE"}};
        const double a = NotaGravada(cabecalho);
        const double b = NotaGravada(cabecalho);
        // Assigned before the first row is written, because the value of an export invoice depends
        // on it: the first invoice gets one of 1000, the second two of 500, and both add up to
        // 1000.
        primeira = a;
        c.grava(++id, a, "701");
        c.grava(++id, b, "702");
        auto listados = [&](TF_Nota_Entrada_Detalhe_Novo& d) {
            std::vector<std::string> r;
            TQuery* q = d.*c.consulta;
            // A query not yet opened yields an empty list, which then fails against the expected
            // rows instead of raising an error here.
            if (!q->Active()) return r;
            for (q->First(); !q->Eof(); q->Next()) r.push_back(q->FieldByName(c.coluna)->AsString());
            return r;
        };
        // The second invoice expects 702 and 703 without 701, so rows kept from the first opening
        // would show up, and a missing 703 would mean that the list was read before the tab was
        // shown.
        for (auto [nota, esperados] : {std::pair{a, std::vector<std::string>{"701"}}, std::pair{b, std::vector<std::string>{"702", "703"}}}) {
            SCOPED_TRACE(nota == a ? "primeira" : "segunda");
            Q_Nota_Entrada->Locate("SEQUENCIAL_NOTA_ENTRADA", Variant(nota));
            ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
                // The tab itself is available although its page is not the one on show; a tab
                // hidden by the category could not be selected below.
                ASSERT_TRUE((d.*c.aba)->TabVisible());
                // Stored by another session while the tab is hidden.
                if (nota == b) c.grava(++id, nota, "703");
                // Selecting the page is what makes the editor read the rows, so 703, stored just
                // before, has to be among them.
                user::SelectPage(d.PageControl1, d.*c.aba);
                EXPECT_EQ(listados(d), esperados);
                user::Click(d.B_Sair);
            });
            f->AlteraRegistro(Q_Nota_Entrada);
        }
    }
}

}  // namespace
