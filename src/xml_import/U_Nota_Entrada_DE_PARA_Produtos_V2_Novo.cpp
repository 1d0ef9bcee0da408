// The second generation's own rules: its opening, the mapping of an NF-e 3.10's items and of a
// CT-e's components, the category exit, the header's IPI and the cost lines made before the
// save's checks.
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V2_Novo.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/rtl/SysUtils.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarRegras.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/LeitoresImpostos.h"
#include "src/xml_import/NosXML.h"
#include "src/xml_import/CaixaAposTransacao.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using namespace vs::xml_import;
using namespace importacao_xml;
using namespace importacao_xml::sql;

// Turns an NF-e 3.10 or a CT-e into grid rows, and checks and groups those rows when the invoice
// is saved. ExecutaWS binds the document and has to come first, because the tax readers go through
// that binding. The mapping methods then write one row per item or freight component, using Imp as
// the scratch area for the taxes of the row in hand. MapeiaItensNFe also collects order references
// in OrdensDocumento, which CategoriaAplicada later turns into listed orders. On the save side,
// ChecaItens and ChecaDistribuicao refuse incomplete rows, and PreencheItemAgrupado folds a run of
// rows into one item in RxMemoryDataAux.
TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo* F_Nota_Entrada_DE_PARA_Produtos_V2_Novo = nullptr;

TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo(TComponent* AOwner)
    : TQuadroGeracoesAntigas(AOwner) {
    SetName("F_Nota_Entrada_DE_PARA_Produtos_V2_Novo");
    SetCaption("Importação de XML CTe 2.00 e NFe 3.10");
    // Without a button edit a column is read-only, but for the supplier's unit, the factor, the
    // grouping tick and the four rates.
    ColunasItens({{"ProdutoDe", "Itens", "Código", false},
                  {"ProdutoDescricao", "Itens", "Descrição", false},
                  {"ProdutoQtde", "Itens", "Qtde", false},
                  {"UnidadeMedida", "Itens", "Und", true},
                  {"ProdutoUnitario", "Itens", "Unitário", false},
                  {"ProdutoValor", "Itens", "Valor Bruto", false},
                  {"ProdutoValorLiquido", "Itens", "Valor Líquido", false},
                  {"ProdutoPara", "Material", "Código", true},
                  {"DescricaoProdutoPara", "Material", "Descrição", false},
                  {"UnidadeMaterial", "Material", "Und", true},
                  {"QuantidadeCompra", "Material", "Qtde Compra", false},
                  {"FatorConversao", "Material", "Fator", true},
                  {"UnidadeEstoque", "Material", "Und Estoque", false},
                  {"QuantidadeConvertida", "Material", "Qtde Estoque", false},
                  {"AplicacaoDireta", "Material", "Ap.D", false},
                  {"CodigoAlmoxarifado", "Material", "Almox", true},
                  {"AgruparMaterial", "Material", "Agrupar Qtde*", true},
                  {"CfopDe", "CFOP", "DE", false},
                  {"CfopPara", "CFOP", "PARA", true},
                  {"IcmsDe", "ICMS", "DE", false},
                  {"IcmsPara", "ICMS", "PARA", true},
                  {"AliquotaIcms", "ICMS", "Alíq.", true},
                  {"IpiDe", "IPI", "DE", false},
                  {"IpiPara", "IPI", "PARA", true},
                  {"AliquotaIPI", "IPI", "Alíq.", true},
                  {"CofinsDe", "PIS/COFINS", "DE", false},
                  {"CofinsPara", "PIS/COFINS", "PARA", true},
                  {"AliquotaPis", "PIS/COFINS", "Alíq.PIS", true},
                  {"AliquotaCofins", "PIS/COFINS", "Alíq.COF", true}});
    btn_ExportaExcelNotaEntrada->SetVisible(false);
    F_Nota_Entrada_DE_PARA_Produtos_V2_Novo = this;
}

// The order matters: the entry-tax step closes a load that has already happened, and it is not
// reached if the common load throws.
void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::CarregaDadosNotaFiscal() {
    CarregaDadosNotaFiscalComum();
    FimCargaRegrasImposto();
}

TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::~TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo() {
    // If a second form was created meanwhile, the global already points to that one, so destroying
    // the older form must leave it alone.
    if (F_Nota_Entrada_DE_PARA_Produtos_V2_Novo == this) F_Nota_Entrada_DE_PARA_Produtos_V2_Novo = nullptr;
}

std::string TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::DataEmissaoXML(const IXMLNodePtr& infNFe) {
    // In layout 3.10 dhEmi carries a time and a UTC offset after the date, and the text is
    // returned as it stands, so the caller must expect more than a plain date.
    return TextoEm(infNFe, "ide/dhEmi");
}

IXMLNodePtr TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::NoDocumentosReferenciados(const IXMLNodePtr& infCte) {
    // The path goes through infCTeNorm, a group that a complement CT-e does not carry, so the node
    // can be absent in a valid document.
    return Caminho(infCte, "infCTeNorm/infDoc");
}

double TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::ValorIPICabecalho() { return importacao_xml::ValorDocumento(ValorIPINota); }

// The listed orders' cost lines; unattended, the batch's account takes a direct item's freight.
void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::GeraLinhasCusto() {
    RateiaCustoItensOrdemCompra();
    GeraDistribuicaoMultiCte();
}

// The common handling runs first so that the three refreshes work on the form as the chosen
// category has left it.
void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::edt_CategoriaEntradaExit(TObject* Sender) {
    edt_CategoriaEntradaExitComum(Sender);
    AtualizaAvisoPreenchimento();
    HabilitaDesabilitaImpostoEntradaAutomatico();
    HabilitaDesabilitaColunasImpostoAuto();
}

// The orders the items reference (xPed, year in characters 1-4 and number from the 6th) join the
// listed ones, each once, those that exist; then the rows' material data follow the list (their
// warehouse, direct application and cost lines come from the orders' items).
void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::CategoriaAplicada() {
    // Without references the method ends here, so the material refresh at the end is skipped as
    // well.
    if (vTipoDocumentoXML != "NFe" || OrdensDocumento.empty()) return;
    // Opened only when closed: orders the user has already listed must still be there for the
    // comparison below.
    if (!RxMemoryOrdemCompra->Active()) RxMemoryOrdemCompra->Open();
    std::vector<std::pair<double, double>> listadas;
    for (RxMemoryOrdemCompra->First(); !RxMemoryOrdemCompra->Eof(); RxMemoryOrdemCompra->Next())
        listadas.emplace_back(Num(RxMemoryOrdemCompra, "ANO_ORDEM_COMPRA"), Num(RxMemoryOrdemCompra, "NUMERO_ORDEM_COMPRA"));
    for (const std::string& o : OrdensDocumento) {
        // For example, "2015/00123" gives year 2015 from the first four characters and number 123
        // from the sixth on; the separator is skipped whatever it is. A text of five characters or
        // fewer has no number part and yields 0.
        const double ano = TextoParaValor(o.substr(0, 4), 0);
        const double numero = o.size() > 5 ? TextoParaValor(o.substr(5), 0) : 0;
        // The list grows as orders are added, so ten items quoting the same order produce one row
        // and one database look-up. An order that does not exist is not remembered and is looked
        // up again each time it is quoted.
        if (std::find(listadas.begin(), listadas.end(), std::pair{ano, numero}) != listadas.end()) continue;
        // The number was parsed before it enters the condition, so the SQL receives a formatted
        // number and not the document's raw text; the year travels as a parameter.
        const Variant existe = BuscaValor("KODRU_MAT.ORDEM_COMPRA", "NUMERO_ORDEM", "ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA = " +
                                          FloatToStr(numero), Variant(ano));
        if (existe.IsNull()) continue;
        listadas.emplace_back(ano, numero);
        RxMemoryOrdemCompra->Append();
        RxMemoryOrdemCompra->FieldByName("ANO_ORDEM_COMPRA")->SetAsFloat(ano);
        RxMemoryOrdemCompra->FieldByName("NUMERO_ORDEM_COMPRA")->SetAsString(FloatToStr(numero));
        RxMemoryOrdemCompra->Post();
    }
    // Done once after the whole list is complete, and also when no order was added.
    AtualizaDadosMateriais();
}

