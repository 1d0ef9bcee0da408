/*
 * Builds the form that imports an XML fiscal document as an entry invoice, and runs its create,
 * show, close and destroy steps. The constructor works in layers: in-memory tables and their data
 * sources, then queries, then panels and grids bound to those sources, and last the event wiring,
 * so each layer can use the pointers set by the one before. FormCreate resets the per-import
 * flags, FormShow loads the invoice and checks its referenced documents, and FormClose closes the
 * datasets. The document checks read the shared XMLDocument1, so it must hold the document before
 * they run. File-level flags are shared by every instance of the form, and vImportacaoMultiCTe
 * decides how a refusal reaches the caller.
 */
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

#include <set>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_Global_Form.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/NosXML.h"

using namespace vs::xml_import;

// Selects how Recusa reports: true raises an exception carrying the message, false shows a message
// box. FormCreate sets it back to false, so code that wants the exception mode must set it after
// FormCreate has run.
bool vImportacaoMultiCTe = false;
std::string vTipoDocumentoXML;
bool vParametroCteGravado = false;


namespace {

// Every query made here uses the same database alias, so they share one connection setting. An
// empty SQL argument leaves the statement blank, and whoever uses that query must give it a text
// before opening or executing it.
TQuery* NovaQuery(TComponent* Owner, const std::string& Nome, const std::string& SQL = "") {
    auto* q = NovoComponente<TQuery>(Owner, nullptr, Nome);
    q->DatabaseName = "Data_Base";
    if (!SQL.empty()) q->SQL.SetText(SQL);
    return q;
}

TDataSource* NovaFonte(TComponent* Owner, const std::string& Nome, TDataSet* DataSet) {
    auto* d = NovoComponente<TDataSource>(Owner, nullptr, Nome);
    d->SetDataSet(DataSet);
    return d;
}

// The table comes back without fields. The caller must add them with NovoCampo before the table is
// opened, as the constructor does right after each call.
TRxMemoryData* NovaTabela(TComponent* Owner, const std::string& Nome) {
    return NovoComponente<TRxMemoryData>(Owner, nullptr, Nome);
}

TSpeedButton* NovoBotao(TComponent* Owner, TWinControl* Pai, const std::string& Nome, const std::string& Caption) {
    auto* b = NovoComponente<TSpeedButton>(Owner, Pai, Nome);
    b->SetCaption(Caption);
    return b;
}

TLabel* NovoRotulo(TComponent* Owner, TWinControl* Pai, const std::string& Nome, const std::string& Caption) {
    auto* l = NovoComponente<TLabel>(Owner, Pai, Nome);
    l->SetCaption(Caption);
    return l;
}

// Groups are visible unless the caller says otherwise. The constructor passes false for those that
// start hidden, so their contents exist and are wired even while nothing is displayed.
TGroupBox* NovoGrupo(TComponent* Owner, TWinControl* Pai, const std::string& Nome, const std::string& Caption,
                     bool Visivel = true) {
    auto* g = NovoComponente<TGroupBox>(Owner, Pai, Nome);
    g->SetCaption(Caption);
    g->SetVisible(Visivel);
    return g;
}

// Builds the three linked parts of a grid: the control, one level in it, and the view the level
// displays. The view is the return value because columns are added to it, while the grid itself
// goes out through Grade, which must not be null.
TcxGridDBTableView* NovaGrade(TComponent* Owner, TWinControl* Pai, const std::string& NomeGrade,
                              const std::string& NomeView, TDataSource* Fonte, TcxGrid** Grade) {
    *Grade = NovoComponente<TcxGrid>(Owner, Pai, NomeGrade);
    // The view gets no parent control because it isn't a window of its own. It becomes visible
    // only through the level it is assigned to below.
    auto* v = NovoComponente<TcxGridDBTableView>(Owner, nullptr, NomeView);
    v->DataController()->SetDataSource(Fonte);
    TcxGridLevel* nivel = (*Grade)->Levels()->Add();
    nivel->SetGridView(v);
    return v;
}

// Columns of the header's read-only lists, shared by every generation: field, caption, shown.
struct TColunaLista {
    // Must match a field name of the table behind the view, since it becomes the column's data
    // binding. Renaming a field in the constructor means renaming it here too.
    const char* Campo;
    const char* Titulo;
    // A hidden column is still created and bound, as with DESC_RECEPCAO_FISICA in the B.O. list,
    // so its value stays within the view's reach without being displayed.
    bool Visivel;
};

constexpr TColunaLista kColunasOcAnimais[] = {
    {"ID_ORDEM_COMPRA_GADO", "Número", true},
    {"PECUARISTA", "Pecuarista", true},
    {"PROPRIEDADE", "Propriedade", true},
    {"VALOR_TOTAL", "Valor", true},
};
constexpr TColunaLista kColunasBO[] = {
    {"ID_BOLETIM_OCORRENCIA_DEV", "B.O.", true},  {"DATA", "Data", true},
    {"SEQUENCIAL_PEDIDO", "Pedido", true},         {"NF", "N.F.", true},
    {"TIPO_DEVOLUCAO", "Tipo Devolução", true},    {"DESC_RECEPCAO_FISICA", "DESC_RECEPCAO_FISICA", false},
};
constexpr TColunaLista kColunasOC[] = {
    {"ANO_ORDEM_COMPRA", "Ano", true},
    {"NUMERO_ORDEM_COMPRA", "Número", true},
    {"CODIGO_EMPENHO", "Conta Contábil", true},
    {"PRAZO_PAGAMENTO", "Prazo Pagamento", true},
};
constexpr TColunaLista kColunasDocRef[] = {
    {"Mod", "Modelo", true},        {"Nota", "Nota", true},   {"DataEmissao", "Data Emissão", true},
    {"especie", "Espécie", true},   {"serie", "Série", true}, {"chaveacesso", "Chave Acesso", true},
};

// Turns a view into a read-only list with one column per array entry, in array order. N is deduced
// from the array, so adding a row to a list needs no count to be changed.
template <std::size_t N>
void ColunasLista(TcxGridDBTableView* v, const TColunaLista (&Colunas)[N]) {
    // Editing, inserting and deleting are turned off for the whole view, so the rows of these
    // lists change only through code that writes to the table behind them.
    v->OptionsData.Editing = false;
    v->OptionsData.Inserting = false;
    v->OptionsData.Deleting = false;
    for (const TColunaLista& c : Colunas) {
        TcxGridDBColumn* col = v->CreateColumn();
        // Component names must be unique under one owner, so the view name is put in front: field
        // NF in view_BO becomes view_BONF. Code that looks a column up by name has to build it the
        // same way.
        col->SetName(v->Name() + c.Campo);
        col->SetCaption(c.Titulo);
        col->DataBinding()->SetFieldName(c.Campo);
        col->SetVisible(c.Visivel);
        col->Options.Editing = false;
    }
}

// The item grid's fields: name, type, size (0: 20 for texts).
struct TCampo {
    const char* Nome;
    TFieldType Tipo;
    // Used only for text fields. Zero means the default of 20, and the cost list in the
    // constructor uses -1 as a marker for a calculated field, not as a length.
    int Tamanho;
};

// One list feeds both the item table and its auxiliary copy, so a field added here appears in both
// unless CamposItem excludes it by name.
constexpr TCampo kCamposItem[] = {
    {"ProdutoDe", ftString, 20},
    {"ProdutoPara", ftString, 20},
    {"ProdutoDescricao", ftString, 40},
    {"ProdutoQtde", ftFloat, 0},
    {"ProdutoUnitario", ftFloat, 0},
    {"ProdutoValor", ftFloat, 0},
    {"ProdutoValorLiquido", ftFloat, 0},
    {"UnidadeMedida", ftString, 20},
    {"DescricaoProdutoPara", ftString, 60},
    {"NotaRemessa", ftInteger, 0},
    {"SequencialNotaSaida", ftInteger, 0},
    {"UnidadeMaterial", ftString, 20},
    {"QtdeCxPc", ftInteger, 0},
    {"QuantidadeCompra", ftFloat, 0},
    {"FatorConversao", ftFloat, 0},
    {"UnidadeEstoque", ftString, 20},
    {"QuantidadeConvertida", ftFloat, 0},
    {"AplicacaoDireta", ftInteger, 0},
    {"CodigoAlmoxarifado", ftFloat, 0},
    {"AgruparMaterial", ftString, 20},
    {"CfopDe", ftString, 20},
    {"CfopPara", ftString, 20},
    {"IcmsDe", ftString, 20},
    {"IcmsPara", ftString, 20},
    {"AliquotaIcms", ftFloat, 0},
    {"ReducaoIcms", ftFloat, 0},
    {"IpiDe", ftString, 20},
    {"IpiPara", ftString, 20},
    {"AliquotaIPI", ftFloat, 0},
    {"CofinsDe", ftString, 20},
    {"CofinsPara", ftString, 20},
    {"AliquotaPis", ftFloat, 0},
    {"AliquotaCofins", ftFloat, 0},
    {"FORMATO_ICMS_ST_RETIDO", ftFloat, 0},
    {"BASE_CALCULO_ICMS_ST_RETIDO", ftFloat, 0},
    {"ALIQUOTA_ICMS_ST_RETIDO", ftFloat, 0},
    {"VALOR_ICMS_ST_RETIDO", ftFloat, 0},
    {"ALIQUOTA_RED_ICMS_ST_RETIDO", ftFloat, 0},
    {"BASE_CALCULO_FCP_ST", ftFloat, 0},
    {"ALIQUOTA_CALCULO_FCP_ST", ftFloat, 0},
    {"VALOR_FCP_ST", ftFloat, 0},
    {"BASE_CALCULO_FCP_ST_RET", ftFloat, 0},
    {"ALIQUOTA_CALCULO_FCP_ST_RET", ftFloat, 0},
    {"VALOR_FCP_ST_RET", ftFloat, 0},
    {"BaseCalculoIcms", ftFloat, 0},
    {"ValorIcms", ftFloat, 0},
    {"BaseCalculoIcmsST", ftFloat, 0},
    {"AliquotaIcmsST", ftFloat, 0},
    {"ValorIcmsST", ftFloat, 0},
    {"BaseCalculoIPI", ftFloat, 0},
    {"ValorIPI", ftFloat, 0},
    {"BaseCalculoPIS", ftFloat, 0},
    {"ValorPIS", ftFloat, 0},
    {"BaseCalculoCofins", ftFloat, 0},
    {"ValorCofins", ftFloat, 0},
    {"DescontoItem", ftFloat, 0},
    {"ValorFrete", ftFloat, 0},
    {"DespesasAcessorias", ftFloat, 0},
    {"id_item", ftInteger, 0},
    {"PctReducaoAliq", ftInteger, 0},
    {"id_parametro_imp_ent_ICMS", ftFloat, 0},
    {"id_parametro_imp_ent_IPI", ftFloat, 0},
    {"id_parametro_imp_ent_PISCOFINS", ftFloat, 0},
};

// Creates one typed field in the dataset. Tipo2 is the field kind: fkData stores a value,
// fkCalculated holds one that is computed for each record. The field is returned so that a caller
// can go on to set properties such as DisplayFormat.
TField* NovoCampo(TDataSet* d, const std::string& Nome, TFieldType Tipo, int Tamanho = 0,
                  TFieldKind Tipo2 = fkData) {
    switch (Tipo) {
        // Only text takes the size into account: 0 gives 20 characters, 60 gives 60. The other
        // types are created with size 0 whatever the caller passes.
        case ftString: return new TStringField(d, Nome, Tamanho ? Tamanho : 20, Tipo2);
        case ftInteger: return new TIntegerField(d, Nome, 0, Tipo2);
        case ftDate: return new TDateField(d, Nome, 0, Tipo2);
        case ftDateTime: return new TDateTimeField(d, Nome, 0, Tipo2);
        // Any type without its own case becomes a float field. A new kind of field, such as a
        // boolean, needs a case above, or it would be stored as a number without any error.
        default: return new TFloatField(d, Nome, 0, Tipo2);
    }
}

// Adds the item fields to a table. With Auxiliar set, the result differs from the main table in
// two missing fields and one shorter text, so a copy between the two has to go field by field, by
// name, and not by position.
void CamposItem(TDataSet* d, bool Auxiliar) {
    for (const TCampo& c : kCamposItem) {
        std::string nome = c.Nome;
        // These two fields exist only in the main table. Looking them up by name in the auxiliary
        // one finds nothing.
        if (Auxiliar && (nome == "AgruparMaterial" || nome == "NotaRemessa")) continue;
        // DescricaoProdutoPara holds 60 characters in the main table and 40 in the auxiliary one.
        // The other sizes are the same in both.
        int tamanho = (Auxiliar && nome == "DescricaoProdutoPara") ? 40 : c.Tamanho;
        NovoCampo(d, nome, c.Tipo, tamanho);
    }
}

}  // namespace

