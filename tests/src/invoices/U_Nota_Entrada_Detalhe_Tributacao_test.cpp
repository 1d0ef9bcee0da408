// Tax lines and other taxes of the invoice editor: the regeneration replaces only the automatic
// lines (manual and imported ones stay), a manual line typed in the line editor, and a
// withholding typed as another tax, stored as a manual line so that the next regeneration keeps
// it, with its tax-type, withholding-code and base checks.

#include "platform/ui/cxGrid.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Ocorrencias.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Retencoes.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Tributacao.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"

using namespace vs::ui;

namespace vs::test {
namespace {

// Starts from the Brazilian settings, where the point groups thousands and the comma marks
// decimals, and swaps both so that the two separators cannot coincide. Linhas formats with it and
// the mask 0.00, so 1000 becomes 1000.00 whatever the editor's own texts use.
TFormatSettings Ponto() {
    TFormatSettings f = TFormatSettings::PtBR();
    f.DecimalSeparator = '.';
    f.ThousandSeparator = ',';
    return f;
}

// The helpers write items and tax lines straight to the tables, past the editor, and Linhas reads
// the stored lines back. An expected list therefore speaks for the database and not for what a
// grid has loaded.
class TributacaoNotaEntrada : public NotaEntradaEditorTest {
protected:
    void SetUp() override {
        NotaEntradaEditorTest::SetUp();
        erp.Insert("KODRU_MAT.NATUREZA_OPERACAO",
                   {{"CODIGO_NATUREZA_OPERACAO", 1102}, {"NOME", "Compra no estado"}, {"OPERACAO", "E"}, {"TIPO_NATUREZA", "DE"}});
        // An item's situation decides the second part of its ICMS line: 000 leads to taxation type
        // 1 and 040 to type 2, hence 1/1 and 1/2 in the expected lists. Situation 50 does the same
        // for taxes 3 and 4, expected as 3/1 and 4/1.
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"CODIGO_TIPO_TRIBUTACAO", 1}});
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "040"}, {"CODIGO_TIPO_TRIBUTACAO", 2}});
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", {{"CODIGO_SITUACAO_PIS_COFINS", "50"}, {"CODIGO_TIPO_TRIBUTACAO", 1}});
    }
    // Stores an item with its tax amounts already worked out. Situation 000 alone gets an ICMS
    // base and value; with another code both are zero, while PIS and COFINS still apply to the
    // full value. For 600 at 18 the row holds ICMS 108.00, PIS 9.90 and COFINS 45.60.
    void Item(double nota, int seq, const std::string& cst, double valor, double icms) {
        erp.Insert("KODRU_MAT.ITEM_ENTRADA",
                   {{"SEQUENCIAL_ITEM_ENTRADA", seq}, {"SEQUENCIAL_NOTA_ENTRADA", nota}, {"CODIGO_MATERIAL", 7}, {"CODIGO_ALMOXARIFADO", 3},
                    {"CODIGO_NATUREZA_OPERACAO", 1102}, {"CODIGO_SITUACAO_TRIBUTARIA", cst}, {"VALOR_TOTAL", valor},
                    {"VALOR_MERCADORIA", valor}, {"ICMS", icms}, {"BASE_CALCULO_ICMS", cst == "000" ? valor : 0.0},
                    {"VALOR_ICMS_NFE", cst == "000" ? valor * icms / 100 : 0.0}, {"CREDITA_ICMS", 1},
                    {"SITUACAO_TRIBUTARIA_PIS", "50"}, {"ALIQUOTA_PERCENTUAL_PIS", 1.65}, {"BASE_CALCULO_PIS", valor},
                    {"VALOR_PIS_NFE", valor * 0.0165}, {"ALIQUOTA_PERCENTUAL_COFINS", 7.6}, {"BASE_CALCULO_COFINS", valor},
                    {"VALOR_COFINS_NFE", valor * 0.076}});
    }
    // Writes no rate and no credited amount, so a line that survives a regeneration shows 0.00 as
    // its fourth part in Linhas. A base such as 999 matches no item, so a stale line that was kept
    // would stand out.
    void Linha(double nota, int seq, int imposto, int tipo, double base, const Variant& origem) {
        erp.Insert("KODRU_MAT.TRIBUTACAO_ENTRADA", {{"SEQUENCIAL_TRIBUTACAO_ENTRADA", seq}, {"SEQUENCIAL_NOTA_ENTRADA", nota},
                                                    {"CODIGO_TIPO_IMPOSTO", imposto}, {"CODIGO_TIPO_TRIBUTACAO", tipo},
                                                    {"BASE_CALCULO", base}, {"ORIGEM", origem}});
        // The column's default stands for an absent origin; put the Null back by hand.
        if (origem.IsNull())
            erp.Exec("UPDATE KODRU_MAT.TRIBUTACAO_ENTRADA SET ORIGEM = NULL WHERE SEQUENCIAL_TRIBUTACAO_ENTRADA = :S", {{"S", Variant(seq)}});
    }
    // "tax/type/base/credited/origin" of every line of the invoice, in a stable order.
    std::vector<std::string> Linhas(double nota) {
        std::vector<std::string> r;
        TQuery* q = NovoComponente<TQuery>(nullptr, nullptr, "q");
        q->DatabaseName = "Data_Base";
        // ORIGEM is the first sort key, so a list runs A, I, M, with tax and type ordering the
        // lines inside one origin. The loop below reads the fields by position, so changing the
        // column order here changes the strings too.
        q->SQL.SetText("SELECT CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, IMPOSTO_CREDITADO, ORIGEM FROM "
                       "KODRU_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY ORIGEM, CODIGO_TIPO_IMPOSTO, "
                       "CODIGO_TIPO_TRIBUTACAO");
        q->ParamByName("N")->SetAsFloat(nota);
        for (q->Open(); !q->Eof(); q->Next())
            r.push_back(q->Fields[0]->AsString() + "/" + q->Fields[1]->AsString() + "/" + FormatFloat("0.00", q->Fields[2]->AsFloat(), Ponto()) +
                        "/" + FormatFloat("0.00", q->Fields[3]->AsFloat(), Ponto()) + "/" + q->Fields[4]->AsString());
        q->Free();
        return r;
    }
};

