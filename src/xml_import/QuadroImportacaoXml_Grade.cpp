// The item grid of the import form: columns, automatic entry-tax switch and unit checks,
// cell look-ups and validations (the material columns are in _Materiais).
#include <cmath>
#include <memory>
#include <optional>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_Global_Form.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"
#include "src/invoice_items/U_RegraImpostoEntrada.h"
#include "src/xml_import/CaixaAposTransacao.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using namespace vs::xml_import;

namespace {

// The values are band indexes: their order must match the captions that MontaColunasItens adds.
// bMaterial is 1 and so points to the second caption, "Material"; a band inserted in one list and
// not in the other shifts the columns after it.
enum TBanda { bItens, bMaterial, bCfop, bIcms, bIcmsST, bIpi, bPisCofins, bFcp };

// One grid column. Nome is the component name by which MontaColunasItens finds the column again,
// Campo is the field of the item table it shows, and Botao gives the cell a look-up button that
// calls BotaoColuna.
struct TColuna {
    const char* Nome;
    const char* Campo;
    const char* Titulo;
    TBanda Banda;
    bool Botao;
};

// The columns are created in this order. Nome has to be written out, as it cannot be derived from
// Campo: AliquotaIcms, for instance, is shown by cxGrid1DBBandedTableViewAliqICMS.
constexpr TColuna kColunas[] = {
    {"cxGrid1DBBandedTableView1ProdutoDe", "ProdutoDe", "Código", bItens, false},
    {"cxGrid1DBBandedTableView1ProdutoDescricao", "ProdutoDescricao", "Descrição", bItens, false},
    {"cxGrid1DBBandedTableView1ProdutoQtde", "ProdutoQtde", "Qtde", bItens, false},
    {"cxGrid1DBBandedTableView1UnidadeMedida", "UnidadeMedida", "Und", bItens, false},
    {"cxGrid1DBBandedTableView1ProdutoUnitario", "ProdutoUnitario", "Unitário", bItens, false},
    {"cxGrid1DBBandedTableView1ProdutoValor", "ProdutoValor", "Valor Bruto", bItens, false},
    {"cxGrid1DBBandedTableView1ProdutoValorLiquido", "ProdutoValorLiquido", "Valor Líquido", bItens, false},
    {"cxGrid1DBBandedTableView1ProdutoPara", "ProdutoPara", "Código", bMaterial, true},
    {"cxGrid1DBBandedTableView1DescricaoProdutoPara", "DescricaoProdutoPara", "Descrição", bMaterial, false},
    {"cxGrid1DBBandedTableView1UnidadeMaterial", "UnidadeMaterial", "Und", bMaterial, true},
    {"cxGrid1DBBandedTableView1QtdeCxPc", "QtdeCxPc", "Qtde Cx/Pç", bMaterial, false},
    {"cxGrid1DBBandedTableView1QuantidadeCompra", "QuantidadeCompra", "Qtde Compra", bMaterial, false},
    {"cxGrid1DBBandedTableView1FatorConversao", "FatorConversao", "Fator", bMaterial, false},
    {"cxGrid1DBBandedTableView1UnidadeEstoque", "UnidadeEstoque", "Und Estoque", bMaterial, false},
    {"cxGrid1DBBandedTableView1QuantidadeConvertida", "QuantidadeConvertida", "Qtde Estoque", bMaterial, false},
    {"cxGrid1DBBandedTableView1AplicacaoDireta", "AplicacaoDireta", "Aplicação Direta", bMaterial, false},
    {"cxGrid1DBBandedTableView1CodigoAlmoxarifado", "CodigoAlmoxarifado", "Almox", bMaterial, true},
    {"cxGrid1DBBandedTableView1NotaRemessa", "NotaRemessa", "Nota Remessa", bMaterial, true},
    {"cxGrid1DBBandedTableView1AgruparMaterial", "AgruparMaterial", "Agrupar Qtde*", bMaterial, false},
    {"cxGrid1DBBandedTableView1CfopDe", "CfopDe", "DE", bCfop, false},
    {"cxGrid1DBBandedTableView1CfopPara", "CfopPara", "PARA", bCfop, true},
    {"cxGrid1DBBandedTableView1IcmsDe", "IcmsDe", "DE", bIcms, false},
    {"cxGrid1DBBandedTableView1IcmsPara", "IcmsPara", "PARA", bIcms, true},
    {"cxGrid1DBBandedTableViewAliqICMS", "AliquotaIcms", "Alíq.", bIcms, false},
    {"cxGrid1DBBandedTableView1ReducaoIcms", "ReducaoIcms", "% Redução", bIcms, false},
    {"cxGrid1DBBandedTableView1FORMATO_ICMS_ST_RETIDO", "FORMATO_ICMS_ST_RETIDO", "Formato", bIcmsST, false},
    {"cxGrid1DBBandedTableView1BASE_CALCULO_ICMS_ST_RETIDO", "BASE_CALCULO_ICMS_ST_RETIDO", "Base Cálculo", bIcmsST, false},
    {"cxGrid1DBBandedTableView1ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_ICMS_ST_RETIDO", "Alíq.", bIcmsST, false},
    {"cxGrid1DBBandedTableView1VALOR_ICMS_ST_RETIDO", "VALOR_ICMS_ST_RETIDO", "Valor", bIcmsST, false},
    {"cxGrid1DBBandedTableView1ALIQUOTA_RED_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO", "Alíq Red.", bIcmsST, false},
    {"cxGrid1DBBandedTableView1IpiDe", "IpiDe", "DE", bIpi, false},
    {"cxGrid1DBBandedTableView1IpiPara", "IpiPara", "PARA", bIpi, true},
    {"cxGrid1DBBandedTableViewALIQIPI", "AliquotaIPI", "Alíq.", bIpi, false},
    {"cxGrid1DBBandedTableView1CofinsDe", "CofinsDe", "DE", bPisCofins, false},
    {"cxGrid1DBBandedTableView1CofinsPara", "CofinsPara", "PARA", bPisCofins, true},
    {"cxGrid1DBBandedTableViewAliqPIS", "AliquotaPis", "Alíq.PIS", bPisCofins, false},
    {"cxGrid1DBBandedTableView1ColumnALQCOFINS", "AliquotaCofins", "Alíq.COF", bPisCofins, false},
    {"cxGrid1DBBandedTableView1BASE_CALCULO_FCP_ST", "BASE_CALCULO_FCP_ST", "Base FCP ST", bFcp, false},
    {"cxGrid1DBBandedTableView1ALIQUOTA_CALCULO_FCP_ST", "ALIQUOTA_CALCULO_FCP_ST", "Alíq. FCP ST", bFcp, false},
    {"cxGrid1DBBandedTableView1VALOR_FCP_ST", "VALOR_FCP_ST", "Valor FCP ST", bFcp, false},
    {"cxGrid1DBBandedTableView1BASE_CALCULO_FCP_ST_RET", "BASE_CALCULO_FCP_ST_RET", "Base FCP ST Ret.", bFcp, false},
    {"cxGrid1DBBandedTableView1ALIQUOTA_CALCULO_FCP_ST_RET", "ALIQUOTA_CALCULO_FCP_ST_RET", "Alíq. FCP ST Ret.", bFcp, false},
    {"cxGrid1DBBandedTableView1VALOR_FCP_ST_RET", "VALOR_FCP_ST_RET", "Valor FCP ST Ret.", bFcp, false},
};

importacao_xml::sql::TComando Consulta(const std::string& SQL) { return importacao_xml::sql::TComando(SQL); }

}  // namespace