TQuadroImportacaoXml::TQuadroImportacaoXml(TComponent* AOwner)
    : TF_DetailGrid5(AOwner) {
    SetBorderStyle(bsSizeable);
    SetWindowState(wsMaximized);
    // The buttons inherited from the base form are given new roles: the New button becomes the
    // divergence report and starts hidden, and the Save button becomes the import.
    B_Novo->SetCaption("&Imprimir Divergencias");
    B_Novo->SetVisible(false);
    B_Grava->SetCaption("&Importar");
    Novo1->SetVisible(false);
    Modifica1->SetVisible(false);
    // Created empty here. ChecaItensNFe and LeDocumentoCTe200 both read this one object, so
    // loading another document into it changes what both of them see.
    XMLDocument1 = NewXMLDocument();

    // ---------------------------------------------------------------- in-memory tables
    RxMemoryData = NovaTabela(this, "RxMemoryData");
    CamposItem(RxMemoryData, false);
    RxMemoryDataAux = NovaTabela(this, "RxMemoryDataAux");
    CamposItem(RxMemoryDataAux, true);
    DataSource = NovaFonte(this, "DataSource", RxMemoryData);

    RxMTitulos = NovaTabela(this, "RxMTitulos");
    NovoCampo(RxMTitulos, "Fornecedor", ftFloat);
    NovoCampo(RxMTitulos, "RazaoSocial", ftString, 100);
    NovoCampo(RxMTitulos, "NumeroDuplicata", ftString, 7);
    // The mask affects display only, and the stored value keeps its precision. Its comma and dot
    // are placeholders for the locale's separators, so 1234.5 appears with grouped thousands and
    // two decimals.
    NovoCampo(RxMTitulos, "Valor", ftFloat)->DisplayFormat = "###,###,###,##0.00";
    NovoCampo(RxMTitulos, "Sequencial", ftInteger);
    NovoCampo(RxMTitulos, "DataVencimento", ftDate);
    NovoCampo(RxMTitulos, "Aprovado", ftInteger);
    NovoCampo(RxMTitulos, "Adiantamento", ftInteger);
    NovoCampo(RxMTitulos, "SequencialTitulo", ftFloat);
    // Calculated, so it is not stored with the row: its text has to be supplied by the table's
    // calculation event each time a record is read.
    NovoCampo(RxMTitulos, "AdiantamentoDescricao", ftString, 40, fkCalculated);
    Ds_Titulos = NovaFonte(this, "Ds_Titulos", RxMTitulos);

    RxMDistribuicaoCusto = NovaTabela(this, "RxMDistribuicaoCusto");
    RxMDistribuicaoCustoAux = NovaTabela(this, "RxMDistribuicaoCustoAux");
    // The order of this list matters: its first eight entries also define the auxiliary cost
    // table. Put new fields at the end unless the auxiliary table needs them as well.
    const TCampo camposCusto[] = {
        {"CodigoContaContabil", ftFloat, 0}, {"ContaContabil", ftString, 100}, {"CodigoObjetoCusto", ftString, 7},
        {"ObjetoCusto", ftString, 19}, {"Valor", ftFloat, 0}, {"ProdutoPara", ftString, 20},
        {"CodigoAlmoxarifado", ftFloat, 0}, {"id_item", ftInteger, 0}, {"VALOR_DISTRIBUIDO", ftFloat, 0},
        {"A_DISTRIBUIR", ftFloat, -1}, {"ID_OBJETO_CUSTO_ITEM_ENTRADA", ftFloat, 0}, {"CODIGO_MATERIAL", ftFloat, 0},
        {"CODIGO_ALMOXARIFADO", ftFloat, 0}, {"SEQUENCIAL_NOTA_ENTRADA", ftFloat, 0},
        {"CODIGO_OBJETO_CUSTO", ftFloat, 0}, {"CODIGO_EMPENHO", ftFloat, 0}, {"VALOR_DESPESA", ftFloat, 0},
        {"ID_BEM", ftFloat, 0}, {"QUANTIDADE_COMBUSTIVEL", ftFloat, 0}, {"KM_ATUAL", ftFloat, 0},
        {"DESCRICAO_BEM", ftString, 60}, {"CODIGO_BEM", ftFloat, 0}, {"DESCRICAO_EMPENHO", ftString, 50},
        {"DESCRICAO_OBJETO_CUSTO", ftString, 40}, {"DESC_ORDEM_SERVICO", ftString, 255},
        {"NUM_OS_SERVICO", ftFloat, 0}, {"NUM_OS_MANUTENCAO_INDUSTRIAL", ftFloat, 0}, {"NUM_OS_FROTAS", ftFloat, 0},
        {"QUANTIDADE_OS_MANUTENCAO", ftFloat, 0}, {"ID_VIAGEM", ftFloat, 0},
        {"VIAGEM_DESCONTAR_ADIANTAMENTO", ftFloat, 0}, {"VIAGEM_DESCONTAR_COMISSAO", ftFloat, 0},
        {"CodigoCC", ftFloat, 0},
    };
    // Counts the entries already handled, so that the loop can tell the leading eight from the
    // rest.
    int n = 0;
    for (const TCampo& c : camposCusto) {
        // A negative size marks a calculated field. A_DISTRIBUIR, with -1, is the one entry that
        // takes this branch, and code must not try to store a value in it as in an ordinary field.
        if (c.Tamanho < 0)
            NovoCampo(RxMDistribuicaoCusto, c.Nome, c.Tipo, 0, fkCalculated);
        else
            NovoCampo(RxMDistribuicaoCusto, c.Nome, c.Tipo, c.Tamanho);
        // n is compared before it is increased, so entries 0 to 7, CodigoContaContabil to id_item,
        // are added to the auxiliary table. VALOR_DISTRIBUIDO arrives with n = 8 and is left out,
        // as is everything after it.
        if (n++ < 8) NovoCampo(RxMDistribuicaoCustoAux, c.Nome, c.Tipo, c.Tamanho);
    }
    DS_DistribuicaoCusto = NovaFonte(this, "DS_DistribuicaoCusto", RxMDistribuicaoCusto);

    RxMemoryOrdemCompra = NovaTabela(this, "RxMemoryOrdemCompra");
    NovoCampo(RxMemoryOrdemCompra, "NUMERO_ORDEM_COMPRA", ftString, 15);
    NovoCampo(RxMemoryOrdemCompra, "ANO_ORDEM_COMPRA", ftFloat);
    NovoCampo(RxMemoryOrdemCompra, "CODIGO_EMPENHO", ftFloat);
    NovoCampo(RxMemoryOrdemCompra, "PRAZO_PAGAMENTO", ftString, 40);
    DS_OrdemCompra = NovaFonte(this, "DS_OrdemCompra", RxMemoryOrdemCompra);

    RxMemoryBO = NovaTabela(this, "RxMemoryBO");
    NovoCampo(RxMemoryBO, "ID_BOLETIM_OCORRENCIA_DEV", ftFloat);
    NovoCampo(RxMemoryBO, "DATA", ftDateTime);
    NovoCampo(RxMemoryBO, "SEQUENCIAL_PEDIDO", ftFloat);
    NovoCampo(RxMemoryBO, "DESC_RECEPCAO_FISICA", ftString, 3);
    NovoCampo(RxMemoryBO, "NF", ftFloat);
    NovoCampo(RxMemoryBO, "TIPO_DEVOLUCAO", ftString, 8);
    DS_BO = NovaFonte(this, "DS_BO", RxMemoryBO);

    RxMemoryOcAnimais = NovaTabela(this, "RxMemoryOcAnimais");
    NovoCampo(RxMemoryOcAnimais, "ID_NOTA_ENTRADA_ORD_COMP_GADO", ftFloat);
    NovoCampo(RxMemoryOcAnimais, "SEQUENCIAL_NOTA_ENTRADA", ftFloat);
    NovoCampo(RxMemoryOcAnimais, "ID_ORDEM_COMPRA_GADO", ftFloat);
    NovoCampo(RxMemoryOcAnimais, "PECUARISTA", ftString, 100);
    NovoCampo(RxMemoryOcAnimais, "PROPRIEDADE", ftString, 40);
    NovoCampo(RxMemoryOcAnimais, "VALOR_TOTAL", ftFloat);
    DS_OcAnimais = NovaFonte(this, "DS_OcAnimais", RxMemoryOcAnimais);

    RxMemoryDocRelacionados = NovaTabela(this, "RxMemoryDocRelacionados");
    NovoCampo(RxMemoryDocRelacionados, "Nota", ftFloat);
    NovoCampo(RxMemoryDocRelacionados, "DataEmissao", ftString, 100);
    NovoCampo(RxMemoryDocRelacionados, "especie", ftString, 7);
    NovoCampo(RxMemoryDocRelacionados, "serie", ftString, 19);
    // An NF-e or CT-e access key has 44 digits, so the field holds a whole key. It is text because
    // a number of that length would lose digits and leading zeros.
    NovoCampo(RxMemoryDocRelacionados, "chaveacesso", ftString, 44);
    NovoCampo(RxMemoryDocRelacionados, "Mod", ftString, 20);
    NovoCampo(RxMemoryDocRelacionados, "Valor", ftString, 20);
    NovoCampo(RxMemoryDocRelacionados, "NotaNaoEncontrada", ftInteger);
    NovoCampo(RxMemoryDocRelacionados, "sequencial_nota", ftFloat);
    NovoCampo(RxMemoryDocRelacionados, "tipo_doc", ftString, 10);
    NovoCampo(RxMemoryDocRelacionados, "situacao", ftString, 30);
    DS_DocRelacionados = NovaFonte(this, "DS_DocRelacionados", RxMemoryDocRelacionados);

    // ---------------------------------------------------------------- statements
    q_CategoriaEntrada = NovaQuery(this, "q_CategoriaEntrada", SQL_CategoriaEntrada);
    ds_CategoriaEentrada = NovaFonte(this, "ds_CategoriaEentrada", q_CategoriaEntrada);
    Q_Almoxarifado = NovaQuery(this, "Q_Almoxarifado", SQL_Almoxarifado);
    ds_Almoxarifado = NovaFonte(this, "ds_Almoxarifado", Q_Almoxarifado);
    Q_ParametrosMateriais = NovaQuery(this, "Q_ParametrosMateriais", SQL_ParametrosMateriais);
    Q_FormatoST = NovaQuery(this, "Q_FormatoST", SQL_FormatoST);
    DS_FormatoST = NovaFonte(this, "DS_FormatoST", Q_FormatoST);
    Q_Titulo_Adiantamento = NovaQuery(this, "Q_Titulo_Adiantamento", SQL_TituloAdiantamento);
    DS_Titulo_Adiantamento = NovaFonte(this, "DS_Titulo_Adiantamento", Q_Titulo_Adiantamento);
    Q_VerificaTransportadora = NovaQuery(this, "Q_VerificaTransportadora", SQL_VerificaTransportadora);
    Q_BuscaNotaEntradaSaida = NovaQuery(this, "Q_BuscaNotaEntradaSaida", SQL_BuscaNotaEntradaSaida);
    // Queries created without a statement, like this one, are empty shells until the code that
    // uses them sets their SQL. Those with an SQL_ constant are ready for their parameters.
    Q_BuscaNfe = NovaQuery(this, "Q_BuscaNfe");
    Q_BuscaNFP = NovaQuery(this, "Q_BuscaNFP");
    Q_MaterialFornecedor = NovaQuery(this, "Q_MaterialFornecedor", SQL_MaterialFornecedor);
    q_buscaMaterialFornecedor = NovaQuery(this, "q_buscaMaterialFornecedor");
    Q_NatOperacao = NovaQuery(this, "Q_NatOperacao", SQL_NatOperacao);
    Q_STIcmsPara = NovaQuery(this, "Q_STIcmsPara", SQL_STIcmsPara);
    Q_IPIPara = NovaQuery(this, "Q_IPIPara", SQL_IPIPara);
    Q_PISCofinsPara = NovaQuery(this, "Q_PISCofinsPara", SQL_PISCofinsPara);
    Q_UltimoLancamento = NovaQuery(this, "Q_UltimoLancamento", SQL_UltimoLancamento);
    Q_SituacaoTributaria = NovaQuery(this, "Q_SituacaoTributaria");
    // Has the same statement as Q_BuscaParametroImport below, but is a separate query with its own
    // parameters and current record, so opening one does not disturb the other.
    Q_parametros_cte = NovaQuery(this, "Q_parametros_cte", SQL_BuscaParametroImport);
    Q_BuscaParametroImport = NovaQuery(this, "Q_BuscaParametroImport", SQL_BuscaParametroImport);
    Q_ContaContabil = NovaQuery(this, "Q_ContaContabil");
    Q_RateioCusto = NovaQuery(this, "Q_RateioCusto");
    Q_ModeloDocumento = NovaQuery(this, "Q_ModeloDocumento");
    Q_ParametroCobranca = NovaQuery(this, "Q_ParametroCobranca");
    Q_Divergencia = NovaQuery(this, "Q_Divergencia");
    Q_InsereNotaEntrada = NovaQuery(this, "Q_InsereNotaEntrada");
    Q_InsereItemNota = NovaQuery(this, "Q_InsereItemNota");
    Q_TituloPagar = NovaQuery(this, "Q_TituloPagar");
    Q_InsereMatFornec = NovaQuery(this, "Q_InsereMatFornec");
    Q_AlteraMatFornec = NovaQuery(this, "Q_AlteraMatFornec");
    Q_InsereConversao = NovaQuery(this, "Q_InsereConversao");
    Q_AtualizaConversao = NovaQuery(this, "Q_AtualizaConversao");
    Q_InsereOrdemCompra = NovaQuery(this, "Q_InsereOrdemCompra");
    Q_InsereDistribuicaoCusto = NovaQuery(this, "Q_InsereDistribuicaoCusto");
    Q_InsereDistribuicaoCustoDespesa = NovaQuery(this, "Q_InsereDistribuicaoCustoDespesa");
    Q_GravaXML = NovaQuery(this, "Q_GravaXML");

    // ---------------------------------------------------------------- header
    Panel_Dados = NovoComponente<TPanel>(this, this, "Panel_Dados");
    NovoRotulo(this, Panel_Dados, "lbNotaEntrada", "Nota Entrada");
    L_Documento = NovoRotulo(this, Panel_Dados, "L_Documento", "");
    NovoRotulo(this, Panel_Dados, "lbRemetente", "Remetente");
    L_Remetente = NovoRotulo(this, Panel_Dados, "L_Remetente", "");
    NovoRotulo(this, Panel_Dados, "lbValor", "Valor");
    L_Valor = NovoRotulo(this, Panel_Dados, "L_Valor", "");
    NovoRotulo(this, Panel_Dados, "lbDataEntrada", "Data Entrada");
    edt_Data = NovoComponente<TcxDateEdit>(this, Panel_Dados, "edt_Data");
    NovoRotulo(this, Panel_Dados, "lbCategoriaEntrada", "Categoria de Entrada");
    edt_CategoriaEntrada = NovoComponente<TcxTextEdit>(this, Panel_Dados, "edt_CategoriaEntrada");
    // The handlers capture this, so they are valid only while the form exists. The controls are
    // created with the form as their owner, which ties the two lifetimes together.
    edt_CategoriaEntrada->OnExit = [this](TObject* s) { edt_CategoriaEntradaExit(s); };
    b_Pesquisa = NovoBotao(this, Panel_Dados, "b_Pesquisa", "");
    b_Pesquisa->OnClick = [this](TObject* s) { b_PesquisaClick(s); };
    lblCategoria = NovoRotulo(this, Panel_Dados, "lblCategoria", "");
    NovoRotulo(this, Panel_Dados, "lbDataEmissao", "Data Emissão");
    edt_DataEmi = NovoComponente<TcxDateEdit>(this, Panel_Dados, "edt_DataEmi");
    lbAgruparQtde =
        NovoRotulo(this, Panel_Dados, "lbAgruparQtde", "*Agrupar Qtde: Não somar a quantidade ao fazer a importação");
    lbPreenchimento = NovoRotulo(this, Panel_Dados, "lbPreenchimento",
                                 "* Preencher a Data de Entrada e Categoria para os ítens serem exibidos");
    lbPreenchimento->SetVisible(false);
    btnPreview = NovoBotao(this, Panel_Dados, "btnPreview", "&DANFE");

    // ---------------------------------------------------------------- right of the header
    pnTopoDireito = NovoComponente<TPanel>(this, Panel_Dados, "pnTopoDireito");
    // This group and the three others in the right-hand panel start hidden, to be shown when the
    // import calls for them.
    gbOrdemCompraAnimais = NovoGrupo(this, pnTopoDireito, "gbOrdemCompraAnimais", "Ordem Compra Animais", false);
    view_OcAnimais = NovaGrade(this, gbOrdemCompraAnimais, "cxGridOcAnimais", "view_OcAnimais", DS_OcAnimais,
                               &cxGridOcAnimais);
    btnAdicionaOcAnimais = NovoBotao(this, gbOrdemCompraAnimais, "btnAdicionaOcAnimais", "");
    btnExcluiOcAnimais = NovoBotao(this, gbOrdemCompraAnimais, "btnExcluiOcAnimais", "");
    gbBoletimOcorrencia = NovoGrupo(this, pnTopoDireito, "gbBoletimOcorrencia", "Boletim Ocorrência", false);
    view_BO = NovaGrade(this, gbBoletimOcorrencia, "cxGridBO", "view_BO", DS_BO, &cxGridBO);
    btnAdicionaBO = NovoBotao(this, gbBoletimOcorrencia, "btnAdicionaBO", "");
    btnExcluiBO = NovoBotao(this, gbBoletimOcorrencia, "btnExcluiBO", "");
    cxDB_RegraFinanceira = NovoComponente<TRadioGroup>(this, gbBoletimOcorrencia, "cxDB_RegraFinanceira");
    cxDB_RegraFinanceira->SetCaption("Regra Financeira");
    // The order of the items fixes the index the radio group reports: 0 for Reembolso, 1 for
    // Compensação. Swapping them would change the meaning of any index that is stored or compared.
    cxDB_RegraFinanceira->Items()->Add("Reembolso");
    cxDB_RegraFinanceira->Items()->Add("Compensação");
    gbOrdemCompra = NovoGrupo(this, pnTopoDireito, "gbOrdemCompra", "Ordem Compra", false);
    view_OC = NovaGrade(this, gbOrdemCompra, "cxGridOC", "view_OC", DS_OrdemCompra, &cxGridOC);
    b_add_ordem = NovoBotao(this, gbOrdemCompra, "b_add_ordem", "");
    b_exclui_ordem = NovoBotao(this, gbOrdemCompra, "b_exclui_ordem", "");
    Memo_OrdemCompra = NovoComponente<TMemo>(this, gbOrdemCompra, "Memo_OrdemCompra");
    Memo_OrdemCompra->SetVisible(false);
    gbContratoDespesas = NovoGrupo(this, pnTopoDireito, "gbContratoDespesas", "Contrato Despesas", false);
    edtContrato = NovoComponente<TcxTextEdit>(this, gbContratoDespesas, "edtContrato");
    edtParcela = NovoComponente<TcxTextEdit>(this, gbContratoDespesas, "edtParcela");
    edtDataVencimento = NovoComponente<TcxDateEdit>(this, gbContratoDespesas, "edtDataVencimento");
    // These labels are created after the edits because each one needs its edit's pointer as the
    // focus target. The labels are not kept in members, as nothing changes them later through a
    // pointer.
    NovoRotulo(this, gbContratoDespesas, "lbContrato", "Contrato")->SetFocusControl(edtContrato);
    NovoRotulo(this, gbContratoDespesas, "lbParcela", "Parcela")->SetFocusControl(edtParcela);
    NovoRotulo(this, gbContratoDespesas, "lbDataVencimento", "Data Vencimento")->SetFocusControl(edtDataVencimento);
    btnContrato = NovoBotao(this, gbContratoDespesas, "btnContrato", "");
    btnParcela = NovoBotao(this, gbContratoDespesas, "btnParcela", "");
    txtContrato = NovoRotulo(this, gbContratoDespesas, "txtContrato", "");
    txtValor = NovoRotulo(this, gbContratoDespesas, "txtValor", "");

    // ---------------------------------------------------------------- middle
    pnlVencimentos = NovoComponente<TPanel>(this, this, "pnlVencimentos");
    grpDocReferenciados = NovoGrupo(this, pnlVencimentos, "grpDocReferenciados", "Documentos Referenciados");
    view_DocRef = NovaGrade(this, grpDocReferenciados, "cxGrid3", "view_DocRef", DS_DocRelacionados, &cxGrid3);
    // The four lists get their columns together, at the first point where all of their views
    // exist: view_DocRef is created just above.
    ColunasLista(view_OcAnimais, kColunasOcAnimais);
    ColunasLista(view_BO, kColunasBO);
    ColunasLista(view_OC, kColunasOC);
    ColunasLista(view_DocRef, kColunasDocRef);
    pnlDocRefNaoEncontrado = NovoComponente<TPanel>(this, grpDocReferenciados, "pnlDocRefNaoEncontrado");
    pnlDocRefNaoEncontrado->SetCaption(
        "Documento referenciado não encontrado em Notas Entrada ou a Nota de Entrada não está fechada");
    pnlDocRefNaoEncontrado->SetVisible(false);
    lbDocRefNaoEncontrado = NovoRotulo(this, pnlDocRefNaoEncontrado, "lbDocRefNaoEncontrado",
                                       "Documento referenciado não encontrado em Notas Entrada ou a Nota de Entrada não está fechada");
    pnlDocRefNaoEncontradoSaida = NovoComponente<TPanel>(this, grpDocReferenciados, "pnlDocRefNaoEncontradoSaida");
    pnlDocRefNaoEncontradoSaida->SetCaption("Documento referenciado como Nota de Saída não autorizado.");
    pnlDocRefNaoEncontradoSaida->SetVisible(false);
    grpTituloPagar = NovoGrupo(this, pnlVencimentos, "grpTituloPagar", "Títulos a Pagar");
    cxGrid2DBTableView1 = NovaGrade(this, grpTituloPagar, "cxGrid2", "cxGrid2DBTableView1", Ds_Titulos, &cxGrid2);
    pTituloPagar = NovoComponente<TPanel>(this, grpTituloPagar, "pTituloPagar");
    sbInserirTitulo = NovoBotao(this, pTituloPagar, "sbInserirTitulo", "Inclui Titulo");
    sbExcluirTitulo = NovoBotao(this, pTituloPagar, "sbExcluirTitulo", "Exclui Titulo");
    GBDistribuicao = NovoGrupo(this, pnlVencimentos, "GBDistribuicao", "Distribuição Financeira");
    cxGridDBDistribuicaoFinanceira = NovaGrade(this, GBDistribuicao, "cxGrid5", "cxGridDBDistribuicaoFinanceira",
                                               DS_DistribuicaoCusto, &cxGrid5);
    BIncluirDistribuicao = NovoBotao(this, GBDistribuicao, "BIncluirDistribuicao", "");
    BExcluirDistribuicao = NovoBotao(this, GBDistribuicao, "BExcluirDistribuicao", "");

    // ---------------------------------------------------------------- bottom: the item grid
    Panel3 = NovoComponente<TPanel>(this, this, "Panel3");
    cxGrid1 = NovoComponente<TcxGrid>(this, Panel3, "cxGrid1");
    // Assembled by hand because NovaGrade creates a plain table view, whereas the item grid needs
    // a banded one. The same chain applies: data source, level, then the view attached to the
    // level.
    cxGrid1DBBandedTableView1 = NovoComponente<TcxGridDBBandedTableView>(this, nullptr, "cxGrid1DBBandedTableView1");
    cxGrid1DBBandedTableView1->DataController()->SetDataSource(DataSource);
    cxGrid1Level1 = cxGrid1->Levels()->Add();
    cxGrid1Level1->SetName("cxGrid1Level1");
    cxGrid1Level1->SetGridView(cxGrid1DBBandedTableView1);
    MontaColunasItens();
    btn_ExportaExcelNotaEntrada = NovoBotao(this, Panel3, "btn_ExportaExcelNotaEntrada", "Exportar para Excel");
    btn_ExportaExcelNotaEntrada->OnClick = [this](TObject* s) { btn_ExportaExcelNotaEntradaClick(s); };
    btnVisualizaRegrasImpostos = NovoBotao(this, Panel3, "btnVisualizaRegrasImpostos", "Visualizar Regras de Impostos");
    btnVisualizaRegrasImpostos->SetVisible(false);
    btnVisualizaRegrasImpostos->OnClick = [this](TObject* s) { btnVisualizaRegrasImpostosClick(s); };

    pnlGerandoNota = NovoComponente<TPanel>(this, this, "pnlGerandoNota");
    pnlGerandoNota->SetCaption("Aguarde, criando nota!");
    pnlGerandoNota->SetVisible(false);

    // Event wiring comes after every panel, grid and table has been created, so the handlers can
    // be attached to components that already exist. A component added to the form should be
    // created above this point.
    LigaEventosItens();
    LigaEventosTitulosDistribuicao();
    LigaEventosPedidosRateio();
    CriaRelatorioDivergencia();
}

