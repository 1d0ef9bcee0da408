/*
 * Builds the editor of one item line of an incoming invoice and carries it from showing to
 * closing. The constructor creates the controls, binds them to the item row of the data source in
 * Contexto and wires their events; FormShow then resets the working state and locks or frees the
 * fields for the current row, and must do so at each showing because the editor is reused.
 * Decisions on what is open, where the focus goes and whether the editor may close come from
 * EstadoAbertura, EstadoAberturaLinha and SequenciaFechamento; the methods here collect their
 * input and apply the answer. Distribution, assets, CIAP, batches and import have objects of their
 * own, which get the editor by reference.
 */
#include "src/invoice_items/ConsultaItem.h"
#include "src/invoice_items/LinhaItem.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"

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

// Does not own the editor. The destructor clears it, but only while it still points to the one
// being destroyed.
TF_Nota_Entrada_Detalhe_Item_Novo* F_Nota_Entrada_Detalhe_Item_Novo = nullptr;

namespace {

using vs::itens::Consulta;
using vs::itens::QueryPtr;

// A null flag of the category counts as 0, that is, as not set.
double Num(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }

}  // namespace

// ---------------------------------------------------------------- construction

TF_Nota_Entrada_Detalhe_Item_Novo::TF_Nota_Entrada_Detalhe_Item_Novo(TComponent* AOwner, const TContextoNota& C)
    : TF_DetailGrid2(AOwner), Contexto(C) {
    // The order below matters: controls first, then the handlers that name them, then the tab
    // objects, which are given the finished editor. The queries only get their text here; FormShow
    // sets their parameters and opens them.
    SetName("F_Nota_Entrada_Detalhe_Item_Novo");
    SetCaption("Detalhes Item Entrada");
    SetClientWidth(1018);
    SetClientHeight(671);
    // The fields and boxes made below share this one source, so they follow the same item row.
    TDataSource* ds = Contexto.DS_Item_Entrada;

    Q_Categoria = NovoComponente<TQuery>(this, nullptr, "Q_Categoria");
    Q_Categoria->DatabaseName = "Data_Base";
    // The two extra columns repeat category flags with null turned into 0, beside the raw ones
    // that c.* brings.
    Q_Categoria->SQL.SetText(
        "SELECT /*PRG #1757*/ c.*, NVL(c.nota_transferencia_icms, 0) transferencia_icms, NVL(c.possui_regime_especial, 0)"
        " regime_especial FROM kodru_mat.categoria_nota_entrada c WHERE c.sequencial_categoria_entrada = :categoria");
    Q_Unidade = NovoComponente<TQuery>(this, nullptr, "Q_Unidade");
    Q_Unidade->DatabaseName = "Data_Base";
    // Lists the units for which the material has a conversion, so the list is empty for a material
    // without any. FormShow reopens it for the row, and Edit1Exit when the supplier's code brings
    // another material.
    Q_Unidade->SQL.SetText(
        "SELECT /*PRG #1757*/ u.codigo_unidade_medida, u.descricao FROM kodru_mat.unidade_medida u,"
        " kodru_mat.conversao_unidade c WHERE c.unidade_medida_conversao = u.codigo_unidade_medida"
        " AND c.codigo_material = :material ORDER BY u.codigo_unidade_medida");
    DS_Unidade = NovoComponente<TDataSource>(this, nullptr, "DS_Unidade");
    DS_Unidade->SetDataSet(Q_Unidade);

    auto painel = [&](TWinControl* pai, const char* nome) { return NovoComponente<TPanel>(this, pai, nome); };
    auto grupo = [&](TWinControl* pai, const char* nome, const char* titulo) {
        auto* g = NovoComponente<TGroupBox>(this, pai, nome);
        g->SetCaption(titulo);
        return g;
    };
    // A field and its label: the label names the field it focuses ("lbl" and the field's name).
    auto edit = [&](TWinControl* pai, const char* nome, const char* campo, const char* titulo = nullptr) {
        auto* e = NovoComponente<TDBEdit>(this, pai, nome);
        e->SetTabStop(true);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        // A field made without a title gets no label; the caller then makes one under a name of
        // its own, as for the number of boxes, whose label AbreLinha shows and hides together with
        // the field.
        if (titulo) {
            auto* l = NovoComponente<TLabel>(this, pai, (std::string("lbl") + nome).c_str());
            l->SetCaption(titulo);
            l->SetFocusControl(e);
        }
        return e;
    };
    // The boxes store 1 and 0 in their column, which is what tests such as N("APLICACAO_DIRETA")
    // == 1 rely on.
    auto caixa = [&](TWinControl* pai, const char* nome, const char* campo, const char* titulo) {
        auto* c = NovoComponente<TDBCheckBox>(this, pai, nome);
        c->SetCaption(titulo);
        c->SetDataSource(ds);
        c->SetDataField(campo);
        c->SetValueChecked("1");
        c->SetValueUnchecked("0");
        return c;
    };
    auto botao = [&](TWinControl* pai, const char* nome, const char* titulo) {
        auto* b = NovoComponente<TButton>(this, pai, nome);
        b->SetCaption(titulo);
        return b;
    };
    auto texto = [&](TWinControl* pai, const char* nome, const char* campo) {
        auto* t = NovoComponente<TDBText>(this, pai, nome);
        t->SetDataSource(ds);
        t->SetDataField(campo);
        return t;
    };
    auto rotulo = [&](TWinControl* pai, const char* nome, const char* titulo) {
        auto* l = NovoComponente<TLabel>(this, pai, nome);
        l->SetCaption(titulo);
        return l;
    };
    // A page is made without a parent and joins its page control through SetPageControl, so the
    // pages appear in the order in which they are created.
    auto aba = [&](TPageControl* pc, const char* nome, const char* titulo) {
        auto* t = NovoComponente<TTabSheet>(this, nullptr, nome);
        t->SetPageControl(pc);
        t->SetCaption(titulo);
        return t;
    };

    Panel1 = painel(this, "Panel1");
    pnlCodigo = painel(Panel1, "pnlCodigo");
    // The strip of the material line: product code, shipment note, manufacturer's code, direct
    // application, laid out one after the other (PosicionaPaineisItem).
    pnlCodigoProduto = painel(pnlCodigo, "pnlCodigoProduto");
    pnlCodigoProduto->SetWidth(313);
    pnlFabricante = painel(pnlCodigo, "pnlFabricante");
    pnlFabricante->SetWidth(121);
    pnlAplicacaoDireta = painel(pnlCodigo, "pnlAplicacaoDireta");
    pnlAplicacaoDireta->SetWidth(105);
    DBEdit1 = edit(pnlCodigoProduto, "DBEdit1", "CODIGO_MATERIAL", "Produto");
    b_fornecedor = botao(pnlCodigoProduto, "b_fornecedor", "...");
    Edit1 = NovoComponente<TEdit>(this, pnlFabricante, "Edit1");
    rotulo(pnlFabricante, "Label_Edit1", "Código Fabricante")->SetFocusControl(Edit1);
    DBText1 = texto(pnlCodigoProduto, "DBText1", "NOME_MATERIAL");
    DBEdit11 = edit(pnlCodigo, "DBEdit11", "CODIGO_ALMOXARIFADO", "Almoxarifado");
    b_almoxarifado = botao(pnlCodigo, "b_almoxarifado", "...");
    DBText3 = texto(pnlCodigo, "DBText3", "NOME_ALMOXARIFADO");
    // Shows the unit's description and stores its code in the row. The list comes from Q_Unidade,
    // so a unit without a conversion for the material cannot be picked.
    DBLookupComboBox1 = NovoComponente<TDBLookupComboBox>(this, pnlCodigo, "DBLookupComboBox1");
    DBLookupComboBox1->SetDataSource(ds);
    DBLookupComboBox1->SetDataField("CODIGO_UNIDADE_MEDIDA");
    DBLookupComboBox1->SetListSource(DS_Unidade);
    DBLookupComboBox1->SetKeyField("CODIGO_UNIDADE_MEDIDA");
    DBLookupComboBox1->SetListField("DESCRICAO");
    rotulo(pnlCodigo, "lblDBLookupComboBox1", "Unidade Compra")->SetFocusControl(DBLookupComboBox1);
    DBEdit13 = edit(pnlCodigo, "DBEdit13", "QUANTIDADE_CONVERSAO", "Quantidade Compra");
    // Created as an ordinary field; AbreLinha later makes it look like a label when the quantity
    // is computed, or opens it for typing.
    DBTxtQdtEstoque = edit(pnlCodigo, "DBTxtQdtEstoque", "QUANTIDADE_UND", "Quantidade Estoque");
    lblQuantidadeCaixa = rotulo(pnlCodigo, "lblQuantidadeCaixa", "Quantidade Caixas / Peças");
    DBEdit19 = edit(pnlCodigo, "DBEdit19", "QUANTIDADE_CAIXA");
    lblQuantidadeCaixa->SetFocusControl(DBEdit19);
    cbTipoAplicacao = caixa(pnlAplicacaoDireta, "cbTipoAplicacao", "APLICACAO_DIRETA", "Aplicação Direta");
    DBMemo1 = NovoComponente<TDBMemo>(this, pnlCodigo, "DBMemo1");
    DBMemo1->SetDataSource(ds);
    DBMemo1->SetDataField("DETALHES");
    rotulo(pnlCodigo, "lblDBMemo1", "Detalhes")->SetFocusControl(DBMemo1);
    pnlNotaSaida = painel(pnlCodigo, "pnlNotaSaida");
    pnlNotaSaida->SetCaption("Nota Remessa");
    pnlNotaSaida->SetWidth(145);
    edtNotaRemessa = edit(pnlNotaSaida, "edtNotaRemessa", "NOTA_REMESSA", "Nota Remessa");
    btnNotaRemessa = botao(pnlNotaSaida, "btnNotaRemessa", "...");

    pnlValores = painel(Panel1, "pnlValores");
    DBEdit3 = edit(pnlValores, "DBEdit3", "VALOR_UNITARIO_ITEM", "Valor Unitário");
    DBEdit12 = edit(pnlValores, "DBEdit12", "PERCENTUAL_DESCONTO_ITEM", "% Desconto");
    DBEdit17 = edit(pnlValores, "DBEdit17", "VALOR_DESCONTO_ITEM", "Valor Desconto");
    DBEdit14 = edit(pnlValores, "DBEdit14", "VALOR_MERCADORIA", "Valor Total");
    DBEdit46 = edit(pnlValores, "DBEdit46", "VALOR_FRETE", "Frete");
    DBEdit15 = edit(pnlValores, "DBEdit15", "VALOR_IPI", "Valor IPI");
    cbNaoConsideraDesconto =
        caixa(pnlValores, "cbNaoConsideraDesconto", "NAO_CONSIDERA_DESCONTO", "Não Considerar Desconto nos Impostos");

    GroupBox1 = grupo(Panel1, "GroupBox1", "Tributação");
    DBEdit18 = edit(GroupBox1, "DBEdit18", "CODIGO_NATUREZA_OPERACAO", "CFOP");
    b_cfop = botao(GroupBox1, "b_cfop", "...");
    btnVisualizaRegrasImpostos = botao(GroupBox1, "btnVisualizaRegrasImpostos", "Visualizar Regras de Impostos");
    PageControl4 = NovoComponente<TPageControl>(this, GroupBox1, "PageControl4");
    TabSheet10 = aba(PageControl4, "TabSheet10", "ICMS");
    TSICMSST = aba(PageControl4, "TSICMSST", "ICMS ST");
    TabSheet12 = aba(PageControl4, "TabSheet12", "IPI");
    TabSheet13 = aba(PageControl4, "TabSheet13", "PIS/COFINS");
    TabSheet14 = aba(PageControl4, "TabSheet14", "ISS");
    TabIVA = aba(PageControl4, "TabIVA", "IVA");
    TbS_TributacaoMonofasica = aba(PageControl4, "TbS_TributacaoMonofasica", "Tributação Monofásica");
    tbDifal = aba(PageControl4, "tbDifal", "DIFAL");
    tbPrevidencia = aba(PageControl4, "tbPrevidencia", "Previdência");

    // From here on p is the page being filled. Each block points it to its own page before
    // creating fields, so a line moved to another block also moves to another page.
    TWinControl* p = TabSheet10;
    DBEdit20 = edit(p, "DBEdit20", "CODIGO_SITUACAO_TRIBUTARIA", "Situação Tributária");
    b_STributaria = botao(p, "b_STributaria", "...");
    // These labels are made apart from their fields under fixed names, and tied to them afterwards
    // with SetFocusControl.
    Label4 = rotulo(p, "Label4", "Alíquota");
    Label12 = rotulo(p, "Label12", "%");
    Label56 = rotulo(p, "Label56", "Base Cálculo");
    Label57 = rotulo(p, "Label57", "Valor Imposto");
    DBEdit4 = edit(p, "DBEdit4", "ICMS");
    Label4->SetFocusControl(DBEdit4);
    DBEdit16 = edit(p, "DBEdit16", "REDUCAO_ICMS", "% Redução");
    DBEdit43 = edit(p, "DBEdit43", "BASE_CALCULO_ICMS");
    DBEdit44 = edit(p, "DBEdit44", "VALOR_ICMS_NFE");
    Label56->SetFocusControl(DBEdit43);
    Label57->SetFocusControl(DBEdit44);
    chkLiberadaBaseICMS = caixa(p, "chkLiberadaBaseICMS", "TRIBUTACAO_ALTERADA_MANUAL", "Alterar o valor da base de cálculo");
    chkLiberadoICMS = caixa(p, "chkLiberadoICMS", "LIBERADO_VALOR_ICMS_NFE1", "Alterar o valor do imposto");
    edtIcmsDiferido = edit(p, "edtIcmsDiferido", "ICMS_DIFERIDO", "ICMS Diferido");
    Edt_AliquotaDesoneracao = edit(p, "Edt_AliquotaDesoneracao", "ALIQUOTA_DESONERACAO", "Alíq. Desoneração");
    Edt_ValorDesoneracao = edit(p, "Edt_ValorDesoneracao", "VALOR_DESONERACAO", "Valor Desoneração");
    chkLiberadaValorDesoneracao =
        caixa(p, "chkLiberadaValorDesoneracao", "LIBERA_VALOR_DESONERACAO1", "Alterar o valor da Desoneração");
    TLabel* lblIcmsDestacadoNfe = rotulo(p, "lblIcmsDestacadoNfe", "ICMS Destacado Nota");
    Edt_ValorIcmsDestacadoNfe = edit(p, "Edt_ValorIcmsDestacadoNfe", "VALOR_ICMS_DESTACADO_NFE");
    lblIcmsDestacadoNfe->SetFocusControl(Edt_ValorIcmsDestacadoNfe);
    DBEdit45 = edit(p, "DBEdit45", "DIFERENCIAL_ALIQUOTA", "Diferencial Aliquota");
    DBEdit37 = edit(p, "DBEdit37", "ALIQUOTA_ICMS_INTERNO", "Alíquota ICMS Interno");
    Edt_AliquotaEstadoOrigem = edit(p, "Edt_AliquotaEstadoOrigem", "ALIQUOTA_ESTADO_ORIGEM", "Alíquota Estado Origem");
    DBEditBASEDIFERENCIAL = edit(p, "DBEditBASEDIFERENCIAL", "BASE_DIFERENCIAL_ALIQUOTA", "Base Dif. Alíquota");
    CKLIBERABASEDIF = caixa(p, "CKLIBERABASEDIF", "LIBERA_BASE_DIF_ALIQUOTA", "Alterar a base do diferencial");
    TLabel* lblValorDiferencial = rotulo(p, "lblValorDiferencialAliquota", "Valor Dif. Alíquota");
    Edt_ValorDiferencialAliquota = edit(p, "Edt_ValorDiferencialAliquota", "VALOR_DIFERENCIAL_ALIQUOTA");
    lblValorDiferencial->SetFocusControl(Edt_ValorDiferencialAliquota);

    p = TSICMSST;
    // The two groups write to different columns: VALOR_ICMS_ST and its base and rates here, the
    // "RETIDO" columns in the group below. The exit of either value field copies the retained
    // value across for formats 1 and 2.
    GBAproveitamentoCreditoICMSST = grupo(p, "GBAproveitamentoCreditoICMSST", "Aproveitamento de Crédito");
    DbEdtBaseCalculoAproveitamentoICMSST =
        edit(GBAproveitamentoCreditoICMSST, "DbEdtBaseCalculoAproveitamentoICMSST", "BASE_CALCULO_ICMS_ST", "Base Cálculo");
    DbEdtAliquotaAproveitamentoICMSST = edit(GBAproveitamentoCreditoICMSST, "DbEdtAliquotaAproveitamentoICMSST", "ALIQUOTA_ICMS_ST", "Alíquota");
    DbEdtAliquotaRedAproveitamentoICMSST =
        edit(GBAproveitamentoCreditoICMSST, "DbEdtAliquotaRedAproveitamentoICMSST", "ALIQUOTA_REDUCAO_ICMS_ST", "% Redução");
    DbEdtValorAproveitamentoICMSST = edit(GBAproveitamentoCreditoICMSST, "DbEdtValorAproveitamentoICMSST", "VALOR_ICMS_ST", "Valor Imposto");
    GBSemAproveitamentoCreditoICMSST = grupo(p, "GBSemAproveitamentoCreditoICMSST", "Sem Aproveitamento de Crédito");
    TWinControl* s = GBSemAproveitamentoCreditoICMSST;
    Q_FormatoICMSSTRetido = NovoComponente<TQuery>(this, nullptr, "Q_FormatoICMSSTRetido");
    Q_FormatoICMSSTRetido->DatabaseName = "Data_Base";
    // The leading row of nulls lets a person take the format back to none.
    Q_FormatoICMSSTRetido->SQL.SetText(
        "SELECT NULL CODIGO, NULL DESCRICAO FROM DUAL UNION ALL "
        "SELECT CODIGO, DESCRICAO FROM KODRU_FIS.VW_FORMATO_ICMS_ST_RETIDO");
    DS_FormatoICMSSTRetido = NovoComponente<TDataSource>(this, nullptr, "DS_FormatoICMSSTRetido");
    DS_FormatoICMSSTRetido->SetDataSet(Q_FormatoICMSSTRetido);
    DBLCBFormatoICMSST = NovoComponente<TDBLookupComboBox>(this, s, "DBLCBFormatoICMSST");
    DBLCBFormatoICMSST->SetTabStop(true);
    DBLCBFormatoICMSST->SetDataSource(ds);
    DBLCBFormatoICMSST->SetDataField("FORMATO_ICMS_ST_RETIDO");
    DBLCBFormatoICMSST->SetListSource(DS_FormatoICMSSTRetido);
    DBLCBFormatoICMSST->SetKeyField("CODIGO");
    DBLCBFormatoICMSST->SetListField("DESCRICAO");
    rotulo(s, "lblDBLCBFormatoICMSST", "Formato")->SetFocusControl(DBLCBFormatoICMSST);
    DbEdtBaseCalculoSAproveitamentoICMSST = edit(s, "DbEdtBaseCalculoSAproveitamentoICMSST", "BASE_CALCULO_ICMS_ST_RETIDO", "Base Cálculo");
    DbEdtAliquotaSAproveitamentoICMSST = edit(s, "DbEdtAliquotaSAproveitamentoICMSST", "ALIQUOTA_ICMS_ST_RETIDO", "Alíquota");
    DbEdtAliquotaRedSAproveitamentoICMSST = edit(s, "DbEdtAliquotaRedSAproveitamentoICMSST", "ALIQUOTA_RED_ICMS_ST_RETIDO", "% Redução");
    DbEdtValorSAproveitamentoICMSST = edit(s, "DbEdtValorSAproveitamentoICMSST", "VALOR_ICMS_ST_RETIDO", "Valor Imposto");
    Edt_BaseFCPST = edit(p, "Edt_BaseFCPST", "BASE_CALCULO_FCP_ST", "Base FCP ST");
    Edt_AliquotaFCPST = edit(p, "Edt_AliquotaFCPST", "ALIQUOTA_CALCULO_FCP_ST", "Alíquota FCP ST");
    Edt_ValorFCPST = edit(p, "Edt_ValorFCPST", "VALOR_FCP_ST", "Valor FCP ST");
    Edt_BaseFCPSTRet = edit(p, "Edt_BaseFCPSTRet", "BASE_CALCULO_FCP_ST_RET", "Base FCP ST Retido");
    Edt_AliquotaFCPSTRet = edit(p, "Edt_AliquotaFCPSTRet", "ALIQUOTA_CALCULO_FCP_ST_RET", "Alíquota FCP ST Retido");
    Edt_ValorFCPSTRet = edit(p, "Edt_ValorFCPSTRet", "VALOR_FCP_ST_RET", "Valor FCP ST Retido");

    p = TabSheet12;
    DBEdit38 = edit(p, "DBEdit38", "SITUACAO_TRIBUTARIA_IPI", "Situação Tributária");
    SpeedButton11 = botao(p, "SpeedButton11", "...");
    DBEdit5 = edit(p, "DBEdit5", "IPI", "Alíquota");
    DBEdit47 = edit(p, "DBEdit47", "BASE_CALCULO_IPI", "Base Cálculo");
    DBEdit48 = edit(p, "DBEdit48", "VALOR_IPI_NFE", "Valor Imposto");
    chkLiberadoIPI = caixa(p, "chkLiberadoIPI", "LIBERADO_VALOR_IPI_NFE1", "Alterar o valor do imposto");

    p = TabSheet13;
    DBEdit49 = edit(p, "DBEdit49", "CODIGO_BASE_CREDITO", "Base Crédito");
    b_base_credito = botao(p, "b_base_credito", "...");
    DBText14 = texto(p, "DBText14", "DESCRICAO_BASE_CREDITO");
    DBEdit50 = edit(p, "DBEdit50", "CODIGO_TIPO_CREDITO", "Tipo Crédito");
    b_tipo_credito = botao(p, "b_tipo_credito", "...");
    DBText15 = texto(p, "DBText15", "DESCRICAO_TIPO_CREDITO");
    DBEdit51 = edit(p, "DBEdit51", "SITUACAO_TRIBUTARIA_PIS", "Situação Tributária");
    b_sit_pis_cofins = botao(p, "b_sit_pis_cofins", "...");
    DBEdit52 = edit(p, "DBEdit52", "BASE_CALCULO_PIS", "Base Cálculo PIS");
    Edt_BaseCalculoCofins = edit(p, "Edt_BaseCalculoCofins", "BASE_CALCULO_COFINS", "Base Cálculo COFINS");
    DBEdit53 = edit(p, "DBEdit53", "ALIQUOTA_PERCENTUAL_PIS", "Alíquota PIS");
    DBEdit54 = edit(p, "DBEdit54", "ALIQUOTA_PERCENTUAL_COFINS", "Alíquota COFINS");
    DBEdit55 = edit(p, "DBEdit55", "CREDITO_PRESUMIDO_PIS_COFINS", "Crédito Presumido");
    DBEdit56 = edit(p, "DBEdit56", "VALOR_PIS_NFE", "Valor PIS");
    DBEdit57 = edit(p, "DBEdit57", "VALOR_COFINS_NFE", "Valor COFINS");
    chkLiberadoPIS = caixa(p, "chkLiberadoPIS", "LIBERADO_VALOR_PIS_NFE1", "Alterar o valor do PIS");
    chkLiberadoCOFINS = caixa(p, "chkLiberadoCOFINS", "LIBERADO_VALOR_COFINS_NFE1", "Alterar o valor do COFINS");

    p = TabSheet14;
    DBEdit58 = edit(p, "DBEdit58", "BASE_CALCULO_ISS", "Base Cálculo");
    DBEdit59 = edit(p, "DBEdit59", "ALIQUOTA_ISS", "Alíquota");
    DBEdit60 = edit(p, "DBEdit60", "VALOR_ISS", "Valor Imposto");
    chkLiberadoISS = caixa(p, "chkLiberadoISS", "LIBERADO_VALOR_ISS1", "Alterar o valor do imposto");

    p = TabIVA;
    // Bound to the same columns as the ICMS page (situation, rate, base and value), so both pages
    // edit the same data. FormShow shows one or the other, never both.
    DBEditRubro = edit(p, "DBEditRubro", "CODIGO_SITUACAO_TRIBUTARIA", "Rubro");
    B_Rubro = botao(p, "B_Rubro", "...");
    DBText20 = texto(p, "DBText20", "DESCRICAO_SITUACAO_TRIBUTARIA");
    DBEditAliquotaIVA = edit(p, "DBEditAliquotaIVA", "ICMS", "Alíquota");
    DBEditBaseIVA = edit(p, "DBEditBaseIVA", "BASE_CALCULO_ICMS", "Base Cálculo");
    DBEditImpostoIVA = edit(p, "DBEditImpostoIVA", "VALOR_ICMS_NFE", "Valor Imposto");
    DBEditInciso = edit(p, "DBEditInciso", "IVA_INCISO", "Inciso");
    DBEditCasilla = edit(p, "DBEditCasilla", "IVA_CAIXA", "Casilla");

    p = TbS_TributacaoMonofasica;
    BEdt_qBCMonoReten = edit(p, "BEdt_qBCMonoReten", "QBCMONORETEN", "Quantidade Tributada Retenção");
    BEdt_adRemICMSReten = edit(p, "BEdt_adRemICMSReten", "ADREMICMSRETEN", "Alíquota Ad Rem Retenção");
    Edt_vICMSMonoReten = edit(p, "Edt_vICMSMonoReten", "VICMSMONORETEN", "Valor ICMS Retenção");
    Edt_PercentualDestino = edit(p, "Edt_PercentualDestino", "PERCENTUAL_DESTINO", "Percentual Destino");
    Edt_qBCMonoRet = edit(p, "Edt_qBCMonoRet", "QBCMONORET", "Quantidade Tributada Retido");
    Edt_adRemICMSRet = edit(p, "Edt_adRemICMSRet", "ADREMICMSRET", "Alíquota Ad Rem Retido");
    Edt_vICMSMonoRet = edit(p, "Edt_vICMSMonoRet", "VICMSMONORET", "Valor ICMS Retido");
    CkB_Libera_qBCMonoReten = caixa(p, "CkB_Libera_qBCMonoReten", "LIBERA_QBCMONORETEN", "Liberar");
    CkB_LiberavICMSMonoReten = caixa(p, "CkB_LiberavICMSMonoReten", "LIBERA_VICMSMONORETEN", "Liberar");
    CkB_LiberaqBCMonoRet = caixa(p, "CkB_LiberaqBCMonoRet", "LIBERA_QBCMONORET", "Liberar");
    CkB_LiberavICMSMonoRet = caixa(p, "CkB_LiberavICMSMonoRet", "LIBERA_VICMSMONORET", "Liberar");

    p = tbDifal;
    edtDifaBaseCalcUFTermino = edit(p, "edtDifaBaseCalcUFTermino", "DIFAL_BASE_ICMS_DESTINO", "Base Calc. UF Término");
    edtDifaAliquotaUFDestino = edit(p, "edtDifaAliquotaUFDestino", "DIFAL_ALIQUOTA_ICMS_DESTINO", "Alíquota UF Término");
    edtDifaPercentualPartilha = edit(p, "edtDifaPercentualPartilha", "DIFAL_PERCENTUAL_PARTILHA", "Percentual Partilha");
    edtAliquotaReducaoUfDest = edit(p, "edtAliquotaReducaoUfDest", "DIFAL_ALIQUOTA_REDUCAO_DESTINO", "Alíq. Redução UF Término");
    edtDifaAliquotaInterEstadual = edit(p, "edtDifaAliquotaInterEstadual", "DIFAL_ALIQUOTA_INTERESTADUAL", "Alíquota InterEstadual");
    edtDifaValorICMSInicio = edit(p, "edtDifaValorICMSInicio", "DIFAL_VALOR_ICMS_INICIO", "Valor ICMS Início");
    edtDifaValorICMSDestino = edit(p, "edtDifaValorICMSDestino", "DIFAL_VALOR_ICMS_DESTINO", "Valor ICMS Término");
    edtDifaPercentualPobreza = edit(p, "edtDifaPercentualPobreza", "DIFAL_PERCENTUAL_POBREZA", "% Combate Pobreza");
    edtDifaValorCombatePobreza = edit(p, "edtDifaValorCombatePobreza", "DIFAL_VALOR_COMBATE_POBREZA", "Valor Combate Pobreza");
    btnCalculoDifal = botao(p, "btnCalculoDifal", "Calcular");

    // This page holds a second page control between two panels; p moves from the upper panel to
    // the principal and then to the additional page.
    p = tbPrevidencia;
    pnlPrevClient = painel(p, "pnlPrevClient");
    PageControlPrevidencia = NovoComponente<TPageControl>(this, p, "PageControlPrevidencia");
    tbPrincipal = aba(PageControlPrevidencia, "tbPrincipal", "Retenção Principal");
    tbAdicional = aba(PageControlPrevidencia, "tbAdicional", "Retenção Adicional");
    pnlTotalPrev = painel(p, "pnlTotalPrev");
    p = pnlPrevClient;
    chkPossuiContribuicao = caixa(p, "chkPossuiContribuicao", "PREV_POSSUI_CONTRIBUICAO",
                                  "Possui Retenção da Contribuição Previdenciária");
    edtTipoImposto = edit(p, "edtTipoImposto", "CODIGO_TIPO_IMPOSTO", "Tipo Imposto");
    edtTipoServico = edit(p, "edtTipoServico", "CODIGO_TIPO_SERVICO", "Tipo Serviço");
    edtPrevBaseCalculo = edit(p, "edtPrevBaseCalculo", "PREV_BASE_CALCULO", "Base Retenção");
    p = tbPrincipal;
    edtPrincipalAliq = edit(p, "edtPrincipalAliq", "PREV_ALIQUOTA", "Alíquota");
    edtPrincipalRetApurada = edit(p, "edtPrincipalRetApurada", "PREV_RETENCAO_PRINCIPAL", "Retenção Apurada (+)");
    edtPrincipalSub = edit(p, "edtPrincipalSub", "PREV_RETENCAO_SUBCONTRATADO", "Ret. Subcontratados (-)");
    edtPrincipalRetido = edit(p, "edtPrincipalRetido", "PREV_VALOR_PROCESSO_PRINCIPAL", "Não Retidos por Processos (-)");
    edtPrincipalTotal = edit(p, "edtPrincipalTotal", "PREV_TOTAL_PRINCIPAL", "TOTAL   = ");
    chkLiberaRetencaoPrincipal = caixa(p, "chkLiberaRetencaoPrincipal", "LIBERA_RETENCAO_PRINCIPAL", "Liberar");
    // A label that works as a link: its click, set further down, opens the processes whose amount
    // is not retained.
    lblPrevProcessoPrincipal = rotulo(p, "lblPrevProcessoPrincipal", "Detalhes");
    p = tbAdicional;
    edt15Anos = edit(p, "edt15Anos", "PREV_BASE_15_ANOS", "Base 15 Anos");
    edt20anos = edit(p, "edt20anos", "PREV_BASE_20_ANOS", "Base 20 Anos");
    edt25Anos = edit(p, "edt25Anos", "PREV_BASE_25_ANOS", "Base 25 Anos");
    edtAliq15Anos = edit(p, "edtAliq15Anos", "PREV_ALIQUOTA_15_ANOS", "Alíquota 15 Anos");
    edtAliq20Anos = edit(p, "edtAliq20Anos", "PREV_ALIQUOTA_20_ANOS", "Alíquota 20 Anos");
    edtAliq25Anos = edit(p, "edtAliq25Anos", "PREV_ALIQUOTA_25_ANOS", "Alíquota 25 Anos");
    edtAdicionalApurada = edit(p, "edtAdicionalApurada", "PREV_RETENCAO_ADICIONAL", "Retenção Apurada (+)");
    edtValorProcessoAdicional = edit(p, "edtValorProcessoAdicional", "PREV_VALOR_PROCESSO_ADICIONAL", "Não Retido por Processo (-)");
    edtAdicionalTotal = edit(p, "edtAdicionalTotal", "PREV_TOTAL_ADICIONAL", "TOTAL    =");
    chkLiberaRetencaoAdicional = caixa(p, "chkLiberaRetencaoAdicional", "LIBERA_RETENCAO_ADICIONAL", "Liberar");
    lblPrevProcessoAdicional = rotulo(p, "lblPrevProcessoAdicional", "Detalhes");
    edtTotalGeralPrevidencia = edit(pnlTotalPrev, "edtTotalGeralPrevidencia", "PREV_TOTAL_GERAL", "Total Retenção");
    // The typed fields, painted and locked with the retention box.
    for (TDBEdit* e : {edtTipoImposto, edtTipoServico, edtPrevBaseCalculo, edtPrincipalSub, edt15Anos, edt20anos, edt25Anos})
        e->SetTag(1);

    GroupBox2 = grupo(Panel1, "GroupBox2", "Estoque");
    // The sign in each title tells whether the tax is taken out of the stock cost or added to it;
    // a click writes the mark and computes the unit cost again.
    cbIcms = caixa(GroupBox2, "cbIcms", "CREDITA_ICMS", "ICMS (-)");
    cbIpi = caixa(GroupBox2, "cbIpi", "CREDITA_IPI", "IPI (-)");
    cbPis = caixa(GroupBox2, "cbPis", "CREDITA_PIS", "PIS (-)");
    cbCofins = caixa(GroupBox2, "cbCofins", "CREDITA_COFINS", "COFINS (-)");
    CBICMSST = caixa(GroupBox2, "CBICMSST", "CREDITA_ICMS_ST", "ICMS ST (+)");
    cbxDifAliquota = caixa(GroupBox2, "cbxDifAliquota", "CREDITA_DIFERENCIAL_ALIQUOTA", "DIF (+)");
    DBEditCustoMedio = edit(GroupBox2, "DBEditCustoMedio", "VALOR_UNITARIO", "Custo Médio Unitário");
    // The cost is a result, shown here but not typed.
    DBEditCustoMedio->SetReadOnly(true);

    // A child of the form and not of Panel1, so that Panel1 can be disabled while a page here
    // stays usable. FormShow depends on this for returned invoices, and locking the whole editor
    // takes a call for each of the two.
    PageControl1 = NovoComponente<TPageControl>(this, this, "PageControl1");
    TabSheet2 = aba(PageControl1, "TabSheet2", "Distribuição Financeira");
    TabLoteValidade = aba(PageControl1, "TabLoteValidade", "Lote Validade");
    TabSheet1 = aba(PageControl1, "TabSheet1", "Patrimônio");
    TS_Importacao = aba(PageControl1, "TS_Importacao", "Importação");

    // These set handlers on the controls made above, so they cannot come earlier.
    LigaCodigos();
    LigaMaterial();
    LigaIva();

    // Handlers.
    DBEdit1->OnExit = [this](TObject* s) { DBEdit1Exit(s); };
    DBEdit11->OnExit = [this](TObject* s) { DBEdit11Exit(s); };
    DBEdit13->OnEnter = [this](TObject* s) { DBEdit13Enter(s); };
    DBEdit13->OnExit = [this](TObject* s) { DBEdit13Exit(s); };
    // The purchase unit recomputes the stock quantity as the purchase quantity does.
    DBLookupComboBox1->OnCloseUp = DBLookupComboBox1->OnExit = [this](TObject* s) { DBEdit13Exit(s); };
    // Choosing a unit with the keyboard does not close a list, so the key release recomputes the
    // quantity as well.
    DBLookupComboBox1->OnKeyUp = [this](TObject* s, Word&, TShiftState) { DBEdit13Exit(s); };
    // The rate is noted on entry, before the person can change it; by the time of the exit the row
    // already holds the new one. The IPI rate below is handled the same way.
    DBEdit4->OnEnter = [this](TObject*) { aliq_Old = N("ICMS"); };
    DBEdit4->OnExit = [this](TObject* s) { DBEdit4Exit(s); };
    DBEdit5->OnEnter = [this](TObject*) { aliq_IPI_Old = N("IPI"); };
    DBEdit5->OnExit = [this](TObject* s) { DBEdit5Exit(s); };
    // These fields share one wiring. DBEdit4, DBEdit5 and DBEdit13 are left out because they have
    // exits of their own.
    for (TDBEdit* e : {DBEdit3, DBEdit12, DBEdit14, DBEdit15, DBEdit17, DBEdit46, DBEdit19, DBEdit43, DBEdit16, DBEdit44,
                       DBEdit47, DBEdit52, Edt_BaseCalculoCofins, DBEdit53, DBEdit54, DBEdit58, DBEdit59,
                       Edt_AliquotaDesoneracao, Edt_ValorIcmsDestacadoNfe, Edt_AliquotaEstadoOrigem, DBEdit37,
                       Edt_BaseFCPST, Edt_AliquotaFCPST, Edt_BaseFCPSTRet, Edt_AliquotaFCPSTRet, BEdt_qBCMonoReten,
                       BEdt_adRemICMSReten, Edt_vICMSMonoReten, Edt_PercentualDestino, Edt_qBCMonoRet, Edt_adRemICMSRet,
                       Edt_vICMSMonoRet})
        LigaCampoValor(e);
    // Every change of the ICMS value, typed or written by the engine, reruns PIS/COFINS; only
    // while the editor shows the line, so that posting rows from the invoice editor stays as it was.
    DBEdit44->OnChange = [this](TObject*) {
        if (Visible()) RecalculaPisCofins();
    };
    // Changing the tax page puts the cursor on its first field. That field is found by component
    // name, so renaming a control in this constructor also needs the table behind
    // PrimeiroCampoAbaImposto to be changed. A page without an entry leaves the focus alone.
    PageControl4->OnChange = [this](TObject*) {
        if (!PageControl4->ActivePage()) return;
        const std::string campo = PrimeiroCampoAbaImposto(PageControl4->ActivePage()->Name());
        if (auto* e = campo.empty() ? nullptr : dynamic_cast<TWinControl*>(FindComponent(campo)))
            if (e->CanFocus()) e->SetFocus();
    };
    // The new mark is written to the row before the cost is computed, so that Valor_Unitario finds
    // it there. Outside edit or insert state the click is ignored, which covers the clicks that
    // come from moving to another row.
    auto custo = [this](TDBCheckBox* c, const char* coluna) {
        c->OnClick = [this, c, coluna](TObject*) {
            if (!Editando()) return;
            Define(coluna, c->Checked() ? 1 : 0);
            Valor_Unitario(c);
        };
    };
    custo(cbIcms, "CREDITA_ICMS");
    custo(cbIpi, "CREDITA_IPI");
    custo(cbPis, "CREDITA_PIS");
    custo(cbCofins, "CREDITA_COFINS");
    custo(CBICMSST, "CREDITA_ICMS_ST");
    custo(cbxDifAliquota, "CREDITA_DIFERENCIAL_ALIQUOTA");
    cbNaoConsideraDesconto->OnClick = [this](TObject* s) { cbNaoConsideraDescontoClick(s); };
    chkPossuiContribuicao->OnClick = [this](TObject* s) { chkPossuiContribuicaoClick(s); };
    // A change of a base, a rate or the subcontractors' amount runs the whole calculation.
    for (TDBEdit* e : {edtPrevBaseCalculo, edtPrincipalSub, edt15Anos, edt20anos, edt25Anos, edtPrincipalAliq, edtAliq15Anos,
                       edtAliq20Anos, edtAliq25Anos})
        e->OnExit = [this](TObject*) { CalculaRetencaoPrevidencia(); };
    // The two computed amounts can be typed over once released; leaving them only adds up the
    // totals, instead of starting the calculation from the bases again.
    for (TDBEdit* e : {edtPrincipalRetApurada, edtAdicionalApurada})
        e->OnExit = [this](TObject*) { TotalizaRetencaoPrevidencia(); };
    lblPrevProcessoPrincipal->OnClick = [this](TObject*) {
        // The first argument separates the principal retention (0) from the additional one (1),
        // and the column named is the amount of that same kind.
        AbreProcessosRetencao(0, "PREV_VALOR_PROCESSO_PRINCIPAL", NC("CODIGO_EMPRESA"), N("SEQUENCIAL_ITEM_ENTRADA"));
    };
    lblPrevProcessoAdicional->OnClick = [this](TObject*) {
        AbreProcessosRetencao(1, "PREV_VALOR_PROCESSO_ADICIONAL", NC("CODIGO_EMPRESA"), N("SEQUENCIAL_ITEM_ENTRADA"));
    };
    DbEdtValorSAproveitamentoICMSST->OnExit = [this](TObject* s) {
        double f = N("FORMATO_ICMS_ST_RETIDO");
        // With format 1 or 2 the retained value also becomes VALOR_ICMS_ST: 50.00 retained gives
        // 50.00 in both columns. With another format each column keeps its own value. The total
        // and the unit cost follow, in the order B_GravaClick uses, after the copy so that they
        // see it.
        if (Editando() && (f == 1 || f == 2)) Define("VALOR_ICMS_ST", N("VALOR_ICMS_ST_RETIDO"));
        Valor_Total(s);
        Valor_Unitario(s);
    };
    // The same handler on purpose: under format 1 or 2, leaving this field puts the retained value
    // back over one typed here.
    DbEdtValorAproveitamentoICMSST->OnExit = DbEdtValorSAproveitamentoICMSST->OnExit;
    DBLCBFormatoICMSST->OnCloseUp = [this](TObject* s) { DBLCBFormatoICMSSTCloseUp(s); };
    // The cost comes first, then the mark of the differential is brought up to date.
    DBEdit45->OnExit = [this](TObject* s) {
        Valor_Unitario(s);
        MarcaDiferencialAliquota();
    };
    LigaLiberacoes();

    // The sub-forms live as long as the editor.
    F_Nota_Entrada_Detalhe_Item_RegrasImposto = new TF_Nota_Entrada_Detalhe_Item_RegrasImposto(this);
    btnVisualizaRegrasImpostos->SetHint("Visualizar Regras de Impostos");
    btnVisualizaRegrasImpostos->SetVisible(false);
    btnVisualizaRegrasImpostos->OnClick = [this](TObject*) {
        // The line keeps the numbers of the tax rules for ICMS, IPI and PIS/COFINS, and the window
        // is opened for these three.
        F_Nota_Entrada_Detalhe_Item_RegrasImposto->ChamaTela(N("ID_PARAMETRO_IMP_ENT_ICMS"), N("ID_PARAMETRO_IMP_ENT_IPI"),
                                                             N("ID_PARAMETRO_IMP_ENT_PISCOFINS"));
    };

    // Each object gets the editor, whose controls must exist by now. TCiapItem also takes the
    // asset object, so Patrimonio has to be created before Ciap. Handlers set above that use these
    // pointers, such as cbTipoAplicacaoClick, do not run until later.
    Distribuicao = new TDistribuicaoItem(*this);
    Patrimonio = new TPatrimonioItem(*this);
    Ciap = new TCiapItem(*this, *Patrimonio);
    Lote = new TLoteItem(*this);
    Importacao = new TImportacaoItem(*this);
    LigaRetencao();
    PageControl1->OnChange = [this](TObject*) {
        // Batches are written as soon as they are posted, so the item must be stored before the
        // first one. On a new line, opening the batch page therefore saves the row, puts it back
        // into edit so that the person can go on, and sets the tag of Q_LoteValidade to 1. If the
        // save raises an error, the page is not prepared.
        if (PageControl1->ActivePage() != TabLoteValidade || !Lote->ConfereLotes()) return;
        if (MainTable && MainTable->State() == dsInsert) {
            Grava();
            if (MainTable->State() == dsBrowse) MainTable->Edit();
            Lote->Q_LoteValidade->SetTag(1);
        }
        Lote->AbaAtiva();
    };
}