// Creates the bands first, because the columns refer to them by index, then the columns from
// kColunas, and last fills the members through which other methods reach single columns.
// ColunasItens later chooses which of them are visible and in what order.
void TQuadroImportacaoXml::MontaColunasItens() {
    auto* v = cxGrid1DBBandedTableView1;
    for (const char* banda : {"Itens", "Material", "CFOP", "ICMS", "ICMS ST", "IPI", "PIS/COFINS",
                              "FCP - Fundo de Combate a Pobreza"})
        v->Bands()->Add()->Caption = banda;
    for (const TColuna& c : kColunas) {
        TcxGridDBBandedColumn* col = v->CreateColumn();
        col->SetName(c.Nome);
        col->SetCaption(c.Titulo);
        col->DataBinding()->SetFieldName(c.Campo);
        col->Position.BandIndex = c.Banda;
        if (c.Botao) {
            auto* p = col->SetPropertiesClass<TcxButtonEditProperties>();
            std::string campo = c.Campo;
            // The field name is captured as its own copy, since the click comes long after the
            // loop's variables are gone.
            p->OnButtonClick = [this, campo](TObject* s, int) { BotaoColuna(campo, s); };
        }
    }
    // FindComponent returns null for a name it does not know, so a name changed in kColunas has to
    // be changed below too. The ReducaoIcms column is used right after without a null test.
    auto coluna = [&](const char* nome) { return static_cast<TcxGridDBBandedColumn*>(FindComponent(nome)); };
    cxGrid1DBBandedTableViewAliqICMS = coluna("cxGrid1DBBandedTableViewAliqICMS");
    cxGrid1DBBandedTableViewAliqPIS = coluna("cxGrid1DBBandedTableViewAliqPIS");
    cxGrid1DBBandedTableView1ColumnALQCOFINS = coluna("cxGrid1DBBandedTableView1ColumnALQCOFINS");
    cxGrid1DBBandedTableViewALIQIPI = coluna("cxGrid1DBBandedTableViewALIQIPI");
    cxGrid1DBBandedTableView1ProdutoPara = coluna("cxGrid1DBBandedTableView1ProdutoPara");
    cxGrid1DBBandedTableView1CfopDe = coluna("cxGrid1DBBandedTableView1CfopDe");
    cxGrid1DBBandedTableView1CfopPara = coluna("cxGrid1DBBandedTableView1CfopPara");
    cxGrid1DBBandedTableView1IcmsDe = coluna("cxGrid1DBBandedTableView1IcmsDe");
    cxGrid1DBBandedTableView1IcmsPara = coluna("cxGrid1DBBandedTableView1IcmsPara");
    cxGrid1DBBandedTableView1IpiDe = coluna("cxGrid1DBBandedTableView1IpiDe");
    cxGrid1DBBandedTableView1IpiPara = coluna("cxGrid1DBBandedTableView1IpiPara");
    cxGrid1DBBandedTableView1CofinsDe = coluna("cxGrid1DBBandedTableView1CofinsDe");
    cxGrid1DBBandedTableView1CofinsPara = coluna("cxGrid1DBBandedTableView1CofinsPara");
    cxGrid1DBBandedTableView1ReducaoIcms = coluna("cxGrid1DBBandedTableView1ReducaoIcms");
    cxGrid1DBBandedTableView1UnidadeMaterial = coluna("cxGrid1DBBandedTableView1UnidadeMaterial");
    cxGrid1DBBandedTableView1CodigoAlmoxarifado = coluna("cxGrid1DBBandedTableView1CodigoAlmoxarifado");
    cxGrid1DBBandedTableView1AplicacaoDireta = coluna("cxGrid1DBBandedTableView1AplicacaoDireta");
    cxGrid1DBBandedTableView1NotaRemessa = coluna("cxGrid1DBBandedTableView1NotaRemessa");
    cxGrid1DBBandedTableView1FatorConversao = coluna("cxGrid1DBBandedTableView1FatorConversao");
    cxGrid1DBBandedTableView1FORMATO_ICMS_ST_RETIDO = coluna("cxGrid1DBBandedTableView1FORMATO_ICMS_ST_RETIDO");
    cxGrid1DBBandedTableView1ALIQUOTA_ICMS_ST_RETIDO = coluna("cxGrid1DBBandedTableView1ALIQUOTA_ICMS_ST_RETIDO");
    cxGrid1DBBandedTableView1BASE_CALCULO_ICMS_ST_RETIDO = coluna("cxGrid1DBBandedTableView1BASE_CALCULO_ICMS_ST_RETIDO");
    cxGrid1DBBandedTableView1VALOR_ICMS_ST_RETIDO = coluna("cxGrid1DBBandedTableView1VALOR_ICMS_ST_RETIDO");
    cxGrid1DBBandedTableView1ALIQUOTA_RED_ICMS_ST_RETIDO = coluna("cxGrid1DBBandedTableView1ALIQUOTA_RED_ICMS_ST_RETIDO");
    // Checked in the cell's editor, whereas the other validations are attached to the table's
    // fields by LigaEventosItens.
    cxGrid1DBBandedTableView1ReducaoIcms->Properties()->OnValidate = [this](TObject*, Variant& valor, std::string&,
                                                                            bool&) { ValidaReducaoIcms(valor); };
    if (auto* c = coluna("cxGrid1DBBandedTableView1ProdutoValorLiquido")) c->Summary()->SetFooterKind(skSum);
    cxGrid1DBBandedTableView1->OnEditKeyDown = [this](TcxGridTableView* s, TcxGridColumn* c, Word& k, TShiftState sh) {
        cxGrid1DBBandedTableView1EditKeyDown(s, c, k, sh);
    };
}