// The tax rules form is created by FormCreate without an owner, so no other component would
// destroy it. If it does have an owner, that owner destroys it, and freeing it here as well would
// be a double free. Clearing the global pointer lets the next FormCreate make a new one.
TQuadroImportacaoXml::~TQuadroImportacaoXml() {
    if (F_Nota_Entrada_Detalhe_Item_RegrasImposto && !F_Nota_Entrada_Detalhe_Item_RegrasImposto->Owner()) {
        F_Nota_Entrada_Detalhe_Item_RegrasImposto->Free();
        F_Nota_Entrada_Detalhe_Item_RegrasImposto = nullptr;
    }
}

// Refuses the import and does not return to the caller in either mode, so the code after a call
// can rely on the refused condition being false.
void TQuadroImportacaoXml::Recusa(const std::string& Mensagem, int Icone) {
    // In this mode the message travels in the exception, so no dialog halts the run and the caller
    // can deal with the text itself.
    if (vImportacaoMultiCTe) throw Exception(Mensagem);
    Application->MessageBox(Mensagem, "Atenção", Icone);
    // Abort raises the silent exception: the user has already read the message, so the operation
    // is unwound without a second error box.
    Abort();
}

// Goes through the det elements once, checking for repeated item numbers on the way and the total
// at the end. A document with both problems is therefore reported for the repeated number. It
// throws directly instead of calling Recusa, so it shows no dialog in either mode.
void TQuadroImportacaoXml::ChecaItensNFe() {
    // The path starts below the root element, so the root is expected to be the wrapper around NFe
    // and not NFe itself.
    IXMLNodePtr inf = Caminho(XMLDocument1->DocumentElement(), "NFe/infNFe");
    std::set<std::string> numeros;
    int itens = 0;
    for (IXMLNodePtr det = PrimeiroFilho(inf, "det"); det; det = ProximoIrmao(det, "det")) {
        ++itens;
        // Trimmed before it is compared, so that spaces around the number don't hide a repetition:
        // "3" and " 3 " count as the same item.
        const std::string numero = Trim(det->GetAttribute("nItem"));
        // insert reports in its second value whether the number was new. For items 1, 2, 2 the
        // third insertion returns false and the import stops there, naming item 2.
        if (!numeros.insert(numero).second)
            throw Exception("A NF-e repete o item de número " + numero +
                            " (nItem): o leiaute da NF-e não admite dois itens com o mesmo número.");
    }
    // The layout numbers items 1 to 990; a longer document is no NF-e.
    if (itens > kMaximoItensNFe)
        throw Exception("A NF-e tem " + std::to_string(itens) + " itens: o leiaute da NF-e admite no máximo " +
                        std::to_string(kMaximoItensNFe) + " itens por documento.");
}