// These calls stay on the editor for its users and are passed to the tab object that does the
// work.
bool TF_Nota_Entrada_Detalhe_Item_Novo::GerarBem() { return Patrimonio->GerarBem(); }
void TF_Nota_Entrada_Detalhe_Item_Novo::atualizaDadosBemPatrimonio() { Patrimonio->atualizaDadosBemPatrimonio(); }
bool TF_Nota_Entrada_Detalhe_Item_Novo::validaSomaParcelaCIAPBem() { return Ciap->validaSomaParcelaCIAPBem(); }
void TF_Nota_Entrada_Detalhe_Item_Novo::excluirCiapItem(double sequencialItemEntrada) {
    // A call on the class, not on the Ciap object: it works from the item number given, whatever
    // row the editor shows.
    TCiapItem::excluirCiapItem(sequencialItemEntrada);
}

TF_Nota_Entrada_Detalhe_Item_Novo::~TF_Nota_Entrada_Detalhe_Item_Novo() {
    // The window was created with this editor as its owner and goes away with it, so the global
    // must not be left pointing to it.
    F_Nota_Entrada_Detalhe_Item_RegrasImposto = nullptr;
    // Another editor may have taken the global over in the meantime; its pointer is then left
    // alone.
    if (F_Nota_Entrada_Detalhe_Item_Novo == this) F_Nota_Entrada_Detalhe_Item_Novo = nullptr;
}