// Lays out the grid from the caller's list: hides all columns, then shows the listed ones in the
// order given, and finally hides the bands left without a column. An unknown field or band raises
// an exception, at which point the columns not yet reached are still hidden.
void TQuadroImportacaoXml::ColunasItens(std::initializer_list<TColunaItens> Colunas) {
    auto* v = cxGrid1DBBandedTableView1;
    std::vector<bool> bandaUsada(static_cast<std::size_t>(v->Bands()->Count()), false);
    for (int i = 0; i < v->ColumnCount(); ++i) v->Columns(i)->SetVisible(false);
    int posicao = 0;
    for (const TColunaItens& c : Colunas) {
        // The result is null both for a field without a column and for a column of another class;
        // either one is refused.
        auto* col = dynamic_cast<TcxGridDBBandedColumn*>(v->GetColumnByFieldName(c.Campo));
        if (!col) throw Exception(std::string("Coluna da grade de itens inexistente: ") + c.Campo);
        int banda = -1;
        // Bands are matched by caption, not by TBanda, so the texts in Colunas must equal the ones
        // MontaColunasItens used, letter for letter.
        for (int b = 0; b < v->Bands()->Count(); ++b)
            if (v->Bands()->Items(b)->Caption == c.Banda) banda = b;
        if (banda < 0) throw Exception(std::string("Banda da grade de itens inexistente: ") + c.Banda);
        col->Position.BandIndex = banda;
        // One counter runs across all bands. Two columns in "Itens" followed by one in "Material"
        // get 0, 1 and 2, which keeps the listed order inside each band.
        col->Position.ColIndex = posicao++;
        col->SetCaption(c.Titulo);
        // For the tax columns this setting holds until HabilitaDesabilitaColunasImpostoAuto runs,
        // which overwrites Editing.
        col->Options.Editing = c.Edita;
        col->SetVisible(true);
        bandaUsada[static_cast<std::size_t>(banda)] = true;
    }
    for (int b = 0; b < v->Bands()->Count(); ++b) v->Bands()->Items(b)->Visible = bandaUsada[static_cast<std::size_t>(b)];
}