// Reads the two parties of a version 2.00 CT-e. It leaves the typed view of the document in
// DocXMLCTe, which refers to XMLDocument1, and the party numbers in CNPJDestinatario and
// CNPJEmitente.
void TQuadroImportacaoXml::LeDocumentoCTe200() {
    // Activating the document parses it, and this has to happen before the typed binding below can
    // walk its elements.
    XMLDocument1->SetActive(true);
    DocXMLCTe = procCTe_v200::GetcteProc200(XMLDocument1);
    auto inf = DocXMLCTe->Get_CTe()->Get_InfCte();
    const std::string cnpj = inf->Get_Dest()->Get_CNPJ();
    // The recipient can be a person rather than a company. When CNPJ is empty the CPF is used, so
    // CNPJDestinatario may hold 11 digits instead of 14, and code that compares or formats it must
    // accept both.
    CNPJDestinatario = cnpj.empty() ? inf->Get_Dest()->Get_CPF() : cnpj;
    CNPJEmitente = inf->Get_Emit()->Get_CNPJ();
}

// Puts the per-import state back to its starting values. Two of the flags are file-level variables
// and would otherwise carry over from an earlier import in the same process.
void TQuadroImportacaoXml::FormCreate(TObject* Sender) {
    TF_DetailGrid5::FormCreate(Sender);
    Confere = false;
    ExisteRegraCTE = false;
    ExisteRegraNFE = false;
    vImportacaoMultiCTe = false;
    ImportacaoAutomatica = false;
    // Each import may learn its category's CT-e parameter (not one for the library's lifetime).
    vParametroCteGravado = false;
    // Reuses the tax rules form if one already exists. Otherwise it is created without an owner,
    // which is the case the destructor looks for when it decides whether to free it.
    if (!F_Nota_Entrada_Detalhe_Item_RegrasImposto)
        F_Nota_Entrada_Detalhe_Item_RegrasImposto = Create<TF_Nota_Entrada_Detalhe_Item_RegrasImposto>(nullptr);
    F_Nota_Entrada_Detalhe_Item_RegrasImposto->SetCaption("Regras de Impostos de Entrada");
}