// One row per det: the document's values, taxes and rates as written (PIS and COFINS included),
// the category's mappings of its codes, or the entry-tax rules when they are on.
void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::MapeiaItensNFe(double Categoria) {
    TDataSet* d = RxMemoryData;
    const bool regras = vImpostoEntradaAutomatico;
    calcula_qtd = NumeroDe(BuscaValor("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "INFORMAR_QTDE_AUX_MOV_ESTOQUE",
                                      "SEQUENCIAL_CATEGORIA_ENTRADA", "", Variant(Categoria)));
    // Mapping again, for instance after a change of category, must not carry over the references
    // gathered by the earlier run.
    OrdensDocumento.clear();
    const std::vector<IXMLNodePtr> itens = ItensNFe();
    for (std::size_t i = 0; i < itens.size(); ++i) {
        const IXMLNodePtr& det = itens[i];
        auto P = [&](const char* c) { return TextoEm(det, std::string("prod/") + c); };
        // This starts the row and fills the supplier's columns, among them ProdutoValor, which the
        // net value below reads. It must therefore precede the other writes.
        LinhaFornecedorNFe(det);
        ValorNaColuna(P("vFrete"), "ValorFrete");
        ValorNaColuna(P("vDesc"), "DescontoItem");
        ValorNaColuna(P("vOutro"), "DespesasAcessorias");
        // Net value is gross less discount plus other expenses: 100.00 with a discount of 10.00
        // and expenses of 5.00 gives 95.00. Freight has its own column and is not added. Zero or
        // negative amounts change nothing.
        double liquido = d->FieldByName("ProdutoValor")->AsFloat();
        if (const double desconto = d->FieldByName("DescontoItem")->AsFloat(); desconto > 0) liquido -= desconto;
        if (const double outras = d->FieldByName("DespesasAcessorias")->AsFloat(); outras > 0) liquido += outras;
        d->FieldByName("ProdutoValorLiquido")->SetAsFloat(liquido);
        // Only collected here, repeats included; CategoriaAplicada removes the repeats and checks
        // that the orders exist.
        if (const std::string pedido = Trim(P("xPed")); !pedido.empty()) OrdensDocumento.push_back(pedido);
        MaterialAprendido(P("cProd"));
        bool temCfop = false;
        const std::string cfopPara = DeParaCategoria(Q_NatOperacao, P("CFOP"), Categoria, &temCfop);
        // Imp outlives the loop pass, so it is emptied first; otherwise an item without some tax
        // group would show the previous item's values.
        Imp = TTextosImpostoItem{};
        // The zero-based position joins two views of the same document: the det nodes from
        // ItensNFe and the items of the typed binding. Both must keep document order, or taxes
        // would land on another item's row.
        LeImpostosItemNFe(static_cast<int>(i), Imp);
        d->FieldByName("IcmsDe")->SetAsString(SemMenosUm(Imp.CstICMS));
        bool temIcms = false;
        const std::string icmsPara = DeParaCategoria(Q_STIcmsPara, Imp.CstICMS, Categoria, &temIcms);
        // The rules are applied in three steps, each after the document's own situation for that
        // tax has been written. With rules on, the category's codes are still looked up but not
        // used.
        if (regras) {
            AplicaRegrasAutomaticas(true, false, false);
        } else {
            // A code without a mapping blanks the column, so that the row shows it still needs a
            // choice before ChecaItens will accept it.
            d->FieldByName("CfopPara")->SetAsString(temCfop ? cfopPara : std::string());
            d->FieldByName("IcmsPara")->SetAsString(temIcms ? icmsPara : std::string());
        }
        d->FieldByName("IpiDe")->SetAsString(SemMenosUm(Imp.CstIPI));
        bool temIpi = false;
        // The look-up key is the situation without dots and passed through CodigoSituacao, while
        // IpiDe keeps the text as the document gave it.
        const std::string ipiPara = DeParaCategoria(Q_IPIPara, CodigoSituacao(SubstituiTexto(Imp.CstIPI, ".", "")), Categoria, &temIpi);
        if (regras)
            AplicaRegrasAutomaticas(false, true, false);
        else
            d->FieldByName("IpiPara")->SetAsString(temIpi ? ipiPara : std::string());
        // One column for both taxes: it shows the PIS situation, the mapping is the COFINS one's.
        d->FieldByName("CofinsDe")->SetAsString(SemMenosUm(Imp.CstCOFINS));
        d->FieldByName("CofinsDe")->SetAsString(SemMenosUm(Imp.CstPIS));
        if (regras) {
            AplicaRegrasAutomaticas(false, false, true);
        } else {
            ValorNaColuna(Imp.AliquotaCOFINS, "AliquotaCofins");
            ValorNaColuna(Imp.BaseCOFINS, "BaseCalculoCofins");
            ValorNaColuna(Imp.ValorCOFINS, "ValorCofins");
            ValorNaColuna(Imp.AliquotaPIS, "AliquotaPis");
            ValorNaColuna(Imp.BasePIS, "BaseCalculoPIS");
            ValorNaColuna(Imp.ValorPIS, "ValorPIS");
            // This query depends on the company as well as the category, so the parameter has to
            // be set before DeParaCategoria uses the query.
            Q_PISCofinsPara->ParamByName("CODIGO_EMPRESA")->SetAsFloat(CodigoEmpresa);
            bool temCofins = false;
            const std::string cofinsPara = DeParaCategoria(Q_PISCofinsPara, Imp.CstCOFINS, Categoria, &temCofins);
            d->FieldByName("CofinsPara")->SetAsString(temCofins ? cofinsPara : std::string());
            ValoresImpostoNaLinha();
        }
        btnVisualizaRegrasImpostos->SetVisible(regras);
        // Post raises an error on a dataset that is merely browsing, so the row is reopened if one
        // of the steps above has already posted it.
        if (d->State() == dsBrowse) d->Edit();
        d->Post();
    }
}