// Connects the item table to its handlers. OnValidate runs before a new value is accepted, and an
// exception or Abort there rejects it; OnChange runs after the value is in. Values set by code
// pass through both as well, so a look-up result is checked like a typed one.
void TQuadroImportacaoXml::LigaEventosItens() {
    TDataSet* d = RxMemoryData;
    auto campo = [&](const char* n) { return d->FieldByName(n); };
    campo("ProdutoPara")->OnValidate = [this](TField* f) { RxMemoryDataProdutoParaValidate(f); };
    campo("ProdutoPara")->OnChange = [this](TField* f) { RxMemoryDataProdutoParaChange(f); };
    campo("CfopPara")->OnValidate = [this](TField* f) { RxMemoryDataCfopParaValidate(f); };
    campo("IcmsPara")->OnValidate = [this](TField* f) { RxMemoryDataIcmsParaValidate(f); };
    campo("IcmsPara")->OnChange = [this](TField* f) { RxMemoryDataIcmsParaChange(f); };
    campo("IpiPara")->OnValidate = [this](TField* f) { RxMemoryDataIpiParaValidate(f); };
    campo("IpiPara")->OnChange = [this](TField* f) { RxMemoryDataIpiParaChange(f); };
    campo("CofinsPara")->OnValidate = [this](TField* f) { RxMemoryDataCofinsParaValidate(f); };
    campo("CofinsPara")->OnChange = [this](TField* f) { RxMemoryDataCofinsParaChange(f); };
    campo("UnidadeMaterial")->OnValidate = [this](TField* f) { RxMemoryDataUnidadeMaterialValidate(f); };
    campo("NotaRemessa")->OnValidate = [this](TField* f) { RxMemoryDataNotaRemessaValidate(f); };
    campo("FatorConversao")->OnChange = [this](TField* f) { RxMemoryDataFatorConversaoChange(f); };
    d->AfterOpen = [this](TDataSet* s) { RxMemoryDataAfterOpen(s); };
    d->OnNewRecord = [this](TDataSet* s) { RxMemoryDataNewRecord(s); };
    d->AfterScroll = [this](TDataSet* s) { RxMemoryDataAfterScroll(s); };
}

// ---------------------------------------------------------------- automatic entry-tax switch

void TQuadroImportacaoXml::HabilitaDesabilitaImpostoEntradaAutomatico() {
    // The leading :: calls the global function; without it the name would mean the method of this
    // class declared below. The switch also needs UsaRegrasImpostoEntrada() to be true.
    vImpostoEntradaAutomatico = UsaRegrasImpostoEntrada() && ::ImpostoEntradaAutomaticoAtivo();
    if (vImpostoEntradaAutomatico) {
        vDataImpostoEntradaAutomatico = DataInicioImpostoEntradaAutomatico();
        Variant entrada = edt_Data->EditValue();
        // Whole days; an empty entry date is before any start date.
        bool antes = VarIsNullOrEmpty(entrada) || VarIsNullOrEmpty(vDataImpostoEntradaAutomatico) ||
                     std::floor(static_cast<double>(edt_Data->Date())) < std::floor(vDataImpostoEntradaAutomatico.AsFloat());
        // An entry dated before the start of the automatic rules is taxed by hand, and the rules
        // button is hidden as well. With a start on 1 March, an entry on 1 March at any hour uses
        // the rules and one on the last day of February does not. A missing start date also counts
        // as before.
        if (antes) vImpostoEntradaAutomatico = false;
        btnVisualizaRegrasImpostos->SetVisible(!antes);
    } else {
        btnVisualizaRegrasImpostos->SetVisible(false);
    }
    // A generation without the rules keeps its tax columns as it built them.
    if (UsaRegrasImpostoEntrada()) HabilitaDesabilitaColunasImpostoAuto();
}

