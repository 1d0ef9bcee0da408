// The item editor's line: material, warehouse, units, quantities and the shipment note.
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"

#include "src/invoice_items/ConsultaItem.h"
#include "src/invoice_items/LinhaItem.h"

#include <cmath>
#include <memory>
#include <set>

#include "platform/rtl/Math.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/core/U_KODRU_Fiscal.h"
#include "src/invoice_items/U_MsgRegraNaoLocalizada.h"
#include "src/invoice_items/U_NotaEntradaDetalheItemAdicao_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Ciap.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Distribuicao.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Lote.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Patrimonio.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Processos.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"
#include "src/invoice_items/U_RegraImpostoEntrada.h"
#include "src/invoice_items/U_ValidaImpostoItem.h"

namespace {

using vs::itens::Consulta;
using vs::itens::QueryPtr;

// Null and empty both read as zero, so a column left blank in the database can go straight into
// comparisons and products. A factor that comes back null therefore multiplies to 0 instead of
// raising an error.
double Num(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }

}  // namespace

// ---------------------------------------------------------------- material, warehouse, quantity

void TF_Nota_Entrada_Detalhe_Item_Novo::Atravessa(TDBEdit* Edit, const Variant& Valor) {
    // Plays the part of a user typing into the control: enter handler, value, exit handler, in
    // that order. The order matters where the enter handler keeps the old value and the exit
    // handler compares against it, as DBEdit13Enter and DBEdit13Exit do. Either handler may be
    // unassigned, hence the tests.
    if (Edit->OnEnter) Edit->OnEnter(Edit);
    Define(Edit->DataField(), Valor);
    if (Edit->OnExit) Edit->OnExit(Edit);
}