// One row per freight component (Comp of vPrest, or one "FRETE" of vTPrest), its own material,
// unit, situations and rates from the category's parameter of the component's name.
void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::MapeiaItemCTe(double Categoria) {
    TDataSet* d = RxMemoryData;
    const bool regras = vImpostoEntradaAutomatico;
    // The path starts below the root element, so it expects the processed envelope with CTe inside
    // it, not a bare CTe as the root.
    IXMLNodePtr inf = Caminho(XMLDocument1->DocumentElement(), "CTe/infCte");
    struct TComponente {
        std::string nome, valor;
    };
    std::vector<TComponente> componentes;
    for (IXMLNodePtr c = PrimeiroFilho(Caminho(inf, "vPrest"), "Comp"); c; c = ProximoIrmao(c, "Comp"))
        componentes.push_back({TextoEm(c, "xNome"), TextoEm(c, "vComp")});
    if (componentes.empty()) componentes.push_back({"FRETE", TextoEm(inf, "vPrest/vTPrest")});
    // Counted after the fallback, so it is at least 1 even when the document lists no components.
    QuantidadeItensDocumento = static_cast<int>(componentes.size());
    const std::string cfopDe = TextoEm(inf, "ide/CFOP");
    for (std::size_t i = 0; i < componentes.size(); ++i) {
        d->Append();
        d->FieldByName("ProdutoDe")->SetAsString("");
        // The row keeps its component's zero-based position, which still identifies the component
        // after the grid has been sorted.
        d->FieldByName("id_item")->SetAsInteger(static_cast<int>(i));
        d->FieldByName("ProdutoDescricao")->SetAsString(Corta(componentes[i].nome, 40));
        ValorNaColuna(componentes[i].valor, "ProdutoUnitario");
        ValorNaColuna(componentes[i].valor, "ProdutoValor");
        d->FieldByName("ProdutoValorLiquido")->SetAsFloat(d->FieldByName("ProdutoValor")->AsFloat());
        // The key is taken from the column, already cut to 40 characters, and then put in
        // capitals. Two component names that differ only after the 40th character therefore share
        // one parameter. The same key opens Q_parametros_cte below, so both queries speak of the
        // same name.
        const std::string descricao = UpperCase(d->FieldByName("ProdutoDescricao")->AsString());
        Q_BuscaParametroImport->Close();
        Q_BuscaParametroImport->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsFloat(Categoria);
        Q_BuscaParametroImport->ParamByName("DESCRICAO")->SetAsString(descricao);
        Q_BuscaParametroImport->Open();
        TDataSet* p = Q_BuscaParametroImport;
        // Must run before the ICMS mapping is looked up, since that look-up uses Imp.CstICMS as
        // its key. Each call rereads the document's single ICMS group, so all components get the
        // same situation.
        auto icms = [&] {
            Imp = TTextosImpostoItem{};
            LeImpostosCTe(Imp);
            d->FieldByName("IcmsDe")->SetAsString(SemMenosUm(Imp.CstICMS));
        };
        // A component is a single charge, so with quantity 1 the unit price and the gross value
        // written above are equal.
        d->FieldByName("ProdutoQtde")->SetAsFloat(1);
        d->FieldByName("CfopDe")->SetAsString(cfopDe);
        if (!p->IsEmpty()) {
            IdClassificacaoFiscal = p->FieldByName("ID_CLASSIFICACAO_FISCAL")->AsInteger();
            d->FieldByName("UnidadeMedida")->SetAsString(p->FieldByName("UNIDADE_MEDIDA")->AsString());
            AtribuiProduto(p->FieldByName("CODIGO_MATERIAL")->AsString());
            // Written after AtribuiProduto so that the parameter's own description, cut to 60
            // characters, is what the row keeps.
            d->FieldByName("DescricaoProdutoPara")->SetAsString(Corta(p->FieldByName("MATERIAL_DESCRICAO_DE")->AsString(), 60));
            bool temCfop = false, temIcms = false;
            const std::string cfopPara = DeParaCategoria(Q_NatOperacao, cfopDe, Categoria, &temCfop);
            icms();
            SituacoesDoParametroCte(p);
            const std::string icmsPara = DeParaCategoria(Q_STIcmsPara, Imp.CstICMS, Categoria, &temIcms);
            if (regras) {
                AplicaRegrasAutomaticas(true, true, true);
            } else {
                SituacoesDoParametroCte(p);
                d->FieldByName("CfopPara")->SetAsString(temCfop ? cfopPara : std::string());
                // The category's mapping comes after the parameter and wins when there is one.
                // Without one the ICMS column stays as it stands, whereas the CFOP column above is
                // blanked.
                if (temIcms) d->FieldByName("IcmsPara")->SetAsString(icmsPara);
            }
            btnVisualizaRegrasImpostos->SetVisible(regras);
            if (d->State() == dsBrowse) d->Edit();
        } else {
            // Opened for the recording of the parameter after the item is written.
            Q_parametros_cte->Close();
            Q_parametros_cte->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsFloat(Categoria);
            Q_parametros_cte->ParamByName("DESCRICAO")->SetAsString(descricao);
            Q_parametros_cte->Open();
            IdClassificacaoFiscal = 0;
            // Cleared to null instead of given a value, so a component with no parameter has no
            // material until the user picks one.
            for (const char* c : {"UnidadeMedida", "ProdutoPara", "DescricaoProdutoPara", "AplicacaoDireta"}) d->FieldByName(c)->Clear();
            bool temCfop = false, temIcms = false, temIpi = false;
            const std::string cfopPara = DeParaCategoria(Q_NatOperacao, cfopDe, Categoria, &temCfop);
            icms();
            const std::string icmsPara = DeParaCategoria(Q_STIcmsPara, Imp.CstICMS, Categoria, &temIcms);
            // A CT-e has no IPI group to read, so a fixed situation is used, and the same code
            // goes into Imp, the grid and the look-up.
            Imp.CstIPI = "053";
            d->FieldByName("IpiDe")->SetAsString("053");
            const std::string ipiPara = DeParaCategoria(Q_IPIPara, "053", Categoria, &temIpi);
            // An absent value tells the callee that no mapping exists, which an empty string could
            // not distinguish from a mapping to blank text.
            auto achado = [](bool tem, const std::string& v) { return tem ? std::optional<std::string>(v) : std::nullopt; };
            ImpostosComponenteSemParametro(regras, achado(temCfop, cfopPara), achado(temIcms, icmsPara), achado(temIpi, ipiPara));
            if (d->State() == dsBrowse) d->Edit();
            // Set to 0 and not left null, since a component brings no such amounts of its own.
            for (const char* c : {"ValorFrete", "DescontoItem", "DespesasAcessorias"}) d->FieldByName(c)->SetAsFloat(0);
            d->FieldByName("UnidadeMedida")->SetAsString("");
        }
        d->Post();
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::ExecutaWS(const std::string& sEspecie) {
    // The comparison is exact and in capitals: "NFE" takes the path below and any other text is
    // read as a CT-e.
    if (sEspecie != "NFE") {
        LeDocumentoCTe200();
        return;
    }
    // The document must be active before it is bound. The binding is kept in DocXML310 because
    // LeImpostosItemNFe reads each item's taxes from it later.
    XMLDocument1->SetActive(true);
    DocXML310 = procNFe_v310::GetnfeProc310(XMLDocument1);
    ChecaItensNFe();
    auto inf = DocXML310->Get_NFe()->Get_InfNFe();
    // A party is identified by CNPJ or, failing that, by CPF. Despite their names, both members
    // can therefore hold an 11-digit CPF instead of a 14-digit CNPJ.
    auto texto = [](std::string a, const std::string& b) { return a.empty() ? b : a; };
    CNPJDestinatario = texto(inf->Get_Dest()->Get_CNPJ(), inf->Get_Dest()->Get_CPF());
    CNPJEmitente = texto(inf->Get_Emit()->Get_CNPJ(), inf->Get_Emit()->Get_CPF());
}

std::string TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::PesquisaCfopRegra() {
    const std::string cfop = FloatToStr(NumeroDe(RxMemoryData->FieldByName("CfopDe")->Value()));
    const char familia = cfop.empty() ? '0' : cfop[0];
    // An outgoing family maps to the incoming one four below it: supplier CFOP 5102 offers entry
    // codes starting with 1, 6102 those with 2, and 7102 those with 3. Any other first digit
    // returns an empty text, and SQLRegraCFOPNFE then still holds the previous query, so
    // ExisteRegraNFE has to be consulted before using it.
    ExisteRegraNFE = familia == '5' || familia == '6' || familia == '7';
    if (!ExisteRegraNFE) return {};
    SQLRegraCFOPNFE = "SELECT CODIGO_NATUREZA_OPERACAO \"Código\", NOME \"Descrição\" FROM KODRU_MAT.NATUREZA_OPERACAO "
                      "WHERE OPERACAO = 'E'  AND SUBSTR(CODIGO_NATUREZA_OPERACAO, 1,1) = " +
                      std::string(1, static_cast<char>(familia - 4));
    return SQLRegraCFOPNFE;
}

// Each reader fills only its own tax's texts in T, so the caller must pass T already emptied.
// Indice is zero-based, and DocXML310 must have been bound by ExecutaWS.
void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::LeImpostosItemNFe(int Indice, TTextosImpostoItem& T) {
    auto imposto = DocXML310->Get_NFe()->Get_InfNFe()->Get_Det()->Get_Item(Indice)->Get_Imposto();
    retornaICMS(imposto->Get_ICMS(), T);
    retornaIPI(imposto->Get_IPI(), T);
    retornaCOFINS(imposto->Get_COFINS(), T);
    retornaPIS(imposto->Get_PIS(), T);
}

// Only ICMS is filled in; the other taxes in T stay as the caller left them.
void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::LeImpostosCTe(TTextosImpostoItem& T) {
    retornaICMSCTe(DocXMLCTe->Get_CTe()->Get_InfCte()->Get_Imp()->Get_ICMS(), T);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::FalhaImportacao(const Exception& E) {
    // Always leaves by throwing. The original text is kept after the heading, but the type becomes
    // the plain Exception, so handlers further up cannot tell causes apart by type.
    throw Exception("Importação não realizada!\r\r" + E.Message);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::ConcluiImportacao(double Chave, TObject*) {
    EntregaNotaImportada(Chave, "Documento " + NumeroNota + " - Dados Importados com sucesso.");
}

void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::ChecaItens() {
    // The number of rows is checked before their contents, so a grid that does not match the
    // document is refused first.
    ChecaQuantidadeItensDocumento();
    RxMemoryData->SortOnFields("ProdutoPara;AgruparMaterial");
    // The destructor turns the grid's controls back on however the method ends, including when a
    // refusal leaves it by exception in mid-loop.
    struct TControles {
        TDataSet* d;
        ~TControles() { d->EnableControls(); }
    } controles{RxMemoryData};
    RxMemoryData->DisableControls();
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next()) {
        // A ticked row only lends its quantity and amounts to a group, so it may lack Para fields;
        // PreencheItemAgrupado does not take its fiscal codes either.
        if (Marcado(RxMemoryData->FindField("AgruparMaterial"))) continue;
        if (Nulo(RxMemoryData, "ProdutoPara"))
            RecusaGravacao("Existe campo Para do produto que deve ser informado.", "informação", MB_ICONINFORMATION);
        for (auto [campo, texto] : {std::pair{"CfopPara", "Existe campo Para do CFOP que deve ser informado."},
                                    {"IcmsPara", "Existe campo Para do ICMS que deve ser informado."},
                                    {"IpiPara", "Existe campo Para do IPI que deve ser informado."},
                                    {"CofinsPara", "Existe campo Para do Pis/Cofins que deve ser informado."}})
            if (Nulo(RxMemoryData, campo)) RecusaGravacao(texto, "Informação", MB_ICONINFORMATION);
        const std::string cfop = Txt(RxMemoryData, "CfopPara");
        if (const std::string sentido = validaCFOPEntrada(); !sentido.empty()) RecusaGravacaoTexto(sentido, "Atenção", MB_ICONWARNING);
        // Only the length is tested: "110" is refused, while a text of four characters or more
        // passes.
        if (cfop.size() < 4)
            RecusaGravacao("O Campo CFOP Para " + cfop + " não pode ser menor que 4 dígitos.", "Atenção", MB_ICONWARNING);
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::ChecaDistribuicao() {
    RxMemoryData->SortOnFields("ProdutoPara;AgruparMaterial");
    std::vector<std::string> produtos;
    std::map<std::string, double> valorItens;
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next()) {
        const std::string p = Txt(RxMemoryData, "ProdutoPara");
        // A product enters the list once, when any of its rows is direct application. The total
        // below adds all its rows, direct or not, so rows of 60.00 and 40.00 require 100.00 to be
        // distributed.
        if (Num(RxMemoryData, "AplicacaoDireta") == 1 && std::find(produtos.begin(), produtos.end(), p) == produtos.end())
            produtos.push_back(p);
        valorItens[p] += Num(RxMemoryData, "ProdutoValorLiquido");
    }
    for (const std::string& p : produtos) {
        CodigoProdutoAux = StrToFloatDef(p, 0);
        double distribuido = 0;
        // The cost lines are scanned in full for each product, so their order does not matter. A
        // product without lines adds up to 0 and is refused unless its net value is also 0.
        for (RxMDistribuicaoCustoAux->First(); !RxMDistribuicaoCustoAux->Eof(); RxMDistribuicaoCustoAux->Next())
            if (Txt(RxMDistribuicaoCustoAux, "ProdutoPara") == p) distribuido += Num(RxMDistribuicaoCustoAux, "Valor");
        // Compared to the cent: whole units would let up to a unit of cost go unassigned.
        if (!MesmosCentavos(distribuido, valorItens[p]))
            RecusaGravacaoTexto("Valor da Distribuição Financeira não confere com os itens da nota. Item:" + p, "Atenção", MB_ICONWARNING);
    }
}

// Reads the grouped row, so PreencheItemAgrupado must already have filled RxMemoryDataAux for the
// current item.
std::string TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::UnidadeEntradaItem() { return Txt(RxMemoryDataAux, "UnidadeEstoque"); }

void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::ChecaQuantidadeGrupo(const TLinhaGrade& Primeira) {
    // A complement invoice may add value without quantity, so it is exempt, as is a group whose
    // first row is ticked.
    if (Num(q_CategoriaEntrada, "NOTA_COMPLEMENTO") != 0 || Primeira.marcada) return;
    if (Primeira.Num("QuantidadeConvertida") == 0)
        RecusaGravacao("Atenção! Existem itens sem quantidade informada!\r\nPara gravar o item é necessário que a quantidade esteja "
                       "preenchida! Por Favor Verifique os itens!",
                       "Informação", MB_ICONINFORMATION);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::PreencheItemAgrupado(const std::vector<TLinhaGrade>& Grupo) {
    auto poe = [&](const std::string& c, const Variant& v) {
        // A column the grouped table does not have is skipped without error, so a misspelt name in
        // the lists below would go unnoticed.
        if (TField* f = RxMemoryDataAux->FindField(c)) f->SetValue(v);
    };
    // The group must hold at least one row, since both its first and last rows are read without a
    // check.
    const TLinhaGrade& primeira = Grupo.front();
    // The converted quantity is the first row's: the grouping does not add it up.
    for (const char* c : {"id_item", "ProdutoPara", "DescricaoProdutoPara", "FatorConversao", "QuantidadeConvertida",
                          "QuantidadeCompra", "AplicacaoDireta"})
        poe(c, primeira.Valor(c));
    if (vImpostoEntradaAutomatico)
        for (const char* c : {"id_parametro_imp_ent_ICMS", "id_parametro_imp_ent_IPI", "id_parametro_imp_ent_PISCOFINS"})
            poe(c, primeira.Valor(c));
    const bool cte = vTipoDocumentoXML == "CTe";
    const char* somados[] = {"ProdutoValor", "BaseCalculoIcmsST", "ValorIcmsST", "BaseCalculoIPI", "ValorIPI", "BaseCalculoPIS",
                             "BaseCalculoCofins", "ValorPIS", "ValorCofins", "BaseCalculoIcms", "ValorIcms", "DescontoItem",
                             "DespesasAcessorias"};
    std::map<std::string, double> soma;
    double qtde = 0;
    for (const TLinhaGrade& l : Grupo) {
        for (const char* c : somados) soma[c] += l.Num(c);
        // A ticked row replaces the quantity reached so far.
        qtde = l.marcada ? l.Num("ProdutoQtde") : qtde + l.Num("ProdutoQtde");
        // The last row wins for warehouse and units, but a ticked row only overrides them when it
        // has a value of its own.
        if (!l.marcada || l.Num("CodigoAlmoxarifado") > 0) poe("CodigoAlmoxarifado", l.Valor("CodigoAlmoxarifado"));
        for (const char* c : {"UnidadeMedida", "UnidadeMaterial", "UnidadeEstoque"})
            if (!l.marcada || !l.Txt(c).empty()) poe(c, l.Valor(c));
        if (!l.marcada)
            for (const char* c : {"CfopPara", "IcmsPara", "CofinsPara", "IpiPara", "ValorFrete"}) poe(c, l.Valor(c));
    }
    // Rates: an NF-e's last row, a CT-e's first.
    const TLinhaGrade& taxas = cte ? primeira : Grupo.back();
    for (const char* c : {"AliquotaIPI", "AliquotaPis", "AliquotaCofins", "AliquotaIcms", "AliquotaIcmsST", "ReducaoIcms"})
        poe(c, taxas.Valor(c));
    for (const char* c : somados) poe(c, Variant(soma[c]));
    poe("ProdutoQtde", Variant(qtde));
    // The unit price is derived again from the group's totals: 150.00 over a quantity of 10 gives
    // 15.00. A quantity of 0 gives a price of 0 instead of a division by zero.
    poe("ProdutoUnitario", Variant(qtde > 0 ? soma["ProdutoValor"] / qtde : 0.0));
}

void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::BasesPisCofins(double& Pis, double& Cofins, double BaseCompleta) {
    // Zero counts as missing, and each base is completed on its own: PIS 0 and COFINS 80 with a
    // full base of 100 become 100 and 80.
    if (Pis == 0) Pis = BaseCompleta;
    if (Cofins == 0) Cofins = BaseCompleta;
}