// Gives the general setting alone. It does not look at the entry date, so it can be true while
// vImpostoEntradaAutomatico is false.
bool TQuadroImportacaoXml::ImpostoEntradaAutomaticoAtivo() { return ::ImpostoEntradaAutomaticoAtivo(); }

// While the rules decide the taxes, these twelve columns cannot be edited; when the switch is off
// all of them can, including the "DE" ones, whatever ColunasItens had set. Members still null,
// because the columns were not built, are skipped.
void TQuadroImportacaoXml::HabilitaDesabilitaColunasImpostoAuto() {
    for (TcxGridDBBandedColumn* c : {cxGrid1DBBandedTableView1CfopPara, cxGrid1DBBandedTableView1IcmsPara,
                             cxGrid1DBBandedTableViewAliqICMS, cxGrid1DBBandedTableView1IpiPara,
                             cxGrid1DBBandedTableViewALIQIPI, cxGrid1DBBandedTableView1CofinsPara,
                             cxGrid1DBBandedTableViewAliqPIS, cxGrid1DBBandedTableView1ColumnALQCOFINS,
                             cxGrid1DBBandedTableView1CfopDe, cxGrid1DBBandedTableView1IcmsDe,
                             cxGrid1DBBandedTableView1IpiDe, cxGrid1DBBandedTableView1CofinsDe})
        if (c) c->Options.Editing = !vImpostoEntradaAutomatico;
}

// ---------------------------------------------------------------- units

void TQuadroImportacaoXml::validaUnidadeMedida(const std::string& Unidade) {
    // The unit is compared in upper case, so "kg" finds the unit registered as "KG".
    auto q = Consulta("SELECT 1 FROM KODRU_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA = :UNIDADE");
    q->ParamByName("UNIDADE")->SetAsString(AnsiUpperCase(Unidade));
    q->Open();
    if (q->IsEmpty()) throw Exception("Unidade de Medida informada não existe! Por Favor verifique!");
}

void TQuadroImportacaoXml::RxMemoryDataUnidadeMaterialValidate(TField* Sender) {
    // A material is always entered in its own unit; only another unit needs its conversion.
    if (Sender->AsString().empty() || Sender->AsString() == RxMemoryData->FieldByName("UnidadeEstoque")->AsString()) return;
    // Looks for a conversion of this very material, so ProdutoPara must already be filled in on
    // the row.
    auto q = Consulta("SELECT 1 FROM KODRU_MAT.CONVERSAO_UNIDADE WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL "
                      "AND UNIDADE_MEDIDA_CONVERSAO = :UNIDADE");
    q->ParamByName("CODIGO_MATERIAL")->SetAsFloat(NumeroDe(Variant(RxMemoryData->FieldByName("ProdutoPara")->AsString())));
    q->ParamByName("UNIDADE")->SetAsString(Sender->AsString());
    q->Open();
    if (q->IsEmpty()) {
        // The box gives the reason; Abort then rejects the typed unit without a second message.
        Application->MessageBox("Unidade de Medida não cadastrada para este material!", "Atenção", MB_ICONINFORMATION);
        Abort();
    }
}

// Writes the conversion factor of a material and unit into the current row; the field's change
// handler then recalculates the quantities. Without a registered conversion the row is left
// untouched, with the factor it had.
void TQuadroImportacaoXml::AtualizaFatorConversao(const std::string& Material,
                                                                       const std::string& Unidade) {
    const double material = NumeroDe(Variant(Material));
    const std::string unidade = AnsiUpperCase(Unidade);
    // Returns no value when the conversion does not exist, which keeps that case apart from a
    // stored factor of 0.
    auto le = [&]() -> std::optional<double> {
        auto q = Consulta("SELECT FATOR_CONVERSAO FROM KODRU_MAT.V_CONVERSAO_UNIDADE WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL "
                          "AND UNIDADE_MEDIDA_CONVERSAO = :CODIGO_UNIDADE_MEDIDA");
        q->ParamByName("CODIGO_MATERIAL")->SetAsFloat(material);
        q->ParamByName("CODIGO_UNIDADE_MEDIDA")->SetAsString(unidade);
        q->Open();
        if (q->IsEmpty()) return std::nullopt;
        return q->Fields[0]->AsFloat();
    };
    std::optional<double> fator;
    if (lidosMapeamento) {
        auto it = lidosMapeamento->fatores.find({material, unidade});
        if (it != lidosMapeamento->fatores.end()) fator = it->second;
        else if (!lidosMapeamento->todosFatores.count(material))
            fator = lidosMapeamento->fatores.emplace(std::pair{material, unidade}, le()).first->second;
    } else {
        fator = le();
    }
    if (!fator) return;
    TDataSet* d = RxMemoryData;
    if (d->State() == dsBrowse) d->Edit();
    d->FieldByName("FatorConversao")->SetAsFloat(*fator);
    // A row that the caller was already editing is posted here too, not just one opened above. A
    // row being inserted stays open, for the caller to complete and post.
    if (d->State() == dsEdit) d->Post();
}