// ---------------------------------------------------------------- row access

TField* TF_Nota_Entrada_Detalhe_Item_Novo::Campo(const std::string& Nome) const { return Linha().Campo(Nome); }
// The accessors from here on hold no state: each asks Linha() again, so they follow the current
// row and header and nothing has to be refreshed when the row changes.
double TF_Nota_Entrada_Detalhe_Item_Novo::N(const std::string& Nome) const { return Linha().N(Nome); }
std::string TF_Nota_Entrada_Detalhe_Item_Novo::T(const std::string& Nome) const { return Linha().T(Nome); }
void TF_Nota_Entrada_Detalhe_Item_Novo::Define(const std::string& Nome, const Variant& Valor) { Linha().Define(Nome, Valor); }
Variant TF_Nota_Entrada_Detalhe_Item_Novo::Cabecalho(const std::string& Nome) const { return Linha().Cabecalho(Nome); }
double TF_Nota_Entrada_Detalhe_Item_Novo::NC(const std::string& Nome) const { return Linha().NC(Nome); }
bool TF_Nota_Entrada_Detalhe_Item_Novo::Editando() const { return Linha().Editando(); }
char TF_Nota_Entrada_Detalhe_Item_Novo::Situacao() const { return Linha().Situacao(); }
// The opposite of SituacaoFechada, so both sides of the question use one rule.
bool TF_Nota_Entrada_Detalhe_Item_Novo::NotaAberta() const { return !SituacaoFechada(Situacao()); }

