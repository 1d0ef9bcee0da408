// The print dialog: the parties it offers by billing method, its client check, the client CNPJ
// it completes, the property it writes on the invoice and what Cancel leaves.

#include <gtest/gtest.h>

#include "platform/ui/User.h"
#include "src/print_layouts/U_Nota_Entrada_Impressao.h"
#include "src/print_layouts/U_Rel_Nota_Entrada_Unica.h"
#include "tests/src/print_layouts/ImpressaoFixture.h"

using namespace impressao_test;
namespace user = vs::ui::user;

namespace {

// Drives the invoice print dialog as a user would and checks what reaches the invoice row and the
// module's shared choices. SetUp seeds one invoice without a client and opens the cached dataset
// the dialog edits; Mostra sets the billing method, shows the form and plays the given actions
// while it is modal. Results are then read from the table through Coluna, or from the free
// functions that keep the selected property and the counterpart kind after the form is gone. The
// last test builds the single-invoice report's dialog on the same dataset without showing it.
class Dialogo : public Impressao {
protected:
    void SetUp() override {
        Impressao::SetUp();
        Nota(TNota{});
        // Property 12 exists in two schemas with different texts, so the caption shows which table
        // the dialog looked it up in.
        erp.Insert("KODRU_COOP.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 12}, {"ID_ENTIDADE", 10}, {"ENDERECO", "ESTRADA DO GADO KM 5"}});
        erp.Insert("KODRU_PEC.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 12}, {"DESCRICAO", "FAZENDA SAO JOAO"}});
        // Nota stores client 7; clearing it lets a test see the dialog supply the client.
        erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET CODIGO_CLIENTE = NULL, SEQUENCIAL_TRANSPORTADORA = 3");
        // The list form's header dataset, as far as the dialog reads and writes it.
        nota.reset(new TQuery(nullptr));
        nota->DatabaseName = "Data_Base";
        // The literal supplier CNPJ equals the CGC of client 7, so a search by the supplier's CNPJ
        // finds that client.
        nota->SQL.SetText(
            "SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.CODIGO_CLIENTE, N.SEQUENCIAL_TRANSPORTADORA, N.ID_PROPRIEDADE_RURAL, "
            "C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.CGC CGC_CLIENTE, '11222333000181' CGC_FORNECEDOR "
            "FROM KODRU_MAT.NOTA_ENTRADA N LEFT JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
            "WHERE N.SEQUENCIAL_NOTA_ENTRADA = 1");
        upd.reset(new TUpdateSQL(nullptr));
        // The joined query needs its own update statement. The OLD_ parameter takes the key as it
        // was read, so the row is found even after edits.
        upd->ModifySQL.SetText(
            "UPDATE KODRU_MAT.NOTA_ENTRADA SET CODIGO_CLIENTE = :CODIGO_CLIENTE, ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL, "
            "SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA WHERE SEQUENCIAL_NOTA_ENTRADA = :OLD_SEQUENCIAL_NOTA_ENTRADA");
        nota->CachedUpdates = true;
        nota->SetUpdateObject(upd.get());
        nota->Open();
    }
    void TearDown() override {
        // The query points at the update object, so it is released first; both go before the base
        // class closes the connection.
        nota.reset();
        upd.reset();
        Impressao::TearDown();
    }
    // Shows the dialog; Acao plays the user; returns the dialog's modal result.
    TModalResult Mostra(const std::string& Metodo, std::function<void(TF_Nota_Entrada_Impressao&)> Acao) {
        // Set before the form is built, so the method is in place whether the form reads it on
        // creation or on showing.
        erp.SetConfig({{"CALCULO_FATURAMENTO", Metodo}});
        std::unique_ptr<TF_Nota_Entrada_Impressao, TComponentFree> f(new TF_Nota_Entrada_Impressao(nullptr, nota.get()));
        ui.ExpectModal<TF_Nota_Entrada_Impressao>(Acao);
        return f->ShowModal();
    }
    // Reads the table and not the dataset, so an edit still sitting in the update cache does not
    // count as written. The column name is joined into the text because a name cannot be a bind
    // parameter.
    Variant Coluna(const char* c) {
        return erp.Value(std::string("SELECT ") + c + " FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1");
    }
    std::unique_ptr<TQuery, TComponentFree> nota;
    std::unique_ptr<TUpdateSQL, TComponentFree> upd;
};

// No method offers the client alone, METHOD_A both parties and METHOD_C the property alone.
TEST_F(Dialogo, TheBillingMethodChoosesThePartiesOffered) {
    struct Caso {
        const char* metodo;
        bool cliente, propriedade;
    };
    for (const Caso& c : {Caso{"", true, false}, Caso{"METODO_A", true, true}, Caso{"METODO_C", false, true}}) {
        SCOPED_TRACE(c.metodo);
        Mostra(c.metodo, [&](TF_Nota_Entrada_Impressao& f) {
            EXPECT_EQ(f.DBEdit1->Visible(), c.cliente);
            EXPECT_EQ(f.Edit_Propriedade->Visible(), c.propriedade);
            EXPECT_EQ(f.Lb_Transportadora->Caption(), "TRANSPORTES RIO");
            // each caption names its field
            EXPECT_EQ(f.Label2->FocusControl(), f.DBEdit1);
            EXPECT_EQ(f.Label3->FocusControl(), f.DBEdit2);
            EXPECT_EQ(f.Label1->FocusControl(), f.Edit_Propriedade);
            user::Click(f.B_Cancela);
        });
        // Drops whatever the cancelled dialog left in the cache, so the next case starts from the
        // stored row.
        nota->CancelUpdates();
    }
}

TEST_F(Dialogo, AnUnregisteredClientKeepsTheDialogOpenOutsideMethodC) {
    TModalResult r = Mostra("", [this](TF_Nota_Entrada_Impressao& f) {
        user::Fill(f.DBEdit1, "99");
        // Registered before the click, since the message appears while the click is being handled.
        ui.ExpectMessage("Cliente não cadastrado !").Type(mtError);
        user::Click(f.B_OK);
        // mrNone keeps the modal loop running, which is why the same form can be corrected and
        // confirmed below.
        EXPECT_EQ(f.ModalResult(), mrNone);
        user::Fill(f.DBEdit1, "7");
        user::Click(f.B_OK);
    });
    EXPECT_EQ(r, mrOk);
    EXPECT_EQ(Coluna("CODIGO_CLIENTE").AsInteger(), 7);

    // The client's CNPJ came from the client whose CNPJ is the supplier's.
    EXPECT_EQ(nota->FieldByName("CGC_CLIENTE")->AsString(), "11222333000181");
}

TEST_F(Dialogo, MethodCAcceptsAnyClientAndWritesTheTypedProperty) {
    nota->Edit();
    // Client 99 does not exist; outside method C this value brings up the error message of the
    // previous test.
    nota->FieldByName("CODIGO_CLIENTE")->SetAsInteger(99);
    TModalResult r = Mostra("METODO_C", [](TF_Nota_Entrada_Impressao& f) {
        user::Fill(f.Edit_Propriedade, "12");
        // Leaving the property box comes before the caption check, so the lookup has had its
        // chance to run.
        user::Focus(f.DBEdit2);
        EXPECT_EQ(f.Lb_Propriedade->Caption(), "FAZENDA SAO JOAO");
        user::Click(f.B_OK);
    });
    EXPECT_EQ(r, mrOk);
    EXPECT_EQ(Coluna("ID_PROPRIEDADE_RURAL").AsInteger(), 12);
    EXPECT_EQ(PropriedadeSelecionadaNotaEntrada(), 12);

    // Emptying the property removes it from the invoice.
    r = Mostra("METODO_C", [](TF_Nota_Entrada_Impressao& f) {
        EXPECT_EQ(f.Edit_Propriedade->Text(), "12");
        user::Fill(f.Edit_Propriedade, "");
        user::Click(f.B_OK);
    });
    EXPECT_EQ(r, mrOk);
    EXPECT_TRUE(Coluna("ID_PROPRIEDADE_RURAL").IsNull());
}

TEST_F(Dialogo, MethodAShowsTheMembersPropertyAndCancelForgetsTheChoice) {
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET CODIGO_CLIENTE = 7, ID_PROPRIEDADE_RURAL = 12");
    // The row changed behind the open dataset, so it is read again before the dialog uses it.
    nota->Close();
    nota->Open();
    // Both shared values start out wrong on purpose: 5 and "" can only become 0 and "I" if the
    // dialog run changes them.
    DefinePropriedadeSelecionadaNotaEntrada(5);
    DefineTipoContraparteNotaEntrada("");
    TModalResult r = Mostra("METODO_A", [](TF_Nota_Entrada_Impressao& f) {
        EXPECT_EQ(f.Lb_Propriedade->Caption(), "ESTRADA DO GADO KM 5");
        user::Click(f.B_Cancela);
    });
    EXPECT_EQ(r, mrCancel);
    EXPECT_EQ(PropriedadeSelecionadaNotaEntrada(), 0);
    // the list form keeps the counterpart kind the dialog set: a client's invoice, then one without
    EXPECT_EQ(TipoContraparteNotaEntrada(), "I");
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET CODIGO_CLIENTE = NULL");
    nota->Close();
    nota->Open();
    Mostra("METODO_A", [](TF_Nota_Entrada_Impressao& f) { user::Click(f.B_Cancela); });
    EXPECT_EQ(TipoContraparteNotaEntrada(), "G");
}

// The single-invoice report's dialog names each of its boxes.
TEST_F(Dialogo, TheSingleInvoiceReportDialogCaptionsItsBoxes) {
    std::unique_ptr<TF_Rel_Nota_Entrada_Unica, TComponentFree> f(new TF_Rel_Nota_Entrada_Unica(nullptr, nota.get()));
    // Finds the label by the control it focuses, not by its text, because two boxes share the
    // caption Razão Social. A box without a label yields "", which fails the comparison.
    auto rotulo = [&](TControl* campo) {
        for (int i = 0; i < f->ComponentCount(); ++i)
            if (auto* l = dynamic_cast<TLabel*>(f->Components(i)); l && l->FocusControl() == campo) return l->Caption();
        return std::string();
    };
    const std::pair<const char*, TControl*> casos[] = {
        {"Número", f->NotaEntradaID},
        {"&Origem", f->EmpresaOrigemID},
        {"Razão Social", f->EmpresaOrigemRazaoSocial},
        {"&Destino", f->EmpresaDestinoID},
        {"Razão Social", f->EmpresaDestinoRazaoSocial},
    };
    for (auto [titulo, campo] : casos) EXPECT_EQ(rotulo(campo), titulo);
}

}  // namespace