// The order matters: the invoice data must be loaded before the referenced documents can be
// checked against it.
void TQuadroImportacaoXml::FormShow(TObject* Sender) {
    TF_DetailGrid5::FormShow(Sender);
    HabilitaDesabilitaImpostoEntradaAutomatico();
    CarregaDadosNotaFiscal();
    // Both warnings are hidden after the load and before the check, so a panel left visible by an
    // earlier showing is cleared and the check that follows has the last word on them.
    pnlDocRefNaoEncontrado->SetVisible(false);
    pnlDocRefNaoEncontradoSaida->SetVisible(false);
    ConfereDocumentosReferenciados();
    // Reset last, so any value given to it during the load or the check does not survive the
    // opening of the form.
    vCategoriaServico = 0;
}

void TQuadroImportacaoXml::FormClose(TObject* Sender, TCloseAction& Action) {
    TF_DetailGrid5::FormClose(Sender, Action);
    // The element type is written out because the list mixes TQuery and TRxMemoryData pointers,
    // from which the compiler could not deduce a single type. Close is then called through the
    // common TDataSet base.
    for (TDataSet* d : std::initializer_list<TDataSet*>{
             Q_Almoxarifado, Q_AlteraMatFornec, Q_AtualizaConversao, Q_BuscaNotaEntradaSaida, Q_BuscaParametroImport,
             Q_BuscaNFP, Q_BuscaNfe, q_CategoriaEntrada, Q_ContaContabil, Q_Divergencia, Q_FormatoST, Q_IPIPara,
             Q_InsereConversao, Q_InsereItemNota, Q_MaterialFornecedor, Q_ModeloDocumento, Q_NatOperacao,
             Q_ParametroCobranca, Q_ParametrosMateriais, Q_parametros_cte, Q_PISCofinsPara, Q_RateioCusto,
             Q_SituacaoTributaria, Q_STIcmsPara, Q_Titulo_Adiantamento, Q_UltimoLancamento, Q_VerificaTransportadora,
             RxMemoryData, RxMemoryDataAux, RxMTitulos, RxMDistribuicaoCusto, RxMDistribuicaoCustoAux,
             RxMemoryOrdemCompra, RxMemoryBO, RxMemoryOcAnimais, RxMemoryDocRelacionados})
        d->Close();
    // Set after the base handler so that this choice replaces whatever the base picked. With
    // caFree the form destroys itself once closed, so pointers to it must not be used afterwards.
    Action = caFree;
}