void TF_Nota_Entrada_Detalhe_Item_Novo::CalculaValorFCP(TDBEdit*, TField* Valor, double Base, double Aliquota) {
    // The value is the percentage of the base, rounded to cents: 333.33 at 2 percent is 6.6666,
    // stored as 6.67. Without a field, or when the row is not being edited, nothing is written.
    if (Valor && Editando()) Valor->SetAsFloat(Redonda(Base * Aliquota / 100, 2));
}

// The one way the editor rounds, shared with code outside it, so that its amounts agree with those
// computed elsewhere by the same function.
double TF_Nota_Entrada_Detalhe_Item_Novo::Redonda(double VR, int casasDecimais) { return RedondaBanco(VR, casasDecimais); }

// ---------------------------------------------------------------- lifecycle

void TF_Nota_Entrada_Detalhe_Item_Novo::AplicaAbertura() {
    // The answer depends on the invoice's import mark and situation and on the line's direct
    // application. Most parts of it are optional values: one that is not set leaves its controls
    // as they are, which is different from false.
    TEstadoAbertura a = EstadoAbertura(static_cast<int>(NC("IMPORTADA")), Situacao(), N("APLICACAO_DIRETA") == 1);
    auto libera = [](TWinControl* c, const std::optional<bool>& v) {
        if (v) LiberaEdicaoControles(c, *v);
    };
    libera(pnlCodigo, a.pnlCodigo);
    libera(pnlValores, a.pnlValores);
    // These three fields stay open inside panels that may just have been locked, so this must come
    // after the two calls above. A setting for the whole of Panel1 follows later and has the last
    // word.
    if (a.excecoesEditaveis && *a.excecoesEditaveis) {
        DBLookupComboBox1->SetEnabled(true);
        DBEdit19->SetReadOnly(false);
        DBEdit15->SetReadOnly(false);
    }
    libera(Panel1, a.Panel1);
    libera(PageControl1, a.PageControl1);
    if (a.Panel1 && !*a.Panel1) {
        // The whole editor is locked: the tax page control too.
        LiberaEdicaoControles(GroupBox1, false);
        LiberaEdicaoControles(GroupBox2, false);
    }
    // Belongs to the asset tab, whose object the constructor has already created.
    if (a.menuLocalizacao) {
        Patrimonio->MenuItem1->SetEnabled(*a.menuLocalizacao);
        Patrimonio->MenuItem2->SetEnabled(*a.menuLocalizacao);
    }
    if (a.formatoST) LiberaEdicaoControles(DBLCBFormatoICMSST, *a.formatoST);
    if (a.fcpST)
        for (TControl* c : std::initializer_list<TControl*>{Edt_BaseFCPST, Edt_AliquotaFCPST, Edt_ValorFCPST, Edt_BaseFCPSTRet,
                                                            Edt_AliquotaFCPSTRet, Edt_ValorFCPSTRet})
            c->SetEnabled(*a.fcpST);
    // The links and the commands below are plain yes or no, so they are set at every showing.
    // Buttons and menu entries for new and save change together, or one would offer what the other
    // refuses.
    lblPrevProcessoPrincipal->SetEnabled(a.linksRetencao);
    lblPrevProcessoAdicional->SetEnabled(a.linksRetencao);
    B_Novo->SetEnabled(a.novoGrava);
    B_Grava->SetEnabled(a.novoGrava);
    Novo1->SetEnabled(a.novoGrava);
    Grava1->SetEnabled(a.novoGrava);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AbreLinha(bool ItensPedidoBO) {
    // Gathers what the rules need into one structure, lets EstadoAberturaLinha decide and then
    // applies the result to the controls.
    const bool novo = MainTable->State() == dsInsert;
    TDadosAberturaLinha d;
    d.novo = novo;
    d.compraGrade = VarToStr(ValorConfiguracao("compra_grade")) == "1" ? 1 : 0;
    TQuery* rateio = Distribuicao->Q_Objeto_Custo_Empenho;
    // Reads the distribution query as it stands, so FormShow opens the distribution page before
    // calling this; with the query closed the line would count as having none.
    d.comRateio = rateio->Active() && !rateio->IsEmpty();
    TField* material = Campo("CODIGO_MATERIAL");
    d.materialSomenteLeitura = material && material->ReadOnly;
    d.estoque = Contexto.Estoque;
    // The callbacks of the context are optional; one that is not given counts as no.
    d.ordemEntregue = Contexto.OrdemCompraEntregue && Contexto.OrdemCompraEntregue();
    d.boletim = Contexto.BoletimVinculado && Contexto.BoletimVinculado();
    d.utilizaQuantidadeCaixa = static_cast<int>(NumCategoria("UTILIZA_QUANTIDADE_CAIXA"));
    d.origem = VarToStr(Cabecalho("ORIGEM"));
    d.informarQtdeAux = Contexto.vInformarQtdeAuxMovEstoque;
    d.itensPedidoBO = ItensPedidoBO;
    d.descontoCabecalhoHabilitado = Contexto.DBEdit8 && Contexto.DBEdit8->Enabled();
    d.descontoCabecalho = NC("DESCONTOS");
    const TEstadoAberturaLinha e = EstadoAberturaLinha(d);

    // The box may still be locked from an earlier material marked for direct application, so a new
    // line starts with it open.
    if (novo) cbTipoAplicacao->SetEnabled(true);
    // The warehouse can be chosen on a new line and is fixed on a stored one. With a return report
    // requested, this is left as it was set before.
    if (Contexto.solicita_boletim_ocorrencia == 0) {
        DBEdit11->SetEnabled(novo);
        DBEdit11->SetColor(novo ? clWindow : clMenu);
        b_almoxarifado->SetEnabled(novo);
    }
    for (TDBEdit* c : {DBEdit19, DBEdit13, DBEdit3, DBEdit12, DBEdit17}) {
        c->SetEnabled(!e.somenteValor);
        c->SetColor(e.somenteValor ? clMenu : clWindow);
    }
    // A line that carries only a value gets zeros, not nulls, in its quantities and unit price, as
    // the person cannot type in those fields.
    if (e.somenteValor)
        for (const char* c : {"QUANTIDADE_CAIXA", "QUANTIDADE_CONVERSAO", "QUANTIDADE_UND", "VALOR_UNITARIO_ITEM",
                              "PERCENTUAL_DESCONTO_ITEM", "VALOR_DESCONTO_ITEM"})
            Define(c, 0.0);
    // Enabled, white background and look-up button are three separate answers, so the field can
    // look open while locked, or the reverse.
    DBEdit1->SetEnabled(e.materialHabilitado);
    DBEdit1->SetColor(e.materialBranco ? clWindow : clMenu);
    b_fornecedor->SetEnabled(e.fornecedorHabilitado);
    // The field the line starts on when the first field cannot take the focus; only the last
    // focus of the opening counts, so nothing is focused (entered and left) on the way.
    focoAbertura_.clear();
    for (TFocoItem f : e.foco) {
        // The batch entry is a page, not a field: it brings the page to the front if it is
        // visible, and the entries after it are not considered.
        if (f == TFocoItem::Lote) {
            if (TabLoteValidade->TabVisible()) PageControl1->SetActivePage(TabLoteValidade);
            break;
        }
        // The purchase unit is the default, taken for an entry that none of the tests below names.
        TWinControl* c = DBLookupComboBox1;
        if (f == TFocoItem::Material) c = DBEdit1;
        else if (f == TFocoItem::Almoxarifado) c = DBEdit11;
        else if (f == TFocoItem::Quantidade) c = DBEdit13;
        else if (f == TFocoItem::Caixas) c = DBEdit19;
        focoAbertura_.push_back(c);
    }
    lblQuantidadeCaixa->SetVisible(e.caixasVisiveis);
    DBEdit19->SetVisible(e.caixasVisiveis);
    // Comes after the loop that enabled the quantity and value fields, because the two discount
    // fields have a rule of their own that must override it.
    DBEdit12->SetEnabled(e.descontoHabilitado);
    DBEdit17->SetEnabled(e.descontoHabilitado);
    // The stock quantity: computed from the purchase quantity (shown as a label) or typed.
    vCalculaQtdeEstoque = !e.qtdeEstoqueDigitada;
    if (!e.qtdeEstoqueDigitada) {
        DBTxtQdtEstoque->SetTop(DBLookupComboBox1->Top());
        DBTxtQdtEstoque->SetHeight(DBLookupComboBox1->Height());
        DBTxtQdtEstoque->SetReadOnly(true);
        DBTxtQdtEstoque->SetTabStop(false);
        DBTxtQdtEstoque->SetColor(clBtnFace);
        DBTxtQdtEstoque->Font()->SetColor(clNavy);
        DBTxtQdtEstoque->Font()->SetStyle(TFontStyles{fsBold});
    } else {
        DBTxtQdtEstoque->SetTop(DBLookupComboBox1->Top() - 4);
        DBTxtQdtEstoque->SetHeight(21);
        DBTxtQdtEstoque->SetReadOnly(false);
        DBTxtQdtEstoque->SetTabStop(true);
        DBTxtQdtEstoque->SetColor(clWhite);
        DBTxtQdtEstoque->Font()->SetColor(clWindowText);
        DBTxtQdtEstoque->Font()->SetStyle(TFontStyles{});
        // When the stock quantity is typed, the number of boxes plays no part and is cleared; the
        // remembered entry value of the field is set again to match the cleared row.
        Define("QUANTIDADE_CAIXA", Variant::Null());
        entrada_[DBEdit19] = N("QUANTIDADE_CAIXA");  // qtde_caixas_Old
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBLCBFormatoICMSSTCloseUp(TObject*) {
    // The situation is checked again with all its flags off, since the format changes which ST
    // fields apply. Then the exit of the retained value is run by hand, so that format 1 or 2
    // copies it and the totals follow at once.
    verifica_situacao(TFlagsSituacao::Todos(false));
    DbEdtValorSAproveitamentoICMSST->OnExit(DbEdtValorSAproveitamentoICMSST);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::FormShow(TObject* Sender) {
    // The editor is shown many times for different rows, so what an earlier line left behind is
    // set again here before anything is computed. The steps depend on one another: the working
    // values first, then the tab objects, AbreLinha, the marks and situations, the final locks,
    // and the base form last.
    ValorUnitarioAntigo = N("VALOR_UNITARIO");
    Q_FormatoICMSSTRetido->Close();
    Q_FormatoICMSSTRetido->Open();
    // Switched off while the starting values are put in place, and on again once they are
    // complete.
    executaVerificaSituacao = false;
    vCalculaQtdeEstoque = true;
    // Tax details of the previous line must not leak into this one.
    V_CodigoTipoTributacao = V_Diferimento = V_CodigoTipoReducao = 0;
    V_CodigoSituacaoTributaria.clear();
    V_TributacaoMonofasica = V_SituacaoTributariaIcmsOrigemMonofasica = false;
    v_aliquota_adrem_icms = v_indice_mistura = 0;
    V_CteDifal = VerificaDifalCTe();
    V_Categoria_CreditaICMS = V_Categoria_CreditaIPI = 0;
    // With the typed auxiliary quantity, a return report's loose-shipped items keep it computed.
    const bool itensPedidoBO =
        Contexto.vInformarQtdeAuxMovEstoque == 1 && Contexto.ItensPedidoBO && Contexto.ItensPedidoBO();
    const bool paraguai = VarToStr(ValorConfiguracao("codigo_pais_empresa")) == "5860";
    AplicaAbertura();
    for (TControl* c : std::initializer_list<TControl*>{cbIcms, cbIpi, cbPis, cbCofins, CBICMSST, cbxDifAliquota})
        c->SetVisible(!paraguai);
    // The IVA page replaces the five pages hidden here, and the active page is chosen to match, so
    // a hidden page is never left in front.
    for (TTabSheet* t : {TabSheet10, TSICMSST, TabSheet12, TabSheet13, TabSheet14}) t->SetTabVisible(!paraguai);
    TabIVA->SetTabVisible(paraguai);
    PageControl4->SetActivePage(paraguai ? TabIVA : TabSheet10);
    // Read straight from the table, because Q_Categoria is opened further down and may still hold
    // the category of an earlier invoice.
    V_Categoria_CreditaICMS = static_cast<int>(Num(BuscaValor("kodru_mat.categoria_nota_entrada", "NVL(credita_icms,0)",
                                                              "sequencial_categoria_entrada", "", Cabecalho("SEQUENCIAL_CATEGORIA_ENTRADA"))));
    V_Categoria_CreditaIPI = static_cast<int>(Num(BuscaValor("kodru_mat.categoria_nota_entrada", "NVL(credita_ipi,0)",
                                                             "sequencial_categoria_entrada", "", Cabecalho("SEQUENCIAL_CATEGORIA_ENTRADA"))));
    // There are two columns with nearly the same name. The one without underscores only serves as
    // a proposal, taken when it is positive and the line has no rate; a rate already on the line,
    // even 0, is kept.
    if (Editando() && Trim(T("ALIQUOTA_ESTADO_ORIGEM")).empty() && N("ALIQUOTAESTADOORIGEM") > 0)
        Define("ALIQUOTA_ESTADO_ORIGEM", N("ALIQUOTAESTADOORIGEM"));
    // Old and new values start out equal to the row, so the first comparison finds a change only
    // if the person makes one.
    aliq_Old = aliq_New = N("ICMS");
    aliq_IPI_Old = aliq_IPI_New = N("IPI");
    quantidade_Old = quantidade_new = N("QUANTIDADE_CONVERSAO");
    sit_trib_Old = sit_trib_New = T("CODIGO_SITUACAO_TRIBUTARIA");
    sit_trib_pis_cofins_old = sit_trib_pis_cofins_new = T("SITUACAO_TRIBUTARIA_PIS");
    sitTribIPIOld = sitTribIPINew = T("SITUACAO_TRIBUTARIA_IPI");
    // -1 stands for a line without a tax situation, so that it is not confused with a type of 0.
    V_CodigoTipoTributacao = T("CODIGO_SITUACAO_TRIBUTARIA").empty() ? -1 : static_cast<int>(N("CODIGO_TIPO_TRIBUTACAO"));
    executaVerificaSituacao = true;
    Q_Categoria->Close();
    Q_Categoria->ParamByName("categoria")->SetAsFloat(NC("SEQUENCIAL_CATEGORIA_ENTRADA"));
    Q_Categoria->Open();
    // A new row has no situation to check yet. The call needs the switch above turned on again and
    // comes after the category has been read.
    if (MainTable && MainTable->State() == dsEdit) verifica_situacao(TFlagsSituacao{});
    V_TributacaoMonofasica = V_SituacaoTributariaIcmsOrigemMonofasica = CstMonofasico(T("CODIGO_SITUACAO_TRIBUTARIA"));
    if (Editando() && T("UTILIZACAO").empty()) Define("UTILIZACAO", "C");
    if (MainTable && MainTable->Active()) {
        Q_Unidade->Close();
        Q_Unidade->ParamByName("material")->SetAsFloat(N("CODIGO_MATERIAL"));
        Q_Unidade->Open();
    }
    // Despite its name, vazio is true when the category is one for imports, and it then shows the
    // import page.
    bool vazio = !Q_Categoria->IsEmpty() && Num(Q_Categoria->FieldByName("IMPORTACAO")->Value()) == 1;
    TS_Importacao->SetTabVisible(vazio);
    if (MainTable && MainTable->Active()) {
        // Opened ahead of AbreLinha, which asks whether the line already has distribution rows.
        Distribuicao->Abre();
        Patrimonio->AplicaModo();
        if (Patrimonio->ModoAT()) {
            Ciap->cbGerarCIAP->SetTag(0);
            Ciap->cbGerarCIAPClick(false);
            Ciap->cbGerarCIAP->SetTag(1);
        }
        Ciap->validaBaseCiap = true;
        // The same rule as in cbTipoAplicacaoClick: the page shows when the category asks for it
        // or the box is ticked.
        TabSheet2->SetTabVisible(NumCategoria("OBJETO_CUSTO_ITEM_NOTA_ENTRADA") != 0 || cbTipoAplicacao->Checked());
        Lote->Abre();
        // A returned invoice's line: only the validity of its batches may change.
        const bool retorno = VarToStr(Cabecalho("ORIGEM")) == "R";
        Panel1->SetEnabled(!retorno);
        TabSheet2->SetEnabled(!retorno);
        Importacao->Abre();
        // Keeps the item's asset data as it is before the person changes anything; a cancelled
        // close puts this copy back.
        CopiaBens.Guarda(N("SEQUENCIAL_ITEM_ENTRADA"));
        // Rounded to four decimals, so a later comparison is not misled by the tail of a floating
        // point number.
        Qtde_Old = Redonda(N("QUANTIDADE_CONVERSAO"), 4);
        UNIDADE_MEDIDA_OLD = T("CODIGO_UNIDADE_MEDIDA");
        ValorAntigo = 0;
        // Follows Lote->Abre as well, because it may bring the batch page forward and first asks
        // whether that page is visible.
        AbreLinha(itensPedidoBO);
        PosicionaPaineisItem();
        if (Patrimonio->TabSheet9->TabVisible()) Patrimonio->PageControl3->SetActivePage(Patrimonio->TabSheet9);
        // Runs after AbreLinha, so a visible distribution page ends up in front even when the
        // batch page was chosen there.
        if (TabSheet2->TabVisible()) PageControl1->SetActivePage(TabSheet2);
        // The CIAP parcels as stored, not as an earlier showing left them.
        if (MainTable->State() == dsEdit) {
            Define("NUMERO_PARCELA_CIAP_BEM",
                   vs::itens::Valor("SELECT NUMERO_PARCELA_CIAP_BEM FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
                                    {{"I", Variant(N("SEQUENCIAL_ITEM_ENTRADA"))}}));
            Patrimonio->Q_SeriePlaca->Close();
            Patrimonio->Q_SeriePlaca->ParamByName("I")->SetAsFloat(N("SEQUENCIAL_ITEM_ENTRADA"));
            Patrimonio->Q_SeriePlaca->Open();
        }
    }
    AjustaForm();
    // A new line counts from 0, so its whole value is a change to the invoice total; for a stored
    // line of 100.00 changed to 120.00 the difference is 20.00.
    old_total_item = new_total_item = MainTable && MainTable->State() == dsInsert ? 0 : N("VALOR_MERCADORIA");
    // The first of material, warehouse and quantity that can be used. It must be set before the
    // base FormShow runs below.
    FirstTabField = DBEdit1->Enabled() ? static_cast<TWinControl*>(DBEdit1) : DBEdit11->Enabled() ? DBEdit11 : DBEdit13;
    // Every mark's field looks as the mark says, in the order the marks depend on each other.
    for (TDBCheckBox* c : {chkLiberadaBaseICMS, chkLiberadoICMS, chkLiberadoIPI, chkLiberadoPIS, chkLiberadoCOFINS, chkLiberadoISS})
        chkLiberadoICMSClick(c);
    // After the marks handled in the loop, since the base of the differential depends on what they
    // opened.
    CKLIBERABASEDIFClick(CKLIBERABASEDIF);
    chkLiberadoICMSClick(chkLiberadaValorDesoneracao);
    // The three situations as an exit would leave them: descriptions, rate fields and boxes.
    DBEdit20Exit(DBEdit20);
    DBEdit38Exit(DBEdit38);
    DBEdit51Exit(DBEdit51);
    HabilitaAbaDifal();
    AbreCodigos();
    TotalizaRetencaoPrevidencia();
    PageControlPrevidencia->SetActivePage(tbPrincipal);
    ConfiguraImpostoEntradaAutomatico();
    // When taxes are not computed automatically, a closed invoice needs its tax fields locked
    // here, as the situations just run have opened some of them.
    if (!vImpostoEntradaAutomatico && SituacaoFechada(Situacao())) BloqueiaTributacao();
    RecalculaPisCofins();
    // Applies the retention mark to its fields; in situation F this is skipped.
    if (Situacao() != 'F') chkPossuiContribuicaoClick(chkPossuiContribuicao);
    // Without a retention there is no amount to type over, so the two release boxes follow the
    // mark.
    chkLiberaRetencaoPrincipal->SetEnabled(chkPossuiContribuicao->Checked());
    chkLiberaRetencaoAdicional->SetEnabled(chkPossuiContribuicao->Checked());
    // The earlier lock by AplicaAbertura is not enough, which is why it is done once more at the
    // end.
    if (SituacaoFechada(Situacao())) {
        // After the marks made their fields editable: nothing of a closed invoice may change.
        LiberaEdicaoControles(Panel1, false);
        LiberaEdicaoControles(PageControl1, false);
    }
    TF_DetailGrid2::FormShow(Sender);
    // The list from AbreLinha is a fallback, used when FirstTabField cannot take the focus. The
    // first control that can is focused and the search ends there, so no other field is entered
    // and left on the way.
    if (!(FirstTabField && FirstTabField->Enabled() && FirstTabField->CanFocus()))
        for (TWinControl* c : focoAbertura_)
            if (c->Enabled() && c->CanFocus()) {
                c->SetFocus();
                break;
            }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::B_GravaClick(TObject* Sender) {
    // Total and cost are computed once more before the save, in that order, so that the stored row
    // matches the values last typed.
    Valor_Total(Sender);
    Valor_Unitario(Sender);
    // A line with a retention needs both codes: with a tax type of 5 and a service type of 0 the
    // save stops here and the row stays in edit.
    if (chkPossuiContribuicao->Checked() && (N("CODIGO_TIPO_IMPOSTO") == 0 || N("CODIGO_TIPO_SERVICO") == 0)) {
        MessageDlg("Atenção! Esta Nota exige que seja informado o Tipo Imposto e Tipo Serviço do item da Nota de Entrada!",
                   mtWarning, {mbOK});
        return;
    }
    TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::B_NovoClick(TObject* Sender) {
    // While this is set, cbTipoAplicacaoClick does not refuse the change of the box that comes
    // with the new row, although the distribution rows of the former line may still be open.
    executandoNovo_ = true;
    try {
        TF_DetailGrid2::B_NovoClick(Sender);
    } catch (...) {
        // Taken back on the error path as well; left on, the box could later be cleared over
        // existing distribution rows.
        executandoNovo_ = false;
        throw;
    }
    executandoNovo_ = false;
}

void TF_Nota_Entrada_Detalhe_Item_Novo::B_SairClick(TObject* Sender) {
    // A disabled save button means that the line is only being looked at. Whatever was touched is
    // dropped first, so FormClose finds nothing pending and does not ask about saving.
    if (!B_Grava->Enabled() && MainTable) {
        MainTable->CancelUpdates();
        if (MainTable->State() != dsBrowse) MainTable->Cancel();
    }
    TF_DetailGrid2::B_SairClick(Sender);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::FormClose(TObject*, TCloseAction& Action) {
    // Fills a structure with the facts of the moment and with callbacks, and leaves the order of
    // questions and checks to SequenciaFechamento. Plain members are fixed here, before the first
    // question; the callbacks are run later, when the sequence gets to them.
    TFechamento f;
    f.pergunta = [](const std::string& t) {
        // The kind of question is known by the start of its text, so the wording in the sequence
        // must keep this beginning. Only this question offers cancel, and closing the dialog
        // counts as cancel; in the others, anything but yes is a no.
        if (t.rfind("Dados alterados", 0) == 0) {
            int r = MessageDlg(t, mtConfirmation, mbYesNoCancel);
            return r == mrYes ? TResposta::Sim : r == mrNo ? TResposta::Nao : TResposta::Cancela;
        }
        return MessageDlg(t, mtConfirmation, mbYesNo) == mrYes ? TResposta::Sim : TResposta::Nao;
    };
    f.erro = [](const std::string& t) { MessageDlg(t, mtError, {mbOK}); };
    // After a save the row may be back in browse state; steps that write to it need it in edit
    // again.
    f.colocaEmEdicao = [this] {
        if (MainTable && MainTable->State() == dsBrowse) MainTable->Edit();
    };
    // Unsaved work is either a row still being edited or changes held in the cache. NO_Update
    // switches the question off altogether.
    f.pendente = MainTable && (MainTable->UpdatesPending() || Editando()) && !NO_Update;
    f.emInsercao = MainTable && MainTable->State() == dsInsert;
    f.comCache = MainTable && MainTable->UpdatesPending();
    f.grava = [this] { Grava(); };
    // A distribution is required by the line's direct application or by the category. A category
    // query that is closed or empty requires nothing.
    f.exigeRateio = N("APLICACAO_DIRETA") == 1 ||
                    (!Q_Categoria->Active() || Q_Categoria->IsEmpty()
                         ? false
                         : Num(Q_Categoria->FieldByName("OBJETO_CUSTO_ITEM_NOTA_ENTRADA")->Value()) == 1);
    f.verificaRateio = Contexto.Verifica_RateioItem;
    f.limpaMaterial = [this] { Define("CODIGO_MATERIAL", Variant::Null()); };
    f.cancela = [this] {
        // What the asset and CIAP pages wrote since the editor was shown goes with the answer.
        CopiaBens.Restaura();
        Cancela();
    };
    f.validaCiap = [this] { return validaSomaParcelaCIAPBem(); };
    f.abaLocalizacaoVisivel = Patrimonio->ModoAT() && Patrimonio->TabSheet9->TabVisible();
    // Left unset when the quantity is null, so the sequence can tell an empty quantity from a
    // typed 0.
    if (!Campo("QUANTIDADE_CONVERSAO") || !Campo("QUANTIDADE_CONVERSAO")->Value().IsNullOrEmpty())
        f.quantidadeConversao = N("QUANTIDADE_CONVERSAO");
    // The sum as stored now, not the one a footer last drew.
    f.qtdeObjeto = Patrimonio->qtde_objeto = f.abaLocalizacaoVisivel ? Patrimonio->SomaLocalizacao() : 0;
    f.entregaBens = [this] { Patrimonio->EntregaBens(); };
    f.conferirLotes = Lote->ConfereLotes();
    // The total is opened again when it is asked for, so batches posted or deleted a moment before
    // are counted. It is compared with QUANTIDADE_UND, as both are in the stock unit.
    f.totalLotes = [this] {
        Lote->AbreTotal();
        return Lote->Total();
    };
    f.quantidadeUnd = N("QUANTIDADE_UND");
    f.finalizaLotes = [this] { Lote->FinalizaLotes(); };
    // Refused or cancelled: the form stays open with its queries untouched, so the person can go
    // on with the line.
    if (!SequenciaFechamento(f)) {
        Action = caNone;
        return;
    }
    // Closed only after the sequence has agreed. FormShow opens them again for the next row.
    Distribuicao->Fecha();
    Q_Categoria->Close();
    Q_Unidade->Close();
    Q_FormatoICMSSTRetido->Close();
}