// Leaving the material code rebuilds the line around it: descriptive fields, warehouse on a new
// line, discount, then the ICMS, IPI and PIS/COFINS rules when automatic entry tax is on. An empty
// code, or a record that is not being edited, changes nothing. There are three ways out: Abort on
// bad data, an early return when a tax rule is missing, and the normal end, which refreshes the
// form.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit1Exit(TObject*) {
    if (T("CODIGO_MATERIAL").empty() || !Editando()) return;
    {
        // The results are read by position further down, so a column added or moved here shifts
        // every Fields[n] below: 4 is the status, 5 the warehouse, 11 the NCM passed through
        // so_numero, 12 the composition flag, 14 and 15 the billing and export descriptions. The
        // MAX and MIN subqueries keep the result to one row even when a material has several
        // products, and the left join keeps a material that has no fiscal classification.
        QueryPtr q = Consulta(
            "SELECT /*PRG #1757*/ m.nome, m.codigo_unidade_medida, m.destaca_ipi_base_calculo_icms, m.id_classificacao_fiscal,"
            " m.situacao, m.codigo_almoxarifado, m.utiliza_lote_validade, m.tipo_material, NVL(m.aplicacao_direta, 0),"
            " c.codigo_ncm, (SELECT MAX(p.codigo_produto_anp) FROM kodru_ven.produto p WHERE p.codigo_material = m.codigo_material),"
            " kodru.so_numero(c.codigo_ncm) ncm,"
            " CASE WHEN EXISTS (SELECT 1 FROM kodru_ven.composicao cp, kodru_ven.produto p"
            "   WHERE cp.sequencial_produto = p.sequencial_produto AND p.codigo_material = m.codigo_material) THEN 1 ELSE 0 END,"
            " NVL((SELECT MAX(p.indice_mistura) FROM kodru_ven.produto p WHERE p.codigo_material = m.codigo_material), 0),"
            " (SELECT MIN(p.descricao_faturamento) FROM kodru_ven.boletim_ocorrencia_dev b, kodru_ven.boletim_ocorrencia_dev_item bi,"
            "   kodru_ven.produto p WHERE b.sequencial_nota_entrada = :nota AND bi.id_boletim_ocorrencia_dev = b.id_boletim_ocorrencia_dev"
            "   AND p.sequencial_produto = bi.sequencial_produto AND p.codigo_material = m.codigo_material),"
            " (SELECT MIN(p.descricao_exportacao) FROM kodru_ven.boletim_ocorrencia_dev b, kodru_ven.boletim_ocorrencia_dev_item bi,"
            "   kodru_ven.produto p WHERE b.sequencial_nota_entrada = :nota AND bi.id_boletim_ocorrencia_dev = b.id_boletim_ocorrencia_dev"
            "   AND p.sequencial_produto = bi.sequencial_produto AND p.codigo_material = m.codigo_material"
            "   AND EXISTS (SELECT 1 FROM kodru_ven.container_produto cp WHERE cp.sequencial_pedido = b.sequencial_pedido"
            "     AND cp.sequencial_produto = p.sequencial_produto))"
            "  FROM kodru_mat.material m LEFT JOIN kodru_fis.classificacao_fiscal c ON c.id_classificacao_fiscal = m.id_classificacao_fiscal"
            " WHERE m.codigo_material = :material");
        q->ParamByName("nota")->SetAsFloat(N("SEQUENCIAL_NOTA_ENTRADA"));
        q->ParamByName("material")->SetAsFloat(N("CODIGO_MATERIAL"));
        q->Open();
        // An unknown code stops here, before any field of the line has been written. Abort leaves
        // by raising EAbort, so nothing after it runs.
        if (q->IsEmpty()) {
            MessageDlg("Código Informado não é um material cadastrado!", mtError, {mbOK});
            if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
            Abort();
        }
        // A blocked material is only announced; the line is still filled in as usual.
        if (q->Fields[4]->AsString() == "B")
            MessageDlg("Código informado pertence a um material Bloqueado, verifique!", mtInformation, {mbOK});
        // BoletimVinculado is a callback that may not be set, so it is tested before it is called.
        // With a linked report and an id on the line, the name is taken from Fields[15], then
        // Fields[14], then Fields[0]; without them it is Fields[0] even when the other two are
        // filled.
        const bool boletim = Contexto.BoletimVinculado && Contexto.BoletimVinculado() && N("ID_BOLETIM_OCORRENCIA_DEV") > 0;
        // A returned product shows its export description (shipped in a container), else its billing one.
        Define("NOME_MATERIAL", boletim && !q->Fields[15]->Value().IsNullOrEmpty()   ? q->Fields[15]->Value()
                                : boletim && !q->Fields[14]->Value().IsNullOrEmpty() ? q->Fields[14]->Value()
                                                                             : q->Fields[0]->Value());
        Define("NCM", q->Fields[11]->Value());
        Define("POSSUI_COMPOSICAO", q->Fields[12]->Value());
        Define("PERCENTUAL_INDICE_MISTURA", q->Fields[13]->Value());
        // A material with a composition shows its box quantity with two decimals, so 2.5 keeps its
        // fraction; any other shows whole numbers. This changes only the display, not the stored
        // value.
        if (TField* cx = Campo("QUANTIDADE_CAIXA")) cx->DisplayFormat = Num(q->Fields[12]->Value()) != 0 ? ",0.00" : ",0";
        Define("UNIDADE_ENTRADA", q->Fields[1]->Value());
        Define("DESC_UNIDADE_ENTRADA", BuscaValor("kodru_mat.unidade_medida", "descricao", "codigo_unidade_medida", "",
                                                  q->Fields[1]->Value()));
        Define("DESTACA_IPI_BASE_CALCULO_ICMS", q->Fields[2]->Value());
        Define("ID_CLASSIFICACAO_FISCAL", q->Fields[3]->Value());
        Define("CODIGO_NCM", q->Fields[9]->Value());
        Define("CODIGO_PRODUTO_ANP", q->Fields[10]->Value());
        UnidadeCompra();
        // The unit list depends on the material, so it is closed, given the new code and opened
        // again.
        Q_Unidade->Close();
        Q_Unidade->ParamByName("material")->SetAsFloat(N("CODIGO_MATERIAL"));
        Q_Unidade->Open();
        // Only a new line without a warehouse gets one proposed; a warehouse already chosen, or a
        // line being edited, is left alone.
        if (MainTable->State() == dsInsert && N("CODIGO_ALMOXARIFADO") == 0) {
            // The material's own warehouse when it is the company's, else the company's smallest
            // warehouse holding the material.
            Variant almox = q->Fields[5]->Value();
            // Two scalar subqueries over dual give exactly one row, with null where nothing
            // matched, so testing the fields for null is enough and no empty check is needed.
            QueryPtr a = Consulta(
                "SELECT /*PRG #1757*/ (SELECT MIN(v.codigo_almoxarifado) FROM kodru_mat.v_almoxarifado v"
                "   WHERE v.codigo_almoxarifado = :proprio AND v.codigo_empresa = :empresa),"
                " (SELECT MIN(v.codigo_almoxarifado) FROM kodru_mat.v_almoxarifado v, kodru_mat.estoque e"
                "   WHERE e.codigo_almoxarifado = v.codigo_almoxarifado AND e.codigo_material = :material AND e.ativo = '1'"
                "     AND (v.codigo_empresa = :empresa OR v.codigo_empresa IS NULL)) FROM dual");
            a->ParamByName("proprio")->SetValue(almox);
            a->ParamByName("empresa")->SetAsFloat(NC("CODIGO_EMPRESA"));
            a->ParamByName("material")->SetAsFloat(N("CODIGO_MATERIAL"));
            a->Open();
            if (!a->Fields[0]->IsNull()) almox = a->Fields[0]->Value();
            else if (!a->Fields[1]->IsNull()) almox = a->Fields[1]->Value();
            // When both lookups are null, almox still holds the material's own warehouse code, so
            // this refusal is reached only if the material has none either. Example: own warehouse
            // 7 belongs to another company and the stock lookup finds 3, so 3 is used; if it finds
            // nothing, 7 stays.
            if (almox.IsNullOrEmpty()) {
                MessageDlg("Este material não possui almoxarifado !", mtError, {mbOK});
                if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
                Abort();
            }
            Define("CODIGO_ALMOXARIFADO", almox);
            // The code was not typed by the user, so the exit handler is called by hand to do the
            // work that follows a warehouse entry.
            DBEdit11Exit(DBEdit11);
        }
        if (Paraguai()) CarregaIvaMaterial();
        {
            // The single-phase taxation check works on a product number, so the material code is
            // translated first. The fuel data is loaded only while V_TributacaoMonofasica is on.
            const double produto = RetornaSequencialProduto(N("CODIGO_MATERIAL"));
            ExibeTributacaoMonofasica(ProdutoTributacaoMonofasica("P", produto) == 1);
            if (V_TributacaoMonofasica)
                DadosCombustivelMonofasico(v_aliquota_adrem_icms, v_indice_mistura, NC("DATA_ENTRADA"), N("CODIGO_MATERIAL"));
        }
        if (MainTable->State() == dsInsert) {
            // The company's automatic discount on cost, none for a product under PIS/COFINS substitution.
            QueryPtr d = Consulta(
                "SELECT /*PRG #1757*/ NVL(p.substituicao_pis_cofins, 0), NVL(pm.desconto_automatico_custo, 0),"
                " pm.percentual_desconto_custo FROM kodru_ven.produto p, kodru_mat.material m, kodru_mat.parametro_materiais pm"
                " WHERE p.codigo_material = m.codigo_material AND p.codigo_unidade_medida = m.codigo_unidade_medida"
                "   AND m.codigo_material = :material AND pm.codigo_empresa = :empresa");
            d->ParamByName("material")->SetAsFloat(N("CODIGO_MATERIAL"));
            d->ParamByName("empresa")->SetAsFloat(NC("CODIGO_EMPRESA"));
            d->Open();
            // No row means that no product matches the material and its unit, or that the company
            // has no parameters; the discount is then left as it was. With the automatic flag at 1
            // and a percentage of 5, an ordinary product gets 5 and a substituted one gets 0.
            if (!d->IsEmpty() && Num(d->Fields[1]->Value()) == 1)
                Define("PERCENTUAL_DESCONTO", Num(d->Fields[0]->Value()) != 0 ? Variant(0) : d->Fields[2]->Value());
        }
        // Transfers skip lot control and direct application altogether. Otherwise type "S" forces
        // direct application to 1, and the flag is read back afterwards, so the application type
        // is locked both for that case and for a line already marked.
        if (NC("TRANSFERENCIA") == 0) {
            Define("UTILIZA_LOTE_VALIDADE", q->Fields[6]->Value());
            TabLoteValidade->SetTabVisible(q->Fields[6]->AsString() == "S");
            if (q->Fields[7]->AsString() == "S") Define("APLICACAO_DIRETA", 1);
            cbTipoAplicacao->SetEnabled(N("APLICACAO_DIRETA") != 1);
        }
    }
    // Automatic entry-tax rules.
    ConfiguraImpostoEntradaAutomatico();
    if (vImpostoEntradaAutomatico) {
        const int categoria = static_cast<int>(NC("SEQUENCIAL_CATEGORIA_ENTRADA"));
        const int classificacao = static_cast<int>(N("ID_CLASSIFICACAO_FISCAL"));
        const TDateTime data = NC("DATA_ENTRADA");
        // The entity comes from the supplier when the header has one, otherwise from the customer,
        // and is 0 when the lookup finds nothing. The IPI and PIS/COFINS rules are searched with
        // it, while the ICMS search uses the two states instead.
        double entidade = NC("CODIGO_FORNECEDOR") != 0
                              ? Num(BuscaValor("kodru_mat.fornecedor", "id_entidade", "codigo_fornecedor", "", Cabecalho("CODIGO_FORNECEDOR")))
                              : Num(BuscaValor("kodru_fin.cliente", "id_entidade", "codigo_cliente", "", Cabecalho("CODIGO_CLIENTE")));
        // Null, empty, zero and negative values all count as the rule having nothing to say, so
        // they neither fill nor lock a field.
        auto acima = [](const Variant& v) { return !v.IsNullOrEmpty() && v.AsFloat() > 0; };
        // The flag works in reverse of the name: true disables the controls. A value supplied by a
        // rule is locked against typing, and a value the rule leaves out stays open. A rule with a
        // rate of 18 locks DBEdit4; one with a rate of 0 enables it.
        auto liga = [](std::initializer_list<TControl*> cs, bool preenchido) {
            for (TControl* c : cs) c->SetEnabled(!preenchido);
        };
        // A missing rule is noted rather than acted on at once, so all three taxes are searched
        // and one message can report every gap.
        bool semIcms = false, semIpi = false, semPis = false;
        try {
            TRetornaRegra r = RetornaRegraICMS(categoria, VarToStr(Cabecalho("UF_CLIENTE_FORNECEDOR")),
                                               VarToStr(Cabecalho("UF_EMPRESA")), static_cast<int>(NC("NATUREZA_ESTABELECIMENTO")),
                                               static_cast<int>(NC("ENQUADRAMENTO")), classificacao, data);
            if (RegraEncontrada(r)) {
                Define("ID_PARAMETRO_IMP_ENT_ICMS", r[riId]);
                // Atravessa is used where the control's own handlers must react to the new value;
                // fields set through Define further down do not go through that sequence.
                if (acima(r[riCfop])) Atravessa(DBEdit18, r[riCfop]);
                liga({DBEdit18, b_cfop}, acima(r[riCfop]));
                if (!VarToStr(r[riCst]).empty()) Atravessa(DBEdit20, r[riCst]);
                liga({DBEdit20, b_STributaria}, !VarToStr(r[riCst]).empty());
                // Read back from the line after the rule was applied, so it holds the code now in
                // force whether the rule supplied it or it was already there. The same holds for
                // aliq_New, sitTribIPINew and sit_trib_pis_cofins_new.
                sit_trib_New = T("CODIGO_SITUACAO_TRIBUTARIA");
                if (acima(r[riAliquota])) {
                    Atravessa(DBEdit4, r[riAliquota]);
                    if (V_TributacaoMonofasica) {
                        // The fuel data is fetched again once the rule's rate has gone in, and the
                        // mixture index taken earlier from the product is replaced by
                        // v_indice_mistura.
                        DadosCombustivelMonofasico(v_aliquota_adrem_icms, v_indice_mistura, data, N("CODIGO_MATERIAL"));
                        Define("PERCENTUAL_INDICE_MISTURA", v_indice_mistura);
                    }
                }
                aliq_New = N("ICMS");
                liga({DBEdit4}, acima(r[riAliquota]));
                if (acima(r[riReducao])) Atravessa(DBEdit16, r[riReducao]);
                liga({DBEdit16}, acima(r[riReducao]));
                if (acima(r[riDiferimento])) Atravessa(edtIcmsDiferido, r[riDiferimento]);
                liga({edtIcmsDiferido}, acima(r[riDiferimento]));
                if (acima(r[riDiferencial])) {
                    Atravessa(DBEdit45, r[riDiferencial]);
                    DBEdit45->SetEnabled(false);
                }
                if (acima(r[riStReducao])) Define("ALIQUOTA_REDUCAO_ICMS_ST", r[riStReducao]);
                liga({DbEdtAliquotaRedAproveitamentoICMSST}, acima(r[riStReducao]));
                if (acima(r[riStMva])) Define("ALIQUOTA_ICMS_ST", r[riStMva]);
                liga({DbEdtAliquotaAproveitamentoICMSST}, acima(r[riStMva]));
                // The credit column is written whatever the rule says, so a flag left from a
                // previous material does not survive. Only a value above zero also runs
                // Valor_Unitario for the box and then locks it.
                auto credito = [&](const char* coluna, const Variant& v, TControl* caixa) {
                    Define(coluna, static_cast<int>(TextoParaValor(VarToStr(v), 0)));
                    if (acima(v)) {
                        Valor_Unitario(caixa);
                        caixa->SetEnabled(false);
                    }
                };
                credito("CREDITA_ICMS", r[riCreditaIcms], cbIcms);
                credito("CREDITA_ICMS_ST", r[riCreditaIcmsSt], CBICMSST);
                credito("CREDITA_DIFERENCIAL_ALIQUOTA", r[riCreditaDifal], cbxDifAliquota);
                Define("FORMATO_ICMS_ST_RETIDO", r[riFormatoStRetido]);
                if (!VarToStr(r[riFormatoStRetido]).empty()) DBLCBFormatoICMSST->SetEnabled(false);
                if (acima(r[riAliquotaOrigem])) {
                    Define("ALIQUOTA_ESTADO_ORIGEM", r[riAliquotaOrigem]);
                    Edt_AliquotaEstadoOrigem->SetEnabled(false);
                }
                if (acima(r[riAliquotaInterno])) {
                    Define("ALIQUOTA_ICMS_INTERNO", r[riAliquotaInterno]);
                    DBEdit37->SetEnabled(false);
                }
                // These four columns are filled only when the rule has a value above zero, and no
                // control is locked for them.
                for (auto [coluna, i] : {std::pair{"MOTREDADREM", riMotRedAdRem}, std::pair{"ADREMICMSRETEN", riAdRemIcmsReten},
                                         std::pair{"ADREMICMSRET", riAdRemIcmsRet}, std::pair{"PERCENTUAL_DESTINO", riPercentualDestino}})
                    if (acima(r[i])) Define(coluna, r[i]);
                // Tests the code on the line, not the one in the rule, so it must come after the
                // tax situation was applied.
                if (CstMonofasico(T("CODIGO_SITUACAO_TRIBUTARIA"))) CarregaDadosMonofasico();
            } else {
                semIcms = true;
            }
        } catch (const EAbort&) {
            // EAbort is itself an Exception, so it has to be caught first and passed on. Otherwise
            // a deliberate Abort from a field handler would be reported as a failed rule search.
            throw;
        } catch (const Exception& e) {
            MessageDlg("Ocorreu um erro ao buscar as Regras de Impostos de ICMS para entrada desse produto: \r" + e.Message, mtError,
                       {mbOK});
            // A failed search must not leave half a rule on the line: the taxation is cleared and
            // Abort stops the remaining taxes from being tried.
            LimpaTributacao();
            if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
            Abort();
        }
        try {
            // Follows the same pattern as ICMS: keep the rule's id, push each supplied value
            // through its control, lock what was supplied. An empty situation code counts as
            // absent, whereas rates must be above zero.
            TRetornaRegra r = RetornaRegraIPI(categoria, classificacao, static_cast<int>(entidade), data);
            if (RegraEncontrada(r)) {
                Define("ID_PARAMETRO_IMP_ENT_IPI", r[rpId]);
                if (!VarToStr(r[rpCst]).empty()) Atravessa(DBEdit38, r[rpCst]);
                liga({DBEdit38, SpeedButton11}, !VarToStr(r[rpCst]).empty());
                sitTribIPINew = T("SITUACAO_TRIBUTARIA_IPI");
                if (acima(r[rpAliquota])) Atravessa(DBEdit5, r[rpAliquota]);
                liga({DBEdit5}, acima(r[rpAliquota]));
                Define("CREDITA_IPI", static_cast<int>(TextoParaValor(VarToStr(r[rpCreditaIpi]), 0)));
                if (acima(r[rpCreditaIpi])) {
                    Valor_Unitario(cbIpi);
                    cbIpi->SetEnabled(false);
                }
            } else {
                semIpi = true;
            }
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            MessageDlg("Ocorreu um erro ao buscar as Regras de impostos de IPI para entrada desse produto: \r" + e.Message, mtError,
                       {mbOK});
            LimpaTributacao();
            Abort();
        }
        try {
            TRetornaRegra r = RetornaRegraPISCOFINS(categoria, classificacao, static_cast<int>(NC("ENQUADRAMENTO")),
                                                    static_cast<int>(entidade), data);
            if (RegraEncontrada(r)) {
                Define("ID_PARAMETRO_IMP_ENT_PISCOFINS", r[rcId]);
                if (acima(r[rcBaseCredito])) {
                    Define("CODIGO_BASE_CREDITO", r[rcBaseCredito]);
                    // Here only the exit handler is run after the value is set, not the enter
                    // handler as Atravessa would do; the credit type below is handled the same
                    // way.
                    DBEdit49Exit(DBEdit49);
                }
                liga({DBEdit49, b_base_credito}, acima(r[rcBaseCredito]));
                if (acima(r[rcTipoCredito])) {
                    Define("CODIGO_TIPO_CREDITO", r[rcTipoCredito]);
                    DBEdit50Exit(DBEdit50);
                }
                liga({DBEdit50, b_tipo_credito}, acima(r[rcTipoCredito]));
                if (!VarToStr(r[rcCst]).empty()) Atravessa(DBEdit51, r[rcCst]);
                liga({DBEdit51, b_sit_pis_cofins}, !VarToStr(r[rcCst]).empty());
                sit_trib_pis_cofins_new = T("SITUACAO_TRIBUTARIA_PIS");
                if (acima(r[rcAliquotaPis])) Atravessa(DBEdit53, r[rcAliquotaPis]);
                liga({DBEdit53}, acima(r[rcAliquotaPis]));
                if (acima(r[rcAliquotaCofins])) Atravessa(DBEdit54, r[rcAliquotaCofins]);
                liga({DBEdit54}, acima(r[rcAliquotaCofins]));
                Define("CREDITA_PIS", static_cast<int>(TextoParaValor(VarToStr(r[rcCreditaPis]), 0)));
                if (acima(r[rcCreditaPis])) {
                    Valor_Unitario(cbPis);
                    cbPis->SetEnabled(false);
                }
                Define("CREDITA_COFINS", static_cast<int>(TextoParaValor(VarToStr(r[rcCreditaCofins]), 0)));
                if (acima(r[rcCreditaCofins])) {
                    Valor_Unitario(cbCofins);
                    cbCofins->SetEnabled(false);
                }
            } else {
                semPis = true;
            }
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            MessageDlg("Ocorreu um erro ao buscar as Regras de impostos de PIS/COFINS para entrada desse produto: \r" + e.Message,
                       mtError, {mbOK});
            LimpaTributacao();
            if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
            Abort();
        }
        // One missing rule is enough to clear the taxation, including what the other rules have
        // just filled in. If ICMS and PIS/COFINS were found but IPI was not, all the same
        // LimpaTributacao runs. The return then skips the recalculation and the closing form
        // steps, and focus goes back to the material.
        if (semIcms || semIpi || semPis) {
            std::unique_ptr<TF_MsgRegraNaoLocalizada, TComponentFree> d(new TF_MsgRegraNaoLocalizada(this));
            d->ChamaTela(semIcms, semIpi, semPis);
            LimpaTributacao();
            if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
            return;
        }
        // Recalculation waits until all three rules are on the line, so it works from the complete
        // set of codes and rates.
        verifica_situacao(TFlagsSituacao::Todos(false));
        Valor_Unitario(DBEdit1);
    }
    // Reached with automatic rules on or off, but not when a rule was missing.
    VerificaAplicacaoDireta();
    AjustaForm();
    if (MainTable->State() == dsInsert && TabSheet2->TabVisible()) PageControl1->SetActivePage(TabSheet2);
    // Taken this late because the steps above may have run Valor_Unitario; the remembered price is
    // the one on the line after them.
    ValorUnitarioAntigo = N("VALOR_UNITARIO");
    AtualizaDiferencialAliquota();
    MarcaDiferencialAliquota();
}