TEST_F(TributacaoNotaEntrada, RegenerationReplacesAutomaticLinesAndKeepsManualAndImportedOnes) {
    double k = NotaGravada();
    Item(k, 901, "000", 600, 18);
    Item(k, 902, "000", 400, 18);
    Item(k, 903, "040", 200, 0);
    Linha(k, 801, 1, 1, 999, Variant("A"));
    Linha(k, 802, 2, 3, 888, Variant::Null());
    Linha(k, 803, 1, 2, 50, Variant("M"));
    Linha(k, 804, 20, 1, 1000, Variant("I"));
    RegeneraTributacaoNota(k);
    // Items of one tax and type merge: 600 and 400 at 18 give base 1000 and 180.00. The 040 item
    // forms an ICMS line of its own without credit. PIS and COFINS take the three items together,
    // 1200, giving 19.80 and 91.20.
    std::vector<std::string> esperado{"1/1/1000.00/180.00/A", "1/2/200.00/0.00/A", "3/1/1200.00/19.80/A", "4/1/1200.00/91.20/A",
                                      "20/1/1000.00/0.00/I", "1/2/50.00/0.00/M"};
    EXPECT_EQ(Linhas(k), esperado);
    // Generating again (as the other-taxes post does, without deleting first) duplicates nothing.
    erp.Exec("BEGIN kodru_mat.pkg_tributacao_entrada.gera_tributacao_item(:n); COMMIT; END;", {{"n", Variant(k)}});
    EXPECT_EQ(Linhas(k), esperado);
}