// Recalculates from the document's quantity: factor 12 with ProdutoQtde 5 gives QuantidadeCompra 5
// and QuantidadeConvertida 60, rounded to three decimals. A cleared factor leaves the earlier
// quantities as they are.
void TQuadroImportacaoXml::RxMemoryDataFatorConversaoChange(TField* Sender) {
    if (Sender->IsNull()) return;
    TDataSet* d = RxMemoryData;
    double qtde = d->FieldByName("ProdutoQtde")->AsFloat();
    d->FieldByName("QuantidadeCompra")->SetAsFloat(qtde);
    d->FieldByName("QuantidadeConvertida")->SetAsFloat(ArredondaCasas(Sender->AsFloat() * qtde, 3));
}

// ---------------------------------------------------------------- cell validations

void TQuadroImportacaoXml::ValidaReducaoIcms(const Variant& Valor) {
    // Clearing the percentage is accepted with any ICMS code.
    if (VarIsNullOrEmpty(Valor) || VarToStr(Valor).empty()) return;
    std::string icms = RxMemoryData->FieldByName("IcmsPara")->AsString();
    // CST 20 and 70 are the situations with a reduced calculation base, so a reduction percentage
    // makes sense with them.
    if (icms == "020" || icms == "070") return;
    // The field is emptied before the refusal so that no percentage stays on the row beside an
    // ICMS code that does not admit one.
    RxMemoryData->FieldByName("ReducaoIcms")->Clear();
    Recusa("Não é possível informar o % Redução para o ICMS Informado. Por Favor, Verifique!", MB_ICONERROR);
}

// Checks that the first digit of the entry CFOP fits the origin of the document and throws when it
// does not. The parameter is not used: the value comes from the row, so CfopPara must already hold
// the code to be checked.
void TQuadroImportacaoXml::ValidaSentidoCFOP(const std::string&) {
    TDataSet* d = RxMemoryData;
    // Takes the first digit of the text read as a number: "5102" gives '5'. Empty or non-numeric
    // text gives '0', which matches no required digit and is therefore refused as an entry CFOP
    // whenever one is required.
    auto primeiro = [](const std::string& t) {
        double n = 0;
        TryStrToFloat(t, n);
        std::string s = FloatToStr(n);
        return s.empty() ? '0' : s[0];
    };
    const std::string cfopPara = d->FieldByName("CfopPara")->AsString();
    const char de = primeiro(d->FieldByName("CfopDe")->AsString()), para = primeiro(cfopPara);
    char exigido = 0;
    const char* cauda = nullptr;
    if (vTipoDocumentoXML == "NFe") {
        // The issuer's outgoing digit sets the entry digit: for CfopDe 5102, 1102 is accepted and
        // 2102 refused. A CfopDe that starts with any digit other than 5, 6 or 7 leaves exigido at
        // 0, and nothing is checked.
        if (de == '5') exigido = '1', cauda = "Dentro do Estado";
        if (de == '6') exigido = '2', cauda = "Fora do Estado";
        if (de == '7') exigido = '3', cauda = "em Exportação";
    } else if (!(vPermiteTrasporteInterestadual == 1 && ExisteExcecaoUfCfop())) {
        // For a CT-e the issuer's state is compared with the company's; CarregaCabecalhoDocumento
        // must have loaded both. The rule is waived when interstate transport is permitted and
        // ExisteExcecaoUfCfop() finds an exception, which is looked up just when that permission
        // is 1.
        if (UF == UfDestinatario)
            exigido = '1', cauda = "Dentro do Estado";
        else
            exigido = '2', cauda = "Fora do Estado";
    }
    if (exigido && para != exigido)
        throw Exception(nNF + " - O CFOP informado " + cfopPara +
                        " está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para utilização " +
                        cauda + "! Por favor, verifique!");
}

// The situations are catalogues, which BuscaValor reads once while the mapping's catalogue run
// lives (as long as lidosMapeamento): the value kept here is the one it would give again.
Variant TQuadroImportacaoXml::ColunaSituacao(const char* Tabela, const char* Coluna, const char* CampoChave,
                                                                const char* Condicao, const std::string& Codigo) {
    auto le = [&] { return BuscaValor(Tabela, Coluna, CampoChave, Condicao, Variant(Codigo)); };
    if (!lidosMapeamento) return le();
    // The key is made of all five arguments, so the same code read from another table or column
    // has its own entry. try_emplace first puts in an empty value, and novo tells whether it still
    // has to be read.
    auto [it, novo] = lidosMapeamento->situacoes.try_emplace({Tabela, Coluna, CampoChave, Condicao, Codigo});
    if (novo) {
        try {
            it->second = le();
        } catch (...) {
            // A failed read must take its empty entry away; otherwise the next call would find it
            // and return it as if it had been read.
            lidosMapeamento->situacoes.erase(it);
            throw;
        }
    }
    return it->second;
}

