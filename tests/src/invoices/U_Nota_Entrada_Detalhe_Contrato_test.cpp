// Header links of the invoice editor: the expense contract offered only with a pending value,
// the parcel loaded from its title, the due date checked against the entry date, the payables
// buttons of a contract invoice; the purchase-commission closing and the sales-commission
// settlement checked against the invoice's supplier.

#include "src/invoices/U_Nota_Entrada_Detalhe_Contrato.h"

#include "src/core/C_PesquisaGlobal5.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"

using namespace vs::ui;

namespace vs::test {
namespace {

// Drives the invoice editor through its modal dialogs: a test records an invoice, queues a handler
// for the editor, then calls AlteraRegistro, which opens the editor and runs that handler.
// Searches opened inside the editor are answered by Escolhe in the same way, so it has to be
// called before the click that opens the search. SetUp supplies one category per link under test
// and two contracts of supplier 100, of which just one still has a parcel free.
class ContratoNotaEntrada : public NotaEntradaEditorTest {
protected:
    // The base SetUp comes first because the contracts below refer to supplier 100, which is not
    // inserted here. The search form is a global, so it has to exist before a test clicks a search
    // button.
    void SetUp() override {
        NotaEntradaEditorTest::SetUp();
        F_PesquisaGlobal5 = Create<TF_PesquisaGlobal5>(Application);
        Categoria(11, "Despesa de contrato", {{"CONTRATO_DESPESA", 1}, {"ID_MODELO_DOCUMENTO_EFD", 2}});
        Categoria(12, "Comissão de compra", {{"VALIDA_COMISSAO_COMPRA", 1}, {"ID_MODELO_DOCUMENTO_EFD", 2}});
        Categoria(13, "Comissão de venda", {{"VALIDA_COMISSAO", 1}, {"ID_MODELO_DOCUMENTO_EFD", 2}});
        erp.Insert("KODRU_FIN.CONTRATO", {{"ID_CONTRATO", 40}, {"CODIGO_FORNECEDOR", 100}, {"DESCRICAO", "Vigilância"}});
        erp.Insert("KODRU_FIN.CONTRATO", {{"ID_CONTRATO", 41}, {"CODIGO_FORNECEDOR", 100}, {"DESCRICAO", "Limpeza"}});
        // Titles 401 and 403 share the number P1, so a parcel is told apart by its
        // SEQUENCIAL_TITULO_PAGAR and not by its number. Title 402 falls due on 10 March, before
        // the entry date, and still counts among the three parcels offered.
        Titulo(401, 40, "P1", 100, EncodeDate(2024, 3, 20));
        Titulo(403, 40, "P1", 70, EncodeDate(2024, 3, 25));
        Titulo(402, 40, "P2", 50, EncodeDate(2024, 3, 10));
        Titulo(411, 41, "L1", 80, EncodeDate(2024, 3, 20));
        // Another invoice holds the only open parcel of contract 41.
        NotaGravada({{"NOTA_ENTRADA", 9}, {"SEQUENCIAL_TITULO_PAGAR", 411}});
    }
    void Titulo(int id, int contrato, const std::string& numero, double valor, TDateTime vencimento) {
        erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", id}, {"ID_CONTRATO", contrato}, {"NUMERO_TITULO", numero},
                                              {"VALOR", valor}, {"DATA_VENCIMENTO", Variant(vencimento)}});
    }
    // The lambda captures by value because it runs later, from the click that opens the search,
    // when the arguments of Escolhe are gone. The row count is checked as well as the choice, so a
    // row offered by mistake fails the test even when the wanted one is present. If the value is
    // missing, ASSERT_TRUE leaves the lambda before OK can pick another row.
    void Escolhe(const Variant& valor, int oferecidos, const std::string& coluna) {
        ui.ExpectModal<TF_PesquisaGlobal5>([valor, oferecidos, coluna](TF_PesquisaGlobal5& p) {
            EXPECT_EQ(p.Query->RecordCount(), oferecidos);
            ASSERT_TRUE(p.Query->Locate(coluna, valor));
            user::Click(p.B_OK);
        });
    }
};