// Opening the taxes tab of an invoice whose items have no tax lines has them generated, once,
// and fills the CFOP box with the lines' CFOPs.
TEST_F(TributacaoNotaEntrada, OpeningTheTaxesTabGeneratesTheMissingLinesOnceAndFillsTheCfopBox) {
    double k = NotaGravada();
    Item(k, 901, "000", 1000, 18);
    // ExpectModal queues the body; it runs when AlteraRegistro, at the end of the test, opens the
    // editor. What the body captures by reference must outlive that call, as k does.
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        user::SelectPage(d.PageControl1, d.TabSheetImpostos);
        // No tax line existed before the tab was selected. The item of 1000 yields ICMS 180.00,
        // PIS 16.50 and COFINS 76.00, and as the lines share CFOP 1102 the box lists it once.
        EXPECT_EQ(Linhas(k), (std::vector<std::string>{"1/1/1000.00/180.00/A", "3/1/1000.00/16.50/A", "4/1/1000.00/76.00/A"}));
        EXPECT_EQ(d.Q_Grid_Tributacao->RecordCount(), 3);
        ASSERT_EQ(d.Edit1->Items()->Count(), 1);
        EXPECT_EQ(d.Edit1->Items()->Strings(0), "1102");
        EXPECT_EQ(d.Edit1->Text(), "1102");
        // With lines left the tab generates nothing more.
        erp.Exec("DELETE FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE CODIGO_TIPO_IMPOSTO <> 1");
        user::SelectPage(d.PageControl1, d.TabSheetItens);
        user::SelectPage(d.PageControl1, d.TabSheetImpostos);
        EXPECT_EQ(Linhas(k), (std::vector<std::string>{"1/1/1000.00/180.00/A"}));
        if (Q_Nota_Entrada->State() == dsEdit) Q_Nota_Entrada->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// The tax lines' fields are made again at every open: their amounts lost their formats on the
// show and after the CFOP box's check reopened them ("21358,8" instead of "21.358,80").
TEST_F(TributacaoNotaEntrada, TheTaxLinesShowTheirAmountsFormattedAfterEveryOpen) {
    double k = NotaGravada();
    Item(k, 901, "000", 21358.8, 18);
    // The line is stored by hand so that its amounts are known before the editor opens: 21358.80
    // at 7.6 gives 1623.2688, kept as 1623.27.
    erp.Insert("KODRU_MAT.TRIBUTACAO_ENTRADA",
               {{"SEQUENCIAL_TRIBUTACAO_ENTRADA", 801}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_TIPO_IMPOSTO", 4},
                {"CODIGO_TIPO_TRIBUTACAO", 1}, {"CODIGO_NATUREZA_OPERACAO", 1102}, {"BASE_CALCULO", 21358.8},
                {"ALIQUOTA", 7.6}, {"IMPOSTO_CREDITADO", 1623.27}, {"ORIGEM", "A"}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // Looks the fields up by name at each call instead of keeping pointers, since a reopen
        // makes them anew and a kept pointer would refer to a field of the former open.
        // DisplayText is compared because AsString would not show whether the display format is in
        // place.
        auto shown = [&] {
            TDataSet* q = d.Q_Grid_Tributacao;
            return q->FieldByName("BASE_CALCULO")->DisplayText() + " " + q->FieldByName("ALIQUOTA")->DisplayText() + " " +
                   q->FieldByName("IMPOSTO_CREDITADO")->DisplayText();
        };
        ASSERT_FALSE(d.Q_Grid_Tributacao->IsEmpty());
        EXPECT_EQ(shown(), "21.358,80 7,6000 1.623,27") << "on the show";
        // Setting the text in code does not take the user out of the box, so its exit handler is
        // called directly; that step runs the CFOP check, which reopens the lines.
        d.Edit1->SetText("1102");
        d.Edit1Exit(d.Edit1);
        EXPECT_EQ(shown(), "21.358,80 7,6000 1.623,27") << "after the CFOP box's check";
        user::SelectPage(d.PageControl1, d.TabSheetImpostos);
        EXPECT_EQ(shown(), "21.358,80 7,6000 1.623,27") << "after the taxes tab's refresh";
        if (Q_Nota_Entrada->State() == dsEdit) Q_Nota_Entrada->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

TEST_F(TributacaoNotaEntrada, AManualLineStartsAsExemptIcmsWithTheCompanysObservationAndSurvivesProcessing) {
    double k = NotaGravada();
    Item(k, 901, "000", 1000, 18);
    // Nature, tax and type of this row are the ones the new manual line gets (1102, 1, 2). That
    // match brings the observation into the line, read back at the end as OBSERVACOES.
    erp.Insert("KODRU_MAT.OBSERVACAO_IMPOSTO", {{"SEQUENCIAL_NATUREZA_OPERACAO", 1102}, {"CODIGO_TIPO_IMPOSTO", 1},
                                                {"CODIGO_TIPO_TRIBUTACAO", 2}, {"OBSERVACAO", "Isenção conforme RICMS"}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        user::SelectPage(d.PageControl1, d.TabSheetImpostos);
        // With the CFOP box empty the menu entry must stop at this message. The line editor is
        // queued only after 1102 has been put into the box, so one opening at the first press
        // would be unexpected.
        ui.ExpectMessage("Informe a Natureza de Operação!");
        d.Edit1->SetText("");
        d.b_adiciona_tributacao->SetEnabled(true);
        auto* adiciona = dynamic_cast<TMenuItem*>(d.FindComponent("AdicionaTributacao1"));
        ASSERT_NE(adiciona, nullptr);
        user::ClickMenu(adiciona);
        d.Edit1->SetText("1102");
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Tributacao_Novo>([&](TF_Nota_Entrada_Detalhe_Tributacao_Novo& t) {
            TDataSet* l = t.MainTable;
            EXPECT_EQ(l->FieldByName("CODIGO_TIPO_IMPOSTO")->AsInteger(), 1);
            EXPECT_EQ(l->FieldByName("CODIGO_TIPO_TRIBUTACAO")->AsInteger(), 2);
            EXPECT_EQ(l->FieldByName("ORIGEM")->AsString(), "M");
            EXPECT_FALSE(t.DBEdit3->Enabled());
            user::Fill(t.DBEdit1, "100");
            user::Focus(t.DBEdit5);
            // The value follows the rate unrounded.
            l->FieldByName("ALIQUOTA")->SetAsFloat(17.5);
            t.DBEdit2Exit(t.DBEdit2);
            EXPECT_DOUBLE_EQ(l->FieldByName("IMPOSTO_CREDITADO")->AsFloat(), 17.5);
            // The amount goes back to zero before saving, so the stored manual line reads
            // 1/2/100.00/0.00/M and not 17.50.
            l->FieldByName("IMPOSTO_CREDITADO")->SetAsFloat(0);
            user::Click(t.B_Grava);
        });
        d.b_adiciona_tributacao->SetEnabled(true);
        // This press, made with 1102 in the box, opens the line editor queued above. The
        // regeneration that follows runs with the manual line already entered, which puts its
        // survival to the test.
        user::ClickMenu(adiciona);
        d.b_gera_tributacao->SetEnabled(true);
        user::Click(d.b_gera_tributacao);
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_EQ(erp.Value("SELECT OBSERVACOES FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE ORIGEM = 'M'").AsString(), "Isenção conforme RICMS");
    EXPECT_EQ(erp.Value("SELECT CODIGO_NATUREZA_OPERACAO FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE ORIGEM = 'M'").AsInteger(), 1102);
    EXPECT_EQ(Linhas(k), (std::vector<std::string>{"1/1/1000.00/180.00/A", "3/1/1000.00/16.50/A", "4/1/1000.00/76.00/A", "1/2/100.00/0.00/M"}));
}

class OutrosImpostosNotaEntrada : public TributacaoNotaEntrada {
protected:
    void SetUp() override {
        TributacaoNotaEntrada::SetUp();
        erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET CONTA_DEBITO = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
        erp.Insert("KODRU_FIS.PAIS", {{"ID_PAIS", 2}, {"CODIGO_PAIS", 5860}, {"NOME", "Paraguai"}});
        erp.Exec("UPDATE KODRU_FIS.PAIS SET CODIGO_PAIS = 55 WHERE ID_PAIS = 1");
        erp.Insert("KODRU_FIS.TIPO_IMPOSTO", {{"CODIGO_TIPO_IMPOSTO", 20}, {"DESCRICAO", "IRRF"}, {"ENTRADA", 1}, {"RETENCAO_FONTE", 1},
                                              {"INCLUIR_DIRF", 1}, {"TIPO_ALIQUOTA_IMP_RETENCAO", "F"},
                                              {"ALIQUOTA_FIXA_IMP_RETENCAO", 1.5}, {"BASE_CALCULO_CUMULATIVA", 0}});
        erp.Insert("KODRU_FIS.PAIS_TIPO_IMPOSTO", {{"ID_PAIS", 1}, {"CODIGO_TIPO_IMPOSTO", 20}});
        // Two withholding codes exist, but the last insert permits only 70 (1708) for tax 20. Code
        // 5952 is thus known and still refused, which separates the permission check from that of
        // an unknown code.
        erp.Insert("KODRU_FIS.TIPO_RETENCAO_IRRF", {{"ID_TIPO_RETENCAO_IRRF", 70}, {"CODIGO_RETENCAO", 1708}, {"DESCRICAO", "Serviços"}});
        erp.Insert("KODRU_FIS.TIPO_RETENCAO_IRRF", {{"ID_TIPO_RETENCAO_IRRF", 71}, {"CODIGO_RETENCAO", 5952}, {"DESCRICAO", "CSRF"}});
        erp.Insert("KODRU_FIS.TIPO_IMPOSTO_RET_PERMITIDO", {{"ID_TIPO_RETENCAO_IRRF", 70}, {"CODIGO_TIPO_IMPOSTO", 20}});
    }
};

TEST_F(OutrosImpostosNotaEntrada, AWithholdingIsStoredAsManualWithItsCodeAndTheNextRegenerationKeepsIt) {
    double k = NotaGravada();
    Item(k, 901, "000", 1000, 18);
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        user::SelectPage(d.PageControl1, d.TabSheetImpostos);
        auto* add = dynamic_cast<TSpeedButton*>(d.FindComponent("b_add_tributacao"));
        ASSERT_NE(add, nullptr);
        add->SetEnabled(true);
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo>([&](TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo& t) {
            TDataSet* l = t.MainTable;
            EXPECT_EQ(l->FieldByName("DESTACADO")->AsInteger(), 1);
            user::Fill(t.DBEdit4, "20");
            ui.ExpectMessage("Atenção! Este tipo de retenção não é permitido para este imposto! Verifique o cadastro de Tipo Imposto!");
            user::Fill(t.DBEdit5, "5952");
            // A fixed-rate withholding fills its rate and locks it; it asks for its code.
            EXPECT_DOUBLE_EQ(l->FieldByName("ALIQUOTA")->AsFloat(), 1.5);
            EXPECT_FALSE(t.DBEdit2->Enabled());
            EXPECT_TRUE(t.PanelCodigoRetencao->Visible());
            user::Focus(t.DBEdit1);
            user::Fill(t.DBEdit5, "1708");
            user::Focus(t.DBEdit1);
            EXPECT_EQ(l->FieldByName("DESCRICAO_CODIGO_RETENCAO")->AsString(), "Serviços");
            user::Fill(t.DBEdit1, "1000,01");
            user::Focus(t.DBEdit3);
            // 1.5% of 1000.01 is 15.00015, compared unrounded. This base is one cent over the
            // item's 1000, so the first save answers with the warning and leaves the dialog open;
            // with 1000 the second save goes through.
            EXPECT_DOUBLE_EQ(l->FieldByName("IMPOSTO_CREDITADO")->AsFloat(), 1.5 / 100 * 1000.01);
            ui.ExpectMessage("ATENÇÃO: a base de cálculo informada (").Containing();
            user::Click(t.B_Grava);
            user::Fill(t.DBEdit1, "1000");
            user::Focus(t.DBEdit3);
            user::Click(t.B_Grava);
        });
        user::Click(add);
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    // One row must meet these conditions together: 1000 at 1.5% stored as 15, with code 70 and
    // origin M. DESTACADO is 0 here although the dialog opened with 1.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE CODIGO_TIPO_IMPOSTO = 20 AND ORIGEM = 'M' "
                        "AND DESTACADO = 0 AND ID_TIPO_RETENCAO_IRRF = 70 AND IMPOSTO_CREDITADO = 15")
                  .AsInteger(),
              1);
    RegeneraTributacaoNota(k);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE CODIGO_TIPO_IMPOSTO = 20").AsInteger(), 1);
}

// The context menus of the tax lines, the other taxes and the bulletins: each on its grid, each
// entry pressing its own button.
TEST_F(TributacaoNotaEntrada, EachGridsMenuPressesItsOwnButtons) {
    NotaGravada();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        auto* bo = dynamic_cast<TOcorrenciasNotaEntrada*>(d.FindComponent("OcorrenciasNotaEntrada"));
        ASSERT_NE(bo, nullptr);
        struct Caso {
            const char* menu;
            TControl* grade;
            std::vector<std::pair<const char*, const char*>> itens;  // item, button
        };
        for (const Caso& c : std::vector<Caso>{
                 {"PopupMenu4", d.grd_ItensEntrada,
                  {{"Adiciona4", "b_add_item"}, {"Modifica4", "b_modifica_item"}, {"Exclui4", "b_exclui_item"}}},
                 {"PopupMenu5", d.grdTributacao, {{"AdicionaTributacao1", "b_adiciona_tributacao"}, {"ExcluiTributacao1", "b_exclui_tributacao"}}},
                 {"PopupMenu7", d.grdOutraTributacao,
                  {{"Adiciona5", "b_add_tributacao"}, {"Modifica5", "b_modifica_tributacao"}, {"Exclui5", "b_del_tributacao"}}},
                 {"PopupMenu10", bo->view_BoletimOcorrencia, {{"Adiciona10", "SpeedButton8"}, {"MenuItem11", "SpeedButton9"}}}}) {
            SCOPED_TRACE(c.menu);
            auto* menu = dynamic_cast<TPopupMenu*>(d.FindComponent(c.menu));
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(c.grade->PopupMenu(), menu);
            ASSERT_EQ(menu->Items()->Count(), static_cast<int>(c.itens.size()));
            for (int i = 0; i < menu->Items()->Count(); ++i) {
                TMenuItem* item = menu->Items()->Items(i);
                EXPECT_EQ(item->Name(), c.itens[i].first);
                auto* botao = dynamic_cast<TControl*>(d.FindComponent(c.itens[i].second));
                ASSERT_NE(botao, nullptr);
                std::string premido;
                // The recorder replaces the button's real handler, so a menu entry is followed to
                // its button without opening a dialog or deleting a row. The sender's name then
                // tells which button was pressed.
                botao->OnClick = [&](TObject* s) { premido = dynamic_cast<TComponent*>(s)->Name(); };
                item->SetEnabled(true);
                user::ClickMenu(item);
                EXPECT_EQ(premido, c.itens[i].second);
            }
        }
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

TEST_F(TributacaoNotaEntrada, EachInputOfTheLineEditorsIsCaptionedBesideIt) {
    // The editors are created with no invoice stored and no modal run, as the captions belong to
    // the form and not to its data. The two forms reuse input names for different things: DBEdit4
    // is a rate in one and the tax in the other.
    auto* t = Create<TF_Nota_Entrada_Detalhe_Tributacao_Novo>(f, *f);
    EsperaLegendas(*t, {{t->DBEdit1, "Base Cálculo"},
                        {t->DBEdit2, "Alíquota"},
                        {t->DBEdit3, "Valor Imposto"},
                        {t->DBEdit4, "Alíquota Correspondente"},
                        {t->DBEdit5, "Observações"}});
    auto* o = Create<TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo>(f, *f);
    EsperaLegendas(*o, {{o->DBEdit4, "Imposto"},
                        {o->DBEdit5, "Código Retenção"},
                        {o->DBEdit1, "Base Cálculo"},
                        {o->DBEdit2, "Alíquota"},
                        {o->DBEdit3, "Valor"}});
}

}  // namespace
}  // namespace vs::test