// Turns the typed note number into SequencialNotaSaida, the link to the outgoing note. The two
// fields are kept in step: an empty number clears the link, and a number that is not found clears
// it and is rejected.
void TQuadroImportacaoXml::RxMemoryDataNotaRemessaValidate(TField* Sender) {
    TDataSet* d = RxMemoryData;
    if (Sender->IsNull() || Sender->AsString().empty()) {
        d->FieldByName("SequencialNotaSaida")->Clear();
        return;
    }
    // A note qualifies when its category is marked as storage remittance, its client is the same
    // entity as the document's supplier, and at least one of its items is a product of the row's
    // material. The row's ProdutoPara must therefore be chosen before the note.
    auto q = Consulta(
        "SELECT S.SEQUENCIAL_NOTA_SAIDA FROM KODRU_MAT.NOTA_SAIDA S, KODRU_VEN.CATEGORIA_PEDIDO P, KODRU_FIN.CLIENTE C, "
        "KODRU_MAT.FORNECEDOR F "
        "WHERE S.SITUACAO = 'I' AND S.NOTA_SAIDA = :NOTA AND P.SEQUENCIAL_CATEGORIA_PEDIDO = S.SEQUENCIAL_CATEGORIA_PEDIDO "
        "AND NVL(P.REMESSA_ARMAZENAGEM, 0) = 1 AND C.CODIGO_CLIENTE = S.CODIGO_CLIENTE AND C.ID_ENTIDADE = F.ID_ENTIDADE "
        "AND F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR AND EXISTS (SELECT 1 FROM KODRU_VEN.ITEM_SAIDA_PRODUTO I, "
        "KODRU_VEN.PRODUTO R WHERE I.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA AND R.SEQUENCIAL_PRODUTO = "
        "I.SEQUENCIAL_PRODUTO AND R.CODIGO_MATERIAL = :MATERIAL)");
    q->ParamByName("NOTA")->SetAsFloat(Sender->AsFloat());
    q->ParamByName("CODIGO_FORNECEDOR")->SetAsFloat(codigo_fornecedor);
    q->ParamByName("MATERIAL")->SetAsFloat(vs::xml_import::NumeroDe(d->FieldByName("ProdutoPara")->Value()));
    q->Open();
    if (q->IsEmpty()) {
        // Cleared before the refusal, so the row does not remain linked to the note chosen
        // earlier.
        d->FieldByName("SequencialNotaSaida")->Clear();
        // As in the header load, the multiple CT-e import gets an exception and no box to answer.
        if (vImportacaoMultiCTe) throw Exception("Nota Remessa inválido ou não localizada.");
        Application->MessageBox("Nota Remessa inválido ou não localizada.", "Nota Remessa", MB_ICONINFORMATION);
        Abort();
    }
    d->FieldByName("SequencialNotaSaida")->SetAsFloat(q->Fields[0]->AsFloat());
}

// New rows start with 0 instead of null in these rates and FCP amounts, so a tax absent from the
// item reads as zero.
void TQuadroImportacaoXml::RxMemoryDataNewRecord(TDataSet*) {
    for (const char* c : {"AliquotaIPI", "AliquotaPis", "AliquotaCofins", "AliquotaIcms", "AliquotaIcmsST",
                          "BASE_CALCULO_FCP_ST", "ALIQUOTA_CALCULO_FCP_ST", "VALOR_FCP_ST", "BASE_CALCULO_FCP_ST_RET",
                          "ALIQUOTA_CALCULO_FCP_ST_RET", "VALOR_FCP_ST_RET"})
        RxMemoryData->FieldByName(c)->SetAsFloat(0);
}

// A warehouse is permitted for a material when ESTOQUE has a row for the pair; the quantity in
// stock is not looked at. The method returns true or throws, so callers get no false to handle.
bool TQuadroImportacaoXml::AlmoxarifadoPermitido(double Almoxarifado, double Material) {
    auto q = Consulta("SELECT 1 FROM KODRU_MAT.ESTOQUE WHERE CODIGO_ALMOXARIFADO = :ALMOX AND CODIGO_MATERIAL = :MATERIAL");
    q->ParamByName("ALMOX")->SetAsFloat(Almoxarifado);
    q->ParamByName("MATERIAL")->SetAsFloat(Material);
    q->Open();
    if (!q->IsEmpty()) return true;
    std::string texto = "ATENÇÃO: O almoxarifado " + FloatToStr(Almoxarifado) + " não está permitido para o material/produto " +
                        FloatToStr(Material) + "!\r\nVerifique no Cadastro de Materiais, aba Estoque, os almoxarifados permitidos.";
    // In the multiple import the text goes out as an ordinary exception, so no message box is
    // asked for.
    if (vImportacaoMultiCTe) throw Exception(texto);
    // Asked by the save, inside its transaction: the box waits for the rollback.
    throw ECaixaAposTransacao(texto, "Atenção", MB_ICONINFORMATION);
}