TEST_F(ContratoNotaEntrada, AContractWithAPendingValueAndItsParcelAreChosenAndTheDueDateChecked) {
    NotaGravada({{"SEQUENCIAL_CATEGORIA_ENTRADA", 11}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        auto* c = d.Abas->Contrato;
        TDataSet* cab = d.Cabecalho();
        EXPECT_TRUE(d.grbContratoDespesas->Visible());
        // One contract is offered although the supplier has two: title 411, the single title of
        // contract 41, is already held by invoice 9.
        Escolhe(Variant(40), 1, "Contrato");
        user::Click(d.btnContrato);
        EXPECT_EQ(cab->FieldByName("ID_CONTRATO")->AsInteger(), 40);
        Escolhe(Variant(401), 3, "Sequencial");
        user::Click(d.btnParcela);
        // Choosing the parcel copies more than its key: title 401 also brings its due date of 20
        // March and its value of 100, shown with a decimal comma.
        EXPECT_EQ(cab->FieldByName("SEQUENCIAL_TITULO_PAGAR")->AsInteger(), 401);
        EXPECT_EQ(cab->FieldByName("VENCIMENTO_PARCELA")->AsDateTime(), EncodeDate(2024, 3, 20));
        EXPECT_EQ(c->txtValor->Caption(), "100,00");
        // Due on the entry day is accepted, the day before is not.
        cab->FieldByName("VENCIMENTO_PARCELA")->SetValue(Variant(EncodeDate(2024, 3, 14)));
        // The exit handler is called directly so that the exception of the refused case can be
        // caught below. The entry date is 14 March, and equality passes: 14 March returns
        // normally, 13 March raises.
        c->edtDataVencimentoExit(d.edtDataVencimento);
        cab->FieldByName("VENCIMENTO_PARCELA")->SetValue(Variant(EncodeDate(2024, 3, 13)));
        ui.ExpectMessage("Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da parcela do título do contrato!")
            .Type(mtError);
        EXPECT_THROW(c->edtDataVencimentoExit(d.edtDataVencimento), EAbort);
        // Without titles every due-date button of a contract invoice is off.
        user::SelectPage(d.PageControl1, d.TabSheetCusto);
        EXPECT_FALSE(d.b_add_vencimento->Enabled());
        EXPECT_FALSE(d.b_modifica_vencimento->Enabled());
        EXPECT_FALSE(d.b_exclui_vencimento->Enabled());
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// The invoice has customer 500 in place of a supplier. No search handler is queued, because the
// click has to stop at the warning without opening the contract search.
TEST_F(ContratoNotaEntrada, AContractSearchNeedsASupplier) {
    NotaGravada({{"SEQUENCIAL_CATEGORIA_ENTRADA", 11}, {"CODIGO_FORNECEDOR", Variant::Null()}, {"CODIGO_CLIENTE", 500}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        ui.ExpectMessage("É necessário informar o fornecedor!").Type(mtWarning);
        user::Click(d.btnContrato);
        ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

TEST_F(ContratoNotaEntrada, CommissionClosingsAreCheckedAgainstTheInvoiceSupplier) {
    // The two start settings differ in precision: purchase closings start on a date, sales
    // settlements at noon of that date. The time part is what separates settlement 71, created at
    // 08:00 the same day, from a valid one.
    erp.SetConfig({{"INI_FECHAMENTO_COMISSAO_COMPRA", Variant(EncodeDate(2024, 1, 1))},
                   {"INICIO_FECHAMENTO_COMISSAO", Variant(EncodeDateTime(2024, 1, 1, 12, 0, 0, 0))}});
    erp.Insert("KODRU_FIN.ESPECIE_COMISSAO", {{"SEQUENCIAL_ESPECIE_COMISSAO", 1}, {"GERAR_TITULO", 0}});
    // Every closing is created on 1 February, after the start of 1 January, so just the entity and
    // TIPO decide which one the search offers.
    auto fechamento = [&](int id, int entidade, const std::string& tipo) {
        erp.Insert("KODRU_VEN.CONTA_CORRENTE_ENTIDADE", {{"ID_CONTA_CORRENTE_ENTIDADE", id}, {"ID_ENTIDADE", entidade},
                                                         {"SEQUENCIAL_ESPECIE_COMISSAO", 1}, {"TIPO", tipo}, {"ORIGEM", "E"},
                                                         {"DATA_CRIACAO", Variant(EncodeDate(2024, 2, 1))}, {"VALOR", 10.0}});
    };
    fechamento(61, 10, "CG");  // supplier 100's entity
    fechamento(62, 11, "CG");  // supplier 101's
    fechamento(63, 10, "FG");  // freight, not commission
    // The representative's entity is 11, the one of supplier 101, which is why the second invoice
    // below is recorded for that supplier.
    erp.Insert("KODRU_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", 5}, {"NOME_FANTASIA", "Rep"}, {"ID_ENTIDADE", 11}});
    // Created on the start day, before the start time: not a valid settlement for the check.
    erp.Insert("KODRU_FIN.CONTA_CORRENTE_AGENTE", {{"ID_CONTA_CORRENTE_AGENTE", 71}, {"CODIGO_REPRESENTANTE", 5}, {"VALOR", 5.0},
                                                   {"DATA_CRIACAO", Variant(EncodeDateTime(2024, 1, 1, 8, 0, 0, 0))},
                                                   {"ID_HISTORICO_CALCULO_COMISSAO", 1}});
    erp.Insert("KODRU_FIN.CONTA_CORRENTE_AGENTE", {{"ID_CONTA_CORRENTE_AGENTE", 72}, {"CODIGO_REPRESENTANTE", 5}, {"VALOR", 5.0},
                                                   {"DATA_CRIACAO", Variant(EncodeDate(2024, 2, 1))}, {"ID_HISTORICO_CALCULO_COMISSAO", 1}});
    NotaGravada({{"SEQUENCIAL_CATEGORIA_ENTRADA", 12}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        auto* c = d.Abas->Contrato;
        TDataSet* cab = d.Cabecalho();
        // Of the three closings 61 alone is offered: 62 belongs to another entity and 63 has the
        // freight type.
        Escolhe(Variant(61), 1, "Código Fechamento Comissão");
        user::Click(c->b_comissaoentidade);
        EXPECT_EQ(cab->FieldByName("ID_CONTA_CORRENTE_ENTIDADE")->AsInteger(), 61);
        // A typed number bypasses the filter of the search, so leaving the field has to compare
        // the entities again: 62 belongs to entity 11, the invoice's supplier to entity 10, and
        // the field is emptied after the warning.
        user::Fill(c->DBE_ComissaoEntidade, "62");
        ui.ExpectMessage("Fornecedor informado na nota diferente da entidade informada no fechamento da comissão!").Type(mtWarning);
        c->DBE_ComissaoEntidadeExit(c->DBE_ComissaoEntidade);
        EXPECT_TRUE(cab->FieldByName("ID_CONTA_CORRENTE_ENTIDADE")->IsNull());
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    NotaGravada({{"SEQUENCIAL_CATEGORIA_ENTRADA", 13}, {"NOTA_ENTRADA", 4444}, {"CODIGO_FORNECEDOR", 101}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        auto* c = d.Abas->Contrato;
        user::Fill(c->DBContaCorrente, "71");
        ui.ExpectMessage("Comissão de Fechamento inválida ou não foi fechada a comissão!").Type(mtWarning);
        // Here the check runs by moving the focus away, not by calling a handler. Settlement 71 is
        // rejected and its field cleared, then 72 passes the same route and stays.
        user::Focus(d.DBEdit6);
        EXPECT_TRUE(d.Cabecalho()->FieldByName("ID_CONTA_CORRENTE_AGENTE")->IsNull());
        user::Fill(c->DBContaCorrente, "72");
        user::Focus(d.DBEdit6);
        EXPECT_EQ(d.Cabecalho()->FieldByName("ID_CONTA_CORRENTE_AGENTE")->AsInteger(), 72);
        ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

}  // namespace
}  // namespace vs::test