// The quantity, price and goods value come from the linked return reports.
void TF_Nota_Entrada_Detalhe_Item_Novo::verificaBoletimNotaEntrada() {
    // Unless the context asks for return reports with the value 1, the three edits keep whatever
    // state they had.
    if (Contexto.solicita_boletim_ocorrencia != 1) return;
    const bool vinculado = Contexto.BoletimVinculado && Contexto.BoletimVinculado();
    if (vinculado)
        MessageDlg("Não é possível alterar o \"Valor Produtos\", pois existe Boletim de Ocorrencia vinculado na Nota de Entrada ",
                   mtWarning, {mbOK});
    // The edits are also enabled again when no report is linked. Disabling DBEdit13 has a further
    // effect: DBEdit13Exit returns at once for a disabled edit, so no totals or taxes are
    // recalculated.
    for (TDBEdit* e : {DBEdit13, DBEdit3, DBEdit14}) e->SetEnabled(!vinculado);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit13Enter(TObject*) {
    verificaBoletimNotaEntrada();
    // Remembers the quantity before typing so that DBEdit13Exit can tell a real change from merely
    // passing through the field. An empty edit counts as 0.
    quantidade_Old = DBEdit13->Text().empty() ? 0 : N("QUANTIDADE_CONVERSAO");
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit13Exit(TObject* s) {
    // A quantity the user could not have changed triggers no recalculation.
    if (!DBEdit13->Enabled() || DBEdit13->ReadOnly() || !Editando()) return;
    // Stock quantity is the purchase quantity times the unit's conversion factor: 3 boxes with a
    // factor of 12 give 36. A null factor gives 0.
    if (vCalculaQtdeEstoque) {
        QueryPtr q = Consulta(
            "SELECT /*PRG #1757*/ kodru_mat.f_fator_conversao_compra(:codigo_material, :codigo_unidade_medida) FATOR_CONVERSAO"
            " FROM Dual");
        q->ParamByName("codigo_material")->SetAsInteger(static_cast<std::int64_t>(N("CODIGO_MATERIAL")));
        q->ParamByName("codigo_unidade_medida")->SetAsString(T("CODIGO_UNIDADE_MEDIDA"));
        q->Open();
        Define("QUANTIDADE_UND", Num(q->Fields[0]->Value()) * N("QUANTIDADE_CONVERSAO"));
    }
    Valor_Total_Item(s);
    Valor_Unitario(s);
    Valor_Total(s);
    quantidade_new = N("QUANTIDADE_CONVERSAO");
    const bool mudou = quantidade_Old != quantidade_new;
    // A manual release applies to the old quantity, so a real change resets all six. This has to
    // come before the flags below, which read the same boxes.
    if (mudou)
        for (TDBCheckBox* c : {chkLiberadaBaseICMS, chkLiberadoICMS, chkLiberadoIPI, chkLiberadoCOFINS, chkLiberadoPIS, chkLiberadoISS})
            ResetaLiberacao(c);
    TFlagsSituacao f;
    // A ticked release box keeps its amount from being recalculated. The ICMS base follows its own
    // box, while the IPI, PIS/COFINS and ISS bases follow only the change of quantity. Going from
    // 10 to 12 turns those three on; leaving the field at 10 keeps them off and respects any box
    // still ticked.
    f.atualiza_base = !chkLiberadaBaseICMS->Checked();
    f.atualiza_valor_imposto = !chkLiberadoICMS->Checked();
    f.atualiza_base_ipi = f.atualiza_base_pis_cofins = f.atualiza_base_iss = mudou;
    f.atualiza_valor_ipi = !chkLiberadoIPI->Checked();
    f.atualiza_valor_pis = !chkLiberadoPIS->Checked();
    f.atualiza_valor_cofins = !chkLiberadoCOFINS->Checked();
    f.atualiza_valor_iss = !chkLiberadoISS->Checked();
    verifica_situacao(f);
    // The category query may be closed or empty, so both are ruled out before its field is read.
    const bool agregado = Q_Categoria->Active() && !Q_Categoria->IsEmpty() &&
                          Q_Categoria->FieldByName("OPERACAO_CONTROLE_PATRIMONIAL")->AsString() == "A";
    // The asset tab is offered only for a quantity of exactly 1 in a category whose asset
    // operation is "A"; changing 1 to 2 hides it again.
    Patrimonio->TabSheet7->SetTabVisible(N("QUANTIDADE_CONVERSAO") == 1 && agregado);
    // The new quantity becomes the reference, so running this handler again without another edit
    // is not taken for a change.
    quantidade_Old = quantidade_new;
}