// ---------------------------------------------------------------- look-up buttons and F3

void TQuadroImportacaoXml::BotaoColuna(const std::string& Campo, TObject*) {
    // How one button column behaves: Tipo selects the search that MontaPesquisa opens, Grava posts
    // the row as soon as a value is chosen, and Travado closes the look-up while the entry taxes
    // are automatic.
    struct TBotao {
        const char* Campo;
        int Tipo;
        bool Grava;
        bool Travado;
    };
    // The four tax codes are the locked ones. Warehouse and material are not posted here, so after
    // choosing one of them the row stays in edit for further changes.
    static constexpr TBotao botoes[] = {{"CfopPara", 1, true, true},           {"IcmsPara", 2, true, true},
                                        {"IpiPara", 3, true, true},            {"CofinsPara", 4, true, true},
                                        {"CodigoAlmoxarifado", 5, false, false}, {"NotaRemessa", 10, true, false},
                                        {"UnidadeMaterial", 7, true, false},   {"ProdutoPara", 0, false, false}};
    TDataSet* d = RxMemoryData;
    for (const TBotao& b : botoes) {
        if (Campo != b.Campo) continue;
        // Leaves silently: the rules set these codes, so a manual choice is not offered.
        if (b.Travado && vImpostoEntradaAutomatico) Abort();
        std::string codigo = MontaPesquisa(b.Tipo);
        // An empty code means nothing was chosen, and the row has not yet been put into edit.
        if (codigo.empty()) return;
        if (d->State() == dsBrowse) d->Edit();
        // The assignment fires the validation attached in LigaEventosItens. A refused code leaves
        // the method from here, before the factor is updated or the row posted.
        d->FieldByName(b.Campo)->SetAsString(codigo);
        // Another unit means another factor, which can be looked up just when the row already has
        // its material.
        if (Campo == "UnidadeMaterial" && !d->FieldByName("ProdutoPara")->AsString().empty())
            AtualizaFatorConversao(d->FieldByName("ProdutoPara")->AsString(), codigo);
        // The state is tested again because AtualizaFatorConversao may already have posted the
        // row; posting outside edit or insert would raise an error.
        if ((b.Grava || Campo == "UnidadeMaterial") && (d->State() == dsEdit || d->State() == dsInsert)) d->Post();
        return;
    }
}

void TQuadroImportacaoXml::cxGrid1DBBandedTableView1EditKeyDown(TcxGridTableView*, TcxGridColumn* AItem,
                                                                                  Word& Key, TShiftState) {
    // 114 is the key code of F3. With automatic entry taxes the key is ignored in all columns,
    // while the buttons of unit, material, warehouse and remittance note still work with the
    // mouse.
    if (Key != 114 || vTipoDocumentoXML != "NFe" || vImpostoEntradaAutomatico || !AItem) return;
    // Columns without a look-up button have nothing to open, so F3 does nothing there.
    if (!AItem->PropertiesAs<TcxButtonEditProperties>()) return;
    BotaoColuna(AItem->DataBinding()->FieldName(), cxGrid1DBBandedTableView1);
}

void TQuadroImportacaoXml::btn_ExportaExcelNotaEntradaClick(TObject*) {
    if (RxMemoryData->IsEmpty()) return;
    ExportaGrid(cxGrid1);
}

void TQuadroImportacaoXml::btnVisualizaRegrasImpostosClick(TObject*) {
    // The rules form may not have been created, and an empty table has no row to take the rules
    // from; in both cases the click does nothing.
    if (RxMemoryData->IsEmpty() || !F_Nota_Entrada_Detalhe_Item_RegrasImposto) return;
    // Passes the three rule ids stored on the current row, so the screen shows the ICMS, IPI and
    // PIS/COFINS rules of the selected item.
    F_Nota_Entrada_Detalhe_Item_RegrasImposto->ChamaTela(RxMemoryData->FieldByName("id_parametro_imp_ent_ICMS")->AsFloat(),
                                                         RxMemoryData->FieldByName("id_parametro_imp_ent_IPI")->AsFloat(),
                                                         RxMemoryData->FieldByName("id_parametro_imp_ent_PISCOFINS")->AsFloat());
}
